#pragma once
// ScreenChange: a screen being replaced. A click belongs to the screen it
// was pressed on: while a change is under way (the navigation stack's
// slide, a screen presented rising or dismissed going, an alert or action
// sheet rising over the screen or going, or a screen manager's switch
// decided but put off for a moment), a press of the mouse or of a finger
// goes nowhere, and as a change begins the touches already in its scope
// are cancelled. Key taps are not held.
//
// Main thread only.

#include <functional>
#include <memory>

class View;

class ScreenChange {
public:
    ScreenChange(const ScreenChange&) = delete;
    ScreenChange& operator=(const ScreenChange&) = delete;
    ~ScreenChange() { end(); }

    // Begins a change over the touches in `scope` (the stack with its bar,
    // the window of a presentation; every touch when null). It lasts until
    // end(), or until the last copy of the hold goes.
    [[nodiscard]] static std::shared_ptr<ScreenChange> begin(View* scope = nullptr);
    // A change over every touch for an animation, ended by the completion
    // returned, which then runs `done`.
    [[nodiscard]] static std::function<void(bool)> until(std::function<void(bool)> done);
    [[nodiscard]] static bool isUnderWay();

    void end();

private:
    ScreenChange() = default;
    bool m_ended = false;
};

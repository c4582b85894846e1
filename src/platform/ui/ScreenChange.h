#pragma once
// ScreenChange: a screen being replaced. A click belongs to the screen it
// was pressed on: while a change is under way (the navigation stack's
// slide, a screen presented rising or dismissed going, an alert or action
// sheet rising over the screen or going, or a screen manager's switch
// decided but put off for a moment), a press of the mouse or of a finger
// goes nowhere, and as a change begins the touches already in its scope
// are cancelled.
//
// A change over what the customer has yet to see (an alert or action sheet
// rising or going, a screen manager's switch put off) holds the keys that
// act as well (Return, Enter, Escape; Space but in a text being edited):
// pressed while it is under way, they do nothing. A Return held a little
// long gives a second one a moment later, and a customer types ahead: such
// a key would press a button of an alert the customer never saw (the
// waiting alert's 返回, which gives up the wait) or act again on a form
// whose answer is already on its way to the next screen. The stack's slide
// and a presentation leave the keys to the screen coming in, on top from
// their start; the rest of the keys (Tab, the arrows, what is typed) go on
// whatever changes.
//
// One key, one action: the repeats the desktop sends while a key that acts
// is held down (a Return held a little long) never act, wherever they go:
// the first press acts, and what it brought up (a confirmation, the next
// screen, the answer that follows) is never pressed by the rest. And a
// pop-up that came up by itself, not by the customer's key or click (a
// result, a refusal, a query's answer, a notice), holds the keys that act
// for its first half second (overlays::unread): a key pressed on from
// before reads it instead of answering it unseen.
//
// Main thread only.

#include <functional>
#include <memory>

class QKeyEvent;
class View;

class ScreenChange {
public:
    ScreenChange(const ScreenChange&) = delete;
    ScreenChange& operator=(const ScreenChange&) = delete;
    ~ScreenChange() { end(); }

    enum class Keys { Go, Held };

    // Begins a change over the touches in `scope` (the stack with its bar,
    // the window of a presentation; every touch when null), holding the
    // keys that act or not. It lasts until end(), or until the last copy of
    // the hold goes.
    [[nodiscard]] static std::shared_ptr<ScreenChange> begin(View* scope = nullptr, Keys keys = Keys::Go);
    // A change over every touch and the keys that act for an animation (an
    // alert's, a sheet's), ended by the completion returned, which then runs
    // `done`.
    [[nodiscard]] static std::function<void(bool)> until(std::function<void(bool)> done);
    [[nodiscard]] static bool isUnderWay();
    // Called as a pop-up comes up over the screens: when a key's work
    // brought it (a key was pressed in this turn of the event loop), the
    // keys that act are held for the rest of the turn, since those sent
    // behind that key were pressed before the pop-up was ever drawn (its
    // rise, where it has one, holds them on).
    static void holdKeysTypedAhead();
    // Puts the hold on the keys first on the application and lets it watch
    // every key (the screen's host does so as it is made).
    static void watchKeys();
    // Whether the customer pressed or lifted a key, a mouse button or a
    // finger in this turn of the event loop: what comes up now is the work
    // of that, not something that came by itself.
    [[nodiscard]] static bool inputThisTurn();
    // Whether the keys that act are held now.
    [[nodiscard]] static bool holdsKeys();
    // Whether the key is held now: one that acts, while they are held, or
    // repeated by the desktop as it is held down.
    [[nodiscard]] static bool holdsKey(const QKeyEvent& key);
    // Whether a key press is the desktop's repeat of a key held down: flagged
    // so, or, as X repeats a held key by a release and a press at one time,
    // pressed at the very time its last release came (the toolkit flags such
    // a pair only when both reached it together, and a busy moment parts
    // them). Known once the hold watches the keys.
    [[nodiscard]] static bool isRepeat(const QKeyEvent& key);

    void end();

private:
    explicit ScreenChange(Keys keys) : m_keys(keys) {}
    Keys m_keys;
    bool m_ended = false;
};

#pragma once
// Level2ChartController: the base of the detail screen's two controllers
// with a Level-2 minute chart (the Level-2 page and the landscape minute
// chart). While shown, they refresh from the start when the application
// becomes active again, and their chart drops its cursor and takes no
// touches when it goes inactive.
//
// Main thread only.

#include "ui/shell/ViewBaseController.h"

#include <functional>

class Button;
class MinuteL2View;

class Level2ChartController : public ViewBaseController {
public:
    virtual void processRefresh(bool force) = 0;

    void didBecomeActive() override;
    void willResignActive() override;

protected:
    [[nodiscard]] virtual MinuteL2View* level2Chart() const = 0;
    // The hidden "⋇" marker of the chart's news item (tag 15), calling
    // `action` when tapped.
    [[nodiscard]] static Button* makeInfoMarker(const std::function<void()>& action);
};

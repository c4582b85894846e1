#pragma once
// A full-screen window at alert level that dims what lies under it and holds
// one pop-up (an alert, an action sheet, the composer stand-in). While one
// is open, the desktop's Escape and Enter go to the newest (the arrow keys
// walk its buttons, keynav). Used by the view layer only.

#include "platform/ui/Window.h"

#include <QtCore/QPointer>

#include <functional>

class PopupWindow : public Window {
public:
    explicit PopupWindow(qreal dimAlpha);
    ~PopupWindow() override;

    // Shows the window and makes it key; close() gives the key back.
    void open();
    // Hides the window, hands the key back and deletes the window later.
    // The pop-up views still inside are deleted with it.
    void close();

    // A touch that ends on the dimmed area, outside the pop-up.
    std::function<void()> onBackgroundTap;
    // Escape, Return or Enter pressed while this is the newest pop-up on
    // screen (keys typed anywhere in the application); true: taken.
    std::function<bool(int key)> onKey;

    void touchesEnded(const TouchSet& touches, const TouchEvent& event) override;

    // Pop-ups on screen now, oldest first (tests).
    [[nodiscard]] static QList<PopupWindow*> openPopups();

private:
    QPointer<Window> m_previousKey;
    bool m_destroying = false;
};

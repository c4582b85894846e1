#pragma once
// A full-screen window at alert level that dims what lies under it and holds
// one pop-up (an alert, an action sheet, the composer stand-in). It stands
// over the screens as the overlays do (one shown at a time, the others
// waiting their turn, Overlays.h). The desktop's Escape and Enter go to the
// one shown (the arrow keys walk its buttons, keynav). Used by the view
// layer only.

#include "platform/ui/Overlays.h"
#include "platform/ui/Window.h"

#include <QtCore/QPointer>

#include <functional>

class PopupWindow : public Window {
public:
    explicit PopupWindow(qreal dimAlpha);
    ~PopupWindow() override;

    // Shows the window over the others and makes it key; close() gives the
    // keys to the one waiting under it, else back to the screens.
    void open();
    // Hides the window, hands the key back and deletes the window later.
    // The pop-up views still inside are deleted with it.
    void close();

    // A touch that ends on the dimmed area, outside the pop-up.
    std::function<void()> onBackgroundTap;
    // Escape, Return or Enter pressed while this is the newest pop-up on
    // screen (keys typed anywhere in the application); true: taken.
    std::function<bool(int key)> onKey;
    // Shown again once the one over it went (the ring goes back on the
    // button Enter presses).
    std::function<void()> onShownAgain;
    // Set before open(): a notice leaves what is typed to the text being
    // edited under it (Overlays.h).
    overlays::Kind kind = overlays::Kind::Modal;

    void touchesEnded(const TouchSet& touches, const TouchEvent& event) override;

    // Pop-ups open now, shown or waiting, oldest first (tests).
    [[nodiscard]] static QList<PopupWindow*> openPopups();

private:
    bool m_destroying = false;
};

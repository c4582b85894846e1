#pragma once
// A full-screen window at alert level that dims what lies under it and holds
// one pop-up (an alert, an action sheet, the composer stand-in). Used by the
// view layer only.
//
// The desktop keyboard reaches the newest open pop-up first: Escape, Return
// and Enter go to its onKey (wherever the keyboard focus is, since the field
// being edited under the pop-up keeps it), and a key it takes goes no
// further.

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
    // Escape, Return or Enter (Qt::Key); true when the pop-up took it.
    std::function<bool(int key)> onKey;

    void touchesEnded(const TouchSet& touches, const TouchEvent& event) override;

    // Pop-ups on screen now, oldest first (tests).
    [[nodiscard]] static QList<PopupWindow*> openPopups();

private:
    QPointer<Window> m_previousKey;
    bool m_destroying = false;
};

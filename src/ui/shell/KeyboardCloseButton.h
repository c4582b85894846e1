#pragma once
// The 30 x 30 "close.png" button that forms with text entry show over the
// keyboard's left edge while a keyboard is up; a tap ends the editing.
//
//   keyboardclose::make, place  the button and its placement, for screens
//                               that follow the keyboard's notifications
//                               themselves (the trading forms, the option
//                               list of the market side)
//   KeyboardCloseButton         the button that follows them on its own:
//                               on did-show, while the owner is on screen,
//                               it is placed; on will-hide, while the owner
//                               is on screen, it hides; a tap hides it and
//                               runs the owner's action
//
// Placement: x = keyboard x + 4, y = screen height - keyboard height -
// status-bar thickness - 44 - 32, 30 x 30, in front of its siblings; only
// while the button is hidden.
//
// Main thread only. The button belongs to the view it was added to; a
// KeyboardCloseButton object belongs to the owner and must not outlive it.

#include "platform/ui/Button.h"

#include <QtCore/QPointer>
#include <QtCore/QVariantMap>

#include <functional>

class View;

namespace keyboardclose {

// A hidden button with the image "close.png", side x side points at the
// origin, added to `parent` when one is given.
[[nodiscard]] Button* make(View* parent, qreal side);
// Places the button for the keyboard of a did-show notice and shows it;
// nothing while it is shown already.
void place(Button* button, const QVariantMap& keyboardInfo);

} // namespace keyboardclose

class KeyboardCloseButton {
public:
    // Adds the hidden button (25 x 25 until first placed) to `root`.
    KeyboardCloseButton(View* root, std::function<bool()> ownerOnScreen, std::function<void()> close);
    ~KeyboardCloseButton();
    KeyboardCloseButton(const KeyboardCloseButton&) = delete;
    KeyboardCloseButton& operator=(const KeyboardCloseButton&) = delete;

    [[nodiscard]] Button* button() const { return m_button.data(); }
    [[nodiscard]] bool isShown() const { return m_button && !m_button->isHidden(); }

    // The tap: hides the button, then the owner's action.
    void closeAction();

private:
    void keyboardDidShow(const QVariantMap& userInfo);
    void keyboardWillHide();

    QPointer<Button> m_button;
    std::function<bool()> m_ownerOnScreen;
    std::function<void()> m_close;
};

#pragma once
// KeyboardCloseButton: the 30 x 30 "close.png" button that market forms
// show over the keyboard's left edge while a keyboard is up; a tap hides it
// and runs the owner's action (which ends the editing).
//
// It follows the keyboard's notifications itself: on did-show, while the
// owner is on screen and the button hidden, it goes to x = keyboard x + 4,
// y = screen height - keyboard height - status-bar thickness - 44 - 32 and
// shows; on will-hide, while the owner is on screen, it hides.
//
// Main thread only. The button belongs to the view it was added to; the
// object belongs to the owner and must not outlive it.

#include "platform/ui/Button.h"

#include <QtCore/QPointer>
#include <QtCore/QVariantMap>

#include <functional>

class View;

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

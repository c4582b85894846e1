/*
 * Ties the order forms' close button to the shell's: made at size 30, placed from the keyboard's
 * notice when it shows, hidden when it goes.
 */
#include "ui/trade-kit/KeyboardCloseButton.h"

#include "ui/shell/KeyboardCloseButton.h"
#include "ui/trade-kit/KeyboardCloseForm.h"

namespace tradekit {

Button* makeKeyboardCloseButton(View* parent)
{
    return keyboardclose::make(parent, 30);
}

void showKeyboardCloseButton(Button* button, const QVariantMap& keyboardInfo)
{
    keyboardclose::place(button, keyboardInfo);
}

void KeyboardCloseForm::showCloseKeyBoard(const QVariantMap& userInfo)
{
    showKeyboardCloseButton(m_closeBtn, userInfo);
}

void KeyboardCloseForm::hideCloseKeyBoard(const QVariantMap& userInfo)
{
    Q_UNUSED(userInfo);
    // Null before the form sets it and after the button is destroyed.
    if (m_closeBtn)
        m_closeBtn->setHidden(true);
}

} // namespace tradekit

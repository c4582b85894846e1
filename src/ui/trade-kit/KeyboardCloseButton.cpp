#include "ui/trade-kit/KeyboardCloseButton.h"

#include "ui/shell/KeyboardCloseButton.h"

namespace tradekit {

Button* makeKeyboardCloseButton(View* parent)
{
    return keyboardclose::make(parent, 30);
}

void showKeyboardCloseButton(Button* button, const QVariantMap& keyboardInfo)
{
    keyboardclose::place(button, keyboardInfo);
}

} // namespace tradekit

#pragma once
// The small "close.png" button the trading forms show just above the
// keyboard's left edge while the keyboard is up: hidden at first; placed
// and shown when the keyboard has appeared (x = the keyboard's starting x
// + 4, y = screen height - keyboard height - status bar thickness - 44 - 32,
// 30 x 30); hidden when the keyboard is about to hide. A tap hides it and
// runs the form's action (ending the editing of its fields).
//
// Main thread only.

#include <QtCore/QVariantMap>

#include <functional>

class Button;
class View;

namespace tradekit {

// A hidden 25 x 25 button added to the form's root view.
Button* makeCloseKeyboardButton(View* root, std::function<void()> action);
// The keyboard appeared: the button goes above it, unless it shows already.
void showCloseKeyboardButton(Button* button, const QVariantMap& keyboardInfo);
void hideCloseKeyboardButton(Button* button);

} // namespace tradekit

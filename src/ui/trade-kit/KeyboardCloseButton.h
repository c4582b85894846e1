#pragma once
// The order forms' small button that closes the keyboard: 30 x 30 points,
// "close.png", hidden until a keyboard shows, then just above the
// keyboard's left edge in the form's view (below the status bar and the
// 44-point navigation bar); the shell's keyboardclose button and placement.
//
// Main thread only.

#include <QtCore/QVariantMap>

class Button;
class View;

namespace tradekit {

// A hidden close button on the view; its tap runs the form's close action.
Button* makeKeyboardCloseButton(View* parent);
// Places the button for the keyboard of a did-show notice and shows it
// (nothing while it is shown already).
void showKeyboardCloseButton(Button* button, const QVariantMap& keyboardInfo);

} // namespace tradekit

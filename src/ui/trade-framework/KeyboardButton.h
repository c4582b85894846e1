#pragma once
// KeyboardButton: a small close button above the keyboard of a screen's
// text inputs. Each input gets a clear 320 x 30 bar with a 30 x 30 button
// showing "close.png"; the bar is the input's accessory view, shown right
// above the keyboard while that input is edited. The button makes the
// screen's view end editing (forced), which closes the keyboard.
//
// Accessory views: the bar belongs to its input and goes with it; while
// the keyboard shows for an input that has one, the bar lies over the
// input's window at the keyboard's top edge.
//
// Main thread only.

#include <QtCore/QList>

class View;
class ViewController;

class KeyboardButton {
public:
    static constexpr qreal kBarHeight = 30;

    KeyboardButton() = delete;

    static void addCloseButtonForTextFields(ViewController& screen, const QList<View*>& inputs);
    // The direct text fields and text views of the view (not those deeper down).
    static void addCloseButtonToKeyboard(ViewController& screen, View* view);
    static void addCloseButtonToKeyboard(ViewController& screen);
    static void closeAction(ViewController& screen);

    // The accessory view of an input (nullptr for none); the input takes it.
    static void setInputAccessoryView(View* input, View* bar);
    [[nodiscard]] static View* inputAccessoryView(const View* input);
};

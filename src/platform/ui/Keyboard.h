#pragma once
// The keyboard area at the bottom of the screen and its notifications.
//
// While a text input is being edited, the keyboard area holds the input's
// own input view (the application's keypads). The system keyboard is the
// desktop's own: it takes no room and posts no notifications, so nothing
// covers the field being edited or the button that submits its form. Given
// a height (setSystemKeyboardHeight, 216 points on the phone), a stand-in
// panel that tells the user to type on the desktop keyboard takes its place
// at the bottom of the screen, and screens move their content out of the
// way on the notifications as they did on the phone.
//
// Notifications (NotificationCenter) carry kFrameBeginKey and kFrameEndKey
// (QRectF, screen coordinates) and kAnimationDurationKey (seconds).
// Moving the focus from one input to another keeps the keyboard up.
//
// Main thread only.

#include "platform/ui/Geometry.h"

#include <QtCore/QString>

class View;

// Numbered as the platform numbered them.
enum class KeyboardType {
    Default = 0,
    ASCIICapable = 1,
    NumbersAndPunctuation = 2,
    URL = 3,
    NumberPad = 4,
    PhonePad = 5,
    NamePhonePad = 6,
    EmailAddress = 7,
    DecimalPad = 8,
};

class Keyboard {
public:
    Keyboard() = delete;

    static const QString kWillShowNotification;
    static const QString kDidShowNotification;
    static const QString kWillHideNotification;
    static const QString kDidHideNotification;
    static const QString kFrameBeginKey;
    static const QString kFrameEndKey;
    static const QString kAnimationDurationKey;
    // The phone's keyboard height, for a stand-in panel.
    static constexpr qreal kDefaultHeight = 216;

    [[nodiscard]] static qreal systemKeyboardHeight();
    static void setSystemKeyboardHeight(qreal height);

    [[nodiscard]] static bool isVisible();
    // Where the keyboard area is (or was last), in screen coordinates.
    [[nodiscard]] static RectF frame();
    // The input view shown now (nullptr for the stand-in or none).
    [[nodiscard]] static View* currentInputView();

    // Text inputs call these when they start and stop editing. The input
    // view is not owned; it goes back to no superview when hidden.
    static void show(const void* owner, View* inputView, KeyboardType type);
    static void hide(const void* owner);

    // What a keyboard of the type can type: the number pad only digits, the
    // decimal pad digits and ".", the phone pad digits and "+*#", the ASCII
    // keyboard printable ASCII; the others everything but control
    // characters.
    [[nodiscard]] static QString filter(const QString& text, KeyboardType type);

    static void resetForTesting();
};

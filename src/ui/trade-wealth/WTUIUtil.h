#pragma once
// WTUIUtil: the makers of the standard label, search field and button of the
// HK-connect search screens (the eligible-security list and the two
// declaration information lists). The label and button makers take the
// frame first and keep nothing: the caller adds the control to a view. A colour or font
// that is not given (invalid colour, nullopt font) leaves the control's
// default.
//
// Main thread only.

#include "platform/ui/Geometry.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Text.h"

#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtGui/QFont>

#include <optional>

class Button;
class Image;
class Label;
class TextField;
class View;

class WTUIUtil {
public:
    WTUIUtil() = delete;

    // White, 15-point system font, left-aligned.
    static Label* createLabelWithFrame(const RectF& frame, const QString& text);
    static Label* createLabelWithFrame(const RectF& frame, const QString& text, const QColor& textColor,
                                       const std::optional<QFont>& font, TextAlignment alignment);
    // The point size of the screens' text fields.
    static constexpr qreal kFieldFontSize = 16;
    // The band's code search field on the parent: "请输入港股代码", the code
    // characters on the number pad; the keyboard goes down once the
    // fifth character is typed.
    static TextField* createCodeSearchField(View* parent);
    // White 16-point title on "BG_W55H32.png", stretched from its middle.
    static Button* createButton(const RectF& frame, const QString& text);
    static Button* createButton(const RectF& frame, const QString& text, const QColor& textColor,
                                const Image& bgImage, const std::optional<QFont>& font);
    // A 1-point border in the colour, the title blue when highlighted, the
    // 17-point system font.
    static Button* createButton(const RectF& frame, const QString& text, const QColor& textColor,
                                const QColor& bgColor, const QColor& borderColor);
    // The same with the border (65, 75, 123) and corners of radius 3.
    static Button* createButton(const RectF& frame, const QString& text, const QColor& textColor,
                                const QColor& bgColor);
};

/*
 * Builds labels, buttons and a code search field with the look of the search screens. The short
 * overloads fill in default colours, fonts and pictures and pass them to a fuller overload that
 * makes the control. Labels and buttons come back without a parent, while the search field is put
 * on the parent it is given.
 */
#include "ui/trade-wealth/WTUIUtil.h"

#include "platform/ui/Button.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/UiColor.h"
#include "ui/shell/Palette.h"
#include "ui/trade-kit/FormField.h"

#include <cmath>

Label* WTUIUtil::createLabelWithFrame(const RectF& frame, const QString& text)
{
    return createLabelWithFrame(frame, text, palette::kFormText, Fonts::systemFont(15), TextAlignment::Left);
}

Label* WTUIUtil::createLabelWithFrame(const RectF& frame, const QString& text, const QColor& textColor,
                                      const std::optional<QFont>& font, TextAlignment alignment)
{
    auto* label = new Label(frame);
    label->setText(text);
    label->setTextAlignment(alignment);
    label->setBackgroundColor(clearColor());
    // A text too long for the frame is drawn smaller rather than cut at the full size.
    label->setAdjustsFontSizeToFitWidth(true);
    // An unset font is skipped, so the label keeps its own.
    if (font)
        label->setFont(*font);
    if (textColor.isValid())
        label->setTextColor(textColor);
    return label;
}

TextField* WTUIUtil::createCodeSearchField(View* parent)
{
    TextField* field = tradekit::makeFormField(parent, RectF(20, 7, 180, 31),
                                               {.input = tradekit::FieldInput::Code,
                                                .keyboard = KeyboardType::NumberPad,
                                                .shrinks = false,
                                                .fontSize = kFieldFontSize,
                                                .placeholder = QStringLiteral("请输入港股代码")});
    // The handler runs after each edit. Four characters keep the keyboard up; at the fifth, size()
    // > 4 holds and the field gives up focus. The isEditing() test keeps it from resigning a focus
    // it no longer has. Capturing the field itself is enough, as the handler belongs to that
    // field.
    field->addTarget(Control::EditingChanged, [field](Control&) {
        if (field->isEditing() && field->text().size() > 4)
            field->resignFirstResponder();
    });
    return field;
}

Button* WTUIUtil::createButton(const RectF& frame, const QString& text)
{
    Image background = Image::retinaNamed(QStringLiteral("BG_W55H32.png"));
    // A missing picture has no middle to stretch from, so it stays null and the overload below
    // leaves the background off. Rounding down keeps the caps whole: a width of 55 gives 27, not
    // 27.5.
    if (!background.isNull())
        background = background.stretchable(std::floor(background.size().width() / 2),
                                            std::floor(background.size().height() / 2));
    // Passing an Image as the fourth argument picks the picture overload, not the one that takes a
    // background colour and a border colour.
    return createButton(frame, text, palette::kFormText, background, Fonts::systemFont(16));
}

Button* WTUIUtil::createButton(const RectF& frame, const QString& text, const QColor& textColor,
                               const Image& bgImage, const std::optional<QFont>& font)
{
    auto* button = new Button(Button::Type::Custom, frame);
    button->setTitle(text);
    if (textColor.isValid())
        button->setTitleColor(textColor);
    if (!bgImage.isNull())
        button->setBackgroundImage(bgImage);
    if (font)
        button->titleLabel()->setFont(*font);
    return button;
}

Button* WTUIUtil::createButton(const RectF& frame, const QString& text, const QColor& textColor,
                               const QColor& bgColor, const QColor& borderColor)
{
    auto* button = new Button(Button::Type::Custom, frame);
    if (bgColor.isValid())
        button->setBackgroundColor(bgColor);
    // The width is set even when the border colour is invalid; the layer then draws with its own
    // default colour.
    button->layer().setBorderWidth(1);
    if (borderColor.isValid())
        button->layer().setBorderColor(borderColor);
    if (textColor.isValid())
        button->setTitleColor(textColor);
    // This colour applies to the highlighted state only, so it does not replace the normal title
    // colour set before it.
    button->setTitleColor(palette::kButtonHighlightedText, Button::Highlighted);
    button->titleLabel()->setFont(Fonts::systemFont(17));
    button->setTitle(text);
    return button;
}

Button* WTUIUtil::createButton(const RectF& frame, const QString& text, const QColor& textColor,
                               const QColor& bgColor)
{
    // The bordered overload does all the other styling, so a change there reaches these buttons
    // too.
    Button* button = createButton(frame, text, textColor, bgColor, palette::kButtonBorder);
    button->layer().setCornerRadius(3);
    return button;
}

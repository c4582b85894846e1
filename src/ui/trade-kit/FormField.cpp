#include "ui/trade-kit/FormField.h"

#include "platform/ui/Fonts.h"
#include "platform/ui/View.h"
#include "ui/shell/Palette.h"
#include "ui/trade-kit/NumberInput.h"

namespace tradekit {

void setFieldInput(TextField* field, FieldInput input, int maxLength)
{
    switch (input) {
    case FieldInput::Any:
        field->setInputRule({});
        break;
    case FieldInput::Code:
        setCodeInput(field, maxLength);
        break;
    case FieldInput::Whole:
        setNumberInput(field, NumberKind::Whole);
        break;
    case FieldInput::Decimal:
        setNumberInput(field, NumberKind::Decimal);
        break;
    }
}

TextField* makeFormField(View* parent, const RectF& frame, const FieldSpec& spec, TextFieldDelegate* delegate)
{
    auto* field = new TextField(frame);
    field->setBorderStyle(spec.border);
    field->setTextColor(spec.textColor ? *spec.textColor : palette::kFieldText);
    if (spec.background)
        field->setBackgroundColor(*spec.background);
    if (spec.fontSize)
        field->setFont(Fonts::systemFont(*spec.fontSize));
    if (spec.centred)
        field->setTextAlignment(TextAlignment::Center);
    if (spec.keyboard)
        field->setKeyboardType(*spec.keyboard);
    if (spec.clearsOnBegin)
        field->setClearsOnBeginEditing(true);
    if (spec.shrinks)
        field->setAdjustsFontSizeToFitWidth(true);
    if (!spec.placeholder.isEmpty())
        field->setPlaceholder(spec.placeholder);
    if (!spec.editable)
        field->setEnabled(false);
    if (spec.alpha)
        field->setAlpha(*spec.alpha);
    if (delegate)
        field->setDelegate(delegate);
    if (spec.input != FieldInput::Any || spec.maxLength >= 0)
        setFieldInput(field, spec.input, spec.maxLength);
    if (parent)
        parent->addSubview(field);
    return field;
}

} // namespace tradekit

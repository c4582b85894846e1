/*
 * Builds the forms' text fields and puts typing rules on them. makeFormField applies the options
 * to a new field, the optional ones only when given, so the field's own defaults stand otherwise;
 * setFieldInput then picks the rule. makeStepField builds the stepper, which works with number
 * kinds only and so goes to numberKind directly. endCodeEditing serves a code field later, once
 * its code is whole.
 */
#include "ui/trade-kit/FormField.h"

#include "platform/ui/Fonts.h"
#include "platform/ui/KeyNavigation.h"
#include "platform/ui/View.h"
#include "ui/shell/Palette.h"
#include "ui/trade-framework/PriceTextField.h"
#include "ui/trade-kit/NumberInput.h"

namespace tradekit {

namespace {

// The number a number input takes.
NumberKind numberKind(FieldInput input)
{
    switch (input) {
    case FieldInput::Whole:
        return NumberKind::Whole;
    case FieldInput::Money:
        return NumberKind::Money;
    // Any and Code land here too: setFieldInput keeps them away, but a stepper made with either
    // gets the decimal rule.
    default:
        return NumberKind::Decimal;
    }
}

} // namespace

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
    case FieldInput::Decimal:
    case FieldInput::Money:
        setNumberInput(field, numberKind(input));
        break;
    }
}

TextField* makeFormField(View* parent, const RectF& frame, const FieldOptions& options, TextFieldDelegate* delegate)
{
    auto* field = new TextField(frame);
    field->setBorderStyle(options.border);
    field->setTextColor(options.textColor ? *options.textColor : palette::kFieldText);
    if (options.background)
        field->setBackgroundColor(*options.background);
    if (options.fontSize)
        field->setFont(Fonts::systemFont(*options.fontSize));
    if (options.centred)
        field->setTextAlignment(TextAlignment::Center);
    if (options.keyboard)
        field->setKeyboardType(*options.keyboard);
    if (options.clearsOnBegin)
        field->setClearsOnBeginEditing(true);
    if (options.shrinks)
        field->setAdjustsFontSizeToFitWidth(true);
    if (!options.placeholder.isEmpty())
        field->setPlaceholder(options.placeholder);
    if (!options.editable)
        field->setEnabled(false);
    if (options.alpha)
        field->setAlpha(*options.alpha);
    if (delegate)
        field->setDelegate(delegate);
    // Any with a negative maxLength leaves the new field's rule untouched; Code with 6 goes
    // through setCodeInput with that limit, while the number inputs ignore maxLength.
    if (options.input != FieldInput::Any || options.maxLength >= 0)
        setFieldInput(field, options.input, options.maxLength);
    if (parent)
        parent->addSubview(field);
    return field;
}

PriceTextField* makeStepField(View* parent, const RectF& frame, FieldInput input, int digits, float step,
                              PriceTextFieldDelegate* delegate)
{
    auto* field = new PriceTextField(frame);
    field->setDigit(digits);
    field->setIncrement(step);
    const bool whole = input == FieldInput::Whole;
    // Money shares the decimal keyboard, since only whole numbers can do without a point.
    field->textField()->setKeyboardType(whole ? KeyboardType::NumberPad : KeyboardType::NumbersAndPunctuation);
    setNumberInput(field, numberKind(input));
    field->setDelegate(delegate);
    if (parent)
        parent->addSubview(field);
    return field;
}

void endCodeEditing(TextField* field)
{
    // Editing ends first, then key navigation is told, so that the ring can stay on the field.
    field->resignFirstResponder();
    keynav::inputEnded(field);
}

} // namespace tradekit

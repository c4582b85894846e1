#pragma once
// The one maker of the trading forms' text fields.
//
// A form field is a text field on the form's panel with the typing rule of
// what it holds (tradekit::setNumberInput, setCodeInput): a field of any
// text, the code characters, a whole number or a decimal. Its look is the
// form's: the forms' usual field is black text centred on a rounded field,
// shrinking to fit; a field that only shows a value is disabled, and dimmed
// to 60 % where the form dims it.
//
// Main thread only.

#include "platform/ui/Geometry.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/TextField.h"

#include <QtCore/QString>
#include <QtGui/QColor>

#include <optional>

class PriceTextField;
class PriceTextFieldDelegate;
class View;

namespace tradekit {

// What a field takes when typed into.
enum class FieldInput {
    Any,      // everything its keyboard types (no rule)
    Code,     // the code characters (ASCII letters, digits, ".")
    Whole,    // quantities and counts: digits
    Decimal,  // prices and fund units: digits, one point after a digit
    Money,    // amounts of money: digits, at most two decimals (fen)
};

struct FieldOptions {
    FieldInput input = FieldInput::Any;
    bool editable = true;
    // The opacity of the field (0.6: a dimmed, read-only value).
    std::optional<qreal> alpha{};
    std::optional<KeyboardType> keyboard{};
    TextField::BorderStyle border = TextField::BorderStyle::RoundedRect;
    bool centred = true;
    bool shrinks = true;
    bool clearsOnBegin = false;
    // The text colour; black when not given.
    std::optional<QColor> textColor{};
    std::optional<QColor> background{};
    std::optional<qreal> fontSize{};
    QString placeholder{};
    int maxLength = -1;  // the code field's characters (negative: any number)
};

// A field made as the options say, on the parent (added to it); its delegate, when
// given, hears its editing.
TextField* makeFormField(View* parent, const RectF& frame, const FieldOptions& options,
                         TextFieldDelegate* delegate = nullptr);

// A stepper field (a price or a quantity between its − and + buttons) on
// the parent: the decimals it shows, the step of its buttons, and the
// keyboard and typing rule of its input (Decimal: a price, Whole: a
// quantity, Money: an amount); its delegate hears the steps.
PriceTextField* makeStepField(View* parent, const RectF& frame, FieldInput input, int digits, float step,
                              PriceTextFieldDelegate* delegate);

// Puts the typing rule of the input on a field.
void setFieldInput(TextField* field, FieldInput input, int maxLength = -1);

// A code field whose code is whole ends its own editing to look the code
// up: the keyboard goes away, and a customer on the desktop keys keeps the
// ring on the field, to go on from it.
void endCodeEditing(TextField* field);

} // namespace tradekit

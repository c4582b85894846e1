#include "ui/trade-kit/NumberInput.h"

#include "platform/ui/TextField.h"
#include "ui/trade-framework/PriceTextField.h"
#include "ui/trade-kit/TradeKitSupport.h"
#include "util/NumberText.h"

namespace tradekit {

bool isNumberText(NumberKind kind, const QString& text, int maxLength)
{
    const bool money = kind == NumberKind::Money;
    return numbertext::fits({.maxLength = maxLength,
                             .point = money || kind == NumberKind::Decimal,
                             .decimals = money ? kMoneyDecimals : -1},
                            text);
}

void setNumberInput(TextField* field, NumberKind kind, int maxLength)
{
    if (!field)
        return;
    TextField::InputRule rule = [kind, maxLength](const QString& text) { return isNumberText(kind, text, maxLength); };
    if (kind == NumberKind::Digits) {
        field->setInputRule(std::move(rule));
        return;
    }
    field->setInputRule(std::move(rule), &numbertext::typedOverLoneZero);
    // A point the field refuses (a whole number's, a second one, one the
    // number pad cannot type) stops the typing until the customer edits
    // the field: the digits after it are never joined to those before.
    field->setTypingHold([](const QString& typed) { return numbertext::hasDecimalPoint(typed); });
    // "500." is kept, shown, confirmed and sent as 500.
    field->setEndOfTyping([](const QString& text) { return numbertext::finished(text); });
}

void setNumberInput(PriceTextField* field, NumberKind kind, int maxLength)
{
    if (field)
        setNumberInput(field->textField(), kind, maxLength);
}

void setCodeInput(TextField* field, int maxLength)
{
    if (field) {
        field->setInputRule([maxLength](const QString& text) {
            return (maxLength < 0 || text.size() <= maxLength) && isFormText(text);
        });
    }
}

void setTypableInput(TextField* field)
{
    if (field)
        field->setInputRule([](const QString&) { return true; });
}

} // namespace tradekit

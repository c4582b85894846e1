/*
 * Produces the cell texts and colours of one option row. Quote prices share the row's single
 * decimal count, bit, while option figures such as leverage or volatility each bring a count of
 * their own and go through figure(). Counts, the amount and the remaining days use neither. Apart
 * from the name, texts are stored in a str field when their getter runs, so such a field only
 * reflects the raw value as of the last call. Most colours are fixed per column and do not depend
 * on the value.
 */
#include "market/model/OptionList.h"

#include "util/Util.h"

namespace {

using namespace colors;

const Color kGreyBlue{0.827f, 0.867f, 0.906f, 1.0f};

constexpr int kWidth = 12;  // characters of a price or figure text

QString optionMissing()
{
    return QStringLiteral("--");
}

QString optionPrice(int value, int bit)
{
    // For quote prices, where bit is the row's shared count: 1234 with bit 4 stands for 0.1234.
    return Util::FormatPrice(value, kWidth, bit);
}

// An option figure with its own decimal count, divided one decimal at a time.
QString figure(int value, int bit)
{
    // The bit here is the figure's own count, not the row's member of the same name, which a free
    // function cannot see.
    return Util::FormatPriceNew(value, kWidth, bit);
}

} // namespace

// --- name, best prices ---------------------------------------------------------------

QString OptionList::getStockNameString() const
{
    // Option names carry the underlying first; the list shows the part from
    // the put or call letter on.
    qsizetype at = name.indexOf(u'P');
    // 'C' is looked for only when there is no 'P', so a name holding both letters is cut at its
    // first 'P'.
    if (at < 0)
        at = name.indexOf(u'C');
    // "510050C2406" gives "C2406"; a name with neither letter is returned whole. The search is
    // case-sensitive.
    return at < 0 ? name : name.mid(at);
}

Color OptionList::getStockNameColor() const
{
    return kGreyBlue;
}

QString OptionList::getSellOneString()
{
    strsellone = optionPrice(sellone, bit);
    return strsellone;
}

Color OptionList::getSellOneColor() const
{
    return kDimYellow;
}

QString OptionList::getBuyOneString()
{
    strbuyone = optionPrice(buyone, bit);
    return strbuyone;
}

Color OptionList::getBuyOneColor() const
{
    return kDimYellow;
}

// --- volumes and amounts ----------------------------------------------------------------

QString OptionList::getAmountString(int kind)
{
    // The kind has no effect: every caller gets the same text.
    Q_UNUSED(kind);
    // FormatAmount receives the result of convertVal, not the raw field, so amount must not be
    // formatted directly.
    stramount = Util::FormatAmount(Util::convertVal(amount));
    return stramount;
}

QString OptionList::getHoldVolString()
{
    // A count rather than a price, so bit is not applied; the 万 unit appears from 10,000.
    strposition = Util::FormatVolume(position);
    return strposition;
}

Color OptionList::getHoldVolColor() const
{
    return kDimYellow;
}

QString OptionList::getSettlementString()
{
    strsettlement = Util::FormatVolume(settlement);
    return strsettlement;
}

Color OptionList::getSettlementColor() const
{
    return kDimYellow;
}

// --- change by type, amplitude colour ----------------------------------------------------

QString OptionList::getZFStringByType(int kind)
{
    Q_UNUSED(kind);
    // Every kind gives the plain change text. getZFColorByType() ignores its kind as well, which
    // keeps text and colour in step; a kind handled in one needs handling in the other.
    return getZFString();
}

Color OptionList::getZFColorByType(int kind) const
{
    Q_UNUSED(kind);
    return getZFColor();
}

Color OptionList::getZFFColor() const
{
    // Fixed, unlike the change colour, so it carries no up or down meaning.
    return kGreyBlue;
}

// --- option figures ---------------------------------------------------------------------

QString OptionList::getOptionTypeString()
{
    // The wording for each type code is chosen in Util; this getter only stores the result.
    strOptionType = Util::FormatOptionType(optionType);
    return strOptionType;
}

Color OptionList::getOptionTypeColor() const
{
    return kGreyBlue;
}

QString OptionList::getOptionValueString()
{
    // The cases are the characters '1' to '3', not the numbers: a valueType of 1 falls to the
    // default and shows "--".
    switch (valueType) {
    case '1': strOptionValue = QStringLiteral("实值"); break;
    case '2': strOptionValue = QStringLiteral("虚值"); break;
    case '3': strOptionValue = QStringLiteral("平值"); break;
    default: strOptionValue = optionMissing(); break;
    }
    return strOptionValue;
}

Color OptionList::getOptionValueColor() const
{
    return kGreyBlue;
}

QString OptionList::getInternalValueString()
{
    strtimeValue = figure(timeValue, timeValueBit);
    return strtimeValue;
}

Color OptionList::getInternalValueColor() const
{
    return kDimYellow;
}

QString OptionList::getTimeValueString()
{
    strinternalValue = figure(internalValue, internalValueBit);
    return strinternalValue;
}

Color OptionList::getTimeValueColor() const
{
    return kDimYellow;
}

QString OptionList::getTimeValueCostString()
{
    // A figure's value and its Bit field belong together. With 2 decimals 1234 reads 12.34, with 3
    // it reads 1.234, so a count taken from another figure moves the decimal point.
    strtimeValueCost = figure(timeValueCost, timeValueCostBit);
    return strtimeValueCost;
}

Color OptionList::getTimeValueCostColor() const
{
    return kDimYellow;
}

QString OptionList::getPreminumRateString()
{
    strpremiumRate = figure(premiumRate, premiumRateBit);
    return strpremiumRate;
}

Color OptionList::getPreminumRateColor() const
{
    return kOrange;
}

QString OptionList::getRiskInterestString()
{
    // riskInterest is a separate field from riskfreeInterest, which
    // getRiskFreeInterestRateString() formats with its own count.
    strriskInterest = figure(riskInterest, riskInterestBit);
    return strriskInterest;
}

Color OptionList::getRiskInterestColor() const
{
    return kOrange;
}

QString OptionList::getLeverageString()
{
    strLeverage = figure(leverage, leverageBit);
    return strLeverage;
}

Color OptionList::getLeverageColor() const
{
    return kOrange;
}

QString OptionList::getValidLeverageString()
{
    strvalidLeverage = figure(validLeverage, validLeverageBit);
    return strvalidLeverage;
}

Color OptionList::getValidLeverageColor() const
{
    return kOrange;
}

QString OptionList::getHistoryVolatilityString()
{
    strHistoryVolatility = figure(historyVolatility, historyVolatilityBit);
    return strHistoryVolatility;
}

Color OptionList::getHistoryVolatilityColor() const
{
    return kGreyBlue;
}

QString OptionList::getImpliedVolatilivityString()
{
    // Implied and historical volatility have separate decimal counts, so their raw integers cannot
    // be compared directly unless those counts are equal.
    strImpliedVolatilivty = figure(impliedVolatility, impliedVolatilityBit);
    return strImpliedVolatilivty;
}

Color OptionList::getImpliedVolatilivityColor() const
{
    return kOrange;
}

QString OptionList::getPriceSensitivityString()
{
    strpriceSensitivity = figure(priceSensitivity, priceSensitivityBit);
    return strpriceSensitivity;
}

Color OptionList::getPriceSensitivityColor() const
{
    return kOrange;
}

QString OptionList::getPriceTwSensitivityString()
{
    // Independent of priceSensitivity, with its own value and count; neither text is derived from
    // the other.
    strpriceTwSensitivity = figure(priceTwSensitivity, priceTwSensitivityBit);
    return strpriceTwSensitivity;
}

Color OptionList::getPriceTwSensitivityColor() const
{
    return kOrange;
}

QString OptionList::getVolatilitySensitivityString()
{
    strvolatilitySensitivity = figure(volatilitySensitivity, volatilitySensitivityBit);
    return strvolatilitySensitivity;
}

Color OptionList::getVolatilitySensitivityColor() const
{
    return kOrange;
}

QString OptionList::getTimeSensitivityString()
{
    strtimeSensitivity = figure(timeSensitivity, timeSensitivityBit);
    return strtimeSensitivity;
}

Color OptionList::getTimeSensitivityColor() const
{
    return kOrange;
}

QString OptionList::getRiskFreeInterestRateString()
{
    strRiskFreeInterestRate = figure(riskfreeInterest, riskfreeInterestBit);
    return strRiskFreeInterestRate;
}

Color OptionList::getRiskFreeInterestRateColor() const
{
    return kGreyBlue;
}

QString OptionList::getExecuteValueString()
{
    // Scaled by executeValueBit rather than bit, so the raw integer may be on another scale than
    // sellone and buyone.
    strExecuteValue = figure(executeValue, executeValueBit);
    return strExecuteValue;
}

Color OptionList::getExecuteValueColor() const
{
    return kGreyBlue;
}

QString OptionList::getLeftExecuteDayString()
{
    // Written with QString::number, not FromInteger, so 0 days shows "0" instead of "--", and a
    // negative count keeps its sign.
    strLeftExecuteDay = QString::number(executeDay);
    return strLeftExecuteDay;
}

Color OptionList::getLeftExecuteDayColor() const
{
    return kGreyBlue;
}

#include "market/model/OptionList.h"

#include "util/Util.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

const Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const Color kYellow{1.0f, 1.0f, 0.0f, 1.0f};
const Color kDimYellow{1.0f, 1.0f, 0.0f, 0.85f};
const Color kLightYellow{1.0f, 1.0f, 0.32f, 1.0f};
const Color kOrange{0.996f, 0.533f, 0.0f, 1.0f};
const Color kGreyBlue{0.827f, 0.867f, 0.906f, 1.0f};

constexpr int kWidth = 12;  // characters of a price or figure text

QString missing()
{
    return QStringLiteral("--");
}

QString price(int value, int bit)
{
    return Util::FormatPrice(value, kWidth, bit);
}

// An option figure with its own decimal count, divided one decimal at a time.
QString figure(int value, int bit)
{
    return Util::FormatPriceNew(value, kWidth, bit);
}

int clampToInt(qint64 value)
{
    return static_cast<int>(std::clamp<qint64>(value, INT_MIN, INT_MAX));
}

} // namespace

// --- code, name, prices ---------------------------------------------------------------

Color OptionList::getStockCodeColor() const
{
    return kLightYellow;
}

QString OptionList::getStockNameString() const
{
    // Option names carry the underlying first; the list shows the part from
    // the put or call letter on.
    qsizetype at = name.indexOf(u'P');
    if (at < 0)
        at = name.indexOf(u'C');
    return at < 0 ? name : name.mid(at);
}

Color OptionList::getStockNameColor() const
{
    return kGreyBlue;
}

QString OptionList::getNewPriceString()
{
    strnewprice = price(newprice, bit);
    return strnewprice;
}

Color OptionList::getNewPriceColor() const
{
    return Util::getColorFromPrice(newprice, lastcloseprice);
}

QString OptionList::getLastClosePriceString()
{
    strlastclose = price(lastcloseprice, bit);
    return strlastclose;
}

Color OptionList::getLastClosePriceColor() const
{
    return kWhite;
}

QString OptionList::getOpenPriceString()
{
    stropenprice = price(openprice, bit);
    return stropenprice;
}

Color OptionList::getOpenPriceColor() const
{
    return Util::getColorFromPrice(newprice, lastcloseprice);
}

QString OptionList::getHighPriceString()
{
    strhighprice = price(highprice, bit);
    return strhighprice;
}

Color OptionList::getHighColor() const
{
    return Util::getColorFromPrice(highprice, lastcloseprice);
}

QString OptionList::getLowPriceString()
{
    strlowprice = price(lowprice, bit);
    return strlowprice;
}

Color OptionList::getLowPriceColor() const
{
    return Util::getColorFromPrice(lowprice, lastcloseprice);
}

QString OptionList::getSellOneString()
{
    strsellone = price(sellone, bit);
    return strsellone;
}

Color OptionList::getSellOneColor() const
{
    return kDimYellow;
}

QString OptionList::getBuyOneString()
{
    strbuyone = price(buyone, bit);
    return strbuyone;
}

Color OptionList::getBuyOneColor() const
{
    return kDimYellow;
}

// --- volumes and amounts ----------------------------------------------------------------

QString OptionList::getAmountString(int kind)
{
    Q_UNUSED(kind);
    stramount = Util::FormatAmount(Util::convertVal(amount));
    return stramount;
}

Color OptionList::getAmountColor() const
{
    return kYellow;
}

QString OptionList::getVolString()
{
    strvol = Util::FormatVolume(vol);
    return strvol;
}

Color OptionList::getVolColor() const
{
    return kDimYellow;
}

QString OptionList::getHoldVolString()
{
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

// --- change, amplitude, price change ----------------------------------------------------

float OptionList::changeRatio() const
{
    if (newprice < 1 || lastcloseprice < 1)
        return 0.0f;
    return static_cast<float>(qint64(newprice) - qint64(lastcloseprice)) /
           static_cast<float>(lastcloseprice);
}

QString OptionList::getZFString()
{
    if (newprice == 0)
        strzf = missing();
    else if (newprice == lastcloseprice)
        strzf = QStringLiteral("0.00");
    else
        strzf = Util::FormatPer(changeRatio());
    return strzf;
}

Color OptionList::getZFColor() const
{
    if (newprice == 0)
        return kWhite;
    return Util::getColorFromPrice(newprice, lastcloseprice);
}

QString OptionList::getZFStringWithUnit()
{
    if (newprice == 0)
        strzf = missing();
    else if (newprice == lastcloseprice)
        strzf = QStringLiteral("0.00%");
    else
        strzf = Util::FormatPerWithUnit(changeRatio());
    return strzf;
}

QString OptionList::getZFStringWithUnitEx()
{
    getZFStringWithUnit();
    // Without a previous close there is no ratio, and "--" takes no sign.
    const float r = changeRatio();
    if (newprice > lastcloseprice && r != 0.0f)
        strzf = u'+' + Util::FormatPerWithUnit(r);
    return strzf;
}

QString OptionList::getZFStringByType(int kind)
{
    Q_UNUSED(kind);
    return getZFString();
}

Color OptionList::getZFColorByType(int kind) const
{
    Q_UNUSED(kind);
    return getZFColor();
}

QString OptionList::getZFFString()
{
    float a = 0.0f;
    if (highprice > 0 && lastcloseprice != 0)
        a = static_cast<float>(std::llabs(qint64(lowprice) - qint64(highprice))) /
            static_cast<float>(lastcloseprice);
    strzff = newprice != 0 ? Util::FormatPer(a) : missing();
    return strzff;
}

Color OptionList::getZFFColor() const
{
    return kGreyBlue;
}

QString OptionList::getZDString()
{
    if (newprice == 0) {
        strzd = missing();
    } else if (newprice == lastcloseprice) {
        strzd = QStringLiteral("0.00");
    } else {
        const qint64 diff = newprice < 1 ? 0 : std::llabs(qint64(newprice) - qint64(lastcloseprice));
        strzd = price(clampToInt(diff), bit);
        // "--" (no price) takes no sign.
        if (diff != 0 && newprice < lastcloseprice)
            strzd = u'-' + strzd;
    }
    return strzd;
}

Color OptionList::getZDColor() const
{
    return getZFColor();
}

// --- option figures ---------------------------------------------------------------------

QString OptionList::getOptionTypeString()
{
    strOptionType = Util::FormatOptionType(optionType);
    return strOptionType;
}

Color OptionList::getOptionTypeColor() const
{
    return kGreyBlue;
}

QString OptionList::getOptionValueString()
{
    switch (valueType) {
    case '1': strOptionValue = QStringLiteral("实值"); break;
    case '2': strOptionValue = QStringLiteral("虚值"); break;
    case '3': strOptionValue = QStringLiteral("平值"); break;
    default: strOptionValue = missing(); break;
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
    strExecuteValue = figure(executeValue, executeValueBit);
    return strExecuteValue;
}

Color OptionList::getExecuteValueColor() const
{
    return kGreyBlue;
}

QString OptionList::getLeftExecuteDayString()
{
    strLeftExecuteDay = QString::number(executeDay);
    return strLeftExecuteDay;
}

Color OptionList::getLeftExecuteDayColor() const
{
    return kGreyBlue;
}

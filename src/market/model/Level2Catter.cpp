/*
 * Turns the raw integers of a big-trade row and of the buy and sell order-size shares into display
 * texts and colours. Text getters rebuild their text from the raw field on each call and store it,
 * so a str field read directly is stale until its getter has run again. Share texts go through the
 * helpers below, which divide by kShareUnit and treat zero as a missing value.
 */
#include "market/model/Level2Catter.h"

#include "util/Util.h"

namespace {

using namespace colors;

constexpr float kShareUnit = 10000.0f;  // shares are in 1/10,000

QString shareText(float x)
{
    // FormatPer writes "--" for zero by itself; returning early keeps a "%" from being appended to
    // it.
    if (x == 0.0f)
        return QStringLiteral("--");
    return Util::FormatPer(x) + u'%';
}

QString sharePercentText(int value)
{
    // The cast comes before the division, so 2500 gives 0.25 and then "25.00%"; integer division
    // would give 0.
    return shareText(static_cast<float>(value) / kShareUnit);
}

// What three shares leave of the whole; summed wide so that no field values
// can overflow the sum.
QString restShare(int a, int b, int c)
{
    const qint64 sum = qint64(a) + qint64(b) + qint64(c);
    // With 3000, 2500 and 1500 the sum is 7000, which leaves 0.3, or 30%. Shares that add up to
    // exactly 10000 leave 0 and show "--", while three zero fields leave the whole 100%.
    return shareText(1.0f - static_cast<float>(sum) / kShareUnit);
}

QString catterTwoDigits(int v)
{
    return v < 10 ? u'0' + QString::number(v) : QString::number(v);
}

} // namespace

// --- Level2CatterItem -------------------------------------------------------------

QString Level2CatterItem::formatHHMM(int hhmm)
{
    // 1405 splits into 14 and 5 and gives "14:05"; 0 gives "00:00".
    return catterTwoDigits(hhmm / 100) + u':' + catterTwoDigits(hhmm % 100);
}

QString Level2CatterItem::getTypeString()
{
    switch (jytype) {
    case 0: strjytype = QStringLiteral("大笔买入"); break;
    case 1: strjytype = QStringLiteral("大笔卖出"); break;
    case 2: strjytype = QStringLiteral("机构吃货"); break;
    case 3: strjytype = QStringLiteral("机构吐货"); break;
    // Keeps whatever strjytype held, which is an empty text on a fresh item.
    default: break;
    }
    return strjytype;
}

Color Level2CatterItem::getTypeColor() const
{
    return jytype == 0 || jytype == 2 ? kRed : kGreen;
}

QString Level2CatterItem::getDateString()
{
    strdate = formatHHMM(date);
    return strdate;
}

Color Level2CatterItem::getDateColor() const
{
    return kLightYellow;
}

QString Level2CatterItem::getVolString()
{
    // Values below 1 come out as "--".
    strvol = Util::FromInteger(vol);
    return strvol;
}

Color Level2CatterItem::getVolColor() const
{
    return kDimYellow;
}

// --- Level2Catter -----------------------------------------------------------------

QString Level2Catter::getMidPerString()
{
    strmidper = sharePercentText(midper);
    return strmidper;
}

QString Level2Catter::getBigPerString()
{
    strbigper = sharePercentText(bigper);
    return strbigper;
}

QString Level2Catter::getBigBigPerString()
{
    strbigbigper = sharePercentText(bigbigper);
    return strbigbigper;
}

QString Level2Catter::getLittlePerString()
{
    strlittleper = restShare(bigper, midper, bigbigper);
    return strlittleper;
}

QString Level2Catter::getMidPerSellString()
{
    strmid_sell = sharePercentText(midper_sell);
    return strmid_sell;
}

QString Level2Catter::getBigPerSellString()
{
    strbigper_sell = sharePercentText(bigper_sell);
    return strbigper_sell;
}

QString Level2Catter::getBigBigPerSellString()
{
    strbigbig_sell = sharePercentText(bigbigper_sell);
    return strbigbig_sell;
}

QString Level2Catter::getlittlePerSellString()
{
    // Uses the three sell fields only; buying and selling are each a whole of their own.
    strlittleper_sell = restShare(bigper_sell, midper_sell, bigbigper_sell);
    return strlittleper_sell;
}

QString Level2Catter::getBuyUnitString()
{
    strbuyunit = Util::FormatVolume(buyunit);
    return strbuyunit;
}

QString Level2Catter::getSellUnitString()
{
    strsellunit = Util::FromInteger(sellunit);
    return strsellunit;
}

QString Level2Catter::getGGBuyUnitString()
{
    strjgbuyunit = Util::FromInteger(jgbuyunit);
    return strjgbuyunit;
}

QString Level2Catter::getGGSellUnitString()
{
    strjgsellunit = Util::FromInteger(jgsellunit);
    return strjgsellunit;
}

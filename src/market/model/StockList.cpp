/*
 * Formats one list row cell by cell: a getter reads the raw fields and returns a text or a colour.
 * Small helpers scale hundredths and thousandths and pick the colour of a sign. Getters with a
 * kind choose the period's fields first; the capital flow ones share netInflow, so the net amount,
 * its share of the turnover and their colours rest on one figure. reuse() clears the numbers
 * before the row is read again.
 */
#include "market/model/StockList.h"

#include "util/Util.h"

#include <cstdlib>

namespace {

using namespace colors;

constexpr int kFiveDays = 2;
constexpr int kThirtyDays = 3;

QString listMissing()
{
    return QStringLiteral("--");
}

// Red above 0, green below, white for exactly 0. The qint64 parameter takes unpacked amounts as
// well as the short and int fields.
Color signColor(qint64 value)
{
    return value > 0 ? kRed : value < 0 ? kGreen : kWhite;
}

// Hundredths as a number with two decimals, width 7.
QString hundredths(int value, int dig = 2)
{
    return Util::FormatDStr(static_cast<float>(value) / 100.0f, 7, dig);
}

// 1500 reaches the formatter as 1.5; three decimals show the full resolution of the field.
QString thousandths(int value)
{
    return Util::FormatDStr(static_cast<float>(value) / 1000.0f, 12, 3);
}

} // namespace

// --- name ------------------------------------------------------------------------------

void StockList::reuse()
{
    // Field by field rather than from a new row: a list answer reuses a
    // hundred rows, and making, moving and dropping a row's forty strings
    // (or only touching them) costs more than the reading.
    bit = nType = 0;
    // Every numeric field except market is cleared here. An answer fills only the column groups
    // the list asked for, so a field missing from these lines would keep the previous security's
    // value; a new field needs its reset here too.
    lastcloseprice = openprice = newprice = highprice = lowprice = amount = 0;
    pid = 0;
    upperPrice = lowerPrice = 0.0f;
    unit = 0;
    vol = sellvol = xs = 0;
    ratio = hs = speedUp = wb = bulletinNum = 0;
    syRatio = sjRatio = sellone = buyone = 0;
    zf7day = hs7day = zf30day = hs30day = 0;
    ddx = ddy = 0;
    ddz = ddx60 = ddy60 = 0;
    ddxRedDayNum = ddxRedNum = 0;
    jeDay = jeDayOut = je5Day = je5DayOut = amount5Day = je30Day = je30DayOut = amount30Day = 0;
}

Color StockList::getStockNameColor() const
{
    return kOrange;
}

// --- volumes and amounts ----------------------------------------------------------------

QString StockList::getAmountString(int kind)
{
    const int packed = kind == kFiveDays ? amount5Day : kind == kThirtyDays ? amount30Day : amount;
    stramount = Util::FormatAmount(Util::convertVal(packed));
    return stramount;
}

QString StockList::getSellVolString()
{
    strsellvol = Util::FormatVolume(sellvol);
    return strsellvol;
}

Color StockList::getSellVolColor() const
{
    return kGreen;
}

QString StockList::getBuyVolString()
{
    // The buy side is the rest of the volume: vol 1000 with sellvol 400 gives 600. Both are
    // widened first, so the subtraction cannot overflow an int.
    strbuyvol = Util::FormatVolume(qint64(vol) - qint64(sellvol));
    return strbuyvol;
}

Color StockList::getBuyVolColor() const
{
    return kRed;
}

QString StockList::getXSString()
{
    strxs = Util::FormatVolume(xs);
    return strxs;
}

Color StockList::getXSColor() const
{
    return kDimYellow;
}

QString StockList::getSellOneString()
{
    strsellone = Util::FormatVolume(sellone);
    return strsellone;
}

Color StockList::getSellOneColor() const
{
    return kDimYellow;
}

QString StockList::getBuyOneString()
{
    strbuyone = Util::FormatVolume(buyone);
    return strbuyone;
}

Color StockList::getBuyOneColor() const
{
    return kDimYellow;
}

// --- ratios ---------------------------------------------------------------------------

QString StockList::getVolRatioString()
{
    // A nonzero ratio is shown whatever the price, 125 as 1.25. Only for a ratio of 0 does
    // newprice decide between a real zero and a missing value.
    if (ratio != 0)
        strratio = hundredths(ratio);
    else
        strratio = newprice != 0 ? QStringLiteral("0.00") : listMissing();
    return strratio;
}

Color StockList::getVolRatioColor() const
{
    return kWhite;
}

QString StockList::getHSString()
{
    // A share for FormatPer: hs 350 gives 0.035, which is 3.5 per cent.
    const float v = static_cast<float>(hs) / 10000.0f;
    // For a type other than 0 the price decides first: without a trade the text is "--" even if hs
    // is set.
    if (nType != 0) {
        if (newprice == 0)
            strhs = listMissing();
        else
            strhs = hs == 0 ? QStringLiteral("0.00") : Util::FormatPer(v);
    } else {
        // Type 0 does not look at newprice: hs alone decides, and 0 counts as missing.
        strhs = hs != 0 ? Util::FormatPer(v) : listMissing();
    }
    return strhs;
}

Color StockList::getHSColor() const
{
    return kLightYellow;
}

QString StockList::getSpeedUpString()
{
    // Without a trade the speed is withheld even if the field holds a number; the order ratio and
    // the two price ratios below follow the same rule.
    strspeedup = newprice != 0 ? hundredths(speedUp) : listMissing();
    return strspeedup;
}

Color StockList::getSpeedUpColor() const
{
    return signColor(speedUp);
}

QString StockList::getWBString()
{
    strwb = newprice != 0 ? hundredths(wb) : listMissing();
    return strwb;
}

Color StockList::getWBColor() const
{
    return signColor(wb);
}

QString StockList::getSYRatioString()
{
    // The value is still divided by 100 and only the decimals are dropped: 1534 reaches the
    // formatter as 15.34 with 0 decimals.
    strsyratio = newprice != 0 ? hundredths(syRatio, 0) : listMissing();
    return strsyratio;
}

Color StockList::getSYRatioColor() const
{
    return kLightYellow;
}

QString StockList::getSJRatioString()
{
    strsjratio = newprice != 0 ? hundredths(sjRatio) : listMissing();
    return strsjratio;
}

Color StockList::getSJRatioColor() const
{
    return kWhite;
}

// --- 7- and 30-day figures ------------------------------------------------------------------

QString StockList::getZF7DayString()
{
    // Unlike the ratios above, the 7- and 30-day figures do not depend on newprice, so a security
    // not yet traded today keeps them.
    strzf7day = hundredths(zf7day);
    return strzf7day;
}

Color StockList::getZF7DayColor() const
{
    return signColor(zf7day);
}

QString StockList::getHS7DayString()
{
    strhs7day = hundredths(hs7day);
    return strhs7day;
}

Color StockList::getHS7DayColor() const
{
    return kDimYellow;
}

QString StockList::getZF30DayString()
{
    strzf30day = hundredths(zf30day);
    return strzf30day;
}

Color StockList::getZF30DayColor() const
{
    return signColor(zf30day);
}

QString StockList::getHS30DayString()
{
    strhs30day = hundredths(hs30day);
    return strhs30day;
}

Color StockList::getHS30DayColor() const
{
    return kDimYellow;
}

QString StockList::getHSStringByType(int kind)
{
    // The periods differ in scale: today's hs is divided by 10000 for FormatPer, hs7day and
    // hs30day by 100 as per cents. A raw 350 means 3.5 per cent in each, but the formatters are
    // not interchangeable.
    if (kind == kThirtyDays)
        return getHS30DayString();
    if (kind == kFiveDays)
        return getHS7DayString();
    return getHSString();
}

Color StockList::getHSColorByType(int kind) const
{
    if (kind == kThirtyDays)
        return getHS30DayColor();
    if (kind == kFiveDays)
        return getHS7DayColor();
    return getHSColor();
}

QString StockList::getZFStringByType(int kind)
{
    if (kind == kThirtyDays)
        return getZF30DayString();
    if (kind == kFiveDays)
        return getZF7DayString();
    return getZFString();
}

Color StockList::getZFColorByType(int kind) const
{
    if (kind == kThirtyDays)
        return getZF30DayColor();
    if (kind == kFiveDays)
        return getZF7DayColor();
    return getZFColor();
}

// --- DDE ----------------------------------------------------------------------------------

QString StockList::getDDXString()
{
    strddx = thousandths(ddx);
    return strddx;
}

Color StockList::getDDXColor() const
{
    return kWhite;
}

QString StockList::getDDYString()
{
    strddy = thousandths(ddy);
    return strddy;
}

Color StockList::getDDYColor() const
{
    return kWhite;
}

QString StockList::getDDZString()
{
    strddz = thousandths(ddz);
    return strddz;
}

Color StockList::getDDZColor() const
{
    return kWhite;
}

QString StockList::getDDX60String()
{
    strddx60 = thousandths(ddx60);
    return strddx60;
}

Color StockList::getDDX60Color() const
{
    return kWhite;
}

QString StockList::getDDY60String()
{
    strddy60 = thousandths(ddy60);
    return strddy60;
}

Color StockList::getDDY60Color() const
{
    return kWhite;
}

QString StockList::getDDXRedDayNum()
{
    strddxreddaynum = QString::number(ddxRedDayNum);
    return strddxreddaynum;
}

Color StockList::getDDXRedDayNumColor() const
{
    return kWhite;
}

QString StockList::getDDXRedNum()
{
    strddxrednum = QString::number(ddxRedNum);
    return strddxrednum;
}

Color StockList::getDDXRedNumColor() const
{
    return kWhite;
}

// --- amplitude colour --------------------------------------------------------------------

Color StockList::getZFFColor() const
{
    return getZFColor();
}

// --- capital flow ------------------------------------------------------------------------------

qint64 StockList::netInflow(int kind) const
{
    // Each side is unpacked before subtracting, because the difference of two packed integers is
    // not a packed difference. Positive means more flowed in than out.
    if (kind == kFiveDays)
        return Util::convertVal(je5Day) - Util::convertVal(je5DayOut);
    if (kind == kThirtyDays)
        return Util::convertVal(je30Day) - Util::convertVal(je30DayOut);
    return Util::convertVal(jeDay) - Util::convertVal(jeDayOut);
}

QString StockList::getJEString(int kind)
{
    const qint64 d = netInflow(kind);
    // The formatter gets the size and the sign goes in front: inflow 300 and outflow 500 give
    // -200, written as "-" and the text for 200.
    strJEDay = d < 0 ? u'-' + Util::FormatAmount(-d) : Util::FormatAmount(d);
    return strJEDay;
}

Color StockList::getJEColor(int kind) const
{
    return signColor(netInflow(kind));
}

QString StockList::getAmountPercentString(int kind)
{
    const int packed = kind == kFiveDays ? amount5Day : kind == kThirtyDays ? amount30Day : amount;
    const qint64 w = Util::convertVal(packed);
    const qint64 d = netInflow(kind);
    // Stays 0 when the turnover is 0, which avoids the division. A net flow of -200 on a turnover
    // of 4000 gives 200 / 4000 = 0.05; the direction shows only in getAmountPercentColor.
    float s = 0.0f;
    if (w != 0)
        s = static_cast<float>(std::llabs(d)) / static_cast<float>(std::llabs(w));
    strJEPercent = Util::FormatPerWithUnit(s);
    return strJEPercent;
}

Color StockList::getAmountPercentColor(int kind) const
{
    return signColor(netInflow(kind));
}

QString StockList::getFlowInString(int kind)
{
    const int packed = kind == kFiveDays ? je5Day : kind == kThirtyDays ? je30Day : jeDay;
    strFlowIn = Util::FormatAmount(Util::convertVal(packed));
    return strFlowIn;
}

Color StockList::getFlowInColor(int kind) const
{
    const int packed = kind == kFiveDays ? je5Day : kind == kThirtyDays ? je30Day : jeDay;
    // Tests the packed field itself for nonzero; the column fixes the direction, so no sign is
    // looked at. getFlowOutColor does the same with green.
    return packed != 0 ? kRed : kWhite;
}

QString StockList::getFlowOutString(int kind)
{
    const int packed = kind == kFiveDays ? je5DayOut : kind == kThirtyDays ? je30DayOut : jeDayOut;
    strFlowOut = Util::FormatAmount(Util::convertVal(packed));
    return strFlowOut;
}

Color StockList::getFlowOutColor(int kind) const
{
    const int packed = kind == kFiveDays ? je5DayOut : kind == kThirtyDays ? je30DayOut : jeDayOut;
    return packed != 0 ? kGreen : kWhite;
}

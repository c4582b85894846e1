/*
 * Turns the raw integers of one minute point into texts and colours. The price and change getters
 * first fetch the reference values through SecurityStatic::infoOf, then hand the number to the
 * Util formatters or to getColorFromPrice; time, volume and position need no security. A text
 * getter stores its result in the point, which is why the text getters are not const while the
 * colour getters are.
 */
#include "market/model/SecurityMinVal.h"

#include <cstdlib>

namespace {

using namespace colors;

QString changeSize(int price, int reference)
{
    // Tested first, so a price of 0 gives "--" even where the reference is 0 too and the next test
    // would call it unchanged.
    if (price == 0)
        return QStringLiteral("--");
    if (price == reference)
        return QStringLiteral("0.00%");
    if (price < 0)
        return Util::FormatPerWithUnit(0.0f);
    // A share of the reference: price 1050 against 1000 gives 50 / 1000 = 0.05. A reference of 0
    // or below takes the 0.0f branch, which avoids dividing by zero.
    const float size =
        reference > 0 ? float(std::llabs(qint64(price) - reference)) / float(reference) : 0.0f;
    return Util::FormatPerWithUnit(size);
}

} // namespace

QString SecurityMinValItem::getTimeString()
{
    if (dtime <= 0)
        return strtime;
    const QString s = Util::FromInteger(dtime);
    QString hour;
    QString minute;
    // The integer carries no leading zeros, so the digit count tells which parts are there: 930
    // splits into "9" and "30", while 45 has no hour digits and becomes "0:45".
    if (s.size() >= 3) {
        hour = s.left(s.size() - 2);
        minute = s.right(2);
    } else if (s.size() == 2) {
        hour = QStringLiteral("0");
        minute = s;
    } else {
        hour = QStringLiteral("0");
        minute = QStringLiteral("0%1").arg(s);
    }
    strtime = QStringLiteral("%1:%2").arg(hour, minute);
    return strtime;
}

Color SecurityMinValItem::getTimeColor() const
{
    return kLightYellow;
}

QString SecurityMinValItem::getNewPriceString(const SecurityStatic* staticData)
{
    const CurrentSecurityInfo s = SecurityStatic::infoOf(staticData);
    strnewprice = Util::FormatPrice(newprice, Util::GetLenCount(s.type), s.median);
    return strnewprice;
}

Color SecurityMinValItem::getNewPriceColor(const SecurityStatic* staticData) const
{
    return Util::getColorFromPrice(newprice, SecurityStatic::infoOf(staticData).totalequity);
}

Color SecurityMinValItem::getNewPriceStkColor(const SecurityStatic* staticData) const
{
    return Util::getColorFromPrice(newprice, SecurityStatic::infoOf(staticData).lastclose);
}

QString SecurityMinValItem::getAvgPriceString(const SecurityStatic* staticData)
{
    const CurrentSecurityInfo s = SecurityStatic::infoOf(staticData);
    stravgprice = Util::FormatPrice(avgprice, Util::GetLenCount(s.type), s.median);
    return stravgprice;
}

Color SecurityMinValItem::getAvgPriceColor(const SecurityStatic* staticData) const
{
    return Util::getColorFromPrice(avgprice, SecurityStatic::infoOf(staticData).totalequity);
}

Color SecurityMinValItem::getAvgPriceStkColor(const SecurityStatic* staticData) const
{
    return Util::getColorFromPrice(avgprice, SecurityStatic::infoOf(staticData).lastclose);
}

QString SecurityMinValItem::getVolumeString()
{
    strvolume = Util::FormatVolumeNoUnit(volume);
    return strvolume;
}

Color SecurityMinValItem::getVolumeColor() const
{
    return kDimYellow;
}

QString SecurityMinValItem::getPositionString()
{
    strposition = Util::FormatVolumeNoUnit(position);
    return strposition;
}

Color SecurityMinValItem::getPositionColor() const
{
    return kWhite;
}

QString SecurityMinValItem::getXSString()
{
    strxs = Util::FormatVolumeNoUnit(xs);
    return strxs;
}

Color SecurityMinValItem::getXSColor() const
{
    return kDimYellow;
}

QString SecurityMinValItem::getZFString(const SecurityStatic* staticData)
{
    strzf = changeSize(newprice, SecurityStatic::infoOf(staticData).totalequity);
    return strzf;
}

Color SecurityMinValItem::getZFColor(const SecurityStatic* staticData) const
{
    return Util::getColorFromPrice(newprice, SecurityStatic::infoOf(staticData).totalequity);
}

QString SecurityMinValItem::getZFStkString(const SecurityStatic* staticData)
{
    // Shares strzf with getZFString, so the field holds the text of whichever ran last; use the
    // returned text when both are needed.
    strzf = changeSize(newprice, SecurityStatic::infoOf(staticData).lastclose);
    return strzf;
}

Color SecurityMinValItem::getZFStkColor(const SecurityStatic* staticData) const
{
    return Util::getColorFromPrice(newprice, SecurityStatic::infoOf(staticData).lastclose);
}

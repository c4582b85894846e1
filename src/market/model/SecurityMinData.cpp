/*
 * Builds the texts and colours of one trade tick. The stored price also carries the side of the
 * trade, so price getters go through plainPrice() first, while the volume colour reads the raw
 * value to recover the side. Each text getter has its own str field.
 */
#include "market/model/SecurityMinData.h"

namespace {

using namespace colors;
} // namespace

QString SecurityMinDataItem::getTimeString()
{
    strtime = QString::number(dtime);
    return strtime;
}

Color SecurityMinDataItem::getTimeColor() const
{
    return kWhite;
}

QString SecurityMinDataItem::getTimeExString()
{
    const QString t = QString::number(dtime);
    // The second part is cut to two digits. Times of one or two digits, such as 45, have no hour
    // part and stay without a colon.
    if (t.size() >= 4)
        strtimeex = QStringLiteral("%1:%2").arg(t.left(2), t.mid(2, 2));
    else if (t.size() == 3)
        strtimeex = QStringLiteral("%1:%2").arg(t.left(1), t.mid(1));
    else
        strtimeex = t;
    return strtimeex;
}

Color SecurityMinDataItem::getTimeExColor() const
{
    return kLightYellow;
}

QString SecurityMinDataItem::getPriceString(const SecurityStatic* staticData)
{
    const CurrentSecurityInfo s = SecurityStatic::infoOf(staticData);
    strprice = Util::FormatPrice(plainPrice(), Util::GetLenCount(s.type), s.median);
    return strprice;
}

// Takes totalequity as it is, with no fall back to the previous close when it is 0.
Color SecurityMinDataItem::getPriceColor(const SecurityStatic* staticData) const
{
    return Util::getColorFromPrice(plainPrice(), SecurityStatic::infoOf(staticData).totalequity);
}

QString SecurityMinDataItem::getPriceExString(const SecurityStatic* staticData)
{
    const CurrentSecurityInfo s = SecurityStatic::infoOf(staticData);
    strpriceex = Util::FormatPrice(plainPrice(), Util::GetLenCount(s.type), s.median);
    return strpriceex;
}

Color SecurityMinDataItem::getPriceExColor(const SecurityStatic* staticData) const
{
    return Util::getColorFromPrice(plainPrice(), SecurityStatic::infoOf(staticData).lastclose);
}

QString SecurityMinDataItem::getVolumeString()
{
    strvolume = Util::FormatVolumeNoUnit(volume);
    return strvolume;
}

Color SecurityMinDataItem::getVolumeColor() const
{
    return kDimYellow;
}

// Widening before the negation matters: a plain price of 0 with the side bit is the lowest int,
// which cannot be negated in 32 bits. A price of 1050 with the bit set is stored as -2147482598.
Color SecurityMinDataItem::getVolumeExColor() const
{
    // With the side bit set the raw price is negative, so its negation is
    // above 0 (red); a plain positive price gives green.
    return Util::getColorFromPrice(-qint64(price), 0);
}

QString SecurityMinDataItem::getIncStockString(const SecurityStatic* staticData)
{
    // Both open interests are packed here, so both are widened before subtracting; the packed
    // forms cannot be subtracted directly.
    const qint64 previous = Util::convertVal(SecurityStatic::infoOf(staticData).yposition);
    strincstock = QString::number(Util::convertVal(position) - previous);
    return strincstock;
}

Color SecurityMinDataItem::getIncStockColor() const
{
    return kWhite;
}

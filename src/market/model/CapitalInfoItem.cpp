/*
 * Turns the raw capital figures of one security into display texts and colours. Each text getter
 * rebuilds its str field from the number on every call, so a str field read directly is only as
 * fresh as the last getter call. The average prices depend on a security for format and colour;
 * the other figures use fixed formats.
 */
#include "market/model/CapitalInfoItem.h"

#include "market/model/SecurityStatic.h"
#include "util/Util.h"

namespace {

using namespace colors;

QString orders(int count)
{
    // The count is written in full, without grouping or shortening: 12000 gives "12000 笔".
    return QString::number(count) + QStringLiteral(" 笔");
}

} // namespace

QString CapitalInfoItem::getSellCountString()
{
    strsellcount = Util::FormatVolume(sellcount);
    return strsellcount;
}

QString CapitalInfoItem::getBuyCountString()
{
    strbuycount = Util::FormatVolume(buycount);
    return strbuycount;
}

Color CapitalInfoItem::getSellCountColor() const
{
    return kDimYellow;
}

Color CapitalInfoItem::getBuyCountColor() const
{
    return kDimYellow;
}

QString CapitalInfoItem::getSellAveString(const SecurityStatic* stat)
{
    strsellave = SecurityStatic::priceTextOf(sellave, stat);
    return strsellave;
}

QString CapitalInfoItem::getBuyAveString(const SecurityStatic* stat)
{
    strbuyave = SecurityStatic::priceTextOf(buyave, stat);
    return strbuyave;
}

Color CapitalInfoItem::getSellAveColor(const SecurityStatic* stat) const
{
    // Pass the same stat as to getSellAveString, or text and colour will refer to different
    // securities.
    return SecurityStatic::priceColorOf(sellave, stat);
}

Color CapitalInfoItem::getBuyAveColor(const SecurityStatic* stat) const
{
    return SecurityStatic::priceColorOf(buyave, stat);
}

QString CapitalInfoItem::getDDXString()
{
    // The cast comes before the division to keep the fraction: integer division would turn -1234
    // into -1.
    strddx = Util::FormatDStr(static_cast<float>(ddx) / 1000.0f, 6, 3);
    return strddx;
}

Color CapitalInfoItem::getDDXColor() const
{
    // With 0 as the reference price, the sign of ddx alone decides the colour.
    return Util::getColorFromPrice(ddx, 0);
}

QString CapitalInfoItem::getDCString()
{
    strdc = QString::number(dc);
    return strdc;
}

Color CapitalInfoItem::getDCColor() const
{
    return kWhite;
}

QString CapitalInfoItem::getBigBigBuyString()
{
    strbigbig_buy = orders(bigbig_buy);
    return strbigbig_buy;
}

QString CapitalInfoItem::getBigBuyString()
{
    strbig_buy = orders(big_buy);
    return strbig_buy;
}

QString CapitalInfoItem::getMidBuyString()
{
    strmid_buy = orders(mid_buy);
    return strmid_buy;
}

QString CapitalInfoItem::getLittelBuyString()
{
    // small_buy fills strlittle_buy: both names stand for the same order size.
    strlittle_buy = orders(small_buy);
    return strlittle_buy;
}

QString CapitalInfoItem::getBigBigSellString()
{
    strbigbig_sell = orders(bigbig_sell);
    return strbigbig_sell;
}

QString CapitalInfoItem::getBigSellString()
{
    strbig_sell = orders(big_sell);
    return strbig_sell;
}

QString CapitalInfoItem::getMidSellString()
{
    strmid_sell = orders(mid_sell);
    return strmid_sell;
}

QString CapitalInfoItem::getLittelSellString()
{
    strlittle_sell = orders(small_sell);
    return strlittle_sell;
}

Color CapitalInfoItem::getBuyColor() const
{
    return kRed;
}

Color CapitalInfoItem::getSellColor() const
{
    return kGreen;
}

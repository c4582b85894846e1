/*
 * Formats one order-book level for display, with the decimals of the given security or, without
 * one, those of the security on screen.
 */
#include "market/model/BuySellData.h"

namespace {

using namespace colors;
} // namespace

QString BuySellItem::getPriceString(const CurrentSecurityInfo* stat)
{
    const int type = stat ? stat->type : Util::getSecurityType();
    const int dig = stat ? stat->median : Util::getSecurityBit();
    strprice = Util::FormatPrice(price, Util::GetLenCount(type), dig);
    return strprice;
}

Color BuySellItem::getPriceColor() const
{
    // m_bookLastclose is 0 until setBookLastclose runs, so ask for the colour only after that.
    return Util::getColorFromPrice(price, m_bookLastclose);
}

QString BuySellItem::getVolString()
{
    strvol = Util::FormatVolumeNoUnit(vol);
    return strvol;
}

Color BuySellItem::getVolColor() const
{
    return kDimYellow;
}

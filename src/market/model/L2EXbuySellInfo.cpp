/*
 * Produces the texts and colours of the ten-level book. Slot prices and both average prices go
 * through the same SecurityStatic helpers, so passing one stat to all of them keeps their format
 * and reference price consistent. Colours are computed from the stored integers and need no text
 * getter to have run.
 */
#include "market/model/L2EXbuySellInfo.h"

#include "market/model/SecurityStatic.h"
#include "util/Util.h"

#include <algorithm>

namespace {

using namespace colors;

} // namespace

QString L2ExBuySellItem::getPriceString(const SecurityStatic* stat)
{
    strprice = SecurityStatic::priceTextOf(price, stat);
    return strprice;
}

Color L2ExBuySellItem::getPriceColor(const SecurityStatic* stat) const
{
    return SecurityStatic::priceColorOf(price, stat);
}

QString L2ExBuySellItem::getVolString()
{
    strvol = Util::FormatVolumeNoUnit(vol);
    return strvol;
}

Color L2ExBuySellItem::getVolColor() const
{
    return kDimYellow;
}

int L2EXbuySellInfo::getMaxVolValue() const
{
    // This start value is what an empty book returns, so callers should check for it before
    // dividing by the result. Volumes of 300, 1200 and 50 give 1200.
    int best = -99999;
    for (const L2ExBuySellItem& item : L2Exbuyselllist)
        best = std::max(best, item.vol);
    return best;
}

QString L2EXbuySellInfo::getAveBuyPriceString(const SecurityStatic* stat)
{
    strqavebuyprice = SecurityStatic::priceTextOf(qavebuyprice, stat);
    return strqavebuyprice;
}

Color L2EXbuySellInfo::getAveBuyPriceColor(const SecurityStatic* stat) const
{
    return SecurityStatic::priceColorOf(qavebuyprice, stat);
}

QString L2EXbuySellInfo::getAveSellPriceString(const SecurityStatic* stat)
{
    strqavesellprice = SecurityStatic::priceTextOf(qavesellprice, stat);
    return strqavesellprice;
}

Color L2EXbuySellInfo::getAveBuyColor(const SecurityStatic* stat) const
{
    return SecurityStatic::priceColorOf(qavesellprice, stat);
}

QString L2EXbuySellInfo::getBuyVolString()
{
    // Order totals use FormatVolume, unlike the slots' plain digits.
    strbuyvol = Util::FormatVolume(buyvol);
    return strbuyvol;
}

QString L2EXbuySellInfo::getSellVolString()
{
    strsellvol = Util::FormatVolume(sellvol);
    return strsellvol;
}

Color L2EXbuySellInfo::getBuyVolColor() const
{
    return kDimYellow;
}

Color L2EXbuySellInfo::getSellVolColor() const
{
    return kDimYellow;
}

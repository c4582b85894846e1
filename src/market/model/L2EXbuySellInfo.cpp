#include "market/model/L2EXbuySellInfo.h"

#include "market/model/SecurityStatic.h"
#include "util/Util.h"

#include <algorithm>

namespace {

using namespace colors;

QString priceText(int price, const SecurityStatic* stat)
{
    const CurrentSecurityInfo info = SecurityStatic::infoOf(stat);
    return Util::FormatPrice(price, Util::GetLenCount(info.type), info.median);
}

Color priceColor(int price, const SecurityStatic* stat)
{
    return Util::getColorFromPrice(price, SecurityStatic::infoOf(stat).lastclose);
}

} // namespace

QString L2ExBuySellItem::getPriceString(const SecurityStatic* stat)
{
    strprice = priceText(price, stat);
    return strprice;
}

Color L2ExBuySellItem::getPriceColor(const SecurityStatic* stat) const
{
    return priceColor(price, stat);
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
    int best = -99999;
    for (const L2ExBuySellItem& item : L2Exbuyselllist)
        best = std::max(best, item.vol);
    return best;
}

QString L2EXbuySellInfo::getAveBuyPriceString(const SecurityStatic* stat)
{
    strqavebuyprice = priceText(qavebuyprice, stat);
    return strqavebuyprice;
}

Color L2EXbuySellInfo::getAveBuyPriceColor(const SecurityStatic* stat) const
{
    return priceColor(qavebuyprice, stat);
}

QString L2EXbuySellInfo::getAveSellPriceString(const SecurityStatic* stat)
{
    strqavesellprice = priceText(qavesellprice, stat);
    return strqavesellprice;
}

Color L2EXbuySellInfo::getAveBuyColor(const SecurityStatic* stat) const
{
    return priceColor(qavesellprice, stat);
}

QString L2EXbuySellInfo::getBuyVolString()
{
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

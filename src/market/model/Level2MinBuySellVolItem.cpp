#include "market/model/Level2MinBuySellVolItem.h"

#include "util/Util.h"

namespace {
const Color kDimYellow{1.0f, 1.0f, 0.0f, 0.85f};
} // namespace

QString Level2MinBuySellVolItem::getNumBuyString()
{
    strnumbuy = Util::FormatVolume(numbuy);
    return strnumbuy;
}

QString Level2MinBuySellVolItem::getNumSellString()
{
    strnumsell = Util::FormatVolume(numsell);
    return strnumsell;
}

Color Level2MinBuySellVolItem::getNUmBuyColor() const
{
    return kDimYellow;
}

Color Level2MinBuySellVolItem::getNumSellColor() const
{
    return kDimYellow;
}

/*
 * Formats one minute's buy and sell volumes as texts, rebuilt and stored on each getter call, and
 * gives both the same fixed dim yellow.
 */
#include "market/model/Level2MinBuySellVolItem.h"

#include "util/Util.h"

namespace {

using namespace colors;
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

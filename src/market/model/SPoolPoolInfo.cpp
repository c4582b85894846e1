#include "market/model/SPoolPoolInfo.h"

#include "util/Util.h"

namespace {

QString price(int value, int nType, int median)
{
    return Util::FormatPrice(value, Util::GetLenCount(nType), median);
}

} // namespace

// --- pool memberships -------------------------------------------------------------

QString SPoolPoolInfoSubItem::getInPoolTimeString()
{
    strinpooltime = SPoolInTime::unpack(in_time).inPoolTimeText();
    return strinpooltime;
}

QString SPoolPoolInfoSubItem::getDateString()
{
    strDate = SPoolInTime::unpack(in_time).dateText();
    return strDate;
}

QString SPoolPoolInfoSubItem::getTimeString()
{
    strTime = SPoolInTime::unpack(in_time).timeText();
    return strTime;
}

// --- panel rows -------------------------------------------------------------------

QString SPoolPoolInfoItem::getLastCloseString()
{
    strlastclose = price(lastclose, nType, median);
    return strlastclose;
}

QString SPoolPoolInfoItem::getStopPriceString()
{
    strstopprice = price(stopprice, nType, median);
    return strstopprice;
}

Color SPoolPoolInfoItem::getStopPriceColor() const
{
    return Util::getColorFromPrice(stopprice, lastclose);
}

QString SPoolPoolInfoItem::getStopFallString()
{
    strstopfall = price(stopfall, nType, median);
    return strstopfall;
}

Color SPoolPoolInfoItem::getStopFallColor() const
{
    return Util::getColorFromPrice(stopfall, lastclose);
}

QString SPoolPoolInfoItem::getYPositionString()
{
    stryposition = Util::FormatVolume(Util::convertVal(yposition));
    return stryposition;
}

QString SPoolPoolInfoItem::getTotalEquityString()
{
    strtotalequity = price(totalequity, nType, median);
    return strtotalequity;
}

QString SPoolPoolInfoItem::getNewPriceString()
{
    strnewprice = price(newprice, nType, median);
    return strnewprice;
}

Color SPoolPoolInfoItem::getNewPriceColor() const
{
    return Util::getColorFromPrice(newprice, lastclose);
}

QString SPoolPoolInfoItem::getHighPriceString()
{
    strhighprice = price(highprice, nType, median);
    return strhighprice;
}

Color SPoolPoolInfoItem::getHighPriceColor() const
{
    return Util::getColorFromPrice(highprice, lastclose);
}

#include "market/model/SPoolStockList.h"

#include "util/Util.h"

namespace {

// Two digits for 0-9, plain decimal otherwise.
QString twoDigits(int value)
{
    return value <= 9 ? QStringLiteral("0%1").arg(value) : QString::number(value);
}

QString price(int value, int nType, int median)
{
    return Util::FormatPrice(value, Util::GetLenCount(nType), median);
}

// (n - b) / b in single precision, 0 when b is not above 0.
float ratio(int n, int b)
{
    const float fn = static_cast<float>(n);
    const float fb = static_cast<float>(b);
    return fb > 0.0f ? (fn - fb) / fb : 0.0f;
}

} // namespace

// --- packed entry time ------------------------------------------------------------

SPoolInTime SPoolInTime::unpack(int in_time)
{
    const quint32 v = static_cast<quint32>(in_time);
    SPoolInTime t;
    t.minute = int(v & 0x3F);
    t.hour = int((v >> 6) & 0x1F);
    t.day = int((v >> 11) & 0x1F);
    t.month = int((v >> 16) & 0x0F);
    t.year = int(v >> 20);
    return t;
}

QString SPoolInTime::inPoolTimeText() const
{
    return QStringLiteral("%1/%2 %3:%4").arg(twoDigits(month), twoDigits(day), twoDigits(hour), twoDigits(minute));
}

QString SPoolInTime::dateText() const
{
    return QString::number(year) + twoDigits(month) + twoDigits(day);
}

QString SPoolInTime::timeText() const
{
    return QString::number(hour) + twoDigits(minute);
}

// --- list rows --------------------------------------------------------------------

QString SPoolStockListItem::getLastCloseString()
{
    strlastclose = price(lastclose, nType, median);
    return strlastclose;
}

QString SPoolStockListItem::getStopPriceString()
{
    strstopprice = price(stopprice, nType, median);
    return strstopprice;
}

Color SPoolStockListItem::getStopPriceColor() const
{
    return Util::getColorFromPrice(stopprice, lastclose);
}

QString SPoolStockListItem::getStopFallString()
{
    strstopfall = price(stopfall, nType, median);
    return strstopfall;
}

Color SPoolStockListItem::getStopFallColor() const
{
    return Util::getColorFromPrice(stopfall, lastclose);
}

QString SPoolStockListItem::getYPositionString()
{
    stryposition = Util::FormatVolume(Util::convertVal(yposition));
    return stryposition;
}

QString SPoolStockListItem::getTotalEquityString()
{
    strtotalequity = price(totalequity, nType, median);
    return strtotalequity;
}

QString SPoolStockListItem::getNewPriceString()
{
    strnewprice = price(newprice, nType, median);
    return strnewprice;
}

Color SPoolStockListItem::getNewPriceColor() const
{
    return Util::getColorFromPrice(newprice, lastclose);
}

QString SPoolStockListItem::getZFString()
{
    if (newprice == 0)
        strzf = QStringLiteral("--");
    else if (newprice == lastclose)
        strzf = QStringLiteral("0.00");
    else
        strzf = Util::FormatPer(ratio(newprice, lastclose));
    return strzf;
}

Color SPoolStockListItem::getZFColor() const
{
    return Util::getColorFromPrice(newprice, lastclose);
}

QString SPoolStockListItem::getSYString()
{
    const int base = syBase();
    if (newprice == 0)
        strsy = QStringLiteral("");
    else if (newprice == base)
        strsy = QStringLiteral("0.00");
    else
        strsy = Util::FormatPer(ratio(newprice, base));
    return strsy;
}

Color SPoolStockListItem::getSYColor() const
{
    return Util::getColorFromPrice(newprice, syBase());
}

QString SPoolStockListItem::getInPoolTimeString()
{
    strinpooltime = SPoolInTime::unpack(in_time).inPoolTimeText();
    return strinpooltime;
}

QString SPoolStockListItem::getInPoolPriceString()
{
    strinpoolprice = price(in_price, nType, median);
    return strinpoolprice;
}

QString SPoolStockListItem::getDateString()
{
    strDate = SPoolInTime::unpack(in_time).dateText();
    return strDate;
}

QString SPoolStockListItem::getTimeString()
{
    strTime = SPoolInTime::unpack(in_time).timeText();
    return strTime;
}

#include "market/model/SPoolStockList.h"

#include "util/Util.h"

namespace {

// Two digits for 0-9, plain decimal otherwise.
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
    return QStringLiteral("%1/%2 %3:%4").arg(Util::twoDigits(month), Util::twoDigits(day), Util::twoDigits(hour), Util::twoDigits(minute));
}

QString SPoolInTime::dateText() const
{
    return QString::number(year) + Util::twoDigits(month) + Util::twoDigits(day);
}

QString SPoolInTime::timeText() const
{
    return QString::number(hour) + Util::twoDigits(minute);
}

// --- entry-time texts -------------------------------------------------------------

QString SPoolInTimeTexts::getInPoolTimeString()
{
    strinpooltime = SPoolInTime::unpack(in_time).inPoolTimeText();
    return strinpooltime;
}

QString SPoolInTimeTexts::getDateString()
{
    strDate = SPoolInTime::unpack(in_time).dateText();
    return strDate;
}

QString SPoolInTimeTexts::getTimeString()
{
    strTime = SPoolInTime::unpack(in_time).timeText();
    return strTime;
}

// --- member quotes ----------------------------------------------------------------

QString SPoolQuoteItem::keepPrice(QString& text, int value)
{
    text = Util::FormatPrice(value, Util::GetLenCount(nType), median);
    return text;
}

Color SPoolQuoteItem::upDownColor(int value) const
{
    return Util::getColorFromPrice(value, lastclose);
}

QString SPoolQuoteItem::getYPositionString()
{
    stryposition = Util::FormatVolume(Util::convertVal(yposition));
    return stryposition;
}

// --- list rows --------------------------------------------------------------------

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

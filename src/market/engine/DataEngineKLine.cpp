// K-line bars (2944, plain and compressed), ex-rights events (2958) and
// buy/sell signal points (2933).
#include "market/engine/DataEngine.h"

#include "market/engine/DataEngineRequests.h"
#include "market/net/MarketPacket.h"
#include "market/net/qnvbitstream.h"
#include "util/WireCodec.h"

#include <QtCore/QDate>

#include <algorithm>
#include <array>

using market::engine_detail::answerPacket;
using market::engine_detail::CodeRequest;
using market::engine_detail::dropped;
using market::engine_detail::sendCodeIntShortRequest;

namespace {

// Packet types of this family.
constexpr quint16 kTypeBSPoint = 2933;   // buy/sell signal points of bars
constexpr quint16 kTypeKLine = 2944;     // K-line bars
constexpr quint16 kTypeExRight = 2958;   // ex-rights events

// Attribute word of a K-line request: the answer may come compressed.
constexpr quint16 kAttrMayCompress = market::kAttrCompressed;

// Wire sizes of the repeated rows, to check a count against the bytes left.
constexpr qsizetype kBarBytes = 7 * 4;           // + 4 with open interest
constexpr qsizetype kBarPositionBytes = 4;
constexpr qsizetype kExRightBytes = 3 * 4;
constexpr qsizetype kBSItemBytes = 1 + 4 * 4 + 2;
// Plain K-line body head: position flag and bar count.
constexpr qsizetype kKLineHeadBytes = 1 + 2;

// Bar types of KLineItem::ktype.
constexpr int kBarMinute = 1;
constexpr int kBarDay = 7;
constexpr int kBarWeekOrMonth = 8;

// Period codes of kline_type.
constexpr int kPeriodDay = 7;
constexpr int kPeriodWeek = 8;
constexpr int kPeriodMonth = 9;

// Tag kind of a K-line request of the period: day bars 0, minute bars 2,
// week and month bars 1. The answer echoes it and so tells the bar type.
int klineTagKind(int period)
{
    if (period == kPeriodDay)
        return 0;
    return period < kPeriodWeek ? 2 : 1;
}

char klineTagChar(int tagType)
{
    switch (tagType) {
    case 0: return '0';
    case 1: return '1';
    case 2: return '2';
    default: return 0;  // no character: the bars keep bar type 0
    }
}

int barTypeOf(char tag)
{
    switch (tag) {
    case '2': return kBarMinute;
    case '1': return kBarWeekOrMonth;
    case '0': return kBarDay;
    default: return 0;
    }
}

// Minute bar dates: minute in bits 0-5, hour in bits 6-10, the day of the
// month and the rest of the date above.
int minuteOfDay(int date)
{
    return ((date >> 6) & 0x1F) * 60 + (date & 0x3F);
}

int dayOf(int minuteDate)
{
    return minuteDate >> 11;
}

QDate calendarDate(int yyyymmdd)
{
    return QDate(yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100);
}

bool sameWeek(int a, int b)
{
    const QDate da = calendarDate(a);
    const QDate db = calendarDate(b);
    if (!da.isValid() || !db.isValid())
        return false;
    int yearA = 0;
    int yearB = 0;
    const int weekA = da.weekNumber(&yearA);
    const int weekB = db.weekNumber(&yearB);
    return weekA == weekB && yearA == yearB;
}

// code; i8 period; i32 date; i16 count. The answer may come compressed.
void sendKLineRequest(const QString& code, int period, int date, int count)
{
    CodeRequest request(code);
    request.writer().WriteByte(static_cast<char>(period));
    request.writer().WriteIntNum(date);
    request.writer().WriteShortNum(static_cast<short>(count));
    request.send(kTypeKLine, klineTagKind(period), kAttrMayCompress);
}

} // namespace

// --- requests ---------------------------------------------------------------------------

void DataEngineKLine::requestKline(const QString& code, int type, int enddate, int num)
{
    kline_type = type;
    stk_kline.reset();
    ddxBeginDate = ddxEndDate = 0;
    ddyBeginDate = ddyEndDate = 0;
    ddzBeginDate = ddzEndDate = 0;

    sendKLineRequest(code, type, enddate, num);
}

void DataEngineKLine::requestMargKline(int mode, int Num)
{
    const SecurityStatic* stat = self().securitystaticlist.get();
    if (!stat || stat->code.isNull() || !stk_kline || stk_kline->isEmpty())
        return;
    margKLineType = mode;

    sendKLineRequest(stat->code, kline_type, mode == 1 ? 0 : stk_kline->constFirst().date, Num);
}

void DataEngineKLine::requestStockEXRight(const QString& code, int type, bool bChange)
{
    if (bChange)
        stockERType = type;
    CodeRequest request(code);
    request.writer().WriteByte(static_cast<char>(type));
    request.send(kTypeExRight, 0);
}

void DataEngineKLine::requestBSPoint(const QString& code, int date, int len, bool isMarge, int type)
{
    requestDate = date;
    const int kind = !isMarge ? 0 : type != 0 ? 2 : 1;
    sendCodeIntShortRequest(kTypeBSPoint, code, date, len, kind);
}

// --- K-line answers ----------------------------------------------------------------------

void DataEngineKLine::callParseKline(QByteArrayView body, int tagType, int attrib, int dataType)
{
    // Decided by what is held when the answer arrives, whatever request
    // produced it.
    const bool merge = stk_kline && !stk_kline->isEmpty();
    const char tag = klineTagChar(tagType);

    // Flag 0, count 0: what the parsers see of an answer that could not be
    // expanded.
    static constexpr char kNoBars[kKLineHeadBytes] = {0, 0, 0};
    std::array<uchar, kKLineExpandBufferSize> buffer{};
    QByteArrayView plain = body;
    if (attrib & market::kAttrCompressed) {
        const QByteArray packet = answerPacket(body, attrib, dataType);
        qsizetype size = kKLineExpandBufferSize;
        market::qnvbitstream::NewExpandKLineData(packet, buffer.data(), size);
        // A rebuilt answer has at least its flag and count; a failed or
        // refused expansion leaves the length 0.
        const quint16 length = wire::u16At(buffer.data() + 5);
        if (length < kKLineHeadBytes || market::kHeaderSize + length > kKLineExpandBufferSize) {
            qCWarning(lcDataEngine) << "K-line answer of" << body.size()
                                    << "compressed bytes could not be expanded; taken as no bars";
            plain = QByteArrayView(kNoBars, kKLineHeadBytes);
        } else {
            plain = QByteArrayView(reinterpret_cast<const char*>(buffer.data()) + market::kHeaderSize, length);
        }
    }

    const bool parsed = merge ? parseMargKline(plain, tag) : parseKline(plain, tag);
    if (parsed)
        self().observer->fireKline();
}

bool DataEngineKLine::readBars(QByteArrayView body, bool signedCount, char tag, QList<KLineItem>& bars)
{
    WireReader reader(body);
    const int flag = reader.ReadBtye();
    int count = signedCount ? int(reader.ReadShortNum()) : int(reader.ReadUnsignedShortNum());
    if (!reader.ok())
        return false;
    if (count < 0)
        count = 0;  // a merge reads the count signed: a negative one brings no bars
    const bool withPosition = flag == 1;
    const qsizetype barBytes = kBarBytes + (withPosition ? kBarPositionBytes : 0);
    if (count * barBytes > reader.remaining())
        return false;

    const int ktype = barTypeOf(tag);
    bars.clear();
    bars.reserve(count);
    for (int i = 0; i < count; ++i) {
        KLineItem bar;
        bar.date = reader.ReadIntNum();
        bar.open = reader.ReadIntNum();
        bar.high = reader.ReadIntNum();
        bar.low = reader.ReadIntNum();
        bar.close = reader.ReadIntNum();
        bar.vol = reader.ReadIntNum();
        bar.amount = reader.ReadIntNum();
        if (withPosition)
            bar.position = reader.ReadIntNum();
        bar.ktype = ktype;
        bars.append(std::move(bar));
    }
    return reader.ok();
}

bool DataEngineKLine::parseKline(QByteArrayView body, char tag)
{
    QList<KLineItem> bars;
    if (!readBars(body, false, tag, bars))
        return dropped("K-line", "bars run past the body");
    linkKLines(bars);
    stk_kline = std::move(bars);
    return true;
}

bool DataEngineKLine::generateNewKline(int period, int prevDate, int curDate)
{
    static constexpr int kMinutes[] = {5, 15, 30, 60, 240};  // periods 2-6
    if (period < 2 || period > 6)
        return false;
    return minuteOfDay(curDate) - minuteOfDay(prevDate) > kMinutes[period - 2];
}

bool DataEngineKLine::samePeriodAsLast(const KLineItem& incoming, const KLineItem& last,
                                       const KLineItem* previous, char tag) const
{
    if (incoming.date == last.date)
        return true;
    if (tag == '2') {
        // A minute bar of another day always starts a new bar.
        if (dayOf(incoming.date) != dayOf(last.date))
            return false;
        // The bar still forming may be labelled with the time of its last
        // trade, so the slot is judged from the bar before it; that only
        // works when that bar is of the same day.
        if (previous && previous != &last && dayOf(previous->date) == dayOf(incoming.date)
            && kline_type >= 2 && kline_type <= 6)
            return !generateNewKline(kline_type, previous->date, incoming.date);
        return false;
    }
    if (kline_type == kPeriodWeek)
        return sameWeek(incoming.date, last.date);
    if (kline_type == kPeriodMonth)
        return incoming.date / 100 == last.date / 100;
    return false;
}

bool DataEngineKLine::parseMargKline(QByteArrayView body, char tag)
{
    QList<KLineItem> incoming;
    if (!readBars(body, true, tag, incoming))
        return dropped("K-line merge", "bars run past the body");
    if (!stk_kline || stk_kline->isEmpty())
        return true;

    QList<KLineItem> series = *stk_kline;
    // The first bar written: the indicators compare only from there on.
    qsizetype firstChanged = 0;
    if (margKLineType == 1) {
        firstChanged = series.size();
        for (KLineItem& bar : incoming) {
            const qsizetype n = series.size();
            const KLineItem& last = series.at(n - 1);
            if (bar.date < last.date)
                continue;
            const KLineItem* previous = n >= 2 ? &series.at(n - 2) : nullptr;
            if (!samePeriodAsLast(bar, last, previous, tag)) {
                series.append(std::move(bar));
                continue;
            }
            firstChanged = std::min(firstChanged, n - 1);
            if (tag != '2' && bar.ktype == kBarDay) {
                // The Level-2 values and the BS point of the day stay with it.
                if (last.bsitem)
                    bar.bsitem = last.bsitem;
                bar.ddxvalue = last.ddxvalue;
                bar.ddyvalue = last.ddyvalue;
                bar.ddzvalue = last.ddzvalue;
                bar.ddzwidth = last.ddzwidth;
                bar.suplvalue = last.suplvalue;
            }
            series.last() = std::move(bar);
        }
    } else {
        // Older bars go in front as they come: no date test, no de-duplication.
        incoming.append(series);
        series = std::move(incoming);
    }
    linkKLines(series);
    noteNewestBars(*stk_kline, series, firstChanged);
    stk_kline = std::move(series);
    return true;
}

// --- ex-rights ------------------------------------------------------------------------------

bool DataEngineKLine::parseStockEXRight(QByteArrayView body)
{
    WireReader reader(body);
    const int count = reader.ReadShortNum();
    if (!reader.ok())
        return dropped("ex-rights", "no count");
    QList<stockERListItem> events;
    if (count > 0) {
        if (count * kExRightBytes > reader.remaining())
            return dropped("ex-rights", "events run past the body");
        events.reserve(count);
        for (int i = 0; i < count; ++i) {
            stockERListItem event;
            event.date = reader.ReadIntNum();
            event.mutiplier = reader.ReadIntNum();
            event.addnumber = reader.ReadIntNum();
            events.append(event);
        }
    }
    stockERList = std::move(events);
    return true;
}

// --- buy/sell points -------------------------------------------------------------------------

bool DataEngineKLine::readBSItems(QByteArrayView body, QList<BSItem>& items) const
{
    WireReader reader(body);
    // Unsigned on the wire, used as signed: a negative count brings no items.
    const int count = reader.ReadShortNum();
    if (!reader.ok())
        return false;
    if (count > 0 && count * kBSItemBytes > reader.remaining())
        return false;
    const SecurityStatic* stat = self().securitystaticlist.get();
    items.clear();
    items.reserve(qMax(count, 0));
    for (int i = 0; i < count; ++i) {
        BSItem item;
        item.tag = reader.ReadByteChar();
        item.udd = reader.ReadIntNum();
        item.upp = reader.ReadIntNum();
        item.ls = reader.ReadIntNum();
        item.hs = reader.ReadIntNum();
        item.d3 = reader.ReadShortNum();
        item.bit = stat ? stat->median : 0;
        items.append(std::move(item));
    }
    return reader.ok();
}

// Item i goes to bar found - n - 1 + i when dated (nothing when the date was
// not found), to bar N - n + i otherwise; items before the first bar are
// dropped. mergeType -1: plain answer; 0 or 1: merge answer, where only day
// bars take an item.
void DataEngineKLine::attachBSItems(const QList<BSItem>& items, int found, bool dated, int mergeType)
{
    QList<KLineItem>& bars = *stk_kline;
    const int N = int(bars.size());
    const int n = int(items.size());
    int s = 0;
    int k = 0;
    if (!dated) {
        s = N - n;
        if (s < 0)
            return;
    } else {
        const int l = found - n;
        if (l > 0) {
            s = l - 1;
        } else {
            s = 0;
            k = 1 - l;
        }
    }
    if (n < 1)
        return;

    bool first = true;
    for (int i = 0; i < n && s < N; ++i) {
        if (i < k)
            continue;
        KLineItem& bar = bars[s];
        if (mergeType < 0 || bar.ktype == kBarDay) {
            bar.bsitem = items.at(i);
            bar.bsitem->parsetag();
            if (mergeType < 0) {
                bsInfoEndDate = bar.date;
                if (first)
                    bsInfoBeginDate = bar.date;
                first = false;
            } else if (mergeType == 0 && i == k) {
                bsInfoBeginDate = bar.date;
            } else if (mergeType == 1 && i == n - 1) {
                bsInfoEndDate = bar.date;
            }
        }
        ++s;
    }
    // Writing may have detached the list from a calculator's copy.
    linkKLines(bars);
}

bool DataEngineKLine::parseBSPoint(QByteArrayView body)
{
    QList<BSItem> items;
    if (!readBSItems(body, items))
        return dropped("BS point", "items run past the body");
    if (!stk_kline || stk_kline->isEmpty())
        return true;
    int found = -1;
    if (requestDate != 0) {
        for (qsizetype i = stk_kline->size() - 1; i >= 0; --i) {
            if (stk_kline->at(i).date == requestDate) {
                found = int(i);
                break;
            }
        }
    }
    attachBSItems(items, found, requestDate != 0, -1);
    return true;
}

bool DataEngineKLine::parseMargeBSPoint(QByteArrayView body, int type)
{
    QList<BSItem> items;
    if (!readBSItems(body, items))
        return dropped("BS point merge", "items run past the body");
    if (!stk_kline || stk_kline->isEmpty())
        return true;
    const QList<KLineItem>& bars = *stk_kline;
    int found = -1;
    if (type == 0) {
        for (qsizetype i = 0; i < bars.size() && found < 0; ++i)
            if (bars.at(i).date == requestDate)
                found = int(i);
    } else {
        for (qsizetype i = bars.size() - 1; i >= 0 && found < 0; --i)
            if (bars.at(i).date == requestDate)
                found = int(i);
    }
    attachBSItems(items, found, true, type == 0 ? 0 : 1);
    return true;
}

// --- series lifecycle and indicators ------------------------------------------------------------

void DataEngineKLine::clearKlineData()
{
    stk_kline.reset();
    m_ma.reset();
    m_bias.reset();
    m_cci.reset();
    m_kdj.reset();
    m_macd.reset();
    m_rsi.reset();
    stockERList.clear();
    strBSInfo = QStringLiteral("");
    ddxBeginDate = ddxEndDate = 0;
    ddyBeginDate = ddyEndDate = 0;
    ddzBeginDate = ddzEndDate = 0;
    capLineBeginDate = capLineEndDate = 0;
    bsInfoBeginDate = bsInfoEndDate = 0;
    requestDate = 0;
}

void DataEngineKLine::_calcKTech(int cycle)
{
    const DataEngine& engine = self();
    TechLineSet::_calcKTech(cycle, stk_kline ? &*stk_kline : nullptr, engine.securitystaticlist.get(),
                            engine.stk_type, stockERType);
}

// Level-2 packets (2915-2932): ten-level information, order queues, DDX, DDY,
// DDZ and capital-line values of K-line bars, intraday series, order-size
// distribution, capital information, index contribution and big orders.
#include "market/engine/DataEngine.h"

#include "market/engine/DataEngineRequests.h"
#include "util/WireCodec.h"

#include <algorithm>
#include <vector>

using market::engine_detail::CodeRequest;
using market::engine_detail::dropped;
using market::engine_detail::rowsFit;
using market::engine_detail::sendCodeIntRequest;
using market::engine_detail::sendCodeIntShortRequest;
using market::engine_detail::sendCodeRequest;
using market::engine_detail::sendPacket;
using market::engine_detail::upToNul;

namespace {

// Packet types of this family.
constexpr quint16 kTypeBuySellInfo = 2915;  // outer levels of the ten-level book
constexpr quint16 kTypeDelegateQueue = 2917; // order queues at the best prices
constexpr quint16 kTypeDDX = 2918;          // DDX per K-line bar
constexpr quint16 kTypeDDY = 2919;          // DDY per K-line bar
constexpr quint16 kTypeDDZ = 2920;          // DDZ and its width per K-line bar
constexpr quint16 kTypeMinDDX = 2922;       // cumulative DDX per minute
constexpr quint16 kTypeMinDiffer = 2923;    // buy/sell difference per minute
constexpr quint16 kTypeBuySellVol = 2924;   // buy and sell volume per minute
constexpr quint16 kTypeStockScatter = 2927; // order-size shares of one stock
constexpr quint16 kTypeCapitalLine = 2928;  // capital-flow line per K-line bar
constexpr quint16 kTypeIndexGX = 2929;      // contribution of an index's members
constexpr quint16 kTypeCapitalInfo = 2930;  // capital information
constexpr quint16 kTypeLevel2Scatter = 2931; // order-size distribution, big trades
constexpr quint16 kTypeIndexBig = 2932;     // big orders of an index's market

// Slots of the ten-level book and where the answer's second half goes.
constexpr int kBookSlots = 20;
constexpr int kUpperSlotOffset = 10;

// Wire sizes of fixed bodies and repeated rows, to check a count against the
// bytes left before anything is reserved.
constexpr qsizetype kBookEntryBytes = 4 + 4;
constexpr qsizetype kQueueVolumeBytes = 4;
constexpr qsizetype kBarDateBytes = 4;
constexpr qsizetype kMinDDXBytes = 2;
constexpr qsizetype kMinDifferBytes = 3;
constexpr qsizetype kMinVolBytes = 4 + 4;
constexpr qsizetype kCatterTradeBytes = 1 + 2 + 4;
constexpr qsizetype kIndexGXRowMinBytes = 2 + 2 + 4 + 2;
constexpr qsizetype kIndexBigRowMinBytes = 2 + 2 + 1 + 2 + 4;

// Scales of the values on the wire.
constexpr float kThousandths = 1000.0f;
constexpr int kCapLineOffset = 5000;   // capital line: (v + 5000) / 100
constexpr float kCapLineScale = 100.0f;

// code; i32 pos. A position past the start asks for a continuation page.
void sendMinuteRequest(quint16 type, const QString& code, int pos)
{
    sendCodeIntRequest(type, code, pos, pos > 0 ? 1 : 0);
}

// code; i16 pos; i16 len.
void sendPagedRequest(quint16 type, const QString& code, int pos, int len)
{
    CodeRequest request(code);
    request.writer().WriteShortNum(static_cast<short>(pos));
    request.writer().WriteShortNum(static_cast<short>(len));
    request.send(type, 0);
}

// One value of a K-line merge answer: the bar's date and up to two fields.
struct BarValue {
    int date = 0;
    int v = 0;
    int w = 0;
};

} // namespace

// --- requests -----------------------------------------------------------------------

void DataEngineLevel2::requestLevel2BuySellInfo(const QString& code)
{
    sendCodeRequest(kTypeBuySellInfo, code);
}

void DataEngineLevel2::requestDelegateQueue(const QString& code, int tag)
{
    sendCodeIntRequest(kTypeDelegateQueue, code, tag);
}

void DataEngineLevel2::requestLevel2DDX(const QString& code, int date, int len)
{
    sendCodeIntShortRequest(kTypeDDX, code, date, len);
}

void DataEngineLevel2::requestLevel2DDY(const QString& code, int date, int len)
{
    sendCodeIntShortRequest(kTypeDDY, code, date, len);
}

void DataEngineLevel2::requestLevel2DDZ(const QString& code, int date, int len)
{
    sendCodeIntShortRequest(kTypeDDZ, code, date, len);
}

void DataEngineLevel2::requestCapitalLine(const QString& code, int date, int len)
{
    sendCodeIntShortRequest(kTypeCapitalLine, code, date, len);
}

void DataEngineLevel2::requestLevel2MinDDX(const QString& code, int curPos)
{
    sendMinuteRequest(kTypeMinDDX, code, curPos);
}

void DataEngineLevel2::requestLevel2MinDiffer(const QString& code, int curPos)
{
    sendMinuteRequest(kTypeMinDiffer, code, curPos);
}

void DataEngineLevel2::requestLevel2BuySellVol(const QString& code, int curPos)
{
    sendMinuteRequest(kTypeBuySellVol, code, curPos);
}

void DataEngineLevel2::requestStockScatter(const QString& code)
{
    sendCodeRequest(kTypeStockScatter, code);
}

void DataEngineLevel2::requestCapitalInfo(const QString& code)
{
    sendCodeRequest(kTypeCapitalInfo, code);
}

void DataEngineLevel2::requestIndexGX(const QString& code, int type, int pos, int len)
{
    const QString letters = upToNul(code);
    // The two market letters as single bytes, 0 where the code is shorter.
    auto letter = [&letters](int i) {
        return i < letters.size() ? static_cast<char>(letters.at(i).unicode() & 0xFF) : '\0';
    };
    QByteArray body;
    WireWriter writer(&body);
    writer.WriteByte(letter(0));
    writer.WriteByte(letter(1));
    writer.WriteByte(static_cast<char>(type));
    writer.WriteShortNum(static_cast<short>(pos));
    writer.WriteShortNum(static_cast<short>(len));

    DataEngine& e = self();
    e.list_bDirect = type;
    e.list_wPos = pos;
    e.list_wNum = len;
    sendPacket(kTypeIndexGX, body, writer.ok(), 0);
}

void DataEngineLevel2::requestLevel2Scatter(const QString& code, int pos, int len)
{
    sendPagedRequest(kTypeLevel2Scatter, code, pos, len);
}

void DataEngineLevel2::requestIndexBigInfo(const QString& code, int pos, int len)
{
    if (static_cast<quint16>(pos) == kBigListFirstPage) {
        indexBigListCount = 0;
        indexBigListPos = 0;
        indexbiglist.clear();
    }
    sendPagedRequest(kTypeIndexBig, upToNul(code).left(2), pos, len);
}

// --- ten-level information and order queues -----------------------------------------

bool DataEngineLevel2::parseLevel2BuySellInfo(QByteArrayView body)
{
    WireReader reader(body);
    const int qavebuyprice = reader.ReadIntNum();
    const int buyvol = reader.ReadIntNum();
    const int qavesellprice = reader.ReadIntNum();
    const int sellvol = reader.ReadIntNum();
    const int count = reader.ReadUnsignedShortNum();
    if (!rowsFit(reader, count, kBookEntryBytes))
        return dropped("Level-2 ten-level", "entries run past the body");

    // The book this answer completes is rebuilt from every order-book answer;
    // before the first one there is nothing to complete.
    const std::unique_ptr<L2EXbuySellInfo>& held = self().l2exbuysellinfo;
    if (!held)
        return true;

    L2EXbuySellInfo info = *held;
    const int lowerHalf = count / 2;
    for (int i = 0; i < count; ++i) {
        const int price = reader.ReadIntNum();
        const int vol = reader.ReadIntNum();
        const int slot = i < lowerHalf ? i : i + kUpperSlotOffset;
        // Slots exist only when the order book had ten levels, and an answer of
        // more than ten entries would address slot 20 and beyond.
        if (slot >= info.L2Exbuyselllist.size())
            return dropped("Level-2 ten-level", "an entry addresses a slot outside the book");
        info.L2Exbuyselllist[slot].price = price;
        info.L2Exbuyselllist[slot].vol = vol;
    }
    if (!reader.ok())
        return dropped("Level-2 ten-level", "entries run past the body");
    info.qavebuyprice = qavebuyprice;
    info.buyvol = buyvol;
    info.qavesellprice = qavesellprice;
    info.sellvol = sellvol;
    info.count = count;
    self().l2exbuysellinfo = std::make_unique<L2EXbuySellInfo>(std::move(info));
    return true;
}

namespace {

// An i16 count followed by that many i32 volumes; a count of 0 or less gives
// an empty list. False when the volumes run past the body.
bool readQueueVolumes(WireReader& reader, QList<int>& volumes)
{
    const int n = reader.ReadShortNum();
    if (!rowsFit(reader, std::max(n, 0), kQueueVolumeBytes))
        return false;
    volumes.clear();
    volumes.reserve(std::max(n, 0));
    for (int i = 0; i < n; ++i)
        volumes.append(reader.ReadIntNum());
    return reader.ok();
}

} // namespace

bool DataEngineLevel2::parseDelegateQueue(QByteArrayView body)
{
    WireReader reader(body);
    const int queryId = reader.ReadIntNum();
    const int queues = reader.ReadBtye();
    const int firstSide = reader.ReadBtye();
    const int firstPrice = reader.ReadIntNum();
    const int firstOrders = reader.ReadIntNum();
    QList<int> first;
    if (!readQueueVolumes(reader, first))
        return dropped("order queue", "the first queue runs past the body");

    const bool two = queues == 2;
    int secondSide = 0;
    int secondPrice = 0;
    int secondOrders = 0;
    QList<int> second;
    if (two) {
        secondSide = reader.ReadBtye();
        secondPrice = reader.ReadIntNum();
        secondOrders = reader.ReadIntNum();
        if (!readQueueVolumes(reader, second))
            return dropped("order queue", "the second queue runs past the body");
    }

    wtqueryid = queryId;
    wttype1_sell = queues;
    wttype2_sell = firstSide;
    wtprice_sell = firstPrice;
    wtbuysells_sell = firstOrders;
    sellList = std::move(first);
    if (two) {
        wttype1_buy = secondSide;
        wtprice_buy = secondPrice;
        wtbuysells_buy = secondOrders;
        buyList = std::move(second);
    }
    return true;
}

// --- values merged into the K-line bars ---------------------------------------------

bool DataEngineLevel2::mergeKLineValues(QByteArrayView body, int type)
{
    const char* what = type == kTypeDDX   ? "DDX"
                       : type == kTypeDDY ? "DDY"
                       : type == kTypeDDZ ? "DDZ"
                                          : "capital line";
    const qsizetype valueBytes = type == kTypeDDZ ? 3 + 1 : 2;

    WireReader reader(body);
    const int n = reader.ReadUnsignedShortNum();
    if (!rowsFit(reader, n, kBarDateBytes + valueBytes))
        return dropped(what, "values run past the body");
    std::vector<BarValue> values(static_cast<std::size_t>(n));
    for (BarValue& value : values) {
        value.date = reader.ReadIntNum();
        if (type == kTypeDDZ) {
            value.v = reader.ReadInt24Num();
            value.w = reader.ReadBtye();
        } else {
            value.v = reader.ReadShortNum();
        }
    }
    if (!reader.ok())
        return dropped(what, "values run past the body");

    DataEngine& e = self();
    if (!e.stk_kline)
        return true;
    int* beginDate = &e.capLineBeginDate;
    int* endDate = &e.capLineEndDate;
    if (type == kTypeDDX) {
        beginDate = &e.ddxBeginDate;
        endDate = &e.ddxEndDate;
    } else if (type == kTypeDDY) {
        beginDate = &e.ddyBeginDate;
        endDate = &e.ddyEndDate;
    } else if (type == kTypeDDZ) {
        beginDate = &e.ddzBeginDate;
        endDate = &e.ddzEndDate;
    }

    QList<KLineItem>& bars = *e.stk_kline;
    // Answers come in date order, as the bars do: each search goes on from
    // the bar of the previous match.
    qsizetype from = 0;
    bool anyMatched = false;
    for (const BarValue& value : values) {
        qsizetype found = -1;
        for (qsizetype i = from; i < bars.size(); ++i) {
            if (bars.at(i).date == value.date) {
                found = i;
                break;
            }
        }
        if (found < 0)
            continue;
        KLineItem& bar = bars[found];
        switch (type) {
        case kTypeDDX: bar.ddxvalue = static_cast<float>(value.v) / kThousandths; break;
        case kTypeDDY: bar.ddyvalue = static_cast<float>(value.v) / kThousandths; break;
        case kTypeDDZ:
            bar.ddzvalue = static_cast<float>(value.v) / kThousandths;
            bar.ddzwidth = static_cast<short>(value.w);
            break;
        default:
            bar.suplvalue = static_cast<float>(value.v + kCapLineOffset) / kCapLineScale;
            break;
        }
        from = found;
        if (!anyMatched && (*beginDate == 0 || *beginDate > value.date))
            *beginDate = value.date;
        if (*endDate < value.date)
            *endDate = value.date;
        anyMatched = true;
    }
    // A write may have detached the list from a calculator's copy.
    if (anyMatched)
        linkKLines(bars);
    return true;
}

bool DataEngineLevel2::parseMargLevel2DDX(QByteArrayView body)
{
    return mergeKLineValues(body, kTypeDDX);
}

bool DataEngineLevel2::parseMargLevel2DDY(QByteArrayView body)
{
    return mergeKLineValues(body, kTypeDDY);
}

bool DataEngineLevel2::parseMargLevel2DDZ(QByteArrayView body)
{
    return mergeKLineValues(body, kTypeDDZ);
}

bool DataEngineLevel2::parseMargCapitalLine(QByteArrayView body)
{
    return mergeKLineValues(body, kTypeCapitalLine);
}

// --- intraday series ------------------------------------------------------------------

namespace {

// Where a continuation page of n values meets a kept series of k values.
struct PageJoin {
    int kept = 0;      // k
    int base = 0;      // b: the kept minute the page's first value stands for
    bool merge = false;
};

PageJoin joinPage(const DataEngine& e, int kept, int n)
{
    PageJoin join;
    join.kept = kept;
    join.base = kept < 2 ? 0 : kept - 1;
    // The series may not outgrow the minute chart it is drawn over.
    const qsizetype limit = e.securityminvallist ? e.securityminvallist->minvallist.size()
                                                 : qsizetype(kept) + n - 1;
    join.merge = n >= 2 && kept < limit;
    return join;
}

} // namespace

bool DataEngineLevel2::parseLevel2MinDDX(QByteArrayView body)
{
    WireReader reader(body);
    const int n = reader.ReadUnsignedShortNum();
    if (!rowsFit(reader, n, kMinDDXBytes))
        return dropped("intraday DDX", "values run past the body");
    // Cumulative values on the wire; the series holds the change per minute.
    QList<float> series;
    series.reserve(n);
    int previous = 0;
    for (int i = 0; i < n; ++i) {
        const int c = reader.ReadShortNum();
        series.append(static_cast<float>(c - previous) / kThousandths);
        previous = c;
    }
    if (!reader.ok())
        return dropped("intraday DDX", "values run past the body");
    l2MinDDXList = std::move(series);
    return true;
}

bool DataEngineLevel2::parseMargLevel2MinDDX(QByteArrayView body)
{
    WireReader reader(body);
    const int n = reader.ReadUnsignedShortNum();
    if (!rowsFit(reader, n, kMinDDXBytes))
        return dropped("intraday DDX page", "values run past the body");
    QList<int> c;
    c.reserve(n);
    for (int i = 0; i < n; ++i)
        c.append(reader.ReadShortNum());
    if (!reader.ok())
        return dropped("intraday DDX page", "values run past the body");

    if (!l2MinDDXList)
        return true;
    const PageJoin join = joinPage(self(), int(l2MinDDXList->size()), n);
    if (!join.merge)
        return true;
    QList<float> series = *l2MinDDXList;
    // The first value is the cumulative DDX of the last kept minute: only a
    // base, unless the series starts here.
    if (join.base == 0)
        series.append(static_cast<float>(c.at(0)) / kThousandths);
    for (int i = 1; i < n; ++i)
        series.append(static_cast<float>(c.at(i) - c.at(i - 1)) / kThousandths);
    l2MinDDXList = std::move(series);
    return true;
}

bool DataEngineLevel2::parseLevel2MinDiffer(QByteArrayView body)
{
    WireReader reader(body);
    const int n = reader.ReadUnsignedShortNum();
    if (!rowsFit(reader, n, kMinDifferBytes))
        return dropped("intraday difference", "values run past the body");
    QList<int> series;
    series.reserve(n);
    for (int i = 0; i < n; ++i)
        series.append(reader.ReadInt24Num());
    if (!reader.ok())
        return dropped("intraday difference", "values run past the body");
    l2MinDifferList = std::move(series);
    return true;
}

bool DataEngineLevel2::parseMargLevel2MinDiffer(QByteArrayView body)
{
    WireReader reader(body);
    // Signed here, unlike the first page: a negative count brings nothing.
    const int n = std::max<int>(reader.ReadShortNum(), 0);
    if (!rowsFit(reader, n, kMinDifferBytes))
        return dropped("intraday difference page", "values run past the body");
    QList<int> values;
    values.reserve(n);
    for (int i = 0; i < n; ++i)
        values.append(reader.ReadInt24Num());
    if (!reader.ok())
        return dropped("intraday difference page", "values run past the body");

    if (!l2MinDifferList)
        return true;
    const PageJoin join = joinPage(self(), int(l2MinDifferList->size()), n);
    if (!join.merge)
        return true;
    QList<int> series = *l2MinDifferList;
    // Value j stands for minute base + j; minutes already kept stay.
    for (int j = 0; j < n; ++j) {
        if (join.base + j >= join.kept)
            series.append(values.at(j));
    }
    l2MinDifferList = std::move(series);
    return true;
}

namespace {

bool readMinuteVolumes(WireReader& reader, QList<Level2MinBuySellVolItem>& items)
{
    const int n = reader.ReadUnsignedShortNum();
    if (!rowsFit(reader, n, kMinVolBytes))
        return false;
    items.reserve(n);
    for (int i = 0; i < n; ++i) {
        Level2MinBuySellVolItem item;
        item.numbuy = reader.ReadIntNum();
        item.numsell = reader.ReadIntNum();
        items.append(std::move(item));
    }
    return reader.ok();
}

} // namespace

bool DataEngineLevel2::parseLevel2BuySellVol(QByteArrayView body)
{
    WireReader reader(body);
    QList<Level2MinBuySellVolItem> series;
    if (!readMinuteVolumes(reader, series))
        return dropped("intraday volume", "values run past the body");
    level2minbuysellvollist = std::move(series);
    return true;
}

bool DataEngineLevel2::parseMargLevel2BuySellVol(QByteArrayView body)
{
    WireReader reader(body);
    QList<Level2MinBuySellVolItem> page;
    if (!readMinuteVolumes(reader, page))
        return dropped("intraday volume page", "values run past the body");

    if (!level2minbuysellvollist)
        return true;
    const int n = int(page.size());
    const PageJoin join = joinPage(self(), int(level2minbuysellvollist->size()), n);
    if (!join.merge)
        return true;
    QList<Level2MinBuySellVolItem> series = *level2minbuysellvollist;
    int next = 0;
    // The first entry refreshes the last kept minute; with no minute kept
    // there is nothing to refresh and it starts the series instead.
    if (join.base < series.size()) {
        series[join.base].numbuy = page.at(0).numbuy;
        series[join.base].numsell = page.at(0).numsell;
        next = 1;
    }
    for (int i = next; i < n; ++i)
        series.append(page.at(i));
    level2minbuysellvollist = std::move(series);
    return true;
}

// --- shares, capital information, order-size distribution ---------------------------

bool DataEngineLevel2::parseStockScatter(QByteArrayView body)
{
    WireReader reader(body);
    auto item = std::make_unique<StockScatterItem>();
    item->midper_buy = reader.ReadShortNum();
    item->bigper_buy = reader.ReadShortNum();
    item->bigbigper_buy = reader.ReadShortNum();
    item->midper_sell = reader.ReadShortNum();
    item->bigper_sell = reader.ReadShortNum();
    item->bigbigper_sell = reader.ReadShortNum();
    if (!reader.ok())
        return dropped("stock scatter", "shorter than its fields");
    stockscatteritem = std::move(item);
    return true;
}

bool DataEngineLevel2::parseCapitalInfo(QByteArrayView body)
{
    WireReader reader(body);
    auto item = std::make_unique<CapitalInfoItem>();
    item->sellcount = reader.ReadIntNum();
    item->sellave = reader.ReadIntNum();
    item->buycount = reader.ReadIntNum();
    item->buyave = reader.ReadIntNum();
    item->ddx = reader.ReadShortNum();
    item->dc = reader.ReadIntNum();
    item->bigbig_buy = reader.ReadIntNum();
    item->bigbig_sell = reader.ReadIntNum();
    item->big_buy = reader.ReadIntNum();
    item->big_sell = reader.ReadIntNum();
    item->mid_buy = reader.ReadIntNum();
    item->mid_sell = reader.ReadIntNum();
    item->small_buy = reader.ReadIntNum();
    item->small_sell = reader.ReadIntNum();
    if (!reader.ok())
        return dropped("capital information", "shorter than its fields");
    capitalinfoitem = std::move(item);
    return true;
}

bool DataEngineLevel2::parseLevel2Scatter(QByteArrayView body)
{
    WireReader reader(body);
    auto catter = std::make_unique<Level2Catter>();
    for (int* field : {&catter->midper, &catter->bigper, &catter->bigbigper, &catter->midper_sell,
                       &catter->bigper_sell, &catter->bigbigper_sell, &catter->buyunit,
                       &catter->sellunit, &catter->jgbuyunit, &catter->jgsellunit, &catter->pos})
        *field = reader.ReadShortNum();
    const int n = reader.ReadUnsignedShortNum();
    if (!rowsFit(reader, n, kCatterTradeBytes))
        return dropped("Level-2 scatter", "trades run past the body");
    catter->count = n;
    catter->items.reserve(n);
    for (int i = 0; i < n; ++i) {
        Level2CatterItem trade;
        trade.jytype = reader.ReadBtye();
        trade.date = reader.ReadShortNum();
        trade.vol = reader.ReadIntNum();
        catter->items.prepend(std::move(trade));
    }
    if (!reader.ok())
        return dropped("Level-2 scatter", "trades run past the body");
    level2catter = std::move(catter);
    return true;
}

// --- index contribution and big orders ------------------------------------------------

bool DataEngineLevel2::parseIndexGX(QByteArrayView body)
{
    WireReader reader(body);
    const int n = reader.ReadUnsignedShortNum();
    if (!rowsFit(reader, n, kIndexGXRowMinBytes))
        return dropped("index contribution", "rows run past the body");
    QList<IndexGXItem> rows;
    rows.reserve(n);
    for (int i = 0; i < n && reader.ok(); ++i) {
        IndexGXItem row;
        row.code = reader.ReadString();
        row.name = reader.ReadString();
        row.bit = reader.ReadIntNum();
        row.value = reader.ReadShortNum();
        rows.append(std::move(row));
    }
    if (!reader.ok())
        return dropped("index contribution", "rows run past the body");
    indexgxlist = std::move(rows);
    return true;
}

bool DataEngineLevel2::parseIndexBigInfo(QByteArrayView body)
{
    WireReader reader(body);
    const int pos = reader.ReadShortNum();
    const int n = reader.ReadUnsignedShortNum();
    if (!rowsFit(reader, n, kIndexBigRowMinBytes))
        return dropped("big orders", "rows run past the body");
    QList<IndexBigItem> rows;
    rows.reserve(n);
    for (int i = 0; i < n && reader.ok(); ++i) {
        IndexBigItem row;
        row.code = reader.ReadString();
        row.name = reader.ReadString();
        row.type = reader.ReadBtye();
        row.time = reader.ReadShortNum();
        row.vol = reader.ReadIntNum();
        rows.append(std::move(row));
    }
    if (!reader.ok())
        return dropped("big orders", "rows run past the body");

    QList<IndexBigItem> window;
    int windowPos = pos;
    int windowCount = n;
    if (n < kBigListWindow && pos != 0) {
        // A continuation page goes in front of the kept rows.
        window = indexbiglist;
        const int kept = int(window.size());
        const int total = kept + n;
        if (total <= kBigListWindow) {
            windowCount = total;
            windowPos = pos - kept;
        } else {
            // Keep the first kBigListWindow - n kept rows, so the window holds
            // exactly kBigListWindow rows whatever it held before (a full
            // window loses its last n rows).
            const int keep = kBigListWindow - n;
            window.remove(keep, kept - keep);
            windowCount = kBigListWindow;
            windowPos = pos + n - kBigListWindow;
        }
    }
    for (IndexBigItem& row : rows)
        window.prepend(std::move(row));

    indexbiglist = std::move(window);
    indexBigListPos = windowPos;
    indexBigListCount = windowCount;
    return true;
}

// Attention trends (2960, 2962), important indices (2964) and the rise/fall
// statistic of the main indices (2965).
#include "market/engine/DataEngine.h"

#include "market/engine/DataEngineRequests.h"
#include "util/WireCodec.h"

using market::engine_detail::dropped;
using market::engine_detail::rowsFit;
using market::engine_detail::sendCodeShortRequest;
using market::engine_detail::sendPacket;

namespace {

constexpr quint16 kTypeAttentionStock = 2960;  // attention trend of a stock
constexpr quint16 kTypeAttentionPlate = 2962;  // attention trend of the stock's sector
constexpr quint16 kTypeImportantIndex = 2964;  // important indices with sample statistics
constexpr quint16 kTypeZDJS = 2965;            // per-minute rise/fall statistic

constexpr int kKindPlain = 0;  // a whole answer: replace what is held
constexpr int kKindMerge = 1;  // refresh or continue what is held

constexpr qsizetype kTrendPointBytes = 3 * 4;
constexpr qsizetype kAttentionRowMinBytes = 2 + 2 + 7 * 4 + 2;
constexpr qsizetype kZDJSValueBytes = 1;

// Names of the answers in the log.
constexpr char kStockTrend[] = "stock attention trend";
constexpr char kPlateTrend[] = "sector attention trend";
constexpr char kImportantIndex[] = "important index";
constexpr char kZDJS[] = "rise/fall statistic";

void sendTrendRequest(quint16 type, const QString& code, int num, bool isMarge)
{
    sendCodeShortRequest(type, code, isMarge ? 1 : num, isMarge ? kKindMerge : kKindPlain);
}

// Reads n trend points and lays them into kept: a plain answer replaces it,
// a merge answer overwrites its last n points. False (kept untouched) when
// the points run past the body or do not fit the kept list.
bool readTrend(WireReader& r, const char* what, bool isMarge, QList<AttentionTrendListItem>& kept)
{
    const quint16 n = r.ReadUnsignedShortNum();
    if (!rowsFit(r, n, kTrendPointBytes))
        return dropped(what, "points run past the body");
    QList<AttentionTrendListItem> points;
    points.reserve(n);
    for (int i = 0; i < n; ++i) {
        AttentionTrendListItem item;
        item.date = r.ReadIntNum();
        item.attention = r.ReadIntNum();
        item.price = r.ReadIntNum();
        points.append(std::move(item));
    }
    if (!r.ok())
        return dropped(what, "points run past the body");
    if (!isMarge) {
        kept = std::move(points);
        return true;
    }
    // The newest n kept points are refreshed in place; nothing is added.
    const qsizetype start = kept.size() - n;
    if (start < 0)
        return dropped(what, "merge answer has more points than are kept");
    for (int i = 0; i < n; ++i)
        kept[start + i] = points.at(i);
    return true;
}

} // namespace

// --- requests ---------------------------------------------------------------------

void DataEngineAttention::requestAttentionTrendStock(const QString& code, int num, bool isMarge)
{
    sendTrendRequest(kTypeAttentionStock, code, num, isMarge);
}

void DataEngineAttention::requestAttentionTrendPlate(const QString& code, int num, bool isMarge)
{
    sendTrendRequest(kTypeAttentionPlate, code, num, isMarge);
}

void DataEngineAttention::requestImportantIndex(int pos, int num)
{
    QByteArray body;
    WireWriter w(&body);
    w.WriteShortNum(static_cast<short>(pos));
    w.WriteShortNum(static_cast<short>(num));
    sendPacket(kTypeImportantIndex, body, w.ok(), kKindPlain);
}

void DataEngineAttention::requestZDJSData(const QString& code, int pos)
{
    // The position goes out as 16 bits: only those tell a continuation.
    const short wPos = static_cast<short>(pos);
    sendCodeShortRequest(kTypeZDJS, code, wPos, wPos != 0 ? kKindMerge : kKindPlain);
}

// --- answers ------------------------------------------------------------------------

bool DataEngineAttention::parseAttentionTrendStock(QByteArrayView body, bool isMarge)
{
    WireReader r(body);
    const int bit = r.ReadBtye();
    const short sortId = r.ReadShortNum();
    QList<AttentionTrendListItem> trend = stockAttentionTrendList;
    if (!readTrend(r, kStockTrend, isMarge, trend))
        return false;
    attenBitStock = bit;
    attenSortId = sortId;
    stockAttentionTrendList = std::move(trend);
    return true;
}

bool DataEngineAttention::parseAttentionTrendPlate(QByteArrayView body, bool isMarge)
{
    WireReader r(body);
    const QString code = r.ReadString();
    const QString name = r.ReadString();
    const int bit = r.ReadBtye();
    QList<AttentionTrendListItem> trend = plantAttentionTrendList;
    if (!readTrend(r, kPlateTrend, isMarge, trend))
        return false;
    // The sector may have changed even on a refresh.
    attentionPlantCode = code;
    attentionPlantName = name;
    attentionBit = bit;
    plantAttentionTrendList = std::move(trend);
    return true;
}

bool DataEngineAttention::parseImportantIndex(QByteArrayView body)
{
    WireReader r(body);
    const quint16 total = r.ReadUnsignedShortNum();
    const quint16 n = r.ReadUnsignedShortNum();
    if (!rowsFit(r, n, kAttentionRowMinBytes))
        return dropped(kImportantIndex, "rows run past the body");
    QList<ImportantaIndexListItem> rows;
    rows.reserve(n);
    for (int i = 0; i < n; ++i) {
        ImportantaIndexListItem row;
        row.code = r.ReadString();
        row.nSampleStkNum = r.ReadShortNum();
        row.closePrice = r.ReadIntNum();
        row.samplePrice = r.ReadIntNum();
        row.amount = r.ReadIntNum();
        row.average = r.ReadIntNum();
        row.totalAmount = r.ReadIntNum();
        row.percent = r.ReadIntNum();
        row.PERadio = r.ReadIntNum();
        row.sort = r.ReadShortNum();
        rows.append(std::move(row));
    }
    if (!r.ok())
        return dropped(kImportantIndex, "rows run past the body");
    iptIndexlistCount = total;
    importantIndexList = std::move(rows);
    return true;
}

bool DataEngineAttention::parseZDJSData(QByteArrayView body, bool isMarge)
{
    WireReader r(body);
    const quint16 n = r.ReadUnsignedShortNum();
    if (!rowsFit(r, n, kZDJSValueBytes))
        return dropped(kZDJS, "values run past the body");
    if (isMarge && !adjsItemList)
        return dropped(kZDJS, "continuation page without a first page");
    if (isMarge && adjsItemList->zdjsData.size() + n > kMaxZDJSValues)
        return dropped(kZDJS, "continuation page makes the series too long");

    auto item = isMarge ? std::make_unique<ZDJSItem>(*adjsItemList) : std::make_unique<ZDJSItem>();
    item->zdjsData.reserve(item->zdjsData.size() + n);
    for (int i = 0; i < n; ++i)
        item->zdjsData.append(r.ReadBtye());
    if (!r.ok())
        return dropped(kZDJS, "values run past the body");
    item->curPos = int(item->zdjsData.size());
    adjsItemList = std::move(item);
    return true;
}

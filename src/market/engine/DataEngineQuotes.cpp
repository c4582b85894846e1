// Static and dynamic quotes (2939, 2940), ticks (2941), minute values
// (2942, plain and compressed), code query (2943) and information-mine
// marks (2957).
#include "market/engine/DataEngine.h"

#include "market/engine/DataEngineRequests.h"
#include "market/net/MarketPacket.h"
#include "market/net/NetDataComm.h"
#include "market/net/qnvbitstream.h"
#include "util/Util.h"
#include "util/WireCodec.h"

#include <cstring>
#include <vector>

using market::engine_detail::answerPacket;
using market::engine_detail::dropped;
using market::engine_detail::rowsFit;
using market::engine_detail::sendCodeIntRequest;
using market::engine_detail::sendCodeIntShortRequest;
using market::engine_detail::sendCodeRequest;
using market::engine_detail::sendCodeShortRequest;

namespace {

// Packet types of this family.
constexpr quint16 kTypeStatic = 2939;      // static data of one security
constexpr quint16 kTypeDynamic = 2940;     // live quote with order-book levels
constexpr quint16 kTypeTicks = 2941;       // trade ticks
constexpr quint16 kTypeMinValue = 2942;    // minute values
constexpr quint16 kTypeQuery = 2943;       // code query
constexpr quint16 kTypeInfoMine = 2957;    // information-mine marks

// Attribute word of a minute request: the answer may come compressed.
constexpr quint16 kQuoteAttrMayCompress = market::kAttrCompressed;

// Wire sizes of the repeated rows, to check a count against the bytes left
// before anything is reserved.
constexpr qsizetype kLevelBytes = 4 + 4;
constexpr qsizetype kTickBytes = 3 * 4;          // + 4 with open interest
constexpr qsizetype kMinPointBytes = 4 * 4;      // + 4 with open interest
// Two texts at their shortest, 2 bytes each when empty, and the type byte.
constexpr qsizetype kQueryRowMinBytes = 2 + 2 + 1;

// Ticks of a 2941 body in answer order; false when they run past the body.
bool readTicks(WireReader& reader, bool withPosition, int n, QList<SecurityMinDataItem>& out)
{
    // Checked before reserve so that a bad count cannot ask for more memory than the body could
    // fill: 100 ticks with open interest need 1600 bytes left.
    if (!rowsFit(reader, n, kTickBytes + (withPosition ? 4 : 0)))
        return false;
    out.reserve(n);
    for (int i = 0; i < n; ++i) {
        SecurityMinDataItem tick;
        tick.dtime = reader.ReadIntNum();
        tick.price = reader.ReadIntNum();
        tick.volume = reader.ReadIntNum();
        if (withPosition)
            tick.position = reader.ReadIntNum();
        out.append(std::move(tick));
    }
    return reader.ok();
}

// Wraps wide arithmetic on positions from an answer back into 32 bits
// instead of overflowing.
int wrap32(qint64 value)
{
    // Going through unsigned types keeps the low 32 bits: 2147483648 comes back as -2147483648.
    return int(quint32(quint64(value)));
}

} // namespace

DataEngineQuotes::~DataEngineQuotes()
{
    // The source reads this family's fields: it must not outlive them.
    Util::setCurrentSecuritySource({});
}

// Installs a source that reads securitystaticlist each time it is asked, so it follows later 2939
// answers without being installed again and gives nullopt until the first one has parsed. The
// lambda holds this, which is why the destructor puts an empty source in its place.
void DataEngineQuotes::initQuotes()
{
    Util::setCurrentSecuritySource([this]() -> std::optional<CurrentSecurityInfo> {
        if (!securitystaticlist)
            return std::nullopt;
        return securitystaticlist->info();
    });
}

// --- requests ---------------------------------------------------------------------

void DataEngineQuotes::requestSecuritySData(const QString& code)
{
    requestSecuritySData(code, 0);
}

void DataEngineQuotes::requestSecuritySData(const QString& code, int tagType)
{
    sendCodeRequest(kTypeStatic, code, tagType);
}

void DataEngineQuotes::requestSecurityDData(const QString& code)
{
    requestSecurityDData(code, 0);
}

void DataEngineQuotes::requestSecurityDData(const QString& code, int tagType)
{
    sendCodeRequest(kTypeDynamic, code, tagType);
}

// Records the asked range before sending. The trailing 0, against 1 in requestIncrementalMinTrade,
// matches the type parseSecurityMinTrade tests: 0 fills pricevolumeList, other values merge into
// mintradelistex.
void DataEngineQuotes::requestSecurityMinTrade(const QString& code, int Pos, int Num)
{
    pvl_wRow = kTickListRow;
    pvl_wPos = Pos;
    pvl_wNum = Num;
    sendCodeIntShortRequest(kTypeTicks, code, Pos, Num, 0);
}

void DataEngineQuotes::requestIncrementalMinTrade(const QString& code, int Pos, int Num)
{
    pvl_wRow = kTickListRow;
    pvl_wPos = Pos;
    pvl_wNum = Num;
    // A position of -1 starts over: with the kept ticks gone, the next incremental answer has
    // nothing to be merged with. securitymindatalistex stays until that answer replaces it.
    if (Pos == -1)
        mintradelistex.clear();
    sendCodeIntShortRequest(kTypeTicks, code, Pos, Num, 1);
}

void DataEngineQuotes::requestSecurityMinValue(const QString& code, int Pos)
{
    // Only the low 16 bits count, so 0 and 65536 both give kind 0, for which parseSecurityMinValue
    // builds a new series; other low words give kind 1, which extends the series already held.
    const int kind = (Pos & 0xFFFF) != 0 ? 1 : 0;
    sendCodeShortRequest(kTypeMinValue, code, Pos, kind, kQuoteAttrMayCompress);
}

void DataEngineQuotes::requestSecurityQuery(const QString& code)
{
    sendCodeRequest(kTypeQuery, code, 0);
}

void DataEngineQuotes::requestInfoMinTime(const QString& code, int time)
{
    sendCodeIntRequest(kTypeInfoMine, code, time);
}

// --- answers ------------------------------------------------------------------------

bool DataEngineQuotes::parseSecuritySData(QByteArrayView body, int reqType)
{
    Q_UNUSED(reqType);
    WireReader reader(body);
    // Filled apart from securitystaticlist, so a body that ends early leaves the previous quote in
    // place. One reader.ok() after the last field covers the reads before it.
    auto stat = std::make_unique<SecurityStatic>();
    stat->code = reader.ReadString();
    stat->market = Util::converMarket(stat->code.left(2));
    stat->name = reader.ReadString();
    stat->type = reader.ReadBtye();
    stat->median = reader.ReadBtye();
    stat->unit = reader.ReadShortNum();
    stat->lastclose = reader.ReadIntNum();
    stat->stopprice = reader.ReadIntNum();
    stat->stopfall = reader.ReadIntNum();
    stat->yposition = reader.ReadIntNum();
    stat->totalequity = reader.ReadIntNum();
    if (!reader.ok())
        return dropped("static quote", "shorter than its fields");
    // Only a whole answer counts as a visit of the security.
    if (self().selfSelPageType != 2)
        self().addHistoryStock(stat->code);
    // Moving empties stat, so its code had to go to addHistoryStock first.
    securitystaticlist = std::move(stat);
    return true;
}

bool DataEngineQuotes::parseSecurityDData(QByteArrayView body)
{
    WireReader reader(body);
    auto quote = std::make_unique<SecurityDynamic>();
    const int flag = reader.ReadBtye();
    quote->newprice = reader.ReadIntNum();
    quote->openprice = reader.ReadIntNum();
    quote->highprice = reader.ReadIntNum();
    quote->lowprice = reader.ReadIntNum();
    quote->volume = reader.ReadIntNum();
    quote->total = reader.ReadIntNum();
    quote->sell = reader.ReadIntNum();
    quote->curvol = reader.ReadIntNum();
    quote->avgprice = reader.ReadIntNum();
    // Flag 1 puts three more integers, 12 bytes, ahead of ratio. Skipping them would make ratio
    // and the level count come from the wrong bytes.
    if (flag == 1) {
        quote->settlement = reader.ReadIntNum();
        quote->position = reader.ReadIntNum();
        quote->incstock = reader.ReadIntNum();
    }
    quote->ratio = reader.ReadShortNum();
    const unsigned short n = reader.ReadUnsignedShortNum();
    if (!rowsFit(reader, n, kLevelBytes))
        return dropped("dynamic quote", "levels run past the body");
    quote->num = n;
    quote->buysellitems.reserve(n);
    for (int i = 0; i < n; ++i) {
        SecurityDynamicItem level;
        level.price = reader.ReadIntNum();
        level.num = reader.ReadIntNum();
        quote->buysellitems.append(level);
    }
    if (!reader.ok())
        return dropped("dynamic quote", "levels run past the body");
    securitydynamiclist = std::move(quote);
    return true;
}

bool DataEngineQuotes::parseSecurityMinTrade(QByteArrayView body, int type)
{
    WireReader reader(body);
    const bool withPosition = reader.ReadBtye() == 1;
    const int pos = reader.ReadIntNum();
    const unsigned short n = reader.ReadUnsignedShortNum();
    QList<SecurityMinDataItem> ticks;
    if (!reader.ok() || !readTicks(reader, withPosition, n, ticks))
        return dropped("tick", "ticks run past the body");

    // A plain answer replaces the list and keeps the ticks in answer order, oldest first, unlike
    // the incremental list below, which runs newest first.
    if (type == 0) {
        auto run = std::make_unique<SecurityMinData>();
        run->pos = pos;
        run->num = n;
        securitymindatalist = std::move(run);
        pricevolumelistcount = n;
        pricevolumeList = std::move(ticks);
        return true;
    }

    // Incremental: a short run after the start of the day continues the kept
    // ticks (at most 20 kept); a long run, or one from the start, replaces them.
    auto run = std::make_unique<SecurityMinData>();
    run->pos = pos;
    run->num = n;
    // A working copy: trimming it leaves mintradelistex as it was until the merged list is ready.
    QList<SecurityMinDataItem> kept = mintradelistex;
    const qsizetype c = kept.size();
    if (n < kMaxIncrementalTicks && pos != 0) {
        // The run's position moves back over the kept ticks to name the oldest one. With 15 kept
        // and 3 new at position 100, num becomes 18 and pos 85.
        if (c + n <= kMaxIncrementalTicks) {
            run->num = int(c + n);
            run->pos = wrap32(qint64(pos) - c);
        } else {
            // Reached only when c + n is above 20, so resize can only shrink. With 19 kept and 5
            // new at position 100, 15 stay, num is 20 and pos is 100 + 5 - 20 = 85.
            kept.resize(kMaxIncrementalTicks - n);  // drops the oldest, at the end
            run->num = kMaxIncrementalTicks;
            run->pos = wrap32(qint64(pos) + n - kMaxIncrementalTicks);
        }
    } else {
        // A replacing run is not cut to the limit: 30 ticks are all kept, until the next short run
        // trims them.
        kept.clear();
    }
    // Answer order is oldest first; the kept list is newest first.
    QList<SecurityMinDataItem> merged;
    merged.reserve(n + kept.size());
    // Walking the answer backwards puts its newest tick in front; the kept ticks follow because
    // they are older.
    for (auto it = ticks.crbegin(); it != ticks.crend(); ++it)
        merged.append(*it);
    merged.append(kept);
    securitymindatalistex = std::move(run);
    mintradelistex = std::move(merged);
    return true;
}

void DataEngineQuotes::callParseSecurityMinValue(QByteArrayView body, int tagType, int attrib,
                                                 int dataType)
{
    const int type = tagType == 1 ? 1 : 0;
    bool taken = false;
    if (attrib & market::kAttrCompressed) {
        const QByteArray packet = answerPacket(body, attrib, dataType);
        // The zero filling matters: if the expander writes nothing, the length read below is 0 and
        // the answer is dropped.
        std::vector<uchar> buffer(kMinExpandBufferSize, 0);
        qsizetype size = kMinExpandBufferSize;
        int pointsPerDay = 0;
        market::qnvbitstream::TradingPeriods periods;
        market::qnvbitstream::NewExpandMinData(packet, buffer.data(), size, pointsPerDay, periods);
        // A rebuilt answer always has its 7-byte body head; a failed or
        // refused expansion leaves a zero length.
        const quint16 length = wire::u16At(buffer.data() + 5);
        // The upper bound keeps the view below from reaching past the end of buffer.
        if (length == 0 || market::kHeaderSize + length > kMinExpandBufferSize) {
            qCWarning(lcDataEngine) << "minute answer dropped: compressed body of" << body.size()
                                    << "bytes could not be expanded";
        } else {
            // The view points into buffer, so parsing has to finish inside this block; the parser
            // copies the numbers out.
            const QByteArrayView plain(reinterpret_cast<const char*>(buffer.data()) + market::kHeaderSize,
                                       length);
            taken = parseSecurityMinValue(plain, type);
            if (taken) {
                // Set only once the points were accepted, so a rejected body does not change the
                // trading times that go with the series still held. A plain answer leaves these
                // three alone.
                futureMinLineDspNum = quint16(pointsPerDay);
                beginTradeTime = periods.firstBegin();
                endTradeTime = periods.lastEnd();
            }
        }
    } else {
        taken = parseSecurityMinValue(body, type);
    }
    // The answer came, good or not: its request is no longer pending.
    NetDataComm::Instance()->clearRequestObserver(dataType);
    // Comes last because observers read the engine's fields inside the callback, and after
    // clearRequestObserver so that a new request made there is not cleared along with the old one.
    // A dropped answer is not broadcast.
    if (taken)
        self().observer->fireSecurityMinVal();
}

bool DataEngineQuotes::parseSecurityMinValue(QByteArrayView body, int type)
{
    WireReader reader(body);
    const bool withPosition = reader.ReadBtye() == 1;
    const int infoNum = reader.ReadBtye();
    const int level = reader.ReadBtye();
    const int pos = reader.ReadShortNum();
    const unsigned short n = reader.ReadUnsignedShortNum();
    if (!rowsFit(reader, n, kMinPointBytes + (withPosition ? 4 : 0)))
        return dropped("minute", "points run past the body");
    QList<SecurityMinValItem> points;
    points.reserve(n);
    for (int i = 0; i < n; ++i) {
        SecurityMinValItem point;
        point.dtime = reader.ReadIntNum();
        point.newprice = reader.ReadIntNum();
        point.volume = reader.ReadIntNum();
        point.avgprice = reader.ReadIntNum();
        if (withPosition)
            point.position = reader.ReadIntNum();
        points.append(std::move(point));
    }
    if (!reader.ok())
        return dropped("minute", "points run past the body");

    if (type == 1) {
        // Nothing to continue: the screens only ask for more once they hold points.
        if (!securityminvallist)
            return true;
        SecurityMinVal& series = *securityminvallist;
        // These four describe the latest answer, not the whole series: after 3 points extend a
        // list of 10, num is 3 while minvallist holds 12.
        series.info_num = infoNum;
        series.level = level;
        series.pos = pos;
        series.num = n;
        qsizetype from = 0;
        // The first point is the minute still being formed when the kept
        // list ended: it replaces the kept last point.
        if (!points.isEmpty() && !series.minvallist.isEmpty()) {
            series.minvallist.last() = std::move(points.first());
            from = 1;
        }
        // Starts at 1 when the first point took the place of the last kept one, so that it is not
        // added twice; with an empty kept list all points are appended.
        for (qsizetype i = from; i < points.size(); ++i)
            series.minvallist.append(std::move(points[i]));
        return true;
    }

    auto series = std::make_unique<SecurityMinVal>();
    series->info_num = infoNum;
    series->level = level;
    series->pos = pos;
    series->num = n;
    series->minvallist = std::move(points);
    securityminvallist = std::move(series);
    return true;
}

bool DataEngineQuotes::parseSecurityQuery(QByteArrayView body)
{
    WireReader reader(body);
    const unsigned short n = reader.ReadUnsignedShortNum();
    // Five bytes is the least a row can take, so passing here does not prove that the rows fit;
    // the loop and the test after it check again.
    if (!rowsFit(reader, n, kQueryRowMinBytes))
        return dropped("code query", "rows run past the body");
    QList<QueryDataID> rows;
    rows.reserve(n);
    for (int i = 0; i < n && reader.ok(); ++i) {
        QueryDataID row;
        row.code = reader.ReadString();
        row.name = reader.ReadString();
        row.type = reader.ReadBtye();
        rows.append(std::move(row));
    }
    if (!reader.ok())
        return dropped("code query", "rows run past the body");
    // An answer with zero rows also lands here and replaces the earlier result with an empty list.
    securityQueryData = std::move(rows);
    return true;
}

bool DataEngineQuotes::parseInfoMinTime(QByteArrayView body)
{
    WireReader reader(body);
    // Read into a local first, so a body that is too short leaves infoMineTime as it was.
    const int time = reader.ReadIntNum();
    if (!reader.ok())
        return dropped("information mark", "shorter than its field");
    infoMineTime = time;
    return true;
}

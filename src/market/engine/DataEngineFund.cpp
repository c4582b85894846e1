// Open-end and money-market fund packets (2300-2315).
#include "market/engine/DataEngine.h"

#include "market/engine/DataEngineRequests.h"
#include "util/Util.h"
#include "util/WireCodec.h"

using market::engine_detail::dropped;
using market::engine_detail::sendCodeRequest;
using market::engine_detail::sendPacket;

namespace {

// Packet types of this family.
constexpr quint16 kTypeOpenFundList = 2300;    // page of the open-end fund list
constexpr quint16 kTypeMoneyFundList = 2301;   // page of the money-market fund list
constexpr quint16 kTypeFundInfo = 2310;        // basic information of one fund
constexpr quint16 kTypeFundTrend = 2311;       // net-value trend
constexpr quint16 kTypeFundHolderStock = 2312; // stock holdings
constexpr quint16 kTypeFundShares = 2313;      // shares per period
constexpr quint16 kTypeFundStruct = 2314;      // holder structure per period
constexpr quint16 kTypeFundDetail = 2315;      // detail text

// Smallest wire size of one repeated row (two empty strings where a row has
// texts), to check a count against the bytes left before anything is reserved.
constexpr qsizetype kFundStockRowMinBytes = 2 + 2 + 1 + 4 * 4;
constexpr qsizetype kMemoryRowMinBytes = 2 + 2 + 1 + 5 * 4;
constexpr qsizetype kTrendRowBytes = 3 * 4;
constexpr qsizetype kHoldRowMinBytes = 2 + 2 + 4 * 4;
constexpr qsizetype kSharesRowBytes = 4 * 4;
constexpr qsizetype kStructRowBytes = 5 * 4;
constexpr qsizetype kTotalBytes = 2;           // the list answers' trailing total

// The fields a fund list keeps of the page it asked for last.
struct AskedPage {
    int& row;
    int& typeId;
    int& direct;
    int& pos;
    int& num;
};

// Keeps the page in asked, then asks for it: sort field (low 8 bits),
// direction, first row, row count.
void sendListPage(quint16 type, const AskedPage& asked, unsigned int typeId, char direction, unsigned short pos,
                  unsigned short num)
{
    asked.row = 0;
    asked.typeId = static_cast<int>(typeId);
    asked.direct = direction;
    asked.pos = pos;
    asked.num = num;

    QByteArray body;
    WireWriter writer(&body);
    writer.WriteByte(static_cast<char>(typeId & 0xFF));
    writer.WriteByte(direction);
    writer.WriteUnsignedShortNum(pos);
    writer.WriteUnsignedShortNum(num);
    sendPacket(type, body, writer.ok(), 0);
}

// A code and the market of its two letters; a code shorter than two
// letters has no market (0).
void readCode(WireReader& reader, QString& code, int& market)
{
    code = reader.ReadString();
    market = Util::converMarket(code.left(2));
}

// The fields both fund lists' rows start with.
template <typename Row>
void readListRowHead(WireReader& reader, Row& row)
{
    readCode(reader, row.code, row.market);
    row.name = reader.ReadString();
    row.bit = reader.ReadBtye();
    row.value = reader.ReadIntNum();
    row.lastvalue = reader.ReadIntNum();
    row.numvalue = reader.ReadIntNum();
}

// The fields both per-period answers' rows (shares, holder structure) start with.
template <typename Row>
void readPeriodRowHead(WireReader& reader, Row& row)
{
    row.date = reader.ReadIntNum();
    row.numstock = reader.ReadIntNum();
    row.fundper = reader.ReadIntNum();
    row.fundstock = reader.ReadIntNum();
}

// Reads an answer of a u16 row count, that many rows (each with
// readRow(reader, row)) and, when total is given, a trailing u16 total. The
// count is checked against the bytes left (rowMinBytes a row, plus the total)
// before anything is reserved. dest and *total change only when the whole
// answer was read; otherwise the answer is dropped as what, for why.
template <typename Row, typename ReadRow>
bool takeRows(QByteArrayView body, qsizetype rowMinBytes, std::optional<QList<Row>>& dest, int* total,
              const char* what, const char* why, ReadRow readRow)
{
    WireReader reader(body);
    const unsigned short n = reader.ReadUnsignedShortNum();
    const qsizetype trailingBytes = total ? kTotalBytes : 0;
    if (!reader.ok() || qsizetype(n) * rowMinBytes + trailingBytes > reader.remaining())
        return dropped(what, why);
    QList<Row> rows;
    rows.reserve(n);
    for (int i = 0; i < n && reader.ok(); ++i) {
        Row row;
        readRow(reader, row);
        rows.append(std::move(row));
    }
    const unsigned short count = total ? reader.ReadUnsignedShortNum() : 0;
    if (!reader.ok())
        return dropped(what, why);
    dest = std::move(rows);
    if (total)
        *total = count;
    return true;
}

} // namespace

// --- requests -------------------------------------------------------------------------

void DataEngineFund::requestOpenFundList(unsigned int TypeId, char Direction, unsigned short Pos,
                                         unsigned short Num)
{
    sendListPage(kTypeOpenFundList,
                 {stockfund_wRow, stockfund_wTypeid, stockfund_bDirect, stockfund_wPos, stockfund_wNum}, TypeId,
                 Direction, Pos, Num);
}

void DataEngineFund::requestOpenFundMoneyList(unsigned int TypeId, char Direction, unsigned short Pos,
                                              unsigned short Num)
{
    sendListPage(kTypeMoneyFundList,
                 {moneyfund_wRow, moneyfund_wTypeid, moneyfund_bDirect, moneyfund_wPos, moneyfund_wNum}, TypeId,
                 Direction, Pos, Num);
}

void DataEngineFund::requestOpenFundInfo(const QString& code)
{
    sendCodeRequest(kTypeFundInfo, code);
}

void DataEngineFund::requestOpenFundTrend(const QString& code)
{
    sendCodeRequest(kTypeFundTrend, code);
}

void DataEngineFund::requestOpenFundHolderStock(const QString& code)
{
    sendCodeRequest(kTypeFundHolderStock, code);
}

void DataEngineFund::requestOpenFundShares(const QString& code)
{
    sendCodeRequest(kTypeFundShares, code);
}

void DataEngineFund::requestOpenFundStruct(const QString& code)
{
    sendCodeRequest(kTypeFundStruct, code);
}

void DataEngineFund::requestOpenFundDetail(const QString& code)
{
    sendCodeRequest(kTypeFundDetail, code);
}

// --- answers ------------------------------------------------------------------------------

bool DataEngineFund::parseOpenFundList(QByteArrayView body)
{
    return takeRows(body, kFundStockRowMinBytes, openfundstocklist, &stockfundlistcount, "open-end fund list",
                    "rows or total run past the body", [](WireReader& reader, OpenFundList_Stock& row) {
                        readListRowHead(reader, row);
                        row.date = reader.ReadIntNum();
                    });
}

bool DataEngineFund::parseOpenFundMoneyList(QByteArrayView body)
{
    return takeRows(body, kMemoryRowMinBytes, openfundmoneylist, &moneyfundlistcount, "money-market fund list",
                    "rows or total run past the body", [](WireReader& reader, OpenFundList_Memory& row) {
                        readListRowHead(reader, row);
                        row.vvalue = reader.ReadIntNum();
                        row.date = reader.ReadIntNum();
                    });
}

bool DataEngineFund::parseOpenFundInfo(QByteArrayView body)
{
    WireReader reader(body);
    auto info = std::make_unique<OpenFundStatic>();
    readCode(reader, info->code, info->market);
    info->name = reader.ReadString();
    info->type = reader.ReadBtye();
    info->bit = reader.ReadBtye();
    if (!reader.ok())
        return dropped("fund information", "shorter than its fields");
    openfund_static = std::move(info);
    return true;
}

bool DataEngineFund::parseOpenFundTrend(QByteArrayView body)
{
    return takeRows(body, kTrendRowBytes, openfundtrendlist, nullptr, "fund trend", "points run past the body",
                    [](WireReader& reader, OpenFundTrendItem& row) {
                        row.date = reader.ReadIntNum();
                        row.value = reader.ReadIntNum();
                        row.lastvalue = reader.ReadIntNum();
                    });
}

bool DataEngineFund::parseOpenFundHolderStock(QByteArrayView body)
{
    return takeRows(body, kHoldRowMinBytes, openfundholdlist, nullptr, "fund holdings",
                    "holdings run past the body", [](WireReader& reader, OpenFundHoldItem& row) {
                        readCode(reader, row.code, row.market);
                        row.name = reader.ReadString();
                        row.prestock = reader.ReadIntNum();
                        row.nowStock = reader.ReadIntNum();
                        row.fundper = reader.ReadIntNum();
                        row.fundstock = reader.ReadIntNum();
                    });
}

bool DataEngineFund::parseOpenFundShares(QByteArrayView body)
{
    return takeRows(body, kSharesRowBytes, openfundshareslist, nullptr, "fund shares",
                    "records run past the body", readPeriodRowHead<OpenFundSharesItem>);
}

bool DataEngineFund::parseOpenFundStruct(QByteArrayView body)
{
    return takeRows(body, kStructRowBytes, openfundstructlist, nullptr, "fund structure",
                    "records run past the body", [](WireReader& reader, OpenFundStructItem& row) {
                        readPeriodRowHead(reader, row);
                        row.prvitestock = reader.ReadIntNum();
                    });
}

bool DataEngineFund::parseOpenFundDetail(QByteArrayView body)
{
    WireReader reader(body);
    QString text = reader.ReadString();
    if (!reader.ok())
        return dropped("fund detail", "text runs past the body");
    // An empty text is still an answer: keep it non-null so a reader can
    // tell it from "nothing received yet".
    openfunddetail = text.isNull() ? QStringLiteral("") : std::move(text);
    return true;
}

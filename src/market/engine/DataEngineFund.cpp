// Open-end and money-market fund packets (2300-2315).
#include "market/engine/DataEngine.h"

#include "market/net/MarketPacket.h"
#include "market/net/NetDataComm.h"
#include "util/Util.h"
#include "util/WireCodec.h"

namespace {

// Packet types of this part.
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
constexpr qsizetype kStockRowMinBytes = 2 + 2 + 1 + 4 * 4;
constexpr qsizetype kMemoryRowMinBytes = 2 + 2 + 1 + 5 * 4;
constexpr qsizetype kTrendRowBytes = 3 * 4;
constexpr qsizetype kHoldRowMinBytes = 2 + 2 + 4 * 4;
constexpr qsizetype kSharesRowBytes = 4 * 4;
constexpr qsizetype kStructRowBytes = 5 * 4;
constexpr qsizetype kTotalBytes = 2;           // the list answers' trailing total

// The code as a zero-terminated text would carry it: up to the first U+0000.
QString upToNul(const QString& text)
{
    return text.left(text.indexOf(QChar(u'\0')));
}

// Wraps body in a header, sets tag kind 0 and hands the packet to the connection.
void sendPacket(quint16 type, const QByteArray& body, bool bodyOk)
{
    const QByteArray packet = bodyOk ? market::makeRequestPacket(type, body) : QByteArray();
    if (packet.isEmpty()) {
        qCWarning(lcDataEngine) << "request" << type << "not sent: body too long";
        return;
    }
    NetDataComm* comm = NetDataComm::Instance();
    comm->builderTag(0, type);
    comm->sendRequest(packet);
}

void sendCodeRequest(quint16 type, const QString& code)
{
    QByteArray body;
    WireWriter writer(&body);
    writer.WriteNSString(upToNul(code));
    sendPacket(type, body, writer.ok());
}

// Sort field (low 8 bits), direction, first row, row count.
void sendListPage(quint16 type, unsigned int typeId, char direction, unsigned short pos,
                  unsigned short num)
{
    QByteArray body;
    WireWriter writer(&body);
    writer.WriteByte(static_cast<char>(typeId & 0xFF));
    writer.WriteByte(direction);
    writer.WriteUnsignedShortNum(pos);
    writer.WriteUnsignedShortNum(num);
    sendPacket(type, body, writer.ok());
}

bool dropped(const char* what, const char* why)
{
    qCWarning(lcDataEngine) << what << "answer dropped:" << why;
    return false;
}

// A code and the market of its two letters; a code shorter than two
// letters has no market (0).
void readCode(WireReader& reader, QString& code, int& market)
{
    code = reader.ReadString();
    market = Util::converMarket(code.left(2));
}

// Reads a u16 row count and that many rows with readRow. The count is
// checked against the bytes left (rowMinBytes each, plus trailingBytes
// after the rows) before anything is reserved. False when the rows do not
// fit in the body; rows is then unusable.
template <typename Row, typename ReadRow>
bool readRows(WireReader& reader, qsizetype rowMinBytes, qsizetype trailingBytes, QList<Row>& rows,
              ReadRow readRow)
{
    const unsigned short n = reader.ReadUnsignedShortNum();
    if (!reader.ok() || qsizetype(n) * rowMinBytes + trailingBytes > reader.remaining())
        return false;
    rows.reserve(n);
    for (int i = 0; i < n && reader.ok(); ++i) {
        Row row;
        readRow(row);
        rows.append(std::move(row));
    }
    return reader.ok();
}

} // namespace

// --- requests -------------------------------------------------------------------------

void DataEngineFund::requestOpenFundList(unsigned int TypeId, char Direction, unsigned short Pos,
                                         unsigned short Num)
{
    stockfund_wRow = 0;
    stockfund_wTypeid = static_cast<int>(TypeId);
    stockfund_bDirect = Direction;
    stockfund_wPos = Pos;
    stockfund_wNum = Num;
    sendListPage(kTypeOpenFundList, TypeId, Direction, Pos, Num);
}

void DataEngineFund::requestOpenFundMoneyList(unsigned int TypeId, char Direction, unsigned short Pos,
                                              unsigned short Num)
{
    moneyfund_wRow = 0;
    moneyfund_wTypeid = static_cast<int>(TypeId);
    moneyfund_bDirect = Direction;
    moneyfund_wPos = Pos;
    moneyfund_wNum = Num;
    sendListPage(kTypeMoneyFundList, TypeId, Direction, Pos, Num);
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
    WireReader reader(body);
    QList<OpenFundList_Stock> rows;
    const bool ok = readRows(reader, kStockRowMinBytes, kTotalBytes, rows, [&](OpenFundList_Stock& row) {
        readCode(reader, row.code, row.market);
        row.name = reader.ReadString();
        row.bit = reader.ReadBtye();
        row.value = reader.ReadIntNum();
        row.lastvalue = reader.ReadIntNum();
        row.numvalue = reader.ReadIntNum();
        row.date = reader.ReadIntNum();
    });
    const unsigned short total = reader.ReadUnsignedShortNum();
    if (!ok || !reader.ok())
        return dropped("open-end fund list", "rows or total run past the body");
    openfundstocklist = std::move(rows);
    stockfundlistcount = total;
    return true;
}

bool DataEngineFund::parseOpenFundMoneyList(QByteArrayView body)
{
    WireReader reader(body);
    QList<OpenFundList_Memory> rows;
    const bool ok = readRows(reader, kMemoryRowMinBytes, kTotalBytes, rows, [&](OpenFundList_Memory& row) {
        readCode(reader, row.code, row.market);
        row.name = reader.ReadString();
        row.bit = reader.ReadBtye();
        row.value = reader.ReadIntNum();
        row.lastvalue = reader.ReadIntNum();
        row.numvalue = reader.ReadIntNum();
        row.vvalue = reader.ReadIntNum();
        row.date = reader.ReadIntNum();
    });
    const unsigned short total = reader.ReadUnsignedShortNum();
    if (!ok || !reader.ok())
        return dropped("money-market fund list", "rows or total run past the body");
    openfundmoneylist = std::move(rows);
    moneyfundlistcount = total;
    return true;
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
    WireReader reader(body);
    QList<OpenFundTrendItem> rows;
    if (!readRows(reader, kTrendRowBytes, 0, rows, [&](OpenFundTrendItem& row) {
            row.date = reader.ReadIntNum();
            row.value = reader.ReadIntNum();
            row.lastvalue = reader.ReadIntNum();
        }))
        return dropped("fund trend", "points run past the body");
    openfundtrendlist = std::move(rows);
    return true;
}

bool DataEngineFund::parseOpenFundHolderStock(QByteArrayView body)
{
    WireReader reader(body);
    QList<OpenFundHoldItem> rows;
    if (!readRows(reader, kHoldRowMinBytes, 0, rows, [&](OpenFundHoldItem& row) {
            readCode(reader, row.code, row.market);
            row.name = reader.ReadString();
            row.prestock = reader.ReadIntNum();
            row.nowStock = reader.ReadIntNum();
            row.fundper = reader.ReadIntNum();
            row.fundstock = reader.ReadIntNum();
        }))
        return dropped("fund holdings", "holdings run past the body");
    openfundholdlist = std::move(rows);
    return true;
}

bool DataEngineFund::parseOpenFundShares(QByteArrayView body)
{
    WireReader reader(body);
    QList<OpenFundSharesItem> rows;
    if (!readRows(reader, kSharesRowBytes, 0, rows, [&](OpenFundSharesItem& row) {
            row.date = reader.ReadIntNum();
            row.numstock = reader.ReadIntNum();
            row.fundper = reader.ReadIntNum();
            row.fundstock = reader.ReadIntNum();
        }))
        return dropped("fund shares", "records run past the body");
    openfundshareslist = std::move(rows);
    return true;
}

bool DataEngineFund::parseOpenFundStruct(QByteArrayView body)
{
    WireReader reader(body);
    QList<OpenFundStructItem> rows;
    if (!readRows(reader, kStructRowBytes, 0, rows, [&](OpenFundStructItem& row) {
            row.date = reader.ReadIntNum();
            row.numstock = reader.ReadIntNum();
            row.fundper = reader.ReadIntNum();
            row.fundstock = reader.ReadIntNum();
            row.prvitestock = reader.ReadIntNum();
        }))
        return dropped("fund structure", "records run past the body");
    openfundstructlist = std::move(rows);
    return true;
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

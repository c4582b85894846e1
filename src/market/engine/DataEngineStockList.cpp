// Sorted stock lists, sector lists, self-selected and history lists (2955).
#include "market/engine/DataEngine.h"

#include "market/engine/DataEngineRequests.h"
#include "market/net/NetDataComm.h"
#include "util/Util.h"
#include "util/WireCodec.h"

#include <QtCore/QStringList>

#include <algorithm>
#include <type_traits>

using market::engine_detail::dropped;
using market::engine_detail::sendPacket;

namespace {

// Tag kinds of 2955 (bits 7-5 of the tag byte), chosen by the request and
// echoed by the answer.
constexpr int kTagWhole = 0;          // a whole list, replaces its rows
constexpr int kTagFirstPage = 1;      // first page of a two-page self-selected list
constexpr int kTagEditor = 2;         // short rows for the self-selected list editor
constexpr int kTagSecondPage = 3;     // second page, appended
constexpr int kTagSearch = 4;         // short rows for the code search
constexpr int kTagEditorAlt = 5;      // short rows for the editor, too
constexpr int kTagHomePage = 6;       // home screen's self-selected rows
constexpr int kTagUnused = 7;

// Kinds from this one up are sector members, except those named below and
// those above kLastSectorKind.
constexpr int kFirstSectorKind = 201;
constexpr int kLastSectorKind = 60999;

// Column mask bits: the optional groups of a long row, in wire order.
constexpr quint16 kFieldVol = 0x0001;         // unit (u16), vol (i32)
constexpr quint16 kFieldSellVol = 0x0002;     // sellvol (i32)
constexpr quint16 kFieldXS = 0x0004;          // xs (i32)
constexpr quint16 kFieldRatio = 0x0008;       // ratio (i16)
constexpr quint16 kFieldHS = 0x0010;          // hs (i16)
constexpr quint16 kFieldSpeedUp = 0x0020;     // speedUp (i16)
constexpr quint16 kFieldWB = 0x0040;          // wb (i16)
constexpr quint16 kFieldBulletin = 0x0080;    // bulletinNum (i8)
constexpr quint16 kFieldValuation = 0x0100;   // syRatio, sjRatio (i32 each)
constexpr quint16 kFieldBestLevel = 0x0200;   // sellone, buyone (i32 each)
constexpr quint16 kFieldPeriod = 0x0400;      // zf7day, hs7day, zf30day, hs30day (i32 each)
constexpr quint16 kFieldDDE = 0x0800;         // ddx, ddy (i16), ddz, ddx60, ddy60 (i32), two i8
constexpr quint16 kFieldCapital = 0x1000;     // eight packed amounts (i32 each)

struct FieldGroup {
    quint16 bit;
    qsizetype bytes;
};
constexpr FieldGroup kFieldGroups[] = {
    {kFieldVol, 2 + 4},       {kFieldSellVol, 4},        {kFieldXS, 4},
    {kFieldRatio, 2},         {kFieldHS, 2},             {kFieldSpeedUp, 2},
    {kFieldWB, 2},            {kFieldBulletin, 1},       {kFieldValuation, 4 + 4},
    {kFieldBestLevel, 4 + 4}, {kFieldPeriod, 4 * 4},     {kFieldDDE, 2 + 2 + 3 * 4 + 1 + 1},
    {kFieldCapital, 8 * 4},
};

// Fixed part of a long row with empty code and name: two string lengths,
// decimal count, type, five prices, amount.
constexpr qsizetype kFixedRowMinBytes = 2 + 2 + 1 + 1 + 5 * 4 + 4;
constexpr qsizetype kSectorIdBytes = 2;
// Short row: code, name, an unused byte, the type, six unused ints.
constexpr qsizetype kIdRowMinBytes = 2 + 2 + 1 + 1 + 6 * 4;

// Smallest wire size of one long row with the given mask.
qsizetype groupBytes(quint16 mask);

qsizetype rowMinBytes(quint16 mask, bool withSectorId)
{
    return kFixedRowMinBytes + (withSectorId ? kSectorIdBytes : 0) + groupBytes(mask);
}

// Names of the two answer forms in the log.
constexpr char kLongRows[] = "sorted list (long rows)";
constexpr char kShortRows[] = "sorted list (short rows)";

// Market number of a code's first two letters, without building a text of
// them (a hundred rows an answer, on every refresh).
int marketOf(const QString& code)
{
    if (code.size() < 2 || code.at(0).unicode() > 0x7F || code.at(1).unicode() > 0x7F)
        return 0;  // no market prefix is shorter or outside ASCII
    const char prefix[3] = {char(code.at(0).unicode()), char(code.at(1).unicode()), '\0'};
    return Util::converMarket(prefix);
}

// Little-endian fields of bytes already taken whole from the reader (one
// bounds check for a row's fixed part or its column groups, not one per
// field).
struct FieldCursor {
    const uchar* p;
    [[gnu::always_inline]] int i32()
    {
        const int v = int(wire::u32At(p));
        p += 4;
        return v;
    }
    [[gnu::always_inline]] short i16()
    {
        const short v = short(wire::u16At(p));
        p += 2;
        return v;
    }
    [[gnu::always_inline]] int i8() { return int(qint8(*p++)); }
};

// The bytes of the fixed part after code and name.
constexpr qsizetype kFixedValueBytes = 1 + 1 + 6 * 4;

void readFixedRow(WireReader& r, bool withSectorId, StockList& row)
{
    // A code read over the same code keeps its string, and its market.
    const QChar* heldCode = row.code.constData();
    const bool hadCode = !row.code.isNull();
    r.ReadStringInto(row.code);
    if (!hadCode || row.code.constData() != heldCode)
        row.market = marketOf(row.code);
    r.ReadStringInto(row.name);
    const qsizetype n = kFixedValueBytes + (withSectorId ? kSectorIdBytes : 0);
    const QByteArrayView bytes = r.ReadBytes(n);
    if (bytes.size() != n)
        return;  // the reader has failed; the answer is dropped
    FieldCursor f{reinterpret_cast<const uchar*>(bytes.data())};
    row.bit = f.i8();
    row.nType = f.i8();
    row.lastcloseprice = f.i32();
    row.openprice = f.i32();
    row.newprice = f.i32();
    row.highprice = f.i32();
    row.lowprice = f.i32();
    row.amount = f.i32();
    if (withSectorId)
        row.pid = f.i16();
}

// The bytes of the column groups of a mask.
qsizetype groupBytes(quint16 mask)
{
    qsizetype n = 0;
    for (const FieldGroup& g : kFieldGroups)
        if (mask & g.bit)
            n += g.bytes;
    return n;
}

void readOptionalGroups(WireReader& r, quint16 mask, qsizetype bytesOfGroups, StockList& row)
{
    const QByteArrayView bytes = r.ReadBytes(bytesOfGroups);
    if (bytes.size() != bytesOfGroups)
        return;  // the reader has failed; the answer is dropped
    FieldCursor f{reinterpret_cast<const uchar*>(bytes.data())};
    if (mask & kFieldVol) {
        row.unit = f.i16();
        row.vol = f.i32();
    }
    if (mask & kFieldSellVol)
        row.sellvol = f.i32();
    if (mask & kFieldXS)
        row.xs = f.i32();
    if (mask & kFieldRatio)
        row.ratio = f.i16();
    if (mask & kFieldHS)
        row.hs = f.i16();
    if (mask & kFieldSpeedUp)
        row.speedUp = f.i16();
    if (mask & kFieldWB)
        row.wb = f.i16();
    if (mask & kFieldBulletin)
        row.bulletinNum = static_cast<short>(f.i8());
    if (mask & kFieldValuation) {
        row.syRatio = f.i32();
        row.sjRatio = f.i32();
    }
    if (mask & kFieldBestLevel) {
        row.sellone = f.i32();
        row.buyone = f.i32();
    }
    if (mask & kFieldPeriod) {
        row.zf7day = f.i32();
        row.hs7day = f.i32();
        row.zf30day = f.i32();
        row.hs30day = f.i32();
    }
    if (mask & kFieldDDE) {
        row.ddx = f.i16();
        row.ddy = f.i16();
        row.ddz = f.i32();
        row.ddx60 = f.i32();
        row.ddy60 = f.i32();
        row.ddxRedDayNum = static_cast<short>(f.i8());
        row.ddxRedNum = static_cast<short>(f.i8());
    }
    if (mask & kFieldCapital) {
        row.jeDay = f.i32();
        row.jeDayOut = f.i32();
        row.je5Day = f.i32();
        row.je5DayOut = f.i32();
        row.amount5Day = f.i32();
        row.je30Day = f.i32();
        row.je30DayOut = f.i32();
        row.amount30Day = f.i32();
    }
}

// Reads n rows after checking that n rows of at least minBytes each fit.
template <typename Row, typename ReadRow>
bool readRows(WireReader& r, int n, qsizetype minBytes, QList<Row>& rows, ReadRow readRow)
{
    if (n < 1)
        return r.ok();
    if (!r.ok() || qsizetype(n) * minBytes > r.remaining())
        return false;
    rows.reserve(n);
    for (int i = 0; i < n; ++i) {
        rows.emplace_back();
        readRow(rows.back());
    }
    return r.ok();
}

// readRows() over the rows already in `rows` (of an earlier answer): each
// kept row is reused, so a row whose code and name come again makes no new
// strings, and no row is made or freed while the count stays.
template <typename ReadRow>
bool readRowsOver(WireReader& r, int n, qsizetype minBytes, QList<StockList>& rows, ReadRow readRow)
{
    if (n < 1) {
        rows.clear();
        return r.ok();
    }
    if (!r.ok() || qsizetype(n) * minBytes > r.remaining())
        return false;
    const qsizetype kept = std::min<qsizetype>(rows.size(), n);
    rows.resize(n);
    for (qsizetype i = 0; i < n; ++i) {
        StockList& row = rows[i];
        if (i < kept)
            row.reuse();
        readRow(row);
    }
    return r.ok();
}

// Puts short rows into a destination list of code records (or of plain codes).
template <typename List>
void replaceIdRows(List& dest, const QList<StockID>& rows)
{
    using Item = typename List::value_type;
    List out;
    out.reserve(rows.size());
    for (const StockID& id : rows) {
        if constexpr (std::is_same_v<Item, QString>) {
            out.append(id.code);
        } else {
            Item item;
            item.type = id.type;
            item.code = id.code;
            item.name = id.name;
            out.append(std::move(item));
        }
    }
    dest = std::move(out);
}

// The codes of one request page: from pos, at most count of them.
void writeCodes(WireWriter& w, const QStringList& codes, int pos, int count)
{
    const int end = pos + std::min(count, int(codes.size()) - pos);
    for (int i = pos; i < end; ++i)
        w.WriteNSString(codes.at(i));
}

} // namespace

// --- families ------------------------------------------------------------------------------

DataEngineStockList::ListFamily DataEngineStockList::answerFamily(int kind)
{
    if (kind == kListHistory || kind == kListSelfSel)
        return ListFamily::SelfOrHistory;
    if (kind < kFirstSectorKind || kind > kLastSectorKind || kind == kListHKConnect ||
        kind == kListOptionSH || kind == kListOptionIndex)
        return ListFamily::Plain;
    return ListFamily::Sector;
}

bool DataEngineStockList::usesListBookkeeping(int kind)
{
    return kind < kFirstSectorKind || kind == kListHKConnect || kind == kListOptionSH ||
           kind == kListOptionIndex;
}

bool DataEngineStockList::firesList(int kind)
{
    return usesListBookkeeping(kind);
}

// --- requests ----------------------------------------------------------------------------------

void DataEngineStockList::sendStockListPacket(const QByteArray& body, bool bodyOk, int tagKind)
{
    sendPacket(kTypeStockList, body, bodyOk, tagKind);
}

void DataEngineStockList::requestStockList(unsigned short nType, unsigned short Field,
                                           unsigned short TypeId, char Direction,
                                           unsigned short Pos, unsigned short Num)
{
    DataEngine& e = self();
    const bool codeList = nType == kListHistory || nType == kListSelfSel;
    const QStringList& codes = nType == kListHistory ? e.historystocklist : e.selfselstocklist;
    const int n = codeList ? int(codes.size()) : int(Num);

    QByteArray body;
    WireWriter w(&body);
    w.WriteUnsignedShortNum(nType);
    w.WriteUnsignedShortNum(Field);
    STK_LISTTYPE = nType;

    if (codeList) {
        list_wRow = nType;
        list_wField = Field;
        list_wTypeid = TypeId;
        list_bDirect = Direction;
        w.WriteUnsignedShortNum(static_cast<unsigned short>(n));
        if (Pos < n)
            writeCodes(w, codes, Pos, kCodesPerPage);
    } else {
        w.WriteByte(static_cast<char>(TypeId & 0xFF));
        w.WriteByte(Direction);
        w.WriteUnsignedShortNum(Pos);
        w.WriteUnsignedShortNum(static_cast<unsigned short>(n));
        const auto keep = [&](int& row, int& field, int& typeId, int& direct, int& pos, int& num) {
            row = nType;
            field = Field;
            typeId = TypeId;
            direct = Direction;
            pos = Pos;
            num = n;
        };
        if (usesListBookkeeping(nType))
            keep(list_wRow, list_wField, list_wTypeid, list_bDirect, list_wPos, list_wNum);
        else
            keep(pk_wRow, pk_wField, pk_wTypeid, pk_bDirect, pk_wPos, pk_wNum);
    }

    // Only a self-selected list asked whole with more codes than one page
    // holds goes in two pages. (A plain list asked for more than 50 rows is
    // one page: as a "first page" its answer would be thrown away, and at a
    // later position appended to the rows of another page.)
    int tagKind = kTagWhole;
    if (nType == kListSelfSel && n > kCodesPerPage && Num > kCodesPerPage) {
        tagKind = Pos == 0 ? kTagFirstPage : kTagSecondPage;
        if (tagKind == kTagFirstPage)
            m_selfFirstPagePos = Pos;
    }
    sendStockListPacket(body, w.ok(), tagKind);
}

void DataEngineStockList::requestSelfStockList(unsigned short nType, unsigned short Pos,
                                               unsigned short Field, unsigned short Num,
                                               int reqType)
{
    const DataEngine& e = self();
    const QStringList& codes = nType == kListSelfSel ? e.selfselstocklist : e.historystocklist;
    const int n = int(codes.size());

    QByteArray body;
    WireWriter w(&body);
    w.WriteUnsignedShortNum(nType);
    w.WriteUnsignedShortNum(Field);
    w.WriteUnsignedShortNum(static_cast<unsigned short>(n));
    if (Num > 0 && Pos < n)
        writeCodes(w, codes, Pos, Num);
    sendStockListPacket(body, w.ok(), reqType);
}

// --- answers -------------------------------------------------------------------------------------

void DataEngineStockList::callParseStockList(QByteArrayView body, int tagType, int attrib,
                                             int dataType)
{
    Q_UNUSED(attrib);
    DataEngine& e = self();
    NetDataComm* comm = NetDataComm::Instance();

    if (body.isEmpty()) {
        comm->clearRequestObserver(dataType);
        if (tagType != kTagEditor)
            e.observer->fireNoData();
        return;
    }

    switch (tagType) {
    case kTagWhole: {
        comm->clearRequestObserver(dataType);
        if (!parseStockList(body, 0))
            return;
        const int kind = WireReader(body).ReadUnsignedShortNum();
        if (firesList(kind))
            e.observer->fireList(kTagWhole);
        else
            e.observer->firePlaneList();
        return;
    }
    case kTagFirstPage: {
        // The second page goes out only for a first page that arrived whole;
        // until its answer the request stays pending (no callback yet).
        if (list_wRow != kListSelfSel || !parseStockList(body, 0)) {
            comm->clearRequestObserver(dataType);
            return;
        }
        const int secondPos = m_selfFirstPagePos + kCodesPerPage;
        if (secondPos >= e.selfselstocklist.size()) {
            // Codes were removed meanwhile and the first page holds the whole
            // list; asking for an empty second page would make it a whole
            // (and empty) list again.
            comm->clearRequestObserver(dataType);
            e.observer->fireList(kTagWhole);
            return;
        }
        requestStockList(kListSelfSel, static_cast<unsigned short>(list_wField),
                         static_cast<unsigned short>(list_wTypeid), static_cast<char>(list_bDirect),
                         static_cast<unsigned short>(secondPos), 100);
        return;
    }
    case kTagSecondPage:
        comm->clearRequestObserver(dataType);
        if (parseStockList(body, 1))
            e.observer->fireList(kTagSecondPage);
        return;
    case kTagEditor:
    case kTagSearch:
    case kTagEditorAlt:
    case kTagHomePage:
        comm->clearRequestObserver(dataType);
        if (parseSelfStockList(body, tagType))
            e.observer->fireSelfStock(tagType);
        return;
    case kTagUnused:
    default:
        // Never asked for; the answer still ends the request.
        comm->clearRequestObserver(dataType);
        return;
    }
}

bool DataEngineStockList::parseStockList(QByteArrayView body, int type)
{
    const bool append = type != 0;
    WireReader r(body);
    const int kind = r.ReadUnsignedShortNum();
    quint16 mask = r.ReadUnsignedShortNum();
    const int total = r.ReadUnsignedShortNum();
    const int n = r.ReadShortNum();
    if (!r.ok())
        return dropped(kLongRows, "shorter than its head");

    const ListFamily family = answerFamily(kind);
    // Sector member rows carry the columns the request asked for, whatever
    // the answer says.
    if (family == ListFamily::Sector)
        mask = static_cast<quint16>(pk_wField);
    const bool withSectorId = kind == kListSectors;

    // Read over the rows of the answer before the last one, which take the
    // place of the destination's rows (these become the spare rows).
    QList<StockList>& rows = m_spareRows;
    const qsizetype bytesOfGroups = groupBytes(mask);
    const bool ok = readRowsOver(r, n, rowMinBytes(mask, withSectorId), rows, [&](StockList& row) {
        readFixedRow(r, withSectorId, row);
        readOptionalGroups(r, mask, bytesOfGroups, row);
    });
    if (!ok)
        return dropped(kLongRows, "rows run past the body");

    switch (family) {
    case ListFamily::SelfOrHistory: {
        QList<StockList>& dest = kind == kListSelfSel ? responseselfsellist : responsehistorylist;
        if (append) {
            stocklistcount += total;
            dest.append(rows);
        } else {
            stocklistcount = total;
            dest.swap(rows);
        }
        break;
    }
    case ListFamily::Plain:
        stocklistcount = total;
        if (append)
            stocklistlist.append(rows);
        else
            stocklistlist.swap(rows);
        break;
    case ListFamily::Sector:
        stocklistcountpk = total;
        if (append) {
            planklist.append(rows);
        } else {
            // The chosen sector's own row comes first.
            QList<StockList> members;
            const bool parentValid =
                parentPlantItemIndex >= 0 && parentPlantItemIndex < stocklistlist.size();
            members.reserve(rows.size() + (parentValid ? 1 : 0));
            if (parentValid)
                members.append(stocklistlist.at(parentPlantItemIndex));
            members.append(rows);
            planklist = std::move(members);
        }
        break;
    }
    return true;
}

bool DataEngineStockList::parseSelfStockList(QByteArrayView body, int tagType)
{
    WireReader r(body);
    const int kind = r.ReadShortNum();
    // The mask answers the home panel's, the search's or the editor's own
    // request: kept out of list_wField, which a list screen's refreshes
    // reuse (the home panel's mask 0 would take that list's columns away).
    (void)r.ReadShortNum();
    (void)r.ReadShortNum();  // not used
    const int n = r.ReadShortNum();
    if (!r.ok())
        return dropped(kShortRows, "shorter than its head");

    if (tagType == kTagHomePage) {
        const bool withSectorId = kind == kListSectors;
        QList<StockList> rows;
        const qsizetype minBytes = kFixedRowMinBytes + (withSectorId ? kSectorIdBytes : 0);
        if (!readRows(r, n, minBytes, rows,
                      [&](StockList& row) { readFixedRow(r, withSectorId, row); }))
            return dropped(kShortRows, "rows run past the body");
        mainpageselfselstocklist = std::move(rows);
        return true;
    }

    QList<StockID> rows;
    const bool ok = readRows(r, n, kIdRowMinBytes, rows, [&](StockID& id) {
        id.code = r.ReadString();
        id.name = r.ReadString();
        (void)r.ReadBtye();  // not used
        id.type = r.ReadBtye();
        r.skip(6 * 4);       // not used
    });
    if (!ok)
        return dropped(kShortRows, "rows run past the body");
    DataEngine& e = self();
    if (tagType == kTagSearch)
        replaceIdRows(e.securityQueryData, rows);
    else
        replaceIdRows(e.selstockeditlist, rows);
    return true;
}

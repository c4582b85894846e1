// Order book (2204), up/down counts (2206), main indices (2207), product
// categories (2937) and product lists (2938).
#include "market/engine/DataEngine.h"

#include "market/engine/DataEngineRequests.h"
#include "market/net/NetDataComm.h"
#include "util/Util.h"
#include "util/WireCodec.h"

#include <QtCore/QVariantList>

using market::engine_detail::dropped;
using market::engine_detail::rowsFit;
using market::engine_detail::sendCodeRequest;
using market::engine_detail::sendPacket;

namespace {

// Packet types of this family.
constexpr quint16 kTypeBuySell = 2204;          // order book of one security
constexpr quint16 kTypeUpDown = 2206;           // breadth of an index's market
constexpr quint16 kTypeIndex = 2207;            // main indices
constexpr quint16 kTypeProductCategory = 2937;  // product category tree
constexpr quint16 kTypeProductList = 2938;      // one page of products

// Smallest wire size of one repeated row, to check a count against the bytes
// left before anything is reserved.
constexpr qsizetype kBuySellLevelBytes = 4 + 4;
// Fifteen bytes: the name's two-byte length with no text, the byte read into bit, and three
// four-byte integers. A count of 10 is therefore refused when fewer than 150 bytes follow it.
constexpr qsizetype kIndexRowMinBytes = 2 + 1 + 4 + 4 + 4;
// Fifty-one bytes: two empty strings, one byte, one short and eleven four-byte integers. It must
// follow the reads in parseProductList. A value larger than the smallest real row would refuse
// good answers.
constexpr qsizetype kProductRowMinBytes = 2 + 2 + 1 + 2 + 6 * 4 + 4 + 2 * 4 + 2 * 4;

} // namespace

// --- requests ---------------------------------------------------------------------

void DataEngineIndex::requestBuySell(const QString& code)
{
    sendCodeRequest(kTypeBuySell, code);
}

void DataEngineIndex::requestUpDown(const QString& code)
{
    sendCodeRequest(kTypeUpDown, code);
}

void DataEngineIndex::requestIndex()
{
    sendPacket(kTypeIndex, QByteArray(), true, 0);
}

void DataEngineIndex::requestProductCategory()
{
    // No kind of its own: the header carries whatever tag the connection holds.
    sendPacket(kTypeProductCategory, QByteArray(), true, std::nullopt);
}

// The fields go out in a fixed order without names, so the writes below are the packet's layout.
void DataEngineIndex::requestProductList(unsigned int classId, unsigned short TypeId, char Direction,
                                         short Pos, short Num)
{
    QByteArray body;
    WireWriter writer(&body);
    // Ids are cut to the width of their wire field: classId 70000 goes out as 4464, and a TypeId
    // of 300 as 44 further down.
    writer.WriteShortNum(static_cast<short>(classId & 0xFFFF));
    // Direction before sort id: the reverse of the sorted-list request.
    writer.WriteByte(Direction);
    writer.WriteByte(static_cast<char>(TypeId & 0xFF));
    writer.WriteShortNum(Pos);
    writer.WriteShortNum(Num);

    // The answer holds a total and rows but not the page asked for, so the page is known from
    // these fields alone. They keep the uncut arguments and describe the latest request, even
    // while an answer to an earlier one is still on its way.
    pdt_wRow = static_cast<int>(classId);
    pdt_wTypeid = TypeId;
    pdt_bDirect = Direction;
    pdt_wPos = Pos;
    pdt_wNum = Num;
    sendPacket(kTypeProductList, body, writer.ok(), 2);
}

// --- answers ------------------------------------------------------------------------

void DataEngineIndex::callParseBuySell(QByteArrayView body, int tagType, int attrib, int dataType)
{
    Q_UNUSED(tagType);
    Q_UNUSED(attrib);
    const bool parsed = parseBuySell(body);
    // The Level-2 book is derived from buyselldata, so it is rebuilt after the parse has replaced
    // that and before observers hear of it. They then see both books from the same answer.
    if (parsed)
        addl2exBuySellInfo();
    // The answer came, good or not: its request is no longer pending.
    NetDataComm::Instance()->clearRequestObserver(dataType);
    // Fired after the pending entries are cleared, so a request that a handler makes from this
    // callback is not cleared with them.
    if (parsed)
        self().observer->fireBuySell();
}

// Reads into a local book and moves it into buyselldata at the very end, so a body that breaks off
// midway leaves the previous book whole.
bool DataEngineIndex::parseBuySell(QByteArrayView body)
{
    WireReader reader(body);
    auto book = std::make_unique<BuySellData>();
    book->lastclose = reader.ReadIntNum();
    const unsigned short n = reader.ReadUnsignedShortNum();
    // Checks the count against the bytes left before memory is reserved for it: ten levels need 80
    // bytes after the six-byte head.
    if (!rowsFit(reader, n, kBuySellLevelBytes))
        return dropped("order book", "levels run past the body");
    book->count = n;
    book->buysellitem.reserve(n);
    for (int i = 0; i < n; ++i) {
        BuySellItem item;
        item.price = reader.ReadIntNum();
        item.vol = reader.ReadIntNum();
        // Each level takes the book's last close along, so an item can be used apart from its
        // book.
        item.setBookLastclose(book->lastclose);
        book->buysellitem.append(item);
    }
    if (!reader.ok())
        return dropped("order book", "levels run past the body");
    buyselldata = std::move(book);
    return true;
}

void DataEngineIndex::addl2exBuySellInfo()
{
    auto info = std::make_unique<L2EXbuySellInfo>();
    // With a book of another size, or none, the new object still replaces the old one but its list
    // is empty. Readers must check the list's size before using a slot.
    if (buyselldata && buyselldata->buysellitem.size() == 10) {
        info->L2Exbuyselllist.resize(20);
        for (int k = 0; k < 10; ++k) {
            const BuySellItem& level = buyselldata->buysellitem.at(k);
            // Level 0 lands in slot 5 and level 9 in slot 14. Slots 0-4 and 15-19 stay as resize
            // made them.
            info->L2Exbuyselllist[k + 5].price = level.price;
            info->L2Exbuyselllist[k + 5].vol = level.vol;
        }
    }
    l2exbuysellinfo = std::move(info);
}

// Reads a fixed layout of 22 bytes, three shorts and four integers. One check at the end covers
// all the reads, and bytes after the last field are ignored.
bool DataEngineIndex::parseUpDown(QByteArrayView body)
{
    WireReader reader(body);
    auto info = std::make_unique<UpDownInfo>();
    info->uprise = reader.ReadShortNum();
    info->pin = reader.ReadShortNum();
    info->downfall = reader.ReadShortNum();
    info->ave = reader.ReadIntNum();
    info->qave = reader.ReadIntNum();
    info->marketamount = reader.ReadIntNum();
    info->qmarketamount = reader.ReadIntNum();
    if (!reader.ok())
        return dropped("up/down", "shorter than its fields");
    updowninfo = std::move(info);
    return true;
}

bool DataEngineIndex::parseIndex(QByteArrayView body)
{
    WireReader reader(body);
    const unsigned short n = reader.ReadUnsignedShortNum();
    if (!rowsFit(reader, n, kIndexRowMinBytes))
        return dropped("index", "rows run past the body");
    QList<IndexItem> rows;
    rows.reserve(n);
    // A row may be appended half read when the body ends inside it. That does no harm, because the
    // check after the loop then drops the whole local list.
    for (int i = 0; i < n && reader.ok(); ++i) {
        IndexItem item;
        item.indexname = reader.ReadString();
        item.bit = reader.ReadBtye();
        item.price = reader.ReadIntNum();
        item.closeprice = reader.ReadIntNum();
        item.amount = reader.ReadIntNum();
        rows.append(std::move(item));
    }
    if (!reader.ok())
        return dropped("index", "rows run past the body");
    indexlist = std::move(rows);
    return true;
}

bool DataEngineIndex::parseProductCategory(QByteArrayView body)
{
    WireReader reader(body);
    (void)reader.ReadUnsignedShortNum();  // not used
    QVariantList names, dspTypes, kindIds, nodeTypes, classIds;
    // There is no row count: entries follow each other until the body ends. A body with just the
    // leading short gives five empty lists and is accepted, while a stray byte at the end fails
    // the next read and drops the answer.
    while (reader.ok() && !reader.atEnd()) {
        const QString name = reader.ReadString();
        const int dspType = reader.ReadBtye();
        const int kindId = reader.ReadBtye();
        const int nodeType = reader.ReadBtye();
        // The id is read as a signed short, so 0x8001 is held as -32767. Passed back to
        // requestProductList, it is masked to 16 bits and goes out as 0x8001 again.
        const int classId = reader.ReadShortNum();
        // Checked before the first append, so the five lists keep the same length and one index
        // means the same category in each.
        if (!reader.ok())
            break;
        names.append(name);
        dspTypes.append(dspType);
        kindIds.append(kindId);
        nodeTypes.append(nodeType);
        classIds.append(classId);
    }
    if (!reader.ok())
        return dropped("product category", "an entry runs past the body");
    QVariantMap dic;
    dic.insert(QStringLiteral("Name"), names);
    dic.insert(QStringLiteral("DspType"), dspTypes);
    dic.insert(QStringLiteral("KindID"), kindIds);
    dic.insert(QStringLiteral("NodeType"), nodeTypes);
    dic.insert(QStringLiteral("ClassID"), classIds);
    dicProductCategory = std::move(dic);
    return true;
}

// Two counts lead the body: the total of the category, which may exceed this page, and the number
// of rows that follow. Just the second one drives the loop.
bool DataEngineIndex::parseProductList(QByteArrayView body)
{
    WireReader reader(body);
    const unsigned short total = reader.ReadUnsignedShortNum();
    const unsigned short n = reader.ReadUnsignedShortNum();
    if (!rowsFit(reader, n, kProductRowMinBytes))
        return dropped("product list", "rows run past the body");
    QList<ProductListItem> rows;
    rows.reserve(n);
    for (int i = 0; i < n && reader.ok(); ++i) {
        ProductListItem item;
        item.code = reader.ReadString();
        // The market is not sent on its own; it is derived from the first two characters of the
        // code just read.
        item.market = Util::converMarket(item.code.left(2));
        item.name = reader.ReadString();
        item.medain = reader.ReadBtye();
        item.unit = reader.ReadShortNum();
        item.newprice = reader.ReadIntNum();
        item.lastclose = reader.ReadIntNum();
        item.volume = reader.ReadIntNum();
        item.highprice = reader.ReadIntNum();
        item.lowprice = reader.ReadIntNum();
        item.openprice = reader.ReadIntNum();
        item.amount = reader.ReadIntNum();
        item.settlement = reader.ReadIntNum();
        item.ysettlement = reader.ReadIntNum();
        item.position = reader.ReadIntNum();
        item.yposition = reader.ReadIntNum();
        rows.append(std::move(item));
    }
    if (!reader.ok())
        return dropped("product list", "rows run past the body");
    // The total changes together with the rows, so both come from the same answer.
    productlistcount = total;
    productlist = std::move(rows);
    return true;
}

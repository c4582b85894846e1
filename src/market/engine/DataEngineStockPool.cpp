// Stock-pool (2949-2953) and prompt-text (2947) packets.
#include "market/engine/DataEngine.h"

#include "market/engine/DataEngineRequests.h"
#include "market/net/IMarketApplication.h"
#include "util/Util.h"
#include "util/WireCodec.h"
#include "market/engine/EngineFiles.h"

#include <QtCore/QVariantList>

#include <algorithm>

using market::engine_detail::dropped;
using market::engine_detail::rowsFit;
using market::engine_detail::sendPacket;

namespace {

// Packet types of this family.
constexpr quint16 kTypePromptText = 2947;     // server-supplied prompt texts
constexpr quint16 kTypeSPoolConfig = 2949;    // pools and their sub-pools
constexpr quint16 kTypeSPoolStockList = 2950; // members of a sub-pool, plain list
constexpr quint16 kTypeSPoolList = 2951;      // members of a sub-pool, panel with charts
constexpr quint16 kTypeSPoolNewer = 2952;     // newest pool-entry notice
constexpr quint16 kTypeSPoolMessageNote = 2953;  // text-message alert subscription

// Smallest wire size of each repeated part, to check a count against the
// bytes left before anything is reserved.
constexpr qsizetype kPromptMinBytes = 1 + 2;
// Two empty strings at two bytes each, the pool id and the sub-pool count: 8 bytes. Longer strings
// only add to this, so a count that fails the test against it cannot be honest. Any field added to
// the pool loop of parseSPoolConfig has to be added here too.
constexpr qsizetype kPoolMinBytes = 2 + 2 + 2 + 2;
constexpr qsizetype kSubPoolMinBytes = 2 + 2 + 2 + 1 + 4;
// The 40 bytes are the quote of readMemberQuote (two strings, two single bytes, the unit and six
// i32) plus in_time and in_price, hence eight i32.
constexpr qsizetype kPoolStockRowMinBytes = 2 + 2 + 1 + 1 + 2 + 8 * 4;
// Here the seventh i32 is highprice and the closing 2 is the count of pool entries. Pool entries
// and the chart block are left out because a row may have none; each is checked when it is
// reached.
constexpr qsizetype kPanelRowMinBytes = 2 + 2 + 1 + 1 + 2 + 7 * 4 + 2;
constexpr qsizetype kPoolEntryBytes = 2 + 4 + 4;
constexpr qsizetype kMinutePointBytes = 4 + 4;
constexpr qsizetype kKlineBarBytes = 5 * 4;

// Top bit of a chart block's attach byte: the count that follows is the
// number of points, not their byte size.
constexpr int kAttachCountFlag = 0x80;

// Keys under which the last notice id and the accepted alert bits are kept in the user file.
// Renaming one leaves the value already saved under the old name unread.
const QString kNewerIdKey = QStringLiteral("spNewerId");
const QString kMsgSuperKey = QStringLiteral("MsgSuperSPool");

// Names of the answers in the log.
constexpr char kPromptAnswer[] = "prompt text";
constexpr char kConfigAnswer[] = "stock-pool configuration";
constexpr char kStockListAnswer[] = "stock-pool member list";
constexpr char kPanelAnswer[] = "stock-pool panel";
constexpr char kNewerAnswer[] = "stock-pool notice";
constexpr char kMessageNoteAnswer[] = "stock-pool text-message alert";

// A body of one i32.
void sendIntRequest(quint16 type, int value)
{
    QByteArray body;
    WireWriter w(&body);
    w.WriteIntNum(value);
    sendPacket(type, body, w.ok(), 0);
}

// The quote both kinds of member row start with: code, name, type, decimal
// count, unit, then six i32 prices and amounts up to the latest price.
template <typename Row>
void readMemberQuote(WireReader& r, Row& item)
{
    // The order of these reads is the wire layout and must not change. Afterwards the reader
    // stands at the fields in which the two row kinds differ: in_time and in_price for the plain
    // list, highprice and the pool entries for the panel.
    item.code = r.ReadString();
    item.name = r.ReadString();
    item.nType = r.ReadBtye();
    item.median = r.ReadBtye();
    item.unit = r.ReadShortNum();
    item.lastclose = r.ReadIntNum();
    item.stopprice = r.ReadIntNum();
    item.stopfall = r.ReadIntNum();
    item.yposition = r.ReadIntNum();
    item.totalequity = r.ReadIntNum();
    item.newprice = r.ReadIntNum();
}

// One chart block of a panel row. False when it is malformed.
bool readChart(WireReader& r, SPoolPoolInfoItem& item)
{
    const int attach = r.ReadBtye();
    const short n = r.ReadShortNum();
    if (!r.ok())
        return false;
    // The low seven bits are the chart type and the top bit tells how to read n. With the bit set,
    // n = 240 means 240 points. Without it n is a byte size: 1920 gives 1920 / 8 = 240 minute
    // points or 1920 / 20 = 96 bars.
    item.attachType = attach & 0x7F;
    int count = 0;
    if (attach & kAttachCountFlag)
        count = n;
    else
        count = item.attachType == kSPoolChartMinute ? n / int(kMinutePointBytes) : n / int(kKlineBarBytes);
    const bool bars = item.attachType == kSPoolChartKline;
    // Must come before the reserve, since the count is taken from the packet and may ask for more
    // points than the body holds.
    if (!rowsFit(r, count, bars ? kKlineBarBytes : kMinutePointBytes))
        return false;
    item.length = short(count);
    item.klineOrmin.reserve(count);
    for (int k = 0; k < count; ++k) {
        // Every point starts with a date and one price; only a bar goes on with three more prices.
        // For other points those three keep what SPoolPoolKlineInfo starts them with.
        SPoolPoolKlineInfo point;
        point.date = r.ReadIntNum();
        point.price = r.ReadIntNum();
        if (bars) {
            point.highprice = r.ReadIntNum();
            point.lowprice = r.ReadIntNum();
            point.closeprice = r.ReadIntNum();
        }
        item.klineOrmin.append(point);
    }
    return r.ok();
}

} // namespace

// Keys of dicStockPoolList. The lists under the first four have one entry per pool, those under
// the other five one entry per sub-pool.
const QString DataEngineStockPool::kPoolName = QStringLiteral("poolName");
const QString DataEngineStockPool::kPoolDesc = QStringLiteral("poolDesc");
const QString DataEngineStockPool::kPoolId = QStringLiteral("poolId");
const QString DataEngineStockPool::kPoolNum = QStringLiteral("poolNum");
const QString DataEngineStockPool::kSpoolName = QStringLiteral("spoolName");
const QString DataEngineStockPool::kSpoolDesc = QStringLiteral("spoolDesc");
const QString DataEngineStockPool::kSpoolId = QStringLiteral("spoolId");
const QString DataEngineStockPool::kDspType = QStringLiteral("dspType");
const QString DataEngineStockPool::kRgbVal = QStringLiteral("rgbVal");

// --- requests ---------------------------------------------------------------------

void DataEngineStockPool::requestPromptText()
{
    sendPacket(kTypePromptText, QByteArray(), true, 0);
}

void DataEngineStockPool::requestSPoolConfig()
{
    sendPacket(kTypeSPoolConfig, QByteArray(), true, 0);
}

void DataEngineStockPool::requestSPoolStockList(short id, short pos, short num)
{
    QByteArray body;
    WireWriter w(&body);
    w.WriteShortNum(id);
    w.WriteShortNum(pos);
    w.WriteShortNum(num);
    // The answer carries the pool id and the total but no start position, so the page asked for is
    // known only from these fields. A second request overwrites them even if the first is still
    // unanswered.
    spl_wId = id;
    spl_wPos = pos;
    spl_wNum = num;
    sendPacket(kTypeSPoolStockList, body, w.ok(), 0);
}

void DataEngineStockPool::requestSPoolList(short id, short pos, short num, char minuteorkline, char kline)
{
    QByteArray body;
    WireWriter w(&body);
    w.WriteShortNum(id);
    w.WriteShortNum(pos);
    w.WriteShortNum(num);
    w.WriteByte(minuteorkline);
    w.WriteByte(kline);
    splp_wId = id;
    splp_wPos = pos;
    splp_wNum = num;
    // The chart choice is remembered along with the page; the kline argument is only sent and has
    // to be passed again with each request.
    splp_minOrKline = minuteorkline;
    sendPacket(kTypeSPoolList, body, w.ok(), 0);
}

void DataEngineStockPool::requestSPoolNewer(int id)
{
    sendIntRequest(kTypeSPoolNewer, id);
}

// The bits are sent but not stored here. When the server accepts, parseSPoolMessageNote takes the
// new setting from tmpMsg, so tmpMsg must hold the same bits by the time the answer arrives.
void DataEngineStockPool::requestSPoolMessageNote(int bits)
{
    sendIntRequest(kTypeSPoolMessageNote, bits);
}

// Polls for a newer notice if the alert switch belonging to the current stockPoolIndex is on. With
// index 1, nSuperSPool2 at 1 and spNewerStatusId at 37, a request with the body 37 goes out; any
// other index, or a switch not equal to 1, sends nothing.
void DataEngineStockPool::refreshStockPoolAlert()
{
    const DataEngine& e = self();
    int alertSwitch = 0;
    switch (stockPoolIndex) {
    case 0: alertSwitch = e.nSuperSPool1; break;
    case 1: alertSwitch = e.nSuperSPool2; break;
    case 2: alertSwitch = e.nSuperSPoolNewer; break;
    default: return;
    }
    if (alertSwitch == 1)
        requestSPoolNewer(e.spNewerStatusId);
}

// Linear search of the last prompt answer. The first entry wins if an id occurs twice, and an
// unknown id, or a call before any answer, gives an empty string.
QString DataEngineStockPool::getPromptTextByID(int id) const
{
    for (const PromptTextItem& item : prompttextlist)
        if (item.prmpt_infoid == id)
            return item.prmpt_data;
    return QStringLiteral("");
}

// --- answers ------------------------------------------------------------------------

bool DataEngineStockPool::parsePromptText(QByteArrayView body)
{
    WireReader r(body);
    const quint16 count = r.ReadUnsignedShortNum();
    if (!rowsFit(r, count, kPromptMinBytes))
        return dropped(kPromptAnswer, "texts run past the body");
    // Rows are gathered in a local list and moved into prompttextlist only once the whole body has
    // parsed, so a malformed answer leaves the earlier texts in place. The other parses here work
    // the same way.
    QList<PromptTextItem> texts;
    texts.reserve(count);
    for (int i = 0; i < count; ++i) {
        PromptTextItem item;
        item.prmpt_infoid = r.ReadBtye();
        item.prmpt_data = r.ReadString();
        texts.append(std::move(item));
    }
    if (!r.ok())
        return dropped(kPromptAnswer, "texts run past the body");
    prompttextlist = std::move(texts);
    return true;
}

bool DataEngineStockPool::parseSPoolConfig(QByteArrayView body)
{
    WireReader r(body);
    QVariantList poolName, poolDesc, poolId, poolNum;
    // Sub-pools of all pools are laid end to end in these lists; poolNum alone tells where one
    // pool stops. If poolNum holds 2 and 3, the second pool owns entries 2 to 4 of each sub-pool
    // list. All five must therefore grow together.
    QVariantList spoolName, spoolDesc, spoolId, dspType, rgbVal;
    const quint16 pools = r.ReadUnsignedShortNum();
    if (!rowsFit(r, pools, kPoolMinBytes))
        return dropped(kConfigAnswer, "pools run past the body");
    for (int p = 0; p < pools; ++p) {
        poolName.append(r.ReadString());
        poolDesc.append(r.ReadString());
        poolId.append(int(r.ReadShortNum()));
        const quint16 subPools = r.ReadUnsignedShortNum();
        poolNum.append(int(subPools));
        if (!rowsFit(r, subPools, kSubPoolMinBytes))
            return dropped(kConfigAnswer, "sub-pools run past the body");
        for (int s = 0; s < subPools; ++s) {
            spoolName.append(r.ReadString());
            spoolDesc.append(r.ReadString());
            spoolId.append(int(r.ReadShortNum()));
            dspType.append(r.ReadBtye());
            rgbVal.append(r.ReadIntNum());
        }
    }
    // The size checks count strings as empty, so longer strings can still run past the end inside
    // the loops. This last test catches that before the map is replaced.
    if (!r.ok())
        return dropped(kConfigAnswer, "pools run past the body");
    // Every key is present after any answer, even one without pools.
    dicStockPoolList = QVariantMap{
        {kPoolName, poolName},   {kPoolDesc, poolDesc},   {kPoolId, poolId},
        {kPoolNum, poolNum},     {kSpoolName, spoolName}, {kSpoolDesc, spoolDesc},
        {kSpoolId, spoolId},     {kDspType, dspType},     {kRgbVal, rgbVal},
    };
    return true;
}

bool DataEngineStockPool::parseSPoolStockList(QByteArrayView body)
{
    WireReader r(body);
    auto list = std::make_unique<SPoolStockList>();
    list->poolId = r.ReadShortNum();
    list->stockNum = r.ReadShortNum();
    list->date = r.ReadIntNum();
    list->num = r.ReadShortNum();
    // stockNum is the size of the whole sub-pool, num the rows in this page. A negative num is
    // taken as an empty page.
    const int rows = std::max<int>(list->num, 0);
    if (!rowsFit(r, rows, kPoolStockRowMinBytes))
        return dropped(kStockListAnswer, "rows run past the body");
    list->listItems.reserve(rows);
    for (int i = 0; i < rows; ++i) {
        SPoolStockListItem item;
        readMemberQuote(r, item);
        item.in_time = r.ReadIntNum();
        item.in_price = r.ReadIntNum();
        list->listItems.append(std::move(item));
    }
    if (!r.ok())
        return dropped(kStockListAnswer, "rows run past the body");
    spl_wTotalnum = list->stockNum;
    // Replaces the previous answer's object, so a raw pointer to its rows must not be kept across
    // this call. The total is copied out first because list is empty after the move.
    spStockList = std::move(list);
    return true;
}

bool DataEngineStockPool::parseSPoolList(QByteArrayView body)
{
    WireReader r(body);
    auto list = std::make_unique<SPoolPoolInfo>();
    list->poolId = r.ReadShortNum();
    list->totalNum = static_cast<short>(r.ReadUnsignedShortNum());
    // The loop runs on this unsigned count and not on list->num, which as a short turns negative
    // above 32767.
    const quint16 rows = r.ReadUnsignedShortNum();
    list->num = static_cast<short>(rows);
    list->date = r.ReadIntNum();
    // Decides the row layout below: with 1 each row ends in a chart block, with any other value no
    // row has one.
    list->minuteorkline = r.ReadBtye() == 1 ? 1 : 0;
    if (!rowsFit(r, rows, kPanelRowMinBytes))
        return dropped(kPanelAnswer, "rows run past the body");
    list->listItems.reserve(rows);
    for (int i = 0; i < rows; ++i) {
        SPoolPoolInfoItem item;
        readMemberQuote(r, item);
        item.highprice = r.ReadIntNum();
        const quint16 pools = r.ReadUnsignedShortNum();
        item.poolnum = static_cast<short>(pools);
        if (!rowsFit(r, pools, kPoolEntryBytes))
            return dropped(kPanelAnswer, "pool entries run past the body");
        item.subItems.reserve(pools);
        for (int k = 0; k < pools; ++k) {
            SPoolPoolInfoSubItem sub;
            sub.poolId = r.ReadShortNum();
            sub.in_time = r.ReadIntNum();
            sub.in_price = r.ReadIntNum();
            item.subItems.append(std::move(sub));
        }
        // The flag is tested first because readChart consumes bytes; called on an answer without
        // charts it would eat the start of the next row.
        if (list->minuteorkline == 1 && !readChart(r, item))
            return dropped(kPanelAnswer, "a chart block is malformed or runs past the body");
        list->listItems.append(std::move(item));
    }
    if (!r.ok())
        return dropped(kPanelAnswer, "rows run past the body");
    splp_wTotalnum = list->totalNum;
    spPoolList = std::move(list);
    return true;
}

bool DataEngineStockPool::parseSPoolNewer(QByteArrayView body)
{
    WireReader r(body);
    auto info = std::make_unique<SPoolNewerInfo>();
    info->status = r.ReadIntNum();
    info->code = r.ReadString();
    info->poolId = r.ReadShortNum();
    info->prompt = r.ReadString();
    if (!r.ok())
        return dropped(kNewerAnswer, "shorter than its fields");
    // refreshStockPoolAlert sends this id with its next poll. It is set only after the body has
    // parsed, so a broken notice does not move the polling position.
    self().spNewerStatusId = info->status;
    // So that the first poll after a restart goes on from this notice; a
    // missing settings file is not created here.
    Util::saveFile(Util::getFilePath(enginefiles::kUserFile), {info->status}, {kNewerIdKey});
    // Has to stay last: the lines above still read info->status, and info is null after the move.
    spNewerInfo = std::move(info);
    return true;
}

bool DataEngineStockPool::parseSPoolMessageNote(QByteArrayView body)
{
    WireReader r(body);
    const int status = r.ReadBtye();
    if (!r.ok())
        return dropped(kMessageNoteAnswer, "no status byte");
    // Kept for refusals as well as for success. The return value only says that the answer could
    // be read, so a refused subscription also returns true.
    sp_MsgNoteStatus = status;

    const QString failed = QStringLiteral("短信预警提示设置失败!\n");
    QString message;
    switch (status) {
    case 0:
        // Only status 0 makes the pending bits the current setting and saves them. After a refusal
        // both the engine's value and the user file stay as they were.
        self().nMsgSuperSPool = tmpMsg;
        Util::saveFile(Util::getFilePath(enginefiles::kUserFile), {tmpMsg}, {kMsgSuperKey});
        message = QStringLiteral("短信预警提示设置成功!");
        break;
    case 1: message = failed + QStringLiteral("错误原因:用户未登录."); break;
    case 2: message = failed + QStringLiteral("错误原因:用户无此权限."); break;
    default: message = failed + QStringLiteral("错误原因:其它未知原因."); break;
    }
    // Without an application object the result is still stored; only the message is left out.
    if (IMarketApplication* app = marketApplication())
        app->showStockPoolAlert(QStringLiteral("系统提示"), message);
    return true;
}

/*
 * Builds and reads the packets around the quotes: interface texts, server time, usage reports,
 * push alerts, account appointments, branch offices, the ticker page and the login id, and it
 * keeps the traffic counters. Usage and push requests are wrapped as a sub-item by
 * doSendSubtypeItem and sent through requestUniversalCommData; their answers come back through
 * parserUniversalCommData, which hands the data to a parser by sub-type. Parsers read into locals
 * and store when the whole body has been read. Branch office answers do not name their city, so
 * those requests go out one at a time and are matched with the one that is out.
 */
#include "market/engine/DataEngine.h"

#include "market/engine/DataEngineRequests.h"
#include "market/net/MarketPacket.h"
#include "market/net/NetDataComm.h"
#include "platform/Bundle.h"
#include "platform/Clock.h"
#include "platform/PlistStore.h"
#include "util/Util.h"
#include "util/WireCodec.h"
#include "market/engine/EngineFiles.h"

#include <QtCore/QFile>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QJsonParseError>
#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>

#include <algorithm>
#include <optional>

using market::engine_detail::sendPacket;

namespace {

constexpr quint16 kUITextType = 2954;
constexpr quint16 kSalesDepartmentType = 1004;
constexpr int kSubtypeUsageReport = 103;
constexpr int kSubtypeStartup = 104;
constexpr int kMaxTerminalChars = 19;  // a device identifier

const QString kUICrcKey = QStringLiteral("UI_CRC");
const QString kSubExtendKey = QStringLiteral("SubExtend");
// Traffic counters in user.plist (kilobytes), and the day and month they count.
const QString kDayWifiKey = QStringLiteral("daywifinetdata");
const QString kMonthWifiKey = QStringLiteral("monthdaywifinetdata");
const QString kAllWifiKey = QStringLiteral("allwifinetdata");
const QString kDayNotWifiKey = QStringLiteral("daynotwifinetdata");
const QString kMonthNotWifiKey = QStringLiteral("monthnotwifinetdata");
const QString kAllNotWifiKey = QStringLiteral("allnotwifinetdata");
const QString kDayCountKey = QStringLiteral("daycount");
const QString kMonthCountKey = QStringLiteral("monthcount");

// The text as the zero-terminated UTF-8 string the wire format expects: a
// U+0000 inside ends it.
void writeCString(WireWriter& w, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    w.WriteString(utf8.constData());
}

// The number at the start of a text, after blanks ("116.39" and "116.39 E"
// give 116.39); 0 when it starts with none.
double leadingDouble(const QString& text)
{
    // Compiled once and kept. Just the captured group is converted, so leading blanks and trailing
    // text do not matter; a text such as "-" or "abc" does not match and gives 0.
    static const QRegularExpression kLeadingNumber(
        QStringLiteral("^\\s*([+-]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][+-]?\\d+)?)"));
    const QRegularExpressionMatch match = kLeadingNumber.match(text);
    if (!match.hasMatch())
        return 0;
    bool ok = false;
    // The C locale keeps the dot as decimal sign whatever the user's language is. A number too
    // large for a double, such as "1e999", fails the conversion and becomes 0.
    const double value = QLocale::c().toDouble(match.capturedView(1), &ok);
    return ok ? value : 0;
}

// The text between a marker and a closing text, without the one character
// right after the marker and the one right before the closing text. Empty
// when either is missing or nothing is left between them.
QString between(const QString& text, QStringView open, QStringView close, Qt::CaseSensitivity openCase,
                Qt::CaseSensitivity closeCase)
{
    const qsizetype at = text.indexOf(open, 0, openCase);
    if (at < 0)
        return QString();
    // The extra one skips the opening quote or blank. For <card title="News"> the rest begins with
    // News, the closing text is found at 5, and left(4) gives News.
    const QString rest = text.mid(at + open.size() + 1);
    const qsizetype end = rest.indexOf(close, 0, closeCase);
    // Guards the left(end - 1) below: with end at 0 it would be left(-1), which returns the whole
    // rest instead of nothing.
    if (end < 1)
        return QString();
    return rest.left(end - 1);
}

// A number given as a number, a boolean or a numeric text (its leading
// number, as the screens' text fields hold it); nothing otherwise.
std::optional<double> numberOf(const QVariant& value)
{
    // A missing key arrives as an invalid variant and gives nothing, so the caller can apply its
    // default. A text without a number is not missing: it gives 0.
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double:
        return value.toDouble();
    case QMetaType::QString:
        return leadingDouble(value.toString());
    default:
        return std::nullopt;
    }
}

} // namespace

// --- interface texts ----------------------------------------------------------------

void DataEngineInfo::requestUITextInfo(short textNo, short crcText, int type)
{
    // The body is the text's number and the checksum passed in. The argument named type becomes
    // the tag kind of the packet; the packet type is fixed.
    QByteArray payload;
    WireWriter w(&payload);
    w.WriteShortNum(textNo);
    w.WriteShortNum(crcText);
    sendPacket(kUITextType, payload, w.ok(), type);
}

bool DataEngineInfo::parseUITextInfo(QByteArrayView body)
{
    WireReader r(body);
    const short crc = r.ReadShortNum();
    const QString text = r.ReadString();
    if (!r.ok()) {
        qCWarning(lcDataEngine) << "interface text 2954 dropped: body of" << body.size() << "bytes ends early";
        return false;
    }
    // Checksum and text are replaced together, after the whole body was read, so the checksum in
    // memory belongs to the text in memory.
    self().nCrcText = crc;
    uiTextString = text;
    // Only an existing settings file takes the checksum; it is created elsewhere.
    Util::saveFile(Util::getFilePath(enginefiles::kUserFile), {int(crc)}, {kUICrcKey});
    return true;
}

// Always returns two elements, title first. Either may be empty, so callers can index the list
// without checking its size but must expect empty texts.
QStringList DataEngineInfo::parseWMLData(const QString& text)
{
    QString plain = text;
    // Line breaks are removed before the search, so they neither appear in the result nor count as
    // the one character that is cut at each end.
    plain.remove(QStringLiteral("<br/>"));
    const QString title = between(plain, u"<card title=", u">", Qt::CaseInsensitive, Qt::CaseInsensitive);
    // The markers are found in either case, but the closing paragraph tag in lower case alone. One
    // character is cut at each end here too: a paragraph holding " Hi " gives "Hi".
    const QString paragraph = between(plain, u"<p>", u"</p>", Qt::CaseInsensitive, Qt::CaseSensitive);
    return {title, paragraph};
}

// --- server time --------------------------------------------------------------------

bool DataEngineInfo::parseServerTime(QByteArrayView body)
{
    // The layout is seven bytes: a two-byte year, then one unsigned byte each for month, day,
    // hour, minute and second. The engine's fields are set after the check, so a short body cannot
    // mix old and new time.
    WireReader r(body);
    const short year = r.ReadShortNum();
    const quint8 month = r.ReadUnsignedByte();
    const quint8 day = r.ReadUnsignedByte();
    const quint8 hour = r.ReadUnsignedByte();
    const quint8 minute = r.ReadUnsignedByte();
    const quint8 second = r.ReadUnsignedByte();
    if (!r.ok()) {
        qCWarning(lcDataEngine) << "server time 2963 dropped: body of" << body.size() << "bytes, 7 needed";
        return false;
    }
    DataEngine& e = self();
    e.nYear = year;
    e.nMonth = month;
    e.nDay = day;
    e.nHour = hour;
    e.nMinute = minute;
    e.nSecond = second;
    return true;
}

// --- traffic counters -----------------------------------------------------------------

void DataEngineInfo::initNetData()
{
    const auto settings = PlistStore::readFile(Util::getFilePath(enginefiles::kUserFile));
    // Without a readable file an empty map is passed on, which starts all counters at 0 and leaves
    // day and month empty.
    netdatainit(settings ? settings->toMap() : QVariantMap());
}

void DataEngineInfo::netdatainit(const QVariantMap& settings)
{
    // Starts from a fresh object, so nothing counted earlier in memory survives a reload. A key
    // absent from the settings reads as 0 or as an empty text.
    netdata = NetDataCount();
    netdata.day = settings.value(kDayCountKey).toString();
    netdata.month = settings.value(kMonthCountKey).toString();
    netdata.day_wifi_netdata = settings.value(kDayWifiKey).toDouble();
    netdata.month_wifi_netdata = settings.value(kMonthWifiKey).toDouble();
    netdata.all_wifi_netdata = settings.value(kAllWifiKey).toDouble();
    netdata.day_notwifi_netdata = settings.value(kDayNotWifiKey).toDouble();
    netdata.month_notwifi_netdata = settings.value(kMonthNotWifiKey).toDouble();
    netdata.all_notwifi_netdata = settings.value(kAllNotWifiKey).toDouble();
    // Called last, when the stored day, month and counters are all in place.
    netdata.setDayAndMonthNetData();
}

// Moves the engine's raw totals into netdata and writes the result into the given map, leaving its
// other keys alone. The totals are zero afterwards, so a second call straight away adds just what
// the sockets counted in between.
void DataEngineInfo::netDataSetValue(QVariantMap& settings)
{
    DataEngine& e = self();
    // exchange, not read-then-clear: the socket threads keep adding.
    quint32 wifiSent = e.wifi_sendDataTotal.exchange(0);
    quint32 wifiReceived = e.wifi_recvDataTotal.exchange(0);
    quint32 otherSent = e.notwifi_sendDataTotal.exchange(0);
    quint32 otherReceived = e.notwifi_recvDataTotal.exchange(0);
    netdata.countWifiNetData(wifiSent, wifiReceived);
    netdata.countNotWifiNetData(otherSent, otherReceived);

    settings.insert(kDayWifiKey, netdata.day_wifi_netdata);
    settings.insert(kMonthWifiKey, netdata.month_wifi_netdata);
    settings.insert(kAllWifiKey, netdata.all_wifi_netdata);
    settings.insert(kDayNotWifiKey, netdata.day_notwifi_netdata);
    settings.insert(kMonthNotWifiKey, netdata.month_notwifi_netdata);
    settings.insert(kAllNotWifiKey, netdata.all_notwifi_netdata);
    settings.insert(kDayCountKey, netdata.day);
    settings.insert(kMonthCountKey, netdata.month);
}

void DataEngineInfo::netdatasave()
{
    const QString path = Util::getFilePath(enginefiles::kUserFile);
    // The file also holds other settings, such as the text checksum and the extension value, so it
    // is read, changed and written back whole.
    const auto file = PlistStore::readFile(path);
    // Returns before the engine's totals are taken. Without a settings file they go on adding up
    // and are counted at the first save that finds one.
    if (!file || file->typeId() != QMetaType::QVariantMap)
        return;
    QVariantMap settings = file->toMap();
    netDataSetValue(settings);
    // A failed write loses nothing while the program runs: the amounts are already in netdata and
    // go out with the next save.
    if (!PlistStore::writeFile(path, settings, true))
        qCWarning(lcDataEngine) << "traffic counters not saved: cannot write" << enginefiles::kUserFile;
    netdata.setDayAndMonthNetData();
}

void DataEngineInfo::clearAllNetData()
{
    // Clears both places that hold traffic, the raw totals not yet counted and the sums in
    // netdata. Clearing just one would bring old amounts back at the next save.
    DataEngine& e = self();
    e.wifi_sendDataTotal = 0;
    e.wifi_recvDataTotal = 0;
    e.notwifi_sendDataTotal = 0;
    e.notwifi_recvDataTotal = 0;
    netdata.clearNetData();
}

// --- universal packets ------------------------------------------------------------------

void DataEngineInfo::requestUniversalCommData(int type, quint8 resultTag, QByteArrayView subItem, quint16 attrs,
                                              int reqType)
{
    // The payload is the result tag, followed by the sub-item when it has data.
    QByteArray payload;
    payload.append(char(resultTag));
    // Offset 4 of the sub-item is the data length that doSendSubtypeItem wrote after the sub-type
    // and the attribute. The size test comes first so that the read stays inside the view. With a
    // length of 0 the head is left out as well, and the payload is the tag byte alone.
    const bool hasData = subItem.size() > kSubItemHeadSize
        && wire::u16At(reinterpret_cast<const uchar*>(subItem.data()) + 4) != 0;
    if (hasData)
        payload.append(subItem);
    // A caller's non-zero attributes win. Zero means the default, which is a value of its own for
    // the start-up statistics and 0 for other sub-types.
    const quint16 attributes = attrs != 0 ? attrs : (reqType == kSubtypeStartup ? kSubtype104Attributes : 0);
    sendPacket(quint16(type), payload, true, 0, attributes);
}

// Puts the ten-byte head before the data: sub-type, attribute, data length and extension value.
// Three bytes of data thus make a sub-item of 13 bytes.
void DataEngineInfo::doSendSubtypeItem(int type, quint8 resultTag, int reqType, quint16 attr, quint32 exendAttr,
                                       QByteArrayView data)
{
    // Checked before the size is narrowed to the 16-bit length field; a wrapped length would no
    // longer match the data behind it.
    if (data.size() > kMaxSubItemData) {
        qCWarning(lcDataEngine) << "universal sub-type" << reqType << "not sent:" << data.size()
                                << "bytes of data, at most" << kMaxSubItemData;
        return;
    }
    QByteArray subItem;
    WireWriter w(&subItem);
    w.WriteUnsignedShortNum(quint16(reqType));
    // The sub-item's own attribute is always 0 here. The attr argument belongs to the packet and
    // is passed on to requestUniversalCommData.
    w.WriteUnsignedShortNum(0);
    w.WriteUnsignedShortNum(quint16(data.size()));
    w.WriteUnsignedIntNum(exendAttr);
    w.WriteBytes(data);
    requestUniversalCommData(type, resultTag, subItem, attr, reqType);
}

// Network type 1 decides first and gives 2, even when the proxy is switched on. The proxy flag is
// looked at for other network types and gives 1 or 0.
int DataEngineInfo::currentUsageNetType()
{
    const NetDataComm* comm = NetDataComm::Instance();
    if (comm->nNetWorkType == 1)
        return 2;
    return comm->isProxyEnalbe ? 1 : 0;
}

void DataEngineInfo::requestSubtype104(int type, int ip, const QString& name, const QString& mobile,
                                       const QString& terminal, const QString& platId,
                                       const QString& terminalType, const QString& version, int netType,
                                       quint8 resultTag)
{
    QByteArray data;
    WireWriter w(&data);
    // The receiver tells the fields apart by their order alone, so a write must not be moved or
    // left out; an empty text still takes its place.
    w.WriteIntNum(ip);
    writeCString(w, name);
    writeCString(w, mobile);
    writeCString(w, terminal.left(kMaxTerminalChars));
    writeCString(w, platId);
    writeCString(w, terminalType);
    writeCString(w, version);
    w.WriteIntNum(netType);
    if (!w.ok()) {
        qCWarning(lcDataEngine) << "start-up statistics not sent: a text is too long";
        return;
    }
    doSendSubtypeItem(type, resultTag, kSubtypeStartup, 0, 0, data);
}

// Returns the number of records put in the report, or -1 when not even the head fits. Records are
// sent from the front of the list, and those sent are then removed from the engine's own list.
int DataEngineInfo::requestSubtype103(int type, const QString& name, const QString& mobile,
                                      const QString& terminal, const QString& curTime, quint32 flowData,
                                      const QList<subType103Item>& info, quint8 resultTag)
{
    QByteArray data;
    WireWriter w(&data);
    writeCString(w, name);
    writeCString(w, mobile);
    writeCString(w, terminal.left(kMaxTerminalChars));
    writeCString(w, curTime);
    w.WriteUnsignedIntNum(flowData);
    // Must stop here: doSendSubtypeItem would refuse oversized data without telling the caller,
    // and the code below would still reset the counters and remove records.
    if (!w.ok() || data.size() > kMaxSubItemData) {
        qCWarning(lcDataEngine) << "usage report not sent: its head does not fit the sub-item";
        return -1;
    }
    // Whole records only, as many as fit; the rest waits for the next report.
    QList<short> sentFuncIds;
    // Each record is built in a buffer of its own and joined when it fits whole, so the report
    // never ends in half a record. The loop stops at the first one that does not fit rather than
    // trying shorter ones behind it, which keeps the order.
    for (const subType103Item& item : info) {
        QByteArray record;
        WireWriter rw(&record);
        rw.WriteIntNum(item.time);
        writeCString(rw, item.stkCode);
        rw.WriteShortNum(item.funcId);
        rw.WriteShortNum(item.usetimes);
        if (!rw.ok() || data.size() + record.size() > kMaxSubItemData)
            break;
        data.append(record);
        sentFuncIds.append(item.funcId);
    }
    if (sentFuncIds.size() < info.size())
        qCInfo(lcDataEngine) << "usage report full:" << info.size() - sentFuncIds.size()
                             << "records wait for the next one";
    doSendSubtypeItem(type, resultTag, kSubtypeUsageReport, 0, 0, data);

    DataEngine& e = self();
    // The totals start again from 0 for the next report. The records sent are found again in the
    // engine's list by their funcId.
    e.sendDataTotal = 0;
    e.recvDataTotal = 0;
    e.accountCommList.removeIf(
        [&sentFuncIds](const subType103Item& item) { return sentFuncIds.contains(item.funcId); });
    return int(sentFuncIds.size());
}

// Reads the result byte, then, for the result that carries data, one sub-item with the same
// ten-byte head the requests use. Observers are told about refusals too, but not about a malformed
// answer.
bool DataEngineInfo::parserUniversalCommData(QByteArrayView body, int parentType)
{
    WireReader r(body);
    const int result = r.ReadUnsignedByte();
    if (!r.ok()) {
        qCWarning(lcDataEngine) << "universal answer" << parentType << "dropped: no result byte";
        return false;
    }
    int subType = 0;
    // Other results end the reading after the first byte; subType then stays 0, and the stored
    // extension value is not touched.
    if (result == kUniversalResultData) {
        subType = r.ReadUnsignedShortNum();
        (void)r.ReadUnsignedShortNum();  // sub-item attribute, not used in answers
        const int length = r.ReadUnsignedShortNum();
        const quint32 extension = r.ReadUnsignedIntNum();
        const QByteArrayView data = r.ReadBytes(length);
        if (!r.ok()) {
            qCWarning(lcDataEngine) << "universal answer" << parentType << "sub-type" << subType
                                    << "dropped: sub-item runs past the body of" << body.size() << "bytes";
            return false;
        }
        // An empty sub-item is valid and skips the parser. The parser runs before the extension
        // value is stored, so a dropped answer changes neither that value nor regresult.
        if (length != 0 && !parseUniversalSubItem(subType, data))
            return false;
        DataEngine& e = self();
        // sendPushCommData sends this value back in the head of the next push request. The copy in
        // the settings file keeps it beyond this run.
        e.subextend = extension;
        Util::saveFile(Util::getFilePath(enginefiles::kUserFile), {qint64(extension)}, {kSubExtendKey});
    }
    regresult = result;
    self().observer->fireUniversalCommonInterface(result == kUniversalResultData ? subType : 0, parentType);
    return true;
}

// Chooses the parser by sub-type. A sub-type without a parser counts as success, so observers
// still hear that its answer came.
bool DataEngineInfo::parseUniversalSubItem(int subType, QByteArrayView data)
{
    // The usage statistics (103, 104) answer nothing the engine keeps.
    switch (subType) {
    case kPushAlertAdd:
    case kPushAlertDelete:
    case kPushToken:
    case kPushAlertModify:
        return parseAlertStatus(subType, data);
    case kPushAlertHistory:
    case kPushPublicMessages:
        return parseAlertList(subType, data);
    case kPushCurrentAlerts:
        return parseCurrentAlerts(data);
    default:
        return true;
    }
}

// Reads the status byte and then what that status and the sub-type call for, and changes fields
// after the data proved complete.
bool DataEngineInfo::parseAlertStatus(int subType, QByteArrayView data)
{
    WireReader r(data);
    const int status = r.ReadUnsignedByte();
    QString message;
    int newId = 0;
    // Which answers carry a text (and when), and which the new alert's id.
    const bool hasText = subType == kPushAlertDelete ? status == 1 : status != 0;
    // An add answer with status 0 is followed by the new alert's id, and with another status by a
    // text. A delete answer has a text with status 1 alone. Reading by the wrong rule would take
    // an id for a string length.
    if (hasText)
        message = r.ReadString();
    else if (subType == kPushAlertAdd)
        newId = r.ReadIntNum();
    if (!r.ok()) {
        qCWarning(lcDataEngine) << "push answer sub-type" << subType << "dropped: data of" << data.size()
                                << "bytes ends early";
        return false;
    }
    DataEngine& e = self();
    switch (subType) {
    case kPushToken:
        // Replaces the 1 that doSendPushCommData set when the token was sent.
        tokenSendStatus = status;
        break;
    case kPushAlertDelete:
        alertStatus = status;  // its text is not kept
        break;
    case kPushAlertAdd:
        alertStatus = status;
        // Just one of the two is written. The other keeps its value from an earlier answer, so
        // readers must look at alertStatus first.
        if (hasText)
            e.alertRetVal = message;
        else
            currentAlerID = newId;
        break;
    case kPushAlertModify:
        alertStatus = status;
        if (hasText)
            e.alertRetVal = message;
        break;
    default:
        break;
    }
    return true;
}

// Reads two kinds of list that differ in one field: a public message has a validity byte where an
// alert of the history has a code. The flag chosen here also decides which member takes the
// result.
bool DataEngineInfo::parseAlertList(int subType, QByteArrayView data)
{
    const bool messages = subType == kPushPublicMessages;
    const char* what = messages ? "public messages" : "alert history";
    WireReader r(data);
    const short first = r.ReadShortNum();
    QList<STKPriceAlertItem> list;
    // A first number below 1 means that no list follows. The local list stays empty and still
    // replaces the member, so old rows disappear, unlike in parseCurrentAlerts.
    if (r.ok() && first < 1) {
        (void)r.ReadString();  // the server's reason, not shown
    } else if (r.ok()) {
        const short count = r.ReadShortNum();
        // An item takes at least its id, a validity byte or a code, and two texts.
        const qsizetype minItem = messages ? 4 + 1 + 2 + 2 : 4 + 2 + 2 + 2;
        // The count is signed on the wire, so a negative one is refused too. Five alerts of the
        // history need at least 50 bytes, five messages 45.
        if (count < 0 || qsizetype(count) * minItem > r.remaining()) {
            qCWarning(lcDataEngine) << what << "dropped: count" << count << "does not fit" << data.size()
                                    << "bytes";
            return false;
        }
        list.reserve(count);
        for (int i = 0; i < count && r.ok(); ++i) {
            STKPriceAlertItem item;
            item.alertID = r.ReadIntNum();
            if (messages)
                item.vailidPeriod = r.ReadUnsignedByte();
            else
                item.code = r.ReadString();
            item.name = r.ReadString();
            item.tipInfo = r.ReadString();
            list.append(item);
        }
    }
    if (!r.ok()) {
        qCWarning(lcDataEngine) << what << "dropped: data of" << data.size() << "bytes ends early";
        return false;
    }
    (messages ? publicPushMsgList : stockPriceAlertHistory) = std::move(list);
    return true;
}

bool DataEngineInfo::parseCurrentAlerts(QByteArrayView data)
{
    WireReader r(data);
    const int status = r.ReadUnsignedByte();
    // A non-zero status is a complete answer without a list. The reason is still read, so that a
    // cut-off body is reported as dropped.
    if (r.ok() && status != 0) {
        (void)r.ReadString();  // the server's reason; the list stays as it is
        if (!r.ok()) {
            qCWarning(lcDataEngine) << "current alerts dropped: the reason runs past" << data.size() << "bytes";
            return false;
        }
        return true;
    }
    const int count = r.ReadUnsignedShortNum();
    // id, code, name, five conditions with three validity bytes, show-mine, bit.
    constexpr qsizetype kMinItem = 4 + 2 + 2 + 5 * 4 + 3 + 1 + 1;
    // The smallest alert takes 33 bytes, so a count of 3 needs at least 99 behind it. This runs
    // before reserve, which would otherwise take its size from an unchecked count.
    if (!r.ok() || qsizetype(count) * kMinItem > r.remaining()) {
        qCWarning(lcDataEngine) << "current alerts dropped: count" << count << "does not fit" << data.size()
                                << "bytes";
        return false;
    }
    QList<STKPriceAlertItem> list;
    list.reserve(count);
    for (int i = 0; i < count && r.ok(); ++i) {
        STKPriceAlertItem item;
        item.alertID = r.ReadIntNum();
        item.code = r.ReadString();
        item.name = r.ReadString();
        item.fHighPrice = r.ReadFloatVal();
        item.fLowPrice = r.ReadFloatVal();
        item.fZF = r.ReadFloatVal();
        // One validity byte follows each of the last three conditions, and they are joined with OR
        // into one value: 1, 0 and 2 give 3. pushCommData writes the same byte three times, which
        // this joins back to that byte.
        int period = r.ReadUnsignedByte();
        item.fDF = r.ReadFloatVal();
        period |= r.ReadUnsignedByte();
        item.fHS = r.ReadFloatVal();
        period |= r.ReadUnsignedByte();
        item.vailidPeriod = period;
        item.showMine = r.ReadUnsignedByte();
        item.bit = r.ReadUnsignedByte();
        list.append(item);
    }
    if (!r.ok()) {
        qCWarning(lcDataEngine) << "current alerts dropped: an alert runs past" << data.size() << "bytes";
        return false;
    }
    self().stockPriceAlertArray = std::move(list);
    return true;
}

// --- push token and price alerts -----------------------------------------------------------

std::optional<QByteArray> DataEngineInfo::pushCommData(int subType, const QString& name, const QString& pwd,
                                                       const QString& mobile, const QString& userID,
                                                       const QString& deviceID, quint8 terminalType,
                                                       const QString& verNo, const QVariantMap* userData)
{
    // Builds the data of one push request: a head common to all sub-types, then a part of its own.
    // Returns nothing when the sub-type lies outside the range, when its input is missing or when
    // a text is too long.
    if (subType < kPushAlertAdd || subType > kPushPublicMessages)
        return std::nullopt;
    // The part written for these sub-types reads userData, which is a pointer and may be null, so
    // its presence is settled before anything is built. The request for the current alerts has no
    // such part and may come without it.
    switch (subType) {
    case kPushAlertAdd:
    case kPushAlertHistory:
    case kPushToken:
    case kPushAlertModify:
    case kPushPublicMessages:
        if (!userData)
            return std::nullopt;
        break;
    case kPushAlertDelete:
        // Deleting no alerts is not sent at all. This also means that the count written further
        // down is at least 1.
        if (!userData || userData->value(QStringLiteral("alertArray")).toList().isEmpty())
            return std::nullopt;
        break;
    default:
        break;
    }

    QByteArray data;
    WireWriter w(&data);
    w.WriteNSString(name);
    w.WriteNSString(pwd);
    w.WriteNSString(mobile);
    w.WriteNSString(userID);
    w.WriteNSString(deviceID);
    w.WriteByte(char(terminalType));
    w.WriteNSString(verNo);

    const auto value = [userData](const char* key) { return userData->value(QLatin1String(key)); };
    // The second argument applies when the key is absent or its value is no number type or text.
    // An empty text counts as given and yields 0.
    const auto number = [&value](const char* key, double missing = 0) {
        return numberOf(value(key)).value_or(missing);
    };
    // Shared by adding and modifying an alert, so both have the same layout; modifying just puts
    // the alert's id before it.
    const auto writeConditions = [&] {
        // The screens spell the validity key two ways.
        QVariant validity = value("vaildPeriod");
        if (!validity.isValid())
            validity = value("vailidPeriod");
        // Narrowed to a single byte and repeated after ZF, DF and HS, the places where
        // parseCurrentAlerts reads it back. The two prices have no validity byte of their own.
        const char period = char(int(numberOf(validity).value_or(0)));
        w.WriteNSString(value("stockCode").toString());
        w.WriteFloatVal(float(number("priceHight")));
        w.WriteFloatVal(float(number("priceLow")));
        w.WriteFloatVal(float(number("ZF")));
        w.WriteByte(period);
        w.WriteFloatVal(float(number("DF")));
        w.WriteByte(period);
        w.WriteFloatVal(float(number("HS")));
        w.WriteByte(period);
        // An absent key counts as 1 here, while the other numbers fall back to 0.
        w.WriteByte(char(int(number("Mine", 1))));
    };
    switch (subType) {
    case kPushAlertAdd:
        writeConditions();
        break;
    case kPushAlertModify:
        w.WriteIntNum(int(number("alertID")));
        writeConditions();
        break;
    case kPushAlertDelete: {
        const QVariantList ids = value("alertArray").toList();
        // The count travels in 16 bits. By now the head with the password is in the buffer, so
        // leaving here has to wipe it first.
        if (ids.size() > 0xFFFF) {
            qCWarning(lcDataEngine) << "alert delete not sent:" << ids.size() << "alerts";
            DataEngineSettings::wipeBytes(data);
            return std::nullopt;
        }
        // The count comes first, then four bytes for each id: three alerts take 14 bytes. An entry
        // that is not a number is written as 0, so the count still matches the ids.
        w.WriteUnsignedShortNum(quint16(ids.size()));
        for (const QVariant& id : ids)
            w.WriteIntNum(int(numberOf(id).value_or(0)));
        break;
    }
    case kPushAlertHistory:
    case kPushPublicMessages:
        w.WriteShortNum(short(number("reqPos")));
        w.WriteShortNum(short(number("reqNum")));
        break;
    case kPushToken:
        w.WriteNSString(value("token").toString());
        break;
    default:
        break;  // the head only
    }
    if (!w.ok()) {
        qCWarning(lcDataEngine) << "push sub-type" << subType << "not sent: a text is too long";
        DataEngineSettings::wipeBytes(data);
        return std::nullopt;
    }
    return data;
}

void DataEngineInfo::doSendPushCommData(int type, int subType, const QString& name, const QString& pwd,
                                        const QString& mobile, const QString& userID, const QString& deviceID,
                                        quint8 terminalType, quint32 exendAttr, const QString& verNo,
                                        const QVariantMap* userData, quint8 resultTag)
{
    std::optional<QByteArray> data =
        pushCommData(subType, name, pwd, mobile, userID, deviceID, terminalType, verNo, userData);
    // Nothing was built, so nothing is sent and the token's status stays as it was.
    if (!data)
        return;
    // Set before the packet goes out, so the status of an earlier token is not taken for this
    // one's. The answer overwrites it in parseAlertStatus.
    if (subType == kPushToken)
        tokenSendStatus = 1;
    doSendSubtypeItem(type, resultTag, subType, 0, exendAttr, *data);
    // The head carries the market password.
    DataEngineSettings::wipeBytes(*data);
}

// Fills the head from the engine's current registration data and sends under the fixed push packet
// type; callers supply just the sub-type and its own values.
void DataEngineInfo::sendPushCommData(int subType, const QVariantMap* userData)
{
    const DataEngine& e = self();
    doSendPushCommData(kUniversalPushType, subType, QString::fromUtf8(e.reg_username),
                       QString::fromUtf8(e.reg_userpws), QString::fromUtf8(e.reg_mobilephone),
                       QString::number(e.vaild_userid), e.getCurrentDeviceID(), kPushTerminalType, e.subextend,
                       e.strCurVerNo, userData, kPushResultTag);
}

// --- account-opening appointments -----------------------------------------------------------

namespace {

// The appointment template of the bundle ("3006S301.json"): a JSON object
// whose keys the server's service expects; a value "%d" or "%@" is a
// placeholder, filled in the order the keys appear in the text (the two
// numbers, then the eight texts), every other value is sent as it stands.
// Without a readable template the same keys are used.
constexpr char kAppointmentTemplate[] = "{\"service\":301,\"type\":\"%d\",\"method\":\"%d\",\"name\":\"%@\","
                                        "\"sex\":\"%@\",\"mobile\":\"%@\",\"identy\":\"%@\",\"address\":\"%@\","
                                        "\"city\":\"%@\",\"depart\":\"%@\",\"date\":\"%@\"}";

// The template taken apart once, so that filling it is a matter of inserting by key.
// readAppointmentTemplate guarantees two number keys and eight text keys, which appointmentJson
// relies on when it indexes them.
struct AppointmentTemplate {
    QJsonObject fixed;             // the values sent as they stand
    QStringList numberKeys;        // "%d" placeholders in text order
    QStringList textKeys;          // "%@" placeholders in text order
};

std::optional<AppointmentTemplate> readAppointmentTemplate(const QByteArray& text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    // QJsonObject hands out its keys sorted, which loses the order of the text. Each placeholder
    // key is therefore looked up in the raw text with its quotes and sorted by position: in the
    // built-in template name comes first among the texts, although address sorts before it.
    QList<std::pair<qsizetype, QString>> placed;
    AppointmentTemplate t;
    for (auto it = object.begin(); it != object.end(); ++it) {
        // A value that is no string, such as the 301 of service, gives an empty text here and so
        // lands among the fixed values.
        const QString value = it.value().toString();
        if (value == u"%d" || value == u"%@")
            placed.append({text.indexOf("\"" + it.key().toUtf8() + "\""), it.key()});
        else
            t.fixed.insert(it.key(), it.value());
    }
    std::sort(placed.begin(), placed.end());
    for (const auto& [position, key] : placed)
        (object.value(key).toString() == u"%d" ? t.numberKeys : t.textKeys).append(key);
    // Another number of placeholders would shift values to the wrong keys or run past the lists,
    // so such a template is refused as a whole.
    if (t.numberKeys.size() != 2 || t.textKeys.size() != 8)
        return std::nullopt;
    return t;
}

const AppointmentTemplate& appointmentTemplate()
{
    static const AppointmentTemplate t = [] {
        QFile file(Bundle::mainBundle().pathForResource(QStringLiteral("3006S301"), QStringLiteral("json")));
        if (file.open(QIODevice::ReadOnly)) {
            // At most 64 KiB are read. A longer file is cut, no longer parses as a JSON object,
            // and leads to the built-in keys.
            if (std::optional<AppointmentTemplate> read = readAppointmentTemplate(file.read(64 * 1024)))
                return *read;
        }
        qCWarning(lcDataEngine) << "appointment template 3006S301.json missing or unusable: built-in keys used";
        // Dereferenced without a check, so the built-in text must stay valid JSON with two number
        // and eight text placeholders.
        return *readAppointmentTemplate(QByteArray(kAppointmentTemplate));
    }();
    return t;
}

} // namespace

QByteArray DataEngineInfo::appointmentJson(int type, int method, const QString& name, const QString& sex,
                                           const QString& mobile, const QString& identy, const QString& address,
                                           const QString& city, const QString& depart, const QString& date)
{
    // Each value goes in through QJsonObject, so quotes or backslashes in a
    // name or address cannot change the text's shape; QJsonObject keeps its
    // keys sorted, which fixes the byte layout.
    const AppointmentTemplate& t = appointmentTemplate();
    QJsonObject appointment = t.fixed;
    // Inserted as integers, so a placeholder written in quotes becomes a bare number: "type":"%d"
    // turns into "type":1 for type 1.
    const int numbers[] = {type, method};
    for (int i = 0; i < 2; ++i)
        appointment.insert(t.numberKeys[i], numbers[i]);
    // This order has to match the order of the text placeholders in the template, because values
    // and keys are paired by index.
    const QString* texts[] = {&name, &sex, &mobile, &identy, &address, &city, &depart, &date};
    for (int i = 0; i < 8; ++i)
        appointment.insert(t.textKeys[i], *texts[i]);
    return QJsonDocument(appointment).toJson(QJsonDocument::Compact);
}

void DataEngineInfo::requestCommData3006Service301(int packetType, int type, int method, const QString& name,
                                                   const QString& sex, const QString& mobile,
                                                   const QString& identy, const QString& address,
                                                   const QString& city, const QString& depart,
                                                   const QString& date, quint8 resultTag, int tag)
{
    // Does not go through sendPacket, since the tag comes from the caller. The payload is the
    // result tag byte followed directly by the JSON text, without a sub-item head.
    QByteArray payload;
    payload.append(char(resultTag));
    payload.append(appointmentJson(type, method, name, sex, mobile, identy, address, city, depart, date));
    const QByteArray packet = market::makeRequestPacket(quint16(packetType), payload);
    if (packet.isEmpty()) {
        qCWarning(lcDataEngine) << "appointment request not sent: body of" << payload.size() << "bytes";
        return;
    }
    // The text carries personal data: only its size is logged.
    qCDebug(lcDataEngine) << "appointment request of" << payload.size() << "bytes";
    NetDataComm* comm = NetDataComm::Instance();
    // The tag is set before the packet is handed over, so that it is in place when the request
    // goes out.
    comm->builderTag(tag, packetType);
    comm->sendRequest(packet);
}

bool DataEngineInfo::parseUniversalCommData3006(QByteArrayView body, int parentType, int reqType)
{
    WireReader r(body);
    const int result = r.ReadUnsignedByte();
    if (!r.ok() || result != kUniversalResultData)
        return true;  // refused or nothing to show: the screens time out
    QJsonParseError error;
    // The first byte is the result and not part of the JSON. It is known to exist, because the
    // read above succeeded.
    const QJsonDocument document = QJsonDocument::fromJson(body.sliced(1).toByteArray(), &error);
    if (error.error != QJsonParseError::NoError || document.isNull()) {
        qCWarning(lcDataEngine) << "appointment answer" << parentType << "dropped: not JSON ("
                                << error.errorString() << "at offset" << error.offset << ")";
        return false;
    }
    self().observer->fireComm3006Data(document.toVariant(), reqType);
    return true;
}

// --- branch offices, login id, ticker page -----------------------------------------------------

namespace {

// Whether the newer request takes the older's place while it waits: the
// same screen asking for the same kind (the city list, or a city's branches).
bool takesPlaceOf(const DataEngineInfo::Request1004& newer, const DataEngineInfo::Request1004& older)
{
    // A view that waits for city 5 and then asks for city 7 needs just the second answer. Its
    // request for the city list, number 0, is of the other kind and stays in the queue.
    return newer.viewType == older.viewType && (newer.cityNo == 0) == (older.cityNo == 0);
}

} // namespace

// Queues the request and sends it at once when no other is out. The queue holds at most one
// request for each view and kind, so quick changes of the chosen city do not pile up.
void DataEngineInfo::requestSalesDepartment1004(int cityNo, int viewType)
{
    Type1004Request = viewType;
    // The two zeros mark a request that has not been sent: no time of first sending and no serial.
    const Request1004 asked{cityNo, viewType, 0, 0};
    waiting1004.removeIf([&](const Request1004& w) { return takesPlaceOf(asked, w); });
    waiting1004.append(asked);
    sendWaiting1004();
}

bool DataEngineInfo::asksSalesDepartment(int viewType) const
{
    return (out1004 && out1004->viewType == viewType)
        || std::any_of(waiting1004.cbegin(), waiting1004.cend(),
                       [viewType](const Request1004& w) { return w.viewType == viewType; });
}

void DataEngineInfo::sendWaiting1004()
{
    // Its time-out cannot run any more (the fake clock it was counted on
    // went): it is over.
    if (out1004 && !m_expiry1004.isPending())
        expire1004();
    // One request is out at a time, because the answer does not say which city it lists. The
    // condition is checked anew on each round: a time-out handler called below may itself ask
    // again and so fill out1004.
    while (!out1004 && !waiting1004.isEmpty()) {
        Request1004 next = waiting1004.takeFirst();
        const double now = Clock::now();
        // Set at the first sending and kept when the request goes again, so a lost link does not
        // extend the total wait. Sent at 100 and taken up again at 108, it has the limit less 8
        // seconds left.
        if (next.sentAt == 0)
            next.sentAt = now;
        const double left = NetDataComm::kPacketExpirySeconds - (now - next.sentAt);
        if (left > 0) {
            QByteArray payload;
            WireWriter w(&payload);
            w.WriteIntNum(next.cityNo);
            next.request = sendPacket(kSalesDepartmentType, payload, w.ok(), 0);
        }
        if (next.request == 0) {
            // Gone with its link, and out of time before it could go again
            // (or refused unsent).
            self().observer->fireSalesDepartmentTimeout(next.cityNo, next.viewType);
            continue;
        }
        // From here on the request counts as out. The timer then runs for the time left, not for
        // the full limit.
        out1004 = next;
        m_expiry1004.cancel();
        m_expiry1004 = runAfterDelay(left, [this] { expire1004(); }, &self());
    }
}

// Lets takeAnswered1004 and branchRequestsDropped pass the next sending to the main thread's
// runner instead of sending in the middle of their callers' work.
void DataEngineInfo::postWaiting1004()
{
    runOnMain([this] { sendWaiting1004(); }, &self());
}

void DataEngineInfo::expire1004()
{
    m_expiry1004.cancel();
    if (!out1004)
        return;
    // Taken out before the observers are told, so a screen that asks again from the callback finds
    // the place free and its request is sent at once.
    const Request1004 lost = *std::exchange(out1004, std::nullopt);
    qCInfo(lcDataEngine) << "branch offices 1004 given up: no answer in" << NetDataComm::kPacketExpirySeconds << "s";
    NetDataComm::Instance()->giveUpRequest(lost.request);
    self().observer->fireSalesDepartmentTimeout(lost.cityNo, lost.viewType);
    sendWaiting1004();
}

void DataEngineInfo::branchRequestsDropped(const QList<quint64>& serials)
{
    // The connection reports all the serials it dropped; the list concerns this class when it
    // contains the one that is out.
    if (!out1004 || !serials.contains(out1004->request))
        return;
    Request1004 again = *std::exchange(out1004, std::nullopt);
    // Only the serial is cleared. sentAt stays, so sendWaiting1004 can tell how much time is left.
    again.request = 0;
    // It goes again on the next link, with the time it has left, unless a
    // newer one of its view type and kind waits to go in its place.
    const bool replaced = std::any_of(waiting1004.cbegin(), waiting1004.cend(),
                                      [&](const Request1004& w) { return takesPlaceOf(w, again); });
    // Put at the front, so it goes before requests that were made after it.
    if (!replaced)
        waiting1004.prepend(again);
    m_expiry1004.cancel();
    // Called from inside the connection's operations.
    postWaiting1004();
}

// Decides which request an answer belongs to and sets cityindex and Type1004Request from it.
// Returns false when the answer cannot be matched and must not be read.
bool DataEngineInfo::takeAnswered1004()
{
    // With neither a known serial nor a request out there is nothing to match, and the body is
    // read under the cityindex already set.
    if (!answeringRequest && !out1004)
        return true;
    // A second answer to a request that went twice, one to a request given
    // up or dropped: whose city it lists cannot be told.
    if (!out1004 || (answeringRequest && *answeringRequest != out1004->request)) {
        qCWarning(lcDataEngine) << "branch offices 1004 dropped: no request waits for it";
        return false;
    }
    const Request1004 answered = *std::exchange(out1004, std::nullopt);
    m_expiry1004.cancel();
    // Taken from the request answered, not from the latest one asked: requestSalesDepartment1004
    // may have changed Type1004Request for another view in the meantime.
    cityindex = answered.cityNo;
    Type1004Request = answered.viewType;
    // Asked again meanwhile: this answer is its answer too.
    waiting1004.removeIf([&](const Request1004& w) {
        return w.viewType == answered.viewType && w.cityNo == answered.cityNo;
    });
    postWaiting1004();
    return true;
}

bool DataEngineInfo::parseSalesDepartment1004(QByteArrayView body)
{
    // Comes first, because cityindex decides how the body is read. The request counts as answered
    // even if the body then proves malformed, so no time-out follows for it.
    if (!takeAnswered1004())
        return false;
    if (cityindex < 0) {
        qCWarning(lcDataEngine) << "branch offices 1004 dropped: no city" << cityindex;
        return false;
    }
    WireReader r(body);
    const int count = r.ReadUnsignedShortNum();
    // A city takes at least one string length, a branch six.
    const qsizetype minItem = cityindex == 0 ? 2 : 6 * 2;
    // For the city list three entries need at least 6 bytes; for the branches of a city they need
    // 36.
    if (!r.ok() || qsizetype(count) * minItem > r.remaining()) {
        qCWarning(lcDataEngine) << "branch offices 1004 dropped: count" << count << "does not fit" << body.size()
                                << "bytes";
        return false;
    }
    if (cityindex == 0) {
        QStringList names;
        QMap<QString, QString> numbers;
        // Cities are numbered from 1 by their place in the list, since 0 as a city number asks for
        // the list itself.
        for (int i = 1; i <= count; ++i) {
            const QString name = r.ReadString();
            names.append(name);
            // If a name occurs twice, the list keeps both entries and the map the later number.
            numbers.insert(name, QString::number(i));
        }
        if (!r.ok()) {
            qCWarning(lcDataEngine) << "city list 1004 dropped: a name runs past" << body.size() << "bytes";
            return false;
        }
        cityarray = std::move(names);
        citydic = std::move(numbers);
        return true;
    }
    QList<SaleDepartmentInfo> branches;
    branches.reserve(count);
    for (int i = 0; i < count && r.ok(); ++i) {
        SaleDepartmentInfo branch;
        branch.name = r.ReadString();
        branch.addr = r.ReadString();
        branch.telo = r.ReadString();
        branch.addr_google = r.ReadString();
        // Coordinates travel as texts, longitude before latitude. A text without a number at its
        // start gives 0 and does not drop the branch.
        branch.location.longitude = leadingDouble(r.ReadString());
        branch.location.latitude = leadingDouble(r.ReadString());
        branches.append(branch);
    }
    if (!r.ok()) {
        qCWarning(lcDataEngine) << "branch list 1004 dropped: a branch runs past" << body.size() << "bytes";
        return false;
    }
    citysales = std::move(branches);
    return true;
}

bool DataEngineInfo::parseScrollWml(QByteArrayView body)
{
    // Kept as raw bytes without a check, so this cannot fail. The copy is needed because body is
    // just a view of the caller's buffer.
    scrolldata = body.toByteArray();
    return true;
}

bool DataEngineInfo::parseLoginId(QByteArrayView body)
{
    WireReader r(body);
    const QString mobile = r.ReadString();
    const int userId = r.ReadIntNum();
    if (!r.ok()) {
        qCWarning(lcDataEngine) << "login id 2948 dropped: body of" << body.size() << "bytes ends early";
        return false;
    }
    // Mobile number and user id are stored together after both were read, so they always stem from
    // the same answer.
    DataEngine& e = self();
    e.mobileno = mobile;
    e.login_userid = userId;
    return true;
}

#include "market/engine/DataEngine.h"

#include "market/net/MarketPacket.h"
#include "market/net/NetDataComm.h"
#include "platform/PlistStore.h"
#include "util/Util.h"
#include "util/WireCodec.h"

#include <algorithm>

namespace {

constexpr quint16 kUITextType = 2954;
constexpr int kSubtypeUsageReport = 103;
constexpr int kSubtypeStartup = 104;
constexpr int kMaxTerminalChars = 19;  // a device identifier

const QString kUserFile = QStringLiteral("user.plist");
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

// The text between a marker and a closing text, without the one character
// right after the marker and the one right before the closing text. Empty
// when either is missing or nothing is left between them.
QString between(const QString& text, QStringView open, QStringView close, Qt::CaseSensitivity openCase,
                Qt::CaseSensitivity closeCase)
{
    const qsizetype at = text.indexOf(open, 0, openCase);
    if (at < 0)
        return QString();
    const QString rest = text.mid(at + open.size() + 1);
    const qsizetype end = rest.indexOf(close, 0, closeCase);
    if (end < 1)
        return QString();
    return rest.left(end - 1);
}

} // namespace

// --- interface texts ----------------------------------------------------------------

void DataEngineInfo::requestUITextInfo(short textNo, short crcText, int type)
{
    QByteArray payload;
    WireWriter w(&payload);
    w.WriteShortNum(textNo);
    w.WriteShortNum(crcText);
    NetDataComm* comm = NetDataComm::Instance();
    comm->builderTag(type, kUITextType);
    comm->sendRequest(market::makeRequestPacket(kUITextType, payload));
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
    self().nCrcText = crc;
    uiTextString = text;
    // Only an existing settings file takes the checksum; it is created elsewhere.
    Util::saveFile(Util::getFilePath(kUserFile), {int(crc)}, {kUICrcKey});
    return true;
}

QStringList DataEngineInfo::parseWMLData(const QString& text)
{
    QString plain = text;
    plain.remove(QStringLiteral("<br/>"));
    const QString title = between(plain, u"<card title=", u">", Qt::CaseInsensitive, Qt::CaseInsensitive);
    const QString paragraph = between(plain, u"<p>", u"</p>", Qt::CaseInsensitive, Qt::CaseSensitive);
    return {title, paragraph};
}

// --- server time --------------------------------------------------------------------

bool DataEngineInfo::parseServerTime(QByteArrayView body)
{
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
    const auto settings = PlistStore::readFile(Util::getFilePath(kUserFile));
    netdatainit(settings ? settings->toMap() : QVariantMap());
}

void DataEngineInfo::netdatainit(const QVariantMap& settings)
{
    netdata = NetDataCount();
    netdata.day = settings.value(kDayCountKey).toString();
    netdata.month = settings.value(kMonthCountKey).toString();
    netdata.day_wifi_netdata = settings.value(kDayWifiKey).toDouble();
    netdata.month_wifi_netdata = settings.value(kMonthWifiKey).toDouble();
    netdata.all_wifi_netdata = settings.value(kAllWifiKey).toDouble();
    netdata.day_notwifi_netdata = settings.value(kDayNotWifiKey).toDouble();
    netdata.month_notwifi_netdata = settings.value(kMonthNotWifiKey).toDouble();
    netdata.all_notwifi_netdata = settings.value(kAllNotWifiKey).toDouble();
    netdata.setDayAndMonthNetData();
}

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
    const QString path = Util::getFilePath(kUserFile);
    const auto file = PlistStore::readFile(path);
    if (!file || file->typeId() != QMetaType::QVariantMap)
        return;
    QVariantMap settings = file->toMap();
    netDataSetValue(settings);
    if (!PlistStore::writeFile(path, settings, true))
        qCWarning(lcDataEngine) << "traffic counters not saved: cannot write" << kUserFile;
    netdata.setDayAndMonthNetData();
}

void DataEngineInfo::clearAllNetData()
{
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
    QByteArray payload;
    payload.append(char(resultTag));
    const bool hasData = subItem.size() > kSubItemHeadSize
        && wire::u16At(reinterpret_cast<const uchar*>(subItem.data()) + 4) != 0;
    if (hasData)
        payload.append(subItem);
    QByteArray packet = market::makeRequestPacket(quint16(type), payload);
    if (packet.isEmpty()) {
        qCWarning(lcDataEngine) << "universal request" << type << "not sent: body too long";
        return;
    }
    const quint16 attributes = attrs != 0 ? attrs : (reqType == kSubtypeStartup ? kSubtype104Attributes : 0);
    wire::putU16(reinterpret_cast<uchar*>(packet.data()) + 3, attributes);
    NetDataComm* comm = NetDataComm::Instance();
    comm->builderTag(0, type);
    comm->sendRequest(packet);
}

void DataEngineInfo::doSendSubtypeItem(int type, quint8 resultTag, int reqType, quint16 attr, quint32 exendAttr,
                                       QByteArrayView data)
{
    if (data.size() > kMaxSubItemData) {
        qCWarning(lcDataEngine) << "universal sub-type" << reqType << "not sent:" << data.size()
                                << "bytes of data, at most" << kMaxSubItemData;
        return;
    }
    QByteArray subItem;
    WireWriter w(&subItem);
    w.WriteUnsignedShortNum(quint16(reqType));
    w.WriteUnsignedShortNum(0);
    w.WriteUnsignedShortNum(quint16(data.size()));
    w.WriteUnsignedIntNum(exendAttr);
    w.WriteBytes(data);
    requestUniversalCommData(type, resultTag, subItem, attr, reqType);
}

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
    if (!w.ok() || data.size() > kMaxSubItemData) {
        qCWarning(lcDataEngine) << "usage report not sent: its head does not fit the sub-item";
        return -1;
    }
    // Whole records only, as many as fit; the rest waits for the next report.
    QList<short> sentFuncIds;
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
    e.sendDataTotal = 0;
    e.recvDataTotal = 0;
    e.accountCommList.removeIf(
        [&sentFuncIds](const subType103Item& item) { return sentFuncIds.contains(item.funcId); });
    return int(sentFuncIds.size());
}

bool DataEngineInfo::parserUniversalCommData(QByteArrayView body, int parentType)
{
    WireReader r(body);
    const int result = r.ReadUnsignedByte();
    if (!r.ok()) {
        qCWarning(lcDataEngine) << "universal answer" << parentType << "dropped: no result byte";
        return false;
    }
    int subType = 0;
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
        if (length != 0 && !parseUniversalSubItem(subType, data))
            return false;
        DataEngine& e = self();
        e.subextend = extension;
        Util::saveFile(Util::getFilePath(kUserFile), {qint64(extension)}, {kSubExtendKey});
    }
    regresult = result;
    self().observer->fireUniversalCommonInterface(result == kUniversalResultData ? subType : 0, parentType);
    return true;
}

bool DataEngineInfo::parseUniversalSubItem(int subType, QByteArrayView data)
{
    // The usage statistics (103, 104) answer nothing the engine keeps. The
    // push and price-alert sub-types (300-312) get their parsers with the
    // 3001 requests; until then their data is not read.
    Q_UNUSED(subType);
    Q_UNUSED(data);
    return true;
}

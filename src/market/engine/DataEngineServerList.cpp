#include "market/engine/DataEngine.h"

#include "market/engine/DataEngineRequests.h"
#include "market/net/NetDataComm.h"
#include "platform/Bundle.h"
#include "trade/core/TradeDataEngine.h"
#include "util/WireCodec.h"

#include <QtCore/QRandomGenerator>

#include <limits>
#include <optional>

using market::engine_detail::sendPacket;

namespace {

constexpr quint16 kServerListType = 1000;
constexpr quint16 kDelegateInfoType = 1003;
const QString kDefaultAppStorePage = QStringLiteral("https://apps.apple.com/cn/app/shqnv");

// Management servers learn the platform from this text.
const QString kPlatformName = QStringLiteral("iphone");

QString appStorePage()
{
    const QString fromBundle = Bundle::mainBundle().infoString(kAppStorePageKey);
    return fromBundle.isEmpty() ? kDefaultAppStorePage : fromBundle;
}

// atoi: leading blanks, a sign, then digits up to the first other character;
// 0 when there are none. Saturates instead of overflowing.
qint64 portNumber(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    qint64 value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i].unicode() - u'0');
        if (value > std::numeric_limits<int>::max())
            break;  // out of port range anyway
    }
    return negative ? -value : value;
}

// "address:port", split at the last colon. Nothing when the entry is not a
// usable host and port.
std::optional<ServerInfo> serverEntry(const QString& text)
{
    QString address;
    QString port;
    NetDataComm::readStringAddress(text, &address, &port);
    const qint64 number = portNumber(port);
    if (!ServerInfo::isValidHost(address) || !ServerInfo::isValidPort(number))
        return std::nullopt;
    return ServerInfo{address, int(number)};
}

// Reads `count` "address:port" strings; the usable ones go to *out. False
// when the strings run past the body.
bool readServerEntries(WireReader& r, int count, QList<ServerInfo>* out, int* skipped)
{
    // Each entry takes at least its 2-byte length.
    if (qint64(count) * 2 > r.remaining())
        return false;
    for (int i = 0; i < count; ++i) {
        const QString text = r.ReadString();
        if (!r.ok())
            return false;
        if (const auto entry = serverEntry(text))
            out->append(*entry);
        else
            ++*skipped;
    }
    return true;
}

// A server-list answer read whole before anything is changed.
struct ServerListAnswer {
    std::optional<QList<ServerInfo>> market;   // set when the count was usable
    std::optional<QList<ServerInfo>> trading;
    QString loginnews, newverno, downloadaddrs;
    bool isupdate = false, isforceupdate = false, isShowLoginFirst = false;
    std::optional<quint16> nTimeVal;           // with alertUpgradeString
    QString alertUpgradeString;
    int skipped = 0;                           // entries that were no host and port
};

} // namespace

// --- requests ---------------------------------------------------------------------

void DataEngineServerList::requestServerlist(int mode)
{
    DataEngine& e = self();
    NetDataComm* comm = NetDataComm::Instance();
    comm->iptype = mode;

    QString deviceId = e.setDeviceID();
    if (e.isonce)
        deviceId += u'R';
    QByteArray payload;
    WireWriter w(&payload);
    w.WriteNSString(e.strCurVerNo);
    w.WriteNSString(deviceId);
    w.WriteNSString(kPlatformName);
    w.WriteByte(e.bUserStatus == 0 ? 1 : 0);
    sendPacket(kServerListType, payload, w.ok(), mode);
}

void DataEngineServerList::requestDelegageInfo1003(short crc)
{
    QByteArray payload;
    WireWriter w(&payload);
    w.WriteShortNum(1);
    w.WriteShortNum(crc);
    sendPacket(kDelegateInfoType, payload, w.ok(), 0);
}

// --- 1000 ---------------------------------------------------------------------------

bool DataEngineServerList::parseServerlistData(QByteArrayView body, int tagType)
{
    Q_UNUSED(tagType);
    DataEngine& e = self();
    NetDataComm* comm = NetDataComm::Instance();
    const qsizetype length = body.size();

    ServerListAnswer a;
    WireReader r(body);
    // A count of zero, or one not below the body length, is no list: the
    // previous list stays and the reading goes on behind the count.
    const int marketCount = r.ReadUnsignedShortNum();
    if (r.ok() && marketCount != 0 && marketCount < length) {
        a.market.emplace();
        if (!readServerEntries(r, marketCount, &*a.market, &a.skipped)) {
            qCWarning(lcDataEngine) << "server list 1000 dropped:" << marketCount
                                    << "market servers run past the body";
            return false;
        }
    }
    const int tradingCount = r.ReadUnsignedShortNum();
    if (r.ok() && tradingCount != 0 && tradingCount < length) {
        a.trading.emplace();
        if (!readServerEntries(r, tradingCount, &*a.trading, &a.skipped)) {
            qCWarning(lcDataEngine) << "server list 1000 dropped:" << tradingCount
                                    << "trading servers run past the body";
            return false;
        }
    }
    a.loginnews = r.ReadString();
    a.newverno = r.ReadString();
    a.downloadaddrs = r.ReadString();
    a.isupdate = r.ReadUnsignedByte() == 1;
    a.isforceupdate = r.ReadUnsignedByte() == 1;
    if (!r.ok()) {
        qCWarning(lcDataEngine) << "server list 1000 dropped: body of" << length << "bytes ends early";
        return false;
    }
    // Optional tail: show-login-first, an ignored operators flag, and (in
    // mode 0) the usage-report interval with the upgrade text.
    if (!r.atEnd())
        a.isShowLoginFirst = r.ReadUnsignedByte() == 1;
    if (!r.atEnd())
        (void)r.ReadUnsignedByte();
    if (comm->iptype == 0 && !r.atEnd()) {
        const quint16 interval = r.ReadUnsignedShortNum();
        const QString upgrade = r.ReadString();
        if (!r.ok()) {
            qCWarning(lcDataEngine) << "server list 1000 dropped: usage-report interval or upgrade text cut short";
            return false;
        }
        a.nTimeVal = interval;
        a.alertUpgradeString = upgrade;
    }
    if (a.skipped > 0)
        qCWarning(lcDataEngine) << "server list 1000:" << a.skipped << "entries left out: not a host and port";

    // The whole body is good: apply it.
    e.isonce = false;
    if (a.market && !a.market->isEmpty()) {
        const QList<ServerInfo>& list = *a.market;
        // One process-wide generator, seeded once by Qt.
        const int chosen = list.size() < 2 ? 0 : int(QRandomGenerator::global()->bounded(list.size()));
        comm->serverAddrlist = list;
        comm->serverAddr = list[chosen].seraddress;
        comm->serverPort = list[chosen].port;
        if (comm->iptype == 0)
            NetDataComm::saveRankServerInfo(list);
    } else if (a.market) {
        qCWarning(lcDataEngine) << "server list 1000: no usable market server, previous list kept";
    }
    if (a.trading && !a.trading->isEmpty())
        wtserverAddrlist = *a.trading;
    else if (a.trading)
        qCWarning(lcDataEngine) << "server list 1000: no usable trading server, previous list kept";
    TradeDataEngine::Instance()->InitSockServerList(wtserverAddrlist);

    loginnews = a.loginnews;
    newverno = a.newverno;
    downloadaddrs = a.downloadaddrs.isNull() ? appStorePage() : a.downloadaddrs;
    isupdate = a.isupdate;
    isforceupdate = a.isforceupdate;
    isShowLoginFirst = a.isShowLoginFirst;
    if (a.nTimeVal) {
        e.nTimeVal = *a.nTimeVal;
        e.startUsageReportTimer();
        alertUpgradeString = a.alertUpgradeString;
    }
    // Close the socket so that the next request connects to the chosen server.
    if (comm->bInitStatus || comm->iptype == 1)
        comm->aysncSock->EndInstance();
    return true;
}

// --- 1003 ---------------------------------------------------------------------------

bool DataEngineServerList::parseDelegateInfo1003(QByteArrayView body)
{
    WireReader r(body);
    const short crc = r.ReadShortNum();
    const int brokerCount = r.ReadUnsignedShortNum();
    if (!r.ok()) {
        qCWarning(lcDataEngine) << "broker information 1003 dropped: body of" << body.size() << "bytes too short";
        return false;
    }

    QList<QSList> brokers;
    // The smallest broker is 7 bytes (empty name, letter, two zero counts).
    if (qint64(brokerCount) * 7 > r.remaining()) {
        qCWarning(lcDataEngine) << "broker information 1003 dropped:" << brokerCount << "brokers run past the body";
        return false;
    }
    brokers.reserve(brokerCount);
    for (int b = 0; b < brokerCount && r.ok(); ++b) {
        QSList broker;
        broker.Name = r.ReadString();
        const char letter = r.ReadByteChar();
        broker.Letter = QString(QLatin1Char(letter));
        const int propertyCount = r.ReadUnsignedShortNum();
        if (qint64(propertyCount) * 2 > r.remaining())
            break;
        for (int p = 0; p < propertyCount && r.ok(); ++p) {
            QSPropertyLIST property;
            property.Key = QString::number(r.ReadUnsignedByte());
            property.Value = QString::number(r.ReadUnsignedByte());
            broker.Property.append(property);
        }
        const int addressCount = r.ReadUnsignedShortNum();
        // An address is at least 6 bytes: empty text, port, operator, kind.
        if (!r.ok() || qint64(addressCount) * 6 > r.remaining())
            break;
        for (int i = 0; i < addressCount && r.ok(); ++i) {
            QSAddressLIST address;
            address.Address = r.ReadString();
            address.Port = QString::number(r.ReadUnsignedShortNum());  // ports above 32767 exist
            address.Operator = QString::number(r.ReadUnsignedByte());
            address.AddType = QString::number(r.ReadUnsignedByte());
            broker.Address.append(address);
        }
        if (r.ok())
            brokers.append(broker);
    }
    if (!r.ok() || brokers.size() != brokerCount) {
        qCWarning(lcDataEngine) << "broker information 1003 dropped: broker" << brokers.size() + 1 << "of"
                                << brokerCount << "runs past the body";
        return false;
    }

    TradeDataEngine* trade = TradeDataEngine::Instance();
    const QString checksum = QString::number(crc);
    // No brokers under the checksum we sent means "unchanged": the request
    // carries our checksum precisely so that the list is not sent again, and
    // emptying the held list would leave the trading side without brokers
    // until the next start. Under another checksum the list really is empty.
    const bool unchanged = brokerCount == 0 && !trade->QSCRC.isNull() && trade->QSCRC == checksum;
    if (!unchanged)
        trade->QSInformation = brokers;
    trade->QSCRC = checksum;
    if (brokerCount > 0)
        self().saveUserData();
    return true;
}

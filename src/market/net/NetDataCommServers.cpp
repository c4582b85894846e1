// Server lists: the configured management servers, the saved market-server
// list, loading either into the socket client, and the fall-back to the
// management servers.

#include "market/net/NetDataComm.h"

#include "market/net/IMarketApplication.h"
#include "platform/Documents.h"
#include "platform/PlistStore.h"
#include "platform/UserDefaults.h"

#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>

namespace {

// The two keys hold parallel lists in the saved file: entry i of the addresses belongs to entry i
// of the ports. saveRankServerInfo writes them and loadRankServerInfo reads them, so a change to
// the layout has to reach both.
const QString kRankSvrAddress = QStringLiteral("RankSvrAddress");
const QString kRankSvrPort = QStringLiteral("RankSvrPort");

// "host", "host:port" or "[v6]:port"; a bare IPv6 literal takes the default port.
std::optional<ServerInfo> parseConfiguredServer(QStringView text, int defaultPort)
{
    text = text.trimmed();
    ServerInfo info;
    info.port = defaultPort;
    // Brackets let an IPv6 literal carry a port, since its own colons would hide where the port
    // begins. "[v6]:8080" gives port 8080 and "[v6]" keeps the default; anything other than a
    // colon after the bracket rejects the entry.
    if (text.startsWith(u'[')) {
        const qsizetype close = text.indexOf(u']');
        if (close < 0)
            return std::nullopt;
        info.seraddress = text.sliced(1, close - 1).toString();
        QStringView rest = text.sliced(close + 1);
        if (!rest.isEmpty()) {
            if (!rest.startsWith(u':'))
                return std::nullopt;
            bool ok = false;
            info.port = rest.sliced(1).toInt(&ok);
            if (!ok)
                return std::nullopt;
        }
    } else if (text.count(u':') == 1) {
        // A single colon separates host and port. Two or more without brackets are taken as an
        // IPv6 literal, which falls to the last branch and is kept whole.
        const qsizetype colon = text.indexOf(u':');
        info.seraddress = text.first(colon).toString();
        bool ok = false;
        info.port = text.sliced(colon + 1).toInt(&ok);
        if (!ok)
            return std::nullopt;
    } else {
        info.seraddress = text.toString();
    }
    // toInt lets negative and oversized numbers through, and the host can still be empty, as in
    // ":8080", so all three forms have to pass this check.
    if (!info.isValid())
        return std::nullopt;
    return info;
}

} // namespace

QList<ServerInfo> NetDataComm::configuredManageServers()
{
    QStringList entries;
    const QString fromEnv = qEnvironmentVariable(kManageServersEnv);
    // A variable that is not blank replaces the stored setting completely, even if none of its
    // entries can be parsed. A blank one counts as unset.
    if (!fromEnv.trimmed().isEmpty()) {
        entries = fromEnv.split(u',', Qt::SkipEmptyParts);
    } else {
        // The stored setting may be a list with one server per item or a single comma-separated
        // string; both end up as the same list of texts.
        const QVariant value = UserDefaults::standardUserDefaults().objectForKey(kManageServersKey);
        if (value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList) {
            for (const QVariant& item : value.toList())
                entries.append(item.toString());
        } else if (value.isValid()) {
            entries = value.toString().split(u',', Qt::SkipEmptyParts);
        }
    }
    QList<ServerInfo> servers;
    for (const QString& entry : entries) {
        if (entry.trimmed().isEmpty())
            continue;
        if (auto server = parseConfiguredServer(entry, kDefaultManageServerPort))
            servers.append(*server);
        else
            qCWarning(lcNetDataComm) << "management server entry skipped: not host[:port]:" << entry;
    }
    if (servers.isEmpty())
        qCWarning(lcNetDataComm) << "no management servers configured (" << kManageServersEnv << "or"
                                 << kManageServersKey << ")";
    return servers;
}

void NetDataComm::setMangeServer()
{
    mangeServerArray = configuredManageServers();
}

void NetDataComm::setMangeServerIndex(int index)
{
    // The index is checked against the list as it stands now, so setMangeServer has to run first:
    // with an empty list every index becomes -1, which means none chosen.
    mangeServerIndex = index >= 0 && index < mangeServerArray.size() ? index : -1;
}

int NetDataComm::readSelectHostIndex() const
{
    const auto value = PlistStore::readFile(Documents::filePath(kSelectHostFile));
    if (!value || value->typeId() != QMetaType::QVariantList)
        return 0;
    const QVariantList list = value->toList();
    if (list.size() != 1)
        return 0;
    bool ok = false;
    // Going through text accepts a number as well as a numeric string. -1 passes as "none chosen",
    // and the upper bound is the management list currently loaded, so that list must be filled
    // before this is called.
    const int index = list.first().toString().trimmed().toInt(&ok);
    if (!ok || index < -1 || index >= mangeServerArray.size()) {
        qCWarning(lcNetDataComm) << kSelectHostFile << "holds no usable management-server index; using the first";
        return 0;
    }
    return index;
}

void NetDataComm::pickRandomServer()
{
    // When the socket client has no server to offer, the current address and port stay as they
    // are.
    if (const auto entry = aysncSock->getRandomServerAddr()) {
        serverAddr = entry->address;
        serverPort = entry->port;
    }
}

bool NetDataComm::loadRankServerInfo()
{
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    // The value 2 skips the saved list once: it is reset to 0 here, so the next call reads the
    // file again.
    if (defaults.integerForKey(kSelectHostFlagKey) == 2) {
        defaults.setInteger(0, kSelectHostFlagKey);
        return false;
    }
    const auto file = PlistStore::readFile(Documents::filePath(kRankServerInfoFile));
    if (!file || file->typeId() != QMetaType::QVariantMap)
        return false;
    const QVariantMap map = file->toMap();
    const QVariantList addresses = map.value(kRankSvrAddress).toList();
    const QVariantList ports = map.value(kRankSvrPort).toList();
    // A file without one usable server counts as no saved list, even while
    // the socket client still knows other servers.
    int loaded = 0;
    if (!addresses.isEmpty() && !ports.isEmpty()) {
        serverAddrlist.clear();
        // Only complete pairs are used: with five addresses and four ports the fifth address is
        // ignored.
        const qsizetype n = std::min(addresses.size(), ports.size());
        for (qsizetype i = 0; i < n; ++i) {
            ServerInfo info;
            info.seraddress = addresses[i].toString();
            bool ok = false;
            // The port is read as 64 bits and checked before it is narrowed. Cut to 16 bits first,
            // 65616 would turn into 80 and look valid.
            const qint64 port = ports[i].toLongLong(&ok);
            if (info.seraddress.isEmpty() || !ok || port <= 0)
                continue;
            if (!ServerInfo::isValidHost(info.seraddress) || !ServerInfo::isValidPort(port)) {
                qCWarning(lcNetDataComm) << "saved market server" << i << "skipped: not a host and port";
                continue;
            }
            info.port = int(port);
            aysncSock->addServerInfo(info.seraddress, quint16(info.port));
            serverAddrlist.append(info);
            ++loaded;
        }
    }
    // The draw covers all servers the socket client holds, including those added before this call,
    // so the chosen one need not come from the file.
    const auto entry = aysncSock->getRandomServerAddr();
    if (loaded == 0 || !entry)
        return false;
    serverAddr = entry->address;
    serverPort = entry->port;
    return true;
}

void NetDataComm::saveRankServerInfo(const QList<ServerInfo>& list)
{
    // An empty list must not wipe the saved servers, so the file keeps its last contents.
    if (list.isEmpty())
        return;
    const QString path = Documents::filePath(kRankServerInfoFile);
    QVariantMap map;
    // Starting from the old map preserves other keys in the file; only the two server lists are
    // replaced.
    if (const auto old = PlistStore::readFile(path); old && old->typeId() == QMetaType::QVariantMap)
        map = old->toMap();
    QVariantList addresses;
    QVariantList ports;
    for (const ServerInfo& info : list) {
        addresses.append(info.seraddress);
        ports.append(info.port);
    }
    map.insert(kRankSvrAddress, addresses);
    map.insert(kRankSvrPort, ports);
    if (!PlistStore::writeFile(path, map, true))
        qCWarning(lcNetDataComm) << "could not write" << kRankServerInfoFile;
}

void NetDataComm::InitSockServerList()
{
    if (serverAddrlist.isEmpty())
        return;
    for (const ServerInfo& info : std::as_const(serverAddrlist)) {
        if (!info.isValid()) {
            qCWarning(lcNetDataComm) << "market server entry skipped: not a host and port";
            continue;
        }
        // A refusal by the socket client ends the loading, but the servers added up to then stay
        // and take part in the draw below.
        if (!aysncSock->addServerInfo(info.seraddress, quint16(info.port)))
            break;
    }
    pickRandomServer();
}

void NetDataComm::InitSockMangeServerList(int index)
{
    // The list is loaded before a server is chosen because the random pick draws from the socket
    // client, not from mangeServerArray.
    for (const ServerInfo& info : std::as_const(mangeServerArray)) {
        if (!aysncSock->addServerInfo(info.seraddress, quint16(info.port)))
            break;
    }
    if (mangeServerArray.isEmpty())
        return;
    if (httpMode()) {
        if (index == -1)
            pickRandomServer();
        else if (index >= 0 && index < mangeServerArray.size()) {
            serverAddr = mangeServerArray[index].seraddress;
            serverPort = mangeServerArray[index].port;
        }
        // any other index leaves the current server
        return;
    }
    // Socket mode: -1 (none chosen) and an index the list does not have both
    // mean the first server.
    const ServerInfo& chosen = index >= 0 && index < mangeServerArray.size() ? mangeServerArray[index]
                                                                               : mangeServerArray.first();
    serverAddr = chosen.seraddress;
    serverPort = chosen.port;
}

void NetDataComm::readStringAddress(QStringView text, QString* address, QString* port)
{
    // Splitting at the last colon keeps earlier colons in the address. Text without a colon, such
    // as "8080", is taken as a port alone and leaves the address untouched. Either output may be
    // null.
    const qsizetype colon = text.lastIndexOf(u':');
    if (colon >= 0) {
        if (address)
            *address = text.first(colon).toString();
        if (port)
            *port = text.sliced(colon + 1).toString();
    } else if (port) {
        *port = text.toString();
    }
}

void NetDataComm::connectManageServer()
{
    processConnectManageServer();
}

void NetDataComm::processConnectManageServer()
{
    // While bInit() is false any earlier choice is dropped, so the call below gets -1: a random
    // server in HTTP mode, the first one in socket mode.
    if (!bInit())
        mangeServerIndex = -1;
    // Clearing comes first so that servers loaded earlier cannot be drawn along with the
    // management servers.
    aysncSock->clearServerInfo();
    InitSockMangeServerList(mangeServerIndex);
    isCreatNewSockCtx = true;
    bInitStatus = true;
}

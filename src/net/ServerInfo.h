#pragma once
// One server of a server list: a host and a TCP port.
//
// Market-server lists come from the management server's answer and from the
// saved RankServerInfo.plist; both are outside input, so the connection only
// uses an entry that passes isValid(): a host name (letters, digits and
// hyphens in dot-separated labels of at most 63 characters, 253 in all) or an
// IPv4 or IPv6 literal, and a port from 1 to 65535. Host texts may be of any
// length up to those limits.

#include <QtCore/QString>
#include <QtCore/QStringView>

struct ServerInfo {
    QString seraddress;  // host name or IP literal, no brackets
    int port = 0;

    [[nodiscard]] bool isValid() const { return isValidHost(seraddress) && isValidPort(port); }
    [[nodiscard]] static bool isValidHost(QStringView host);
    [[nodiscard]] static bool isValidPort(qint64 port) { return port >= 1 && port <= 65535; }

    bool operator==(const ServerInfo&) const = default;
};

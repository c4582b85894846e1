/*
 * Works out which HTTP proxy applies and converts it for Qt's network classes. system() asks the
 * user defaults first and turns to the environment, through parseUrl, only when the enable key is
 * absent. Either way the result is a plain value, disabled by default, which toNetworkProxy and
 * describe then render.
 */
#include "platform/ProxySettings.h"

#include "platform/PlatformLog.h"
#include "platform/UserDefaults.h"

#include <QtCore/QUrl>
#include <QtNetwork/QNetworkProxy>

const QString ProxySettings::kEnableKey = QStringLiteral("QNVHTTPProxyEnable");
const QString ProxySettings::kHostKey = QStringLiteral("QNVHTTPProxyHost");
const QString ProxySettings::kPortKey = QStringLiteral("QNVHTTPProxyPort");
const QString ProxySettings::kUserKey = QStringLiteral("QNVHTTPProxyUsername");

namespace {
ProxySettings fromDefaults(const UserDefaults& defaults)
{
    ProxySettings settings;
    // Settings are filled in only after all checks pass, so a rejected configuration comes back
    // fully disabled, never half set.
    if (!defaults.boolForKey(ProxySettings::kEnableKey))
        return settings;
    const QString host = defaults.stringForKey(ProxySettings::kHostKey).trimmed();
    // The port stays 64-bit until its range is checked; narrowed first, 65537 would wrap to 1 and
    // pass.
    const qint64 port = defaults.integerForKey(ProxySettings::kPortKey);
    if (host.isEmpty() || port < 1 || port > 65535) {
        qCWarning(lcNetworkSettings) << "proxy switched on in the settings without a host and port";
        return settings;
    }
    settings.enabled = true;
    settings.host = host;
    settings.port = static_cast<quint16>(port);
    settings.user = defaults.stringForKey(ProxySettings::kUserKey);
    return settings;
}
} // namespace

std::optional<ProxySettings> ProxySettings::parseUrl(const QString& text)
{
    QString address = text.trimmed();
    if (address.isEmpty())
        return std::nullopt;
    if (!address.contains(QStringLiteral("://")))
        address.prepend(QStringLiteral("http://"));
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != u"http" || url.host().isEmpty())
        return std::nullopt;
    const int port = url.port(80);
    if (port < 1 || port > 65535)
        return std::nullopt;
    ProxySettings settings;
    settings.enabled = true;
    settings.host = url.host();
    settings.port = static_cast<quint16>(port);
    // Decoding turns an escaped "%40" back into "@".
    settings.user = url.userName(QUrl::FullyDecoded);
    settings.password = url.password(QUrl::FullyDecoded);
    return settings;
}

ProxySettings ProxySettings::system()
{
    const UserDefaults& defaults = UserDefaults::standardUserDefaults();
    // The key's presence decides, not its value: a stored false switches the proxy off even when
    // http_proxy is set.
    if (defaults.objectForKey(kEnableKey).isValid())
        return fromDefaults(defaults);
    for (const char* name : {"http_proxy", "HTTP_PROXY"}) {
        const QString value = qEnvironmentVariable(name);
        // A blank variable counts as unset and lets the next name be tried, whereas a malformed
        // one ends the search.
        if (value.trimmed().isEmpty())
            continue;
        if (auto parsed = parseUrl(value))
            return *parsed;
        qCWarning(lcNetworkSettings) << "ignoring" << name << ": not an http://host:port proxy address";
        return ProxySettings();
    }
    return ProxySettings();
}

QNetworkProxy ProxySettings::toNetworkProxy() const
{
    // NoProxy is explicit because a default-constructed QNetworkProxy would defer to the
    // application-wide proxy.
    if (!enabled)
        return QNetworkProxy(QNetworkProxy::NoProxy);
    return QNetworkProxy(QNetworkProxy::HttpProxy, host, port, user, password);
}

QString ProxySettings::describe() const
{
    if (!enabled)
        return QStringLiteral("no proxy");
    QString text = host + u':' + QString::number(port);
    if (!user.isEmpty() || !password.isEmpty())
        text += QStringLiteral(" (with credentials)");
    return text;
}

int CheckProxyEnable()
{
    // Reads the sources afresh on each call, so a malformed setting logs its warning each time.
    return ProxySettings::system().enabled ? 1 : 0;
}

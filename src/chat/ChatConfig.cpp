/*
 * Builds the chat configuration from single text settings, each taken from an environment variable
 * or else from the bundle's information dictionary. The text is then read as a switch, a port or a
 * service address, and load() gathers the results anew on every call. The host has to be read
 * before the login and history bases, which fall back on it.
 */
#include "chat/ChatConfig.h"

#include "platform/Bundle.h"

namespace {

QString setting(const char* key, const char* variable)
{
    // An empty variable counts as unset, but one holding only blanks still overrides the bundle
    // and gives an empty setting.
    const QString fromEnv = qEnvironmentVariable(variable);
    if (!fromEnv.isEmpty())
        return fromEnv.trimmed();
    return Bundle::mainBundle().infoString(QString::fromLatin1(key)).trimmed();
}

bool flag(const char* key, const char* variable)
{
    const QString text = setting(key, variable).toLower();
    return text == u"1" || text == u"true" || text == u"yes";
}

// A configured service base, or http://host:port when none is set. Only
// http and https bases count.
QUrl base(const char* key, const char* variable, const QString& host, int port)
{
    const QUrl url(setting(key, variable), QUrl::StrictMode);
    if (url.isValid() && (url.scheme() == u"http" || url.scheme() == u"https") && !url.host().isEmpty())
        return url;
    if (host.isEmpty())
        return QUrl();
    QUrl fallback;
    fallback.setScheme(QStringLiteral("http"));
    fallback.setHost(host);
    fallback.setPort(port);
    return fallback;
}

} // namespace

ChatConfig ChatConfig::load()
{
    ChatConfig c;
    c.host = setting("QNVChatHost", "QNV_CHAT_HOST");
    bool ok = false;
    const uint port = setting("QNVChatPort", "QNV_CHAT_PORT").toUInt(&ok);
    // Text that is no number, 0 or 70000 leaves the default port in place.
    if (ok && port > 0 && port <= 65535)
        c.port = quint16(port);
    c.tls = flag("QNVChatTLS", "QNV_CHAT_TLS");
    c.loginBase = base("QNVChatLoginURL", "QNV_CHAT_LOGIN_URL", c.host, 8010);
    c.historyBase = base("QNVChatHistoryURL", "QNV_CHAT_HISTORY_URL", c.host, 8080);
    c.seatHttps = flag("QNVChatSeatHttps", "QNV_CHAT_SEAT_HTTPS");
    c.sysMsgBase = base("QNVSysMsgURL", "QNV_SYSMSG_URL", setting("QNVSysMsgHost", "QNV_SYSMSG_HOST"), 8080);
    c.mailbox = setting("QNVChatMailbox", "QNV_CHAT_MAILBOX");
    c.authValue = setting("QNVChatAuthValue", "QNV_CHAT_AUTH_VALUE");
    return c;
}

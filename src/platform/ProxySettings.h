#pragma once
// The system HTTP proxy, as the phone platform's proxy settings gave it.
//
// Sources, first match wins:
// 1. The user defaults, when they hold kEnableKey: that boolean switches the
//    proxy; host, port and user name come from kHostKey, kPortKey and
//    kUserKey. A password is never kept there (the defaults file is plain
//    text); a proxy that needs one is configured through the environment.
// 2. The environment variable http_proxy, else HTTP_PROXY, in the form
//    "[http://][user[:password]@]host[:port]" (user and password
//    percent-encoded; the port defaults to 80).
// Anything else means no proxy. A malformed variable also means no proxy,
// with one warning that does not repeat the text (it may hold a password).
// Passwords are never logged. Thread-safe.

#include <QtCore/QString>

#include <optional>

class QNetworkProxy;

struct ProxySettings {
    bool enabled = false;
    QString host;
    quint16 port = 0;
    QString user;
    QString password;

    [[nodiscard]] static ProxySettings system();
    // Parses one proxy address as above; nullopt when it is not an HTTP proxy
    // address with a host and a port from 1 to 65535.
    [[nodiscard]] static std::optional<ProxySettings> parseUrl(const QString& text);

    // For QNetworkAccessManager: an HTTP proxy, or no proxy when disabled.
    [[nodiscard]] QNetworkProxy toNetworkProxy() const;
    // "host:port" plus whether credentials are set; safe to log.
    [[nodiscard]] QString describe() const;

    bool operator==(const ProxySettings&) const = default;

    static const QString kEnableKey;
    static const QString kHostKey;
    static const QString kPortKey;
    static const QString kUserKey;
};

// 1 when the system HTTP proxy is enabled, else 0.
[[nodiscard]] int CheckProxyEnable();

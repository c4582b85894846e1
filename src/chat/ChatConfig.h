#pragma once
// Where the chat goes: the build's values (Info.plist keys) with the
// deployment's environment overrides. The local run and the tests point
// every one of them at the loopback chat peer; the build's own values name
// hosts under ".example", which never resolve.
//
//   what                          Info.plist           environment
//   chat server host              QNVChatHost          QNV_CHAT_HOST
//   chat server port (443)        QNVChatPort          QNV_CHAT_PORT
//   TLS on the chat connection    QNVChatTLS           QNV_CHAT_TLS ("1")
//   authentication service        QNVChatLoginURL      QNV_CHAT_LOGIN_URL    (default http://HOST:8010)
//   history service               QNVChatHistoryURL    QNV_CHAT_HISTORY_URL  (default http://HOST:8080)
//   seat states over https        QNVChatSeatHttps     QNV_CHAT_SEAT_HTTPS ("1")
//   system-message server host    QNVSysMsgHost        QNV_SYSMSG_HOST
//   system-message service        QNVSysMsgURL         QNV_SYSMSG_URL        (default http://SYSHOST:8080)
//   system mailbox's chat number  QNVChatMailbox       QNV_CHAT_MAILBOX
//   authentication's fixed value  QNVChatAuthValue     QNV_CHAT_AUTH_VALUE
//
// Thread-safe (reads the bundle's information dictionary and the
// environment).

#include <QtCore/QString>
#include <QtCore/QUrl>

struct ChatConfig {
    QString host;           // the chat server: the connection and the seat-state addresses
    quint16 port = 443;
    bool tls = false;
    QUrl loginBase;         // scheme, host and port of /login.do
    QUrl historyBase;       // ... of /mobilehistory/gethistory.do
    QUrl sysMsgBase;        // ... of /SysMsg/SysMsg.do
    bool seatHttps = false;  // seat-state addresses are fetched over https
    QString mailbox;        // the system mailbox's chat number
    QString authValue;      // the fixed value of the authentication's password field

    // The configuration in force now.
    [[nodiscard]] static ChatConfig load();
};

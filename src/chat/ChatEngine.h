#pragma once
// ChatEngine: the customer-service chat side of the trading engine. It keeps
// the chat state that the service screens read and write, runs the chat's
// HTTP services (authentication, seat state, history, system messages),
// builds and queues the chat packets on its own connection (WTNetThread)
// and turns what the chat server sends into chat events.
//
// The chat flags the rest of trading reads live on TradeDataEngine:
// LoginOK (the chat server accepted the login), isEnterIm, TYPE_Login_90
// and the seat-state addresses ZBOnLineUrl, YYBOnLineUrl, ZBZJOnLineUrl;
// the pages' conversation flags live in WTTradeState. Chat events reach the
// trading observers through TradeDataEngine's observer list (fireIM), as
// a map {"cmd": 90 | 100 | 3840, "senderuin": number, "msg": text}.
//
// Threads: everything here runs on the main thread. The connection thread
// only hands received bytes over; they are cut into packets here, and every
// event is broadcast here, in arrival order. The HTTP services never block:
// each takes a callback that runs on the main thread with the result, and
// not at all when the engine is gone first.
//
// Chat requests (not the heartbeat) reset the trading session's idle count,
// so chatting keeps the trading login alive.
//
// The chat server knows a connection by its login only, and a login only
// with the credentials of a fresh authentication. So every new link of a
// chat that was logged in, or was logging in, starts the session over: the
// authentication over HTTP, then the login, and nothing else (no heartbeat,
// no message) goes out before the login is accepted. A connection that gave
// up connecting is started again after a growing pause while the customer
// is in the chat. The chat observers hear when a logged-in link is lost
// (kEventLinkLost) and when the chat is logged in again (kEventLinkBack).
// When the authentication or the login of a chat that was logged in is
// refused, the chat stays entered (LoginOK set, the link lost) and the
// session starts over again after the same growing pauses (2 s doubling up
// to 30 s, on the platform Clock), until it is accepted or the customer
// leaves; a pause ends when the chat is logged in again. A refused login
// raises event 100 each time; only a refusal while entering (LoginOK
// clear) ends the chat.
//
// Outside input: packets and answers are checked for their shape before any
// field is read (ChatPacket.h, ChatAnswers.h); seat-state addresses are
// fetched only on the configured chat host; history pages must advance and
// are capped at kMaxHistoryPages. Logs carry commands, sub-commands and
// lengths only.
//
// Secrets: the authentication answer (the chat password, a token) is read
// through WipingHttpGet and parsed in place; its text is wiped once the
// fields are out. The chat password is kept in one place (m_password) from
// the authentication to the login packet built from it, and wiped then
// (the next login needs a fresh authentication anyway), when the customer
// leaves the chat (endChat) and with the engine. Packets are wiped once
// handed to the connection, which wipes its copies once written or dropped.

#include "chat/ChatAnswers.h"
#include "chat/ChatConfig.h"
#include "chat/ChatPacket.h"
#include "chat/WTNetThread.h"
#include "chat/WipingHttpGet.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QUrl>
#include <QtCore/QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;
class QObject;

class ChatEngine {
public:
    static ChatEngine* Instance();
    [[nodiscard]] static ChatEngine* existingInstance();
    // Tests: ends the connection and forgets the engine.
    static void resetInstance();
    ~ChatEngine();
    ChatEngine(const ChatEngine&) = delete;
    ChatEngine& operator=(const ChatEngine&) = delete;

    // History pages asked for one history at most.
    static constexpr int kMaxHistoryPages = 50;
    // Packets waiting in the connection beyond which queued packets wait here.
    static constexpr int kConnectionBacklog = 10;
    // Chat event commands.
    static constexpr int kEventLoginAccepted = 90;
    static constexpr int kEventLoginRefused = 100;
    static constexpr int kEventMessage = 3840;
    // Events of the engine itself (no server command): the logged-in link
    // was lost, and the chat is logged in again on a new one.
    static constexpr int kEventLinkLost = -1;
    static constexpr int kEventLinkBack = -2;

    // Where the chat goes (loaded when the engine is made; tests set it).
    ChatConfig config;

    // ----- chat state (read and written by the service screens)
    QString uin;                    // own chat number (10 digits), from the authentication
    QString strid;                  // login identifier
    QStringList urllist;            // five address values of the authentication
    QStringList brokers;            // personal advisers: chat number, role name, ...
    QStringList urlArray;           // service seats: name, state address, ...
    // The authentication result: "uin", "strid" (texts), "urllist",
    // "brokers", "urlArray" (copies of the lists). The password is kept
    // only in its own field.
    QVariantMap IMMSG;
    QString IMClientIP = QStringLiteral("0.0.0.0");  // local address when the login was accepted
    // The trading login was started by the chat entry: leaving the chat
    // ends that trading session too.
    bool isLoginTradeByIm = false;
    // The system-message page was opened since the unread count was taken.
    bool isMessageRead = false;
    QString WhichOne;               // the seat number of the last history request
    QStringList ClientArray;        // history: header lines
    QStringList ClientMessageArray; // history: message texts (as many)
    QString sysMsgAnswer;           // the last answer of the system-message service
    QList<QByteArray> IMrequestQueue;  // packets (prefix and packet) not yet handed to the connection

    // The logged-in trading account (the session head's 1016), the
    // customer's identifier at the chat server; empty without a session.
    [[nodiscard]] QString loginuserid() const;
    // 1 urllist, 2 brokers, 3 urlArray; empty otherwise.
    [[nodiscard]] QStringList returnAutMSG(int kind) const;
    [[nodiscard]] QVariantMap getIMMsg() const { return IMMSG; }
    [[nodiscard]] QString getIMIP() const { return IMClientIP; }
    [[nodiscard]] static bool isZuoXi(QStringView name) { return chat::isZuoXi(name); }
    // The chat number of the last adviser pair with that role name; empty
    // when "brokers" holds none.
    [[nodiscard]] QString brokerNumber(const QString& role) const;

    // ----- HTTP services (callbacks on the main thread)
    // The authentication of the customer `id` (sent as "00" + id). true once
    // the chat state holds the accepted answer; false (state unchanged) for
    // a refusal, an answer of the wrong shape, no answer or no configured
    // service. A newer request abandons an older one.
    void requestIMAuthentication(const QString& id, std::function<void(bool)> done);
    // The state of a seat from its state address (host, port, path and
    // query, no scheme): "1", "0" or "-1" (also for no answer, or an address
    // off the chat host). resetsIdle: the request counts as chat activity.
    void requestOnline(const QString& address, std::function<void(const QString&)> done, bool resetsIdle = true);
    // The whole history with a partner into ClientArray and
    // ClientMessageArray (appended), page after page: asked with the
    // customer's own chat number (`customer`, as "cuin"), read with the
    // partner's (`seat`, chat number text), which is also kept in WhichOne.
    // done runs once every page is read, or on the first failure.
    void requestHistory(const QString& customer, const QString& seat, std::function<void()> done);
    // The address of one history page.
    [[nodiscard]] QUrl getURL(const QString& cuin, const QString& ownUin, int page) const;
    // The system-message answer (kept in sysMsgAnswer); empty for none.
    void requestSysMSG(std::function<void(const QString&)> done);

    // ----- chat packets
    // Each is queued as one buffer. false when it cannot be built (no chat
    // number, over the packet limit) or queued.
    bool requestIMLogin();
    bool requestACKLonin();
    // Only while the chat is logged in; does not reset the idle count.
    bool requestIMHeart();
    bool requestIMLogout();
    bool requestACK();
    bool requestRecvACK();

    enum class SendResult {
        Queued,        // on its way
        NoMobile,      // no mobile number of the chosen saved user: refused
        NoReceiver,    // the receiver is no chat number: refused
        TooLong,       // text and mobile number do not fit a packet: refused
        NotConnected,  // no link, or the chat is not logged in on it: not sent
    };
    // A message to the receiver (chat number as text), carrying the mobile
    // number of the chosen saved mobile user (entrustIndex).
    SendResult requestSendMSG(const QString& text, const QString& recvuin);

    // Appends a packet to IMrequestQueue and hands what it can over.
    bool sendIMRequest(QByteArray packet);
    // Starts the connection when none runs, then hands queued packets to it
    // while it holds no more than kConnectionBacklog; the rest waits for
    // the next call (a packet leaving the connection makes one).
    void doSendIMRequest();

    // The connection's received bytes of a link, on the main thread: cut
    // into packets and handled in order. Tests feed bytes through it too.
    void IM_recvDataFunc(quint64 link, QByteArrayView bytes);
    // The event of a message packet; nothing without a text.
    [[nodiscard]] static std::optional<QVariantMap> processMSG(const chat::ServerPacket& packet);
    // Broadcasts a chat event to the trading observers.
    void fireResponse(const QVariantMap& event);

    // The customer left the chat: the chat password is wiped (a new entry
    // authenticates again) and a lost link is no longer restored.
    void endChat();

    [[nodiscard]] WTNetThread& connection() { return m_connection; }
    // A link is up and the chat is logged in on it.
    [[nodiscard]] bool isConnected() const;
    // The chat was refused while logged in and starts over after a pause.
    [[nodiscard]] bool awaitsRetry() const { return m_session == Session::Waiting; }

    // Durations tests may shorten.
    struct Tunables {
        int httpTimeoutMs = 15000;     // an HTTP service without an answer this long fails
        int restartDelayMs = 2000;     // first pause before a connection that gave up, or a refused
                                       // chat, starts again
        int restartDelayMaxMs = 30000; // the pause doubles up to this
    };
    Tunables tunables;

private:
    ChatEngine();

    // Sends a GET; done gets the body (empty on failure) on the main thread.
    void get(const QUrl& url, std::function<void(QByteArray&)> done, QNetworkReply** slot = nullptr);
    // Fills the chat state from an authentication answer; false (state
    // unchanged) for a refusal. The answer's text is wiped.
    bool takeAuthentication(QByteArrayView body);
    void historyPage(const QString& customer, const QString& partner, const QString& label, int page,
                     int pagesRead, std::function<void()> done);
    void handlePacket(quint64 link, const QByteArray& packet);
    void linkUp(quint64 link, const QString& localAddress);
    void linkLost(quint64 link);
    void connectionEnded();
    void startConnection();
    void scheduleRestart();
    // A new link of a chat that is (or was being) logged in: authenticate
    // and log in again on it.
    void startOver(quint64 link);
    // The chat cannot be restored: it ends with the refusal's event.
    void giveUp(const char* why);
    // A chat that was logged in was refused: it starts over after a pause.
    void retryLater(const char* why);
    // Empties IMrequestQueue, wiping every packet.
    void dropQueued();
    // Wipes the chat password: the next login needs a fresh authentication.
    void forgetPassword();
    // No session: nothing logged in, nothing to tell of a lost link.
    void sessionOff();
    // The chat was left elsewhere (LoginOK cleared): forget the session.
    void dropLeftSession();
    [[nodiscard]] std::optional<quint32> ownNumber() const;
    [[nodiscard]] QString historyLabelOf(const QString& seat) const;
    static void resetIdle();

    std::unique_ptr<QObject> m_guard;        // main-thread context of posted calls
    QNetworkAccessManager* m_nam = nullptr;  // child of m_guard
    QNetworkReply* m_authReply = nullptr;    // the authentication in flight (https)
    QPointer<chat::WipingHttpGet> m_authGet; // the authentication in flight (http)
    QByteArray m_password;                   // chat password (secret), until the login is built
    bool m_freshCredentials = false;         // an authentication not yet used by a login
    WTNetThread m_connection;
    chat::FrameReader m_reader;
    quint64 m_readerLink = 0;     // the link m_reader's bytes belong to

    // The chat session on the chat server.
    enum class Session {
        Off,        // not logged in, and not trying to
        LoggingIn,  // the login is on its way on m_sessionLink
        LoggedIn,   // accepted on m_sessionLink
        Renewing,   // a new link: authenticating again before the login
        Waiting,    // refused while logged in: starting over after the pause
    };
    Session m_session = Session::Off;
    quint64 m_sessionLink = 0;    // the link of the login (0: the link being made takes it)
    quint64 m_liveLink = 0;       // the link that is up (0: none), as the main thread heard
    QString m_localAddress;       // its local address
    bool m_lostTold = false;      // the observers heard that the logged-in link was lost
    bool m_restartPending = false;
    int m_restartDelayMs = 0;     // the next pause before starting the connection again
};

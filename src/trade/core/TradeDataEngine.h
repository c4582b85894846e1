#pragma once
// TradeDataEngine: the process-wide trading engine.
//
// It carries every trading request and reply between the trading screens
// and the broker's trading server:
//   request text (tag=value)  -> envelope (AES-128-ECB, MD5)  -> frame (CRC-32)
//   -> request queue -> socket (AysncSock) or HTTP POST
//   <- receive buffer -> whole frames -> frame check, inflate -> envelope
//   <- key exchange, or text -> dispatcher -> reply tables, catalogue parsers
//   <- observers (WTDataEngineObserver)
// and keeps the session alive (heartbeat every 30 s) and ends it after the
// chosen idle time-out. Besides that it holds the trading side's state that
// the market engine loads and saves (saved mobile users, broker list).
//
// Files, by concern: TradeDataEngine.cpp (instance, saved state),
// TradeDataEngineTransport.cpp (queue, socket, HTTP POST, receive buffer,
// tips), TradeDataEngineFrame.cpp (frame reader, key exchange),
// TradeDataEngineEnvelope.cpp, TradeDataEngineText.cpp (request builders),
// TradeDataEngineDispatch.cpp (replies, tables), TradeDataEngineSession.cpp
// (heartbeat, idle logout, logout, wiping secrets), TradeDataEngineLogin.cpp
// (session head, login, column configuration request),
// TradeDataEngineVerify.cpp (verification and account requests).
//
// Threads: everything runs on the main thread (the Qt event loop), except
// WT_recvDataFunc, which the socket client calls on its network thread: it
// only appends to the receive buffer (under m_rcvMutex) and posts the rest
// to the main thread, guarded by the engine. The heartbeat and the idle
// check are main-thread Timers on the platform Clock (a FakeClock drives
// them in tests); the transport's own short waits (socket start attempts,
// room in the socket's ring) are real time.
//
// Secrets: the session key, the communication password taken for the key
// exchange, TRADEPASS and the session head never reach a log: requests and
// replies are logged by function number and length only. logout() and
// wipeSessionSecrets() wipe them.
//
// Outside input: every length in a received frame, key-exchange reply or
// envelope is checked before use. A frame that breaks one (a payload or raw
// length over the cap, an inflated size other than the declared one, a
// key-exchange reply shorter than 37 bytes, an envelope length past its
// payload) is dropped and the connection reset with a network tip; a
// damaged frame (checksum, digest, inflate error) is dropped with one
// warning.

#include "net/AysncSock.h"
#include "net/ServerInfo.h"
#include "trade/core/DataTable.h"
#include "trade/core/ITradeSessionHead.h"
#include "trade/core/MobileAccountList.h"
#include "trade/core/QSList.h"
#include "trade/core/TradeColumnConfig.h"
#include "trade/core/TradeEnvelope.h"
#include "trade/core/TradeLogin.h"
#include "trade/core/TradeSessionBuffers.h"
#include "trade/core/TradeSessionHead.h"
#include "trade/core/TradeText.h"
#include "trade/core/WTDataEngineObserver.h"

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QMutex>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtCore/QVariantList>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QNetworkAccessManager;
class QNetworkReply;
class QObject;
class Timer;
class TradeSavedFiles;

// Notification names (posted with no object on the default centre, main thread).
inline const QString WT_kRequestNotification = QStringLiteral("WT_kRequestNotification");    // a frame queued (socket mode)
inline const QString WT_kResponseNotification = QStringLiteral("WT_kResponseNotification");  // frames handled, or the queue cleared (socket mode)

// A layer above the core that keeps its state with the engine (the trading
// function catalogue): the engine owns it, destroys it first when it goes,
// and tells it what its reply parsers alone would not show. Main thread.
class TradeEngineExtension {
public:
    virtual ~TradeEngineExtension() = default;
    // A reply text of this function number arrived; called before its
    // table, parser and callbacks, for failure replies (the request's own
    // even number) too. body: its fields after the function number, each
    // ended by a zero byte; valid during the call.
    virtual void replyArriving(int number, QByteArrayView body)
    {
        Q_UNUSED(number);
        Q_UNUSED(body);
    }
    // The reply announced last has been through its callbacks.
    virtual void replyHandled() {}
    // No answer comes any more to a request whose frame serial is at most
    // `serial` (TradeDataEngine::lastQueuedSerial): its link ended after it
    // was written (also one the socket client replaced by itself), it was
    // dropped unsent, its HTTP reply has been read, or a key exchange
    // replaced the key it was sealed with. Called in order with the
    // replies: after every reply of the ended link, before any of the next.
    virtual void answersEnded(quint64 serial) { Q_UNUSED(serial); }
    // These requests were dropped before they went out (a newer one of their
    // kind took their place, or they waited too long to go): no answer
    // comes to them. Others, older or newer, are not concerned.
    virtual void requestsDropped(const QList<quint64>& serials) { Q_UNUSED(serials); }
};

namespace trade {
// What became of one received frame.
enum class FrameOutcome {
    Handled,    // passed on (or of a packtype nobody reads)
    Dropped,    // damaged: dropped with a warning
    Violation,  // a length the frame cannot honour: the connection is reset
};
} // namespace trade

// TradeLoginState and TradeColumnConfig are the fields of the login, the
// verification family and the column configuration (engine fields).
class TradeDataEngine : public TradeLoginState, public TradeColumnConfig {
public:
    // The engine, created on first use (on the main thread).
    static TradeDataEngine* Instance();
    // The instance when one exists, without creating it.
    static TradeDataEngine* existingInstance();
    // Tests: destroys the engine (ending its socket thread and timers); the
    // next Instance() makes a new one. The session buffers are wiped too.
    static void resetInstance();

    ~TradeDataEngine();
    TradeDataEngine(const TradeDataEngine&) = delete;
    TradeDataEngine& operator=(const TradeDataEngine&) = delete;

    // Durations tests may shorten.
    struct Tunables {
        double connectRetryDelay = 0.1;  // s between socket-client start attempts (real time)
        int connectAttempts = 11;        // start attempts per new connection
        double ringRetryDelay = 0.05;    // s before handing queued frames over again (real time)
        double heartbeatInterval = 30;   // s between heartbeats (Clock time)
        double idleTick = 1;             // s per idle count (Clock time)
        int httpTimeoutMs = 30000;       // an HTTP POST without progress this long fails
        // s (Clock time) a frame its socket thread left unwritten, or whose
        // POST failed before it reached the server, may wait and still go:
        // as long as the order forms wait for a result. Later the customer
        // has been told to look for the order himself, and it must not turn
        // up behind his back.
        double resendWindow = 15;
        // s a screen waits for the answer of a request (the forms' look-ups
        // and maxima). A socket link a request was written to is not
        // replaced for its silence before this (as it stood when the
        // request was queued) has passed since (real time); the catalogue
        // gives up on an answer that has not come within twice this (Clock
        // time).
        double answerWait = 20;
    };
    Tunables tunables;

    // ======================================================================
    // Transport
    // ======================================================================

    // Takes the last usable entry of the market engine's trading-server list
    // as the trading server. When an address is then known, the socket client
    // drops its queued output, forgets its servers, ends its thread and gets
    // the new address; the next send opens a new connection
    // (isCreatNewSockCtx). An empty list keeps the previous server. Entries
    // that are no valid host and port (ServerInfo::isValid) are skipped.
    void InitSockServerList(const QList<ServerInfo>& wtserverAddrlist);

    // Frames the payload (header with m_compressed, m_cookie, m_synID) and
    // queues it on the current transport: socket mode posts
    // WT_kRequestNotification and runs doSendSocketRequest; HTTP mode runs
    // doSendRequest when no POST is in flight. Packtypes: 12 encrypted text,
    // 13 key exchange, 15 plain text. userdata goes with the reply of an
    // HTTP POST to procResponse.
    void sendRequest(QByteArrayView payload, quint8 packtype, const QVariant& userdata = QVariant());
    // The socket branch of sendRequest, whatever isSocket says.
    void sendSocketRequest(QByteArrayView payload, quint8 packtype, const QVariant& userdata = QVariant());
    // Drops the frames not yet sent: socket mode also empties the socket's
    // ring and posts WT_kResponseNotification; HTTP mode also abandons the
    // POST in flight (its reply is not read). The argument is not used.
    void clearRequestQueue(bool unused = false);

    // Socket mode: (re)opens the connection when needed (start attempts
    // spaced by connectRetryDelay, never blocking), then hands queued frames
    // to the socket while its ring has room; frames that do not fit wait in
    // requestQueue and go when room is made. A frame handed to a socket
    // thread that ended before writing it (the link failed, went idle or was
    // reset) goes back to the head of requestQueue when the next connection
    // opens, so that every sequence number reaches the server, in order;
    // unless it was queued more than resendWindow before: then it is
    // dropped. A frame written to a link that then broke is never sent
    // again: the server may have acted on it. Ends with
    // startHeartAndProtector.
    void doSendSocketRequest();
    // HTTP mode: one POST at a time, body = the head frame, to
    // http://wtserverAddr:wtserverPort/. The reply's frames go to
    // procResponse, and the answers of that request end with them. A POST
    // that failed before its request went out (refused, no route, the proxy
    // refused it: see postFailedUnsent) leaves the frame at the head of the
    // queue to go with the next send, unless it was queued more than
    // resendWindow before by then (it is dropped); any other failure (a
    // time-out, a closed connection, an error status) may have come after
    // the server read it, so the frame never goes again and its answers
    // end, as for a frame written to a socket link that broke. Ends with
    // startHeartAndProtector.
    void doSendRequest();
    // Whether a POST failing with this error never reached the server.
    [[nodiscard]] static bool postFailedUnsent(int networkError);

    // The socket client's callback (network thread): bytes are appended to
    // the receive buffer and WT_parserData is posted; (data, 0), a closed
    // connection, and the status codes drop a partial frame left in the
    // buffer (it can never complete); status codes 1-4 are handled on the
    // main thread (tips, reconnect).
    // Tests feed received bytes through it too.
    void WT_recvDataFunc(const char* data, int length);
    // Main thread: hands every whole frame at the front of the receive
    // buffer, in order, to procResponse and removes them; then posts
    // WT_kResponseNotification, clears nNetWorkStatus and the failure count
    // and dismisses the tip.
    void WT_parserData();
    // The tip of nNetWorkStatus (1-4) when requestFailureCount has reached
    // requestMaxFailCount; counts one failure either way.
    void showNetWorkTip();

    QString wtserverAddr;          // the trading server; null until one is known
    int wtserverPort = 0;
    std::unique_ptr<AysncSock> aysncSock;
    bool isSocket = true;           // 1 socket transport, 0 HTTP POST
    bool isCreatNewSockCtx = true;  // the socket client must be (re)started before the next send

    // One queued frame.
    struct DataBlock {
        QByteArray data;   // the whole frame
        QVariant userdata;
        quint64 serial = 0;  // counts up from 1 in the order frames are queued
        double queuedAt = 0;  // Clock time
        quint64 kind = 0;     // see requestCBase; 0: stands for no other request
        // s its answer may take (answerWait when it was queued); 0 for the
        // heartbeat, which the server never answers
        double answerWait = 0;
        bool triedUnsent = false;  // HTTP: a POST of it failed before reaching the server
        int length() const { return int(data.size()); }
    };
    QList<DataBlock> requestQueue;  // frames not yet handed over (HTTP: the head is in flight)
    // The serial of the frame queued last (0 before any).
    [[nodiscard]] quint64 lastQueuedSerial() const { return m_nextSerial - 1; }
    // Frames dropped before they went out (a newer one of their kind took
    // their place, or they waited too long to go): the server never sees
    // them.
    [[nodiscard]] quint64 droppedUnsentCount() const { return m_droppedUnsent; }

    int nNetWorkStatus = 0;       // last connection status, 0 after a good reply
    int requestFailureCount = 0;  // status events since the last good reply
    int requestMaxFailCount = 1;  // failures before a tip shows

    [[nodiscard]] qsizetype rcvBufferSize() const;
    [[nodiscard]] bool isOpeningConnection() const { return m_connecting; }
    [[nodiscard]] bool hasHttpRequestInFlight() const { return !m_httpReply.isNull(); }

    // Frames handed to the socket only while it holds fewer than this many
    // waiting buffers. The socket's ring takes six, but it drops a buffer it
    // failed to send once four wait behind it; three keeps every frame (and
    // so the socket writes them in the order they were handed over).
    static constexpr int kSockRingLimit = 3;
    // The receive buffer never holds more (bytes): past it the stream is
    // corrupt, the buffer is emptied and the connection reset.
    static constexpr qsizetype kMaxBufferedBytes = 4 * 1024 * 1024;

    // ======================================================================
    // Frame and key exchange
    // ======================================================================

    // Checks and opens one received frame and passes its payload on by
    // packtype: 13 to procD (after taking its cookie) and fireD; 12 to
    // procCBase; 15 to parseC. A bad checksum or inflate error drops it
    // (Dropped); a length violation drops it too (Violation: the caller
    // resets the connection).
    trade::FrameOutcome procResponse(QByteArrayView frame, const QVariant& userdata = QVariant());

    // Sends the key exchange: resets m_compressed, m_cookie and m_synID,
    // takes the communication password of the saved mobile user at
    // entrustIndex into pws, and queues the 64-byte payload (broker name and
    // mobile number up to their first zero, cut at 20 bytes; version) as
    // packtype 13. DType = type.
    void requestD(QByteArrayView brokerName, int ver, QByteArrayView cellnum, int type);
    // Evaluates a key-exchange reply. Accepted (status byte non-zero, 37
    // bytes at least): m_seq = start sequence, candidate key = MD5(challenge
    // + pws + m_rs), kept in privatepws with Judgekey 1 when it decrypts the
    // server proof to the challenge, else privatepws zero and Judgekey 0.
    // Refused (status 0): privatepws zero, Judgekey 2, Str21009 = the text
    // after "21009=" (the whole text when it has none; empty when there is
    // no text). Fewer than 37 bytes: Violation, nothing changes. pws is
    // wiped once used.
    trade::FrameOutcome procD(QByteArrayView payload);

    quint8 m_compressed = 0;  // compressed flag of request frames (always 0)
    quint32 m_cookie = 0;     // cookie of request frames; from each key-exchange reply
    quint32 m_synID = 0;      // synID of request frames (always 0)
    quint32 m_seq = 0;        // envelope sequence; starts at the key exchange's value, wraps
    trade::FixedBuffer<16> m_rs;         // client contribution to the key (zero)
    trade::FixedBuffer<100> pws;         // communication password for the exchange in progress (secret)
    trade::FixedBuffer<16> privatepws;   // the session key (secret); all zero without one
    int Judgekey = 0;   // last key exchange: 1 accepted, 0 not accepted, 2 refused by the server
    int DType = 0;      // the caller's purpose code of the last exchange
    QString Str21009;   // text of the last refusal or failure reply
    int entrustIndex = 0;  // the chosen broker: index into QSInformation and MobileAccountArray

    [[nodiscard]] bool hasSessionKey() const { return !privatepws.isAllZero(); }

    // ======================================================================
    // Envelope and request texts
    // ======================================================================

    // Sends one encrypted request: the text (at most 995 bytes) in an
    // envelope with the next sequence number, packtype 12. Resets the idle
    // count. Refused (false, responseError, nothing sent) without a session
    // key, or for a longer text.
    // kind: 0, or what the request asks for whom (a look-up or maximum of
    // one screen, say): only the newest request of a kind needs an answer,
    // so queued requests of the same kind that have not gone out are
    // dropped as this one is queued (the extension hears which), and the
    // encrypted frames queued behind them are sealed again with the
    // sequence numbers that follow on without a gap.
    bool requestCBase(QByteArrayView text, quint64 kind = 0);
    // Opens a received envelope and passes its text to parseC.
    trade::FrameOutcome procCBase(QByteArrayView payload, const QVariant& userdata = QVariant());

    // The generic builders: function number and (tag, value) pairs; a pair
    // without a value is left out. Refused (false, responseError, nothing
    // sent) for a tag or function that is not decimal, a value holding a
    // byte 0x00-0x1F, or a text over the limit.
    // Plain text (packtype 15), at most 511 bytes.
    bool requestFGeneral(QByteArrayView function, const QList<trade::TradeField>& fields);
    // Encrypted, without session head.
    bool requestCNOLogin(QByteArrayView function, const QList<trade::TradeField>& fields);
    // Encrypted, with the session head (refused when no head is installed).
    bool requestCLogin(QByteArrayView function, const QList<trade::TradeField>& fields);
    // The text heartbeat through requestCBase (so it resets the idle count).
    bool requestheart();

    // Why the last refused request was refused.
    trade::TradeRequestError lastRequestError = trade::TradeRequestError::None;
    // Refuses a request of that function number: notes the error, logs it
    // (the tag, never a value) and tells the observers (responseError).
    // Returns false, for the caller to return.
    bool refuse(int function, trade::TradeRequestError error, QByteArrayView tag = {});

    // The extension kept with the engine (null for none); installing one
    // destroys the previous.
    void setExtension(std::unique_ptr<TradeEngineExtension> extension) { m_extension = std::move(extension); }
    [[nodiscard]] TradeEngineExtension* extension() const { return m_extension.get(); }

    // The session head of requests made inside a session (not owned; null
    // for none). Installed by the login code.
    void setSessionHead(ITradeSessionHead* head) { m_sessionHead = head; }
    [[nodiscard]] ITradeSessionHead* sessionHead() const { return m_sessionHead; }

    // ======================================================================
    // Replies
    // ======================================================================

    // A reply text (bounded by its length; a zero byte ends it early) to
    // ExplanFixString.
    void parseC(QByteArrayView text, const QVariant& userdata = QVariant());
    // The dispatcher: checks the head ("21004=" at offset 9), keeps odd
    // replies as tables in dataItemListDic, runs the catalogue parser and
    // the specific callback of the number, takes the error text of failure
    // replies, and always ends with fireC. Replies that carry a password
    // (13029, 13055, 13065, 11101) keep none in their table once parsed:
    // the parsed fields hold it until logout.
    void ExplanFixString(QByteArray text);

    // A catalogue parser: input is the body (fields after the function
    // number, separators turned to 0) or, for the few that want it, the whole
    // reply text; bodyLength is the body's length either way.
    using ReplyParser = std::function<void(QByteArrayView input, qsizetype bodyLength)>;
    // Installs the parser of a reply number (ExplanFix<number>String); an
    // empty function removes it.
    void setReplyParser(int number, ReplyParser parser);

    // Reply number as text -> the table of the last reply of that number.
    QHash<QString, DataTable> dataItemListDic;
    [[nodiscard]] const DataTable* getDataTableOfTableKey(const QString& key) const;
    // Null when the index lies outside the table.
    [[nodiscard]] const DataList* getDataListOfTableKey(const QString& key, int index) const;
    [[nodiscard]] std::optional<DataItem> getDataItemOfKey(const QString& itemKey, const QString& tableKey,
                                                           int index) const;
    // The empty text without such a table or record; a null text when the
    // record lacks the tag.
    [[nodiscard]] QString getValueOfItem(const QString& itemKey, const QString& tableKey, int index) const;
    // The values of the tag in every record that has it, in record order.
    [[nodiscard]] QStringList getAllDataItemsOfItemKey(const QString& itemKey, const QString& tableKey) const;
    // All items of all records, record by record.
    [[nodiscard]] QList<DataItem> getAllDataItemsOfTableKey(const QString& tableKey) const;

    WTDataEngineObserver observer;

    // ======================================================================
    // Session head, login, verification and account requests
    // (TradeDataEngineLogin.cpp, TradeDataEngineVerify.cpp)
    // ======================================================================

    // Installs the session head (TradeSessionHead on g_head) and the reply
    // parsers of the login (11101), the verification family (13029, 12011
    // and 12010, 13009, 12057, 12059, 13055, 13057, 13065, 13089, 12121,
    // 11107, 11109, 13071, 13081, 13075, 13059). Call once after creating
    // the engine; calling again reinstalls the same.
    void installSessionParts();
    // The collateral head (DANBAOPIN_ACCOUNT and DANBAOPIN_PASS as 1016
    // and 1030), for the collateral form of 12124.
    [[nodiscard]] QByteArray DANBAOPIN_loginhead() const { return m_loginHead.DANBAOPIN_loginhead(); }

    // Sends an encrypted request with a head: "8=QNV1.0", "21004=" function
    // directly followed by the head text (which starts and ends with 0x01),
    // then each field with a value closed by 0x01. Refused (false,
    // responseError) for a head that does not start and end with 0x01, a
    // bad tag or value, a text over maxText bytes (and always over one
    // envelope), or without a session key.
    bool requestCWithHead(QByteArrayView function, const QList<trade::TradeField>& fields, QByteArrayView head,
                          qsizetype maxText = trade::kMaxEnvelopeText);

    // The login, function 11100. Arguments are GB18030 texts; none carries
    // the session head (there is none yet). LoginWTType = type. Each is
    // refused (false, responseError) when a value holds a control byte or
    // the text outgrows its buffer.
    //
    // The main login: 1030=a1, "1750=2", 1005=a2, 1016=a3, 1205=a4,
    // 1203=a5, 1021=a6, 1019=a7, 1324=a8 unless a8 is -1, 1332=a9 when 1324
    // went and a9 is not -1, 1325 = the column list for the type and those
    // two, 1329=a10, 1330=a11, 9006=a12 (device id), and "1552=1" for the
    // margin types 10 and 11. At most 1023 bytes.
    bool request11100(QByteArrayView a1, QByteArrayView a2, QByteArrayView a3, QByteArrayView a4,
                      QByteArrayView a5, QByteArrayView a6, QByteArrayView a7, QByteArrayView a8,
                      QByteArrayView a9, QByteArrayView a10, QByteArrayView a11, QByteArrayView a12, int type);
    // The plain form: 1030, 1005, 1016, 1205, 1203, 1021, 1019 from a1..a7,
    // 1332=a8, 1324=a9, 1325 = the short list, 1329=a10, 1330=a11. At most
    // 511 bytes.
    bool request11100(QByteArrayView a1, QByteArrayView a2, QByteArrayView a3, QByteArrayView a4,
                      QByteArrayView a5, QByteArrayView a6, QByteArrayView a7, QByteArrayView a8,
                      QByteArrayView a9, QByteArrayView a10, QByteArrayView a11, int type);
    // The stock-option login: 1030=a1, 1005, 1016, 1205, 1203, 1021, 1019,
    // then 1332 and 1324 (both always, in this order), 1325 = the option
    // list, 1329, 1330, 9006, 2315. At most 511 bytes.
    bool request11100(QByteArrayView a1, QByteArrayView i1005, QByteArrayView i1016, QByteArrayView i1205,
                      QByteArrayView i1203, QByteArrayView i1021, QByteArrayView i1019, QByteArrayView i1324,
                      QByteArrayView i1332, QByteArrayView i1329, QByteArrayView i1330, QByteArrayView i9006,
                      QByteArrayView i2315, int type);

    // The login reply's customer-level values (the table of str1215 ...
    // array1398Name), from the whole reply text. Called by the session head
    // after it filled g_head. A value longer than its room is refused:
    // treated as absent, with responseError(11101) naming its tag.
    void takeLoginValues(QByteArrayView replyText);
    // The login reply's three record sections (body: the fields after
    // 21004): accounts into Array1016, shareholder accounts into GDYD*,
    // the column configuration into the column store.
    void ExplanFix11101String(QByteArrayView body, qsizetype length);

    // The column configuration of a shorter list of functions (12064, with
    // head): the margin list for types 10 and 11, else the ordinary one.
    // TYPE12065 = type. Its reply 12065 reaches observers only.
    bool request12064(int type);

    // Verification and account requests. Plain ones go unencrypted
    // (packtype 15) and work before a key exchange.
    bool request13028(QByteArrayView mobile, QByteArrayView type);  // plain: 2002; TYPE13028
    bool request13054(QByteArrayView mobile);                       // plain: 2002
    bool request13054(QByteArrayView mobile, QByteArrayView i9040, QByteArrayView i1208);  // plain
    bool request13056();                                            // plain, no fields
    bool request13088();                                            // plain, no fields
    bool request13064(QByteArrayView v1205);                        // plain: 1205
    bool request13058(QByteArrayView v1021, QByteArrayView v1019);  // plain
    // Encrypted without head: 2002, 2007, 1021, 1016, 1019, 1005.
    bool request13006(QByteArrayView v2002, QByteArrayView v2007, QByteArrayView v1021, QByteArrayView v1016,
                      QByteArrayView v1019, QByteArrayView v1005);
    bool request13010(QByteArrayView v2002, QByteArrayView v2007, QByteArrayView v1021, QByteArrayView v1016,
                      QByteArrayView v1019, QByteArrayView v1005);
    // Encrypted: 1205, 2002, 2007, 32003; AccoMsgType = type.
    bool request13008(QByteArrayView v1205, QByteArrayView v2002, QByteArrayView v2007, QByteArrayView v32003,
                      int type);
    bool request12058(QByteArrayView v1206, QByteArrayView v1277, QByteArrayView v1203);  // encrypted
    bool request12056(QByteArrayView v1206, QByteArrayView v1277, QByteArrayView v1203,
                      QByteArrayView v1295);  // encrypted
    // Encrypted: 1205, 1207, 1203, 1005, 1016, 1030.
    bool request12120(QByteArrayView v1205, QByteArrayView v1207, QByteArrayView v1203, QByteArrayView v1005,
                      QByteArrayView v1016, QByteArrayView v1030);
    bool request13074(QByteArrayView mobile, QByteArrayView index1016);  // encrypted: 2002, 1016
    // Encrypted, UTF-8: 2002, 1016, then the (1003 type, 1036 code)
    // records. Refused (BadTag, naming 1003) when the lists differ in
    // length.
    bool request13080(QByteArrayView mobile, QByteArrayView index1016, const QStringList& types,
                      const QStringList& codes);
    // With head: 1005, 1016, 1324, 1208.
    bool request13070(QByteArrayView v1005, QByteArrayView c1016, QByteArrayView c1324, QByteArrayView c1208);
    bool request12010(QByteArrayView v1208, QByteArrayView v1205, int type);  // with head; TYPE12011
    bool request11154(QByteArrayView v1206, QByteArrayView v1277, int type);  // with head; GDSearchType
    bool request11106(QByteArrayView v1032);                                    // with head
    bool request11108(QByteArrayView v1349, QByteArrayView v1031, QByteArrayView v1033);  // with head

    // Reply parsers (installed by installSessionParts): input is the body
    // (fields after 21004, separators turned to 0), except for 13057,
    // 13065 and 13089, which read the whole text.
    void ExplanFix13029String(QByteArrayView body, qsizetype length);
    void ExplanFix12011String(QByteArrayView body, qsizetype length);
    void ExplanFix13009String(QByteArrayView body, qsizetype length);
    void ExplanFix12059String(QByteArrayView body, qsizetype length);
    void ExplanFix12057String(QByteArrayView body, qsizetype length);
    void ExplanFix13055String(QByteArrayView body, qsizetype length);
    void ExplanFix13057String(QByteArrayView wholeText);
    void ExplanFix13089String(QByteArrayView wholeText, qsizetype length);
    void ExplanFix13065String(QByteArrayView wholeText);
    void ExplanFix12121String(QByteArrayView body, qsizetype length);
    void ExplanFix11107String(QByteArrayView body, qsizetype length);
    void ExplanFix11109String(QByteArrayView body, qsizetype length);
    void ExplanFix13071String(QByteArrayView body, qsizetype length);
    void ExplanFix13081String(QByteArrayView body, qsizetype length);
    void ExplanFix13075String(QByteArrayView body, qsizetype length);
    void ExplanFix13059String(QByteArrayView body, qsizetype length);

    // ======================================================================
    // Heartbeat, idle logout, end of session
    // ======================================================================

    // Run when a login reply installs the session head (the idle count
    // starts from 0 there), at the end of every send attempt, by the chat's
    // sends and by the time-out setting: with no session both stop;
    // otherwise the heartbeat timer starts if it is not running, and with
    // an idle time-out set (PROTECTOR minutes) the idle check starts if it
    // is not running. Exactly one of each runs.
    void startHeartAndProtector();
    // Sends the heartbeat text (19 bytes, envelope 48) without touching the
    // idle count; with no session or no key it stops the heartbeat instead.
    void doHeart();
    // The idle time-out passed: logout, then the shell's idle time-out
    // command (2000).
    void doSome();
    // Ends the session locally (sends nothing): LoginOK 0, the session
    // buffers zeroed (g_head, TRADE_ACCOUNT, the collateral head, and the
    // buffers of other parts registered with addSessionClearer), the secrets
    // wiped (wipeSessionSecrets), heartbeat and idle check stopped.
    void logout();
    // Wipes every secret of the session with secureWipe: TRADEPASS,
    // the session key (Judgekey 0: a new key exchange is needed), pws,
    // g_head (it holds the session value and the trading password), the
    // collateral account and password, and the values of secret tags in the
    // kept reply tables. The shell calls it when the application resigns
    // active; logout calls it too.
    void wipeSessionSecrets();
    // Sets the idle count (seconds); 0 when a time-out is chosen. Callable
    // from any thread: off the main thread it is posted there.
    void setprotecttime(int value);
    [[nodiscard]] int protecttime() const { return m_protecttime; }
    [[nodiscard]] bool isHeartbeatRunning() const;
    [[nodiscard]] bool isIdleCheckRunning() const;
    // A buffer another part keeps for the session (R11103, R11155, R12567,
    // PARAM11925): logout runs fn to clear it.
    void addSessionClearer(std::function<void()> fn);

    // ======================================================================
    // Mode and state fields the screens set and read
    // ======================================================================
    bool IS_ASTOCK = false;         // ordinary stock trading is the current system
    bool IS_MARGIN = false;         // margin trading is the current system (the head carries it)
    bool IS_MONEY = false;          // the wealth centre is the current system
    bool IS_STOCKOPTION = false;    // stock options are the current system
    bool IS_OPTIONAL = false;       // a further mode flag, only ever cleared
    int MoneyCenterType = 0;        // wealth-centre kind of the login: 1 ordinary, 2 credit account
    bool IsCustomerService = false;  // the customer-service entry is in progress
    bool isEnterIm = false;         // a chat entry is pending
    int TYPE_Login_90 = 0;          // chat-login marker
    bool runheartflag = false;      // the login screen has sent its opening heartbeat
    bool LoginOK = false;           // the customer-service chat is logged in
    int ISFirstIn = 0;
    int packlength = -1;
    bool isShowF10Alert = true;
    bool isRequestIndexInfo = false;
    QString ZBOnLineUrl;            // online-service addresses (empty)
    QString YYBOnLineUrl;
    QString ZBZJOnLineUrl;

    // ======================================================================
    // Saved users and brokers (their files: savedFiles(), which the market
    // engine loads and saves with its own)
    // ======================================================================
    [[nodiscard]] TradeSavedFiles& savedFiles() { return *m_savedFiles; }
    [[nodiscard]] const TradeSavedFiles& savedFiles() const { return *m_savedFiles; }
    QList<MobileAccountList> MobileAccountArray;  // the saved mobile users
    QString entrustName;                          // the broker last chosen
    // The user's own broker list, property-list values kept as they came;
    // none when its file is missing.
    std::optional<QVariantList> MineQSArray;
    // Decimal checksum of the broker list last received; null when not set.
    // Its value goes with the next broker-list request so that an unchanged
    // list is not sent again.
    QString QSCRC;
    QList<QSList> QSInformation;  // the broker list, in packet order

private:
    TradeDataEngine();

    // transport
    // What goes with a frame into the queue.
    struct FrameTraits {
        quint64 kind = 0;
        bool awaitsAnswer = true;
    };
    void enqueue(QByteArrayView payload, quint8 packtype, const QVariant& userdata, FrameTraits traits);
    void queueFrame(QByteArrayView payload, quint8 packtype, const QVariant& userdata, FrameTraits traits);
    void queueSocketFrame(QByteArrayView payload, quint8 packtype, const QVariant& userdata, FrameTraits traits);
    // Drops the queued frames that have not gone out (over HTTP the one in
    // flight has) and that `drop` picks; the encrypted frames queued behind
    // them are sealed again with the numbers of the sequence that follow on
    // without the dropped ones. Nothing changes (empty result) when a frame
    // to be sealed again does not open with the session key. Returns the
    // serials dropped; the caller tells the extension.
    QList<quint64> dropQueued(const std::function<bool(const DataBlock&)>& drop);
    // HTTP: the head frame's POST failed; sent: whether it may have reached
    // the server.
    void httpPostFailed(quint64 serial, bool sent);
    void tryStartSocket();
    void handOverQueued();
    // Forgets (and wipes) the handed-over frames the socket has written since,
    // up to the first link end not yet applied.
    void settleWritten();
    void settleTo(quint64 written);
    // Network thread: a link of connection `generation` ended with `written`
    // buffers written; recorded in the receive buffer after its bytes.
    void linkEnded(quint64 generation, quint64 written);
    // Main thread, in order with the received frames: no answer comes any
    // more to the frames written whole by then.
    void applyLinkEnd(quint64 written);
    // The session key changed or went: the answers to every request sealed
    // so far can no longer be read.
    void endAnswersSoFar();
    // The socket thread has left: the frames it did not write go back to the
    // head of requestQueue, in their order.
    void takeBackUnwritten();
    void dropHandedOver();
    void scheduleHandOver();
    void handleSocketStatus(int code);
    void resetConnection(const char* why, bool socket);
    // The callback of the socket thread started as connection `generation`:
    // bytes of a connection that was reset since are dropped.
    void receive(quint64 generation, const char* data, int length);
    void dropPartialFrame(quint64 generation);  // takes m_rcvMutex
    // Network thread: adds received bytes to the traffic counters (through
    // the main thread).
    void countReceived(int length);
    // Network thread: has WT_parserData run on the main thread (once for
    // whatever arrives meanwhile).
    void postReceived();
    // The whole frames of one link, taken off the receive buffer; false
    // when the connection had to be reset.
    bool handleReceivedRun(QByteArray& run, bool corrupt);
    void wipeKeptPasswords(int number);
    void onHttpFinished(QNetworkReply* reply);
    // Returns false when the bytes broke a length rule (the caller resets).
    bool handleFrames(QByteArrayView frames, const QVariant& userdata);
    // request path
    // requestCBase with what goes with the frame.
    bool requestEncrypted(QByteArrayView text, FrameTraits traits);
    // Seals text with the next sequence number and queues it (packtype 12).
    bool sendEncrypted(QByteArrayView text, FrameTraits traits);
    bool sendBuilt(QByteArrayView function, const QList<trade::TradeField>& fields,
                   std::optional<QByteArrayView> head, bool encrypted);
    // login and verification: builds "8=QNV1.0", "21004=" function,
    // [head], fields and sends it encrypted, or refuses a text over maxText.
    // The values of secret tags among the fields are wiped afterwards.
    bool sendLoginText(QByteArrayView function, QList<trade::TradeField> fields, qsizetype maxText,
                       bool withHead);
    // A value of the login reply within its room, or a refusal.
    bool loginValue(QByteArrayView text, int tag, qsizetype room, QString& out);
    // session
    void heartTick();
    void idleTick();
    void stopHeartbeat();
    void stopIdleCheck();
    [[nodiscard]] static int idleTimeoutMinutes();

    std::unique_ptr<QObject> m_guard;  // main-thread context of posted calls, parent of m_nam
    std::unique_ptr<TradeSavedFiles> m_savedFiles;

    mutable QMutex m_rcvMutex;
    QByteArray m_rcvdBytes;        // guarded by m_rcvMutex
    // Where a link ended in m_rcvdBytes (bytes before it are that link's
    // whole frames) and the socket's written count then, oldest first.
    struct LinkEnd {
        qsizetype offset = 0;
        quint64 written = 0;
    };
    QList<LinkEnd> m_linkEnds;     // guarded by m_rcvMutex
    quint64 m_rcvGeneration = 1;   // guarded by m_rcvMutex; bumped by every new or reset connection
    // At most one event of received bytes and one of a socket status wait
    // for the main thread at a time (a later status replaces the waiting
    // one): a failing link must not flood the main thread's queue.
    std::atomic<bool> m_dataPosted{false};
    std::atomic<bool> m_overflowed{false};
    std::atomic<bool> m_statusPosted{false};
    std::atomic<int> m_pendingStatus{0};
    // Bytes the socket received that the traffic counters have not had yet
    // (they are handed over on the main thread).
    std::atomic<quint64> m_uncountedBytes{0};

    // Frames handed to the socket that it has not yet written whole, oldest
    // first, and the socket's written count they were last settled against.
    QList<DataBlock> m_handedOver;
    quint64 m_writtenSeen = 0;
    quint64 m_lastWrittenSerial = 0;  // the serial of the frame settled last

    bool m_connecting = false;
    int m_connectAttempt = 0;
    bool m_handOverScheduled = false;

    QNetworkAccessManager* m_nam = nullptr;  // child of m_guard
    QPointer<QNetworkReply> m_httpReply;     // the POST in flight
    quint64 m_httpSerial = 0;                // the block it carries
    quint64 m_nextSerial = 1;
    quint64 m_droppedUnsent = 0;

    ITradeSessionHead* m_sessionHead = nullptr;
    QHash<int, ReplyParser> m_replyParsers;

    int m_protecttime = 0;
    std::unique_ptr<Timer> m_heartTimer;
    std::unique_ptr<Timer> m_idleTimer;
    std::vector<std::function<void()>> m_sessionClearers;

    TradeSessionHead m_loginHead{*this};  // installed by installSessionParts

    // Last member: destroyed first, while the engine it points to is whole.
    std::unique_ptr<TradeEngineExtension> m_extension;
};

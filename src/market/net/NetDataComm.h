#pragma once
// NetDataComm: the process-wide market connection.
//
// It takes the request packets the market engine builds, stamps their tag,
// packs them alone or in groups with the connection's own prefix packets
// (see MarketUnit.h), keeps the units in a send queue and sends them over its
// socket client, or, in HTTP mode, as one HTTP POST at a time. It collects
// received bytes, cuts whole packets off the front and hands them to the
// engine's IMarketAnswerSink. Around that it keeps the pending-request list
// with its time-outs, the market and management server lists with fail-over,
// the network alert, and the HTTP JSON requests of the market side.
//
// Threads: everything runs on the main thread (the Qt event loop), except
// recvDataFunc and the socket client's reports of link ends and of buffers
// dropped unsent, which come on its network thread (the latter also from
// inside sendNetAsk and CancleNetData); they only append to the receive
// buffer or its list of link events (under m_rcvMutex) and post the rest to
// the main thread, guarded by this object, with at most one event of data
// and one of status waiting there at a time. Framing and cutting run on the main
// thread too: they are cheap next to the parsing that follows. The one helper
// thread parses the answers of HTTP JSON requests: it gets a copy of the
// bytes, touches nothing else of the connection, and posts the document back
// to the main thread, where it is handed out only if its request is still
// the current one of a living requester. Opening a socket connection never blocks the main thread:
// the start attempts of the socket client are spaced with delayed calls. When
// they all fail (the old network thread has not left: it may be held in a
// name look-up), the units wait, and since the screens do not refresh while
// they do, the start goes again after the socket client's back-off delays.
//
// Modes: HTTP mode (nNetWorkType 0 and isProxyEnalbe set: a transient network
// behind the system HTTP proxy) or socket mode; within either, the
// management-server phase (bInitStatus) until a market-server list is
// installed, and the trading side's server-list mode (iptype 1: tag 123, each
// request alone on a connection of its own to serverAddr:serverPort).
//
// Silent links: a connection that receives nothing after a request is
// watched. During the start-up a server that sends no byte for
// startupAnswerTimeout after a request counts as failed, as one that refuses
// the connection does (the socket client then draws another). Later, a
// request left unanswered for twice its screen's refresh period on a link
// that received nothing since makes the connection open again, with what is
// unanswered sent again; silent again on the new connection, the link counts
// as failed (status 2). The socket client's own idle rule (about 40 s of
// silence) stays for links that are merely quiet.
// In HTTP mode the POST in flight holds every later unit back, so it is
// watched too, from its last received bytes on: a POST silent that long is
// given up and goes once more, silent again it is a failure of the server
// (with the network alert), and the next unit goes. The watch is for a POST
// that never answers, not for a slow server: a POST waits at least
// kPacketExpirySeconds (twice its screen's refresh period where that is
// longer), and httpAnswerTimeout where no refresh period bounds it.
// Failures in HTTP mode: three of a market server drop it from the list and
// fall back to the management servers, as over the socket. Working from
// those, a failed POST has the start-up chain ask for the server list again
// after a delay that grows while they keep failing (the socket client's
// back-off), from another management server where there is one.
//
// Time: pending-request ages, delays and timers use the platform Clock, so a
// FakeClock drives them in tests. The time of the last received bytes is
// taken on the network thread together with the bytes, so the main thread's
// checks never see new bytes with an old time; the silence watch of a unit
// starts at the time taken before the unit was handed to the socket, so an
// answer that comes in before the hand-over returns counts as its answer.

#include "net/AysncSock.h"
#include "net/Backoff.h"
#include "market/net/DataBlock.h"
#include "market/net/JSONParserOperation.h"
#include "market/net/MarketPacket.h"
#include "market/net/MarketUnit.h"
#include "market/net/RequestData.h"
#include "net/ServerInfo.h"
#include "platform/RunLoop.h"

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QList>
#include <QtCore/QLoggingCategory>
#include <QtCore/QMutex>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class QNetworkAccessManager;
class QNetworkReply;
class QThreadPool;
class Timer;

Q_DECLARE_LOGGING_CATEGORY(lcNetDataComm)

// Notification names (posted with no object on the default centre).
inline const QString kRequestNotification = QStringLiteral("kRequestNotification");   // a request is sent
inline const QString kResponseNotification = QStringLiteral("kResponseNotification"); // answers handled, or the pending list changed
inline const QString kRequestAgainNotif = QStringLiteral("kRequestAgainNotif");       // resume the start-up request chain

// Saved files and settings of the connection.
inline const QString kRankServerInfoFile = QStringLiteral("RankServerInfo.plist");
inline const QString kSelectHostFile = QStringLiteral("selecthost.qnv");
inline const QString kSelectHostFlagKey = QStringLiteral("SelectHostFlag");  // 2: skip the saved list once
// Management servers: "host[:port]" entries, comma-separated in the
// environment variable, or a list of texts (or one comma-separated text) in
// the user defaults; the environment wins.
inline const QString kManageServersKey = QStringLiteral("QNVManageServers");
inline constexpr char kManageServersEnv[] = "QNV_MANAGE_SERVERS";
inline constexpr int kDefaultManageServerPort = 12346;
// Optional URL of the network probe started by checkNetworkStatus (none by default).
inline const QString kNetworkProbeUrlKey = QStringLiteral("QNVNetworkProbeURL");

inline constexpr qsizetype kMaxJSONAnswerBytes = 16 * 1024 * 1024;  // a larger answer fails

// What the market engine receives from the connection. Set with
// NetDataComm::setAnswerSink; tests install a double.
class IMarketAnswerSink {
public:
    virtual ~IMarketAnswerSink() = default;
    // Main thread. block holds one or more whole packets, framed; it is valid
    // during the call only. The sink may send requests or clear the queue
    // from inside the call.
    virtual void procResponse(QByteArrayView block) = 0;
    // Main thread. Whether answers of that type can come at all. A packet of
    // another type in the received stream means the framing has slipped (the
    // stream is garbled): the connection drops it and opens a new one.
    virtual bool takesAnswerType(quint16 type) const
    {
        Q_UNUSED(type);
        return true;
    }
    // Traffic counters (bytes). The market connection calls them on the main
    // thread; the trading connection calls the engine's from its own thread,
    // so implementations must be thread-safe.
    virtual void appendSendData(quint32 bytes) { Q_UNUSED(bytes); }
    virtual void appendRecvData(quint32 bytes) { Q_UNUSED(bytes); }
    // Main thread. The requests of these serials (sendRequest's results)
    // will get no answer: they were dropped unsent, or the link they went
    // out on ended and they did not go again. Called from inside the
    // connection's operations: the sink only forgets what it kept for them.
    virtual void requestsDropped(const QList<quint64>& serials) { Q_UNUSED(serials); }
};

class NetDataComm : public QObject {
public:
    // Seconds after which a pending market request counts as lost.
    static constexpr double kPacketExpirySeconds = 17;

    // The one connection, created on first use (on the main thread).
    static NetDataComm* Instance();
    // The instance when one exists, without creating it.
    static NetDataComm* existingInstance();
    // Destroys the instance (tests); the next Instance() builds a new one,
    // reading the saved files and settings again.
    static void resetInstance();

    ~NetDataComm() override;

    // Durations the tests shorten; seconds unless named otherwise.
    struct Tunables {
        double connectRetryDelay = 0.1;       // between socket-client start attempts
        int connectAttempts = 11;             // start attempts per new connection
        double pendingTimerInterval = 2.3;    // expiry pass of the pending list
        double sockTimeoutNoList = 30;        // start-up time-out, management phase, socket
        double sockTimeoutStartup = 25;       // start-up time-out, market servers, socket
        double httpTimeoutNoList = 10;        // the same over HTTP
        double httpTimeoutStartup = 20;
        double initialRequestDelay = 0.5;     // after an HTTP fall-back to the management servers
        int jsonTimeoutMs = 30000;            // HTTP JSON inactivity time-out
        // A packet cut short that gets no further byte for this long will
        // not be completed: the stream is dropped and reopened.
        double stalledPacketTimeout = 10;
        // Closes in a row without a byte received after which what was sent
        // is no longer sent again.
        int maxResends = 2;
        // During the start-up: a server that sends no byte for this long
        // after a request on an open connection counts as failed.
        double startupAnswerTimeout = 6;
        // HTTP mode: the longest a POST may go without a received byte (the
        // socket client's idle period).
        double httpAnswerTimeout = 40;
        // HTTP mode: the shortest wait of a POST before it goes again.
        double httpAnswerFloor = kPacketExpirySeconds;
    };
    Tunables tunables;

    // Requests sent while one lives belong to a screen that refreshes every
    // `period` seconds (0: not a refresh); the engine makes one around each
    // tick of its refresh timers. Requests sent outside any take the period
    // of the last tick that sent some.
    class RefreshScope {
    public:
        RefreshScope(NetDataComm& comm, double period) : m_comm(comm), m_outer(comm.m_tickPeriod)
        {
            comm.m_tickPeriod = period;
        }
        ~RefreshScope() { m_comm.m_tickPeriod = m_outer; }
        RefreshScope(const RefreshScope&) = delete;
        RefreshScope& operator=(const RefreshScope&) = delete;

    private:
        NetDataComm& m_comm;
        double m_outer;
    };

    // --- engine side ------------------------------------------------------
    void setAnswerSink(IMarketAnswerSink* sink) { m_sink = sink; }
    IMarketAnswerSink* answerSink() const { return m_sink; }
    // Receiver of HTTP JSON results; not owned.
    JSONParserOperation* delegate = nullptr;

    // --- packets, tag and groups ------------------------------------------
    // Writes tag 123, the type, attributes 0 and the body length into the
    // first 7 bytes of packet.
    static void setHeader(QByteArray& packet, quint16 dataType, quint16 length)
    {
        market::setHeader(packet, dataType, length);
    }
    void builderTag(int kind, int reqtype) { m_ctag.builderTag(kind, reqtype); }
    qint8 builderSpecTag() { return m_ctag.builderSpecTag(); }
    // The current tag (the engine resets it to 123 when it starts).
    market::PacketTag& packetTag() { return m_ctag; }

    // Sends one request packet (7-byte header + body, the caller's buffer,
    // copied). Records it as pending under its type; alone it is queued and
    // sent at once, inside a group it waits for endGroupPack. Returns the
    // request's serial, which the sink hears of again if the request is
    // dropped (requestsDropped) and with its answer (answeredRequests). A
    // packet shorter than its header is dropped with a warning (0).
    quint64 sendRequest(QByteArrayView packet);
    void beginGroupPack();
    void endGroupPack();

    // --- sending and receiving --------------------------------------------
    // Asks the main thread (on a later pass) to send the oldest queued unit.
    void doSendRequest();
    void sendRequestBySock();
    void sendRequestByHttp();
    // Socket-client callback, network thread: (bytes, n > 0), (bytes, 0) when
    // the server closed the connection, or (nullptr, status).
    void recvDataFunc(const char* data, int length);
    // Frames the receive buffer and hands whole packets on.
    void doProcResponse();
    // Valid while the sink's procResponse runs: for each packet of the
    // block, in order, the serial of the request it answers, or 0 when no
    // request of ours waits for it (a push, a second answer to a request
    // that went twice). Answers of a type answer its requests in the order
    // they went out on the link. Empty outside procResponse.
    const QList<quint64>& answeredRequests() const { return m_answering; }
    // The requester no longer waits for the request of that serial (its
    // time is up). Its answer, should it still come, answers nothing (0
    // among answeredRequests), and it is not named dropped. While the
    // socket link still owes that answer, the next request of its type goes
    // out on a new connection, with what else is unanswered sent again: a
    // link that lost one answer of a type would otherwise pair every later
    // answer of that type with the request before it.
    void giveUpRequest(quint64 serial);
    void parserData();
    // Removes the first n bytes of the receive buffer when it holds that many.
    void clearRcvBufferSize(int n);
    qsizetype rcvBufferSize() const;

    // --- network state, alert and requests again --------------------------
    // *isNotTransient (when given) = 1 on a non-transient link (Wi-Fi), else
    // 0. True when the network is usable.
    bool checkNetworkStatus(int* isNotTransient = nullptr);
    void showNetWorkTip();
    // The user closed the network alert.
    void alertViewClickedButtonAtIndex(int buttonIndex);
    // Empties the socket client's ring, the send queue and the pending list,
    // closes the HTTP POST in flight, posts kResponseNotification. A screen
    // calls it with keepActions before asking for its own data, to drop
    // what it asked for before: units holding a user's action
    // (survivesQueueClearing) then stay queued with their pending records.
    void clearRequestQueue(bool keepActions = false);
    void initialRequest();
    void sendMsgStatus(const QString& name);
    bool httpMode() const { return nNetWorkType == 0 && isProxyEnalbe; }

    // --- pending requests -------------------------------------------------
    // False (and only the send time refreshed) when an entry of that id is
    // pending already.
    bool addRequestObserver(const RequestData& record);
    bool addJSONRequestObserver(const std::shared_ptr<RequestData>& record);
    // id >= 0: drops the entries of that id; negative: drops the expired ones
    // (id 0 after 23 s, 1-9999 and negative after 17 s, above 9999 after 60 s).
    // Posts kResponseNotification either way.
    void clearRequestObserver(int id);
    // Drops the JSON entries of r's requester and transfer.
    void clearJSONRequestObserverWithObj(const RequestData& r);
    // Whether a request of that id is pending (sent, not answered, not
    // expired).
    bool isPending(int type) const;
    void InitTimer();
    void InvalidTimer();
    bool isTimerListeningValid() const;

    // --- server lists -----------------------------------------------------
    void setMangeServer();
    bool loadRankServerInfo();
    static void saveRankServerInfo(const QList<ServerInfo>& list);
    void InitSockServerList();
    void InitSockMangeServerList(int index);
    // Splits "address:port" at the last colon; without a colon the address
    // is left as it was and the whole text is the port.
    static void readStringAddress(QStringView text, QString* address, QString* port);
    void connectManageServer();
    void processConnectManageServer();
    // The management-server picker's choice; -1 when outside mangeServerArray.
    void setMangeServerIndex(int index);

    // --- HTTP JSON --------------------------------------------------------
    // Starts a GET (or, for httpMethodType 1 with a non-null postData, a form
    // POST) of url and returns at once; the result goes to `delegate`. A null
    // requester is refused with a warning.
    void requestJSONData(QObject* requester, int reqType, const QString& url, int dataType,
                         int httpMethodType, const QByteArray& postData = QByteArray());
    // JSON records whose transfers (or whose answers' parsing) may still call
    // back.
    std::vector<std::shared_ptr<RequestData>> jsonDelegates;
    // Called on the parsing thread right before a JSON answer is parsed;
    // tests watch where parsing runs and hold it. Set it on the main thread
    // while no request is in flight.
    std::function<void()> jsonParseProbe;
    // Called on the main thread right after a unit has been handed to the
    // socket client, before the connection records its send; tests let the
    // answer of a fast server arrive there. Set it on the main thread.
    std::function<void()> sockSendProbe;

    // --- fields read and written by the shell, the engine and the screens --
    std::unique_ptr<AysncSock> aysncSock;
    QList<DataBlock> requestQueue;                         // units not yet sent (HTTP: until answered)
    QList<std::shared_ptr<RequestData>> requestObserver;   // pending requests, in order of registration
    bool isbusy = false;               // a request was sent and the link is not idle again
    bool isCreatNewSockCtx = true;     // the next socket send opens a new connection first
    QString serverAddr;                // the server the next connection goes to
    int serverPort = 0;
    int nNetWorkType = 0;              // 1 non-transient (Wi-Fi), 0 transient (mobile)
    bool isProxyEnalbe = false;        // the system HTTP proxy is on
    int nNetWorkStatus = 0;            // last socket status code, 0 after a good answer
    int requestFailureCount = 0;       // failures since the alert was last shown
    int requestMaxFailCount = 1;       // failures needed before it shows again
    bool bInitStatus = false;          // working from the management servers
    int iptype = 0;                    // 1: the trading side's server-list mode
    quint64 cur_sessionid = 0;         // market session id, 0 when not logged in
    QList<ServerInfo> serverAddrlist;  // market servers
    QList<ServerInfo> mangeServerArray;  // management servers (configuration)
    int mangeServerIndex = -1;         // chosen management server, -1 none
    bool showMangeServerList = false;  // never set in this system

    // Whether a new socket connection is being opened (start attempts pending).
    bool isOpeningConnection() const { return m_connecting; }
    // Whether an HTTP POST is in flight.
    bool hasHttpRequestInFlight() const { return !m_myReadStream.isNull(); }

private:
    NetDataComm();

    void requsetCallBack();
    void responseCallback();
    void timerListening(Timer& timer);
    void timerouttimer(quint64 serial);
    void scheduleStartupTimeout(bool overHttp);
    void enqueue(QByteArray unit, bool kept, QList<RequestTicket> requests);
    // Keeps each request of a queued unit with the pending entry of its type.
    void notePendingRequests(const QByteArray& unit);
    // Forgets the kept request of each type a block of answers holds.
    void noteAnsweredRequests(const QByteArray& block);
    // The pending request of that type as it went out; empty when none did.
    QByteArray pendingRequest(int type) const;
    // Drops the queued unit of that serial with its requests.
    void removeQueuedUnit(quint64 serial);
    // The POST in flight goes no further: its unanswered requests wait in
    // its unit again (dropped when the unit is gone).
    void returnUnansweredToUnit();
    bool bInit() const;

    // socket
    void receive(quint64 generation, const char* data, int length);
    void tryStartSocket();
    // The stream cannot be framed any more (a corrupt length, a packet type
    // no answer has, a packet that stopped half-way, an overflow): the
    // connection is dropped with what it still delivers, and the requests
    // sent on it no longer count as pending, so the next ones go out anew
    // on a new connection and their answers match again.
    void resetStream(const char* why);
    // The first entry of that id; nullptr when none is pending.
    RequestData* pendingEntry(int type) const;
    // handedAt: Clock::now() taken right before the unit went to the socket client.
    void noteSentUnit(const DataBlock& unit, double handedAt);
    void finishSockSend(bool connected);
    void handleSocketStatus(int code);
    void emptyRcvBuffer();
    bool appendReceived(QByteArrayView bytes);  // false: the limit was passed, buffer emptied
    void noteReceived(qint64 bytes);
    // HTTP POST
    void onHttpReadyRead(QNetworkReply* reply);
    void onHttpFinished(QNetworkReply* reply);
    void httpFailed();
    // The POST of the head unit is lost: counts it against its server (or,
    // working from the management servers, asks them again later), drops
    // the unit and sends the next.
    void giveUpHttpUnit();
    void askManageServersAgain();
    // Schedules retry after the socket client's next back-off delay, in
    // place of the one call waits.
    void retryAfterBackoff(Backoff& backoff, DelayedCall& call, std::function<void()> retry);
    void closeReadStream();
    // Units queued behind a POST held up (a stalled server) ask for the
    // same again and again: of the queued units that ask for the same
    // types in the same order only the newest goes. A user's action
    // (DataBlock::kept) always goes.
    void dropRepeatedUnits();
    // server lists
    static QList<ServerInfo> configuredManageServers();
    int readSelectHostIndex() const;
    void pickRandomServer();
    // JSON
    std::shared_ptr<RequestData> findJsonRecord(quint64 connObj) const;
    void abortJsonTransfer(quint64 connObj);
    void onJsonReadyRead(quint64 connObj, QNetworkReply* reply);
    void onJsonFinished(quint64 connObj, QNetworkReply* reply);
    void dropJsonDelegate(const std::shared_ptr<RequestData>& record);
    // Marks the request done and gives its one result to the delegate.
    void finishJsonRequest(const std::shared_ptr<RequestData>& record,
                           const std::optional<JSONRequestError>& error);
    // Parses a finished JSON answer on the parsing thread; the result comes
    // back to deliverParsedJson on the main thread.
    void parseJsonAnswer(const std::shared_ptr<RequestData>& record);
    void deliverParsedJson(quint64 connObj, const QVariant& document, const QString& parseError);
    // Marks the request done and takes it off the transfers; the delegate
    // to answer, or nullptr when nobody is to be answered.
    JSONParserOperation* closeJsonRequest(const std::shared_ptr<RequestData>& record);
    void applySystemProxy();

    market::PacketTag m_ctag;
    market::GroupPacker m_group;
    bool m_groupKept = false;  // the open group holds a user's action
    QList<RequestTicket> m_groupRequests;  // the requests of the open group

    // Requests in flight. Every request is in exactly one place until it is
    // answered or reported dropped: in its queued unit, in the open group,
    // or here once its unit went out on the link (the socket connection or
    // the POST in flight). When the link ends, what goes again moves back
    // into a queued unit and the rest is dropped.
    quint64 m_nextRequestSerial = 1;
    QList<RequestTicket> m_unanswered;  // oldest first
    QList<quint64> m_answering;         // answeredRequests()
    void dropRequests(const QList<RequestTicket>& requests);
    // The link ended: nothing sent on it will be answered.
    void dropUnanswered();
    // Takes the request of that serial off the unanswered ones; false when
    // it is not among them.
    bool takeUnanswered(quint64 serial);
    bool isUnanswered(quint64 serial) const;
    // Requests given up (giveUpRequest) that are still queued or
    // unanswered on the link; each leaves with its answer or its link.
    QSet<quint64> m_givenUp;
    // Whether the link still owes the answer of a request given up of a
    // type the unit asks for.
    bool owesGivenUpAnswer(const DataBlock& unit) const;
    std::atomic<IMarketAnswerSink*> m_sink{nullptr};

    mutable QMutex m_rcvMutex;
    QByteArray m_rcvdBytes;      // guarded by m_rcvMutex
    // Counts the connections whose bytes are wanted: a callback of an older
    // one is dropped (guarded by m_rcvMutex).
    quint64 m_rcvGeneration = 0;
    // Clock::now() when bytes were last put into m_rcvdBytes, taken with
    // them (guarded by m_rcvMutex).
    double m_lastBytesAt = 0;
    double lastBytesAt() const;
    bool m_streamGarbled = false;  // dropped as garbled since the last good packet
    // Units sent on the socket whose answers may still come, oldest first.
    QList<DataBlock> m_inFlight;
    int m_barrenCloses = 0;          // closes in a row without a byte between them
    // Sends the units of `sent` whose requests are still pending again,
    // each type once (as last asked), in their order. Types in `asked` go
    // out on the next link anyway and are left out.
    void resendInFlight(const QList<DataBlock>& sent, QSet<quint16> asked = {});
    // Ends the socket link: what is unanswered on it and still pending goes
    // again on the next connection, the rest is named dropped.
    void openLinkAgain();

    // Units handed to the socket client whose requests may still wait for
    // answers, oldest first, each under the number the client queued it by:
    // the client writes them in that order, so a link end's last written
    // number tells which went over the ended link.
    struct Handed {
        quint64 number = 0;
        quint64 unit = 0;  // DataBlock::serial
        QList<RequestTicket> requests;
    };
    QList<Handed> m_handed;
    // What the socket client reported of the current connection's links and
    // buffers, oldest first, each at its offset in m_rcvdBytes: the packets
    // before it came before it (guarded by m_rcvMutex).
    struct LinkEvent {
        qsizetype offset = 0;
        quint64 number = 0;   // the last written at a link end, or the buffer never written
        bool unsent = false;  // a buffer dropped unsent, else a link end
        bool byPeer = false;  // the link end is the server's close
        bool barren = false;  // ... and no byte came since its last close
    };
    QList<LinkEvent> m_linkEvents;
    bool m_peerClosing = false;      // the server closed: the next link end is its (guarded by m_rcvMutex)
    bool m_bytesSinceClose = false;  // bytes came since the server last closed (guarded by m_rcvMutex)
    // Network thread, or the owner's from inside the socket client.
    void linkEnded(quint64 generation, quint64 lastWritten);
    void bufferUnsent(quint64 generation, quint64 number);
    void recordLinkEvent(LinkEvent event);  // needs m_rcvMutex held
    // Main thread, in order with the packets received: what was written by
    // a link's end went over that link and gets no answer; the server's
    // close sends it again (but not past a few barren closes), any other
    // end drops it. What was not written goes on the next link.
    void applyLinkEnd(quint64 lastWritten, bool byPeer, bool barren);
    void applyUnsent(quint64 number);
    // Names dropped those of the requests that still wait for answers.
    void dropWaiting(const QList<RequestTicket>& requests);

    // Silent links: the earliest unit sent on this connection since it last
    // received bytes, and when the link counts as silent without any.
    struct SilenceWatch {
        double since = 0;       // 0: nothing unanswered is watched
        double window = 0;      // seconds the link may stay silent
        bool startup = false;   // the start-up rule: the server counts as failed
        bool overHttp = false;  // the POST in flight is watched
    };
    SilenceWatch m_silence;
    quint64 m_silenceSerial = 0;     // the latest check scheduled; older ones are ignored
    int m_silentReopens = 0;         // connections opened again for silence, in a row
    double m_tickPeriod = 0;         // the refresh tick running now (RefreshScope)
    double m_screenPeriod = 0;       // of the last refresh tick that sent requests
    // A unit went out on the socket: watch the link for an answer.
    void watchSilence(const DataBlock& unit, double handedAt);
    void forgetSilence();
    void scheduleSilenceCheck(double at);
    void checkSilence(quint64 serial);
    void httpPostSilent(const SilenceWatch& silent);

    // What the network thread has for the main thread. At most one event of
    // each kind waits in the main thread's queue: a later status replaces
    // the one not yet handled, received byte counts add up. A link that
    // fails hundreds of times a second would otherwise flood the queue.
    std::atomic<bool> m_statusPosted{false};
    std::atomic<int> m_pendingStatus{0};
    std::atomic<bool> m_dataPosted{false};
    std::atomic<qint64> m_pendingBytes{0};
    std::atomic<bool> m_bufferOverflowed{false};
    void takeReceived();
    void takeStatus();

    // Opening a socket connection.
    bool m_connecting = false;
    int m_connectAttempt = 0;
    int m_deferredSockSends = 0;  // send calls that came in while opening

    quint64 m_nextUnitSerial = 1;
    quint64 m_timeoutSerial = 0;  // the latest start-up time-out; older ones are ignored
    std::unique_ptr<Timer> m_timerListening;

    QNetworkAccessManager* m_nam = nullptr;  // child of this object
    QPointer<QNetworkReply> m_myReadStream;  // the HTTP POST in flight
    quint64 m_httpUnitSerial = 0;            // the unit it carries
    // HTTP mode, working from the management servers: the pacing of the
    // requests again after failures, and the one that waits.
    Backoff m_manageBackoff;
    DelayedCall m_manageRetry;
    // Socket mode: the pacing of new start attempts after a connection's
    // attempts all failed, and the one that waits.
    Backoff m_startBackoff;
    DelayedCall m_startAgain;

    quint64 m_nextConnObj = 1;
    std::unordered_map<quint64, QPointer<QNetworkReply>> m_jsonReplies;
    // One thread, so answers are parsed in the order their transfers ended.
    std::unique_ptr<QThreadPool> m_jsonParsePool;
};

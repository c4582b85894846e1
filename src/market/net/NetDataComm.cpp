#include "market/net/NetDataComm.h"

#include "market/net/IMarketApplication.h"
#include "platform/Clock.h"
#include "platform/NotificationCenter.h"
#include "platform/ProxySettings.h"
#include "platform/Reachability.h"
#include "platform/RunLoop.h"
#include "platform/Timer.h"
#include "platform/UserDefaults.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QMutexLocker>
#include <QtCore/QSet>
#include <QtCore/QThread>
#include <QtCore/QThreadPool>
#include <QtCore/QUrl>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkProxy>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>

#include <algorithm>

Q_LOGGING_CATEGORY(lcNetDataComm, "qnv.market.net")

namespace {

std::unique_ptr<NetDataComm> g_instance;
QMutex g_instanceMutex;

const QString kAlertTitle = QStringLiteral("提示");
const QString kAlertInitialMessage = QStringLiteral("连接错误:[似乎无法连接到互联网]");

QString tipForStatus(int code)
{
    switch (code) {
    case AysncSock::kStatusConnectFailed:
        return QStringLiteral("似乎无法连接到服务器，正在尝试切换服务器，请检查网络是否畅通");
    case AysncSock::kStatusIdleTimeout:
    case AysncSock::kStatusIoError:
        return QStringLiteral("似乎网络无法连接，数据通信失败，客户端将重新与服务器建立连接...");
    case AysncSock::kStatusProxyFailed:
        return QStringLiteral("似乎代理服务器无法连接，程序正在尝试重新连接,请检查网络代理设置是否正确.");
    default:
        return kAlertInitialMessage;  // the alert keeps the text it was made with
    }
}

bool isFailureStatus(int code)
{
    return code == AysncSock::kStatusConnectFailed || code == AysncSock::kStatusIdleTimeout
        || code == AysncSock::kStatusProxyFailed || code == AysncSock::kStatusIoError;
}

// Units kept for sending again after the server closes the connection; more
// than this are never waiting for answers at once.
constexpr qsizetype kMaxInFlightUnits = 16;

bool isPrefixPacket(quint16 type)
{
    return type == market::kTypeSession || type == market::kTypeServerTime;
}

// The framing's check of each packet type against the engine.
bool sinkTakesType(const void* context, quint16 type)
{
    const auto* sink = static_cast<const IMarketAnswerSink*>(context);
    return !sink || sink->takesAnswerType(type);
}

} // namespace

NetDataComm* NetDataComm::Instance()
{
    QMutexLocker lock(&g_instanceMutex);
    if (!g_instance) {
        Q_ASSERT_X(QCoreApplication::instance()
                       && QThread::currentThread() == QCoreApplication::instance()->thread(),
                   "NetDataComm::Instance", "first use must be on the main thread");
        g_instance.reset(new NetDataComm);
    }
    return g_instance.get();
}

NetDataComm* NetDataComm::existingInstance()
{
    QMutexLocker lock(&g_instanceMutex);
    return g_instance.get();
}

void NetDataComm::resetInstance()
{
    std::unique_ptr<NetDataComm> old;
    {
        QMutexLocker lock(&g_instanceMutex);
        old = std::move(g_instance);
    }
}

NetDataComm::NetDataComm()
    : aysncSock(std::make_unique<AysncSock>())
    , m_nam(new QNetworkAccessManager(this))
{
    m_ctag.reset();
    aysncSock->clearServerInfo();
    aysncSock->clearProxyInfo();
    requestQueue.reserve(10);
    requestObserver.reserve(10);

    setMangeServer();
    mangeServerIndex = readSelectHostIndex();
    if (!loadRankServerInfo()) {
        bInitStatus = true;
        InitSockMangeServerList(mangeServerIndex);
    } else {
        // loadRankServerInfo has just added the saved servers; adding them
        // again puts each in twice, so a saved server needs twice the failures
        // before it leaves the list. Deliberate: it favours the saved servers
        // over an early fall-back to the management servers.
        InitSockServerList();
    }

    auto& center = NotificationCenter::defaultCenter();
    center.addObserver(kRequestNotification, [this](const Notification&) { requsetCallBack(); }, this);
    center.addObserver(kResponseNotification, [this](const Notification&) { responseCallback(); }, this);
}

NetDataComm::~NetDataComm()
{
    NotificationCenter::defaultCenter().removeObservers(this);
    InvalidTimer();
    // The socket thread calls back into this object: stop it while every
    // member is still alive. Calls it already posted are dropped with us.
    aysncSock.reset();
    closeReadStream();
    for (auto& [serial, reply] : m_jsonReplies) {
        if (reply) {
            reply->disconnect(this);
            reply->abort();
        }
    }
    m_jsonReplies.clear();
    // A parse posts its result guarded by this object, which must still be
    // whole when it does.
    if (m_jsonParsePool)
        m_jsonParsePool->waitForDone();
}

bool NetDataComm::bInit() const
{
    const IMarketApplication* app = marketApplication();
    return app && app->bInit();
}

void NetDataComm::sendMsgStatus(const QString& name)
{
    NotificationCenter::defaultCenter().postNotificationName(name);
}

// --- packets, tag and groups ------------------------------------------------

quint64 NetDataComm::sendRequest(QByteArrayView packet)
{
    sendMsgStatus(kRequestNotification);
    if (packet.size() < market::kHeaderSize) {
        qCWarning(lcNetDataComm) << "request of" << packet.size() << "bytes dropped: shorter than its header";
        return 0;
    }
    isbusy = true;
    QByteArray request(packet.data(), packet.size());
    const quint16 type = wire::u16At(reinterpret_cast<const uchar*>(request.constData()) + 1);
    const RequestTicket ticket{m_nextRequestSerial++, type};

    const bool kept = market::survivesQueueClearing(type);
    if (m_group.isOpen()) {
        m_groupKept = m_groupKept || kept;
        const QByteArray pendingCopy = pendingRequest(type);
        const bool isNew = addRequestObserver(RequestData::make(type));
        m_group.add(std::move(request), m_ctag, isNew, pendingCopy, aysncSock->getAskNum() > 0, httpMode());
        m_groupRequests.append(ticket);
        return ticket.serial;
    }
    const market::UnitContext ctx{cur_sessionid, httpMode(), iptype == 1};
    QByteArray unit = market::buildSingleUnit(std::move(request), m_ctag, ctx);
    addRequestObserver(RequestData::make(type));
    enqueue(std::move(unit), kept, {ticket});
    doSendRequest();
    return ticket.serial;
}

void NetDataComm::beginGroupPack()
{
    // A group opened again before its end: its requests never go.
    dropRequests(std::exchange(m_groupRequests, {}));
    m_group.beginGroupPack();
    m_groupKept = false;
}

void NetDataComm::endGroupPack()
{
    auto unit = m_group.endGroupPack(cur_sessionid);
    QList<RequestTicket> requests = std::exchange(m_groupRequests, {});
    if (!unit) {
        dropRequests(requests);
        return;
    }
    // A group whose requests are all out already, unanswered and the same
    // to the byte, while the socket still holds unsent data, is dropped; while
    // no market list is known yet, or during start-up, it goes out anyway.
    const bool haveList = !serverAddrlist.isEmpty();
    const bool send = !unit->cancelled || (!haveList && iptype != 1) || (haveList && bInit());
    if (!send) {
        qCDebug(lcNetDataComm) << "group of pending requests dropped while the socket is busy";
        dropRequests(requests);
        return;
    }
    enqueue(std::move(unit->bytes), std::exchange(m_groupKept, false), std::move(requests));
    doSendRequest();
}

void NetDataComm::enqueue(QByteArray unit, bool kept, QList<RequestTicket> requests)
{
    if (unit.isEmpty()) {
        dropRequests(requests);
        return;
    }
    notePendingRequests(unit);
    DataBlock block{std::move(unit), m_nextUnitSerial++, kept, 0, {}};
    block.requests = std::move(requests);
    if (m_tickPeriod > 0)
        m_screenPeriod = m_tickPeriod;
    block.refreshPeriod = m_tickPeriod > 0 ? m_tickPeriod : m_screenPeriod;
    requestQueue.append(std::move(block));
}

void NetDataComm::notePendingRequests(const QByteArray& unit)
{
    for (const market::PacketView& packet : market::splitPackets(unit).packets) {
        if (isPrefixPacket(packet.header.type))
            continue;
        if (RequestData* entry = pendingEntry(packet.header.type))
            entry->request = packet.packet.toByteArray();
    }
}

void NetDataComm::noteAnsweredRequests(const QByteArray& block)
{
    // An answer carries its request's tag. One under the kept request's tag
    // answers it, whether or not the receiver drops the pending entry: asking
    // for the same again must go out. An answer under an older tag leaves it.
    for (const market::PacketView& packet : market::splitPackets(block).packets) {
        RequestData* entry = pendingEntry(packet.header.type);
        if (entry && !entry->request.isEmpty() && !packet.packet.isEmpty()
            && entry->request.at(0) == packet.packet.at(0))
            entry->request.clear();
    }
}

QByteArray NetDataComm::pendingRequest(int type) const
{
    const RequestData* entry = pendingEntry(type);
    return entry ? entry->request : QByteArray();
}

void NetDataComm::removeQueuedUnit(quint64 serial)
{
    for (qsizetype i = 0; i < requestQueue.size(); ++i) {
        if (requestQueue[i].serial == serial) {
            dropRequests(requestQueue.takeAt(i).requests);
            return;
        }
    }
}

void NetDataComm::returnUnansweredToUnit()
{
    for (DataBlock& unit : requestQueue) {
        if (unit.serial == m_httpUnitSerial) {
            unit.requests = std::exchange(m_unanswered, {}) + unit.requests;
            return;
        }
    }
    dropUnanswered();
}

void NetDataComm::dropRequests(const QList<RequestTicket>& requests)
{
    if (requests.isEmpty())
        return;
    QList<quint64> serials;
    serials.reserve(requests.size());
    for (const RequestTicket& ticket : requests) {
        // Its requester has given it up already.
        if (!m_givenUp.remove(ticket.serial))
            serials.append(ticket.serial);
    }
    if (serials.isEmpty())
        return;
    qCDebug(lcNetDataComm) << serials.size() << "requests dropped without an answer";
    if (IMarketAnswerSink* sink = m_sink.load())
        sink->requestsDropped(serials);
}

void NetDataComm::dropUnanswered()
{
    dropRequests(std::exchange(m_unanswered, {}));
}

bool NetDataComm::takeUnanswered(quint64 serial)
{
    for (qsizetype i = 0; i < m_unanswered.size(); ++i) {
        if (m_unanswered[i].serial == serial) {
            m_unanswered.removeAt(i);
            return true;
        }
    }
    return false;
}

bool NetDataComm::isUnanswered(quint64 serial) const
{
    return std::any_of(m_unanswered.cbegin(), m_unanswered.cend(),
                       [serial](const RequestTicket& ticket) { return ticket.serial == serial; });
}

void NetDataComm::giveUpRequest(quint64 serial)
{
    const auto holds = [serial](const QList<RequestTicket>& requests) {
        return std::any_of(requests.cbegin(), requests.cend(),
                           [serial](const RequestTicket& ticket) { return ticket.serial == serial; });
    };
    // Only a request still on its way: one answered or dropped is over.
    const bool onItsWay = isUnanswered(serial) || holds(m_groupRequests)
        || std::any_of(requestQueue.cbegin(), requestQueue.cend(),
                       [&holds](const DataBlock& unit) { return holds(unit.requests); });
    if (serial != 0 && onItsWay)
        m_givenUp.insert(serial);
}

bool NetDataComm::owesGivenUpAnswer(const DataBlock& unit) const
{
    if (m_givenUp.isEmpty())
        return false;
    return std::any_of(m_unanswered.cbegin(), m_unanswered.cend(), [&](const RequestTicket& owed) {
        return m_givenUp.contains(owed.serial)
            && std::any_of(unit.requests.cbegin(), unit.requests.cend(),
                           [&owed](const RequestTicket& asked) { return asked.type == owed.type; });
    });
}

void NetDataComm::doSendRequest()
{
    runOnMain(
        [this] {
            if (httpMode())
                sendRequestByHttp();
            else
                sendRequestBySock();
        },
        this);
}

// --- socket send --------------------------------------------------------------

void NetDataComm::sendRequestBySock()
{
    if (m_connecting) {
        // This call's unit waits in the queue; it goes once the connection is open.
        ++m_deferredSockSends;
        return;
    }
    // A request given up whose answer this link still owes would take the
    // answer of the next one of its type: that one goes on a new link.
    if (!isCreatNewSockCtx && iptype != 1 && aysncSock->getThreadStatus() && !requestQueue.isEmpty()
        && owesGivenUpAnswer(requestQueue.first())) {
        qCInfo(lcNetDataComm) << "a request given up is still unanswered on the link to" << serverAddr << serverPort
                              << "; the next of its type goes on a new connection";
        openLinkAgain();
    }
    if (isCreatNewSockCtx || !aysncSock->getThreadStatus() || iptype == 1) {
        aysncSock->EndInstance();
        m_connecting = true;
        m_connectAttempt = 0;
        // The old network thread needs a moment to leave; until it has, the
        // socket client refuses to start another. Wait for it with delayed
        // calls rather than blocking the main thread.
        runAfterDelay(tunables.connectRetryDelay, [this] { tryStartSocket(); }, this);
        return;
    }
    finishSockSend(true);
}

void NetDataComm::tryStartSocket()
{
    ++m_connectAttempt;
    const bool isAuto = iptype == 1;
    // Bytes still buffered, and whatever the old thread still delivers,
    // belong to the connection being replaced; so do its units in flight.
    quint64 generation = 0;
    {
        QMutexLocker lock(&m_rcvMutex);
        m_rcvdBytes.clear();
        m_linkEvents.clear();
        m_peerClosing = false;
        generation = ++m_rcvGeneration;
    }
    m_inFlight.clear();
    m_handed.clear();
    dropUnanswered();
    forgetSilence();
    const auto callback = [this, generation](const char* data, int length) { receive(generation, data, length); };
    const auto ended = [this, generation](quint64, quint64 lastWritten) { linkEnded(generation, lastWritten); };
    const auto unsent = [this, generation](quint64 number) { bufferUnsent(generation, number); };
    if (aysncSock->InitialInstance(serverAddr, quint16(qBound(0, serverPort, 65535)), callback, isAuto, ended,
                                   unsent)) {
        m_connecting = false;
        m_startBackoff.reset();
        m_startAgain.cancel();
        finishSockSend(true);
    } else if (m_connectAttempt < tunables.connectAttempts) {
        runAfterDelay(tunables.connectRetryDelay, [this] { tryStartSocket(); }, this);
        return;
    } else {
        qCWarning(lcNetDataComm) << "socket client did not start after" << m_connectAttempt << "attempts";
        isCreatNewSockCtx = true;
        aysncSock->EndInstance();
        m_connecting = false;
        finishSockSend(false);
        // The old thread may be held longer (a name look-up it cannot
        // leave). The units wait, and the screens do not refresh while they
        // do: nothing else would send them.
        retryAfterBackoff(m_startBackoff, m_startAgain, [this] {
            if (!m_connecting && !requestQueue.isEmpty() && !httpMode())
                doSendRequest();
        });
    }
    // Send calls that arrived while the connection was being opened.
    for (; m_deferredSockSends > 0; --m_deferredSockSends)
        doSendRequest();
}

void NetDataComm::finishSockSend(bool connected)
{
    if (connected) {
        const QString address = aysncSock->getServerAddr();
        if (!address.isEmpty()) {
            serverAddr = address;
            serverPort = aysncSock->getserverPort();
        }
        if (!requestQueue.isEmpty()) {
            const DataBlock unit = requestQueue.takeFirst();
            if (unit.packetType() > 0) {
                // Taken before the hand-over: a fast server's answer may be
                // in, with its time, before sendNetAsk returns. The requests
                // wait for answers before that, too.
                const double handedAt = Clock::now();
                m_unanswered.append(unit.requests);
                if (aysncSock->sendNetAsk(unit.data)) {
                    // Units whose requests were all answered or dropped are settled.
                    m_handed.removeIf([this](const Handed& handed) {
                        return std::none_of(handed.requests.cbegin(), handed.requests.cend(),
                                            [this](const RequestTicket& t) { return isUnanswered(t.serial); });
                    });
                    m_handed.append(Handed{aysncSock->queuedCount(), unit.serial, unit.requests});
                    if (sockSendProbe)
                        sockSendProbe();
                    noteSentUnit(unit, handedAt);
                    if (IMarketAnswerSink* sink = m_sink.load())
                        sink->appendSendData(quint32(unit.length()));
                } else {
                    dropWaiting(unit.requests);
                }
            } else {
                qCWarning(lcNetDataComm) << "unit with packet type" << unit.packetType() << "dropped unsent";
                dropRequests(unit.requests);
            }
        }
        isCreatNewSockCtx = iptype == 1;
    }
    scheduleStartupTimeout(false);
}

void NetDataComm::scheduleStartupTimeout(bool overHttp)
{
    double seconds = 0;
    if (bInitStatus && iptype != 1)
        seconds = overHttp ? tunables.httpTimeoutNoList : tunables.sockTimeoutNoList;
    else if (!bInitStatus && bInit())
        seconds = overHttp ? tunables.httpTimeoutStartup : tunables.sockTimeoutStartup;
    if (seconds <= 0)
        return;
    const quint64 serial = ++m_timeoutSerial;
    runAfterDelay(seconds, [this, serial] { timerouttimer(serial); }, this);
}

void NetDataComm::timerouttimer(quint64 serial)
{
    if (serial == m_timeoutSerial && bInit())
        initialRequest();
}

// --- receive ------------------------------------------------------------------

void NetDataComm::recvDataFunc(const char* data, int length)
{
    quint64 generation = 0;
    {
        QMutexLocker lock(&m_rcvMutex);
        generation = m_rcvGeneration;
    }
    receive(generation, data, length);
}

void NetDataComm::receive(quint64 generation, const char* data, int length)
{
    // Network thread: touch nothing but the receive buffer and the atomics here.
    {
        QMutexLocker lock(&m_rcvMutex);
        if (generation != m_rcvGeneration)
            return;  // a connection given up on
        if (!data) {
            m_rcvdBytes.clear();
        } else if (length > 0) {
            if (m_rcvdBytes.size() + length > market::kMaxBufferedBytes) {
                m_rcvdBytes.clear();
                m_bufferOverflowed = true;
            } else {
                m_rcvdBytes.append(data, length);
            }
            // Taken here, with the bytes: the main thread's checks may run
            // before it takes them in, and must not see them with an old time.
            m_lastBytesAt = Clock::now();
            m_bytesSinceClose = true;
            m_pendingBytes += length;
        } else {
            // The server closed the connection. Whole packets still wait for
            // the main thread; a packet the close cut short never completes,
            // and the next connection's bytes must not be read as its rest.
            m_rcvdBytes.truncate(market::countWholePackets(m_rcvdBytes).bytes);
            m_peerClosing = true;
        }
    }
    if (!data) {
        m_pendingStatus = length;
        if (!m_statusPosted.exchange(true))
            runOnMain([this] { takeStatus(); }, this);
        return;
    }
    if (!m_dataPosted.exchange(true))
        runOnMain([this] { takeReceived(); }, this);
}

void NetDataComm::linkEnded(quint64 generation, quint64 lastWritten)
{
    QMutexLocker lock(&m_rcvMutex);
    if (generation != m_rcvGeneration)
        return;  // a connection given up on: its requests were dealt with then
    // A packet the end cut short never completes.
    m_rcvdBytes.truncate(market::countWholePackets(m_rcvdBytes).bytes);
    const bool byPeer = std::exchange(m_peerClosing, false);
    // Whether the server sent nothing since it last closed a link.
    const bool barren = byPeer && !std::exchange(m_bytesSinceClose, false);
    recordLinkEvent(LinkEvent{0, lastWritten, false, byPeer, barren});
}

void NetDataComm::bufferUnsent(quint64 generation, quint64 number)
{
    QMutexLocker lock(&m_rcvMutex);
    if (generation == m_rcvGeneration)
        recordLinkEvent(LinkEvent{0, number, true, false, false});
}

void NetDataComm::recordLinkEvent(LinkEvent event)
{
    // After the whole packets received so far: a packet still cut short
    // was on its way before the event, and the rest of it must not be
    // held up behind it. It cannot be the answer of a buffer never written.
    event.offset = market::countWholePackets(m_rcvdBytes).bytes;
    m_linkEvents.append(event);
    if (!m_dataPosted.exchange(true))
        runOnMain([this] { takeReceived(); }, this);
}

void NetDataComm::applyLinkEnd(quint64 lastWritten, bool byPeer, bool barren)
{
    QSet<quint64> endedUnits;
    QList<RequestTicket> ended;
    m_handed.removeIf([&](const Handed& handed) {
        if (handed.number > lastWritten)
            return false;
        endedUnits.insert(handed.unit);
        ended += handed.requests;
        return true;
    });
    QList<DataBlock> sent;
    m_inFlight.removeIf([&](const DataBlock& unit) {
        if (!endedUnits.contains(unit.serial))
            return false;
        sent.append(unit);
        return true;
    });
    if (byPeer) {
        // A server that keeps closing without answering at all gets no more
        // than a few rounds of the same requests; one that answers something
        // on each connection always gets the rest again.
        m_barrenCloses = barren ? m_barrenCloses + 1 : 0;
        // In the trading side's server-list mode every request has a
        // connection of its own, which the server closes once it has answered.
        if (iptype != 1 && m_barrenCloses <= tunables.maxResends) {
            QSet<quint16> asked;
            for (const Handed& handed : std::as_const(m_handed)) {
                for (const RequestTicket& ticket : handed.requests) {
                    if (isUnanswered(ticket.serial))
                        asked.insert(ticket.type);
                }
            }
            resendInFlight(sent, asked);
        }
    }
    dropWaiting(ended);
}

void NetDataComm::applyUnsent(quint64 number)
{
    for (qsizetype i = 0; i < m_handed.size(); ++i) {
        if (m_handed[i].number != number)
            continue;
        const Handed handed = m_handed.takeAt(i);
        m_inFlight.removeIf([&](const DataBlock& unit) { return unit.serial == handed.unit; });
        dropWaiting(handed.requests);
        return;
    }
}

void NetDataComm::dropWaiting(const QList<RequestTicket>& requests)
{
    QList<RequestTicket> lost;
    for (const RequestTicket& ticket : requests) {
        if (takeUnanswered(ticket.serial))
            lost.append(ticket);
    }
    dropRequests(lost);
}

void NetDataComm::takeStatus()
{
    m_statusPosted = false;
    // A status that comes in from here on posts a new event.
    const int code = m_pendingStatus.exchange(0);
    if (code != 0)
        handleSocketStatus(code);
}

void NetDataComm::takeReceived()
{
    m_dataPosted = false;
    const qint64 bytes = m_pendingBytes.exchange(0);
    if (m_bufferOverflowed.exchange(false))
        resetStream("the receive buffer would pass its limit");
    else
        doProcResponse();
    if (bytes >= 1) {
        if (lastBytesAt() >= m_silence.since)
            forgetSilence();
        noteReceived(bytes);
    }
}

bool NetDataComm::appendReceived(QByteArrayView bytes)
{
    QMutexLocker lock(&m_rcvMutex);
    if (m_rcvdBytes.size() + bytes.size() > market::kMaxBufferedBytes) {
        m_rcvdBytes.clear();
        return false;
    }
    m_rcvdBytes.append(bytes.data(), bytes.size());
    m_lastBytesAt = Clock::now();
    return true;
}

double NetDataComm::lastBytesAt() const
{
    QMutexLocker lock(&m_rcvMutex);
    return m_lastBytesAt;
}

void NetDataComm::noteReceived(qint64 bytes)
{
    if (IMarketAnswerSink* sink = m_sink.load())
        sink->appendRecvData(quint32(bytes));
    requestFailureCount = 0;
    requestMaxFailCount = 1;
    m_silentReopens = 0;
    m_manageBackoff.reset();
    if (IMarketApplication* app = marketApplication())
        app->removeManageServerList();
}

void NetDataComm::emptyRcvBuffer()
{
    QMutexLocker lock(&m_rcvMutex);
    m_rcvdBytes.clear();
    for (LinkEvent& event : m_linkEvents)
        event.offset = 0;
}

qsizetype NetDataComm::rcvBufferSize() const
{
    QMutexLocker lock(&m_rcvMutex);
    return m_rcvdBytes.size();
}

void NetDataComm::clearRcvBufferSize(int n)
{
    QMutexLocker lock(&m_rcvMutex);
    if (n > 0 && m_rcvdBytes.size() >= n) {
        m_rcvdBytes.remove(0, n);
        for (LinkEvent& event : m_linkEvents)
            event.offset = std::max<qsizetype>(event.offset - n, 0);
    }
}

void NetDataComm::doProcResponse()
{
    market::FrameCount count;
    bool linkEvents = false;
    {
        QMutexLocker lock(&m_rcvMutex);
        count = market::countWholePackets(m_rcvdBytes, sinkTakesType, m_sink.load());
        linkEvents = !m_linkEvents.isEmpty();
    }
    if (count.bytes > 0) {
        parserData();
        sendMsgStatus(kResponseNotification);
        nNetWorkStatus = 0;
        if (IMarketApplication* app = marketApplication())
            app->dismissNetworkAlert();
    } else if (count.invalid || linkEvents) {
        parserData();  // a garbled stream is dropped and a new connection asked for
    }
}

void NetDataComm::parserData()
{
    for (;;) {
        QByteArray block;
        std::optional<LinkEvent> event;
        {
            QMutexLocker lock(&m_rcvMutex);
            // The packets before the next link event, then the event.
            const qsizetype before =
                m_linkEvents.isEmpty() ? m_rcvdBytes.size() : std::min(m_linkEvents.first().offset, m_rcvdBytes.size());
            const market::FrameCount count = market::countWholePackets(QByteArrayView(m_rcvdBytes).first(before),
                                                                       sinkTakesType, m_sink.load());
            if (count.bytes > 0) {
                block = m_rcvdBytes.left(count.bytes);
                m_rcvdBytes.remove(0, count.bytes);
                for (LinkEvent& later : m_linkEvents)
                    later.offset -= count.bytes;
            } else if (count.invalid) {
                // A length that can never fit the buffer, or a type no answer
                // has: the stream is corrupt, and waiting would only swallow
                // the answers that follow.
                lock.unlock();
                resetStream(count.why);
                return;
            } else if (!m_linkEvents.isEmpty() && m_linkEvents.first().offset <= 0) {
                event = m_linkEvents.takeFirst();
            } else {
                return;
            }
        }
        if (event) {
            if (event->unsent)
                applyUnsent(event->number);
            else
                applyLinkEnd(event->number, event->byPeer, event->barren);
            continue;
        }
        m_streamGarbled = false;
        noteAnsweredRequests(block);
        QList<quint64> answering;
        for (const market::PacketView& packet : market::splitPackets(block).packets) {
            quint64 serial = 0;
            if (!isPrefixPacket(packet.header.type)) {
                for (qsizetype i = 0; i < m_unanswered.size(); ++i) {
                    if (m_unanswered[i].type == packet.header.type) {
                        serial = m_unanswered.takeAt(i).serial;
                        // Late: its requester gave it up. Still its
                        // answer, never the next request's.
                        if (m_givenUp.remove(serial))
                            serial = 0;
                        break;
                    }
                }
            }
            answering.append(serial);
        }
        // The block is cut off before the engine sees it, so the engine may
        // clear or refill the buffer from inside the call.
        const QList<quint64> outer = std::exchange(m_answering, std::move(answering));
        if (IMarketAnswerSink* sink = m_sink.load())
            sink->procResponse(block);
        m_answering = outer;
    }
}

void NetDataComm::resetStream(const char* why)
{
    // One warning when the stream goes bad; while every new connection
    // brings garbage again, the drops are only debug lines.
    if (!m_streamGarbled)
        qCWarning(lcNetDataComm) << "market stream garbled:" << why
                                 << "; dropping the connection and the requests sent on it";
    else
        qCDebug(lcNetDataComm) << "market stream garbled again:" << why;
    m_streamGarbled = true;
    {
        QMutexLocker lock(&m_rcvMutex);
        m_rcvdBytes.clear();
        m_linkEvents.clear();
        m_peerClosing = false;
        ++m_rcvGeneration;
    }
    m_bufferOverflowed = false;
    m_inFlight.clear();
    m_handed.clear();
    dropUnanswered();
    forgetSilence();
    isCreatNewSockCtx = true;
    if (httpMode()) {
        if (m_myReadStream) {
            removeQueuedUnit(m_httpUnitSerial);
            closeReadStream();
        }
    } else {
        // What the server still sends on this connection continues the
        // garbled stream: it goes now, not at the next request.
        aysncSock->EndInstance();
    }
    // Their answers went with the stream. Left pending they would keep the
    // link busy until they expired, and keep a static-quote request that is
    // asked again meanwhile from taking a new sequence.
    requestObserver.removeIf([](const auto& entry) { return entry->reqId > 0 && entry->reqId <= 9999; });
    sendMsgStatus(kResponseNotification);
}

RequestData* NetDataComm::pendingEntry(int type) const
{
    for (const auto& entry : requestObserver) {
        if (entry->reqId == type)
            return entry.get();
    }
    return nullptr;
}

bool NetDataComm::isPending(int type) const
{
    return pendingEntry(type) != nullptr;
}

void NetDataComm::noteSentUnit(const DataBlock& unit, double handedAt)
{
    if (iptype == 1)
        return;
    // Units none of whose requests is still pending are answered.
    m_inFlight.removeIf([this](const DataBlock& sent) {
        for (const market::PacketView& packet : market::splitPackets(sent.data).packets) {
            if (!isPrefixPacket(packet.header.type) && isPending(packet.header.type))
                return false;
        }
        return true;
    });
    m_inFlight.append(unit);
    while (m_inFlight.size() > kMaxInFlightUnits)
        m_inFlight.removeFirst();
    watchSilence(unit, handedAt);
}

void NetDataComm::resendInFlight(const QList<DataBlock>& sent, QSet<quint16> taken)
{
    // Newest first: a type asked for again later goes out once, as asked last.
    QList<DataBlock> again;
    for (auto it = sent.crbegin(); it != sent.crend(); ++it) {
        QByteArray requests;
        QByteArray session;
        QList<RequestTicket> tickets;
        qsizetype index = 0;  // of the request packet among the unit's requests
        for (const market::PacketView& packet : market::splitPackets(it->data).packets) {
            const quint16 type = packet.header.type;
            if (type == market::kTypeSession) {
                session = packet.packet.toByteArray();
                continue;
            }
            if (isPrefixPacket(type))
                continue;
            const RequestTicket ticket = it->requests.value(index++);
            if (isPending(type) && !taken.contains(type)) {
                taken.insert(type);
                // The last one asked of its type was given up: none of the
                // type goes again (an older one would bring an answer that
                // a later request of the type would take).
                if (m_givenUp.contains(ticket.serial))
                    continue;
                requests.append(packet.packet.data(), packet.packet.size());
                // The request goes again and waits in its unit; one answered
                // already brings a second answer no request waits for.
                if (ticket.serial != 0 && takeUnanswered(ticket.serial))
                    tickets.append(ticket);
            }
        }
        if (requests.isEmpty())
            continue;
        // The session packet stays in front of the requests that need it. An
        // unasked server-time packet is left out: it would be answered first
        // again by a server that answers once per connection.
        DataBlock unit{session + requests, m_nextUnitSerial++, it->kept, 0, {}};
        unit.refreshPeriod = it->refreshPeriod;
        unit.requests = std::move(tickets);
        again.prepend(std::move(unit));
    }
    if (again.isEmpty())
        return;
    qCInfo(lcNetDataComm) << again.size() << "units without their answers go out again on a new connection";
    for (auto it = again.crbegin(); it != again.crend(); ++it)
        requestQueue.prepend(*it);
    for (qsizetype i = 0; i < again.size(); ++i)
        doSendRequest();
}

// --- silent links ---------------------------------------------------------------

void NetDataComm::watchSilence(const DataBlock& unit, double handedAt)
{
    if (iptype == 1)
        return;
    const bool startup = bInitStatus || bInit();
    double window = startup ? tunables.startupAnswerTimeout : 2 * unit.refreshPeriod;
    if (httpMode()) {
        // Nothing else goes while the POST is in flight: it needs a time-out
        // even where no refresh period bounds it. A POST sent again is
        // answered no sooner than the first, and a slow server's answer is
        // still good while the request would count as pending: a fast
        // refresh never gives up a POST before that. One POST at a time, so
        // its watch replaces the last one's.
        if (window <= 0 || window > tunables.httpAnswerTimeout)
            window = tunables.httpAnswerTimeout;
        else if (!startup)
            window = std::max(window, std::min(tunables.httpAnswerFloor, tunables.httpAnswerTimeout));
        forgetSilence();
    }
    if (window <= 0)
        return;
    // Nothing received since an earlier unit implies nothing since this
    // one: the earliest deadline is the one to watch. The watch starts when
    // the unit was handed over, not now: bytes received in between may be
    // its answer.
    if (m_silence.since > 0 && m_silence.since + m_silence.window <= handedAt + window)
        return;
    m_silence = SilenceWatch{handedAt, window, startup, httpMode()};
    scheduleSilenceCheck(handedAt + window);
}

void NetDataComm::forgetSilence()
{
    m_silence = SilenceWatch{};
}

void NetDataComm::scheduleSilenceCheck(double at)
{
    const quint64 serial = ++m_silenceSerial;
    runAfterDelay(std::max(at - Clock::now(), 0.0), [this, serial] { checkSilence(serial); }, this);
}

void NetDataComm::checkSilence(quint64 serial)
{
    if (serial != m_silenceSerial || m_silence.since <= 0)
        return;
    if (iptype == 1 || httpMode() != m_silence.overHttp) {
        forgetSilence();
        return;
    }
    const double now = Clock::now();
    if (m_silence.overHttp) {
        if (!m_myReadStream) {
            forgetSilence();
            return;
        }
        // An answer may come in pieces: the POST is silent once no byte has
        // come for the window.
        m_silence.since = std::max(m_silence.since, lastBytesAt());
    } else {
        if (lastBytesAt() >= m_silence.since) {
            forgetSilence();
            return;
        }
        // Silence counts on an open connection only: connecting has
        // time-outs of its own.
        if (!aysncSock->isConnected())
            m_silence.since = now;
    }
    const double due = m_silence.since + m_silence.window;
    if (now < due) {
        scheduleSilenceCheck(due);
        return;
    }
    const SilenceWatch silent = std::exchange(m_silence, SilenceWatch{});
    if (silent.overHttp) {
        httpPostSilent(silent);
        return;
    }
    const quint16 port = quint16(qBound(0, serverPort, 65535));
    aysncSock->EndInstance();
    isCreatNewSockCtx = true;
    if (silent.startup) {
        dropUnanswered();
        qCWarning(lcNetDataComm) << "server" << serverAddr << serverPort << "sent nothing for" << silent.window
                                 << "s after a request; counted as failed";
        aysncSock->markFailing(serverAddr, port);
        handleSocketStatus(AysncSock::kStatusConnectFailed);
        return;
    }
    if (++m_silentReopens >= 2) {
        m_silentReopens = 0;
        qCWarning(lcNetDataComm) << "market link to" << serverAddr << serverPort
                                 << "silent again on a new connection; counted as failed";
        dropUnanswered();
        handleSocketStatus(AysncSock::kStatusIdleTimeout);
        return;
    }
    qCInfo(lcNetDataComm) << "no answer for" << silent.window << "s on the link to" << serverAddr << serverPort
                          << "; opening the connection again";
    openLinkAgain();
}

void NetDataComm::openLinkAgain()
{
    aysncSock->EndInstance();
    isCreatNewSockCtx = true;
    resendInFlight(std::exchange(m_inFlight, {}));
    dropUnanswered();
}

void NetDataComm::httpPostSilent(const SilenceWatch& silent)
{
    returnUnansweredToUnit();
    // The unit stays at the head of the queue; part of an answer that came
    // would be read as the front of the next one.
    closeReadStream();
    emptyRcvBuffer();
    isbusy = false;
    if (silent.startup) {
        qCWarning(lcNetDataComm) << "server" << serverAddr << serverPort << "answered nothing for" << silent.window
                                 << "s after a POST; counted as failed";
        nNetWorkStatus = AysncSock::kStatusConnectFailed;
        showNetWorkTip();
        giveUpHttpUnit();
        return;
    }
    if (++m_silentReopens >= 2) {
        m_silentReopens = 0;
        qCWarning(lcNetDataComm) << "market server" << serverAddr << serverPort
                                 << "silent again on a POST sent again; counted as failed";
        nNetWorkStatus = AysncSock::kStatusIdleTimeout;
        showNetWorkTip();
        giveUpHttpUnit();
        return;
    }
    qCInfo(lcNetDataComm) << "no answer for" << silent.window << "s to the POST to" << serverAddr << serverPort
                          << "; sending it again";
    doSendRequest();
}

void NetDataComm::handleSocketStatus(int code)
{
    nNetWorkStatus = code;
    if (!isFailureStatus(code))
        return;
    // The socket client's thread has ended: nothing it had is answered.
    // After an I/O error it opens a new link itself, and the end of the
    // failed one comes in order with its bytes (applyLinkEnd).
    if (!httpMode() && code != AysncSock::kStatusIoError)
        dropUnanswered();
    if (checkNetworkStatus(nullptr)) {
        const int left = aysncSock->changeConnTimes(serverAddr, quint16(qBound(0, serverPort, 65535)));
        if (left < 1 || bInit())
            connectManageServer();
    }
    if (!(code == AysncSock::kStatusIoError && requestFailureCount < 10))
        isCreatNewSockCtx = true;
    showNetWorkTip();
    if (bInit()) {
        initialRequest();
    } else if (iptype != 1) {
        clearRequestQueue();
        if (bInitStatus)
            initialRequest();
    }
}

// --- network state and alert ----------------------------------------------------

bool NetDataComm::checkNetworkStatus(int* isNotTransient)
{
    const ReachabilityFlags flags = Reachability::flags();
    if (isNotTransient)
        *isNotTransient = flags.transientConnection ? 0 : 1;
    // The probe only wakes up the radio on a phone; its answer is never read.
    const QString probe = UserDefaults::standardUserDefaults().stringForKey(kNetworkProbeUrlKey);
    if (!probe.isEmpty()) {
        QNetworkRequest request{QUrl(probe)};
        request.setTransferTimeout(20000);
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        QNetworkReply* reply = m_nam->get(request);
        connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    }
    return flags.isUsable();
}

void NetDataComm::showNetWorkTip()
{
    if (nNetWorkStatus == 0)
        return;
    // The failure is counted before the threshold check, so that with the
    // starting threshold of 1 the very first failure shows the alert.
    ++requestFailureCount;
    if (requestFailureCount >= requestMaxFailCount) {
        if (IMarketApplication* app = marketApplication())
            app->showNetworkAlert(kAlertTitle, tipForStatus(nNetWorkStatus));
        requestFailureCount = 0;
    }
}

void NetDataComm::alertViewClickedButtonAtIndex(int /*buttonIndex*/)
{
    requestFailureCount = 0;
    if (requestMaxFailCount < 10000)
        requestMaxFailCount *= 10;
    else
        requestMaxFailCount = 1000;
}

void NetDataComm::clearRequestQueue(bool keepActions)
{
    aysncSock->CancleNetData();
    // A unit left here keeps its send call (posted, or counted while the
    // connection opens).
    if (m_myReadStream)
        returnUnansweredToUnit();
    QList<RequestTicket> dropped;
    requestQueue.removeIf([&](const DataBlock& unit) {
        if (keepActions && unit.kept)
            return false;
        dropped.append(unit.requests);
        return true;
    });
    requestObserver.removeIf(
        [keepActions](const auto& entry) { return !(keepActions && market::survivesQueueClearing(entry->reqId)); });
    m_inFlight.clear();
    const bool httpUnitKept = m_myReadStream && !requestQueue.isEmpty() && requestQueue.first().serial == m_httpUnitSerial;
    closeReadStream();
    dropRequests(dropped);
    sendMsgStatus(kResponseNotification);
    // The POST in flight carried a kept unit: it goes again.
    if (httpUnitKept)
        doSendRequest();
}

void NetDataComm::initialRequest()
{
    isbusy = false;
    sendMsgStatus(kRequestAgainNotif);
    sendMsgStatus(kResponseNotification);
}

void NetDataComm::requsetCallBack()
{
    if (IMarketApplication* app = marketApplication())
        app->setNetworkActivityIndicatorVisible(true);
}

void NetDataComm::responseCallback()
{
    if (!requestObserver.isEmpty())
        return;
    if (IMarketApplication* app = marketApplication())
        app->setNetworkActivityIndicatorVisible(false);
    if (isbusy && (httpMode() || aysncSock->getAskNum() == 0))
        isbusy = false;
}

void NetDataComm::applySystemProxy()
{
    m_nam->setProxy(ProxySettings::system().toNetworkProxy());
}

// --- HTTP POST ------------------------------------------------------------------

void NetDataComm::sendRequestByHttp()
{
    if (m_myReadStream || requestObserver.isEmpty() || !aysncSock)
        return;
    if (serverPort == 0) {
        pickRandomServer();
        if (serverPort == 0)
            return;
    }
    dropRepeatedUnits();
    while (!requestQueue.isEmpty() && requestQueue.first().packetType() <= 0) {
        qCWarning(lcNetDataComm) << "unit with packet type" << requestQueue.first().packetType() << "dropped unsent";
        dropRequests(requestQueue.takeFirst().requests);
    }
    if (requestQueue.isEmpty())
        return;
    DataBlock& unit = requestQueue.first();

    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(serverAddr);
    url.setPort(serverPort);
    url.setPath(QStringLiteral("/"));
    if (!url.isValid()) {
        qCWarning(lcNetDataComm) << "no usable HTTP address for the market server";
        return;
    }
    QNetworkRequest request(url);
    // Qt would otherwise pick (and warn about) a form content type.
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/octet-stream"));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    applySystemProxy();

    if (IMarketAnswerSink* sink = m_sink.load()) {
        // What goes over the wire: request line, Host, Content-Type,
        // Content-Length, the blank line and the body.
        const QByteArray head = "POST / HTTP/1.1\r\nHost: " + url.authority().toUtf8()
            + "\r\nContent-Type: application/octet-stream\r\nContent-Length: "
            + QByteArray::number(unit.length()) + "\r\n\r\n";
        sink->appendSendData(quint32(head.size() + unit.length()));
    }
    QNetworkReply* reply = m_nam->post(request, unit.data);
    m_myReadStream = reply;
    m_httpUnitSerial = unit.serial;
    // One POST at a time: its requests are all that wait for answers.
    dropUnanswered();
    m_unanswered = std::exchange(unit.requests, {});
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] { onHttpReadyRead(reply); });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { onHttpFinished(reply); });
    watchSilence(unit, Clock::now());
    scheduleStartupTimeout(true);
}

void NetDataComm::dropRepeatedUnits()
{
    const auto askedTypes = [](const DataBlock& unit) {
        QList<quint16> types;
        for (const market::PacketView& packet : market::splitPackets(unit.data).packets) {
            if (!isPrefixPacket(packet.header.type))
                types.append(packet.header.type);
        }
        return types;
    };
    // From the newest back: a unit that a later one asks for again goes no more.
    QList<QList<quint16>> later;
    for (qsizetype i = requestQueue.size() - 1; i >= 0; --i) {
        const QList<quint16> types = askedTypes(requestQueue.at(i));
        if (types.isEmpty() || requestQueue.at(i).kept)
            continue;
        if (later.contains(types)) {
            qCDebug(lcNetDataComm) << "queued unit dropped: a later one asks for the same";
            dropRequests(requestQueue.takeAt(i).requests);
            continue;
        }
        later.append(types);
    }
}

void NetDataComm::onHttpReadyRead(QNetworkReply* reply)
{
    if (reply != m_myReadStream)
        return;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QByteArray bytes = reply->readAll();
    // An HTTP error page is no part of the packet stream.
    if (status.isValid() && (status.toInt() < 200 || status.toInt() > 299))
        return;
    if (bytes.isEmpty())
        return;
    if (!appendReceived(bytes)) {
        qCWarning(lcNetDataComm) << "receive buffer would pass" << market::kMaxBufferedBytes
                                 << "bytes; emptied";
    }
    noteReceived(bytes.size());
}

void NetDataComm::onHttpFinished(QNetworkReply* reply)
{
    reply->deleteLater();
    if (reply != m_myReadStream)
        return;
    m_myReadStream = nullptr;
    if (reply->error() != QNetworkReply::NoError) {
        qCWarning(lcNetDataComm) << "market HTTP request failed:" << reply->error();
        httpFailed();
        return;
    }
    onHttpReadyRead(reply);  // nothing left unless the last bytes came with the end
    isbusy = false;
    forgetSilence();
    m_silentReopens = 0;
    removeQueuedUnit(m_httpUnitSerial);
    doProcResponse();
    // The whole reply is in: a request it did not answer never will be.
    dropUnanswered();
    doSendRequest();
}

void NetDataComm::httpFailed()
{
    ++requestFailureCount;
    isbusy = false;
    // Part of an answer may have arrived before the failure; left in the
    // buffer it would be read as the front of the next answer.
    emptyRcvBuffer();
    giveUpHttpUnit();
}

void NetDataComm::giveUpHttpUnit()
{
    forgetSilence();
    returnUnansweredToUnit();
    if (checkNetworkStatus(nullptr) && !bInitStatus) {
        const int left = aysncSock->changeConnTimes(serverAddr, quint16(qBound(0, serverPort, 65535)));
        if (left < 1) {
            aysncSock->clearServerInfo();
            InitSockMangeServerList(bInit() ? mangeServerIndex : -1);
            bInitStatus = true;
            if (!bInit()) {
                if (iptype == 1)
                    return;
                clearRequestQueue();
            }
            runAfterDelay(tunables.initialRequestDelay, [this] { initialRequest(); }, this);
            return;
        }
        // Once the failing server has left the list, go on with another.
        bool stillListed = false;
        for (const auto& entry : aysncSock->serverList())
            stillListed |= entry.address == serverAddr && entry.port == serverPort;
        if (!stillListed)
            pickRandomServer();
    }
    removeQueuedUnit(m_httpUnitSerial);
    if (bInitStatus && iptype != 1)
        askManageServersAgain();
    doSendRequest();
}

void NetDataComm::askManageServersAgain()
{
    // Nothing but the start-up chain's server-list request goes to the
    // management servers, and after its failure nothing would ask them
    // again. The socket client paces its connections to a failing server
    // with the same delays and draws another server of the list.
    pickRandomServer();
    retryAfterBackoff(m_manageBackoff, m_manageRetry, [this] {
        // A request of the chain that went meanwhile is answer enough.
        if (bInitStatus && httpMode() && !m_myReadStream && requestQueue.isEmpty())
            initialRequest();
    });
}

void NetDataComm::retryAfterBackoff(Backoff& backoff, DelayedCall& call, std::function<void()> retry)
{
    backoff.setPolicy(BackoffPolicy{aysncSock->m_fBackoffFirst, aysncSock->m_fBackoffCap, 0.2});
    call.cancel();
    call = runAfterDelay(backoff.next(), std::move(retry), this);
}

void NetDataComm::closeReadStream()
{
    if (QNetworkReply* reply = m_myReadStream.data()) {
        m_myReadStream = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

// TradeDataEngine: the request queue, the socket and HTTP POST transports,
// the receive buffer and the connection tips.

#include "trade/core/TradeDataEngine.h"

#include "platform/Clock.h"
#include "platform/NotificationCenter.h"
#include "platform/ProxySettings.h"
#include "platform/RunLoop.h"
#include "platform/SecureMemory.h"
#include "trade/core/ITradeApplication.h"
#include "trade/core/TradeEnvelope.h"
#include "trade/core/TradeFrame.h"
#include "trade/core/TradeLog.h"
#include "trade/core/TradeSessionBuffers.h"

#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkProxy>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>

using namespace trade;

namespace {

int msFromSeconds(double seconds)
{
    return int(std::max(0.0, seconds) * 1000.0 + 0.5);
}

QString tipMessage(int status)
{
    switch (status) {
    case 1:
        return QStringLiteral("似乎无法连接到服务器,正在尝试切换服务器,请检查网络是否畅通");
    case 2:
    case 4:
        return QStringLiteral("似乎网络无法链接,数据通信失败,客户端将重新与服务器建立连接...");
    case 3:
        return QStringLiteral("似乎代理服务器无法连接,程序正在尝试重新连接,请检查网络代理设置是否正确.");
    default:
        return QString();
    }
}

// The status the engine gives a stream it had to reset.
constexpr int kStatusCorruptStream = 4;

} // namespace

// --- queueing -------------------------------------------------------------------

void TradeDataEngine::enqueue(QByteArrayView payload, quint8 packtype, const QVariant& userdata, FrameTraits traits)
{
    DataBlock block;
    block.data = buildFrame(packtype, payload, m_compressed, m_cookie, m_synID);
    block.userdata = userdata;
    block.serial = m_nextSerial++;
    block.queuedAt = Clock::now();
    block.kind = traits.kind;
    block.answerWait = traits.awaitsAnswer ? tunables.answerWait : 0;
    requestQueue.append(std::move(block));
}

void TradeDataEngine::sendRequest(QByteArrayView payload, quint8 packtype, const QVariant& userdata)
{
    queueFrame(payload, packtype, userdata, FrameTraits{});
}

void TradeDataEngine::queueFrame(QByteArrayView payload, quint8 packtype, const QVariant& userdata,
                                 FrameTraits traits)
{
    if (isSocket) {
        queueSocketFrame(payload, packtype, userdata, traits);
        return;
    }
    enqueue(payload, packtype, userdata, traits);
    if (!m_httpReply)
        doSendRequest();
}

void TradeDataEngine::sendSocketRequest(QByteArrayView payload, quint8 packtype, const QVariant& userdata)
{
    queueSocketFrame(payload, packtype, userdata, FrameTraits{});
}

void TradeDataEngine::queueSocketFrame(QByteArrayView payload, quint8 packtype, const QVariant& userdata,
                                       FrameTraits traits)
{
    NotificationCenter::defaultCenter().postNotificationName(WT_kRequestNotification);
    enqueue(payload, packtype, userdata, traits);
    doSendSocketRequest();
}

namespace {

// The envelope of a request frame, opened with the key; nothing when the
// frame is not encrypted (it carries no sequence number).
std::optional<OpenedEnvelope> openedRequest(const QByteArray& frame, QByteArrayView key)
{
    const std::optional<FrameHeader> header = readFrameHeader(frame);
    if (!header || header->packtype != kPackEncrypted)
        return std::nullopt;
    const OpenedFrame opened = openFrame(frame);
    OpenedEnvelope envelope = opened.status == FrameStatus::Ok ? openEnvelope(opened.payload, key) : OpenedEnvelope{};
    return envelope;
}

} // namespace

QList<quint64> TradeDataEngine::dropQueued(const std::function<bool(const DataBlock&)>& drop)
{
    // Over HTTP the head is in flight: it has gone out.
    const qsizetype first
        = m_httpReply && !requestQueue.isEmpty() && requestQueue.first().serial == m_httpSerial ? 1 : 0;
    QList<qsizetype> dropped;
    QHash<qsizetype, QByteArray> sealedAgain;
    // Envelopes dropped before the frame at hand: its sequence number moves
    // back by as many. Each from the first dropped one on must open with
    // the session key, or the numbers would not follow on.
    quint32 back = 0;
    bool opens = true;
    for (qsizetype i = first; i < requestQueue.size() && opens; ++i) {
        const DataBlock& block = requestQueue.at(i);
        const bool picked = drop(block);
        if (!picked && dropped.isEmpty())
            continue;
        std::optional<OpenedEnvelope> envelope = openedRequest(block.data, privatepws.view());
        if (envelope && envelope->status != EnvelopeStatus::Ok) {
            opens = false;
        } else if (envelope && !picked && back > 0) {
            const QByteArray sealed = sealEnvelope(envelope->text, envelope->sequence - back, privatepws.view());
            const std::optional<FrameHeader> header = readFrameHeader(block.data);
            sealedAgain.insert(i, buildFrame(kPackEncrypted, sealed, header->compressed, header->cookie,
                                             header->synID));
        }
        if (envelope)
            secureWipe(envelope->text);  // it may hold the session head with the trading password
        if (picked) {
            dropped.append(i);
            back += envelope ? 1 : 0;
        }
    }
    if (!opens) {
        for (QByteArray& frame : sealedAgain)
            secureWipe(frame);
        return {};
    }
    for (auto it = sealedAgain.begin(); it != sealedAgain.end(); ++it) {
        secureWipe(requestQueue[it.key()].data);
        requestQueue[it.key()].data = std::move(it.value());
    }
    QList<quint64> serials;
    for (auto it = dropped.crbegin(); it != dropped.crend(); ++it) {
        serials.prepend(requestQueue.at(*it).serial);
        secureWipe(requestQueue[*it].data);
        requestQueue.removeAt(*it);
    }
    m_seq -= back;
    m_droppedUnsent += quint64(serials.size());
    return serials;
}

void TradeDataEngine::clearRequestQueue(bool unused)
{
    Q_UNUSED(unused);
    // Screens call this before asking for a new page of a list, to be rid
    // of requests nobody waits for. Every queued frame is already sealed
    // with the next envelope sequence number, though, so dropping one would
    // leave a gap the server may refuse, and would take other screens'
    // requests with it (a list clearing the queue dropped the funds request
    // its own screen had just sent, and that screen never heard back). The
    // frames therefore go out, and their replies are still expected; a list
    // takes only the reply to its own latest request.
    if (isSocket && aysncSock)
        NotificationCenter::defaultCenter().postNotificationName(WT_kResponseNotification);
}

// --- socket send ----------------------------------------------------------------

void TradeDataEngine::doSendSocketRequest()
{
    if (!aysncSock)
        return;
    if (m_connecting) {
        // The connection being opened takes the queued frames when it is up.
        startHeartAndProtector();
        return;
    }
    if (isCreatNewSockCtx || !aysncSock->getThreadStatus()) {
        if (aysncSock->serverList().empty() && !wtserverAddr.isEmpty())
            aysncSock->addServerInfo(wtserverAddr, quint16(qBound(0, wtserverPort, 65535)));
        aysncSock->EndInstance();
        m_connecting = true;
        m_connectAttempt = 0;
        // The old network thread needs a moment to leave; until it has, the
        // socket client refuses to start another. Wait with timer calls
        // rather than blocking the main thread.
        QTimer::singleShot(msFromSeconds(tunables.connectRetryDelay), m_guard.get(), [this] { tryStartSocket(); });
        startHeartAndProtector();
        return;
    }
    handOverQueued();
    isCreatNewSockCtx = false;
    startHeartAndProtector();
}

void TradeDataEngine::tryStartSocket()
{
    ++m_connectAttempt;
    quint64 generation = 0;
    {
        // Bytes still buffered belong to the connection being replaced.
        QMutexLocker lock(&m_rcvMutex);
        secureWipe(m_rcvdBytes);
        m_linkEnds.clear();
        generation = ++m_rcvGeneration;
    }
    const auto callback = [this, generation](const char* data, int length) { receive(generation, data, length); };
    const auto ended = [this, generation](quint64 written, quint64) { linkEnded(generation, written); };
    if (aysncSock->InitialInstance(wtserverAddr, quint16(qBound(0, wtserverPort, 65535)), callback, false, ended)) {
        // The start succeeds only once the previous thread has left: what it
        // did not write goes first on this connection.
        takeBackUnwritten();
        m_connecting = false;
        if (const quint16 port = aysncSock->getserverPort())
            wtserverPort = port;
        isCreatNewSockCtx = false;
        handOverQueued();
        startHeartAndProtector();
        return;
    }
    if (m_connectAttempt < tunables.connectAttempts) {
        QTimer::singleShot(msFromSeconds(tunables.connectRetryDelay), m_guard.get(), [this] { tryStartSocket(); });
        return;
    }
    qCWarning(lcTradeEngine) << "trading socket did not start after" << m_connectAttempt << "attempts;"
                             << requestQueue.size() << "frames wait for the next send";
    m_connecting = false;
    isCreatNewSockCtx = true;
    aysncSock->EndInstance();
}

void TradeDataEngine::handOverQueued()
{
    ITradeApplication* app = tradeApplication();
    settleWritten();
    while (!requestQueue.isEmpty() && aysncSock->getAskNum() < kSockRingLimit) {
        // The link it goes over is not replaced for its silence while the
        // answer's time is not up.
        const DataBlock& next = requestQueue.first();
        if (!aysncSock->sendNetAsk(next.data, msFromSeconds(next.answerWait))) {
            // No running connection: the frames wait, the next attempt opens one.
            isCreatNewSockCtx = true;
            break;
        }
        if (app)
            app->appendSendData(quint32(requestQueue.first().data.size()));
        // Kept until the socket has written it: a thread that ends first
        // (its link failed or went idle) wipes it unsent.
        m_handedOver.append(requestQueue.takeFirst());
    }
    if (!requestQueue.isEmpty())
        scheduleHandOver();
}

void TradeDataEngine::settleWritten()
{
    quint64 written = aysncSock->writtenCount();
    {
        // A link end not yet applied must still find the frames written
        // before it. The count is read first: a link end recorded after it
        // carries at least that count.
        QMutexLocker lock(&m_rcvMutex);
        if (!m_linkEnds.isEmpty())
            written = std::min(written, m_linkEnds.first().written);
    }
    settleTo(written);
}

void TradeDataEngine::settleTo(quint64 written)
{
    if (written <= m_writtenSeen)
        return;
    qsizetype settled = qsizetype(std::min<quint64>(written - m_writtenSeen, quint64(m_handedOver.size())));
    m_writtenSeen = written;
    for (; settled > 0; --settled) {
        m_lastWrittenSerial = m_handedOver.first().serial;
        secureWipe(m_handedOver.first().data);
        m_handedOver.removeFirst();
    }
}

void TradeDataEngine::linkEnded(quint64 generation, quint64 written)
{
    // Network thread.
    {
        QMutexLocker lock(&m_rcvMutex);
        if (generation != m_rcvGeneration)
            return;  // a connection that was reset: its frames were dealt with then
        // A frame the end cut short never completes.
        truncateWiping(m_rcvdBytes, scanFrames(m_rcvdBytes).bytes);
        m_linkEnds.append(LinkEnd{m_rcvdBytes.size(), written});
    }
    postReceived();
}

void TradeDataEngine::applyLinkEnd(quint64 written)
{
    // Frames go out in the order of their serials (those taken back first),
    // so the ones written by then are every frame up to the last of them:
    // written to this link or to one that ended before, or dropped unsent.
    // The server answers on the link it read a request from, so none of
    // them gets an answer any more; the frames not yet written keep theirs
    // and go on the next link.
    settleTo(written);
    if (written == m_writtenSeen && m_extension)
        m_extension->answersEnded(m_lastWrittenSerial);
}

void TradeDataEngine::endAnswersSoFar()
{
    if (m_extension)
        m_extension->answersEnded(lastQueuedSerial());
}

void TradeDataEngine::takeBackUnwritten()
{
    settleWritten();
    // The oldest first: those past the window lead the list.
    const double oldest = Clock::now() - tunables.resendWindow;
    qsizetype stale = 0;
    while (stale < m_handedOver.size() && m_handedOver.at(stale).queuedAt < oldest)
        secureWipe(m_handedOver[stale++].data);
    if (stale > 0) {
        qCWarning(lcTradeEngine) << stale << "frames the previous connection did not write are dropped: they waited"
                                 << "longer than" << tunables.resendWindow << "s";
        m_handedOver.remove(0, stale);
        m_droppedUnsent += quint64(stale);
    }
    if (!m_handedOver.isEmpty()) {
        // Sealed with sequence numbers older than anything still queued.
        qCInfo(lcTradeEngine) << m_handedOver.size() << "frames the previous connection did not write go again";
        requestQueue = m_handedOver + requestQueue;
        m_handedOver.clear();
    }
    // Every frame before the first one still to go was written to a link
    // that is gone (the server answers on the link it read from) or dropped.
    const quint64 firstToGo = requestQueue.isEmpty() ? m_nextSerial : requestQueue.first().serial;
    if (m_extension)
        m_extension->answersEnded(firstToGo - 1);
}

void TradeDataEngine::dropHandedOver()
{
    for (DataBlock& block : m_handedOver)
        secureWipe(block.data);
    m_handedOver.clear();
}

void TradeDataEngine::scheduleHandOver()
{
    if (m_handOverScheduled)
        return;
    m_handOverScheduled = true;
    QTimer::singleShot(msFromSeconds(tunables.ringRetryDelay), m_guard.get(), [this] {
        m_handOverScheduled = false;
        if (isSocket && !requestQueue.isEmpty())
            doSendSocketRequest();
    });
}

// --- socket receive -------------------------------------------------------------

void TradeDataEngine::WT_recvDataFunc(const char* data, int length)
{
    quint64 generation = 0;
    {
        QMutexLocker lock(&m_rcvMutex);
        generation = m_rcvGeneration;
    }
    receive(generation, data, length);
}

void TradeDataEngine::receive(quint64 generation, const char* data, int length)
{
    // Network thread: touch nothing but the receive buffer here.
    if (data && length > 0)
        countReceived(length);
    if (!data || length <= 0) {
        // A closed or failed connection: a partial frame can never complete,
        // and must not be joined with the next connection's bytes.
        dropPartialFrame(generation);
        if (!data) {
            m_pendingStatus = length;
            if (!m_statusPosted.exchange(true)) {
                runOnMain(
                    [this] {
                        m_statusPosted = false;
                        handleSocketStatus(m_pendingStatus.exchange(0));
                    },
                    m_guard.get());
            }
        }
        return;
    }
    {
        QMutexLocker lock(&m_rcvMutex);
        if (generation != m_rcvGeneration)
            return;  // a connection that was reset
        // Reply texts may carry a password: the buffer wipes what it lets go.
        if (m_rcvdBytes.size() + length > kMaxBufferedBytes) {
            secureWipe(m_rcvdBytes);
            m_linkEnds.clear();  // the reset that follows ends every link
            m_overflowed = true;
        } else {
            appendWiping(m_rcvdBytes, QByteArrayView(data, length));
        }
    }
    postReceived();
}

void TradeDataEngine::postReceived()
{
    if (m_dataPosted.exchange(true))
        return;
    runOnMain(
        [this] {
            m_dataPosted = false;
            if (m_overflowed.exchange(false))
                resetConnection("receive buffer passed its limit", true);
            else
                WT_parserData();
        },
        m_guard.get());
}

void TradeDataEngine::countReceived(int length)
{
    // Every byte that came over the network counts, also those of a
    // connection that was reset meanwhile.
    if (m_uncountedBytes.fetch_add(quint64(length)) != 0)
        return;  // a hand-over waits already and takes these too
    runOnMain(
        [this] {
            const quint64 bytes = m_uncountedBytes.exchange(0);
            if (ITradeApplication* app = tradeApplication(); app && bytes)
                app->appendRecvData(quint32(qMin<quint64>(bytes, 0xffffffffu)));
        },
        m_guard.get());
}

void TradeDataEngine::dropPartialFrame(quint64 generation)
{
    QMutexLocker lock(&m_rcvMutex);
    if (generation != m_rcvGeneration)
        return;
    // Whole frames not yet handled stay: they are good replies.
    const FrameScan scan = scanFrames(m_rcvdBytes);
    truncateWiping(m_rcvdBytes, scan.bytes);
}

qsizetype TradeDataEngine::rcvBufferSize() const
{
    QMutexLocker lock(&m_rcvMutex);
    return m_rcvdBytes.size();
}

void TradeDataEngine::WT_parserData()
{
    for (;;) {
        QByteArray run;
        bool corrupt = false;
        std::optional<quint64> ended;
        {
            QMutexLocker lock(&m_rcvMutex);
            // The frames of one link at a time: its end is applied after
            // them and before any frame of the next link.
            const qsizetype linkBytes = m_linkEnds.isEmpty() ? m_rcvdBytes.size() : m_linkEnds.first().offset;
            const FrameScan scan = scanFrames(QByteArrayView(m_rcvdBytes).first(linkBytes));
            corrupt = scan.invalid;
            const qsizetype taken = corrupt ? m_rcvdBytes.size() : m_linkEnds.isEmpty() ? scan.bytes : linkBytes;
            run = m_rcvdBytes.first(scan.bytes);
            dropFrontWiping(m_rcvdBytes, taken);
            if (corrupt)
                m_linkEnds.clear();  // the reset that follows ends every link
            for (LinkEnd& end : m_linkEnds)
                end.offset -= taken;
            if (!m_linkEnds.isEmpty() && m_linkEnds.first().offset <= 0)
                ended = m_linkEnds.takeFirst().written;
        }
        if ((!run.isEmpty() || corrupt) && !handleReceivedRun(run, corrupt))
            return;
        if (!ended)
            return;
        applyLinkEnd(*ended);
    }
}

bool TradeDataEngine::handleReceivedRun(QByteArray& run, bool corrupt)
{
    const bool handled = !run.isEmpty();
    const bool kept = handleFrames(run, QVariant());
    secureWipe(run);
    // The replies' texts went through registers that calls spill below us.
    SecureMemory::scrubStack();
    if (handled)
        NotificationCenter::defaultCenter().postNotificationName(WT_kResponseNotification);
    if (corrupt || !kept) {
        resetConnection(corrupt ? "frame announces more than the payload limit" : "frame breaks a length rule", true);
        return false;
    }
    nNetWorkStatus = 0;
    requestFailureCount = 0;
    requestMaxFailCount = 1;
    if (ITradeApplication* app = tradeApplication())
        app->dismissTradeNetworkAlert();
    return true;
}

bool TradeDataEngine::handleFrames(QByteArrayView frames, const QVariant& userdata)
{
    qsizetype pos = 0;
    while (pos < frames.size()) {
        const std::optional<FrameHeader> header = readFrameHeader(frames.sliced(pos));
        if (!header || header->payloadLength > kMaxFramePayload || header->frameSize() > frames.size() - pos)
            return false;  // only whole frames come here; anything else is a broken stream
        if (procResponse(frames.sliced(pos, header->frameSize()), userdata) == FrameOutcome::Violation)
            return false;
        pos += header->frameSize();
    }
    return true;
}

void TradeDataEngine::handleSocketStatus(int code)
{
    if (code < 1 || code > 4)
        return;  // 5 (send or receive error): the socket reconnects by itself
    if (code <= 3)
        isCreatNewSockCtx = true;
    // A link the socket client closed for its silence is no failure: the
    // server does not answer heartbeats, so every quiet session (and every
    // link left after a logout) ends that way. The next send opens a new
    // connection, and a server that is really out of reach shows then.
    if (code == AysncSock::kStatusIdleTimeout) {
        // A request handed over as the thread gave up its link went unsent:
        // it goes now, on a new connection, not with whatever is sent next.
        settleWritten();
        if (!m_handedOver.isEmpty())
            doSendSocketRequest();
        return;
    }
    nNetWorkStatus = code;
    showNetWorkTip();
}

void TradeDataEngine::resetConnection(const char* why, bool socket)
{
    qCWarning(lcTradeEngine) << "trading stream dropped:" << why;
    if (socket && aysncSock) {
        {
            QMutexLocker lock(&m_rcvMutex);
            secureWipe(m_rcvdBytes);
            m_linkEnds.clear();
            ++m_rcvGeneration;
        }
        // Frames waiting in the socket go again on the next connection.
        aysncSock->EndInstance();
        isCreatNewSockCtx = true;
    }
    nNetWorkStatus = kStatusCorruptStream;
    // Always tell the user: this is no passing network hiccup.
    requestFailureCount = std::max(requestFailureCount, requestMaxFailCount);
    showNetWorkTip();
}

void TradeDataEngine::showNetWorkTip()
{
    const QString message = tipMessage(nNetWorkStatus);
    if (message.isEmpty())
        return;
    if (requestFailureCount >= requestMaxFailCount) {
        if (ITradeApplication* app = tradeApplication())
            app->showTradeNetworkAlert(QStringLiteral("提示"), message);
        requestFailureCount = 0;
    }
    ++requestFailureCount;
}

// --- HTTP POST ------------------------------------------------------------------

void TradeDataEngine::doSendRequest()
{
    if (!m_httpReply) {
        // A frame whose POST failed before it reached the server goes again
        // only while its customer may still wait for it.
        const double oldest = Clock::now() - tunables.resendWindow;
        const QList<quint64> stale
            = dropQueued([oldest](const DataBlock& block) { return block.triedUnsent && block.queuedAt < oldest; });
        if (!stale.isEmpty()) {
            qCWarning(lcTradeEngine) << stale.size() << "frames whose POST did not reach the server are dropped:"
                                     << "they waited longer than" << tunables.resendWindow << "s";
            if (m_extension)
                m_extension->requestsDropped(stale);
        }
    }
    if (requestQueue.isEmpty() || m_httpReply) {
        startHeartAndProtector();
        return;
    }
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(wtserverAddr);
    url.setPort(wtserverPort);
    url.setPath(QStringLiteral("/"));
    if (wtserverAddr.isEmpty() || wtserverPort <= 0 || !url.isValid()) {
        qCWarning(lcTradeEngine) << "no usable HTTP address for the trading server;" << requestQueue.size()
                                 << "frames wait";
        startHeartAndProtector();
        return;
    }
    if (!m_nam)
        m_nam = new QNetworkAccessManager(m_guard.get());
    m_nam->setProxy(ProxySettings::system().toNetworkProxy());

    const DataBlock& block = requestQueue.first();
    QNetworkRequest request(url);
    // Qt would otherwise pick (and warn about) a form content type.
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/octet-stream"));
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setTransferTimeout(tunables.httpTimeoutMs);
    if (ITradeApplication* app = tradeApplication()) {
        const QByteArray head = "POST / HTTP/1.1\r\nHost: " + url.authority().toUtf8()
            + "\r\nContent-Type: application/octet-stream\r\nContent-Length: " + QByteArray::number(block.length())
            + "\r\n\r\n";
        app->appendSendData(quint32(head.size() + block.length()));
    }
    QNetworkReply* reply = m_nam->post(request, block.data);
    m_httpReply = reply;
    m_httpSerial = block.serial;
    QObject::connect(reply, &QNetworkReply::downloadProgress, m_guard.get(), [reply](qint64 received, qint64) {
        if (received > kMaxBufferedBytes)
            reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, m_guard.get(), [this, reply] { onHttpFinished(reply); });
    startHeartAndProtector();
}

bool TradeDataEngine::postFailedUnsent(int networkError)
{
    // Errors that come before a byte of the request reached the server, or
    // from a proxy that refused to carry it. A time-out, a closed
    // connection, an error status or a cancelled reply may all come after
    // the server read the request.
    switch (QNetworkReply::NetworkError(networkError)) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::SslHandshakeFailedError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
    case QNetworkReply::ProtocolUnknownError:
    case QNetworkReply::ProtocolInvalidOperationError:
        return true;
    default:
        return false;
    }
}

void TradeDataEngine::onHttpFinished(QNetworkReply* reply)
{
    reply->deleteLater();
    if (reply != m_httpReply)
        return;
    m_httpReply = nullptr;
    // The reply's handlers may send, and so post the next frame: what ends
    // with this reply is this frame's request, not that one.
    const quint64 serial = m_httpSerial;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const bool failed = reply->error() != QNetworkReply::NoError
                        || (status.isValid() && (status.toInt() < 200 || status.toInt() > 299));
    if (failed) {
        const bool sent = reply->error() == QNetworkReply::NoError || !postFailedUnsent(reply->error());
        qCWarning(lcTradeEngine) << "trading HTTP POST failed:" << reply->error() << status.toInt()
                                 << (sent ? "(the server may have read it)" : "(it did not reach the server)");
        httpPostFailed(serial, sent);
        return;
    }
    QByteArray body = reply->readAll();
    if (ITradeApplication* app = tradeApplication())
        app->appendRecvData(quint32(body.size()));
    QVariant userdata;
    for (qsizetype i = 0; i < requestQueue.size(); ++i) {
        if (requestQueue[i].serial == serial) {
            userdata = requestQueue.takeAt(i).userdata;
            break;
        }
    }
    if (!body.isEmpty()) {
        const FrameScan scan = scanFrames(body);
        const bool kept = handleFrames(QByteArrayView(body).first(scan.bytes), userdata);
        if (!kept || scan.invalid || scan.bytes != body.size()) {
            resetConnection("HTTP reply is no run of whole frames", false);
        } else {
            nNetWorkStatus = 0;
            requestFailureCount = 0;
            requestMaxFailCount = 1;
            if (ITradeApplication* app = tradeApplication())
                app->dismissTradeNetworkAlert();
        }
        secureWipe(body);
        SecureMemory::scrubStack();
    }
    // An HTTP reply holds every answer its request gets.
    if (m_extension)
        m_extension->answersEnded(serial);
    doSendRequest();
}

void TradeDataEngine::httpPostFailed(quint64 serial, bool sent)
{
    const auto it = std::find_if(requestQueue.begin(), requestQueue.end(),
                                 [serial](const DataBlock& block) { return block.serial == serial; });
    if (it == requestQueue.end())
        return;
    if (!sent) {
        // Nothing of it reached the server: it goes with the next send.
        it->triedUnsent = true;
        return;
    }
    // The server may have acted on it (an order placed), and its answer has
    // no way back any more: it never goes again, as a frame written to a
    // socket link that broke.
    secureWipe(it->data);
    requestQueue.erase(it);
    if (m_extension)
        m_extension->answersEnded(serial);
    doSendRequest();
}

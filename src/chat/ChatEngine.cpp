/*
 * Keeps one chat session going over a connection that can drop and be made again. Requests become
 * packets in IMrequestQueue, which doSendIMRequest() feeds to the connection; the connection's
 * events are handed back through runOnMain(), and received bytes pass through m_reader to
 * handlePacket() and on to the observer. m_session, m_liveLink and m_sessionLink together tell
 * whether the login belongs to the link that is up. If it does not, startOver() authenticates and
 * logs in again, with growing pauses after failures. Each login needs a fresh authentication
 * before it, because the password is wiped once used.
 */
#include "chat/ChatEngine.h"

#include "chat/ChatLog.h"
#include "platform/Clock.h"
#include "platform/RunLoop.h"
#include "platform/SecureMemory.h"
#include "trade/core/TradeDataEngine.h"
#include "trade/core/TradeSessionBuffers.h"
#include "trade/core/TradeSessionHead.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtNetwork/QNetworkAccessManager>

#include <algorithm>
#include <utility>

namespace {

ChatEngine* g_instance = nullptr;

void wipe(QByteArray& bytes)
{
    trade::secureWipe(bytes);
    bytes.clear();
}

} // namespace

ChatEngine* ChatEngine::Instance()
{
    if (!g_instance)
        g_instance = new ChatEngine();
    return g_instance;
}

// For callers that must not bring the engine to life: null before the first Instance() and after
// resetInstance().
ChatEngine* ChatEngine::existingInstance()
{
    return g_instance;
}

void ChatEngine::resetInstance()
{
    delete g_instance;
    g_instance = nullptr;
}

// m_guard is the context of the quit handler and the parent of m_nam: when it goes with the
// engine, Qt disconnects the handler, which would otherwise run on a deleted object.
ChatEngine::ChatEngine()
    : config(ChatConfig::load()), m_guard(std::make_unique<QObject>())
{
    m_nam = new QNetworkAccessManager(m_guard.get());
    // The application quits: the connection's thread ends before the
    // objects it uses go, and the chat password with it.
    if (QCoreApplication* app = QCoreApplication::instance()) {
        QObject::connect(app, &QCoreApplication::aboutToQuit, m_guard.get(), [this] {
            m_connection.IM_EndInstance();
            m_connection.waitForEnd(5000);
            wipe(m_password);
        });
    }
}

ChatEngine::~ChatEngine()
{
    m_connection.IM_EndInstance();
    wipe(m_password);
    if (g_instance == this)
        g_instance = nullptr;
}

// ----- state

QString ChatEngine::loginuserid() const
{
    // The session head is read only while a trade session exists; startOver() takes the empty
    // result as a reason to give up.
    if (!hasTradeSession())
        return QString();
    return QString::fromLatin1(g_head.text(trade::kSlot1016.offset, trade::kSlot1016.size));
}

QStringList ChatEngine::returnAutMSG(int kind) const
{
    switch (kind) {
    case 1: return urllist;
    case 2: return brokers;
    case 3: return urlArray;
    default: return {};
    }
}

// The list alternates number and role. The search runs to the end, so the last match wins: "11",
// "A", "22", "A" gives "22" for "A". An unknown role gives an empty string.
QString ChatEngine::brokerNumber(const QString& role) const
{
    QString number;
    for (qsizetype i = 0; i + 1 < brokers.size(); i += 2) {
        if (brokers.at(i + 1) == role)
            number = brokers.at(i);
    }
    return number;
}

std::optional<quint32> ChatEngine::ownNumber() const
{
    return chat::chatNumber(uin);
}

void ChatEngine::resetIdle()
{
    TradeDataEngine::Instance()->setprotecttime(0);
}

// Ends the session but not the connection: password, queued packets and session state go, while a
// running link stays up.
void ChatEngine::endChat()
{
    forgetPassword();
    dropQueued();
    sessionOff();
}

void ChatEngine::forgetPassword()
{
    wipe(m_password);
    // Cleared together with the password, so that requestIMLogin() refuses until the next
    // authentication instead of sending an empty password.
    m_freshCredentials = false;
}

void ChatEngine::sessionOff()
{
    m_session = Session::Off;
    m_sessionLink = 0;
    m_lostTold = false;
}

void ChatEngine::dropQueued()
{
    // By reference, so the queue's own bytes are wiped; a waiting login packet was built from the
    // password.
    for (QByteArray& packet : IMrequestQueue)
        wipe(packet);
    IMrequestQueue.clear();
}

// All conditions are needed. With live link 3 and session link 2 the network is back but the login
// was made on the old link, so this is false. Zero stands for no link, hence the separate test:
// two zeros would compare equal.
bool ChatEngine::isConnected() const
{
    return TradeDataEngine::Instance()->LoginOK && m_session == Session::LoggedIn && m_liveLink != 0
        && m_liveLink == m_sessionLink && m_connection.isConnected()
        // The network thread may already be on a newer link than the one
        // the engine has heard of: nothing is logged in on that one yet.
        && m_connection.linkNumber() == m_liveLink;
}

// LoggedIn and Waiting both presume LoginOK. When it is false the trade side has left, and the
// session must not be restored. LoggingIn is spared, because a first login runs while LoginOK is
// still false.
void ChatEngine::dropLeftSession()
{
    if ((m_session == Session::LoggedIn || m_session == Session::Waiting) && !TradeDataEngine::Instance()->LoginOK)
        sessionOff();
}

// ----- packets

bool ChatEngine::requestIMLogin()
{
    resetIdle();
    const std::optional<quint32> own = ownNumber();
    if (!own) {
        qCWarning(lcChat) << "chat login without a chat number";
        return false;
    }
    if (!m_freshCredentials) {
        qCWarning(lcChat) << "chat login without a fresh authentication";
        return false;
    }
    // The login goes on the link that is up, or on the one being made.
    m_session = Session::LoggingIn;
    // Without a live link this stores 0, by which linkUp() recognises a login still waiting in the
    // queue and assigns it the new link instead of starting over.
    m_sessionLink = m_liveLink;
    QByteArray packet = chat::loginPacket(*own, strid.toUtf8(), m_password);
    // The password served its one login.
    forgetPassword();
    SecureMemory::scrubStack();
    return sendIMRequest(std::move(packet));
}

bool ChatEngine::requestACKLonin()
{
    resetIdle();
    const std::optional<quint32> own = ownNumber();
    return own && sendIMRequest(chat::loginAckPacket(*own));
}

// Unlike the other requests this one leaves the protect time alone, so that automatic heartbeats
// do not pass for use by the customer.
bool ChatEngine::requestIMHeart()
{
    // Only on a link the chat is logged in on: a heartbeat before the login
    // tells the server of a client it does not know.
    const std::optional<quint32> own = ownNumber();
    if (!own || !isConnected())
        return false;
    return sendIMRequest(chat::heartPacket(*own));
}

bool ChatEngine::requestIMLogout()
{
    resetIdle();
    const std::optional<quint32> own = ownNumber();
    return own && sendIMRequest(chat::logoutPacket(*own));
}

bool ChatEngine::requestACK()
{
    resetIdle();
    const std::optional<quint32> own = ownNumber();
    return own && sendIMRequest(chat::fixedAckPacket(*own));
}

bool ChatEngine::requestRecvACK()
{
    resetIdle();
    const std::optional<quint32> mailbox = chat::chatNumber(config.mailbox);
    return mailbox && sendIMRequest(chat::mailboxAckPacket(*mailbox));
}

// Tests run from mobile to receiver to length to connection, so NotConnected is returned only for
// a message that passed the others. Such a message is not queued; the caller has to send it again.
ChatEngine::SendResult ChatEngine::requestSendMSG(const QString& text, const QString& recvuin)
{
    resetIdle();
    const TradeDataEngine* trade = TradeDataEngine::Instance();
    const int index = trade->entrustIndex;
    const QString mobile =
        index >= 0 && index < trade->MobileAccountArray.size() ? trade->MobileAccountArray.at(index).mobile : QString();
    if (mobile.isEmpty())
        return SendResult::NoMobile;
    const std::optional<quint32> receiver = chat::chatNumber(recvuin);
    if (!receiver)
        return SendResult::NoReceiver;
    const std::optional<quint32> own = ownNumber();
    const auto sendTime = quint32(Clock::currentDateTime().toSecsSinceEpoch());
    // A missing own number is replaced by 0 only to let the length check run; the test of `own`
    // below keeps that packet from being sent.
    QByteArray packet = chat::messagePacket(*receiver, own.value_or(0), sendTime, text.toUtf8(), mobile.toUtf8(),
                                            chat::ipv4Parts(IMClientIP));
    if (packet.isEmpty())
        return SendResult::TooLong;
    if (!own || !isConnected()) {
        // The customer is waiting: a connection that gave up tries again now.
        dropLeftSession();
        // Off has nothing to restore and Waiting already has its restart scheduled. Otherwise a
        // stopped connection starts at once, and zeroing the delay puts the next pause back to its
        // shortest.
        if (m_session != Session::Off && m_session != Session::Waiting && !m_connection.isRunning()) {
            m_restartDelayMs = 0;
            startConnection();
        }
        return SendResult::NotConnected;
    }
    sendIMRequest(std::move(packet));
    return SendResult::Queued;
}

// True means accepted for sending, not sent: the packet may wait behind the backlog, or be dropped
// when no chat server is configured.
bool ChatEngine::sendIMRequest(QByteArray packet)
{
    if (packet.isEmpty())
        return false;
    IMrequestQueue.append(std::move(packet));
    doSendIMRequest();
    return true;
}

void ChatEngine::startConnection()
{
    if (m_connection.isRunning())
        return;
    if (config.host.isEmpty()) {
        qCWarning(lcChat) << "no chat server configured:" << IMrequestQueue.size() << "packets dropped";
        dropQueued();
        return;
    }
    QObject* context = m_guard.get();
    WTNetThread::Events events;
    // Connection thread: hand over only.
    events.received = [this, context](quint64 link, const QByteArray& bytes) {
        // The bytes are captured by value, because the reference is only good during this call and
        // the handler may run later.
        runOnMain([this, link, bytes] { IM_recvDataFunc(link, bytes); }, context);
    };
    events.connected = [this, context](quint64 link, const QString& address, quint16) {
        runOnMain([this, link, address] { linkUp(link, address); }, context);
    };
    events.lost = [this, context](quint64 link) { runOnMain([this, link] { linkLost(link); }, context); };
    events.ended = [this, context] { runOnMain([this] { connectionEnded(); }, context); };
    // Each sent report runs the queue again; this is what moves packets held back by the backlog
    // limit.
    events.sent = [this, context] { runOnMain([this] { doSendIMRequest(); }, context); };
    m_connection.IM_InitialInstance(config.host, config.port, config.tls, std::move(events));
}

void ChatEngine::doSendIMRequest()
{
    // An empty queue starts nothing, so a late sent report does not revive a connection that has
    // ended.
    if (!m_connection.isRunning() && !IMrequestQueue.isEmpty())
        startConnection();
    while (!IMrequestQueue.isEmpty()) {
        // The rest stays queued in order, and the events.sent handler resumes here.
        if (m_connection.IM_getAskNum() > kConnectionBacklog) {
            qCInfo(lcChat) << "IM_getAskNum() oversize:" << IMrequestQueue.size() << "packets wait";
            break;
        }
        // A refused packet is logged and then removed like a sent one; there is no second try.
        if (!m_connection.IM_SendNetAsk(IMrequestQueue.first()))
            qCWarning(lcChat) << "chat connection refused a packet of" << IMrequestQueue.first().size() << "bytes";
        // The connection has its own copy (or none): this one goes.
        wipe(IMrequestQueue.first());
        IMrequestQueue.removeFirst();
    }
    TradeDataEngine::Instance()->startHeartAndProtector();
}

// ----- receiving

void ChatEngine::linkUp(quint64 link, const QString& localAddress)
{
    // Recorded even while the session is off, since a later requestIMLogin() takes its link from
    // here.
    m_liveLink = link;
    m_localAddress = localAddress;
    dropLeftSession();
    // Refused: the pause decides when the session starts over.
    if (m_session == Session::Off || m_session == Session::Waiting)
        return;
    if (m_session == Session::LoggingIn && m_sessionLink == 0) {
        // The login queued before the link was made goes out on it.
        m_sessionLink = link;
        return;
    }
    // A session logged in on link 1 that sees link 2 come up starts over on 2. So does one in
    // Renewing with session link 0, as scheduleRestart() leaves it.
    if (link != m_sessionLink)
        startOver(link);
}

void ChatEngine::linkLost(quint64 link)
{
    // Half a packet from the lost link must not be joined to the first bytes of the next one.
    if (link == m_readerLink)
        m_reader.clear();
    // A late report about an older link leaves the newer live link untouched.
    if (link == m_liveLink)
        m_liveLink = 0;
    dropLeftSession();
    // m_lostTold limits the observer to one loss event per outage, however many links fail before
    // the login is back.
    if (m_session == Session::LoggedIn && link == m_sessionLink && !m_lostTold) {
        qCWarning(lcChat) << "chat link" << link << "lost: connecting again";
        m_lostTold = true;
        fireResponse({{QStringLiteral("cmd"), kEventLinkLost}});
    }
}

// The connection itself has stopped here, not just one link, so the engine has to start it again
// unless the chat is off.
void ChatEngine::connectionEnded()
{
    qCWarning(lcChat) << "chat connection ended";
    m_liveLink = 0;
    dropLeftSession();
    if (m_session == Session::Off)
        return;
    if (m_session == Session::LoggedIn && !m_lostTold) {
        m_lostTold = true;
        fireResponse({{QStringLiteral("cmd"), kEventLinkLost}});
    }
    scheduleRestart();
}

void ChatEngine::scheduleRestart()
{
    if (m_restartPending)
        return;
    m_restartPending = true;
    const int delay = m_restartDelayMs > 0 ? m_restartDelayMs : tunables.restartDelayMs;
    // The pause doubles up to the maximum: with a base of 1000 and a maximum of 8000 the pauses
    // are 1000, 2000, 4000, 8000, 8000. The inner max() keeps a maximum set below the base from
    // shortening the pause. An accepted login resets it.
    m_restartDelayMs = std::min(delay * 2, std::max(tunables.restartDelayMaxMs, tunables.restartDelayMs));
    qCInfo(lcChat) << "chat starts again in" << delay << "ms";
    runAfterDelay(delay / 1000.0, [this] {
        // Cleared first, since startOver() below may fail and need to schedule the next restart.
        m_restartPending = false;
        dropLeftSession();
        if (m_session == Session::Waiting) {
            // Start over on the link that is up, or on the next one.
            if (m_liveLink != 0 && m_connection.isConnected() && m_connection.linkNumber() == m_liveLink) {
                startOver(m_liveLink);
                return;
            }
            m_session = Session::Renewing;
            // Zero differs from every live link, so the next linkUp() calls startOver().
            m_sessionLink = 0;
        }
        if (m_session != Session::Off)
            startConnection();
    }, m_guard.get());
}

void ChatEngine::startOver(quint64 link)
{
    qCInfo(lcChat) << "chat session starts over on link" << link << ": authenticating and logging in again";
    m_session = Session::Renewing;
    // State and link are set before the request, as the answer comes back through a callback that
    // compares both to find out whether it is still wanted.
    m_sessionLink = link;
    // What was queued belongs to the old link's session.
    dropQueued();
    const QString id = loginuserid();
    if (id.isEmpty()) {
        giveUp("no trading session");
        return;
    }
    requestIMAuthentication(id, [this, link](bool accepted) {
        if (m_session != Session::Renewing || m_sessionLink != link)
            return;  // the chat moved on meanwhile
        if (!accepted) {
            // While the trade login stands, a refusal is treated as passing and tried again;
            // without it there is no session to restore.
            if (TradeDataEngine::Instance()->LoginOK)
                retryLater("authentication refused");
            else
                giveUp("authentication refused");
            return;
        }
        requestIMLogin();
    });
}

// The final outcome: no restart is scheduled, and LoginOK is cleared before the observer hears of
// it, so that handlers see the chat as logged out.
void ChatEngine::giveUp(const char* why)
{
    qCWarning(lcChat) << "chat not restored:" << why;
    sessionOff();
    TradeDataEngine::Instance()->LoginOK = false;
    fireResponse({{QStringLiteral("cmd"), kEventLoginRefused}});
}

void ChatEngine::retryLater(const char* why)
{
    qCWarning(lcChat) << "chat not restored yet:" << why;
    // In Waiting, linkUp() only notes a new link; the end of the pause starts the session over.
    m_session = Session::Waiting;
    m_sessionLink = 0;
    forgetPassword();
    dropQueued();
    if (!std::exchange(m_lostTold, true))
        fireResponse({{QStringLiteral("cmd"), kEventLinkLost}});
    scheduleRestart();
}

// Bytes arrive in pieces of any size: one call may complete no packet or several, and a remainder
// stays in m_reader for the next call. Bytes from another link first discard what the old one
// left.
void ChatEngine::IM_recvDataFunc(quint64 link, QByteArrayView bytes)
{
    if (link != m_readerLink) {
        m_reader.clear();
        m_readerLink = link;
    }
    m_reader.append(bytes);
    // dropped() is a running total, so the warning reports the difference made by this call.
    const int droppedBefore = m_reader.dropped();
    while (std::optional<QByteArray> packet = m_reader.next())
        handlePacket(link, *packet);
    if (m_reader.dropped() != droppedBefore)
        qCWarning(lcChat) << "chat packets shorter than a header dropped:" << m_reader.dropped() - droppedBefore;
}

// A packet without text, or with an empty one, gives no event.
std::optional<QVariantMap> ChatEngine::processMSG(const chat::ServerPacket& packet)
{
    if (!packet.text || packet.text->isEmpty())
        return std::nullopt;
    return QVariantMap{
        {QStringLiteral("cmd"), kEventMessage},
        {QStringLiteral("senderuin"), QVariant::fromValue<qulonglong>(packet.sender)},
        {QStringLiteral("msg"), *packet.text},
    };
}

void ChatEngine::handlePacket(quint64 link, const QByteArray& bytes)
{
    const std::optional<chat::ServerPacket> packet = chat::readServerPacket(bytes);
    if (!packet)
        return;
    qCDebug(lcChat) << "chat packet" << packet->command << packet->subCommand << bytes.size();
    TradeDataEngine* trade = TradeDataEngine::Instance();
    switch (packet->command) {
    case chat::kCmdMessage:
        if (const std::optional<QVariantMap> event = processMSG(*packet))
            fireResponse(*event);
        break;
    case chat::kCmdLoginRefused:
        // Only a refusal on the link that carried the login changes the session; one from an older
        // link leaves it as it is.
        if (m_session == Session::LoggingIn && link == m_sessionLink) {
            if (trade->LoginOK) {
                // The login on a new link was refused: tried again later.
                retryLater("login refused on a new link");
            } else {
                sessionOff();
            }
        }
        fireResponse({{QStringLiteral("cmd"), kEventLoginRefused}});
        break;
    case chat::kCmdLoginAccepted:
        // LoginOK tells the two kinds of acceptance apart: false means the first login, true a
        // renewed one, which must also match the awaited link. An acceptance that fits neither is
        // ignored.
        if (!trade->LoginOK) {
            // m_localAddress belongs to the live link; an acceptance from another link keeps the
            // address already stored.
            IMClientIP = link == m_liveLink ? m_localAddress : IMClientIP;
            trade->LoginOK = true;
            m_session = Session::LoggedIn;
            m_sessionLink = link;
            m_lostTold = false;
            m_restartDelayMs = 0;
            // Queued before the observer is told, so anything a handler sends in response follows
            // the acknowledgement.
            requestACKLonin();
            fireResponse({{QStringLiteral("cmd"), kEventLoginAccepted}});
        } else if (m_session == Session::LoggingIn && link == m_sessionLink) {
            // Logged in again on a new link: no second login event.
            IMClientIP = link == m_liveLink ? m_localAddress : IMClientIP;
            m_session = Session::LoggedIn;
            m_restartDelayMs = 0;
            requestACKLonin();
            // The return of the link is announced only if its loss was, and the flag is reset for
            // the next outage.
            if (std::exchange(m_lostTold, false))
                fireResponse({{QStringLiteral("cmd"), kEventLinkBack}});
        }
        break;
    default:
        break;
    }
}

void ChatEngine::fireResponse(const QVariantMap& event)
{
    TradeDataEngine::Instance()->observer.fireIM(QVariant(event));
}

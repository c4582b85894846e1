#include "chat/ChatEngine.h"

#include "chat/ChatLog.h"
#include "platform/Clock.h"
#include "platform/RunLoop.h"
#include "trade/core/TradeDataEngine.h"
#include "trade/core/TradeSessionBuffers.h"
#include "trade/core/TradeSessionHead.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtNetwork/QNetworkAccessManager>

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

ChatEngine* ChatEngine::existingInstance()
{
    return g_instance;
}

void ChatEngine::resetInstance()
{
    delete g_instance;
    g_instance = nullptr;
}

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

void ChatEngine::endChat()
{
    wipe(m_password);
    m_loginLink = 0;
    m_relogin = false;
}

bool ChatEngine::isConnected() const
{
    return TradeDataEngine::Instance()->LoginOK && !m_relogin && m_connection.isConnected()
        && m_loginLink == m_connection.linkNumber();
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
    return sendIMRequest(chat::loginPacket(*own, strid.toUtf8(), m_password));
}

bool ChatEngine::requestACKLonin()
{
    resetIdle();
    const std::optional<quint32> own = ownNumber();
    return own && sendIMRequest(chat::loginAckPacket(*own));
}

bool ChatEngine::requestIMHeart()
{
    const std::optional<quint32> own = ownNumber();
    if (!own || !TradeDataEngine::Instance()->LoginOK)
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
    QByteArray packet = chat::messagePacket(*receiver, own.value_or(0), sendTime, text.toUtf8(), mobile.toUtf8(),
                                            chat::ipv4Parts(IMClientIP));
    if (packet.isEmpty())
        return SendResult::TooLong;
    if (!own || !isConnected())
        return SendResult::NotConnected;
    sendIMRequest(std::move(packet));
    return SendResult::Queued;
}

bool ChatEngine::sendIMRequest(QByteArray packet)
{
    if (packet.isEmpty())
        return false;
    IMrequestQueue.append(std::move(packet));
    doSendIMRequest();
    return true;
}

void ChatEngine::doSendIMRequest()
{
    if (!m_connection.isRunning() && !IMrequestQueue.isEmpty()) {
        if (config.host.isEmpty()) {
            qCWarning(lcChat) << "no chat server configured:" << IMrequestQueue.size() << "packets dropped";
            IMrequestQueue.clear();
            return;
        }
        QObject* context = m_guard.get();
        WTNetThread::Events events;
        // Connection thread: hand over only.
        events.received = [this, context](quint64 link, const QByteArray& bytes) {
            runOnMain([this, link, bytes] { IM_recvDataFunc(link, bytes); }, context);
        };
        events.connected = [this, context](quint64 link, const QString& address, quint16) {
            runOnMain([this, link, address] { linkUp(link, address); }, context);
        };
        events.lost = [this, context](quint64 link) { runOnMain([this, link] { linkLost(link); }, context); };
        events.ended = [context] { runOnMain([] { qCWarning(lcChat) << "chat connection ended"; }, context); };
        events.sent = [this, context] { runOnMain([this] { doSendIMRequest(); }, context); };
        m_connection.IM_InitialInstance(config.host, config.port, config.tls, std::move(events));
    }
    while (!IMrequestQueue.isEmpty()) {
        if (m_connection.IM_getAskNum() > kConnectionBacklog) {
            qCInfo(lcChat) << "IM_getAskNum() oversize:" << IMrequestQueue.size() << "packets wait";
            break;
        }
        if (!m_connection.IM_SendNetAsk(IMrequestQueue.first()))
            qCWarning(lcChat) << "chat connection refused a packet of" << IMrequestQueue.first().size() << "bytes";
        IMrequestQueue.removeFirst();
    }
    TradeDataEngine::Instance()->startHeartAndProtector();
}

// ----- receiving

void ChatEngine::linkUp(quint64 link, const QString& localAddress)
{
    m_upLink = link;
    m_localAddress = localAddress;
    // The chat server knows a new link by its login only.
    if (TradeDataEngine::Instance()->LoginOK && link != m_loginLink) {
        m_relogin = true;
        qCInfo(lcChat) << "chat link" << link << "replaces" << m_loginLink << ": logging in again";
        requestIMLogin();
    }
}

void ChatEngine::linkLost(quint64 link)
{
    if (link == m_readerLink)
        m_reader.clear();
}

void ChatEngine::IM_recvDataFunc(quint64 link, QByteArrayView bytes)
{
    if (link != m_readerLink) {
        m_reader.clear();
        m_readerLink = link;
    }
    m_reader.append(bytes);
    const int droppedBefore = m_reader.dropped();
    while (std::optional<QByteArray> packet = m_reader.next())
        handlePacket(link, *packet);
    if (m_reader.dropped() != droppedBefore)
        qCWarning(lcChat) << "chat packets shorter than a header dropped:" << m_reader.dropped() - droppedBefore;
}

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
        if (m_relogin && link == m_upLink) {
            // The new link was not accepted: the chat is over.
            m_relogin = false;
            trade->LoginOK = false;
            qCWarning(lcChat) << "chat login refused on a new link";
        }
        fireResponse({{QStringLiteral("cmd"), kEventLoginRefused}});
        break;
    case chat::kCmdLoginAccepted:
        if (!trade->LoginOK) {
            IMClientIP = link == m_upLink ? m_localAddress : IMClientIP;
            trade->LoginOK = true;
            m_loginLink = link;
            m_relogin = false;
            requestACKLonin();
            fireResponse({{QStringLiteral("cmd"), kEventLoginAccepted}});
        } else if (m_relogin && link == m_upLink) {
            IMClientIP = m_localAddress;
            m_loginLink = link;
            m_relogin = false;
            requestACKLonin();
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

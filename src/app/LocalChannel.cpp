/*
 * Carries one message between two invocations of the application over a local socket, and holds
 * both ends plus the codec they share. The receiving side goes from listen() to onNewConnection()
 * and onReadyRead(), which peeks at the growing buffer until decode() reports a whole frame,
 * closes the connection and then calls onMessage. The sending side, forward(), encodes before it
 * connects, then blocks until the frame is written and the instance hangs up. That hang-up is its
 * only acknowledgement, since no reply bytes are exchanged.
 */
#include "app/LocalChannel.h"

#include "app/AppLog.h"
#include "platform/Bundle.h"
#include "platform/RunLoop.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QUrl>
#include <QtCore/QtEndian>
#include <QtNetwork/QLocalServer>
#include <QtNetwork/QLocalSocket>

#include <unistd.h>

namespace {

// Must stay the size of the quint32 that encode() writes and decode() reads.
constexpr qsizetype kLengthBytes = 4;

const QString kKindKey = QStringLiteral("kind");
const QString kPayloadKey = QStringLiteral("payload");
const QString kUrlKey = QStringLiteral("url");
const QString kPushKind = QStringLiteral("push");
const QString kUrlKind = QStringLiteral("url");

// The bytes a connection may collect before its message is refused.
constexpr qsizetype kMaxFrameBytes = kLengthBytes + LocalChannel::kMaxMessageBytes;

} // namespace

LocalChannel::LocalChannel(QObject* parent) : QObject(parent)
{
}

LocalChannel::~LocalChannel()
{
    // The server is a child object, so it still exists here; QObject's destructor deletes it
    // afterwards.
    close();
}

// May be called repeatedly, as happens when the quit and then the destructor both reach it. The
// server object is kept, so listen() can use it again.
void LocalChannel::close()
{
    // Closing a listening server removes its socket file.
    if (m_server)
        m_server->close();
}

QString LocalChannel::defaultName()
{
    // A variable that is set but empty counts as unset.
    const QString fromEnv = qEnvironmentVariable("QNV_CHANNEL");
    if (!fromEnv.isEmpty())
        return fromEnv;
    QString id = Bundle::mainBundle().infoString(QStringLiteral("CFBundleIdentifier"));
    if (id.isEmpty())
        id = QStringLiteral("qnv");
    // The user id keeps two users of one machine on separate names: without a bundle identifier,
    // user 501 gets "qnv-501".
    return QStringLiteral("%1-%2").arg(id).arg(uint(::getuid()));
}

// Probes with a real connection, because a socket file alone proves nothing: a crashed instance
// leaves one behind. No bytes are sent, so the probed instance never sees a message.
bool LocalChannel::isRunning(const QString& name, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(name);
    const bool up = socket.waitForConnected(timeoutMs);
    socket.abort();
    return up;
}

bool LocalChannel::listen(const QString& name)
{
    // Has to come before removeServer(), which would otherwise take the socket file away from a
    // live instance.
    if (isRunning(name))
        return false;
    if (m_server)
        m_server->close();
    else
        m_server = new QLocalServer(this);
    // Nobody answers: whatever socket file is left belongs to no instance.
    QLocalServer::removeServer(name);
    // The access option only takes effect when it is set before listen().
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(name)) {
        qCWarning(lcApp) << "local channel: cannot listen:" << m_server->errorString();
        return false;
    }
    // The server object survives a second listen(), so the unique connection keeps the slot from
    // running twice per signal.
    connect(m_server, &QLocalServer::newConnection, this, &LocalChannel::onNewConnection, Qt::UniqueConnection);
    // The quit (the window closed, or a termination signal made a quit)
    // takes the socket file with it before anything is torn down, so no
    // later step of the shutdown can leave it behind.
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &LocalChannel::close, Qt::UniqueConnection);
    return true;
}

bool LocalChannel::isListening() const
{
    return m_server && m_server->isListening();
}

void LocalChannel::onNewConnection()
{
    // One signal may find several connections waiting; the loop runs until the queue gives null.
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // A sender that stalls must not hold a connection open for ever.
        runAfterDelay(
            kMessageTimeout,
            [socket] {
                // Already disconnected: deletion is under way through the signal above, so there
                // is nothing left to time out.
                if (socket->state() == QLocalSocket::UnconnectedState)
                    return;
                qCWarning(lcApp) << "local channel: message not complete after" << kMessageTimeout
                                 << "s; connection dropped";
                socket->abort();
                socket->deleteLater();
            },
            socket);
        // Bytes that came in before readyRead was connected may not be announced again, so they
        // are handled at once.
        if (socket->bytesAvailable() > 0)
            onReadyRead(socket);
    }
}

void LocalChannel::onReadyRead(QLocalSocket* socket)
{
    // Collects the frame in the socket's own buffer, up to its limit.
    const qsizetype available = socket->bytesAvailable();
    // The limit includes the prefix: 65536 + 4 = 65540 bytes pass, 65541 are dropped.
    if (available > kMaxFrameBytes) {
        qCWarning(lcApp) << "local channel: message over" << kMaxMessageBytes << "bytes dropped";
        socket->abort();
        return;
    }
    bool complete = false;
    // Peeking leaves the bytes in the socket, so each call decodes the frame from its start and no
    // partial state is kept here.
    const QByteArray bytes = socket->peek(available);
    const std::optional<Message> message = decode(bytes, &complete);
    if (!complete)
        return;  // wait for the rest
    socket->readAll();
    // The connection ends before the handler runs, so the sender does not wait for what the
    // handler does. A complete but bad frame ends the same way, without a call to onMessage.
    socket->disconnectFromServer();
    if (message && onMessage)
        onMessage(*message);
}

// The timeout applies to each wait separately, so the whole call can block for longer than
// timeoutMs.
LocalChannel::Forwarded LocalChannel::forward(const QString& name, const Message& message, int timeoutMs)
{
    const QByteArray frame = encode(message);
    if (frame.isEmpty())
        return Forwarded::TooLarge;
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(timeoutMs))
        return Forwarded::NoInstance;
    socket.write(frame);
    // write() only queues the bytes; without an event loop these waits are what sends them.
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(timeoutMs)) {
            socket.abort();
            return Forwarded::Failed;
        }
    }
    // The instance closes the connection once it has the whole message.
    if (socket.state() == QLocalSocket::ConnectedState && !socket.waitForDisconnected(timeoutMs)) {
        socket.abort();
        return Forwarded::Failed;
    }
    return Forwarded::Delivered;
}

QByteArray LocalChannel::encode(const Message& message)
{
    QJsonObject object;
    if (message.kind == Message::Kind::Push) {
        object.insert(kKindKey, kPushKind);
        object.insert(kPayloadKey, QJsonObject::fromVariantMap(message.payload));
    } else {
        object.insert(kKindKey, kUrlKind);
        object.insert(kUrlKey, message.url);
    }
    const QByteArray json = QJsonDocument(object).toJson(QJsonDocument::Compact);
    // Only the JSON counts towards this limit, so a text of exactly 65536 bytes still passes here
    // and in onReadyRead().
    if (json.size() > kMaxMessageBytes)
        return QByteArray();
    QByteArray frame(kLengthBytes, '\0');
    // For example {"kind":"url","url":"a:b"} is 26 bytes, so the prefix is 00 00 00 1A and the
    // frame 30 bytes.
    qToBigEndian<quint32>(quint32(json.size()), frame.data());
    frame.append(json);
    return frame;
}

std::optional<LocalChannel::Message> LocalChannel::decode(QByteArrayView frame, bool* complete)
{
    // Stays false on the two returns that mean "wait for more"; each later return has set it to
    // true, so nullopt then means a bad frame.
    if (complete)
        *complete = false;
    if (frame.size() < kLengthBytes)
        return std::nullopt;
    const quint32 length = qFromBigEndian<quint32>(frame.data());
    // Refused on the prefix alone; otherwise the receiver would wait for a body it could never
    // accept.
    if (length > quint32(kMaxMessageBytes)) {
        if (complete)
            *complete = true;
        qCWarning(lcApp) << "local channel: message length" << length << "over the limit";
        return std::nullopt;
    }
    // With a 26-byte message and 20 bytes received, 16 < 26 and the caller waits.
    if (frame.size() - kLengthBytes < qsizetype(length))
        return std::nullopt;
    if (complete)
        *complete = true;
    // A connection carries one message, so surplus bytes spoil the whole frame instead of starting
    // a second one.
    if (frame.size() - kLengthBytes > qsizetype(length)) {
        qCWarning(lcApp) << "local channel: bytes after the message";
        return std::nullopt;
    }
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(frame.sliced(kLengthBytes).toByteArray(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        qCWarning(lcApp) << "local channel: message is not a JSON object";
        return std::nullopt;
    }
    const QJsonObject object = doc.object();
    // A missing or non-string kind reads as an empty string and ends at the unknown-kind warning.
    const QString kind = object.value(kKindKey).toString();
    Message message;
    if (kind == kPushKind) {
        const QJsonValue payload = object.value(kPayloadKey);
        if (!payload.isObject()) {
            qCWarning(lcApp) << "local channel: push without a payload object";
            return std::nullopt;
        }
        message.kind = Message::Kind::Push;
        message.payload = payload.toObject().toVariantMap();
        return message;
    }
    if (kind == kUrlKind) {
        const QString text = object.value(kUrlKey).toString();
        const QUrl url(text, QUrl::StrictMode);
        // The parsed QUrl serves only as a check, and the text itself is passed on. The scheme
        // test is needed because a relative reference such as "a/b" is also a valid QUrl.
        if (text.isEmpty() || text.size() > kMaxUrlLength || !url.isValid() || url.scheme().isEmpty()) {
            qCWarning(lcApp) << "local channel: not a URL";
            return std::nullopt;
        }
        message.kind = Message::Kind::Url;
        message.url = text;
        return message;
    }
    qCWarning(lcApp) << "local channel: unknown message kind";
    return std::nullopt;
}

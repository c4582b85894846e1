/*
 * Runs one TCP or TLS link on a thread of its own and passes bytes between it and the owner,
 * reconnecting when the link ends. Public calls only touch the Shared record and post to the
 * Worker, which owns the socket and timers and moves between Idle, Connecting and Connected. An
 * outgoing buffer goes from the ring to m_writing in pump(), then to the kernel or the socket;
 * writtenWhole() wipes it and posts the next pump(). Events are called without the mutex held, so
 * a handler may queue more data.
 */
#include "chat/WTNetThread.h"

#include "chat/ChatLog.h"
#include "trade/core/TradeSessionBuffers.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QMutex>
#include <QtCore/QMutexLocker>
#include <QtCore/QPointer>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QSslSocket>
#include <QtNetwork/QTcpSocket>

#include <atomic>
#include <cerrno>
#include <deque>

#include <sys/socket.h>

namespace {

// Buffers leave no copy behind: a login carries the chat password.
void wipeAll(std::deque<QByteArray>& ring)
{
    // Wiping comes before clear(), which frees the memory without overwriting it.
    for (QByteArray& bytes : ring)
        trade::secureWipe(bytes);
    ring.clear();
}

} // namespace

// Held jointly by the owner, the Thread and the Worker, so it outlives whichever goes first. The
// fields from host to events are filled before the thread starts and only read afterwards, which
// is why they need no lock.
struct WTNetThread::Shared {
    QString host;
    quint16 port = 0;
    bool tls = false;
    Tunables tunables;
    Events events;

    mutable QMutex mutex;
    std::deque<QByteArray> ring;  // guarded by mutex
    Worker* worker = nullptr;     // guarded by mutex; set while the thread's loop runs

    std::atomic<bool> running{false};
    std::atomic<bool> stopping{false};
    std::atomic<bool> connected{false};
    // Raised by linkUp() alone, and carried over when a new record is made.
    std::atomic<quint64> link{0};
    std::atomic<int> queued{0};  // ring.size(), readable without the mutex
};

// Lives on the connection thread; every member runs there.
class WTNetThread::Worker : public QObject {
public:
    explicit Worker(std::shared_ptr<Shared> shared) : m_shared(std::move(shared))
    {
        m_retry.setSingleShot(true);
        m_timeout.setSingleShot(true);
        // m_retry serves both the pause between failed tries and the pause after a lost link.
        QObject::connect(&m_retry, &QTimer::timeout, this, [this] { connectOnce(); });
        QObject::connect(&m_timeout, &QTimer::timeout, this, [this] { connectFailed("time-out"); });
    }

    ~Worker() override { trade::secureWipe(m_writing); }

    void start() { connectOnce(); }
    // Something was queued.
    void wake() { pump(); }
    // The ring is left alone here; run() wipes it once the loop has ended.
    void stop()
    {
        closeSocket();
        trade::secureWipe(m_writing);
        QThread::currentThread()->quit();
    }

private:
    enum class State { Idle, Connecting, Connected };

    void connectOnce()
    {
        if (m_shared->stopping)
            return;
        // Also stops the timeout of an earlier try, so that it cannot fail the new one.
        closeSocket();
        ++m_attempt;
        m_state = State::Connecting;
        if (m_shared->tls) {
            auto* ssl = new QSslSocket(this);
            m_socket = ssl;
            // With TLS the link counts as up only after the handshake, so the connect timeout
            // covers both, and nothing queued leaves before encryption stands.
            QObject::connect(ssl, &QSslSocket::encrypted, this, [this] { linkUp(); });
            QObject::connect(ssl, &QSslSocket::sslErrors, this, [this](const QList<QSslError>&) {
                connectFailed("TLS certificate refused");
            });
        } else {
            m_socket = new QTcpSocket(this);
            QObject::connect(m_socket, &QTcpSocket::connected, this, [this] { linkUp(); });
        }
        // The handlers capture this pointer and compare it with m_socket, so a signal from a
        // socket already replaced is ignored.
        QTcpSocket* socket = m_socket;
        QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readAll(socket); });
        QObject::connect(socket, &QTcpSocket::bytesWritten, this, [this, socket](qint64 n) { written(socket, n); });
        QObject::connect(socket, &QTcpSocket::disconnected, this, [this, socket] { ended(socket, "closed"); });
        QObject::connect(socket, &QAbstractSocket::errorOccurred, this, [this, socket](QAbstractSocket::SocketError) {
            ended(socket, "error");
        });
        // Handlers and timer are in place before connecting begins, so an outcome reported during
        // the call itself is handled.
        m_timeout.start(m_shared->tunables.connectTimeoutMs);
        if (auto* ssl = qobject_cast<QSslSocket*>(socket))
            ssl->connectToHostEncrypted(m_shared->host, m_shared->port);
        else
            socket->connectToHost(m_shared->host, m_shared->port);
    }

    void linkUp()
    {
        m_timeout.stop();
        m_state = State::Connected;
        m_attempt = 0;
        // Turns off the kernel's gathering of small writes, which could hold back a short packet.
        m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        // The number is raised before connected is set, so whoever sees the new link up also reads
        // its number.
        const quint64 link = ++m_shared->link;
        m_shared->connected = true;
        const QHostAddress local = m_socket->localAddress();
        bool ok = false;
        const quint32 ipv4 = local.toIPv4Address(&ok);
        const QString text = ok ? QHostAddress(ipv4).toString() : QStringLiteral("0.0.0.0");
        qCInfo(lcChat) << "chat link" << link << "up";
        if (m_shared->events.connected)
            m_shared->events.connected(link, text, m_socket->localPort());
        // Sends what was queued while there was no link, including what the connected handler has
        // just queued.
        pump();
    }

    // Ends one try. A single failure may be reported more than once, say by a TLS refusal and then
    // the socket; the state test lets only the first count.
    void connectFailed(const char* why)
    {
        if (m_state != State::Connecting)
            return;
        m_timeout.stop();
        closeSocket();
        m_state = State::Idle;
        // m_attempt was raised when the try began. With 10 tries allowed, the 9th failure still
        // starts the retry timer and the 10th gives up. At the default times that takes at most
        // about 10 x 5 s + 9 x 0.2 s = 51.8 s.
        if (m_attempt < m_shared->tunables.connectAttempts) {
            m_retry.start(m_shared->tunables.retryDelayMs);
            return;
        }
        qCWarning(lcChat) << "chat server not reached after" << m_attempt << "tries (" << why << ")";
        dropQueued();
        // Cleared before the event, so isRunning() is already false for the handler.
        m_shared->running = false;
        if (m_shared->events.ended)
            m_shared->events.ended();
        QThread::currentThread()->quit();
    }

    // The socket reported the end of its link, or an error.
    void ended(QTcpSocket* socket, const char* why)
    {
        if (socket != m_socket)
            return;
        if (m_state == State::Connecting) {
            connectFailed(why);
            return;
        }
        if (m_state != State::Connected)
            return;
        // What arrived before the end is still handed over.
        readAll(socket);
        // The state changes only after readAll(), which hands over nothing outside Connected.
        m_state = State::Idle;
        m_shared->connected = false;
        const quint64 link = m_shared->link;
        // The buffer in flight left the ring earlier and is counted apart: 3 waiting and 1 partly
        // written make 4.
        const int dropped = dropQueued() + (m_writing.isEmpty() ? 0 : 1);
        trade::secureWipe(m_writing);
        closeSocket();
        qCInfo(lcChat) << "chat link" << link << "ended (" << why << "), buffers dropped:" << dropped;
        // The ring was emptied before this call, so what is queued from here on, even by the
        // handler, waits for the next link.
        if (m_shared->events.lost)
            m_shared->events.lost(link);
        m_attempt = 0;
        if (!m_shared->stopping)
            m_retry.start(m_shared->tunables.retryDelayMs);
    }

    void readAll(QTcpSocket* socket)
    {
        if (socket != m_socket || m_state != State::Connected)
            return;
        const QByteArray bytes = socket->readAll();
        if (!bytes.isEmpty() && m_shared->events.received)
            m_shared->events.received(m_shared->link, bytes);
    }

    void written(QTcpSocket* socket, qint64 n)
    {
        if (socket != m_socket || m_writing.isEmpty())
            return;
        // m_left covers only the part given to the socket. If the kernel took 60 of 100 bytes
        // directly, it starts at 40, and reports of 25 and 15 bring it to 0.
        m_left -= n;
        if (m_left > 0)
            return;
        writtenWhole();
    }

    // Reached from written() or straight from pump(). An empty m_writing is what tells pump() that
    // nothing is in flight.
    void writtenWhole()
    {
        trade::secureWipe(m_writing);
        if (m_shared->events.sent)
            m_shared->events.sent();
        // Not from here: the socket does not report writes made inside its
        // own bytesWritten signal.
        QMetaObject::invokeMethod(this, [this] { pump(); }, Qt::QueuedConnection);
    }

    // Writes what the kernel takes at once past the socket's own write
    // buffer, which Qt lets go of without wiping. Returns the bytes taken,
    // or -1 when the link failed. TLS goes through the socket (it must
    // encrypt), and so does anything while the socket still holds bytes.
    qint64 writeDirect()
    {
        // Writing directly while the socket holds bytes would let new bytes overtake older ones.
        if (m_shared->tls || m_socket->bytesToWrite() > 0)
            return 0;
        const auto fd = int(m_socket->socketDescriptor());
        for (;;) {
            // MSG_DONTWAIT keeps a full kernel buffer from blocking the thread's event loop. The
            // kernel may take only part of the buffer.
            const ssize_t n = ::send(fd, m_writing.constData(), size_t(m_writing.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n >= 0)
                return n;
            if (errno == EINTR)
                continue;
            return errno == EAGAIN || errno == EWOULDBLOCK ? 0 : -1;
        }
    }

    // Hands the oldest waiting buffer to the socket when none is being written.
    void pump()
    {
        if (m_state != State::Connected || !m_writing.isEmpty())
            return;
        {
            // The lock ends before the write: a failed write leads to dropQueued(), which takes
            // the same non-recursive mutex.
            QMutexLocker lock(&m_shared->mutex);
            if (m_shared->ring.empty())
                return;
            m_writing = std::move(m_shared->ring.front());
            m_shared->ring.pop_front();
            m_shared->queued = int(m_shared->ring.size());
        }
        const qint64 direct = writeDirect();
        if (direct < 0) {
            ended(m_socket, "write failed");
            return;
        }
        if (direct == m_writing.size()) {
            writtenWhole();
            return;
        }
        // Set before write(), so that bytes reported while writing are counted against the right
        // total.
        m_left = m_writing.size() - direct;
        if (m_socket->write(m_writing.constData() + direct, m_left) != m_left) {
            ended(m_socket, "write failed");
            return;
        }
        m_socket->flush();
    }

    int dropQueued()
    {
        QMutexLocker lock(&m_shared->mutex);
        const int n = int(m_shared->ring.size());
        wipeAll(m_shared->ring);
        m_shared->queued = 0;
        return n;
    }

    void closeSocket()
    {
        m_timeout.stop();
        if (!m_socket)
            return;
        // m_socket is cleared and the signals are cut before abort(), which would otherwise report
        // a disconnect and enter ended() again. deleteLater() is needed because this may run
        // inside one of the socket's own signals.
        QTcpSocket* socket = m_socket;
        m_socket = nullptr;
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
        m_shared->connected = false;
    }

    std::shared_ptr<Shared> m_shared;
    QPointer<QTcpSocket> m_socket;
    QTimer m_retry;
    QTimer m_timeout;
    State m_state = State::Idle;
    int m_attempt = 0;
    QByteArray m_writing;  // the buffer handed to the socket
    qint64 m_left = 0;     // its bytes not yet written
};

class WTNetThread::Thread : public QThread {
public:
    explicit Thread(std::shared_ptr<Shared> shared) : m_shared(std::move(shared)) {}

protected:
    void run() override
    {
        // Built inside run() so that the worker, its timers and its sockets belong to this thread.
        Worker worker(m_shared);
        {
            QMutexLocker lock(&m_shared->mutex);
            m_shared->worker = &worker;
        }
        // The pointer is published before this test, and IM_EndInstance() sets stopping before it
        // looks for the pointer. Whichever side comes first, the stop is either seen here or
        // posted to the worker.
        if (!m_shared->stopping) {
            worker.start();
            exec();
        }
        {
            // Once the pointer is cleared under the mutex, no caller can post to a worker about to
            // be destroyed.
            QMutexLocker lock(&m_shared->mutex);
            m_shared->worker = nullptr;
            wipeAll(m_shared->ring);
            m_shared->queued = 0;
        }
        m_shared->connected = false;
        m_shared->running = false;
    }

private:
    std::shared_ptr<Shared> m_shared;
};

WTNetThread::WTNetThread() = default;

WTNetThread::~WTNetThread()
{
    IM_EndInstance();
    if (m_thread)
        m_thread->wait();
}

// Lets go of a thread that has given up or been told to stop, and blocks until it is gone. A
// thread still at work is kept.
void WTNetThread::joinEnded()
{
    if (m_thread && (!m_shared->running || m_shared->stopping)) {
        m_thread->wait();
        m_thread.reset();
    }
}

bool WTNetThread::IM_InitialInstance(const QString& host, quint16 port, bool tls, Events events)
{
    joinEnded();
    if (m_thread)
        return false;
    // A fresh shared record: nothing of an earlier thread leaks into this one
    // except the link count.
    const quint64 link = m_shared ? m_shared->link.load() : 0;
    m_shared = std::make_shared<Shared>();
    // linkUp() raises the count first, so after link 3 of an earlier thread the next one is 4.
    m_shared->link = link;
    m_shared->host = host;
    m_shared->port = port;
    m_shared->tls = tls;
    m_shared->tunables = tunables;
    m_shared->events = std::move(events);
    m_shared->running = true;
    m_thread = std::make_unique<Thread>(m_shared);
    m_thread->setObjectName(QStringLiteral("chat connection"));
    m_thread->start();
    qCInfo(lcChat) << "chat connection started";
    return true;
}

void WTNetThread::IM_EndInstance()
{
    if (!m_shared)
        return;
    m_shared->stopping = true;
    // Held across the post as well, so the worker cannot go away between the test and the call.
    QMutexLocker lock(&m_shared->mutex);
    if (Worker* worker = m_shared->worker)
        QMetaObject::invokeMethod(worker, [worker] { worker->stop(); }, Qt::QueuedConnection);
}

// Does not ask the thread to stop; without an earlier IM_EndInstance() it may simply run out its
// time.
bool WTNetThread::waitForEnd(int ms)
{
    return !m_thread || m_thread->wait(QDeadlineTimer(ms));
}

bool WTNetThread::IM_SendNetAsk(QByteArrayView bytes)
{
    if (!m_shared || !m_shared->running || m_shared->stopping || bytes.isEmpty())
        return false;
    QMutexLocker lock(&m_shared->mutex);
    // The buffer being written is outside the ring, so up to 17 may be held in all.
    if (int(m_shared->ring.size()) >= kRingSize) {
        trade::secureWipe(m_shared->ring.front());
        m_shared->ring.pop_front();
        qCWarning(lcChat) << "chat send ring full: the oldest buffer is dropped";
    }
    m_shared->ring.push_back(bytes.toByteArray());
    m_shared->queued = int(m_shared->ring.size());
    // Without a worker yet, the buffer just waits for the pump() of the first link.
    if (Worker* worker = m_shared->worker)
        QMetaObject::invokeMethod(worker, [worker] { worker->wake(); }, Qt::QueuedConnection);
    return true;
}

int WTNetThread::IM_getAskNum() const
{
    return m_shared ? m_shared->queued.load() : 0;
}

bool WTNetThread::isRunning() const
{
    return m_shared && m_shared->running && !m_shared->stopping;
}

bool WTNetThread::isConnected() const
{
    return isRunning() && m_shared->connected;
}

quint64 WTNetThread::linkNumber() const
{
    return m_shared ? m_shared->link.load() : 0;
}

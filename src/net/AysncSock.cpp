#include "net/AysncSock.h"

#include "net/Backoff.h"
#include "platform/SecureMemory.h"

#include <QtCore/QLoggingCategory>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <random>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

Q_LOGGING_CATEGORY(lcSock, "qnv.net.sock")

constexpr int kSliceMs = 100;              // ms, the longest wait that does not look at the stop flag
constexpr int kDropUnsentAt = 4;           // waiting buffers that make an unsent buffer in hand stale
constexpr int kProxyReplyMax = 4096;       // bytes, the longest proxy reply head accepted
constexpr int kProxyReplyWaitSec = 5;      // s, reply wait when no connect time-out is set
constexpr int kPollCalls = 3;              // poll calls in all while interrupted by signals

using Clock = std::chrono::steady_clock;

struct ProxyInfo {
    QString host;
    quint16 port = 0;
    bool validate = false;
    QString username;
    QString password;
    unsigned char type = 0;  // 1 direct, 2 HTTP CONNECT
};

// poll() on the descriptors, called again (three calls in all) while a
// signal interrupts it. Returns poll's last result.
int pollAll(pollfd* fds, nfds_t count, int timeoutMs)
{
    int r = -1;
    for (int call = 0; call < kPollCalls; ++call) {
        r = ::poll(fds, count, timeoutMs);
        if (r >= 0 || errno != EINTR)
            break;
    }
    return r;
}

// Empties the wake-up counter.
void drainWake(int wakeFd)
{
    eventfd_t value = 0;
    while (::eventfd_read(wakeFd, &value) == 0) {
    }
}

bool wouldBlock(int err)
{
    return err == EAGAIN || err == EWOULDBLOCK || err == EINTR;
}

void closeSocket(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

QByteArray hostForRequest(const QString& host)
{
    // An IPv6 literal needs brackets in "host:port".
    const QByteArray h = host.toUtf8();
    return h.contains(':') ? '[' + h + ']' : h;
}

void wipe(QByteArray& secret)
{
    if (!secret.isEmpty() && secret.isDetached())
        SecureMemory::wipe(secret.data(), size_t(secret.size()));
    secret.clear();
}

struct ThreadParams {
    AysncSock::Callback callback;
    AysncSock::LinkEndCallback linkEnded;
    AysncSock::UnsentCallback unsent;
    QString address;
    quint16 port = 0;
    int connTimeout = 6;
    int connRepCount = 5;
    int passWaitMs = 1000;
    bool drawnFromList = false;  // one of several servers of the list
    std::function<void()> endProbe;
};

// One running network thread: where it connects and its send ring.
struct NetThreadRecord {
    QString address;
    quint16 port = 0;
    int count = 0;  // buffers waiting
    int head = 0;   // index of the oldest waiting buffer
    std::array<QByteArray, AysncSock::kRingSize> ring;
    std::array<quint64, AysncSock::kRingSize> numbers{};  // each buffer's queuedCount()
    std::array<int, AysncSock::kRingSize> answerWaits{};  // each buffer's answerWaitMs
    AysncSock::UnsentCallback unsent;

    // Wipes the oldest waiting buffer and tells the owner.
    void dropHead()
    {
        wipe(ring[head]);
        if (unsent)
            unsent(numbers[head]);
        head = (head + 1) % AysncSock::kRingSize;
        --count;
    }
};

} // namespace

struct AysncSock::Private {
    // Guards the thread record (ring included) and the proxy record.
    mutable std::mutex m_mutexNetAsk;
    std::unique_ptr<NetThreadRecord> m_netAskData;  // GUARDED_BY m_mutexNetAsk
    std::optional<ProxyInfo> m_proxyInfo;           // GUARDED_BY m_mutexNetAsk

    // Set by InitialInstance; cleared by EndInstance to ask the thread to stop,
    // and by the thread itself (under m_mutexNetAsk) when it has left.
    std::atomic<bool> m_bThreadStatus{false};
    // The running thread's silence limit, tenths of a second (read at each
    // pass, so that a test can shorten it once its login is through).
    std::atomic<int> m_aliveTimeout{400};
    std::atomic<bool> m_bAutoClose{false};
    std::atomic<bool> m_connected{false};  // the thread has a connection open
    std::atomic<quint64> m_written{0};     // buffers written whole, by every thread
    std::atomic<quint64> m_lastWritten{0}; // the number of the last of them
    quint64 m_queued = 0;                  // GUARDED_BY m_mutexNetAsk
    std::thread m_thread;  // owner's thread only

    // The server list is the owner's alone; the lock keeps const readers safe.
    mutable std::mutex m_listMutex;
    std::vector<ServerEntry> m_serverInfoList;  // GUARDED_BY m_listMutex
    mutable std::mt19937 m_random{std::random_device{}()};  // GUARDED_BY m_listMutex

    // Readable while a buffer was queued or a stop asked for since the
    // thread last looked: the thread's waits include it, so a request leaves
    // at once instead of after the wait in progress.
    int m_wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    void wake() const
    {
        if (m_wakeFd >= 0)
            ::eventfd_write(m_wakeFd, 1);
    }

    // Reconnection pacing per server ("host:port"), kept from one thread to
    // the next, so that a server that keeps failing is tried less and less
    // often even while its owner switches to other servers and back.
    struct Pacing {
        Backoff backoff;
        Clock::time_point notBefore{};  // no connect attempt before this
        bool linkDown = false;          // failing since the last received bytes
    };
    std::map<QString, Pacing> m_pacing;  // GUARDED_BY m_mutexNetAsk
    BackoffPolicy m_backoffPolicy;       // GUARDED_BY m_mutexNetAsk
    Pacing& pacingLocked(const QString& address, quint16 port)
    {
        // A list holds at most 24 servers; forget the rest once in a while.
        if (m_pacing.size() > 2 * size_t(AysncSock::kMaxServerCount))
            m_pacing.clear();
        Pacing& pacing = m_pacing[address + u':' + QString::number(port)];
        pacing.backoff.setPolicy(m_backoffPolicy);
        return pacing;
    }

    // The link to that server failed: the next attempt waits the next
    // back-off delay. One log line when the link goes from working to failing.
    void noteFailureLocked(const QString& address, quint16 port, const char* what);

    void setProxyInfoLocked();
    // Indexes of the entries to draw from: those not failing, or all when
    // every one is. Needs m_listMutex held; takes m_mutexNetAsk.
    std::vector<size_t> drawableLocked() const;

    class NetThread;
};

// The body of the network thread. It owns its socket, its receive buffer and
// the buffer in hand; it touches the shared record only under the mutex.
class AysncSock::Private::NetThread {
public:
    NetThread(AysncSock::Private& d, ThreadParams params) : d(d), p(std::move(params)) {}
    void run();

private:
    bool stopping() const { return !d.m_bThreadStatus.load(); }
    void report(int code) { p.callback(nullptr, code); }

    // Waits for the descriptor's events, a wake-up or the time-out; cut into
    // slices so that a stop is noticed even without a wake-up. Returns the
    // descriptor's revents (0: none), or -1 when stopping or poll failed.
    int waitFor(int fd, short events, int timeoutMs);
    // Waits until the back-off lets the next attempt start; false when stopping.
    bool waitForTurn();
    // The link failed (connect refused or timed out, reset, closed): the
    // next attempt waits the next back-off delay. One log line when the
    // link goes from working to failing.
    void noteFailure(const char* what);
    // Bytes came: the back-off starts over.
    void noteSuccess();

    // One connection attempt, through the proxy when there is one. Bytes that
    // came after the proxy's reply are left in early.
    int connectServer(QByteArray& early);
    int connectHost(const QString& host, quint16 port);
    bool connectTimeOut(int fd, const sockaddr* addr, socklen_t len);
    int connectThroughProxy(const ProxyInfo& proxy, QByteArray& early);
    bool sendAllBefore(int fd, QByteArrayView data, Clock::time_point deadline);

    enum class Step { Go, End };
    Step pass();
    Step receiveStep();
    void deliver(ssize_t n);
    Step closedByPeer();
    Step sendStep();
    bool hasOutgoing() const;
    void closeConnection()
    {
        d.m_connected = false;
        if (m_sock < 0)
            return;
        closeSocket(m_sock);
        if (p.linkEnded)
            p.linkEnded(d.m_written.load(), d.m_lastWritten.load());
    }
    // The buffer in hand goes no further; the caller holds the lock.
    void dropInHandLocked()
    {
        if (m_inHand.isEmpty())
            return;
        wipe(m_inHand);
        m_sentOffset = 0;
        if (p.unsent)
            p.unsent(m_inHandNumber);
    }

    AysncSock::Private& d;
    const ThreadParams p;
    int m_sock = -1;
    std::vector<char> m_buffer;
    QByteArray m_inHand;        // taken from the ring, not yet fully sent
    quint64 m_inHandNumber = 0;
    int m_inHandAnswerWait = 0;  // ms
    // Until then the link is not replaced for its silence: a request
    // written to it still has time for its answer.
    Clock::time_point m_answerDue{};
    qsizetype m_sentOffset = 0;
    Clock::time_point m_lastReceived{};  // or the connect
    int m_silentCloses = 0;     // idle closes since the last received bytes
};

int AysncSock::Private::NetThread::waitFor(int fd, short events, int timeoutMs)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    for (;;) {
        if (stopping())
            return -1;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd fds[2] = {{fd, events, 0}, {d.m_wakeFd, POLLIN, 0}};
        const int r = pollAll(fds, 2, int(std::clamp<long long>(left, 0, kSliceMs)));
        if (r < 0)
            return -1;
        if (fds[1].revents & POLLIN)
            drainWake(d.m_wakeFd);
        if (fds[0].revents)
            return fds[0].revents;
        // A wake-up without events: the caller decides whether to wait on.
        if (fds[1].revents & POLLIN || left <= 0)
            return stopping() ? -1 : 0;
    }
}

bool AysncSock::Private::NetThread::waitForTurn()
{
    for (;;) {
        if (stopping())
            return false;
        Clock::time_point notBefore;
        {
            std::lock_guard lock(d.m_mutexNetAsk);
            notBefore = d.pacingLocked(p.address, p.port).notBefore;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(notBefore - Clock::now()).count();
        if (left <= 0)
            return true;
        if (waitFor(-1, 0, int(std::min<long long>(left, kSliceMs))) < 0)
            return false;
    }
}

void AysncSock::Private::noteFailureLocked(const QString& address, quint16 port, const char* what)
{
    Pacing& pacing = pacingLocked(address, port);
    const double delay = pacing.backoff.next();
    pacing.notBefore = Clock::now() + std::chrono::milliseconds(qint64(delay * 1000));
    if (!pacing.linkDown) {
        pacing.linkDown = true;
        qCWarning(lcSock) << "link to" << address << port << "failing (" << what
                          << "); reconnecting with delays of up to" << pacing.backoff.policy().cap << "s";
    }
}

void AysncSock::Private::NetThread::noteFailure(const char* what)
{
    std::lock_guard lock(d.m_mutexNetAsk);
    d.noteFailureLocked(p.address, p.port, what);
}

void AysncSock::Private::NetThread::noteSuccess()
{
    std::lock_guard lock(d.m_mutexNetAsk);
    Private::Pacing& pacing = d.pacingLocked(p.address, p.port);
    if (pacing.linkDown) {
        pacing.linkDown = false;
        qCInfo(lcSock) << "link to" << p.address << p.port << "working again after"
                       << pacing.backoff.failures() << "failures";
    }
    pacing.backoff.reset();
    pacing.notBefore = Clock::time_point{};
}

void AysncSock::Private::NetThread::run()
{
    m_buffer.resize(AysncSock::kRecvBufferSize);
    while (!stopping()) {
        if (m_sock < 0) {
            // A server of a longer list that failed before gets one attempt
            // (after its back-off delay): the owner then moves on to another
            // server, or asks for a new list, instead of waiting out a whole
            // phase of ever longer delays.
            int attempts = p.connRepCount;
            if (p.drawnFromList) {
                std::lock_guard lock(d.m_mutexNetAsk);
                if (d.pacingLocked(p.address, p.port).linkDown)
                    attempts = 1;
            }
            QByteArray early;
            for (int attempt = 0; attempt < attempts && m_sock < 0 && waitForTurn(); ++attempt) {
                m_sock = connectServer(early);
                if (m_sock < 0 && !stopping())
                    noteFailure("no connection");
            }
            if (m_sock < 0) {
                if (!stopping())
                    report(AysncSock::kStatusConnectFailed);
                break;
            }
            m_lastReceived = Clock::now();
            m_answerDue = m_lastReceived;  // nothing written to this link yet
            m_sentOffset = 0;
            d.m_connected = true;
            if (!early.isEmpty()) {
                m_silentCloses = 0;
                noteSuccess();
                p.callback(early.constData(), int(early.size()));
                wipe(early);
            }
        }
        if (pass() == Step::End)
            break;

        const auto now = Clock::now();
        const auto silence = now - m_lastReceived;
        if (m_sock >= 0 && silence > std::chrono::milliseconds(qint64(d.m_aliveTimeout.load()) * 100)
            && now >= m_answerDue) {
            closeConnection();
            if (++m_silentCloses >= 2) {
                report(AysncSock::kStatusIdleTimeout);
                break;
            }
            qCDebug(lcSock) << "idle link, reconnecting";
        }
    }

    closeConnection();
    SecureMemory::wipe(m_buffer.data(), m_buffer.size());
    m_buffer = {};
    {
        std::lock_guard lock(d.m_mutexNetAsk);
        dropInHandLocked();
    }
    if (p.endProbe)
        p.endProbe();
    // Releasing the record and clearing the status in one locked step means a
    // new InitialInstance never sees a half-ended thread. Nothing of the
    // object is touched after this.
    std::lock_guard lock(d.m_mutexNetAsk);
    if (NetThreadRecord* rec = d.m_netAskData.get()) {
        while (rec->count > 0)
            rec->dropHead();
    }
    d.m_netAskData.reset();
    d.m_proxyInfo.reset();
    d.m_bThreadStatus = false;
}

// One pass of the connected loop: waits for bytes, for room to send what
// waits, or for a wake-up (a new buffer or a stop), then serves them.
auto AysncSock::Private::NetThread::pass() -> Step
{
    const short events = hasOutgoing() ? short(POLLIN | POLLOUT) : short(POLLIN);
    const int revents = waitFor(m_sock, events, std::min(p.passWaitMs, d.m_aliveTimeout.load() * 100));
    if (revents <= 0)
        return Step::Go;
    if (revents & (POLLIN | POLLHUP | POLLERR)) {
        if (receiveStep() == Step::End)
            return Step::End;
    }
    if (m_sock >= 0 && (revents & POLLOUT))
        return sendStep();
    return Step::Go;
}

auto AysncSock::Private::NetThread::receiveStep() -> Step
{
    const ssize_t n = ::recv(m_sock, m_buffer.data(), m_buffer.size(), 0);
    if (n > 0) {
        deliver(n);
        return Step::Go;
    }
    if (n == 0)
        return closedByPeer();
    if (wouldBlock(errno))
        return Step::Go;
    const int err = errno;
    report(AysncSock::kStatusIoError);
    closeConnection();
    noteFailure(std::strerror(err));
    return d.m_bAutoClose ? Step::End : Step::Go;
}

void AysncSock::Private::NetThread::deliver(ssize_t n)
{
    m_lastReceived = Clock::now();
    m_silentCloses = 0;
    noteSuccess();
    p.callback(m_buffer.data(), int(n));
    // The owner has its copy; what came may be a reply carrying a password.
    SecureMemory::wipe(m_buffer.data(), size_t(n));
    SecureMemory::scrubStack();
}

auto AysncSock::Private::NetThread::closedByPeer() -> Step
{
    qCDebug(lcSock) << "peer closed the connection";
    p.callback(m_buffer.data(), 0);
    closeConnection();
    noteFailure("closed by the peer");
    return d.m_bAutoClose ? Step::End : Step::Go;
}

bool AysncSock::Private::NetThread::hasOutgoing() const
{
    if (!m_inHand.isEmpty())
        return true;
    std::lock_guard lock(d.m_mutexNetAsk);
    return d.m_netAskData && d.m_netAskData->count > 0;
}

auto AysncSock::Private::NetThread::sendStep() -> Step
{
    std::unique_lock lock(d.m_mutexNetAsk);
    NetThreadRecord* rec = d.m_netAskData.get();
    const int waiting = rec ? rec->count : 0;
    // A buffer that has not started to go out is stale once newer requests
    // pile up behind it.
    if (!m_inHand.isEmpty() && m_sentOffset == 0 && waiting >= kDropUnsentAt)
        dropInHandLocked();
    if (m_inHand.isEmpty()) {
        if (!rec || rec->count == 0)
            return Step::Go;
        m_inHand = std::move(rec->ring[rec->head]);
        m_inHandNumber = rec->numbers[rec->head];
        m_inHandAnswerWait = rec->answerWaits[rec->head];
        rec->ring[rec->head] = QByteArray();
        rec->head = (rec->head + 1) % AysncSock::kRingSize;
        --rec->count;
        m_sentOffset = 0;
    }
    lock.unlock();
    const ssize_t n = ::send(m_sock, m_inHand.constData() + m_sentOffset,
                             size_t(m_inHand.size() - m_sentOffset), MSG_NOSIGNAL);
    if (n >= 0) {
        m_sentOffset += n;
        if (m_sentOffset >= m_inHand.size()) {
            wipe(m_inHand);
            m_sentOffset = 0;
            d.m_lastWritten = m_inHandNumber;
            ++d.m_written;
            m_answerDue = std::max(m_answerDue, Clock::now() + std::chrono::milliseconds(m_inHandAnswerWait));
        }
        return Step::Go;
    }
    if (wouldBlock(errno))
        return Step::Go;
    const int err = errno;
    // The buffer in hand goes out again, whole, on the next connection.
    m_sentOffset = 0;
    if (err == EPIPE) {
        // The server had closed the link and refused what we wrote after
        // its close, while its last bytes and the end of its stream still
        // wait to be read: that is its close, as when the end is read
        // first, and what it sent before comes first.
        for (;;) {
            const ssize_t n = ::recv(m_sock, m_buffer.data(), m_buffer.size(), MSG_DONTWAIT);
            if (n <= 0)
                break;
            deliver(n);
        }
        return closedByPeer();
    }
    report(AysncSock::kStatusIoError);
    closeConnection();
    noteFailure(std::strerror(err));
    return Step::Go;
}

int AysncSock::Private::NetThread::connectServer(QByteArray& early)
{
    std::optional<ProxyInfo> proxy;
    {
        std::lock_guard lock(d.m_mutexNetAsk);
        proxy = d.m_proxyInfo;
    }
    if (proxy && proxy->type == 2)
        return connectThroughProxy(*proxy, early);
    return connectHost(p.address, p.port);
}

// Tries every address the host resolves to, each with a socket of its own,
// until one connects. Returns the socket (non-blocking) or -1.
int AysncSock::Private::NetThread::connectHost(const QString& host, quint16 port)
{
    if (host.isEmpty())
        return -1;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const QByteArray portText = QByteArray::number(port);
    const int rc = ::getaddrinfo(host.toUtf8().constData(), portText.constData(), &hints, &found);
    if (rc != 0) {
        qCDebug(lcSock) << "cannot resolve" << host << ::gai_strerror(rc);
        return -1;
    }
    int fd = -1;
    for (addrinfo* ai = found; ai && !stopping(); ai = ai->ai_next) {
        fd = ::socket(ai->ai_family, ai->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, ai->ai_protocol);
        if (fd < 0)
            continue;
        if (connectTimeOut(fd, ai->ai_addr, ai->ai_addrlen))
            break;
        closeSocket(fd);
    }
    ::freeaddrinfo(found);
    if (fd < 0)
        qCDebug(lcSock) << "cannot connect to" << host << port;
    return fd;
}

// Connects the non-blocking socket, waiting at most the connect time-out (no
// limit of our own when it is 0). The wait is cut into loop-pass slices so
// that EndInstance is noticed. Success only when the socket reports no error:
// a refused connect also makes it writable.
bool AysncSock::Private::NetThread::connectTimeOut(int fd, const sockaddr* addr, socklen_t len)
{
    if (::connect(fd, addr, len) == 0)
        return true;
    if (errno != EINPROGRESS && errno != EINTR)
        return false;
    const bool limited = p.connTimeout > 0;
    const auto deadline = Clock::now() + std::chrono::seconds(p.connTimeout);
    for (;;) {
        int waitMs = kSliceMs;
        if (limited) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0)
                return false;
            waitMs = int(std::min<long long>(left, kSliceMs));
        }
        const int r = waitFor(fd, POLLOUT, waitMs);
        if (r < 0)
            return false;
        if (r > 0)
            break;
    }
    int err = 0;
    socklen_t errLen = sizeof(err);
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &errLen) != 0)
        return false;
    return err == 0;
}

bool AysncSock::Private::NetThread::sendAllBefore(int fd, QByteArrayView data, Clock::time_point deadline)
{
    qsizetype sent = 0;
    while (sent < data.size()) {
        if (stopping() || Clock::now() >= deadline)
            return false;
        const ssize_t n = ::send(fd, data.data() + sent, size_t(data.size() - sent), MSG_NOSIGNAL);
        if (n >= 0) {
            sent += n;
        } else if (wouldBlock(errno)) {
            if (waitFor(fd, POLLOUT, kSliceMs) < 0)
                return false;
        } else {
            return false;
        }
    }
    return true;
}

// HTTP/1.0 CONNECT through the proxy. The reply head is read up to its blank
// line; whatever follows it already belongs to the tunnelled stream.
int AysncSock::Private::NetThread::connectThroughProxy(const ProxyInfo& proxy, QByteArray& early)
{
    int fd = -1;
    for (int attempt = 0; attempt < p.connRepCount && fd < 0 && !stopping(); ++attempt)
        fd = connectHost(proxy.host, proxy.port);
    if (fd < 0) {
        if (!stopping())
            report(AysncSock::kStatusProxyFailed);
        return -1;
    }

    QByteArray request = "CONNECT " + hostForRequest(p.address) + ':' + QByteArray::number(p.port)
                         + " HTTP/1.0\r\n";
    if (proxy.validate && (!proxy.username.isEmpty() || !proxy.password.isEmpty())) {
        QByteArray credentials = proxy.username.toUtf8() + ':' + proxy.password.toUtf8();
        request += "Proxy-Authorization: Basic " + credentials.toBase64() + "\r\n";
        wipe(credentials);
    }
    request += "\r\n";

    const auto deadline = Clock::now() + std::chrono::seconds(p.connTimeout > 0 ? p.connTimeout : kProxyReplyWaitSec);
    const bool sent = sendAllBefore(fd, request, deadline);
    wipe(request);

    QByteArray reply;
    qsizetype headEnd = -1;
    bool failed = !sent;
    while (!failed && headEnd < 0) {
        if (stopping() || Clock::now() >= deadline) {
            failed = true;
            break;
        }
        const int r = waitFor(fd, POLLIN, kSliceMs);
        if (r < 0) {
            failed = true;
            break;
        }
        if (r == 0)
            continue;
        char chunk[kProxyReplyMax];
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n > 0) {
            reply.append(chunk, n);
            SecureMemory::wipe(chunk, size_t(n));
            headEnd = reply.indexOf("\r\n\r\n");
            if (headEnd < 0 && reply.size() > kProxyReplyMax)
                failed = true;
        } else if (n == 0 || !wouldBlock(errno)) {
            failed = true;
        }
    }
    if (stopping()) {
        closeSocket(fd);
        return -1;
    }
    if (!failed && (reply.startsWith("HTTP/1.0 200") || reply.startsWith("HTTP/1.1 200"))) {
        early = reply.mid(headEnd + 4);
        wipe(reply);
        return fd;
    }
    if (failed) {
        qCWarning(lcSock) << "proxy" << proxy.host << proxy.port << "gave no complete reply to CONNECT";
    } else {
        qCWarning(lcSock) << "proxy" << proxy.host << proxy.port << "refused CONNECT:"
                          << reply.left(reply.indexOf('\r')).left(80);
    }
    report(AysncSock::kStatusIoError);
    closeSocket(fd);
    return -1;
}

void AysncSock::Private::setProxyInfoLocked()
{
    m_proxyInfo.reset();
    const ProxySettings system = ProxySettings::system();
    if (!system.enabled || system.host.isEmpty())
        return;
    ProxyInfo info;
    info.host = system.host;
    info.port = system.port;
    info.validate = true;
    info.username = system.user;
    info.password = system.password;
    info.type = 2;
    m_proxyInfo = std::move(info);
}

AysncSock::AysncSock() : d(std::make_unique<Private>()) {}

AysncSock::~AysncSock()
{
    EndInstance();
    if (d->m_thread.joinable()) {
        Q_ASSERT(d->m_thread.get_id() != std::this_thread::get_id());
        d->m_thread.join();
    }
    if (d->m_wakeFd >= 0)
        ::close(d->m_wakeFd);
}

bool AysncSock::addServerInfo(const QString& address, quint16 port)
{
    std::lock_guard lock(d->m_listMutex);
    if (d->m_serverInfoList.size() >= size_t(kMaxServerCount))
        return false;
    d->m_serverInfoList.push_back({address, port, 0});
    return true;
}

void AysncSock::clearServerInfo()
{
    std::lock_guard lock(d->m_listMutex);
    d->m_serverInfoList.clear();
}

std::vector<size_t> AysncSock::Private::drawableLocked() const
{
    std::vector<size_t> working;
    std::vector<size_t> all;
    std::lock_guard lock(m_mutexNetAsk);
    for (size_t i = 0; i < m_serverInfoList.size(); ++i) {
        all.push_back(i);
        const ServerEntry& entry = m_serverInfoList[i];
        const auto it = m_pacing.find(entry.address + u':' + QString::number(entry.port));
        if (it == m_pacing.end() || !it->second.linkDown)
            working.push_back(i);
    }
    return working.empty() ? all : working;
}

int AysncSock::getCurSerInfoIndex() const
{
    std::lock_guard lock(d->m_listMutex);
    const std::vector<size_t> drawable = d->drawableLocked();
    if (drawable.empty())
        return -1;
    std::uniform_int_distribution<size_t> pick(0, drawable.size() - 1);
    return int(drawable[pick(d->m_random)]);
}

std::optional<AysncSock::ServerEntry> AysncSock::getRandomServerAddr() const
{
    std::lock_guard lock(d->m_listMutex);
    const std::vector<size_t> drawable = d->drawableLocked();
    if (drawable.empty())
        return std::nullopt;
    std::uniform_int_distribution<size_t> pick(0, drawable.size() - 1);
    return d->m_serverInfoList[drawable[pick(d->m_random)]];
}

int AysncSock::changeConnTimes(const QString& address, quint16 port)
{
    std::lock_guard lock(d->m_listMutex);
    auto& list = d->m_serverInfoList;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->address != address || it->port != port)
            continue;
        if (++it->failures >= m_nMaxConnTimes) {
            qCDebug(lcSock) << "server" << address << port << "leaves the list after"
                            << it->failures << "failures";
            if (std::next(it) != list.end())
                *it = std::move(list.back());
            list.pop_back();
        }
        break;
    }
    return int(list.size());
}

std::vector<AysncSock::ServerEntry> AysncSock::serverList() const
{
    std::lock_guard lock(d->m_listMutex);
    return d->m_serverInfoList;
}

void AysncSock::markFailing(const QString& address, quint16 port)
{
    std::lock_guard lock(d->m_mutexNetAsk);
    d->noteFailureLocked(address, port, "answers nothing");
}

bool AysncSock::InitialInstance(const QString& address, quint16 port, Callback pFunc, bool isAuto,
                                LinkEndCallback linkEnded, UnsentCallback unsent)
{
    ThreadParams params;
    params.address = address;
    params.port = port;
    if (!isAuto) {
        const std::optional<ServerEntry> entry = getRandomServerAddr();
        if (!entry)
            return false;
        params.address = entry->address;
        params.port = entry->port;
        params.drawnFromList = serverList().size() > 1;
    }
    params.callback = std::move(pFunc);
    params.linkEnded = std::move(linkEnded);
    params.unsent = unsent;
    params.connTimeout = m_nNetConnTimeout;
    params.connRepCount = m_nNetConnRepCount;
    params.passWaitMs = std::max(m_nPassWaitMs, 1);
    params.endProbe = threadEndProbe;
    if (!params.callback)
        params.callback = [](const char*, int) {};

    std::lock_guard lock(d->m_mutexNetAsk);
    if (d->m_netAskData)
        return false;  // a thread is still running or still ending
    // The previous thread released its record as its very last step.
    if (d->m_thread.joinable())
        d->m_thread.join();

    d->setProxyInfoLocked();
    d->m_backoffPolicy = BackoffPolicy{m_fBackoffFirst, m_fBackoffCap, 0.2};
    auto record = std::make_unique<NetThreadRecord>();
    record->address = params.address;
    record->port = params.port;
    record->unsent = std::move(unsent);
    d->m_netAskData = std::move(record);
    d->m_bThreadStatus = true;
    d->m_aliveTimeout = std::max(m_nNetAliveTimeout, 1);
    d->m_bAutoClose = isAuto;
    try {
        d->m_thread = std::thread([priv = d.get(), params = std::move(params)]() mutable {
            Private::NetThread(*priv, std::move(params)).run();
        });
    } catch (const std::system_error& e) {
        qCWarning(lcSock) << "cannot start the network thread:" << e.what();
        d->m_netAskData.reset();
        d->m_bThreadStatus = false;
        return false;
    }
    return true;
}

void AysncSock::EndInstance()
{
    d->m_bThreadStatus = false;
    d->wake();
}

bool AysncSock::getThreadStatus() const
{
    return d->m_bThreadStatus.load();
}

bool AysncSock::isConnected() const
{
    return d->m_connected.load();
}

void AysncSock::setRunningAliveTimeout(int tenths)
{
    d->m_aliveTimeout = std::max(tenths, 1);
}

bool AysncSock::hasThread() const
{
    std::lock_guard lock(d->m_mutexNetAsk);
    return d->m_netAskData != nullptr;
}

bool AysncSock::sendNetAsk(QByteArrayView data, int answerWaitMs)
{
    std::lock_guard lock(d->m_mutexNetAsk);
    NetThreadRecord* rec = d->m_netAskData.get();
    if (!rec || data.size() <= 0)
        return false;
    // The newest request wins: the oldest waiting one is dropped.
    if (rec->count == kRingSize)
        rec->dropHead();
    const int slot = (rec->head + rec->count) % kRingSize;
    rec->ring[slot] = data.toByteArray();
    rec->numbers[slot] = ++d->m_queued;
    rec->answerWaits[slot] = std::max(answerWaitMs, 0);
    ++rec->count;
    d->wake();
    return true;
}

int AysncSock::getAskNum() const
{
    std::lock_guard lock(d->m_mutexNetAsk);
    return d->m_netAskData ? d->m_netAskData->count : 0;
}

quint64 AysncSock::writtenCount() const
{
    return d->m_written.load();
}

quint64 AysncSock::queuedCount() const
{
    std::lock_guard lock(d->m_mutexNetAsk);
    return d->m_queued;
}

quint64 AysncSock::lastWritten() const
{
    return d->m_lastWritten.load();
}

void AysncSock::CancleNetData()
{
    std::lock_guard lock(d->m_mutexNetAsk);
    NetThreadRecord* rec = d->m_netAskData.get();
    if (!rec)
        return;
    while (rec->count > 0)
        rec->dropHead();
    rec->head = 0;
}

QString AysncSock::getServerAddr() const
{
    std::lock_guard lock(d->m_mutexNetAsk);
    if (!d->m_netAskData || d->m_netAskData->address.isEmpty())
        return QString();
    return d->m_netAskData->address;
}

quint16 AysncSock::getserverPort() const
{
    std::lock_guard lock(d->m_mutexNetAsk);
    return d->m_netAskData ? d->m_netAskData->port : 0;
}

void AysncSock::setProxyInfo()
{
    std::lock_guard lock(d->m_mutexNetAsk);
    d->setProxyInfoLocked();
}

bool AysncSock::AddProxyInfo(const QString& host, quint16 port, bool validate, const QString& username,
                             const QString& password, unsigned char type)
{
    std::lock_guard lock(d->m_mutexNetAsk);
    if (d->m_proxyInfo)
        return false;
    d->m_proxyInfo = ProxyInfo{host, port, validate, username, password, type};
    return true;
}

void AysncSock::clearProxyInfo()
{
    std::lock_guard lock(d->m_mutexNetAsk);
    d->m_proxyInfo.reset();
}

// The socket client against loopback peers: plain servers driven from the
// test thread, a fake proxy that shows the exact CONNECT request, and a real
// tinyproxy when it is installed.
#include "net/AysncSock.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstring>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Ms = std::chrono::milliseconds;

// The deadline of a wait for something the client or a peer does: it only
// bounds a hang. Where the test tells a prompt action from a slow one, the
// slow one is made to take ten minutes.
constexpr Ms kHang{qnvtest::kHangMs};

const QString kLoopback = QStringLiteral("127.0.0.1");

// ---- loopback sockets, driven synchronously from the test thread ----------

sockaddr_in loopbackAddress(quint16 port)
{
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return addr;
}

int listenLoopback(int backlog, quint16* port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    sockaddr_in addr = loopbackAddress(0);
    socklen_t len = sizeof addr;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, backlog) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(fd);
        return -1;
    }
    *port = ntohs(addr.sin_port);
    return fd;
}

// A port nobody listens on: connecting to it is refused at once.
quint16 unusedPort()
{
    quint16 port = 0;
    const int fd = listenLoopback(1, &port);
    ::close(fd);
    return port;
}

int connectLoopback(quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in addr = loopbackAddress(port);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0)
        return fd;
    if (fd >= 0)
        ::close(fd);
    return -1;
}

bool readable(int fd, int timeoutMs)
{
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, timeoutMs) > 0;
}

// A listening socket on 127.0.0.1 with an ephemeral port. Accepted
// connections are closed with the server.
class TestServer {
public:
    explicit TestServer(int backlog = 8) { m_fd = listenLoopback(backlog, &m_port); }
    ~TestServer()
    {
        for (int fd : m_accepted)
            ::close(fd);
        if (m_fd >= 0)
            ::close(m_fd);
    }
    quint16 port() const { return m_port; }
    bool ok() const { return m_fd >= 0; }

    // The next connection, or -1 when none came in time.
    int accept(int timeoutMs = qnvtest::kHangMs)
    {
        if (!readable(m_fd, timeoutMs))
            return -1;
        const int fd = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0)
            m_accepted.push_back(fd);
        return fd;
    }

private:
    int m_fd = -1;
    quint16 m_port = 0;
    std::vector<int> m_accepted;
};

QByteArray readExactly(int fd, qsizetype n, int timeoutMs = qnvtest::kHangMs)
{
    QByteArray out;
    const auto deadline = std::chrono::steady_clock::now() + Ms(timeoutMs);
    while (out.size() < n && std::chrono::steady_clock::now() < deadline) {
        if (!readable(fd, 50))
            continue;
        char buf[4096];
        const ssize_t got = ::recv(fd, buf, std::min<qsizetype>(sizeof buf, n - out.size()), 0);
        if (got <= 0)
            break;
        out.append(buf, got);
    }
    return out;
}

// An HTTP request head, up to and including its blank line.
QByteArray readHead(int fd, int timeoutMs = qnvtest::kHangMs)
{
    QByteArray out;
    while (!out.endsWith("\r\n\r\n")) {
        const QByteArray one = readExactly(fd, 1, timeoutMs);
        if (one.isEmpty())
            break;
        out += one;
    }
    return out;
}

bool writeAll(int fd, QByteArrayView data)
{
    qsizetype sent = 0;
    while (sent < data.size()) {
        const ssize_t n = ::send(fd, data.data() + sent, size_t(data.size() - sent), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += n;
    }
    return true;
}

// True when the other side closed the connection (a read gives end of stream).
bool peerClosed(int fd, int timeoutMs = qnvtest::kHangMs)
{
    if (!readable(fd, timeoutMs))
        return false;
    char c;
    return ::recv(fd, &c, 1, MSG_DONTWAIT) == 0;
}

bool eventually(const std::function<bool()>& condition, Ms timeout = kHang)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

// ---- what the network thread reported -------------------------------------

class Recorder {
public:
    AysncSock::Callback callback()
    {
        return [this](const char* data, int length) {
            std::lock_guard lock(m_mutex);
            if (!data)
                m_statuses.push_back(length);
            else if (length == 0)
                ++m_closes;
            else {
                m_data.append(data, length);
                m_maxChunk = std::max(m_maxChunk, length);
            }
            m_changed.notify_all();
        };
    }

    bool waitForData(const QByteArray& expected) { return waitFor([&] { return m_data == expected; }); }
    bool waitForStatuses(std::size_t n) { return waitFor([&] { return m_statuses.size() >= n; }); }
    bool waitForCloses(int n) { return waitFor([&] { return m_closes >= n; }); }

    QByteArray data() const { std::lock_guard lock(m_mutex); return m_data; }
    std::vector<int> statuses() const { std::lock_guard lock(m_mutex); return m_statuses; }
    int closes() const { std::lock_guard lock(m_mutex); return m_closes; }
    int maxChunk() const { std::lock_guard lock(m_mutex); return m_maxChunk; }

private:
    // The condition is checked under the lock: it reads the fields directly.
    bool waitFor(const std::function<bool()>& condition, Ms timeout = kHang)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, timeout, condition);
    }

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    QByteArray m_data;
    std::vector<int> m_statuses;
    int m_closes = 0;
    int m_maxChunk = 0;
};

// Fewer attempts, so that every failure path (a refusal, a close) ends at
// once; the connect and proxy-reply time-out stays far above the time a
// loaded machine takes to answer.
void shorten(AysncSock& sock)
{
    sock.m_nNetConnTimeout = 30;
    sock.m_nNetConnRepCount = 2;
}

// Every test starts without a system proxy and gets the user's back after.
class AysncSockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {"http_proxy", "HTTP_PROXY"}) {
            m_savedEnv.push_back({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
            qunsetenv(name);
        }
        shorten(sock);
    }
    void TearDown() override
    {
        for (const auto& saved : m_savedEnv) {
            if (saved.wasSet)
                qputenv(saved.name, saved.value);
            else
                qunsetenv(saved.name);
        }
    }
    static void setProxyEnv(const QByteArray& value) { qputenv("http_proxy", value); }

    Recorder rec;   // outlives sock, whose thread calls into it
    AysncSock sock;

private:
    struct SavedEnv {
        const char* name;
        QByteArray value;
        bool wasSet;
    };
    std::vector<SavedEnv> m_savedEnv;
};

// ---- direct connections ---------------------------------------------------

TEST_F(AysncSockTest, SendsQueuedBuffersInOrderAndPassesReceivedBytesOn)
{
    TestServer server;
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(sock.InitialInstance(kLoopback, server.port(), rec.callback(), true));
    EXPECT_TRUE(sock.getThreadStatus());
    EXPECT_EQ(sock.getServerAddr(), kLoopback);
    EXPECT_EQ(sock.getserverPort(), server.port());

    const int peer = server.accept();
    ASSERT_GE(peer, 0);
    for (const char* piece : {"one", "two", "three"})
        ASSERT_TRUE(sock.sendNetAsk(QByteArrayView(piece)));
    EXPECT_EQ(readExactly(peer, 11), QByteArray("onetwothree"));

    QByteArray big(100000, '\0');
    for (qsizetype i = 0; i < big.size(); ++i)
        big[i] = char(i * 7 + i / 251);
    ASSERT_TRUE(writeAll(peer, big));
    EXPECT_TRUE(rec.waitForData(big));
    EXPECT_LE(rec.maxChunk(), AysncSock::kRecvBufferSize);
    EXPECT_TRUE(rec.statuses().empty());
    EXPECT_EQ(rec.closes(), 0);
}

TEST_F(AysncSockTest, WithoutAutoTheAddressComesFromTheServerList)
{
    EXPECT_FALSE(sock.InitialInstance(QString(), 0, rec.callback(), false)) << "empty list";
    EXPECT_FALSE(sock.getThreadStatus());

    TestServer server;
    ASSERT_TRUE(server.ok());
    // The name may resolve to ::1 first, where nobody listens: the next
    // address is tried.
    ASSERT_TRUE(sock.addServerInfo(QStringLiteral("localhost"), server.port()));
    ASSERT_TRUE(sock.InitialInstance(QStringLiteral("ignored"), 1, rec.callback(), false));
    EXPECT_EQ(sock.getServerAddr(), QStringLiteral("localhost"));
    EXPECT_EQ(sock.getserverPort(), server.port());
    EXPECT_GE(server.accept(), 0);
}

TEST_F(AysncSockTest, RefusedConnectReportsStatusOneAndNothingElse)
{
    ASSERT_TRUE(sock.InitialInstance(kLoopback, unusedPort(), rec.callback(), true));
    ASSERT_TRUE(rec.waitForStatuses(1));
    ASSERT_TRUE(eventually([&] { return sock.getServerAddr().isNull(); })) << "thread did not end";
    EXPECT_FALSE(sock.getThreadStatus());
    // A refused connect never counts as connected: no data, no close, no
    // status 5 from a read on a dead socket.
    EXPECT_EQ(rec.statuses(), std::vector<int>{AysncSock::kStatusConnectFailed});
    EXPECT_EQ(rec.closes(), 0);
    EXPECT_TRUE(rec.data().isEmpty());
    EXPECT_FALSE(sock.sendNetAsk("late")) << "no thread record any more";

    TestServer server;
    EXPECT_TRUE(sock.InitialInstance(kLoopback, server.port(), rec.callback(), true));
    EXPECT_GE(server.accept(), 0);
}

TEST_F(AysncSockTest, PeerCloseIsReportedThenReconnectsOrEndsWithAuto)
{
    for (const bool isAuto : {false, true}) {
        SCOPED_TRACE(isAuto ? "isAuto" : "list entry");
        Recorder events;
        AysncSock client;
        shorten(client);
        TestServer server;
        ASSERT_TRUE(server.ok());
        ASSERT_TRUE(client.addServerInfo(kLoopback, server.port()));
        ASSERT_TRUE(client.InitialInstance(kLoopback, server.port(), events.callback(), isAuto));
        const int first = server.accept();
        ASSERT_GE(first, 0);
        ASSERT_TRUE(writeAll(first, "bye"));
        ::shutdown(first, SHUT_RDWR);

        ASSERT_TRUE(events.waitForCloses(1));
        EXPECT_EQ(events.data(), QByteArray("bye"));
        if (isAuto) {
            EXPECT_TRUE(eventually([&] { return !client.getThreadStatus(); }));
            EXPECT_LT(server.accept(300), 0) << "no reconnection with isAuto";
        } else {
            EXPECT_GE(server.accept(), 0) << "reconnects at once";
            EXPECT_TRUE(client.getThreadStatus());
        }
        EXPECT_TRUE(events.statuses().empty());
    }
}

// The server closes with more bytes out than one read takes. The client
// writes into the closed link while it reads them, and the server refuses
// the next write: that is the server's close, after every byte it sent,
// not an error, and the refused buffer goes out on the next link.
TEST_F(AysncSockTest, AWriteRefusedAfterTheServersCloseIsItsClose)
{
    std::mutex mutex;
    std::condition_variable changed;
    bool held = false;     // GUARDED_BY mutex: the thread waits in the first callback
    bool release = false;  // GUARDED_BY mutex
    QByteArray data;       // GUARDED_BY mutex
    int closes = 0;        // GUARDED_BY mutex
    std::vector<int> statuses;  // GUARDED_BY mutex
    std::vector<quint64> ends;  // GUARDED_BY mutex: the last buffer written on each link
    AysncSock client;
    shorten(client);
    TestServer server;
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(client.addServerInfo(kLoopback, server.port()));
    ASSERT_TRUE(client.InitialInstance(
        kLoopback, server.port(),
        [&](const char* bytes, int length) {
            std::unique_lock lock(mutex);
            if (!bytes)
                statuses.push_back(length);
            else if (length == 0)
                ++closes;
            else
                data.append(bytes, length);
            if (bytes && length > 0 && !std::exchange(held, true)) {
                changed.notify_all();
                changed.wait(lock, [&] { return release; });
            }
            changed.notify_all();
        },
        false,
        [&](quint64, quint64 last) {
            std::lock_guard lock(mutex);
            ends.push_back(last);
            changed.notify_all();
        }));
    const auto waitFor = [&](const std::function<bool()>& condition) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, kHang, condition);
    };

    const int first = server.accept();
    ASSERT_GE(first, 0);
    ASSERT_TRUE(writeAll(first, "h"));
    ASSERT_TRUE(waitFor([&] { return held; }));
    // While the thread is held: two buffers wait, and the server sends three
    // reads' worth and closes before either comes in.
    ASSERT_TRUE(client.sendNetAsk("a"));
    ASSERT_TRUE(client.sendNetAsk("b"));
    const QByteArray rest(AysncSock::kRecvBufferSize * 3, 'r');
    ASSERT_TRUE(writeAll(first, rest));
    ::shutdown(first, SHUT_RDWR);
    {
        std::lock_guard lock(mutex);
        release = true;
        changed.notify_all();
    }

    const int second = server.accept();
    ASSERT_GE(second, 0);
    EXPECT_EQ(readExactly(second, 1), QByteArray("b"));
    std::lock_guard lock(mutex);
    EXPECT_EQ(data, "h" + rest);
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(statuses.empty()) << statuses.front();
    EXPECT_EQ(ends, std::vector<quint64>{1}) << "a went over the closed link, b did not";
}

// Each link's end comes after its last bytes and before the next link's,
// with the buffers written whole by then: the server's close, an idle
// period and the thread's end alike.
TEST_F(AysncSockTest, EveryLinkEndIsReportedBetweenItsBytesAndTheNextLinks)
{
    std::mutex mutex;
    QStringList events;  // GUARDED_BY mutex
    const auto add = [&](const QString& event) {
        std::lock_guard lock(mutex);
        events.append(event);
    };
    const auto seen = [&] {
        std::lock_guard lock(mutex);
        return events;
    };
    AysncSock client;
    shorten(client);
    // Three seconds: each link's bytes come well before its idle end.
    client.m_nNetAliveTimeout = 30;
    TestServer server;
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(client.addServerInfo(kLoopback, server.port()));
    ASSERT_TRUE(client.InitialInstance(
        kLoopback, server.port(),
        [&](const char* data, int length) {
            if (data && length > 0)
                add(QString::fromLatin1(data, length));
        },
        false, [&](quint64 written, quint64 last) { add(QStringLiteral("end %1 %2").arg(written).arg(last)); }));

    const int first = server.accept();
    ASSERT_GE(first, 0);
    ASSERT_TRUE(client.sendNetAsk("a"));
    EXPECT_EQ(readExactly(first, 1), QByteArray("a"));
    ASSERT_TRUE(writeAll(first, "x"));
    ::shutdown(first, SHUT_RDWR);

    const int second = server.accept();
    ASSERT_GE(second, 0);
    ASSERT_TRUE(writeAll(second, "y"));
    // Nothing more: the idle period ends this link, and the next one opens.
    const int third = server.accept();
    ASSERT_GE(third, 0);
    ASSERT_TRUE(client.sendNetAsk("b"));
    EXPECT_EQ(readExactly(third, 1), QByteArray("b"));
    ASSERT_TRUE(writeAll(third, "z"));
    ASSERT_TRUE(eventually([&] { return seen().size() == 5; }));
    client.EndInstance();
    ASSERT_TRUE(eventually([&] { return !client.hasThread(); }));
    EXPECT_EQ(seen(), (QStringList{QStringLiteral("x"), QStringLiteral("end 1 1"), QStringLiteral("y"),
                                   QStringLiteral("end 1 1"), QStringLiteral("z"), QStringLiteral("end 2 2")}));
}

// With the listen queue of a backlog-0 server filled, a further connect stays
// in progress (its SYN is dropped) until the queue drains and the client
// retries, about a second later. The ring fills meanwhile. Each buffer
// cancelled or pushed out is reported by its number, the rest go out in order.
TEST_F(AysncSockTest, RingKeepsTheNewestSixWhileTheConnectIsPending)
{
    EXPECT_FALSE(sock.sendNetAsk("early")) << "no thread yet";
    EXPECT_EQ(sock.getAskNum(), 0);

    TestServer server(0);
    ASSERT_TRUE(server.ok());
    const int filler = connectLoopback(server.port());
    ASSERT_GE(filler, 0);
    sock.m_nNetConnTimeout = 5;
    std::mutex mutex;
    QList<quint64> unsent;  // GUARDED_BY mutex
    ASSERT_TRUE(sock.InitialInstance(kLoopback, server.port(), rec.callback(), true, {}, [&](quint64 number) {
        std::lock_guard lock(mutex);
        unsent.append(number);
    }));

    for (const char* piece : {"c1", "c2", "c3"})
        ASSERT_TRUE(sock.sendNetAsk(QByteArrayView(piece)));
    EXPECT_EQ(sock.getAskNum(), 3);
    sock.CancleNetData();
    EXPECT_EQ(sock.getAskNum(), 0);

    for (const char* piece : {"b1", "b2", "b3", "b4", "b5", "b6", "b7"})
        EXPECT_TRUE(sock.sendNetAsk(QByteArrayView(piece)));
    EXPECT_EQ(sock.getAskNum(), 6);
    EXPECT_FALSE(sock.sendNetAsk(QByteArrayView()));
    EXPECT_EQ(sock.getAskNum(), 6);
    EXPECT_EQ(sock.queuedCount(), 10u);

    ASSERT_GE(server.accept(), 0) << "the filler";
    const int peer = server.accept();
    ASSERT_GE(peer, 0);
    EXPECT_EQ(readExactly(peer, 12), QByteArray("b2b3b4b5b6b7"));
    EXPECT_EQ(sock.getAskNum(), 0);
    EXPECT_TRUE(eventually([&] { return sock.lastWritten() == 10; }));
    sock.EndInstance();
    ASSERT_TRUE(eventually([&] { return !sock.hasThread(); }));
    {
        std::lock_guard lock(mutex);
        EXPECT_EQ(unsent, (QList<quint64>{1, 2, 3, 4})) << "c1-c3 cancelled, b1 pushed out";
    }
    ::close(filler);
}

TEST_F(AysncSockTest, EndInstanceStopsAConnectInProgressQuietly)
{
    TestServer server(0);
    ASSERT_TRUE(server.ok());
    const int filler = connectLoopback(server.port());
    ASSERT_GE(filler, 0);
    sock.m_nNetConnTimeout = 600;
    ASSERT_TRUE(sock.InitialInstance(kLoopback, server.port(), rec.callback(), true));
    std::this_thread::sleep_for(200ms);  // most likely in the connect wait by now
    sock.EndInstance();
    EXPECT_TRUE(eventually([&] { return sock.getServerAddr().isNull(); }))
        << "the connect wait does not notice the stop";
    EXPECT_TRUE(rec.statuses().empty()) << "a stop asked for is no failure";
    ::close(filler);
}

TEST_F(AysncSockTest, InitialInstanceFailsWhileTheOldThreadIsEnding)
{
    std::mutex mutex;
    std::condition_variable cv;
    bool inCallback = false;
    bool release = false;
    auto blocking = [&](const char* data, int length) {
        if (!data || length <= 0)
            return;
        std::unique_lock lock(mutex);
        inCallback = true;
        cv.notify_all();
        cv.wait(lock, [&] { return release; });
    };
    AysncSock client;  // after the locals its callback uses
    shorten(client);
    TestServer server;
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(client.InitialInstance(kLoopback, server.port(), blocking, true));
    const int peer = server.accept();
    ASSERT_GE(peer, 0);
    ASSERT_TRUE(writeAll(peer, "x"));
    {
        std::unique_lock lock(mutex);
        ASSERT_TRUE(cv.wait_for(lock, kHang, [&] { return inCallback; }));
    }

    client.EndInstance();
    EXPECT_FALSE(client.getThreadStatus());
    EXPECT_FALSE(client.InitialInstance(kLoopback, server.port(), blocking, true))
        << "the old thread is still inside the callback";

    {
        std::lock_guard lock(mutex);
        release = true;
    }
    cv.notify_all();
    EXPECT_TRUE(eventually([&] { return client.InitialInstance(kLoopback, server.port(), blocking, true); }));
    EXPECT_TRUE(client.getThreadStatus());
    EXPECT_GE(server.accept(), 0);
}

TEST_F(AysncSockTest, SilentLinkIsReopenedOnceThenReportsStatusTwo)
{
    sock.m_nNetAliveTimeout = 3;
    TestServer server;
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(sock.InitialInstance(kLoopback, server.port(), rec.callback(), true));
    const int first = server.accept();
    ASSERT_GE(first, 0);
    const int second = server.accept();
    ASSERT_GE(second, 0) << "no reconnection after the first idle period";
    EXPECT_TRUE(peerClosed(first));
    ASSERT_TRUE(rec.waitForStatuses(1));
    EXPECT_EQ(rec.statuses(), std::vector<int>{AysncSock::kStatusIdleTimeout});
    EXPECT_TRUE(peerClosed(second));
    EXPECT_TRUE(eventually([&] { return sock.getServerAddr().isNull(); }));
    EXPECT_LT(server.accept(300), 0);
}

TEST_F(AysncSockTest, BytesBetweenIdlePeriodsKeepTheThreadReconnecting)
{
    // Two seconds: the idle time runs from the connect, before this thread
    // accepts and answers, which a loaded machine may delay.
    sock.m_nNetAliveTimeout = 20;
    TestServer server;
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(sock.InitialInstance(kLoopback, server.port(), rec.callback(), true));
    for (int i = 0; i < 3; ++i) {
        const int peer = server.accept();
        ASSERT_GE(peer, 0) << "connection " << i;
        ASSERT_TRUE(writeAll(peer, "k"));
    }
    EXPECT_TRUE(rec.statuses().empty());
    EXPECT_TRUE(sock.getThreadStatus());
}

// ---- waking, back-off ------------------------------------------------------

// The loop sleeps ten minutes between passes here: only the wake-up of a
// queued buffer can make the request leave in time.
TEST_F(AysncSockTest, QueuedBufferWakesTheSleepingThread)
{
    sock.m_nPassWaitMs = 600000;
    sock.m_nNetAliveTimeout = 6000;
    TestServer server;
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(sock.InitialInstance(kLoopback, server.port(), rec.callback(), true));
    const int peer = server.accept();
    ASSERT_GE(peer, 0);
    std::this_thread::sleep_for(300ms);  // the thread is asleep in its pass by now
    for (const char* request : {"first", "second"}) {
        ASSERT_TRUE(sock.sendNetAsk(QByteArrayView(request)));
        EXPECT_EQ(readExactly(peer, qsizetype(std::strlen(request))), QByteArray(request));
        std::this_thread::sleep_for(200ms);
    }
    const auto asked = std::chrono::steady_clock::now();
    sock.EndInstance();
    EXPECT_TRUE(eventually([&] { return sock.getServerAddr().isNull(); }));
    EXPECT_LT(std::chrono::steady_clock::now() - asked, kHang) << "the stop wakes it too";
}

// Accepts connections and resets each at once, counting them.
class ResettingServer {
public:
    ResettingServer()
    {
        m_fd = listenLoopback(64, &m_port);
        m_thread = std::thread([this] {
            while (!m_stop) {
                if (!readable(m_fd, 20))
                    continue;
                const int fd = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
                if (fd < 0)
                    continue;
                const linger reset{1, 0};
                ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
                ::close(fd);
                ++m_accepted;
            }
        });
    }
    ~ResettingServer()
    {
        m_stop = true;
        m_thread.join();
        ::close(m_fd);
    }
    quint16 port() const { return m_port; }
    int accepted() const { return m_accepted; }

private:
    int m_fd = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_accepted{0};
    std::thread m_thread;
};

// Collects the socket client's log lines.
class SockLog {
public:
    SockLog() { s_lines = &m_lines; s_previous = qInstallMessageHandler(&SockLog::handle); }
    ~SockLog()
    {
        qInstallMessageHandler(s_previous);
        s_lines = nullptr;
    }
    QStringList lines() const
    {
        std::lock_guard lock(s_mutex);
        return m_lines;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        if (type != QtDebugMsg && context.category && QByteArrayView(context.category) == "qnv.net.sock") {
            std::lock_guard lock(s_mutex);
            if (s_lines)
                s_lines->append(text);
        }
    }
    QStringList m_lines;
    static inline std::mutex s_mutex;
    static inline QStringList* s_lines = nullptr;
    static inline QtMessageHandler s_previous = nullptr;
};

// A server that resets every connection: the reconnections space out
// (doubling delays, here from 50 ms up to 0.4 s) instead of looping flat
// out, and the log has one line when the link starts failing, one when it
// works again.
TEST_F(AysncSockTest, ReconnectionsBackOffWithOneLogLinePerChange)
{
    SockLog log;
    sock.m_fBackoffFirst = 0.05;
    sock.m_fBackoffCap = 0.4;
    // Enough attempts and time for each that a busy machine, where the
    // reset can come before the connection counts as made, does not end
    // the thread early.
    sock.m_nNetConnRepCount = 20;
    sock.m_nNetConnTimeout = 5;
    ResettingServer storm;
    ASSERT_TRUE(sock.addServerInfo(kLoopback, storm.port()));
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(sock.InitialInstance(kLoopback, storm.port(), rec.callback(), false));
    // Three attempts (at once, then after 0.05 and 0.1 s, each less a fifth
    // of jitter at most) take at least 0.12 s, however busy the machine is.
    ASSERT_TRUE(eventually([&] { return storm.accepted() >= 3; }, 20s));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 120ms);
    // The next delays are 0.2, then 0.4 s, each less a fifth of jitter at
    // most: in t seconds at most 2 + t / 0.32 more attempts (the next one
    // may be due at once, one more may be on its way), three in 0.6 s, where
    // without back-off there would be hundreds. t is the time that really
    // passed, which a loaded machine stretches.
    const int three = storm.accepted();
    const auto slept = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(600ms);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - slept).count();
    const int bound = 2 + int(seconds / 0.32);
    EXPECT_LE(storm.accepted() - three, bound) << "in " << seconds << " s";
    EXPECT_EQ(log.lines().size(), 1) << qPrintable(log.lines().join(u'\n'));
    EXPECT_TRUE(log.lines().value(0).contains(QStringLiteral("failing")));

    // The same client against a working server: it connects at once (the
    // delays are the failing server's), and bytes end the failing state.
    sock.EndInstance();
    ASSERT_TRUE(eventually([&] { return sock.getServerAddr().isNull(); }));
    TestServer server;
    ASSERT_TRUE(sock.InitialInstance(kLoopback, server.port(), rec.callback(), true));
    const int peer = server.accept();
    ASSERT_GE(peer, 0);
    ASSERT_TRUE(writeAll(peer, "ok"));
    EXPECT_TRUE(rec.waitForData("ok"));
    EXPECT_EQ(log.lines().size(), 1) << "another server's link";
}

// A stop asked for during a long back-off wait ends the thread at once.
TEST_F(AysncSockTest, EndInstanceCutsABackOffWaitShort)
{
    sock.m_fBackoffFirst = 600;
    sock.m_fBackoffCap = 600;
    sock.m_nNetConnRepCount = 5;
    ASSERT_TRUE(sock.InitialInstance(kLoopback, unusedPort(), rec.callback(), true));
    std::this_thread::sleep_for(300ms);  // most likely refused once and waiting ten minutes by now
    EXPECT_TRUE(sock.getThreadStatus());
    sock.EndInstance();
    EXPECT_TRUE(eventually([&] { return sock.getServerAddr().isNull(); }));
    EXPECT_TRUE(rec.statuses().empty());
}

TEST_F(AysncSockTest, ServerListLimitsFailureCountingAndRandomPick)
{
    EXPECT_EQ(sock.getCurSerInfoIndex(), -1);
    EXPECT_FALSE(sock.getRandomServerAddr());
    EXPECT_EQ(sock.changeConnTimes(QStringLiteral("a.example"), 1), 0);

    for (int i = 0; i < AysncSock::kMaxServerCount; ++i)
        EXPECT_TRUE(sock.addServerInfo(QStringLiteral("10.0.0.%1").arg(i), quint16(1000 + i)));
    EXPECT_FALSE(sock.addServerInfo(QStringLiteral("10.0.1.1"), 1)) << "25th entry";
    EXPECT_EQ(sock.serverList().size(), std::size_t(AysncSock::kMaxServerCount));
    sock.clearServerInfo();
    EXPECT_TRUE(sock.serverList().empty());

    const QString longName = QString(60, QLatin1Char('m')) + QStringLiteral(".market.example.com");
    ASSERT_TRUE(sock.addServerInfo(longName, 7));
    EXPECT_EQ(sock.serverList().at(0).address, longName) << "addresses are kept whole";
    sock.clearServerInfo();

    const QString a = QStringLiteral("a.example"), b = QStringLiteral("b.example"), c = QStringLiteral("c.example");
    sock.addServerInfo(a, 1);
    sock.addServerInfo(b, 2);
    sock.addServerInfo(c, 3);
    EXPECT_EQ(sock.changeConnTimes(a, 1), 3);
    EXPECT_EQ(sock.changeConnTimes(a, 1), 3);
    EXPECT_EQ(sock.changeConnTimes(a, 1), 2) << "third failure removes it";
    auto list = sock.serverList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].address, c) << "the last entry moves into the gap";
    EXPECT_EQ(list[0].port, 3);
    EXPECT_EQ(list[1].address, b);

    EXPECT_EQ(sock.changeConnTimes(a, 1), 2) << "unknown address";
    EXPECT_EQ(sock.changeConnTimes(b, 3), 2) << "known address, other port";
    EXPECT_EQ(sock.serverList()[1].failures, 0);

    // Removing the last entry itself.
    sock.m_nMaxConnTimes = 1;
    EXPECT_EQ(sock.changeConnTimes(b, 2), 1);
    list = sock.serverList();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].address, c);
    sock.addServerInfo(a, 1);
    sock.addServerInfo(b, 2);

    std::vector<int> seen(3, 0);
    for (int i = 0; i < 600; ++i) {
        const int index = sock.getCurSerInfoIndex();
        ASSERT_GE(index, 0);
        ASSERT_LT(index, 3);
        ++seen[index];
    }
    for (int i = 0; i < 3; ++i)
        EXPECT_GT(seen[i], 100) << "index " << i << " picked " << seen[i] << " times of 600";
}

// A server that failed is not drawn again while another listed one has not
// failed: the next thread goes to the live one, every time. Once the dead
// one failed, a later phase on it (every entry failing) makes one attempt.
TEST_F(AysncSockTest, FailedServerIsNotDrawnWhileAnotherHasNotFailed)
{
    sock.m_fBackoffFirst = 0.01;
    sock.m_nNetConnRepCount = 5;
    const quint16 dead = unusedPort();
    ASSERT_TRUE(sock.addServerInfo(kLoopback, dead));
    ASSERT_TRUE(sock.InitialInstance(QString(), 0, rec.callback(), false));
    ASSERT_TRUE(rec.waitForStatuses(1));
    ASSERT_TRUE(eventually([&] { return sock.getServerAddr().isNull(); }));

    TestServer live;
    ASSERT_TRUE(live.ok());
    ASSERT_TRUE(sock.addServerInfo(kLoopback, live.port()));
    for (int i = 0; i < 40; ++i) {
        const auto drawn = sock.getRandomServerAddr();
        ASSERT_TRUE(drawn);
        ASSERT_EQ(drawn->port, live.port()) << "draw " << i;
        ASSERT_EQ(sock.serverList().at(size_t(sock.getCurSerInfoIndex())).port, live.port()) << "draw " << i;
    }
    ASSERT_TRUE(sock.InitialInstance(QString(), 0, rec.callback(), false));
    EXPECT_EQ(sock.getserverPort(), live.port());
    EXPECT_GE(live.accept(), 0);
    sock.EndInstance();
    ASSERT_TRUE(eventually([&] { return sock.getServerAddr().isNull(); }));

    // Every entry failing (the dead one twice): a thread still starts, and
    // its phase makes one attempt: with five, the second would wait out a
    // back-off delay far beyond the test's patience.
    sock.clearServerInfo();
    sock.addServerInfo(kLoopback, dead);
    sock.addServerInfo(kLoopback, dead);
    sock.m_fBackoffFirst = 3600;
    sock.m_fBackoffCap = 3600;
    ASSERT_TRUE(sock.InitialInstance(QString(), 0, rec.callback(), false));
    EXPECT_TRUE(rec.waitForStatuses(2)) << "status 1 after one attempt";
}

// ---- HTTP proxy -----------------------------------------------------------

// A fake proxy shows the request byte for byte and answers in two pieces, the
// second carrying the blank line and the first tunnelled bytes together.
TEST_F(AysncSockTest, ConnectRequestCarriesCredentialsOnlyWhenConfigured)
{
    const struct {
        const char* userinfo;
        QByteArray authLine;
        const char* replyLine;
    } cases[] = {
        {"", "", "HTTP/1.0 200 Connection established\r\n"},
        {"alice:s3cret@", "Proxy-Authorization: Basic YWxpY2U6czNjcmV0\r\n", "HTTP/1.0 200 OK\r\n"},
        {"bob@", "Proxy-Authorization: Basic Ym9iOg==\r\n", "HTTP/1.1 200 Connection established\r\n"},
        {":only@", "Proxy-Authorization: Basic Om9ubHk=\r\n", "HTTP/1.1 200 OK\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.userinfo);
        TestServer proxy;
        ASSERT_TRUE(proxy.ok());
        setProxyEnv("http://" + QByteArray(c.userinfo) + "127.0.0.1:" + QByteArray::number(proxy.port()));
        Recorder events;
        AysncSock client;
        shorten(client);
        ASSERT_TRUE(client.InitialInstance(QStringLiteral("quotes.example"), 4321, events.callback(), true));

        const int conn = proxy.accept();
        ASSERT_GE(conn, 0);
        EXPECT_EQ(readHead(conn), "CONNECT quotes.example:4321 HTTP/1.0\r\n" + c.authLine + "\r\n");
        ASSERT_TRUE(writeAll(conn, c.replyLine));
        std::this_thread::sleep_for(50ms);
        ASSERT_TRUE(writeAll(conn, "Proxy-agent: fake\r\n\r\nEARLY"));
        EXPECT_TRUE(events.waitForData("EARLY")) << "got: " << events.data().constData();

        ASSERT_TRUE(client.sendNetAsk("ping"));
        EXPECT_EQ(readExactly(conn, 4), QByteArray("ping"));
        ASSERT_TRUE(writeAll(conn, "pong"));
        EXPECT_TRUE(events.waitForData("EARLYpong"));
        EXPECT_TRUE(events.statuses().empty());
    }
}

TEST_F(AysncSockTest, ProxyFailuresReportTheirStatusForEachAttempt)
{
    enum class Proxy { Unreachable, Refuses, ClosesMidHead };
    const struct {
        const char* name;
        Proxy behaviour;
        std::vector<int> statuses;
    } cases[] = {
        {"unreachable", Proxy::Unreachable, {3, 3, 1}},
        {"refuses CONNECT", Proxy::Refuses, {5, 5, 1}},
        {"closes mid-head", Proxy::ClosesMidHead, {5, 5, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestServer proxy;
        ASSERT_TRUE(proxy.ok());
        const quint16 port = c.behaviour == Proxy::Unreachable ? unusedPort() : proxy.port();
        setProxyEnv("http://127.0.0.1:" + QByteArray::number(port));
        Recorder events;
        AysncSock client;
        shorten(client);
        ASSERT_TRUE(client.InitialInstance(kLoopback, 4321, events.callback(), true));
        if (c.behaviour != Proxy::Unreachable) {
            for (int attempt = 0; attempt < client.m_nNetConnRepCount; ++attempt) {
                const int conn = proxy.accept();
                ASSERT_GE(conn, 0) << "attempt " << attempt;
                EXPECT_TRUE(readHead(conn).startsWith("CONNECT 127.0.0.1:4321 HTTP/1.0\r\n"));
                writeAll(conn, c.behaviour == Proxy::Refuses
                                   ? QByteArray("HTTP/1.0 403 Forbidden\r\n\r\n")
                                   : QByteArray("HTTP/1.0 200 OK\r\n"));
                ::shutdown(conn, SHUT_RDWR);
            }
        }
        ASSERT_TRUE(events.waitForStatuses(c.statuses.size()));
        EXPECT_TRUE(eventually([&] { return client.getServerAddr().isNull(); }));
        EXPECT_EQ(events.statuses(), c.statuses);
        EXPECT_TRUE(events.data().isEmpty()) << "a proxy's refusal is no market data";
        if (c.behaviour != Proxy::Unreachable) {
            EXPECT_LT(proxy.accept(200), 0);
        }
    }
}

// A real tinyproxy in the foreground with a generated configuration. Started
// with plain fork and exec: the child only redirects its output and execs.
class TinyProxy {
public:
    static constexpr const char* kProgram = "/usr/bin/tinyproxy";

    bool start(quint16 connectPort, bool basicAuth)
    {
        if (!m_dir.isValid())
            return false;
        m_port = unusedPort();
        QByteArray config = "Port " + QByteArray::number(m_port) + "\n"
                            "Listen 127.0.0.1\n"
                            "Timeout 10\n"
                            "MaxClients 8\n"
                            "LogLevel Critical\n"
                            "Allow 127.0.0.1\n"
                            "ConnectPort " + QByteArray::number(connectPort) + "\n";
        if (basicAuth)
            config += "BasicAuth alice s3cret\n";
        const QByteArray path = QFile::encodeName(m_dir.filePath(QStringLiteral("tinyproxy.conf")));
        QFile file(QFile::decodeName(path));
        if (!file.open(QIODevice::WriteOnly) || file.write(config) != config.size())
            return false;
        file.close();

        const int devNull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        std::array<char*, 5> argv{const_cast<char*>(kProgram), const_cast<char*>("-d"),
                                  const_cast<char*>("-c"), const_cast<char*>(path.constData()), nullptr};
        m_pid = ::fork();
        if (m_pid == 0) {
            if (devNull >= 0) {
                ::dup2(devNull, STDOUT_FILENO);
                ::dup2(devNull, STDERR_FILENO);
            }
            ::execv(kProgram, argv.data());
            ::_exit(127);
        }
        if (devNull >= 0)
            ::close(devNull);
        if (m_pid < 0)
            return false;
        return eventually([&] {
            const int fd = connectLoopback(m_port);
            if (fd >= 0)
                ::close(fd);
            return fd >= 0;
        });
    }
    quint16 port() const { return m_port; }
    ~TinyProxy()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }

private:
    QTemporaryDir m_dir;
    pid_t m_pid = -1;
    quint16 m_port = 0;
};

TEST_F(AysncSockTest, TunnelsThroughTinyproxy)
{
    if (!QFileInfo::exists(QString::fromLatin1(TinyProxy::kProgram)))
        GTEST_SKIP() << "tinyproxy is not installed";
    const struct {
        const char* name;
        bool basicAuth;
        const char* userinfo;
        bool portAllowed;
        bool tunnels;
    } cases[] = {
        {"open proxy", false, "", true, true},
        {"credentials accepted", true, "alice:s3cret@", true, true},
        {"wrong password", true, "alice:wrong@", true, false},
        {"credentials missing", true, "", true, false},
        {"port not allowed", false, "", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestServer target;
        ASSERT_TRUE(target.ok());
        TinyProxy proxy;
        ASSERT_TRUE(proxy.start(c.portAllowed ? target.port() : quint16(target.port() ^ 1), c.basicAuth));
        setProxyEnv("http://" + QByteArray(c.userinfo) + "127.0.0.1:" + QByteArray::number(proxy.port()));
        Recorder events;
        AysncSock client;
        shorten(client);
        client.m_nNetConnRepCount = 1;
        ASSERT_TRUE(client.InitialInstance(kLoopback, target.port(), events.callback(), true));

        if (!c.tunnels) {
            ASSERT_TRUE(events.waitForStatuses(2));
            EXPECT_EQ(events.statuses(),
                      (std::vector<int>{AysncSock::kStatusIoError, AysncSock::kStatusConnectFailed}));
            EXPECT_TRUE(events.data().isEmpty());
            EXPECT_LT(target.accept(100), 0);
            continue;
        }
        const int peer = target.accept();
        ASSERT_GE(peer, 0);
        // The server speaks first, so its bytes may come with the proxy's reply.
        ASSERT_TRUE(writeAll(peer, "HELLO"));
        EXPECT_TRUE(events.waitForData("HELLO")) << "got: " << events.data().constData();
        ASSERT_TRUE(client.sendNetAsk("ping"));
        EXPECT_EQ(readExactly(peer, 4), QByteArray("ping"));
        ASSERT_TRUE(writeAll(peer, "pong"));
        EXPECT_TRUE(events.waitForData("HELLOpong"));
        EXPECT_TRUE(events.statuses().empty());
    }
}

} // namespace

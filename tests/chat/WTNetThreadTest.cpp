// The chat connection on its own: its ring, its start and end, giving up
// on an unreachable server and coming back after the server closed a link.

#include "chat/WTNetThread.h"

#include "ChatTestSupport.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QtCore/QLoggingCategory>
#include <QtCore/QMutex>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

#include <atomic>

using chattest::closedPort;

namespace {

class WTNetThreadTest : public chattest::QuietChatTest {};

} // namespace

TEST_F(WTNetThreadTest, RefusesWithoutAThreadAndKeepsTheFirstThread)
{
    WTNetThread connection;
    // Before IM_InitialInstance there is no thread to send for, so the send is refused, and the
    // count of 0 shows that the refused buffer was not kept for a later start.
    EXPECT_FALSE(connection.IM_SendNetAsk("abc"));
    EXPECT_EQ(connection.IM_getAskNum(), 0);
    // A full second between attempts keeps the connection trying while the ring is filled; the
    // next test shows that one which has given up refuses sends and counts 0.
    connection.tunables.retryDelayMs = 1000;
    ASSERT_TRUE(connection.IM_InitialInstance(QStringLiteral("127.0.0.1"), closedPort(), false, {}));
    // While the first thread runs, a second start returns false even though it names another port.
    EXPECT_FALSE(connection.IM_InitialInstance(QStringLiteral("127.0.0.1"), 1, false, {}));
    // An empty buffer is refused even with the thread running, so it cannot take a slot in the
    // ring.
    EXPECT_FALSE(connection.IM_SendNetAsk(QByteArrayView()));
    // Without a link the ring fills; the 17th buffer drops the first.
    for (int i = 0; i < WTNetThread::kRingSize + 1; ++i)
        EXPECT_TRUE(connection.IM_SendNetAsk(QByteArray(1, char(i))));
    // The loop runs for i = 0 to 16. The last send finds 16 buffers waiting and still returns
    // true, so a caller learns nothing of the dropped one from the result.
    EXPECT_EQ(connection.IM_getAskNum(), WTNetThread::kRingSize);
}

TEST_F(WTNetThreadTest, GivesUpOnAnUnreachableServerAndStartsAgainWhenAsked)
{
    WTNetThread connection;
    connection.tunables.retryDelayMs = 10;
    // Atomic because the handler sets it from the connection's side while the test polls it.
    std::atomic<bool> ended{false};
    WTNetThread::Events events;
    events.ended = [&] { ended = true; };
    ASSERT_TRUE(connection.IM_InitialInstance(QStringLiteral("127.0.0.1"), closedPort(), false, events));
    EXPECT_TRUE(connection.IM_SendNetAsk("x"));
    ASSERT_TRUE(qnvtest::waitUntil([&] { return ended.load(); }));
    // Nothing waits again after ended was seen, so by then the connection must already count as
    // stopped, with the unsent "x" discarded from the ring.
    EXPECT_FALSE(connection.isRunning());
    EXPECT_EQ(connection.IM_getAskNum(), 0);
    EXPECT_FALSE(connection.IM_SendNetAsk("x"));
    // Giving up is not final for the object: the same connection accepts a new start, and has to
    // report itself running as soon as that call returns.
    EXPECT_TRUE(connection.IM_InitialInstance(QStringLiteral("127.0.0.1"), closedPort(), false, {}));
    EXPECT_TRUE(connection.isRunning());
}

TEST_F(WTNetThreadTest, SendsInOrderAndReconnectsAfterTheServerClosed)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    WTNetThread connection;
    connection.tunables.retryDelayMs = 10;
    QMutex mutex;
    QByteArray received;        // guarded by mutex
    QList<quint64> links;       // guarded by mutex
    QList<quint64> lost;        // guarded by mutex
    WTNetThread::Events events;
    // Bytes are appended, as TCP may deliver one answer in several pieces. The lock is needed
    // because the test's polling reads the same array.
    events.received = [&](quint64, const QByteArray& bytes) {
        QMutexLocker lock(&mutex);
        received += bytes;
    };
    events.connected = [&](quint64 link, const QString& address, quint16) {
        QMutexLocker lock(&mutex);
        links.append(link);
        EXPECT_EQ(address, QStringLiteral("127.0.0.1"));
    };
    events.lost = [&](quint64 link) {
        QMutexLocker lock(&mutex);
        lost.append(link);
    };
    ASSERT_TRUE(connection.IM_InitialInstance(QStringLiteral("127.0.0.1"), server.serverPort(), false, events));
    // These go out right after the start, whether or not the link is up yet; the ring holds them
    // until it is.
    for (const char* part : {"one,", "two,", "three"})
        connection.IM_SendNetAsk(part);
    // A connection already accepted shows as pending; otherwise each try blocks for at most 20 ms
    // before waitUntil asks again.
    ASSERT_TRUE(qnvtest::waitUntil([&] { return server.hasPendingConnections() || server.waitForNewConnection(20); }));
    QTcpSocket* peer = server.nextPendingConnection();
    QByteArray got;
    // The stream does not keep the borders between buffers, so reads add up until the whole text
    // is there. A swapped or repeated part would never give an equal text.
    ASSERT_TRUE(qnvtest::waitUntil([&] {
        got += peer->readAll();
        return got == "one,two,three";
    }));
    peer->write("answer");
    ASSERT_TRUE(qnvtest::waitUntil([&] {
        QMutexLocker lock(&mutex);
        return received == "answer";
    }));
    // The server ends the link: the connection reports it and comes back.
    peer->disconnectFromHost();
    // nextPendingConnection already took the first link, so a pending one now can only be the
    // reconnect.
    ASSERT_TRUE(qnvtest::waitUntil([&] { return server.hasPendingConnections() || server.waitForNewConnection(20); }));
    // The server may see the new link before the connected handler has run, hence a second wait.
    ASSERT_TRUE(qnvtest::waitUntil([&] {
        QMutexLocker lock(&mutex);
        return links.size() == 2;
    }));
    // Held to the end of the comparisons so that no handler changes the lists meanwhile. Just one
    // loss is expected, that of the first link, and the newer link has the higher number.
    QMutexLocker lock(&mutex);
    EXPECT_EQ(lost, QList<quint64>{links.first()});
    EXPECT_GT(links.last(), links.first());
    EXPECT_EQ(connection.linkNumber(), links.last());
}

// With TLS asked for, a server that does not speak it never gets a link:
// the connection gives up rather than talk in the clear.
TEST_F(WTNetThreadTest, TlsNeverFallsBackToPlainText)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    // Runs for each attempt, from the event loop: plain text arrives where the client expects a
    // TLS handshake, then the link closes.
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        while (QTcpSocket* socket = server.nextPendingConnection()) {
            socket->write("HTTP/1.0 400 Bad Request\r\n\r\n");
            socket->disconnectFromHost();
        }
    });
    WTNetThread connection;
    connection.tunables.retryDelayMs = 10;
    // Two attempts are enough to show that a failed handshake is not followed by a plain retry.
    connection.tunables.connectAttempts = 2;
    std::atomic<bool> connected{false};
    std::atomic<bool> ended{false};
    WTNetThread::Events events;
    events.connected = [&](quint64, const QString&, quint16) { connected = true; };
    events.ended = [&] { ended = true; };
    ASSERT_TRUE(connection.IM_InitialInstance(QStringLiteral("127.0.0.1"), server.serverPort(), true, events));
    EXPECT_TRUE(connection.IM_SendNetAsk("secret"));
    ASSERT_TRUE(qnvtest::waitUntil([&] { return ended.load(); }));
    // Read only after ended, when no attempt is left that could still set it.
    EXPECT_FALSE(connected.load());
}

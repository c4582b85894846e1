// The peer launcher: every start is a fresh process with fresh state, and a
// peer that fails, dies or hangs is seen.
#include "peers/PeerProcess.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpSocket>

#include <csignal>

#include <signal.h>

namespace {

// A peer whose "ports" line tells how often its module has started a peer,
// its process id and its first argument's behaviour: "quit" leaves before the
// line, "stubborn" ignores SIGTERM and the end of its stdin.
constexpr char kFixturePeer[] = R"(import json, os, signal, sys, time
STARTS = [0]

def main(argv):
    STARTS[0] += 1
    mode = argv[0] if argv else ""
    if mode == "quit":
        sys.exit(3)
    if mode == "stubborn":
        signal.signal(signal.SIGTERM, signal.SIG_IGN)
    print(json.dumps({"starts": STARTS[0], "pid": os.getpid(), "args": len(argv)}), flush=True)
    while os.read(0, 4096):
        pass
    while mode == "stubborn":
        time.sleep(1)
    os._exit(0)

if __name__ == "__main__":
    main(sys.argv[1:])
)";

class PeerProcessTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        QFile file(s_dir->filePath(QStringLiteral("launcher_fixture_peer.py")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kFixturePeer);
    }
    static void TearDownTestSuite()
    {
        delete s_dir;
        s_dir = nullptr;
    }
    static QString fixture() { return s_dir->filePath(QStringLiteral("launcher_fixture_peer.py")); }

    static bool gone(qint64 pid) { return ::kill(static_cast<pid_t>(pid), 0) != 0; }

    static QTemporaryDir* s_dir;
};

QTemporaryDir* PeerProcessTest::s_dir = nullptr;

TEST_F(PeerProcessTest, EveryStartIsAFreshProcessThatLeavesWhenStopped)
{
    PeerProcess first;
    ASSERT_TRUE(first.start(fixture(), {QStringLiteral("a"), QStringLiteral("b")})) << qPrintable(first.errorString());
    PeerProcess second;
    ASSERT_TRUE(second.start(fixture())) << qPrintable(second.errorString());

    // Module state starts afresh in each peer, and each is its own process.
    EXPECT_EQ(first.port(QStringLiteral("starts")), 1);
    EXPECT_EQ(second.port(QStringLiteral("starts")), 1);
    EXPECT_EQ(first.port(QStringLiteral("args")), 2);
    EXPECT_EQ(second.port(QStringLiteral("args")), 0);
    EXPECT_EQ(first.processId(), first.port(QStringLiteral("pid")));
    EXPECT_NE(first.processId(), second.processId());
    EXPECT_TRUE(first.isRunning());

    const qint64 pid = first.processId();
    first.stop();
    EXPECT_FALSE(first.isRunning());
    EXPECT_TRUE(qnvtest::waitUntil([&] { return gone(pid); }));
    EXPECT_TRUE(second.isRunning());
}

TEST_F(PeerProcessTest, APeerThatDiesIsSeen)
{
    PeerProcess peer;
    ASSERT_TRUE(peer.start(QStringLiteral("market_peer.py"))) << qPrintable(peer.errorString());
    ASSERT_FALSE(peer.stats().isEmpty());

    ::kill(static_cast<pid_t>(peer.processId()), SIGKILL);
    EXPECT_TRUE(qnvtest::waitUntil([&] { return !peer.isRunning(); }));
    EXPECT_TRUE(peer.stats().isEmpty());
    EXPECT_EQ(peer.errorString(), QStringLiteral("peer not running"));
}

// A test's own peer may share its file name with a peer of another folder
// (another test's, or the same test's in an earlier run): each start runs
// the file it names.
TEST_F(PeerProcessTest, AScriptRunsFromItsOwnFolderBesideANamesakeElsewhere)
{
    QTemporaryDir dir;
    QFile namesake(dir.filePath(QStringLiteral("launcher_fixture_peer.py")));
    ASSERT_TRUE(namesake.open(QIODevice::WriteOnly));
    namesake.write("import json, os\n"
                   "def main(argv):\n"
                   "    print(json.dumps({\"namesake\": 1}), flush=True)\n"
                   "    while os.read(0, 4096):\n"
                   "        pass\n");
    namesake.close();

    for (const QString& script : {fixture(), namesake.fileName(), fixture()}) {
        PeerProcess peer;
        ASSERT_TRUE(peer.start(script)) << qPrintable(peer.errorString());
        EXPECT_EQ(peer.port(QStringLiteral("namesake")), script == fixture() ? 0 : 1) << qPrintable(script);
        EXPECT_EQ(peer.port(QStringLiteral("starts")), script == fixture() ? 1 : 0) << qPrintable(script);
    }
}

TEST_F(PeerProcessTest, AFailedStartSaysWhyAndTheNextStartWorks)
{
    QTemporaryDir dir;
    QFile broken(dir.filePath(QStringLiteral("launcher_broken_peer.py")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("def main(argv:\n");
    broken.close();

    const struct {
        QString script;
        QStringList args;
        QString error;
    } cases[] = {
        {fixture(), {QStringLiteral("quit")}, QStringLiteral("printed no ports line")},
        {broken.fileName(), {}, QStringLiteral("SyntaxError")},
        {dir.filePath(QStringLiteral("launcher_missing_peer.py")), {}, QStringLiteral("did not start")},
    };
    for (const auto& c : cases) {
        PeerProcess peer;
        EXPECT_FALSE(peer.start(c.script, c.args)) << qPrintable(c.script);
        EXPECT_TRUE(peer.errorString().contains(c.error)) << qPrintable(peer.errorString());
        EXPECT_FALSE(peer.isRunning());
    }
    PeerProcess peer;
    EXPECT_TRUE(peer.start(fixture())) << qPrintable(peer.errorString());
}

TEST_F(PeerProcessTest, AHangingPeerIsKilled)
{
    PeerProcess peer;
    ASSERT_TRUE(peer.start(fixture(), {QStringLiteral("stubborn")})) << qPrintable(peer.errorString());
    const qint64 pid = peer.processId();
    peer.stop();
    EXPECT_FALSE(peer.isRunning());
    EXPECT_TRUE(qnvtest::waitUntil([&] { return gone(pid); }));
}

// Commands go over one link to the peer; a peer started again gets a new
// one, and its first command is answered at once.
TEST_F(PeerProcessTest, ControlCommandsReachAPeerStartedAgain)
{
    PeerProcess peer;
    const QJsonObject ping{{QStringLiteral("cmd"), QStringLiteral("ping")}};
    for (int start = 0; start < 2; ++start) {
        ASSERT_TRUE(peer.start(QStringLiteral("market_peer.py"))) << qPrintable(peer.errorString());
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(peer.control(ping).value(QStringLiteral("ok")).toBool()) << start << ' ' << i;
    }
    peer.stop();
    EXPECT_TRUE(peer.control(ping).isEmpty());
}

// A reply the peer gives once what the command waits for happened is read
// while the test's event loop runs; a peer that is gone gives an empty one.
TEST_F(PeerProcessTest, AnAwaitedReplyComesOnceThePeerSawItsEvent)
{
    PeerProcess peer;
    ASSERT_TRUE(peer.start(QStringLiteral("trade_peer.py"))) << qPrintable(peer.errorString());
    PeerAwait closed(peer, QJsonObject{{QStringLiteral("cmd"), QStringLiteral("counts")}, {QStringLiteral("closed"), 1}});
    QTcpSocket link;
    link.connectToHost(QHostAddress(QHostAddress::LocalHost), static_cast<quint16>(peer.port(QStringLiteral("trade"))));
    ASSERT_TRUE(link.waitForConnected(qnvtest::kHangMs));
    link.abort();
    ASSERT_TRUE(qnvtest::waitUntil([&] { return closed.arrived(); }));
    EXPECT_EQ(closed.reply().value(QStringLiteral("closed")).toInt(), 1);

    peer.stop();
    PeerAwait gone(peer, QJsonObject{{QStringLiteral("cmd"), QStringLiteral("ping")}});
    EXPECT_TRUE(gone.arrived());
    EXPECT_TRUE(gone.reply().isEmpty());
}

} // namespace

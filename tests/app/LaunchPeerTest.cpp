// The application against the loopback peers: the delegate and its window
// (offscreen) run the launch from the management server to stage 10 while
// the event loop keeps turning, then the launch screen gives way.

#include "AppTestSupport.h"

#include "peers/PeerProcess.h"
#include "peers/SilentServer.h"
#include "platform/Bundle.h"
#include "platform/PlistStore.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "platform/ui/web/WebView.h"
#include "ui/browser/BroPageController.h"
#include "util/Util.h"
#include "TestSupport.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QJsonArray>
#include <QtCore/QSet>
#include <QtCore/QTimer>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpServer>

#include <cstdio>

#include <sys/resource.h>
#include <unistd.h>

using namespace apptest;

namespace {

// Watches the event loop: the longest time between two turns of a 20 ms
// timer that the main thread spent blocked (asleep outside the loop's own
// wait, in a network wait for example). Time on a processor and time
// waiting for one (a loaded machine's doing) do not count: the thread's
// scheduler statistics (/proc/thread-self/schedstat: nanoseconds running,
// nanoseconds runnable but waiting) are taken off the wall time.
class LoopWatch {
public:
    LoopWatch()
    {
        m_clock.start();
        m_last = sample();
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const Sample now = sample();
            m_longest = qMax(m_longest, (now.wall - m_last.wall) - (now.running - m_last.running)
                                            - (now.waiting - m_last.waiting));
            m_last = now;
        });
        m_timer.start();
    }
    [[nodiscard]] qint64 longestBlockedMs() const { return m_longest / 1000000; }

private:
    struct Sample {
        qint64 wall = 0;
        qint64 running = 0;
        qint64 waiting = 0;
    };
    Sample sample() const
    {
        Sample s;
        s.wall = m_clock.nsecsElapsed();
        QFile stat(QStringLiteral("/proc/thread-self/schedstat"));
        if (stat.open(QIODevice::ReadOnly)) {
            const QList<QByteArray> fields = stat.readAll().simplified().split(' ');
            if (fields.size() >= 2) {
                s.running = fields.at(0).toLongLong();
                s.waiting = fields.at(1).toLongLong();
            }
        }
        return s;
    }

    QTimer m_timer;
    QElapsedTimer m_clock;
    Sample m_last;
    qint64 m_longest = 0;
};

class LaunchPeerTest : public PeerAppTest {
protected:
    void saveMarketUser(const QString& name, const QString& password)
    {
        const QVariantMap user{
            {QStringLiteral("Name"), name},
            {QStringLiteral("Pwd"), QString()},
            {QStringLiteral("Phone"), QStringLiteral("13800000000")},
            {QStringLiteral("DeviceID"), QStringLiteral("8866a1b2c3d4e5f6123")},
            {QStringLiteral("SaveUserName"), true},
            {QStringLiteral("AutoLogin"), true},
            {QStringLiteral("verNo"), Bundle::mainBundle().infoString(QStringLiteral("CFBundleShortVersionString"))},
        };
        ASSERT_TRUE(PlistStore::writeFile(Util::getFilePath(QStringLiteral("user.plist")), user, true));
        if (!password.isEmpty()) {
            secrets->entries.insert(SecretStore::MemoryBackend::entryName(DataEngineSettings::kMarketSecretService,
                                                                           DataEngineSettings::marketPasswordKey(name)),
                                    password);
        }
    }
};

} // namespace

TEST_F(LaunchPeerTest, FirstRunReachesStageTenAndShowsTheAnnouncement)
{
    LoopWatch watch;
    Qnv_IphoneAppDelegate* d = start();
    ASSERT_TRUE(d->bAnnouncement) << "no device id saved: a first run";
    EXPECT_TRUE(d->isProgressTimerRunning());

    QList<int> stages{d->progFlag()};
    const bool reached = waitUntil(
        [&] {
            if (stages.last() != d->progFlag())
                stages.append(d->progFlag());
            return !d->bInit();
        });
    ASSERT_TRUE(reached) << "stages seen: " << qPrintable(QStringList([&] {
                                QStringList s;
                                for (int v : stages)
                                    s << QString::number(v);
                                return s;
                            }()).join(u' '));
    EXPECT_EQ(d->progFlag(), 10);
    EXPECT_TRUE(std::is_sorted(stages.begin(), stages.end())) << "stages only rise";
    EXPECT_EQ(stages.first(), 2);
    EXPECT_EQ(stages.last(), 10);
    EXPECT_FALSE(d->isProgressTimerRunning());
    EXPECT_EQ(d->progressPoint->frame().x() - d->progressLine->frame().x(), 264);

    NetDataComm* comm = NetDataComm::Instance();
    EXPECT_FALSE(comm->bInitStatus);
    EXPECT_EQ(comm->serverPort, marketPeer.port(QStringLiteral("market")));
    EXPECT_EQ(TradeDataEngine::Instance()->wtserverPort, tradePeer.port(QStringLiteral("trade")));
    EXPECT_FALSE(d->news.isEmpty());
    EXPECT_EQ(d->alertTipInfo.value(0), QStringLiteral("风险提示"));

    // 1.1 s later the first-run announcement over the launch screen.
    ASSERT_TRUE(waitUntil([&] { return d->bulletinAlert() != nullptr; }));
    AlertView* alert = d->bulletinAlert();
    EXPECT_EQ(alert->title(), QStringLiteral("风险提示"));
    EXPECT_NE(d->welcomeV, nullptr);
    EXPECT_EQ(d->window->rootViewController(), d->NavController);
    uitest::drain();
    uitest::Finger finger;
    finger.tap(uitest::screenPoint(alert->buttonAtIndex(0), rectCenter(alert->buttonAtIndex(0)->bounds())));
    uitest::drain();
    EXPECT_EQ(d->welcomeV, nullptr);
    EXPECT_TRUE(DataEngine::Instance()->isBulletinAlert);

    // The broker list came through and was saved; the event loop never
    // stalled.
    EXPECT_EQ(TradeDataEngine::Instance()->QSCRC, QStringLiteral("2024"));
    EXPECT_TRUE(QFile::exists(Util::getFilePath(QStringLiteral("QSList.stk"))));
    EXPECT_LT(watch.longestBlockedMs(), 2000) << "the event loop kept turning";
}

TEST_F(LaunchPeerTest, SavedUserLogsInAndANameLessPasswordStaysHome)
{
    saveMarketUser(QStringLiteral("demo"), QStringLiteral("demo123"));
    Qnv_IphoneAppDelegate* d = start();
    EXPECT_FALSE(d->bAnnouncement);
    ASSERT_TRUE(waitUntil([&] { return !d->bInit(); })) << "stage " << d->progFlag();
    ASSERT_TRUE(waitUntil([] { return NetDataComm::Instance()->cur_sessionid != 0; }));
    QJsonArray logins =
        marketPeer.stats().value(QStringLiteral("logins")).toArray();
    ASSERT_FALSE(logins.isEmpty());
    EXPECT_EQ(logins.last().toObject().value(QStringLiteral("username")).toString(), QStringLiteral("demo"));
    EXPECT_EQ(logins.last().toObject().value(QStringLiteral("password_len")).toInt(), 7);

    // Resign and come back: the session id goes, the activation logs in
    // again (a user is registered) and it comes back.
    Application::shared().resignActive();
    EXPECT_EQ(NetDataComm::Instance()->cur_sessionid, 0u);
    const qsizetype before = logins.size();
    Application::shared().becomeActive();
    ASSERT_TRUE(waitUntil([] { return NetDataComm::Instance()->cur_sessionid != 0; }));
    logins =
        marketPeer.stats().value(QStringLiteral("logins")).toArray();
    EXPECT_GT(logins.size(), before);

    // A password without a user name is not sent during the launch.
    delegate.reset();
    DataEngine::resetInstance();
    TradeDataEngine::resetInstance();
    Screen::main().resetForTesting();
    Application::shared().resetForTesting();
    emptyDocuments();
    saveMarketUser(QString(), QString());
    Qnv_IphoneAppDelegate* second = start();
    DataEngine::Instance()->reg_userpws = QByteArray("stored");
    ASSERT_TRUE(waitUntil([&] { return !second->bInit(); }));
    logins =
        marketPeer.stats().value(QStringLiteral("logins")).toArray();
    ASSERT_FALSE(logins.isEmpty());
    EXPECT_EQ(logins.last().toObject().value(QStringLiteral("username")).toString(), QString());
    EXPECT_EQ(logins.last().toObject().value(QStringLiteral("password_len")).toInt(), 0);
}

namespace {

// A secret store whose reads answer only once the test lets them, as a
// keychain that is slow to start would.
class HeldStore : public SecretStore::MemoryBackend {
public:
    void read(const QString& service, const QString& key, SecretStore::ReadCallback done) override
    {
        if (!holding) {
            MemoryBackend::read(service, key, std::move(done));
            return;
        }
        held.push_back([this, service, key, done] { MemoryBackend::read(service, key, done); });
    }
    void release()
    {
        holding = false;
        for (const auto& answer : std::exchange(held, {}))
            answer();
    }
    bool holding = true;
    std::vector<std::function<void()>> held;
};

} // namespace

// The remembered password comes from the secret store after the start: the
// launch goes on, and its login waits for the password instead of sending
// the name without it (which the server would refuse).
TEST_F(LaunchPeerTest, TheStartUpLoginWaitsForAPasswordTheStoreHandsBackLate)
{
    auto held = std::make_shared<HeldStore>();
    secrets = held;
    SecretStore::setBackendForTesting(held);
    saveMarketUser(QStringLiteral("demo"), QStringLiteral("demo123"));
    Qnv_IphoneAppDelegate* d = start();
    ASSERT_TRUE(waitUntil([&] { return !d->bInit(); })) << "stage " << d->progFlag();
    const auto logins = [&] {
        return marketPeer.stats()
            .value(QStringLiteral("logins")).toArray();
    };
    EXPECT_TRUE(logins().isEmpty()) << "a login went before the password was read";
    ASSERT_FALSE(held->held.empty());
    held->release();
    ASSERT_TRUE(waitUntil([] { return NetDataComm::Instance()->cur_sessionid != 0; }));
    const QJsonArray sent = logins();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first().toObject().value(QStringLiteral("username")).toString(), QStringLiteral("demo"));
    EXPECT_EQ(sent.first().toObject().value(QStringLiteral("password_len")).toInt(), 7);
}

namespace {

QJsonObject command(const char* cmd, QJsonObject more = {})
{
    more.insert(QStringLiteral("cmd"), QLatin1String(cmd));
    return more;
}

// Puts a fault in force on the peer's ports ("none" ends it); false when the
// peer refused it, as when it could not listen on a port again.
bool setFault(PeerProcess& peer, QJsonObject fault)
{
    return peer.control(command("fault", std::move(fault))).value(QStringLiteral("ok")).toBool();
}

// A loopback port nobody listens on.
int deadPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    return server.serverPort();
}

// Server-list requests the management port has seen.
int serverListRequests(PeerProcess& peer)
{
    return peer.control(command("stats"))
        .value(QStringLiteral("ports")).toObject()
        .value(QStringLiteral("manage")).toObject()
        .value(QStringLiteral("packets")).toObject()
        .value(QStringLiteral("1000")).toInt();
}

// User and system CPU time of this process, seconds.
double cpuSeconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Lets the event loop run for a while without spinning.
void idle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The longest delay between reconnection attempts, and a margin that only
// bounds a hang.
constexpr int kBackoffCapMs = 10000;
constexpr int kMarginMs = qnvtest::kHangMs - kBackoffCapMs;

} // namespace

// The first server list names a dead market server: the connection falls
// back to the management server, which the launch asks again, whatever its
// stage, and the next list's live server finishes it.
TEST_F(LaunchPeerTest, DeadFirstMarketServerStillFinishesTheLaunch)
{
    const QString dead = QStringLiteral("127.0.0.1:%1").arg(deadPort());
    const QString live = QStringLiteral("127.0.0.1:%1").arg(marketPeer.port(QStringLiteral("market")));
    ASSERT_TRUE(marketPeer.control(command("set", {{QStringLiteral("market_servers"), QJsonArray{dead}},
                                                   {QStringLiteral("market_servers_next"), QJsonArray{live}}}))
                    .value(QStringLiteral("ok")).toBool());
    Qnv_IphoneAppDelegate* d = start();
    ASSERT_TRUE(waitUntil([&] { return !d->bInit(); })) << "stuck at stage " << d->progFlag();
    EXPECT_EQ(d->progFlag(), 10);
    EXPECT_GE(serverListRequests(marketPeer), 2);
    EXPECT_EQ(NetDataComm::Instance()->serverPort, marketPeer.port(QStringLiteral("market")));
}

// Every market server refuses connections for a while, then one comes back:
// the launch finishes within the longest back-off delay.
TEST_F(LaunchPeerTest, LaunchFinishesOnceAMarketServerComesBack)
{
    ASSERT_TRUE(setFault(marketPeer, {{QStringLiteral("mode"), QStringLiteral("refuse")},
                                      {QStringLiteral("ports"), QJsonArray{QStringLiteral("market")}}}));
    Qnv_IphoneAppDelegate* d = start();
    // It has fallen back to the management server at least once.
    ASSERT_TRUE(waitUntil([&] { return serverListRequests(marketPeer) >= 2; }));
    EXPECT_TRUE(d->bInit());
    ASSERT_TRUE(setFault(marketPeer, {{QStringLiteral("mode"), QStringLiteral("none")}}));
    EXPECT_TRUE(waitUntil([&] { return !d->bInit(); }, kBackoffCapMs + kMarginMs)) << "stage " << d->progFlag();
}

// A market server that resets every connection for 60 s: the client backs
// off (a few dozen connections, not hundreds a second), memory and CPU stay
// flat, one network alert stays up with its button, and the launch finishes
// within the longest back-off delay once the fault ends.
TEST_F(LaunchPeerTest, ResetStormIsPacedAndTheLaunchFinishesAfterIt)
{
    ASSERT_TRUE(setFault(marketPeer, {{QStringLiteral("mode"), QStringLiteral("refuse")},
                                      {QStringLiteral("how"), QStringLiteral("reset")},
                                      {QStringLiteral("ports"), QJsonArray{QStringLiteral("market")}}}));
    Qnv_IphoneAppDelegate* d = start();
    idle(10000);
    const qint64 memoryAt10s = qnvtest::residentBytes();
    const double cpuAt10s = cpuSeconds();
    idle(50000);
    const qint64 grown = qnvtest::residentBytes() - memoryAt10s;
    const double cpu = cpuSeconds() - cpuAt10s;
    const int resets = marketPeer.control(command("stats"))
                           .value(QStringLiteral("ports")).toObject()
                           .value(QStringLiteral("market")).toObject()
                           .value(QStringLiteral("resets")).toInt();
    RecordProperty("resets", resets);
    RecordProperty("memory_grown_kb", int(grown / 1024));
    RecordProperty("cpu_ms", int(cpu * 1000));
    EXPECT_TRUE(d->bInit());
    EXPECT_GT(resets, 0);
    EXPECT_LT(resets, 60) << "connections in 60 s";
    EXPECT_LT(grown, 20 * 1024 * 1024) << "bytes of memory grown in 50 s";
    EXPECT_LT(cpu, 10.0) << "CPU seconds in 50 s";
    // The management server's answers take the network alert down between
    // failures; never is more than the one alert up.
    const QList<AlertView*> alerts = AlertView::visibleAlerts();
    ASSERT_LE(alerts.size(), 1);
    if (!alerts.isEmpty()) {
        EXPECT_EQ(alerts.first(), d->networkAlert());
        EXPECT_EQ(alerts.first()->buttonTitleAtIndex(0), QStringLiteral("关闭"));
        EXPECT_NE(alerts.first()->buttonAtIndex(0), nullptr);
    }

    ASSERT_TRUE(setFault(marketPeer, {{QStringLiteral("mode"), QStringLiteral("none")}}));
    EXPECT_TRUE(waitUntil([&] { return !d->bInit(); }, kBackoffCapMs + kMarginMs)) << "stage " << d->progFlag();
}

// Every server closes its connection after each answer: each close costs a
// reconnect, and what was sent on the closed connection goes out again on
// the next one. The start-up time-outs are an hour here, so a request left
// to them would keep the launch from finishing.
TEST_F(LaunchPeerTest, ServerClosingAfterEachAnswerCostsReconnectsNotTimeouts)
{
    NetDataComm::Tunables& tunables = NetDataComm::Instance()->tunables;
    tunables.sockTimeoutNoList = 3600;
    tunables.sockTimeoutStartup = 3600;
    ASSERT_TRUE(setFault(marketPeer, {{QStringLiteral("mode"), QStringLiteral("close_after")},
                                      {QStringLiteral("count"), 1}}));
    Qnv_IphoneAppDelegate* d = start();
    ASSERT_TRUE(waitUntil([&] { return !d->bInit(); }, 60000)) << "stuck at stage " << d->progFlag();
    EXPECT_EQ(d->progFlag(), 10);
    const QJsonObject ports = marketPeer.control(command("stats")).value(QStringLiteral("ports")).toObject();
    const int connections = ports.value(QStringLiteral("manage")).toObject().value(QStringLiteral("connections")).toInt()
        + ports.value(QStringLiteral("market")).toObject().value(QStringLiteral("connections")).toInt();
    RecordProperty("connections", connections);
    EXPECT_GE(connections, 3) << "one answer per connection";
}

// A management server that accepts connections and never answers, listed
// beside the live one in either order, over several launches: a launch that
// draws it counts it as failed after one answer time-out, as a refused one,
// and finishes on the live one; none draws it twice.
TEST_F(LaunchPeerTest, ASilentManagementServerIsDrawnOnceAndTheLaunchFinishes)
{
    const QByteArray live = "127.0.0.1:" + QByteArray::number(marketPeer.port(QStringLiteral("manage")));
    for (const bool silentFirst : {true, false}) {
        int drawn = 0;
        for (int launch = 0; launch < 12 && (launch < 2 || drawn == 0); ++launch) {
            SCOPED_TRACE(testing::Message() << (silentFirst ? "silent first" : "silent last") << ", launch " << launch);
            if (!silentFirst || launch > 0) {  // a new launch, with empty documents
                endLaunch();
                freshState();
            }
            qnvtest::SilentServer silent;
            qputenv("QNV_MANAGE_SERVERS", silentFirst ? silent.address() + ',' + live : live + ',' + silent.address());
            QElapsedTimer sinceStart;
            sinceStart.start();
            Qnv_IphoneAppDelegate* d = start();
            ASSERT_TRUE(waitUntil([&] { return !d->bInit(); })) << "stuck at stage " << d->progFlag();
            EXPECT_EQ(d->progFlag(), 10);
            EXPECT_LE(silent.connections, 1) << "the silent server was drawn again";
            drawn += silent.connections;
            std::printf("%s, launch %d: launched in %lld ms, %d connection(s) to the silent server\n",
                        silentFirst ? "silent first" : "silent last", launch, qint64(sinceStart.elapsed()),
                        silent.connections);
        }
        EXPECT_GT(drawn, 0) << "the silent server was never drawn";
    }
}

// Launched, the market server goes away (every connection dropped and
// refused) and comes back: the next request reaches it again within the
// longest back-off delay.
TEST_F(LaunchPeerTest, RestartedMarketServerIsBackInUseWithinTheCap)
{
    Qnv_IphoneAppDelegate* d = start();
    ASSERT_TRUE(waitUntil([&] { return !d->bInit(); }));
    NetDataComm* comm = NetDataComm::Instance();
    ASSERT_TRUE(setFault(marketPeer, {{QStringLiteral("mode"), QStringLiteral("refuse")},
                                      {QStringLiteral("drop"), true},
                                      {QStringLiteral("ports"), QJsonArray{QStringLiteral("market")}}}));
    DataEngine::Instance()->requestIndex();
    ASSERT_TRUE(waitUntil([&] { return comm->nNetWorkStatus != 0; })) << "the loss was noticed";
    ASSERT_TRUE(setFault(marketPeer, {{QStringLiteral("mode"), QStringLiteral("none")}}));
    const auto marketAnswers = [&] {
        return marketPeer.control(command("stats"))
            .value(QStringLiteral("ports")).toObject()
            .value(QStringLiteral("market")).toObject()
            .value(QStringLiteral("answers")).toInt();
    };
    const int before = marketAnswers();
    // A screen request once a second, as the screens' timers would ask.
    QElapsedTimer clock;
    clock.start();
    bool answered = false;
    while (!answered && clock.elapsed() < kBackoffCapMs + kMarginMs) {
        DataEngine::Instance()->requestIndex();
        answered = waitUntil([&] { return marketAnswers() > before; }, 1000);
    }
    EXPECT_TRUE(answered);
    EXPECT_FALSE(comm->bInitStatus);
    EXPECT_EQ(comm->serverPort, marketPeer.port(QStringLiteral("market")));
}

namespace {

// The whole application as main() starts it.
class LaunchWebEngineTest : public RoadFixture {};

// The web engine's helper processes below this one (Chromium's zygote,
// renderers, utility processes: the engine's QtWebEngineProcess).
QSet<qint64> webEngineHelpers()
{
    QHash<qint64, qint64> parents;
    QHash<qint64, QByteArray> names;
    for (const QFileInfo& entry : QDir(QStringLiteral("/proc")).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 pid = entry.fileName().toLongLong(&number);
        QFile stat(entry.filePath() + QStringLiteral("/stat"));
        if (!number || !stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ...": the name may hold spaces and brackets.
        const QByteArray line = stat.readAll();
        const qsizetype close = line.lastIndexOf(')');
        const QList<QByteArray> rest = line.mid(close + 2).split(' ');
        if (close < 0 || rest.size() < 2)
            continue;
        parents.insert(pid, rest.at(1).toLongLong());
        names.insert(pid, line.mid(line.indexOf('(') + 1, close - line.indexOf('(') - 1));
    }
    QSet<qint64> helpers;
    for (auto it = parents.cbegin(); it != parents.cend(); ++it) {
        if (!names.value(it.key()).startsWith("QtWebEngine"))
            continue;
        for (qint64 up = it.value(); up > 1; up = parents.value(up, 0)) {
            if (up == getpid()) {
                helpers.insert(it.key());
                break;
            }
        }
    }
    return helpers;
}

} // namespace

// The home screen's news page is not on screen: a launch that shows no web
// page makes no web view and opens no web engine, however long it then runs.
// (In a process of its own: the engine, once open, stays for the process.)
TEST_F(LaunchWebEngineTest, ALaunchThatShowsNoWebPageOpensNoWebEngine)
{
    FakeClock clock;
    Qnv_IphoneAppDelegate* d = start();
    DataEngine* engine = DataEngine::Instance();
    // The launch's timers run on the fake clock, kept up with real time
    // while the launch talks to the peers.
    ASSERT_TRUE(qnvtest::waitKeepingUp(
        [&] {
            return !d->bInit() && (!engine->stocklistlist.isEmpty() || !engine->mainpageselfselstocklist.isEmpty());
        },
        [&](double seconds) { clock.advance(seconds); }))
        << "stage " << d->progFlag();
    QnvMainScreenController* home = manager()->homeScreen();
    ASSERT_NE(home, nullptr);
    auto* news = dynamic_cast<BroPageController*>(home->broController());
    ASSERT_NE(news, nullptr) << "the real news page, as main() registers it";
    clock.advance(60);
    uitest::drain(10);
    EXPECT_EQ(news->subWebView(), nullptr) << "the news page was loaded off screen";
    EXPECT_FALSE(WebView::isEngineLoaded());
    EXPECT_TRUE(webEngineHelpers().isEmpty()) << "a web-engine process started";
}

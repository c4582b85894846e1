// The qnv program against the loopback peers, ended by SIGTERM as a desktop
// logout or shutdown ends it: the self-selected change its user made just
// before is on disk afterwards, and the local channel's socket is gone; or
// killed by SIGKILL, which nothing catches: the change is on disk before.
// And quit each of the four ways (SIGTERM, SIGINT, SIGHUP, the window's
// close) from a session in full swing: a trading login, a chat, an alert
// open and the market link reconnecting. The program runs on Qt's VNC
// platform, so the test sees its window and taps it as the user would.

#include "VncClient.h"

#include "peers/PeerProcess.h"
#include "platform/PlistStore.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QProcess>
#include <QtCore/QRandomGenerator>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtGui/QColor>

#include <csignal>
#include <cstdio>

namespace {

using apptest::VncClient;

constexpr int kHangMs = 120000;  // bounds a hang only; a loaded machine starts slowly

// The rows of the detail screen's self-selected button (the left end of
// its bottom strip), found by colour: red while it offers 加自选, green
// once it offers 删自选. A band counts when half of a row between x 4 and
// 70 has the colour and at least twelve rows follow one another.
struct Band {
    int top = -1;
    int bottom = -1;
    [[nodiscard]] bool found() const { return top >= 0; }
    [[nodiscard]] int middle() const { return (top + bottom) / 2; }
};

bool isAddRed(QRgb p)
{
    return qRed(p) >= 110 && qGreen(p) <= 90 && qBlue(p) <= 90;
}

bool isDeleteGreen(QRgb p)
{
    return qGreen(p) >= 60 && qGreen(p) >= qRed(p) + 20 && qGreen(p) >= qBlue(p) + 20;
}

bool rowHas(const QImage& frame, int y, bool (*colour)(QRgb))
{
    int count = 0;
    for (int x = 4; x < 70; ++x)
        count += colour(frame.pixel(x, y)) ? 1 : 0;
    return count * 2 >= 66;
}

Band buttonBand(const QImage& frame, bool (*colour)(QRgb))
{
    Band band;
    int run = 0;
    for (int y = frame.height() / 2; y < frame.height(); ++y) {
        if (rowHas(frame, y, colour)) {
            if (++run >= 12 && !band.found())
                band.top = y - run + 1;
            if (band.found())
                band.bottom = y;
        } else if (band.found()) {
            break;
        } else {
            run = 0;
        }
    }
    return band;
}

QStringList savedCodes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const std::optional<QVariant> value = PlistStore::fromData(file.readAll());
    return value ? value->toStringList() : QStringList();
}

// qnv against the peers, launched by a push message that opens 浦发银行's
// minute chart, with 加自选 tapped and taken.
class QuitSignalTest : public ::testing::Test {
protected:
    PeerProcess tradePeer;
    PeerProcess marketPeer;
    QTemporaryDir documents;
    QProcess app;
    VncClient screen;
    QString channelSocket;

    void TearDown() override
    {
        if (app.state() != QProcess::NotRunning) {
            app.kill();
            app.waitForFinished(kHangMs);
        }
    }

    QString selfSelectedFile() const { return QDir(documents.path()).filePath(QStringLiteral("selfselfile.stk")); }
    static QStringList withTheChange()
    {
        return {QStringLiteral("SH600000"), QStringLiteral("SH000001"), QStringLiteral("SZ399001")};
    }

    void startPeers()
    {
        ASSERT_TRUE(tradePeer.start(QStringLiteral("trade_peer.py"))) << qPrintable(tradePeer.errorString());
        ASSERT_TRUE(marketPeer.start(QStringLiteral("market_peer.py"),
                                     {QStringLiteral("--trade-address"),
                                      QStringLiteral("127.0.0.1:%1").arg(tradePeer.port(QStringLiteral("trade")))}))
            << qPrintable(marketPeer.errorString());
    }

    // Starts qnv with `args` and the environment of the peers (and
    // `extra`), and connects to its window. Its standard error is kept
    // for the test to read with `keepErrors`, else passed on.
    void launch(const QStringList& args, const QProcessEnvironment& extra = {}, bool keepErrors = false)
    {
        ASSERT_TRUE(documents.isValid());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(extra);
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("1"));
        env.remove(QStringLiteral("QNV_SCREEN_HEIGHT"));
        env.insert(QStringLiteral("QNV_DOCUMENTS_DIR"), documents.path());
        env.insert(QStringLiteral("QNV_MANAGE_SERVERS"),
                   QStringLiteral("127.0.0.1:%1").arg(marketPeer.port(QStringLiteral("manage"))));
        // Web pages stay on this machine: a port where nothing answers.
        for (const char* site : {"QNV_NEWS_SITE", "QNV_COMMUNITY_SITE", "QNV_PAYMENT_SITE", "QNV_PARTNER_SITE"})
            env.insert(QString::fromLatin1(site), QStringLiteral("http://127.0.0.1:9"));
        const QString channel = QStringLiteral("qnv-quit-test-%1-%2")
                                    .arg(QCoreApplication::applicationPid())
                                    .arg(QRandomGenerator::global()->generate());
        env.insert(QStringLiteral("QNV_CHANNEL"), channel);
        // The local channel's socket file (a name without a folder lives in the
        // temporary folder).
        channelSocket = QDir(QDir::tempPath()).filePath(channel);

        app.setProcessChannelMode(keepErrors ? QProcess::SeparateChannels : QProcess::ForwardedErrorChannel);
        // Port 0: the server takes a port of its own, which the client
        // learns from the process.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("vnc:size=320x568:port=0"));
        app.setProcessEnvironment(env);
        app.start(QStringLiteral(QNV_APP_BINARY), args);
        ASSERT_TRUE(app.waitForStarted(kHangMs));
        ASSERT_TRUE(screen.connectTo(app, kHangMs)) << "no VNC server in the qnv process";
    }

    void launchAndAddSelfSelected()
    {
        ASSERT_NO_FATAL_FAILURE(startPeers());
        // No announcement or news alert over the screen the test taps.
        ASSERT_TRUE(marketPeer.set(
            {{QStringLiteral("ui_texts"), QJsonObject{{QStringLiteral("0"), QJsonValue()}, {QStringLiteral("1"), QJsonValue()}}},
             {QStringLiteral("news"), QString()}}));
        ASSERT_NO_FATAL_FAILURE(launch(
            {QStringLiteral("--push"), QStringLiteral(R"({"aps":{"StkCode":"SH600000","redirect":"@min"}})")}));
        ASSERT_TRUE(screen.waitForFrame([](const QImage& f) { return buttonBand(f, isAddRed).found(); }, kHangMs))
            << "the detail screen never offered 加自选";
        const Band add = buttonBand(screen.frame(), isAddRed);
        screen.tap(QPoint(36, add.middle()));
        ASSERT_TRUE(screen.waitForFrame([&add](const QImage& f) { return rowHas(f, add.middle(), isDeleteGreen); },
                                        kHangMs))
            << "the tap on 加自选 was not taken";
    }
};

// The road of a session in full swing, seen in its frames.
bool isLight(QRgb p)
{
    return qRed(p) >= 225 && qGreen(p) >= 225 && qBlue(p) >= 225;
}

bool isButtonRed(QRgb p)
{
    return qRed(p) >= 150 && qGreen(p) <= 90 && qBlue(p) <= 90;
}

// A light alert panel over the dimmed screen, somewhere in the middle.
bool alertShown(const QImage& f)
{
    for (int y = 200; y < 400; y += 4) {
        bool panel = !isLight(f.pixel(8, y));
        for (int x = 50; x <= 270 && panel; x += 10)
            panel = isLight(f.pixel(x, y));
        if (panel)
            return true;
    }
    return false;
}

bool homeShown(const QImage& f)
{
    const QRgb p = f.pixel(300, 500);
    return qMax(qRed(p), qMax(qGreen(p), qBlue(p))) < 80 && !alertShown(f);
}

// A white table under the dark navigation bar.
bool listShown(const QImage& f)
{
    const QRgb bar = f.pixel(160, 40);
    return isLight(f.pixel(300, 500)) && isLight(f.pixel(300, 110))
        && qMax(qRed(bar), qMax(qGreen(bar), qBlue(bar))) < 90;
}

// The mobile verification: 获取验证码 and 确定, both red.
bool verificationShown(const QImage& f)
{
    return isButtonRed(f.pixel(30, 141)) && isButtonRed(f.pixel(30, 239));
}

// Its note that the code went out, under the buttons.
bool codeSent(const QImage& f)
{
    for (int x = 10; x < 200; ++x) {
        const QRgb p = f.pixel(x, 333);
        if (qMax(qRed(p), qMax(qGreen(p), qBlue(p))) < 160)
            return true;
    }
    return false;
}

bool loginShown(const QImage& f)
{
    return isButtonRed(f.pixel(30, 368)) && !isButtonRed(f.pixel(30, 239));
}

bool seatListShown(const QImage& f)
{
    return listShown(f) && isButtonRed(f.pixel(30, 105));
}

// A chat page: the grey talk area over the white input field.
bool chatShown(const QImage& f)
{
    const QRgb p = f.pixel(160, 300);
    return qRed(p) >= 190 && qRed(p) <= 215 && qRed(p) == qGreen(p) && qGreen(p) == qBlue(p)
        && isLight(f.pixel(100, 542));
}

// What a quit in the wrong order or on the wrong thread prints.
const QRegularExpression kLateTeardown(QStringLiteral(
    "QBasicTimer|QObject::|QThread|QSocketNotifier|QWidget|Timers cannot|runOnMain without an application"));

// qnv against the trading, market and chat peers, launched as its user
// starts it, and walked through its window into a session in full swing.
class FullSessionQuitTest : public QuitSignalTest, public ::testing::WithParamInterface<int> {
protected:
    PeerProcess chatPeer;

    int marketResets()
    {
        return marketPeer.control(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("stats")}})
            .value(QStringLiteral("ports")).toObject().value(QStringLiteral("market")).toObject()
            .value(QStringLiteral("resets")).toInt();
    }

    void step(const char* what, bool (*shows)(const QImage&))
    {
        if (screen.waitForSteadyFrame(shows, kHangMs))
            return;
        // What the application said last tells why the screen never came.
        const QStringList said = QString::fromLocal8Bit(app.readAllStandardError()).split(u'\n');
        FAIL() << "no " << what << " (the screen reader: " << qPrintable(screen.whyGaveUp()) << ")"
               << (app.state() == QProcess::Running ? " (running)" : " (ended)") << ", its last words:\n"
               << qPrintable(said.mid(qMax(0, int(said.size()) - 40)).join(u'\n'));
    }

    void walkIntoAFullSession()
    {
        ASSERT_TRUE(chatPeer.start(QStringLiteral("chat_peer.py"))) << qPrintable(chatPeer.errorString());
        QProcessEnvironment env;
        env.insert(QStringLiteral("QNV_CHAT_HOST"), QStringLiteral("127.0.0.1"));
        env.insert(QStringLiteral("QNV_CHAT_PORT"), QString::number(chatPeer.port(QStringLiteral("chat"))));
        const QString services = QStringLiteral("http://127.0.0.1:%1").arg(chatPeer.port(QStringLiteral("http")));
        for (const char* name : {"QNV_CHAT_LOGIN_URL", "QNV_CHAT_HISTORY_URL", "QNV_SYSMSG_URL"})
            env.insert(QString::fromLatin1(name), services);
        ASSERT_NO_FATAL_FAILURE(startPeers());
        ASSERT_NO_FATAL_FAILURE(launch({}, env, true));

        ASSERT_NO_FATAL_FAILURE(step("first-run notice", alertShown));
        screen.tap(QPoint(160, 339));
        ASSERT_NO_FATAL_FAILURE(step("home screen", homeShown));
        screen.tap(QPoint(52, 455));  // 客户服务
        ASSERT_NO_FATAL_FAILURE(step("service menu", listShown));
        screen.tap(QPoint(100, 84));  // 互动交流
        ASSERT_NO_FATAL_FAILURE(step("mobile verification", verificationShown));
        screen.tap(QPoint(195, 97));
        screen.type(QStringLiteral("13800000000"));
        screen.tap(QPoint(160, 141));  // 获取验证码
        ASSERT_NO_FATAL_FAILURE(step("code sent", codeSent));
        screen.tap(QPoint(195, 186));
        screen.type(QStringLiteral("6688"));
        screen.tap(QPoint(160, 239));  // 确定
        ASSERT_NO_FATAL_FAILURE(step("trading login", loginShown));
        screen.tap(QPoint(195, 185));
        screen.type(QStringLiteral("10001000"));
        screen.tap(QPoint(195, 228));
        screen.type(QStringLiteral("111111"));
        screen.tap(QPoint(160, 368));  // 登录, into the chat's seat list
        ASSERT_NO_FATAL_FAILURE(step("seat list", seatListShown));
        screen.tap(QPoint(100, 160));  // 营业部坐席
        ASSERT_NO_FATAL_FAILURE(step("chat page", chatShown));
        screen.tap(QPoint(281, 542));  // 发送 with nothing typed: the seat is not on line
        ASSERT_NO_FATAL_FAILURE(step("alert", alertShown));

        // The market server drops the link and resets every new one.
        const int resets = marketResets();
        ASSERT_TRUE(marketPeer.control(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("fault")},
                                                   {QStringLiteral("mode"), QStringLiteral("refuse")},
                                                   {QStringLiteral("ports"), QJsonArray{QStringLiteral("market")}},
                                                   {QStringLiteral("how"), QStringLiteral("reset")},
                                                   {QStringLiteral("drop"), true}})
                        .value(QStringLiteral("ok")).toBool());
        ASSERT_TRUE(qnvtest::waitUntil([&] { return marketResets() > resets; }, kHangMs))
            << "the market link did not try again";
    }
};

TEST_P(FullSessionQuitTest, EveryWayOfQuittingSavesAndExitsWithZero)
{
    ASSERT_NO_FATAL_FAILURE(walkIntoAFullSession());
    ASSERT_TRUE(QFile::exists(channelSocket));
    const int signal = GetParam();
    if (signal == 0)
        screen.key('q', 0xffe3);  // Ctrl+Q closes the window
    else
        ASSERT_EQ(::kill(pid_t(app.processId()), signal), 0);
    ASSERT_TRUE(app.waitForFinished(kHangMs)) << "the quit hung";
    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit) << "killed by the signal, or crashed";
    EXPECT_EQ(app.exitCode(), 0);
    EXPECT_FALSE(QFile::exists(channelSocket)) << "the local channel's socket was left behind";
    for (const char* file : {"user.plist", "UserDefaults.plist", "selfselfile.stk", "QSList.stk"})
        EXPECT_TRUE(QFile::exists(QDir(documents.path()).filePath(QString::fromLatin1(file)))) << file;
    const QStringList late = QString::fromLocal8Bit(app.readAllStandardError()).split(u'\n').filter(kLateTeardown);
    EXPECT_TRUE(late.isEmpty()) << qPrintable(late.join(u'\n'));
}

INSTANTIATE_TEST_SUITE_P(FourWays, FullSessionQuitTest, ::testing::Values(SIGTERM, SIGINT, SIGHUP, 0),
                         [](const ::testing::TestParamInfo<int>& info) {
                             switch (info.param) {
                             case SIGTERM: return std::string("SIGTERM");
                             case SIGINT: return std::string("SIGINT");
                             case SIGHUP: return std::string("SIGHUP");
                             default: return std::string("WindowClosed");
                             }
                         });

TEST_F(QuitSignalTest, ASelfSelectedChangeIsOnDiskAfterSIGTERM)
{
    ASSERT_NO_FATAL_FAILURE(launchAndAddSelfSelected());
    ASSERT_TRUE(QFile::exists(channelSocket));
    ASSERT_EQ(::kill(pid_t(app.processId()), SIGTERM), 0);
    ASSERT_TRUE(app.waitForFinished(kHangMs));
    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit) << "killed by the signal, nothing saved";
    EXPECT_EQ(app.exitCode(), 0);
    EXPECT_FALSE(QFile::exists(channelSocket)) << "the local channel's socket was left behind";
    EXPECT_EQ(savedCodes(selfSelectedFile()), withTheChange());
}

// A crash, or a kill nobody can catch, moments after the change: it is on
// disk already, while the application runs on, and stays there whole. (That
// the write is due within a second is the lists' own test, on a fake clock.)
TEST_F(QuitSignalTest, ASelfSelectedChangeIsOnDiskBeforeASIGKILL)
{
    ASSERT_NO_FATAL_FAILURE(launchAndAddSelfSelected());
    QElapsedTimer sinceTaken;
    sinceTaken.start();
    ASSERT_TRUE(qnvtest::waitUntil([&] { return savedCodes(selfSelectedFile()) == withTheChange(); }, kHangMs))
        << "the change waited for the application to leave the foreground";
    std::printf("self-selected change on disk %lld ms after the tap was taken\n", qint64(sinceTaken.elapsed()));
    ASSERT_EQ(::kill(pid_t(app.processId()), SIGKILL), 0);
    ASSERT_TRUE(app.waitForFinished(kHangMs));
    EXPECT_EQ(app.exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(savedCodes(selfSelectedFile()), withTheChange());
}

} // namespace

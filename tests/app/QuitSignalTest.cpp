// The qnv program against the loopback peers, ended by SIGTERM as a desktop
// logout or shutdown ends it: the self-selected change its user made just
// before is on disk afterwards, and the local channel's socket is gone; or
// killed by SIGKILL, which nothing catches: the change is on disk before.
// The program runs on Qt's VNC platform, so the test sees its window and taps
// it as the user would.

#include "VncClient.h"

#include "peers/PeerProcess.h"
#include "platform/PlistStore.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QJsonObject>
#include <QtCore/QProcess>
#include <QtCore/QRandomGenerator>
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

    void launchAndAddSelfSelected()
    {
        ASSERT_TRUE(tradePeer.start(QStringLiteral("trade_peer.py"))) << qPrintable(tradePeer.errorString());
        ASSERT_TRUE(marketPeer.start(QStringLiteral("market_peer.py"),
                                     {QStringLiteral("--trade-address"),
                                      QStringLiteral("127.0.0.1:%1").arg(tradePeer.port(QStringLiteral("trade")))}))
            << qPrintable(marketPeer.errorString());
        // No announcement or news alert over the screen the test taps.
        ASSERT_TRUE(marketPeer.set(
            {{QStringLiteral("ui_texts"), QJsonObject{{QStringLiteral("0"), QJsonValue()}, {QStringLiteral("1"), QJsonValue()}}},
             {QStringLiteral("news"), QString()}}));

        ASSERT_TRUE(documents.isValid());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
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

        app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The free port is only free when asked: another process may take it
        // before the application binds it. Then the application starts again
        // on another port.
        bool connected = false;
        for (int attempt = 0; attempt < 5 && !connected; ++attempt) {
            if (attempt > 0) {
                app.kill();
                app.waitForFinished(kHangMs);
            }
            const quint16 vncPort = VncClient::freePort();
            ASSERT_NE(vncPort, 0);
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("vnc:size=320x568:port=%1").arg(vncPort));
            app.setProcessEnvironment(env);
            app.start(QStringLiteral(QNV_APP_BINARY),
                      {QStringLiteral("--push"), QStringLiteral(R"({"aps":{"StkCode":"SH600000","redirect":"@min"}})")});
            ASSERT_TRUE(app.waitForStarted(kHangMs));
            connected = screen.connectTo(vncPort, app, kHangMs);
        }
        ASSERT_TRUE(connected) << "no VNC server in the qnv process";
        ASSERT_TRUE(screen.waitForFrame([](const QImage& f) { return buttonBand(f, isAddRed).found(); }, kHangMs))
            << "the detail screen never offered 加自选";
        const Band add = buttonBand(screen.frame(), isAddRed);
        screen.tap(QPoint(36, add.middle()));
        ASSERT_TRUE(screen.waitForFrame([&add](const QImage& f) { return rowHas(f, add.middle(), isDeleteGreen); },
                                        kHangMs))
            << "the tap on 加自选 was not taken";
    }
};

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

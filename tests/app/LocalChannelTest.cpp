// The local push and URL channel: the message codec at every cut, bad
// messages, and a second invocation of the qnv program handing its message
// to the running instance.

#include "app/LocalChannel.h"

#include "platform/Clock.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QRandomGenerator>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtCore/QThread>
#include <QtCore/QtEndian>
#include <QtNetwork/QLocalSocket>

namespace {

// These tests reach the channel in three ways: encode and decode as plain calls on bytes, a
// channel listening in this process that is fed by a raw socket or by forward on a second thread,
// and the built program started as a child process. Messages come in through onMessage while this
// thread's event loop runs, so a test that expects one waits with waitFor instead of blocking.
// Each listening test uses a name of its own, from uniqueName or a temporary directory, so that no
// other instance can answer. pushMessage supplies the valid message that most of them send.
LocalChannel::Message pushMessage()
{
    const QVariantMap aps{{QStringLiteral("alert"), QStringLiteral("浦发银行到价")},
                          {QStringLiteral("redirect"), QStringLiteral("304")},
                          {QStringLiteral("badge"), 2}};
    return {LocalChannel::Message::Kind::Push, {{QStringLiteral("aps"), aps}}, QString()};
}

// Builds a frame by hand, so that the tests can send bodies that encode would not produce. "[1,2]"
// is 5 bytes long and becomes 00 00 00 05 followed by the text; the length does not count its own
// four bytes.
QByteArray frameOf(const QByteArray& json)
{
    // The four bytes must exist before qToBigEndian writes through the raw pointer.
    QByteArray frame(4, '\0');
    qToBigEndian<quint32>(quint32(json.size()), frame.data());
    return frame + json;
}

// The process id keeps test programs running side by side apart, and the random number separates
// calls within one process.
QString uniqueName()
{
    return QStringLiteral("qnv-test-%1-%2")
        .arg(QCoreApplication::applicationPid())
        .arg(QRandomGenerator::global()->generate());
}

bool waitFor(const std::function<bool()>& done, int ms)
{
    // A condition that comes true just as the time runs out still counts, because done is asked
    // once more after waitUntil gives up.
    return qnvtest::waitUntil(done, ms) || done();
}

// A second invocation's forward (it blocks) from another thread, while this
// one's event loop lets the channel take the message.
LocalChannel::Forwarded forwardFromAnotherThread(const QString& name, const QList<LocalChannel::Message>& received)
{
    // Stays Failed unless the thread stores a result.
    LocalChannel::Forwarded forwarded = LocalChannel::Forwarded::Failed;
    // The lambda writes to a local by reference, which holds only because the thread is joined
    // before this function returns.
    QThread* sender = QThread::create([&] { forwarded = LocalChannel::forward(name, pushMessage()); });
    sender->start();
    // Needs received to be empty on entry; otherwise only the sender's end is waited for.
    waitFor([&] { return !received.isEmpty() && sender->isFinished(); }, qnvtest::kHangMs);
    // Joins even after a time-out: forwarded may be read only once the thread has stopped writing
    // it, and a QThread must not be deleted while it runs.
    sender->wait();
    delete sender;
    return forwarded;
}

} // namespace

TEST(LocalChannelTest, MessagesRoundTrip)
{
    const LocalChannel::Message push = pushMessage();
    const auto decoded = LocalChannel::decode(LocalChannel::encode(push));
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->kind, LocalChannel::Message::Kind::Push);
    EXPECT_EQ(decoded->payload.value(QStringLiteral("aps")).toMap().value(QStringLiteral("alert")).toString(),
              QStringLiteral("浦发银行到价"));

    // The escapes %E4%B8%AD must come back as typed, since the URL is compared as text and not in
    // a decoded form.
    const LocalChannel::Message url{LocalChannel::Message::Kind::Url, {},
                                    QStringLiteral("shqnv://8866/open?code=SH600000&n=%E4%B8%AD")};
    const auto back = LocalChannel::decode(LocalChannel::encode(url));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->kind, LocalChannel::Message::Kind::Url);
    EXPECT_EQ(back->url, url.url);
}

TEST(LocalChannelTest, EveryCutIsIncompleteNotAMessage)
{
    const QByteArray frame = LocalChannel::encode(pushMessage());
    // The cuts at 0 to 3 bytes fall inside the length itself, the later ones inside the JSON.
    for (qsizetype n = 0; n < frame.size(); ++n) {
        // Set to the opposite of what is expected, so a decode that leaves the flag untouched
        // fails the test.
        bool complete = true;
        EXPECT_FALSE(LocalChannel::decode(QByteArrayView(frame).first(n), &complete).has_value()) << n;
        EXPECT_FALSE(complete) << n;
    }
    bool complete = false;
    EXPECT_TRUE(LocalChannel::decode(frame, &complete).has_value());
    EXPECT_TRUE(complete);
}

TEST(LocalChannelTest, BadMessagesAreDropped)
{
    // Only the length is sent, with no body, so the refusal has to come from these four bytes
    // alone.
    QByteArray oversized(4, '\0');
    qToBigEndian<quint32>(quint32(LocalChannel::kMaxMessageBytes + 1), oversized.data());
    // Every case must give no message but still report complete, which is what tells a bad frame
    // from a cut one. In the last case the length covers only the JSON, so the "x" lies beyond the
    // message.
    const struct {
        const char* name;
        QByteArray frame;
    } cases[] = {
        {"length over the limit", oversized},
        {"length of 4 GiB", QByteArray("\xff\xff\xff\xff", 4)},
        {"not JSON", frameOf("{\"kind\":")},
        {"JSON array", frameOf("[1,2]")},
        {"unknown kind", frameOf("{\"kind\":\"exec\",\"cmd\":\"rm\"}")},
        {"push without payload", frameOf("{\"kind\":\"push\"}")},
        {"push with a text payload", frameOf("{\"kind\":\"push\",\"payload\":\"x\"}")},
        {"url without url", frameOf("{\"kind\":\"url\"}")},
        {"url that is no URL", frameOf("{\"kind\":\"url\",\"url\":\"no scheme\"}")},
        {"bytes after the message", frameOf("{\"kind\":\"url\",\"url\":\"shqnv://8866\"}") + "x"},
    };
    for (const auto& c : cases) {
        bool complete = false;
        EXPECT_FALSE(LocalChannel::decode(c.frame, &complete).has_value()) << c.name;
        EXPECT_TRUE(complete) << c.name << ": a bad message is finished, not awaited";
    }
}

TEST(LocalChannelTest, ForwardReachesTheListeningInstance)
{
    const QString name = uniqueName();
    LocalChannel channel;
    ASSERT_TRUE(channel.listen(name));
    QList<LocalChannel::Message> received;
    channel.onMessage = [&](const LocalChannel::Message& m) { received.append(m); };

    EXPECT_TRUE(LocalChannel::isRunning(name));
    LocalChannel second;
    EXPECT_FALSE(second.listen(name)) << "one instance per name";

    EXPECT_EQ(forwardFromAnotherThread(name, received), LocalChannel::Forwarded::Delivered);
    // Stops the test here if nothing came, as first() must not be called on an empty list.
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received.first().kind, LocalChannel::Message::Kind::Push);
}

TEST(LocalChannelTest, ForwardWithoutAnInstanceOrOverTheLimitIsRefused)
{
    EXPECT_EQ(LocalChannel::forward(uniqueName(), pushMessage(), 200), LocalChannel::Forwarded::NoInstance);
    LocalChannel::Message big = pushMessage();
    // The padding alone has as many characters as the limit has bytes, so the JSON around it takes
    // the message over.
    big.payload.insert(QStringLiteral("pad"), QString(LocalChannel::kMaxMessageBytes, u'x'));
    // Nobody listens on this name either, so TooLarge instead of NoInstance shows that the size is
    // judged first.
    EXPECT_EQ(LocalChannel::forward(uniqueName(), big, 200), LocalChannel::Forwarded::TooLarge);
}

// A sender that opens a connection and stalls half-way is dropped after
// the time-out (on the injectable clock); the channel still takes the
// next message.
TEST(LocalChannelTest, StalledConnectionIsDropped)
{
    FakeClock clock;
    const QString name = uniqueName();
    LocalChannel channel;
    ASSERT_TRUE(channel.listen(name));
    QList<LocalChannel::Message> received;
    channel.onMessage = [&](const LocalChannel::Message& m) { received.append(m); };

    QLocalSocket stalled;
    stalled.connectToServer(name);
    ASSERT_TRUE(stalled.waitForConnected(qnvtest::kHangMs));
    const QByteArray frame = LocalChannel::encode(pushMessage());
    stalled.write(frame.first(frame.size() / 2));
    ASSERT_TRUE(stalled.waitForBytesWritten(qnvtest::kHangMs));
    // The channel has taken the connection (its time-out runs from here)
    // and reads the half.
    ASSERT_TRUE(waitFor(
        [&] {
            // Counts the sockets that are children of the channel and looks for unread bytes in
            // the one found. This relies on the channel leaving an incomplete message in the
            // socket's buffer; if it moved the bytes to a buffer of its own, this wait would time
            // out.
            const QList<QLocalSocket*> taken = channel.findChildren<QLocalSocket*>();
            return taken.size() == 1 && taken.first()->bytesAvailable() > 0;
        },
        qnvtest::kHangMs));
    EXPECT_EQ(stalled.state(), QLocalSocket::ConnectedState);

    // Half a second short of the limit; the further advance by 1 below ends half a second past it,
    // so the two checks enclose the time-out.
    clock.advance(LocalChannel::kMessageTimeout - 0.5);
    // The condition is never true, so this just gives the channel 100 ms of real time in which a
    // drop that came too early would show.
    waitFor([] { return false; }, 100);
    EXPECT_EQ(stalled.state(), QLocalSocket::ConnectedState) << "not before its time";
    clock.advance(1);
    EXPECT_TRUE(waitFor([&] { return stalled.state() == QLocalSocket::UnconnectedState; }, qnvtest::kHangMs));
    EXPECT_TRUE(received.isEmpty());

    EXPECT_EQ(forwardFromAnotherThread(name, received), LocalChannel::Forwarded::Delivered);
}

// The normal quit (the window closed, or a termination signal turned into a
// quit) takes the socket file away as the event loop ends, before the
// channel object or anything else is torn down.
TEST(LocalChannelTest, QuitRemovesTheSocketFile)
{
    // An absolute path is used by Qt as the socket's own path on Unix, which lets the test look
    // for the file.
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("channel"));
    LocalChannel channel;
    ASSERT_TRUE(channel.listen(name));
    ASSERT_TRUE(QFileInfo::exists(name));
    // Queued so that it runs inside exec(); a quit() called before the loop starts would have no
    // effect.
    QTimer::singleShot(0, [] { QCoreApplication::quit(); });
    QCoreApplication::exec();
    EXPECT_FALSE(QFileInfo::exists(name));
    EXPECT_FALSE(channel.isListening());
    EXPECT_FALSE(LocalChannel::isRunning(name));
}

TEST(LocalChannelTest, SecondInvocationOfTheProgramHandsOverPushAndUrl)
{
    const QString name = uniqueName();
    LocalChannel channel;
    ASSERT_TRUE(channel.listen(name));
    QList<LocalChannel::Message> received;
    channel.onMessage = [&](const LocalChannel::Message& m) { received.append(m); };

    const struct {
        QStringList args;
        LocalChannel::Message::Kind kind;
    } cases[] = {
        {{QStringLiteral("--push"), QStringLiteral(R"({"aps":{"alert":"新公告","redirect":"302"}})")},
         LocalChannel::Message::Kind::Push},
        {{QStringLiteral("shqnv://8866/open?x=1")}, LocalChannel::Message::Kind::Url},
    };
    for (const auto& c : cases) {
        // The wait below looks for a non-empty list, so a message left from the case before would
        // end it too early.
        received.clear();
        QProcess second;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Points the child at this test's channel, away from an instance the user may be running.
        env.insert(QStringLiteral("QNV_CHANNEL"), name);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        second.setProcessEnvironment(env);
        second.start(QStringLiteral(QNV_APP_BINARY), c.args);
        ASSERT_TRUE(second.waitForStarted(qnvtest::kHangMs));
        // Waiting for the process with a blocking call would stop this thread's event loop, and
        // the channel could not take the message the child is handing over.
        EXPECT_TRUE(
            waitFor([&] { return second.state() == QProcess::NotRunning && !received.isEmpty(); }, qnvtest::kHangMs))
            << qPrintable(QString::fromLocal8Bit(second.readAllStandardError()));
        EXPECT_EQ(second.exitCode(), 0);
        ASSERT_EQ(received.size(), 1);
        EXPECT_EQ(received.first().kind, c.kind);
    }
    // A bad payload, or one over the channel's limit, never leaves the
    // second invocation, which says so and fails.
    const QString tooLong = QStringLiteral(R"({"aps":{"alert":"%1"}})").arg(QString(LocalChannel::kMaxMessageBytes, u'x'));
    received.clear();
    for (const QString& payload : {QStringLiteral("not json"), tooLong}) {
        QProcess bad;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QNV_CHANNEL"), name);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        bad.setProcessEnvironment(env);
        bad.start(QStringLiteral(QNV_APP_BINARY), {QStringLiteral("--push"), payload});
        // Blocking is fine here, since the child is expected to give up without needing an answer
        // from the channel.
        ASSERT_TRUE(bad.waitForFinished(qnvtest::kHangMs));
        // Prints the payload's size on failure, which tells the two cases apart without dumping
        // the long one.
        EXPECT_EQ(bad.exitCode(), 2) << payload.size();
        EXPECT_FALSE(bad.readAllStandardError().contains("already running"));
    }
    EXPECT_TRUE(received.isEmpty());
}

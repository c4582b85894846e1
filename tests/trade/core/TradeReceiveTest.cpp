// The receive path: bytes from the socket callback, cut into frames however
// they arrive, handed to the main thread; broken streams and status events.

#include "TradeTestSupport.h"

#include "TestSupport.h"
#include "crypto/Crypto.h"
#include "platform/NotificationCenter.h"
#include "trade/core/TradeText.h"
#include "util/WireCodec.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>

using namespace trade;
using namespace tradetest;

namespace {

QByteArray replyText(int number, const char* extra = "1208=ok")
{
    return "8=QNV1.0\x01" "21004=" + QByteArray::number(number) + '\x01' + extra + '\x01';
}

class TradeReceiveTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        exchangeKey();
        engine->observer.attachObserver(&observer);
    }

    void feed(QByteArrayView bytes)
    {
        engine->WT_recvDataFunc(bytes.data(), int(bytes.size()));
    }
    // Lets the calls posted to the main thread run.
    static void drain()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    QStringList log;
    RecordingObserver observer{&log};
};

TEST_F(TradeReceiveTest, FramesSplitAtEveryByteArriveOnceAndInOrder)
{
    const QByteArray first = encryptedReply(replyText(12299));
    const QByteArray second = encryptedReply(replyText(12297), 2);
    const QByteArray stream = first + second;
    const QStringList expected{QStringLiteral("C:12299"), QStringLiteral("C:12297")};
    for (qsizetype cut = 1; cut < stream.size(); ++cut) {
        SCOPED_TRACE(cut);
        log.clear();
        feed(QByteArrayView(stream).first(cut));
        drain();
        EXPECT_EQ(log.size(), cut >= first.size() ? 1 : 0);
        feed(QByteArrayView(stream).sliced(cut));
        drain();
        EXPECT_EQ(log, expected);
        EXPECT_EQ(engine->rcvBufferSize(), 0);
    }
    // One byte at a time, and everything in one chunk.
    log.clear();
    for (char c : stream)
        feed(QByteArrayView(&c, 1));
    drain();
    EXPECT_EQ(log, expected);
    log.clear();
    feed(stream + stream);
    drain();
    EXPECT_EQ(log, expected + expected);
    EXPECT_EQ(app.alerts, QStringList());
}

TEST_F(TradeReceiveTest, AWholeFrameAndTheStartOfTheNext)
{
    const QByteArray first = encryptedReply(replyText(12299));
    const QByteArray second = encryptedReply(replyText(12297), 2);
    int handled = 0;
    NotificationCenter& center = NotificationCenter::defaultCenter();
    const auto token = center.addObserver(WT_kResponseNotification, [&](const Notification&) { ++handled; });
    feed(first + second.first(10));
    drain();
    center.removeObserver(token);
    EXPECT_EQ(log, QStringList{QStringLiteral("C:12299")});
    EXPECT_EQ(handled, 1);  // the frames handled are announced
    EXPECT_EQ(engine->rcvBufferSize(), 10);
    // The connection closes: the partial frame can never complete.
    engine->WT_recvDataFunc("", 0);
    EXPECT_EQ(engine->rcvBufferSize(), 0);
    EXPECT_EQ(app.dismissals, 1);  // the good reply closed any tip
}

TEST_F(TradeReceiveTest, DamagedFrameIsDroppedQuietlyAndTheNextOneRead)
{
    QByteArray damaged = encryptedReply(replyText(12299));
    damaged[30] = char(damaged[30] ^ 0x01);
    // An envelope under another key fails its digest: dropped too.
    const QByteArray otherKey = QByteArray::fromHex("00112233445566778899aabbccddeeff");
    const QByteArray foreign =
        buildFrame(kPackEncrypted, sealEnvelope(replyText(12295), 1, otherKey));
    feed(damaged + foreign + encryptedReply(replyText(12297)));
    drain();
    EXPECT_EQ(log, QStringList{QStringLiteral("C:12297")});
    EXPECT_TRUE(app.alerts.isEmpty());
}

TEST_F(TradeReceiveTest, LengthViolationsDropTheFrameAndResetWithATip)
{
    const QString tip = QStringLiteral("提示|似乎网络无法链接,数据通信失败,客户端将重新与服务器建立连接...");

    // A header announcing more than the cap, behind a good frame.
    QByteArray huge = encryptedReply(replyText(12297)).first(kFrameHeaderSize);
    wire::putU32(reinterpret_cast<uchar*>(huge.data()) + kFramePayloadLengthOffset, kMaxFramePayload + 1);
    engine->isCreatNewSockCtx = false;
    feed(encryptedReply(replyText(12299)) + huge);
    drain();
    EXPECT_EQ(log, QStringList{QStringLiteral("C:12299")});
    EXPECT_EQ(app.alerts, QStringList{tip});
    EXPECT_EQ(engine->rcvBufferSize(), 0);
    EXPECT_TRUE(engine->isCreatNewSockCtx);

    // An envelope whose stored length runs past its payload: the frames
    // after it in the same stream are not read.
    log.clear();
    app.alerts.clear();
    QByteArray plain(32, '\0');
    auto* p = reinterpret_cast<uchar*>(plain.data());
    wire::putU32(p + kEnvelopePlainLengthOffset, 3);
    wire::putU32(p + kEnvelopeStoredLengthOffset, 4);  // 29 + 4 > 32
    plain.replace(0, 16, md5(QByteArrayView(plain).sliced(16)));
    const QByteArray lying = buildFrame(kPackEncrypted, enc_aes(plain, kSessionKey));
    feed(lying + encryptedReply(replyText(12297)));
    drain();
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(app.alerts, QStringList{tip});

    // A compressed frame that inflates past its raw length.
    app.alerts.clear();
    const QByteArray text = replyText(12297);
    FrameHeader h;
    h.compressed = 1;
    h.packtype = kPackPlain;
    h.rawLength = quint32(text.size() - 1);
    feed(buildFrame(h, deflateBytes(text)));
    drain();
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(app.alerts, QStringList{tip});

    // A key-exchange reply of 36 bytes.
    app.alerts.clear();
    feed(buildFrame(kPackKeyExchange, kKeyReply.first(36)));
    drain();
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(app.alerts, QStringList{tip});
    EXPECT_EQ(engine->Judgekey, 1);
}

TEST_F(TradeReceiveTest, StatusEventsAndTips)
{
    // A good reply first: failures count from there.
    feed(encryptedReply(replyText(12299)));
    drain();
    const QByteArray partial = encryptedReply(replyText(12297)).first(30);
    feed(partial);
    drain();
    ASSERT_EQ(engine->rcvBufferSize(), 30);

    // 5: nothing shown; the partial frame of the failed connection goes.
    engine->WT_recvDataFunc(nullptr, 5);
    drain();
    EXPECT_TRUE(app.alerts.isEmpty());
    EXPECT_EQ(engine->nNetWorkStatus, 0);
    EXPECT_EQ(engine->rcvBufferSize(), 0);

    // The first status after a good reply shows nothing, the second does.
    engine->isCreatNewSockCtx = false;
    engine->WT_recvDataFunc(nullptr, 1);
    drain();
    EXPECT_TRUE(app.alerts.isEmpty());
    EXPECT_EQ(engine->nNetWorkStatus, 1);
    EXPECT_TRUE(engine->isCreatNewSockCtx);
    engine->WT_recvDataFunc(nullptr, 3);
    drain();
    EXPECT_EQ(app.alerts,
              QStringList{QStringLiteral("提示|似乎代理服务器无法连接,程序正在尝试重新连接,请检查网络代理设置是否正确.")});
    // 2, a link closed for its silence, is no failure however often it
    // comes: the next send opens a new connection.
    for (int i = 0; i < 3; ++i) {
        engine->isCreatNewSockCtx = false;
        engine->WT_recvDataFunc(nullptr, 2);
        drain();
        EXPECT_EQ(app.alerts.size(), 1);
        EXPECT_TRUE(engine->isCreatNewSockCtx);
    }
    engine->WT_recvDataFunc(nullptr, 1);
    drain();
    EXPECT_EQ(app.alerts.size(), 2);

    // A good reply dismisses the tip and clears the status.
    const int dismissals = app.dismissals;
    feed(encryptedReply(replyText(12299)));
    drain();
    EXPECT_EQ(app.dismissals, dismissals + 1);
    EXPECT_EQ(engine->nNetWorkStatus, 0);
    EXPECT_EQ(engine->requestFailureCount, 0);
}

TEST_F(TradeReceiveTest, PlainAndKeyExchangeFramesReachTheirReaders)
{
    feed(buildFrame(kPackPlain, replyText(13029)) + kKeyFrame);
    drain();
    EXPECT_EQ(log, (QStringList{QStringLiteral("C:13029"), QStringLiteral("D:0")}));
}

} // namespace

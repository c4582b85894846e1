// The key exchange and the encrypted request path of the engine, against
// vectors computed outside this code base.

#include "TradeTestSupport.h"

#include "trade/core/TradeSessionBuffers.h"
#include "trade/core/TradeText.h"
#include "util/WireCodec.h"

#include <gtest/gtest.h>

using namespace trade;
using namespace tradetest;

namespace {

// Computed with Python (hashlib.md5, cryptography's AES-ECB) from the format.
const QByteArray kExchangeHeartbeatEnvelope = QByteArray::fromHex(
    "6188ef9642274a700d7b5a232153119624db16b69e144f8019c29047cd99cadc0ef5fbc4529aff84cc868102753c6f80");
// Holds the request at sequence number 1001, so it matches only when exactly one encrypted
// message, the heartbeat at 1000, was sealed before it.
const QByteArray kExchangeRequestEnvelope = QByteArray::fromHex(
    "799c9a336b50029ac0573ae2bf8e2f2888e0c73330100d908faedf494829ad623b891425e4c2473fb7379368a3e4747316230551955e"
    "b5420c963fbc83ad13d90e99f675b3f25154ea3957c989733649");

// Wraps a reply payload in a frame of the key exchange type. The default cookie 7 differs from the
// one exchangeKey() leaves behind, so a test can see whether the engine took it over.
QByteArray keyReplyFrame(const QByteArray& payload, quint32 cookie = 7)
{
    return buildFrame(kPackKeyExchange, payload, 0, cookie);
}

// Attaches the observer before any exchange, so the callbacks of exchangeKey() land in ownLog as
// well. Tests that look for later callbacks clear the log first.
class TradeKeyExchangeTest : public EngineTest {
protected:
    void SetUp() override
    {
        // The base has to run first, because the next line already uses the engine.
        EngineTest::SetUp();
        engine->observer.attachObserver(&observer);
    }
    RecordingObserver observer;
};

// The payload is a fixed block of 64 bytes: 20 for the name, 4 for the version with the low byte
// first, 20 for the phone number, then zeros. A text that is too long is cut at its field and has
// no closing zero.
TEST_F(TradeKeyExchangeTest, RequestPayloadByteForByte)
{
    engine->m_cookie = 0x55;  // a cookie from an earlier exchange is not echoed
    // 22 bytes of name: only the first 20 go, the version follows directly.
    engine->requestD("ABCDEFGHIJKLMNOPQRSTUV", 0x01020304, "13800000000", 3);
    const QList<QByteArray> sent = takeSent();
    ASSERT_EQ(sent.size(), 1);
    const OpenedFrame frame = openFrame(sent[0]);
    ASSERT_EQ(frame.status, FrameStatus::Ok);
    EXPECT_EQ(frame.header.packtype, kPackKeyExchange);
    // Zero although m_cookie was just set to 0x55: a new exchange starts without a cookie.
    EXPECT_EQ(frame.header.cookie, 0u);
    EXPECT_EQ(frame.header.compressed, 0);
    // The literal is split after \x01 because a hex escape takes in every hex digit after it, and
    // would swallow the phone number.
    QByteArray expected("ABCDEFGHIJKLMNOPQRST\x04\x03\x02\x01" "13800000000");
    // 20 + 4 + 11 bytes are filled, so 29 zeros follow.
    expected.resize(64, '\0');
    EXPECT_EQ(frame.payload, expected);
    EXPECT_EQ(engine->DType, 3);
    // Texts end at their first zero byte.
    engine->requestD(QByteArray("AB\0CD", 5), 0, QByteArray("1\0" "2", 3), 1);
    const OpenedFrame second = openFrame(takeSent().value(0));
    EXPECT_EQ(second.payload.first(2), QByteArray("AB"));
    // The "CD" behind the zero byte must not reach the wire; the rest of the name field is zeros.
    EXPECT_EQ(second.payload.sliced(2, 18), QByteArray(18, '\0'));
    EXPECT_EQ(second.payload.sliced(24, 20), QByteArray("1").leftJustified(20, '\0'));
}

TEST_F(TradeKeyExchangeTest, AcceptedKeyAndConsecutiveSequenceNumbers)
{
    exchangeKey();
    EXPECT_EQ(privateKey(), kSessionKey);
    // m_seq is the number the next encrypted message will get. The reply sets where it starts, and
    // each sealed message moves it by one, so the two requests below leave it at 1002.
    EXPECT_EQ(engine->m_seq, 1000u);
    EXPECT_EQ(engine->m_cookie, 0x11223344u);
    EXPECT_TRUE(engine->pws.isAllZero());  // the password is not kept once used
    EXPECT_EQ(observer.ownLog, QStringList{QStringLiteral("D:0")});

    // The two envelopes as computed outside: the heartbeat at 1000, then a
    // request at 1001, each in a frame that echoes the cookie.
    ASSERT_TRUE(engine->requestheart());
    ASSERT_TRUE(engine->requestCNOLogin("13028", {{"2002", QByteArray("13800000000")}}));
    const QList<QByteArray> sent = takeSent();
    ASSERT_EQ(sent.size(), 2);
    const OpenedFrame heart = openFrame(sent[0]);
    EXPECT_EQ(heart.header.packtype, kPackEncrypted);
    EXPECT_EQ(heart.header.cookie, 0x11223344u);
    EXPECT_EQ(heart.payload, kExchangeHeartbeatEnvelope);
    EXPECT_EQ(openFrame(sent[1]).payload, kExchangeRequestEnvelope);
    EXPECT_EQ(engine->m_seq, 1002u);
}

// Builds an accepting reply by hand: status 1, the 16-byte challenge, 16 more bytes and a 4-byte
// start number, 37 bytes in all. The bytes e8 03 00 00 are 1000 with the low byte first.
TEST_F(TradeKeyExchangeTest, AgreesWithTheTradingPeersKnownBytes)
{
    // The loopback peer's own vectors (tests/peers/README.md): challenge
    // 00 01 .. 0f, communication password "123456".
    QByteArray challenge;
    for (int i = 0; i < 16; ++i)
        challenge += char(i);
    QByteArray reply("\x01");
    reply += challenge + QByteArray::fromHex("27e7171b3e9b4075c0baacc31a0b074a") + QByteArray::fromHex("e8030000");
    // The password has to be in place before the reply is handled, because the session key depends
    // on it; the next test changes just this value and ends up without a key.
    engine->MobileAccountArray = {MobileAccountList{QStringLiteral("13800000000"), QStringLiteral("123456"),
                                                    QStringLiteral("b"), QString()}};
    engine->requestD("b", 0, "13800000000", 1);
    // Discards the exchange request, so that the first frame taken further down is the heartbeat.
    engine->requestQueue.clear();
    ASSERT_EQ(engine->procResponse(keyReplyFrame(reply)), FrameOutcome::Handled);
    ASSERT_EQ(engine->Judgekey, 1);
    EXPECT_EQ(privateKey(), QByteArray::fromHex("c3d177c22b3756866fd689370a6f1cc2"));
    ASSERT_TRUE(engine->requestheart());
    EXPECT_EQ(openFrame(takeSent().value(0)).payload,
              QByteArray::fromHex("6bb6322223b9293a7fa970004ed494935b821cc78840b292102767466499cd02"
                                  "a804a2a22ba49b231600454502699441"));
}

TEST_F(TradeKeyExchangeTest, WrongPasswordLeavesNoKey)
{
    engine->MobileAccountArray = {MobileAccountList{QStringLiteral("13800000000"), QStringLiteral("111111"),
                                                    QStringLiteral("b"), QString()}};
    engine->requestD("b", 0, "13800000000", 2);
    // Handled means that the frame was well formed and dealt with, not that a key came out of it.
    ASSERT_EQ(engine->procResponse(kKeyFrame), FrameOutcome::Handled);
    EXPECT_EQ(engine->Judgekey, 0);
    EXPECT_FALSE(engine->hasSessionKey());
    // The same "D:0" is reported for an accepted key, a wrong password and a refusal. An observer
    // has to read Judgekey to tell them apart: 1, 0 and 2 in that order.
    EXPECT_EQ(observer.ownLog, QStringList{QStringLiteral("D:0")});
    // And no encrypted request goes out without a key.
    engine->requestQueue.clear();
    EXPECT_FALSE(engine->requestCNOLogin("13008", {}));
    EXPECT_TRUE(engine->requestQueue.isEmpty());
    EXPECT_EQ(engine->lastRequestError, TradeRequestError::NoSessionKey);
    EXPECT_EQ(observer.ownLog.last(), QStringLiteral("Error:13008"));
}

TEST_F(TradeKeyExchangeTest, RefusalsClearTheKeyWithOrWithoutText)
{
    // The message is found in GB18030 or UTF-8, behind another field, or without its tag, in which
    // case the whole text counts. A refusal without text leaves an empty message.
    const struct {
        const char* name;
        QByteArray text;
        QString message;
    } cases[] = {
        {"with a text", "21009=" + toGB18030(QStringLiteral("手机号未登记")) + "\x01", QStringLiteral("手机号未登记")},
        {"utf-8 text with a prefix", QByteArray("21008=-3\x01" "21009=\xe6\x8b\x92\xe7\xbb\x9d"), QStringLiteral("拒绝")},
        {"text without the tag", QByteArray("busy"), QStringLiteral("busy")},
        {"no text at all", QByteArray(), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a working key, otherwise hasSessionKey() would be false without
        // the refusal having cleared anything.
        exchangeKey();
        observer.ownLog.clear();
        // A refusal has the same 37 fixed bytes as an acceptance, and its text starts right behind
        // them and ends at a zero byte.
        QByteArray payload(37, '\0');  // status 0
        payload += c.text;
        payload += '\0';
        ASSERT_EQ(engine->procResponse(keyReplyFrame(payload)), FrameOutcome::Handled);
        EXPECT_EQ(engine->Judgekey, 2);
        EXPECT_FALSE(engine->hasSessionKey());
        EXPECT_EQ(engine->Str21009, c.message);
        // Even a refusal hands over its cookie: 7 replaces the 0x11223344 of the exchange before.
        EXPECT_EQ(engine->m_cookie, 7u);
        EXPECT_EQ(observer.ownLog, QStringList{QStringLiteral("D:0")});
    }
}

TEST_F(TradeKeyExchangeTest, ShortRepliesAreViolationsAndChangeNothing)
{
    exchangeKey();
    observer.ownLog.clear();
    // The cuts fall after the status byte, after the first and the second block of 16, and one
    // byte before the full 37.
    for (int size : {1, 17, 33, 36}) {
        SCOPED_TRACE(size);
        QByteArray payload = kKeyReply.first(size);
        EXPECT_EQ(engine->procResponse(keyReplyFrame(payload)), FrameOutcome::Violation);
        EXPECT_EQ(engine->Judgekey, 1);
        EXPECT_EQ(privateKey(), kSessionKey);
    }
    // A refusal is held to the same length, so 36 bytes with status 0 don't clear the key either.
    QByteArray refusal(36, '\0');
    EXPECT_EQ(engine->procResponse(keyReplyFrame(refusal)), FrameOutcome::Violation);
    EXPECT_EQ(engine->Judgekey, 1);
    EXPECT_TRUE(observer.ownLog.isEmpty());
}

TEST_F(TradeKeyExchangeTest, AlteredFrameRunsNoCallback)
{
    QByteArray altered = kKeyFrame;
    // One flipped bit in the first byte is enough for the frame to be dropped, which is a
    // different outcome from the violation that a short payload gives.
    altered[0] = char(altered[0] ^ 0x10);
    EXPECT_EQ(engine->procResponse(altered), FrameOutcome::Dropped);
    EXPECT_TRUE(observer.ownLog.isEmpty());
    EXPECT_EQ(engine->Judgekey, 0);
}

TEST_F(TradeKeyExchangeTest, EncryptedTextLimits)
{
    exchangeKey();
    const QByteArray head("8=QNV1.0\x01" "21004=11112\x01");
    // The head is 21 bytes and the separator one, so 973 fill bytes make exactly kMaxEnvelopeText.
    // The envelope around these 995 bytes fills its 1024 completely.
    QByteArray text = head + QByteArray(kMaxEnvelopeText - head.size() - 1, 'a') + '\x01';
    ASSERT_EQ(text.size(), 995);
    ASSERT_TRUE(engine->requestCBase(text));
    const QList<QByteArray> sent = takeSent();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(openFrame(sent[0]).payload.size(), 1024);
    EXPECT_EQ(openSent(sent[0]), text);

    // One byte more is refused, with the error callback, and nothing is cut.
    observer.ownLog.clear();
    EXPECT_FALSE(engine->requestCBase(text + 'b'));
    EXPECT_TRUE(engine->requestQueue.isEmpty());
    EXPECT_EQ(engine->lastRequestError, TradeRequestError::TextTooLong);
    // The callback names the function number found in the refused text itself, as requestCBase
    // gets no separate argument for it.
    EXPECT_EQ(observer.ownLog, QStringList{QStringLiteral("Error:11112")});
    EXPECT_EQ(observer.lastError.toMap().value(QStringLiteral("error")).toInt(), int(TradeRequestError::TextTooLong));
    // The sequence did not move for the refused one.
    EXPECT_EQ(engine->m_seq, 1001u);
}

// Both the encrypted builder and the plain one check their fields before anything is queued: a
// separator in a value would start a field 9999, a zero byte would end a text early, and a tag has
// to consist of digits.
TEST_F(TradeKeyExchangeTest, GenericBuildersRefuseBadValuesAndSendNothing)
{
    exchangeKey();
    observer.ownLog.clear();
    EXPECT_FALSE(engine->requestCNOLogin("13008", {{"2007", QByteArray("pw\x01" "9999=x")}}));
    EXPECT_FALSE(engine->requestFGeneral("13028", {{"2002", QByteArray("138\0" "00", 6)}}));
    EXPECT_FALSE(engine->requestCNOLogin("13008", {{"20x7", QByteArray("1")}}));
    EXPECT_TRUE(engine->requestQueue.isEmpty());
    EXPECT_EQ(observer.ownLog, (QStringList{QStringLiteral("Error:13008"), QStringLiteral("Error:13028"),
                                            QStringLiteral("Error:13008")}));
    // A plain request over 511 bytes is refused too.
    EXPECT_FALSE(engine->requestFGeneral("13028", {{"2002", QByteArray(500, '1')}}));
    // With the 21 bytes of the head, "2002=" and the last separator, the 500 digits make 527
    // bytes.
    EXPECT_EQ(engine->lastRequestError, TradeRequestError::TextTooLong);
}

TEST_F(TradeKeyExchangeTest, PlainRequestFrameByteForByte)
{
    // Before any exchange: cookie 0, packtype 15, the text as it stands.
    ASSERT_TRUE(engine->requestFGeneral("13028", {{"2002", QByteArray("13800000000")}}));
    const QList<QByteArray> sent = takeSent();
    ASSERT_EQ(sent.size(), 1);
    // The text is 9 + 12 + 17 = 38 bytes, which is the 26 00 00 00 that stands twice in the
    // header, low byte first.
    EXPECT_EQ(sent[0], QByteArray::fromHex("1f243884000f00000000000000002600000026000000"
                                           "383d514e56312e300132313030343d313330323801323030323d313338303030303030303001"));
}

// Stands in for the session head with fixed bytes, so that the request texts can be compared
// whole.
class FixedHead : public ITradeSessionHead {
public:
    // Begins with a separator of its own, hence the two in a row behind the function field in the
    // expected texts.
    QByteArray loginhead() override { return QByteArray("\x01" "21010=S1\x01" "1205=10\x01" "1552=0\x01" "1750=2\x01"); }
    void getDataChars(QByteArrayView replyText) override { filledFrom = replyText.toByteArray(); }
    QByteArray filledFrom;
};

TEST_F(TradeKeyExchangeTest, SessionRequestsCarryTheInstalledHead)
{
    exchangeKey();
    // The key alone isn't enough for a session request: without a head it is refused, with an
    // error of its own.
    EXPECT_FALSE(engine->requestCLogin("11104", {}));
    EXPECT_EQ(engine->lastRequestError, TradeRequestError::NoSessionHead);
    FixedHead head;
    engine->setSessionHead(&head);
    ASSERT_TRUE(engine->requestCLogin("11104", {}));
    ASSERT_TRUE(engine->requestCLogin("11116", {{"1036", QByteArray("600000")}}));
    const QList<QByteArray> sent = takeSent();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(openSent(sent[0]),
              QByteArray("8=QNV1.0\x01" "21004=11104\x01" "\x01" "21010=S1\x01" "1205=10\x01" "1552=0\x01" "1750=2\x01"
                         "\x01"));
    EXPECT_EQ(openSent(sent[1]),
              QByteArray("8=QNV1.0\x01" "21004=11116\x01" "\x01" "21010=S1\x01" "1205=10\x01" "1552=0\x01" "1750=2\x01"
                         "\x01" "1036=600000\x01"));
    // The engine keeps a plain pointer to the head, which is a local of this test, so it has to be
    // taken out before the head goes out of scope.
    engine->setSessionHead(nullptr);
}

} // namespace

// Records the requests the engine dropped unsent.
struct DropLog : TradeEngineExtension {
    void requestsDropped(const QList<quint64>& serials) override { dropped.append(serials); }
    QList<quint64> dropped;
};

// A request of a kind that is queued, not yet sent, takes the place of the
// earlier ones of its kind; the encrypted frames queued behind them are
// sealed again, so the sequence numbers the server sees follow on.
TEST_F(TradeKeyExchangeTest, ARequestAskedAgainTakesThePlaceOfTheQueuedOnesOfItsKind)
{
    exchangeKey();
    auto log = std::make_unique<DropLog>();
    // The engine owns the log after the move, so the pointer for reading it has to be taken
    // before.
    DropLog* drops = log.get();
    engine->setExtension(std::move(log));
    const auto text = [](const char* function, const char* code) {
        return tradeText({"8=QNV1.0", QByteArray("21004=") + function, QByteArray("1036=") + code});
    };
    ASSERT_TRUE(engine->requestCBase(text("11102", "600000"), 7));
    // Has to be read right after the request it belongs to, since every later request changes it.
    const quint64 superseded = engine->lastQueuedSerial();
    ASSERT_TRUE(engine->requestCBase(text("11116", "600000")));
    ASSERT_TRUE(engine->requestheart());
    ASSERT_TRUE(engine->requestCBase(text("11102", "600036"), 8));
    ASSERT_TRUE(engine->requestCBase(text("11102", "000001"), 7));
    EXPECT_EQ(drops->dropped, QList<quint64>{superseded});
    // Five requests were asked for but four are left. The first had 1000; once it is dropped, the
    // three behind it move from 1001..1003 to 1000..1002 and the new one takes 1003.
    EXPECT_EQ(engine->m_seq, 1004u);

    struct Sent {
        quint32 sequence;
        QByteArray text;
    };
    QList<Sent> sent;
    for (const QByteArray& frame : takeSent()) {
        quint32 sequence = 0;
        const QByteArray opened = openSent(frame, &sequence);
        sent.append({sequence, opened});
    }
    // The 11102 request with 8 survives: the second argument is part of the kind, so the one with
    // 7 replaces only the earlier one with 7. The rest keep their order and the new request goes
    // to the end.
    const QList<Sent> expected{{1000, text("11116", "600000")},
                               {1001, heartbeatText()},
                               {1002, text("11102", "600036")},
                               {1003, text("11102", "000001")}};
    ASSERT_EQ(sent.size(), expected.size());
    for (qsizetype i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(sent[i].sequence, expected[i].sequence) << i;
        EXPECT_EQ(sent[i].text, expected[i].text) << i;
    }
}

// The trading engine against the loopback trading peer (an independent
// implementation of the wire format, tests/peers/trade_peer.py): key
// exchange, login, a query with the session head, compressed, failed, split
// and coalesced replies, the heartbeat and the idle logout on fake time,
// HTTP POST mode, a stream that breaks its lengths, and requests caught by
// a link that breaks or a socket thread that ends.

#include "TradeTestSupport.h"

#include "TestSupport.h"
#include "peers/PeerProcess.h"
#include "platform/Clock.h"
#include "trade/core/TradeSessionBuffers.h"
#include "trade/core/TradeText.h"

#include <gtest/gtest.h>

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>

using namespace trade;
using namespace tradetest;
using qnvtest::waitUntil;

namespace {

constexpr int kWaitMs = qnvtest::kHangMs;
const QString kMobile = QStringLiteral("13800000000");

// A minimal session head for these tests: the login reply's session value
// and account (found as the head's own code finds them, by a plain search of
// the text), the password typed for the login, the margin flag and version.
class TestSessionHead : public ITradeSessionHead {
public:
    QByteArray loginhead() override
    {
        return "\x01" "21010=" + g_head.text(0, 512) + "\x01" "1205=10\x01" "1207=\x01" "1203=13800000000\x01"
               "1005=8001\x01" "1016=" + m_account + "\x01" "1030=" + g_head.text(1012, 100) + "\x01"
               "1552=0\x01" "1750=2\x01";
    }
    void getDataChars(QByteArrayView reply) override
    {
        const QByteArray session = valueOf(reply, "21010=");
        m_account = valueOf(reply, "1016=");
        g_head.setText(0, 512, session);
        g_head.setText(1012, 100, TRADEPASS.text());
    }

private:
    static QByteArray valueOf(QByteArrayView text, QByteArrayView pattern)
    {
        const qsizetype at = text.indexOf(pattern);
        if (at < 0)
            return {};
        const qsizetype end = text.indexOf('\x01', at);
        return end < 0 ? QByteArray() : text.sliced(at + pattern.size(), end - at - pattern.size()).toByteArray();
    }
    QByteArray m_account;
};

QJsonObject cmd(const char* name, std::initializer_list<std::pair<QString, QJsonValue>> args = {})
{
    QJsonObject o{{QStringLiteral("cmd"), QString::fromUtf8(name)}};
    for (const auto& [k, v] : args)
        o.insert(k, v);
    return o;
}

class TradePeerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(peer.start(QStringLiteral("trade_peer.py"))) << peer.errorString().toStdString();
        engine = startEngineAt(peer.port(QStringLiteral("trade")), app, kMobile);
        engine->setSessionHead(&head);
        engine->observer.attachObserver(&observer);
    }
    void TearDown() override
    {
        stopEngine();
        peer.stop();
    }

    void useHttp()
    {
        engine->isSocket = false;
        engine->wtserverAddr = QStringLiteral("127.0.0.1");
        engine->wtserverPort = peer.port(QStringLiteral("http"));
    }

    bool saw(const QString& entry) const { return log.contains(entry); }
    bool waitFor(const QString& entry) { return waitUntil([&] { return saw(entry); }, kWaitMs); }

    void keyExchange()
    {
        log.removeAll(QStringLiteral("D:0"));
        engine->requestD(toGB18030(QStringLiteral("朔衡证券")), 0, kMobile.toLatin1(), 1);
        ASSERT_TRUE(waitFor(QStringLiteral("D:0")));
        ASSERT_EQ(engine->Judgekey, 1);
    }

    void login()
    {
        TRADEPASS.setText("111111");
        ASSERT_TRUE(engine->requestCNOLogin("11100", {{"1016", QByteArray("10001000")},
                                                      {"1030", TRADEPASS.text()},
                                                      {"1005", QByteArray("8001")},
                                                      {"1203", kMobile.toLatin1()},
                                                      {"1021", QByteArray("0")},
                                                      {"1325", QByteArray("2,11147,11135")}}));
        ASSERT_TRUE(waitFor(QStringLiteral("C:11101")));
        ASSERT_TRUE(hasTradeSession());
    }

    // The holdings query (11146 -> 11147), sent with the session head.
    void sendHoldingsQuery()
    {
        log.removeAll(QStringLiteral("C:11147"));
        engine->dataItemListDic.remove(QStringLiteral("11147"));
        ASSERT_TRUE(engine->requestCLogin("11146", {{"1206", QByteArray("0")}, {"1277", QByteArray("0")}}));
    }
    void queryHoldings()
    {
        sendHoldingsQuery();
        ASSERT_TRUE(waitFor(QStringLiteral("C:11147")));
    }

    void expectHoldings()
    {
        const DataTable* table = engine->getDataTableOfTableKey(QStringLiteral("11147"));
        ASSERT_TRUE(table);
        ASSERT_EQ(table->Lists.size(), 14);
        EXPECT_EQ(engine->getValueOfItem(QStringLiteral("1289"), QStringLiteral("11147"), 0), QStringLiteral("14"));
        const QStringList codes = engine->getAllDataItemsOfItemKey(QStringLiteral("1036"), QStringLiteral("11147"));
        ASSERT_EQ(codes.size(), 14);
        EXPECT_EQ(codes.first(), QStringLiteral("600000"));
        EXPECT_EQ(codes.last(), QStringLiteral("300750"));
        EXPECT_EQ(engine->getValueOfItem(QStringLiteral("1037"), QStringLiteral("11147"), 0), QStringLiteral("浦发银行"));
    }

    QJsonObject stats() { return peer.control(cmd("stats")); }
    // Replies the peer has written whole on its trading port.
    int repliesWritten()
    {
        return stats().value(QStringLiteral("ports")).toObject().value(QStringLiteral("trade")).toObject()
            .value(QStringLiteral("answers")).toInt();
    }
    QStringList peerErrors() { return peer.errorCounts(); }
    // Requests of that function the peer has read and handled.
    int peerHandled(const char* function)
    {
        return stats().value(QStringLiteral("functions")).toObject().value(QString::fromLatin1(function)).toInt();
    }
    // Connection attempts of the socket threads started from here on.
    void setConnectPhase(int attempts, double firstDelay, double longestDelay)
    {
        engine->aysncSock->m_nNetConnRepCount = attempts;
        engine->aysncSock->m_fBackoffFirst = firstDelay;
        engine->aysncSock->m_fBackoffCap = longestDelay;
    }
    // The peer drops the link and takes no new one; the holdings query is
    // then handed to the socket thread, which cannot write it anywhere.
    void queryWhileCutOff()
    {
        ASSERT_TRUE(fault("refuse", {{QStringLiteral("drop"), true}}));
        ASSERT_TRUE(waitUntil([&] { return !engine->aysncSock->isConnected(); }, kWaitMs));
        sendHoldingsQuery();
        ASSERT_TRUE(engine->requestQueue.isEmpty());
        ASSERT_EQ(engine->aysncSock->getAskNum(), 1) << "the socket thread ended before the hand-over";
    }
    bool setPeer(std::initializer_list<std::pair<QString, QJsonValue>> args)
    {
        return peer.control(cmd("set", args)).value(QStringLiteral("ok")).toBool();
    }
    bool fault(const char* mode, std::initializer_list<std::pair<QString, QJsonValue>> args = {})
    {
        QJsonObject o = cmd("fault", args);
        o.insert(QStringLiteral("mode"), QString::fromUtf8(mode));
        return peer.control(o).value(QStringLiteral("ok")).toBool();
    }

    PeerProcess peer;
    FakeTradeApp app;
    TestSessionHead head;
    QStringList log;
    RecordingObserver observer{&log};
    TradeDataEngine* engine = nullptr;
};

TEST_F(TradePeerTest, KeyExchangeLoginAndAQueryWithTheSessionHead)
{
    keyExchange();
    EXPECT_EQ(engine->m_seq, 1000u);
    const QJsonObject exchange = stats().value(QStringLiteral("key_exchanges")).toArray().first().toObject();
    EXPECT_EQ(exchange.value(QStringLiteral("broker")).toString(), QStringLiteral("朔衡证券"));
    EXPECT_EQ(exchange.value(QStringLiteral("mobile")).toString(), kMobile);
    EXPECT_EQ(exchange.value(QStringLiteral("result")).toString(), QStringLiteral("accepted"));
    EXPECT_EQ(quint32(exchange.value(QStringLiteral("cookie")).toDouble()), engine->m_cookie);

    login();
    EXPECT_EQ(engine->getValueOfItem(QStringLiteral("1016"), QStringLiteral("11101"), 0), QStringLiteral("10001000"));
    // The column configuration asked for comes as the login's third section.
    EXPECT_FALSE(engine->getAllDataItemsOfItemKey(QStringLiteral("1325"), QStringLiteral("11101")).isEmpty());

    queryHoldings();
    expectHoldings();
    // The peer saw every envelope in sequence, every frame whole and right.
    EXPECT_EQ(peerErrors(), QStringList());
    EXPECT_EQ(stats().value(QStringLiteral("requests")).toObject().value(QStringLiteral("11146")).toObject()
                  .value(QStringLiteral("answer")).toString(),
              QStringLiteral("reply"));
    EXPECT_TRUE(app.alerts.isEmpty());
}

TEST_F(TradePeerTest, WrongCommunicationPasswordAndRefusals)
{
    engine->MobileAccountArray[0].password = QStringLiteral("654321");
    engine->requestD("b", 0, kMobile.toLatin1(), 2);
    ASSERT_TRUE(waitFor(QStringLiteral("D:0")));
    EXPECT_EQ(engine->Judgekey, 0);
    EXPECT_FALSE(engine->hasSessionKey());

    log.clear();
    engine->MobileAccountArray[0].mobile = QStringLiteral("13900000000");
    engine->requestD("b", 0, "13900000000", 2);
    ASSERT_TRUE(waitFor(QStringLiteral("D:0")));
    EXPECT_EQ(engine->Judgekey, 2);
    EXPECT_EQ(engine->Str21009, QStringLiteral("手机号码未注册，请先验证手机号码"));

    // A refusal without a text is a refusal too.
    engine->MobileAccountArray[0] = MobileAccountList{kMobile, QStringLiteral("123456"), QStringLiteral("b"), QString()};
    keyExchange();
    ASSERT_TRUE(setPeer({{QStringLiteral("key_exchange"),
                          QJsonObject{{QStringLiteral("mode"), QStringLiteral("refuse")},
                                      {QStringLiteral("text"), QString()}}}}));
    log.clear();
    engine->requestD("b", 0, kMobile.toLatin1(), 2);
    ASSERT_TRUE(waitFor(QStringLiteral("D:0")));
    EXPECT_EQ(engine->Judgekey, 2);
    EXPECT_FALSE(engine->hasSessionKey());
}

TEST_F(TradePeerTest, CompressedRepliesInflate)
{
    keyExchange();
    login();
    ASSERT_TRUE(setPeer({{QStringLiteral("compress_frames"), true}, {QStringLiteral("compress_envelopes"), true}}));
    queryHoldings();
    expectHoldings();
    ASSERT_TRUE(setPeer({{QStringLiteral("compress_frames"), false}, {QStringLiteral("text_nul"), true}}));
    queryHoldings();
    expectHoldings();
    EXPECT_EQ(peerErrors(), QStringList());
}

TEST_F(TradePeerTest, FailureRepliesCarryTheRequestNumberAndText)
{
    keyExchange();
    login();
    ASSERT_TRUE(setPeer({{QStringLiteral("fail"),
                          QJsonObject{{QStringLiteral("11146"),
                                       QJsonObject{{QStringLiteral("code"), -9},
                                                   {QStringLiteral("text"), QStringLiteral("查询繁忙")},
                                                   {QStringLiteral("count"), 1}}}}}}));
    ASSERT_TRUE(engine->requestCLogin("11146", {}));
    ASSERT_TRUE(waitFor(QStringLiteral("C:11146")));
    EXPECT_EQ(engine->Str21009, QStringLiteral("查询繁忙"));
    EXPECT_FALSE(engine->getDataTableOfTableKey(QStringLiteral("11146")));

    // A head the peer does not know: failure -11 of that number.
    TRADEPASS.setText("000000");
    g_head.setText(1012, 100, "000000");
    ASSERT_TRUE(engine->requestCLogin("11154", {}));
    ASSERT_TRUE(waitFor(QStringLiteral("C:11154")));
    EXPECT_EQ(engine->Str21009, QStringLiteral("会话无效，请重新登录"));
}

TEST_F(TradePeerTest, RepliesSplitInsideTheHeaderOrCoalesced)
{
    keyExchange();
    login();
    // Byte by byte through the 22-byte frame header and the envelope's
    // start, then the rest at once: the whole two-kilobyte reply a byte a
    // millisecond would take seconds, minutes on a loaded machine.
    const struct {
        int size;
        int bytes;  // split part of the reply, 0: all of it
    } splits[] = {{1, 64}, {5, 0}, {21, 0}, {23, 0}};
    for (const auto& split : splits) {
        SCOPED_TRACE(split.size);
        ASSERT_TRUE(fault("split", {{QStringLiteral("size"), split.size},
                                    {QStringLiteral("pause_ms"), 1},
                                    {QStringLiteral("bytes"), split.bytes}}));
        const int written = repliesWritten();
        sendHoldingsQuery();
        // The peer says when its last piece is out; from then on the
        // reply's arrival is the client's part.
        ASSERT_TRUE(waitUntil([&] { return repliesWritten() > written; }, kWaitMs));
        ASSERT_TRUE(waitFor(QStringLiteral("C:11147")));
        expectHoldings();
    }
    // Held ten minutes: only the second reply sends both, in one write.
    ASSERT_TRUE(fault("coalesce", {{QStringLiteral("count"), 2}, {QStringLiteral("hold_ms"), 600000}}));
    log.clear();
    ASSERT_TRUE(engine->requestCLogin("11146", {{"1036", QByteArray("600519")}}));
    ASSERT_TRUE(engine->requestCLogin("11154", {}));
    ASSERT_TRUE(waitFor(QStringLiteral("C:11155")));
    EXPECT_EQ(log, (QStringList{QStringLiteral("C:11147"), QStringLiteral("C:11155")}));
    EXPECT_EQ(engine->getAllDataItemsOfItemKey(QStringLiteral("1036"), QStringLiteral("11147")),
              QStringList{QStringLiteral("600519")});
    EXPECT_EQ(peerErrors(), QStringList());
}

TEST_F(TradePeerTest, HeartbeatEveryThirtySecondsAndIdleLogout)
{
    FakeClock clock;
    PROTECTOR::setMinutes("1");
    keyExchange();
    login();
    queryHoldings();  // the first send inside the session starts both timers
    ASSERT_TRUE(engine->isHeartbeatRunning());
    ASSERT_TRUE(engine->isIdleCheckRunning());
    auto heartbeats = [this] { return stats().value(QStringLiteral("heartbeats")).toInt(); };
    EXPECT_EQ(heartbeats(), 0);
    clock.advance(30);
    ASSERT_TRUE(waitUntil([&] { return heartbeats() == 1; }, kWaitMs));
    clock.advance(29);
    EXPECT_TRUE(app.switches.isEmpty());
    clock.advance(1);
    EXPECT_EQ(app.switches, QList<int>{2000});
    EXPECT_FALSE(hasTradeSession());
    EXPECT_TRUE(TRADEPASS.isAllZero());
    ASSERT_TRUE(waitUntil([&] { return heartbeats() == 2; }, kWaitMs));
    clock.advance(90);
    // Nothing after the logout; and the peer saw every sequence in order.
    EXPECT_FALSE(engine->isHeartbeatRunning());
    QCoreApplication::processEvents();
    EXPECT_EQ(heartbeats(), 2);
    EXPECT_EQ(peerErrors(), QStringList());
}

TEST_F(TradePeerTest, HttpPostMode)
{
    useHttp();
    keyExchange();
    login();
    queryHoldings();
    expectHoldings();
    const QJsonObject http = stats().value(QStringLiteral("ports")).toObject().value(QStringLiteral("http")).toObject();
    EXPECT_EQ(http.value(QStringLiteral("requests")).toObject().value(QStringLiteral("POST /")).toInt(), 3);
    EXPECT_EQ(stats().value(QStringLiteral("ports")).toObject().value(QStringLiteral("trade")).toObject()
                  .value(QStringLiteral("connections")).toInt(),
              0);
    EXPECT_GT(app.sent, 0u);
    EXPECT_GT(app.received, 0u);
    EXPECT_EQ(peerErrors(), QStringList());

    // A second request queued while a POST is in flight goes after it.
    ASSERT_TRUE(fault("delay", {{QStringLiteral("ms"), 200}}));
    log.clear();
    ASSERT_TRUE(engine->requestCLogin("11146", {}));
    ASSERT_TRUE(engine->requestCLogin("11154", {}));
    EXPECT_TRUE(engine->hasHttpRequestInFlight());
    ASSERT_TRUE(waitFor(QStringLiteral("C:11155")));
    EXPECT_EQ(log, (QStringList{QStringLiteral("C:11147"), QStringLiteral("C:11155")}));
}

TEST_F(TradePeerTest, BrokenLengthsResetTheConnectionWithATipAndItRecovers)
{
    keyExchange();
    login();
    ASSERT_TRUE(fault("corrupt_length", {{QStringLiteral("length"), double(0xFFFFFFF0u)}}));
    ASSERT_TRUE(engine->requestCLogin("11146", {}));
    ASSERT_TRUE(waitUntil([&] { return !app.alerts.isEmpty(); }, kWaitMs));
    EXPECT_EQ(app.alerts.first(),
              QStringLiteral("提示|似乎网络无法链接,数据通信失败,客户端将重新与服务器建立连接..."));
    EXPECT_FALSE(saw(QStringLiteral("C:11147")));

    // The next request opens a new connection; the session goes on.
    ASSERT_TRUE(fault("none"));
    queryHoldings();
    expectHoldings();
    EXPECT_GE(stats().value(QStringLiteral("ports")).toObject().value(QStringLiteral("trade")).toObject()
                  .value(QStringLiteral("connections")).toInt(),
              2);
    EXPECT_GE(app.dismissals, 1);
}

// A socket thread can end with frames it never wrote: its link failed, or it
// gave an idle link up just as a request was handed over. Those frames hold
// sequence numbers already: they go first on the next connection, so the
// request is answered and the server sees no gap.
// Unless the frame has waited longer than the order forms wait for a result:
// the customer has been told to look for it, so it must not turn up later.
TEST_F(TradePeerTest, FramesAnEndedSocketNeverWroteGoOnTheNextConnectionWhileFresh)
{
    FakeClock clock;
    setConnectPhase(4, 0.2, 1.0);
    keyExchange();
    login();
    for (const bool stale : {false, true}) {
        SCOPED_TRACE(stale ? "past the window" : "within the window");
        const int handled = peerHandled("11146");
        queryWhileCutOff();
        // Its attempts to reconnect fail; the thread ends and reports it.
        ASSERT_TRUE(waitUntil([&] { return !engine->aysncSock->hasThread(); }, kWaitMs));
        // (Both rows together stay short of the first heartbeat.)
        clock.advance(stale ? engine->tunables.resendWindow + 1 : engine->tunables.resendWindow / 2);

        ASSERT_TRUE(fault("none"));
        queryHoldings();
        if (stale) {
            EXPECT_EQ(peerHandled("11146"), handled + 1);
            EXPECT_EQ(peerErrors(), QStringList{QStringLiteral("sequence=1")});
        } else {
            ASSERT_TRUE(waitUntil([&] { return peerHandled("11146") == handled + 2; }, kWaitMs));
            EXPECT_EQ(peerErrors(), QStringList());
        }
    }
}

TEST_F(TradePeerTest, AFrameLeftUnwrittenByAnIdleEndGoesWithoutAFurtherSend)
{
    setConnectPhase(1000, 0.05, 0.2);
    keyExchange();
    login();
    queryWhileCutOff();
    // The thread leaves as it does on an idle link, the frame unwritten,
    // then its report comes in.
    engine->aysncSock->EndInstance();
    ASSERT_TRUE(waitUntil([&] { return !engine->aysncSock->hasThread(); }, kWaitMs));
    ASSERT_TRUE(fault("none"));
    engine->WT_recvDataFunc(nullptr, AysncSock::kStatusIdleTimeout);

    ASSERT_TRUE(waitFor(QStringLiteral("C:11147")));
    expectHoldings();
    EXPECT_EQ(peerErrors(), QStringList());
    EXPECT_TRUE(app.alerts.isEmpty());
}

// A request written to a link that then broke may have been acted on: it is
// never sent again, even when its thread ends before a reply could come.
TEST_F(TradePeerTest, ARequestWrittenBeforeTheLinkBrokeIsNotSentAgain)
{
    setConnectPhase(2, 0.05, 0.2);
    keyExchange();
    login();
    ASSERT_TRUE(fault("silent"));
    sendHoldingsQuery();
    ASSERT_TRUE(waitUntil([&] { return peerHandled("11146") == 1; }, kWaitMs));
    ASSERT_TRUE(fault("refuse", {{QStringLiteral("drop"), true}}));
    ASSERT_TRUE(waitUntil([&] { return !engine->aysncSock->hasThread(); }, kWaitMs));

    ASSERT_TRUE(fault("none"));
    queryHoldings();
    EXPECT_EQ(peerHandled("11146"), 2);
    EXPECT_EQ(peerErrors(), QStringList());
}

// The traffic counters take what the trading connection moved, as the peer
// counted it: over the socket every byte it read and wrote; over HTTP every
// reply body, and for the requests at least their bodies and no more than
// the peer read.
TEST_F(TradePeerTest, TrafficCountersTakeEveryByteOverTheSocket)
{
    keyExchange();
    login();
    queryHoldings();
    const auto port = [&] { return stats().value(QStringLiteral("ports")).toObject().value(QStringLiteral("trade")).toObject(); };
    ASSERT_TRUE(waitUntil([&] { return app.received == quint64(port().value(QStringLiteral("wire_out")).toDouble()); },
                          kWaitMs))
        << app.received << " counted, the peer wrote " << port().value(QStringLiteral("wire_out")).toDouble();
    EXPECT_EQ(app.sent, quint64(port().value(QStringLiteral("wire_in")).toDouble()));
    EXPECT_GT(app.sent, 0u);
}

TEST_F(TradePeerTest, TrafficCountersTakeEveryByteOverHttp)
{
    useHttp();
    keyExchange();
    login();
    queryHoldings();
    const QJsonObject http = stats().value(QStringLiteral("ports")).toObject().value(QStringLiteral("http")).toObject();
    EXPECT_EQ(app.received, quint64(http.value(QStringLiteral("body_out")).toDouble()));
    EXPECT_GT(app.received, 0u);
    EXPECT_GE(app.sent, quint64(http.value(QStringLiteral("bytes")).toDouble()));
    EXPECT_LE(app.sent, quint64(http.value(QStringLiteral("wire_in")).toDouble()));
}

} // namespace

// Heartbeat, idle logout, logout and the wiping of secrets, on fake time.

#include "TradeTestSupport.h"

#include "TestSupport.h"
#include "platform/Clock.h"
#include "trade/core/TradeSessionBuffers.h"
#include "trade/core/TradeText.h"

#include <gtest/gtest.h>

#include <thread>

using namespace trade;
using namespace tradetest;

namespace {

// Drives the engine's heartbeat and idle timers by advancing a fake clock, and checks what the end
// of a session leaves behind. SetUp runs the key exchange but opens no session; openSession then
// writes the head and the password straight into the global buffers, without a login reply. A
// request made after that starts the timers, clock->advance lets them fire, and takeHeartbeats
// counts the heartbeats they queued. Since the buffers are globals shared with the engine, the
// tests read them directly to see that logout and wipeSessionSecrets emptied them.
class TradeSessionTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        clock = std::make_unique<FakeClock>();
        // Needs the engine the base SetUp made, and leaves the request queue empty with the
        // session key in place.
        exchangeKey();
    }
    void TearDown() override
    {
        TradeDataEngine::resetInstance();  // its timers go before the clock
        clock.reset();
        // This buffer is a global that outlives the fixture, and the logout test fills it, so it
        // is emptied here before another test can see it.
        TRADE_ACCOUNT.wipe();
        EngineTest::TearDown();
    }

    static void openSession()
    {
        g_head.setText(0, 512, "S5100000110001000");
        TRADEPASS.setText("111111");
    }

    // Heartbeat texts among the queued frames, taken out of the queue.
    int takeHeartbeats(QList<quint32>* sequences = nullptr)
    {
        // takeSent empties the whole queue, so other requests waiting beside the heartbeats are
        // dropped as well.
        int n = 0;
        for (const QByteArray& frame : takeSent()) {
            quint32 seq = 0;
            if (openSent(frame, &seq) == heartbeatText()) {
                ++n;
                EXPECT_EQ(openFrame(frame).payload.size(), 48);
                if (sequences)
                    sequences->append(seq);
            }
        }
        return n;
    }

    std::unique_ptr<FakeClock> clock;
};

// A request alone does not start the heartbeat: the key is there and the send succeeds, but the
// head is still empty.
TEST_F(TradeSessionTest, NoSessionNoHeartbeat)
{
    ASSERT_TRUE(engine->requestCNOLogin("13008", {}));
    EXPECT_FALSE(engine->isHeartbeatRunning());
    clock->advance(120);
    takeSent();
    EXPECT_EQ(takeHeartbeats(), 0);
}

TEST_F(TradeSessionTest, HeartbeatEveryThirtySecondsFromOneTimer)
{
    openSession();
    ASSERT_TRUE(engine->requestheart());
    ASSERT_TRUE(engine->requestCNOLogin("13008", {}));  // a second send starts no second timer
    EXPECT_TRUE(engine->isHeartbeatRunning());
    EXPECT_FALSE(engine->isIdleCheckRunning());  // no time-out chosen
    takeSent();
    clock->advance(29.9);
    EXPECT_EQ(takeHeartbeats(), 0);
    clock->advance(0.1);
    QList<quint32> sequences;
    // The key reply starts the sequence at 1000. The two requests above take 1000 and 1001, so the
    // beats at 30, 60 and 90 seconds carry 1002, 1003 and 1004.
    EXPECT_EQ(takeHeartbeats(&sequences), 1);
    clock->advance(60);
    EXPECT_EQ(takeHeartbeats(&sequences), 2);
    // Heartbeats take their sequence numbers like any envelope.
    EXPECT_EQ(sequences, (QList<quint32>{1002, 1003, 1004}));
    // They are not activity.
    EXPECT_EQ(engine->protecttime(), 0);
}

TEST_F(TradeSessionTest, IdleTimeOutLogsOutDespiteHeartbeats)
{
    PROTECTOR::setMinutes("1");
    openSession();
    DANBAOPIN_PASS.setText("222222");
    ASSERT_TRUE(engine->requestheart());
    EXPECT_TRUE(engine->isIdleCheckRunning());
    // A heartbeat falls due at 30 s within this step, yet the count below still reaches 59: only
    // that keeps an unattended session from living for ever.
    clock->advance(59);
    EXPECT_TRUE(app.switches.isEmpty());
    EXPECT_EQ(engine->protecttime(), 59);
    // The sixtieth second completes the one minute chosen above and triggers the logout, which
    // shows view 2000.
    clock->advance(1);
    EXPECT_EQ(app.switches, QList<int>{2000});
    EXPECT_FALSE(app.lastUserInfo.isValid());
    EXPECT_FALSE(hasTradeSession());
    EXPECT_TRUE(g_head.isAllZero());
    EXPECT_TRUE(TRADEPASS.isAllZero());
    EXPECT_TRUE(DANBAOPIN_PASS.isAllZero());
    EXPECT_FALSE(engine->hasSessionKey());
    EXPECT_FALSE(engine->isIdleCheckRunning());
    EXPECT_FALSE(engine->isHeartbeatRunning());
    EXPECT_EQ(engine->protecttime(), 0);
    // Nothing more happens.
    takeSent();
    clock->advance(300);
    EXPECT_TRUE(takeSent().isEmpty());
    EXPECT_EQ(app.switches.size(), 1);
}

TEST_F(TradeSessionTest, ARequestRestartsTheIdleCount)
{
    PROTECTOR::setMinutes("1");
    openSession();
    ASSERT_TRUE(engine->requestheart());
    clock->advance(59);
    ASSERT_TRUE(engine->requestCNOLogin("13008", {}));  // activity at 59 s
    EXPECT_EQ(engine->protecttime(), 0);
    // Now 118 s after the start but only 59 s after the last request, so the session must still
    // stand; the next second ends it.
    clock->advance(59);
    EXPECT_TRUE(app.switches.isEmpty());
    clock->advance(1);
    EXPECT_EQ(app.switches, QList<int>{2000});
}

TEST_F(TradeSessionTest, ChoosingNoTimeOutStopsTheCountWithoutLogout)
{
    PROTECTOR::setMinutes("1");
    openSession();
    ASSERT_TRUE(engine->requestheart());
    clock->advance(30);
    PROTECTOR::setMinutes("0");
    // The new setting is picked up while the clock runs, so one more second has to pass before the
    // idle check is seen to have stopped.
    clock->advance(1);
    EXPECT_FALSE(engine->isIdleCheckRunning());
    clock->advance(120);
    EXPECT_TRUE(app.switches.isEmpty());
    EXPECT_TRUE(hasTradeSession());
    EXPECT_TRUE(engine->isHeartbeatRunning());
    // setprotecttime from another thread (the chat's) reaches the main thread.
    std::thread chat([this] { engine->setprotecttime(5); });
    // The join only proves that the call returned. The value arrives on the main thread later,
    // hence the wait below instead of a direct comparison.
    chat.join();
    EXPECT_TRUE(qnvtest::waitUntil([this] { return engine->protecttime() == 5; }));
}

TEST_F(TradeSessionTest, LogoutClearsTheSessionAndIsIdempotent)
{
    int cleared = 0;
    engine->addSessionClearer([&cleared] { ++cleared; });
    openSession();
    TRADE_ACCOUNT.setText("10001000");
    DANBAOPIN_ACCOUNT.setText("E1");
    engine->LoginOK = true;
    engine->IS_MARGIN = true;
    // These two replies store fields the state below reads back: the password 1030 and the session
    // number 21010 must be gone after logout, while the account in 1016 stays.
    engine->ExplanFixString("8=QNV1.0\x01" "21004=12235\x01" "1016=E1\x01" "1030=222222\x01");
    engine->ExplanFixString("8=QNV1.0\x01" "21004=11101\x01" "21010=S51\x01" "1016=10001000\x01");
    ASSERT_TRUE(engine->requestheart());

    engine->logout();
    // Gathers the state into one list, so that the result of the second logout can be compared
    // with the first as a whole. IS_MARGIN is expected to stay true: logout does not reset it.
    const auto state = [&] {
        return QList<QVariant>{engine->LoginOK, hasTradeSession(), TRADE_ACCOUNT.isAllZero(),
                               DANBAOPIN_ACCOUNT.isAllZero(), engine->hasSessionKey(), engine->Judgekey,
                               engine->isHeartbeatRunning(), engine->IS_MARGIN,
                               engine->getValueOfItem(QStringLiteral("1030"), QStringLiteral("12235"), 0),
                               engine->getValueOfItem(QStringLiteral("21010"), QStringLiteral("11101"), 0),
                               engine->getValueOfItem(QStringLiteral("1016"), QStringLiteral("11101"), 0)};
    };
    const QList<QVariant> once = state();
    EXPECT_EQ(once, (QList<QVariant>{false, false, true, true, false, 0, false, true, QString(), QString(),
                                     QStringLiteral("10001000")}));
    EXPECT_EQ(cleared, 1);
    engine->logout();
    EXPECT_EQ(state(), once);
    // A new login needs a new key exchange: encrypted requests are refused.
    EXPECT_FALSE(engine->requestCNOLogin("13008", {}));
}

TEST_F(TradeSessionTest, WipingOnResignationLeavesNoSecret)
{
    openSession();
    DANBAOPIN_PASS.setText("222222");
    engine->STR13055 = QStringLiteral("123456");
    engine->STR13065 = QStringLiteral("654321");
    engine->wipeSessionSecrets();
    EXPECT_TRUE(engine->STR13055.isEmpty());
    EXPECT_TRUE(engine->STR13065.isEmpty());
    EXPECT_TRUE(g_head.isAllZero());
    EXPECT_TRUE(TRADEPASS.isAllZero());
    EXPECT_TRUE(DANBAOPIN_PASS.isAllZero());
    EXPECT_TRUE(engine->privatepws.isAllZero());
    EXPECT_TRUE(engine->pws.isAllZero());
    EXPECT_EQ(engine->Judgekey, 0);
    // The next heartbeat finds no session and ends the heartbeat.
    EXPECT_FALSE(engine->requestheart());
    // Any text in the head counts as a session, so the timers start. Wiping the head directly,
    // without logout, leaves it to the timer's own check at 30 s to notice and stop.
    g_head.setText("S");
    engine->startHeartAndProtector();
    g_head.wipe();
    clock->advance(30);
    EXPECT_FALSE(engine->isHeartbeatRunning());
    EXPECT_EQ(takeHeartbeats(), 0);
}

} // namespace

// The self-selected synchronisation without a server: who it is handed to
// without a market registration, the result messages, the time-out on the
// fake clock and the reload after the result.

#include "QuoteTestSupport.h"

#include "platform/Clock.h"
#include "trade/core/MobileAccountList.h"
#include "trade/core/TradeSessionBuffers.h"

using namespace quotetest;

namespace {

// Drives the self-selected synchronisation through its menu entry, processSelfListMenu, on a real
// list screen. With a registration name set, the tests follow the request, the answer and the
// alert; without one, they check which hand-over value reaches the recording hook. Answers are
// imitated by setting selStk_Result on the engine and then calling responseNameSelfSel, in that
// order. The engine, the trade data and g_head are shared state that each case sets before
// choosing a menu item.
class SelfSelSyncTest : public QuoteTest {
protected:
    void SetUp() override
    {
        QuoteTest::SetUp();
        show();
        list = openList(1025, 107);
        // Replaces the screen's way into trading with a recorder, so a hand-over shows up as a
        // number in handedOver.
        list->openTradeSynchronisation = [this](int handOver) { handedOver << handOver; };
    }
    void TearDown() override
    {
        // g_head is global: a session text left in it would send a later test down the trading
        // branch.
        g_head.setText(QByteArrayView());
        clock.reset();
        QuoteTest::TearDown();
    }
    int syncRequests() const { return int(qnvtest::queuedTypes().count(2912)); }

    // Not owned: the pointer comes from the controller manager's list screen slot.
    StockListViewController* list = nullptr;
    QList<int> handedOver;
    // Null unless a test needs to control time; TearDown releases it before the base fixture is
    // torn down.
    std::unique_ptr<FakeClock> clock;
};

TEST_F(SelfSelSyncTest, ResultMessagesByKindAndResult)
{
    const QString upload = StockListViewController::syncResultMessage(StockListViewController::kSyncUpload, 2);
    EXPECT_EQ(upload, QStringLiteral("自选股上传至服务器失败! \n错误信息:密码错误"));
    EXPECT_EQ(StockListViewController::syncResultMessage(StockListViewController::kSyncDownload, 0),
              QStringLiteral("自选股已成功下载至本地！"));
    EXPECT_EQ(StockListViewController::syncResultMessage(StockListViewController::kSyncMerge, 1),
              QStringLiteral("自选股同步至服务器失败! \n错误信息:不存在该用户"));
    EXPECT_EQ(StockListViewController::syncResultMessage(StockListViewController::kSyncMerge, 3),
              QStringLiteral("自选股同步至服务器失败! \n错误信息:未知错误"));
    // A result outside the handled codes gives an empty text, here 4 for an upload.
    EXPECT_TRUE(StockListViewController::syncResultMessage(StockListViewController::kSyncUpload, 4).isEmpty());
}

TEST_F(SelfSelSyncTest, WithoutMarketRegistrationTheTradingSideTakesOver)
{
    // A trading session: straight to its synchronisation screen.
    g_head.setText("session");
    list->processSelfListMenu(0);
    list->processSelfListMenu(2);
    // Menu positions and hand-over values differ: item 0 hands over 1, item 2 hands over 0, and
    // item 1 below hands over 2.
    EXPECT_EQ(handedOver, (QList<int>{1, 0}));
    EXPECT_EQ(syncRequests(), 0);

    // No session but a saved mobile user with its communication password.
    g_head.setText(QByteArrayView());
    TradeDataEngine* trade = TradeDataEngine::Instance();
    MobileAccountList user;
    user.setMobile(QStringLiteral("13800000000"));
    user.setPassword(QStringLiteral("123456"));
    trade->MobileAccountArray = {user};
    // Points at the only entry of the array just assigned.
    trade->entrustIndex = 0;
    list->processSelfListMenu(1);
    EXPECT_EQ(handedOver.last(), 2);
    EXPECT_EQ(trade->TYPE_Login_90, 2);

    // Nobody at all: the registration prompt, nothing sent.
    trade->MobileAccountArray.clear();
    // Drops the 1, 0 and 2 recorded so far, so that the emptiness check covers the last call
    // alone.
    handedOver.clear();
    list->processSelfListMenu(0);
    uitest::drain();
    EXPECT_TRUE(handedOver.isEmpty());
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("您还没有完成手机注册, 请注册完成后再使用！")});
    EXPECT_EQ(syncRequests(), 0);
}

TEST_F(SelfSelSyncTest, NoAnswerTimesOutAndAnEarlierTimerIsIgnored)
{
    engine()->reg_username = QByteArrayLiteral("demo");
    engine()->reg_userpws = QByteArrayLiteral("demo123");
    // Installed before the menu call so that the time-out started there runs on this clock.
    clock = std::make_unique<FakeClock>();
    list->processSelfListMenu(1);
    uitest::drain();
    EXPECT_EQ(syncRequests(), 1);
    ASSERT_NE(list->alertSync(), nullptr);
    EXPECT_EQ(list->alertSync()->title(), QStringLiteral("自选股下载"));
    EXPECT_EQ(list->syncType(), StockListViewController::kSyncDownload);

    clock->advance(19.9);
    EXPECT_EQ(list->alertSync()->message(), QStringLiteral("正在处理,请稍后..."));
    // 19.9 + 0.2 = 20.1 seconds after the request: the two checks bracket a limit of about 20
    // seconds.
    clock->advance(0.2);
    EXPECT_EQ(list->alertSync()->message(), QStringLiteral("操作已超时,请检查网络状态"));
    // The time-out text stays up for a while; 2.1 seconds later the alert has ended and the type
    // is back to none.
    clock->advance(2.1);
    uitest::drain();
    EXPECT_EQ(list->syncType(), StockListViewController::kSyncNone);
    EXPECT_TRUE(alertMessages().isEmpty());

    // An answer after the alert closed stays silent.
    engine()->selStk_Result = 0;
    // Result 0 has a success message, so silence here shows that the late answer was dropped.
    list->responseNameSelfSel(0);
    uitest::drain();
    EXPECT_TRUE(alertMessages().isEmpty());
}

TEST_F(SelfSelSyncTest, ConfirmingTheResultReloadsFromAValidOffset)
{
    engine()->reg_username = QByteArrayLiteral("demo");
    engine()->reg_userpws = QByteArrayLiteral("demo123");
    engine()->selfselstocklist = {QStringLiteral("SH600000"), QStringLiteral("SZ000001"), QStringLiteral("SH601048"),
                                  QStringLiteral("SZ300233"), QStringLiteral("SH000001"), QStringLiteral("SH600036"),
                                  QStringLiteral("SZ000002"), QStringLiteral("SH601398")};
    list->processSelfListMenu(0);
    uitest::drain();
    // 12 lies past the end of the eight codes, so the reload has to bring the offset back into
    // range; 2 is expected.
    list->setSelfSelListOffset(12);
    engine()->selStk_Result = 0;
    list->responseNameSelfSel(1);
    uitest::drain();
    ASSERT_EQ(alertMessages(), QStringList{QStringLiteral("自选股已成功上传至服务器！")});
    // Opening the list may have queued requests too; after this, the last list request can only
    // come from the confirmation.
    qnvtest::clearQueue();
    AlertView* result = AlertView::visibleAlerts().last();
    list->clickedButtonAtIndex(*result, 0);
    EXPECT_EQ(list->getSelfSelListOffset(), 2);
    EXPECT_EQ(lastListRequest().list, 107);
    EXPECT_EQ(lastListRequest().codes, 8);

    // The home screen asks again when it is shown.
    EXPECT_TRUE(QnvViewControllerMgr::Instance()->homeScreen()->isNeedRequest());
}

TEST_F(SelfSelSyncTest, HiddenScreenIgnoresTheAnswer)
{
    engine()->reg_username = QByteArrayLiteral("demo");
    list->processSelfListMenu(1);
    uitest::drain();
    // Covers the list while its request is still open, so the answer arrives at a screen that is
    // not on top.
    navigation()->pushViewController(new hometest::FakeScreen(QStringLiteral("other")), false);
    uitest::drain();
    engine()->selStk_Result = 0;
    list->responseNameSelfSel(0);
    // The type set by menu item 1 is unchanged: the answer did not end the synchronisation.
    EXPECT_EQ(list->syncType(), StockListViewController::kSyncDownload);
}

} // namespace

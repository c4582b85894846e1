// The detail screen's quick-trade menu through the real trading entry and
// screen manager against the loopback trading peer: the login first, then
// the order form with the shown code and the cancellable orders; on the
// credit account the collateral and credit forms with the code and the
// margin cancels.

#include "../trade-stock/StockTestSupport.h"

#include "market/engine/DataEngine.h"
#include "platform/ui/BarButtonItem.h"
#include "ui/detail/StkDetailInfoViewController.h"
#include "ui/shell/TradeSlots.h"
#include "ui/trade-margin/MarginOrderForms.h"
#include "ui/trade-margin/MarginQueryHosts.h"
#include "ui/trade-margin/TradeMarginScreens.h"

namespace {

// Puts SH600036 into the shared DataEngine, builds the detail screen on it, and drives its
// quick-trade menu against the peer. pressTrade plays a tap on the toolbar item: without a session
// it leads to the login form, with one it shows the menu. clickEntry then touches one menu button,
// and the test waits for the screen that should come to the top. The menu closes after a choice,
// so every clickEntry needs its own pressTrade first.
class QuickTradePeerTest : public stocktest::StockPeerTest {
protected:
    void SetUp() override
    {
        StockPeerTest::SetUp();
        DataEngine* engine = DataEngine::Instance();
        engine->stk_code = QStringLiteral("SH600036");
        engine->stk_name = QStringLiteral("招商银行");
        engine->stk_type = 1;
        // The engine's code, name and type are set before the screen is created, so the screen
        // never sees another security.
        detail = new StkDetailInfoViewController();
        detail->setParent(keeper);
        detail->view();
    }
    void pressTrade()
    {
        BarButtonItem item(QStringLiteral("交易"), BarButtonItem::Style::Plain);
        // The item is built here instead of being taken from the toolbar, so the tag must match
        // the one toolbarAction expects for trading.
        item.setTag(3);
        detail->toolbarAction(item);
    }
    void clickEntry(int tag)
    {
        // A failed ASSERT leaves only this helper, not the calling test; the caller's next
        // waitForTop then has nothing to find.
        ASSERT_TRUE(detail->isWTMenuShown());
        QList<Button*> buttons = detail->wtcustommenu()->btnItemArray();
        // The tag doubles as the index into the buttons, so tag 6 needs at least seven of them
        // before at() may be called.
        ASSERT_GT(buttons.size(), tag);
        buttons.at(tag)->sendActionsForControlEvents(Control::TouchUpInside);
    }

    StkDetailInfoViewController* detail = nullptr;
};

TEST_F(QuickTradePeerTest, LogsInThenOrdersAndCancelsTheShownSecurity)
{
    // Margin mode without a session: the ordinary login.
    trade->IS_MARGIN = true;
    pressTrade();
    EXPECT_TRUE(trade->IS_ASTOCK);
    EXPECT_FALSE(trade->IS_MARGIN);
    EXPECT_FALSE(detail->isWTMenuShown());
    ASSERT_TRUE(waitForTop(loginForm()));
    submit(loginForm(), 0, QStringLiteral("10001000"), tradelogintest::kTradePassword);
    ASSERT_TRUE(waitForTop(mgr()->screenAt(0)));

    pressTrade();
    detail->wtcustommenu()->displayIfNeeded();
    clickEntry(0);  // 买入
    ASSERT_TRUE(waitForTop(form()));
    EXPECT_EQ(form()->entrustDirection(), 0);
    EXPECT_EQ(form()->tfStockCode()->text(), QStringLiteral("600036"));
    // The name comes with the peer's answer, so once it is filled in, request 11102 has surely
    // been sent and can be inspected. Its field 1036 holds the code without the market prefix:
    // SH600036 becomes 600036.
    ASSERT_TRUE(settle([&] { return !form()->lbStockName()->text().isEmpty(); }));
    EXPECT_EQ(fieldOf(lastRequest(11102), "1036"), QStringLiteral("600036"));
    EXPECT_FALSE(detail->isWTMenuShown());

    pressTrade();
    detail->wtcustommenu()->displayIfNeeded();
    clickEntry(2);  // 撤单
    auto* host = screen<CollectionQueriesController>(CollectionQueriesController::kSlot);
    ASSERT_TRUE(waitForTop(host));
    EXPECT_EQ(host->listType(), 3);
    EXPECT_FALSE(detail->isWTMenuShown());
}

TEST_F(QuickTradePeerTest, MarginEntriesOpenTheCreditFormsWithTheShownCode)
{
    registerTradeMarginScreens();
    trade->IS_ASTOCK = false;
    trade->IS_MARGIN = true;
    // The margin login is entered directly: as the first test shows, pressTrade without a session
    // switches to the ordinary account even when IS_MARGIN is set.
    enterTrading();
    ASSERT_TRUE(waitForTop(loginForm()));
    submit(loginForm(), 1, QStringLiteral("20001000"), tradelogintest::kTradePassword);
    ASSERT_TRUE(waitForTop(mgr()->screenAt(tradeslot::kMarginMenu)));

    // Several entries share a slot, so the slot alone does not prove the right form opened; title
    // and listType tell them apart. The listType does not follow the tag: tag 4 gives 3 and tag 5
    // gives 2.
    struct Case {
        int tag;
        const char* title;
        int slot;
        int listType;
    } cases[] = {
        {0, "普通买入", tradeslot::kCollateralOrder, 0},
        {1, "普通卖出", tradeslot::kCollateralOrder, 1},
        {2, "融资买入", tradeslot::kCreditOrder, 0},
        {3, "融券卖出", tradeslot::kCreditOrder, 1},
        {4, "买券还券", tradeslot::kCreditOrder, 3},
        {5, "卖券还款", tradeslot::kCreditOrder, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        pressTrade();
        detail->wtcustommenu()->displayIfNeeded();
        ASSERT_EQ(detail->wtcustommenu()->btnItemArray().size(), 8);
        clickEntry(c.tag);
        auto* form = screen<MarginOrderForm>(c.slot);
        ASSERT_TRUE(waitForTop(form));
        EXPECT_EQ(form->title(), QString::fromUtf8(c.title));
        EXPECT_EQ(form->listType(), c.listType);
        EXPECT_EQ(form->tfStockCode()->text(), QStringLiteral("600036"));
        ASSERT_TRUE(settle([&] { return form->lbStockName()->text() == QStringLiteral("招商银行"); }));
        EXPECT_EQ(fieldOf(lastRequest(11102), "1036"), QStringLiteral("600036"));
        // A quick order names no contract.
        EXPECT_TRUE(form->str1221().isEmpty());
        EXPECT_FALSE(detail->isWTMenuShown());
        // Back to where the detail screen is.
        navigation->popToRootViewController(false);
        uitest::drain();
    }

    pressTrade();
    detail->wtcustommenu()->displayIfNeeded();
    clickEntry(6);  // 撤单
    auto* host = screen<MarginQueriesController>(tradeslot::kMarginQueries);
    ASSERT_TRUE(waitForTop(host));
    // The cancel entry has its own number per account: list type 0 here, 3 on the ordinary
    // account's host.
    EXPECT_EQ(host->listType(), 0);
    EXPECT_TRUE(host->title().startsWith(QStringLiteral("撤单查询")));
}

} // namespace

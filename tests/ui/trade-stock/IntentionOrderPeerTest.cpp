// The intention and fixed-price order form against the loopback trading
// peer: each list type's side, maximum function and business code, the
// refusal text, the single submission and the result time-out.

#include "StockTestSupport.h"

#include "ui/trade-stock/IntentionEntrustBuy.h"
#include "ui/trade-stock/StockMenus.h"

namespace {

using namespace stocktest;

class IntentionOrderTest : public StockPeerTest {
protected:
    IntentionEntrustBuy* intention() { return screen<IntentionEntrustBuy>(IntentionEntrustBuy::kSlot); }
    void open(int listType)
    {
        mgr()->switchCurView(IntentionEntrustBuy::kSlot, listType);
        ASSERT_TRUE(waitForTop(intention()));
    }
    void typeIntentionCode(const QString& code)
    {
        TextField* field = intention()->tfStockCode();
        field->becomeFirstResponder();
        field->insertText(code);
        ASSERT_TRUE(settle([&] { return !intention()->lbStockName()->text().isEmpty(); }));
    }
    void backToRoot()
    {
        dismissAll();
        mgr()->switchCurView(WTViewControllerMgr::kRootCommand);
        ASSERT_TRUE(settle([&] { return top() != intention(); }));
    }
};

TEST_F(IntentionOrderTest, EachListTypeOrdersOnItsSideWithItsBusinessCode)
{
    logIn();
    struct Case {
        int listType;
        QString title;
        bool sell;
        QString business;
        QString price;  // the preset: ask 1 for a buy, bid 1 for a sell
    } cases[] = {
        {1, QStringLiteral("意向买入"), false, QStringLiteral("64"), QStringLiteral("10.31")},
        {2, QStringLiteral("意向卖出"), true, QStringLiteral("65"), QStringLiteral("10.29")},
        {3, QStringLiteral("定价买入"), false, QStringLiteral("66"), QStringLiteral("10.31")},
        {4, QStringLiteral("定价卖出"), true, QStringLiteral("67"), QStringLiteral("10.29")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.listType);
        open(c.listType);
        IntentionEntrustBuy* form = intention();
        EXPECT_EQ(form->title(), c.title);
        EXPECT_EQ(form->lbNumber()->text(), c.sell ? QStringLiteral("卖出数量") : QStringLiteral("买入数量"));
        EXPECT_EQ(form->lbAvailbaleAmount()->text(), c.sell ? QStringLiteral("可卖数量") : QStringLiteral("可买数量"));
        EXPECT_EQ(form->entrustBtn()->title(), c.sell ? QStringLiteral("卖出") : QStringLiteral("买入"));
        // Coming back shows an empty form.
        EXPECT_TRUE(form->tfStockCode()->text().isEmpty());
        EXPECT_TRUE(form->tfAvailbaleAmount()->text().isEmpty());

        const int quotes = requestCount(11102);
        const int buyMaxima = requestCount(11110);
        const int sellMaxima = requestCount(11146);
        typeIntentionCode(QStringLiteral("600000"));
        EXPECT_EQ(requestCount(11102), quotes + 1);
        EXPECT_EQ(form->tfPrice()->textField()->text(), c.price);
        // The Shanghai account of the quote's market.
        EXPECT_EQ(form->accountDownList()->textField()->text(), QStringLiteral("A123456789"));
        ASSERT_TRUE(settle([&] { return !form->tfAvailbaleAmount()->text().isEmpty(); }));
        EXPECT_EQ(requestCount(11110) - buyMaxima, c.sell ? 0 : 1);
        EXPECT_EQ(requestCount(11146) - sellMaxima, c.sell ? 1 : 0);
        if (c.listType == 1) {
            // A panel price becomes the price and, on a buy, asks the maximum at it.
            form->fiveBuySell()->btnBuyPrice(1)->sendActionsForControlEvents(Control::TouchUpInside);
            EXPECT_EQ(form->tfPrice()->textField()->text(), QStringLiteral("10.29"));
            ASSERT_TRUE(settle([&] { return fieldOf(lastRequest(11110), "1041") == QStringLiteral("10.29"); }));
        }

        form->tfNumber()->textField()->setText(QStringLiteral("100"));
        form->entrustBtn()->sendActionsForControlEvents(Control::TouchUpInside);
        AlertView* confirm = form->alertMsg();
        ASSERT_NE(confirm, nullptr);
        EXPECT_EQ(confirm->title(), c.sell ? QStringLiteral("卖出确认信息") : QStringLiteral("买入确认信息"));
        EXPECT_TRUE(confirm->message().startsWith(QStringLiteral("股东账号：A123456789\n股票名称：浦发银行\n"
                                                                 "股票代码：600000\n委托数量：100\n委托价格：")));
        EXPECT_TRUE(confirm->message().endsWith(QStringLiteral("   是否交易？\n")));
        if (c.listType == 4)
            saveScreenshot(navigation->view(), QStringLiteral("trade_stock_intention_confirm"));
        const int orders = requestCount(12072);
        tap(confirm, 1);
        // Emptied at once, and one order at a time.
        EXPECT_TRUE(form->tfStockCode()->text().isEmpty());
        EXPECT_FALSE(form->entrustBtn()->isEnabled());
        form->iconAction();
        EXPECT_EQ(form->alertMsg(), confirm);
        ASSERT_TRUE(waitForAlertStarting(QStringLiteral("  委托请求提交成功。合同号为：")));
        EXPECT_TRUE(form->entrustBtn()->isEnabled());
        EXPECT_FALSE(form->isResultTimerRunning());
        EXPECT_EQ(requestCount(12072), orders + 1);
        const QJsonObject sent = lastRequest(12072);
        EXPECT_EQ(fieldOf(sent, "1026"), c.business);
        EXPECT_EQ(fieldOf(sent, "1021"), QStringLiteral("3"));
        EXPECT_EQ(fieldOf(sent, "1019"), QStringLiteral("A123456789"));
        EXPECT_EQ(fieldOf(sent, "1036"), QStringLiteral("600000"));
        EXPECT_EQ(fieldOf(sent, "1041"), c.listType == 1 ? QStringLiteral("10.29") : c.price);
        EXPECT_EQ(fieldOf(sent, "1040"), QStringLiteral("100"));
        EXPECT_TRUE(fieldOf(sent, "1059").isEmpty());
        EXPECT_TRUE(fieldOf(sent, "1347").isEmpty());
        backToRoot();
    }
}

TEST_F(IntentionOrderTest, ChecksComeBeforeTheConfirmationAndARefusalShowsItsText)
{
    logIn();
    // From the share-transfer menu, whose third row is the fixed-price buy.
    mgr()->switchCurView(StockTransfer::kSlot);
    auto* menu = screen<StockTransfer>(StockTransfer::kSlot);
    ASSERT_TRUE(waitForTop(menu));
    EXPECT_EQ(menu->labels().size(), 7);
    menu->didSelectRow(*menu->tableView(), IndexPath{0, 2});
    ASSERT_TRUE(waitForTop(intention()));
    IntentionEntrustBuy* form = intention();
    EXPECT_EQ(form->listType(), 3);
    form->iconAction();
    EXPECT_NE(alertWith(QStringLiteral("  股票代码必须填写。")), nullptr);
    EXPECT_EQ(form->alertMsg(), nullptr);
    dismissAll();

    typeIntentionCode(QStringLiteral("600000"));
    // Typing in the quantity never runs the code check.
    form->tfNumber()->textField()->becomeFirstResponder();
    form->tfNumber()->textField()->insertText(QStringLiteral("0"));
    EXPECT_EQ(form->lbStockName()->text(), QStringLiteral("浦发银行"));
    EXPECT_EQ(form->tfPrice()->frame(), RectF(80, 85, 220, 30));
    EXPECT_EQ(form->fiveBuySell()->frame(), RectF(5, 250, 310, 160));
    EXPECT_EQ(form->entrustBtn()->frame(), RectF(50, 190, 80, 30));
    EXPECT_EQ(form->tfheighPrice()->frame(), RectF(200, 225, 45, 25));
    ASSERT_TRUE(settle([&] { return !form->tfAvailbaleAmount()->text().isEmpty(); }));
    // Just above the keyboard the close button would cover "买一".
    shootTyping(form, QStringLiteral("trade_stock_intention_order"));

    // The peer refuses a quantity of 0; the form shows its text.
    form->iconAction();
    ASSERT_NE(form->alertMsg(), nullptr);
    tap(form->alertMsg(), 1);
    ASSERT_TRUE(waitForAlert(QStringLiteral("字段1040格式错误")));
    EXPECT_EQ(alertWith(QStringLiteral("  委托提交中，请稍后......")), nullptr);
    EXPECT_FALSE(form->isOrderPending());
    EXPECT_TRUE(form->entrustBtn()->isEnabled());
}

// A new code takes the market, account and name of the old one away at
// once, and no order goes out until the new code's own quote is in: while
// it is out the order button says the form is still asking.
TEST_F(IntentionOrderTest, ACodeChangedBeforeItsQuoteWaitsForItsOwnMarketAndAccount)
{
    logIn();
    open(1);
    IntentionEntrustBuy* form = intention();
    typeIntentionCode(QStringLiteral("600000"));
    EXPECT_EQ(form->accountDownList()->textField()->text(), QStringLiteral("A123456789"));
    // The first code's maximum is in: the hold below catches the new
    // code's quote, not that answer still on its way.
    ASSERT_TRUE(settle([&] { return !form->tfAvailbaleAmount()->text().isEmpty(); }));

    // The Shenzhen quote is held back until a later answer takes it along.
    holdNextReply();
    TextField* code = form->tfStockCode();
    code->becomeFirstResponder();
    for (int i = 0; i < 6; ++i)
        code->deleteBackward();
    code->insertText(QStringLiteral("000001"));
    ASSERT_TRUE(settle([&] { return fieldOf(lastRequest(11102), "1036") == QStringLiteral("000001"); }));
    EXPECT_TRUE(form->lbStockName()->text().isEmpty());
    EXPECT_TRUE(form->accountDownList()->textField()->text().isEmpty());
    form->tfPrice()->textField()->setText(QStringLiteral("10.00"));
    form->tfNumber()->textField()->setText(QStringLiteral("100"));
    form->entrustBtn()->sendActionsForControlEvents(Control::TouchUpInside);
    EXPECT_EQ(form->alertMsg(), nullptr);
    EXPECT_NE(alertWith(QStringLiteral("  正在查询，请稍后再试。")), nullptr);
    dismissAll();

    stopHolding();
    TradeCatalogue::Instance()->request11104("0", "1", "", 999);
    ASSERT_TRUE(settle([&] { return !form->lbStockName()->text().isEmpty(); }));
    EXPECT_EQ(form->lbStockName()->text(), QStringLiteral("平安银行"));
    EXPECT_EQ(form->accountDownList()->textField()->text(), QStringLiteral("0123456789"));
    form->tfNumber()->textField()->setText(QStringLiteral("100"));
    form->entrustBtn()->sendActionsForControlEvents(Control::TouchUpInside);
    ASSERT_NE(form->alertMsg(), nullptr);
    EXPECT_TRUE(form->alertMsg()->message().startsWith(QStringLiteral("股东账号：0123456789\n股票名称：平安银行\n")));
    tap(form->alertMsg(), 1);
    ASSERT_TRUE(waitForAlertStarting(QStringLiteral("  委托请求提交成功。合同号为：")));
    const QJsonObject sent = lastRequest(12072);
    EXPECT_EQ(fieldOf(sent, "1036"), QStringLiteral("000001"));
    EXPECT_EQ(fieldOf(sent, "1021"), QStringLiteral("2"));
    EXPECT_EQ(fieldOf(sent, "1019"), QStringLiteral("0123456789"));
}

// The answer to an earlier code's quote that comes after the code changed
// belongs to no code on the form: it neither names the security nor picks
// the account or asks a maximum.
TEST_F(IntentionOrderTest, ALateQuoteOfAnEarlierCodeIsNotTaken)
{
    logIn();
    open(1);
    IntentionEntrustBuy* form = intention();
    // 600000's answer waits for 000001's, and both come in one write.
    holdNextReply();
    TextField* code = form->tfStockCode();
    code->becomeFirstResponder();
    code->insertText(QStringLiteral("600000"));
    ASSERT_TRUE(settle([&] { return fieldOf(lastRequest(11102), "1036") == QStringLiteral("600000"); }));
    const int maxima = requestCount(11110);
    code->becomeFirstResponder();
    for (int i = 0; i < 6; ++i)
        code->deleteBackward();
    code->insertText(QStringLiteral("000001"));
    ASSERT_TRUE(settle([&] { return fieldOf(lastRequest(11102), "1036") == QStringLiteral("000001"); }));
    stopHolding();
    ASSERT_TRUE(settle([&] { return !form->tfAvailbaleAmount()->text().isEmpty(); }));
    EXPECT_EQ(form->lbStockName()->text(), QStringLiteral("平安银行"));
    EXPECT_EQ(form->accountDownList()->textField()->text(), QStringLiteral("0123456789"));
    EXPECT_EQ(requestCount(11110), maxima + 1);
    EXPECT_EQ(fieldOf(lastRequest(11110), "1021"), QStringLiteral("2"));
}

TEST_F(IntentionOrderTest, AMissingReplyTimesOutOnce)
{
    logIn();
    open(2);
    IntentionEntrustBuy* form = intention();
    typeIntentionCode(QStringLiteral("600000"));
    form->tfNumber()->textField()->setText(QStringLiteral("100"));
    form->iconAction();
    control(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("fault")}, {QStringLiteral("mode"), QStringLiteral("silent")}});
    tap(form->alertMsg(), 1);
    EXPECT_TRUE(form->isOrderPending());
    EXPECT_TRUE(form->isResultTimerRunning());
    form->getResults();
    EXPECT_NE(alertWith(QStringLiteral("请求超时，请查询当日委托，确认是否成功提交")), nullptr);
    EXPECT_EQ(alertWith(QStringLiteral("  委托提交中，请稍后......")), nullptr);
    EXPECT_FALSE(form->isResultTimerRunning());
    EXPECT_TRUE(form->entrustBtn()->isEnabled());
    // A second firing shows nothing more.
    dismissAll();
    form->getResults();
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
    control(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("fault")}, {QStringLiteral("mode"), QStringLiteral("none")}});
}

} // namespace

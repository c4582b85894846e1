// The stock order road against the loopback trading peer: login, the order
// form with its quote, five-level panel and maximum, the confirmation, the
// order with its contract number, the cancellable list and the cancel; a
// sell from a holdings row; a refused order; the message and resend; the
// single submission; and the quick-trade hand-over of the detail screen.

#include "StockTestSupport.h"
#include "../trade-kit/NumberFieldCheck.h"

#include "platform/ui/KeyNavigation.h"
#include "ui/trade-kit/EntrustRules.h"
#include "ui/trade-kit/TradeKitSupport.h"
#include "ui/trade-stock/ConfirmEntrustController.h"
#include "ui/trade-stock/IntentionEntrustBuy.h"
#include "ui/trade-stock/MarketInquiryMenu.h"

namespace {

using namespace stocktest;

class StockOrderTest : public StockPeerTest {
protected:
    void fillOrderRefusedOnItsQuantity();
};

TEST_F(StockOrderTest, BuyFromThePanelIsConfirmedPlacedListedAndCancelled)
{
    logIn();
    set(QStringLiteral("fill_rule"), QStringLiteral("none"));
    openForm(0);
    EntrustBuy* buy = form();
    EXPECT_EQ(buy->title(), QStringLiteral("委托买入"));
    EXPECT_EQ(buy->lbNumber()->text(), QStringLiteral("买入数量"));
    // The flagged Shanghai account is the first row after appearance.
    EXPECT_EQ(buy->accountDownList()->list().size(), 2);

    typeCode(QStringLiteral("600000"));
    EXPECT_FALSE(buy->tfStockCode()->isEditing());
    EXPECT_EQ(buy->lbStockName()->text(), QStringLiteral("浦发银行"));
    // The proposed price is ask 1, with the quote's two decimals.
    EXPECT_EQ(buy->tfPrice()->textField()->text(), QStringLiteral("10.31"));
    EXPECT_EQ(buy->tfPrice()->digit(), 2);
    EXPECT_EQ(buy->tfNewPrice()->text(), QStringLiteral("10.30"));
    EXPECT_EQ(buy->fiveBuySell()->lbBuyPrice(1)->text(), QStringLiteral("10.29"));
    EXPECT_EQ(buy->fiveBuySell()->lbSellPrice(1)->text(), QStringLiteral("10.31"));
    EXPECT_FALSE(buy->isQuoteRetrying());
    EXPECT_EQ(fieldOf(lastRequest(11102), "1036"), QStringLiteral("600000"));
    // The account of the quote's market (Shanghai, type 3).
    EXPECT_EQ(trade->GDYD1021.value(buy->selectrow()), QStringLiteral("3"));
    ASSERT_TRUE(waitForMaximum());
    const QString maximum = buy->tfAvailbaleAmount()->text();
    EXPECT_GT(maximum.toInt(), 0);

    // The panel's bid 1 becomes the price and asks for a new maximum at it.
    buy->fiveBuySell()->btnBuyPrice(1)->sendActionsForControlEvents(Control::TouchUpInside);
    EXPECT_EQ(buy->tfPrice()->textField()->text(), QStringLiteral("10.29"));
    ASSERT_TRUE(settle([&] { return fieldOf(lastRequest(11110), "1041") == QStringLiteral("10.29"); }));
    shootTyping(buy, QStringLiteral("trade_stock_order_form"));

    // Enter outside a field presses the order button.
    buy->tfNumber()->textField()->setText(QStringLiteral("100"));
    QTest::keyClick(Screen::main().hostWidget(), Qt::Key_Return);
    AlertView* confirm = buy->alertMsg();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->title(), QStringLiteral("买入确认信息"));
    EXPECT_EQ(confirm->message(), QStringLiteral("股东账号：%1\n股票名称：浦发银行\n股票代码：600000\n委托数量：100\n"
                                                 "委托价格：10.29\n   是否交易？\n")
                                      .arg(buy->accountDownList()->textField()->text()));
    saveScreenshot(navigation->view(), QStringLiteral("trade_stock_order_confirm"));

    const int ordersBefore = int(bookOrders().size());
    tap(confirm, 1);
    // Sent once: the form is empty, the button off until the reply.
    EXPECT_TRUE(buy->isOrderPending());
    EXPECT_FALSE(buy->entrustBtn()->isEnabled());
    EXPECT_TRUE(buy->tfStockCode()->text().isEmpty());
    EXPECT_NE(alertWith(QStringLiteral("  委托提交中，请稍后......")), nullptr);
    buy->iconAction();  // a second tap while waiting does nothing
    ASSERT_TRUE(waitForAlertStarting(QStringLiteral("  委托请求提交成功。合同号为：")));
    EXPECT_FALSE(buy->isOrderPending());
    EXPECT_TRUE(buy->entrustBtn()->isEnabled());
    EXPECT_FALSE(buy->isResultTimerRunning());
    const QJsonArray orders = bookOrders();
    ASSERT_EQ(orders.size(), ordersBefore + 1);
    QString contract;
    for (const QJsonValue& order : orders) {
        if (order.toObject().value(QStringLiteral("cancellable")).toBool()
            && order.toObject().value(QStringLiteral("price")).toString() == QStringLiteral("10.29"))
            contract = order.toObject().value(QStringLiteral("contract")).toString();
    }
    ASSERT_FALSE(contract.isEmpty());
    EXPECT_EQ(alertStarting(QStringLiteral("  委托请求提交成功。"))->message(),
              QStringLiteral("  委托请求提交成功。合同号为：") + contract);
    const QJsonObject sent = lastRequest(11116);
    EXPECT_EQ(fieldOf(sent, "1026"), QStringLiteral("0"));
    EXPECT_EQ(fieldOf(sent, "1041"), QStringLiteral("10.29"));
    EXPECT_EQ(fieldOf(sent, "1040"), QStringLiteral("100"));
    EXPECT_EQ(fieldOf(sent, "1396"), QStringLiteral("1"));
    EXPECT_EQ(fieldOf(sent, "1515"), QStringLiteral("0"));
    // Its button returns to the menu.
    tap(alertStarting(QStringLiteral("  委托请求提交成功。")), 0);
    ASSERT_TRUE(waitForTop(mgr()->screenAt(0)));

    // The cancellable list shows it; a tap asks, "确定" cancels.
    WTStockListView* list = openQueryList(3);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(WTTableView11132::IsView11132);
    ASSERT_FALSE(list->rows().isEmpty());
    int row = -1;
    for (int i = 0; i < list->rows().size(); ++i) {
        if (cell(list, i, "1042") == contract)
            row = i;
    }
    ASSERT_GE(row, 0);
    EXPECT_EQ(list->rows().at(row)->item(0)->m_cr, QColor(255, 255, 0));
    EXPECT_EQ(cell(list, row, "1026"), QStringLiteral("买入"));
    saveScreenshot(navigation->view(), QStringLiteral("trade_stock_cancel_list"));
    tapRow(list, row);
    auto* cancelList = dynamic_cast<WTTableView11132*>(list);
    ASSERT_NE(cancelList->canclemsg(), nullptr);
    EXPECT_EQ(cancelList->canclemsg()->title(), QStringLiteral("交易撤单"));
    EXPECT_TRUE(cancelList->canclemsg()->message().contains(contract));
    tap(cancelList->canclemsg(), 1);
    ASSERT_TRUE(settle([&] { return cancelList->cdMsg() != nullptr; }));
    EXPECT_EQ(fieldOf(lastRequest(11114), "1042"), contract);
    bool cancelled = false;
    for (const QJsonValue& order : bookOrders()) {
        if (order.toObject().value(QStringLiteral("contract")).toString() == contract)
            cancelled = !order.toObject().value(QStringLiteral("cancellable")).toBool();
    }
    EXPECT_TRUE(cancelled);
    // Acknowledged: the list reloads from its first page, without it.
    tap(cancelList->cdMsg(), 0);
    ASSERT_TRUE(settle([&] { return !list->isAwaitingReply(); }));
    for (int i = 0; i < list->rows().size(); ++i)
        EXPECT_NE(cell(list, i, "1042"), contract);
    // Leaving the host clears the flag: its replies no longer reach the list.
    mgr()->switchCurView(WTViewControllerMgr::kRootCommand);
    ASSERT_TRUE(waitForTop(root));
    EXPECT_FALSE(WTTableView11132::IsView11132);
}

TEST_F(StockOrderTest, SellFromAHoldingsRowPresetsCodeAccountAndSellableMaximum)
{
    logIn();
    WTStockListView* holdings = openQueryList(0);
    ASSERT_NE(holdings, nullptr);
    ASSERT_FALSE(holdings->rows().isEmpty());
    EXPECT_EQ(cell(holdings, 0, "1036"), QStringLiteral("600000"));
    saveScreenshot(navigation->view(), QStringLiteral("trade_stock_holdings"));
    tapRow(holdings, 0);
    ASSERT_NE(holdings->rowAlert(), nullptr);
    EXPECT_EQ(holdings->rowAlert()->title(), QStringLiteral("持股明细"));
    tap(holdings->rowAlert(), 1);  // "卖出"
    ASSERT_TRUE(waitForTop(form()));
    EntrustBuy* sell = form();
    EXPECT_EQ(sell->entrustDirection(), 1);
    EXPECT_EQ(sell->title(), QStringLiteral("委托卖出"));
    EXPECT_EQ(sell->tfStockCode()->text(), QStringLiteral("600000"));
    ASSERT_TRUE(settle([&] { return !sell->lbStockName()->text().isEmpty(); }));
    // A sell proposes bid 1; the account is the holding's.
    EXPECT_EQ(sell->tfPrice()->textField()->text(), QStringLiteral("10.29"));
    EXPECT_EQ(trade->GDYD1019.value(sell->selectrow()), QStringLiteral("A123456789"));
    EXPECT_TRUE(sell->accountName().isEmpty());
    ASSERT_TRUE(waitForMaximum());
    EXPECT_EQ(sell->tfAvailbaleAmount()->text(), QStringLiteral("2000"));
    EXPECT_EQ(fieldOf(lastRequest(11146), "1277"), QStringLiteral("1"));
    saveScreenshot(navigation->view(), QStringLiteral("trade_stock_sell_form"));

    AlertView* confirm = confirmOrder(QStringLiteral("3000"));
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->title(), QStringLiteral("卖出确认信息"));
    EXPECT_TRUE(confirm->message().contains(QStringLiteral("卖出数量大于最大可卖,交易可能不会成功!\n")));
    // Refused by the peer: its 21009 text.
    tap(confirm, 1);
    ASSERT_TRUE(waitForAlert(QStringLiteral("可卖数量不足")));
    EXPECT_FALSE(sell->isOrderPending());
    EXPECT_EQ(fieldOf(lastRequest(11116), "1026"), QStringLiteral("1"));
}

TEST_F(StockOrderTest, RefusalsAndChecksShowTheirTexts)
{
    logIn();
    openForm(0);
    // Checks before anything is sent.
    form()->entrustBtn()->sendActionsForControlEvents(Control::TouchUpInside);
    EXPECT_NE(alertWith(QStringLiteral("  股票代码必须填写。")), nullptr);
    EXPECT_EQ(form()->alertMsg(), nullptr);
    dismissAll();

    typeCode(QStringLiteral("600000"));
    AlertView* confirm = confirmOrder(QStringLiteral("150"));
    ASSERT_NE(confirm, nullptr);
    tap(confirm, 1);
    ASSERT_TRUE(waitForAlert(QStringLiteral("委托数量须为100的整数倍")));
    EXPECT_EQ(alertWith(QStringLiteral("  委托提交中，请稍后......")), nullptr);
    EXPECT_TRUE(form()->entrustBtn()->isEnabled());
}

TEST_F(StockOrderTest, ServerMessageIsConfirmedAndResentWithTheSavedOrder)
{
    logIn();
    set(QStringLiteral("fill_rule"), QStringLiteral("none"));
    set(QStringLiteral("order_warning"), QStringLiteral("该股票为风险警示股票，是否继续？"));
    openForm(0);
    typeCode(QStringLiteral("600000"));
    tap(confirmOrder(QStringLiteral("200")), 1);
    ASSERT_TRUE(waitForAlert(QStringLiteral("该股票为风险警示股票，是否继续？")));
    AlertView* risk = form()->riskAlter();
    ASSERT_NE(risk, nullptr);
    EXPECT_EQ(risk->numberOfButtons(), 2);
    // While the message is up another screen's quote of a Shenzhen share
    // comes in and the account list moves to the Shenzhen account: the
    // resend is still the order that was confirmed.
    TradeCatalogue::Instance()->request11102("0", "000001", IntentionEntrustBuy::kQuoteType);
    ASSERT_TRUE(settle([] { return tradekit::quoteText(1036) == QStringLiteral("000001"); }));
    form()->dropdownListDidSelectRowAtIndexPath(*form()->accountDownList(), IndexPath{0, 1});
    tap(risk, 1);
    ASSERT_TRUE(waitForAlertStarting(QStringLiteral("  委托请求提交成功。合同号为：")));
    const QJsonObject resent = lastRequest(11116);
    EXPECT_EQ(fieldOf(resent, "1396"), QStringLiteral("0"));
    EXPECT_EQ(fieldOf(resent, "1515"), QStringLiteral("1"));
    EXPECT_EQ(fieldOf(resent, "1021"), QStringLiteral("3"));
    EXPECT_EQ(fieldOf(resent, "1019"), QStringLiteral("A123456789"));
    EXPECT_EQ(fieldOf(resent, "1003"), QStringLiteral("1"));
    EXPECT_EQ(fieldOf(resent, "1036"), QStringLiteral("600000"));
    EXPECT_EQ(fieldOf(resent, "1041"), QStringLiteral("10.31"));
    EXPECT_EQ(fieldOf(resent, "1040"), QStringLiteral("200"));
}

// The latest price and the panel's prices are red above the previous
// close, green below it and white at it, to the cent.
TEST_F(StockOrderTest, TheQuoteIsColouredByItsMoveFromThePreviousClose)
{
    logIn();
    openForm(0);
    typeCode(QStringLiteral("600000"));
    const qint64 closeCents = entrust::decimalMicros(form()->tflastClose()->text()) / 10'000;
    ASSERT_GT(closeCents, 0);
    const struct {
        int cents;
        QColor colour;
    } cases[] = {{1, tradekit::upColor()}, {0, QColor(Qt::white)}, {-1, tradekit::downColor()}};
    for (const auto& c : cases) {
        const QString latest = QString::number(double(closeCents + c.cents) / 100.0, 'f', 2);
        SCOPED_TRACE(latest.toStdString());
        set(QStringLiteral("prices"), QJsonObject{{QStringLiteral("600000"), latest}});
        // The code typed again asks for the quote again.
        form()->tfStockCode()->becomeFirstResponder();
        form()->tfStockCode()->deleteBackward();
        typeCode(QStringLiteral("0"));
        EXPECT_EQ(form()->tfNewPrice()->text(), latest);
        EXPECT_EQ(form()->tfNewPrice()->textColor(), c.colour);
        EXPECT_EQ(form()->getColor(), c.colour);
    }
}

TEST_F(StockOrderTest, TimeOutTellsTheCustomerToCheckTodaysOrders)
{
    logIn();
    openForm(0);
    typeCode(QStringLiteral("600000"));
    tap(confirmOrder(QStringLiteral("100")), 1);
    ASSERT_TRUE(form()->isResultTimerRunning());
    form()->getResults();
    EXPECT_NE(alertWith(QStringLiteral("请求超时，请查询当日委托，确认是否成功提交")), nullptr);
    EXPECT_EQ(alertWith(QStringLiteral("  委托提交中，请稍后......")), nullptr);
    EXPECT_TRUE(form()->entrustBtn()->isEnabled());
    // A late reply still shows its result while the form is shown.
    EXPECT_TRUE(waitForAlertStarting(QStringLiteral("  委托请求提交成功。合同号为：")));
}

// The structured fund's split and merge orders go as 11116 as well: their
// replies, and any reply while none of this form's orders waits, are not
// this form's to show.
TEST_F(StockOrderTest, OnlyTheRepliesOfItsOwnOrdersShow)
{
    logIn();
    openForm(0);
    TradeCatalogue* catalogue = TradeCatalogue::Instance();
    catalogue->GPWT1042 = QStringLiteral("900001");
    catalogue->GPWT1028.clear();
    for (const int type : {replytype::kSplitMergeOrder, replytype::kStockOrder}) {
        catalogue->TYPE11116 = type;
        form()->responseC(11117, {});
        form()->responseC(11116, {});
        drain();
        EXPECT_TRUE(AlertView::visibleAlerts().isEmpty()) << type;
        dismissAll();
    }
}

TEST_F(StockOrderTest, QuickTradeHandsTheDetailScreensCodeToTheOrderForm)
{
    // Without a session the entry starts the ordinary login first.
    trade->IS_MARGIN = true;
    entry.openQuickTrade(QStringLiteral("600036"), 1);
    EXPECT_TRUE(trade->IS_ASTOCK);
    EXPECT_FALSE(trade->IS_MARGIN);
    ASSERT_TRUE(waitForTop(loginForm()));
    submit(loginForm(), 0, QStringLiteral("10001000"), kTradePassword);
    ASSERT_TRUE(waitForTop(mgr()->screenAt(0)));

    ITradingEntry::instance()->openQuickTrade(QStringLiteral("600036"), 1);
    ASSERT_TRUE(waitForTop(form()));
    EXPECT_EQ(form()->entrustDirection(), 1);
    EXPECT_EQ(form()->tfStockCode()->text(), QStringLiteral("600036"));
    ASSERT_TRUE(settle([&] { return !form()->lbStockName()->text().isEmpty(); }));
    EXPECT_EQ(fieldOf(lastRequest(11102), "1036"), QStringLiteral("600036"));
}

// Tab walks the fields, then straight to the order button: the price and
// quantity steppers are no stops (the arrows step inside the fields), and
// the account drop-down above the fields comes after the buttons below.
TEST_F(StockOrderTest, TabGoesFromTheFieldsToTheOrderButtonPastNoStepper)
{
    logIn();
    openForm(0);
    typeCode(QStringLiteral("600000"));
    EntrustBuy* buy = form();
    ASSERT_TRUE(buy->tfStockCode()->becomeFirstResponder());
    key(Qt::Key_Tab);
    EXPECT_EQ(Responder::firstResponder(), buy->tfPrice()->textField());
    key(Qt::Key_Tab);
    EXPECT_EQ(Responder::firstResponder(), buy->tfNumber()->textField());
    key(Qt::Key_Tab);
    EXPECT_EQ(keynav::selectedView(), buy->entrustBtn());
    EXPECT_EQ(Responder::firstResponder(), nullptr);

    // Round to the code field: every stop on the way is no stepper, and
    // the account drop-down is among them.
    const QList<View*> steppers{buy->tfPrice()->upButton(), buy->tfPrice()->downButton(),
                                buy->tfNumber()->upButton(), buy->tfNumber()->downButton()};
    bool account = false;
    for (int i = 0; i < 30 && Responder::firstResponder() != buy->tfStockCode(); ++i) {
        key(Qt::Key_Tab);
        View* chosen = keynav::selectedView();
        EXPECT_FALSE(steppers.contains(chosen));
        account = account || (chosen && (chosen == buy->accountDownList() || chosen->isDescendantOfView(buy->accountDownList())));
    }
    EXPECT_EQ(Responder::firstResponder(), buy->tfStockCode());
    EXPECT_TRUE(account) << "the account drop-down is a Tab stop";
}

// By keys alone: the menu row chosen by the arrows opens the form, and
// once the order is in and the form has gone back to the menu, the ring
// is on that row again, the next arrow going on from it.
TEST_F(StockOrderTest, TheMenuRowThatOpenedTheFormWearsTheRingOnceTheOrderIsIn)
{
    logIn();
    auto* menu = dynamic_cast<TradeMenu*>(mgr()->screenAt(0));
    ASSERT_TRUE(waitForTop(menu));
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    ASSERT_EQ(keynav::selectedView(), menu->tableView());
    const int row = keynav::selectedItem();
    key(Qt::Key_Return);
    ASSERT_TRUE(waitForTop(form()));
    ASSERT_EQ(form()->title(), QStringLiteral("委托买入"));

    typeCode(QStringLiteral("600000"));
    ASSERT_TRUE(waitForMaximum());
    ASSERT_TRUE(form()->tfNumber()->textField()->becomeFirstResponder());
    form()->tfNumber()->textField()->insertText(QStringLiteral("100"));
    key(Qt::Key_Return);
    ASSERT_NE(form()->alertMsg(), nullptr);
    key(Qt::Key_Return);
    ASSERT_TRUE(waitForAlertStarting(QStringLiteral("  委托请求提交成功。合同号为：")));
    // The result takes no key that acts in its first half second.
    ASSERT_TRUE(uitest::waitForKeysToAct());
    key(Qt::Key_Return);
    ASSERT_TRUE(waitForTop(menu));
    ASSERT_TRUE(settle([&] { return !navigation->isTransitioning(); }));

    EXPECT_EQ(keynav::selectedView(), menu->tableView());
    EXPECT_EQ(keynav::selectedItem(), row);
    ASSERT_NE(keynav::ring(), nullptr);
    EXPECT_FALSE(keynav::ring()->isHidden());
    key(Qt::Key_Down);
    EXPECT_EQ(keynav::selectedItem(), row + 1);
}

// An order form opened by keys (Return on the menu's 委托买入) rings its
// first field to fill, the code, and takes the digits typed at it: at once,
// while it slides in, or once it stands. Tab there begins editing it.
TEST_F(StockOrderTest, AnOrderFormOpenedByKeysRingsItsCodeAndTakesTheDigits)
{
    logIn();
    auto* menu = dynamic_cast<TradeMenu*>(mgr()->screenAt(0));
    ASSERT_TRUE(waitForTop(menu));
    const auto ringedOn = [](View* view) {
        View* ring = keynav::ring();
        return keynav::hasSelection() && keynav::selectedView() == view && ring && !ring->isHidden();
    };
    const auto type = [](const char* digits) {
        for (const char* c = digits; *c; ++c)
            QTest::keyClick(edited() ? static_cast<QWidget*>(edited()) : Screen::main().hostWidget(), *c);
        drain();
    };
    const auto openByKeys = [&] {
        navigation->popToViewController(menu, false);
        drain();
        keynav::clearSelection();
        for (int i = 0; i < 6 && !(keynav::selectedView() == menu->tableView() && keynav::selectedItem() == 1); ++i)
            key(Qt::Key_Down);
        key(Qt::Key_Return);
    };
    for (const bool sliding : {true, false}) {
        SCOPED_TRACE(sliding ? "typed at once, as it slides in" : "typed once it stands");
        View::setAnimationsEnabled(sliding);
        openByKeys();
        ASSERT_EQ(top(), form());
        ASSERT_EQ(form()->title(), QStringLiteral("委托买入"));
        ASSERT_TRUE(form()->tfStockCode()->text().isEmpty());
        if (sliding) {
            EXPECT_TRUE(navigation->isTransitioning());
        } else {
            ASSERT_TRUE(settle([&] { return !navigation->isTransitioning(); }));
            EXPECT_TRUE(ringedOn(form()->tfStockCode()));
        }
        type("600000");
        View::setAnimationsEnabled(false);
        EXPECT_EQ(form()->tfStockCode()->text(), QStringLiteral("600000"));
        EXPECT_TRUE(settle([&] { return !form()->lbStockName()->text().isEmpty(); })) << "no quote asked";
    }
    // Tab on the ringed code begins editing it, the first to fill.
    openByKeys();
    ASSERT_TRUE(settle([&] { return !navigation->isTransitioning(); }));
    ASSERT_TRUE(ringedOn(form()->tfStockCode()));
    key(Qt::Key_Tab);
    EXPECT_EQ(Responder::firstResponder(), form()->tfStockCode());
}

// The order form filled with an order the server refuses (150 shares, not
// a multiple of 100), no field being edited.
void StockOrderTest::fillOrderRefusedOnItsQuantity()
{
    logIn();
    openForm(0);
    typeCode(QStringLiteral("600000"));
    ASSERT_TRUE(waitForMaximum());
    form()->tfNumber()->textField()->setText(QStringLiteral("150"));
    ASSERT_EQ(Responder::firstResponder(), nullptr);
}

// Keys typed ahead of an alert press none of its buttons, so the customer
// sees every result, a refusal above all. Two Returns at once on the order
// button: the confirmation shows and waits for a key pressed after it.
// Return on its 确定 with an Escape at once: the order goes, its wait is
// not given up, and the server's refusal shows and stays until a key. Two
// Returns at once on an order's result: the first answers it, and the form
// waits to give way to the menu; the second does nothing (it found the form
// emptied as the order went, and its check spoke over the menu).
TEST_F(StockOrderTest, KeysTypedAheadOfAnAlertLeaveEveryResultToSee)
{
    ASSERT_NO_FATAL_FAILURE(fillOrderRefusedOnItsQuantity());

    keysAtOnce({Qt::Key_Return, Qt::Key_Return});
    AlertView* confirm = form()->alertMsg();
    ASSERT_NE(confirm, nullptr);
    drain();
    EXPECT_TRUE(confirm->isAlertVisible());
    EXPECT_FALSE(form()->isOrderPending());

    const QString refusal = QStringLiteral("委托数量须为100的整数倍");
    keysAtOnce({Qt::Key_Return, Qt::Key_Escape});
    EXPECT_TRUE(form()->isOrderPending());
    ASSERT_TRUE(waitForAlert(refusal));
    EXPECT_EQ(alertWith(tradekit::dayOrderTexts().sentOnly), nullptr);
    EXPECT_EQ(AlertView::visibleAlerts().size(), 1);
    drain();
    EXPECT_NE(alertWith(refusal), nullptr);
    ASSERT_TRUE(uitest::waitForKeysToAct());
    key(Qt::Key_Return);
    EXPECT_TRUE(settle([&] { return AlertView::visibleAlerts().isEmpty(); }));
    EXPECT_EQ(top(), form());

    typeCode(QStringLiteral("600000"));
    ASSERT_TRUE(waitForMaximum());
    AlertView* confirmed = confirmOrder(QStringLiteral("100"));
    ASSERT_NE(confirmed, nullptr);
    const int orders = requestCount(11116);
    tap(confirmed, 1);
    ASSERT_TRUE(waitForAlertStarting(QStringLiteral("  委托请求提交成功。合同号为：")));
    ASSERT_TRUE(uitest::waitForKeysToAct());
    keysAtOnce({Qt::Key_Return, Qt::Key_Return});
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
    ASSERT_TRUE(waitForTop(mgr()->screenAt(0)));
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
    EXPECT_TRUE(peerReadExactly(11116, orders + 1));
}

// A Return held on the order, as the desktop's repeat gives it: the first
// press acts, the repeats act on nothing. Held outside the fields: the
// confirmation, left up. Held on its 确定: the order goes once, and the
// server's refusal, come while the key is still down, stays, with nothing
// over it (no check of the form emptied as the order went). A Return and
// an Escape pressed anew at once fall in the refusal's first half second
// and leave it up; past it, Escape answers it.
TEST_F(StockOrderTest, AReturnHeldOnTheOrderActsOnceAndLeavesTheRefusalToRead)
{
    ASSERT_NO_FATAL_FAILURE(fillOrderRefusedOnItsQuantity());
    // The refusal's first half second goes by when the test says.
    FakeClock clock;
    const auto target = [] { return edited() ? static_cast<QWidget*>(edited()) : Screen::main().hostWidget(); };
    const int orders = requestCount(11116);

    uitest::holdKey(Qt::Key_Return, 10, target);
    AlertView* confirm = form()->alertMsg();
    ASSERT_NE(confirm, nullptr);
    EXPECT_TRUE(confirm->isAlertVisible());
    EXPECT_FALSE(form()->isOrderPending()) << "a repeat confirmed the order";

    const QString refusal = QStringLiteral("委托数量须为100的整数倍");
    uitest::holdKey(Qt::Key_Return, 10, target, [&](int repeat) {
        if (repeat == 3) {
            EXPECT_TRUE(waitForAlert(refusal));
        }
    });
    ASSERT_NE(alertWith(refusal), nullptr) << "a repeat answered the refusal";
    EXPECT_EQ(AlertView::visibleAlerts().size(), 1) << "a repeat submitted the emptied form";
    EXPECT_TRUE(peerReadExactly(11116, orders + 1));

    key(Qt::Key_Return);
    key(Qt::Key_Escape);
    EXPECT_NE(alertWith(refusal), nullptr) << "answered in its first half second";
    clock.advance(0.5);
    key(Qt::Key_Escape);
    EXPECT_TRUE(settle([&] { return AlertView::visibleAlerts().isEmpty(); }));
    EXPECT_EQ(top(), form());
    EXPECT_EQ(requestCount(11116), orders + 1);
}

// The same Return held on 确定 on past the refusal's first half second,
// its repeats come as a plain release and press at one time (the toolkit
// flags a repeat only when both reached it together): the refusal stays.
TEST_F(StockOrderTest, AReturnHeldOnPastTheRefusalsFirstHalfSecondLeavesItUp)
{
    ASSERT_NO_FATAL_FAILURE(fillOrderRefusedOnItsQuantity());
    FakeClock clock;
    const auto target = [] { return edited() ? static_cast<QWidget*>(edited()) : Screen::main().hostWidget(); };
    const int orders = requestCount(11116);
    key(Qt::Key_Return);
    AlertView* confirm = form()->alertMsg();
    ASSERT_NE(confirm, nullptr);
    ASSERT_TRUE(uitest::waitForKeysToAct());

    const QString refusal = QStringLiteral("委托数量须为100的整数倍");
    uitest::holdKey(
        Qt::Key_Return, 10, target,
        [&](int repeat) {
            if (repeat == 3) {
                EXPECT_TRUE(waitForAlert(refusal));
                clock.advance(0.6);
            }
        },
        uitest::Repeats::Unflagged);
    ASSERT_NE(alertWith(refusal), nullptr) << "a repeat answered the refusal";
    EXPECT_EQ(AlertView::visibleAlerts().size(), 1) << "a repeat submitted the emptied form";
    EXPECT_TRUE(peerReadExactly(11116, orders + 1));
}

TEST_F(StockOrderTest, CodeEntryClearsOnAShortCodeAndCutsAPastedOne)
{
    logIn();
    openForm(0);
    typeCode(QStringLiteral("60000012"));
    EXPECT_EQ(form()->tfStockCode()->text(), QStringLiteral("600000"));
    EXPECT_EQ(EntrustBuy::lastCodeBuffer(), QStringLiteral("600000"));
    // Deleting a digit empties the quote.
    form()->tfStockCode()->becomeFirstResponder();
    form()->tfStockCode()->deleteBackward();
    EXPECT_TRUE(form()->lbStockName()->text().isEmpty());
    EXPECT_TRUE(form()->tfPrice()->textField()->text().isEmpty());
    EXPECT_TRUE(form()->tfNewPrice()->text().isEmpty());
    EXPECT_TRUE(form()->fiveBuySell()->lbBuyPrice(1)->text().isEmpty());
    // Letters outside the code set are refused.
    EXPECT_FALSE(form()->tfStockCode()->insertText(QStringLiteral("-")));
}

TEST_F(StockOrderTest, NumberFieldsHoldWhatTheOrderCarriesAndRefuseTheRestWhole)
{
    // The maximum's answers, each ending a request at one of the prices.
    struct MaximumAnswers : WTDataEngineOberverInterface {
        void responseC(int number, const QVariant&) override { count += number == 11110 || number == 11111; }
        int count = 0;
    } answers;
    trade->observer.attachObserver(&answers);
    logIn();
    openForm(0);
    typeCode(QStringLiteral("600000"));
    EntrustBuy* buy = form();
    ASSERT_TRUE(buy->tfPrice()->textField()->becomeFirstResponder());
    numberfield::expectRefused(buy->tfPrice(), QStringLiteral("10.29"));
    ASSERT_TRUE(buy->tfNumber()->textField()->becomeFirstResponder());
    numberfield::expectRefused(buy->tfNumber(), QStringLiteral("100"));
    // A paste with characters of no code is refused whole.
    buy->tfStockCode()->becomeFirstResponder();
    numberfield::paste(buy->tfStockCode(), QStringLiteral("-1e9"));
    EXPECT_EQ(buy->tfStockCode()->text(), QStringLiteral("600000"));

    // The longest price and quantity the order carries: shown, confirmed
    // and sent as typed.
    const QString price = QStringLiteral("1234567890123456.78");
    const QString quantity = numberfield::longest();
    numberfield::typeFull(buy->tfPrice(), price);
    numberfield::typeFull(buy->tfNumber(), quantity);
    EXPECT_EQ(buy->tfPrice()->textField()->text(), price);
    EXPECT_EQ(buy->tfNumber()->textField()->text(), quantity);
    // The maximum at the typed price has come: the last one asked, and
    // every one asked before it answered.
    ASSERT_TRUE(settle([&] {
        return fieldOf(lastRequest(11110), "1041") == price && answers.count == requestCount(11110);
    })) << answers.count << " " << requestCount(11110);
    ASSERT_FALSE(buy->tfAvailbaleAmount()->text().isEmpty());
    shoot(QStringLiteral("trade_stock_order_longest_values"));
    buy->entrustBtn()->sendActionsForControlEvents(Control::TouchUpInside);
    ASSERT_NE(buy->alertMsg(), nullptr);
    EXPECT_TRUE(numberfield::showsLine(buy->alertMsg(), QStringLiteral("委托数量"), quantity));
    EXPECT_TRUE(numberfield::showsLine(buy->alertMsg(), QStringLiteral("委托价格"), price));
    tap(buy->alertMsg(), 1);
    ASSERT_TRUE(settle([&] { return fieldOf(lastRequest(11116), "1040") == quantity; }))
        << qPrintable(fieldOf(lastRequest(11116), "1040"));
    EXPECT_EQ(fieldOf(lastRequest(11116), "1041"), price);
}

TEST_F(StockOrderTest, IntentionQuoteMenuOpensTheDealConfirmationWithTheQuote)
{
    logIn();
    auto* menu = screen<MarketInquiryMenu>(MarketInquiryMenu::kSlot);
    struct Case {
        QVariant type;
        QVariant type2;
        QStringList rows;
    } cases[] = {
        {QVariant(), QStringLiteral("64"), {QStringLiteral("查询")}},
        {QVariant(), QStringLiteral("66"), {QStringLiteral("查询"), QStringLiteral("成交")}},
        {QStringLiteral("10"), QStringLiteral("64"), {QStringLiteral("查询"), QStringLiteral("成交")}},
    };
    for (const Case& c : cases) {
        // As from a row of the intention-quote list.
        ASSERT_NE(openQueryList(6), nullptr);
        mgr()->switchCurViewSecuritiesCodeSeatCodePromiseCodeTypeType2(0, QStringLiteral("600000"),
                                                                       QStringLiteral("002101"),
                                                                       QStringLiteral("300001"), c.type, c.type2);
        ASSERT_TRUE(waitForTop(menu));
        EXPECT_EQ(menu->array(), c.rows);
        if (&c != &cases[2]) {
            mgr()->switchCurView(WTViewControllerMgr::kRootCommand);
            ASSERT_TRUE(waitForTop(root));
        }
    }
    // An operable type "10" deals as a buy, with the quote's code, seat and agreement.
    auto* deal = screen<ConfirmEntrustController>(ConfirmEntrustController::kSlot);
    // The menu's row acts once the stack has settled.
    ASSERT_TRUE(settle([&] {
        if (top() == menu)
            menu->MarketInquiryMenuEnter(1);
        return top() == deal;
    })) << topName().toStdString();
    for (AlertView* alert : AlertView::visibleAlerts())
        ADD_FAILURE() << alert->message().toStdString();
    EXPECT_EQ(deal->title(), QStringLiteral("成交确认买入"));
    EXPECT_EQ(deal->tx8()->text(), QStringLiteral("002101"));
    EXPECT_EQ(deal->tx9()->text(), QStringLiteral("300001"));
    ASSERT_TRUE(settle([&] { return !deal->lbStockName()->text().isEmpty(); }));
    EXPECT_EQ(deal->tfPrice()->textField()->text(), QStringLiteral("10.31"));
    deal->tfNumber()->textField()->setText(QStringLiteral("100"));
    // The maximum the quote's price asked for has come.
    ASSERT_TRUE(settle([&] { return !deal->tfAvailbaleAmount()->text().isEmpty(); }));
    shootTyping(deal, QStringLiteral("trade_stock_deal_confirmation"));
    deal->iconAction();
    ASSERT_NE(deal->alertMsg(), nullptr);
    tap(deal->alertMsg(), 1);
    EXPECT_FALSE(deal->entrustBtn()->isEnabled());
    ASSERT_TRUE(waitForAlertStarting(QStringLiteral("  委托请求提交成功。合同号为：")));
    const QJsonObject sent = lastRequest(12072);
    EXPECT_EQ(fieldOf(sent, "1026"), QStringLiteral("68"));
    EXPECT_EQ(fieldOf(sent, "1059"), QStringLiteral("002101"));
    EXPECT_EQ(fieldOf(sent, "1347"), QStringLiteral("300001"));
    EXPECT_EQ(fieldOf(sent, "1036"), QStringLiteral("600000"));
    // The seat and the agreement stay for the next order.
    EXPECT_EQ(deal->tx8()->text(), QStringLiteral("002101"));
    EXPECT_TRUE(deal->tfStockCode()->text().isEmpty());
}

} // namespace

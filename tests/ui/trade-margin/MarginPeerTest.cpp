// The margin road against the loopback trading peer's credit account:
// login to the margin menu, a financing buy priced from the five-level
// panel with its contract number, today's orders listing it, the filled
// order's financing contract, cash repayment of that contract, a refused
// short sale, bad input sending nothing, and a cancel of a margin order.

#include "MarginTestSupport.h"

namespace {

using namespace margintest;

// One order is followed through two different numbers: the order's contract number from the
// success alert (`contract`, column 1042), and the financing contract that its fill opens in the
// peer's book (`opened`, column 1221). With the fill rule at "none" the order stays unfilled until
// the test sends its own fill command, so today's orders are checked before any debt exists.
TEST_F(MarginPeerTest, FinancingBuyOpensAContractThatCashRepaymentSettles)
{
    logInMargin();
    set(QStringLiteral("fill_rule"), QStringLiteral("none"));
    auto* menu = screen<MarginMenu>(tradeslot::kMarginMenu);
    EXPECT_EQ(menu->title(), QStringLiteral("融资融券"));
    // Fatal because the `at(0)` to `at(3)` calls below index into this list.
    ASSERT_EQ(menu->lists().size(), 8);
    // After the login the collateral, credit and query sections are open.
    EXPECT_TRUE(menu->lists().at(0).opened);
    EXPECT_TRUE(menu->lists().at(1).opened);
    EXPECT_FALSE(menu->lists().at(2).opened);
    EXPECT_TRUE(menu->lists().at(3).opened);
    saveScreenshot(navigation->view(), QStringLiteral("trade_margin_menu"));

    openCredit(QStringLiteral("融资买入"));
    MarginTransaction* form = credit();
    EXPECT_EQ(form->title(), QStringLiteral("融资买入"));
    EXPECT_EQ(form->lbAvailbaleAmount()->text(), QStringLiteral("可融:"));
    typeCreditCode(QStringLiteral("600000"));
    EXPECT_EQ(form->lbStockName()->text(), QStringLiteral("浦发银行"));
    EXPECT_EQ(fieldOf(lastRequest(11102), "1036"), QStringLiteral("600000"));
    // The amount comes with a reply after the name, so the field has to fill before the 12124
    // request and the number are checked.
    ASSERT_TRUE(settle([&] { return !form->tfAvailbaleAmount()->text().isEmpty(); }));
    EXPECT_EQ(fieldOf(lastRequest(12124), "1026"), QStringLiteral("1"));
    EXPECT_GT(form->tfAvailbaleAmount()->text().toInt(), 0);
    // The panel's bid 1 becomes the price.
    form->fiveBuySell()->btnBuyPrice(1)->sendActionsForControlEvents(Control::TouchUpInside);
    EXPECT_EQ(form->tfPrice()->textField()->text(), QStringLiteral("10.29"));
    form->tfNumber()->textField()->setText(QStringLiteral("100"));
    saveScreenshot(navigation->view(), QStringLiteral("trade_margin_credit_buy"));
    form->iconAction();
    AlertView* confirm = form->alertMsg();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->title(), QStringLiteral("融资买入确认信息"));
    EXPECT_TRUE(confirm->message().startsWith(QStringLiteral("股东账号：E123456789\n股票名称：浦发银行\n")));
    // Button 1 confirms and sends the order; until then the form has just built the text for the
    // customer to check.
    tap(confirm, 1);
    ASSERT_TRUE(waitForAlertStarting(QStringLiteral("  委托请求提交成功。合同号为：")));
    // `section` with start 1 returns all that follows the first full-width colon, so a message
    // ending in "合同号为：123" yields "123".
    const QString contract = alertStarting(QStringLiteral("  委托请求提交成功。"))->message().section(u'：', 1);
    ASSERT_FALSE(contract.isEmpty());
    EXPECT_EQ(fieldOf(lastRequest(12026), "1026"), QStringLiteral("1"));
    // A new buy refers to no existing debt, so 1221 stays empty; the cash repayment below fills it
    // with the contract it pays off.
    EXPECT_EQ(fieldOf(lastRequest(12026), "1221"), QString());
    // Its button leaves the form (it is on top).
    tap(alertStarting(QStringLiteral("  委托请求提交成功。")), 0);
    ASSERT_TRUE(waitForTop(menu));

    // Today's orders list it.
    menu->marginMenuEnter(QStringLiteral("当日委托"));
    auto* host = screen<MarginQueriesController>(tradeslot::kMarginQueries);
    ASSERT_TRUE(waitForTop(host));
    // The list view may not exist yet, so the pointer is tested before the reply state; rows read
    // earlier could be missing the order.
    ASSERT_TRUE(settle([&] { return host->listView() && !host->listView()->isAwaitingReply(); }));
    bool listed = false;
    for (int i = 0; i < host->listView()->rows().size(); ++i)
        listed = listed || cell(host->listView(), i, "1042") == contract;
    EXPECT_TRUE(listed);
    EXPECT_TRUE(host->title().startsWith(QStringLiteral("当日委托查询 1 / ")));
    saveScreenshot(navigation->view(), QStringLiteral("trade_margin_today_orders"));

    // The peer fills it at its price: a financing contract of 600000 opens.
    control(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("fill")},
                        {QStringLiteral("account"), kMarginAccount},
                        {QStringLiteral("contract"), contract}});
    // The loop has no break, so if several financing contracts of 600000 match, the last one in
    // the book is kept.
    QString opened;
    for (const QJsonValue& c : contracts()) {
        const QJsonObject o = c.toObject();
        if (o.value(QStringLiteral("code")).toString() == QStringLiteral("600000")
            && o.value(QStringLiteral("kind")).toString() == QStringLiteral("financing"))
            opened = o.value(QStringLiteral("contract")).toString();
    }
    ASSERT_FALSE(opened.isEmpty());
    // 100 shares at the 10.29 typed from the panel would owe 1029.00; 1030.00 means 10.30 a share,
    // so the debt follows the fill price and not the order price.
    EXPECT_EQ(contractNamed(opened).value(QStringLiteral("owed")).toString(), QStringLiteral("1030.00"));

    // The contract menu's open financing list shows it; its row hands it
    // to the cash repayment, which repays it.
    mgr()->switchCurView(tradeslot::kDebtContracts, 4);
    auto* picker = screen<DutyMoneyTable>(tradeslot::kDebtContracts);
    ASSERT_TRUE(waitForTop(picker));
    ASSERT_TRUE(settle([&] { return picker->listView() && !picker->listView()->isAwaitingReply(); }));
    WTMarginCollectionView* list = picker->listView();
    // -1 stands for "not found", which the assertion after the loop catches before a row is
    // tapped.
    int row = -1;
    for (int i = 0; i < list->rows().size(); ++i) {
        if (cell(list, i, "1221") == opened)
            row = i;
    }
    ASSERT_GE(row, 0);
    saveScreenshot(navigation->view(), QStringLiteral("trade_margin_debt_contracts"));
    tapRow(list, row);
    ASSERT_NE(list->contractAlert(), nullptr);
    EXPECT_TRUE(list->contractAlert()->message().contains(opened));
    tap(list->contractAlert(), 1);
    auto* cash = screen<CashRepayments>(tradeslot::kCashRepay);
    ASSERT_TRUE(waitForTop(cash));
    EXPECT_TRUE(cash->isContractEntry());
    EXPECT_EQ(cash->contractButton()->title(), QStringLiteral("合约：") + opened);
    // tx5 is filled by the screen itself, so the test waits for it before typing the amount to
    // repay into tx4.
    ASSERT_TRUE(settle([&] { return !cash->tx5()->text().isEmpty(); }));
    cash->tx4()->setText(QStringLiteral("1030.00"));
    saveScreenshot(navigation->view(), QStringLiteral("trade_margin_cash_repay"));
    cash->repayButton()->sendActionsForControlEvents(Control::TouchUpInside);
    ASSERT_NE(cash->alertMsg(), nullptr);
    EXPECT_EQ(cash->alertMsg()->title(), QStringLiteral("现金还款确认信息"));
    tap(cash->alertMsg(), 1);
    ASSERT_TRUE(waitForAlertStarting(QStringLiteral("  委托请求提交成功。合同号为：")));
    // Repayment and buy share request 12026 and differ in field 1026: "5" here, "1" for the buy.
    // Waiting for the success alert first ensures that the last request is the repayment.
    const QJsonObject sent = lastRequest(12026);
    EXPECT_EQ(fieldOf(sent, "1026"), QStringLiteral("5"));
    EXPECT_EQ(fieldOf(sent, "1041"), QStringLiteral("1030.00"));
    EXPECT_EQ(fieldOf(sent, "1221"), opened);
    // The amount typed equals the whole 1030.00 owed, so the contract closes. It stays in the book
    // with its closed flag set, which is why it can still be looked up by number.
    EXPECT_TRUE(contractNamed(opened).value(QStringLiteral("closed")).toBool());
    dismissAll();
}

TEST_F(MarginPeerTest, RefusalsShowTheServerTextAndBadInputSendsNothing)
{
    logInMargin();
    openCredit(QStringLiteral("融券卖出"));
    MarginTransaction* form = credit();
    EXPECT_EQ(form->title(), QStringLiteral("融券卖出"));
    // Bad input: a short code, then no quantity.
    const int before = requestCount(12026);
    // Price and quantity are valid here, so the five-digit code is the one thing left to refuse.
    form->tfStockCode()->setText(QStringLiteral("60000"));
    form->tfPrice()->textField()->setText(QStringLiteral("10.00"));
    form->tfNumber()->textField()->setText(QStringLiteral("100"));
    form->iconAction();
    EXPECT_NE(alertWith(QStringLiteral("  股票代码须为完整 6 位。")), nullptr);
    dismissAll();
    // Without this reset the quantity of 100 from the first case would remain, and the
    // missing-quantity message could not appear.
    form->setClear();
    typeCreditCode(QStringLiteral("600519"));
    form->iconAction();
    EXPECT_NE(alertWith(QStringLiteral("  数量必须填写。")), nullptr);
    dismissAll();
    // Comparing counts covers both attempts at once: a single order sent by either would raise the
    // number.
    EXPECT_EQ(requestCount(12026), before);

    // A short sale of a security that is no short target is refused.
    form->tfNumber()->textField()->setText(QStringLiteral("100"));
    // The form still holds 600519 from the step above, so adding the quantity is enough to reach
    // the confirmation.
    form->iconAction();
    ASSERT_NE(form->alertMsg(), nullptr);
    EXPECT_TRUE(form->alertMsg()->message().contains(QStringLiteral("交易所规定融券卖出价格不能低于最新成交价")));
    tap(form->alertMsg(), 1);
    // The local checks pass this time; the refusal arrives as the reply to the sent order, and it
    // must also clear the form's pending state.
    ASSERT_TRUE(waitForAlert(QStringLiteral("该证券不是融券标的")));
    EXPECT_FALSE(form->isOrderPending());
    dismissAll();
}

// The order must still be open to be cancelled, hence the fill rule "none" before it is placed.
TEST_F(MarginPeerTest, CancellableOrderIsCancelledFromTheList)
{
    logInMargin();
    set(QStringLiteral("fill_rule"), QStringLiteral("none"));
    openCredit(QStringLiteral("融资买入"));
    typeCreditCode(QStringLiteral("600000"));
    credit()->tfNumber()->textField()->setText(QStringLiteral("100"));
    credit()->iconAction();
    tap(credit()->alertMsg(), 1);
    ASSERT_TRUE(waitForAlertStarting(QStringLiteral("  委托请求提交成功。合同号为：")));
    const QString contract = alertStarting(QStringLiteral("  委托请求提交成功。"))->message().section(u'：', 1);
    dismissAll();

    mgr()->switchCurView(tradeslot::kMarginQueries, 0);
    auto* host = screen<MarginQueriesController>(tradeslot::kMarginQueries);
    ASSERT_TRUE(waitForTop(host));
    ASSERT_TRUE(settle([&] { return host->listView() && !host->listView()->isAwaitingReply(); }));
    WTMarginCollectionView* list = host->listView();
    int row = -1;
    for (int i = 0; i < list->rows().size(); ++i) {
        if (cell(list, i, "1042") == contract)
            row = i;
    }
    ASSERT_GE(row, 0);
    saveScreenshot(navigation->view(), QStringLiteral("trade_margin_cancel_list"));
    tapRow(list, row);
    ASSERT_NE(list->canclemsg(), nullptr);
    EXPECT_EQ(list->canclemsg()->title(), QStringLiteral("委托撤单"));
    tap(list->canclemsg(), 1);
    // `cdMsg` appears some time after the confirmation, so the request and the peer's book are
    // read once it is there.
    ASSERT_TRUE(settle([&] { return list->cdMsg() != nullptr; }));
    EXPECT_EQ(fieldOf(lastRequest(12136), "1042"), contract);
    // Starting from false means that an order missing from the book fails the test too, not just
    // one that is still cancellable.
    bool cancelled = false;
    for (const QJsonValue& order : marginBook().value(QStringLiteral("orders")).toArray()) {
        if (order.toObject().value(QStringLiteral("contract")).toString() == contract)
            cancelled = !order.toObject().value(QStringLiteral("cancellable")).toBool();
    }
    EXPECT_TRUE(cancelled);
    dismissAll();
}

} // namespace

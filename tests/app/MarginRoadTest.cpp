// The margin road in the assembled application: from the home screen's 交易
// item a user, only by clicks and keys, verifies the mobile number, logs in
// to the credit account, places a financing buy priced from the five-level
// panel, finds its contract number among today's orders, sees the financing
// contract the peer's fill opened in the contract query, and repays that
// contract in cash, after which the debt to repay has dropped by it. A
// second user moves a holding from the ordinary to the credit account
// after the ordinary account's password, finds the transfer among the
// cancellable ones, and sees the collateral among the credit account's
// holdings.

#include "TradeRoadSupport.h"

#include "ui/shell/TradeSlots.h"
#include "ui/trade-margin/CollateralTransferForms.h"
#include "ui/trade-margin/MarginAssetQueryController.h"
#include "ui/trade-margin/MarginMenu.h"
#include "ui/trade-margin/MarginMoneyCenter.h"
#include "ui/trade-margin/MarginOrderForms.h"
#include "ui/trade-margin/MarginQueryHosts.h"
#include "ui/trade-margin/MarginRepayForms.h"

using namespace roadtest;

namespace {

// Both tests work the real screens through click and type helpers and check the outcome on screen;
// the first also checks it in the trade peer's book. Screens live in fixed slots: a step clicks a
// menu row, fetches the controller from its slot, waits until it is on top or its list has
// arrived, and only then reads or types. Numbers found in one step drive the next: the order
// number is looked up in a list and filled at the peer, the fill opens a contract, and that
// contract's debt is what gets repaid. The steps therefore cannot be reordered.
const QString kMarginRoadAccount = QStringLiteral("20001000");
const QString kMarginRoadCode = QStringLiteral("600000");

// Adds access to the peer's book to the shared road fixture, so a test can compare what a screen
// shows with what the peer holds.
class MarginRoadTest : public TradeRoadFixture {
protected:
    void SetUp() override
    {
        // Set before the base set-up runs, so that the name is already in place there.
        road = QStringLiteral("app_margin_road");
        TradeRoadFixture::SetUp();
    }
    ViewController* menu() { return slot(tradeslot::kMarginMenu); }
    // Asks the peer for the account's book on every call and returns a snapshot, so it has to be
    // called again after a fill or a repayment. A reply without the expected keys gives an empty
    // array and no error.
    QJsonArray contracts()
    {
        return tradePeer
            .control(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("book")},
                                 {QStringLiteral("account"), kMarginRoadAccount}})
            .value(QStringLiteral("book"))
            .toObject()
            .value(QStringLiteral("contracts"))
            .toArray();
    }
    QJsonObject contractNamed(const QString& number)
    {
        for (const QJsonValue& c : contracts()) {
            if (c.toObject().value(QStringLiteral("contract")).toString() == number)
                return c.toObject();
        }
        // An unknown number gives an empty object, whose values read as an empty string or false,
        // so the closed check after the repayment also fails if the contract is not in the book at
        // all.
        return {};
    }
};

TEST_F(MarginRoadTest, UserBuysOnCreditSeesTheContractAndRepaysItInCash)
{
    ASSERT_NO_FATAL_FAILURE(reachHome());
    ASSERT_NO_FATAL_FAILURE(logInFromHome(1, kMarginRoadAccount, menu()));
    // Keeps the order unfilled until the explicit fill command below, so that the test can first
    // find it among today's orders and note which contracts existed before.
    setPeer("fill_rule", QStringLiteral("none"));

    // 融资买入: the code typed, the price from the panel, the quantity.
    clickMenuRow(menu(), QStringLiteral("融资买入"));
    auto* form = dynamic_cast<MarginTransaction*>(slot(tradeslot::kCreditOrder));
    ASSERT_TRUE(waitForTop(form)) << topName();
    EXPECT_EQ(form->title(), QStringLiteral("融资买入"));
    type(form->tfStockCode(), kMarginRoadCode);
    // The name arrives some time after the code is typed, so the form is given time to know the
    // stock before a price is picked.
    ASSERT_TRUE(settle([&] { return form->lbStockName()->text() == QStringLiteral("浦发银行"); }));
    QString panelPrice;
    // The price is picked inside the callback, so the helper can watch the maximum amount across
    // that change. panelPrice is kept for the confirmation check.
    ASSERT_NO_FATAL_FAILURE(awaitNewMaximum(form->tfAvailbaleAmount(), [&] {
        panelPrice = takePanelPrice(form->fiveBuySell(), form->tfPrice());
    }));
    type(form->tfNumber()->textField(), QStringLiteral("100"));
    shot("credit_form");
    click(form->entrustBtn());
    AlertView* confirm = form->alertMsg();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->title(), QStringLiteral("融资买入确认信息"));
    // The price must appear exactly as the panel gave it, since the texts are compared without any
    // conversion.
    EXPECT_TRUE(confirm->message().contains(QStringLiteral("股票代码：600000\n委托数量：100\n委托价格：") + panelPrice))
        << qPrintable(confirm->message());
    shot("credit_confirm");
    // Button 1 is the one that goes ahead, here and in the later alerts.
    clickAlert(confirm, 1);
    const QString order = takeContract("credit_contract");
    ASSERT_FALSE(order.isEmpty());
    ASSERT_TRUE(waitForTop(menu())) << topName();

    // Today's orders list it.
    clickMenuRow(menu(), QStringLiteral("当日委托"));
    auto* queries = dynamic_cast<MarginQueriesController*>(slot(tradeslot::kMarginQueries));
    // The list is fetched through a callback because it may not exist yet when the wait begins;
    // the null test covers a slot that holds some other type of controller.
    WTStockListView* today = waitForList(queries, [queries] { return queries ? queries->listView() : nullptr; });
    ASSERT_NE(today, nullptr) << topName();
    // Field 1042 is matched against the order number; a negative row means that no row has it.
    EXPECT_GE(rowWith(today, "1042", order), 0) << "the order is not among today's orders";
    shot("today_orders");
    back();
    ASSERT_TRUE(waitForTop(menu())) << topName();

    // The peer fills it: a financing contract of the code opens, and the
    // contract query's open financing list shows it.
    QStringList before;
    for (const QJsonValue& c : contracts())
        before.append(c.toObject().value(QStringLiteral("contract")).toString());
    // The contract key here carries the order's number, while in the book the same key names the
    // debt contract that the fill opens.
    tradePeer.control(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("fill")},
                                  {QStringLiteral("account"), kMarginRoadAccount},
                                  {QStringLiteral("contract"), order}});
    QString opened;
    for (const QJsonValue& c : contracts()) {
        const QJsonObject o = c.toObject();
        if (!before.contains(o.value(QStringLiteral("contract")).toString())
            && o.value(QStringLiteral("kind")).toString() == QStringLiteral("financing"))
            opened = o.value(QStringLiteral("contract")).toString();
    }
    ASSERT_FALSE(opened.isEmpty());
    // Read before the repayment and kept as text, because it serves three times: to compare with
    // the list, as the amount to repay, and in the final subtraction.
    const QString owed = contractNamed(opened).value(QStringLiteral("owed")).toString();
    clickMenuRow(menu(), QStringLiteral("合约查询"));
    ViewController* contractMenu = slot(tradeslot::kContractMenu);
    clickMenuRow(contractMenu, QStringLiteral("未了结融资负债订单"));
    // This list is shown by the same queries controller as today's orders, so the pointer fetched
    // earlier is used again.
    WTStockListView* open = waitForList(queries, [queries] { return queries ? queries->listView() : nullptr; });
    ASSERT_NE(open, nullptr) << topName();
    const int row = rowWith(open, "1221", opened);
    ASSERT_GE(row, 0) << "the financing contract is not listed";
    EXPECT_EQ(stocktest::listCell(open, row, "1036"), kMarginRoadCode);
    EXPECT_EQ(stocktest::listCell(open, row, "1463"), owed);
    shot("open_contracts");
    // The contract menu lies between the list and the margin menu, so it takes two steps back,
    // each confirmed before the next.
    back();
    ASSERT_TRUE(waitForTop(contractMenu)) << topName();
    back();
    ASSERT_TRUE(waitForTop(menu())) << topName();

    // 现金还款 of that contract, picked in the debt-contract picker.
    clickMenuRow(menu(), QStringLiteral("现金还款"));
    auto* cash = dynamic_cast<CashRepayments*>(slot(tradeslot::kCashRepay));
    ASSERT_TRUE(waitForTop(cash)) << topName();
    // The debt figure is filled in after the form appears; reading it at once could give an empty
    // debtBefore and spoil the subtraction at the end.
    ASSERT_TRUE(settle([&] { return !cash->tx3()->text().isEmpty(); }));
    const QString debtBefore = cash->tx3()->text();
    click(cash->contractButton());
    auto* picker = dynamic_cast<DutyMoneyTable*>(slot(tradeslot::kDebtContracts));
    WTStockListView* choices = waitForList(picker, [picker] { return picker ? picker->listView() : nullptr; });
    ASSERT_NE(choices, nullptr) << topName();
    shot("debt_contracts");
    clickListRow(choices, "1221", opened);
    // The row click raises an alert that belongs to the list view and not to the picker; accepting
    // it returns to the form with the contract chosen.
    ASSERT_NE(picker->listView()->contractAlert(), nullptr) << "no contract alert after the row click";
    shot("debt_contract_alert");
    clickAlert(picker->listView()->contractAlert(), 1);
    ASSERT_TRUE(waitForTop(cash)) << topName();
    EXPECT_EQ(cash->contractButton()->title(), QStringLiteral("合约：") + opened);
    // tx5 gets its text only after a contract is chosen, so this waits for the choice to take
    // effect before the amount is typed.
    ASSERT_TRUE(settle([&] { return !cash->tx5()->text().isEmpty(); }));
    // The whole debt is repaid, and the closed check below depends on that.
    type(cash->tx4(), owed);
    shot("cash_repay");
    click(cash->repayButton());
    ASSERT_NE(cash->alertMsg(), nullptr);
    EXPECT_EQ(cash->alertMsg()->title(), QStringLiteral("现金还款确认信息"));
    shot("cash_confirm");
    clickAlert(cash->alertMsg(), 1);
    ASSERT_FALSE(takeContract("cash_contract").isEmpty());
    ASSERT_TRUE(waitForTop(menu())) << topName();
    EXPECT_TRUE(contractNamed(opened).value(QStringLiteral("closed")).toBool());

    // The debt to repay has dropped by the contract.
    clickMenuRow(menu(), QStringLiteral("现金还款"));
    ASSERT_TRUE(waitForTop(cash)) << topName();
    ASSERT_TRUE(settle([&] { return !cash->tx3()->text().isEmpty(); }));
    // Compared as text with two decimals: a debt of 1500.50 less 500.25 must read "1000.25", and a
    // round result keeps its ".00".
    EXPECT_EQ(cash->tx3()->text(), QString::number(debtBefore.toDouble() - owed.toDouble(), 'f', 2));
    shot("cash_after");
}

TEST_F(MarginRoadTest, UserMovesAHoldingIntoTheCreditAccountAfterTheSecondLogin)
{
    ASSERT_NO_FATAL_FAILURE(reachHome());
    ASSERT_NO_FATAL_FAILURE(logInFromHome(1, kMarginRoadAccount, menu()));

    // 担保品划转 (its section opened first): the ordinary account's password.
    ASSERT_NO_FATAL_FAILURE(openRow(menu(), QStringLiteral("担保品划转"), QStringLiteral("担保品划转")));
    auto* login = dynamic_cast<CollateralTransferLogin*>(slot(tradeslot::kCollateralLogin));
    ASSERT_TRUE(waitForTop(login)) << topName();
    // The ordinary account is already filled in and differs from the credit account used to log
    // in, so only its password is typed.
    EXPECT_EQ(login->txAccount()->text(), QStringLiteral("10001000"));
    type(login->txPassword(), QStringLiteral("111111"));
    shot("collateral_login");
    click(login->btn1());
    auto* form = dynamic_cast<NewCollateralTransfer*>(slot(tradeslot::kCollateralTransfer));
    ASSERT_TRUE(waitForTop(form)) << topName();

    // 普通转信用, the code, the quantity.
    click(form->directionList()->dropDownBtn());
    // The list view may not exist until the drop-down is opened, so the pointer is tested before
    // its visibility.
    ASSERT_TRUE(settle([&] { return form->directionList()->listView() && road::shown(form->directionList()->listView()); }));
    click(form->directionList()->listView()->cellForRowAtIndexPath(IndexPath{0, 1}));
    // The caption changes with the direction, so this confirms that the click chose a transfer
    // into the credit account before anything is entered.
    EXPECT_EQ(form->availableCaption()->text(), QStringLiteral("可转入"));
    type(form->codeField(), kMarginRoadCode);
    // The available amount is filled in after the code is typed, and its arrival is the sign that
    // the form is ready for the name check and the quantity.
    ASSERT_TRUE(settle([&] { return !form->availableLabel()->text().isEmpty(); }));
    EXPECT_EQ(form->nameLabel()->text(), QStringLiteral("(浦发银行)"));
    type(form->amountField(), QStringLiteral("500"));
    shot("collateral_form");
    click(form->submitButton());
    AlertView* confirm = form->alertMsg();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->title(), QStringLiteral("担保品转入确认信息"));
    shot("collateral_confirm");
    clickAlert(confirm, 1);
    const QString transfer = takeContract("collateral_contract");
    ASSERT_FALSE(transfer.isEmpty());
    ASSERT_TRUE(waitForTop(menu())) << topName();

    // 担保品划转撤单 lists it.
    clickMenuRow(menu(), QStringLiteral("担保品划转撤单"));
    auto* queries = dynamic_cast<MarginQueriesController*>(slot(tradeslot::kMarginQueries));
    WTStockListView* cancels = waitForList(queries, [queries] { return queries ? queries->listView() : nullptr; });
    ASSERT_NE(cancels, nullptr) << topName();
    EXPECT_GE(rowWith(cancels, "1042", transfer), 0) << "the transfer is not cancellable";
    shot("collateral_cancels");
    back();
    ASSERT_TRUE(waitForTop(menu())) << topName();

    // 资金股份: the credit account holds the collateral.
    ASSERT_NO_FATAL_FAILURE(openRow(menu(), QStringLiteral("综合查询"), QStringLiteral("资金股份")));
    auto* assets = dynamic_cast<MarginAssetQueryController*>(slot(tradeslot::kMarginAssets));
    WTStockListView* holdings = waitForList(assets, [assets] { return assets ? assets->listView() : nullptr; });
    ASSERT_NE(holdings, nullptr) << topName();
    const int row = rowWith(holdings, "1036", kMarginRoadCode);
    ASSERT_GE(row, 0);
    // The 2500 includes the 500 just moved in, so it rests on 2000 shares being there beforehand;
    // other starting holdings at the peer would need another number here.
    EXPECT_EQ(stocktest::listCell(holdings, row, "1060"), QStringLiteral("2500"));
    shot("collateral_assets");

    // Home's wealth-centre icon: the credit account's new-share centre.
    QnvMainScreenController* home = QnvViewControllerMgr::Instance()->homeScreen();
    // Goes back until home is on top, but at most six times, so a screen that does not close fails
    // the test instead of looping forever. Draining after each step lets it take effect before
    // top() is compared again.
    for (int i = 0; i < 6 && top() != home; ++i) {
        back();
        uitest::drain();
    }
    ASSERT_NO_FATAL_FAILURE(clickHomeIcon(home, kWealthCentreIcon));
    auto* centreMenu = dynamic_cast<MarginMoneyCenterMenu*>(slot(tradeslot::kMarginMoneyCenterMenu));
    ASSERT_TRUE(waitForTop(centreMenu)) << topName();
    ASSERT_NO_FATAL_FAILURE(openSection(centreMenu, QStringLiteral("岫新通")));
    shot("money_center_menu");
    clickMenuRow(centreMenu, QStringLiteral("申购新股"));
    auto* centre = dynamic_cast<MarginMoneyCenterController*>(slot(tradeslot::kMarginMoneyCenter));
    WTStockListView* shares = waitForList(centre, [centre] { return centre ? centre->listView() : nullptr; });
    ASSERT_NE(shares, nullptr) << topName();
    EXPECT_FALSE(shares->rows().isEmpty());
    // Checks only the first page number and leaves the total open, so the test does not depend on
    // how many new shares the peer offers.
    EXPECT_TRUE(centre->title().startsWith(QStringLiteral("申购新股 1 / ")));
    shot("money_center_new_shares");
}

} // namespace

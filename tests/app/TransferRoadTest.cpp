// The transfer and NEEQ road in the assembled application: from the home
// screen's 交易 item a user, only by clicks and keys, logs in, moves money
// from the bank into the securities account, finds the transfer in the
// transfer records and the money on the funds-and-shares screen, then on
// the NEEQ menu places a limit buy, finds it among the NEEQ orders and
// cancels it.

#include "TradeRoadSupport.h"

#include "ui/shell/TradeSlots.h"
#include "ui/trade-framework/DropDownList.h"
#include "ui/trade-framework/PriceTextField.h"
#include "ui/trade-repurchase/BankTransferController.h"
#include "ui/trade-repurchase/NSBPriceTransactionViewController.h"
#include "ui/trade-repurchase/WTNewSanBanListController.h"
#include "ui/trade-repurchase/WTNewSanBanListView.h"
#include "ui/trade-stock/StockQueryHosts.h"

using namespace roadtest;

namespace {

// Used both for the login and for asking the peer for its book, so that the screens and the book
// speak of the same account.
const QString kTransferRoadAccount = QStringLiteral("10001000");

// Drives the application by clicks and keys, and holds what it shows against the trading peer's
// own book. The book gives the expected funds and the state of an order, so that an error in a
// screen cannot confirm itself.
class TransferRoadTest : public TradeRoadFixture {
protected:
    void SetUp() override
    {
        road = QStringLiteral("app_transfer_road");
        TradeRoadFixture::SetUp();
    }
    ViewController* menu() { return slot(tradeslot::kTradeMenu); }
    BankTransferForm* bankForm() { return dynamic_cast<BankTransferForm*>(slot(tradeslot::kBankTransfer)); }
    QJsonObject book()
    {
        // Asked of the peer directly and not through the application. A missing key gives an empty
        // object and not an error, so a failed request shows up as empty text or 0 in the checks
        // that read it.
        return tradePeer
            .control(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("book")},
                                 {QStringLiteral("account"), kTransferRoadAccount}})
            .value(QStringLiteral("book"))
            .toObject();
    }
    QString availableFunds()
    {
        // Kept as text, because the test looks for this very string on the funds screen.
        return book().value(QStringLiteral("funds")).toObject().value(QStringLiteral("available")).toString();
    }
    QJsonObject orderNamed(const QString& contract)
    {
        for (const QJsonValue& o : book().value(QStringLiteral("orders")).toArray()) {
            // An unknown contract ends in an empty object, whose cancelled count reads as 0, so a
            // poll can call this before the order is there. The contract must not be empty: it
            // would match an order that has no such field.
            if (o.toObject().value(QStringLiteral("contract")).toString() == contract)
                return o.toObject();
        }
        return {};
    }
    // Back until the screen is on top.
    void backTo(ViewController* screen)
    {
        // Each press waits for the top screen to change before the next, up to four times; the
        // assertion after the loop reports a screen that was not reached.
        for (int turn = 0; turn < 4 && top() != screen; ++turn) {
            ViewController* leaving = top();
            back();
            settle([&] { return top() != leaving; });
        }
        ASSERT_EQ(top(), screen) << topName();
    }
    // The NEEQ order list of a menu row, once its page is in.
    WTNewSanBanListController* neeqList(ViewController* neeqMenu, const QString& row)
    {
        clickMenuRow(neeqMenu, row);
        // Set anew at each poll, and null as long as the menu is on top. If the wait runs out, the
        // caller gets what the last poll saw, so it has to check for null. Begin with the menu on
        // top, since 委托查询 and 撤单 lead to the same type of screen.
        WTNewSanBanListController* list = nullptr;
        settle([&] {
            list = dynamic_cast<WTNewSanBanListController*>(top());
            return list && list->listView() && !list->listView()->isAwaitingReply();
        });
        return list;
    }
};

TEST_F(TransferRoadTest, UserMovesMoneyFromTheBankAndTradesOnTheNeeq)
{
    ASSERT_NO_FATAL_FAILURE(reachHome());
    ASSERT_NO_FATAL_FAILURE(logInFromHome(0, kTransferRoadAccount, menu()));

    // 银行转证券: the bank picked from its list, amount and bank password.
    const double before = availableFunds().toDouble();
    ASSERT_NO_FATAL_FAILURE(openRow(menu(), QStringLiteral("银证转账"), QStringLiteral("银行转证券")));
    BankTransferForm* form = bankForm();
    ASSERT_TRUE(waitForTop(form)) << topName();
    // The records come from the peer, so they are awaited before the list of banks is opened.
    ASSERT_TRUE(settle([&] { return !form->records().isEmpty(); }));
    EXPECT_EQ(form->title(), QStringLiteral("银行转证券"));
    click(form->yhmc()->dropDownBtn());
    ASSERT_NE(form->yhmc()->listView(), nullptr);
    click(form->yhmc()->listView()->cellForRowAtIndexPath(IndexPath{0, 0}));
    EXPECT_EQ(form->yhmc()->textField()->text(), QStringLiteral("工商银行"));
    type(form->zzje(), QStringLiteral("1000"));
    type(form->yhmm(), QStringLiteral("1357"));
    shot("transfer_form");
    // Enter in the last field ends its editing and presses "确定", and on
    // the confirmation its default button.
    pressEnter();
    // With no field being edited, the Return key sent below goes to the confirmation and not into
    // a text field.
    ASSERT_EQ(editedField(), nullptr);
    AlertView* confirm = form->msg();
    ASSERT_NE(confirm, nullptr);
    EXPECT_TRUE(confirm->message().contains(QStringLiteral("转账金额：1000"))) << qPrintable(confirm->message());
    shot("transfer_confirm");
    QTest::keyClick(Screen::main().hostWidget(), Qt::Key_Return);
    uitest::drain();
    AlertView* result = waitForAlert(QStringLiteral("转账成功"));
    ASSERT_NE(result, nullptr);
    // The bank password must be gone from the form while the result is still showing.
    EXPECT_TRUE(form->yhmm()->text().isEmpty());
    shot("transfer_result");
    clickAlert(result, 0);
    // Closing the result leads back to the menu by itself, without the back button.
    ASSERT_TRUE(waitForTop(menu())) << topName();

    // 转账查询 lists it.
    clickMenuRow(menu(), QStringLiteral("转账查询"));
    // 转账查询 shows the same form object as the transfer did, now with its button starting the query,
    // whose result opens on the history screen.
    ASSERT_TRUE(waitForTop(form)) << topName();
    ASSERT_TRUE(settle([&] { return !form->records().isEmpty(); }));
    click(form->okButton());
    auto* history = dynamic_cast<HistoricalCommissionController*>(slot(tradeslot::kHistoryHost));
    WTStockListView* records = waitForList(history, [history] { return history ? history->listView() : nullptr; });
    ASSERT_NE(records, nullptr) << topName();
    // rowWith gives a negative number when no row matches. The amount was typed as 1000 but is
    // listed with two decimals.
    EXPECT_GE(rowWith(records, "1192", QStringLiteral("1000.00")), 0) << "the transfer is not listed";
    shot("transfer_records");
    ASSERT_NO_FATAL_FAILURE(backTo(menu()));

    // 资金股份 shows the money (the menu's first sections, back up).
    ASSERT_NO_FATAL_FAILURE(scrollToSection(menu(), QStringLiteral("委托下单")));
    clickMenuRow(menu(), QStringLiteral("资金股份"));
    auto* assets = dynamic_cast<AssetQueryController*>(slot(AssetQueryController::kSlot));
    ASSERT_TRUE(waitForTop(assets)) << topName();
    const QString after = availableFunds();
    // With 50000.00 before, 51000.00 is expected after, written with two decimals as in the book.
    EXPECT_EQ(after, QString::number(before + 1000, 'f', 2));
    ASSERT_TRUE(settle([&] { return findText(assets->view(), after) != nullptr; })) << qPrintable(after);
    // The funds and the holdings are awaited separately, as the amount can be on the screen before
    // the list is.
    ASSERT_TRUE(settle([&] { return !assets->listView()->isAwaitingReply() && !assets->listView()->rows().isEmpty(); }))
        << "the holdings";
    shot("funds");
    ASSERT_NO_FATAL_FAILURE(backTo(menu()));

    // 其他业务 → 股转系统 → 限价买入.
    setPeer("fill_rule", QStringLiteral("none"));
    ASSERT_NO_FATAL_FAILURE(openRow(menu(), QStringLiteral("其他业务"), QStringLiteral("股转系统")));
    ViewController* neeqMenu = slot(tradeslot::kNeeqMenu);
    ASSERT_TRUE(waitForTop(neeqMenu)) << topName();
    shot("neeq_menu");
    clickMenuRow(neeqMenu, QStringLiteral("限价买入"));
    auto* order = dynamic_cast<NSBPriceTransactionViewController*>(slot(tradeslot::kNeeqOrder));
    ASSERT_TRUE(waitForTop(order)) << topName();
    type(order->tfStockCode(), QStringLiteral("430017"));
    // No Enter is needed here: the full code alone brings the quote.
    ASSERT_TRUE(settle([&] { return order->lbStockName()->text() == QStringLiteral("朔衡股份"); }));
    // The edits are made inside the wait, so that the available amount is seen to change because
    // of the new price and not taken from the quote's first price.
    ASSERT_NO_FATAL_FAILURE(awaitNewMaximum(order->tfAvailbaleAmount(), [&] {
        ASSERT_NO_FATAL_FAILURE(retype(order->tfPrice()->textField(), QStringLiteral("4.90")));
        type(order->tfNumber()->textField(), QStringLiteral("100"));
    }));
    // Checked after the wait, so that a late answer which put another price in the field would be
    // noticed.
    EXPECT_EQ(order->tfPrice()->textField()->text(), QStringLiteral("4.90"));
    shot("neeq_form");
    click(order->entrustBtn());
    ASSERT_NE(order->alertMsg(), nullptr);
    shot("neeq_confirm");
    clickAlert(order->alertMsg(), 1);
    // The contract number identifies this order in all the steps that follow; code and price could
    // be shared with another order.
    const QString contract = takeContract("neeq_contract");
    ASSERT_FALSE(contract.isEmpty());
    ASSERT_TRUE(waitForTop(neeqMenu)) << topName();

    // 委托查询 lists it.
    WTNewSanBanListController* orders = neeqList(neeqMenu, QStringLiteral("委托查询"));
    ASSERT_NE(orders, nullptr) << topName();
    EXPECT_GE(rowWith(orders->listView(), "1042", contract), 0) << "the order is not listed";
    shot("neeq_orders");
    ASSERT_NO_FATAL_FAILURE(backTo(neeqMenu));

    // 撤单 cancels it.
    WTNewSanBanListController* cancels = neeqList(neeqMenu, QStringLiteral("撤单"));
    ASSERT_NE(cancels, nullptr) << topName();
    WTStockListView* list = cancels->listView();
    // The row is looked up just before it is clicked, because its place depends on what else the
    // list holds.
    const int row = rowWith(list, "1042", contract);
    ASSERT_GE(row, 0) << "the order is not cancellable";
    click(list->lTableV()->cellForRowAtIndexPath(IndexPath{0, row}));
    ASSERT_NE(list->canclemsg(), nullptr);
    shot("neeq_cancel_confirm");
    clickAlert(list->canclemsg(), 1);
    // The book must show all 100 shares as cancelled, which holds just because none were filled.
    // toInt() gives 0 for an order not found, so the poll goes on.
    ASSERT_TRUE(settle([&] { return orderNamed(contract).value(QStringLiteral("cancelled")).toInt() == 100; }));
    AlertView* cancelled = nullptr;
    ASSERT_TRUE(settle([&] {
        for (AlertView* alert : AlertView::visibleAlerts()) {
            if (alert->title() == QStringLiteral("提示信息"))
                cancelled = alert;
        }
        return cancelled != nullptr;
    }));
    shot("neeq_cancelled");
    clickAlert(cancelled, 0);
    // Both conditions are needed: while the list is being fetched again, a missing row would not
    // yet prove that the order has left it.
    ASSERT_TRUE(settle([&] { return !list->isAwaitingReply() && rowWith(list, "1042", contract) < 0; }));
}

} // namespace

// The cash-product screens against the trading peer's cash business: the
// monthly product's opening, status change and cancellation, the
// registration with a reserved amount, each seen again in the contracts
// list; refusals, and bad input that sends nothing.

#include "CashWealthTestSupport.h"

namespace cashtest {
namespace {

// Drives the cash-product forms as a customer would and follows a change from the confirmation
// text through the fields of the last request to the contracts the server lists afterwards.
// openFirstProduct and showContracts are the shared steps: the first yields the contract number by
// which later steps find their row, the second reopens the contracts list. Both start from the
// product menu, so each test calls openCashMenu first. kOpened is the fixed head of the success
// alert, and the text after it is the contract number.
const QString kOpened = QStringLiteral("  澈泉通开通请求提交成功。合同号为：");

class CashProductPeerTest : public CashWealthPeerTest {
protected:
    // Opens the first product from 开通汀兰盈 and returns the contract number.
    QString openFirstProduct()
    {
        enter(QStringLiteral("开通汀兰盈"), opening());
        // The product list is filled by a reply. Pressing the button earlier would leave no
        // product to open. An empty string tells the caller that a step failed, since a gtest
        // ASSERT cannot be used in a function that returns a value.
        if (!settle([&] { return !opening()->productList()->list().isEmpty(); }))
            return QString();
        opening()->item0pressed();
        tap(opening()->confirmation(), 1);
        if (!waitForAlertStarting(kOpened))
            return QString();
        // Cuts off the fixed head: an alert of kOpened followed by "123" gives "123". It is read
        // before dismissAll, while the alert is still up.
        const QString contract = alertStarting(kOpened)->message().mid(kOpened.size());
        dismissAll();
        return contract;
    }
    // Returns null when the screen or its list does not come, so callers must check before reading
    // rows.
    CashContractListView* showContracts()
    {
        navigation->popToViewController(cashMenu(), false);
        drain();
        cashMenu()->menuEnter(QStringLiteral("查询汀兰盈"));
        if (!waitForTop(info()) || !waitForList(info()->listRowView()))
            return nullptr;
        return info()->listRowView();
    }
};

TEST_F(CashProductPeerTest, OpeningSendsTheChosenProductAndTheListShowsTheContract)
{
    openCashMenu();
    enter(QStringLiteral("开通汀兰盈"), opening());
    ASSERT_TRUE(settle([&] { return opening()->productList()->list().size() == 3; }));
    EXPECT_EQ(opening()->productList()->textField()->text(), QStringLiteral("880001"));
    EXPECT_EQ(opening()->nameField()->text(), QStringLiteral("汀兰盈1号"));
    // The second product, without automatic subscription.
    pick(opening()->productList(), 1);
    EXPECT_EQ(opening()->nameField()->text(), QStringLiteral("汀兰盈2号"));
    pick(opening()->productList(), 0);
    // One press gives the opening without automatic subscription, which the message words as
    // 非自动申购.
    opening()->checkBtnAction();
    opening()->item0pressed();
    ASSERT_NE(opening()->confirmation(), nullptr);
    EXPECT_EQ(opening()->confirmation()->message(),
              QStringLiteral("产品代码：880001\n产品名称：汀兰盈1号\n参与方式：非自动申购\n   是否开通？\n"));
    shot(QStringLiteral("trade_wealth_cash_opening"), opening()->confirmation());
    tap(opening()->confirmation(), 1);
    ASSERT_TRUE(waitForAlertStarting(kOpened));
    const QString contract = alertStarting(kOpened)->message().mid(kOpened.size());
    EXPECT_FALSE(contract.isEmpty());
    const QJsonObject request = lastRequest(12296);
    EXPECT_EQ(fieldOf(request, "1115"), QStringLiteral("T01"));
    EXPECT_EQ(fieldOf(request, "1090"), QStringLiteral("880001"));
    EXPECT_EQ(fieldOf(request, "1026"), QStringLiteral("0"));
    // An opening carries no reserved amount. The registration test sends the same function, 12296,
    // with "5000" in this field.
    EXPECT_EQ(fieldOf(request, "1737"), QString());
    dismissAll();

    CashContractListView* list = showContracts();
    ASSERT_NE(list, nullptr);
    const int row = rowWith(list, "1042", contract);
    // rowWith gives a negative number when no row matches, so this must hold before the row is
    // used as an index.
    ASSERT_GE(row, 0);
    EXPECT_EQ(cell(list, row, "1090"), QStringLiteral("880001"));
    EXPECT_EQ(info()->title(), QStringLiteral("查询汀兰盈 1 / 1"));
    // A row's every field in the detail alert.
    tapRow(list, row);
    ASSERT_NE(info()->detailAlert(), nullptr);
    EXPECT_TRUE(info()->detailAlert()->message().contains(QStringLiteral("合同号: ") + contract));
    EXPECT_TRUE(info()->detailAlert()->message().contains(QStringLiteral("产品名称: 汀兰盈1号")));
    shot(QStringLiteral("trade_wealth_cash_info_detail"), info()->detailAlert());
    dismissAll();
    shot(QStringLiteral("trade_wealth_cash_info"));

    // The same product twice: the server's refusal.
    navigation->popToViewController(cashMenu(), false);
    drain();
    enter(QStringLiteral("开通汀兰盈"), opening());
    opening()->item0pressed();
    // The refusal depends on the contract opened earlier in this test, which already covers the
    // first product.
    tap(opening()->confirmation(), 1);
    EXPECT_TRUE(waitForAlert(QStringLiteral("该产品已开通，不能重复开通")));
}

// Enter outside a field is the opening's "开  通": the same confirmation,
// whose "确定" opens the product.
TEST_F(CashProductPeerTest, EnterConfirmsTheOpening)
{
    openCashMenu();
    enter(QStringLiteral("开通汀兰盈"), opening());
    ASSERT_TRUE(settle([&] { return !opening()->productList()->list().isEmpty(); }));
    opening()->openButton()->sendActionsForControlEvents(Control::TouchUpInside);
    ASSERT_NE(opening()->confirmation(), nullptr);
    const QString expected = opening()->confirmation()->message();
    // The button's alert must go before the key is pressed. Otherwise confirmation() could still
    // be the old one, and the count of one visible alert below would not hold.
    dismissAll();

    key(Qt::Key_Return);
    AlertView* confirm = opening()->confirmation();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->message(), expected);
    EXPECT_EQ(AlertView::visibleAlerts().size(), 1);
    tap(confirm, 1);
    ASSERT_TRUE(waitForAlertStarting(kOpened));
    EXPECT_EQ(fieldOf(lastRequest(12296), "1090"), QStringLiteral("880001"));
}

TEST_F(CashProductPeerTest, StatusChangeSuspendsTheTappedContractAndTheListShowsIt)
{
    openCashMenu();
    const QString contract = openFirstProduct();
    ASSERT_FALSE(contract.isEmpty());
    navigation->popToViewController(cashMenu(), false);
    drain();
    enter(QStringLiteral("修改汀兰盈"), status());
    CashContractListView* list = status()->listView();
    ASSERT_TRUE(waitForList(list));
    // Two codes: the contract just opened and the one the account already had.
    ASSERT_TRUE(settle([&] { return status()->codeList()->list().size() == 2; }));
    // This index is good only until the list reloads. After the change the row is looked up again
    // by contract number.
    const int row = rowWith(list, "1042", contract);
    ASSERT_GE(row, 0);
    tapRow(list, row);
    EXPECT_EQ(status()->codeList()->textField()->text(), QStringLiteral("880001"));
    EXPECT_EQ(status()->nameField()->text(), QStringLiteral("汀兰盈1号"));
    EXPECT_EQ(status()->statusList()->textField()->text(), QStringLiteral("正常"));
    pick(status()->statusList(), 1);
    status()->item0pressed();
    ASSERT_NE(status()->confirmation(), nullptr);
    EXPECT_EQ(status()->confirmation()->title(), QStringLiteral("澈泉通状态维护"));
    EXPECT_EQ(status()->confirmation()->message(),
              QStringLiteral("产品代码：880001\n产品名称：汀兰盈1号\n合约状态：暂停\n   是否申请？\n"));
    tap(status()->confirmation(), 1);
    ASSERT_TRUE(waitForAlertWith(QStringLiteral("合约状态已修改为暂停")));
    const QJsonObject request = lastRequest(12304);
    EXPECT_EQ(fieldOf(request, "1042"), contract);
    // The second status, 暂停, goes out as "1" in this field. In function 12296 the same tag goes
    // with the way of taking part, so a tag has to be read together with its function.
    EXPECT_EQ(fieldOf(request, "1026"), QStringLiteral("1"));
    EXPECT_EQ(fieldOf(request, "1023"), QString());
    EXPECT_EQ(fieldOf(request, "1737"), QStringLiteral("0"));
    EXPECT_EQ(fieldOf(request, "1090"), QStringLiteral("880001"));
    // The same page again, with the status the server reports.
    ASSERT_TRUE(settle([&] { return !list->isAwaitingReply() && rowWith(list, "1042", contract) >= 0 &&
                                    cell(list, rowWith(list, "1042", contract), "1043") == QStringLiteral("暂停"); }));
    dismissAll();
    shot(QStringLiteral("trade_wealth_cash_status"));
}

TEST_F(CashProductPeerTest, CancellationTakesTheChosenContractOffTheList)
{
    openCashMenu();
    const QString contract = openFirstProduct();
    ASSERT_FALSE(contract.isEmpty());
    navigation->popToViewController(cashMenu(), false);
    drain();
    enter(QStringLiteral("取消汀兰盈"), cancel());
    CashContractListView* list = cancel()->listView();
    ASSERT_TRUE(waitForList(list));
    ASSERT_TRUE(settle([&] { return cancel()->codeList()->list().size() == 2; }));
    // The form starts on the first contract; a tap moves it.
    EXPECT_EQ(cancel()->codeList()->textField()->text(), QStringLiteral("880002"));
    EXPECT_EQ(cancel()->shareField()->text(), QStringLiteral("12000.00"));
    tapRow(list, rowWith(list, "1042", contract));
    EXPECT_EQ(cancel()->codeList()->textField()->text(), QStringLiteral("880001"));
    EXPECT_EQ(cancel()->nameLabel()->text(), QStringLiteral("汀兰盈1号"));
    EXPECT_EQ(cancel()->companyField()->text(), QStringLiteral("汀兰基金"));
    cancel()->item0pressed();
    ASSERT_NE(cancel()->confirmation(), nullptr);
    // The share follows the tapped row: 0.00 for the new contract, where the form first showed
    // 12000.00 for 880002.
    EXPECT_EQ(cancel()->confirmation()->message(),
              QStringLiteral("登记公司：汀兰基金\n产品代码：880001\n产品份额：0.00\n分红日前解约当季只能享受活期利率\n\n"
                             "   是否取消？\n"));
    shot(QStringLiteral("trade_wealth_cash_cancel"), cancel()->confirmation());
    tap(cancel()->confirmation(), 1);
    ASSERT_TRUE(settle([&] { return cancel()->sendmsg() != nullptr; }));
    EXPECT_EQ(cancel()->sendmsg()->message(), QStringLiteral("合约已取消，合同号：") + contract);
    EXPECT_EQ(fieldOf(lastRequest(12306), "1042"), contract);
    tap(cancel()->sendmsg(), 0);
    // Waits for the reply as well as the count, so that the drop from two rows to one is the
    // server's answer and not a list still loading.
    ASSERT_TRUE(settle([&] { return !list->isAwaitingReply() && list->rows().size() == 1; }));
    EXPECT_LT(rowWith(list, "1042", contract), 0);
    // The form must let go of the cancelled contract and move to the one that remains.
    EXPECT_EQ(cancel()->codeList()->textField()->text(), QStringLiteral("880002"));
}

TEST_F(CashProductPeerTest, RegistrationSendsTheReservedAmountAndRefusesBadInput)
{
    openCashMenu();
    mgr()->switchCurView(tradeslot::kCashRegister);
    ASSERT_TRUE(waitForTop(registration()));
    ASSERT_TRUE(waitForList(registration()->listView()));
    // The funds are waited for separately from the list, because the confirmation quotes them.
    ASSERT_TRUE(settle([&] { return !registration()->fundsField()->text().isEmpty(); }));
    EXPECT_EQ(registration()->productList()->list().size(), 3);
    EXPECT_EQ(registration()->nameLabel()->text(), QStringLiteral("汀兰盈1号"));
    EXPECT_EQ(registration()->listView()->rows().size(), 3);
    // The amount takes exact decimals only.
    TextField* amount = registration()->amountField();
    struct Typed {
        const char* text;
        bool accepted;
    };
    // "12." passes because it is a step on the way to "12.5". ".5" fails for want of a leading
    // digit, and "1.2.3" for its second point.
    for (const Typed& typed : {Typed{"12", true}, Typed{"12.", true}, Typed{"12.5", true}, Typed{"abc", false},
                               Typed{".5", false}, Typed{"1.2.3", false}}) {
        const QString text = QString::fromLatin1(typed.text);
        // Position 0 and length 0 offer the whole text to an empty field. The call only asks and
        // changes nothing, so the field is still empty for the submit below.
        EXPECT_EQ(registration()->shouldChangeCharacters(*amount, 0, 0, text), typed.accepted) << typed.text;
    }
    // No amount: the form's message, nothing sent.
    const int before = requestCount(12296);
    registration()->submit();
    EXPECT_TRUE(waitForAlert(QStringLiteral("  保留金额必须填写。")));
    EXPECT_EQ(requestCount(12296), before);
    dismissAll();

    pick(registration()->productList(), 2);
    EXPECT_EQ(registration()->nameLabel()->text(), QStringLiteral("澄益汇"));
    EXPECT_EQ(registration()->companyField()->text(), QStringLiteral("澄益资管"));
    amount->setText(QStringLiteral("5000"));
    registration()->submit();
    ASSERT_NE(registration()->confirmation(), nullptr);
    // Only the start and the end are compared, since the funds between them depend on the account.
    EXPECT_TRUE(registration()->confirmation()->message().startsWith(
        QStringLiteral("产品代码：880003\n产品名称：澄益汇\n登记公司：澄益资管\n可取资金：")));
    EXPECT_TRUE(registration()->confirmation()->message().endsWith(QStringLiteral("保留额度：5000\n\n   是否登记？")));
    shot(QStringLiteral("trade_wealth_cash_register"), registration()->confirmation());
    tap(registration()->confirmation(), 1);
    ASSERT_TRUE(waitForAlertWith(QStringLiteral("产品登记成功，保留金额5000.00元")));
    EXPECT_EQ(amount->text(), QString());
    const QJsonObject request = lastRequest(12296);
    EXPECT_EQ(fieldOf(request, "1115"), QStringLiteral("C01"));
    EXPECT_EQ(fieldOf(request, "1090"), QStringLiteral("880003"));
    EXPECT_EQ(fieldOf(request, "1026"), QStringLiteral("1"));
    // The amount is sent as typed, "5000"; the success alert and the contracts list show it as
    // 5000.00.
    EXPECT_EQ(fieldOf(request, "1737"), QStringLiteral("5000"));
    dismissAll();
    CashContractListView* list = showContracts();
    ASSERT_NE(list, nullptr);
    // Looked up by product code, because this test takes no contract number from the success
    // alert.
    const int row = rowWith(list, "1090", QStringLiteral("880003"));
    ASSERT_GE(row, 0);
    EXPECT_EQ(cell(list, row, "1737"), QStringLiteral("5000.00"));
}

} // namespace
} // namespace cashtest

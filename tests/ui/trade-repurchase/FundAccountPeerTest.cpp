// Fund pooling and allocation against the loopback trading peer: the
// customer's fund accounts arrive, the money moves between them in the
// peer's books (the amounts asked again after it), the flow shows on the
// account list, and refusals and bad input are reported.

#include "ui/trade-repurchase/FundAccountForm.h"

#include "RepurchaseTestSupport.h"

namespace {

using namespace repurchasetest;

class FundAccountPeerTest : public RepurchasePeerTest {
protected:
    template <class Form>
    Form* openFundForm(int slot)
    {
        mgr()->switchCurView(slot);
        auto* form = dynamic_cast<Form*>(mgr()->screenAt(slot));
        if (!waitForTop(form) || !settle([&] { return !form->accounts().isEmpty(); }))
            return nullptr;
        drain();
        return form;
    }
    // "确定", then "确定" of the confirmation; the result alert.
    AlertView* confirm(FundAccountForm* form)
    {
        form->okButton()->sendActionsForControlEvents(Control::TouchUpInside);
        drain();
        if (!form->msg())
            return nullptr;
        tap(form->msg(), 1);
        const QPointer<AlertView> before = form->okmsg();
        if (!settle([&] { return !form->isRequestPending(); }))
            return nullptr;
        return form->okmsg() && form->okmsg() != before.data() ? form->okmsg() : alertTitled(QStringLiteral("提示信息"));
    }
    // Types text one keystroke at a time, as the keyboard does.
    static void keyIn(TextField* field, const QString& text)
    {
        field->becomeFirstResponder();
        for (QChar c : text)
            field->insertText(QString(c));
        field->resignFirstResponder();
    }
    QString moneyOf(const QString& fundAccount) { return fundAccountBalance(kOrdinaryAccount, fundAccount); }
    // The main account's available funds (the peer holds some in open
    // orders) moved by an amount, as the forms show money.
    QString available(double plus = 0)
    {
        return QString::number(funds(kOrdinaryAccount, "available").toDouble() + plus, 'f', 2);
    }
};

TEST_F(FundAccountPeerTest, PoolingGathersTheOtherYuanAccountsIntoTheMainOne)
{
    logInAs(0);
    auto* form = openFundForm<FundsCollecting>(tradeslot::kFundsCollecting);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->title(), QStringLiteral("资金归集"));
    // The main yuan account is the target; the dollar account takes no part.
    EXPECT_EQ(form->tx0()->text(), QStringLiteral("工商银行(10001000)"));
    EXPECT_EQ(form->tx1()->text(), QStringLiteral("人民币"));
    EXPECT_EQ(form->tx2()->text(), QStringLiteral("15500.50"));
    // The login asks no fund password.
    EXPECT_EQ(form->passwordField()->text(), QStringLiteral("无需填写"));
    EXPECT_FALSE(form->passwordField()->isEnabled());
    shoot(QStringLiteral("trade_repurchase_fund_pooling"));

    AlertView* result = confirm(form);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->message(), QStringLiteral("资金归集成功，归集金额15500.50"));
    const QJsonObject request = lastRequest(12100);
    EXPECT_EQ(fieldOf(request, "1406"), kOrdinaryAccount);
    EXPECT_EQ(fieldOf(request, "1028"), QStringLiteral("0"));
    EXPECT_EQ(fieldOf(request, "1031"), QString());
    EXPECT_EQ(funds(kOrdinaryAccount, "balance"), QStringLiteral("515500.50"));
    const QString pooled = available();
    EXPECT_EQ(moneyOf(QStringLiteral("1000100001")), QStringLiteral("0.00"));
    EXPECT_EQ(moneyOf(QStringLiteral("1000100003")), QStringLiteral("800.00"));
    // The success alert's button leaves the form.
    tap(result, 0);
    ASSERT_TRUE(settle([&] { return top() != form; }));

    // Nothing left to gather; "0.00" still passes the checks.
    form = openFundForm<FundsCollecting>(tradeslot::kFundsCollecting);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->tx2()->text(), QStringLiteral("0.00"));
    // "明细": the fund accounts on the query host.
    form->detailButton()->sendActionsForControlEvents(Control::TouchUpInside);
    auto* host = screen<CollectionQueriesController>(CollectionQueriesController::kSlot);
    ASSERT_TRUE(waitForTop(host));
    ASSERT_TRUE(settle([&] { return host->listView() && !host->listView()->isAwaitingReply(); }));
    ASSERT_EQ(host->listView()->rows().size(), 4);
    EXPECT_EQ(cell(host->listView(), 0, "1078"), pooled);
    shoot(QStringLiteral("trade_repurchase_fund_accounts_list"));
}

TEST_F(FundAccountPeerTest, AllocationMovesTheAmountAndRefusesWhatCannotMove)
{
    logInAs(0);
    // This login asks the fund password.
    trade->RETURN11101_1563 = QStringLiteral("1");
    auto* form = openFundForm<FundsFlitting>(tradeslot::kFundsFlitting);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->title(), QStringLiteral("资金调拨"));
    EXPECT_EQ(form->tx0()->text(), QStringLiteral("人民币"));
    EXPECT_EQ(form->outList()->textField()->text(), QStringLiteral("工商银行(10001000)"));
    EXPECT_EQ(form->inList()->textField()->text(), QStringLiteral("工商银行(10001000)"));
    EXPECT_EQ(form->tx3()->text(), available());
    EXPECT_TRUE(form->passwordField()->isEnabled());
    EXPECT_TRUE(form->passwordField()->text().isEmpty());
    shoot(QStringLiteral("trade_repurchase_fund_allocation"));

    // The amount takes digits and one point after a digit, keystroke by
    // keystroke; a point it refuses stops the keys after it, so ".5" is
    // never 5; a point with nothing after it goes with the editing.
    const QList<std::pair<QString, QString>> amounts = {
        {QStringLiteral("1.2.3"), QStringLiteral("1.2")},
        {QStringLiteral(".5"), QString()},
        {QStringLiteral("12a"), QStringLiteral("12")},
        {QStringLiteral("12."), QStringLiteral("12")},
        {QStringLiteral("12.50"), QStringLiteral("12.50")},
    };
    for (const auto& [keys, shown] : amounts) {
        form->tx4()->setText(QString());
        keyIn(form->tx4(), keys);
        EXPECT_EQ(form->tx4()->text(), shown) << keys.toStdString();
    }

    // Checks, in order, before anything is sent.
    const int sentBefore = requestCount(12094);
    form->tx4()->setText(QString());
    form->okButton()->sendActionsForControlEvents(Control::TouchUpInside);
    EXPECT_NE(alertWith(QStringLiteral("没有转出金额不能交易。")), nullptr);
    dismissAll();
    type(form->tx4(), QStringLiteral("100.00"));
    form->okButton()->sendActionsForControlEvents(Control::TouchUpInside);
    EXPECT_NE(alertWith(QStringLiteral("资金密码为空不能交易。")), nullptr);
    dismissAll();
    type(form->passwordField(), QStringLiteral("2468"));
    form->okButton()->sendActionsForControlEvents(Control::TouchUpInside);
    EXPECT_NE(alertWith(QStringLiteral("转出账户与转入账户不能相同。")), nullptr);
    dismissAll();
    EXPECT_EQ(requestCount(12094), sentBefore);

    // Into the 建设银行 account.
    pick(form->inList(), 1);
    EXPECT_EQ(form->inList()->textField()->text(), QStringLiteral("建设银行(1000100001)"));
    const QString before = form->tx3()->text();
    AlertView* result = confirm(form);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->message(), QStringLiteral("资金调拨成功"));
    const QJsonObject request = lastRequest(12094);
    EXPECT_EQ(fieldOf(request, "1405"), kOrdinaryAccount);
    EXPECT_EQ(fieldOf(request, "1406"), QStringLiteral("1000100001"));
    EXPECT_EQ(fieldOf(request, "1192"), QStringLiteral("100.00"));
    EXPECT_EQ(fieldOf(request, "1031"), QStringLiteral("****"));
    // Neither the amount nor the password waits in its field.
    EXPECT_TRUE(form->tx4()->text().isEmpty());
    EXPECT_TRUE(form->passwordField()->text().isEmpty());
    EXPECT_EQ(funds(kOrdinaryAccount, "balance"), QStringLiteral("499900.00"));
    EXPECT_EQ(moneyOf(QStringLiteral("1000100001")), QStringLiteral("12100.00"));
    // Under the result the amount is asked again: the new figure, the
    // chosen accounts kept.
    EXPECT_TRUE(settle([&] { return form->tx3()->text() == available(); })) << qPrintable(form->tx3()->text());
    EXPECT_NE(form->tx3()->text(), before);
    EXPECT_EQ(form->outList()->textField()->text(), QStringLiteral("工商银行(10001000)"));
    EXPECT_EQ(form->inList()->textField()->text(), QStringLiteral("建设银行(1000100001)"));
    EXPECT_EQ(form->inrow(), 1);
    tap(result, 0);
    ASSERT_TRUE(settle([&] { return top() != form; }));

    // Into the dollar account: the peer refuses, the form stays.
    form = openFundForm<FundsFlitting>(tradeslot::kFundsFlitting);
    ASSERT_NE(form, nullptr);
    pick(form->inList(), 3);
    type(form->tx4(), QStringLiteral("10"));
    type(form->passwordField(), QStringLiteral("2468"));
    result = confirm(form);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->message(), QStringLiteral("币种不符"));
    tap(result, 0);
    EXPECT_EQ(top(), form);
    EXPECT_EQ(moneyOf(QStringLiteral("1000100003")), QStringLiteral("800.00"));
}

// Two accounts of one bank with a long name: each picker shows every
// account's whole number, in its field and in its open list, so that the
// two never look alike; a name too long even for the smallest text loses
// its start. The confirmation names the accounts whole.
TEST_F(FundAccountPeerTest, AllocationPickersShowTheWholeAccountNumbers)
{
    logInAs(0);
    const QStringList numbers = {kOrdinaryAccount, QStringLiteral("1000100001"), QStringLiteral("1000100002"),
                                 QStringLiteral("1000100003")};
    const struct {
        const char* shot;
        QString bank;
    } banks[] = {
        {"trade_repurchase_fund_allocation_accounts", QStringLiteral("示范工商银行")},
        {"trade_repurchase_fund_allocation_long_bank", QStringLiteral("示范工商银行股份有限公司上海市分行营业部")},
    };
    for (const auto& b : banks) {
        SCOPED_TRACE(b.shot);
        set(QStringLiteral("fund_banks"), QJsonObject{{QString(), b.bank}, {QStringLiteral("03"), b.bank}});
        navigation->popToViewController(mgr()->screenAt(tradeslot::kTradeMenu), false);
        drain();
        auto* form = openFundForm<FundsFlitting>(tradeslot::kFundsFlitting);
        ASSERT_NE(form, nullptr);
        ASSERT_EQ(form->accounts().size(), numbers.size());
        ASSERT_EQ(form->outList()->list().value(3), b.bank + QStringLiteral("(1000100003)"));
        for (EntrustDropDownList* list : {form->outList(), form->inList()}) {
            SCOPED_TRACE(list == form->outList() ? "out" : "in");
            for (int row = 0; row < numbers.size(); ++row) {
                pick(list, row);
                const QString shown = list->textField()->displayedText();
                EXPECT_TRUE(shown.endsWith(u'(' + numbers.at(row) + u')')) << row << ": " << qPrintable(shown);
            }
            list->dropDownBtn()->sendActionsForControlEvents(Control::TouchUpInside);
            drain();
            ASSERT_TRUE(list->showList());
            const QList<TableViewCell*> cells = list->listView()->visibleCells();
            ASSERT_EQ(cells.size(), numbers.size());
            for (TableViewCell* cell : cells) {
                const int row = list->listView()->indexPathForCell(cell).row;
                const QString shown = cell->textLabel()->displayedText();
                EXPECT_TRUE(shown.endsWith(u'(' + numbers.value(row) + u')')) << row << ": " << qPrintable(shown);
            }
            if (list == form->inList())
                shoot(QString::fromLatin1(b.shot));
            list->dropDownBtn()->sendActionsForControlEvents(Control::TouchUpInside);
            drain();
        }
        pick(form->outList(), 0);
        type(form->tx4(), QStringLiteral("10"));
        form->okButton()->sendActionsForControlEvents(Control::TouchUpInside);
        drain();
        ASSERT_NE(form->msg(), nullptr);
        EXPECT_TRUE(form->msg()->message().contains(QStringLiteral("转入账户：") + b.bank + QStringLiteral("(1000100003)\n")))
            << qPrintable(form->msg()->message());
        dismissAll();
    }
}

} // namespace

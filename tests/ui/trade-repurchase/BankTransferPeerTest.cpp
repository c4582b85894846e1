// Bank-securities transfers against the loopback trading peer: in, out and
// the bank balance with each bank's password rule, for the ordinary, the
// credit and the option login; the transfer records of a bank on the
// history host; the bank-transfer menu; refusals with the server's text;
// and bad input that sends nothing.

#include "ui/trade-repurchase/BankTransferController.h"
#include "ui/trade-repurchase/MarginBankTransferController.h"
#include "ui/trade-repurchase/TransferMenuController.h"

#include "RepurchaseTestSupport.h"
#include "../trade-kit/NumberFieldCheck.h"

namespace {

using namespace repurchasetest;
using namespace banktransfer;

// The helpers are meant to run in a chain for one visit: openForm(), pickBank(), fields typed in
// by the test, confirm(), closeResult(). openForm() and confirm() answer nullptr when a wait runs
// out, so a test asserts on the result before it uses it. The form of a slot can be met again on a
// later visit, which is why confirm() and closeResult() guard against what an earlier visit left
// behind.
class BankTransferPeerTest : public RepurchasePeerTest {
protected:
    // Null when the slot's screen is not a BankTransferForm. The ordinary and the margin form are
    // both reached through this type, so one set of helpers serves both slots.
    BankTransferForm* bankForm(int slot) { return dynamic_cast<BankTransferForm*>(mgr()->screenAt(slot)); }
    // Opens a form with a list type and waits for its bank list.
    BankTransferForm* openForm(int slot, int kind)
    {
        mgr()->switchCurView(slot, kind);
        BankTransferForm* form = bankForm(slot);
        // Being on top is not enough: the bank list comes with a reply, and a pick needs its rows.
        // A list that stays empty ends in nullptr, so a test of an empty list has to open the form
        // by itself.
        if (!waitForTop(form) || !settle([&] { return !form->records().isEmpty(); }))
            return nullptr;
        return form;
    }
    // Picks the bank of that name.
    static void pickBank(BankTransferForm* form, const QString& name)
    {
        // The name must match a list entry exactly. An unlisted name makes indexOf() give -1,
        // which would go to pick() as the row.
        pick(form->yhmc(), int(form->yhmc()->list().indexOf(name)));
    }
    // The result alert after "确定" of the confirmation.
    AlertView* confirm(BankTransferForm* form)
    {
        drain();
        // The form may still hold the result of an earlier request. A QPointer turns null once
        // that alert is destroyed, so a new alert that happens to get the same address still
        // counts as fresh.
        const QPointer<AlertView> before = form->okmsg();
        form->btnAction();
        AlertView* confirmation = form->msg();
        // No confirmation means nothing was submitted, so there is no reply to wait for.
        if (!confirmation)
            return nullptr;
        tap(confirmation, 1);
        // Success and refusal come by different ways: a success sets a new okmsg(), a refusal
        // shows a notice found by its title. Waiting for either one lets a refused request end the
        // wait as well, and a fresh okmsg() wins if both are there.
        const auto fresh = [&] { return form->okmsg() && form->okmsg() != before.data(); };
        if (!settle([&] { return fresh() || alertTitledNotice(); }))
            return nullptr;
        return fresh() ? form->okmsg() : alertTitledNotice();
    }
    // Clicks the result's button, which leaves the form, and waits until it
    // is left: opened again before that, the form would still show this
    // visit's bank list, and a pick on it would be lost to the next one's.
    bool closeResult(AlertView* result, BankTransferForm* form)
    {
        tap(result, 0);
        return settle([&] { return top() != form; });
    }
    static AlertView* alertTitledNotice()
    {
        for (AlertView* alert : AlertView::visibleAlerts()) {
            // The submitting notice is left out by its exact text, leading spaces included. Taken
            // for an answer, it would end the wait in confirm() before the reply.
            if (alert->title() == QStringLiteral("提示信息") && alert->message() != QStringLiteral("  委托提交中，请稍后......"))
                return alert;
        }
        return nullptr;
    }
};

// The cases share one login and run in order, because the balance rows depend on the transfers
// above them. The figures fit 100000.00 in each bank at the start: 工商银行 gives 1000.00 and gets
// 100.25 back, which leaves 99100.25; 建设银行 gives 200.50 and keeps 99799.50; 招商银行 gives 300 and
// keeps 99700.00.
TEST_F(BankTransferPeerTest, EachBanksRuleAsksItsPasswordsAndTheMoneyMoves)
{
    logInAs(0);
    struct Case {
        int kind;
        const char* bank;
        const char* amount;
        bool bankAsked;
        bool fundsAsked;
        const char* result;
    };
    // The peer's banks: 工商银行 (in: bank, out: funds, balance: bank),
    // 建设银行 (both, funds, none), 招商银行 (none, funds, bank).
    const QList<Case> cases = {
        {kBankToSecurities, "工商银行", "1000.00", true, false, "转账成功"},
        {kBankToSecurities, "建设银行", "200.50", true, true, "转账成功"},
        {kBankToSecurities, "招商银行", "300", false, false, "转账成功"},
        {kSecuritiesToBank, "工商银行", "100.25", false, true, "转账成功"},
        {kBalance, "建设银行", "", false, false, "余额为：99799.50"},
        {kBalance, "工商银行", "", true, false, "余额为：99100.25"},
        {kBalance, "招商银行", "", true, false, "余额为：99700.00"},
    };
    const QString before = funds(kOrdinaryAccount, "balance");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.bank) + " " + std::to_string(c.kind));
        BankTransferForm* form = openForm(tradeslot::kBankTransfer, c.kind);
        ASSERT_NE(form, nullptr);
        pickBank(form, QString::fromUtf8(c.bank));
        EXPECT_EQ(form->yhmm()->isEnabled(), c.bankAsked);
        EXPECT_EQ(form->zjmm()->isEnabled(), c.fundsAsked);
        // A balance form has no amount field, zzje() is null there, so typing into it must be
        // skipped.
        if (c.kind != kBalance)
            type(form->zzje(), QString::fromLatin1(c.amount));
        if (c.bankAsked)
            type(form->yhmm(), QStringLiteral("1357"));
        if (c.fundsAsked)
            type(form->zjmm(), QStringLiteral("2468"));
        AlertView* result = confirm(form);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->message(), QString::fromUtf8(c.result));
        const int function = c.kind == kBalance ? 11126 : 11122;
        const QJsonObject request = lastRequest(function);
        // The recorded request shows a password only as "****", so this proves that one was sent,
        // not which one. A password not asked for must read as empty: the placeholder the form
        // shows in the disabled field must not go out.
        EXPECT_EQ(fieldOf(request, "1189"), c.bankAsked ? QStringLiteral("****") : QString());
        EXPECT_EQ(fieldOf(request, "1031"), c.fundsAsked ? QStringLiteral("****") : QString());
        EXPECT_EQ(fieldOf(request, "1028"), QStringLiteral("0"));
        if (c.kind != kBalance) {
            // The list type itself is the direction on the wire, so renumbering the kinds would
            // change the request.
            EXPECT_EQ(fieldOf(request, "1193"), QString::number(c.kind));
        }
        ASSERT_TRUE(closeResult(result, form));
    }
    EXPECT_EQ(before, QStringLiteral("500000.00"));
    // 500000.00 + 1000.00 + 200.50 + 300.00 - 100.25 = 501400.25; the three balance queries move
    // nothing.
    EXPECT_EQ(funds(kOrdinaryAccount, "balance"), QStringLiteral("501400.25"));
}

TEST_F(BankTransferPeerTest, TheRecordsOfTheBankPickedOpenOnTheHistoryHost)
{
    logInAs(0);
    BankTransferForm* form = openForm(tradeslot::kBankTransfer, kBankToSecurities);
    ASSERT_NE(form, nullptr);
    pickBank(form, QStringLiteral("建设银行"));
    // This transfer provides the record that the query below must find, recognised by its amount
    // of 88.00.
    type(form->zzje(), QStringLiteral("88.00"));
    type(form->yhmm(), QStringLiteral("1357"));
    type(form->zjmm(), QStringLiteral("2468"));
    AlertView* result = confirm(form);
    ASSERT_NE(result, nullptr);
    ASSERT_TRUE(closeResult(result, form));

    form = openForm(tradeslot::kBankTransfer, kRecords);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->title(), QStringLiteral("转账查询"));
    EXPECT_EQ(form->yhmm(), nullptr);
    pickBank(form, QStringLiteral("建设银行"));
    // Only the records form is seen to offer "全部", and it comes first, so row 0 means every
    // currency and yuan moves to row 1. Yuan is still what shows at first: the request below
    // carries currency "0" without a pick.
    EXPECT_EQ(form->bzmc()->list(), (QStringList{QStringLiteral("全部"), QStringLiteral("人民币")}));
    shoot(QStringLiteral("trade_repurchase_bank_transfer_records_picked"));
    form->btnAction();
    auto* host = screen<HistoricalCommissionController>(tradeslot::kHistoryHost);
    ASSERT_TRUE(waitForTop(host));
    // The list view may not exist yet when the host comes on top, and its rows mean nothing until
    // the reply is in, so both are waited for in that order.
    ASSERT_TRUE(settle([&] { return host->listView() && !host->listView()->isAwaitingReply(); }));
    EXPECT_EQ(fieldOf(lastRequest(11124), "1186"), QStringLiteral("02"));
    EXPECT_EQ(fieldOf(lastRequest(11124), "1028"), QStringLiteral("0"));
    WTStockListView* list = host->listView();
    ASSERT_FALSE(list->rows().isEmpty());
    EXPECT_EQ(cell(list, 0, "1192"), QStringLiteral("88.00"));
    EXPECT_EQ(cell(list, 0, "1187"), QStringLiteral("建设银行"));
    shoot(QStringLiteral("trade_repurchase_transfer_records_list"));

    // "全部": the records of every currency of the bank.
    navigation->popViewController(false);
    drain();
    form = openForm(tradeslot::kBankTransfer, kRecords);
    ASSERT_NE(form, nullptr);
    pickBank(form, QStringLiteral("建设银行"));
    pick(form->bzmc(), 0);
    form->btnAction();
    ASSERT_TRUE(waitForTop(host));
    // The query before this one carried "0", so an empty currency can only come from the new
    // request. The wait therefore cannot end on the old one.
    ASSERT_TRUE(settle([&] { return fieldOf(lastRequest(11124), "1028").isEmpty(); }));
}

TEST_F(BankTransferPeerTest, RefusalsShowTheServersTextAndBadInputSendsNothing)
{
    logInAs(0);
    BankTransferForm* form = openForm(tradeslot::kBankTransfer, kSecuritiesToBank);
    ASSERT_NE(form, nullptr);
    shoot(QStringLiteral("trade_repurchase_bank_transfer_out"));
    const int sentBefore = requestCount(11122);
    struct Bad {
        const char* amount;
        const char* funds;
        const char* text;
    };
    // Each case leaves out one thing only, so the text shown tells which check stopped it. The
    // null msg() afterwards shows that the form did not get as far as a confirmation.
    for (const Bad& bad : {Bad{"", "2468", "转账金额必须要填写。"}, Bad{"10", "", "资金密码必须要填写。"}}) {
        form->zzje()->setText(QString::fromLatin1(bad.amount));
        form->zjmm()->setText(QString::fromLatin1(bad.funds));
        form->btnAction();
        EXPECT_NE(alertWith(QString::fromUtf8(bad.text)), nullptr) << bad.text;
        EXPECT_EQ(form->msg(), nullptr);
        dismissAll();
    }
    // The amount takes digits with one point after a digit.
    EXPECT_FALSE(form->shouldChangeCharacters(*form->zzje(), 0, 0, QStringLiteral(".5")));
    EXPECT_FALSE(form->shouldChangeCharacters(*form->zzje(), 0, 0, QStringLiteral("1a")));
    EXPECT_TRUE(form->shouldChangeCharacters(*form->zzje(), 0, 0, QStringLiteral("12.")));
    EXPECT_EQ(requestCount(11122), sentBefore);

    // More than the account has: the server's text.
    type(form->zzje(), QStringLiteral("99999999"));
    type(form->zjmm(), QStringLiteral("2468"));
    AlertView* refused = confirm(form);
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(refused->message(), QStringLiteral("可用资金不足"));
    // The refusal came back through the notice branch of confirm(); okmsg() stays reserved for
    // success. The form stays on top with its button enabled, so the user can correct the amount
    // and try again.
    EXPECT_EQ(form->okmsg(), nullptr);
    dismissAll();
    EXPECT_EQ(top(), form);
    EXPECT_TRUE(form->okButton()->isEnabled());
    navigation->popViewController(false);
    drain();

    // More than the bank has.
    form = openForm(tradeslot::kBankTransfer, kBankToSecurities);
    ASSERT_NE(form, nullptr);
    pickBank(form, QStringLiteral("招商银行"));
    // One cent more than the 100000.00 the bank holds, so the refusal is tested right at the
    // limit. This bank asks no password for a transfer in, which leaves the amount as the only
    // input.
    type(form->zzje(), QStringLiteral("100000.01"));
    refused = confirm(form);
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(refused->message(), QStringLiteral("银行余额不足"));
    dismissAll();
    navigation->popViewController(false);
    drain();

    // No bank list: nothing can go out.
    set(QStringLiteral("rows"), QJsonObject{{QStringLiteral("11130"), 0}});
    // openForm() would wait for records that never come and return nullptr, so the form is opened
    // by hand here.
    mgr()->switchCurView(tradeslot::kBankTransfer, kBankToSecurities);
    form = bankForm(tradeslot::kBankTransfer);
    ASSERT_TRUE(waitForTop(form));
    ASSERT_TRUE(settle([&] { return lastRequest(11130).contains(QStringLiteral("reply")); }));
    drain(5);
    form->btnAction();
    EXPECT_NE(alertWith(QStringLiteral("没有银行名称不能交易。")), nullptr);
    // The two transfers the server refused were sent, one request each. The bad input and the
    // attempt without a bank list added none.
    EXPECT_EQ(requestCount(11122), sentBefore + 2);
}

TEST_F(BankTransferPeerTest, TheAmountHoldsWhatTheRequestCarriesAndRefusesTheRestWhole)
{
    logInAs(0);
    BankTransferForm* form = openForm(tradeslot::kBankTransfer, kBankToSecurities);
    ASSERT_NE(form, nullptr);
    pickBank(form, QStringLiteral("招商银行"));  // no password asked
    ASSERT_TRUE(form->zzje()->becomeFirstResponder());
    numberfield::expectRefused(form->zzje(), QStringLiteral("1000.00"));
    // Its decimals would not fit the request: refused, not cut.
    numberfield::paste(form->zzje(), QStringLiteral("1234567890123456789.55"));
    // The pasted text has 22 characters. Cutting it to fit would leave a different amount in the
    // field, so the field must stay empty instead.
    EXPECT_EQ(form->zzje()->text(), QString());

    // 19 characters that must reach the field, the confirmation and the request unchanged. The
    // amount has to stay text all the way: a double of this size moves in steps of 0.25, so .55
    // would come out as .50.
    const QString amount = QStringLiteral("1234567890123456.55");
    numberfield::typeFull(form->zzje(), amount);
    EXPECT_EQ(form->zzje()->text(), amount);
    shoot(QStringLiteral("trade_repurchase_bank_transfer_longest_amount"));
    form->btnAction();
    ASSERT_NE(form->msg(), nullptr);
    EXPECT_TRUE(numberfield::showsLine(form->msg(), QStringLiteral("转账金额"), amount));
    tap(form->msg(), 1);
    ASSERT_TRUE(settle([&] { return fieldOf(lastRequest(11122), "1192") == amount; }))
        << qPrintable(fieldOf(lastRequest(11122), "1192"));
    // The outcome does not matter here, but the reply must be in before the alerts are dismissed,
    // or its alert could appear after them.
    ASSERT_TRUE(settle([&] { return !form->isRequestPending(); }));
    dismissAll();
}

TEST_F(BankTransferPeerTest, TheCreditAccountsTransferReturnsThroughTheTransferMenu)
{
    logInAs(1);
    BankTransferForm* form = openForm(tradeslot::kMarginBankTransfer, kBankToSecurities);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->title(), QStringLiteral("银行转证券"));
    pickBank(form, QStringLiteral("工商银行"));
    type(form->zzje(), QStringLiteral("5000"));
    type(form->yhmm(), QStringLiteral("1357"));
    shoot(QStringLiteral("trade_repurchase_margin_bank_transfer"));
    form->btnAction();
    // confirm() is not used because it returns only after the answer, and the check for a waiting
    // alert has to happen between the tap and the reply.
    tap(form->msg(), 1);
    // No waiting alert; the button is off until the reply.
    EXPECT_EQ(alertWith(QStringLiteral("  委托提交中，请稍后......")), nullptr);
    ASSERT_TRUE(settle([&] { return form->okmsg() != nullptr; }));
    EXPECT_EQ(form->okmsg()->message(), QStringLiteral("转账成功"));
    EXPECT_EQ(fieldOf(lastRequest(11122), "1186"), QStringLiteral("01"));
    EXPECT_EQ(funds(kMarginAccount, "balance"), QStringLiteral("305000.00"));
    // The ordinary form did not show it too.
    EXPECT_EQ(bankForm(tradeslot::kBankTransfer)->okmsg(), nullptr);

    // Closing the result shows the bank-transfer menu over the margin menu.
    tap(form->okmsg(), 0);
    auto* menu = screen<TransferMenuController>(tradeslot::kTransferMenu);
    ASSERT_TRUE(waitForTop(menu));
    // value() gives null when the stack is too short, so a missing menu fails the comparison
    // instead of reading past the end.
    EXPECT_EQ(stack().value(1), mgr()->screenAt(tradeslot::kMarginMenu));
    EXPECT_EQ(menu->title(), QStringLiteral("银证转账"));
    EXPECT_EQ(menu->array().value(2), QStringLiteral("3.转账查询"));
    shoot(QStringLiteral("trade_repurchase_transfer_menu"));
    // Its rows open the ordinary form by their titles: "银行余额" is 2.
    menu->didSelectRow(*menu->otherview(), IndexPath{0, 3});
    BankTransferForm* balance = bankForm(tradeslot::kBankTransfer);
    ASSERT_TRUE(waitForTop(balance));
    EXPECT_EQ(balance->kind(), kBalance);
    EXPECT_EQ(TransferMenuController::listTypeOfTitle(QStringLiteral("3.转账查询")), 3);
    EXPECT_EQ(TransferMenuController::listTypeOfTitle(QStringLiteral("其他")), -1);
}

TEST_F(BankTransferPeerTest, TheOptionLoginUsesItsOwnRequests)
{
    logInAs(2);
    BankTransferForm* form = openForm(tradeslot::kBankTransfer, kBankToSecurities);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(fieldOf(lastRequest(12638), "2315"), QStringLiteral("1"));
    // The option login must replace the ordinary bank list request, not add its own to it. The
    // same is checked for the transfer below, with 12632 in place of 11122.
    EXPECT_EQ(requestCount(11130), 0);
    pickBank(form, QStringLiteral("招商银行"));
    type(form->zzje(), QStringLiteral("700"));
    AlertView* result = confirm(form);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->message(), QStringLiteral("转账成功"));
    EXPECT_EQ(fieldOf(lastRequest(12632), "2315"), QStringLiteral("1"));
    EXPECT_EQ(fieldOf(lastRequest(12632), "1186"), QStringLiteral("03"));
    EXPECT_EQ(requestCount(11122), 0);
    EXPECT_EQ(funds(kOptionAccount, "balance"), QStringLiteral("200700.00"));
    ASSERT_TRUE(closeResult(result, form));

    form = openForm(tradeslot::kBankTransfer, kBalance);
    ASSERT_NE(form, nullptr);
    pickBank(form, QStringLiteral("招商银行"));
    type(form->yhmm(), QStringLiteral("1357"));
    result = confirm(form);
    ASSERT_NE(result, nullptr);
    // 100000.00 less the 700 moved just before.
    EXPECT_EQ(result->message(), QStringLiteral("余额为：99300.00"));
    EXPECT_EQ(fieldOf(lastRequest(12636), "2315"), QStringLiteral("1"));
    ASSERT_TRUE(closeResult(result, form));

    // The records of the option account.
    form = openForm(tradeslot::kBankTransfer, kRecords);
    ASSERT_NE(form, nullptr);
    // No pick here: the query goes out with the bank and currency the form shows first.
    form->btnAction();
    auto* host = screen<HistoricalCommissionController>(tradeslot::kHistoryHost);
    ASSERT_TRUE(waitForTop(host));
    ASSERT_TRUE(settle([&] { return host->listView() && !host->listView()->isAwaitingReply(); }));
    EXPECT_EQ(fieldOf(lastRequest(12634), "2315"), QStringLiteral("1"));
    ASSERT_FALSE(host->listView()->rows().isEmpty()) << lastRequest(12634).value(QStringLiteral("reply")).toString().left(300).toStdString();
    EXPECT_EQ(cell(host->listView(), 0, "1192"), QStringLiteral("700.00"));
}

TEST_F(BankTransferPeerTest, EveryListTypeRenders)
{
    logInAs(0);
    const char* names[] = {"in", "out", "balance", "records"};
    for (int kind = kBankToSecurities; kind <= kRecords; ++kind) {
        BankTransferForm* form = openForm(tradeslot::kBankTransfer, kind);
        ASSERT_NE(form, nullptr);
        // The button moves up as fields fall away: 240 for both transfers, 200 for the balance,
        // which has no amount, and 120 for the records, which take no bank password either. This
        // list and the names above are indexed by the list type, so both depend on the order of
        // the kinds.
        EXPECT_EQ(form->okButton()->frame().y(), (QList<qreal>{240, 240, 200, 120}).at(kind));
        EXPECT_EQ(form->yhmc()->textField()->text(), QStringLiteral("工商银行"));
        EXPECT_EQ(form->bzmc()->textField()->text(), QStringLiteral("人民币"));
        shoot(QStringLiteral("trade_repurchase_bank_transfer_%1").arg(QLatin1String(names[kind])));
        navigation->popViewController(false);
        drain();
    }
    // The bank picker open, over the rows below it.
    BankTransferForm* form = openForm(tradeslot::kBankTransfer, kBankToSecurities);
    ASSERT_NE(form, nullptr);
    form->yhmc()->dropDownBtn()->sendActionsForControlEvents(Control::TouchUpInside);
    drain();
    shoot(QStringLiteral("trade_repurchase_bank_transfer_picker"));
}

} // namespace

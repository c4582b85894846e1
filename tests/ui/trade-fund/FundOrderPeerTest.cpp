// The open-end fund road against the loopback trading peer's fund
// business: the fund menu, a purchase through the server's second
// confirmation with its contract number, the order in the fund queries
// and its cancel, redemptions with each large-redemption choice (the
// shares summed as exact decimals), a conversion through its
// confirmation, the dividend method, a subscription, the refusals the
// server gives and the bad input that sends nothing.

#include "FundTestSupport.h"

namespace {

using namespace fundtest;

// The fixture adds nothing to FundPeerTest; it only gives these tests a suite name of their own.
// Each test logs in for itself and leans on no order placed by another test.
class FundOrderPeerTest : public FundPeerTest {};

// The contract number ties the steps together: it is read from the result alert, then looked up in
// the order list, the cancel list and the peer's own book. A step that later ones depend on is an
// ASSERT, so a lost contract stops the test there instead of failing at every lookup after it.
TEST_F(FundOrderPeerTest, PurchaseThroughTheSecondConfirmationIsListedAndCancelled)
{
    logInFunds();
    FundMenu* menu = fundMenu();
    EXPECT_EQ(menu->title(), QStringLiteral("开放基金"));
    EXPECT_EQ(menu->rows(), FundMenu::rowsOf(FundMenu::Variant::Standard));
    shot(QStringLiteral("menu_84"));

    // The gate asks for the assessment's expiry, then opens the form.
    menu->FundMenuEnter(QStringLiteral("基金申购"));
    auto* form = screen<FundEntrustSG>(FundEntrustSG::kSlot);
    ASSERT_TRUE(waitForTop(form));
    // The form being on top means the gate has had its answer, so the request it sent can be read
    // here without another wait.
    EXPECT_EQ(fieldOf(lastRequest(12282), "1671"), QStringLiteral("2"));
    typeInto(form->codeField(), kOpenFund);
    // The funds come by a request of their own, apart from the look-up that brings the name, the
    // net value and the status. Only the funds are waited for, so the reads below count on the
    // look-up's answer having come by then.
    ASSERT_TRUE(settle([&] { return !form->fundsField()->text().isEmpty(); }));
    EXPECT_FALSE(form->codeField()->isEditing());
    EXPECT_EQ(form->nameField()->text(), QStringLiteral("朔衡成长混合基金"));
    EXPECT_EQ(form->navField()->text(), QStringLiteral("1.0000"));
    EXPECT_EQ(form->statusField()->text(), QStringLiteral("正常"));
    EXPECT_EQ(form->fundsField()->text(), QStringLiteral("482960.00"));
    typeInto(form->amountField(), QStringLiteral("1000.00"));
    shot(QStringLiteral("purchase_46"));

    set(QStringLiteral("fund_message"), QStringLiteral("该基金为中风险产品，是否继续购买？"));
    // The peer has its message before the order goes out. That makes it answer the first sending
    // with a question, where it would otherwise give a contract number straight away.
    form->iconAction();
    ASSERT_NE(form->alertMsg(), nullptr);
    EXPECT_EQ(form->alertMsg()->title(), QStringLiteral("开放式基金申购确认信息"));
    // The code that goes out is confirmed, not the fund's name alone.
    EXPECT_EQ(form->alertMsg()->message(), QStringLiteral("基金代码：110001\n基金名称：朔衡成长混合基金\n"
                                                          "申购金额：1000.00\n可用资金：482960.00\n   是否交易？\n"));
    // Button 1 is the one that goes ahead, here and on the other confirmations in this file; the
    // single button of a result alert is button 0.
    tap(form->alertMsg(), 1);
    ASSERT_TRUE(settle([&] { return form->messageAlert() != nullptr; }));
    EXPECT_EQ(form->messageAlert()->message(), QStringLiteral("该基金为中风险产品，是否继续购买？"));
    EXPECT_TRUE(form->codeField()->text().isEmpty());  // the purchase form clears at the send
    // Kept in a variable now, because lastRequest will give the second sending once the question
    // below is agreed to. Field 1515 tells the two apart: "0" here, "1" after the second
    // confirmation.
    const QJsonObject first = lastRequest(11900);
    EXPECT_EQ(fieldOf(first, "1396"), QStringLiteral("1"));
    EXPECT_EQ(fieldOf(first, "1515"), QStringLiteral("0"));
    tap(form->messageAlert(), 1);
    ASSERT_TRUE(waitForAlertStarting(QStringLiteral("  委托请求提交成功。合同号为：")));
    // The number is taken from the alert on screen, so it has to be read before the tap that
    // closes the alert.
    const QString contract = shownContract();
    ASSERT_FALSE(contract.isEmpty());
    // The second sending carries the values of the confirmation.
    const QJsonObject second = lastRequest(11900);
    // By now the form's code field is empty, cleared at the first sending. An order built again
    // from the fields would go out without its code, so this shows that the confirmed values were
    // kept aside.
    EXPECT_EQ(fieldOf(second, "1090"), kOpenFund);
    EXPECT_EQ(fieldOf(second, "1093"), QStringLiteral("1000.00"));
    EXPECT_EQ(fieldOf(second, "1515"), QStringLiteral("1"));
    EXPECT_EQ(fundOrder(contract).value(QStringLiteral("status")).toString(), QStringLiteral("已报"));
    shot(QStringLiteral("purchase_contract"));
    // Its button takes the form away.
    tap(alertStarting(QStringLiteral("  委托请求提交成功。")), 0);
    ASSERT_TRUE(waitForTop(menu));

    // 委托查询 lists it.
    menu->FundMenuEnter(QStringLiteral("委托查询"));
    // The same query screen serves the order list and the cancel list, so this pointer is used for
    // both. The list inside it is fetched afresh after each opening.
    auto* host = screen<FundQueriesCOntroller>(FundQueriesCOntroller::kSlot);
    ASSERT_TRUE(waitForTop(host));
    // The list view may not exist yet when the screen comes up, so the condition tests the pointer
    // first and only then asks whether a reply is still due.
    ASSERT_TRUE(settle([&] { return host->listRowView() && !host->listRowView()->isAwaitingReply(); }));
    WTFundCollectionView* orders = host->listRowView();
    EXPECT_GE(rowWith(orders, "1042", contract), 0);
    EXPECT_EQ(fieldOf(lastRequest(11908), "1277"), QStringLiteral("50"));
    // The match stops before the page total, which depends on how many orders the peer holds.
    EXPECT_TRUE(host->title().startsWith(QStringLiteral("委托查询 1 / ")));
    shot(QStringLiteral("queries_44_type6"));
    back();

    // 基金撤单 cancels it; the list no longer shows it.
    menu->FundMenuEnter(QStringLiteral("基金撤单"));
    ASSERT_TRUE(waitForTop(host));
    ASSERT_TRUE(settle([&] { return host->listRowView() && !host->listRowView()->isAwaitingReply(); }));
    WTFundCollectionView* cancels = host->listRowView();
    // The row is found by its contract number and not by its place, so other orders in the list do
    // no harm. A negative result means that no row has it.
    const int row = rowWith(cancels, "1042", contract);
    ASSERT_GE(row, 0);
    tapFundRow(cancels, row);
    ASSERT_NE(cancels->rowAlert(), nullptr);
    EXPECT_TRUE(cancels->rowAlert()->message().contains(QStringLiteral("合同号: ") + contract));
    tap(cancels->rowAlert(), 1);
    // Read straight after the tap, with no settling: the waiting alert goes up with the request,
    // not with its answer.
    EXPECT_NE(cancels->waitingAlert(), nullptr);
    ASSERT_TRUE(settle([&] { return cancels->resultAlert() != nullptr; }));
    EXPECT_EQ(cancels->resultAlert()->message(), QStringLiteral("基金撤单成功"));
    // A timer left running after the success would later bring up the time-out notice, telling the
    // customer to check a cancel that has already gone through.
    EXPECT_FALSE(cancels->isCancelTimerRunning());
    EXPECT_EQ(fieldOf(lastRequest(11902), "1042"), contract);
    // Absence proves something only on a settled page, so the wait for the list's reply comes
    // before the search for the missing row.
    ASSERT_TRUE(settle([&] { return !cancels->isAwaitingReply(); }));
    EXPECT_LT(rowWith(cancels, "1042", contract), 0);
    // The peer keeps the order in its book and marks it as cancelled; it is only the cancel list
    // that drops it.
    EXPECT_EQ(fundOrder(contract).value(QStringLiteral("status")).toString(), QStringLiteral("已撤单"));
    dismissAll();
}

// Both rounds redeem 100.50 shares of the same fund and differ only in the large-redemption
// choice. The holdings list is checked afterwards against the sum of the two.
TEST_F(FundOrderPeerTest, RedemptionSumsTheSharesExactlyAndKeepsEachLargeRedemptionChoice)
{
    logInFunds();
    auto* form = open<FundAtone>(FundAtone::kSlot);
    ASSERT_NE(form, nullptr);
    for (int choice : {0, 1}) {
        SCOPED_TRACE(choice);
        typeInto(form->codeField(), kOpenFund);
        ASSERT_TRUE(settle([&] { return !form->redeemableField()->text().isEmpty(); }));
        // 1234567.89 + 2000000.01: two holdings, summed to the cent.
        if (choice == 0) {
            // Checked in the first round only, since its order takes 100.50 shares away and
            // 3234567.90 would become 3234467.40. The closing zero counts too: the field is
            // compared as text, with two decimals.
            EXPECT_EQ(form->redeemableField()->text(), QStringLiteral("3234567.90"));
        }
        typeInto(form->sharesField(), QStringLiteral("100.50"));
        EntrustDropDownList* large = form->largeList();
        // The row and the shown text are set together, as a pick from the list would leave them.
        // The confirmation is then checked for the text and the request's field 1583 for the row
        // number, so the two must agree.
        large->setCurrentRow(choice);
        large->textField()->setText(large->list().value(choice));
        if (choice == 1)
            shot(QStringLiteral("redemption_47"));
        form->iconAction();
        ASSERT_NE(form->alertMsg(), nullptr);
        EXPECT_TRUE(form->alertMsg()->message().startsWith(QStringLiteral("基金代码：") + kOpenFund + u'\n'));
        EXPECT_TRUE(form->alertMsg()->message().contains(QStringLiteral("巨额赎回：") + large->list().value(choice)));
        tap(form->alertMsg(), 1);
        ASSERT_TRUE(waitForAlertStarting(QStringLiteral("  委托请求提交成功。合同号为：")));
        const QJsonObject order = fundOrder(shownContract());
        // The peer's book tells the orders apart by kind: "2" is a redemption, while the
        // subscription further down is stored as "0". The shares stay the typed text, so "100.50"
        // keeps its zero.
        EXPECT_EQ(order.value(QStringLiteral("kind")).toString(), QStringLiteral("2"));
        EXPECT_EQ(order.value(QStringLiteral("shares")).toString(), QStringLiteral("100.50"));
        EXPECT_EQ(order.value(QStringLiteral("large")).toString(), QString::number(choice));
        EXPECT_EQ(fieldOf(lastRequest(11900), "1583"), QString::number(choice));
        // Its button goes to the fund menu.
        tap(alertStarting(QStringLiteral("  委托请求提交成功。")), 0);
        ASSERT_TRUE(waitForTop(fundMenu()));
        // The result took the form away, so the next round needs it opened again. After the last
        // round this also leaves the pointer on the form that the holdings row should lead to.
        form = open<FundAtone>(FundAtone::kSlot);
        ASSERT_NE(form, nullptr);
    }
    // The holdings list shows what is left to redeem, and its row hands the
    // fund to the redemption form.
    WTFundCollectionView* holdings = openFundList(4);
    ASSERT_NE(holdings, nullptr);
    // Two redemptions of 100.50 make 201.00, and 1234567.89 less 201.00 is 1234366.89. Both came
    // out of the first holding, so its row can be found by that figure.
    const int row = rowWith(holdings, "1098", QStringLiteral("1234366.89"));
    ASSERT_GE(row, 0);
    shot(QStringLiteral("queries_44_type4"));
    tapFundRow(holdings, row);
    ASSERT_NE(holdings->rowAlert(), nullptr);
    EXPECT_EQ(holdings->strCode(), kOpenFund);
    tap(holdings->rowAlert(), 1);
    ASSERT_TRUE(waitForTop(form));
    EXPECT_EQ(form->codeField()->text(), kOpenFund);
    // The row hands over the code alone; the name has to come from the form's own look-up, hence
    // the wait.
    ASSERT_TRUE(settle([&] { return form->nameField()->text() == QStringLiteral("朔衡成长混合基金"); }));
}

TEST_F(FundOrderPeerTest, ConversionIsConfirmedBeforeTheSharesMove)
{
    logInFunds();
    fundMenu()->FundMenuEnter(QStringLiteral("基金转换"));
    auto* form = screen<FundTransfer>(FundTransfer::kSlot);
    ASSERT_TRUE(waitForTop(form));
    typeInto(form->outCodeField(), kOpenFund);
    ASSERT_TRUE(settle([&] { return !form->convertibleField()->text().isEmpty(); }));
    EXPECT_EQ(form->companyField()->text(), QStringLiteral("朔衡基金"));
    EXPECT_EQ(form->convertibleField()->text(), QStringLiteral("3234567.90"));
    typeInto(form->inCodeField(), kInFund);
    ASSERT_TRUE(settle([&] { return !form->inNameField()->text().isEmpty(); }));
    typeInto(form->sharesField(), QStringLiteral("100"));
    shot(QStringLiteral("conversion_57"));
    form->iconAction();
    ASSERT_NE(form->alertMsg(), nullptr);
    EXPECT_EQ(form->alertMsg()->message(),
              QStringLiteral("转出代码：110001\n转入代码：110050\n转换份额：100\n   是否交易？\n"));
    tap(form->alertMsg(), 1);
    // One order at a time: a second "确定" while waiting sends nothing.
    EXPECT_TRUE(form->isOrderPending());
    ASSERT_TRUE(settle([&] { return form->messageAlert() != nullptr; }));
    EXPECT_EQ(fieldOf(lastRequest(11904), "1396"), QStringLiteral("1"));
    // Entry 4 of the peer's holdings is the fund converted into, and it still has its 800.00
    // shares while the question is open. After the second confirmation, 100 x 1.0000 / 1.0590 =
    // 94.4287 is cut, not rounded, to 94.42, which gives 894.42. The index depends on the order of
    // the peer's holdings.
    EXPECT_EQ(fundBook().value(QStringLiteral("holdings")).toArray().at(4).toObject().value(QStringLiteral("shares")),
              QStringLiteral("800.00"));
    tap(form->messageAlert(), 1);
    ASSERT_TRUE(settle([&] { return form->okmsg() != nullptr; }));
    EXPECT_TRUE(form->okmsg()->message().startsWith(QStringLiteral("基金转换成功")));
    EXPECT_EQ(fieldOf(lastRequest(11904), "1515"), QStringLiteral("1"));
    EXPECT_EQ(fieldOf(lastRequest(11904), "1092"), QStringLiteral("100"));
    // 100 shares at 1.0000 into the in fund at 1.0590.
    EXPECT_EQ(fundBook().value(QStringLiteral("holdings")).toArray().at(4).toObject().value(QStringLiteral("shares")),
              QStringLiteral("894.42"));
    tap(form->okmsg(), 0);
    ASSERT_TRUE(waitForTop(fundMenu()));
}

// The value each open-end form waits on beside the code, lost on the link
// (see expectLostValueEnds): the purchase's available funds, the shares a
// redemption or a conversion may take.
TEST_F(FundOrderPeerTest, ALostValueBesideTheCodeEndsItsWaitAndIsAskedAgain)
{
    logInFunds();
    FakeClock clock;
    {
        SCOPED_TRACE("purchase");
        auto* form = open<FundEntrustSG>(FundEntrustSG::kSlot);
        ASSERT_NE(form, nullptr);
        // The two numbers are the function that brings the value and the function that would send
        // the order. The lambda tells the helper whether the form still counts itself as waiting
        // for that value.
        expectLostValueEnds(clock, form, form->codeField(), kOpenFund, form->fundsField(), 11104, 11900,
                            [&] { return form->isAwaitingFunds(); });
    }
    {
        SCOPED_TRACE("redemption");
        auto* form = open<FundAtone>(FundAtone::kSlot);
        ASSERT_NE(form, nullptr);
        expectLostValueEnds(clock, form, form->codeField(), kOpenFund, form->redeemableField(), 11906, 11900,
                            [&] { return form->isAwaitingShares(); });
    }
    {
        SCOPED_TRACE("conversion");
        auto* form = open<FundTransfer>(FundTransfer::kSlot);
        ASSERT_NE(form, nullptr);
        // A conversion asks for its shares by the same function as a redemption, but under the
        // code of the fund given up, and its order goes out by 11904 instead of 11900.
        expectLostValueEnds(clock, form, form->outCodeField(), kOpenFund, form->convertibleField(), 11906, 11904,
                            [&] { return form->isAwaitingShares(); });
    }
}

// The fund's information (11916) each open-end form looks its code up in,
// lost on the link: the name stays empty, the notice shows at the
// time-out, a late answer is not shown, and the order button looks the
// code up again (see expectLostShownEnds).
TEST_F(FundOrderPeerTest, ALostLookUpEndsItsWaitAndIsAskedAgain)
{
    // One row of the table below. The forms name their fields differently, so a row carries
    // functions that find the code field and the name field from the common base type.
    struct Road {
        const char* name;
        int slot;
        int order;
        std::function<TextField*(FundForm*)> code;
        std::function<TextField*(FundForm*)> fundName;
        // The default suits a form with one look-up. The conversion form has two, so its row for
        // the fund converted into puts its own question here; otherwise it would watch the wrong
        // look-up.
        std::function<bool(FundForm*)> awaiting = [](FundForm* f) { return f->isAwaitingFundInfo(); };
    };
    // These casts give null for a form of another type, and the table uses their result directly.
    // A row's slot and its casts must therefore name the same form.
    const auto purchase = [](FundForm* f) { return dynamic_cast<FundEntrustSG*>(f); };
    const auto redemption = [](FundForm* f) { return dynamic_cast<FundAtone*>(f); };
    const auto conversion = [](FundForm* f) { return dynamic_cast<FundTransfer*>(f); };
    const auto dividend = [](FundForm* f) { return dynamic_cast<FundDividend*>(f); };
    const Road roads[] = {
        {"purchase", FundEntrustSG::kSlot, 11900, [=](FundForm* f) { return purchase(f)->codeField(); },
         [=](FundForm* f) { return purchase(f)->nameField(); }},
        {"redemption", FundAtone::kSlot, 11900, [=](FundForm* f) { return redemption(f)->codeField(); },
         [=](FundForm* f) { return redemption(f)->nameField(); }},
        {"conversion_out", FundTransfer::kSlot, 11904, [=](FundForm* f) { return conversion(f)->outCodeField(); },
         [=](FundForm* f) { return conversion(f)->outNameField(); }},
        {"conversion_in", FundTransfer::kSlot, 11904, [=](FundForm* f) { return conversion(f)->inCodeField(); },
         [=](FundForm* f) { return conversion(f)->inNameField(); },
         [=](FundForm* f) { return conversion(f)->isAwaitingInFundInfo(); }},
        {"dividend", FundDividend::kSlot, 11914, [=](FundForm* f) { return dividend(f)->codeField(); },
         [=](FundForm* f) { return dividend(f)->nameField(); }},
    };
    logInFunds();
    FakeClock clock;
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        auto* form = open<FundForm>(road.slot);
        ASSERT_NE(form, nullptr);
        TextField* name = road.fundName(form);
        expectLostShownEnds(clock, form, road.code(form), kInFund, [=] { return name->text(); }, 11916, road.order,
                            [&] { return road.awaiting(form); }, QString());
        // An ASSERT inside the helper returns from the helper only. Without this check the loop
        // would go on to the next form with the clock and the link in an unknown state.
        if (HasFatalFailure())
            return;
        back();
    }
}

// A fund's information lost at its time-out and asked again by the order
// button: the press waits for it, and the fund is never refused as unknown.
TEST_F(FundOrderPeerTest, AFundLookedUpAgainIsNotRefusedAsUnknown)
{
    logInFunds();
    FakeClock clock;
    auto* form = open<FundEntrustSG>(FundEntrustSG::kSlot);
    ASSERT_NE(form, nullptr);
    // Each way of losing the answer has a fund of its own, so a name left over from the first
    // round would belong to another fund than the one looked up in the second.
    for (const auto& [loss, fund] : {std::pair{Loss::TimeOut, kOpenFund}, std::pair{Loss::LinkEnded, kOpenFund2}}) {
        SCOPED_TRACE(loss == Loss::TimeOut ? "time-out" : "link ended");
        form->codeField()->setText(QString());
        // The first lambda fills in the amount. Without it the press would end at the message that
        // code and amount must be filled in, and would never reach the check on the fund. The
        // dividend form below has no amount, so it passes an empty one.
        expectLookedUpAgainNotRefused(
            clock, form, form->codeField(), fund, 11916, 11900,
            [&] { form->amountField()->setText(QStringLiteral("1000")); },
            [&] { return form->isAwaitingFundInfo(); }, [&] { return form->nameField()->text(); }, loss);
        if (HasFatalFailure())
            return;
    }
    // The dividend form, which checks the fund's name, waits as well.
    auto* dividend = open<FundDividend>(FundDividend::kSlot);
    ASSERT_NE(dividend, nullptr);
    expectLookedUpAgainNotRefused(
        clock, dividend, dividend->codeField(), kInFund, 11916, 11914, [] {},
        [&] { return dividend->isAwaitingFundInfo(); }, [&] { return dividend->nameField()->text(); });
}

TEST_F(FundOrderPeerTest, DividendMethodShowsInTheHoldingsAndSubscriptionBuysAnOfferingFund)
{
    logInFunds();
    auto* dividend = open<FundDividend>(FundDividend::kSlot);
    ASSERT_NE(dividend, nullptr);
    typeInto(dividend->codeField(), kInFund);
    ASSERT_TRUE(settle([&] { return !dividend->nameField()->text().isEmpty(); }));
    // A changed code drops the name: a shortened code is not sent under it.
    dividend->codeField()->becomeFirstResponder();
    // The code 110050 becomes 11005, five digits. The name is checked at once, without settling,
    // because it must go with the edit itself and not with some later answer.
    dividend->codeField()->deleteBackward();
    EXPECT_TRUE(dividend->nameField()->text().isEmpty());
    dividend->iconAction();
    EXPECT_NE(alertWith(QStringLiteral("  基金代码必须为完整的6位。")), nullptr);
    dismissAll();
    // Typing adds to what the field holds, so this one digit makes 11005 into 110050 again and
    // sets off a new look-up.
    typeInto(dividend->codeField(), QStringLiteral("0"));
    ASSERT_TRUE(settle([&] { return !dividend->nameField()->text().isEmpty(); }));
    dividend->methodList()->setCurrentRow(1);
    dividend->methodList()->textField()->setText(QStringLiteral("红利再投"));
    shot(QStringLiteral("dividend_48"));
    dividend->iconAction();
    ASSERT_NE(dividend->alertMsg(), nullptr);
    EXPECT_TRUE(dividend->alertMsg()->message().startsWith(QStringLiteral("基金代码：") + kInFund + u'\n'));
    EXPECT_TRUE(dividend->alertMsg()->message().endsWith(QStringLiteral("分红方式：红利再投\n   是否修改？\n")));
    tap(dividend->alertMsg(), 1);
    ASSERT_TRUE(waitForAlert(QStringLiteral("分红方式设置成功")));
    // The row number is not what goes out here: row 1 is sent as "4", unlike the large-redemption
    // choice, whose row number is sent as it stands.
    EXPECT_EQ(fieldOf(lastRequest(11914), "1096"), QStringLiteral("4"));
    dismissAll();
    WTFundCollectionView* holdings = openFundList(4);
    ASSERT_NE(holdings, nullptr);
    const int row = rowWith(holdings, "1090", kInFund);
    ASSERT_GE(row, 0);
    EXPECT_EQ(fundCell(holdings, row, "1096"), QStringLiteral("红利再投"));

    auto* rg = open<FundEntrustRG>(FundEntrustRG::kSlot);
    ASSERT_NE(rg, nullptr);
    EXPECT_EQ(rg->title(), QStringLiteral("基金认购"));
    typeInto(rg->codeField(), kOfferingFund);
    // The wait is for the status text itself, which shows that the fund was found and that it is
    // in its offering period.
    ASSERT_TRUE(settle([&] { return rg->statusField()->text() == QStringLiteral("认购期"); }));
    typeInto(rg->amountField(), QStringLiteral("5000"));
    // The available funds asked for with the code have come.
    ASSERT_TRUE(settle([&] { return !rg->fundsField()->text().isEmpty(); }));
    shot(QStringLiteral("subscription_45"));
    rg->iconAction();
    ASSERT_NE(rg->alertMsg(), nullptr);
    EXPECT_TRUE(rg->alertMsg()->message().startsWith(QStringLiteral("基金代码：") + kOfferingFund + u'\n'));
    tap(rg->alertMsg(), 1);
    ASSERT_TRUE(waitForAlertStarting(QStringLiteral("  委托请求提交成功。合同号为：")));
    EXPECT_EQ(fundOrder(shownContract()).value(QStringLiteral("kind")).toString(), QStringLiteral("0"));
    EXPECT_EQ(fieldOf(lastRequest(11900), "1088"), QStringLiteral("0"));
}

TEST_F(FundOrderPeerTest, RefusalsShowTheServerTextAndBadInputSendsNothing)
{
    logInFunds();
    auto* form = open<FundEntrustSG>(FundEntrustSG::kSlot);
    ASSERT_NE(form, nullptr);
    struct Refusal {
        QString code;
        QString amount;
        QString text;
    };
    // The first three rows are refused because of the fund, the last because of the amount: 900000
    // is more than the 482960.00 available. The form lets all four through to the confirmation, so
    // the text shown is the peer's.
    const QList<Refusal> refusals = {
        {kRiskyFund, QStringLiteral("1000"), QStringLiteral("该基金风险等级高于您的风险承受能力")},
        {kClosedFund, QStringLiteral("1000"), QStringLiteral("该基金暂停申购赎回")},
        {kNoAccountFund, QStringLiteral("1000"), QStringLiteral("您尚未开立该基金公司的基金账户")},
        {kOpenFund, QStringLiteral("900000"), QStringLiteral("可用资金不足")},
    };
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.text.toStdString());
        // Typing adds to a field, but the purchase form clears its code when it sends, so each
        // round starts from an empty one.
        typeInto(form->codeField(), refusal.code);
        ASSERT_TRUE(settle([&] { return !form->nameField()->text().isEmpty(); }));
        typeInto(form->amountField(), refusal.amount);
        form->iconAction();
        tap(form->alertMsg(), 1);
        ASSERT_TRUE(waitForAlert(refusal.text));
        // A refusal has to end the wait for the order as a success does, or the form would hold
        // back the next round's order.
        EXPECT_FALSE(form->isOrderPending());
        dismissAll();
    }
    // Not enough shares to redeem.
    auto* redemption = open<FundAtone>(FundAtone::kSlot);
    ASSERT_NE(redemption, nullptr);
    typeInto(redemption->codeField(), kOpenFund2);
    ASSERT_TRUE(settle([&] { return !redemption->redeemableField()->text().isEmpty(); }));
    typeInto(redemption->sharesField(), QStringLiteral("5000.01"));
    redemption->iconAction();
    tap(redemption->alertMsg(), 1);
    ASSERT_TRUE(waitForAlert(QStringLiteral("可用份额不足")));
    dismissAll();

    // Bad input: the form's text, nothing sent.
    form = open<FundEntrustSG>(FundEntrustSG::kSlot);
    ASSERT_NE(form, nullptr);
    // Counted after the refusals, whose orders did reach the peer. The comparison at the end of
    // the test covers all the bad input from here on.
    const int before = requestCount(11900);
    struct Bad {
        QString code;
        QString amount;
        QString text;
    };
    // The rows are a code of five digits, a missing amount and a missing code. The last two share
    // one message.
    for (const Bad& bad : {Bad{QStringLiteral("11000"), QStringLiteral("100"), QStringLiteral("  基金代码必须为完整的6位。")},
                           Bad{kOpenFund, QString(), QStringLiteral("  基金代码和申购金额必须填写。")},
                           Bad{QString(), QStringLiteral("100"), QStringLiteral("  基金代码和申购金额必须填写。")}}) {
        // Setting the text replaces what the row before left in the field, where typing would add
        // to it.
        form->codeField()->setText(bad.code);
        form->amountField()->setText(bad.amount);
        form->iconAction();
        EXPECT_NE(alertWith(bad.text), nullptr) << bad.text.toStdString();
        EXPECT_EQ(alertTitled(QStringLiteral("开放式基金申购确认信息")), nullptr);
        dismissAll();
    }
    // A code the lookup does not find is refused before the confirmation.
    const int lookups = requestCount(11916);
    // Six characters, so it passes the length check and really is looked up. The last row above
    // left the field empty, so nothing stands in front of it.
    typeInto(form->codeField(), QStringLiteral("abc100"));
    // An empty name alone would prove nothing, as it is also empty before the answer comes. So the
    // test waits until the peer has read exactly one more look-up and the stored result is empty.
    ASSERT_TRUE(peerReadExactly(11916, lookups + 1)
                && settle([] { return TradeCatalogue::Instance()->JJXX11917.isEmpty(); }));
    EXPECT_TRUE(form->nameField()->text().isEmpty());
    form->amountField()->setText(QStringLiteral("100"));
    form->iconAction();
    EXPECT_NE(alertWith(QStringLiteral("  未查询到该基金，请检查基金代码。")), nullptr);
    EXPECT_EQ(alertTitled(QStringLiteral("开放式基金申购确认信息")), nullptr);
    dismissAll();
    // A malformed amount cannot be typed: a letter, a sign, and the second
    // point with the keys after it.
    form->amountField()->setText(QString());
    typeInto(form->amountField(), QStringLiteral("12.5a-"));
    EXPECT_EQ(form->amountField()->text(), QStringLiteral("12.5"));
    // If only the second point were dropped, the 3 would still be added and the field would read
    // 12.53.
    typeInto(form->amountField(), QStringLiteral(".3"));
    EXPECT_EQ(form->amountField()->text(), QStringLiteral("12.5"));
    typeInto(form->codeField(), QStringLiteral("-"));
    EXPECT_FALSE(form->codeField()->text().contains(u'-'));
    EXPECT_EQ(requestCount(11900), before);
}

} // namespace

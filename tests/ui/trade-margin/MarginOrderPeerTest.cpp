// The credit account's orders against the peer: the four credit
// businesses (30) each with its contract number and the debt the later
// contract query shows; collateral buys and sells (29); securities (32)
// and cash (31) repayments, plain and from a contract row; the server's
// refusals; bad input that sends nothing.

#include "MarginTestSupport.h"
#include "../trade-kit/NumberFieldCheck.h"

#include <functional>

namespace {

using namespace margintest;

// Places credit orders, collateral orders and repayments through the real forms and compares three
// views of each: the request the peer received, the contract in the peer's own books and the row
// the contract query shows. The usual path is menu, form, typed code, awaited maximum or amount,
// quantity, confirmation, contract number. Credit orders change a debt once fill() is called,
// repayments as soon as they are accepted. Other tests hold replies back, advance a fake clock,
// provoke refusals and enter bad values. These two constants are the query list types of open
// financing and open short contracts.
constexpr int kOpenFinancing = 6;
constexpr int kOpenShort = 7;

// Each test starts logged in with the fill rule at none, so a credit order leaves the debts alone
// until the test fills it. The helpers return marker texts in angle brackets when a step of the
// form fails.
class MarginOrderTest : public MarginPeerTest {
protected:
    void SetUp() override
    {
        MarginPeerTest::SetUp();
        logInMargin();
        set(QStringLiteral("fill_rule"), QStringLiteral("none"));
    }
    // The rows of a margin query list (33 with its list type).
    WTMarginCollectionView* openQuery(int listType)
    {
        // The list type goes along with the switch, so the screen opens on that query. Null means
        // the screen or its rows did not come; callers have to check before using the list.
        mgr()->switchCurView(tradeslot::kMarginQueries, listType);
        if (!waitForTop(queries()) || !waitForList(queries()->listView()))
            return nullptr;
        return queries()->listView();
    }
    // The amount or quantity still owed on a contract, as the open
    // contracts' query shows it; empty when the contract is not listed.
    QString listedOwed(int listType, const QString& contract)
    {
        WTMarginCollectionView* list = openQuery(listType);
        // A marker instead of an empty string, because empty already means that the contract is
        // not listed.
        if (!list)
            return QStringLiteral("<no list>");
        // Contracts are found by their number in tag 1221 and the owed value is read from tag 1463
        // of the same row.
        const int row = rowWith(list, "1221", contract);
        return row < 0 ? QString() : cell(list, row, "1463");
    }
    // The credit form's order of a business: code typed, the proposed
    // price, the quantity; the confirmation answered. The contract shown.
    QString placeCredit(const QString& code, const QString& quantity)
    {
        // Taken before the order goes out; it names the screenshots, so the four businesses do not
        // overwrite each other's pictures.
        const int listType = credit()->listType();
        MarginTransaction* form = credit();
        typeCreditCode(code);
        // The maximum arrives after the code has been typed. Waiting for it means the form has its
        // answer before the quantity is entered and the order confirmed.
        if (!settle([&] { return !form->tfAvailbaleAmount()->text().isEmpty(); }))
            return QStringLiteral("<no maximum>");
        form->tfNumber()->textField()->setText(quantity);
        shootTyping(form, QStringLiteral("trade_margin_credit_form_%1").arg(listType));
        form->entrustBtn()->sendActionsForControlEvents(Control::TouchUpInside);
        // A form that rejects its input shows no confirmation, and the tap below needs one.
        if (!form->alertMsg())
            return QStringLiteral("<no confirmation>");
        saveScreenshotWithAlert(navigation->view(), form->alertMsg(),
                                QStringLiteral("trade_margin_credit_confirm_%1").arg(listType));
        tap(form->alertMsg(), 1);
        return awaitContract();
    }
    // The first open contract of a kind and code (the seeded ones).
    QString seeded(const QString& kind, const QString& code)
    {
        // Relies on the peer listing the seeded contract first. With no open contract of that kind
        // and code the result is empty, which callers assert against.
        const QStringList open = openContracts(kind, code);
        return open.isEmpty() ? QString() : open.first();
    }
};

// One credit business from menu label to debt. If opens is set, the order must add a contract and
// owedAfter stays empty; otherwise owedAfter is what remains on the seeded contract.
struct CreditCase {
    const char* label;
    int listType;
    const char* code;
    const char* quantity;
    const char* business;    // 1026
    const char* confirmTitle;
    int query;               // the open contracts' list that shows the change
    bool opens;              // a new contract (else the seeded one shrinks)
    const char* kind;
    const char* owedAfter;   // of the seeded contract; empty: a new contract
};

// The sale of 100 shares of 600036 at 32.58 brings 3258.00, so the seeded 9774.00 falls to
// 6516.00. Buying back 100 of the 500 borrowed shares of 000001 leaves 400. The order of the rows
// matters little, as each one works on its own kind and code.
const CreditCase kCreditCases[] = {
    {"融资买入", 0, "600000", "100", "1", "融资买入确认信息", kOpenFinancing, true, "financing", ""},
    {"融券卖出", 1, "600036", "100", "2", "融券卖出确认信息", kOpenShort, true, "short", ""},
    {"卖券还款", 2, "600036", "100", "3", "卖券还款确认信息", kOpenFinancing, false, "financing", "6516.00"},
    {"买券还券", 3, "000001", "100", "4", "买券还券确认信息", kOpenShort, false, "short", "400"},
};

TEST_F(MarginOrderTest, EachCreditBusinessShowsItsContractAndTheQueryShowsTheDebtChange)
{
    for (const CreditCase& c : kCreditCases) {
        SCOPED_TRACE(c.label);
        const QString code = QString::fromLatin1(c.code);
        // Taken before the order, so that the contract it opens can be told from those already
        // there.
        const QStringList before = openContracts(QString::fromLatin1(c.kind), code);
        const QString seed = seeded(QString::fromLatin1(c.kind), code);
        openCredit(QString::fromUtf8(c.label));
        EXPECT_EQ(credit()->title(), QString::fromUtf8(c.label));
        EXPECT_EQ(credit()->listType(), c.listType);

        const QString contract = placeCredit(code, QString::fromLatin1(c.quantity));
        ASSERT_FALSE(contract.isEmpty());
        // The helper's markers are not empty and would pass the check above; this one catches them
        // and prints which step failed.
        EXPECT_FALSE(contract.startsWith(u'<')) << contract.toStdString();
        const QJsonObject sent = lastRequest(12026);
        EXPECT_EQ(fieldOf(sent, "1026"), QLatin1String(c.business));
        EXPECT_EQ(fieldOf(sent, "1036"), code);
        EXPECT_EQ(fieldOf(sent, "1040"), QLatin1String(c.quantity));
        // No debt contract is named by these orders, not even by the two that repay.
        EXPECT_EQ(fieldOf(sent, "1221"), QString());
        saveScreenshotWithAlert(navigation->view(), alertStarting(kSuccess),
                                QStringLiteral("trade_margin_credit_contract_%1").arg(c.listType));
        tap(alertStarting(kSuccess), 0);
        ASSERT_TRUE(waitForTop(menu()));

        // The debt changes with the fill, not with the order, so the queries below have to come
        // after it.
        fill(contract);
        if (c.opens) {
            // What remains after taking out the earlier contracts must be exactly one: none would
            // mean the fill opened nothing, two that it opened too much.
            QStringList opened = openContracts(QString::fromLatin1(c.kind), code);
            for (const QString& old : before)
                opened.removeAll(old);
            ASSERT_EQ(opened.size(), 1);
            // The expected figure comes from the peer's own contract, so the list is checked
            // against the books and not against a constant.
            EXPECT_EQ(listedOwed(c.query, opened.first()), contractNamed(opened.first()).value(QStringLiteral("owed")).toString());
        } else {
            ASSERT_FALSE(seed.isEmpty());
            EXPECT_EQ(listedOwed(c.query, seed), QLatin1String(c.owedAfter));
        }
        // The query screen is still open here, and the next round starts from a menu label.
        backToMenu();
    }
}

TEST_F(MarginOrderTest, CollateralBuyAndSellGoIntoTheCreditBook)
{
    // Both sides use this one form; the menu label decides whether it buys or sells, and the
    // caption of the maximum shows which.
    MarginGeneralTrading* form = collateral();
    struct Side {
        const char* label;
        const char* title;
        const char* code;
        const char* maximumCaption;
        const char* confirmTitle;
        int direction;
    };
    const Side sides[] = {{"普通买入", "普通买入", "600000", "可买数量", "买入确认信息", 0},
                          {"普通卖出", "普通卖出", "600036", "可卖数量", "卖出确认信息", 1}};
    QStringList contracts;
    for (const Side& side : sides) {
        SCOPED_TRACE(side.label);
        openFromMenu(QString::fromUtf8(side.label), form);
        EXPECT_EQ(form->title(), QString::fromUtf8(side.title));
        EXPECT_EQ(form->lbAvailbaleAmount()->text(), QString::fromUtf8(side.maximumCaption));
        typeInto(form->tfStockCode(), form->lbStockName(), QString::fromLatin1(side.code));
        // The maximum has to be in before it is compared, and for a buy its arrival also means
        // that request 11110 has gone out.
        ASSERT_TRUE(settle([&] { return !form->tfAvailbaleAmount()->text().isEmpty(); }));
        // A buy's maximum from 11110, a sell's from the holding.
        if (side.direction == 0)
            EXPECT_EQ(fieldOf(lastRequest(11110), "1036"), QLatin1String(side.code));
        else
            EXPECT_EQ(form->tfAvailbaleAmount()->text(), QStringLiteral("1000"));
        form->tfNumber()->textField()->setText(QStringLiteral("100"));
        if (side.direction == 1)
            saveScreenshot(navigation->view(), QStringLiteral("trade_margin_collateral_sell"));
        else
            saveScreenshot(navigation->view(), QStringLiteral("trade_margin_collateral_buy"));
        form->entrustBtn()->sendActionsForControlEvents(Control::TouchUpInside);
        ASSERT_NE(form->alertMsg(), nullptr);
        EXPECT_EQ(form->alertMsg()->title(), QString::fromUtf8(side.confirmTitle));
        tap(form->alertMsg(), 1);
        const QString contract = awaitContract();
        ASSERT_FALSE(contract.isEmpty());
        // The direction is sent as 0 for the buy and 1 for the sell.
        EXPECT_EQ(fieldOf(lastRequest(12134), "1026"), QString::number(side.direction));
        // Kept for the check after the loop, where both orders must be in one list.
        contracts.append(contract);
        tap(alertStarting(kSuccess), 0);
        ASSERT_TRUE(waitForTop(menu()));
    }
    // Both are today's orders of the credit account.
    WTMarginCollectionView* list = openQuery(3);
    ASSERT_NE(list, nullptr);
    for (const QString& contract : contracts)
        EXPECT_GE(rowWith(list, "1042", contract), 0) << contract.toStdString();
}

TEST_F(MarginOrderTest, SecuritiesRepaymentPlainAndFromAContractRow)
{
    Coupons* form = coupons();
    // Returns the contract number, or the marker if the form refused. The callers' check for an
    // empty result lets the marker pass, but the request and debt checks after it would then fail.
    const auto repay = [&](const QString& quantity) {
        form->tx3()->setText(quantity);
        form->repayButton()->sendActionsForControlEvents(Control::TouchUpInside);
        if (!form->alertMsg())
            return QStringLiteral("<no confirmation>");
        tap(form->alertMsg(), 1);
        return awaitContract();
    };

    // Plain: the code typed, the quantities from 12124, the oldest debt.
    openFromMenu(QStringLiteral("现券还券"), form);
    EXPECT_FALSE(form->isContractEntry());
    typeInto(form->tx1(), form->tsname(), QStringLiteral("000001"));
    EXPECT_EQ(form->tsname()->text(), QStringLiteral("(平安银行)"));
    // tx6, the quantity still owed, stays empty until the answer to 12124 is in.
    ASSERT_TRUE(settle([&] { return !form->tx6()->text().isEmpty(); }));
    EXPECT_EQ(form->tx6()->text(), QStringLiteral("500"));
    EXPECT_EQ(fieldOf(lastRequest(12124), "1026"), QStringLiteral("6"));
    // The peer's credit account is made by its first credit request.
    const QString contract = seeded(QStringLiteral("short"), QStringLiteral("000001"));
    ASSERT_FALSE(contract.isEmpty());
    saveScreenshot(navigation->view(), QStringLiteral("trade_margin_securities_repay"));
    ASSERT_FALSE(repay(QStringLiteral("100")).isEmpty());
    EXPECT_EQ(fieldOf(lastRequest(12026), "1026"), QStringLiteral("6"));
    EXPECT_EQ(fieldOf(lastRequest(12026), "1221"), QString());
    // 500 less 100, with no fill in between: a repayment takes effect when it is accepted, even
    // with the fill rule at none.
    EXPECT_EQ(contractNamed(contract).value(QStringLiteral("owed")).toString(), QStringLiteral("400"));
    dismissAll();

    // From the picker (list type 5): the contract's row, its number sent.
    form->contractButton()->sendActionsForControlEvents(Control::TouchUpInside);
    ASSERT_TRUE(waitForTop(picker()));
    ASSERT_TRUE(waitForList(picker()->listView()));
    // Show type 24 is the picker's list of short contracts, the kind a securities repayment can
    // settle.
    EXPECT_EQ(picker()->listView()->showType(), 24);
    // Searched by number, since the row's place in the list is not fixed by this test.
    const int row = rowWith(picker()->listView(), "1221", contract);
    ASSERT_GE(row, 0);
    tapRow(picker()->listView(), row);
    // The second button takes the contract over and returns to the form.
    tap(picker()->listView()->contractAlert(), 1);
    ASSERT_TRUE(waitForTop(form));
    EXPECT_TRUE(form->isContractEntry());
    EXPECT_EQ(form->tx1()->text(), QStringLiteral("000001"));
    // The code comes from the contract and is locked, so code and contract number cannot drift
    // apart.
    EXPECT_FALSE(form->tx1()->isEnabled());
    EXPECT_EQ(form->contractButton()->title(), QStringLiteral("合约：") + contract);
    // The form asks for its quantities again for the chosen contract; the 400 already reflects the
    // plain repayment above.
    ASSERT_TRUE(settle([&] { return !form->tx5()->text().isEmpty(); }));
    EXPECT_EQ(form->tx6()->text(), QStringLiteral("400"));
    saveScreenshot(navigation->view(), QStringLiteral("trade_margin_securities_repay_contract"));
    ASSERT_FALSE(repay(QStringLiteral("100")).isEmpty());
    // The plain repayment left this tag empty; the contract entry must name the chosen contract.
    // The debt drops once more, from 400 to 300.
    EXPECT_EQ(fieldOf(lastRequest(12026), "1221"), contract);
    EXPECT_EQ(contractNamed(contract).value(QStringLiteral("owed")).toString(), QStringLiteral("300"));
    // The success alert's button leaves the form.
    tap(alertStarting(kSuccess), 0);
    ASSERT_TRUE(settle([&] { return top() != form; }));
    // Read through the query screen as well, so the user's view is checked and not just the peer's
    // books.
    EXPECT_EQ(listedOwed(kOpenShort, contract), QStringLiteral("300"));

    // A plain entry again leaves the contract mode.
    backToMenu();
    // The form object is reused, so contract number, locked code and button title must all be
    // reset by a plain entry.
    openFromMenu(QStringLiteral("现券还券"), form);
    EXPECT_FALSE(form->isContractEntry());
    EXPECT_TRUE(form->tx1()->isEnabled());
    EXPECT_EQ(form->contractButton()->title(), QStringLiteral("请选择合约编号"));
}

TEST_F(MarginOrderTest, PlainCashRepaymentSettlesTheOldestDebt)
{
    CashRepayments* form = cash();
    openFromMenu(QStringLiteral("现金还款"), form);
    EXPECT_FALSE(form->isContractEntry());
    // The form asks for its amounts on opening; before the answer the owed amount is empty and the
    // confirmation would lack it.
    ASSERT_TRUE(settle([&] { return !form->tx3()->text().isEmpty(); }));
    EXPECT_EQ(form->tx0()->text(), QStringLiteral("人民币"));
    EXPECT_EQ(form->tx3()->text(), QStringLiteral("9774.00"));
    EXPECT_EQ(fieldOf(lastRequest(12124), "1026"), QStringLiteral("5"));
    const QString contract = seeded(QStringLiteral("financing"), QStringLiteral("600036"));
    ASSERT_FALSE(contract.isEmpty());
    form->tx4()->setText(QStringLiteral("1000.00"));
    saveScreenshot(navigation->view(), QStringLiteral("trade_margin_cash_repay_plain"));
    form->repayButton()->sendActionsForControlEvents(Control::TouchUpInside);
    ASSERT_NE(form->alertMsg(), nullptr);
    // The text is compared whole, including spaces and line ends. The available amount is read
    // from the form because it is not a fixed figure here.
    EXPECT_EQ(form->alertMsg()->message(),
              QStringLiteral("币   种：人民币\n可用金额：%1\n需还款额：9774.00\n还款金额：1000.00\n   是否交易？\n")
                  .arg(form->tx5()->text()));
    tap(form->alertMsg(), 1);
    ASSERT_FALSE(awaitContract().isEmpty());
    const QJsonObject sent = lastRequest(12026);
    EXPECT_EQ(fieldOf(sent, "1026"), QStringLiteral("5"));
    EXPECT_EQ(fieldOf(sent, "1041"), QStringLiteral("1000.00"));
    EXPECT_EQ(fieldOf(sent, "1028"), QStringLiteral("0"));
    EXPECT_EQ(fieldOf(sent, "1221"), QString());
    // 9774.00 less 1000.00, taken off the seeded contract although the request named none.
    EXPECT_EQ(contractNamed(contract).value(QStringLiteral("owed")).toString(), QStringLiteral("8774.00"));
    // The amount is cleared after success, so a second press cannot repeat the repayment with the
    // old value.
    EXPECT_TRUE(form->tx4()->text().isEmpty());
    dismissAll();
    EXPECT_EQ(listedOwed(kOpenFinancing, contract), QStringLiteral("8774.00"));
}

// A repayment has no time-out: the waiting alert's "返回" only closes it
// (the securities repayment then leaves the form), and the late result
// still shows once.
TEST_F(MarginOrderTest, ClosingARepaymentsWaitGivesNoNoticeAndTheResultStillComes)
{
    // Works on the common base of both forms and expects the confirmation to be showing already.
    // Where the form ends up differs, so each caller checks that itself.
    const auto closeTheWait = [&](RepayForm* form) {
        // Must come before the tap, which sends the repayment; afterwards its reply might already
        // be through.
        holdNextReply();
        tap(form->alertMsg(), 1);
        EXPECT_TRUE(form->isOrderPending());
        AlertView* waiting = alertWith(QStringLiteral("  委托提交中，请稍后......"));
        ASSERT_NE(waiting, nullptr);
        tap(waiting, 0);
        drain();
        // Closing the wait gives the form back at once, although the result is still on its way.
        EXPECT_FALSE(form->isOrderPending());
        EXPECT_TRUE(form->repayButton()->isEnabled());
        EXPECT_EQ(alertWith(QStringLiteral("委托请求已发送，请查询当日委托，确认是否成功提交")), nullptr);
        // Another request takes the held reply along.
        TradeCatalogue::Instance()->request12132("0", "1");
        ASSERT_TRUE(settle([&] { return alertStarting(kSuccess) != nullptr; }));
        stopHolding();
        drain();
        // Counted over all visible alerts, because finding one success alert would not reveal a
        // second copy of it.
        int shown = 0;
        for (AlertView* alert : AlertView::visibleAlerts())
            shown += alert->message().startsWith(kSuccess) ? 1 : 0;
        EXPECT_EQ(shown, 1);
    };

    openFromMenu(QStringLiteral("现金还款"), cash());
    ASSERT_TRUE(settle([&] { return !cash()->tx3()->text().isEmpty(); }));
    cash()->tx4()->setText(QStringLiteral("100.00"));
    cash()->repayButton()->sendActionsForControlEvents(Control::TouchUpInside);
    closeTheWait(cash());
    // The cash form stays open after the wait is closed; the securities form below goes back to
    // the menu.
    EXPECT_EQ(top(), cash());
    dismissAll();
    backToMenu();

    openFromMenu(QStringLiteral("现券还券"), coupons());
    typeInto(coupons()->tx1(), coupons()->tsname(), QStringLiteral("000001"));
    ASSERT_TRUE(settle([&] { return !coupons()->tx5()->text().isEmpty(); }));
    coupons()->tx3()->setText(QStringLiteral("100"));
    coupons()->repayButton()->sendActionsForControlEvents(Control::TouchUpInside);
    closeTheWait(coupons());
    EXPECT_EQ(top(), menu());
}

// The server's refusals show its text, one per business and repayment.
// A repayment form's amounts lost on the link: "-" and the notice over the
// form after the time-out, not before; the repayment button asks again and
// sends nothing without its amount.
TEST_F(MarginOrderTest, ARepaymentFormsLostAmountsEndTheirWaitAndAreAskedAgain)
{
    constexpr int kAmounts = 12124;
    // One repayment form with the way to read its available amount and to make it ask. The cash
    // form asks on opening, so its ask does nothing; the securities form needs a code first.
    struct Road {
        const char* label;
        RepayForm* form;
        std::function<QString()> available;
        std::function<void()> ask;  // what asks for the amounts once open
    };
    CashRepayments* cashForm = cash();
    Coupons* couponsForm = coupons();
    const Road roads[] = {
        {"现金还款", cashForm, [=] { return cashForm->tx5()->text(); }, [] {}},
        {"现券还券", couponsForm, [=] { return couponsForm->tx5()->text(); },
         [&] { typeInto(couponsForm->tx1(), couponsForm->tsname(), QStringLiteral("000001")); }},
    };
    // Stands in for real time, so the time-out can be passed without waiting for it.
    FakeClock clock;
    for (const Road& road : roads) {
        SCOPED_TRACE(road.label);
        // Set before the form opens, as the cash form sends its request right then.
        holdAnswer(kAmounts, true);
        int asked = requestCount(kAmounts);
        openFromMenu(QString::fromUtf8(road.label), road.form);
        road.ask();
        // The peer has read the request, so what is lost is the answer and not the question.
        ASSERT_TRUE(peerRead(kAmounts, asked + 1));
        EXPECT_TRUE(road.form->isAwaitingMaximum());
        expectMaximumLost(clock, road.form->view(), road.available, [&] { return road.form->isAwaitingMaximum(); });
        // Moves past the time the notice stays up, so it is gone before the second attempt.
        clock.advance(ViewControllerHUD::kTimeoutNoticeSeconds + 1);
        drain();

        holdAnswer(kAmounts, false);
        // Taken anew, because the first, unanswered request has been counted as well.
        asked = requestCount(kAmounts);
        const int repayments = requestCount(12026);
        // No amount has been entered. The press therefore has to fetch the amounts again and must
        // not send a repayment.
        road.form->repayButton()->sendActionsForControlEvents(Control::TouchUpInside);
        ASSERT_TRUE(peerRead(kAmounts, asked + 1));
        ASSERT_TRUE(settle([&] { return !road.form->isAwaitingMaximum(); }));
        EXPECT_FALSE(road.available().isEmpty());
        // Not empty is not enough, since the lost state itself shows a text, the "-" of
        // kNoMaximum.
        EXPECT_NE(road.available(), tradekit::MaximumWait::kNoMaximum);
        dismissAll();
        EXPECT_EQ(requestCount(12026), repayments);
        backToMenu();
    }
}

TEST_F(MarginOrderTest, NumberFieldsHoldWhatTheRequestCarriesAndRefuseTheRestWhole)
{
    // Chosen to expose a detour through floating point: near this size a double moves in steps of
    // 0.25, so .78 would come back as .75. The text must reach both confirmation and request digit
    // for digit.
    const QString price = QStringLiteral("1234567890123456.78");
    const QString quantity = numberfield::longest();
    // The confirmation shows each value, the request carries it; then the
    // result comes (the peer refuses the sums).
    const auto expectConfirmedAndSent = [&](Button* button, const std::function<AlertView*()>& shown,
                                            const std::function<bool()>& pending,
                                            const QList<std::pair<QString, QString>>& lines, int function,
                                            const QList<std::pair<const char*, QString>>& fields) {
        button->sendActionsForControlEvents(Control::TouchUpInside);
        AlertView* confirmation = shown();
        ASSERT_NE(confirmation, nullptr);
        for (const auto& [label, value] : lines)
            EXPECT_TRUE(numberfield::showsLine(confirmation, label, value)) << qPrintable(confirmation->message());
        tap(confirmation, 1);
        for (const auto& [tag, value] : fields)
            ASSERT_TRUE(settle([&] { return fieldOf(lastRequest(function), tag) == value; }))
                << tag << ": " << qPrintable(fieldOf(lastRequest(function), tag));
        // The result is awaited before anything is dismissed, so a late alert cannot fall into the
        // next form's checks.
        ASSERT_TRUE(settle([&] { return !pending(); }));
        dismissAll();
    };

    // 融资买入: price and quantity.
    openCredit(QStringLiteral("融资买入"));
    MarginTransaction* form = credit();
    typeCreditCode(QStringLiteral("600000"));
    // The field takes the focus first, because the helpers below enter text the way a user types
    // it.
    ASSERT_TRUE(form->tfPrice()->textField()->becomeFirstResponder());
    numberfield::expectRefused(form->tfPrice(), QStringLiteral("10.31"));
    ASSERT_TRUE(form->tfNumber()->textField()->becomeFirstResponder());
    numberfield::expectRefused(form->tfNumber(), QStringLiteral("100"));
    // Both fields are filled to the limit together, so one order carries both long values.
    numberfield::typeFull(form->tfPrice(), price);
    numberfield::typeFull(form->tfNumber(), quantity);
    expectConfirmedAndSent(form->entrustBtn(), [&] { return form->alertMsg(); },
                           [&] { return form->isOrderPending(); },
                           {{QStringLiteral("委托价格"), price}, {QStringLiteral("委托数量"), quantity}}, 12026,
                           {{"1041", price}, {"1040", quantity}});
    backToMenu();

    // 现金还款: the amount.
    CashRepayments* cashForm = cash();
    openFromMenu(QStringLiteral("现金还款"), cashForm);
    ASSERT_TRUE(settle([&] { return !cashForm->tx3()->text().isEmpty(); }));
    ASSERT_TRUE(cashForm->tx4()->becomeFirstResponder());
    numberfield::expectRefused(cashForm->tx4(), QStringLiteral("1000.00"));
    numberfield::typeFull(cashForm->tx4(), price);
    EXPECT_EQ(cashForm->tx4()->text(), price);
    expectConfirmedAndSent(cashForm->repayButton(), [&] { return cashForm->alertMsg(); },
                           [&] { return cashForm->isOrderPending(); }, {{QStringLiteral("还款金额"), price}}, 12026,
                           {{"1041", price}});
}

TEST_F(MarginOrderTest, RefusalsShowTheServerText)
{
    struct Refusal {
        const char* label;
        const char* code;
        const char* quantity;
        const char* text;
    };
    // Each row passes the form's own checks and is turned down by the server. For example, 5000
    // shares of 600036 are offered while the collateral sell shows a holding of 1000.
    const Refusal credits[] = {
        {"融资买入", "600519", "200", "超过可用融资额度"},
        {"融券卖出", "600519", "100", "该证券不是融券标的"},
        {"卖券还款", "600036", "5000", "可卖数量不足"},
        {"买券还券", "600519", "1000", "可用资金不足"},
    };
    for (const Refusal& r : credits) {
        SCOPED_TRACE(r.label);
        openCredit(QString::fromUtf8(r.label));
        typeCreditCode(QString::fromLatin1(r.code));
        credit()->tfNumber()->textField()->setText(QString::fromLatin1(r.quantity));
        credit()->entrustBtn()->sendActionsForControlEvents(Control::TouchUpInside);
        tap(credit()->alertMsg(), 1);
        ASSERT_TRUE(waitForAlert(QString::fromUtf8(r.text)));
        // After a refusal the form must be ready for another try: no longer pending, button
        // enabled.
        EXPECT_FALSE(credit()->isOrderPending());
        EXPECT_TRUE(credit()->entrustBtn()->isEnabled());
        dismissAll();
        // A refused order leaves the form open, unlike a successful one, so the test has to go
        // back itself.
        navigation->popViewController(false);
        drain();
    }

    openFromMenu(QStringLiteral("现金还款"), cash());
    // More than the 9774.00 owed, which the form lets through and the server refuses.
    cash()->tx4()->setText(QStringLiteral("20000.00"));
    cash()->repayButton()->sendActionsForControlEvents(Control::TouchUpInside);
    tap(cash()->alertMsg(), 1);
    EXPECT_TRUE(waitForAlert(QStringLiteral("还款金额大于负债金额")));
    dismissAll();
    navigation->popViewController(false);
    drain();

    openFromMenu(QStringLiteral("现券还券"), coupons());
    typeInto(coupons()->tx1(), coupons()->tsname(), QStringLiteral("000001"));
    // 600 against the 500 shares owed.
    coupons()->tx3()->setText(QStringLiteral("600"));
    coupons()->repayButton()->sendActionsForControlEvents(Control::TouchUpInside);
    tap(coupons()->alertMsg(), 1);
    EXPECT_TRUE(waitForAlert(QStringLiteral("还券数量大于负债数量")));
    EXPECT_FALSE(coupons()->isOrderPending());
}

// Bad input shows the form's message and sends nothing (the peer's log).
TEST_F(MarginOrderTest, BadInputShowsTheMessageAndSendsNothing)
{
    // The field contents and the message they must produce. Each row breaks one rule, so the
    // message can be tied to a single field.
    struct Entry {
        const char* code;
        const char* price;
        const char* quantity;
        const char* message;
    };
    // The five-digit 60000 stands for an incomplete code, which has its own message apart from the
    // empty one.
    const Entry creditEntries[] = {
        {"", "10.00", "100", "  股票代码必须填写。"},
        {"600000", "", "100", "  价格必须填写。"},
        {"600000", "10.00", "", "  数量必须填写。"},
        {"60000", "10.00", "100", "  股票代码须为完整 6 位。"},
    };
    // Taken once before all entries: the credit orders and both repayments share this function, so
    // one comparison at the end covers them together.
    const int orders = requestCount(12026);
    for (const CreditCase& business : kCreditCases) {
        openCredit(QString::fromUtf8(business.label));
        for (const Entry& e : creditEntries) {
            SCOPED_TRACE(std::string(business.label) + " " + e.message);
            // All three fields are set for every entry, empty ones too, so nothing is left over
            // from the entry before.
            credit()->tfStockCode()->setText(QString::fromLatin1(e.code));
            credit()->tfPrice()->textField()->setText(QString::fromLatin1(e.price));
            credit()->tfNumber()->textField()->setText(QString::fromLatin1(e.quantity));
            credit()->entrustBtn()->sendActionsForControlEvents(Control::TouchUpInside);
            // Looked up without waiting, since the form checks its input itself and no reply is
            // involved. The leading spaces belong to the text.
            EXPECT_NE(alertWith(QString::fromUtf8(e.message)), nullptr);
            dismissAll();
        }
        navigation->popViewController(false);
        drain();
    }

    // The collateral form names the buy in its texts, for a sell too.
    const Entry collateralEntries[] = {
        {"", "10.00", "100", "  股票代码必须填写。"},
        {"600000", "", "100", "  买入价格必须填写。"},
        {"600000", "10.00", "", "  买入数量必须填写。"},
        {"60000", "10.00", "100", "  股票代码须为完整 6 位。"},
    };
    // Collateral orders go out under another function and need a count of their own.
    const int collateralOrders = requestCount(12134);
    for (const char* label : {"普通买入", "普通卖出"}) {
        openFromMenu(QString::fromUtf8(label), collateral());
        for (const Entry& e : collateralEntries) {
            SCOPED_TRACE(std::string(label) + " " + e.message);
            collateral()->tfStockCode()->setText(QString::fromLatin1(e.code));
            collateral()->tfPrice()->textField()->setText(QString::fromLatin1(e.price));
            collateral()->tfNumber()->textField()->setText(QString::fromLatin1(e.quantity));
            collateral()->entrustBtn()->sendActionsForControlEvents(Control::TouchUpInside);
            EXPECT_NE(alertWith(QString::fromUtf8(e.message)), nullptr);
            dismissAll();
        }
        navigation->popViewController(false);
        drain();
    }

    // The cash form is opened and pressed as it is, with no amount entered.
    openFromMenu(QStringLiteral("现金还款"), cash());
    cash()->repayButton()->sendActionsForControlEvents(Control::TouchUpInside);
    EXPECT_NE(alertWith(QStringLiteral("  还款金额必须填写。")), nullptr);
    dismissAll();
    navigation->popViewController(false);
    drain();

    // The securities repayment has no price field, so that column stays empty and is not used in
    // the loop.
    const Entry returnEntries[] = {
        {"", "", "100", "  股票代码必须填写。"},
        {"000001", "", "", "  数量必须填写。"},
        {"00000", "", "100", "  股票代码须为完整 6 位。"},
    };
    openFromMenu(QStringLiteral("现券还券"), coupons());
    for (const Entry& e : returnEntries) {
        SCOPED_TRACE(e.message);
        coupons()->tx1()->setText(QString::fromLatin1(e.code));
        coupons()->tx3()->setText(QString::fromLatin1(e.quantity));
        coupons()->repayButton()->sendActionsForControlEvents(Control::TouchUpInside);
        EXPECT_NE(alertWith(QString::fromUtf8(e.message)), nullptr);
        dismissAll();
    }
    // Compared after all forms are done, so a single order slipping out of any entry above makes
    // the counts differ.
    EXPECT_EQ(requestCount(12026), orders);
    EXPECT_EQ(requestCount(12134), collateralOrders);
}

} // namespace

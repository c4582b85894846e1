// The reserved withdrawals against the trading peer: a new reservation from
// the reservation list's button, the list showing it, its amount changed
// from the list's row; the dates of a product, bad input, a refusal.

#include "ui/trade-repurchase/WTPRCollectionTableView.h"
#include "ui/trade-repurchase/WTPriceRepurchaseController.h"
#include "ui/trade-wealth/CashWithdrawalForms.h"

#include "CashWealthTestSupport.h"
#include "../trade-kit/NumberFieldCheck.h"

#include <functional>

namespace cashtest {
namespace {

// Drives reserved withdrawals from the reservation list to the peer's book and back. The peer
// tests reach a form through the list's button or a slot switch, work its controls, then compare
// the screen with the fields of the last 12312 request. A new reservation and a change of amount
// share that request and differ in field 1026, "0" for the first and "1" for the second. Answers
// come asynchronously, so a check that rests on one follows a settle or a waitFor call. The dates
// test needs no peer and calls the splitting function directly.
class CashWithdrawalPeerTest : public CashWealthPeerTest {
protected:
    WTPriceRepurchaseController* host() { return screen<WTPriceRepurchaseController>(tradeslot::kPriceRepurchaseList); }
    WTAddNewOrderMoney* newForm() { return screen<WTAddNewOrderMoney>(tradeslot::kNewReservedWithdrawal); }
    WTModifyMoneyAmount* changeForm() { return screen<WTModifyMoneyAmount>(tradeslot::kReservedAmountChange); }

    // The reservation list of screen 49 with its first page.
    WTPRCollectionTableView* reservations()
    {
        // The switch is skipped when the list is already on top, as after a form was left; the
        // wait for the reply runs either way.
        if (top() != host()) {
            mgr()->switchCurView(tradeslot::kPriceRepurchaseList, 14);
            if (!waitForTop(host()))
                return nullptr;
        }
        WTPRCollectionTableView* list = nullptr;
        // The outcome of the wait is not reported: after a time-out the caller gets the pointer
        // last seen, which is null if the list view was not there. Callers therefore check for
        // null first.
        settle([&] {
            list = host()->listRowView();
            return list && !list->isAwaitingReply();
        });
        return list;
    }
    // The new-reservation form from the list's button, its products filled.
    bool openNewForm()
    {
        // The order counts: reservations() brings the host to the top before its button is looked
        // up. Failures are added with ADD_FAILURE because the ASSERT macros cannot be used in a
        // function that returns a value.
        if (!reservations() || !host()->withdrawalButton()) {
            ADD_FAILURE() << "no reservation list or button";
            return false;
        }
        host()->withdrawalButton()->sendActionsForControlEvents(Control::TouchUpInside);
        if (!waitForTop(newForm())) {
            ADD_FAILURE() << "53 not on top";
            return false;
        }
        // Both waits run and report before the return, so a failed run tells which of the two
        // stayed empty.
        const bool filled = settle([&] { return !newForm()->productList()->list().isEmpty(); });
        EXPECT_TRUE(filled) << "no products";
        const bool funds = settle([&] { return !newForm()->fundsField()->text().isEmpty(); });
        EXPECT_TRUE(funds) << "no funds";
        return filled && funds;
    }
};

TEST(CashWithdrawalDatesTest, DatesAreThePiecesEachFollowedByTheEndMark)
{
    const QChar end(0x02);
    struct Case {
        QString value;
        QStringList dates;
    };
    // A piece counts once a mark closes it. Two closed pieces give two dates; without the last
    // mark the second is dropped; two marks in a row enclose an empty piece, which is skipped;
    // eight digits with no mark give no date at all.
    const Case cases[] = {
        {QStringLiteral("20240318") + end + QStringLiteral("20240325") + end,
         {QStringLiteral("20240318"), QStringLiteral("20240325")}},
        {QStringLiteral("20240318") + end + QStringLiteral("20240325"), {QStringLiteral("20240318")}},
        {QStringLiteral("20240318") + end + end + QStringLiteral("20240401") + end,
         {QStringLiteral("20240318"), QStringLiteral("20240401")}},
        {QString(), {}},
        {QStringLiteral("20240318"), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cashWithdrawalDates(c.value), c.dates) << c.value.toStdString();
}

// Follows one reservation from a refused empty amount to a changed one. Each step builds on the
// row made before it, and the list must hold one row both before and after the change, since a
// change must not add a second reservation.
TEST_F(CashWithdrawalPeerTest, NewReservationIsListedAndItsAmountChanges)
{
    logIn();
    ASSERT_TRUE(openNewForm());
    EXPECT_EQ(newForm()->title(), QStringLiteral("新增预约取款"));
    EXPECT_EQ(newForm()->productList()->list(), QStringList{QStringLiteral("880002")});
    // The extra parentheses keep the macro from taking the commas between the braces as separators
    // of its own arguments.
    EXPECT_EQ(newForm()->dateList()->list(), (QStringList{QStringLiteral("20240319"), QStringLiteral("20240326")}));
    EXPECT_EQ(newForm()->dateList()->textField()->text(), QStringLiteral("20240319"));
    // The products' list lies under the rows and still takes its touches.
    WTPRCollectionTableView* products = newForm()->listRowView();
    ASSERT_NE(products, nullptr);
    View* touched = newForm()->view()->hitTest(products->frame().center());
    EXPECT_TRUE(touched && (touched == products || touched->isDescendantOfView(products)));
    // No amount: the message, nothing sent.
    const int before = requestCount(12312);
    newForm()->iconAction();
    EXPECT_TRUE(waitForAlert(QStringLiteral("取款金额必须填写。")));
    EXPECT_EQ(requestCount(12312), before);
    dismissAll();

    // Takes the second date, not the preselected one, so that 20240326 in the request proves the
    // choice was carried.
    pick(newForm()->dateList(), 1);
    newForm()->amountField()->setText(QStringLiteral("3000"));
    newForm()->iconAction();
    // Checked without a wait: the confirmation has to stand as soon as iconAction() returns.
    ASSERT_NE(newForm()->alertMsg(), nullptr);
    EXPECT_EQ(newForm()->alertMsg()->title(), QStringLiteral("委托确认信息"));
    EXPECT_EQ(newForm()->alertMsg()->message(),
              QStringLiteral("产品代码：880002\n预约取款金额：3000\n取款日期：20240326\n   是否交易？\n"));
    shot(QStringLiteral("trade_wealth_cash_withdrawal_new"), newForm()->alertMsg());
    tap(newForm()->alertMsg(), 1);
    ASSERT_TRUE(settle([&] { return newForm()->okmsg() != nullptr; }));
    EXPECT_EQ(newForm()->okmsg()->message(), QStringLiteral("预约取款成功，20240326取款3000.00元"));
    const QJsonObject request = lastRequest(12312);
    // The amount goes out as typed, "3000", while the success message and the list's cell show it
    // as 3000.00.
    EXPECT_EQ(fieldOf(request, "1192"), QStringLiteral("3000"));
    EXPECT_EQ(fieldOf(request, "1287"), QStringLiteral("20240326"));
    EXPECT_EQ(fieldOf(request, "1800"), QStringLiteral("W880002"));
    EXPECT_EQ(fieldOf(request, "1090"), QStringLiteral("880002"));
    EXPECT_EQ(fieldOf(request, "1026"), QStringLiteral("0"));
    // Its button leaves the form: the list shows the reservation.
    tap(newForm()->okmsg(), 0);
    ASSERT_TRUE(waitForTop(host()));
    WTPRCollectionTableView* list = reservations();
    ASSERT_NE(list, nullptr);
    // Fatal, because the cells of row 0 are read next.
    ASSERT_EQ(list->rows().size(), 1);
    EXPECT_EQ(cell(list, 0, "1287"), QStringLiteral("20240326"));
    EXPECT_EQ(cell(list, 0, "1192"), QStringLiteral("3000.00"));
    shot(QStringLiteral("trade_wealth_cash_withdrawal_list"));

    // 修改金额 of the row: the change of its amount.
    tapRow(list, 0);
    ASSERT_NE(list->detailAlert(), nullptr);
    EXPECT_EQ(list->detailAlert()->title(), QStringLiteral("澄益汇预约取款"));
    tap(list->detailAlert(), 2);
    ASSERT_TRUE(waitForTop(changeForm()));
    ASSERT_TRUE(settle([&] { return !changeForm()->fundsField()->text().isEmpty(); }));
    EXPECT_EQ(changeForm()->dateField()->text(), QStringLiteral("20240326"));
    // Asks the form's own check instead of typing: "4a" has to fail for its letter and "4.5.0" for
    // its second point.
    EXPECT_FALSE(changeForm()->shouldChangeCharacters(*changeForm()->amountField(), 0, 0, QStringLiteral("4a")));
    EXPECT_FALSE(changeForm()->shouldChangeCharacters(*changeForm()->amountField(), 0, 0, QStringLiteral("4.5.0")));
    changeForm()->amountField()->setText(QStringLiteral("4500"));
    changeForm()->iconAction();
    ASSERT_NE(changeForm()->alertMsg(), nullptr);
    // Compares just the start, since the available sum follows and is not fixed by this test.
    EXPECT_TRUE(changeForm()->alertMsg()->message().startsWith(QStringLiteral("预约日期：20240326\n可用金额：")));
    shot(QStringLiteral("trade_wealth_cash_withdrawal_change"), changeForm()->alertMsg());
    tap(changeForm()->alertMsg(), 1);
    ASSERT_TRUE(settle([&] { return changeForm()->okmsg() != nullptr; }));
    EXPECT_EQ(changeForm()->okmsg()->message(), QStringLiteral("预约金额已修改为4500.00元"));
    EXPECT_EQ(fieldOf(lastRequest(12312), "1026"), QStringLiteral("1"));
    // The catalogue is a shared instance, so the type set there outlives the form; after a change
    // of amount it has to be this form's constant.
    EXPECT_EQ(TradeCatalogue::Instance()->TYPE12312, WTModifyMoneyAmount::kNoScreensType);
    tap(changeForm()->okmsg(), 0);
    ASSERT_TRUE(waitForTop(host()));
    list = reservations();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->rows().size(), 1);
    EXPECT_EQ(cell(list, 0, "1192"), QStringLiteral("4500.00"));
}

// The available funds of both forms lost on the link: "-" and the notice
// over the form after the time-out, not before, and the new form's
// products filled all the same; the form's button asks again and sends
// nothing.
TEST_F(CashWithdrawalPeerTest, LostFundsEndTheirWaitAndAreAskedAgain)
{
    constexpr int kFunds = 11104;
    // One way to open each form, returned as the common base so that the same checks run on both.
    struct Road {
        const char* name;
        std::function<CashWithdrawalForm*()> open;
    };
    const Road roads[] = {
        {"new", [this]() -> CashWithdrawalForm* {
             // Relies on the list being on top already, which the loop's reservations() call sees
             // to.
             host()->withdrawalButton()->sendActionsForControlEvents(Control::TouchUpInside);
             if (!waitForTop(newForm()))
                 return nullptr;
             // The products come with the funds' answer, or with its loss.
             settle([&] { return newForm()->listRowView() && !newForm()->listRowView()->isAwaitingReply(); });
             return newForm();
         }},
        {"change", [this]() -> CashWithdrawalForm* {
             // Opened straight by its slot, with no row chosen first, as just the funds matter
             // here.
             mgr()->switchCurView(tradeslot::kReservedAmountChange);
             return waitForTop(changeForm()) ? changeForm() : nullptr;
         }},
    };
    logIn();
    FakeClock clock;
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        ASSERT_NE(reservations(), nullptr);
        // Held back before the form opens, because opening it is what asks for the funds; the
        // count is taken here for the same reason.
        holdAnswer(kFunds, true);
        const int asked = requestCount(kFunds);
        CashWithdrawalForm* form = road.open();
        ASSERT_NE(form, nullptr);
        // Waits until the peer has read the request, so that the clock is moved for a question
        // really on its way.
        ASSERT_TRUE(peerRead(kFunds, asked + 1));
        const auto awaiting = [&] { return form->isAwaitingFunds(); };
        EXPECT_TRUE(awaiting());
        expectMaximumLost(clock, form->view(), [&] { return form->fundsField()->text(); }, awaiting);
        if (form == newForm()) {
            EXPECT_EQ(newForm()->productList()->list(), QStringList{QStringLiteral("880002")});
        }
        // Goes one second past the notice's life, so that the notice is gone before the button is
        // pressed.
        clock.advance(ViewControllerHUD::kTimeoutNoticeSeconds + 1);
        drain();

        // The last argument counts 12312 requests: the press must ask for the funds and place no
        // reservation.
        expectAskedAgain(kFunds, [&] { form->iconAction(); }, awaiting, [&] { return form->fundsField()->text(); },
                         [&] { return requestCount(12312); });
    }
}

TEST_F(CashWithdrawalPeerTest, TheAmountHoldsWhatTheRequestCarriesAndRefusesTheRestWhole)
{
    logIn();
    ASSERT_TRUE(openNewForm());
    TextField* amount = newForm()->amountField();
    ASSERT_TRUE(amount->becomeFirstResponder());
    numberfield::expectRefused(amount, QStringLiteral("3000"));
    // Nineteen digits before the point are too many. The field must stay empty and not keep a
    // shortened amount, which would be a different sum.
    numberfield::paste(amount, QStringLiteral("1234567890123456789.00"));
    EXPECT_EQ(amount->text(), QString());

    // Sixteen digits, a point and two decimals. Eighteen significant digits are more than a double
    // holds reliably, so the comparisons on the form, in the confirmation and in the request are
    // made on text.
    const QString most = QStringLiteral("1234567890123456.55");
    numberfield::typeFull(amount, most);
    EXPECT_EQ(amount->text(), most);
    shot(QStringLiteral("trade_wealth_cash_withdrawal_longest_amount"));
    newForm()->iconAction();
    ASSERT_NE(newForm()->alertMsg(), nullptr);
    EXPECT_TRUE(numberfield::showsLine(newForm()->alertMsg(), QStringLiteral("预约取款金额"), most));
    tap(newForm()->alertMsg(), 1);
    ASSERT_TRUE(settle([&] { return fieldOf(lastRequest(12312), "1192") == most; }))
        << qPrintable(fieldOf(lastRequest(12312), "1192"));
    // The answer's content is not checked, but it is awaited so that its message is there for
    // dismissAll() to close.
    ASSERT_TRUE(settle([&] { return !newForm()->isPending(); }));
    dismissAll();
}

TEST_F(CashWithdrawalPeerTest, AnotherProductTakesItsOwnFirstDateAndTheServerRefusesAZeroAmount)
{
    openCashMenu();
    // A second contract: the form then offers two products.
    enter(QStringLiteral("开通汀兰盈"), opening());
    ASSERT_TRUE(settle([&] { return !opening()->productList()->list().isEmpty(); }));
    opening()->item0pressed();
    tap(opening()->confirmation(), 1);
    ASSERT_TRUE(waitForAlertStarting(QStringLiteral("  澈泉通开通请求提交成功。")));
    dismissAll();
    ASSERT_TRUE(openNewForm());
    ASSERT_EQ(newForm()->productList()->list(), (QStringList{QStringLiteral("880001"), QStringLiteral("880002")}));
    EXPECT_EQ(newForm()->dateList()->textField()->text(), QStringLiteral("20240318"));
    // 20240401 belongs to the first product alone, so keeping it after the change of product would
    // show up.
    pick(newForm()->dateList(), 2);
    EXPECT_EQ(newForm()->dateList()->textField()->text(), QStringLiteral("20240401"));
    // The second product does not offer 20240401: its own first date stands.
    pick(newForm()->productList(), 1);
    EXPECT_EQ(newForm()->currentrow(), 1);
    EXPECT_EQ(newForm()->dateList()->textField()->text(), QStringLiteral("20240319"));
    // "0" is not empty and so passes the form's own check; the refusal has to come from the peer.
    newForm()->amountField()->setText(QStringLiteral("0"));
    newForm()->iconAction();
    tap(newForm()->alertMsg(), 1);
    EXPECT_TRUE(waitForAlert(QStringLiteral("金额无效")));
    EXPECT_EQ(fieldOf(lastRequest(12312), "1287"), QStringLiteral("20240319"));
    // A refusal leaves the customer on the form.
    EXPECT_EQ(top(), newForm());
}

} // namespace
} // namespace cashtest

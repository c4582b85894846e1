// The collateral transfer against the peer: the second login to the
// ordinary account (92) asked once per trading login, refused with the
// server's text, asked again after a logout; the transfer form (93) both
// ways with the transferable quantity of the code and account, the
// contract number, the shares moved in the peer's books; the cancel from
// the list (33, list type 13) and the history (97); the firm's transfer
// form (42); the hosts of the liability lists (98, 137); bad input that
// sends nothing.

#include "MarginTestSupport.h"

#include "ui/trade-margin/CollateralTransferForms.h"

#include <functional>

namespace {

using namespace margintest;

// Compared with queries()->listType() once the menu row has opened the screen, so that the row
// tapped for a cancel is known to come from the transfer list and not from another list type.
constexpr int kTransferCancels = 13;

// Each test starts with the trading login made and the second login still missing, so its first
// openTransfer() gives the login screen. After a successful logInOrdinary() the same call gives
// the form, until a logout.
class CollateralTransferTest : public MarginPeerTest {
protected:
    void SetUp() override
    {
        // GoogleTest calls just the most derived SetUp(), so the base one has to be called here,
        // and before logInMargin() uses the fixture.
        MarginPeerTest::SetUp();
        logInMargin();
    }
    CollateralTransferLogin* secondLogin() { return screen<CollateralTransferLogin>(tradeslot::kCollateralLogin); }
    NewCollateralTransfer* form() { return screen<NewCollateralTransfer>(tradeslot::kCollateralTransfer); }
    // The margin menu's row; the login or the form comes up.
    ViewController* openTransfer()
    {
        // Leaving the old screen first matters: with the login or the form still on top from an
        // earlier step, the settle below would end at once, before the menu row had done anything.
        backToMenu();
        menu()->marginMenuEnter(QStringLiteral("担保品划转"));
        // Returns whichever of the two screens came up, for the test to compare, or nullptr when
        // neither did in time, which fails that comparison.
        return settle([&] { return top() == secondLogin() || top() == form(); }) ? top() : nullptr;
    }
    void logInOrdinary(const QString& password)
    {
        // setText() replaces whatever was typed before. The method returns right after the press,
        // so a test can look at the waiting state or keep the answer held; the callers do their
        // own waiting.
        secondLogin()->txPassword()->setText(password);
        secondLogin()->btn1()->sendActionsForControlEvents(Control::TouchUpInside);
    }
    // Shares of 600000 and 600036 held by an account.
    int held(const QString& account, const QString& code)
    {
        // Reads the peer's positions, not the client's copy, so a changed figure proves that the
        // transfer was booked. An account without a position in the code counts as 0.
        for (const QJsonValue& p : book(account).value(QStringLiteral("positions")).toArray()) {
            if (p.toObject().value(QStringLiteral("code")).toString() == code)
                return p.toObject().value(QStringLiteral("quantity")).toInt();
        }
        return 0;
    }
    static void choose(EntrustDropDownList* list, int row)
    {
        // The list is unfolded before the row is reported, as a user would do it. Rows count from
        // 0: on the transfer form row 0 moves shares out to the ordinary account and row 1 moves
        // them in.
        list->setShowList(true);
        list->didSelectRow(*list->listView(), IndexPath{0, row});
    }
    // Direction row, code typed (waiting for the transferable quantity),
    // quantity, "确定": the confirmation.
    AlertView* fillForm(int direction, const QString& code, const QString& quantity)
    {
        // The direction has to be chosen before the code is typed, because it decides which
        // request asks for the quantity: 11146 for row 1 (in), 12130 for row 0 (out).
        choose(form()->directionList(), direction);
        form()->codeField()->becomeFirstResponder();
        // The code is inserted as typing into the focused field, since that is what makes the form
        // ask for the transferable quantity. The bad-input test uses setText() and needs no such
        // answer.
        form()->codeField()->insertText(code);
        // Any text ends this wait, also the "-" shown when the quantity was lost, so a test that
        // depends on the figure checks it itself. A label that stays empty gives nullptr.
        if (!settle([&] { return !form()->availableLabel()->text().isEmpty(); }))
            return nullptr;
        form()->amountField()->setText(quantity);
        // This button is pressed with TouchDown, unlike the login's, which takes TouchUpInside.
        // The alert is read without waiting, so the confirmation has to be made while the press is
        // handled.
        form()->submitButton()->sendActionsForControlEvents(Control::TouchDown);
        return form()->alertMsg();
    }
};

TEST_F(CollateralTransferTest, TheSecondLoginIsAskedOncePerTradingLogin)
{
    ASSERT_EQ(openTransfer(), secondLogin());
    EXPECT_EQ(secondLogin()->title(), QStringLiteral("担保品划转"));
    EXPECT_EQ(secondLogin()->txAccount()->text(), QStringLiteral("10001000"));
    EXPECT_TRUE(secondLogin()->txPassword()->isSecureTextEntry());
    // Filled in for the screenshot, to show the masked text. logInOrdinary() below replaces it, so
    // "111" is not sent.
    secondLogin()->txPassword()->setText(QStringLiteral("111"));
    saveScreenshot(navigation->view(), QStringLiteral("trade_margin_collateral_login"));

    // A wrong password: the server's text, the screen stays.
    logInOrdinary(QStringLiteral("000000"));
    // Both conditions are needed: the server's text has come, and the "waiting" state is over, so
    // the checks after it see the screen at rest.
    ASSERT_TRUE(settle([&] { return alertTitled(QStringLiteral("提示信息")) && !secondLogin()->isWaiting(); }));
    EXPECT_NE(alertStarting(QStringLiteral("交易密码错误")), nullptr);
    EXPECT_EQ(fieldOf(lastRequest(12234), "1016"), QStringLiteral("10001000"));
    dismissAll();
    EXPECT_EQ(top(), secondLogin());
    // The refused password goes: typing again starts afresh.
    EXPECT_TRUE(secondLogin()->txPassword()->text().isEmpty());
    // The refused login stores no rows, so the two rows counted further down come from the
    // accepted login alone.
    EXPECT_TRUE(TradeCatalogue::Instance()->LIST12234.isEmpty());

    logInOrdinary(QStringLiteral("111111"));
    ASSERT_TRUE(waitForTop(form()));
    ASSERT_EQ(TradeCatalogue::Instance()->LIST12234.size(), 2);
    // The first row keeps in str1030 the same text as the password that was accepted, not the
    // refused 000000.
    EXPECT_EQ(TradeCatalogue::Instance()->LIST12234.first().str1030, QStringLiteral("111111"));
    EXPECT_EQ(form()->accountList()->textField()->text(), QStringLiteral("A123456789"));

    // Done in this login: straight to the form.
    EXPECT_EQ(openTransfer(), form());
    // Two requests in all: the refused login and the accepted one. Opening the transfer again
    // added none.
    EXPECT_EQ(requestCount(12234), 2);

    // A logout forgets it: the next trading login asks again.
    backToMenu();
    menu()->marginMenuEnter(QStringLiteral("退出"));
    tap(menu()->baseAlert(), 1);
    // The logout is complete when the flag is off and the root screen is back; logInMargin() below
    // starts from there.
    ASSERT_TRUE(settle([&] { return !trade->LoginOK && top() == root; }));
    EXPECT_TRUE(TradeCatalogue::Instance()->LIST12234.isEmpty());
    logInMargin();
    EXPECT_EQ(openTransfer(), secondLogin());
}

// The second login's answer lost on the link: "正在验证" closes after the
// time-out, not before, or at once when its link ends, with the notice over
// the screen; a late answer is not taken, and "确定" logs in again.
TEST_F(CollateralTransferTest, ALostSecondLoginEndsItsWaitAndTheButtonLogsInAgain)
{
    constexpr int kLogin = 12234;
    const QString waitingText = QStringLiteral("  正在验证，请稍后......");
    ASSERT_EQ(openTransfer(), secondLogin());
    // Held by pointer so that reset() can end the fake time before the last login, which then runs
    // in real time. A plain local would last until the end of the test.
    auto clock = std::make_unique<FakeClock>();
    // A running count, raised by one per round. With 0 logins before, the rounds wait for the
    // first and second request, and the login after the loop has to be the third.
    int asked = requestCount(kLogin);
    // The time-out round comes first and the link's end last, so the login after the loop also has
    // to work on from an ended link.
    for (const bool linkEnds : {false, true}) {
        SCOPED_TRACE(linkEnds ? "link ended" : "timed out");
        holdAnswer(kLogin, true);
        logInOrdinary(QStringLiteral("111111"));
        // Waits until the peer has the request before the time moves or the link ends, so that
        // what gets lost is the answer and not the request.
        ASSERT_TRUE(peerRead(kLogin, ++asked));
        EXPECT_TRUE(secondLogin()->isWaiting());
        if (linkEnds) {
            trade->aysncSock->EndInstance();
            // The fake clock is not moved here, so the wait has to end through the link alone and
            // not through its time-out.
            ASSERT_TRUE(settle([&] { return !secondLogin()->isWaiting(); }));
            EXPECT_EQ(alertWith(waitingText), nullptr);
        } else {
            expectAlertGoesAtTimeOut(*clock, waitingText, ViewControllerHUD::kTimeoutSeconds);
            EXPECT_FALSE(secondLogin()->isWaiting());
        }
        EXPECT_EQ(tradeui::timeoutNoticesOver(secondLogin()->view()), 1);
        EXPECT_EQ(top(), secondLogin());
        // Let go after the wait is over, so an answer sent now is late. The next round types into
        // the login screen again, so a late answer that opened the form would be noticed.
        holdAnswer(kLogin, false);
        // Moves past the notice's own display time. Otherwise the first round's notice would still
        // be up and the next round would count two instead of one.
        clock->advance(ViewControllerHUD::kTimeoutNoticeSeconds + 1);
        drain();
    }
    clock.reset();
    logInOrdinary(QStringLiteral("111111"));
    ASSERT_TRUE(waitForTop(form()));
    EXPECT_EQ(requestCount(kLogin), asked + 1);
}

// A wrong password's refusal held past the wait, the right one typed and
// sent behind it: the refusal, late, answers the first login only, and
// the second one's answer opens the form.
TEST_F(CollateralTransferTest, ALateRefusalOfAnEarlierLoginIsNotTakenForTheNext)
{
    constexpr int kLogin = 12234;
    ASSERT_EQ(openTransfer(), secondLogin());
    // A plain local is enough here: no step needs real time, so the fake clock may last to the end
    // of the test.
    FakeClock clock;
    const int asked = requestCount(kLogin);
    // Stays on across both logins, so both answers are outstanding together: the refusal of 000000
    // and, behind it, the acceptance of 111111.
    holdAnswer(kLogin, true);
    logInOrdinary(QStringLiteral("000000"));
    ASSERT_TRUE(peerRead(kLogin, asked + 1));
    expectAlertGoesAtTimeOut(clock, QStringLiteral("  正在验证，请稍后......"), ViewControllerHUD::kTimeoutSeconds);
    // Clears what the time-out left on the screen before the second password is typed.
    dismissAll();
    logInOrdinary(QStringLiteral("111111"));
    ASSERT_TRUE(peerRead(kLogin, asked + 2));
    holdAnswer(kLogin, false);
    ASSERT_TRUE(waitForTop(form()));
    // Looked for after the form is up, when the second login has been answered; the older refusal
    // must not have been shown on the way.
    EXPECT_EQ(alertStarting(QStringLiteral("交易密码错误")), nullptr);
    ASSERT_EQ(TradeCatalogue::Instance()->LIST12234.size(), 2);
    EXPECT_EQ(TradeCatalogue::Instance()->LIST12234.first().str1030, QStringLiteral("111111"));
}

TEST_F(CollateralTransferTest, TransfersMoveSharesBothWaysAndACancelMovesThemBack)
{
    ASSERT_EQ(openTransfer(), secondLogin());
    logInOrdinary(QStringLiteral("111111"));
    ASSERT_TRUE(waitForTop(form()));
    const QString ordinary = QStringLiteral("10001000");
    // Both holdings are noted first and later compared as differences, so the test does not depend
    // on how many shares the peer's books start with.
    const int ordinaryBefore = held(ordinary, QStringLiteral("600000"));
    const int creditBefore = held(kMarginAccount, QStringLiteral("600000"));

    // Ordinary to credit: the quantity is the ordinary account's holding.
    AlertView* confirm = fillForm(1, QStringLiteral("600000"), QStringLiteral("500"));
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(form()->availableCaption()->text(), QStringLiteral("可转入"));
    // The quantity request carries the ordinary account's A123456789 in 1019. In the transfer
    // itself, checked below, 1019 holds E123456789 and the A number moves to 1661.
    EXPECT_EQ(fieldOf(lastRequest(11146), "1019"), QStringLiteral("A123456789"));
    EXPECT_EQ(confirm->title(), QStringLiteral("担保品转入确认信息"));
    EXPECT_TRUE(confirm->message().contains(QStringLiteral("转入数量：500")));
    saveScreenshotWithAlert(navigation->view(), confirm, QStringLiteral("trade_margin_collateral_transfer_in"));
    tap(confirm, 1);
    // The contract number is kept because the cancel list and the history below find this transfer
    // by it.
    const QString into = awaitContract();
    ASSERT_FALSE(into.isEmpty());
    const QJsonObject sent = lastRequest(12150);
    // The direction as sent: "1" for a transfer in, "2" for the transfer out further down. These
    // differ from the list's row numbers, 1 and 0.
    EXPECT_EQ(fieldOf(sent, "1026"), QStringLiteral("1"));
    EXPECT_EQ(fieldOf(sent, "1019"), QStringLiteral("E123456789"));
    EXPECT_EQ(fieldOf(sent, "1661"), QStringLiteral("A123456789"));
    // The two checks belong together: 500 shares leave one account and the same 500 arrive in the
    // other, so the sum stays as it was.
    EXPECT_EQ(held(ordinary, QStringLiteral("600000")), ordinaryBefore - 500);
    EXPECT_EQ(held(kMarginAccount, QStringLiteral("600000")), creditBefore + 500);
    tap(alertStarting(kSuccess), 0);
    ASSERT_TRUE(waitForTop(menu()));

    // Credit to ordinary: the credit account's holding of this code.
    ASSERT_EQ(openTransfer(), form());
    confirm = fillForm(0, QStringLiteral("600036"), QStringLiteral("100"));
    ASSERT_NE(confirm, nullptr);
    // The credit account holds 1000 of 600036. The transfer of 100 leaves the 900 checked below in
    // the peer's books.
    EXPECT_EQ(form()->availableLabel()->text(), QStringLiteral("1000"));
    EXPECT_EQ(fieldOf(lastRequest(12130), "1036"), QStringLiteral("600036"));
    saveScreenshot(navigation->view(), QStringLiteral("trade_margin_collateral_transfer_out"));
    EXPECT_EQ(confirm->title(), QStringLiteral("担保品转出确认信息"));
    tap(confirm, 1);
    ASSERT_FALSE(awaitContract().isEmpty());
    EXPECT_EQ(fieldOf(lastRequest(12150), "1026"), QStringLiteral("2"));
    EXPECT_EQ(held(kMarginAccount, QStringLiteral("600036")), 900);
    dismissAll();

    // More than the account holds: the server's refusal.
    ASSERT_EQ(openTransfer(), form());
    confirm = fillForm(1, QStringLiteral("600000"), QStringLiteral("999999"));
    // The confirmation is expected even for 999999 shares: the refusal under test is the server's,
    // so the request has to go out.
    ASSERT_NE(confirm, nullptr);
    tap(confirm, 1);
    ASSERT_TRUE(waitForAlertStarting(QStringLiteral("可划转数量不足")));
    dismissAll();

    // The transfer in is cancelled from the list: the shares go back.
    backToMenu();
    menu()->marginMenuEnter(QStringLiteral("担保品划转撤单"));
    ASSERT_TRUE(waitForTop(queries()));
    ASSERT_EQ(queries()->listType(), kTransferCancels);
    WTMarginCollectionView* list = queries()->listView();
    ASSERT_TRUE(waitForList(list));
    // Looked up by contract number, not by position, because the transfer of 600036 was accepted
    // too and may be listed as well.
    const int row = rowWith(list, "1042", into);
    ASSERT_GE(row, 0);
    saveScreenshot(navigation->view(), QStringLiteral("trade_margin_collateral_cancels"));
    tapRow(list, row);
    ASSERT_NE(list->canclemsg(), nullptr);
    tap(list->canclemsg(), 1);
    // The result alert is waited for before the books are read, so the cancel has been answered by
    // then.
    ASSERT_TRUE(settle([&] { return list->cdMsg() != nullptr; }));
    EXPECT_EQ(fieldOf(lastRequest(12182), "1042"), into);
    // Back at the starting figure: 500 less from the transfer, 500 more from its cancel. The
    // transfer of 600036 is left as it is.
    EXPECT_EQ(held(ordinary, QStringLiteral("600000")), ordinaryBefore);
    EXPECT_EQ(held(kMarginAccount, QStringLiteral("600000")), creditBefore);
    dismissAll();

    // The history lists both, the cancelled one as such.
    backToMenu();
    menu()->marginMenuEnter(QStringLiteral("划转流水查询"));
    auto* history = screen<CollateralTransferHistoryController>(tradeslot::kCollateralHistory);
    ASSERT_TRUE(waitForTop(history));
    ASSERT_TRUE(waitForList(history->listView()));
    EXPECT_TRUE(history->title().startsWith(QStringLiteral("担保品划转流水查询 1 / 1")));
    const int cancelled = rowWith(history->listView(), "1042", into);
    ASSERT_GE(cancelled, 0);
    EXPECT_EQ(cell(history->listView(), cancelled, "1043"), QStringLiteral("已撤"));
    // Two accepted transfers make two rows. The one refused for 999999 shares left no entry, and
    // the cancel changed a row's state without adding one.
    EXPECT_EQ(history->listView()->rows().size(), 2);
    saveScreenshot(navigation->view(), QStringLiteral("trade_margin_collateral_history"));
}

TEST_F(CollateralTransferTest, TheFirmsFormSendsAQuotedCodeWithItsAccountsMarket)
{
    // One controller serves both menu rows, 担保品转入 and 担保品转出; the label used to open it sets the
    // direction.
    auto* entrust = screen<CollateralEntrustController>(tradeslot::kCollateralEntrust);
    const auto open = [&](const QString& label) {
        backToMenu();
        menu()->marginMenuEnter(label);
        return waitForTop(entrust);
    };
    const auto typeCode = [&](const QString& code) {
        entrust->tx3()->becomeFirstResponder();
        entrust->tx3()->insertText(code);
        // Waits for tx4 to be filled, so it has to be empty when a code is typed; text left from
        // an earlier code would end the wait at once.
        return settle([&] { return !entrust->tx4()->text().isEmpty(); });
    };
    // Without the second login the server refuses.
    ASSERT_TRUE(open(QStringLiteral("担保品转入")));
    EXPECT_EQ(entrust->title(), QStringLiteral("担保品转入"));
    EXPECT_EQ(entrust->tx0()->text(), QStringLiteral("普通转信用"));
    ASSERT_TRUE(typeCode(QStringLiteral("600000")));
    // The quantity request of this form marks the direction in 1026 with 7 (in) or 8 (out), while
    // the transfer itself uses 1 and 2.
    EXPECT_EQ(fieldOf(lastRequest(12124), "1026"), QStringLiteral("7"));
    // Nothing to move in before the ordinary account is known.
    EXPECT_EQ(entrust->tx4()->text(), QStringLiteral("0"));
    // More than the 0 on offer, and still sent: the test wants the server's answer about the
    // missing ordinary login.
    entrust->tx5()->setText(QStringLiteral("300"));
    saveScreenshot(navigation->view(), QStringLiteral("trade_margin_collateral_entrust_in"));
    entrust->iconAction();
    ASSERT_NE(entrust->alertMsg(), nullptr);
    tap(entrust->alertMsg(), 1);
    ASSERT_TRUE(waitForAlertStarting(QStringLiteral("请先登录普通账户")));
    dismissAll();

    ASSERT_EQ(openTransfer(), secondLogin());
    logInOrdinary(QStringLiteral("111111"));
    ASSERT_TRUE(waitForTop(form()));
    ASSERT_TRUE(open(QStringLiteral("担保品转出")));
    EXPECT_EQ(entrust->lb3()->text(), QStringLiteral("可  转  出"));
    // A code typed over without its quote is not sent.
    ASSERT_TRUE(typeCode(QStringLiteral("600036")));
    EXPECT_EQ(entrust->tx4()->text(), QStringLiteral("1000"));
    EXPECT_EQ(fieldOf(lastRequest(12124), "1026"), QStringLiteral("8"));
    // setText() changes the code without the typing that asks for its data, so the form still has
    // what belongs to 600036 when it is confirmed.
    entrust->tx3()->setText(QStringLiteral("600000"));
    entrust->tx5()->setText(QStringLiteral("100"));
    entrust->iconAction();
    EXPECT_NE(alertStarting(QStringLiteral("  证券代码尚无行情")), nullptr);
    dismissAll();
    // Both are emptied before typing again: insertText() would add to the old code, and the
    // quantity still in tx4 would end typeCode()'s wait too early.
    entrust->tx3()->setText(QString());
    entrust->tx4()->setText(QString());
    ASSERT_TRUE(typeCode(QStringLiteral("600036")));
    entrust->tx5()->setText(QStringLiteral("100"));
    entrust->iconAction();
    ASSERT_NE(entrust->alertMsg(), nullptr);
    EXPECT_EQ(entrust->alertMsg()->title(), QStringLiteral("担保品转出确认信息"));
    tap(entrust->alertMsg(), 1);
    ASSERT_FALSE(awaitContract().isEmpty());
    const QJsonObject sent = lastRequest(12150);
    EXPECT_EQ(fieldOf(sent, "1026"), QStringLiteral("2"));
    EXPECT_EQ(fieldOf(sent, "1019"), QStringLiteral("E123456789"));
    // The market sent has to be the first entry of GDYD1021. QList::value(0) gives an empty string
    // for an empty list instead of failing on the index.
    EXPECT_EQ(fieldOf(sent, "1021"), TradeDataEngine::Instance()->GDYD1021.value(0));
    EXPECT_EQ(held(kMarginAccount, QStringLiteral("600036")), 900);
    dismissAll();
    // Two requests went out: the one refused for lack of the ordinary login and the accepted one.
    // The code without a quote sent none.
    EXPECT_EQ(requestCount(12150), 2);
}

// The transferable quantity's answer lost on the link, on both forms and
// both ways: "-" and the notice over the form after the time-out, not
// before; "确定" asks again and sends nothing without a quantity.
TEST_F(CollateralTransferTest, ALostTransferableQuantityEndsItsWaitAndIsAskedAgain)
{
    auto* entrust = screen<CollateralEntrustController>(tradeslot::kCollateralEntrust);
    // One way of asking for the quantity. Fields, text and button are functions, so they are
    // fetched at the moment of use, after open() has brought up the form.
    struct Road {
        const char* name;
        int function;
        CollateralTransferForm* form;
        std::function<bool()> open;
        std::function<TextField*()> codeField;
        const char* code;
        std::function<QString()> available;
        std::function<Button*()> button;
        // The event the button acts on: TouchDown on the transfer form, TouchUpInside on the
        // firm's form.
        Control::Event press;
    };
    ASSERT_EQ(openTransfer(), secondLogin());
    // The second login is made once up front. Without it openTransfer() would give the login
    // screen and transferForm() would return false.
    logInOrdinary(QStringLiteral("111111"));
    ASSERT_TRUE(waitForTop(form()));
    const auto transferForm = [&](int direction) {
        // Captures direction by value, because the returned function is called long after
        // transferForm() has returned and its parameter is gone.
        return [this, direction] {
            if (openTransfer() != form())
                return false;
            choose(form()->directionList(), direction);
            return true;
        };
    };
    const auto codeField = [this] { return form()->codeField(); };
    const auto available = [this] { return form()->availableLabel()->text(); };
    const auto submit = [this] { return form()->submitButton(); };
    const Road roads[] = {
        {"in", 11146, form(), transferForm(1), codeField, "600000", available, submit, Control::TouchDown},
        {"out", 12130, form(), transferForm(0), codeField, "600036", available, submit, Control::TouchDown},
        {"firm's form", 12124, entrust,
         [&] {
             backToMenu();
             menu()->marginMenuEnter(QStringLiteral("担保品转入"));
             return waitForTop(entrust);
         },
         [&] { return entrust->tx3(); }, "600000", [&] { return entrust->tx4()->text(); },
         [&] { return entrust->confirmButton(); }, Control::TouchUpInside},
    };
    FakeClock clock;
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        ASSERT_TRUE(road.open());
        // Held before the code is typed, so the answer cannot get in ahead of the check that the
        // form is waiting.
        holdAnswer(road.function, true);
        int asked = requestCount(road.function);
        road.codeField()->becomeFirstResponder();
        road.codeField()->insertText(QString::fromLatin1(road.code));
        ASSERT_TRUE(peerRead(road.function, asked + 1));
        EXPECT_TRUE(road.form->isAwaitingMaximum());
        // Gets the text and the waiting state as functions, since both are read repeatedly while
        // the clock moves towards the time-out.
        expectMaximumLost(clock, road.form->view(), road.available, [&] { return road.form->isAwaitingMaximum(); });
        clock.advance(ViewControllerHUD::kTimeoutNoticeSeconds + 1);
        drain();

        holdAnswer(road.function, false);
        // Counted anew, because the lost request raised the number. The press has to add exactly
        // the next one.
        asked = requestCount(road.function);
        const int transfers = requestCount(12150);
        road.button()->sendActionsForControlEvents(road.press);
        ASSERT_TRUE(peerRead(road.function, asked + 1));
        ASSERT_TRUE(settle([&] { return !road.form->isAwaitingMaximum(); }));
        EXPECT_FALSE(road.available().isEmpty());
        // A real figure has replaced the "-" of the lost answer, so the press did ask again and
        // the answer was taken.
        EXPECT_NE(road.available(), tradekit::MaximumWait::kNoMaximum);
        dismissAll();
        // The press asked for the quantity and did not also send a transfer, although it was the
        // confirm button.
        EXPECT_EQ(requestCount(12150), transfers);
    }
}

TEST_F(CollateralTransferTest, LiabilityHostsAskTheirListsUnderTheirTitles)
{
    struct Case {
        int slot;
        // An invalid QVariant stands for no list type: the credit debt slot is opened without one.
        QVariant listType;
        int function;
        const char* title;
        const char* shot;
    };
    // List types 20 and 5 lead to the same function and title, so the third case checks the
    // mapping alone and takes no second screenshot.
    const Case cases[] = {
        {tradeslot::kLiabilitySummary, 19, 12224, "融资负债汇总", "trade_margin_liability_financing"},
        {tradeslot::kLiabilitySummary, 20, 12226, "融券负债汇总", "trade_margin_liability_short"},
        {tradeslot::kLiabilitySummary, 5, 12226, "融券负债汇总", nullptr},
        {tradeslot::kCreditDebt, QVariant(), 12416, "信用负债查询", "trade_margin_credit_debt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        backToMenu();
        // Counted per case, since two cases ask 12226: the later one must send its own request and
        // not rely on the earlier one's.
        const int before = requestCount(c.function);
        mgr()->switchCurView(c.slot, c.listType);
        auto* host = screen<MarginQueriesController>(c.slot);
        ASSERT_TRUE(waitForTop(host));
        ASSERT_TRUE(waitForList(host->listView()));
        EXPECT_EQ(requestCount(c.function), before + 1);
        // The check stops after " 1 / ", so it holds for any number of pages.
        EXPECT_TRUE(host->title().startsWith(QString::fromUtf8(c.title) + QStringLiteral(" 1 / ")))
            << host->title().toStdString();
        EXPECT_FALSE(host->listView()->rows().isEmpty());
        if (c.shot)
            saveScreenshot(navigation->view(), QString::fromLatin1(c.shot));
    }
}

TEST_F(CollateralTransferTest, BadInputShowsTheMessageAndSendsNothing)
{
    ASSERT_EQ(openTransfer(), secondLogin());
    logInOrdinary(QStringLiteral("111111"));
    ASSERT_TRUE(waitForTop(form()));
    struct Case {
        const char* code;
        const char* quantity;
        const char* message;
    };
    // Each case breaks one rule: no code, no quantity, five digits instead of six. The other field
    // is filled properly, so the message can be tied to its cause.
    const Case cases[] = {{"", "100", "  股票代码必须填写。"},
                          {"600000", "", "  买入数量必须填写。"},
                          {"60000", "100", "  股票代码须为完整 6 位。"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Both fields are set in each case, so nothing remains from the case before.
        form()->codeField()->setText(QString::fromLatin1(c.code));
        form()->amountField()->setText(QString::fromLatin1(c.quantity));
        form()->submitButton()->sendActionsForControlEvents(Control::TouchDown);
        EXPECT_NE(alertStarting(QString::fromUtf8(c.message)), nullptr);
        dismissAll();
    }
    EXPECT_EQ(requestCount(12150), 0);
}

// Enter outside a field does what each form's confirm button does: the
// second login goes to the server, the transfer and repayment forms show
// the button's confirmation.
TEST_F(CollateralTransferTest, EnterConfirmsTheTransferAndRepaymentForms)
{
    struct Case {
        const char* name;
        std::function<void()> prepare;  // opens and fills the form
        // A null function marks the login, where Enter has no confirmation to be compared with.
        std::function<void()> press;     // its confirm button (none: Enter only)
        std::function<AlertView*()> confirmation;
    };
    // Takes the focus out of the text fields, so that the Enter key sent later arrives outside a
    // field.
    const auto leaveFields = [] {
        if (Responder* r = Responder::firstResponder())
            r->resignFirstResponder();
    };
    // The order matters: the second login comes first, because the transfer case expects
    // openTransfer() to give the form directly.
    const Case cases[] = {
        {"second login",
         [&] {
             ASSERT_EQ(openTransfer(), secondLogin());
             secondLogin()->txPassword()->setText(QStringLiteral("111111"));
         },
         nullptr, nullptr},
        {"transfer",
         [&] {
             ASSERT_EQ(openTransfer(), form());
             choose(form()->directionList(), 1);
             typeInto(form()->codeField(), form()->nameLabel(), QStringLiteral("600000"));
             ASSERT_TRUE(settle([&] { return !form()->availableLabel()->text().isEmpty(); }));
             form()->amountField()->setText(QStringLiteral("500"));
         },
         [&] { form()->submitButton()->sendActionsForControlEvents(Control::TouchDown); },
         [&] { return form()->alertMsg(); }},
        {"cash repayment",
         [&] {
             backToMenu();
             openFromMenu(QStringLiteral("现金还款"), cash());
             ASSERT_TRUE(settle([&] { return !cash()->tx3()->text().isEmpty(); }));
             cash()->tx4()->setText(QStringLiteral("100.00"));
         },
         [&] { cash()->repayButton()->sendActionsForControlEvents(Control::TouchUpInside); },
         [&] { return cash()->alertMsg(); }},
        {"securities repayment",
         [&] {
             backToMenu();
             openFromMenu(QStringLiteral("现券还券"), coupons());
             typeInto(coupons()->tx1(), coupons()->tsname(), QStringLiteral("000001"));
             ASSERT_TRUE(settle([&] { return !coupons()->tx6()->text().isEmpty(); }));
             coupons()->tx3()->setText(QStringLiteral("100"));
         },
         [&] { coupons()->repayButton()->sendActionsForControlEvents(Control::TouchUpInside); },
         [&] { return coupons()->alertMsg(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        // A failed ASSERT inside prepare() leaves just that function. This check stops the test
        // itself, before the keys go to a form that was not filled.
        ASSERT_FALSE(HasFatalFailure());
        leaveFields();
        if (!c.press) {
            key(Qt::Key_Return);
            ASSERT_TRUE(waitForTop(form()));
            EXPECT_EQ(fieldOf(lastRequest(12234), "1016"), QStringLiteral("10001000"));
            continue;
        }
        c.press();
        AlertView* byButton = c.confirmation();
        ASSERT_NE(byButton, nullptr);
        // The text is copied before the alert is dismissed, so the later comparison does not read
        // from a closed alert.
        const QString expected = byButton->message();
        dismissAll();
        const ViewController* shown = top();
        key(Qt::Key_Return);
        AlertView* byEnter = c.confirmation();
        ASSERT_NE(byEnter, nullptr);
        // alertMsg() could still give the button's dismissed alert, so a different pointer is
        // asked for: Enter has made a confirmation of its own.
        EXPECT_NE(byEnter, byButton);
        EXPECT_EQ(byEnter->message(), expected);
        // One confirmation: the key went to the form once.
        EXPECT_EQ(AlertView::visibleAlerts().size(), 1);
        dismissAll();
        EXPECT_EQ(top(), shown);
    }
}

} // namespace

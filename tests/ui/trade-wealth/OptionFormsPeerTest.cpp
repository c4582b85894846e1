// The stock-option exercise (127), lock and unlock (128) and assets (126)
// screens against the trading peer: each road to its contract number and
// the later query that shows the change, the second login that locking
// needs once per trading login, the checks that send nothing and the
// server's refusals; screenshots of each screen.

#include "OptionTestSupport.h"
#include "../trade-kit/NumberFieldCheck.h"

#include <functional>

namespace {

using namespace optiontest;

const QString kUnderlying = QStringLiteral("510050");

class OptionFormsTest : public OptionPeerTest {
protected:
    // The forms that look a code up and show its quantity available; each
    // form's fields are built when it is first opened.
    struct CodeRoad {
        const char* name;
        QString row;  // of the option menu
        QString code;
        int lookUp;  // the code's look-up, answered by the next number
        std::function<TextField*()> codeField;
        std::function<Label*()> nameLabel;
        std::function<Label*()> available;
        std::function<Button*()> confirm;
        std::function<bool()> awaitingLookUp;
        std::function<bool()> awaitingMaximum;
    };
    // Logs in (the lock form's second login too), then, under a fake clock,
    // opens each form from the option menu in turn and runs check on it.
    void forEachCodeForm(const std::function<void(const CodeRoad&, ViewController*, TextField*, FakeClock&)>& check)
    {
        logInOptions();
        ASSERT_EQ(enter(QStringLiteral("证券锁定")), secondLogin());
        logInOrdinary();
        ASSERT_TRUE(waitForTop(lockForm()));
        const auto order = [this] { return orderForm(); };
        const auto exercise = [this] { return exerciseForm(); };
        const auto lock = [this] { return lockForm(); };
        const CodeRoad roads[] = {
            {"order", QStringLiteral("买入开仓"), QStringLiteral("10004003"), 12566,
             [=] { return order()->tfContractCode(); }, [=] { return order()->lbContractName(); },
             [=] { return order()->lbAvailPositionNumber(); }, [=] { return order()->confirmBtn(); },
             [=] { return order()->isAwaitingQuote(); }, [=] { return order()->isAwaitingMaximum(); }},
            {"exercise", QStringLiteral("行权"), QStringLiteral("10004001"), 12566,
             [=] { return exercise()->codeField(); }, [=] { return exercise()->nameLabel(); },
             [=] { return exercise()->availableLabel(); }, [=] { return exercise()->confirmBtn(); },
             [=] { return exercise()->isAwaitingLookUp(); }, [=] { return exercise()->isAwaitingMaximum(); }},
            {"lock", QStringLiteral("证券锁定"), kUnderlying, 11102, [=] { return lock()->codeField(); },
             [=] { return lock()->nameLabel(); }, [=] { return lock()->availableLabel(); },
             [=] { return lock()->confirmBtn(); }, [=] { return lock()->isAwaitingLookUp(); },
             [=] { return lock()->isAwaitingMaximum(); }},
        };
        FakeClock clock;
        for (const CodeRoad& road : roads) {
            SCOPED_TRACE(road.name);
            ViewController* form = enter(road.row);
            ASSERT_NE(form, nullptr);
            drain();
            TextField* code = road.codeField();
            ASSERT_NE(code, nullptr);
            check(road, form, code, clock);
            if (HasFatalFailure())
                return;
        }
    }
    StockOptionLockDetailController* openLock(const QString& title)
    {
        ViewController* shown = enter(title);
        return shown == lockForm() ? lockForm() : nullptr;
    }
    // Touches the list's first row and waits for the available quantity.
    void pickFirstRow(StockOptionPlainForm* form)
    {
        ASSERT_TRUE(waitForListPage(form->listRowView()));
        tapRow(form->listRowView(), 0);
        ASSERT_TRUE(settle([&] { return !form->availableLabel()->text().isEmpty(); }));
    }
    // Fills the quantity and confirms; the contract number or the alert's text.
    QString submitPlain(StockOptionPlainForm* form, const QString& quantity)
    {
        form->tfNumber()->textField()->setText(quantity);
        form->confirmBtn()->sendActionsForControlEvents(Control::TouchUpInside);
        if (!form->alertMsg())
            return QString();
        tap(form->alertMsg(), 1);
        settle([&] { return !form->isOrderPending(); });
        return shownContract();
    }
};

TEST_F(OptionFormsTest, ExerciseTakesThePositionAndRefusesMore)
{
    logInOptions();
    ASSERT_EQ(enter(QStringLiteral("行权")), exerciseForm());
    StockOptionExerciseController* form = exerciseForm();
    EXPECT_EQ(form->title(), QStringLiteral("行权"));
    ASSERT_TRUE(waitForListPage(form->listRowView()));
    EXPECT_EQ(fieldOf(lastRequest(12580), "2286"), QStringLiteral("0"));
    pickFirstRow(form);
    EXPECT_EQ(form->tfContractCode()->text(), QStringLiteral("10004001"));
    EXPECT_EQ(form->tfStockPrice()->text(), QStringLiteral("2.5000"));
    EXPECT_EQ(form->lbOpenOptionNumValue()->text(), QStringLiteral("10"));
    EXPECT_EQ(fieldOf(lastRequest(12570), "1026"), QStringLiteral("7"));

    // Local checks, in order; nothing goes out.
    const int sent = ordersSent();
    struct Check {
        const char16_t* code;
        const char16_t* price;
        const char16_t* quantity;
        const char16_t* message;
    };
    for (const Check& c : {Check{u"", u"2.5", u"1", u"  合约代码必须填写。"},
                           Check{u"10004001", u"", u"1", u"  委托价格必须填写。"},
                           Check{u"10004001", u"2.5", u"", u"  委托数量必须填写。"},
                           Check{u"1000400", u"2.5", u"1", u"  合约代码须为完整 8 位。"}}) {
        form->tfContractCode()->setText(QString::fromUtf16(c.code));
        form->tfStockPrice()->setText(QString::fromUtf16(c.price));
        form->tfNumber()->textField()->setText(QString::fromUtf16(c.quantity));
        form->confirmBtn()->sendActionsForControlEvents(Control::TouchUpInside);
        EXPECT_NE(alertWith(QString::fromUtf16(c.message)), nullptr) << QString::fromUtf16(c.message).toStdString();
        dismissAll();
    }
    EXPECT_EQ(ordersSent(), sent);

    // A pasted code of ten characters: its first eight are quoted.
    form->tfContractCode()->setText(QString());
    form->tfContractCode()->becomeFirstResponder();
    form->tfContractCode()->insertText(QStringLiteral("1000400199"));
    // The quote replaces the price the checks left; the maximum stays 10.
    ASSERT_TRUE(settle([&] {
        return form->tfStockPrice()->text() == QStringLiteral("2.5000")
               && form->lbOpenOptionNumValue()->text() == QStringLiteral("10");
    }));
    EXPECT_EQ(form->str2285(), QStringLiteral("10004001"));
    EXPECT_EQ(fieldOf(lastRequest(12566), "2285"), QStringLiteral("10004001"));

    form->tfNumber()->textField()->setText(QStringLiteral("4"));
    form->confirmBtn()->sendActionsForControlEvents(Control::TouchUpInside);
    ASSERT_NE(form->alertMsg(), nullptr);
    EXPECT_EQ(form->alertMsg()->title(), QStringLiteral("行权确认信息"));
    EXPECT_TRUE(form->alertMsg()->message().startsWith(QStringLiteral("合约名称：50ETF购3月2500\n股票代码：10004001\n")));
    saveScreenshotWithAlert(navigation->view(), form->alertMsg(), QStringLiteral("trade_option_exercise_confirm"));
    tap(form->alertMsg(), 1);
    const QString contract = awaitContract();
    ASSERT_FALSE(contract.isEmpty());
    EXPECT_EQ(held(kOptionAccount, QStringLiteral("10004001")), 6);
    EXPECT_EQ(fieldOf(lastRequest(12562), "1041"), QStringLiteral("2.5000"));
    tap(form->okmsg(), 0);
    ASSERT_TRUE(waitForTop(optionMenu()));
    // Today's orders name it an exercise.
    WTStockListView* orders = optionList<CollectionQueriesController>(QStringLiteral("当日委托查询"));
    ASSERT_NE(orders, nullptr);
    const int row = rowOfContract(orders, contract);
    ASSERT_GE(row, 0);
    EXPECT_EQ(cell(orders, row, "1026"), QStringLiteral("行权"));

    // The list shows the change; more than is left is refused by the server.
    ASSERT_EQ(enter(QStringLiteral("行权")), form);
    pickFirstRow(form);
    EXPECT_EQ(form->lbOpenOptionNumValue()->text(), QStringLiteral("6"));
    saveScreenshot(navigation->view(), QStringLiteral("trade_option_exercise"));
    EXPECT_TRUE(submitPlain(form, QStringLiteral("7")).isEmpty());
    EXPECT_TRUE(waitForAlert(QStringLiteral("可行权数量不足")));
}

// The quantity's stepper counts what the form moves: contracts to
// exercise (a holding of ten is reached press by press), shares of the
// underlying to lock.
TEST_F(OptionFormsTest, TheQuantityStepsByContractsToExerciseAndByHundredSharesToLock)
{
    const auto pressUp = [](StockOptionPlainForm* form) {
        form->tfNumber()->upButton()->sendActionsForControlEvents(Control::TouchUpInside);
        drain();
        return form->tfNumber()->textField()->text();
    };
    logInOptions();
    ASSERT_EQ(enter(QStringLiteral("行权")), exerciseForm());
    pickFirstRow(exerciseForm());
    EXPECT_EQ(pressUp(exerciseForm()), QStringLiteral("1"));
    EXPECT_EQ(pressUp(exerciseForm()), QStringLiteral("2"));

    ASSERT_EQ(enter(QStringLiteral("证券锁定")), secondLogin());
    logInOrdinary();
    pickFirstRow(lockForm());
    EXPECT_EQ(pressUp(lockForm()), QStringLiteral("100"));
    EXPECT_EQ(pressUp(lockForm()), QStringLiteral("200"));
}

// The quantity brought down to 0 by its "−" and then typed into by the
// keyboard: the digit takes the 0's place, and the field, the confirmation
// and the order all read "2", never "02".
TEST_F(OptionFormsTest, ADigitTypedOverTheSteppedDownZeroTakesItsPlace)
{
    logInOptions();
    ASSERT_EQ(enter(QStringLiteral("行权")), exerciseForm());
    StockOptionExerciseController* form = exerciseForm();
    pickFirstRow(form);
    PriceTextField* quantity = form->tfNumber();
    TextField* field = quantity->textField();
    uitest::Finger finger;
    const auto clickOn = [&](View* view) {
        finger.tap(uitest::screenPoint(view, rectCenter(view->bounds())));
        drain();
    };
    clickOn(quantity->upButton());
    clickOn(quantity->downButton());
    ASSERT_EQ(field->text(), QStringLiteral("0"));
    clickOn(field);
    ASSERT_TRUE(field->isFirstResponder());
    QTest::keyClick(field->lineEdit(), Qt::Key_2);
    drain();
    EXPECT_EQ(field->text(), QStringLiteral("2"));

    clickOn(form->confirmBtn());
    ASSERT_NE(form->alertMsg(), nullptr);
    EXPECT_TRUE(numberfield::showsLine(form->alertMsg(), QStringLiteral("委托数量"), QStringLiteral("2")))
        << qPrintable(form->alertMsg()->message());
    tap(form->alertMsg(), 1);
    ASSERT_TRUE(settle([&] { return !form->isOrderPending(); }));
    EXPECT_EQ(fieldOf(lastRequest(12562), "1040"), QStringLiteral("2"));
    dismissAll();
}

TEST_F(OptionFormsTest, LockingNeedsTheSecondLoginOncePerTradingLogin)
{
    logInOptions();
    // No second login yet: the ordinary account's login comes first.
    ASSERT_EQ(enter(QStringLiteral("证券锁定")), secondLogin());
    EXPECT_EQ(secondLogin()->viewType(), 0);
    logInOrdinary();
    StockOptionLockDetailController* form = lockForm();
    EXPECT_EQ(form->title(), QStringLiteral("证券锁定"));
    EXPECT_EQ(form->lbAvailNumberTitle()->text(), QStringLiteral("可锁定数"));
    ASSERT_TRUE(peerRead(12586, 1) && settle([&] { return !form->listRowView()->isAwaitingReply(); }));
    EXPECT_EQ(fieldOf(lastRequest(12586), "1026"), QStringLiteral("1"));
    EXPECT_EQ(fieldOf(lastRequest(12586), "2321"), kOrdinaryAccount);
    pickFirstRow(form);
    EXPECT_EQ(form->tfStockCode()->text(), kUnderlying);
    EXPECT_EQ(form->lbStockName()->text(), QStringLiteral("50ETF"));
    EXPECT_EQ(form->lbAvailNumber()->text(), QStringLiteral("20000"));
    EXPECT_EQ(fieldOf(lastRequest(12570), "1026"), QStringLiteral("8"));
    saveScreenshot(navigation->view(), QStringLiteral("trade_option_lock"));

    const int sent = ordersSent();
    struct Check {
        const char16_t* code;
        const char16_t* quantity;
        const char16_t* message;
    };
    for (const Check& c : {Check{u"", u"100", u"  证券代码必须填写。"}, Check{u"510050", u"", u"锁定数量必须填写。"},
                           Check{u"51005", u"100", u"  合约代码须为完整 6 位。"}}) {
        form->tfStockCode()->setText(QString::fromUtf16(c.code));
        form->tfNumber()->textField()->setText(QString::fromUtf16(c.quantity));
        form->confirmBtn()->sendActionsForControlEvents(Control::TouchUpInside);
        EXPECT_NE(alertWith(QString::fromUtf16(c.message)), nullptr) << QString::fromUtf16(c.message).toStdString();
        dismissAll();
    }
    EXPECT_EQ(ordersSent(), sent);
    form->tfStockCode()->setText(kUnderlying);
    EXPECT_TRUE(submitPlain(form, QStringLiteral("30000")).isEmpty());
    EXPECT_TRUE(waitForAlert(QStringLiteral("可锁定数量不足")));
    dismissAll();
    ASSERT_FALSE(submitPlain(form, QStringLiteral("15000")).isEmpty());
    const QJsonObject lock = lastRequest(12582);
    EXPECT_EQ(fieldOf(lock, "1026"), QStringLiteral("1"));
    EXPECT_EQ(fieldOf(lock, "2321"), kOrdinaryAccount);
    EXPECT_EQ(fieldOf(lock, "1755"), QStringLiteral("A123456789"));
    EXPECT_EQ(held(kOrdinaryAccount, kUnderlying), 5000);
    tap(form->okmsg(), 0);
    ASSERT_TRUE(waitForTop(optionMenu()));

    // The second login stands for this trading login: unlocking goes straight to the form.
    ASSERT_EQ(openLock(QStringLiteral("证券解锁")), form);
    EXPECT_EQ(form->title(), QStringLiteral("证券解锁"));
    EXPECT_EQ(form->lbNumber()->text(), QStringLiteral("解锁数量"));
    pickFirstRow(form);
    EXPECT_EQ(form->lbAvailNumber()->text(), QStringLiteral("15000"));
    EXPECT_EQ(fieldOf(lastRequest(12570), "1026"), QStringLiteral("9"));
    saveScreenshot(navigation->view(), QStringLiteral("trade_option_unlock"));
    form->tfNumber()->textField()->setText(QString());
    form->confirmBtn()->sendActionsForControlEvents(Control::TouchUpInside);
    EXPECT_NE(alertWith(QStringLiteral("解锁数量必须填写。")), nullptr);
    dismissAll();
    form->tfNumber()->textField()->setText(QStringLiteral("5000"));
    form->confirmBtn()->sendActionsForControlEvents(Control::TouchUpInside);
    EXPECT_TRUE(form->alertMsg()->message().contains(QStringLiteral("委托数量：5000\n")));
    tap(form->alertMsg(), 1);
    ASSERT_FALSE(awaitContract().isEmpty());
    EXPECT_EQ(fieldOf(lastRequest(12582), "1026"), QStringLiteral("2"));
    EXPECT_EQ(held(kOrdinaryAccount, kUnderlying), 10000);
    tap(form->okmsg(), 0);
    ASSERT_TRUE(waitForTop(optionMenu()));
    ASSERT_EQ(openLock(QStringLiteral("证券解锁")), form);
    pickFirstRow(form);
    EXPECT_EQ(form->lbAvailNumber()->text(), QStringLiteral("10000"));

    // A new trading login makes its own second login.
    trade->logout();
    navigation->popToRootViewController(false);
    drain();
    logInOptions();
    EXPECT_EQ(enter(QStringLiteral("证券锁定")), secondLogin());
    // A login whose tag 1831 is not 1: the option account speaks for itself.
    trade->str1831 = QStringLiteral("2");
    EXPECT_EQ(openLock(QStringLiteral("证券锁定")), form);
    ASSERT_TRUE(settle([&] { return !form->listRowView()->isAwaitingReply(); }));
    EXPECT_TRUE(fieldOf(lastRequest(12586), "2321").isEmpty());
}

TEST_F(OptionFormsTest, TheLockQuantityHoldsWhatTheRequestCarriesAndRefusesTheRestWhole)
{
    logInOptions();
    ASSERT_EQ(enter(QStringLiteral("证券锁定")), secondLogin());
    logInOrdinary();
    StockOptionLockDetailController* form = lockForm();
    pickFirstRow(form);
    ASSERT_TRUE(form->tfNumber()->textField()->becomeFirstResponder());
    numberfield::expectRefused(form->tfNumber(), QStringLiteral("100"));
    form->tfStockCode()->becomeFirstResponder();
    numberfield::paste(form->tfStockCode(), QStringLiteral("-51005"));
    EXPECT_EQ(form->tfStockCode()->text(), kUnderlying);

    const QString quantity = numberfield::longest();
    numberfield::typeFull(form->tfNumber(), quantity);
    form->confirmBtn()->sendActionsForControlEvents(Control::TouchUpInside);
    ASSERT_NE(form->alertMsg(), nullptr);
    EXPECT_TRUE(numberfield::showsLine(form->alertMsg(), QStringLiteral("委托数量"), quantity));
    tap(form->alertMsg(), 1);
    ASSERT_TRUE(settle([&] { return fieldOf(lastRequest(12582), "1040") == quantity; }))
        << qPrintable(fieldOf(lastRequest(12582), "1040"));
    ASSERT_TRUE(settle([&] { return !form->isOrderPending(); }));
    EXPECT_TRUE(waitForAlert(QStringLiteral("可锁定数量不足")));
    dismissAll();
}

TEST_F(OptionFormsTest, AssetsShowTheFundsThenThePositions)
{
    logInOptions();
    ASSERT_EQ(enter(QStringLiteral("期权资产持仓")), assets());
    StockOptionAssetQueryController* screen = assets();
    EXPECT_EQ(screen->title(), QStringLiteral("资产查询"));
    ASSERT_TRUE(waitForListPage(screen->listRowView()));
    EXPECT_EQ(fieldOf(lastRequest(12580), "2286"), QStringLiteral("0"));
    EXPECT_EQ(screen->assetsData().value(QStringLiteral("1078")),
              book(kOptionAccount).value(QStringLiteral("funds")).toObject().value(QStringLiteral("available")).toString());
    const auto& items = screen->assetsTable()->items();
    ASSERT_FALSE(items.isEmpty());
    for (const auto& item : items)
        EXPECT_NE(item->identifier(), QStringLiteral("1028"));
    EXPECT_EQ(screen->listRowView()->rows().size(), 3);
    saveScreenshot(navigation->view(), QStringLiteral("trade_option_assets"));

    tapRow(screen->listRowView(), 0);
    ASSERT_NE(screen->detailAlert(), nullptr);
    EXPECT_EQ(screen->detailAlert()->title(), QStringLiteral("详细信息"));
    EXPECT_TRUE(screen->detailAlert()->message().contains(QStringLiteral("10004001")));
    dismissAll();

    // Shown again: the panel is rebuilt, not doubled.
    const qsizetype count = items.size();
    ASSERT_EQ(enter(QStringLiteral("期权资产持仓")), screen);
    ASSERT_TRUE(waitForListPage(screen->listRowView()));
    EXPECT_EQ(screen->assetsTable()->items().size(), count);
}

// The quantity each option form waits on beside its code (12570), lost on
// the link: "-" and the notice over the form after the time-out, not
// before; the confirm button asks again and sends no order.
TEST_F(OptionFormsTest, ALostQuantityAvailableEndsItsWaitAndIsAskedAgain)
{
    constexpr int kMaximum = 12570;
    forEachCodeForm([&](const CodeRoad& road, ViewController* form, TextField* code, FakeClock& clock) {
        Label* available = road.available();
        holdAnswer(kMaximum, true);
        const int asked = requestCount(kMaximum);
        code->becomeFirstResponder();
        code->insertText(road.code);
        ASSERT_TRUE(peerRead(kMaximum, asked + 1));
        EXPECT_TRUE(road.awaitingMaximum());
        expectMaximumLost(clock, form->view(), [&] { return available->text(); }, road.awaitingMaximum);
        clock.advance(ViewControllerHUD::kTimeoutNoticeSeconds + 1);
        drain();

        expectAskedAgain(
            kMaximum, [&] { road.confirm()->sendActionsForControlEvents(Control::TouchUpInside); },
            road.awaitingMaximum, [&] { return available->text(); }, [&] { return ordersSent(); });
    });
}

// The code's look-up each option form waits on (the contract's quote
// 12566, the security's quote 11102), lost on the link: the name stays
// empty and the notice shows at the time-out, not before; the confirm
// button looks the code up again, an answer come after that wait's
// time-out is not shown, and the next press shows the name. No order goes
// out.
TEST_F(OptionFormsTest, ALostLookUpEndsItsWaitAndIsAskedAgain)
{
    trade->observer.attachObserver(&m_answers);
    forEachCodeForm([&](const CodeRoad& road, ViewController* form, TextField* code, FakeClock& clock) {
        Label* name = road.nameLabel();
        const auto shown = [&] { return name->text(); };
        const auto press = [&] { road.confirm()->sendActionsForControlEvents(Control::TouchUpInside); };
        holdAnswer(road.lookUp, true);
        const int asked = requestCount(road.lookUp);
        code->becomeFirstResponder();
        code->insertText(road.code);
        ASSERT_TRUE(peerRead(road.lookUp, asked + 1));
        EXPECT_TRUE(road.awaitingLookUp());
        expectMaximumLost(clock, form->view(), shown, road.awaitingLookUp, QString());
        clock.advance(ViewControllerHUD::kTimeoutNoticeSeconds + 1);
        drain();
        holdAnswer(road.lookUp, false);
        const int orders = ordersSent();

        expectLateAnswerDropped(clock, form->view(), road.lookUp, [&] {
            press();
            dismissAll();
        }, road.awaitingLookUp, shown, QString());
        EXPECT_EQ(ordersSent(), orders);
        expectAskedAgain(road.lookUp, press, road.awaitingLookUp, shown, [&] { return ordersSent(); });
    });
}

} // namespace

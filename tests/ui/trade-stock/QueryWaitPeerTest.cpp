// A query whose answer never comes does not keep its screen waiting: the
// list's spinner ends 20 s on (the fake clock's) with the notice
// "请求超时，请稍后再试!" over the list; the next request of the list (or
// of 资金股份's funds) is answered and shown. The peer answers nothing to
// the function held. An order form whose quote was lost asks for it again
// when its order button finds no quote; a lost maximum shows "-" with the
// notice, and a new price or the order button asks for it again; a lost
// cancel reply ends its wait and lets the next cancel go.

#include "StockTestSupport.h"

#include "platform/ui/SegmentedControl.h"
#include "ui/trade-stock/IntentionEntrustBuy.h"
#include "ui/trade-stock/NewShareScreens.h"
#include "ui/trade-stock/Warrant.h"

#include <functional>

namespace {

using namespace stocktest;

class QueryWaitTest : public StockPeerTest {
protected:
    void TearDown() override
    {
        m_clock.reset();
        StockPeerTest::TearDown();
    }

    // A fake clock that only the test moves (settle() leaves it alone).
    void startFakeClock() { m_clock = std::make_unique<FakeClock>(); }
    // Until the peer has read one more request of the function.
    bool waitForRequest(int function, int before)
    {
        return peerRead(function, before + 1);
    }

    // An order of 600000 left unfilled, and the list of the orders to cancel.
    WTStockListView* openOrdersToCancel()
    {
        logIn();
        set(QStringLiteral("fill_rule"), QStringLiteral("none"));
        EXPECT_TRUE(openSlotOnTop(EntrustBuy::kSlot, 0));
        typeCode(QStringLiteral("600000"));
        EXPECT_TRUE(waitForMaximum());
        AlertView* confirm = confirmOrder(QStringLiteral("100"));
        if (!confirm)
            return nullptr;
        tap(confirm, 1);
        EXPECT_TRUE(waitForAlertStarting(QStringLiteral("  委托请求提交成功。")));
        dismissAll();
        return openQueryList(3);
    }

    std::unique_ptr<FakeClock> m_clock;
};

constexpr int kHoldings = 11146;

// The query host's list: its first page lost, then a later one.
TEST_F(QueryWaitTest, AListWaitingForALostPageEndsWithTheTimeOutNoticeAndAsksAgain)
{
    set(QStringLiteral("holdings_rows"), 30);  // pages to pull
    logIn();
    startFakeClock();
    auto* host = screen<CollectionQueriesController>(CollectionQueriesController::kSlot);
    holdAnswer(kHoldings, true);
    int asked = requestCount(kHoldings);
    mgr()->switchCurView(CollectionQueriesController::kSlot, 0);
    ASSERT_TRUE(waitForTop(host));
    ASSERT_TRUE(waitForRequest(kHoldings, asked));
    WTStockListView* list = host->listView();
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->waitingView()->isHidden());

    m_clock->advance(ViewControllerHUD::kTimeoutSeconds - 1);
    drain();
    EXPECT_FALSE(list->waitingView()->isHidden());
    m_clock->advance(1);
    drain();
    EXPECT_TRUE(list->waitingView()->isHidden());
    EXPECT_EQ(tradeui::timeoutNoticesOver(list), 1);
    saveScreenshot(navigation->view(), QStringLiteral("trade_stock_query_timed_out"));
    m_clock->advance(ViewControllerHUD::kTimeoutNoticeSeconds + 1);
    drain();
    EXPECT_EQ(tradeui::timeoutNoticesOver(list), 0);

    // Asked again, the page comes.
    holdAnswer(kHoldings, false);
    asked = requestCount(kHoldings);
    list->refresh(0, list->getCanShowRowCount());
    EXPECT_FALSE(list->waitingView()->isHidden());
    ASSERT_TRUE(settle([&] { return !list->isAwaitingReply(); }));
    EXPECT_EQ(requestCount(kHoldings), asked + 1);
    EXPECT_FALSE(list->rows().isEmpty());
    EXPECT_TRUE(list->waitingView()->isHidden());

    // A later page lost in a pull: the pull ends with the wait, the rows
    // shown stay, and the wheel turns the page again.
    holdAnswer(kHoldings, true);
    asked = requestCount(kHoldings);
    list->flipPage(true);
    ASSERT_TRUE(waitForRequest(kHoldings, asked));
    EXPECT_EQ(list->flipPageType(), 2);
    expectWaitEnds(list, *m_clock);
    EXPECT_FALSE(list->rows().isEmpty());
    EXPECT_NE(list->flipPageType(), 2);
    holdAnswer(kHoldings, false);
    asked = requestCount(kHoldings);
    EXPECT_TRUE(list->wheelScrolled(PointF(0, -120)));
    ASSERT_TRUE(settle([&] { return !list->isAwaitingReply(); }));
    EXPECT_EQ(requestCount(kHoldings), asked + 1);
}

// A page asked for by a pull that the server refuses: the refusal shows and
// the pull ends as for a lost page, so the wheel turns the page again.
TEST_F(QueryWaitTest, APullWhosePageIsRefusedEndsAndTheWheelAsksAgain)
{
    set(QStringLiteral("holdings_rows"), 30);
    logIn();
    auto* host = screen<CollectionQueriesController>(CollectionQueriesController::kSlot);
    mgr()->switchCurView(CollectionQueriesController::kSlot, 0);
    ASSERT_TRUE(waitForTop(host));
    WTStockListView* list = host->listView();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(settle([&] { return !list->isAwaitingReply() && !list->rows().isEmpty(); }));

    set(QStringLiteral("fail"),
        QJsonObject{{QString::number(kHoldings),
                     QJsonObject{{QStringLiteral("code"), -7}, {QStringLiteral("text"), QStringLiteral("系统繁忙")},
                                 {QStringLiteral("count"), 1}}}});
    int asked = requestCount(kHoldings);
    list->flipPage(true);
    ASSERT_TRUE(waitForRequest(kHoldings, asked));
    ASSERT_TRUE(waitForAlert(QStringLiteral("系统繁忙")));
    EXPECT_NE(list->flipPageType(), 2);
    EXPECT_FALSE(list->rows().isEmpty());
    dismissAll();

    asked = requestCount(kHoldings);
    EXPECT_TRUE(list->wheelScrolled(PointF(0, -120)));
    ASSERT_TRUE(settle([&] { return !list->isAwaitingReply(); }));
    EXPECT_EQ(requestCount(kHoldings), asked + 1);
}

// 资金股份 asks for its list once the funds are in: a lost funds answer
// ends the wait the same way, and the currency switch asks again.
TEST_F(QueryWaitTest, AssetsWaitingForLostFundsEndWithTheNoticeAndTheSwitchAsksAgain)
{
    constexpr int kFunds = 11104;
    logIn();
    startFakeClock();
    auto* assets = screen<AssetQueryController>(AssetQueryController::kSlot);
    holdAnswer(kFunds, true);
    const int asked = requestCount(kFunds);
    mgr()->switchCurView(AssetQueryController::kSlot);
    ASSERT_TRUE(waitForTop(assets));
    ASSERT_TRUE(waitForRequest(kFunds, asked));
    WTStockListView* list = assets->listView();
    ASSERT_NE(list, nullptr);
    expectWaitEnds(list, *m_clock);
    m_clock->advance(ViewControllerHUD::kTimeoutNoticeSeconds + 1);
    drain();

    holdAnswer(kFunds, false);
    SegmentedControl* currency = assets->assetsTable()->currencySegmentCtrl();
    currency->setSelectedSegmentIndex(0);
    currency->sendActionsForControlEvents(Control::ValueChanged);
    EXPECT_FALSE(list->waitingView()->isHidden());
    ASSERT_TRUE(settle([&] { return !list->rows().isEmpty(); }));
    EXPECT_TRUE(list->waitingView()->isHidden());
}

// The intention form (no quote timer of its own), its quote kept back by a
// slow server: the order button says the form is still asking and asks
// nothing more until the quote's wait ends (the notice), then asks for it
// again; the late answer is not shown, the new one is, and the order then
// goes to its confirmation.
TEST_F(QueryWaitTest, AnOrderButtonWithoutTheQuoteAsksForItAgain)
{
    constexpr int kQuote = 11102;
    logIn();
    startFakeClock();
    auto* form = screen<IntentionEntrustBuy>(IntentionEntrustBuy::kSlot);
    mgr()->switchCurView(IntentionEntrustBuy::kSlot, 1);
    ASSERT_TRUE(waitForTop(form));
    holdAnswer(kQuote, true);
    const int asked = requestCount(kQuote);
    form->tfStockCode()->becomeFirstResponder();
    form->tfStockCode()->insertText(QStringLiteral("600000"));
    ASSERT_TRUE(waitForRequest(kQuote, asked));
    form->tfNumber()->textField()->setText(QStringLiteral("100"));
    drain();
    EXPECT_TRUE(form->lbStockName()->text().isEmpty());

    const quint64 sent = TradeCatalogue::Instance()->lastTicket();
    form->iconAction();
    EXPECT_NE(alertWith(QStringLiteral("  正在查询，请稍后再试。")), nullptr);
    EXPECT_EQ(form->alertMsg(), nullptr);
    dismissAll();
    EXPECT_EQ(TradeCatalogue::Instance()->lastTicket(), sent) << "asked again while the quote is out";
    m_clock->advance(tradekit::MaximumWait::kSeconds);
    drain();
    EXPECT_EQ(tradeui::timeoutNoticesOver(form->view()), 1);

    form->iconAction();
    EXPECT_NE(alertWith(QStringLiteral("  正在查询，请稍后再试。")), nullptr);
    EXPECT_EQ(form->alertMsg(), nullptr);
    ASSERT_TRUE(waitForRequest(kQuote, asked + 1));
    EXPECT_EQ(fieldOf(lastRequest(kQuote), "1036"), QStringLiteral("600000"));
    holdAnswer(kQuote, false);
    ASSERT_TRUE(settle([&] { return !form->lbStockName()->text().isEmpty(); }));
    dismissAll();

    form->tfNumber()->textField()->setText(QStringLiteral("100"));
    form->iconAction();
    ASSERT_NE(form->alertMsg(), nullptr);
    EXPECT_TRUE(form->alertMsg()->message().contains(QStringLiteral("   是否交易？")));
    dismissAll();
}

// The ordinary order form's maximum lost on the link: "-" and the notice
// over the form after the time-out, not before; a buy asks again at a new
// price, a sell when its order button is pressed. A form cleared while the
// answer was out shows nothing after the time.
TEST_F(QueryWaitTest, ALostMaximumShowsItsTimeOutAndIsAskedAgain)
{
    struct Road {
        int direction;
        int function;
    } roads[] = {{0, 11110}, {1, 11146}};
    logIn();
    startFakeClock();
    for (const Road& road : roads) {
        SCOPED_TRACE(road.direction);
        ASSERT_TRUE(openSlotOnTop(EntrustBuy::kSlot, road.direction));
        EntrustBuy* order = form();
        Label* maximum = order->tfAvailbaleAmount();
        holdAnswer(road.function, true);
        int asked = requestCount(road.function);
        typeCode(QStringLiteral("600000"));
        ASSERT_TRUE(waitForRequest(road.function, asked));
        m_clock->advance(QuoteOrderForm::kMaximumSeconds - 1);
        drain();
        EXPECT_TRUE(maximum->text().isEmpty());
        EXPECT_EQ(tradeui::timeoutNoticesOver(order->view()), 0);
        m_clock->advance(1);
        drain();
        EXPECT_EQ(maximum->text(), QuoteOrderForm::kNoMaximum);
        EXPECT_EQ(tradeui::timeoutNoticesOver(order->view()), 1);
        saveScreenshot(navigation->view(), QStringLiteral("trade_stock_order_maximum_lost_%1").arg(road.direction));
        m_clock->advance(ViewControllerHUD::kTimeoutNoticeSeconds + 1);
        drain();

        holdAnswer(road.function, false);
        asked = requestCount(road.function);
        if (road.direction == 0) {
            order->tfPrice()->upButton()->sendActionsForControlEvents(Control::TouchUpInside);
        } else {
            AlertView* confirm = confirmOrder(QStringLiteral("100"));
            ASSERT_NE(confirm, nullptr);
            dismissAll();
        }
        ASSERT_TRUE(waitForRequest(road.function, asked));
        ASSERT_TRUE(settle([&] { return !order->isAwaitingMaximum(); }));
        EXPECT_GT(maximum->text().toInt(), 0) << maximum->text().toStdString();

        // Cleared while the answer is out: the time-out finds no code.
        holdAnswer(road.function, true);
        asked = requestCount(road.function);
        order->setClear();
        typeCode(QStringLiteral("600000"));
        ASSERT_TRUE(waitForRequest(road.function, asked));
        order->clearBtn()->sendActionsForControlEvents(Control::TouchUpInside);
        m_clock->advance(QuoteOrderForm::kMaximumSeconds);
        drain();
        EXPECT_TRUE(maximum->text().isEmpty());
        EXPECT_EQ(tradeui::timeoutNoticesOver(order->view()), 0);
        holdAnswer(road.function, false);
    }
}

// The subscription forms' maximum lost on the link: "-" and the notice over
// the form after the time-out, not before; the form's button asks again
// and sends no order. A form cleared while the answer is out shows
// nothing after the time.
TEST_F(QueryWaitTest, ASubscriptionFormsLostMaximumEndsItsWaitAndIsAskedAgain)
{
    struct Road {
        const char* name;
        int slot;
        int listType;
        const char* code;
        int function;  // the maximum's request
        int order;     // the order's request, never sent here
        std::function<TextField*(ViewController*)> codeField;
        std::function<TextField*(ViewController*)> maximum;
        std::function<Button*(ViewController*)> button;
        std::function<bool(ViewController*)> awaiting;
        std::function<void(ViewController*)> clear;
    };
    const auto newShare = [](ViewController* s) { return dynamic_cast<PurchaseNewStock*>(s); };
    const auto warrant = [](ViewController* s) { return dynamic_cast<Warrant*>(s); };
    const Road roads[] = {
        {"new share", PurchaseNewStock::kSlot, 102, "732118", 12124, 12508,
         [=](ViewController* s) { return newShare(s)->tx1(); }, [=](ViewController* s) { return newShare(s)->tx4(); },
         [=](ViewController* s) { return newShare(s)->buyButton(); },
         [=](ViewController* s) { return newShare(s)->isAwaitingMaximum(); },
         [=](ViewController* s) { newShare(s)->setClear(); }},
        {"warrant", Warrant::kSlot, 0, "580990", 11110, 12020,
         [=](ViewController* s) { return warrant(s)->tx1(); }, [=](ViewController* s) { return warrant(s)->tx5(); },
         [=](ViewController* s) { return warrant(s)->okButton(); },
         [=](ViewController* s) { return warrant(s)->isAwaitingMaximum(); },
         [=](ViewController* s) { warrant(s)->setClear(); }},
    };
    logIn();
    startFakeClock();
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        ViewController* form = openSlotOnTop(road.slot, road.listType);
        ASSERT_NE(form, nullptr);
        TextField* maximum = road.maximum(form);
        const auto typeIn = [&] {
            road.codeField(form)->becomeFirstResponder();
            road.codeField(form)->insertText(QString::fromLatin1(road.code));
        };
        holdAnswer(road.function, true);
        int asked = requestCount(road.function);
        typeIn();
        ASSERT_TRUE(waitForRequest(road.function, asked));
        EXPECT_TRUE(road.awaiting(form));
        expectMaximumLost(*m_clock, form->view(), [&] { return maximum->text(); }, [&] { return road.awaiting(form); });
        m_clock->advance(ViewControllerHUD::kTimeoutNoticeSeconds + 1);
        drain();

        holdAnswer(road.function, false);
        asked = requestCount(road.function);
        const int orders = requestCount(road.order);
        road.button(form)->sendActionsForControlEvents(Control::TouchUpInside);
        ASSERT_TRUE(waitForRequest(road.function, asked));
        ASSERT_TRUE(settle([&] { return !road.awaiting(form); }));
        EXPECT_FALSE(tradekit::MaximumWait::lacks(*maximum)) << maximum->text().toStdString();
        dismissAll();
        EXPECT_EQ(requestCount(road.order), orders);

        // Cleared while the answer is out: the time-out finds no code.
        holdAnswer(road.function, true);
        road.clear(form);
        asked = requestCount(road.function);
        typeIn();
        ASSERT_TRUE(waitForRequest(road.function, asked));
        road.clear(form);
        m_clock->advance(tradekit::MaximumWait::kSeconds);
        drain();
        EXPECT_TRUE(maximum->text().isEmpty());
        EXPECT_EQ(tradeui::timeoutNoticesOver(form->view()), 0);
        holdAnswer(road.function, false);
        dismissAll();
    }
}

// A maximum still out when the code is changed: its answer, come once the
// next code is typed, is not shown for that code, which asks for its own.
TEST_F(QueryWaitTest, AMaximumOfTheCodeBeforeIsNotShownForTheNext)
{
    logIn();
    ASSERT_TRUE(openSlotOnTop(EntrustBuy::kSlot, 0));
    EntrustBuy* order = form();
    typeCode(QStringLiteral("600000"));
    ASSERT_TRUE(waitForMaximum());

    // The new price's maximum is held until the peer's next answer (the
    // next code's quote) takes it along.
    holdNextReply();
    const int asked = requestCount(11110);
    order->tfPrice()->upButton()->sendActionsForControlEvents(Control::TouchUpInside);
    ASSERT_TRUE(waitForRequest(11110, asked));
    stopHolding();
    TextField* code = order->tfStockCode();
    code->becomeFirstResponder();
    for (int i = 0; i < 6; ++i)
        code->deleteBackward();
    EXPECT_TRUE(order->tfAvailbaleAmount()->text().isEmpty());
    code->insertText(QStringLiteral("000001"));
    ASSERT_TRUE(waitForRequest(11110, asked + 1));
    EXPECT_EQ(fieldOf(lastRequest(11110), "1036"), QStringLiteral("000001"));
    ASSERT_TRUE(settle([&] { return !order->isAwaitingMaximum(); }));
    EXPECT_GT(order->tfAvailbaleAmount()->text().toInt(), 0);
}

// A cancel whose reply is lost: the waiting alert closes after the time-out
// with the notice over the list; once the lost reply is given up, the next
// cancel of the row goes out and is answered (a lost reply used to keep
// every later cancel from going).
TEST_F(QueryWaitTest, ALostCancelReplyEndsItsWaitAndTheNextCancelGoes)
{
    constexpr int kCancel = 11114;
    const QString waitingText = QStringLiteral("  撤单请求提交中，请稍候......");
    WTStockListView* list = openOrdersToCancel();
    ASSERT_TRUE(list && !list->rows().isEmpty());
    startFakeClock();
    loseAnswers(kCancel);
    int asked = requestCount(kCancel);
    tapRow(list, 0);
    ASSERT_NE(list->canclemsg(), nullptr);
    tap(list->canclemsg(), 1);
    ASSERT_TRUE(waitForRequest(kCancel, asked));
    expectAlertGoesAtTimeOut(*m_clock, waitingText, ViewControllerHUD::kTimeoutSeconds);
    EXPECT_EQ(tradeui::timeoutNoticesOver(list), 1);
    m_clock->advance(2 * trade->tunables.answerWait - ViewControllerHUD::kTimeoutSeconds + 1);
    drain();

    holdAnswer(kCancel, false);
    asked = requestCount(kCancel);
    tapRow(list, 0);
    ASSERT_NE(list->canclemsg(), nullptr);
    tap(list->canclemsg(), 1);
    ASSERT_TRUE(waitForRequest(kCancel, asked));
    ASSERT_TRUE(settle([&] { return list->cdMsg() != nullptr; }));
}

// A cancel given up at its time-out, the next one refused: the first's late
// success answers the first only, and the refusal is what shows.
TEST_F(QueryWaitTest, ALateCancelSuccessIsNotTakenForTheNextCancel)
{
    constexpr int kCancel = 11114;
    WTStockListView* list = openOrdersToCancel();
    ASSERT_TRUE(list && !list->rows().isEmpty());
    startFakeClock();
    holdAnswer(kCancel, true);
    const int asked = requestCount(kCancel);
    tapRow(list, 0);
    ASSERT_NE(list->canclemsg(), nullptr);
    tap(list->canclemsg(), 1);
    ASSERT_TRUE(waitForRequest(kCancel, asked));
    expectAlertGoesAtTimeOut(*m_clock, QStringLiteral("  撤单请求提交中，请稍候......"),
                             ViewControllerHUD::kTimeoutSeconds);
    dismissAll();

    set(QStringLiteral("fail"), QJsonObject{{QString::number(kCancel),
                                             QJsonObject{{QStringLiteral("code"), QStringLiteral("-77")},
                                                         {QStringLiteral("text"), QStringLiteral("撤单被拒绝")},
                                                         {QStringLiteral("count"), 1}}}});
    tapRow(list, 0);
    ASSERT_NE(list->canclemsg(), nullptr);
    tap(list->canclemsg(), 1);
    ASSERT_TRUE(waitForRequest(kCancel, asked + 1));
    holdAnswer(kCancel, false);
    ASSERT_TRUE(settle([&] { return alertStarting(QStringLiteral("撤单被拒绝")) != nullptr; }));
    EXPECT_EQ(list->cdMsg(), nullptr);
}

} // namespace

// An order's reply that comes late is still shown, once, wherever the
// customer is among the trading screens: after the 15 s result time-out
// (the fake clock's 15 s, the peer's reply held back until the next
// screen's request), or after the customer left the form. The ordinary
// order form (20), the intention and fixed-price form (26), the
// deal-confirmation form (27) and the new-share form (111).

#include "StockTestSupport.h"

#include "ui/trade-stock/ConfirmEntrustController.h"
#include "ui/trade-stock/IntentionEntrustBuy.h"
#include "ui/trade-stock/NewShareScreens.h"

namespace {

using namespace stocktest;

const QString kTimedOut = QStringLiteral("请求超时，请查询当日委托，确认是否成功提交");

class LateOrderReplyTest : public StockPeerTest {
protected:
    void TearDown() override
    {
        m_clock.reset();
        StockPeerTest::TearDown();
    }

    // A fake clock that only the test moves (settle() leaves it alone).
    void startFakeClock() { m_clock = std::make_unique<FakeClock>(); }
    static int alertsStarting(const QString& start)
    {
        int n = 0;
        for (AlertView* alert : AlertView::visibleAlerts())
            n += alert->message().startsWith(start) ? 1 : 0;
        return n;
    }
    // Somewhere else among the trading screens: today's orders.
    // The fake clock moves only as far as the screen change needs: the
    // heartbeat and the rest keep to their times.
    void goElsewhere(ViewController* form)
    {
        auto* host = dynamic_cast<CollectionQueriesController*>(mgr()->screenAt(CollectionQueriesController::kSlot));
        ASSERT_NE(host, nullptr);
        const QPointer<WTStockListView> before = host->listView();
        mgr()->switchCurView(CollectionQueriesController::kSlot, 0);
        // Until the list of the screen shown has asked its page: that
        // request takes the held reply along.
        ASSERT_TRUE(waitUntil(
            [&] {
                if (m_clock)
                    m_clock->advance(0.05);
                drain();
                return top() != form && top() == host && host->listView() && host->listView() != before;
            },
            kWaitMs));
    }
    // Leaves the form for another screen (`elsewhere`), whose request takes
    // the held reply along: the reply's alert shows there, once.
    void takeReplyElsewhere(int slot, const QString& result, ViewController*& elsewhere)
    {
        dismissAll();
        goElsewhere(mgr()->screenAt(slot));
        elsewhere = top();
        ASSERT_TRUE(settle([&] { return alertsStarting(result) > 0; }));
        stopHolding();
        drain();
        EXPECT_EQ(alertsStarting(result), 1);
    }
    // Types a code into a quote form and waits for the quote's name.
    void typeQuoteCode(QuoteOrderForm* form, const QString& code)
    {
        form->tfStockCode()->becomeFirstResponder();
        form->tfStockCode()->insertText(code);
        ASSERT_TRUE(settle([&] { return !form->lbStockName()->text().isEmpty(); }));
    }

    std::unique_ptr<FakeClock> m_clock;

public:
    // The quote forms: the code typed, the proposed price, 100.
    AlertView* prepareQuoteForm(int slot, int listType)
    {
        auto* form = dynamic_cast<QuoteOrderForm*>(mgr()->screenAt(slot));
        mgr()->switchCurView(slot, listType);
        if (!form || !waitForTop(form))
            return nullptr;
        if (auto* deal = dynamic_cast<ConfirmEntrustController*>(form)) {
            deal->tx8()->setText(QStringLiteral("002101"));
            deal->tx9()->setText(QStringLiteral("300001"));
        }
        typeQuoteCode(form, QStringLiteral("600000"));
        // Nothing else on its way when the order goes.
        if (!settle([&] { return !form->tfAvailbaleAmount()->text().isEmpty(); }))
            return nullptr;
        form->tfNumber()->textField()->setText(QStringLiteral("100"));
        form->iconAction();
        return form->alertMsg();
    }
    AlertView* prepareNewShare()
    {
        auto* form = screen<PurchaseNewStock>(PurchaseNewStock::kSlot);
        mgr()->switchCurView(PurchaseNewStock::kSlot, 102);
        if (!waitForTop(form))
            return nullptr;
        form->tx1()->becomeFirstResponder();
        form->tx1()->insertText(QStringLiteral("732118"));
        if (!settle([&] { return !form->tx5()->text().isEmpty(); }))
            return nullptr;
        // More than the quota: the peer refuses.
        form->tx3()->textField()->setText(QStringLiteral("20000"));
        form->iconAction();
        return form->alertMsg();
    }
    // Fills the form of a slot, confirms its order and holds the reply back:
    // the form waits for it.
    void sendHeldOrder(int slot, int listType)
    {
        AlertView* confirm = slot == PurchaseNewStock::kSlot ? prepareNewShare() : prepareQuoteForm(slot, listType);
        ASSERT_NE(confirm, nullptr);
        holdNextReply();
        tap(confirm, 1);
        EXPECT_TRUE(pendingAt(slot));
    }
    bool pendingAt(int slot)
    {
        if (auto* form = dynamic_cast<QuoteOrderForm*>(mgr()->screenAt(slot)))
            return form->isOrderPending();
        if (auto* form = dynamic_cast<PurchaseNewStock*>(mgr()->screenAt(slot)))
            return form->isOrderPending();
        return false;
    }
};

// One form of the table: opened and filled up to its confirmation.
struct LateCase {
    const char* name;
    int slot;
    int listType;
    bool hasResultTimer;
    bool sentNotice;     // the waiting alert's "返回" says the order went out
    const char* result;  // the alert's message start: success or refusal
};

const LateCase kLateCases[] = {
    {"stock order", EntrustBuy::kSlot, 0, true, true, "  委托请求提交成功。合同号为："},
    {"intention", IntentionEntrustBuy::kSlot, 1, true, false, "  委托请求提交成功。合同号为："},
    {"deal confirmation", ConfirmEntrustController::kSlot, 5, true, false, "  委托请求提交成功。合同号为："},
    {"new share", PurchaseNewStock::kSlot, 102, false, true, "申购数量超过可申购额度"},
};

TEST_F(LateOrderReplyTest, AReplyAfterTheTimeOutShowsOnceOnAnotherScreen)
{
    logIn();
    set(QStringLiteral("fill_rule"), QStringLiteral("none"));
    startFakeClock();
    for (const LateCase& c : kLateCases) {
        if (!c.hasResultTimer)
            continue;
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(sendHeldOrder(c.slot, c.listType));
        // The fake 15 s pass while the reply is held.
        m_clock->advance(QuoteOrderForm::kResultSeconds);
        EXPECT_NE(alertWith(kTimedOut), nullptr);
        EXPECT_EQ(alertsStarting(QString::fromUtf8(c.result)), 0);
        EXPECT_FALSE(pendingAt(c.slot));
        ViewController* elsewhere = nullptr;
        ASSERT_NO_FATAL_FAILURE(takeReplyElsewhere(c.slot, QString::fromUtf8(c.result), elsewhere));
        // Its button leaves the customer where they are.
        tap(alertStarting(QString::fromUtf8(c.result)), 0);
        drain();
        EXPECT_EQ(top(), elsewhere);
        EXPECT_EQ(alertsStarting(QString::fromUtf8(c.result)), 0);
        mgr()->switchCurView(WTViewControllerMgr::kRootCommand);
        ASSERT_TRUE(settle([&] { return top() != elsewhere; }));
    }
}

TEST_F(LateOrderReplyTest, AReplyAfterTheFormWasLeftShowsOnceOnAnotherScreen)
{
    logIn();
    set(QStringLiteral("fill_rule"), QStringLiteral("none"));
    for (const LateCase& c : kLateCases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(sendHeldOrder(c.slot, c.listType));
        // The customer stops waiting and leaves for another screen.
        AlertView* waiting = alertWith(QStringLiteral("  委托提交中，请稍后......"));
        ASSERT_NE(waiting, nullptr);
        tap(waiting, 0);
        EXPECT_EQ(alertWith(QStringLiteral("委托请求已发送，请查询当日委托，确认是否成功提交")) != nullptr,
                  c.sentNotice);
        ViewController* elsewhere = nullptr;
        ASSERT_NO_FATAL_FAILURE(takeReplyElsewhere(c.slot, QString::fromUtf8(c.result), elsewhere));
        EXPECT_FALSE(pendingAt(c.slot));
        tap(alertStarting(QString::fromUtf8(c.result)), 0);
        drain();
        EXPECT_EQ(top(), elsewhere);
        mgr()->switchCurView(WTViewControllerMgr::kRootCommand);
        ASSERT_TRUE(settle([&] { return top() != elsewhere; }));
    }
}

} // namespace

// The notice of an order whose reply is not known yet (the customer gave
// the wait up, or the result timer ran out) tells the customer to look
// the order up. Against the loopback trading peer, which holds the reply
// back as a slow server does: once the reply comes and its result shows,
// the notice is gone, also when it was still up under the result, so that
// closing the result leaves the customer on the form, never back on a
// notice about an answer already seen. A stock order the server refuses,
// and a transfer between fund accounts it takes.

#include "ui/trade-repurchase/FundAccountForm.h"

#include "../trade-repurchase/RepurchaseTestSupport.h"

#include <functional>

namespace {

using namespace repurchasetest;

// One order road: the form filled up to its confirmation, the function of
// its order, the texts of its notices and the start of its result.
struct Road {
    const char* name;
    int function;
    QString sentOnly;
    QString timedOut;
    QString result;
};

const Road kStockBuy{"stock buy refused", 11116, QStringLiteral("委托请求已发送，请查询当日委托，确认是否成功提交"),
                     QStringLiteral("请求超时，请查询当日委托，确认是否成功提交"),
                     QStringLiteral("委托价格超出涨跌停限制")};
const Road kAllocation{"fund allocation", 12094, QStringLiteral("委托请求已发送，请查看转账查询，确认是否成功提交"),
                       QStringLiteral("请求超时，请查看转账查询，确认是否成功提交 "), QStringLiteral("资金调拨成功")};

// How the wait ends before the reply.
enum class End { GivenUp, TimedOut };

class UnansweredNoticeTest : public RepurchasePeerTest {
protected:
    // The stock form: 600036 (near 32 yuan) bought at 9.99, below its
    // limit, which the server refuses.
    AlertView* confirmStockBuy()
    {
        openForm(0);
        typeCode(QStringLiteral("600036"));
        if (HasFatalFailure() || !waitForMaximum())
            return nullptr;
        form()->tfPrice()->textField()->setText(QStringLiteral("9.99"));
        return confirmOrder(QStringLiteral("100"));
    }
    AlertView* confirmAllocation()
    {
        auto* flitting = screen<FundsFlitting>(tradeslot::kFundsFlitting);
        navigation->popToViewController(mgr()->screenAt(tradeslot::kTradeMenu), false);
        drain();
        mgr()->switchCurView(tradeslot::kFundsFlitting);
        if (!waitForTop(flitting) || !settle([&] { return !flitting->accounts().isEmpty(); }))
            return nullptr;
        drain();
        pick(flitting->inList(), 1);
        flitting->tx4()->setText(QStringLiteral("10"));
        flitting->okButton()->sendActionsForControlEvents(Control::TouchUpInside);
        drain();
        return flitting->msg();
    }
    void timeOut(const Road& road)
    {
        if (&road == &kStockBuy)
            form()->getResults();
        else
            screen<FundsFlitting>(tradeslot::kFundsFlitting)->getResults();
        drain();
    }

    // The order confirmed while the peer holds its reply, the wait ended
    // (given up, then timed out), then the reply let go.
    void walk(const Road& road, const std::function<AlertView*()>& confirm)
    {
        for (const End end : {End::GivenUp, End::TimedOut}) {
            SCOPED_TRACE(end == End::GivenUp ? "given up" : "timed out");
            walkTo(road, confirm(), end);
            if (HasFatalFailure())
                return;
        }
    }
    void walkTo(const Road& road, AlertView* confirmation, End end)
    {
        ASSERT_NE(confirmation, nullptr);
        const QString notice = end == End::GivenUp ? road.sentOnly : road.timedOut;
        const int sent = requestCount(road.function);
        holdAnswer(road.function, true);
        tap(confirmation, 1);
        ASSERT_TRUE(peerRead(road.function, sent + 1));
        drain();
        if (end == End::GivenUp) {
            AlertView* waiting = alertWith(QStringLiteral("  委托提交中，请稍后......"));
            ASSERT_NE(waiting, nullptr);
            tap(waiting, 0);
        } else {
            timeOut(road);
        }
        ASSERT_NE(alertWith(notice), nullptr);

        holdAnswer(road.function, false);
        ASSERT_TRUE(waitForAlertStarting(road.result));
        // The answer shown: the notice went with it, not under it.
        EXPECT_EQ(alertWith(notice), nullptr);
        tap(alertStarting(road.result), 0);
        drain();
        EXPECT_EQ(alertWith(notice), nullptr);
        EXPECT_TRUE(AlertView::visibleAlerts().isEmpty()) << AlertView::visibleAlerts().size() << " alerts up";
        dismissAll();
    }
};

TEST_F(UnansweredNoticeTest, AStockOrdersRefusalTakesTheNoticeOfItsWaitAway)
{
    logInAs(0);
    walk(kStockBuy, [this] { return confirmStockBuy(); });
}

TEST_F(UnansweredNoticeTest, ATransfersAnswerTakesTheNoticeOfItsWaitAway)
{
    logInAs(0);
    walk(kAllocation, [this] { return confirmAllocation(); });
}

} // namespace

// The attention screen: opened from the detail screen's menu, its layout,
// when it asks for the two trends (whole or merged), the five days / five
// weeks switch and the self-selected button.

#include "DetailTestSupport.h"

#include "market/model/AttentionTrendListItem.h"
#include "platform/Clock.h"
#include "platform/Timer.h"
#include "platform/ui/Button.h"
#include "platform/ui/SegmentedControl.h"
#include "ui/detail/StockAttentionViewController.h"
#include "ui/features/AttentionViews.h"
#include "ui/home/FunctionRouter.h"
#include "ui/shell/UtilView.h"

#include "TestSupport.h"

using namespace detailtest;
using hometest::clearQueue;
using hometest::queuedPackets;
using hometest::queuedTypes;

namespace {


// Opens the attention screen the way a user does, then reads back its views and the packets
// waiting in the send queue. The tests set the time with at(), call openAttention(), and from
// there fill the engine's trend lists or call the screen's actions directly. Those two lists are
// the shared state: only when both are filled does a request shrink from the whole trend to its
// newest point. Where requests are counted, the queue is cleared before the action, so that
// trendRequests() sees only what that action caused.
QList<AttentionTrendListItem> trend(int n)
{
    QList<AttentionTrendListItem> out;
    for (int i = 0; i < n; ++i) {
        AttentionTrendListItem p;
        // Dates are plain yyyymmdd numbers, so 26 points run from 20240201 to 20240226. More than
        // 29 points would run past the end of February 2024 into numbers that are no dates.
        p.date = 20240201 + i;
        p.attention = 100 + 7 * i;
        p.price = 1000 + 3 * i;
        out.append(p);
    }
    return out;
}

// The count each queued trend request asks for (the u16 ending its body), in
// queue order.
QList<QPair<int, int>> trendRequests()
{
    QList<QPair<int, int>> out;
    for (const auto& p : queuedPackets()) {
        // Other packet types are passed over, and so is a body shorter than two bytes, which could
        // not be indexed from its end.
        if ((p.type == 2960 || p.type == 2962) && p.body.size() >= 2) {
            // The low byte comes first: the bytes 1A 00 give 0x1A | (0 << 8) = 26. The quint8
            // casts keep a byte of 0x80 or more from being sign-extended where char is signed.
            const int n = quint8(p.body[p.body.size() - 2]) | (quint8(p.body[p.body.size() - 1]) << 8);
            out.append({p.type, n});
        }
    }
    return out;
}

class AttentionScreenTest : public ClockedDetailTest {
protected:
    // Through the detail screen's function menu, as a user does.
    StockAttentionViewController* openAttention()
    {
        StkDetailInfoViewController* d = open(kStock);
        // Drops what the detail screen queued as it opened, leaving only the attention screen's
        // own requests.
        clearQueue();
        d->menuItemClick(d->customMenuV(), 5);
        // The function's requests wait for kRequestDelay; the extra 0.01 takes the clock just past
        // it, so they are queued before the drain.
        clock->advance(FunctionRouter::kRequestDelay + 0.01);
        uitest::drain();
        // Gives null if another screen is on top, so callers assert on it before going on.
        return dynamic_cast<StockAttentionViewController*>(navigation()->topViewController());
    }
    void holdTrends()
    {
        // Both lists have to be filled, since one alone counts as nothing held. The 26 points
        // match the count a whole request asks for.
        engine()->stockAttentionTrendList = trend(26);
        engine()->plantAttentionTrendList = trend(26);
    }
};

TEST_F(AttentionScreenTest, OpensFromTheDetailMenuOnFiveDaysAndAsksBothWholeTrends)
{
    at(10, 0);
    StockAttentionViewController* a = openAttention();
    ASSERT_NE(a, nullptr);
    // The lists are compared in order, so the same two requests the other way round would fail.
    const QList<QPair<int, int>> expected{{2962, 26}, {2960, 26}};
    EXPECT_EQ(trendRequests(), expected) << "the sector first, so the stock's answer finds both";
    EXPECT_EQ(a->titleV()->titleStr(), QStringLiteral("关注度"));
    EXPECT_EQ(a->segCtrl()->selectedSegmentIndex(), 0);
    EXPECT_EQ(a->histogramView()->dspType(), StockAttentionViewController::kFiveDays);
    EXPECT_EQ(a->selectImageName(), QStringLiteral("addSelect_H20.png"));
    EXPECT_FALSE(a->addSelectBtn()->image(Button::Normal).isNull());

    // 568 - 20 status - 44 bar - 40 tool bar - 27 strip - 7 = 430.
    ASSERT_EQ(StockAttentionViewController::contentHeight(), 430);
    const qreal f = UtilView::GetSysFontWidth();
    // Here 0.4 * 430 = 172: the stock's view is 146 high and the comparison 173. The histogram
    // starts 7 higher, at 166, and ends at 166 + 258 = 424; the switch sits 6 below its top, at
    // 172. The font width f cancels out of the comparison's right edge: 161 - f + 160 + f = 321.
    EXPECT_EQ(a->stockInfoView()->frame(), RectF(0, 1, 160 - f, 0.4 * 430 - 26));
    EXPECT_EQ(a->plateMinView()->frame(), RectF(161 - f, 0, 160 + f, 0.4 * 430 + 1));
    EXPECT_EQ(a->histogramView()->frame(), RectF(0, 0.4 * 430 + 1 - 7, 320, 0.6 * 430));
    EXPECT_EQ(a->segCtrl()->frame(), RectF(165, 0.4 * 430 + 1 - 7 + 6, 152, 28));
    EXPECT_EQ(a->addSelectBtn()->frame(), RectF(0, 0, 73, 27));
    EXPECT_EQ(a->addSelectBtn()->superview()->frame(), RectF(0, 568 - 20 - 44 - 40 - 27, 320, 27));

    // A later opening starts on five days again, whatever the last one chose.
    a->segCtrl()->setSelectedSegmentIndex(1);
    a->segmentAction(*a->segCtrl());
    navigation()->popViewController(false);
    uitest::drain();
    StockAttentionViewController* again = openAttention();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, a);
    EXPECT_EQ(again->segCtrl()->selectedSegmentIndex(), 0);
    EXPECT_EQ(again->histogramView()->dspType(), StockAttentionViewController::kFiveDays);
}

TEST_F(AttentionScreenTest, RefreshesWholeThenMergedAndOnlyInMarketHoursOnTheTimer)
{
    enum How { Timer3, Timer2, Busy, RefreshButton, Foreground };
    struct Case {
        const char* name;
        bool held;
        int hour;
        How how;
        QList<QPair<int, int>> expected;  // (type, count)
    };
    const QList<QPair<int, int>> whole{{2962, 26}, {2960, 26}};
    const QList<QPair<int, int>> merged{{2962, 1}, {2960, 1}};
    // An empty list means no trend request at all. The hour matters only to timer 3 with both
    // trends held; with nothing held, or from the button or the foreground, the screen asks at
    // 20:30 as well.
    const QList<Case> cases{
        {"nothing held: the whole trends, even after hours", false, 20, Timer3, whole},
        {"both held in hours: the newest point merged", true, 10, Timer3, merged},
        {"both held after hours: the timer asks nothing", true, 20, Timer3, {}},
        {"before 08:50 likewise", true, 8, Timer3, {}},
        {"the 刷新 button still asks after hours", true, 20, RefreshButton, merged},
        {"a return to the foreground asks after hours too", true, 20, Foreground, merged},
        {"another timer asks nothing", true, 10, Timer2, {}},
        {"a busy connection is skipped", true, 10, Busy, {}},
    };
    at(10, 0);
    StockAttentionViewController* a = openAttention();
    ASSERT_NE(a, nullptr);
    engine()->InitTimer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each hour is taken at half past, so the 8 o'clock case is 08:30, before the 08:50 limit.
        at(c.hour, 30);
        // The save restarts the screen's refresh period, and t3 + 1 then puts more than a whole
        // period behind it. A case that asks nothing therefore does so for its own reason, not
        // because the period is still running. The hour is set first, since it moves the clock
        // too.
        a->saveCurDistance();
        clock->advance(engine()->t3 + 1);
        engine()->stockAttentionTrendList = c.held ? trend(26) : QList<AttentionTrendListItem>();
        engine()->plantAttentionTrendList = c.held ? trend(26) : QList<AttentionTrendListItem>();
        NetDataComm::Instance()->isbusy = c.how == Busy;
        // Comes last before the action, because moving the clock may have queued requests of its
        // own.
        clearQueue();
        switch (c.how) {
        case Timer3:
        // Takes the same path as Timer3, so the busy flag alone separates this case from the
        // merged one at the same hour.
        case Busy:
            a->responseUpdate(*engine()->updatetimer(3));
            break;
        case Timer2:
            a->responseUpdate(*engine()->updatetimer(2));
            break;
        case RefreshButton:
            a->refreshData();
            break;
        case Foreground:
            a->didBecomeActive();
            break;
        }
        EXPECT_EQ(trendRequests(), c.expected);
    }
    // The last case left the flag set on the shared connection object.
    NetDataComm::Instance()->isbusy = false;

    // Only one trend held counts as nothing held.
    engine()->plantAttentionTrendList.clear();
    // The last case filled both lists, so the stock's 26 points are still held and only the
    // sector's are gone.
    clearQueue();
    a->refreshData();
    EXPECT_EQ(trendRequests(), whole);
}

TEST_F(AttentionScreenTest, FiveWeeksRedrawsFromTheKeptTrendsAndResetReturnsToFiveDays)
{
    at(10, 0);
    StockAttentionViewController* a = openAttention();
    ASSERT_NE(a, nullptr);
    holdTrends();
    // Measured rather than written as a number, so that the way back to five days can be compared
    // with it. A lower start index means that more of the 26 points are drawn.
    const int fiveDaysStart = a->plateMinView()->startIndex(26);
    clearQueue();
    a->segCtrl()->setSelectedSegmentIndex(1);
    a->segmentAction(*a->segCtrl());
    EXPECT_EQ(a->histogramView()->dspType(), StockAttentionViewController::kFiveWeeks);
    EXPECT_LT(a->plateMinView()->startIndex(26), fiveDaysStart) << "the comparison shows more points";
    EXPECT_TRUE(queuedTypes().isEmpty()) << "drawn from the kept trends";
    a->segCtrl()->setSelectedSegmentIndex(0);
    a->segmentAction(*a->segCtrl());
    EXPECT_EQ(a->histogramView()->dspType(), StockAttentionViewController::kFiveDays);
    EXPECT_EQ(a->plateMinView()->startIndex(26), fiveDaysStart);

    // Goes to five weeks first, so that the reset has something to undo.
    a->segCtrl()->setSelectedSegmentIndex(1);
    a->segmentAction(*a->segCtrl());
    a->reset();
    EXPECT_EQ(a->segCtrl()->selectedSegmentIndex(), 0);
    EXPECT_EQ(a->histogramView()->dspType(), StockAttentionViewController::kFiveDays);
    EXPECT_TRUE(engine()->stockAttentionTrendList.isEmpty()) << "the views cleared the kept trends";
    // The reset must not swallow the user's next choice.
    EXPECT_FALSE(a->isReset());
    a->segCtrl()->setSelectedSegmentIndex(1);
    a->segmentAction(*a->segCtrl());
    EXPECT_EQ(a->histogramView()->dspType(), StockAttentionViewController::kFiveWeeks);
}

TEST_F(AttentionScreenTest, SelfSelectedButtonFollowsTheEnginesOutcome)
{
    at(10, 0);
    StockAttentionViewController* a = openAttention();
    ASSERT_NE(a, nullptr);
    Button* button = a->addSelectBtn();
    // The button adds or removes according to whether the code is in this list, so an empty list
    // makes the first press an addition.
    engine()->selfselstocklist.clear();

    button->sendActionsForControlEvents(Control::TouchUpInside);
    EXPECT_TRUE(engine()->selfselstocklist.contains(kStock.code));
    // The image shows what the next press would do: removal once the stock is in the list,
    // addition once it is out.
    EXPECT_EQ(a->selectImageName(), QStringLiteral("delSelect_H20.png")) << "added (0)";
    button->sendActionsForControlEvents(Control::TouchUpInside);
    EXPECT_FALSE(engine()->selfselstocklist.contains(kStock.code));
    EXPECT_EQ(a->selectImageName(), QStringLiteral("addSelect_H20.png")) << "removed (1)";

    // These outcomes are handed to the screen directly, starting from the add image that the
    // removal left, which has to stay.
    for (int result : {2, 3, 4}) {
        a->responseSelfSelOperation(result);
        EXPECT_EQ(a->selectImageName(), QStringLiteral("addSelect_H20.png")) << "result " << result;
    }
    // A list already full: the engine says 3 and nothing changes.
    QStringList full;
    // The codes are padded to six digits: 7 gives SZ000007. The stock's own code must not be among
    // them, or the press would remove it instead of meeting the limit.
    for (int i = 0; i < DataEngine::kMaxSelfSelStocks; ++i)
        full << QStringLiteral("SZ%1").arg(i, 6, 10, QLatin1Char('0'));
    engine()->selfselstocklist = full;
    button->sendActionsForControlEvents(Control::TouchUpInside);
    EXPECT_EQ(engine()->selfselstocklist, full);
    EXPECT_EQ(a->selectImageName(), QStringLiteral("addSelect_H20.png"));

    // Without a current code the button does nothing.
    engine()->selfselstocklist.clear();
    engine()->stk_code.clear();
    button->sendActionsForControlEvents(Control::TouchUpInside);
    EXPECT_TRUE(engine()->selfselstocklist.isEmpty());

    // Shown again with the code in the list: the removal image.
    engine()->stk_code = kStock.code;
    engine()->selfselstocklist = {kStock.code};
    // The list was changed behind the screen's back, so only appearing again can bring the image
    // up to date.
    a->viewWillAppear(false);
    EXPECT_EQ(a->selectImageName(), QStringLiteral("delSelect_H20.png"));
}

} // namespace

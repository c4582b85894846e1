// The grid list's page titles by list kind, its market-hours gate, and the
// real-time commentary prompt it carries.

#include "platform/Clock.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Label.h"
#include "ui/shell/DataEngineRealInfo.h"
#include "ui/shell/TitleView.h"
#include "util/WireCodec.h"

#include "GridListTestSupport.h"

#include <gtest/gtest.h>

namespace {

using gridtest::TestGridList;
using uitest::drain;

// These tests work on a list with no owner, no window and no rows: the setters put the list kind,
// view type and time in place, and the title or the market-hours gate is read straight back. The
// commentary tests further down need a screen as well, because timers, answers and alerts reach
// the list through it.
class GridListTitlesTest : public shelltest::ShellTest {};

TEST_F(GridListTitlesTest, EachListKindHasItsTitle)
{
    // Neither answer() nor a page of rows is needed, since the title depends only on the two
    // values set in the loop.
    TestGridList list(RectF(0, 0, 320, 416), nullptr, 3);
    struct Case {
        int kind;
        int viewType;
        const char16_t* title;
    } cases[] = {
        {0, 0, u"沪深A股"},     {1, 0, u"中小板块"},   {9, 0, u"风险警示"},
        {11, 0, u"上证\uFF21股"}, {12, 0, u"上证\uFF22股"}, {22, 0, u"深证\uFF22股"},
        {15, 0, u"ETF基金"},     {26, 0, u"沪深300"},   {29, 0, u"中关村三板"},
        {38, 0, u"香港信托"},    {101, 0, u"大盘指数"}, {101, 1001, u"沪深指数"},
        {105, 0, u"板块监测"},   {105, 1001, u"板块"},  {103, 0, u"股指/期货"},
        {107, 1001, u"我的自选"}, {110, 0, u"国际贵金属"}, {204, 0, u"盈利预期"},
        {207, 0, u"港股通"},     {20296, 0, u"正股关联"}, {20297, 0, u"名称"},
        {4, 0, u"名称"},         {999, 0, u"名称"},
    };
    // One list serves every case, so both values are set on each pass. The view type matters for
    // some kinds: 101 reads "大盘指数" with 0 but "沪深指数" with 1001. Kinds without a title of their
    // own, such as 999, give "名称".
    for (const Case& c : cases) {
        list.setListKind(c.kind);
        list.setViewType(c.viewType);
        EXPECT_EQ(list.getTitleNameStr(), QString::fromUtf16(c.title)) << c.kind << " " << c.viewType;
    }
}

TEST_F(GridListTitlesTest, MarketHoursGateFollowsTheListKindAndTheClock)
{
    FakeClock clock;
    TestGridList list(RectF(0, 0, 320, 416), nullptr, 3);
    // For kind 0 the gate opens at 8:50 and stays open through 15:20:59, so 15:21:00 is the first
    // closed moment. Other kinds differ: 27 is open at 8:49, 30 and 38 are closed at 10:00, and
    // 105 and 107 are open even late at night.
    struct Case {
        int kind;
        QTime time;
        bool open;
    } cases[] = {
        {0, QTime(8, 49), false},   {0, QTime(8, 50), true},   {0, QTime(15, 20, 59), true},
        {0, QTime(15, 21), false},  {3, QTime(8, 49), false},  {14, QTime(12, 0), true},
        {17, QTime(15, 21), false}, {25, QTime(8, 49), false}, {101, QTime(7, 0), false},
        {101, QTime(9, 0), true},   {27, QTime(8, 49), true},  {30, QTime(10, 0), false},
        {38, QTime(10, 0), false},  {107, QTime(3, 0), true},  {105, QTime(23, 0), true},
    };
    // Beijing times, whatever the desktop's zone.
    for (const char* tz : qnvtest::kDesktopZones) {
        qnvtest::ScopedTimeZone zone(tz);
        for (const Case& c : cases) {
            // The clock gets the same Beijing moment in each zone, so an expected value that held
            // only in one zone would show a gate reading local time. 9 March 2015 is a Monday.
            clock.setCurrentDateTime(qnvtest::beijingTime(QDate(2015, 3, 9), c.time));
            list.setListKind(c.kind);
            EXPECT_EQ(list.checkIsUpdateStatus(), c.open)
                << c.kind << " at " << c.time.toString().toStdString() << " in " << tz;
        }
    }
}

class GridListCommentaryTest : public shelltest::CommentaryScreenTest {
protected:
    View* makeView(ViewBaseController* owner) override
    {
        // The fixture's screen gets the list as its view; the pointer kept here lets the tests
        // reach the list's own methods.
        list = new TestGridList(RectF(0, 0, 320, 416), owner, 6);
        return list;
    }
    TestGridList* list = nullptr;
};

TEST_F(GridListCommentaryTest, PollAsksOnTimerSixOnlyWhileTheListShows)
{
    clock->advance(61.7);  // timers 1-4, 6 and 7 ticked
    // Comparing the whole list also proves that the other timers' ticks added no request of their
    // own.
    EXPECT_EQ(realInfo.requests, QStringList{QStringLiteral("2600 SH000001 0 0")});

    realInfo.requests.clear();
    // A busy connection holds the poll back, but its type 2600 is noted in attachRequestList.
    NetDataComm::Instance()->isbusy = true;
    clock->advance(61.6);
    EXPECT_TRUE(realInfo.requests.isEmpty());
    EXPECT_TRUE(engine()->attachRequestList.contains(2600));

    // The connection is idle again before the screen is hidden, so only the hiding can explain the
    // missing request.
    NetDataComm::Instance()->isbusy = false;
    screen->viewWillDisappear(false);
    clock->advance(61.6);
    EXPECT_TRUE(realInfo.requests.isEmpty());

    screen->viewWillAppear(false);
    // The screen shows and the connection is idle here, which leaves the switched-off flag as the
    // one thing that stops the poll.
    engine()->isBulletinAlert = false;
    clock->advance(61.6);
    EXPECT_TRUE(realInfo.requests.isEmpty());
}

TEST_F(GridListCommentaryTest, EachNewItemPopsUpOnceAndAnEmptyOneOnlyClosesTheLast)
{
    // An item pops up only when its id is above shownId, so 7 after 7 stays silent.
    realInfo.shownId = 7;
    answer(7, QStringLiteral("旧消息"));
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());

    screen->viewWillDisappear(false);
    answer(8, QStringLiteral("看不见"));
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
    // The hidden screen must leave shownId at 7; had it moved to 8, the same item could not pop up
    // once the screen is back.
    EXPECT_EQ(realInfo.shownId, 7);
    screen->viewWillAppear(false);

    answer(8, QStringLiteral("大盘震荡"));
    ASSERT_EQ(AlertView::visibleAlerts().size(), 1);
    AlertView* shown = AlertView::visibleAlerts().front();
    EXPECT_EQ(list->popRealInfoAlert(), shown);
    EXPECT_EQ(shown->title(), QStringLiteral("实时解盘提示"));
    EXPECT_EQ(shown->message(), QStringLiteral("大盘震荡"));
    EXPECT_EQ(shown->buttonTitleAtIndex(0), QStringLiteral("更多"));
    EXPECT_EQ(shown->buttonTitleAtIndex(1), QStringLiteral("关闭"));
    EXPECT_EQ(shown->messageLabel()->textAlignment(), TextAlignment::Left);
    EXPECT_EQ(realInfo.shownId, 8);

    answer(8, QStringLiteral("again"));  // not newer
    EXPECT_EQ(AlertView::visibleAlerts().size(), 1);

    // The empty item still counts as seen: it closes the alert for 8 and moves shownId to 9.
    answer(9, QStringLiteral(""));
    drain();
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
    EXPECT_EQ(list->popRealInfoAlert(), nullptr);
    EXPECT_EQ(realInfo.shownId, 9);
}

TEST_F(GridListCommentaryTest, MoreReturnsToTheCommentaryListOrOpensAndFillsIt)
{
    answer(40, QStringLiteral("新消息"));
    AlertView* alert = list->popRealInfoAlert();
    ASSERT_NE(alert, nullptr);

    // On the stack already: back to it, no request.
    manager.onStack = {3};
    // The handler is called directly instead of tapping the button, so one alert can serve for all
    // the presses in this test.
    list->clickedButtonAtIndex(*alert, 0);
    EXPECT_EQ(manager.calls.last(), QStringLiteral("popViewEx 1 3"));
    EXPECT_TRUE(realInfo.requests.isEmpty());

    // Not on the stack: shown, and the missing items are asked for.
    manager.onStack.clear();
    realInfo.kept = 25;
    realInfo.pos = 3;
    realInfo.status = true;  // kept during market hours, as now
    // Stamps the kept list with the current day, so the request can go on from position 3 instead
    // of starting over.
    engine()->setResignDate();
    list->clickedButtonAtIndex(*alert, 0);
    EXPECT_EQ(manager.calls.last(), QStringLiteral("switchCurView 3"));
    EXPECT_EQ(realInfo.requests, QStringList{QStringLiteral("2602 SH000001 0 3 16")});

    // A list kept from another day starts again from 0.
    realInfo.requests.clear();
    // Makes the list look a day old. The press then drops the 25 kept items, asks from 0 and sets
    // the day back to 9.
    engine()->resignDay -= 1;
    list->clickedButtonAtIndex(*alert, 0);
    EXPECT_EQ(realInfo.requests, QStringList{QStringLiteral("2602 SH000001 0 0 10")});
    EXPECT_EQ(engine()->resignDay, 9);
    EXPECT_EQ(realInfo.kept, 0);

    // "关闭" does nothing more.
    realInfo.requests.clear();
    list->clickedButtonAtIndex(*alert, 1);
    EXPECT_TRUE(realInfo.requests.isEmpty());
}

// The application's source of commentary is the market engine itself: an
// answer the engine parsed pops up, and the "更多" bookkeeping lands in the
// engine's fields.
TEST_F(GridListCommentaryTest, TheEngineServesThePromptThroughItsAdapter)
{
    static DataEngineRealInfo adapter;  // stateless; outlives the fixture's alerts
    // From here the prompt reads and writes the engine's fields, so the checks look there and not
    // at the fixture's realInfo.
    IRealInfoEngine::setInstance(&adapter);
    QByteArray body;
    WireWriter writer(&body);
    // The body is the item's id followed by its text, and the parser reads them in that order.
    writer.WriteIntNum(12);
    writer.WriteNSString(QStringLiteral("午后放量"));
    ASSERT_TRUE(engine()->parseStockRelInfo(body));
    engine()->observer->fireStockRelInfo(0);

    AlertView* alert = list->popRealInfoAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->message(), QStringLiteral("午后放量"));
    EXPECT_EQ(engine()->curRealInfoId, 12);

    // A list kept outside market hours is emptied when opened during them.
    engine()->realInfoList = {QStringLiteral("a"), QStringLiteral("b")};
    engine()->curRealInfoPos = 2;
    engine()->bCurRealInfoStatus = false;
    // With the day matching, only the market-hours flag differs from the present state, so that
    // alone must empty the list.
    engine()->setResignDate();
    list->clickedButtonAtIndex(*alert, 0);
    EXPECT_TRUE(engine()->realInfoList.isEmpty());
    EXPECT_EQ(engine()->curRealInfoPos, 0);
    EXPECT_TRUE(engine()->bCurRealInfoStatus);
}

TEST_F(GridListCommentaryTest, TheListTitlesItsScreen)
{
    ASSERT_NE(screen->titleV(), nullptr);
    list->setListKind(26);
    // The text travels from the list through its owner to the screen's title view.
    list->setViewTitle(list->getTitleNameStr());
    EXPECT_EQ(screen->titleV()->titleS()->text(), QStringLiteral("沪深300"));
    TestGridList orphan(RectF(0, 0, 320, 416), nullptr, 3);
    orphan.setViewTitle(QStringLiteral("x"));  // no owner: nothing
}

} // namespace

// The market view base: life on the observer list, market hours, the touch
// path, the no-data text, and the chart base's commentary poll and pop-up.

#include "platform/Clock.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"
#include "ui/shell/GraphicViewBase.h"
#include "ui/shell/ViewBase.h"
#include "ui/shell/ViewBaseController.h"

#include "ShellTestSupport.h"

#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

using shelltest::inkBounds;
using uitest::drain;
using uitest::Finger;
using uitest::screenPoint;

// Stands in for the object that a view reports its taps to. Each call appends to both lists, so
// entry i of clicked and entry i of data belong to the same tap.
class Recorder : public ViewOperation {
public:
    void onClicked(View* view, const QVariant& userdata) override
    {
        clicked.append(view);
        data.append(userdata);
    }
    QList<View*> clicked;
    QList<QVariant> data;
};

class ViewBaseTest : public shelltest::ShellTest {};

// Counts broadcasts through a pointer to the test's own int, not in a member, so the number can
// still be read after the view itself has been deleted.
class Counting : public ViewBase {
public:
    Counting(ViewBaseController* owner, int* calls) : ViewBase(RectF(), owner), m_calls(calls) {}
    void responseNoData() override { ++*m_calls; }

private:
    int* m_calls;
};

// Deletes another view from inside a broadcast. The QPointer turns null once the victim is gone,
// so a second broadcast would delete null, which does nothing.
class Killing : public ViewBase {
public:
    Killing(ViewBaseController* owner, ViewBase* victim) : ViewBase(RectF(), owner), m_victim(victim) {}
    void responseNoData() override { delete m_victim.data(); }

private:
    QPointer<ViewBase> m_victim;
};

TEST_F(ViewBaseTest, ViewsJoinTheObserverListAtCreationBeforeScreensAndLeaveAtDestruction)
{
    DataEngineObserver& list = *engine()->observer;
    auto* screen = new ViewBaseController();
    screen->setParent(keeper);
    auto* first = new ViewBase(RectF(0, 0, 10, 10), screen);
    auto* second = new GraphicViewBase(RectF(0, 0, 10, 10), screen);
    ASSERT_TRUE(list.contains(first));
    ASSERT_TRUE(list.contains(second));
    ASSERT_TRUE(list.contains(screen));
    // The screen's own more-menu is a view too; every view precedes the screen.
    const std::vector<DataEngineOberverInterface*> order = list.observers();
    // The view made last stands at the front, so a broadcast reaches the views in the reverse of
    // their creation order. The killer below relies on this.
    EXPECT_EQ(order.front(), second);
    const auto screenAt = std::find(order.begin(), order.end(), screen);
    EXPECT_LT(std::find(order.begin(), order.end(), first), screenAt);
    // The list holds observer pointers, so the menu is looked up by its address as an observer.
    EXPECT_LT(std::find(order.begin(), order.end(),
                        static_cast<DataEngineOberverInterface*>(screen->customMenuV())),
              screenAt);

    // Taken with the screen, its menu and both views on the list. Deleting the two views gives
    // before - 2, the victim and killer bring it back to before, and the broadcast leaves before -
    // 1.
    const int before = list.count();
    delete first;
    delete second;
    EXPECT_EQ(list.count(), before - 2);

    // A view destroyed by another one during a broadcast is not called.
    int victimCalls = 0;
    auto* victim = new Counting(screen, &victimCalls);
    auto* killer = new Killing(screen, victim);  // made last: hears first
    // The killer deletes the victim while the list is being walked, so the walk has to cope with
    // an entry vanishing ahead of it.
    engine()->observer->fireNoData();
    EXPECT_EQ(victimCalls, 0);
    EXPECT_EQ(list.count(), before - 1);
    delete killer;

    EXPECT_EQ(screen->customMenuV()->ownerController(), screen);
    delete screen;
    // Zero means that the screen took its own menu off the list along with itself.
    EXPECT_EQ(list.count(), 0);
}

// The hours are the exchange's (Beijing time) whatever the desktop's zone.
TEST_F(ViewBaseTest, MarketHoursFollowTheSecurityType)
{
    FakeClock clock;
    // Pairs on either side of each limit. Type 0 opens at 9:15 and is still open at 15:20:59, so
    // the whole last minute counts. Types 1 and 12 are already open at 8:50, when type 0 is not,
    // and types 5 and 7 are open at night.
    struct Case {
        QTime time;
        int type;
        bool open;
    } cases[] = {
        {QTime(9, 14), 0, false}, {QTime(9, 15), 0, true},  {QTime(15, 20, 59), 0, true},
        {QTime(15, 21), 0, false}, {QTime(8, 49), 1, false}, {QTime(8, 50), 1, true},
        {QTime(8, 50), 12, true}, {QTime(8, 50), 0, false}, {QTime(3, 0), 5, true},
        {QTime(23, 0), 7, true},
    };
    for (const char* tz : qnvtest::kDesktopZones) {
        qnvtest::ScopedTimeZone zone(tz);
        for (const Case& c : cases) {
            // The time is given as Beijing time and must yield the same answer in each desktop
            // zone. The date is a Saturday, yet the cases expect open hours: the day of the week
            // plays no part in them.
            clock.setCurrentDateTime(qnvtest::beijingTime(QDate(2015, 3, 7), c.time));
            EXPECT_EQ(ViewBase::checkUpdateStatus(c.type), c.open)
                << c.time.toString().toStdString() << " type " << c.type << " in " << tz;
        }
    }
}

TEST_F(ViewBaseTest, TouchClosesTheTopScreensMenuAndReportsToTheOperation)
{
    auto* screen = new ViewBaseController();
    showStack(screen);
    screen->loadToolbar2();
    screen->view()->addSubview(screen->toolbar2());
    screen->loadMenuItem();
    screen->customMenuV()->showMenuView(false);
    // The menu has to be out first, or finding it hidden after the tap would prove nothing.
    ASSERT_EQ(screen->customMenuV()->frame().y(), screen->customMenuV()->menuShowPos().y());

    auto* chart = new ViewBase(RectF(0, 0, 320, 100), screen);
    screen->view()->addSubview(chart);
    drain();
    Finger finger;
    finger.tap(screenPoint(chart, PointF(50, 50)));
    // No operation: the menu still goes.
    EXPECT_EQ(screen->customMenuV()->frame().y(), screen->customMenuV()->menuHiddenPos().y());

    // Attached after the first tap, so the single entry expected below comes from the second one.
    Recorder recorder;
    chart->attachOperation(&recorder);
    finger.tap(screenPoint(chart, PointF(50, 50)));
    ASSERT_EQ(recorder.clicked.size(), 1);
    EXPECT_EQ(recorder.clicked.front(), chart);
    // No user data was given to the chart, so the operation receives an invalid QVariant.
    EXPECT_FALSE(recorder.data.front().isValid());
}

// Draws nothing unless the no-data flag is set, so any ink in the picture comes from the text.
class BlankChart : public ViewBase {
public:
    using ViewBase::ViewBase;
    void drawRect(GraphicsContext& context, const RectF& rect) override
    {
        if (isnodata())
            drawnoDatatext(&context, rect);
    }
};

TEST_F(ViewBaseTest, NoDataTextIsWhiteAndCentredVertically)
{
    BlankChart chart(RectF(0, 0, 200, 80), nullptr);
    // An invalid rectangle means that no pixel differs from black. This is the state the text is
    // compared with.
    EXPECT_FALSE(inkBounds(chart.renderToImage(), Qt::black).isValid());
    chart.setIsnodata(true);
    chart.setNeedsDisplay();
    const QImage image = chart.renderToImage();
    const QRect ink = inkBounds(image, Qt::black);
    ASSERT_TRUE(ink.isValid());
    EXPECT_LT(ink.left(), 3);  // left-aligned
    // QRect's bottom is the last row inside, hence the + 1: ink on rows 33 to 46 has its middle at
    // (33 + 46 + 1) / 2 = 40, half the chart's height of 80. The margin of 5 allows for the shape
    // of the glyphs.
    EXPECT_NEAR((ink.top() + ink.bottom() + 1) / 2.0, 40, 5);
    // The centre pixel may lie on a stroke's soft edge or between strokes, so equal channels are
    // checked, not full white: a coloured text would differ.
    EXPECT_EQ(image.pixelColor(ink.center()).red(), image.pixelColor(ink.center()).blue());
}

TEST_F(ViewBaseTest, SubviewLookupCountsOnlyTheClass)
{
    View parent(RectF(0, 0, 100, 100));
    auto* a = new Label();
    auto* b = new View();
    auto* c = new Label();
    parent.addSubview(a);
    parent.addSubview(b);
    parent.addSubview(c);
    EXPECT_EQ(ViewBase::findSubViewIn<Label>(&parent, 0), a);
    // The second label is the third subview: the plain view between them is skipped and does not
    // use up an index.
    EXPECT_EQ(ViewBase::findSubViewIn<Label>(&parent, 1), c);
    // An index past the last match gives null.
    EXPECT_EQ(ViewBase::findSubViewIn<Label>(&parent, 2), nullptr);
    // Subclasses count as well. Asked for View, label a is number 0 and b number 1; if the exact
    // class were required, b would be number 0.
    EXPECT_EQ(ViewBase::findSubViewIn<View>(&parent, 1), b);
}

// ----- the commentary of the chart base

class CommentaryTest : public shelltest::CommentaryScreenTest {
protected:
    // Keeps the view under its own type as well, since the tests call members that a plain View
    // pointer does not offer.
    View* makeView(ViewBaseController* owner) override
    {
        chart = new GraphicViewBase(RectF(0, 0, 320, 200), owner);
        return chart;
    }
    GraphicViewBase* chart = nullptr;
};

TEST_F(CommentaryTest, PollRunsOnTimerSixOnlyWhileTheScreenShows)
{
    clock->advance(61.7);  // every timer but 5 and 9 ticked at least once
    // The whole list is compared, so a second request, or one from another timer, fails here too.
    EXPECT_EQ(realInfo.requests, QStringList{QStringLiteral("2600 SH000001 0 0")});

    realInfo.requests.clear();
    // While the connection is busy the poll sends nothing but leaves its request number, 2600, on
    // the attach list.
    NetDataComm::Instance()->isbusy = true;
    clock->advance(61.6);
    EXPECT_TRUE(realInfo.requests.isEmpty());
    EXPECT_TRUE(engine()->attachRequestList.contains(2600));

    // Busy is cleared before the screen is covered, so that being covered is the one thing left to
    // stop the poll.
    NetDataComm::Instance()->isbusy = false;
    screen->viewWillDisappear(false);  // covered
    clock->advance(61.6);
    EXPECT_TRUE(realInfo.requests.isEmpty());

    screen->viewWillAppear(false);
    // The screen shows again and the connection is free, so now the switch alone must hold the
    // poll back.
    engine()->isEnableRealInfo = false;
    clock->advance(61.6);
    EXPECT_TRUE(realInfo.requests.isEmpty());
}

TEST_F(CommentaryTest, EachNewItemPopsUpOnceInTheFirstChart)
{
    auto* second = new GraphicViewBase(RectF(0, 0, 10, 10), screen);
    screen->view()->addSubview(second);
    // Item 7 counts as shown already, so its answer pops nothing up. Only a different, newer
    // number does.
    realInfo.shownId = 7;
    answer(7, QStringLiteral("old"));
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());

    answer(8, QStringLiteral("大盘震荡"));
    ASSERT_EQ(AlertView::visibleAlerts().size(), 1);
    AlertView* shown = AlertView::visibleAlerts().front();
    EXPECT_EQ(shown->title(), QStringLiteral("实时解盘提示"));
    EXPECT_EQ(shown->message(), QStringLiteral("大盘震荡"));
    EXPECT_EQ(shown->buttonTitleAtIndex(0), QStringLiteral("更多"));
    EXPECT_EQ(shown->buttonTitleAtIndex(1), QStringLiteral("关闭"));
    EXPECT_EQ(shown->messageLabel()->textAlignment(), TextAlignment::Left);
    // The most recently made view hears first and takes the item.
    EXPECT_EQ(second->popRealInfoAlert(), shown);
    // The item is used up by the second chart, so the first one shows no pop-up of its own for the
    // same answer.
    EXPECT_EQ(chart->popRealInfoAlert(), nullptr);
    EXPECT_EQ(realInfo.shownId, 8);

    // A newer item without text closes the old pop-up and shows nothing.
    answer(9, QStringLiteral(""));
    // The old pop-up goes away through the event loop, so it has to run before the alerts are
    // counted.
    drain();
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
    // An item without text is still marked as shown.
    EXPECT_EQ(realInfo.shownId, 9);
}

TEST_F(CommentaryTest, EscapeClosesThePromptAndEnterOpensTheList)
{
    // The prompt comes up by itself: it takes no key that acts in its first
    // half second.
    answer(50, QStringLiteral("午后走强"));
    ASSERT_NE(chart->popRealInfoAlert(), nullptr);
    // Moves past the half second in which the prompt ignores such keys; without it the key below
    // would have no effect.
    clock->advance(0.5);
    QTest::keyClick(Screen::main().hostWidget(), Qt::Key_Escape);
    drain();
    // Closing by Escape neither switches the view nor asks for items.
    EXPECT_TRUE(manager.calls.isEmpty()) << manager.calls.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(realInfo.requests.isEmpty());

    // A new number is needed for a second prompt, as item 50 has been shown.
    answer(51, QStringLiteral("尾盘回落"));
    ASSERT_NE(chart->popRealInfoAlert(), nullptr);
    clock->advance(0.5);
    QTest::keyClick(Screen::main().hostWidget(), Qt::Key_Return);
    drain();
    // Stops the test here if nothing was called, because last() must not be used on an empty list.
    ASSERT_FALSE(manager.calls.isEmpty());
    EXPECT_EQ(manager.calls.last(), QStringLiteral("switchCurView 3"));
}

TEST_F(CommentaryTest, MoreReturnsToTheListOrOpensItAndAsksForTheMissingItems)
{
    answer(40, QStringLiteral("新消息"));
    AlertView* alert = chart->popRealInfoAlert();
    ASSERT_NE(alert, nullptr);

    // On the stack already: back to it, its list is there.
    manager.onStack = {3};
    // The handler is called directly, without a touch on the button, so the same alert can be
    // passed again in the cases below.
    chart->clickedButtonAtIndex(*alert, 0);
    EXPECT_EQ(manager.calls.last(), QStringLiteral("popViewEx 1 3"));
    EXPECT_TRUE(realInfo.requests.isEmpty());

    // Not on the stack: shown, and the items missing from today's list
    // (kept during market hours, as now) are asked for.
    manager.onStack.clear();
    // Stamps the kept list with the clock's current day, so it passes as today's and is not reset.
    engine()->setResignDate();
    // Item 40 is the one shown. The last number fits 40 - 25 + 1 = 16 for the first case; 35 would
    // give 6 that way, yet 10 is expected, as for the empty list.
    struct Case {
        int kept;
        QString expected;
    } cases[] = {
        {25, QStringLiteral("2602 SH000001 0 3 16")},
        {35, QStringLiteral("2602 SH000001 0 3 10")},
        {0, QStringLiteral("2602 SH000001 0 0 10")},  // an empty list starts from 0
    };
    for (const Case& c : cases) {
        realInfo.requests.clear();
        realInfo.kept = c.kept;
        // Set afresh for each case, since a click may change it. With nothing kept the request
        // still starts from 0, so this 3 is ignored then.
        realInfo.pos = 3;
        realInfo.status = true;
        chart->clickedButtonAtIndex(*alert, 0);
        EXPECT_EQ(manager.calls.last(), QStringLiteral("switchCurView 3")) << c.kept;
        ASSERT_EQ(realInfo.requests.size(), 1) << c.kept;
        EXPECT_EQ(realInfo.requests.front(), c.expected);
    }

    // A list kept from another day is reset.
    engine()->resignYear = 2015;
    engine()->resignMonth = 3;
    engine()->resignDay = 8;
    realInfo.kept = 25;
    realInfo.pos = 3;
    realInfo.requests.clear();
    chart->clickedButtonAtIndex(*alert, 0);
    EXPECT_EQ(manager.calls.last(), QStringLiteral("switchCurView 3"));
    EXPECT_EQ(realInfo.requests, QStringList{QStringLiteral("2602 SH000001 0 0 10")});
    // The click also moves the stored day on to the clock's, so a further click would find the
    // list to be today's.
    EXPECT_EQ(engine()->resignDay, 9);

    // "关闭" does nothing more.
    realInfo.requests.clear();
    chart->clickedButtonAtIndex(*alert, 1);
    EXPECT_TRUE(realInfo.requests.isEmpty());
}

} // namespace

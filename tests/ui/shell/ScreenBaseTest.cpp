// The market screen base: observer list, appearance bookkeeping, the timer
// rule (0.95 of the interval for timers 5-7) on the engine's own timers,
// the bottom bar, the more-menu, the right-hand buttons, the title's place
// in the bar beside a back button, and the detail pages' requests.

#include "market/net/MarketPacket.h"
#include "platform/Clock.h"
#include "platform/PlistStore.h"
#include "platform/Timer.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Toolbar.h"
#include "ui/shell/SegmentButton.h"
#include "ui/shell/TitleView.h"
#include "ui/shell/ViewBaseController.h"
#include "util/Util.h"

#include "QueuedPackets.h"
#include "ShellTestSupport.h"

#include <gtest/gtest.h>

namespace {

using qnvtest::queuedTypes;
using uitest::drain;
using uitest::Finger;
using uitest::screenPoint;

// A screen that refreshes by the common rule and notes its hooks.
class Screen_ : public ViewBaseController {
public:
    // A tick counts only if it passes both the test's own filter and the base class's rule. Ticks
    // that fail leave no trace, so refreshed lists exactly the timers that led to a refresh, in
    // order.
    void responseUpdate(Timer& timer) override
    {
        const int n = DataEngine::Instance()->timerIndex(timer);
        if ((!listens.isEmpty() && !listens.contains(n)) || !shouldRefreshOnTimer(timer))
            return;
        refreshed.append(DataEngine::Instance()->timerIndex(timer));
        // Restarts the interval from this tick; without it the screen would still look overdue at
        // the next one.
        saveCurDistance();
    }
    // The flag is noted at the moment of the hook, so a test can see what a screen would have
    // known when deciding whether to ask for data.
    void showSelfView() override { needRequestAtShow.append(isNeedRequest()); }
    void removeSelfView() override { ++removed; }
    void refreshData() override { ++refreshes; }

    QList<int> listens;  // empty: every timer
    QList<int> refreshed;
    QList<bool> needRequestAtShow;
    int removed = 0;
    int refreshes = 0;
};

class ScreenBaseTest : public shelltest::ShellTest {
protected:
    // Some tests start the engine's timers with InitTimer(). They are stopped here before the base
    // fixture takes its parts down, and the engine is checked first because there may be none.
    void TearDown() override
    {
        if (DataEngine* e = DataEngine::Instance())
            e->InvalidTimer();
        ShellTest::TearDown();
    }
};

TEST_F(ScreenBaseTest, ScreenStaysOnTheObserverListThroughAppearanceAndLeavesWhenDestroyed)
{
    auto* home = new Screen_();
    NavigationController* navigation = showStack(home);
    auto* detail = new Screen_();
    detail->setParent(keeper);
    DataEngineObserver& list = *engine()->observer;
    EXPECT_TRUE(list.contains(home));
    // The detail page has not been pushed yet, so being listed comes with construction and not
    // with appearing.
    EXPECT_TRUE(list.contains(detail));
    navigation->pushViewController(detail, false);
    EXPECT_TRUE(list.contains(home));  // covered, still listed
    navigation->popViewController(false);
    EXPECT_TRUE(list.contains(detail));
    const int before = list.count();
    delete detail;  // its more-menu goes with it
    // Two entries go: the screen and its more-menu, which is listed in its own right.
    EXPECT_EQ(list.count(), before - 2);
}

TEST_F(ScreenBaseTest, CoveredScreenNeedsARequestWhenShownAgainButAPoppedOneDoesNot)
{
    FakeClock clock;
    auto* home = new Screen_();
    NavigationController* navigation = showStack(home);
    EXPECT_TRUE(home->isviewupdate());
    EXPECT_EQ(manager.autoSwitchType, 0);
    EXPECT_EQ(home->navigationItem()->titleView(), home->titleV());
    EXPECT_EQ(home->title(), QStringLiteral("返回"));
    // Appearing starts the refresh clock; 0 is the value a covered screen goes back to below.
    EXPECT_NE(home->savDistance(), 0.0);

    auto* detail = new Screen_();
    detail->setParent(keeper);
    navigation->pushViewController(detail, false);
    EXPECT_FALSE(home->isviewupdate());
    // Covering does three things to the home screen: it stops counting as visible, it is marked as
    // needing a request, and its refresh clock is cleared. The removal hook stays unused, because
    // the screen is still on the stack.
    EXPECT_TRUE(home->isNeedRequest());
    EXPECT_EQ(home->savDistance(), 0.0);
    EXPECT_EQ(home->removed, 0);  // covered, not gone

    // Moves time on, so that the savDistance checked after the pop can't be the one left from the
    // first appearance.
    clock.advance(30);
    navigation->popViewController(false);
    // The first false is from the first appearance and the true from the return after being
    // covered.
    EXPECT_EQ(home->needRequestAtShow, (QList<bool>{false, true}));
    // Re-shown: the refresh clock starts again, so the next check waits a full interval.
    EXPECT_EQ(home->savDistance(), Clock::now());
    EXPECT_FALSE(detail->isviewupdate());
    EXPECT_FALSE(detail->isNeedRequest());  // it left the stack
    EXPECT_EQ(detail->removed, 1);

    navigation->pushViewController(detail, false);
    // Pushed a second time, the page again reports false: leaving the stack did not mark it the
    // way covering marks the home screen.
    EXPECT_EQ(detail->needRequestAtShow, (QList<bool>{false, false}));
}

TEST_F(ScreenBaseTest, TimerIntervalsCountWithNinetyFivePercentForTheLongTimers)
{
    FakeClock clock;
    DataEngine* e = engine();
    NetDataComm::Instance()->bInitStatus = false;
    e->InitTimer();
    auto* screen = new Screen_();
    screen->setParent(keeper);
    // Each timer gets the last whole second that is too early and the first that is due. Timer 7
    // runs at 15.7 s, and 15.7 × 0.95 = 14.915, so 14 fails and 15 passes; timer 1 needs its full
    // 15.1 s, so 15 fails and 16 passes. Timer 9 is not due even after 100000 s.
    struct Case {
        int timer;
        double elapsed;
        bool due;
    } cases[] = {
        {1, 15, false},   {1, 16, true},     {2, 5, false},      {2, 6, true},
        {4, 15, false},   {4, 16, true},     {5, 1711, false},   {5, 1712, true},
        {6, 58, false},   {6, 59, true},     {7, 14, false},     {7, 15, true},
        {9, 100000, false},
    };
    for (const Case& c : cases) {
        // The last refresh is moved back instead of moving the clock on, so no timer ticks while
        // the rule is checked.
        screen->setSavDistance(Clock::now() - c.elapsed);
        EXPECT_EQ(screen->isRefreshIntervalPassed(*e->updatetimer(c.timer)), c.due)
            << "timer " << c.timer << " after " << c.elapsed << " s";
    }
    // A timer the engine doesn't own has no interval to compare with, so it never makes the screen
    // due.
    Timer foreign;
    EXPECT_FALSE(screen->isRefreshIntervalPassed(foreign));
}

TEST_F(ScreenBaseTest, EngineTicksRefreshAVisibleIdleScreenByTheRule)
{
    FakeClock clock;
    DataEngine* e = engine();
    NetDataComm::Instance()->bInitStatus = false;
    auto* screen = new Screen_();
    // These two timers tick close together but follow different rules, so one stretch of time can
    // show both outcomes.
    screen->listens = {1, 7};
    showStack(screen);
    // The timers start at the same fake moment at which the screen appeared, so tick times and
    // elapsed times count from one point.
    e->InitTimer();

    // 15 whole seconds after the screen appeared: timer 1 (15.1 s) is not
    // due yet, timer 7 (15.7 s) is, at 0.95 of its interval.
    clock.advance(15.75);
    EXPECT_EQ(screen->refreshed, QList<int>{7});

    screen->refreshed.clear();
    NetDataComm::Instance()->isbusy = true;
    // Thirty seconds hold at least one tick of each listened timer, so an empty list means the
    // ticks were turned down and not that none came.
    clock.advance(30);
    EXPECT_TRUE(screen->refreshed.isEmpty());

    // Idle again first, so that only the hidden state can stop the refreshes in the next stretch.
    NetDataComm::Instance()->isbusy = false;
    screen->viewWillDisappear(false);
    clock.advance(30);
    EXPECT_TRUE(screen->refreshed.isEmpty());

    // Back on screen with a refresh long ago: the next tick refreshes.
    screen->viewWillAppear(false);
    // With timer 2 as the only one listened to, ticks of the others can't add to the list.
    screen->listens = {2};
    clock.advance(5.2);
    EXPECT_EQ(screen->refreshed, QList<int>{2});
}

TEST_F(ScreenBaseTest, RefreshIntervalsRunOnAcrossAMonthsEnd)
{
    FakeClock clock(QDateTime(QDate(2015, 3, 31), QTime(23, 59, 58)));
    auto* screen = new Screen_();
    showStack(screen);
    // Fixes the last refresh at 23:59:58 on 31 March, two seconds before the month turns.
    screen->saveCurDistance();
    DataEngine* e = engine();
    e->InitTimer();
    clock.advance(4);  // 1 April, 00:00:02: the month-day seconds went back
    // The seconds count within the month, so plain subtraction would set day 1 against day 31 and
    // give a large negative number, and no timer would come due. The elapsed time must come out as
    // 2 s before midnight plus 2 s after it.
    EXPECT_EQ(screen->elapsedSinceRefresh(), 4);
    // Four seconds is still short of timer 2's interval, which the next step passes.
    EXPECT_FALSE(screen->shouldRefreshOnTimer(*e->updatetimer(2)));
    clock.advance(1.3);
    EXPECT_TRUE(screen->shouldRefreshOnTimer(*e->updatetimer(2)));
}

TEST_F(ScreenBaseTest, BottomBarItemsGoToTheRouterTheTradingEntryAndTheMenu)
{
    auto* screen = new Screen_();
    showStack(screen);
    screen->loadToolbar2();
    // The toolbar goes into the view before the menu is loaded; the order check further down
    // expects the menu directly beneath it.
    screen->view()->addSubview(screen->toolbar2());
    screen->loadMenuItem();
    const QList<BarButtonItem*> items = screen->toolbar2()->items();
    ASSERT_EQ(items.size(), 5);
    QStringList titles;
    for (BarButtonItem* item : items) {
        titles << item->title();
        EXPECT_EQ(item->width(), 53);
    }
    EXPECT_EQ(titles, ViewBaseController::toolbarTitles());

    // The first three items go to the router, the fourth hands this very screen to the trading
    // entry, and the fifth opens and closes the menu.
    items[0]->trigger();
    items[1]->trigger();
    items[2]->trigger();
    EXPECT_EQ(router.calls, (QStringList{QStringLiteral("home"), QStringLiteral("rank"),
                                         QStringLiteral("selfsel")}));
    items[3]->trigger();
    EXPECT_EQ(trading.entered, QList<ViewBaseController*>{screen});

    CustomMenuView* menu = screen->customMenuV();
    // When closed, the menu is not removed but parked with its top 35 points above the screen's
    // bottom edge.
    const qreal hidden = Screen::main().height() - 35;
    EXPECT_EQ(menu->frame(), RectF(0, hidden, 320, 120));
    // The parts add up to 256, so the open menu stands at the screen height less 256, which is 221
    // points above its parked place.
    EXPECT_EQ(menu->menuShowPos().y(), Screen::main().height() - 20 - 44 - 40 - 27 - 120 - 5);
    EXPECT_EQ(menu->menuHiddenPos().y(), hidden);
    // One place earlier among the subviews means drawn behind, so the toolbar covers the menu
    // where the two overlap.
    EXPECT_EQ(screen->view()->subviews().indexOf(menu) + 1,
              screen->view()->subviews().indexOf(screen->toolbar2()));
    items[4]->trigger();  // 更多: up
    EXPECT_EQ(menu->frame().y(), menu->menuShowPos().y());
    items[4]->trigger();  // and away
    EXPECT_EQ(menu->frame().y(), hidden);
}

TEST_F(ScreenBaseTest, MenuItemPopsToTheRootJumpsAndSlidesAway)
{
    auto* screen = new Screen_();
    showStack(screen);
    screen->loadMenuItem();
    drain();
    screen->showMenuView();
    struct Case {
        int index;
        QString jump;
    } cases[] = {{0, QStringLiteral("history")},  {1, QStringLiteral("bkjc")},
                 {2, QStringLiteral("zdf5min 0")}, {3, QStringLiteral("futures")},
                 {4, QStringLiteral("openfund")},  {5, QStringLiteral("foreign")},
                 {6, QStringLiteral("hkstock")},   {7, QStringLiteral("bounds")}};
    // Every click slides the menu away, so each pass opens it again. The recorded calls are
    // cleared too, so each comparison sees one click's work alone.
    for (const Case& c : cases) {
        router.calls.clear();
        manager.calls.clear();
        screen->showMenuView();
        screen->menuItemClick(screen->customMenuV(), c.index);
        EXPECT_EQ(manager.calls, QStringList{QStringLiteral("popToRootView 0")}) << c.index;
        // Each index must lead to exactly one jump. Index 2 is the only one whose recorded call
        // carries an argument.
        EXPECT_EQ(router.calls, QStringList{c.jump}) << c.index;
        EXPECT_EQ(screen->customMenuV()->frame().y(), screen->customMenuV()->menuHiddenPos().y());
    }
    // Another menu, or an index beyond the items, jumps nowhere.
    router.calls.clear();
    manager.calls.clear();
    // Index 1 is valid, so here it is the unknown sender that gets the click ignored; the next
    // call has the right menu but index 8, one past the last item.
    CustomMenuView other(RectF(), screen);
    screen->menuItemClick(&other, 1);
    screen->menuItemClick(screen->customMenuV(), 8);
    EXPECT_TRUE(router.calls.isEmpty());
    EXPECT_TRUE(manager.calls.isEmpty());

    // The real tap path: the menu's button reaches the screen.
    screen->showMenuView();
    drain();
    // Tags match the menu indexes counted from 0, so tag 3 is the item that leads to "futures".
    Button* third = nullptr;
    for (View* subview : screen->customMenuV()->subviews()) {
        if (auto* b = dynamic_cast<Button*>(subview); b && b->tag() == 3)
            third = b;
    }
    ASSERT_NE(third, nullptr);
    // The point is given in the button's own coordinates and turned into screen ones, so the tap
    // has to find the button through the view tree as a finger would.
    Finger().tap(screenPoint(third, PointF(20, 20)));
    drain();
    EXPECT_EQ(router.calls, QStringList{QStringLiteral("futures")});
}

TEST_F(ScreenBaseTest, RightButtonsRefreshOrSearchByTag)
{
    auto* screen = new Screen_();
    NavigationController* navigation = showStack(screen);
    // Titles and tags go in pairs: one title with no tag yields no item at all.
    EXPECT_EQ(screen->loadNavBarItem({QStringLiteral("x")}, {}, SizeF(45, 32), {}), nullptr);
    screen->showNavRightBtn();
    BarButtonItem* item = screen->navigationItem()->rightBarButtonItem();
    ASSERT_NE(item, nullptr);
    auto* segments = dynamic_cast<SegmentButton*>(item->customView());
    ASSERT_NE(segments, nullptr);
    // Two buttons of 42 points each make 84.
    EXPECT_EQ(segments->frame().width(), 84);
    ASSERT_EQ(segments->buttons().size(), 2);
    EXPECT_EQ(segments->highLightClr(), QColor::fromRgbF(0.2f, 0.2f, 0.2f, 1));

    auto* popup = new View(RectF(0, 0, 10, 10));
    // The refresh button finds an open popup list by this tag and takes it off the screen before
    // or after refreshing; the checks below want both results.
    popup->setTag(ViewBaseController::kPopupListTag);
    screen->view()->addSubview(popup);
    segments->buttons().at(0)->sendActionsForControlEvents(Control::TouchUpInside);
    EXPECT_EQ(screen->refreshes, 1);
    EXPECT_EQ(popup->superview(), nullptr);

    // The second button asks the manager for the keypad screen, and what the manager returns must
    // end up on top of the stack.
    segments->buttons().at(1)->sendActionsForControlEvents(Control::TouchUpInside);
    EXPECT_EQ(manager.calls, QStringList{QStringLiteral("newKeypadController 0")});
    EXPECT_EQ(navigation->topViewController()->title(), QStringLiteral("search"));

    // An empty tag list leaves the right item as it was.
    screen->showNavRightRefreshBtn();
    BarButtonItem* refresh = screen->navigationItem()->rightBarButtonItem();
    // A new item replaces the pair, now with a single button of 45 by 32.
    EXPECT_NE(refresh, item);
    EXPECT_EQ(refresh->customView()->frame().size(), SizeF(45, 32));
}

TEST_F(ScreenBaseTest, TitlesAreCentredOnTheBarBesideTheBackButton)
{
    auto* home = new Screen_();
    NavigationController* navigation = showStack(home);
    NavigationBar* bar = navigation->navigationBar();
    // A title is centred on the whole bar as long as it fits there. The last case has a long name
    // and two buttons, so it must give up the centre and use the free room instead.
    const struct {
        const char* what;
        QString name, code;
        QStringList right;  // titles of the right-hand buttons, 42 points each
        bool centred;
    } cases[] = {
        {"no right buttons", QStringLiteral("附近营业部查询"), QString(), {}, true},
        {"two right buttons", QStringLiteral("预警设置"), QString(),
         {QStringLiteral("刷新"), QStringLiteral("保存")}, true},
        {"a code line", QStringLiteral("上证指数"), QStringLiteral("SH000001"), {QStringLiteral("刷新")}, true},
        {"too long for the middle", QStringLiteral("股份报价转让意向行情查询"), QString(),
         {QStringLiteral("刷新"), QStringLiteral("查询")}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* screen = new Screen_();
        screen->setParent(keeper);
        screen->setTitle(c.name);
        screen->titleV()->setTitleText(c.name, c.code);
        QList<int> tags;
        // One tag per title. With no titles the tag list is empty too, so no item is made and the
        // bar keeps its right side free.
        for (int i = 0; i < c.right.size(); ++i)
            tags.append(i);
        screen->navigationItem()->setRightBarButtonItem(
            screen->loadNavBarItem(c.right, tags, SizeF(42, 32), [](Button&) {}));
        navigation->pushViewController(screen, false);
        drain();

        ASSERT_NE(bar->backButton(), nullptr);
        const RectF title = screen->titleV()->frame();
        ASSERT_EQ(screen->titleV()->superview(), bar);
        // The free room runs from the back button's right edge to the left edge of the right-hand
        // item, or to the bar's end if there is none.
        const qreal start = bar->backButton()->frame().right();
        qreal end = bar->bounds().width();
        if (BarButtonItem* item = screen->navigationItem()->rightBarButtonItem())
            end = bar->viewForItem(item)->frame().left();
        // Holds for both kinds of case: a title may leave the centre but must not run under a
        // button.
        EXPECT_GE(title.left(), start);
        EXPECT_LE(title.right(), end);
        // The width the text asks for by itself, whatever frame the title was given.
        const qreal text = screen->titleV()->titleS()->sizeThatFits(SizeF()).width();
        if (c.centred) {
            EXPECT_NEAR(title.center().x(), bar->bounds().width() / 2, 0.5);
            EXPECT_GE(title.width(), text);
        } else {
            // Given the room between the buttons (less the gaps beside them).
            EXPECT_GT(title.width(), end - start - 20);
        }
        // Back to the home screen, so that each case is laid out with the same single page beneath
        // it.
        navigation->popViewController(false);
        drain();
    }
}

TEST_F(ScreenBaseTest, DetailPagesAskForTheirPacketsInOneGroup)
{
    auto* screen = new Screen_();
    screen->setParent(keeper);
    // Code and type together choose the packets, and the order in the queue counts. Type 1 asks
    // for the most, six; type 8 makes do with three.
    struct Case {
        QString code;
        int type;
        QList<int> packets;
    } cases[] = {
        {QStringLiteral("SZ399005"), 0, {2939, 2940, 2206, 2942}},
        {QStringLiteral("SZ399001"), 0, {2939, 2940, 2206, 2942}},  // 2965 via its engine family
        {QStringLiteral("SH600000"), 1, {2939, 2940, 2957, 2204, 2941, 2942}},
        {QStringLiteral("SH510050"), 8, {2939, 2940, 2942}},
    };
    realInfo.requests.clear();
    for (const Case& c : cases) {
        // The queue gathers packets from call to call, so it is emptied before each page.
        NetDataComm::Instance()->requestQueue.clear();
        screen->requestMinViewData(c.code, c.type);
        EXPECT_EQ(queuedTypes(), c.packets) << c.code.toStdString();
    }
    // Four pages were asked for, yet only SZ399001 adds a 2965 request, and it goes through
    // realInfo and not the packet queue.
    EXPECT_EQ(realInfo.requests, QStringList{QStringLiteral("2965 SZ399001 0")});

    NetDataComm::Instance()->requestQueue.clear();
    // The same kind of request, with code and type taken from a map. SH000001 gets 2957 in
    // addition to the packets of the SZ399005 page.
    screen->requestMinuteData({{QStringLiteral("code"), QStringLiteral("SH000001")},
                               {QStringLiteral("type"), 0}});
    EXPECT_EQ(queuedTypes(), (QList<int>{2939, 2940, 2206, 2957, 2942}));

    NetDataComm::Instance()->requestQueue.clear();
    screen->requestMinuteData({{QStringLiteral("type"), 0}});  // no code: nothing
    EXPECT_TRUE(queuedTypes().isEmpty());

    NetDataComm::Instance()->requestQueue.clear();
    const int usageBefore = int(engine()->accountCommList.size());
    // An old value that is easy to tell from the present time, so the check below can see that the
    // page change restarted the refresh clock.
    screen->setSavDistance(1);
    screen->refreshDataByChangePage(1, QStringLiteral("SH600000"), 1);
    EXPECT_EQ(queuedTypes(), (QList<int>{2939, 2940, 2944}));
    // One page change leaves one usage record, here with function id 1053.
    EXPECT_EQ(engine()->accountCommList.size(), usageBefore + 1);
    EXPECT_EQ(engine()->accountCommList.last().funcId, 1053);
    // This test sets up no FakeClock, so a second of slack allows for time passing between the
    // call and the check.
    EXPECT_NEAR(screen->savDistance(), Clock::now(), 1.0);

    NetDataComm::Instance()->requestQueue.clear();
    screen->refreshDataByChangePage(3, QStringLiteral("SH600000"), 1);  // F10: hook only, no usage
    EXPECT_TRUE(queuedTypes().isEmpty());
    EXPECT_EQ(engine()->accountCommList.size(), usageBefore + 1);
}

TEST_F(ScreenBaseTest, UnbindingClearsThePhoneAndLogsInAgain)
{
    const QString path = Util::getFilePath(QStringLiteral("user.plist"));
    // The file starts with a phone to be cleared, a device id of 26 letters and an unrelated
    // setting, one for each of the checks at the end.
    ASSERT_TRUE(PlistStore::writeFile(
        path,
        QVariantMap{{QStringLiteral("Phone"), QStringLiteral("13800000000")},
                    {QStringLiteral("DeviceID"), QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ")},
                    {QStringLiteral("F10Settings"), 1}},
        true));
    DataEngine* e = engine();
    e->reg_mobilephone = QByteArrayLiteral("13800000000");
    // Any value but 0 will do; it shows that the session is really reset before the new login.
    NetDataComm::Instance()->cur_sessionid = 77;
    NetDataComm::Instance()->requestQueue.clear();
    auto* screen = new Screen_();
    screen->setParent(keeper);
    screen->clearBindPhoneNumber();
    EXPECT_TRUE(e->reg_mobilephone.isEmpty());
    EXPECT_EQ(NetDataComm::Instance()->cur_sessionid, 0u);
    EXPECT_EQ(e->nLoginStatus, 2);
    // The one packet queued is the new login, sent after the phone and session were cleared.
    EXPECT_EQ(queuedTypes(), QList<int>{2936});
    const QVariantMap saved = PlistStore::readFile(path).value_or(QVariant()).toMap();
    EXPECT_EQ(saved.value(QStringLiteral("Phone")).toString(), QString());
    // The id comes back cut to its first 19 characters, A to S.
    EXPECT_EQ(saved.value(QStringLiteral("DeviceID")).toString(), QStringLiteral("ABCDEFGHIJKLMNOPQRS"));
    // The unrelated setting survives, so the file is updated and not written anew with only the
    // login's keys.
    EXPECT_EQ(saved.value(QStringLiteral("F10Settings")).toInt(), 1);
}

TEST_F(ScreenBaseTest, LoginPromptShowsOncePerRunWithoutAUser)
{
    auto* screen = new Screen_();
    screen->setParent(keeper);
    // The prompt needs both this flag and an empty user name.
    engine()->isShowLoginFirst = true;
    engine()->reg_username.clear();
    screen->showLoginFirstEntryMinView();
    // The first call clears the flag, so this one finds it down and shows nothing; one entry in
    // the manager's calls proves it.
    screen->showLoginFirstEntryMinView();
    EXPECT_EQ(manager.calls, QStringList{QStringLiteral("switchCurView 4")});
    EXPECT_FALSE(engine()->isShowLoginFirst);
}

TEST_F(ScreenBaseTest, SegmentLabelsAreCentredAndWidened)
{
    View root(RectF(0, 0, 300, 40));
    auto* narrow = new Label(RectF(0, 0, 60, 20));
    auto* wide = new Label(RectF(0, 0, 150.6, 20));
    auto* holder = new View(RectF(0, 0, 300, 40));
    holder->addSubview(wide);
    root.addSubview(narrow);
    // The wide label sits one level deeper, so the change has to reach nested views and not just
    // the root's own children.
    root.addSubview(holder);
    ViewBaseController::changeUISegmentFont(&root, Fonts::systemFont(13), Qt::red);
    // The 60-point label grows to 120, while the one of 150.6 is already wider and only loses its
    // fraction.
    EXPECT_EQ(narrow->frame().width(), 120);
    EXPECT_EQ(wide->frame().width(), 150);
    EXPECT_EQ(wide->textAlignment(), TextAlignment::Center);
    EXPECT_EQ(Fonts::pointSize(narrow->font()), 13);
}

} // namespace

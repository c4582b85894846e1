// The trading screen and view bases: the engines' observer lists, the
// screen's time stamps and on-screen flag across visits, what a popped
// screen does to its drawn views, the return to the market home screen on
// resignation, the numbered menu list and the return key of table screens.

#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Label.h"
#include "ui/trade-framework/WTTableViewBaseController.h"
#include "ui/trade-framework/WTViewBase.h"
#include "ui/trade-framework/WTViewBaseController.h"

#include "TradeUiTestSupport.h"

#include <gtest/gtest.h>

namespace {

using tradeui::TradeUiTest;
using uitest::drain;

// Stands in for a drawn view and logs what the bases ask of it, in order; a reply is noted as C
// and its number. The overrides don't call the base, so the log is their only effect.
class RecordingView : public WTViewBase {
public:
    using WTViewBase::WTViewBase;
    void reset() override { calls << QStringLiteral("reset"); }
    void clearViewData() override { calls << QStringLiteral("clear"); }
    void responseC(int number, const QVariant&) override { calls << QStringLiteral("C%1").arg(number); }
    QStringList calls;
};

// A plain trading screen with one recording view on it. The screen keeps a log of its own, so a
// test can tell what reached the screen from what reached its view.
class RecordingScreen : public WTViewBaseController {
public:
    void loadSelfView() override
    {
        setView(new View(RectF(0, 0, 320, 400)));
        list = new RecordingView(RectF(0, 0, 320, 200), this);
        view()->addSubview(list);
        setBView(list);
    }
    // The views that the base resets and clears when the screen is popped; a view left out of this
    // list would keep its contents.
    QList<WTViewBase*> getShowViews() const override { return {list.data()}; }
    void removeSelfView() override { calls << QStringLiteral("removeSelfView"); }
    void showSelfView() override { calls << QStringLiteral("showSelfView"); }
    void responseC(int number, const QVariant&) override { calls << QStringLiteral("C%1").arg(number); }
    // Becomes null by itself when the view is destroyed, so the screen never holds a dangling
    // pointer.
    QPointer<RecordingView> list;
    QStringList calls;
};

// Runs on a clock that moves only when a test advances it, which lets time stamps be compared for
// equality.
class TradeScreenBasesTest : public TradeUiTest {
protected:
    void SetUp() override
    {
        TradeUiTest::SetUp();
        clock = std::make_unique<FakeClock>(QDateTime(QDate(2015, 3, 9), QTime(10, 0), Qt::UTC));
    }
    void TearDown() override
    {
        // The base goes first, so that its teardown still runs on the fake clock.
        TradeUiTest::TearDown();
        clock.reset();
    }
    // Seconds with a fraction, the unit of savDistance(): advancing the clock by 5 raises this by
    // exactly 5.
    double now() const { return double(clock->currentDateTime().toMSecsSinceEpoch()) / 1000.0; }
    std::unique_ptr<FakeClock> clock;
};

TEST_F(TradeScreenBasesTest, ScreensAndViewsListenToTheirEngines)
{
    auto* screen = new RecordingScreen();
    // The keeper owns the screens as their QObject parent, so the tests don't delete them, and a
    // popped screen can still be examined.
    screen->setParent(keeper);
    auto* table = new WTTableViewBaseController();
    table->setParent(keeper);
    // Neither screen has been shown yet: creating one is enough to put it on the lists.
    EXPECT_TRUE(DataEngine::Instance()->observer->contains(screen));
    // The detour over QObject turns this into a run-time question whether the table screen
    // implements the interface at all.
    EXPECT_EQ(dynamic_cast<DataEngineOberverInterface*>(static_cast<QObject*>(table)), nullptr);  // trading only
    EXPECT_TRUE(trade->observer.contains(screen));
    EXPECT_TRUE(trade->observer.contains(table));

    // Views go to the front of the trading list, the later one first, and
    // hear a reply before the screens.
    auto* first = new RecordingView(RectF(), screen);
    auto* second = new RecordingView(RectF(), screen);
    const auto observers = trade->observer.observers();
    // Two views and two screens at the least; the list may hold other observers too. Fatal, as the
    // first two entries are read next.
    ASSERT_GE(observers.size(), 4u);
    EXPECT_EQ(observers[0], second);
    EXPECT_EQ(observers[1], first);

    QStringList order;
    // Drops anything logged since the view was made, so that only the fired number is compared.
    first->calls.clear();
    trade->observer.fireC(11135);
    EXPECT_EQ(first->calls, QStringList{QStringLiteral("C11135")});
    EXPECT_EQ(screen->calls, QStringList{QStringLiteral("C11135")});

    // A view that has disappeared hears nothing more.
    first->viewWillDisappear();
    // The disappearance took the first view off the list. Its log stays at C11135, while the
    // second view, still listed, gets C11141.
    trade->observer.fireC(11141);
    EXPECT_EQ(first->calls, QStringList{QStringLiteral("C11135")});
    EXPECT_EQ(second->calls.last(), QStringLiteral("C11141"));
    // These views were added to no parent view, so the test deletes them itself.
    delete first;
    delete second;
}

TEST_F(TradeScreenBasesTest, VisitsStampTheScreenAndPoppingResetsItsViews)
{
    auto* screen = new RecordingScreen();
    screen->setParent(keeper);
    auto* cover = new WTViewBaseController();
    cover->setParent(keeper);
    // Before its first appearance a screen carries the "no stamp" value, the same one it returns
    // to when it is covered.
    EXPECT_EQ(screen->savDistance(), WTViewBaseController::kNoTimeStamp);

    navigation->pushViewController(screen, false);
    drain();
    EXPECT_TRUE(screen->isviewupdate());
    EXPECT_DOUBLE_EQ(screen->savDistance(), now());
    EXPECT_EQ(screen->calls, QStringList{QStringLiteral("showSelfView")});

    // A second appearance without a disappearance keeps the stamp.
    clock->advance(5);
    // Five seconds have passed, so now() - 5 is the time of the first appearance. A stamp taken
    // afresh here would equal now().
    screen->viewWillAppear(false);
    EXPECT_DOUBLE_EQ(screen->savDistance(), now() - 5);

    // Covered: off screen, no stamp, views kept.
    navigation->pushViewController(cover, false);
    drain();
    EXPECT_FALSE(screen->isviewupdate());
    EXPECT_EQ(screen->savDistance(), WTViewBaseController::kNoTimeStamp);
    // Being covered is not being popped: the view has been told nothing and keeps what it shows.
    EXPECT_TRUE(screen->list->calls.isEmpty());
    ASSERT_NE(screen->navigationItem()->backBarButtonItem(), nullptr);
    EXPECT_EQ(screen->navigationItem()->backBarButtonItem()->title(), screen->title());

    // Back again: a new stamp; then popped: views reset and cleared.
    clock->advance(5);
    // Takes the cover off, so the screen appears again and is stamped with the advanced time.
    navigation->popViewController(false);
    drain();
    EXPECT_DOUBLE_EQ(screen->savDistance(), now());
    navigation->popViewController(false);
    drain();
    // Reset comes before clear, and each comes once. The log can still be read because the keeper
    // holds the popped screen.
    EXPECT_EQ(screen->list->calls, (QStringList{QStringLiteral("reset"), QStringLiteral("clear")}));
    EXPECT_EQ(screen->calls.last(), QStringLiteral("removeSelfView"));
}

TEST_F(TradeScreenBasesTest, ResigningWhileOnScreenReturnsToTheMarketHome)
{
    auto* screen = new RecordingScreen();
    screen->setParent(keeper);
    auto* table = new WTTableViewBaseController();
    table->setParent(keeper);
    navigation->pushViewController(screen, false);
    navigation->pushViewController(table, false);
    drain();
    // The table screen is on screen, the plain one covered.
    clock->advance(3);
    // Both screens listen for the resignation, but only the one on screen may act on it.
    Application::shared().becomeActive();
    Application::shared().resignActive();
    drain();
    // One call, from the table screen. The manager here only notes the call and leaves the stack
    // as it is, so the table can be popped by hand below.
    EXPECT_EQ(manager.calls, QStringList{QStringLiteral("popToRootView 0")});
    EXPECT_EQ(screen->savDistance(), WTViewBaseController::kNoTimeStamp);  // covered: untouched

    // Emptied so that the next comparison counts only the plain screen's call.
    manager.calls.clear();
    navigation->popViewController(false);
    drain();
    Application::shared().becomeActive();
    clock->advance(3);
    // The screen reappeared three seconds earlier, so a stamp equal to now() shows that resigning
    // stamps it again.
    Application::shared().resignActive();
    drain();
    EXPECT_EQ(manager.calls, QStringList{QStringLiteral("popToRootView 0")});
    EXPECT_DOUBLE_EQ(screen->savDistance(), now());
}

// Reads its titles while the view loads, so a test has to set them before pushing the screen.
class NumberedMenu : public MenuTableController {
public:
    void loadView() override
    {
        // The titles are handed over before setTableArray(), which puts the numbers in front of
        // what the array holds at that moment.
        MenuTableController::loadView();
        setArray(titles);
        setTableArray();
    }
    QStringList titles;
};

TEST_F(TradeScreenBasesTest, MenuTableNumbersItsTitles)
{
    auto* menu = new NumberedMenu();
    menu->setParent(keeper);
    menu->titles = {QStringLiteral("A"), QStringLiteral("B")};
    navigation->pushViewController(menu, false);
    drain();
    EXPECT_EQ(menu->array(), (QStringList{QStringLiteral("1.A"), QStringLiteral("2.B")}));
    ASSERT_NE(menu->otherview(), nullptr);
    // Reload and layout come before the cell is asked for, so that the rows are in place.
    menu->otherview()->reloadData();
    menu->otherview()->layoutIfNeeded();
    EXPECT_EQ(menu->otherview()->numberOfRowsInSection(0), 2);
    // Section 0, row 1: the second title, which therefore carries the number 2.
    TableViewCell* cell = menu->otherview()->cellForRowAtIndexPath(IndexPath{0, 1});
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->textLabel()->text(), QStringLiteral("2.B"));
    EXPECT_EQ(cell->textLabel()->textColor(), QColor(Qt::white));
    // The numbers are written into the array itself, so another call numbers the numbered text:
    // "1.A" becomes "1.1.A". Call it once for each setArray().
    menu->setTableArray();
    EXPECT_EQ(menu->array().first(), QStringLiteral("1.1.A"));

    // No titles is a valid menu: the table is still made and simply has no rows.
    auto* empty = new NumberedMenu();
    empty->setParent(keeper);
    navigation->pushViewController(empty, false);
    drain();
    EXPECT_TRUE(empty->array().isEmpty());
    EXPECT_EQ(empty->otherview()->numberOfRowsInSection(0), 0);
}

// Over the home screen the button carries the plain word for "back" instead of a screen's name.
TEST_F(TradeScreenBasesTest, ScreenPushedOnTheHomeScreenOffersTheWayBack)
{
    auto* menu = new NumberedMenu();
    menu->setParent(keeper);
    menu->titles = {QStringLiteral("A")};
    navigation->pushViewController(menu, false);
    drain();
    Button* back = navigation->navigationBar()->backButton();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->currentTitle(), QStringLiteral("\u2039 返回"));
}

TEST_F(TradeScreenBasesTest, BackButtonShowsTheScreensNameWithoutItsPageCount)
{
    // A list titles its screen with its name and page count; other screens
    // title themselves whole (pages 0 here).
    struct Case {
        const char* name;
        // Page and pages count only for lists. With pages at 0 the case calls setTitle() and the
        // name is the whole title.
        int page;
        int pages;
        const char* title;
        const char* back;
    };
    // A list's title is put together as name, page and pages: "成交查询", 2 and 13 give "成交查询 2 / 13".
    // The back text has to come from the stored name and not from cutting the title, since the
    // plain title "配售 1 / 2" must stay whole.
    const Case cases[] = {
        {"新开回购", 1, 1, "新开回购 1 / 1", "新开回购"},
        {"成交查询", 2, 13, "成交查询 2 / 13", "成交查询"},
        {"资产查询", 0, 0, "资产查询", "资产查询"},
        {"第 1 / 2 期", 0, 0, "第 1 / 2 期", "第 1 / 2 期"},             // a count inside the name stays
        {"第 1 / 2 期", 1, 1, "第 1 / 2 期 1 / 1", "第 1 / 2 期"},
        {"配售 1 / 2", 0, 0, "配售 1 / 2", "配售 1 / 2"},  // a plain title that ends like a count
        {"", 1, 1, " 1 / 1", "返回"},                     // a list without a name
    };
    // Both screen bases have a setListTitle() of their own, so the whole table of cases runs once
    // for each.
    for (const bool table : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.title) + (table ? " (table screen)" : " (plain screen)"));
            // Just one of the two pointers is set in a round; the other is null and must not be
            // touched. What both kinds share goes through the ViewController pointer below.
            auto* tableScreen = table ? new WTTableViewBaseController() : nullptr;
            auto* plainScreen = table ? nullptr : new RecordingScreen();
            ViewController* screen = table ? static_cast<ViewController*>(tableScreen) : plainScreen;
            screen->setParent(keeper);
            const QString name = QString::fromUtf8(c.name);
            // A list's title first, to show that a later plain title replaces its name.
            if (table)
                tableScreen->setListTitle(QStringLiteral("委托查询"), 1, 2);
            else
                plainScreen->setListTitle(QStringLiteral("委托查询"), 1, 2);
            // A plain title has to replace the list name stored just before, or the button would
            // still say 委托查询.
            if (c.pages == 0)
                screen->setTitle(name);
            else if (table)
                tableScreen->setListTitle(name, c.page, c.pages);
            else
                plainScreen->setListTitle(name, c.page, c.pages);
            EXPECT_EQ(screen->title(), QString::fromUtf8(c.title));
            // The button names the screen underneath, so another screen has to lie on top before
            // it can be read.
            auto* form = new WTViewBaseController();
            form->setParent(keeper);
            form->setTitle(QStringLiteral("新开回购"));
            navigation->pushViewController(screen, false);
            navigation->pushViewController(form, false);
            drain();
            Button* back = navigation->navigationBar()->backButton();
            ASSERT_NE(back, nullptr);
            EXPECT_EQ(back->currentTitle(), QStringLiteral("\u2039 ") + QString::fromUtf8(c.back));
            // The form's own title stays in the middle of the bar.
            EXPECT_NEAR(navigation->navigationBar()->titleLabel()->frame().center().x(), 160, 1);
            // Both screens go, so the next case starts from the same stack.
            navigation->popViewController(false);
            navigation->popViewController(false);
            drain();
        }
    }
}

TEST_F(TradeScreenBasesTest, ReturnKeyOfATableScreensFieldClosesTheKeyboard)
{
    auto* table = new WTTableViewBaseController();
    table->setParent(keeper);
    navigation->pushViewController(table, false);
    drain();
    auto* field = new TextField(RectF(10, 10, 200, 30));
    // The table screen is the field's delegate, and through it the return key ends the editing.
    field->setDelegate(table);
    table->view()->addSubview(field);
    // Fatal, because a field that never began editing would pass the last check without the return
    // key doing anything.
    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_TRUE(field->isEditing());
    field->returnKeyPressed();
    EXPECT_FALSE(field->isEditing());
}

} // namespace

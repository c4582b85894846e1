// The decision-system and global-market menus: their rows by the engine's
// state, dispatch by row code, layout, and screenshots.

#include "HomeTestSupport.h"

#include "market/model/UserPower.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "ui/home/DecisionMakingTVController.h"
#include "ui/shell/ImageLabelCell.h"

using namespace hometest;

namespace {

class DecisionMenuTest : public HomeTest {
protected:
    // The numbers are the screens' places in the manager, which screenAt() reads later: 0 for the
    // root, 1 for the list, 8 for the browser and 12 for the forecast. They are registered before
    // show().
    void SetUp() override
    {
        HomeTest::SetUp();
        registerHomeScreens();
        registerFake(0, QStringLiteral("root"));
        registerFake(1, QStringLiteral("list"));
        registerFake(12, QStringLiteral("forecast"));
        ScreenRegistry::registerTableScreen(8, [] { return new FakeBrowser(); });
        show();
    }
    // Opens the menu through the router from the root screen. Every type other than
    // kDecisionSystem leads to the global-market menu, so a test that needs a third type has to
    // set it on the opened menu.
    DecisionMakingTVController* open(int viewType)
    {
        auto* root = dynamic_cast<ViewBaseController*>(QnvViewControllerMgr::Instance()->screenAt(0));
        if (viewType == DecisionMakingTVController::kDecisionSystem)
            FunctionRouter::Instance().jumpToDecisionSystem(*root);
        else
            FunctionRouter::Instance().jumpToGlobalMarket(*root);
        uitest::drain();
        return dynamic_cast<DecisionMakingTVController*>(navigation()->topViewController());
    }
    // Supplies what the two optional rows depend on: a pool list that is not empty, and the theme
    // right. The right takes both bit 13 of login_power and entry 13 of powerlist, so the list is
    // resized to 14 to make that index exist. The engine owns the object afterwards.
    void grantPoolsAndThemes()
    {
        engine()->dicStockPoolList.insert(DataEngine::kPoolName, QVariantList{QStringLiteral("锐拓一号")});
        auto power = std::make_unique<UserPower>();
        power->login_power = quint64(1) << 13;
        power->powerlist.resize(14);
        power->powerlist[13].endyaer = 2000;  // no end date
        engine()->userpower = std::move(power);
    }
};

TEST_F(DecisionMenuTest, OptionalRowsFollowThePoolsAndTheThemeRight)
{
    DecisionMakingTVController* menu = open(DecisionMakingTVController::kDecisionSystem);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), QStringLiteral("决策系统"));
    EXPECT_EQ(menu->arrayName(), (QStringList{QStringLiteral("盈利预期"), QStringLiteral("DDE决策"),
                                              QStringLiteral("阶段统计"), QStringLiteral("板块监测"),
                                              QStringLiteral("QL资金流")}));
    // Names and codes are parallel lists: the same index gives a row's caption and the code it is
    // dispatched by.
    EXPECT_EQ(menu->arrayNumber(), (QStringList{QStringLiteral("57"), QStringLiteral("52"), QStringLiteral("53"),
                                                QStringLiteral("54"), QStringLiteral("56")}));
    // A pool answer while the menu is shown changes it only when shown again,
    // and showing it again does not add rows twice.
    grantPoolsAndThemes();
    EXPECT_EQ(menu->arrayName().size(), 5);
    menu->viewWillAppear(false);
    // The second call shows that the rows are rebuilt and not appended to: 5 + 2 = 7, where adding
    // again would give 9. The pool row goes in front and the theme row at the end, so the five
    // fixed rows each move down by one.
    menu->viewWillAppear(false);
    ASSERT_EQ(menu->arrayName().size(), 7);
    EXPECT_EQ(menu->arrayName().first(), QStringLiteral("锐拓股池"));
    EXPECT_EQ(menu->arrayName().last(), QStringLiteral("主题监控"));
    EXPECT_EQ(menu->arrayDesc().last(), QStringLiteral("实时主题监控\n搜罗强势个股 透析上涨题材"));
    EXPECT_EQ(menu->arrayImage().first(), QStringLiteral("wqzgpc.png"));
    EXPECT_EQ(menu->DecisionTableview()->numberOfRowsInSection(0), 7);

    // The seventh row goes by its code: the theme monitor's page.
    menu->processSelectRowAction(DecisionMakingTVController::kDecisionSystem, IndexPath{0, 6});
    uitest::drain();
    auto* browser = dynamic_cast<FakeBrowser*>(QnvViewControllerMgr::Instance()->screenAt(8));
    EXPECT_EQ(browser->url.path(), QStringLiteral("/wap/news/ztjk/index.html"));
    EXPECT_EQ(browser->title, QStringLiteral("主题监控"));
}

TEST_F(DecisionMenuTest, RowsDispatchByCode)
{
    // top is the name of the fake screen expected on top of the stack, and setup is the last call
    // that fake has logged.
    struct Case {
        int viewType;
        QString code;
        QString top;
        QString setup;
    };
    const QList<Case> cases = {
        {1023, QStringLiteral("57"), QStringLiteral("forecast"), QStringLiteral("clearViewsData")},
        {1023, QStringLiteral("52"), QStringLiteral("list"), QStringLiteral("menuType 1009")},
        {1023, QStringLiteral("54"), QStringLiteral("list"), QStringLiteral("menuType 1002")},
        {1024, QStringLiteral("72"), QStringLiteral("list"), QStringLiteral("menuType 1005")},
        {1024, QStringLiteral("74"), QStringLiteral("list"), QStringLiteral("menuType 1008")},
        {1024, QStringLiteral("77"), QStringLiteral("list"), QStringLiteral("menuType 1004")},
    };
    for (const Case& c : cases) {
        DecisionMakingTVController* menu = open(c.viewType);
        ASSERT_NE(menu, nullptr);
        // The row is looked up by its code, since the position depends on which optional rows are
        // present. indexOf gives -1 for a missing code, and the check stops the test before that
        // is used as a row.
        const int row = int(menu->arrayNumber().indexOf(c.code));
        ASSERT_GE(row, 0) << qPrintable(c.code);
        menu->processSelectRowAction(c.viewType, IndexPath{0, row});
        uitest::drain();
        EXPECT_EQ(stack().last(), c.top) << qPrintable(c.code);
        auto* top = dynamic_cast<FakeScreen*>(navigation()->topViewController());
        ASSERT_NE(top, nullptr);
        EXPECT_EQ(top->log.last(), c.setup) << qPrintable(c.code);
        // Each case has to start from the root again, as open() jumps from there and the opened
        // screens would otherwise pile up.
        QnvViewControllerMgr::Instance()->popToRootView(false);
        uitest::drain();
    }
    // A code that matches nothing does nothing.
    DecisionMakingTVController* menu = open(1024);
    // No row carries the code 99, so the handler is called directly instead of through a row.
    menu->processGlobalMarketTableSelAction(QStringLiteral("99"));
    EXPECT_EQ(navigation()->topViewController(), menu);
}

TEST_F(DecisionMenuTest, OtherViewTypeShowsAnEmptyTableUnderItsTitle)
{
    DecisionMakingTVController* menu = open(1024);
    // Setting the type is followed by viewWillAppear, where the menu rebuilds its rows. Type 1003
    // has a title but no rows, so those of the global-market menu must be gone.
    menu->setViewType(QVariant(1003));
    menu->viewWillAppear(false);
    EXPECT_TRUE(menu->arrayName().isEmpty());
    EXPECT_EQ(menu->title(), QStringLiteral("大盘指数"));
}

TEST_F(DecisionMenuTest, LayoutAndScreenshots)
{
    // The rights are granted before the menu opens, so the pool row takes index 0 and "盈利预期" is
    // found at index 1 further down.
    grantPoolsAndThemes();
    DecisionMakingTVController* menu = open(DecisionMakingTVController::kDecisionSystem);
    const qreal h = Screen::main().applicationFrame().height();
    // With h = 460 the table is 460 - 115 = 345 high, the strip runs from 349 to 376, and the
    // toolbar from 376 to 416. The strip thus ends where the toolbar begins, and 4 remain free
    // between table and strip.
    EXPECT_EQ(menu->DecisionTableview()->frame(), RectF(0, 0, 320, h - 44 - 40 - 31));
    EXPECT_EQ(menu->toolbar2()->frame(), RectF(0, h - 84, 320, 40));
    EXPECT_EQ(menu->indexStrip()->frame(), RectF(0, h - 84 - 27, 320, 27));
    auto* cell = dynamic_cast<ImageLabelCell*>(menu->DecisionTableview()->cellForRowAtIndexPath(IndexPath{0, 1}));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->frame().height(), 86);
    EXPECT_EQ(cell->mLabelVLogo()->text(), QStringLiteral("盈利预期"));
    EXPECT_FALSE(cell->mImageVLogo()->image().isNull()) << "the row's icon is in the bundle";
    // Queued work is finished before the window is grabbed, so that the picture shows the settled
    // layout.
    uitest::drain();
    saveScreenshot(Screen::main().hostWidget()->grab().toImage(), QStringLiteral("home_decision_menu"));

    // The first menu is taken off the stack before the second is opened from the root.
    QnvViewControllerMgr::Instance()->popToRootView(false);
    open(DecisionMakingTVController::kGlobalMarket);
    uitest::drain();
    saveScreenshot(Screen::main().hostWidget()->grab().toImage(), QStringLiteral("home_global_market_menu"));
}

} // namespace

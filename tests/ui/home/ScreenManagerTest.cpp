// The market screen manager: the table, switching by index and menu type,
// the stack queries and the pops.

#include "HomeTestSupport.h"

using namespace hometest;

namespace {

// Drives QnvViewControllerMgr over a table of fake screens and compares the names on the
// navigation stack and the calls the fakes wrote to their logs. SetUp only registers factories;
// the table is built when a test first asks for the manager, through show() or Instance(), so a
// test that needs another screen registers it before that. After pushes, pending work is drained
// before the stack is read. The manager keeps the table's screens across pops, so their logs grow
// until a test clears them.
class ScreenManagerTest : public HomeTest {
protected:
    void SetUp() override
    {
        HomeTest::SetUp();
        registerFake(0, QStringLiteral("root"));
        // Indexes 3 and 4 get no factory here: the creation test adds its own for 3, and 4 serves
        // as the entry without a screen.
        for (int index : {1, 2, 5, 6, 7, 8, 11, 14})
            registerFake(index, QStringLiteral("s%1").arg(index));
        // The option list is registered by class, not by table index, and its factory returns a
        // new object on each call; the test of menu type 10018 depends on that.
        ScreenRegistry::registerScreen<FakeScreen>(ScreenClass::StockOptionListViewController, [](const QVariant&) {
            return new FakeScreen(QStringLiteral("options"));
        });
    }
};

TEST_F(ScreenManagerTest, CreationBuildsTheTableOnceAndRaisesTheLaunchStage)
{
    // Counts factory calls: Instance() is called twice below and the count must stay at 1, so the
    // second call finds the table already built.
    int built = 0;
    ScreenRegistry::registerTableScreen(3, [&built] {
        ++built;
        return new FakeScreen(QStringLiteral("s3"));
    });
    engine()->setProgressBarValue(0);
    QnvViewControllerMgr* manager = QnvViewControllerMgr::Instance();
    EXPECT_EQ(QnvViewControllerMgr::Instance(), manager);
    EXPECT_EQ(built, 1);
    EXPECT_EQ(manager->view_array().size(), 18);
    EXPECT_EQ(manager->autoSwitchType(), 0);
    EXPECT_EQ(IMarketScreenManager::instance(), manager);
    // The single-choice settings list is the manager's own, titled "设置".
    ASSERT_NE(manager->simpleListSettings(), nullptr);
    EXPECT_EQ(manager->simpleListSettings()->title(), QStringLiteral("设置"));
    EXPECT_EQ(manager->screenAt(10), static_cast<ViewController*>(manager->simpleListSettings()));
    // Entries nobody registered stay empty.
    EXPECT_EQ(manager->screenAt(4), nullptr);
    // The table holds indexes 0 to 17, so 18 is past its end and gives null just like an empty
    // entry.
    EXPECT_EQ(manager->screenAt(18), nullptr);
}

TEST_F(ScreenManagerTest, SwitchCurViewByMenuTypeAndIndex)
{
    struct Case {
        const char* what;
        int type;
        QVariant info;
        QStringList stack;       // after the switch
        int logged;              // the screen whose set-up is checked
        QStringList log;
        bool alert = false;      // "not available"
    };
    const QString root = QStringLiteral("root");
    // Logs are compared in full and in order, so each row also fixes the sequence of the set-up
    // calls. Type 1025 with info 107 lands on index 1, whose fake records listType 107, reset 1
    // and menuType 1025; without info, as in the 1019 row, the first two are absent. Rows that
    // expect only the root are switches that push nothing, and of these just index 4 also raises
    // an alert.
    const QList<Case> cases = {
        {"menu type 1025 with a list type", 1025, QVariant(107), {root, QStringLiteral("s1")}, 1,
         {QStringLiteral("listType 107"), QStringLiteral("reset 1"), QStringLiteral("menuType 1025")}},
        {"menu type 1019 without a list type", 1019, QVariant(), {root, QStringLiteral("s1")}, 1,
         {QStringLiteral("menuType 1019")}},
        {"product list: reset, menu type even when absent", 6, QVariant(), {root, QStringLiteral("s6")}, 6,
         {QStringLiteral("reset 1"), QStringLiteral("menuType ")}},
        {"stock pool with a pool type", 7, QVariant(2), {root, QStringLiteral("s7")}, 7, {QStringLiteral("poolType 2")}},
        {"open funds: menu type, then reset", 11, QVariant(1021), {root, QStringLiteral("s11")}, 11,
         {QStringLiteral("menuType 1021"), QStringLiteral("reset 1")}},
        {"traffic statistics: no set-up", 14, QVariant(), {root, QStringLiteral("s14")}, 14, {}},
        {"any other index is cleared first", 5, QVariant(), {root, QStringLiteral("s5")}, 5,
         {QStringLiteral("clearViewsData")}},
        {"index 18", 18, QVariant(), {root}, 5, {}},
        {"menu type 1015 (not the list's)", 1015, QVariant(), {root}, 1, {}},
        {"index -1", -1, QVariant(), {root}, 1, {}},
        {"an index without a screen", 4, QVariant(), {root}, 1, {}, true},
    };
    QnvViewControllerMgr* manager = show();
    for (const Case& c : cases) {
        // Back to the root before the logs are cleared: popping makes the screens write
        // removeSelfView, and index 1 serves several rows, so the other order would leave stale
        // entries in the log compared below.
        manager->popToRootView(false);
        uitest::drain();
        for (int index : {1, 5, 6, 7, 11, 14})
            fake(index)->log.clear();
        manager->switchCurView(c.type, c.info);
        uitest::drain();
        EXPECT_EQ(stack(), c.stack) << c.what;
        EXPECT_EQ(fake(c.logged)->log, c.log) << c.what;
        EXPECT_EQ(alertMessages().size(), c.alert ? 1 : 0) << c.what;
        // The alert of one row has to go before the next row counts the visible ones again.
        for (AlertView* alert : AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndex(0, false);
    }
}

TEST_F(ScreenManagerTest, AScreenOnTheStackIsNotPushedAgain)
{
    QnvViewControllerMgr* manager = show();
    manager->switchCurView(1026, QVariant(106));
    manager->switchCurView(2, QVariant());
    uitest::drain();
    // The first pushes have already logged their set-up; only the calls of the second round should
    // be left to compare.
    fake(1)->log.clear();
    fake(2)->log.clear();
    // The list's set-up still changes; the detail screen is not cleared.
    manager->switchCurView(1025, QVariant(107));
    manager->switchCurView(2, QVariant());
    uitest::drain();
    EXPECT_EQ(stack(), (QStringList{QStringLiteral("root"), QStringLiteral("s1"), QStringLiteral("s2")}));
    EXPECT_EQ(fake(1)->log,
              (QStringList{QStringLiteral("listType 107"), QStringLiteral("reset 1"), QStringLiteral("menuType 1025")}));
    EXPECT_TRUE(fake(2)->log.isEmpty());
    EXPECT_TRUE(manager->isExistView(2));
    EXPECT_FALSE(manager->isExistView(5));
    EXPECT_EQ(manager->getControllerCount(), 3);
    EXPECT_EQ(manager->getUIControllerByIndex(1), manager->screenAt(1));
}

TEST_F(ScreenManagerTest, OptionListMenuTypePushesANewScreenEachTime)
{
    QnvViewControllerMgr* manager = show();
    manager->switchCurView(10018, QVariant(20296));
    manager->switchCurView(10018, QVariant(20296));
    uitest::drain();
    ASSERT_EQ(stack(), (QStringList{QStringLiteral("root"), QStringLiteral("options"), QStringLiteral("options")}));
    // Both screens carry the same name, so the pointers are compared to show that two separate
    // objects are on the stack.
    EXPECT_NE(navigation()->viewControllers().at(1), navigation()->viewControllers().at(2));
    auto* options = dynamic_cast<FakeScreen*>(navigation()->topViewController());
    EXPECT_EQ(options->log, (QStringList{QStringLiteral("listType 20296"), QStringLiteral("reset 1"),
                                         QStringLiteral("menuType 10018")}));
    // The animated twin has no option-list case.
    manager->switchCurView(10018, QVariant(20296), true);
    uitest::drain();
    EXPECT_EQ(manager->getControllerCount(), 3);
}

TEST_F(ScreenManagerTest, AnimatedTwinPushesListAndSetUpScreensWithoutLookingAtTheStack)
{
    QnvViewControllerMgr* manager = show();
    manager->switchCurView(1025, QVariant(107), false);
    uitest::drain();
    EXPECT_EQ(stack(), (QStringList{QStringLiteral("root"), QStringLiteral("s1")}));
    // Already there: it stays once on the stack.
    manager->switchCurView(1001, QVariant(0), false);
    uitest::drain();
    EXPECT_EQ(stack(), (QStringList{QStringLiteral("root"), QStringLiteral("s1")}));
    // The log still holds the calls of the first switch, so only its last entry is compared;
    // menuType is the final set-up call for this screen.
    EXPECT_EQ(fake(1)->log.last(), QStringLiteral("menuType 1001"));
    // Other indexes are cleared and pushed when they are not there.
    manager->switchCurView(5, QVariant(), false);
    uitest::drain();
    EXPECT_EQ(fake(5)->log, QStringList{QStringLiteral("clearViewsData")});
    EXPECT_EQ(stack().last(), QStringLiteral("s5"));
}

TEST_F(ScreenManagerTest, PopsAndPopToRoot)
{
    QnvViewControllerMgr* manager = show();
    // Only the root: nothing removed, nothing popped.
    manager->popToRootView(false);
    EXPECT_TRUE(fake(0)->log.isEmpty());
    EXPECT_EQ(manager->getControllerCount(), 1);

    manager->switchCurView(8, QVariant());
    manager->switchCurView(5, QVariant());
    manager->switchCurView(7, QVariant());
    uitest::drain();
    EXPECT_FALSE(manager->popViewEx(false, 2)) << "not on the stack";
    // Popping to index 5 takes off s7, which lies above it, and leaves s5 itself on top.
    EXPECT_TRUE(manager->popViewEx(false, 5));
    uitest::drain();
    EXPECT_EQ(stack(), (QStringList{QStringLiteral("root"), QStringLiteral("s8"), QStringLiteral("s5")}));
    manager->popView(false);
    uitest::drain();
    EXPECT_EQ(stack().last(), QStringLiteral("s8"));
    manager->switchCurView(5, QVariant());
    uitest::drain();
    // Drops what the pushes logged, so the entries checked below come from the pop to the root.
    fake(5)->log.clear();
    fake(8)->log.clear();
    manager->popToRootView(false);
    uitest::drain();
    EXPECT_EQ(fake(8)->log, QStringList{QStringLiteral("removeSelfView")});
    // The top one hears it again from its own base as it disappears.
    EXPECT_EQ(fake(5)->log.value(0), QStringLiteral("removeSelfView"));
    EXPECT_EQ(stack(), QStringList{QStringLiteral("root")});
    // The kept screens survive their pops.
    EXPECT_NE(manager->screenAt(8), nullptr);
}

TEST_F(ScreenManagerTest, EveryShownMarketScreenLowersTheHandOverFlag)
{
    QnvViewControllerMgr* manager = show();
    // Raised first because the flag starts at 0: without this the check below would hold even if
    // the switch did nothing to it.
    manager->setAutoSwitchType(1);
    manager->switchCurView(5, QVariant());
    uitest::drain();
    EXPECT_EQ(manager->autoSwitchType(), 0);
}

TEST_F(ScreenManagerTest, BrowserPagesLoadOnlyFromAllowedHosts)
{
    // Takes the place of the plain fake that SetUp registered for index 8, and has to come before
    // show() builds the table.
    ScreenRegistry::registerTableScreen(8, [] { return new FakeBrowser(); });
    QnvViewControllerMgr* manager = show();
    auto* browser = dynamic_cast<FakeBrowser*>(manager->screenAt(8));
    ASSERT_NE(browser, nullptr);
    const QUrl allowed(QStringLiteral("https://download.shuoheng.example/f10?code=SH600000"));
    IMarketScreenManager::instance()->loadBrowserPage(allowed, QStringLiteral("F10"), QStringLiteral("SH600000"));
    EXPECT_EQ(browser->url, allowed);
    EXPECT_EQ(browser->title, QStringLiteral("F10"));
    EXPECT_EQ(browser->code, QStringLiteral("SH600000"));
    // One address each for another host, the file scheme, the javascript scheme, and the accepted
    // host with a user name and password in front. The page loaded above serves as the marker:
    // after each refusal its address and title must both still be there.
    for (const char* refused : {"http://evil.example/x", "file:///etc/passwd", "javascript:alert(1)",
                                "https://user:pw@download.shuoheng.example/"}) {
        manager->loadBrowserPage(QUrl(QString::fromLatin1(refused)), QStringLiteral("other"), QString());
        EXPECT_EQ(browser->url, allowed) << refused;
        EXPECT_EQ(browser->title, QStringLiteral("F10")) << refused;
    }
}

} // namespace

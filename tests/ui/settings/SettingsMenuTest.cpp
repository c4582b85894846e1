// The settings menu and its lists against the loopback market peer: the
// menu's dispatch by row and viewType, the function-settings list with
// and without stock pools, the choice lists' live and edit copies with
// what "保存" writes to user.plist (read back by plistlib), the SMS list's
// 2953, the risk notice from 2954, and renders of every list.

#include "SettingsTestSupport.h"

#include "platform/IdleTimer.h"
#include "platform/ui/PageControl.h"
#include "ui/settings/MultipleListTableViewC.h"
#include "ui/settings/RefreshRateSettings.h"
#include "ui/settings/SelectHost.h"
#include "ui/widgets/ClassicCaseViewTip.h"
#include "platform/ui/Window.h"

#include <QtTest/QTest>

using namespace settingstest;

namespace {

// Drives the settings menu with simulated taps and keys, and judges each step by the screen on
// top, the engine's fields and the stored user file. Tests of the lists below the menu go through
// openFunctionSettings, which pushes a new menu and taps its row 0; tapFunction then picks a row
// of that list by title. Stock pools add two rows to the list, so tests that need those rows call
// loadStockPools before opening it. Choices are edited on a copy and reach the engine only through
// a save, so the tests check the live value before and after. Loops return to their starting
// screen after each case.
class SettingsMenuTest : public SettingsTest {
protected:
    // The function-settings list over a new menu.
    UITableViewBaseController* openFunctionSettings()
    {
        SystemSettingsController* menu = openMenu();
        if (!menu)
            return nullptr;
        tapRow(menu->menuTable(), 0);
        auto* list = dynamic_cast<SystemSetTableViewC*>(topList());
        // gtest's fatal macros return without a value, so they cannot stand in a function that
        // returns a pointer. A failed cast is recorded here and comes back as null, which the
        // callers test with ASSERT_TRUE.
        EXPECT_TRUE(list);
        return list;
    }
    // Taps the function-settings row of that title.
    void tapFunction(UITableViewBaseController* list, const QString& title)
    {
        // The search goes by title because row numbers shift: the list has four rows without stock
        // pools and six with them.
        for (int row = 0; row < list->itemCount(); ++row) {
            if (list->getitemTitle(row) == title) {
                tapRow(list->uitable(), row);
                return;
            }
        }
        // FAIL ends only this helper. The calling test runs on with the screen unchanged, so
        // callers that depend on the new screen check it themselves.
        FAIL() << "no row " << title.toStdString();
    }
    void loadStockPools()
    {
        engine()->requestSPoolConfig();
        // The request is answered asynchronously. A list opened before the pools arrive would lack
        // their two rows, so the helper waits until the dictionary is filled.
        ASSERT_TRUE(waitFor([this] { return !engine()->dicStockPoolList.isEmpty(); }));
    }
};

// The guide is looked for among the window's direct subviews, not on the navigation stack, because
// it covers the window while the menu stays the top controller. Returns null when the menu has no
// window or no guide is up.
ClassicCaseViewTip* shownGuide(ViewController* menu)
{
    Window* window = menu->view()->window();
    for (View* view : window ? window->subviews() : QList<View*>()) {
        if (auto* guide = dynamic_cast<ClassicCaseViewTip*>(view))
            return guide;
    }
    return nullptr;
}

// Not a plain query: a guide that is found is also dismissed, so the menu is uncovered for
// whatever the caller does next. True only for a guide with four images.
bool guideShown(ViewController* menu)
{
    ClassicCaseViewTip* guide = shownGuide(menu);
    if (!guide)
        return false;
    guide->removeAction();
    return guide->caseView()->imgArray().size() == 4;
}

TEST_F(SettingsMenuTest, MenuRowsOpenWhatTheirTitlesName)
{
    SystemSettingsController* menu = openMenu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->titleV()->titleStr(), QStringLiteral("设置"));
    EXPECT_EQ(menu->dataArray(),
              (QStringList{QStringLiteral("功能设置"), QStringLiteral("数据清除"), QStringLiteral("自选股设置"),
                           QStringLiteral("当前版本号:") + engine()->strCurVerNo, QStringLiteral("风险提示"),
                           QStringLiteral("服务器选择"), QStringLiteral("联系我们"), QStringLiteral("操作指引")}));
    shot(QStringLiteral("settings-menu"));

    // The check is a callable because the screen it looks at exists only after the tap; the loop
    // runs it once the row has been tapped.
    struct Case {
        int row;
        std::function<bool()> opened;
        QString alert;  // the alert the row shows instead ("" for none)
    };
    // Row 2 stays on the menu and raises an alert, since no phone is registered. Row 3, the
    // version number, does nothing at all: same screen, no alert. Row 4 has a test of its own
    // because its text must first come from the server.
    const Case cases[] = {
        {0, [this] { auto* l = topList(); return l && l->viewType().toInt() == 101 && l->title() == QStringLiteral("功能设置"); }, {}},
        {1, [this] { auto* l = topList(); return l && l->viewType().toInt() == 7 && l->title() == QStringLiteral("数据清除"); }, {}},
        {2, [menu, this] { return top() == menu; }, QStringLiteral("您还没有完成手机注册, 请注册完成后再使用！")},
        {3, [menu, this] { return top() == menu; }, {}},
        {5, [this] { return topAs<SelectHost>() != nullptr; }, {}},
        // The usage guide over the whole window.
        {7, [menu] { return guideShown(menu); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        tapRow(menu->menuTable(), c.row);
        EXPECT_TRUE(c.opened());
        // With no alert up, value(0) yields a null QString, which compares equal to the empty text
        // in the table. Rows without an alert are thereby checked to raise none.
        EXPECT_EQ(alertMessages().value(0), c.alert);
        closeAlerts();
        // Rows 2, 3 and 7 leave the menu on top, so there is nothing to pop. For the others the
        // menu stays on the stack, which keeps the pointer usable for the next case.
        if (top() != menu)
            navigation()->popToViewController(menu, false);
        uitest::drain();
    }
    // The data-clearing list offers the search button, not a save button.
    tapRow(menu->menuTable(), 1);
    EXPECT_TRUE(reachableBarButton(QStringLiteral("查询")));
    EXPECT_FALSE(reachableBarButton(QStringLiteral("保存")));
}

// The usage guide takes the keyboard while it is up: the keys turn its
// pages and close it, and none reaches the menu beneath.
TEST_F(SettingsMenuTest, UsageGuideTakesTheKeysAndLeavesTheMenuBeneath)
{
    QWidget* host = Screen::main().hostWidget();
    const struct {
        Qt::Key closer;
        int turns;  // Right presses before the closer; past the last page closes by itself
    } cases[] = {{Qt::Key_Escape, 0}, {Qt::Key_Return, 2}, {Qt::Key_Right, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.closer);
        SystemSettingsController* menu = openMenu();
        ASSERT_TRUE(menu);
        tapRow(menu->menuTable(), 7);
        // QPointer turns null when the guide is destroyed, so the isNull check further down proves
        // that it is gone and not merely hidden.
        QPointer<ClassicCaseViewTip> guide = shownGuide(menu);
        ASSERT_TRUE(guide);
        uitest::drain(20);
        ASSERT_EQ(guide->caseView()->offsetArray().size(), 4);
        // Typing and Tab go nowhere; Left on the first page stays there.
        QTest::keyClicks(host, QStringLiteral("60"));
        QTest::keyClick(host, Qt::Key_Tab);
        QTest::keyClick(host, Qt::Key_Left);
        uitest::drain();
        EXPECT_EQ(guide->shownIndex(), 0);
        // For the Right case, three presses go from page 0 to page 3, the last of four, and the
        // closer is then a fourth Right. Return closes from page 2 and Escape from page 0.
        for (int i = 0; i < c.turns; ++i)
            QTest::keyClick(host, Qt::Key_Right);
        uitest::drain();
        EXPECT_EQ(guide->shownIndex(), c.turns);
        EXPECT_EQ(guide->pageCtrl()->currentPage(), c.turns);
        QTest::keyClick(host, c.closer);
        uitest::drain(20);
        EXPECT_TRUE(guide.isNull()) << "closed";
        EXPECT_EQ(top(), menu) << "the menu beneath saw no key";
        // This also pops the menu, so the next case does not open its menu on top of the old one.
        QTest::keyClick(host, Qt::Key_Escape);
        uitest::drain();
        EXPECT_NE(top(), menu) << "once closed, Escape is the menu's again";
    }
}

TEST_F(SettingsMenuTest, FunctionSettingsShowThePoolRowsOnlyWithStockPools)
{
    UITableViewBaseController* list = openFunctionSettings();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->itemCount(), 4);
    EXPECT_EQ(list->getitemTitle(3), QStringLiteral("自动锁屏设置"));
    shot(QStringLiteral("settings-function-no-pools"));
    // Two pops, the list and then its menu, lead back to the home screen; openFunctionSettings
    // will push a fresh menu, and its list is built with the pools present.
    popTop();
    popTop();

    loadStockPools();
    list = openFunctionSettings();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->itemCount(), 6);
    shot(QStringLiteral("settings-function-pools"));

    // Each row opens its own screen or list.
    const struct {
        QString row;
        QString title;
        int viewType;  // -1: the refresh-rate screen
    } cases[] = {
        {QStringLiteral("刷新频率"), QStringLiteral("刷新频率设置"), -1},
        {QStringLiteral("F10信息设置"), QStringLiteral("F10信息设置"), 4},
        {QStringLiteral("实时解盘弹出设置"), QStringLiteral("实时解盘弹出设置"), 5},
        {QStringLiteral("自动锁屏设置"), QStringLiteral("自动锁屏设置"), 6},
        {QStringLiteral("锐拓短信预警设置"), QStringLiteral("短信预警设置"), 1},
        {QStringLiteral("锐拓股池弹出设置"), QStringLiteral("股池弹出设置"), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row.toStdString());
        tapFunction(list, c.row);
        // Stops here if the tap opened nothing. Otherwise topList() would return the function list
        // itself and the checks below would judge the wrong screen.
        ASSERT_NE(top(), list);
        auto* screen = dynamic_cast<ViewBaseController*>(top());
        // Screens derived from ViewBaseController show their title in their own title view; for
        // other controllers the controller's title is compared.
        EXPECT_EQ(screen ? screen->titleV()->titleStr() : top()->title(), c.title);
        if (c.viewType < 0)
            EXPECT_TRUE(topAs<RefreshRateSettings>());
        else
            EXPECT_EQ(topList()->viewType().toInt(), c.viewType);
        navigation()->popToViewController(list, false);
        uitest::drain();
    }
}

TEST_F(SettingsMenuTest, ChoiceListsEditACopyAndSaveWritesUserPlist)
{
    loadStockPools();
    struct Case {
        QString row;                    // function-settings row
        int tap;                        // the row tapped
        std::function<bool()> isLive;   // the live value after the save
        QString key;
        QJsonValue stored;
    };
    // Each tap picks a value that differs from the one live at the start, or the checks before the
    // save would fail. For the pool list, tapping row 1 switches nSuperSPool2 to 0 and must leave
    // nSuperSPool1 at 1. The lock case also asks IdleTimer, so the platform has to follow the
    // flag.
    const Case cases[] = {
        {QStringLiteral("F10信息设置"), 0, [this] { return engine()->nF10InfoIndex == 0; }, QStringLiteral("F10Settings"),
         0},
        {QStringLiteral("实时解盘弹出设置"), 0, [this] { return engine()->isEnableRealInfo; },
         QStringLiteral("EnableRealInfo"), true},
        {QStringLiteral("自动锁屏设置"), 0, [this] { return !engine()->isDisAutoLockScreen && !IdleTimer::isDisabled(); },
         QStringLiteral("DisAutoLockScreen"), false},
        {QStringLiteral("锐拓股池弹出设置"), 1, [this] { return engine()->nSuperSPool2 == 0 && engine()->nSuperSPool1 == 1; },
         QStringLiteral("SuperSPool2"), 0},
    };
    UITableViewBaseController* functions = openFunctionSettings();
    ASSERT_TRUE(functions);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row.toStdString());
        // Tapping and leaving without "保存" changes nothing.
        tapFunction(functions, c.row);
        UITableViewBaseController* list = topList();
        ASSERT_TRUE(list);
        tapRow(list->uitable(), c.tap);
        EXPECT_FALSE(c.isLive());
        shot(QStringLiteral("settings-list-%1").arg(list->viewType().toInt()));
        popTop();
        EXPECT_FALSE(c.isLive());
        // A missing key and a key holding another value both pass; only the edited value in the
        // file would mean that it was written without a save.
        EXPECT_FALSE(userFile().contains(c.key) && userFile().value(c.key) == c.stored);

        // The next opening shows the live value again; tapping and "保存"
        // makes the edit live and writes it.
        tapFunction(functions, c.row);
        list = topList();
        tapRow(list->uitable(), c.tap);
        Button* save = reachableBarButton(QStringLiteral("保存"));
        if (list->viewType().toInt() == SystemSettingsController::kPoolPopup)
            list->saveAction();  // the multi-select list's own save
        else if (save)
            tap(save);
        else
            ADD_FAILURE() << "no save button";
        uitest::drain();
        EXPECT_TRUE(c.isLive());
        EXPECT_EQ(userFile().value(c.key), c.stored);
        popTop();
    }
}

TEST_F(SettingsMenuTest, MultiSelectMarksFollowTheSavedBits)
{
    loadStockPools();
    // 5 is binary 101, so rows 0 and 2 are marked and row 1 is not. It is set before the list
    // opens because the marks are taken from it.
    engine()->nMsgSuperSPool = 5;
    UITableViewBaseController* functions = openFunctionSettings();
    ASSERT_TRUE(functions);
    tapFunction(functions, QStringLiteral("锐拓短信预警设置"));
    auto* list = dynamic_cast<MultipleListTableViewC*>(topList());
    ASSERT_TRUE(list);
    uitest::drain();
    QStringList images;
    for (TableViewCell* cell : list->uitable()->visibleCells())
        images << static_cast<customImageCell*>(cell)->customImageName();
    EXPECT_EQ(images, (QStringList{MultipleListTableViewC::kCheckOn, MultipleListTableViewC::kCheckOff,
                                   MultipleListTableViewC::kCheckOn}));
    // Two taps restore a mark.
    tapRow(list->uitable(), 1);
    // Row 1 stands for bit value 2: the first tap turns 5 into 7, the second turns 7 back into 5.
    // The edit lives in tmpMsg.
    EXPECT_EQ(engine()->tmpMsg, 7);
    tapRow(list->uitable(), 1);
    EXPECT_EQ(engine()->tmpMsg, 5);
    shot(QStringLiteral("settings-list-1"));
}

TEST_F(SettingsMenuTest, SmsAlertsChangeOnlyWhenTheServerAccepts)
{
    loadStockPools();
    UITableViewBaseController* functions = openFunctionSettings();
    ASSERT_TRUE(functions);
    // The order matters: the login lasts once made, so the refused round has to come first.
    const struct {
        bool loggedIn;
        int live;  // nMsgSuperSPool after the answer
    } cases[] = {{false, 0}, {true, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.loggedIn);
        if (c.loggedIn) {
            engine()->requestUserL2Login(0, QString(), accounttest::kUser, accounttest::kPassword);
            ASSERT_TRUE(waitFor([this] { return engine()->userpower && engine()->userpower->islogin; }));
        }
        tapFunction(functions, QStringLiteral("锐拓短信预警设置"));
        UITableViewBaseController* list = topList();
        tapRow(list->uitable(), 1);
        const int sent = packetsSeen(2953);
        list->saveAction();
        ASSERT_TRUE(waitForPackets(2953, sent + 1));
        // Both rounds must send 2. After the refusal the live value is still 0, so the reopened
        // list starts from 0 and the tap sets bit value 2 again; an edit left over from the first
        // round would have been toggled off.
        EXPECT_EQ(lastRequest(2953).value(QStringLiteral("bits")).toInt(), 2);
        // Seeing the packet only proves that it was sent. The connection has to settle before the
        // live value can show the server's answer.
        ASSERT_TRUE(settleConnection());
        EXPECT_EQ(engine()->nMsgSuperSPool, c.live);
        closeAlerts();
        popTop();
    }
    EXPECT_EQ(userFile().value(QStringLiteral("MsgSuperSPool")).toInt(), 2);
}

TEST_F(SettingsMenuTest, RiskNoticeComesFrom2954)
{
    SystemSettingsController* menu = openMenu();
    ASSERT_TRUE(menu);
    // With no text held, the first tap has to ask for it and shows no alert; the second tap then
    // finds the text and shows it.
    engine()->alertTipContents.clear();
    const int sent = packetsSeen(2954);
    tapRow(menu->menuTable(), 4);
    EXPECT_TRUE(alertMessages().isEmpty());
    ASSERT_TRUE(waitForPackets(2954, sent + 1));
    ASSERT_TRUE(waitFor([this] { return !engine()->alertTipContents.isEmpty(); }));
    tapRow(menu->menuTable(), 4);
    ASSERT_TRUE(lastAlert());
    EXPECT_EQ(lastAlert()->title(), QStringLiteral("风险提示"));
    EXPECT_TRUE(lastAlert()->message().contains(QStringLiteral("股市有风险")));
    // Showing the notice does not count as confirming it; the flag turns true only when the button
    // is pressed.
    EXPECT_FALSE(engine()->isEntureAlert);
    shot(QStringLiteral("settings-risk-notice"));
    press(lastAlert(), 0);
    EXPECT_TRUE(engine()->isEntureAlert);
}

TEST_F(SettingsMenuTest, LandscapeLetterboxesAndTurningBackRestoresPortrait)
{
    UITableViewBaseController* list = openFunctionSettings();
    ASSERT_TRUE(list);
    uitest::drain(10);
    // The final comparison is pixel for pixel, so the screen is given time to settle before each
    // grab; anything still moving would make the images differ.
    const QImage portrait = Screen::main().hostWidget()->grab().toImage();
    Screen::main().setLandscapeWindow(true);
    uitest::drain(10);
    EXPECT_TRUE(Screen::main().isLetterboxed());
    shot(QStringLiteral("settings-function-landscape"));
    Screen::main().setLandscapeWindow(false);
    uitest::drain(10);
    EXPECT_FALSE(Screen::main().isLetterboxed());
    EXPECT_EQ(Screen::main().hostWidget()->grab().toImage(), portrait);
}

} // namespace

// The home screen: icon page, tool bar, pop-up menu, message badge, the
// trading-mode confirmations, the off-screen quote panel, the list kinds,
// the hand-over of looked-up securities and the mini chart's controller.

#include "HomeTestSupport.h"

#include "platform/Bundle.h"
#include "platform/PlistStore.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Toolbar.h"
#include "trade/core/TradeSessionBuffers.h"
#include "ui/lists/MainPageSelfSelListViewEX.h"
#include "ui/charts/MainPageMinuteView.h"
#include "ui/widgets/CustomBadgeButton.h"
#include "ui/home/MainPageMinuteViewController.h"
#include "ui/shell/CustomMenuView.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

using namespace hometest;

namespace {

class HomeScreenTest : public HomeTest {
protected:
    // The home registrations come after the base set-up. A derived fixture or a test that wants
    // its own screen class registers it after this has run and before the screen is created.
    void SetUp() override
    {
        HomeTest::SetUp();
        registerHomeScreens();
    }
    // The bundle is shared by the whole process, but the temporary directory goes with the
    // fixture. Without clearing the path, the next test could look for its resources in a deleted
    // directory.
    void TearDown() override
    {
        HomeTest::TearDown();
        Bundle::mainBundle().setResourcePath(QString());
    }
    // The returned pointer is borrowed from the manager; tests never delete it.
    QnvMainScreenController* showHome()
    {
        show();
        return QnvViewControllerMgr::Instance()->homeScreen();
    }
    // A bundle whose icon list holds the given names and ids.
    void useIconList(const QVariantList& names, const QVariantList& ids)
    {
        // The ASSERT macros return from the function they stand in, so this helper has to be void.
        // Call it before showHome(): a screen already built keeps its icons.
        ASSERT_TRUE(bundle.isValid());
        // Read before the path is switched below, because Info.plist has to be copied from the
        // bundle in use until now. The new directory replaces the old one as a whole.
        const QString source = Bundle::mainBundle().resourcePath();
        ASSERT_TRUE(QFile::copy(source + QStringLiteral("/Info.plist"), bundle.filePath(QStringLiteral("Info.plist"))));
        ASSERT_TRUE(PlistStore::writeFile(bundle.filePath(QStringLiteral("8866.plist")),
                                          QVariantMap{{QStringLiteral("ICONBTN"), names}, {QStringLiteral("BTNTAG"), ids}},
                                          true));
        // Reset first, path second: the temporary directory is then what the next showHome() works
        // with, whatever state the reset drops.
        Bundle::mainBundle().resetForTesting();
        Bundle::mainBundle().setResourcePath(bundle.path());
    }
    // Finds an icon by its id, which the button carries as its tag. The cast is unchecked and
    // relies on the icon page holding CustomBadgeButton objects. With duplicate ids the first
    // wins; an unknown id gives nullptr, so callers assert before using the result.
    static CustomBadgeButton* icon(QnvMainScreenController* home, int tag)
    {
        for (Button* button : home->iconButtons()) {
            if (button->tag() == tag)
                return static_cast<CustomBadgeButton*>(button);
        }
        return nullptr;
    }
    // Removed from disk by its destructor. GoogleTest makes a new fixture object per test, so no
    // two tests share an icon list.
    QTemporaryDir bundle;
};

TEST_F(HomeScreenTest, IconGridHasThreeIconsARowWithEqualGaps)
{
    // The second id is deliberately a text among numbers, for the tag check further down.
    useIconList({QStringLiteral("a.png"), QStringLiteral("b.png"), QStringLiteral("c.png"), QStringLiteral("d.png"),
                 QStringLiteral("e.png"), QStringLiteral("f.png"), QStringLiteral("g.png"), QStringLiteral("h.png")},
                {1025, QStringLiteral("1001"), 1003, 1023, 1024, 1027, 1031, 1018});
    QnvMainScreenController* home = showHome();
    const QList<Button*> icons = home->iconButtons();
    ASSERT_EQ(icons.size(), 8) << "built once, whatever page the screen shows";
    // W 320: gap (320 - 213) / 6 = 17; columns at 17, 122, 227; rows 88 apart.
    const QList<RectF> frames = {RectF(17, 2, 71, 80),   RectF(122, 2, 71, 80),  RectF(227, 2, 71, 80),
                                 RectF(17, 90, 71, 80),  RectF(122, 90, 71, 80), RectF(227, 90, 71, 80),
                                 RectF(17, 178, 71, 80), RectF(122, 178, 71, 80)};
    // Icon i sits in column i % 3 and row i / 3. The column step is 71 + 2 * 17 = 105 and the row
    // step 88, so icon 7 (column 1, row 2) is at x = 17 + 105 = 122 and y = 2 + 176 = 178.
    for (int i = 0; i < icons.size(); ++i)
        EXPECT_EQ(icons.at(i)->frame(), frames.at(i)) << "icon " << i;
    EXPECT_EQ(icons.at(1)->tag(), 1001) << "ids may be numeric texts";
    // The list holds just picture names and ids, so a title has to follow from the id: 1025 gives
    // the first one checked here, 1031 the second.
    EXPECT_EQ(icons.at(0)->currentTitle(), QStringLiteral("我的自选"));
    EXPECT_EQ(icons.at(6)->currentTitle(), QStringLiteral("消息预警"));
    EXPECT_EQ(icons.at(0)->contentVerticalAlignment(), Control::VerticalAlignment::Bottom);
}

TEST_F(HomeScreenTest, IconGridStopsAtTheShorterList)
{
    // Five pictures but four ids: the fifth picture has no id to act on, and no button is made for
    // it.
    useIconList({QStringLiteral("a.png"), QStringLiteral("b.png"), QStringLiteral("c.png"), QStringLiteral("d.png"),
                 QStringLiteral("e.png")},
                {1025, 1001, 1003, 1023});
    EXPECT_EQ(showHome()->iconButtons().size(), 4);
}

TEST_F(HomeScreenTest, MissingIconListGivesAnEmptyPage)
{
    // Called for its side effect of setting up a bundle directory with Info.plist. The icon list
    // it writes is then deleted, before the screen gets to read it.
    useIconList({}, {});
    QFile::remove(bundle.filePath(QStringLiteral("8866.plist")));
    QnvMainScreenController* home = showHome();
    EXPECT_TRUE(home->iconButtons().isEmpty());
    home->setMsgAlertBtnNumber(QStringLiteral("3"));  // no message icon: dropped
}

TEST_F(HomeScreenTest, BadgeGoesToTheMessageIconOnly)
{
    // No useIconList() here: the test reads the icon list of the regular bundle, so it also fails
    // if that list loses id 1031.
    QnvMainScreenController* home = showHome();
    ASSERT_NE(icon(home, 1031), nullptr) << "the build's icon list has the message icon";
    home->setMsgAlertBtnNumber(QStringLiteral("12"));
    EXPECT_EQ(icon(home, 1031)->bageView()->badgeText(), QStringLiteral("12"));
    EXPECT_FALSE(icon(home, 1031)->bageView()->isHidden());
    // The other icons are badge buttons too, so a badge sent to the wrong one would show up here
    // as a badge that is not hidden.
    for (Button* other : home->iconButtons()) {
        if (other->tag() != 1031) {
            EXPECT_TRUE(static_cast<CustomBadgeButton*>(other)->bageView()->isHidden()) << other->tag();
        }
    }
    // A null text takes the badge away again. The count was 12 before, so the hidden state cannot
    // be left over from the start.
    home->setMsgAlertBtnNumber(QString());
    EXPECT_TRUE(icon(home, 1031)->bageView()->isHidden());
}

TEST_F(HomeScreenTest, IconTapGoesToTheRouterAfterAMoment)
{
    // With time in the test's hands, the stack can be checked between the tap and the delayed
    // push. On a real clock the first check would be a race.
    FakeClock clock;
    registerFake(1, QStringLiteral("list"));
    QnvMainScreenController* home = showHome();
    CustomBadgeButton* mine = icon(home, 1025);
    ASSERT_NE(mine, nullptr);
    // A simulated touch at the icon's centre, converted to screen coordinates, so hit testing and
    // the button's own action wiring are exercised as well as the handler.
    uitest::Finger().tap(uitest::screenPoint(mine, rectCenter(mine->bounds())));
    EXPECT_EQ(stack(), QStringList{QStringLiteral("home")});
    clock.advance(0.02);
    uitest::drain();
    EXPECT_EQ(stack(), (QStringList{QStringLiteral("home"), QStringLiteral("list")}));
}

TEST_F(HomeScreenTest, LayoutToolBarAndMenu)
{
    QnvMainScreenController* home = showHome();
    const qreal h = Screen::main().applicationFrame().height();
    // The 84 points are the 44 of the navigation bar plus the 40 of the tool bar. With an
    // application frame 548 high, the icon page is 464 high and its content 524, which leaves 60
    // points to scroll.
    EXPECT_EQ(home->mScrollView()->frame(), RectF(0, 0, 320, h - 84));
    EXPECT_EQ(home->mScrollView()->contentSize(), SizeF(320, h - 84 + 60));
    EXPECT_TRUE(home->pageControl()->isHidden());
    // Counted up from the bottom: 548 - 44 - 40 - 28 - 7 = 429.
    EXPECT_EQ(home->pageControl()->frame().y(), h - 44 - 40 - 28 - 7);
    EXPECT_EQ(home->titleV()->titleStr(), engine()->ProName);

    Toolbar* bar = home->toolbar2();
    // Starts at the very y where the scroll view ends, so the two touch without overlapping.
    EXPECT_EQ(bar->frame(), RectF(0, h - 84, 320, 40));
    QStringList titles;
    for (BarButtonItem* item : bar->items()) {
        titles << item->title();
        EXPECT_EQ(item->width(), 53);
    }
    EXPECT_EQ(titles, (QStringList{QStringLiteral("首页"), QStringLiteral("排行"), QStringLiteral("自选"),
                                   QStringLiteral("交易"), QStringLiteral("设置")}));

    CustomMenuView* menu = home->customMenuV();
    EXPECT_EQ(menu->rowNum(), 1);
    EXPECT_EQ(menu->colNum(), 4);
    EXPECT_EQ(menu->frame().height(), 60);
    EXPECT_EQ(menu->menuItemsArray(), (QStringList{QStringLiteral("专家直播"), QStringLiteral("关注度"),
                                                   QStringLiteral("推荐好友"), QStringLiteral("意见反馈")}));
    // These positions are counted in the full 568-point window. Hidden is y = 533 and shown is y =
    // 568 - 20 - 44 - 40 - 27 - 60 - 5 = 372, so the menu rises by 161 points. Changing its height
    // of 60 moves the shown position too.
    EXPECT_EQ(menu->menuHiddenPos().y(), 568 - 40 + 5);
    EXPECT_EQ(menu->menuShowPos().y(), 568 - 20 - 44 - 40 - 27 - 60 - 5);
}

TEST_F(HomeScreenTest, HomeItemScrollsBackToTheTop)
{
    QnvMainScreenController* home = showHome();
    // An offset of 50 lies within the 60 points the page can scroll. Offset and page number both
    // start away from zero, so the checks below cannot pass on untouched defaults.
    home->mScrollView()->setContentOffset(PointF(0, 50));
    engine()->nMainScreenPageNumber = 1;
    BarButtonItem* first = home->toolbar2()->items().first();
    home->toolbarAction(*first);
    EXPECT_EQ(home->mScrollView()->contentOffset(), PointF(0, 0));
    EXPECT_EQ(engine()->nMainScreenPageNumber, 0);
    EXPECT_EQ(home->pageControl()->currentPage(), 0);
}

TEST_F(HomeScreenTest, TradingItemFollowsTheTradingMode)
{
    QnvMainScreenController* home = showHome();
    TradeDataEngine* trade = TradeDataEngine::Instance();
    // Both flags are up for the first tap, which shows the order of the tests in the screen: the
    // stock flag wins over the margin flag. Lowering it lets the second tap reach margin trading.
    trade->IS_ASTOCK = true;
    trade->IS_MARGIN = true;
    home->toolbarAction(*home->toolbar2()->items().at(3));
    trade->IS_ASTOCK = false;
    home->toolbarAction(*home->toolbar2()->items().at(3));
    EXPECT_EQ(trading.calls, (QStringList{QStringLiteral("stock"), QStringLiteral("margin")}));
}

TEST_F(HomeScreenTest, TradingModeConfirmationsSwitchTheSystemAndEndTheSession)
{
    QnvMainScreenController* home = showHome();
    TradeDataEngine* trade = TradeDataEngine::Instance();
    struct Case {
        // Selects which of the screen's three alert fields gets the alert; "other" puts it in none
        // of them.
        const char* which;
        // Index 0 is the cancel button, 1 the confirming one.
        int button;
        bool astock, margin, money;
        // Whether the session is expected to end and the login to be opened. It is kept apart from
        // the mode flags because confirming "stock" ends the session although the mode was stock
        // already.
        bool switched;
    };
    const Case cases[] = {
        {"margin", 0, true, false, false, false}, {"margin", 1, false, true, false, true},
        {"stock", 1, true, false, false, true},   {"money", 1, false, false, true, true},
        {"other", 1, true, false, false, false},
    };
    for (const Case& c : cases) {
        // The same start for each case: stock mode, option flag up, logged in, session bytes
        // present. A case that must change nothing can then be told from one that clears things.
        trade->IS_ASTOCK = true;
        trade->IS_MARGIN = false;
        trade->IS_MONEY = false;
        trade->IS_STOCKOPTION = true;
        trade->LoginOK = true;
        ASSERT_TRUE(g_head.setText(QByteArrayLiteral("session")));
        trading.calls.clear();
        // The alert is never shown; the handler is called directly. Title, text and buttons are
        // the same in each case, so the screen can tell the confirmations apart just by comparing
        // the alert with the ones it keeps.
        AlertView alert(QStringLiteral("提示"), QStringLiteral("请您切换委托系统"), home, QStringLiteral("取消"),
                        {QStringLiteral("确定")});
        const QString which = QString::fromLatin1(c.which);
        // All three fields are written in each round, which also drops the pointer to the previous
        // alert, destroyed at the end of its round. The last case sets none of them, so no pointer
        // to a dead alert is left; keep such a case last.
        home->setMsgMARGIN(which == u"margin" ? &alert : nullptr);
        home->setMsgASTOCK(which == u"stock" ? &alert : nullptr);
        home->setMsgMONEY(which == u"money" ? &alert : nullptr);
        home->clickedButtonAtIndex(alert, c.button);
        EXPECT_EQ(trade->IS_ASTOCK, c.astock) << c.which << c.button;
        EXPECT_EQ(trade->IS_MARGIN, c.margin) << c.which << c.button;
        EXPECT_EQ(trade->IS_MONEY, c.money) << c.which << c.button;
        EXPECT_EQ(trade->IS_STOCKOPTION, !c.switched) << c.which << c.button;
        EXPECT_EQ(trade->LoginOK, !c.switched) << c.which << c.button;
        EXPECT_EQ(hasTradeSession(), !c.switched) << c.which << c.button;
        // A switch leads to exactly one call, the login; with cancel or a foreign alert the list
        // stays empty.
        EXPECT_EQ(trading.calls, c.switched ? QStringList{QStringLiteral("mobileLogin")} : QStringList())
            << c.which << c.button;
    }
}

TEST_F(HomeScreenTest, AccountErrorEndsTheApplicationWhateverTheButton)
{
    QnvMainScreenController* home = showHome();
    // Counts terminations through the delegate, so the end of the application can be observed
    // while the test process runs on.
    struct Delegate : ApplicationDelegate {
        bool didFinishLaunching(Application&, const QVariantMap&) override { return true; }
        void willTerminate(Application&) override { ++terminated; }
        int terminated = 0;
    } app;
    Application::shared().setDelegate(&app);
    home->responseACCOUNTERR();
    const QList<AlertView*> alerts = AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.first()->title(), QStringLiteral("系统提示"));
    EXPECT_EQ(alerts.first()->message(), QStringLiteral("很抱歉,该账号已从其他位置登录,如有疑问可拨打客服热线:95888"));
    EXPECT_EQ(alerts.first()->tag(), 4);
    // Presses the alert's real button, which takes the event through the alert to the screen's
    // handler; the drain lets whatever was posted finish before the count is read.
    alerts.first()->buttonAtIndex(0)->sendActionsForControlEvents(Control::TouchUpInside);
    uitest::drain();
    EXPECT_EQ(app.terminated, 1);
    // The delegate is a local object, so it has to be detached before the function ends.
    Application::shared().setDelegate(nullptr);

    // Result 2 reports a security already in the list, 3 a full list, and 1 raises no alert: three
    // calls leave two messages, in the order of the calls. The account alert is gone by then,
    // otherwise it would be listed as well.
    home->responseSelfSelOperation(2);
    home->responseSelfSelOperation(3);
    home->responseSelfSelOperation(1);
    EXPECT_EQ(alertMessages(),
              (QStringList{QStringLiteral("该自选股已经存在"), QStringLiteral("自选股达到最大个数")}));
}

TEST_F(HomeScreenTest, PanelButtonsTabsAndTips)
{
    QnvMainScreenController* home = showHome();
    // Ten list buttons, e = (320 - 284) / 8 = 4: x = 4 + 79 i; a quarter of
    // the strip's width each in its content.
    ASSERT_EQ(home->topBtnArray().size(), 10);
    EXPECT_EQ(home->topBtnArray().at(0)->frame(), RectF(4, 0, 71, 30));
    EXPECT_EQ(home->topBtnArray().at(9)->frame(), RectF(4 + 79 * 9, 0, 71, 30));
    EXPECT_EQ(home->topBtnArray().at(0)->currentTitle(), QStringLiteral("我的自选"));
    EXPECT_TRUE(home->topBtnArray().at(0)->isSelected());
    // Ten buttons at 320 / 4 = 80 points each. The last button ends at 4 + 711 + 71 = 786, inside
    // the content.
    EXPECT_EQ(home->tabBarScrollView()->contentSize().width(), 800);
    // Five news tabs at y 190, d = (320 - 315) / 8 = 0.
    ASSERT_EQ(home->tabBarArray().size(), 5);
    // With no gap left, tab i starts at 63 * i, here 126; five tabs take 315 of the 320 points.
    EXPECT_EQ(home->tabBarArray().at(2)->frame(), RectF(126, 190, 63, 30));
    EXPECT_EQ(home->tabBarArray().at(4)->currentTitle(), QStringLiteral("更多"));
    EXPECT_TRUE(home->tabBarArray().at(0)->isSelected());
    // «» show only while the strip can scroll that way.
    EXPECT_TRUE(home->leftTip()->isHidden());
    EXPECT_FALSE(home->rightTip()->isHidden());
    // The furthest the strip can scroll: 800 - 320 = 480. Nothing remains to the right, so the two
    // tips swap. The status update is called by hand, so the check does not depend on a scroll
    // event being delivered.
    home->tabBarScrollView()->setContentOffset(PointF(480, 0));
    home->changeScrollTipStatus(home->tabBarScrollView());
    EXPECT_FALSE(home->leftTip()->isHidden());
    EXPECT_TRUE(home->rightTip()->isHidden());
    // The panel is built but never placed in the screen's view.
    EXPECT_EQ(home->mWebViewScrollView()->superview(), nullptr);
    // The kind shown at the start matches the first list button, which is the selected one.
    EXPECT_EQ(home->listRowView()->viewType(), 1025);
}

TEST_F(HomeScreenTest, NewsTabsChangeTheNewsPage)
{
    QnvMainScreenController* home = showHome();
    const QString site = QStringLiteral("https://info.shuoheng.example");
    // Starts with a tab other than the preselected first one, so that both the address and the
    // selection have to move. It also gives the last tab something to leave unchanged.
    home->sendWebAction(home->tabBarArray().at(3));
    EXPECT_EQ(engine()->m_strMainPageURL, site + QStringLiteral("/wap/news/news/gaoduan/yjbg/yjbg.html"));
    EXPECT_TRUE(home->tabBarArray().at(3)->isSelected());
    EXPECT_FALSE(home->tabBarArray().at(0)->isSelected());
    // "更多" opens its page once; the selection and the kept page stay.
    home->sendWebAction(home->tabBarArray().at(4));
    EXPECT_EQ(engine()->m_strMainPageURL, site + QStringLiteral("/wap/news/news/gaoduan/yjbg/yjbg.html"));
    EXPECT_TRUE(home->tabBarArray().at(3)->isSelected());
}

TEST_F(HomeScreenTest, ListKindsStoreTheirStateAndSendTheirRequest)
{
    QnvMainScreenController* home = showHome();
    MainPageSelfSelListViewEX* list = home->listRowView();
    struct Case {
        int kind;
        // What the list view keeps for the kind. It need not equal what is sent: kind 1011 keeps
        // type 17 but sends 1, while 1028 keeps 17 and sends 17.
        int row, property, typeId;   // list state
        // The position is either the list's own offset (7 below) or 0 for kinds that always ask
        // from the top, such as 1004 and 1028. Ten rows are asked for in each case.
        int sentRow, sentTypeId, sentPos, sentNum;  // the engine's bookkeeping of the request
        // Whether the old total of rows is dropped before the answer arrives; for the others the
        // 99 set below must survive.
        bool countCleared;
    };
    const Case cases[] = {
        {1001, 0, 0, 1, 0, 1, 7, 10, true},      {1002, 105, 0, 1, 105, 1, 7, 10, true},
        {1003, 101, 0, 0, 101, 0, 7, 10, false}, {1004, 13, 0, 1, 13, 1, 0, 10, false},
        {1005, 102, 0, 0, 102, 0, 0, 10, false}, {1008, 30, 0, 0, 30, 0, 7, 10, false},
        {1009, 0, 2177, 10, 0, 10, 7, 10, true}, {1019, 0, 2177, 10, 0, 10, 7, 10, true},
        {1010, 0, 1025, 5, 0, 5, 7, 10, true},   {1011, 104, 0, 17, 104, 1, 0, 10, true},
        {1028, 105, 5265, 17, 105, 17, 0, 10, true}, {1030, 15, 0, 1, 15, 1, 0, 10, false},
    };
    for (const Case& c : cases) {
        // Emptied per kind, so the check for a single 2955 sees this kind's request and not the
        // one before.
        clearQueue();
        engine()->stocklistcount = 99;
        // Any value but 0 would do: it separates the kinds that keep the scroll position from
        // those that start over.
        list->setOffsetpos(7);
        home->updateMainPageList(c.kind);
        EXPECT_EQ(list->listKind(), c.row) << c.kind;
        EXPECT_EQ(list->listProperty(), c.property) << c.kind;
        EXPECT_EQ(list->typeId(), c.typeId) << c.kind;
        EXPECT_EQ(queuedTypes(), QList<int>{2955}) << c.kind;
        EXPECT_EQ(engine()->list_wRow, c.sentRow) << c.kind;
        EXPECT_EQ(engine()->list_wTypeid, c.sentTypeId) << c.kind;
        EXPECT_EQ(engine()->list_wPos, c.sentPos) << c.kind;
        EXPECT_EQ(engine()->list_wNum, c.sentNum) << c.kind;
        EXPECT_EQ(engine()->stocklistcount == 0, c.countCleared) << c.kind;
    }
    // Unknown kinds ask for nothing; 1023 opens the decision menu.
    clearQueue();
    // Kind 1007 is outside the table above and must leave the queue empty.
    home->updateMainPageList(1007);
    EXPECT_TRUE(queuedTypes().isEmpty());
}

// Shown again, the screen asks for its list a moment later; a screen opened
// over it by then lists its own rows from the engine's list.
TEST_F(HomeScreenTest, TheListIsNotAskedForFromUnderAnotherScreen)
{
    FakeClock clock;
    showHome();
    // Pushed without animation and drained, so the home screen has been told it is covered before
    // the next step runs. The same holds for uncover.
    const auto cover = [&] {
        navigation()->pushViewController(new FakeScreen(QStringLiteral("other")), false);
        uitest::drain();
    };
    const auto uncover = [&] {
        navigation()->popViewController(false);
        uitest::drain();
    };
    // The uncovering starts the delayed request, and the second covering comes before the clock
    // has moved. The queue is cleared last, so anything the first showing sent does not count.
    cover();
    uncover();
    cover();
    clearQueue();
    clock.advance(1);
    uitest::drain();
    EXPECT_FALSE(queuedTypes().contains(2955)) << "asked from under the other screen";

    // The counterpart: left uncovered for the same second, the screen does ask. Without this half
    // the test would pass even if the request were never sent.
    uncover();
    clock.advance(1);
    uitest::drain();
    EXPECT_TRUE(queuedTypes().contains(2955)) << "not asked when shown again";
}

TEST_F(HomeScreenTest, ListButtonSwitchesTheKindAndClearsTheChart)
{
    QnvMainScreenController* home = showHome();
    MainPageSelfSelListViewEX* list = home->listRowView();
    // Scroll offset and selected row belong to the old list. They are set to other values first,
    // to show that switching the kind takes both back to 0.
    list->setOffsetpos(20);
    engine()->stk_homePageSelfSelIndex = 3;
    Button* capitalFlow = home->topBtnArray().at(2);  // 1028
    home->sendAction(capitalFlow);
    EXPECT_EQ(list->offsetpos(), 0);
    EXPECT_EQ(list->viewType(), 1028);
    EXPECT_EQ(engine()->stk_homePageSelfSelIndex, 0);
    EXPECT_TRUE(capitalFlow->isSelected());
    EXPECT_FALSE(home->topBtnArray().at(0)->isSelected());
    // The chart has to learn the new kind as well, because a tap on it opens the list of the kind
    // it holds.
    EXPECT_EQ(home->minuteViewController()->listViewTag(), 1028);
    EXPECT_TRUE(home->needChangeStock());
    // The queue is not cleared before the switch, so this covers all that was queued since the
    // screen was shown: one list request and nothing else.
    EXPECT_EQ(queuedTypes(), QList<int>{2955});
}

TEST_F(HomeScreenTest, MiniChartIsClearedOnlyWhenTheSecurityChanges)
{
    QnvMainScreenController* home = showHome();
    MainPageMinuteViewController* chart = home->minuteViewController();
    // Half the 320-point width. It starts below the 30-point button strip and ends at y = 190,
    // where the news tabs begin.
    EXPECT_EQ(chart->view()->frame(), RectF(0, 30, 160, 160));
    engine()->stk_code = QStringLiteral("SH600000");
    // Nothing drawn yet (the empty code): any security is a change.
    chart->setStk_code(QString(QStringLiteral("")));
    // The result says whether the chart was cleared. Clearing also stores the engine's current
    // code, so the same call made again finds no change and returns false.
    EXPECT_TRUE(chart->clearMinuteViewsData(false));
    EXPECT_EQ(chart->stk_code(), QStringLiteral("SH600000"));
    EXPECT_FALSE(chart->clearMinuteViewsData(false));
    // The argument forces the clearing although the code is the same; the stored code stays, so
    // the unforced call after it is false again.
    EXPECT_TRUE(chart->clearMinuteViewsData(true));
    EXPECT_EQ(chart->stk_code(), QStringLiteral("SH600000"));
    EXPECT_FALSE(chart->clearMinuteViewsData(false));
    engine()->stk_code = QStringLiteral("SZ000001");
    EXPECT_TRUE(chart->clearMinuteViewsData(false));
    EXPECT_EQ(chart->stk_code(), QStringLiteral("SZ000001"));
    // An empty current code differs from the stored one, yet it does not count as a change and
    // nothing is cleared.
    engine()->stk_code.clear();
    EXPECT_FALSE(chart->clearMinuteViewsData(false));
    // Redrawing follows the home screen's visibility.
    EXPECT_TRUE(chart->minuteView()->bUpdate);
    registerFake(5, QStringLiteral("other"));
}

TEST_F(HomeScreenTest, MiniChartTapOpensTheListOfTheCurrentKind)
{
    FakeClock clock;
    registerFake(1, QStringLiteral("list"));
    QnvMainScreenController* home = showHome();
    MainPageMinuteViewController* chart = home->minuteViewController();
    // The tag decides what opens: it arrives at the list screen as its menu type, here 1002 and
    // not the 1025 the panel starts with.
    chart->setListViewTag(1002);
    chart->onClicked(chart->minuteView(), QVariant());
    EXPECT_EQ(stack(), QStringList{QStringLiteral("home")}) << "on the next turn of the run loop";
    clock.advance(0.01);
    uitest::drain();
    ASSERT_EQ(stack(), (QStringList{QStringLiteral("home"), QStringLiteral("list")}));
    EXPECT_TRUE(fake(1)->log.contains(QStringLiteral("menuType 1002")));
    EXPECT_FALSE(chart->minuteView()->bUpdate) << "hidden home: the chart stops redrawing";
}

class HandOverTest : public HomeScreenTest {
protected:
    void SetUp() override
    {
        HomeScreenTest::SetUp();
        registerFake(1, QStringLiteral("list"));
        registerFake(2, QStringLiteral("detail"));
        ScreenRegistry::registerScreen<FakeScreen>(ScreenClass::StkAddBatController, [](const QVariant&) {
            return new FakeScreen(QStringLiteral("editor"));
        });
        // Made before the screen is shown, so delays the screen starts while appearing already run
        // on the test's clock.
        clock = std::make_unique<FakeClock>();
        home = showHome();
    }
    void TearDown() override
    {
        // The fake clock goes before the base takes the screens down. Left to the destructor, it
        // would outlive TearDown().
        clock.reset();
        HomeScreenTest::TearDown();
    }
    // Hands the engine a record, which it then owns, and runs the screen's handler. The queue is
    // emptied just before, so a test sees only the packets this answer caused. The clock does not
    // move here; delayed work stays pending until a test advances it.
    void answer(const QString& code, int type)
    {
        auto record = std::make_unique<SecurityStatic>();
        record->code = code;
        record->name = QStringLiteral("名称");
        record->type = type;
        engine()->securitystaticlist = std::move(record);
        clearQueue();
        home->responseSecurityStatic();
        uitest::drain();
    }
    std::unique_ptr<FakeClock> clock;
    // Borrowed from the manager, not owned by the fixture.
    QnvMainScreenController* home = nullptr;
};

TEST_F(HandOverTest, LookedUpSecurityOpensOverTheRecentlyViewedList)
{
    QnvViewControllerMgr* manager = QnvViewControllerMgr::Instance();
    // The raised flag is what makes the answer open a screen. It is good for one answer: the
    // handler lowers it, as checked below.
    manager->setAutoSwitchType(1);
    engine()->stockERType = 0;
    answer(QStringLiteral("SH600000"), 1);
    EXPECT_EQ(stack(), (QStringList{QStringLiteral("home"), QStringLiteral("list"), QStringLiteral("detail")}));
    EXPECT_TRUE(fake(1)->log.contains(QStringLiteral("menuType 1026")));
    // The back button's title is kept by the screen underneath, so it is read from the list at
    // index 1 and not from the detail.
    EXPECT_EQ(manager->screenAt(1)->navigationItem()->backBarButtonItem()->title(), QStringLiteral("最新浏览"));
    EXPECT_EQ(engine()->stk_code, QStringLiteral("SH600000"));
    EXPECT_EQ(engine()->stk_curType, 5);
    EXPECT_EQ(engine()->stockERType, 2);
    EXPECT_EQ(manager->autoSwitchType(), 0);
    // A share's group brings its information mark before the minutes.
    EXPECT_EQ(queuedTypes(), (QList<int>{2939, 2940, 2957, 2204, 2941, 2942}));
    // The recently viewed list under the detail asks for its rows itself:
    // the home screen does not ask for them a second time.
    clearQueue();
    // Half a second lets a delayed request of the home screen come due, if one had been left
    // pending.
    clock->advance(0.5);
    EXPECT_TRUE(queuedTypes().isEmpty());
}

TEST_F(HandOverTest, RequestsFollowTheTypeAndTheDetailPage)
{
    struct Case {
        QString code;
        int type;
        int page;
        QList<int> packets;
    };
    // 2939 and 2940 lead each row. The two codes of type 0 differ by 2965, type 7 gets no group of
    // its own, and with page 1 the share asks for 2944 in place of 2942 and leaves out the group
    // packets seen in the test above.
    const QList<Case> cases = {
        {QStringLiteral("SZ399001"), 0, 0, {2939, 2940, 2206, 2965, 2942}},
        {QStringLiteral("SH000300"), 0, 0, {2939, 2940, 2206, 2942}},
        {QStringLiteral("SH600000"), 7, 0, {2939, 2940, 2942}},
        {QStringLiteral("SH600000"), 1, 1, {2939, 2940, 2944}},
    };
    QnvViewControllerMgr* manager = QnvViewControllerMgr::Instance();
    for (const Case& c : cases) {
        // Each answer leaves screens on the stack and lowers the flag, so both are restored before
        // the next case.
        manager->popToRootView(false);
        uitest::drain();
        manager->setAutoSwitchType(1);
        engine()->isGetTitleFromStaicData = true;  // only the title was wanted: no history list
        engine()->nMinViewPageNumber = c.page;
        answer(c.code, c.type);
        EXPECT_EQ(queuedTypes(), c.packets) << qPrintable(c.code) << " type " << c.type;
        // Just the top of the stack is compared, because these cases are about the packets and not
        // about what lies under the detail.
        EXPECT_EQ(stack().last(), QStringLiteral("detail"));
    }
}

TEST_F(HandOverTest, UnderTheListEditorTheCodeJoinsTheSelfSelectedList)
{
    QnvViewControllerMgr* manager = QnvViewControllerMgr::Instance();
    // Builds home, editor, search. The answer has to find the editor below the search screen and
    // go back to it, which leaves home and editor and opens no detail.
    navigation()->pushViewController(ScreenRegistry::create(ScreenClass::StkAddBatController), false);
    navigation()->pushViewController(new FakeScreen(QStringLiteral("search")), false);
    uitest::drain();
    // Emptied first, so that finding the code afterwards proves it was added by this answer.
    engine()->selfselstocklist.clear();
    manager->setAutoSwitchType(1);
    answer(QStringLiteral("SZ000001"), 1);
    EXPECT_EQ(stack(), (QStringList{QStringLiteral("home"), QStringLiteral("editor")}));
    EXPECT_TRUE(engine()->selfselstocklist.contains(QStringLiteral("SZ000001")));
    // Other packets may be queued, but not 2939, which starts the detail's requests in the tests
    // above.
    EXPECT_TRUE(queuedTypes().isEmpty() || !queuedTypes().contains(2939));
    EXPECT_EQ(manager->autoSwitchType(), 0);
}

TEST_F(HandOverTest, WithoutTheFlagOnlyTheTitleIsTaken)
{
    QnvViewControllerMgr* manager = QnvViewControllerMgr::Instance();
    manager->setAutoSwitchType(0);
    engine()->isGetTitleFromStaicData = true;
    // Starts from 4 because a share would set it to 5, as seen above; type 8 has to leave it
    // alone.
    engine()->stk_curType = 4;
    answer(QStringLiteral("SH600000"), 8);
    EXPECT_EQ(stack(), QStringList{QStringLiteral("home")});
    EXPECT_EQ(engine()->stk_name, QStringLiteral("名称"));
    EXPECT_EQ(engine()->stk_curType, 4) << "futures keep the list they came from";
    EXPECT_FALSE(engine()->isGetTitleFromStaicData);
    // A record without a code opens nothing but still lowers the flags.
    manager->setAutoSwitchType(1);
    // The flag is raised this time, so it is the missing code alone that keeps the stack at the
    // home screen. The flag must still drop, or a later lookup meant for the title would open a
    // screen.
    answer(QString(), 1);
    EXPECT_EQ(stack(), QStringList{QStringLiteral("home")});
    EXPECT_EQ(manager->autoSwitchType(), 0);
    EXPECT_EQ(engine()->stockERType, 2);
}

} // namespace

namespace {

// A colour near another (the pictures are antialiased and scaled).
bool near(const QColor& a, const QColor& b, int tolerance = 24)
{
    // Compares channel by channel with the bound included and ignores alpha. With the default of
    // 24, a red of 192 accepts 168 to 216.
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
        && qAbs(a.blue() - b.blue()) <= tolerance;
}

TEST_F(HomeScreenTest, ScreenshotsPortraitMenuAndLandscape)
{
    QnvMainScreenController* home = showHome();
    uitest::drain();
    QImage shot = Screen::main().hostWidget()->grab().toImage();
    // The picture is in device pixels while the tests think in points. At a ratio of 2, the point
    // (30, 118) is read at pixel (60, 236).
    const qreal dpr = shot.devicePixelRatio();
    const auto at = [&](qreal x, qreal y) { return shot.pixelColor(QPointF(x * dpr, y * dpr).toPoint()); };
    // The first icon (我的自选, a red tile) under the status bar and the
    // navigation bar: its tile spans (24.5, 70) to (80.5, 126).
    EXPECT_TRUE(near(at(30, 118), QColor(0xc0, 0x39, 0x2b))) << qPrintable(at(30, 118).name());
    // The tool bar at the bottom is black.
    EXPECT_EQ(at(300, 568 - 5), QColor(Qt::black));
    saveScreenshot(shot, QStringLiteral("home_portrait"));

    home->showMenuView();
    uitest::drain();
    saveScreenshot(Screen::main().hostWidget()->grab().toImage(), QStringLiteral("home_popup_menu"));
    // Taken away before the window turns, so the landscape picture shows the plain home screen.
    home->removeMenuView();

    // Landscape: the home screen stays portrait, scaled into the wide window.
    Screen::main().setLandscapeWindow(true);
    uitest::drain();
    EXPECT_TRUE(Screen::main().isLetterboxed());
    shot = Screen::main().hostWidget()->grab().toImage();
    EXPECT_EQ(shot.size() / shot.devicePixelRatio(), QSize(568, 320));
    // The 568-point height is squeezed into 320, a scale of about 0.563. The picture is then about
    // 180 wide and starts at about (568 - 180) / 2 = 194, so the tile's point (32, 116) lands near
    // (212, 65), while x = 10 is well inside the black margin.
    const qreal s = 320.0 / 568;
    const qreal left = (568 - 320 * s) / 2;
    EXPECT_TRUE(near(at(left + 32 * s, 116 * s), QColor(0xc0, 0x39, 0x2b))) << qPrintable(at(left + 32 * s, 116 * s).name());
    EXPECT_EQ(at(10, 160), QColor(Qt::black)) << "black beside the portrait picture";
    saveScreenshot(shot, QStringLiteral("home_landscape"));
    // The screen object is shared, so the window goes back to portrait for the tests that follow.
    Screen::main().setLandscapeWindow(false);
}

} // namespace

namespace {

// The home panel's news page, recording what it is asked to load.
class NewsPanel : public ViewBaseController, public BrowserScreen {
public:
    // Both ways of loading an address go into the same record, so the test does not depend on
    // which one the screen picks.
    void loadUrl(const QUrl& url) override { loads.append(url); }
    void loadWDZXUrl(const QUrl& url) override { loads.append(url); }
    void loadHtml(const QString&, const QString&, const QString&) override {}
    void setTitleText(const QString&, const QString&) override {}
    [[nodiscard]] QString convertGuessURL() const override { return QString(); }
    // In the order of the calls, repeats included, so loading twice is noticed.
    QList<QUrl> loads;
};

class HomeNewsTest : public HomeScreenTest {
protected:
    void SetUp() override
    {
        // The base registers the usual home screens first; the registration below then makes
        // NewsPanel the class used for the news page. It must happen before showHome(), which
        // creates the panel.
        HomeScreenTest::SetUp();
        ScreenRegistry::registerScreen<NewsPanel>(ScreenClass::BroPageHomeController,
                                                  [](const QVariant&) { return new NewsPanel(); });
    }
    // A checked cast: it gives nullptr if the screen was built with another controller, and the
    // test asserts on that before going on.
    NewsPanel* panel(QnvMainScreenController* home) { return dynamic_cast<NewsPanel*>(home->broController()); }
};

// The news page starts the web engine, so it loads only while it is on
// screen. Its panel is never placed in the screen's view: list data,
// refreshes and tab taps only note the address, however long the wait.
// Once the page is shown it loads the last address noted, and loads at
// once while it stays on screen; covered, it notes again.
TEST_F(HomeNewsTest, TheNewsPageLoadsOnlyWhileOnScreen)
{
    FakeClock clock;
    QnvMainScreenController* home = showHome();
    NewsPanel* news = panel(home);
    ASSERT_NE(news, nullptr);
    // One empty list, so that the answer for index 0 has an entry to work on.
    engine()->stocklistlist = {StockList()};
    home->responseList(0);
    home->refreshData();
    home->sendWebAction(home->tabBarArray().at(1));
    // Copied at this point, because later tab taps overwrite the engine's address.
    const QUrl tab1(engine()->m_strMainPageURL);
    clock.advance(60);
    uitest::drain(5);
    EXPECT_TRUE(news->loads.isEmpty()) << "a page loaded off screen";

    // On screen: the address noted last, once.
    home->view()->addSubview(home->mWebViewScrollView());
    ASSERT_TRUE(qnvtest::waitUntil([&] { return !news->loads.isEmpty(); }));
    // The wait ends at the first load. Draining further gives a second, unwanted one the chance to
    // appear before the lists are compared.
    uitest::drain(5);
    EXPECT_EQ(news->loads, QList<QUrl>{tab1});
    home->sendWebAction(home->tabBarArray().at(2));
    // No draining between the tap and this check: the load has to happen inside the call.
    ASSERT_EQ(news->loads.size(), 2) << "a tab tapped on screen loads at once";
    EXPECT_EQ(news->loads.last(), QUrl(engine()->m_strMainPageURL));

    // Covered by another screen: noted, and loaded when the home screen is back.
    navigation()->pushViewController(new FakeScreen(QStringLiteral("other")), false);
    uitest::drain();
    // Asked for while covered: the count stays at 2, and the third load comes once the other
    // screen is popped.
    home->refreshData();
    EXPECT_EQ(news->loads.size(), 2);
    navigation()->popViewController(false);
    ASSERT_TRUE(qnvtest::waitUntil([&] { return news->loads.size() == 3; }));
    EXPECT_EQ(news->loads.last(), QUrl(engine()->m_strMainPageURL));
}

} // namespace

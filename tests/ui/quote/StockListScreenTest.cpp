// The quote list screen without a server: what each variant shows and what
// its bar, menus, buttons and row taps ask the engine for (the queued
// sorted-list requests).

#include "QuoteTestSupport.h"

#include "platform/PlistStore.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "ui/widgets/ScrollViewToolBar.h"
#include "util/Util.h"

#include <QtWidgets/QWidget>

using namespace quotetest;

namespace {

QVariantMap tab(const QString& name, int type, int state = 0)
{
    return {{QStringLiteral("name"), name}, {QStringLiteral("type"), type}, {QStringLiteral("state"), state},
            {QStringLiteral("vs"), 1}};
}

class StockListScreenTest : public QuoteTest {
protected:
    void SetUp() override
    {
        QuoteTest::SetUp();
        engine()->stocklistConfigDic = QVariantMap{
            {QStringLiteral("zdph"), QVariantList{tab(QStringLiteral("沪深A股"), 0), tab(QStringLiteral("上证A股"), 11),
                                                  tab(QStringLiteral("重要指数"), 17), tab(QStringLiteral("自选"), 107),
                                                  tab(QStringLiteral("浏览"), 106)}},
            {QStringLiteral("dpzs"), QVariantList{tab(QStringLiteral("大盘"), 101), tab(QStringLiteral("重指"), 17),
                                                  tab(QStringLiteral("全球"), 102)}},
            {QStringLiteral("zq"), QVariantList{tab(QStringLiteral("上证国债"), 13),
                                                tab(QStringLiteral("深证国债"), 23, 1)}},
        };
    }
    void tapTab(int index)
    {
        // The bar's tab button: its tag is the tab index.
        Button button;
        button.setTag(index);
        listScreen()->scrollToolBarItemClick(&button, 0);
    }
    void tapMenu(int index)
    {
        StockListViewController* list = listScreen();
        list->menuItemClick(list->customMenuV(), index);
    }
};

TEST_F(StockListScreenTest, EachMenuTypeBuildsItsVariant)
{
    show();
    struct Case {
        int menuType;
        int listType;
        QString title;
        bool bar;
        int sort;
        QStringList tabs;
    };
    const QList<Case> cases = {
        {1001, 0, QStringLiteral("涨跌排行"), true, 1, {QStringLiteral("沪深A股"), QStringLiteral("上证A股"), QStringLiteral("重要指数"), QStringLiteral("自选"), QStringLiteral("浏览")}},
        {1002, 105, QStringLiteral("板块监测"), false, 1, {}},
        {1005, 102, QStringLiteral("全球指数"), true, 0, {QStringLiteral("大盘指数"), QStringLiteral("上证重指"), QStringLiteral("全球指数")}},
        {1019, 0, QStringLiteral("5分钟涨幅"), true, 25, StockListViewController::zf5MinTitles()},
        {1025, 107, QStringLiteral("我的自选"), false, 0, {}},
        {1026, 106, QStringLiteral("最新浏览"), false, 0, {}},
        {1028, 105, QStringLiteral("QL资金流"), true, 0, {QStringLiteral("最近1天"), QStringLiteral("最近1周"), QStringLiteral("最近1月")}},
        {1030, 15, QStringLiteral("ETF基金"), false, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menuType);
        StockListViewController* list = openList(c.menuType, c.listType);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(top(), list);
        EXPECT_EQ(list->title(), c.title);
        EXPECT_EQ(list->listRowView()->viewType(), c.menuType);
        EXPECT_EQ(list->listRowView()->listKind(), c.listType);
        EXPECT_EQ(list->listRowView()->typeId(), c.sort);
        EXPECT_EQ(!list->scrolltoolbar()->isHidden(), c.bar);
        if (c.bar) {
            EXPECT_EQ(list->scrolltoolbar()->scrollItemArray(), c.tabs);
        }
        // The grid fills what the bars leave of the screen.
        const qreal h = Screen::main().applicationFrame().height();
        EXPECT_EQ(list->listRowView()->frame().height(), h - 44 - 40 - 27 - (c.bar ? 31 : 0));
        EXPECT_EQ(list->resetStatusType().toInt(), 0);
        QnvViewControllerMgr::Instance()->popToRootView(false);
        uitest::drain();
    }
}

TEST_F(StockListScreenTest, DefaultTabOfTheConfigurationReplacesTheOpenersList)
{
    show();
    // "zq" marks 深证国债 (23) as the default: the bond list opens on it.
    StockListViewController* list = openList(1004, 13);
    EXPECT_EQ(list->listTypeValue(), 23);
    EXPECT_EQ(list->listRowView()->listKind(), 23);
    EXPECT_EQ(list->mCurSelBarIndex(), 1);
}

TEST_F(StockListScreenTest, TabsAskForTheirListsAndClearOnlyForAnotherTab)
{
    show();
    StockListViewController* list = openList(1001, 0);
    StockListView* grid = list->listRowView();
    qnvtest::clearQueue();

    tapTab(1);  // another tab: 上证A股
    EXPECT_EQ(lastListRequest(), plain(11, engine()->nRankField, 1, 0, 0, 10));
    EXPECT_EQ(list->mCurSelBarIndex(), 1);
    EXPECT_EQ(grid->listKind(), 11);

    // Rows on screen stay while the highlighted tab asks again.
    grid->setStockCount(7);
    StockList held;
    held.code = QStringLiteral("SH600000");
    engine()->stocklistlist = {held};
    engine()->stocklistcount = 1;
    grid->FillRows();
    ASSERT_EQ(grid->getTableRowCount(), 1);
    tapTab(1);
    EXPECT_EQ(grid->getTableRowCount(), 1);
    tapTab(0);
    EXPECT_EQ(grid->getTableRowCount(), 0);

    // The important indexes go with their list in one group.
    qnvtest::clearQueue();
    tapTab(2);
    const QList<int> types = qnvtest::queuedTypes();
    EXPECT_TRUE(types.contains(2964)) << "important-index request";
    EXPECT_EQ(lastListRequest().list, 17);
    EXPECT_EQ(NetDataComm::Instance()->requestQueue.size(), 1) << "one group";
}

TEST_F(StockListScreenTest, CapitalFlowPeriodTabs)
{
    show();
    StockListViewController* list = openList(1028, 105);
    qnvtest::clearQueue();
    tapTab(1);
    EXPECT_EQ(engine()->list_dspType, 2);
    EXPECT_EQ(list->listRowView()->typeId(), 18);
    EXPECT_EQ(lastListRequest(), plain(105, 5265, 18, 0, 0, 10));
}

// A tab that switches the variant in place resets the grid; in landscape
// the grid keeps its landscape columns and the long side.
TEST_F(StockListScreenTest, TabSwitchInLandscapeKeepsTheLandscapeColumns)
{
    show();
    StockListViewController* list = openList(1004, 13);
    Screen::main().setLandscapeWindow(true);
    uitest::drain();
    StockListView* grid = list->listRowView();
    ASSERT_TRUE(grid->isHorz());
    const int landscapeColumn = grid->getcolWidth(-1);
    const RectF landscapeFrame = grid->frame();
    tapTab(1);
    EXPECT_EQ(lastListRequest().list, 23);
    EXPECT_TRUE(grid->isHorz());
    EXPECT_EQ(grid->getcolWidth(-1), landscapeColumn);
    EXPECT_EQ(grid->frame(), landscapeFrame);
    Screen::main().setLandscapeWindow(false);
    uitest::drain();
}

TEST_F(StockListScreenTest, MoreMenuItemsSwitchVariantsInPlace)
{
    show();
    StockListViewController* list = openList(1001, 0);
    qnvtest::clearQueue();
    tapMenu(6);  // 港股行情: column 1 is marked, the request sorts by type id 0
    EXPECT_EQ(list->menuTypeValue(), 1008);
    EXPECT_EQ(list->listRowView()->typeId(), 1);
    EXPECT_EQ(lastListRequest(), plain(30, 145, 0, 0, 0, 10));
    EXPECT_EQ(list->titleV()->titleStr(), QStringLiteral("港股行情"));
    EXPECT_EQ(top(), list);

    tapMenu(2);  // 5分钟涨幅
    EXPECT_EQ(list->menuTypeValue(), 1019);
    EXPECT_EQ(lastListRequest(), plain(0, 160, 25, 0, 0, 10));
}

TEST_F(StockListScreenTest, ClearingTheHistoryPutsTheNormalMenuBack)
{
    show();
    engine()->historystocklist = {QStringLiteral("SH600000"), QStringLiteral("SZ000001")};
    engine()->savHistoryData();
    StockListViewController* list = openList(1026, 106);
    EXPECT_EQ(list->installedMenu(), StockListViewController::InstalledMenu::History);
    qnvtest::clearQueue();
    tapMenu(0);  // 清空记录
    EXPECT_TRUE(engine()->historystocklist.isEmpty());
    // Written while the application runs on: a crash brings no entry back.
    EXPECT_TRUE(qnvtest::waitUntil([] {
        return PlistStore::readFile(Util::getFilePath(QStringLiteral("Histroyfile.stk"))) == QVariant(QVariantList());
    })) << "the emptied history was not written";
    EXPECT_EQ(list->listRowView()->getTableRowCount(), 0);
    EXPECT_TRUE(listRequests().isEmpty()) << "nothing asked";
    EXPECT_EQ(list->installedMenu(), StockListViewController::InstalledMenu::Normal);

    // The first item is now the normal menu's 最新浏览, whatever the
    // variant: it asks for the history list, it does not clear again.
    engine()->historystocklist = {QStringLiteral("SH600000")};
    tapMenu(0);
    EXPECT_EQ(engine()->historystocklist.size(), 1);
    EXPECT_EQ(lastListRequest().list, 106);
}

TEST_F(StockListScreenTest, EditButtonOpensTheColumnEditorBySettingType)
{
    show();
    QList<int> opened;
    listScreen()->openFieldsSetting = [&](int type) { opened << type; };
    for (const auto& [menu, listType] : {std::pair{1001, 0}, {1025, 107}, {1026, 106}}) {
        StockListViewController* list = openList(menu, listType);
        EXPECT_FALSE(list->editBtn()->isHidden()) << menu;
        list->btnAction(StockListViewController::kEditBtnTag);
        QnvViewControllerMgr::Instance()->popToRootView(false);
        uitest::drain();
    }
    EXPECT_EQ(opened, (QList<int>{0, 1, 2}));
}

TEST_F(StockListScreenTest, BottomBarSwitchesInPlace)
{
    show();
    StockListViewController* list = openList(1002, 105);
    qnvtest::clearQueue();
    list->doChangeSelfSelView();
    EXPECT_EQ(list->menuTypeValue(), 1025);
    EXPECT_EQ(list->title(), QStringLiteral("我的自选"));
    EXPECT_EQ(list->installedMenu(), StockListViewController::InstalledMenu::SelfSel);
    EXPECT_EQ(lastListRequest().list, 107);
    list->doChangeRankView();
    EXPECT_EQ(list->menuTypeValue(), 1001);
    EXPECT_EQ(lastListRequest(), plain(0, engine()->nRankField, 1, 0, 0, 10));
    EXPECT_EQ(top(), list);
}

TEST_F(StockListScreenTest, EmptySelfSelectedListEmptiesTheGridWhenShownAgain)
{
    show();
    engine()->selfselstocklist.clear();
    StockListViewController* list = openList(1025, 107);
    navigation()->pushViewController(new hometest::FakeScreen(QStringLiteral("other")), false);
    uitest::drain();
    list->listRowView()->setStockCount(5);
    navigation()->popViewController(false);  // shown again, no rebuild pending
    uitest::drain();
    EXPECT_EQ(list->listRowView()->stockCount(), 0);
    EXPECT_EQ(list->listRowView()->getTableRowCount(), 0);
}

// Shown again, the list asks for its rows on the next pass; a screen
// opened over it by then shows the engine's list, which that answer would
// replace.
TEST_F(StockListScreenTest, TheRowsAreNotAskedForFromUnderAnotherScreen)
{
    show();
    StockListViewController* list = openList(1001, 0);
    FakeClock clock;
    const auto cover = [&] {
        navigation()->pushViewController(new hometest::FakeScreen(QStringLiteral("other")), false);
        uitest::drain();
    };
    const auto uncover = [&] {
        navigation()->popViewController(false);
        uitest::drain();
    };
    cover();
    uncover();
    cover();
    qnvtest::clearQueue();
    clock.advance(1);
    uitest::drain();
    EXPECT_TRUE(listRequests().isEmpty()) << "asked from under the other screen: " << lastListRequest();

    uncover();
    ASSERT_EQ(top(), list);
    clock.advance(1);
    uitest::drain();
    EXPECT_FALSE(listRequests().isEmpty()) << "not asked when shown again";
}

// A ranking list with rows asks again on the refresh ticks during the
// exchange's session (Beijing time) and not outside it, whatever the
// desktop's zone.
TEST_F(StockListScreenTest, RankingRefreshesDuringTheExchangesSession)
{
    show();
    const struct {
        QTime beijing;
        bool session;
    } cases[] = {{QTime(11, 20), true}, {QTime(9, 0), true}, {QTime(16, 0), false}, {QTime(8, 30), false}};
    for (const char* tz : qnvtest::kDesktopZones) {
        qnvtest::ScopedTimeZone zone(tz);
        for (const auto& c : cases) {
            FakeClock clock(qnvtest::beijingTime(QDate(2024, 4, 22), c.beijing));
            engine()->InitTimer();
            openList(1001, 0)->saveCurDistance();  // the screen was made on another clock
            StockList held;
            held.code = QStringLiteral("SZ000001");
            engine()->stocklistlist = {held};
            NetDataComm::Instance()->bInitStatus = false;  // past the start-up chain
            qnvtest::clearQueue();
            // Three ticks of timer 1, two of them past its interval; the
            // connection is free again within a second.
            for (int s = 0; s < 46; ++s) {
                NetDataComm::Instance()->isbusy = false;
                clock.advance(1);
            }
            uitest::drain();
            const qsizetype asked = listRequests().size();
            engine()->InvalidTimer();
            if (c.session)
                EXPECT_EQ(asked, 2) << c.beijing.toString().toStdString() << " Beijing time in " << tz;
            else
                EXPECT_EQ(asked, 0) << c.beijing.toString().toStdString() << " Beijing time in " << tz;
        }
    }
}

// Back in the foreground, a list covered by another screen asks for
// nothing: its request would take the engine's last list, the one the
// screen on top shows, and the answer would replace that screen's rows.
TEST_F(StockListScreenTest, OnlyAShownListAsksAgainWhenTheApplicationBecomesActive)
{
    registerFake(QnvViewControllerMgr::kProductListScreen, QStringLiteral("members"));
    show();
    const auto becomeActive = [] {
        Application::shared().resignActive();
        Application::shared().becomeActive();
        uitest::drain();
    };
    StockListViewController* list = openList(1002, 105);
    auto board = std::make_shared<ITEM_ROW>();
    board->pid = 88;
    board->code = QStringLiteral("BK0088");
    list->onClicked(list->listRowView(), QVariant::fromValue(board));
    uitest::drain();
    ASSERT_EQ(stack().last(), QStringLiteral("members"));
    qnvtest::clearQueue();
    becomeActive();
    EXPECT_TRUE(listRequests().isEmpty()) << "asked from under the members: " << lastListRequest();

    navigation()->popViewController(false);
    uitest::drain();
    ASSERT_EQ(top(), list);
    qnvtest::clearQueue();
    becomeActive();
    EXPECT_FALSE(listRequests().isEmpty()) << "the shown list did not ask";
}

TEST_F(StockListScreenTest, RowTapsOpenTheDetailOrTheSectorMembers)
{
    registerFake(QnvViewControllerMgr::kDetailScreen, QStringLiteral("detail"));
    registerFake(QnvViewControllerMgr::kProductListScreen, QStringLiteral("members"));
    show();
    struct Case {
        int menuType;
        int product;
        ListRequest request;
    };
    for (const Case& c : {Case{1028, 203, plain(88, 5265, 4, 0, 0, 10)}, Case{1002, 201, plain(88, 129, 1, 0, 0, 9)}}) {
        SCOPED_TRACE(c.menuType);
        StockListViewController* list = openList(c.menuType, 105);
        list->listRowView()->setFieldType(4);
        auto board = std::make_shared<ITEM_ROW>();
        board->pid = 88;
        board->code = QStringLiteral("BK0088");
        qnvtest::clearQueue();
        list->onClicked(list->listRowView(), QVariant::fromValue(board));
        uitest::drain();
        EXPECT_EQ(stack().last(), QStringLiteral("members"));
        EXPECT_TRUE(fake(QnvViewControllerMgr::kProductListScreen)->log.contains(QStringLiteral("menuType %1").arg(c.product)));
        // Nothing under the members' screen asks after them, however late
        // the home screen's first request falls due.
        EXPECT_EQ(lastListRequest(), c.request) << listRequests().size() << " asked in all";
        QnvViewControllerMgr::Instance()->popToRootView(false);
        uitest::drain();
    }

    StockListViewController* list = openList(1025, 107);
    auto security = std::make_shared<ITEM_ROW>();
    security->code = QStringLiteral("SH600000");
    security->name = QStringLiteral("浦发银行");
    security->stk_type = 1;
    security->rowId = 3;
    list->onClicked(list->listRowView(), QVariant::fromValue(security));
    uitest::drain();
    EXPECT_EQ(stack().last(), QStringLiteral("detail"));
    EXPECT_EQ(engine()->stk_code, QStringLiteral("SH600000"));
    EXPECT_EQ(engine()->stk_curType, 4);
    EXPECT_EQ(engine()->stk_selfSelIndex, 3);
    EXPECT_TRUE(qnvtest::queuedTypes().contains(2939)) << "the detail's first data";
}

TEST_F(StockListScreenTest, AnswersFillOnlyWhileShownAndKeepTheServerOffsetFor101)
{
    show();
    StockListViewController* list = openList(1003, 101);
    StockListView* grid = list->listRowView();
    grid->setOffsetpos(20);
    grid->setSelfStk_offsetpos(5);
    list->responseList(6);
    EXPECT_EQ(grid->selfStk_offsetpos(), 5) << "kind 6 never refills";
    engine()->list_wRow = 101;  // an answer of the national indexes
    list->responseList(0);
    EXPECT_EQ(grid->offsetpos(), 20);
    EXPECT_EQ(grid->selfStk_offsetpos(), 0);
}

} // namespace

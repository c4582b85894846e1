// The fund screens through the screen manager: the fund list's kinds and
// requests, a tapped fund opening its detail container or overview, the
// container's pages, refreshes and arrow steps, and what leaving releases.

#include "market/engine/DataEngine.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PageControl.h"
#include "ui/features/OpenFundMinuteView.h"
#include "ui/features/OpenFundViews.h"
#include "ui/home/FunctionRouter.h"
#include "ui/products/FundScreens.h"
#include "ui/widgets/ScrollViewToolBar.h"

#include "ProductsTestSupport.h"

namespace {

using namespace productstest;

// Drives the fund list and the fund detail container through the real screen manager and
// navigation. The tests play the server: they write an answer into the engine, fire the matching
// observer call and then check the rows, the queued requests and the engine's state. Both screens
// share the engine's chosen fund and its held answers, which is why tests set these before a push
// or a tap and drain the event loop afterwards. The queue is cleared before a step whose requests
// are counted.
QList<OpenFundList_Stock> openFunds(int n)
{
    QList<OpenFundList_Stock> out(n);
    for (int i = 0; i < n; ++i) {
        // The index is appended as it is, so codes keep six digits only up to index 9. setFund
        // builds its codes the same way, which lets a test compare the two.
        out[i].code = QStringLiteral("OF00000%1").arg(i);
        out[i].name = QStringLiteral("成长基金%1").arg(i);
        out[i].bit = 4;
        out[i].value = 10000 + 123 * i;
        out[i].lastvalue = 10000;
        out[i].numvalue = 20000 + 5 * i;
        out[i].date = 20240308;
    }
    return out;
}

class FundScreensTest : public ProductsTest {
protected:
    // The home screen must be shown first, because the jump starts from it. The drain lets the
    // push finish before the top screen is looked up; the result is null if another kind of screen
    // is on top, so callers that use it check it.
    OpenFundStockViewController* openList()
    {
        show();
        FunctionRouter::Instance().jumpToOpenFund(*dynamic_cast<ViewBaseController*>(
            QnvViewControllerMgr::Instance()->screenAt(QnvViewControllerMgr::kHomeScreen)));
        uitest::drain();
        return top<OpenFundStockViewController>();
    }
    // List and total go in before the observer fires, since the screen reads both from the engine
    // when it is told of the answer.
    void answerOpenFunds(int n)
    {
        engine()->openfundstocklist = openFunds(n);
        engine()->stockfundlistcount = n;
        engine()->observer->fireOpenFundStockList();
        uitest::drain();
    }
    // Puts the engine in the state of a chosen fund whose static data and trend have already
    // arrived, without queueing a request. The index should lie within the fund list when a test
    // goes on to step with the arrows.
    static void setFund(int index)
    {
        DataEngine* e = DataEngine::Instance();
        e->stockfunc_curIndex = index;
        e->openfund_code = QStringLiteral("OF00000%1").arg(index);
        e->openfund_name = QStringLiteral("成长基金%1").arg(index);
        auto info = std::make_unique<OpenFundStatic>();
        info->code = e->openfund_code;
        info->name = e->openfund_name;
        info->bit = 4;
        e->openfund_static = std::move(info);
        QList<OpenFundTrendItem> trend(30);
        for (int i = 0; i < 30; ++i) {
            trend[i].date = 20240201 + i;
            // A rising line with a sawtooth on it, so the chart has turns to draw: point 4 is
            // 10140, point 5 falls back to 10100.
            trend[i].value = 10000 + 20 * i + (i % 5) * 15;
            trend[i].lastvalue = 15000 + 25 * i;
        }
        e->openfundtrendlist = trend;
    }
};

TEST_F(FundScreensTest, ListKindsRequestsAndTaps)
{
    OpenFundStockViewController* screen = openList();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(queuedFields(2300, "bbss"), (QList<QList<int>>{{9, 0, 0, 10}}));
    EXPECT_EQ(screen->listRowView()->viewType(), 1021);
    EXPECT_EQ(screen->scrolltoolbar()->scrollItemArray(),
              (QStringList{QStringLiteral("开放基金"), QStringLiteral("货币基金")}));
    answerOpenFunds(3);
    ASSERT_EQ(screen->listRowView()->getTableRowCount(), 3);
    saveScreenshot(shot(), QStringLiteral("products_fund_list"));

    // "货币基金" for the first time: its first page.
    clearQueue();
    screen->scrollToolBarItemClick(screen->scrolltoolbar()->itemButton(1), 0);
    EXPECT_EQ(screen->menuType(), 1022);
    EXPECT_EQ(queuedFields(2301, "bbss"), (QList<QList<int>>{{2, 0, 0, 10}}));
    QList<OpenFundList_Memory> money(2);
    money[0].code = QStringLiteral("OF000200");
    money[0].name = QStringLiteral("货币A");
    money[1].code = QStringLiteral("OF000201");
    money[1].name = QStringLiteral("货币B");
    engine()->openfundmoneylist = money;
    engine()->moneyfundlistcount = 2;
    // The same four values that the tap queued, so the answer fired next belongs to the page on
    // screen.
    engine()->requestOpenFundMoneyList(2, 0, 0, 10);
    engine()->observer->fireOpenFundMemList();
    ASSERT_EQ(screen->listRowView()->getTableRowCount(), 2);
    // A money-market fund opens the overview and leaves the open-end choice alone.
    clearQueue();
    // Set to 1 while row 0 is tapped, so a tap that wrongly stored its row would show up as 0.
    engine()->stockfunc_curIndex = 1;
    screen->onClicked(screen->listRowView(), QVariant::fromValue(screen->listRowView()->rows().at(0)));
    uitest::drain();
    EXPECT_NE(top<OpenFundDetailViewController>(), nullptr);
    EXPECT_EQ(queuedBodies(2315).size(), 1);
    EXPECT_EQ(engine()->stockfunc_curIndex, 1);
    EXPECT_TRUE(engine()->openfund_code.isEmpty());
    navigation()->popViewController(false);
    uitest::drain();

    // Back to "开放基金" with the list held: the restarted state.
    clearQueue();
    screen->scrollToolBarItemClick(screen->scrolltoolbar()->itemButton(0), 0);
    EXPECT_EQ(queuedFields(2300, "bbss").size(), 1);
    // Only the first three fields are compared; the row count is left open here.
    EXPECT_EQ(queuedFields(2300, "bbss").first().mid(0, 3), (QList<int>{9, 0, 0}));
    answerOpenFunds(3);
    // Cleared after the answer, so the counts below hold only what the tap itself asks for.
    clearQueue();
    screen->onClicked(screen->listRowView(), QVariant::fromValue(screen->listRowView()->rows().at(2)));
    uitest::drain();
    EXPECT_NE(top<OpenFundMinuteViewController>(), nullptr);
    EXPECT_EQ(engine()->stockfunc_curIndex, 2);
    EXPECT_EQ(engine()->openfund_code, QStringLiteral("OF000002"));
    EXPECT_EQ(queuedBodies(2310).size(), 1);
    EXPECT_EQ(queuedBodies(2311).size(), 1);
}

TEST_F(FundScreensTest, ContainerPagesRequestOnceAndRefreshOnDemand)
{
    openList();
    answerOpenFunds(3);
    // The container is pushed directly instead of through a tap, so the chosen fund has to be in
    // the engine before it opens.
    setFund(1);
    auto* container = new OpenFundMinuteViewController();
    navigation()->pushViewController(container, false);
    uitest::drain();
    engine()->observer->fireOpenFundTrend();
    uitest::drain();
    saveScreenshot(shot(), QStringLiteral("products_fund_trend"));

    clearQueue();
    TabBar* tabs = container->mToolbar();
    ASSERT_EQ(tabs->items().size(), 5);
    container->didSelectItem(*tabs, *tabs->items().at(2));  // "持股"
    EXPECT_EQ(container->curPage(), 2);
    EXPECT_EQ(queuedBodies(2312).size(), 1);
    // Twelve holdings go in, but the table below shows no more than ten.
    engine()->openfundholdlist = QList<OpenFundHoldItem>(12);
    engine()->observer->fireOpenFundHolderStock();
    container->didSelectItem(*tabs, *tabs->items().at(2));
    EXPECT_EQ(queuedBodies(2312).size(), 1);  // held: only redrawn
    EXPECT_EQ(container->table(2)->getTableRowCount(), 10);

    // A swipe to page 1 asks for the overview once.
    container->mScrollView()->setContentOffset(PointF(container->mScrollView()->frame().width(), 0));
    container->scrollViewDidEndDecelerating(*container->mScrollView());
    EXPECT_EQ(container->curPage(), 1);
    EXPECT_EQ(container->pageControl()->currentPage(), 1);
    EXPECT_EQ(queuedBodies(2315).size(), 1);
    engine()->openfunddetail = QStringLiteral("本基金为股票型基金。");
    engine()->observer->fireOpenFundDetail();
    container->scrollViewDidEndDecelerating(*container->mScrollView());
    container->menuItemClick(container->customMenuV(), 1);
    // The queue has not been cleared since the first swipe, so 1 means that neither the second
    // swipe nor the menu tap asked again.
    EXPECT_EQ(queuedBodies(2315).size(), 1);
    // The scroll area is as high as the laid-out text, so a long overview can be scrolled to its
    // end.
    EXPECT_EQ(container->detailScrollView()->contentSize().height(), container->detailview()->getRealRect().height());

    // "刷新" on page 4 asks again even when held.
    engine()->openfundstructlist = QList<OpenFundStructItem>(3);
    container->menuItemClick(container->customMenuV(), 4);
    EXPECT_EQ(container->curPage(), 4);
    // The structure list was put in before the first visit, so opening the page finds it held and
    // asks for nothing.
    EXPECT_EQ(queuedBodies(2314).size(), 0);
    container->refreshData();
    EXPECT_EQ(queuedBodies(2314).size(), 1);

    // Leaving releases the pages' data but keeps the trend.
    container->removeSelfView();
    // Released means the optional has no value, which differs from a held but empty list. For the
    // overview text a null string plays that part.
    EXPECT_FALSE(engine()->openfundholdlist.has_value());
    EXPECT_FALSE(engine()->openfundstructlist.has_value());
    EXPECT_TRUE(engine()->openfunddetail.isNull());
    EXPECT_TRUE(engine()->openfundtrendlist.has_value());
    // The container was on page 4 and goes back to its first page.
    EXPECT_EQ(container->curPage(), 0);
}

TEST_F(FundScreensTest, ArrowsStepThroughTheListPage)
{
    openList();
    answerOpenFunds(3);
    auto* container = new OpenFundMinuteViewController();
    navigation()->pushViewController(container, false);
    uitest::drain();
    // The handler gets nothing but the button, so its tag alone gives the direction.
    Button right;
    right.setTag(MinuteInfoBarEx::kPageDownTag);
    Button left;
    left.setTag(MinuteInfoBarEx::kPageUpTag);
    // With three funds the steps wrap at both ends: right from 2 leads to 0, left from 0 leads to
    // 2.
    const struct {
        int from;
        Button* arrow;
        int to;
    } cases[] = {{2, &right, 0}, {0, &left, 2}, {1, &right, 2}, {1, &left, 0}};
    for (const auto& c : cases) {
        // Runs for every case because each step drops the trend; without it the check for a
        // released trend would prove nothing after the first case.
        setFund(c.from);
        engine()->openfundholdlist = QList<OpenFundHoldItem>(4);  // the old fund's holdings
        engine()->openfunddetail = QStringLiteral("旧基金");
        clearQueue();
        container->InfoBarBtnClick(c.arrow);
        EXPECT_EQ(engine()->stockfunc_curIndex, c.to) << c.from;
        EXPECT_EQ(engine()->openfund_code, QStringLiteral("OF00000%1").arg(c.to));
        EXPECT_EQ(queuedBodies(2310).size(), 1);
        EXPECT_EQ(queuedBodies(2311).size(), 1);
        EXPECT_FALSE(engine()->openfundholdlist.has_value()) << "no old figures under the new title";
        EXPECT_TRUE(engine()->openfunddetail.isNull());
        // Unlike leaving the container, a step gives up the trend too, since it belongs to the
        // fund just left.
        EXPECT_FALSE(engine()->openfundtrendlist.has_value());
    }
    // One fund: no step.
    engine()->openfundstocklist = openFunds(1);
    // Only the list shrinks to one fund; the total set earlier is still 3. The held rows therefore
    // decide that there is nowhere to step to.
    setFund(0);
    clearQueue();
    container->InfoBarBtnClick(&right);
    EXPECT_TRUE(queuedBodies(2310).isEmpty());
    EXPECT_EQ(engine()->stockfunc_curIndex, 0);
}

} // namespace

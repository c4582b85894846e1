// The stock-pool screen through the screen manager: main-pool tabs and the
// sub-pool bar from the pool configuration, the first pages it asks for,
// the panel's pull indicators and pull paging, pool news, and a
// configuration that shrinks under the chosen pools.

#include "market/engine/DataEngine.h"
#include "platform/Clock.h"
#include "platform/ui/Label.h"
#include "ui/features/StockPoolListView.h"
#include "ui/features/StockPoolPanelView.h"
#include "ui/products/StockPoolViewController.h"
#include "ui/shell/ListViewAnimation.h"
#include "ui/widgets/ScrollViewToolBar.h"

#include "ProductsTestSupport.h"

#include <QtTest/QTest>

namespace {

using namespace productstest;

QVariantList numbers(std::initializer_list<int> values)
{
    QVariantList out;
    for (int v : values)
        out.append(v);
    return out;
}

QVariantList names(const QString& prefix, int n)
{
    QVariantList out;
    for (int i = 0; i < n; ++i)
        out.append(prefix + QString::number(i));
    return out;
}

class StockPoolScreenTest : public ProductsTest {
protected:
    void SetUp() override
    {
        ProductsTest::SetUp();
        // Main pools of 2, 5 and 1 sub-pools; sub-pool 3 shows as a list.
        engine()->dicStockPoolList = {
            {DataEngine::kPoolNum, numbers({2, 5, 1})},
            {DataEngine::kSpoolId, numbers({101, 102, 201, 202, 203, 204, 205, 301})},
            {DataEngine::kSpoolName, names(QStringLiteral("池"), 8)},
            {DataEngine::kSpoolDesc, names(QStringLiteral("描述"), 8)},
            {DataEngine::kDspType, numbers({0, 0, 0, 1, 0, 0, 0, 0})},
        };
    }
    StockPoolViewController* open(int poolType = 0)
    {
        show();
        QnvViewControllerMgr::Instance()->switchCurView(QnvViewControllerMgr::kStockPoolScreen, QVariant(poolType));
        uitest::drain();
        return top<StockPoolViewController>();
    }
    void answerPanel(int pos, int total)
    {
        auto info = std::make_unique<SPoolPoolInfo>();
        info->totalNum = short(total);
        for (int i = 0; i < std::min(3, total - pos); ++i) {
            SPoolPoolInfoItem item;
            item.code = QStringLiteral("SH60000%1").arg(pos + i);
            item.name = QStringLiteral("股%1").arg(pos + i);
            item.median = 2;
            item.lastclose = 1000;
            item.newprice = 1010 + i;
            item.attachType = 1;
            SPoolPoolInfoSubItem sub;
            sub.poolId = 201;
            sub.in_price = 1000;
            item.subItems.append(sub);
            for (int k = 0; k < 120; ++k)
                item.klineOrmin.append(SPoolPoolKlineInfo{930 + k, 1000 + (k % 20) - 5, 0, 0, 0});
            info->listItems.append(item);
        }
        engine()->spPoolList = std::move(info);
        engine()->splp_wPos = pos;
        engine()->splp_wNum = 3;
        engine()->splp_wTotalnum = total;
        engine()->splp_minOrKline = 1;
        engine()->observer->fireSPoolList();
        uitest::drain();
    }
};

TEST_F(StockPoolScreenTest, TabsBarAndFirstPages)
{
    StockPoolViewController* screen = open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->stockPoolBar()->scrollItemArray(), (QStringList{QStringLiteral("描述0"), QStringLiteral("描述1")}));
    TabBar* tabs = screen->mToolbar();
    ASSERT_EQ(tabs->items().size(), 3);
    clearQueue();
    screen->didSelectItem(*tabs, *tabs->items().at(1));  // "锐拓2": sub-pools 2..6
    EXPECT_EQ(engine()->stockPoolIndex, 1);
    EXPECT_EQ(engine()->subStockPoolIndex, 2);
    EXPECT_EQ(screen->btnCount(), 5);
    EXPECT_EQ(queuedFields(2951, "sssbb"), (QList<QList<int>>{{201, 0, 3, 1, 8}}));
    EXPECT_TRUE(screen->isViewShow(screen->panelView()));
    // The list-type sub-pool (flat index 3, tag 23).
    clearQueue();
    screen->scrollToolBarItemClick(screen->stockPoolBar()->itemButton(1), 0);
    EXPECT_EQ(engine()->subStockPoolIndex, 3);
    EXPECT_EQ(screen->curSelBarIndex(), 1);
    EXPECT_EQ(queuedFields(2950, "sss"), (QList<QList<int>>{{202, 0, 10}}));
    EXPECT_TRUE(screen->isViewShow(screen->listView()));
    EXPECT_FALSE(screen->isViewShow(screen->panelView()));
    // A button that names no sub-pool moves only the highlight.
    clearQueue();
    Button stray;
    stray.setTag(20 + 40);
    screen->scrollToolBarItemClick(&stray, 0);
    EXPECT_EQ(engine()->subStockPoolIndex, 3);
    EXPECT_TRUE(queuedBodies(2950).isEmpty());
}

TEST_F(StockPoolScreenTest, PanelIndicatorsAndPullPaging)
{
    StockPoolViewController* screen = open();
    engine()->subStockPoolIndex = 2;
    engine()->splp_wId = 201;
    const struct {
        int pos;
        const char* top;
        const char* bottom;
    } cases[] = {
        {0, "查看 7~7条(共 7条)", "查看 4~6条(共 7条)"},
        {3, "查看 1~3条(共 7条)", "查看 7~7条(共 7条)"},
        {6, "查看 4~6条(共 7条)", "查看 1~3条(共 7条)"},
    };
    for (const auto& c : cases) {
        answerPanel(c.pos, 7);
        EXPECT_FALSE(screen->topLVA()->isHidden());
        EXPECT_EQ(screen->topLVA()->bottomLabTxt()->text(), QString::fromUtf8(c.top)) << c.pos;
        EXPECT_EQ(screen->bottomLVA()->bottomLabTxt()->text(), QString::fromUtf8(c.bottom)) << c.pos;
    }
    saveScreenshot(shot(), QStringLiteral("products_stock_pool_panel"));

    // From 0 a pull down past 44 points asks for 6; the offset is held
    // until the answer, then goes back to rest.
    answerPanel(0, 7);
    ScrollView* scroll = screen->scrollview();
    clearQueue();
    scroll->setContentOffset(PointF(0, -50));
    screen->scrollViewDidEndDragging(*scroll, false);
    EXPECT_EQ(screen->flipPageType(), 1);
    EXPECT_EQ(queuedFields(2951, "sssbb"), (QList<QList<int>>{{201, 6, 3, 1, 8}}));
    scroll->setContentOffset(PointF(0, 60));
    EXPECT_EQ(scroll->contentOffset().y(), -44);
    answerPanel(6, 7);
    EXPECT_EQ(screen->flipPageType(), 4);
    screen->scrollViewDidEndDecelerating(*scroll);
    EXPECT_EQ(screen->flipPageType(), 0);
    // From 6 a pull up past the end asks for 0.
    clearQueue();
    scroll->setContentOffset(PointF(0, 60));
    screen->scrollViewDidEndDragging(*scroll, false);
    EXPECT_EQ(screen->flipPageType(), 2);
    EXPECT_EQ(queuedFields(2951, "sssbb"), (QList<QList<int>>{{201, 0, 3, 1, 8}}));
    answerPanel(0, 7);
    screen->scrollViewDidEndDecelerating(*scroll);
    clearQueue();
    scroll->setContentOffset(PointF(0, -20));
    screen->scrollViewDidEndDragging(*scroll, false);
    EXPECT_EQ(screen->flipPageType(), 0);
    EXPECT_TRUE(queuedBodies(2951).isEmpty());
    // A pool that fits one page hides the indicators: no pull paging.
    answerPanel(0, 3);
    EXPECT_TRUE(screen->topLVA()->isHidden());
    scroll->setContentOffset(PointF(0, -50));
    screen->scrollViewDidEndDragging(*scroll, false);
    EXPECT_TRUE(queuedBodies(2951).isEmpty());
}

TEST_F(StockPoolScreenTest, NewsEntersItsPoolAndUnknownPoolsAreIgnored)
{
    StockPoolViewController* screen = open();
    auto news = std::make_unique<SPoolNewerInfo>();
    news->poolId = 999;
    news->prompt = QStringLiteral("未知池");
    engine()->spNewerInfo = std::move(news);
    engine()->observer->fireSPoolNewer();
    EXPECT_EQ(screen->alertTip2(), nullptr);

    engine()->spNewerInfo->poolId = 205;  // the fifth sub-pool of main pool 1
    engine()->spNewerInfo->prompt = QStringLiteral("股票进入池");
    engine()->observer->fireSPoolNewer();
    uitest::drain();
    ASSERT_NE(screen->alertTip2(), nullptr);
    EXPECT_EQ(alertMessages(), (QStringList{QStringLiteral("股票进入池")}));
    // Escape answers "关闭", though "进入" stands in the cancel place.
    const int subPool = engine()->subStockPoolIndex;
    clearQueue();
    // Up by itself, it takes no key that acts in its first half second.
    ASSERT_TRUE(uitest::waitForKeysToAct());
    QTest::keyClick(Screen::main().hostWidget(), Qt::Key_Escape);
    uitest::drain();
    EXPECT_FALSE(screen->alertTip2() && screen->alertTip2()->isAlertVisible());
    EXPECT_TRUE(queuedBodies(2951).isEmpty()) << "Escape entered the pool";
    EXPECT_EQ(engine()->subStockPoolIndex, subPool);

    engine()->observer->fireSPoolNewer();
    uitest::drain();
    ASSERT_NE(screen->alertTip2(), nullptr);
    clearQueue();
    screen->clickedButtonAtIndex(*screen->alertTip2(), 0);
    uitest::drain();
    EXPECT_EQ(engine()->stockPoolIndex, 1);
    EXPECT_EQ(engine()->subStockPoolIndex, 6);
    EXPECT_EQ(screen->curSelBarIndex(), 4);
    EXPECT_EQ(queuedFields(2951, "sssbb"), (QList<QList<int>>{{205, 0, 3, 1, 8}}));
}

TEST_F(StockPoolScreenTest, ShrunkenConfigurationClampsThePools)
{
    StockPoolViewController* screen = open();
    engine()->stockPoolIndex = 2;
    engine()->subStockPoolIndex = 7;
    engine()->dicStockPoolList = {
        {DataEngine::kPoolNum, numbers({2})},
        {DataEngine::kSpoolId, numbers({101, 102})},
        {DataEngine::kSpoolName, names(QStringLiteral("池"), 2)},
        {DataEngine::kSpoolDesc, names(QStringLiteral("描述"), 2)},
        {DataEngine::kDspType, numbers({0, 1})},
    };
    clearQueue();
    screen->refreshData();
    EXPECT_EQ(engine()->stockPoolIndex, 0);
    EXPECT_EQ(engine()->subStockPoolIndex, 0);
    EXPECT_EQ(queuedFields(2951, "sssbb"), (QList<QList<int>>{{101, 0, 3, 1, 8}}));
    screen->configExtBar();
    EXPECT_EQ(screen->btnCount(), 2);
    // A tab of a main pool the configuration no longer has does nothing.
    clearQueue();
    screen->didSelectItem(*screen->mToolbar(), *screen->mToolbar()->items().at(2));
    EXPECT_EQ(engine()->stockPoolIndex, 0);
    EXPECT_TRUE(queuedBodies(2951).isEmpty());
}

// A refresh tick asks again only once the interval has passed since the
// screen's last refresh.
TEST_F(StockPoolScreenTest, RefreshWaitsForTheIntervalSinceTheLastOne)
{
    FakeClock clock;
    StockPoolViewController* screen = open();
    ASSERT_NE(screen, nullptr);
    engine()->InitTimer();  // timer 1 ticks every t1 from here
    const auto asked = [] { return queuedBodies(2950).size() + queuedBodies(2951).size(); };
    clock.advance(10);
    screen->didBecomeActive();  // refreshes now
    clearQueue();
    NetDataComm::Instance()->isbusy = false;
    clock.advance(6);  // a tick 5 s later
    EXPECT_EQ(asked(), 0);
    clock.advance(engine()->t1);  // the next one
    EXPECT_EQ(asked(), 1);
    engine()->InvalidTimer();
}

} // namespace

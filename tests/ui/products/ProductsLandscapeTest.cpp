// The product market, product list and option chain screens turned with the
// window: wider than tall lays them out over the long side without the
// index strip and the tool bar, and turning back restores the portrait
// layout. Filled by the loopback market peer.

#include "market/engine/DataEngine.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Toolbar.h"
#include "ui/lists/OptionListView.h"
#include "ui/lists/ProductListView.h"
#include "ui/products/OptionListViewController.h"
#include "ui/products/ProductListViewController.h"
#include "ui/products/ProductMarketController.h"
#include "ui/widgets/CMButtonItemsView.h"
#include "ui/widgets/CMNewsShowView.h"
#include "ui/widgets/ScrollViewToolBar.h"

#include "ProductsTestSupport.h"
#include "TestSupport.h"

namespace {

using namespace productstest;

// Sides of the screen and the status bar.
qreal longSide()
{
    // Also read while the window is in landscape, in ProductListTurnedWhileCovered, so the
    // expectations rely on height() giving the long side in both orientations.
    return Screen::main().height();
}
constexpr qreal kShort = 320;
// Subtracted from the short side in landscape and from the long side in portrait, since the frames
// checked here start below the status bar.
constexpr qreal kStatus = 20;

// Runs each test against its own peer process and a fresh market engine. Tests open a screen, wait
// for the peer's rows, then turn the window and compare frames.
class ProductsLandscapeTest : public ProductsTest {
protected:
    void SetUp() override
    {
        ProductsTest::SetUp();
        // Comes before show() because it replaces the DataEngine instance; a screen built earlier
        // could hold on to the old one.
        startMarketPeer(market);
        // A failed ASSERT inside startMarketPeer only leaves that helper, so without this check
        // show() would run with no peer behind it.
        if (HasFatalFailure())
            return;
        show();
    }
    void TearDown() override
    {
        // Screen::main() is shared by the whole test program; a test that ends or fails in
        // landscape would otherwise pass that orientation on to the next one.
        Screen::main().setLandscapeWindow(false);
        // The base fixture is torn down while the peer still runs, and the peer is stopped last.
        ProductsTest::TearDown();
        stopMarketPeer(market);
    }
    static bool waitFor(const std::function<bool()>& done) { return qnvtest::waitUntil(done); }
    static void turn(bool landscape)
    {
        Screen::main().setLandscapeWindow(landscape);
        uitest::drain();
    }
    // Returns null both when the market screen is not on top and when the three categories do not
    // arrive in time, so callers assert on the result before using it.
    ProductMarketController* openMarket()
    {
        QnvViewControllerMgr::Instance()->switchCurView(QnvViewControllerMgr::kProductMarketScreen, QVariant());
        uitest::drain();
        auto* screen = top<ProductMarketController>();
        if (!screen)
            return nullptr;
        screen->refreshData();
        return waitFor([screen] { return screen->pdtMarketArray().size() == 3; }) ? screen : nullptr;
    }
    // Gives the distinct identifiers of the visible cells in order of first appearance. Comparing
    // with a one-element list therefore proves two things: the table shows cells, and none of them
    // is left over from the other orientation.
    static QStringList cellIds(TableView* table)
    {
        QStringList ids;
        for (TableViewCell* cell : table->visibleCells())
            ids.append(cell->reuseIdentifier());
        ids.removeDuplicates();
        return ids;
    }

    PeerProcess market;
};

TEST_F(ProductsLandscapeTest, CategoryTableTakesTheWholeLandscape)
{
    ProductMarketController* screen = openMarket();
    ASSERT_NE(screen, nullptr) << "the peer's categories";
    const qreal L = longSide();

    turn(true);
    EXPECT_TRUE(Screen::main().isInterfaceLandscape());
    // The height is 320 - 20 - 32 = 268: the short side less the status bar and 32 for the
    // landscape navigation bar.
    EXPECT_EQ(screen->listRowView()->frame(), RectF(0, 0, L, kShort - kStatus - 32));
    EXPECT_TRUE(screen->indexView()->isHidden());
    EXPECT_TRUE(screen->toolbar2()->isHidden());
    EXPECT_EQ(cellIds(screen->listRowView()), QStringList{QStringLiteral("CellH")});
    saveScreenshot(shot(), QStringLiteral("products_product_market_landscape"));

    turn(false);
    // Worked up from the bottom: 40 for the tool bar and 27 for the index strip, with 20 and 44
    // taken off above the page. The table fills everything down to the strip, and the tool bar
    // starts where the strip ends.
    const qreal stripY = L - kStatus - 44 - 40 - 27;
    EXPECT_EQ(screen->listRowView()->frame(), RectF(0, 0, kShort, stripY));
    EXPECT_FALSE(screen->indexView()->isHidden());
    EXPECT_EQ(screen->indexView()->frame(), RectF(0, stripY, kShort, 27));
    EXPECT_FALSE(screen->toolbar2()->isHidden());
    EXPECT_EQ(screen->toolbar2()->frame().y(), stripY + 27);
    EXPECT_EQ(cellIds(screen->listRowView()), QStringList{QStringLiteral("CellV")});
}

TEST_F(ProductsLandscapeTest, ProductListOpenedInLandscapeAndTurnedBack)
{
    ProductMarketController* market = openMarket();
    ASSERT_NE(market, nullptr) << "the peer's categories";
    const qreal L = longSide();
    turn(true);

    // "上海期货" has two sub-categories: tabs under the list.
    market->showProductListView(QStringLiteral("上海期货"));
    uitest::drain();
    auto* screen = top<ProductListViewController>();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(waitFor([screen] { return screen->listRowView()->getTableRowCount() > 0; })) << "the copper products";
    uitest::drain();
    ProductListView* list = screen->listRowView();
    ScrollViewToolBar* tabs = screen->scrolltoolbar();
    // 320 - 20 - 32 = 268. With tabs, the list gets 268 - 31 = 237 and the tab bar starts at 237,
    // so the two meet without a gap.
    const qreal landscapeBottom = kShort - kStatus - 32;
    EXPECT_TRUE(list->isHorz());
    EXPECT_EQ(list->frame(), RectF(0, 0, L, landscapeBottom - 31));
    EXPECT_EQ(list->rtList(), list->frame());
    EXPECT_FALSE(tabs->isHidden());
    EXPECT_EQ(tabs->frame(), RectF(0, landscapeBottom - 31, L, 31));
    EXPECT_EQ(tabs->getItemWidthInBar(), 110);
    // The scrolling part is one page of four tabs wide, 440, even though this category has only
    // two sub-categories.
    EXPECT_EQ(tabs->getScrollBarFrame().width(), 4 * 110);
    ASSERT_NE(tabs->itemButton(1), nullptr);
    // The second tab's slot starts at 110, and its button sits 2 inside the slot.
    EXPECT_EQ(tabs->itemButton(1)->frame().x(), 110 + 2);
    EXPECT_TRUE(screen->indexView()->isHidden());
    EXPECT_TRUE(screen->toolbar2()->isHidden());
    saveScreenshot(shot(), QStringLiteral("products_product_list_landscape"));

    turn(false);
    const qreal stripY = L - kStatus - 44 - 40 - 27;
    EXPECT_FALSE(list->isHorz());
    EXPECT_EQ(list->frame(), RectF(0, 0, kShort, stripY - 31));
    EXPECT_EQ(tabs->frame(), RectF(0, stripY - 31, kShort, 31));
    EXPECT_EQ(tabs->getItemWidthInBar(), 86);
    // A portrait page holds three tabs of 86, so 258 of the 320 width.
    EXPECT_EQ(tabs->getScrollBarFrame().width(), 3 * 86);
    EXPECT_FALSE(screen->indexView()->isHidden());
    EXPECT_EQ(screen->indexView()->frame().y(), stripY);
    EXPECT_FALSE(screen->toolbar2()->isHidden());
    EXPECT_GT(list->getTableRowCount(), 0) << "the rows stay through the turns";

    // A leaf category has no tabs: in landscape the list takes their room.
    turn(true);
    // Popped while still in landscape, so the next category is opened without a turn in between.
    navigation()->popViewController(false);
    uitest::drain();
    ASSERT_EQ(top<ProductMarketController>(), market);
    market->showProductListView(QStringLiteral("郑州商品"));
    uitest::drain();
    // The same controller comes back for the second category, which is why list and tabs may still
    // be used below, and why the tabs and title of the first category have to be cleared.
    ASSERT_EQ(top<ProductListViewController>(), screen);
    EXPECT_TRUE(tabs->isHidden());
    EXPECT_EQ(list->frame(), RectF(0, 0, L, landscapeBottom));
    EXPECT_EQ(list->firstColTitle(), QStringLiteral("郑州商品")) << "not the previous category's tab";
}

// Turned while another screen covers it, the list takes the new layout when
// it is shown again.
TEST_F(ProductsLandscapeTest, ProductListTurnedWhileCovered)
{
    ProductMarketController* market = openMarket();
    ASSERT_NE(market, nullptr) << "the peer's categories";
    market->showProductListView(QStringLiteral("上海期货"));
    uitest::drain();
    auto* screen = top<ProductListViewController>();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(waitFor([screen] { return screen->listRowView()->getTableRowCount() > 0; }));
    EXPECT_FALSE(screen->listRowView()->isHorz());

    auto* chain = new OptionListViewController();
    chain->setStockCode(QStringLiteral("SH600000"));
    navigation()->pushViewController(chain, false);
    uitest::drain();
    // Only the chain is on top during this turn; the product list underneath is checked after the
    // pop.
    turn(true);
    ASSERT_TRUE(chain->listRowView()->isHorz());
    navigation()->popViewController(false);
    uitest::drain();
    ASSERT_EQ(top<ProductListViewController>(), screen);
    EXPECT_TRUE(screen->listRowView()->isHorz());
    // 320 - 20 - 32 - 31 = 237 high, the same frame as when the list is opened in landscape.
    EXPECT_EQ(screen->listRowView()->frame(), RectF(0, 0, longSide(), kShort - kStatus - 32 - 31));
    EXPECT_EQ(screen->scrolltoolbar()->getItemWidthInBar(), 110);
    EXPECT_TRUE(screen->indexView()->isHidden());
}

// The bar opens on the page of the current tab: four tabs a page in
// landscape, three in portrait.
TEST_F(ProductsLandscapeTest, TabBarOpensOnThePageOfTheCurrentTab)
{
    ASSERT_NE(openMarket(), nullptr);
    turn(true);
    const QStringList names{QStringLiteral("沪铜"), QStringLiteral("沪铝"), QStringLiteral("沪锌"), QStringLiteral("沪铅"),
                            QStringLiteral("沪镍"), QStringLiteral("沪锡"), QStringLiteral("沪金")};
    QVariantList nameList, ids;
    for (int i = 0; i < names.size(); ++i) {
        nameList.append(names.at(i));
        // Class ids run from 31 to 37, parallel to the names, so index 5 pairs 沪锡 with 36.
        ids.append(31 + i);
    }
    engine()->dicThirdCategory = {{QStringLiteral("C3Name"), nameList}, {QStringLiteral("C3Classid"), ids}};
    // The current tab is handed over by name only; the screen has to find index 5 by looking it up
    // in C3Name.
    engine()->curCategoryName = names.at(5);
    engine()->prodcutListTile = QStringLiteral("上海期货");
    engine()->nKindid = 5;
    engine()->parentClassId = 7;
    QnvViewControllerMgr::Instance()->switchCurView(6, QVariant(200));
    uitest::drain();
    auto* screen = top<ProductListViewController>();
    ASSERT_NE(screen, nullptr);
    ScrollViewToolBar* tabs = screen->scrolltoolbar();
    EXPECT_EQ(screen->curClassIndex(), 5);
    EXPECT_EQ(tabs->curSelIndex(), 5);
    // Tab 5 is on page 5 / 4 = 1, so the offset is 1 * 4 * 110 = 440. That page holds just three
    // of the seven tabs, yet the offset stays on the page boundary instead of stopping at the last
    // tab's edge, 7 * 110 - 440 = 330.
    EXPECT_EQ(tabs->getScrollBarObject()->contentOffset().x(), 440) << "the second page of four tabs";
    EXPECT_EQ(screen->listRowView()->firstColTitle(), names.at(5));
    saveScreenshot(shot(), QStringLiteral("products_product_list_tabs_landscape"));

    turn(false);
    // The page is worked out anew for the narrower bar: 5 / 3 = 1, so 1 * 3 * 86 = 258, with tab 5
    // as the last one on its page.
    EXPECT_EQ(tabs->getScrollBarObject()->contentOffset().x(), 258) << "the second page of three tabs";
    EXPECT_EQ(tabs->curSelIndex(), 5);
}

TEST_F(ProductsLandscapeTest, OptionChainInLandscape)
{
    auto* screen = new OptionListViewController();
    screen->setStockCode(QStringLiteral("SH600000"));
    screen->setHeadValue(QStringLiteral("SH600000"), QStringLiteral("浦发银行"));
    navigation()->pushViewController(screen, false);
    uitest::drain();
    OptionListView* list = screen->listRowView();
    ASSERT_TRUE(waitFor([list] { return list->getTableRowCount() > 0; })) << "the peer's option chain";
    uitest::drain();
    const qreal L = longSide();

    turn(true);
    EXPECT_TRUE(list->isHorz());
    // 87 is 20 + 32 + 35: the status bar, the landscape navigation bar and the band of the
    // segmented control. The list is 233 high and the control starts right at its bottom edge.
    EXPECT_EQ(list->frame(), RectF(0, 0, L, kShort - 87));
    EXPECT_EQ(list->rtList(), list->frame());
    EXPECT_EQ(screen->segCtrl()->frame(), RectF(0, kShort - 87, L + 6, 28));
    EXPECT_TRUE(screen->stockViewMini()->isHidden());
    EXPECT_TRUE(screen->toolbar2()->isHidden());
    saveScreenshot(shot(), QStringLiteral("products_option_chain_landscape"));

    turn(false);
    EXPECT_FALSE(list->isHorz());
    // The list starts at 50, below the stock strip that landscape hides, and ends at 50 + (L -
    // 149) = L - 99, exactly where the segmented control begins.
    EXPECT_EQ(list->frame(), RectF(0, 50, kShort, L - 44 - 50 - 35 - 20));
    EXPECT_EQ(screen->segCtrl()->frame(), RectF(0, L - 44 - 35 - 20, kShort + 6, 28));
    EXPECT_FALSE(screen->stockViewMini()->isHidden());
    EXPECT_FALSE(screen->toolbar2()->isHidden());
    EXPECT_GT(list->getTableRowCount(), 0);
}

} // namespace

// The product market category screen: the walk over the category tree to
// the commodity market's categories, and a tapped category preparing the
// product list (the category itself, or its first sub-category with the
// sub-categories as tabs).

#include "market/engine/DataEngine.h"
#include "platform/Clock.h"
#include "ui/lists/ProductListView.h"
#include "ui/products/ProductListViewController.h"
#include "ui/products/ProductMarketController.h"
#include "ui/widgets/ScrollViewToolBar.h"

#include "ProductsTestSupport.h"

namespace {

using namespace productstest;

struct Entry {
    const char* name;
    int classId;
    int nodeType;
};

void setCategories(std::initializer_list<Entry> entries)
{
    QVariantList names, classIds, nodeTypes, kinds, dspTypes;
    int k = 0;
    for (const Entry& e : entries) {
        names.append(QString::fromUtf8(e.name));
        classIds.append(e.classId);
        nodeTypes.append(e.nodeType);
        kinds.append(10 + k);
        dspTypes.append(k % 2);
        ++k;
    }
    DataEngine::Instance()->dicProductCategory = {
        {QStringLiteral("Name"), names},       {QStringLiteral("ClassID"), classIds},
        {QStringLiteral("NodeType"), nodeTypes}, {QStringLiteral("KindID"), kinds},
        {QStringLiteral("DspType"), dspTypes},
    };
}

class ProductMarketTest : public ProductsTest {
protected:
    ProductMarketController* open()
    {
        show();
        QnvViewControllerMgr::Instance()->switchCurView(QnvViewControllerMgr::kProductMarketScreen, QVariant());
        uitest::drain();
        return top<ProductMarketController>();
    }
};

TEST_F(ProductMarketTest, CategoriesOfTheCommodityMarket)
{
    ProductMarketController* screen = open();
    ASSERT_NE(screen, nullptr);
    // A (2 sub-entries), then the market with three categories; the second
    // has four sub-categories.
    setCategories({{"股指", 2, 1}, {"沪深300", 61, 0}, {"上证50", 62, 0}, {"商品市场", 3, 1},
                   {"上期所", 71, 0}, {"大商所", 4, 1}, {"豆粕", 81, 0}, {"玉米", 82, 0}, {"铁矿", 83, 0},
                   {"焦炭", 84, 0}, {"郑商所", 91, 0}});
    engine()->observer->fireProductCategroy();
    EXPECT_EQ(screen->pdtMarketArray(),
              (QStringList{QStringLiteral("上期所"), QStringLiteral("大商所"), QStringLiteral("郑商所")}));
    EXPECT_EQ(screen->categoryCount(), 3);
    saveScreenshot(shot(), QStringLiteral("products_product_market"));

    // A category with sub-categories opens on its first one, with tabs.
    clearQueue();
    screen->showProductListView(QStringLiteral("大商所"));
    EXPECT_EQ(engine()->prodcutListTile, QStringLiteral("大商所"));
    EXPECT_EQ(engine()->curCategoryName, QStringLiteral("豆粕"));
    EXPECT_EQ(engine()->parentClassId, 4);
    EXPECT_EQ(engine()->nKindid, 16);
    EXPECT_EQ(engine()->dicThirdCategory.value(QStringLiteral("C3Name")).toList().size(), 4);
    ASSERT_EQ(queuedBodies(2938).size(), 1);
    WireReader r(queuedBodies(2938).first());
    EXPECT_EQ(int(r.ReadUnsignedShortNum()), 81);
    // A leaf category opens on itself, without tabs.
    screen->showProductListView(QStringLiteral("郑商所"));
    EXPECT_EQ(engine()->curCategoryName, QStringLiteral("郑商所"));
    EXPECT_TRUE(engine()->dicThirdCategory.isEmpty());
    // A name no longer in the answer does nothing.
    clearQueue();
    screen->showProductListView(QStringLiteral("广期所"));
    EXPECT_TRUE(queuedBodies(2938).isEmpty());
}

TEST_F(ProductMarketTest, CountsRunningPastTheAnswerStopAtItsEnd)
{
    ProductMarketController* screen = open();
    const struct {
        std::initializer_list<Entry> entries;
        QStringList expected;
    } cases[] = {
        {{{"商品市场", 30000, 1}, {"上期所", 1, 0}, {"大商所", -5, 0}}, {QStringLiteral("上期所"), QStringLiteral("大商所")}},
        {{{"股指", 40, 1}, {"商品市场", 2, 1}, {"上期所", 1, 0}}, {}},
        {{{"商品市场", 2, 1}, {"大商所", 900, 1}, {"豆粕", 1, 0}}, {QStringLiteral("大商所")}},
        {{{"商品市场", -3, 1}, {"上期所", 1, 0}}, {}},
    };
    for (const auto& c : cases) {
        setCategories(c.entries);
        engine()->observer->fireProductCategroy();
        EXPECT_EQ(screen->pdtMarketArray(), c.expected);
    }
    // A tapped category whose sub-categories are missing from the answer
    // opens nothing.
    setCategories({{"商品市场", 1, 1}, {"大商所", 3, 1}});
    engine()->observer->fireProductCategroy();
    clearQueue();
    screen->showProductListView(QStringLiteral("大商所"));
    EXPECT_TRUE(queuedBodies(2938).isEmpty());
}

TEST_F(ProductMarketTest, TappedCategoryOpensTheProductListWithItsTabs)
{
    ProductMarketController* screen = open();
    setCategories({{"商品市场", 2, 1}, {"大商所", 4, 1}, {"豆粕", 81, 0}, {"玉米", 82, 0}, {"铁矿", 83, 0},
                   {"焦炭", 84, 0}, {"郑商所", 91, 0}});
    engine()->observer->fireProductCategroy();
    clearQueue();
    screen->showProductListView(QStringLiteral("大商所"));
    uitest::drain();
    auto* list = top<ProductListViewController>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->menuType(), 200);
    EXPECT_EQ(list->menuCategoryArray().size(), 4);
    EXPECT_EQ(list->curClassIndex(), 0);
    EXPECT_EQ(list->curClassID(), 81);
    EXPECT_FALSE(list->scrolltoolbar()->isHidden());
    EXPECT_EQ(list->listRowView()->firstColTitle(), QStringLiteral("豆粕"));
    ProductListItem p;
    p.code = QStringLiteral("DCM2405");
    p.name = QStringLiteral("豆粕2405");
    p.newprice = 3510;
    p.ysettlement = 3500;
    engine()->productlist = {p, p};
    engine()->productlistcount = 2;
    engine()->observer->fireProductList();
    EXPECT_EQ(list->listRowView()->getTableRowCount(), 2);
    saveScreenshot(shot(), QStringLiteral("products_product_list"));

    // Tab 3: its class, sort id 0; the rows go until the answer.
    clearQueue();
    list->scrollToolBarItemClick(list->scrolltoolbar()->itemButton(3), 0);
    ASSERT_EQ(queuedBodies(2938).size(), 1);
    WireReader r(queuedBodies(2938).first());
    EXPECT_EQ(int(r.ReadUnsignedShortNum()), 84);
    EXPECT_EQ(int(r.ReadUnsignedByte()), 0);
    EXPECT_EQ(int(r.ReadUnsignedByte()), 0);
    EXPECT_EQ(list->listRowView()->getTableRowCount(), 0);
    EXPECT_EQ(engine()->curCategoryName, QStringLiteral("焦炭"));

    // A tapped product opens the detail screen paging through products.
    engine()->observer->fireProductList();
    list->onClicked(list->listRowView(), QVariant::fromValue(list->listRowView()->rows().at(1)));
    EXPECT_EQ(engine()->stk_curType, 8);
    EXPECT_EQ(engine()->curIndex, 1);
    EXPECT_EQ(engine()->stk_code, QStringLiteral("DCM2405"));
}

// The product list's refresh tick asks again only once the interval has
// passed since the list's last refresh.
TEST_F(ProductMarketTest, ProductListRefreshWaitsForTheInterval)
{
    FakeClock clock;
    ProductMarketController* screen = open();
    setCategories({{"商品市场", 2, 1}, {"大商所", 4, 1}, {"豆粕", 81, 0}, {"玉米", 82, 0}});
    engine()->observer->fireProductCategroy();
    screen->showProductListView(QStringLiteral("大商所"));
    uitest::drain();
    auto* list = top<ProductListViewController>();
    ASSERT_NE(list, nullptr);
    engine()->InitTimer();  // timer 1 ticks every t1 from here
    clock.advance(10);
    list->didBecomeActive();  // refreshes now
    clearQueue();
    NetDataComm::Instance()->isbusy = false;
    clock.advance(6);  // a tick 5 s later
    EXPECT_TRUE(queuedBodies(2938).isEmpty());
    clock.advance(engine()->t1);  // the next one
    EXPECT_EQ(queuedBodies(2938).size(), 1);
    engine()->InvalidTimer();
}

} // namespace

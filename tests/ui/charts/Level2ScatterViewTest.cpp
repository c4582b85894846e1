// The Level-2 order statistics page: the header texts (order counts in 万,
// units per order, a side without orders, no records), the class volumes
// with their "--" cases, the table's sections and big-trade rows, and a
// render of the whole page.

#include "ui/charts/Level2ScatterView.h"

#include "market/model/CapitalInfoItem.h"
#include "market/model/Level2Catter.h"
#include "platform/ui/Label.h"
#include "ui/shell/ImageLabelCell.h"
#include "ui/widgets/PieChart.h"

#include "ChartTestSupport.h"

using namespace charttest;

namespace {

// Loads order counts, class shares and trades into the engine and reads back what the Level-2 page
// derives from them: header strings, class volumes, table rows and drawn texts. SetUp() builds the
// page and then sets a quote of 246,900 units, so tests begin with a volume but no order records.
// records() replaces both records and fires the observer; after that the tests query the page or
// look through the texts recorded while it renders.
class Level2ScatterViewTest : public ChartTest {
protected:
    void SetUp() override
    {
        ChartTest::SetUp();
        page.reset(new Level2ScatterView(RectF(0, 0, 320, 420), nullptr));
        setStatic(QStringLiteral("SH600000"), QStringLiteral("浦发银行"), 1, 1, 2, 1023);
        setDynamic(1025, 1031, 1018, 246900);
    }
    void TearDown() override
    {
        // gtest destroys fixture members only after TearDown(), so without this reset the page
        // would outlive the base fixture's teardown.
        page.reset();
        ChartTest::TearDown();
    }
    // The small class takes the remainder, so the four buy counts add up to exactly buyOrders:
    // 12345 gives 3086 three times and 3087. Sell orders all go to the small class. The shares are
    // fixed whatever the counts.
    void records(int buyOrders, int sellOrders, int trades)
    {
        auto capital = std::make_unique<CapitalInfoItem>();
        capital->bigbig_buy = buyOrders / 4;
        capital->big_buy = buyOrders / 4;
        capital->mid_buy = buyOrders / 4;
        capital->small_buy = buyOrders - 3 * (buyOrders / 4);
        capital->small_sell = sellOrders;
        engine()->capitalinfoitem = std::move(capital);
        auto scatter = std::make_unique<Level2Catter>();
        // Shares are in hundredths of a percent. The buy side adds up to 7000, leaving 30 % for
        // small buying; the sell side adds up to 10000.
        scatter->bigbigper = 1500;
        scatter->bigper = 2500;
        scatter->midper = 3000;
        scatter->bigbigper_sell = 0;  // no very big selling
        scatter->bigper_sell = 4000;
        scatter->midper_sell = 6000;  // leaves no small selling
        scatter->jgbuyunit = 12;
        scatter->jgsellunit = 7;
        for (int i = 0; i < trades; ++i) {
            Level2CatterItem item;
            item.jytype = i % 4;
            // HHMM as a plain number without a carry into the hour, so it is a real time only up
            // to i = 24 (959).
            item.date = 935 + i;
            item.vol = 1000 * (i + 1);
            scatter->items.append(item);
        }
        engine()->level2catter = std::move(scatter);
        // Fired last, so an observer finds both new records in place.
        engine()->observer->fireLevel2Scatter();
    }
    std::unique_ptr<Level2ScatterView> page;
};

TEST_F(Level2ScatterViewTest, HeaderTexts)
{
    EXPECT_EQ(page->cellHeightDic.value(1), 212);
    // Without records the placeholders are spaced differently from those of a side with zero
    // orders, checked further down.
    EXPECT_EQ(page->headerTexts(1).first, QStringLiteral("共   -- 单   -- 手/单"));
    EXPECT_EQ(page->headerTexts(2).second, QStringLiteral("机构吐货 --笔"));

    records(12345, 0, 0);
    const auto [buy, sell] = page->headerTexts(1);
    EXPECT_EQ(buy, QStringLiteral("共 1.23万单 20.0手/单"));  // 246,900 / 12,345
    EXPECT_EQ(sell, QStringLiteral("共 --单 --手/单"));      // a side without orders
    EXPECT_EQ(page->headerTexts(2).first, QStringLiteral("机构吃货 12 笔"));

    page->clearViewData();
    EXPECT_FALSE(engine()->level2catter);
    EXPECT_EQ(page->headerTexts(2).first, QStringLiteral("机构吃货 --笔"));
}

TEST_F(Level2ScatterViewTest, ClassVolumes)
{
    const struct {
        double share;
        int volume;
        const char16_t* text;
    } cases[] = {
        {0.25, 246900, u"61725"}, {0, 246900, u"--"}, {0.25, 0, u"--"}, {1.0 - 0.4 - 0.6, 246900, u"--"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ddjkBuySellView::classVolume(c.share, c.volume, false), QString::fromUtf16(c.text)) << c.share;
}

TEST_F(Level2ScatterViewTest, TableAndRender)
{
    records(980, 1200, 5);
    TableView* table = page->l2scatterview();
    table->layoutIfNeeded();
    ASSERT_EQ(table->numberOfSections(), 2);
    EXPECT_EQ(table->numberOfRowsInSection(0), 1);
    EXPECT_EQ(table->numberOfRowsInSection(1), 5);
    EXPECT_EQ(table->rectForRowAtIndexPath(IndexPath{0, 0}).height(), 212);
    // Row 1 is the item records() made for i = 1: type 1, time 936, volume 2000. Rows keep the
    // order of the items.
    auto* trade = dynamic_cast<level2ScatterCell*>(table->cellForRowAtIndexPath(IndexPath{1, 1}));
    ASSERT_TRUE(trade);
    EXPECT_EQ(trade->mLabelText1()->text(), QStringLiteral("09:36"));
    EXPECT_EQ(trade->mLabelText2()->text(), QStringLiteral("大笔卖出"));
    EXPECT_EQ(trade->mLabelText3()->text(), QStringLiteral("2000"));
    auto* summary = dynamic_cast<DDJKTblCell*>(table->cellForRowAtIndexPath(IndexPath{0, 0}));
    ASSERT_TRUE(summary);
    ASSERT_EQ(summary->pieChartV()->dataArray().size(), 8);
    EXPECT_DOUBLE_EQ(summary->pieChartV()->dataArray()[3], 0);  // no small selling
    EXPECT_EQ(summary->buySellV()->volume, 246900);

    // Drops texts recorded earlier, so the count of "--" below covers this render alone.
    texts.clear();
    const QImage image = page->renderToImage();
    saveScreenshot(image, QStringLiteral("level2_order_statistics"));
    // Very big buying: 15 % of 246,900; no very big or small selling.
    EXPECT_TRUE(textCall(QStringLiteral("37035"))) << drawnTexts().join(u' ').toStdString();
    EXPECT_TRUE(textCall(QStringLiteral("特大卖单")));
    // One for very big selling, one for small selling.
    EXPECT_EQ(textsAligned(TextAlignment::Right).count(QStringLiteral("--")), 2);

    // No trades: the big-trade header and no rows.
    records(980, 1200, 0);
    table->layoutIfNeeded();
    EXPECT_EQ(table->numberOfRowsInSection(1), 0);
}

} // namespace

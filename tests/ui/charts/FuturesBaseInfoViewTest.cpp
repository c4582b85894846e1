// The futures base information view (the engine's quotes in the futures
// panel's rows, the lower set switched by a one-finger touch) and the
// order-size grid.

#include "ui/charts/SecurityBaseInfoView.h"
#include "ui/charts/StockScatterView.h"

#include "platform/ui/Touch.h"
#include "ui/shell/UtilView.h"

#include "ChartTestSupport.h"

using namespace charttest;

namespace {

// The tests put quote records straight into the engine, paint a view offscreen, and check the
// texts the probe collected along with a few pixels. The views read those engine records when they
// paint, so the data must be in place first. Touches are synthetic and go directly to the view's
// handler. Since texts grows with every paint, a test clears it before checking that a label is
// gone.
class FuturesBaseInfoViewTest : public ChartTest {
protected:
    void futures()
    {
        SecurityStatic& s = setStatic(QStringLiteral("SFIF2403"), QStringLiteral("沪深2403"), 8, 6, 1, 35200);
        s.totalequity = 35150;
        s.stopprice = 38670;
        s.stopfall = 31640;
        SecurityDynamic& d = setDynamic(35300, 35420, 35010, 1234);
        d.num = 2;
        // The first entry is the ask, with volume 0 to exercise the "--" text, and the second is
        // the bid. They lie on either side of the latest price, 35300.
        d.buysellitems = {SecurityDynamicItem{35310, 0}, SecurityDynamicItem{35290, 7}};
        d.position = 5000;
    }
    static void touch(View& view, int fingers)
    {
        TouchSet touches;
        for (int i = 0; i < fingers; ++i)
            touches.append(Touch());
        // The same set serves as the touches and as the event's contents, so both give the same
        // finger count.
        view.touchesBegan(touches, TouchEvent{touches, 0});
    }
    QStringList labels() const { return textsAligned(TextAlignment::Left); }
};

TEST_F(FuturesBaseInfoViewTest, ShowsTheEnginesQuoteAndSwitchesTheLowerRowsWithOneFinger)
{
    futures();
    SecurityBaseInfoView view(RectF(0, 0, 160, 300), nullptr);
    paint(view);
    EXPECT_EQ(view.getRowHeight(), 20);
    const QStringList first = labels();
    EXPECT_EQ(first.mid(0, 4), (QStringList{QStringLiteral("卖出"), QStringLiteral("买入"), QStringLiteral("最新"),
                                            QStringLiteral("涨幅")}));
    EXPECT_TRUE(first.contains(QStringLiteral("前结")));
    EXPECT_FALSE(first.contains(QStringLiteral("跌停")));
    // Prices in the engine's decimals, the ask volume 0 as "--", the lower
    // rows start two points under row 6.
    const ChartText::Call* ask = textCall(Util::FormatPrice(35310, Util::GetLenCount(8), 1));
    // The expected string comes from the same formatter with type 8, the type futures() sets, so
    // the test does not spell out the decimals. The price 35310 lies above the settlement of
    // 35150, hence the red below.
    ASSERT_TRUE(ask) << drawnTexts().join(u' ').toStdString();
    EXPECT_EQ(ask->rect, RectF(0, 0, 160, 20));
    EXPECT_EQ(ask->color.rgba(), QColor(Qt::red).rgba());  // above the settlement
    EXPECT_TRUE(textCall(QStringLiteral("--")));
    // Six rows of 20 plus the gap of two put this label at y = 122.
    EXPECT_EQ(textCall(QStringLiteral("涨跌"))->rect.y(), 6 * 20 + 2);
    saveScreenshot(paint(view), QStringLiteral("futures_base_info_1"));

    // Two fingers must leave nType at 0; single touches then take it to 1 and back to 0.
    touch(view, 2);
    EXPECT_EQ(view.nType, 0);
    touch(view, 1);
    EXPECT_EQ(view.nType, 1);
    // The two earlier paints recorded the first set's labels, so without this the check that "前结"
    // is gone would fail.
    texts.clear();
    paint(view);
    EXPECT_TRUE(labels().contains(QStringLiteral("跌停")));
    EXPECT_FALSE(labels().contains(QStringLiteral("前结")));
    saveScreenshot(paint(view), QStringLiteral("futures_base_info_2"));
    touch(view, 1);
    EXPECT_EQ(view.nType, 0);
}

TEST_F(FuturesBaseInfoViewTest, ClearViewDataLeavesTheEngineWithoutQuotesAndTheFrameOnly)
{
    futures();
    SecurityBaseInfoView view(RectF(0, 0, 160, 300), nullptr);
    // Clearing the view drops the engine's own records, not just what the view shows, so anything
    // else reading them finds none either.
    view.clearViewData();
    EXPECT_FALSE(engine()->securitystaticlist);
    EXPECT_FALSE(engine()->securitydynamiclist);
    const QImage image = paint(view);
    EXPECT_TRUE(texts.empty());
    // The line is at y = 121. The lower threshold of 20 accepts a faint line: a pixel of (10, 10,
    // 10) sums to 30 and counts as lit, though it would miss the default of 60.
    EXPECT_TRUE(lit(image, 80, 1 + 6 * 20, 20));  // the solid line under row 6
}

TEST_F(FuturesBaseInfoViewTest, OrderSizeGridHasFourColumnsFromTheViewsOrigin)
{
    StockScatterView view(RectF(0, 0, 320, 80), nullptr);
    EXPECT_TRUE(paint(view) == paint(view));
    EXPECT_TRUE(texts.empty());  // nothing without the record

    engine()->stockscatteritem = std::make_unique<StockScatterItem>();
    engine()->stockscatteritem->midper_buy = 2500;
    engine()->stockscatteritem->bigbigper_sell = 1234;
    // Assigning the record directly notifies nobody; firing the observer is what marks the view
    // for repainting.
    engine()->observer->fireStockScatter();
    EXPECT_TRUE(view.needsDisplay());
    const QImage image = paint(view);
    saveScreenshot(image, QStringLiteral("order_size_grid"));
    const int fh = UtilView::GetSysFontHeight();
    // A width of 320 in four columns puts the inner borders at multiples of 80, sampled halfway
    // down the first row.
    for (const int x : {80, 160, 240})
        EXPECT_TRUE(lit(image, x, fh / 2, 20)) << x;
    ASSERT_EQ(texts.size(), 12u);
    const ChartText::Call* bigSell = textCall(QStringLiteral("卖出特大单"));
    // x = 160 and y = 2 * fh place this label in the third column of the third row.
    EXPECT_EQ(bigSell->rect, RectF(160, 2 * fh, 80, fh));
    EXPECT_EQ(bigSell->color.rgba(), QColor(Qt::green).rgba());
    const ChartText::Call* midBuy = textCall(engine()->stockscatteritem->getMidPerBuyString());
    ASSERT_TRUE(midBuy);
    EXPECT_EQ(midBuy->rect, RectF(80, 0, 80, fh));
    EXPECT_EQ(midBuy->alignment, TextAlignment::Center);

    view.clearViewData();
    EXPECT_FALSE(engine()->stockscatteritem);
}

} // namespace

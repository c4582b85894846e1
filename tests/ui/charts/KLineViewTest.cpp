// The K-line chart's layout, visible window, price range, ex-rights
// adjustment, candles, scale and follow-up requests, and renders of every
// period and indicator.

#include "platform/ui/Label.h"
#include "ui/charts/ChartStyle.h"
#include "ui/charts/HKLineView.h"
#include "ui/charts/KLineTechTextView.h"
#include "ui/shell/UtilView.h"
#include "ui/widgets/FloatPanel.h"
#include "ui/widgets/cursorView.h"

#include "KLineTestSupport.h"

using namespace charttest;
using namespace klinetest;

namespace {

// Adds nothing to the base fixture: these tests build their own chart, because many of the
// expected numbers depend on the frame's width. The usual path is to fill the engine's bars, set
// the scroll offset, indicator or period, and ask the chart for the result without painting.
class KLineViewTest : public KLineTest {};

TEST_F(KLineViewTest, LayoutFromTheFrameAndFont)
{
    KLineView chart(RectF(0, 0, 320, 300), nullptr);
    // The strips and the left column are multiples of the font's size, so the expected rectangles
    // are computed from it and hold for whatever font the machine has.
    const qreal fH = UtilView::GetSysFontHeight();
    const qreal fW = UtilView::GetSysFontWidth();
    EXPECT_EQ(chart.rtTopText(), RectF(0, 0, 320, fH * 1.1));
    EXPECT_EQ(chart.rtLeftText(), RectF(0, fH * 1.1, fW * 4.6, 300));
    EXPECT_EQ(chart.rtBottomText(), RectF(0, 300 - fH * 1.42, 320, fH * 1.42));
    // What the two strips and one separating point leave of the height; the price area takes 70
    // percent of it and the indicator pane 30.
    const qreal rest = 300 - fH * 1.1 - fH * 1.42 - 1;
    EXPECT_EQ(chart.rtKLine(), RectF(fW * 4.6, fH * 1.1 + 1, 320 - fW * 4.6, rest * 0.7));
    EXPECT_EQ(chart.rtTech(), RectF(fW * 4.6, fH * 1.1 + 1 + rest * 0.7, 320 - fW * 4.6, rest * 0.3));
    // The panel covers the left column beside the price area. It starts right under the top strip,
    // one point above the price area, hence the extra point of height.
    EXPECT_EQ(chart.rtfloatpanel(), RectF(0, fH * 1.1, fW * 4.6, rest * 0.7 + 1));
    EXPECT_EQ(chart.klineTipTxtV()->frame(), chart.rtTopText());
    EXPECT_EQ(chart.klineBottomTxtV()->dspType, 2);
    EXPECT_EQ(chart.getCycleName(), QStringLiteral("日K线"));
    EXPECT_EQ(chart.getTitle(), QStringLiteral("浦发银行"));
    chart.setDspWidthInKlineTopRect(270);
    EXPECT_EQ(chart.rtTopText().width(), 270);
    // A period number without a name yields an empty string.
    EXPECT_EQ(KLineView::cycleName(6), QString());
    EXPECT_EQ(KLineView::getTechName(7), QStringLiteral("W&R"));
}

TEST_F(KLineViewTest, SlotsOfEachZoomLevel)
{
    // A price area 300 points wide.
    KLineView chart(RectF(0, 0, 300 + UtilView::GetSysFontWidth() * 4.6, 300), nullptr);
    // The left column takes 4.6 font widths, which the frame adds on top of the 300. The slot
    // counts below hold for exactly this width, so the test stops here if it is off.
    ASSERT_DOUBLE_EQ(chart.rtKLine().width(), 300);
    // A slot is the body plus a gap of 2, and a part of a slot isn't counted: body 5 gives 300 / 7
    // = 42.9, so 42, and body 13 gives 300 / 15 = 20.
    const std::pair<int, int> levels[] = {{1, 100}, {3, 60}, {5, 42}, {7, 33}, {9, 27}, {11, 23}, {13, 20}};
    for (const auto& [ksize, count] : levels) {
        EXPECT_EQ(chart.m_ksize, ksize);
        EXPECT_EQ(chart.m_kItemWidth, ksize + 2);
        EXPECT_EQ(chart.getNumDraw(), count) << "zoom " << ksize;
        // Zooming after the checks lets the first pass see the starting level. The seventh pass
        // zooms once more from 13, which must have no effect.
        chart.zoomInKLine();
    }
    EXPECT_EQ(chart.m_ksize, 13);  // the last step stays at 13
    // Six steps lead from 13 back to 1, so the last two have to stop at the lower end.
    for (int i = 0; i < 8; ++i)
        chart.zoomOutKLine();
    EXPECT_EQ(chart.m_ksize, 1);
    EXPECT_EQ(chart.m_kItemWidth, 3);
}

TEST_F(KLineViewTest, VisibleWindowAndShift)
{
    KLineView chart(RectF(0, 0, 300 + UtilView::GetSysFontWidth() * 4.6, 300), nullptr);
    setBars(3);
    // Three bars in a wide view start at the left edge.
    EXPECT_EQ(chart.getNumCanDraw(), 3);
    EXPECT_EQ(chart.firstVisibleIndex(), 0);
    EXPECT_EQ(chart.slotStart(0), float(chart.rtKLine().x()));
    // Slot 1 starts 3 points in, and its centre is taken 2 further on and cut to a whole pixel.
    EXPECT_EQ(chart.barCenter(1), int(chart.rtKLine().x() + 3 + 2));
    setBars(120);
    // The offset counts the newest bars scrolled out on the right. 120 - 30 leaves 90 bars for 100
    // slots, and the 10 free slots become the shift on the left; the unscrolled three bars above
    // had no such shift.
    chart.m_offset = 30;
    EXPECT_EQ(chart.getNumCanDraw(), 90);
    EXPECT_EQ(chart.firstVisibleIndex(), 0);
    // Scrolled to the oldest bar with fewer bars than slots: they end at
    // the right edge.
    EXPECT_EQ(chart.slotShift(), 10);
    // An offset equal to the number of bars leaves none to draw.
    chart.m_offset = 120;
    EXPECT_EQ(chart.getNumCanDraw(), 0);
}

TEST_F(KLineViewTest, PriceRangeOfTheVisibleBars)
{
    KLineView chart(RectF(0, 0, 320, 300), nullptr);
    // Recognisable starting values: if they come back unchanged, the call wrote nothing.
    int max = 7;
    int min = 7;
    chart.getKlineMaxMinValue(max, min);  // no bars: nothing written
    EXPECT_EQ(max, 7);

    // High and low are equal, so the range is widened by 10 on both sides; otherwise mapping a
    // price to a height would divide by zero.
    setBars(std::vector<Bar>{{1000, 1000, 1000, 1000, 10}});
    chart.getKlineMaxMinValue(max, min);
    EXPECT_EQ(max, 1010);
    EXPECT_EQ(min, 990);

    // Lows of 0 do not lower the range; an all-zero bar is left out.
    setBars(std::vector<Bar>{{1000, 1050, 0, 1020, 10}, {990, 1030, 960, 1000, 10}, {0, 0, 0, 0, 0}});
    // The first bar still supplies the high of 1050 although its low of 0 is ignored; the low of
    // 960 comes from the second.
    chart.getKlineMaxMinValue(max, min);
    EXPECT_EQ(max, 1050);
    EXPECT_EQ(min, 960);

    chart.m_offset = 3;  // at the bar count: left as it was
    // New starting values, different from the results above, so that a stale range can't pass for
    // an untouched one.
    max = min = 1;
    chart.getKlineMaxMinValue(max, min);
    EXPECT_EQ(max, 1);
}

TEST_F(KLineViewTest, BollingerWidensTheRange)
{
    KLineView chart(RectF(0, 0, 320, 300), nullptr);
    setBars(60);
    int max = 0;
    int min = 0;
    // The range under the starting indicator comes first, as the measure for what the bands add.
    chart.getKlineMaxMinValue(max, min);
    const int plainMax = max;
    const int plainMin = min;
    chart.switchKtech(8);
    chart.getKlineMaxMinValue(max, min);
    float bmax = 0;
    float bmin = 0;
    // The count and offset are those of the visible window, so bands outside it have no say. The
    // bands come back in whole currency units while bar prices are in hundredths, hence the
    // factor: 10.5 is compared as 1050.
    ASSERT_TRUE(engine()->m_boll->getMaxMinInfo(chart.getNumCanDraw(), 0, &bmax, &bmin));
    EXPECT_EQ(max, std::max(plainMax, int(bmax * 100)));
    EXPECT_EQ(min, std::min(plainMin, int(bmin * 100)));
    // If the bands lay within the candles' range, the two comparisons above would hold without any
    // widening; this makes sure that the data puts it to use.
    EXPECT_TRUE(max > plainMax || min < plainMin);
}

TEST_F(KLineViewTest, ExRightsFactorsAndWalks)
{
    KLineView chart(RectF(0, 0, 320, 300), nullptr);
    // An event is a date, a multiplier in ten-thousandths and an addend in hundredths: 9000 and 50
    // mean 0.9 and 0.5. The list runs from the oldest event to the newest, and the walks below
    // rely on that order.
    engine()->stockERList = {{20230110, 9000, 50}, {20230120, 8000, 0}};
    // The volume starts at 900 so that dividing it by 0.9 gives a round number.
    int open = 1000, close = 1000, high = 1000, low = 1000, vol = 900;
    // Forward: the nearest event after the bar.
    chart.setERIndex(20230105, kERForward);
    EXPECT_EQ(chart.m_curERIndex, 0);
    // The walk starts from the index that setERIndex found and moves it along itself, so forward
    // calls go from older dates to newer ones. Just the nearest event counts: 0.9 alone gives 900,
    // where both multipliers together would give about 720.
    chart.getERKlineVal(20230105, open, close, high, low, vol, kERForward);
    EXPECT_EQ(open, 900);  // trunc(0.5 + 0.9 * 1000)
    EXPECT_EQ(high, 900);
    // Volume moves against the price: 900 / 0.9 = 1000.
    EXPECT_EQ(vol, 1000);
    // The bar of the ex-rights day already trades at the new prices.
    int o2 = 1000, c2 = 1000, h2 = 1000, l2 = 1000, v2 = 1000;
    // The date equals the first event's, so that event no longer applies and the index steps to
    // the second: 0.8 * 1000 + 0 = 800.
    chart.getERKlineVal(20230110, o2, c2, h2, l2, v2, kERForward);
    EXPECT_EQ(o2, 800);
    EXPECT_EQ(chart.m_curERIndex, 1);
    // Past the last event: factors 1 and 0, the index off the list.
    int o3 = 1000, c3 = 1000, h3 = 1000, l3 = 1000, v3 = 1000;
    chart.getERKlineVal(20230125, o3, c3, h3, l3, v3, kERForward);
    EXPECT_EQ(o3, 1000);
    // -1 stands for no event; the next walk begins with a new setERIndex.
    EXPECT_EQ(chart.m_curERIndex, -1);

    // Backward: the latest event on or before the bar, walking back.
    chart.setERIndex(20230125, kERBackward);
    EXPECT_EQ(chart.m_curERIndex, 1);
    int o4 = 1000, c4 = 1000, h4 = 1000, l4 = 1000, v4 = 1000;
    // The bar is older than the event of the 20th, so the walk steps back to that of the 10th and
    // gives trunc(0.5 + 0.9 * 1000) = 900.
    chart.getERKlineVal(20230115, o4, c4, h4, l4, v4, kERBackward);
    EXPECT_EQ(o4, 900);
    EXPECT_EQ(chart.m_curERIndex, 0);
    // No event lies on or before this date, so there is nothing to start from.
    chart.setERIndex(20230101, kERBackward);
    EXPECT_EQ(chart.m_curERIndex, -1);
    chart.setERIndex(20230101, kERNone);
    EXPECT_EQ(chart.m_curERIndex, -1);
}

TEST_F(KLineViewTest, AdjustedCopiesWrittenForDayBarsOnly)
{
    KLineView chart(RectF(0, 0, 320, 300), nullptr);
    setBars(20, [](int) { return Bar{1000, 1000, 1000, 1000, 900}; });
    // The event falls on bar 10, in the middle of the 20, which leaves bars on both sides to
    // compare.
    engine()->stockERList = {{dayDate(10), 9000, 50}};
    // Adjusting needs type 1, a direction and period 7 together. The four rows that expect none
    // break one of these conditions apiece.
    const struct {
        int type, mode, cycle;
        bool adjusted;
    } cases[] = {
        {1, kERForward, 7, true}, {1, kERBackward, 7, true}, {1, kERNone, 7, false},
        {0, kERForward, 7, false}, {8, kERForward, 7, false}, {1, kERForward, 8, false},
    };
    for (const auto& c : cases) {
        // Cleared in every round, or the copies written for an earlier case would hide a pass that
        // wrote nothing. A 0 left behind means untouched.
        for (int i = 0; i < 20; ++i)
            bar(i).eropen = bar(i).erclose = 0;
        engine()->stk_type = c.type;
        engine()->stockERType = c.mode;
        chart.switchCycle(c.cycle);
        EXPECT_EQ(chart.useERData(), c.adjusted);
        chart.responseStockEXRight();
        if (!c.adjusted) {
            EXPECT_EQ(bar(0).eropen, 0);
            continue;
        }
        // Forward: bars before the event; backward: from the event on.
        const int changed = c.mode == kERForward ? 5 : 15;
        // Bars 5 and 15 lie on either side of the event. Both directions use the same factors, and
        // the mode decides which side they change; the other side still gets a copy, at the
        // original price.
        const int same = c.mode == kERForward ? 15 : 5;
        EXPECT_EQ(bar(changed).eropen, 900) << c.mode;
        EXPECT_EQ(bar(changed).ervol, 1000);
        EXPECT_EQ(bar(same).eropen, 1000);
        EXPECT_EQ(bar(same).erclose, 1000);
    }
    // A redraw pass over a window gives the bar before it its own close.
    engine()->stk_type = 1;
    engine()->stockERType = kERForward;
    chart.switchCycle(7);
    // Zeroing the closes again shows which bars the windowed pass reaches.
    for (int i = 0; i < 20; ++i)
        bar(i).erclose = 0;
    engine()->_calcKTech(7);  // the indicators share the bars again
    // The pass also fills the close of bar 7, because a flat candle takes its colour from the
    // close before it. Bar 6 lies beyond that and keeps its 0.
    chart.adjustBars(8, 12, 8);
    EXPECT_EQ(bar(7).erclose, 900);
    EXPECT_EQ(bar(6).erclose, 0);
    // Bar 12 is written too, at its original 1000, since it comes after the event on bar 10.
    EXPECT_EQ(bar(12).erclose, 1000);
    EXPECT_EQ(bar(8).preKItem, &bar(7));  // the links follow a detached list
}

// A chart painted with fixed bars: where a candle lies and what it shows.
class KLineCandleTest : public KLineTest {
protected:
    QImage draw(const std::vector<Bar>& bars)
    {
        setBars(bars);
        return paint(chart);
    }
    // The body's middle row of visible bar k at price p.
    QPoint at(int k, int price)
    {
        // Refreshes the chart's own price range from the visible bars and then maps with the same
        // one-point margins as the drawing, so the point falls on the painted candle. The bars
        // must already be set.
        chart.getKlineMaxMinValue(chart.maxpricevalue, chart.minpricevalue);
        const RectF r = chart.rtKLine();
        const float y = Util::mappingAsixYValue(float(chart.maxpricevalue), float(chart.minpricevalue), float(price),
                                                float(int(r.y() + 1)), float(int(r.y() + r.height() - 1)));
        return QPoint(chart.barCenter(k), int(y));
    }
    KLineView chart{RectF(0, 0, 320, 300), nullptr};
};

TEST_F(KLineCandleTest, FallingFilledRisingHollowFlatLines)
{
    chart.zoomInKLine();
    chart.zoomInKLine();
    chart.zoomInKLine();  // body 7 wide
    // Prices are open, high, low, close. A flat body has no direction of its own, so the previous
    // close decides its colour, and when that is equal too, the previous open.
    const QImage image = draw({{1000, 1100, 900, 1000, 10},   // first: flat, no previous bar: cyan
                               {1050, 1080, 950, 960, 10},    // falling: filled cyan
                               {960, 1080, 940, 1060, 10},    // rising: hollow red
                               {1070, 1090, 1040, 1070, 10},  // flat after a lower close: red
                               {1070, 1090, 1040, 1070, 10},  // flat after an equal close and open: red
                               {1080, 1095, 1040, 1070, 10},  // falling
                               {1070, 1090, 1040, 1070, 10},  // flat, equal close, higher previous open: cyan
                               {1000, 1010, 990, 1000, 10}});
    saveScreenshot(image, QStringLiteral("kline_candles"));
    // Left of the centre: the averages start at the centre of the first bar.
    const QColor flat0 = image.pixelColor(at(0, 1000) - QPoint(2, 0));
    EXPECT_TRUE(looksLike(flat0, false, true, true));
    // 1005 is halfway between the open of 1050 and the close of 960, well inside the filled body.
    EXPECT_TRUE(looksLike(image.pixelColor(at(1, 1005)), false, true, true));
    // 1010 is the middle of the body from 960 to 1060. Its centre has to stay dark, while the row
    // across it must meet the red outline within 5 pixels.
    const QPoint hollow = at(2, 1010);
    EXPECT_FALSE(lit(image, hollow.x(), hollow.y())) << "rising bodies are hollow";
    EXPECT_TRUE(anyPixel(image, QRect(hollow.x() - 5, hollow.y(), 11, 1), true, false, false));
    EXPECT_TRUE(looksLike(image.pixelColor(at(3, 1070)), true, false, false));
    EXPECT_TRUE(looksLike(image.pixelColor(at(4, 1070)), true, false, false));
    EXPECT_TRUE(looksLike(image.pixelColor(at(6, 1070)), false, true, true));
    // Wicks up to the high and down to the low.
    const QPoint high = at(1, 1078);
    EXPECT_TRUE(looksLike(image.pixelColor(high), false, true, true));
}

TEST_F(KLineCandleTest, EmptyChartDrawsGridOnly)
{
    QImage image = paint(chart);
    const RectF price = chart.rtKLine();
    // The grid line along the price area's top, nothing inside.
    EXPECT_TRUE(lit(image, 200, int(price.y()), 30));
    EXPECT_FALSE(anyPixel(image, QRect(int(price.x()) + 5, int(price.y()) + 5, 100, 30), true, false, false));
    // Without bars there is no range, so the scale labels are missing as well.
    EXPECT_TRUE(texts.empty());
    paint(*chart.klineTipTxtV());
    paint(*chart.klineBottomTxtV());
    EXPECT_TRUE(texts.empty()) << "the legends draw nothing without bars";
}

TEST_F(KLineCandleTest, ScaleLabelsSixStepsInRed)
{
    // The highs and lows span 1000 to 1500, which splits into five steps of 100 and gives round
    // labels.
    setBars(std::vector<Bar>{{1000, 1500, 1000, 1200, 10}, {1200, 1300, 1000, 1100, 10}});
    texts.clear();
    paint(chart);
    EXPECT_EQ(chart.maxpricevalue, 1500);
    EXPECT_EQ(chart.minpricevalue, 1000);
    const QStringList expected{QStringLiteral("15.00"), QStringLiteral("14.00"), QStringLiteral("13.00"),
                               QStringLiteral("12.00"), QStringLiteral("11.00"), QStringLiteral("10.00")};
    const RectF price = chart.rtKLine();
    const int fH = UtilView::GetSysFontHeight();
    // The first label hangs from the top edge and the last one stands on the bottom edge, so both
    // stay inside the price area. The four between are centred on their grid lines by moving up
    // half a font height, in whole numbers.
    for (int i = 0; i < 6; ++i) {
        const ChartText::Call* call = callAligned(expected[i], TextAlignment::Right);
        ASSERT_TRUE(call) << qPrintable(expected[i]);
        EXPECT_EQ(call->color, ChartStyle::kRed);
        EXPECT_EQ(call->fontsize, 15);
        const qreal y = i == 0 ? price.y() : i == 5 ? price.y() + price.height() - fH
                                                    : price.y() + price.height() / 5 * i - fH / 2;
        EXPECT_DOUBLE_EQ(call->rect.y(), y) << i;
        EXPECT_EQ(call->rect.x(), 0);
    }
}

TEST_F(KLineCandleTest, ExRightsMarksPointByMode)
{
    chart.zoomInKLine();
    setBars(10, [](int) { return Bar{1000, 1100, 900, 1050, 10}; });
    // The event has the date of bar 4, so the mark belongs under that candle.
    engine()->stockERList = {{dayDate(4), 9000, 50}};
    const int bottom = int(chart.rtKLine().y() + chart.rtKLine().height() - 1);
    // One zoom step makes a slot 5 wide; the whole-number half of it, 2, places the mark's middle.
    const float xc = chart.slotStart(4) + float(chart.m_kItemWidth / 2);
    // Medium grey, told from the candles by equal red and green.
    const auto grey = [](const QColor& c) { return c.red() > 100 && c.red() < 160 && c.green() == c.red(); };
    for (int mode : {kERForward, kERBackward, kERNone}) {
        engine()->stockERType = mode;
        const QImage image = paint(chart);
        // The tip's side of the 8 x 8 square is the narrow one.
        const int midY = bottom - 7 + 4;
        // The square starts 3 to the left of the middle; columns 1 and 6 lie just inside its two
        // sides.
        const int leftX = int(xc - 3) + 1;
        const int rightX = int(xc - 3) + 6;
        // Near the top row just the broad side of the arrow is filled. Forward mode has it on the
        // right, so the tip points left to the older bars it adjusts; backward mode is the mirror
        // image.
        const bool leftFull = grey(image.pixelColor(leftX, bottom - 7 + 1));
        const bool rightFull = grey(image.pixelColor(rightX, bottom - 7 + 1));
        EXPECT_TRUE(grey(image.pixelColor(int(xc) + 1, midY))) << mode;
        if (mode == kERForward)
            EXPECT_TRUE(rightFull && !leftFull);
        else if (mode == kERBackward)
            EXPECT_TRUE(leftFull && !rightFull);
        else
            EXPECT_FALSE(grey(image.pixelColor(leftX, bottom - 6)));
    }
    // Not for other security types.
    engine()->stk_type = 2;
    // The event is still in the list, so the missing mark is due to the security type alone.
    const QImage none = paint(chart);
    EXPECT_FALSE(grey(none.pixelColor(int(xc) + 1, bottom - 3)));
}

TEST_F(KLineViewTest, KLineAnswerAsksForTheSeries)
{
    KLineView chart(RectF(0, 0, 320, 300), nullptr);
    chart.switchKtech(10);
    // A scrolled chart names the bar at count minus offset: 200 - 30 = 170 and 100 - 10 = 90. The
    // length runs from the oldest bar up to that one and is capped at 150, so 171 becomes 150
    // while 90 + 1 stays 91. Unscrolled, the date is 0.
    const struct {
        int bars, offset, dateIndex, len;
    } cases[] = {{150, 0, -1, 150}, {200, 30, 170, 150}, {100, 10, 90, 91}};
    for (const auto& c : cases) {
        setBars(c.bars);
        chart.m_offset = c.offset;
        chart.isReqDecIndex = true;
        // Earlier steps may have left requests in the queue, so the check is for exactly one more
        // and reads the last.
        const qsizetype before = queuedBodies(2918).size();
        chart.responseKline();
        EXPECT_FALSE(chart.isReqDecIndex);
        const QList<QByteArray> sent = queuedBodies(2918);
        ASSERT_EQ(sent.size(), before + 1) << c.bars;
        const auto [date, len] = seriesRequest(sent.last());
        EXPECT_EQ(date, c.dateIndex < 0 ? 0 : bar(c.dateIndex).date);
        EXPECT_EQ(len, c.len);
    }
    // Without a code the flag waits for the next answer; other periods
    // just clear it.
    const qsizetype before = queuedBodies(2918).size();
    // The request can't be made without a code, so the flag has to stay set and nothing may be
    // queued.
    engine()->stk_code.clear();
    chart.isReqDecIndex = true;
    chart.responseKline();
    EXPECT_TRUE(chart.isReqDecIndex);
    EXPECT_EQ(queuedBodies(2918).size(), before);
    chart.switchCycle(8);
    chart.responseKline();
    EXPECT_FALSE(chart.isReqDecIndex);
}

// Renders of the periods and indicators, with the texts each one wrote.
class KLineRenderTest : public KLineTest {
protected:
    void SetUp() override
    {
        KLineTest::SetUp();
        window = makeWindow();
    }
    // The chart with its strips and panel as the screen shows it.
    QImage shot(KLineView& chart, const QString& name)
    {
        // Cleared first, so the texts read after a shot belong to that render alone. The black
        // backing goes into the saved picture; the returned image is the render as it came.
        texts.clear();
        const QImage image = chart.renderToImage(1.0);
        saveScreenshot(overBlack(image), name);
        return image;
    }
    Window* window = nullptr;
};

TEST_F(KLineRenderTest, EveryIndicatorPaneOfTheDayChart)
{
    auto* chart = new KLineView(RectF(0, 0, 320, 320), nullptr);
    window->addSubview(chart);
    setBars(150);
    // Fills the values that panes 10 to 14 draw. The DDX, DDY and DDZ waves cross zero, so both
    // signs are drawn, and the ribbon's width runs through 1, 2 and 3.
    for (int i = 0; i < 150; ++i) {
        bar(i).ddxvalue = float(std::sin(i / 3.0) * 2);
        bar(i).ddyvalue = float(std::cos(i / 4.0));
        bar(i).ddzvalue = float(std::sin(i / 5.0) * 3);
        bar(i).ddzwidth = short(1 + i % 3);
        bar(i).suplvalue = float(50 + 10 * std::sin(i / 6.0));
        if (i % 9 == 5) {
            BSItem item;
            // Points fall on bars 5, 14, 23 and so on, alternating between odd and even, so both
            // tags occur. The last is bar 149, since 149 = 16 * 9 + 5, which gives the newest bar
            // a point.
            item.tag = char(i % 2 ? 4 | 1 : 4);
            item.parsetag();
            item.udd = 990;
            item.upp = 1010;
            item.bit = 2;
            bar(i).bsitem = item;
        }
    }
    const struct {
        int tech;
        QString legend;
    } panes[] = {
        {1, QStringLiteral("VOL:")},   {2, QStringLiteral("DIFF:")}, {3, QStringLiteral("K:")},
        {4, QStringLiteral("RSI1:")},  {5, QStringLiteral("BIAS1:")}, {6, QStringLiteral("CCI:")},
        {7, QStringLiteral("W&R1:")},  {8, QStringLiteral("MID:")},  {9, QStringLiteral("DDD:")},
        {10, QStringLiteral("DDX:")},  {11, QStringLiteral("DDY:")}, {12, QStringLiteral("DDZ:")},
        {13, QStringLiteral("SUPL:")}, {14, QString()},
    };
    for (const auto& pane : panes) {
        chart->switchKtech(pane.tech);
        // The name becomes part of a file name, so W&R is saved as W_R.
        const QImage image = shot(*chart, QStringLiteral("kline_day_") + KLineView::getTechName(pane.tech).replace(u'&', u'_'));
        const QStringList drawn = drawnTexts();
        // Pane 14 has no legend prefix to look for; its buy/sell text is checked after the loop.
        if (!pane.legend.isEmpty()) {
            EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(), [&](const QString& t) { return t.startsWith(pane.legend); }))
                << pane.tech << ": " << qPrintable(drawn.join(u' '));
        }
        EXPECT_TRUE(drawn.contains(QStringLiteral("日K线")));
        // Something drawn in the pane.
        const RectF tech = chart->rtTech();
        // Counts lit pixels two points inside the border, in every second column, so the frame
        // alone can't pass for a drawn indicator.
        int inked = 0;
        for (int y = int(tech.y()) + 2; y < int(tech.y() + tech.height()) - 2; ++y)
            for (int x = int(tech.x()) + 2; x < int(tech.x() + tech.width()) - 2; x += 2)
                inked += lit(image, x, y);
        EXPECT_GT(inked, 30) << pane.tech;
    }
    // The top strip: the four averages of the newest bar.
    MA_VALUE* ma = engine()->m_ma->getValue(149);
    // The recorded texts are those of the last shot, with pane 14 showing; this check and the ones
    // below depend on that pane coming last.
    EXPECT_TRUE(drawnTexts().contains(QStringLiteral("5:") + ma->getMa1String()));
    // Buy/sell points: the description of the newest bar with one.
    EXPECT_FALSE(chart->lBSText()->isHidden());
    EXPECT_FALSE(engine()->strBSInfo.isEmpty());
    EXPECT_TRUE(drawnTexts().contains(QStringLiteral("B")) || drawnTexts().contains(QStringLiteral("S")));
}

TEST_F(KLineRenderTest, PeriodsCursorZoomScrollAndLandscape)
{
    auto* chart = new KLineView(RectF(0, 0, 320, 320), nullptr);
    window->addSubview(chart);
    for (int cycle : {8, 9, 2}) {
        // The bars are made for the period before the chart switches to it, so the switch finds
        // matching data.
        setBars(150, waveBar, cycle);
        chart->switchCycle(cycle);
        chart->setNeedsDisplay();
        shot(*chart, QStringLiteral("kline_period_") + QString::number(cycle));
        EXPECT_TRUE(drawnTexts().contains(KLineView::cycleName(cycle))) << cycle;
    }
    chart->switchCycle(7);
    setBars(150);
    chart->setNeedsDisplay();

    // The cursor on bar 40 of the window: lines, panel, legends of that bar.
    const int k = 40;
    uitest::Finger finger;
    // The press is aimed at the centre of slot 40, and m_selpos has to name that slot; the later
    // checks depend on it, so a miss ends the test.
    finger.press(uitest::screenPoint(chart, PointF(chart->barCenter(k), 100)), 1000);
    ASSERT_EQ(chart->m_selpos, k);
    const QImage withCursor = shot(*chart, QStringLiteral("kline_cursor"));
    ASSERT_TRUE(chart->floatPanel());
    // 150 bars don't fit at 3 points apiece, so the window starts after bar 0 and the slot has to
    // be added to its first index.
    const int index = chart->firstVisibleIndex() + k;
    EXPECT_EQ(chart->floatPanel()->items().first().value, bar(index).getDateString());
    EXPECT_TRUE(drawnTexts().contains(QStringLiteral("5:") + engine()->m_ma->getValue(index)->getMa1String()));
    // Slot 40 starts 120 points into the price area; its middle is 1.5 further, and the line's
    // frame begins one point before that, cut to a whole number.
    EXPECT_EQ(chart->vertCursorV()->frame().x(),
              std::trunc(chart->rtKLine().x() + k * 3 + 1.5 - 1));
    finger.release(uitest::screenPoint(chart, PointF(chart->barCenter(k), 100)), 1100);

    chart->zoomInKLine();
    chart->zoomInKLine();
    shot(*chart, QStringLiteral("kline_zoomed"));
    // Two zoom steps give a body of 5, and with the gap of 2 a slot is 7 wide.
    EXPECT_EQ(chart->getNumDraw(), int(chart->rtKLine().width() / 7));

    // Five steps of 8 bars make the offset of 40 checked below.
    chart->setAccelerationNum(8);
    for (int i = 0; i < 5; ++i)
        chart->drawPrevKline();
    EXPECT_EQ(chart->m_offset, 40);
    shot(*chart, QStringLiteral("kline_scrolled"));
    EXPECT_EQ(chart->m_selpos, 0);  // on the oldest visible bar

    auto* landscape = new HKLineView(RectF(0, 0, 480, 300), nullptr);
    window->addSubview(landscape);
    landscape->setNeedsDisplay();
    const QImage wide = shot(*landscape, QStringLiteral("kline_landscape"));
    // The landscape chart has a top strip of fixed height, 30, instead of one that follows the
    // font.
    EXPECT_EQ(landscape->rtTopText(), RectF(0, 0, 480, 30));
    // It also starts one zoom level further in: a body of 3 and a gap of 2.
    EXPECT_EQ(landscape->m_kItemWidth, 5);
    EXPECT_EQ(landscape->klineBottomTxtV()->dspType, 3);
    EXPECT_EQ(landscape->klineBottomTxtV()->fontsize, 14);
    EXPECT_EQ(landscape->klineBottomTxtV()->leftWidth, float(landscape->rtLeftText().width()));
    // Here the panel runs beside both the price area and the indicator pane, again with the one
    // point under the top strip.
    EXPECT_DOUBLE_EQ(landscape->rtfloatpanel().height(),
                     landscape->rtKLine().height() + landscape->rtTech().height() + 1);
    const ChartText::Call* name = callAligned(QStringLiteral("日K线"), TextAlignment::Left);
    ASSERT_TRUE(name);
    EXPECT_TRUE(name->bold);
    // The period name starts within the left column, at 80 percent of its width.
    EXPECT_FLOAT_EQ(float(name->rect.x()), 0.8f * float(landscape->rtLeftText().width()));
    // A reset has to leave the landscape chart at its own body width of 3, not at the 1 that the
    // upright chart starts with.
    landscape->reset(true);
    EXPECT_EQ(landscape->m_ksize, 3);
}

} // namespace

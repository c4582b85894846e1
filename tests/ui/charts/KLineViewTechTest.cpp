// The K-line chart's indicator pane and its two legend strips: scale
// labels, DDX bars about zero, capital-line ticks, buy/sell text, and which
// bar the legends describe.

#include "ui/charts/ChartStyle.h"
#include "ui/charts/KLineTechTextView.h"
#include "platform/ui/Label.h"
#include "ui/shell/UtilView.h"
#include "ui/widgets/FloatPanel.h"

#include "KLineTestSupport.h"

#include <QtTest/QTest>

#include <functional>

using namespace charttest;
using namespace klinetest;

namespace {

// Tests put bars into the shared engine with setBars, change the chart's indicator, and paint it;
// checks then read the image and the texts the paint recorded. The record grows from paint to
// paint, so a test clears it before a paint whose labels it compares.
class KLineViewTechTest : public KLineTest {
protected:
    // The right-aligned texts of the left column at the pane's height.
    QStringList paneLabels() const
    {
        // The 10 points of slack admit a label whose box starts a little above the pane. The
        // lowest price label starts one font height above the pane, so it stays out while the font
        // is taller than 10. The order is that of drawing, which makes the list comparisons check
        // top, middle and bottom too.
        QStringList out;
        for (const ChartText::Call& call : texts) {
            if (call.alignment == TextAlignment::Right && call.rect.y() >= chart.rtTech().y() - 10)
                out << call.text;
        }
        return out;
    }
    // Built anew with the fixture for each test, so zoom, indicator and scroll position don't
    // carry over.
    KLineView chart{RectF(0, 0, 320, 300), nullptr};
};

TEST_F(KLineViewTechTest, VolumeLabelsScaleNineDigits)
{
    // A nine-digit maximum is divided by ten and the bottom label says so: 123456789 becomes
    // 12345678, its half is 6172839, and X10 takes the place of 0. At 1234 there is no scaling,
    // and half of it is 617.
    const struct {
        int maxVolume;
        QStringList labels;
    } cases[] = {
        {123456789, {QStringLiteral("12345678"), QStringLiteral("6172839"), QStringLiteral("X10")}},
        {1234, {QStringLiteral("1234"), QStringLiteral("617"), QStringLiteral("0")}},
    };
    for (const auto& c : cases) {
        // A Bar lists open, high, low, close and volume. Bar 20 alone carries the large volume, so
        // the top label has to come from a search of the visible bars and not from the newest one.
        setBars(40, [&](int i) { return Bar{1000, 1010, 990, 1005, i == 20 ? c.maxVolume : 100}; });
        // The second case swaps the bars under a chart that has already painted, so its layers are
        // invalidated before the next paint.
        chart.invalidateLayers();
        texts.clear();
        paint(chart);
        EXPECT_EQ(paneLabels(), c.labels);
    }
    // RSI on its fixed range.
    chart.switchKtech(4);
    // The bars are still those of the last case, with the same close throughout; the labels depend
    // on the indicator's fixed range and not on its values.
    texts.clear();
    paint(chart);
    EXPECT_EQ(paneLabels(),
              (QStringList{QStringLiteral("100.00"), QStringLiteral("50.00"), QStringLiteral("0.00")}));
}

// KDJ, RSI and BIAS draw three lines each: white, yellow and purple.
TEST_F(KLineViewTechTest, ThreeLineIndicatorsDrawEachLineInItsColour)
{
    setBars(120);
    const struct {
        int tech;
        const char* name;
    } panes[] = {{3, "KDJ"}, {4, "RSI"}, {5, "BIAS"}};
    // Ranges rather than exact colours, because smoothing blends a line with what lies behind it.
    // No pixel can match two of them: white needs blue above 200, yellow blue below 90, and purple
    // green below 110.
    const struct {
        const char* line;
        std::function<bool(const QColor&)> matches;
    } lines[] = {
        {"white", [](const QColor& c) { return c.red() > 200 && c.green() > 200 && c.blue() > 200; }},
        {"yellow", [](const QColor& c) { return c.red() > 200 && c.green() > 200 && c.blue() < 90; }},
        {"purple", [](const QColor& c) { return c.red() > 150 && c.green() < 110 && c.blue() > 150; }},
    };
    for (const auto& pane : panes) {
        chart.switchKtech(pane.tech);
        const QImage image = paint(chart);
        // Two pixels are cut from each side so that the pane's border isn't counted as part of a
        // line.
        const QRect area = chart.rtTech().toAlignedRect().adjusted(2, 2, -2, -2);
        for (const auto& line : lines) {
            int count = 0;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    count += line.matches(image.pixelColor(x, y));
            // The threshold asks for a line that runs through the pane, not a few blended pixels
            // where two others cross.
            EXPECT_GT(count, 40) << pane.name << " " << line.line;
        }
    }
    // The colours made while compiling are the ones made at run time.
    EXPECT_EQ(ChartStyle::rgbF(0.87f, 0.23f, 0.84f), QColor::fromRgbF(0.87f, 0.23f, 0.84f, 1));
    // The call above leaves the alpha out and must come out opaque; here a given alpha has to pass
    // through unchanged.
    EXPECT_EQ(ChartStyle::rgbF(0.196f, 0.196f, 0.196f, 0.85f), QColor::fromRgbF(0.196f, 0.196f, 0.196f, 0.85f));
}

// One bar, and a flat series without volume: every pane and legend draws
// numbers, never a division's inf or NaN.
TEST_F(KLineViewTechTest, DegenerateSeriesDrawNoNonsense)
{
    // A single bar leaves the averages without history. The flat series makes both high minus low
    // and the volume zero, so a ratio such as KDJ's (close - low) / (high - low) would be 0 / 0
    // without a guard.
    const struct {
        const char* name;
        int bars;
        Bar bar;
    } series[] = {{"one bar", 1, {1000, 1010, 990, 1005, 100}}, {"flat, no volume", 40, {1000, 1000, 1000, 1000, 0}}};
    for (const auto& c : series) {
        setBars(c.bars, [&](int) { return c.bar; });
        for (int tech = 1; tech <= 14; ++tech) {
            chart.switchKtech(tech);
            // The selection counts from the first visible bar. Both series fit the window, so
            // count minus one is the newest bar, and the legends have to format its values.
            chart.m_selpos = c.bars - 1;
            texts.clear();
            chart.setNeedsDisplay();
            EXPECT_FALSE(chart.renderToImage().isNull());  // the chart and its legends
            for (const ChartText::Call& call : texts) {
                const QString text = call.text.toLower();
                EXPECT_FALSE(text.contains(QStringLiteral("nan")) || text.contains(QStringLiteral("inf")))
                    << c.name << " tech " << tech << ": " << qPrintable(call.text);
            }
            // Prices are mapped to heights by dividing by this range, so a flat series has to be
            // widened before it is drawn.
            EXPECT_LT(chart.minpricevalue, chart.maxpricevalue) << c.name;
            // The one-bar series is left out because the bottom strip stays empty below three
            // bars.
            if (tech == 1 && c.bars >= 3) {
                EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const ChartText::Call& call) {
                    return call.text.startsWith(QStringLiteral("VOL:"));
                }));
            }
        }
        // -1 means that no bar is selected; the next series starts without a position from this
        // one.
        chart.m_selpos = -1;
    }
}

TEST_F(KLineViewTechTest, DDXBarsStandOnTheZeroLine)
{
    chart.zoomInKLine();
    chart.zoomInKLine();  // 5 wide bodies
    setBars(20, [](int) { return Bar{1000, 1010, 990, 1005, 100}; });
    for (int i = 0; i < 20; ++i)
        bar(i).ddxvalue = i == 5 ? 6.0f : i == 6 ? -2.0f : 1.0f;
    chart.switchKtech(10);
    texts.clear();
    const QImage image = paint(chart);
    saveScreenshot(image, QStringLiteral("kline_ddx_bars"));
    // The middle label marks zero and not the mean of the extremes, which would be 2.00.
    EXPECT_EQ(paneLabels(), (QStringList{QStringLiteral("6.00"), QStringLiteral("0.00"), QStringLiteral("-2.00")}));
    const RectF pane = chart.rtTech();
    const int top = int(pane.y() + 1);
    const int bottom = int(pane.y() + pane.height() - 1);
    // The range is 6 - (-2) = 8, so zero lies 6/8 of the way down: in an inner height of 80 it
    // would be 60 below the top. The one-point margins above and below are taken off first.
    const float y0 = float(top) + float(bottom - top) * 6 / 8;
    // With 20 bars the window starts at bar 0, so slot numbers and bar indexes are the same here.
    const int x5 = chart.barCenter(5);
    const int x6 = chart.barCenter(6);
    // The bar of 6 from the zero line up to the top, the bar of -2 down to
    // the bottom.
    EXPECT_TRUE(looksLike(image.pixelColor(x5, top + 1), true, false, false));
    EXPECT_TRUE(looksLike(image.pixelColor(x5, int(y0) - 2), true, false, false));
    // Past the zero line the positive bar's column must not be red; for the negative bar, the
    // column above the line has to be dark.
    EXPECT_FALSE(looksLike(image.pixelColor(x5, int(y0) + 2), true, false, false));
    EXPECT_TRUE(looksLike(image.pixelColor(x6, bottom - 1), false, true, true));
    EXPECT_TRUE(looksLike(image.pixelColor(x6, int(y0) + 2), false, true, true));
    EXPECT_FALSE(lit(image, x6, int(y0) - 3));

    // All zero: no labels, no bars.
    for (int i = 0; i < 20; ++i)
        bar(i).ddxvalue = 0;
    texts.clear();
    paint(chart);
    EXPECT_TRUE(paneLabels().isEmpty());
}

TEST_F(KLineViewTechTest, CapitalLineTicks)
{
    // The width follows the size of the change, with steps at 0.5, 1 and 2. The values 0.5 and 2
    // belong to the wider step for both signs, but 1 does so only when positive: 1 gives 1.5,
    // while -1 still gives 1.
    const std::pair<float, qreal> widths[] = {{0.3f, 0.5}, {-0.3f, 0.5}, {0.5f, 1}, {-1, 1}, {-0.5f, 1},
                                              {1, 1.5},     {-1.5f, 1.5}, {1.99f, 1.5}, {2, 2}, {-2, 2}};
    for (const auto& [change, width] : widths)
        EXPECT_EQ(KLineView::capitalTickWidth(change), width) << change;

    setBars(30, [](int) { return Bar{1000, 1010, 990, 1005, 100}; });
    // Bars without a value are passed over; a flat line has no ticks.
    for (int i = 0; i < 30; ++i)
        bar(i).suplvalue = i % 4 == 0 ? 0.0f : 10.0f + float(i % 3);
    chart.switchKtech(13);
    texts.clear();
    const QImage image = paint(chart);
    saveScreenshot(image, QStringLiteral("kline_capital_line"));
    // Every fourth bar holds 0 and the others 10, 11 or 12. If the zeros counted, the bottom label
    // would be 0.00 and the middle one 6.00.
    EXPECT_EQ(paneLabels(), (QStringList{QStringLiteral("12.00"), QStringLiteral("11.00"), QStringLiteral("10.00")}));
    EXPECT_TRUE(anyPixel(image, chart.rtTech().toRect().adjusted(2, 2, -2, -2), true, false, false));
    for (int i = 0; i < 30; ++i)
        bar(i).suplvalue = 0;
    texts.clear();
    paint(chart);
    EXPECT_TRUE(paneLabels().isEmpty());
}

TEST_F(KLineViewTechTest, DDZRibbonKeepsItsMiddleLabel)
{
    setBars(30, [](int) { return Bar{1000, 1010, 990, 1005, 100}; });
    chart.switchKtech(12);
    texts.clear();
    paint(chart);
    // With no values set yet the 0.00 remains, whereas the DDX and capital-line panes drop their
    // labels when all values are zero.
    EXPECT_EQ(paneLabels(), QStringList{QStringLiteral("0.00")});
    for (int i = 0; i < 30; ++i)
    {
        // The values cycle from -3 to 3, so the ribbon crosses zero repeatedly and must show both
        // red and green.
        bar(i).ddzvalue = float(i % 7) - 3;
        bar(i).ddzwidth = 3;
    }
    texts.clear();
    const QImage image = paint(chart);
    saveScreenshot(image, QStringLiteral("kline_ddz_ribbon"));
    EXPECT_TRUE(anyPixel(image, chart.rtTech().toRect(), true, false, false));
    EXPECT_TRUE(anyPixel(image, chart.rtTech().toRect(), false, true, false));
}

TEST_F(KLineViewTechTest, LegendsDescribeTheNewestBarUnlessTheCursorIsUp)
{
    auto* window = makeWindow();
    auto* view = new KLineView(RectF(0, 0, 320, 300), nullptr);
    window->addSubview(view);
    setBars(150);
    view->switchKtech(2);
    // One step back moves the window by this many bars, so the window no longer ends at the newest
    // one.
    view->setAccelerationNum(10);
    view->drawPrevKline();
    // Scrolled back, with the cursor hidden again: the newest kept bar.
    view->m_selpos = -1;
    view->isShowCursor(false, false);
    texts.clear();
    static_cast<void>(view->renderToImage());
    // 149 is the last of the 150 bars kept, not the last one visible after the scroll.
    MA_VALUE* newest = engine()->m_ma->getValue(149);
    EXPECT_TRUE(drawnTexts().contains(QStringLiteral("5:") + newest->getMa1String()));
    EXPECT_TRUE(drawnTexts().contains(QStringLiteral("DIFF:") + engine()->m_macd->getValue(149)->getDifString()));
    EXPECT_EQ(view->klineTipTxtV()->legendIndex(), 149);

    // The cursor on the oldest visible bar: that bar.
    view->drawPrevKline();
    // Read after the step, since stepping back moves the window and puts the cursor on its first
    // bar.
    const int selected = view->firstVisibleIndex();
    EXPECT_EQ(view->klineTipTxtV()->legendIndex(), selected);
    texts.clear();
    static_cast<void>(view->renderToImage());
    EXPECT_TRUE(drawnTexts().contains(QStringLiteral("DIFF:") + engine()->m_macd->getValue(selected)->getDifString()));
    // Dates of the window across the bottom strip.
    EXPECT_TRUE(callAligned(bar(selected).getDateString(), TextAlignment::Left));
    // The last visible bar is the first index plus the visible count, minus one.
    EXPECT_TRUE(callAligned(bar(selected + view->getNumCanDraw() - 1).getDateString(), TextAlignment::Right));

    // Fewer than three bars: the bottom strip stays empty.
    setBars(2);
    // The chart was scrolled back through 150 bars, so it is reset before it is drawn against just
    // two.
    view->reset(false);
    texts.clear();
    paint(*view->klineBottomTxtV());
    EXPECT_TRUE(texts.empty());
}

TEST_F(KLineViewTechTest, BuySellTextOfTheNewestOrSelectedBar)
{
    auto* window = makeWindow();
    auto* view = new KLineView(RectF(0, 0, 320, 300), nullptr);
    window->addSubview(view);
    setBars(60);
    // The tag has to be set before parsetag reads it. The price is in hundredths, so 1111 appears
    // in the text as 11.11.
    const auto withPoint = [&](int i, int udd) {
        BSItem item;
        item.tag = 4 | 1;
        item.parsetag();
        item.udd = udd;
        item.bit = 2;
        bar(i).bsitem = item;
    };
    // Two different prices tell from the text alone which bar it describes.
    withPoint(59, 1111);
    withPoint(30, 2222);
    view->switchKtech(14);
    static_cast<void>(view->renderToImage());
    EXPECT_FALSE(view->lBSText()->isHidden());
    EXPECT_TRUE(view->lBSText()->text().contains(QStringLiteral("11.11")));
    uitest::Finger finger;
    // Bar 30 as a position in the window, which is what barCenter and m_selpos count in.
    const int k = 30 - view->firstVisibleIndex();
    finger.press(uitest::screenPoint(view, PointF(view->barCenter(k), 100)), 1000);
    EXPECT_TRUE(view->lBSText()->text().contains(QStringLiteral("22.22")));
    finger.release(uitest::screenPoint(view, PointF(view->barCenter(k), 100)), 1100);
    // A bar without a point leaves the last text.
    QTest::keyClick(view, Qt::Key_Right);
    // The key moves on from k, which shows that lifting the finger kept the selection. Bar 31 has
    // no point of its own.
    EXPECT_EQ(view->m_selpos, k + 1);
    EXPECT_TRUE(view->lBSText()->text().contains(QStringLiteral("22.22")));
    view->switchKtech(1);
    static_cast<void>(view->renderToImage());
    EXPECT_TRUE(view->lBSText()->isHidden());
}

} // namespace

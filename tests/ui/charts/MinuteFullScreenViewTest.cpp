// The landscape minute chart: the bottom band by security, the label
// column and the layout that follows the drawn size, the lower pane's
// choices with their captions and volume labels, an index's top label and
// the value panel fixed over the label column.

#include "ui/charts/L2TechView.h"
#include "ui/charts/MinuteFullScreenView.h"

#include "ui/shell/UtilView.h"
#include "ui/widgets/FloatPanel.h"
#include "util/Util.h"

#include "ChartTestSupport.h"

using namespace charttest;

namespace {

// Exercises the landscape minute chart, whose rectangles depend on the security's type and on the
// size it is painted at. stockDay() loads a stock and recalculates the scales, but the tests read
// the layout only after paint(). setRtVolViewType() switches the lower pane between volumes and
// Level-2 series, and the next paint shows or hides the overlay view with its caption. The value
// panel is brought up directly through showFloatPannel(), without touches.
class MinuteFullScreenViewTest : public ChartTest {
protected:
    void SetUp() override
    {
        ChartTest::SetUp();
        chart.reset(new MinuteFullScreenView(RectF(0, 0, 480, 320), nullptr));
    }
    void TearDown() override
    {
        chart.reset();
        ChartTest::TearDown();
    }
    void stockDay()
    {
        setStatic(QStringLiteral("SH600000"), QStringLiteral("浦发银行"), 1, 1, 2, 1023);
        setDynamic(1040, 1060, 1000, 500000);
        setMinutes(wave(180, 1023, 30));
        chart->reCalcData();
    }
    std::unique_ptr<MinuteFullScreenView> chart;
};

TEST_F(MinuteFullScreenViewTest, BottomBandAndLayoutFollowTheSize)
{
    EXPECT_EQ(chart->bottomBandHeight(), 5);  // no security
    stockDay();
    const int fH = UtilView::GetSysFontHeight();
    const int Z = int(std::floor(1.5 * fH));
    EXPECT_EQ(chart->bottomBandHeight(), Z);
    // The band is worked out from the engine's current type at the time of the call, so changing
    // this field is enough. It is set back to 1 below because the layout checks expect the stock's
    // taller band.
    engine()->stk_type = 0;  // an index
    EXPECT_EQ(chart->bottomBandHeight(), 5);
    engine()->stk_type = 1;

    paint(*chart);
    const double L = 5.0 * UtilView::GetSysFontWidth();
    EXPECT_EQ(chart->rtLeftText(), RectF(0, 0, L, 320 - fH - Z));
    // The band is taken off the height first and the rest split 70 to 30 between prices and
    // volumes.
    EXPECT_EQ(chart->rtMin(), RectF(L, 0, 480 - L, 0.7 * (320 - Z)));
    EXPECT_EQ(chart->rtVol(), RectF(L, 0.7 * (320 - Z), 480 - L, 0.3 * (320 - Z)));
    EXPECT_EQ(chart->rtBottomText(), RectF(0, 320 - Z, 480, Z));
    // Redrawn larger: the layout follows.
    chart->setFrame(RectF(0, 0, 568, 320));
    paint(*chart);
    // The 88 points gained all go to the price area; the label column keeps its width of five
    // characters.
    EXPECT_EQ(chart->rtMin().width(), 568 - L);
    EXPECT_EQ(chart->rtLeftText().width(), L);
}

TEST_F(MinuteFullScreenViewTest, LowerPaneChoices)
{
    stockDay();
    QList<float> ddx;
    // sin(i / 9) has a period of about 57 minutes, so 180 minutes hold some three full waves with
    // bars both above and below zero.
    for (int i = 0; i < 180; ++i)
        ddx << float(std::sin(i / 9.0));
    engine()->l2MinDDXList = ddx;
    // Read after stockDay(), whose reCalcData() sets the volume scale.
    const QString volLabel = QString::number(chart->volmaxvalue);

    QImage image = paint(*chart);
    saveScreenshot(image, QStringLiteral("landscape_minute_chart"));
    EXPECT_TRUE(textCall(volLabel));
    EXPECT_TRUE(chart->l2TechView()->isHidden());
    // Labels right-aligned against the separator, 3 points in.
    const ChartText::Call* mid = textCall(QStringLiteral("10.23"));
    ASSERT_TRUE(mid);
    EXPECT_EQ(mid->alignment, TextAlignment::Right);
    EXPECT_EQ(mid->rect.width(), chart->rtLeftText().width() - 3);

    chart->setRtVolViewType(1);
    // Without this the volume label of the first paint would still be found, and the check that it
    // is gone would fail.
    texts.clear();
    image = paint(*chart);
    saveScreenshot(image, QStringLiteral("landscape_minute_chart_ddx"));
    EXPECT_FALSE(textCall(volLabel));
    EXPECT_FALSE(chart->l2TechView()->isHidden());
    EXPECT_TRUE(chart->l2TechView()->strVal1.startsWith(QStringLiteral("DDX:")));
    EXPECT_EQ(chart->l2TechView()->frame().y(), chart->rtVol().y());
    // DDX bars in the lower pane.
    int bars = 0;
    for (int y = int(chart->rtVol().y()) + 2; y < int(chart->rtVol().bottom()); ++y)
        for (int x = int(chart->rtVol().x()); x < 480; ++x)
            bars += looksLike(image.pixelColor(x, y), true, false, false) || looksLike(image.pixelColor(x, y), false, true, false);
    EXPECT_GT(bars, 300);

    chart->setRtVolViewType(2);  // no series: empty pane, fallback caption
    paint(*chart);
    EXPECT_EQ(chart->l2TechView()->strVal1, QStringLiteral("单数差:"));
}

TEST_F(MinuteFullScreenViewTest, IndexTopLabelAndFixedValuePanel)
{
    setStatic(QStringLiteral("SH000001"), QStringLiteral("上证指数"), 0, 1, 2, 303456);
    setDynamic(305012, 306000, 301000, 500000);
    setMinutes(wave(241, 303456, 1500));
    chart->reCalcData();
    const QImage image = paint(*chart);
    saveScreenshot(image, QStringLiteral("landscape_minute_chart_index"));
    // The expected text is built from the chart's own maximum, so the check covers the format and
    // place of the label, not the scale.
    const ChartText::Call* top = textCall(Util::FormatIntPrice(chart->prciemaxvalue, Util::GetLenCount(0), 2));
    ASSERT_TRUE(top) << drawnTexts().join(u' ').toStdString();
    EXPECT_EQ(top->rect.y(), 0);
    EXPECT_FALSE(top->text.contains(u'.'));

    // One minute near each end of the day: the panel must stay at x = 0 for both and not change
    // sides.
    for (const int index : {10, 230}) {
        chart->selindex = index;
        chart->showFloatPannel(index);
        ASSERT_TRUE(chart->floatPanel());
        EXPECT_EQ(chart->floatPanel()->frame().x(), 0) << index;
        EXPECT_EQ(chart->floatPanel()->frame().height(), chart->rtMin().height());
    }
}

} // namespace

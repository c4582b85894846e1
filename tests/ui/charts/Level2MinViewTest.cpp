// The Level-2 minute chart: its layout, the three panes (zero lines, an
// all-zero and an over-long series), the captions of the selected or last
// minute with their fallbacks, and the taps that cycle the panes and ask
// for missing series.

#include "ui/charts/L2TechView.h"
#include "ui/charts/Level2MinView.h"

#include "market/model/CapitalInfoItem.h"
#include "market/model/Level2MinBuySellVolItem.h"
#include "ui/shell/UtilView.h"

#include "KLineTestSupport.h"

using namespace charttest;

namespace {

class Level2MinViewTest : public klinetest::KLineTest {
protected:
    void SetUp() override
    {
        KLineTest::SetUp();
        NetDataComm::Instance()->requestQueue.clear();
        chart.reset(new Level2MinView(RectF(0, 0, 320, 400), nullptr));
    }
    void TearDown() override
    {
        chart.reset();
        KLineTest::TearDown();
    }
    void stockDay(int minutes = 241)
    {
        setStatic(QStringLiteral("SH600000"), QStringLiteral("浦发银行"), 1, 1, 2, 1023);
        setDynamic(1040, 1060, 1000, 500000);
        setMinutes(wave(minutes, 1023, 30));
        chart->reCalcData();
    }
    void setDDX(const QList<float>& values) { engine()->l2MinDDXList = values; }
    void setDiffer(const QList<int>& values) { engine()->l2MinDifferList = values; }
    QString caption1() const { return chart->l2TechView()->strVal1; }
    QString caption2() const { return chart->l2TechView()->strVal2; }
    // Red or green pixels in rows [y0, y1).
    static int barPixels(const QImage& image, int y0, int y1)
    {
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(image.height(), y1); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                n += looksLike(c, true, false, false) || looksLike(c, false, true, false);
            }
        }
        return n;
    }
    std::unique_ptr<Level2MinView> chart;
};

TEST_F(Level2MinViewTest, LayoutHalvesAndQuarters)
{
    EXPECT_EQ(chart->rtMin(), RectF(0, 0, 320, 200));
    EXPECT_EQ(chart->rtVol(), RectF(0, 200, 320, 100));
    EXPECT_EQ(chart->rtL2tech(), RectF(0, 300, 320, 100));
    EXPECT_EQ(chart->l2TechView()->frame(), RectF(0, 300, 320, UtilView::GetSysFontHeight2(13)));
    EXPECT_EQ(chart->techtype, 0);
    EXPECT_TRUE(chart->isbusy);
}

TEST_F(Level2MinViewTest, ZeroLinesOfTheTwoBarPanes)
{
    const struct {
        double hi, lo, ddx, differ;  // shares of the height above the line
    } cases[] = {
        {3, -1, 0.75, 0.75},  // both signs: DDX by the larger magnitude,
        {1, -3, 0.75, 0.25},  // the order counts by the high
        {0, 0, 0.5, 0.5},     // all zero: the middle
        {3, 1, 1.0, 0.75},    // positive only: DDX at the bottom
        {-1, -3, 0.0, 0.25},  // negative only: DDX bars hang from the top
        {0, -3, 0.0, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hi << " " << c.lo);
        // DDX one above its share, the order counts one below (but in the
        // middle when all are zero).
        EXPECT_FLOAT_EQ(MinuteL2View::ddxZeroLineY(100, 200, c.hi, c.lo), float(100 + 100 * c.ddx) - 1);
        const float differOffset = c.hi == 0 && c.lo == 0 ? 0 : 1;
        EXPECT_FLOAT_EQ(MinuteL2View::differZeroLineY(100, 200, c.hi, c.lo), float(100 + 100 * c.differ) + differOffset);
    }
}

TEST_F(Level2MinViewTest, DDXZeroLineFollowsTheLargerMagnitude)
{
    stockDay();
    // Up to +1 and down to -3: the line three quarters down the pane area,
    // the green bars below it, the red ones above.
    QList<float> series;
    for (int i = 0; i < 241; ++i)
        series << (i % 2 ? 1.0f : -3.0f);
    setDDX(series);
    const QImage image = paint(*chart);
    const float top = 302 + UtilView::GetSysFontHeight2(13);
    const int y0 = int(top + (400 - top) * 0.75f - 1);
    EXPECT_EQ(barPixels(image, 302, int(top) - 1), 0);
    int greenAbove = 0;
    int redBelow = 0;
    for (int y = int(top); y < 400; ++y) {
        for (int x = 0; x < 320; ++x) {
            const QColor c = image.pixelColor(x, y);
            greenAbove += y < y0 - 1 && looksLike(c, false, true, false);
            redBelow += y > y0 + 1 && looksLike(c, true, false, false);
        }
    }
    EXPECT_EQ(greenAbove, 0);
    EXPECT_EQ(redBelow, 0);
    EXPECT_GT(barPixels(image, y0 + 2, 400), 100) << "green bars below the line";
    EXPECT_GT(barPixels(image, int(top), y0 - 1), 100) << "red bars above it";
}

TEST_F(Level2MinViewTest, DDXPaneAllZeroAndOverLong)
{
    stockDay();
    // All zero: a dashed zero line in the middle of the pane, no bars.
    setDDX(QList<float>(241, 0.0f));
    QImage image = paint(*chart);
    saveScreenshot(image, QStringLiteral("level2_minute_chart_ddx_zero"));
    EXPECT_EQ(barPixels(image, 302, 400), 0);
    const float top = 302 + UtilView::GetSysFontHeight2(13);
    const int y0 = int(MinuteL2View::ddxZeroLineY(top, 400, 0, 0));
    int grid = 0;
    for (int x = 0; x < 320; ++x)
        grid += lit(image, x, y0, 30) || lit(image, x, y0 + 1, 30);
    EXPECT_GT(grid, 80);

    // 300 values on a day of 241 points: nothing beyond the pane.
    QList<float> longSeries;
    for (int i = 0; i < 300; ++i)
        longSeries << (i % 3 == 0 ? -0.5f : 1.5f);
    setDDX(longSeries);
    image = paint(*chart);
    saveScreenshot(image, QStringLiteral("level2_minute_chart_ddx"));
    EXPECT_GT(barPixels(image, 302, 400), 500);
    EXPECT_EQ(barPixels(image, 200, 300), 0);
    // Bars stop at the last point of the day.
    int right = 0;
    for (int y = 302; y < 400; ++y)
        right += looksLike(image.pixelColor(319, y), true, false, false);
    EXPECT_LE(right, 2);
    EXPECT_EQ(caption1(), QStringLiteral("DDX:1.500"));
}

TEST_F(Level2MinViewTest, CaptionsOfTheSelectedOrLastMinute)
{
    stockDay();
    EXPECT_EQ(chart->getMinDDX(), QStringLiteral("DDX:0.000"));
    EXPECT_EQ(chart->getVolDiff(), QStringLiteral("单数差:"));
    auto capital = std::make_unique<CapitalInfoItem>();
    capital->dc = -42;
    capital->ddx = 1234;
    engine()->capitalinfoitem = std::move(capital);
    EXPECT_EQ(chart->getVolDiff(), QStringLiteral("单数差:-42"));
    chart->selindex = 3;
    EXPECT_EQ(chart->getVolDiff(), QStringLiteral("单数差:"));
    chart->drawMinDDXText();
    EXPECT_EQ(caption2(), QStringLiteral("累积:1.234"));

    setDDX({0.25f, -0.5f, 1.0f});
    setDiffer({7, -3, 12});
    const struct {
        int sel;
        const char16_t* ddx;
        const char16_t* sum;
        const char16_t* diff;
    } cases[] = {
        {0, u"DDX:0.250", u"累积:0.250", u"单数差:7"},
        {1, u"DDX:-0.500", u"累积:-0.250", u"单数差:-3"},
        {-1, u"DDX:1.000", u"累积:0.750", u"单数差:12"},
        {50, u"DDX:1.000", u"累积:0.750", u"单数差:12"},  // past the series
    };
    for (const auto& c : cases) {
        chart->selindex = c.sel;
        chart->techtype = 0;
        chart->changeL2TechVal();
        EXPECT_EQ(caption1(), QString::fromUtf16(c.ddx)) << c.sel;
        EXPECT_EQ(caption2(), QString::fromUtf16(c.sum)) << c.sel;
        chart->techtype = 1;
        chart->changeL2TechVal();
        EXPECT_EQ(caption1(), QString::fromUtf16(c.diff)) << c.sel;
    }

    QList<Level2MinBuySellVolItem> vols(3);
    vols[2].numbuy = 12345;
    vols[2].numsell = 800;
    engine()->level2minbuysellvollist = vols;
    chart->selindex = -1;
    chart->techtype = 2;
    chart->changeL2TechVal();
    EXPECT_TRUE(caption1().startsWith(QStringLiteral("总买 "))) << caption1().toStdString();
    EXPECT_EQ(caption2(), QStringLiteral("总卖 800"));
    EXPECT_EQ(chart->l2TechView()->clr1, QColor(Qt::red));
}

TEST_F(Level2MinViewTest, BuySellPaneDrawsTheFirst241)
{
    stockDay();
    QList<Level2MinBuySellVolItem> vols(300);
    for (int i = 0; i < 300; ++i) {
        vols[i].numbuy = 1000 + 10 * i;
        vols[i].numsell = 4000 - 10 * i;
    }
    engine()->level2minbuysellvollist = vols;
    chart->swicthTech(2);
    const QImage image = paint(*chart);
    saveScreenshot(image, QStringLiteral("level2_minute_chart_buysell"));
    EXPECT_GT(barPixels(image, 302, 400), 200);
    EXPECT_EQ(barPixels(image, 200, 300), 0);
}

TEST_F(Level2MinViewTest, TapsCycleThePanesAndAskForMissingSeries)
{
    stockDay();
    const PointF pane(100, 350);
    const auto requests = [] {
        return std::array<qsizetype, 3>{klinetest::queuedBodies(2922).size(),
                                        klinetest::queuedBodies(2923).size(),
                                        klinetest::queuedBodies(2924).size()};
    };
    // Busy from creation: nothing.
    chart->tapPane(pane);
    EXPECT_EQ(chart->techtype, 0);

    setDDX({0.1f});
    engine()->observer->fireLevel2MinDDX();
    EXPECT_FALSE(chart->isbusy);
    chart->tapPane(PointF(100, 250));  // the volume pane
    EXPECT_EQ(chart->techtype, 0);
    chart->tapPane(pane);
    EXPECT_EQ(chart->techtype, 1);
    EXPECT_TRUE(chart->isbusy);
    EXPECT_EQ(requests(), (std::array<qsizetype, 3>{0, 1, 0}));
    chart->tapPane(pane);  // still fetching
    EXPECT_EQ(chart->techtype, 1);

    setDiffer({1});
    engine()->observer->fireLevel2MinDiffer();
    chart->tapPane(pane);
    EXPECT_EQ(chart->techtype, 2);
    engine()->level2minbuysellvollist = QList<Level2MinBuySellVolItem>(1);
    engine()->observer->fireLevel2BuySellVol();
    chart->tapPane(pane);
    EXPECT_EQ(chart->techtype, 0);
    EXPECT_EQ(requests()[2], 1);
    EXPECT_FALSE(chart->isbusy);  // the DDX series was there

    // Without a current code the pane does not advance.
    engine()->stk_code.clear();
    chart->tapPane(pane);
    EXPECT_EQ(chart->techtype, 0);
    chart->reset();
    EXPECT_TRUE(chart->isbusy);
}

} // namespace

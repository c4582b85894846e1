// Indicator framework: the rebuild of all ten calculators, the choice of raw
// or adjusted prices, the screen frame of the range operations, and the
// moving averages of close and volume.
#include "market/model/TechLineSet.h"

#include "util/Util.h"

#include <gtest/gtest.h>

namespace {

// Packed amount with exponent bits 01: the mantissa times 16.
constexpr int linePackedTimes16(int mantissa)
{
    // The mantissa has to stay below 2^30, or it would spill into the two exponent bits at the
    // top. For example 1000 becomes 0x400003E8, which the volume tests expect to be read as
    // 16,000. The OR is done unsigned and converted back at the end.
    return int(0x40000000u | unsigned(mantissa));
}

// Volume is set to the same number as the close, so one list of expected averages can serve both
// the price and the volume calculator.
QList<KLineItem> barsWithCloses(std::initializer_list<int> closes)
{
    QList<KLineItem> bars;
    int date = 20240101;
    for (int c : closes) {
        KLineItem k;
        k.ktype = 7;
        k.date = date++;
        k.open = k.high = k.low = k.close = c;
        k.vol = c;
        bars.append(k);
    }
    return bars;
}

// Each close is 10 above the last, with the high and low 5 either side: bar 0 spans 995 to 1005,
// bar 1 spans 1005 to 1015. The volume is flat at 500, which the volume range test depends on.
QList<KLineItem> risingBars(int n)
{
    QList<KLineItem> bars;
    for (int i = 0; i < n; ++i) {
        KLineItem k;
        k.ktype = 7;
        k.date = 20240101 + i;
        k.close = 1000 + 10 * i;
        k.high = k.close + 5;
        k.low = k.close - 5;
        k.open = k.close;
        k.vol = 500;
        bars.append(k);
    }
    return bars;
}

// --- Rebuild ---------------------------------------------------------------------------

TEST(TechLineRebuild, NoSeriesLeavesTenEmptyCalculators)
{
    // Both ways of having no data are covered, a null series and an empty list. The list is
    // allocated on the heap so that the loop body can treat both alike and delete whichever it was
    // given.
    for (const QList<KLineItem>* series : {static_cast<const QList<KLineItem>*>(nullptr),
                                           static_cast<const QList<KLineItem>*>(new QList<KLineItem>)}) {
        TechLineSet set;
        set._calcKTech(7, series, nullptr, 1, kERNone);
        // This is an ASSERT because the checks below dereference all ten pointers.
        ASSERT_TRUE(set.m_ma && set.m_cci && set.m_bias && set.m_rsi && set.m_kdj && set.m_macd
                    && set.m_vol && set.m_boll && set.m_wr && set.m_dma);
        EXPECT_EQ(set.m_ma->getValue(0), nullptr);
        EXPECT_EQ(set.m_vol->getValue(0), nullptr);
        EXPECT_EQ(set.m_macd->getValue(0), nullptr);
        EXPECT_EQ(set.m_kdj->getValue(0), nullptr);
        EXPECT_EQ(set.m_rsi->getValue(0), nullptr);
        EXPECT_EQ(set.m_boll->getValue(0), nullptr);
        EXPECT_EQ(set.m_bias->getValue(0), nullptr);
        EXPECT_EQ(set.m_cci->getValue(0), nullptr);
        EXPECT_EQ(set.m_wr->getValue(0), nullptr);
        EXPECT_EQ(set.m_dma->getValue(0), nullptr);
        // The sevens are markers: a refused range must leave the caller's variables as they were,
        // which the comparisons after the calls confirm.
        float max = 7.0f, min = 7.0f;
        qint64 vmax = 7, vmin = 7;
        EXPECT_FALSE(set.m_macd->getMaxMinInfo(0, 0, &max, &min));
        EXPECT_FALSE(set.m_kdj->getMaxMinInfo(0, 0, &max, &min));
        EXPECT_FALSE(set.m_boll->getMaxMinInfo(0, 0, &max, &min));
        EXPECT_FALSE(set.m_bias->getMaxMinInfo(0, 0, &max, &min));
        EXPECT_FALSE(set.m_cci->getMaxMinInfo(0, 0, &max, &min));
        EXPECT_FALSE(set.m_wr->getMaxMinInfo(0, 0, &max, &min));
        EXPECT_FALSE(set.m_dma->getMaxMinInfo(0, 0, &max, &min));
        EXPECT_FALSE(set.m_vol->getMaxMinInfo(0, 0, &vmax, &vmin, false));
        EXPECT_EQ(max, 7.0f);
        EXPECT_EQ(vmax, 7);
        // Deleting a null pointer does nothing, so the first pass needs no special case.
        delete series;
    }
}

// With 70 bars the valid rows are 0 to 69, so 70 and -1 probe just outside each end. A null row is
// how getValue reports a bad index, and callers have to check for it.
TEST(TechLineRebuild, EveryCalculatorGetsOneRowPerBarAndIsReplacedEachTime)
{
    QList<KLineItem> bars = risingBars(70);
    TechLineSet set;
    set._calcKTech(7, &bars, nullptr, 1, kERNone);
    EXPECT_EQ(set.m_ma->m_maValue.size(), 70);
    EXPECT_EQ(set.m_vol->m_VolValue.size(), 70);
    EXPECT_EQ(set.m_macd->m_macdValue.size(), 70);
    EXPECT_EQ(set.m_kdj->m_kdjValue.size(), 70);
    EXPECT_EQ(set.m_rsi->m_rsiValue.size(), 70);
    EXPECT_EQ(set.m_boll->m_BollValue.size(), 70);
    EXPECT_EQ(set.m_bias->m_biasValue.size(), 70);
    EXPECT_EQ(set.m_cci->m_cciValue.size(), 70);
    EXPECT_EQ(set.m_wr->m_WRValue.size(), 70);
    EXPECT_EQ(set.m_dma->m_DMAValue.size(), 70);
    EXPECT_NE(set.m_ma->getValue(69), nullptr);
    EXPECT_EQ(set.m_ma->getValue(70), nullptr);
    EXPECT_EQ(set.m_ma->getValue(-1), nullptr);
    EXPECT_EQ(set.m_ma->m_klines.size(), 70);

    // Shrinking the series exposes rows left from the first rebuild: keeping them would give 80
    // rows if the new ones were appended, or 70 if the old ones stayed in place.
    bars.resize(10);
    set._calcKTech(7, &bars, nullptr, 1, kERNone);
    EXPECT_EQ(set.m_ma->m_maValue.size(), 10);
    EXPECT_EQ(set.m_dma->m_DMAValue.size(), 10);
}

// calculate has to drop its earlier rows before adding new ones, otherwise the second call would
// leave 6 rows for 3 bars. The calculators are used directly here, so nothing but calculate itself
// can do the clearing.
TEST(TechLineRebuild, CalculatingTwiceDoesNotDoubleTheRows)
{
    CMA ma;
    ma.m_klines = barsWithCloses({10, 20, 30});
    ma.calculate(1, kERNone, 7);
    ma.calculate(1, kERNone, 7);
    EXPECT_EQ(ma.m_maValue.size(), 3);
    CRSI rsi;
    rsi.m_klines = ma.m_klines;
    rsi.calculate(1, kERNone, 7);
    rsi.calculate(1, kERNone, 7);
    EXPECT_EQ(rsi.m_rsiValue.size(), 3);
}

TEST(TechLineRebuild, RowsDescribeTheSeriesOfTheRebuildOnly)
{
    QList<KLineItem> bars = barsWithCloses({10, 20, 30});
    TechLineSet set;
    set._calcKTech(7, &bars, nullptr, 1, kERNone);
    // The calculators must hold their own list. If they looked at the caller's, the size would now
    // be 4 and the first close 999. Because QList detaches on write, a plain copy of the list is
    // enough to keep them apart.
    bars.append(bars.last());  // a later merge of the engine's series
    bars[0].close = 999;
    EXPECT_EQ(set.m_ma->m_klines.size(), 3);
    EXPECT_EQ(set.m_ma->m_klines.at(0).close, 10);
    EXPECT_EQ(set.m_ma->getValue(3), nullptr);
}

// Adjusted prices only for day bars, an adjusted mode, and a security type
// other than 0 and 8.
TEST(TechLineRebuild, AdjustedOrRawPricesByCycleModeAndType)
{
    // Raw and adjusted figures all differ (1000 against 500 and 300), so the average shows which
    // field was read. The two bars are equal, which makes the average at bar 1 the price itself.
    QList<KLineItem> bars = barsWithCloses({1000, 1000});
    for (KLineItem& k : bars) {
        k.erclose = 500;
        k.ervol = 300;
    }
    struct Case {
        int cycle, mode, type;
        float ma, vol;
    };
    // The first two rows meet all three conditions. Each later row breaks exactly one: the mode,
    // then the cycle (5 and 8), then the type (0 and 8).
    const Case cases[] = {
        {7, kERForward, 1, 500.0f, 300.0f},
        {7, kERBackward, 2, 500.0f, 300.0f},
        {7, kERNone, 1, 1000.0f, 1000.0f},
        {5, kERForward, 1, 1000.0f, 1000.0f},
        {8, kERForward, 1, 1000.0f, 1000.0f},
        {7, kERForward, 0, 1000.0f, 1000.0f},
        {7, kERForward, 8, 1000.0f, 1000.0f},
    };
    for (const Case& c : cases) {
        TechLineSet set;
        set._calcKTech(c.cycle, &bars, nullptr, c.type, c.mode);
        EXPECT_EQ(set.m_ma->getValue(1)->dMA1, c.ma) << c.cycle << " " << c.mode << " " << c.type;
        EXPECT_EQ(set.m_vol->getValue(1)->dMA1, c.vol) << c.cycle << " " << c.mode << " " << c.type;
        // A calculator on its own decides the same way.
        CMA ma;
        ma.m_klines = bars;
        // The argument order differs from _calcKTech: here type comes first and cycle last. All
        // are plain integers in this test, so a swap would still compile.
        ma.calculate(c.type, c.mode, c.cycle);
        EXPECT_EQ(ma.getValue(1)->dMA1, c.ma);
    }
}

// --- Screen frame ---------------------------------------------------------------------------

TEST(TechLineFrame, CountAndOffsetSelectTheBarsOnScreen)
{
    // W&R values are 0 before bar 14: a frame that starts later sees none.
    QList<KLineItem> bars = risingBars(150);
    // A close at the lowest low of its window gives W&R 100: on bar 80 and
    // bar 139 inside the frame of 60 bars hiding 10, and on bar 140 outside.
    for (int i : {80, 139, 140})
        bars[i].close = bars[i].low = 0;
    TechLineSet set;
    set._calcKTech(7, &bars, nullptr, 1, kERNone);
    struct Case {
        int count, offset;
        bool ok;
        qsizetype first, last;
    };
    // A frame runs from size - offset - count to size - offset - 1. With 150 bars, 60/10 gives 150
    // - 10 - 60 = 80 up to 139. 60/91 and 151/0 would both start at -1 and are refused rather than
    // clipped, as are negative counts and offsets.
    const Case cases[] = {
        {60, 10, true, 80, 139},
        {60, 90, true, 0, 59},
        {60, 91, false, 0, 0},
        {150, 0, true, 0, 149},
        {151, 0, false, 0, 0},
        {-1, 0, false, 0, 0},
        {10, -1, false, 0, 0},
    };
    for (const Case& c : cases) {
        float max = -1.0f, min = -1.0f;
        const bool ok = set.m_wr->getMaxMinInfo(c.count, c.offset, &max, &min);
        EXPECT_EQ(ok, c.ok) << c.count << "/" << c.offset;
        if (!ok) {
            EXPECT_EQ(max, -1.0f);
            continue;
        }
        // The expected extremes are found by walking the frame row by row over both W&R values,
        // independently of getMaxMinInfo.
        float emax = 0, emin = 0;
        for (qsizetype i = c.first; i <= c.last; ++i) {
            const WR_VALUE* row = set.m_wr->getValue(int(i));
            const float hi = std::max(row->m_fWRVal1, row->m_fWRVal2);
            const float lo = std::min(row->m_fWRVal1, row->m_fWRVal2);
            // The first row seeds both extremes; starting from 0 would hide a minimum that lies
            // above 0.
            if (i == c.first || hi > emax)
                emax = hi;
            if (i == c.first || lo < emin)
                emin = lo;
        }
        EXPECT_EQ(max, emax) << c.count << "/" << c.offset;
        EXPECT_EQ(min, emin) << c.count << "/" << c.offset;
    }
    // The loop compares the calculator with its own rows, so this adds a fixed figure. On bar 80
    // the close equals the window's low of 0, so the distance from the high is the full range, 100
    // percent.
    float max = 0, min = 0;
    ASSERT_TRUE(set.m_wr->getMaxMinInfo(60, 10, &max, &min));
    EXPECT_EQ(max, 100.0f);  // bars 80 and 139 are inside
}

// True from these two calculators does not mean that max and min were filled in. Callers must
// initialise them before the call.
TEST(TechLineFrame, BaseAndMAAnswerYesWithoutWriting)
{
    QList<KLineItem> bars = risingBars(10);
    TechLineSet set;
    set._calcKTech(7, &bars, nullptr, 1, kERNone);
    float max = -1.0f, min = -1.0f;
    EXPECT_TRUE(set.m_ma->getMaxMinInfo(5, 0, &max, &min));
    EXPECT_TRUE(set.m_rsi->getMaxMinInfo(5, 0, &max, &min));
    EXPECT_EQ(max, -1.0f);
    EXPECT_EQ(min, -1.0f);
}

// --- Moving averages -------------------------------------------------------------------

TEST(MovingAverage, PartialAveragesBeforeThePeriodIsFull)
{
    CMA ma;
    ma.m_klines = barsWithCloses({10, 20, 30});
    ma.calculate(1, kERNone, 7);
    // Until a window is full the sum is divided by the bars seen so far: 10 / 1, 30 / 2, 60 / 3.
    // Three bars fill none of the four windows, so all four averages agree.
    const float expected[] = {10.0f, 15.0f, 20.0f};
    for (int i = 0; i < 3; ++i) {
        const MA_VALUE* row = ma.getValue(i);
        EXPECT_EQ(row->dMA1, expected[i]) << i;
        EXPECT_EQ(row->dMA2, expected[i]) << i;
        EXPECT_EQ(row->dMA3, expected[i]) << i;
        EXPECT_EQ(row->dMA4, expected[i]) << i;
    }
}

TEST(MovingAverage, FirstBarLeavesTheFiveBarWindowOnTheSixth)
{
    CMA ma;
    // The large first close makes a late or missed removal obvious: keeping it in the sixth sum
    // would give 1200 / 5 = 240 instead of 40.
    ma.m_klines = barsWithCloses({1000, 20, 30, 40, 50, 60});
    ma.calculate(1, kERNone, 7);
    EXPECT_EQ(ma.getValue(4)->dMA1, 228.0f);  // (1000 + 20 + 30 + 40 + 50) / 5
    EXPECT_EQ(ma.getValue(5)->dMA1, 40.0f);   // (20 + 30 + 40 + 50 + 60) / 5
    EXPECT_EQ(ma.getValue(5)->dMA2, 200.0f);  // six bars so far
}

TEST(MovingAverage, TextRoundsToAWholeRawPriceOfTheCurrentSecurity)
{
    MA_VALUE row;
    row.dMA1 = 1234.5f;   // 1235 -> 12.35
    row.dMA2 = 1234.49f;  // 1234 -> 12.34
    row.dMA3 = 0.4f;      // 0 -> no price
    // A float cannot hold this value exactly; the nearest is 123456792, or 1234567.92 as a price.
    // The expected text has no decimals and drops the fraction rather than rounding up to 1234568.
    row.dMA4 = 123456789.0f;
    EXPECT_EQ(row.getMa1String(), QStringLiteral("12.35"));
    EXPECT_EQ(row.getMa2String(), QStringLiteral("12.34"));
    EXPECT_EQ(row.getMa3String(), QStringLiteral("--"));
    EXPECT_EQ(row.getMa4String(), QStringLiteral("1234567"));
    // The getter also leaves its text in the row's own member.
    EXPECT_EQ(row.strma1, QStringLiteral("12.35"));
    EXPECT_EQ(row.getMa2Color(), (Color{0.87f, 0.23f, 0.84f, 1.0f}));
}

TEST(VolumeAverage, AveragesTheUnpackedVolume)
{
    QList<KLineItem> bars = barsWithCloses({10, 10});
    // Averaged without unpacking, the first bar would count as 1,073,742,824. Unpacked, the second
    // row is (16,000 + 8,000) / 2 = 12,000.
    bars[0].vol = linePackedTimes16(1000);  // 16,000
    bars[1].vol = 8000;
    CVolume vol;
    vol.m_klines = bars;
    vol.calculate(1, kERNone, 7);
    EXPECT_EQ(vol.getValue(0)->dMA1, 16000.0f);
    EXPECT_EQ(vol.getValue(1)->dMA1, 12000.0f);
}

TEST(VolumeAverage, RangeOverTheBarsWithOneAddedWhenFlat)
{
    QList<KLineItem> bars = risingBars(20);  // every volume 500
    CVolume vol;
    vol.m_klines = bars;
    vol.calculate(1, kERNone, 7);
    qint64 max = 0, min = 0;
    // All volumes are 500, so the maximum is raised by one to keep the range from having zero
    // height.
    ASSERT_TRUE(vol.getMaxMinInfo(20, 0, &max, &min, false));
    EXPECT_EQ(max, 501);
    EXPECT_EQ(min, 500);

    // The bars are changed without a new calculate, and the results below still follow: the range
    // is read from m_klines, not from the average rows.
    vol.m_klines[3].vol = linePackedTimes16(1000);  // unpacked 16,000
    vol.m_klines[4].ervol = 7;
    ASSERT_TRUE(vol.getMaxMinInfo(20, 0, &max, &min, false));
    EXPECT_EQ(max, 16000);
    EXPECT_EQ(min, 500);
    ASSERT_TRUE(vol.getMaxMinInfo(10, 0, &max, &min, false));  // bars 10..19
    EXPECT_EQ(max, 501);
    // The last argument selects ervol. The frame starts at 20 - 16 = 4, the bar just given 7,
    // while the others still have 0.
    ASSERT_TRUE(vol.getMaxMinInfo(16, 0, &max, &min, true));   // bars 4..19, adjusted
    EXPECT_EQ(max, 7);
    EXPECT_EQ(min, 0);
    EXPECT_FALSE(vol.getMaxMinInfo(21, 0, &max, &min, false));
}

} // namespace

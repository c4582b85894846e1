// BOLL, BIAS, CCI, W&R and DMA: first values, the truncating sum of squares,
// guarded divisions, and the range rules.
#include "market/model/TechLineBIAS.h"
#include "market/model/TechLineBOLL.h"
#include "market/model/TechLineCCI.h"
#include "market/model/TechLineDMA.h"
#include "market/model/TechLineWR.h"

#include "util/Util.h"

#include "TechLineTestBars.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using techtest::Bar;
using techtest::barsOf;
using techtest::closes;
using techtest::constant;

QList<KLineItem> rising(int n)
{
    std::vector<Bar> v;
    for (int i = 0; i < n; ++i) {
        const int c = 1000 + 10 * i;
        v.push_back({c + 5, c - 5, c});
    }
    return barsOf(v);
}

// --- BOLL -----------------------------------------------------------------------------------

TEST(BOLL, ConstantCloseGivesBandsFromBar26AndTheirRange)
{
    CBOLL boll;
    boll.m_klines = constant(1050, 30);  // the current security: 2 decimals
    boll.calculate(1, kERNone, 7);
    for (int i = 0; i <= 25; ++i) {
        const BOLL_VALUE* row = boll.getValue(i);
        EXPECT_EQ(row->m_fMidVal, 0.0f) << i;
        EXPECT_EQ(row->m_fUpperVal, 0.0f) << i;
        EXPECT_EQ(row->m_fLowerVal, 0.0f) << i;
    }
    for (int i = 26; i <= 29; ++i) {
        const BOLL_VALUE* row = boll.getValue(i);
        EXPECT_EQ(row->m_fMidVal, 10.5f) << i;
        EXPECT_EQ(row->m_fUpperVal, 10.5f) << i;
        EXPECT_EQ(row->m_fLowerVal, 10.5f) << i;
    }
    EXPECT_EQ(boll.getValue(26)->getStrMidVal(), QStringLiteral("10.500"));

    float max = 0, min = 0;
    ASSERT_TRUE(boll.getMaxMinInfo(30, 0, &max, &min));
    EXPECT_EQ(max, 10.5f);  // the zero rows count for the maximum ...
    EXPECT_EQ(min, 10.5f);  // ... but not for the minimum
    ASSERT_TRUE(boll.getMaxMinInfo(26, 4, &max, &min));  // bars 0..25
    EXPECT_EQ(max, 0.0f);
    EXPECT_EQ(min, 999999.0f);
}

TEST(BOLL, SumOfSquaresDropsItsFractionAfterEveryAddition)
{
    // Window of bar 26: twenty-five closes of 100 and one of 101. Every
    // squared deviation is below 1, so the truncated sum stays 0 and the
    // bands close on the middle line (an exact variance would open them).
    std::vector<Bar> list(27, Bar{100, 100, 100});
    list[26] = Bar{101, 101, 101};
    CBOLL boll;
    boll.m_klines = barsOf(list);
    boll.calculate(1, kERNone, 7);
    const BOLL_VALUE* row = boll.getValue(26);
    EXPECT_EQ(row->m_fMidVal, 1.00038457f);
    EXPECT_EQ(row->m_fUpperVal, 1.00038457f);
    EXPECT_EQ(row->m_fLowerVal, 1.00038457f);
}

TEST(BOLL, BandsAreTwoStandardDeviationsWide)
{
    // Closes alternating 90 and 110 around 100: each squared deviation is
    // exactly 100, the deviation 10, so the bands are 100 -+ 20 raw units.
    std::vector<Bar> list;
    for (int i = 0; i < 27; ++i) {
        const int c = i % 2 ? 110 : 90;
        list.push_back({c, c, c});
    }
    CBOLL boll;
    boll.m_klines = barsOf(list);
    boll.calculate(1, kERNone, 7);
    const BOLL_VALUE* row = boll.getValue(26);  // bars 1..26: 13 of each
    EXPECT_EQ(row->m_fMidVal, 1.0f);
    EXPECT_EQ(row->m_fUpperVal, 1.2f);
    EXPECT_EQ(row->m_fLowerVal, 0.8f);
}

// The bands are in currency units of the security on screen.
class BOLLCurrentSecurity : public ::testing::Test {
protected:
    void TearDown() override { Util::setCurrentSecuritySource({}); }
};

TEST_F(BOLLCurrentSecurity, ScaleFollowsTheCurrentDecimalCount)
{
    CurrentSecurityInfo info;
    info.median = 3;
    Util::setCurrentSecuritySource([info] { return std::optional<CurrentSecurityInfo>(info); });
    CBOLL boll;
    boll.m_klines = constant(1050, 27);
    boll.calculate(1, kERNone, 7);
    EXPECT_EQ(boll.getValue(26)->m_fMidVal, 1.05f);
    EXPECT_EQ(boll.getValue(26)->getStrMidVal(), QStringLiteral("1.050"));
    info.median = 0;
    Util::setCurrentSecuritySource([info] { return std::optional<CurrentSecurityInfo>(info); });
    boll.calculate(1, kERNone, 7);
    EXPECT_EQ(boll.getValue(26)->m_fMidVal, 1050.0f);
}

// --- BIAS -----------------------------------------------------------------------------------

TEST(BIAS, ZeroOnTheFirstBarAndWhenTheCloseIsItsAverage)
{
    CBIAS bias;
    bias.m_klines = closes({1000, 1200, 1100});
    bias.calculate(1, kERNone, 7);
    for (float v : {bias.getValue(0)->dBIAS1, bias.getValue(0)->dBIAS2, bias.getValue(0)->dBIAS3})
        EXPECT_EQ(v, 0.0f);
    EXPECT_EQ(bias.getValue(2)->dBIAS1, 0.0f);  // 1100 is the average of the three
    EXPECT_EQ(bias.getValue(1)->dBIAS1, 9.090909f);  // (1200 - 1100) / 1100 * 100
    EXPECT_EQ(bias.getValue(1)->getBias1String(), QStringLiteral("9.09"));
}

TEST(BIAS, AverageOfZeroGivesZeroNotInfinity)
{
    CBIAS bias;
    bias.m_klines = closes({0, 0, 5, -5});
    bias.calculate(1, kERNone, 7);
    for (int i = 0; i < 4; ++i) {
        BIAS_VALUE* row = bias.getValue(i);
        EXPECT_TRUE(std::isfinite(row->dBIAS1)) << i;
        EXPECT_TRUE(std::isfinite(row->dBIAS2)) << i;
    }
    EXPECT_EQ(bias.getValue(1)->dBIAS1, 0.0f);  // 0 against 0
    EXPECT_EQ(bias.getValue(3)->dBIAS1, 0.0f);  // -5 against 0
    EXPECT_EQ(bias.getValue(3)->getBias1String(), QStringLiteral("0.00"));
}

TEST(BIAS, RangeWithZeroForAnEmptyFrame)
{
    CBIAS bias;
    bias.m_klines = closes({1000, 1200, 1100});
    bias.calculate(1, kERNone, 7);
    float max = 0, min = 0;
    ASSERT_TRUE(bias.getMaxMinInfo(3, 0, &max, &min));
    EXPECT_EQ(max, 9.090909f);
    EXPECT_EQ(min, 0.0f);
    max = min = 3;
    ASSERT_TRUE(bias.getMaxMinInfo(0, 1, &max, &min));
    EXPECT_EQ(max, 0.0f);
    EXPECT_EQ(min, 0.0f);
}

// --- CCI ------------------------------------------------------------------------------------

TEST(CCI, FirstValueOnBar13OverBars0To13)
{
    // Typical prices: thirteen of 100, then 114. Average 101, mean deviation
    // 26 / 14.
    std::vector<Bar> list(13, Bar{100, 100, 100});
    list.push_back({114, 114, 114});
    CCCI cci;
    cci.m_klines = barsOf(list);
    cci.calculate(1, kERNone, 7);
    for (int i = 0; i <= 12; ++i)
        EXPECT_EQ(cci.getValue(i)->dCCI, 0.0f) << i;
    EXPECT_EQ(cci.getValue(13)->dCCI, 466.666687f);
    EXPECT_EQ(cci.getValue(13)->getCCIString(), QStringLiteral("466.67"));
}

TEST(CCI, TypicalPriceIsAnIntegerDivisionAndFlatPricesGiveZero)
{
    // (101 + 100 + 100) / 3 truncates to 100, like the other bars: the
    // mean deviation is 0 and the value is 0, not a division by zero.
    std::vector<Bar> list(20, Bar{100, 100, 100});
    list[15] = Bar{101, 100, 100};
    CCCI cci;
    cci.m_klines = barsOf(list);
    cci.calculate(1, kERNone, 7);
    for (int i = 13; i < 20; ++i)
        EXPECT_EQ(cci.getValue(i)->dCCI, 0.0f) << i;
    EXPECT_EQ(cci.getValue(19)->getCCIString(), QStringLiteral("0.00"));
}

TEST(CCI, RangeStartsFromTheWideBounds)
{
    CCCI cci;
    cci.m_klines = constant(100, 5);
    cci.calculate(1, kERNone, 7);
    float max = 0, min = 0;
    ASSERT_TRUE(cci.getMaxMinInfo(0, 0, &max, &min));
    EXPECT_EQ(max, -9999999.0f);
    EXPECT_EQ(min, 9999999.0f);
    ASSERT_TRUE(cci.getMaxMinInfo(5, 0, &max, &min));
    EXPECT_EQ(max, 0.0f);
    EXPECT_EQ(min, 0.0f);
}

// --- W&R -------------------------------------------------------------------------------------

TEST(WR, CloseAtTheHighIsZeroAndAtTheLowIsOneHundred)
{
    QList<KLineItem> bars = rising(30);
    CWR wr;
    wr.m_klines = bars;
    wr.calculate(1, kERNone, 7);
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(wr.getValue(i)->m_fWRVal1, 0.0f) << i;
    for (int i = 0; i < 28; ++i)
        EXPECT_EQ(wr.getValue(i)->m_fWRVal2, 0.0f) << i;
    // Bar 14: highest high 1145, lowest low 1005 (bar 1), close 1140.
    EXPECT_EQ(wr.getValue(14)->m_fWRVal1, 3.57142854f);
    EXPECT_EQ(wr.getValue(14)->getStrWRVal1(), QStringLiteral("3.57"));

    bars[20].close = bars[20].high;
    bars[21].close = bars[21].low = 0;
    wr.m_klines = bars;
    wr.calculate(1, kERNone, 7);
    EXPECT_EQ(wr.getValue(20)->m_fWRVal1, 0.0f);
    EXPECT_EQ(wr.getValue(21)->m_fWRVal1, 100.0f);
    EXPECT_EQ(wr.getValue(21)->getStrWRVal1(), QStringLiteral("100.00"));
}

TEST(WR, FlatWindowWithACloseOffItGivesZero)
{
    // High equal to low on every bar, close below them: a range of 0.
    CWR wr;
    wr.m_klines = barsOf(std::vector<Bar>(20, Bar{100, 100, 90}));
    wr.calculate(1, kERNone, 7);
    EXPECT_EQ(wr.getValue(15)->m_fWRVal1, 0.0f);
    EXPECT_EQ(wr.getValue(15)->getStrWRVal1(), QStringLiteral("0.00"));
}

// --- DMA --------------------------------------------------------------------------------------

TEST(DMA, DifferenceFromBar50AndItsAverageFromBar60)
{
    // Rising by 10 a bar: the 10-bar average lags by 45, the 50-bar one by
    // 245, so the difference is 200 / 100 = 2 on every bar from 50.
    CDMA dma;
    dma.m_klines = rising(70);
    dma.calculate(1, kERNone, 7);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(dma.getValue(i)->m_fDDDVal, 0.0f) << i;
    for (int i = 0; i < 60; ++i)
        EXPECT_EQ(dma.getValue(i)->m_fAMAVal, 0.0f) << i;
    for (int i = 50; i < 70; ++i)
        EXPECT_EQ(dma.getValue(i)->m_fDDDVal, 2.0f) << i;
    for (int i = 60; i < 70; ++i)
        EXPECT_EQ(dma.getValue(i)->m_fAMAVal, 2.0f) << i;
    EXPECT_EQ(dma.getValue(60)->getStrDDDVal(), QStringLiteral("2.00"));
    EXPECT_EQ(dma.getValue(60)->getStrAMAVal(), QStringLiteral("2.00"));

    float max = 0, min = 0;
    ASSERT_TRUE(dma.getMaxMinInfo(15, 0, &max, &min));  // bars 55..69
    EXPECT_EQ(max, 2.0f);
    EXPECT_EQ(min, 0.0f);
}

} // namespace

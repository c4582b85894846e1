// MACD, KDJ and RSI: seeds, first values, windows, scale and ranges.
#include "market/model/TechLineKDJ.h"
#include "market/model/TechLineMACD.h"
#include "market/model/TechLineRSI.h"

#include "TechLineTestBars.h"

#include <gtest/gtest.h>

namespace {

using techtest::Bar;
using techtest::barsOf;
using techtest::closes;
using techtest::constant;

// --- MACD ---------------------------------------------------------------------------------

TEST(MACD, FirstBarSeedsBothAveragesWithThePrice)
{
    CMACD macd;
    macd.m_klines = closes({1234, 1300});
    macd.calculate(1, kERNone, 7);
    const MACD_VALUE* row = macd.getValue(0);
    EXPECT_EQ(row->dEMA1, 12.34f);
    EXPECT_EQ(row->dEMA2, 12.34f);
    EXPECT_EQ(row->dDIF, 0.0f);
    EXPECT_EQ(row->dDEA, 0.0f);
}

// 1050 becomes 10.5, which a float holds exactly. Both averages start there and must stay equal
// over all 100 bars, because the comparisons with zero allow no rounding drift.
TEST(MACD, ConstantPriceKeepsDifAndDeaAtZero)
{
    CMACD macd;
    macd.m_klines = constant(1050, 100);
    macd.calculate(1, kERNone, 7);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(macd.getValue(i)->dDIF, 0.0f) << i;
        EXPECT_EQ(macd.getValue(i)->dDEA, 0.0f) << i;
    }
    EXPECT_EQ(macd.getValue(99)->getDifString(), QStringLiteral("0.000"));
    // The field is read only after getDifString() has run on the same row, so this checks the two
    // in that order, not the field on its own.
    EXPECT_EQ(macd.getValue(99)->strdif, QStringLiteral("0.000"));
}

TEST(MACD, ScaleIsTheStaticDecimalCountOrOneHundred)
{
    CMACD macd;
    macd.m_klines = closes({1500});
    macd.calculate(1, kERNone, 7);
    EXPECT_EQ(macd.getValue(0)->dEMA1, 15.0f);  // no static data: / 100

    // Three decimals divide by 1000, so 1500 becomes 1.5. The bars are the same as before, so rows
    // kept on the strength of unchanged bars alone would still hold 15.0.
    SecurityStatic three;
    three.median = 3;
    macd.staticData = three;
    macd.calculate(1, kERNone, 7);
    EXPECT_EQ(macd.getValue(0)->dEMA1, 1.5f);
    // A second calculate() replaces the rows instead of appending to them.
    EXPECT_EQ(macd.m_macdValue.size(), 1);

    // Zero is a real decimal count, not a sign of absent data: the divisor is 1 and 1500 stays
    // 1500, with no fallback to 100.
    three.median = 0;
    macd.staticData = three;
    macd.calculate(1, kERNone, 7);
    EXPECT_EQ(macd.getValue(0)->dEMA1, 1500.0f);
}

TEST(MACD, SecondBarFollowsTheSmoothingSteps)
{
    CMACD macd;
    macd.m_klines = closes({1000, 1089});
    macd.calculate(1, kERNone, 7);
    // Prices 10 and 10.89 differ by 0.89. The averages move by 2/13 and 2/27 of that, to 10.1369
    // and 10.0659; DIF is their difference, 0.0710, and DEA moves from 0 by a fifth of it, to
    // 0.0142.
    const MACD_VALUE* row = macd.getValue(1);
    EXPECT_EQ(row->dEMA1, 10.1369228f);
    EXPECT_EQ(row->dEMA2, 10.0659256f);
    EXPECT_EQ(row->dDIF, 0.0709972382f);
    EXPECT_EQ(row->dDEA, 0.0141994478f);
    EXPECT_EQ(macd.getValue(1)->getDifString(), QStringLiteral("0.071"));
    EXPECT_EQ(macd.getValue(1)->getDeaString(), QStringLiteral("0.014"));
}

TEST(MACD, RangeCoversDifDeaAndTheirDoubledDifference)
{
    CMACD macd;
    macd.m_klines = closes({1000, 1089});
    macd.calculate(1, kERNone, 7);
    float max = 0, min = 0;
    ASSERT_TRUE(macd.getMaxMinInfo(2, 0, &max, &min));
    const MACD_VALUE* row = macd.getValue(1);
    // The doubled difference is about 0.1136, above DIF at 0.0710, so it sets the top. Bar 0 is
    // all zeros and sets the bottom.
    EXPECT_EQ(max, 2 * (row->dDIF - row->dDEA));
    EXPECT_EQ(min, 0.0f);
    // A count of zero succeeds and resets the maximum to 0, while a count above the two rows held
    // is refused, not cut down.
    ASSERT_TRUE(macd.getMaxMinInfo(0, 0, &max, &min));
    EXPECT_EQ(max, 0.0f);
    EXPECT_FALSE(macd.getMaxMinInfo(3, 0, &max, &min));
}

// --- KDJ ----------------------------------------------------------------------------------

TEST(KDJ, FirstBarWithEqualHighAndLowHasRsvOneHundred)
{
    CKDJ kdj;
    kdj.m_klines = barsOf({{1001, 1001, 1001}});
    kdj.calculate(1, kERNone, 7);
    // Equal high and low would divide by zero, so RSV is taken as 100. With K and D starting from
    // 50: K = (2 * 50 + 100) / 3 = 66.67, D = (2 * 50 + 66.67) / 3 = 55.56, J = 3K - 2D = 88.89.
    KDJ_VALUE* row = kdj.getValue(0);
    EXPECT_EQ(row->K, 66.666664f);
    EXPECT_EQ(row->D, 55.555553f);
    EXPECT_EQ(row->J, 88.88889f);
    EXPECT_EQ(row->getKString(), QStringLiteral("66.67"));
    EXPECT_EQ(row->getDString(), QStringLiteral("55.56"));
    EXPECT_EQ(row->getJString(), QStringLiteral("88.89"));
    EXPECT_EQ(row->strj, QStringLiteral("88.89"));
}

TEST(KDJ, WindowGrowsToNineBarsFromBarEight)
{
    // With K smoothing off (K days 1) K is the RSV itself. Bar 0 has the
    // lowest low; bars 0..8 still see it, bar 9 no longer does.
    std::vector<Bar> list(12, Bar{2000, 1000, 1500});
    list[0] = Bar{2000, 0, 1500};
    CKDJ kdj;
    kdj.m_nKDays = 1.0f;
    kdj.m_klines = barsOf(list);
    kdj.calculate(1, kERNone, 7);
    for (int i = 0; i <= 8; ++i)
        EXPECT_EQ(kdj.getValue(i)->K, 75.0f) << i;  // (1.5 - 0) / (2 - 0)
    EXPECT_EQ(kdj.getValue(9)->K, 50.0f);           // (1.5 - 1) / (2 - 1)
}

TEST(KDJ, RangeOfKDAndJWithZeroForAnEmptyFrame)
{
    CKDJ kdj;
    kdj.m_klines = barsOf({{1001, 1001, 1001}, {1001, 1001, 1001}});
    kdj.calculate(1, kERNone, 7);
    float max = 0, min = 0;
    // The expected figures are those of bar 0, so the second argument skips bars from the newest
    // end: one skipped, one read.
    ASSERT_TRUE(kdj.getMaxMinInfo(1, 1, &max, &min));
    EXPECT_EQ(max, 88.88889f);
    EXPECT_EQ(min, 55.555553f);
    // Values other than zero show that the call itself writes the zeros.
    max = min = 5;
    ASSERT_TRUE(kdj.getMaxMinInfo(0, 0, &max, &min));
    EXPECT_EQ(max, 0.0f);
    EXPECT_EQ(min, 0.0f);
}

// --- RSI ------------------------------------------------------------------------------------

TEST(RSI, FirstValueOfEachPeriodAfterThatManyChanges)
{
    std::vector<Bar> list;
    for (int i = 0; i < 30; ++i) {
        // The closes change by +31 and -29 in turn, so a full window always holds rises and its
        // RSI cannot be zero by chance: six changes give 93 / 180, about 51.7.
        const int c = 1000 + (i % 2 ? 30 : 0) + i;  // alternating rises and falls
        list.push_back({c, c, c});
    }
    CRSI rsi;
    rsi.m_klines = barsOf(list);
    rsi.calculate(1, kERNone, 7);
    struct Case {
        int period;
        float RSI_VALUE::*value;
    };
    const Case cases[] = {{6, &RSI_VALUE::dRSI1}, {12, &RSI_VALUE::dRSI2}, {24, &RSI_VALUE::dRSI3}};
    for (const Case& c : cases) {
        // Bar i has only i changes behind it, so bars 0 to 5 stay at zero for period 6 and bar 6
        // is the first with a value.
        for (int i = 0; i < c.period; ++i)
            EXPECT_EQ(rsi.getValue(i)->*c.value, 0.0f) << c.period << " bar " << i;
        EXPECT_NE(rsi.getValue(c.period)->*c.value, 0.0f) << c.period;
    }
}

TEST(RSI, RisesOnlyGiveOneHundredAndFlatClosesGiveZero)
{
    CRSI rsi;
    // Seven closes give exactly six changes, all rises: 21 of 21 is 100.
    rsi.m_klines = closes({1000, 1001, 1003, 1006, 1010, 1015, 1021});
    rsi.calculate(1, kERNone, 7);
    EXPECT_EQ(rsi.getValue(6)->dRSI1, 100.0f);
    EXPECT_EQ(rsi.getValue(6)->getRsi1String(), QStringLiteral("100.0"));
    EXPECT_EQ(rsi.getValue(6)->dRSI2, 0.0f);  // fewer than 12 changes
    EXPECT_EQ(rsi.getValue(6)->dRSI3, 0.0f);

    // Bars 6 and 7 have full windows, so their zero comes from the flat closes, where rises and
    // falls sum to 0, and not from too few changes.
    rsi.m_klines = constant(1000, 8);
    rsi.calculate(1, kERNone, 7);
    EXPECT_EQ(rsi.getValue(6)->dRSI1, 0.0f);
    EXPECT_EQ(rsi.getValue(7)->dRSI1, 0.0f);
    EXPECT_EQ(rsi.getValue(7)->getRsi1String(), QStringLiteral("0.00"));
}

TEST(RSI, SharesOfRisesOverTheLastChangesOnly)
{
    // Changes into bar 7, newest first: +10, -20, +30, -10, +10, -20; the
    // fall from bar 0 to bar 1 is the seventh and stays outside RSI6.
    CRSI rsi;
    rsi.m_klines = closes({5000, 1000, 980, 990, 980, 1010, 990, 1000});
    rsi.calculate(1, kERNone, 7);
    // Rises of 50 in 100 points of movement. The sums are plain ones over six changes; a running
    // average would still carry the fall of 4000.
    EXPECT_EQ(rsi.getValue(7)->dRSI1, 50.0f);
    // Bar 6 reaches back to bar 0: rises 40 of 4090.
    EXPECT_EQ(rsi.getValue(6)->dRSI1, 0.977995098f);
    EXPECT_EQ(rsi.getValue(6)->getRsi1String(), QStringLiteral("0.98"));
}

} // namespace

// The calculators compute several bars side by side, replace float sums of
// integers by integer sums where these are exact, and slide window extremes.
// Here every value of all ten indicators is compared, bit for bit, with a
// plain bar-by-bar transcription of the rules, over every series length up
// to 140 bars and over price ranges that take each fast path and each of its
// fallbacks (small stock prices, index prices, and huge swings whose sums
// no longer fit the exact integer range).
#include "market/model/TechLineSet.h"

#include "util/Util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

// Builds random price series, works out the ten indicators with the calculators and again with
// simple loops, and compares the results bit by bit. walk makes a Series, whose four vectors have
// equal length and share the bar index; bars converts it for the calculators, while the plain
// functions read it directly and return one vector of floats per bar. expectRows matches the two
// through a lambda that must list its fields in the column order of the plain function. The later
// tests cover unusual periods, a saturating sum, and what a reused set may keep between
// calculations.
struct Series {
    std::vector<int> high, low, close, vol;
};

// Reproducible random walk: closes around base, steps up to +-step.
Series walk(int n, int base, int step, uint32_t seed)
{
    Series s;
    // The generator's output is fixed by the C++ standard, but that of the standard distributions
    // is not, so numbers are reduced with a plain remainder. The draws for close, high, low and
    // volume must stay in this order, or every series changes.
    std::mt19937_64 rng(seed);
    auto next = [&rng](qint64 range) { return qint64(rng() % quint64(range)); };
    // Leaves room for the high, which can lie step / 2 + 1 above the close: at the top it reaches
    // INT32_MAX - 1 and still fits an int.
    const qint64 top = qint64(INT32_MAX) - step / 2 - 2;
    qint64 close = base;
    for (int i = 0; i < n; ++i) {
        // With step 30 the draw is 0 to 60, so the move is -30 to +30. The sum is formed in 64
        // bits because a step of 1,000,000,000 could take it past the int range before the clamp.
        // The lower bound of 1 keeps closes, and so their averages, above zero.
        close = std::clamp<qint64>(close + next(2 * qint64(step) + 1) - step, 1, top);
        s.close.push_back(int(close));
        s.high.push_back(int(close + next(step / 2 + 2)));
        // A close near 1 minus the draw could be negative, so the low stops at 0.
        s.low.push_back(int(std::max<qint64>(0, close - next(step / 2 + 2))));
        s.vol.push_back(1000 + next(500000));
    }
    return s;
}

QList<KLineItem> bars(const Series& s)
{
    QList<KLineItem> out;
    for (size_t i = 0; i < s.close.size(); ++i) {
        KLineItem k;
        k.ktype = 7;
        // A rising number, not a calendar date: long series run past the days of the month.
        k.date = 20200101 + int(i);
        k.high = s.high[i];
        k.low = s.low[i];
        // A Series has no open price, and none of the plain rules reads one.
        k.open = k.close = s.close[i];
        k.vol = s.vol[i];
        out.append(k);
    }
    return out;
}

// --- Plain transcriptions, one bar after another ---------------------------------

using Rows = std::vector<std::vector<float>>;

// Keeps one running float sum per period, adding the new bar before dropping the old one. Once
// sums pass 2^24 each step rounds and the error is carried on, so neither summing every window
// afresh nor swapping the two steps would give the same bits.
Rows plainMA(const std::vector<float>& v, std::vector<int> periods)
{
    Rows rows(v.size());
    std::vector<float> sum(periods.size(), 0.0f);
    for (size_t i = 0; i < v.size(); ++i) {
        for (size_t k = 0; k < periods.size(); ++k) {
            const size_t n = size_t(periods[k]);
            sum[k] = sum[k] + v[i];
            // Until the window slides, the sum is divided by the number of bars so far. For period
            // 5, bar 4 divides five bars by 5; bar 5 is the first to drop one, v[0].
            if (i < n) {
                rows[i].push_back(sum[k] / float(i + 1));
            } else {
                sum[k] = sum[k] - v[i - n];
                rows[i].push_back(sum[k] / float(n));
            }
        }
    }
    return rows;
}

Rows plainMACD(const Series& s)
{
    Rows rows;
    float e1 = 0, e2 = 0, dif = 0, dea = 0;
    for (size_t i = 0; i < s.close.size(); ++i) {
        const float p = float(s.close[i]) / 100.0f;
        if (i == 0) {
            e1 = e2 = p;
            dif = p - p;
            dea = 0;
        } else {
            // Multiplying before dividing is part of the rule: e1 * (11 / 13) could differ in the
            // last bit. For closes of 1000 and 1130, e1 is (110 + 22.6) / 13 = 10.2 and e2 is (250
            // + 22.6) / 27 = 10.096, so dif is 0.104 and dea, starting from 0, becomes 0.021.
            e1 = (e1 * 11.0f) / 13.0f + (p + p) / 13.0f;
            e2 = (e2 * 25.0f) / 27.0f + (p + p) / 27.0f;
            dif = e1 - e2;
            dea = (dea * 8.0f) / 10.0f + (dif + dif) / 10.0f;
        }
        rows.push_back({e1, e2, dif, dea});
    }
    return rows;
}

Rows plainKDJ(const Series& s, float R)
{
    Rows rows;
    float K = 50, D = 50;
    for (size_t i = 0; i < s.close.size(); ++i) {
        float w = float(i);
        // w is how many bars the window reaches back. For R = 9 it stays at 8 from bar 8 on, a
        // window of nine bars. For R = 9.5, bar 9 still reaches back 9, giving ten bars, but bar
        // 10 gets 8.5, cut to 8, so the window shrinks to nine.
        if (w >= R)
            w = R - 1;
        const size_t start = i - size_t(w);
        // The scale of 1000 cancels out of the ratio below except for rounding, which is why it
        // has to stay. H can start from 0 because no high is negative.
        float L = float(s.low[start]) / 1000.0f;
        float H = 0;
        for (size_t j = start; j <= i; ++j) {
            L = std::min(L, float(s.low[j]) / 1000.0f);
            H = std::max(H, float(s.high[j]) / 1000.0f);
        }
        // A window without a range counts as 100 instead of being divided by zero, so on flat
        // prices K climbs from 50 to 66.7 on the first bar and on towards 100.
        float rsv = 100;
        if (!(double(H - L) < 0.0001))
            rsv = (float(s.close[i]) / 1000.0f - L) * 100 / (H - L);
        K = (K * 2.0f) / 3.0f + rsv / 3.0f;
        // Uses the K just computed, not that of the bar before, so these two lines cannot change
        // places.
        D = (D * 2.0f) / 3.0f + K / 3.0f;
        rows.push_back({K, D, K * 3 + D * (-2)});
    }
    return rows;
}

Rows plainRSI(const Series& s)
{
    Rows rows;
    const int periods[3] = {6, 12, 24};
    for (size_t i = 0; i < s.close.size(); ++i) {
        std::vector<float> row(3, 0.0f);
        float up = 0, down = 0;
        // Walks back from the newest change and notes each result as its period is reached, so one
        // pass serves all three. A row keeps its 0 where fewer changes exist. The sums are built
        // newest first, an order that matters once they round.
        for (size_t j = 1; j <= 24 && j <= i; ++j) {
            const qint64 later = s.close[i - j + 1], earlier = s.close[i - j];
            if (later > earlier)
                up = up + float(later - earlier);
            else
                down = down + float(earlier - later);
            for (int k = 0; k < 3; ++k) {
                // Rises of 30 and falls of 10 give 3000 / 40 = 75. If no close changed, both sums
                // are 0 and the result is 0 rather than 0 / 0.
                if (int(j) == periods[k])
                    row[k] = double(down + up) < 0.0001 ? 0.0f : (up * 100) / (down + up);
            }
        }
        rows.push_back(row);
    }
    return rows;
}

Rows plainBOLL(const Series& s)
{
    Rows rows;
    const size_t N = 26;
    for (size_t i = 0; i < s.close.size(); ++i) {
        // Bar 25 already has 26 closes but still gets zeros; the first band is on bar 26, over
        // bars 1 to 26.
        if (i < N) {
            rows.push_back({0, 0, 0});
            continue;
        }
        qint64 sum = 0;
        for (size_t j = i - N + 1; j <= i; ++j)
            sum += s.close[j];
        const float M = float(sum) / float(N);
        quint64 Q = 0;
        for (size_t j = i - N + 1; j <= i; ++j) {
            const float d = float(s.close[j]) - M;
            const float x = float(Q) + d * d;
            // The cast drops the fraction after every addition: deviations of 1.5 take Q to 2, 4,
            // 6 and finally 52, where the exact sum is 58.5. Converting a float of 2^64 or more to
            // a 64-bit integer is undefined in C++, so the limit is tested before the cast.
            Q = x >= 18446744073709551616.0f ? ~quint64(0) : quint64(x);
        }
        const float W = std::sqrt(float(Q) / float(N)) * 2.0f;
        rows.push_back({M / 100.0f, (M + W) / 100.0f, (M - W) / 100.0f});
    }
    return rows;
}

Rows plainBIAS(const Series& s)
{
    std::vector<float> p(s.close.begin(), s.close.end());
    Rows avg = plainMA(p, {6, 12, 24});
    Rows rows;
    for (size_t i = 0; i < p.size(); ++i) {
        std::vector<float> row;
        for (float a : avg[i]) {
            // Builds on the averages of plainMA, so early bars compare with the bars so far. A
            // close of 110 against an average of 100 gives 10. The finite check turns a division
            // by a zero average into 0.
            const float v = ((p[i] - a) / a) * 100;
            row.push_back(std::isfinite(v) ? v : 0.0f);
        }
        rows.push_back(row);
    }
    return rows;
}

Rows plainCCI(const Series& s)
{
    Rows rows;
    std::vector<float> T;
    for (size_t i = 0; i < s.close.size(); ++i)
        T.push_back(float((qint64(s.high[i]) + s.low[i] + s.close[i]) / 3));
    float S = 0;
    for (size_t i = 0; i < T.size(); ++i) {
        // A running sum, added to before the oldest price is dropped, as in plainMA; its rounding
        // carries over from bar to bar.
        S = S + T[i];
        float A;
        if (float(i) >= 14.0f) {
            S = S - T[i - 14];
            A = S / 14.0f;
        } else {
            A = S / float(i + 1);
        }
        float D = 0;
        int h = 0;
        // The index is unsigned, so it is tested before it is lowered: the body sees i down to 0
        // and the loop ends without wrapping. It stops sooner once 14 deviations are added.
        for (size_t b = i + 1; b-- > 0;) {
            D = D + std::fabs(T[b] - A);
            if (float(++h) == 14.0f)
                break;
        }
        float v = 0;
        // Fewer than 14 bars leave the value at 0, so bar 13 is the first with one. On flat prices
        // the mean deviation is 0 and the quotient is not finite, which also becomes 0.
        if (float(h) >= 14.0f) {
            v = (T[i] - A) / ((D / float(h)) * 0.015f);
            v = std::isfinite(v) ? v : 0.0f;
        }
        rows.push_back({v});
    }
    return rows;
}

Rows plainWR(const Series& s, int n1, int n2)
{
    Rows rows;
    for (size_t i = 0; i < s.close.size(); ++i) {
        std::vector<float> row;
        for (int n : {n1, n2}) {
            // Bar n - 1 has a full window but still gives 0; for n = 14 the first value is on bar
            // 14, over bars 1 to 14.
            if (i < size_t(n)) {
                row.push_back(0);
                continue;
            }
            int HH = 0, LL = s.low[i - n + 1];
            for (size_t j = i - n + 1; j <= i; ++j) {
                HH = std::max(HH, s.high[j]);
                LL = std::min(LL, s.low[j]);
            }
            const int C = s.close[i];
            // The first test gives a plain 0 for a close at the high, the second avoids dividing
            // by an empty range. Otherwise a high of 110, low of 90 and close of 100 give 10 * 100
            // / 20 = 50. The differences are rounded to float before they are widened, which shows
            // in the result once they pass 2^24.
            if (HH == C || HH == LL)
                row.push_back(0);
            else
                row.push_back(float((double(float(HH - C)) * 100.0) / double(float(HH - LL))));
        }
        rows.push_back(row);
    }
    return rows;
}

Rows plainDMA(const Series& s)
{
    Rows rows;
    std::vector<float> ddd;
    for (size_t i = 0; i < s.close.size(); ++i) {
        float d = 0, ama = 0;
        if (i >= 50) {
            // Both sums start afresh on each bar and run from the oldest close to the newest,
            // unlike the running sums of plainMA.
            float s1 = 0, s2 = 0;
            for (size_t j = i - 9; j <= i; ++j)
                s1 = s1 + float(s.close[j]);
            for (size_t j = i - 49; j <= i; ++j)
                s2 = s2 + float(s.close[j]);
            d = (s1 / 10.0f - s2 / 50.0f) / 100;
        }
        // Bars without a difference store their 0 too, so that the position in ddd is the bar
        // number.
        ddd.push_back(d);
        if (i >= 60) {
            float sum = 0;
            // Bar 60 averages the differences of bars 51 to 60. The newest is added last, outside
            // the loop, to keep the order of the additions.
            for (size_t j = i - 9; j < i; ++j)
                sum = sum + ddd[j];
            ama = (sum + d) / 10.0f;
        }
        rows.push_back({d, ama});
    }
    return rows;
}

// --- Comparison ----------------------------------------------------------------------

template <typename Get>
void expectRows(const char* name, const Rows& expected, Get get, const char* label, int n)
{
    for (size_t i = 0; i < expected.size(); ++i) {
        const std::vector<float> got = get(int(i));
        // ASSERT returns from this helper only, so a caller that should stop as well has to ask
        // HasFatalFailure. Rows beyond the expected ones are not looked at here.
        ASSERT_EQ(got.size(), expected[i].size()) << name;
        for (size_t k = 0; k < got.size(); ++k) {
            // Bit for bit: the same float, the same sign of a zero.
            ASSERT_EQ(std::bit_cast<uint32_t>(got[k]), std::bit_cast<uint32_t>(expected[i][k]))
                << name << " " << label << " n=" << n << " bar " << i << " value " << k
                << ": " << got[k] << " vs " << expected[i][k];
        }
    }
}

struct Range {
    // Becomes part of the test name, so it must be unique and made of letters, digits or
    // underscores.
    const char* label;
    int base;
    int step;
};

class FastPaths : public ::testing::TestWithParam<Range> {
protected:
    // The plain MACD, BOLL and DMA divide by a fixed 100, so a source with other decimals, set by
    // an earlier test, must not remain.
    void SetUp() override { Util::setCurrentSecuritySource({}); }  // 2 decimals
};

TEST_P(FastPaths, EveryValueMatchesThePlainBarByBarRules)
{
    const Range r = GetParam();
    TechLineSet set;  // reused: each rebuild replaces the rows of the last
    // Going through every length covers the empty series, each bar on which an indicator starts,
    // and each remainder left over when bars are taken in groups.
    for (int n = 0; n <= 140; ++n) {
        const Series s = walk(n, r.base, r.step, 7u + uint32_t(n));
        const QList<KLineItem> k = bars(s);
        set._calcKTech(7, &k, nullptr, 1, kERNone);
        std::vector<float> closes(s.close.begin(), s.close.end());
        std::vector<float> vols(s.vol.begin(), s.vol.end());

        expectRows("MA", plainMA(closes, {5, 10, 20, 30}), [&](int i) {
            const MA_VALUE* v = set.m_ma->getValue(i);
            return std::vector<float>{v->dMA1, v->dMA2, v->dMA3, v->dMA4};
        }, r.label, n);
        expectRows("VOL", plainMA(vols, {5, 10, 20, 30}), [&](int i) {
            const MA_VALUE* v = set.m_vol->getValue(i);
            return std::vector<float>{v->dMA1, v->dMA2, v->dMA3, v->dMA4};
        }, r.label, n);
        expectRows("MACD", plainMACD(s), [&](int i) {
            const MACD_VALUE* v = set.m_macd->getValue(i);
            return std::vector<float>{v->dEMA1, v->dEMA2, v->dDIF, v->dDEA};
        }, r.label, n);
        expectRows("KDJ", plainKDJ(s, 9.0f), [&](int i) {
            const KDJ_VALUE* v = set.m_kdj->getValue(i);
            return std::vector<float>{v->K, v->D, v->J};
        }, r.label, n);
        expectRows("RSI", plainRSI(s), [&](int i) {
            const RSI_VALUE* v = set.m_rsi->getValue(i);
            return std::vector<float>{v->dRSI1, v->dRSI2, v->dRSI3};
        }, r.label, n);
        expectRows("BOLL", plainBOLL(s), [&](int i) {
            const BOLL_VALUE* v = set.m_boll->getValue(i);
            return std::vector<float>{v->m_fMidVal, v->m_fUpperVal, v->m_fLowerVal};
        }, r.label, n);
        expectRows("BIAS", plainBIAS(s), [&](int i) {
            const BIAS_VALUE* v = set.m_bias->getValue(i);
            return std::vector<float>{v->dBIAS1, v->dBIAS2, v->dBIAS3};
        }, r.label, n);
        expectRows("CCI", plainCCI(s), [&](int i) {
            return std::vector<float>{set.m_cci->getValue(i)->dCCI};
        }, r.label, n);
        expectRows("W&R", plainWR(s, 14, 28), [&](int i) {
            const WR_VALUE* v = set.m_wr->getValue(i);
            return std::vector<float>{v->m_fWRVal1, v->m_fWRVal2};
        }, r.label, n);
        expectRows("DMA", plainDMA(s), [&](int i) {
            const DMA_VALUE* v = set.m_dma->getValue(i);
            return std::vector<float>{v->m_fDDDVal, v->m_fAMAVal};
        }, r.label, n);
        // Without this, one wrong rule would be reported again for every later length.
        if (HasFatalFailure())
            return;
    }
}

// The ranges differ in where float sums stop being exact, at 2^24 = 16,777,216: thirty stock
// closes near 2000 add up to about 60,000, five index closes near 3,000,000 to about 15 million,
// and ten of them already go past the limit.
INSTANTIATE_TEST_SUITE_P(
    PriceRanges, FastPaths,
    ::testing::Values(Range{"stock", 2000, 30},          // 20.00, small steps
                      Range{"index", 3000000, 20000},    // 3000.000 with 3 decimals
                      Range{"swings", 50000000, 9000000},  // sums beyond 2^24
                      Range{"extreme", 1000000000, 1000000000}),  // beyond 2^31, 2^64
    [](const ::testing::TestParamInfo<Range>& info) { return std::string(info.param.label); });

// The window of a fractional KDJ period and W&R periods that are not a
// multiple of each other take the general scans.
TEST(FastPathsGeneral, FractionalKdjPeriodAndUnrelatedWrPeriods)
{
    // Besides the empty and the single-bar series, the lengths surround bar 10, where a window of
    // 9.5 first slides.
    for (int n : {0, 1, 9, 10, 11, 40, 77}) {
        const Series s = walk(n, 2000, 30, 99u + uint32_t(n));
        CKDJ kdj;
        kdj.m_nRSVDays = 9.5f;
        kdj.m_klines = bars(s);
        kdj.calculate(1, kERNone, 7);
        expectRows("KDJ 9.5", plainKDJ(s, 9.5f), [&](int i) {
            const KDJ_VALUE* v = kdj.getValue(i);
            return std::vector<float>{v->K, v->D, v->J};
        }, "stock", n);
        CWR wr;
        // The default pair is 14 and 28, one twice the other; 25 breaks that relation. The period
        // has to be set before calculate.
        wr.m_nWR2 = 25;
        wr.m_klines = bars(s);
        wr.calculate(1, kERNone, 7);
        expectRows("W&R 14/25", plainWR(s, 14, 25), [&](int i) {
            const WR_VALUE* v = wr.getValue(i);
            return std::vector<float>{v->m_fWRVal1, v->m_fWRVal2};
        }, "stock", n);
    }
}

// Closes swinging between 1 and 2,000,000,000: the unsigned 64-bit sum of
// squares of a window would pass 2^64; it stops there instead of wrapping.
TEST(FastPathsGeneral, SumOfSquaresSaturatesAtTwoToTheSixtyFour)
{
    Series s;
    for (int i = 0; i < 70; ++i) {
        // The mean is about 1e9, so each squared deviation is about 1e18. Eighteen of them still
        // fit below 2^64, about 1.845e19; the nineteenth of the 26 passes it.
        const int c = i % 2 ? 2000000000 : 1;
        s.close.push_back(c);
        s.high.push_back(c);
        s.low.push_back(c);
        s.vol.push_back(1);
    }
    CBOLL boll;
    boll.m_klines = bars(s);
    boll.calculate(1, kERNone, 7);
    const Rows expected = plainBOLL(s);
    expectRows("BOLL", expected, [&](int i) {
        const BOLL_VALUE* v = boll.getValue(i);
        return std::vector<float>{v->m_fMidVal, v->m_fUpperVal, v->m_fLowerVal};
    }, "saturated", 70);
    // Half width sqrt(2^64 / 26) * 2 raw units = 1.68e7 currency units; a
    // wrapped sum would give a far narrower band.
    const float width = boll.getValue(40)->m_fUpperVal - boll.getValue(40)->m_fMidVal;
    // The two limits catch different mistakes: a wrapped sum gives about 1.08e7, below the lower
    // one, and a sum without the cap about 2e7, above the upper one.
    EXPECT_GT(width, 1.6e7f);
    EXPECT_LT(width, 1.7e7f);
}

TEST(FastPathsGeneral, ARebuildDropsTheTextsAndValuesOfTheLast)
{
    const Series s = walk(60, 2000, 30, 5u);
    QList<KLineItem> k = bars(s);
    TechLineSet set;
    set._calcKTech(7, &k, nullptr, 1, kERNone);
    // Also calls the getter so that a text exists for the next calculation to remove; the same
    // goes for the line below.
    ASSERT_NE(set.m_wr->getValue(40)->getStrWRVal1(), QStringLiteral("0.00"));
    EXPECT_FALSE(set.m_boll->getValue(40)->getStrMidVal().isEmpty());

    // Same length, flat closes: every W&R and BOLL width is 0 now.
    for (KLineItem& bar : k)
        bar.high = bar.low = bar.close = 2000;
    set._calcKTech(7, &k, nullptr, 1, kERNone);
    // Reads the stored field, because the getter would create the text again and hide whether the
    // old one was dropped.
    EXPECT_TRUE(set.m_wr->getValue(40)->strWRVal1.isNull());
    EXPECT_TRUE(set.m_boll->getValue(40)->strMidVal.isNull());
    EXPECT_EQ(set.m_wr->getValue(40)->m_fWRVal1, 0.0f);
    EXPECT_EQ(set.m_boll->getValue(40)->m_fUpperVal, 20.0f);

    // Shorter, then longer again: no row of an older series survives.
    k.resize(30);
    set._calcKTech(7, &k, nullptr, 1, kERNone);
    // Thirty bars have rows 0 to 29, so row 30 must be gone, not merely zeroed.
    EXPECT_EQ(set.m_wr->getValue(30), nullptr);
    k = bars(s);
    set._calcKTech(7, &k, nullptr, 1, kERNone);
    EXPECT_EQ(set.m_boll->getValue(40)->m_fMidVal, plainBOLL(s)[40][0]);
    EXPECT_TRUE(set.m_boll->getValue(40)->strMidVal.isNull());
}

// A rebuild writes only the values its bars give and zeroes the others: a
// set rebuilt over fewer bars, or with periods that now give no value,
// holds the values of a new set.
TEST(FastPathsGeneral, ARebuildLeavesNoValueOfTheSeriesBefore)
{
    // Goes through the row lists themselves rather than getValue, so rows left over from a longer
    // series show up as a different total count.
    const auto values = [](TechLineSet& set) {
        std::vector<float> out;
        for (const MA_VALUE& r : set.m_ma->m_maValue)
            out.insert(out.end(), {r.dMA1, r.dMA2, r.dMA3, r.dMA4});
        for (const MACD_VALUE& r : set.m_macd->m_macdValue)
            out.insert(out.end(), {r.dEMA1, r.dEMA2, r.dDIF, r.dDEA});
        for (const KDJ_VALUE& r : set.m_kdj->m_kdjValue)
            out.insert(out.end(), {r.K, r.D, r.J});
        for (const RSI_VALUE& r : set.m_rsi->m_rsiValue)
            out.insert(out.end(), {r.dRSI1, r.dRSI2, r.dRSI3});
        for (const BOLL_VALUE& r : set.m_boll->m_BollValue)
            out.insert(out.end(), {r.m_fMidVal, r.m_fUpperVal, r.m_fLowerVal});
        for (const BIAS_VALUE& r : set.m_bias->m_biasValue)
            out.insert(out.end(), {r.dBIAS1, r.dBIAS2, r.dBIAS3});
        for (const CCI_VALUE& r : set.m_cci->m_cciValue)
            out.push_back(r.dCCI);
        for (const WR_VALUE& r : set.m_wr->m_WRValue)
            out.insert(out.end(), {r.m_fWRVal1, r.m_fWRVal2});
        for (const DMA_VALUE& r : set.m_dma->m_DMAValue)
            out.insert(out.end(), {r.m_fDDDVal, r.m_fAMAVal});
        return out;
    };
    const auto setPeriods = [](TechLineSet& set, bool odd) {
        set.m_rsi->m_nRSI3 = odd ? 0 : 24;
        // A period of 45 is longer than the 40 bars it is used with, so the whole second W&R
        // column has to return to 0.
        set.m_wr->m_nWR2 = odd ? 45 : 28;
        set.m_cci->m_nDays = odd ? 14.5f : 14.0f;
    };
    const Series s = walk(80, 2000, 30, 11u);
    TechLineSet set;
    QList<KLineItem> k = bars(s);
    set._calcKTech(7, &k, nullptr, 1, kERNone);
    struct Step {
        int bars;
        bool odd;
    };
    uint32_t seed = 100;
    // The lengths shrink, grow again and end at a single bar. The two steps of 40 have the same
    // length and different periods, so there the rows must change without a change in their
    // number.
    for (const Step step : {Step{70, false}, Step{40, true}, Step{40, false}, Step{55, false}, Step{12, false},
                            Step{1, false}}) {
        SCOPED_TRACE(step.bars);
        SCOPED_TRACE(step.odd);
        // Other closes, so that no kept value can pass for a new one (and
        // the whole series is calculated again).
        const Series t = walk(step.bars, 2500, 40, ++seed);
        k = bars(t);
        setPeriods(set, step.odd);
        set._calcKTech(7, &k, nullptr, 1, kERNone);
        TechLineSet fresh;
        // Has to come before setPeriods, which writes through m_rsi, m_wr and m_cci.
        fresh._calcKTech(7, nullptr, nullptr, 1, kERNone);  // makes the calculators
        setPeriods(fresh, step.odd);
        fresh._calcKTech(7, &k, nullptr, 1, kERNone);
        const std::vector<float> got = values(set);
        const std::vector<float> want = values(fresh);
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); ++i)
            ASSERT_EQ(std::bit_cast<uint32_t>(got[i]), std::bit_cast<uint32_t>(want[i])) << "value " << i;
    }
}

// Rows are only cleared of texts when a text was made since they last were:
// a text made after a rebuild must still go when its row is written again,
// by a tick update or by the next rebuild, whichever calculator made it.
TEST(FastPathsGeneral, ATextMadeAfterARebuildGoesWithItsRow)
{
    const Series s = walk(60, 2000, 30, 9u);
    QList<KLineItem> before = bars(s);
    TechLineSet set;
    set._calcKTech(7, &before, nullptr, 1, kERNone);
    set._calcKTech(7, &before, nullptr, 1, kERNone);  // nothing to clear
    // These getters store a text in the row after the calculation has finished, the state this
    // test is about.
    ASSERT_FALSE(set.m_ma->getValue(59)->getMa1String().isNull());
    ASSERT_FALSE(set.m_kdj->getValue(59)->getKString().isNull());

    QList<KLineItem> after = before;
    after.last().close += 7;
    // Keeps the high at or above the raised close, so the bar stays a possible one.
    after.last().high = std::max(after.last().high, after.last().close);
    // Comes before the calculation it prepares; 59 is the index of the last bar, the only one in
    // which the two lists differ.
    set.noteNewestBars(before, after, 59);
    set._calcKTech(7, &after, nullptr, 1, kERNone);
    EXPECT_TRUE(set.m_ma->getValue(59)->strma1.isNull());
    EXPECT_TRUE(set.m_kdj->getValue(59)->strk.isNull());

    // Another calculator and a row far from the newest bar. RSI on bar 30 looks back to bar 6 at
    // most, so the change in bar 0 leaves its value as it was, and the text must still go.
    ASSERT_FALSE(set.m_rsi->getValue(30)->getRsi1String().isNull());
    after.first().close += 1;  // a change in the oldest bar: a whole rebuild
    set._calcKTech(7, &after, nullptr, 1, kERNone);
    EXPECT_TRUE(set.m_rsi->getValue(30)->strrsi1.isNull());
}

} // namespace

#pragma once
// The serial parts of the calculators: MACD's and KDJ's averages depend on
// the bar before, and so do the running sums of MA, VOL and BIAS, so these
// loops are bound by the latency of their chains of operations rather than
// by the work. The chains are independent of each other, so the rebuild runs
// them in one loop and their latencies overlap; each step is exactly the
// calculator's own. Internal.

#include "market/model/TechKernels.h"
#include "market/model/TechLineBIAS.h"
#include "market/model/TechLineCCI.h"
#include "market/model/TechLineKDJ.h"
#include "market/model/TechLineMA.h"
#include "market/model/TechLineMACD.h"

#include <bit>
#include <cstddef>

struct MacdChain {
    float fastBefore = 0.0f;
    float fastAfter = 1.0f;
    float slowBefore = 0.0f;
    float slowAfter = 1.0f;
    float deaBefore = 0.0f;
    float deaAfter = 1.0f;
    float first = 0.0f;                // price of bar 0
    const float* fastTerm = nullptr;   // (p + p) / fastAfter of each bar
    const float* slowTerm = nullptr;
    MACD_VALUE* out = nullptr;
    float ema1 = 0.0f;
    float ema2 = 0.0f;
    float dif = 0.0f;
    float dea = 0.0f;

    void step(qsizetype i) { stepWith(i, fastTerm[i], slowTerm[i]); }

    // Bar i with its price terms given.
    void stepWith(qsizetype i, float fast, float slow)
    {
        if (i == 0) {
            ema1 = first;
            ema2 = first;
            dif = first - first;
            dea = 0.0f;
        } else {
            ema1 = (ema1 * fastBefore) / fastAfter + fast;
            ema2 = (ema2 * slowBefore) / slowAfter + slow;
            dif = ema1 - ema2;
            dea = (dea * deaBefore) / deaAfter + (dif + dif) / deaAfter;
        }
        MACD_VALUE& row = out[i];
        row.dEMA1 = ema1;
        row.dEMA2 = ema2;
        row.dDIF = dif;
        row.dDEA = dea;
    }
};

struct KdjChain {
    float Kp = 1.0f;
    float Dp = 1.0f;
    const float* rsvTerm = nullptr;  // rsv / Kp of each bar
    KDJ_VALUE* out = nullptr;
    float K = 50.0f;
    float D = 50.0f;

    void step(qsizetype i) { stepWithTerm(i, rsvTerm[i]); }

    void stepWith(qsizetype i, float rsvOfBar) { stepWithTerm(i, rsvOfBar / Kp); }

    // Bar i with its rsv / Kp given.
    void stepWithTerm(qsizetype i, float term)
    {
        K = (K * (Kp - 1)) / Kp + term;
        D = (D * (Dp - 1)) / Dp + K / Dp;
        KDJ_VALUE& row = out[i];
        row.K = K;
        row.D = D;
        row.J = K * 3 + D * (-2);
    }
};

// Up to four running float sums of one series, one per lane (lanes beyond
// Lanes are not used): add the bar's value and, in each lane whose period is
// full, subtract the value leaving the window. Before a period is full its
// lane subtracts 0, which leaves the sum exactly as it is, and its average
// divides by the bars so far.
template <int Lanes>
struct RunningSums {
    static_assert(Lanes >= 1 && Lanes <= techkernels::kLanes);
    const float* values = nullptr;
    qsizetype warm = 0;                          // bars before every period is full
    qsizetype leave[techkernels::kLanes] = {};  // the period, 0 for none
    techkernels::Vf fullDivisor = techkernels::splat(1.0f);
    techkernels::Vi keepMask = {};  // all ones in the lanes of a positive period
    techkernels::Vi leaveLanes = {};  // leave as a vector
    techkernels::Vf sum = techkernels::splat(0.0f);
    techkernels::Vf beforeLast = techkernels::splat(0.0f);

    RunningSums() = default;
    RunningSums(const float* v, const int (&p)[Lanes])
        : values(v)
    {
        for (int k = 0; k < Lanes; ++k) {
            warm = std::max<qsizetype>(warm, p[k]);
            leave[k] = std::max(p[k], 0);
            leaveLanes[k] = std::max(p[k], 0);
            fullDivisor[k] = static_cast<float>(p[k]);
            keepMask[k] = p[k] > 0 ? -1 : 0;
        }
    }

    // Adds bar i to the sums; returns what the averages divide by.
    __attribute__((always_inline)) techkernels::Vf add(qsizetype i)
    {
        if (i < warm) [[unlikely]]
            return addWarm(i);
        using techkernels::Vf;
        const Vf leaving{leave[0] ? values[i - leave[0]] : 0.0f, leave[1] ? values[i - leave[1]] : 0.0f,
                         leave[2] ? values[i - leave[2]] : 0.0f, leave[3] ? values[i - leave[3]] : 0.0f};
        sum = (sum + values[i]) - leaving;
        return fullDivisor;
    }

    // A bar before every period is full: a lane whose period is not full
    // yet (or not positive) subtracts nothing and divides by the bars so far.
    techkernels::Vf addWarm(qsizetype i)
    {
        using namespace techkernels;
        // i < warm, a period: an int.
        const Vi isFull = keepMask & (Vi{} + static_cast<int>(i) >= leaveLanes);
        const Vf leaving{values[i - std::min<qsizetype>(leave[0], i)], values[i - std::min<qsizetype>(leave[1], i)],
                         values[i - std::min<qsizetype>(leave[2], i)], values[i - std::min<qsizetype>(leave[3], i)]};
        sum = (sum + values[i]) - std::bit_cast<Vf>(std::bit_cast<Vi>(leaving) & isFull);
        return isFull ? fullDivisor : splat(static_cast<float>(i + 1));
    }

    // The lanes of a positive period as they are, the others 0.
    techkernels::Vf kept(techkernels::Vf v) const
    {
        return std::bit_cast<techkernels::Vf>(std::bit_cast<techkernels::Vi>(v) & keepMask);
    }

    // Before the last bar: keeps the sums before it.
    void markLast() { beforeLast = sum; }
    void keep(MovingSums& sums) const
    {
        techkernels::storeF(sums.beforeLast, beforeLast);
        techkernels::storeF(sums.last, sum);
    }
    void resume(const MovingSums& sums, bool afterLast)
    {
        sum = techkernels::loadF(afterLast ? sums.last : sums.beforeLast);
    }
};

// MA or VOL: the four averages of a series.
struct AverageChain {
    RunningSums<4> sums;
    MA_VALUE* out = nullptr;

    __attribute__((always_inline)) void step(qsizetype i)
    {
        static_assert(offsetof(MA_VALUE, dMA4) == offsetof(MA_VALUE, dMA1) + 3 * sizeof(float));
        const techkernels::Vf divisor = sums.add(i);
        techkernels::storeF(&out[i].dMA1, sums.kept(sums.sum / divisor));
    }
};

// BIAS: the deviation of the close from its three averages, in percent; an
// average of 0 (an infinite or NaN value) gives 0.
struct BiasChain {
    RunningSums<3> sums;
    BIAS_VALUE* out = nullptr;

    __attribute__((always_inline)) void step(qsizetype i)
    {
        using techkernels::Vf;
        const Vf divisor = sums.add(i);
        const Vf avg = sums.sum / divisor;
        const float p = sums.values[i];
        const Vf v = ((p - avg) / avg) * 100.0f;
        const Vf value = sums.kept((v - v) == 0.0f ? v : techkernels::splat(0.0f));  // finite lanes only
        BIAS_VALUE& row = out[i];
        row.dBIAS1 = value[0];
        row.dBIAS2 = value[1];
        row.dBIAS3 = value[2];
    }
};

// The rows from bar `from` on (n in all) of a calculator whose rows follow
// running sums, continuing from the sums kept after the last two rows and
// keeping them again. False when the rows cannot be updated from there.
// mayHoldTexts: as for resetTail().
template <typename Row, typename Chain>
bool updateRunningRows(QList<Row>& rows, qsizetype from, qsizetype n, MovingSums& kept, bool mayHoldTexts,
                       Chain& chain)
{
    const qsizetype held = rows.size();
    if (!TechLine::canUpdateFrom(from, held, n))
        return false;
    if (from == n)
        return true;
    chain.sums.resume(kept, from == held);
    resetTail(rows, from, n, mayHoldTexts);
    chain.out = rows.data();
    chain.sums.markLast();
    for (qsizetype i = from; i < n; ++i) {
        if (i == n - 1)
            chain.sums.markLast();
        chain.step(i);
    }
    chain.sums.keep(kept);
    return true;
}

// All the rows of such a calculator; the rows are n new rows already.
template <typename Chain>
void runRunningRows(qsizetype n, MovingSums& kept, Chain& chain)
{
    for (qsizetype i = 0; i < n; ++i) {
        if (i == n - 1)
            chain.sums.markLast();
        chain.step(i);
    }
    chain.sums.keep(kept);
}

// CCI: the running float sum of the typical prices; once N bars are summed
// (a whole period of at least 1), the typical price leaving the window is
// subtracted.
struct CciChain {
    const float* typical = nullptr;
    float* sums = nullptr;  // the sum after each bar
    float N = 0.0f;
    qsizetype period = 0;  // N as a whole count, 0 when it is none
    float sum = 0.0f;

    void step(qsizetype i)
    {
        sum = sum + typical[i];
        if (static_cast<float>(i) >= N && period > 0 && i >= period)
            sum = sum - typical[i - period];
        sums[i] = sum;
    }
};

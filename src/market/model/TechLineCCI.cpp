/*
 * Computes for each bar how far its typical price lies from the moving average, measured in mean
 * deviations, and scales that by a fixed factor. A full rebuild goes through calculateSeries():
 * prepareChain() fills the typical prices, the chain adds up the running sums bar by bar, and
 * finishChain() turns them into averages, deviations and values. updateSeries() redoes only the
 * rows from a given bar, starting from the running sum kept in m_sums. Both paths add floats in
 * the same order, because float totals depend on it. Rows without enough bars behind them stay 0.
 */
#include "market/model/TechLineCCI.h"

#include "market/model/TechChains.h"
#include "market/model/TechKernels.h"
#include "market/model/TechSeries.h"

#include <algorithm>
#include <cmath>
#include <vector>

QString CCI_VALUE::getCCIString()
{
    // Made anew from dCCI at each call, so a text left over from an earlier value is not returned.
    strcci = techValueText(dCCI, 7, 2);
    return strcci;
}

void CCCI::calculate(int stk_type, int erType, int cycleType)
{
    calCCIVal(useExRightPrices(stk_type, erType, cycleType));
}

void CCCI::calCCIVal(bool isERData)
{
    calculateFromBars(isERData);
}

namespace {
// The columns of a rebuild, shared by its serial and its other parts.
thread_local std::vector<float> t_typical;
// Filled through chain.sums while the chain steps, then read by finishChain().
thread_local std::vector<float> t_sums;
thread_local std::vector<float> t_average;
thread_local std::vector<float> t_deviation;
} // namespace

void CCCI::calculateSeries(const TechSeries& series)
{
    // The order is fixed: the steps read the typical prices made here, and finishChain() reads the
    // sums the steps leave behind.
    CciChain chain = prepareChain(series);
    for (qsizetype i = 0; i < series.size(); ++i)
        chain.step(i);
    finishChain(series, chain);
}

// The returned chain points into this thread's columns. It has to be stepped and finished on the
// same thread, before another prepareChain() there overwrites or resizes them.
CciChain CCCI::prepareChain(const TechSeries& series)
{
    const qsizetype n = series.size();
    const float N = m_nDays;
    // An N below 1, NaN or huge gives period 0, which keeps the cast in range and turns off both
    // the subtraction of old bars and the block loops.
    const qsizetype period = N >= 1.0f && N < 1.0e9f ? static_cast<qsizetype>(N) : 0;
    // A whole N writes every value from bar N - 1 on.
    const bool whole = period > 0 && static_cast<float>(period) == N;
    resetRowsToRewrite(m_cciValue, n, whole ? period - 1 : n);
    const int* high = series.high.data();
    const int* low = series.low.data();
    const int* close = series.close.data();
    // Typical prices: an integer sum divided by 3 with truncation, then float.
    for (std::vector<float>* v : {&t_typical, &t_sums, &t_average, &t_deviation})
        v->resize(static_cast<size_t>(n));
    for (qsizetype i = 0; i < n; ++i) {
        // Summed in 64 bits, since three int prices can overflow 32. For example 1001 + 1000 +
        // 1000 = 3001 gives 1000, not 1000.33.
        const qint64 t = (qint64(high[i]) + low[i] + close[i]) / 3;
        t_typical[i] = static_cast<float>(t);
    }
    CciChain chain;
    chain.typical = t_typical.data();
    chain.sums = t_sums.data();
    chain.N = N;
    chain.period = period;
    return chain;
}

void CCCI::finishChain(const TechSeries& series, const CciChain& chain)
{
    using namespace techkernels;
    const qsizetype n = series.size();
    CCI_VALUE* out = m_cciValue.data();
    const float N = chain.N;
    const float q = m_dQuotiety;
    const qsizetype period = chain.period;
    const std::vector<float>& typical = t_typical;
    std::vector<float>& average = t_average;
    std::vector<float>& deviation = t_deviation;
    const float* sums = t_sums.data();
    // Kept for updateSeries(): last[0] lets it append a bar, beforeLast[0] lets it redo the newest
    // one. With a single bar the sum before it is 0.
    m_sums.beforeLast[0] = n >= 2 ? sums[n - 2] : 0.0f;
    m_sums.last[0] = n >= 1 ? sums[n - 1] : 0.0f;

    // The average divides by N once N bars are summed (the condition of
    // the chain's subtraction), by the bars so far before: four bars at a
    // time from there.
    qsizetype full = 0;
    // With N = 14 this stops at 14. Bar 13 still divides by i + 1, which is 14 as well, so the two
    // formulas meet without a jump.
    while (full < n && !(static_cast<float>(full) >= N && period > 0 && full >= period))
        ++full;
    for (qsizetype i = 0; i < full; ++i)
        average[i] = sums[i] / static_cast<float>(i + 1);
    qsizetype a = full;
    for (; a + kLanes <= n; a += kLanes)
        storeF(&average[a], loadF(sums + a) / N);
    for (; a < n; ++a)
        average[a] = sums[a] / N;

    // Mean deviation: from bar i back, |T - A| added to a float total until N
    // bars (or bar 0) have been added. A whole N of at least 1 means the last
    // N bars for every bar from N - 1 on, computed kBlock bars side by side;
    // any other N takes the bar-by-bar loop.
    const bool whole = period > 0 && static_cast<float>(period) == N;
    qsizetype rest = 0;
    if (whole) {
        // Starting at period - 1 keeps i - k from going below bar 0. Each lane is a bar of its
        // own: it keeps its own average while k walks its window from the newest price to the
        // oldest, as the scalar loop does.
        rest = forBlocks(period - 1, n, kBlock, [&](qsizetype i) {
            const float* m = &average[i];
            Vf a0 = splat(0.0f), a1 = a0, a2 = a0, a3 = a0;
            for (qsizetype k = 0; k < period; ++k) {
                const float* t = &typical[i - k];
                a0 = a0 + absF(loadF(t) - loadF(m));
                a1 = a1 + absF(loadF(t + kLanes) - loadF(m + kLanes));
                a2 = a2 + absF(loadF(t + 2 * kLanes) - loadF(m + 2 * kLanes));
                a3 = a3 + absF(loadF(t + 3 * kLanes) - loadF(m + 3 * kLanes));
            }
            storeF(&deviation[i], a0);
            storeF(&deviation[i + kLanes], a1);
            storeF(&deviation[i + 2 * kLanes], a2);
            storeF(&deviation[i + 3 * kLanes], a3);
        });
        rest = forBlocks(rest, n, kLanes, [&](qsizetype i) {
            Vf acc = splat(0.0f);
            for (qsizetype k = 0; k < period; ++k)
                acc = acc + absF(loadF(&typical[i - k]) - loadF(&average[i]));
            storeF(&deviation[i], acc);
        });
    }
    // With typical 1010, average 1000 and a deviation total of 140 over 14 bars, md is 10 and the
    // value is 10 / (10 * 0.015), about 66.67. A zero md gives infinity or NaN, stored as 0.
    const auto finish = [&](qsizetype b, float dev, int h) {
        const float md = dev / static_cast<float>(h);
        const float cci = (typical[b] - average[b]) / (md * q);
        out[b].dCCI = std::isfinite(cci) ? cci : 0.0f;
    };
    if (whole) {
        const float h = static_cast<float>(period);
        // Only bars below rest have a deviation from the block loops; the later ones are summed in
        // the last loop.
        qsizetype b = period - 1;
        for (; b + kLanes <= rest; b += kLanes) {
            const Vf md = loadF(&deviation[b]) / h;
            const Vf cci = (loadF(&typical[b]) - loadF(&average[b])) / (md * q);
            // Subtracting infinity or NaN from itself gives NaN, which is not equal to 0, so those
            // lanes become 0 just as in finish().
            const Vf value = (cci - cci) == 0.0f ? cci : splat(0.0f);  // finite lanes only
            for (int l = 0; l < kLanes; ++l)
                out[b + l].dCCI = value[l];
        }
        for (; b < rest; ++b)
            finish(b, deviation[b], static_cast<int>(period));
    }
    // For a whole N this takes the few bars the blocks left over, and max() keeps it from starting
    // before the first full window. For a fractional N it does all bars: h never equals 14.5, say,
    // so the scan runs to bar 0 and the first value is on bar 14, where h is 15.
    for (qsizetype b = whole ? std::max(rest, period - 1) : 0; b < n; ++b) {
        float dev = 0.0f;
        int h = 0;
        for (qsizetype j = b; j >= 0; --j) {
            dev = dev + std::fabs(typical[j] - average[b]);
            ++h;
            if (static_cast<float>(h) == N)
                break;
        }
        if (static_cast<float>(h) >= N)  // else fewer than N bars so far: 0
            finish(b, dev, h);
    }
}

namespace {
float typicalPrice(const TechSeries& series, qsizetype i)
{
    // Must truncate exactly as prepareChain() does, or an updated row would differ from a rebuilt
    // one.
    return static_cast<float>((qint64(series.high[i]) + series.low[i] + series.close[i]) / 3);
}
} // namespace

// The steps of calculateSeries() for one bar at a time.
bool CCCI::updateSeries(const TechSeries& series, qsizetype from)
{
    const qsizetype n = series.size();
    const qsizetype held = m_cciValue.size();
    if (!canUpdateFrom(from, held, n))
        return false;
    if (from == n)
        return true;
    const float N = m_nDays;
    const float q = m_dQuotiety;
    const qsizetype period = N >= 1.0f && N < 1.0e9f ? static_cast<qsizetype>(N) : 0;
    // The sum up to the bar before from: last[0] if from is a new row, beforeLast[0] if the newest
    // held row is redone. With 100 rows held and from = 99, it is the sum after bar 98.
    float sum = from == held ? m_sums.last[0] : m_sums.beforeLast[0];
    resetRowsFrom(m_cciValue, from, n);
    for (qsizetype i = from; i < n; ++i) {
        // Saved before the newest bar is added, so the next tick on that bar can replace its price
        // without counting it twice.
        if (i == n - 1)
            m_sums.beforeLast[0] = sum;
        const float typical = typicalPrice(series, i);
        sum = sum + typical;
        float average;
        // Bar 14 is the first to drop a price when N is 14: it adds its own and takes out bar 0,
        // leaving bars 1 to 14.
        if (static_cast<float>(i) >= N && period > 0 && i >= period) {
            sum = sum - typicalPrice(series, i - period);
            average = sum / N;
        } else {
            average = sum / static_cast<float>(i + 1);
        }
        float dev = 0.0f;
        int h = 0;
        // Newest to oldest, the order finishChain() uses, so the rounding is the same.
        for (qsizetype j = i; j >= 0; --j) {
            dev = dev + std::fabs(typicalPrice(series, j) - average);
            ++h;
            if (static_cast<float>(h) == N)
                break;
        }
        if (static_cast<float>(h) >= N) {
            const float md = dev / static_cast<float>(h);
            const float cci = (typical - average) / (md * q);
            m_cciValue[i].dCCI = std::isfinite(cci) ? cci : 0.0f;
        }
    }
    m_sums.last[0] = sum;
    return true;
}

CCI_VALUE* CCCI::getValue(int i)
{
    // Null outside the rows. The pointer leads into m_cciValue and holds only until that list
    // changes.
    return i >= 0 && i < m_cciValue.size() ? &m_cciValue[i] : nullptr;
}

bool CCCI::getMaxMinInfo(int count, int offset, float* max, float* min)
{
    qsizetype first = 0;
    // The shorter of the two lists limits the frame; on failure max and min are left untouched.
    if (!screenFrame(std::min(m_klines.size(), m_cciValue.size()), count, offset, first))
        return false;
    float hi = -9999999.0f;
    float lo = 9999999.0f;
    for (qsizetype i = first; i < first + count; ++i) {
        // Rows before the first value take part with their 0, so a frame at the start of the data
        // includes 0 in its range.
        const float v = m_cciValue.at(i).dCCI;
        if (v > hi)
            hi = v;
        if (v < lo)
            lo = v;
    }
    *max = hi;
    *min = lo;
    return true;
}

#include "market/model/TechLineKDJ.h"

#include "market/model/TechChains.h"
#include "market/model/TechKernels.h"
#include "market/model/TechSeries.h"

#include <algorithm>
#include <cmath>
#include <vector>

QString KDJ_VALUE::getKString()
{
    strk = techValueText(K, 5, 2);
    return strk;
}

QString KDJ_VALUE::getDString()
{
    strd = techValueText(D, 5, 2);
    return strd;
}

QString KDJ_VALUE::getJString()
{
    strj = techValueText(J, 5, 2);
    return strj;
}

namespace {
// The flat-window test compares the float difference, widened to double,
// with 0.0001: the same as comparing it with the smallest float above
// 0.0001.
float flatLimit()
{
    float limit = 0.0001f;
    if (static_cast<double>(limit) < 0.0001)
        limit = std::nextafter(limit, 1.0f);
    return limit;
}

// RSV of one bar from its window's extremes (raw integers); the highest
// high starts from 0.
float rsvOf(int highest, int lowest, int close)
{
    const float L = static_cast<float>(lowest) / 1000.0f;
    const float H = std::max(0.0f, static_cast<float>(highest) / 1000.0f);
    static const float limit = flatLimit();
    if (H - L < limit)
        return 100.0f;
    return (static_cast<float>(close) / 1000.0f - L) * 100 / (H - L);
}
} // namespace

void CKDJ::windowExtremes(const TechSeries& series, qsizetype i, int& highest, int& lowest) const
{
    float w = static_cast<float>(i);
    if (w >= m_nRSVDays)
        w = m_nRSVDays - 1;
    const qsizetype start = std::clamp<qsizetype>(i - static_cast<qsizetype>(w), 0, i);
    int lo = series.low[start];
    int hi = series.high[start];
    for (qsizetype j = start + 1; j <= i; ++j) {
        lo = std::min(lo, series.low[j]);
        hi = std::max(hi, series.high[j]);
    }
    highest = hi;
    lowest = lo;
}

// K and D of a bar follow from the row before it.
bool CKDJ::updateSeries(const TechSeries& series, qsizetype from)
{
    const qsizetype n = series.size();
    if (!canUpdateFrom(from, m_kdjValue.size(), n))
        return false;
    resetRowsFrom(m_kdjValue, from, n);
    KdjChain chain;
    chain.Kp = m_nKDays;
    chain.Dp = m_nDDays;
    chain.out = m_kdjValue.data();
    chain.K = m_kdjValue[from - 1].K;
    chain.D = m_kdjValue[from - 1].D;
    for (qsizetype i = from; i < n; ++i) {
        int highest = 0;
        int lowest = 0;
        windowExtremes(series, i, highest, lowest);
        chain.stepWith(i, rsvOf(highest, lowest, series.close[i]));
    }
    return true;
}

void CKDJ::calculate(int stk_type, int erType, int cycleType)
{
    calKDJVal(useExRightPrices(stk_type, erType, cycleType));
}

void CKDJ::calKDJVal(bool isERData)
{
    calculateFromBars(isERData);
}

void CKDJ::calculateSeries(const TechSeries& series)
{
    KdjChain chain = prepareChain(series);
    for (qsizetype i = 0; i < series.size(); ++i)
        chain.step(i);
}

KdjChain CKDJ::prepareChain(const TechSeries& series)
{
    const qsizetype n = series.size();
    resetRowsToRewrite(m_kdjValue, n);
    KDJ_VALUE* out = m_kdjValue.data();
    const int* high = series.high.data();
    const int* low = series.low.data();
    const int* close = series.close.data();
    const float R = m_nRSVDays;
    const float Kp = m_nKDays;
    const float Dp = m_nDDays;

    // The window of bar i: bars i - trunc(w) to i with w = i, or R - 1 once
    // i >= R. For a whole R that is the last R bars (fewer at the start), so
    // the extremes can slide; any other R takes the bar-by-bar scan.
    thread_local std::vector<int> highest;
    thread_local std::vector<int> lowest;
    thread_local std::vector<int> scratch;
    highest.resize(static_cast<size_t>(n));
    lowest.resize(static_cast<size_t>(n));
    const bool whole = R >= 1.0f && R < 1.0e9f && static_cast<float>(static_cast<qsizetype>(R)) == R;
    if (whole) {
        techkernels::slidingMax(high, n, static_cast<qsizetype>(R), highest.data(), scratch);
        techkernels::slidingMin(low, n, static_cast<qsizetype>(R), lowest.data(), scratch);
    } else {
        for (qsizetype i = 0; i < n; ++i)
            windowExtremes(series, i, highest[i], lowest[i]);
    }

    // RSV of every bar (no bar depends on another), four at a time. Dividing
    // by 1000 keeps the order of the values, so the extremes of the raw
    // integers give the extremes of the scaled floats; the highest high
    // starts from 0. The flat-window test compares the float difference,
    // widened to double, with 0.0001: the same as comparing it with the
    // smallest float above 0.0001 (`limit`).
    using namespace techkernels;
    thread_local std::vector<float> rsv;
    rsv.resize(static_cast<size_t>(n));
    const float limit = flatLimit();
    const auto rsvOf4 = [limit](Vf highest, Vf lowest, Vf close) {
        const Vf L = lowest / 1000.0f;
        const Vf scaledHigh = highest / 1000.0f;
        const Vf H = 0.0f < scaledHigh ? scaledHigh : splat(0.0f);
        const Vf value = (close / 1000.0f - L) * 100.0f / (H - L);
        return H - L < limit ? splat(100.0f) : value;
    };
    // The chain takes rsv / Kp, worked out here four bars at a time.
    qsizetype i = 0;
    for (; i + kLanes <= n; i += kLanes) {
        storeF(&rsv[i], rsvOf4(toFloat(loadI(&highest[i])), toFloat(loadI(&lowest[i])),
                               toFloat(loadI(close + i)))
                            / Kp);
    }
    for (; i < n; ++i) {
        rsv[i] = rsvOf(highest[i], lowest[i], close[i]) / Kp;
    }

    KdjChain chain;
    chain.Kp = Kp;
    chain.Dp = Dp;
    chain.rsvTerm = rsv.data();
    chain.out = out;
    return chain;
}

KDJ_VALUE* CKDJ::getValue(int i)
{
    return i >= 0 && i < m_kdjValue.size() ? &m_kdjValue[i] : nullptr;
}

bool CKDJ::getMaxMinInfo(int count, int offset, float* max, float* min)
{
    qsizetype first = 0;
    if (!screenFrame(std::min(m_klines.size(), m_kdjValue.size()), count, offset, first))
        return false;
    float hi = 0.0f;
    float lo = 0.0f;
    for (qsizetype i = first; i < first + count; ++i) {
        const KDJ_VALUE& row = m_kdjValue.at(i);
        const float rowMax = std::max({row.K, row.D, row.J});
        const float rowMin = std::min({row.K, row.D, row.J});
        if (i == first || rowMax > hi)
            hi = rowMax;
        if (i == first || rowMin < lo)
            lo = rowMin;
    }
    *max = hi;
    *min = lo;
    return true;
}

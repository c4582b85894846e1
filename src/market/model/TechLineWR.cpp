#include "market/model/TechLineWR.h"

#include "market/model/TechKernels.h"
#include "market/model/TechSeries.h"

#include <algorithm>
#include <bit>
#include <vector>

QString WR_VALUE::getStrWRVal1()
{
    strWRVal1 = techValueText(m_fWRVal1, 8, 2);
    return strWRVal1;
}

QString WR_VALUE::getStrWRVal2()
{
    strWRVal2 = techValueText(m_fWRVal2, 8, 2);
    return strWRVal2;
}

void CWR::calculate(int stk_type, int erType, int cycleType)
{
    calWRValData(useExRightPrices(stk_type, erType, cycleType));
}

void CWR::calWRValData(bool isERData)
{
    calculateFromBars(isERData);
}

namespace {
// %R of one bar from the extremes of its window (the highest high starting
// from 0); 0 when the close is at the highest high or the window is flat.
float williams(int highest, int lowest, int close)
{
    const int hh = std::max(highest, 0);
    if (hh == close || hh == lowest)
        return 0.0f;
    const float above = static_cast<float>(qint64(hh) - close);
    const float range = static_cast<float>(qint64(hh) - lowest);
    return static_cast<float>((static_cast<double>(above) * 100.0) / static_cast<double>(range));
}
} // namespace

void CWR::calculateSeries(const TechSeries& series)
{
    using namespace techkernels;
    const qsizetype n = series.size();
    // Every value from the longer period on is written (when both have a
    // value).
    const bool both = m_nWR1 > 0 && m_nWR2 > 0 && n > m_nWR1 && n > m_nWR2;
    resetRowsToRewrite(m_WRValue, n, both ? std::max(m_nWR1, m_nWR2) : n);
    WR_VALUE* out = m_WRValue.data();
    const int* close = series.close.data();

    // Extremes of integers do not depend on the order they are taken in.
    // When the second period is twice the first, its window is two windows
    // of the first side by side.
    thread_local std::vector<int> highest[2];
    thread_local std::vector<int> lowest[2];
    thread_local std::vector<int> scratch;
    const int periods[2] = {m_nWR1, m_nWR2};
    float WR_VALUE::*const fields[2] = {&WR_VALUE::m_fWRVal1, &WR_VALUE::m_fWRVal2};
    for (int k = 0; k < 2; ++k) {
        const qsizetype period = periods[k];
        if (period <= 0 || n <= period)
            continue;  // the first value is on bar N
        std::vector<int>& hi = highest[k];
        std::vector<int>& lo = lowest[k];
        hi.resize(static_cast<size_t>(n));
        lo.resize(static_cast<size_t>(n));
        const qsizetype half = periods[0];
        if (k == 1 && half > 0 && period == 2 * half && n > half) {
            for (qsizetype i = period - 1; i < n; ++i) {
                hi[i] = std::max(highest[0][i - half], highest[0][i]);
                lo[i] = std::min(lowest[0][i - half], lowest[0][i]);
            }
        } else {
            slidingMax(series.high.data(), n, period, hi.data(), scratch);
            slidingMin(series.low.data(), n, period, lo.data(), scratch);
        }
        // Four bars at a time: the same conversions and the same double
        // division per lane. With every price within 2^30 of 0 the
        // differences are exact in 32 bits, and an int converts to the float
        // its value converts to from 64 bits; other bars take the scalar
        // step. A close at the highest high, or a flat window, gives 0 (the
        // lane's quotient is then not used).
        typedef float V2f __attribute__((vector_size(8)));
        constexpr int kNear = 1 << 30;
        qsizetype i = period;
        for (; i + kLanes <= n; i += kLanes) {
            const Vi h = loadI(&hi[i]);
            const Vi hh = h > 0 ? h : Vi{};
            const Vi c = loadI(close + i);
            const Vi l = loadI(&lo[i]);
            const Vi far = (hh > kNear) | (c > kNear) | (c < -kNear) | (l > kNear) | (l < -kNear);
            if (far[0] | far[1] | far[2] | far[3]) {
                for (int lane = 0; lane < kLanes; ++lane)
                    out[i + lane].*fields[k] = williams(hi[i + lane], lo[i + lane], close[i + lane]);
                continue;
            }
            const Vf above = toFloat(hh - c);
            const Vf range = toFloat(hh - l);
            const auto half = [&](int first) {
                const V2f a = first == 0 ? __builtin_shufflevector(above, above, 0, 1)
                                         : __builtin_shufflevector(above, above, 2, 3);
                const V2f r = first == 0 ? __builtin_shufflevector(range, range, 0, 1)
                                         : __builtin_shufflevector(range, range, 2, 3);
                const Vd q = (__builtin_convertvector(a, Vd) * 100.0) / __builtin_convertvector(r, Vd);
                return __builtin_convertvector(q, V2f);
            };
            const V2f low = half(0);
            const V2f high = half(2);
            const Vf v = __builtin_shufflevector(low, high, 0, 1, 2, 3);
            const Vi zero = (hh == c) | (hh == l);
            const Vf value = std::bit_cast<Vf>(std::bit_cast<Vi>(v) & ~zero);
            for (int lane = 0; lane < kLanes; ++lane)
                out[i + lane].*fields[k] = value[lane];
        }
        for (; i < n; ++i)
            out[i].*fields[k] = williams(hi[i], lo[i], close[i]);
    }
}

bool CWR::updateSeries(const TechSeries& series, qsizetype from)
{
    const qsizetype n = series.size();
    if (!canUpdateFrom(from, m_WRValue.size(), n))
        return false;
    resetRowsFrom(m_WRValue, from, n);
    const int periods[2] = {m_nWR1, m_nWR2};
    float WR_VALUE::*const fields[2] = {&WR_VALUE::m_fWRVal1, &WR_VALUE::m_fWRVal2};
    for (int k = 0; k < 2; ++k) {
        const qsizetype period = periods[k];
        if (period <= 0 || n <= period)
            continue;
        for (qsizetype i = std::max(from, period); i < n; ++i) {
            const int* high = series.high.data();
            const int* low = series.low.data();
            int hi = high[i];
            int lo = low[i];
            for (qsizetype j = i - period + 1; j < i; ++j) {
                hi = std::max(hi, high[j]);
                lo = std::min(lo, low[j]);
            }
            m_WRValue[i].*fields[k] = williams(hi, lo, series.close[i]);
        }
    }
    return true;
}

WR_VALUE* CWR::getValue(int i)
{
    return i >= 0 && i < m_WRValue.size() ? &m_WRValue[i] : nullptr;
}

bool CWR::getMaxMinInfo(int count, int offset, float* max, float* min)
{
    qsizetype first = 0;
    if (!screenFrame(std::min(m_klines.size(), m_WRValue.size()), count, offset, first))
        return false;
    float hi = 0.0f;
    float lo = 0.0f;
    for (qsizetype i = first; i < first + count; ++i) {
        const WR_VALUE& row = m_WRValue.at(i);
        const float rowMax = std::max(row.m_fWRVal1, row.m_fWRVal2);
        const float rowMin = std::min(row.m_fWRVal1, row.m_fWRVal2);
        if (i == first || rowMax > hi)
            hi = rowMax;
        if (i == first || rowMin < lo)
            lo = rowMin;
    }
    *max = hi;
    *min = lo;
    return true;
}

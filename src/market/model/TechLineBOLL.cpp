#include "market/model/TechLineBOLL.h"

#include "market/model/TechKernels.h"
#include "market/model/TechSeries.h"
#include "util/Util.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
// Saturation point of the unsigned 64-bit sum of squares: 2^64 as a float.
constexpr float kSquareSumLimit = 18446744073709551616.0f;
} // namespace

QString BOLL_VALUE::getStrMidVal()
{
    strMidVal = techValueText(m_fMidVal, Util::GetLenCount(Util::getSecurityType()), 3);
    return strMidVal;
}

QString BOLL_VALUE::getStrUpperVal()
{
    strUpperVal = techValueText(m_fUpperVal, Util::GetLenCount(Util::getSecurityType()), 3);
    return strUpperVal;
}

QString BOLL_VALUE::getStrLowerVal()
{
    strLowerVal = techValueText(m_fLowerVal, Util::GetLenCount(Util::getSecurityType()), 3);
    return strLowerVal;
}

void CBOLL::calculate(int stk_type, int erType, int cycleType)
{
    calBOLLVal(useExRightPrices(stk_type, erType, cycleType));
}

void CBOLL::calBOLLVal(bool isERData)
{
    calculateFromBars(isERData);
}

namespace {
using namespace techkernels;

// The sum of squares is an unsigned 64-bit integer that loses its fraction
// after every addition. A non-negative float truncated toward zero is an
// integer the float type holds exactly, so the sum is kept in a float:
// trunc(sum + d * d), saturating at 2^64. Below 2^23 the truncation is a
// round trip through int; from 2^23 on every float is already whole.
inline float addSquare(float squares, float d)
{
    const float x = squares + d * d;
    const float whole = x < 8388608.0f ? static_cast<float>(static_cast<int>(x)) : x;
    return whole < kSquareSumLimit ? whole : kSquareSumLimit;
}

inline Vf addSquare(Vf squares, Vf d)
{
    const Vf x = squares + d * d;
    const Vf small = x < 8388608.0f ? x : splat(8388608.0f);
    const Vf whole = x < 8388608.0f ? toFloat(__builtin_convertvector(small, Vi)) : x;
    return whole < kSquareSumLimit ? whole : splat(kSquareSumLimit);
}
} // namespace

void CBOLL::calculateSeries(const TechSeries& series)
{
    const qsizetype n = series.size();
    const qsizetype period = m_nBOLL1;
    // Every value from bar N on is written.
    resetRowsToRewrite(m_BollValue, n, period > 0 && n > period ? period : n);
    BOLL_VALUE* out = m_BollValue.data();
    const int* close = series.close.data();
    if (period <= 0 || n <= period)
        return;

    const float scale = bollScale();
    const float width = static_cast<float>(m_nPNum);

    // Means of the windows: an exact integer sum (so it can slide), then one
    // division.
    thread_local std::vector<float> means;
    thread_local std::vector<float> closes;
    means.resize(static_cast<size_t>(n));
    closes.resize(static_cast<size_t>(n));
    for (qsizetype i = 0; i < n; ++i)
        closes[i] = static_cast<float>(close[i]);
    qint64 sum = 0;
    for (qsizetype i = 0; i < n; ++i) {
        sum += close[i];
        if (i >= period)
            sum -= close[i - period];
        means[i] = static_cast<float>(sum);
    }
    const float divisor = static_cast<float>(period);
    qsizetype b = 0;
    for (; b + kLanes <= n; b += kLanes)
        storeF(&means[b], loadF(&means[b]) / divisor);
    for (; b < n; ++b)
        means[b] = means[b] / divisor;

    // Sums of squares, 32 bars side by side, each added in window order.
    // While every sum stays below 2^31 the truncation is a plain round trip
    // through int; a block whose closes span a wider range takes the general
    // step.
    thread_local std::vector<float> squares;
    squares.resize(static_cast<size_t>(n));
    constexpr qsizetype kWide = 32;  // bars per block
    qsizetype rest = forBlocks(period, n, kWide, [&](qsizetype i) {
        const float* first = &closes[i - period + 1];
        int lo = close[i - period + 1];
        int hi = lo;
        for (qsizetype j = i - period + 1; j < i + kWide; ++j) {
            lo = std::min(lo, close[j]);
            hi = std::max(hi, close[j]);
        }
        const qint64 range = qint64(hi) - lo + 1;
        const bool small = range < 65536 && range * range < (qint64(1) << 30) / period;
        const float* m = &means[i];
        // Eight sums in flight (named, so that they stay in registers).
        Vf a0 = splat(0.0f), a1 = a0, a2 = a0, a3 = a0, a4 = a0, a5 = a0, a6 = a0, a7 = a0;
        const auto run = [&](auto step) {
            for (qsizetype k = 0; k < period; ++k) {
                const float* p = first + k;
                a0 = step(a0, loadF(p) - loadF(m));
                a1 = step(a1, loadF(p + 4) - loadF(m + 4));
                a2 = step(a2, loadF(p + 8) - loadF(m + 8));
                a3 = step(a3, loadF(p + 12) - loadF(m + 12));
                a4 = step(a4, loadF(p + 16) - loadF(m + 16));
                a5 = step(a5, loadF(p + 20) - loadF(m + 20));
                a6 = step(a6, loadF(p + 24) - loadF(m + 24));
                a7 = step(a7, loadF(p + 28) - loadF(m + 28));
            }
        };
        if (small)
            run([](Vf acc, Vf d) { return toFloat(__builtin_convertvector(acc + d * d, Vi)); });
        else
            run([](Vf acc, Vf d) { return addSquare(acc, d); });
        float* sq = &squares[i];
        storeF(sq, a0);
        storeF(sq + 4, a1);
        storeF(sq + 8, a2);
        storeF(sq + 12, a3);
        storeF(sq + 16, a4);
        storeF(sq + 20, a5);
        storeF(sq + 24, a6);
        storeF(sq + 28, a7);
    });
    // Too few bars for a wide block: four at a time.
    rest = forBlocks(rest, n, kLanes, [&](qsizetype i) {
        Vf acc = splat(0.0f);
        for (qsizetype j = i - period + 1; j <= i; ++j)
            acc = addSquare(acc, loadF(&closes[j]) - loadF(&means[i]));
        storeF(&squares[i], acc);
    });
    for (qsizetype i = rest; i < n; ++i) {
        float acc = 0.0f;
        for (qsizetype j = i - period + 1; j <= i; ++j)
            acc = addSquare(acc, closes[j] - means[i]);
        squares[i] = acc;
    }

    // Four bars at a time: IEEE division and square root give the same
    // digits in a vector lane as in a scalar.
    qsizetype i = period;
    for (; i + kLanes <= n; i += kLanes) {
        const Vf mean = loadF(&means[i]);
        const Vf w = sqrtF(loadF(&squares[i]) / divisor) * width;
        const Vf mid = mean / scale;
        const Vf upper = (mean + w) / scale;
        const Vf lower = (mean - w) / scale;
        for (int l = 0; l < kLanes; ++l) {
            out[i + l].m_fMidVal = mid[l];
            out[i + l].m_fUpperVal = upper[l];
            out[i + l].m_fLowerVal = lower[l];
        }
    }
    for (; i < n; ++i) {
        const float mean = means[i];
        const float sd = std::sqrt(squares[i] / divisor);
        const float w = sd * width;
        out[i].m_fMidVal = mean / scale;
        out[i].m_fUpperVal = (mean + w) / scale;
        out[i].m_fLowerVal = (mean - w) / scale;
    }
}

bool CBOLL::updateSeries(const TechSeries& series, qsizetype from)
{
    const qsizetype n = series.size();
    if (!canUpdateFrom(from, m_BollValue.size(), n))
        return false;
    resetRowsFrom(m_BollValue, from, n);
    const qsizetype period = m_nBOLL1;
    if (period <= 0 || n <= period)
        return true;
    const float scale = bollScale();
    const float width = static_cast<float>(m_nPNum);
    const int* close = series.close.data();
    for (qsizetype i = std::max(from, period); i < n; ++i) {
        qint64 sum = 0;
        for (qsizetype j = i - period + 1; j <= i; ++j)
            sum += close[j];
        const float mean = static_cast<float>(sum) / static_cast<float>(period);
        float squares = 0.0f;
        for (qsizetype j = i - period + 1; j <= i; ++j)
            squares = addSquare(squares, static_cast<float>(close[j]) - mean);
        const float w = std::sqrt(squares / static_cast<float>(period)) * width;
        m_BollValue[i].m_fMidVal = mean / scale;
        m_BollValue[i].m_fUpperVal = (mean + w) / scale;
        m_BollValue[i].m_fLowerVal = (mean - w) / scale;
    }
    return true;
}

float CBOLL::bollScale()
{
    float scale = 1.0f;
    for (int k = 0, bit = Util::getSecurityBit(); k < bit && k < 38; ++k)
        scale = scale * 10.0f;
    return scale;
}

BOLL_VALUE* CBOLL::getValue(int i)
{
    return i >= 0 && i < m_BollValue.size() ? &m_BollValue[i] : nullptr;
}

bool CBOLL::getMaxMinInfo(int count, int offset, float* max, float* min)
{
    qsizetype first = 0;
    if (!screenFrame(std::min(m_klines.size(), m_BollValue.size()), count, offset, first))
        return false;
    float hi = 0.0f;
    float lo = 999999.0f;
    bool haveLow = false;
    for (qsizetype i = first; i < first + count; ++i) {
        const BOLL_VALUE& row = m_BollValue.at(i);
        const float rowMax = std::max({row.m_fLowerVal, row.m_fMidVal, row.m_fUpperVal});
        const float rowMin = std::min({row.m_fLowerVal, row.m_fMidVal, row.m_fUpperVal});
        if (i == first || rowMax > hi)
            hi = rowMax;
        const bool nearZero = rowMin > -0.0000001 && rowMin < 0.0000001;
        if (!nearZero && (!haveLow || rowMin < lo)) {
            lo = rowMin;
            haveLow = true;
        }
    }
    *max = hi;
    *min = lo;
    return true;
}

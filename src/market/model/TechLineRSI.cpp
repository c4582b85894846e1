#include "market/model/TechLineRSI.h"

#include "market/model/TechKernels.h"
#include "market/model/TechSeries.h"

#include <algorithm>
#include <vector>

QString RSI_VALUE::getRsi1String()
{
    strrsi1 = techValueText(dRSI1, 5, 2);
    return strrsi1;
}

QString RSI_VALUE::getRsi2String()
{
    strrsi2 = techValueText(dRSI2, 5, 2);
    return strrsi2;
}

QString RSI_VALUE::getRsi3String()
{
    strrsi3 = techValueText(dRSI3, 5, 2);
    return strrsi3;
}

void CRSI::calculate(int stk_type, int erType, int cycleType)
{
    calRSIVal(useExRightPrices(stk_type, erType, cycleType));
}

void CRSI::calRSIVal(bool isERData)
{
    calculateFromBars(isERData);
}

namespace {
// RSI of the rises and falls of a window; 0 for a window without changes.
float rsiOf(float up, float down)
{
    if (static_cast<double>(down + up) < 0.0001)
        return 0.0f;
    return (up * 100) / (down + up);
}
} // namespace

// The value of one bar, step by step: changes from the newest back (change j
// goes from bar i - j to bar i - j + 1, taken on integers), rises added to
// one float sum and falls to the other.
void CRSI::rsiOfBar(const int* close, qsizetype i, RSI_VALUE& row) const
{
    const qsizetype longest = std::max({m_nRSI1, m_nRSI2, m_nRSI3, 0});
    float up = 0.0f;
    float down = 0.0f;
    for (qsizetype j = 1; j <= longest && j <= i; ++j) {
        const qint64 later = close[i - j + 1];
        const qint64 earlier = close[i - j];
        if (later > earlier)
            up = up + static_cast<float>(later - earlier);
        else
            down = down + static_cast<float>(earlier - later);
        if (j == m_nRSI1)
            row.dRSI1 = rsiOf(up, down);
        if (j == m_nRSI2)
            row.dRSI2 = rsiOf(up, down);
        if (j == m_nRSI3)
            row.dRSI3 = rsiOf(up, down);
    }
}

void CRSI::calculateSeries(const TechSeries& series)
{
    using techkernels::kExactFloatInt;
    const qsizetype n = series.size();
    // Every value from the longest period on is written (when every period
    // is positive).
    const bool every = n >= 2 && m_nRSI1 > 0 && m_nRSI2 > 0 && m_nRSI3 > 0;
    resetRowsToRewrite(m_rsiValue, n, every ? std::max({m_nRSI1, m_nRSI2, m_nRSI3}) : n);
    RSI_VALUE* out = m_rsiValue.data();
    const int* close = series.close.data();
    if (n < 2)
        return;

    // When the rises and falls of a window add up to at most 2^24, every
    // partial float sum of the step-by-step loop is an integer held exactly,
    // so the float sums equal the integer sums of the window, whatever the
    // order: differences of running integer totals. Bars where a window
    // adds up to more take the loop.
    thread_local std::vector<qint64> rises;
    thread_local std::vector<qint64> falls;
    thread_local std::vector<qsizetype> stepwise;
    rises.resize(static_cast<size_t>(n));
    falls.resize(static_cast<size_t>(n));
    stepwise.clear();
    rises[0] = falls[0] = 0;
    for (qsizetype i = 1; i < n; ++i) {
        const qint64 change = qint64(close[i]) - close[i - 1];
        rises[i] = rises[i - 1] + std::max<qint64>(change, 0);
        falls[i] = falls[i - 1] + std::max<qint64>(-change, 0);
    }
    // With totals below 2^31 the window sums fit 32-bit lanes: four bars at
    // a time.
    thread_local std::vector<int> rises32;
    thread_local std::vector<int> falls32;
    const bool narrow = rises[n - 1] + falls[n - 1] < (qint64(1) << 31);
    if (narrow) {
        rises32.resize(static_cast<size_t>(n));
        falls32.resize(static_cast<size_t>(n));
        for (qsizetype i = 0; i < n; ++i) {
            rises32[i] = static_cast<int>(rises[i]);
            falls32[i] = static_cast<int>(falls[i]);
        }
    }
    const int periods[3] = {m_nRSI1, m_nRSI2, m_nRSI3};
    float RSI_VALUE::*const fields[3] = {&RSI_VALUE::dRSI1, &RSI_VALUE::dRSI2, &RSI_VALUE::dRSI3};
    for (int k = 0; k < 3; ++k) {
        const qsizetype period = periods[k];
        if (period <= 0)
            continue;
        float RSI_VALUE::*const field = fields[k];
        qsizetype i = period;
        if (narrow) {
            using namespace techkernels;
            for (; i + kLanes <= n; i += kLanes) {
                const Vi up = loadI(&rises32[i]) - loadI(&rises32[i - period]);
                const Vi down = loadI(&falls32[i]) - loadI(&falls32[i - period]);
                const Vi total = up + down;
                const Vi tooBig = total > int(kExactFloatInt);
                if (tooBig[0] | tooBig[1] | tooBig[2] | tooBig[3])
                    break;  // this and later bars one at a time
                const Vf u = toFloat(up);
                const Vf d = toFloat(down);
                // Whole numbers: their float sum is below 0.0001 only when 0.
                const Vf value = total == 0 ? splat(0.0f) : (u * 100.0f) / (d + u);
                for (int l = 0; l < kLanes; ++l)
                    out[i + l].*field = value[l];
            }
        }
        for (; i < n; ++i) {
            const qint64 up = rises[i] - rises[i - period];
            const qint64 down = falls[i] - falls[i - period];
            if (up + down > kExactFloatInt) {
                stepwise.push_back(i);
                continue;
            }
            const float u = static_cast<float>(up);
            const float d = static_cast<float>(down);
            out[i].*field = up + down == 0 ? 0.0f : (u * 100) / (d + u);
        }
    }
    for (qsizetype i : stepwise) {
        out[i] = RSI_VALUE();
        rsiOfBar(close, i, out[i]);
    }
}

// Each bar's value depends on its own window only: bar by bar, step by step
// (the digits of calculateSeries(), whose integer sums are exact).
bool CRSI::updateSeries(const TechSeries& series, qsizetype from)
{
    const qsizetype n = series.size();
    if (!canUpdateFrom(from, m_rsiValue.size(), n))
        return false;
    resetRowsFrom(m_rsiValue, from, n);
    for (qsizetype i = from; i < n; ++i)
        rsiOfBar(series.close.data(), i, m_rsiValue[i]);
    return true;
}

RSI_VALUE* CRSI::getValue(int i)
{
    return i >= 0 && i < m_rsiValue.size() ? &m_rsiValue[i] : nullptr;
}

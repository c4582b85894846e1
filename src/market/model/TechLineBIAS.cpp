#include "market/model/TechLineBIAS.h"

#include "market/model/TechKernels.h"
#include "market/model/TechSeries.h"

#include <algorithm>
#include <cmath>
#include <vector>

QString BIAS_VALUE::getBias1String()
{
    strbias1 = techValueText(dBIAS1, 5, 2);
    return strbias1;
}

QString BIAS_VALUE::getBias2String()
{
    strbias2 = techValueText(dBIAS2, 5, 2);
    return strbias2;
}

QString BIAS_VALUE::getBias3String()
{
    strbias3 = techValueText(dBIAS3, 5, 2);
    return strbias3;
}

void CBIAS::calculate(int stk_type, int erType, int cycleType)
{
    calBIASVal(useExRightPrices(stk_type, erType, cycleType));
}

void CBIAS::calBIASVal(bool isERData)
{
    calculateFromBars(isERData);
}

namespace {
using techkernels::Vf;

// The three periods are three lanes of one vector (the fourth is idle);
// before a period is full its lane subtracts 0, which leaves the sum as it
// is. An average of 0 would make the value infinite or NaN: 0 then.
void storeBias(BIAS_VALUE& row, float p, Vf avg, const int (&periods)[3])
{
    const Vf v = ((p - avg) / avg) * 100.0f;
    const Vf value = (v - v) == 0.0f ? v : techkernels::splat(0.0f);  // finite lanes only
    row.dBIAS1 = periods[0] > 0 ? value[0] : 0.0f;
    row.dBIAS2 = periods[1] > 0 ? value[1] : 0.0f;
    row.dBIAS3 = periods[2] > 0 ? value[2] : 0.0f;
}

// One bar, for any bar: a period not yet full divides by the bars so far.
Vf biasStep(const int* close, qsizetype i, const int (&periods)[3], Vf sum, BIAS_VALUE& row)
{
    Vf divisor;
    sum = techkernels::runningSumStep(close, i, periods, sum, divisor);
    storeBias(row, static_cast<float>(close[i]), sum / divisor, periods);
    return sum;
}
} // namespace

void CBIAS::calculateSeries(const TechSeries& series)
{
    using namespace techkernels;
    const qsizetype n = series.size();
    resetRows(m_biasValue, n);
    BIAS_VALUE* out = m_biasValue.data();
    const int* close = series.close.data();
    const int periods[3] = {m_nBIAS1, m_nBIAS2, m_nBIAS3};

    thread_local std::vector<float> prices;
    prices.resize(static_cast<size_t>(n));
    for (qsizetype i = 0; i < n; ++i)
        prices[i] = static_cast<float>(close[i]);
    const float* c = prices.data();
    const qsizetype longest = std::max({periods[0], periods[1], periods[2], 0});
    Vf sum = splat(0.0f);
    Vf beforeLast = sum;
    qsizetype i = 0;
    for (; i < n && i < longest; ++i) {
        if (i == n - 1)
            beforeLast = sum;
        sum = biasStep(close, i, periods, sum, out[i]);
    }
    const qsizetype d0 = std::max(periods[0], 0), d1 = std::max(periods[1], 0);
    const qsizetype d2 = std::max(periods[2], 0);
    const Vf divisor{float(periods[0]), float(periods[1]), float(periods[2]), 1.0f};
    for (; i < n; ++i) {
        if (i == n - 1)
            beforeLast = sum;
        const Vf leaving{d0 ? c[i - d0] : 0.0f, d1 ? c[i - d1] : 0.0f, d2 ? c[i - d2] : 0.0f, 0.0f};
        sum = (sum + c[i]) - leaving;
        storeBias(out[i], c[i], sum / divisor, periods);
    }
    storeF(m_sums.beforeLast, beforeLast);
    storeF(m_sums.last, sum);
}

bool CBIAS::updateSeries(const TechSeries& series, qsizetype from)
{
    const int periods[3] = {m_nBIAS1, m_nBIAS2, m_nBIAS3};
    const int* close = series.close.data();
    return techkernels::updateRunningRows(m_biasValue, from, series.size(), m_sums,
                                          [&](qsizetype i, Vf sum, BIAS_VALUE& row) {
                                              return biasStep(close, i, periods, sum, row);
                                          });
}

BIAS_VALUE* CBIAS::getValue(int i)
{
    return i >= 0 && i < m_biasValue.size() ? &m_biasValue[i] : nullptr;
}

bool CBIAS::getMaxMinInfo(int count, int offset, float* max, float* min)
{
    qsizetype first = 0;
    if (!screenFrame(std::min(m_klines.size(), m_biasValue.size()), count, offset, first))
        return false;
    float hi = 0.0f;
    float lo = 0.0f;
    for (qsizetype i = first; i < first + count; ++i) {
        const BIAS_VALUE& row = m_biasValue.at(i);
        const float rowMax = std::max({row.dBIAS1, row.dBIAS2, row.dBIAS3});
        const float rowMin = std::min({row.dBIAS1, row.dBIAS2, row.dBIAS3});
        if (i == first || rowMax > hi)
            hi = rowMax;
        if (i == first || rowMin < lo)
            lo = rowMin;
    }
    *max = hi;
    *min = lo;
    return true;
}

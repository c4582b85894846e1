#include "market/model/TechLineMA.h"

#include "market/model/TechKernels.h"
#include "market/model/TechSeries.h"
#include "util/Util.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

using namespace colors;
const Color kPurple{0.87f, 0.23f, 0.84f, 1.0f};

using techkernels::Vf;

void storeAverages(MA_VALUE& row, Vf avg, const int (&periods)[4])
{
    row.dMA1 = periods[0] > 0 ? avg[0] : 0.0f;
    row.dMA2 = periods[1] > 0 ? avg[1] : 0.0f;
    row.dMA3 = periods[2] > 0 ? avg[2] : 0.0f;
    row.dMA4 = periods[3] > 0 ? avg[3] : 0.0f;
}

// One bar of the four running averages, for any bar: a period not yet full
// divides by the bars so far and subtracts nothing.
template <typename Value>
Vf movingStep(const Value* values, qsizetype i, const int (&periods)[4], Vf sum, MA_VALUE& row)
{
    Vf divisor;
    sum = techkernels::runningSumStep(values, i, periods, sum, divisor);
    storeAverages(row, sum / divisor, periods);
    return sum;
}

QString maText(float x)
{
    if (!std::isfinite(x))
        return QStringLiteral("--");
    const double rounded = static_cast<double>(x) + 0.5;
    int raw;
    if (rounded >= 2147483647.0)
        raw = std::numeric_limits<int>::max();
    else if (rounded <= -2147483648.0)
        raw = std::numeric_limits<int>::min();
    else
        raw = static_cast<int>(rounded);
    return Util::FormatPrice(raw, Util::GetLenCount(Util::getSecurityType()), Util::getSecurityBit());
}

// The four running averages of values, one row per bar. Each period keeps its
// own float sum: add the new value, and once the period is full subtract the
// value leaving it, then divide by the bars so far or by the period. The four
// periods are the four lanes of one vector; before a period is full its lane
// subtracts 0, which leaves the sum exactly as it is. The sums after the
// last two bars are kept in `sums` for a later update of the newest rows.
template <typename Value>
void movingAverages(const Value* values, qsizetype n, const int (&periods)[4], QList<MA_VALUE>& rows,
                    MovingSums& sums)
{
    using namespace techkernels;
    resetRows(rows, n);
    MA_VALUE* out = rows.data();
    thread_local std::vector<float> prices;
    prices.resize(static_cast<size_t>(n));
    for (qsizetype i = 0; i < n; ++i)
        prices[i] = static_cast<float>(values[i]);
    const float* p = prices.data();

    qsizetype longest = 0;
    for (int period : periods)
        longest = std::max<qsizetype>(longest, period);
    Vf sum = splat(0.0f);
    Vf beforeLast = sum;
    qsizetype i = 0;
    // Until the longest period is full, lane by lane.
    for (; i < n && i < longest; ++i) {
        if (i == n - 1)
            beforeLast = sum;
        sum = movingStep(p, i, periods, sum, out[i]);
    }
    // Then every lane is full (a period of 0 or less was left at its index).
    const qsizetype d0 = std::max(periods[0], 0), d1 = std::max(periods[1], 0);
    const qsizetype d2 = std::max(periods[2], 0), d3 = std::max(periods[3], 0);
    const Vf divisor{float(periods[0]), float(periods[1]), float(periods[2]), float(periods[3])};
    for (; i < n; ++i) {
        if (i == n - 1)
            beforeLast = sum;
        const Vf leaving{d0 ? p[i - d0] : 0.0f, d1 ? p[i - d1] : 0.0f, d2 ? p[i - d2] : 0.0f,
                         d3 ? p[i - d3] : 0.0f};
        sum = (sum + p[i]) - leaving;
        storeAverages(out[i], sum / divisor, periods);
    }
    storeF(sums.beforeLast, beforeLast);
    storeF(sums.last, sum);
}

// The rows from bar `from` on, from the sums kept after bar from - 1.
template <typename Value>
bool updateMovingAverages(const Value* values, qsizetype from, qsizetype n, const int (&periods)[4],
                          QList<MA_VALUE>& rows, MovingSums& sums)
{
    return techkernels::updateRunningRows(rows, from, n, sums, [&](qsizetype i, Vf sum, MA_VALUE& row) {
        return movingStep(values, i, periods, sum, row);
    });
}
} // namespace

// --- MA_VALUE --------------------------------------------------------------------

QString MA_VALUE::getMa1String()
{
    strma1 = maText(dMA1);
    return strma1;
}

QString MA_VALUE::getMa2String()
{
    strma2 = maText(dMA2);
    return strma2;
}

QString MA_VALUE::getMa3String()
{
    strma3 = maText(dMA3);
    return strma3;
}

QString MA_VALUE::getMa4String()
{
    strma4 = maText(dMA4);
    return strma4;
}

Color MA_VALUE::getMa1Color() const
{
    return kYellow;
}

Color MA_VALUE::getMa2Color() const
{
    return kPurple;
}

Color MA_VALUE::getMa3Color() const
{
    return kGreen;
}

Color MA_VALUE::getMa4Color() const
{
    return kWhite;
}

// --- CMA -----------------------------------------------------------------------------

void CMA::calculate(int stk_type, int erType, int cycleType)
{
    calculateFromBars(useExRightPrices(stk_type, erType, cycleType));
}

void CMA::calculateSeries(const TechSeries& series)
{
    const int periods[4] = {m_nMADays1, m_nMADays2, m_nMADays3, m_nMADays4};
    movingAverages(series.close.data(), series.size(), periods, m_maValue, m_sums);
}

bool CMA::updateSeries(const TechSeries& series, qsizetype from)
{
    const int periods[4] = {m_nMADays1, m_nMADays2, m_nMADays3, m_nMADays4};
    return updateMovingAverages(series.close.data(), from, series.size(), periods, m_maValue, m_sums);
}

MA_VALUE* CMA::getValue(int i)
{
    return i >= 0 && i < m_maValue.size() ? &m_maValue[i] : nullptr;
}

// --- CVolume -------------------------------------------------------------------------

void CVolume::calculate(int stk_type, int erType, int cycleType)
{
    calculateFromBars(useExRightPrices(stk_type, erType, cycleType));
}

void CVolume::calculateSeries(const TechSeries& series)
{
    const int periods[4] = {m_nVolDays1, m_nVolDays2, m_nVolDays3, m_nVolDays4};
    movingAverages(series.vol.data(), series.size(), periods, m_VolValue, m_sums);
}

bool CVolume::updateSeries(const TechSeries& series, qsizetype from)
{
    const int periods[4] = {m_nVolDays1, m_nVolDays2, m_nVolDays3, m_nVolDays4};
    return updateMovingAverages(series.vol.data(), from, series.size(), periods, m_VolValue, m_sums);
}

MA_VALUE* CVolume::getValue(int i)
{
    return i >= 0 && i < m_VolValue.size() ? &m_VolValue[i] : nullptr;
}

bool CVolume::getMaxMinInfo(int count, int offset, qint64* max, qint64* min, bool isERType)
{
    qsizetype first = 0;
    if (!screenFrame(m_klines.size(), count, offset, first))
        return false;
    qint64 hi = 0;
    qint64 lo = 0;
    for (qsizetype i = first; i < first + count; ++i) {
        const KLineItem& bar = m_klines.at(i);
        const qint64 v = isERType ? qint64(bar.ervol) : Util::convertVal(bar.vol);
        if (i == first || v > hi)
            hi = v;
        if (i == first || v < lo)
            lo = v;
    }
    if (hi == lo)
        hi = lo + 1;
    *max = hi;
    *min = lo;
    return true;
}

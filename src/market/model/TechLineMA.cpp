/*
 * Fills one row per bar with four running averages, of the close in CMA and of the volume in
 * CVolume, and turns them into display text on request. A full calculation sizes the rows, points
 * a chain at them and steps it through the series. An update resumes from the sums in m_sums
 * instead, so these must belong to the rows still held. When TechLineSet steps the chains itself,
 * it stores their sums in m_sums afterwards.
 */
#include "market/model/TechLineMA.h"

#include "market/model/TechChains.h"
#include "market/model/TechSeries.h"
#include "util/Util.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

using namespace colors;
const Color kPurple{0.87f, 0.23f, 0.84f, 1.0f};

// Rounds by adding a half and cutting the fraction, so 1234.5 becomes 1235. A value that is not
// finite shows as two dashes.
QString maText(float x)
{
    countTechText();
    if (!std::isfinite(x))
        return QStringLiteral("--");
    // In float the half could distort the result: 8388609 + 0.5 would round to 8388610, while
    // double holds it and the cast gives 8388609 back.
    const double rounded = static_cast<double>(x) + 0.5;
    int raw;
    // The limits are tested first because casting a double outside the int range is undefined.
    if (rounded >= 2147483647.0)
        raw = std::numeric_limits<int>::max();
    else if (rounded <= -2147483648.0)
        raw = std::numeric_limits<int>::min();
    else
        raw = static_cast<int>(rounded);
    return Util::FormatPrice(raw, Util::GetLenCount(Util::getSecurityType()), Util::getSecurityBit());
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
    AverageChain chain = prepareChain(series);
    runRunningRows(series.size(), m_sums, chain);
}

AverageChain CMA::prepareChain(const TechSeries& series)
{
    resetRowsToRewrite(m_maValue, series.size());
    AverageChain chain = emptyChain(series);
    // Taken after the rows are sized, since resizing may move them; the list must not change size
    // while the chain writes through this pointer.
    chain.out = m_maValue.data();
    return chain;
}

// Leaves out unset: prepareChain sets it, while updateSeries passes the row list itself to
// updateRunningRows.
AverageChain CMA::emptyChain(const TechSeries& series) const
{
    const int periods[4] = {m_nMADays1, m_nMADays2, m_nMADays3, m_nMADays4};
    AverageChain chain;
    chain.sums = RunningSums<4>(series.closeF.data(), periods);
    return chain;
}

// A false result leaves the work to the caller: TechLineSet then runs calculateSeries over the
// whole series.
bool CMA::updateSeries(const TechSeries& series, qsizetype from)
{
    AverageChain chain = emptyChain(series);
    return updateRunningRows(m_maValue, from, series.size(), m_sums, rowsMayHoldTexts(), chain);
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
    AverageChain chain = prepareChain(series);
    runRunningRows(series.size(), m_sums, chain);
}

AverageChain CVolume::prepareChain(const TechSeries& series)
{
    resetRowsToRewrite(m_VolValue, series.size());
    AverageChain chain = emptyChain(series);
    chain.out = m_VolValue.data();
    return chain;
}

AverageChain CVolume::emptyChain(const TechSeries& series) const
{
    const int periods[4] = {m_nVolDays1, m_nVolDays2, m_nVolDays3, m_nVolDays4};
    AverageChain chain;
    chain.sums = RunningSums<4>(series.vol.data(), periods);
    return chain;
}

bool CVolume::updateSeries(const TechSeries& series, qsizetype from)
{
    AverageChain chain = emptyChain(series);
    return updateRunningRows(m_VolValue, from, series.size(), m_sums, rowsMayHoldTexts(), chain);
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
        // The first bar sets both ends; otherwise the starting 0 would remain the minimum of
        // positive volumes.
        if (i == first || v > hi)
            hi = v;
        if (i == first || v < lo)
            lo = v;
    }
    // Keeps the maximum above the minimum: bars that all hold 500 give 501 and 500.
    if (hi == lo)
        hi = lo + 1;
    *max = hi;
    *min = lo;
    return true;
}

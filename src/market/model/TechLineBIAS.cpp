/*
 * Computes the BIAS rows from running sums of the closes. A full calculation sets up a chain over
 * the series, runs it through all bars and leaves the sums after the last two rows in m_sums.
 * updateSeries() resumes from those sums, so they must belong to the rows now held.
 */
#include "market/model/TechLineBIAS.h"

#include "market/model/TechChains.h"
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

void CBIAS::calculateSeries(const TechSeries& series)
{
    BiasChain chain = prepareChain(series);
    runRunningRows(series.size(), m_sums, chain);
}

BiasChain CBIAS::prepareChain(const TechSeries& series)
{
    // No values need zeroing here, since the chain's step writes all three in each row.
    resetRowsToRewrite(m_biasValue, series.size());
    BiasChain chain = emptyChain(series);
    chain.out = m_biasValue.data();
    return chain;
}

BiasChain CBIAS::emptyChain(const TechSeries& series) const
{
    const int periods[3] = {m_nBIAS1, m_nBIAS2, m_nBIAS3};
    BiasChain chain;
    chain.sums = RunningSums<3>(series.closeF.data(), periods);
    return chain;
}

bool CBIAS::updateSeries(const TechSeries& series, qsizetype from)
{
    // The chain starts without rows because the update may move their storage when it resizes
    // them. With 100 rows held, from = 99 resumes from the sums after bar 98, and from = 100 from
    // those after bar 99.
    BiasChain chain = emptyChain(series);
    return updateRunningRows(m_biasValue, from, series.size(), m_sums, rowsMayHoldTexts(), chain);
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
        // The first row sets both bounds, so a screen of negative values keeps a negative maximum:
        // a lone row of -2, -3 and -1 gives -1 and -3, not 0.
        if (i == first || rowMax > hi)
            hi = rowMax;
        if (i == first || rowMin < lo)
            lo = rowMin;
    }
    *max = hi;
    *min = lo;
    return true;
}

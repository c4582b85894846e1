/*
 * Computes the MACD rows from integer closes scaled to currency units. A full calculation works
 * out the price terms of all bars first, then steps a chain through the bars in order, because
 * each average needs the one before it. An update restarts the chain from the last unchanged row,
 * which is why the rows hold both exponential averages as well as DIF and DEA. Both paths must use
 * the same float operations to give the same digits.
 */
#include "market/model/TechLineMACD.h"

#include "market/model/TechChains.h"
#include "market/model/TechKernels.h"
#include "market/model/TechSeries.h"

#include <algorithm>
#include <vector>

QString MACD_VALUE::getDifString()
{
    strdif = techValueText(dDIF, 5, 3);
    return strdif;
}

QString MACD_VALUE::getDeaString()
{
    strdea = techValueText(dDEA, 5, 3);
    return strdea;
}

void CMACD::calculate(int stk_type, int erType, int cycleType)
{
    calMACDVal(useExRightPrices(stk_type, erType, cycleType));
}

void CMACD::calMACDVal(bool isERData)
{
    calculateFromBars(isERData);
}

void CMACD::calculateSeries(const TechSeries& series)
{
    MacdChain chain = prepareChain(series);
    for (qsizetype i = 0; i < series.size(); ++i)
        chain.step(i);
}

MacdChain CMACD::prepareChain(const TechSeries& series)
{
    const qsizetype n = series.size();
    resetRowsToRewrite(m_macdValue, n);

    const float scale = priceScale();
    MacdChain chain = emptyChain();
    const int* close = series.close.data();
    // An empty series has no first close to read; the 0 is then not used, as no bar is stepped.
    chain.first = n > 0 ? static_cast<float>(close[0]) / scale : 0.0f;
    chain.out = m_macdValue.data();

    // Only the averages depend on the bar before; the terms of the new price
    // are worked out first so that the dependent chain is short.
    thread_local std::vector<float> fastTerm;
    thread_local std::vector<float> slowTerm;
    fastTerm.resize(static_cast<size_t>(n));
    slowTerm.resize(static_cast<size_t>(n));
    using namespace techkernels;
    const float fastAfter = chain.fastAfter;
    const float slowAfter = chain.slowAfter;
    qsizetype i = 0;
    for (; i + kLanes <= n; i += kLanes) {
        const Vf p = toFloat(loadI(close + i)) / scale;
        // The new price's share of an average over N bars is 2p / (N + 1). A close of 13000 at
        // scale 100 is p = 130, so the 12-bar term is 260 / 13 = 20.
        storeF(&fastTerm[i], (p + p) / fastAfter);
        storeF(&slowTerm[i], (p + p) / slowAfter);
    }
    // Takes the bars left over when n is not a multiple of kLanes, with the same operations as the
    // lanes.
    for (; i < n; ++i) {
        const float p = static_cast<float>(close[i]) / scale;
        fastTerm[i] = (p + p) / fastAfter;
        slowTerm[i] = (p + p) / slowAfter;
    }
    // The chain only points into the thread's shared buffers, so it must be stepped to its end
    // before prepareChain runs again on this thread.
    chain.fastTerm = fastTerm.data();
    chain.slowTerm = slowTerm.data();
    return chain;
}

float CMACD::priceScale() const
{
    // 10^median as an integer (capped so that it cannot overflow), then float.
    float scale = 100.0f;
    if (staticData) {
        qint64 s = 1;
        // A median of 3 gives 1000; 0 or a negative one skips the loop and leaves 1.
        for (int k = 0; k < staticData->median && k < 18; ++k)
            s *= 10;
        scale = static_cast<float>(s);
    }
    return scale;
}

// Old and new weights for a period N are N - 1 and N + 1: 12 gives 11 and 13, 26 gives 25 and 27,
// 9 gives 8 and 10.
MacdChain CMACD::emptyChain() const
{
    MacdChain chain;
    chain.fastBefore = static_cast<float>(m_nEMA1Days - 1);
    chain.fastAfter = static_cast<float>(m_nEMA1Days + 1);
    chain.slowBefore = static_cast<float>(m_nEMA2Days - 1);
    chain.slowAfter = static_cast<float>(m_nEMA2Days + 1);
    chain.deaBefore = static_cast<float>(m_nDIFDays - 1);
    chain.deaAfter = static_cast<float>(m_nDIFDays + 1);
    return chain;
}

// The averages of a bar follow from the row before it.
bool CMACD::updateSeries(const TechSeries& series, qsizetype from)
{
    const qsizetype n = series.size();
    if (!canUpdateFrom(from, m_macdValue.size(), n))
        return false;
    // Must come before the row pointer and reference below are taken, since resizing may move the
    // rows.
    resetRowsFrom(m_macdValue, from, n);
    const float scale = priceScale();
    MacdChain chain = emptyChain();
    chain.first = static_cast<float>(series.close[0]) / scale;
    chain.out = m_macdValue.data();
    // Needs from to be at least 1, which TechLineSet::updateFrom ensures for its calls. With from
    // = 100, row 99 supplies the state.
    const MACD_VALUE& before = m_macdValue[from - 1];
    chain.ema1 = before.dEMA1;
    chain.ema2 = before.dEMA2;
    chain.dif = before.dDIF;
    chain.dea = before.dDEA;
    for (qsizetype i = from; i < n; ++i) {
        const float p = static_cast<float>(series.close[i]) / scale;
        // The terms are passed directly because this chain has no term buffers set.
        chain.stepWith(i, (p + p) / chain.fastAfter, (p + p) / chain.slowAfter);
    }
    return true;
}

MACD_VALUE* CMACD::getValue(int i)
{
    return i >= 0 && i < m_macdValue.size() ? &m_macdValue[i] : nullptr;
}

bool CMACD::getMaxMinInfo(int count, int offset, float* max, float* min)
{
    qsizetype first = 0;
    // Limited to the shorter list, so that a row exists for each bar in the frame.
    if (!screenFrame(std::min(m_klines.size(), m_macdValue.size()), count, offset, first))
        return false;
    float hi = 0.0f;
    float lo = 0.0f;
    for (qsizetype i = first; i < first + count; ++i) {
        const MACD_VALUE& row = m_macdValue.at(i);
        // Can lie outside both lines: DIF 0.3 and DEA -0.1 give 0.8.
        const float bar = 2 * (row.dDIF - row.dDEA);
        const float rowMax = std::max({row.dDIF, row.dDEA, bar});
        const float rowMin = std::min({row.dDIF, row.dDEA, bar});
        // The first row sets both ends; otherwise rows that are all negative would report a
        // maximum of 0.
        if (i == first || rowMax > hi)
            hi = rowMax;
        if (i == first || rowMin < lo)
            lo = rowMin;
    }
    *max = hi;
    *min = lo;
    return true;
}

/*
 * Computes the gap between a fast and a slow moving average of the close, and a ten-value average
 * of that gap. calculateSeries() rebuilds all rows in passes over whole columns, using
 * windowSums() for both stages. updateSeries() redoes the rows from a given bar and keeps in
 * m_older the window sums without their newest value, so repeated ticks on one bar need only an
 * addition per sum. Both add from the oldest value to the newest, which keeps their float rounding
 * alike.
 */
#include "market/model/TechLineDMA.h"

#include "market/model/TechKernels.h"
#include "market/model/TechSeries.h"

#include <algorithm>
#include <vector>

namespace {
// The average of the AMA line is over this many DDD values, not a parameter.
constexpr qsizetype kAMADays = 10;
} // namespace

QString DMA_VALUE::getStrDDDVal()
{
    // Rebuilt at each call, so the text follows a value that a tick has changed.
    strDDDVal = techValueText(m_fDDDVal, 8, 2);
    return strDDDVal;
}

QString DMA_VALUE::getStrAMAVal()
{
    strAMAVal = techValueText(m_fAMAVal, 8, 2);
    return strAMAVal;
}

void CDMA::calculate(int stk_type, int erType, int cycleType)
{
    calDMAVal(useExRightPrices(stk_type, erType, cycleType));
}

void CDMA::calDMAVal(bool isERData)
{
    calculateFromBars(isERData);
}

namespace {
using namespace techkernels;

// Float sums of the `period` values ending at each bar from `from` on, each
// added from the oldest, kBlock bars side by side.
void windowSums(const float* values, qsizetype from, qsizetype n, qsizetype period, float* out)
{
    // Needs from >= period - 1, or the first window would start before values[0]. Each window is
    // summed afresh instead of sliding, so no rounding error is carried from bar to bar.
    qsizetype rest = forBlocks(from, n, kBlock, [&](qsizetype i) {
        // The oldest value of the first lane's window. For i = 50 and period 10 it is bar 41; the
        // next lane starts at 42, and each k moves all lanes one bar on.
        const float* first = values + i - period + 1;
        Vf a0 = splat(0.0f), a1 = a0, a2 = a0, a3 = a0;
        for (qsizetype k = 0; k < period; ++k) {
            const float* p = first + k;
            a0 = a0 + loadF(p);
            a1 = a1 + loadF(p + kLanes);
            a2 = a2 + loadF(p + 2 * kLanes);
            a3 = a3 + loadF(p + 3 * kLanes);
        }
        storeF(out + i, a0);
        storeF(out + i + kLanes, a1);
        storeF(out + i + 2 * kLanes, a2);
        storeF(out + i + 3 * kLanes, a3);
    });
    rest = forBlocks(rest, n, kLanes, [&](qsizetype i) {
        Vf acc = splat(0.0f);
        for (qsizetype j = i - period + 1; j <= i; ++j)
            acc = acc + loadF(values + j);
        storeF(out + i, acc);
    });
    // The last few bars, too few to fill a vector, in the same order of addition.
    for (qsizetype i = rest; i < n; ++i) {
        float acc = 0.0f;
        for (qsizetype j = i - period + 1; j <= i; ++j)
            acc = acc + values[j];
        out[i] = acc;
    }
}
} // namespace

void CDMA::calculateSeries(const TechSeries& series)
{
    // The kept sums are tied to a bar number only. After a rebuild the same number may stand for
    // other prices, so they are dropped.
    m_older = OlderSums();
    const qsizetype n = series.size();
    const qsizetype fast = m_nDMA1;
    const qsizetype slow = m_nDMA2;
    // Every value from the first average of DDD on is written.
    const bool some = fast > 0 && slow > 0 && fast <= slow && n > slow;
    // With the defaults this is bar 60. Rows 50 to 59 get a DDD but no AMA, so their AMA must come
    // out of the reset as 0.
    resetRowsToRewrite(m_DMAValue, n, some ? slow + kAMADays : n);
    DMA_VALUE* out = m_DMAValue.data();
    // The first DDD is on bar slow, so 50 bars give none and 51 give one. fast <= slow also keeps
    // the fast windows inside the data.
    if (fast <= 0 || slow <= 0 || fast > slow || n <= slow)
        return;

    thread_local std::vector<float> closes;
    thread_local std::vector<float> fastSums;
    thread_local std::vector<float> slowSums;
    thread_local std::vector<float> ddd;
    thread_local std::vector<float> dddSums;
    for (std::vector<float>* v : {&closes, &fastSums, &slowSums, &ddd, &dddSums})
        v->resize(static_cast<size_t>(n));
    for (qsizetype i = 0; i < n; ++i)
        closes[i] = static_cast<float>(series.close[i]);

    // Both start at bar slow, because a difference needs both averages.
    windowSums(closes.data(), slow, n, fast, fastSums.data());
    windowSums(closes.data(), slow, n, slow, slowSums.data());
    qsizetype i = slow;
    for (; i + kLanes <= n; i += kLanes) {
        const Vf a1 = loadF(&fastSums[i]) / static_cast<float>(fast);
        const Vf a2 = loadF(&slowSums[i]) / static_cast<float>(slow);
        // Averages of 1250 and 1200 in raw price units give a DDD of 0.5.
        storeF(&ddd[i], (a1 - a2) / 100.0f);
    }
    for (; i < n; ++i) {
        const float a1 = fastSums[i] / static_cast<float>(fast);
        const float a2 = slowSums[i] / static_cast<float>(slow);
        ddd[i] = (a1 - a2) / 100;
    }
    for (i = slow; i < n; ++i)
        out[i].m_fDDDVal = ddd[i];
    // The average adds the nine previous values from the oldest, then the
    // bar's own: the same order as one window sum over ten values.
    const qsizetype amaFrom = slow + kAMADays;
    if (n <= amaFrom)
        return;
    // The first window covers bars 51 to 60 with the defaults, all written above. Entries of ddd
    // below bar slow may be left from an earlier call and must not be read.
    windowSums(ddd.data(), amaFrom, n, kAMADays, dddSums.data());
    for (i = amaFrom; i < n; ++i)
        out[i].m_fAMAVal = dddSums[i] / static_cast<float>(kAMADays);
}

bool CDMA::updateSeries(const TechSeries& series, qsizetype from)
{
    const qsizetype n = series.size();
    if (!canUpdateFrom(from, m_DMAValue.size(), n))
        return false;
    resetRowsFrom(m_DMAValue, from, n);
    const qsizetype fast = m_nDMA1;
    const qsizetype slow = m_nDMA2;
    // Still a success: the rows were just zeroed, which is what a rebuild gives in this case.
    if (fast <= 0 || slow <= 0 || fast > slow || n <= slow)
        return true;
    const int* close = series.close.data();
    // The sum of the period - 1 values before bar i, from the oldest.
    const auto olderSum = [close](qsizetype i, qsizetype period) {
        // For i = 50 and period 10 this adds bars 41 to 49. Adding the close of bar 50 last gives
        // the same order as windowSums(). A period of 1 leaves 0.
        float sum = 0.0f;
        for (qsizetype j = i - period + 1; j < i; ++j)
            sum = sum + static_cast<float>(close[j]);
        return sum;
    };
    for (qsizetype i = std::max(from, slow); i < n; ++i) {
        DMA_VALUE& row = m_DMAValue[i];
        const bool amaDue = i >= slow + kAMADays;
        // Further ticks on the same bar skip the summing. This relies on the earlier closes
        // staying as they were while the bar is the newest.
        if (m_older.bar != i) {
            m_older.bar = i;
            m_older.fast = olderSum(i, fast);
            m_older.slow = olderSum(i, slow);
            m_older.ddd = 0.0f;
            if (amaDue) {
                // The nine DDD values before the bar, 51 to 59 for bar 60. Bars are done in rising
                // order, so these rows are already final.
                for (qsizetype j = i - kAMADays + 1; j < i; ++j)
                    m_older.ddd = m_older.ddd + m_DMAValue[j].m_fDDDVal;
            }
        }
        const float newest = static_cast<float>(close[i]);
        const float a1 = (m_older.fast + newest) / static_cast<float>(fast);
        const float a2 = (m_older.slow + newest) / static_cast<float>(slow);
        // Has to come before the average, which takes in this bar's own DDD.
        row.m_fDDDVal = (a1 - a2) / 100;
        if (amaDue)
            row.m_fAMAVal = (m_older.ddd + row.m_fDDDVal) / static_cast<float>(kAMADays);
    }
    return true;
}

DMA_VALUE* CDMA::getValue(int i)
{
    // An index outside the rows gives null, so callers have to check.
    return i >= 0 && i < m_DMAValue.size() ? &m_DMAValue[i] : nullptr;
}

bool CDMA::getMaxMinInfo(int count, int offset, float* max, float* min)
{
    qsizetype first = 0;
    if (!screenFrame(std::min(m_klines.size(), m_DMAValue.size()), count, offset, first))
        return false;
    // These zeros are replaced by the first row, so a screen of negative values only does not
    // report a maximum of 0.
    float hi = 0.0f;
    float lo = 0.0f;
    for (qsizetype i = first; i < first + count; ++i) {
        const DMA_VALUE& row = m_DMAValue.at(i);
        // An AMA that is still 0 on the rows before its first value counts too and can widen the
        // range.
        const float rowMax = std::max(row.m_fDDDVal, row.m_fAMAVal);
        const float rowMin = std::min(row.m_fDDDVal, row.m_fAMAVal);
        if (i == first || rowMax > hi)
            hi = rowMax;
        if (i == first || rowMin < lo)
            lo = rowMin;
    }
    *max = hi;
    *min = lo;
    return true;
}

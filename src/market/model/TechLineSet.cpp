#include "market/model/TechLineSet.h"

#include "market/model/TechChains.h"
#include "util/Util.h"

#include <algorithm>

namespace {
// A calculator of the previous rebuild is recomputed in place: its rows are
// replaced whole, and their storage is reused instead of freed and allocated
// again.
//
// The bars and the static data are shared copies; the static data is copied
// again only when it names another security or decimal count (only the
// decimal count is read by a calculator).
template <typename Calculator>
void prepare(std::unique_ptr<Calculator>& slot, const QList<KLineItem>* bars,
             const SecurityStatic* staticData)
{
    if (!slot)
        slot = std::make_unique<Calculator>();
    static const QList<KLineItem> kNoBars;
    const QList<KLineItem>& list = bars ? *bars : kNoBars;
    if (slot->m_klines.constData() != list.constData() || slot->m_klines.size() != list.size())
        slot->m_klines = list;
    if (!staticData)
        slot->staticData.reset();
    else if (!slot->staticData || slot->staticData->code != staticData->code
             || slot->staticData->median != staticData->median)
        slot->staticData = *staticData;
}

} // namespace

bool TechLineSet::Basis::operator==(const Basis& other) const
{
    return isER == other.isER && median == other.median && securityBit == other.securityBit;
}

namespace {
bool sameList(const QList<KLineItem>& a, const QList<KLineItem>& b)
{
    return !a.isEmpty() && a.constData() == b.constData() && a.size() == b.size();
}
} // namespace

void TechLineSet::noteNewestBars(const QList<KLineItem>& before, const QList<KLineItem>& after,
                                 qsizetype from)
{
    from = std::clamp<qsizetype>(from, 0, std::min(before.size(), after.size()));
    if (sameList(before, m_notedBars)) {
        m_notedFrom = std::min(m_notedFrom, from);
    } else if (m_heldValid && sameList(before, m_bars)) {
        m_notedFrom = from;
    } else {
        m_notedBars = QList<KLineItem>();
        return;
    }
    m_notedBars = after;
}

qsizetype TechLineSet::updateFrom(const Basis& basis, qsizetype held, qsizetype alike) const
{
    if (!m_heldValid || !(basis == m_heldBasis))
        return -1;
    const qsizetype n = m_series.size();
    if (held == 0 || n < held || n - held > kMostNewBars)
        return -1;
    const qsizetype rows[] = {m_ma ? m_ma->m_maValue.size() : -1, m_cci ? m_cci->m_cciValue.size() : -1,
                              m_bias ? m_bias->m_biasValue.size() : -1, m_rsi ? m_rsi->m_rsiValue.size() : -1,
                              m_kdj ? m_kdj->m_kdjValue.size() : -1, m_macd ? m_macd->m_macdValue.size() : -1,
                              m_vol ? m_vol->m_VolValue.size() : -1, m_boll ? m_boll->m_BollValue.size() : -1,
                              m_wr ? m_wr->m_WRValue.size() : -1, m_dma ? m_dma->m_DMAValue.size() : -1};
    for (qsizetype count : rows) {
        if (count != held)
            return -1;
    }
    return alike >= held - 1 && alike >= 1 ? alike : -1;
}

void TechLineSet::_calcKTech(int cycle, const QList<KLineItem>* stk_kline,
                             const SecurityStatic* securitystaticlist, int stk_type,
                             int stockERType)
{
    // The bars are read over the series the rows describe, which tells how
    // many of them are still alike; the buffers stay for the next rebuild.
    static const QList<KLineItem> kNoBars;
    const Basis basis{useExRightPrices(stk_type, stockERType, cycle),
                      securitystaticlist ? securitystaticlist->median : kNoMedian, Util::getSecurityBit()};
    const QList<KLineItem>& bars = stk_kline ? *stk_kline : kNoBars;
    // Bars known to be those of the previous rebuild: all of them when the
    // list is still the one read then, the ones before a note's first change
    // when it is the noted list.
    qsizetype known = 0;
    if (m_heldValid && sameList(bars, m_bars))
        known = m_notedFrom;
    else if (m_heldValid && sameList(bars, m_notedBars))
        known = m_notedFrom;
    m_notedBars = QList<KLineItem>();
    const qsizetype held = m_series.size();
    const qsizetype alike = m_series.update(bars, basis.isER, known);
    m_bars = bars;
    const qsizetype from = updateFrom(basis, held, alike);
    const TechSeries& series = m_series;
    m_heldBasis = basis;
    m_heldValid = true;

    const auto run = [&](auto& slot) {
        prepare(slot, stk_kline, securitystaticlist);
        TechLine& calculator = *slot;
        if (from < 0 || !calculator.updateSeries(series, from))
            calculator.calculateSeries(series);
    };
    if (from >= 0) {
        run(m_ma);
        run(m_cci);
        run(m_bias);
        run(m_kdj);
        run(m_macd);
        run(m_vol);
    } else {
        // The serial parts of MA, VOL, BIAS, CCI, KDJ and MACD share one loop.
        prepare(m_ma, stk_kline, securitystaticlist);
        prepare(m_cci, stk_kline, securitystaticlist);
        prepare(m_vol, stk_kline, securitystaticlist);
        prepare(m_bias, stk_kline, securitystaticlist);
        prepare(m_kdj, stk_kline, securitystaticlist);
        prepare(m_macd, stk_kline, securitystaticlist);
        AverageChain ma = m_ma->prepareChain(series);
        AverageChain vol = m_vol->prepareChain(series);
        BiasChain bias = m_bias->prepareChain(series);
        CciChain cci = m_cci->prepareChain(series);
        KdjChain kdj = m_kdj->prepareChain(series);
        MacdChain macd = m_macd->prepareChain(series);
        const qsizetype n = series.size();
        for (qsizetype i = 0; i < n; ++i) {
            if (i == n - 1) {
                ma.sums.markLast();
                vol.sums.markLast();
                bias.sums.markLast();
            }
            kdj.step(i);
            macd.step(i);
            ma.step(i);
            vol.step(i);
            bias.step(i);
            cci.step(i);
        }
        ma.sums.keep(m_ma->m_sums);
        vol.sums.keep(m_vol->m_sums);
        bias.sums.keep(m_bias->m_sums);
        m_cci->finishChain(series, cci);
    }
    run(m_rsi);
    run(m_boll);
    run(m_wr);
    run(m_dma);
}

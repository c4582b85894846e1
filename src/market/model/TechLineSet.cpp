#include "market/model/TechLineSet.h"

#include "market/model/TechChains.h"
#include "market/model/TechSeries.h"

namespace {
// A calculator of the previous rebuild is recomputed in place: its rows are
// replaced whole, and their storage is reused instead of freed and allocated
// again.
template <typename Calculator>
void prepare(std::unique_ptr<Calculator>& slot, const QList<KLineItem>* bars,
             const SecurityStatic* staticData)
{
    if (!slot)
        slot = std::make_unique<Calculator>();
    slot->m_klines = bars ? *bars : QList<KLineItem>();
    if (staticData)
        slot->staticData = *staticData;
    else
        slot->staticData.reset();
}
} // namespace

void TechLineSet::_calcKTech(int cycle, const QList<KLineItem>* stk_kline,
                             const SecurityStatic* securitystaticlist, int stk_type,
                             int stockERType)
{
    // One extraction for the whole rebuild; the buffers stay for the next.
    thread_local TechSeries series;
    static const QList<KLineItem> kNoBars;
    series.assign(stk_kline ? *stk_kline : kNoBars,
                  useExRightPrices(stk_type, stockERType, cycle));

    const auto run = [&](auto& slot) {
        prepare(slot, stk_kline, securitystaticlist);
        static_cast<TechLine&>(*slot).calculateSeries(series);
    };
    run(m_ma);
    run(m_cci);
    run(m_bias);
    run(m_rsi);
    // KDJ and MACD share one loop for their serial parts.
    prepare(m_kdj, stk_kline, securitystaticlist);
    prepare(m_macd, stk_kline, securitystaticlist);
    KdjChain kdj = m_kdj->prepareChain(series);
    MacdChain macd = m_macd->prepareChain(series);
    for (qsizetype i = 0; i < series.size(); ++i) {
        kdj.step(i);
        macd.step(i);
    }
    run(m_vol);
    run(m_boll);
    run(m_wr);
    run(m_dma);
}

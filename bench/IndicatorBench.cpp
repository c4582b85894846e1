// The K-line chart rebuilds all ten indicators (MA and VOL 5/10/20/30, MACD
// 12/26/9, KDJ 9/3/3, RSI 6/12/24, BOLL 26/2, BIAS 6/12/24, CCI 14, W&R
// 14/28, DMA 10/50) after every K-line answer: 150 bars on a first load,
// more after paging into the past. scripts/bench-talib.sh runs the same set
// through TA-Lib's C functions over the same bars for comparison.

#include "market/model/TechLineSet.h"
#include "talib/BenchBars.h"

#include <benchmark/benchmark.h>

namespace {

QList<KLineItem> klines(int n)
{
    const BenchBars b = makeBenchBars(n);
    QList<KLineItem> bars;
    bars.reserve(n);
    for (int i = 0; i < n; ++i) {
        KLineItem k;
        k.ktype = 7;
        k.date = 20000101 + i;
        k.open = b.close[i];
        k.high = b.high[i];
        k.low = b.low[i];
        k.close = b.close[i];
        k.vol = b.vol[i];
        bars.append(k);
    }
    linkKLines(bars);
    return bars;
}

// The whole rebuild, rows included, as the engine runs it.
void BM_CalcKTech(benchmark::State& state)
{
    const QList<KLineItem> bars = klines(static_cast<int>(state.range(0)));
    TechLineSet set;
    for (auto _ : state) {
        set._calcKTech(7, &bars, nullptr, 1, kERNone);
        benchmark::DoNotOptimize(set.m_dma->m_DMAValue.constData());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CalcKTech)->Arg(150)->Arg(1000)->Arg(10000);

} // namespace

// The K-line chart rebuilds all ten indicators (MA and VOL 5/10/20/30, MACD
// 12/26/9, KDJ 9/3/3, RSI 6/12/24, BOLL 26/2, BIAS 6/12/24, CCI 14, W&R
// 14/28, DMA 10/50) after every K-line answer: 150 bars on a first load,
// more after paging into the past. scripts/bench-talib.sh runs the same set
// through TA-Lib's C functions over the same bars for comparison.

#include "market/model/TechLineSet.h"
#include "talib/BenchBars.h"

#include <benchmark/benchmark.h>

#include <algorithm>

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

// The whole rebuild, rows included, as the engine runs it after a full
// load. The bars alternate between two lists whose oldest bars differ, so
// that no row can be kept.
void BM_CalcKTech(benchmark::State& state)
{
    QList<KLineItem> lists[2] = {klines(static_cast<int>(state.range(0))),
                                 klines(static_cast<int>(state.range(0)))};
    lists[1].first().close += 1;
    TechLineSet set;
    int which = 0;
    for (auto _ : state) {
        which = 1 - which;
        set._calcKTech(7, &lists[which], nullptr, 1, kERNone);
        benchmark::DoNotOptimize(set.m_dma->m_DMAValue.constData());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CalcKTech)->Arg(150)->Arg(1000)->Arg(10000);

// A refresh answer changed the newest bar (a tick) or brought a new one: the
// engine's merge tells the set which bars it wrote (noteNewestBars), and the
// rebuild compares and updates only their rows, whatever the series length.
// The bars alternate between two lists that differ in the newest bar only,
// so the figure holds no copy of the bars (the K-line answer's own path is
// timed in qnv_ui_bench, BM_KLineTickAnswer).
void BM_CalcKTechNewestBar(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    QList<KLineItem> lists[2] = {klines(n), klines(n)};
    KLineItem& newest = lists[1].last();
    newest.close += 3;
    newest.high = std::max(newest.high, newest.close);
    newest.vol += 1000;
    TechLineSet set;
    set._calcKTech(7, &lists[0], nullptr, 1, kERNone);
    int which = 0;
    for (auto _ : state) {
        set.noteNewestBars(lists[which], lists[1 - which], n - 1);
        which = 1 - which;
        set._calcKTech(7, &lists[which], nullptr, 1, kERNone);
        benchmark::DoNotOptimize(set.m_dma->m_DMAValue.constData());
    }
}
BENCHMARK(BM_CalcKTechNewestBar)->Arg(150)->Arg(1000)->Arg(10000);


} // namespace

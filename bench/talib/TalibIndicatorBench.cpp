// Reference figures for bench/IndicatorBench.cpp: TA-Lib's C functions
// computing the same ten indicators over the same bars. Not part of the CMake
// build: scripts/bench-talib.sh fetches TA-Lib's sources, compiles them and
// this driver, and prints both benchmarks side by side.
//
// The set, as close to ours as TA-Lib offers: SMA 5/10/20/30 of close and of
// volume; MACD 12/26/9; STOCH 9/3/3 plus J = 3K - 2D; RSI 6/12/24; BBANDS
// 26/2; BIAS 6/12/24 from SMA; CCI 14; WILLR 14 and 28; DMA from SMA 10 and
// 50 and the SMA 10 of their difference. Inputs are converted to TA-Lib's
// double arrays inside the timed loop (ours reads its bars there too); the
// output arrays are allocated once.

#include "BenchBars.h"

#include "ta_libc.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace {

struct Work {
    explicit Work(size_t n)
        : high(n), low(n), close(n), vol(n), a(n), b(n), c(n), diff(n)
    {
    }
    std::vector<double> high, low, close, vol;
    std::vector<double> a, b, c, diff;
};

void check(TA_RetCode rc)
{
    if (rc != TA_SUCCESS)
        std::abort();
}

void sma(const std::vector<double>& in, int n, int period, std::vector<double>& out, int& beg, int& nb)
{
    check(TA_SMA(0, n - 1, in.data(), period, &beg, &nb, out.data()));
}

// TA-Lib's inputs are double arrays: the bars converted, inside the timed
// loop (ours reads its bars there too).
void fillInputs(const BenchBars& bars, Work& w)
{
    for (size_t i = 0; i < bars.close.size(); ++i) {
        w.high[i] = bars.high[i];
        w.low[i] = bars.low[i];
        w.close[i] = bars.close[i];
        w.vol[i] = bars.vol[i];
    }
}

void computeAll(const BenchBars& bars, Work& w)
{
    const int n = static_cast<int>(bars.close.size());
    fillInputs(bars, w);
    int beg = 0, nb = 0;

    for (int p : {5, 10, 20, 30}) {  // MA and VOL
        sma(w.close, n, p, w.a, beg, nb);
        sma(w.vol, n, p, w.b, beg, nb);
    }
    check(TA_MACD(0, n - 1, w.close.data(), 12, 26, 9, &beg, &nb, w.a.data(), w.b.data(), w.c.data()));
    check(TA_STOCH(0, n - 1, w.high.data(), w.low.data(), w.close.data(), 9, 3, TA_MAType_SMA, 3,
                   TA_MAType_SMA, &beg, &nb, w.a.data(), w.b.data()));
    for (int i = 0; i < nb; ++i)
        w.c[i] = 3 * w.a[i] - 2 * w.b[i];  // J
    for (int p : {6, 12, 24})
        check(TA_RSI(0, n - 1, w.close.data(), p, &beg, &nb, w.a.data()));
    check(TA_BBANDS(0, n - 1, w.close.data(), 26, 2.0, 2.0, TA_MAType_SMA, &beg, &nb, w.a.data(),
                    w.b.data(), w.c.data()));
    for (int p : {6, 12, 24}) {  // BIAS
        sma(w.close, n, p, w.a, beg, nb);
        for (int i = 0; i < nb; ++i)
            w.b[i] = (w.close[i + beg] - w.a[i]) / w.a[i] * 100.0;
    }
    check(TA_CCI(0, n - 1, w.high.data(), w.low.data(), w.close.data(), 14, &beg, &nb, w.a.data()));
    for (int p : {14, 28})
        check(TA_WILLR(0, n - 1, w.high.data(), w.low.data(), w.close.data(), p, &beg, &nb, w.a.data()));
    // DMA: SMA10 - SMA50 from bar 49 on, then its SMA10.
    int beg10 = 0, nb10 = 0, beg50 = 0, nb50 = 0;
    sma(w.close, n, 10, w.a, beg10, nb10);
    sma(w.close, n, 50, w.b, beg50, nb50);
    for (int i = 0; i < nb50; ++i)
        w.diff[i] = (w.a[i + beg50 - beg10] - w.b[i]) / 100.0;
    if (nb50 >= 10)
        check(TA_SMA(0, nb50 - 1, w.diff.data(), 10, &beg, &nb, w.c.data()));
}

void BM_TalibTenIndicators(benchmark::State& state)
{
    const BenchBars bars = makeBenchBars(static_cast<int>(state.range(0)));
    Work work(bars.close.size());
    for (auto _ : state) {
        computeAll(bars, work);
        benchmark::DoNotOptimize(work.c.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TalibTenIndicators)->Arg(150)->Arg(1000)->Arg(10000);

// The same set asked for the newest bar's values only (startIdx = endIdx =
// the newest bar), as a chart would after a tick: the anchor of
// BM_CalcKTechNewestBar. DMA's average needs its last ten differences.
void computeNewest(const BenchBars& bars, Work& w)
{
    const int n = static_cast<int>(bars.close.size());
    fillInputs(bars, w);
    const int last = n - 1;
    int beg = 0, nb = 0;
    for (int p : {5, 10, 20, 30}) {
        check(TA_SMA(last, last, w.close.data(), p, &beg, &nb, w.a.data()));
        check(TA_SMA(last, last, w.vol.data(), p, &beg, &nb, w.b.data()));
    }
    check(TA_MACD(last, last, w.close.data(), 12, 26, 9, &beg, &nb, w.a.data(), w.b.data(), w.c.data()));
    check(TA_STOCH(last, last, w.high.data(), w.low.data(), w.close.data(), 9, 3, TA_MAType_SMA, 3,
                   TA_MAType_SMA, &beg, &nb, w.a.data(), w.b.data()));
    w.c[0] = 3 * w.a[0] - 2 * w.b[0];
    for (int p : {6, 12, 24})
        check(TA_RSI(last, last, w.close.data(), p, &beg, &nb, w.a.data()));
    check(TA_BBANDS(last, last, w.close.data(), 26, 2.0, 2.0, TA_MAType_SMA, &beg, &nb, w.a.data(), w.b.data(),
                    w.c.data()));
    for (int p : {6, 12, 24}) {
        check(TA_SMA(last, last, w.close.data(), p, &beg, &nb, w.a.data()));
        w.b[0] = (w.close[last] - w.a[0]) / w.a[0] * 100.0;
    }
    check(TA_CCI(last, last, w.high.data(), w.low.data(), w.close.data(), 14, &beg, &nb, w.a.data()));
    for (int p : {14, 28})
        check(TA_WILLR(last, last, w.high.data(), w.low.data(), w.close.data(), p, &beg, &nb, w.a.data()));
    int beg10 = 0, nb10 = 0, beg50 = 0, nb50 = 0;
    check(TA_SMA(last - 9, last, w.close.data(), 10, &beg10, &nb10, w.a.data()));
    check(TA_SMA(last - 9, last, w.close.data(), 50, &beg50, &nb50, w.b.data()));
    double sum = 0;
    for (int i = 0; i < nb50; ++i) {
        w.diff[i] = (w.a[i + beg50 - beg10] - w.b[i]) / 100.0;
        sum += w.diff[i];
    }
    w.c[0] = sum / 10;
}

void BM_TalibTenIndicatorsNewest(benchmark::State& state)
{
    const BenchBars bars = makeBenchBars(static_cast<int>(state.range(0)));
    Work work(bars.close.size());
    for (auto _ : state) {
        computeNewest(bars, work);
        benchmark::DoNotOptimize(work.c.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TalibTenIndicatorsNewest)->Arg(150)->Arg(1000)->Arg(10000);

} // namespace

int main(int argc, char** argv)
{
    check(TA_Initialize());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    TA_Shutdown();
    return 0;
}

// Display formatting runs for every visible cell of every list and quote
// panel on each refresh; these measure one call over a realistic spread.

#include "util/Util.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

struct PriceArgs {
    int value;
    int len;
    int dig;
};

// Share and index prices (2 decimals, widths 7 and 8), funds and bonds (3
// decimals), a few missing (0) and falling (negative change) values.
std::vector<PriceArgs> priceSpread()
{
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> cents(100, 50000);        // 1.00 .. 500.00
    std::uniform_int_distribution<int> index(100000, 1500000);   // 1000.00 .. 15000.00
    std::uniform_int_distribution<int> fund(500, 5000);          // 0.500 .. 5.000
    std::uniform_int_distribution<int> change(-3000, 3000);
    std::vector<PriceArgs> out;
    for (int i = 0; i < 1024; ++i) {
        switch (i % 8) {
        case 0: case 1: case 2: out.push_back({cents(rng), 7, 2}); break;
        case 3: out.push_back({index(rng), 8, 2}); break;
        case 4: out.push_back({fund(rng), 7, 3}); break;
        case 5: out.push_back({change(rng), 7, 2}); break;
        case 6: out.push_back({0, 7, 2}); break;
        default: out.push_back({cents(rng) * 100, 7, 2}); break;  // wide: cut
        }
    }
    return out;
}

// Tick volumes (below 10,000) to daily volumes in the billions.
std::vector<qint64> volumeSpread()
{
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> exponent(0, 10);
    std::uniform_int_distribution<int> mantissa(1, 9999);
    std::vector<qint64> out;
    for (int i = 0; i < 1024; ++i) {
        qint64 v = mantissa(rng);
        for (int e = exponent(rng); e > 0; --e)
            v *= 10;
        out.push_back(i % 32 == 0 ? 0 : v / 1000 + 1);
    }
    return out;
}

void BM_FormatPrice(benchmark::State& state)
{
    const std::vector<PriceArgs> args = priceSpread();
    size_t i = 0;
    for (auto _ : state) {
        const PriceArgs& a = args[i++ & 1023];
        benchmark::DoNotOptimize(Util::FormatPrice(a.value, a.len, a.dig));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormatPrice);

void BM_FormatVolume(benchmark::State& state)
{
    const std::vector<qint64> values = volumeSpread();
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(Util::FormatVolume(values[i++ & 1023]));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormatVolume);

} // namespace

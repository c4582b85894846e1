// Expansion of compressed minute and K-line answers, as the engine does it
// for every 2942 and 2944 answer: into a 10,240-byte buffer.
//
// Bytes/s counts the compressed input packet; the time per iteration is the
// time of one expansion.
#include "market/net/qnvbitstream.h"

#include "../tests/market/net/BitStreamTestEncoder.h"

#include <benchmark/benchmark.h>

#include <QtCore/QByteArray>

#include <vector>

namespace {

using namespace market::qnvbitstream;

// Serves both as the vector's length and as the capacity given to the expanders, so the two cannot
// drift apart.
constexpr qsizetype kBufferSize = 10240;

void BM_ExpandMinuteDay(benchmark::State& state)
{
    const bool withPosition = state.range(0) != 0;
    // The packet is encoded and the buffer allocated before the loop, so neither counts in the
    // measured time.
    const QByteArray packet = qnvtest::encodeMinAnswer(qnvtest::sampleMinuteDay(withPosition));
    std::vector<uchar> buffer(kBufferSize);
    for (auto _ : state) {
        // Declared inside the loop so that each pass starts from the full capacity, even if a call
        // changes it.
        qsizetype size = kBufferSize;
        int pointsPerDay = 0;
        TradingPeriods periods;
        const int points = NewExpandMinData(packet, buffer.data(), size, pointsPerDay, periods);
        // The 241 is tied to the sample: if sampleMinuteDay yields another number of points, this
        // check has to change with it.
        if (points != 241)
            state.SkipWithError("expansion failed");
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * packet.size());
    state.counters["packet_bytes"] = double(packet.size());
}
BENCHMARK(BM_ExpandMinuteDay)->Arg(0)->Arg(1)->ArgName("open_interest");

void BM_ExpandDayKLines(benchmark::State& state)
{
    const bool withPosition = state.range(0) != 0;
    const QByteArray packet = qnvtest::encodeKLineAnswer(qnvtest::sampleDayKLines(withPosition));
    std::vector<uchar> buffer(kBufferSize);
    for (auto _ : state) {
        qsizetype size = kBufferSize;
        const int bars = NewExpandKLineData(packet, buffer.data(), size);
        // Any count but 150 reports the run as an error, so a failed expansion cannot pass for a
        // fast one.
        if (bars != 150)
            state.SkipWithError("expansion failed");
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * packet.size());
    state.counters["packet_bytes"] = double(packet.size());
}
BENCHMARK(BM_ExpandDayKLines)->Arg(0)->Arg(1)->ArgName("open_interest");

} // namespace

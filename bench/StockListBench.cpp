// Sorted list answers (2955) arrive for every visible list on each refresh
// tick. These measure the parse of one 100-row answer into StockList rows,
// against a plain copy of the same bytes (the floor any parse has to pay),
// and the whole answer path through the dispatcher.
//
// Argument: the column mask of the rows (509 the user's default columns,
// 145 most market lists, 8191 every optional group).

#include "market/engine/DataEngine.h"
#include "market/net/MarketPacket.h"
#include "market/net/NetDataComm.h"
#include "platform/Documents.h"
#include "util/WireCodec.h"

#include "StockListAnswer.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

namespace {

constexpr quint16 kStockListType = 2955;
constexpr int kRows = 100;

// The engine, started once in an empty documents folder of its own.
DataEngine* engine()
{
    static int argc = 1;
    static char name[] = "qnv_bench";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
    static QTemporaryDir documents;
    static DataEngine* e = [] {
        Documents::setRoot(documents.path());
        DataEngine* engine = DataEngine::Instance();
        // End the engine and its connection before the process's statics go
        // (the connection's destructor still uses the notification centre).
        std::atexit([] {
            DataEngine::resetInstance();
            NetDataComm::resetInstance();
        });
        return engine;
    }();
    return e;
}

void BM_ParseStockList100Rows(benchmark::State& state)
{
    DataEngine* e = engine();
    const QByteArray body = stockListBody(quint16(state.range(0)), kRows);
    for (auto _ : state) {
        const bool ok = e->parseStockList(body, 0);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(e->stocklistlist.constData());
    }
    if (e->stocklistlist.size() != kRows)
        state.SkipWithError("answer did not parse");
    state.SetBytesProcessed(state.iterations() * body.size());
    state.counters["body_bytes"] = double(body.size());
}
BENCHMARK(BM_ParseStockList100Rows)->Arg(509)->Arg(145)->Arg(8191);

void BM_MemcpyStockList100Rows(benchmark::State& state)
{
    const QByteArray body = stockListBody(quint16(state.range(0)), kRows);
    QByteArray copy(body.size(), '\0');
    for (auto _ : state) {
        std::memcpy(copy.data(), body.constData(), size_t(body.size()));
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * body.size());
    state.counters["body_bytes"] = double(body.size());
}
BENCHMARK(BM_MemcpyStockList100Rows)->Arg(509)->Arg(145)->Arg(8191);

// The whole answer path: the dispatcher's copy of the block, the route, the
// wrapper's parse, the pending-list update and the broadcast.
void BM_DispatchStockList100Rows(benchmark::State& state)
{
    DataEngine* e = engine();
    const QByteArray body = stockListBody(quint16(state.range(0)), kRows);
    QByteArray packet(market::kHeaderSize, '\0');
    packet += body;
    market::setHeader(packet, kStockListType, quint16(body.size()));
    packet[0] = char(0x1B);  // tag kind 0
    for (auto _ : state) {
        e->procResponse(packet);
        benchmark::DoNotOptimize(e->stocklistlist.constData());
    }
    if (e->stocklistlist.size() != kRows)
        state.SkipWithError("answer did not reach the list");
    state.SetBytesProcessed(state.iterations() * packet.size());
}
BENCHMARK(BM_DispatchStockList100Rows)->Arg(509);

} // namespace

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

// A plain ranking list answer: kind 0, the mask, 100 Shenzhen shares with
// every group of the mask filled.
QByteArray stockListBody(quint16 mask)
{
    QByteArray out;
    WireWriter w(&out);
    w.WriteUnsignedShortNum(0);
    w.WriteUnsignedShortNum(mask);
    w.WriteUnsignedShortNum(3800);
    w.WriteShortNum(kRows);
    for (int i = 0; i < kRows; ++i) {
        w.WriteNSString(QStringLiteral("SZ%1").arg(i, 6, 10, QChar(u'0')));
        w.WriteNSString(QStringLiteral("样本股%1").arg(i));
        w.WriteByte(2);
        w.WriteByte(1);
        for (int v : {1000 + i, 1005 + i, 1015 + i, 1030 + i, 990 + i, 0x40000000 | (5000 + i)})
            w.WriteIntNum(v);
        if (mask & 0x0001) {
            w.WriteUnsignedShortNum(100);
            w.WriteIntNum(123456 + i);
        }
        if (mask & 0x0002)
            w.WriteIntNum(60000 + i);
        if (mask & 0x0004)
            w.WriteIntNum(300 + i);
        for (quint16 bit : {0x0008, 0x0010, 0x0020, 0x0040})
            if (mask & bit)
                w.WriteShortNum(short(100 + i));
        if (mask & 0x0080)
            w.WriteByte(char(i % 5));
        const struct {
            quint16 bit;
            int ints;
        } intGroups[] = {{0x0100, 2}, {0x0200, 2}, {0x0400, 4}};
        for (const auto& g : intGroups)
            if (mask & g.bit)
                for (int k = 0; k < g.ints; ++k)
                    w.WriteIntNum(1234 + i + k);
        if (mask & 0x0800) {
            w.WriteShortNum(short(-1500 + i));
            w.WriteShortNum(short(250 + i));
            for (int k = 0; k < 3; ++k)
                w.WriteIntNum(123456 + k);
            w.WriteByte(7);
            w.WriteByte(12);
        }
        if (mask & 0x1000)
            for (int k = 0; k < 8; ++k)
                w.WriteIntNum(70000 + i + k);
    }
    return out;
}

void BM_ParseStockList100Rows(benchmark::State& state)
{
    DataEngine* e = engine();
    const QByteArray body = stockListBody(quint16(state.range(0)));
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
    const QByteArray body = stockListBody(quint16(state.range(0)));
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
    const QByteArray body = stockListBody(quint16(state.range(0)));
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

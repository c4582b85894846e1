// Receive path of the market connection, end to end: a loopback server
// streams answer packets, the socket thread hands the bytes over, the
// connection frames them on the main thread and passes whole packets to the
// engine's sink. Reports bytes and packets framed and dispatched per second.

#include "market/net/MarketPacket.h"
#include "market/net/NetDataComm.h"

#include "BenchLoopback.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>

#include <benchmark/benchmark.h>

namespace {

QCoreApplication* application()
{
    static int argc = 1;
    static char name[] = "qnv_bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    return app ? app : QCoreApplication::instance();
}

class CountingSink final : public IMarketAnswerSink {
public:
    qint64 bytes = 0;
    qint64 packets = 0;
    void procResponse(QByteArrayView block) override
    {
        bytes += block.size();
        packets += qint64(market::splitPackets(block).packets.size());
    }
};

// One burst: range(0) packets of range(1) body bytes each (a list page is
// about 100 rows of some 60 bytes; a K-line answer one packet of ~4 KB).
void BM_MarketConnectionReceive(benchmark::State& state)
{
    application();
    const int count = int(state.range(0));
    const int bodySize = int(state.range(1));
    quint16 port = 0;
    const int listener = bench::listenLoopback(&port);
    if (listener < 0) {
        state.SkipWithError("no loopback listener");
        return;
    }
    qputenv("QNV_MANAGE_SERVERS", QByteArray("127.0.0.1:") + QByteArray::number(port));
    NetDataComm::resetInstance();
    NetDataComm* comm = NetDataComm::Instance();
    CountingSink sink;
    comm->setAnswerSink(&sink);
    comm->sendRequest(market::makeRequestPacket(market::kTypeServerList, QByteArray(4, '\0')));

    QDeadlineTimer connectDeadline(3000);
    int peer = -1;
    while (peer < 0 && !connectDeadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        peer = bench::acceptOne(listener, 10);
    }
    if (peer < 0) {
        state.SkipWithError("the connection did not open");
    } else {
        QByteArray burst;
        const QByteArray packet = market::makeRequestPacket(2955, QByteArray(bodySize, 'x'));
        for (int i = 0; i < count; ++i)
            burst += packet;
        qint64 target = 0;
        for (auto _ : state) {
            target += burst.size();
            if (!bench::sendAll(peer, burst.constData(), burst.size())) {
                state.SkipWithError("send failed");
                break;
            }
            QDeadlineTimer deadline(5000);
            while (sink.bytes < target && !deadline.hasExpired())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (sink.bytes < target) {
                state.SkipWithError("bytes went missing");
                break;
            }
        }
        state.SetBytesProcessed(sink.bytes);
        state.SetItemsProcessed(sink.packets);
        ::close(peer);
    }
    comm->setAnswerSink(nullptr);
    NetDataComm::resetInstance();
    ::close(listener);
}
BENCHMARK(BM_MarketConnectionReceive)->Args({100, 60})->Args({1, 4096})->Args({1000, 200})->UseRealTime();

} // namespace

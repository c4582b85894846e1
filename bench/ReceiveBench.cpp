// Receive path of the socket client: a loopback peer streams market bytes and
// the network thread hands them to the callback, as the market connection
// sees them during a K-line or list burst.

#include "net/AysncSock.h"

#include "BenchLoopback.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <condition_variable>
#include <mutex>

namespace {

struct Counter {
    std::mutex mutex;
    std::condition_variable changed;
    qint64 bytes = 0;
};

// Streams range(0) bytes per iteration in 64 KB writes and waits until the
// callback has seen all of them.
void BM_ReceiveStream(benchmark::State& state)
{
    const qint64 perIteration = state.range(0);
    quint16 port = 0;
    const int listener = bench::listenLoopback(&port);
    if (listener < 0) {
        state.SkipWithError("no loopback listener");
        return;
    }
    Counter counter;
    AysncSock sock;
    sock.InitialInstance(QStringLiteral("127.0.0.1"), port,
                         [&counter](const char* data, int length) {
                             if (!data || length <= 0)
                                 return;
                             std::lock_guard lock(counter.mutex);
                             counter.bytes += length;
                             counter.changed.notify_all();
                         },
                         true);
    const int peer = bench::acceptOne(listener, 2000);
    if (peer < 0) {
        ::close(listener);
        state.SkipWithError("the client did not connect");
        return;
    }
    const QByteArray chunk(64 * 1024, 'q');
    qint64 target = 0;
    for (auto _ : state) {
        target += perIteration;
        qint64 sent = 0;
        while (sent < perIteration) {
            const ssize_t n = ::send(peer, chunk.constData(), size_t(std::min<qint64>(chunk.size(), perIteration - sent)),
                                     MSG_NOSIGNAL);
            if (n <= 0)
                break;
            sent += n;
        }
        if (sent < perIteration) {
            state.SkipWithError("send failed");
            break;
        }
        std::unique_lock lock(counter.mutex);
        counter.changed.wait(lock, [&] { return counter.bytes >= target; });
    }
    state.SetBytesProcessed(state.iterations() * perIteration);
    sock.EndInstance();
    ::close(peer);
    ::close(listener);
}
BENCHMARK(BM_ReceiveStream)->Arg(256 * 1024)->Arg(4 * 1024 * 1024)->UseRealTime();

} // namespace

// Request latency of the socket client: from sendNetAsk() to the bytes at a
// loopback peer. The socket thread used to look at its send queue only
// between 0.1 s waits for received bytes; it now wakes when something is
// queued.

#if __has_include("net/AysncSock.h")
#include "net/AysncSock.h"
#else
#include "market/net/AysncSock.h"
#endif

#include "BenchLoopback.h"

#include <benchmark/benchmark.h>

namespace {

bool recvExactly(int fd, char* out, int size)
{
    int got = 0;
    while (got < size) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 2000) <= 0)
            return false;
        const ssize_t n = ::recv(fd, out + got, size_t(size - got), 0);
        if (n <= 0)
            return false;
        got += int(n);
    }
    return true;
}

// One 32-byte request per iteration (a market request is about that long),
// timed from the call to its last byte read by the peer. Between
// iterations the peer waits range(0) ms, as requests come apart in use.
void BM_SocketRequestLatency(benchmark::State& state)
{
    quint16 port = 0;
    const int listener = bench::listenLoopback(&port);
    if (listener < 0) {
        state.SkipWithError("no loopback listener");
        return;
    }
    AysncSock sock;
    sock.m_nNetAliveTimeout = 1000000;  // the peer never answers; the link must not idle out
    if (!sock.InitialInstance(QStringLiteral("127.0.0.1"), port, [](const char*, int) {}, true)) {
        ::close(listener);
        state.SkipWithError("socket client did not start");
        return;
    }
    const int peer = bench::acceptOne(listener, 3000);
    if (peer < 0) {
        ::close(listener);
        state.SkipWithError("no connection");
        return;
    }
    const QByteArray request(32, 'r');
    char received[32];
    for (auto _ : state) {
        state.PauseTiming();
        if (state.range(0) > 0)
            ::poll(nullptr, 0, int(state.range(0)));
        state.ResumeTiming();
        if (!sock.sendNetAsk(request) || !recvExactly(peer, received, int(sizeof received))) {
            state.SkipWithError("request lost");
            break;
        }
    }
    ::close(peer);
    ::close(listener);
}
BENCHMARK(BM_SocketRequestLatency)->Arg(0)->Arg(7)->Iterations(300)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

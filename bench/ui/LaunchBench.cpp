// Launch time against the local peers: the application delegate's launch
// and activation, on a first run (empty documents folder), until the
// start-up chain reaches its last stage and the home screen shows. Every
// stage is one round trip through the socket client.

#include "app/Qnv_IphoneAppDelegate.h"
#include "market/engine/DataEngine.h"
#include "peers/PeerProcess.h"
#include "platform/Documents.h"
#include "platform/NotificationCenter.h"
#include "platform/Reachability.h"
#include "platform/SecretStore.h"
#include "platform/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "trade/core/TradeDataEngine.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Repeats a whole launch, from creating the delegate to bInit() turning false, and times only that
// stretch. The two peer processes, the in-memory secret store and the Wi-Fi override are set up
// once and shared by all iterations, while documents folder, engines, screen and defaults are
// renewed for each with the clock paused. The trading peer must start first, because the market
// peer takes its address as an argument.
void drain()
{
    // Handling one event can post another, hence several passes; none of them waits for events
    // still to come.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// Runs on both sides of the timed stretch, so a launch does not meet state left by the one before.
void resetAll()
{
    DataEngine::resetInstance();
    TradeDataEngine::resetInstance();
    Screen::main().resetForTesting();
    Application::shared().resetForTesting();
    NotificationCenter::defaultCenter().resetForTesting();
    UserDefaults::resetStandardUserDefaults();
}

void BM_LaunchToHomeScreen(benchmark::State& state)
{
    PeerProcess tradePeer;
    PeerProcess marketPeer;
    if (!tradePeer.start(QStringLiteral("trade_peer.py"))) {
        state.SkipWithError("no trading peer");
        return;
    }
    const QString tradeAddress = QStringLiteral("127.0.0.1:%1").arg(tradePeer.port(QStringLiteral("trade")));
    if (!marketPeer.start(QStringLiteral("market_peer.py"), {QStringLiteral("--trade-address"), tradeAddress})) {
        state.SkipWithError("no market peer");
        return;
    }
    // The port is known only once the peer runs, and the variable must be set before the first
    // launch.
    qputenv("QNV_MANAGE_SERVERS", QByteArray("127.0.0.1:") + QByteArray::number(marketPeer.port(QStringLiteral("manage"))));
    SecretStore::setBackendForTesting(std::make_shared<SecretStore::MemoryBackend>());
    Reachability::setOverride(Reachability::wifi());
    View::setAnimationsEnabled(false);

    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir documents;
        Documents::setRoot(documents.path());
        resetAll();
        state.ResumeTiming();

        auto delegate = std::make_unique<Qnv_IphoneAppDelegate>();
        // An empty exit hook keeps a launch that calls it from ending the benchmark process.
        delegate->exitProcess = [](int) {};
        Application::shared().setDelegate(delegate.get());
        delegate->didFinishLaunching(Application::shared(), QVariantMap());
        Screen::main().show();
        Application::shared().becomeActive();
        QDeadlineTimer deadline(60000);
        // Polls in slices of at most 5 ms without sleeping, and gives up after 60 seconds.
        while (delegate->bInit() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // Read now, because the delegate is destroyed before the result is checked.
        const bool finished = !delegate->bInit();

        state.PauseTiming();
        delegate.reset();
        drain();
        resetAll();
        state.ResumeTiming();
        if (!finished) {
            state.SkipWithError("the launch did not finish");
            break;
        }
    }
    // The early returns above come before these overrides are set, so undoing them here is enough.
    Reachability::setOverride(std::nullopt);
    SecretStore::setBackendForTesting(nullptr);
    qunsetenv("QNV_MANAGE_SERVERS");
}
// Real time counts the waits for the peers, which this process's CPU time would miss.
BENCHMARK(BM_LaunchToHomeScreen)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

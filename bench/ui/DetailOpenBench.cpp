// Opening a security from a list against the local market peer: from the
// tap (the engine's current security set, the detail screen shown, the
// first group sent) until the detail screen is painted with the peer's
// static, dynamic and minute answers. One socket round trip is included.

#include "market/engine/DataEngine.h"
#include "market/net/NetDataComm.h"
#include "peers/PeerProcess.h"
#include "platform/Documents.h"
#include "platform/PlistStore.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "ui/detail/DetailBrowser.h"
#include "ui/detail/DetailScreens.h"
#include "ui/detail/StkDetailInfoViewController.h"
#include "ui/home/QnvViewControllerMgr.h"
#include "ui/home/ScreenRegistry.h"
#include "ui/shell/ViewBaseController.h"
#include "util/Util.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QWidget>

#include <benchmark/benchmark.h>

namespace {

// A bare root for the navigation stack: each round pops back to it before the detail screen is
// opened again.
class DetailBenchRoot : public ViewBaseController {};

void BM_DetailOpenToPaintedData(benchmark::State& state)
{
    PeerProcess marketPeer;
    if (!marketPeer.start(QStringLiteral("market_peer.py"))) {
        state.SkipWithError("no market peer");
        return;
    }
    QTemporaryDir documents;
    Documents::setRoot(documents.path());
    const QVariantMap servers{
        {QStringLiteral("RankSvrAddress"), QVariantList{QStringLiteral("127.0.0.1")}},
        {QStringLiteral("RankSvrPort"), QVariantList{marketPeer.port(QStringLiteral("market"))}},
    };
    PlistStore::writeFile(Util::getFilePath(QStringLiteral("RankServerInfo.plist")), servers, true);
    View::setAnimationsEnabled(false);
    // These singletons outlive a benchmark, so they are reset before use. The home factory has to
    // be registered before screenAt() asks for that screen below.
    DataEngine::resetInstance();
    ScreenRegistry::resetForTesting();
    QnvViewControllerMgr::resetInstance();
    ScreenRegistry::registerTableScreen(QnvViewControllerMgr::kHomeScreen, [] { return new DetailBenchRoot(); });
    registerDetailScreens();
    // No web engine here: the information page is not part of the measure.
    DetailBrowser::setInfoPageFactory({});
    QnvViewControllerMgr* manager = QnvViewControllerMgr::Instance();
    auto* navigation = new NavigationController(manager->screenAt(QnvViewControllerMgr::kHomeScreen));
    manager->setNavigationController(navigation);
    auto* window = new Window();
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    Screen::main().show();
    // Fetched once before the loop, so this lookup is not timed; each round sends its request
    // through the same pointer.
    auto* detail = dynamic_cast<StkDetailInfoViewController*>(manager->screenAt(QnvViewControllerMgr::kDetailScreen));
    const QString code = QStringLiteral("SH600000");
    bool painted = true;

    for (auto _ : state) {
        state.PauseTiming();
        navigation->popToRootViewController(false);
        // Pending events run before the two resets, so an answer still queued from the last round
        // is cleared with the rest.
        QCoreApplication::processEvents();
        DataEngine* engine = DataEngine::Instance();
        // The wait below ends when both pointers are set. Left over from the last round, they
        // would end it at once and no round trip would be measured.
        engine->securityminvallist.reset();
        engine->securitydynamiclist.reset();
        state.ResumeTiming();

        engine->stk_code = code;
        engine->stk_name = QStringLiteral("浦发银行");
        engine->stk_type = 1;
        engine->stk_curType = 4;
        manager->switchCurView(QnvViewControllerMgr::kDetailScreen, QVariant());
        detail->requestMinuteData({{QStringLiteral("code"), code}, {QStringLiteral("type"), 1}});
        QDeadlineTimer deadline(5000);
        // Each pass handles events for about 1 ms at most, then looks again; after 5 s without
        // both answers the loop gives up.
        while (!(engine->securityminvallist && engine->securitydynamiclist) && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        // Read from the data and not from the deadline, so answers that arrive in the very last
        // pass still count.
        painted = engine->securityminvallist && engine->securitydynamiclist;
        // Runs what the answers have posted. repaint() then paints within the call, where update()
        // would only queue it, so the painting falls inside the timed round.
        QCoreApplication::processEvents();
        Screen::main().hostWidget()->repaint();
        if (!painted) {
            // SkipWithError() does not leave the loop by itself, hence the break.
            state.SkipWithError("no answer from the peer");
            break;
        }
    }
    // The window goes while its root controller still exists, and the manager whose screens the
    // controller shows is reset after both.
    delete window;
    delete navigation;
    QnvViewControllerMgr::resetInstance();
    ScreenRegistry::resetForTesting();
    DataEngine::resetInstance();
}
// Wall time, because the round is partly spent waiting for another process, which CPU time would
// leave out.
BENCHMARK(BM_DetailOpenToPaintedData)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

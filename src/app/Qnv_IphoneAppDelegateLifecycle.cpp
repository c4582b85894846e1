// Qnv_IphoneAppDelegate: activation, resignation, background, termination,
// and the navigation stack's delegate.

#include "app/Qnv_IphoneAppDelegate.h"

#include "app/AppLog.h"
#include "app/FloatStkAlertWindow.h"
#include "app/MarketScreens.h"
#include "market/engine/DataEngine.h"
#include "market/net/NetDataComm.h"
#include "platform/ProxySettings.h"
#include "platform/Timer.h"
#include "platform/ui/NavigationBar.h"
#include "trade/core/TradeDataEngine.h"
#include "trade/core/TradeSessionBuffers.h"
#include "ui/shell/ViewBaseController.h"
#include "ui/trade-framework/WTViewControllerMgr.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>

namespace {

// The network status the resignation leaves behind (a send or receive
// error), so that the connection's tip logic runs as after a lost link.
constexpr int kResignNetworkStatus = 5;

} // namespace

// --- framework callbacks ---------------------------------------------------------

void Qnv_IphoneAppDelegate::didBecomeActive(Application&)
{
    applicationDidBecomeActive();
}

void Qnv_IphoneAppDelegate::willResignActive(Application&)
{
    applicationWillResignActive();
}

void Qnv_IphoneAppDelegate::didEnterBackground(Application&)
{
    applicationDidEnterBackground();
}

void Qnv_IphoneAppDelegate::willEnterForeground(Application&)
{
    applicationWillEnterForeground();
}

void Qnv_IphoneAppDelegate::willTerminate(Application&)
{
    applicationWillTerminate();
}

void Qnv_IphoneAppDelegate::didReceiveMemoryWarning(Application&)
{
    applicationDidReceiveMemoryWarning();
}

// --- activation ---------------------------------------------------------------------

void Qnv_IphoneAppDelegate::applicationDidBecomeActive()
{
    DataEngine* engine = DataEngine::Instance();
    NetDataComm* comm = NetDataComm::Instance();
    TradeDataEngine* trade = TradeDataEngine::Instance();

    int notTransient = 0;
    comm->checkNetworkStatus(&notTransient);
    comm->nNetWorkType = notTransient;
    comm->isProxyEnalbe = CheckProxyEnable() != 0;
    if (comm->nNetWorkType == 0 && comm->isProxyEnalbe) {
        trade->isSocket = false;
        comm->clearRequestQueue(true);
        comm->isCreatNewSockCtx = true;
        // The socket client refuses a new start while the old thread holds
        // its context, and the connection retries its starts spaced in
        // time: the main thread does not wait for the old thread here.
        comm->aysncSock->EndInstance();
    } else {
        trade->isSocket = true;
    }

    comm->requestFailureCount = 0;
    comm->requestMaxFailCount = 1;
    comm->InitTimer();
    engine->InitTimer();

    if (m_bInit) {
        if (!m_progTimer)
            m_progTimer = std::make_unique<Timer>();
        m_progTimer->start(kProgressTick, true, [this](Timer&) { progressRun(); });
        // Resend from the first stage not answered yet. A resignation drops
        // the pending requests and ends the socket, so answers still "on
        // their way" (stages 3 and 4) never come: waiting for them would
        // stall the launch. In the management-server phase only the server
        // list can move on, so the chain starts over.
        const int stage = m_progFlag;
        if (comm->bInitStatus || stage <= 2)
            requestInitInfoAgain(0);
        else
            requestInitInfoAgain(stage);
    } else {
        comm->loadRankServerInfo();
        comm->aysncSock->clearServerInfo();
        comm->InitSockServerList();
        const bool registered = !engine->reg_username.isEmpty() && !engine->reg_userpws.isEmpty();
        const bool noRights = !engine->userpower || engine->userpower->powerlist.isEmpty();
        if (registered || noRights) {
            engine->nLoginStatus = 2;
            sendMarketLogin();
        }
        engine->requestServerlist(0);
        sendTokenToServer();
    }

    if (floatWin)
        floatWin->hiddenFloatAlertView(false);
}

// --- resignation ----------------------------------------------------------------------

void Qnv_IphoneAppDelegate::applicationWillResignActive()
{
    DataEngine* engine = DataEngine::Instance();
    NetDataComm* comm = NetDataComm::Instance();

    engine->setResignDate();
    engine->InvalidTimer();
    comm->InvalidTimer();
    dismissNetworkAlert();
    comm->cur_sessionid = 0;
    comm->clearRequestQueue(true);
    comm->isCreatNewSockCtx = true;
    comm->requestFailureCount = 0;
    comm->aysncSock->EndInstance();
    engine->saveUserData();
    wipeTradingSession();
    comm->nNetWorkStatus = kResignNetworkStatus;
    comm->showNetWorkTip();
}

void Qnv_IphoneAppDelegate::wipeTradingSession()
{
    TradeDataEngine* trade = TradeDataEngine::Instance();
    if (hasTradeSession()) {
        // Ends the session locally: the head, the chosen account and the
        // buffers of the trading screens are zeroed, the heartbeat stops
        // (its next beat would find no session anyway). The chat keeps
        // its own login.
        const bool chatLoggedIn = trade->LoginOK;
        trade->logout();
        trade->LoginOK = chatLoggedIn;
    }
    // Whatever the session state: a trading password typed for a login in
    // progress and a session key from a key exchange do not outlive the
    // foreground.
    trade->wipeSessionSecrets();
    trade->runheartflag = false;
}

void Qnv_IphoneAppDelegate::applicationDidEnterBackground()
{
}

void Qnv_IphoneAppDelegate::applicationWillEnterForeground()
{
    Application::shared().setApplicationIconBadgeNumber(0);
    DataEngine::Instance()->requestDelegageInfo1003(short(TradeDataEngine::Instance()->QSCRC.toInt()));
}

void Qnv_IphoneAppDelegate::applicationWillTerminate()
{
    if (m_terminating)
        return;
    m_terminating = true;
    // On the desktop a quit may come straight from the foreground, without
    // the resignation that saves the settings and wipes the trading
    // secrets on the phone: do it first.
    if (Application::shared().state() == ApplicationState::Active)
        applicationWillResignActive();
    NetDataComm* comm = NetDataComm::Instance();
    comm->aysncSock->clearServerInfo();
    comm->aysncSock->EndInstance();
    if (exitProcess)
        exitProcess(0);
}

void Qnv_IphoneAppDelegate::releaseEngines()
{
    // The trading screens first: they use the trading engine. Each
    // connection ends its socket's thread and waits for it; what that
    // thread posted meanwhile is dropped with its engine.
    WTViewControllerMgr::resetInstance();
    TradeDataEngine::resetInstance();
    NetDataComm::resetInstance();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void Qnv_IphoneAppDelegate::applicationDidReceiveMemoryWarning()
{
    if (Application::shared().state() == ApplicationState::Background)
        applicationWillTerminate();
}

// --- navigation stack -------------------------------------------------------------------

bool Qnv_IphoneAppDelegate::isMarketScreen(const ViewController* controller)
{
    return dynamic_cast<const ViewBaseController*>(controller) != nullptr;
}

void Qnv_IphoneAppDelegate::willShowViewController(NavigationController& navigation, ViewController& controller,
                                                   bool animated)
{
    Q_UNUSED(animated);
    if (isMarketScreen(&controller) && !MarketScreens::isHomeScreen(&controller))
        DataEngine::Instance()->observer->attachObserver(dynamic_cast<ViewBaseController*>(&controller), true);
    navigation.navigationBar()->setTintColor(Qt::white);
}

void Qnv_IphoneAppDelegate::didShowViewController(NavigationController& navigation, ViewController& controller,
                                                  bool animated)
{
    Q_UNUSED(animated);
    ViewController* previous = m_shownController.data();
    if (previous && previous != &controller && isMarketScreen(previous) && !MarketScreens::isHomeScreen(previous))
        DataEngine::Instance()->observer->deatchObserver(dynamic_cast<ViewBaseController*>(previous));
    m_shownController = &controller;
    navigation.navigationBar()->setTintColor(Qt::white);
}

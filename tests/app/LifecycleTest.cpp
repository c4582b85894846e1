// Activation, resignation, background, termination and the navigation
// stack's observer bookkeeping.

#include "AppTestSupport.h"

#include "app/FloatStkAlertWindow.h"
#include "platform/Clock.h"
#include "platform/PlistStore.h"
#include "platform/ProxySettings.h"
#include "platform/Timer.h"
#include "platform/ui/AlertView.h"
#include "trade/core/TradeSessionBuffers.h"
#include "ui/shell/ViewBaseController.h"
#include "util/Util.h"

using namespace apptest;

namespace {

// Sends the application through activation, resignation, background and termination, and checks
// what each change leaves in the request queue, the timers, the trading session and the saved
// files. The tests call launch() first and then switch states through Application::shared(), or
// call the delegate's handler directly where only that handler is meant. Most of the state lives
// in singletons and globals, so tables of cases resign and reset it at the start of each round,
// and the queue is cleared just before the step whose requests are compared.
class LifecycleTest : public AppFixture {
protected:
    // These buffers are globals and outlive the fixture. Left filled, they would give the next
    // test a trading session or a password it never set, so they are wiped before the base class
    // takes the application down.
    void TearDown() override
    {
        g_head.wipe();
        TRADE_ACCOUNT.wipe();
        TRADEPASS.wipe();
        AppFixture::TearDown();
    }
    DataEngine* engine() { return DataEngine::Instance(); }
    NetDataComm* comm() { return NetDataComm::Instance(); }

    // Ends the launch (stage 10 and one tick).
    void endLaunch()
    {
        delegate->setProgFlag(10);
        delegate->progressRun();
        ASSERT_FALSE(delegate->bInit());
    }
};

} // namespace

TEST_F(LifecycleTest, ActivationDuringTheLaunchResendsFromTheFirstUnansweredStage)
{
    // The types are compared in order. Stage 2 expects the full sequence; stages 4 and 6 leave out
    // 1000, and stage 7 leaves out 1003 as well. With managementPhase set, the stage does not
    // matter: 0 and 6 both expect 1000 alone.
    struct Case {
        int stage;
        bool managementPhase;
        QList<int> types;
    };
    const QList<Case> cases = {
        {0, true, {1000}},
        {2, false, {1000, 1003, 2936, 2207, 3000}},
        // Answers pending when the application resigned were dropped with
        // the queue: waiting for them would stall the launch.
        {4, false, {1003, 2936, 2207, 3000}},
        {6, false, {1003, 2936, 2207, 3000}},
        {7, false, {2936, 2207, 3000}},
        // The management phase again (a fall-back): the server list first.
        {6, true, {1000}},
    };
    launch();
    delegate->bAnnouncement = false;
    for (const Case& c : cases) {
        // Resigning comes first because it empties the queue and makes the next activation a real
        // change of state. Stage and phase are set after it, so that they are what the activation
        // finds.
        Application::shared().resignActive();
        clearQueue();
        delegate->setProgFlag(c.stage);
        comm()->bInitStatus = c.managementPhase;
        Application::shared().becomeActive();
        EXPECT_EQ(queuedTypes(), c.types) << "stage " << c.stage << (c.managementPhase ? " (management phase)" : "");
        EXPECT_TRUE(delegate->isProgressTimerRunning());
    }
}

TEST_F(LifecycleTest, ActivationStartsTheTimersAndChoosesTheTransports)
{
    struct Case {
        const char* name;
        ReachabilityFlags network;
        bool proxy;
        bool tradeSocket;
        int networkType;
    };
    // Only mobile together with a proxy turns the trade socket off. The network type follows the
    // network alone and the proxy flag follows the setting alone.
    const Case cases[] = {
        {"wi-fi", Reachability::wifi(), false, true, 1},
        {"wi-fi behind a proxy", Reachability::wifi(), true, true, 1},
        {"mobile", Reachability::wwan(), false, true, 0},
        {"mobile behind a proxy", Reachability::wwan(), true, false, 0},
    };
    launch();
    for (const Case& c : cases) {
        Application::shared().resignActive();
        Reachability::setOverride(c.network);
        UserDefaults::standardUserDefaults().setBool(c.proxy, ProxySettings::kEnableKey);
        // Host and port are set in every round, also without a proxy, so that the enable key alone
        // makes the difference.
        UserDefaults::standardUserDefaults().setObject(QStringLiteral("127.0.0.1"), ProxySettings::kHostKey);
        UserDefaults::standardUserDefaults().setObject(3128, ProxySettings::kPortKey);
        // Values an activation must replace: the failure count goes from 7 to 0 and the limit from
        // 100 to 1. Without them the checks could pass on defaults.
        comm()->requestFailureCount = 7;
        comm()->requestMaxFailCount = 100;
        Application::shared().becomeActive();
        EXPECT_EQ(TradeDataEngine::Instance()->isSocket, c.tradeSocket) << c.name;
        EXPECT_EQ(comm()->nNetWorkType, c.networkType) << c.name;
        EXPECT_EQ(comm()->isProxyEnalbe, c.proxy) << c.name;
        EXPECT_EQ(comm()->requestFailureCount, 0) << c.name;
        EXPECT_EQ(comm()->requestMaxFailCount, 1) << c.name;
        EXPECT_TRUE(comm()->isTimerListeningValid()) << c.name;
        ASSERT_NE(engine()->updatetimer(1), nullptr);
        EXPECT_TRUE(engine()->updatetimer(1)->isValid()) << c.name;
    }
}

TEST_F(LifecycleTest, LaterActivationsLogInAgainWhenDueAndAskForTheServerList)
{
    launch();
    // During the launch an activation resends the launch requests instead, so the launch has to be
    // over before these cases mean anything.
    endLaunch();
    struct Case {
        const char* name;
        QByteArray user;
        QByteArray password;
        bool rights;
        QList<int> types;
    };
    // Request 2936 is expected when both name and password are there, or when no rights are held.
    // A name without a password counts as no user: with rights held, only 1000 goes out. Where
    // both are sent, 2936 comes first.
    const QList<Case> cases = {
        {"registered user", "demo", "demo123", true, {2936, 1000}},
        {"no user, rights held", "", "", true, {1000}},
        {"no user, no rights", "", "", false, {2936, 1000}},
        {"name without password, rights held", "demo", "", true, {1000}},
    };
    for (const Case& c : cases) {
        Application::shared().resignActive();
        engine()->reg_username = c.user;
        engine()->reg_userpws = c.password;
        // Cleared in each round, or the rights of an earlier case would carry over. Holding rights
        // means a list with at least one entry; the entry's content does not matter here.
        engine()->userpower.reset();
        if (c.rights) {
            engine()->userpower = std::make_unique<UserPower>();
            engine()->userpower->powerlist.append(UserPowerItem());
        }
        // An earlier round may have left 2 here. Starting from 0 shows that this activation set
        // it.
        engine()->nLoginStatus = 0;
        clearQueue();
        Application::shared().becomeActive();
        EXPECT_EQ(queuedTypes(), c.types) << c.name;
        if (c.types.contains(2936)) {
            EXPECT_EQ(engine()->nLoginStatus, 2) << c.name;
        }
    }
}

TEST_F(LifecycleTest, ResignationStopsTheMarketSideSavesAndWipesTheTradingSession)
{
    launch();
    Application::shared().becomeActive();
    TradeDataEngine* trade = TradeDataEngine::Instance();
    // The text holds a zero byte, so its length is given: 9 characters, the zero and 8 digits make
    // 18. The literal is split after \0 because the digits 1 and 0 behind it would otherwise be
    // read as part of the octal escape.
    ASSERT_TRUE(g_head.setText(QByteArrayView("S51000001\0" "10001000", 18)));
    ASSERT_TRUE(TRADE_ACCOUNT.setText("10001000"));
    ASSERT_TRUE(TRADEPASS.setText("111111"));
    trade->privatepws.setText("0123456789abcde");
    trade->runheartflag = true;
    trade->LoginOK = true;  // the chat's login is not the trading session's
    comm()->cur_sessionid = 42;
    // Removed first, so that finding it later proves that this resignation wrote it.
    QFile::remove(Documents::filePath(QStringLiteral("selfselfile.stk")));

    Application::shared().resignActive();
    EXPECT_FALSE(hasTradeSession());
    EXPECT_TRUE(g_head.isAllZero());
    EXPECT_TRUE(TRADE_ACCOUNT.isAllZero());
    EXPECT_TRUE(TRADEPASS.isAllZero());
    EXPECT_FALSE(trade->hasSessionKey());
    EXPECT_FALSE(trade->runheartflag);
    EXPECT_TRUE(trade->LoginOK);

    EXPECT_EQ(comm()->cur_sessionid, 0u);
    EXPECT_TRUE(comm()->requestQueue.isEmpty());
    EXPECT_TRUE(comm()->requestObserver.isEmpty());
    EXPECT_TRUE(comm()->isCreatNewSockCtx);
    EXPECT_FALSE(comm()->isTimerListeningValid());
    // The timer may be gone or merely stopped; both count as not running.
    EXPECT_TRUE(!engine()->updatetimer(1) || !engine()->updatetimer(1)->isValid());
    EXPECT_EQ(comm()->nNetWorkStatus, 5);
    EXPECT_TRUE(QFile::exists(Documents::filePath(QStringLiteral("selfselfile.stk")))) << "settings saved";
    const QDate today = Clock::currentDateTime().date();
    EXPECT_EQ(engine()->resignYear, today.year());
    EXPECT_EQ(engine()->resignMonth, today.month());
    EXPECT_EQ(engine()->resignDay, today.day());
}

TEST_F(LifecycleTest, ResignationWithoutASessionLeavesTheAccountButNotThePassword)
{
    launch();
    Application::shared().becomeActive();
    // g_head stays empty, which sets this apart from the test before, where the account was wiped
    // along with the session. Here the account survives and only the password goes.
    ASSERT_TRUE(TRADE_ACCOUNT.setText("10001000"));
    ASSERT_TRUE(TRADEPASS.setText("111111"));
    Application::shared().resignActive();
    EXPECT_EQ(TRADE_ACCOUNT.text(), QByteArray("10001000"));
    EXPECT_TRUE(TRADEPASS.isAllZero()) << "a typed password does not outlive the foreground";
}

TEST_F(LifecycleTest, ForegroundClearsTheBadgeAndAsksForTheBrokerList)
{
    launch();
    Application::shared().becomeActive();
    Application::shared().enterBackground();
    Application::shared().setApplicationIconBadgeNumber(5);
    clearQueue();
    // Called on the delegate directly, without becomeActive(), whose own requests would otherwise
    // join the 1003 in the queue.
    delegate->applicationWillEnterForeground();
    EXPECT_EQ(Application::shared().applicationIconBadgeNumber(), 0);
    EXPECT_EQ(queuedTypes(), QList<int>{1003});
}

TEST_F(LifecycleTest, TerminationEndsTheProcessAndAQuitFromTheForegroundSavesFirst)
{
    launch();
    Application::shared().becomeActive();
    // There is no resignation before the termination, so the handler itself has to wipe this
    // session and save the settings.
    ASSERT_TRUE(g_head.setText("S51000001"));
    QFile::remove(Documents::filePath(QStringLiteral("selfselfile.stk")));
    delegate->applicationWillTerminate();
    // The fixture records the exit code in place of leaving, which is why the test can go on and
    // call the handler again. The second call must add no entry.
    EXPECT_EQ(exits, QList<int>{0});
    EXPECT_FALSE(hasTradeSession());
    EXPECT_TRUE(QFile::exists(Documents::filePath(QStringLiteral("selfselfile.stk")))) << "settings saved";
    delegate->applicationWillTerminate();
    EXPECT_EQ(exits, QList<int>{0}) << "once";
}

TEST_F(LifecycleTest, MemoryWarningEndsTheProcessOnlyInTheBackground)
{
    launch();
    Application::shared().becomeActive();
    Application::shared().simulateMemoryWarning();
    // The same warning is sent in both states; in the foreground it must leave the process
    // running.
    EXPECT_TRUE(exits.isEmpty());
    Application::shared().enterBackground();
    Application::shared().simulateMemoryWarning();
    EXPECT_EQ(exits, QList<int>{0});
}

TEST_F(LifecycleTest, ActivationHidesTheFloatingWindow)
{
    launch();
    delegate->floatWin->showFloatAlertView(QStringLiteral("到价提醒"), true);
    ASSERT_TRUE(delegate->floatWin->isShow());
    Application::shared().becomeActive();
    EXPECT_FALSE(delegate->floatWin->isShow());
    // Hidden also means moved back above the upper screen edge, not just marked as not shown.
    EXPECT_LT(delegate->floatWin->frame().y(), 0);
}

TEST_F(LifecycleTest, ShownMarketScreensStayObserversOnlyWhileVisibleButTheHomeScreenAlways)
{
    launch();
    Application::shared().becomeActive();
    delegate->changeView();
    uitest::drain();
    DataEngineObserver& list = *engine()->observer;
    ViewBaseController* home = screens->home();
    ASSERT_NE(home, nullptr);

    auto* list1 = new ViewBaseController();
    // Takes the new controller off the list, so that finding it there after the push can only be
    // the work of the push.
    list.deatchObserver(list1);
    delegate->NavController->pushViewController(list1, false);
    uitest::drain();
    EXPECT_TRUE(list.contains(list1)) << "attached when about to show";
    EXPECT_TRUE(list.contains(home));

    // A plain ViewController is enough to cover list1: being covered is what detaches a market
    // screen, whatever lies on top. The home screen, now two levels down, must still be in the
    // list.
    auto* plain = new ViewController();  // not a market screen
    delegate->NavController->pushViewController(plain, false);
    uitest::drain();
    EXPECT_FALSE(list.contains(list1)) << "detached once covered";
    EXPECT_TRUE(list.contains(home));

    delegate->NavController->popToRootViewController(false);
    uitest::drain();
    EXPECT_TRUE(list.contains(home)) << "the home screen is never detached";
}

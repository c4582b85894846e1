// The launch screen: its parts, the marker's position per stage, the end of
// the launch at stage 10, and screenshots at three stages.

#include "AppTestSupport.h"

#include "app/FloatStkAlertWindow.h"
#include "platform/Clock.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include <QtCore/QDir>
#include <QtGui/QKeyEvent>

using namespace apptest;

namespace {

// Drives the application delegate through its launch and compares the result with fixed geometry,
// navigation stacks and request types. Each test gets the delegate from launch() and then moves
// the launch on, either by hand through setProgFlag(), setProgressStatus() and progressRun(), or
// with a FakeClock that lets the delegate's own timer tick. The engine, the recorded screen calls
// and the request queue are shared state, so the tests empty what earlier steps left there before
// they compare lists. The two helpers turn the host widget into an image and store it for the
// screenshot test.
class LaunchScreenTest : public AppFixture {
protected:
    // The drain comes before the grab, so that events still pending are handled before the picture
    // is taken.
    QImage grabScreen()
    {
        uitest::drain(10);
        return Screen::main().hostWidget()->grab().toImage();
    }
    // Returns void because ASSERT_TRUE leaves the function it stands in with a bare return. A
    // failed save therefore marks the test as failed but ends only this helper: the caller's loop
    // goes on with the next stage.
    void saveShot(const QImage& image, const QString& name)
    {
        // mkpath() also succeeds when the directory is already there. Its result is not looked at,
        // because a directory that could not be made shows up as a failed save.
        QDir().mkpath(QStringLiteral(QNV_SCREENSHOT_DIR));
        const QString path = QStringLiteral(QNV_SCREENSHOT_DIR) + u'/' + name;
        ASSERT_TRUE(image.save(path)) << qPrintable(path);
        std::printf("screenshot: %s\n", qPrintable(path));
    }
};

} // namespace

TEST_F(LaunchScreenTest, LaunchBuildsTheWindowLaunchScreenAndStack)
{
    Qnv_IphoneAppDelegate* d = launch();
    EXPECT_TRUE(d->bInit());
    EXPECT_EQ(d->progFlag(), 2) << "the screens were built";
    // ASSERT rather than EXPECT for pointers: the test has to stop here, or the next lines would
    // dereference null.
    ASSERT_NE(d->window, nullptr);
    EXPECT_TRUE(d->window->isKeyWindow());
    EXPECT_EQ(d->window->frame(), Screen::main().bounds());
    ASSERT_NE(d->welcomeV, nullptr);
    EXPECT_EQ(d->welcomeV->superview(), d->window);
    EXPECT_EQ(d->underView()->superview(), d->welcomeV);
    EXPECT_TRUE(DataEngine::Instance()->observer->contains(d->underView()));
    // The first frame draws the launch screen alone: the home screen's view
    // is built after it, and the navigation stack's view then lies under
    // the launch screen, hidden.
    EXPECT_EQ(d->NavController->topViewController(), screens->home());
    // Called for its effect, not its image: it gets the first frame out of the way, after which
    // the home screen's view can be built. That happens some time later, hence the wait.
    grabScreen();
    ASSERT_TRUE(qnvtest::waitUntil([&] { return d->NavController->view()->superview() == d->window; }));
    const QList<View*> layers = d->window->subviews();
    // A smaller index in subviews() lies further back. indexOf() gives -1 for a view that is not
    // in the list, which would pass this comparison too; the wait above has already shown that the
    // stack's view is in the window.
    EXPECT_LT(layers.indexOf(d->NavController->view()), layers.indexOf(d->welcomeV));
    EXPECT_TRUE(d->NavController->view()->isHidden());
    EXPECT_TRUE(screens->home()->isViewLoaded());

    const qreal h = Screen::main().height();
    // The marker is 16 high and starts 7 above the line, so it covers h - 66 to h - 50 and
    // straddles the line at h - 59. The spinner's centre, x = 22, is the middle of the 24 wide
    // marker at its start: 10 + 12.
    EXPECT_EQ(d->progressLine->frame(), RectF(10, h - 59, 300, 3));
    EXPECT_EQ(d->progressPoint->frame(), RectF(10, h - 66, 24, 16));
    EXPECT_EQ(d->activityView->center(), PointF(22, h - 59));
    EXPECT_TRUE(d->activityView->isAnimating());
    EXPECT_FALSE(d->progressLine->image().isNull());
    EXPECT_FALSE(d->progressPoint->image().isNull());

    ASSERT_NE(d->floatWin, nullptr);
    // 30 high at y = -30, the window ends exactly at the upper screen edge and so starts out of
    // view.
    EXPECT_EQ(d->floatWin->frame(), RectF(0, -30, 320, 30));
    EXPECT_EQ(d->floatWin->windowLevel(), Window::kLevelAlert);
    EXPECT_EQ(Application::shared().statusBarStyle(), StatusBarStyle::BlackOpaque);
    EXPECT_EQ(d->mangeServerType, (QStringList{QStringLiteral("主站1"), QStringLiteral("主站2")}));
    EXPECT_EQ(d->serverTypeIndex, -1);
    EXPECT_EQ(marketApplication(), d);
}

TEST_F(LaunchScreenTest, MarkerSitsAtItsStagePosition)
{
    Qnv_IphoneAppDelegate* d = launch();
    // The stages up to 7 stand 32 points apart, for example 6 * 32 = 192. Stage 10 would give 320,
    // beyond the 300 wide line, so the offset stops at 264; the marker's right edge is then 264 +
    // 24 = 288 along the line. Stage 12 checks that a larger stage stays at that limit.
    const struct {
        float stage;
        qreal offset;
    } cases[] = {{0, 0}, {2, 64}, {4, 128}, {6, 192}, {7, 224}, {10, 264}, {12, 264}};
    for (const auto& c : cases) {
        d->setProgressStatus(c.stage);
        // Measured from the line's left edge, so the table holds plain offsets without the margin
        // of 10.
        EXPECT_EQ(d->progressPoint->frame().x() - d->progressLine->frame().x(), c.offset) << "stage " << c.stage;
        EXPECT_EQ(d->progressPoint->frame().y(), Screen::main().height() - 66);
    }
}

TEST_F(LaunchScreenTest, ProgressTickMovesTheMarkerBelowStageTen)
{
    Qnv_IphoneAppDelegate* d = launch();
    d->setProgFlag(6);
    // The tick is called directly, so no timer or clock is needed. It takes the stage from
    // progFlag and places the marker itself; below 10 it must leave bInit() true and the stack at
    // the home screen.
    d->progressRun();
    EXPECT_EQ(d->progressPoint->frame().x(), 10 + 192);
    EXPECT_TRUE(d->bInit());
    EXPECT_EQ(screens->stack(), QStringList{QStringLiteral("home")});
}

TEST_F(LaunchScreenTest, StageTenEndsTheLaunchOnTheNextTick)
{
    // Stands before launch(), so that the timers the launch sets up run on the time that
    // clock.advance() moves.
    FakeClock clock;
    Qnv_IphoneAppDelegate* d = launch();
    DataEngine::Instance()->nHomePageIndex = 1;  // the ranking list
    d->bAnnouncement = false;
    Application::shared().becomeActive();
    ASSERT_TRUE(d->isProgressTimerRunning());
    // Activation queues requests of its own. They are dropped here so that the comparison after
    // the tick sees only what the end of the launch asks for.
    clearQueue();

    d->setProgFlag(10);
    clock.advance(0.15);
    EXPECT_FALSE(d->bInit());
    EXPECT_FALSE(d->isProgressTimerRunning());
    EXPECT_EQ(d->progressPoint->frame().x(), 10 + 264);
    EXPECT_FALSE(d->activityView->isAnimating());
    EXPECT_FALSE(d->activityView->isHidden()) << "the spinner stays visible";
    EXPECT_EQ(screens->stack(), (QStringList{QStringLiteral("home"), QStringLiteral("list 1001/0")}));
    EXPECT_EQ(queuedTypes(), QList<int>{2955}) << "the ranking list's first page";
    ASSERT_EQ(DataEngine::Instance()->accountCommList.size(), 1);
    // This 1003 is a usage number in accountCommList, not the request type 1003 that is queued 0.1
    // s later; the two sets of numbers are separate.
    EXPECT_EQ(DataEngine::Instance()->accountCommList.first().funcId, 1003);

    // 0.1 s later the broker list (and, with a token, the push token).
    clearQueue();
    clock.advance(0.1);
    EXPECT_EQ(queuedTypes(), QList<int>{1003});
    // 1.3 s after stage 10 (not a first run): nothing to announce, the
    // launch screen goes.
    clock.advance(1.1);
    EXPECT_NE(d->welcomeV, nullptr);
    clock.advance(0.2);
    EXPECT_EQ(d->welcomeV, nullptr);
    EXPECT_TRUE(DataEngine::Instance()->isBulletinAlert);
    EXPECT_EQ(d->window->rootViewController(), d->NavController);
    // The observer view outlives the launch screen.
    ASSERT_NE(d->underView(), nullptr);
    EXPECT_TRUE(DataEngine::Instance()->observer->contains(d->underView()));

    // Later ticks and later stages change nothing.
    screens->calls.clear();
    // With bInit() already false, a further tick must not open the home page a second time, though
    // progFlag is still 10.
    d->progressRun();
    EXPECT_TRUE(screens->calls.isEmpty());
    EXPECT_EQ(screens->stack(), (QStringList{QStringLiteral("home"), QStringLiteral("list 1001/0")}));

    // Escape goes back as the back button does, but not past an alert.
    const auto escape = [] {
        // sendEvent() delivers at once and does not take the event over, so it can live on the
        // stack.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(Screen::main().hostWidget(), &press);
        uitest::drain();
    };
    ASSERT_NE(d->NavController->navigationBar()->backButton(), nullptr);
    auto* alert = new AlertView(QStringLiteral("提示"), QStringLiteral("x"), nullptr, QStringLiteral("确定"));
    alert->show();
    clock.advance(0.5);  // up by itself, it takes keys after its first half second
    escape();  // the alert's cancel
    EXPECT_EQ(screens->stack(), (QStringList{QStringLiteral("home"), QStringLiteral("list 1001/0")}));
    ASSERT_TRUE(AlertView::visibleAlerts().isEmpty());
    escape();
    EXPECT_EQ(screens->stack(), QStringList{QStringLiteral("home")});
    escape();  // nothing below the root
    EXPECT_EQ(screens->stack(), QStringList{QStringLiteral("home")});
}

TEST_F(LaunchScreenTest, HomePageFollowsTheSetting)
{
    // One setting and what showHomeView() must do with it: the whole stack from the root up, and
    // the exact calls made on the screens. An empty requests list means that the queue is not
    // checked, not that it must be empty.
    struct Case {
        int page;
        QStringList stack;
        QStringList calls;
        QList<int> requests;
        short usage;  // 0: none
    };
    const QString home = QStringLiteral("home");
    const QString browser = QStringLiteral("browser");
    // Pages 5, 6, 9 and -1 have no screen of their own: they stay at the root and refresh it. Page
    // 1 is covered by the test that ends the launch.
    const QList<Case> cases = {
        {0, {home, QStringLiteral("list 1025/107")}, {}, {}, 1001},
        {2, {home, QStringLiteral("list 1026/106")}, {}, {}, 1002},
        {3, {home, QStringLiteral("list 1003/101")}, {}, {2955}, 1004},
        {4, {home, QStringLiteral("list 1005/102")}, {}, {2955}, 1033},
        {5, {home}, {QStringLiteral("refreshHomeData")}, {}, 0},
        {6, {home}, {QStringLiteral("refreshHomeData")}, {}, 0},
        {9, {home}, {QStringLiteral("refreshHomeData")}, {}, 0},
        {-1, {home}, {QStringLiteral("refreshHomeData")}, {}, 0},
        {7,
         {home, browser},
         {QStringLiteral("load https://bbs.shuoheng.example/market/index/t/1/qs/1/?u=demo&m=138&p=5564f060db49fe1396c3fda2a093db9b"),
          QStringLiteral("title 社区,")},
         {},
         1028},
        {8,
         {home, browser},
         {QStringLiteral("load https://info.shuoheng.example/wap/html/1/market/index.html"),
          QStringLiteral("title 信息浏览,")},
         {},
         1015},
    };
    Qnv_IphoneAppDelegate* d = launch();
    DataEngine* engine = DataEngine::Instance();
    for (const Case& c : cases) {
        // Each round starts from the root. The lists are cleared only after the drain, so that
        // calls and requests caused by going back are not counted for the page under test.
        QnvViewControllerMgr::Instance()->popToRootView(false);
        uitest::drain();
        screens->calls.clear();
        engine->accountCommList.clear();
        clearQueue();
        engine->nHomePageIndex = c.page;
        d->showHomeView();
        uitest::drain();
        EXPECT_EQ(screens->stack(), c.stack) << "page " << c.page;
        EXPECT_EQ(screens->calls, c.calls) << "page " << c.page;
        // The self-selected list of an empty selection asks for nothing.
        if (!c.requests.isEmpty()) {
            EXPECT_EQ(queuedTypes(), c.requests) << "page " << c.page;
        }
        if (c.usage == 0) {
            EXPECT_TRUE(engine->accountCommList.isEmpty()) << "page " << c.page;
        } else {
            ASSERT_EQ(engine->accountCommList.size(), 1) << "page " << c.page;
            EXPECT_EQ(engine->accountCommList.first().funcId, c.usage);
        }
    }
    // The table checks the recorded load call; this checks the address the browser holds. There is
    // no return to the root in between, so page 7 is opened while the browser of page 8 is still
    // on the stack.
    engine->nHomePageIndex = 7;
    d->showHomeView();
    EXPECT_EQ(screens->browserUrl.toString(),
              QStringLiteral("https://bbs.shuoheng.example/market/index/t/1/qs/1/?u=demo&m=138&p=5564f060db49fe1396c3fda2a093db9b"));
    engine->nHomePageIndex = 8;
    d->showHomeView();
    EXPECT_EQ(screens->browserUrl.toString(), QStringLiteral("https://info.shuoheng.example/wap/html/1/market/index.html"));
}

TEST_F(LaunchScreenTest, ChangeViewHandsTheWindowToTheStackAndSeedsTheMobileUser)
{
    Qnv_IphoneAppDelegate* d = launch();
    TradeDataEngine* trade = TradeDataEngine::Instance();
    // Any value other than 0 would do; it makes the reset by changeView() visible.
    trade->entrustIndex = 3;
    trade->MobileAccountArray.clear();
    d->changeView();
    EXPECT_EQ(trade->entrustIndex, 0);
    ASSERT_EQ(trade->MobileAccountArray.size(), 1);
    EXPECT_EQ(trade->MobileAccountArray.first().qsname, DataEngine::Instance()->QSName);
    EXPECT_EQ(trade->MobileAccountArray.first().cxname, DataEngine::Instance()->ProName);
    EXPECT_TRUE(trade->MobileAccountArray.first().mobile.isEmpty());
    EXPECT_EQ(d->window->rootViewController(), d->NavController);
    EXPECT_EQ(d->window->subviews().last(), d->welcomeV) << "the launch screen stays on top until it goes";
    // Either file is enough to pass.
    EXPECT_TRUE(QFile::exists(Documents::filePath(QStringLiteral("QSList.stk")))
                || QFile::exists(Documents::filePath(QStringLiteral("user.plist"))));
}

TEST_F(LaunchScreenTest, ScreenshotsAtThreeStages)
{
    Qnv_IphoneAppDelegate* d = launch();
    QList<int> markerX;
    // Flag and marker are both set by hand and progressRun() is not called, so stage 10 is drawn
    // here without being acted on.
    for (const int stage : {2, 6, 10}) {
        d->setProgFlag(stage);
        d->setProgressStatus(float(stage));
        const QImage shot = grabScreen();
        ASSERT_FALSE(shot.isNull());
        // The stage is padded to two digits: 2 gives launch_stage_02.png, 10 gives
        // launch_stage_10.png.
        saveShot(shot, QStringLiteral("launch_stage_%1.png").arg(stage, 2, 10, QChar(u'0')));
        // The splash is drawn (not plain black) and the marker moved.
        const QColor splash = shot.pixelColor(160, 150);
        EXPECT_GT(splash.red(), 40) << "stage " << stage;
        markerX.append(int(d->progressPoint->frame().x()));
        // Half of the marker's width and 4 below its top edge, so the sample lies inside it: at
        // stage 2 that is x = 74 + 12 = 86. The sample points are view coordinates, so the image
        // must have one pixel per point.
        const QColor marker = shot.pixelColor(markerX.last() + 12, int(Screen::main().height()) - 62);
        EXPECT_GT(marker.red(), 150) << "the marker is drawn at stage " << stage;
    }
    // The margin of 10 plus the offsets 64, 192 and 264.
    EXPECT_EQ(markerX, (QList<int>{74, 202, 274}));
}

#pragma once
// Helpers of the application shell's tests: a fixture with fresh engines,
// an empty documents folder, a fresh screen and a delegate over recording
// market screens; and a reader of the market packets queued for sending.

#include "app/MarketScreens.h"
#include "app/Qnv_IphoneAppDelegate.h"
#include "market/engine/DataEngine.h"
#include "market/net/MarketPacket.h"
#include "market/net/NetDataComm.h"
#include "platform/Bundle.h"
#include "platform/Documents.h"
#include "platform/Reachability.h"
#include "platform/RunLoop.h"
#include "platform/SecretStore.h"
#include "platform/UserDefaults.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/KeyNavigation.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Responder.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "trade/core/TradeDataEngine.h"
#include "ui/widgets/CustomBadgeButton.h"
#include "ui/home/MarketScreenSetup.h"
#include "ui/home/QnvMainScreenController.h"
#include "ui/home/QnvViewControllerMgr.h"
#include "ui/home/ScreenRegistry.h"
#include "ui/shell/ViewBaseController.h"
#include "ui/trade-framework/ProgressHUD.h"
#include "ui/trade-framework/WTLoginRoute.h"
#include "ui/trade-framework/WTNavigation.h"
#include "ui/trade-framework/WTScreenTable.h"
#include "ui/trade-framework/WTTradeState.h"
#include "ui/trade-framework/WTViewControllerMgr.h"
#include "platform/ui/Keyboard.h"

#include "peers/PeerProcess.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiTestSupport.h"
#include "platform/ui/web/WebView.h"
#include "QueuedPackets.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QJsonObject>
#include <QtCore/QStringList>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>

#include <typeinfo>

#include <functional>

namespace apptest {

using qnvtest::QueuedPacket;
using qnvtest::clearQueue;
using qnvtest::queuedPackets;
using qnvtest::queuedTypes;

// The market screens of later libraries as the delegate meets them: fakes
// registered in the screen registry that record what they are asked, and
// the home screen with its refresh recorded.
class RecordingScreens {
public:
    QStringList calls;
    QUrl browserUrl;
    QString browserTitle;

    // Registers the fakes (after the application's own registrations).
    void install();
    // The screens on the navigation stack, named: "home", "list 1025/107",
    // "browser", "alerts 2", "attention", "screen" for any other.
    [[nodiscard]] QStringList stack() const;
    // Pushes a price-alert centre (as if the user had opened it).
    void pushAlertCenter();
    [[nodiscard]] QnvMainScreenController* home() const;
    // The text on the home screen's message-alert icon.
    [[nodiscard]] QString badge() const;
};

class RecordingHome : public QnvMainScreenController {
public:
    explicit RecordingHome(QStringList* calls) : m_calls(calls) {}
    void refreshData() override
    {
        m_calls->append(QStringLiteral("refreshHomeData"));
        QnvMainScreenController::refreshData();
    }

private:
    QStringList* m_calls;
};

class FakeListScreen : public ViewBaseController, public MarketScreenSetup {
public:
    void setListType(const QVariant& type) override { listType = type.toInt(); }
    void setMenuType(const QVariant& type) override { menuType = type.toInt(); }
    int listType = -1;
    int menuType = -1;
};

class FakeBrowser : public ViewBaseController, public BrowserScreen {
public:
    explicit FakeBrowser(RecordingScreens* owner) : m_owner(owner) {}
    void loadUrl(const QUrl& url) override
    {
        m_owner->browserUrl = url;
        m_owner->calls << QStringLiteral("load %1").arg(url.toString(QUrl::FullyEncoded));
    }
    void loadWDZXUrl(const QUrl& url) override { loadUrl(url); }
    void loadHtml(const QString&, const QString&, const QString&) override {}
    void setTitleText(const QString& title, const QString& code) override
    {
        m_owner->browserTitle = title;
        m_owner->calls << QStringLiteral("title %1,%2").arg(title, code);
    }
    // As the browser's signer gives it: with the "?" that joins it to an address.
    QString convertGuessURL() const override
    {
        return QStringLiteral("?u=demo&m=138&p=5564f060db49fe1396c3fda2a093db9b");
    }

private:
    RecordingScreens* m_owner;
};

class FakeAlertCenter : public ViewBaseController, public PriceAlertCenterScreen {
public:
    explicit FakeAlertCenter(int dsp) : dspType(dsp) {}
    void setDspType(int dsp) override { dspType = dsp; }
    void RequestCurrentAlertList() override {}
    int dspType;
};

class FakeAttention : public ViewBaseController {};

inline void RecordingScreens::install()
{
    ScreenRegistry::registerTableScreen(QnvViewControllerMgr::kHomeScreen, [this] { return new RecordingHome(&calls); });
    ScreenRegistry::registerTableScreen(QnvViewControllerMgr::kStockListScreen, [] { return new FakeListScreen(); });
    ScreenRegistry::registerTableScreen(QnvViewControllerMgr::kBrowserScreen, [this] { return new FakeBrowser(this); });
    ScreenRegistry::registerScreen<FakeAlertCenter>(ScreenClass::StkPriceAlertViewController,
                                                    [](const QVariant& dsp) { return new FakeAlertCenter(dsp.toInt()); });
    ScreenRegistry::registerScreen<FakeAttention>(ScreenClass::StockAttentionViewController,
                                                  [](const QVariant&) { return new FakeAttention(); });
}

inline QStringList RecordingScreens::stack() const
{
    QStringList names;
    QnvViewControllerMgr* manager = QnvViewControllerMgr::existingInstance();
    NavigationController* navigation = manager ? manager->navigationController() : nullptr;
    if (!navigation)
        return names;
    for (ViewController* screen : navigation->viewControllers()) {
        if (dynamic_cast<QnvMainScreenController*>(screen))
            names << QStringLiteral("home");
        else if (auto* list = dynamic_cast<FakeListScreen*>(screen))
            names << QStringLiteral("list %1/%2").arg(list->menuType).arg(list->listType);
        else if (dynamic_cast<FakeBrowser*>(screen))
            names << QStringLiteral("browser");
        else if (auto* alerts = dynamic_cast<FakeAlertCenter*>(screen))
            names << QStringLiteral("alerts %1").arg(alerts->dspType);
        else if (dynamic_cast<FakeAttention*>(screen))
            names << QStringLiteral("attention");
        else
            names << QStringLiteral("screen");
    }
    return names;
}

inline void RecordingScreens::pushAlertCenter()
{
    if (NavigationController* navigation = QnvViewControllerMgr::Instance()->navigationController())
        navigation->pushViewController(new FakeAlertCenter(0), false);
}

inline QnvMainScreenController* RecordingScreens::home() const
{
    QnvViewControllerMgr* manager = QnvViewControllerMgr::existingInstance();
    return manager ? manager->homeScreen() : nullptr;
}

inline QString RecordingScreens::badge() const
{
    QnvMainScreenController* screen = home();
    if (!screen)
        return QString();
    for (Button* icon : screen->iconButtons()) {
        if (icon->tag() == QnvMainScreenController::kMessageAlertTag)
            return static_cast<CustomBadgeButton*>(icon)->bageView()->badgeText();
    }
    return QString();
}

// Sub-types of the queued push-service (3001) packets.
inline QList<int> queuedPushSubTypes()
{
    QList<int> subs;
    for (const QueuedPacket& p : queuedPackets()) {
        if (p.type == 3001)
            subs.append(p.subType());
    }
    return subs;
}

using qnvtest::waitUntil;

inline void emptyDocuments()
{
    QDir root(Documents::root());
    root.removeRecursively();
    QDir().mkpath(Documents::root());
    UserDefaults::resetStandardUserDefaults();
}

// The trading side's screens and state, which outlive a launch: a test that
// opened trading screens must not hand them to the next test of its process.
inline void resetTradeScreens()
{
    WTViewControllerMgr::resetInstance();
    WTNavigation::setNavigationController(nullptr);
    WTScreenTable::resetRegistrations();
    WTTradeState::instance().reset();
    WTLoginRoute::reset();
    Keyboard::resetForTesting();
}

// Fresh engines, documents, screen and notification centre; the delegate is
// made on demand (makeDelegate) so a test may prepare files first.
class AppFixture : public uitest::ScreenTest {
protected:
    std::shared_ptr<SecretStore::MemoryBackend> secrets = std::make_shared<SecretStore::MemoryBackend>();
    std::unique_ptr<Qnv_IphoneAppDelegate> delegate;
    std::unique_ptr<RecordingScreens> screens = std::make_unique<RecordingScreens>();
    QList<int> exits;

    void SetUp() override
    {
        ScreenTest::SetUp();
        DataEngine::resetInstance();
        TradeDataEngine::resetInstance();
        emptyDocuments();
        SecretStore::setBackendForTesting(secrets);
        Reachability::setOverride(Reachability::wifi());
        // No management server answers: requests stay queued where the
        // tests read them.
        qputenv("QNV_MANAGE_SERVERS", QByteArray());
        Application::shared().setExternalUrlHandler([this](const QUrl& url) {
            desktopURLs.append(url);
            return true;
        });
    }

    void TearDown() override
    {
        delegate.reset();
        uitest::drain();
        resetTradeScreens();
        QnvViewControllerMgr::resetInstance();
        ScreenRegistry::resetForTesting();
        uitest::drain();
        DataEngine::resetInstance();
        TradeDataEngine::resetInstance();
        Reachability::setOverride(std::nullopt);
        SecretStore::setBackendForTesting(nullptr);
        qunsetenv("QNV_MANAGE_SERVERS");
        ScreenTest::TearDown();
    }

    // Creates the delegate over the real screen manager with recording
    // screens and launches it (not yet active). A second launch in one test
    // starts from a new screen manager.
    Qnv_IphoneAppDelegate* launch(const QVariantMap& options = QVariantMap())
    {
        QnvViewControllerMgr::resetInstance();
        registerMarketScreens();
        screens->install();
        screens->calls.clear();
        delegate = std::make_unique<Qnv_IphoneAppDelegate>();
        delegate->exitProcess = [this](int code) { exits.append(code); };
        Application::shared().setDelegate(delegate.get());
        delegate->didFinishLaunching(Application::shared(), options);
        uitest::drain();
        return delegate.get();
    }

    QList<QUrl> desktopURLs;
};

// The application against the loopback peers as scripts/run.sh starts
// them: the trading peer, and the market peer whose server list names it
// (its management port is the one the launch asks). Fresh engines and
// documents; start() launches as the application's run does.
class PeerAppTest : public ::testing::Test {
protected:
    PeerProcess tradePeer;
    PeerProcess marketPeer;
    std::shared_ptr<SecretStore::MemoryBackend> secrets = std::make_shared<SecretStore::MemoryBackend>();
    std::unique_ptr<Qnv_IphoneAppDelegate> delegate;

    void SetUp() override
    {
        freshState();
        ASSERT_TRUE(tradePeer.start(QStringLiteral("trade_peer.py"))) << qPrintable(tradePeer.errorString());
        const QString tradeAddress = QStringLiteral("127.0.0.1:%1").arg(tradePeer.port(QStringLiteral("trade")));
        ASSERT_TRUE(marketPeer.start(QStringLiteral("market_peer.py"), {QStringLiteral("--trade-address"), tradeAddress}))
            << qPrintable(marketPeer.errorString());
        qputenv("QNV_MANAGE_SERVERS",
                QByteArray("127.0.0.1:") + QByteArray::number(marketPeer.port(QStringLiteral("manage"))));
    }

    void TearDown() override
    {
        endLaunch();
        Reachability::setOverride(std::nullopt);
        SecretStore::setBackendForTesting(nullptr);
        qunsetenv("QNV_MANAGE_SERVERS");
        marketPeer.stop();
        tradePeer.stop();
    }

    // The application as before its first launch, with empty documents:
    // no market screen manager either, whatever a test before left (the
    // launch builds it, with the screens registered by then).
    void freshState()
    {
        View::setAnimationsEnabled(false);
        QnvViewControllerMgr::resetInstance();
        Application::shared().resetForTesting();
        NotificationCenter::defaultCenter().resetForTesting();
        DataEngine::resetInstance();
        TradeDataEngine::resetInstance();
        emptyDocuments();
        SecretStore::setBackendForTesting(secrets);
        Reachability::setOverride(Reachability::wifi());
    }
    // The launched application gone, with its screen managers; the peers
    // stay.
    void endLaunch()
    {
        delegate.reset();
        uitest::drain();
        resetTradeScreens();
        QnvViewControllerMgr::resetInstance();
        DataEngine::resetInstance();
        TradeDataEngine::resetInstance();
        Screen::main().resetForTesting();
        Application::shared().resetForTesting();
        NotificationCenter::defaultCenter().resetForTesting();
    }

    // As the application's run does it: launch, show the screen, activate.
    Qnv_IphoneAppDelegate* start()
    {
        delegate = std::make_unique<Qnv_IphoneAppDelegate>();
        delegate->exitProcess = [](int) {};
        Application::shared().setDelegate(delegate.get());
        delegate->didFinishLaunching(Application::shared(), QVariantMap());
        Screen::main().show();
        Application::shared().becomeActive();
        return delegate.get();
    }
};

// Steps of a walk through the assembled application by clicks and keys.
namespace road {

inline bool shown(const View* view)
{
    for (const View* v = view; v; v = v->superview()) {
        if (v->isHidden() || v->alpha() < 0.01)
            return false;
    }
    return view && view->window();
}

// Whether the keyboard's ring shows over a view (of the screen or of a
// pop-up over it).
inline bool ringedOn(const View* view)
{
    View* ring = keynav::ring();
    if (!view || !ring || !shown(ring) || !shown(view) || !keynav::selectedView())
        return false;
    const QPointF middle = uitest::screenPoint(ring, rectCenter(ring->bounds()));
    const QPointF topLeft = uitest::screenPoint(view, PointF(0, 0));
    const QPointF bottomRight = uitest::screenPoint(view, PointF(view->bounds().width(), view->bounds().height()));
    return QRectF(topLeft, bottomRight).contains(middle);
}

// A web view's page drawn in the window: the peer's pages are black, the
// web engine's widget is white until the page's first frame (after a turn,
// until the frame of the new size) is in, and the page's text may come in
// a later frame than its black.
inline bool pageDrawn(const WebView* web)
{
    if (!web || web->isHidden() || web->isShowingFailure())
        return false;
    const QImage image = Screen::main().hostWidget()->grab().toImage();
    const qreal scale = image.devicePixelRatio();
    const PointF middle = web->convertPointToView(rectCenter(web->bounds()), nullptr);
    if (image.pixelColor((QPointF(middle.x(), middle.y()) * scale).toPoint()) != QColor(Qt::black))
        return false;
    const RectF area = web->convertRectToView(web->bounds(), nullptr);
    const QRect pixels = QRectF(area.x() * scale, area.y() * scale, area.width() * scale, area.height() * scale)
                             .toAlignedRect()
                             .intersected(image.rect());
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            if (image.pixelColor(x, y) != QColor(Qt::black))
                return true;
        }
    }
    return false;
}

// Whether a click in the middle of a view reaches it: on screen and not
// covered by a bar, the keyboard area or an overlay.
inline bool reachable(const View* view)
{
    const QPointF at = uitest::screenPoint(view, rectCenter(view->bounds()));
    QWidget* hit = Screen::main().hostWidget()->childAt(at.toPoint());
    while (hit && hit != view)
        hit = hit->parentWidget();
    return hit == view;
}

// A click in the middle of a view; the view must be what lies under the
// pointer there (not covered by the keyboard area or an overlay). A waiting
// indicator still up over it (a list asking again) is waited out, as a user
// waits for it to go.
inline void click(uitest::Finger& finger, View* view)
{
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(shown(view)) << typeid(*view).name() << " is not on screen";
    const QPointF at = uitest::screenPoint(view, rectCenter(view->bounds()));
    qnvtest::waitUntil([&] {
        for (QWidget* over = Screen::main().hostWidget()->childAt(at.toPoint()); over; over = over->parentWidget())
            if (dynamic_cast<ProgressHUD*>(over))
                return false;
        return true;
    });
    QWidget* cover = Screen::main().hostWidget()->childAt(at.toPoint());
    ASSERT_TRUE(reachable(view)) << typeid(*view).name() << " is covered at (" << at.x() << ", " << at.y() << ") by "
                                 << (cover ? typeid(*cover).name() : "nothing");
    finger.tap(at);
    uitest::drain();
}

// Keys typed on the desktop keyboard go to the field being edited.
inline QWidget* editedField()
{
    auto* field = dynamic_cast<TextField*>(Responder::firstResponder());
    return field ? field->lineEdit() : nullptr;
}

inline void type(uitest::Finger& finger, TextField* field, const QString& text)
{
    click(finger, field);
    ASSERT_EQ(Responder::firstResponder(), field) << "the click did not start editing";
    QTest::keyClicks(editedField(), text);
    uitest::drain();
}

inline void pressEnter()
{
    if (QWidget* field = editedField())
        QTest::keyClick(field, Qt::Key_Return);
    uitest::drain();
}

// The presses, double clicks and releases that reach a widget (the window's
// views) from now on: made before the clicks it watches, it runs after
// the filters the clicks put on the application.
class MouseReaching : public QObject {
public:
    MouseReaching() { QCoreApplication::instance()->installEventFilter(this); }
    ~MouseReaching() override { QCoreApplication::instance()->removeEventFilter(this); }
    MouseReaching(const MouseReaching&) = delete;
    MouseReaching& operator=(const MouseReaching&) = delete;

    QStringList seen;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick
             || type == QEvent::MouseButtonRelease)
            && watched->isWidgetType()) {
            seen << QStringLiteral("%1 on %2").arg(int(type)).arg(
                QLatin1String(typeid(*watched).name()));
        }
        return QObject::eventFilter(watched, event);
    }
};

// `count` clicks at the middle of a view, 120 ms apart in the events' time
// from `ms` on (one double or triple click, as the window system counts
// it): what reached a widget after the first.
inline QStringList clicksReaching(View* view, int count, int ms)
{
    const QPointF at = uitest::screenPoint(view, rectCenter(view->bounds()));
    MouseReaching reaching;
    for (int i = 0; i < count; ++i) {
        if (i == 1)
            reaching.seen.clear();
        uitest::windowClick(at, ms + 120 * i);
        uitest::drain();
    }
    return reaching.seen;
}

// The label or button on screen under a view that reads text.
inline View* findText(View* root, const QString& text)
{
    if (!root || !shown(root))
        return nullptr;
    if (auto* label = dynamic_cast<Label*>(root); label && label->text() == text)
        return label;
    if (auto* button = dynamic_cast<Button*>(root); button && button->currentTitle() == text)
        return button;
    for (View* child : root->subviews()) {
        if (View* found = findText(child, text))
            return found;
    }
    return nullptr;
}

inline AlertView* alertStarting(const QString& start)
{
    for (AlertView* alert : AlertView::visibleAlerts()) {
        if (alert->message().startsWith(start) || alert->title().startsWith(start))
            return alert;
    }
    return nullptr;
}

} // namespace road

// The assembled application against the market, trading and web peers as
// scripts/run.sh starts them, and a user who only clicks and types: the
// web peer stands in for the sites named in `sites` (set before SetUp),
// the market screens are registered as main() does it, and screenshots
// are of the whole window with its alerts, named after `road`.
class RoadFixture : public PeerAppTest {
protected:
    PeerProcess webPeer;
    uitest::Finger finger;
    QString road = QStringLiteral("app_road");  // the screenshots' names
    int shots = 0;
    QList<const char*> sites{"QNV_NEWS_SITE", "QNV_COMMUNITY_SITE", "QNV_PAYMENT_SITE", "QNV_PARTNER_SITE"};

    void SetUp() override
    {
        resetTradeScreens();
        PeerAppTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(webPeer.start(QStringLiteral("web_peer.py"))) << qPrintable(webPeer.errorString());
        const QByteArray site = QByteArray("http://127.0.0.1:") + QByteArray::number(webPeer.port(QStringLiteral("http")));
        for (const char* name : sites)
            qputenv(name, site);
        // As main() does it, before the launch.
        registerMarketScreens();
    }

    void TearDown() override
    {
        for (AlertView* alert : AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndex(0, false);
        uitest::drain();
        delegate.reset();  // with the stack, before the screen managers
        uitest::drain();
        resetTradeScreens();
        QnvViewControllerMgr::resetInstance();
        ScreenRegistry::resetForTesting();
        for (const char* name : sites)
            qunsetenv(name);
        webPeer.stop();
        PeerAppTest::TearDown();
    }

    static bool settle(const std::function<bool()>& done) { return waitUntil(done, qnvtest::kHangMs); }
    ViewController* top() const { return delegate->NavController->topViewController(); }
    static QnvViewControllerMgr* manager() { return QnvViewControllerMgr::Instance(); }
    void click(View* view) { road::click(finger, view); }
    void back() { click(delegate->NavController->navigationBar()->backButton()); }
    View* navButton(const QString& title) { return road::findText(delegate->NavController->navigationBar(), title); }

    // The whole screen with its alerts, as the user sees it.
    void shot(const char* step)
    {
        uitest::drain(10);
        QDir().mkpath(QStringLiteral(QNV_SCREENSHOT_DIR));
        const QString path = QStringLiteral(QNV_SCREENSHOT_DIR "/%1_%2_%3.png")
                                 .arg(road)
                                 .arg(++shots, 2, 10, QChar(u'0'))
                                 .arg(QLatin1String(step));
        EXPECT_TRUE(Screen::main().hostWidget()->grab().save(path)) << qPrintable(path);
    }

    // The window turned to landscape over the screen on top and back, as
    // Ctrl+L turns it, kTurns times, with a shot of portrait, the first
    // landscape and the way back (named after step): the interface takes
    // landscape when the screen turns, else the portrait screen is shown
    // letterboxed; after each turn back the same screen is on top with
    // every view where it was in portrait. steady tells when the screen has
    // settled after each turn.
    static constexpr int kTurns = 3;
    void turnAndBack(const char* step, bool turns, const std::function<bool()>& steady)
    {
        ViewController* screen = top();
        ASSERT_NE(screen, nullptr);
        const QByteArray name(step);
        shot((name + "_portrait").constData());
        const uitest::FrameTree portrait = uitest::FrameTree::of(delegate->NavController->view());

        // Turned more than once: a layout that keeps something of the size
        // before (a rounding, a measure) would drift a little on each turn.
        for (int turn = 1; turn <= kTurns; ++turn) {
            SCOPED_TRACE(testing::Message() << "turn " << turn);
            Screen::main().setLandscapeWindow(true);
            uitest::drain();
            EXPECT_EQ(Screen::main().isInterfaceLandscape(), turns) << typeid(*screen).name();
            EXPECT_EQ(Screen::main().isLetterboxed(), !turns) << typeid(*screen).name();
            ASSERT_TRUE(settle(steady));
            if (turn == 1)
                shot((name + "_landscape").constData());

            Screen::main().setLandscapeWindow(false);
            uitest::drain();
            ASSERT_TRUE(settle(steady));
            uitest::drain(10);
            EXPECT_EQ(top(), screen);
            EXPECT_FALSE(Screen::main().isLetterboxed());
            EXPECT_EQ(portrait.differences(uitest::FrameTree::of(delegate->NavController->view())), QStringList());
        }
        shot((name + "_back").constData());
    }

    // Launched, shown and active, past the first run's risk announcement
    // (a later run has none), up to the home screen.
    void startToHome()
    {
        Qnv_IphoneAppDelegate* d = start();
        ASSERT_TRUE(settle([&] { return !d->bInit(); })) << "stage " << d->progFlag();
        ASSERT_TRUE(settle([&] { return d->bulletinAlert() != nullptr || d->welcomeV == nullptr; }));
        if (AlertView* bulletin = d->bulletinAlert()) {
            uitest::drain();
            click(bulletin->buttonAtIndex(0));
        }
        ASSERT_TRUE(settle([&] { return d->welcomeV == nullptr; }));
        ASSERT_TRUE(settle([&] { return top() == manager()->homeScreen(); }));
        uitest::drain(20);
    }

    // The bottom bar's item of a title on the screen on top.
    View* barItem(const QString& title)
    {
        auto* screen = dynamic_cast<ViewBaseController*>(top());
        return screen && screen->toolbar2() ? road::findText(screen->toolbar2(), title) : nullptr;
    }
    // An entry of the slid-up more-menu of the screen on top.
    View* menuEntry(const QString& title)
    {
        auto* screen = dynamic_cast<ViewBaseController*>(top());
        return screen && screen->customMenuV() ? road::findText(screen->customMenuV(), title) : nullptr;
    }

    // An entry of the window's menu.
    static void windowEntry(const QString& title)
    {
        QAction* entry = nullptr;
        for (QAction* action : Screen::main().hostWidget()->actions()) {
            if (action->text() == title)
                entry = action;
        }
        ASSERT_TRUE(entry) << qPrintable(title);
        entry->trigger();
        uitest::drain();
    }

    // How many packets of a type the market peer has seen.
    int packetsSeen(int type)
    {
        return marketPeer.stats()
            .value(QStringLiteral("ports")).toObject().value(QStringLiteral("market")).toObject()
            .value(QStringLiteral("packets")).toObject().value(QString::number(type)).toInt();
    }
};

} // namespace apptest

// Qnv_IphoneAppDelegate: start-up, launch progress, home page and the
// hand-over of the window.

#include "app/Qnv_IphoneAppDelegate.h"

#include "app/AppLog.h"
#include "app/FloatStkAlertWindow.h"
#include "app/MarketScreens.h"
#include "market/engine/DataEngine.h"
#include "market/net/NetDataComm.h"
#include "platform/IdleTimer.h"
#include "platform/NotificationCenter.h"
#include "platform/PlistStore.h"
#include "platform/RunLoop.h"
#include "platform/Timer.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/KeyNavigation.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiColor.h"
#include "platform/ui/Window.h"
#include "trade/catalogue/TradeCatalogue.h"
#include "trade/core/TradeDataEngine.h"
#include "trade/core/WTConfigLoader.h"
#include "ui/home/FunctionRouter.h"
#include "ui/home/QnvMainScreenController.h"
#include "ui/home/QnvViewControllerMgr.h"
#include "ui/home/UrlPolicy.h"
#include "ui/service/ServiceScreens.h"
#include "ui/service-contract/ServiceContractScreens.h"
#include "ui/shell/ViewBaseController.h"
#include "ui/trade-framework/WTNavigation.h"
#include "ui/trade-fund/TradeFundScreens.h"
#include "ui/trade-login/TradeLoginScreens.h"
#include "ui/trade-margin/TradeMarginScreens.h"
#include "ui/trade-repurchase/TradeRepurchaseScreens.h"
#include "ui/trade-wealth/TradeWealthScreens.h"
#include "ui/trade-stock/TradeStockScreens.h"
#include "util/Util.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>

const QString Qnv_IphoneAppDelegate::kLaunchOptionsRemoteNotificationKey =
    QStringLiteral("UIApplicationLaunchOptionsRemoteNotificationKey");
const QString Qnv_IphoneAppDelegate::kLaunchOptionsURLKey = QStringLiteral("UIApplicationLaunchOptionsURLKey");

namespace {

Qnv_IphoneAppDelegate* g_current = nullptr;

// Packet types and sub-items of the start-up chain.
constexpr int kStatisticsType = 3000;     // universal packet of the login statistics
constexpr quint8 kStatisticsResultTag = 1;
const QString kTerminalName = QStringLiteral("iphone");

// Where the launch screen's parts sit, from the bottom of the screen.
constexpr qreal kLineFromBottom = 59;
constexpr qreal kMarkerFromBottom = 66;
constexpr qreal kSplashWidth = 320;
constexpr qreal kSplashHeight = 568;

// One row of the home-page table.
struct HomePage {
    int switchType;   // function id of the screen switch
    int listType;     // list type handed to the screen
    bool request;     // whether a first list page is requested
    int field;        // sort field (-1: the self-selected one, -2: the ranking one)
    int typeId;
    int count;
    short usageId;    // usage function id
};

// Home pages 0 to 4 (list screens); 7 and 8 are browser pages.
constexpr HomePage kListHomePages[] = {
    {1025, 107, true, -1, 0, 100, 1001},  // self-selected
    {1001, 0, true, -2, 1, 10, 1003},     // ranking
    {1026, 106, false, 0, 0, 0, 1002},    // recently viewed
    {1003, 101, true, 233, 0, 10, 1004},  // index list
    {1005, 102, true, 145, 0, 10, 1033},  // global indices
};
constexpr int kCommunityHomePage = 7;
constexpr int kInfoHomePage = 8;
constexpr short kCommunityUsageId = 1028;
constexpr int kCommunityPageCode = 1;  // the router's browser page
constexpr short kInfoUsageId = 1015;

// The launch image, painted straight onto the window. As a plain image view
// it would first get a full-screen drawing of its own (cleared, the image
// copied in, then copied onto the window): megabytes of fresh memory
// touched before the first frame for what one copy does.
class LaunchImageView : public View {
public:
    LaunchImageView(const RectF& frame, const Image& image) : View(frame), m_image(image)
    {
        setUserInteractionEnabled(false);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        View::paintEvent(event);
        if (m_image.isNull())
            return;
        QPainter painter(this);
        painter.translate(contentOriginInWidget());
        m_image.drawInRect(painter, bounds());
    }

private:
    Image m_image;
};

} // namespace

Qnv_IphoneAppDelegate::Qnv_IphoneAppDelegate()
{
    exitProcess = [](int code) { QCoreApplication::exit(code); };
}

Qnv_IphoneAppDelegate::~Qnv_IphoneAppDelegate()
{
    keynav::setEnabledCheck({});
    keynav::setTypingTarget({});
    if (g_current == this)
        g_current = nullptr;
    if (marketApplication() == this)
        setMarketApplication(nullptr);
    if (tradeApplication() == this)
        setTradeApplication(nullptr);
    if (IRealInfoEngine::instance() == &m_realInfo)
        IRealInfoEngine::setInstance(nullptr);
    FunctionRouter::Instance().clearPushBadge = nullptr;
    if (QnvViewControllerMgr* manager = QnvViewControllerMgr::existingInstance()) {
        if (manager->navigationController() == NavController)
            manager->setNavigationController(nullptr);
    }
    if (ITradingEntry::instance() == &m_tradingEntry)
        ITradingEntry::setInstance(nullptr);
    if (Application::shared().delegate() == this)
        Application::shared().setDelegate(nullptr);
    m_progTimer.reset();
    cancelDelayedCalls(this);
    if (NavController)
        NavController->setDelegate(nullptr);
    delete m_underView.data();
    delete customUpgradeAlterView.data();
    NotificationCenter::defaultCenter().removeObservers(this, PlistStore::kSaveFailedNotification);
    for (const QPointer<AlertView>& alert : {m_bulletinAlert, m_pushAlert, m_networkAlert, m_tradeNetworkAlert,
                                            m_refusedUrlAlert, m_saveFailedAlert}) {
        if (alert)
            alert->setDelegate(nullptr);
    }
    closePicker();
    delete floatWin;
    delete NavController;  // its screens and view
    delete window;         // the launch screen with it
}

Qnv_IphoneAppDelegate* Qnv_IphoneAppDelegate::current()
{
    return g_current;
}

bool Qnv_IphoneAppDelegate::isProgressTimerRunning() const
{
    return m_progTimer && m_progTimer->isValid();
}

// --- launch -------------------------------------------------------------------

QStringList Qnv_IphoneAppDelegate::launchImageNames()
{
    const QString splash = QStringLiteral("Default%1.png").arg(WTConfigLoader().hasQSFLAG());
    return QStringList{QStringLiteral("progressLine.png"), QStringLiteral("progressPoint.png"), splash};
}

bool Qnv_IphoneAppDelegate::didFinishLaunching(Application& app, const QVariantMap& launchOptions)
{
    g_current = this;
    // The engine asks for the shell while it loads its settings (first-run
    // announcement), so the shell is registered before the engine is made.
    setMarketApplication(this);
    setTradeApplication(this);
    // The trading engine with its session head and reply parsers, and the
    // function catalogue's parsers.
    TradeDataEngine::Instance()->installSessionParts();
    TradeCatalogue::Instance();
    IRealInfoEngine::setInstance(&m_realInfo);
    FunctionRouter::Instance().clearPushBadge = [this] { pushBadge = QString(); };
    ITradingEntry::setInstance(&m_tradingEntry);
    registerTradeLoginScreens();
    registerTradeStockScreens();
    registerTradeMarginScreens();
    registerTradeRepurchaseScreens();
    registerTradeWealthScreens();
    registerServiceContractScreens();
    registerTradeFundScreens();
    registerServiceScreens();
    DataEngine* engine = DataEngine::Instance();
    engine->setProgressBarValue(0);
    // The saved "automatic lock disabled" setting holds from the start.
    IdleTimer::setDisabled(engine->isDisAutoLockScreen);

    mangeServerType = {QStringLiteral("主站1"), QStringLiteral("主站2")};
    serverTypeIndex = -1;

    readLaunchPush(launchOptions);
    watchFailingSaves();

    // There is no platform push service: messages arrive over the local
    // channel (see LocalChannel), so registering asks nothing of anyone.
    app.setApplicationIconBadgeNumber(0);

    app.setStatusBarStyle(StatusBarStyle::BlackOpaque);
    m_bInit = true;
    news = QString();
    alertTipInfo.clear();

    buildWindow();

    const QString url = launchOptions.value(kLaunchOptionsURLKey).toString();
    if (!url.isEmpty())
        handleOpenURL(url);
    return true;
}

void Qnv_IphoneAppDelegate::buildWindow()
{
    const RectF b = Screen::main().bounds();
    const qreal w = b.width();
    const qreal h = b.height();

    window = new Window(b);
    activityView = new ActivityIndicatorView(ActivityIndicatorView::Style::White);
    progressLine = new ImageView(RectF(b.x() + (w - kLineWidth) / 2, b.y() + h - kLineFromBottom, kLineWidth, kLineHeight));
    progressPoint = new ImageView(
        RectF(b.x() + (w - kLineWidth) / 2, b.y() + h - kMarkerFromBottom, kMarkerWidth, kMarkerHeight));
    auto* background = new MainBGView(b, this);
    m_underView = background;
    welcomeV = new View(b);
    const qreal s = qMin(Application::kStatusBarHeight, Screen::kWidth);
    floatWin = new FloatStkAlertWindow(RectF(0, -1.5 * s, w, 1.5 * s));
    // The first Instance() builds the market screens (stage 2); the home
    // screen is the stack's root.
    QnvViewControllerMgr* manager = QnvViewControllerMgr::Instance();
    NavController = new NavigationController(manager->screenAt(QnvViewControllerMgr::kHomeScreen));
    manager->setNavigationController(NavController);
    WTNavigation::setNavigationController(NavController);

    floatWin->setAutoresizingMask(View::FlexibleWidth);
    floatWin->setWindowLevel(Window::kLevelAlert);
    floatWin->makeKeyAndVisible();

    activityView->setCenter(PointF(b.x() + (w - kLineWidth + kMarkerWidth) / 2, b.y() + h - kLineFromBottom));
    activityView->setHidesWhenStopped(false);
    activityView->startAnimating();

    progressLine->setBackgroundColor(clearColor());
    progressPoint->setBackgroundColor(clearColor());
    progressLine->setImage(Image::named(QStringLiteral("progressLine.png")));
    progressPoint->setImage(Image::named(QStringLiteral("progressPoint.png")));
    background->setBackgroundColor(Qt::black);
    welcomeV->setBackgroundColor(Qt::black);

    const QString splashName = QStringLiteral("Default%1.png").arg(DataEngine::Instance()->flag);
    auto* splash = new LaunchImageView(RectF(0, 0, kSplashWidth, kSplashHeight), Image::named(splashName));
    splash->setCenter(PointF(w / 2, h / 2));
    background->addSubview(splash);

    welcomeV->addSubview(background);
    window->addSubview(welcomeV);
    welcomeV->addSubview(progressLine);
    welcomeV->addSubview(progressPoint);
    welcomeV->addSubview(activityView);
    // The screens' views come under the launch screen after the first
    // frame (attachScreens): the home screen's text layout loads the
    // fonts, which the launch screen does not draw.
    NavController->setDelegate(this);
    Screen::main().hostWidget()->installEventFilter(this);
    // The desktop keys walk the screens once the launch screen is gone.
    const QPointer<Qnv_IphoneAppDelegate> self = this;
    keynav::setEnabledCheck([self] { return self && !self->welcomeV && self->NavController; });
    // A character typed on a market screen without a text input opens the
    // code search, which takes it.
    keynav::setTypingTarget([self] {
        auto* market = self && self->NavController
                           ? dynamic_cast<ViewBaseController*>(self->NavController->topViewController())
                           : nullptr;
        if (!market)
            return false;
        market->findStock();
        return true;
    });
    window->makeKeyAndVisible();
}

bool Qnv_IphoneAppDelegate::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_firstFrameLogged && event->type() == QEvent::Paint && watched == Screen::main().hostWidget()) {
        m_firstFrameLogged = true;
        qCInfo(lcApp) << "first frame after" << Application::shared().msecsSinceLaunch() << "ms";
        // The home screen's images decode beside its making, not before the
        // first frame: they are most of the launch's decoding, and on a busy
        // machine the worker's share of the processor is the main thread's.
        Image::preload(QnvMainScreenController::firstImageNames());
        // Not while the window paints.
        runAfterDelay(0, [this] { attachScreens(); }, this);
    }
    return QObject::eventFilter(watched, event);
}

void Qnv_IphoneAppDelegate::attachScreens()
{
    if (m_screensAttached || !window || !NavController)
        return;
    m_screensAttached = true;
    // The screens lay out Chinese text: its face is registered first.
    Fonts::registerCjkFonts();
    // The navigation bar is the stack's view's: reaching it builds the home
    // screen, so it is set up here, after the first frame.
    NavController->navigationBar()->setTintColor(Qt::white);
    // The screens stay hidden under the launch screen, which covers them
    // until the launch ends.
    if (welcomeV)
        window->insertSubviewBelow(NavController->view(), welcomeV);
    else
        window->addSubview(NavController->view());
    NavController->view()->setHidden(true);
}

void Qnv_IphoneAppDelegate::requestInitInfoAgain(int stage)
{
    DataEngine* engine = DataEngine::Instance();
    if (!m_bInit) {
        // Launched, and the connection lost its market servers for the
        // management servers: ask these for the market servers, whose answer
        // switches back (MainBGView), so the next request reaches the market.
        if (NetDataComm::Instance()->bInitStatus)
            engine->requestServerlist(0);
        return;
    }
    // A connection that fell back to the management servers (a listed
    // market server is dead) needs the server list again, whatever the stage:
    // without it nothing is sent and the launch never moves on.
    const bool fellBack = NetDataComm::Instance()->bInitStatus;
    if (stage <= 3 || fellBack)
        engine->requestServerlist(0);
    if (fellBack)
        return;  // the server-list answer resumes the chain (MainBGView)
    if (bAnnouncement && stage <= 5)
        engine->requestUITextInfo(0, 0, 0);
    if (stage <= 6)
        engine->requestDelegageInfo1003(short(TradeDataEngine::Instance()->QSCRC.toInt()));
    engine->beginGroupPack();
    sendMarketLogin();
    engine->requestIndex();
    engine->requestSubtype104(kStatisticsType, 0, registeredName(), registeredMobile(), engine->getCurrentDeviceID(),
                              kTerminalName, kTerminalName, engine->strCurVerNo, DataEngine::currentUsageNetType(),
                              kStatisticsResultTag);
    engine->endGroupPack();
}

QString Qnv_IphoneAppDelegate::registeredName() const
{
    return QString::fromUtf8(DataEngine::Instance()->reg_username);
}

QString Qnv_IphoneAppDelegate::registeredPassword() const
{
    return QString::fromUtf8(DataEngine::Instance()->reg_userpws);
}

QString Qnv_IphoneAppDelegate::registeredMobile() const
{
    return QString::fromUtf8(DataEngine::Instance()->reg_mobilephone);
}

void Qnv_IphoneAppDelegate::sendMarketLogin()
{
    DataEngine* engine = DataEngine::Instance();
    // The remembered user's password comes from the secret store after the
    // start: the login waits for it rather than go without it.
    if (!engine->reg_username.isEmpty() && engine->reg_userpws.isEmpty() && engine->isSavedPasswordPending()) {
        if (!m_loginAwaitsPassword) {
            m_loginAwaitsPassword = true;
            engine->whenSavedPasswordRead(this, [this] {
                m_loginAwaitsPassword = false;
                sendMarketLogin();
            });
        }
        return;
    }
    // The kept name and password together, or neither.
    engine->requestKeptUserLogin(engine->vaild_userid > 0 ? engine->vaild_userid : 0, registeredMobile());
}

// --- progress ---------------------------------------------------------------------

void Qnv_IphoneAppDelegate::progressRun()
{
    if (m_bInit && m_progFlag != m_shownStage) {
        m_shownStage = m_progFlag;
        qCInfo(lcApp) << "launch progress: stage" << m_progFlag;
    }
    if (m_progFlag < kStageDone) {
        setProgressStatus(float(m_progFlag));
        return;
    }
    if (!m_bInit)
        return;
    if (m_progTimer)
        m_progTimer->invalidate();
    runAfterDelay(bAnnouncement ? kAnnouncementDelayFirstRun : kAnnouncementDelay, [this] { showDelayShowInfo(); },
                  this);
    m_bInit = false;
    setProgressStatus(float(kStageDone));
    if (activityView)
        activityView->stopAnimating();
    showHomeView();
    if (bStartAppByPush)
        switchViewByPush(pushStkCode, pushStkViewType, pushURL);
    runAfterDelay(kOtherDataDelay, [this] { requestOtherData(); }, this);
    qCInfo(lcApp) << "launch finished after" << Application::shared().msecsSinceLaunch() << "ms";
}

void Qnv_IphoneAppDelegate::setProgressStatus(float stage)
{
    if (!progressPoint || !progressLine)
        return;
    const RectF b = Screen::main().bounds();
    const qreal lineWidth = progressLine->frame().width();
    const qreal left = b.x() + (b.width() - lineWidth) / 2;
    RectF marker = progressPoint->frame();
    // The screen width, not the line's, scales a step.
    if (stage < float(kStageDone))
        marker.moveLeft(left + qreal(stage) * b.width() / 10);
    else
        marker.moveLeft(left + lineWidth - 1.5 * marker.width());
    ImageView* point = progressPoint;
    View::animate(kMarkerAnimation, [point, marker] { point->setFrame(marker); }, {}, AnimationCurve::EaseIn);
}

// --- end of the launch ----------------------------------------------------------------

void Qnv_IphoneAppDelegate::showHomeView()
{
    attachScreens();
    DataEngine* engine = DataEngine::Instance();
    const int page = engine->nHomePageIndex;
    if (page >= 0 && page < int(std::size(kListHomePages))) {
        const HomePage& row = kListHomePages[page];
        QnvViewControllerMgr* manager = QnvViewControllerMgr::Instance();
        manager->popToRootView(false);
        manager->switchCurView(row.switchType, QVariant(row.listType), false);
        if (row.request) {
            const int field = row.field == -1 ? engine->nSelfSelField : row.field == -2 ? engine->nRankField : row.field;
            engine->requestStockList(quint16(row.listType), quint16(field), quint16(row.typeId), 0, 0,
                                     quint16(row.count));
        }
        engine->addOperationItem(row.usageId, Util::getCurTimeVal(), QString());
        return;
    }
    if (page == kCommunityHomePage) {
        // The router's community page (with the user's signed query).
        const QUrl url = FunctionRouter::Instance().browserPage(kCommunityPageCode, QString()).url;
        openBrowser(url, QStringLiteral("社区"), QString());
        engine->addOperationItem(kCommunityUsageId, Util::getCurTimeVal(), QString());
        return;
    }
    if (page == kInfoHomePage) {
        const QUrl url = UrlPolicy::appendPath(UrlPolicy::configuredSite(UrlPolicy::kInfoWebURLKey),
                                               {QStringLiteral("wap"), QStringLiteral("html"), QStringLiteral("1"),
                                                QStringLiteral("market"), QStringLiteral("index.html")});
        openBrowser(url, QStringLiteral("信息浏览"), QString());
        engine->addOperationItem(kInfoUsageId, Util::getCurTimeVal(), QString());
        return;
    }
    // 5, 6 and anything else: the home screen stays and refreshes itself.
    MarketScreens::refreshHomeData();
}

void Qnv_IphoneAppDelegate::openBrowser(const QUrl& url, const QString& title, const QString& code)
{
    QnvViewControllerMgr* manager = QnvViewControllerMgr::Instance();
    if (!manager->popViewEx(true, QnvViewControllerMgr::kBrowserScreen))
        manager->switchCurView(QnvViewControllerMgr::kBrowserScreen, QVariant());
    MarketScreens::loadBrowserPage(url, title, code);
}

void Qnv_IphoneAppDelegate::requestOtherData()
{
    DataEngine* engine = DataEngine::Instance();
    engine->beginGroupPack();
    engine->requestDelegageInfo1003(short(TradeDataEngine::Instance()->QSCRC.toInt()));
    sendTokenToServer();
    engine->endGroupPack();
}

void Qnv_IphoneAppDelegate::sendPushRequest(int subType, const std::optional<QVariantMap>& userData)
{
    DataEngine* engine = DataEngine::Instance();
    engine->doSendPushCommData(kUniversalPushType, subType, registeredName(), registeredPassword(),
                               registeredMobile(), QString::number(engine->vaild_userid),
                               engine->getCurrentDeviceID(), kPushTerminalType, engine->subextend,
                               engine->strCurVerNo, userData ? &*userData : nullptr, kPushResultTag);
}

void Qnv_IphoneAppDelegate::sendTokenToServer()
{
    // No platform push service here: the engine holds a token only when
    // something sets one, and without it the item is not sent.
    const QString token = DataEngine::Instance()->deviceToken;
    std::optional<QVariantMap> userData;
    if (!token.isNull())
        userData = QVariantMap{{QStringLiteral("token"), token}};
    sendPushRequest(kPushToken, userData);
}

// --- the window goes to the navigation stack -------------------------------------------

void Qnv_IphoneAppDelegate::changeView()
{
    TradeDataEngine* trade = TradeDataEngine::Instance();
    DataEngine* engine = DataEngine::Instance();
    trade->entrustIndex = 0;
    if (trade->MobileAccountArray.isEmpty())
        trade->MobileAccountArray.append(MobileAccountList{QString(), QString(), engine->QSName, engine->ProName});
    engine->saveUserData();
    if (!window || !NavController)
        return;
    attachScreens();
    window->setRootViewController(NavController);
    NavController->view()->setHidden(false);
    if (welcomeV)
        window->bringSubviewToFront(welcomeV);
}

void Qnv_IphoneAppDelegate::removeWelcomeView()
{
    if (!welcomeV)
        return;
    attachScreens();
    if (NavController)
        NavController->view()->setHidden(false);
    // The observer view lives on after the launch screen.
    if (m_underView) {
        m_underView->removeFromSuperview();
        m_underView->setHidden(true);
    }
    welcomeV->discard();
    welcomeV = nullptr;
    progressLine = nullptr;
    progressPoint = nullptr;
    activityView = nullptr;
}

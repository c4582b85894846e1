/*
 * Loads web pages into one replaceable page view, first for the browser screen and then, with
 * parts overridden, for two embedded variants. A load stores its address, corrects the time key,
 * makes a page view if there is none and arms a timeout; the view then reports back through
 * shouldStartLoad() and didFinishLoad() or didFailLoad(), which settle the spinner, the timeout
 * and the pending network request. m_loadPending marks a load still under way, and m_inNavigation
 * marks a running navigation callback, inside which a new load has to wait. The page view and the
 * screen's root view may come into being in either order, so both paths call attachWebView().
 */
#include "ui/browser/BroPageController.h"

#include "BrowserBuildConfig.h"
#include "market/engine/DataEngine.h"
#include "market/net/NetDataComm.h"
#include "platform/Bundle.h"
#include "platform/Clock.h"
#include "platform/NotificationCenter.h"
#include "platform/RunLoop.h"
#include "platform/Timer.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "ui/browser/BrowserLog.h"
#include "ui/charts/IndexBarView.h"
#include "ui/home/ScreenStrips.h"
#include "ui/home/UrlPolicy.h"
#include "ui/shell/IMarketScreenManager.h"
#include "ui/shell/Palette.h"
#include "ui/shell/ScreenNavigation.h"

namespace {

RectF browserAppFrame()
{
    return Screen::main().applicationFrame();
}

bool isLandscapeOrientation(int orientation)
{
    return orientation == OrientationLandscapeLeft || orientation == OrientationLandscapeRight;
}

} // namespace

BroPageController::BroPageController() : BroPageController(Variant::Screen) {}

BroPageController::BroPageController(Variant variant) : m_variant(variant) {}

// The delegate is cleared first so that a page view outliving this object does not call back into
// it.
BroPageController::~BroPageController()
{
    if (m_subWebView)
        m_subWebView->setDelegate(nullptr);
    // Off the navigation bar the spinner belongs to no view.
    if (m_activityV && !m_activityV->superview())
        delete m_activityV.data();
}

ActivityIndicatorView* BroPageController::activityView() const
{
    return m_activityV.data();
}

ImageView* BroPageController::indexView() const
{
    return m_indexView.data();
}

IndexBarView* BroPageController::indexbar() const
{
    return m_indexbar.data();
}

// ----- loading ------------------------------------------------------------------------------

QString BroPageController::addNewsSuffix(const QString& address)
{
    DataEngine* engine = DataEngine::Instance();
    // The key is worked out on first use. The test is for a null string, so a suffix set to an
    // empty but non-null text through setNewsSuffix() is kept as it is.
    if (m_newsSuffix.isNull())
        refreshNewsSuffix();
    const QString cut = BroPageUrls::withoutKeytime(address);
    // The engine is asked about the address as it came in, before its old key was cut off. The
    // current key is then appended to the cut address, so two keys do not pile up when a stored
    // address is loaded again.
    return engine->checkUseKeytimeInURL(address) ? cut + m_newsSuffix : cut;
}

void BroPageController::refreshNewsSuffix()
{
    m_newsSuffix = BroPageUrls::keytimeSuffix(DataEngine::Instance()->getServerTimeMinuteModNVal(5));
}

QString BroPageController::convertGuessURL() const
{
    const DataEngine* engine = DataEngine::Instance();
    return BroPageUrls::guessQuery(QString::fromUtf8(engine->reg_username), QString::fromUtf8(engine->reg_mobilephone),
                                   Clock::currentDateTime().date(), QStringLiteral(QNV_GUESS_SALT));
}

// Keeps the address and the parsing mode before loading, because showSelfView() repeats the load
// from these two fields once the page view is gone. The stored address has no fresh time key;
// startLoad() adds that each time.
void BroPageController::loadUrl(const QUrl& url)
{
    m_address = url.toString(QUrl::FullyEncoded);
    if (url.isEmpty())
        m_address.clear();
    m_escapeLast = true;
    if (startLoad(m_address, true) && isviewupdate())
        startSpinner();
}

// For addresses that are already encoded: same steps as loadUrl(), but the text is parsed strictly
// and is not repaired.
void BroPageController::loadWDZXUrl(const QUrl& url)
{
    m_address = url.toString(QUrl::FullyEncoded);
    m_escapeLast = false;
    if (startLoad(m_address, false) && isviewupdate())
        startSpinner();
}

// Returns true once the load is sent or queued, false when the address cannot be used; in that
// case the current page, its timeout and m_loadPending stay as they were. The spinner is left to
// the callers because showSelfView() reloads without starting it here.
bool BroPageController::startLoad(const QString& address, bool escape)
{
    const QString keyed = addNewsSuffix(address);
    // Tolerant parsing repairs small errors, for example a lone "%" becomes "%25". Strict parsing
    // makes such an address invalid, and the next test refuses it.
    const QUrl url = escape ? QUrl(keyed, QUrl::TolerantMode) : QUrl::fromEncoded(keyed.toUtf8(), QUrl::StrictMode);
    // An address without a scheme, such as "news/1.html", counts as relative and is refused, since
    // there is no base to resolve it against.
    if (keyed.isEmpty() || !url.isValid() || url.isRelative())
        return false;
    if (!m_subWebView)
        replaceWebView(makeWebView(m_rtFrame));
    // Set after replaceWebView(), which clears the flag for the view it installs.
    m_loadPending = true;
    if (!m_timeout)
        m_timeout = std::make_unique<Timer>();
    QPointer<BroPageController> self(this);
    // One timer serves all loads and is started anew by each. The callback checks the flag again,
    // so a load that has already finished or failed is not stopped, and the weak pointer covers a
    // controller deleted before the time is up.
    m_timeout->start(kTimeoutSeconds, false, [self](Timer&) {
        if (self && self->m_subWebView && self->m_loadPending) {
            qCInfo(lcBrowser) << "page load timed out";
            self->m_subWebView->stopLoading();
        }
    });
    // The weak pointer ties the queued request to the page view of this load; if that view is
    // deleted before the request runs, nothing is loaded.
    QPointer<WebView> web(m_subWebView);
    if (m_inNavigation) {
        m_loadedInNavigation = true;
        // A load asked for inside the page view's own navigation callback
        // starts once that callback has returned.
        runAfterDelay(0, [web, url] {
            if (web)
                web->loadRequest(url);
        });
    } else {
        web->loadRequest(url);
    }
    return true;
}

void BroPageController::loadHtml(const QString& html, const QString& fileName, const QString& type)
{
    const QString path = Bundle::mainBundle().pathForResource(fileName, type);
    // With the resource file as base, relative links in the text resolve beside that file. A
    // resource that is not found gives an empty base, and the text is still loaded.
    const QUrl base = path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path);
    if (!m_subWebView)
        replaceWebView(makeWebView(m_rtFrame));
    // Unlike startLoad(), this records no address and arms no timeout, so a later reload by
    // showSelfView() does not bring this text back.
    m_subWebView->loadHTMLString(html, base);
    NetDataComm::Instance()->clearRequestObserver(0);
}

void BroPageController::setTitleText(const QString& title, const QString& code)
{
    if (TitleView* titleView = titleV())
        titleView->setTitleText(title, code);
}

void BroPageController::goBackPage()
{
    if (m_subWebView && !m_subWebView->url().toString().contains(QStringLiteral("/27")))
        m_subWebView->goBack();
}

// Only records the frame: a page view already made keeps its place until resizeViews() runs, and a
// new one is made with this frame. BroPageExController overrides this to move the live view too.
void BroPageController::setCurFrame(const RectF& frame)
{
    m_rtFrame = frame;
}

WebView* BroPageController::makeWebView(const RectF& frame)
{
    auto* web = new WebView(frame);
    web->setBackgroundColor(palette::kScreenBackground);
    // The browser screen shows its page once loaded, its spinner on the
    // navigation bar meanwhile; an embedded page shows the view's own wheel
    // until its first page is in.
    web->setHidden(m_variant == Variant::Screen);
    web->setScalesPageToFit(true);
    web->setDelegate(this);
    return web;
}

void BroPageController::replaceWebView(WebView* web)
{
    if (m_subWebView) {
        // The old view loses its delegate before it is discarded; otherwise a late finish or
        // failure from it could clear m_loadPending and stop the timeout of the load that follows.
        m_subWebView->setDelegate(nullptr);
        m_subWebView->discard();
    }
    m_subWebView = web;
    m_loadPending = false;
    attachWebView();
}

// Does nothing while the page view or the root view is missing, or when the two are already
// joined, so it can be called again at will. The page goes below the custom menu if that is shown,
// else below the index strip, so that it does not cover them.
void BroPageController::attachWebView()
{
    WebView* web = m_subWebView.data();
    if (!web || !isViewLoaded() || web->superview() == view())
        return;
    if (customMenuV() && customMenuV()->superview() == view())
        view()->insertSubviewBelow(web, customMenuV());
    else if (m_indexView && m_indexView->superview() == view())
        view()->insertSubviewBelow(web, m_indexView);
    else
        view()->addSubview(web);
}

// m_address and m_escapeLast survive, which is what lets showSelfView() load the same page again.
void BroPageController::dropWebView()
{
    if (m_subWebView) {
        m_subWebView->setDelegate(nullptr);
        m_subWebView->discard();
    }
    m_subWebView = nullptr;
    m_loadPending = false;
    if (m_timeout)
        m_timeout->invalidate();
}

// The height left for the page depends on the orientation: a 320 by 460 frame in portrait gives
// 460 - 111 = 349, and a 480 by 300 frame in landscape gives 300 - 35 = 265.
void BroPageController::reset()
{
    dropWebView();
    setTitleText(QString(), QString());
    const RectF frame = browserAppFrame();
    const bool landscape = isLandscapeOrientation(Application::shared().statusBarOrientation());
    // The new page view is made on the next load.
    setCurFrame(RectF(0, 0, frame.width(), frame.height() - (landscape ? 35 : 111)));
}

// The embedded variants create no spinner in their loadSelfView(), so for them this and
// stopSpinner() do nothing.
void BroPageController::startSpinner()
{
    if (!m_activityV)
        return;
    m_activityV->setHidden(false);
    m_activityV->startAnimating();
}

void BroPageController::stopSpinner()
{
    if (!m_activityV)
        return;
    m_activityV->stopAnimating();
    m_activityV->setHidden(true);
}

// ----- the page view's delegate ----------------------------------------------------------

bool BroPageController::shouldStartLoad(WebView& view, const QUrl& url, WebNavigationType type)
{
    if (Window* window = view.window())
        window->makeKeyWindow();
    const QString address = url.toString(QUrl::FullyEncoded);
    NetDataComm* net = NetDataComm::Instance();
    if (type == WebNavigationType::LinkClicked) {
        for (const char* root : {QNV_PORTAL_WEB_URL, QNV_DOWNLOAD_WEB_URL}) {
            // Trailing slashes are cut from the configured root so that it compares alike with or
            // without them. A clicked link to the bare root is refused here, and it goes to the
            // system only if it is a web address.
            QString rootText = QString::fromUtf8(root);
            while (rootText.endsWith(u'/'))
                rootText.chop(1);
            if (BroPageUrls::isBareRoot(address, rootText)) {
                net->clearRequestObserver(0);
                if (BroPageUrls::isWebAddress(url))
                    Application::shared().openURL(url);
                return false;
            }
        }
    }
    // The embedded variants register their page as request 0 with its starting time.
    // didFinishLoad() and didFailLoad() clear the same id.
    if (m_variant != Variant::Screen) {
        RequestData pending;
        pending.reqId = 0;
        pending.curDistance = Clock::now();
        net->addRequestObserver(pending);
        NotificationCenter::defaultCenter().postNotificationName(kRequestNotification);
    }
    // The host tested is that of the page the link was clicked on, not the link's target. It is
    // read before callIntraModule(), which may start another load.
    const bool linkActions = type == WebNavigationType::LinkClicked && UrlPolicy::isAllowedWebURL(view.url());
    // callIntraModule() can reach startLoad() on this same object. The first flag makes such a
    // load wait, and the second reports back that it happened; both must be set before the call.
    m_inNavigation = true;
    m_loadedInNavigation = false;
    const bool result = callIntraModule(address, linkActions);
    m_inNavigation = false;
    // A link that loaded another page here keeps the spinner running.
    if (m_activityV && isviewupdate() && !m_loadedInNavigation) {
        // A telephone link brings no page, so no finish would come to stop a spinner started for
        // it.
        if (result && !address.toLower().contains(QStringLiteral("tel:")))
            startSpinner();
        else
            stopSpinner();
    }
    if (!result) {
        dropPageRequest();
        return false;
    }
    const QString scheme = url.scheme().toLower();
    // Scripts are switched for each navigation by its target: on for local files and allow-listed
    // hosts, off for other web hosts. Other schemes leave the setting as the last page had it.
    if (scheme == u"http" || scheme == u"https" || url.isLocalFile()) {
        const bool trusted = url.isLocalFile() || UrlPolicy::isAllowedWebURL(url);
        view.setJavaScriptEnabled(trusted);
    }
    return true;
}

void BroPageController::didFinishLoad(WebView& view)
{
    view.setHidden(false);
    m_loadPending = false;
    if (m_timeout)
        m_timeout->invalidate();
    stopSpinner();
    NetDataComm::Instance()->clearRequestObserver(0);
}

// When the view has no failure page to show, the browser screen's page view stays hidden.
// showSelfView() takes a hidden view without a pending load as a page to load again.
void BroPageController::didFailLoad(WebView& view, const QString& error)
{
    qCInfo(lcBrowser) << "page load failed:" << error;
    // The view's failure page takes the place of the page.
    if (view.isShowingFailure())
        view.setHidden(false);
    m_loadPending = false;
    if (m_timeout)
        m_timeout->invalidate();
    NetDataComm::Instance()->clearRequestObserver(0);
    stopSpinner();
}

// ----- buttons ------------------------------------------------------------------------------

void BroPageController::backBtn()
{
    DataEngine* engine = DataEngine::Instance();
    const TitleView* titleView = titleV();
    // Minute data is asked for only when the title carries a stock code, no network request is
    // busy and more than t1 has passed since the last refresh.
    if (titleView && !titleView->codeStr().isEmpty() && !NetDataComm::Instance()->isbusy
        && elapsedSinceRefresh() > engine->t1) {
        QPointer<BroPageController> self(this);
        // The code and type are copied now because the request runs after the screen has been
        // popped, when the engine's current stock may be another one.
        const QVariantMap info = {{QStringLiteral("code"), engine->stk_code},
                                  {QStringLiteral("type"), engine->stk_type}};
        runAfterDelay(0, [self, info] {
            if (self)
                self->requestMinuteData(info);
        });
    }
    if (IMarketScreenManager* manager = IMarketScreenManager::instance())
        manager->popView(true);
}

void BroPageController::segmentActionR(Button& sender)
{
    if (!m_subWebView)
        return;
    // The tags are those given to the two buttons in loadSelfView(): 0 for "刷新", 1 for "后退".
    if (sender.tag() == 0)
        m_subWebView->reload();
    else if (sender.tag() == 1 && m_subWebView->canGoBack())
        m_subWebView->goBack();
}

// ----- the screen's life ----------------------------------------------------------------------

void BroPageController::loadSelfView()
{
    const RectF frame = browserAppFrame();
    const qreal w = frame.width();
    const qreal h = frame.height();
    View* root = coverRoot(frame, palette::kScreenBackground);
    m_rtFrame = RectF(0, kNavBarHeight, w, h - kNavBarHeight);

    loadBottomBar(root, h - kNavBarHeight - kToolbarHeight, w);

    // The spinner has no parent yet. viewWillAppear() puts it on the navigation bar and
    // viewWillDisappear() takes it off, so the destructor has to delete it when it is off the bar.
    auto* spinner = new ActivityIndicatorView(ActivityIndicatorView::Style::White);
    spinner->setFrame(RectF(0, 0, 20, 20));
    spinner->setCenter(PointF(70, 22));
    spinner->setHidesWhenStopped(true);
    spinner->setHidden(true);
    m_activityV = spinner;

    setTitleText(QStringLiteral("信息浏览"), QString());
    QPointer<BroPageController> self(this);
    navigationItem()->setLeftBarButtonItem(
        makeScreenNavBarItem(this, QStringLiteral("返回"), &BroPageController::backBtn));
    navigationItem()->setRightBarButtonItem(loadNavBarItem(
        {QStringLiteral("刷新"), QStringLiteral("后退")}, {0, 1}, SizeF(42, 32), [self](Button& sender) {
            if (self)
                self->segmentActionR(sender);
        }));

    ImageView* strip = ScreenStrips::addStrip(root, h - kNavBarHeight - kToolbarHeight - kStripHeight, w);
    m_indexView = strip;
    auto* ticker = new IndexBarView(RectF(30, 0, w - 40, kStripHeight), this);
    strip->addSubview(ticker);
    m_indexbar = ticker;

    // Comes last so that the index strip is already in the root view and a page view made earlier
    // by a load can be put below it.
    attachWebView();
}

void BroPageController::resizeViews(int orientation)
{
    if (m_variant != Variant::Screen)
        return;
    const RectF bounds = Screen::main().bounds();
    // Sorting the sides makes the result independent of whether the screen reports its bounds
    // rotated. The status bar is treated alike: 320 by 20 and 20 by 320 both give a thickness of
    // 20.
    const qreal longSide = qMax(bounds.width(), bounds.height());
    const qreal shortSide = qMin(bounds.width(), bounds.height());
    const RectF status = Application::shared().statusBarFrame();
    const qreal b = Application::shared().isStatusBarHidden() ? 0 : qMin(status.width(), status.height());
    const bool landscape = isLandscapeOrientation(orientation);
    if (m_activityV)
        m_activityV->setCenter(PointF(70, landscape ? 16 : 22));
    if (landscape) {
        m_rtFrame = RectF(0, 0, longSide, shortSide - b - kLandscapeNavBarHeight);
    } else {
        m_rtFrame = RectF(0, 0, shortSide, longSide - b - kNavBarHeight - kToolbarHeight - kStripHeight);
        // The strip starts where the page ends. Page height plus kStripHeight equals the toolbar's
        // top set below, so page, strip and toolbar meet without gap or overlap; a change to one
        // height must be made in all three.
        const qreal stripTop = m_rtFrame.height();
        if (m_indexView)
            m_indexView->setFrame(RectF(0, stripTop, shortSide, kStripHeight));
        if (m_indexbar)
            m_indexbar->setFrame(RectF(77, 0, shortSide - 77, kStripHeight));
        if (Toolbar* bar = toolbar2())
            bar->setFrame(RectF(0, longSide - b - kNavBarHeight - kToolbarHeight, shortSide, kToolbarHeight));
    }
    if (m_subWebView)
        m_subWebView->setFrame(m_rtFrame);
    // In landscape the page takes the room of the strip, ticker and toolbar. They are hidden with
    // their old frames, which are set again on the return to portrait.
    if (m_indexView)
        m_indexView->setHidden(landscape);
    if (m_indexbar)
        m_indexbar->setHidden(landscape);
    if (Toolbar* bar = toolbar2())
        bar->setHidden(landscape);
}

void BroPageController::viewWillAppear(bool animated)
{
    ViewBaseController::viewWillAppear(animated);
    const int orientation = Application::shared().statusBarOrientation();
    m_orientation = orientation;
    resizeViews(orientation);
    saveCurDistance();
    if (m_activityV) {
        if (NavigationController* navigation = navigationController())
            navigation->navigationBar()->addSubview(m_activityV);
    }
}

void BroPageController::viewWillDisappear(bool animated)
{
    ViewBaseController::viewWillDisappear(animated);
    stopSpinner();
    // The navigation bar is shared by every screen.
    if (m_activityV && m_activityV->superview())
        m_activityV->removeFromSuperview();
}

void BroPageController::showSelfView()
{
    Application::shared().setStatusBarHidden(false);
    // Shown again without its page (it was let go when the screen left):
    // the page it showed loads again, unless the screen was shown to load
    // another, which its opener asks for right after the switch. Both in one
    // turn, the old page's load went out first and a page view just made
    // was given two loads at once.
    QPointer<BroPageController> self(this);
    runAfterDelay(0, [self] {
        // A missing view was dropped, and a hidden one has not shown its page yet. The pending
        // flag is what reveals that the opener has meanwhile asked for a load of its own.
        if (self && self->isviewupdate() && (!self->m_subWebView || self->m_subWebView->isHidden())
            && !self->m_loadPending && !self->m_address.isEmpty())
            self->startLoad(self->m_address, self->m_escapeLast);
    });
}

void BroPageController::removeSelfView()
{
    reset();
    stopSpinner();
}

// Lets go of the page alone; unlike reset(), the title and the frame stay.
void BroPageController::releaseResourceWhenDidUnload()
{
    dropWebView();
}

// Time has passed while the application was inactive, so the key may belong to an earlier
// five-minute step.
void BroPageController::didBecomeActive()
{
    refreshNewsSuffix();
}

void BroPageController::responseUpdate(Timer& timer)
{
    DataEngine* engine = DataEngine::Instance();
    if (engine->timerIndex(timer) == 9)
        refreshNewsSuffix();
}

int BroPageController::supportedInterfaceOrientations() const
{
    return OrientationMaskAll;
}

// Uses the orientation passed in, since the rotation is still to come and the status bar may
// report the old one.
void BroPageController::willRotateToInterfaceOrientation(int orientation, double duration)
{
    Q_UNUSED(duration);
    m_orientation = orientation;
    resizeViews(orientation);
    removeMenuView();
}

// ----- the embedded variants --------------------------------------------------------------

BroPageHomeController::BroPageHomeController() : BroPageController(Variant::Home) {}

void BroPageHomeController::loadSelfView()
{
    const RectF frame = browserAppFrame();
    coverRoot(frame, palette::kScreenBackground);
    setRtFrame(RectF(0, 0, frame.width(), frame.height() - 176));
    setTitleText(QStringLiteral("信息浏览"), QString());
    attachWebView();
}

// The stored frame and the live view each keep their own origin, so a view that was moved is not
// pulled back.
void BroPageHomeController::resizeWebView(const RectF& rect)
{
    setRtFrame(RectF(rtFrame().topLeft(), rect.size()));
    if (WebView* web = subWebView())
        web->setFrame(RectF(web->frame().topLeft(), rect.size()));
}

void BroPageHomeController::didFinishLoad(WebView& view)
{
    // The base class goes first: it shows the page and ends the load before the height is
    // measured. The measurement answers later, hence the weak pointers and the second look at the
    // size delegate.
    BroPageController::didFinishLoad(view);
    QPointer<BroPageHomeController> self(this);
    QPointer<WebView> web(&view);
    view.evaluateJavaScript(
        QStringLiteral("Math.max(document.body ? document.body.scrollHeight : 0,"
                       " document.documentElement ? document.documentElement.scrollHeight : 0)"),
        [self, web](const QVariant& result) {
            if (!self || !web || !self->m_sizeDelegate)
                return;
            bool ok = false;
            // An answer that is no number, or is zero because the document has no body or root
            // element, falls back to the height the page view itself reports.
            qreal height = result.toReal(&ok);
            if (!ok || height <= 0)
                height = web->pageHeight();
            self->m_sizeDelegate->resizeWebViewSize(self->view(), SizeF(web->frame().width(), height));
        });
}

BroPageExController::BroPageExController() : BroPageController(Variant::Ex)
{
    // Until the owner calls setCurFrame() the page is a square: a frame 320 wide gives 320 by 320
    // at the top.
    const RectF frame = browserAppFrame();
    setRtFrame(RectF(frame.x(), 0, frame.width(), frame.width()));
}

void BroPageExController::loadSelfView()
{
    const RectF frame = browserAppFrame();
    coverRoot(frame, palette::kScreenBackground);
    attachWebView();
}

// Applies the frame at once, taking the page view out of its parent while it changes. A view
// without a parent only gets the frame and is joined later by attachWebView().
void BroPageExController::setCurFrame(const RectF& frame)
{
    BroPageController::setCurFrame(frame);
    if (WebView* web = subWebView()) {
        View* parent = web->superview();
        web->removeFromSuperview();
        web->setFrame(frame);
        if (parent)
            parent->addSubview(web);
    }
}

// Drops only the page; the base class would also clear the title and replace the frame, which here
// belongs to the owner.
void BroPageExController::reset()
{
    dropWebView();
}

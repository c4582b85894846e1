#include "platform/ui/web/WebView.h"

#include "platform/LazyModule.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusRing.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Image.h"
#include "platform/ui/KeyNavigation.h"
#include "platform/ui/Label.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QElapsedTimer>
#include <QtCore/QLoggingCategory>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QPlatformSurfaceEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <unistd.h>

#include <algorithm>
#include <utility>

Q_LOGGING_CATEGORY(lcUiWeb, "qnv.ui.web")

namespace {

bool handedToSystem(const QString& scheme)
{
    for (const char* system : kWebSystemSchemes) {
        if (scheme == QLatin1String(system))
            return true;
    }
    return false;
}

// The web engine module, opened once per process on the first page and kept
// open: Qt WebEngine cannot be unloaded and started again.
class EngineModule {
public:
    static EngineModule& instance()
    {
        static EngineModule module;
        return module;
    }
    bool isLoaded() const { return m_module.isLoaded(); }
    WebPageFactory factory()
    {
        // The engine checks as it is loaded that OpenGL contexts are
        // shared, which it needs; they are from then on.
        return reinterpret_cast<WebPageFactory>(
            m_module.entry([] { QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); }));
    }

private:
    LazyModule m_module{QStringLiteral("libqnv_webengine.so"), "QNV_WEBENGINE_MODULE",
#ifdef QNV_WEBENGINE_MODULE_PATH
                        QStringLiteral(QNV_WEBENGINE_MODULE_PATH),
#else
                        QString(),
#endif
                        kWebPageFactorySymbol};
};

// What the failure page names: the address's host, or the file of a local
// page, or the address itself.
QString failedPlace(const QUrl& url)
{
    if (!url.host().isEmpty())
        return url.host();
    if (url.isLocalFile())
        return url.fileName();
    return url.toString(QUrl::RemoveQuery | QUrl::RemoveFragment);
}

const QString kRetryHint = QStringLiteral("请检查网络连接后点击重试");

// The zoom a page fitted to the width stays within.
constexpr qreal kMinimumZoom = 0.25;
// How many times in a row a Tab the engine gave back goes again into a frame.
constexpr int kMostFrameTabsBack = 3;

// How wide the page lays out and how wide it is shown, in CSS pixels, from
// one layout: [scroll width, client width] of its scrolling element.
const QString kMeasureWidths = QStringLiteral(
    "(function(){var e=document.scrollingElement||document.documentElement;"
    "return e?[e.scrollWidth,e.clientWidth]:[0,0];})()");

// What a step of the page's Tab walk did (stepFocusScript).
enum class PageStep { Past = 0, Moved = 1, InFrame = 2 };

// Moves the page's focus one stop along its Tab order (forward or back),
// or to its first (last) stop when `fresh`, and answers a PageStep: Moved,
// Past its last (first) stop (the screen's next stop takes the keys), or
// InFrame while a frame of another site holds the focus or is the next stop
// (the engine walks that frame's own stops; it enters the frame itself from
// the stop before, since a frame the script focuses has not always heard of
// it by the time the engine's Tab reaches it, and the Tab comes back unused).
// Done by the page's script rather than by the
// engine's Tab, which a busy engine now and then leaves unused with links
// still ahead. A stop counts as reached only once it holds the focus: a
// link the page hides (a closed drop-down's) or a field of a disabled group
// takes none and is passed by. The links of a frame of the page's own site
// are walked in its place, as the frame's own; the focused stop wears the
// keyboard's ring whatever the page's style says (none, or the engine's,
// which it shows only for some ways the focus came), put into its document
// (the frame's own) by the application's own world. `givenBack`: the
// engine gave back unused a Tab handed to it for a frame; with the focus in
// the frame the Tab went past the page's last stop (Past), else the frame
// had not yet taken its part and the step goes again.
QString stepFocusScript(bool forward, bool fresh, bool givenBack)
{
    static const QString walk =
        QStringLiteral(
            "(function(forward,fresh,givenBack){"
            "function inner(f){try{return f.contentDocument;}catch(x){return null;}}"
            "function framed(e){return e.tagName=='IFRAME'||e.tagName=='FRAME';}"
            "function stops(d,out){var all=d.querySelectorAll("
            "'a[href],area[href],button,input,select,textarea,iframe,frame,[tabindex]');"
            "for(var i=0;i<all.length;++i){var e=all[i];"
            "if(e.tabIndex<0||e.matches(':disabled')||!e.getClientRects().length)continue;"
            "var d2=framed(e)?inner(e):null;if(d2&&d2.documentElement)stops(d2,out);else out.push(e);}"
            "return out;}"
            "function ring(d){if(d.getElementById('qnv-focus-ring'))return;var r=d.createElement('style');"
            "r.id='qnv-focus-ring';r.textContent=':root :focus{outline:%1px solid %2 !important;"
            "outline-offset:-%1px !important}';(d.head||d.documentElement).appendChild(r);}"
            "var a=document.activeElement;for(var d;a&&framed(a)&&(d=inner(a));)a=d.activeElement;"
            "if(!fresh&&a&&framed(a))return givenBack?0:2;"
            "var s=stops(document,[]);var i=fresh?-1:s.indexOf(a);var step=forward?1:-1;"
            "for(var n=i<0?(forward?0:s.length-1):i+step;n>=0&&n<s.length;n+=step){var e=s[n];"
            "if(i>=0&&framed(e))return 2;"
            "ring(e.ownerDocument);e.focus();if(e.ownerDocument.activeElement===e)return framed(e)?2:1;}"
            "return 0;})")
            .arg(focusring::kWidth)
            .arg(focusring::kColor.name());
    const auto flag = [](bool on) { return on ? QStringLiteral("true") : QStringLiteral("false"); };
    return walk + u'(' + flag(forward) + u',' + flag(fresh) + u',' + flag(givenBack) + u')';
}

// Put into every document the page loads (each frame's): a plain Space on
// the link that has the focus follows it, as Enter does, where the engine
// would scroll the page or, with nothing to scroll, give the Space back to
// the window (which opened the screen that takes typing). Decided by the
// page as the key comes, in its order among the keys: a Space on any other
// stop stays the engine's (a box is ticked, a field gets a space). Not one
// the page's own script took, nor a link being edited.
const QString kSpaceFollowsLink = QStringLiteral(
    "addEventListener('keydown',function(e){"
    "if(e.key!=' '||e.ctrlKey||e.altKey||e.metaKey||e.shiftKey||e.defaultPrevented)return;"
    "var a=e.target;"
    "if(!a||!a.matches||!a.matches('a[href],area[href]')||a.isContentEditable)return;"
    "e.preventDefault();if(!e.repeat)a.click();});");

// Between the engine's widgets and the screen's keys: Escape goes on to the
// window (back), though the widget that takes the keyboard focus when the
// page is clicked or Tab reaches it gives it to the page, which keeps it;
// Tab and Shift+Tab go to `tab`, which walks the page's stops and, past its
// last (Shift+Tab its first), gives the keys to the screen's next stop.
// Watches the engine's view and the widgets the engine adds into it.
class EngineKeys : public QObject {
public:
    // `tab` gets each Tab (true) or Shift+Tab (false) given to the page and
    // answers true when it took it from the engine.
    EngineKeys(QWidget* engine, std::function<bool(bool)> tab) : QObject(engine), m_tab(std::move(tab))
    {
        watch(engine);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ChildAdded) {
            if (QObject* child = static_cast<QChildEvent*>(event)->child())
                watch(child);
        } else if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const bool back = key->key() == Qt::Key_Backtab
                || (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier));
            if ((back || key->key() == Qt::Key_Tab) && m_tab(!back))
                return true;
            auto* widget = qobject_cast<QWidget*>(watched);
            if (widget && widget->window() != widget && key->key() == Qt::Key_Escape
                && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
                QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(),
                               ushort(key->count()));
                if (QCoreApplication::sendEvent(widget->window(), &copy) && copy.isAccepted())
                    return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void watch(QObject* object)
    {
        object->installEventFilter(this);
        for (QObject* child : object->children())
            watch(child);
    }
    std::function<bool(bool)> m_tab;
};

// Keeps a desktop window active across a change of its native window. The
// first time an engine's widget is made in a desktop window, Qt gives the
// window a native window of another kind (one the engine can draw into);
// the desktop does not make the new one active, so no widget of the
// application had the keyboard focus: the page never got it and showed no
// ring on the link Tab chose (until a click activated the window again).
// A window that had the focus as its native window went takes it back.
class ActivationKeeper : public QObject {
public:
    static void keep(QWidget* top)
    {
        if (top && top->isWindow() && !top->findChild<QObject*>(kName, Qt::FindDirectChildrenOnly))
            new ActivationKeeper(top);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::PlatformSurface)
            return QObject::eventFilter(watched, event);
        auto* top = static_cast<QWidget*>(watched);
        switch (static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType()) {
        case QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed:
            m_hadFocus = top->windowHandle() && QGuiApplication::focusWindow() == top->windowHandle();
            break;
        case QPlatformSurfaceEvent::SurfaceCreated:
            // Once the new native window is in place.
            if (std::exchange(m_hadFocus, false)) {
                QMetaObject::invokeMethod(
                    top,
                    [top] {
                        if (top->isVisible() && !QGuiApplication::focusWindow())
                            top->activateWindow();
                    },
                    Qt::QueuedConnection);
            }
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    explicit ActivationKeeper(QWidget* top) : QObject(top)
    {
        setObjectName(kName);
        top->installEventFilter(this);
    }
    // No Q_OBJECT class: found by its name.
    static inline const QString kName = QStringLiteral("qnv-activation-keeper");
    bool m_hadFocus = false;
};

} // namespace

// The view's own page for a load that failed: what happened, where, and a
// button that tries again.
class WebView::FailureView : public View {
public:
    explicit FailureView(WebView* owner) : View(owner->bounds())
    {
        setBackgroundColor(QColor(0xf2, 0xf2, 0xf2));
        m_title = addLabel(Fonts::boldSystemFont(18), QColor(0x33, 0x33, 0x33));
        m_title->setText(QStringLiteral("网页无法打开"));
        m_place = addLabel(Fonts::systemFont(15), QColor(0x55, 0x55, 0x55));
        m_place->setNumberOfLines(2);
        m_hint = addLabel(Fonts::systemFont(14), QColor(0x88, 0x88, 0x88));
        m_retry = new Button(Button::Type::Custom);
        m_retry->setBackgroundImage(Image::named(QStringLiteral("BG_W55H32.png")));
        m_retry->setTitle(QStringLiteral("重试"));
        m_retry->titleLabel()->setFont(Fonts::boldSystemFont(15));
        m_retry->addTarget(Control::TouchUpInside, [owner](Control&) { owner->retryFailedLoad(); });
        addSubview(m_retry);
    }

    [[nodiscard]] Button* retry() const { return m_retry; }

    void showFailed(const QString& place)
    {
        m_place->setText(place);
        m_hint->setText(kRetryHint);
        m_retry->setEnabled(true);
    }
    void showRetrying()
    {
        m_hint->setText(QStringLiteral("正在重新加载..."));
        m_retry->setEnabled(false);
    }

    void layoutSubviews() override
    {
        const qreal width = bounds().width();
        const qreal top = qMax<qreal>(16, bounds().height() * 0.28);
        m_title->setFrame(RectF(10, top, width - 20, 26));
        m_place->setFrame(RectF(10, top + 32, width - 20, 40));
        m_hint->setFrame(RectF(10, top + 76, width - 20, 20));
        m_retry->setFrame(RectF((width - 120) / 2, top + 112, 120, 36));
    }

private:
    Label* addLabel(const QFont& font, const QColor& color)
    {
        auto* label = new Label(RectF());
        label->setFont(font);
        label->setTextColor(color);
        label->setBackgroundColor(Qt::transparent);
        label->setTextAlignment(TextAlignment::Center);
        addSubview(label);
        return label;
    }

    Label* m_title;
    Label* m_place;
    Label* m_hint;
    Button* m_retry;
};

void WebView::prepareApplication()
{
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    const bool offscreen = qgetenv("QT_QPA_PLATFORM") == "offscreen";
    if ((geteuid() == 0 || offscreen) && !flags.contains("--no-sandbox")) {
        flags += flags.isEmpty() ? "" : " ";
        flags += "--no-sandbox --disable-gpu";
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
    }
}

bool WebView::isEngineLoaded()
{
    return EngineModule::instance().isLoaded();
}

WebView::WebView(const RectF& frame) : View(frame)
{
    setBackgroundColor(Qt::white);
    keynav::setKeyboardTaker(
        this, [this](bool forward) { return takeKeyboard(forward); },
        [this](bool forward) { return frameTabGivenBack(forward); }, [this] { return takeKeyboardBack(); });
}

bool WebView::pageTakesKeys() const
{
    return m_page && !isShowingFailure() && m_page->widget()->isVisible();
}

bool WebView::takeKeyboard(bool forward)
{
    if (!pageTakesKeys())
        return false;
    m_frameTab = 0;
    m_frameTabsBack = 0;
    m_page->widget()->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    // Its first link, or its last.
    stepInPage(forward, true);
    return true;
}

bool WebView::takeKeyboardBack()
{
    if (!pageTakesKeys())
        return false;
    // Not for a Tab's reason, for which the engine would move the page's
    // focus to its first stop: the page's focus comes back where it was,
    // and with it the ring.
    m_page->widget()->setFocus(Qt::OtherFocusReason);
    return true;
}

bool WebView::frameTabGivenBack(bool forward)
{
    // The engine gives a Tab it did not use back to the window. One handed
    // to it to step into a frame of another site comes back now and then on
    // a busy machine, the frame not yet ready for it: the step goes again
    // from where the page's focus is, a few times at most. With the focus
    // in the frame, the Tab went past the page's last stop.
    if (!m_page || m_frameTab != (forward ? 1 : -1) || m_frameTabsBack >= kMostFrameTabsBack)
        return false;
    QWidget* focus = QApplication::focusWidget();
    if (!focus || (focus != m_page->widget() && !m_page->widget()->isAncestorOf(focus)))
        return false;
    ++m_frameTabsBack;
    stepInPage(forward, false, true);
    return true;
}

bool WebView::tabInPage(bool forward)
{
    if (!m_page)
        return false;
    if (m_engineTab)
        return false;  // handed to the engine: a frame in the page walks its own stops
    m_frameTabsBack = 0;
    stepInPage(forward, false);
    return true;
}

void WebView::stepInPage(bool forward, bool fresh, bool givenBack)
{
    // The page's scripts run in order: this one sees the focus every Tab
    // before it left.
    const QPointer<WebView> self(this);
    m_page->runApplicationJavaScript(stepFocusScript(forward, fresh, givenBack), [self, forward, fresh](const QVariant& answer) {
        if (!self || !self->m_page)
            return;
        const auto step = PageStep(answer.toInt());
        self->m_frameTab = step == PageStep::InFrame ? (forward ? 1 : -1) : 0;
        switch (step) {
        case PageStep::Moved:
            return;
        case PageStep::InFrame: {
            // The engine walks the frame's stops, from where its focus is.
            QWidget* target = QApplication::focusWidget();
            if (target && self->m_page->widget()->isAncestorOf(target)) {
                self->m_engineTab = true;
                QKeyEvent press(QEvent::KeyPress, forward ? Qt::Key_Tab : Qt::Key_Backtab,
                                forward ? Qt::NoModifier : Qt::ShiftModifier);
                QCoreApplication::sendEvent(target, &press);
                self->m_engineTab = false;
            }
            return;
        }
        case PageStep::Past:
            // A page without a stop keeps the keys, which scroll it.
            if (fresh)
                return;
            // Past the page's last stop (or before its first): the
            // screen's next stop takes the keys.
            if (QWidget* top = self->m_page->widget()->window())
                top->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            keynav::tabFromTaker(self, forward);
            return;
        }
    });
}

WebView::~WebView()
{
    m_delegate = nullptr;
    // The page's widget is a child of this view: delete it while the page
    // still knows it.
    m_page.reset();
}

bool WebView::ensurePage()
{
    if (m_page)
        return true;
    const bool first = !EngineModule::instance().isLoaded();
    QElapsedTimer clock;
    clock.start();
    WebPageFactory factory = EngineModule::instance().factory();
    if (factory)
        m_page.reset(factory(kWebPageInterfaceVersion, this, this));
    if (m_page && first) {
        qCInfo(lcUiWeb) << "web engine opened after" << Application::shared().msecsSinceLaunch() << "ms, in"
                        << clock.elapsed() << "ms";
    }
    if (!m_page) {
        hideLoadingIndicator();
        if (factory)
            qCWarning(lcUiWeb) << "the web engine module refused to make a page";
        if (m_pendingUrl.isValid())
            showFailure(std::exchange(m_pendingUrl, QUrl()));
        if (m_delegate)
            m_delegate->didFailLoad(*this, QStringLiteral("no web engine"));
        return false;
    }
    if (!m_scriptsEnabled)
        m_page->setJavaScriptEnabled(false);
    m_page->addApplicationScript(kSpaceFollowsLink);
    ActivationKeeper::keep(QWidget::window());
    new EngineKeys(m_page->widget(), [this](bool forward) { return tabInPage(forward); });
    // A right click in the page opens the window's menu, as it does
    // everywhere else, not the engine's own (back, reload, page source).
    QWidget* engine = m_page->widget();
    engine->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(engine, &QWidget::customContextMenuRequested, engine, [engine](const QPoint& at) {
        QWidget* top = engine->window();
        const QPoint global = engine->mapToGlobal(at);
        QContextMenuEvent menu(QContextMenuEvent::Mouse, top->mapFromGlobal(global), global);
        QCoreApplication::sendEvent(top, &menu);
    });
    // Nothing to see of the engine before its first page: the wheel shows.
    m_page->widget()->setVisible(m_pageShown);
    layoutSubviews();
    return true;
}

QWidget* WebView::engineView() const
{
    return m_page ? m_page->widget() : nullptr;
}

void WebView::pageLoadStarted()
{
    m_loading = true;
    // A new page: its width is learnt anew (an answer about the last one
    // that comes late is dropped).
    m_pageWidth = 0;
    m_measuring = false;
    m_measureAgain = false;
    ++m_loadCount;
    if (m_delegate)
        m_delegate->didStartLoad(*this);
}

void WebView::pageLoadFinished(bool ok)
{
    m_loading = false;
    // The engine's own error page stays hidden under the view's.
    const QUrl loaded = std::exchange(m_pendingUrl, QUrl());
    if (ok)
        hideFailure();
    else if (loaded.isValid())
        showFailure(loaded);
    else if (!m_pageShown && m_page)
        m_page->widget()->setVisible(true);  // stopped: what the engine has
    m_pageShown = true;
    hideLoadingIndicator();
    if (ok)
        measurePageWidth();
    static bool shownOne = false;
    if (ok && !shownOne) {
        shownOne = true;
        qCInfo(lcUiWeb) << "first page shown after" << Application::shared().msecsSinceLaunch() << "ms";
    }
    if (!m_delegate)
        return;
    if (ok)
        m_delegate->didFinishLoad(*this);
    else
        m_delegate->didFailLoad(*this, QStringLiteral("the page could not be loaded"));
}

void WebView::pageContentsSizeChanged(const QSizeF& size)
{
    if (!m_page)
        return;
    const qreal zoom = m_page->zoomFactor() > 0 ? m_page->zoomFactor() : 1.0;
    m_pageHeight = size.height() / zoom;
    measurePageWidth();
}

qreal WebView::pageZoom() const
{
    return m_page ? m_page->zoomFactor() : 1.0;
}

// The size the engine reports follows its own zoom and width, which reach
// the page a while after they are set: a zoom worked out from it and the
// view's width of the moment (multiplying the zoom in effect) drifts on
// every turn. The page's own measure in CSS pixels, from one layout, does
// not: wider than it is shown, that is its width; otherwise it fits.
void WebView::measurePageWidth()
{
    if (!m_page || !m_scalesToFit)
        return;
    if (m_measuring) {
        m_measureAgain = true;
        return;
    }
    m_measuring = true;
    const QPointer<WebView> self(this);
    m_page->runApplicationJavaScript(kMeasureWidths, [self, load = m_loadCount](const QVariant& result) {
        if (!self || self->m_loadCount != load)
            return;
        self->m_measuring = false;
        const QVariantList widths = result.toList();
        if (widths.size() == 2) {
            const qreal scrollWidth = widths.at(0).toDouble();
            const qreal clientWidth = widths.at(1).toDouble();
            if (clientWidth > 0 && scrollWidth > clientWidth + 1)
                self->m_pageWidth = qMax(self->m_pageWidth, scrollWidth);
        }
        if (std::exchange(self->m_measureAgain, false))
            self->measurePageWidth();
        else
            self->fitPageToWidth();
    });
}

void WebView::fitPageToWidth()
{
    if (!m_page || !m_scalesToFit || bounds().width() <= 0)
        return;
    const qreal fit = m_pageWidth > 0 ? std::clamp(bounds().width() / m_pageWidth, kMinimumZoom, 1.0) : 1.0;
    if (qAbs(fit - m_page->zoomFactor()) > 0.001)
        m_page->setZoomFactor(fit);
}

bool WebView::acceptNavigation(const QUrl& url, WebNavigationType type, bool mainFrame)
{
    if (!mainFrame)
        return url.scheme() != u"http" && url.scheme() != u"https" ? true : isHostAllowed(url);
    m_pendingUrl = QUrl();
    QUrl offered = url;
    if (url.scheme() == u"data" && m_htmlPending) {
        offered = m_htmlBase.isEmpty() ? QUrl(QStringLiteral("about:blank")) : m_htmlBase;
        m_htmlPending = false;
    }
    // A navigation refused loads nothing: the wheel does not wait for it.
    if (m_delegate && !m_delegate->shouldStartLoad(*this, offered, type)) {
        hideLoadingIndicator();
        return false;
    }
    const QString scheme = url.scheme().toLower();
    if (handedToSystem(scheme)) {
        hideLoadingIndicator();
        Application::shared().openURL(url);
        return false;
    }
    if ((scheme == u"http" || scheme == u"https") && !isHostAllowed(url)) {
        hideLoadingIndicator();
        qCWarning(lcUiWeb) << "refused a page from a host not on the allowed list:" << url.host();
        if (m_delegate)
            m_delegate->didFailLoad(*this, QStringLiteral("host not allowed"));
        return false;
    }
    if (scheme == u"http" || scheme == u"https" || url.isLocalFile())
        m_pendingUrl = url;
    return true;
}

bool WebView::isHostAllowed(const QUrl& url) const
{
    if (m_allowedHosts.isEmpty())
        return true;
    const QString host = url.host().toLower();
    if (host.isEmpty())
        return false;
    for (const QString& entry : m_allowedHosts) {
        const QString allowed = entry.trimmed().toLower();
        if (allowed.isEmpty())
            continue;
        if (host == allowed || host.endsWith(QLatin1Char('.') + allowed))
            return true;
    }
    return false;
}

void WebView::loadRequest(const QUrl& url)
{
    ++m_loadsAsked;
    m_htmlPending = false;
    m_pendingUrl = url;
    showLoadingIndicator();
    if (ensurePage())
        m_page->load(url);
}

void WebView::loadHTMLString(const QString& html, const QUrl& baseUrl)
{
    if (!m_page && html.isEmpty() && baseUrl.isEmpty())
        return;
    ++m_loadsAsked;
    m_htmlBase = baseUrl;
    m_htmlPending = true;
    m_pendingUrl = QUrl();
    showLoadingIndicator();
    if (ensurePage())
        m_page->setHtml(html, baseUrl);
}

void WebView::goBack()
{
    if (m_page)
        m_page->back();
}

void WebView::goForward()
{
    if (m_page)
        m_page->forward();
}

void WebView::reload()
{
    if (m_page)
        m_page->reload();
}

void WebView::stopLoading()
{
    if (m_page)
        m_page->stop();
}

bool WebView::canGoBack() const
{
    return m_page && m_page->canGoBack();
}

bool WebView::canGoForward() const
{
    return m_page && m_page->canGoForward();
}

QUrl WebView::url() const
{
    return m_page ? m_page->url() : QUrl();
}

QString WebView::title() const
{
    return m_page ? m_page->title() : QString();
}

void WebView::evaluateJavaScript(const QString& script, std::function<void(const QVariant&)> done)
{
    if (m_page)
        m_page->runJavaScript(script, std::move(done));
}

void WebView::setJavaScriptEnabled(bool enabled)
{
    m_scriptsEnabled = enabled;
    if (m_page)
        m_page->setJavaScriptEnabled(enabled);
}

void WebView::setScalesPageToFit(bool scales)
{
    m_scalesToFit = scales;
    if (!scales && m_page)
        m_page->setZoomFactor(1.0);
    else
        measurePageWidth();
}

void WebView::showLoadingIndicator()
{
    if (m_pageShown)
        return;
    if (!m_loadingIndicator) {
        // White on the screens' dark backgrounds, grey on a light one.
        const bool light = backgroundColor().alpha() > 0 && backgroundColor().lightness() > 128;
        m_loadingIndicator =
            new ActivityIndicatorView(light ? ActivityIndicatorView::Style::Gray : ActivityIndicatorView::Style::White);
        addSubview(m_loadingIndicator);
    }
    m_loadingIndicator->setCenter(rectCenter(bounds()));
    bringSubviewToFront(m_loadingIndicator);
    m_loadingIndicator->startAnimating();
}

void WebView::hideLoadingIndicator()
{
    if (m_loadingIndicator)
        m_loadingIndicator->stopAnimating();
}

void WebView::showFailure(const QUrl& url)
{
    m_failedUrl = url;
    if (!m_failure) {
        m_failure = new FailureView(this);
        addSubview(m_failure);
    }
    m_failure->showFailed(failedPlace(url));
    m_failure->setFrame(bounds());
    m_failure->layoutIfNeeded();
    m_failure->setHidden(false);
    bringSubviewToFront(m_failure);
    if (m_page)
        m_page->widget()->setVisible(false);
}

void WebView::hideFailure()
{
    m_failedUrl = QUrl();
    if (m_failure)
        m_failure->setHidden(true);
    if (m_page)
        m_page->widget()->setVisible(true);
}

bool WebView::isShowingFailure() const
{
    return m_failure && !m_failure->isHidden();
}

View* WebView::failureView() const
{
    return m_failure;
}

Button* WebView::retryButton() const
{
    return m_failure ? m_failure->retry() : nullptr;
}

void WebView::retryFailedLoad()
{
    if (!m_failedUrl.isValid())
        return;
    if (m_failure)
        m_failure->showRetrying();
    loadRequest(m_failedUrl);
}

void WebView::layoutSubviews()
{
    if (m_failure)
        m_failure->setFrame(bounds());
    if (m_loadingIndicator)
        m_loadingIndicator->setCenter(rectCenter(bounds()));
    if (!m_page)
        return;
    const QPointF origin = contentOriginInWidget();
    m_page->widget()->setGeometry(
        QRect(int(origin.x()), int(origin.y()), int(bounds().width()), int(bounds().height())));
    // A new width: the page's zoom follows at once, from the width it has.
    if (bounds().width() != m_laidOutWidth) {
        m_laidOutWidth = bounds().width();
        fitPageToWidth();
    }
}

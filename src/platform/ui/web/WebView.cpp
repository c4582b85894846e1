#include "platform/ui/web/WebView.h"

#include "platform/LazyModule.h"
#include "platform/ui/Application.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QLoggingCategory>

#include <unistd.h>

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

} // namespace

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
        if (factory)
            qCWarning(lcUiWeb) << "the web engine module refused to make a page";
        if (m_delegate)
            m_delegate->didFailLoad(*this, QStringLiteral("no web engine"));
        return false;
    }
    if (!m_scriptsEnabled)
        m_page->setJavaScriptEnabled(false);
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
    if (m_delegate)
        m_delegate->didStartLoad(*this);
}

void WebView::pageLoadFinished(bool ok)
{
    m_loading = false;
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
    if (m_scalesToFit && size.width() > 0 && bounds().width() > 0) {
        const qreal fit = bounds().width() / (size.width() / zoom);
        if (fit < 1.0 && qAbs(fit - zoom) > 0.01)
            m_page->setZoomFactor(qMax<qreal>(0.25, fit));
    }
}

bool WebView::acceptNavigation(const QUrl& url, WebNavigationType type, bool mainFrame)
{
    if (!mainFrame)
        return url.scheme() != u"http" && url.scheme() != u"https" ? true : isHostAllowed(url);
    QUrl offered = url;
    if (url.scheme() == u"data" && m_htmlPending) {
        offered = m_htmlBase.isEmpty() ? QUrl(QStringLiteral("about:blank")) : m_htmlBase;
        m_htmlPending = false;
    }
    if (m_delegate && !m_delegate->shouldStartLoad(*this, offered, type))
        return false;
    const QString scheme = url.scheme().toLower();
    if (handedToSystem(scheme)) {
        Application::shared().openURL(url);
        return false;
    }
    if ((scheme == u"http" || scheme == u"https") && !isHostAllowed(url)) {
        qCWarning(lcUiWeb) << "refused a page from a host not on the allowed list:" << url.host();
        if (m_delegate)
            m_delegate->didFailLoad(*this, QStringLiteral("host not allowed"));
        return false;
    }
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
    m_htmlPending = false;
    if (ensurePage())
        m_page->load(url);
}

void WebView::loadHTMLString(const QString& html, const QUrl& baseUrl)
{
    if (!m_page && html.isEmpty() && baseUrl.isEmpty())
        return;
    m_htmlBase = baseUrl;
    m_htmlPending = true;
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
}

void WebView::layoutSubviews()
{
    if (!m_page)
        return;
    const QPointF origin = contentOriginInWidget();
    m_page->widget()->setGeometry(
        QRect(int(origin.x()), int(origin.y()), int(bounds().width()), int(bounds().height())));
}

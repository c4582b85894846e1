#include "platform/ui/web/WebView.h"

#include "platform/ui/Application.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QLoggingCategory>
#include <QtWebEngineCore/QWebEngineHistory>
#include <QtWebEngineCore/QWebEnginePage>
#include <QtWebEngineCore/QWebEngineProfile>
#include <QtWebEngineCore/QWebEngineUrlRequestJob>
#include <QtWebEngineCore/QWebEngineUrlScheme>
#include <QtWebEngineCore/QWebEngineUrlSchemeHandler>
#include <QtWebEngineWidgets/QWebEngineView>

#include <unistd.h>

Q_LOGGING_CATEGORY(lcUiWeb, "qnv.ui.web")

namespace {

WebNavigationType typeFor(QWebEnginePage::NavigationType type)
{
    switch (type) {
    case QWebEnginePage::NavigationTypeLinkClicked:
        return WebNavigationType::LinkClicked;
    case QWebEnginePage::NavigationTypeFormSubmitted:
        return WebNavigationType::FormSubmitted;
    case QWebEnginePage::NavigationTypeBackForward:
        return WebNavigationType::BackForward;
    case QWebEnginePage::NavigationTypeReload:
        return WebNavigationType::Reload;
    default:
        return WebNavigationType::Other;
    }
}

const char* const kSystemSchemes[] = {"tel", "telprompt", "sms", "mailto"};

bool handedToSystem(const QString& scheme)
{
    for (const char* system : kSystemSchemes) {
        if (scheme == QLatin1String(system))
            return true;
    }
    return false;
}

// The engine treats these schemes as belonging to other programs and would
// hand a link to them to the desktop without asking the page. Registered as
// our own schemes, their links come to acceptNavigationRequest like any
// other. Registration must come before the first WebEngine object.
void registerSystemSchemes()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    for (const char* name : kSystemSchemes) {
        QWebEngineUrlScheme scheme(name);
        scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
        QWebEngineUrlScheme::registerScheme(scheme);
    }
}

// Loads nothing: navigations to the system schemes stop in
// acceptNavigationRequest; anything that still reaches here is refused.
class RefusingSchemeHandler : public QWebEngineUrlSchemeHandler {
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    void requestStarted(QWebEngineUrlRequestJob* job) override { job->fail(QWebEngineUrlRequestJob::RequestDenied); }
};

void installSchemeHandlers(QWebEngineProfile* profile)
{
    static RefusingSchemeHandler* handler = nullptr;
    if (!handler)
        handler = new RefusingSchemeHandler(QCoreApplication::instance());
    for (const char* name : kSystemSchemes) {
        const QByteArray scheme(name);
        if (!profile->urlSchemeHandler(scheme))
            profile->installUrlSchemeHandler(scheme, handler);
    }
}

} // namespace

// Asks the web view about every navigation.
class GuardedPage : public QWebEnginePage {
public:
    GuardedPage(WebView* view, QObject* parent) : QWebEnginePage(parent), m_view(view) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override
    {
        return m_view->acceptNavigation(url, typeFor(type), isMainFrame);
    }

private:
    WebView* m_view;
};

void WebView::prepareApplication()
{
    registerSystemSchemes();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    const bool offscreen = qgetenv("QT_QPA_PLATFORM") == "offscreen";
    if ((geteuid() == 0 || offscreen) && !flags.contains("--no-sandbox")) {
        flags += flags.isEmpty() ? "" : " ";
        flags += "--no-sandbox --disable-gpu";
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
    }
}

WebView::WebView(const RectF& frame) : View(frame), m_engine((registerSystemSchemes(), new QWebEngineView(this)))
{
    m_engine->setPage(new GuardedPage(this, m_engine));
    installSchemeHandlers(m_engine->page()->profile());
    m_engine->show();
    setBackgroundColor(Qt::white);
    QWebEnginePage* page = m_engine->page();
    QObject::connect(page, &QWebEnginePage::loadStarted, m_engine, [this] {
        m_loading = true;
        if (m_delegate)
            m_delegate->didStartLoad(*this);
    });
    QObject::connect(page, &QWebEnginePage::loadFinished, m_engine, [this](bool ok) {
        m_loading = false;
        if (!m_delegate)
            return;
        if (ok)
            m_delegate->didFinishLoad(*this);
        else
            m_delegate->didFailLoad(*this, QStringLiteral("the page could not be loaded"));
    });
    QObject::connect(page, &QWebEnginePage::contentsSizeChanged, m_engine, [this](const QSizeF& size) {
        const qreal zoom = m_engine->zoomFactor() > 0 ? m_engine->zoomFactor() : 1.0;
        m_pageHeight = size.height() / zoom;
        if (m_scalesToFit && size.width() > 0 && bounds().width() > 0) {
            const qreal fit = bounds().width() / (size.width() / zoom);
            if (fit < 1.0 && qAbs(fit - zoom) > 0.01)
                m_engine->setZoomFactor(qMax<qreal>(0.25, fit));
        }
    });
}

WebView::~WebView()
{
    m_delegate = nullptr;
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
    m_engine->load(url);
}

void WebView::loadHTMLString(const QString& html, const QUrl& baseUrl)
{
    m_htmlBase = baseUrl;
    m_htmlPending = true;
    m_engine->setHtml(html, baseUrl);
}

void WebView::goBack()
{
    m_engine->back();
}

void WebView::goForward()
{
    m_engine->forward();
}

void WebView::reload()
{
    m_engine->reload();
}

void WebView::stopLoading()
{
    m_engine->stop();
}

bool WebView::canGoBack() const
{
    return m_engine->history()->canGoBack();
}

bool WebView::canGoForward() const
{
    return m_engine->history()->canGoForward();
}

QUrl WebView::url() const
{
    return m_engine->url();
}

QString WebView::title() const
{
    return m_engine->title();
}

void WebView::evaluateJavaScript(const QString& script, std::function<void(const QVariant&)> done)
{
    if (done)
        m_engine->page()->runJavaScript(script, [done](const QVariant& result) { done(result); });
    else
        m_engine->page()->runJavaScript(script);
}

void WebView::setScalesPageToFit(bool scales)
{
    m_scalesToFit = scales;
    if (!scales)
        m_engine->setZoomFactor(1.0);
}

void WebView::layoutSubviews()
{
    const QPointF origin = contentOriginInWidget();
    m_engine->setGeometry(QRect(int(origin.x()), int(origin.y()), int(bounds().width()), int(bounds().height())));
}

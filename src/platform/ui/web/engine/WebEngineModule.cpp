// The web engine module (libqnv_webengine.so): WebPage on Qt WebEngine.
// Opened by WebView on its first page; see WebPage.h.

#include "platform/ui/web/WebPage.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtWebEngineCore/QWebEngineHistory>
#include <QtWebEngineCore/QWebEnginePage>
#include <QtWebEngineCore/QWebEngineProfile>
#include <QtWebEngineCore/QWebEngineScript>
#include <QtWebEngineCore/QWebEngineScriptCollection>
#include <QtWebEngineCore/QWebEngineSettings>
#include <QtWebEngineCore/QWebEngineUrlRequestJob>
#include <QtWebEngineCore/QWebEngineUrlScheme>
#include <QtWebEngineCore/QWebEngineUrlSchemeHandler>
#include <QtWebEngineWidgets/QWebEngineView>

// The engine's own start (exported by Qt WebEngine Core, declared
// privately): run by Qt as the application object is made when the engine
// is linked into the program; run here, the first time a page is made.
namespace QtWebEngineCore {
Q_DECL_IMPORT void initialize();
}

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

// Loads nothing: navigations to the system schemes stop in
// acceptNavigationRequest; anything that still reaches here is refused.
class RefusingSchemeHandler : public QWebEngineUrlSchemeHandler {
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    void requestStarted(QWebEngineUrlRequestJob* job) override { job->fail(QWebEngineUrlRequestJob::RequestDenied); }
};

// Once, before the engine's first object:
// - the system schemes are registered as the engine's own, so that links
//   to them come to acceptNavigationRequest instead of going straight to
//   the desktop (registration is ignored once the engine runs);
// - the engine starts as it would at the application's start when linked
//   in: OpenGL contexts shared, and its global share context made. This
//   happens with the first page, not when the application starts.
void prepareEngine()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    for (const char* name : kWebSystemSchemes) {
        QWebEngineUrlScheme scheme(name);
        scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
        QWebEngineUrlScheme::registerScheme(scheme);
    }
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QtWebEngineCore::initialize();
}

void installSchemeHandlers(QWebEngineProfile* profile)
{
    static RefusingSchemeHandler* handler = nullptr;
    if (!handler)
        handler = new RefusingSchemeHandler(QCoreApplication::instance());
    for (const char* name : kWebSystemSchemes) {
        const QByteArray scheme(name);
        if (!profile->urlSchemeHandler(scheme))
            profile->installUrlSchemeHandler(scheme, handler);
    }
}

// Asks the host about every navigation.
class GuardedPage : public QWebEnginePage {
public:
    GuardedPage(WebPageHost* host, QObject* parent) : QWebEnginePage(parent), m_host(host) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override
    {
        return m_host->acceptNavigation(url, typeFor(type), isMainFrame);
    }

private:
    WebPageHost* m_host;
};

class EnginePage final : public WebPage {
public:
    EnginePage(QWidget* parent, WebPageHost* host) : m_view(new QWebEngineView(parent))
    {
        auto* page = new GuardedPage(host, m_view);
        m_view->setPage(page);
        installSchemeHandlers(page->profile());
        m_view->show();
        QObject::connect(page, &QWebEnginePage::loadStarted, m_view, [host] { host->pageLoadStarted(); });
        QObject::connect(page, &QWebEnginePage::loadFinished, m_view, [host](bool ok) { host->pageLoadFinished(ok); });
        QObject::connect(page, &QWebEnginePage::contentsSizeChanged, m_view,
                         [host](const QSizeF& size) { host->pageContentsSizeChanged(size); });
    }
    ~EnginePage() override { delete m_view.data(); }

    QWidget* widget() const override { return m_view; }
    void load(const QUrl& url) override { m_view->load(url); }
    void setHtml(const QString& html, const QUrl& baseUrl) override { m_view->setHtml(html, baseUrl); }
    void back() override { m_view->back(); }
    void forward() override { m_view->forward(); }
    void reload() override { m_view->reload(); }
    void stop() override { m_view->stop(); }
    bool canGoBack() const override { return m_view->history()->canGoBack(); }
    bool canGoForward() const override { return m_view->history()->canGoForward(); }
    QUrl url() const override { return m_view->url(); }
    QString title() const override { return m_view->title(); }
    void runJavaScript(const QString& script, std::function<void(const QVariant&)> done) override
    {
        if (done)
            m_view->page()->runJavaScript(script, [done](const QVariant& result) { done(result); });
        else
            m_view->page()->runJavaScript(script);
    }
    void runApplicationJavaScript(const QString& script, std::function<void(const QVariant&)> done) override
    {
        if (done)
            m_view->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld,
                                          [done](const QVariant& result) { done(result); });
        else
            m_view->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld);
    }
    void addApplicationScript(const QString& source) override
    {
        QWebEngineScript script;
        script.setSourceCode(source);
        script.setWorldId(QWebEngineScript::ApplicationWorld);
        script.setInjectionPoint(QWebEngineScript::DocumentCreation);
        script.setRunsOnSubFrames(true);
        m_view->page()->scripts().insert(script);
    }
    qreal zoomFactor() const override { return m_view->zoomFactor(); }
    void setZoomFactor(qreal factor) override { m_view->setZoomFactor(factor); }
    void setJavaScriptEnabled(bool enabled) override
    {
        m_view->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, enabled);
    }

private:
    QPointer<QWebEngineView> m_view;
};

} // namespace

extern "C" Q_DECL_EXPORT WebPage* qnvCreateWebPage(int version, QWidget* parent, WebPageHost* host)
{
    if (version != kWebPageInterfaceVersion || !host)
        return nullptr;
    prepareEngine();
    return new EnginePage(parent, host);
}

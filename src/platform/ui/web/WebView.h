#pragma once
// WebView: a web page in a view, on Qt WebEngine.
//
// Every navigation of the main frame is first offered to the delegate's
// shouldStartLoad() (link taps, form posts, back/forward, reloads, loads the
// code starts); returning false cancels it. Then:
// - "tel:", "telprompt:", "sms:" and "mailto:" links go to
//   Application::openURL() (the call and message stand-ins) and the page
//   stays;
// - an http(s) address whose host is not on the allowed list (when a list
//   is set) is refused with one warning and a didFailLoad().
// loadHTMLString() offers its base URL to the delegate, as the platform did.
//
// WebEngine needs QCoreApplication attributes set before the application
// object exists: call WebView::prepareApplication() first thing in main().
// Main thread only.

#include "platform/ui/View.h"

#include <QtCore/QStringList>
#include <QtCore/QUrl>
#include <QtCore/QVariant>

#include <functional>

class QWebEngineView;
class WebView;

// Numbered as the platform numbered them.
enum class WebNavigationType { LinkClicked = 0, FormSubmitted = 1, BackForward = 2, Reload = 3, FormResubmitted = 4, Other = 5 };

class WebViewDelegate {
public:
    virtual ~WebViewDelegate() = default;
    virtual bool shouldStartLoad(WebView& view, const QUrl& url, WebNavigationType type)
    {
        Q_UNUSED(view);
        Q_UNUSED(url);
        Q_UNUSED(type);
        return true;
    }
    virtual void didStartLoad(WebView& view) { Q_UNUSED(view); }
    virtual void didFinishLoad(WebView& view) { Q_UNUSED(view); }
    virtual void didFailLoad(WebView& view, const QString& error) { Q_UNUSED(view); Q_UNUSED(error); }
};

class WebView : public View {
public:
    // Before the QApplication is created: shares OpenGL contexts (WebEngine
    // needs it) and, when running as root or offscreen, adds
    // "--no-sandbox --disable-gpu" to QTWEBENGINE_CHROMIUM_FLAGS.
    static void prepareApplication();

    explicit WebView(const RectF& frame = RectF());
    ~WebView() override;

    [[nodiscard]] WebViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(WebViewDelegate* delegate) { m_delegate = delegate; }

    void loadRequest(const QUrl& url);
    void loadHTMLString(const QString& html, const QUrl& baseUrl);
    void goBack();
    void goForward();
    void reload();
    void stopLoading();
    [[nodiscard]] bool canGoBack() const;
    [[nodiscard]] bool canGoForward() const;
    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] QUrl url() const;
    [[nodiscard]] QString title() const;
    // The height of the page's content in points; 0 before a page has loaded.
    [[nodiscard]] qreal pageHeight() const { return m_pageHeight; }

    // Runs the script in the page; `done` gets its result later.
    void evaluateJavaScript(const QString& script, std::function<void(const QVariant&)> done = {});

    // Hosts http(s) pages may come from; empty: any. A host matches an entry
    // that equals it or of which it is a subdomain ("example.com" allows
    // "www.example.com"), case-insensitively.
    [[nodiscard]] QStringList allowedHosts() const { return m_allowedHosts; }
    void setAllowedHosts(const QStringList& hosts) { m_allowedHosts = hosts; }
    [[nodiscard]] bool isHostAllowed(const QUrl& url) const;

    // Zooms the page to the view's width.
    [[nodiscard]] bool scalesPageToFit() const { return m_scalesToFit; }
    void setScalesPageToFit(bool scales);

    [[nodiscard]] QWebEngineView* engineView() const { return m_engine; }
    void layoutSubviews() override;

private:
    friend class GuardedPage;
    bool acceptNavigation(const QUrl& url, WebNavigationType type, bool mainFrame);

    QWebEngineView* m_engine;
    WebViewDelegate* m_delegate = nullptr;
    QStringList m_allowedHosts;
    QUrl m_htmlBase;
    bool m_htmlPending = false;
    bool m_loading = false;
    bool m_scalesToFit = false;
    qreal m_pageHeight = 0;
};

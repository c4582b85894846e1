#pragma once
// WebView: a web page in a view, on Qt WebEngine.
//
// The engine is not part of the application: the view opens the web engine
// module (WebPage.h) and makes its page on its first load, so that a view
// made and never loaded, and the application's start, cost no engine.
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
// The keyboard: Tab reaching the view on its screen (keynav) gives the page
// the focus, its first link ringed (Shift+Tab: its last) in the keyboard's
// ring colour, whatever the page's style; Tab walks the links, each
// ringed in turn, Enter or Space follows one (Space elsewhere stays the
// page's: it ticks a box, types in a field, scrolls, and never goes on to
// the screen), the arrows and PageUp/PageDown scroll, and Tab past the last
// link goes on to the screen's next stop. Escape (back) stays the window's
// while the page has the keyboard focus. A screen opened over the page
// while it has the keyboard (a character typed opens the code search)
// gives it back on its return, on the link it had ringed.
//
// Until its first page has loaded the view shows the spinning wheel in its
// middle over its own background, the engine's widget kept out of sight
// (the engine takes seconds to start and draws nothing meanwhile); the
// wheel goes when that load ends, with the page or the failure page.
//
// A page that cannot be shown (the address unreachable, refused or timed
// out, or no web engine) is replaced by the view's own page: "网页无法打开",
// the address's host and a "重试" button that loads the address again; the
// engine's own error page is never shown. The delegate still gets
// didFailLoad(). A navigation the view or its delegate refused shows none.
//
// Call WebView::prepareApplication() before the QApplication is created.
// Main thread only.

#include "platform/ui/View.h"
#include "platform/ui/web/WebPage.h"

#include <QtCore/QStringList>
#include <QtCore/QUrl>
#include <QtCore/QVariant>

#include <functional>
#include <memory>

class ActivityIndicatorView;
class Button;
class Label;
class WebView;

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

class WebView : public View, private WebPageHost {
public:
    // Before the QApplication is created: when running as root or
    // offscreen, adds "--no-sandbox --disable-gpu" to
    // QTWEBENGINE_CHROMIUM_FLAGS. Loads nothing.
    static void prepareApplication();
    // Whether the web engine module has been opened in this process.
    [[nodiscard]] static bool isEngineLoaded();

    explicit WebView(const RectF& frame = RectF());
    ~WebView() override;

    [[nodiscard]] WebViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(WebViewDelegate* delegate) { m_delegate = delegate; }

    // How many loads (addresses and HTML) the view was given.
    [[nodiscard]] int loadsAsked() const { return m_loadsAsked; }
    // The first load opens the engine. Without it (the module missing or
    // refused) the delegate gets didFailLoad().
    void loadRequest(const QUrl& url);
    // An empty string into a view that has no page yet leaves it blank
    // without opening the engine.
    void loadHTMLString(const QString& html, const QUrl& baseUrl);
    void goBack();
    void goForward();
    void reload();
    void stopLoading();
    [[nodiscard]] bool canGoBack() const;
    [[nodiscard]] bool canGoForward() const;
    [[nodiscard]] bool isLoading() const { return m_loading; }
    // Empty before the first load.
    [[nodiscard]] QUrl url() const;
    [[nodiscard]] QString title() const;
    // The height of the page's content in points; 0 before a page has loaded.
    [[nodiscard]] qreal pageHeight() const { return m_pageHeight; }

    // Runs the script in the page; `done` gets its result later (never,
    // when there is no page).
    void evaluateJavaScript(const QString& script, std::function<void(const QVariant&)> done = {});
    // Whether pages may run their own scripts, from the next navigation on
    // (a delegate's shouldStartLoad() may decide it for the page it lets
    // start). On by default.
    void setJavaScriptEnabled(bool enabled);

    // Hosts http(s) pages may come from; empty: any. A host matches an entry
    // that equals it or of which it is a subdomain ("example.com" allows
    // "www.example.com"), case-insensitively.
    [[nodiscard]] QStringList allowedHosts() const { return m_allowedHosts; }
    void setAllowedHosts(const QStringList& hosts) { m_allowedHosts = hosts; }
    [[nodiscard]] bool isHostAllowed(const QUrl& url) const;

    // Zooms a page wider than the view out to the view's width, never in
    // beyond its own size: the zoom is worked out afresh from the page's
    // own width and the view's width whenever either changes, so that a
    // view that turns and back shows the page as it was.
    [[nodiscard]] bool scalesPageToFit() const { return m_scalesToFit; }
    void setScalesPageToFit(bool scales);
    // The page's zoom (1 before a page has loaded).
    [[nodiscard]] qreal pageZoom() const;

    // The engine's own widget (a QWebEngineView), null before the first
    // load; for tests that reach into the page.
    [[nodiscard]] QWidget* engineView() const;
    void layoutSubviews() override;

    // The wheel shown while the view's first page loads; null before a load.
    [[nodiscard]] ActivityIndicatorView* loadingIndicator() const { return m_loadingIndicator; }
    // Whether a page (or the failure page) has been shown since the view was made.
    [[nodiscard]] bool hasShownPage() const { return m_pageShown; }

    // The page of a failed load, while it shows.
    [[nodiscard]] bool isShowingFailure() const;
    // The address that could not be loaded (empty when none failed).
    [[nodiscard]] QUrl failedUrl() const { return m_failedUrl; }
    [[nodiscard]] View* failureView() const;
    [[nodiscard]] Button* retryButton() const;
    // What "重试" does: loads the failed address again.
    void retryFailedLoad();

private:
    // Opens the engine and makes the page when there is none; false when
    // the engine is not available.
    bool ensurePage();
    // Tab reached the view: the page takes the keyboard; false while no
    // page is shown.
    bool takeKeyboard(bool forward);
    // Its screen back on top after another covered it while the page had
    // the keyboard: the page takes it again, its focus where it was; false
    // while no page is shown.
    bool takeKeyboardBack();
    // Whether a page is shown to take the keyboard (not while it loads,
    // nor the failure page in its place, whose 重试 is a stop of its own).
    [[nodiscard]] bool pageTakesKeys() const;
    // Tab given to the page: moves the page's focus to its next stop, or
    // past its last (Shift+Tab its first) to the screen's next stop. True
    // when the view took it from the engine.
    bool tabInPage(bool forward);
    // A Tab the engine gave back unused while the view is chosen: true when
    // it was one handed to the engine for a frame, stepped again.
    bool frameTabGivenBack(bool forward);
    // Moves the page's focus to its next (previous) stop, or its first
    // (last) when `fresh`, and follows what the move found. `givenBack`:
    // the engine gave back unused the Tab handed to it to step into a
    // frame.
    void stepInPage(bool forward, bool fresh, bool givenBack = false);
    bool m_engineTab = false;  // a Tab handed to the engine itself
    // The way of the last Tab handed to the engine to step into or through
    // a frame of another site (+1 Tab, -1 Shift+Tab, 0 none since), and how
    // many times in a row the engine gave it back unused.
    int m_frameTab = 0;
    int m_frameTabsBack = 0;
    bool acceptNavigation(const QUrl& url, WebNavigationType type, bool mainFrame) override;
    void pageLoadStarted() override;
    void pageLoadFinished(bool ok) override;
    void pageContentsSizeChanged(const QSizeF& size) override;
    // Zooms the page to the view's width from the page's width known now.
    void fitPageToWidth();
    // Asks the page how wide it lays out (an answer at a time), then fits.
    void measurePageWidth();

    std::unique_ptr<WebPage> m_page;
    WebViewDelegate* m_delegate = nullptr;
    QStringList m_allowedHosts;
    QUrl m_htmlBase;
    bool m_htmlPending = false;
    bool m_loading = false;
    bool m_scalesToFit = false;
    bool m_scriptsEnabled = true;
    qreal m_pageHeight = 0;
    // The width (CSS pixels) the page lays out to when wider than the view,
    // the largest seen since its load started; 0 while it fits.
    qreal m_pageWidth = 0;
    bool m_measuring = false;
    bool m_measureAgain = false;
    quint64 m_loadCount = 0;
    int m_loadsAsked = 0;
    qreal m_laidOutWidth = -1;

    // The wheel, while no page has been shown yet.
    void showLoadingIndicator();
    void hideLoadingIndicator();
    ActivityIndicatorView* m_loadingIndicator = nullptr;
    bool m_pageShown = false;

    // The failure page over the engine's widget.
    void showFailure(const QUrl& url);
    void hideFailure();
    class FailureView;
    FailureView* m_failure = nullptr;
    QUrl m_failedUrl;
    // The address of the main-frame load under way (one the view let
    // start); empty once it ended.
    QUrl m_pendingUrl;
};

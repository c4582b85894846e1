#pragma once
// BroPageController: the embedded browser, in three variants:
// - BroPageController itself, the browser screen (the screen manager's
//   table entry 8): navigation bar with "返回", "刷新"/"后退" and a spinner,
//   the index strip and the bottom bar;
// - BroPageHomeController, the home screen's news panel: no bars, reports
//   the height of each loaded page to its sizeDelegate, and loads only its
//   own news page (every other address goes to the browser screen);
// - BroPageExController, the page of the detail screen's information tab,
//   in a frame its owner gives.
//
// Loading: the address keeps its current time key ("?keytime=") when the
// engine says the page takes one and loses an old one otherwise; 60 s
// time-out; the browser screen's page view stays hidden until the page has
// loaded (the embedded pages show the page view's wheel meanwhile).
//
// Link policy: every main-frame navigation is offered to callIntraModule(),
// which counts the page and may turn it into one of the application's own
// screens. Markers and module tails act only on links the user clicked on
// a page of an allow-listed host; loads the code starts, redirects,
// back/forward, frames and links on other pages load as plain pages.
// Pages of hosts off the allow-list load with JavaScript off.
//
// Signed pages ("/27"): the signed user query goes only to the configured
// information or community site over https (http only when that site is
// the loopback test site); signed addresses are never logged.
//
// Main thread only.

#include "platform/ui/web/WebView.h"
#include "ui/browser/BroPageUrls.h"
#include "ui/home/MarketScreenSetup.h"
#include "ui/shell/ViewBaseController.h"

#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <memory>

class ActivityIndicatorView;
class Button;
class ImageView;
class IndexBarView;
class Timer;

class BroPageController : public ViewBaseController, public BrowserScreen, public WebViewDelegate {
public:
    // Seconds a page may take before the load is given up.
    static constexpr double kTimeoutSeconds = 60.0;
    // Tag of the alert that offers to bind another mobile number.
    static constexpr int kRebindAlertTag = 10;

    BroPageController();
    ~BroPageController() override;

    // ----- BrowserScreen
    void loadUrl(const QUrl& url) override;
    void loadWDZXUrl(const QUrl& url) override;
    void loadHtml(const QString& html, const QString& fileName, const QString& type) override;
    void setTitleText(const QString& title, const QString& code) override;
    // "?u=<user>&m=<mobile>&p=<digest>" for today, with the build's salt.
    [[nodiscard]] QString convertGuessURL() const override;

    // The address with its time key brought up to date.
    [[nodiscard]] QString addNewsSuffix(const QString& address);
    [[nodiscard]] static QString md5(const QString& text) { return BroPageUrls::md5(text); }
    // Back one page unless the page is a signed one ("/27").
    void goBackPage();
    virtual void setCurFrame(const RectF& frame);
    // A new, empty, hidden page view in place of the old one.
    virtual void reset();

    // ----- in-page links
    // Counts the page and carries out a marker or module link. `linkActions`:
    // the address is a link the user clicked on an allow-listed page, so
    // markers and module tails may act. true: the page view loads the
    // address itself.
    bool callIntraModule(const QString& address, bool linkActions = true);
    // The usage code of a counted page, -1 for others.
    [[nodiscard]] short calcOtherWebPagUseTimes(const QString& address) const;
    [[nodiscard]] static QString convertMarkURL(const QString& address, const QString& mark)
    {
        return BroPageUrls::convertMarkURL(address, mark);
    }
    [[nodiscard]] static QStringList getSMSInfo(const QString& address) { return BroPageUrls::getSMSInfo(address); }

    // ----- fields
    [[nodiscard]] WebView* subWebView() const { return m_subWebView.data(); }
    [[nodiscard]] QString m_url() const { return m_address; }
    void setM_url(const QString& address) { m_address = address; }
    [[nodiscard]] RectF rtFrame() const { return m_rtFrame; }
    void setRtFrame(const RectF& frame) { m_rtFrame = frame; }
    [[nodiscard]] QString newsSuffix() const { return m_newsSuffix; }
    void setNewsSuffix(const QString& suffix) { m_newsSuffix = suffix; }
    [[nodiscard]] ActivityIndicatorView* activityView() const;
    [[nodiscard]] ImageView* indexView() const;
    [[nodiscard]] IndexBarView* indexbar() const;

    // ----- navigation-bar buttons
    void backBtn();
    void segmentActionR(Button& sender);

    // ----- web view delegate
    bool shouldStartLoad(WebView& view, const QUrl& url, WebNavigationType type) override;
    void didFinishLoad(WebView& view) override;
    void didFailLoad(WebView& view, const QString& error) override;

    // ----- framework
    void loadSelfView() override;
    void showSelfView() override;
    void removeSelfView() override;
    void releaseResourceWhenDidUnload() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void didBecomeActive() override;
    void responseUpdate(Timer& timer) override;
    [[nodiscard]] int supportedInterfaceOrientations() const override;
    [[nodiscard]] bool shouldAutorotate() const override { return true; }
    void willRotateToInterfaceOrientation(int orientation, double duration) override;
    virtual void resizeViews(int orientation);
    void clickedButtonAtIndex(AlertView& alert, int index) override;

protected:
    enum class Variant { Screen, Home, Ex };
    explicit BroPageController(Variant variant);
    [[nodiscard]] Variant variant() const { return m_variant; }
    // A page view with the browser as its delegate (hidden on the screen).
    WebView* makeWebView(const RectF& frame);
    void replaceWebView(WebView* view);
    // Puts the page view into the screen's view once both exist.
    void attachWebView();
    // Throws the page view away; the next load makes a new one.
    void dropWebView();
    // Steps 2-4 and 6 of a load: the spinner is the caller's.
    bool startLoad(const QString& address, bool escape);
    void startSpinner();
    void stopSpinner();
    // Recomputes the five-minute time key.
    void refreshNewsSuffix();

private:
    // ----- the actions behind the links (BroPageIntraModule.cpp)
    bool markerAction(BroPageUrls::Marker marker, const QString& address);
    // -1: not a known tail; else 0 (NO) or 1 (YES).
    int moduleAction(const QString& tail, const QString& address);
    void openSecurity(const QString& address, BroPageUrls::Marker marker, int page);
    void openSigned(const QString& address);
    void openOutside(const QUrl& url);
    bool isHomeNewsPage(const QString& address) const;
    void dropPageRequest() const;
    void showBrowserScreen() const;
    static void setBrowserTitle(const QString& title);
    static BroPageController* browserScreen();
    void loadInBrowserScreen(const QString& address, const QString& title);

    Variant m_variant;
    QPointer<WebView> m_subWebView;
    QPointer<ImageView> m_indexView;
    QPointer<IndexBarView> m_indexbar;
    QPointer<ActivityIndicatorView> m_activityV;
    QString m_address;
    RectF m_rtFrame;
    QString m_newsSuffix;
    bool m_escapeLast = true;
    bool m_loadPending = false;
    bool m_inNavigation = false;
    bool m_loadedInNavigation = false;
    std::unique_ptr<Timer> m_timeout;
};

class BroPageHomeController : public BroPageController {
public:
    BroPageHomeController();
    [[nodiscard]] BroPageViewResize* sizeDelegate() const { return m_sizeDelegate; }
    void setSizeDelegate(BroPageViewResize* delegate) override { m_sizeDelegate = delegate; }
    // Keeps the page view's origin; takes the rectangle's size.
    void resizeWebView(const RectF& rect);

    void loadSelfView() override;
    void removeSelfView() override {}
    void releaseResourceWhenDidUnload() override {}
    void didFinishLoad(WebView& view) override;

private:
    BroPageViewResize* m_sizeDelegate = nullptr;
};

class BroPageExController : public BroPageController {
public:
    BroPageExController();
    void setCurFrame(const RectF& frame) override;
    void reset() override;

    void loadSelfView() override;
    void removeSelfView() override { reset(); }
    void releaseResourceWhenDidUnload() override {}
};

// The browser screen on the real web engine against the information web
// peer: links clicked on the peer's link page act as in-page links; the same
// links on a page of another host, inside a frame or reached by a redirect
// load as plain pages; pages off the allow-list run no script; the signed
// and time-keyed addresses the peer saw; renders of the screen.

#include "../home/HomeTestSupport.h"

#include "peers/PeerProcess.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/MessageComposeViewController.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/Screen.h"
#include "platform/ui/web/WebView.h"
#include "ui/browser/BroPageController.h"
#include "ui/browser/BrowserScreens.h"
#include "ui/charts/IndexBarView.h"

#include "TestSupport.h"

#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QProcess>
#include <QtTest/QTest>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>

#include <unistd.h>
#include <QtWebEngineCore/QWebEnginePage>
#include <QtWebEngineCore/QWebEngineScript>
#include <QtWebEngineWidgets/QWebEngineView>

using namespace hometest;

namespace {

bool anyWebEngineView()
{
    for (QWidget* widget : QApplication::allWidgets()) {
        if (qobject_cast<QWebEngineView*>(widget))
            return true;
    }
    return false;
}

// Runs the running case again, alone, in a new process of this test program
// (its output goes to this one's); true when it passed there. Sharding and
// filters of this run are not passed on.
bool passesAloneInANewProcess()
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"GTEST_SHARD_INDEX", "GTEST_TOTAL_SHARDS", "GTEST_FILTER", "GTEST_OUTPUT"})
        environment.remove(QString::fromLatin1(name));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_brief=1"),
                 QStringLiteral("--gtest_filter=%1.%2")
                     .arg(QString::fromLatin1(test->test_suite_name()), QString::fromLatin1(test->name()))});
    if (!child.waitForFinished(2 * qnvtest::kHangMs)) {
        child.kill();
        child.waitForFinished();
        return false;
    }
    return child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
}

// Stands between the page view and the browser and notes every offer and
// the browser's answer.
class OfferRecorder : public WebViewDelegate {
public:
    struct Offer {
        QUrl url;
        WebNavigationType type;
        bool loads;
    };
    BroPageController* browser = nullptr;
    QList<Offer> offers;

    bool shouldStartLoad(WebView& view, const QUrl& url, WebNavigationType type) override
    {
        const bool loads = browser->shouldStartLoad(view, url, type);
        offers.append({url, type, loads});
        return loads;
    }
    void didStartLoad(WebView& view) override { browser->didStartLoad(view); }
    void didFinishLoad(WebView& view) override { browser->didFinishLoad(view); }
    void didFailLoad(WebView& view, const QString& error) override { browser->didFailLoad(view, error); }
    // The first offer of an address ending in `tail`.
    const Offer* find(const QString& tail) const
    {
        for (const Offer& offer : offers) {
            if (offer.url.toString(QUrl::FullyEncoded).endsWith(tail))
                return &offer;
        }
        return nullptr;
    }
    const Offer* findPath(const QString& path) const
    {
        for (const Offer& offer : offers) {
            if (offer.url.path() == path)
                return &offer;
        }
        return nullptr;
    }
};

class BrowserPeerTest : public HomeTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(web.start(QStringLiteral("web_peer.py"))) << qPrintable(web.errorString());
        port = web.port(QStringLiteral("http"));
        site = QStringLiteral("http://127.0.0.1:%1").arg(port);
        qputenv("QNV_NEWS_SITE", site.toUtf8());
        qputenv("QNV_COMMUNITY_SITE", site.toUtf8());
        HomeTest::SetUp();
        registerFake(0, QStringLiteral("root"));
        for (int index : {1, 3, 4, 5, 7, 11, 12})
            registerFake(index, QStringLiteral("s%1").arg(index));
        registerBrowserScreens();
        ScreenRegistry::registerScreen<FakeScreen>(ScreenClass::StockAttentionViewController,
                                                   [](const QVariant&) { return new FakeScreen(QStringLiteral("attention")); });
        manager = show();
        browser = dynamic_cast<BroPageController*>(manager->screenAt(QnvViewControllerMgr::kBrowserScreen));
        ASSERT_NE(browser, nullptr);
        recorder.browser = browser;
        Application::shared().setExternalUrlHandler([this](const QUrl& url) {
            opened << url;
            return true;
        });
    }
    void TearDown() override
    {
        Application::shared().setExternalUrlHandler({});
        if (browser && browser->subWebView())
            browser->subWebView()->setDelegate(browser);
        HomeTest::TearDown();
        qunsetenv("QNV_NEWS_SITE");
        qunsetenv("QNV_COMMUNITY_SITE");
        web.stop();
    }

    // The browser screen on top showing `path` of the peer (at `host`),
    // with the recorder between its page view and the browser.
    void openPage(const QString& path, const QString& host = QStringLiteral("127.0.0.1"))
    {
        manager->popToRootView(false);
        uitest::drain();
        // The page view the browser let go of waits for its deleteLater,
        // which no event loop of the test runs: its page and the engine's
        // process behind it lived on, one more for every page opened, and
        // on a loaded machine the pages came ever slower.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (AlertView* alert : AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndex(0, false);
        uitest::drain();
        manager->switchCurView(QnvViewControllerMgr::kBrowserScreen, QVariant());
        browser->loadUrl(QUrl(QStringLiteral("http://%1:%2%3").arg(host).arg(port).arg(path)));
        ASSERT_TRUE(qnvtest::waitUntil(
            [&] {
                WebView* view = browser->subWebView();
                return view && !view->isHidden() && view->url().path() == path;
            }))
            << qPrintable(path);
        browser->subWebView()->setDelegate(&recorder);
        recorder.offers.clear();
        opened.clear();
    }
    // Runs a script in the page's isolated world (scripts the page may not
    // run itself still run there).
    QVariant script(const QString& code, QWebEngineView* view = nullptr)
    {
        if (!view)
            view = qobject_cast<QWebEngineView*>(browser->subWebView()->engineView());
        QWebEnginePage* page = view->page();
        QVariant result;
        bool done = false;
        page->runJavaScript(code, QWebEngineScript::ApplicationWorld, [&](const QVariant& value) {
            result = value;
            done = true;
        });
        EXPECT_TRUE(qnvtest::waitUntil([&] { return done; })) << qPrintable(code);
        return result;
    }
    void click(const QString& id, const QString& frame = QString())
    {
        const QString document = frame.isEmpty()
            ? QStringLiteral("document")
            : QStringLiteral("document.getElementById('%1').contentDocument").arg(frame);
        script(QStringLiteral("%1.getElementById('%2').click(); true").arg(document, id));
    }
    const OfferRecorder::Offer* waitOffer(const QString& tail)
    {
        qnvtest::waitUntil([&] { return recorder.find(tail) != nullptr; });
        return recorder.find(tail);
    }
    QStringList servedPaths() { return web.servedPaths(); }
    bool waitServed(const QString& path)
    {
        return qnvtest::waitUntil([&] { return servedPaths().contains(path); });
    }

    PeerProcess web;
    int port = 0;
    QString site;
    QnvViewControllerMgr* manager = nullptr;
    BroPageController* browser = nullptr;
    OfferRecorder recorder;
    QList<QUrl> opened;
};

TEST_F(BrowserPeerTest, LinksOnTheAllowedPageOpenTheApplicationsScreens)
{
    // Module tails: the table's open a screen (or act) and load nothing;
    // the others load as pages.
    const QList<int> unknown = {3, 13, 17, 31, 32};
    for (int tail = 1; tail <= 32; ++tail) {
        if (tail == 27 || tail == 29)
            continue;
        openPage(QStringLiteral("/links/index.html"));
        click(QStringLiteral("tail_%1").arg(tail));
        const auto* offer = waitOffer(QStringLiteral("/links/m/%1").arg(tail));
        ASSERT_NE(offer, nullptr) << tail;
        EXPECT_EQ(offer->type, WebNavigationType::LinkClicked);
        EXPECT_EQ(offer->loads, unknown.contains(tail)) << tail;
    }
    openPage(QStringLiteral("/links/index.html"));
    click(QStringLiteral("tail_with_query"));
    ASSERT_TRUE(qnvtest::waitUntil([&] { return stack().last() == QStringLiteral("s1"); }));
    EXPECT_EQ(fake(1)->log.last(), QStringLiteral("menuType 1008"));

    openPage(QStringLiteral("/links/index.html"));
    click(QStringLiteral("kline"));
    ASSERT_TRUE(qnvtest::waitUntil([&] { return engine()->isGetTitleFromStaicData; }));
    EXPECT_EQ(engine()->nMinViewPageNumber, 1);
    EXPECT_EQ(manager->autoSwitchType(), 1);

    openPage(QStringLiteral("/links/index.html"));
    click(QStringLiteral("view"));
    ASSERT_TRUE(qnvtest::waitUntil([&] { return stack().last() == QStringLiteral("attention"); }));

    // A right-bound page without the right: the public page, loaded.
    openPage(QStringLiteral("/links/index.html"));
    click(QStringLiteral("gold"));
    EXPECT_TRUE(waitServed(QStringLiteral("/wap/html/1/f/hjnc.html")));
    EXPECT_FALSE(recorder.find(QStringLiteral("l=1024&b.html"))->loads);

    // The text message: the composer with recipient and text, nothing sent.
    openPage(QStringLiteral("/links/index.html"));
    click(QStringLiteral("sms"));
    ASSERT_TRUE(qnvtest::waitUntil([&] { return browser->presentedViewController() != nullptr; }));
    auto* composer = dynamic_cast<MessageComposeViewController*>(browser->presentedViewController());
    ASSERT_NE(composer, nullptr);
    EXPECT_EQ(composer->recipients(), QStringList({QStringLiteral("13800000000")}));
    EXPECT_EQ(composer->body(), QStringLiteral("你好 SZ000001"));
    browser->dismissViewController(false);
    uitest::drain();

    // Leaving the application: asked first, web addresses only.
    openPage(QStringLiteral("/links/index.html"));
    click(QStringLiteral("outside"));
    ASSERT_TRUE(qnvtest::waitUntil([] { return !AlertView::visibleAlerts().isEmpty(); }));
    EXPECT_TRUE(opened.isEmpty());
    AlertView* ask = AlertView::visibleAlerts().first();
    ask->buttonAtIndex(ask->firstOtherButtonIndex())->sendActionsForControlEvents(Control::TouchUpInside);
    uitest::drain();
    EXPECT_EQ(opened, QList<QUrl>({QUrl(QStringLiteral("https://outside.example/page"))}));
    click(QStringLiteral("outside_not_web"));
    ASSERT_NE(waitOffer(QStringLiteral("file:///etc/passwd")), nullptr);
    uitest::drain();
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());

    // A telephone link passes to the call stand-in; the spinner stays stopped.
    click(QStringLiteral("tel"));
    ASSERT_TRUE(qnvtest::waitUntil([] { return !AlertView::visibleAlerts().isEmpty(); }));
    EXPECT_EQ(AlertView::visibleAlerts().first()->title(), QStringLiteral("95555"));
    EXPECT_FALSE(browser->activityView()->isAnimating());
}

TEST_F(BrowserPeerTest, SignedAndTimeKeyedAddressesReachThePeer)
{
    openPage(QStringLiteral("/links/index.html"));
    const QString expected = QStringLiteral("/links/m/27/")
        + BroPageUrls::guessQuery({}, {}, Clock::currentDateTime().date(), QStringLiteral("8765qwmzt&*!11"));
    click(QStringLiteral("signed"));
    ASSERT_TRUE(waitServed(expected)) << qPrintable(servedPaths().join(u'\n'));
    EXPECT_EQ(browser->titleV()->titleStr(), QStringLiteral("信息浏览"));
    // The signed page is a page, not another signed link; going back stays on it.
    ASSERT_TRUE(
        qnvtest::waitUntil([&] { return browser->subWebView()->url().path() == QStringLiteral("/links/m/27/"); }));
    browser->goBackPage();
    uitest::drain(20);
    EXPECT_EQ(browser->subWebView()->url().path(), QStringLiteral("/links/m/27/"));
    int signedLoads = 0;
    for (const QString& path : servedPaths())
        signedLoads += path.startsWith(QStringLiteral("/links/m/27")) ? 1 : 0;
    EXPECT_EQ(signedLoads, 1);

    // The home panel's news page carries the current time key.
    engine()->nYear = 2014;
    engine()->nMonth = 3;
    engine()->nDay = 5;
    browser->didBecomeActive();
    const QString key = engine()->getServerTimeMinuteModNVal(5);
    browser->loadUrl(QUrl(site + QStringLiteral("/wap/news/news/gaoduan/syxw/xwtt.html?keytime=1")));
    EXPECT_TRUE(waitServed(QStringLiteral("/wap/news/news/gaoduan/syxw/xwtt.html?keytime=") + key));
    browser->loadUrl(QUrl(site + QStringLiteral("/wap/news/other.html?keytime=1")));
    EXPECT_TRUE(waitServed(QStringLiteral("/wap/news/other.html")));
}

TEST_F(BrowserPeerTest, LinksOnOtherHostsInFramesOrAfterRedirectsLoadAsPages)
{
    // Another host: the same link loads as a page, and the page runs no script.
    openPage(QStringLiteral("/links/index.html"));
    EXPECT_EQ(script(QStringLiteral("document.getElementById('script_ran').textContent")).toString(),
              QStringLiteral("yes"));
    openPage(QStringLiteral("/links/index.html"), QStringLiteral("localhost"));
    EXPECT_EQ(script(QStringLiteral("document.getElementById('script_ran').textContent")).toString(), QString());
    click(QStringLiteral("tail_12"));
    const auto* offer = waitOffer(QStringLiteral("/links/m/12"));
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->type, WebNavigationType::LinkClicked);
    EXPECT_TRUE(offer->loads);
    openPage(QStringLiteral("/links/index.html"), QStringLiteral("localhost"));
    click(QStringLiteral("min"));
    ASSERT_NE(waitOffer(QStringLiteral("@min=SH600000")), nullptr);
    EXPECT_TRUE(recorder.find(QStringLiteral("@min=SH600000"))->loads);
    EXPECT_FALSE(engine()->isGetTitleFromStaicData);
    EXPECT_EQ(stack().last(), QStringLiteral("screen"));

    // A frame: its links never reach the browser and load inside the frame.
    openPage(QStringLiteral("/links/frame.html"));
    ASSERT_TRUE(qnvtest::waitUntil(
        [&] {
            return script(QStringLiteral("!!(document.getElementById('inner').contentDocument"
                                         " && document.getElementById('inner').contentDocument.getElementById('tail_1'))"))
                .toBool();
        }));
    click(QStringLiteral("tail_1"), QStringLiteral("inner"));
    EXPECT_TRUE(waitServed(QStringLiteral("/links/m/1")));
    uitest::drain(20);
    EXPECT_EQ(recorder.findPath(QStringLiteral("/links/m/1")), nullptr);
    EXPECT_EQ(stack().last(), QStringLiteral("screen"));

    // A redirect to a module address loads that address as a page.
    openPage(QStringLiteral("/links/index.html"));
    click(QStringLiteral("redirect_to_12"));
    ASSERT_TRUE(
        qnvtest::waitUntil([&] { return browser->subWebView()->url().path() == QStringLiteral("/links/m/12"); }));
    const auto* redirected = recorder.findPath(QStringLiteral("/links/m/12"));
    ASSERT_NE(redirected, nullptr);
    EXPECT_NE(redirected->type, WebNavigationType::LinkClicked);
    EXPECT_TRUE(redirected->loads);
    EXPECT_EQ(stack().last(), QStringLiteral("screen"));
}

TEST_F(BrowserPeerTest, RendersThePortraitScreenWithItsBarsAndStrip)
{
    openPage(QStringLiteral("/links/index.html"));
    uitest::drain(20);
    WebView* view = browser->subWebView();
    // Under the navigation bar: page, index strip, tool bar.
    EXPECT_EQ(view->frame(), RectF(0, 0, 320, 568 - 20 - 44 - 40 - 27));
    EXPECT_EQ(browser->indexView()->frame(), RectF(0, 437, 320, 27));
    EXPECT_EQ(browser->indexbar()->frame(), RectF(77, 0, 243, 27));
    EXPECT_EQ(browser->toolbar2()->frame(), RectF(0, 464, 320, 40));
    EXPECT_EQ(browser->titleV()->titleStr(), QStringLiteral("信息浏览"));
    EXPECT_TRUE(browser->activityView()->isHidden());
    // The page's black background once the engine has drawn its first frame.
    QImage shot;
    const bool drawn = qnvtest::waitUntil(
        [&] {
            shot = Screen::main().hostWidget()->grab().toImage();
            const qreal dpr = shot.devicePixelRatio();
            if (shot.pixelColor(QPointF(300 * dpr, 400 * dpr).toPoint()) != QColor(Qt::black))
                return false;
            // And the links' text near the top of the page.
            for (int y = 70; y < 200; ++y) {
                for (int x = 0; x < 120; ++x) {
                    if (shot.pixelColor(QPointF(x * dpr, y * dpr).toPoint()) != QColor(Qt::black))
                        return true;
                }
            }
            return false;
        });
    EXPECT_TRUE(drawn) << "the page was not drawn";
    saveScreenshot(shot, QStringLiteral("browser_portrait"));

    // Landscape: the page takes the whole width; strip and tool bar go.
    const uitest::FrameTree portrait = uitest::FrameTree::of(navigation()->view());
    Screen::main().setLandscapeWindow(true);
    uitest::drain(20);
    const qreal bar = navigation()->navigationBar()->frame().height();
    EXPECT_EQ(view->frame(), RectF(0, 0, 568, 320 - 20 - bar));
    EXPECT_TRUE(browser->indexView()->isHidden());
    EXPECT_TRUE(browser->toolbar2()->isHidden());
    // The rotation is animated; the page follows once it has ended.
    EXPECT_TRUE(qnvtest::waitUntil([&] { return view->engineView()->width() == 568; }));
    // The page's scroll bar moves from the portrait width to the right edge.
    EXPECT_TRUE(qnvtest::waitUntil(
        [&] {
            shot = Screen::main().hostWidget()->grab().toImage();
            const qreal dpr = shot.devicePixelRatio();
            return shot.pixelColor(QPointF(312 * dpr, 200 * dpr).toPoint()) == QColor(Qt::black);
        }));
    saveScreenshot(shot, QStringLiteral("browser_landscape"));
    Screen::main().setLandscapeWindow(false);
    uitest::drain(20);
    EXPECT_EQ(view->frame(), RectF(0, 0, 320, 437));
    EXPECT_FALSE(browser->indexView()->isHidden());
    EXPECT_EQ(portrait.differences(uitest::FrameTree::of(navigation()->view())), QStringList());

    // Popped and opened on another page: the old page is never shown while
    // the new one loads.
    manager->popToRootView(false);
    uitest::drain();
    EXPECT_EQ(browser->subWebView(), nullptr);
    manager->switchCurView(QnvViewControllerMgr::kBrowserScreen, QVariant());
    browser->loadUrl(QUrl(site + QStringLiteral("/wap/news/other.html")));
    ASSERT_NE(browser->subWebView(), nullptr);
    EXPECT_TRUE(browser->subWebView()->isHidden());
    ASSERT_TRUE(qnvtest::waitUntil([&] { return !browser->subWebView()->isHidden(); }));
}

// A page clicked into holds the keyboard focus and keeps none of the
// window's keys: Ctrl+L turns the window and back, the page shown at the
// window's width each way and as it was after; Escape leaves the page.
TEST_F(BrowserPeerTest, TheWindowsKeysWorkOverAPageThatHasTheFocus)
{
    openPage(QStringLiteral("/wap/news/news/gaoduan/index.html"));
    WebView* view = browser->subWebView();
    auto* engine = qobject_cast<QWebEngineView*>(view->engineView());
    ASSERT_NE(engine, nullptr);
    // How wide the page is shown, in its own pixels.
    const auto shownWidth = [&] { return script(QStringLiteral("window.innerWidth")).toInt(); };
    ASSERT_TRUE(qnvtest::waitUntil([&] { return engine->focusProxy() && shownWidth() == 320; }));
    QWidget* page = engine->focusProxy();
    QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(page->width() / 2, page->height() - 20));
    ASSERT_TRUE(qnvtest::waitUntil([&] { return QApplication::focusWidget() == page; }));

    // A window of the engine's takes the activation as its page loads on
    // the desktop and leaves none of the application's windows active: no
    // shortcut matches then, and the chord comes to the page as a key press.
    {
        QWindow taker;
        taker.show();
        ASSERT_TRUE(qnvtest::waitUntil([&] { return QGuiApplication::focusWindow() == &taker; }));
    }
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    ASSERT_EQ(QGuiApplication::focusWindow(), nullptr);
    QTest::keyClick(page, Qt::Key_L, Qt::ControlModifier);
    ASSERT_TRUE(qnvtest::waitUntil([] { return Screen::main().isLandscapeWindow(); }));
    Screen::main().hostWidget()->activateWindow();
    ASSERT_TRUE(qnvtest::waitUntil([] { return QApplication::activeWindow() == Screen::main().hostWidget(); }));
    EXPECT_TRUE(qnvtest::waitUntil([&] { return engine->width() == 568 && shownWidth() == 568; }))
        << shownWidth();
    // And through the window's shortcut: one turn, back.
    ASSERT_EQ(QApplication::focusWidget(), page);
    QTest::keyClick(page, Qt::Key_L, Qt::ControlModifier);
    ASSERT_TRUE(qnvtest::waitUntil([] { return !Screen::main().isLandscapeWindow(); }));
    EXPECT_TRUE(qnvtest::waitUntil([&] { return engine->width() == 320 && shownWidth() == 320; }))
        << shownWidth();
    EXPECT_EQ(view->pageZoom(), 1.0);

    ASSERT_EQ(QApplication::focusWidget(), page);
    QTest::keyClick(page, Qt::Key_Escape);
    EXPECT_TRUE(qnvtest::waitUntil([&] { return navigation()->topViewController() != browser; }));
}

// The screens are built and shown without loading the web engine; it comes
// with the first page.
// Shown to open another page, the browser asks for that page alone, not
// first again for the one it showed before; shown again by itself, it
// shows that page again.
TEST_F(BrowserPeerTest, OpenedForAnotherPageTheBrowserAsksForThatPageAlone)
{
    const QString first = QStringLiteral("/links/frame.html");
    const QString second = QStringLiteral("/links/index.html");
    openPage(first);
    const qsizetype served = servedPaths().count(first);
    manager->popToRootView(false);
    uitest::drain();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    manager->switchCurView(QnvViewControllerMgr::kBrowserScreen, QVariant());
    browser->loadUrl(QUrl(QStringLiteral("%1%2").arg(site, second)));
    ASSERT_NE(browser->subWebView(), nullptr);
    EXPECT_EQ(browser->subWebView()->loadsAsked(), 1);
    ASSERT_TRUE(qnvtest::waitUntil([&] {
        WebView* view = browser->subWebView();
        return view && !view->isHidden() && view->url().path() == second;
    }));
    EXPECT_EQ(browser->subWebView()->loadsAsked(), 1);
    EXPECT_EQ(servedPaths().count(first), served);

    // Left and shown again by itself: its page again.
    manager->popToRootView(false);
    uitest::drain();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    manager->switchCurView(QnvViewControllerMgr::kBrowserScreen, QVariant());
    EXPECT_TRUE(qnvtest::waitUntil([&] {
        WebView* view = browser->subWebView();
        return view && !view->isHidden() && view->url().path() == second;
    }));
}

TEST_F(BrowserPeerTest, WebEngineComesWithTheFirstPage)
{
    // The engine, once open, stays for the process: after an earlier case of
    // this run opened it, the case is measured in a process of its own.
    if (WebView::isEngineLoaded()) {
        EXPECT_TRUE(passesAloneInANewProcess());
        return;
    }
    manager->switchCurView(QnvViewControllerMgr::kBrowserScreen, QVariant());
    uitest::drain(20);
    EXPECT_EQ(browser->subWebView(), nullptr);
    EXPECT_FALSE(anyWebEngineView());
    const qint64 before = qnvtest::residentBytes();
    openPage(QStringLiteral("/links/index.html"));
    uitest::drain(20);
    const qint64 after = qnvtest::residentBytes();
    RecordProperty("resident_kb_before_first_page", int(before / 1024));
    RecordProperty("resident_kb_after_first_page", int(after / 1024));
    std::fprintf(stderr, "resident memory: %lld kB before the first page, %lld kB after\n",
                 static_cast<long long>(before / 1024), static_cast<long long>(after / 1024));
    EXPECT_LT(before, 80LL * 1024 * 1024);
    EXPECT_TRUE(anyWebEngineView());
}

} // namespace

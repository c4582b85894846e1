// The web view: every navigation is offered to the delegate first, hosts
// off the allowed list are refused, telephone links go to the stand-in, the
// page reports its height, and a page that cannot be loaded is replaced by
// the view's own page whose 重试 loads it again.

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/KeyNavigation.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/ui/web/WebView.h"

#include "UiTestSupport.h"

#include <QtCore/QScopeGuard>
#include <QtGui/QWindow>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <utility>

namespace {

using qnvtest::waitUntil;

class WebRecorder : public WebViewDelegate {
public:
    struct Offer {
        QUrl url;
        WebNavigationType type;
    };
    QList<Offer> offers;
    int finished = 0;
    QStringList failures;
    bool refuseLinks = false;

    bool shouldStartLoad(WebView&, const QUrl& url, WebNavigationType type) override
    {
        offers.append({url, type});
        return !(refuseLinks && type == WebNavigationType::LinkClicked);
    }
    void didFinishLoad(WebView&) override { ++finished; }
    void didFailLoad(WebView&, const QString& error) override { failures.append(error); }
};

// A loopback port nobody listens on, kept ours: bound but not listening, it
// refuses every connection, and no other process (tests run side by side)
// can take it before a LoopbackSite opens it.
class ClosedPort {
public:
    ClosedPort()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), length) != 0
            || ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            ADD_FAILURE() << "no loopback port to reserve";
            return;
        }
        m_port = ntohs(address.sin_port);
    }
    ~ClosedPort()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    ClosedPort(const ClosedPort&) = delete;
    ClosedPort& operator=(const ClosedPort&) = delete;
    [[nodiscard]] quint16 port() const { return m_port; }
    // Hands the socket over, listening (-1 if it cannot listen).
    int openListening()
    {
        if (m_fd < 0 || ::listen(m_fd, SOMAXCONN) != 0)
            return -1;
        return std::exchange(m_fd, -1);
    }

private:
    int m_fd = -1;
    quint16 m_port = 0;
};

// A loopback HTTP server on a port: with a page, it answers every request
// with it; without one it takes the connection and never answers.
class LoopbackSite {
public:
    bool listen(quint16 port, const QByteArray& page)
    {
        serve(page);
        return m_server.listen(QHostAddress::LocalHost, port);
    }
    // Opens the port kept closed until now.
    bool listen(ClosedPort& closed, const QByteArray& page)
    {
        serve(page);
        const int fd = closed.openListening();
        if (fd >= 0 && m_server.setSocketDescriptor(fd))
            return true;
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    [[nodiscard]] quint16 port() const { return m_server.serverPort(); }
    int connections = 0;

private:
    void serve(const QByteArray& page)
    {
        m_page = page;
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                ++connections;
                m_open.append(socket);
                if (m_page.isEmpty())
                    continue;
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    socket->readAll();
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: "
                                  + QByteArray::number(m_page.size()) + "\r\nConnection: close\r\n\r\n" + m_page);
                    socket->disconnectFromHost();
                });
            }
        });
    }
    QTcpServer m_server;
    QByteArray m_page;
    QList<QTcpSocket*> m_open;
};


bool showsText(View* root, const QString& text)
{
    if (!root || root->isHidden())
        return false;
    if (auto* label = dynamic_cast<Label*>(root); label && label->text() == text)
        return true;
    for (View* child : root->subviews()) {
        if (showsText(child, text))
            return true;
    }
    return false;
}

class WebViewTest : public uitest::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        window = makeWindow();
        web = new WebView(RectF(0, 64, 320, 400));
        web->setDelegate(&recorder);
        window->addSubview(web);
        web->layoutIfNeeded();
    }
    void load(const QString& body)
    {
        const int before = recorder.finished;
        web->loadHTMLString(QStringLiteral("<html><body style='margin:0'>%1</body></html>").arg(body),
                            QUrl(QStringLiteral("http://m.example.com/news/")));
        ASSERT_TRUE(waitUntil([&] { return recorder.finished > before; }));
    }
    void click(const QString& id)
    {
        web->evaluateJavaScript(QStringLiteral("document.getElementById('%1').click()").arg(id));
    }
    // The value of a script in the page (waited for).
    QString pageValue(const QString& script)
    {
        QVariant value;
        bool done = false;
        web->evaluateJavaScript(script, [&](const QVariant& result) {
            value = result;
            done = true;
        });
        waitUntil([&] { return done; });
        return value.toString();
    }
    // Until the page (its scripts on) has drawn its frames: the engine drops
    // a key that comes before.
    void waitForFrames()
    {
        web->evaluateJavaScript(QStringLiteral(
            "window.drawn=0;requestAnimationFrame(function(){requestAnimationFrame(function(){drawn=1;});})"));
        ASSERT_TRUE(waitUntil([&] { return pageValue(QStringLiteral("String(window.drawn)")) == u"1"; }));
    }
    Window* window = nullptr;
    WebView* web = nullptr;
    WebRecorder recorder;
};

TEST_F(WebViewTest, AnHtmlStringOffersItsBaseUrlAndReportsThePageHeight)
{
    load(QStringLiteral("<div style='height:1500px'>tall</div>"));
    ASSERT_FALSE(recorder.offers.isEmpty());
    EXPECT_EQ(recorder.offers.first().url, QUrl(QStringLiteral("http://m.example.com/news/")));
    EXPECT_EQ(recorder.offers.first().type, WebNavigationType::Other);
    ASSERT_TRUE(waitUntil([&] { return web->pageHeight() >= 1500; }));
    EXPECT_FALSE(web->canGoBack());
}

TEST_F(WebViewTest, TheDelegateCanCancelALinkAndThePageStays)
{
    load(QStringLiteral("<a id='go' href='http://m.example.com/detail?id=7'>go</a>"));
    recorder.refuseLinks = true;
    recorder.offers.clear();
    click(QStringLiteral("go"));
    ASSERT_TRUE(waitUntil([&] { return !recorder.offers.isEmpty(); }));
    EXPECT_EQ(recorder.offers.first().url, QUrl(QStringLiteral("http://m.example.com/detail?id=7")));
    EXPECT_EQ(recorder.offers.first().type, WebNavigationType::LinkClicked);
    uitest::drain(20);
    EXPECT_EQ(web->url(), QUrl(QStringLiteral("http://m.example.com/news/")));  // still the string's page
    EXPECT_FALSE(web->isShowingFailure());
}

TEST_F(WebViewTest, HostsOffTheListAreRefused)
{
    web->setAllowedHosts({QStringLiteral("example.com")});
    EXPECT_TRUE(web->isHostAllowed(QUrl(QStringLiteral("http://m.example.com/"))));
    EXPECT_TRUE(web->isHostAllowed(QUrl(QStringLiteral("https://EXAMPLE.com/"))));
    EXPECT_FALSE(web->isHostAllowed(QUrl(QStringLiteral("http://example.com.evil.net/"))));
    EXPECT_FALSE(web->isHostAllowed(QUrl(QStringLiteral("http://badexample.com/"))));
    load(QStringLiteral("<a id='away' href='http://other.net/'>away</a>"));
    click(QStringLiteral("away"));
    ASSERT_TRUE(waitUntil([&] { return recorder.failures.contains(QStringLiteral("host not allowed")); }));
    EXPECT_EQ(web->url(), QUrl(QStringLiteral("http://m.example.com/news/")));
    uitest::drain(20);
    EXPECT_FALSE(web->isShowingFailure()) << "a refused link leaves the page shown";
}

TEST_F(WebViewTest, AnAddressThatRefusesGetsTheViewsOwnPageAndRetryLoadsIt)
{
    ClosedPort closed;
    const QUrl address(QStringLiteral("http://127.0.0.1:%1/news/today.html").arg(closed.port()));
    web->loadRequest(address);
    ASSERT_TRUE(waitUntil([&] { return web->isShowingFailure(); }));
    EXPECT_FALSE(recorder.failures.isEmpty());
    EXPECT_EQ(web->failedUrl(), address);
    EXPECT_TRUE(showsText(web->failureView(), QStringLiteral("网页无法打开")));
    EXPECT_TRUE(showsText(web->failureView(), QStringLiteral("127.0.0.1")));
    // The engine's own (English) error page stays hidden under it.
    EXPECT_FALSE(web->engineView()->isVisible());
    EXPECT_EQ(web->failureView()->frame(), web->bounds());

    // The site is back: a click on 重试 loads the same address.
    LoopbackSite site;
    ASSERT_TRUE(site.listen(closed, "<html><head><title>today</title></head><body>news</body></html>"));
    const int finished = recorder.finished;
    uitest::Finger finger;
    Button* retry = web->retryButton();
    ASSERT_NE(retry, nullptr);
    uitest::drain();
    finger.tap(uitest::screenPoint(retry, rectCenter(retry->bounds())));
    ASSERT_TRUE(waitUntil([&] { return recorder.finished > finished; }));
    EXPECT_GT(site.connections, 0);
    EXPECT_FALSE(web->isShowingFailure());
    EXPECT_TRUE(web->engineView()->isVisible());
    EXPECT_EQ(web->url(), address);
    EXPECT_EQ(web->title(), QStringLiteral("today"));
}

// A page wider than the view is zoomed out to the view's width, and the
// zoom follows the width both ways: wider, less (never beyond the page's own
// size); back, as it was.
TEST_F(WebViewTest, AWidePageFitsTheWidthEachWayAndComesBackAsItWas)
{
    web->setScalesPageToFit(true);
    load(QStringLiteral("<div style='width:640px;height:50px'>wide</div>"));
    const auto zoomBecomes = [&](qreal zoom) {
        return waitUntil([&] { return qAbs(web->pageZoom() - zoom) < 0.002; });
    };
    EXPECT_TRUE(zoomBecomes(0.5)) << web->pageZoom();
    for (const qreal width : {568.0, 800.0, 320.0}) {
        web->setFrame(RectF(0, 64, width, 400));
        web->layoutIfNeeded();
        EXPECT_TRUE(zoomBecomes(qMin(1.0, width / 640))) << width << ": " << web->pageZoom();
    }
}

// A load that hangs and is stopped (a screen's time-out) shows the same page.
TEST_F(WebViewTest, AStoppedLoadThatNeverAnsweredShowsTheFailurePage)
{
    LoopbackSite silent;
    ASSERT_TRUE(silent.listen(0, QByteArray()));
    web->loadRequest(QUrl(QStringLiteral("http://127.0.0.1:%1/slow.html").arg(silent.port())));
    ASSERT_TRUE(waitUntil([&] { return silent.connections > 0 && web->isLoading(); }));
    EXPECT_FALSE(web->isShowingFailure());
    web->stopLoading();
    ASSERT_TRUE(waitUntil([&] { return web->isShowingFailure(); }));
    EXPECT_TRUE(showsText(web->failureView(), QStringLiteral("127.0.0.1")));
}

// The first page of a view: the wheel turns in the middle of the view, the
// engine's widget out of sight, from the load's start until its end, with
// the page or with the failure page; later loads show the page they replace.
TEST_F(WebViewTest, TheWheelTurnsUntilTheFirstPageOrItsFailureShows)
{
    EXPECT_EQ(web->loadingIndicator(), nullptr);
    const int finished = recorder.finished;
    web->loadHTMLString(QStringLiteral("<html><body>news</body></html>"), QUrl(QStringLiteral("http://m.example.com/")));
    ActivityIndicatorView* wheel = web->loadingIndicator();
    ASSERT_NE(wheel, nullptr);
    EXPECT_TRUE(wheel->isVisible());
    EXPECT_TRUE(wheel->isAnimating());
    EXPECT_EQ(wheel->center(), rectCenter(web->bounds()));
    ASSERT_NE(web->engineView(), nullptr);
    EXPECT_FALSE(web->engineView()->isVisible());
    ASSERT_TRUE(waitUntil([&] { return recorder.finished > finished; }));
    EXPECT_FALSE(wheel->isVisible());
    EXPECT_FALSE(wheel->isAnimating());
    EXPECT_TRUE(web->engineView()->isVisible());
    web->loadHTMLString(QStringLiteral("<html><body>more</body></html>"), QUrl(QStringLiteral("http://m.example.com/")));
    EXPECT_FALSE(wheel->isVisible());
    EXPECT_TRUE(web->engineView()->isVisible());

    // A first load that never answers, stopped: the failure page takes the
    // wheel's place.
    LoopbackSite silent;
    ASSERT_TRUE(silent.listen(0, QByteArray()));
    auto* other = new WebView(RectF(0, 64, 320, 400));
    window->addSubview(other);
    other->loadRequest(QUrl(QStringLiteral("http://127.0.0.1:%1/slow.html").arg(silent.port())));
    ASSERT_TRUE(waitUntil([&] { return silent.connections > 0 && other->isLoading(); }));
    ASSERT_NE(other->loadingIndicator(), nullptr);
    EXPECT_TRUE(other->loadingIndicator()->isVisible());
    other->stopLoading();
    ASSERT_TRUE(waitUntil([&] { return other->isShowingFailure(); }));
    EXPECT_FALSE(other->loadingIndicator()->isVisible());
}

// The keyboard alone: Tab from the screen gives the page the focus on its
// first link (Shift+Tab on its last), Tab and Shift+Tab walk its links, one
// each, and past either end the screen's other stops take the keys. A page that failed is
// passed by: Tab rings its 重试, and Enter loads the page again.
TEST_F(WebViewTest, TabTakesThePageAmongTheScreensStops)
{
    load(QStringLiteral("<a id='first' href='http://m.example.com/a1'>one</a>"
                        "<p>text</p><a id='second' href='http://m.example.com/a2'>two</a>"));
    QWidget* host = Screen::main().hostWidget();
    host->activateWindow();
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == host; }));
    const auto focused = [&] { return pageValue(QStringLiteral("document.activeElement ? document.activeElement.id : ''")); };

    auto* other = new Button(Button::Type::Custom);
    other->setTitle(QStringLiteral("其他"));
    other->setFrame(RectF(10, 500, 100, 30));
    window->addSubview(other);
    const auto inPage = [&] { return web->engineView()->isAncestorOf(QApplication::focusWidget()); };

    QTest::keyClick(host, Qt::Key_Tab);
    ASSERT_TRUE(waitUntil([&] { return focused() == QStringLiteral("first"); })) << qPrintable(focused());
    EXPECT_EQ(keynav::selectedView(), web);
    EXPECT_TRUE(inPage());
    // Each key moves one link, whatever the one before left still on its way.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(waitUntil([&] { return focused() == QStringLiteral("second"); })) << qPrintable(focused());
    // Past the last link: the screen's next stop.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(waitUntil([&] { return keynav::selectedView() == other; }));
    EXPECT_EQ(QApplication::focusWidget(), host);
    // Shift+Tab comes back in on the last link, then walks back to the first
    // and on out of the page.
    QTest::keyClick(host, Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(waitUntil([&] { return keynav::selectedView() == web && inPage() && focused() == QStringLiteral("second"); }))
        << qPrintable(focused());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(waitUntil([&] { return focused() == QStringLiteral("first"); })) << qPrintable(focused());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(waitUntil([&] { return keynav::selectedView() == other; }));
    EXPECT_EQ(QApplication::focusWidget(), host);

    ClosedPort closed;
    web->loadRequest(QUrl(QStringLiteral("http://127.0.0.1:%1/news/today.html").arg(closed.port())));
    ASSERT_TRUE(waitUntil([&] { return web->isShowingFailure(); }));
    keynav::clearSelection();
    QTest::keyClick(host, Qt::Key_Tab);
    EXPECT_EQ(keynav::selectedView(), web->retryButton());
    LoopbackSite site;
    ASSERT_TRUE(site.listen(closed, "<html><body>news</body></html>"));
    const int finished = recorder.finished;
    QTest::keyClick(host, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return recorder.finished > finished; }));
    EXPECT_FALSE(web->isShowingFailure());
}

// Space on the link Tab ringed follows it, as Enter does, also on a page
// taller than the view, which the engine would scroll instead; any other
// stop takes it as the engine gives it (a field gets a space, a box is
// ticked). Nothing opens under the page, and the page does not move. The
// same with the page's own scripts off (a page not trusted), where only its
// style tells where its focus is and what its field holds, and the height
// it reports that it has drawn.
TEST_F(WebViewTest, SpaceFollowsTheRingedLinkAsEnterDoes)
{
    load(QStringLiteral("<input id='field'><input type='checkbox' id='box'>"
                        "<a id='first' href='http://m.example.com/a1'>one</a>"
                        "<div style='height:3000px'>tall</div>"));
    waitForFrames();
    QWidget* host = Screen::main().hostWidget();
    host->activateWindow();
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == host; }));
    const auto focused = [&] { return pageValue(QStringLiteral("document.activeElement ? document.activeElement.id : ''")); };
    const auto field = [&] { return pageValue(QStringLiteral("document.getElementById('field').value")); };
    int opened = 0;
    keynav::setTypingTarget([&] { return ++opened, false; });
    const std::unique_ptr<void, void (*)(void*)> noTarget(host, [](void*) { keynav::setTypingTarget({}); });
    recorder.refuseLinks = true;
    recorder.offers.clear();

    QTest::keyClick(host, Qt::Key_Tab);
    ASSERT_TRUE(waitUntil([&] { return focused() == QStringLiteral("field"); })) << qPrintable(focused());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_X);
    ASSERT_TRUE(waitUntil([&] { return field() == QStringLiteral("x"); })) << qPrintable(field());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_TRUE(waitUntil([&] { return field() == QStringLiteral("x "); })) << qPrintable(field());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(waitUntil([&] { return focused() == QStringLiteral("box"); })) << qPrintable(focused());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_TRUE(waitUntil([&] { return pageValue(QStringLiteral("String(document.getElementById('box').checked)"))
                                    == QStringLiteral("true"); }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(waitUntil([&] { return focused() == QStringLiteral("first"); })) << qPrintable(focused());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return !recorder.offers.isEmpty(); }));
    EXPECT_EQ(recorder.offers.first().url, QUrl(QStringLiteral("http://m.example.com/a1")));
    EXPECT_EQ(recorder.offers.first().type, WebNavigationType::LinkClicked);
    EXPECT_EQ(pageValue(QStringLiteral("String(window.scrollY)")), QStringLiteral("0")) << "Space scrolled the page";
    EXPECT_EQ(focused(), QStringLiteral("first")) << "the link lost the focus";

    // The page grows as its field takes the focus (1500), holds text (3000),
    // and as its link takes the focus (9000 in all).
    web->setJavaScriptEnabled(false);
    load(QStringLiteral("<style>#probe:focus{display:block;height:1500px}"
                        "#probe:not(:placeholder-shown){display:block;height:3000px}"
                        "#second:focus{display:inline-block;height:6000px}</style>"
                        "<input id='probe' placeholder='p'><a id='second' href='http://m.example.com/a2'>two</a>"));
    keynav::clearSelection();
    host->setFocus();
    recorder.offers.clear();
    const auto grownTo = [&](qreal low, qreal high) {
        return waitUntil([&] { return web->pageHeight() >= low && web->pageHeight() < high; });
    };
    ASSERT_TRUE(grownTo(0, 1500)) << web->pageHeight();
    QTest::keyClick(host, Qt::Key_Tab);
    ASSERT_TRUE(grownTo(1500, 3000)) << web->pageHeight();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_X);
    ASSERT_TRUE(grownTo(3000, 6000)) << web->pageHeight();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(grownTo(9000, 20000)) << web->pageHeight();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return !recorder.offers.isEmpty(); }));
    EXPECT_EQ(recorder.offers.first().url, QUrl(QStringLiteral("http://m.example.com/a2")));
    EXPECT_EQ(opened, 0) << "Space went on to the screen under the page";
}

// On the page's screen: a character typed while the page has the keys
// opens the screen that takes typing (as the code search slides in over a
// market screen), a Space on a stop that is no link, with nothing to
// scroll, stays the page's; back on the page, the link it had ringed is
// ringed again and Enter follows it.
TEST_F(WebViewTest, BackOnThePageItsRingedLinkHasTheKeysAgain)
{
    auto* screen = new ViewController();
    auto* stack = new NavigationController(screen);
    window->setRootViewController(stack);
    // The page goes with its stack, before its delegate does.
    const auto gone = qScopeGuard([&] {
        window->setRootViewController(nullptr);
        delete stack;
    });
    web->removeFromSuperview();
    screen->view()->addSubview(web);
    load(QStringLiteral("<a id='first' href='http://m.example.com/a1'>one</a> <span id='note' tabindex='0'>note</span>"));
    waitForFrames();
    QWidget* host = Screen::main().hostWidget();
    host->activateWindow();
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == host; }));
    const auto focused = [&] { return pageValue(QStringLiteral("document.activeElement ? document.activeElement.id : ''")); };
    const auto ringed = [&] {
        return web->engineView()->isAncestorOf(QApplication::focusWidget())
            && pageValue(QStringLiteral("document.activeElement.matches(':focus') ? document.activeElement.id : ''"))
            == QStringLiteral("first");
    };
    QPointer<TextField> field;
    keynav::setTypingTarget([&] {
        auto* search = new ViewController();
        field = new TextField(RectF(10, 10, 200, 30));
        search->view()->addSubview(field);
        View::setAnimationsEnabled(true);
        stack->pushViewController(search, true);
        return true;
    });
    const std::unique_ptr<void, void (*)(void*)> noTarget(host, [](void*) { keynav::setTypingTarget({}); });
    recorder.refuseLinks = true;
    recorder.offers.clear();

    QTest::keyClick(host, Qt::Key_Tab);
    ASSERT_TRUE(waitUntil([&] { return focused() == QStringLiteral("first"); })) << qPrintable(focused());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(waitUntil([&] { return focused() == QStringLiteral("note"); })) << qPrintable(focused());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(waitUntil([&] { return focused() == QStringLiteral("first"); })) << qPrintable(focused());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_X);
    // Slid in, the page's screen gone from the window.
    ASSERT_TRUE(waitUntil([&] { return field && field->window() && !web->window(); }));
    EXPECT_EQ(field->text(), QStringLiteral("x")) << "the Space the page gave back was typed";

    QTest::keyClick(host, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return stack->topViewController() == screen && web->window() && !(field && field->window()); }));
    EXPECT_TRUE(waitUntil(ringed)) << qPrintable(focused());
    EXPECT_EQ(keynav::selectedView(), web);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !recorder.offers.isEmpty(); }));
    EXPECT_EQ(recorder.offers.first().url, QUrl(QStringLiteral("http://m.example.com/a1")));
    EXPECT_EQ(recorder.offers.first().type, WebNavigationType::LinkClicked);
}

// A right click in a page opens the window's menu, as it does on every
// other screen, not the engine's own menu of page actions.
TEST_F(WebViewTest, ARightClickInAPageOpensTheWindowsMenu)
{
    // The page notes the presses and menu events it sees: a menu that never
    // opens then says whether the engine's page had the click.
    load(QStringLiteral("<p style='height:300px'>text</p>"
                        "<script>document.onmousemove=function(){document.title='pointed';};"
                        "window.seen='';"
                        "document.onmousedown=function(e){window.seen+=' down'+e.button;};"
                        "document.onmouseup=function(e){window.seen+=' up'+e.button;};"
                        "document.oncontextmenu=function(){window.seen+=' menu';};</script>"));
    QWindow* desktop = Screen::main().hostWidget()->windowHandle();
    ASSERT_NE(desktop, nullptr);
    // As the desktop delivers it: to the window, the pointer first moved
    // over the page (the engine takes no press where no pointer came).
    const QPoint at = uitest::screenPoint(web, PointF(100, 100)).toPoint();
    QTest::mouseMove(desktop, at);
    ASSERT_TRUE(waitUntil([&] { return pageValue(QStringLiteral("document.title")) == u"pointed"; }));
    const QStringList entries = uitest::popupMenuEntries([&] {
        QTest::mousePress(desktop, Qt::RightButton, Qt::NoModifier, at);
        QTest::mouseRelease(desktop, Qt::RightButton, Qt::NoModifier, at);
    });
    EXPECT_EQ(entries, (QStringList{QStringLiteral("横屏/竖屏"), QStringLiteral("退出")}))
        << "the page saw:" << qPrintable(pageValue(QStringLiteral("window.seen")));
}

// A frame of another site, whose document the page's script cannot reach:
// Tab reaching it goes on into its links at once (the engine walks them),
// one a key, and out past them; Shift+Tab likewise back.
TEST_F(WebViewTest, TabEntersAFrameOfAnotherSiteAtOnce)
{
    LoopbackSite other;
    ASSERT_TRUE(other.listen(0, "<html><body><a id='in1' href='/x1'>in one</a> <a id='in2' href='/x2'>in two</a>"
                                "<script>document.addEventListener('focusin',function(e){"
                                "parent.postMessage(e.target.id,'*');});parent.postMessage('ready','*');"
                                "</script></body></html>"));
    // The page hears from the frame that it is there and each of its links
    // that takes the focus.
    load(QStringLiteral("<a id='first' href='http://m.example.com/a1'>one</a>"
                        "<iframe id='frame' src='http://127.0.0.1:%1/' style='width:300px;height:80px'></iframe>"
                        "<a id='last' href='http://m.example.com/a2'>two</a><script>window.inner='';window.ready=0;"
                        "addEventListener('message',function(e){if(e.data=='ready')ready=1;else inner+=e.data+',';});"
                        "</script>")
             .arg(other.port()));
    const auto where = [&] {
        return pageValue(QStringLiteral("(document.activeElement ? document.activeElement.id : '') + ' ' + inner"));
    };
    ASSERT_TRUE(waitUntil([&] { return pageValue(QStringLiteral("String(ready)")) == u"1"; }));
    QWidget* host = Screen::main().hostWidget();
    host->activateWindow();
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == host; }));
    QTest::keyClick(host, Qt::Key_Tab);
    ASSERT_TRUE(waitUntil([&] { return where() == u"first "; })) << qPrintable(where());
    const struct {
        Qt::Key key;
        const char* then;  // the page's focus, and the frame's links focused so far
    } keys[] = {
        {Qt::Key_Tab, "frame in1,"},
        {Qt::Key_Tab, "frame in1,in2,"},
        {Qt::Key_Tab, "last in1,in2,"},
        {Qt::Key_Backtab, "frame in1,in2,in2,"},
        {Qt::Key_Backtab, "frame in1,in2,in2,in1,"},
        {Qt::Key_Backtab, "first in1,in2,in2,in1,"},
    };
    for (const auto& step : keys) {
        QTest::keyClick(QApplication::focusWidget(), step.key,
                        step.key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        ASSERT_TRUE(waitUntil([&] { return where() == QLatin1String(step.then); }))
            << step.then << ", not " << qPrintable(where());
    }
}

TEST_F(WebViewTest, TelephoneLinksGoToTheCallStandIn)
{
    load(QStringLiteral("<a id='call' href='tel:95555'>call</a>"));
    click(QStringLiteral("call"));
    ASSERT_TRUE(waitUntil([] { return !AlertView::visibleAlerts().isEmpty(); }));
    EXPECT_EQ(recorder.offers.last().url, QUrl(QStringLiteral("tel:95555")));
    EXPECT_EQ(AlertView::visibleAlerts().first()->title(), QStringLiteral("95555"));
    AlertView::visibleAlerts().first()->dismissWithClickedButtonIndex(0, false);
}

} // namespace

namespace {

// The engine comes with a view's first page: a view made, laid out,
// stopped, reloaded or blanked has none (and opens none), and answers as an
// empty page would.
TEST_F(WebViewTest, AViewHasNoEngineUntilItsFirstPage)
{
    EXPECT_EQ(web->engineView(), nullptr);
    web->stopLoading();
    web->reload();
    web->goBack();
    web->loadHTMLString(QString(), QUrl());
    uitest::drain(5);
    EXPECT_EQ(web->engineView(), nullptr);
    EXPECT_TRUE(web->url().isEmpty());
    EXPECT_FALSE(web->canGoBack());
    EXPECT_TRUE(recorder.offers.isEmpty());

    load(QStringLiteral("<p id='t'>text</p>"));
    ASSERT_NE(web->engineView(), nullptr);
    EXPECT_TRUE(WebView::isEngineLoaded());
    EXPECT_EQ(web->engineView()->geometry().size(), QSize(320, 400)) << "the page fills the view";
}

} // namespace

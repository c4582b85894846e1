// The web view: every navigation is offered to the delegate first, hosts
// off the allowed list are refused, telephone links go to the stand-in, and
// the page reports its height.

#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "platform/ui/web/WebView.h"

#include "UiTestSupport.h"

#include <gtest/gtest.h>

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

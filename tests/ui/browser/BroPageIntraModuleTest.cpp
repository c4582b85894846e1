// The in-page links: every module tail calls its opener (after the queue
// clearing and pop to the home screen it asks for), the markers, the signed
// pages, the links that leave the application, and the home panel that only
// keeps its own news page.

#include "../home/HomeTestSupport.h"

#include "market/model/UserPower.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/MessageComposeViewController.h"
#include "ui/browser/BroPageController.h"
#include "ui/browser/BrowserScreens.h"
#include "ui/home/FunctionRouter.h"

#include <QtCore/QUrlQuery>

#include <functional>

using namespace hometest;

namespace {

// Module links are this address plus a tail, such as "/12" or "/33?" followed by an address.
const QString kPage = QStringLiteral("https://info.shuoheng.example/wap/links/m");

// Screens of their own class, so that looking one up on the stack finds no other fake.
class BindScreen : public FakeScreen {
public:
    BindScreen() : FakeScreen(QStringLiteral("bind")) {}
};
class VerifyScreen : public FakeScreen {
public:
    VerifyScreen() : FakeScreen(QStringLiteral("verify")) {}
};

// Presses the button through its touch event, so the alert takes the same path as for a user's
// tap.
void tap(AlertView* alert, int index)
{
    // ASSERT leaves this function alone: with a missing button the test is marked failed, but the
    // caller goes on.
    ASSERT_NE(alert->buttonAtIndex(index), nullptr);
    alert->buttonAtIndex(index)->sendActionsForControlEvents(Control::TouchUpInside);
}

// Tests what callIntraModule() does with an address. Where a link should equal a direct call, the
// test runs both from the state start() makes and compares their snapshot() texts, so the expected
// effects need not be spelled out.
class IntraModuleTest : public HomeTest {
protected:
    void SetUp() override
    {
        // The engine's news site and the build's information site agree.
        qputenv("QNV_NEWS_SITE", "https://info.shuoheng.example");
        HomeTest::SetUp();
        // Time moves under the test's control from here on; settle() is what lets delayed requests
        // fall due.
        clock = std::make_unique<FakeClock>(QDateTime(QDate(2014, 3, 5), QTime(9, 7)));
        // The names are what stack() reports: "root" for index 0, and "s4" for index 4 from the
        // loop below.
        registerFake(0, QStringLiteral("root"));
        for (int index : {1, 3, 4, 5, 7, 11, 12})
            registerFake(index, QStringLiteral("s%1").arg(index));
        registerBrowserScreens();
        // Registers a builder that makes a new fake at each opening and logs the argument it got,
        // so snapshot() can tell two openings of one screen apart by argument. The lambda keeps
        // the bare pointer name, so pass a string literal.
        const auto perOpening = [](ScreenClass kind, const char* name) {
            ScreenRegistry::registerScreen<FakeScreen>(kind, [name](const QVariant& argument) {
                auto* screen = new FakeScreen(QString::fromLatin1(name));
                screen->log << QStringLiteral("made %1").arg(argument.toString());
                return screen;
            });
        };
        perOpening(ScreenClass::SystemSettingsController, "settings");
        perOpening(ScreenClass::StockAttentionViewController, "attention");
        perOpening(ScreenClass::RecommandController, "recommand");
        ScreenRegistry::registerScreen<BindScreen>(ScreenClass::RegistController,
                                                   [](const QVariant&) { return new BindScreen(); });
        ScreenRegistry::registerScreen<VerifyScreen>(ScreenClass::VerifyCodeController,
                                                     [](const QVariant&) { return new VerifyScreen(); });
        perOpening(ScreenClass::KeypadController, "search");
        // Comes after the registrations, so that the screens are made from the classes and
        // builders registered above.
        manager = show();
        browser = dynamic_cast<BroPageController*>(manager->screenAt(QnvViewControllerMgr::kBrowserScreen));
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests use browser
        // without checking it.
        ASSERT_NE(browser, nullptr);
        // Records the address instead of handing it to the platform, and reports it as opened. The
        // handler captures this, so TearDown has to remove it.
        Application::shared().setExternalUrlHandler([this](const QUrl& url) {
            opened << url;
            return true;
        });
    }
    void TearDown() override
    {
        Application::shared().setExternalUrlHandler({});
        // The fake clock ends before the base fixture, the reverse of the order in SetUp.
        clock.reset();
        HomeTest::TearDown();
        qunsetenv("QNV_NEWS_SITE");
    }

    void settle()
    {
        // Just past the router's delay, so a request put off by an opener is due when the drain
        // runs.
        clock->advance(FunctionRouter::kRequestDelay + 0.01);
        uitest::drain();
    }
    // The browser screen on top of the home screen, one request queued, no
    // alerts, logs or usage records.
    void start()
    {
        // Pops first, so that each run builds its stack from the home screen whatever the run
        // before left open.
        manager->popToRootView(false);
        uitest::drain();
        // Index 0 is the button the cancelling test uses to decline, so clearing alerts away
        // confirms nothing.
        for (AlertView* alert : AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndex(0, false);
        uitest::drain();
        for (int index = 0; index < QnvViewControllerMgr::kScreenCount; ++index) {
            // Slots without a fake, such as the browser's, give null and are passed over.
            if (FakeScreen* screen = fake(index))
                screen->log.clear();
        }
        engine()->accountCommList.clear();
        trading.calls.clear();
        opened.clear();
        manager->switchCurView(QnvViewControllerMgr::kBrowserScreen, QVariant());
        // Requests put off by the switch must reach the queue before it is cleared, or they would
        // turn up later in a snapshot.
        settle();
        clearQueue();
        // The queued request is a probe: a link that clears the queue loses it, one that does not
        // keeps it, and the queue part of snapshot() shows the difference.
        engine()->requestSecuritySData(QStringLiteral("SH600000"));
    }
    // What a link or an opener left behind.
    QString snapshot()
    {
        // Delayed effects have to land before anything is read.
        settle();
        QStringList top;
        // The last log entry is the latest thing the top screen was told. A top screen that is no
        // fake, or has an empty log, leaves this part blank.
        if (auto* screen = dynamic_cast<FakeScreen*>(navigation()->topViewController()); screen && !screen->log.isEmpty())
            top << screen->log.last();
        QStringList types;
        for (int type : queuedTypes())
            types << QString::number(type);
        // The arg() call with several strings replaces all the markers in one pass, so a percent
        // sign inside an address or alert text is not taken for a marker. Two snapshots are equal
        // when stack, top entry, queue, alerts, trading calls and page all agree.
        return QStringLiteral("stack %1 | top %2 | queue %3 | alerts %4 | trading %5 | page %6")
            .arg(stack().join(u','), top.join(u','), types.join(u','), alertMessages().join(u','),
                 trading.calls.join(u','), browser->m_url());
    }
    // The second argument, true, marks a link the user tapped; tests pass false for other loads. A
    // result of true lets the page load, false means the link has been dealt with and the web view
    // must not load it.
    bool link(const QString& address) { return browser->callIntraModule(address, true); }
    // The function ids in the order they were recorded since start() emptied the list.
    QList<int> usages() const
    {
        QList<int> ids;
        for (const auto& item : DataEngine::Instance()->accountCommList)
            ids.append(item.funcId);
        return ids;
    }

    std::unique_ptr<FakeClock> clock;
    QnvViewControllerMgr* manager = nullptr;
    BroPageController* browser = nullptr;
    // Addresses that reached the external handler; empty as long as nothing has left the
    // application.
    QList<QUrl> opened;
};

// Runs every case twice, by link and by direct call, and expects equal snapshots. This checks the
// routing and the steps around it, not what the opener itself does.
TEST_F(IntraModuleTest, EveryModuleTailCallsItsOpener)
{
    FunctionRouter& r = FunctionRouter::Instance();
    // Hides the fixture's clearQueue() within this test; the cases below call this one.
    const auto clearQueue = [] { NetDataComm::Instance()->clearRequestQueue(true); };
    const auto toRoot = [this] { manager->popToRootView(false); };
    struct Case {
        int tail;
        std::function<void(BroPageController&)> opener;
    };
    // The steps before each opener matter. Tails 7, 12 and 30 pop to the home screen without
    // clearing the queue, 20 and 21 clear it without popping, and 23 does nothing yet still counts
    // as handled. A link that clears or pops where its case does not ends with a different
    // snapshot, unless the opener does the same itself.
    const QList<Case> cases = {
        {1, [&](BroPageController& b) { clearQueue(); toRoot(); r.jumpToBKJC(b); }},
        {2, [&](BroPageController& b) { clearQueue(); toRoot(); r.jumpToJDTJ(b); }},
        {4, [&](BroPageController& b) { clearQueue(); toRoot(); r.jumpToHistory(b); }},
        {5, [&](BroPageController& b) { clearQueue(); toRoot(); r.loadZDPH(b, 0, 1, 0); }},
        {6, [&](BroPageController& b) { clearQueue(); toRoot(); r.jumpToGlobalIndex(b); }},
        {7, [&](BroPageController& b) { toRoot(); r.jumpToOpenFund(b); }},
        {8, [&](BroPageController& b) { clearQueue(); toRoot(); r.doChangeSelfSelView(b); }},
        {9, [&](BroPageController& b) { clearQueue(); toRoot(); r.jumpToDPIndex(b); }},
        {10, [&](BroPageController& b) { b.findStock(); }},
        {11, [&](BroPageController& b) { clearQueue(); toRoot(); r.jumpToForeignCharge(b); }},
        {12, [&](BroPageController& b) { toRoot(); r.jumpToHKStock(b); }},
        {14, [&](BroPageController& b) { r.doChangeBussinessView(b); }},
        {15, [&](BroPageController& b) { r.jumpToSystemSettings(b); }},
        {16, [&](BroPageController& b) { r.jumpToSystemSettings(b); }},
        {18, [&](BroPageController& b) { r.jumpToRecommand(b); }},
        {19, [&](BroPageController& b) { r.jumpToBindPhoneNo(b); }},
        {20, [&](BroPageController& b) { clearQueue(); r.jumpToForeignFutures(b); }},
        {21, [&](BroPageController& b) { clearQueue(); r.loadZDPH(b, 25, 1, 0); }},
        {22, [&](BroPageController& b) { r.jumpToBrowser(b, 14); }},
        {23, [](BroPageController&) {}},
        {24, [&](BroPageController& b) { clearQueue(); toRoot(); r.jumpToFutures(b); }},
        {25, [&](BroPageController&) { manager->switchCurView(4, QVariant()); }},
        {26, [&](BroPageController&) { manager->switchCurView(4, QVariant()); }},
        {30, [&](BroPageController& b) { toRoot(); r.jumpToDDE(b); }},
    };
    for (const Case& c : cases) {
        // The query is there to show that the tail is found in front of it: ".../m/12?from=page"
        // is still tail 12.
        const QString address = kPage + QStringLiteral("/%1?from=page").arg(c.tail);
        start();
        EXPECT_FALSE(link(address)) << c.tail;
        const QString byLink = snapshot();
        // Starts afresh, or the direct call would run on top of what the link left.
        start();
        c.opener(*browser);
        EXPECT_EQ(byLink, snapshot()) << c.tail;
    }
    // "/26" pops back to the login screen when it is on the stack.
    start();
    manager->switchCurView(4, QVariant());
    // Switches away from s4, so that the link has to find it on the stack rather than on top.
    manager->switchCurView(1001, QVariant());
    settle();
    EXPECT_FALSE(link(kPage + QStringLiteral("/26")));
    settle();
    // "screen" is the browser. The login screen, s4, is on top and appears once: it was returned
    // to, not pushed again.
    EXPECT_EQ(stack(), QStringList({QStringLiteral("root"), QStringLiteral("screen"), QStringLiteral("s4")}));
}

// A tail without a module must change nothing, which is checked by comparing snapshots taken
// before and after the link.
TEST_F(IntraModuleTest, UnknownTailsAndPlainLoadsLoadThePage)
{
    // Besides numbers with no module, the list has tails that come close to one: "/01" must not be
    // read as 1, and "/33" has no address after it.
    for (const QString& tail : {QStringLiteral("/3"), QStringLiteral("/13"), QStringLiteral("/17"), QStringLiteral("/31"),
                                QStringLiteral("/32"), QStringLiteral("/127"), QStringLiteral("/x"),
                                QStringLiteral("/01"), QStringLiteral("/33")}) {
        start();
        const QString before = snapshot();
        EXPECT_TRUE(link(kPage + tail)) << qPrintable(tail);
        EXPECT_EQ(snapshot(), before) << qPrintable(tail);
    }
    // Loads the code starts, redirects and back/forward never act.
    start();
    const QString before = snapshot();
    // The same "/12" opens a screen when tapped; with false it is loaded as a page.
    EXPECT_TRUE(browser->callIntraModule(kPage + QStringLiteral("/12"), false));
    EXPECT_TRUE(browser->callIntraModule(QStringLiteral("https://info.shuoheng.example/go@min=SH600000"), false));
    EXPECT_EQ(snapshot(), before);
    // A tapped "@min=" link with a valid code sets this flag, so false shows that the marker was
    // not acted on.
    EXPECT_EQ(engine()->isGetTitleFromStaicData, false);
}

TEST_F(IntraModuleTest, SecurityMarkersRequestTheStaticDataOfAValidCodeOnly)
{
    start();
    // Removes the request start() queued, so the types read below come from the link alone.
    clearQueue();
    EXPECT_FALSE(link(QStringLiteral("https://info.shuoheng.example/go@kline=SZ000001")));
    // "@kline=" selects page 1 and "@min=" page 0, as the second link below shows.
    EXPECT_EQ(engine()->nMinViewPageNumber, 1);
    EXPECT_TRUE(engine()->isGetTitleFromStaicData);
    EXPECT_EQ(manager->autoSwitchType(), 1);
    const QList<int> kline = queuedTypes();
    clearQueue();
    // The reference: a direct request for the same code must queue the same types as the link did.
    engine()->requestSecuritySData(QStringLiteral("SZ000001"));
    EXPECT_EQ(kline, queuedTypes());
    // Two empty lists would also be equal, so the comparison above needs this to mean anything.
    ASSERT_FALSE(kline.isEmpty());

    start();
    clearQueue();
    EXPECT_FALSE(link(QStringLiteral("https://info.shuoheng.example/go@min=SH600000")));
    EXPECT_EQ(engine()->nMinViewPageNumber, 0);
    EXPECT_FALSE(queuedTypes().isEmpty());

    // Codes that are no security codes open nothing and are copied nowhere.
    for (const QString& code : {QStringLiteral("SH600000;DROP"), QStringLiteral("SH") + QString(200, u'1'),
                                QStringLiteral("600000"), QString()}) {
        start();
        clearQueue();
        // The valid links above set both values and start() does not reset them; left alone, they
        // would fail the checks below.
        engine()->isGetTitleFromStaicData = false;
        manager->setAutoSwitchType(0);
        // A bad code still counts as handled: the address is not loaded as a page either.
        EXPECT_FALSE(link(QStringLiteral("https://info.shuoheng.example/go@min=") + code));
        EXPECT_TRUE(queuedTypes().isEmpty()) << qPrintable(code);
        EXPECT_FALSE(engine()->isGetTitleFromStaicData);
        EXPECT_EQ(manager->autoSwitchType(), 0);
    }

    // The first marker decides.
    start();
    clearQueue();
    engine()->isGetTitleFromStaicData = false;
    // This address holds both "l=1024&" and "@min=". The first stands earlier, so the link is
    // treated as bound to a right and no static data is requested.
    EXPECT_FALSE(link(QStringLiteral("https://info.shuoheng.example/a/l=1024&x.html@min=SH600000")));
    EXPECT_FALSE(engine()->isGetTitleFromStaicData);

    start();
    const QString before = snapshot();
    EXPECT_FALSE(link(QStringLiteral("https://info.shuoheng.example/go@view=SH600000")));
    const QString byLink = snapshot();
    start();
    FunctionRouter::Instance().jumpToStockAttention(*browser, QStringLiteral("SH600000"));
    EXPECT_EQ(byLink, snapshot());
    // Makes sure the marker did something; otherwise two runs without effect would pass the
    // comparison above.
    EXPECT_NE(byLink, before);
}

TEST_F(IntraModuleTest, RightBoundMarkersOpenTheirPageOrThePublicOne)
{
    const QString info = QStringLiteral("https://info.shuoheng.example");
    start();
    // A known title, to show that falling back to the public page leaves the title alone.
    browser->setTitleText(QStringLiteral("old"), QString());
    EXPECT_FALSE(link(info + QStringLiteral("/a/l=1024&b.html")));
    EXPECT_EQ(browser->m_url(), info + QStringLiteral("/wap/html/1/f/hjnc.html"));
    EXPECT_EQ(browser->titleV()->titleStr(), QStringLiteral("old"));
    EXPECT_FALSE(link(info + QStringLiteral("/a/l=8192&c.html")));
    EXPECT_EQ(browser->m_url(), info + QStringLiteral("/wap/news/ztjk/ztjk.html"));

    auto power = std::make_unique<UserPower>();
    // The number in the link is the bit itself: 1 << 10 is 1024 and 1 << 13 is 8192, the two
    // values used in the addresses here.
    power->login_power = (quint64(1) << 10) | (quint64(1) << 13);
    // Fourteen entries, so that the list reaches index 13, the higher of the two bits.
    for (int i = 0; i <= 13; ++i) {
        UserPowerItem item;
        item.endyaer = 2000;
        power->powerlist.append(item);
    }
    // The engine takes ownership; power is null from here on.
    engine()->userpower = std::move(power);
    EXPECT_FALSE(link(info + QStringLiteral("/a/l=1024&b.html")));
    // With the right granted, the marker is cut out of the address: "/a/l=1024&b.html" becomes
    // "/a/b.html".
    EXPECT_EQ(browser->m_url(), info + QStringLiteral("/a/b.html"));
    EXPECT_EQ(browser->titleV()->titleStr(), QStringLiteral("黄金内参"));
    EXPECT_FALSE(link(info + QStringLiteral("/a/l=8192&go=http://info.shuoheng.example/zt.html")));
    // When "go=" follows the marker, the address after it is loaded in place of the link's own.
    EXPECT_EQ(browser->m_url(), QStringLiteral("http://info.shuoheng.example/zt.html"));
    EXPECT_EQ(browser->titleV()->titleStr(), QStringLiteral("主题监控"));
}

TEST_F(IntraModuleTest, SignedPagesAreSignedOnceAndOnlyOnTheConfiguredSitesOverHttps)
{
    // The query expected after a signed address. A fixed text, so a change in how the signature is
    // computed shows up here.
    const QString signedQuery = QStringLiteral("?u=-1&m=-1&p=5564f060db49fe1396c3fda2a093db9b");
    struct Case {
        QString link;
        QString loaded;
    };
    // In the signed cases a slash goes between the tail and the query: ".../guess/27" becomes
    // ".../guess/27/?u=...". In the others the loaded address equals the link.
    const QList<Case> cases = {
        {QStringLiteral("https://bbs.shuoheng.example/guess/27"),
         QStringLiteral("https://bbs.shuoheng.example/guess/27/") + signedQuery},
        {QStringLiteral("https://info.shuoheng.example/a/27"),
         QStringLiteral("https://info.shuoheng.example/a/27/") + signedQuery},
        // Plain http, or another host: loaded without the user's query.
        {QStringLiteral("http://bbs.shuoheng.example/guess/27"), QStringLiteral("http://bbs.shuoheng.example/guess/27")},
        {QStringLiteral("https://evil.example/27"), QStringLiteral("https://evil.example/27")},
        // Already signed: loaded as it stands.
        {QStringLiteral("https://bbs.shuoheng.example/27?x=1/") + signedQuery,
         QStringLiteral("https://bbs.shuoheng.example/27?x=1/") + signedQuery},
    };
    for (const Case& c : cases) {
        start();
        // False even for addresses that stay unsigned: the browser loads the final address itself,
        // so the original load has to stop.
        EXPECT_FALSE(link(c.link)) << qPrintable(c.link);
        EXPECT_EQ(browser->m_url(), c.loaded) << qPrintable(c.link);
        EXPECT_EQ(browser->titleV()->titleStr(), QStringLiteral("信息浏览"));
        // The signed address itself is a page, not another "/27" link.
        EXPECT_TRUE(link(browser->m_url()) || c.loaded == c.link) << qPrintable(c.link);
    }
}

TEST_F(IntraModuleTest, LinksThatLeaveTheApplicationAskFirstAndOnlyForWebAddresses)
{
    struct Case {
        QString link;
        bool result;
        QString asked;  // the address offered after confirmation; empty: no question
    };
    // An http or https address after "/33?" leads to a question, while "file:" and "javascript:"
    // are dropped without one. A second "/33?" in the link makes it an ordinary page, hence true.
    // The store address asks over https but is dropped with its own scheme.
    const QList<Case> cases = {
        {kPage + QStringLiteral("/33?https://outside.example/page"), false, QStringLiteral("https://outside.example/page")},
        {kPage + QStringLiteral("/33?file:///etc/passwd"), false, {}},
        {kPage + QStringLiteral("/33?javascript:alert(1)"), false, {}},
        {kPage + QStringLiteral("/33?a/33?b"), true, {}},
        {QStringLiteral("https://itunes.example/app/id1"), false, QStringLiteral("https://itunes.example/app/id1")},
        {QStringLiteral("itms-apps://itunes.example/app/id1"), false, {}},
    };
    for (const Case& c : cases) {
        start();
        EXPECT_EQ(link(c.link), c.result) << qPrintable(c.link);
        uitest::drain();
        const QList<AlertView*> alerts = AlertView::visibleAlerts();
        // Checked before any button is pressed: nothing may open until the user has answered.
        EXPECT_TRUE(opened.isEmpty()) << qPrintable(c.link);
        if (c.asked.isEmpty()) {
            EXPECT_TRUE(alerts.isEmpty()) << qPrintable(c.link);
            continue;
        }
        // ASSERT ends the test here, which keeps first() below from being called on an empty list.
        ASSERT_EQ(alerts.size(), 1) << qPrintable(c.link);
        tap(alerts.first(), alerts.first()->firstOtherButtonIndex());
        uitest::drain();
        EXPECT_EQ(opened, QList<QUrl>({QUrl(c.asked)})) << qPrintable(c.link);
    }
    // Cancelling leaves nothing opened.
    start();
    link(QStringLiteral("https://itunes.example/app/id1"));
    uitest::drain();
    ASSERT_EQ(AlertView::visibleAlerts().size(), 1);
    tap(AlertView::visibleAlerts().first(), 0);
    uitest::drain();
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(IntraModuleTest, TextMessageLinksOpenTheComposerForTheUserToSend)
{
    start();
    // The content is percent-encoded UTF-8: the six bytes decode to the two characters expected in
    // the body.
    EXPECT_FALSE(link(kPage + QStringLiteral("/29?phone=13800000000&content=%E4%BD%A0%E5%A5%BD")));
    uitest::drain();
    // The composer is presented over the browser, not pushed, so it is looked up there and not on
    // the stack.
    auto* composer = dynamic_cast<MessageComposeViewController*>(browser->presentedViewController());
    ASSERT_NE(composer, nullptr);
    EXPECT_EQ(composer->recipients(), QStringList({QStringLiteral("13800000000")}));
    EXPECT_EQ(composer->body(), QStringLiteral("你好"));
    browser->dismissViewController(false);
    uitest::drain();

    // With either part missing no composer opens, yet the link is still handled and not loaded.
    for (const QString& query : {QStringLiteral("phone=13800000000"), QStringLiteral("content=hi")}) {
        start();
        EXPECT_FALSE(link(kPage + QStringLiteral("/29?") + query));
        uitest::drain();
        EXPECT_EQ(browser->presentedViewController(), nullptr) << qPrintable(query);
    }
}

TEST_F(IntraModuleTest, BindingLinkAsksBeforeRebindingABoundNumber)
{
    // Three states in turn: no number set leads to the bind screen, bindMobileNoTmp to the verify
    // screen, and reg_mobilephone to a question first.
    start();
    EXPECT_FALSE(link(kPage + QStringLiteral("/28")));
    settle();
    EXPECT_EQ(stack().last(), QStringLiteral("bind"));

    start();
    engine()->bindMobileNoTmp = QStringLiteral("13800000000");
    link(kPage + QStringLiteral("/28"));
    settle();
    EXPECT_EQ(stack().last(), QStringLiteral("verify"));

    start();
    // start() does not touch the engine's number fields, so it has not reset bindMobileNoTmp
    // before this step.
    engine()->reg_mobilephone = "13800000000";
    link(kPage + QStringLiteral("/28"));
    settle();
    EXPECT_EQ(alertMessages(),
              QStringList({QStringLiteral("亲爱的用户，您已绑定手机号，如需重新绑定，请点击 “ 确定 ” 按钮。")}));
    AlertView* alert = AlertView::visibleAlerts().first();
    EXPECT_EQ(alert->tag(), BroPageController::kRebindAlertTag);
    // Button 1 confirms: the stored number is emptied and the bind screen opens.
    tap(alert, 1);
    settle();
    EXPECT_TRUE(engine()->reg_mobilephone.isEmpty());
    EXPECT_EQ(stack().last(), QStringLiteral("bind"));
}

// The community page (router page 1, also the home screen's "社区") takes
// the browser's own signed query as its query: the site sees u, m and p.
TEST_F(IntraModuleTest, TheCommunityPageCarriesTheSignersQuery)
{
    const QUrl url = FunctionRouter::Instance().browserPage(1, QString()).url;
    const QString signedQuery = browser->convertGuessURL();
    // With an empty query the endsWith() check below would accept an address that carries no
    // signature.
    ASSERT_TRUE(signedQuery.startsWith(QStringLiteral("?u=")));
    // Compared in encoded form, so the query must match to the character and not just after
    // decoding.
    EXPECT_TRUE(url.toString(QUrl::FullyEncoded).endsWith(QStringLiteral("/market/index/t/1/qs/1/") + signedQuery))
        << qPrintable(url.toString(QUrl::FullyEncoded));
    const QUrlQuery query(url);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("u")), QStringLiteral("-1"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("m")), QStringLiteral("-1"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("p")).size(), 32);
}

TEST_F(IntraModuleTest, CountedPagesAreRecordedAndStillLoad)
{
    start();
    EXPECT_TRUE(link(QStringLiteral("https://x.example/wap/ui/ydui/index.html")));
    // Passed with false, unlike the others: counting does not depend on a tap, whereas module
    // links do.
    EXPECT_TRUE(browser->callIntraModule(QStringLiteral("https://bbs.shuoheng.example/roadshow/optionmine"), false));
    EXPECT_TRUE(link(QStringLiteral("https://bbs.shuoheng.example/roadshow/a")));
    EXPECT_TRUE(link(QStringLiteral("https://info.shuoheng.example/wap/news/stock/SH/600000/index_gaoduan_qs.html")));
    // Comparing the whole list also shows that no page is counted twice: "/roadshow/optionmine"
    // gives 1032 without adding the 1031 that "/roadshow/a" gives.
    EXPECT_EQ(usages(), QList<int>({1011, 1032, 1031, 1070}));
}

TEST_F(IntraModuleTest, HomePanelKeepsOnlyItsNewsPage)
{
    // A panel made apart from the screen manager; what it hands on shows in the manager's stack
    // and in browser.
    BroPageHomeController home;
    const QString news = engine()->m_strMainPageURL;
    start();
    EXPECT_TRUE(home.callIntraModule(news, false));
    EXPECT_TRUE(home.callIntraModule(QStringLiteral("https://info.shuoheng.example/staticize/index_91_ip.html"), true));
    // Home and browser, as start() left them: neither news address opened anything.
    EXPECT_EQ(stack().size(), 2);

    // Takes the browser off the stack, so that finding it there again is the link's doing.
    manager->popToRootView(false);
    settle();
    const QString other = QStringLiteral("https://info.shuoheng.example/wap/news/other.html");
    // False for the panel, which keeps its news page; the address is opened in the browser screen
    // instead.
    EXPECT_FALSE(home.callIntraModule(other, true));
    settle();
    EXPECT_EQ(stack(), QStringList({QStringLiteral("root"), QStringLiteral("screen")}));
    EXPECT_EQ(browser->m_url(), other);
    EXPECT_EQ(browser->titleV()->titleStr(), QStringLiteral("信息浏览"));

    // A module link on the panel acts and loads nothing there either.
    start();
    EXPECT_FALSE(home.callIntraModule(kPage + QStringLiteral("/12"), true));
    settle();
    // Tail 12 pops to the home screen before opening s1, so the browser put up by start() is gone
    // from the stack.
    EXPECT_EQ(stack(), QStringList({QStringLiteral("root"), QStringLiteral("s1")}));
}

} // namespace

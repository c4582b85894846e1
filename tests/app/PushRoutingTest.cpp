// Push messages: the launch payload, messages while running, the routing
// table, the list refreshes, and the URL scheme check.

#include "AppTestSupport.h"

#include "app/FloatStkAlertWindow.h"
#include "ui/home/UrlPolicy.h"
#include "platform/Bundle.h"
#include "platform/PlistStore.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"

#include <QtCore/QTemporaryDir>

using namespace apptest;

namespace {

QVariantMap payload(const QVariantMap& aps)
{
    return {{QStringLiteral("aps"), aps}};
}

class PushRoutingTest : public AppFixture {
protected:
    void tapButton(View* button) { finger.tap(uitest::screenPoint(button, rectCenter(button->bounds()))); }
    uitest::Finger finger;
};

} // namespace

TEST_F(PushRoutingTest, RoutingTable)
{
    const QString page = QStringLiteral("https://info.shuoheng.example/news/1.html");
    struct Case {
        const char* name;
        QString type;
        QString code;
        QString url;
        bool centreOnStack;
        QStringList stack;        // the navigation stack afterwards
        int autoSwitch;           // the manager's hand-over flag afterwards
        QStringList calls;        // what the fake browser heard
        QList<int> pushSubTypes;  // 3001 sub-types sent
        QList<int> types;         // other packets sent
    };
    const QString home = QStringLiteral("home");
    const QString centre = QStringLiteral("alerts 0");
    const QString publicCentre = QStringLiteral("alerts 2");
    const QString browser = QStringLiteral("browser");
    // A centre pushed new is on the stack when the public list is asked for
    // right after, so that request goes out too.
    const QList<Case> cases = {
        {"304 without the centre", QStringLiteral("304"), QString(), QString(), false, {home}, 0, {}, {}, {}},
        {"304 with the centre", QStringLiteral("304"), QString(), QString(), true, {home, centre}, 0, {}, {307}, {}},
        {"302 with the centre", QStringLiteral("302"), QStringLiteral("SH600000"), QString(), true, {home, centre}, 0,
         {}, {302}, {}},
        {"@min", QStringLiteral("@min"), QStringLiteral("SH600000"), QString(), false, {home}, 1, {}, {}, {2939}},
        {"@kline", QStringLiteral("@kline"), QStringLiteral("SZ000001"), QString(), false, {home}, 1, {}, {}, {2939}},
        {"@view", QStringLiteral("@view"), QStringLiteral("SH600000"), QString(), false,
         {home, QStringLiteral("attention")}, 0, {}, {}, {2939, 2962, 2960}},
        {"311 with the centre", QStringLiteral("311"), QStringLiteral("SH600000"), QString(), true,
         {home, centre, browser}, 0,
         {QStringLiteral("load https://info.shuoheng.example/wap/news/stock/SH/600000/index_gaoduan_qs.html"),
          QStringLiteral("title 信息地雷,SH600000")},
         {302}, {}},
        {"unnamed type with a code", QStringLiteral("999"), QStringLiteral("SH600000"), QString(), true,
         {home, centre}, 0, {}, {}, {}},
        {"310URL with a code", QStringLiteral("310URL"), QStringLiteral("SH600000"), page, true, {home, centre}, 0,
         {}, {}, {}},
        {"310URL with an allowed address", QStringLiteral("310URL"), QString(), page, true, {home, centre, browser},
         0, {QStringLiteral("load ") + page, QStringLiteral("title 信息浏览,")}, {312}, {}},
        {"310URL with a foreign address", QStringLiteral("310URL"), QString(),
         QStringLiteral("https://evil.example/x"), false, {home, publicCentre}, 0, {}, {312}, {}},
        {"310URL with a script address", QStringLiteral("310URL"), QString(),
         QStringLiteral("javascript:alert(1)"), false, {home, publicCentre}, 0, {}, {312}, {}},
        {"310URL without an address", QStringLiteral("310URL"), QString(), QString(), true, {home, publicCentre}, 0,
         {}, {312, 312}, {}},
        {"@min without a code", QStringLiteral("@min"), QString(), QString(), false, {home, publicCentre}, 0, {}, {312},
         {}},
        {"no type", QString(), QStringLiteral("SH600000"), QString(), false, {home, publicCentre}, 0, {}, {312}, {}},
        {"unnamed type without a code", QStringLiteral("999"), QString(), QString(), true, {home, publicCentre}, 0,
         {}, {312, 312}, {}},
    };
    launch();
    DataEngine* engine = DataEngine::Instance();
    engine->stk_code = QStringLiteral("SH600000");
    QnvViewControllerMgr* manager = QnvViewControllerMgr::Instance();
    for (const Case& c : cases) {
        manager->popToRootView(false);
        if (c.centreOnStack)
            screens->pushAlertCenter();
        uitest::drain();
        manager->setAutoSwitchType(0);
        screens->calls.clear();
        clearQueue();
        delegate->switchViewByPush(c.code, c.type, c.url);
        uitest::drain();
        EXPECT_EQ(screens->stack(), c.stack) << c.name;
        EXPECT_EQ(manager->autoSwitchType(), c.autoSwitch) << c.name;
        EXPECT_EQ(screens->calls, c.calls) << c.name;
        EXPECT_EQ(queuedPushSubTypes(), c.pushSubTypes) << c.name;
        QList<int> others = queuedTypes();
        others.removeAll(3001);
        EXPECT_EQ(others, c.types) << c.name;
    }
}

TEST_F(PushRoutingTest, SecurityPagesPrepareTheDetailScreen)
{
    launch();
    DataEngine* engine = DataEngine::Instance();
    engine->nMinViewPageNumber = 0;
    engine->isGetTitleFromStaicData = false;
    delegate->switchViewByPush(QStringLiteral("SZ000001"), QStringLiteral("@kline"), QString());
    EXPECT_EQ(engine->nMinViewPageNumber, 1);
    EXPECT_TRUE(engine->isGetTitleFromStaicData);
    delegate->switchViewByPush(QStringLiteral("SZ000001"), QStringLiteral("@min"), QString());
    EXPECT_EQ(engine->nMinViewPageNumber, 0);

    // A code longer than a request takes is cut, not sent whole.
    clearQueue();
    delegate->switchViewByPush(QString(200, u'9'), QStringLiteral("@min"), QString());
    const QList<QueuedPacket> packets = queuedPackets();
    ASSERT_FALSE(packets.isEmpty());
    EXPECT_LE(packets.last().body.size(), 2 + 127 + 8);
}

TEST_F(PushRoutingTest, InformationPageAddressIsBuiltFromEncodedParts)
{
    launch();
    DataEngine* engine = DataEngine::Instance();
    const struct {
        QString code;
        int f10;
        QString url;
    } cases[] = {
        {QStringLiteral("sh600000"), 1,
         QStringLiteral("https://info.shuoheng.example/wap/news/stock/SH/600000/index_gaoduan_qs.html")},
        {QStringLiteral("SZ000001"), 0,
         QStringLiteral("https://info.shuoheng.example/wap/html/1/stock/SZ/000001/news/tide.html")},
        {QStringLiteral("SH../../x?y#z"), 1,
         QStringLiteral("https://info.shuoheng.example/wap/news/stock/SH/..%2F..%2FX%3FY%23Z/index_gaoduan_qs.html")},
    };
    for (const auto& c : cases) {
        engine->stk_code = c.code;
        engine->nF10InfoIndex = c.f10;
        screens->browserUrl = QUrl();
        delegate->switchViewByPush(QStringLiteral("SH600000"), QStringLiteral("311"), QString());
        EXPECT_EQ(screens->browserUrl.toString(QUrl::FullyEncoded), c.url) << qPrintable(c.code);
        EXPECT_EQ(screens->browserUrl.host(), QStringLiteral("info.shuoheng.example"));
    }
}

TEST_F(PushRoutingTest, LaunchPayloadIsHeldAndRoutedAtStageTen)
{
    struct Case {
        const char* name;
        QVariantMap options;
        bool byPush;
        QString badge;
    };
    const QVariantMap aps{{QStringLiteral("StkCode"), QStringLiteral("SH600000")},
                          {QStringLiteral("redirect"), QStringLiteral("@min")},
                          {QStringLiteral("alert"), QStringLiteral("不读")},
                          {QStringLiteral("badge"), 3}};
    QVariantMap noBadge = aps;
    noBadge.remove(QStringLiteral("badge"));
    const QList<Case> cases = {
        {"payload with badge", {{Qnv_IphoneAppDelegate::kLaunchOptionsRemoteNotificationKey, payload(aps)}}, true,
         QStringLiteral("3")},
        {"payload without badge", {{Qnv_IphoneAppDelegate::kLaunchOptionsRemoteNotificationKey, payload(noBadge)}},
         true, QStringLiteral("")},
        {"payload without aps",
         {{Qnv_IphoneAppDelegate::kLaunchOptionsRemoteNotificationKey, QVariantMap{{QStringLiteral("x"), 1}}}}, false,
         QString()},
        {"plain launch", {}, false, QString()},
    };
    for (const Case& c : cases) {
        launch(c.options);
        EXPECT_EQ(delegate->bStartAppByPush, c.byPush) << c.name;
        EXPECT_EQ(delegate->pushBadge, c.badge) << c.name;
        EXPECT_EQ(delegate->pushBadge.isNull(), c.badge.isNull()) << c.name;
        EXPECT_TRUE(delegate->pushMsg.isNull()) << c.name << ": a launch does not read the text";
        delegate->setProgFlag(10);
        delegate->progressRun();
        EXPECT_EQ(QnvViewControllerMgr::Instance()->autoSwitchType(), c.byPush ? 1 : 0) << c.name;
        delegate.reset();
        DataEngine::resetInstance();
        TradeDataEngine::resetInstance();
    }
}

TEST_F(PushRoutingTest, TriggeredAlertGoesToTheFloatingWindowOthersToAnAlert)
{
    launch();
    delegate->pushBadge = QStringLiteral("2");
    delegate->didReceiveRemoteNotification(payload({{QStringLiteral("alert"), QStringLiteral("浦发银行\n到价 10.30")},
                                                    {QStringLiteral("redirect"), QStringLiteral("304")}}));
    EXPECT_TRUE(delegate->floatWin->isShow());
    EXPECT_EQ(delegate->floatWin->tipInfo(), QStringLiteral("浦发银行 到价 10.30"));
    EXPECT_EQ(screens->badge(), QStringLiteral("2"));
    EXPECT_EQ(delegate->pushAlert(), nullptr);

    // Without a text: fields stored, nothing shown.
    delegate->didReceiveRemoteNotification(payload({{QStringLiteral("StkCode"), QStringLiteral("SZ000001")},
                                                    {QStringLiteral("redirect"), QStringLiteral("@kline")}}));
    EXPECT_EQ(delegate->pushStkCode, QStringLiteral("SZ000001"));
    EXPECT_EQ(delegate->pushStkViewType, QStringLiteral("@kline"));
    EXPECT_TRUE(delegate->pushMsg.isNull());
    EXPECT_EQ(delegate->pushAlert(), nullptr);

    // Any other type: an alert; "查看" routes, "关闭" does nothing.
    delegate->didReceiveRemoteNotification(payload({{QStringLiteral("alert"), QStringLiteral("新公告")},
                                                    {QStringLiteral("StkCode"), QStringLiteral("SH600000")},
                                                    {QStringLiteral("redirect"), QStringLiteral("@view")}}));
    AlertView* alert = delegate->pushAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), QStringLiteral("推送通知"));
    EXPECT_EQ(alert->message(), QStringLiteral("新公告"));
    EXPECT_EQ(alert->tag(), 10);
    EXPECT_EQ(alert->buttonTitleAtIndex(0), QStringLiteral("关闭"));
    EXPECT_EQ(alert->buttonTitleAtIndex(1), QStringLiteral("查看"));
    uitest::drain();
    tapButton(alert->buttonAtIndex(1));
    uitest::drain();
    EXPECT_EQ(screens->stack().value(1), QStringLiteral("attention"));
}

TEST_F(PushRoutingTest, WebPageMessageShowsItsAddressBeforeOpening)
{
    launch();
    const QString address = QStringLiteral("https://info.shuoheng.example/p/2.html");
    delegate->didReceiveRemoteNotification(payload({{QStringLiteral("alert"), QStringLiteral("研报")},
                                                    {QStringLiteral("redirect"), QStringLiteral("310URL")},
                                                    {QStringLiteral("URL"), address}}));
    AlertView* alert = delegate->pushAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(alert->message().contains(address));
    EXPECT_EQ(screens->stack(), QStringList{QStringLiteral("home")}) << "nothing opens before the user chooses";
    uitest::drain();
    tapButton(alert->buttonAtIndex(1));
    uitest::drain();
    EXPECT_EQ(screens->browserUrl, QUrl(address));

    // A foreign address is neither shown as a link nor opened.
    screens->browserUrl = QUrl();
    delegate->didReceiveRemoteNotification(payload({{QStringLiteral("alert"), QStringLiteral("研报")},
                                                    {QStringLiteral("redirect"), QStringLiteral("310URL")},
                                                    {QStringLiteral("URL"), QStringLiteral("http://evil.example/")}}));
    alert = delegate->pushAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_FALSE(alert->message().contains(QStringLiteral("evil")));
    uitest::drain();
    tapButton(alert->buttonAtIndex(1));
    uitest::drain();
    EXPECT_TRUE(screens->browserUrl.isEmpty());
    EXPECT_EQ(screens->stack().value(1), QStringLiteral("alerts 2"));
}

// A burst of pushes leaves one alert, the latest; its buttons act on the
// latest push, and the delegate going away leaves the alert inert.
TEST_F(PushRoutingTest, EachPushReplacesTheAlertOfTheOneBefore)
{
    launch();
    for (const char* code : {"SH600000", "SZ000001", "SH601318"}) {
        delegate->didReceiveRemoteNotification(payload({{QStringLiteral("alert"), QStringLiteral("公告 %1").arg(QLatin1String(code))},
                                                        {QStringLiteral("StkCode"), QLatin1String(code)},
                                                        {QStringLiteral("redirect"), QStringLiteral("@view")}}));
        uitest::drain();
    }
    const QList<AlertView*> shown = AlertView::visibleAlerts();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first(), delegate->pushAlert());
    EXPECT_EQ(shown.first()->message(), QStringLiteral("公告 SH601318"));
    tapButton(shown.first()->buttonAtIndex(1));
    uitest::drain();
    EXPECT_EQ(screens->stack().count(QStringLiteral("attention")), 1);

    delegate->didReceiveRemoteNotification(payload({{QStringLiteral("alert"), QStringLiteral("最后")},
                                                    {QStringLiteral("redirect"), QStringLiteral("@view")},
                                                    {QStringLiteral("StkCode"), QStringLiteral("SH600000")}}));
    uitest::drain();
    const QPointer<AlertView> orphan = delegate->pushAlert();
    ASSERT_TRUE(orphan);
    delegate.reset();
    uitest::drain();
    ASSERT_TRUE(orphan && orphan->isAlertVisible());
    tapButton(orphan->buttonAtIndex(1));  // must not reach the freed delegate
    uitest::drain();
    EXPECT_FALSE(orphan && orphan->isAlertVisible());
}

TEST_F(PushRoutingTest, ShowFloatPushMsgKeepsTheWindowsState)
{
    launch();
    delegate->showFloatPushMsg();
    EXPECT_FALSE(delegate->floatWin->isShow());
    delegate->pushMsg = QStringLiteral("到价");
    delegate->showFloatPushMsg();
    EXPECT_FALSE(delegate->floatWin->isShow()) << "hidden stays hidden";
    delegate->floatWin->showFloatAlertView(QStringLiteral("旧"), true);
    delegate->showFloatPushMsg();
    EXPECT_EQ(delegate->floatWin->tipInfo(), QStringLiteral("到价"));
}

TEST_F(PushRoutingTest, UrlSchemeAcceptsOnlyTheBuildsOwnBrokerCode)
{
    launch();
    const struct {
        const char* url;
        bool accepted;
    } cases[] = {
        {"shqnv://8866/open?code=SH600000", true},
        {"SHQNV://8866", true},
        {"shqnv://8866", true},
        {"shqnv://user@8866:99/x", true},
        {"shqnv://0.0.34.162/", false},
        {"shqnv://8867/open", false},
        {"shqnv://08866", true},
        {"shqnv://", false},
        {"shqnv:8866", false},
        {"http://8866/", false},
        {"otherapp://8866", false},
        {"shqnv://abc", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(delegate->handleOpenURL(QString::fromLatin1(c.url)), c.accepted) << c.url;
}

TEST_F(PushRoutingTest, UrlSchemeWithoutDeclaredSchemesRefusesEverything)
{
    QTemporaryDir resources;
    ASSERT_TRUE(resources.isValid());
    QVariantMap info = Bundle::mainBundle().infoDictionary();
    info.remove(QStringLiteral("CFBundleURLTypes"));
    ASSERT_TRUE(PlistStore::writeFile(resources.filePath(QStringLiteral("Info.plist")), info, true));
    Bundle::mainBundle().setResourcePath(resources.path());
    launch();
    EXPECT_FALSE(delegate->handleOpenURL(QStringLiteral("shqnv://8866")));
    delegate.reset();
    Bundle::mainBundle().resetForTesting();
    Image::clearCache();
}

TEST_F(PushRoutingTest, QueryStringParsing)
{
    const struct {
        const char* query;
        QMap<QString, QString> expected;
    } cases[] = {
        {"a=1&b=2", {{QStringLiteral("a"), QStringLiteral("1")}, {QStringLiteral("b"), QStringLiteral("2")}}},
        {"a=1&a=2", {{QStringLiteral("a"), QStringLiteral("2")}}},
        {"name=%E6%9C%94%E8%A1%A1&x=%2F%26", {{QStringLiteral("name"), QStringLiteral("朔衡")}, {QStringLiteral("x"), QStringLiteral("/&")}}},
        {"flag&k=v", {{QStringLiteral("flag"), QString()}, {QStringLiteral("k"), QStringLiteral("v")}}},
        {"a=b=c", {{QStringLiteral("a"), QStringLiteral("b")}}},
        {"&&", {}},
        {"", {}},
        {"p=a+b", {{QStringLiteral("p"), QStringLiteral("a+b")}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Qnv_IphoneAppDelegate::parseQueryString(QString::fromLatin1(c.query)), c.expected) << c.query;
}

TEST(UrlPolicyTest, OnlyHttpOnAllowedHosts)
{
    const QStringList hosts{QStringLiteral("info.shuoheng.example"), QStringLiteral(".cdn.example")};
    const struct {
        const char* url;
        bool allowed;
    } cases[] = {
        {"https://info.shuoheng.example/x", true},
        {"http://INFO.shuoheng.example:8080/x?y=1", true},
        {"https://a.cdn.example/f.html", true},
        {"https://cdn.example/f.html", false},
        {"https://evilcdn.example/", false},
        {"https://info.shuoheng.example.evil.example/", false},
        {"https://user:pw@info.shuoheng.example/", false},
        {"ftp://info.shuoheng.example/", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"info.shuoheng.example/x", false},
        {"", false},
    };
    for (const auto& c : cases) {
        const QUrl url = UrlPolicy::webURLFromText(QString::fromLatin1(c.url));
        EXPECT_EQ(UrlPolicy::isAllowedWebURL(url, hosts), c.allowed) << c.url;
    }
    // The build's own list.
    EXPECT_TRUE(UrlPolicy::isAllowedWebURL(QUrl(QStringLiteral("https://download.shuoheng.example/app"))));
    EXPECT_FALSE(UrlPolicy::isAllowedWebURL(QUrl(QStringLiteral("http://127.0.0.1/download"))));
}

TEST(UrlPolicyTest, HandedOverAddressesAreLoggedWithoutUserInfoOrQueryValues)
{
    const struct {
        QString given;
        QString logged;
    } cases[] = {
        {QStringLiteral("shqnv://8866/open?code=SH600000&token=abc"), QStringLiteral("shqnv://8866/open?code=***&token=***")},
        {QStringLiteral("shqnv://alice:pw@8866/x?flag"), QStringLiteral("shqnv://***@8866/x?flag")},
        {QStringLiteral("shqnv://8866?a=1&b=#top"), QStringLiteral("shqnv://8866?a=***&b=***#top")},
        {QStringLiteral("shqnv://8866/path@not-user"), QStringLiteral("shqnv://8866/path@not-user")},
        {QStringLiteral("https://u@info.shuoheng.example"), QStringLiteral("https://***@info.shuoheng.example")},
        // Without a scheme, the authority after a leading "//".
        {QStringLiteral("//alice:pw@info.shuoheng.example/a:pw@b"), QStringLiteral("//***@info.shuoheng.example/a:pw@b")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UrlPolicy::redactedForLog(c.given), c.logged) << qPrintable(c.given);
}

TEST(UrlPolicyTest, AppendPathEncodesEachSegment)
{
    const QUrl base(QStringLiteral("https://info.shuoheng.example/base"));
    EXPECT_EQ(UrlPolicy::appendPath(base, {QStringLiteral("a b"), QStringLiteral("c/d"), QStringLiteral("中")})
                  .toString(QUrl::FullyEncoded),
              QStringLiteral("https://info.shuoheng.example/base/a%20b/c%2Fd/%E4%B8%AD"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("u"), QStringLiteral("x&y"));
    EXPECT_EQ(UrlPolicy::appendPath(QUrl(QStringLiteral("https://h.example/")), {QStringLiteral("p"), QString()}, query)
                  .toString(QUrl::FullyEncoded),
              QStringLiteral("https://h.example/p/?u=x%26y"));
    EXPECT_FALSE(UrlPolicy::appendPath(QUrl(), {QStringLiteral("p")}).isValid());
}

// The function-id router: every id of its table and where it leads, the
// web pages and their exact addresses, and the openers' requests.

#include "HomeTestSupport.h"

#include "platform/ui/Button.h"
#include "trade/core/TradeSessionBuffers.h"
#include "ui/home/DecisionMakingTVController.h"
#include "ui/widgets/CustomBadgeButton.h"

#include <QtCore/QUrlQuery>

using namespace hometest;

namespace {

// Drives FunctionRouter against fake screens and judges each opening by what it leaves behind: the
// navigation stack, the queued market packets, the usage records, the trading calls, the browser's
// address and title, and the alerts. SetUp registers the fakes, shows the root screen and keeps
// pointers to it and to the browser. A test then either taps an id through route(), which also
// runs out the request delay on the fake clock, or calls an opener directly and moves the clock
// itself. The router and both engines are singletons, so tests that open several screens call
// reset() in between, or the records of one opening would be counted for the next.
class FunctionRouterTest : public HomeTest {
protected:
    void SetUp() override
    {
        HomeTest::SetUp();
        // Requests that the router puts off wait on this clock, so a test decides when they go out
        // and can also look at the queue before they do.
        clock = std::make_unique<FakeClock>();
        registerFake(0, QStringLiteral("root"));
        for (int index : {1, 3, 5, 7, 11, 12})
            registerFake(index, QStringLiteral("s%1").arg(index));
        // The browser is a table screen, so one object serves all openings. That is why a single
        // pointer, taken in SetUp, can be read after any jump.
        ScreenRegistry::registerTableScreen(8, [] { return new FakeBrowser(); });
        // Registers a factory that builds a new fake for each opening and logs the argument it got
        // as the first line, such as "made SH000001". The stored lambda keeps the bare name
        // pointer, so the names must be string literals or otherwise outlive the registration.
        const auto perOpening = [](ScreenClass kind, const char* name) {
            ScreenRegistry::registerScreen<FakeScreen>(kind, [name](const QVariant& argument) {
                auto* screen = new FakeScreen(QString::fromLatin1(name));
                screen->log << QStringLiteral("made %1").arg(argument.toString());
                return screen;
            });
        };
        perOpening(ScreenClass::StockOptionListViewController, "options");
        perOpening(ScreenClass::SystemSettingsController, "settings");
        perOpening(ScreenClass::StockAttentionViewController, "attention");
        perOpening(ScreenClass::PanKouViewController, "pankou");
        perOpening(ScreenClass::IndexAnalysisViewController, "indexAnalysis");
        perOpening(ScreenClass::RecommandController, "recommand");
        // The alert centre has a type of its own because a test reads its dspType and counts its
        // list requests, which a plain FakeScreen does not record.
        ScreenRegistry::registerScreen<FakeAlertCenter>(
            ScreenClass::StkPriceAlertViewController, [](const QVariant& dsp) { return new FakeAlertCenter(dsp.toInt()); });
        registerHomeScreens();  // the decision menu (and a real home, replaced below)
        // Has to follow registerHomeScreens(), which registers the real home for index 0; the
        // later registration is the one that counts.
        registerFake(0, QStringLiteral("root"));
        // Shown after the registrations, so that the screen at index 0 is the fake root and not
        // the real home.
        manager = show();
        root = dynamic_cast<ViewBaseController*>(manager->screenAt(0));
        browser = dynamic_cast<FakeBrowser*>(manager->screenAt(8));
    }
    void TearDown() override
    {
        // The clock goes before the base class takes its part down, the reverse of the order in
        // SetUp.
        clock.reset();
        HomeTest::TearDown();
    }

    // Taps a button with the id on the root screen, as an icon would.
    void route(int id, View* sender = nullptr)
    {
        // The button lives only until route() returns; nothing a test checks afterwards may depend
        // on the sender still existing.
        Button button;
        button.setTag(id);
        // The router reads the id from the sender's tag. When a caller passes its own sender, the
        // id argument is not used, so that sender must already carry the tag.
        FunctionRouter::Instance().switchView(*root, sender ? *sender : button);
        // Goes a hundredth of a second past the delay, so that a put-off request is in the queue
        // when the caller looks.
        clock->advance(FunctionRouter::kRequestDelay + 0.01);
        uitest::drain();
    }
    QList<int> usages() const
    {
        // Keeps the order and the duplicates of the records, so a comparison with a list of one id
        // also proves that the usage was counted once.
        QList<int> ids;
        for (const auto& item : DataEngine::Instance()->accountCommList)
            ids.append(item.funcId);
        return ids;
    }
    void reset()
    {
        // Returns to the root first, then closes the alerts and empties the records, so that
        // whatever the pop itself may queue or log is thrown away too. Engine fields such as
        // nRankField or the trading mode flags are not touched; a test that depends on them sets
        // them for each case.
        manager->popToRootView(false);
        uitest::drain();
        for (AlertView* alert : AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndex(0, false);
        uitest::drain();
        clearQueue();
        engine()->accountCommList.clear();
        trading.calls.clear();
        // Since the browser object is reused, an old address would otherwise pass for the result
        // of an opening that loaded nothing.
        browser->url = QUrl();
        browser->title.clear();
    }

    std::unique_ptr<FakeClock> clock;
    QnvViewControllerMgr* manager = nullptr;
    ViewBaseController* root = nullptr;
    FakeBrowser* browser = nullptr;
};

// One row of the routing table with all its expected effects. An empty member means that the
// effect must be absent, except for setup, where empty means not checked.
struct RouteCase {
    int id;
    QString top;          // name of the screen on top afterwards
    QString setup;        // the top screen's last set-up line ("" none checked)
    QList<int> packets;   // queued market packets
    QList<int> usages;    // usage records
    QString trading;      // the trading entry called
    QString url;          // the browser's page (FullyEncoded)
    QString title;        // the browser's title
};

TEST_F(FunctionRouterTest, EveryIdOfTheTableLeadsToItsScreenOrAction)
{
    const QString news = QStringLiteral("https://info.shuoheng.example");
    const QString bbs = QStringLiteral("https://bbs.shuoheng.example");
    const QString partner = QStringLiteral("https://partner.tingyu.example");
    const QString s1 = QStringLiteral("s1");
    const QString web = QStringLiteral("browser");
    const QString root = QStringLiteral("root");
    // Read a row as a whole: 1004 must show s1 with "menuType 1004" as its last set-up line, queue
    // one 2955 packet and record usage 1066, not 1004. Several ids share one usage number in this
    // way. Rows with root on top are actions that open no screen, like the trading entries, or ids
    // that lead nowhere, like 4711.
    const QList<RouteCase> cases = {
        {5, QStringLiteral("s5"), QStringLiteral("clearViewsData"), {2937}, {}, {}, {}, {}},
        {1001, s1, QStringLiteral("menuType 1001"), {2955}, {1003}, {}, {}, {}},
        {1002, s1, QStringLiteral("menuType 1002"), {2955}, {1003}, {}, {}, {}},
        {1003, s1, QStringLiteral("menuType 1003"), {2955}, {1003}, {}, {}, {}},
        {1004, s1, QStringLiteral("menuType 1004"), {2955}, {1066}, {}, {}, {}},
        {1005, s1, QStringLiteral("menuType 1005"), {2955}, {1066}, {}, {}, {}},
        {1008, s1, QStringLiteral("menuType 1008"), {2955}, {1066}, {}, {}, {}},
        {1009, s1, QStringLiteral("menuType 1009"), {2955}, {1003}, {}, {}, {}},
        {1010, s1, QStringLiteral("menuType 1010"), {2955}, {1003}, {}, {}, {}},
        {1011, s1, QStringLiteral("menuType 1011"), {2955}, {1066}, {}, {}, {}},
        {1015, web, {}, {}, {1015}, {}, news + QStringLiteral("/wap/news/news/gaoduan/index.html"),
         QStringLiteral("精品资讯")},
        {1016, web, {}, {}, {1028}, {}, bbs + QStringLiteral("/market/index/t/1/qs/1/?u=ab&m=13800000000&p=0f3c7ad9e51b2c48a6d0e9f1b7c35a28"),
         QStringLiteral("关注度")},
        {1017, QStringLiteral("settings"), {}, {}, {}, {}, {}, {}},
        {1018, QStringLiteral("settings"), {}, {}, {}, {}, {}, {}},
        {1019, s1, QStringLiteral("menuType 1019"), {2955}, {1009}, {}, {}, {}},
        {1023, QStringLiteral("screen"), {}, {2949}, {}, {}, {}, {}},
        {1024, QStringLiteral("screen"), {}, {}, {}, {}, {}, {}},
        {1025, s1, QStringLiteral("menuType 1025"), {2955}, {1003}, {}, {}, {}},
        {1026, s1, QStringLiteral("menuType 1026"), {}, {}, {}, {}, {}},
        {1027, root, {}, {}, {}, QStringLiteral("stock"), {}, {}},
        {1028, s1, QStringLiteral("menuType 1028"), {2955}, {1003}, {}, {}, {}},
        {1030, s1, QStringLiteral("menuType 1030"), {2955}, {}, {}, {}, {}},
        {1031, QStringLiteral("alerts"), {}, {}, {}, {}, {}, {}},
        {1032, web, {}, {}, {1086}, {}, news + QStringLiteral("/wap/news/ztjk/gnjj.html"), QStringLiteral("投资学堂")},
        {1035, web, {}, {}, {}, {}, bbs + QStringLiteral("/market/index/t/1/qs/1/"), QStringLiteral("关注度")},
        {1036, root, {}, {}, {}, QStringLiteral("money"), {}, {}},
        {1037, root, {}, {}, {}, QStringLiteral("callcenter"), {}, {}},
        {1038, web, {}, {}, {}, {}, partner + QStringLiteral("/tanyu/zx/index.html"), QStringLiteral("檀屿资讯")},
        {1039, root, {}, {}, {}, QStringLiteral("margin"), {}, {}},
        {1040, web, {}, {}, {1090}, {}, partner + QStringLiteral("/tingyu/tzzfw/index.html"), QStringLiteral("投资者服务")},
        {1041, web, {}, {}, {1091}, {}, partner + QStringLiteral("/tingyu/yb/index.html"), QStringLiteral("汀屿研报")},
        {1042, web, {}, {}, {1092}, {}, partner + QStringLiteral("/tingyu/kf/kfzx.html"), QStringLiteral("客户服务")},
        {1043, web, {}, {}, {1093}, {}, news + QStringLiteral("/wap/news/news/gaoduan/index8866.html"),
         QStringLiteral("精品资讯")},
        {1097, web, {}, {}, {}, {}, QStringLiteral("https://wd.shuoheng.example/zxsp.index?page=index&LX=MQ%3D%3D&ZBZ="),
         QStringLiteral("我的资讯")},
        {10016, web, {}, {}, {}, {}, partner + QStringLiteral("/tingyu/zx/index.html"), QStringLiteral("汀屿资讯")},
        {10017, web, {}, {}, {}, {}, partner + QStringLiteral("/tingyu/kf/index.html"), QStringLiteral("客户服务")},
        {10018, QStringLiteral("options"), QStringLiteral("menuType 10018"), {}, {1003}, {}, {}, {}},
        // Ids the table does not name go to the manager as they are.
        {1006, s1, QStringLiteral("menuType 1006"), {}, {}, {}, {}, {}},
        {7, QStringLiteral("s7"), {}, {}, {}, {}, {}, {}},
        {12, QStringLiteral("s12"), QStringLiteral("clearViewsData"), {}, {}, {}, {}, {}},
        {4711, root, {}, {}, {}, {}, {}, {}},
    };
    for (const RouteCase& c : cases) {
        reset();
        route(c.id);
        const QStringList names = stack();
        EXPECT_EQ(names.last(), c.top) << "id " << c.id;
        // The cast below works for FakeScreen only, so rows that end on another kind of screen
        // leave setup empty.
        if (!c.setup.isEmpty()) {
            auto* top = dynamic_cast<FakeScreen*>(navigation()->topViewController());
            ASSERT_NE(top, nullptr) << "id " << c.id;
            // value() gives an empty string when the log is empty, so a screen that was never set
            // up fails the comparison instead of reading out of range.
            EXPECT_EQ(top->log.value(top->log.size() - 1), c.setup) << "id " << c.id;
        }
        // Compares the whole queue, so an extra packet, a missing one or a different order all
        // fail.
        EXPECT_EQ(queuedTypes(), c.packets) << "id " << c.id;
        EXPECT_EQ(usages(), c.usages) << "id " << c.id;
        EXPECT_EQ(trading.calls, c.trading.isEmpty() ? QStringList() : QStringList{c.trading}) << "id " << c.id;
        // An unset QUrl prints as an empty string and so matches the rows without an address.
        // FullyEncoded keeps the percent escapes visible, such as the %3D%3D of id 1097, which a
        // prettier form could hide.
        EXPECT_EQ(browser->url.toString(QUrl::FullyEncoded), c.url) << "id " << c.id;
        EXPECT_EQ(browser->title, c.title) << "id " << c.id;
        // Each id of the table must be served without a notice, and that includes 4711, which is
        // ignored silently.
        EXPECT_TRUE(alertMessages().isEmpty()) << "id " << c.id;
    }
}

TEST_F(FunctionRouterTest, ListOpenersSendTheirFirstPage)
{
    // list, sort field, type id, direction, start, count of the 2955 body.
    struct Case {
        int id;
        QList<int> values;
    };
    // 1001 is missing here because its sort field comes from the engine, not from a fixed value;
    // it is checked after the loop.
    const QList<Case> cases = {
        {1002, {105, 145, 1, 0, 0, 10}}, {1003, {101, 233, 0, 0, 0, 10}}, {1004, {13, 145, 1, 0, 0, 10}},
        {1005, {102, 145, 0, 0, 0, 10}}, {1008, {30, 145, 0, 0, 0, 10}}, {1009, {0, 2177, 10, 0, 0, 10}},
        {1010, {0, 1025, 5, 0, 0, 10}},  {1011, {104, 145, 1, 0, 0, 10}}, {1019, {0, 160, 25, 0, 0, 10}},
        {1028, {105, 5265, 17, 0, 0, 10}}, {1030, {15, 145, 1, 0, 0, 10}},
    };
    for (const Case& c : cases) {
        reset();
        route(c.id);
        // The router leaves the request's fields in the engine, where they can be read after the
        // packet is queued. For 1009 that gives list 0, field 2177, type 10, direction 0, and rows
        // 0 to 9 as the first page.
        EXPECT_EQ(engine()->list_wRow, c.values[0]) << c.id;
        EXPECT_EQ(engine()->list_wField, c.values[1]) << c.id;
        EXPECT_EQ(engine()->list_wTypeid, c.values[2]) << c.id;
        EXPECT_EQ(engine()->list_bDirect, c.values[3]) << c.id;
        EXPECT_EQ(engine()->list_wPos, c.values[4]) << c.id;
        EXPECT_EQ(engine()->list_wNum, c.values[5]) << c.id;
    }
    // Ranking and self-selected ask 0.05 s later, with the user's fields.
    reset();
    // An arbitrary field that is easy to recognise: it must come back as list_wField, which shows
    // that the ranking uses the user's choice.
    engine()->nRankField = 21;
    Button rank;
    rank.setTag(1001);
    // Calls the router directly because route() would move the clock past the delay and hide the
    // moment when the queue is still empty.
    FunctionRouter::Instance().switchView(*root, rank);
    EXPECT_TRUE(queuedTypes().isEmpty()) << "not before the delay";
    clock->advance(0.06);
    EXPECT_EQ(queuedTypes(), QList<int>{2955});
    EXPECT_EQ(engine()->list_wField, 21);
    // The row count is back at zero, so rows of an earlier list are not taken for the ranking's.
    EXPECT_EQ(engine()->stocklistcount, 0);
}

TEST_F(FunctionRouterTest, TradingEntryByModeFollowsTheTradingSystem)
{
    struct Case {
        bool astock, margin, option;
        QString entry;
    };
    // The rows show the precedence: IS_ASTOCK wins over IS_MARGIN, IS_MARGIN wins over
    // IS_STOCKOPTION, and with no flag set the stock entry is used. So margin and option together
    // lead to "margin".
    const Case cases[] = {
        {false, false, false, QStringLiteral("stock")}, {true, true, false, QStringLiteral("stock")},
        {false, true, true, QStringLiteral("margin")},  {false, false, true, QStringLiteral("options")},
    };
    TradeDataEngine* trade = TradeDataEngine::Instance();
    for (const Case& c : cases) {
        reset();
        // All three flags are written each time because the trade engine outlives the case and
        // reset() leaves them alone.
        trade->IS_ASTOCK = c.astock;
        trade->IS_MARGIN = c.margin;
        trade->IS_STOCKOPTION = c.option;
        route(1027);
        EXPECT_EQ(trading.calls, QStringList{c.entry}) << c.astock << c.margin << c.option;
    }
    // Without a trading entry in the build: the plain alert.
    ITradingEntry::setInstance(nullptr);
    reset();
    // 1039 calls the margin entry in the routing table; with no entry installed the same id must
    // end in one alert. The leading spaces belong to the expected text.
    route(1039);
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("  该功能暂未开放")});
}

TEST_F(FunctionRouterTest, PriceAlertIdEmptiesTheBadgeAndAsksForTheAlertList)
{
    bool cleared = false;
    // The callback holds a reference to a local variable and is stored in a singleton. It is
    // therefore taken out again right after the tap, before the ASSERT below can leave the test
    // early.
    FunctionRouter::Instance().clearPushBadge = [&cleared] { cleared = true; };
    CustomBadgeButton icon(RectF(0, 0, 71, 80));
    icon.setTag(1031);
    icon.setBageValue(QStringLiteral("3"));
    // The icon itself is the sender, since the router has to reach its badge; the plain button
    // that route() makes has none.
    route(1031, &icon);
    FunctionRouter::Instance().clearPushBadge = nullptr;
    EXPECT_TRUE(cleared);
    EXPECT_TRUE(icon.bageView()->badgeText().isEmpty());
    auto* centre = dynamic_cast<FakeAlertCenter*>(navigation()->topViewController());
    ASSERT_NE(centre, nullptr);
    // The factory turns the argument into an int, so 0 stands both for a passed 0 and for no
    // argument.
    EXPECT_EQ(centre->dspType, 0);
    EXPECT_EQ(centre->alertListRequests, 1);
}

TEST_F(FunctionRouterTest, BrowserPagesAndTheirAddresses)
{
    DataEngine* e = engine();
    // These four values turn up in the expected titles and addresses: the names after "F10", the
    // version in the feedback query and the user name in the payment address.
    e->stk_name = QStringLiteral("浦发银行");
    e->strCurVerNo = QStringLiteral("3.1.0");
    e->prodcutListTile = QStringLiteral("沪铜");
    e->reg_username = QByteArrayLiteral("李四 &x");
    const QString news = QStringLiteral("https://info.shuoheng.example");
    const QString bbs = QStringLiteral("https://bbs.shuoheng.example");
    struct Case {
        int code;
        QString stkCode;
        int f10;
        QByteArray mobile;
        QString url;   // empty: nothing opens
        QString title;
    };
    // Security codes become path parts, so their form matters: sh600000 is split into SH/600000
    // and cu1503 becomes CU1503, while code 4 with index 0 keeps the small letters in sz/000001. A
    // malformed code such as SH../x or a missing one opens nothing, as do the unknown page codes
    // 23 and -1. In the payment address the & of the user name is sent as %26, or it would start a
    // new parameter.
    const QList<Case> cases = {
        {0, {}, 0, {}, news + QStringLiteral("/wap/news/news/qs/index.html"), QStringLiteral("精品资讯")},
        {2, {}, 1, {}, news + QStringLiteral("/wap/html/1/market/zbxw/1.html"), QStringLiteral("专家直播")},
        {3, QStringLiteral("sh600000"), 1, {}, news + QStringLiteral("/wap/news/stock/SH/600000/index_gaoduan_qs.html"),
         QStringLiteral("资讯")},
        {3, QStringLiteral("SH../x"), 1, {}, {}, {}},
        {4, QStringLiteral("SH600000"), 1, {}, news + QStringLiteral("/wap/news/stock/SH/600000/trader-index.html"),
         QStringLiteral("F10浦发银行")},
        {4, QStringLiteral("sz000001"), 0, {}, news + QStringLiteral("/wap/html/1/stock/sz/000001/index.html"),
         QStringLiteral("F10浦发银行")},
        {5, {}, 1, {}, news + QStringLiteral("/wap/html/1/market/indexqhtouch.html"), QStringLiteral("资讯")},
        {6, QStringLiteral("cu1503"), 1, {}, news + QStringLiteral("/wap/html/1/spsc/CU1503/1.html"),
         QStringLiteral("F10沪铜")},
        {6, QString(), 1, {}, {}, {}},
        {7, {}, 1, {}, QStringLiteral("https://pay.shuoheng.example/mpayx.jsp?a=%E6%9D%8E%E5%9B%9B%20%26x"),
         QStringLiteral("充值")},
        {8, {}, 1, {}, bbs + QStringLiteral("/market/register/from/8866"), QStringLiteral("用户注册")},
        {9, {}, 1, {}, bbs + QStringLiteral("/market/changepwd"), QStringLiteral("修改密码")},
        {10, {}, 1, {}, news + QStringLiteral("/wap/news/ztjk/index.html"), QStringLiteral("主题监控")},
        {11, {}, 1, {},
         bbs + QStringLiteral("/feedback/mobile/index.php?r=yjfk.show&platform=iphone&version=3.1.0&platname=1"),
         QStringLiteral("意见反馈")},
        {11, {}, 1, QByteArrayLiteral("13800000000"),
         bbs + QStringLiteral("/feedback/mobile/index.php?r=yjfk.show&platform=iphone&version=3.1.0&platname=1"
                              "&phonenumber=13800000000"),
         QStringLiteral("意见反馈")},
        {12, {}, 1, {}, news + QStringLiteral("/wap/news/jptj/iphone.html"), QStringLiteral("精品推荐")},
        {13, {}, 1, {}, news + QStringLiteral("/wap/news/intro/qsxx/lxwm/8866.html"), QStringLiteral("联系我们")},
        {20, {}, 1, {}, QStringLiteral("https://partner.tingyu.example/lanwan/zx/index.html"), QStringLiteral("岚湾资讯")},
        {21, {}, 1, {}, QStringLiteral("https://partner.tingyu.example/lanwan/index.html"), QStringLiteral("岚湾证券")},
        {22, {}, 1, {}, QStringLiteral("https://partner.tingyu.example/tingyu/xx/index.html"), QStringLiteral("汀屿信息")},
        {23, {}, 1, {}, {}, {}},
        {-1, {}, 1, {}, {}, {}},
    };
    for (const Case& c : cases) {
        reset();
        // The F10 index picks between two address forms for code 4: 1 gives trader-index.html, 0
        // the page under /wap/html.
        e->nF10InfoIndex = c.f10;
        // Set for every case, so that the number from the second feedback row does not add
        // phonenumber to later addresses.
        e->reg_mobilephone = c.mobile;
        FunctionRouter::Instance().jumpToBrowser(*root, c.code, c.stkCode);
        uitest::drain();
        EXPECT_EQ(browser->url.toString(QUrl::FullyEncoded), c.url) << c.code << " " << qPrintable(c.stkCode);
        EXPECT_EQ(browser->title, c.title) << c.code;
        // A refused page must also leave the stack alone; an empty browser on top would be wrong
        // even with no address loaded.
        EXPECT_EQ(stack().last(), c.url.isEmpty() ? QStringLiteral("root") : QStringLiteral("browser")) << c.code;
    }
    // A browser already on the stack is popped back to, not pushed again.
    reset();
    FunctionRouter::Instance().jumpToBrowser(*root, 2);
    // Puts s5 above the browser, giving root, browser, s5. The next jump has to remove s5 and show
    // the existing browser, so two entries remain; a second push would leave four.
    manager->switchCurView(5, QVariant());
    uitest::drain();
    FunctionRouter::Instance().jumpToBrowser(*root, 10);
    uitest::drain();
    EXPECT_EQ(stack(), (QStringList{QStringLiteral("root"), QStringLiteral("browser")}));
}

TEST_F(FunctionRouterTest, MyInformationCarriesTheAccountOnlyOverHttps)
{
    TradeDataEngine* trade = TradeDataEngine::Instance();
    // Builds the address anew on each call, so each check sees the login state of that moment. The
    // value is returned still escaped, which lets the checks see that the = padding is sent as
    // %3D.
    const auto item = [](const QString& key) {
        return QUrlQuery(FunctionRouter::Instance().wdInformationURL()).queryItemValue(key, QUrl::FullyEncoded);
    };
    // Not logged in: the saved user's mobile number.
    trade->MobileAccountArray = {MobileAccountList{QStringLiteral("13912345678"), {}, {}, {}}};
    // Points at the one saved user in the array above; the index and the array have to agree.
    trade->entrustIndex = 0;
    EXPECT_EQ(item(QStringLiteral("LX")), QStringLiteral("MQ%3D%3D"));
    // Undoes the two layers in the reverse order of their making: first the percent escapes, then
    // base64.
    EXPECT_EQ(QByteArray::fromBase64(QUrl::fromPercentEncoding(item(QStringLiteral("ZBZ")).toLatin1()).toLatin1()),
              QByteArrayLiteral("13912345678"));
    // Logged in with accounts: "3" and the first account.
    ASSERT_TRUE(g_head.setText(QByteArrayLiteral("S1")));
    trade->Array1016 = {QStringLiteral("8800123"), QStringLiteral("8800456")};
    EXPECT_EQ(item(QStringLiteral("LX")), QStringLiteral("Mw%3D%3D"));
    EXPECT_EQ(item(QStringLiteral("ZBZ")), QStringLiteral("ODgwMDEyMw%3D%3D"));
    // Logged in without accounts: "1" and the empty text.
    trade->Array1016.clear();
    EXPECT_EQ(item(QStringLiteral("ZBZ")), QString());
    // g_head is global; wiping it returns to the logged-out state for the rest of the test and for
    // those that follow.
    g_head.wipe();
    // A site that is not https gets no address at all.
    qputenv("QNV_WDINFO_SITE", QByteArrayLiteral("http://127.0.0.1:9/"));
    // The site is read from the environment at each call, so the change takes effect although
    // earlier calls used another address.
    EXPECT_FALSE(FunctionRouter::Instance().wdInformationURL().isValid());
    route(1097);
    // The variable belongs to the whole process, so it is removed before the checks.
    qunsetenv("QNV_WDINFO_SITE");
    EXPECT_EQ(stack().last(), QStringLiteral("root"));
    // The missing address is reported to the user by one alert, and the browser is not opened.
    EXPECT_EQ(alertMessages().size(), 1);
}

TEST_F(FunctionRouterTest, OpenersOfScreensMadePerOpening)
{
    // Attention: pushed, and 0.05 s later both trends in one group.
    FunctionRouter& router = FunctionRouter::Instance();
    router.jumpToStockAttention(*root, QStringLiteral("SH600000"));
    EXPECT_EQ(stack().last(), QStringLiteral("attention"));
    // The screen appears at once while its requests wait, so the push does not depend on any
    // answer.
    EXPECT_TRUE(queuedTypes().isEmpty());
    clock->advance(0.06);
    EXPECT_EQ(queuedTypes(), (QList<int>{2962, 2960}));
    EXPECT_EQ(usages(), QList<int>{1067});

    // Order book: what the engine does not hold yet, then the trades.
    reset();
    router.jumpToPanKou(*root, QStringLiteral("SH600000"));
    clock->advance(0.06);
    EXPECT_EQ(stack().last(), QStringLiteral("pankou"));
    // All four types are expected because nothing has been loaded for this code in the test; with
    // data already held, fewer would go out.
    EXPECT_EQ(queuedTypes(), (QList<int>{2939, 2206, 2940, 2941}));

    // Index analysis: the code goes to the screen, the contribution list out.
    reset();
    router.jumpToIndexAnalysis(*root, QStringLiteral("SH000001"));
    // The first log line comes from the factory in SetUp, so it proves that the code was handed
    // over at creation and not set later.
    EXPECT_EQ(dynamic_cast<FakeScreen*>(navigation()->topViewController())->log.first(),
              QStringLiteral("made SH000001"));
    // Checked without moving the clock: unlike the two openers above, this one asks immediately.
    EXPECT_EQ(queuedTypes(), QList<int>{2929});

    // A code that is not a security code opens nothing.
    reset();
    router.jumpToPanKou(*root, QStringLiteral("../../x"));
    // Moves past the delay so that a request put off for the bad code would show up too.
    clock->advance(0.06);
    EXPECT_EQ(stack(), QStringList{QStringLiteral("root")});
    EXPECT_TRUE(queuedTypes().isEmpty());

    // A screen not in the build: the plain alert, nothing pushed.
    reset();
    // No factory is registered for this screen, which is how a build without it looks to the
    // router.
    router.jumpToBindPhoneNo(*root);
    EXPECT_EQ(stack(), QStringList{QStringLiteral("root")});
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("  该功能暂未开放")});

    // Settings: back to a settings list on the stack instead of a new one.
    reset();
    // A type of its own, unlike the plain FakeScreen registered for the settings screen, so the
    // two can be told apart.
    struct SetList : FakeScreen {
        SetList() : FakeScreen(QStringLiteral("setlist")) {}
    };
    ScreenRegistry::registerScreen<SetList>(ScreenClass::SystemSetTableViewC,
                                            [](const QVariant&) { return new SetList(); });
    navigation()->pushViewController(ScreenRegistry::create(ScreenClass::SystemSetTableViewC), false);
    // Covers the list, so the stack is root, setlist, s5 before the jump.
    manager->switchCurView(5, QVariant());
    uitest::drain();
    router.jumpToSystemSettings(*root);
    uitest::drain();
    // Both ways of going wrong would show: s5 left on top, or a new "settings" screen pushed.
    EXPECT_EQ(stack(), (QStringList{QStringLiteral("root"), QStringLiteral("setlist")}));
}

TEST_F(FunctionRouterTest, CommentaryListIsAskedOnlyWhenItsStateChanged)
{
    FunctionRouter& router = FunctionRouter::Instance();
    // An empty code leaves the state as it was, so the screen opens and the usage is recorded, but
    // nothing is asked for.
    router.jumpToStockRealInfo(*root, QString());
    EXPECT_EQ(stack().last(), QStringLiteral("s3"));
    EXPECT_TRUE(queuedTypes().isEmpty());
    EXPECT_EQ(usages(), QList<int>{1064});
    reset();
    router.jumpToStockRealInfo(*root, QStringLiteral("SH600000"));
    EXPECT_EQ(queuedTypes(), QList<int>{2602});
    // A new code starts again at the first entry; a kept position would ask for a later part of
    // another list.
    EXPECT_EQ(engine()->curRealInfoPos, 0);
}

TEST_F(FunctionRouterTest, DecisionAndGlobalMarketMenusReplaceTheStack)
{
    // Gives the menu something to replace: with a plain push the count below would be 3, not 2.
    manager->switchCurView(5, QVariant());
    uitest::drain();
    FunctionRouter::Instance().jumpToGlobalMarket(*root);
    uitest::drain();
    ASSERT_EQ(manager->getControllerCount(), 2);
    auto* menu = dynamic_cast<DecisionMakingTVController*>(navigation()->topViewController());
    ASSERT_NE(menu, nullptr);
    // The global market and the decision menu share one controller class, so the view type is what
    // tells which one was opened.
    EXPECT_EQ(menu->viewType().toInt(), DecisionMakingTVController::kGlobalMarket);
}

TEST_F(FunctionRouterTest, PercentEscapeAndSecurityCodes)
{
    // The space becomes %20 and not +, each reserved sign is escaped, and 中 turns into its three
    // UTF-8 bytes E4 B8 AD, while plain letters stay as they are.
    EXPECT_EQ(FunctionRouter::encodeToPercentEscapeString(QStringLiteral("a b!*'();:@&=+$,/?%#[]中")),
              QStringLiteral("a%20b%21%2A%27%28%29%3B%3A%40%26%3D%2B%24%2C%2F%3F%25%23%5B%5D%E4%B8%AD"));
    // Two letters of either case followed by digits; SH1 shows that a single digit is enough.
    for (const char* good : {"SH600000", "sz000001", "HK00700", "SH1"})
        EXPECT_TRUE(FunctionRouter::isSecurityCode(QString::fromLatin1(good))) << good;
    // Each entry breaks one rule: no text, no digits, no letters, a digit as second character, too
    // many digits, a slash, a space, and full-width letters. The last must fail because the code
    // goes into addresses as plain ASCII; it is also why this loop reads UTF-8, where Latin-1
    // would garble it.
    for (const char* bad : {"", "SH", "600000", "S1600000", "SH600000123", "SH60/000", "SH 60000", "ＳＨ600000"})
        EXPECT_FALSE(FunctionRouter::isSecurityCode(QString::fromUtf8(bad))) << bad;
}

} // namespace

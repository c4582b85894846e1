// The market user's road in the assembled application, against the peers as
// scripts/run.sh starts them, by clicks and keys: a link of the web peer's
// link page opens 用户登录, the peer's market user logs in (Tab between the
// fields, Return to log in), a Level-2 page opens under the granted
// session, 推荐好友 from the home screen's pop-up menu sends an invitation
// the peer records, and the window menu's 账户信息 shows the rights. Then the
// remembered user across a restart of the application, by the two
// switches, and the password kept out of every log line, file and user
// default.

#include "AppTestSupport.h"
#include "DesktopSecretService.h"

#include "market/model/UserPower.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/web/WebView.h"
#include "ui/account/AccountInfoController.h"
#include "ui/account/RecommandController.h"
#include "ui/account/SubscriberLoginC.h"
#include "ui/browser/BroPageController.h"
#include "ui/charts/ChartImage.h"
#include "ui/charts/ChartText.h"
#include "ui/charts/L2BaseInfoView.h"
#include "ui/detail/Level2MinViewController.h"
#include "ui/detail/StkDetailInfoViewController.h"
#include "ui/home/QnvViewControllerMgr.h"
#include "ui/quote/KeypadController.h"
#include "ui/shell/CustomMenuView.h"

#include <QtCore/QDirIterator>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QMutex>
#include <QtWidgets/QTextEdit>

#include <optional>

using namespace apptest;

namespace {

const QString kUser = QStringLiteral("demo");
const QString kPassword = QStringLiteral("demo123");
const QString kDemoSession = QStringLiteral("17429726349691885448");

// Every message of every logging category while it lives.
class LogLines {
public:
    LogLines()
    {
        {
            QMutexLocker lock(&s_mutex);
            s_lines.clear();  // none of an earlier test's
        }
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true\n*.info=true\n*.warning=true"));
        s_previous = qInstallMessageHandler(&LogLines::take);
    }
    ~LogLines()
    {
        qInstallMessageHandler(s_previous);
        QLoggingCategory::setFilterRules(QString());
    }
    static QStringList lines()
    {
        QMutexLocker lock(&s_mutex);
        return s_lines;
    }

private:
    static void take(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        {
            QMutexLocker lock(&s_mutex);
            s_lines.append(message);
        }
        if (s_previous)
            s_previous(type, context, message);
    }
    static inline QMutex s_mutex;
    static inline QStringList s_lines;
    static inline QtMessageHandler s_previous = nullptr;
};

// The files of the documents folder whose bytes hold the text, in UTF-8 or
// UTF-16; *scanned counts the files read.
QStringList documentsHolding(const QString& text, int* scanned)
{
    const QByteArray utf8 = text.toUtf8();
    const QByteArray utf16(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    QStringList holding;
    *scanned = 0;
    for (QDirIterator it(Documents::root(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        ++*scanned;
        const QByteArray bytes = file.readAll();
        if (bytes.contains(utf8) || bytes.contains(utf16))
            holding << file.fileName();
    }
    return holding;
}

class AccountRoadTest : public RoadFixture {
protected:
    void SetUp() override
    {
        road = QStringLiteral("app_account_road");
        RoadFixture::SetUp();
    }

    // The application gone, with its screens and engines; the documents
    // and the secret store stay.
    void restart()
    {
        for (AlertView* alert : AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndex(0, false);
        delegate.reset();
        uitest::drain();
        QnvViewControllerMgr::resetInstance();
        DataEngine::resetInstance();
        TradeDataEngine::resetInstance();
        Application::shared().resetForTesting();
        uitest::drain();
    }


    QJsonObject peerStats() { return marketPeer.stats(); }
    QJsonArray logins() { return peerStats().value(QStringLiteral("logins")).toArray(); }

    // The login screen through the link page's 用户登录 link.
    SubscriberLoginC* openLoginFromTheLinkPage()
    {
        manager()->switchCurView(QnvViewControllerMgr::kBrowserScreen, QVariant());
        auto* browser = dynamic_cast<BroPageController*>(manager()->screenAt(QnvViewControllerMgr::kBrowserScreen));
        if (!browser)
            return nullptr;
        const QString site = QString::fromUtf8(qgetenv("QNV_NEWS_SITE"));
        browser->loadUrl(QUrl(site + QStringLiteral("/links/index.html")));
        if (!settle([&] {
                WebView* page = browser->subWebView();
                return page && !page->isHidden() && page->url().path() == QStringLiteral("/links/index.html");
            }))
            return nullptr;
        // The engine draws the page's first frame a moment after it loaded,
        // and the view is black before it as after: the shot waits for the
        // loaded page's links (blue on the page's black ground) to be drawn.
        EXPECT_TRUE(settle([&] {
            if (browser->subWebView()->isLoading())
                return false;
            const QImage image = Screen::main().hostWidget()->grab().toImage();
            const qreal dpr = image.devicePixelRatio();
            if (image.pixelColor(QPointF(300 * dpr, 400 * dpr).toPoint()) != QColor(Qt::black))
                return false;
            // The links' column, below the navigation bar.
            for (int y = int(100 * dpr); y < int(480 * dpr); ++y) {
                for (int x = 0; x < int(60 * dpr); ++x) {
                    const QColor c = image.pixelColor(x, y);
                    if (c.blue() > 150 && c.red() < 100 && c.green() < 100)
                        return true;
                }
            }
            return false;
        })) << "the link page is not drawn";
        shot("link_page");
        bool done = false;
        browser->subWebView()->evaluateJavaScript(QStringLiteral("document.getElementById('tail_26').click(); true"),
                                                  [&](const QVariant&) { done = true; });
        auto* login = dynamic_cast<SubscriberLoginC*>(manager()->screenAt(QnvViewControllerMgr::kSubscriberLoginScreen));
        if (!settle([&] { return done && top() == login; }))
            return nullptr;
        return login;
    }

    // Name, Tab, password, Return; true once the peer answered and the
    // road is back at the root.
    bool logInByKeys(SubscriberLoginC* login, const QString& password)
    {
        road::type(finger, login->userNameT(), kUser);
        QTest::keyClick(road::editedField(), Qt::Key_Tab);
        uitest::drain();
        if (!login->pwT()->isFirstResponder()) {
            ADD_FAILURE() << "Tab did not move to the password";
            return false;
        }
        QTest::keyClicks(road::editedField(), password);
        // What the screens shown on the way asked for is answered first: a
        // screen's refresh empties the queue.
        settle(&qnvtest::marketIdle);
        const int before = packetsSeen(2936);
        road::pressEnter();
        if (!settle([&] { return packetsSeen(2936) > before; })) {
            ADD_FAILURE() << "Return sent no login; " << qPrintable(loginState(login));
            return false;
        }
        if (!settle([&] { return top() == manager()->homeScreen(); })) {
            ADD_FAILURE() << "the login sent did not lead home; " << qPrintable(loginState(login));
            return false;
        }
        return true;
    }

    // What a failed login by keys left: the screen on top, the alerts up,
    // the field being edited, the connection and the logins the peer saw.
    QString loginState(SubscriberLoginC* login)
    {
        QStringList alerts;
        for (AlertView* alert : AlertView::visibleAlerts())
            alerts << alert->title() + u'/' + alert->message();
        const NetDataComm* comm = NetDataComm::Instance();
        QStringList seen;
        for (const QJsonValue& entry : logins())
            seen << QString::fromUtf8(QJsonDocument(entry.toObject()).toJson(QJsonDocument::Compact));
        return QStringLiteral("top %1, alerts [%2], editing %3, waiting %4, name %5, busy %6, queued %7, "
                              "asked %8, on the management servers %9, logins %10")
            .arg(QString::fromLatin1(top() ? typeid(*top()).name() : "none"), alerts.join(QStringLiteral("; ")))
            .arg(Responder::firstResponder() == login->pwT()      ? QStringLiteral("password")
                 : Responder::firstResponder() == login->userNameT() ? QStringLiteral("name")
                 : Responder::firstResponder()                       ? QStringLiteral("other")
                                                                     : QStringLiteral("nothing"))
            .arg(login->isLoggingIn())
            .arg(login->userNameT()->text())
            .arg(comm->isbusy)
            .arg(comm->requestQueue.size())
            .arg(comm->requestObserver.size())
            .arg(comm->bInitStatus)
            .arg(seen.join(u' '));
    }
};

TEST_F(AccountRoadTest, LinkLoginLevelTwoRecommendationAndAccountPageByClicksAndKeys)
{
    startToHome();
    SubscriberLoginC* login = openLoginFromTheLinkPage();
    ASSERT_TRUE(login) << "the link did not open 用户登录";
    shot("login");
    ASSERT_TRUE(logInByKeys(login, kPassword));
    const QJsonObject sent = logins().last().toObject();
    EXPECT_EQ(sent.value(QStringLiteral("username")).toString(), kUser);
    EXPECT_EQ(sent.value(QStringLiteral("password_len")).toInt(), kPassword.size());
    EXPECT_EQ(sent.value(QStringLiteral("result")).toInt(), 0);
    ASSERT_TRUE(DataEngine::Instance()->userpower);
    EXPECT_TRUE(DataEngine::Instance()->userpower->isPowerValid(12));  // 上海level2

    // A Level-2 page under the granted session: the code typed on the
    // search screen opens its detail, whose more-menu leads on.
    click(navButton(QStringLiteral("查询")));
    auto* search = dynamic_cast<KeypadController*>(top());
    ASSERT_TRUE(settle([&] { return (search = dynamic_cast<KeypadController*>(top())) != nullptr; }));
    click(search->displayTF());
    ASSERT_TRUE(road::editedField());
    QTest::keyClicks(road::editedField(), QStringLiteral("600000"));
    ViewController* detail = manager()->screenAt(QnvViewControllerMgr::kDetailScreen);
    ASSERT_TRUE(settle([&] { return top() == detail; }));
    // The search's keyboard goes on the next pass of the event loop.
    ASSERT_TRUE(settle([] { return !Keyboard::isVisible(); }));
    uitest::drain();
    click(barItem(QStringLiteral("更多")));
    click(menuEntry(QStringLiteral("个股资讯")));
    ASSERT_TRUE(settle([&] { return DataEngine::Instance()->capitalinfoitem != nullptr; })) << "no Level-2 data";
    EXPECT_EQ(QString::number(NetDataComm::Instance()->cur_sessionid), kDemoSession);
    // The chart fills with the minutes and its DDX series; the summary
    // strip's figures, there since the capital answer, stay through them.
    ASSERT_TRUE(settle([] {
        const DataEngine* e = DataEngine::Instance();
        return e->securityminvallist && e->l2MinDDXList && qnvtest::marketIdle();
    })) << "the Level-2 chart's answers";
    auto* level2 = static_cast<StkDetailInfoViewController*>(detail)->level2C();
    QStringList figures;
    ChartText::setProbe([&](const ChartText::Call& call) {
        if (call.alignment == TextAlignment::Right)
            figures << call.text;
    });
    charttest::paint(*level2->l2baseInfoV());
    ChartText::setProbe({});
    EXPECT_EQ(figures.mid(0, 4), (QStringList{QStringLiteral("14.88万"), QStringLiteral("10.28"),
                                              QStringLiteral("16.37万"), QStringLiteral("10.29")}))
        << "总卖, 均价, 总买, 均价";
    shot("level2");

    // 推荐好友 from the home screen's more-menu: typed on the keypad, sent
    // with the navigation bar's 发送.
    click(barItem(QStringLiteral("首页")));
    ASSERT_TRUE(settle([&] { return top() == manager()->homeScreen(); }));
    // The server's prompt for the page's note is in (else the page shows
    // its own).
    ASSERT_TRUE(settle([] {
        return !DataEngine::Instance()->getPromptTextByID(RecommandController::kPromptTextId).isEmpty();
    }));
    // Nothing on the home screen slides its pop-up menu up: it is shown
    // as the screen shows it.
    manager()->homeScreen()->showMenuView();
    uitest::drain();
    click(menuEntry(QStringLiteral("推荐好友")));
    auto* recommend = dynamic_cast<RecommandController*>(top());
    ASSERT_TRUE(recommend);
    click(recommend->phoneTF());
    ASSERT_TRUE(recommend->phoneTF()->isFirstResponder());
    QTest::keyClicks(recommend->phoneTF()->textEdit(), QStringLiteral("13900000001"));
    EXPECT_EQ(recommend->phoneTF()->text(), QStringLiteral("13900000001"));
    shot("recommend");
    click(recommend->closeBtn()->button());
    const int invitations = packetsSeen(2908);
    click(navButton(QStringLiteral("发送")));
    ASSERT_TRUE(settle([&] { return packetsSeen(2908) > invitations; }));
    const QJsonArray mobiles = peerStats().value(QStringLiteral("requests")).toObject().value(QStringLiteral("2908"))
                                   .toObject().value(QStringLiteral("fields")).toObject()
                                   .value(QStringLiteral("mobiles")).toArray();
    EXPECT_EQ(mobiles, QJsonArray{QStringLiteral("*******0001")});
    AlertView* done = nullptr;
    ASSERT_TRUE(settle([&] { return (done = road::alertStarting(QStringLiteral("推荐成功"))); }));
    // The answer takes no key that acts in its first half second.
    ASSERT_TRUE(uitest::waitForKeysToAct());
    QTest::keyClick(Screen::main().hostWidget(), Qt::Key_Return);
    uitest::drain();
    EXPECT_FALSE(road::alertStarting(QStringLiteral("推荐成功")));

    // The window menu's 账户信息.
    ASSERT_NO_FATAL_FAILURE(windowEntry(QStringLiteral("账户信息")));
    ASSERT_TRUE(settle([&] { return dynamic_cast<AccountInfoController*>(top()) != nullptr; }));
    EXPECT_TRUE(road::findText(top()->view(), QStringLiteral("demo")));
    EXPECT_TRUE(road::findText(top()->view(), QStringLiteral("全球指数")));
    EXPECT_TRUE(road::findText(top()->view(), QStringLiteral("2099/12/31 有效")));
    shot("account_info");
}

TEST_F(AccountRoadTest, TheStartUpLoginCarriesThePairOnlyWithBothSwitchesOn)
{
    const struct {
        bool remember;
        bool automatic;
    } cases[] = {{true, true}, {false, true}, {true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("remember %1, automatic %2").arg(c.remember).arg(c.automatic).toStdString());
        emptyDocuments();
        secrets->entries.clear();
        marketPeer.control({{QStringLiteral("cmd"), QStringLiteral("reset")}});
        startToHome();
        auto* login = dynamic_cast<SubscriberLoginC*>(manager()->screenAt(QnvViewControllerMgr::kSubscriberLoginScreen));
        manager()->switchCurView(QnvViewControllerMgr::kSubscriberLoginScreen, QVariant());
        ASSERT_TRUE(settle([&] { return top() == login; }));
        if (login->saveUserData()->isOn() != c.remember)
            click(login->saveUserData());
        if (login->autoLogin()->isOn() != c.automatic)
            click(login->autoLogin());
        ASSERT_TRUE(logInByKeys(login, kPassword));
        EXPECT_EQ(secrets->entries.size(), c.remember ? 1 : 0);

        // The application ends and starts again.
        restart();
        const int seen = int(logins().size());
        startToHome();
        ASSERT_TRUE(settle([&] { return int(logins().size()) > seen; }));
        // The peer keeps the last 64 logins: a handful here.
        const QJsonObject startUp = logins().at(seen).toObject();
        const bool both = c.remember && c.automatic;
        EXPECT_EQ(startUp.value(QStringLiteral("username")).toString(), both ? kUser : QString());
        EXPECT_EQ(startUp.value(QStringLiteral("password_len")).toInt(), both ? kPassword.size() : 0);
        restart();
    }
}

// The desktop's real secret service (tests/scripts/with-secret-service.sh
// starts one for this test; elsewhere it is skipped): with both switches
// on the password is kept across a restart and the start-up login sends
// it; with 记住 off the store holds nothing and the start-up login carries
// neither name nor password.
TEST_F(AccountRoadTest, TheSecretServiceKeepsThePasswordAcrossARestartOnlyWhileRemembered)
{
    if (!qnvtest::underSecretService())
        GTEST_SKIP() << "runs under tests/scripts/with-secret-service.sh";
    ASSERT_TRUE(qnvtest::useDesktopSecretService()) << "the Secret Service does not answer";
    const auto stored = [&] {
        std::optional<std::optional<QString>> read;
        SecretStore::readSecret(DataEngine::kMarketSecretService, DataEngine::marketPasswordKey(kUser), nullptr,
                                [&](std::optional<QString> secret) { read = secret; });
        EXPECT_TRUE(settle([&] { return read.has_value(); }));
        return read.value_or(std::nullopt);
    };
    const auto openLogin = [&] {
        auto* login = dynamic_cast<SubscriberLoginC*>(manager()->screenAt(QnvViewControllerMgr::kSubscriberLoginScreen));
        manager()->switchCurView(QnvViewControllerMgr::kSubscriberLoginScreen, QVariant());
        EXPECT_TRUE(settle([&] { return top() == login; }));
        return login;
    };

    startToHome();
    SubscriberLoginC* login = openLogin();
    ASSERT_TRUE(login->saveUserData()->isOn());
    ASSERT_TRUE(login->autoLogin()->isOn());
    ASSERT_TRUE(logInByKeys(login, kPassword));
    EXPECT_EQ(stored(), kPassword);

    restart();
    int seen = int(logins().size());
    startToHome();
    ASSERT_TRUE(settle([&] { return int(logins().size()) > seen; }));
    QJsonObject startUp = logins().at(seen).toObject();
    EXPECT_EQ(startUp.value(QStringLiteral("username")).toString(), kUser);
    EXPECT_EQ(startUp.value(QStringLiteral("password_len")).toInt(), kPassword.size());
    EXPECT_EQ(startUp.value(QStringLiteral("result")).toInt(), 0);

    // 记住 off and left: the store lets the password go.
    login = openLogin();
    ASSERT_TRUE(settle([&] { return login->pwT()->text() == kPassword; }));
    click(login->saveUserData());
    EXPECT_FALSE(login->saveUserData()->isOn());
    back();
    ASSERT_TRUE(settle([&] { return top() == manager()->homeScreen(); }));
    ASSERT_TRUE(settle([&] { return !stored().has_value(); }));

    restart();
    seen = int(logins().size());
    startToHome();
    ASSERT_TRUE(settle([&] { return int(logins().size()) > seen; }));
    startUp = logins().at(seen).toObject();
    EXPECT_EQ(startUp.value(QStringLiteral("username")).toString(), QString());
    EXPECT_EQ(startUp.value(QStringLiteral("password_len")).toInt(), 0);
    EXPECT_FALSE(stored().has_value());
}

TEST_F(AccountRoadTest, ThePasswordIsInNoLogLineFileOrUserDefaultAndLeavesTheStoreWithTheSwitch)
{
    auto log = std::make_unique<LogLines>();
    startToHome();
    SubscriberLoginC* login = openLoginFromTheLinkPage();
    ASSERT_TRUE(login);
    ASSERT_TRUE(logInByKeys(login, kPassword));
    EXPECT_EQ(secrets->entries.size(), 1);
    // Switched off and left: the store lets the password go.
    manager()->switchCurView(QnvViewControllerMgr::kSubscriberLoginScreen, QVariant());
    ASSERT_TRUE(settle([&] { return top() == login; }));
    EXPECT_EQ(login->pwT()->text(), kPassword);
    click(login->saveUserData());
    EXPECT_FALSE(login->saveUserData()->isOn());
    click(delegate->NavController->navigationBar()->backButton());
    ASSERT_TRUE(settle([&] { return top() == manager()->homeScreen(); }));
    EXPECT_TRUE(secrets->entries.isEmpty());
    // The application quits.
    Application::shared().terminate();
    DataEngine::Instance()->saveUserData();
    UserDefaults::standardUserDefaults().synchronize();
    uitest::drain();
    log.reset();

    const QStringList lines = LogLines::lines();
    EXPECT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.filter(kPassword).isEmpty()) << lines.filter(kPassword).join(u'\n').toStdString();
    int scanned = 0;
    EXPECT_TRUE(documentsHolding(kPassword, &scanned).isEmpty()) << documentsHolding(kPassword, &scanned).join(u' ').toStdString();
    EXPECT_GT(scanned, 0);
    const QVariantMap defaults = UserDefaults::standardUserDefaults().dictionaryRepresentation();
    for (auto i = defaults.cbegin(); i != defaults.cend(); ++i)
        EXPECT_FALSE(i.value().toString().contains(kPassword)) << i.key().toStdString();
    EXPECT_TRUE(secrets->entries.isEmpty());
}

} // namespace

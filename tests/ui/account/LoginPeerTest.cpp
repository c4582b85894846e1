// The market user's login screen (table entry 4) against the loopback market
// peer: every login result with its text and where it leaves the user, the
// waiting alert's time-out and the late answer the engine drops, the
// remembered user and the switches, the byte limit of the fields, and
// renders of the screen.

#include "AccountTestSupport.h"

#include "platform/Clock.h"
#include "platform/ui/Switch.h"
#include "platform/ui/UiTestSupport.h"
#include "ui/account/SubscriberLoginC.h"

#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>


using namespace accounttest;

namespace {

class LoginPeerTest : public AccountTest {
protected:
    void SetUp() override
    {
        AccountTest::SetUp();
        show();
    }
    SubscriberLoginC* loginScreen() const
    {
        return dynamic_cast<SubscriberLoginC*>(
            QnvViewControllerMgr::Instance()->screenAt(QnvViewControllerMgr::kSubscriberLoginScreen));
    }
    SubscriberLoginC* openLogin()
    {
        EXPECT_TRUE(settleConnection());
        QnvViewControllerMgr::Instance()->switchCurView(QnvViewControllerMgr::kSubscriberLoginScreen, QVariant());
        EXPECT_TRUE(settleConnection());
        EXPECT_EQ(top(), loginScreen());
        return loginScreen();
    }
    // The market link is up and a request has crossed it. A test that
    // stops the clock needs this first: a connect still pending as a
    // delayed call would never run and would hold the link.
    bool linkUp()
    {
        const int before = packetsSeen(2910);
        engine()->requestUserLevel();
        return waitForPackets(2910, before + 1);
    }
    // Types the pair and taps "登录"; waits for the peer's answer to close
    // the waiting alert.
    void logInWith(SubscriberLoginC* screen, const QString& name, const QString& password)
    {
        const int before = packetsSeen(2936);
        type(screen->userNameT(), name);
        type(screen->pwT(), password);
        tap(screen->loginBtn());
        ASSERT_TRUE(screen->loginWaiting());
        ASSERT_TRUE(waitForPackets(2936, before + 1));
        ASSERT_TRUE(waitFor([&] { return !screen->loginWaiting() || !screen->loginWaiting()->isAlertVisible(); }));
        uitest::drain();
    }
};

TEST_F(LoginPeerTest, EveryResultShowsItsTextOrReturnsToTheRoot)
{
    struct Case {
        int result;
        bool toRoot;     // the accepted logins return to the root screen
        QString shown;   // the alert's text; empty: none
    };
    const Case cases[] = {
        {0, true, QString()},
        {1, false, QString()},
        {2, false, QStringLiteral("密码或者id错误")},
        {3, false, QStringLiteral("用户没有此权限")},
        {4, false, QStringLiteral("账户异常")},
        {5, false, QStringLiteral("其它错误原因")},
        {6, true, QStringLiteral("用户名或密码错误")},
        {7, true, QString()},
        {8, false, QStringLiteral("账户已经过期")},
        {9, true, QString()},
        {10, true, QString()},
        {12, false, QStringLiteral("用户登录出错")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        ASSERT_TRUE(setPeer({{QStringLiteral("login"), QJsonObject{{QStringLiteral("result"), c.result}}}}));
        SubscriberLoginC* screen = openLogin();
        logInWith(screen, kUser, kPassword);
        EXPECT_EQ(engine()->userpower->login_result, c.result);
        EXPECT_EQ(stack().size() == 1, c.toRoot) << stack().join(u',').toStdString();
        AlertView* alert = lastAlert();
        if (c.shown.isEmpty()) {
            EXPECT_FALSE(alert) << (alert ? alert->message().toStdString() : "");
        } else {
            ASSERT_TRUE(alert);
            EXPECT_EQ(alert->title(), QStringLiteral("提示"));
            EXPECT_EQ(alert->message(), c.shown);
            press(alert, 0);
            // Every alert after a login of this screen forgets the pair.
            EXPECT_TRUE(engine()->reg_username.isEmpty());
            EXPECT_TRUE(engine()->reg_userpws.isEmpty());
        }
        closeAlerts();
        navigation()->popToRootViewController(false);
        uitest::drain();
    }
    // What the last login sent, as the peer decoded it.
    const QJsonObject sent = lastRequest(2936);
    EXPECT_EQ(sent.value(QStringLiteral("username")).toString(), kUser);
    EXPECT_EQ(sent.value(QStringLiteral("password_len")).toInt(), kPassword.size());
    EXPECT_EQ(sent.value(QStringLiteral("user_id")).toInt(), 0);
}

TEST_F(LoginPeerTest, AnAcceptedLoginGrantsThePeersRightsAndANewTypedPairIsKept)
{
    SubscriberLoginC* screen = openLogin();
    logInWith(screen, kUser, kPassword);
    EXPECT_EQ(stack(), QStringList{QStringLiteral("home")});
    ASSERT_TRUE(engine()->userpower);
    EXPECT_TRUE(engine()->userpower->isPowerValid(12));   // 上海level2
    EXPECT_FALSE(engine()->userpower->isPowerValid(7));   // 深圳level2 ran out
    EXPECT_NE(NetDataComm::Instance()->cur_sessionid, 0u);
    EXPECT_EQ(QString::fromUtf8(engine()->reg_username), kUser);
    EXPECT_EQ(PlistStore::readFile(Util::getFilePath(QStringLiteral("user.plist")))->toMap()
                  .value(QStringLiteral("Name")).toString(), kUser);

    // A wrong password: the text, and the screen stays.
    screen = openLogin();
    logInWith(screen, kUser, QStringLiteral("wrong"));
    EXPECT_EQ(top(), screen);
    ASSERT_TRUE(lastAlert());
    EXPECT_EQ(lastAlert()->message(), QStringLiteral("密码或者id错误"));
    closeAlerts();

    // Empty fields send nothing.
    const int sent = packetsSeen(2936);
    type(screen->pwT(), QString());
    tap(screen->loginBtn());
    ASSERT_TRUE(lastAlert());
    EXPECT_EQ(lastAlert()->message(), QStringLiteral("输入格式不正确"));
    closeAlerts();
    uitest::drain(20);
    EXPECT_EQ(packetsSeen(2936), sent);
}

TEST_F(LoginPeerTest, TheWaitGivesUpAfterThirtySecondsAndTheLateAnswerIsDropped)
{
    SubscriberLoginC* screen = openLogin();
    ASSERT_TRUE(linkUp());
    ASSERT_TRUE(setPeer({{QStringLiteral("answers"), QJsonObject{{QStringLiteral("2936"), QJsonValue()}}}}));
    FakeClock clock;
    type(screen->userNameT(), kUser);
    type(screen->pwT(), kPassword);
    tap(screen->loginBtn());
    QPointer<AlertView> waiting = screen->loginWaiting();
    ASSERT_TRUE(waiting && waiting->isAlertVisible());
    EXPECT_EQ(waiting->message(), QStringLiteral("正在登录, 请稍后..."));
    ASSERT_TRUE(screen->activityView());
    ASSERT_TRUE(waitForPackets(2936, 1));
    shot(QStringLiteral("account_login_waiting"));
    clock.advance(29.9);
    EXPECT_EQ(waiting->message(), QStringLiteral("正在登录, 请稍后..."));
    clock.advance(0.2);
    EXPECT_EQ(waiting->message(), QStringLiteral("登录超时, 请检查网络状态"));
    EXPECT_EQ(engine()->nLoginStatus, 1);
    clock.advance(2.0);
    uitest::drain();
    EXPECT_FALSE(waiting && waiting->isAlertVisible());
    EXPECT_EQ(top(), screen);

    // An answer after the wait: the peer accepts a login and grants the
    // rights, the engine reads past it. The level answer behind it (the
    // peer's points of the user it just accepted) shows it was read.
    ASSERT_TRUE(setPeer({{QStringLiteral("answers"), QJsonObject{{QStringLiteral("2936"), QStringLiteral("default")}}}}));
    engine()->requestUserL2Login(0, QString(), kUser, kPassword);
    engine()->requestUserLevel();
    ASSERT_TRUE(waitFor([&] { return engine()->userscores == 1280; }));
    EXPECT_FALSE(engine()->userpower) << "the late answer was parsed";
    EXPECT_EQ(NetDataComm::Instance()->cur_sessionid, 0u);
    EXPECT_FALSE(lastAlert());
    EXPECT_EQ(top(), screen);
}

TEST_F(LoginPeerTest, AnEarlierLoginsTimerCannotEndTheNextWait)
{
    SubscriberLoginC* screen = openLogin();
    ASSERT_TRUE(linkUp());
    ASSERT_TRUE(setPeer({{QStringLiteral("answers"), QJsonObject{{QStringLiteral("2936"), QJsonValue()}}}}));
    FakeClock clock;
    type(screen->userNameT(), kUser);
    type(screen->pwT(), kPassword);
    tap(screen->loginBtn());
    clock.advance(10);
    screen->alertLoginClose();  // as an answer would
    uitest::drain();
    clock.advance(10);
    tap(screen->loginBtn());
    QPointer<AlertView> second = screen->loginWaiting();
    clock.advance(15);  // the first timer's 30 s are over
    EXPECT_EQ(second->message(), QStringLiteral("正在登录, 请稍后..."));
    EXPECT_EQ(engine()->nLoginStatus, 0);
    clock.advance(15);
    EXPECT_EQ(second->message(), QStringLiteral("登录超时, 请检查网络状态"));
    clock.advance(2);
    uitest::drain();
}

TEST_F(LoginPeerTest, TheRememberedUserFillsTheFieldsOnlyWhileTheSwitchIsOn)
{
    SubscriberLoginC* screen = openLogin();
    EXPECT_TRUE(screen->saveUserData()->isOn());  // both on at the first start
    EXPECT_TRUE(screen->autoLogin()->isOn());
    shot(QStringLiteral("account_login_empty"));
    logInWith(screen, kUser, kPassword);

    screen = openLogin();
    EXPECT_EQ(screen->userNameT()->text(), kUser);
    EXPECT_EQ(screen->pwT()->text(), kPassword);
    shot(QStringLiteral("account_login_remembered"));
    EXPECT_EQ(secrets->entries.size(), 1);

    // Switched off and left: the stored password goes, the file says so.
    screen->saveUserData()->setOn(false);
    screen->autoLogin()->setOn(false);
    navigation()->popViewController(false);
    uitest::drain();
    EXPECT_TRUE(secrets->entries.isEmpty());
    const QVariantMap user = PlistStore::readFile(Util::getFilePath(QStringLiteral("user.plist")))->toMap();
    EXPECT_EQ(user.value(QStringLiteral("SaveUserName")), QVariant(false));
    EXPECT_EQ(user.value(QStringLiteral("AutoLogin")), QVariant(false));
    EXPECT_EQ(user.value(QStringLiteral("Pwd")).toString(), QString());
    EXPECT_FALSE(engine()->bSaveUserName);

    screen = openLogin();
    EXPECT_TRUE(screen->userNameT()->text().isEmpty());
    EXPECT_TRUE(screen->pwT()->text().isEmpty());
    EXPECT_FALSE(screen->saveUserData()->isOn());

    // A login with the switch off keeps no password either.
    logInWith(screen, kUser, kPassword);
    EXPECT_TRUE(secrets->entries.isEmpty());
}

// Return in the password field sends the login; a press of "登录" that
// reaches the button while the login waits for its answer (the waiting
// alert covers the button once shown) sends nothing more.
TEST_F(LoginPeerTest, ReturnThenAPressOfLoginSendsOneLogin)
{
    SubscriberLoginC* screen = openLogin();
    const int before = packetsSeen(2936);
    type(screen->userNameT(), kUser);
    type(screen->pwT(), kPassword);
    uitest::Finger finger;
    finger.tap(uitest::screenPoint(screen->pwT(), rectCenter(screen->pwT()->bounds())));
    uitest::drain();
    ASSERT_TRUE(screen->pwT()->isFirstResponder());
    QTest::keyClick(screen->pwT()->lineEdit(), Qt::Key_Return);
    ASSERT_TRUE(screen->isLoggingIn());
    tap(screen->loginBtn());
    ASSERT_TRUE(waitForPackets(2936, before + 1));
    ASSERT_TRUE(waitFor([&] { return !screen->isLoggingIn(); }));
    ASSERT_TRUE(settleConnection());
    EXPECT_EQ(packetsSeen(2936), before + 1);
    EXPECT_EQ(stack(), QStringList{QStringLiteral("home")});
}

// Where no secret store answers, the password cannot be remembered: the
// switch goes off, and turned on it says so and goes off again. Nothing is
// kept, and the start-up login never carries the name without it.
TEST_F(LoginPeerTest, WithoutASecretStoreTheRememberSwitchSaysSoAndStaysOff)
{
    secrets->available = false;
    SubscriberLoginC* screen = openLogin();
    EXPECT_FALSE(screen->saveUserData()->isOn());
    uitest::Finger finger;
    Switch* remember = screen->saveUserData();
    finger.tap(uitest::screenPoint(remember, rectCenter(remember->bounds())));
    uitest::drain();
    ASSERT_TRUE(lastAlert());
    EXPECT_EQ(lastAlert()->title(), QStringLiteral("无法保存密码"));
    EXPECT_FALSE(remember->isOn());
    closeAlerts();

    logInWith(screen, kUser, kPassword);
    EXPECT_TRUE(secrets->entries.isEmpty());
    EXPECT_FALSE(engine()->bSaveUserName);
    const int before = packetsSeen(2936);
    engine()->requestKeptUserLogin(0, QString());
    ASSERT_TRUE(waitForPackets(2936, before + 1));
    // The kept pair went with that login: a name alone never goes.
    engine()->reg_userpws.clear();
    engine()->requestKeptUserLogin(0, QString());
    ASSERT_TRUE(waitForPackets(2936, before + 2));
    EXPECT_EQ(lastRequest(2936).value(QStringLiteral("username")).toString(), QString());
    EXPECT_EQ(lastRequest(2936).value(QStringLiteral("password_len")).toInt(), 0);
}

TEST_F(LoginPeerTest, FieldsRefuseTextBeyondSixtyThreeBytes)
{
    SubscriberLoginC* screen = openLogin();
    for (TextField* field : {screen->userNameT(), screen->pwT()}) {
        field->setText(QString());
        EXPECT_TRUE(field->insertText(QString(63, u'a')));
        EXPECT_FALSE(field->insertText(QStringLiteral("b")));
        EXPECT_EQ(field->text(), QString(63, u'a'));
        field->setText(QString(20, u'字'));  // 60 bytes
        EXPECT_FALSE(field->insertText(QStringLiteral("abcd")));
        EXPECT_TRUE(field->insertText(QStringLiteral("字")));
        EXPECT_EQ(field->text().toUtf8().size(), 63);
        EXPECT_FALSE(field->insertText(QStringLiteral("a")));
    }
}

TEST_F(LoginPeerTest, TheRegistrationRowOpensTheCommunitysRegistrationPage)
{
    SubscriberLoginC* screen = openLogin();
    screen->didSelectRow(*screen->tableView(), IndexPath{2, 0});
    uitest::drain();
    auto* browser = dynamic_cast<hometest::FakeBrowser*>(top());
    ASSERT_TRUE(browser);
    EXPECT_EQ(browser->title, QStringLiteral("注册"));
    EXPECT_EQ(browser->url.path(), QStringLiteral("/market/register/from/8866"));
    EXPECT_EQ(browser->url.port(), web.port(QStringLiteral("http")));
}

} // namespace

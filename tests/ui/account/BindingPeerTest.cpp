// Binding a mobile number to the market user against the loopback market
// peer: the number's checks, the code request (2903) and every answer,
// every verification result (2904) and the login that follows a good one,
// the time-out of a request without a usable answer, the second section's
// rows, Return in each field doing what its button does, and renders of
// both screens.

#include "AccountTestSupport.h"

#include "ui/account/RegistController.h"
#include "ui/home/FunctionRouter.h"

#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>

using namespace accounttest;

namespace {

const QString kNewNumber = QStringLiteral("13912345678");

class BindingPeerTest : public AccountTest {
protected:
    void SetUp() override
    {
        AccountTest::SetUp();
        show();
    }
    RegistController* openBinding()
    {
        EXPECT_TRUE(settleConnection());
        FunctionRouter::Instance().jumpToBindPhoneNo(*QnvViewControllerMgr::Instance()->homeScreen());
        uitest::drain();
        auto* screen = topAs<RegistController>();
        EXPECT_TRUE(screen);
        return screen;
    }
    // Binds a number and follows the answer's alert to the verification screen.
    VerifyCodeController* askForCode(const QString& number)
    {
        RegistController* binding = openBinding();
        if (!binding)
            return nullptr;
        type(binding->phoneTF(), number);
        AlertView* alert = answerAlert(2903, [&] { tap(binding->bindBtn()); });
        if (!alert || alert->message() != QStringLiteral("操作成功,验证码已发出"))
            return nullptr;
        press(alert, 0);
        return topAs<VerifyCodeController>();
    }
    // Typed into a field clicked first (it empties when editing begins),
    // then Return, as the desktop delivers it.
    static void typeAndReturn(TextField* field, const QString& text)
    {
        uitest::Finger finger;
        finger.tap(uitest::screenPoint(field, rectCenter(field->bounds())));
        uitest::drain();
        ASSERT_TRUE(field->isFirstResponder());
        type(field, text);
        QTest::keyClick(field->lineEdit(), Qt::Key_Return);
        uitest::drain();
    }
    // Sends a code and waits for the answer's alert; its message.
    QString verify(VerifyCodeController* screen, const QString& code)
    {
        type(screen->numTF(), code);
        AlertView* alert = answerAlert(2904, [&] { tap(screen->verifyBtn()); });
        return alert ? alert->message() : QString();
    }
};

TEST_F(BindingPeerTest, MalformedNumbersAreRefusedBeforeAnythingIsSent)
{
    RegistController* screen = openBinding();
    ASSERT_TRUE(screen);
    const struct {
        QString typed;
        QString message;
    } cases[] = {
        {QStringLiteral("1380000000"), QStringLiteral("\n手机号码不足11位")},
        {QStringLiteral("138000000001"), QStringLiteral("\n输入格式不正确\n请输入11位数字手机号码")},
        {QString(), QStringLiteral("\n手机号码不足11位")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        type(screen->phoneTF(), c.typed);
        tap(screen->bindBtn());
        ASSERT_TRUE(lastAlert());
        EXPECT_EQ(lastAlert()->message(), c.message);
        EXPECT_EQ(lastAlert()->buttonTitleAtIndex(0), QStringLiteral("好"));
        closeAlerts();
    }
    // The number pad types digits only: a comma never reaches the text.
    type(screen->phoneTF(), QStringLiteral("1380000000,"));
    EXPECT_EQ(screen->phoneTF()->text(), QStringLiteral("1380000000"));
    uitest::drain(20);
    EXPECT_EQ(packetsSeen(2903), 0);
    EXPECT_TRUE(engine()->bindMobileNoTmp.isEmpty());
}

TEST_F(BindingPeerTest, RefusedNumbersForgetTheBoundOneAndLeave)
{
    const struct {
        QJsonValue canned;  // the peer's own answer when null
        QString number;
        QString title;
        QString message;
    } cases[] = {
        {QJsonValue(), QStringLiteral("23800000000"), QStringLiteral("注意"), QStringLiteral("手机号码错误")},
        {QStringLiteral("02"), kNewNumber, QStringLiteral("注意"), QStringLiteral("注册过程出现错误")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        engine()->reg_mobilephone = kMobile.toUtf8();
        engine()->vaild_userid = 77;
        ASSERT_TRUE(setPeer({{QStringLiteral("answers"),
                              QJsonObject{{QStringLiteral("2903"), c.canned.isNull() ? QJsonValue(QStringLiteral("default"))
                                                                                    : c.canned}}}}));
        RegistController* screen = openBinding();
        ASSERT_TRUE(screen);
        type(screen->phoneTF(), c.number);
        ASSERT_TRUE(answerAlert(2903, [&] { tap(screen->bindBtn()); }));
        EXPECT_EQ(lastAlert()->title(), c.title);
        EXPECT_EQ(lastAlert()->message(), c.message);
        EXPECT_EQ(lastRequest(2903).value(QStringLiteral("mobile")).toString(), QStringLiteral("*******") + c.number.right(4));
        press(lastAlert(), 0);
        EXPECT_TRUE(engine()->reg_mobilephone.isEmpty());
        EXPECT_EQ(engine()->vaild_userid, 0);
        EXPECT_EQ(stack(), QStringList{QStringLiteral("home")});
    }
}

TEST_F(BindingPeerTest, EveryVerificationResultAndTheLoginAfterAGoodCode)
{
    VerifyCodeController* screen = askForCode(kNewNumber);
    ASSERT_TRUE(screen);
    shot(QStringLiteral("account_verify"));
    EXPECT_EQ(engine()->bindMobileNoTmp, kNewNumber);
    // Malformed codes send nothing.
    for (const QString& code : {QString(), QStringLiteral("1234567")}) {
        type(screen->numTF(), code);
        tap(screen->verifyBtn());
        ASSERT_TRUE(lastAlert());
        EXPECT_EQ(lastAlert()->message(), QStringLiteral("请输入6位验证码"));
        closeAlerts();
    }
    EXPECT_EQ(packetsSeen(2904), 0);

    // A wrong code: its text, the bound number forgotten, on to the root
    // (this build has no settings screen yet).
    engine()->reg_mobilephone = kMobile.toUtf8();
    EXPECT_EQ(verify(screen, QStringLiteral("000001")), QStringLiteral("验证码错误"));
    EXPECT_EQ(lastAlert()->title(), QStringLiteral("注意"));
    EXPECT_EQ(lastRequest(2904).value(QStringLiteral("code")).toInt(), 1);  // the leading zeros are lost
    press(lastAlert(), 0);
    EXPECT_TRUE(engine()->reg_mobilephone.isEmpty());
    EXPECT_EQ(stack(), QStringList{QStringLiteral("home")});

    // The good code: the alert, and at once the login with the new id and number.
    screen = askForCode(kNewNumber);
    ASSERT_TRUE(screen);
    engine()->saveCurrenUserName(kUser, kPassword);
    const int loginsBefore = packetsSeen(2936);
    EXPECT_EQ(verify(screen, QStringLiteral("123456")), QStringLiteral("手机号码已成功绑定"));
    ASSERT_TRUE(waitForPackets(2936, loginsBefore + 1));
    const QJsonObject login = logins().last().toObject();
    EXPECT_EQ(login.value(QStringLiteral("user_id")).toInt(), 20001);
    EXPECT_EQ(login.value(QStringLiteral("mobile")).toString(), kNewNumber);
    EXPECT_EQ(login.value(QStringLiteral("username")).toString(), kUser);
    EXPECT_EQ(login.value(QStringLiteral("password_len")).toInt(), kPassword.size());
    EXPECT_EQ(engine()->vaild_userid, 20001);
    EXPECT_EQ(QString::fromUtf8(engine()->reg_mobilephone), kNewNumber);
    const QVariantMap user = PlistStore::readFile(Util::getFilePath(QStringLiteral("user.plist")))->toMap();
    EXPECT_EQ(user.value(QStringLiteral("Phone")).toString(), kNewNumber);
    EXPECT_EQ(user.value(QStringLiteral("userid")).toInt(), 20001);
    press(lastAlert(), 0);
    EXPECT_EQ(stack(), QStringList{QStringLiteral("home")});
}

// Return in the number field binds and in the code field verifies, as
// their buttons do.
TEST_F(BindingPeerTest, ReturnInEachFieldDoesWhatItsButtonDoes)
{
    RegistController* binding = openBinding();
    ASSERT_TRUE(binding);
    AlertView* sent = answerAlert(2903, [&] { typeAndReturn(binding->phoneTF(), kNewNumber); });
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->message(), QStringLiteral("操作成功,验证码已发出"));
    press(sent, 0);
    auto* screen = topAs<VerifyCodeController>();
    ASSERT_TRUE(screen);
    AlertView* verified = answerAlert(2904, [&] { typeAndReturn(screen->numTF(), QStringLiteral("123456")); });
    ASSERT_TRUE(verified);
    EXPECT_EQ(verified->message(), QStringLiteral("手机号码已成功绑定"));
}

TEST_F(BindingPeerTest, RefusedCodesShowTheirTexts)
{
    const struct {
        QString number;
        int wrongFirst;  // wrong codes sent before
        QJsonValue canned;
        QString message;
    } cases[] = {
        {QStringLiteral("13911112222"), 3, QJsonValue(), QStringLiteral("验证重试次数太多")},
        {QStringLiteral("13911113333"), 0, QStringLiteral("04"), QStringLiteral("手机号码不正确")},
        {QStringLiteral("13911114444"), 0, QStringLiteral("05"), QStringLiteral("其它原因的错误")},
        {QStringLiteral("13911115555"), 0, QStringLiteral("02"), QStringLiteral("手机号码没有注册")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        VerifyCodeController* screen = askForCode(c.number);
        ASSERT_TRUE(screen);
        for (int i = 0; i < c.wrongFirst; ++i) {
            EXPECT_EQ(verify(screen, QStringLiteral("99")), QStringLiteral("验证码错误"));
            closeAlerts();
        }
        if (!c.canned.isNull()) {
            ASSERT_TRUE(setPeer({{QStringLiteral("answers"), QJsonObject{{QStringLiteral("2904"), c.canned}}}}));
        }
        EXPECT_EQ(verify(screen, QStringLiteral("123456")), c.message);
        press(lastAlert(), 0);
        EXPECT_TRUE(engine()->reg_mobilephone.isEmpty());
        ASSERT_TRUE(setPeer({{QStringLiteral("answers"), QJsonObject{{QStringLiteral("2904"), QStringLiteral("default")}}}}));
    }
}

// A code request answered with a result of no meaning, and a verification
// not answered at all: each says after its time that it timed out.
TEST_F(BindingPeerTest, RequestsWithoutAUsableAnswerTimeOut)
{
    const QString timedOut = QStringLiteral("操作已超时,请检查网络状态");
    RegistController* binding = openBinding();
    ASSERT_TRUE(binding);
    ASSERT_TRUE(setPeer({{QStringLiteral("answers"), QJsonObject{{QStringLiteral("2903"), QStringLiteral("07")}}}}));
    type(binding->phoneTF(), kNewNumber);
    tap(binding->bindBtn());
    ASSERT_TRUE(waitFor([&] { return engine()->regresult == 7; }));
    // The answer left the wait on: its deadline, run as if due, speaks.
    Timer* deadline = binding->answerDeadline();
    ASSERT_TRUE(deadline && deadline->isValid());
    EXPECT_EQ(deadline->timeInterval(), RegistController::kAnswerSeconds);
    EXPECT_EQ(lastAlert(), nullptr);
    deadline->fire();
    ASSERT_TRUE(lastAlert());
    EXPECT_EQ(lastAlert()->message(), timedOut);
    closeAlerts();

    ASSERT_TRUE(setPeer({{QStringLiteral("answers"), QJsonObject{{QStringLiteral("2903"), QStringLiteral("default")}}}}));
    VerifyCodeController* screen = askForCode(kNewNumber);
    ASSERT_TRUE(screen);
    ASSERT_TRUE(setPeer({{QStringLiteral("answers"), QJsonObject{{QStringLiteral("2904"), QJsonValue()}}}}));
    type(screen->numTF(), QStringLiteral("123456"));
    const int sent = packetsSeen(2904);
    tap(screen->verifyBtn());
    ASSERT_TRUE(waitForPackets(2904, sent + 1));
    uitest::drain(20);
    EXPECT_EQ(lastAlert(), nullptr);
    ASSERT_TRUE(screen->answerDeadline() && screen->answerDeadline()->isValid());
    screen->answerDeadline()->fire();
    ASSERT_TRUE(lastAlert());
    EXPECT_EQ(lastAlert()->message(), timedOut);
    shot(QStringLiteral("account_verify_timed_out"));
}

TEST_F(BindingPeerTest, SecondSectionAsksAgainOrGoesBackToTheBinding)
{
    RegistController* binding = openBinding();
    ASSERT_TRUE(binding);
    shot(QStringLiteral("account_bind"));
    VerifyCodeController* screen = askForCode(kNewNumber);
    ASSERT_TRUE(screen);
    EXPECT_EQ(stack().size(), 3);  // home, binding, verification
    const int sent = packetsSeen(2903);
    screen->didSelectRow(*screen->tableView(), IndexPath{1, 0});
    ASSERT_TRUE(waitForPackets(2903, sent + 1));
    ASSERT_TRUE(settleConnection());
    EXPECT_FALSE(lastAlert());  // the verification screen shows no 2903 answer
    // Asked again and gone back before the answer came: the binding screen
    // did not ask, and shows no answer either.
    screen->didSelectRow(*screen->tableView(), IndexPath{1, 0});
    screen->didSelectRow(*screen->tableView(), IndexPath{1, 1});
    ASSERT_TRUE(waitForPackets(2903, sent + 2));
    ASSERT_TRUE(settleConnection());
    EXPECT_FALSE(lastAlert());
    EXPECT_TRUE(engine()->bindMobileNoTmp.isEmpty());
    EXPECT_EQ(top(), binding);
    EXPECT_EQ(stack().size(), 2);

    // Without a number waiting, "验证" sends nothing and "重新获取验证码"
    // goes to the binding screen.
    FunctionRouter::Instance().jumpToVerifyNo(*binding);
    uitest::drain();
    screen = topAs<VerifyCodeController>();
    ASSERT_TRUE(screen);
    type(screen->numTF(), QStringLiteral("123456"));
    tap(screen->verifyBtn());
    uitest::drain(20);
    EXPECT_EQ(packetsSeen(2904), 0);
    EXPECT_FALSE(lastAlert());
    screen->didSelectRow(*screen->tableView(), IndexPath{1, 0});
    uitest::drain();
    EXPECT_EQ(top(), binding);
}

} // namespace

// Recommending the application against the loopback market peer and the
// information web peer: typing on the application's keypad (with the
// desktop keyboard too), numbers picked from the address book, the
// invitation bodies as the peer decodes them and every answer, the lists
// refused before sending, the hotline row, the text-message variant with
// the kept and the downloaded hotline text, and renders.

#include "AccountTestSupport.h"

#include "platform/AddressBook.h"
#include "platform/Clock.h"
#include "platform/ui/Application.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/MessageComposeViewController.h"
#include "ui/account/HotlineFile.h"
#include "ui/account/RecommandController.h"
#include "ui/home/FunctionRouter.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QTextEdit>

using namespace accounttest;

namespace {

// The body expected when the web peer serves its usual hotline file. The composer's body is this
// text with four spaces appended, so the comparison adds them separately.
const QString kHotlineText = QStringLiteral("朔衡证券手机版，行情交易随身带。客服热线95888，欢迎下载体验。");

// Drives the two ways to recommend the application: RecommandController sends request 2908 to the
// market peer, and RecommondBySMSController fills a message composer. The helpers open either
// screen on a connected application, send, and read back what the peer received.
class RecommendPeerTest : public AccountTest {
protected:
    void SetUp() override
    {
        AccountTest::SetUp();
        // The sent messages are kept behind static functions, so they outlive one test. Clearing
        // them here lets the text-message test expect exactly one.
        MessageComposeViewController::clearSentMessages();
        show();
    }
    void TearDown() override
    {
        // The contacts file is a static setting, and the address-book test points it into a
        // temporary directory that is already deleted when TearDown runs. Resetting it keeps that
        // dead path out of the tests that follow.
        AddressBook::setContactsFile(QString());
        AccountTest::TearDown();
    }
    // Goes through the function router, as the home screen does, once the connection has settled.
    // The drain lets the push finish before the top screen is looked up, and callers assert on the
    // result before using it.
    RecommandController* openRecommend()
    {
        EXPECT_TRUE(settleConnection());
        FunctionRouter::Instance().jumpToRecommand(*QnvViewControllerMgr::Instance()->homeScreen());
        uitest::drain();
        return topAs<RecommandController>();
    }
    // Creates the screen from the registry and pushes it without animation, so one drain is enough
    // to have it on top.
    RecommondBySMSController* openSms()
    {
        navigation()->pushViewController(ScreenRegistry::create(ScreenClass::RecommondBySMSController), false);
        uitest::drain();
        return topAs<RecommondBySMSController>();
    }
    // Sends and waits for the answer's alert; its message (empty: none).
    QString sendAndWait(RecommandController* screen)
    {
        // sendData runs as the action handed to answerAlert, which ties the wait to request 2908.
        // With no alert the result is an empty string, which no caller expects, so the caller's
        // comparison fails.
        AlertView* alert = answerAlert(2908, [&] { screen->sendData(); });
        if (!alert)
            return QString();
        const QString message = alert->message();
        // This title marks an answer from the service. Lists refused by the screen itself come
        // under 提示 instead, so a local refusal cannot pass for an answer here.
        EXPECT_EQ(alert->title(), QStringLiteral("系统提示"));
        // The message was copied out first, because the alert is not to be used once it is closed.
        // Closing it also keeps it from being taken for the next send's alert.
        closeAlerts();
        return message;
    }
    // Reads the numbers from the last 2908 request as the peer reports it. The report shows only
    // the last four digits, 13900000001 as *******0001, so numbers that a test must tell apart
    // need different endings.
    QStringList sentNumbers()
    {
        QStringList numbers;
        for (const QJsonValue& v : lastRequest(2908).value(QStringLiteral("mobiles")).toArray())
            numbers << v.toString();
        return numbers;
    }
    // Waits for the login's answer, testing userpower for null before its flag. It returns void
    // because ASSERT_TRUE needs that, and a failure ends this helper only, not the calling test.
    void logIn()
    {
        engine()->requestUserL2Login(0, QString(), kUser, kPassword);
        ASSERT_TRUE(waitFor([this] { return engine()->userpower && engine()->userpower->islogin; }));
    }
};

TEST_F(RecommendPeerTest, TheKeypadTypesAtTheCursorAndTheDesktopKeyboardThroughIt)
{
    RecommandController* screen = openRecommend();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(screen->phoneTF()->becomeFirstResponder());
    uitest::drain();
    EXPECT_EQ(Keyboard::currentInputView(), screen->keyPadV());
    EXPECT_TRUE(screen->closeBtn()->isShown());
    shot(QStringLiteral("account_recommend_keypad"));

    // Desktop keys: digits and the comma; letters are not keys of this pad.
    QTest::keyClicks(screen->phoneTF()->textEdit(), QStringLiteral("1380000000a0,"));
    // Thirteen keys were clicked and twelve characters arrived: the letter between the tenth and
    // eleventh digits is dropped without ending the typing or moving the cursor.
    EXPECT_EQ(screen->phoneTF()->text(), QStringLiteral("13800000000,"));
    EXPECT_TRUE(screen->labelNote()->isHidden());
    // A digit typed with the cursor before the last character goes there.
    screen->phoneTF()->setSelectedRange(11);
    // The text is eleven digits and a comma, so position 11 lies between the last digit and the
    // comma. The 9 goes in there and the cursor moves on to 12.
    screen->KeyPadClick(screen->keyPadV(), QStringLiteral("9"));
    EXPECT_EQ(screen->phoneTF()->text(), QStringLiteral("138000000009,"));
    EXPECT_EQ(screen->phoneTF()->selectedRange().first, 12);
    // The desktop Backspace must act at the cursor too: it takes the 9 before position 12, not the
    // comma at the end, and leaves the cursor at 11.
    QTest::keyClick(screen->phoneTF()->textEdit(), Qt::Key_Backspace);
    EXPECT_EQ(screen->phoneTF()->text(), QStringLiteral("13800000000,"));
    EXPECT_EQ(screen->phoneTF()->selectedRange().first, 11);
    screen->phoneTF()->setSelectedRange(0);
    // With the cursor at 0 nothing stands before it, so the delete key must leave the text whole.
    screen->KeyPadDeleteKeyClick(screen->keyPadV());
    EXPECT_EQ(screen->phoneTF()->text(), QStringLiteral("13800000000,"));
    // The close button ends the typing.
    screen->closeBtn()->closeAction();
    uitest::drain();
    EXPECT_FALSE(screen->phoneTF()->isFirstResponder());
    EXPECT_FALSE(Keyboard::isVisible());
}

TEST_F(RecommendPeerTest, InvitationsAsThePeerDecodesThemAndEveryAnswer)
{
    RecommandController* screen = openRecommend();
    ASSERT_TRUE(screen);
    // Not logged in: the service refuses; the text goes in every case.
    screen->phoneTF()->setText(QStringLiteral("13800000000,13900000001,"));
    // The list ends in a comma and still counts as two numbers. That matters because the
    // address-book picker leaves such a comma behind.
    EXPECT_EQ(sendAndWait(screen), QStringLiteral("您未登录，请登录"));
    EXPECT_EQ(sentNumbers(), (QStringList{QStringLiteral("*******0000"), QStringLiteral("*******0001")}));
    EXPECT_EQ(lastRequest(2908).value(QStringLiteral("username")).toString(), QString());
    // The field is emptied even after a refusal by the service, which brings the note back and is
    // why each case below sets its text again.
    EXPECT_TRUE(screen->phoneTF()->text().isEmpty());
    EXPECT_FALSE(screen->labelNote()->isHidden());

    logIn();
    screen->phoneTF()->setText(QStringLiteral("13800000000"));
    EXPECT_EQ(sendAndWait(screen), QStringLiteral("推荐成功\n您的好友将收到短信通知"));
    EXPECT_EQ(sentNumbers(), QStringList{QStringLiteral("*******0000")});
    screen->phoneTF()->setText(QStringLiteral("23800000000"));
    // The number has eleven digits, so it passes the screen's own checks and reaches the peer.
    // Only its first digit differs from the number accepted just before.
    EXPECT_EQ(sendAndWait(screen), QStringLiteral("手机号码有误"));
    // Fixes the peer's answer code for 2908, so that a number it accepted a moment ago now yields
    // the error text. The override stays until it is set back to default.
    ASSERT_TRUE(setPeer({{QStringLiteral("answers"), QJsonObject{{QStringLiteral("2908"), QStringLiteral("03")}}}}));
    screen->phoneTF()->setText(QStringLiteral("13800000000"));
    EXPECT_EQ(sendAndWait(screen), QStringLiteral("推荐过程中出现错误"));
    // Nineteen numbers fill the service's 256 bytes and go.
    ASSERT_TRUE(setPeer({{QStringLiteral("answers"), QJsonObject{{QStringLiteral("2908"), QStringLiteral("default")}}}}));
    // Nineteen is the largest count the screen lets through; the next test has twenty refused. The
    // numbers are joined by eighteen commas, with none at the end.
    screen->phoneTF()->setText(QStringList(19, QStringLiteral("13800000000")).join(u','));
    EXPECT_EQ(sendAndWait(screen), QStringLiteral("推荐成功\n您的好友将收到短信通知"));
    EXPECT_EQ(sentNumbers().size(), 19);
}

TEST_F(RecommendPeerTest, MalformedAndOverlongListsAreRefusedBeforeSending)
{
    RecommandController* screen = openRecommend();
    ASSERT_TRUE(screen);
    // Three kinds of refusal. An empty list, an empty entry between commas and a ten-digit number
    // get the first message. The entries with + and # are eleven characters long, so their length
    // is right and only the characters are wrong, which gives the format message. Twenty good
    // numbers break the limit on the count.
    const struct {
        QString text;
        QString message;
    } cases[] = {
        {QString(), QStringLiteral("请输入正确的手机号码码")},
        {QStringLiteral("13800000000,,13900000001"), QStringLiteral("请输入正确的手机号码码")},
        {QStringLiteral("1380000000"), QStringLiteral("请输入正确的手机号码码")},
        {QStringLiteral("13800000000,+8613900001"), QStringLiteral("输入格式不正确\n请检查所输入手机号码码")},
        {QStringLiteral("138#0000000"), QStringLiteral("输入格式不正确\n请检查所输入手机号码码")},
        {QStringList(20, QStringLiteral("13800000000")).join(u','),
         QStringLiteral("一次最多推荐19个手机号码，请分次发送")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        screen->phoneTF()->setText(c.text);
        screen->sendData();
        // Nothing is waited for here: the refusal's alert is up by the time sendData returns.
        ASSERT_TRUE(lastAlert());
        EXPECT_EQ(lastAlert()->title(), QStringLiteral("提示"));
        EXPECT_EQ(lastAlert()->message(), c.message);
        closeAlerts();
        EXPECT_EQ(screen->phoneTF()->text(), c.text);  // kept for mending
    }
    // Gives a request that was wrongly sent time to reach the peer, since a count of zero taken at
    // once would prove little.
    uitest::drain(20);
    EXPECT_EQ(packetsSeen(2908), 0);
}

TEST_F(RecommendPeerTest, NumbersPickedFromTheAddressBookAreCleanedAndSent)
{
    QTemporaryDir dir;
    QFile vcf(dir.filePath(QStringLiteral("c.vcf")));
    ASSERT_TRUE(vcf.open(QIODevice::WriteOnly));
    // The first card's number has a country prefix, a space and dashes, the second only spaces.
    // The second card has no e-mail, so choosing its e-mail value below also covers a value that
    // is not there.
    vcf.write("BEGIN:VCARD\nFN:张伟\nTEL:+86 139-0000-0001\nEMAIL:zw@example.com\nEND:VCARD\n"
              "BEGIN:VCARD\nFN:李娜\nTEL:137 0000 0002\nEND:VCARD\n");
    vcf.close();
    AddressBook::setContactsFile(vcf.fileName());
    logIn();
    RecommandController* screen = openRecommend();
    ASSERT_TRUE(screen);
    for (int person : {0, 1}) {
        // Picking a number closes the picker, so it is opened again for each person.
        screen->callAB();
        uitest::drain();
        auto* picker = dynamic_cast<PeoplePickerNavigationController*>(screen->presentedViewController());
        ASSERT_TRUE(picker);
        if (person == 0)
            shot(QStringLiteral("account_recommend_contacts"));
        picker->selectPerson(person);
        picker->selectValue(PersonProperty::Email, 0);  // not a number: the picker stays
        uitest::drain();
        EXPECT_EQ(screen->presentedViewController(), picker);
        picker->selectValue(PersonProperty::Phone, 0);
        uitest::drain();
        EXPECT_FALSE(screen->presentedViewController());
    }
    // Each number loses its prefix and separators and is added with a comma after it, so the next
    // one can follow directly. The list is sent below just as it stands.
    EXPECT_EQ(screen->phoneTF()->text(), QStringLiteral("13900000001,13700000002,"));
    // Back from the picker the screen's bar buttons are not covered by its
    // title.
    uitest::drain();
    // sendAndWait calls sendData directly and would pass with the button covered, so its being
    // reachable is checked on its own.
    Button* send = reachableBarButton(QStringLiteral("发送"));
    ASSERT_TRUE(send) << "发送 is covered";
    EXPECT_EQ(sendAndWait(screen), QStringLiteral("推荐成功\n您的好友将收到短信通知"));
    EXPECT_EQ(sentNumbers(), (QStringList{QStringLiteral("*******0001"), QStringLiteral("*******0002")}));
}

// The number field stands in a row of the screen's table: typed digits go
// into it as into a screen's only field (not to the code search), and Tab
// reaches it.
TEST_F(RecommendPeerTest, TypingGoesIntoTheNumberFieldOfItsRow)
{
    RecommandController* screen = openRecommend();
    ASSERT_TRUE(screen);
    QWidget* host = Screen::main().hostWidget();
    // The keys go to the window's host widget while no field is being edited, so the application
    // itself has to choose where the digits land.
    QTest::keyClicks(host, QStringLiteral("139"));
    uitest::drain();
    EXPECT_EQ(top(), screen) << "no code search over the screen";
    EXPECT_EQ(screen->phoneTF()->text(), QStringLiteral("139"));
    // Ends the editing first, so that the Tab below has to find the field by itself.
    screen->phoneTF()->forceResignFirstResponder();
    uitest::drain();
    QTest::keyClick(host, Qt::Key_Tab);
    uitest::drain();
    EXPECT_TRUE(screen->phoneTF()->isFirstResponder());
}

TEST_F(RecommendPeerTest, TheHotlineRowAsksBeforeDialingAndEscapeNeverDials)
{
    RecommandController* screen = openRecommend();
    ASSERT_TRUE(screen);
    screen->didSelectRow(*screen->tableView(), IndexPath{0, 1});
    AlertView* alert = lastAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(), QStringLiteral("是否拨打客服热线 95888"));
    EXPECT_EQ(alert->buttonTitleAtIndex(0), QStringLiteral("拨打热线"));
    // The row chosen by a call, not a click: the alert came up by itself
    // and takes no key that acts in its first half second.
    ASSERT_TRUE(uitest::waitForKeysToAct());
    QTest::keyClick(Screen::main().hostWidget(), Qt::Key_Escape);
    uitest::drain();
    EXPECT_FALSE(lastAlert());
    // Escape closed the question, so the row is chosen again, and the new alert needs its own wait
    // before it takes keys.
    screen->didSelectRow(*screen->tableView(), IndexPath{0, 1});
    ASSERT_TRUE(uitest::waitForKeysToAct());
    QTest::keyClick(Screen::main().hostWidget(), Qt::Key_Return);
    uitest::drain();
    ASSERT_TRUE(lastAlert());  // the call's confirmation
    EXPECT_EQ(lastAlert()->title(), QStringLiteral("95888"));
    QTest::keyClick(Screen::main().hostWidget(), Qt::Key_Return);
    uitest::drain();
    // A single entry covers both passes: the first Return accepted the question, the second the
    // confirmation, and the round ended by Escape added no call.
    EXPECT_EQ(Application::shared().confirmedCalls(), QStringList{QStringLiteral("95888")});
}

TEST_F(RecommendPeerTest, TheTextMessageCarriesTheKeptOrTheDownloadedHotlineText)
{
    // The kept text wins; the file is not even asked for.
    UserDefaults::standardUserDefaults().setObject(QStringLiteral("保存的热线"), QStringLiteral("kfrxJsonAlertString"));
    RecommondBySMSController* screen = openSms();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(screen->phoneTextField()->becomeFirstResponder());
    // Ten digits, one short of a full number, so the field is still being edited when the keyboard
    // is looked at.
    type(screen->phoneTextField(), QStringLiteral("1380000000"));
    uitest::drain();
    // The desktop's keyboard takes no room: no close button over the form.
    EXPECT_FALSE(screen->closeBtn()->isShown());
    shot(QStringLiteral("account_recommend_sms"));
    // An eleventh digit ends the typing.
    screen->phoneTextField()->insertText(QStringLiteral("0"));
    uitest::drain();
    EXPECT_FALSE(screen->phoneTextField()->isFirstResponder());
    // Ten digits again, now to have the send refused. The text typed next replaces them: the
    // composer gets one recipient of eleven digits.
    type(screen->phoneTextField(), QStringLiteral("1380000000"));
    screen->sendData();
    ASSERT_TRUE(lastAlert());
    EXPECT_EQ(lastAlert()->message(), QStringLiteral("请输入正确的手机号码码"));
    closeAlerts();
    type(screen->phoneTextField(), QStringLiteral("13800000000"));
    screen->sendData();
    uitest::drain();
    // With a kept text there is nothing to download, so the composer is up after a drain. The
    // second half of the test has to wait for it.
    auto* composer = dynamic_cast<MessageComposeViewController*>(screen->presentedViewController());
    ASSERT_TRUE(composer);
    EXPECT_EQ(composer->recipients(), QStringList{QStringLiteral("13800000000")});
    EXPECT_EQ(composer->body(), QStringLiteral("保存的热线    "));
    composer->send();
    uitest::drain();
    EXPECT_EQ(stack(), QStringList{QStringLiteral("home")});  // sent: the screen goes
    EXPECT_EQ(MessageComposeViewController::sentMessages().size(), 1);

    // Nothing kept: the web peer's file.
    UserDefaults::standardUserDefaults().removeObjectForKey(QStringLiteral("kfrxJsonAlertString"));
    screen = openSms();
    ASSERT_TRUE(screen);
    type(screen->phoneTextField(), QStringLiteral("13800000000"));
    screen->sendData();
    ASSERT_TRUE(waitFor([&] { return screen->presentedViewController() != nullptr; }));
    composer = dynamic_cast<MessageComposeViewController*>(screen->presentedViewController());
    ASSERT_TRUE(composer);
    EXPECT_EQ(composer->body(), kHotlineText + QStringLiteral("    "));
    // The body alone does not show where the text came from, so the peer's list of requested paths
    // is checked as well.
    const QJsonArray paths = web.stats()
                                 .value(QStringLiteral("paths")).toArray();
    EXPECT_TRUE(paths.contains(QStringLiteral("/wap/news/intro/qsxx/kfrx/8866.json")));
}

TEST_F(RecommendPeerTest, AWrongOrSlowHotlineFileGivesOurOwnText)
{
    // The fallback is used as it is, without the four spaces that follow a kept or downloaded
    // text.
    const QString ours = QStringLiteral("推荐您使用朔衡证券手机版，客服电话：95888");
    for (const char* variant : {"not_json", "missing_keys"}) {
        SCOPED_TRACE(variant);
        web.set({{QStringLiteral("hotline"), QLatin1String(variant)}});
        RecommondBySMSController* screen = openSms();
        ASSERT_TRUE(screen);
        type(screen->phoneTextField(), QStringLiteral("13800000000"));
        screen->sendData();
        ASSERT_TRUE(waitFor([&] { return screen->presentedViewController() != nullptr; }));
        auto* composer = dynamic_cast<MessageComposeViewController*>(screen->presentedViewController());
        ASSERT_TRUE(composer);
        EXPECT_EQ(composer->body(), ours);
        composer->cancel();
        uitest::drain();
        // Takes the text-message screen off whatever the cancel left on the stack, so each round
        // starts from the home screen with a new one.
        navigation()->popToRootViewController(false);
        uitest::drain();
    }
    // Slow: the send gives up waiting after its time-out.
    web.set({{QStringLiteral("hotline"), QStringLiteral("good")},
                 {QStringLiteral("hotline_delay_ms"), 3000}});
    // The screen's time-out runs on this clock while the peer's delay of 3000 ms is real time.
    // Advancing the clock therefore reaches the time-out before the file can arrive, without a
    // real wait.
    FakeClock clock;
    RecommondBySMSController* screen = openSms();
    ASSERT_TRUE(screen);
    type(screen->phoneTextField(), QStringLiteral("13800000000"));
    screen->sendData();
    uitest::drain();
    // Until the time-out the send is pending: no composer yet, and no fallback text used too
    // early.
    EXPECT_FALSE(screen->presentedViewController());
    clock.advance(HotlineFile::kTimeoutSeconds);
    uitest::drain();
    auto* composer = dynamic_cast<MessageComposeViewController*>(screen->presentedViewController());
    ASSERT_TRUE(composer);
    EXPECT_EQ(composer->body(), ours);
}

} // namespace

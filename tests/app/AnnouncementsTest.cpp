// After the launch: the first-run announcement, the login news, the upgrade
// prompt and its download address; the management-server picker; the
// connections' alerts.

#include "AppTestSupport.h"

#include "platform/Clock.h"
#include "platform/PlistStore.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"
#include "util/Util.h"

#include "platform/PlatformTestUtil.h"

#include <QtCore/QThread>
#include <QtTest/QTest>

#include <vector>

using namespace apptest;

namespace {

// Puts the started app through the prompts that follow a launch: announcement, news, upgrade,
// server picker, network alert and the note about failed saves. A test sets fields on the delegate
// and on the DataEngine and NetDataComm singletons, calls one delegate entry point, then reads
// back the alert it left and the state it changed. Where a result arrives through the event loop,
// uitest::drain() has to run before the check. Delayed steps are moved by a FakeClock that the
// test advances by hand. Saved choices are read back from the files in which PlistStore keeps
// them.
class AnnouncementsTest : public AppFixture {
protected:
    // Goes through the screen point of the button's centre, so the button must be laid out and
    // uncovered for the tap to reach it.
    void tapButton(View* button) { finger.tap(uitest::screenPoint(button, rectCenter(button->bounds()))); }
    DataEngine* engine() { return DataEngine::Instance(); }
    uitest::Finger finger;
};

} // namespace

TEST_F(AnnouncementsTest, NothingToShowRemovesTheLaunchScreenWithoutFollowUps)
{
    FakeClock clock;
    launch();
    delegate->bAnnouncement = false;
    delegate->news = QString();
    engine()->isupdate = true;
    // The upgrade text is filled in, so the missing prompt at the end cannot be put down to having
    // nothing to say.
    engine()->alertUpgradeString = QStringLiteral("新版本");
    delegate->showDelayShowInfo();
    EXPECT_EQ(delegate->welcomeV, nullptr);
    // Set although no alert was shown: the flag says that the announcement stage of the launch is
    // over, not that a bulletin is on screen.
    EXPECT_TRUE(engine()->isBulletinAlert);
    EXPECT_EQ(delegate->window->rootViewController(), delegate->NavController);
    EXPECT_EQ(delegate->bulletinAlert(), nullptr);
    // Well past the moment, between 0.4 and 0.6 s, at which closing the news brings up the upgrade
    // prompt.
    clock.advance(3);
    EXPECT_EQ(delegate->customUpgradeAlterView, nullptr) << "no upgrade prompt on this path";
}

TEST_F(AnnouncementsTest, FirstRunShowsOnlyTheAnnouncement)
{
    launch();
    delegate->bAnnouncement = true;
    delegate->alertTipInfo = {QStringLiteral("欢迎"), QStringLiteral("首次使用说明")};
    // News is waiting as well, so the title and message checked below show that the announcement
    // goes first and the news is not mixed into it.
    delegate->news = QStringLiteral("今日新闻");
    delegate->pushBadge = QStringLiteral("4");
    delegate->showDelayShowInfo();
    AlertView* alert = delegate->bulletinAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), QStringLiteral("欢迎"));
    EXPECT_EQ(alert->message(), QStringLiteral("首次使用说明"));
    // The tag tells the prompts apart: 0 for the announcement, 1 for the news, 2 for the upgrade
    // prompt.
    EXPECT_EQ(alert->tag(), 0);
    EXPECT_EQ(alert->buttonTitleAtIndex(0), QStringLiteral("确定"));
    // Cleared when the alert goes up, not when it is closed; the alert is still open at this
    // point.
    EXPECT_FALSE(delegate->bAnnouncement);
    EXPECT_NE(delegate->welcomeV, nullptr) << "the launch screen stays under the alert";
    EXPECT_EQ(screens->badge(), QStringLiteral("4"));
}

TEST_F(AnnouncementsTest, AnnouncementWithAnEmptyPartIsSkipped)
{
    launch();
    delegate->bAnnouncement = true;
    // Title and text are both needed. With one of them empty the launch ends just as it does when
    // there is nothing to show.
    delegate->alertTipInfo = {QStringLiteral("欢迎"), QString()};
    delegate->showDelayShowInfo();
    EXPECT_EQ(delegate->bulletinAlert(), nullptr);
    EXPECT_EQ(delegate->welcomeV, nullptr);
    EXPECT_TRUE(engine()->isBulletinAlert);
}

TEST_F(AnnouncementsTest, ClosingTheNewsEndsTheLaunchScreenAndPromptsTheUpgrade)
{
    FakeClock clock;
    launch();
    delegate->bAnnouncement = false;
    delegate->news = QStringLiteral("今日新闻");
    engine()->isShowUpgradeTip = true;
    engine()->isupdate = true;
    engine()->alertUpgradeString = QStringLiteral("发现新版本，是否现在升级？");
    engine()->downloadaddrs = QStringLiteral("https://download.shuoheng.example/qnv");
    delegate->showDelayShowInfo();
    AlertView* alert = delegate->bulletinAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), QStringLiteral("公告"));
    // The delegate pads the news with one line break before it and two after it, so the message is
    // not equal to the raw news string.
    EXPECT_EQ(alert->message(), QStringLiteral("\n今日新闻\n\n"));
    EXPECT_EQ(alert->tag(), 1);

    // The handler is called directly with the news alert. Its tag of 1 is what identifies it, and
    // this test is about what follows the close, not about the tap.
    delegate->clickedButtonAtIndex(*alert, 0);
    EXPECT_EQ(delegate->welcomeV, nullptr);
    EXPECT_TRUE(engine()->isBulletinAlert);
    // The two steps bracket the delay: no prompt at 0.4 s, a prompt at 0.4 + 0.2 = 0.6 s. A
    // changed delay must stay within that window or this test fails.
    clock.advance(0.4);
    EXPECT_EQ(delegate->customUpgradeAlterView, nullptr);
    clock.advance(0.2);
    CustomeAlertView* upgrade = delegate->customUpgradeAlterView;
    ASSERT_NE(upgrade, nullptr);
    EXPECT_FALSE(upgrade->isHidden());
    EXPECT_EQ(upgrade->tag(), 2);
    ASSERT_NE(upgrade->buttonWithTag(3), nullptr);
    // Button tags count from 1, unlike buttonTitleAtIndex() on an AlertView, which counts from 0.
    EXPECT_EQ(upgrade->buttonWithTag(1)->currentTitle(), QStringLiteral("现在升级"));
    EXPECT_EQ(upgrade->buttonWithTag(2)->currentTitle(), QStringLiteral("下次再说"));
    EXPECT_EQ(upgrade->buttonWithTag(3)->currentTitle(), QStringLiteral("不再提示"));
    EXPECT_EQ(upgrade->buttonWithTag(1)->frame().width(), 90);

    // The content: title, the text and the address the button would open.
    Label* title = ViewBase::findSubViewIn<Label>(upgrade->myView, 0);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), QStringLiteral("系统升级提示"));
    TextView* text = ViewBase::findSubViewIn<TextView>(upgrade->myView, 0);
    ASSERT_NE(text, nullptr);
    // Only the start is compared, because the download address follows the upgrade text in the
    // same text view.
    EXPECT_TRUE(text->text().startsWith(engine()->alertUpgradeString));
    EXPECT_TRUE(text->text().contains(QStringLiteral("https://download.shuoheng.example/qnv")));
}

TEST_F(AnnouncementsTest, UpgradePromptSizesToItsTextWithinLimits)
{
    launch();
    engine()->isShowUpgradeTip = true;
    engine()->isupdate = true;
    engine()->downloadaddrs = QString();
    const struct {
        QString text;
        qreal panelHeight;
        qreal textHeight;
    } cases[] = {
        {QStringLiteral("新版本"), 200, -1},  // short: the panel's minimum, the text's own height
        {QString(400, u'长'), 300, 180},      // long: 160 of text plus the margin, the panel's maximum
    };
    for (const auto& c : cases) {
        engine()->alertUpgradeString = c.text;
        delegate->checkUpgradeVersion();
        CustomeAlertView* upgrade = delegate->customUpgradeAlterView;
        ASSERT_NE(upgrade, nullptr);
        EXPECT_EQ(upgrade->myView->frame().height(), c.panelHeight);
        TextView* text = ViewBase::findSubViewIn<TextView>(upgrade->myView, 0);
        ASSERT_NE(text, nullptr);
        // The -1 of the short case means "not compared": that text takes its own height. The long
        // case is fixed at 180 inside a panel of 300.
        if (c.textHeight > 0) {
            EXPECT_EQ(text->frame().height(), c.textHeight);
        }
        EXPECT_FALSE(text->isUserInteractionEnabled());
        // The cases share one delegate, so the prompt is closed before the next case asks for
        // another with a different text.
        upgrade->dismissWithIndex(0);
    }
}

TEST_F(AnnouncementsTest, UpgradeButtons)
{
    launch();
    engine()->isShowUpgradeTip = true;
    engine()->isupdate = true;
    engine()->alertUpgradeString = QStringLiteral("新版本");
    // The button is given by its tag. The field opened says whether an address reached the
    // desktop, and tipStaysOn is the value expected in isShowUpgradeTip afterwards.
    struct Case {
        const char* name;
        QString address;
        int button;
        bool opened;
        bool tipStaysOn;
    };
    // The two refused addresses still close the prompt and leave it switched on; only the opening
    // is withheld. "never again" has to stay last, because the checks after the loop read the
    // state and the file it leaves behind.
    const QList<Case> cases = {
        {"later", QStringLiteral("https://download.shuoheng.example/qnv"), 2, false, true},
        {"now, allowed address", QStringLiteral("https://download.shuoheng.example/qnv"), 1, true, true},
        {"now, foreign address", QStringLiteral("http://127.0.0.1:8000/download"), 1, false, true},
        {"now, not a web address", QStringLiteral("file:///bin/sh"), 1, false, true},
        {"never again", QStringLiteral("https://download.shuoheng.example/qnv"), 3, false, false},
    };
    for (const Case& c : cases) {
        desktopURLs.clear();
        // Set again for each case, since the "never again" button clears it and
        // checkUpgradeVersion() shows nothing while it is off.
        engine()->isShowUpgradeTip = true;
        engine()->downloadaddrs = c.address;
        delegate->checkUpgradeVersion();
        CustomeAlertView* upgrade = delegate->customUpgradeAlterView;
        ASSERT_NE(upgrade, nullptr) << c.name;
        uitest::drain();
        tapButton(upgrade->buttonWithTag(c.button));
        uitest::drain();
        EXPECT_TRUE(upgrade->isHidden()) << c.name;
        EXPECT_EQ(!desktopURLs.isEmpty(), c.opened) << c.name;
        if (c.opened) {
            EXPECT_EQ(desktopURLs.first(), QUrl(c.address)) << c.name;
        }
        EXPECT_EQ(engine()->isShowUpgradeTip, c.tipStaysOn) << c.name;
        // Closes whatever alert a case has left up, so that it cannot lie over the next prompt and
        // take its tap.
        for (AlertView* alert : AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndex(0, false);
        uitest::drain();
    }
    // "不再提示" is saved.
    const auto user = PlistStore::readFile(Util::getFilePath(QStringLiteral("user.plist")));
    ASSERT_TRUE(user.has_value());
    EXPECT_FALSE(user->toMap().value(QStringLiteral("kShowUpgradeTip")).toBool());
    // And the prompt stays away.
    delete delegate->customUpgradeAlterView.data();
    // The old prompt has just been deleted, which empties the delegate's pointer, so a null
    // pointer after this call means that no new prompt was built. The update flag and the text are
    // still set; the switched-off tip is what holds it back.
    delegate->checkUpgradeVersion();
    EXPECT_EQ(delegate->customUpgradeAlterView, nullptr);
}

// By keys: Escape closes the prompt as "下次再说" does, opening nothing and
// leaving the prompt on for the next start.
TEST_F(AnnouncementsTest, EscapeClosesTheUpgradePromptAsLater)
{
    launch();
    engine()->isShowUpgradeTip = true;
    engine()->isupdate = true;
    engine()->alertUpgradeString = QStringLiteral("新版本");
    engine()->downloadaddrs = QStringLiteral("https://download.shuoheng.example/qnv");
    desktopURLs.clear();
    delegate->checkUpgradeVersion();
    CustomeAlertView* upgrade = delegate->customUpgradeAlterView;
    ASSERT_NE(upgrade, nullptr);
    uitest::drain();
    // Up by itself, it takes no key that acts in its first half second.
    ASSERT_TRUE(uitest::waitForKeysToAct());
    // The key goes to the host widget of the whole screen, not to a button, so the prompt has to
    // pick it up by itself.
    QTest::keyClick(Screen::main().hostWidget(), Qt::Key_Escape);
    uitest::drain();
    // Either end counts as closed: the prompt already destroyed, which empties the pointer, or
    // still there but hidden.
    EXPECT_TRUE(!delegate->customUpgradeAlterView || delegate->customUpgradeAlterView->isHidden());
    EXPECT_TRUE(desktopURLs.isEmpty()) << "Escape opened the download";
    EXPECT_TRUE(engine()->isShowUpgradeTip) << "Escape switched the prompt off";
}

TEST_F(AnnouncementsTest, ManagementServerPicker)
{
    launch();
    NetDataComm* comm = NetDataComm::Instance();
    comm->mangeServerArray = {ServerInfo{QStringLiteral("127.0.0.1"), 1}, ServerInfo{QStringLiteral("127.0.0.1"), 2},
                              ServerInfo{QStringLiteral("127.0.0.1"), 3}};
    delegate->showMangeServerList();
    AlertController* controller = delegate->alertController;
    ASSERT_NE(controller, nullptr);
    // The picker is shown by taking the place of the window's root controller, so closing it must
    // put another root back.
    EXPECT_EQ(delegate->window->rootViewController(), controller);
    PickerView* picker = ViewBase::findSubViewIn<PickerView>(controller->view(), 0);
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(delegate->numberOfComponents(*picker), 1);
    EXPECT_EQ(delegate->numberOfRows(*picker, 0), 3);
    // Titles count from 1 and rows from 0: row 1 reads 主站2.
    EXPECT_EQ(delegate->titleForRow(*picker, 1, 0), QStringLiteral("主站2"));
    EXPECT_EQ(delegate->titleForRow(*picker, 2, 0), QStringLiteral("主站3"));
    // Asking for a title can change state. The index is forced to -1 after rows 1 and 2 were asked
    // for, so the 0 found below can come only from the call for row 0.
    delegate->serverTypeIndex = -1;
    EXPECT_EQ(delegate->titleForRow(*picker, 0, 0), QStringLiteral("主站1"));
    EXPECT_EQ(delegate->serverTypeIndex, 0) << "showing row 0 chooses it";

    // Choosing a row takes effect at once, before the picker is confirmed: the delegate's index,
    // the engine's host id, the connection's index and the saved file all change here.
    delegate->didSelectRow(*picker, 1, 0);
    EXPECT_EQ(delegate->serverTypeIndex, 1);
    EXPECT_EQ(engine()->SelectHostid, QStringLiteral("1"));
    EXPECT_EQ(comm->mangeServerIndex, 1);
    const auto saved = PlistStore::readFile(Util::getFilePath(QStringLiteral("selecthost.qnv")));
    ASSERT_TRUE(saved.has_value());
    // The file holds a list with one string, the row index counted from 0. Row 1 is saved as "1"
    // although its title says 2.
    EXPECT_EQ(saved->toList(), QVariantList{QStringLiteral("1")});

    delegate->tbarAction();
    EXPECT_EQ(comm->mangeServerIndex, 1);
    // The picker is taken down through the event loop, so the pointer is checked only after a
    // drain.
    uitest::drain();
    EXPECT_EQ(delegate->alertController, nullptr);
    // The controller may be destroyed by now; its address is compared and nothing is read through
    // it.
    EXPECT_NE(delegate->window->rootViewController(), controller);
}

TEST_F(AnnouncementsTest, PickerConfirmedWithoutAValidRowChoosesNone)
{
    launch();
    NetDataComm* comm = NetDataComm::Instance();
    comm->mangeServerArray = {ServerInfo{QStringLiteral("127.0.0.1"), 1}};
    delegate->serverTypeIndex = -1;
    delegate->tbarAction();
    EXPECT_EQ(comm->mangeServerIndex, -1);
    // Past the end of the list, whose single server leaves 0 as the only valid row. Like -1, it
    // must end as "none" and not be used as an index.
    delegate->serverTypeIndex = 5;
    delegate->tbarAction();
    EXPECT_EQ(comm->mangeServerIndex, -1);
}

TEST_F(AnnouncementsTest, PickerClosesFromTheNetworkThread)
{
    launch();
    NetDataComm::Instance()->mangeServerArray = {ServerInfo{QStringLiteral("127.0.0.1"), 1},
                                                 ServerInfo{QStringLiteral("127.0.0.1"), 2}};
    delegate->showMangeServerList();
    ASSERT_NE(delegate->alertController, nullptr);
    QThread* thread = QThread::create([d = delegate.get()] { d->removeManageServerList(); });
    thread->start();
    // The main thread blocks here and runs no events, so a close posted to it is still waiting at
    // the next check and happens in the drain after that.
    thread->wait();
    delete thread;
    EXPECT_NE(delegate->alertController, nullptr) << "closed on the main thread, not on the caller's";
    uitest::drain();
    EXPECT_EQ(delegate->alertController, nullptr);
}

TEST_F(AnnouncementsTest, NetworkAlertIsReusedAndItsButtonReachesTheConnection)
{
    launch();
    NetDataComm* comm = NetDataComm::Instance();
    delegate->showNetworkAlert(QStringLiteral("提示"), QStringLiteral("连接错误"));
    AlertView* alert = delegate->networkAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->buttonTitleAtIndex(0), QStringLiteral("关闭"));
    delegate->showNetworkAlert(QStringLiteral("提示"), QStringLiteral("连接超时"));
    // The same object is expected: while the alert is up, a new message replaces its text instead
    // of stacking a second alert.
    EXPECT_EQ(delegate->networkAlert(), alert);
    EXPECT_EQ(alert->message(), QStringLiteral("连接超时"));
    // A burst of the same failure leaves the alert as it is laid out.
    View* button = alert->buttonAtIndex(0);
    for (int i = 0; i < 100; ++i)
        delegate->showNetworkAlert(QStringLiteral("提示"), QStringLiteral("连接超时"));
    // A rebuilt alert would have a new button object here, and a press begun on the old button
    // would be lost.
    EXPECT_EQ(alert->buttonAtIndex(0), button);
    // Both values differ from the 0 and 10 expected after the tap, so the reset is visible: 3
    // failures against a limit of 1 become 0 against 10.
    comm->requestMaxFailCount = 1;
    comm->requestFailureCount = 3;
    uitest::drain();
    tapButton(alert->buttonAtIndex(0));
    uitest::drain();
    EXPECT_EQ(comm->requestFailureCount, 0);
    EXPECT_EQ(comm->requestMaxFailCount, 10);

    delegate->showNetworkAlert(QStringLiteral("提示"), QStringLiteral("连接错误"));
    ASSERT_NE(delegate->networkAlert(), nullptr);
    delegate->dismissNetworkAlert();
    EXPECT_FALSE(delegate->networkAlert() && delegate->networkAlert()->isAlertVisible());
    EXPECT_EQ(comm->requestMaxFailCount, 10) << "dismissing from code is no button";
}

TEST_F(AnnouncementsTest, ScreenshotOfTheUpgradePromptOverTheLaunchScreen)
{
    launch();
    delegate->setProgFlag(7);
    delegate->setProgressStatus(7);
    engine()->isShowUpgradeTip = true;
    engine()->isupdate = true;
    engine()->alertUpgradeString = QStringLiteral("发现新版本 3.2.0：\n1. 行情刷新更快\n2. 修正若干问题");
    engine()->downloadaddrs = QStringLiteral("https://download.shuoheng.example/qnv");
    delegate->checkUpgradeVersion();
    uitest::drain(10);
    const QImage shot = Screen::main().hostWidget()->grab().toImage();
    QDir().mkpath(QStringLiteral(QNV_SCREENSHOT_DIR));
    const QString path = QStringLiteral(QNV_SCREENSHOT_DIR "/upgrade_prompt.png");
    ASSERT_TRUE(shot.save(path));
    std::printf("screenshot: %s\n", qPrintable(path));
    const RectF panel = delegate->customUpgradeAlterView->myView->frame();
    // Samples a point 5 in from the panel's left edge at half its height, beside the text, so that
    // the colour read is the panel's grey background.
    EXPECT_EQ(shot.pixelColor(int(panel.x()) + 5, int(panel.y() + panel.height() / 2)), QColor(237, 237, 237));
}

// A full disk: the saves fail again and again, and the user is told once,
// with a note that stays out of the way. Room again, then full again: the
// run has told the user already.
TEST_F(AnnouncementsTest, FailingSavesAreReportedOncePerRunWithoutBlocking)
{
    launch();
    uitest::drain();
    // Alerts may be up already after the launch, so the later counts are taken relative to this
    // list.
    const QList<AlertView*> before = AlertView::visibleAlerts();
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    {
        platformtest::FileSizeLimit full(16);
        // If the limit could not be set, the writes below would succeed and the test would prove
        // nothing, so it stops here.
        ASSERT_TRUE(full.active());
        for (int i = 0; i < 5; ++i) {
            // The number at the end makes each round's value a new one, so that synchronize() has
            // something to write every time.
            defaults.setObject(QStringLiteral("value"), QString(200, u'k') + QString::number(i));
            EXPECT_FALSE(defaults.synchronize());
            // A second kind of save fails beside the defaults. Five rounds with two failures each
            // make ten failed saves, for which one note is expected.
            EXPECT_FALSE(PlistStore::writeFile(Util::getFilePath(QStringLiteral("selfselfile.stk")),
                                               QVariantList{QString(300, u'S')}, true));
            uitest::drain();
        }
    }
    AlertView* note = delegate->saveFailedAlert();
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->message(), QStringLiteral("存储空间不足，部分设置未能保存"));
    EXPECT_EQ(AlertView::visibleAlerts().size(), before.size() + 1) << "one note for every failed save";
    tapButton(note->buttonAtIndex(0));
    uitest::drain();
    EXPECT_EQ(delegate->saveFailedAlert(), nullptr);

    EXPECT_TRUE(defaults.synchronize()) << "room again: everything waiting is written";
    // A failed write is kept by the store as pending. The synchronize() above, called once the
    // limit had ended with its block, has written this file too.
    EXPECT_FALSE(PlistStore::hasPendingWrite(Util::getFilePath(QStringLiteral("selfselfile.stk"))));
    {
        platformtest::FileSizeLimit full(16);
        EXPECT_FALSE(PlistStore::writeFile(Util::getFilePath(QStringLiteral("selfselfile.stk")),
                                           QVariantList{QString(300, u'T')}, true));
        uitest::drain();
    }
    // The first note was closed by the tap, so it is not an open note that holds back a second
    // one, but the memory that this run has told the user.
    EXPECT_EQ(delegate->saveFailedAlert(), nullptr) << "a second note in the same run";
    EXPECT_EQ(AlertView::visibleAlerts().size(), before.size());
    // Writes out the last failed save, so that no pending write is carried into a later test.
    EXPECT_TRUE(PlistStore::retryPendingWrites());
}

// However many saves fail, in whatever order around the launch (before
// the delegate listens, so that the store's notice goes unheard; with room
// between failures; by the retry timer while the disk stays full), the run
// tells the user once.
TEST_F(AnnouncementsTest, FailingSavesAreToldOncePerRunWhateverTheirOrder)
{
    enum class Step { Launch, Fail, Room, Retry };
    using enum Step;
    // Each entry is a script of steps run in order, and each must end with exactly one note.
    // "Fail, Launch, Fail, Room, Fail", for example, has three failed saves and still one note.
    const struct {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"failures after the launch", {Launch, Fail, Fail, Fail}},
        {"a failure before the delegate listens", {Fail, Launch}},
        {"failures before and after the launch", {Fail, Launch, Fail, Room, Fail}},
        {"room between failures", {Launch, Fail, Room, Fail, Room, Fail}},
        {"retries that keep failing", {Launch, Fail, Retry, Retry, Retry}},
    };
    const QString text = QStringLiteral("存储空间不足，部分设置未能保存");
    const QString file = Util::getFilePath(QStringLiteral("selfselfile.stk"));
    // Counts by text among all visible alerts instead of asking the delegate, which points at one
    // note at most and would not reveal a second.
    const auto notes = [&] {
        QList<AlertView*> shown;
        for (AlertView* alert : AlertView::visibleAlerts()) {
            if (alert->message() == text)
                shown.append(alert);
        }
        return shown;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeClock clock;
        int fill = 0;
        for (const Step step : c.steps) {
            switch (step) {
            case Launch:
                // In the scripts that begin with Fail, the store's notice has already gone by
                // without a listener, so the launch itself has to find the failed save and bring
                // up the note.
                launch();
                break;
            case Fail: {
                // The limit lasts until the break leaves this block, so the drain below still runs
                // with the disk full.
                platformtest::FileSizeLimit full(16);
                ASSERT_TRUE(full.active());
                // The growing length, 301, then 302 and so on, makes every write differ from the
                // one before.
                EXPECT_FALSE(PlistStore::writeFile(file, QVariantList{QString(300 + ++fill, u'S')}, true));
                uitest::drain();  // the store's notice
                break;
            }
            case Room:
                EXPECT_TRUE(PlistStore::retryPendingWrites());
                uitest::drain();
                break;
            case Retry: {
                platformtest::FileSizeLimit full(16);
                // Moves the clock by exactly the store's retry delay, so its timer fires while the
                // limit is on. The write still pending afterwards shows that the retry failed as
                // intended.
                clock.advance(PlistStore::kRetryDelay);
                EXPECT_TRUE(PlistStore::hasPendingWrite(file));
                uitest::drain();
                break;
            }
            }
        }
        EXPECT_EQ(notes().size(), 1);
        // The next run starts afresh: room, no note, a new delegate.
        EXPECT_TRUE(PlistStore::retryPendingWrites());
        // Pending writes were flushed first, so no retry can fail and raise another note while
        // these are being closed.
        for (AlertView* note : notes())
            note->dismissWithClickedButtonIndex(0, false);
        // Destroying the delegate ends the simulated run. The next script expects a note of its
        // own, so nothing remembered as told may outlive this point.
        delegate.reset();
        uitest::drain();
    }
}

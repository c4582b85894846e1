// The application object: lifecycle calls and notifications, quitting on
// a signal, the status bar, and the telephone and text-message stand-ins.

#include "platform/NotificationCenter.h"
#include "platform/PlistStore.h"
#include "platform/QuitSignals.h"
#include "platform/UserDefaults.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/MessageComposeViewController.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include "UiTestSupport.h"
#include "platform/PlatformTestUtil.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>

#include <csignal>

#include <unistd.h>

namespace {

using uitest::drain;

// Appends one word per callback to a single list, so one comparison checks which calls came, how
// often and in what order.
class LifecycleRecorder : public ApplicationDelegate {
public:
    QStringList calls;
    void didBecomeActive(Application&) override { calls.append(QStringLiteral("active")); }
    void willResignActive(Application&) override { calls.append(QStringLiteral("resign")); }
    void didEnterBackground(Application&) override { calls.append(QStringLiteral("background")); }
    void willEnterForeground(Application&) override { calls.append(QStringLiteral("foreground")); }
    void willTerminate(Application&) override { calls.append(QStringLiteral("terminate")); }
};

class ApplicationTest : public uitest::ScreenTest {};

TEST_F(ApplicationTest, LeavingAndReturningRunTheStepsInOrderOnce)
{
    LifecycleRecorder recorder;
    Application& app = Application::shared();
    app.setDelegate(&recorder);
    QStringList posted;
    // Each observer keeps its own copy of the name, since the list being looped over is gone by
    // the time a notification arrives. Only the list of posted names is captured by reference, and
    // it must outlive the calls below.
    for (const QString& name : {Application::kDidBecomeActiveNotification, Application::kWillResignActiveNotification,
                                Application::kDidEnterBackgroundNotification,
                                Application::kWillEnterForegroundNotification}) {
        NotificationCenter::defaultCenter().addObserver(name, [&posted, name](const Notification&) {
            posted.append(name);
        });
    }
    app.becomeActive();
    // The second call of each pair must add nothing: the application is already active here,
    // already in the background further down, and already terminated at the end.
    app.becomeActive();
    // Leaving takes two steps from one call: "resign" comes before "background". Returning mirrors
    // it, with "foreground" before "active".
    app.enterBackground();
    app.enterBackground();
    app.becomeActive();
    app.terminate();
    app.terminate();
    EXPECT_EQ(recorder.calls, (QStringList{QStringLiteral("active"), QStringLiteral("resign"),
                                           QStringLiteral("background"), QStringLiteral("foreground"),
                                           QStringLiteral("active"), QStringLiteral("terminate")}));
    // The five are active, resign, background, foreground and active again, which puts the
    // foreground one at index 3. Termination adds nothing here because none of the four observed
    // names is for it.
    EXPECT_EQ(posted.size(), 5);
    EXPECT_EQ(posted[3], Application::kWillEnterForegroundNotification);
}

TEST_F(ApplicationTest, MinimisingTheDesktopWindowSendsTheApplicationToTheBackground)
{
    LifecycleRecorder recorder;
    Application::shared().setDelegate(&recorder);
    Application::shared().becomeActive();
    // Drops the "active" that the set-up may have recorded, so that the list holds only what the
    // window changes cause.
    recorder.calls.clear();
    QWidget* host = Screen::main().hostWidget();
    host->setWindowState(Qt::WindowMinimized);
    // Drained after each change, so that the minimising is dealt with before the window is
    // restored and both are done before the list is compared.
    drain();
    host->setWindowState(Qt::WindowNoState);
    drain();
    EXPECT_EQ(recorder.calls, (QStringList{QStringLiteral("resign"), QStringLiteral("background"),
                                           QStringLiteral("foreground"), QStringLiteral("active")}));
}

// A logout (SIGTERM), Ctrl+C (SIGINT) or a closed terminal (SIGHUP) ends
// the run as closing the window does: the delegate hears of it, and what it
// leaves unsaved is on disk when run() returns. Before, the signal killed
// the process with nothing saved.
TEST_F(ApplicationTest, AQuitSignalEndsTheRunAndEverySaveIsWrittenFirst)
{
    // Records the termination first and saves afterwards, so the stored text already contains it:
    // "active,terminate". A save made only while terminating reaches the disk only if something
    // writes the defaults after this callback.
    class SavingDelegate : public LifecycleRecorder {
    public:
        QString key;
        void willTerminate(Application& app) override
        {
            LifecycleRecorder::willTerminate(app);
            UserDefaults::standardUserDefaults().setObject(calls.join(u','), key);
        }
    };
    // Reads the file itself, not the store's memory, to prove that the value was written. A file
    // that cannot be opened or parsed gives an invalid QVariant, which fails the comparison
    // without stopping the test.
    const auto fileValue = [](const QString& path) {
        QFile file(path);
        const std::optional<QVariant> value =
            file.open(QIODevice::ReadOnly) ? PlistStore::fromData(file.readAll()) : std::nullopt;
        return value ? *value : QVariant();
    };
    QTemporaryDir folder;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        // The application object is shared and the previous round terminated it, so each signal
        // needs a fresh start.
        Application::shared().resetForTesting();
        // A save the full disk held back, waiting for its retry.
        const QString held = QDir(folder.path()).filePath(QStringLiteral("held%1.plist").arg(signal));
        {
            // The list holds a string of 200 characters, which cannot fit in 16 bytes, so the
            // write fails and stays pending. The enclosing braces end the limit before run() is
            // called; otherwise the held file and the defaults could not be written either.
            platformtest::FileSizeLimit full(16);
            // Without a working limit the write would succeed and there would be no held save left
            // to check.
            ASSERT_TRUE(full.active());
            EXPECT_FALSE(PlistStore::writeFile(held, QVariantList{QString(200, u'x')}, true));
        }
        ASSERT_TRUE(PlistStore::hasPendingWrite(held));

        SavingDelegate delegate;
        // A key for each signal keeps a value saved in an earlier round from passing for this
        // one's.
        delegate.key = QStringLiteral("quitBy%1").arg(signal);
        // A zero timer fires only once an event loop is turning, so the signal arrives inside
        // run() and not before it. The signal goes to this very process: if nothing handled it,
        // the whole test program would end.
        QTimer::singleShot(0, [signal] { ::kill(::getpid(), signal); });
        EXPECT_EQ(Application::shared().run(&delegate), 0);

        EXPECT_EQ(delegate.calls, (QStringList{QStringLiteral("active"), QStringLiteral("terminate")}));
        EXPECT_EQ(fileValue(UserDefaults::standardUserDefaults().filePath()).toMap().value(delegate.key),
                  QVariant(QStringLiteral("active,terminate")));
        // The held list must be complete on disk and no longer pending, though nothing here asked
        // for a retry.
        EXPECT_EQ(fileValue(held), QVariant(QVariantList{QString(200, u'x')}));
        EXPECT_FALSE(PlistStore::hasPendingWrite(held));
    }
    // Signal handling belongs to the whole process, so it is put back for the tests that run
    // afterwards.
    QuitSignals::uninstall();
}

// Closing the window ends the run as a quit signal does, also while another
// top-level window (an alert's) is up, which would keep Qt's own rule of
// quitting with the last window from ending it.
TEST_F(ApplicationTest, ClosingTheWindowEndsTheRunWhateverElseIsOpen)
{
    Application::shared().resetForTesting();
    LifecycleRecorder delegate;
    auto* alert = new AlertView(QStringLiteral("提示信息"), QStringLiteral("营业部坐席当前不在线！"), nullptr,
                                QStringLiteral("确定"));
    QWidget other;
    // All three steps run in one callback, so both other windows are already shown when the host
    // window closes. The plain widget is never closed, so a visible top-level window remains
    // throughout the run.
    QTimer::singleShot(0, [&] {
        alert->show();
        other.show();
        Screen::main().hostWidget()->close();
    });
    // Bounds a hang only: the run that is not ended says so with 3.
    QTimer::singleShot(qnvtest::kHangMs, [] { QCoreApplication::exit(3); });
    EXPECT_EQ(Application::shared().run(&delegate), 0);
    EXPECT_EQ(delegate.calls, (QStringList{QStringLiteral("active"), QStringLiteral("terminate")}));
    if (alert)
        alert->dismissWithClickedButtonIndex(0, false);
    QuitSignals::uninstall();
}

TEST_F(ApplicationTest, TheStatusBarFrameFollowsItsVisibility)
{
    Application& app = Application::shared();
    EXPECT_EQ(app.statusBarFrame(), RectF(0, 0, 320, 20));
    EXPECT_EQ(Screen::main().applicationFrame(), RectF(0, 20, 320, Screen::main().height() - 20));
    // Starts non-empty, so the check for an empty frame below can pass only if the observer has
    // run.
    RectF announced(1, 1, 1, 1);
    NotificationCenter::defaultCenter().addObserver(Application::kWillChangeStatusBarFrameNotification,
                                                    [&](const Notification& n) {
                                                        announced = n.userInfo.value(Application::kStatusBarFrameKey).toRectF();
                                                    });
    app.setStatusBarHidden(true);
    EXPECT_TRUE(app.statusBarFrame().isEmpty());
    EXPECT_TRUE(announced.isEmpty());
    app.setNetworkActivityIndicatorVisible(true);
    EXPECT_TRUE(app.isNetworkActivityIndicatorVisible());
    app.setApplicationIconBadgeNumber(3);
    // The badge number shows as a suffix of the desktop window's title.
    EXPECT_TRUE(Screen::main().hostWidget()->windowTitle().endsWith(QStringLiteral("(3)")));
}

TEST_F(ApplicationTest, TheScreenIsThreeHundredTwentyWideAndFourEightyOrFiveSixtyEightTall)
{
    Window* window = makeWindow();
    EXPECT_EQ(Screen::main().bounds(), RectF(0, 0, 320, 568));
    EXPECT_EQ(Screen::main().hostWidget()->size(), QSize(320, 568));
    // A height other than the two allowed is refused with false. The accepted 480 then reaches
    // both the desktop window and the window made earlier, without either being resized here.
    EXPECT_FALSE(Screen::main().setHeight(500));
    EXPECT_TRUE(Screen::main().setHeight(480));
    EXPECT_EQ(Screen::main().hostWidget()->size(), QSize(320, 480));
    EXPECT_EQ(window->frame(), RectF(0, 0, 320, 480));
    EXPECT_EQ(Screen::main().scale(), 1.0);  // the tests run unscaled
}

TEST_F(ApplicationTest, ACallIsOnlyRecordedWhenTheUserConfirmsIt)
{
    // True means that the question was put to the user, not that a call was made: the list of
    // confirmed calls is still empty after cancelling.
    EXPECT_TRUE(Application::shared().openURL(QUrl(QStringLiteral("tel:95555"))));
    ASSERT_EQ(AlertView::visibleAlerts().size(), 1);
    AlertView* alert = AlertView::visibleAlerts().first();
    EXPECT_EQ(alert->title(), QStringLiteral("95555"));
    alert->buttonAtIndex(alert->cancelButtonIndex())->sendActionsForControlEvents(Control::TouchUpInside);
    EXPECT_TRUE(Application::shared().confirmedCalls().isEmpty());

    Application::shared().openURL(QUrl(QStringLiteral("telprompt:95555")));
    // The alert is fetched again because the first one was answered; this one belongs to the
    // second address.
    alert = AlertView::visibleAlerts().first();
    alert->buttonAtIndex(alert->firstOtherButtonIndex())->sendActionsForControlEvents(Control::TouchUpInside);
    EXPECT_EQ(Application::shared().confirmedCalls(), (QStringList{QStringLiteral("95555")}));
    // With no number after the scheme there is nothing to ask, so the address is refused.
    EXPECT_FALSE(Application::shared().openURL(QUrl(QStringLiteral("tel:"))));
}

TEST_F(ApplicationTest, EveryTelephoneLinkFormReachesOneNumber)
{
    const char* const links[] = {"tel:95888", "Tel:95888", "tel://95888", "TEL://95888/", "tel: 95888 "};
    for (const char* link : links) {
        SCOPED_TRACE(link);
        ASSERT_TRUE(Application::shared().openURL(QString::fromLatin1(link)));
        ASSERT_EQ(AlertView::visibleAlerts().size(), 1);
        AlertView* alert = AlertView::visibleAlerts().first();
        EXPECT_EQ(alert->title(), QStringLiteral("95888"));
        alert->buttonAtIndex(alert->firstOtherButtonIndex())->sendActionsForControlEvents(Control::TouchUpInside);
        // Lets the answered alert finish before the next round, which insists on exactly one
        // visible alert.
        uitest::drain();
    }
    // One entry for each link, all equal: repeated calls to the same number are recorded
    // separately.
    EXPECT_EQ(Application::shared().confirmedCalls(), QStringList(std::size(links), QStringLiteral("95888")));
    EXPECT_FALSE(Application::shared().openURL(QStringLiteral("tel://")));
    // As a URL the forms without an all-digit host still work.
    ASSERT_TRUE(Application::shared().openURL(QUrl(QStringLiteral("tel://021-60000000"))));
    ASSERT_EQ(AlertView::visibleAlerts().size(), 1);
    EXPECT_EQ(AlertView::visibleAlerts().first()->title(), QStringLiteral("021-60000000"));
}

// Notes the result and then dismisses the composer, which is why nothing is presented any more
// once send() has returned.
class ComposeRecorder : public MessageComposeDelegate {
public:
    QList<MessageComposeResult> results;
    void didFinishWithResult(MessageComposeViewController& controller, MessageComposeResult result) override
    {
        results.append(result);
        controller.dismissViewController(false);
    }
};

TEST_F(ApplicationTest, TheComposerShowsTheMessageAndRecordsWhatTheUserSends)
{
    Window* window = makeWindow();
    auto* root = new ViewController();
    window->setRootViewController(root);
    // The sent messages are kept in a list shared by all composers, so it is emptied for the
    // counts below to cover this test alone.
    MessageComposeViewController::clearSentMessages();

    ComposeRecorder recorder;
    auto* composer = new MessageComposeViewController();
    composer->setRecipients({QStringLiteral("10086")});
    composer->setBody(QStringLiteral("推荐您使用"));
    composer->setMessageComposeDelegate(&recorder);
    root->presentViewController(composer, false);
    EXPECT_EQ(root->presentedViewController(), composer);
    composer->send();
    EXPECT_EQ(recorder.results, (QList<MessageComposeResult>{MessageComposeResult::Sent}));
    ASSERT_EQ(MessageComposeViewController::sentMessages().size(), 1);
    EXPECT_EQ(MessageComposeViewController::sentMessages().first().recipients, (QStringList{QStringLiteral("10086")}));
    EXPECT_EQ(MessageComposeViewController::sentMessages().first().body, QStringLiteral("推荐您使用"));
    EXPECT_EQ(root->presentedViewController(), nullptr);

    // An "sms:" address opens the composer for its recipient.
    EXPECT_TRUE(Application::shared().openURL(QUrl(QStringLiteral("sms:95555"))));
    // The address names no controller, yet the composer must appear on the window's root
    // controller; the cast also yields null if something else was presented.
    auto* opened = dynamic_cast<MessageComposeViewController*>(root->presentedViewController());
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->recipients(), (QStringList{QStringLiteral("95555")}));
    opened->cancel();
    EXPECT_EQ(root->presentedViewController(), nullptr);
    // Still the one message from the first half: cancelling records nothing.
    EXPECT_EQ(MessageComposeViewController::sentMessages().size(), 1);
    // Detached first, so that the window does not hold a controller that is about to be deleted.
    window->setRootViewController(nullptr);
    delete root;
}

TEST_F(ApplicationTest, OtherAddressesGoToTheDesktop)
{
    QList<QUrl> opened;
    // Takes the desktop's place, so the address lands in the list and no browser is opened.
    Application::shared().setExternalUrlHandler([&](const QUrl& url) {
        opened.append(url);
        return true;
    });
    EXPECT_TRUE(Application::shared().openURL(QUrl(QStringLiteral("https://example.com/a"))));
    EXPECT_EQ(opened, (QList<QUrl>{QUrl(QStringLiteral("https://example.com/a"))}));
}

} // namespace

/*
 * Runs the application's life cycle on top of Qt's event loop, keeps the status bar's state and
 * opens links. State changes are told to the delegate first, when there is one, and then to
 * observers through a notification. Both quit() and the end of Qt's event loop lead to
 * terminate(), whose work is done once. Links are split by scheme: number links go to a message
 * composer or a call confirmation, and the rest to the installed handler or else to the desktop.
 */
#include "platform/ui/Application.h"

#include "platform/NotificationCenter.h"
#include "platform/PlistStore.h"
#include "platform/QuitSignals.h"
#include "platform/UserDefaults.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/MessageComposeViewController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiLog.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <QtGui/QDesktopServices>
#include <QtWidgets/QApplication>

const QString Application::kDidFinishLaunchingNotification = QStringLiteral("ApplicationDidFinishLaunchingNotification");
const QString Application::kDidBecomeActiveNotification = QStringLiteral("ApplicationDidBecomeActiveNotification");
const QString Application::kWillResignActiveNotification = QStringLiteral("ApplicationWillResignActiveNotification");
const QString Application::kDidEnterBackgroundNotification = QStringLiteral("ApplicationDidEnterBackgroundNotification");
const QString Application::kWillEnterForegroundNotification = QStringLiteral("ApplicationWillEnterForegroundNotification");
const QString Application::kWillTerminateNotification = QStringLiteral("ApplicationWillTerminateNotification");
const QString Application::kDidReceiveMemoryWarningNotification = QStringLiteral("ApplicationDidReceiveMemoryWarningNotification");
const QString Application::kWillChangeStatusBarFrameNotification = QStringLiteral("ApplicationWillChangeStatusBarFrameNotification");
const QString Application::kDidChangeStatusBarFrameNotification = QStringLiteral("ApplicationDidChangeStatusBarFrameNotification");
const QString Application::kWillChangeStatusBarOrientationNotification = QStringLiteral("ApplicationWillChangeStatusBarOrientationNotification");
const QString Application::kStatusBarFrameKey = QStringLiteral("StatusBarFrame");
const QString Application::kStatusBarOrientationKey = QStringLiteral("StatusBarOrientation");

namespace {

// Confirms one call; deletes itself with its alert.
class CallConfirmation : public AlertViewDelegate {
public:
    explicit CallConfirmation(QString number) : m_number(std::move(number)) {}
    void clickedButtonAtIndex(AlertView& alert, int index) override
    {
        // Whatever is not the cancel button confirms. The click is reported before the dismissal,
        // so the number is still there to pass on.
        if (index != alert.cancelButtonIndex())
            confirmed(m_number);
    }
    void didDismissWithButtonIndex(AlertView& alert, int index) override
    {
        Q_UNUSED(alert);
        Q_UNUSED(index);
        // This is the last call the delegate gets, and it also comes when the alert is dismissed
        // without a tap. The object must be made with new and not be touched afterwards.
        delete this;
    }
    std::function<void(const QString&)> confirmed;

private:
    QString m_number;
};

// The number of a "tel:", "tel://", "telprompt:" or "sms:" link text: what
// follows the scheme, without the slashes of the "//" form, percent-decoded
// and without surrounding blanks. The text is read as it is: as a URL
// "tel://95888" would name the host 95888, which URL parsing turns into
// the address 0.1.118.144.
QString linkNumber(QString rest)
{
    rest = rest.mid(rest.indexOf(u':') + 1);
    while (rest.startsWith(u'/'))
        rest.remove(0, 1);
    while (rest.endsWith(u'/'))
        rest.chop(1);
    return QUrl::fromPercentEncoding(rest.toUtf8()).trimmed();
}

bool isNumberScheme(const QString& scheme)
{
    return scheme == u"tel" || scheme == u"telprompt" || scheme == u"sms";
}

ViewController* topController()
{
    Window* key = Window::keyWindow();
    ViewController* top = key ? key->rootViewController() : nullptr;
    // Follows the chain of presented controllers to its end, because a new screen has to be
    // presented from the one on top. The result is null without a key window or a root controller.
    while (top && top->presentedViewController())
        top = top->presentedViewController();
    return top;
}

} // namespace

Application& Application::shared()
{
    static Application app;
    return app;
}

void Application::post(const QString& name, const QVariantMap& info)
{
    NotificationCenter::defaultCenter().postNotificationName(name, info);
}

int Application::run(ApplicationDelegate* delegate, const QVariantMap& launchOptions)
{
    // The delegate may be null; each call to it is guarded.
    m_delegate = delegate;
    // A logout, a shutdown or Ctrl+C ends the application as closing its
    // window does, so that what it holds is written first.
    QuitSignals::install([this](int) { quit(); });
    // The launch's first frame draws Latin text only (the status bar's
    // clock): the delegate registers the Chinese face after it.
    Fonts::registerLatinFonts();
    if (m_delegate)
        m_delegate->didFinishLaunching(*this, launchOptions);
    // Launch is announced before the screen shows and before the application becomes active, so
    // observers can prepare for both.
    post(kDidFinishLaunchingNotification, launchOptions);
    Screen::main().show();
    becomeActive();
    // This catches an end that did not come through quit(). After quit() it finds the work already
    // done and returns.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [this] { terminate(); });
    return QApplication::exec();
}

void Application::becomeActive()
{
    // Once terminated, the application cannot become active again.
    if (m_state == ApplicationState::Active || m_terminated)
        return;
    // Coming back from the background passes through Inactive, so the delegate hears
    // willEnterForeground before didBecomeActive.
    if (m_state == ApplicationState::Background)
        enterForeground();
    m_state = ApplicationState::Active;
    if (m_delegate)
        m_delegate->didBecomeActive(*this);
    post(kDidBecomeActiveNotification);
}

void Application::resignActive()
{
    if (m_state != ApplicationState::Active)
        return;
    if (m_delegate)
        m_delegate->willResignActive(*this);
    post(kWillResignActiveNotification);
    // The state changes only after the calls, so the delegate and observers still see Active while
    // they are told. becomeActive() does the reverse and sets the state first.
    m_state = ApplicationState::Inactive;
}

void Application::enterBackground()
{
    if (m_state == ApplicationState::Background)
        return;
    // An active application resigns first, so going to the background gives willResignActive and
    // then didEnterBackground. From Inactive this call does nothing.
    resignActive();
    m_state = ApplicationState::Background;
    if (m_delegate)
        m_delegate->didEnterBackground(*this);
    post(kDidEnterBackgroundNotification);
}

void Application::enterForeground()
{
    if (m_state != ApplicationState::Background)
        return;
    m_state = ApplicationState::Inactive;
    if (m_delegate)
        m_delegate->willEnterForeground(*this);
    post(kWillEnterForegroundNotification);
}

void Application::terminate()
{
    if (m_terminated)
        return;
    // The flag is set before anyone is told, so a delegate or observer that calls quit() from its
    // handler does not start a second round.
    m_terminated = true;
    if (m_delegate)
        m_delegate->willTerminate(*this);
    post(kWillTerminateNotification);
    // What the delegate and the observers saved may have left writes
    // behind: unsaved defaults, saves that failed and wait for a retry.
    // The event loop may not run again, so they are written now.
    UserDefaults::standardUserDefaults().synchronize();
    PlistStore::retryPendingWrites();
}

void Application::quit()
{
    // Saving happens here and does not wait for the event loop to end; the later aboutToQuit
    // signal then changes nothing.
    terminate();
    QCoreApplication::exit(0);
}

void Application::simulateMemoryWarning()
{
    if (m_delegate)
        m_delegate->didReceiveMemoryWarning(*this);
    post(kDidReceiveMemoryWarningNotification);
}

RectF Application::statusBarFrame() const
{
    return m_statusBarHidden ? RectF() : RectF(0, 0, Screen::main().interfaceBounds().width(), kStatusBarHeight);
}

void Application::setStatusBarHidden(bool hidden, bool animated)
{
    Q_UNUSED(animated);
    if (hidden == m_statusBarHidden)
        return;
    // The coming frame is worked out before the flag changes, because statusBarFrame() would still
    // give the old one. Both notifications carry this same value.
    const RectF next = hidden ? RectF() : RectF(0, 0, Screen::kWidth, kStatusBarHeight);
    post(kWillChangeStatusBarFrameNotification, {{kStatusBarFrameKey, next}});
    m_statusBarHidden = hidden;
    statusBarChanged();
    post(kDidChangeStatusBarFrameNotification, {{kStatusBarFrameKey, next}});
}

void Application::setStatusBarStyle(StatusBarStyle style)
{
    m_statusBarStyle = style;
    statusBarChanged();
}

void Application::setStatusBarOrientation(int orientation)
{
    // Values outside 1 to 4 and the current orientation are ignored without a notification.
    if (orientation < 1 || orientation > 4 || orientation == m_orientation)
        return;
    post(kWillChangeStatusBarOrientationNotification, {{kStatusBarOrientationKey, orientation}});
    post(kWillChangeStatusBarFrameNotification, {{kStatusBarFrameKey, statusBarFrame()}});
    m_orientation = orientation;
    post(kDidChangeStatusBarFrameNotification, {{kStatusBarFrameKey, statusBarFrame()}});
}

void Application::setNetworkActivityIndicatorVisible(bool visible)
{
    if (visible == m_networkIndicator)
        return;
    m_networkIndicator = visible;
    statusBarChanged();
}

void Application::setApplicationIconBadgeNumber(int number)
{
    // Negative numbers count as 0.
    m_badge = qMax(0, number);
    statusBarChanged();
}

void Application::statusBarChanged()
{
    // The status bar setters can run before the application object exists; the value is kept and
    // the screen is left alone.
    if (QApplication::instance())
        Screen::main().updateStatusBar();
}

Window* Application::keyWindow() const
{
    return Window::keyWindow();
}

QList<Window*> Application::windows() const
{
    return Window::windows();
}

bool Application::canOpenURL(const QUrl& url) const
{
    const QString scheme = url.scheme().toLower();
    // With an external handler installed, any link that has a scheme counts as one that can be
    // opened.
    return scheme == u"tel" || scheme == u"telprompt" || scheme == u"sms" || scheme == u"http"
        || scheme == u"https" || scheme == u"mailto" || (m_external && !scheme.isEmpty());
}

bool Application::openURL(const QString& link)
{
    // The scheme is cut from the raw text, so a number link given as text never becomes a QUrl. A
    // link without a colon, or with one at the very start, has no scheme here and goes to the
    // other overload.
    const qsizetype colon = link.indexOf(u':');
    const QString scheme = colon > 0 ? link.left(colon).trimmed().toLower() : QString();
    if (isNumberScheme(scheme))
        return openNumberLink(scheme, linkNumber(link));
    return openURL(QUrl(link));
}

bool Application::openNumberLink(const QString& scheme, const QString& number)
{
    // A message link without a number still opens the composer, with no recipients, while a call
    // link without one is refused. The result is false when there is no controller to present
    // from.
    if (scheme == u"sms") {
        ViewController* top = topController();
        if (!top)
            return false;
        auto* composer = new MessageComposeViewController();
        if (!number.isEmpty())
            composer->setRecipients({number});
        top->presentViewController(composer, true);
        return true;
    }
    if (number.isEmpty())
        return false;
    confirmCall(number);
    // True means that the question was put to the user, not that the call was confirmed.
    return true;
}

bool Application::openURL(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    if (isNumberScheme(scheme))
        return openNumberLink(scheme, linkNumber(url.toString()));
    // An installed handler replaces the desktop completely: its answer is returned even when it is
    // false. Number links were dealt with above and do not reach it.
    if (m_external)
        return m_external(url);
    return QDesktopServices::openUrl(url);
}

void Application::confirmCall(const QString& number)
{
    // Nothing here keeps either object: the confirmation deletes itself when the alert is
    // dismissed, and the alert does the same on its own. The call is noted in m_calls only if the
    // user confirms, after this method has returned.
    auto* confirmation = new CallConfirmation(number);
    confirmation->confirmed = [this](const QString& confirmed) {
        m_calls.append(confirmed);
        qCInfo(lcUiPhone) << "call confirmed; not dialled (no telephone on this machine)";
    };
    auto* alert = new AlertView(number, QStringLiteral("本机不能拨打电话。确认后会记下这次呼叫，请用电话拨打该号码。"),
                                confirmation, QStringLiteral("取消"), {QStringLiteral("呼叫")});
    alert->show();
}

void Application::resetForTesting()
{
    // Puts the fields back directly, without calling the delegate or posting notifications.
    // Clearing m_terminated lets the next test activate and terminate the same shared object
    // again.
    m_delegate = nullptr;
    m_state = ApplicationState::Inactive;
    m_terminated = false;
    m_statusBarHidden = false;
    m_statusBarStyle = StatusBarStyle::Default;
    m_orientation = 1;
    m_networkIndicator = false;
    m_badge = 0;
    m_external = nullptr;
    m_calls.clear();
}

#pragma once
// Application: the running application as the phone platform presented it
// to its delegate: lifecycle calls and notifications, the status bar (style,
// visibility, the network activity indicator), the icon badge, the key
// window, and opening URLs.
//
// Lifecycle on the desktop: run() launches (delegate's didFinishLaunching),
// shows the screen and becomes active. Minimising the desktop window enters
// the background (resign active, then did-enter-background); restoring it
// returns (will-enter-foreground, then did-become-active); quitting
// terminates, and SIGTERM, SIGINT and SIGHUP quit as closing the window
// does. Losing the keyboard focus to another desktop window does not
// resign: the phone did not resign while its user looked elsewhere. Tests
// drive the same steps through becomeActive(), enterBackground() ...
//
// URLs: "tel:" and "telprompt:" ask the user to confirm the call and record
// it (there is no telephone); "sms:" opens the text-message composer stand-in
// with the recipient; anything else goes to the desktop (or to the handler
// set for tests). Schemes match in any letter case, and the number may also
// follow "//" ("tel://95888"). Give such a link as text: a QUrl has taken
// the number after "//" for a host name, and an all-digit one for an IPv4
// address ("tel://95888" becomes the host 0.1.118.144).
//
// Main thread only.

#include "platform/ui/Geometry.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QUrl>
#include <QtCore/QVariantMap>

#include <functional>

class Application;
class Window;

class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;
    virtual bool didFinishLaunching(Application& app, const QVariantMap& launchOptions)
    {
        Q_UNUSED(app);
        Q_UNUSED(launchOptions);
        return true;
    }
    virtual void didBecomeActive(Application& app) { Q_UNUSED(app); }
    virtual void willResignActive(Application& app) { Q_UNUSED(app); }
    virtual void didEnterBackground(Application& app) { Q_UNUSED(app); }
    virtual void willEnterForeground(Application& app) { Q_UNUSED(app); }
    virtual void willTerminate(Application& app) { Q_UNUSED(app); }
    virtual void didReceiveMemoryWarning(Application& app) { Q_UNUSED(app); }
};

enum class StatusBarStyle { Default = 0, BlackTranslucent = 1, BlackOpaque = 2 };
enum class ApplicationState { Active, Inactive, Background };

class Application {
public:
    static Application& shared();

    // Notification names (NotificationCenter); no user info unless noted.
    static const QString kDidFinishLaunchingNotification;
    static const QString kDidBecomeActiveNotification;
    static const QString kWillResignActiveNotification;
    static const QString kDidEnterBackgroundNotification;
    static const QString kWillEnterForegroundNotification;
    static const QString kWillTerminateNotification;
    static const QString kDidReceiveMemoryWarningNotification;
    // User info kStatusBarFrameKey: the new frame (QRectF).
    static const QString kWillChangeStatusBarFrameNotification;
    static const QString kDidChangeStatusBarFrameNotification;
    // User info kStatusBarOrientationKey: the new orientation (int).
    static const QString kWillChangeStatusBarOrientationNotification;
    static const QString kStatusBarFrameKey;
    static const QString kStatusBarOrientationKey;

    [[nodiscard]] ApplicationDelegate* delegate() const { return m_delegate; }
    void setDelegate(ApplicationDelegate* delegate) { m_delegate = delegate; }

    // Registers the fonts, launches, shows the screen, becomes active and
    // runs the event loop until quit; returns its exit code.
    int run(ApplicationDelegate* delegate, const QVariantMap& launchOptions = QVariantMap());

    [[nodiscard]] ApplicationState state() const { return m_state; }
    void becomeActive();
    void resignActive();
    void enterBackground();
    void enterForeground();
    // Tells the delegate once, then writes the unsaved user defaults and the
    // property-list saves still pending; does not quit the event loop.
    void terminate();
    // The quit of a closed window or a quit signal: terminates, then ends
    // the event loop (nested ones with it) with 0.
    void quit();
    void simulateMemoryWarning();

    // Status bar.
    [[nodiscard]] bool isStatusBarHidden() const { return m_statusBarHidden; }
    void setStatusBarHidden(bool hidden, bool animated = false);
    [[nodiscard]] StatusBarStyle statusBarStyle() const { return m_statusBarStyle; }
    void setStatusBarStyle(StatusBarStyle style);
    // (0, 0, interface width, 20) when shown, an empty rectangle when hidden.
    [[nodiscard]] RectF statusBarFrame() const;
    // The interface orientation; Screen turns it with the desktop window
    // (a screen may also set it while it rotates).
    [[nodiscard]] int statusBarOrientation() const { return m_orientation; }
    void setStatusBarOrientation(int orientation);
    [[nodiscard]] bool isNetworkActivityIndicatorVisible() const { return m_networkIndicator; }
    void setNetworkActivityIndicatorVisible(bool visible);
    static constexpr qreal kStatusBarHeight = 20;

    // The number on the application icon; shown in the desktop window's title.
    [[nodiscard]] int applicationIconBadgeNumber() const { return m_badge; }
    void setApplicationIconBadgeNumber(int number);

    [[nodiscard]] Window* keyWindow() const;
    [[nodiscard]] QList<Window*> windows() const;

    bool openURL(const QUrl& url);
    // A link as text; "tel:", "telprompt:" and "sms:" links are read as
    // they are written, anything else as a URL.
    bool openURL(const QString& link);
    [[nodiscard]] bool canOpenURL(const QUrl& url) const;
    // Where URLs for the desktop go (tests); empty: the desktop's handler.
    void setExternalUrlHandler(std::function<bool(const QUrl&)> handler) { m_external = std::move(handler); }
    // Numbers the user confirmed calling, oldest first.
    [[nodiscard]] QStringList confirmedCalls() const { return m_calls; }

    // Milliseconds since the application object was first used (the start
    // of main()); for the launch's timing log.
    [[nodiscard]] qint64 msecsSinceLaunch() const { return m_launchClock.elapsed(); }

    // Back to the state of a fresh start (tests).
    void resetForTesting();

private:
    Application() { m_launchClock.start(); }
    void post(const QString& name, const QVariantMap& info = QVariantMap());
    void confirmCall(const QString& number);
    bool openNumberLink(const QString& scheme, const QString& number);
    void statusBarChanged();

    ApplicationDelegate* m_delegate = nullptr;
    ApplicationState m_state = ApplicationState::Inactive;
    bool m_terminated = false;
    bool m_statusBarHidden = false;
    StatusBarStyle m_statusBarStyle = StatusBarStyle::Default;
    int m_orientation = 1;
    bool m_networkIndicator = false;
    int m_badge = 0;
    std::function<bool(const QUrl&)> m_external;
    QStringList m_calls;
    QElapsedTimer m_launchClock;
};

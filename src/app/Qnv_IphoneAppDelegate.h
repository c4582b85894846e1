#pragma once
// Qnv_IphoneAppDelegate: the application delegate. The one object the
// application creates at launch and tells of every lifecycle change.
//
//   start-up (Qnv_IphoneAppDelegate.cpp): the window, the launch screen with
//     its staged progress bar, the floating alert window and the navigation
//     stack; the start-up request chain; the end of the launch (home page
//     and its first request); the hand-over of the window to the stack.
//   lifecycle (...Lifecycle.cpp): socket or HTTP for both engines on every
//     activation, the engines' timers, the launch or the market re-login;
//     on resignation the market side stops, settings are saved and the
//     trading session's secrets are wiped. The navigation stack's delegate.
//   push and URL scheme (...Push.cpp): the last push message, its alert or
//     floating text, the routing to the screen it names; the URL scheme
//     check.
//   announcements (...Announcements.cpp): the first-run announcement, the
//     login news, the upgrade prompt and the management-server picker.
//
// The launch progress stage (progFlag, 0..10) is raised by the market
// engine (0), the market screen manager (2) and MainBGView (4, 6, 7, 10)
// from the servers' answers; the 0.15 s progress timer ends the launch at
// 10. The delegate is the market engine's IMarketApplication and the
// trading engine's ITradeApplication while it lives.
//
// Addresses from outside (a push message's "URL", the server's download
// address) are shown to the user and open only when UrlPolicy allows them.
//
// Main thread only, except removeManageServerList(), which any thread may
// call. Live for the whole run; tests make one per test.

#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PickerView.h"
#include "trade/core/ITradeApplication.h"
#include "ui/shell/DataEngineRealInfo.h"
#include "ui/shell/MainBGView.h"
#include "ui/trade-framework/WTTradingEntry.h"
#include "ui/widgets/CustomeAlertView.h"

#include <QtCore/QMap>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QUrl>
#include <QtCore/QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class ActivityIndicatorView;
class AlertController;
class FloatStkAlertWindow;
class ImageView;
class Timer;
class View;
class Window;

class Qnv_IphoneAppDelegate : public QObject,
                              public ApplicationDelegate,
                              public MainBGViewOwner,
                              public ITradeApplication,
                              public NavigationControllerDelegate,
                              public AlertViewDelegate,
                              public CustomeAlertViewDelegate,
                              public PickerViewDataSource,
                              public PickerViewDelegate {
public:
    // Launch options: the push payload the application was started with
    // (QVariantMap), and a URL it was opened with (its text).
    static const QString kLaunchOptionsRemoteNotificationKey;
    static const QString kLaunchOptionsURLKey;
    // The bundle images of the launch screen, the ones the first frame
    // draws (the home screen's decode after that frame).
    static QStringList launchImageNames();

    // Stages and times of the launch.
    static constexpr int kStageDone = 10;
    static constexpr double kProgressTick = 0.15;         // s
    static constexpr double kMarkerAnimation = 0.3;       // s
    static constexpr double kAnnouncementDelayFirstRun = 1.1;  // s after stage 10
    static constexpr double kAnnouncementDelay = 1.3;
    static constexpr double kOtherDataDelay = 0.1;
    static constexpr double kOtherData1Delay = 2.0;       // s after the announcement closed
    static constexpr double kUpgradeCheckDelay = 0.5;
    // Launch screen geometry (points).
    static constexpr qreal kLineWidth = 300;
    static constexpr qreal kLineHeight = 3;
    static constexpr qreal kMarkerWidth = 24;
    static constexpr qreal kMarkerHeight = 16;
    // Alert tags.
    static constexpr int kTagAnnouncement = 0;
    static constexpr int kTagNews = 1;
    static constexpr int kTagUpgrade = 2;
    static constexpr int kTagForcedUpgrade = 3;
    static constexpr int kTagPushMessage = 10;

    // The market screens come from the screen manager (QnvViewControllerMgr),
    // whose table the registered screens fill (registerMarketScreens()).
    Qnv_IphoneAppDelegate();
    ~Qnv_IphoneAppDelegate() override;

    // The delegate that launched last (null before and after it).
    [[nodiscard]] static Qnv_IphoneAppDelegate* current();

    // After the event loop has ended and the delegate is gone, before the
    // application object goes: the engines kept for the whole run (the
    // trading screens, the trading and market connections) are destroyed,
    // and with them their network threads, ended and waited for. Left to
    // the end of the process they would outlive the application object that
    // their screens, timers and posted calls need.
    static void releaseEngines();

    // How the process ends (applicationWillTerminate); quits the event loop
    // with the code by default. Tests replace it.
    std::function<void(int code)> exitProcess;

    // ===== start-up =========================================================
    // application:didFinishLaunchingWithOptions:
    bool didFinishLaunching(Application& app, const QVariantMap& launchOptions) override;
    void requestInitInfoAgain(int stage) override;
    void progressRun();
    void setProgressStatus(float stage);
    void showHomeView();
    void requestOtherData();
    void sendTokenToServer() override;
    void changeView();

    // ===== lifecycle ========================================================
    void applicationDidBecomeActive();
    void applicationWillResignActive();
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();
    void applicationWillTerminate();
    void applicationDidReceiveMemoryWarning();

    void didBecomeActive(Application& app) override;
    void willResignActive(Application& app) override;
    void didEnterBackground(Application& app) override;
    void willEnterForeground(Application& app) override;
    void willTerminate(Application& app) override;
    void didReceiveMemoryWarning(Application& app) override;

    void willShowViewController(NavigationController& navigation, ViewController& controller,
                                bool animated) override;
    void didShowViewController(NavigationController& navigation, ViewController& controller,
                               bool animated) override;

    // ===== push and URL scheme ==============================================
    // application:didReceiveRemoteNotification:
    void didReceiveRemoteNotification(const QVariantMap& payload);
    void switchViewByPush(const QString& code, const QString& viewType, const QString& pushUrl);
    void RequestAlertListData(int kind);
    void jumpToMessageCenter();
    void showFloatPushMsg();
    // application:handleOpenURL:, with the URL as its text (a parsed QUrl
    // has already rewritten a numeric host such as "8866" into an address).
    bool handleOpenURL(const QString& urlText);
    [[nodiscard]] static QMap<QString, QString> parseQueryString(const QString& query);

    // ===== announcements, upgrade, management-server picker =================
    void showDelayShowInfo();
    void delayShowAnnouncement();
    void delayShowInfo();
    void showNewsInfo() override;
    void checkUpgradeVersion();
    void requestOtherData1();
    void showMangeServerList();
    void removeManageServerList() override;
    void tbarAction();

    // AlertViewDelegate (announcement, news, push message).
    void clickedButtonAtIndex(AlertView& alert, int index) override;
    // CustomeAlertViewDelegate (upgrade prompt).
    void CustomeAlertViewOnshow(CustomeAlertView& alert) override;
    void CustomeAlertViewDismiss(CustomeAlertView& alert, int index) override;
    // The picker.
    int numberOfComponents(PickerView& picker) override;
    int numberOfRows(PickerView& picker, int component) override;
    QString titleForRow(PickerView& picker, int row, int component) override;
    void didSelectRow(PickerView& picker, int row, int component) override;

    // ===== IMarketApplication ===============================================
    [[nodiscard]] bool bInit() const override { return m_bInit; }
    [[nodiscard]] int progFlag() const override { return m_progFlag; }
    void setProgFlag(int stage) override { m_progFlag = stage; }
    void setBAnnouncement(bool show) override { bAnnouncement = show; }
    bool announcementPending() const override { return bAnnouncement; }
    void showNetworkAlert(const QString& title, const QString& message) override;
    void dismissNetworkAlert() override;
    void setNetworkActivityIndicatorVisible(bool visible) override;
    void showStockPoolAlert(const QString& title, const QString& message) override;
    // MainBGViewOwner
    void setNews(const QString& text) override { news = text; }
    void setAlertTipInfo(const QStringList& tipInfo) override { alertTipInfo = tipInfo; }

    // ===== ITradeApplication ================================================
    void showTradeNetworkAlert(const QString& title, const QString& message) override;
    void dismissTradeNetworkAlert() override;
    void switchCurView(int index, const QVariant& userInfo) override;
    void appendSendData(quint32 bytes) override;
    void appendRecvData(quint32 bytes) override;

    // ===== fields other parts read ==========================================
    Window* window = nullptr;
    NavigationController* NavController = nullptr;
    View* welcomeV = nullptr;             // the launch screen; null once removed
    ImageView* progressLine = nullptr;
    ImageView* progressPoint = nullptr;
    ActivityIndicatorView* activityView = nullptr;
    FloatStkAlertWindow* floatWin = nullptr;
    bool bAnnouncement = false;           // first run: no device id saved yet
    bool bStartAppByPush = false;
    QString news;                         // login news (null: none)
    QStringList alertTipInfo;             // [title, body] of the first-run announcement
    // The last push message (null when absent).
    QString pushStkCode;
    QString pushStkViewType;
    QString pushMsg;
    QString pushURL;
    QString pushBadge;
    // The upgrade prompt.
    QPointer<CustomeAlertView> customUpgradeAlterView;
    // The management-server picker.
    QStringList mangeServerType;
    int serverTypeIndex = -1;
    QPointer<AlertController> alertController;

    // The application-level market observer (alive for the whole run).
    [[nodiscard]] MainBGView* underView() const { return m_underView.data(); }
    [[nodiscard]] bool isProgressTimerRunning() const;
    // The alerts shown last (null when gone): announcement or news, push
    // message, network alert.
    [[nodiscard]] AlertView* bulletinAlert() const { return m_bulletinAlert.data(); }
    [[nodiscard]] AlertView* pushAlert() const { return m_pushAlert.data(); }
    [[nodiscard]] AlertView* networkAlert() const { return m_networkAlert.data(); }
    [[nodiscard]] AlertView* tradeNetworkAlert() const { return m_tradeNetworkAlert.data(); }
    // The note that saves are failing (a full disk), shown once in a run.
    [[nodiscard]] AlertView* saveFailedAlert() const { return m_saveFailedAlert.data(); }

private:
    // start-up
    void buildWindow();
    // Puts the navigation stack's view, built on first use, under the
    // launch screen, hidden; once. The first frame draws the launch screen
    // alone, so this waits for it, or for whatever needs the stack shown.
    void attachScreens();
    void readLaunchPush(const QVariantMap& launchOptions);
    void removeWelcomeView();
    void finishBulletin();
    [[nodiscard]] QString registeredName() const;
    [[nodiscard]] QString registeredPassword() const;
    [[nodiscard]] QString registeredMobile() const;
    // The start-up market login of the kept user (2936): name and password
    // together or neither; it waits for a remembered password still being
    // read from the secret store.
    void sendMarketLogin();
    void sendPushRequest(int subType, const std::optional<QVariantMap>& userData);
    // push
    void openSecurityPage(const QString& code, int page);
    void openAttention(const QString& code);
    void openInfoPage(const QString& code);
    void openBrowser(const QUrl& url, const QString& title, const QString& code);
    [[nodiscard]] QUrl allowedPushURL() const;
    // announcements
    void openDownloadAddress();
    void closePicker();
    // Tells of saves that fail from now on, and of those already waiting.
    void watchFailingSaves();
    void showSaveFailedAlert();
    // lifecycle
    void wipeTradingSession();
    [[nodiscard]] static bool isMarketScreen(const ViewController* controller);

    DataEngineRealInfo m_realInfo;  // the views' commentary source, installed at launch
    WTTradingEntry m_tradingEntry;  // the market side's way into trading, installed at launch
    QPointer<MainBGView> m_underView;
    std::unique_ptr<Timer> m_progTimer;
    bool m_bInit = false;
    int m_progFlag = 0;
    int m_shownStage = -1;  // the stage the progress timer last logged
    bool m_terminating = false;

    QPointer<AlertView> m_bulletinAlert;
    QPointer<AlertView> m_pushAlert;
    QPointer<AlertView> m_networkAlert;
    QPointer<AlertView> m_tradeNetworkAlert;
    QPointer<AlertView> m_refusedUrlAlert;
    QPointer<AlertView> m_saveFailedAlert;
    bool m_saveFailedTold = false;  // the note has been shown in this run
    // Hands the network alert's button to the market connection.
    class NetworkAlertDelegate : public AlertViewDelegate {
    public:
        void clickedButtonAtIndex(AlertView& alert, int index) override;
    };
    NetworkAlertDelegate m_networkAlertDelegate;

    // Navigation: the controller last announced as shown (not owned).
    QPointer<ViewController> m_shownController;
    bool m_firstFrameLogged = false;
    bool m_screensAttached = false;
    bool m_loginAwaitsPassword = false;  // the market login waits for the remembered password

protected:
    // Logs when the desktop window first paints (the launch's timing) and
    // then attaches the screens.
    bool eventFilter(QObject* watched, QEvent* event) override;
};

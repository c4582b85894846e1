#pragma once
// SubscriberLoginC: the market user's login, table entry 4 of the market
// screen manager ("用户登录"), made once and kept for the run.
//
// The form: user name and password, the switches "自动登录" and
// "记住用户名与密码", the buttons "登录" and "取消", the registration row and
// the hotline. "登录" sends the market login (2936) with the engine's user
// id and bound mobile number and the typed pair, under a waiting alert with
// a spinner and a 30-second time-out; after the time-out the alert says so
// for 2 seconds and the engine drops the late answer (nLoginStatus 1). The
// answer closes the alert: an accepted login returns to the root screen,
// a refused one shows its text (loginInfo).
//
// Remembering: on appearance the switches follow the engine; with
// "记住用户名与密码" on the saved name and its password (from the secret
// store) fill the fields. The password is remembered only in the desktop's
// secret store: where none answers, the switch goes off (turned on by the
// user, with the alert "无法保存密码"). On disappearance the switches go
// to the engine and to user.plist; with "记住用户名与密码" off the stored
// password is erased.
//
// Main thread only.

#include "platform/Timer.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Switch.h"
#include "ui/account/AccountFormController.h"

#include <QtCore/QMap>
#include <QtCore/QPointer>
#include <QtCore/QStringList>

#include <memory>
#include <optional>

class SubscriberLoginC : public AccountFormController {
public:
    static constexpr double kLoginTimeout = 30.0;  // seconds the waiting alert waits
    static constexpr double kTimeoutShown = 2.0;   // seconds the time-out text stays
    static constexpr int kFailureAlertTag = 1;     // its button forgets the typed user
    static constexpr int kWrongPairAlertTag = 2;

    SubscriberLoginC();
    ~SubscriberLoginC() override;

    // ----- fields
    [[nodiscard]] const QStringList& loginInfo() const { return m_loginInfo; }
    [[nodiscard]] TextField* userNameT() const { return m_userNameT.data(); }
    [[nodiscard]] TextField* pwT() const { return m_pwT.data(); }
    [[nodiscard]] Switch* saveUserData() const { return m_saveUserData.data(); }
    [[nodiscard]] Switch* autoLogin() const { return m_autoLogin.data(); }
    [[nodiscard]] Button* loginBtn() const { return m_loginBtn.data(); }
    [[nodiscard]] Button* backBtn() const { return m_backBtn.data(); }
    [[nodiscard]] AlertView* loginWaiting() const { return m_loginWaiting.data(); }
    [[nodiscard]] ActivityIndicatorView* activityView() const { return m_activityView.data(); }
    // The text of a login result (the table's, "用户登录出错" outside it).
    [[nodiscard]] QString resultText(int result) const;

    // ----- actions
    // Does nothing while a login waits (its waiting alert is shown).
    void login();
    [[nodiscard]] bool isLoggingIn() const;
    void back();
    void setAlertLoginWaiting(const QString& title, const QString& message);
    void alertLoginTimeOut(Timer& timer);
    void alertLoginClose();
    void openRegistration();

    // ----- framework
    void loadSelfView() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // ----- engine
    void responseNewMobileLogin() override;

    // ----- text fields: Return goes from the name to the password, and
    // from the password to "登录", as desktop forms do.
    bool shouldReturn(TextField& field) override;

    // ----- alerts
    void willPresentAlertView(AlertView& alert) override;
    void willDismissWithButtonIndex(AlertView& alert, int index) override;
    void clickedButtonAtIndex(AlertView& alert, int index) override;

    // ----- table
    int numberOfSections(TableView& table) override;
    int numberOfRows(TableView& table, int section) override;
    TableViewCell* cellForRow(TableView& table, const IndexPath& indexPath) override;
    qreal heightForRow(TableView& table, const IndexPath& indexPath) override;
    qreal heightForHeader(TableView& table, int section) override;
    qreal heightForFooter(TableView& table, int section) override;
    IndexPath willSelectRow(TableView& table, const IndexPath& indexPath) override;
    void didSelectRow(TableView& table, const IndexPath& indexPath) override;

private:
    // The section keys of tableViewDic, ascending.
    [[nodiscard]] int sectionKey(int section) const;
    TextField* makeField(const QString& placeholder, bool secure);
    void restoreRemembered();
    // Turns the remember switch off where no secret store answers; with
    // tell, says so.
    void checkSecretStore(bool tell);
    void forgetTypedUser();

    QStringList m_loginInfo;
    QMap<int, QStringList> m_tableViewDic;
    QPointer<TextField> m_userNameT;
    QPointer<TextField> m_pwT;
    QPointer<Switch> m_saveUserData;
    QPointer<Switch> m_autoLogin;
    QPointer<Button> m_loginBtn;
    QPointer<Button> m_backBtn;
    QPointer<AlertView> m_loginWaiting;
    QPointer<ActivityIndicatorView> m_activityView;
    std::unique_ptr<Timer> m_timerOut;
    std::unique_ptr<Timer> m_closeTimer;
    // Bumped whenever the fields are refilled, so that a password read back
    // from the secret store late does not land in a newer state.
    quint64 m_fillSerial = 0;
};

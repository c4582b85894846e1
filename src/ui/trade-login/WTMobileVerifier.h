#pragma once
// WTMobileVerifier: verifies the chosen broker's saved mobile user and
// leads into the account login. Every way into a trading session goes
// through it: the automatic login of a saved user (HasMobileLogin), the
// account switch, the build's own mobile login and the verification
// screens once they have stored a mobile number and its communication
// password.
//
//   verify(type)  the key exchange for MobileAccountArray[entrustIndex]
//                 (broker name, version 0, mobile, type), under the
//                 waiting alert
//   accepted      13008 with "10", the mobile, the communication password
//                 and "-1"; on its reply 13009 the account types offered
//                 (12010), then the login form (command 500)
//   refused       the server's text (Str21009) in an alert
//   not accepted  the saved communication password is wrong: an alert, then
//                 the mobile registration screen to type it again
//
// A communication password the secret store holds is read from it for the
// verification and wiped from memory once the verification is over, however
// it ended (TradeSavedFiles::releaseCommPassword).
//
// A verifier acts only on replies of the key-exchange types it sent. Each
// step waits kTimeoutSeconds for its answer: a step whose answer the link
// lost ends the verification, its alert closed, with the time-out notice
// "请求超时，请稍后再试!" over the screens; a late answer is not taken.
// Main thread only.

#include "platform/RunLoop.h"
#include "platform/ui/AlertView.h"
#include "trade/core/WTDataEngineObserver.h"

#include <QtCore/QPointer>

class WTMobileVerifier : public WTDataEngineOberverInterface, public AlertViewDelegate {
public:
    // Texts of the alerts.
    static const QString kTitle;          // "提示信息"
    static const QString kWaitingText;    // "  正在验证，请稍后......"
    static const QString kBackText;       // "返回"
    static const QString kWrongPassword;  // the saved communication password was not accepted

    WTMobileVerifier() = default;
    ~WTMobileVerifier() override;

    // The verifier of the verification screens (key-exchange type 3) and of
    // the build's own mobile login screen (type 4).
    static constexpr int kScreenType = 3;
    static constexpr int kKvxScreenType = 4;
    static constexpr double kTimeoutSeconds = 20.0;
    static WTMobileVerifier* screens();

    // Starts the verification with a key exchange of the type. Without a
    // saved user at entrustIndex that has a communication password the
    // mobile registration screen opens instead (false); so it does when the
    // secret store cannot give the password.
    bool verify(int type);
    // The exchange in progress (0: none).
    [[nodiscard]] int pendingType() const { return m_pending; }
    [[nodiscard]] AlertView* waitingAlert() const { return m_waiting.data(); }
    // Forgets the exchange in progress, closes its alert and lets go of the
    // communication password.
    void cancel();

    void responseD(int number, const QVariant& userobj) override;
    void response13009(int number, const QVariant& userobj) override;
    void responseC(int number, const QVariant& userobj) override;
    void responseError(int number, const QVariant& userobj) override;
    void clickedButtonAtIndex(AlertView& alert, int index) override;

private:
    // The key exchange of the verification `attempt` once the password is
    // in memory (found) or could not be read.
    void exchangeKeys(quint64 attempt, bool found);
    // Ends the exchange without letting go of the password (a new
    // verification takes over).
    void stop();
    void releasePassword();
    void fail(const QString& text);
    void openLoginForm();
    // A step's request went out: its answer is awaited for kTimeoutSeconds.
    void awaitAnswer();
    void timedOut();

    QPointer<AlertView> m_waiting;
    int m_pending = 0;
    int m_typesPending = 0;  // 12010 sent for this exchange type, 0 none
    quint64 m_attempt = 0;   // verifications started
    DelayedCall m_deadline;
};

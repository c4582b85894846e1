#pragma once
// The screens that obtain a mobile number and its communication password
// for the chosen broker, store them with the saved mobile user and verify
// them (WTMobileVerifier, key-exchange type 3), which leads into the
// account login:
//
//   MobileLogin     (4)   mobile number and communication password typed;
//                         13056 gives the registration instruction, 13028
//                         has the password sent by SMS
//   MobileVerifed   (3)   the market server sends the password by SMS
//                         (1904), through the broker's verification
//                         server when it names one; the user types it
//   InitVerifed     (7)   13028 sends the password; the user types it
//   DHVerifed       (9)   mobile number and SMS code: 13054 sends the code,
//                         13054 with the code answers the password (13055)
//   CCVerifed       (10)  13064 answers the registered mobile and password
//   KvxMobileLogin  (100) as InitVerifed, verified with type 4
//
// Every password field is cleared once used, and the note under the form
// (which may name the communication password: the screen takes the
// engine's text for it) once the screen goes. One
// verification at a time: confirming again while one waits does nothing.
// Main thread only.

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "ui/trade-framework/WTViewBaseController.h"

#include <QtCore/QPointer>


class MobileFormScreen : public WTViewBaseController {
public:
    MobileFormScreen(const QString& className, const QString& title, const QString& secondTitle, bool secureSecond,
                     const QString& getTitle);

    [[nodiscard]] TextField* mobileField() const { return m_mobile; }
    [[nodiscard]] TextField* secondField() const { return m_second; }
    [[nodiscard]] Label* infoLabel() const { return m_info; }
    [[nodiscard]] Button* getButton() const { return m_get; }
    [[nodiscard]] Button* confirmButton() const { return m_confirm; }

    // The "get" button: asks for the password or code (a double click asks
    // once: its second click presses nothing). The confirm button:
    // checks the fields and goes on; it does nothing while a verification
    // (or the code check of DHVerifed) it started waits for its answer.
    virtual void getPressed() = 0;
    virtual void confirmPressed();
    [[nodiscard]] virtual bool isVerifying() const;
    // The key-exchange type the screen verifies with.
    [[nodiscard]] virtual int verifyType() const;

    void loadSelfView() override;
    void showSelfView() override;
    void viewWillDisappear(bool animated) override;

protected:
    // The mobile number typed, or nothing (with an alert) when it is not one.
    [[nodiscard]] QString checkedMobile();
    // Stores the mobile user, wipes the password and verifies.
    void storeAndVerify(const QString& mobile, QString password, int type);
    void showMessage(const QString& text);
    void setInfo(const QString& text);

    QPointer<TextField> m_mobile;
    QPointer<TextField> m_second;
    QPointer<Label> m_info;
    QPointer<Button> m_get;
    QPointer<Button> m_confirm;

private:
    QString m_secondTitle;
    QString m_getTitle;
    bool m_secureSecond;
};

class InitVerifed : public MobileFormScreen {
public:
    InitVerifed();
    void getPressed() override;
    void response13029(int number, const QVariant& userobj) override;

protected:
    InitVerifed(const QString& className, const QString& title);
};

class MobileLogin : public InitVerifed {
public:
    MobileLogin();
    void showSelfView() override;
    void response13057(int number, const QVariant& userobj) override;
};

class KvxMobileLogin : public InitVerifed {
public:
    KvxMobileLogin();
    [[nodiscard]] int verifyType() const override;
};

class MobileVerifed : public MobileFormScreen {
public:
    MobileVerifed();
    void getPressed() override;
    // Asks the market server to send the communication password by SMS.
    // When the chosen broker names verification servers (AddType "2"), the
    // last of them is asked first for the market servers to use (server
    // list in the trading side's mode), and the request follows its answer.
    void verifyTradePhoneNum(const QString& mobile);
    void responseServerList(int kind) override;
    void responseComPws() override;

private:
    QString m_pendingMobile;  // waiting for the server list; empty when not
};

class DHVerifed : public MobileFormScreen {
public:
    DHVerifed();
    void getPressed() override;
    void confirmPressed() override;
    [[nodiscard]] bool isVerifying() const override;
    void responseC(int number, const QVariant& userobj) override;

    // Seconds a code check may wait before confirming works again.
    static constexpr double kCodeWaitSeconds = 30;

private:
    // 13055: the code was sent, or the communication password came.
    void passwordArrived();

    double m_codeSentAt = 0;  // Clock::now() of the code check
};

class CCVerifed : public MobileFormScreen {
public:
    CCVerifed();
    void getPressed() override;
    void response13065(int number, const QVariant& userobj) override;
};

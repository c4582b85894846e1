#pragma once
// The mobile-number binding of the market user, in two screens made for
// each opening:
//
// RegistController ("绑定手机号码"): the user types an 11-digit number; "绑定"
// keeps it as the number waiting for verification (bindMobileNoTmp) and
// asks the market service to send a code by SMS (2903). The answer's alert
// leads on to the verification screen (0) or, for a refused number (1, 2),
// forgets the bound number and leaves.
//
// VerifyCodeController ("验证手机号码"): the user types the code (1 to 6
// characters); "验证" sends it with the waiting number (2904). An accepted
// code makes the engine keep the user id and the number; the screen then
// logs the user in again (2936) so that the session carries the number,
// and its alert leads to the settings. A refused code forgets the bound
// number. Its second section asks for a new code or goes back to the
// binding screen.
//
// Both answer the engine only while on screen, and the binding screen
// only while a request of its own is out. Main thread only.

#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "ui/account/AccountFormController.h"

#include <QtCore/QPointer>

class RegistController : public NumberFormController {
public:
    static constexpr int kSentAlertTag = 0;
    static constexpr int kWrongNumberAlertTag = 1;
    static constexpr int kFailedAlertTag = 2;

    [[nodiscard]] TextField* phoneTF() const { return m_phoneTF.data(); }
    [[nodiscard]] Button* bindBtn() const { return m_bindBtn.data(); }
    [[nodiscard]] int regR() const { return m_regR; }

    void ok();
    void checkResult();

    void loadSelfView() override;
    void responseUserReg(int regresult) override;
    void clickedButtonAtIndex(AlertView& alert, int index) override;

    int numberOfRows(TableView& table, int section) override;
    QString titleForHeader(TableView& table, int section) override;
    TableViewCell* cellForRow(TableView& table, const IndexPath& indexPath) override;
    qreal heightForRow(TableView& table, const IndexPath& indexPath) override;
    IndexPath willSelectRow(TableView& table, const IndexPath& indexPath) override;

private:
    QPointer<TextField> m_phoneTF;
    QPointer<Button> m_bindBtn;
    int m_regR = 0;
};

class VerifyCodeController : public NumberFormController {
public:
    static constexpr int kMaxCodeChars = 6;

    [[nodiscard]] TextField* numTF() const { return m_numTF.data(); }
    [[nodiscard]] Button* verifyBtn() const { return m_verifyBtn.data(); }
    [[nodiscard]] AlertView* regOKA() const { return m_regOKA.data(); }
    [[nodiscard]] AlertView* errAl() const { return m_errAl.data(); }
    [[nodiscard]] int verR() const { return m_verR; }
    [[nodiscard]] int uID() const { return m_uID; }
    // The failure text of a 2904 result; null for results without one.
    [[nodiscard]] static QString failureText(int result);

    void confirm();
    void checkVer();
    // The rows of the second section.
    void requestCodeAgain();
    void bindAgain();

    void loadSelfView() override;
    void responseValidReg(int vaild_uservaild) override;
    void clickedButtonAtIndex(AlertView& alert, int index) override;

    int numberOfSections(TableView& table) override;
    int numberOfRows(TableView& table, int section) override;
    QString titleForHeader(TableView& table, int section) override;
    TableViewCell* cellForRow(TableView& table, const IndexPath& indexPath) override;
    qreal heightForRow(TableView& table, const IndexPath& indexPath) override;
    IndexPath willSelectRow(TableView& table, const IndexPath& indexPath) override;
    void didSelectRow(TableView& table, const IndexPath& indexPath) override;

private:
    // After the alert of a verification: the settings menu, or the root
    // screen while this build has no settings screen.
    void goToSettings();

    QPointer<TextField> m_numTF;
    QPointer<Button> m_verifyBtn;
    QPointer<AlertView> m_regOKA;
    QPointer<AlertView> m_errAl;
    int m_verR = 0;
    int m_uID = 0;
};

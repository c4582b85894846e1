#pragma once
// The password changes of a session:
//
//   AccountPass (74)  the trading password: 11106 with the new password
//                     (the session head carries the current one); on its
//                     reply the server's text, and after "确定" the session
//                     ends and the stack returns to the root
//   FundsPass   (88)  list type 0 the funds password, 1 the communication
//                     password: 11108 with the kind (1349 "1" or "2"), the
//                     old and the new password; the reply's text
//
// Each asks for the new password twice and confirms before sending. Every
// field is cleared once used. Main thread only.

#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "ui/trade-framework/WTViewBaseController.h"

#include <QtCore/QPointer>
#include <QtCore/QString>


class PasswordFormScreen : public WTViewBaseController, public AlertViewDelegate {
public:
    PasswordFormScreen(const QString& className, const QString& title);

    [[nodiscard]] TextField* oldField() const { return m_old; }
    [[nodiscard]] TextField* newField() const { return m_new; }
    [[nodiscard]] TextField* repeatField() const { return m_repeat; }
    [[nodiscard]] Button* confirmButton() const { return m_confirm; }
    [[nodiscard]] AlertView* confirmAlert() const { return m_confirmAlert.data(); }

    // Checks the fields and asks for confirmation.
    void confirmPressed();

    void loadSelfView() override;
    void viewWillDisappear(bool animated) override;
    void clickedButtonAtIndex(AlertView& alert, int index) override;

protected:
    // Sends the change (the texts are wiped by the caller afterwards).
    virtual bool send(const QString& oldPassword, const QString& newPassword) = 0;
    [[nodiscard]] virtual bool needsOld() const { return true; }
    void showMessage(const QString& text, AlertViewDelegate* delegate = nullptr);
    void clearFields();
    [[nodiscard]] QString currentTitle() const { return m_title; }
    void setFormTitle(const QString& title);

    QPointer<TextField> m_old;
    QPointer<TextField> m_new;
    QPointer<TextField> m_repeat;
    QPointer<Button> m_confirm;
    QPointer<AlertView> m_confirmAlert;
    bool m_waiting = false;

private:
    QString m_title;
};

class AccountPass : public PasswordFormScreen {
public:
    AccountPass();
    [[nodiscard]] AlertView* resultAlert() const { return m_result.data(); }
    void responseC(int number, const QVariant& userobj) override;
    void clickedButtonAtIndex(AlertView& alert, int index) override;

protected:
    bool send(const QString& oldPassword, const QString& newPassword) override;
    [[nodiscard]] bool needsOld() const override { return false; }

private:
    QPointer<AlertView> m_result;
};

class FundsPass : public PasswordFormScreen {
public:
    FundsPass();
    void setListType(const QVariant& type) override;
    [[nodiscard]] int listType() const { return m_listType; }
    void responseC(int number, const QVariant& userobj) override;

protected:
    bool send(const QString& oldPassword, const QString& newPassword) override;

private:
    int m_listType = 0;
};

#pragma once
// The forms that move money between the customer's own fund accounts:
//
//   FundAccountForm  what both share: the accounts (12092 at every
//                    appearance, the reply taken only by the form that
//                    asked, by the type the engine keeps), the fund
//                    password's rule (the login's 1563 "1": asked, else
//                    "无需填写" and sent empty), the confirmation, one
//                    request at a time under a waiting alert and a 15 s
//                    result timer, the result (the success alert's button
//                    leaves the form while it is on top; after a success
//                    the accounts are asked again, the choices kept, so
//                    that the amounts shown are the new ones), the
//                    close-keyboard button, on the kit's form base (rows
//                    on the view).
//                    The password leaves its field when sent and when the
//                    form is left; the request's copy is wiped.
//   FundsCollecting  slot 22, "资金归集": pools every other account's money
//                    of the target's currency into the target (12100); the
//                    target is the main yuan account (or the first in
//                    yuan), kept between visits; "明细" opens the account
//                    list (the query host, list type 4)
//   FundsFlitting    slot 23, "资金调拨": moves a typed amount from one
//                    account to another (12094); refuses the same account
//                    on both sides and accounts the last list no longer has
//
// Main thread only.

#include "platform/ui/TextField.h"
#include "ui/trade-framework/DropDownList.h"
#include "ui/trade-kit/TradeForm.h"
#include "ui/trade-repurchase/FundAccountRules.h"

#include <QtCore/QPointer>

class ScrollView;

class FundAccountForm : public tradekit::TradeTableForm {
public:
    static constexpr double kResultSeconds = 15.0;

    ~FundAccountForm() override;

    [[nodiscard]] const QList<fundaccounts::FundAccount>& accounts() const { return m_accounts; }
    [[nodiscard]] TextField* passwordField() const { return m_password.data(); }
    [[nodiscard]] Button* okButton() const { return submitButton(); }
    [[nodiscard]] AlertView* msg() const { return alertMsg(); }
    [[nodiscard]] bool isRequestPending() const { return isOrderPending(); }
    [[nodiscard]] bool isResultTimerRunning() const { return m_submission.isTimerRunning(); }
    // The result timer's firing (tests).
    void getResults() { m_submission.timeOut(); }

    // The "确定" button: checks, then the confirmation.
    void iconAction() override;

    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

protected:
    // accountsType: the 12092 argument of this form ("0" pooling, "1"
    // allocation), the reply's request number (12100, 12094), the title.
    FundAccountForm(const QString& name, int accountsType, int request, const QString& title);

    // A value the form shows (disabled) under its caption.
    TextField* addValueField(View* parent, const QString& caption, qreal y);
    // The fund password under its caption.
    void addPasswordField(View* parent, qreal y);

    // The accounts arrived.
    virtual void showAccounts() = 0;
    // Whether the accounts arrived again after a result, the chosen ones
    // to stay chosen while the list still has them.
    [[nodiscard]] bool keepsChoice() const { return m_keepingChoice; }
    // The first check the entries fail; empty when they pass.
    [[nodiscard]] virtual QString check() const = 0;
    [[nodiscard]] virtual QString confirmationText() const = 0;
    // The request with the password (empty unless asked); whether sent.
    virtual bool send(const QByteArray& password) = 0;
    // After sending: what the form empties.
    virtual void sent() {}

    bool sendOrder() override;
    void formReply(int number, const QVariant& userobj) override;

    // A request value: UTF-8 of at most kArgumentBytes.
    static constexpr int kArgumentBytes = 99;
    [[nodiscard]] static QByteArray argument(const QString& text);
    [[nodiscard]] QString passwordText() const;

    QList<fundaccounts::FundAccount> m_accounts;
    QPointer<TextField> m_password;

private:
    [[nodiscard]] QString resultMessage() const;

    int m_accountsType;
    int m_request;
    bool m_awaitingAccounts = false;
    bool m_keepingChoice = false;
    bool m_passwordAsked = false;
};

class FundsCollecting : public FundAccountForm {
public:
    FundsCollecting();

    [[nodiscard]] TextField* tx0() const { return m_tx0.data(); }
    [[nodiscard]] TextField* tx1() const { return m_tx1.data(); }
    [[nodiscard]] TextField* tx2() const { return m_tx2.data(); }
    [[nodiscard]] Button* detailButton() const { return m_detailButton.data(); }
    [[nodiscard]] int collectrow() const { return m_collectrow; }

protected:
    void buildForm(View* content) override;
    void showAccounts() override;
    [[nodiscard]] QString check() const override;
    [[nodiscard]] QString confirmationText() const override;
    bool send(const QByteArray& password) override;

private:
    QPointer<TextField> m_tx0;
    QPointer<TextField> m_tx1;
    QPointer<TextField> m_tx2;
    QPointer<Button> m_detailButton;
    int m_collectrow = 0;
};

class FundsFlitting : public FundAccountForm {
public:
    FundsFlitting();

    [[nodiscard]] TextField* tx0() const { return m_tx0.data(); }
    [[nodiscard]] EntrustDropDownList* outList() const { return m_tx1.data(); }
    [[nodiscard]] EntrustDropDownList* inList() const { return m_tx2.data(); }
    [[nodiscard]] TextField* tx3() const { return m_tx3.data(); }
    [[nodiscard]] TextField* tx4() const { return m_tx4.data(); }
    [[nodiscard]] int outrow() const { return m_outrow; }
    [[nodiscard]] int inrow() const { return m_inrow; }

    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool shouldChangeCharacters(TextField& field, int location, int length, const QString& replacement) override;
    void dropdownListDidSelectRowAtIndexPath(EntrustDropDownList& list, const IndexPath& indexPath) override;

protected:
    void buildForm(View* content) override;
    void showAccounts() override;
    [[nodiscard]] QString check() const override;
    [[nodiscard]] QString confirmationText() const override;
    bool send(const QByteArray& password) override;
    void sent() override;

private:
    void showOut(int row);

    QPointer<ScrollView> m_findView;
    QPointer<TextField> m_tx0;
    QPointer<EntrustDropDownList> m_tx1;
    QPointer<EntrustDropDownList> m_tx2;
    QPointer<TextField> m_tx3;
    QPointer<TextField> m_tx4;
    int m_outrow = 0;
    int m_inrow = 0;
};

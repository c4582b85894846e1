#pragma once
// The collateral transfer between the customer's ordinary account and the
// credit account:
//
//   CollateralTransferLogin  slot 92: the second login with the ordinary
//                            account's trading password (12234), asked once
//                            per trading login; on success it gives way to
//                            the transfer form (93), or in option mode to
//                            the securities lock form (128) with its list
//                            type; an answer lost on the link ends the
//                            wait with the time-out notice when the link
//                            ends, or after 20 s
//   NewCollateralTransfer    slot 93, "担保品划转": direction, credit and
//                            ordinary shareholder accounts, code (quoted,
//                            11102), the transferable quantity of this code
//                            and account (12130 from the credit account,
//                            11146 under the second login's head from the
//                            ordinary one), the quantity, the transfer 12150
//
//   CollateralEntrustController
//                            slot 42, "担保品转入" (list type 0) or
//                            "担保品转出" (1): the credit shareholder account,
//                            the code (quoted, 11102), the maximum (12124,
//                            business 7 or 8), the quantity, the transfer
//                            12150; the ordinary account is the server's
//                            (the one of the second login)
//
// Both forms (CollateralTransferForm) take the form's characters in every
// field, quote a whole code before they ask its quantity, check a transfer
// and confirm it alike, and send it (12150) through the credit shareholder
// account chosen in their list; without one the confirmation sends
// nothing.
//
// What the second login leaves (LIST12234 with the password typed) belongs
// to the trading login and goes at logout. One transfer at a time; its
// result shows once, wherever the customer is; the success alert's button
// pops the form only while it is on top.
//
// Main thread only.

#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "ui/trade-framework/DropDownList.h"
#include "ui/trade-framework/WTTableViewBaseController.h"
#include "ui/trade-kit/FormKeys.h"
#include "ui/trade-kit/LookUpWait.h"
#include "ui/trade-kit/MaximumWait.h"
#include "ui/trade-kit/OrderSubmission.h"
#include "ui/trade-kit/TradeForm.h"

#include <QtCore/QPointer>

#include <optional>

class CollateralTransferLogin : public WTTableViewBaseController, public AlertViewDelegate {
public:
    CollateralTransferLogin();

    void setViewType(const QVariant& type) override;
    [[nodiscard]] int viewType() const { return m_viewType; }
    [[nodiscard]] TextField* txAccount() const { return m_txAccount; }
    [[nodiscard]] TextField* txPassword() const { return m_txPassword; }
    [[nodiscard]] Button* btn1() const { return m_btn1; }
    [[nodiscard]] bool isWaiting() const { return m_waiting; }

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void responseC(int number, const QVariant& userobj) override;
    void clickedButtonAtIndex(AlertView& alert, int index) override;
    bool shouldReturn(TextField& field) override;

    void submit();

private:
    void closeWaiting();
    void loginTimedOut();

    QPointer<TextField> m_txAccount;
    QPointer<TextField> m_txPassword;
    QPointer<Label> m_ts0;
    QPointer<Label> m_ts1;
    QPointer<Button> m_btn1;
    QString m_accountType;
    int m_viewType = 0;
    bool m_waiting = false;
    RequestWait m_loginRequest{[this] { loginTimedOut(); }};
    tradekit::FormKeys m_keys{[this] { submit(); }, [this] { return isviewupdate(); }};
};

// What both transfer forms share: the credit shareholder account chosen in
// a list, the code looked up and quoted (awaited, tradekit::LookUpWait:
// lost, the notice and the transfer button asks again; while it is out the
// transfer waits), the checks, confirmation and order of a transfer and
// its result.
class CollateralTransferForm : public tradekit::TradeTableForm {
public:
    void clickedButtonAtIndex(AlertView& alert, int index) override;
    bool shouldChangeCharacters(TextField& field, int location, int length, const QString& replacement) override;
    [[nodiscard]] bool isAwaitingMaximum() const { return m_maximumWait.isAwaiting(); }
    [[nodiscard]] bool isAwaitingQuote() const { return m_quoteWait.isAwaiting(); }

protected:
    // The reply types of the form's quotes and of its transfers into and
    // out of the credit account.
    struct ReplyTypes {
        int quote;
        int in;
        int out;
    };

    CollateralTransferForm(const QString& name, const QString& title, const ReplyTypes& types);

    // The quote of the code looked up arrived while the form shows.
    virtual void onQuote() = 0;
    // Empties the code and what follows from it.
    virtual void setClear() = 0;
    // The answer of the code's transferable quantity did not come within
    // the wait.
    virtual void maximumTimedOut() = 0;

    // The row of the credit shareholder account chosen in m_creditList;
    // -1 when the login's lists have none there.
    [[nodiscard]] int accountRow() const;
    // Shows the quoted security's name in `name`; the quote's market type,
    // or nullopt when the login's lists hold no account to choose for it.
    std::optional<QString> showQuote(Label* name);
    // The checks of a transfer (the code, the quantity named `quantityName`,
    // a whole code, a quote when `unquoted`, an account), then its
    // confirmation naming the account chosen.
    void confirmTransfer(bool out, const QString& name, const QString& code, const QString& quantity,
                         QStringView quantityName, bool unquoted);
    // Sends the transfer through the credit account of accountRow(), named
    // `account`; the form empties.
    bool sendTransfer(bool out, const QString& account, const QString& code, const QString& quantity,
                      const QByteArray& ordinaryAccount);

    [[nodiscard]] int quoteType() const override;
    [[nodiscard]] tradekit::LookUpWait* quoteWait() override { return &m_quoteWait; }
    void quoteArrived() override;
    // The result of the form's transfer (12150, 12151).
    void formReply(int number, const QVariant& userobj) override;

    QPointer<EntrustDropDownList> m_creditList;
    tradekit::MaximumWait m_maximumWait{this, [this] { maximumTimedOut(); }};
    tradekit::LookUpWait m_quoteWait{this};

private:
    ReplyTypes m_types;
};

class NewCollateralTransfer : public CollateralTransferForm {
public:
    NewCollateralTransfer();

    [[nodiscard]] EntrustDropDownList* directionList() const { return m_directionDownList; }
    [[nodiscard]] EntrustDropDownList* marginAccountList() const { return m_creditList; }
    [[nodiscard]] EntrustDropDownList* accountList() const { return m_accountDownList; }
    [[nodiscard]] TextField* codeField() const { return m_codeTextField; }
    [[nodiscard]] Label* nameLabel() const { return m_nameLabel; }
    [[nodiscard]] Label* availableCaption() const { return m_availableLb; }
    [[nodiscard]] Label* availableLabel() const { return m_availableLabel; }
    [[nodiscard]] TextField* amountField() const { return m_amountTextField; }
    // 1: credit to ordinary, 0: ordinary to credit.
    [[nodiscard]] int direction() const { return m_direction; }
    [[nodiscard]] static bool isTwoAccountMode();

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void dropdownListDidSelectRowAtIndexPath(EntrustDropDownList& list, const IndexPath& indexPath) override;

    void iconAction() override;

protected:
    bool sendOrder() override;
    void onQuote() override;
    void setClear() override;
    void maximumTimedOut() override;
    void formReply(int number, const QVariant& userobj) override;

private:
    void codeChanged();
    void askTransferable();
    void setDirection(int row);

    QPointer<EntrustDropDownList> m_directionDownList;
    QPointer<EntrustDropDownList> m_accountDownList;
    QPointer<TextField> m_codeTextField;
    QPointer<Label> m_nameLabel;
    QPointer<Label> m_accountLb;
    QPointer<Label> m_availableLb;
    QPointer<Label> m_availableLabel;
    QPointer<TextField> m_amountTextField;
    QPointer<View> m_moveView;
    QPointer<View> m_loginBG;
    QString m_str1036;
    QString m_quotedCode;  // the code whose quote came; empty: none
    QStringList m_accountArray;
    int m_direction = 1;
    int m_selectRowCommonUser = 0;
};

class CollateralEntrustController : public CollateralTransferForm {
public:
    CollateralEntrustController();

    void setListType(const QVariant& type) override;
    [[nodiscard]] int listType() const { return m_listType; }
    [[nodiscard]] TextField* tx0() const { return m_tx0; }
    [[nodiscard]] EntrustDropDownList* tx1() const { return m_creditList; }
    [[nodiscard]] TextField* tx3() const { return m_tx3; }
    [[nodiscard]] Label* lbStockName() const { return m_lbStockName; }
    [[nodiscard]] Label* lb3() const { return m_lb3; }
    [[nodiscard]] TextField* tx4() const { return m_tx4; }
    [[nodiscard]] TextField* tx5() const { return m_tx5; }
    [[nodiscard]] Button* confirmButton() const { return m_confirmBtn; }

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void iconAction() override;

protected:
    bool sendOrder() override;
    void onQuote() override;
    void setClear() override;
    void maximumTimedOut() override;
    void formReply(int number, const QVariant& userobj) override;

private:
    void stopEditing();
    // The maximum of the quoted code (12124, business 7 or 8).
    void requestMaximum();

    QPointer<TextField> m_tx0;
    QPointer<TextField> m_tx3;
    QPointer<Label> m_lbStockName;
    QPointer<Label> m_lb3;
    QPointer<TextField> m_tx4;
    QPointer<TextField> m_tx5;
    QPointer<Button> m_confirmBtn;
    // The code of the last quote of this form: only a quoted code is sent.
    QString m_quotedCode;
    QString m_quotedMarket;
    int m_listType = 0;
    int m_direction = 0;
};

#pragma once
// The repayment forms of the credit account:
//
//   CashRepayments  slot 31, "现金还款": the amount owed and the funds
//                   available (12124, business 5), the amount typed, the
//                   repayment 12026 (business 5). After a contract row
//                   (contract entry) it repays that contract (1221);
//                   contracts picked in the debt-contract picker (slot
//                   96, list type 4) show on the form and go out in 1990
//   Coupons         slot 32, "现券还券": the account, the code (quoted,
//                   11102, awaited as a fund form's look-up: lost, the
//                   notice and the order button asks again; while out,
//                   the order waits), the quantity available and owed
//                   (12124, business 6), the quantity typed, the return
//                   12026 (business 6); contract entry as above (picker
//                   list type 5). A plain entry ends the contract mode.
//
// One repayment at a time, without a time-out; its result (contract
// number or refusal) shows once, wherever the customer is; the success
// alert's button pops the form only while it is on top. The waiting
// alert's "返回" only closes it (the securities repayment also leaves). The picked contract strings live in
// the form's memory only and go with the next plain entry or the logout.
//
// Main thread only.

#include "platform/ui/Label.h"
#include "ui/trade-kit/LookUpWait.h"
#include "ui/trade-kit/MaximumWait.h"
#include "ui/trade-kit/TradeForm.h"

#include <QtCore/QPointer>

class RepayForm : public tradekit::TradeTableForm {
public:
    void setCodeString1036(const QString& code) override { m_codeString1036 = code; }
    void setStr1463(const QString& value) override { m_str1463 = value; }
    void setStr1221(const QString& value) override { m_str1221 = value; }
    void setStr1041(const QString& value) override { m_str1041 = value; }
    void setStr1990(const QString& value) override { m_str1990 = value; }
    [[nodiscard]] bool isContractEntry() const { return m_NoNormalEnter; }
    [[nodiscard]] const QString& str1221() const { return m_str1221; }
    [[nodiscard]] const QString& str1990() const { return m_str1990; }
    [[nodiscard]] Button* contractButton() const { return m_contractBtn; }
    [[nodiscard]] Button* repayButton() const { return submitButton(); }
    [[nodiscard]] bool isAwaitingMaximum() const { return m_maximumWait.isAwaiting(); }

protected:
    RepayForm(const QString& name, const QString& title, int pickerList);

    View* makeBackground(const RectF& bounds) override;
    Label* addValue(View* parent, const QString& caption, qreal y);
    void placeButtons(View* parent, qreal y, const QString& submit);
    void showContracts();
    void orderReply(bool success);
    // What the form keeps of the session: the contracts and the code.
    virtual void clearPresets();
    // The amounts' answer (12124) did not come within the wait.
    virtual void maximumTimedOut() = 0;

    QPointer<Button> m_clearBtn;
    QPointer<Button> m_contractBtn;
    QString m_codeString1036;
    QString m_str1463;
    QString m_str1221;
    QString m_str1041;
    QString m_str1990;
    bool m_NoNormalEnter = false;
    int m_pickerList;
    tradekit::MaximumWait m_maximumWait{this, [this] { maximumTimedOut(); }};
};

class CashRepayments : public RepayForm {
public:
    CashRepayments();

    [[nodiscard]] TextField* tx0() const { return m_tx0; }
    [[nodiscard]] TextField* tx3() const { return m_tx3; }
    [[nodiscard]] TextField* tx4() const { return m_tx4; }
    [[nodiscard]] TextField* tx5() const { return m_tx5; }

    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void iconAction() override;

protected:
    void buildForm(View* content) override;
    bool sendOrder() override;
    void formReply(int number, const QVariant& userobj) override;
    void maximumTimedOut() override;

private:
    // The amount owed and the funds available (12124, business 5).
    void requestAmounts();

    QPointer<TextField> m_tx0;
    QPointer<TextField> m_tx3;
    QPointer<TextField> m_tx4;
    QPointer<TextField> m_tx5;
};

class Coupons : public RepayForm {
public:
    Coupons();

    [[nodiscard]] EntrustDropDownList* accountList() const { return m_accounts; }
    [[nodiscard]] TextField* tx1() const { return m_tx1; }
    [[nodiscard]] TextField* tx3() const { return m_tx3; }
    [[nodiscard]] Label* tsname() const { return m_tsname; }
    [[nodiscard]] Label* tx5() const { return m_tx5; }
    [[nodiscard]] Label* tx6() const { return m_tx6; }
    [[nodiscard]] bool isAwaitingQuote() const { return m_quoteWait.isAwaiting(); }

    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void iconAction() override;

protected:
    void buildForm(View* content) override;
    bool sendOrder() override;
    [[nodiscard]] int quoteType() const override;
    [[nodiscard]] tradekit::LookUpWait* quoteWait() override { return &m_quoteWait; }
    void quoteArrived() override;
    void formReply(int number, const QVariant& userobj) override;
    void clearPresets() override;
    // The customer closed the waiting alert (the repayment may still be
    // made): the form leaves.
    void waitGivenUp() override;
    void maximumTimedOut() override;

private:
    // The quantity available and owed of the code (12124, business 6).
    void requestAmounts();
    void setCode(const QString& code);
    void stopEditing();
    void setClear();
    [[nodiscard]] int accountRow() const;

    QPointer<EntrustDropDownList> m_accounts;
    QPointer<TextField> m_tx1;
    QPointer<TextField> m_tx3;
    QPointer<Label> m_tsname;
    QPointer<Label> m_tx5;
    QPointer<Label> m_tx6;
    QString m_presetCode;
    tradekit::LookUpWait m_quoteWait{this};
};

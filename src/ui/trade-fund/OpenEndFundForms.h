#pragma once
// The open-end fund order forms:
//
//   FundEntrustRG  slot 45, "基金认购": subscription by amount (11900, 1088 0)
//   FundEntrustSG  slot 46, "基金申购": purchase by amount (11900, 1088 1)
//   FundAtone      slot 47, "基金赎回": redemption of shares (11900, 1088 2)
//                  with the large-redemption choice
//   FundTransfer   slot 57, "基金转换": conversion into another fund (11904)
//   FundDividend   slot 48, "分红方式": the dividend method of a fund (11914)
//
// A complete code (six characters, the keyboard closes) asks for the
// fund's information (11916, awaited: FundForm::askFundInfo); the amount forms then ask for the available
// funds (11104), the share forms for the shares held (11906, summed as
// exact decimals); that value is awaited as an order form's maximum
// (FundValueWait). An order goes on to its confirmation only with codes
// whose information named a fund: while the information of a code shown
// is out the order waits ("正在查询"), and a code whose information named
// no fund is refused ("未查询到该基金"). A subscription or purchase may be answered with a
// server message (1208) that needs a second confirmation: its "确定" sends
// the confirmed order again with the values of the first; a conversion is
// always confirmed so. Fields that depend on the code are cleared on every
// change of it.
//
// Main thread only.

#include "platform/ui/ScrollView.h"
#include "ui/shell/TradeSlots.h"
#include "ui/trade-fund/FundForm.h"
#include "ui/trade-fund/FundValueWait.h"


// 45 and 46.
class FundEntrustForm : public FundForm {
public:
    [[nodiscard]] TextField* codeField() const { return m_code; }
    [[nodiscard]] TextField* amountField() const { return m_amount; }
    [[nodiscard]] TextField* fundsField() const { return m_funds; }
    [[nodiscard]] TextField* nameField() const { return m_name; }
    [[nodiscard]] TextField* navField() const { return m_nav; }
    [[nodiscard]] TextField* statusField() const { return m_status; }
    // The server's message asking for the second confirmation.
    [[nodiscard]] AlertView* messageAlert() const { return m_messageAlert.data(); }
    [[nodiscard]] bool isAwaitingFunds() const { return m_fundsWait.isAwaiting(); }

    void iconAction() override;
    void setClear();

    void viewDidDisappear(bool animated) override;
    void formReply(int number, const QVariant& userobj) override;

protected:
    // kind: 0 subscription, 1 purchase (1088 and the 11900 type).
    FundEntrustForm(int kind, const QString& name, const QString& title, const QString& amountCaption);

    void buildForm(View* content) override;
    bool sendOrder() override;
    void otherAlertTapped(AlertView& alert, int index) override;

private:
    void stopEditing();
    void requestFunds();
    bool sendFundOrder(bool confirmed);
    void orderReply(int number);

    int m_kind;
    int m_infoType;
    int m_fundsType;
    QString m_amountCaption;
    QPointer<TextField> m_code;
    QPointer<TextField> m_amount;
    QPointer<TextField> m_funds;
    QPointer<TextField> m_name;
    QPointer<TextField> m_nav;
    QPointer<TextField> m_status;
    QPointer<AlertView> m_messageAlert;
    // The code and amount of the confirmation, for the second sending.
    QString m_FundCode;
    QString m_Amount;
    fundform::FundValueWait m_fundsWait{this, m_code, m_funds, [this] { requestFunds(); }};
};

class FundEntrustRG : public FundEntrustForm {
public:
    static constexpr int kSlot = tradeslot::kFundSubscribe;
    FundEntrustRG();
};

class FundEntrustSG : public FundEntrustForm {
public:
    static constexpr int kSlot = tradeslot::kFundPurchase;
    FundEntrustSG();
};

class FundAtone : public FundForm {
public:
    static constexpr int kSlot = tradeslot::kFundRedeem;

    FundAtone();

    [[nodiscard]] TextField* codeField() const { return m_tx0; }
    [[nodiscard]] TextField* sharesField() const { return m_tx1; }
    [[nodiscard]] EntrustDropDownList* largeList() const { return m_tx2; }
    [[nodiscard]] TextField* redeemableField() const { return m_tx3; }
    [[nodiscard]] TextField* nameField() const { return m_tx4; }
    [[nodiscard]] TextField* navField() const { return m_tx5; }
    [[nodiscard]] TextField* statusField() const { return m_tx6; }
    [[nodiscard]] bool isAwaitingShares() const { return m_sharesWait.isAwaiting(); }

    // A holdings row's fund: the code, and its information asked for.
    void requestDataMethod(const QString& code);
    void setCodeString1036(const QString& code) override { requestDataMethod(code); }

    void iconAction() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void formReply(int number, const QVariant& userobj) override;

protected:
    void buildForm(View* content) override;
    bool sendOrder() override;
    void resultClosed() override { showFundMenu(); }
    void waitGivenUp() override { showFundMenu(); }

private:
    void stopEditing();
    // The redeemable shares of the code (11906).
    void requestShares();

    QPointer<TextField> m_tx0;
    QPointer<TextField> m_tx1;
    QPointer<EntrustDropDownList> m_tx2;
    QPointer<TextField> m_tx3;
    QPointer<TextField> m_tx4;
    QPointer<TextField> m_tx5;
    QPointer<TextField> m_tx6;
    QString m_pendingCode;
    fundform::FundValueWait m_sharesWait{this, m_tx0, m_tx3, [this] { requestShares(); }};
};

class FundTransfer : public FundForm {
public:
    static constexpr int kSlot = tradeslot::kFundTransfer;

    FundTransfer();

    [[nodiscard]] TextField* outCodeField() const { return m_tx0; }
    [[nodiscard]] TextField* companyField() const { return m_tx1; }
    [[nodiscard]] TextField* outNameField() const { return m_tx2; }
    [[nodiscard]] TextField* inCodeField() const { return m_tx3; }
    [[nodiscard]] TextField* inNameField() const { return m_tx4; }
    [[nodiscard]] TextField* convertibleField() const { return m_tx5; }
    [[nodiscard]] TextField* sharesField() const { return m_tx6; }
    [[nodiscard]] AlertView* messageAlert() const { return m_messageAlert.data(); }
    [[nodiscard]] ScrollView* findView() const { return m_findView.data(); }
    [[nodiscard]] bool isAwaitingShares() const { return m_sharesWait.isAwaiting(); }
    [[nodiscard]] bool isAwaitingInFundInfo() const { return m_inInfoWait.isAwaiting(); }

    void iconAction() override;
    void setClear();
    void viewDidDisappear(bool animated) override;
    void formReply(int number, const QVariant& userobj) override;

protected:
    void buildForm(View* content) override;
    bool sendOrder() override;
    void resultClosed() override { showFundMenu(); }
    void otherAlertTapped(AlertView& alert, int index) override;

private:
    // Where the content goes while the shares are edited.
    static constexpr qreal kEditOffset = 100;

    void codeChanged(TextField* field, int infoType);
    // The convertible shares of the out code (11906).
    void requestShares();
    bool sendTransfer(bool confirmed);

    QPointer<ScrollView> m_findView;
    QPointer<TextField> m_tx0;
    QPointer<TextField> m_tx1;
    QPointer<TextField> m_tx2;
    QPointer<TextField> m_tx3;
    QPointer<TextField> m_tx4;
    QPointer<TextField> m_tx5;
    QPointer<TextField> m_tx6;
    QPointer<AlertView> m_messageAlert;
    // The out code, in code and shares of the confirmation.
    QString m_jjmoney;
    QString m_kymoney;
    QString m_fundname;
    QString m_str1090;
    tradekit::LookUpWait m_inInfoWait{this};  // the in code's; the out code's is m_infoWait
    fundform::FundValueWait m_sharesWait{this, m_tx0, m_tx5, [this] { requestShares(); }};
};

class FundDividend : public FundForm {
public:
    static constexpr int kSlot = tradeslot::kFundDividend;

    FundDividend();

    [[nodiscard]] TextField* codeField() const { return m_tx0; }
    [[nodiscard]] TextField* nameField() const { return m_tx1; }
    [[nodiscard]] EntrustDropDownList* methodList() const { return m_tx2; }

    void iconAction() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void formReply(int number, const QVariant& userobj) override;

protected:
    void buildForm(View* content) override;
    bool sendOrder() override;
    void resultClosed() override { showFundMenu(); }

private:
    void stopEditing();

    QPointer<TextField> m_tx0;
    QPointer<TextField> m_tx1;
    QPointer<EntrustDropDownList> m_tx2;
};

#pragma once
// The fund forms that order through a shareholder account:
//
//   ListedFundForm     slots 76, 77, 78 ("场内认购", "场内申购", "场内赎回"):
//                      a listed fund's subscription, purchase (amount) or
//                      redemption (shares), 12018
//   IHBFundEntrustRG   slot 72: a money-market fund's purchase (view type
//                      0) or subscription (1), 12342
//   IHBFundEntrustSH   slot 73: a money-market fund's redemption, 12342
//   EtfFundAtone       slot 105: an ETF's subscription, creation or
//                      redemption, ordinary (list types 0 to 2) or
//                      money-market (3, 4), 12424 with its limit (12124)
//   FundMergedSplits   slot 101: a structured fund's split (list type 70)
//                      or merge (71), 11116 with the units available (11110)
//
// A complete code asks for the security's quote (11102), which picks the
// shareholder account of the fund's market (the one flagged "1", else the
// first of that market, else the first; without flags the first of that
// market, else the choice stays) and then asks for the available funds
// (11104), the shares held (11146) or the limit. An order goes on to its
// confirmation only with a code whose quote came: while the quote of the
// code shown is out the order waits ("正在查询"), and a code whose quote
// found nothing is refused ("未查询到该基金").
// The order carries the
// account chosen in the account list (picked by the quote or by the
// customer) with that account's own market type; a form whose chosen row
// has no account refuses the order with an alert. The quote's 1003 value
// goes with the order of the quote it came with and is cleared with the
// form.
//
// Main thread only.

#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "ui/shell/TradeSlots.h"
#include "ui/trade-fund/FundForm.h"
#include "ui/trade-fund/FundValueWait.h"
#include "ui/trade-kit/MaximumWait.h"


class AccountFundForm : public FundForm {
public:
    [[nodiscard]] EntrustDropDownList* accountList() const { return m_accounts; }
    // The chosen row of the login's account lists; -1 when it indexes no
    // account of both lists.
    [[nodiscard]] int accountRow() const;

protected:
    AccountFundForm(const QString& name, const QString& title);

    // The account list at (x, y) with its caption.
    EntrustDropDownList* addAccountList(View* parent, const QString& caption, const RectF& frame,
                                        const RectF& captionFrame);
    // The login's accounts, the first one chosen; false when there are none.
    bool fillAccounts();
    // The account for a quote of market type `market` (the flags rule);
    // false when the login's lists are empty (the quote is not followed).
    bool chooseQuoteAccount(const QString& market);
    // The order's account and market type; false (and the alert) when the
    // chosen row has no account.
    bool orderAccount(QByteArray& account, QByteArray& market) const;
    // The chosen account's text (the list's field).
    [[nodiscard]] QString accountText() const;

    QPointer<EntrustDropDownList> m_accounts;
};

// The listed and money-market forms: a code, the amount (or units) of
// the order, the value beside it (the available funds, or the units held
// for a redemption) and the fund's name.
//
// The value is awaited as an order form's maximum (FundValueWait): lost
// on the link, it shows "-" with the time-out notice and the order button
// asks for it again; an answer come after the time-out, or after the code
// changed, is not shown.
class CodeValueFundForm : public AccountFundForm {
public:
    [[nodiscard]] TextField* codeField() const { return m_tx1; }
    [[nodiscard]] TextField* amountField() const { return m_tx2; }
    [[nodiscard]] TextField* valueField() const { return m_tx3; }
    [[nodiscard]] TextField* nameField() const { return m_tx4; }
    [[nodiscard]] bool isAwaitingValue() const { return m_valueWait.isAwaiting(); }

    void setClear();

protected:
    using AccountFundForm::AccountFundForm;

    // The code-and-value check of an order, the code's quote found, then
    // its account: false (with the notice or the alert) when one fails.
    [[nodiscard]] bool orderReady(const QString& missing) const;
    // Asks for the value: the available funds (11104), or for a redemption
    // the units of the code held in the chosen account (11146, the account
    // cut to accountBytes), under the type given.
    void askForValue(bool redemption, int type, qsizetype accountBytes);
    // The value's replies of that type: the funds (11105) or their failure
    // (11104), the units held (11147) or their failure (11146, shown by
    // nothing). False for another number.
    bool valueReply(int number, bool redemption, int type);

    QPointer<TextField> m_tx1;
    QPointer<TextField> m_tx2;
    QPointer<TextField> m_tx3;
    QPointer<TextField> m_tx4;
    // The value's request as last sent, which a lost value's wait sends again.
    struct ValueAsk {
        bool redemption = false;
        int type = 0;
        qsizetype accountBytes = 0;
    } m_valueAsk;
    fundform::FundValueWait m_valueWait{this, m_tx1, m_tx3, [this] {
        askForValue(m_valueAsk.redemption, m_valueAsk.type, m_valueAsk.accountBytes);
    }};
};

class ListedFundForm : public CodeValueFundForm {
public:
    // kind: 0 subscription (76), 1 purchase (77), 2 redemption (78).
    explicit ListedFundForm(int kind);

    [[nodiscard]] const QString& quote1003() const { return m_1003; }

    void iconAction() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    [[nodiscard]] int quoteType() const override;
    void quoteArrived() override;
    void formReply(int number, const QVariant& userobj) override;

protected:
    void buildForm(View* content) override;
    bool sendOrder() override;

private:
    void stopEditing();

    int m_kind;
    QString m_1003;
};

class IFundEntrustRG : public ListedFundForm {
public:
    static constexpr int kSlot = tradeslot::kListedFundSubscribe;
    IFundEntrustRG() : ListedFundForm(0) {}
};

class IFundEntrustSG : public ListedFundForm {
public:
    static constexpr int kSlot = tradeslot::kListedFundPurchase;
    IFundEntrustSG() : ListedFundForm(1) {}
};

class IFundAtone : public ListedFundForm {
public:
    static constexpr int kSlot = tradeslot::kListedFundRedeem;
    IFundAtone() : ListedFundForm(2) {}
};

// 72 and 73.
class MoneyFundForm : public CodeValueFundForm {
public:
    [[nodiscard]] Label* amountCaption() const { return m_ts2; }

    void iconAction() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    [[nodiscard]] int quoteType() const override;
    void quoteArrived() override;
    void formReply(int number, const QVariant& userobj) override;

protected:
    MoneyFundForm(const QString& name, bool redemption);

    void buildForm(View* content) override;
    bool sendOrder() override;
    void resultClosed() override {}
    // The kind's texts: title, amount caption, button, 1026; empty for none.
    virtual void applyKind() = 0;
    // The type of the value's request: the funds, or the units held.
    [[nodiscard]] int valueType() const;

    bool m_redemption;
    QString m_business;        // 1026
    QString m_amountCaption;
    bool m_prefixCheck = true;
    QPointer<Label> m_ts2;

private:
    void stopEditing();
};

class IHBFundEntrustRG : public MoneyFundForm {
public:
    static constexpr int kSlot = tradeslot::kMoneyFundSubscribe;

    IHBFundEntrustRG();
    void setViewtype(const QVariant& type) override { m_viewtype = type; }
    [[nodiscard]] int kind() const { return m_kind; }

protected:
    void applyKind() override;

private:
    QVariant m_viewtype;
    int m_kind = 0;
};

class IHBFundEntrustSH : public MoneyFundForm {
public:
    static constexpr int kSlot = tradeslot::kMoneyFundRedeem;

    IHBFundEntrustSH();

protected:
    void applyKind() override;
};

class EtfFundAtone : public AccountFundForm {
public:
    static constexpr int kSlot = tradeslot::kETFOrder;

    EtfFundAtone();

    void setListType(const QVariant& type) override { m_listTypeValue = type; }
    [[nodiscard]] int listType() const { return m_listType; }
    [[nodiscard]] TextField* codeField() const { return m_tfStockCode; }
    [[nodiscard]] Label* nameLabel() const { return m_lbStockName; }
    [[nodiscard]] TextField* fundsField() const { return m_tfAvailbaleFunds; }
    [[nodiscard]] TextField* limitField() const { return m_tfAtonelimit; }
    [[nodiscard]] TextField* unitsField() const { return m_tfAtoneFunds; }
    [[nodiscard]] Label* limitCaption() const { return m_limitLabel; }
    [[nodiscard]] Label* unitsCaption() const { return m_unitsLabel; }
    [[nodiscard]] ScrollView* subview() const { return m_subview; }
    [[nodiscard]] bool isAwaitingMaximum() const { return m_maximumWait.isAwaiting(); }

    void iconAction() override;
    void setClear();
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    [[nodiscard]] int quoteType() const override;
    void quoteArrived() override;
    void formReply(int number, const QVariant& userobj) override;

protected:
    void buildForm(View* content) override;
    bool sendOrder() override;

private:
    // Where the content goes while the code or the units are edited.
    static constexpr qreal kEditOffset = 60;

    void stopEditing();
    // The limit and the funds available at the quoted price (12124).
    void requestLimit();
    void maximumTimedOut();

    QVariant m_listTypeValue;
    int m_listType = 0;
    QPointer<ScrollView> m_subview;
    QPointer<TextField> m_tfStockCode;
    QPointer<Label> m_lbStockName;
    QPointer<TextField> m_tfAvailbaleFunds;
    QPointer<TextField> m_tfAtonelimit;
    QPointer<TextField> m_tfAtoneFunds;
    QPointer<Label> m_limitLabel;
    QPointer<Label> m_unitsLabel;
    QString m_quotedPrice;
    tradekit::MaximumWait m_maximumWait{this, [this] { maximumTimedOut(); }};
};

class FundMergedSplits : public FundForm {
public:
    static constexpr int kSlot = tradeslot::kFundMergeSplit;

    FundMergedSplits();

    void setListType(const QVariant& type) override { m_listTypeValue = type; }
    [[nodiscard]] int listType() const { return m_listType; }
    [[nodiscard]] TextField* codeField() const { return m_jjdm; }
    [[nodiscard]] TextField* nameField() const { return m_jjmc; }
    [[nodiscard]] TextField* unitsAvailableField() const { return m_kyfe; }
    [[nodiscard]] TextField* unitsField() const { return m_czfe; }
    [[nodiscard]] Label* unitsCaption() const { return m_ts4; }
    [[nodiscard]] const QString& chosenAccount() const { return m_account; }
    [[nodiscard]] const QString& chosenMarket() const { return m_market; }
    [[nodiscard]] bool isAwaitingMaximum() const { return m_maximumWait.isAwaiting(); }

    void iconAction() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    [[nodiscard]] int quoteType() const override;
    void quoteArrived() override;
    void formReply(int number, const QVariant& userobj) override;

protected:
    void buildForm(View* content) override;
    bool sendOrder() override;
    void resultClosed() override {}

private:
    void stopEditing();
    // The units available of the quoted code (11110).
    void requestUnits();
    void maximumTimedOut();

    QVariant m_listTypeValue;
    int m_listType = 70;
    QPointer<TextField> m_jjdm;
    QPointer<TextField> m_jjmc;
    QPointer<TextField> m_kyfe;
    QPointer<TextField> m_czfe;
    QPointer<Label> m_ts4;
    // The account, market type and 1003 of the last quote.
    QString m_account;
    QString m_market;
    QString m_1003;
    tradekit::MaximumWait m_maximumWait{this, [this] { maximumTimedOut(); }};
};

#pragma once
// The order forms of the credit account, on the kit's quote order form:
//
//   MarginGeneralTrading  slot 29: collateral buy (list type 0) and sell
//                         (1), order 12134; maximum 11110 (buy) or the
//                         holding's sellable quantity 12130 (sell)
//   MarginTransaction     slot 30: financing buy (0), short sell (1),
//                         sell to repay (2), buy to return (3), order
//                         12026 with the business 1 to 4; the limit and
//                         the debt still owed from 12124; the contract to
//                         repay comes from a contract row or is picked
//                         in the debt-contract picker (slot 96)
//
// Both take a preset code (codeString1036; slot 30 also a contract: its
// amount or quantity owed and number) at every appearance; a logout
// forgets them. The account
// of the quote's market is chosen from the login's credit accounts; an
// order without a valid account row is refused before anything is sent.
// An order's result (contract number or refusal) shows once, also when it
// comes after the time-out or after the customer left; the success
// alert's button pops the form only when it is on top.
//
// Main thread only.

#include "ui/trade-kit/QuoteOrderForm.h"

class MarginOrderForm : public QuoteOrderForm {
public:
    void setListType(const QVariant& type) override;
    void setCodeString1036(const QString& code) override { m_codeString1036 = code; }
    void setStr1463(const QString& value) override { m_str1463 = value; }
    void setStr1221(const QString& value) override { m_str1221 = value; }
    [[nodiscard]] int listType() const { return m_listType; }
    [[nodiscard]] const QString& codeString1036() const { return m_codeString1036; }
    [[nodiscard]] const QString& str1221() const { return m_str1221; }
    [[nodiscard]] const QString& str1463() const { return m_str1463; }

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void clickedButtonAtIndex(AlertView& alert, int index) override;
    void dropdownListDidSelectRowAtIndexPath(EntrustDropDownList& list, const IndexPath& indexPath) override;

    // The selected row of the login's account lists; -1 when it indexes no
    // account of both lists.
    [[nodiscard]] int accountRow() const;

protected:
    MarginOrderForm(const QString& name, int quoteType, int maxBuyType, int maxSellType);

    [[nodiscard]] QString orderAccount() const override;
    [[nodiscard]] QString orderMarket() const override;
    bool chooseQuoteAccount(const QString& market) override;
    // An order without an account row: the alert; true when refused.
    [[nodiscard]] bool refuseWithoutAccount() const;
    // The layout, the captions of the list type, the entry of a preset.
    [[nodiscard]] virtual Layout formLayout() const { return {}; }
    virtual void applyListType() = 0;
    virtual void enterPresets();
    virtual void priceEdited() {}
    // What the form keeps of the session: the preset code and contract.
    virtual void clearPresets();

    int m_listType = 0;
    QString m_codeString1036;
    QString m_str1463;
    QString m_str1221;
};

class MarginGeneralTrading : public MarginOrderForm {
public:
    MarginGeneralTrading();

    void formReply(int number, const QVariant& userobj) override;

protected:
    [[nodiscard]] Layout formLayout() const override;
    void applyListType() override;
    [[nodiscard]] QString confirmationMessage() const override;
    bool sendConfirmed() override;
    [[nodiscard]] bool isSell() const override { return m_listType == 1; }
    void requestMaximum(const QString& code) override;
    void priceEdited() override;
};

class MarginTransaction : public MarginOrderForm {
public:
    MarginTransaction();

    [[nodiscard]] Label* tfDebtAccount() const { return m_tfDebtAccount; }
    [[nodiscard]] Button* contractButton() const { return m_contractBtn; }
    [[nodiscard]] bool isContractEntry() const { return m_NoNormalEnter; }

    void loadView() override;
    void formReply(int number, const QVariant& userobj) override;
    void requestAvailaleAmount() override;
    void setValue(FiveBuySellPanel& panel, const QString& price) override;

protected:
    void applyListType() override;
    void enterPresets() override;
    [[nodiscard]] QString checkEntries() const override;
    [[nodiscard]] bool refuseAccount() const override { return refuseWithoutAccount(); }
    [[nodiscard]] QString confirmationTitle() const override;
    [[nodiscard]] QString confirmationMessage() const override;
    bool sendConfirmed() override;
    [[nodiscard]] bool isSell() const override { return m_listType == 1 || m_listType == 2; }
    // What may be sold to repay does not depend on the price; the other
    // limits do.
    [[nodiscard]] bool maximumFollowsPrice() const override { return m_listType != 2; }
    [[nodiscard]] QString proposeFromQuote(const QString& latest, const QString& previousClose) const override;
    void requestMaximum(const QString& code) override;
    void priceEdited() override;
    void codeCleared() override;
    void clearPresets() override;

private:
    void showContract();

    QPointer<Label> m_lbDebt;
    QPointer<Label> m_tfDebtAccount;
    QPointer<Button> m_contractBtn;
    bool m_NoNormalEnter = false;
};

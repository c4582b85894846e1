#pragma once
// ShareholderAccountForm: an order form that orders through one of the
// login's shareholder accounts, chosen in a drop-down list ("请选择" while
// empty) by the customer or by a quote's market. The chosen row indexes the
// login's account lists; the order carries that row's account and market
// type. Base of the warrant exercise and the new-share subscription.
//
// An order goes on to its confirmation only with the code whose quote came
// (noteQuote, quoteCheck): "证券代码尚无行情" for a code the server does
// not know, or one typed over another. The look-up is awaited
// (lookUpQuote, tradekit::LookUpWait): while it is out the order waits
// ("正在查询"); lost, the notice shows and the order button asks again.
//
// Main thread only.

#include "ui/trade-kit/LookUpWait.h"
#include "ui/trade-kit/TradeForm.h"

#include <QtCore/QPointer>
#include <QtCore/QStringList>

class ShareholderAccountForm : public tradekit::TradeTableForm {
public:
    [[nodiscard]] EntrustDropDownList* tx0() const { return m_tx0; }
    [[nodiscard]] int selectrow() const { return m_selectrow; }

    // A row picked in the list becomes the chosen one.
    void dropdownListDidSelectRowAtIndexPath(EntrustDropDownList& list, const IndexPath& indexPath) override;

protected:
    using tradekit::TradeTableForm::TradeTableForm;

    // The account list at `frame` on `parent`.
    void addAccountList(View* parent, const RectF& frame);
    // On appearance: the login's accounts, the first one chosen.
    void showAccounts();
    // On leaving: the list's text emptied, the keyboard and the list closed.
    void hideAccounts();
    // The account for a quote of market type `market` (the flags rule);
    // false when the login's lists are empty and the choice stays.
    bool chooseQuoteAccount(const QString& market);
    // The chosen account as shown, and the market type of the chosen row
    // (empty when the row indexes no account).
    [[nodiscard]] QString chosenAccount() const;
    [[nodiscard]] QString chosenMarket() const;
    // The order-form quote arrived while the code field held `code`:
    // whether it is that security's quote (then noted as come); one of
    // another code (typed over since) or without a security is not.
    [[nodiscard]] bool noteQuote(const QString& code);
    // The order's check that the quote of the code came; the order button
    // asks again for a quote lost.
    [[nodiscard]] tradekit::FormCheck quoteCheck(const QString& code);
    // The code changed or the form was cleared: no quote of it came.
    void forgetQuote();
    [[nodiscard]] tradekit::LookUpWait* quoteWait() override { return &m_quoteWait; }

    QPointer<EntrustDropDownList> m_tx0;
    QStringList m_mArray;
    int m_selectrow = 0;
    QString m_quotedCode;  // the code whose quote came; empty: none
    tradekit::LookUpWait m_quoteWait{this};
};

#pragma once
// ShareholderAccountForm: an order form that orders through one of the
// login's shareholder accounts, chosen in a drop-down list ("请选择" while
// empty) by the customer or by a quote's market. The chosen row indexes the
// login's account lists; the order carries that row's account and market
// type. Base of the warrant exercise and the new-share subscription.
//
// Main thread only.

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

    QPointer<EntrustDropDownList> m_tx0;
    QStringList m_mArray;
    int m_selectrow = 0;
};

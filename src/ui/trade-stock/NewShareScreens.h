#pragma once
// The new-share subscription screens:
//
//   PurchaseNewStock  screen 111, "新股申购": account, subscription code
//                     (quote with its own request type), price, quantity,
//                     the subscribable quantity and the quota (12124,
//                     business 43); "申购" confirms and sends 12508 (list
//                     types 100 and 102, ordinary account) or 12512 (101,
//                     credit account); the contract number closes it
//   NewStockMenu      screen 114: the form and the three new-share
//                     queries of the fund query host (screen 44)
//
// Like the order form, a subscription is sent once: from "确定" until its
// reply (or the customer's giving up the wait) the "申购" button is off
// and a second confirmation sends nothing. Its result shows once, also
// when it comes after the customer left the form; the success alert's
// button leaves the form only while the form is on top.
//
// Main thread only.

#include "ui/shell/TradeSlots.h"
#include "ui/trade-kit/ReplyTypes.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "ui/trade-framework/DropDownList.h"
#include "ui/trade-framework/PriceTextField.h"
#include "ui/trade-framework/WTTableViewBaseController.h"
#include "ui/trade-kit/MaximumWait.h"
#include "ui/trade-kit/TradeForm.h"
#include "ui/trade-stock/ShareholderAccountForm.h"
#include "ui/trade-stock/StockMenus.h"

#include <QtCore/QPointer>


class PurchaseNewStock : public ShareholderAccountForm, public PriceTextFieldDelegate {
public:
    static constexpr int kSlot = tradeslot::kNewShare;
    static constexpr int kQuoteType = replytype::kQuoteNewShare;
    static constexpr int kQuotaType = replytype::kAmountNewShare;

    PurchaseNewStock();

    void setListType(const QVariant& type) override { m_listType = type.toInt(); }
    [[nodiscard]] int listType() const { return m_listType; }
    // A code handed over (a subscription row of the fund query list): the
    // form looks it up at its next appearance.
    void setCodeString(const QString& code) { m_codeString = code; }
    void setCodeString1036(const QString& code) override { setCodeString(code); }

    void setNewstockCode(const QString& code);
    void requestAvailaleAmount();
    void setClear();
    void iconAction() override;

    [[nodiscard]] TextField* tx1() const { return m_tx1; }
    [[nodiscard]] Label* lbStockName() const { return m_lbStockName; }
    [[nodiscard]] PriceTextField* tx2() const { return m_tx2; }
    [[nodiscard]] PriceTextField* tx3() const { return m_tx3; }
    [[nodiscard]] TextField* tx4() const { return m_tx4; }
    [[nodiscard]] TextField* tx5() const { return m_tx5; }
    [[nodiscard]] Button* buyButton() const { return m_buy; }
    [[nodiscard]] bool isAwaitingMaximum() const { return m_maximumWait.isAwaiting(); }

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    void priceTextField(PriceTextField& field, int updown) override;
    PriceTextField* getPriceTextField() override { return m_tx2; }
    void clickedButtonAtIndex(AlertView& alert, int index) override;

protected:
    bool sendOrder() override;
    [[nodiscard]] int quoteType() const override { return kQuoteType; }
    void quoteArrived() override;
    // The quota only while shown; the order's result wherever the customer
    // is.
    void formReply(int number, const QVariant& userobj) override;

private:
    void stopEditing();
    void onQuote();
    // The subscribable quantity and the quota at the price (12124).
    void requestQuota(const QString& market, const QString& price);
    void maximumTimedOut();

    QPointer<TextField> m_tx1;
    QPointer<Label> m_lbStockName;
    QPointer<PriceTextField> m_tx2;
    QPointer<PriceTextField> m_tx3;
    QPointer<TextField> m_tx4;
    QPointer<TextField> m_tx5;
    QPointer<Button> m_buy;
    QString m_codeString;
    int m_listType = 102;
    tradekit::MaximumWait m_maximumWait{this, [this] { maximumTimedOut(); }};
};

class NewStockMenu : public StockSlotMenu {
public:
    static constexpr int kSlot = tradeslot::kNewShareMenu;

    NewStockMenu();
};

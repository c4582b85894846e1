#pragma once
// EntrustBuy: the ordinary buy/sell order form (trading screen 20; list
// type 0 buy, 1 sell).
//
// The customer picks a shareholder account, types a six-character code,
// gets the quote (name, latest price, previous close, limits and the
// five-level panel), a proposed price and the maximum quantity, and enters
// price and quantity. A tapped panel price becomes the order price. The
// order button checks the inputs and shows the confirmation with at most
// one warning; "确定" sends 11116 under a waiting alert and a 15 s result
// timer. The reply of one of the form's own orders (11116 of its type)
// shows once, also after the time-out or when the customer left the form:
// the server's message (confirming it resends the confirmed order with
// 1396=0, 1515=1), the contract number (its button goes back to the menu
// from the form only), or the refusal text.
//
// One order at a time: from the confirmation's "确定" until the reply, the
// time-out or the user's giving up the wait, the order button is disabled
// and a second confirmation sends nothing. Prices and quantities are sent
// as the fields' texts, which the price fields build from whole ticks.
//
// Callers preset codeString1036 (kept until replaced, loaded on every
// appearance) and accountName (the holdings row's account, used by the
// next quote and then cleared).
//
// Main thread only.

#include "ui/shell/TradeSlots.h"
#include "ui/trade-kit/ReplyTypes.h"
#include "ui/trade-kit/QuoteOrderForm.h"

#include <memory>

class Timer;

class EntrustBuy : public QuoteOrderForm {
public:
    static constexpr int kSlot = tradeslot::kStockOrder;
    static constexpr double kQuoteRetrySeconds = 5.0;
    // The request types this form gives its requests.
    static constexpr int kQuoteType = replytype::kQuoteStockOrder;
    static constexpr int kMaxBuyType = replytype::kMaxBuyStockOrder;
    static constexpr int kMaxSellType = replytype::kHoldingsStockOrder;

    EntrustBuy();
    ~EntrustBuy() override;

    // ----- presets
    void setListType(const QVariant& type) override;
    void setCodeString1036(const QString& code) override;
    void setAccountName(const QString& account) override { m_accountName = account; }
    [[nodiscard]] int listType() const { return m_listType; }
    [[nodiscard]] const QString& codeString1036() const { return m_codeString1036; }
    [[nodiscard]] const QString& accountName() const { return m_accountName; }

    // ----- interfaces
    void setCode(const QString& code);
    [[nodiscard]] int entrustDirection() const { return m_direction; }

    [[nodiscard]] int selectrow() const { return m_selectrow; }
    [[nodiscard]] bool isQuoteRetrying() const;
    [[nodiscard]] AlertView* riskAlter() const { return m_riskAlter.data(); }
    [[nodiscard]] static QString lastCodeBuffer();

    // ----- framework
    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void willResignActive() override;

    void formReply(int number, const QVariant& userobj) override;

    // ----- delegates
    void dropdownListDidSelectRowAtIndexPath(EntrustDropDownList& list, const IndexPath& indexPath) override;

protected:
    bool sendConfirmed() override;
    // The server's message confirmed: the order goes again.
    void otherAlertTapped(AlertView& alert, int index) override;
    // The success alert's button: the trading menu.
    void resultClosed() override;
    [[nodiscard]] bool isSell() const override { return m_direction == 1; }
    [[nodiscard]] QString orderAccount() const override { return accountAt(m_selectrow); }
    [[nodiscard]] QString orderMarket() const override { return marketAt(m_selectrow); }
    bool chooseQuoteAccount(const QString& market) override;
    void quoteTaken() override { stopQuoteRetry(); }
    [[nodiscard]] bool retriesQuote() const override { return isQuoteRetrying(); }
    QString& enteredCode() override;
    [[nodiscard]] bool canCheckCode() const override { return m_visible; }
    [[nodiscard]] bool hearsQuote() const override { return m_visible; }
    void askQuote(const QString& code) override;
    void codeCleared() override { stopQuoteRetry(); }

private:
    void startQuoteRetry();
    void stopQuoteRetry();
    void onMaximumSell();
    void chooseAccountRow(int row);
    bool sendNJ(bool resend);
    [[nodiscard]] QString accountAt(int row) const;
    [[nodiscard]] QString marketAt(int row) const;

    QStringList m_listArray;
    QPointer<AlertView> m_riskAlter;
    std::unique_ptr<Timer> m_HQ_Timer;
    QString m_codeString1036;
    QString m_accountName;
    int m_listType = 0;
    int m_direction = 0;
    int m_selectrow = 0;
    bool m_visible = false;
};

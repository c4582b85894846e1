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
// timer. The reply shows the server's message (confirming it resends the
// order with 1396=0, 1515=1), the contract number (then back to the
// menu), or the refusal text.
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

#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "ui/trade-framework/DropDownList.h"
#include "ui/trade-framework/FiveBuySell.h"
#include "ui/trade-framework/PriceTextField.h"
#include "ui/trade-framework/WTTableViewBaseController.h"

#include <QtCore/QPointer>
#include <QtGui/QColor>

#include <memory>

class Timer;

class EntrustBuy : public WTTableViewBaseController,
                   public EntrustDropDownListDelegate,
                   public PriceTextFieldDelegate,
                   public FiveBuySellDelegate,
                   public AlertViewDelegate {
public:
    static constexpr int kSlot = 20;
    static constexpr double kQuoteRetrySeconds = 5.0;
    static constexpr double kResultSeconds = 15.0;
    // The request types this form gives its requests.
    static constexpr int kQuoteType = 3;
    static constexpr int kMaxBuyType = 0;
    static constexpr int kMaxSellType = 10;

    EntrustBuy();
    ~EntrustBuy() override;

    // ----- presets
    void setListType(const QVariant& type) override;
    void setCodeString1036(const QString& code) override;
    void setAccountName(const QString& account) { m_accountName = account; }
    [[nodiscard]] int listType() const { return m_listType; }
    [[nodiscard]] const QString& codeString1036() const { return m_codeString1036; }
    [[nodiscard]] const QString& accountName() const { return m_accountName; }

    // ----- interfaces
    void setCode(const QString& code);
    void requestAvailaleAmount();
    void setClear();
    // The order button's action.
    void iconAction();
    [[nodiscard]] QColor getColor() const { return m_setcolor; }
    [[nodiscard]] int entrustDirection() const { return m_direction; }
    [[nodiscard]] bool isOrderPending() const { return m_orderPending; }

    // ----- widgets (tests and screenshots)
    [[nodiscard]] EntrustDropDownList* accountDownList() const { return m_accountDownList; }
    [[nodiscard]] TextField* tfStockCode() const { return m_tfStockCode; }
    [[nodiscard]] Label* lbStockName() const { return m_lbStockName; }
    [[nodiscard]] PriceTextField* tfPrice() const { return m_tfPrice; }
    [[nodiscard]] Label* lbAvailbaleAmount() const { return m_lbAvailbaleAmount; }
    [[nodiscard]] Label* tfAvailbaleAmount() const { return m_tfAvailbaleAmount; }
    [[nodiscard]] Label* lbNumber() const { return m_lbNumber; }
    [[nodiscard]] PriceTextField* tfNumber() const { return m_tfNumber; }
    [[nodiscard]] Label* tfNewPrice() const { return m_tfNewPrice; }
    [[nodiscard]] Label* tflastClose() const { return m_tflastClose; }
    [[nodiscard]] Label* tfheighPrice() const { return m_tfheighPrice; }
    [[nodiscard]] Label* tflowPrice() const { return m_tflowPrice; }
    [[nodiscard]] FiveBuySell* fiveBuySell() const { return m_fiveBuySell; }
    [[nodiscard]] Button* entrustBtn() const { return m_EntrustBtn; }
    [[nodiscard]] Button* clearBtn() const { return m_clearBtn; }
    [[nodiscard]] Button* closeBtn() const { return m_closeBtn; }
    [[nodiscard]] int selectrow() const { return m_selectrow; }
    [[nodiscard]] bool isQuoteRetrying() const;
    [[nodiscard]] bool isResultTimerRunning() const;
    [[nodiscard]] AlertView* alertMsg() const { return m_AlertMsg.data(); }
    [[nodiscard]] AlertView* riskAlter() const { return m_riskAlter.data(); }
    [[nodiscard]] AlertView* okmsg() const { return m_okmsg.data(); }
    [[nodiscard]] static QString lastCodeBuffer();

    // ----- framework
    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void willResignActive() override;
    void showCloseKeyBoard(const QVariantMap& userInfo) override;
    void hideCloseKeyBoard(const QVariantMap& userInfo) override;

    void responseC(int number, const QVariant& userobj) override;

    // ----- delegates
    void dropdownListDidSelectRowAtIndexPath(EntrustDropDownList& list, const IndexPath& indexPath) override;
    void priceTextField(PriceTextField& field, int updown) override;
    PriceTextField* getPriceTextField() override { return m_tfPrice; }
    void setValue(FiveBuySellPanel& panel, const QString& price) override;
    bool shouldChangeCharacters(TextField& field, int location, int length, const QString& replacement) override;
    void clickedButtonAtIndex(AlertView& alert, int index) override;

    // Runs the result timer's time-out now (tests).
    void getResults();

private:
    void stopEditing();
    void clearQuote();
    void startQuoteRetry();
    void stopQuoteRetry();
    void requestQuote(const QString& code);
    void onQuote();
    void onMaximumSell();
    void chooseAccountRow(int row);
    void sendOrder(bool resend);
    void orderFinished();
    void WTTimeCounter();
    void stopResultTimer();
    void closeAction();
    void showAlert(const QString& text, const QString& button = QStringLiteral("返回"));
    [[nodiscard]] QString accountAt(int row) const;
    [[nodiscard]] QString marketAt(int row) const;
    [[nodiscard]] bool isSell() const { return m_direction == 1; }

    QPointer<EntrustDropDownList> m_accountDownList;
    QStringList m_listArray;
    QPointer<TextField> m_tfStockCode;
    QPointer<Label> m_lbStockName;
    QPointer<PriceTextField> m_tfPrice;
    QPointer<Label> m_lbAvailbaleAmount;
    QPointer<Label> m_tfAvailbaleAmount;
    QPointer<Label> m_lbNumber;
    QPointer<PriceTextField> m_tfNumber;
    QPointer<Label> m_tfNewPrice;
    QPointer<Label> m_tflastClose;
    QPointer<Label> m_tfheighPrice;
    QPointer<Label> m_tflowPrice;
    QPointer<FiveBuySell> m_fiveBuySell;
    QPointer<Button> m_EntrustBtn;
    QPointer<Button> m_clearBtn;
    QPointer<Button> m_closeBtn;
    QPointer<AlertView> m_AlertMsg;
    QPointer<AlertView> m_riskAlter;
    QPointer<AlertView> m_okmsg;
    std::unique_ptr<Timer> m_HQ_Timer;
    std::unique_ptr<Timer> m_WT_Timer;
    QColor m_setcolor;
    QString m_codeString1036;
    QString m_accountName;
    // The last order sent, for the resend.
    QString m_string1019;
    QString m_NJstr1036;
    QString m_str1041;
    QString m_str1040;
    int m_listType = 0;
    int m_direction = 0;
    int m_selectrow = 0;
    bool m_visible = false;
    bool m_orderPending = false;
};

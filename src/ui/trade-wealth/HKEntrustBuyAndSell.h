#pragma once
// HKEntrustBuyAndSell, slot 139: the HK-connect (港股通) order form, list
// type 0 buy, 1 sell.
//
//   accounts   the login's shareholder accounts of market type 17 and above
//              ("<type name> <account>"); the orders and maximum carry the
//              chosen one (the first of market 17 when none is chosen)
//   code       five characters: the quote (12670, type 1) fills the name,
//              the proposed price (ask 1 for a buy, bid 1 for a sell, else
//              the latest), the lot as the quantity step and the quote
//              panel (HKStocksInfo), then asks the maximum (12124 with 54 /
//              55, type 29) and the price-step table (12678); while the
//              code stays complete the quote is refreshed every 5 s (type 0).
//              The look-up is awaited (tradekit::LookUpWait): lost, it is
//              asked again at once while the refresh runs (else the notice,
//              and the order button asks again); a late one is not shown
//   price      steps by the band of the price-step table that holds it
//              (none: "--" and no stepping); 2 s after the last change the
//              maximum is asked again. A buy's maximum stands only beside
//              the price it was asked at: a price typed, stepped to or
//              proposed takes it away until the answer at that price
//   amount     quantity x rate x price in yuan, exact decimals, with the
//              rate of the side (6024 buying, 6025 selling, swapped by 6068);
//              beside the available quantity, which it never covers
//   order      checks (while the look-up of the code is out: "正在查询",
//              before the price it proposes is checked; a code whose quote
//              did not come, or came for a code typed over since:
//              "证券代码尚无行情"), the
//              confirmation, 12650 on the form base's order
//              road (waiting alert, 15 s result timer); a reply with a
//              risk warning (1208) asks the customer, whose "确定" sends
//              the same order again with the risk counter; the contract
//              number's alert goes back to the trading menu
//
// A preset code (the trading menu clears it; the detail screen and the
// holdings list set it) serves one appearance.
//
// Main thread only.

#include "platform/ui/AlertView.h"
#include "ui/trade-framework/DropDownList.h"
#include "ui/trade-framework/PriceTextField.h"
#include "ui/trade-kit/LookUpWait.h"
#include "ui/trade-kit/MaximumWait.h"
#include "ui/trade-kit/TradeForm.h"
#include "ui/trade-wealth/HKStocksInfo.h"

#include <QtCore/QMap>
#include <QtCore/QPointer>

#include <memory>

class Button;
class Label;
class TextField;
class Timer;

class HKEntrustBuyAndSell : public tradekit::TradeTableForm,
                            public PriceTextFieldDelegate,
                            public HKStocksInfoDelegate {
public:
    static constexpr double kQuoteRefreshSeconds = 5.0;
    static constexpr double kResultSeconds = 15.0;
    static constexpr double kAmountDelaySeconds = 2.0;
    static constexpr int kCodeLength = 5;
    // The request types of this form's quote (12670) and maximum (12124).
    static constexpr int kLookUp = 1;
    static constexpr int kRefresh = 0;
    static constexpr int kMaximumType = 29;
    // The amount in yuan: the smallest size it shrinks to, and its least
    // distance from the available quantity beside it.
    static constexpr qreal kMinimumAmountFont = 8;
    static constexpr qreal kFigureGap = 6;

    HKEntrustBuyAndSell();
    ~HKEntrustBuyAndSell() override;

    void setListType(const QVariant& type) override;
    void setCodeString1036(const QString& code) override { m_codeString1036 = code; }
    [[nodiscard]] QString codeString1036() const { return m_codeString1036; }
    // The side at the last appearance (0 buy, 1 sell), kept for the process.
    [[nodiscard]] static int side();
    [[nodiscard]] bool isSell() const { return side() == 1; }
    [[nodiscard]] const QMap<QString, QString>& HKdataDic() const { return m_HKdataDic; }
    [[nodiscard]] int riskNumber() const { return m_riskNumber; }
    [[nodiscard]] int selectrow() const { return m_selectrow; }
    // The account the requests carry.
    [[nodiscard]] QString orderAccount() const;
    [[nodiscard]] bool isQuoteTimerRunning() const;
    [[nodiscard]] bool isAwaitingMaximum() const { return m_maximumWait.isAwaiting(); }
    [[nodiscard]] bool isAwaitingLookUp() const { return m_lookUpWait.isAwaiting(); }

    [[nodiscard]] EntrustDropDownList* accountDownList() const { return m_accountDownList; }
    [[nodiscard]] EntrustDropDownList* typeDownList() const { return m_typeDownList; }
    [[nodiscard]] TextField* tfStockCode() const { return m_tfStockCode; }
    [[nodiscard]] Label* lbStockName() const { return m_lbStockName; }
    [[nodiscard]] PriceTextField* tfPrice() const { return m_tfPrice; }
    [[nodiscard]] Label* lbAvailbaleAmount() const { return m_lbAvailbaleAmount; }
    [[nodiscard]] Label* tfAvailbaleAmount() const { return m_tfAvailbaleAmount; }
    [[nodiscard]] Label* moneyLab() const { return m_moneyLab; }
    [[nodiscard]] Label* lbNumber() const { return m_lbNumber; }
    [[nodiscard]] PriceTextField* tfNumber() const { return m_tfNumber; }
    [[nodiscard]] Button* entrustBtn() const { return m_submit; }
    [[nodiscard]] Button* clearBtn() const { return m_clearBtn; }
    [[nodiscard]] HKStocksInfo* infoView() const { return m_infoView; }
    [[nodiscard]] AlertView* riskAlter() const { return m_riskAlter.data(); }

    // The yuan amount of a quantity at a price and rate (exact decimals,
    // rounded to the cent; in doubles where a value is too large for
    // millionths): "￥%0.2f", "￥0.00" for nothing.
    [[nodiscard]] static QString yuanAmount(const QString& quantity, const QString& rate, const QString& price);
    // The order-type code (6014) of the order-type text; empty for another.
    [[nodiscard]] static QString orderTypeCode(const QString& text);

    void iconAction() override;
    void setClear();
    void requestAvailaleAmount();
    void setMinChangePrice();
    // Runs the 5 s refresh now (tests and the benchmark).
    void refreshQuote();
    // Runs the result timer's time-out now (tests).
    void getResults() { m_submission.timeOut(); }

    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void willResignActive() override;
    bool shouldChangeCharacters(TextField& field, int location, int length, const QString& replacement) override;

    void dropdownListDidSelectRowAtIndexPath(EntrustDropDownList& list, const IndexPath& indexPath) override;
    void priceTextField(PriceTextField& field, int updown) override;
    PriceTextField* getPriceTextField() override { return m_tfPrice; }
    void closeAction() override;

protected:
    View* makeBackground(const RectF& bounds) override;
    void buildForm(View* content) override;
    bool sendOrder() override;
    // The menu of the trading screens, while the form is on top.
    void resultClosed() override;
    void otherAlertTapped(AlertView& alert, int index) override;
    void formReply(int number, const QVariant& userobj) override;

private:
    void applySide();
    void showAccounts(const QString& market);
    void setCode(const QString& code);
    void codeChanged();
    void priceChanged();
    void sendLookUp(const QString& code, int type);
    void startQuoteTimer();
    void stopQuoteTimer();
    void onQuote(int type);
    void showAmount(bool keepWithoutRate);
    void layoutAmount();
    // The order as confirmed last, with the risk counter; whether it was sent.
    bool sendKept();
    void clearQuoteFields();
    void maximumTimedOut();
    // A buy's maximum asked at another price than the one shown goes.
    void dropMaximumAtOtherPrice();

    QVariant m_listType;
    QString m_codeString1036;
    QMap<QString, QString> m_HKdataDic;
    QList<int> m_accountRows;  // engine index of each account entry
    int m_selectrow = 0;
    int m_riskNumber = 1;
    QString m_sentCode;
    QString m_sentPrice;
    QString m_sentQuantity;
    QString m_quotedCode;  // the code whose look-up answer was taken; empty: none

    std::unique_ptr<Timer> m_HQ_Timer;
    std::unique_ptr<Timer> m_updatetimer;

    QPointer<EntrustDropDownList> m_accountDownList;
    QPointer<EntrustDropDownList> m_typeDownList;
    QPointer<TextField> m_tfStockCode;
    QPointer<Label> m_lbStockName;
    QPointer<PriceTextField> m_tfPrice;
    QPointer<Label> m_lbAvailbaleAmount;
    QPointer<Label> m_tfAvailbaleAmount;
    QPointer<Label> m_moneyLab;
    QPointer<Label> m_lbNumber;
    QPointer<PriceTextField> m_tfNumber;
    QPointer<Button> m_clearBtn;
    QPointer<HKStocksInfo> m_infoView;
    QPointer<AlertView> m_riskAlter;
    tradekit::MaximumWait m_maximumWait{this, [this] { maximumTimedOut(); }};
    tradekit::LookUpWait m_lookUpWait{this};  // of the look-ups (type 1), not the refreshes
};

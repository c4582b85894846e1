#pragma once
// StockOptionPositionViewController, slot 125: one stock-option order of
// six kinds (view type 0 buy to open "买入开仓", 1 sell to open, 2 sell to
// close, 3 buy to close, 4 covered open, 5 covered close).
//
// The customer types an 8-character contract code (or picks one in the
// contract search, slot 129, which hands it back through
// setCodeString2285, or taps a position in the list under the form); the
// form asks the contract's quote (12566; awaited, tradekit::LookUpWait:
// lost, the time-out notice, and the confirm button asks again), shows its
// name and five levels (an order goes on to its confirmation only with a
// contract whose quote came: "证券代码尚无行情" otherwise; while the quote
// is out, "正在查询" before any check of the price it proposes),
// proposes a price (ask 1 for the opening kinds, bid 1 for the closing
// ones, else the latest, else the previous close) and asks the maximum
// (12570), awaited as the stock order forms' maximum (MaximumWait: lost,
// "-" with the time-out notice, and the confirm button asks again). The
// opening kinds' maximum depends on the price and stands only beside the
// price it was asked at: a price typed, stepped to or proposed takes it
// away until the answer at that price comes (asked when the typing ends,
// at a step and with the quote). A
// limit row of the order type sends 12560 with the price, a
// market row 12584 without one; the market rows' confirmation names the
// market order kind in place of a price, since none is sent.
//
// The price rows are red above the previous close, green below it and
// white at it (exact decimals). The closing kinds list the positions
// (list type 19, GGQQString2286 = 0, 1 or 2), the covered opening the
// locked securities (type 21, GGQQString1026 = 2).
//
// A contract typed or picked in the list takes the name and maximum of the
// one shown away at once; answers still out for it are not shown.
//
// A contract handed in stays until the option menu clears it: returning
// to the form by a pop quotes it again. The order's road is the trading
// form base's (tradekit::TradeTableForm): one order at a time, its result
// shown once, the success alert's button popping the form while it is on
// top.
//
// Main thread only.

#include "platform/ui/Label.h"
#include "ui/shell/TradeSlots.h"
#include "ui/trade-framework/FiveBuySell.h"
#include "ui/trade-framework/PriceTextField.h"
#include "ui/trade-framework/WTViewBase.h"
#include "ui/trade-kit/LookUpWait.h"
#include "ui/trade-kit/MaximumWait.h"
#include "ui/trade-kit/TradeForm.h"
#include "ui/trade-kit/WTStockListView.h"

#include <QtCore/QPointer>

class StockOptionPositionViewController : public tradekit::TradeTableForm,
                                          public PriceTextFieldDelegate,
                                          public FiveBuySellDelegate,
                                          public WTViewOperation {
public:
    static constexpr int kSlot = tradeslot::kOptionOrder;
    static constexpr int kCodeLength = 8;

    StockOptionPositionViewController();
    ~StockOptionPositionViewController() override;

    void setViewType(const QVariant& type) override;
    void setCodeString2285(const QString& code) { m_codeString2285 = code; }
    [[nodiscard]] const QString& codeString2285() const { return m_codeString2285; }
    [[nodiscard]] int viewTypeFlag() const { return m_viewTypeFlag; }

    [[nodiscard]] TextField* tfContractCode() const { return m_tfContractCode; }
    [[nodiscard]] Button* findBtn() const { return m_findBtn; }
    [[nodiscard]] Label* lbContractName() const { return m_lbContractName; }
    [[nodiscard]] EntrustDropDownList* tradeTypeDownList() const { return m_tradeTypeDownList; }
    [[nodiscard]] PriceTextField* tfPrice() const { return m_tfPrice; }
    [[nodiscard]] Label* lbAvailPositionNumberTitle() const { return m_lbAvailPositionNumberTitle; }
    [[nodiscard]] Label* lbAvailPositionNumber() const { return m_lbAvailPositionNumber; }
    [[nodiscard]] bool isAwaitingMaximum() const { return m_maximumWait.isAwaiting(); }
    [[nodiscard]] bool isAwaitingQuote() const { return m_lookUpWait.isAwaiting(); }
    [[nodiscard]] PriceTextField* tfNumber() const { return m_tfNumber; }
    [[nodiscard]] NewFiveBuySell* fiveBuySell() const { return m_fiveBuySell; }
    [[nodiscard]] WTStockListView* listRowView() const { return m_listRowView.data(); }
    [[nodiscard]] Button* confirmBtn() const { return m_submit; }
    [[nodiscard]] Button* clearBtn() const { return m_clearBtn; }
    [[nodiscard]] int tradeTypeSelectNumber() const { return m_tradeTypeSelectNumber; }
    [[nodiscard]] QColor setcolor() const { return m_setcolor; }
    // The five order-type labels, in the drop-down's order.
    [[nodiscard]] static const QStringList& tradeTypeArray();

    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void dropdownListDidSelectRowAtIndexPath(EntrustDropDownList& list, const IndexPath& indexPath) override;
    void priceTextField(PriceTextField& field, int updown) override;
    void setValue(FiveBuySellPanel& panel, const QString& price) override;
    void onClicked(View* sender, const QVariant& userdata) override;

    void requestByCode(const QString& code);
    void requestNum12570();
    void setClear(bool withCode);
    void refreshMarketInfo();
    void jumpToFindOptionsView();
    void iconAction() override;
    void clearAction() { setClear(true); }
    // The chosen order-type row (0 to 4), as the drop-down's choice.
    void chooseTradeType(int row);

protected:
    void buildForm(View* content) override;
    View* makeBackground(const RectF& bounds) override;
    bool sendOrder() override;
    void formReply(int number, const QVariant& userobj) override;

private:
    void stopEditing();
    // Another contract is looked up: nothing of the one shown goes with it
    // (its name, its maximum, the answers still out).
    void forgetContract();
    // The contract's quote (12567) arrived.
    void quoteArrived() override;
    void setTradeTypeList();
    void matchTradeTypeNumber();
    void setStatusOfPrice();
    [[nodiscard]] bool isOpeningKind() const;
    [[nodiscard]] bool isMarketRow() const;
    void makeList(int listType);
    void dropList();
    void maximumTimedOut();
    // The price shown changed: an opening kind's maximum asked at another
    // price goes.
    void priceChanged();

    QVariant m_viewType;
    int m_viewTypeFlag = 0;
    QString m_codeString2285;
    QPointer<TextField> m_tfContractCode;
    QPointer<Button> m_findBtn;
    QPointer<Label> m_lbContractName;
    QPointer<EntrustDropDownList> m_tradeTypeDownList;
    QPointer<PriceTextField> m_tfPrice;
    QPointer<Label> m_lbAvailPositionNumberTitle;
    QPointer<Label> m_lbAvailPositionNumber;
    QPointer<PriceTextField> m_tfNumber;
    QPointer<NewFiveBuySell> m_fiveBuySell;
    QPointer<WTStockListView> m_listRowView;
    QPointer<Button> m_clearBtn;
    QColor m_setcolor;
    int m_tradeTypeSelectNumber = 0;
    tradekit::MaximumWait m_maximumWait{this, [this] { maximumTimedOut(); }};
    tradekit::LookUpWait m_lookUpWait{this};
};

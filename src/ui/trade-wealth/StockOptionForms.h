#pragma once
// The two plain forms of the stock-option menu, each with a list under it
// whose touched row fills the code:
//
//   StockOptionExerciseController    slot 127, "行权": contract code (8
//                                    characters; the quote 12566 gives its
//                                    name and a price, 12570 with 1026 "7"
//                                    the maximum), price, quantity; the
//                                    exercise 12562. The option positions
//                                    below (list 19, GGQQString2286 = 0).
//   StockOptionLockDetailController  slot 128, "证券锁定" (view type 0) or
//                                    "证券解锁" (1): security code (6
//                                    characters; 11102 gives the name,
//                                    12570 with 1026 "8" or "9" the
//                                    quantity available), quantity; the
//                                    order 12582 with 1026 "1" or "2" and
//                                    the ordinary account of the second
//                                    login. The lockable or locked
//                                    securities below (list 21,
//                                    GGQQString1026 = 1 or 2).
//
// The code's look-up (12566, 11102) is awaited (tradekit::LookUpWait):
// lost, the time-out notice shows and the confirm button looks the code up
// again. An order goes on to its confirmation only with a code whose quote
// came ("证券代码尚无行情" otherwise). The quantity available (12570) is awaited as an order form's
// maximum (MaximumWait): lost, it shows "-" with the time-out notice and
// the confirm button asks again.
//
// Each appearance empties the form and asks for its list. Checks in a
// fixed order, each with its alert; then a confirmation, the waiting
// alert and the order, on the trading form base (tradekit::TradeTableForm:
// one order at a time, its result shown once, the success alert's button
// popping the form while it is on top).
//
// Main thread only.

#include "platform/ui/Label.h"
#include "ui/shell/TradeSlots.h"
#include "ui/trade-framework/PriceTextField.h"
#include "ui/trade-framework/WTViewBase.h"
#include "ui/trade-kit/LookUpWait.h"
#include "ui/trade-kit/MaximumWait.h"
#include "ui/trade-kit/TradeForm.h"
#include "ui/trade-kit/WTStockListView.h"

#include <QtCore/QPointer>

// What both forms share: the panel, the list, the order's road.
class StockOptionPlainForm : public tradekit::TradeTableForm, public PriceTextFieldDelegate, public WTViewOperation {
public:
    ~StockOptionPlainForm() override;

    [[nodiscard]] TextField* codeField() const { return m_codeField; }
    [[nodiscard]] Label* nameLabel() const { return m_nameLabel; }
    [[nodiscard]] Label* availableLabel() const { return m_availableLabel; }
    [[nodiscard]] PriceTextField* tfNumber() const { return m_tfNumber; }
    [[nodiscard]] Button* confirmBtn() const { return m_submit; }
    [[nodiscard]] Button* clearBtn() const { return m_clearBtn; }
    [[nodiscard]] WTStockListView* listRowView() const { return m_listRowView.data(); }
    [[nodiscard]] bool isAwaitingMaximum() const { return m_maximumWait.isAwaiting(); }
    [[nodiscard]] bool isAwaitingLookUp() const { return m_lookUpWait.isAwaiting(); }

    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void priceTextField(PriceTextField& field, int updown) override;

    virtual void setClear();

protected:
    // The panel under the rows is panelHeight points high; the code is
    // complete at codeLength characters.
    StockOptionPlainForm(const QString& name, qreal panelHeight, int codeLength);

    View* makeBackground(const RectF& bounds) override;
    // The row's value box (rounded when cornerRadius is positive).
    Label* addRowValue(View* content, int row, qreal cornerRadius);
    // The quantity stepper: the unit of what the form counts per step
    // (contracts for an exercise, shares of the underlying for a lock).
    PriceTextField* addRowQuantity(View* content, int row, float step);
    // The reset and confirm buttons; the code field's changes heard.
    void finishPanel(View* content, qreal buttonsY);
    // The list under the form, made anew; its first page asked.
    void showList(int listType);
    // The code field's text changed.
    virtual void codeChanged() = 0;
    // The code being edited, complete (the keyboard closed); a null text
    // otherwise. Any edit drops the look-up out.
    [[nodiscard]] QString codeEdited();
    // Looks the code up.
    virtual void lookUp(const QString& code) = 0;
    // A reply of the order: success (contract number) or the refusal.
    void orderReplied(bool success, const QString& contract);
    // Asks for the quantity available of the code in the field (12570).
    virtual void requestMaximum() = 0;
    // The confirm button: a lost look-up of the code, or a complete code
    // whose quantity was lost, asks again.
    void askAgainIfLost();

    QPointer<TextField> m_codeField;
    QPointer<Label> m_nameLabel;
    QPointer<Label> m_availableLabel;
    QPointer<PriceTextField> m_tfNumber;
    QPointer<Button> m_clearBtn;
    QPointer<WTStockListView> m_listRowView;
    tradekit::MaximumWait m_maximumWait{this, [this] { maximumTimedOut(); }};
    tradekit::LookUpWait m_lookUpWait{this};

private:
    void maximumTimedOut();

    qreal m_panelHeight;
    int m_codeLength;
};

class StockOptionExerciseController : public StockOptionPlainForm {
public:
    static constexpr int kSlot = tradeslot::kOptionExercise;
    static constexpr int kCodeLength = 8;

    StockOptionExerciseController();

    [[nodiscard]] TextField* tfContractCode() const { return m_codeField; }
    [[nodiscard]] Label* lbContractName() const { return m_nameLabel; }
    [[nodiscard]] TextField* tfStockPrice() const { return m_tfStockPrice; }
    [[nodiscard]] Label* lbOpenOptionNumValue() const { return m_availableLabel; }
    [[nodiscard]] const QString& str2285() const { return m_str2285; }
    [[nodiscard]] TextField* priceField() const { return m_tfStockPrice; }

    void viewWillAppear(bool animated) override;
    void onClicked(View* sender, const QVariant& userdata) override;

    void setClear() override;
    void iconAction() override;
    void requestByCode(const QString& code);

protected:
    void lookUp(const QString& code) override { requestByCode(code); }
    void buildForm(View* content) override;
    bool sendOrder() override;
    void codeChanged() override;
    void requestMaximum() override;
    void formReply(int number, const QVariant& userobj) override;

private:
    QPointer<TextField> m_tfStockPrice;
    QString m_str2285;
};

class StockOptionLockDetailController : public StockOptionPlainForm {
public:
    static constexpr int kSlot = tradeslot::kSecuritiesLock;
    static constexpr int kCodeLength = 6;

    StockOptionLockDetailController();

    void setViewType(const QVariant& type) override;
    [[nodiscard]] int viewType() const { return m_viewType; }
    [[nodiscard]] TextField* tfStockCode() const { return m_codeField; }
    [[nodiscard]] Label* lbStockName() const { return m_nameLabel; }
    [[nodiscard]] Label* lbAvailNumberTitle() const { return m_lbAvailNumberTitle; }
    [[nodiscard]] Label* lbAvailNumber() const { return m_availableLabel; }
    [[nodiscard]] Label* lbNumber() const { return m_lbNumber; }

    void viewWillAppear(bool animated) override;
    void onClicked(View* sender, const QVariant& userdata) override;

    void iconAction() override;

protected:
    void buildForm(View* content) override;
    bool sendOrder() override;
    void codeChanged() override;
    [[nodiscard]] int quoteType() const override;
    [[nodiscard]] tradekit::LookUpWait* quoteWait() override { return &m_lookUpWait; }
    void quoteArrived() override;
    void requestMaximum() override;
    void formReply(int number, const QVariant& userobj) override;

private:
    void lookUp(const QString& code) override;

    QPointer<Label> m_lbAvailNumberTitle;
    QPointer<Label> m_lbNumber;
    int m_viewType = 0;
};

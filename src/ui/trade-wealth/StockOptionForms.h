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
// Each appearance empties the form and asks for its list. Checks in a
// fixed order, each with its alert; then a confirmation, the waiting
// alert and the order. One order at a time; its result shows once, and
// the success alert's button pops the form while it is on top.
//
// Main thread only.

#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "ui/shell/TradeSlots.h"
#include "ui/trade-framework/PriceTextField.h"
#include "ui/trade-framework/WTTableViewBaseController.h"
#include "ui/trade-framework/WTViewBase.h"
#include "ui/trade-kit/FormKeys.h"
#include "ui/trade-kit/KeyboardCloseForm.h"
#include "ui/trade-kit/OrderSubmission.h"
#include "ui/trade-kit/WTStockListView.h"

#include <QtCore/QPointer>

// What both forms share: the panel, the list, the order's road.
class StockOptionPlainForm : public tradekit::KeyboardCloseForm,
                             public AlertViewDelegate,
                             public PriceTextFieldDelegate,
                             public WTViewOperation {
public:
    ~StockOptionPlainForm() override;

    [[nodiscard]] TextField* codeField() const { return m_codeField; }
    [[nodiscard]] Label* nameLabel() const { return m_nameLabel; }
    [[nodiscard]] Label* availableLabel() const { return m_availableLabel; }
    [[nodiscard]] PriceTextField* tfNumber() const { return m_tfNumber; }
    [[nodiscard]] Button* confirmBtn() const { return m_confirmBtn; }
    [[nodiscard]] Button* clearBtn() const { return m_clearBtn; }
    [[nodiscard]] WTStockListView* listRowView() const { return m_listRowView.data(); }
    [[nodiscard]] AlertView* alertMsg() const { return m_AlertMsg.data(); }
    [[nodiscard]] AlertView* okmsg() const { return m_okmsg.data(); }
    [[nodiscard]] bool isOrderPending() const { return m_submission.isPending(); }

    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void clickedButtonAtIndex(AlertView& alert, int index) override;
    bool shouldChangeCharacters(TextField& field, int location, int length, const QString& replacement) override;
    bool shouldReturn(TextField& field) override;
    void priceTextField(PriceTextField& field, int updown) override;
    void onDoubleClicked(View* sender, const QVariant& userdata) override;

    virtual void setClear();
    virtual void iconAction() = 0;
    void closeAction();

protected:
    StockOptionPlainForm();

    // The panel's row i (0-based): its label and where its control goes.
    View* buildPanel(qreal panelHeight);
    [[nodiscard]] static RectF rowField(int row);
    Label* addRowLabel(View* root, int row, const QString& text);
    Label* addRowValue(View* root, int row, qreal cornerRadius);
    PriceTextField* addRowQuantity(View* root, int row);
    void finishPanel(View* root, qreal buttonsY);
    // The list under the form, made anew; its first page asked.
    void showList(int listType);
    // Sends the confirmed order; false when refused before sending.
    virtual bool sendOrder() = 0;
    // The code field's text changed.
    virtual void codeChanged() = 0;
    void showSuccess(const QString& contract);
    // A reply of the order: success (contract number) or the refusal.
    void orderReplied(bool success, const QString& contract);

    tradekit::OrderSubmission m_submission;
    tradekit::FormKeys m_keys;
    QPointer<TextField> m_codeField;
    QPointer<Label> m_nameLabel;
    QPointer<Label> m_availableLabel;
    QPointer<PriceTextField> m_tfNumber;
    QPointer<Button> m_confirmBtn;
    QPointer<Button> m_clearBtn;
    QPointer<WTStockListView> m_listRowView;
    QPointer<AlertView> m_AlertMsg;
    QPointer<AlertView> m_okmsg;
    qreal m_listTop = 230;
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

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void responseC(int number, const QVariant& userobj) override;
    void onClicked(View* sender, const QVariant& userdata) override;
    bool shouldChangeCharacters(TextField& field, int location, int length, const QString& replacement) override;

    void setClear() override;
    void iconAction() override;
    void requestByCode(const QString& code);

protected:
    bool sendOrder() override;
    void codeChanged() override;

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

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void responseC(int number, const QVariant& userobj) override;
    void onClicked(View* sender, const QVariant& userdata) override;

    void iconAction() override;

protected:
    bool sendOrder() override;
    void codeChanged() override;

private:
    void requestQuote(const QString& code);

    QPointer<Label> m_lbAvailNumberTitle;
    QPointer<Label> m_lbNumber;
    int m_viewType = 0;
};

#pragma once
// ConfirmEntrustController: the deal-confirmation order form of the share
// quotation transfer (trading screen 27; list type 5 "成交确认买入", 6
// "成交确认卖出").
//
// As the ordinary order form, with the counterparty seat (1059) and the
// agreement number (1347) of a deal agreed beforehand. The intention-quote
// menu presets code, seat and agreement; the share-transfer menu opens it
// empty. "确定" sends 12072 (business 68 buy, 69 sell) under a waiting
// alert and a 15 s result timer; the reply shows the contract number or
// the refusal. One order at a time, as on the order form.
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

class ConfirmEntrustController : public WTTableViewBaseController,
                                 public EntrustDropDownListDelegate,
                                 public PriceTextFieldDelegate,
                                 public FiveBuySellDelegate,
                                 public AlertViewDelegate {
public:
    static constexpr int kSlot = 27;
    static constexpr int kQuoteType = 21;
    static constexpr int kMaxBuyType = 6;
    static constexpr int kMaxSellType = 7;
    static constexpr double kResultSeconds = 15.0;

    ConfirmEntrustController();
    ~ConfirmEntrustController() override;

    void setListType(const QVariant& type) override { m_listType = type.toInt(); }
    void setGpcode(const QString& code) override { m_gpcode = code; }
    void setSeatCode(const QString& code) override { m_seatCode = code; }
    void setPromiseCode(const QString& code) override { m_promiseCode = code; }

    void iconAction();
    void setClear();
    void requestAvailaleAmount();
    void getResults();

    [[nodiscard]] int direction() const { return m_direction; }
    [[nodiscard]] EntrustDropDownList* accountDownList() const { return m_accountDownList; }
    [[nodiscard]] TextField* tfStockCode() const { return m_tfStockCode; }
    [[nodiscard]] Label* lbStockName() const { return m_lbStockName; }
    [[nodiscard]] PriceTextField* tfPrice() const { return m_tfPrice; }
    [[nodiscard]] Label* tfAvailbaleAmount() const { return m_tfAvailbaleAmount; }
    [[nodiscard]] PriceTextField* tfNumber() const { return m_tfNumber; }
    [[nodiscard]] TextField* tx8() const { return m_tx8; }
    [[nodiscard]] TextField* tx9() const { return m_tx9; }
    [[nodiscard]] FiveBuySell* fiveBuySell() const { return m_fiveBuySell; }
    [[nodiscard]] Button* entrustBtn() const { return m_EntrustBtn; }
    [[nodiscard]] AlertView* alertMsg() const { return m_AlertMsg.data(); }
    [[nodiscard]] bool isOrderPending() const { return m_orderPending; }

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void responseC(int number, const QVariant& userobj) override;

    void dropdownListDidSelectRowAtIndexPath(EntrustDropDownList& list, const IndexPath& indexPath) override;
    void priceTextField(PriceTextField& field, int updown) override;
    PriceTextField* getPriceTextField() override { return m_tfPrice; }
    void setValue(FiveBuySellPanel& panel, const QString& price) override;
    void clickedButtonAtIndex(AlertView& alert, int index) override;

private:
    void stopEditing();
    void onQuote();
    void clearQuote();
    void finishOrder();
    [[nodiscard]] bool isSell() const { return m_direction == 6; }

    QPointer<EntrustDropDownList> m_accountDownList;
    QPointer<TextField> m_tfStockCode;
    QPointer<Label> m_lbStockName;
    QPointer<PriceTextField> m_tfPrice;
    QPointer<Label> m_lbAvailbaleAmount;
    QPointer<Label> m_tfAvailbaleAmount;
    QPointer<Label> m_lbNumber;
    QPointer<PriceTextField> m_tfNumber;
    QPointer<TextField> m_tx8;
    QPointer<TextField> m_tx9;
    QPointer<Label> m_tfNewPrice;
    QPointer<Label> m_tflastClose;
    QPointer<Label> m_tfheighPrice;
    QPointer<Label> m_tflowPrice;
    QPointer<FiveBuySell> m_fiveBuySell;
    QPointer<Button> m_EntrustBtn;
    QPointer<AlertView> m_AlertMsg;
    QPointer<AlertView> m_okmsg;
    std::unique_ptr<Timer> m_WT_Timer;
    QColor m_setcolor;
    QString m_gpcode;
    QString m_seatCode;
    QString m_promiseCode;
    QString m_market;     // of the last quote this form received
    QString m_enteredCode;
    int m_listType = 5;
    int m_direction = 5;
    bool m_orderPending = false;
};

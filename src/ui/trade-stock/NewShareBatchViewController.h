#pragma once
// NewShareBatchViewController: the batch new-share subscription screen
// (trading screen 138, "新股组合申购").
//
// The day's new shares in a batch list (show type 30 on the ordinary
// account, 29 on the credit account), the available funds (12132) and the
// allocation method ("申购数量", "申购上限比例", "可用资金比例"). The
// customer checks rows and taps a checked row to edit its price and
// allocation value in the row editor; an edit disables "申购" until "计算"
// works the quantities of the checked rows out again from their values.
// "申购" confirms and sends one subscription per checked row with a
// quantity (12508, or 12512 on the credit account), one at a time, then
// shows each row's contract number (or refusal) and asks for the list
// again. "取消" unchecks every row. Funds not answered within
// MaximumWait::kSeconds show "-" with the time-out notice; "计算" or
// "申购" asks for them again.
//
// Main thread only.

#include "platform/ui/AlertView.h"
#include "ui/shell/TradeSlots.h"
#include "ui/trade-framework/DropDownList.h"
#include "ui/trade-framework/WTViewBaseController.h"
#include "ui/trade-kit/MaximumWait.h"
#include "ui/trade-kit/OrderSubmission.h"
#include "ui/trade-stock/WTInfoViewPopoverController.h"
#include "ui/trade-margin/WTMarginCollectionView.h"

#include <QtCore/QPointer>

class Button;
class Label;

class NewShareBatchViewController : public WTViewBaseController,
                                    public WTMarginCollectionViewDelegate,
                                    public WTInfoViewPopoverDelegate,
                                    public EntrustDropDownListDelegate,
                                    public AlertViewDelegate {
public:
    static constexpr int kSlot = tradeslot::kNewShareBatch;
    static constexpr int kFundsType = 1;
    // The order type of the batch's subscriptions (the single form uses
    // 0 and 1).
    static constexpr int kOrderType = 2;

    NewShareBatchViewController();
    ~NewShareBatchViewController() override;

    [[nodiscard]] WTMarginCollectionView* listView() const { return m_list.data(); }
    [[nodiscard]] WTInfoViewPopoverController* infoView() const { return m_infoView.data(); }
    [[nodiscard]] EntrustDropDownList* methodList() const { return m_methodList; }
    [[nodiscard]] Label* fundsLabel() const { return m_funds; }
    [[nodiscard]] Button* buyButton() const { return m_buy; }
    [[nodiscard]] Button* computeButton() const { return m_compute; }
    [[nodiscard]] Button* cancelButton() const { return m_cancel; }
    [[nodiscard]] bool isSetByHand() const { return m_setByHand; }
    [[nodiscard]] bool isOrderPending() const { return m_submission.isPending(); }
    [[nodiscard]] bool isAwaitingFunds() const { return m_fundsWait.isAwaiting(); }
    [[nodiscard]] AlertView* confirmAlert() const { return m_confirm.data(); }
    // The batch list of the current trading mode.
    [[nodiscard]] QList<ListNormal>& batchList() const;

    void buyAction();
    void computeAction();
    void cancelAction();

    void loadSelfView() override;
    void showSelfView() override;
    void viewWillDisappear(bool animated) override;
    void setViewTitleV(int total, int page) override;
    void responseC(int number, const QVariant& userobj) override;

    // list
    void listViewdidClickAtRow(int row) override;
    void listBtndidClickAtRow(int tag) override;
    // editor
    void removeInfoView(WTInfoViewPopoverController& panel) override;
    void submitChange(const QList<ListNormal>& rows, bool ischanged) override;
    [[nodiscard]] QString getAvailableFunds() const override;
    void keyboardWillShow() override;
    void keyboardWillHide() override;
    // method drop-down
    void dropdownListDidSelectRowAtIndexPath(EntrustDropDownList& list, const IndexPath& indexPath) override;
    void clickedButtonAtIndex(AlertView& alert, int index) override;

private:
    struct BatchOrder {
        int record = 0;
        QString name;
        QString market;
        QString account;
        QString code;
        QString price;
        QString quantity;
    };

    [[nodiscard]] bool isCredit() const;
    void requestFunds();
    void fundsTimedOut();
    // The buttons: funds whose answer was lost are asked for again.
    void askFundsAgainIfLost();
    [[nodiscard]] QList<int> checkedRecords() const;
    // The confirmed subscriptions: the checked rows with a quantity.
    void takeOrders();
    // Sends the next subscription that goes out (the ones the engine
    // refuses are noted); false when none is left.
    bool sendNext();
    void orderAnswered(const QString& line);
    // Every row's line, then what the server holds now.
    void showResults();

    QPointer<WTMarginCollectionView> m_list;
    QPointer<WTInfoViewPopoverController> m_infoView;
    QPointer<Button> m_dismissButton;
    QPointer<EntrustDropDownList> m_methodList;
    QPointer<Label> m_funds;
    QPointer<Button> m_buy;
    QPointer<Button> m_compute;
    QPointer<Button> m_cancel;
    QPointer<AlertView> m_confirm;
    QPointer<AlertView> m_result;
    tradekit::OrderSubmission m_submission;
    tradekit::MaximumWait m_fundsWait{this, [this] { fundsTimedOut(); }};
    QList<BatchOrder> m_orders;
    QStringList m_results;
    int m_next = 0;
    bool m_setByHand = false;
};

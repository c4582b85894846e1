#pragma once
// The reserved withdrawals of the cash-management products:
//
//   WTAddNewOrderMoney   slot 53, "新增预约取款": a product of the list of
//                        products open for reserved withdrawal (12318, the
//                        repurchase list's show type 16 below the form), one
//                        of the dates that product offers (its 1287, each
//                        date followed by 0x02), the available funds, the
//                        amount; sends 12312 of the type 0 (1026 "0")
//   WTModifyMoneyAmount  slot 56, "修改金额": the reservation the list of
//                        screen 49 (list type 14) handed by its row, its
//                        date, the available funds and the new amount; sends
//                        12312 of the type 1 (1026 "1")
//
// Each sends one request at a time under a waiting alert and a 15 s result
// timer; its result (taken by the request type, also late, also while
// covered) shows the server's text, whose button leaves the form only while
// it is on top. A changed product takes that product's first date. Amounts
// are typed as exact decimals.
//
// Main thread only.

#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "ui/shell/TradeSlots.h"
#include "ui/trade-framework/DropDownList.h"
#include "ui/trade-framework/WTViewBaseController.h"
#include "ui/trade-kit/OrderSubmission.h"
#include "ui/trade-repurchase/WTPRCollectionTableView.h"

#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtCore/QStringList>

// The dates of a 1287 value: each non-empty piece followed by 0x02.
[[nodiscard]] QStringList cashWithdrawalDates(const QString& value);

class WTAddNewOrderMoney : public WTViewBaseController,
                           public AlertViewDelegate,
                           public EntrustDropDownListDelegate,
                           public TextFieldDelegate {
public:
    static constexpr int kSlot = tradeslot::kNewReservedWithdrawal;
    static constexpr int kRequestType = 0;
    static constexpr double kResultSeconds = 15.0;

    WTAddNewOrderMoney();
    ~WTAddNewOrderMoney() override;

    [[nodiscard]] EntrustDropDownList* productList() const { return m_product.data(); }
    [[nodiscard]] EntrustDropDownList* dateList() const { return m_date.data(); }
    [[nodiscard]] TextField* fundsField() const { return m_funds.data(); }
    [[nodiscard]] TextField* amountField() const { return m_amount.data(); }
    [[nodiscard]] Button* submitButton() const { return m_button.data(); }
    [[nodiscard]] WTPRCollectionTableView* listRowView() const { return m_list.data(); }
    [[nodiscard]] AlertView* okmsg() const { return m_okmsg.data(); }
    [[nodiscard]] AlertView* AlertMsg() const { return m_alertMsg.data(); }
    [[nodiscard]] int currentrow() const { return m_currentrow; }
    [[nodiscard]] bool isPending() const { return m_submission.isPending(); }
    void getResults() { m_submission.timeOut(); }

    // "预约取款".
    void iconAction();

    void loadSelfView() override;
    void showSelfView() override;
    void viewDidDisappear(bool animated) override;
    void showCloseKeyBoard(const QVariantMap& userInfo) override;
    void hideCloseKeyBoard(const QVariantMap& userInfo) override;
    void responseC(int number, const QVariant& userobj) override;
    void clickedButtonAtIndex(AlertView& alert, int index) override;
    void dropdownListDidSelectRowAtIndexPath(EntrustDropDownList& list, const IndexPath& indexPath) override;
    bool shouldChangeCharacters(TextField& field, int location, int length, const QString& replacement) override;

private:
    void refillProducts();
    void showDates(int row);

    QList<QHash<QString, QString>> m_dataArray;
    QStringList m_mArray;
    QStringList m_pArray;
    QPointer<EntrustDropDownList> m_product;
    QPointer<EntrustDropDownList> m_date;
    QPointer<TextField> m_funds;
    QPointer<TextField> m_amount;
    QPointer<Button> m_button;
    QPointer<Button> m_closeBtn;
    QPointer<WTPRCollectionTableView> m_list;
    QPointer<AlertView> m_okmsg;
    QPointer<AlertView> m_alertMsg;
    tradekit::OrderSubmission m_submission;
    int m_currentrow = 0;
};

class WTModifyMoneyAmount : public WTViewBaseController, public AlertViewDelegate, public TextFieldDelegate {
public:
    static constexpr int kSlot = tradeslot::kReservedAmountChange;
    static constexpr int kRequestType = 1;
    // The request type after a change's success: no screen's any more.
    static constexpr int kNoScreensType = -9999;

    WTModifyMoneyAmount();
    ~WTModifyMoneyAmount() override;

    void setIndexSelectedRow(const QVariant& row) override;
    [[nodiscard]] int currentRow() const { return m_currentRow; }
    [[nodiscard]] const QHash<QString, QString>& selectRowData() const { return m_selectRowData; }
    [[nodiscard]] TextField* dateField() const { return m_dateField.data(); }
    [[nodiscard]] TextField* fundsField() const { return m_funds.data(); }
    [[nodiscard]] TextField* amountField() const { return m_amount.data(); }
    [[nodiscard]] Button* submitButton() const { return m_button.data(); }
    [[nodiscard]] AlertView* okmsg() const { return m_okmsg.data(); }
    [[nodiscard]] AlertView* AlertMsg() const { return m_alertMsg.data(); }
    [[nodiscard]] bool isPending() const { return m_submission.isPending(); }
    void getResults() { m_submission.timeOut(); }

    // "修改".
    void iconAction();

    void loadSelfView() override;
    void showSelfView() override;
    void viewDidDisappear(bool animated) override;
    void responseC(int number, const QVariant& userobj) override;
    void clickedButtonAtIndex(AlertView& alert, int index) override;
    bool shouldChangeCharacters(TextField& field, int location, int length, const QString& replacement) override;
    bool shouldReturn(TextField& field) override;

private:
    QVariant m_indexSelectedRow;
    int m_currentRow = 0;
    QHash<QString, QString> m_selectRowData;
    QPointer<TextField> m_dateField;
    QPointer<TextField> m_funds;
    QPointer<TextField> m_amount;
    QPointer<Button> m_button;
    QPointer<AlertView> m_okmsg;
    QPointer<AlertView> m_alertMsg;
    tradekit::OrderSubmission m_submission;
};

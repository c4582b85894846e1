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
// timer, on the trading form base (tradekit::TradeForm; rows on the
// application frame less the navigation bar, Return only ends the
// editing); its result (taken by the request type, also late, also while
// covered) shows the server's text, whose button leaves the form only
// while it is on top. A changed product takes that product's first date.
// The available funds (11104), asked on each showing, are awaited as an
// order form's maximum (MaximumWait): lost, they show "-" with the
// time-out notice and the form's button asks again.
// Amounts are typed as exact decimals.
//
// Main thread only.

#include "platform/ui/TextField.h"
#include "ui/shell/TradeSlots.h"
#include "ui/trade-kit/MaximumWait.h"
#include "ui/trade-kit/TradeForm.h"
#include "ui/trade-repurchase/WTPRCollectionTableView.h"

#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtCore/QStringList>

// The dates of a 1287 value: each non-empty piece followed by 0x02.
[[nodiscard]] QStringList cashWithdrawalDates(const QString& value);

// What both withdrawal forms share: the amount field, the 12312 road of
// their request type.
class CashWithdrawalForm : public tradekit::TradeForm {
public:
    static constexpr double kResultSeconds = 15.0;

    [[nodiscard]] TextField* fundsField() const { return m_funds.data(); }
    [[nodiscard]] TextField* amountField() const { return m_amount.data(); }
    [[nodiscard]] bool isPending() const { return isOrderPending(); }
    [[nodiscard]] bool isAwaitingFunds() const { return m_fundsWait.isAwaiting(); }
    void getResults() { m_submission.timeOut(); }

    void viewDidDisappear(bool animated) override;
    void showCloseKeyBoard(const QVariantMap& userInfo) override;
    bool shouldChangeCharacters(TextField& field, int location, int length, const QString& replacement) override;

protected:
    CashWithdrawalForm(const QString& name, const QString& title, int requestType);

    // A field that shows a value (disabled) in the row at y.
    TextField* addValueField(View* content, qreal y);
    // The amount in the row at y: typed as a decimal, emptied when editing begins.
    void addAmountField(View* content, qreal y);
    // Sends 12312 of the form's type with the values; the amount field is
    // emptied.
    bool sendWithdrawal(const QString& date, const QString& serial, const QString& product, const char* business);
    // A reply of the form's request type (12313: the server's text in the
    // result alert; 12312: the engine's error), shown only for an order the
    // form sent. False when the reply is not the request's; `shown` tells
    // whether the server's text was shown.
    bool takeResult(int number, bool& shown);
    // Asks for the available funds (11104) under the type given.
    void askForFunds(int type);
    // The form's button: funds whose answer was lost are asked again.
    void askAgainForLostFunds();
    // No answer came in time: "-" with the notice while on screen.
    virtual void fundsTimedOut();

    QPointer<TextField> m_funds;
    QPointer<TextField> m_amount;
    tradekit::MaximumWait m_fundsWait{this, [this] { fundsTimedOut(); }};

private:
    int m_requestType;
    int m_fundsType = 0;
};

class WTAddNewOrderMoney : public CashWithdrawalForm {
public:
    static constexpr int kSlot = tradeslot::kNewReservedWithdrawal;
    static constexpr int kRequestType = 0;

    WTAddNewOrderMoney();
    ~WTAddNewOrderMoney() override;

    [[nodiscard]] EntrustDropDownList* productList() const { return m_product.data(); }
    [[nodiscard]] EntrustDropDownList* dateList() const { return m_date.data(); }
    [[nodiscard]] WTPRCollectionTableView* listRowView() const { return m_list.data(); }
    [[nodiscard]] int currentrow() const { return m_currentrow; }

    // "预约取款".
    void iconAction() override;

    void showSelfView() override;
    void viewDidDisappear(bool animated) override;
    void dropdownListDidSelectRowAtIndexPath(EntrustDropDownList& list, const IndexPath& indexPath) override;

protected:
    void buildForm(View* content) override;
    bool sendOrder() override;
    void formReply(int number, const QVariant& userobj) override;
    void fundsTimedOut() override;

private:
    void refillProducts();
    void showDates(int row);

    QList<QHash<QString, QString>> m_dataArray;
    QStringList m_mArray;
    QStringList m_pArray;
    QPointer<EntrustDropDownList> m_product;
    QPointer<EntrustDropDownList> m_date;
    QPointer<WTPRCollectionTableView> m_list;
    int m_currentrow = 0;
};

class WTModifyMoneyAmount : public CashWithdrawalForm {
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

    // "修改".
    void iconAction() override;

    void showSelfView() override;
    void viewDidDisappear(bool animated) override;

protected:
    void buildForm(View* content) override;
    bool sendOrder() override;
    void formReply(int number, const QVariant& userobj) override;

private:
    QVariant m_indexSelectedRow;
    int m_currentRow = 0;
    QHash<QString, QString> m_selectRowData;
    QPointer<TextField> m_dateField;
};

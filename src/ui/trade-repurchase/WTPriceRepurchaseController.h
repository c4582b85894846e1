#pragma once
// WTPriceRepurchaseController: trading screen 49, the host of quote
// repurchase and the cash-management products. Every appearance builds,
// for the list type the caller handed (0 to 30), a title, a strip of date
// fields (the order date of 2, 4 and 29; the range of 6, 7 and 11) or a
// product form (12 the reserved amount, 13 the contract change), and a new
// WTPRCollectionTableView with the show type equal to the list type, and
// asks it for its first page. List types 8, 16, 23, 25 and values outside
// 0 to 30 build nothing and keep the screen as it was.
//
// The dates are texts "yyyyMMdd"; a date field opens the date picker, whose
// "确定" puts the picked date into the field and the stored date. The
// range's "确定" asks the list for its first page again. The title shows
// the list's name with the page and the page count after each list reply.
//
// The product forms read the products of the 12300 reply when it arrives
// (one record per product: a record's contract number and serial always go
// with its own product), check, confirm, send 12308 or 12304 under a
// waiting alert with a 15-second time-out, and show the answer; the
// success alert's button goes back to the menu. The screen is the kit's
// form base with a view of its own: its order road, keys and alerts are
// the base's, Enter submitting only while a product form shows.
//
// Main thread only.

#include "ui/shell/TradeSlots.h"
#include "ui/trade-framework/CustomDatePicker.h"
#include "ui/trade-framework/DropDownList.h"
#include "ui/trade-framework/WTDateRangeSource.h"
#include "ui/trade-kit/TradeForm.h"
#include "ui/trade-repurchase/RepurchaseSupport.h"
#include "ui/trade-repurchase/WTPRCollectionTableView.h"

#include <QtCore/QPointer>
#include <QtCore/QStringList>

#include <memory>

class Button;
class Label;
class TextField;
class Timer;
class View;

class WTPriceRepurchaseController : public tradekit::TradeForm,
                                    public WTDateRangeSource,
                                    public CustomDatePickerDelegate {
public:
    // Where the list's row actions go.
    static constexpr int kNewOrderSlot = tradeslot::kPriceRepurchase;
    static constexpr int kWithdrawalAmountSlot = tradeslot::kReservedAmountChange;
    // The new reserved withdrawal, which the reservation list's button opens.
    static constexpr int kNewWithdrawalSlot = tradeslot::kNewReservedWithdrawal;
    static constexpr int kWithdrawalList = 14;
    // The product forms.
    static constexpr int kReservedAmount = 12;
    static constexpr int kContractChange = 13;
    static constexpr int kResultTimeoutSeconds = 15;

    WTPriceRepurchaseController();
    ~WTPriceRepurchaseController() override;

    void setListType(const QVariant& type) override;
    [[nodiscard]] int listType() const { return m_listType; }
    // The list type of the last appearance (also the one that built nothing).
    [[nodiscard]] static int currentListType();
    [[nodiscard]] WTPRCollectionTableView* listRowView() const { return m_list.data(); }
    [[nodiscard]] View* mainView() const { return m_mainView.data(); }
    [[nodiscard]] int pageCount() const { return m_pagecount; }

    [[nodiscard]] const QString& orderdate() const { return m_orderdate; }
    [[nodiscard]] const QString& beginDate() const { return m_beginDate; }
    [[nodiscard]] const QString& endDate() const { return m_endDate; }
    [[nodiscard]] const QString& nextDate() const { return m_nextDate; }
    void setBeginDate(const QString& date) { m_beginDate = date; }
    void setEndDate(const QString& date) { m_endDate = date; }
    [[nodiscard]] QString getStart() const override { return m_beginDate; }
    [[nodiscard]] QString getEnd() const override { return m_endDate; }
    [[nodiscard]] TextField* beginTextField() const { return m_beginField.data(); }
    [[nodiscard]] TextField* endTextField() const { return m_endField.data(); }
    [[nodiscard]] QString beginFieldText() const;
    [[nodiscard]] CustomDatePicker* pickerView() const { return m_picker.data(); }
    [[nodiscard]] Button* queryButton() const { return m_query.data(); }

    // The product forms.
    [[nodiscard]] EntrustDropDownList* productList() const { return m_tx0.data(); }
    [[nodiscard]] TextField* productName() const { return m_tx1.data(); }
    [[nodiscard]] TextField* amountField() const { return m_tx2.data(); }
    [[nodiscard]] TextField* formDateField() const { return m_tx3.data(); }
    [[nodiscard]] EntrustDropDownList* stateList() const { return m_tx4.data(); }
    [[nodiscard]] Button* confirmButton() const { return submitButton(); }
    // The reservation list's "新增预约取款" (list type 14 only).
    [[nodiscard]] Button* withdrawalButton() const { return m_withdrawal.data(); }
    [[nodiscard]] const QStringList& mArray() const { return m_codes; }
    [[nodiscard]] const QStringList& NameArray() const { return m_names; }
    // 0 not loaded, 1 loaded with products, 2 loaded and empty.
    [[nodiscard]] int lockint() const { return m_lockint; }
    [[nodiscard]] int selectedProductRow() const { return m_selectedProductRow; }
    [[nodiscard]] AlertView* confirmAlert() const { return alertMsg(); }
    [[nodiscard]] AlertView* waitingAlert() const { return message(); }
    [[nodiscard]] AlertView* resultAlert() const { return okmsg(); }
    [[nodiscard]] bool isTimerRunning() const { return m_submission.isTimerRunning(); }

    // The query button of 6, 7 and 11.
    void btnAction();
    // Opens the picker for a date field (0 the begin or order date, 1 the
    // end date, 2 the form's date).
    void openPicker(int which);
    // The product form's "确定".
    void iconAction() override;
    // The reservation list's "新增预约取款".
    void newWithdrawal();
    // Whether a typed change keeps the amount a decimal number.
    [[nodiscard]] static bool acceptsAmount(const QString& text);

    void setViewTitleV(int total, int page) override;
    void loadView() override;
    void showSelfView() override;
    void viewWillDisappear(bool animated) override;
    void getSelectedDate(CustomDatePicker& picker, const QString& date) override;
    void dropdownListDidSelectRowAtIndexPath(EntrustDropDownList& list, const IndexPath& indexPath) override;

protected:
    [[nodiscard]] bool takesReturn() const override;
    bool sendOrder() override;
    [[nodiscard]] QString refusalText() override;
    void formReply(int number, const QVariant& userobj) override;

private:
    void buildDateRow(View* panel, const QString& caption);
    void buildRangeRow(View* panel);
    void buildForm(View* panel);
    void buildPicker(View* panel);
    void takeProducts();
    void showProduct(int row);
    [[nodiscard]] static QString listName(int listType);

    QPointer<View> m_mainView;
    QPointer<WTPRCollectionTableView> m_list;
    QPointer<TextField> m_beginField;
    QPointer<TextField> m_endField;
    QPointer<CustomDatePicker> m_picker;
    QPointer<Button> m_query;
    QPointer<EntrustDropDownList> m_tx0;
    QPointer<TextField> m_tx1;
    QPointer<TextField> m_tx2;
    QPointer<TextField> m_tx3;
    QPointer<EntrustDropDownList> m_tx4;
    QPointer<Button> m_withdrawal;
    QStringList m_codes;      // 1090 of each product
    QStringList m_names;      // 1091
    QStringList m_contracts;  // 1042
    QStringList m_serials;    // 1800
    QStringList m_states;     // 1026
    QString m_orderdate;
    QString m_beginDate;
    QString m_endDate;
    QString m_nextDate;
    int m_listType = 0;
    int m_shownType = -1;
    int m_pagecount = 0;
    int m_picking = 0;
    int m_lockint = 0;
    int m_selectedProductRow = 0;
    int m_pendingForm = 0;    // 12308 or 12304 while its answer is awaited
};

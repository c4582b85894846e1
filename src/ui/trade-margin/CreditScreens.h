#pragma once
// The credit account's limits and statement:
//
//   CreditchangesController  slot 130, "授信变更": the application for a new
//                            financing or short-selling limit (12420), both
//                            limits sent: the new one of the chosen kind and
//                            the current one of the other (12352); confirm
//                            stays off until the current limits are known
//   CreditchangesForm        slot 132, "授信变更查询": the date range of the
//                            application history
//   CreditchangesTableController
//                            slot 131: the applications of that range
//                            (12422), 10 a page
//   MarginCreditLimitQueryVerticalViewController
//                            slot 117, "资产上限查询": the first record of
//                            12352 on its side, one row per configured column
//   MarginBalanceTable       slot 36, "资产负债查询": the statement (12326) in
//                            the groups of its column configuration, one tab
//                            per group (a configured tag below 100 names a
//                            group)
//
// Each screen takes only the replies of its own requests: a 12352 of
// another screen neither fills nor fails it.
//
// Main thread only.

#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "ui/trade-framework/DropDownList.h"
#include "ui/trade-framework/WTTableViewBaseController.h"
#include "ui/trade-framework/WTViewBaseController.h"
#include "ui/trade-kit/DateRangeForm.h"
#include "ui/trade-kit/OrderSubmission.h"
#include "ui/trade-kit/WTStockListView.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Toolbar.h"

#include <QtCore/QPointer>
#include <QtCore/QStringList>

class CreditchangesController : public WTTableViewBaseController,
                                public AlertViewDelegate,
                                public EntrustDropDownListDelegate {
public:
    // The longest limit the request's argument carries.
    static constexpr int kLimitBytes = 19;

    CreditchangesController();

    [[nodiscard]] TextField* tfAccount() const { return m_tfAccount; }
    [[nodiscard]] EntrustDropDownList* changeTypeList() const { return m_changeTypeList; }
    [[nodiscard]] TextField* tfChangedFunds() const { return m_tfChangedFunds; }
    [[nodiscard]] TextField* tfCurrentFunds() const { return m_tfCurrentFunds; }
    [[nodiscard]] Button* resetButton() const { return m_resetBtn; }
    [[nodiscard]] Button* confirmButton() const { return m_confirmBtn; }
    [[nodiscard]] AlertView* alertMsg() const { return m_AlertMsg.data(); }
    [[nodiscard]] AlertView* okmsg() const { return m_okmsg.data(); }
    [[nodiscard]] bool limitsKnown() const { return m_limitsKnown; }

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void responseC(int number, const QVariant& userobj) override;
    void clickedButtonAtIndex(AlertView& alert, int index) override;
    bool shouldChangeCharacters(TextField& field, int location, int length, const QString& replacement) override;
    bool shouldReturn(TextField& field) override;
    void dropdownListDidSelectRowAtIndexPath(EntrustDropDownList& list, const IndexPath& indexPath) override;

    // The buttons: tag 1 "重置", tag 2 "确认".
    void item0pressed(int tag);
    void setClear();

private:
    void takeLimits();
    void showCurrent(int row);
    void sendApplication();

    tradekit::OrderSubmission m_submission;
    QPointer<TextField> m_tfAccount;
    QPointer<EntrustDropDownList> m_changeTypeList;
    QPointer<TextField> m_tfChangedFunds;
    QPointer<TextField> m_tfCurrentFunds;
    QPointer<Button> m_resetBtn;
    QPointer<Button> m_confirmBtn;
    QPointer<AlertView> m_AlertMsg;
    QPointer<AlertView> m_okmsg;
    QStringList m_mArray;
    // The current limits (1475, 1485) and whether each is shown (1836, 1835).
    QString m_str1475;
    QString m_str1485;
    bool m_has1836 = false;
    bool m_has1835 = false;
    bool m_limitsKnown = false;
    bool m_awaitingLimits = false;
};

class CreditchangesForm : public DateRangeForm {
public:
    CreditchangesForm();
};

// The application history's list: the configured columns of 12423, 10 rows
// a page, the dates of the form (132).
class CreditChangesList : public WTStockListView {
public:
    static constexpr int kRows = 10;
    CreditChangesList(const RectF& frame, ViewController* controller);
    [[nodiscard]] int getCanShowRowCount() const override { return kRows; }
};

class CreditchangesTableController : public WTViewBaseController, public StockListHost {
public:
    CreditchangesTableController();

    [[nodiscard]] CreditChangesList* listView() const { return m_list.data(); }
    void fillRequest(StockListRequest& request) const override;
    void setViewTitleV(int total, int page) override;
    void showSelfView() override;
    void viewWillDisappear(bool animated) override;

private:
    QPointer<CreditChangesList> m_list;
};

// A screen of label and value rows (35 points each): the label left at
// x 15, the value right-aligned at x 155.
class MarginFigureTable : public WTViewBaseController, public TableViewDataSource, public TableViewDelegate {
public:
    [[nodiscard]] TableView* tableView() const { return m_table; }
    [[nodiscard]] const QStringList& rowTitles() const { return m_titles; }
    [[nodiscard]] const QStringList& rowValues() const { return m_values; }

    int numberOfRows(TableView& table, int section) override;
    qreal heightForRow(TableView& table, const IndexPath& indexPath) override;
    TableViewCell* cellForRow(TableView& table, const IndexPath& indexPath) override;

protected:
    MarginFigureTable() = default;
    void makeTable(View* root, const RectF& frame);
    void showRows(const QStringList& titles, const QStringList& values);

    // Whether the reply is the answer (or the failure) of this screen's own
    // request: the screen shows and asked.
    [[nodiscard]] bool takesReply(int number, int answer);
    bool m_awaiting = false;

private:
    QPointer<TableView> m_table;
    QStringList m_titles;
    QStringList m_values;
};

class MarginCreditLimitQueryVerticalViewController : public MarginFigureTable {
public:
    MarginCreditLimitQueryVerticalViewController();

    [[nodiscard]] Label* alertLabel() const { return m_alertLabel; }

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void responseC(int number, const QVariant& userobj) override;

private:
    QPointer<Label> m_alertLabel;
};

class MarginBalanceTable : public MarginFigureTable {
public:
    MarginBalanceTable();
    ~MarginBalanceTable() override;

    [[nodiscard]] const QStringList& groupNames() const { return m_array; }
    [[nodiscard]] int curpape() const { return m_curpape; }
    [[nodiscard]] Toolbar* toolbar() const { return m_toolbar; }
    [[nodiscard]] ImageView* selectedMarker() const { return m_toolbarSelectedView; }
    [[nodiscard]] QList<Button*> tabs() const;

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void responseC(int number, const QVariant& userobj) override;
    // A tab touched: its group shows.
    void toolbarAction(int tag);

private:
    void getGroupInfo();
    void loadToolbar();
    void tableReload();

    QPointer<Toolbar> m_toolbar;
    QPointer<ImageView> m_toolbarSelectedView;
    QList<QPointer<Button>> m_tabs;
    QStringList m_array;
    QList<QStringList> m_contentarrayField;
    QList<QStringList> m_contentarrayHead;
    QList<QStringList> m_dataArrays;
    int m_curpape = 0;
};

#pragma once
// WTListViewCommon: a paged grid list filled from three arrays: the column
// titles (headersData), the reply field tag each column shows (fieldsData)
// and the reply rows of the page (responseData, generic rows: each field's
// tag and value). Paging requests and row taps go to a delegate, the
// screen that owns the list.
//
// A column's text is the value of the first field of the row whose tag is
// the column's; "--" when the row has none. The order-type (1026), account
// type (1021), currency (1028), cancel flag (1214) and transfer direction
// (1193) values are shown by name (TradeHelper). Column 0 is yellow, the
// others white; every column is 100 points wide. A list of more tags than
// titles shows one column per title.
//
// A subclass says where the arrays come from (initHeadersFields,
// initResponseData) and calls initListHeader() at the end of its
// constructor; a screen may also set the arrays itself. reloadTableData()
// takes a new page: the screens call it when the reply arrives. A row tap
// goes to the delegate; when the delegate does not take it, a details alert
// ("详细信息") lists the row's fields one per line.
//
// Main thread only; the delegate is not owned.

#include "platform/ui/AlertView.h"
#include "trade/core/DataTable.h"
#include "ui/trade-framework/WTListView.h"

#include <QtCore/QPointer>
#include <QtCore/QStringList>

class WTListViewCommonDelegate {
public:
    virtual ~WTListViewCommonDelegate() = default;
    // The user pages: send the request for `num` records from `start`.
    virtual void requestPageData(int start, int num)
    {
        Q_UNUSED(start);
        Q_UNUSED(num);
    }
    // A button of an alert the list is the delegate of was pressed.
    virtual void alertOperation(int buttonIndex, int selectRow, int viewType)
    {
        Q_UNUSED(buttonIndex);
        Q_UNUSED(selectRow);
        Q_UNUSED(viewType);
    }
    // A row was tapped; true when the delegate takes it (no details alert).
    virtual bool didSelectRowAtIndex(int row)
    {
        Q_UNUSED(row);
        return false;
    }
};

class WTListViewCommon : public WTListView, public AlertViewDelegate {
public:
    WTListViewCommon(const RectF& frame, ViewController* controller, int type);
    ~WTListViewCommon() override;

    [[nodiscard]] WTListViewCommonDelegate* delegate() const { return m_delegate; }
    void setDelegate(WTListViewCommonDelegate* delegate) { m_delegate = delegate; }
    [[nodiscard]] const QStringList& headersData() const { return m_headersData; }
    void setHeadersData(const QStringList& titles) { m_headersData = titles; }
    [[nodiscard]] const QStringList& fieldsData() const { return m_fieldsData; }
    void setFieldsData(const QStringList& tags) { m_fieldsData = tags; }
    [[nodiscard]] const QList<ListNormal>& responseData() const { return m_responseData; }
    void setResponseData(const QList<ListNormal>& rows) { m_responseData = rows; }
    void setStockCount(int total) { m_stockcount = total; }
    void setPos(int pos) { m_pos = pos; }
    [[nodiscard]] int selectrow() const { return m_selectrow; }

    // initResponseData(), FillRows(), reloadTitle(), reloadContents().
    void reloadTableData();
    // Hooks: set headersData and fieldsData; set responseData and the total.
    virtual void initHeadersFields() {}
    virtual void initResponseData() {}

    void buildListHeader() override;
    void FillRows() override;
    // A page turn stores the start in m_pos, then asks the delegate for
    // the page.
    void turnToPage(int start) override;
    void tableViewRowTouchEndAtIndexPath(WTMYUITableView& tableView, const IndexPath& indexPath) override;

    // The details alert of the row last tapped.
    void listAlert();
    // The text of that alert ("" when the row is not there).
    [[nodiscard]] QString listAlertMessage() const;
    // "详细信息" with the message and "确定"; subclasses add buttons and
    // make the list the alert's delegate.
    virtual void showAlertView(const QString& message);
    void clickedButtonAtIndex(AlertView& alert, int index) override;

private:
    WTListViewCommonDelegate* m_delegate = nullptr;
    QStringList m_headersData;
    QStringList m_fieldsData;
    QList<ListNormal> m_responseData;
    int m_selectrow = 0;
};

#pragma once
// The paged query lists of the stock account, each bound to one trading
// function by a row of one table (stockListSpec): the request of a page,
// the reply that fills it, the engine's rows and total, and what a row
// tap does.
//
//   WTStockListView           what every list shares: the columns of the
//                             login's configuration for the reply, one
//                             page of 14 rows (first cell yellow, "--"
//                             for a missing tag, codes by name), paging
//                             with wrap-around, the waiting view, the
//                             empty-list tip, the failure alert, the
//                             host's title (setViewTitleV: total, page)
//   WTTableView11132          today's cancellable orders (show type 3):
//                             a tap asks to cancel (11114)
//   WTTableView12098          today's fund-allocation flow (show type 5):
//                             a tap shows the row
//   WTCollectionTableView     the query host's lists by show type
//   WTDateCollectionTableView the date-range lists of the history host;
//                             the dates come from the host (getStart,
//                             getEnd)
//
// A reply is taken once per request (the flag is cleared when the request
// goes out and set by its reply), only while the owning screen is on
// screen. Values copied from a row into a request (1036, 1037, 1042, 1800
// ...) go through the catalogue's value check like any other argument: a
// value with a control byte is refused, not sent.
//
// Main thread only.

#include "platform/ui/AlertView.h"
#include "ui/trade-framework/WTListView.h"

#include <QtCore/QPointer>
#include <QtCore/QStringList>

#include <functional>

struct ListNormal;
class TradeCatalogue;
class WTStockListView;

// What a page request may carry besides its first row and row count.
struct StockListRequest {
    int start = 0;
    int num = 14;
    QString begin;     // 1022, yyyyMMdd
    QString end;       // 1023
    QString code;      // 1036 (the intention quote of one code)
    QString codeType;  // 1026
    QString bankid;    // 1186
    QString moneyid;   // 1028
};

// What a row tap does.
enum class StockRowAction {
    None,           // the row is marked only
    Detail,         // an alert with the row's columns
    HoldingSell,    // "持股明细" with "卖出": the order form sells it
    IntentionQuote, // the quote's order, through the intention-quote menu
    Cancel,         // "交易撤单": cancels the order
};

struct StockListSpec {
    int showType = -1;
    int reply = 0;         // the list reply (request + 1)
    QString title;
    StockRowAction action = StockRowAction::None;
    QString detailTitle;   // of the Detail and HoldingSell alerts
    // Sends the page request; false when refused.
    std::function<bool(TradeCatalogue&, const StockListRequest&)> request;
    std::function<QList<const ListNormal*>(const TradeCatalogue&)> rows;
    std::function<int(const TradeCatalogue&)> total;
};

// The query host's lists (show type = list type) and the history host's.
[[nodiscard]] const StockListSpec* stockListSpec(int showType);
[[nodiscard]] const StockListSpec* stockDateListSpec(int showType);
[[nodiscard]] QList<int> stockListTypes();
[[nodiscard]] QList<int> stockDateListTypes();

// A host that gives its lists more than a page (dates, a code ...).
class StockListHost {
public:
    virtual ~StockListHost() = default;
    virtual void fillRequest(StockListRequest& request) const = 0;
};

class WTStockListView : public WTListView, public AlertViewDelegate {
public:
    WTStockListView(const RectF& frame, ViewController* controller, const StockListSpec* spec);

    [[nodiscard]] const StockListSpec* spec() const { return m_spec; }
    [[nodiscard]] int showType() const { return m_spec ? m_spec->showType : -1; }
    [[nodiscard]] int currentPage() const { return m_currentPage; }
    [[nodiscard]] int selectRow() const { return m_selectRow; }
    [[nodiscard]] bool isAwaitingReply() const { return m_awaiting; }
    [[nodiscard]] AlertView* rowAlert() const { return m_rowAlert.data(); }
    // The engine row shown in a list row; nullptr outside the page.
    [[nodiscard]] const ListNormal* engineRow(int row) const;
    // The configured column tags and titles of the list reply.
    [[nodiscard]] QStringList columnTags() const;
    [[nodiscard]] QStringList columnTitles() const;

    void clearOffset() {}
    void buildListHeader() override;
    void FillRows() override;
    void reloadTableData();
    void requestListData(int start, int num) override;
    void refresh(int start, int num) override;
    void responseC(int number, const QVariant& userobj) override;
    void tableViewRowTouchEndAtIndexPath(WTMYUITableView& tableView, const IndexPath& indexPath) override;
    void clickedButtonAtIndex(AlertView& alert, int index) override;

protected:
    // Whether replies reach the list now (the host's flag, its visibility).
    [[nodiscard]] virtual bool isListening() const;
    // A row was touched (after the selection).
    virtual void rowTouched(int row);
    // "title: value\n" per configured column the row has.
    [[nodiscard]] QString rowLines(const ListNormal& row) const;
    void showErrorAlert();

    const StockListSpec* m_spec;
    QPointer<AlertView> m_rowAlert;
    int m_selectRow = -1;
    bool m_awaiting = false;
};

class WTTableView11132 : public WTStockListView {
public:
    // The host sets it while it shows the list.
    static bool IsView11132;

    WTTableView11132(const RectF& frame, ViewController* controller, int type = 3);

    [[nodiscard]] AlertView* canclemsg() const { return m_Canclemsg.data(); }
    [[nodiscard]] AlertView* cdMsg() const { return m_CDMsg.data(); }
    void responseC(int number, const QVariant& userobj) override;
    void clickedButtonAtIndex(AlertView& alert, int index) override;

protected:
    [[nodiscard]] bool isListening() const override;
    void rowTouched(int row) override;

private:
    void sendCancel();

    QPointer<AlertView> m_Canclemsg;
    QPointer<AlertView> m_message;
    QPointer<AlertView> m_CDMsg;
    bool m_cancelAwaiting = false;
};

class WTTableView12098 : public WTStockListView {
public:
    static bool IsView12098;

    WTTableView12098(const RectF& frame, ViewController* controller, int type = 5);

    void response12099(int number, const QVariant& userobj) override;
    void responseError(int number, const QVariant& userobj) override;

protected:
    [[nodiscard]] bool isListening() const override;
};

class WTCollectionTableView : public WTStockListView {
public:
    WTCollectionTableView(const RectF& frame, ViewController* controller, int type);
};

class WTDateCollectionTableView : public WTStockListView {
public:
    WTDateCollectionTableView(const RectF& frame, ViewController* controller, int type);
};

// The list for a show type of the query host: the two own-class lists for
// 3 and 5, a WTCollectionTableView otherwise; nullptr for an unknown type.
[[nodiscard]] WTStockListView* makeStockListView(const RectF& frame, ViewController* controller, int type);

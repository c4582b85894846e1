#pragma once
// The paged query lists of the stock account, each bound to one trading
// function by a row of one table (stockListKind): the request of a page,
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
//                             a tap asks to cancel (11114); the other
//                             cancellable lists (money-fund orders,
//                             fund plans, option orders) cancel the same
//                             way through their StockRowCancel
//   WTTableView12098          today's fund-allocation flow (show type 5):
//                             a tap shows the row
//   WTCollectionTableView     the query host's lists by show type
//   WTDateCollectionTableView the date-range lists of the history host;
//                             the dates come from the host (getStart,
//                             getEnd)
//
// The option lists show the engine's joined copies (name and code in one
// first column "20000", the code on a second line) when the login
// configured them.
//
// Every list asks again for its page on the market engine's first refresh
// timer, outside 08:50-15:20, while its screen shows and once t1 has
// passed since the screen's saved time.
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
    HoldingSell,    // "持股明细" with "卖出": the order form in sellSlot sells it
    IntentionQuote, // the quote's order, through the intention-quote menu
    Cancel,         // a confirmation, then the list's StockRowCancel request
    Operation,      // the list's operation hears onClicked (the row number)
};

// The cancellation of a list's row: the confirmation's title, the request
// built from the touched row, and its answer (the request's own number is
// its failure).
struct StockRowCancel {
    QString title;
    int reply = 0;
    std::function<bool(TradeCatalogue&, const ListNormal&)> send;
    std::function<QString(const TradeCatalogue&)> message;
};

// One list of the query and history hosts: its request, reply, rows and row tap.
struct StockListKind {
    int showType = -1;
    int reply = 0;         // the list reply (request + 1)
    QString title;
    StockRowAction action = StockRowAction::None;
    QString detailTitle;   // of the Detail and HoldingSell alerts
    // Sends the page request; false when refused.
    std::function<bool(TradeCatalogue&, const StockListRequest&)> request;
    std::function<QList<const ListNormal*>(const TradeCatalogue&)> rows;
    std::function<int(const TradeCatalogue&)> total;
    const StockRowCancel* cancel = nullptr;
    // The option lists: the joined copies of the rows, shown with the
    // reply's Reconfig columns; the first cell's last detailCut characters
    // (the code) go on its second line.
    std::function<QList<const ListNormal*>(const TradeCatalogue&)> joinedRows = nullptr;
    int detailCut = 0;
    // The order form a HoldingSell row's "卖出" opens (with 1).
    int sellSlot = 0;
};

// The query host's lists (show type = list type) and the history host's.
[[nodiscard]] const StockListKind* stockListKind(int showType);
[[nodiscard]] const StockListKind* stockDateListKind(int showType);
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
    WTStockListView(const RectF& frame, ViewController* controller, const StockListKind* kind);

    [[nodiscard]] const StockListKind* kind() const { return m_kind; }
    [[nodiscard]] int showType() const { return m_kind ? m_kind->showType : -1; }
    [[nodiscard]] int currentPage() const { return m_currentPage; }
    [[nodiscard]] int selectRow() const { return m_selectRow; }
    [[nodiscard]] bool isAwaitingReply() const { return m_awaiting; }
    [[nodiscard]] AlertView* rowAlert() const { return m_rowAlert.data(); }
    // The cancel confirmation, and the alert with the cancel's answer.
    [[nodiscard]] AlertView* canclemsg() const { return m_Canclemsg.data(); }
    [[nodiscard]] AlertView* cdMsg() const { return m_CDMsg.data(); }
    // The engine row shown in a list row; nullptr outside the page.
    [[nodiscard]] const ListNormal* engineRow(int row) const;
    // The column tags and titles shown: the list reply's configuration (its
    // Reconfig pair for an option list showing joined rows).
    [[nodiscard]] QStringList columnTags() const;
    [[nodiscard]] QStringList columnTitles() const;
    // Whether the rows shown are the joined copies.
    [[nodiscard]] bool showsJoinedRows() const;
    // The second line of a row's first cell (empty unless joined).
    [[nodiscard]] QString detailLine(int row) const { return m_detailLines.value(row); }

    void clearOffset() {}
    void buildListHeader() override;
    void FillRows() override;
    void reloadTableData();
    void requestListData(int start, int num) override;
    void refresh(int start, int num) override;
    void responseC(int number, const QVariant& userobj) override;
    void responseUpdate(Timer& timer) override;
    TableViewCell* cellForRow(TableView& table, const IndexPath& indexPath) override;
    void tableViewRowTouchEndAtIndexPath(WTMYUITableView& tableView, const IndexPath& indexPath) override;
    void clickedButtonAtIndex(AlertView& alert, int index) override;

protected:
    // Whether replies reach the list now (the host's flag, its visibility).
    [[nodiscard]] virtual bool isListening() const;
    // A row was touched (after the selection).
    virtual void rowTouched(int row);
    // "title: value\n" per configured column of the list reply the row has.
    [[nodiscard]] QString rowLines(const ListNormal& row) const;
    void showErrorAlert();

    const StockListKind* m_kind;
    QPointer<AlertView> m_rowAlert;
    int m_selectRow = -1;
    bool m_awaiting = false;

private:
    [[nodiscard]] QList<const ListNormal*> shownRows() const;
    void askToCancel(const ListNormal& row);
    void sendCancel();
    // A reply of the cancel; false for any other number.
    bool takeCancelReply(int number);

    QPointer<AlertView> m_Canclemsg;
    QPointer<AlertView> m_message;
    QPointer<AlertView> m_CDMsg;
    QStringList m_detailLines;
    bool m_cancelAwaiting = false;
};

class WTTableView11132 : public WTStockListView {
public:
    // The host sets it while it shows the list.
    static bool IsView11132;

    WTTableView11132(const RectF& frame, ViewController* controller, int type = 3);

protected:
    [[nodiscard]] bool isListening() const override;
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

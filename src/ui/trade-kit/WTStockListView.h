#pragma once
// WTStockListView: a paged query list of any business area, bound to one
// trading function by a row of its area's table (StockListKind): the
// request of a page, the reply that fills it, the engine's rows and total,
// and what a row tap does.
//
// The list shows the columns of the login's configuration for the reply,
// one page of 14 rows (first cell yellow, "--" for a missing tag, codes by
// name), pages with wrap-around, the waiting view, the empty-list tip, the
// failure alert and the host's title (setViewTitleV: total, page). A row
// tap shows the row's detail, asks to cancel it through the row's
// StockRowCancel, hands a holding to its order form, or tells the list's
// operation. It asks again for its page on the market engine's first
// refresh timer, outside 08:50-15:20, while its screen shows and once t1
// has passed since the screen's saved time.
//
// A reply is taken once per request (the flag is cleared when the request
// goes out and set by its reply), and only the reply of the list's own
// request: another list's reply of the same number is not this list's.
//
// A cancel waits for its reply as long as the loading overlay waits (20 s),
// and no longer than its link lasts; without one the waiting alert closes,
// the time-out notice shows over the list and the next cancel can go.
//
// Main thread only.

#include "platform/ui/AlertView.h"
#include "trade/core/TradeRows.h"
#include "ui/trade-framework/RequestWait.h"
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
    // The answer's alert title, and whether the list asks for its first
    // page at once (else when that alert is closed).
    QString resultTitle = QStringLiteral("提示信息");
    bool refreshAtOnce = false;
    // The confirmation's buttons (index 1 cancels the row), the answer's
    // button, and what the answer shows when the server sent no text.
    QString keepButton = QStringLiteral("返回");
    QString cancelButton = QStringLiteral("确定");
    QString resultButton = QStringLiteral("返回");
    QString plainSuccess = QString();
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
    // The button of the Detail alert.
    QString detailButton = QStringLiteral("返回");
    // The reply whose column configuration the list shows when the login
    // configured none for its own (0: none).
    int columnReply = 0;
    // The table that names the order kinds (1026) in the cells.
    WTRow::EntrustNames entrustNames = WTRow::EntrustNames::Stock;
};

// The engine's rows of a list as the list's rows (Row derives from ListNormal).
template <class Row>
[[nodiscard]] QList<const ListNormal*> stockListRows(const QList<Row>& rows)
{
    QList<const ListNormal*> out;
    out.reserve(rows.size());
    for (const Row& row : rows)
        out.append(&row);
    return out;
}

// A list's rows and total read from the catalogue's list and count of its
// reply (`&TradeCatalogue::NSMU12146`, `&TradeCatalogue::COUNT12146`; the
// catalogue or one of the parts it derives from holds them).
template <class Part, class Row>
[[nodiscard]] std::function<QList<const ListNormal*>(const TradeCatalogue&)> listRows(QList<Row> Part::*list)
{
    return [list](const TradeCatalogue& c) { return stockListRows(c.*list); };
}
template <class Part, class Count>
[[nodiscard]] std::function<int(const TradeCatalogue&)> listTotal(Count Part::*count)
{
    return [count](const TradeCatalogue& c) { return int(c.*count); };
}

// The table's list of a show type; nullptr for a type the table lacks.
[[nodiscard]] const StockListKind* findStockListKind(const QList<StockListKind>& table, int showType);

// The cancellation of an order by its serial (12602 with the row's 1800),
// shared by the NEEQ and bank-wealth lists: "撤单" confirms, the answer
// shows under "提示信息" (or "撤单请求已提交" without a text) and its
// closing asks for the first page again.
[[nodiscard]] const StockRowCancel& serialOrderCancel();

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
    // The page from start under the screen's loading overlay, which waits
    // for its request.
    void requestUnderOverlay(ViewController& screen, int start, int num);
    // A host that asks for something before the list's page (its funds)
    // shows that wait with the list's spinner, which so ends it should the
    // answer be lost (called right after the host's request); the host's
    // answer takes the spinner away unless the list waits for its own page.
    void waitWithHost();
    void hostAnswered();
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
    // What the list itself adds to a page request, after its host.
    virtual void completeRequest(StockListRequest& request) const { Q_UNUSED(request); }
    // Whether a page request first drops the requests still queued (the
    // stock lists'); a list sent beside its host's own requests keeps them.
    [[nodiscard]] virtual bool dropsQueuedRequests() const { return true; }
    // "title: value\n" per configured column of the list reply the row has.
    [[nodiscard]] QString rowLines(const ListNormal& row) const;
    void showErrorAlert();

    const StockListKind* m_kind;
    QPointer<AlertView> m_rowAlert;
    int m_selectRow = -1;
    bool m_awaiting = false;

private:
    [[nodiscard]] QList<const ListNormal*> shownRows() const;
    // The column configuration shown (the joined rows' when they show).
    [[nodiscard]] std::pair<QStringList, QStringList> shownColumns() const;
    void askToCancel(const ListNormal& row);
    void sendCancel();
    // A reply of the cancel; false for any other number.
    bool takeCancelReply(int number);
    void cancelTimedOut();

    QPointer<AlertView> m_Canclemsg;
    QPointer<AlertView> m_message;
    QPointer<AlertView> m_CDMsg;
    QStringList m_detailLines;
    bool m_cancelAwaiting = false;
    RequestWait m_cancelRequest{[this] { cancelTimedOut(); }};
};

// Takes a list off its screen for good: it hears that it disappears, leaves
// its superview and is deleted. Nothing without one.
void dropStockList(WTStockListView* list);
// The same for the list a slot holds, and the slot is emptied.
template <class List>
void dropStockList(QPointer<List>& slot)
{
    dropStockList(static_cast<WTStockListView*>(slot.data()));
    slot = nullptr;
}

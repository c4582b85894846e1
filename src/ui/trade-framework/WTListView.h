#pragma once
// WTListView: the paged grid list of the trading query screens (positions,
// orders, deals, fund, margin and repurchase records).
//
// One page of records shows at a time in a grid whose first column stays in
// place while the others scroll sideways under a header strip that scrolls
// with them: a frozen table (column 0) and a wide table (columns 1..n-1)
// inside a sideways scroller, both as tall as the page and moved together
// by one vertical body scroller. Pulling the body more than 44 points past
// its top asks for the previous page, past its end for the next one;
// paging wraps around at both ends. Strips above and below the rows name
// the page a release would load. A tap on a row selects it.
//
// The list draws and pages; it knows no trading function. A subclass
// provides the columns (buildListHeader, then addHeaderColItemInfo), fills
// m_rows, m_stockcount and m_pos from its replies (FillRows), then calls
// reloadTitle() and reloadContents(), and sends its page requests
// (requestListData). C++ constructors do not reach a subclass's hooks, so
// a subclass calls initListHeader() at the end of its own constructor.
//
// Paging state (m_FlipPageType): 0 idle; 1 loading the previous page, body
// held 44 points down; 2 loading the next page, body held at the end plus
// 44; 4 a page arrived (or its wait timed out), body held at the top until
// the gesture ends. While loading (1, 2) row taps highlight but select
// nothing.
//
// Sizes (points): header 35, rows 35, columns 100, 14 rows a page.
//
// Main thread only. The list hears the trading engine's replies (WTViewBase).

#include "platform/ui/TableView.h"
#include "ui/trade-framework/WTListViewModel.h"
#include "ui/trade-framework/WTMYUITableView.h"
#include "ui/trade-framework/WTViewBase.h"

#include <QtCore/QList>
#include <QtCore/QPointer>

class ImageView;
class Label;
class Qnv_WaitingView;
class ScrollView;
class Timer;
class WTListViewAnimation;
class WT_BG;

class WTListView : public WTViewBase,
                   public TableViewDataSource,
                   public TableViewDelegate,
                   public WTtableViewRowTouchProcess {
public:
    static constexpr int kTitleRowHeight = 35;
    static constexpr int kRowHeight = 35;
    static constexpr int kColWidth = 100;
    static constexpr int kPageRows = 14;
    static constexpr int kPullHeight = 44;
    static constexpr int kFontSize = 15;

    WTListView(const RectF& frame, ViewController* controller);
    ~WTListView() override;

    // buildListHeader() and reloadTitle(); call once, at the end of a
    // subclass's constructor.
    void initListHeader();

    // ----- hooks of a subclass
    // Fills m_Fields and calls addHeaderColItemInfo(). Nothing here.
    virtual void buildListHeader() {}
    // Fills m_rows, m_stockcount and m_pos. Nothing here.
    virtual void FillRows() {}
    // Drops the trading engine's queued requests and the selection; a
    // subclass then asks for `num` records from `start`.
    virtual void requestListData(int start, int num);
    // The previous / next page, with wrap-around, through turnToPage.
    virtual void pageUp();
    virtual void pageDown();
    // Asks for the page that starts at record `start` (the page turns and
    // Home and End): through requestListData here.
    virtual void turnToPage(int start);
    // Holds the rows over the page strip of that end and asks for the page.
    void flipPage(bool down);
    // The page asked for by a pull was lost (its wait timed out): the strips
    // stop loading and the rows shown come back, so that paging and row
    // taps work again.
    void endPageWait();
    // PageUp/PageDown on the list: true when it took the key.
    bool pageByKey(bool down);
    // Home/End on the list: the first or the last page, held as a page turn
    // is; false when it is shown already (the key then rings its first or
    // last row).
    bool pageToEndByKey(bool last);
    virtual void refresh(int start, int num)
    {
        Q_UNUSED(start);
        Q_UNUSED(num);
    }
    virtual void setViewTitle(const QString& title) { Q_UNUSED(title); }
    // A tick of the market engine's refresh timers.
    virtual void responseUpdate(Timer& timer) { Q_UNUSED(timer); }

    // First record, no selection, no total, idle, tip hidden, scrolled home.
    void reset() override;
    // No rows, position and total 0.
    void clearViewData() override;
    // reset(), clearViewData(), then buildListHeader(): an empty first page
    // under the columns of the present type, as a query screen shows its
    // list when it opens or changes type.
    void startOver();
    void viewWillDisappear() override;

    void setViewType(int type) { m_viewType = type; }
    [[nodiscard]] int viewType() const { return m_viewType; }

    // Every column: m_direct = direct for the column whose index is typeId,
    // else -1.
    void setListHeaderState(int typeId, int direct);

    // ----- sizes
    [[nodiscard]] virtual int getTitleRowHeight() const { return kTitleRowHeight; }
    [[nodiscard]] virtual int getonecolWidth() const { return kColWidth; }
    // The text's width in the system font of fontsize plus 20, at least 100.
    [[nodiscard]] int getonecolWidth(const QString& text) const;
    [[nodiscard]] virtual int getcolWidth() const { return kColWidth; }
    [[nodiscard]] virtual int getRowHeight() const { return kRowHeight; }
    [[nodiscard]] virtual int getCanShowRowCount() const { return kPageRows; }
    [[nodiscard]] QString getTitleName() const { return QStringLiteral("股票名称"); }

    // ----- layout
    void reloadTitle();
    void reloadContents();
    void addHeaderColItemInfo();

    // ----- paging (1: previous page, 0: next page)
    [[nodiscard]] int calcStartPos(int direction) const;
    [[nodiscard]] int calcEndPos(int direction) const;

    // 08:50 to 15:20 on the exchange's clock, both included.
    [[nodiscard]] bool checkIsUpdateStatus() const;

    // ----- table data source and delegate
    int numberOfRows(TableView& table, int section) override;
    qreal heightForRow(TableView& table, const IndexPath& indexPath) override;
    TableViewCell* cellForRow(TableView& table, const IndexPath& indexPath) override;
    void scrollViewDidScroll(ScrollView& view) override;
    void scrollViewDidEndDragging(ScrollView& view, bool willDecelerate) override;
    // The desktop's wheel at either end of the rows turns the page.
    bool wheelScrolled(const PointF& delta) override;
    void scrollViewDidEndDecelerating(ScrollView& view) override;

    // ----- row touches
    void tableViewRowTouchBeginAtIndexPath(WTMYUITableView& tableView, const IndexPath& indexPath) override;
    void tableViewRowTouchMoveAtIndexPath(WTMYUITableView& tableView, const IndexPath& indexPath) override;
    void tableViewRowTouchEndAtIndexPath(WTMYUITableView& tableView, const IndexPath& indexPath) override;

    // ----- what subclasses, screens and tests read
    [[nodiscard]] const QList<WTFieldPtr>& fields() const { return m_Fields; }
    [[nodiscard]] const QList<WTItemRowPtr>& rows() const { return m_rows; }
    [[nodiscard]] int pos() const { return m_pos; }
    [[nodiscard]] int stockCount() const { return m_stockcount; }
    [[nodiscard]] int flipPageType() const { return m_FlipPageType; }
    [[nodiscard]] int rowIdx() const { return m_rowidx; }
    [[nodiscard]] int colIndex() const { return m_colindex; }
    [[nodiscard]] RectF rtList() const { return m_rtList; }
    [[nodiscard]] bool isDetailIfotype() const { return m_isDetailIfotype; }
    void setIsDetailIfotype(bool detail) { m_isDetailIfotype = detail; }
    [[nodiscard]] bool isMulti() const { return m_isMulti; }
    void setIsMulti(bool multi) { m_isMulti = multi; }
    [[nodiscard]] int oneColAlignment() const { return m_ONECOLALIGNMENT; }

    [[nodiscard]] ScrollView* lScrollV() const { return m_LScrollV; }
    [[nodiscard]] ScrollView* rScrollV() const { return m_RScrollV; }
    [[nodiscard]] WTMYUITableView* lTableV() const { return m_LTableV; }
    [[nodiscard]] WTMYUITableView* rTableV() const { return m_RTableV; }
    [[nodiscard]] ScrollView* titleViewL() const { return m_TitleViewL; }
    [[nodiscard]] ScrollView* titleViewR() const { return m_TitleViewR; }
    [[nodiscard]] Label* nameLabel() const { return m_Name; }
    [[nodiscard]] Label* tips() const { return m_Tips; }
    [[nodiscard]] Qnv_WaitingView* waitingView() const { return m_WaitingV; }
    [[nodiscard]] WTListViewAnimation* topLVA() const { return m_topLVA; }
    [[nodiscard]] WTListViewAnimation* bottomLVA() const { return m_bottomLVA; }
    [[nodiscard]] const QList<QPointer<Label>>& fieldsLabel() const { return m_FieldsLabel; }
    [[nodiscard]] View* rightArrow() const { return m_rightArrow.data(); }
    [[nodiscard]] View* leftArrow() const { return m_leftArrow.data(); }
    [[nodiscard]] ImageView* firstRowSepView() const { return m_fistRowSepView; }
    // The gradient behind the header and the rows (the trading slate).
    [[nodiscard]] WT_BG* background() const { return m_background; }
    [[nodiscard]] ImageView* lastRowSepView() const { return m_lastRowSepView; }
    // The labels a row of the scrolled columns shows (-1: the row is not in view).
    [[nodiscard]] int shownColumnLabels(int row) const;

    // Colours of the list.
    [[nodiscard]] static QColor highlightColor();
    [[nodiscard]] static QColor headerBackgroundColor();
    [[nodiscard]] static QColor headerTextColor();

protected:
    // The base's touch end for a row; the row it selected, or -1 when the
    // touch selected none (a page loading, no such row), m_rowidx kept.
    int takeTouchedRow(WTMYUITableView& tableView, const IndexPath& indexPath);
    // The body's content height for the rows shown (step C of the layout).
    [[nodiscard]] int contentHeight() const;
    // The offset the body is held at while the next page loads.
    [[nodiscard]] qreal bottomHoldOffset() const;

    QList<WTFieldPtr> m_Fields;
    QList<WTItemRowPtr> m_rows;
    QList<QPointer<View>> m_btnArray;
    QList<QPointer<View>> multiArray;  // per-row selection views of isMulti

    // Request state of subclasses.
    int m_row = 0;
    int m_property = 0;
    int m_typeid = 0;
    int m_direct = 0;
    int m_num = 0;
    int m_pos = 0;
    int m_stockcount = 0;
    int m_currentPage = 0;
    int m_viewType = 0;
    int m_FlipPageType = 0;
    int m_rowidx = -1;
    int m_colindex = 0;
    int m_LISTVIEW_ROWCOUNT = 8;
    int m_LISTVIEW_COLCOUNT = 3;
    int m_ONECOLALIGNMENT = 1;
    int mListWidth = 0;
    RectF m_rtList;
    bool m_isDetailIfotype = false;
    bool m_isFilpPage = false;
    bool m_isMoveEnable = false;
    bool m_isMulti = false;

private:
    // The rows held over the page strip of that end while a page loads.
    void holdForPage(bool down);
    class ScrolledRowCell;

    [[nodiscard]] int frozenWidth() const;
    [[nodiscard]] int scrolledWidth() const;
    // How far the scrolled columns reach sideways: their width and
    // `beyond` while they fit; else past the last column's end as far as
    // needed for them, scrolled to the end, to rest on a column's edge
    // beside the frozen one rather than on the tail of the column before.
    [[nodiscard]] int scrolledExtent(int beyond) const;
    void highlightRow(int row);
    void clearHighlights();
    void setRowColour(int row, const QColor& colour);
    TableViewCell* frozenCell(TableView& table, int row);
    TableViewCell* scrolledCell(TableView& table, int row);
    // Keeps the body where the paging state holds it (loading: at a strip;
    // a page arrived: at the top).
    void holdBody();
    // Sets an offset only when it differs: setting it stops a glide.
    static void moveTo(ScrollView* view, const PointF& offset);
    // The scrolled columns moved by one to the left (-1) or right (+1), the
    // header with them; false when they all fit.
    bool stepColumns(int step);

    WT_BG* m_background;
    ScrollView* m_LScrollV;
    ScrollView* m_RScrollV;
    WTMYUITableView* m_LTableV;
    WTMYUITableView* m_RTableV;
    ScrollView* m_TitleViewL;
    ScrollView* m_TitleViewR;
    Label* m_Tips;
    Qnv_WaitingView* m_WaitingV;
    Label* m_Name;
    ImageView* m_fistRowSepView;
    ImageView* m_lastRowSepView;
    WTListViewAnimation* m_topLVA;
    WTListViewAnimation* m_bottomLVA;
    QPointer<View> m_rightArrow;
    QPointer<View> m_leftArrow;
    QList<QPointer<Label>> m_FieldsLabel;
};

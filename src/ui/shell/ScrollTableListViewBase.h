#pragma once
// ScrollTableListViewBase: the base of every paged, sortable quote list of
// the market side (ranking, self-selected, index, plate, fund, stock-pool,
// tick and forecast lists, the option chain).
//
// The list shows a grid whose first column is frozen: a narrow left table
// for column 0 and a wide right table holding columns 1..n-1 side by side
// inside a horizontal scroller. The two tables share one row model (m_rows)
// and follow each other vertically. Above them a black header holds the
// first column's title (fixed) and the other titles (a scroller that follows
// the body sideways). Tapping a sortable title re-requests the list sorted
// by that column, or reverses the order. The server sends one page at a
// time; the user turns pages by pulling the rows beyond their top or end by
// more than 44 points (indicator strips above and below the rows), or
// through the owner screen's buttons (pageUp, pageDown), which wrap around.
// A tapped row goes to the owner's ViewOperation as onClicked(list, row)
// with a QVariant holding the ItemRowPtr.
//
// The base draws and manages; a concrete list provides the columns
// (buildListHeader), the rows (FillRows) and the request
// (requestListData), keeps m_typeid, m_direct, m_pos, m_num equal to the
// page shown and m_stockcount to the list's total, and on each answer calls
// FillRows() then reloadContents().
//
// C++ constructors do not reach a subclass's hooks, so the header is built
// in initListHeader(): a concrete list calls it at the end of its own
// constructor, after adjusting its settings.
//
// Page-turn state (m_FlipPageType): 0 idle; 1 the previous page was asked
// for after a pull at the top (rows held 44 points down); 2 the next page
// after a pull at the end (rows held 44 points up); 4 a new page was just
// laid out (the rows go back to the top when the next glide ends).
//
// Main thread only. Selection and highlight removal after a touch run on
// the next pass of the event loop, after the table's own handling.

#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "ui/shell/FIELD.h"
#include "ui/shell/ITEM_ROW.h"
#include "ui/shell/MYUITableView.h"
#include "ui/shell/ViewBase.h"

#include <QtCore/QList>
#include <QtCore/QPointer>

class Image;
class Label;
class ListViewAnimation;
class ScrollView;
class Toolbar;

class ScrollTableListViewBase : public ViewBase,
                                public TableViewDataSource,
                                public TableViewDelegate,
                                public tableViewRowTouchProcess,
                                public AlertViewDelegate {
public:
    // Header height, and in two-line mode (points).
    static constexpr int kTitleRowHeight = 35;
    static constexpr int kTitleRowHeightTwoLine = 42;
    // Row heights: plain, and with room for a second line.
    static constexpr int kRowHeight = 34;
    static constexpr int kDetailRowHeight = 40;
    // Height of the pull strips; a pull beyond it turns the page.
    static constexpr int kPullHeight = 44;
    // Rows per page: with the second line, and without.
    static constexpr int kDetailPageRows = 10;
    static constexpr int kPageRows = 30;

    // Builds the views with the defaults (no columns, no rows); joins the
    // market observer list as every market view does.
    ScrollTableListViewBase(const RectF& frame, ViewBaseController* controller);
    ~ScrollTableListViewBase() override;

    // buildListHeader(), setListHeaderState(m_typeid, 0), reloadTitle().
    void initListHeader();

    // ----- hooks of a concrete list ------------------------------------------
    // Empties and fills m_Fields. Nothing here.
    virtual void buildListHeader() {}
    // LISTVIEW_COLCOUNT: 2 for list kind 102, 4 for 202, else 3.
    virtual void setcolcount();
    // Drops every request still queued or pending on the market connection
    // and forgets the selected row; a concrete list then sends its request.
    virtual void requestListData(int row, int typeId, int direction, int pos, int num);
    // Empties and fills m_rows from the engine's answer. Nothing here.
    virtual void FillRows() {}
    // Re-requests the page shown (refresh ticks). Nothing here.
    virtual void refresh(int row, int typeId, int direction, int pos, int num);
    // The previous / next page, wrapping around at the ends of the list.
    // Positions never go below 0: an empty list stays at position 0.
    virtual void pageUp();
    virtual void pageDown();
    // Rows per page: 10 with isDetailIfotype, else 30.
    [[nodiscard]] virtual int getCanShowRowCount() const;
    // Title of the list kind (m_row, viewType).
    [[nodiscard]] virtual QString getTitleNameStr() const;
    // A page text such as "1 / 4"; null here.
    [[nodiscard]] virtual QString getPageTitle() const { return QString(); }
    // Back to the first page of the default order, scrolled to the top.
    void reset() override;
    // No rows, total 0; header and body laid out again.
    void clearViewData() override;
    // Lays the body out for the rows and reloads both tables.
    virtual void reloadContents();
    virtual void refreshDisplay();
    [[nodiscard]] virtual int getTitleRowHeight() const;
    [[nodiscard]] int getRowHeight() const;
    // Width of the first column, with per-column widths (dynamic) or not.
    [[nodiscard]] virtual int getonecolWidth(bool dynamic) const;
    // Header layout and title buttons.
    virtual void reloadTitle();
    virtual void setHeaderButtonType(Button* button, const FIELD& field, int curIdx, int fontSize,
                                     bool dynamicCol);

    // ----- widths ----------------------------------------------------------------
    // -1: the width the right-hand columns share; a column: its m_width; any
    // other index: 4 characters.
    [[nodiscard]] int getcolWidth(int column) const;
    // Moves the columns right of the frozen one by a column (step -1 or
    // +1); false when they all fit.
    bool stepColumns(int step);
    // Column 0's per-column width plus every further column's.
    [[nodiscard]] int getAllTitleWidth() const;
    // x of column k inside the right part: the widths of columns 1..k-1.
    [[nodiscard]] int getAllTitleWidhtBeforeIndex(int index) const;
    // Content width of the right part (header and body): at least the
    // visible width, else the columns' total plus 5.
    [[nodiscard]] int getRightContentWidth() const;

    // ----- settings and state ---------------------------------------------------
    void setViewType(int type) { m_viewType = type; }
    [[nodiscard]] int viewType() const { return m_viewType; }
    void setEnableDetailInfo(bool enable) { m_isDetailIfotype = enable; }
    [[nodiscard]] bool isDetailIfotype() const { return m_isDetailIfotype; }
    void setSelEnable(bool enable) { m_isSelEnable = enable; }
    [[nodiscard]] bool isSelEnable() const { return m_isSelEnable; }
    void setFirstColTitle(const QString& title);
    // Kept for callers; does nothing.
    void setTitleArray(const QList<QString>& titles) { Q_UNUSED(titles); }
    // Every column whose sort-field id is `typeId` gets the direction, every
    // other -1.
    void setListHeaderState(int typeId, int direct);
    [[nodiscard]] int getTableRowCount() const { return int(m_rows.size()); }
    // The row at an index; nullptr for -1, an empty list or an index past
    // the rows.
    [[nodiscard]] ItemRowPtr getCurSelRow(int index) const;
    // Entries whose integer value is not 0.
    [[nodiscard]] static int getDspFieldCount(const QList<QVariant>& values);
    // The owner screen's title text (nothing without an owner).
    void setViewTitle(const QString& title);
    // The body scroller cancels and delays content touches and takes
    // touches exclusively.
    void setRScrollVProperty();
    void setHiddenTitle(bool hidden);
    void setScrollTableListContentsOffset(const PointF& offset);
    // Shows "«" / "»" while more columns lie to the left / right of the
    // scroller's view.
    void changeScrollTipStatus(ScrollView* scrollView);
    // Market hours of the list kind: kinds 0-3, 11-14, 17, 21-26 and 101
    // from 08:50 to 15:20 on the exchange's clock (checkUpdateStatus(1)),
    // Hong Kong kinds 30-38 never, others always.
    [[nodiscard]] bool checkIsUpdateStatus() const;
    // Both strips keep their origin and take the rectangle's size.
    void reCalcAnimationPos(const RectF& rect);
    // The header tap: sorts by the button's column (its tag).
    void titleAction(Button* button);

    // The steps of reloadTitle.
    void clearHeaderTitle();
    void addHeaderColItemInfo();
    void setHeaderButtonFrame(Button* button, int curIdx, int fontSize, bool dynamicCol, bool isCurSel);
    void setRHeaderTitleButtons();

    // The page a release at the top (true) or end would load.
    [[nodiscard]] int calcStartPos(bool top) const;
    [[nodiscard]] int calcEndPos(bool top) const;

    // Selection and highlight (slot: position among the rows in view).
    // The tables' own selection is off; this is the list's.
    void didSelectRow(const IndexPath& indexPath);
    using TableViewDelegate::didSelectRow;
    void removeHighlightRow(const IndexPath& slot);

    // ----- table data source and delegate -------------------------------------
    int numberOfRows(TableView& table, int section) override;
    TableViewCell* cellForRow(TableView& table, const IndexPath& indexPath) override;
    qreal heightForRow(TableView& table, const IndexPath& indexPath) override;
    void scrollViewDidScroll(ScrollView& view) override;
    void scrollViewDidEndDragging(ScrollView& view, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(ScrollView& view) override;
    // The wheel at the rows' end (top) turns to the next (previous) page as
    // a pull past it does, one page per turn while none is loading.
    bool wheelScrolled(const PointF& delta) override;
    // PageUp/PageDown on the list: true when it took the key.
    bool pageByKey(bool down);

    // ----- row touches -----------------------------------------------------------
    void tableViewRowTouchBeginAtIndexPath(MYUITableView& tableView, const IndexPath& slot) override;
    void tableViewRowTouchOriginBeginAtIndexPath(MYUITableView& tableView, const IndexPath& row) override;
    void tableViewRowTouchMoveAtIndexPath(MYUITableView& tableView, const IndexPath& slot) override;
    void tableViewRowTouchEndAtIndexPath(MYUITableView& tableView, const IndexPath& slot) override;
    void tableViewRowTouchEndAtOriginIndexPath(MYUITableView& tableView, const IndexPath& row) override;
    // A drag: the row shows pressed no longer and is not opened.
    void tableViewRowTouchCancelled(MYUITableView& tableView) override;

    // ----- market callbacks and the commentary prompt -------------------------
    // The commentary poll (refreshStockRelInfo) on every refresh tick.
    void responseUpdate(Timer& timer) override;
    // Asks for the latest commentary item on ticks of the engine's sixth
    // timer while commentary is on and the owner is on screen; a busy
    // connection defers the request.
    void refreshStockRelInfo(Timer& timer);
    // Shows a commentary item newer than the last shown.
    void responseStockRelInfo(int kind) override;
    // "更多" (0) of the pop-up opens the commentary list screen.
    void clickedButtonAtIndex(AlertView& alert, int index) override;
    [[nodiscard]] AlertView* popRealInfoAlert() const { return m_popRealInfoAlert.data(); }

    // ----- views -------------------------------------------------------------------
    [[nodiscard]] MYUITableView* lTableV() const { return m_LTableV; }
    [[nodiscard]] MYUITableView* rTableV() const { return m_RTableV; }
    [[nodiscard]] ScrollView* rScrollV() const { return m_RScrollV; }
    [[nodiscard]] Toolbar* titleToolBar() const { return m_titleToolBar; }
    [[nodiscard]] View* titleViewL() const { return m_TitleViewL; }
    [[nodiscard]] ScrollView* titleViewR() const { return m_TitleViewR; }
    [[nodiscard]] Button* nameButton() const { return m_Name.data(); }
    [[nodiscard]] ListViewAnimation* topLVA() const { return m_topLVA; }
    [[nodiscard]] ListViewAnimation* bottomLVA() const { return m_bottomLVA; }
    [[nodiscard]] Label* leftTip() const { return m_leftTip; }
    [[nodiscard]] Label* rightTip() const { return m_rightTip; }
    // Everything built for the right header (buttons, marks, captions,
    // separators), in building order.
    [[nodiscard]] QList<View*> headerViews() const;

    // ----- model and request state -------------------------------------------
    [[nodiscard]] const QList<FieldPtr>& fields() const { return m_Fields; }
    [[nodiscard]] const QList<ItemRowPtr>& rows() const { return m_rows; }
    [[nodiscard]] int listKind() const { return m_row; }
    [[nodiscard]] int typeId() const { return m_typeid; }
    [[nodiscard]] int direct() const { return m_direct; }
    [[nodiscard]] int pos() const { return m_pos; }
    [[nodiscard]] int num() const { return m_num; }
    [[nodiscard]] int stockCount() const { return m_stockcount; }
    [[nodiscard]] int flipPageType() const { return m_FlipPageType; }
    [[nodiscard]] int rowIdx() const { return m_rowidx; }
    [[nodiscard]] IndexPath curIndexPath() const { return m_curIndexPath; }
    [[nodiscard]] IndexPath oldIndexPath() const { return m_oldIndexPath; }
    [[nodiscard]] RectF rtList() const { return m_rtList; }
    void setRtList(const RectF& rect) { m_rtList = rect; }
    [[nodiscard]] bool isTitleTwoline() const { return m_isTitleTwoline; }
    void setIsTitleTwoline(bool twoLine) { m_isTitleTwoline = twoLine; }
    [[nodiscard]] bool dynamicColoum() const { return m_dynamicColoum; }
    void setDynamicColoum(bool dynamic) { m_dynamicColoum = dynamic; }
    [[nodiscard]] bool isHorz() const { return m_isHorz; }
    void setIsHorz(bool horz) { m_isHorz = horz; }
    [[nodiscard]] int listViewColCount() const { return m_LISTVIEW_COLCOUNT; }
    void setListViewColCount(int count) { m_LISTVIEW_COLCOUNT = count; }
    [[nodiscard]] int listViewRowCount() const { return m_LISTVIEW_ROWCOUNT; }
    void setListViewRowCount(int count) { m_LISTVIEW_ROWCOUNT = count; }
    [[nodiscard]] bool isShowScrollTip() const { return m_isShowScrollTip; }
    void setShowScrollTip(bool show) { m_isShowScrollTip = show; }
    [[nodiscard]] bool isRecalContentSize() const { return m_isRecalContentSize; }
    void setIsRecalContentSize(bool recalc) { m_isRecalContentSize = recalc; }
    [[nodiscard]] bool isScroll() const { return m_isScroll; }

    // The row highlight colour (blue), the list background (grey 0.063).
    [[nodiscard]] static QColor highlightColor();
    [[nodiscard]] static QColor listBackgroundColor();

protected:
    // A bundle image of the list ("downArrow.png", "upArrow.png",
    // "fieldTag.png", "sepLine.png"), or a drawn stand-in when the bundle
    // has none.
    [[nodiscard]] static Image listImage(const QString& name);
    // The blank, unselectable cell of a row the page does not hold.
    [[nodiscard]] static TableViewCell* emptyCell();
    // Asks for the page of `rows` rows before (`back`) or after the one
    // shown, wrapping around at either end.
    void requestPage(bool back, int rows);
    // Shows both pull strips with the pages they turn to, whether or not
    // the list holds more than a page.
    void showPullIndicators();

    // Model: columns (column 0 first), rows of the page shown, column groups
    // of the two-line header.
    QList<FieldPtr> m_Fields;
    QList<ItemRowPtr> m_rows;
    QList<QList<FieldPtr>> m_TitleArry;

    // Request state: list kind, sort-field id and direction (0 descending,
    // 1 ascending), 0-based position of the first row shown, rows asked for,
    // the list's total, and an extra parameter only concrete lists send.
    int m_row = 0;
    int m_typeid = 0;
    int m_direct = 0;
    int m_pos = 0;
    int m_num = 0;
    int m_stockcount = 0;
    int m_property = 0;
    int m_viewType = 0;
    int m_FlipPageType = 0;
    int m_rowidx = -1;
    IndexPath m_curIndexPath;  // the row under the finger
    IndexPath m_oldIndexPath;  // its slot among the rows in view
    RectF m_rtList;

    // Settings.
    bool m_isDetailIfotype = true;
    bool m_isTitleTwoline = false;
    bool m_dynamicColoum = false;
    bool m_isHorz = false;
    int m_LISTVIEW_COLCOUNT = 3;
    int m_LISTVIEW_ROWCOUNT = 8;
    bool m_isSelEnable = true;
    bool m_isShowScrollTip = true;
    bool m_isRecalContentSize = true;
    bool m_isScroll = false;

private:
    [[nodiscard]] int bodyHeight() const;
    // The content height the pull logic measures for a table: at least the
    // body's height.
    [[nodiscard]] int effectiveContentHeight(const TableView& table) const;
    void updatePullIndicators();
    void followPull(TableView& table);
    void releasePull(TableView& table);
    void flipPage(TableView& table, bool down);
    void endPullDeceleration();
    // Sets the offset only when it differs: setting a scroll view's offset
    // stops its glide.
    static void moveTo(ScrollView* view, const PointF& offset);
    void highlightSlot(int slotRow);
    TableViewCell* leftCell(TableView& table, const ItemRowPtr& row);
    TableViewCell* rightCell(TableView& table, const ItemRowPtr& row);
    void layoutRightColumns(TableViewCell* cell, const ItemRowPtr& row);
    Button* newTitleButton(View* parent);
    void scheduleSelect(const IndexPath& row);
    void scheduleRemoveHighlight(const IndexPath& slot);

    MYUITableView* m_LTableV;
    ScrollView* m_RScrollV;
    MYUITableView* m_RTableV;
    ListViewAnimation* m_topLVA;
    ListViewAnimation* m_bottomLVA;
    Toolbar* m_titleToolBar;
    ScrollView* m_TitleViewR;
    View* m_TitleViewL;
    QPointer<Button> m_Name;
    Label* m_leftTip;
    Label* m_rightTip;
    QList<QPointer<View>> m_btnArray;
    QPointer<AlertView> m_popRealInfoAlert;
};

#pragma once
// WTListViewBase: the drawn grid list of the trading side. It has no
// subviews: it draws a header row, up to a screenful of rows and a
// selection bar into itself, and reads its gestures from raw touches:
// - a vertical swipe longer than a third of the rows area pages (down:
//   previous page, up: next page, wrapping around);
// - a sideways swipe longer than the rows' width over the column count
//   moves the visible columns;
// - a tap on a sortable header column sorts by it (again: the other way);
// - a tap on a row selects it and reports it to the operation target
//   (onClicked with the list and the row as a WTListRowPtr).
// The desktop's keys do the same (keynav): Up and Down walk the rows drawn
// and Enter taps the one chosen, Left and Right move the columns,
// PageUp and PageDown turn the pages, Home and End go to the first and the
// last page.
//
// Sizes come from the last drawing: the client area is divided into
// LISTVIEW_ROWCOUNT rows (11), the header included; the first column is
// 5 x fontsize - 15 wide (6 x fontsize for list kind 102), and the rest of
// the width less 15 is shared by LISTVIEW_COLCOUNT visible columns (3, or 2
// for kind 102). A list must be drawn once before its sizes mean anything;
// before that, and with no rows or columns, taps select nothing.
//
// Subclasses fill m_Fields and m_rows, request pages (their
// requestListData first calls the base's) and may draw their rows
// themselves (drawList).
//
// Main thread only. The list hears the trading engine's replies (WTViewBase).

#include "ui/trade-framework/WTViewBase.h"

#include <QtCore/QList>
#include <QtCore/QMetaType>
#include <QtCore/QString>
#include <QtGui/QColor>

#include <memory>

class GraphicsContext;

class WT_FIELD {
public:
    QString m_title;    // header text
    QColor m_cr;        // header text colour
    int m_width = 0;    // not used by the base
    int m_direct = -1;  // 1 or 0 for the sort column, -1 otherwise
    int index = -1;     // sort-field identifier; -1: cannot be sorted
};
using WTListFieldPtr = std::shared_ptr<WT_FIELD>;

class WT_ITEM {
public:
    QString m_title;
    QColor m_cr;
};

class WT_ITEM_ROW {
public:
    // `count` empty cells; none for 0 or less.
    explicit WT_ITEM_ROW(int count = 0)
    {
        for (int i = 0; i < count; ++i)
            m_items.append(std::make_shared<WT_ITEM>());
    }
    [[nodiscard]] WT_ITEM* item(int column) const
    {
        return column >= 0 && column < m_items.size() ? m_items.at(column).get() : nullptr;
    }

    QString code;
    QString name;
    int pid = 0;
    int stk_type = 0;
    QList<std::shared_ptr<WT_ITEM>> m_items;
};
using WTListRowPtr = std::shared_ptr<WT_ITEM_ROW>;
Q_DECLARE_METATYPE(WTListRowPtr)

// The title of a paged list's screen, "<name> <page> / <pages>". Every list
// names its pages alike: one without rows has no pages and shows "1 / 0".
[[nodiscard]] QString listPageTitle(const QString& name, int page, int pages);
// How many pages `total` rows fill at `pageRows` a page (none for no rows).
[[nodiscard]] int listPageCount(int total, int pageRows);
// Where the last of those pages begins (0 for no rows, or no rows a page).
[[nodiscard]] int listLastPageStart(int total, int pageRows);
// The title of page `page` of a list of `total` rows at `pageRows` a page.
[[nodiscard]] QString listRowsTitle(const QString& name, int total, int page, int pageRows);

// The page a list shows and its page count (none for a list not yet drawn,
// which has no rows a page).
struct ListPages {
    int page = 1;
    int pages = 0;
};

class WTListViewBase : public WTViewBase {
public:
    static constexpr int kNoSwipe = 999;
    static constexpr int kFontSize = 18;
    // A tap may drift this far (points) and stay a tap.
    static constexpr qreal kTapSlack = 5;

    WTListViewBase(const RectF& frame, ViewController* controller);

    // No selection, first columns, first record; redraw.
    void reset() override;
    // No rows; redraw.
    void clearViewData() override;
    void setListHeaderState(int typeId, int direct);

    // ----- hooks
    virtual void buildListHeader() {}
    virtual void FillRows() {}
    virtual void setcolcount();
    [[nodiscard]] QString getTitle() const override { return QString(); }
    // Empties the rows, drops the trading engine's queued requests and the
    // selection; a subclass then sends its request.
    virtual void requestListData(int row, int typeId, int direction, int pos, int num);
    virtual void pageUp();
    virtual void pageDown();
    // The first page, or the last one; false when it is shown already.
    bool pageToEnd(bool last);
    // The records a page holds: the rows drawn, unless the list asks for
    // pages of its own size.
    [[nodiscard]] virtual int pageSize() const { return getCanShowRowCount(); }
    // The scrolled columns moved by one (Left -1, Right +1) as a drag moves
    // them; false at their end.
    bool stepColumns(int step);
    virtual void drawHeader(GraphicsContext& context, const RectF& rect);
    virtual void drawList(GraphicsContext& context, const RectF& rect);
    virtual void drawCursor(GraphicsContext& context, const RectF& rect);
    // The market engine's list callback: nothing here.
    virtual void responseList(int kind) { Q_UNUSED(kind); }

    // ----- sizes (from the last drawing)
    [[nodiscard]] int getRowHeight() const;
    [[nodiscard]] int getCanShowRowCount() const;
    [[nodiscard]] int getonecolWidth() const;
    [[nodiscard]] int getcolWidth() const;

    // ----- hit testing and gestures
    // The row at an index; nullptr for -1 or an index outside the rows.
    [[nodiscard]] WTListRowPtr getCurSelRow(int row) const;
    // The row under a point; -1 for none.
    [[nodiscard]] int calcCurSel(const PointF& point) const;
    // The scrolled column under a header point; -1 for none.
    [[nodiscard]] int ptInHeader(const PointF& point) const;
    // 1 swipe down, 0 swipe up, 999 none (from the recorded points).
    [[nodiscard]] int judgeTouchPageUpDownOperation() const;
    // 2 finger moved right, 3 moved left, 999 none; a swipe moves the
    // reference point to the last moved point.
    int judgeTouchMoveLeftRightOperation();
    // The header text of a column: "↑" or "↓" before the sort column's title.
    [[nodiscard]] QString headerTitleOf(int column) const;
    // Stores the total and gives the page shown and the page count.
    ListPages pagesOf(int total);
    // Stores the total and gives "<title> <page> / <pages>".
    QString getTitle(int total, const QString& title);

    void drawRect(GraphicsContext& context, const RectF& rect) override;
    void touchesBegan(const TouchSet& touches, const TouchEvent& event) override;
    void touchesMoved(const TouchSet& touches, const TouchEvent& event) override;
    void touchesEnded(const TouchSet& touches, const TouchEvent& event) override;

    // The touch steps at points in the list's coordinates.
    void touchBeganAt(const PointF& point);
    void touchMovedAt(const PointF& point);
    void touchEndedAt(const PointF& point);

    // ----- what subclasses, screens and tests use
    QList<WTListFieldPtr> m_Fields;
    QList<WTListRowPtr> m_rows;
    int LISTVIEW_ROWCOUNT = 11;
    int LISTVIEW_COLCOUNT = 3;
    int m_row = 0;
    int m_typeid = 1;
    int m_direct = 0;
    int m_pos = 0;
    int m_num = 0;
    int m_stockcount = 0;
    int m_colindex = 0;
    int m_rowidx = -1;
    RectF rtCliect;
    RectF rtHeader;
    RectF rtList;
    PointF startTouchPosition;
    PointF movebeginTouchPosition;
    PointF moveendTouchPosition;
    PointF endTouchPosition;

    // Colours: the header's base line, the selection bar.
    [[nodiscard]] static QColor baseLineColor();
    [[nodiscard]] static QColor cursorColor();

protected:
    // The x of scrolled column j in a rectangle starting at x.
    [[nodiscard]] qreal columnX(qreal x, int column) const;
    // The last scrolled column shown, plus one.
    [[nodiscard]] int visibleColumnEnd() const;
};

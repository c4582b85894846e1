#pragma once
// MYUITableView: the table of the market grid list. It reports every touch
// on its rows to its operation (the list) before the table handles it, so
// that the list can highlight the same row in its two tables and select
// rows itself.
//
// Two index paths are reported: the true row under the finger ("Origin"
// callbacks) and the visible slot, the row's position among the rows in
// view: the touch y minus rowHeight x (vertical offset / rowHeight,
// truncated), looked up as a row. Either may be invalid (no row there).
//
// Touches reach the table through its cells: a cell of the list derives
// from MYUITableViewCell<Cell>, which hands each touch to its table first.
// Touches on the table outside any row are reported too.
//
// A touch that moves further than a tap may (a drag, whether or not it
// scrolls anything) or that a scrolling view takes over is no tap: the
// operation is told once that it was cancelled, and its end is not reported.
//
// The operation is not owned; attach(nullptr) detaches it. Main thread only.

#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

class MYUITableView;

// The receiver of a MYUITableView's row touches; all required, in the order
// a touch produces them (begin: origin then slot; end: origin then slot, or
// instead of the end, once, the cancel of a drag).
class tableViewRowTouchProcess {
public:
    virtual ~tableViewRowTouchProcess() = default;
    virtual void tableViewRowTouchBeginAtIndexPath(MYUITableView& tableView, const IndexPath& slot) = 0;
    virtual void tableViewRowTouchOriginBeginAtIndexPath(MYUITableView& tableView, const IndexPath& row) = 0;
    virtual void tableViewRowTouchMoveAtIndexPath(MYUITableView& tableView, const IndexPath& slot) = 0;
    virtual void tableViewRowTouchEndAtIndexPath(MYUITableView& tableView, const IndexPath& slot) = 0;
    virtual void tableViewRowTouchEndAtOriginIndexPath(MYUITableView& tableView, const IndexPath& row) = 0;
    virtual void tableViewRowTouchCancelled(MYUITableView& tableView) = 0;
};

class MYUITableView : public TableView {
public:
    // No operation; separator lines run from the left edge.
    explicit MYUITableView(const RectF& frame = RectF(), Style style = Style::Plain);

    [[nodiscard]] tableViewRowTouchProcess* operation() const { return m_operation; }
    void attach(tableViewRowTouchProcess* operation) { m_operation = operation; }

    // The true row and the visible slot at a point in content coordinates.
    [[nodiscard]] IndexPath rowAtPoint(const PointF& point) const;
    [[nodiscard]] IndexPath slotAtPoint(const PointF& point) const;

    // Reports of a touch in a row; the cells call these before their own
    // handling.
    void reportTouchBegan(const Touch& touch);
    void reportTouchMoved(const Touch& touch);
    void reportTouchEnded(const Touch& touch);
    void reportTouchCancelled();

    void touchesBegan(const TouchSet& touches, const TouchEvent& event) override;
    void touchesMoved(const TouchSet& touches, const TouchEvent& event) override;
    void touchesEnded(const TouchSet& touches, const TouchEvent& event) override;
    void touchesCancelled(const TouchSet& touches, const TouchEvent& event) override;

    // How far a tap may move (the distance at which a scroll view pans).
    static constexpr qreal kTapSlop = 8;

private:
    tableViewRowTouchProcess* m_operation = nullptr;
    PointF m_touchStart;         // in window coordinates
    bool m_touchDragged = false;  // the touch went past the slop or was taken over
};

// A cell of a MYUITableView: reports its touches to its table, then handles
// them as Cell does.
template <typename Cell>
class MYUITableViewCell : public Cell {
public:
    using Cell::Cell;

    void touchesBegan(const TouchSet& touches, const TouchEvent& event) override
    {
        if (MYUITableView* table = myTable(); table && !touches.isEmpty())
            table->reportTouchBegan(touches.first());
        Cell::touchesBegan(touches, event);
    }
    void touchesMoved(const TouchSet& touches, const TouchEvent& event) override
    {
        if (MYUITableView* table = myTable(); table && !touches.isEmpty())
            table->reportTouchMoved(touches.first());
        Cell::touchesMoved(touches, event);
    }
    void touchesEnded(const TouchSet& touches, const TouchEvent& event) override
    {
        if (MYUITableView* table = myTable(); table && !touches.isEmpty())
            table->reportTouchEnded(touches.first());
        Cell::touchesEnded(touches, event);
    }
    void touchesCancelled(const TouchSet& touches, const TouchEvent& event) override
    {
        if (MYUITableView* table = myTable())
            table->reportTouchCancelled();
        Cell::touchesCancelled(touches, event);
    }

private:
    [[nodiscard]] MYUITableView* myTable() const { return dynamic_cast<MYUITableView*>(this->tableView()); }
};

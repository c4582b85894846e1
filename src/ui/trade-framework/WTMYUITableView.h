#pragma once
// WTMYUITableView: a table of the paged grid list that reports touches on
// its rows to the list before handling them, so that the list can
// highlight a row in both of its tables and select rows itself.
//
// A touch that begins on a row starts a row touch (began reported with
// that row); when it drifts by 0.2 of the row's height or more, sideways
// or up or down (off the rows too), or a scroll view takes the touch over,
// the row touch is cancelled (moved reported once, with the row it began
// on); when it ends still selected on the row it began on, ended is
// reported with that row, and anywhere else it is cancelled.
//
// Touches reach the table through its cells: a cell of the list derives
// from WTMYUITableViewCell<Cell>, which hands each touch to its table first.
//
// Main thread only; the operation is not owned.

#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Touch.h"

class WTMYUITableView;

class WTtableViewRowTouchProcess {
public:
    virtual ~WTtableViewRowTouchProcess() = default;
    virtual void tableViewRowTouchBeginAtIndexPath(WTMYUITableView& tableView, const IndexPath& indexPath) = 0;
    virtual void tableViewRowTouchMoveAtIndexPath(WTMYUITableView& tableView, const IndexPath& indexPath) = 0;
    virtual void tableViewRowTouchEndAtIndexPath(WTMYUITableView& tableView, const IndexPath& indexPath) = 0;
};

class WTMYUITableView : public TableView {
public:
    // The share of a row's height a touch may drift and stay a row touch.
    static constexpr qreal kDriftShare = 0.2;

    explicit WTMYUITableView(const RectF& frame = RectF());

    [[nodiscard]] WTtableViewRowTouchProcess* operation() const { return m_operation; }
    void attach(WTtableViewRowTouchProcess* operation) { m_operation = operation; }
    [[nodiscard]] PointF startPoint() const { return m_startPoint; }
    [[nodiscard]] bool isSelected() const { return m_isSelected; }

    // The row touch at a point in the table's content coordinates.
    void rowTouchBegan(const PointF& point);
    void rowTouchMoved(const PointF& point);
    void rowTouchEnded(const PointF& point);
    void rowTouchCancelled();

    void touchesBegan(const TouchSet& touches, const TouchEvent& event) override;
    void touchesMoved(const TouchSet& touches, const TouchEvent& event) override;
    void touchesEnded(const TouchSet& touches, const TouchEvent& event) override;
    void touchesCancelled(const TouchSet& touches, const TouchEvent& event) override;

private:
    WTtableViewRowTouchProcess* m_operation = nullptr;
    PointF m_startPoint;
    bool m_isSelected = false;
};

// A cell of a WTMYUITableView: reports its touches to its table, then
// handles them as Cell does.
template <typename Cell>
class WTMYUITableViewCell : public Cell {
public:
    using Cell::Cell;

    void touchesBegan(const TouchSet& touches, const TouchEvent& event) override
    {
        if (WTMYUITableView* table = myTable(); table && !touches.isEmpty())
            table->rowTouchBegan(touches.first().locationInView(table));
        Cell::touchesBegan(touches, event);
    }
    void touchesMoved(const TouchSet& touches, const TouchEvent& event) override
    {
        if (WTMYUITableView* table = myTable(); table && !touches.isEmpty())
            table->rowTouchMoved(touches.first().locationInView(table));
        Cell::touchesMoved(touches, event);
    }
    void touchesEnded(const TouchSet& touches, const TouchEvent& event) override
    {
        if (WTMYUITableView* table = myTable(); table && !touches.isEmpty())
            table->rowTouchEnded(touches.first().locationInView(table));
        Cell::touchesEnded(touches, event);
    }
    void touchesCancelled(const TouchSet& touches, const TouchEvent& event) override
    {
        if (WTMYUITableView* table = myTable())
            table->rowTouchCancelled();
        Cell::touchesCancelled(touches, event);
    }

private:
    [[nodiscard]] WTMYUITableView* myTable() const { return dynamic_cast<WTMYUITableView*>(this->tableView()); }
};

/*
 * Passes the first touch of each event to the report functions, then hands the event on to
 * TableView. A gesture is tracked by its start point and a dragged flag. A begin with an operation
 * attached resets both; a cancel or a long move raises the flag, which silences moves and the end
 * until the next such begin.
 */
#include "ui/shell/MYUITableView.h"

#include <QtCore/QPointer>

#include <cmath>

MYUITableView::MYUITableView(const RectF& frame, Style style) : TableView(frame, style)
{
    setSeparatorInset(EdgeInsets{});
}

IndexPath MYUITableView::rowAtPoint(const PointF& point) const
{
    return indexPathForRowAtPoint(point);
}

IndexPath MYUITableView::slotAtPoint(const PointF& point) const
{
    const qreal height = rowHeight();
    if (height <= 0)
        return IndexPath();
    // With rows 44 high and an offset of 100, two whole rows are scrolled off, so a touch at y 150
    // (row 3) is looked up at 62, slot 1.
    const qreal scrolledRows = std::trunc(contentOffset().y() / height);
    return indexPathForRowAtPoint(PointF(point.x(), point.y() - height * scrolledRows));
}

void MYUITableView::reportTouchBegan(const Touch& touch)
{
    if (!m_operation)
        return;
    // Window coordinates, so content scrolling under a still finger does not count as movement.
    m_touchStart = touch.locationInView(nullptr);
    m_touchDragged = false;
    const QPointer<MYUITableView> self = this;
    const PointF at = touch.locationInView(this);
    m_operation->tableViewRowTouchOriginBeginAtIndexPath(*this, rowAtPoint(at));
    // The callback may have destroyed the table or detached the operation.
    if (!self || !m_operation)
        return;
    // A begin without a slot is dropped, whereas moves and ends pass an invalid slot on.
    const IndexPath slot = slotAtPoint(at);
    if (slot.isValid())
        m_operation->tableViewRowTouchBeginAtIndexPath(*this, slot);
}

void MYUITableView::reportTouchMoved(const Touch& touch)
{
    if (!m_operation || m_touchDragged)
        return;
    const PointF moved = touch.locationInView(nullptr) - m_touchStart;
    // Each axis is tested alone: a move of (7, 7) is still a tap, (8, 0) is not.
    if (std::abs(moved.x()) >= kTapSlop || std::abs(moved.y()) >= kTapSlop) {
        reportTouchCancelled();
        return;
    }
    m_operation->tableViewRowTouchMoveAtIndexPath(*this, slotAtPoint(touch.locationInView(this)));
}

void MYUITableView::reportTouchCancelled()
{
    if (m_touchDragged)
        return;
    // Raised before the callback, so a cancel arriving during it is not reported twice.
    m_touchDragged = true;
    if (m_operation)
        m_operation->tableViewRowTouchCancelled(*this);
}

void MYUITableView::reportTouchEnded(const Touch& touch)
{
    if (!m_operation || m_touchDragged)
        return;
    const QPointer<MYUITableView> self = this;
    const PointF at = touch.locationInView(this);
    m_operation->tableViewRowTouchEndAtOriginIndexPath(*this, rowAtPoint(at));
    if (!self || !m_operation)
        return;
    m_operation->tableViewRowTouchEndAtIndexPath(*this, slotAtPoint(at));
}

void MYUITableView::touchesBegan(const TouchSet& touches, const TouchEvent& event)
{
    if (!touches.isEmpty())
        reportTouchBegan(touches.first());
    TableView::touchesBegan(touches, event);
}

void MYUITableView::touchesMoved(const TouchSet& touches, const TouchEvent& event)
{
    if (!touches.isEmpty())
        reportTouchMoved(touches.first());
    TableView::touchesMoved(touches, event);
}

void MYUITableView::touchesEnded(const TouchSet& touches, const TouchEvent& event)
{
    if (!touches.isEmpty())
        reportTouchEnded(touches.first());
    TableView::touchesEnded(touches, event);
}

void MYUITableView::touchesCancelled(const TouchSet& touches, const TouchEvent& event)
{
    reportTouchCancelled();
    TableView::touchesCancelled(touches, event);
}

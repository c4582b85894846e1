/*
 * Follows one row touch from its start to a single ended or cancelled report. m_isSelected marks
 * the touch as live, and m_startPoint is what each later step uses to find the row again. The
 * touch handlers do this tracking first and then pass the event to TableView.
 */
#include "ui/trade-framework/WTMYUITableView.h"

#include <QtCore/QPointer>

#include <cmath>

WTMYUITableView::WTMYUITableView(const RectF& frame) : TableView(frame, Style::Plain)
{
    setSeparatorInset(EdgeInsets{});
}

void WTMYUITableView::rowTouchBegan(const PointF& point)
{
    // Set even when the point is on no row; the later steps then run but report nothing, as the
    // row is invalid.
    m_isSelected = true;
    m_startPoint = point;
    const IndexPath row = indexPathForRowAtPoint(point);
    if (row.isValid() && m_operation)
        m_operation->tableViewRowTouchBeginAtIndexPath(*this, row);
}

void WTMYUITableView::rowTouchMoved(const PointF& point)
{
    if (!m_isSelected)
        return;
    const IndexPath row = indexPathForRowAtPoint(m_startPoint);
    // A touch that began under the last row drifts by the rows' height.
    const qreal height = row.isValid() ? rectForRowAtIndexPath(row).height() : rowHeight();
    // For a row 40 high the limit is 8: a drift of 7 on both axes keeps the touch, 8 on either one
    // cancels it.
    const qreal drift = kDriftShare * height;
    if (std::abs(point.x() - m_startPoint.x()) >= drift || std::abs(point.y() - m_startPoint.y()) >= drift)
        rowTouchCancelled();
}

void WTMYUITableView::rowTouchEnded(const PointF& point)
{
    if (!m_isSelected)
        return;
    const IndexPath row = indexPathForRowAtPoint(m_startPoint);
    if (indexPathForRowAtPoint(point) != row) {
        rowTouchCancelled();
        return;
    }
    // Cleared before the callback, so a cancel arriving from inside it finds no live touch and
    // reports nothing more.
    m_isSelected = false;
    if (row.isValid() && m_operation)
        m_operation->tableViewRowTouchEndAtIndexPath(*this, row);
}

void WTMYUITableView::rowTouchCancelled()
{
    // Makes repeated cancels harmless: after a drift has cancelled the touch, a later end or
    // cancel is ignored.
    if (!m_isSelected)
        return;
    m_isSelected = false;
    const IndexPath row = indexPathForRowAtPoint(m_startPoint);
    if (row.isValid() && m_operation)
        m_operation->tableViewRowTouchMoveAtIndexPath(*this, row);
}

void WTMYUITableView::touchesBegan(const TouchSet& touches, const TouchEvent& event)
{
    if (!touches.isEmpty())
        rowTouchBegan(touches.first().locationInView(this));
    TableView::touchesBegan(touches, event);
}

void WTMYUITableView::touchesMoved(const TouchSet& touches, const TouchEvent& event)
{
    if (!touches.isEmpty())
        rowTouchMoved(touches.first().locationInView(this));
    TableView::touchesMoved(touches, event);
}

void WTMYUITableView::touchesEnded(const TouchSet& touches, const TouchEvent& event)
{
    if (!touches.isEmpty())
        rowTouchEnded(touches.first().locationInView(this));
    TableView::touchesEnded(touches, event);
}

void WTMYUITableView::touchesCancelled(const TouchSet& touches, const TouchEvent& event)
{
    rowTouchCancelled();
    TableView::touchesCancelled(touches, event);
}

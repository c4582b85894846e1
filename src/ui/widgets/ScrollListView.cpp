/*
 * Draws a table's grid and the tapped row's cursor around texts that a subclass paints through its
 * hooks. drawRect() asks the hooks for data, row count and rectangle, stores the rectangle in
 * m_rtreal, and paints grid, header, cursor and rows. A finished touch is turned into a row index,
 * kept in m_selindex, and the redraw it requests shows the cursor there.
 */
#include "ui/widgets/ScrollListView.h"

#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Touch.h"
#include "ui/shell/Gdip.h"
#include "ui/shell/Palette.h"
#include "ui/shell/UtilView.h"

ScrollListView::ScrollListView(const RectF& frame, ViewBaseController* controller)
    : ViewBase(frame, controller)
{
}

ScrollListView::~ScrollListView()
{
    m_onviewsize = nullptr;
}

QColor ScrollListView::gridColor()
{
    return palette::kChartGrid;
}

QColor ScrollListView::cursorColor()
{
    return palette::kListCursor;
}

RectF ScrollListView::getRealRect()
{
    return RectF();
}

QVariant ScrollListView::getData() const
{
    return QVariant();
}

int ScrollListView::getDataCount() const
{
    return 0;
}

void ScrollListView::drawHeadr(GraphicsContext* context, const RectF& rt)
{
    Q_UNUSED(context);
    Q_UNUSED(rt);
}

void ScrollListView::drawData(GraphicsContext* context, const RectF& rt)
{
    Q_UNUSED(context);
    Q_UNUSED(rt);
}

int ScrollListView::getRowHeight() const
{
    return UtilView::GetSysFontHeight();
}

void ScrollListView::responseNoData()
{
}

void ScrollListView::drawAsix(GraphicsContext* context, const RectF& rt)
{
    const int n = getDataCount();
    const int rh = getRowHeight();
    const QColor color = gridColor();
    // Each line sits 1 point below its row's top; the bottom line is pulled
    // back inside the last row.
    for (int i = 0; i <= n + 1; ++i) {
        // With n = 3 and rows of 20 from y = 0 the lines fall at 1, 21, 41 and 61, and the bottom
        // one at 80.
        qreal y = rt.y() + qreal(i) * rh + 1;
        if (i == n + 1)
            y -= 1;
        const PointF pts[2] = {PointF(rt.x(), y), PointF(rt.x() + rt.width(), y)};
        Gdip::drawLine(context, pts, 2, color, 1);
    }
    const int columns = qMax(1, m_colcount);
    // Columns are whole points wide and the last one takes the remainder, since its line is set at
    // the right edge. A width of 300 with 6 columns gives 49, so lines at 0, 49 and on to 245,
    // then 299.
    const int cw = int((rt.width() - 2) / columns);
    const qreal bottom = rt.y() + qreal(n + 1) * rh;
    for (int j = 0; j <= columns; ++j) {
        const qreal x = j == columns ? rt.x() + rt.width() - 1 : rt.x() + qreal(j) * cw;
        const PointF pts[2] = {PointF(x, rt.y()), PointF(x, bottom)};
        Gdip::drawLine(context, pts, 2, color, 1);
    }
}

void ScrollListView::drawCursor(GraphicsContext* context)
{
    if (m_selindex == -1)
        return;
    const int rh = getRowHeight();
    const RectF cursor(m_rtreal.x(), m_rtreal.y() + rh + qreal(m_selindex) * rh + 1, m_rtreal.width(),
                       qMax(0, rh - 2));
    Gdip::fillRect(context, cursor, cursorColor());
}

int ScrollListView::caclCurSel(const PointF& point) const
{
    const int rh = getRowHeight();
    if (rh <= 0 || point.y() <= rh)
        return -1;
    // With rows of 20, y = 21 to 39 gives row 0 and y = 40 gives row 1.
    return int((point.y() - rh) / rh);
}

void ScrollListView::onclicked()
{
    if (ViewOperation* receiver = operation())
        receiver->onClicked(this, QVariant());
}

void ScrollListView::touchesEnded(const TouchSet& touches, const TouchEvent& event)
{
    Q_UNUSED(event);
    if (touches.isEmpty())
        return;
    // A tap on the header gives -1, which removes the cursor.
    m_selindex = caclCurSel(touches.first().locationInView(this));
    setNeedsDisplay();
}

void ScrollListView::drawRect(GraphicsContext& context, const RectF& rect)
{
    Q_UNUSED(rect);
    GraphicsContext* gc = &context;
    if (isnodata()) {
        const RectF real = getRealRect();
        drawnoDatatext(gc, RectF(real.x(), real.y(), real.width(), getRowHeight()));
        return;
    }
    if (!getData().isValid() || getDataCount() <= 0)
        return;
    const RectF real = getRealRect();
    // Must be set before drawCursor(), which places the row by it.
    m_rtreal = real;
    drawAsix(gc, real);
    drawHeadr(gc, real);
    // After the grid but before the data, so the fill does not hide the row's texts.
    drawCursor(gc);
    drawData(gc, real);
}

/*
 * Paints a chart cursor in one colour on a clear background, as a single bar or as stored
 * sections, and follows a point by shifting the view's frame along one axis.
 */
#include "ui/widgets/cursorView.h"

#include "platform/ui/Button.h"
#include "platform/ui/UiColor.h"
#include "ui/shell/Gdip.h"

namespace {

constexpr double kMoveDuration = 0.01;  // seconds

} // namespace

// The bar width is fixed here and does not follow later frame changes. A frame 3 wide gives 2, so
// the bar spans x 0.5 to 3.
cursorView::cursorView(const RectF& frame, const QColor& color)
    : View(frame), m_color(color), m_cursorWidth(int(frame.width() - 1))
{
    setBackgroundColor(clearColor());
    setOpaque(false);
}

void cursorView::drawRect(GraphicsContext& context, const RectF& rect)
{
    drawCursor(&context, rect);
}

void cursorView::drawCursor(GraphicsContext* context, const RectF& rt)
{
    if (!context)
        return;
    if (!m_dataArray) {
        Gdip::fillRect(context, RectF(rt.x() + 0.5, rt.y(), m_cursorWidth + 0.5, rt.height() - 1), m_color);
        return;
    }
    // Section rectangles are used as stored; rt neither offsets nor limits them.
    for (const cursorSection& section : *m_dataArray)
        Gdip::fillRect(context, section.rt(), m_color);
}

void cursorView::setcursorViewMove(const PointF& point, bool direct, bool animate)
{
    RectF moved = frame();
    if (direct)
        moved.moveLeft(point.x());
    else
        moved.moveTop(point.y());
    if (!animate) {
        setFrame(moved);
        return;
    }
    View::animate(kMoveDuration, [this, moved] { setFrame(moved); }, {}, AnimationCurve::Linear);
}

/*
 * Forwards the charts' shared strokes to Gdip, choosing the dashed or solid call.
 */
#include "ui/charts/ChartStyle.h"

#include "ui/shell/Gdip.h"

void ChartStyle::line(GraphicsContext* context, qreal x0, qreal y0, qreal x1, qreal y1, bool dashed,
                      const QColor& color, float width)
{
    const PointF pts[2] = {PointF(x0, y0), PointF(x1, y1)};
    if (dashed)
        Gdip::drawDashLine(context, pts, 2, color, width);
    else
        Gdip::drawLine(context, pts, 2, color, width);
}

void ChartStyle::outline(GraphicsContext* context, const RectF& rt, const QColor& color)
{
    // The height loses the point the top moves down, so the lower edge stays at rt's bottom.
    Gdip::drawRect(context, RectF(rt.x(), rt.y() + 1, rt.width() - 1, rt.height() - 1), color);
}

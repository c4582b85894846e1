/*
 * Places each line at an exact fraction of the box, as qreal arithmetic rounds nothing to whole
 * points; 2 columns give one vertical at half the width.
 */
#include "ui/features/AxisGrid.h"

#include "ui/charts/ChartStyle.h"

void AxisGrid::drawDashedLines(GraphicsContext* context, const RectF& box, const QColor& color, int firstRow,
                               int columns)
{
    const qreal x = box.x(), y = box.y(), w = box.width(), h = box.height();
    for (int k = firstRow; k <= 3; ++k) {
        const qreal yk = y + h * k / 4;
        ChartStyle::line(context, x, yk, x + w, yk, true, color);
    }
    for (int k = 1; k < columns; ++k) {
        const qreal xk = x + w * k / columns;
        ChartStyle::line(context, xk, y, xk, y + h, true, color);
    }
}

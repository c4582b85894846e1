/*
 * Draws two captions side by side, strVal1 from the left edge and strVal2 from the middle, reading
 * the public fields at draw time, so a changed text or colour shows at the next redraw.
 */
#include "ui/charts/L2TechView.h"

#include "ui/charts/ChartStyle.h"
#include "ui/charts/ChartText.h"

L2TechView::L2TechView(const RectF& frame) : View(frame), clr1(ChartStyle::kWhite), clr2(ChartStyle::kWhite)
{
    setBackgroundColor(Qt::transparent);
    setOpaque(false);
}

void L2TechView::drawRect(GraphicsContext& context, const RectF& rect)
{
    Q_UNUSED(rect);
    const qreal w = bounds().width();
    const qreal h = bounds().height();
    ChartText::draw(&context, false, fontsize, true, strVal1, RectF(0, 0, w / 2, h), TextAlignment::Left, clr1);
    ChartText::draw(&context, false, fontsize, true, strVal2, RectF(w / 2, 0, w / 2, h), TextAlignment::Left, clr2);
}

/*
 * Draws one shape per view, picked in drawRect() by the type number set beforehand. Of the shape
 * methods here the trapezoid's is the one that paints: it fills a clipped gradient, then strokes
 * the four borders and, if asked, a highlight over them. The colour setters just store their
 * values, which the next drawRect() picks up.
 */
#include "ui/widgets/PolygonView.h"

#include "platform/ui/GraphicsContext.h"
#include "ui/shell/Gdip.h"
#include "ui/shell/Palette.h"

PolygonView::PolygonView(const RectF& frame, ViewBaseController* controller) : ViewBase(frame, controller) {}

void PolygonView::setBorderColor(const QColor& topClr, const QColor& bottomClr, const QColor& leftClr,
                                 const QColor& rightClr)
{
    m_topBorderClr = topClr;
    m_bottomBorderClr = bottomClr;
    m_lefBorderClr = leftClr;
    m_rightBorderClr = rightClr;
}

void PolygonView::setFillColor(const QColor& color1, const QColor& color2)
{
    m_fillClr1 = color1;
    m_fillClr2 = color2;
}

void PolygonView::drawRect(GraphicsContext& context, const RectF& rect)
{
    switch (m_polygonType) {
    case Triangle:
        drawTriangle(&context, rect);
        break;
    case Rectangle:
        drawRectangle(&context, rect);
        break;
    case Trapezoid:
        drawTrapeZoidal(&context, rect);
        break;
    case Circle:
        drawCircle(&context, rect);
        break;
    case Sector:
        drawSector(&context, rect);
        break;
    default:
        break;
    }
}

// The other shapes have never been drawn by any screen; they stay empty.
void PolygonView::drawTriangle(GraphicsContext*, const RectF&) {}
void PolygonView::drawRectangle(GraphicsContext*, const RectF&) {}
void PolygonView::drawCircle(GraphicsContext*, const RectF&) {}
void PolygonView::drawSector(GraphicsContext*, const RectF&) {}

void PolygonView::drawTrapeZoidal(GraphicsContext* context, const RectF& rect)
{
    if (!context)
        return;
    const qreal W = rect.width();
    const qreal H = rect.height();
    // k is the slant: the whole points by which the top corners are set in, half the height
    // rounded down, so H = 31 gives 15. With W = 100 the top edge then runs from 15 to 85. In a
    // view narrower than 2k the top corners would cross over.
    const qreal k = int(H / 2);
    // The top edge is about k narrower than the bottom on each side.
    const PointF outline[13] = {{k + 1, 2},           {W / 2, 2},         {W - k - 2, 2}, {W - k - 1, 2},
                                {W - k, 3},           {W - 1 - k / 2, H / 2}, {W - 2, H - 4}, {W - 1, H - 3},
                                {W / 2, H - 3},       {1, H - 3},         {2, H - 4},     {k / 2 + 1, H / 2},
                                {k + 1, 2}};
    // The gradient is filled as a rectangle, so the outline is set as the clip first. Restoring
    // the state lifts the clip; otherwise the border lines below, which run outside the outline,
    // would be cut off.
    context->saveGState();
    context->beginPath();
    context->addLines(outline, 13);
    context->closePath();
    context->clip();
    const QColor fill[2] = {m_fillClr1, m_fillClr2};
    Gdip::fillGradientRect(context, RectF(0, 0, W, H), fill, 2);
    context->restoreGState();

    const PointF top[2] = {{k, 1}, {W - k, 1}};
    Gdip::drawLine(context, top, 2, m_topBorderClr, 2);
    const PointF right[2] = {{W - k, 2}, {W, H}};
    Gdip::drawLine(context, right, 2, m_rightBorderClr, 1);
    const PointF left[2] = {{k, 2}, {0, H}};
    Gdip::drawLine(context, left, 2, m_lefBorderClr, 1);
    const PointF bottom[2] = {{0, H - 3}, {W, H - 3}};
    Gdip::drawLine(context, bottom, 2, m_bottomBorderClr, 3);

    // Drawn last so that it lies over the borders.
    if (m_isHighlight) {
        const PointF highlight[5] = {{k + 1, 1}, {W - k, 1}, {W - 1, H - 1}, {1, H - 1}, {k + 1, 1}};
        Gdip::drawLine(context, highlight, 5, palette::kShapeHighlight, 1.5f);
    }
}

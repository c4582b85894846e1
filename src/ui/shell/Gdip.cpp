/*
 * Draws shapes, smoothed lines, gradients, text and images on a GraphicsContext. The shape, line
 * and image operations open a StateScope first, change colour, clip or transform inside it, and
 * get the caller's state back when it closes. The pending path outlives that scope: line strokes
 * pick it up, while the polygon fills start a new one. The text operations choose a font, shorten
 * or centre where asked, and end in one shared helper that works without a scope. Their forms
 * without a context use the current one.
 */
#include "ui/shell/Gdip.h"

#include "platform/ui/Fonts.h"
#include "platform/ui/GraphicsContext.h"
#include "ui/shell/UtilView.h"

#include <QtCore/QList>
#include <QtCore/QtMath>

namespace {

// Saves the graphics state for the scope of one toolbox operation.
class StateScope {
public:
    explicit StateScope(GraphicsContext& context) : m_context(context) { m_context.saveGState(); }
    // Saves the state, then turns antialiasing on or off for the operation.
    StateScope(GraphicsContext& context, bool antialias) : StateScope(context)
    {
        // The delegated constructor has already saved the state, so this switch is undone with
        // everything else when the scope ends.
        m_context.setShouldAntialias(antialias);
    }
    ~StateScope()
    {
        // Flushed while the operation's own state is still set; the restore comes last and pairs
        // with the one save in the constructor.
        m_context.flush();
        m_context.restoreGState();
    }
    // Not copyable: a second object would restore the same saved state twice and unbalance the
    // context's stack.
    StateScope(const StateScope&) = delete;
    StateScope& operator=(const StateScope&) = delete;

private:
    GraphicsContext& m_context;
};

void setStrokeRGBA(GraphicsContext& context, const QColor& color)
{
    float r = 0, g = 0, b = 0, a = 0;
    // getRgbF() converts colours held in another model, such as HSV, to RGB first. QColor(255, 0,
    // 0, 51) gives 1, 0, 0 and alpha 0.2.
    color.getRgbF(&r, &g, &b, &a);
    context.setStrokeColor(r, g, b, a);
}

void setFillRGBA(GraphicsContext& context, const QColor& color)
{
    float r = 0, g = 0, b = 0, a = 0;
    color.getRgbF(&r, &g, &b, &a);
    context.setFillColor(r, g, b, a);
}

// Fills the polygon through the points, antialiased.
void fillClosedLines(GraphicsContext& context, const PointF* pts, int count, const QColor& clr)
{
    context.setShouldAntialias(true);
    context.setFillColor(clr);
    // Starts a new path, so that an outline left pending by drawRoundRect() is not filled along
    // with the polygon.
    context.beginPath();
    context.addLines(pts, count);
    context.closePath();
    context.fillPath();
}

// The smoothed line of the charts, appended to the current path.
void addSmoothedLine(GraphicsContext& context, const PointF* pts, int count, bool move)
{
    // Without the move the line continues from the current point, which lets fillGradientPolygon()
    // keep its area in one closed outline.
    if (move)
        context.moveToPoint(pts[0].x(), pts[0].y());
    // Each point is the control point of a curve ending halfway to the next. For (0,0), (10,10),
    // (20,0) the curves end at (5,5) and (15,5) and the line then runs straight to (20,0); the
    // peak is rounded off at y 7.5, not 10.
    for (int i = 0; i + 1 < count; ++i) {
        const PointF mid((pts[i].x() + pts[i + 1].x()) / 2, (pts[i].y() + pts[i + 1].y()) / 2);
        context.addQuadCurveToPoint(pts[i].x(), pts[i].y(), mid.x(), mid.y());
    }
    if (count > 1)
        context.addLineToPoint(pts[count - 1].x(), pts[count - 1].y());
}

void strokePolyline(GraphicsContext* context, const PointF* pts, int count, const QColor& clr,
                    float width, bool dashed)
{
    if (!context)
        return;
    StateScope scope(*context, true);
    setStrokeRGBA(*context, clr);
    context->setLineWidth(width);
    if (dashed)
        context->setLineDash(0, {2, 3});
    // Missing points skip only this step. The stroke still runs, so a call without points draws
    // whatever outline is pending, in this colour and width.
    if (pts && count > 0)
        context->addLines(pts, count);
    context->strokePath();
}

QGradientStops gradientStops(const QColor* colors, int clrNum)
{
    QList<QColor> list;
    // A negative clrNum reserves nothing and skips the loop, which gives an empty list.
    list.reserve(qMax(0, clrNum));
    for (int i = 0; i < clrNum; ++i)
        list.append(QColor::fromRgbF(colors[i].redF(), colors[i].greenF(), colors[i].blueF(),
                                     colors[i].alphaF()));
    return GraphicsContext::evenStops(list);
}

QFont textFont(bool bold, int fontsize)
{
    // Only exactly 0 selects the default fonts; other sizes, negative ones included, go to the
    // sized getters unchanged.
    if (fontsize == 0)
        return bold ? UtilView::GetBoldSysFont() : UtilView::GetSysFont();
    return bold ? UtilView::GetBoldSysFont2(fontsize) : UtilView::GetSysFont2(fontsize);
}

RectF centredTextRect(const RectF& rect, const QFont& font, bool isvercenter)
{
    if (!isvercenter)
        return rect;
    // With x-height 8 and cap height 12 the line box is 20, so a rectangle at y 10, height 40,
    // gives y 20, height 20. A box taller than the rectangle starts above it: height 10 gives y 5.
    const qreal lineBox = Fonts::xHeight(font) + Fonts::capHeight(font);
    return RectF(rect.x(), rect.y() + (rect.height() - lineBox) / 2, rect.width(), lineBox);
}

void drawText(GraphicsContext& context, const QString& text, const RectF& rect, const QFont& font,
              LineBreakMode mode, TextAlignment alignment, const QColor& clr)
{
    // No StateScope here: both colours stay on the context after the call, which callers of the
    // text operations may count on.
    context.setFillColor(clr);
    context.setStrokeColor(clr);
    context.drawText(text, rect, font, mode, alignment);
}

} // namespace

void Gdip::fillRect(GraphicsContext* context, const RectF& rt, const QColor& clr)
{
    if (!context)
        return;
    StateScope scope(*context, true);
    setFillRGBA(*context, clr);
    context->fillRect(rt);
}

void Gdip::drawRect(GraphicsContext* context, const RectF& rt, const QColor& clr)
{
    drawRect(context, rt, clr, 1, true);
}

void Gdip::drawRect(GraphicsContext* context, const RectF& rt, const QColor& clr, int width,
                    bool allowsAntialiasing)
{
    if (!context)
        return;
    StateScope scope(*context, allowsAntialiasing);
    setStrokeRGBA(*context, clr);
    context->strokeRectWithWidth(rt, qreal(width));
}

void Gdip::drawRect2(GraphicsContext* context, const RectF& rt, const QColor& clr, int width)
{
    drawRect(context, rt, clr, width, true);
}

void Gdip::drawLine(GraphicsContext* context, const PointF* pts, int count, const QColor& clr,
                    float width)
{
    strokePolyline(context, pts, count, clr, width, false);
}

void Gdip::drawDashLine(GraphicsContext* context, const PointF* pts, int count, const QColor& clr,
                        float width)
{
    strokePolyline(context, pts, count, clr, width, true);
}

void Gdip::drawCurveLine(GraphicsContext* context, const PointF* pts, int count, const QColor& clr,
                         float width, bool allowsAntialiasing)
{
    // Unlike the polylines, a call without points returns before the stroke, so a pending path
    // stays pending.
    if (!context || !pts || count < 1)
        return;
    StateScope scope(*context);
    setStrokeRGBA(*context, clr);
    context->setLineWidth(width);
    addSmoothedLine(*context, pts, count, true);
    context->setShouldAntialias(allowsAntialiasing);
    context->strokePath();
    context->setShouldAntialias(true);
}

void Gdip::drawRoundRect(GraphicsContext* context, const RectF& rt, float ovalWidth,
                         float ovalHeight, const QColor& clr)
{
    if (!context)
        return;
    StateScope scope(*context);
    setStrokeRGBA(*context, clr);
    // The oval is a divisor below, so a half-axis near zero has to leave here with the plain
    // rectangle.
    if (qAbs(ovalWidth) < 1e-7f || qAbs(ovalHeight) < 1e-7f) {
        context->addRect(rt);
        return;
    }
    // In a space scaled by the oval, the corners are arcs of radius 1.
    context->translateCTM(rt.x(), rt.y());
    // Scaling comes after the translation; the other way round the offset would be scaled too, and
    // x 20 with an oval 10 wide would land at 200.
    context->scaleCTM(ovalWidth, ovalHeight);
    // A 100 by 40 rectangle with a 10 by 5 oval becomes 10 by 8 units, where radius 1 stands for
    // 10 across and 5 down.
    const qreal w = rt.width() / ovalWidth;
    const qreal h = rt.height() / ovalHeight;
    // Starts midway along the right edge, so that each arc is entered along a straight side; every
    // arc then heads for the middle of the next side.
    context->moveToPoint(w, h / 2);
    context->addArcToPoint(w, h, w / 2, h, 1);
    context->addArcToPoint(0, h, 0, h / 2, 1);
    context->addArcToPoint(0, 0, w / 2, 0, 1);
    context->addArcToPoint(w, 0, w, h / 2, 1);
    context->closePath();
}

void Gdip::fillPolygon(GraphicsContext* context, const PointF* pts, int count, const QColor& clr)
{
    if (!context || !pts || count < 1)
        return;
    StateScope scope(*context);
    fillClosedLines(*context, pts, count, clr);
}

void Gdip::fillPolygonInRect(GraphicsContext* context, const RectF& rt, const PointF* pts,
                             int count, const QColor& clr)
{
    if (!context || !pts || count < 1)
        return;
    StateScope scope(*context);
    // The clip belongs to the saved state, so it cuts this polygon at rt and is gone for later
    // drawing.
    context->clipToRect(rt);
    fillClosedLines(*context, pts, count, clr);
}

void Gdip::fillGradientRect(GraphicsContext* context, const RectF& rt, const QColor* colors,
                            int clrNum)
{
    if (!context || !colors || clrNum < 1)
        return;
    StateScope scope(*context);
    // The gradient below also paints beyond its two end points; this clip is what keeps it inside
    // rt.
    context->clipToRect(rt);
    context->drawLinearGradient(gradientStops(colors, clrNum), rt.topLeft(),
                                PointF(rt.x(), rt.y() + rt.height()),
                                GraphicsContext::DrawsBeforeStartLocation
                                    | GraphicsContext::DrawsAfterEndLocation);
}

void Gdip::fillGradientPolygon(GraphicsContext* context, const RectF& rt, const PointF* pts,
                               int count, const QColor* colors, int clrNum)
{
    if (!context || !pts || count < 1 || !colors || clrNum < 1)
        return;
    StateScope scope(*context);
    const qreal bottom = rt.y() + rt.height();
    context->beginPath();
    // For points (0,30) and (10,20) with the bottom at 100, the outline runs (0,100), (0,30),
    // along the line to (10,20), down to (10,100) and back.
    context->moveToPoint(pts[0].x(), bottom);
    context->addLineToPoint(pts[0].x(), pts[0].y());
    addSmoothedLine(*context, pts, count, false);
    context->addLineToPoint(pts[count - 1].x(), bottom);
    context->addLineToPoint(pts[0].x(), bottom);
    context->closePath();
    context->clip();
    // The gradient spans rt, not the points, so a given height has the same colour whatever the
    // line's shape. Parts of the area above rt take the first colour.
    context->drawLinearGradient(gradientStops(colors, clrNum), rt.topLeft(),
                                PointF(rt.x(), bottom),
                                GraphicsContext::DrawsBeforeStartLocation
                                    | GraphicsContext::DrawsAfterEndLocation);
}

void Gdip::buildCGGradientColors(const QColor* colors, int clrNum, float* colorComponents)
{
    if (!colors || !colorComponents)
        return;
    for (int i = 0; i < clrNum; ++i) {
        // Colour i fills four floats from 4 * i; the third colour takes entries 8 to 11.
        float* c = colorComponents + 4 * i;
        colors[i].getRgbF(&c[0], &c[1], &c[2], &c[3]);
    }
}

void Gdip::drawStringInRect2(bool bold, int fontsize, bool isvercenter, const QString& str,
                             const RectF& rect, TextAlignment alignment, const QColor& clr)
{
    drawStringInRect2(GraphicsContext::current(), bold, fontsize, isvercenter, str, rect,
                      alignment, clr);
}

void Gdip::drawStringInRect2(GraphicsContext* context, bool bold, int fontsize, bool isvercenter,
                             const QString& str, const RectF& rect, TextAlignment alignment,
                             const QColor& clr)
{
    if (!context || str.isEmpty())
        return;
    const QFont font = textFont(bold, fontsize);
    // Shortened with the font that draws it, since the cut depends on measured width.
    const QString shown = getDspString(str, font, rect);
    drawText(*context, shown, centredTextRect(rect, font, isvercenter), font,
             LineBreakMode::WordWrap, alignment, clr);
}

void Gdip::drawStringInRectEx(bool bold, int fontsize, bool isvercenter, const QString& str,
                              const RectF& rect, TextAlignment alignment, LineBreakMode breakmode,
                              const QColor& clr)
{
    drawStringInRectEx(GraphicsContext::current(), bold, fontsize, isvercenter, str, rect,
                       alignment, breakmode, clr);
}

void Gdip::drawStringInRectEx(GraphicsContext* context, bool bold, int fontsize, bool isvercenter,
                              const QString& str, const RectF& rect, TextAlignment alignment,
                              LineBreakMode breakmode, const QColor& clr)
{
    if (!context || str.isEmpty())
        return;
    const QFont font = textFont(bold, fontsize);
    // The text goes in whole; breakmode decides what happens when it is too wide.
    drawText(*context, str, centredTextRect(rect, font, isvercenter), font, breakmode, alignment,
             clr);
}

void Gdip::drawStringInRect(int shrink, const QString& str, const RectF& rect,
                            TextAlignment alignment, const QColor& clr)
{
    drawStringInRect(GraphicsContext::current(), shrink, str, rect, alignment, clr);
}

void Gdip::drawStringInRect(GraphicsContext* context, int shrink, const QString& str,
                            const RectF& rect, TextAlignment alignment, const QColor& clr)
{
    if (!context || str.isEmpty())
        return;
    QFont font = UtilView::GetSysFont();
    // The size stops at 9, so a longer text can still wrap. Any shrink value but 1 keeps the
    // default size.
    if (shrink == 1)
        font = Fonts::withSize(font, TextDrawing::fittingFontSize(str, font, 9, rect.width()));
    drawText(*context, str, rect, font, LineBreakMode::WordWrap, alignment, clr);
}

// UTF-16 length equals UTF-8 length only for pure ASCII: "SH600000" counts 8 in both, one Chinese
// character 1 against 3. No ellipsis marks a cut.
QString Gdip::getDspString(const QString& text, const QFont& font, const RectF& dspRect)
{
    // Only ASCII texts are shortened: cutting a Chinese name would leave a
    // half word the reader cannot recognise.
    if (text.size() != text.toUtf8().size())
        return text;
    QString shown = text;
    // Measures again after each cut and stops at one character, even if that is still too wide.
    while (shown.size() > 1 && getDspStringSize(shown, font).width() > dspRect.width())
        shown.chop(1);
    return shown;
}

SizeF Gdip::getDspStringSize(const QString& text, const QFont& font)
{
    if (text.isEmpty())
        return SizeF(0, 0);
    return TextDrawing::sizeOfText(text, font, SizeF(300, 0), LineBreakMode::WordWrap);
}

void Gdip::drawImage(GraphicsContext* context, const RectF& rt, const QImage& imgRef, float alpha)
{
    Q_UNUSED(alpha);
    if (!context)
        return;
    StateScope scope(*context);
    // Together with the scale this maps y to height - y: with height 40, a rectangle from 0 to 40
    // covers the same span, one from 10 to 50 lands between 30 and -10.
    context->translateCTM(0, rt.height());
    context->scaleCTM(1, -1);
    context->drawImage(rt, imgRef);
}

void Gdip::drawImage(GraphicsContext* context, const RectF& rt, const Image& img,
                     QPainter::CompositionMode blendMode, float alpha)
{
    if (!context)
        return;
    StateScope scope(*context);
    // No flip here, unlike the bitmap overload, and both blendMode and alpha are passed on.
    context->drawImage(rt, img, blendMode, alpha);
}

Image Gdip::getRetinaImage(const QString& name)
{
    return Image::retinaNamed(name);
}

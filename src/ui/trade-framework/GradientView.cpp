/*
 * Paints the stored colours over the view's current bounds whenever it is drawn, and supplies the
 * shared palettes and stops that callers hand to setGradient. The palettes are function-local
 * statics, built on first use and returned by reference. drawRect does not read the shadow.
 */
#include "ui/trade-framework/GradientView.h"

#include "platform/ui/GraphicsContext.h"
#include "ui/shell/Palette.h"

GradientView::GradientView(const RectF& frame) : View(frame) {}

void GradientView::setGradient(const QList<QColor>& colors, const QList<qreal>& locations)
{
    m_colors = colors;
    m_locations = locations;
    // Without this the old gradient would stay on screen until something else caused a redraw.
    setNeedsDisplay();
}

GradientView::Shadow GradientView::panelShadow(const SizeF& size)
{
    const qreal w = size.width();
    const qreal h = size.height();
    Shadow shadow;
    shadow.color = palette::kShadow;
    shadow.opacity = 0.4;
    shadow.radius = 1.5;
    shadow.offset = SizeF(0, 0);
    shadow.path.moveTo(0, h);
    // The control points lie 6 below the edge, so the curve itself dips 4.5: for a 200 x 100 size
    // it passes (100, 104.5).
    shadow.path.cubicTo(w / 4, h + 6, 3 * w / 4, h + 6, w, h);
    return shadow;
}

const QList<QColor>& GradientView::slateColors()
{
    static const QList<QColor> colors = {palette::kBarGradientTop, palette::kBarGradientMiddle,
                                         palette::kBarGradientBottom};
    return colors;
}

const QList<QColor>& GradientView::quotePanelColors()
{
    static const QList<QColor> colors = {palette::kQuotePanelTop, palette::kQuotePanelMiddle,
                                         palette::kQuotePanelBottom};
    return colors;
}

const QList<qreal>& GradientView::standardLocations()
{
    static const QList<qreal> locations = {0.0, 0.48, 1.0};
    return locations;
}

void GradientView::drawRect(GraphicsContext& context, const RectF& rect)
{
    Q_UNUSED(rect);
    if (m_colors.isEmpty())
        return;
    QGradientStops stops;
    for (qsizetype i = 0; i < m_colors.size(); ++i) {
        // A colour without a location is spaced evenly by its index: three colours and no
        // locations give 0, 0.5 and 1. A single colour gets 0, which avoids dividing by zero.
        const qreal at = i < m_locations.size() ? m_locations.at(i)
                                                : (m_colors.size() > 1 ? qreal(i) / (m_colors.size() - 1) : 0);
        stops.append({at, m_colors.at(i)});
    }
    // The full bounds, not the dirty rect, so a partial redraw keeps the same gradient.
    const RectF b = bounds();
    context.saveGState();
    context.clipToRect(b);
    context.drawLinearGradient(stops, PointF(b.x(), b.top()), PointF(b.x(), b.bottom()),
                               GraphicsContext::DrawsBeforeStartLocation | GraphicsContext::DrawsAfterEndLocation);
    context.restoreGState();
}

WT_BG::WT_BG(const RectF& frame) : GradientView(frame)
{
    setGradient(slateColors(), standardLocations());
}

LoginBG::LoginBG(const RectF& frame) : GradientView(frame)
{
    setGradient(slateColors(), standardLocations());
    layer().setCornerRadius(5);
    layer().setMasksToBounds(true);
    setShadow(panelShadow(frame.size()));
}

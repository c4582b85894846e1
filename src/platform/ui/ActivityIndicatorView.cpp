/*
 * Draws a wheel of twelve spokes and turns it with a timer. Each tick that is not held back moves
 * the step on by one, modulo twelve, and asks for a redraw; drawing turns a spoke's distance
 * behind that step into its opacity. The running timer is itself the animating state, so no
 * separate flag has to be kept in line with it.
 */
#include "platform/ui/ActivityIndicatorView.h"

#include "platform/IdleRotation.h"
#include "platform/ui/GraphicsContext.h"

#include <cmath>

ActivityIndicatorView::ActivityIndicatorView(Style style)
    : View(RectF(0, 0, style == Style::WhiteLarge ? 37 : 20, style == Style::WhiteLarge ? 37 : 20)), m_style(style)
{
    setUserInteractionEnabled(false);
    setHidden(true);
    m_timer.setInterval(80);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        // The timer runs on while held, so isAnimating() stays true and the wheel later goes on
        // from the same spoke.
        if (IdleRotation::isHeld())
            return;
        m_step = (m_step + 1) % 12;
        setNeedsDisplay();
    });
}

void ActivityIndicatorView::setStyle(Style style)
{
    m_style = style;
    setNeedsDisplay();
}

void ActivityIndicatorView::setColor(const QColor& color)
{
    m_color = color;
    setNeedsDisplay();
}

void ActivityIndicatorView::startAnimating()
{
    if (m_timer.isActive())
        return;
    m_timer.start();
    setHidden(false);
    setNeedsDisplay();
}

void ActivityIndicatorView::stopAnimating()
{
    m_timer.stop();
    if (m_hidesWhenStopped)
        setHidden(true);
    setNeedsDisplay();
}

void ActivityIndicatorView::setHidesWhenStopped(bool hides)
{
    m_hidesWhenStopped = hides;
    // While the wheel turns only the flag changes; stopAnimating() applies it.
    if (!isAnimating())
        setHidden(hides);
}

void ActivityIndicatorView::drawRect(GraphicsContext& context, const RectF& rect)
{
    QColor color = m_color.isValid() ? m_color : (m_style == Style::Gray ? QColor(128, 128, 128) : QColor(Qt::white));
    QPainter& p = context.painter();
    const PointF c = rect.center();
    const qreal outer = qMin(rect.width(), rect.height()) / 2;
    const qreal inner = outer * 0.45;
    for (int i = 0; i < 12; ++i) {
        const qreal angle = i * M_PI / 6 - M_PI / 2;
        QColor spoke = color;
        // The spoke at the current step is brightest; the others fade
        // behind it. A stopped wheel shows all spokes evenly dimmed.
        const int age = (m_step - i + 12) % 12;
        // With m_step 2, spoke 2 has age 0 and alpha 1, spoke 1 has age 1 and about 0.92, and
        // spoke 3 has age 11, whose 0.08 is raised to 0.15.
        spoke.setAlphaF(isAnimating() ? qMax(0.15, 1.0 - age / 12.0) : 0.5);
        QPen pen(spoke);
        pen.setWidthF(qMax<qreal>(1.5, outer * 0.18));
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        p.drawLine(PointF(c.x() + inner * std::cos(angle), c.y() + inner * std::sin(angle)),
                   PointF(c.x() + outer * 0.9 * std::cos(angle), c.y() + outer * 0.9 * std::sin(angle)));
    }
}

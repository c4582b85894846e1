/*
 * Draws a vertical level meter with QPainter from a value, a bar count and five colours. The
 * setters store their input in a range that drawing can rely on and ask for a redraw; drawRect()
 * then works out the whole picture afresh from those fields and the current bounds.
 */
#include "ui/speech/F3BarGauge.h"

#include "platform/ui/GraphicsContext.h"

#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>

F3BarGauge::F3BarGauge(const RectF& frame) : View(frame)
{
}

// An unchanged value returns early, so a steady level costs no redraw. The comparison uses the
// held value: going from 1.2 to 1.5 is 1 both times.
void F3BarGauge::setValue(float value)
{
    const float held = std::clamp(value, 0.0f, 1.0f);
    if (held == m_value)
        return;
    m_value = held;
    setNeedsDisplay();
}

// At least one bar is kept because drawRect() divides by the count.
void F3BarGauge::setNumBars(int bars)
{
    m_numBars = std::max(1, bars);
    setNeedsDisplay();
}

void F3BarGauge::setLitEffect(bool lit)
{
    m_litEffect = lit;
    setNeedsDisplay();
}

void F3BarGauge::setColor(Part part, const QColor& color)
{
    m_colors.at(size_t(part)) = color;
    setNeedsDisplay();
}

int F3BarGauge::litBars() const
{
    return int(std::lround(m_value * float(m_numBars)));
}

void F3BarGauge::drawRect(GraphicsContext& context, const RectF& rect)
{
    Q_UNUSED(rect);
    QPainter& p = context.painter();
    const RectF box = bounds();
    p.setRenderHint(QPainter::Antialiasing, true);
    if (color(Part::OuterBorder).alpha() > 0) {
        p.setPen(QPen(color(Part::OuterBorder), 1));
        p.setBrush(Qt::NoBrush);
        // The half-unit inset keeps the stroke, 1 wide and centred on its path, inside the bounds.
        p.drawRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5));
    }
    if (color(Part::InnerBorder).alpha() > 0) {
        p.setPen(QPen(color(Part::InnerBorder), 1));
        p.drawRect(QRectF(box).adjusted(1.5, 1.5, -1.5, -1.5));
    }
    const qreal inset = 3;
    // A box 106 high with 10 bars gives 10 for each, of which the gap takes 1; the third keeps
    // thin bars from vanishing into their gaps.
    const qreal height = (box.height() - 2 * inset) / m_numBars;
    const qreal gap = std::min<qreal>(1, height / 3);
    const int lit = litBars();
    p.setPen(Qt::NoPen);
    for (int i = 0; i < m_numBars; ++i) {
        // The colour follows the bar's own upper edge, not the current value. With 10 bars and the
        // default thresholds, bars 1 to 6 are normal, 7 and 8 warning, 9 and 10 danger, as both
        // comparisons are strict.
        const float level = float(i + 1) / float(m_numBars);
        const Part part = level > dangerThreshold  ? Part::DangerBar
                          : level > warnThreshold ? Part::WarningBar
                                                  : Part::NormalBar;
        QColor color = this->color(part);
        const bool on = i < lit;
        if (!on && !m_litEffect)
            continue;
        if (!on)
            color.setAlphaF(color.alphaF() * 0.25f);
        // Painter coordinates grow downwards, so bar 0 is measured up from the bottom edge.
        const qreal y = box.height() - inset - (i + 1) * height;
        const QRectF bar(inset, y + gap / 2, box.width() - 2 * inset, height - gap);
        if (m_litEffect && on) {
            QLinearGradient shine(bar.topLeft(), bar.topRight());
            shine.setColorAt(0, color.darker(130));
            shine.setColorAt(0.5, color.lighter(140));
            shine.setColorAt(1, color.darker(130));
            p.setBrush(shine);
        } else {
            p.setBrush(color);
        }
        p.drawRect(bar);
    }
}

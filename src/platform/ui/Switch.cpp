#include "platform/ui/Switch.h"

#include "platform/ui/GraphicsContext.h"

Switch::Switch(const RectF& frame) : Control(RectF(frame.topLeft(), SizeF(kWidth, kHeight)))
{
}

void Switch::frameDidChange(const RectF& oldFrame)
{
    Control::frameDidChange(oldFrame);
    if (frame().size() != SizeF(kWidth, kHeight))
        setFrame(RectF(frame().topLeft(), SizeF(kWidth, kHeight)));
}

void Switch::setOn(bool on, bool animated)
{
    Q_UNUSED(animated);
    if (on == m_on)
        return;
    m_on = on;
    setNeedsDisplay();
}

void Switch::setOnTintColor(const QColor& color)
{
    m_onTint = color;
    setNeedsDisplay();
}

void Switch::endTracking(const Touch& touch)
{
    if (!isInsideWithSlack(touch.locationInView(this)))
        return;
    setOn(!m_on, true);
    sendActionsForControlEvents(ValueChanged);
}

void Switch::drawRect(GraphicsContext& context, const RectF& rect)
{
    QPainter& p = context.painter();
    const RectF track = rect.adjusted(1, 1, -1, -1);
    const qreal r = track.height() / 2;
    p.setPen(QPen(m_on ? m_onTint : QColor(229, 229, 234), 1.5));
    p.setBrush(m_on ? m_onTint : (isEnabled() ? QColor(Qt::white) : QColor(240, 240, 240)));
    p.drawRoundedRect(track, r, r);
    const qreal d = track.height() - 2;
    const qreal x = m_on ? track.right() - d - 1 : track.left() + 1;
    p.setPen(QPen(QColor(0, 0, 0, 40), 0.5));
    p.setBrush(Qt::white);
    p.drawEllipse(RectF(x, track.top() + 1, d, d));
}

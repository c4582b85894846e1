/*
 * Keeps an on/off state, draws it as a track with a round knob, and flips it when a touch ends on
 * the control. Both setOn() and endTracking() change the state through the same path, but only the
 * touch sends ValueChanged.
 */
#include "platform/ui/Switch.h"

#include "platform/ui/GraphicsContext.h"

Switch::Switch(const RectF& frame) : Control(RectF(frame.topLeft(), SizeF(kWidth, kHeight)))
{
}

void Switch::frameDidChange(const RectF& oldFrame)
{
    Control::frameDidChange(oldFrame);
    // Puts the fixed size back after a resize and keeps the new position; the test stops the
    // correction from repeating once the size is right.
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
    if (!isInsideWithSlack(touch.locationInView(this)) || isRepeatedTap(touch))
        return;
    setOn(!m_on, true);
    // Sent after the flip, so the action reads the new state from isOn().
    sendActionsForControlEvents(ValueChanged);
}

void Switch::drawRect(GraphicsContext& context, const RectF& rect)
{
    QPainter& p = context.painter();
    const RectF track = rect.adjusted(1, 1, -1, -1);
    const qreal r = track.height() / 2;
    // Off, the track is a mid grey: the white knob stands out on it, and it
    // stands out on a light screen and a dark one alike.
    const QColor off = isEnabled() ? QColor(120, 120, 128) : QColor(170, 170, 176);
    const QColor fill = m_on ? m_onTint : off;
    p.setPen(QPen(fill, 1.5));
    p.setBrush(fill);
    p.drawRoundedRect(track, r, r);
    const qreal d = track.height() - 2;
    // For 51 x 31 the track is 49 x 29 and the knob 27 across, so its left edge is at 22 when on
    // and 2 when off.
    const qreal x = m_on ? track.right() - d - 1 : track.left() + 1;
    p.setPen(QPen(QColor(0, 0, 0, 60), 0.5));
    p.setBrush(Qt::white);
    p.drawEllipse(RectF(x, track.top() + 1, d, d));
}

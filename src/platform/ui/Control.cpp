/*
 * Turns a touch sequence into control events and runs the registered actions that match them. A
 * touch accepted by beginTracking sets m_tracking, and the move, end and cancel handlers do
 * nothing without it. Each handler updates the tracking and highlight state first and sends its
 * events last, because an action may delete the control.
 */
#include "platform/ui/Control.h"

namespace {

constexpr qreal kSlack = 70;

} // namespace

Control::Control(const RectF& frame) : View(frame)
{
}

int Control::addTarget(quint32 events, Action action)
{
    // Ids count up from 1 and are not reused after a removal, so removing an old id again does
    // nothing.
    const int id = m_nextId++;
    m_targets.append({id, events, std::move(action)});
    return id;
}

void Control::removeTarget(int id)
{
    m_targets.removeIf([id](const Target& t) { return t.id == id; });
}

void Control::removeAllTargets()
{
    m_targets.clear();
}

void Control::sendActionsForControlEvents(quint32 events)
{
    const QPointer<Control> self = this;
    // An action removed during this pass still runs from the copy, and one added waits for the
    // next send.
    const QList<Target> targets = m_targets;  // actions may change the list
    for (const Target& target : targets) {
        // Any shared bit is enough, and an action runs once per send even when several of its bits
        // match.
        if (!(target.events & events) || !target.action)
            continue;
        target.action(*this);
        if (!self)
            return;
    }
}

bool Control::hasTargetsFor(quint32 events) const
{
    for (const Target& target : m_targets) {
        if (target.events & events)
            return true;
    }
    return false;
}

void Control::setSelected(bool selected)
{
    // An unchanged value asks for no repaint or layout.
    if (m_selected == selected)
        return;
    m_selected = selected;
    setNeedsDisplay();
    setNeedsLayout();
}

void Control::setHighlighted(bool highlighted)
{
    if (m_highlighted == highlighted)
        return;
    m_highlighted = highlighted;
    setNeedsDisplay();
    setNeedsLayout();
}

void Control::setContentHorizontalAlignment(HorizontalAlignment alignment)
{
    m_hAlign = alignment;
    setNeedsLayout();
}

void Control::setContentVerticalAlignment(VerticalAlignment alignment)
{
    m_vAlign = alignment;
    setNeedsLayout();
}

bool Control::isInsideWithSlack(const PointF& point) const
{
    // A 100 by 40 control accepts x from -70 to 170 and y from -70 to 110.
    return bounds().adjusted(-kSlack, -kSlack, kSlack, kSlack).contains(point);
}

void Control::touchesBegan(const TouchSet& touches, const TouchEvent& event)
{
    Q_UNUSED(event);
    // While one touch is tracked, a further one is ignored.
    if (touches.isEmpty() || m_tracking)
        return;
    const Touch& touch = touches.first();
    m_tracking = beginTracking(touch);
    if (!m_tracking)
        return;
    m_touchInside = true;
    setHighlighted(true);
    if (touch.tapCount() == 1)
        sendActionsForControlEvents(TouchDown);
    else
        sendActionsForControlEvents(isRepeatedTap(touch) ? TouchDownRepeat : (TouchDown | TouchDownRepeat));
}

void Control::touchesMoved(const TouchSet& touches, const TouchEvent& event)
{
    Q_UNUSED(event);
    if (touches.isEmpty() || !m_tracking)
        return;
    const Touch& touch = touches.first();
    // A refusal here ends tracking without sending an event, and the later release is then ignored
    // too.
    if (!continueTracking(touch)) {
        m_tracking = false;
        setHighlighted(false);
        return;
    }
    const bool inside = isInsideWithSlack(touch.locationInView(this));
    const bool wasInside = m_touchInside;
    m_touchInside = inside;
    setHighlighted(inside);
    // Leaving the area sends TouchDragOutside and TouchDragExit together in one call.
    quint32 events = inside ? TouchDragInside : TouchDragOutside;
    if (inside && !wasInside)
        events |= TouchDragEnter;
    else if (!inside && wasInside)
        events |= TouchDragExit;
    sendActionsForControlEvents(events);
}

void Control::touchesEnded(const TouchSet& touches, const TouchEvent& event)
{
    Q_UNUSED(event);
    if (touches.isEmpty() || !m_tracking)
        return;
    const Touch& touch = touches.first();
    // Cleared before endTracking, so the hook already sees tracking as over.
    m_tracking = false;
    const bool inside = isInsideWithSlack(touch.locationInView(this));
    m_touchInside = inside;
    // The hook may delete the control, so members are touched again only if it survives.
    const QPointer<Control> self = this;
    endTracking(touch);
    if (!self)
        return;
    setHighlighted(false);
    if (!inside)
        sendActionsForControlEvents(TouchUpOutside);
    else
        sendActionsForControlEvents(isRepeatedTap(touch) ? TouchCancel : TouchUpInside);
}

void Control::touchesCancelled(const TouchSet& touches, const TouchEvent& event)
{
    Q_UNUSED(touches);
    Q_UNUSED(event);
    if (!m_tracking)
        return;
    m_tracking = false;
    m_touchInside = false;
    const QPointer<Control> self = this;
    cancelTracking();
    if (!self)
        return;
    setHighlighted(false);
    sendActionsForControlEvents(TouchCancel);
}

#pragma once
// Control: a view that turns touches into events (touch down, up inside,
// value changed ...) and runs the actions registered for them.
//
// Tracking: a touch that begins in the control highlights it; it counts as
// inside while it stays within the bounds grown by 70 points on each side
// (a finger's slack); lifting it there sends TouchUpInside. Controls keep
// their touches (they do not pass them on). A disabled control (QWidget's
// setEnabled(false)) takes no touches.
//
// A repeated tap (the second click of a double click) on a control that
// takes no repeated taps (takesRepeatedTaps) does what the first tap did
// already, nothing more: its press sends TouchDownRepeat alone, and its
// release inside TouchCancel, so that what a press began (a highlight, a
// held scroll) still ends.
//
// Actions may delete the control; the remaining actions are then skipped.

#include "platform/ui/View.h"

#include <QtCore/QList>

#include <functional>

class Control : public View {
public:
    enum Event : quint32 {
        TouchDown = 1u << 0,
        TouchDownRepeat = 1u << 1,
        TouchDragInside = 1u << 2,
        TouchDragOutside = 1u << 3,
        TouchDragEnter = 1u << 4,
        TouchDragExit = 1u << 5,
        TouchUpInside = 1u << 6,
        TouchUpOutside = 1u << 7,
        TouchCancel = 1u << 8,
        ValueChanged = 1u << 12,
        EditingDidBegin = 1u << 16,
        EditingChanged = 1u << 17,
        EditingDidEnd = 1u << 18,
        EditingDidEndOnExit = 1u << 19,
        AllTouchEvents = 0x00000FFFu,
        AllEditingEvents = 0x000F0000u,
        AllEvents = 0xFFFFFFFFu,
    };
    enum class HorizontalAlignment { Center, Left, Right, Fill };
    enum class VerticalAlignment { Center, Top, Bottom, Fill };
    using Action = std::function<void(Control& sender)>;

    explicit Control(const RectF& frame = RectF());

    // Runs `action` for every event in `events`; returns an id for
    // removeTarget().
    int addTarget(quint32 events, Action action);
    void removeTarget(int id);
    void removeAllTargets();
    // Runs the actions registered for any of the events, in the order they
    // were added.
    void sendActionsForControlEvents(quint32 events);
    // Whether an action is registered for any of the events.
    [[nodiscard]] bool hasTargetsFor(quint32 events) const;

    [[nodiscard]] bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected);
    [[nodiscard]] bool isHighlighted() const { return m_highlighted; }
    virtual void setHighlighted(bool highlighted);
    [[nodiscard]] bool isTracking() const { return m_tracking; }
    [[nodiscard]] bool isTouchInside() const { return m_touchInside; }

    [[nodiscard]] HorizontalAlignment contentHorizontalAlignment() const { return m_hAlign; }
    void setContentHorizontalAlignment(HorizontalAlignment alignment);
    [[nodiscard]] VerticalAlignment contentVerticalAlignment() const { return m_vAlign; }
    void setContentVerticalAlignment(VerticalAlignment alignment);

    void touchesBegan(const TouchSet& touches, const TouchEvent& event) override;
    void touchesMoved(const TouchSet& touches, const TouchEvent& event) override;
    void touchesEnded(const TouchSet& touches, const TouchEvent& event) override;
    void touchesCancelled(const TouchSet& touches, const TouchEvent& event) override;

protected:
    // Tracking hooks for subclasses (points in bounds coordinates); return
    // false from begin/continue to stop tracking.
    virtual bool beginTracking(const Touch& touch) { Q_UNUSED(touch); return true; }
    virtual bool continueTracking(const Touch& touch) { Q_UNUSED(touch); return true; }
    virtual void endTracking(const Touch& touch) { Q_UNUSED(touch); }
    virtual void cancelTracking() {}
    // Whether a repeated tap acts as a tap of its own; a button, a switch,
    // the segments and the page dots say no (a button unless it steps).
    [[nodiscard]] virtual bool takesRepeatedTaps() const { return true; }
    // The touch repeats the tap before it on a control that takes no
    // repeated taps: it acts on nothing.
    [[nodiscard]] bool isRepeatedTap(const Touch& touch) const
    {
        return touch.tapCount() > 1 && !takesRepeatedTaps();
    }
    [[nodiscard]] bool isInsideWithSlack(const PointF& point) const;

private:
    struct Target {
        int id;
        quint32 events;
        Action action;
    };
    QList<Target> m_targets;
    int m_nextId = 1;
    HorizontalAlignment m_hAlign = HorizontalAlignment::Center;
    VerticalAlignment m_vAlign = VerticalAlignment::Center;
    bool m_selected = false;
    bool m_highlighted = false;
    bool m_tracking = false;
    bool m_touchInside = false;
};

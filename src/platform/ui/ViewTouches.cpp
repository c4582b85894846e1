// View touches: mouse and touch-screen events become touches, followed from
// beginning to end; drags may be taken over by a panning ancestor.

#include "platform/ui/ScreenChange.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewInternals.h"
#include "platform/ui/Window.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QTouchEvent>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QApplication>

#include <cmath>
#include <deque>
#include <map>

namespace {

constexpr int kMouseId = -1;
constexpr int kKeyTapId = -2;
constexpr int kTouchIdBase = 1000;
constexpr qreal kTapSlop = 20;  // points between the taps of a multi-tap

struct Sample {
    double time;
    QPointF global;
};

struct Tracked {
    QPointer<View> target;
    Touch touch;
    QPointF startGlobal;
    QPointer<View> panner;
    bool panning = false;
    std::deque<Sample> samples;  // the last ~100 ms, for the release velocity
};

struct LastTap {
    QPointer<View> view;
    double time = -1e9;
    QPointF global;
    int count = 0;
};

std::map<int, Tracked> s_tracked;
LastTap s_lastTap;

PointF toBounds(const View* view, const QPointF& global)
{
    return view->pointFromGlobal(global);
}

TouchEvent eventFor(double timestamp)
{
    TouchEvent event;
    event.timestamp = timestamp;
    for (const auto& entry : s_tracked)
        event.allTouches.append(entry.second.touch);
    return event;
}

// Where the pointer of a mouse event is, on the desktop: from the event's
// place in the widget. Qt keeps the pointing device's point shared between
// the mouse events it makes, and the copy it makes while delivering one
// (with whole-pixel positions) can change the global position of the event
// on its way, after some other mouse events, while its place in the widget
// stays as sent: a release at the press's place then landed a fraction of a
// point away from it, on the next key of a keypad.
QPointF pointerGlobal(const QWidget* widget, const QMouseEvent* event)
{
    return widget->mapToGlobal(event->position());
}

} // namespace

// Touch

PointF Touch::locationInView(const View* view) const
{
    if (!view) {
        const View* origin = m_view.data();
        const Window* window = origin ? origin->window() : nullptr;
        if (!window)
            return m_global;
        return window->pointFromGlobal(m_global);
    }
    return view->pointFromGlobal(m_global);
}

PointF Touch::previousLocationInView(const View* view) const
{
    Touch previous = *this;
    previous.m_global = m_previousGlobal;
    return previous.locationInView(view);
}

View* Touch::view() const
{
    return m_view.data();
}

// TouchTracker

bool TouchTracker::isTracking(int id)
{
    return s_tracked.count(id) > 0;
}

void TouchTracker::began(View* target, int id, const QPointF& global, double timestamp)
{
    if (!target || isTracking(id))
        return;
    if (!target->isMultipleTouchEnabled()) {
        for (const auto& entry : s_tracked) {
            if (entry.second.target == target)
                return;  // the view takes one touch at a time
        }
    }
    const double interval = QApplication::doubleClickInterval() / 1000.0;
    int taps = 1;
    if (s_lastTap.view == target && timestamp - s_lastTap.time <= interval
        && std::hypot(global.x() - s_lastTap.global.x(), global.y() - s_lastTap.global.y()) <= kTapSlop)
        taps = s_lastTap.count + 1;

    Tracked tracked;
    tracked.target = target;
    tracked.startGlobal = global;
    tracked.touch.m_global = global;
    tracked.touch.m_previousGlobal = global;
    tracked.touch.m_phase = TouchPhase::Began;
    tracked.touch.m_tapCount = taps;
    tracked.touch.m_timestamp = timestamp;
    tracked.touch.m_view = target;
    tracked.touch.m_id = id;
    tracked.samples.push_back({timestamp, global});
    const Touch touch = tracked.touch;
    s_tracked[id] = std::move(tracked);
    // A scroll view stopping under the touch tells its delegate, which may
    // change the views: the chain is taken first and each link guarded.
    QList<QPointer<View>> chain;
    for (View* v = target; v; v = v->superview())
        chain.append(v);
    for (const QPointer<View>& v : std::as_const(chain)) {
        if (v)
            v->touchBeganWithin();
    }
    if (chain.first())
        target->touchesBegan({touch}, eventFor(timestamp));
}

void TouchTracker::moved(int id, const QPointF& global, double timestamp)
{
    auto it = s_tracked.find(id);
    if (it == s_tracked.end())
        return;
    Tracked& t = it->second;
    if (global == t.touch.m_global)
        return;
    t.touch.m_previousGlobal = t.touch.m_global;
    t.touch.m_global = global;
    t.touch.m_phase = TouchPhase::Moved;
    t.touch.m_timestamp = timestamp;
    t.samples.push_back({timestamp, global});
    while (t.samples.size() > 2 && timestamp - t.samples.front().time > 0.1)
        t.samples.pop_front();

    if (t.panning) {
        if (View* panner = t.panner.data())
            panner->panMoved(toBounds(panner, global));
        return;
    }
    View* target = t.target.data();
    if (!target) {
        s_tracked.erase(it);
        return;
    }
    bool keeps = false;
    for (View* v = target; v && !keeps; v = v->superview())
        keeps = v->keepsDrags();
    for (View* v = target; v && !keeps; v = v->superview()) {
        const PointF start = toBounds(v, t.startGlobal);
        const PointF now = toBounds(v, global);
        if (v->shouldBeginPan(start, now, v != target)) {
            t.panning = true;
            t.panner = v;
            Touch cancelled = t.touch;
            cancelled.m_phase = TouchPhase::Cancelled;
            const QPointer<View> panner = v;
            target->touchesCancelled({cancelled}, eventFor(timestamp));
            if (panner)
                panner->panBegan(start, now);
            return;
        }
    }
    const Touch touch = t.touch;
    target->touchesMoved({touch}, eventFor(timestamp));
}

void TouchTracker::ended(int id, const QPointF& global, double timestamp)
{
    auto it = s_tracked.find(id);
    if (it == s_tracked.end())
        return;
    if (global != it->second.touch.m_global)
        moved(id, global, timestamp);
    it = s_tracked.find(id);
    if (it == s_tracked.end())
        return;
    Tracked t = std::move(it->second);
    t.touch.m_phase = TouchPhase::Ended;
    t.touch.m_timestamp = timestamp;
    const TouchEvent event = eventFor(timestamp);
    s_tracked.erase(it);

    if (t.panning) {
        View* panner = t.panner.data();
        if (!panner)
            return;
        QPointF velocity;
        if (t.samples.size() >= 2) {
            const Sample& first = t.samples.front();
            const Sample& last = t.samples.back();
            const double dt = last.time - first.time;
            if (dt > 1e-4)
                velocity = (last.global - first.global) / dt;
        }
        panner->panEnded(toBounds(panner, global), velocity);
        return;
    }
    View* target = t.target.data();
    if (!target)
        return;
    s_lastTap.view = target;
    s_lastTap.time = timestamp;
    s_lastTap.global = global;
    s_lastTap.count = t.touch.m_tapCount;
    target->touchesEnded({t.touch}, event);
}

void TouchTracker::cancelled(int id)
{
    auto it = s_tracked.find(id);
    if (it == s_tracked.end())
        return;
    Tracked t = std::move(it->second);
    s_tracked.erase(it);
    t.touch.m_phase = TouchPhase::Cancelled;
    if (t.panning) {
        if (View* panner = t.panner.data())
            panner->panEnded(toBounds(panner, t.touch.m_global),
                             QPointF());
        return;
    }
    if (View* target = t.target.data())
        target->touchesCancelled({t.touch}, eventFor(t.touch.m_timestamp));
}

View* TouchTracker::lastTappedView()
{
    return s_lastTap.view.data();
}

void TouchTracker::tap(View* view, const PointF& point)
{
    Window* window = view ? view->window() : nullptr;
    if (!window || isTracking(kKeyTapId))
        return;
    View* target = window->hitTest(view->convertPointToView(point, nullptr));
    if (!target)
        return;
    const QPointF global = view->mapToGlobal(view->boundsToWidget(point));
    const LastTap clicks = s_lastTap;
    s_lastTap = LastTap();
    began(target, kKeyTapId, global, 0);
    ended(kKeyTapId, global, 0.05);
    s_lastTap = clicks;
}

void TouchTracker::cancelAll()
{
    QList<int> ids;
    for (const auto& entry : s_tracked)
        ids.append(entry.first);
    for (int id : ids)
        cancelled(id);
}

void TouchTracker::viewGone(View* view, bool destroying)
{
    QList<int> toCancel;
    QList<int> toDrop;
    for (auto& [id, t] : s_tracked) {
        View* target = t.target.data();
        View* panner = t.panner.data();
        const bool targetGone = target && (target == view || target->isDescendantOfView(view));
        const bool pannerGone = panner && (panner == view || panner->isDescendantOfView(view));
        if (t.panning ? pannerGone : targetGone)
            (destroying ? toDrop : toCancel).append(id);
    }
    for (int id : toDrop)
        s_tracked.erase(id);
    for (int id : toCancel)
        cancelled(id);
}

// View event handlers

void View::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    if (ScreenChange::isUnderWay())
        return;
    TouchTracker::began(this, kMouseId, pointerGlobal(this, event), event->timestamp() / 1000.0);
}

void View::mouseMoveEvent(QMouseEvent* event)
{
    if (!TouchTracker::isTracking(kMouseId)) {
        event->ignore();
        return;
    }
    event->accept();
    TouchTracker::moved(kMouseId, pointerGlobal(this, event), event->timestamp() / 1000.0);
}

void View::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !TouchTracker::isTracking(kMouseId)) {
        event->ignore();
        return;
    }
    event->accept();
    TouchTracker::ended(kMouseId, pointerGlobal(this, event), event->timestamp() / 1000.0);
}

void View::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click may come as this event alone; the
    // tap count is worked out from the timing either way. It begins a touch
    // only on the view the first click tapped: elsewhere the first click
    // changed what lies under the pointer (a confirmation came up over its
    // button), and a double click does no more than one click.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    if (!TouchTracker::isTracking(kMouseId) && !ScreenChange::isUnderWay() && TouchTracker::lastTappedView() == this)
        TouchTracker::began(this, kMouseId, pointerGlobal(this, event), event->timestamp() / 1000.0);
}

void View::wheelEvent(QWheelEvent* event)
{
    QPointF delta;
    if (!event->pixelDelta().isNull())
        delta = -QPointF(event->pixelDelta());
    else
        delta = -QPointF(event->angleDelta()) / 120.0 * 40.0;
    if (wheelScrolled(delta))
        event->accept();
    else
        event->ignore();
}

bool View::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd: {
        auto* touch = static_cast<QTouchEvent*>(event);
        const double time = touch->timestamp() / 1000.0;
        for (const QEventPoint& point : touch->points()) {
            const int id = kTouchIdBase + point.id();
            switch (point.state()) {
            case QEventPoint::Pressed:
                if (!ScreenChange::isUnderWay())
                    TouchTracker::began(this, id, point.globalPosition(), time);
                break;
            case QEventPoint::Updated:
            case QEventPoint::Stationary:
                TouchTracker::moved(id, point.globalPosition(), time);
                break;
            case QEventPoint::Released:
                TouchTracker::ended(id, point.globalPosition(), time);
                break;
            default:
                break;
            }
        }
        event->accept();
        return true;
    }
    case QEvent::TouchCancel: {
        auto* touch = static_cast<QTouchEvent*>(event);
        for (const QEventPoint& point : touch->points())
            TouchTracker::cancelled(kTouchIdBase + point.id());
        event->accept();
        return true;
    }
    default:
        return QWidget::event(event);
    }
}

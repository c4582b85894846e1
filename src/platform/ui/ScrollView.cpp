/*
 * Scrolls content larger than the view by moving the view's bounds origin, for drags, wheel steps
 * and calls from code. Changes of offset pass through applyOffset, which moves the bounds, places
 * the indicators and then tells the subclass hook and the delegate. A drag runs through
 * shouldBeginPan, panBegan, panMoved and panEnded, and the last may hand over to animateOffset for
 * a glide, a page turn or a return to the edge. At most one animation is current, held in
 * m_motion, and stopScrolling drops it before another takes its place.
 */
#include "platform/ui/ScrollView.h"

#include <QtCore/QEasingCurve>
#include <QtCore/QTimer>
#include <QtCore/QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace {

constexpr qreal kDragThreshold = 8;
constexpr qreal kFlickSpeed = 300;       // points per second that turn a page
// Also gives the glide's length: a release at 1000 points per second aims 325 points further on.
constexpr qreal kGlideTime = 0.325;      // time constant of the glide, seconds
constexpr qreal kMinimumGlideSpeed = 50;
constexpr qreal kIndicatorThickness = 2.5;

// Halves whatever lies beyond the range: with a minimum of 0, a value of -40 becomes -20. Values
// inside pass unchanged.
qreal rubberBand(qreal value, qreal minimum, qreal maximum)
{
    if (value < minimum)
        return minimum + (value - minimum) * 0.5;
    if (value > maximum)
        return maximum + (value - maximum) * 0.5;
    return value;
}

} // namespace

ScrollView::ScrollView(const RectF& frame) : View(frame)
{
    setClipsToBounds(true);
}

ScrollView::~ScrollView()
{
    // The animation is a child object, deleted only by the base destructor, after this class's
    // members are gone; it must not still be running then.
    if (m_motion)
        m_motion->stop();
}

void ScrollView::setContentSize(const SizeF& size)
{
    // The offset stays where it is, even when the new content ends before it.
    m_contentSize = size;
    updateIndicators();
}

void ScrollView::setContentInset(const EdgeInsets& inset)
{
    m_inset = inset;
}

// Insets widen the range at its start: a top inset of 20 allows an offset of -20, which shows the
// content 20 points lower.
PointF ScrollView::minimumContentOffset() const
{
    return PointF(-m_inset.left, -m_inset.top);
}

PointF ScrollView::maximumContentOffset() const
{
    const PointF minimum = minimumContentOffset();
    const SizeF b = frame().size();
    // Content 1000 high with a bottom inset of 50 in a frame of 460 gives 590. When the content
    // fits, the difference falls below the minimum and qMax returns the minimum, so the range is
    // one point and the qBound calls still get ordered limits.
    return PointF(qMax(minimum.x(), m_contentSize.width() + m_inset.right - b.width()),
                  qMax(minimum.y(), m_contentSize.height() + m_inset.bottom - b.height()));
}

PointF ScrollView::clamped(const PointF& offset) const
{
    const PointF minimum = minimumContentOffset();
    const PointF maximum = maximumContentOffset();
    return PointF(qBound(minimum.x(), offset.x(), maximum.x()), qBound(minimum.y(), offset.y(), maximum.y()));
}

// With always-bounce set, an axis takes a drag though its content fits; its range may then be a
// single point, and only the rubber band moves it.
bool ScrollView::canScrollHorizontally() const
{
    return m_alwaysBounceH || m_contentSize.width() + m_inset.left + m_inset.right > frame().width();
}

bool ScrollView::canScrollVertically() const
{
    return m_alwaysBounceV || m_contentSize.height() + m_inset.top + m_inset.bottom > frame().height();
}

void ScrollView::applyOffset(const PointF& offset)
{
    // An unchanged offset tells the delegate nothing.
    if (offset == contentOffset())
        return;
    setBoundsOrigin(offset);
    updateIndicators();
    contentOffsetDidChange();
    if (m_delegate)
        m_delegate->scrollViewDidScroll(*this);
}

// The offset is taken as given, not clamped. An immediate move sends no end-of-animation call,
// while an animated one does, even when it is already at its target.
void ScrollView::setContentOffset(const PointF& offset, bool animated)
{
    stopScrolling();
    if (!animated || !areAnimationsEnabled()) {
        applyOffset(offset);
        return;
    }
    animateOffset(offset, 0.3, false);
}

void ScrollView::stopScrolling()
{
    if (m_motion) {
        QVariantAnimation* motion = m_motion.data();
        // Cleared before stop(), so that a finished signal from the old motion fails the test in
        // animateOffset's handler. Deletion is deferred because this can run inside the motion's
        // own valueChanged signal, when a delegate scrolls again from scrollViewDidScroll.
        m_motion = nullptr;
        motion->stop();
        motion->deleteLater();
    }
    m_decelerating = false;
}

void ScrollView::animateOffset(const PointF& target, double seconds, bool decelerating)
{
    stopScrolling();
    // With nothing to animate, the end is still reported, before this call returns.
    if (!areAnimationsEnabled() || seconds <= 0 || target == contentOffset()) {
        applyOffset(target);
        finishMotion(decelerating);
        return;
    }
    // Set only after stopScrolling, which clears it.
    m_decelerating = decelerating;
    const PointF from = contentOffset();
    auto* motion = new QVariantAnimation(this);
    motion->setStartValue(0.0);
    motion->setEndValue(1.0);
    motion->setDuration(int(seconds * 1000));
    motion->setEasingCurve(decelerating ? QEasingCurve::OutCubic : QEasingCurve::InOutQuad);
    QObject::connect(motion, &QVariantAnimation::valueChanged, this, [this, from, target](const QVariant& v) {
        const qreal t = v.toReal();
        applyOffset(from + (target - from) * t);
    });
    QObject::connect(motion, &QAbstractAnimation::finished, this, [this, motion, target, decelerating] {
        if (m_motion != motion)
            return;
        // Released before the delegate hears of the end, so that a scroll it starts from there
        // becomes the current motion undisturbed.
        m_motion = nullptr;
        motion->deleteLater();
        applyOffset(target);
        finishMotion(decelerating);
    });
    // Stored before start(), since updateIndicators takes a set m_motion as a sign of movement
    // when the values arrive.
    m_motion = motion;
    motion->start();
}

void ScrollView::finishMotion(bool decelerating)
{
    m_decelerating = false;
    hideIndicatorsLater();
    if (!m_delegate)
        return;
    if (decelerating)
        m_delegate->scrollViewDidEndDecelerating(*this);
    else
        m_delegate->scrollViewDidEndScrollingAnimation(*this);
}

// A touch catches a moving scroll where it is. A page turn, or a return from beyond the edge, runs
// on, since stopping it would leave the view between pages or out of range.
void ScrollView::touchBeganWithin()
{
    if (!m_motion || m_paging || clamped(contentOffset()) != contentOffset())
        return;
    // Read before stopScrolling clears it, to choose the right end call.
    const bool decelerating = m_decelerating;
    stopScrolling();
    finishMotion(decelerating);
}

bool ScrollView::shouldBeginPan(const PointF& start, const PointF& now, bool inSubview)
{
    if (!m_scrollEnabled || (inSubview && !m_canCancel))
        return false;
    const qreal dx = now.x() - start.x();
    const qreal dy = now.y() - start.y();
    if (std::abs(dx) < kDragThreshold && std::abs(dy) < kDragThreshold)
        return false;
    // The larger movement picks the axis, and a tie counts as vertical. A move of (6, 9) passes
    // the threshold on y alone and begins a pan only if the view scrolls vertically.
    return std::abs(dx) > std::abs(dy) ? canScrollHorizontally() : canScrollVertically();
}

void ScrollView::panBegan(const PointF& start, const PointF& now)
{
    stopScrolling();
    m_dragging = true;
    m_dragStartOffset = contentOffset();
    // Touch points are in content coordinates, which shift as the view scrolls; taking off the
    // offset gives the finger's place in the frame. At offset 100, a touch at 250 is stored as
    // 150.
    m_dragStartPoint = start - contentOffset();
    m_lockH = m_lockV = false;
    if (m_directionalLock) {
        const PointF d = now - start;
        if (std::abs(d.x()) > std::abs(d.y()))
            m_lockV = true;  // moving sideways: the vertical offset stays
        else
            m_lockH = true;
    }
    if (m_delegate)
        m_delegate->scrollViewWillBeginDragging(*this);
    panMoved(now);
}

void ScrollView::panMoved(const PointF& now)
{
    if (!m_dragging)
        return;
    const PointF finger = now - contentOffset();
    // Measured from the start of the drag, not the last move, so the rubber band's halving never
    // compounds. From a stored 150 at offset 100, a finger now at 120 in the frame gives a delta
    // of 30 and a target of 130.
    const PointF delta = m_dragStartPoint - finger;
    PointF target = m_dragStartOffset;
    const PointF minimum = minimumContentOffset();
    const PointF maximum = maximumContentOffset();
    if (canScrollHorizontally() && !m_lockH) {
        const qreal x = m_dragStartOffset.x() + delta.x();
        target.setX(m_bounces ? rubberBand(x, minimum.x(), maximum.x()) : qBound(minimum.x(), x, maximum.x()));
    }
    if (canScrollVertically() && !m_lockV) {
        const qreal y = m_dragStartOffset.y() + delta.y();
        target.setY(m_bounces ? rubberBand(y, minimum.y(), maximum.y()) : qBound(minimum.y(), y, maximum.y()));
    }
    applyOffset(target);
}

void ScrollView::panEnded(const PointF& now, const PointF& velocity)
{
    if (!m_dragging)
        return;
    panMoved(now);
    m_dragging = false;
    // The content moves against the finger.
    PointF speed(-velocity.x(), -velocity.y());
    if (!canScrollHorizontally() || m_lockH)
        speed.setX(0);
    if (!canScrollVertically() || m_lockV)
        speed.setY(0);

    const PointF offset = contentOffset();
    // After a drag beyond the edge this differs from the offset, so without paging the view
    // returns to the edge and the glide below is skipped.
    PointF target = clamped(offset);
    double seconds = 0.3;
    if (m_paging) {
        const SizeF page = frame().size();
        auto settle = [&](qreal current, qreal start, qreal v, qreal size, qreal minimum, qreal maximum) {
            if (size <= 0)
                return current;
            // A flick counts from the page where the drag began, so it turns one page however far
            // the finger went. With pages of 320, a drag from 320 to 400 settles back at 320, but
            // released at 500 points per second it goes on to 640.
            const qreal startPage = std::round(start / size);
            qreal pageIndex = std::round(current / size);
            if (v > kFlickSpeed)
                pageIndex = startPage + 1;
            else if (v < -kFlickSpeed)
                pageIndex = startPage - 1;
            return qBound(minimum, pageIndex * size, maximum);
        };
        const PointF minimum = minimumContentOffset();
        const PointF maximum = maximumContentOffset();
        if (canScrollHorizontally())
            target.setX(settle(offset.x(), m_dragStartOffset.x(), speed.x(), page.width(), minimum.x(), maximum.x()));
        if (canScrollVertically())
            target.setY(settle(offset.y(), m_dragStartOffset.y(), speed.y(), page.height(), minimum.y(), maximum.y()));
        seconds = 0.3;
    } else if (target == offset && (std::abs(speed.x()) > kMinimumGlideSpeed || std::abs(speed.y()) > kMinimumGlideSpeed)) {
        target = clamped(offset + speed * kGlideTime);
        const qreal v = std::max(std::abs(speed.x()), std::abs(speed.y()));
        // The time a speed fading exponentially with this constant takes to fall to 10 points per
        // second: from 1000, 0.325 * ln(100), about 1.497 seconds.
        seconds = qBound(0.2, kGlideTime * std::log(v / 10.0), 1.5);
    }
    const bool willDecelerate = target != offset;
    // The delegate may delete this view in either call below, so the pointer is tested after each.
    const QPointer<ScrollView> self = this;
    if (m_delegate)
        m_delegate->scrollViewDidEndDragging(*this, willDecelerate);
    if (!self)
        return;
    if (!willDecelerate) {
        hideIndicatorsLater();
        return;
    }
    if (m_delegate)
        m_delegate->scrollViewWillBeginDecelerating(*this);
    if (self)
        animateOffset(target, seconds, true);
}

// An enclosing scroll view counts if it is enabled, whichever way it scrolls; one inside must also
// be able to scroll vertically. Either keeps wheelScrolled from turning a vertical wheel step
// sideways.
bool ScrollView::nestedInVerticalScrolling() const
{
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (const auto* outer = dynamic_cast<const ScrollView*>(w); outer && outer->isScrollEnabled())
            return true;
    }
    const QList<QWidget*> inner = findChildren<QWidget*>();
    return std::any_of(inner.cbegin(), inner.cend(), [](const QWidget* w) {
        const auto* view = dynamic_cast<const ScrollView*>(w);
        return view && view->isScrollEnabled() && view->canScrollVertically();
    });
}

// Returns whether the step was used; at the edge it is false and the offset stays. The wheel never
// stretches past the range as a drag can.
bool ScrollView::wheelScrolled(const PointF& delta)
{
    if (!m_scrollEnabled || m_dragging)
        return false;
    PointF step = delta;
    if (!canScrollVertically() && canScrollHorizontally() && step.x() == 0 && !nestedInVerticalScrolling())
        step = PointF(step.y(), 0);
    if (!canScrollHorizontally())
        step.setX(0);
    if (!canScrollVertically())
        step.setY(0);
    if (step.isNull())
        return false;
    const PointF offset = contentOffset();
    if (m_paging) {
        const SizeF page = frame().size();
        PointF target = offset;
        if (step.x() != 0 && page.width() > 0)
            target.setX((std::round(offset.x() / page.width()) + (step.x() > 0 ? 1 : -1)) * page.width());
        if (step.y() != 0 && page.height() > 0)
            target.setY((std::round(offset.y() / page.height()) + (step.y() > 0 ? 1 : -1)) * page.height());
        target = clamped(target);
        if (target == offset)
            return false;
        // Further steps during the turn are swallowed, so they neither add pages nor count as
        // unused.
        if (m_motion)
            return true;  // one page per gesture
        animateOffset(target, 0.3, true);
        return true;
    }
    const PointF target = clamped(offset + step);
    if (target == offset)
        return false;
    stopScrolling();
    applyOffset(target);
    hideIndicatorsLater();
    return true;
}

void ScrollView::scrollRectToVisible(const RectF& rect, bool animated)
{
    const SizeF b = frame().size();
    PointF offset = contentOffset();
    // The far edges come first so that the near ones win when the rectangle is larger than the
    // frame: with a height of 400 and offset 0, a rectangle from 100 to 700 gives 300, then 100,
    // showing its top.
    if (rect.right() > offset.x() + b.width())
        offset.setX(rect.right() - b.width());
    if (rect.left() < offset.x())
        offset.setX(rect.left());
    if (rect.bottom() > offset.y() + b.height())
        offset.setY(rect.bottom() - b.height());
    if (rect.top() < offset.y())
        offset.setY(rect.top());
    setContentOffset(clamped(offset), animated);
}

void ScrollView::frameDidChange(const RectF& oldFrame)
{
    View::frameDidChange(oldFrame);
    updateIndicators();
}

void ScrollView::flashScrollIndicators()
{
    updateIndicators();
    hideIndicatorsLater();
}

void ScrollView::updateIndicators()
{
    const SizeF b = frame().size();
    const PointF offset = contentOffset();
    const QColor color = m_whiteIndicators ? QColor(255, 255, 255, 140) : QColor(0, 0, 0, 110);
    auto place = [&](QPointer<View>& indicator, bool shown, const RectF& rect) {
        if (!shown) {
            if (indicator)
                indicator->setHidden(true);
            return;
        }
        if (!indicator) {
            indicator = new View();
            indicator->setUserInteractionEnabled(false);
            indicator->layer().setCornerRadius(kIndicatorThickness / 2);
            addSubview(indicator);
        }
        indicator->setBackgroundColor(color);
        indicator->setFrame(rect);
        indicator->setHidden(false);
        // Content added since the last update would otherwise cover the bar.
        bringSubviewToFront(indicator);
    };
    const bool moving = m_dragging || m_decelerating || m_motion;
    const qreal contentH = m_contentSize.height() + m_inset.top + m_inset.bottom;
    const qreal contentW = m_contentSize.width() + m_inset.left + m_inset.right;
    bool showV = moving && m_showsV && contentH > b.height() && b.height() > 0;
    bool showH = moving && m_showsH && contentW > b.width() && b.width() > 0;
    RectF v;
    if (showV) {
        // A frame of 400 over content of 1600 gives a bar of 100. At offset 600, half of the 1200
        // range, it sits 150 down the 300 left to it; the bound keeps it inside the frame when the
        // content is dragged past an edge.
        const qreal length = qMax<qreal>(20, b.height() * b.height() / contentH);
        const qreal range = qMax<qreal>(1, contentH - b.height());
        const qreal at = qBound<qreal>(0, (offset.y() + m_inset.top) / range, 1) * (b.height() - length);
        // The bars are subviews and scroll with the content, so the offset is added to hold them
        // still in the frame.
        v = RectF(offset.x() + b.width() - kIndicatorThickness - 1, offset.y() + at, kIndicatorThickness, length);
    }
    RectF h;
    if (showH) {
        const qreal length = qMax<qreal>(20, b.width() * b.width() / contentW);
        const qreal range = qMax<qreal>(1, contentW - b.width());
        const qreal at = qBound<qreal>(0, (offset.x() + m_inset.left) / range, 1) * (b.width() - length);
        h = RectF(offset.x() + at, offset.y() + b.height() - kIndicatorThickness - 1, length, kIndicatorThickness);
    }
    place(m_vIndicator, showV, v);
    place(m_hIndicator, showH, h);
}

void ScrollView::hideIndicatorsLater()
{
    // Each call outdates the timers before it, so the half second runs from the latest one. A
    // timer that fires during movement leaves the bars alone.
    const int generation = ++m_indicatorGeneration;
    QTimer::singleShot(500, this, [this, generation] {
        if (generation != m_indicatorGeneration || m_dragging || m_decelerating || m_motion)
            return;
        if (m_vIndicator)
            m_vIndicator->setHidden(true);
        if (m_hIndicator)
            m_hIndicator->setHidden(true);
    });
}

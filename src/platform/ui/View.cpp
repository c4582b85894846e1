/*
 * Builds the view tree on QWidget, with widget parents and child order serving as hierarchy and
 * stacking. Frame, alpha and transform exist twice: setters store the model value and pass the
 * change to ViewAnimator, while the setPresentation methods apply the value shown at the moment.
 * applyGeometry turns the fractional presentation frame into whole widget units and keeps the
 * remainder in m_pixelOffset, which conversions between widget and bounds coordinates take into
 * account. Hit tests and conversions between views use the model frames, so a running animation
 * does not affect them. Layout and display are scheduled with DisplayPass.
 */
#include "platform/ui/View.h"

#include "platform/ui/GraphicsContext.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/ViewInternals.h"
#include "platform/ui/Window.h"

#include <QtCore/QEvent>
#include <QtGui/QPainterPath>
#include <QtGui/QRegion>

#include <cmath>

namespace {

// The platform's autoresizing: the change of the superview's size is shared
// by the flexible parts in proportion to their current lengths (equally
// when they are all zero).
void distribute(qreal& a, bool fa, qreal& b, bool fb, qreal& c, bool fc, qreal delta)
{
    const int n = int(fa) + int(fb) + int(fc);
    if (n == 0 || delta == 0)
        return;
    // The total is taken before any part changes, so the shares add up to delta. With flexible
    // parts of 10 and 30 and a delta of 20, they grow by 5 and 15.
    const qreal total = (fa ? a : 0) + (fb ? b : 0) + (fc ? c : 0);
    auto share = [&](qreal& v, bool flexible) {
        if (flexible)
            v += total > 0 ? delta * v / total : delta / n;
    };
    share(a, fa);
    share(b, fb);
    share(c, fc);
}

} // namespace

// ----- Layer

void View::Layer::setCornerRadius(qreal radius)
{
    m_cornerRadius = qMax<qreal>(0, radius);
    m_view->updateMask();
    m_view->update();
}

void View::Layer::setBorderWidth(qreal width)
{
    m_borderWidth = qMax<qreal>(0, width);
    m_view->update();
}

void View::Layer::setBorderColor(const QColor& color)
{
    m_borderColor = color;
    m_view->update();
}

void View::Layer::setMasksToBounds(bool masks)
{
    m_masksToBounds = masks;
    m_view->updateMask();
    m_view->update();
}

// ----- View

View::View(const RectF& frame) : m_frame(frame), m_presentationFrame(frame)
{
    setAttribute(Qt::WA_AcceptTouchEvents);
    setFocusPolicy(Qt::NoFocus);
    // A view has no parent yet: keep the widget hidden until one takes it.
    QWidget::setVisible(false);
    applyGeometry();
    DisplayPass::scheduleDisplay(this);
    DisplayPass::scheduleLayout(this);
}

View::~View()
{
    // Touch tracking, animations and the controller are told while the view's members still exist.
    TouchTracker::viewGone(this, true);
    ViewAnimator::stopAll(this);
    if (m_controller)
        m_controller->viewDestroyed(this);
}

void View::setFrame(const RectF& frame)
{
    // Comparing the model alone is not enough: during an animation m_frame already holds the
    // target while the shown frame lags behind, and setting the target again must still reach
    // ViewAnimator.
    if (frame == m_frame && m_presentationFrame == frame)
        return;
    const RectF old = m_frame;
    m_frame = frame;
    ViewAnimator::frameChanged(this, m_presentationFrame, frame);
    // A mere move leaves subviews, layout and mask alone. resizeSubviews takes the new size from
    // m_frame, which is why that is assigned earlier.
    if (old.size() != frame.size()) {
        resizeSubviews(old.size());
        setNeedsLayout();
        setNeedsDisplay();
        updateMask();
    }
    frameDidChange(old);
}

void View::setBounds(const RectF& bounds)
{
    // The view grows around its centre: a frame of (10, 10, 100, 50) given bounds 200 wide and 50
    // high becomes (-40, 10, 200, 50).
    const PointF c = center();
    setBoundsOrigin(bounds.topLeft());
    setFrame(RectF(c.x() - bounds.width() / 2, c.y() - bounds.height() / 2, bounds.width(),
                   bounds.height()));
}

void View::setCenter(const PointF& center)
{
    setFrame(RectF(center.x() - m_frame.width() / 2, center.y() - m_frame.height() / 2,
                   m_frame.width(), m_frame.height()));
}

void View::setBoundsOrigin(const PointF& origin)
{
    if (origin == m_boundsOrigin)
        return;
    m_boundsOrigin = origin;
    // Subview frames stay the same, but their widgets shift with the new origin, which is what
    // scrolling amounts to.
    for (View* child : subviews())
        child->applyGeometry();
    update();
}

void View::resizeSubviews(const SizeF& oldSize)
{
    if (!m_autoresizesSubviews)
        return;
    const qreal dw = m_frame.width() - oldSize.width();
    const qreal dh = m_frame.height() - oldSize.height();
    for (View* child : subviews()) {
        const int mask = child->m_autoresizing;
        if (mask == AutoresizingNone)
            continue;
        RectF f = child->m_frame;
        qreal left = f.x();
        qreal width = f.width();
        // The right margin is derived from the old size and only takes its share; it is not
        // stored. In a superview growing from 100 to 200, a child at x 10 with width 80 and only
        // its width flexible becomes 180 wide, and the margin stays 10.
        qreal right = oldSize.width() - f.x() - f.width();
        distribute(left, mask & FlexibleLeftMargin, width, mask & FlexibleWidth, right,
                   mask & FlexibleRightMargin, dw);
        qreal top = f.y();
        qreal height = f.height();
        qreal bottom = oldSize.height() - f.y() - f.height();
        distribute(top, mask & FlexibleTopMargin, height, mask & FlexibleHeight, bottom,
                   mask & FlexibleBottomMargin, dh);
        child->setFrame(RectF(left, top, width, height));
    }
}

void View::applyGeometry()
{
    PointF origin = m_presentationFrame.topLeft();
    if (const View* parent = superview())
        origin += parent->contentOriginInWidget();
    const qreal w = qMax<qreal>(0, m_presentationFrame.width());
    const qreal h = qMax<qreal>(0, m_presentationFrame.height());
    // The widget is rounded outwards to cover the whole frame: x 10.5 with width 20 gives a widget
    // from 10 to 31 and an offset of 0.5. The small tolerance keeps rounding errors from adding a
    // unit, so an edge at 30.0000001 still counts as 30.
    const qreal x0 = std::floor(origin.x() + 1e-6);
    const qreal y0 = std::floor(origin.y() + 1e-6);
    const qreal x1 = std::ceil(origin.x() + w - 1e-6);
    const qreal y1 = std::ceil(origin.y() + h - 1e-6);
    const QRect geometry(int(x0), int(y0), int(qMax<qreal>(0, x1 - x0)), int(qMax<qreal>(0, y1 - y0)));
    const PointF offset(origin.x() - x0, origin.y() - y0);
    const bool offsetChanged = offset != m_pixelOffset;
    m_pixelOffset = offset;
    if (QWidget::geometry() != geometry)
        QWidget::setGeometry(geometry);
    // Subview widgets are placed relative to this offset, so they need new geometry when it
    // changes. Without the check every move would walk the whole subtree.
    if (offsetChanged) {
        for (View* child : subviews())
            child->applyGeometry();
        update();
    }
}

View* View::superview() const
{
    return dynamic_cast<View*>(parentWidget());
}

// The order is back to front, since Qt reorders the child list on raise, lower and stackUnder. The
// list is a copy, so callers can remove subviews while looping over it.
QList<View*> View::subviews() const
{
    QList<View*> views;
    for (QObject* child : children()) {
        if (auto* view = dynamic_cast<View*>(child))
            views.append(view);
    }
    return views;
}

void View::attachTo(QWidget* parent)
{
    // Reparenting hides the widget; the view's own hidden flag stays.
    const bool hidden = m_hidden;
    QWidget::setParent(parent);
    m_hidden = hidden;
    // The widget position depends on the content origin of the parent, so it is worked out again
    // for the new one.
    applyGeometry();
    if (parent)
        QWidget::setVisible(!m_hidden);
    updateMouseTransparency();
    if (m_needsDisplay)
        DisplayPass::scheduleDisplay(this);
}

void View::addSubview(View* view)
{
    // Adding a view to itself or to one of its own descendants would close a loop in the tree, so
    // such calls do nothing.
    if (!view || view == this || isDescendantOfView(view))
        return;
    // A view that is already a subview just comes to the front, without willRemoveSubview or
    // didMoveToSuperview.
    if (view->superview() == this) {
        view->raise();
        return;
    }
    if (View* old = view->superview())
        old->willRemoveSubview(view);
    view->attachTo(this);
    view->raise();
    view->didMoveToSuperview();
}

void View::insertSubview(View* view, int index)
{
    if (!view || view == this || isDescendantOfView(view))
        return;
    // The index counts the other subviews only. Inserting C at 0 into A, B, C looks at A, B and
    // puts C under A. An index out of range leaves the view in front.
    QList<View*> others = subviews();
    others.removeOne(view);
    addSubview(view);
    if (index >= 0 && index < others.size())
        view->stackUnder(others[index]);
}

void View::insertSubviewBelow(View* view, View* sibling)
{
    if (!sibling || sibling->superview() != this) {
        addSubview(view);
        return;
    }
    addSubview(view);
    view->stackUnder(sibling);
}

void View::insertSubviewAbove(View* view, View* sibling)
{
    addSubview(view);
    if (!sibling || sibling->superview() != this)
        return;
    // Above the sibling = below whatever lies directly above it.
    const QList<View*> views = subviews();
    const qsizetype at = views.indexOf(sibling);
    // For A, B, C and a new X above A, addSubview gives A, B, C, X, and stacking X under B gives
    // A, X, B, C. If nothing but the view lies above the sibling, the order is right already.
    if (at >= 0 && at + 1 < views.size() && views[at + 1] != view)
        view->stackUnder(views[at + 1]);
}

void View::bringSubviewToFront(View* view)
{
    if (view && view->superview() == this)
        view->raise();
}

void View::sendSubviewToBack(View* view)
{
    if (view && view->superview() == this)
        view->lower();
}

void View::removeFromSuperview()
{
    View* parent = superview();
    // superview is nullptr for a parent that is a plain widget, so parentWidget is checked too and
    // such a view can still be detached.
    if (!parent && !parentWidget())
        return;
    // The first responder gives up its role while the view is still in the tree, whether it is
    // this view or one inside it.
    if (auto* first = dynamic_cast<View*>(Responder::firstResponder())) {
        if (first == this || first->isDescendantOfView(this))
            first->forceResignFirstResponder();
    }
    if (parent)
        parent->willRemoveSubview(this);
    TouchTracker::viewGone(this);
    attachTo(nullptr);
    didMoveToSuperview();
}

void View::discard()
{
    removeFromSuperview();
    // Deletion waits for the event loop, so a view can be discarded from within one of its own
    // handlers.
    deleteLater();
}

void View::removeAllSubviews()
{
    for (View* child : subviews())
        child->discard();
}

bool View::isDescendantOfView(const View* view) const
{
    for (const View* v = this; v; v = v->superview()) {
        if (v == view)
            return true;
    }
    return false;
}

// Searches depth first, starting with the view itself and going from back to front; with duplicate
// tags the first one found wins.
View* View::viewWithTag(int tag)
{
    if (m_tag == tag)
        return this;
    for (View* child : subviews()) {
        if (View* found = child->viewWithTag(tag))
            return found;
    }
    return nullptr;
}

Window* View::window() const
{
    for (QWidget* w = const_cast<View*>(this); w; w = w->parentWidget()) {
        if (auto* window = dynamic_cast<Window*>(w))
            return window;
    }
    return nullptr;
}

void View::setVisible(bool visible)
{
    // The wish is recorded even without a parent; attachTo applies it once there is one.
    m_hidden = !visible;
    // A view never becomes a desktop window of its own; windows are shown
    // inside the screen, which is their parent widget.
    if (parentWidget() || !visible)
        QWidget::setVisible(visible);
}

void View::setAlpha(qreal alpha)
{
    const qreal clamped = qBound<qreal>(0, alpha, 1);
    if (clamped == m_alpha && clamped == m_presentationAlpha)
        return;
    m_alpha = clamped;
    ViewAnimator::alphaChanged(this, m_presentationAlpha, clamped);
    // This goes by the model alpha, so a view fading out stops taking the mouse at once, not at
    // the end of the animation.
    updateMouseTransparency();
}

void View::setBackgroundColor(const QColor& color)
{
    if (color == m_backgroundColor)
        return;
    m_backgroundColor = color;
    update();
}

void View::setTransform(const QTransform& transform)
{
    if (transform == m_transform && transform == m_presentationTransform)
        return;
    m_transform = transform;
    ViewAnimator::transformChanged(this, m_presentationTransform, transform);
}

void View::setPresentationFrame(const RectF& frame)
{
    m_presentationFrame = frame;
    applyGeometry();
    if (m_effect)
        update();
}

void View::setPresentationAlpha(qreal alpha)
{
    m_presentationAlpha = alpha;
    updateEffect();
}

void View::setPresentationTransform(const QTransform& transform)
{
    m_presentationTransform = transform;
    updateEffect();
}

void View::updateEffect()
{
    // The effect exists only while alpha is below 1 or a transform is set; other views draw
    // without one.
    const bool needed = m_presentationAlpha < 1.0 || !m_presentationTransform.isIdentity();
    if (!needed) {
        if (m_effect) {
            m_effect = nullptr;
            setGraphicsEffect(nullptr);  // deletes it
        }
        return;
    }
    if (!m_effect) {
        m_effect = new ViewEffect(this);
        setGraphicsEffect(m_effect);
    }
    m_effect->setValues(m_presentationAlpha, m_presentationTransform);
}

void View::updateMask()
{
    const qreal radius = m_layer.m_cornerRadius;
    // Masking without a radius needs no mask, because a QWidget already clips its children to its
    // rectangle.
    if (!m_layer.m_masksToBounds || radius <= 0) {
        if (!mask().isEmpty())
            clearMask();
        return;
    }
    QPainterPath path;
    path.addRoundedRect(RectF(m_pixelOffset, m_frame.size()), radius, radius);
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

void View::setUserInteractionEnabled(bool enabled)
{
    m_interaction = enabled;
    updateMouseTransparency();
}

void View::updateMouseTransparency()
{
    // The attribute covers the child widgets too, so the whole subtree lets the mouse through. The
    // alpha limit is the one hitTest uses, which keeps both in agreement.
    setAttribute(Qt::WA_TransparentForMouseEvents, !m_interaction || m_alpha < 0.01);
}

void View::setNeedsLayout()
{
    m_needsLayout = true;
    DisplayPass::scheduleLayout(this);
}

void View::layoutIfNeeded()
{
    if (!m_needsLayout || m_inLayout)
        return;
    // The flag is cleared before layoutSubviews runs, so a setNeedsLayout during layout stays
    // pending for a later pass, and m_inLayout stops the method from entering itself.
    m_needsLayout = false;
    m_inLayout = true;
    layoutSubviews();
    m_inLayout = false;
    for (View* child : subviews())
        child->layoutIfNeeded();
}

void View::sizeToFit()
{
    const SizeF size = sizeThatFits(m_frame.size());
    setFrame(RectF(m_frame.topLeft(), size));
}

PointF View::convertPointToView(const PointF& point, const View* view) const
{
    // Up to the window (or the top of the tree) ...
    PointF p = point;
    // Each step leaves one view: point (1, 1) in a view at (10, 20) becomes (11, 21) in its
    // superview. If that one has bounds origin (0, 100) and lies at (0, 50), the next step gives
    // (11, -29). The window's own frame is not added.
    for (const View* v = this; v; v = v->superview()) {
        if (dynamic_cast<const Window*>(v))
            break;
        p = p - v->m_boundsOrigin + v->m_frame.topLeft();
    }
    if (!view)
        return p;
    // ... and down again.
    return view->convertPointFromView(p, nullptr);
}

PointF View::convertPointFromView(const PointF& point, const View* view) const
{
    // The two conversions call each other, but passing nullptr makes the inner call return without
    // coming back here.
    const PointF inWindow = view ? view->convertPointToView(point, nullptr) : point;
    PointF p = inWindow;
    QList<const View*> chain;
    for (const View* v = this; v; v = v->superview()) {
        if (dynamic_cast<const Window*>(v))
            break;
        chain.prepend(v);
    }
    for (const View* v : chain)
        p = p - v->m_frame.topLeft() + v->m_boundsOrigin;
    return p;
}

RectF View::convertRectToView(const RectF& rect, const View* view) const
{
    return RectF(convertPointToView(rect.topLeft(), view), rect.size());
}

RectF View::convertRectFromView(const RectF& rect, const View* view) const
{
    return RectF(convertPointFromView(rect.topLeft(), view), rect.size());
}

bool View::pointInside(const PointF& point) const
{
    const RectF b = bounds();
    // The right and bottom edges are excluded, so of two views that touch, only one contains a
    // point on the shared edge.
    return point.x() >= b.left() && point.x() < b.right() && point.y() >= b.top()
        && point.y() < b.bottom();
}

View* View::hitTest(const PointF& point)
{
    if (m_hidden || !m_interaction || m_alpha < 0.01 || !pointInside(point))
        return nullptr;
    const QList<View*> views = subviews();
    // Goes from front to back, so the topmost subview under the point wins. The checks above apply
    // to the whole subtree: a subview sticking out of this view is not hit beyond its bounds.
    for (auto it = views.crbegin(); it != views.crend(); ++it) {
        View* child = *it;
        const PointF inChild = point - child->m_frame.topLeft() + child->m_boundsOrigin;
        if (View* hit = child->hitTest(inChild))
            return hit;
    }
    return this;
}

bool View::endEditing(bool force)
{
    auto* first = dynamic_cast<View*>(Responder::firstResponder());
    // With no first responder in this subtree there is nothing to end, which counts as success.
    // Without force, the result is the responder's own answer.
    if (!first || !(first == this || first->isDescendantOfView(this)))
        return true;
    if (force) {
        first->forceResignFirstResponder();
        return true;
    }
    return first->resignFirstResponder();
}

Responder* View::nextResponder() const
{
    // A view with a controller passes events to it first; otherwise the chain goes on to the
    // superview and ends at the top with nullptr.
    if (m_controller)
        return m_controller;
    return superview();
}

PointF View::pointFromGlobal(const QPointF& global) const
{
    return widgetToBounds(mapFromGlobal(global));
}

PointF View::widgetToBounds(const QPointF& widgetPoint) const
{
    // The inverse of boundsToWidget: with an offset of (0.5, 0) and a bounds origin of (0, 100),
    // widget point (5.5, 5) is (5, 105) in bounds.
    return widgetPoint - m_pixelOffset + m_boundsOrigin;
}

QPointF View::boundsToWidget(const PointF& point) const
{
    return point - m_boundsOrigin + m_pixelOffset;
}

void View::changeEvent(QEvent* event)
{
    // Qt also sends this event when an ancestor is enabled or disabled, so a view repaints in that
    // case as well.
    if (event->type() == QEvent::EnabledChange)
        setNeedsDisplay();
    QWidget::changeEvent(event);
}

// View animations: changes made inside View::animate() are recorded and then
// shown moving, while the model values (frame(), alpha(), transform()) take
// the new values at once.

#include "platform/ui/View.h"
#include "platform/ui/ViewInternals.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEasingCurve>
#include <QtCore/QParallelAnimationGroup>
#include <QtCore/QPauseAnimation>
#include <QtCore/QSequentialAnimationGroup>
#include <QtCore/QTimer>
#include <QtCore/QVariantAnimation>

#include <vector>

namespace {

// The result of one animate() block, shared by its finished handler and the properties recorded in
// it. finished turns false when one of those is superseded while still running.
struct TransactionState {
    std::function<void(bool)> completion;
    bool finished = true;
};

// An open animate() block, on that call's stack while changes() runs; s_captures must not point at
// it any longer than that. A group still null afterwards means nothing was recorded.
struct Capture {
    double duration = 0;
    double delay = 0;
    QEasingCurve curve;
    std::shared_ptr<TransactionState> state;
    QParallelAnimationGroup* group = nullptr;
};

bool s_enabled = true;
// nullptr entries: a block that applies its changes without animation.
std::vector<Capture*> s_captures;

QEasingCurve easingFor(AnimationCurve curve)
{
    switch (curve) {
    case AnimationCurve::EaseIn:
        return QEasingCurve(QEasingCurve::InQuad);
    case AnimationCurve::EaseOut:
        return QEasingCurve(QEasingCurve::OutQuad);
    case AnimationCurve::Linear:
        return QEasingCurve(QEasingCurve::Linear);
    case AnimationCurve::EaseInOut:
    default:
        return QEasingCurve(QEasingCurve::InOutQuad);
    }
}

// The innermost block wins, so a nullptr on top hides an animating block further down and changes
// made there apply at once.
Capture* currentCapture()
{
    return s_captures.empty() ? nullptr : s_captures.back();
}

// The timer makes completions run from the event loop, after animate() has returned. Without an
// application object the completion is dropped. Seconds become whole milliseconds: 0.25 gives 250.
void postCompletion(const std::function<void(bool)>& completion, double delaySeconds)
{
    if (!completion || !QCoreApplication::instance())
        return;
    QTimer::singleShot(int(qMax<double>(0, delaySeconds) * 1000), QCoreApplication::instance(),
                       [completion] { completion(true); });
}

qreal lerp(qreal a, qreal b, qreal t)
{
    return a + (b - a) * t;
}

} // namespace

// One change of one property in progress, owned by the view's slot for it. The animation handlers
// hold weak references, so resetting the slot or destroying the view makes them do nothing.
struct PropertyAnimation {
    bool active = true;
    std::shared_ptr<TransactionState> transaction;
};

namespace {

// Supersedes a running animation of one property: it stops driving the
// view, and its block will report that it did not finish.
void supersede(std::shared_ptr<PropertyAnimation>& slot)
{
    if (slot && slot->active) {
        slot->active = false;
        if (slot->transaction)
            slot->transaction->finished = false;
    }
    slot.reset();
}

// Adds one property animation (progress 0 -> 1) to the capture.
std::shared_ptr<PropertyAnimation> record(Capture* capture, View* view,
                                          std::function<void(View*, qreal)> apply)
{
    auto property = std::make_shared<PropertyAnimation>();
    property->transaction = capture->state;
    if (!capture->group)
        capture->group = new QParallelAnimationGroup();
    auto* animation = new QVariantAnimation(capture->group);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setDuration(int(capture->duration * 1000));
    animation->setEasingCurve(capture->curve);
    const QPointer<View> target = view;
    const std::weak_ptr<PropertyAnimation> weak = property;
    QObject::connect(animation, &QVariantAnimation::valueChanged, [target, weak, apply](const QVariant& value) {
        const auto p = weak.lock();
        if (!p || !p->active || !target)
            return;
        apply(target.data(), value.toReal());
    });
    QObject::connect(animation, &QAbstractAnimation::finished, [target, weak, apply] {
        const auto p = weak.lock();
        if (!p || !p->active)
            return;
        // Once this is cleared, a later change of the same property no longer marks the block as
        // unfinished, and isAnimating() stops counting it.
        p->active = false;
        if (target)
            apply(target.data(), 1.0);
    });
    capture->group->addAnimation(animation);
    return property;
}

} // namespace

bool ViewAnimator::isCapturing()
{
    return currentCapture() != nullptr && s_enabled;
}

// The old animation is superseded before anything else, so its ticks cannot overwrite the new
// value. While capturing, the shown frame is not set here but by the ticks: x going from 0 to 100
// under EaseInOut is 12.5 after a quarter of the duration, where the curve gives 0.125.
void ViewAnimator::frameChanged(View* view, const RectF& from, const RectF& to)
{
    supersede(view->m_frameAnimation);
    Capture* capture = currentCapture();
    if (!capture || !s_enabled || from == to) {
        view->setPresentationFrame(to);
        return;
    }
    view->m_frameAnimation = record(capture, view, [from, to](View* v, qreal t) {
        v->setPresentationFrame(RectF(lerp(from.x(), to.x(), t), lerp(from.y(), to.y(), t),
                                      lerp(from.width(), to.width(), t),
                                      lerp(from.height(), to.height(), t)));
    });
}

void ViewAnimator::alphaChanged(View* view, qreal from, qreal to)
{
    supersede(view->m_alphaAnimation);
    Capture* capture = currentCapture();
    if (!capture || !s_enabled || from == to) {
        view->setPresentationAlpha(to);
        return;
    }
    view->m_alphaAnimation = record(capture, view, [from, to](View* v, qreal t) {
        v->setPresentationAlpha(lerp(from, to, t));
    });
}

void ViewAnimator::transformChanged(View* view, const QTransform& from, const QTransform& to)
{
    supersede(view->m_transformAnimation);
    Capture* capture = currentCapture();
    if (!capture || !s_enabled || from == to) {
        view->setPresentationTransform(to);
        return;
    }
    // The nine matrix elements move independently: m11 going from 1 to 2 is 1.5 at t = 0.5.
    view->m_transformAnimation = record(capture, view, [from, to](View* v, qreal t) {
        v->setPresentationTransform(QTransform(
            lerp(from.m11(), to.m11(), t), lerp(from.m12(), to.m12(), t), lerp(from.m13(), to.m13(), t),
            lerp(from.m21(), to.m21(), t), lerp(from.m22(), to.m22(), t), lerp(from.m23(), to.m23(), t),
            lerp(from.m31(), to.m31(), t), lerp(from.m32(), to.m32(), t), lerp(from.m33(), to.m33(), t)));
    });
}

// Unlike supersede(), this leaves the block's finished flag alone. No final value is applied
// either: what is shown stays where the last tick put it.
void ViewAnimator::stopAll(View* view)
{
    for (auto* slot : {&view->m_frameAnimation, &view->m_alphaAnimation, &view->m_transformAnimation}) {
        if (*slot)
            (*slot)->active = false;
        slot->reset();
    }
}

void View::animate(double duration, const std::function<void()>& changes,
                   const std::function<void(bool)>& completion, AnimationCurve curve, double delay)
{
    if (!changes)
        return;
    // The nullptr entry makes the changes immediate even inside an outer animating block. With a
    // zero duration the completion still waits for the delay; with animations off the delay is
    // dropped too.
    if (!s_enabled || duration <= 0 || !QCoreApplication::instance()) {
        s_captures.push_back(nullptr);
        changes();
        s_captures.pop_back();
        postCompletion(completion, s_enabled ? delay : 0);
        return;
    }
    Capture capture;
    capture.duration = duration;
    capture.delay = qMax<double>(0, delay);
    capture.curve = easingFor(curve);
    capture.state = std::make_shared<TransactionState>();
    capture.state->completion = completion;
    s_captures.push_back(&capture);
    changes();
    s_captures.pop_back();

    // Nothing was recorded, so the completion waits for neither duration nor delay.
    if (!capture.group) {
        postCompletion(completion, 0);
        return;
    }
    QAbstractAnimation* top = capture.group;
    // The sequence takes ownership of the group, so deleting top frees both. A delay of 0.5
    // becomes a pause of 500 ms.
    if (capture.delay > 0) {
        auto* sequence = new QSequentialAnimationGroup();
        sequence->addPause(int(capture.delay * 1000));
        sequence->addAnimation(capture.group);
        top = sequence;
    }
    top->setParent(QCoreApplication::instance());
    // capture ends with this call; the handler's copy keeps the completion and flag alive until
    // then.
    const std::shared_ptr<TransactionState> state = capture.state;
    QObject::connect(top, &QAbstractAnimation::finished, [state] {
        if (state->completion)
            state->completion(state->finished);
    });
    top->start(QAbstractAnimation::DeleteWhenStopped);
}

// The flag is read when a change or block arrives, so animations already running carry on.
void View::setAnimationsEnabled(bool enabled)
{
    s_enabled = enabled;
}

bool View::areAnimationsEnabled()
{
    return s_enabled;
}

// A slot keeps its finished property until the next change, hence the test of active. A change
// still waiting out its delay already counts as animating.
bool View::isAnimating() const
{
    for (const auto* slot : {&m_frameAnimation, &m_alphaAnimation, &m_transformAnimation}) {
        if (*slot && (*slot)->active)
            return true;
    }
    return false;
}

/*
 * Plays the pop-in and fade-out of a view as chained View::animate calls, where the completion of
 * one step starts the next. Each block holds the view through a QPointer, so a view deleted midway
 * ends the bounce quietly. The completions also carry a weak reference to m_alive, which must be
 * checked before the animation object's own members are touched.
 */
#include "ui/widgets/CustomizedAlertAnimation.h"

#include "platform/ui/Application.h"
#include "platform/ui/View.h"

#include <cmath>

CustomizedAlertAnimation::CustomizedAlertAnimation(View* view) : m_view(view)
{
}

// A completion that fires later finds the flag false or the weak reference expired, and so never
// reads m_delegate from a destroyed object.
CustomizedAlertAnimation::~CustomizedAlertAnimation()
{
    *m_alive = false;
    m_delegate = nullptr;
}

std::unique_ptr<CustomizedAlertAnimation> CustomizedAlertAnimation::customizedAlertAnimationWithUIview(View* view)
{
    return std::make_unique<CustomizedAlertAnimation>(view);
}

void CustomizedAlertAnimation::setView(View* view)
{
    // Steps already running keep the view they started with; the new one is used from the next
    // show or dismiss call.
    m_view = view;
}

QTransform CustomizedAlertAnimation::transformForOrientation()
{
    QTransform base;
    switch (Application::shared().statusBarOrientation()) {
    case 1:
        break;
    case 3:
        base.rotateRadians(M_PI / 2);
        break;
    case 4:
        base.rotateRadians(3 * M_PI / 2);
        break;
    default:
        base.rotateRadians(-M_PI);
        break;
    }
    return base;
}

void CustomizedAlertAnimation::showAlertAnimation()
{
    View* view = m_view.data();
    if (!view)
        return;
    const QTransform base = transformForOrientation();
    const auto scaled = [base](qreal factor) { return QTransform::fromScale(factor, factor) * base; };
    // Set outside an animation block, so the bounce starts from this size. The factor is tiny but
    // not zero, which keeps the matrix invertible.
    view->setTransform(scaled(0.001));
    const QPointer<View> target(view);
    const std::weak_ptr<bool> alive = m_alive;
    View::animate(0.2, [target, scaled] {
        if (target)
            target->setTransform(scaled(1.1));
    }, [this, target, scaled, base, alive](bool) {
        if (!target)
            return;
        View::animate(0.15, [target, scaled] {
            if (target)
                target->setTransform(scaled(0.9));
        }, [this, target, base, alive](bool) {
            if (!target)
                return;
            View::animate(0.15, [target, base] {
                if (target)
                    target->setTransform(base);
            });
            const auto live = alive.lock();
            // Reached about 0.35 s after the start (0.2 + 0.15), while the last step still has
            // 0.15 s to run.
            if (live && *live && m_delegate)
                m_delegate->showCustomizedAlertAnimationIsOverWithUIView(target.data());
        });
    });
}

void CustomizedAlertAnimation::dismissAlertAnimation()
{
    View* view = m_view.data();
    if (!view)
        return;
    const QPointer<View> target(view);
    const std::weak_ptr<bool> alive = m_alive;
    View::animate(0.15, [target] {
        if (target)
            target->setAlpha(0);
    }, [this, target, alive](bool) {
        const auto live = alive.lock();
        // Unlike the bounce, the fade reports even when the view is gone, so the delegate can
        // receive a null view here. The alpha stays at 0 afterwards; whoever shows the view again
        // has to restore it, as CustomeAlertView::show() does.
        if (live && *live && m_delegate)
            m_delegate->dismissCustomizedAlertAnimationIsOverWithUIView(target.data());
    });
}

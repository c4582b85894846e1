#pragma once
// Helpers over views held by guarded pointers: a view's slot for one
// subview (a picture, a gauge, a content view), where a new one takes the
// old one's place, which goes; the live views of a list; and a move that
// leaves a view gone meanwhile alone.

#include "platform/ui/View.h"

#include <QtCore/QList>
#include <QtCore/QPointer>

// Puts view into slot as a subview of parent; the view the slot held is
// discarded. Nothing when it is the one already there; true when the slot
// changed.
template <class T>
bool replaceSubview(View& parent, QPointer<T>& slot, T* view)
{
    if (slot == view)
        return false;
    if (slot)
        slot->discard();
    slot = view;
    if (view)
        parent.addSubview(view);
    return true;
}

// The views of the list that still exist, in the list's order.
template <class T>
QList<T*> liveViews(const QList<QPointer<T>>& views)
{
    QList<T*> live;
    live.reserve(views.size());
    for (const QPointer<T>& view : views) {
        if (view)
            live.append(view.data());
    }
    return live;
}

// Moves the view to the frame, animated over `seconds` with the curve (at
// once for 0 seconds); the animation does nothing once the view is gone.
inline void slideView(View* view, const RectF& frame, double seconds, AnimationCurve curve = AnimationCurve::EaseIn)
{
    if (!view)
        return;
    if (seconds <= 0) {
        view->setFrame(frame);
        return;
    }
    QPointer<View> guard(view);
    View::animate(
        seconds,
        [guard, frame] {
            if (guard)
                guard->setFrame(frame);
        },
        {}, curve);
}

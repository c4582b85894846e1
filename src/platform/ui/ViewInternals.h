#pragma once
// Machinery behind View, shared by its implementation files only.

#include "platform/ui/Touch.h"
#include "platform/ui/View.h"

#include <QtWidgets/QGraphicsEffect>

#include <functional>

// Runs the pending layouts and displays of all views in one pass of the
// main event loop.
class DisplayPass {
public:
    static void scheduleLayout(View* view);
    static void scheduleDisplay(View* view);
    // Runs the pass now (also used before rendering into an image).
    static void run();
};

// Follows every touch from its beginning to its end and delivers it.
class TouchTracker {
public:
    // A touch (mouse id -1, touch-screen points by their id) changed over
    // `target` (the view Qt delivered the event to).
    static void began(View* target, int id, const QPointF& global, double timestamp);
    static void moved(int id, const QPointF& global, double timestamp);
    static void ended(int id, const QPointF& global, double timestamp);
    static void cancelled(int id);
    // Every touch followed is cancelled (a change over the whole screen).
    static void cancelAll();
    static bool isTracking(int id);
    // A view is hidden or removed: touches in it are cancelled. A view being
    // destroyed gets no more calls; its touches are just dropped.
    static void viewGone(View* view, bool destroying = false);
    // A tap at a point of a view (bounds coordinates), delivered to what
    // lies under it as a click's touches would be; it counts as a single
    // tap and leaves the multi-tap count of the clicks alone.
    static void tap(View* view, const PointF& point);
    // The view the last tap of the pointer ended on (not one of the keys').
    [[nodiscard]] static View* lastTappedView();

};

// Opacity and transform of a view, applied to its rendering with its
// subviews.
class ViewEffect : public QGraphicsEffect {
public:
    explicit ViewEffect(View* view) : QGraphicsEffect(view), m_view(view) {}
    void setValues(qreal opacity, const QTransform& transform);
    [[nodiscard]] bool isNeutral() const { return m_opacity >= 1.0 && m_transform.isIdentity(); }

protected:
    void draw(QPainter* painter) override;
    QRectF boundingRectFor(const QRectF& rect) const override;

private:
    View* m_view;
    qreal m_opacity = 1.0;
    QTransform m_transform;
};

// Records changes made inside View::animate() and runs them.
class ViewAnimator {
public:
    // Whether a change made now belongs to an animation block.
    static bool isCapturing();
    static void frameChanged(View* view, const RectF& from, const RectF& to);
    static void alphaChanged(View* view, qreal from, qreal to);
    static void transformChanged(View* view, const QTransform& from, const QTransform& to);
    static void stopAll(View* view);
};

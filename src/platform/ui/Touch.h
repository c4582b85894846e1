#pragma once
// Touches as views receive them. A mouse press and its drag is one touch;
// each point of a touch-screen event is one touch. A Touch is a snapshot:
// handlers get copies that stay valid after the call.

#include "platform/ui/Geometry.h"

#include <QtCore/QList>
#include <QtCore/QPointer>

class View;

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

class Touch {
public:
    Touch() = default;

    // Where the touch is, in the view's bounds coordinates; with nullptr in
    // the coordinates of the touch's window.
    [[nodiscard]] PointF locationInView(const View* view) const;
    [[nodiscard]] PointF previousLocationInView(const View* view) const;

    [[nodiscard]] TouchPhase phase() const { return m_phase; }
    // 1 for a single tap, 2 for the second tap of a double tap, and so on.
    [[nodiscard]] int tapCount() const { return m_tapCount; }
    // Seconds (Clock::now()) of the last change.
    [[nodiscard]] double timestamp() const { return m_timestamp; }
    // The view the touch began in; nullptr once that view is gone.
    [[nodiscard]] View* view() const;
    [[nodiscard]] int identifier() const { return m_id; }

private:
    friend class TouchTracker;
    QPointF m_global;          // Qt global position (points)
    QPointF m_previousGlobal;
    TouchPhase m_phase = TouchPhase::Began;
    int m_tapCount = 1;
    double m_timestamp = 0;
    QPointer<View> m_view;
    int m_id = 0;
};

using TouchSet = QList<Touch>;

// The event a set of touches belongs to.
struct TouchEvent {
    TouchSet allTouches;
    double timestamp = 0;
};

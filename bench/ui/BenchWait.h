#pragma once
// The screen benchmarks' wait: runs the event loop until `done` holds or the
// time is up (a benchmark that hangs says so instead of timing nothing).

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>

#include <functional>

namespace bench {

inline bool waitFor(const std::function<bool()>& done, int ms = 5000)
{
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}

// What a return to the application's event loop does between two user
// actions: the posted events, and the deletions asked for with
// deleteLater (closed pop-ups and their alerts), which processEvents alone
// never runs outside exec(). Without it a benchmark that repeats an action
// keeps every closed pop-up alive and each round walks more widgets.
inline void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace bench

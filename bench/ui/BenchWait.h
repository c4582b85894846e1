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

} // namespace bench

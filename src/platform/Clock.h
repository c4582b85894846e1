#pragma once
// The time source of the application. Engine code asks Clock instead of the
// system so that tests can stand in a FakeClock and let 17, 23 or 60 seconds
// pass without sleeping.
//
// While a FakeClock exists, Clock::now() and Clock::currentDateTime() answer
// from it, and Timers and runAfterDelay() calls started in that time are
// driven by FakeClock::advance() instead of the Qt event loop.

#include <QtCore/QDateTime>
#include <QtCore/QMutex>

#include <functional>
#include <map>
#include <unordered_map>
#include <utility>

class Clock {
public:
    Clock() = delete;

    // Monotonic seconds since an arbitrary start; never goes back.
    // Callable from any thread.
    [[nodiscard]] static double now();
    // Wall-clock date and time in local time, also from a FakeClock or a
    // FixedWallClock set in another zone. Callable from any thread.
    [[nodiscard]] static QDateTime currentDateTime();
    [[nodiscard]] static bool isFake();

    // Used by Timer and runAfterDelay: runs fn once the fake clock reaches
    // `due` (a Clock::now() value). Returns 0 when no fake clock is installed.
    static quint64 scheduleOnFakeClock(double due, std::function<void()> fn);
    // Unknown or finished ids are ignored.
    static void cancelOnFakeClock(quint64 id);
    // Whether the entry still waits on the installed fake clock.
    [[nodiscard]] static bool isScheduledOnFakeClock(quint64 id);
};

// A clock that only moves when told to. Constructing one installs it, its
// destructor removes it again (and drops whatever it still had scheduled).
// One at a time; create, advance and destroy it on the main thread.
class FakeClock {
public:
    // The fake monotonic time starts at 1000 s; the wall clock at `start`
    // (a fixed local date by default, so tests do not depend on today).
    explicit FakeClock(const QDateTime& start = defaultStart());
    ~FakeClock();
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    // Moves both clocks forward by `seconds` (negative counts as 0). Timers and
    // delayed calls that come due on the way run in due order, each seeing
    // Clock::now() equal to its due time; what they schedule within the
    // window runs too.
    void advance(double seconds);
    // Sets the wall clock alone (monotonic time is unaffected).
    void setCurrentDateTime(const QDateTime& when);

    [[nodiscard]] double now() const;
    [[nodiscard]] QDateTime currentDateTime() const;
    // Scheduled entries not yet run.
    [[nodiscard]] int pendingCount() const;

    static QDateTime defaultStart();

private:
    friend class Clock;
    quint64 schedule(double due, std::function<void()> fn);
    void cancel(quint64 id);
    bool isScheduled(quint64 id) const;

    mutable QMutex m_mutex;
    double m_now = 1000.0;                      // guarded by m_mutex
    QDateTime m_wallAnchor;                     // guarded by m_mutex
    double m_wallAnchorNow = 1000.0;            // guarded by m_mutex
    // (due, id) orders entries by due time, then by scheduling order.
    std::map<std::pair<double, quint64>, std::function<void()>> m_queue;  // guarded by m_mutex
    std::unordered_map<quint64, double> m_dueById;                        // guarded by m_mutex
};

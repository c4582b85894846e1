#pragma once
// A wall clock set to a given time, for tests that take pictures of screens
// showing the date or the time of day while they talk to real servers: while
// one exists Clock::currentDateTime() answers `at` (Still) or `at` plus the
// real time gone by since it was made (Running, so that what measures spans
// on the wall clock keeps working), and nothing else changes (Clock::now(),
// Timers and delayed calls keep real time). A FakeClock, when there is one,
// comes first.
//
// They nest: the newest one answers, and destroying it gives the one before
// back; destroy them in the reverse order of their making. Create and destroy
// them on the main thread. Implemented beside Clock.

#include <QtCore/QDateTime>

class FixedWallClock {
public:
    enum class Motion { Still, Running };

    explicit FixedWallClock(const QDateTime& at, Motion motion = Motion::Still);
    ~FixedWallClock();
    FixedWallClock(const FixedWallClock&) = delete;
    FixedWallClock& operator=(const FixedWallClock&) = delete;

    // What Clock::currentDateTime() answers while this clock is the newest.
    // Callable from any thread.
    [[nodiscard]] QDateTime currentDateTime() const;

private:
    const QDateTime m_at;
    const Motion m_motion;
    const double m_madeAt;                // real monotonic seconds at construction
    FixedWallClock* const m_previous;     // answers again once this one is gone
};

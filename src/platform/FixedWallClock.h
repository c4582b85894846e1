#pragma once
// A wall clock that stands still, for tests that take pictures of screens
// showing the time of day while they talk to real servers: while one exists
// Clock::currentDateTime() answers `at`, and nothing else changes
// (Clock::now(), Timers and delayed calls keep real time). A FakeClock, when
// there is one, comes first. One at a time; create and destroy it on the
// main thread. Implemented beside Clock.

#include <QtCore/QDateTime>

class FixedWallClock {
public:
    explicit FixedWallClock(const QDateTime& at);
    ~FixedWallClock();
    FixedWallClock(const FixedWallClock&) = delete;
    FixedWallClock& operator=(const FixedWallClock&) = delete;

    [[nodiscard]] const QDateTime& at() const { return m_at; }

private:
    const QDateTime m_at;
};

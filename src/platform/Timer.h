#pragma once
// A repeating or one-shot timer with its interval in seconds.
//
// Contract:
// - Start, invalidate and destroy a Timer on one thread that runs a Qt event
//   loop (the main thread in this application); the callback runs there.
// - Timers are precise to the millisecond and keep firing while the user
//   scrolls or a modal loop runs. Intervals below 1 ms count as 1 ms.
// - A repeating timer fires every interval until invalidated; a one-shot timer
//   fires once and is invalid from the moment its callback returns (during the
//   callback isValid() is still true, and the callback may start it again).
// - The callback gets the timer itself, so one handler can serve several
//   timers and tell them apart by address. It may invalidate, restart or
//   destroy the timer.
// - Started while a FakeClock exists, the timer runs on fake time and fires
//   only inside FakeClock::advance(); it stops firing when that clock goes.
//   Started without one, it keeps to real time when a FakeClock comes later.

#include <QtCore/QtGlobal>

#include <functional>
#include <memory>

class QTimer;

class Timer {
public:
    using Callback = std::function<void(Timer&)>;

    Timer();
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    // A started timer, ready to be kept in a std::unique_ptr field.
    [[nodiscard]] static std::unique_ptr<Timer> scheduled(double intervalSeconds, bool repeats,
                                                          Callback callback);

    // Starts the timer, or restarts it with the new values.
    void start(double intervalSeconds, bool repeats, Callback callback);
    // Stops the timer for good; safe to call on a stopped timer.
    void invalidate();
    // Runs the callback now, as if it were due. A repeating timer keeps its
    // schedule; a one-shot timer is invalid afterwards. Does nothing when the
    // timer is not valid.
    void fire();

    [[nodiscard]] bool isValid() const { return m_valid; }
    [[nodiscard]] double timeInterval() const { return m_interval; }
    [[nodiscard]] bool repeats() const { return m_repeats; }

private:
    void scheduleNext();
    void unschedule();
    void onDue();
    void run();

    std::unique_ptr<QTimer> m_qtimer;
    quint64 m_fakeId = 0;
    double m_fakeDue = 0;       // fake time of the next fire
    int m_running = 0;          // callbacks of this timer on the stack
    std::shared_ptr<const Callback> m_callback;
    double m_interval = 0;
    bool m_repeats = false;
    bool m_valid = false;
    bool m_onFakeClock = false;  // started while a FakeClock existed
    unsigned m_generation = 0;  // bumped by each start/invalidate
    std::shared_ptr<int> m_life = std::make_shared<int>(0);
};

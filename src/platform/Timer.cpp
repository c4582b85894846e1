#include "platform/Timer.h"

#include "platform/Clock.h"

#include <QtCore/QTimer>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {
constexpr double kMinInterval = 0.001;

int toMilliseconds(double seconds)
{
    return static_cast<int>(std::clamp<qint64>(std::llround(seconds * 1000.0), 1, INT_MAX));
}
} // namespace

Timer::Timer() = default;

Timer::~Timer()
{
    unschedule();
    if (m_qtimer && m_running > 0) {
        // Destroyed from inside its own timeout: let Qt finish the emission.
        m_qtimer->disconnect();
        m_qtimer.release()->deleteLater();
    }
}

std::unique_ptr<Timer> Timer::scheduled(double intervalSeconds, bool repeats, Callback callback)
{
    auto timer = std::make_unique<Timer>();
    timer->start(intervalSeconds, repeats, std::move(callback));
    return timer;
}

void Timer::start(double intervalSeconds, bool repeats, Callback callback)
{
    unschedule();
    ++m_generation;
    m_interval = std::max(intervalSeconds, kMinInterval);
    m_repeats = repeats;
    m_callback = std::make_shared<const Callback>(std::move(callback));
    m_valid = true;
    m_onFakeClock = Clock::isFake();
    if (m_onFakeClock) {
        m_fakeDue = Clock::now();
        scheduleNext();
        return;
    }
    if (!m_qtimer) {
        m_qtimer = std::make_unique<QTimer>();
        m_qtimer->setTimerType(Qt::PreciseTimer);
        QObject::connect(m_qtimer.get(), &QTimer::timeout, m_qtimer.get(), [this] { onDue(); });
    }
    m_qtimer->setSingleShot(!repeats);
    m_qtimer->start(toMilliseconds(m_interval));
}

void Timer::scheduleNext()
{
    m_fakeDue += m_interval;
    std::weak_ptr<int> life = m_life;
    m_fakeId = Clock::scheduleOnFakeClock(m_fakeDue, [this, life] {
        if (life.expired())
            return;
        m_fakeId = 0;
        onDue();
    });
}

void Timer::invalidate()
{
    ++m_generation;
    m_valid = false;
    unschedule();
    m_callback.reset();
}

void Timer::unschedule()
{
    if (m_qtimer)
        m_qtimer->stop();
    if (m_fakeId) {
        Clock::cancelOnFakeClock(m_fakeId);
        m_fakeId = 0;
    }
}

void Timer::fire()
{
    if (m_valid)
        run();
}

void Timer::onDue()
{
    if (!m_valid)
        return;
    // Fixed rate: the next fire is counted from this one's due time, before
    // the callback runs, so a callback that invalidates also cancels it. A
    // timer started on real time stays on its QTimer when a fake clock
    // comes later.
    if (m_repeats && m_onFakeClock)
        scheduleNext();
    run();
}

void Timer::run()
{
    const std::weak_ptr<int> life = m_life;
    const unsigned generation = m_generation;
    const std::shared_ptr<const Callback> callback = m_callback;  // survives invalidate()
    ++m_running;
    if (callback && *callback)
        (*callback)(*this);
    if (life.expired())
        return;
    --m_running;
    if (!m_repeats && m_generation == generation) {
        m_valid = false;
        unschedule();
        m_callback.reset();
    }
}

#include "platform/Clock.h"
#include "platform/FixedWallClock.h"

#include <QtCore/QTimeZone>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>

namespace {
std::atomic<FakeClock*> g_fake{nullptr};
std::atomic<FixedWallClock*> g_fixedWall{nullptr};
// Ids stay unique across fake clocks, so a stale id never cancels a new entry.
std::atomic<quint64> g_nextFakeId{1};

double realNow()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
} // namespace

double Clock::now()
{
    if (FakeClock* fake = g_fake.load(std::memory_order_acquire))
        return fake->now();
    return realNow();
}

QDateTime Clock::currentDateTime()
{
    // A stand-in answers as the system does, in local time, whatever zone
    // its moment was given in: code that wants another zone must convert.
    if (FakeClock* fake = g_fake.load(std::memory_order_acquire))
        return fake->currentDateTime().toLocalTime();
    if (FixedWallClock* fixed = g_fixedWall.load(std::memory_order_acquire))
        return fixed->currentDateTime().toLocalTime();
    return QDateTime::currentDateTime();
}

bool Clock::isFake()
{
    return g_fake.load(std::memory_order_acquire) != nullptr;
}

quint64 Clock::scheduleOnFakeClock(double due, std::function<void()> fn)
{
    FakeClock* fake = g_fake.load(std::memory_order_acquire);
    // Real ids begin at 1, which leaves 0 free to mean that nothing was scheduled.
    return fake ? fake->schedule(due, std::move(fn)) : 0;
}

void Clock::cancelOnFakeClock(quint64 id)
{
    if (FakeClock* fake = g_fake.load(std::memory_order_acquire))
        fake->cancel(id);
}

bool Clock::isScheduledOnFakeClock(quint64 id)
{
    FakeClock* fake = g_fake.load(std::memory_order_acquire);
    return fake && fake->isScheduled(id);
}

QDateTime FakeClock::defaultStart()
{
    return QDateTime(QDate(2014, 3, 3), QTime(9, 30, 0), Qt::LocalTime);
}

FakeClock::FakeClock(const QDateTime& start)
    : m_wallAnchor(start)
{
    FakeClock* expected = nullptr;
    // Takes the slot only if it is empty; the destructor likewise clears it only if it still names
    // this clock.
    const bool installed = g_fake.compare_exchange_strong(expected, this);
    Q_ASSERT_X(installed, "FakeClock", "only one fake clock at a time");
    Q_UNUSED(installed);
}

FakeClock::~FakeClock()
{
    FakeClock* expected = this;
    g_fake.compare_exchange_strong(expected, nullptr);
}

double FakeClock::now() const
{
    QMutexLocker lock(&m_mutex);
    return m_now;
}

QDateTime FakeClock::currentDateTime() const
{
    QMutexLocker lock(&m_mutex);
    // Wall time is the anchor plus the fake seconds passed since it was set: 2.5 s later adds 2500
    // ms.
    return m_wallAnchor.addMSecs(std::llround((m_now - m_wallAnchorNow) * 1000.0));
}

void FakeClock::setCurrentDateTime(const QDateTime& when)
{
    QMutexLocker lock(&m_mutex);
    m_wallAnchor = when;
    m_wallAnchorNow = m_now;
}

int FakeClock::pendingCount() const
{
    QMutexLocker lock(&m_mutex);
    return static_cast<int>(m_queue.size());
}

quint64 FakeClock::schedule(double due, std::function<void()> fn)
{
    const quint64 id = g_nextFakeId.fetch_add(1);
    QMutexLocker lock(&m_mutex);
    // Each entry lives in both maps: m_queue orders by due time, while m_dueById recovers the
    // queue key from an id alone. Whatever removes an entry must remove it from both.
    m_queue.emplace(std::make_pair(due, id), std::move(fn));
    m_dueById.emplace(id, due);
    return id;
}

void FakeClock::cancel(quint64 id)
{
    QMutexLocker lock(&m_mutex);
    const auto it = m_dueById.find(id);
    if (it == m_dueById.end())
        return;
    m_queue.erase(std::make_pair(it->second, id));
    m_dueById.erase(it);
}

bool FakeClock::isScheduled(quint64 id) const
{
    QMutexLocker lock(&m_mutex);
    return m_dueById.count(id) != 0;
}

void FakeClock::advance(double seconds)
{
    QMutexLocker lock(&m_mutex);
    const double target = m_now + std::max(0.0, seconds);
    while (!m_queue.empty() && m_queue.begin()->first.first <= target) {
        // The entry leaves both maps before it runs, so its callback sees itself as no longer
        // scheduled, and cancelling its own id does nothing.
        auto node = m_queue.extract(m_queue.begin());
        m_dueById.erase(node.key().second);
        // An entry whose due time had already passed when it was scheduled runs at the present
        // time; the clock does not step back.
        m_now = std::max(m_now, node.key().first);
        // Run without the lock: the callback reads the clock and schedules.
        lock.unlock();
        node.mapped()();
        lock.relock();
    }
    // A callback may have called advance() itself and moved the clock beyond this target; the
    // later time stands.
    m_now = std::max(m_now, target);
}

// Keeps the clock it displaces, so nested wall clocks form a stack that the destructors unwind.
FixedWallClock::FixedWallClock(const QDateTime& at, Motion motion)
    : m_at(at)
    , m_motion(motion)
    , m_madeAt(realNow())
    , m_previous(g_fixedWall.exchange(this, std::memory_order_acq_rel))
{
}

FixedWallClock::~FixedWallClock()
{
    FixedWallClock* expected = this;
    const bool newest = g_fixedWall.compare_exchange_strong(expected, m_previous);
    Q_ASSERT_X(newest, "FixedWallClock", "wall clocks end in the reverse order of their making");
    Q_UNUSED(newest);
}

QDateTime FixedWallClock::currentDateTime() const
{
    if (m_motion == Motion::Still)
        return m_at;
    // Measured with realNow() rather than Clock::now(), so a FakeClock does not affect this
    // motion.
    return m_at.addMSecs(std::llround((realNow() - m_madeAt) * 1000.0));
}

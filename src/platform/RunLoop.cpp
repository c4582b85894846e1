/*
 * Queues work for the main thread in two ways: at once, as a queued invocation on the application
 * object, or after a delay, through a registry that is a child of that object. The registry gives
 * each delayed call an id, which the returned handle keeps, and times it with a Qt timer or, in
 * fake time, with the fake clock. Both lead to fire(), which removes the entry before running its
 * function. The registry has no lock, so its users must stay on the main thread.
 */
#include "platform/RunLoop.h"

#include "platform/Clock.h"
#include "platform/PlatformLog.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QThread>
#include <QtCore/QTimerEvent>

#include <algorithm>
#include <climits>
#include <cmath>
#include <unordered_map>

void runOnMain(std::function<void()> fn, const QObject* guard)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        qCWarning(lcRunLoop) << "runOnMain without an application; call dropped";
        return;
    }
    if (!guard) {
        // Queued rather than direct, so that even a caller already on the main thread returns
        // before fn runs.
        QMetaObject::invokeMethod(app, std::move(fn), Qt::QueuedConnection);
        return;
    }
    QMetaObject::invokeMethod(
        app,
        [weak = QPointer<const QObject>(guard), fn = std::move(fn)] {
            if (weak)
                fn();
        },
        Qt::QueuedConnection);
}

bool isOnMainThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

namespace {

// Keeps the pending delayed calls. One QObject timer per call, all owned by
// this object, which lives as long as the application object.
class DelayedCallRegistry : public QObject {
public:
    struct Entry {
        std::function<void()> fn;
        QPointer<const QObject> guard;
        const QObject* guardAddress = nullptr;  // for cancelling; never dereferenced
        QVariant key;
        int qtTimerId = 0;
        quint64 fakeId = 0;
    };

    static DelayedCallRegistry* instance()
    {
        // The application object deletes its children, the registry among them, and that clears
        // this pointer; a later application object then gets a new registry.
        static QPointer<DelayedCallRegistry> registry;
        if (!registry)
            registry = new DelayedCallRegistry(QCoreApplication::instance());
        return registry;
    }

    quint64 add(double seconds, std::function<void()> fn, const QObject* guard, const QVariant& key)
    {
        const quint64 id = m_nextId++;
        Entry entry;
        entry.fn = std::move(fn);
        entry.guard = guard;
        entry.guardAddress = guard;
        entry.key = key;
        // A negative delay counts as 0, and so does NaN, because the comparison in std::max is
        // false for it.
        const double delay = std::max(0.0, seconds);
        if (Clock::isFake()) {
            entry.fakeId = Clock::scheduleOnFakeClock(Clock::now() + delay, [id] {
                if (DelayedCallRegistry* r = instance())
                    r->fire(id);
            });
        } else {
            // Rounds to the nearest millisecond, so 0.0016 s becomes 2 ms, and caps the result at
            // what an int can hold, roughly 24.8 days.
            const auto ms = static_cast<int>(std::min(std::llround(delay * 1000.0), qint64(INT_MAX)));
            entry.qtTimerId = startTimer(ms, Qt::PreciseTimer);
            m_byTimer.emplace(entry.qtTimerId, id);
        }
        m_entries.emplace(id, std::move(entry));
        return id;
    }

    void cancel(quint64 id)
    {
        const auto it = m_entries.find(id);
        if (it == m_entries.end())
            return;
        unschedule(it->second);
        m_entries.erase(it);
    }

    void cancelFor(const QObject* guard, const QVariant& key)
    {
        for (auto it = m_entries.begin(); it != m_entries.end();) {
            const Entry& e = it->second;
            // Compares addresses because the QPointer is null once the guard is destroyed. An
            // invalid key matches all of the guard's calls; with keys 1 and 2 pending, key 2
            // cancels only the second.
            if (e.guardAddress == guard && (!key.isValid() || e.key == key)) {
                // Must come before the erase, since e refers to the entry being erased.
                unschedule(e);
                it = m_entries.erase(it);
            } else {
                ++it;
            }
        }
    }

    bool contains(quint64 id)
    {
        dropOrphans();
        return m_entries.count(id) != 0;
    }
    int size()
    {
        dropOrphans();
        return static_cast<int>(m_entries.size());
    }

protected:
    void timerEvent(QTimerEvent* event) override
    {
        const auto it = m_byTimer.find(event->timerId());
        if (it == m_byTimer.end()) {
            killTimer(event->timerId());
            return;
        }
        fire(it->second);
    }

private:
    using QObject::QObject;

    void unschedule(const Entry& e)
    {
        if (e.qtTimerId) {
            killTimer(e.qtTimerId);
            m_byTimer.erase(e.qtTimerId);
        }
        if (e.fakeId)
            Clock::cancelOnFakeClock(e.fakeId);
    }

    // Calls scheduled in fake time are gone with their FakeClock.
    void dropOrphans()
    {
        for (auto it = m_entries.begin(); it != m_entries.end();) {
            if (it->second.fakeId && !Clock::isScheduledOnFakeClock(it->second.fakeId))
                it = m_entries.erase(it);
            else
                ++it;
        }
    }

    void fire(quint64 id)
    {
        const auto it = m_entries.find(id);
        if (it == m_entries.end())
            return;
        Entry entry = std::move(it->second);
        // The entry leaves the map and its timer stops before the function runs: Qt timers repeat
        // until killed, and the function may itself schedule or cancel calls, which changes the
        // map. During the call its own handle already reads as not pending.
        m_entries.erase(it);
        unschedule(entry);
        // A guarded call whose guard is gone is dropped; the check happens
        // here, on the main thread, right before the call.
        if (entry.guardAddress && !entry.guard)
            return;
        entry.fn();
    }

    // Starts at 1 because a handle with id 0 refers to no call.
    quint64 m_nextId = 1;
    std::unordered_map<quint64, Entry> m_entries;
    std::unordered_map<int, quint64> m_byTimer;
};

} // namespace

DelayedCall runAfterDelay(double seconds, std::function<void()> fn, const QObject* guard,
                          const QVariant& key)
{
    Q_ASSERT_X(isOnMainThread(), "runAfterDelay", "main thread only");
    if (!QCoreApplication::instance()) {
        qCWarning(lcRunLoop) << "runAfterDelay without an application; call dropped";
        return DelayedCall();
    }
    return DelayedCall(DelayedCallRegistry::instance()->add(seconds, std::move(fn), guard, key));
}

void cancelDelayedCalls(const QObject* guard, const QVariant& key)
{
    // With the application gone (a static's destructor at exit) nothing is pending.
    Q_ASSERT_X(!QCoreApplication::instance() || isOnMainThread(), "cancelDelayedCalls", "main thread only");
    // Checked first because instance() would otherwise create a registry without a parent here.
    if (QCoreApplication::instance())
        DelayedCallRegistry::instance()->cancelFor(guard, key);
}

int pendingDelayedCallCount()
{
    return QCoreApplication::instance() ? DelayedCallRegistry::instance()->size() : 0;
}

void DelayedCall::cancel() const
{
    Q_ASSERT_X(!QCoreApplication::instance() || isOnMainThread(), "DelayedCall::cancel", "main thread only");
    if (m_id && QCoreApplication::instance())
        DelayedCallRegistry::instance()->cancel(m_id);
}

bool DelayedCall::isPending() const
{
    return m_id && QCoreApplication::instance() && DelayedCallRegistry::instance()->contains(m_id);
}

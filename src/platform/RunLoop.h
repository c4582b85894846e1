#pragma once
// Run-loop helpers: hand work to the main thread, and run work later on it.
//
// The main thread runs the Qt event loop of the QCoreApplication. Work handed
// over here always runs on a later pass of that loop, never inside the call
// that posts it.
//
// Guards: a call posted with a guard object runs only while that object
// exists; when it is destroyed first, the call is dropped. The guard must be
// alive when it is passed in and must live on the main thread (it is checked
// there, right before the call would run).

#include <QtCore/QVariant>

#include <functional>

class QObject;

// Whether the caller runs on the thread of the QCoreApplication (false
// without one).
[[nodiscard]] bool isOnMainThread();

// Callable from any thread: queues fn for the main thread and returns at once.
// Without a QCoreApplication the call is dropped with a warning.
void runOnMain(std::function<void()> fn, const QObject* guard = nullptr);

// Handle of a call scheduled with runAfterDelay(). Copies refer to the same
// call; a default-constructed handle refers to none.
class DelayedCall {
public:
    DelayedCall() = default;
    // Unschedules the call; nothing happens when it already ran or was cancelled.
    void cancel() const;
    // True until the call runs, is cancelled or is dropped for its guard.
    [[nodiscard]] bool isPending() const;

private:
    friend DelayedCall runAfterDelay(double, std::function<void()>, const QObject*, const QVariant&);
    explicit DelayedCall(quint64 id) : m_id(id) {}
    quint64 m_id = 0;
};

// Main thread only. Runs fn once, `seconds` from now (0 or less: on the next
// pass of the event loop; precise to the millisecond). `key` is any value that
// lets cancelDelayedCalls() pick this call out among the guard's others.
// Calls with the same delay run in the order they were scheduled. Under a
// FakeClock the delay is counted in fake time, and the call is dropped if
// that fake clock goes away before it is due.
DelayedCall runAfterDelay(double seconds, std::function<void()> fn,
                          const QObject* guard = nullptr, const QVariant& key = QVariant());

// Main thread only. Cancels every pending delayed call scheduled with this
// guard; with a valid key, only those whose key equals it.
void cancelDelayedCalls(const QObject* guard, const QVariant& key = QVariant());

// Number of delayed calls not yet run (for tests).
[[nodiscard]] int pendingDelayedCallCount();

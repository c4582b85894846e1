#pragma once
// Writes a piece of saved state soon after it changes, so that a crash or a
// kill loses at most the last moments' changes. The owner calls changed()
// after each change; the first change not yet written schedules one write
// kDelay later, and further changes until then ride along with it, so a
// burst of edits (rows dragged, switches flipped) is one write. A write
// still waiting runs when the application quits (aboutToQuit) or with
// flush(); destroying the object drops it.
//
// The write itself is the owner's (a PlistStore save, atomic; one the full
// disk held back is the store's to retry, on its own timer). Main thread
// only; the delay runs on the platform Clock, so a FakeClock drives it in
// tests.

#include "platform/RunLoop.h"

#include <QtCore/QObject>

#include <functional>

class DeferredSave {
public:
    // Seconds from the first unwritten change to its write.
    static constexpr double kDelay = 0.5;

    explicit DeferredSave(std::function<void()> write);
    ~DeferredSave();
    DeferredSave(const DeferredSave&) = delete;
    DeferredSave& operator=(const DeferredSave&) = delete;

    void changed();
    // Writes now when a write is waiting.
    void flush();
    // Drops the waiting write (the owner has just written everything).
    void cancel();
    // A change is not written yet.
    [[nodiscard]] bool isPending() const { return m_pending; }

private:
    std::function<void()> m_write;
    QObject m_guard;  // the delayed call's and the quit hook's guard
    DelayedCall m_call;
    bool m_pending = false;
};

// Hand-over to the main thread and delayed calls.

#include "platform/Clock.h"
#include "platform/RunLoop.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QObject>
#include <QtCore/QThread>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

using qnvtest::waitUntil;

// Makes five passes, not one, so a call posted while an earlier event is handled gets its turn
// too. The passes do not wait for new events. Tests run this before they assert that something did
// not happen, as a call still in the queue would go unnoticed.
void drainEvents()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

TEST(RunOnMain, CallsFromAThreadRunOnTheMainThreadInOrder)
{
    // Has no lock: the posted calls fill it on the main thread, and the test reads it there.
    std::vector<int> order;
    std::atomic<int> wrongThread{0};
    QThread* const mainThread = QCoreApplication::instance()->thread();
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i) {
            // The index is captured by value because the loop has moved on by the time the call
            // runs. The rest goes by reference and must outlive the calls.
            runOnMain([&, i] {
                if (QThread::currentThread() != mainThread)
                    ++wrongThread;
                order.push_back(i);
            });
        }
    });
    // The main thread handles no events during the join, so a runOnMain that waited for its call
    // to finish would hang here.
    worker.join();
    ASSERT_TRUE(waitUntil([&] { return order.size() == 100; }));
    EXPECT_EQ(wrongThread.load(), 0);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(order[i], i);
}

TEST(RunOnMain, NeverRunsInsideTheCallThatPostsIt)
{
    bool ran = false;
    runOnMain([&] { ran = true; });
    // No event has been handled yet, so this holds only if a post from the main thread itself is
    // queued as well, not run directly.
    EXPECT_FALSE(ran);
    EXPECT_TRUE(waitUntil([&] { return ran; }));
}

TEST(RunOnMain, DropsTheCallWhenItsGuardIsGoneFirst)
{
    auto doomed = std::make_unique<QObject>();
    QObject survivor;
    std::atomic<int> doomedRuns{0};
    std::atomic<int> survivorRuns{0};
    std::thread worker([&] {
        runOnMain([&] { ++doomedRuns; }, doomed.get());
        // Posted after the doomed call, so its run marks the point where the doomed one has had
        // its turn.
        runOnMain([&] { ++survivorRuns; }, &survivor);
    });
    worker.join();
    doomed.reset();  // before the main loop gets to the calls
    ASSERT_TRUE(waitUntil([&] { return survivorRuns.load() == 1; }));
    drainEvents();
    EXPECT_EQ(doomedRuns.load(), 0);
}

TEST(RunAfterDelay, RunsOnceAfterItsDelayNotBefore)
{
    int runs = 0;
    double ranAfter = 0;
    const double scheduledAt = Clock::now();
    const DelayedCall call = runAfterDelay(0.05, [&] {
        ++runs;
        ranAfter = Clock::now() - scheduledAt;
    });
    EXPECT_TRUE(call.isPending());
    ASSERT_TRUE(waitUntil([&] { return runs == 1; }));
    // Leaves 1 ms of slack below the 50 ms delay, and sets no upper limit, so a busy machine does
    // not fail the test.
    EXPECT_GE(ranAfter, 0.049);
    EXPECT_FALSE(call.isPending());
    drainEvents();
    EXPECT_EQ(runs, 1);
}

TEST(RunAfterDelay, ZeroDelayRunsOnTheNextPassInSchedulingOrder)
{
    std::vector<int> order;
    // The returned handles are thrown away and the calls still run: dropping a handle does not
    // cancel its call.
    for (int i = 0; i < 5; ++i)
        runAfterDelay(0, [&order, i] { order.push_back(i); });
    EXPECT_TRUE(order.empty());
    ASSERT_TRUE(waitUntil([&] { return order.size() == 5; }));
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(RunAfterDelay, CancelledCallsNeverRun)
{
    QObject target;
    QObject other;
    std::vector<QString> ran;
    // The closure keeps only the pointer to the name, which is fine for string literals, as they
    // live as long as the program.
    auto record = [&ran](const char* name) { return [&ran, name] { ran.push_back(QString::fromLatin1(name)); }; };

    const DelayedCall byHandle = runAfterDelay(0.01, record("handle"));
    runAfterDelay(0.01, record("target a"), &target, QStringLiteral("a"));
    runAfterDelay(0.01, record("target b"), &target, QStringLiteral("b"));
    runAfterDelay(0.01, record("target b2"), &target, QStringLiteral("b"));
    runAfterDelay(0.01, record("other b"), &other, QStringLiteral("b"));
    // Due after the 0.01 s calls, so once it is last in the list, those had their chance to run.
    runAfterDelay(0.02, record("done"));

    byHandle.cancel();
    byHandle.cancel();  // twice is harmless
    // Matches target and name together: "target b" and "target b2" share both and go, while "other
    // b" has the same name on another target and stays.
    cancelDelayedCalls(&target, QStringLiteral("b"));
    ASSERT_TRUE(waitUntil([&] { return !ran.empty() && ran.back() == u"done"; }));
    EXPECT_EQ(ran, (std::vector<QString>{QStringLiteral("target a"), QStringLiteral("other b"),
                                         QStringLiteral("done")}));

    ran.clear();
    runAfterDelay(0.01, record("target x"), &target, QStringLiteral("x"));
    runAfterDelay(0.01, record("target y"), &target);
    // Without a name it takes each call of the target, also the one scheduled without a name.
    cancelDelayedCalls(&target);
    runAfterDelay(0.02, record("done"));
    // Any first entry ends the wait. A call that escaped the cancel is due at 0.01 s, before
    // "done" at 0.02 s, and would show up in the comparison.
    ASSERT_TRUE(waitUntil([&] { return !ran.empty(); }));
    EXPECT_EQ(ran, (std::vector<QString>{QStringLiteral("done")}));
}

TEST(RunAfterDelay, DropsTheCallWhenItsGuardIsGone)
{
    auto guard = std::make_unique<QObject>();
    bool ran = false;
    const DelayedCall call = runAfterDelay(0.01, [&] { ran = true; }, guard.get());
    guard.reset();
    bool after = false;
    runAfterDelay(0.03, [&] { after = true; });
    ASSERT_TRUE(waitUntil([&] { return after; }));
    EXPECT_FALSE(ran);
    EXPECT_FALSE(call.isPending());
}

TEST(RunAfterDelay, FollowsAFakeClock)
{
    FakeClock clock;
    std::vector<double> firedAt;
    runAfterDelay(23, [&] { firedAt.push_back(Clock::now()); });
    const DelayedCall early = runAfterDelay(17, [&] {
        firedAt.push_back(Clock::now());
        // scheduled from inside: still within this advance
        runAfterDelay(1, [&] { firedAt.push_back(Clock::now()); });
    });
    drainEvents();
    EXPECT_TRUE(firedAt.empty()) << "fake time does not pass by itself";
    // The fake clock starts at 1000, so this stops at 1016.9, just short of the early call at
    // 1017.
    clock.advance(16.9);
    EXPECT_TRUE(firedAt.empty());
    EXPECT_TRUE(early.isPending());
    clock.advance(10);
    // The advance to 1026.9 runs the calls itself, without the event loop, and in order of due
    // time. Each sees its own due time as now, not the end of the advance: 1000 + 17, then 1017 +
    // 1 for the nested call, then 1000 + 23.
    EXPECT_EQ(firedAt, (std::vector<double>{1017.0, 1018.0, 1023.0}));
    EXPECT_EQ(pendingDelayedCallCount(), 0);
}

TEST(RunAfterDelay, CallsPendingOnAFakeClockGoWithIt)
{
    bool ran = false;
    DelayedCall call;
    {
        FakeClock clock;
        // Only the scope's end can drop this call: nothing cancels it and the clock is not
        // advanced. The handle lives outside the scope and must still answer afterwards.
        call = runAfterDelay(60, [&] { ran = true; });
        EXPECT_TRUE(call.isPending());
    }
    EXPECT_FALSE(call.isPending());
    drainEvents();
    EXPECT_FALSE(ran);
}

} // namespace

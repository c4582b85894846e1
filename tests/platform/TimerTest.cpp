// Timers and the clock, on the event loop and on fake time.

#include "platform/Clock.h"
#include "platform/FixedWallClock.h"
#include "platform/Timer.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>

#include <memory>
#include <vector>

namespace {

using qnvtest::waitUntil;

// Lets the event loop run for a while.
void spin(int ms)
{
    // The condition never holds, so the wait ends only at its limit of ms. Its false result is the
    // expected one and is dropped.
    waitUntil([] { return false; }, ms);
}

TEST(Timer, RepeatingTimerKeepsFiringUntilInvalidated)
{
    int fires = 0;
    Timer* seen = nullptr;
    Timer timer;
    timer.start(0.01, true, [&](Timer& t) {
        ++fires;
        seen = &t;
    });
    // Waits for at least three, not exactly three: further ticks may come in before the condition
    // is looked at again.
    ASSERT_TRUE(waitUntil([&] { return fires >= 3; }));
    // The callback is handed the started timer itself, not a copy, so the addresses match.
    EXPECT_EQ(seen, &timer);
    EXPECT_TRUE(timer.isValid());
    timer.invalidate();
    EXPECT_FALSE(timer.isValid());
    // The count is taken after invalidate(). The 50 ms that follow have room for about five
    // intervals of 10 ms, so a timer still running would show.
    const int atStop = fires;
    spin(50);
    EXPECT_EQ(fires, atStop);
}

TEST(Timer, OneShotFiresOnceAndIsValidOnlyUntilItsCallbackReturns)
{
    int fires = 0;
    bool validInside = false;
    Timer timer;
    timer.start(0.005, false, [&](Timer& t) {
        ++fires;
        // Validity has to be read in here: once the callback returns, the one-shot is no longer
        // valid.
        validInside = t.isValid();
    });
    ASSERT_TRUE(waitUntil([&] { return fires == 1; }));
    EXPECT_TRUE(validInside);
    EXPECT_FALSE(timer.isValid());
    spin(50);
    EXPECT_EQ(fires, 1);
}

TEST(Timer, CallbackMayRestartOrDestroyItsTimer)
{
    int restarts = 0;
    Timer restarting;
    // A named std::function, because the callback passes itself to start() again and a lambda held
    // by auto cannot name itself. Runs 1 and 2 restart the timer and run 3 does not, so the count
    // ends at 3. If the end of a one-shot also cancelled a start made inside its callback, the
    // count would stay at 1.
    std::function<void(Timer&)> again = [&](Timer& t) {
        if (++restarts < 3)
            t.start(0.005, false, again);
    };
    restarting.start(0.005, false, again);
    ASSERT_TRUE(waitUntil([&] { return restarts == 3; }));
    EXPECT_FALSE(restarting.isValid());

    auto owned = std::make_unique<Timer>();
    bool destroyed = false;
    // The timer repeats, so it would still have work to do when its callback destroys it. The flag
    // is set through the lambda's captures after the Timer is gone, so the callable must stay
    // alive until the call returns.
    owned->start(0.005, true, [&](Timer&) {
        owned.reset();
        destroyed = true;
    });
    ASSERT_TRUE(waitUntil([&] { return destroyed; }));
    spin(30);  // the deferred QTimer deletion runs here
}

TEST(Timer, FireRunsNowAndEndsAOneShot)
{
    int fires = 0;
    Timer oneShot;
    // With an hour to wait, the timer cannot come due during the test, so each count below is the
    // work of fire(). The counts are checked with no event loop run between, which shows that
    // fire() calls back before it returns.
    oneShot.start(3600, false, [&](Timer&) { ++fires; });
    oneShot.fire();
    EXPECT_EQ(fires, 1);
    EXPECT_FALSE(oneShot.isValid());
    oneShot.fire();
    EXPECT_EQ(fires, 1) << "an invalid timer does not fire";

    Timer repeating;
    // The count goes on from 1, so one fire() makes it 2. Unlike the one-shot, a repeating timer
    // stays valid after it.
    repeating.start(3600, true, [&](Timer&) { ++fires; });
    repeating.fire();
    EXPECT_EQ(fires, 2);
    EXPECT_TRUE(repeating.isValid());
}

TEST(Timer, RunsOnFakeTimeAtFixedRate)
{
    // The fake clock has to stand before the timers start, since a timer keeps to the kind of time
    // it was started on.
    FakeClock clock;
    std::vector<double> ticks;
    double timeoutAt = 0;
    auto refresh = Timer::scheduled(15.1, true, [&](Timer&) { ticks.push_back(Clock::now()); });
    auto timeout = Timer::scheduled(17, false, [&](Timer&) { timeoutAt = Clock::now(); });
    // A single advance runs each callback with the clock standing at that callback's due time, not
    // at the end. Starting from 1000, the ticks see 1015.1, 1030.2 and 1045.3; a fourth would be
    // due at 1060.4, past the end at 1060. The timeout at 1017 falls between the first two ticks.
    clock.advance(60);
    ASSERT_EQ(ticks.size(), 3u);
    EXPECT_DOUBLE_EQ(ticks[0], 1015.1);
    EXPECT_DOUBLE_EQ(ticks[1], 1030.2);
    EXPECT_DOUBLE_EQ(ticks[2], 1045.3);
    EXPECT_DOUBLE_EQ(timeoutAt, 1017.0);
    EXPECT_FALSE(timeout->isValid());
    EXPECT_TRUE(refresh->isValid());
    EXPECT_DOUBLE_EQ(Clock::now(), 1060.0);
}

TEST(Timer, InvalidatingInsideTheCallbackStopsARepeatingTimerOnFakeTime)
{
    FakeClock clock;
    int fires = 0;
    Timer timer;
    timer.start(1, true, [&](Timer& t) {
        if (++fires == 2)
            t.invalidate();
    });
    // The timer stops itself at its second tick, two seconds in. The other eight seconds must run
    // nothing, and the clock must hold no entry for it afterwards.
    clock.advance(10);
    EXPECT_EQ(fires, 2);
    EXPECT_EQ(clock.pendingCount(), 0);
}

TEST(Timer, ATimerStartedOnRealTimeKeepsToItWhenAFakeClockComes)
{
    int fires = 0;
    Timer timer;
    timer.start(0.01, true, [&](Timer&) { ++fires; });
    // Made after start() on purpose: the timer is already on real time and must go on firing from
    // the event loop.
    FakeClock clock;
    ASSERT_TRUE(waitUntil([&] { return fires >= 3; }));
    // Fake time is not its time: moving it runs nothing of this timer
    // (it once ran every interval from fake time 0 up to now).
    const int before = fires;
    // 100 seconds would be 10000 intervals of this timer. No event loop runs between the two
    // readings of the count, so only the advance could change it.
    clock.advance(100);
    EXPECT_EQ(fires, before);
    EXPECT_EQ(clock.pendingCount(), 0);
    timer.invalidate();
}

TEST(Clock, FakeClockMovesBothClocksAndLeavesCleanly)
{
    const double realBefore = Clock::now();
    {
        const QDateTime start(QDate(2014, 3, 2), QTime(9, 7, 0));
        FakeClock clock(start);
        EXPECT_TRUE(Clock::isFake());
        // The fake monotonic time starts at 1000 and does not depend on the date given.
        EXPECT_DOUBLE_EQ(Clock::now(), 1000.0);
        EXPECT_EQ(Clock::currentDateTime(), start);
        clock.advance(90.5);
        EXPECT_DOUBLE_EQ(Clock::now(), 1090.5);
        EXPECT_EQ(Clock::currentDateTime(), start.addMSecs(90500));
        clock.advance(-5);
        EXPECT_DOUBLE_EQ(Clock::now(), 1090.5) << "time never goes back";
        const QDateTime later(QDate(2015, 1, 1), QTime(0, 0, 0));
        clock.setCurrentDateTime(later);
        // Setting the date leaves the monotonic time alone, so this one second takes it from
        // 1090.5 to 1091.5.
        clock.advance(1);
        EXPECT_EQ(Clock::currentDateTime(), later.addSecs(1));
        EXPECT_DOUBLE_EQ(Clock::now(), 1091.5);
    }
    EXPECT_FALSE(Clock::isFake());
    EXPECT_GE(Clock::now(), realBefore);
    // The two times are read one after the other, so a small difference is allowed.
    EXPECT_LE(qAbs(Clock::currentDateTime().secsTo(QDateTime::currentDateTime())), 2);
}

TEST(Clock, FixedWallClockHoldsTheTimeOfDayAloneAndGivesWayToAFakeClock)
{
    const QDateTime at(QDate(2024, 6, 3), QTime(10, 0, 0));
    {
        FixedWallClock fixed(at);
        EXPECT_FALSE(Clock::isFake());
        const double before = Clock::now();
        int fires = 0;
        Timer timer;
        // The fixed clock holds only the date and time: this timer still needs the event loop, and
        // Clock::now() moves on while it waits.
        timer.start(0.01, false, [&](Timer&) { ++fires; });
        ASSERT_TRUE(waitUntil([&] { return fires == 1; })) << "timers keep real time";
        EXPECT_GT(Clock::now(), before);
        EXPECT_EQ(Clock::currentDateTime(), at);
        {
            const QDateTime fake(QDate(2014, 3, 2), QTime(9, 7, 0));
            FakeClock clock(fake);
            EXPECT_EQ(Clock::currentDateTime(), fake);
        }
        EXPECT_EQ(Clock::currentDateTime(), at);
    }
    EXPECT_LE(qAbs(Clock::currentDateTime().secsTo(QDateTime::currentDateTime())), 2);
}

// The stand-ins answer in the desktop's local time as the system clock does,
// whatever zone their moment was given in.
TEST(Clock, StandInsAnswerLocalTime)
{
    // Must come before the dates below, because a QDateTime built without a zone is read in the
    // local one.
    qnvtest::ScopedTimeZone zone("America/New_York");
    // 11:20 in Beijing is 03:20 UTC, which is 23:20 of the day before in New York, so a clock that
    // kept the given zone would have both date and time wrong.
    const QDateTime beijing = qnvtest::beijingTime(QDate(2024, 4, 22), QTime(11, 20));
    const QDateTime newYork(QDate(2024, 4, 21), QTime(23, 20));  // UTC-4 in April
    {
        FakeClock clock(beijing);
        EXPECT_EQ(Clock::currentDateTime().date(), newYork.date());
        EXPECT_EQ(Clock::currentDateTime().time(), newYork.time());
    }
    FixedWallClock fixed(beijing);
    EXPECT_EQ(Clock::currentDateTime().time(), newYork.time());
    EXPECT_EQ(Clock::currentDateTime(), beijing) << "the same moment";
}

TEST(Clock, FixedWallClocksNestAndARunningOneMovesWithRealTime)
{
    const QDateTime day(QDate(2024, 3, 15), QTime(7, 30, 0));
    const QDateTime still(QDate(2024, 6, 3), QTime(10, 0, 0));
    {
        FixedWallClock running(day, FixedWallClock::Motion::Running);
        const QDateTime first = Clock::currentDateTime();
        EXPECT_GE(first, day);
        EXPECT_EQ(first.date(), day.date());
        {
            FixedWallClock inner(still);
            EXPECT_EQ(Clock::currentDateTime(), still) << "the newest answers";
        }
        // Only the date is compared, as the running clock has moved on since the first reading.
        EXPECT_EQ(Clock::currentDateTime().date(), day.date()) << "the one before answers again";
        bool fired = false;
        Timer timer;
        timer.start(0.05, false, [&](Timer&) { fired = true; });
        ASSERT_TRUE(waitUntil([&] { return fired; }));
        // The timer takes 50 ms; asking for 40 leaves room for one that fires a little early.
        EXPECT_GE(first.msecsTo(Clock::currentDateTime()), 40) << "it moves with the real time gone by";
    }
    EXPECT_LE(qAbs(Clock::currentDateTime().secsTo(QDateTime::currentDateTime())), 2);
}

} // namespace

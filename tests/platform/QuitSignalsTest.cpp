// The quit signals: each reaches the main thread's event loop, never runs
// the handler inside the signal; one that comes again before the first is
// taken, or one that comes before the handler is there, waits its turn
// instead of ending the process.

#include "platform/QuitSignals.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QThread>

#include <csignal>

#include <unistd.h>

namespace {

bool hasDefaultAction(int signal)
{
    struct sigaction current{};
    ::sigaction(signal, nullptr, &current);
    return current.sa_handler == SIG_DFL;
}

TEST(QuitSignals, EachSignalReachesTheEventLoopAlsoWhenItComesAgain)
{
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        QList<int> seen;
        QList<bool> onMainThread;
        ASSERT_TRUE(QuitSignals::install([&](int number) {
            seen.append(number);
            onMainThread.append(QThread::currentThread() == QCoreApplication::instance()->thread());
        }));
        EXPECT_FALSE(hasDefaultAction(signal));
        // To the process, as a logout sends it: any thread may take it.
        // A second one before the event loop has taken the first (a session
        // manager that insists) must not end the process before it saved.
        ASSERT_EQ(::kill(::getpid(), signal), 0);
        ASSERT_EQ(::kill(::getpid(), signal), 0);
        EXPECT_TRUE(seen.isEmpty()) << "the handler ran inside the signal";
        ASSERT_TRUE(qnvtest::waitUntil([&] { return seen.size() == 2; }));
        EXPECT_EQ(seen, (QList<int>{signal, signal}));
        EXPECT_EQ(onMainThread, (QList<bool>{true, true}));
        EXPECT_FALSE(hasDefaultAction(signal));
    }
    QuitSignals::uninstall();
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        EXPECT_TRUE(hasDefaultAction(signal)) << signal;
}

// Armed first thing, before anything else is made: a signal that comes
// before the event loop's handler is there waits for it.
TEST(QuitSignals, ASignalBeforeTheHandlerWaitsForIt)
{
    ASSERT_TRUE(QuitSignals::arm());
    ASSERT_EQ(::kill(::getpid(), SIGTERM), 0);
    QCoreApplication::processEvents();
    QList<int> seen;
    ASSERT_TRUE(QuitSignals::install([&](int number) { seen.append(number); }));
    ASSERT_TRUE(qnvtest::waitUntil([&] { return !seen.isEmpty(); }));
    EXPECT_EQ(seen, QList<int>{SIGTERM});
    QuitSignals::uninstall();
}

} // namespace

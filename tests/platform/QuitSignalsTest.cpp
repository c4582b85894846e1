// The quit signals: each reaches the main thread's event loop, never runs
// the handler inside the signal, and a second one of the same kind is left
// to its default action.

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

TEST(QuitSignals, EachSignalReachesTheEventLoopOnceAndIsThenLeftToItsDefault)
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
        ASSERT_EQ(::kill(::getpid(), signal), 0);
        EXPECT_TRUE(seen.isEmpty()) << "the handler ran inside the signal";
        ASSERT_TRUE(qnvtest::waitUntil([&] { return !seen.isEmpty(); }));
        EXPECT_EQ(seen, QList<int>{signal});
        EXPECT_EQ(onMainThread, QList<bool>{true});
        // A second one while the application quits ends it at once.
        EXPECT_TRUE(hasDefaultAction(signal));
    }
    QuitSignals::uninstall();
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        EXPECT_TRUE(hasDefaultAction(signal)) << signal;
}

} // namespace

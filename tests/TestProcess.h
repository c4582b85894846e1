#pragma once
// What every test program sets up before its tests run: a private, empty
// documents folder, so that no test sees another's files or the user's own,
// and the interpreter of the loopback peers. For the programs' main() only:
// QNV_PYTHON_DEFAULT is defined for their libraries alone.

#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QTimeZone>
#include <QtCore/QTemporaryDir>
#include <QtCore/QtGlobal>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>

namespace qnvtest {

// Prints, as the program leaves, the CPU it used with every process it
// started and reaped (the peers' fork server reaps the peers and is reaped
// at exit, by a handler registered later, which therefore runs first), so
// that a test run's log tells where its CPU goes (scripts/shard_cpu.py).
inline void reportCpuAtExit()
{
    std::atexit([] {
        rusage self{};
        rusage children{};
        getrusage(RUSAGE_SELF, &self);
        getrusage(RUSAGE_CHILDREN, &children);
        const auto seconds = [](const timeval& a, const timeval& b) {
            return double(a.tv_sec + b.tv_sec) + double(a.tv_usec + b.tv_usec) / 1e6;
        };
        std::printf("[ CPU      ] %.1f user + %.1f sys CPU-seconds (children %.1f + %.1f)\n",
                    seconds(self.ru_utime, children.ru_utime), seconds(self.ru_stime, children.ru_stime),
                    seconds(children.ru_utime, {}), seconds(children.ru_stime, {}));
        std::fflush(stdout);
    });
}

// Points the process at `documents` and, unless the environment names one,
// at the build's Python for the peers. False when the folder could not be
// made.
inline bool prepareTestProcess(const QTemporaryDir& documents)
{
    if (!documents.isValid())
        return false;
    if (!GTEST_FLAG_GET(list_tests))
        reportCpuAtExit();
    qputenv("QNV_DOCUMENTS_DIR", documents.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("QNV_PYTHON"))
        qputenv("QNV_PYTHON", QNV_PYTHON_DEFAULT);
    return true;
}

// Where the widget tests' wall clock starts (it then runs with real time):
// screens that show today or default to it look the same whatever the real
// date. A Friday, the trading peer's trade date, so that the next trading
// day lies across a weekend. 16:00 on the exchange's clock (UTC+8), after
// its session, so that the lists' trading-hours refresh stays off; the
// same day on machines from UTC-8 to UTC+15.
inline QDateTime testDayStart()
{
    return QDateTime(QDate(2024, 3, 15), QTime(16, 0), QTimeZone(8 * 60 * 60));
}

// Gives the loopback peers the test day's date on the exchange's calendar,
// for the widget tests' main() before any peer starts.
inline void giveThePeersTheTestDay()
{
    const QDate exchangeDay = testDayStart().toTimeZone(QTimeZone(8 * 60 * 60)).date();
    qputenv("QNV_PEER_TODAY", exchangeDay.toString(Qt::ISODate).toLatin1());
}

} // namespace qnvtest

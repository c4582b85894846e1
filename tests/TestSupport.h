#pragma once
// Small helpers shared by the tests.

#include <QtCore/QByteArray>
#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QTimeZone>
#include <QtCore/QTimer>

#include <functional>
#include <initializer_list>

#include <ctime>
#include <ostream>

#include <unistd.h>

namespace qnvtest {

// Bytes from a hex text with optional spaces: "01 ff" -> {0x01, 0xff}.
inline QByteArray hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text));
}

inline QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(static_cast<char>(v));
    return out;
}

// The deadline of a wait for an event: it only bounds a hang. Tests wait
// for the event itself, never for a time, and a loaded machine (a busy CI
// runner, a parallel build beside the tests) can take many times longer
// than an idle one; this is far beyond that.
inline constexpr int kHangMs = 60000;

// How often a wait looks at its condition when no event comes: for a
// condition that no event of this thread announces (a process gone, a file
// written, a value set by another thread).
inline constexpr int kWaitTickMs = 5;

// Runs the event loop until the condition holds or the time is up. The loop
// sleeps until an event comes (or the tick): processEvents with a time limit
// returns at once when nothing is pending, so a loop of it spun a core for
// the whole wait, beside the peers it waited for.
inline bool waitUntil(const std::function<bool()>& condition, int timeoutMs = kHangMs)
{
    QDeadlineTimer deadline(timeoutMs);
    QTimer tick;
    tick.start(kWaitTickMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// Runs the event loop until the condition holds or the time is up, handing
// `advance` the real seconds that passed since its last call (at most 0.05
// at a time) on every turn: a fake clock moved by it keeps up with the real
// time that the peers' answers take. The turns are waitUntil's (an event or
// the tick), so the clock moves at least every tick while the loop sleeps.
inline bool waitKeepingUp(const std::function<bool()>& condition, const std::function<void(double)>& advance,
                          int timeoutMs = kHangMs)
{
    QElapsedTimer real;
    real.start();
    qint64 last = 0;
    return waitUntil(
        [&] {
            const qint64 now = real.elapsed();
            advance(double(qMin<qint64>(now - last, 50)) / 1000.0);
            last = now;
            return condition();
        },
        timeoutMs);
}

// Sets the process's time zone (TZ) for a scope and puts the old one back.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* tz) : m_had(qEnvironmentVariableIsSet("TZ")), m_old(qgetenv("TZ"))
    {
        qputenv("TZ", tz);
        ::tzset();
    }
    ~ScopedTimeZone()
    {
        if (m_had)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        ::tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    bool m_had;
    QByteArray m_old;
};

// Desktop zones the exchange-clock tests run under: behind, far behind and
// on Beijing time.
inline constexpr const char* kDesktopZones[] = {"UTC", "America/New_York", "Asia/Shanghai"};

// A moment given on Beijing time, the exchange's clock.
inline QDateTime beijingTime(const QDate& date, const QTime& time)
{
    return QDateTime(date, time, QTimeZone(QByteArrayLiteral("Asia/Shanghai")));
}

// Resident memory of this process, bytes.
inline qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toLongLong() * ::sysconf(_SC_PAGESIZE) : 0;
}

} // namespace qnvtest

// gtest prints QStrings as text.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList& list, std::ostream* os)
{
    *os << '[' << list.join(QStringLiteral(", ")).toStdString() << ']';
}

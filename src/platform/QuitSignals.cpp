#include "platform/QuitSignals.h"

#include "platform/PlatformLog.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kQuitSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Set on the main thread before a handler is armed and closed only after
// every handler is disarmed; the handler reads g_pipe[1] and nothing else.
int g_pipe[2] = {-1, -1};
QSocketNotifier* g_notifier = nullptr;
std::function<void(int)> g_onSignal;

// Async-signal-safe: one write() to a non-blocking pipe, errno kept. When
// the pipe is full a wake-up is already waiting; the byte is not needed.
void onQuitSignal(int signal)
{
    const int savedErrno = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &number, 1);
    errno = savedErrno;
}

void setAction(void (*handler)(int), int flags)
{
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigemptyset(&action.sa_mask);
    for (const int signal : kQuitSignals)
        ::sigaction(signal, &action, nullptr);
}

void readPipe()
{
    unsigned char numbers[16];
    for (;;) {
        const ssize_t n = ::read(g_pipe[0], numbers, sizeof numbers);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;  // drained (EAGAIN)
        for (ssize_t i = 0; i < n; ++i) {
            // A copy: the handler may install another one.
            const std::function<void(int)> onSignal = g_onSignal;
            if (onSignal)
                onSignal(numbers[i]);
        }
    }
}

} // namespace

bool QuitSignals::arm()
{
    if (g_pipe[0] < 0) {
        if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
            qCWarning(lcRunLoop) << "no pipe for the quit signals:" << std::strerror(errno);
            g_pipe[0] = g_pipe[1] = -1;
            return false;
        }
    }
    // No SA_RESETHAND: a second signal while the first waits in the pipe,
    // or while the application quits, must not end it before it has saved.
    setAction(onQuitSignal, SA_RESTART);
    return true;
}

bool QuitSignals::install(std::function<void(int signal)> onSignal)
{
    if (!QCoreApplication::instance()) {
        qCWarning(lcRunLoop) << "quit signals need the application object; they keep their default action";
        return false;
    }
    if (!arm())
        return false;
    if (!g_notifier) {
        g_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read);
        QObject::connect(g_notifier, &QSocketNotifier::activated, g_notifier, [] { readPipe(); });
    }
    g_onSignal = std::move(onSignal);
    return true;
}

void QuitSignals::uninstall()
{
    setAction(SIG_DFL, 0);
    g_onSignal = nullptr;
    if (g_notifier) {
        g_notifier->setEnabled(false);
        g_notifier->deleteLater();
        g_notifier = nullptr;
    }
    for (int& fd : g_pipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

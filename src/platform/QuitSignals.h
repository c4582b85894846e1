#pragma once
// QuitSignals: SIGTERM, SIGINT and SIGHUP (a desktop logout or shutdown,
// Ctrl+C in a terminal, the terminal closed) handed to the main thread, so
// that the application quits by its normal road and writes what it holds.
//
// The signal handler only writes the signal's number to a pipe (write() is
// async-signal-safe and the pipe never blocks it); a socket notifier on the
// main thread reads the pipe on a later pass of the event loop and calls
// the handler given to install(). The handler is installed with
// SA_RESETHAND: a second signal of the same kind, while the first is being
// handled, ends the process at once, as the user who repeats Ctrl+C means.
//
// Main thread only, with a QCoreApplication. One installation per process;
// a later install() replaces the handler and arms the signals again.

#include <functional>

class QuitSignals {
public:
    QuitSignals() = delete;

    // Catches the three signals; false (with a warning) when the pipe or a
    // handler cannot be set up, in which case the signals keep their
    // default action.
    static bool install(std::function<void(int signal)> onSignal);
    // Gives the three signals back their default action (tests).
    static void uninstall();
};

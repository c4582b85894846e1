#pragma once
// QuitSignals: SIGTERM, SIGINT and SIGHUP (a desktop logout or shutdown,
// Ctrl+C in a terminal, the terminal closed) handed to the main thread, so
// that the application quits by its normal road and writes what it holds.
//
// The signal handler only writes the signal's number to a pipe (write() is
// async-signal-safe and the pipe never blocks it); a socket notifier on the
// main thread reads the pipe on a later pass of the event loop and calls
// the handler given to install(). The signals are caught from arm() on,
// before the application object exists: what comes before the notifier
// waits in the pipe and is read on the event loop's first pass. A signal
// that comes again while the application quits is taken the same way, never
// left to its default action: the quit that saves is under way already.
//
// Main thread only. One installation per process; a later install()
// replaces the handler and arms the signals again.

#include <functional>

class QuitSignals {
public:
    QuitSignals() = delete;

    // Catches the three signals into the pipe; no application object is
    // needed. False (with a warning) when the pipe or a handler cannot be
    // set up, in which case the signals keep their default action.
    static bool arm();
    // Arms the signals when they are not, and hands what comes through the
    // pipe to onSignal on the main thread's event loop (which needs the
    // application object).
    static bool install(std::function<void(int signal)> onSignal);
    // Gives the three signals back their default action (tests).
    static void uninstall();
};

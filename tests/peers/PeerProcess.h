#pragma once
// Runs one loopback test peer (a Python script in tests/peers) as a process
// of its own for the length of a test.
//
// The peers are forked by one Python process per test program
// (peer_forkserver.py, started on the first start()), which has imported
// their modules once: a fresh interpreter per peer cost most of a peer's
// start. Each start() is still a new process with fresh state, whose stdin,
// stdout and stderr are this program's pipes and stderr.
//
// Contract of a peer script: it prints exactly one JSON line on stdout, an
// object mapping role names to port numbers (for example {"manage": 40001,
// "market": 40002, "http": 40003, "control": 40004}), then serves until its
// stdin reaches end of file or it gets SIGTERM. Its "control" port takes one
// JSON object per line and answers one JSON object per line.
//
// All calls block (waitFor*), so they suit test bodies and fixtures; use the
// object from one thread. The peer's stderr is forwarded to ours.

#include <QtCore/QJsonObject>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <sys/types.h>

#include <memory>

class QTcpSocket;

class PeerProcess
{
public:
    PeerProcess();
    ~PeerProcess();                 // stops the peer
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    // Starts the script (a file name in peersDir(), or an absolute path) as
    // `python <script> <args>` would (the interpreter is $QNV_PYTHON, else
    // "python3") and waits up to a minute for its ports line. False, with
    // errorString() set, when the process does not start, exits or prints no
    // valid ports line in time.
    bool start(const QString& script, const QStringList& args = {});

    bool isRunning() const;
    // The peer's process id while it runs (-1 otherwise).
    qint64 processId() const { return m_pid; }

    // Port of a role from the ports line; 0 when unknown or not started.
    int port(const QString& role) const;
    QJsonObject ports() const { return m_ports; }

    // Sends one command line to the control port and returns the reply
    // object, which carries "ok". An empty object when the peer cannot be
    // reached or its reply is not a JSON object within a minute. The
    // commands of one peer go over one link, opened by the first.
    QJsonObject control(const QJsonObject& command);
    // The same with the command as its JSON text (one line), for a test
    // that must choose how the text spells its values.
    QJsonObject control(const QByteArray& commandLine);
    // The "set" command with these values; true when the peer took them.
    bool set(const QJsonObject& values);
    // The peer's "stats" reply.
    QJsonObject stats();
    // The peer's error counters (its "stats" reply's "errors") that are not
    // zero, as "name=count".
    QStringList errorCounts();
    // The paths a web peer has served, in order (its "stats" reply's
    // "paths").
    QStringList servedPaths();

    // Closes the peer's stdin and waits for it to leave; SIGTERM after 3 s,
    // SIGKILL after 2 s more. Safe to call when not running.
    void stop();

    QString errorString() const { return m_error; }

    // The folder of the peer scripts (the source tree's tests/peers).
    static QString peersDir();

private:
    bool fail(const QString& message);
    // Reads the fork server's news of the peer (its end) that has come in,
    // waiting up to timeoutMs for it; true once the peer has ended.
    bool waitForEnd(int timeoutMs) const;
    void signalPeer(const char* how);

    pid_t m_pid = -1;
    int m_stdin = -1;       // the peer's stdin, kept open while it runs
    int m_stdout = -1;      // the peer's stdout: its ports line
    mutable int m_server = -1;  // the fork server's connection for this peer
    mutable bool m_ended = true;
    QJsonObject m_ports;
    QString m_error;
    // The control link, kept open from one command to the next: a link per
    // command cost the peer a thread, and its stack's mapping, each time.
    std::unique_ptr<QTcpSocket> m_control;
};

// A control command that the peer answers only once what it names has
// happened (the trading peer's "counts" with counts to reach). The reply is
// read as the event loop brings it, never waited for here: a test waits for
// arrived() in its own wait, with its screens and engines running, and
// wakes when the peer answers, instead of asking the peer again at every
// turn of its loop. Use it from the thread that made it.
class PeerAwait
{
public:
    PeerAwait(const PeerProcess& peer, const QJsonObject& command);
    ~PeerAwait();
    PeerAwait(const PeerAwait&) = delete;
    PeerAwait& operator=(const PeerAwait&) = delete;

    // The reply came, or the link to the peer failed (reply() is empty then).
    bool arrived();
    QJsonObject reply() const { return m_reply; }

private:
    std::unique_ptr<QTcpSocket> m_socket;
    bool m_arrived = false;
    QJsonObject m_reply;
};

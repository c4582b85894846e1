#include "peers/PeerProcess.h"

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayList>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonParseError>
#include <QtCore/QLoggingCategory>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpSocket>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

#ifndef QNV_PEERS_DIR
#error "QNV_PEERS_DIR must name the tests/peers folder"
#endif
#ifndef QNV_PEERS_PYCACHE
#error "QNV_PEERS_PYCACHE must name the peers' compiled-module folder"
#endif

Q_LOGGING_CATEGORY(lcPeer, "qnv.test.peer")

namespace {

// Deadlines of waits for the peer, which only bound a hang (a loaded
// machine starts Python and answers slowly).
constexpr int kStartTimeoutMs = 60000;     // for the ports line
constexpr int kControlTimeoutMs = 60000;   // for one control reply
constexpr int kConnectTimeoutMs = 60000;   // to the control port
constexpr int kStopGraceMs = 3000;         // after stdin is closed
constexpr int kTerminateGraceMs = 2000;    // after SIGTERM
constexpr int kLineLimit = 1 << 20;        // of the ports line

void closeFd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// True when fd is readable (or at end of file) before the deadline.
bool waitReadable(int fd, const QDeadlineTimer& deadline)
{
    for (;;) {
        pollfd entry{fd, POLLIN, 0};
        const int n = ::poll(&entry, 1, static_cast<int>(qMax<qint64>(0, deadline.remainingTime())));
        if (n > 0)
            return true;
        if (n == 0 || errno != EINTR)
            return false;
    }
}

// One line without its '\n'; false at end of file, on an error, past the
// deadline or past kLineLimit, with why saying which. Reads a byte at a time
// so that nothing after the line is taken from the pipe.
bool readLine(int fd, QByteArray& line, const QDeadlineTimer& deadline, QString& why)
{
    line.clear();
    for (;;) {
        if (!waitReadable(fd, deadline)) {
            why = deadline.hasExpired() ? QStringLiteral("none in time") : QStringLiteral("poll: %1").arg(systemError());
            return false;
        }
        char c = 0;
        const ssize_t n = ::read(fd, &c, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            why = QStringLiteral("read: %1").arg(systemError());
            return false;
        }
        if (n == 0) {
            why = QStringLiteral("end of file after %1 bytes").arg(line.size());
            return false;
        }
        if (c == '\n')
            return true;
        if (line.size() >= kLineLimit) {
            why = QStringLiteral("over %1 bytes").arg(kLineLimit);
            return false;
        }
        line.append(c);
    }
}

// One message of a SOCK_SEQPACKET connection; false at end of file, on an
// error or past the deadline.
bool readMessage(int fd, QByteArray& message, const QDeadlineTimer& deadline)
{
    for (;;) {
        if (!waitReadable(fd, deadline))
            return false;
        char buffer[4096];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0)
            return false;
        message = QByteArray(buffer, static_cast<qsizetype>(n));
        return true;
    }
}

QByteArray pythonProgram()
{
    const QByteArray python = qgetenv("QNV_PYTHON");
    return python.isEmpty() ? QByteArrayLiteral("python3") : python;
}

// The one Python process per test program that forks the peers
// (peer_forkserver.py). It leaves when its stdin, our pipe, reaches end of
// file: when this program ends, however it ends.
class ForkServer
{
public:
    static ForkServer& instance()
    {
        // Never destroyed: the server must outlive every peer of the program.
        // At the program's exit it is let go and reaped, so that it leaves
        // no orphan and its time and its peers' count as this program's.
        static ForkServer* server = [] {
            auto* created = new ForkServer;
            std::atexit([] { instance().finish(); });
            return created;
        }();
        return *server;
    }

    // Lets the server go (end of file on its stdin) and waits a while for it
    // to leave before it is killed; either way it is reaped.
    void finish()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        closeFd(m_stdin);
        if (m_pid <= 0)
            return;
        const QDeadlineTimer deadline(kStopGraceMs);
        while (::waitpid(m_pid, nullptr, WNOHANG) == 0) {
            if (deadline.hasExpired()) {
                ::kill(m_pid, SIGKILL);
                ::waitpid(m_pid, nullptr, 0);
                break;
            }
            ::usleep(5000);
        }
        m_pid = -1;
    }

    // A new connection to the server for one start, or -1 with error set.
    // A server that has gone away is started again.
    int connect(QString& error)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (m_pid < 0 && !launch(error))
                return -1;
            const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
            if (fd < 0) {
                error = QStringLiteral("peer fork server: socket: %1").arg(systemError());
                return -1;
            }
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::memcpy(address.sun_path, m_socketPath.constData(), static_cast<size_t>(m_socketPath.size()));
            if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
                return fd;
            error = QStringLiteral("peer fork server: connect: %1").arg(systemError());
            ::close(fd);
            retire();
        }
        return -1;
    }

private:
    bool launch(QString& error)
    {
        int input[2] = {-1, -1};
        int output[2] = {-1, -1};
        if (::pipe2(input, O_CLOEXEC) != 0 || ::pipe2(output, O_CLOEXEC) != 0) {
            error = QStringLiteral("peer fork server: pipe: %1").arg(systemError());
            closeFd(input[0]);
            closeFd(input[1]);
            return false;
        }
        // The peers' modules are compiled once per build folder, not at
        // every start, and never into the source tree.
        std::vector<QByteArray> environment;
        for (char** entry = environ; *entry; ++entry) {
            const QByteArray text(*entry);
            if (!text.startsWith("PYTHONDONTWRITEBYTECODE=") && !text.startsWith("PYTHONPYCACHEPREFIX="))
                environment.push_back(text);
        }
        environment.push_back(QByteArrayLiteral("PYTHONPYCACHEPREFIX=") + QNV_PEERS_PYCACHE);
        std::vector<char*> envp;
        for (QByteArray& text : environment)
            envp.push_back(text.data());
        envp.push_back(nullptr);
        QByteArray python = pythonProgram();
        QByteArray script = QDir(PeerProcess::peersDir()).filePath(QStringLiteral("peer_forkserver.py")).toLocal8Bit();
        char* argv[] = {python.data(), script.data(), nullptr};

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        pid_t pid = -1;
        const int spawned = ::posix_spawnp(&pid, python.constData(), &actions, nullptr, argv, envp.data());
        posix_spawn_file_actions_destroy(&actions);
        closeFd(input[0]);
        closeFd(output[1]);
        if (spawned != 0) {
            error = QStringLiteral("peer fork server: %1: %2")
                        .arg(QString::fromLocal8Bit(python), QString::fromLocal8Bit(std::strerror(spawned)));
            closeFd(input[1]);
            closeFd(output[0]);
            return false;
        }
        m_pid = pid;
        m_stdin = input[1];

        QByteArray line;
        QString why;
        const bool read = readLine(output[0], line, QDeadlineTimer(kStartTimeoutMs), why);
        closeFd(output[0]);
        const QByteArray path = QJsonDocument::fromJson(line).object().value(QStringLiteral("socket")).toString().toLocal8Bit();
        if (!read || path.isEmpty() || path.size() >= static_cast<qsizetype>(sizeof(sockaddr_un::sun_path))) {
            error = QStringLiteral("peer fork server printed no socket line (%1)").arg(read ? QStringLiteral("bad line") : why);
            retire();
            return false;
        }
        m_socketPath = path;
        return true;
    }

    // Lets the server go (end of file on its stdin), makes sure it is gone
    // and reaps it.
    void retire()
    {
        closeFd(m_stdin);
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        m_pid = -1;
        m_socketPath.clear();
    }

    std::mutex m_mutex;
    pid_t m_pid = -1;
    int m_stdin = -1;
    QByteArray m_socketPath;
};

} // namespace

PeerProcess::PeerProcess() = default;

PeerProcess::~PeerProcess()
{
    stop();
}

QString PeerProcess::peersDir()
{
    return QString::fromUtf8(QNV_PEERS_DIR);
}

bool PeerProcess::fail(const QString& message)
{
    m_error = message;
    qCWarning(lcPeer).noquote() << message;
    stop();
    return false;
}

bool PeerProcess::start(const QString& script, const QStringList& args)
{
    stop();
    m_error.clear();
    m_ports = {};

    const QString path = QFileInfo(script).isAbsolute() ? script : QDir(peersDir()).filePath(script);
    QString error;
    m_server = ForkServer::instance().connect(error);
    if (m_server < 0)
        return fail(QStringLiteral("peer %1 did not start: %2").arg(path, error));

    int input[2] = {-1, -1};
    int output[2] = {-1, -1};
    if (::pipe2(input, O_CLOEXEC) != 0 || ::pipe2(output, O_CLOEXEC) != 0) {
        closeFd(input[0]);
        closeFd(input[1]);
        return fail(QStringLiteral("peer %1 did not start: pipe: %2").arg(path, systemError()));
    }
    m_stdin = input[1];
    m_stdout = output[0];

    // The request, with the peer's stdin, stdout and stderr attached.
    QByteArray request = QJsonDocument(QJsonObject{{QStringLiteral("script"), path},
                                                   {QStringLiteral("args"), QJsonArray::fromStringList(args)}})
                             .toJson(QJsonDocument::Compact);
    const int fds[3] = {input[0], output[1], STDERR_FILENO};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof fds)] = {};
    iovec part{request.data(), static_cast<size_t>(request.size())};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    cmsghdr* rights = CMSG_FIRSTHDR(&message);
    rights->cmsg_level = SOL_SOCKET;
    rights->cmsg_type = SCM_RIGHTS;
    rights->cmsg_len = CMSG_LEN(sizeof fds);
    std::memcpy(CMSG_DATA(rights), fds, sizeof fds);
    const ssize_t sent = ::sendmsg(m_server, &message, MSG_NOSIGNAL);
    // The peer holds the other ends now: end of file on its stdout means it
    // has gone.
    closeFd(input[0]);
    closeFd(output[1]);
    if (sent != static_cast<ssize_t>(request.size()))
        return fail(QStringLiteral("peer %1 did not start: request: %2").arg(path, systemError()));

    const QDeadlineTimer deadline(kStartTimeoutMs);
    QByteArray reply;
    if (!readMessage(m_server, reply, deadline))
        return fail(QStringLiteral("peer %1 did not start: no answer from the fork server").arg(path));
    const QJsonObject answer = QJsonDocument::fromJson(reply).object();
    if (!answer.contains(QStringLiteral("pid")))
        return fail(QStringLiteral("peer %1 did not start: %2")
                        .arg(path, answer.value(QStringLiteral("error")).toString(QString::fromUtf8(reply))));
    m_pid = static_cast<pid_t>(answer.value(QStringLiteral("pid")).toInt(-1));
    m_ended = false;

    QByteArray line;
    QString why;
    if (!readLine(m_stdout, line, deadline, why)) {
        // How it ended, where it has: {"exit": code} or {"signal": number}.
        // No news means that the peer still ran: then why tells what went
        // wrong on this side.
        QByteArray news;
        if (waitReadable(m_server, QDeadlineTimer(kTerminateGraceMs)))
            readMessage(m_server, news, QDeadlineTimer(0));
        return fail(QStringLiteral("peer %1 printed no ports line (%2) %3")
                        .arg(path, why, news.isEmpty() ? QStringLiteral("and still ran") : QString::fromUtf8(news)));
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(line, &parseError);
    if (!doc.isObject())
        return fail(QStringLiteral("peer %1: bad ports line: %2").arg(path, parseError.errorString()));
    m_ports = doc.object();
    return true;
}

bool PeerProcess::waitForEnd(int timeoutMs) const
{
    if (m_ended)
        return true;
    // The server's only message after the pid is the news of the end; end of
    // file means the server itself has gone, and the peer with its parent.
    QByteArray news;
    if (!waitReadable(m_server, QDeadlineTimer(timeoutMs)))
        return false;
    readMessage(m_server, news, QDeadlineTimer(0));
    m_ended = true;
    return true;
}

void PeerProcess::signalPeer(const char* how)
{
    if (m_server >= 0)
        ::send(m_server, how, std::strlen(how), MSG_NOSIGNAL);
}

bool PeerProcess::isRunning() const
{
    return m_server >= 0 && !waitForEnd(0);
}

int PeerProcess::port(const QString& role) const
{
    return m_ports.value(role).toInt(0);
}

bool PeerProcess::set(const QJsonObject& values)
{
    QJsonObject command = values;
    command.insert(QStringLiteral("cmd"), QStringLiteral("set"));
    return control(command).value(QStringLiteral("ok")).toBool();
}

QJsonObject PeerProcess::stats()
{
    return control(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("stats")}});
}

QStringList PeerProcess::errorCounts()
{
    QStringList errors;
    const QJsonObject counts = stats().value(QStringLiteral("errors")).toObject();
    for (auto it = counts.begin(); it != counts.end(); ++it) {
        if (it.value().toInt() != 0)
            errors.append(it.key() + u'=' + QString::number(it.value().toInt()));
    }
    return errors;
}

QStringList PeerProcess::servedPaths()
{
    QStringList paths;
    for (const QJsonValue& path : stats().value(QStringLiteral("paths")).toArray())
        paths.append(path.toString());
    return paths;
}

QJsonObject PeerProcess::control(const QJsonObject& command)
{
    return control(QJsonDocument(command).toJson(QJsonDocument::Compact));
}

QJsonObject PeerProcess::control(const QByteArray& commandLine)
{
    const int controlPort = port(QStringLiteral("control"));
    if (!isRunning() || controlPort <= 0) {
        m_error = QStringLiteral("peer not running");
        return {};
    }
    if (!m_control || m_control->state() != QAbstractSocket::ConnectedState) {
        m_control = std::make_unique<QTcpSocket>();
        m_control->connectToHost(QHostAddress(QHostAddress::LocalHost), static_cast<quint16>(controlPort));
        if (!m_control->waitForConnected(kConnectTimeoutMs)) {
            m_error = QStringLiteral("control port: %1").arg(m_control->errorString());
            qCWarning(lcPeer).noquote() << m_error;
            m_control.reset();
            return {};
        }
    }
    QTcpSocket& socket = *m_control;
    socket.write(commandLine + '\n');
    const QDeadlineTimer deadline(kControlTimeoutMs);
    while (!socket.canReadLine()) {
        if (deadline.hasExpired() || socket.state() != QAbstractSocket::ConnectedState) {
            m_error = QStringLiteral("control port: no reply");
            qCWarning(lcPeer).noquote() << m_error;
            // A reply that comes later must not pass for the next one's.
            m_control.reset();
            return {};
        }
        socket.waitForReadyRead(static_cast<int>(qMax<qint64>(1, deadline.remainingTime())));
    }
    const QJsonDocument reply = QJsonDocument::fromJson(socket.readLine());
    if (!reply.isObject()) {
        m_error = QStringLiteral("control port: reply is not a JSON object");
        qCWarning(lcPeer).noquote() << m_error;
        return {};
    }
    return reply.object();
}

PeerAwait::PeerAwait(const PeerProcess& peer, const QJsonObject& command) : m_socket(std::make_unique<QTcpSocket>())
{
    const int controlPort = peer.port(QStringLiteral("control"));
    if (!peer.isRunning() || controlPort <= 0) {
        m_arrived = true;
        return;
    }
    // The peer takes the connection at once: only its reply is awaited.
    m_socket->connectToHost(QHostAddress(QHostAddress::LocalHost), static_cast<quint16>(controlPort));
    if (!m_socket->waitForConnected(kConnectTimeoutMs)) {
        qCWarning(lcPeer).noquote() << "control port:" << m_socket->errorString();
        m_arrived = true;
        return;
    }
    m_socket->write(QJsonDocument(command).toJson(QJsonDocument::Compact) + '\n');
    m_socket->flush();
}

PeerAwait::~PeerAwait() = default;

bool PeerAwait::arrived()
{
    if (m_arrived)
        return true;
    if (m_socket->canReadLine()) {
        const QJsonDocument reply = QJsonDocument::fromJson(m_socket->readLine());
        if (reply.isObject())
            m_reply = reply.object();
        else
            qCWarning(lcPeer) << "control port: reply is not a JSON object";
        m_arrived = true;
    } else if (m_socket->state() != QAbstractSocket::ConnectedState) {
        qCWarning(lcPeer) << "control port: no reply";
        m_arrived = true;
    }
    return m_arrived;
}

void PeerProcess::stop()
{
    m_control.reset();
    if (m_server < 0 && m_stdin < 0 && m_stdout < 0)
        return;
    closeFd(m_stdin);
    if (m_server >= 0 && !waitForEnd(kStopGraceMs)) {
        signalPeer("term");
        if (!waitForEnd(kTerminateGraceMs)) {
            signalPeer("kill");
            waitForEnd(kTerminateGraceMs);
        }
    }
    closeFd(m_stdout);
    closeFd(m_server);
    m_pid = -1;
    m_ended = true;
    m_ports = {};
}

#include "peers/PeerProcess.h"

#include <QtCore/QByteArray>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonParseError>
#include <QtCore/QLoggingCategory>
#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpSocket>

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
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    QString python = environment.value(QStringLiteral("QNV_PYTHON"));
    if (python.isEmpty())
        python = QStringLiteral("python3");
    // The peer's modules are compiled once per build folder, not at every
    // start, and never into the source tree.
    environment.remove(QStringLiteral("PYTHONDONTWRITEBYTECODE"));
    environment.insert(QStringLiteral("PYTHONPYCACHEPREFIX"), QString::fromUtf8(QNV_PEERS_PYCACHE));

    m_process = std::make_unique<QProcess>();
    m_process->setProcessEnvironment(environment);
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // stdin stays an open pipe: the peer leaves when it reaches end of file.
    m_process->start(python, QStringList{path} + args);
    if (!m_process->waitForStarted(kStartTimeoutMs))
        return fail(QStringLiteral("peer %1 did not start: %2").arg(path, m_process->errorString()));

    const QDeadlineTimer deadline(kStartTimeoutMs);
    while (!m_process->canReadLine()) {
        if (m_process->state() != QProcess::Running || deadline.hasExpired())
            return fail(QStringLiteral("peer %1 printed no ports line").arg(path));
        m_process->waitForReadyRead(static_cast<int>(qMax<qint64>(1, deadline.remainingTime())));
    }
    const QByteArray line = m_process->readLine();
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(line, &error);
    if (!doc.isObject())
        return fail(QStringLiteral("peer %1: bad ports line: %2").arg(path, error.errorString()));
    m_ports = doc.object();
    return true;
}

bool PeerProcess::isRunning() const
{
    return m_process && m_process->state() == QProcess::Running;
}

int PeerProcess::port(const QString& role) const
{
    return m_ports.value(role).toInt(0);
}

QStringList PeerProcess::errorCounts()
{
    QStringList errors;
    const QJsonObject stats = control(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("stats")}});
    const QJsonObject counts = stats.value(QStringLiteral("errors")).toObject();
    for (auto it = counts.begin(); it != counts.end(); ++it) {
        if (it.value().toInt() != 0)
            errors.append(it.key() + u'=' + QString::number(it.value().toInt()));
    }
    return errors;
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
    QTcpSocket socket;
    socket.connectToHost(QHostAddress(QHostAddress::LocalHost), static_cast<quint16>(controlPort));
    if (!socket.waitForConnected(kConnectTimeoutMs)) {
        m_error = QStringLiteral("control port: %1").arg(socket.errorString());
        qCWarning(lcPeer).noquote() << m_error;
        return {};
    }
    socket.write(commandLine + '\n');
    const QDeadlineTimer deadline(kControlTimeoutMs);
    while (!socket.canReadLine()) {
        if (deadline.hasExpired() || socket.state() != QAbstractSocket::ConnectedState) {
            m_error = QStringLiteral("control port: no reply");
            qCWarning(lcPeer).noquote() << m_error;
            return {};
        }
        socket.waitForReadyRead(static_cast<int>(qMax<qint64>(1, deadline.remainingTime())));
    }
    const QJsonDocument reply = QJsonDocument::fromJson(socket.readLine());
    socket.disconnectFromHost();
    if (!reply.isObject()) {
        m_error = QStringLiteral("control port: reply is not a JSON object");
        qCWarning(lcPeer).noquote() << m_error;
        return {};
    }
    return reply.object();
}

void PeerProcess::stop()
{
    if (!m_process)
        return;
    if (m_process->state() != QProcess::NotRunning) {
        m_process->closeWriteChannel();
        if (!m_process->waitForFinished(kStopGraceMs)) {
            m_process->terminate();
            if (!m_process->waitForFinished(kTerminateGraceMs)) {
                m_process->kill();
                m_process->waitForFinished(kTerminateGraceMs);
            }
        }
    }
    m_process.reset();
    m_ports = {};
}

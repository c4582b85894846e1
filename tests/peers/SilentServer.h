#pragma once
// A server that accepts connections, reads what comes and never answers: a
// listed server that hangs, for the connections' fail-over tests.

#include <QtCore/QByteArray>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

namespace qnvtest {

class SilentServer {
public:
    SilentServer()
    {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                ++connections;
                QObject::connect(socket, &QTcpSocket::readyRead, [this, socket] { received += socket->readAll().size(); });
            }
        });
    }
    // "127.0.0.1:port", as the server lists name it.
    QByteArray address() const { return "127.0.0.1:" + QByteArray::number(m_server.serverPort()); }

    int connections = 0;
    qint64 received = 0;

private:
    QTcpServer m_server;
};

} // namespace qnvtest

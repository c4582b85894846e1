#pragma once
// A gate in front of a loopback peer, for the market connection's tests.

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QVariant>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

#include <utility>

namespace qnvtest {

// The system HTTP proxy for as long as it lives, in front of a server port.
// It keeps every CONNECT waiting until open(): the socket thread then stays
// in its handshake, and whatever the connection hands it meanwhile stays in
// its ring (the socket is busy). Opened, it answers the handshakes and
// tunnels them to the server; never opened, it is a proxy that never answers.
class GateProxy {
public:
    // Closed at first.
    explicit GateProxy(quint16 serverPort = 0) : m_serverPort(serverPort)
    {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* client = m_server.nextPendingConnection()) {
                client->setParent(&m_server);
                QObject::connect(client, &QTcpSocket::readyRead, client, [this, client] { readClient(client); });
            }
        });
        m_old = qgetenv("http_proxy");
        qputenv("http_proxy", "http://127.0.0.1:" + QByteArray::number(m_server.serverPort()));
    }
    ~GateProxy()
    {
        if (m_old.isEmpty())
            qunsetenv("http_proxy");
        else
            qputenv("http_proxy", m_old);
    }

    bool isListening() const { return m_server.isListening(); }
    // Answers the handshakes held and every later one.
    void open()
    {
        m_open = true;
        for (QTcpSocket* client : std::exchange(m_waiting, {}))
            tunnel(client);
    }
    // Holds the next handshakes again; tunnels already open stay.
    void close() { m_open = false; }

private:
    void readClient(QTcpSocket* client)
    {
        auto* upstream = client->findChild<QTcpSocket*>();
        if (upstream) {
            upstream->write(client->readAll());
            return;
        }
        // The CONNECT head; the client sends nothing more before the answer.
        QByteArray head = client->property("head").toByteArray() + client->readAll();
        client->setProperty("head", head);
        if (!head.contains("\r\n\r\n") || m_waiting.contains(client))
            return;
        if (m_open)
            tunnel(client);
        else
            m_waiting.append(client);
    }
    void tunnel(QTcpSocket* client)
    {
        auto* upstream = new QTcpSocket(client);
        QObject::connect(upstream, &QTcpSocket::connected, client,
                         [client] { client->write("HTTP/1.0 200 Connection established\r\n\r\n"); });
        QObject::connect(upstream, &QTcpSocket::readyRead, client, [client, upstream] { client->write(upstream->readAll()); });
        QObject::connect(upstream, &QTcpSocket::disconnected, client, &QTcpSocket::disconnectFromHost);
        QObject::connect(client, &QTcpSocket::disconnected, upstream, &QTcpSocket::disconnectFromHost);
        upstream->connectToHost(QHostAddress::LocalHost, m_serverPort);
    }

    QTcpServer m_server;
    quint16 m_serverPort;
    bool m_open = false;
    QList<QTcpSocket*> m_waiting;
    QByteArray m_old;
};

} // namespace qnvtest

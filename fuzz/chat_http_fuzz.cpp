// libFuzzer target: the chat authentication's own HTTP client
// (chat::WipingHttpGet) against a loopback server of this process, which
// answers the client's request with the input and closes the connection.
//
// Besides the sanitizers it checks what the client promises: it answers
// once, and a body it takes is the bytes right after the answer's head, of
// an answer whose status line names HTTP/1.x and a 2xx status, and no
// longer than kMaxAnswer.

#include "chat/WipingHttpGet.h"

#include "FuzzSupport.h"

#include <QtCore/QEventLoop>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

#include <memory>
#include <optional>

namespace {

// Writes the answer of the moment to each connection once its request's
// head is in, then closes it.
class HttpAnswerServer {
public:
    HttpAnswerServer()
    {
        fuzzsupport::check(m_server.listen(QHostAddress::LocalHost));
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                auto request = std::make_shared<QByteArray>();
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
                    const bool whole = request->contains("\r\n\r\n");
                    *request += socket->readAll();
                    if (whole || !request->contains("\r\n\r\n"))
                        return;
                    socket->write(answer);
                    socket->disconnectFromHost();
                });
            }
        });
    }
    [[nodiscard]] QUrl url() const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1/login.do?type=3").arg(m_server.serverPort()));
    }

    QByteArray answer;

private:
    QTcpServer m_server;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::application<QCoreApplication>("chat_http_fuzz");
    static HttpAnswerServer* server = new HttpAnswerServer;
    server->answer = fuzzsupport::bytes(data, size).toByteArray();

    QEventLoop loop;
    int calls = 0;
    std::optional<QByteArray> body;
    // The time-out only bounds a hang: the server always closes.
    new chat::WipingHttpGet(server->url(), 60000, [&](QByteArrayView got) {
        ++calls;
        body = got.toByteArray();
        loop.quit();
    });
    loop.exec();
    // The client and the server's sockets let go of themselves.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    fuzzsupport::check(calls == 1 && body.has_value());
    if (!body->isEmpty()) {
        const QByteArray& answer = server->answer;
        const qsizetype headEnd = answer.indexOf("\r\n\r\n");
        fuzzsupport::check(answer.startsWith("HTTP/1.") && answer.size() > 9 && answer.at(9) == '2');
        fuzzsupport::check(headEnd > 0 && answer.sliced(headEnd + 4).startsWith(*body));
        fuzzsupport::check(body->size() <= chat::WipingHttpGet::kMaxAnswer);
    }
    return 0;
}

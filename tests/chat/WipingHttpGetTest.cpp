// The authentication's GET against a server that writes given answers: what
// counts as an answer (status, length, end of the connection, transfer
// coding, size) and the request it sends. The chat peer serves the real
// road (ChatEnginePeerTest).

#include "chat/WipingHttpGet.h"

#include "ChatTestSupport.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QLoggingCategory>
#include <QtCore/QPointer>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

#include <optional>

using chat::WipingHttpGet;

namespace {

// Answers each connection with `answer` once its request is in, then closes
// it or keeps it open.
class AnsweringServer {
public:
    // Listens on a port the system picks. The handlers run in the test's own event loop while
    // fetch waits, so the members need no lock. They read answer and close only when a request is
    // complete, which lets a test set both after construction.
    AnsweringServer()
    {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    request += socket->readAll();
                    // A request may come in pieces, so they are collected until the blank line
                    // that ends its head. The collected text is not cleared afterwards, which is
                    // why a server object is meant for one request.
                    if (!request.contains("\r\n\r\n"))
                        return;
                    socket->write(answer);
                    socket->flush();
                    // disconnectFromHost still sends what was written before it closes, so the
                    // client gets the whole answer and then the end of the link.
                    if (close)
                        socket->disconnectFromHost();
                });
            }
        });
    }
    [[nodiscard]] QUrl url(const QString& pathAndQuery) const
    {
        // The path is filled in by the last arg call, so that escapes in it such as %E4 are not
        // taken for place markers.
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(pathAndQuery));
    }

    QByteArray answer;
    bool close = true;
    QByteArray request;

private:
    QTcpServer m_server;
};

// The body the callback got; nothing when it never ran.
std::optional<QByteArray> fetch(const QUrl& url)
{
    std::optional<QByteArray> body;
    // The view does not own its bytes, so they are copied before the callback returns. An empty
    // array means the GET reported a failure; an empty optional means it reported nothing.
    new WipingHttpGet(url, qnvtest::kHangMs, [&body](QByteArrayView got) { body = got.toByteArray(); });
    qnvtest::waitUntil([&] { return body.has_value(); });
    return body;
}

class WipingHttpGetTest : public chattest::QuietChatTest {};

} // namespace

TEST_F(WipingHttpGetTest, TakesTwoHundredsUpToTheirLengthOrTheEndAndFailsTheRest)
{
    // A given length decides where the body ends: 3 takes "tok" from "tokenXX", while 50 fails
    // when the link closes after five bytes. Without a length the close ends the body. Equal
    // repeated lengths count as one, so "5, 5" still takes "token" and leaves the XX.
    const struct {
        const char* name;
        QByteArray answer;
        // With false the server holds the link open, so these answers can only finish by their
        // length.
        bool close;
        // A good answer with an empty body would look the same as a failure here, so no case has
        // one.
        QByteArray body;  // empty: failed
    } cases[] = {
        {"length, link kept open", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nConnection: keep-alive\r\n\r\ntoken", false,
         "token"},
        {"no length, ends with the link", "HTTP/1.0 200 OK\r\n\r\ntoken=a\nb", true, "token=a\nb"},
        {"bytes past the length", "HTTP/1.1 200 OK\r\ncontent-length: 3\r\n\r\ntokenXX", true, "tok"},
        {"cut short", "HTTP/1.1 200 OK\r\nContent-Length: 50\r\n\r\ntoken", true, ""},
        {"not found", "HTTP/1.1 404 Not Found\r\nContent-Length: 5\r\n\r\ntoken", true, ""},
        {"chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\ntoken\r\n0\r\n\r\n", true, ""},
        {"no HTTP head", "token=abc\r\n\r\nmore", true, ""},
        {"head never ends", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n", true, ""},
        {"too long", "HTTP/1.0 200 OK\r\n\r\n" + QByteArray(WipingHttpGet::kMaxAnswer, 'x'), true, ""},
        {"the same length twice", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nContent-Length: 5\r\n\r\ntokenXX", true,
         "token"},
        {"a list of one length", "HTTP/1.1 200 OK\r\nContent-Length: 5, 5\r\n\r\ntokenXX", true, "token"},
        {"an empty reason", "HTTP/1.1 204 \r\nContent-Length: 2\r\n\r\nok", false, "ok"},
    };
    for (const auto& c : cases) {
        // Each case gets its own server, since request would otherwise still hold the previous
        // blank line.
        AnsweringServer server;
        server.answer = c.answer;
        server.close = c.close;
        const std::optional<QByteArray> body = fetch(server.url(QStringLiteral("/login.do?type=3&strid=0010001000")));
        // Failures have to reach the callback too; silence until the wait runs out is an error in
        // every case.
        ASSERT_TRUE(body.has_value()) << c.name;
        EXPECT_EQ(*body, c.body) << c.name;
    }
}

// Heads that leave unclear where the body ends, or whether it is an
// answer at all, fail; so does a length no answer may have.
TEST_F(WipingHttpGetTest, RefusesHeadsThatDoNotFrameTheirBody)
{
    // 184467440737095516160005 is 10000 times 2^64 plus 5, so a parser that wraps at 64 bits would
    // read 5 and accept "token". 9223372036854775807 is the largest signed 64-bit value, where
    // adding anything overflows. Unequal lengths come in both orders, so neither taking the first
    // nor taking the last gets through.
    const struct {
        const char* name;
        QByteArray head;
    } cases[] = {
        {"length past 64 bits", "HTTP/1.1 200 OK\r\nContent-Length: 9223372036854775807\r\n"},
        {"length far past 64 bits", "HTTP/1.1 200 OK\r\nContent-Length: 184467440737095516160005\r\n"},
        {"length past the largest answer", "HTTP/1.1 200 OK\r\nContent-Length: 262145\r\n"},
        {"negative length", "HTTP/1.1 200 OK\r\nContent-Length: -1\r\n"},
        {"signed length", "HTTP/1.1 200 OK\r\nContent-Length: +5\r\n"},
        {"length with a unit", "HTTP/1.1 200 OK\r\nContent-Length: 5 bytes\r\n"},
        {"hexadecimal length", "HTTP/1.1 200 OK\r\nContent-Length: 0x5\r\n"},
        {"empty length", "HTTP/1.1 200 OK\r\nContent-Length:\r\n"},
        {"two lengths", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nContent-Length: 7\r\n"},
        {"two lengths, the first longer", "HTTP/1.1 200 OK\r\nContent-Length: 7\r\nContent-Length: 5\r\n"},
        {"a list of two lengths", "HTTP/1.1 200 OK\r\nContent-Length: 5, 7\r\n"},
        {"a list with a gap", "HTTP/1.1 200 OK\r\nContent-Length: 5,\r\n"},
        {"four-digit status", "HTTP/1.0 2000 OK\r\n"},
        {"two-digit status", "HTTP/1.0 20 OK\r\n"},
        {"status without its space", "HTTP/1.0 200OK\r\n"},
        {"status with a letter", "HTTP/1.0 2x0 OK\r\n"},
        {"status with a sign", "HTTP/1.0 +20 OK\r\n"},
        {"minor version of two digits", "HTTP/1.10 200 OK\r\n"},
        {"minor version no digit", "HTTP/1.x 200 OK\r\n"},
        {"another major version", "HTTP/2.0 200 OK\r\n"},
        {"space before the version", " HTTP/1.1 200 OK\r\n"},
    };
    for (const auto& c : cases) {
        AnsweringServer server;
        // The added line end completes the head. Seven bytes follow, enough for the lengths 5 and
        // 7, so those cases must fail because of their head and not because the body is cut short.
        server.answer = c.head + "\r\ntokenXX";
        const std::optional<QByteArray> body = fetch(server.url(QStringLiteral("/login.do")));
        ASSERT_TRUE(body.has_value()) << c.name;
        EXPECT_EQ(*body, QByteArray()) << c.name;
    }
}

TEST_F(WipingHttpGetTest, SendsItsRequestAndFailsWithoutAServerOrAfterAbort)
{
    AnsweringServer server;
    server.answer = "HTTP/1.0 200 OK\r\n\r\nok";
    // The escaped bytes must go out exactly as the URL has them, neither decoded nor escaped
    // twice.
    ASSERT_EQ(fetch(server.url(QStringLiteral("/login.do?strid=00%E4%B8%AD&client=phone"))), QByteArray("ok"));
    EXPECT_TRUE(server.request.startsWith("GET /login.do?strid=00%E4%B8%AD&client=phone HTTP/1.0\r\n"))
        << server.request.toStdString();
    // The port differs from run to run, so the match stops at the colon. The leading line end
    // makes sure a header starts there.
    EXPECT_TRUE(server.request.contains("\r\nHost: 127.0.0.1:")) << server.request.toStdString();
    EXPECT_TRUE(server.request.contains("\r\nContent-Type: text/xml\r\n")) << server.request.toStdString();
    // Together with HTTP/1.0 this asks for an answer that ends with the link, which suits a reader
    // that refuses chunked bodies.
    EXPECT_TRUE(server.request.contains("\r\nConnection: close\r\n")) << server.request.toStdString();

    // Nobody listens there; https is not for this GET.
    EXPECT_EQ(fetch(QUrl(QStringLiteral("http://127.0.0.1:%1/x").arg(chattest::closedPort()))), QByteArray());
    // An optional without a value is not equal to an empty array, so both comparisons also prove
    // that the callback ran.
    EXPECT_EQ(fetch(QUrl(QStringLiteral("https://127.0.0.1/x"))), QByteArray());

    // Aborted: the callback never runs.
    AnsweringServer next;
    next.answer = "HTTP/1.0 200 OK\r\n\r\nlate";
    bool called = false;
    auto* get = new WipingHttpGet(next.url(QStringLiteral("/x")), qnvtest::kHangMs, [&](QByteArrayView) { called = true; });
    // Becomes null when the object is destroyed, so the deletion can be checked without touching
    // get, which dangles afterwards.
    const QPointer<WipingHttpGet> aborted(get);
    get->abort();
    // Deferred deletions have to be asked for by type here; a plain processEvents may leave them
    // waiting for an outer event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Gone with its socket: no answer can reach the callback.
    EXPECT_TRUE(aborted.isNull());
    // Gives anything still queued its chance to run before called is checked.
    QCoreApplication::processEvents();
    EXPECT_FALSE(called);
}

// HTTP JSON requests against a small in-process HTTP server that shows the
// raw requests: headers and bodies, one pending entry per type and
// requester, replaced requests, destroyed requesters, expired entries.

#include "NetDataCommTestSupport.h"

#include "platform/Clock.h"

#include <QtCore/QMutex>
#include <QtCore/QSemaphore>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

#include <memory>

using namespace qnvtest;

namespace {

// Runs on the thread that creates it, so requests are read and answered only while that thread
// processes events. A test can therefore issue several requests, or destroy a requester, before
// the server has seen anything.
class MiniHttpServer {
public:
    struct Reply {
        int status = 200;
        QByteArray body = "{\"a\":1}";
        bool hold = false;  // never answer
    };
    // The key is the path as it stands in the request line, query included. Fill it before the
    // events of the request are processed; an unlisted path gets status 200 and {"a":1}.
    QHash<QByteArray, Reply> replies;  // by path; others get the default reply
    QList<QByteArray> requests;        // raw requests, head and body

    MiniHttpServer()
    {
        // With no port given the system picks a free one, which url() reads back.
        EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost));
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            // One signal may stand for several waiting connections, so the queue is emptied.
            while (QTcpSocket* s = m_server.nextPendingConnection()) {
                // The sockets live as long as m_server, so a pointer that serves as a key in
                // m_buffers is not reused for another connection.
                s->setParent(&m_server);
                QObject::connect(s, &QTcpSocket::readyRead, [this, s] { onData(s); });
            }
        });
    }

    QString url(const char* path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(QString::fromUtf8(path));
    }

private:
    void onData(QTcpSocket* s)
    {
        // A request may come in pieces. The bytes are kept per socket, and each call examines the
        // buffer from its start until head and body are complete.
        QByteArray& buffer = m_buffers[s];
        buffer += s->readAll();
        const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return;
        qsizetype length = 0;
        for (const QByteArray& line : buffer.left(headEnd).split('\n')) {
            // Header names may come in any case. 15 is the length of "content-length:", and
            // trimmed() removes the \r that splitting at \n leaves. Without this header the length
            // stays 0, so a GET is complete at its blank line.
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        }
        // The 4 stands for the \r\n\r\n itself: with the head ending at 200 and a body of 25
        // bytes, 229 bytes are needed.
        if (buffer.size() < headEnd + 4 + length)
            return;
        const QByteArray request = buffer.left(headEnd + 4 + length);
        buffer.remove(0, request.size());
        // Recorded before the hold check, so a request that gets no reply is listed too.
        requests.append(request);
        // The second word of the request line: "GET /doc HTTP/1.1" gives "/doc".
        const QByteArray path = request.split(' ').value(1);
        const Reply reply = replies.value(path);
        // The socket stays open, so the client keeps waiting instead of seeing an error.
        if (reply.hold)
            return;
        s->write("HTTP/1.1 " + QByteArray::number(reply.status) + " X\r\nContent-Type: application/json\r\n"
                 + "Content-Length: " + QByteArray::number(reply.body.size())
                 + "\r\nConnection: close\r\n\r\n" + reply.body);
        // The connection closes only after the pending reply has been written out.
        s->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QTcpSocket*, QByteArray> m_buffers;
};

class NetDataCommJsonTest : public NetDataCommFixture {
protected:
    MiniHttpServer server;
    RecordingJsonDelegate results;
    QObject requester;

    // The tests see results only through this delegate, so it is set before the first request.
    NetDataComm* jsonComm()
    {
        NetDataComm* nc = comm();
        nc->delegate = &results;
        return nc;
    }
};

} // namespace

TEST_F(NetDataCommJsonTest, PostCarriesTheFormHeadersAndItsLength)
{
    NetDataComm* nc = jsonComm();
    const QByteArray body = "user=abc&code=600000&x=12";
    // Ties the literal 25 in the header check to the body above.
    ASSERT_EQ(body.size(), 25);
    // The fourth argument is the data type, 1 for parsed JSON and 2 for raw bytes. The fifth is 1
    // for POST and 0 for GET.
    nc->requestJSONData(&requester, 10001, server.url("/doc"), 1, 1, body);
    ASSERT_TRUE(waitUntil([&] { return !results.results.isEmpty(); }));
    ASSERT_EQ(server.requests.size(), 1);
    const QByteArray raw = server.requests.first();
    EXPECT_TRUE(raw.startsWith("POST /doc HTTP/1.1\r\n")) << raw.toStdString();
    EXPECT_TRUE(raw.contains("\r\nContent-Type: application/x-www-form-urlencoded;charset=UTF-8\r\n"))
        << raw.toStdString();
    EXPECT_TRUE(raw.contains("\r\nContent-Length: 25\r\n")) << raw.toStdString();
    EXPECT_TRUE(raw.endsWith("\r\n\r\n" + body));
}

TEST_F(NetDataCommJsonTest, GetSendsNeitherBodyNorFormHeaders)
{
    NetDataComm* nc = jsonComm();
    nc->requestJSONData(&requester, 10001, server.url("/doc"), 1, 0, "ignored=1");
    nc->requestJSONData(&requester, 10002, server.url("/doc2"), 1, 1);  // POST without a body: a GET
    ASSERT_TRUE(waitUntil([&] { return results.results.size() == 2; }));
    // "GET /doc" is also the start of "GET /doc2", so the order in which the two arrive does not
    // matter.
    for (const QByteArray& raw : server.requests) {
        EXPECT_TRUE(raw.startsWith("GET /doc")) << raw.toStdString();
        EXPECT_FALSE(raw.toLower().contains("content-type")) << raw.toStdString();
        EXPECT_FALSE(raw.toLower().contains("content-length")) << raw.toStdString();
        EXPECT_TRUE(raw.endsWith("\r\n\r\n"));
    }
}

TEST_F(NetDataCommJsonTest, RequestIsPendingUntilItsResultIsHandled)
{
    NotificationCounter notes;
    NetDataComm* nc = jsonComm();
    nc->requestJSONData(&requester, 10001, server.url("/doc"), 1, 0);
    // The entry is made within the call itself, before any event is processed.
    ASSERT_EQ(nc->requestObserver.size(), 1);
    EXPECT_EQ(nc->requestObserver.first()->reqId, 10001);
    EXPECT_EQ(nc->jsonDelegates.size(), 1u);
    ASSERT_TRUE(waitUntil([&] { return !results.results.isEmpty(); }));
    const auto& r = results.results.first();
    EXPECT_EQ(r.kind, QStringLiteral("success"));
    EXPECT_EQ(r.request.object, &requester);
    EXPECT_EQ(r.request.reqId, 10001);
    EXPECT_EQ(r.request.reqDataType, 1);
    EXPECT_EQ(r.request.expendParam, server.url("/doc"));
    EXPECT_EQ(r.payload.toMap().value(QStringLiteral("a")).toInt(), 1);
    EXPECT_TRUE(nc->requestObserver.isEmpty());
    EXPECT_TRUE(nc->jsonDelegates.empty());
    EXPECT_EQ(notes.responses(), 1);
}

TEST_F(NetDataCommJsonTest, NewerRequestOfTheSameTypeAndRequesterReplacesTheOlder)
{
    // Held, so no success for /slow can come from the server: a result for this requester has to
    // be that of /doc.
    server.replies.insert("/slow", {200, "{}", true});
    NetDataComm* nc = jsonComm();
    QObject otherRequester;
    nc->requestJSONData(&requester, 10001, server.url("/slow"), 1, 0);
    nc->requestJSONData(&otherRequester, 10001, server.url("/other"), 1, 0);
    // Same type and requester as the first call, so it takes that entry's place although URL and
    // data type differ. The other requester's entry stays, and three calls leave two entries.
    nc->requestJSONData(&requester, 10001, server.url("/doc"), 2, 0);
    EXPECT_EQ(nc->requestObserver.size(), 2);
    ASSERT_TRUE(waitUntil([&] { return results.results.size() == 2; }));
    // Gives a late third result time to show up. Without these rounds the count below would only
    // repeat the condition just waited for.
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(results.results.size(), 2);
    for (const auto& r : results.results) {
        EXPECT_EQ(r.kind, QStringLiteral("success"));
        if (r.request.object == &requester) {
            EXPECT_EQ(r.request.expendParam, server.url("/doc"));
            EXPECT_EQ(r.request.reqDataType, 2);
            EXPECT_EQ(r.payload.toByteArray(), QByteArray("{\"a\":1}"));  // raw bytes for data type 2
        } else {
            EXPECT_EQ(r.request.object, &otherRequester);
        }
    }
    EXPECT_TRUE(nc->requestObserver.isEmpty());
    EXPECT_TRUE(nc->jsonDelegates.empty());
}

TEST_F(NetDataCommJsonTest, DestroyedRequesterIsNeverCalledBack)
{
    NotificationCounter notes;
    NetDataComm* nc = jsonComm();
    auto gone = std::make_unique<QObject>();
    nc->requestJSONData(gone.get(), 10001, server.url("/doc"), 1, 0);
    // No event has been processed since the request, so the requester is gone before any answer
    // can be handed out.
    gone.reset();
    // There is no callback to wait for, so the end of the request is seen in jsonDelegates.
    ASSERT_TRUE(waitUntil([&] { return nc->jsonDelegates.empty(); }));
    EXPECT_TRUE(results.results.isEmpty());
    EXPECT_TRUE(nc->requestObserver.isEmpty());
    // The response notification belongs to the request and still comes once.
    EXPECT_EQ(notes.responses(), 1);
}

TEST_F(NetDataCommJsonTest, ExpiredEntryIsStillAnsweredAndLeavesNothingBehind)
{
    // In place before the request is made, so that the entry's age runs on this clock.
    FakeClock clock;
    NetDataComm* nc = jsonComm();
    results.clearAfterResult = false;
    nc->requestJSONData(&requester, 10001, server.url("/doc"), 1, 0);
    clock.advance(59.9);
    // -1 removes entries by age, not by type: at 59.9 s the entry stays, at 60 s it goes. The
    // transfer itself goes on, which is why a result still arrives afterwards.
    nc->clearRequestObserver(-1);
    EXPECT_EQ(nc->requestObserver.size(), 1);
    clock.advance(0.1);
    nc->clearRequestObserver(-1);
    EXPECT_TRUE(nc->requestObserver.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return !results.results.isEmpty(); }));
    EXPECT_EQ(results.results.first().kind, QStringLiteral("success"));
    EXPECT_TRUE(nc->jsonDelegates.empty());
}

TEST_F(NetDataCommJsonTest, RequestWithoutRequesterIsRefused)
{
    NetDataComm* nc = jsonComm();
    nc->requestJSONData(nullptr, 10001, server.url("/doc"), 1, 0);
    EXPECT_TRUE(nc->requestObserver.isEmpty());
    EXPECT_TRUE(nc->jsonDelegates.empty());
    // A request sent in spite of the refusal would need the event loop to reach the server, so it
    // gets the chance to show up here.
    processEvents();
    EXPECT_TRUE(server.requests.isEmpty());
}

TEST_F(NetDataCommJsonTest, BadUrlIsReportedAsATransferError)
{
    NetDataComm* nc = jsonComm();
    // One URL with an unusable scheme and one empty. The types must differ, or the second request
    // would replace the first and two errors would not come.
    nc->requestJSONData(&requester, 10001, QStringLiteral("nothttp://x"), 1, 0);
    nc->requestJSONData(&requester, 10002, QString(), 1, 0);
    ASSERT_TRUE(waitUntil([&] { return results.results.size() == 2; }));
    for (const auto& r : results.results) {
        EXPECT_EQ(r.kind, QStringLiteral("error"));
        EXPECT_EQ(r.error.domain, QString::fromUtf16(kJSONErrorDomainNetwork));
    }
    EXPECT_TRUE(nc->requestObserver.isEmpty());
}

TEST_F(NetDataCommJsonTest, AnswersAreParsedOffTheMainThreadAndHandedOutOnIt)
{
    server.replies.insert("/broken", {200, "{\"a\":", false});
    // The byte e9 followed by a quote is not a valid UTF-8 sequence, while the JSON around it is
    // well formed.
    server.replies.insert("/latin1", {200, "{\"a\":\"\xe9\"}", false});
    NetDataComm* nc = jsonComm();
    // The probe runs on other threads, perhaps several at once, and the test reads the list as
    // well, so both sides take this lock.
    QMutex lock;
    QList<QThread*> parsers;
    nc->jsonParseProbe = [&] {
        QMutexLocker locked(&lock);
        parsers.append(QThread::currentThread());
    };
    nc->requestJSONData(&requester, 10001, server.url("/doc"), 1, 0);
    nc->requestJSONData(&requester, 10002, server.url("/broken"), 1, 0);
    nc->requestJSONData(&requester, 10003, server.url("/latin1"), 1, 0);
    nc->requestJSONData(&requester, 10004, server.url("/doc"), 2, 0);  // raw bytes: nothing to parse
    // All four results have to be in before the parses are counted and before the locals captured
    // by the probe go out of scope.
    ASSERT_TRUE(waitUntil([&] { return results.results.size() == 4; }));
    {
        QMutexLocker locked(&lock);
        ASSERT_EQ(parsers.size(), 3);
        for (QThread* thread : parsers)
            EXPECT_NE(thread, QThread::currentThread());
    }
    // Answers may come in any order, so they are looked up by request number.
    QHash<int, RecordingJsonDelegate::Result> byType;
    for (const auto& r : results.results) {
        EXPECT_EQ(r.thread, QThread::currentThread());
        byType.insert(r.request.reqId, r);
    }
    EXPECT_EQ(byType.value(10001).kind, QStringLiteral("success"));
    EXPECT_EQ(byType.value(10001).payload.toMap().value(QStringLiteral("a")).toInt(), 1);
    // A transfer that worked but brought unusable text is "failed"; "error" is the kind for a
    // transfer that went wrong.
    EXPECT_EQ(byType.value(10002).kind, QStringLiteral("failed"));
    EXPECT_TRUE(byType.value(10002).payload.toString().startsWith(QStringLiteral("-JSONValue failed. Error is: ")));
    EXPECT_EQ(byType.value(10003).kind, QStringLiteral("failed"));
    EXPECT_EQ(byType.value(10003).payload.toString(), QStringLiteral("-JSONValue failed. Error is: the text is not UTF-8"));
    EXPECT_EQ(byType.value(10004).payload.toByteArray(), QByteArray("{\"a\":1}"));
    EXPECT_TRUE(nc->requestObserver.isEmpty());
    EXPECT_TRUE(nc->jsonDelegates.empty());
}

TEST_F(NetDataCommJsonTest, AnswerParsedAfterItsRequestWasReplacedOrItsRequesterWentIsDropped)
{
    NotificationCounter notes;
    NetDataComm* nc = jsonComm();
    // entered is released but not acquired, so its count is the number of parses begun so far: 1,
    // 2 and then 3. go holds the permits that let them finish.
    QSemaphore entered;
    QSemaphore go;
    // Holds each parse until the test lets it go (bounded, so a failing
    // test cannot hang the connection's destructor).
    nc->jsonParseProbe = [&] {
        entered.release();
        go.tryAcquire(1, 5000);
    };

    // Replaced while its answer is parsed: only the newer request is answered.
    nc->requestJSONData(&requester, 10001, server.url("/old"), 1, 0);
    ASSERT_TRUE(waitUntil([&] { return entered.available() == 1; }));
    // The parse of /old is held in the probe at this point, so the entry is replaced after its
    // answer was received but before its result is handed out.
    nc->requestJSONData(&requester, 10001, server.url("/new"), 1, 0);
    EXPECT_EQ(nc->requestObserver.size(), 1);
    // Two permits, one for the parse of /old and one for that of /new.
    go.release(2);
    ASSERT_TRUE(waitUntil([&] { return !results.results.isEmpty(); }));
    // Both answers were parsed, so the older one was dropped after its parse and not for want of
    // one.
    EXPECT_EQ(entered.available(), 2);
    ASSERT_EQ(results.results.size(), 1);
    EXPECT_EQ(results.results.first().request.expendParam, server.url("/new"));
    EXPECT_EQ(results.results.first().kind, QStringLiteral("success"));

    // Its requester destroyed while the answer is parsed: nobody is called
    // and the entry goes.
    auto gone = std::make_unique<QObject>();
    nc->requestJSONData(gone.get(), 10002, server.url("/doc"), 1, 0);
    ASSERT_TRUE(waitUntil([&] { return entered.available() == 3; }));
    // The entry stays while the answer is being parsed; it goes only once the parse is over.
    EXPECT_EQ(nc->jsonDelegates.size(), 1u);
    gone.reset();
    // Read while the parse is still held, so the difference checked at the end is this request's
    // notification alone.
    const int before = notes.responses();
    go.release();
    ASSERT_TRUE(waitUntil([&] { return nc->jsonDelegates.empty(); }));
    // Still the one result of the first half.
    EXPECT_EQ(results.results.size(), 1);
    EXPECT_TRUE(nc->requestObserver.isEmpty());
    EXPECT_EQ(notes.responses(), before + 1);
}

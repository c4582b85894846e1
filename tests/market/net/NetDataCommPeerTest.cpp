// The market connection against the loopback market peer: start-up through
// the management server, framed answers however they are cut, fail-over
// after refused connections, the HTTP POST mode, HTTP JSON documents, a
// corrupt stream, quote groups made while the socket is still busy, and
// servers that accept connections but answer nothing.

#include "NetDataCommTestSupport.h"

#include "peers/GateProxy.h"
#include "peers/PeerProcess.h"
#include "peers/SilentServer.h"
#include "platform/Clock.h"
#include "util/WireCodec.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

using namespace qnvtest;

namespace {

QJsonObject cmd(const char* name, std::initializer_list<std::pair<QString, QJsonValue>> args = {})
{
    QJsonObject o{{QStringLiteral("cmd"), QString::fromUtf8(name)}};
    for (const auto& [k, v] : args)
        o.insert(k, v);
    return o;
}

QJsonObject fault(const char* mode, const QStringList& ports,
                  std::initializer_list<std::pair<QString, QJsonValue>> args = {})
{
    QJsonObject o = cmd("fault", args);
    o.insert(QStringLiteral("mode"), QString::fromUtf8(mode));
    o.insert(QStringLiteral("ports"), QJsonArray::fromStringList(ports));
    return o;
}

QByteArray serverListRequest()
{
    QByteArray body;
    WireWriter w(&body);
    w.WriteNSString(QStringLiteral("1.0.0"));
    w.WriteNSString(QStringLiteral("ID123R"));
    w.WriteNSString(QStringLiteral("iphone"));
    w.WriteByte(1);
    return market::makeRequestPacket(market::kTypeServerList, body);
}

// The market servers of a server-list answer: u16 count, then "address:port"
// texts. (The rest of the answer belongs to the engine.)
QList<ServerInfo> marketServersOf(const QByteArray& block)
{
    QList<ServerInfo> servers;
    for (const auto& packet : market::splitPackets(block).packets) {
        if (packet.header.type != market::kTypeServerList)
            continue;
        WireReader r(packet.body());
        const int count = r.ReadUnsignedShortNum();
        for (int i = 0; i < count && r.ok(); ++i) {
            QString address;
            QString port;
            NetDataComm::readStringAddress(r.ReadString(), &address, &port);
            servers.append({address, port.toInt()});
        }
    }
    return servers;
}

// A quote request as the engine builds it: the security's code.
QByteArray quoteRequest(quint16 type, const QString& code)
{
    QByteArray body;
    WireWriter w(&body);
    w.WriteNSString(code);
    return market::makeRequestPacket(type, body);
}

// The codes of the static-quote answers received, in order.
QStringList staticQuoteCodes(const QList<QByteArray>& blocks)
{
    QStringList codes;
    for (const QByteArray& block : blocks) {
        for (const auto& packet : market::splitPackets(block).packets) {
            if (packet.header.type == market::kTypeStaticQuote) {
                WireReader r(packet.body());
                codes.append(r.ReadString());
            }
        }
    }
    return codes;
}

class NetDataCommPeerTest : public NetDataCommFixture {
protected:
    PeerProcess peer;
    NotificationCounter notes;

    QByteArray manageServers() const override
    {
        return "127.0.0.1:" + QByteArray::number(peer.port(QStringLiteral("manage")));
    }

    void SetUp() override
    {
        ASSERT_TRUE(peer.start(QStringLiteral("market_peer.py"))) << peer.errorString().toStdString();
        NetDataCommFixture::SetUp();
    }

    void TearDown() override
    {
        NetDataCommFixture::TearDown();
        peer.stop();
    }

    int port(const char* role) const { return peer.port(QString::fromUtf8(role)); }

    QJsonObject portStats(const char* role)
    {
        return peer.control(cmd("stats")).value(QStringLiteral("ports")).toObject().value(QString::fromUtf8(role)).toObject();
    }
    int packetsSeen(const char* role, int type)
    {
        return portStats(role).value(QStringLiteral("packets")).toObject().value(QString::number(type)).toInt();
    }

    // A connection that already works from the peer's market server.
    NetDataComm* marketComm(int marketPort)
    {
        NetDataComm* nc = comm();
        nc->serverAddrlist = {{QStringLiteral("127.0.0.1"), marketPort}};
        nc->aysncSock->clearServerInfo();
        nc->InitSockServerList();
        nc->bInitStatus = false;
        return nc;
    }

    // HTTP mode (a transient link behind the system proxy) with that
    // market server.
    NetDataComm* httpComm(int serverPort)
    {
        NetDataComm* nc = marketComm(serverPort);
        nc->nNetWorkType = 0;
        nc->isProxyEnalbe = true;
        return nc;
    }
    int posts() { return portStats("http").value(QStringLiteral("requests")).toObject().value(QStringLiteral("POST /")).toInt(); }
    bool setFault(const char* mode, const char* role)
    {
        return peer.control(fault(mode, {QString::fromUtf8(role)})).value(QStringLiteral("ok")).toBool();
    }

    bool waitForTypes(const QList<int>& types, int timeoutMs = qnvtest::kHangMs)
    {
        return waitUntil([&] { return sink.types() == types; }, timeoutMs);
    }

    // Waits while the connection opens a socket under a fake clock: the
    // clock moves its start attempts on only once the old network thread has
    // left (in real time), so no attempt is spent in fake time.
    static bool waitOnFakeClock(FakeClock& clock, NetDataComm* nc, const std::function<bool()>& done)
    {
        return waitUntil([&] {
            if (done())
                return true;
            if (nc->isOpeningConnection() && !nc->aysncSock->hasThread())
                clock.advance(nc->tunables.connectRetryDelay);
            return false;
        });
    }
};

} // namespace

TEST_F(NetDataCommPeerTest, StartUpAsksTheManagementServerThenUsesTheMarketServer)
{
    NetDataComm* nc = comm();
    ASSERT_TRUE(nc->bInitStatus);
    EXPECT_EQ(nc->serverPort, port("manage"));

    nc->sendRequest(serverListRequest());
    ASSERT_TRUE(waitForTypes({1000}));
    const QJsonObject request = peer.control(cmd("stats")).value(QStringLiteral("server_list_request")).toObject();
    EXPECT_EQ(request.value(QStringLiteral("device")).toString(), QStringLiteral("ID123R"));
    EXPECT_EQ(request.value(QStringLiteral("platform")).toString(), QStringLiteral("iphone"));
    nc->clearRequestObserver(1000);
    EXPECT_FALSE(nc->isbusy);

    // What the market views do with the answer: a new list, a new socket.
    nc->serverAddrlist = marketServersOf(sink.blocks.last());
    ASSERT_EQ(nc->serverAddrlist, (QList<ServerInfo>{{QStringLiteral("127.0.0.1"), port("market")}}));
    NetDataComm::saveRankServerInfo(nc->serverAddrlist);
    nc->aysncSock->EndInstance();
    nc->isCreatNewSockCtx = true;
    nc->aysncSock->clearServerInfo();
    nc->InitSockServerList();
    nc->bInitStatus = false;
    EXPECT_EQ(nc->serverPort, port("market"));

    nc->sendRequest(market::makeRequestPacket(market::kTypeIndex, {}));
    ASSERT_TRUE(waitForTypes({1000, 2963, 2207}))
        << "got " << sink.types().size() << " packets";
    EXPECT_EQ(packetsSeen("market", 2207), 1);
    EXPECT_EQ(packetsSeen("manage", 2207), 0);
    EXPECT_EQ(nc->serverPort, port("market"));

    // The next start finds the saved list and goes to the market server at once.
    NetDataComm::resetInstance();
    nc = comm();
    EXPECT_FALSE(nc->bInitStatus);
    EXPECT_EQ(nc->serverPort, port("market"));
}

TEST_F(NetDataCommPeerTest, SplitAnswersReachTheEngineAsWholePackets)
{
    ASSERT_TRUE(peer.control(fault("split", {QStringLiteral("market")}, {{QStringLiteral("size"), 3}, {QStringLiteral("pause_ms"), 1}}))
                    .value(QStringLiteral("ok")).toBool());
    NetDataComm* nc = marketComm(port("market"));
    const QByteArray body(40, 'q');
    nc->sendRequest(market::makeRequestPacket(2501, body));
    ASSERT_TRUE(waitForTypes({2501}));
    ASSERT_EQ(sink.blocks.size(), 1);
    EXPECT_EQ(sink.blocks.first().mid(market::kHeaderSize), body);  // the peer echoes the body
    EXPECT_EQ(uchar(sink.blocks.first()[0]), 123);                  // with the request's tag
    // Bytes that land while a pass dispatches the packet are counted on the
    // next pass.
    EXPECT_TRUE(waitUntil([&] { return sink.received == quint64(market::kHeaderSize + body.size()); }))
        << sink.received;
    EXPECT_GE(sink.sent, quint64(market::kHeaderSize + body.size()));
}

TEST_F(NetDataCommPeerTest, CoalescedAnswersReachTheEngineInOneCall)
{
    // Held ten minutes: only the third answer sends all three, in one write.
    ASSERT_TRUE(peer.control(fault("coalesce", {QStringLiteral("market")},
                                   {{QStringLiteral("count"), 3}, {QStringLiteral("hold_ms"), 600000}}))
                    .value(QStringLiteral("ok")).toBool());
    NetDataComm* nc = marketComm(port("market"));
    nc->beginGroupPack();
    nc->sendRequest(market::makeRequestPacket(2501, QByteArray(5, 'a')));
    nc->sendRequest(market::makeRequestPacket(2502, QByteArray(6, 'b')));
    nc->endGroupPack();
    ASSERT_TRUE(waitForTypes({2501, 2502, 2963}));
    EXPECT_EQ(sink.blocks.size(), 1);
}

TEST_F(NetDataCommPeerTest, AQuoteGroupGoesOutUnlessTheSameRequestsAreStillUnanswered)
{
    // The connection is opened through a proxy that holds it: what is sent
    // meanwhile stays in the socket, unanswered.
    GateProxy gate(quint16(port("market")));
    ASSERT_TRUE(gate.isListening());
    NetDataComm* nc = marketComm(port("market"));
    nc->aysncSock->m_nNetConnTimeout = 60;  // a hang bound: the gate opens below
    const auto quoteGroup = [&](const char* code) {
        nc->beginGroupPack();
        nc->sendRequest(quoteRequest(market::kTypeStaticQuote, QString::fromLatin1(code)));
        nc->sendRequest(quoteRequest(2940, QString::fromLatin1(code)));
        nc->endGroupPack();
        return nc->requestQueue.size();
    };
    // The screen left behind asks for its security.
    ASSERT_EQ(quoteGroup("SH000001"), 1);
    ASSERT_TRUE(waitUntil([&] { return nc->requestQueue.isEmpty() && nc->aysncSock->getAskNum() == 1; }));
    // The screen opened on top asks for another one: both types are pending,
    // but not these requests, so the group goes.
    ASSERT_EQ(quoteGroup("SH601048"), 1);
    // The same again, before any answer, would only bring the same answers twice.
    EXPECT_EQ(quoteGroup("SH601048"), 1);

    gate.open();
    ASSERT_TRUE(waitUntil([&] { return staticQuoteCodes(sink.blocks).size() == 2 && sink.types().count(2940) == 2; }));
    EXPECT_EQ(staticQuoteCodes(sink.blocks), (QStringList{QStringLiteral("SH000001"), QStringLiteral("SH601048")}));
    EXPECT_EQ(packetsSeen("market", market::kTypeStaticQuote), 2);

    // Answered, the same request asked again goes out even while another
    // request keeps the socket busy: no answer to it is on its way.
    gate.close();
    nc->isCreatNewSockCtx = true;
    nc->sendRequest(quoteRequest(2941, QStringLiteral("SH000001")));
    ASSERT_TRUE(waitUntil([&] { return nc->requestQueue.isEmpty() && nc->aysncSock->getAskNum() > 0; }));
    EXPECT_EQ(quoteGroup("SH601048"), 1);
    gate.open();
    ASSERT_TRUE(waitUntil([&] { return staticQuoteCodes(sink.blocks).size() == 3; }));
    EXPECT_EQ(staticQuoteCodes(sink.blocks).last(), QStringLiteral("SH601048"));
}

TEST_F(NetDataCommPeerTest, RefusedMarketServerFallsBackToTheManagementServer)
{
    ASSERT_TRUE(peer.control(fault("refuse", {QStringLiteral("market")})).value(QStringLiteral("ok")).toBool());
    NetDataComm* nc = marketComm(port("market"));
    // Short reconnection delays: their pacing has tests of its own.
    nc->aysncSock->m_fBackoffFirst = 0.02;
    nc->aysncSock->m_fBackoffCap = 0.1;
    for (int failure = 1; failure <= 3; ++failure) {
        nc->nNetWorkStatus = 0;
        nc->sendRequest(market::makeRequestPacket(2501, QByteArray(2, 'x')));
        ASSERT_TRUE(waitUntil([&] { return nc->nNetWorkStatus == AysncSock::kStatusConnectFailed; }))
            << "failure " << failure;
        // Refused connections are failures of that server.
        EXPECT_TRUE(nc->isCreatNewSockCtx);
        EXPECT_TRUE(nc->requestQueue.isEmpty());
        EXPECT_EQ(nc->bInitStatus, failure == 3);
    }
    EXPECT_EQ(notes.again(), 1);
    EXPECT_EQ(nc->serverPort, port("manage"));
    EXPECT_FALSE(app.alerts.isEmpty());

    nc->sendRequest(serverListRequest());
    ASSERT_TRUE(waitForTypes({1000}));
    EXPECT_EQ(packetsSeen("manage", 1000), 1);
}

// A market server that goes silent: a request of a screen refreshing every
// 5 s, left unanswered for 10 s on a link that received nothing since, opens
// the connection again and goes out again; silent once more, the link counts
// as failed. A link merely quiet, with nothing unanswered, stays.
TEST_F(NetDataCommPeerTest, ARequestUnansweredForTwoRefreshesOpensTheLinkAgain)
{
    FakeClock clock;
    NetDataComm* nc = marketComm(port("market"));
    const auto refresh = [&](quint16 type) {
        NetDataComm::RefreshScope tick(*nc, 5);
        nc->sendRequest(market::makeRequestPacket(type, QByteArray(2, 'r')));
    };
    refresh(2501);
    ASSERT_TRUE(waitOnFakeClock(clock, nc, [&] { return sink.types().contains(2501); }));
    nc->clearRequestObserver(2501);
    clock.advance(60);
    EXPECT_FALSE(nc->isCreatNewSockCtx) << "a quiet link without requests was dropped";

    ASSERT_TRUE(peer.control(fault("silent", {QStringLiteral("market")})).value(QStringLiteral("ok")).toBool());
    refresh(2502);
    ASSERT_TRUE(waitUntil([&] { return packetsSeen("market", 2502) == 1; }));
    clock.advance(9.9);
    EXPECT_FALSE(nc->isCreatNewSockCtx);
    clock.advance(0.2);
    EXPECT_TRUE(nc->isCreatNewSockCtx) << "no new connection after two refresh periods of silence";
    ASSERT_TRUE(waitOnFakeClock(clock, nc, [&] { return packetsSeen("market", 2502) == 2; }));
    EXPECT_EQ(portStats("market").value(QStringLiteral("connections")).toInt(), 2);
    EXPECT_TRUE(app.alerts.isEmpty());
    EXPECT_EQ(nc->nNetWorkStatus, 0);

    clock.advance(10.1);
    EXPECT_EQ(nc->nNetWorkStatus, AysncSock::kStatusIdleTimeout) << "silent again: a failure of the link";
    EXPECT_EQ(app.alerts.size(), 1);

    // The server speaks again: the next refresh is answered.
    ASSERT_TRUE(peer.control(fault("none", {QStringLiteral("market")})).value(QStringLiteral("ok")).toBool());
    refresh(2503);
    ASSERT_TRUE(waitOnFakeClock(clock, nc, [&] { return sink.types().contains(2503); }));
}

// The requests a link loses are named, each once, and an answer names the
// request it answers. A server that closes without answering too often
// gets nothing again: its request is dropped. Of two requests of one type
// out when the server closes, the newer goes again (and its answer names
// it), the older is dropped.
TEST_F(NetDataCommPeerTest, TheRequestsALinkLosesAreNamedOnce)
{
    NetDataComm* nc = marketComm(port("market"));
    QList<quint64> answered;
    sink.onBlock = [&](QByteArrayView) { answered += nc->answeredRequests(); };
    const auto send = [&](quint16 type, char fill) {
        return nc->sendRequest(market::makeRequestPacket(type, QByteArray(2, fill)));
    };
    const auto closeLink = [&] {
        return peer.control(cmd("drop", {{QStringLiteral("port"), QStringLiteral("market")}}))
                   .value(QStringLiteral("connections")).toInt() == 1;
    };

    nc->tunables.maxResends = 0;
    ASSERT_TRUE(setFault("silent", "market"));
    const quint64 lost = send(2503, 'x');
    ASSERT_TRUE(waitUntil([&] { return packetsSeen("market", 2503) == 1; }));
    ASSERT_TRUE(closeLink());
    ASSERT_TRUE(waitUntil([&] { return !sink.dropped.isEmpty(); }));
    EXPECT_EQ(sink.dropped, QList<quint64>{lost});

    nc->tunables.maxResends = 2;
    const quint64 older = send(2501, 'a');
    const quint64 newer = send(2501, 'b');
    const quint64 other = send(2502, 'c');
    ASSERT_TRUE(waitUntil([&] { return packetsSeen("market", 2501) == 2 && packetsSeen("market", 2502) == 1; }));
    ASSERT_TRUE(setFault("hold", "market"));
    ASSERT_TRUE(closeLink());
    ASSERT_TRUE(waitUntil([&] { return sink.dropped.size() == 2; }));
    ASSERT_TRUE(setFault("none", "market"));
    ASSERT_TRUE(waitUntil([&] { return answered.size() == 2; }));
    EXPECT_EQ(sink.dropped, (QList<quint64>{lost, older}));
    EXPECT_EQ(answered, (QList<quint64>{newer, other}));
    const auto first = market::splitPackets(sink.blocks.first()).packets;
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.front().body().toByteArray(), QByteArray(2, 'b')) << "the older request went again";
}

// A request its requester gave up (its time is up): its answer, should it
// still come, answers nothing; while the link still owes that answer, the
// next request of its type goes on a new connection and takes its own
// answer, however many answers the old link never sent.
TEST_F(NetDataCommPeerTest, AGivenUpRequestsAnswerIsNeverTakenForTheNext)
{
    NetDataComm* nc = marketComm(port("market"));
    QList<quint64> answered;
    sink.onBlock = [&](QByteArrayView) { answered += nc->answeredRequests(); };
    const auto send = [&](char fill) { return nc->sendRequest(market::makeRequestPacket(2501, QByteArray(2, fill))); };
    const auto connections = [&] { return portStats("market").value(QStringLiteral("connections")).toInt(); };

    // Held, given up, then let go: its answer is late.
    ASSERT_TRUE(setFault("hold", "market"));
    const quint64 late = send('a');
    ASSERT_TRUE(waitUntil([&] { return packetsSeen("market", 2501) == 1; }));
    nc->giveUpRequest(late);
    ASSERT_TRUE(setFault("none", "market"));
    ASSERT_TRUE(waitUntil([&] { return answered.size() == 1; }));
    EXPECT_EQ(answered, QList<quint64>{0});
    const quint64 next = send('b');
    ASSERT_TRUE(waitUntil([&] { return answered.size() == 2; }));
    EXPECT_EQ(answered.last(), next);
    const int links = connections();

    // Read and never answered, twice, then given up: the next goes on a
    // new link.
    ASSERT_TRUE(setFault("silent", "market"));
    const quint64 lost = send('c');
    const quint64 lostToo = send('d');
    ASSERT_TRUE(waitUntil([&] { return packetsSeen("market", 2501) == 4; }));
    ASSERT_TRUE(setFault("none", "market"));
    nc->giveUpRequest(lost);
    nc->giveUpRequest(lostToo);
    const quint64 own = send('e');
    ASSERT_TRUE(waitUntil([&] { return answered.size() == 3; }));
    EXPECT_EQ(answered.last(), own);
    EXPECT_EQ(market::splitPackets(sink.blocks.last()).packets.front().body().toByteArray(), QByteArray("ee"));
    EXPECT_EQ(connections(), links + 1);
    EXPECT_TRUE(sink.dropped.isEmpty()) << "a request given up was named dropped";
}

// The socket client replaces a link silent for its idle period by itself.
// What went over that link is named dropped when the link ends, not after
// a second silent period fails the connection, and the next answer of its
// type names the request it answers.
TEST_F(NetDataCommPeerTest, ALinkReplacedAsIdleNamesItsRequestsDropped)
{
    NetDataComm* nc = marketComm(port("market"));
    nc->aysncSock->m_nNetAliveTimeout = 10;
    nc->tunables.maxResends = 0;
    QList<quint64> answered;
    sink.onBlock = [&](QByteArrayView) { answered += nc->answeredRequests(); };
    const auto send = [&](char fill) { return nc->sendRequest(market::makeRequestPacket(2503, QByteArray(2, fill))); };

    ASSERT_TRUE(setFault("silent", "market"));
    const quint64 lost = send('x');
    ASSERT_TRUE(waitUntil([&] { return !sink.dropped.isEmpty(); }));
    EXPECT_EQ(sink.dropped, QList<quint64>{lost});
    EXPECT_EQ(nc->nNetWorkStatus, 0) << "named dropped only when the connection failed";

    ASSERT_TRUE(setFault("none", "market"));
    const quint64 next = send('y');
    ASSERT_TRUE(waitUntil([&] { return !answered.isEmpty(); }));
    EXPECT_EQ(answered, QList<quint64>{next});
}

// Seven requests of one type handed to the socket client while its link
// cannot be opened: the ring keeps six, and the one it pushes out is named
// dropped at once. Once the server takes connections, each answer names
// the request it answers.
TEST_F(NetDataCommPeerTest, ARequestTheSocketDropsUnsentIsNamedDropped)
{
    NetDataComm* nc = marketComm(port("market"));
    nc->aysncSock->m_nNetConnRepCount = 1000;
    nc->aysncSock->m_fBackoffFirst = 0.02;
    nc->aysncSock->m_fBackoffCap = 0.05;
    QList<quint64> answered;
    QList<QByteArray> bodies;
    sink.onBlock = [&](QByteArrayView block) {
        answered += nc->answeredRequests();
        for (const auto& packet : market::splitPackets(block).packets)
            bodies.append(packet.body().toByteArray());
    };

    ASSERT_TRUE(setFault("refuse", "market"));
    QList<quint64> serials;
    for (char fill = 'a'; fill <= 'g'; ++fill)
        serials.append(nc->sendRequest(market::makeRequestPacket(2501, QByteArray(2, fill))));
    ASSERT_TRUE(waitUntil([&] { return !sink.dropped.isEmpty(); }));
    EXPECT_EQ(sink.dropped, QList<quint64>{serials.first()});

    ASSERT_TRUE(setFault("none", "market"));
    ASSERT_TRUE(waitUntil([&] { return answered.size() == 6; }));
    EXPECT_EQ(answered, serials.mid(1));
    EXPECT_EQ(bodies, (QList<QByteArray>{"bb", "cc", "dd", "ee", "ff", "gg"}));
    EXPECT_EQ(sink.dropped, QList<quint64>{serials.first()});
}

// A new connection starts only once the old network thread has left, by
// attempts spaced on the clock, and the old thread can take longer than all
// of them (a name look-up it cannot leave). The units wait meanwhile, and
// the screens do not refresh while units wait: once the old thread has
// gone, the link starts again by itself within the socket client's
// back-off, and the unit is answered.
TEST_F(NetDataCommPeerTest, ALinkWhoseNewConnectionCouldNotStartStartsAgain)
{
    FakeClock clock;
    NetDataComm* nc = marketComm(port("market"));
    // Threads may end after the test, with their copy of the probe.
    struct Gate {
        std::mutex held;
        std::atomic<bool> ending{false};
    };
    const auto gate = std::make_shared<Gate>();
    std::unique_lock hold(gate->held);
    nc->aysncSock->threadEndProbe = [gate] {
        gate->ending = true;
        std::lock_guard wait(gate->held);
    };
    nc->sendRequest(market::makeRequestPacket(2501, QByteArray(2, 'r')));
    ASSERT_TRUE(waitOnFakeClock(clock, nc, [&] { return sink.types().contains(2501); }));

    // A new connection is wanted (as after a garbled stream) while the old
    // thread is held: every attempt fails.
    nc->isCreatNewSockCtx = true;
    nc->sendRequest(market::makeRequestPacket(2502, QByteArray(2, 'r')));
    ASSERT_TRUE(waitUntil([&] { return gate->ending && nc->isOpeningConnection(); }));
    clock.advance(nc->tunables.connectRetryDelay * (nc->tunables.connectAttempts + 1));
    EXPECT_FALSE(nc->isOpeningConnection());
    EXPECT_FALSE(nc->requestQueue.isEmpty());
    hold.unlock();

    const double longest = nc->aysncSock->m_fBackoffCap;
    double moved = 0;
    EXPECT_TRUE(waitUntil([&] {
        if (sink.types().contains(2502))
            return true;
        // The clock goes on while no thread is there, by no more than the
        // longest back-off delay in all.
        if (!nc->aysncSock->hasThread() && moved < longest) {
            clock.advance(nc->tunables.connectRetryDelay);
            moved += nc->tunables.connectRetryDelay;
        }
        return false;
    })) << "the unit never went";
}

// A fast server: the answer is in, with its time, before the hand-over of
// the request to the socket has returned, and nothing else comes for longer
// than the silence window. It answered the request: the link stays, and the
// request goes out once.
TEST_F(NetDataCommPeerTest, AnAnswerInBeforeTheSendReturnsIsTheRequestsAnswer)
{
    FakeClock clock;
    NetDataComm* nc = marketComm(port("market"));
    const auto refresh = [&](quint16 type) {
        NetDataComm::RefreshScope tick(*nc, 5.2);
        nc->sendRequest(quoteRequest(type, QStringLiteral("SH000001")));
    };
    refresh(2501);
    ASSERT_TRUE(waitOnFakeClock(clock, nc, [&] { return sink.types().contains(2501); }));
    nc->clearRequestObserver(2501);

    std::optional<bool> answeredFirst;
    nc->sockSendProbe = [&] {
        // No event is taken in here: the network thread alone puts the
        // answer into the buffer. Then the main thread's own time passes.
        QElapsedTimer waited;
        waited.start();
        while (nc->rcvBufferSize() == 0 && waited.elapsed() < qnvtest::kHangMs)
            QThread::msleep(1);
        answeredFirst = nc->rcvBufferSize() > 0;
        clock.advance(0.01);
    };
    refresh(2204);
    ASSERT_TRUE(waitUntil([&] { return answeredFirst.has_value(); })) << "the request never went out";
    nc->sockSendProbe = nullptr;
    ASSERT_TRUE(*answeredFirst) << "the peer did not answer";
    ASSERT_TRUE(waitUntil([&] { return sink.types().contains(2204); }));
    nc->clearRequestObserver(2204);

    clock.advance(10.4 + 1);
    EXPECT_FALSE(nc->isCreatNewSockCtx) << "the answered link was opened again as silent";
    processEvents();
    EXPECT_EQ(packetsSeen("market", 2204), 1);
    EXPECT_EQ(portStats("market").value(QStringLiteral("connections")).toInt(), 1);
}

// Management servers in either order, one of them accepting connections
// and never answering: when the start-up's request goes to the silent one,
// it counts as failed after its answer time-out, as a refused one would, and
// the request asked again goes to the other one. Never twice to the silent one.
TEST_F(NetDataCommPeerTest, ASilentManagementServerCountsAsFailed)
{
    app.startup = true;
    const QByteArray live = manageServers();
    for (const bool silentFirst : {true, false}) {
        int silentDrawn = 0;
        for (int launch = 0; launch < 40 && (launch < 3 || silentDrawn == 0); ++launch) {
            SCOPED_TRACE(testing::Message() << (silentFirst ? "silent first" : "silent last") << ", launch " << launch);
            SilentServer silent;
            qputenv(kManageServersEnv, silentFirst ? silent.address() + ',' + live : live + ',' + silent.address());
            NetDataComm::resetInstance();
            sink.blocks.clear();
            NotificationCounter again;
            FakeClock clock;
            NetDataComm* nc = comm();
            ASSERT_TRUE(nc->bInitStatus);
            nc->sendRequest(serverListRequest());
            ASSERT_TRUE(waitOnFakeClock(clock, nc, [&] { return !sink.blocks.isEmpty() || silent.received > 0; }));
            if (sink.blocks.isEmpty()) {
                ++silentDrawn;
                clock.advance(nc->tunables.startupAnswerTimeout + 0.1);
                ASSERT_EQ(again.again(), 1) << "the start-up chain was not asked to go on";
                EXPECT_EQ(nc->nNetWorkStatus, AysncSock::kStatusConnectFailed);
                nc->sendRequest(serverListRequest());
            }
            ASSERT_TRUE(waitOnFakeClock(clock, nc, [&] { return sink.types().contains(1000); }));
            EXPECT_LE(silent.connections, 1);
        }
        EXPECT_GT(silentDrawn, 0);
    }
}

TEST_F(NetDataCommPeerTest, HttpModeKeepsOnePostInFlightAndTheUnitQueuedUntilAnswered)
{
    ASSERT_TRUE(peer.control(fault("delay", {QStringLiteral("http")}, {{QStringLiteral("ms"), 200}})).value(QStringLiteral("ok")).toBool());
    NetDataComm* nc = comm();
    nc->nNetWorkType = 0;
    nc->isProxyEnalbe = true;
    nc->bInitStatus = false;
    nc->serverAddr = QStringLiteral("127.0.0.1");
    nc->serverPort = port("http");

    int postsAtFirstAnswer = -1;
    sink.onBlock = [&](QByteArrayView) {
        if (postsAtFirstAnswer < 0)
            postsAtFirstAnswer = portStats("http").value(QStringLiteral("requests")).toObject().value(QStringLiteral("POST /")).toInt();
    };
    nc->sendRequest(market::makeRequestPacket(2501, QByteArray(3, 'a')));
    nc->sendRequest(market::makeRequestPacket(2502, QByteArray(4, 'b')));
    ASSERT_TRUE(waitUntil([&] { return nc->hasHttpRequestInFlight(); }));
    EXPECT_EQ(nc->requestQueue.size(), 2);  // the unit in flight stays queued

    ASSERT_TRUE(waitForTypes({2501, 2502}));
    EXPECT_EQ(postsAtFirstAnswer, 1);
    EXPECT_TRUE(waitUntil([&] { return !nc->hasHttpRequestInFlight(); }));
    EXPECT_TRUE(nc->requestQueue.isEmpty());
    EXPECT_EQ(portStats("http").value(QStringLiteral("requests")).toObject().value(QStringLiteral("POST /")).toInt(), 2);
    EXPECT_FALSE(nc->isbusy);
}

// The server closes the connection half-way through its answer. Qt reports
// the cut as an error, or sends the POST again by itself; a POST it leaves
// in flight with nothing more to come is given up by its time-out, which
// the test drives once the cut half is in. Whichever way: nothing of the
// cut answer reaches the engine, the POST and its unit are gone, the
// server stays listed, and the next request is answered.
TEST_F(NetDataCommPeerTest, AnswerCutOffMidwayIsDroppedWhole)
{
    ASSERT_TRUE(setFault("close_mid", "http"));
    FakeClock clock;
    NetDataComm* nc = httpComm(port("http"));
    // As the engine: answers of the types asked for only, so that two
    // halves taken for one answer are a garbled stream.
    sink.takenTypes = {2501, 2502};

    nc->sendRequest(market::makeRequestPacket(2501, QByteArray(1000, 'a')));
    ASSERT_TRUE(waitUntil([&] {
        if (!nc->hasHttpRequestInFlight() && nc->requestQueue.isEmpty())
            return true;
        if (nc->hasHttpRequestInFlight() && nc->rcvBufferSize() > 0)
            clock.advance(nc->tunables.httpAnswerTimeout);
        return false;
    }));
    EXPECT_EQ(nc->rcvBufferSize(), 0);
    EXPECT_TRUE(sink.blocks.isEmpty());
    EXPECT_FALSE(nc->bInitStatus);  // one failure does not drop the server

    ASSERT_TRUE(setFault("none", "http"));
    nc->sendRequest(market::makeRequestPacket(2502, QByteArray(10, 'b')));
    ASSERT_TRUE(waitForTypes({2502}));
    EXPECT_EQ(sink.blocks.first().mid(market::kHeaderSize), QByteArray(10, 'b'));
}

// HTTP mode, where the POST in flight holds every later unit back. A POST
// the server holds unanswered goes again after twice its screen's refresh
// period, but never before the time a market request stays pending, or
// after the HTTP answer time-out where no period bounds it or the period
// would wait longer, and is answered then. Unanswered once more it is a
// failure of the server, with the network alert, and the next unit goes.
TEST_F(NetDataCommPeerTest, AnUnansweredPostGoesAgainThenCountsAsAFailure)
{
    FakeClock clock;
    NetDataComm* nc = httpComm(port("http"));
    const auto send = [&](quint16 type, double period) {
        NetDataComm::RefreshScope tick(*nc, period);
        return nc->sendRequest(market::makeRequestPacket(type, QByteArray(2, 'r')));
    };
    const double idle = nc->tunables.httpAnswerTimeout;
    // A request outside any refresh takes the period of the last one: the
    // one without any comes first.
    const double floor = NetDataComm::kPacketExpirySeconds;
    const struct {
        double period;
        double window;
    } cases[] = {{0, idle}, {60, idle}, {5, floor}, {10, 20}};
    quint16 type = 2501;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "refresh period " << c.period);
        ASSERT_TRUE(setFault("hold", "http"));
        const int before = posts();
        send(type, c.period);
        ASSERT_TRUE(waitUntil([&] { return posts() == before + 1; }));
        // Counted where the POST is made: one sent early may not have
        // reached the server yet.
        const quint64 sentOnce = sink.sent;
        clock.advance(c.window - 0.1);
        processEvents();
        EXPECT_EQ(sink.sent, sentOnce) << "the POST went again before its time";
        EXPECT_TRUE(nc->hasHttpRequestInFlight());
        clock.advance(0.2);
        ASSERT_TRUE(waitUntil([&] { return posts() == before + 2; })) << "the POST did not go again";
        ASSERT_TRUE(setFault("none", "http"));
        ASSERT_TRUE(waitUntil([&] { return sink.types().contains(type); }));
        ++type;
    }
    EXPECT_TRUE(app.alerts.isEmpty());
    EXPECT_EQ(nc->nNetWorkStatus, 0);
    EXPECT_TRUE(sink.dropped.isEmpty()) << "a request that went again and was answered was dropped";

    ASSERT_TRUE(setFault("silent", "http"));
    const int before = posts();
    const quint64 givenUp = send(2510, 5);
    send(2511, 5);
    ASSERT_TRUE(waitUntil([&] { return posts() == before + 1; }));
    clock.advance(floor + 0.1);
    ASSERT_TRUE(waitUntil([&] { return posts() == before + 2; }));
    clock.advance(floor + 0.1);
    EXPECT_EQ(nc->nNetWorkStatus, AysncSock::kStatusIdleTimeout) << "silent again: a failure of the server";
    EXPECT_EQ(app.alerts.size(), 1);
    EXPECT_EQ(sink.dropped, QList<quint64>{givenUp});
    ASSERT_TRUE(waitUntil([&] { return posts() == before + 3; })) << "the next unit did not go";
    EXPECT_FALSE(nc->bInitStatus);
}

// A slow server whose every answer comes 12 s late, on a screen that
// refreshes every 5.2 s: the POST waits for its answer, goes once, and the
// answer is taken.
TEST_F(NetDataCommPeerTest, APostWaitsForASlowServersAnswer)
{
    FakeClock clock;
    NetDataComm* nc = httpComm(port("http"));
    ASSERT_TRUE(setFault("hold", "http"));
    {
        NetDataComm::RefreshScope tick(*nc, 5.2);
        nc->sendRequest(market::makeRequestPacket(2501, QByteArray(2, 'r')));
    }
    ASSERT_TRUE(waitUntil([&] { return posts() == 1; }));
    clock.advance(12);
    processEvents();
    ASSERT_TRUE(setFault("none", "http"));
    ASSERT_TRUE(waitUntil([&] { return sink.types().contains(2501); }));
    EXPECT_TRUE(waitUntil([&] { return !nc->hasHttpRequestInFlight(); }));
    EXPECT_EQ(posts(), 1);
    EXPECT_TRUE(app.alerts.isEmpty());
    EXPECT_EQ(nc->nNetWorkStatus, 0);
}

// HTTP mode: a POST held by a stalled server holds the units queued behind
// it, which repeat what they ask as the screens refresh. Once it answers,
// only the newest unit of each kind goes, once; a user's action always
// goes.
TEST_F(NetDataCommPeerTest, AfterAHeldPostTheNewestQueuedUnitOfEachKindGoesOnce)
{
    NetDataComm* nc = httpComm(port("http"));
    const auto group = [nc](char fill) {
        nc->beginGroupPack();
        nc->sendRequest(market::makeRequestPacket(2501, QByteArray(2, fill)));
        nc->sendRequest(market::makeRequestPacket(2502, QByteArray(2, fill)));
        nc->endGroupPack();
    };
    ASSERT_TRUE(setFault("hold", "http"));
    nc->sendRequest(requestPacket(2503));
    ASSERT_TRUE(waitUntil([&] { return posts() == 1; }));
    group('a');
    nc->sendRequest(requestPacket(2503));
    nc->sendRequest(requestPacket(2903));  // registration: a user's action
    group('b');
    nc->sendRequest(requestPacket(2503));
    nc->sendRequest(requestPacket(2903));
    processEvents();
    ASSERT_TRUE(setFault("none", "http"));
    ASSERT_TRUE(waitUntil([&] { return nc->requestQueue.isEmpty() && !nc->hasHttpRequestInFlight(); }));
    EXPECT_EQ(posts(), 5);
    const QList<int> types = sink.types();
    EXPECT_EQ(types.count(2501), 1);
    EXPECT_EQ(types.count(2502), 1);
    EXPECT_EQ(types.count(2503), 2);
    EXPECT_EQ(types.count(2903), 2);
    QList<QByteArray> groupBodies;
    for (const QByteArray& block : sink.blocks) {
        for (const auto& packet : market::splitPackets(block).packets) {
            if (packet.header.type == 2501)
                groupBodies.append(packet.body().toByteArray());
        }
    }
    EXPECT_EQ(groupBodies, QList<QByteArray>{"bb"}) << "the older group went";
    EXPECT_EQ(sink.dropped.size(), 3);  // the older group's two and the older 2503
}

// An answer that stops half-way keeps its POST for the time-out after its
// last bytes, not after the POST.
TEST_F(NetDataCommPeerTest, APostsTimeOutRunsFromItsLastBytes)
{
    FakeClock clock;
    NetDataComm* nc = httpComm(port("http"));
    ASSERT_TRUE(setFault("hold", "http"));
    {
        NetDataComm::RefreshScope tick(*nc, 5);
        nc->sendRequest(market::makeRequestPacket(2501, QByteArray(1000, 'r')));
    }
    ASSERT_TRUE(waitUntil([&] { return posts() == 1; }));
    clock.advance(5);
    // Half the answer, then nothing more.
    ASSERT_TRUE(setFault("stall", "http"));
    ASSERT_TRUE(waitUntil([&] { return nc->rcvBufferSize() > 0; }));
    clock.advance(NetDataComm::kPacketExpirySeconds - 0.1);
    processEvents();
    EXPECT_EQ(posts(), 1) << "given up while its answer was coming";
    clock.advance(0.2);
    EXPECT_EQ(nc->rcvBufferSize(), 0) << "the half answer was left for the next one";
    ASSERT_TRUE(waitUntil([&] { return posts() == 2; }));
}

// HTTP mode, the server gone for 25 s (refusing connections), management
// servers included, then back but answering nothing at first. Its third
// failed POST drops it for the management servers; the start-up chain's
// server-list request to them is asked again at growing intervals, never
// longer apart than the socket client's longest back-off, and given up
// after the start-up answer time-out when it gets no answer, so the link
// is back within one interval once the server answers.
TEST_F(NetDataCommPeerTest, TheHttpLinkComesBackAfterTheServerWentAway)
{
    const QByteArray server = "127.0.0.1:" + QByteArray::number(port("http"));
    qputenv(kManageServersEnv, server);
    NetDataComm::resetInstance();
    ASSERT_TRUE(peer.control(cmd("set", {{QStringLiteral("market_servers"), QJsonArray{QString::fromLatin1(server)}}}))
                    .value(QStringLiteral("ok")).toBool());
    FakeClock clock;
    NetDataComm* nc = httpComm(port("http"));
    // What the application does: the chain asks the management servers for
    // the server list, and its answer switches to the market servers.
    struct Chain {
        ~Chain() { NotificationCenter::defaultCenter().removeObservers(this); }
    } chain;
    NotificationCenter::defaultCenter().addObserver(kRequestAgainNotif, [&](const Notification&) {
        if (nc->bInitStatus)
            nc->sendRequest(serverListRequest());
    }, &chain);
    sink.onBlock = [&](QByteArrayView block) {
        const QList<ServerInfo> servers = marketServersOf(block.toByteArray());
        if (!nc->bInitStatus || servers.isEmpty())
            return;
        nc->serverAddrlist = servers;
        nc->aysncSock->clearServerInfo();
        nc->InitSockServerList();
        nc->bInitStatus = false;
    };
    const auto failed = [&] { return nc->requestQueue.isEmpty() && !nc->hasHttpRequestInFlight(); };

    ASSERT_TRUE(setFault("refuse", "http"));
    for (quint16 type : {2501, 2502, 2503}) {
        nc->sendRequest(market::makeRequestPacket(type, QByteArray(2, 'x')));
        ASSERT_TRUE(waitUntil(failed)) << type;
    }
    EXPECT_TRUE(nc->bInitStatus) << "the server is still listed after three failures";
    int asked = notes.again();
    clock.advance(nc->tunables.initialRequestDelay);
    const double longest = nc->aysncSock->m_fBackoffCap;
    const double outage = 25;
    for (double down = nc->tunables.initialRequestDelay;; down += longest) {
        ASSERT_TRUE(waitUntil([&] { return notes.again() > asked && failed(); }))
            << "nothing asked the management servers " << down << " s into the outage";
        asked = notes.again();
        if (down + longest >= outage)
            break;
        clock.advance(longest);
    }
    ASSERT_TRUE(setFault("silent", "http"));
    const int before = posts();
    clock.advance(longest);
    ASSERT_TRUE(waitUntil([&] { return posts() == before + 1; }));
    clock.advance(nc->tunables.startupAnswerTimeout + 0.1);
    EXPECT_TRUE(failed()) << "the unanswered request was not given up";
    EXPECT_EQ(nc->nNetWorkStatus, AysncSock::kStatusConnectFailed);
    ASSERT_TRUE(setFault("none", "http"));
    clock.advance(longest);
    ASSERT_TRUE(waitUntil([&] { return !nc->bInitStatus; })) << "no server list after the outage";
    nc->sendRequest(market::makeRequestPacket(2504, QByteArray(2, 'x')));
    ASSERT_TRUE(waitUntil([&] { return sink.types().contains(2504); }));
}

TEST_F(NetDataCommPeerTest, FailedPostsDropTheServerAndFallBackToTheManagementServers)
{
    ASSERT_TRUE(peer.control(fault("refuse", {QStringLiteral("http")})).value(QStringLiteral("ok")).toBool());
    NetDataComm* nc = comm();
    nc->nNetWorkType = 0;
    nc->isProxyEnalbe = true;
    nc->tunables.initialRequestDelay = 0.05;
    nc->serverAddrlist = {{QStringLiteral("127.0.0.1"), port("http")}};
    nc->aysncSock->clearServerInfo();
    nc->InitSockServerList();
    nc->bInitStatus = false;

    for (quint16 type : {2501, 2502, 2503})
        nc->sendRequest(market::makeRequestPacket(type, QByteArray(2, 'x')));
    ASSERT_TRUE(waitUntil([&] { return notes.again() == 1; }));
    EXPECT_TRUE(nc->bInitStatus);
    EXPECT_EQ(nc->serverPort, port("manage"));
    EXPECT_TRUE(nc->requestQueue.isEmpty());
    EXPECT_EQ(nc->requestFailureCount, 3);
}

TEST_F(NetDataCommPeerTest, CorruptLengthEmptiesTheBufferAndTheNextSendReconnects)
{
    ASSERT_TRUE(peer.control(fault("corrupt_length", {QStringLiteral("market")})).value(QStringLiteral("ok")).toBool());
    NetDataComm* nc = marketComm(port("market"));
    nc->sendRequest(market::makeRequestPacket(2501, QByteArray(8, 'c')));
    ASSERT_TRUE(waitUntil([&] { return packetsSeen("market", 2501) == 1 && nc->isCreatNewSockCtx; }));
    EXPECT_EQ(nc->rcvBufferSize(), 0);
    EXPECT_TRUE(sink.blocks.isEmpty());

    ASSERT_TRUE(peer.control(fault("none", {QStringLiteral("market")})).value(QStringLiteral("ok")).toBool());
    nc->sendRequest(market::makeRequestPacket(2502, QByteArray(8, 'c')));
    ASSERT_TRUE(waitForTypes({2502}));
    EXPECT_EQ(portStats("market").value(QStringLiteral("connections")).toInt(), 2);
}

TEST_F(NetDataCommPeerTest, JsonDocumentsGiveOneResultEach)
{
    RecordingJsonDelegate results;
    NetDataComm* nc = comm();
    nc->delegate = &results;
    QObject requester;
    const auto url = [&](const char* path) {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(port("http")).arg(QString::fromUtf8(path));
    };
    struct Case {
        const char* path;
        int dataType;
        const char* kind;
    } cases[] = {
        {"/json/stocklistconfig", 1, "success"},
        {"/json/hkrisktips", 2, "success"},
        {"/json/invalid", 1, "failed"},
        {"/json/invalid", 2, "success"},
        {"/json/empty", 1, "error"},
        {"/json/missing", 1, "error"},
        {"/json/slow?ms=30000", 1, "error"},  // past the time-out
    };
    // The answers under the usual time-out, which no loaded machine
    // reaches; then the silent document alone under a short one.
    const int answered = int(std::size(cases)) - 1;
    int reqType = 10000;
    for (int i = 0; i < answered; ++i)
        nc->requestJSONData(&requester, reqType++, url(cases[i].path), cases[i].dataType, 0);
    ASSERT_TRUE(waitUntil([&] { return results.results.size() == answered; }));
    nc->tunables.jsonTimeoutMs = 300;
    nc->requestJSONData(&requester, reqType++, url(cases[answered].path), cases[answered].dataType, 0);
    ASSERT_TRUE(waitUntil([&] { return results.results.size() == int(std::size(cases)); }));
    for (const auto& r : results.results) {
        const Case& c = cases[r.request.reqId - 10000];
        EXPECT_EQ(r.kind, QString::fromUtf8(c.kind)) << c.path << " type " << c.dataType;
        EXPECT_EQ(r.request.expendParam, url(c.path));
    }
    const auto resultFor = [&](int reqId) {
        for (const auto& r : results.results)
            if (r.request.reqId == reqId)
                return r;
        return RecordingJsonDelegate::Result{};
    };
    const QVariantList config = resultFor(10000).payload.toList();
    ASSERT_FALSE(config.isEmpty());
    EXPECT_TRUE(config.first().toMap().contains(QStringLiteral("header")));
    EXPECT_TRUE(resultFor(10001).payload.toByteArray().startsWith("[{"));
    EXPECT_TRUE(resultFor(10002).payload.toString().startsWith(QStringLiteral("-JSONValue failed. Error is: ")));
    EXPECT_EQ(resultFor(10004).error.domain, QString::fromUtf16(kJSONErrorDomainConnection));
    EXPECT_EQ(resultFor(10004).error.code, kJSONErrorEmptyAnswer);
    EXPECT_EQ(resultFor(10005).error.domain, QString::fromUtf16(kJSONErrorDomainNetwork));
    EXPECT_EQ(resultFor(10006).error.description, QStringLiteral("the request timed out"));
    EXPECT_TRUE(nc->requestObserver.isEmpty());
    EXPECT_TRUE(nc->jsonDelegates.empty());
}

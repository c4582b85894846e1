// The market connection without a server: send queue and units, pending
// requests and their expiry, the receive buffer, socket status handling,
// the network alert and the start-up time-out.

#include "NetDataCommTestSupport.h"

#include "peers/GateProxy.h"
#include "platform/Clock.h"

#include <thread>

using namespace qnvtest;

namespace {

QList<quint16> unitTypes(const QByteArray& unit)
{
    QList<quint16> types;
    const auto split = market::splitPackets(unit);
    EXPECT_TRUE(split.ok);
    for (const auto& p : split.packets)
        types.append(p.header.type);
    return types;
}

class NetDataCommTest : public NetDataCommFixture {
protected:
    // Working from a market list whose only server is not the current one, so
    // that failures neither drop it nor fall back to the management servers.
    NetDataComm* marketComm()
    {
        NetDataComm* nc = comm();
        nc->serverAddrlist = {{QStringLiteral("10.0.0.1"), 9001}};
        nc->InitSockServerList();
        nc->bInitStatus = false;
        nc->serverAddr = QStringLiteral("10.0.0.9");
        return nc;
    }
};

} // namespace

TEST_F(NetDataCommTest, SingleRequestUnitFollowsSessionAndMode)
{
    struct Case {
        quint64 session;
        bool http;
        int iptype;
        quint16 type;
        QList<quint16> unit;
    } cases[] = {
        {0, false, 0, 2207, {2963, 2207}},
        {7, false, 0, 2207, {2925, 2963, 2207}},
        {7, false, 0, 2950, {2950}},
        {7, true, 0, 2950, {2925, 2950}},
        {0, true, 0, 2950, {2950}},
        {7, false, 1, 2207, {2207}},  // the trading side's server-list mode: the request alone
    };
    for (const Case& c : cases) {
        NetDataComm* nc = comm();
        nc->cur_sessionid = c.session;
        nc->nNetWorkType = c.http ? 0 : 1;
        nc->isProxyEnalbe = c.http;
        nc->iptype = c.iptype;
        nc->clearRequestQueue();
        nc->sendRequest(requestPacket(c.type));
        ASSERT_EQ(nc->requestQueue.size(), 1);
        const QByteArray unit = nc->requestQueue.first().data;
        EXPECT_EQ(unitTypes(unit), c.unit) << "session " << c.session << " http " << c.http << " type " << c.type;
        if (c.iptype == 1) {
            EXPECT_EQ(uchar(unit[0]), 123);
        }
        EXPECT_EQ(nc->requestObserver.size(), 1);
        EXPECT_EQ(nc->requestObserver.first()->reqId, c.type);
    }
}

TEST_F(NetDataCommTest, SendingPostsRequestNotificationAndSetsBusy)
{
    NotificationCounter notes;
    NetDataComm* nc = comm();
    nc->sendRequest(requestPacket(2939));
    EXPECT_EQ(notes.requests(), 1);
    EXPECT_TRUE(nc->isbusy);
    EXPECT_TRUE(app.indicatorVisible);
    // The tag of a new static-quote request moves to the next sequence.
    EXPECT_EQ(uchar(nc->requestQueue.first().data[0]), 28);

    // An answer handled clears the pending entry; the link is then idle.
    nc->clearRequestObserver(2939);
    EXPECT_FALSE(nc->isbusy);
    EXPECT_FALSE(app.indicatorVisible);
}

TEST_F(NetDataCommTest, ShortPacketIsDropped)
{
    NetDataComm* nc = comm();
    nc->sendRequest(QByteArray(6, '\0'));
    EXPECT_TRUE(nc->requestQueue.isEmpty());
    EXPECT_TRUE(nc->requestObserver.isEmpty());
}

TEST_F(NetDataCommTest, GroupGoesOutAsOneUnitWithServerTimeBehind)
{
    NetDataComm* nc = comm();
    nc->beginGroupPack();
    nc->sendRequest(requestPacket(2939));
    nc->sendRequest(requestPacket(2940));
    EXPECT_TRUE(nc->requestQueue.isEmpty());
    nc->endGroupPack();
    ASSERT_EQ(nc->requestQueue.size(), 1);
    EXPECT_EQ(unitTypes(nc->requestQueue.first().data), (QList<quint16>{2939, 2940, 2963}));
    EXPECT_EQ(nc->requestObserver.size(), 2);
    nc->endGroupPack();  // closed already: nothing more
    EXPECT_EQ(nc->requestQueue.size(), 1);
}

TEST_F(NetDataCommTest, AScreensClearingKeepsTheUsersActions)
{
    // A screen clears the queue before asking for its own data; an
    // invitation sent a moment earlier, alone or in a group, still goes.
    NetDataComm* nc = comm();
    nc->sendRequest(requestPacket(2939));
    nc->sendRequest(requestPacket(2908));
    nc->beginGroupPack();
    nc->sendRequest(requestPacket(2940));
    nc->sendRequest(requestPacket(3001));
    nc->endGroupPack();
    nc->beginGroupPack();
    nc->sendRequest(requestPacket(2942));
    nc->endGroupPack();
    nc->clearRequestQueue(true);
    ASSERT_EQ(nc->requestQueue.size(), 2);
    EXPECT_EQ(unitTypes(nc->requestQueue[0].data).last(), 2908);
    EXPECT_EQ(unitTypes(nc->requestQueue[1].data).mid(0, 2), (QList<quint16>{2940, 3001}));
    QList<int> pending;
    for (const auto& entry : nc->requestObserver)
        pending.append(entry->reqId);
    EXPECT_EQ(pending, (QList<int>{2908, 3001}));

    // Clearing without keepActions (a reset) empties everything.
    nc->clearRequestQueue();
    EXPECT_TRUE(nc->requestQueue.isEmpty());
    EXPECT_TRUE(nc->requestObserver.isEmpty());
}

// --- pending requests ---------------------------------------------------------

TEST_F(NetDataCommTest, SameTypeTwiceKeepsOneEntryTimedFromTheSecondSend)
{
    FakeClock clock;
    NetDataComm* nc = comm();
    EXPECT_TRUE(nc->addRequestObserver(RequestData::make(2939)));
    clock.advance(10);
    EXPECT_FALSE(nc->addRequestObserver(RequestData::make(2939)));
    ASSERT_EQ(nc->requestObserver.size(), 1);
    EXPECT_DOUBLE_EQ(nc->requestObserver.first()->curDistance, Clock::now());
    clock.advance(16.9);
    nc->clearRequestObserver(-1);
    EXPECT_EQ(nc->requestObserver.size(), 1);
    clock.advance(0.1);
    nc->clearRequestObserver(-1);
    EXPECT_TRUE(nc->requestObserver.isEmpty());
}

TEST_F(NetDataCommTest, ExpiryDependsOnTheKindOfEntry)
{
    struct Case {
        int reqId;
        double expiresAfter;
    } cases[] = {{0, 23}, {1, 17}, {2939, 17}, {9999, 17}, {-5, 17}, {10000, 60}, {10001, 60}};
    for (const Case& c : cases) {
        FakeClock clock;
        NetDataComm* nc = comm();
        nc->addRequestObserver(RequestData::make(c.reqId));
        clock.advance(c.expiresAfter - 0.01);
        nc->clearRequestObserver(-1);
        EXPECT_EQ(nc->requestObserver.size(), 1) << "id " << c.reqId << " expired early";
        clock.advance(0.01);
        nc->clearRequestObserver(-1);
        EXPECT_TRUE(nc->requestObserver.isEmpty()) << "id " << c.reqId << " kept past " << c.expiresAfter;
    }
}

TEST_F(NetDataCommTest, RemovalByIdKeepsOthersAndAlwaysNotifies)
{
    NotificationCounter notes;
    NetDataComm* nc = comm();
    nc->clearRequestObserver(5);
    EXPECT_EQ(notes.responses(), 1);  // even on an empty list
    nc->addRequestObserver(RequestData::make(0));
    nc->addRequestObserver(RequestData::make(2939));
    nc->clearRequestObserver(0);
    ASSERT_EQ(nc->requestObserver.size(), 1);
    EXPECT_EQ(nc->requestObserver.first()->reqId, 2939);
}

TEST_F(NetDataCommTest, TimerRunsExpiryPassesUntilInvalidated)
{
    FakeClock clock;
    NotificationCounter notes;
    NetDataComm* nc = comm();
    nc->addRequestObserver(RequestData::make(2207));
    nc->InitTimer();
    clock.advance(2.3);
    EXPECT_EQ(notes.responses(), 1);
    EXPECT_EQ(nc->requestObserver.size(), 1);
    clock.advance(2.3 * 7 + 0.05);  // 18.4 s: the 2207 entry has expired
    EXPECT_EQ(notes.responses(), 8);
    EXPECT_TRUE(nc->requestObserver.isEmpty());
    nc->InvalidTimer();
    EXPECT_FALSE(nc->isTimerListeningValid());
    clock.advance(10);
    EXPECT_EQ(notes.responses(), 8);
}

// --- receive buffer -----------------------------------------------------------

TEST_F(NetDataCommTest, OnlyWholePacketsReachTheEngineInOneBlockPerBatch)
{
    NotificationCounter notes;
    NetDataComm* nc = comm();
    nc->nNetWorkStatus = 5;
    nc->requestFailureCount = 3;
    nc->requestMaxFailCount = 100;
    const QByteArray stream = answerPacket(2939, 20) + answerPacket(2940, 300, 0, true) + answerPacket(2207, 5);

    nc->recvDataFunc(stream.constData(), 10);  // first packet cut
    processEvents();
    EXPECT_TRUE(sink.blocks.isEmpty());
    EXPECT_EQ(nc->rcvBufferSize(), 10);

    nc->recvDataFunc(stream.constData() + 10, int(stream.size()) - 10 - 3);
    processEvents();
    ASSERT_EQ(sink.blocks.size(), 1);
    EXPECT_EQ(sink.types(), (QList<int>{2939, 2940}));
    EXPECT_EQ(nc->rcvBufferSize(), 9);
    EXPECT_EQ(notes.responses(), 1);

    nc->recvDataFunc(stream.constData() + stream.size() - 3, 3);
    processEvents();
    EXPECT_EQ(sink.types(), (QList<int>{2939, 2940, 2207}));
    EXPECT_EQ(nc->rcvBufferSize(), 0);

    EXPECT_EQ(sink.received, quint64(stream.size()));
    EXPECT_EQ(nc->nNetWorkStatus, 0);
    EXPECT_EQ(nc->requestFailureCount, 0);
    EXPECT_EQ(nc->requestMaxFailCount, 1);
    EXPECT_EQ(app.removeManageServerListCalls, 3);
    EXPECT_EQ(app.dismissals, 2);
}

// The server closed the connection: the whole packets before the close are
// handed on, the one it cut short is dropped (the next connection's bytes
// are no rest of it), and no failure is counted.
TEST_F(NetDataCommTest, PeerCloseDropsOnlyThePacketItCutShort)
{
    NetDataComm* nc = comm();
    nc->requestMaxFailCount = 10;
    const QByteArray bytes = answerPacket(2940, 5) + answerPacket(2939, 20).left(12);
    nc->recvDataFunc(bytes.constData(), int(bytes.size()));
    nc->recvDataFunc(bytes.constData(), 0);
    processEvents();
    EXPECT_EQ(sink.types(), QList<int>{2940});
    EXPECT_EQ(nc->rcvBufferSize(), 0);
    EXPECT_EQ(sink.received, quint32(bytes.size()));
    EXPECT_EQ(app.removeManageServerListCalls, 1);
    EXPECT_EQ(nc->nNetWorkStatus, 0);
}

TEST_F(NetDataCommTest, BufferPastItsLimitIsEmptiedAndAsksForANewConnection)
{
    NetDataComm* nc = comm();
    nc->isCreatNewSockCtx = false;
    // Chunks pile up on the network thread before the main thread frames them.
    const QByteArray big = answerPacket(2944, 512000 - market::kLongHeaderSize, 0, true);
    const auto feedBig = [&] {
        nc->recvDataFunc(big.constData(), 300000);
        nc->recvDataFunc(big.constData() + 300000, int(big.size()) - 300000);
    };
    feedBig();
    EXPECT_EQ(nc->rcvBufferSize(), 512000);  // exactly the limit: kept
    processEvents();
    EXPECT_EQ(sink.types(), QList<int>{2944});
    EXPECT_FALSE(nc->isCreatNewSockCtx);

    feedBig();
    nc->recvDataFunc("x", 1);
    EXPECT_EQ(nc->rcvBufferSize(), 0);
    processEvents();
    EXPECT_TRUE(nc->isCreatNewSockCtx);
    EXPECT_EQ(sink.blocks.size(), 1);

    // The stream goes on normally afterwards.
    const QByteArray next = answerPacket(2207, 4);
    nc->recvDataFunc(next.constData(), int(next.size()));
    processEvents();
    EXPECT_EQ(sink.types(), (QList<int>{2944, 2207}));
}

TEST_F(NetDataCommTest, ImpossibleLengthEmptiesTheBufferAfterTheWholePacketsBeforeIt)
{
    NetDataComm* nc = comm();
    nc->isCreatNewSockCtx = false;
    QByteArray corrupt = answerPacket(2944, 0, 0, true);
    corrupt[5] = char(0xF0);
    corrupt[6] = corrupt[7] = corrupt[8] = char(0xFF);  // 0xFFFFFFF0 bytes announced
    const QByteArray stream = answerPacket(2939, 3) + corrupt + QByteArray(20, 'z');
    nc->recvDataFunc(stream.constData(), int(stream.size()));
    processEvents();
    EXPECT_EQ(sink.types(), QList<int>{2939});
    EXPECT_EQ(nc->rcvBufferSize(), 0);
    EXPECT_TRUE(nc->isCreatNewSockCtx);

    // Alone at the front of the buffer, too.
    nc->isCreatNewSockCtx = false;
    nc->recvDataFunc(corrupt.constData(), int(corrupt.size()));
    processEvents();
    EXPECT_EQ(nc->rcvBufferSize(), 0);
    EXPECT_TRUE(nc->isCreatNewSockCtx);
}

// A garbled stream: a header whose type no answer has, or a packet cut short
// that gets no further byte, cannot be framed. The packets before it are
// handed on; the rest of the stream, the connection and the requests sent on
// it go, so the next requests are sent anew and their answers match again.
TEST_F(NetDataCommTest, GarbledStreamDropsTheConnectionAndItsPendingRequests)
{
    struct Case {
        const char* name;
        QByteArray tail;     // what follows a whole 2939 answer
        double quietFor;     // seconds without a byte after it
        bool reset;
    } cases[] = {
        {"a type no answer has", answerPacket(4321, 30), 0, true},
        {"a packet cut short, silent past the limit", answerPacket(2940, 40).left(20), 12, true},
        {"a packet cut short, silent below the limit", answerPacket(2940, 40).left(20), 8, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeClock clock;
        NetDataComm* nc = comm();
        sink.blocks.clear();
        sink.refusedTypes = {4321};
        nc->clearRequestQueue();
        nc->addRequestObserver(RequestData::make(2207));
        nc->addRequestObserver(RequestData::make(2940));
        nc->isCreatNewSockCtx = false;
        nc->InitTimer();
        const QByteArray stream = answerPacket(2939, 3) + c.tail;
        nc->recvDataFunc(stream.constData(), int(stream.size()));
        processEvents();
        clock.advance(c.quietFor + 0.1);
        EXPECT_EQ(sink.types(), QList<int>{2939});
        EXPECT_EQ(nc->isCreatNewSockCtx, c.reset);
        EXPECT_EQ(nc->rcvBufferSize(), c.reset ? 0 : c.tail.size());
        EXPECT_EQ(nc->requestObserver.size(), c.reset ? 0 : 2) << "the requests sent on the stream";
        nc->InvalidTimer();

        // The next connection's answers are framed again.
        nc->clearRcvBufferSize(int(nc->rcvBufferSize()));
        const QByteArray next = answerPacket(2207, 4);
        nc->recvDataFunc(next.constData(), int(next.size()));
        processEvents();
        EXPECT_EQ(sink.types(), (QList<int>{2939, 2207}));
    }
}

// After a quiet spell longer than the stall limit, the network thread puts a
// whole answer into the buffer while the main thread is busy: the pending
// list's pass comes before the hand-over. The answer is no packet cut short:
// the connection and its requests stay, and the answer reaches the engine.
TEST_F(NetDataCommTest, AnAnswerNotYetTakenInAfterAQuietSpellIsNoStall)
{
    FakeClock clock;
    NetDataComm* nc = comm();
    nc->isCreatNewSockCtx = false;
    nc->InitTimer();
    const QByteArray first = answerPacket(2939, 3);
    nc->recvDataFunc(first.constData(), int(first.size()));
    processEvents();
    nc->addRequestObserver(RequestData::make(2207));
    clock.advance(12);  // no byte since the answer; the passes see an empty buffer

    const QByteArray answer = answerPacket(2207, 40);
    std::thread network([&] { nc->recvDataFunc(answer.constData(), int(answer.size())); });
    network.join();
    clock.advance(2.3);  // the pass, before the main thread takes the bytes in
    EXPECT_FALSE(nc->isCreatNewSockCtx) << "the connection was dropped as garbled";
    EXPECT_EQ(nc->requestObserver.size(), 1) << "the requests sent on it were dropped";
    processEvents();
    EXPECT_EQ(sink.types(), (QList<int>{2939, 2207}));
    nc->InvalidTimer();
}

TEST_F(NetDataCommTest, ClearRcvBufferSizeRemovesOnlyWhatIsThere)
{
    NetDataComm* nc = comm();
    const QByteArray part = answerPacket(2939, 40).left(30);
    nc->recvDataFunc(part.constData(), int(part.size()));
    processEvents();
    nc->clearRcvBufferSize(31);
    EXPECT_EQ(nc->rcvBufferSize(), 30);
    nc->clearRcvBufferSize(10);
    EXPECT_EQ(nc->rcvBufferSize(), 20);
}

TEST_F(NetDataCommTest, EngineMayClearTheQueueFromInsideItsCall)
{
    NetDataComm* nc = comm();
    sink.onBlock = [nc](QByteArrayView) { nc->clearRequestQueue(); };
    const QByteArray stream = answerPacket(2939, 3) + answerPacket(2940, 3);
    nc->recvDataFunc(stream.constData(), int(stream.size()));
    processEvents();
    EXPECT_EQ(sink.types(), (QList<int>{2939, 2940}));
}

// --- socket status and the network alert ---------------------------------------

TEST_F(NetDataCommTest, OnlyAnIoErrorBeforeTenFailuresKeepsTheConnection)
{
    struct Case {
        int code;
        int failuresBefore;
        bool newConnection;
    } cases[] = {{5, 0, false}, {5, 9, false}, {5, 10, true}, {1, 0, true}, {2, 0, true}, {3, 0, true}};
    NetDataComm* nc = marketComm();
    for (const Case& c : cases) {
        nc->isCreatNewSockCtx = false;
        nc->requestFailureCount = c.failuresBefore;
        nc->recvDataFunc(nullptr, c.code);
        processEvents();
        EXPECT_EQ(nc->isCreatNewSockCtx, c.newConnection) << "code " << c.code << " after " << c.failuresBefore;
        EXPECT_EQ(nc->nNetWorkStatus, c.code);
    }
}

TEST_F(NetDataCommTest, StatusEmptiesTheReceiveBufferAndTheQueueAfterStartUp)
{
    NotificationCounter notes;
    NetDataComm* nc = marketComm();
    const QByteArray part = answerPacket(2939, 40).left(30);
    nc->recvDataFunc(part.constData(), int(part.size()));
    nc->sendRequest(requestPacket(2207));
    nc->recvDataFunc(nullptr, AysncSock::kStatusIdleTimeout);
    processEvents();
    EXPECT_EQ(nc->rcvBufferSize(), 0);
    EXPECT_TRUE(nc->requestQueue.isEmpty());
    EXPECT_TRUE(nc->requestObserver.isEmpty());
    EXPECT_EQ(notes.again(), 0);  // market servers still listed: no new start-up chain
}

TEST_F(NetDataCommTest, DuringStartUpAFailureRestartsTheChainAndKeepsTheQueue)
{
    NotificationCounter notes;
    app.startup = true;
    NetDataComm* nc = comm();
    nc->sendRequest(requestPacket(1000));
    nc->recvDataFunc(nullptr, AysncSock::kStatusConnectFailed);
    processEvents();
    EXPECT_EQ(notes.again(), 1);
    EXPECT_EQ(nc->requestQueue.size(), 1);
    EXPECT_FALSE(nc->isbusy);
}

TEST_F(NetDataCommTest, StatusCodesOutsideTheFailureSetOnlyRecordTheCode)
{
    NotificationCounter notes;
    NetDataComm* nc = comm();
    nc->isCreatNewSockCtx = false;
    nc->sendRequest(requestPacket(2207));
    nc->recvDataFunc(nullptr, 4);
    processEvents();
    EXPECT_EQ(nc->nNetWorkStatus, 4);
    EXPECT_FALSE(nc->isCreatNewSockCtx);
    EXPECT_TRUE(app.alerts.isEmpty());
    EXPECT_EQ(notes.again(), 0);
}

TEST_F(NetDataCommTest, TipTextFollowsTheStatusCode)
{
    struct Case {
        int code;
        const char* text;
    } cases[] = {
        {1, "似乎无法连接到服务器，正在尝试切换服务器，请检查网络是否畅通"},
        {2, "似乎网络无法连接，数据通信失败，客户端将重新与服务器建立连接..."},
        {5, "似乎网络无法连接，数据通信失败，客户端将重新与服务器建立连接..."},
        {3, "似乎代理服务器无法连接，程序正在尝试重新连接,请检查网络代理设置是否正确."},
        {4, "连接错误:[似乎无法连接到互联网]"},
    };
    NetDataComm* nc = comm();
    for (const Case& c : cases) {
        app.alerts.clear();
        nc->nNetWorkStatus = c.code;
        nc->requestFailureCount = nc->requestMaxFailCount;
        nc->showNetWorkTip();
        ASSERT_EQ(app.alerts.size(), 1) << "code " << c.code;
        EXPECT_EQ(app.alerts.first(), QString::fromUtf8(c.text)) << "code " << c.code;
    }
    app.alerts.clear();
    nc->nNetWorkStatus = 0;
    nc->requestFailureCount = 100;
    nc->showNetWorkTip();
    EXPECT_TRUE(app.alerts.isEmpty());
    EXPECT_EQ(nc->requestFailureCount, 100);
}

TEST_F(NetDataCommTest, EachDismissalRaisesTheFailuresNeededForTheNextAlert)
{
    NetDataComm* nc = comm();
    nc->nNetWorkStatus = 5;
    const auto failuresUntilAlert = [&] {
        const qsizetype before = app.alerts.size();
        int calls = 0;
        while (app.alerts.size() == before && calls < 100000) {
            nc->showNetWorkTip();
            ++calls;
        }
        return calls;
    };
    // The first failure shows the alert; after each dismissal ten times as
    // many are needed, alternating between 10,000 and 1,000 at the top.
    EXPECT_EQ(failuresUntilAlert(), 1);
    const int expected[] = {10, 100, 1000, 10000, 1000, 10000};
    for (int n : expected) {
        nc->alertViewClickedButtonAtIndex(0);
        EXPECT_EQ(failuresUntilAlert(), n);
    }
    // Data received set the threshold back to 1.
    nc->alertViewClickedButtonAtIndex(0);
    const QByteArray packet = answerPacket(2207, 1);
    nc->recvDataFunc(packet.constData(), int(packet.size()));
    processEvents();
    nc->nNetWorkStatus = 5;
    EXPECT_EQ(failuresUntilAlert(), 1);
}

// --- opening a connection and the start-up time-out -------------------------------

TEST_F(NetDataCommTest, StartAttemptsAreSpacedWithoutBlocking)
{
    FakeClock clock;
    NetDataComm* nc = comm();  // no servers at all: every start attempt fails
    nc->isCreatNewSockCtx = false;
    nc->sendRequest(requestPacket(2207));
    processEvents();
    EXPECT_TRUE(nc->isOpeningConnection());
    clock.advance(1.05);  // ten attempts so far
    EXPECT_TRUE(nc->isOpeningConnection());
    nc->sendRequest(requestPacket(2939));  // waits for the opening to end
    processEvents();
    clock.advance(0.1);
    EXPECT_FALSE(nc->isOpeningConnection());
    EXPECT_TRUE(nc->isCreatNewSockCtx);
    EXPECT_EQ(nc->requestQueue.size(), 2);  // nothing could be sent
    processEvents();
    EXPECT_TRUE(nc->isOpeningConnection());  // the deferred send tries again
}

TEST_F(NetDataCommTest, OnlyTheLatestStartUpTimeOutRequestsAgain)
{
    FakeClock clock;
    NotificationCounter notes;
    app.startup = true;
    NetDataComm* nc = comm();
    ASSERT_TRUE(nc->bInitStatus);  // no saved market servers
    nc->sendRequest(requestPacket(1000));
    processEvents();
    clock.advance(1.2);  // opening failed at 1.1 s; time-out due at 31.1 s
    ASSERT_FALSE(nc->isOpeningConnection());
    clock.advance(5);
    nc->sendRequest(requestPacket(1000));
    processEvents();
    clock.advance(1.2);  // failed at 7.3 s; time-out due at 37.3 s
    ASSERT_FALSE(nc->isOpeningConnection());
    clock.advance(23.8);  // 31.2 s: the first one fired and was ignored
    EXPECT_EQ(notes.again(), 0);
    clock.advance(6.2);
    EXPECT_EQ(notes.again(), 1);
}

TEST_F(NetDataCommTest, StartUpTimeOutNeedsTheStartUpPhase)
{
    FakeClock clock;
    NotificationCounter notes;
    NetDataComm* nc = comm();
    nc->sendRequest(requestPacket(1000));
    processEvents();
    clock.advance(40);
    EXPECT_EQ(notes.again(), 0);
    EXPECT_FALSE(nc->isOpeningConnection());
}

// --- group cancel rule --------------------------------------------------------------

TEST_F(NetDataCommTest, GroupOfPendingRequestsIsDroppedWhileTheSocketIsBusy)
{
    GateProxy proxy;  // never opened: the socket stays busy
    ASSERT_TRUE(proxy.isListening());
    NetDataComm* nc = comm();
    nc->aysncSock->m_nNetConnTimeout = 60;
    nc->serverAddrlist = {ServerInfo{QStringLiteral("127.0.0.1"), 9}};
    nc->InitSockServerList();
    nc->bInitStatus = false;
    nc->sendRequest(requestPacket(2939));
    ASSERT_TRUE(waitUntil([&] { return nc->requestQueue.isEmpty() && !nc->isOpeningConnection(); }));
    ASSERT_EQ(nc->aysncSock->getAskNum(), 1);

    const auto sendGroup = [&] {
        nc->beginGroupPack();
        nc->sendRequest(requestPacket(2939));  // the same as the one out and unanswered
        nc->endGroupPack();
        const bool queued = !nc->requestQueue.isEmpty();
        nc->requestQueue.clear();
        return queued;
    };
    EXPECT_FALSE(sendGroup());

    app.startup = true;  // during start-up it goes anyway
    EXPECT_TRUE(sendGroup());
    app.startup = false;

    const auto list = nc->serverAddrlist;
    nc->serverAddrlist.clear();  // no market list yet: it goes anyway
    EXPECT_TRUE(sendGroup());
    nc->iptype = 1;  // ... unless asking for the trading side's list
    EXPECT_FALSE(sendGroup());
    nc->iptype = 0;
    nc->serverAddrlist = list;

    // A group with one request that was not pending goes out.
    nc->beginGroupPack();
    nc->sendRequest(requestPacket(2939));
    nc->sendRequest(requestPacket(2940));
    nc->endGroupPack();
    EXPECT_EQ(nc->requestQueue.size(), 1);
    nc->requestQueue.clear();
    nc->aysncSock->EndInstance();
}

/*
 * Exercises two answers of the market engine, the server list (1000) and the broker information
 * (1003), along with the requests that ask for them. Bodies are written field by field with
 * WireWriter, wrapped by answer() and pushed through feed(), so parsing, storing and callbacks run
 * together. The results are then read from state that lives outside the test: the engine,
 * NetDataComm and TradeDataEngine singletons, the saved documents, and the recorder's list of
 * callbacks. Most cases first install a known answer and then send a shorter, emptier or damaged
 * one, so the order of the feeds within a test matters.
 */
#include "EngineTestSupport.h"

#include "platform/Timer.h"
#include "trade/core/TradeDataEngine.h"

#include <set>

using namespace qnvtest;

namespace {

// Builds the body of a 1000 answer, by default one that is complete but has two empty server
// lists. A test changes only the fields it is about. The order in build() is the wire order, so
// moving a write there changes what all the following fields are read as.
struct ServerListBody {
    QList<QString> market;     // written with their count
    QList<QString> trading;
    // Changes the number written but not the entries, so a count can disagree with what follows
    // it.
    std::optional<int> marketCount;   // overrides the count written
    QString news = QStringLiteral("今日公告");
    QString version = QStringLiteral("3.2.0");
    QString download = QStringLiteral("https://example.test/app");
    int update = 1, force = 0;
    // Each of these three is also a place where the body can end. They nest: without loginFirst
    // neither operators nor interval is written, even if they hold values.
    std::optional<int> loginFirst = 1;
    std::optional<int> operators = 0;
    std::optional<int> interval = 30;
    QString upgrade = QStringLiteral("请升级");

    QByteArray build() const
    {
        return body([this](WireWriter& w) {
            w.WriteUnsignedShortNum(quint16(marketCount.value_or(int(market.size()))));
            for (const QString& s : market)
                w.WriteNSString(s);
            w.WriteUnsignedShortNum(quint16(trading.size()));
            for (const QString& s : trading)
                w.WriteNSString(s);
            w.WriteNSString(news);
            w.WriteNSString(version);
            w.WriteNSString(download);
            w.WriteByte(char(update));
            w.WriteByte(char(force));
            // Returning leaves only the lambda, so body() gets what was written so far and the
            // answer simply ends here.
            if (!loginFirst)
                return;
            w.WriteByte(char(*loginFirst));
            if (!operators)
                return;
            w.WriteByte(char(*operators));
            if (!interval)
                return;
            w.WriteUnsignedShortNum(quint16(*interval));
            // The text has no switch of its own and goes out exactly when the interval does. A
            // body that ends between the two can only be made by cutting the bytes.
            w.WriteNSString(upgrade);
        });
    }
};

// Reads the saved market servers back from disk by joining two parallel arrays, addresses and
// ports, by index. A file that can't be read gives an empty list, just like a saved empty one; use
// documentExists() where that difference matters.
QList<ServerInfo> savedRankServers()
{
    const auto v = PlistStore::readFile(Documents::filePath(QStringLiteral("RankServerInfo.plist")));
    QList<ServerInfo> out;
    if (!v)
        return out;
    const QVariantMap map = v->toMap();
    const QVariantList addresses = map.value(QStringLiteral("RankSvrAddress")).toList();
    const QVariantList ports = map.value(QStringLiteral("RankSvrPort")).toList();
    // Stops at the shorter array, so an address without a port is left out and shows up as a
    // difference from the expected list.
    for (qsizetype i = 0; i < addresses.size() && i < ports.size(); ++i)
        out.append(ServerInfo{addresses[i].toString(), ports[i].toInt()});
    return out;
}

bool documentExists(const char* name)
{
    return QFile::exists(Documents::filePath(QString::fromUtf8(name)));
}

} // namespace

class DataEngineServerListTest : public EngineFixture {
protected:
    // The kind travels in the tag and comes back as the number in the recorded callback, so kind 2
    // is reported as "ServerList(2)". It does not set NetDataComm's iptype; a test that needs mode
    // 1 sets that itself.
    void answerServerList(const QByteArray& payload, int kind = 0)
    {
        feed(answer(1000, payload, freshTag(kind)));
    }
};

// Reads the request back field by field in wire order. The first request has isonce set, which
// adds an "R" to the device id: 20 characters in all, so the id itself has 19. The last byte is
// the reverse of bUserStatus: status 0 is sent as 1, and status 1 as 0.
TEST_F(DataEngineServerListTest, RequestCarriesVersionDeviceIdPlatformAndPayingFlag)
{
    engine()->bUserStatus = 0;
    engine()->isonce = true;
    engine()->requestServerlist(0);
    const QByteArray packet = queuedPacket(1000);
    ASSERT_FALSE(packet.isEmpty());
    const QByteArray request = bodyOf(packet);
    WireReader r(request);
    EXPECT_EQ(r.ReadString(), QStringLiteral("3.1.0"));
    const QString deviceId = r.ReadString();
    EXPECT_EQ(deviceId, engine()->getCurrentDeviceID() + u'R');
    EXPECT_EQ(deviceId.size(), 20);
    EXPECT_EQ(r.ReadString(), QStringLiteral("iphone"));
    EXPECT_EQ(r.ReadUnsignedByte(), 1);
    // ok() shows that no read ran past the end, and atEnd() that no further field follows the
    // flag.
    EXPECT_TRUE(r.ok());
    EXPECT_TRUE(r.atEnd());
    EXPECT_EQ(NetDataComm::Instance()->iptype, 0);
    EXPECT_TRUE(pendingIds().contains(1000));

    // Mode 1 (the trading side's verification), not paying, device id known.
    NetDataComm::Instance()->clearRequestQueue();
    engine()->bUserStatus = 1;
    engine()->isonce = false;
    engine()->requestServerlist(1);
    EXPECT_EQ(NetDataComm::Instance()->iptype, 1);
    const QByteArray request2 = bodyOf(queuedPacket(1000));
    WireReader r2(request2);
    (void)r2.ReadString();
    EXPECT_EQ(r2.ReadString(), engine()->getCurrentDeviceID());
    (void)r2.ReadString();
    EXPECT_EQ(r2.ReadUnsignedByte(), 0);
}

TEST_F(DataEngineServerListTest, AnswerInstallsServersNewsVersionAndUsageTimer)
{
    engine()->isonce = true;
    ServerListBody b;
    // The middle entry has a valid port but an impossible host name. It must be missing both from
    // the list in memory and from the saved one.
    b.market = {QStringLiteral("10.0.0.1:8001"), QStringLiteral("not a host!:8002"),
                QStringLiteral("quote.example.test:8003")};
    b.trading = {QStringLiteral("10.0.1.1:9001"), QStringLiteral("10.0.1.2:9002")};
    answerServerList(b.build(), 2);

    EXPECT_EQ(recorder.calls, QStringList{QStringLiteral("ServerList(2)")});
    NetDataComm* comm = NetDataComm::Instance();
    const QList<ServerInfo> expected{{QStringLiteral("10.0.0.1"), 8001}, {QStringLiteral("quote.example.test"), 8003}};
    EXPECT_EQ(comm->serverAddrlist, expected);
    // The server in use is drawn at random, so only its membership in the list can be checked.
    EXPECT_TRUE(expected.contains(ServerInfo{comm->serverAddr, comm->serverPort}));
    EXPECT_EQ(savedRankServers(), expected);

    const QList<ServerInfo> trading{{QStringLiteral("10.0.1.1"), 9001}, {QStringLiteral("10.0.1.2"), 9002}};
    EXPECT_EQ(engine()->wtserverAddrlist, trading);
    // For trading the expected server is fixed: the second of the two entries sent.
    EXPECT_EQ(TradeDataEngine::Instance()->wtserverAddr, QStringLiteral("10.0.1.2"));
    EXPECT_EQ(TradeDataEngine::Instance()->wtserverPort, 9002);

    EXPECT_EQ(engine()->loginnews, QStringLiteral("今日公告"));
    EXPECT_EQ(engine()->newverno, QStringLiteral("3.2.0"));
    EXPECT_EQ(engine()->downloadaddrs, QStringLiteral("https://example.test/app"));
    EXPECT_TRUE(engine()->isupdate);
    EXPECT_FALSE(engine()->isforceupdate);
    EXPECT_TRUE(engine()->isShowLoginFirst);
    // The answer clears the flag set at the start, so a later request carries the device id
    // without the "R".
    EXPECT_FALSE(engine()->isonce);
    EXPECT_EQ(engine()->nTimeVal, 30);
    EXPECT_EQ(engine()->alertUpgradeString, QStringLiteral("请升级"));
    ASSERT_NE(engine()->updatetimer(8), nullptr);
    EXPECT_TRUE(engine()->updatetimer(8)->isValid());
    // The timer does not run at the plain value: nTimeVal stays 30 while the timer's interval is
    // 30.81 seconds.
    EXPECT_NEAR(engine()->updatetimer(8)->timeInterval(), 30.81, 1e-6);
}

// Repeats the same answer until each of the three ports has been chosen once. With an even draw,
// the chance of still missing one after 200 answers is below 1e-34, so the limit only keeps a
// broken choice from looping forever.
TEST_F(DataEngineServerListTest, ChoiceAmongMarketServersIsRandomAndEveryEntryIsKept)
{
    ServerListBody b;
    b.market = {QStringLiteral("10.0.0.1:1"), QStringLiteral("10.0.0.2:2"), QStringLiteral("10.0.0.3:3")};
    std::set<int> chosen;
    for (int i = 0; i < 200 && chosen.size() < 3; ++i) {
        answerServerList(b.build());
        chosen.insert(NetDataComm::Instance()->serverPort);
        EXPECT_EQ(NetDataComm::Instance()->serverAddrlist.size(), 3);
    }
    EXPECT_EQ(chosen, (std::set<int>{1, 2, 3}));

    // With a single entry the draw has one possible outcome, so address and port can be compared
    // exactly.
    b.market = {QStringLiteral("10.9.9.9:99")};
    answerServerList(b.build());
    EXPECT_EQ(NetDataComm::Instance()->serverAddr, QStringLiteral("10.9.9.9"));
    EXPECT_EQ(NetDataComm::Instance()->serverPort, 99);
}

TEST_F(DataEngineServerListTest, EntriesSplitAtTheLastColonAndBadOnesAreLeftOut)
{
    ServerListBody b;
    b.market = {
        QStringLiteral("fe80::1:443"),      // IPv6 literal: the port follows the last colon
        QStringLiteral("10.0.0.7: 81"),     // leading blank, read like atoi
        QStringLiteral("10.0.0.8:82abc"),   // digits up to the first other character
        QStringLiteral("8080"),             // no colon: no address
        QStringLiteral("10.0.0.9:0"),       // port out of range
        QStringLiteral("10.0.0.9:70000"),
        QStringLiteral("10.0.0.9:-5"),
        QStringLiteral("10.0.0.9:http"),
        QStringLiteral(":8080"),
        QString(300, u'a') + QStringLiteral(".test:80"),  // host label too long
    };
    answerServerList(b.build());
    const QList<ServerInfo> expected{{QStringLiteral("fe80::1"), 443}, {QStringLiteral("10.0.0.7"), 81},
                                     {QStringLiteral("10.0.0.8"), 82}};
    EXPECT_EQ(NetDataComm::Instance()->serverAddrlist, expected);

    // A list with no usable entry keeps the previous one.
    b.market = {QStringLiteral("nohost"), QStringLiteral("x:0")};
    // Split at the last colon, this leaves ":" as the host and nothing as the port.
    b.trading = {QStringLiteral("::")};
    answerServerList(b.build());
    EXPECT_EQ(NetDataComm::Instance()->serverAddrlist, expected);
    // Both answers are reported, including the one whose entries were all unusable.
    EXPECT_EQ(recorder.count(QStringLiteral("ServerList(0)")), 2);
}

TEST_F(DataEngineServerListTest, UnusableCountsKeepTheListsAndReadingGoesOn)
{
    ServerListBody first;
    first.market = {QStringLiteral("10.0.0.1:1")};
    first.trading = {QStringLiteral("10.0.1.1:2")};
    answerServerList(first.build());

    // Market count 0 and trading count 0: both lists stay.
    ServerListBody none;
    // Each answer has its own news text. Finding "n2" and later "n3" shows that parsing went past
    // the lists and reached the fields behind them.
    none.news = QStringLiteral("n2");
    answerServerList(none.build());
    EXPECT_EQ(NetDataComm::Instance()->serverAddrlist.size(), 1);
    EXPECT_EQ(engine()->wtserverAddrlist.size(), 1);
    EXPECT_EQ(engine()->loginnews, QStringLiteral("n2"));

    // A market count not below the body length reads no entries.
    ServerListBody huge;
    // This body is only 58 bytes long, far less than 60000. No entries are written, so the trading
    // count follows the market count directly, and a parser that skips the entries is still at the
    // right place.
    huge.marketCount = 60000;
    huge.news = QStringLiteral("n3");
    answerServerList(huge.build());
    EXPECT_EQ(NetDataComm::Instance()->serverAddr, QStringLiteral("10.0.0.1"));
    EXPECT_EQ(engine()->loginnews, QStringLiteral("n3"));
    EXPECT_EQ(recorder.count(QStringLiteral("ServerList(0)")), 3);
}

TEST_F(DataEngineServerListTest, ShortAnswerKeepsTheIntervalTimerAndUpgradeText)
{
    ServerListBody full;
    answerServerList(full.build());
    Timer* timer = engine()->updatetimer(8);
    ASSERT_NE(timer, nullptr);

    ServerListBody shortBody;
    shortBody.loginFirst.reset();  // ends after the forced-update byte
    // Never reaches the wire, because build() ends before the interval. It is there so that a 99
    // turning up in nTimeVal would be noticed.
    shortBody.interval = 99;
    answerServerList(shortBody.build());
    // A missing flag counts as false and replaces the true of the first answer, unlike the
    // interval and the upgrade text, which keep their values.
    EXPECT_FALSE(engine()->isShowLoginFirst);
    EXPECT_EQ(engine()->nTimeVal, 30);
    EXPECT_EQ(engine()->alertUpgradeString, QStringLiteral("请升级"));
    // Comparing pointers shows that the running timer was left alone, not replaced by a new one
    // with the same interval.
    EXPECT_EQ(engine()->updatetimer(8), timer);
    EXPECT_TRUE(timer->isValid());

    // Interval 0 stops the usage-report timer.
    ServerListBody zero;
    zero.interval = 0;
    answerServerList(zero.build());
    EXPECT_EQ(engine()->nTimeVal, 0);
    // Both outcomes count as stopped: no timer at all, or one that is no longer valid.
    EXPECT_TRUE(engine()->updatetimer(8) == nullptr || !engine()->updatetimer(8)->isValid());
}

TEST_F(DataEngineServerListTest, ModeOneAnswerNeitherSavesTheListNorTouchesTheTimer)
{
    engine();
    // No request is sent here, so the mode that requestServerlist(1) would have stored is set by
    // hand. The body still carries the default interval of 30, which makes the nTimeVal of 0 below
    // meaningful.
    NetDataComm::Instance()->iptype = 1;
    ServerListBody b;
    b.market = {QStringLiteral("10.0.0.1:1")};
    answerServerList(b.build(), 1);
    EXPECT_EQ(NetDataComm::Instance()->serverAddrlist.size(), 1);
    EXPECT_FALSE(documentExists("RankServerInfo.plist"));
    EXPECT_EQ(engine()->nTimeVal, 0);
    EXPECT_EQ(engine()->updatetimer(8), nullptr);
    EXPECT_EQ(recorder.calls, QStringList{QStringLiteral("ServerList(1)")});
}

TEST_F(DataEngineServerListTest, AnswerCutAnywhereIsDroppedWholeOrTakenWhole)
{
    // Differs from the second answer in the values checked below, so even a partly applied cut
    // shows.
    ServerListBody before;
    before.market = {QStringLiteral("10.0.0.1:1")};
    before.news = QStringLiteral("old");
    before.interval = 5;
    before.upgrade = QStringLiteral("old upgrade");
    answerServerList(before.build());

    ServerListBody b;
    b.market = {QStringLiteral("10.0.0.2:2"), QStringLiteral("10.0.0.3:3")};
    b.trading = {QStringLiteral("10.0.1.1:4")};
    const QByteArray full = b.build();
    // Cuts inside the mandatory part or the interval/upgrade tail are bad.
    const int mandatoryEnd = full.size() - 2 /*flags*/ - 2 /*interval*/ - 2 - b.upgrade.toUtf8().size();
    for (int cut = 1; cut < full.size(); ++cut) {
        recorder.clear();
        answerServerList(full.left(cut));
        // The full body has 104 bytes and its mandatory part ends at 89. Cuts at 89, 90 and 91 end
        // before the login flag, after it, and after the operators byte, and all three are
        // complete answers. From 92 to 103 the interval or the upgrade text is damaged, and below
        // 89 something mandatory is missing.
        const bool takeable = cut == mandatoryEnd || cut == mandatoryEnd + 1 || cut == mandatoryEnd + 2;
        SCOPED_TRACE(cut);
        if (takeable) {
            EXPECT_EQ(recorder.calls.size(), 1);
            EXPECT_EQ(engine()->loginnews, QStringLiteral("今日公告"));
            answerServerList(before.build());  // back to the old state
        } else {
            EXPECT_TRUE(recorder.calls.isEmpty());
            EXPECT_EQ(engine()->loginnews, QStringLiteral("old"));
            EXPECT_EQ(NetDataComm::Instance()->serverAddr, QStringLiteral("10.0.0.1"));
            EXPECT_EQ(engine()->nTimeVal, 5);
            EXPECT_EQ(engine()->alertUpgradeString, QStringLiteral("old upgrade"));
        }
    }
}

// The body is two signed shorts, a 1 and then the checksum. A negative checksum is used so that a
// lost sign would be seen.
TEST_F(DataEngineServerListTest, BrokerInformationRequestCarriesTheChecksum)
{
    engine()->requestDelegageInfo1003(-1234);
    const QByteArray request = bodyOf(queuedPacket(1003));
    WireReader r(request);
    EXPECT_EQ(r.ReadShortNum(), 1);
    EXPECT_EQ(r.ReadShortNum(), -1234);
    EXPECT_TRUE(r.atEnd());
    EXPECT_TRUE(pendingIds().contains(1003));
}

namespace {

// Builds a 1003 answer. The count is written as given and never adjusts the content: withBrokers
// writes exactly two brokers, so only a count of 2 matches them, and 65535 promises far more than
// the body holds.
QByteArray brokerAnswer(short crc, int count, bool withBrokers = true)
{
    return body([&](WireWriter& w) {
        w.WriteShortNum(crc);
        w.WriteUnsignedShortNum(quint16(count));
        if (!withBrokers)
            return;
        // 朔衡证券: two properties, two addresses.
        w.WriteNSString(QStringLiteral("朔衡证券"));
        w.WriteByte('S');
        w.WriteUnsignedShortNum(2);
        w.WriteByte(1);
        w.WriteByte(1);
        w.WriteByte(4);
        // Above the range of a signed byte; the value is expected back as "200", so properties are
        // read unsigned.
        w.WriteByte(char(200));
        w.WriteUnsignedShortNum(2);
        w.WriteNSString(QStringLiteral("trade.example.test"));
        w.WriteShortNum(8888);
        w.WriteByte(3);
        w.WriteByte(2);
        w.WriteNSString(QStringLiteral("10.1.1.1"));
        // Written as -1 and expected back as "65535": ports use the whole unsigned 16-bit range.
        w.WriteShortNum(-1);
        w.WriteByte(0);
        w.WriteByte(0);
        // An empty broker.
        w.WriteNSString(QString());
        w.WriteByte('A');
        w.WriteUnsignedShortNum(0);
        w.WriteUnsignedShortNum(0);
    });
}

} // namespace

TEST_F(DataEngineServerListTest, BrokerInformationReplacesTheListAndSavesIt)
{
    feed(answer(1003, brokerAnswer(321, 2), freshTag()));
    EXPECT_EQ(recorder.calls, QStringList{QStringLiteral("DelegateInfo1003")});
    TradeDataEngine* trade = TradeDataEngine::Instance();
    EXPECT_EQ(trade->QSCRC, QStringLiteral("321"));
    ASSERT_EQ(trade->QSInformation.size(), 2);
    const QSList& first = trade->QSInformation[0];
    EXPECT_EQ(first.Name, QStringLiteral("朔衡证券"));
    EXPECT_EQ(first.Letter, QStringLiteral("S"));
    // Numbers from the wire are kept as text, which is why the expected properties, ports and
    // address flags are all strings.
    EXPECT_EQ(first.Property, (QList<QSPropertyLIST>{{QStringLiteral("1"), QStringLiteral("1")},
                                                     {QStringLiteral("4"), QStringLiteral("200")}}));
    EXPECT_EQ(first.Address,
              (QList<QSAddressLIST>{
                  {QStringLiteral("trade.example.test"), QStringLiteral("8888"), QStringLiteral("3"), QStringLiteral("2")},
                  {QStringLiteral("10.1.1.1"), QStringLiteral("65535"), QStringLiteral("0"), QStringLiteral("0")}}));
    EXPECT_EQ(trade->QSInformation[1].Letter, QStringLiteral("A"));
    EXPECT_TRUE(trade->QSInformation[1].Address.isEmpty());
    EXPECT_TRUE(documentExists("QSCRC.stk"));
    EXPECT_TRUE(documentExists("QSList.stk"));
}

TEST_F(DataEngineServerListTest, EmptyBrokerListKeepsTheChecksumButSavesNothing)
{
    TradeDataEngine::Instance()->QSInformation.append(QSList{QStringLiteral("old"), QStringLiteral("O"), {}, {}});
    feed(answer(1003, brokerAnswer(77, 0, false), freshTag()));
    EXPECT_EQ(recorder.calls, QStringList{QStringLiteral("DelegateInfo1003")});
    // The answer's checksum is new, so zero brokers really means an empty list and the old entry
    // goes. Under an unchanged checksum the same body leaves the list alone, as the next test
    // shows.
    EXPECT_TRUE(TradeDataEngine::Instance()->QSInformation.isEmpty());
    EXPECT_EQ(TradeDataEngine::Instance()->QSCRC, QStringLiteral("77"));
    EXPECT_FALSE(documentExists("QSCRC.stk"));
    EXPECT_FALSE(documentExists("QSList.stk"));
}

// The request carries the held checksum so that an unchanged list is not
// sent again: no brokers under that same checksum keeps what is held.
TEST_F(DataEngineServerListTest, UnchangedBrokerListIsKept)
{
    engine();  // loads the saved (here: no) broker list first
    TradeDataEngine* trade = TradeDataEngine::Instance();
    trade->QSInformation.append(QSList{QStringLiteral("held"), QStringLiteral("H"), {}, {}});
    // Equal to the checksum in the answer below; this match is what keeps the held broker.
    trade->QSCRC = QStringLiteral("77");
    feed(answer(1003, brokerAnswer(77, 0, false), freshTag()));
    EXPECT_EQ(recorder.calls, QStringList{QStringLiteral("DelegateInfo1003")});
    ASSERT_EQ(trade->QSInformation.size(), 1);
    EXPECT_EQ(trade->QSInformation.first().Name, QStringLiteral("held"));
    EXPECT_EQ(trade->QSCRC, QStringLiteral("77"));
}

TEST_F(DataEngineServerListTest, BrokerInformationCutAnywhereKeepsThePreviousList)
{
    feed(answer(1003, brokerAnswer(1, 2), freshTag()));
    const QList<QSList> previous = TradeDataEngine::Instance()->QSInformation;
    // Has the same brokers as the first answer but checksum 2 instead of 1. The list alone could
    // not reveal a full replacement, so the QSCRC check in the loop is needed to show that nothing
    // was taken.
    const QByteArray full = brokerAnswer(2, 2);
    for (int cut = 1; cut < full.size(); ++cut) {
        SCOPED_TRACE(cut);
        recorder.clear();
        feed(answer(1003, full.left(cut), freshTag()));
        EXPECT_TRUE(recorder.calls.isEmpty());
        EXPECT_EQ(TradeDataEngine::Instance()->QSInformation, previous);
        EXPECT_EQ(TradeDataEngine::Instance()->QSCRC, QStringLiteral("1"));
    }
    // A count far beyond the body is refused before anything is built.
    feed(answer(1003, brokerAnswer(3, 65535), freshTag()));
    EXPECT_EQ(TradeDataEngine::Instance()->QSInformation, previous);
}

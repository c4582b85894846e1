// Server lists of the market connection: host checks, the configured
// management servers, the saved market-server list, the chosen management
// server, and the fall-back after failures.

#include "NetDataCommTestSupport.h"

#include "platform/PlistStore.h"

#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>

using namespace qnvtest;

namespace {

// Checks how the connection picks and replaces its servers. The tests first arrange the inputs
// (environment variable, user defaults, plist files) and then call comm(), since the lists and the
// starting server are settled by the time it returns. Later steps drive the object through its own
// fields and methods and compare three views of it: serverAddrlist with the market servers, the
// socket client's list, and the current address and port. Tests that refill the socket client's
// list by hand clear it first.
class NetDataCommServersTest : public NetDataCommFixture {
protected:
    // The first entry has no port on purpose: it takes the default and appears as m1.example:12346
    // in the expectations below, while the second keeps its 4000.
    QByteArray manageServers() const override { return "m1.example,m2.example:4000"; }

    // Addresses and ports are two parallel lists matched by position, and they may differ in
    // length so that a test can leave an address without a port. The function returns void because
    // ASSERT_TRUE needs that; a failed write ends this helper, not the test that called it.
    static void saveRankFile(const QVariantList& addresses, const QVariantList& ports,
                             const QVariantMap& extra = {})
    {
        QVariantMap map = extra;
        map.insert(QStringLiteral("RankSvrAddress"), addresses);
        map.insert(QStringLiteral("RankSvrPort"), ports);
        ASSERT_TRUE(PlistStore::writeFile(Documents::filePath(kRankServerInfoFile), map, true));
    }

    // Keeps the order and the duplicates of the socket client's list, so comparing the result also
    // checks the sequence, and its size counts repeated servers.
    static QStringList socketList(NetDataComm* nc)
    {
        QStringList out;
        for (const auto& e : nc->aysncSock->serverList())
            out.append(e.address + u':' + QString::number(e.port));
        return out;
    }

    static QString current(NetDataComm* nc) { return nc->serverAddr + u':' + QString::number(nc->serverPort); }
};

} // namespace

TEST(ServerInfoTest, HostSyntax)
{
    struct Case {
        const char* host;
        bool valid;
    } cases[] = {
        {"127.0.0.1", true},
        {"quotes.example.com", true},
        {"a-b.c1.example", true},
        {"localhost", true},
        {"::1", true},
        {"2001:db8::7", true},
        {"host.example.", true},
        {"", false},
        {"256.1.1.1", false},
        {"1.2.3", false},
        {"1.2.3.4.5", false},
        {"bad host", false},
        {"-lead.example", false},
        {"trail-.example", false},
        {"a..b", false},
        {"host:80", false},
        {"[::1]", false},
        {"http://x", false},
        {"名字.example", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ServerInfo::isValidHost(QString::fromUtf8(c.host)), c.valid) << c.host;
    // A label may have 63 characters; the 64th makes the whole name invalid.
    EXPECT_TRUE(ServerInfo::isValidHost(QString(63, u'a') + QStringLiteral(".example")));
    EXPECT_FALSE(ServerInfo::isValidHost(QString(64, u'a') + QStringLiteral(".example")));
    // The host is good in these three checks, so the result depends on the port alone: 0 and 65536
    // fail, 65535 is the last one allowed.
    EXPECT_FALSE((ServerInfo{QStringLiteral("a.example"), 0}).isValid());
    EXPECT_FALSE((ServerInfo{QStringLiteral("a.example"), 65536}).isValid());
    EXPECT_TRUE((ServerInfo{QStringLiteral("a.example"), 65535}).isValid());
}

TEST(ServerInfoTest, ReadStringAddressSplitsAtTheLastColon)
{
    // Splitting only cuts the text and checks nothing: "a:b:8000" gives "a:b" and "8000", and
    // "host:" gives an empty port. Without a colon the whole text lands in the port and the
    // address is not written.
    struct Case {
        const char* text;
        const char* address;
        const char* port;
    } cases[] = {
        {"quotes.example:8000", "quotes.example", "8000"},
        {"a:b:8000", "a:b", "8000"},
        {"nocolon", "(untouched)", "nocolon"},
        {":", "", ""},
        {"host:", "host", ""},
    };
    for (const Case& c : cases) {
        // A preset marker tells an address that was left alone from one that was set to empty, as
        // ":" does.
        QString address = QStringLiteral("(untouched)");
        QString port;
        NetDataComm::readStringAddress(QString::fromUtf8(c.text), &address, &port);
        EXPECT_EQ(address, QString::fromUtf8(c.address)) << c.text;
        EXPECT_EQ(port, QString::fromUtf8(c.port)) << c.text;
    }
    // Addresses are not cut to a fixed buffer.
    const QString longHost = QString(300, u'h');
    QString address;
    QString port;
    NetDataComm::readStringAddress(QString(longHost + QStringLiteral(":1")), &address, &port);
    EXPECT_EQ(address, longHost);
}

TEST_F(NetDataCommServersTest, ManagementServersComeFromTheEnvironmentWithDefaultPort)
{
    // Three of the six entries survive. Blanks around an entry are trimmed, the brackets of [::1]
    // are removed, and h3 gets the default port 12346. A port that is given but unusable, 70000 or
    // x, drops the entry instead of being replaced by the default.
    qputenv(kManageServersEnv, "a.example:1, [::1]:5 ,h3,bad host:1,h4.example:70000,10.0.0.1:x");
    NetDataComm* nc = comm();
    const QList<ServerInfo> expected = {
        {QStringLiteral("a.example"), 1}, {QStringLiteral("::1"), 5}, {QStringLiteral("h3"), 12346}};
    EXPECT_EQ(nc->mangeServerArray, expected);
}

TEST_F(NetDataCommServersTest, ManagementServersFallBackToTheUserDefaults)
{
    // The fixture's servers come through this variable, so it has to be gone before comm() for the
    // user defaults to be used.
    qunsetenv(kManageServersEnv);
    UserDefaults::standardUserDefaults().setObject(
        QVariantList{QStringLiteral("d1.example:7"), QStringLiteral("d2.example")}, kManageServersKey);
    NetDataComm* nc = comm();
    const QList<ServerInfo> expected = {{QStringLiteral("d1.example"), 7}, {QStringLiteral("d2.example"), 12346}};
    EXPECT_EQ(nc->mangeServerArray, expected);
    // Without a saved market list the connection starts at the first one.
    EXPECT_TRUE(nc->bInitStatus);
    EXPECT_EQ(current(nc), QStringLiteral("d1.example:7"));
    EXPECT_EQ(socketList(nc), (QStringList{QStringLiteral("d1.example:7"), QStringLiteral("d2.example:12346")}));
}

TEST_F(NetDataCommServersTest, SavedListKeepsOnlyUsableEntries)
{
    // Pairs by position: an empty address, a host with a blank, port 0 and port 70000 are skipped,
    // and the seventh address has no port left for it. The port 8080 is saved as a string and is
    // still read as a number. A skipped pair does not shift the ones after it.
    saveRankFile({QStringLiteral("good.example"), QString(), QStringLiteral("bad host"), QStringLiteral("10.0.0.1"),
                  QStringLiteral("x.example"), QStringLiteral("10.0.0.2"), QStringLiteral("no.port")},
                 {80, 81, 82, 0, 70000, QStringLiteral("8080")});
    NetDataComm* nc = comm();
    const QList<ServerInfo> expected = {{QStringLiteral("good.example"), 80}, {QStringLiteral("10.0.0.2"), 8080}};
    EXPECT_EQ(nc->serverAddrlist, expected);
    EXPECT_FALSE(nc->bInitStatus);
    // Either usable entry may be the starting server, so the test accepts both.
    EXPECT_TRUE(current(nc) == QStringLiteral("good.example:80") || current(nc) == QStringLiteral("10.0.0.2:8080"))
        << current(nc).toStdString();
}

TEST_F(NetDataCommServersTest, AtStartEachSavedServerStandsTwiceInTheSocketList)
{
    QVariantList addresses;
    QVariantList ports;
    for (int i = 1; i <= 5; ++i) {
        addresses.append(QStringLiteral("10.0.0.%1").arg(i));
        ports.append(9000 + i);
    }
    saveRankFile(addresses, ports);
    NetDataComm* nc = comm();
    EXPECT_EQ(nc->serverAddrlist.size(), 5);
    // Five saved servers give ten socket entries, while serverAddrlist above holds them once. Code
    // that compares the two sizes must allow for this.
    EXPECT_EQ(nc->aysncSock->serverList().size(), 10u);
}

TEST_F(NetDataCommServersTest, SelectHostFlagSkipsTheSavedListOnce)
{
    saveRankFile({QStringLiteral("10.0.0.1")}, {9001});
    // With the flag at 2, comm() starts on the management servers despite the saved file, and sets
    // the flag back to 0 so that the next start uses the list again.
    UserDefaults::standardUserDefaults().setInteger(2, kSelectHostFlagKey);
    NetDataComm* nc = comm();
    EXPECT_TRUE(nc->bInitStatus);
    EXPECT_EQ(UserDefaults::standardUserDefaults().integerForKey(kSelectHostFlagKey), 0);
    // The file itself was not touched, so an explicit load still finds the server and also hands
    // it to the socket client.
    EXPECT_TRUE(nc->loadRankServerInfo());
    EXPECT_EQ(nc->serverAddrlist, (QList<ServerInfo>{{QStringLiteral("10.0.0.1"), 9001}}));
    EXPECT_TRUE(socketList(nc).contains(QStringLiteral("10.0.0.1:9001")));
}

TEST_F(NetDataCommServersTest, MissingOrHalfEmptySavedFileIsNoList)
{
    NetDataComm* nc = comm();
    EXPECT_FALSE(nc->loadRankServerInfo());
    // An address without any port is as good as no list: the load reports false.
    saveRankFile({QStringLiteral("10.0.0.1")}, {});
    EXPECT_FALSE(nc->loadRankServerInfo());
    QFile file(Documents::filePath(kRankServerInfoFile));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The XML breaks off inside a key; the load has to answer false for a file that cannot be
    // parsed, just as for a missing one.
    file.write("<plist><dict><key>RankSvrAddress");
    file.close();
    EXPECT_FALSE(nc->loadRankServerInfo());
}

TEST_F(NetDataCommServersTest, SavingKeepsTheFilesOtherKeys)
{
    saveRankFile({QStringLiteral("old.example")}, {1}, {{QStringLiteral("Other"), QStringLiteral("kept")}});
    NetDataComm::saveRankServerInfo({{QStringLiteral("10.0.0.1"), 9001}, {QStringLiteral("n.example"), 9002}});
    const auto file = PlistStore::readFile(Documents::filePath(kRankServerInfoFile));
    ASSERT_TRUE(file);
    const QVariantMap map = file->toMap();
    EXPECT_EQ(map.value(QStringLiteral("Other")).toString(), QStringLiteral("kept"));
    EXPECT_EQ(map.value(QStringLiteral("RankSvrAddress")).toStringList(),
              (QStringList{QStringLiteral("10.0.0.1"), QStringLiteral("n.example")}));
    EXPECT_EQ(map.value(QStringLiteral("RankSvrPort")).toList(), (QVariantList{qint64(9001), qint64(9002)}));

    NetDataComm::saveRankServerInfo({});  // nothing to save: file unchanged
    EXPECT_EQ(PlistStore::readFile(Documents::filePath(kRankServerInfoFile))->toMap(), map);

    // Reads back what was saved: both entries pass the checks applied on loading.
    NetDataComm* nc = comm();
    EXPECT_EQ(nc->serverAddrlist.size(), 2);
}

TEST_F(NetDataCommServersTest, ChosenManagementServerIsReadAndRangeChecked)
{
    // Only a list with exactly one numeric string counts. With two management servers the range is
    // -1 to 1, so 2 and -7 become 0, as do text, a second element or a map. -1 is kept as a value
    // of its own.
    struct Case {
        QVariant file;  // invalid: no file
        int index;
    } cases[] = {
        {QVariant(), 0},
        {QVariantList{QStringLiteral("1")}, 1},
        {QVariantList{QStringLiteral("-1")}, -1},
        {QVariantList{QStringLiteral("2")}, 0},
        {QVariantList{QStringLiteral("-7")}, 0},
        {QVariantList{QStringLiteral("x")}, 0},
        {QVariantList{QStringLiteral("1"), QStringLiteral("0")}, 0},
        {QVariantMap{{QStringLiteral("a"), 1}}, 0},
    };
    for (const Case& c : cases) {
        // Without the reset comm() could hand back the previous case's object, and without the
        // removal its file would decide this case too.
        NetDataComm::resetInstance();
        QFile::remove(Documents::filePath(kSelectHostFile));
        if (c.file.isValid()) {
            ASSERT_TRUE(PlistStore::writeFile(Documents::filePath(kSelectHostFile), c.file, true));
        }
        NetDataComm* nc = comm();
        EXPECT_EQ(nc->mangeServerIndex, c.index) << PlistStore::toXml(c.file).toStdString();
        // Socket mode: -1 means the first management server.
        const int expected = c.index == 1 ? 1 : 0;
        EXPECT_EQ(nc->serverAddr, nc->mangeServerArray[expected].seraddress);
    }
}

TEST_F(NetDataCommServersTest, ManagementServerChoiceBySocketOrHttpMode)
{
    NetDataComm* nc = comm();
    struct Case {
        bool http;
        int index;
        const char* expected;  // nullptr: left as it was
    } cases[] = {
        {false, -1, "m1.example:12346"}, {false, 1, "m2.example:4000"}, {false, 5, "m1.example:12346"},
        {true, 1, "m2.example:4000"},    {true, 5, nullptr},            {true, -3, nullptr},
    };
    for (const Case& c : cases) {
        // HTTP mode is set by two fields together, network type 0 and the proxy flag on; the
        // socket rows set both the other way.
        nc->nNetWorkType = c.http ? 0 : 1;
        nc->isProxyEnalbe = c.http;
        nc->aysncSock->clearServerInfo();
        // A recognisable old value shows whether the call chose a server. In HTTP mode an index
        // outside the list, 5 or -3, leaves before:1 standing, while socket mode turns 5 into the
        // first server.
        nc->serverAddr = QStringLiteral("before");
        nc->serverPort = 1;
        nc->InitSockMangeServerList(c.index);
        EXPECT_EQ(socketList(nc), (QStringList{QStringLiteral("m1.example:12346"), QStringLiteral("m2.example:4000")}));
        EXPECT_EQ(current(nc), c.expected ? QString::fromUtf8(c.expected) : QStringLiteral("before:1"))
            << "http " << c.http << " index " << c.index;
    }
    // HTTP mode, none chosen: a random entry of the socket client's list.
    nc->aysncSock->clearServerInfo();
    // Relies on the last row of the table having left the object in HTTP mode; in socket mode -1
    // would give the first server.
    nc->InitSockMangeServerList(-1);
    EXPECT_TRUE(socketList(nc).contains(current(nc))) << current(nc).toStdString();
}

TEST_F(NetDataCommServersTest, PickerIndexOutsideTheListMeansNone)
{
    NetDataComm* nc = comm();
    nc->setMangeServerIndex(1);
    EXPECT_EQ(nc->mangeServerIndex, 1);
    // The list has two entries, so 2 is one past the end. The earlier choice of 1 is not kept, and
    // the result is -1, unlike an out-of-range index read from the file, which becomes 0.
    nc->setMangeServerIndex(2);
    EXPECT_EQ(nc->mangeServerIndex, -1);
}

TEST_F(NetDataCommServersTest, FallBackKeepsTheChosenServerOnlyDuringStartUp)
{
    for (bool startup : {false, true}) {
        app.startup = startup;
        NetDataComm* nc = comm();
        nc->serverAddrlist = {{QStringLiteral("10.0.0.1"), 9001}};
        nc->aysncSock->clearServerInfo();
        nc->InitSockServerList();
        // These fields start opposite to what is expected afterwards, so the checks prove that the
        // call itself set them.
        nc->bInitStatus = false;
        nc->isCreatNewSockCtx = false;
        nc->mangeServerIndex = 1;
        nc->processConnectManageServer();
        EXPECT_TRUE(nc->bInitStatus);
        EXPECT_TRUE(nc->isCreatNewSockCtx);
        // After start-up the choice is reset to -1, which in socket mode leads to the first
        // server, m1. During start-up index 1 stays and leads to m2.
        EXPECT_EQ(nc->mangeServerIndex, startup ? 1 : -1);
        EXPECT_EQ(current(nc), startup ? QStringLiteral("m2.example:4000") : QStringLiteral("m1.example:12346"));
        EXPECT_EQ(socketList(nc).size(), 2);
    }
}

TEST_F(NetDataCommServersTest, ThreeFailuresDropAServerAndAnEmptyListFallsBack)
{
    NotificationCounter notes;
    NetDataComm* nc = comm();
    nc->serverAddrlist = {{QStringLiteral("10.0.0.1"), 9001}, {QStringLiteral("10.0.0.2"), 9002}};
    nc->aysncSock->clearServerInfo();
    nc->InitSockServerList();
    nc->bInitStatus = false;

    // A failure is charged to the server that is current at that moment, so address and port are
    // set before the status is reported. The status is handled through the event loop, hence
    // processEvents() before any check.
    const auto fail = [&](const QString& address, int port) {
        nc->serverAddr = address;
        nc->serverPort = port;
        nc->recvDataFunc(nullptr, AysncSock::kStatusConnectFailed);
        processEvents();
    };
    fail(QStringLiteral("10.0.0.1"), 9001);
    fail(QStringLiteral("10.0.0.1"), 9001);
    EXPECT_EQ(socketList(nc).size(), 2);
    // The third failure is the one that removes the server; after two, both were still listed.
    fail(QStringLiteral("10.0.0.1"), 9001);
    EXPECT_EQ(socketList(nc), QStringList{QStringLiteral("10.0.0.2:9002")});
    fail(QStringLiteral("10.0.0.9"), 1);  // not listed: nothing counted
    EXPECT_EQ(socketList(nc).size(), 1);
    EXPECT_FALSE(nc->bInitStatus);
    EXPECT_EQ(notes.again(), 0);

    fail(QStringLiteral("10.0.0.2"), 9002);
    fail(QStringLiteral("10.0.0.2"), 9002);
    fail(QStringLiteral("10.0.0.2"), 9002);
    EXPECT_TRUE(nc->bInitStatus);
    EXPECT_EQ(current(nc), QStringLiteral("m1.example:12346"));
    EXPECT_EQ(socketList(nc).size(), 2);
    EXPECT_EQ(notes.again(), 1);  // the start-up chain asks the management server again
}

TEST_F(NetDataCommServersTest, NoFailureIsCountedWithoutANetwork)
{
    Reachability::setOverride(Reachability::none());
    NetDataComm* nc = comm();
    nc->serverAddrlist = {{QStringLiteral("10.0.0.1"), 9001}};
    nc->aysncSock->clearServerInfo();
    nc->InitSockServerList();
    nc->bInitStatus = false;
    for (int i = 0; i < 4; ++i) {
        nc->recvDataFunc(nullptr, AysncSock::kStatusConnectFailed);
        processEvents();
    }
    EXPECT_EQ(socketList(nc).size(), 1);
    EXPECT_FALSE(nc->bInitStatus);
    EXPECT_FALSE(app.alerts.isEmpty());  // the tip still shows

    // Starts at a value the calls below do not produce, so the 0 for mobile data and the 1 for
    // Wi-Fi are known to have been written by them.
    int notTransient = -1;
    EXPECT_FALSE(nc->checkNetworkStatus(&notTransient));
    Reachability::setOverride(Reachability::wwan());
    EXPECT_TRUE(nc->checkNetworkStatus(&notTransient));
    EXPECT_EQ(notTransient, 0);
    Reachability::setOverride(Reachability::wifi());
    EXPECT_TRUE(nc->checkNetworkStatus(&notTransient));
    EXPECT_EQ(notTransient, 1);
}

// The diagnostics screen: its rows with one, several and no trading
// server and with a balancer address, the token row wherever it stands,
// and the market-server editor that opens on its own entry only, checks,
// confirms and applies a new server without carrying the saved password
// over to it.

#include "QuoteTestSupport.h"

#include "market/net/ServerBalance.h"
#include "net/ServerInfo.h"
#include "ui/quote/SoftwareInfomation.h"
#include "util/Util.h"

#include <QtCore/QFile>

using namespace quotetest;

namespace {

// Drives the diagnostics screen against server settings planted in the shared network, engine and
// balancer objects, and reads back its rows, its alerts and the settings it writes. The fixture
// plants one market, one dispatch and one trading server before it pushes the screen, and clears
// the network ones afterwards. Tests that change the settings themselves call loadData before they
// read the rows. The editor is worked by selecting the market row, filling its two text fields,
// calling saveServerEdit and answering the alert that follows.
ServerInfo server(const QString& address, int port)
{
    ServerInfo s;
    s.seraddress = address;
    s.port = port;
    return s;
}

class DiagnosticsScreenTest : public QuoteTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so it is in place both while the
        // servers are planted and while they are cleared.
        QuoteTest::SetUp();
        NetDataComm* comm = NetDataComm::Instance();
        comm->serverAddr = QStringLiteral("127.0.0.1");
        comm->serverPort = 7000;
        // This entry equals serverAddr and serverPort. The market row opens the editor only when
        // the current server is found in the list.
        comm->serverAddrlist = {server(QStringLiteral("127.0.0.1"), 7000)};
        comm->mangeServerArray = {server(QStringLiteral("10.0.0.2"), 9000)};
        // The index goes with the array: 0 names its only entry, and TearDown sets -1 along with
        // the emptied array so that it points at nothing.
        comm->mangeServerIndex = 0;
        engine()->wtserverAddrlist = {server(QStringLiteral("10.0.0.1"), 8000)};
        engine()->strCurVerNo = QStringLiteral("5.2");
        show();
        // Created after the settings are planted, so the rows are built from them without a
        // further loadData.
        screen = new SoftwareInfomation();
        navigation()->pushViewController(screen, false);
        uitest::drain();
    }
    void TearDown() override
    {
        NetDataComm* comm = NetDataComm::Instance();
        comm->serverAddr.clear();
        comm->serverPort = 0;
        comm->serverAddrlist.clear();
        comm->mangeServerArray.clear();
        comm->mangeServerIndex = -1;
        // A server change saves the market servers, which the next test's
        // connection would read.
        QFile::remove(Util::getFilePath(kRankServerInfoFile));
        QuoteTest::TearDown();
    }
    // Null means that no alert is up, which tests use to show that a row opened nothing.
    AlertView* lastAlert() const
    {
        const QList<AlertView*> alerts = AlertView::visibleAlerts();
        return alerts.isEmpty() ? nullptr : alerts.last();
    }
    // Dismisses with index 1, which is 取消 in the server confirmation, so clearing alerts away does
    // not stand for a consent to the change.
    void closeAlerts()
    {
        for (AlertView* alert : AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndex(1, false);
        uitest::drain();
    }

    SoftwareInfomation* screen = nullptr;
};

TEST_F(DiagnosticsScreenTest, RowsNameTheServersAndTheBuild)
{
    const QStringList rows = screen->listArray();
    // One server of each of the three kinds gives three rows, and four more follow whatever the
    // servers are.
    ASSERT_EQ(rows.size(), 7);
    EXPECT_EQ(rows.at(0), QStringLiteral("当前行情服务器:127.0.0.1:7000"));
    EXPECT_EQ(rows.at(1), QStringLiteral("当前委托服务器:10.0.0.1:8000"));
    EXPECT_EQ(rows.at(2), QStringLiteral("当前调度服务器:10.0.0.2:9000"));
    EXPECT_EQ(rows.at(3), QStringLiteral("版本信息  :\t QNV Ver.5.2"));
    EXPECT_EQ(rows.at(4), QStringLiteral("平台标识  :\t iphone"));
    // Only the label is compared, so the result does not depend on the network the test machine
    // reports.
    EXPECT_TRUE(rows.at(6).startsWith(QStringLiteral("联网方式  :\t ")));
    hometest::saveScreenshot(render(), QStringLiteral("quote_diagnostics"));

    screen->selectRow(6);
    ASSERT_NE(lastAlert(), nullptr);
    EXPECT_EQ(lastAlert()->title(), QStringLiteral("Device Toketn"));
    closeAlerts();
}

TEST_F(DiagnosticsScreenTest, RowsFollowTheServersAndTheTokenRowIsFoundByItsRole)
{
    // Six rows do not depend on the trading servers. With no trading server one bare label row
    // remains (6 + 1 = 7), three servers take a row each (6 + 3 = 9), and a balancer address adds
    // a row at the top (6 + 1 + 1 = 8). The token row is last each time, so its index is the row
    // count less one.
    const struct {
        int tradeServers;
        QString balancer;
        int rows;
        int tokenRow;
    } cases[] = {{0, QString(), 7, 6}, {3, QString(), 9, 8}, {1, QStringLiteral("10.9.9.9:12346"), 8, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tradeServers);
        engine()->wtserverAddrlist.clear();
        for (int i = 0; i < c.tradeServers; ++i)
            engine()->wtserverAddrlist.append(server(QStringLiteral("10.0.0.%1").arg(i + 1), 8000));
        ServerBalance::Instance().managerServerAddr = c.balancer;
        // One screen serves all the cases, so the rows have to be rebuilt after each change of the
        // servers.
        screen->loadData();
        ASSERT_EQ(screen->listArray().size(), c.rows);
        EXPECT_EQ(screen->rowOf(SoftwareInfomation::RowRole::Network), c.tokenRow);
        if (c.tradeServers == 0) {
            EXPECT_EQ(screen->listArray().at(1), QStringLiteral("当前委托服务器:"));
        }
        if (!c.balancer.isEmpty()) {
            EXPECT_EQ(screen->listArray().first(), c.balancer);
        }
        // Only the network row shows the token; trading rows open nothing.
        screen->selectRow(c.tokenRow);
        ASSERT_NE(lastAlert(), nullptr);
        EXPECT_EQ(lastAlert()->title(), QStringLiteral("Device Toketn"));
        closeAlerts();
        screen->selectRow(screen->rowOf(SoftwareInfomation::RowRole::TradeServer));
        EXPECT_EQ(lastAlert(), nullptr);
        // The index names the market server entry being edited; -1 says there is none, and these
        // rows must leave it so.
        EXPECT_EQ(screen->curSelIndex(), -1);
    }
    // TearDown does not reset the balancer, so an address left here would give the next test an
    // extra first row.
    ServerBalance::Instance().managerServerAddr.clear();
}

TEST_F(DiagnosticsScreenTest, EditorOpensOnTheMarketServersEntryAndSavesNothingWithoutOne)
{
    NetDataComm* comm = NetDataComm::Instance();
    comm->serverAddrlist = {server(QStringLiteral("10.5.5.5"), 7100), server(QStringLiteral("127.0.0.1"), 7000)};
    screen->loadData();
    screen->selectRow(screen->rowOf(SoftwareInfomation::RowRole::MarketServer));
    ASSERT_NE(lastAlert(), nullptr);
    EXPECT_EQ(lastAlert()->title(), QStringLiteral("服务器信息设置"));
    EXPECT_EQ(screen->curSelIndex(), 1);
    EXPECT_EQ(screen->txtAddress()->text(), QStringLiteral("127.0.0.1"));
    uitest::drain(10);
    hometest::saveScreenshot(render(), QStringLiteral("quote_diagnostics_editor"));
    closeAlerts();

    // A current server outside the list: the row opens nothing, and a save
    // without an entry changes nothing.
    comm->serverAddrlist = {server(QStringLiteral("10.5.5.5"), 7100)};
    screen->loadData();
    screen->selectRow(screen->rowOf(SoftwareInfomation::RowRole::MarketServer));
    EXPECT_EQ(lastAlert(), nullptr);
    screen->txtAddress()->setText(QStringLiteral("10.6.6.6"));
    screen->txtPort()->setText(QStringLiteral("7200"));
    screen->saveServerEdit();
    uitest::drain();
    EXPECT_EQ(lastAlert(), nullptr);
    // Called directly, past the check and the confirmation, so applyServer itself has to refuse
    // when no entry is chosen.
    screen->applyServer(QStringLiteral("10.6.6.6"), 7200);
    EXPECT_EQ(comm->serverAddr, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(comm->serverAddrlist.size(), 1);
}

TEST_F(DiagnosticsScreenTest, ServerChangeIsCheckedConfirmedAndForgetsThePassword)
{
    // A saved password is planted so that keeping it after 取消 and losing it after 确定 can both be
    // seen.
    engine()->reg_username = QByteArrayLiteral("demo");
    engine()->reg_userpws = QByteArrayLiteral("demo123");
    struct Bad {
        QString address;
        QString port;
    };
    // Choosing the row sets the entry to 0, and closing the alert keeps it. The saves below depend
    // on that entry.
    screen->selectRow(screen->rowOf(SoftwareInfomation::RowRole::MarketServer));
    ASSERT_EQ(screen->curSelIndex(), 0);
    closeAlerts();
    // Each case spoils one part and keeps the other good: a host with a space and an exclamation
    // mark, a port above 65535, port 0, and an empty host.
    for (const Bad& bad : {Bad{QStringLiteral("bad host!"), QStringLiteral("7001")},
                           Bad{QStringLiteral("10.1.1.1"), QStringLiteral("70000")},
                           Bad{QStringLiteral("10.1.1.1"), QStringLiteral("0")},
                           Bad{QString(), QStringLiteral("7001")}}) {
        SCOPED_TRACE(qPrintable(bad.address + u':' + bad.port));
        screen->txtAddress()->setText(bad.address);
        screen->txtPort()->setText(bad.port);
        screen->saveServerEdit();
        uitest::drain();
        EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("服务器地址或端口无效")});
        closeAlerts();
    }
    EXPECT_EQ(NetDataComm::Instance()->serverAddr, QStringLiteral("127.0.0.1"));

    screen->txtAddress()->setText(QStringLiteral("quotes.example.com"));
    screen->txtPort()->setText(QStringLiteral("7001"));
    screen->saveServerEdit();
    uitest::drain();
    ASSERT_NE(lastAlert(), nullptr);
    // The answer is passed straight to the screen, so the alert itself is still taken down by
    // closeAlerts.
    screen->clickedButtonAtIndex(*lastAlert(), 1);  // 取消
    closeAlerts();
    EXPECT_EQ(NetDataComm::Instance()->serverAddr, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(engine()->reg_userpws, QByteArrayLiteral("demo123"));

    // The fields still hold the new host and port, so saving again brings up the same question.
    screen->saveServerEdit();
    uitest::drain();
    screen->clickedButtonAtIndex(*lastAlert(), 0);  // 确定
    closeAlerts();
    EXPECT_EQ(NetDataComm::Instance()->serverAddr, QStringLiteral("quotes.example.com"));
    EXPECT_EQ(NetDataComm::Instance()->serverPort, 7001);
    // No loadData is called here: applying the server has to rebuild the rows itself.
    EXPECT_EQ(screen->listArray().first(), QStringLiteral("当前行情服务器:quotes.example.com:7001"));
    EXPECT_TRUE(engine()->reg_userpws.isEmpty()) << "no saved password goes to the new server";
}

TEST_F(DiagnosticsScreenTest, PortFieldStopsAtFiveCharacters)
{
    // The limit is on the length after the edit, which is the old length less the replaced
    // characters plus the new ones. Adding to 7000 gives 4 + 1 = 5 and passes, adding to 70001
    // gives 6 and is refused, and deleting its last character gives 4 and passes.
    TextField& port = *screen->txtPort();
    port.setText(QStringLiteral("7000"));
    EXPECT_TRUE(screen->shouldChangeCharacters(port, 4, 0, QStringLiteral("1")));
    port.setText(QStringLiteral("70001"));
    EXPECT_FALSE(screen->shouldChangeCharacters(port, 5, 0, QStringLiteral("1")));
    EXPECT_TRUE(screen->shouldChangeCharacters(port, 4, 1, QString()));
}

} // namespace

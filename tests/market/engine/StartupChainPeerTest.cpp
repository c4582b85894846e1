// The whole start-up chain against the loopback market peer: management
// server, server list, switch to the market server, interface texts, broker
// list, then market login, index quotes and login statistics in one group.
//
// The application shell is played by a small driver that sends the chain's
// requests stage by stage and raises the launch progress from the answers,
// as the real shell does.

#include "market/engine/DataEngine.h"
#include "platform/Bundle.h"
#include "platform/Documents.h"
#include "platform/PlistStore.h"
#include "platform/SecretStore.h"
#include "trade/core/TradeDataEngine.h"
#include "util/Util.h"

#include "EngineTestSupport.h"
#include "peers/PeerProcess.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QJsonArray>

namespace {

// Stage logic of the launch: which requests go out from a stage on, and
// which answer raises the stage.
class StartupDriver : public qnvtest::RecordingMarketApp, public DataEngineOberverInterface {
public:
    StartupDriver() { startup = true; }

    void requestInitInfoAgain(int stage) override
    {
        RecordingMarketApp::requestInitInfoAgain(stage);
        DataEngine* engine = DataEngine::Instance();
        NetDataComm* comm = NetDataComm::Instance();
        if (!startup)
            return;
        if (stage <= 3)
            engine->requestServerlist(0);
        if (comm->bInitStatus)
            return;
        if (stage <= 5)
            engine->requestUITextInfo(0, 0, 0);
        if (stage <= 6)
            engine->requestDelegageInfo1003(short(TradeDataEngine::Instance()->QSCRC.toInt()));
        engine->beginGroupPack();
        engine->requestUserL2Login(engine->vaild_userid > 0 ? engine->vaild_userid : 0,
                                   QString::fromUtf8(engine->reg_mobilephone),
                                   QString::fromUtf8(engine->reg_username),
                                   QString::fromUtf8(engine->reg_userpws));
        engine->requestIndex();
        engine->endGroupPack();
    }

    void raise(int stage)
    {
        if (startup && progress < stage)
            setProgFlag(stage);
    }

    void responseServerList(int) override
    {
        DataEngine* engine = DataEngine::Instance();
        NetDataComm* comm = NetDataComm::Instance();
        if (startup && !engine->loginnews.isNull())
            raise(4);
        if (comm->bInitStatus) {
            comm->aysncSock->EndInstance();
            comm->isCreatNewSockCtx = true;
            comm->aysncSock->clearServerInfo();
            comm->InitSockServerList();
            comm->bInitStatus = false;
            if (startup)
                requestInitInfoAgain(progress);
        }
    }
    void responseUITextInfo(int) override
    {
        if (!DataEngine::Instance()->uiTextString.isEmpty())
            raise(6);
    }
    void responseDelegateInfo1003() override { raise(7); }
    void responseIndex() override
    {
        NetDataComm::Instance()->bInitStatus = false;
        raise(10);
        indexAnswered = true;
    }
    void responseNewMobileLogin() override
    {
        NetDataComm::Instance()->bInitStatus = false;
        raise(10);
        loginAnswered = true;
    }
    void responseServerTime() override { serverTimeAnswered = true; }

    bool indexAnswered = false;
    bool loginAnswered = false;
    bool serverTimeAnswered = false;
};

class StartupChainPeerTest : public ::testing::Test {
protected:
    PeerProcess peer;
    StartupDriver shell;
    std::shared_ptr<SecretStore::MemoryBackend> secrets = std::make_shared<SecretStore::MemoryBackend>();

    void SetUp() override
    {
        DataEngine::resetInstance();
        TradeDataEngine::resetInstance();
        qnvtest::removeEngineFiles();
        ASSERT_TRUE(peer.start(QStringLiteral("market_peer.py"),
                               {QStringLiteral("--trade-address"), QStringLiteral("127.0.0.1:17001")}))
            << qPrintable(peer.errorString());
        qputenv("QNV_MANAGE_SERVERS", QByteArray("127.0.0.1:") + QByteArray::number(peer.port(QStringLiteral("manage"))));
        SecretStore::setBackendForTesting(secrets);
        setMarketApplication(&shell);
    }

    void TearDown() override
    {
        DataEngine::resetInstance();
        TradeDataEngine::resetInstance();
        setMarketApplication(nullptr);
        SecretStore::setBackendForTesting(nullptr);
        qunsetenv("QNV_MANAGE_SERVERS");
        qnvtest::removeEngineFiles();
        peer.stop();
    }

    // A market user saved by an earlier run: name in user.plist, password in
    // the secret store.
    void saveMarketUser()
    {
        const QString version = Bundle::mainBundle().infoString(QStringLiteral("CFBundleShortVersionString"));
        const QVariantMap user{
            {QStringLiteral("Name"), QStringLiteral("demo")},
            {QStringLiteral("Pwd"), QString()},
            {QStringLiteral("Phone"), QStringLiteral("13800000000")},
            {QStringLiteral("DeviceID"), QStringLiteral("8866a1b2c3d4e5f6123")},
            {QStringLiteral("SaveUserName"), true},
            {QStringLiteral("AutoLogin"), true},
            {QStringLiteral("verNo"), version},
        };
        ASSERT_TRUE(PlistStore::writeFile(Util::getFilePath(QStringLiteral("user.plist")), user, true));
        secrets->entries.insert(
            SecretStore::MemoryBackend::entryName(DataEngineSettings::kMarketSecretService, QStringLiteral("Pwd/demo")),
            QStringLiteral("demo123"));
    }

    DataEngine* startEngine()
    {
        DataEngine* engine = DataEngine::Instance();
        engine->observer->attachObserver(&shell, false);
        NetDataComm::Instance()->InitTimer();
        return engine;
    }
};

} // namespace

TEST_F(StartupChainPeerTest, ChainRunsFromTheManagementServerToTheLoggedInMarketServer)
{
    saveMarketUser();
    DataEngine* engine = startEngine();
    NetDataComm* comm = NetDataComm::Instance();
    ASSERT_TRUE(comm->bInitStatus);  // no saved market servers yet
    EXPECT_EQ(QString::fromUtf8(engine->reg_username), QStringLiteral("demo"));

    shell.requestInitInfoAgain(shell.progress);
    ASSERT_TRUE(qnvtest::waitUntil([&] { return shell.indexAnswered && shell.loginAnswered; }))
        << qPrintable(shell.calls.join(u'\n'));

    const int marketPort = peer.port(QStringLiteral("market"));
    // Server lists: market servers saved and chosen, trading server handed over.
    ASSERT_FALSE(comm->serverAddrlist.isEmpty());
    EXPECT_EQ(comm->serverAddrlist.first().port, marketPort);
    EXPECT_EQ(comm->serverAddr, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(comm->serverPort, marketPort);
    EXPECT_FALSE(comm->bInitStatus);
    ASSERT_EQ(engine->wtserverAddrlist.size(), 1);
    EXPECT_EQ(engine->wtserverAddrlist.first().port, 17001);
    EXPECT_EQ(TradeDataEngine::Instance()->wtserverPort, 17001);
    EXPECT_TRUE(QFile::exists(Util::getFilePath(QStringLiteral("RankServerInfo.plist"))));
    EXPECT_FALSE(engine->loginnews.isEmpty());

    // Market login: session id, user rights.
    EXPECT_EQ(comm->cur_sessionid, 0xF1E2D3C4B5A69788ULL);
    EXPECT_TRUE(engine->isSuccessLogin);
    ASSERT_TRUE(engine->userpower);
    EXPECT_TRUE(engine->userpower->isPowerValid(0));
    EXPECT_FALSE(engine->userpower->isPowerValid(7));  // expired right

    // Index quotes and server time.
    EXPECT_EQ(engine->indexlist.size(), 5);
    ASSERT_TRUE(qnvtest::waitUntil([&] { return shell.serverTimeAnswered; }));
    EXPECT_EQ(engine->nYear, 2024);
    EXPECT_EQ(engine->nMonth, 3);
    EXPECT_EQ(engine->nDay, 15);

    // Interface text and broker list, saved to their files.
    ASSERT_TRUE(qnvtest::waitUntil([&] { return shell.progress == 10 && !TradeDataEngine::Instance()->QSInformation.isEmpty(); }));
    EXPECT_FALSE(engine->uiTextString.isEmpty());
    EXPECT_EQ(TradeDataEngine::Instance()->QSInformation.size(), 2);
    EXPECT_EQ(TradeDataEngine::Instance()->QSCRC, QStringLiteral("2024"));
    EXPECT_TRUE(QFile::exists(Util::getFilePath(QStringLiteral("QSList.stk"))));
    EXPECT_TRUE(QFile::exists(Util::getFilePath(QStringLiteral("QSCRC.stk"))));

    // What the peer saw: the login carried the saved user and a password of
    // the right length (never its text), and the login statistics went out.
    const QJsonObject stats = peer.stats();
    const QJsonArray logins = stats.value(QStringLiteral("logins")).toArray();
    ASSERT_FALSE(logins.isEmpty());
    const QJsonObject login = logins.last().toObject();
    EXPECT_EQ(login.value(QStringLiteral("username")).toString(), QStringLiteral("demo"));
    EXPECT_EQ(login.value(QStringLiteral("password_len")).toInt(), 7);
}

TEST_F(StartupChainPeerTest, WrongPasswordLeavesNoSession)
{
    saveMarketUser();
    secrets->entries.insert(
        SecretStore::MemoryBackend::entryName(DataEngineSettings::kMarketSecretService, QStringLiteral("Pwd/demo")),
        QStringLiteral("wrong"));
    DataEngine* engine = startEngine();
    shell.requestInitInfoAgain(shell.progress);
    ASSERT_TRUE(qnvtest::waitUntil([&] { return shell.loginAnswered && shell.indexAnswered; }));
    EXPECT_EQ(NetDataComm::Instance()->cur_sessionid, 0u);
    EXPECT_FALSE(engine->isSuccessLogin);
    EXPECT_EQ(shell.progress, 10);
}

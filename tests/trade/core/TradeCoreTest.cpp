/*
 * Checks three pieces of the trading core through their public calls: the two fixed-size texts of
 * PROTECTOR, the settings WTConfigLoader reads from property lists, and how TradeDataEngine picks
 * its server. The state behind them outlives a single test: PROTECTOR's texts, the main bundle and
 * the engine instance are shared by the whole process. The two fixtures therefore reset the bundle
 * or the engine both before and after a test. The loader tests write their lists into a temporary
 * directory first and construct the loader only afterwards.
 */
#include "trade/core/PROTECTOR.h"
#include "trade/core/TradeDataEngine.h"
#include "trade/core/WTConfigLoader.h"

#include "platform/Bundle.h"
#include "platform/PlistStore.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>

namespace {

TEST(ProtectorTest, DefaultsAndLayout)
{
    // Other values go in first, so the checks below show setDefaults replacing them and not just
    // an untouched initial state.
    PROTECTOR::setRow("3");
    PROTECTOR::setMinutes("30");
    PROTECTOR::setDefaults();
    EXPECT_EQ(PROTECTOR::row(), QByteArray("8"));
    EXPECT_EQ(PROTECTOR::minutes(), QByteArray("10"));

    const QByteArray all = PROTECTOR::bytes();
    ASSERT_EQ(all.size(), 40);
    // Zero-terminated texts at 0 and 20, the rest zero-filled.
    QByteArray expected(40, '\0');
    expected[0] = '8';
    expected[20] = '1';
    expected[21] = '0';
    EXPECT_EQ(all, expected);
}

TEST(ProtectorTest, LongTextKeepsNineteenBytesAndItsTerminator)
{
    PROTECTOR::setDefaults();
    // 24 characters go in and 19 stay: the field has 20 bytes, and the last one, at offset 19, is
    // kept for the terminating zero. Without it the row would run on into the minutes at offset
    // 20.
    PROTECTOR::setRow("123456789012345678901234");
    EXPECT_EQ(PROTECTOR::row(), QByteArray("1234567890123456789"));
    const QByteArray all = PROTECTOR::bytes();
    EXPECT_EQ(all.at(19), '\0');
    // The neighbouring field is untouched.
    EXPECT_EQ(PROTECTOR::minutes(), QByteArray("10"));
    // The texts are shared, so the long row is not left behind for later tests.
    PROTECTOR::setDefaults();
}

class WTConfigLoaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        Bundle::mainBundle().resetForTesting();
        Bundle::mainBundle().setResourcePath(dir.path());
    }
    // Runs before dir is destroyed, so the shared bundle is reset while its directory still
    // exists.
    void TearDown() override { Bundle::mainBundle().resetForTesting(); }

    void writeInfo(const QVariantMap& info)
    {
        ASSERT_TRUE(PlistStore::writeFile(dir.filePath(QStringLiteral("Info.plist")), info, true));
        // Reset and path are repeated after the write, in the same order as in SetUp, so that
        // nothing the bundle may hold from before can answer for the new list.
        Bundle::mainBundle().resetForTesting();
        Bundle::mainBundle().setResourcePath(dir.path());
    }

    // gtest builds a new fixture object for each test, so every test has its own directory,
    // deleted along with the fixture.
    QTemporaryDir dir;
};

TEST_F(WTConfigLoaderTest, ReadsTheInformationDictionaryAsItStands)
{
    writeInfo({{QStringLiteral("APPNAME"), QStringLiteral("朔衡证券手机版")},
               {QStringLiteral("QSNAME"), QStringLiteral("朔衡证券")},
               {QStringLiteral("QSFLAG"), QStringLiteral("0088")},
               {QStringLiteral("MultipleTransactions"), true}});
    WTConfigLoader loader;
    EXPECT_EQ(loader.hasAPPNAME(), QStringLiteral("朔衡证券手机版"));
    EXPECT_EQ(loader.hasQSNAME(), QStringLiteral("朔衡证券"));
    EXPECT_EQ(loader.hasQSFLAG(), QStringLiteral("0088"));  // leading zeros kept
    EXPECT_TRUE(loader.hasMultipleTransactions());
    EXPECT_FALSE(loader.hasMultipleServer());                // absent reads as NO
    // No build-specific list: still made, nothing configured.
    EXPECT_TRUE(loader.configData.isEmpty());
    EXPECT_FALSE(loader.getConfigOfKey(QStringLiteral("anything")).isValid());
}

TEST_F(WTConfigLoaderTest, MissingKeysReadAsNothing)
{
    // Both values have an unexpected type: a number where a text is wanted reads as null, while
    // the text YES still counts as true.
    writeInfo({{QStringLiteral("QSFLAG"), 88}, {QStringLiteral("MultipleServer"), QStringLiteral("YES")}});
    WTConfigLoader loader;
    EXPECT_TRUE(loader.hasAPPNAME().isNull());
    EXPECT_TRUE(loader.hasQSFLAG().isNull());  // not a text
    EXPECT_TRUE(loader.hasMultipleServer());
    // The path is built from QSFLAG, so without a usable flag there is none.
    EXPECT_TRUE(loader.filePath().isNull());
}

TEST_F(WTConfigLoaderTest, LoadsTheBuildSpecificList)
{
    writeInfo({{QStringLiteral("QSFLAG"), QStringLiteral("8866")}});
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("8866")));
    // The flag names both the directory and the start of the file name, so both must follow the
    // 8866 written above.
    ASSERT_TRUE(PlistStore::writeFile(dir.filePath(QStringLiteral("8866/8866QnvIphone-Info.plist")),
                                      QVariantMap{{QStringLiteral("iconLayout"), QStringLiteral("grid")}}, true));
    WTConfigLoader loader;
    EXPECT_EQ(loader.filePath(), dir.filePath(QStringLiteral("8866/8866QnvIphone-Info.plist")));
    EXPECT_EQ(loader.getConfigOfKey(QStringLiteral("iconLayout")).toString(), QStringLiteral("grid"));
}

class TradeDataEngineTest : public ::testing::Test {
protected:
    void SetUp() override { TradeDataEngine::resetInstance(); }
    void TearDown() override { TradeDataEngine::resetInstance(); }
};

TEST_F(TradeDataEngineTest, StartsEmptyWithoutBrokerChecksumOrOwnList)
{
    TradeDataEngine* trade = TradeDataEngine::Instance();
    EXPECT_TRUE(trade->QSCRC.isNull());
    // Having no list is a state of its own, distinct from a list that is present but empty.
    EXPECT_FALSE(trade->MineQSArray.has_value());
    EXPECT_TRUE(trade->MobileAccountArray.isEmpty());
    EXPECT_TRUE(trade->QSInformation.isEmpty());
    ASSERT_TRUE(trade->aysncSock);
    EXPECT_TRUE(trade->aysncSock->serverList().empty());
}

TEST_F(TradeDataEngineTest, TakesTheLastServerAndRepointsTheSocketClient)
{
    TradeDataEngine* trade = TradeDataEngine::Instance();
    // Cleared by hand, so that the check after the call shows InitSockServerList raising it.
    trade->isCreatNewSockCtx = false;
    trade->InitSockServerList({{QStringLiteral("10.0.0.1"), 7001}, {QStringLiteral("trade.example.com"), 7002}});
    EXPECT_EQ(trade->wtserverAddr, QStringLiteral("trade.example.com"));
    EXPECT_EQ(trade->wtserverPort, 7002);
    EXPECT_TRUE(trade->isCreatNewSockCtx);
    auto servers = trade->aysncSock->serverList();
    ASSERT_EQ(servers.size(), 1u);
    EXPECT_EQ(servers[0].address, QStringLiteral("trade.example.com"));
    EXPECT_EQ(servers[0].port, 7002);

    // A second list replaces the client's server, it does not add to it.
    trade->InitSockServerList({{QStringLiteral("10.0.0.9"), 7009}});
    servers = trade->aysncSock->serverList();
    ASSERT_EQ(servers.size(), 1u);
    EXPECT_EQ(servers[0].address, QStringLiteral("10.0.0.9"));
}

TEST_F(TradeDataEngineTest, EmptyOrUnusableListKeepsThePreviousServer)
{
    TradeDataEngine* trade = TradeDataEngine::Instance();
    trade->InitSockServerList({{QStringLiteral("10.0.0.1"), 7001}});
    trade->InitSockServerList({});
    EXPECT_EQ(trade->wtserverAddr, QStringLiteral("10.0.0.1"));
    // A port that does not fit 16 bits, or a broken host, is never taken.
    trade->InitSockServerList({{QStringLiteral("10.0.0.2"), 70000}, {QStringLiteral("bad host"), 80}});
    // Each entry above fails for one reason only: 70000 exceeds 65535 behind a good address, and
    // port 80 is fine but its host contains a space.
    EXPECT_EQ(trade->wtserverAddr, QStringLiteral("10.0.0.1"));
    EXPECT_EQ(trade->wtserverPort, 7001);
}

TEST_F(TradeDataEngineTest, NoServerYetLeavesTheSocketClientAlone)
{
    TradeDataEngine* trade = TradeDataEngine::Instance();
    trade->isCreatNewSockCtx = false;
    trade->InitSockServerList({});
    EXPECT_TRUE(trade->wtserverAddr.isNull());
    // With no address held and none offered, the flag keeps the false set above.
    EXPECT_FALSE(trade->isCreatNewSockCtx);
}

} // namespace

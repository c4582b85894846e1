// The home screen against the loopback peers: its timed refreshes reach the
// market peer at the timers' intervals (fake clock), its list fills from the
// peer's answer, and the stock-list configuration from the web peer is
// taken only when it is usable.

#include "HomeTestSupport.h"

#include "market/engine/DataEngine.h"
#include "peers/MarketServerFile.h"
#include "peers/PeerProcess.h"
#include "platform/Timer.h"
#include "ui/home/MainPageMinuteViewController.h"
#include "ui/lists/MainPageSelfSelListViewEX.h"
#include "util/Util.h"

#include "TestSupport.h"

#include <QtCore/QFile>
#include <QtCore/QThread>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>

using namespace hometest;

namespace {

class HomePeerTest : public HomeTest {
protected:
    void SetUp() override
    {
        HomeTest::SetUp();
        ASSERT_TRUE(market.start(QStringLiteral("market_peer.py"))) << qPrintable(market.errorString());
        ASSERT_TRUE(web.start(QStringLiteral("web_peer.py"))) << qPrintable(web.errorString());
        ASSERT_TRUE(qnvtest::saveMarketServer(market));
        qputenv("QNV_NEWS_SITE", QStringLiteral("http://127.0.0.1:%1").arg(web.port(QStringLiteral("http"))).toUtf8());
        DataEngine::resetInstance();
        NetDataComm::Instance()->bInitStatus = false;
        registerHomeScreens();
    }
    void TearDown() override
    {
        clock.reset();
        HomeTest::TearDown();
        qunsetenv("QNV_NEWS_SITE");
        qnvtest::forgetMarketServer();
        QFile::remove(Util::getFilePath(QStringLiteral("StockListConfigM.plist")));
        market.stop();
        web.stop();
    }
    void startFakeClock(QnvMainScreenController* home)
    {
        clock = std::make_unique<FakeClock>();
        DataEngine::Instance()->InitTimer();
        home->saveCurDistance();
    }
    int marketPackets(int type)
    {
        const QJsonObject stats = market.stats();
        return stats.value(QStringLiteral("ports")).toObject().value(QStringLiteral("market")).toObject()
            .value(QStringLiteral("packets")).toObject().value(QString::number(type)).toInt();
    }
    int configRequests()
    {
        int n = 0;
        for (const QString& path : web.servedPaths())
            n += path.startsWith(QStringLiteral("/wap/data/qs/bk/bkinfo2.json")) ? 1 : 0;
        return n;
    }
    // Waits (real time) until nothing is pending on the market connection.
    // The connection's own delayed calls (reconnection attempts) run on the
    // fake clock too, so while waiting it moves with the real time; the
    // waits are short next to the timers' 15-second periods.
    bool settle(bool answered = true)
    {
        return waitFor([answered] {
            return answered ? qnvtest::marketIdle() : NetDataComm::Instance()->requestQueue.isEmpty();
        });
    }
    bool waitFor(const std::function<bool()>& done)
    {
        return qnvtest::waitKeepingUp(done, [this](double seconds) {
            if (clock)
                clock->advance(seconds);
        });
    }

    PeerProcess market;
    PeerProcess web;
    std::unique_ptr<FakeClock> clock;
};

// The minutes of a security chosen in the home list, lost on the link:
// the mini chart's spinner turns until the market connection gives the
// request up (its pending entry expires), not for ever.
TEST_F(HomePeerTest, TheMiniChartsSpinnerEndsWithItsMinutesRequest)
{
    QnvMainScreenController* home = QnvViewControllerMgr::Instance()->homeScreen();
    ASSERT_NE(home, nullptr);
    show();
    home->sendAction(home->topBtnArray().at(8));  // 1001, the ranking
    ASSERT_TRUE(qnvtest::waitUntil([&] { return home->listRowView()->getTableRowCount() > 1; }));
    ASSERT_TRUE(settle());
    ASSERT_TRUE(market.set({{QStringLiteral("answers"), QJsonObject{{QStringLiteral("2942"), QJsonValue()}}}}));
    clock = std::make_unique<FakeClock>();
    const auto passes = hometest::runExpiryPasses();
    const int asked = marketPackets(2942);
    // The chart shows the first row's security.
    home->minuteViewController()->setStk_code(QString(DataEngine::Instance()->stk_code));
    // The second row: another security.
    home->onClicked(nullptr, QVariant::fromValue(home->listRowView()->rows().at(1)));
    EXPECT_TRUE(home->activityView()->isAnimating());
    ASSERT_TRUE(waitFor([&] { return marketPackets(2942) > asked; }));
    hometest::expectSpinnerEndsWithItsRequest(*clock, *home->activityView());
}

TEST_F(HomePeerTest, TimerFourRefreshesTheListAtItsInterval)
{
    QnvMainScreenController* home = QnvViewControllerMgr::Instance()->homeScreen();
    ASSERT_NE(home, nullptr);
    show();
    home->sendAction(home->topBtnArray().at(8));  // 1001, the ranking
    ASSERT_TRUE(qnvtest::waitUntil([&] { return home->listRowView()->getTableRowCount() > 0; }))
        << "the peer's rows reach the home list";
    ASSERT_TRUE(settle());
    const int first = marketPackets(2955);
    ASSERT_GE(first, 1);
    // From here the engine's timers run on a fake clock; the connection
    // keeps moving bytes in real time.
    startFakeClock(home);
    // t4 = 15.4 s, and a refresh wants more than t4 since the screen was
    // shown: the tick at 15.4 s is not late enough, the one at 30.8 s is ...
    clock->advance(16.0);
    ASSERT_TRUE(settle());
    EXPECT_EQ(marketPackets(2955), first);
    clock->advance(15.0);
    EXPECT_TRUE(waitFor([&] { return marketPackets(2955) == first + 1; }));
    ASSERT_TRUE(settle());
    // ... and from then on every tick of timer 4 refreshes.
    clock->advance(15.4);
    EXPECT_TRUE(waitFor([&] { return marketPackets(2955) == first + 2; }));
    ASSERT_TRUE(settle());
    clock->advance(5.0);
    ASSERT_TRUE(settle());
    EXPECT_EQ(marketPackets(2955), first + 2);

    // Covered by another screen: no list refresh.
    navigation()->pushViewController(new FakeScreen(QStringLiteral("other")), false);
    uitest::drain();
    clock->advance(31);
    ASSERT_TRUE(settle());
    EXPECT_EQ(marketPackets(2955), first + 2);
}

TEST_F(HomePeerTest, TimerSevenAsksForTheIndexesAndBacksOffTheRefusedLogin)
{
    DataEngine* engine = DataEngine::Instance();
    engine->reg_username = QByteArrayLiteral("demo");
    engine->reg_userpws = QByteArrayLiteral("demo123");
    // The server answers every login without a session (result 10).
    ASSERT_TRUE(market.set(
        {{QStringLiteral("login"), QJsonObject{{QStringLiteral("result"), 10}, {QStringLiteral("session_id"), 0}}}}));
    QnvMainScreenController* home = QnvViewControllerMgr::Instance()->homeScreen();
    show();
    engine->requestIndex();  // opens the connection in real time
    ASSERT_TRUE(qnvtest::waitUntil([&] { return marketPackets(2207) > 0; }));
    ASSERT_TRUE(settle());
    // Only the index timer acts here: a list refresh just before its tick
    // would find the connection busy and defer the index request.
    home->listRowView()->setIsShowSelfSelList(false);
    startFakeClock(home);
    const int indexes = marketPackets(2207);
    const int logins = marketPackets(2936);
    // t7 = 15.7 s, due at 0.95 of it: each tick asks for the indexes ...
    for (int tick = 1; tick <= 6; ++tick) {
        clock->advance(15.7);
        ASSERT_TRUE(settle());
    }
    EXPECT_TRUE(waitFor([&] { return marketPackets(2207) >= indexes + 6; })) << marketPackets(2207) - indexes;
    // ... while the login that brings no session goes out again after
    // 15.7, 31.4 and 62.8 s waits, not on every tick.
    const int retries = marketPackets(2936) - logins;
    EXPECT_GE(retries, 2);
    EXPECT_LE(retries, 3);
    EXPECT_GT(home->loginRetryDelay(), engine->t7);

    // A kept name whose password is not known (the secret store did not
    // hand it back): the retry goes without the name, never with it alone.
    engine->reg_userpws.clear();
    const int before = marketPackets(2936);
    for (int tick = 0; tick < 12 && marketPackets(2936) == before; ++tick) {
        clock->advance(15.7);
        ASSERT_TRUE(settle());
    }
    ASSERT_GT(marketPackets(2936), before);
    const QJsonArray sent = market.stats().value(QStringLiteral("logins")).toArray();
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_EQ(sent.last().toObject().value(QStringLiteral("username")).toString(), QString());
    EXPECT_EQ(sent.last().toObject().value(QStringLiteral("password_len")).toInt(), 0);
}

TEST_F(HomePeerTest, ConfigurationFromTheWebPeerAndItsWrongVariants)
{
    QnvMainScreenController* home = QnvViewControllerMgr::Instance()->homeScreen();
    show();
    DataEngine* engine = DataEngine::Instance();
    ASSERT_TRUE(qnvtest::waitUntil([&] {
        return engine->stocklistConfigDic && engine->stocklistConfigDic->contains(QStringLiteral("zdph"));
    })) << "the configuration requested when the screen was built";
    const QVariantMap good = *engine->stocklistConfigDic;
    const QString saved = Util::getFilePath(QStringLiteral("StockListConfigM.plist"));
    ASSERT_TRUE(QFile::exists(saved));
    const QByteArray savedBytes = [&] {
        QFile f(saved);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();

    NetDataComm::Instance()->tunables.jsonTimeoutMs = 1000;
    const QStringList variants = {QStringLiteral("not_array"), QStringLiteral("empty_array"),
                                  QStringLiteral("missing_keys"), QStringLiteral("wrong_types"),
                                  QStringLiteral("entries_wrong"), QStringLiteral("slow")};
    for (const QString& variant : variants) {
        QJsonObject set;
        if (variant == u"slow")
            set.insert(QStringLiteral("delay_ms"), 3000);  // longer than the time-out
        else
            set.insert(QStringLiteral("variant"), variant);
        ASSERT_TRUE(web.set(set)) << qPrintable(variant);
        const int before = configRequests();
        home->requestStockListConfig();
        ASSERT_TRUE(qnvtest::waitUntil([&] { return configRequests() > before; })) << qPrintable(variant);
        // The answer (or the time-out) is handled and the entry leaves.
        ASSERT_TRUE(qnvtest::waitUntil([] {
            for (const auto& entry : NetDataComm::Instance()->requestObserver) {
                if (entry->reqId == QnvMainScreenController::kStockListConfigReqType)
                    return false;
            }
            return true;
        })) << qPrintable(variant);
        uitest::drain();
        EXPECT_EQ(*engine->stocklistConfigDic, good) << qPrintable(variant);
        QFile f(saved);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), savedBytes) << qPrintable(variant);
        web.control({{QStringLiteral("cmd"), QStringLiteral("reset")}, {QStringLiteral("data"), true}});
    }
}

} // namespace

namespace {

TEST_F(HomePeerTest, PanelListFillsFromThePeerAndIsDrawn)
{
    QnvMainScreenController* home = QnvViewControllerMgr::Instance()->homeScreen();
    show();
    home->sendAction(home->topBtnArray().at(8));  // 1001, the ranking
    ASSERT_TRUE(qnvtest::waitUntil([&] { return home->listRowView()->getTableRowCount() == 10; }));
    MainPageSelfSelListViewEX* list = home->listRowView();
    const QList<StockList>& rows = DataEngine::Instance()->stocklistlist;
    EXPECT_EQ(list->rows().first()->name, rows.first().name);
    EXPECT_EQ(DataEngine::Instance()->stk_code, rows.first().code) << "the first row became the current security";
    ASSERT_TRUE(qnvtest::waitUntil([] { return DataEngine::Instance()->securityminvallist != nullptr; }))
        << "and its minutes were asked for";
    uitest::drain();
    // The panel is not in the screen's view; render it on its own.
    ScrollView* panel = home->mWebViewScrollView();
    const QImage image = panel->renderToImage(2.0);
    ASSERT_EQ(image.width(), 640);
    saveScreenshot(image, QStringLiteral("home_panel_with_peer_data"));
}

} // namespace

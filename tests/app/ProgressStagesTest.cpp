// The launch progress from the servers' answers (MainBGView), the start-up
// request chain per stage, and MainBGView's jobs on the timer ticks.

#include "AppTestSupport.h"

#include "platform/Clock.h"
#include "platform/Timer.h"

using namespace apptest;

namespace {

class ProgressStagesTest : public AppFixture {
protected:
    DataEngine* engine() { return DataEngine::Instance(); }
    DataEngineObserver& observers() { return *DataEngine::Instance()->observer; }
};

// Rights where right n is held and valid until the year 2099.
std::unique_ptr<UserPower> rightsWith(int n)
{
    auto power = std::make_unique<UserPower>();
    power->login_power = quint64(1) << n;
    for (int i = 0; i <= n; ++i) {
        UserPowerItem item;
        item.beginyear = 2000;
        item.beginmonth = 1;
        item.beginday = 1;
        item.endyaer = 2099;
        item.endmonth = 12;
        item.endday = 31;
        power->powerlist.append(item);
    }
    return power;
}

} // namespace

TEST_F(ProgressStagesTest, AnswersRaiseTheStageOnlyUpwardsWhileLaunching)
{
    enum Answer { ServerListWithNews, ServerListWithoutNews, UIText, EmptyUIText, Brokers, Index, Login };
    struct Case {
        const char* name;
        Answer answer;
        int from;
        int expected;
    };
    const Case cases[] = {
        {"server list with news from 2", ServerListWithNews, 2, 4},
        {"server list with news from 5", ServerListWithNews, 5, 5},
        {"server list without news", ServerListWithoutNews, 2, 2},
        {"interface text from 4", UIText, 4, 6},
        {"interface text from 7", UIText, 7, 7},
        {"empty interface text", EmptyUIText, 4, 4},
        {"broker list from 6", Brokers, 6, 7},
        {"broker list from 8", Brokers, 8, 8},
        {"index from 0", Index, 0, 10},
        {"market login from 4", Login, 4, 10},
    };
    Qnv_IphoneAppDelegate* d = launch();
    // Answers are shown to the observers with the engine's fields already
    // filled, as the engine does.
    for (const Case& c : cases) {
        d->setProgFlag(c.from);
        d->news = QString();
        d->alertTipInfo.clear();
        NetDataComm::Instance()->bInitStatus = false;
        switch (c.answer) {
        case ServerListWithNews:
        case ServerListWithoutNews:
            engine()->loginnews = c.answer == ServerListWithNews ? QStringLiteral("今日新闻") : QString();
            observers().fireServerList(0);
            break;
        case UIText:
        case EmptyUIText:
            engine()->uiTextString = c.answer == UIText
                                         ? QStringLiteral("<card title=\"欢迎\"><p>\n正文内容\n</p></card>")
                                         : QString();
            observers().fireUITextInfo(0);
            break;
        case Brokers:
            observers().fireDelegateInfo1003();
            break;
        case Index:
            observers().fireIndex();
            break;
        case Login:
            observers().fireNewMobileLogin();
            break;
        }
        EXPECT_EQ(d->progFlag(), c.expected) << c.name;
        if (c.answer == ServerListWithNews) {
            EXPECT_EQ(d->news, QStringLiteral("今日新闻")) << c.name;
        }
        if (c.answer == UIText) {
            EXPECT_EQ(d->alertTipInfo, (QStringList{QStringLiteral("欢迎"), QStringLiteral("正文内容")})) << c.name;
        }
        EXPECT_TRUE(d->bInit());
    }
}

TEST_F(ProgressStagesTest, AnswersAfterTheLaunchChangeNothing)
{
    Qnv_IphoneAppDelegate* d = launch();
    d->setProgFlag(10);
    d->progressRun();
    ASSERT_FALSE(d->bInit());
    for (int from : {2, 3, 7}) {
        d->setProgFlag(from);
        engine()->loginnews = QStringLiteral("新闻");
        observers().fireServerList(0);
        observers().fireIndex();
        observers().fireDelegateInfo1003();
        observers().fireNewMobileLogin();
        EXPECT_EQ(d->progFlag(), from);
        EXPECT_TRUE(d->news.isNull());
    }
}

TEST_F(ProgressStagesTest, ServerListEndsTheManagementPhaseAndResumesTheChain)
{
    Qnv_IphoneAppDelegate* d = launch();
    NetDataComm* comm = NetDataComm::Instance();
    comm->bInitStatus = true;
    comm->serverAddrlist = {ServerInfo{QStringLiteral("127.0.0.1"), 9}};
    d->bAnnouncement = true;
    d->setProgFlag(2);
    engine()->loginnews = QStringLiteral("新闻");
    clearQueue();
    observers().fireServerList(0);
    EXPECT_FALSE(comm->bInitStatus);
    EXPECT_TRUE(comm->isCreatNewSockCtx);
    EXPECT_EQ(d->progFlag(), 4);
    // Resumed at stage 4: no second server list.
    EXPECT_EQ(queuedTypes(), (QList<int>{2954, 1003, 2936, 2207, 3000}));

    // A later server-list answer outside the phase touches nothing.
    clearQueue();
    comm->isCreatNewSockCtx = false;
    observers().fireServerList(0);
    EXPECT_FALSE(comm->isCreatNewSockCtx);
    EXPECT_TRUE(queuedTypes().isEmpty());
}

TEST_F(ProgressStagesTest, ChainSendsFromTheStageOn)
{
    struct Case {
        int stage;
        bool firstRun;
        bool managementPhase;
        QList<int> types;
    };
    const QList<Case> cases = {
        {0, true, false, {1000, 2954, 1003, 2936, 2207, 3000}},
        {0, false, false, {1000, 1003, 2936, 2207, 3000}},
        {0, true, true, {1000}},
        {4, true, false, {2954, 1003, 2936, 2207, 3000}},
        {5, true, false, {2954, 1003, 2936, 2207, 3000}},
        {6, true, false, {1003, 2936, 2207, 3000}},
        {7, true, false, {2936, 2207, 3000}},
        // Fallen back to the management servers at a later stage: the
        // server list again, or the launch would wait for ever.
        {4, false, true, {1000}},
        {6, true, true, {1000}},
    };
    Qnv_IphoneAppDelegate* d = launch();
    for (const Case& c : cases) {
        clearQueue();
        d->bAnnouncement = c.firstRun;
        NetDataComm::Instance()->bInitStatus = c.managementPhase;
        d->requestInitInfoAgain(c.stage);
        EXPECT_EQ(queuedTypes(), c.types) << "stage " << c.stage << (c.firstRun ? " first run" : "")
                                          << (c.managementPhase ? " management phase" : "");
    }
    // After the launch the chain sends nothing more.
    d->setProgFlag(10);
    d->progressRun();
    clearQueue();
    NetDataComm::Instance()->bInitStatus = false;
    d->requestInitInfoAgain(0);
    EXPECT_TRUE(queuedTypes().isEmpty());
    // But a connection that lost its market servers asks for them again.
    NetDataComm::Instance()->bInitStatus = true;
    d->requestInitInfoAgain(10);
    EXPECT_EQ(queuedTypes(), QList<int>{1000});
}

TEST_F(ProgressStagesTest, LoginStatisticsCarryTheNetworkType)
{
    Qnv_IphoneAppDelegate* d = launch();
    NetDataComm* comm = NetDataComm::Instance();
    comm->bInitStatus = false;
    const struct {
        int networkType;
        bool proxy;
        qint32 expected;
    } cases[] = {{1, false, 2}, {1, true, 2}, {0, true, 1}, {0, false, 0}};
    for (const auto& c : cases) {
        comm->nNetWorkType = c.networkType;
        comm->isProxyEnalbe = c.proxy;
        clearQueue();
        d->requestInitInfoAgain(7);
        QByteArray stats;
        for (const QueuedPacket& p : queuedPackets()) {
            if (p.type == 3000)
                stats = p.body;
        }
        ASSERT_GE(stats.size(), 4);
        const QByteArray tail = stats.right(4);
        const qint32 netType = qint32(quint8(tail[0]) | (quint8(tail[1]) << 8) | (quint8(tail[2]) << 16)
                                      | (quint32(quint8(tail[3])) << 24));
        EXPECT_EQ(netType, c.expected) << "type " << c.networkType << " proxy " << c.proxy;
        EXPECT_EQ(stats.sliced(1, 2), QByteArray("\x68\x00", 2)) << "sub-item 104";
    }
}

TEST_F(ProgressStagesTest, RefusedTokenGoesAgainTenSecondsLater)
{
    FakeClock clock;
    Qnv_IphoneAppDelegate* d = launch();
    Q_UNUSED(d);
    engine()->deviceToken = QStringLiteral("token-1");
    engine()->tokenSendStatus = 0;
    clearQueue();
    observers().fireUniversalCommonInterface(306, 3001);
    clock.advance(10.5);
    EXPECT_TRUE(queuedPushSubTypes().isEmpty()) << "the token was taken";

    engine()->tokenSendStatus = 3;
    observers().fireUniversalCommonInterface(306, 3001);
    observers().fireUniversalCommonInterface(307, 3001);
    clock.advance(9.9);
    EXPECT_TRUE(queuedPushSubTypes().isEmpty());
    clock.advance(0.2);
    EXPECT_EQ(queuedPushSubTypes(), QList<int>{306});
}

TEST_F(ProgressStagesTest, StockPoolPollNeedsRightSwitchAndAnnouncementsDone)
{
    FakeClock clock;
    launch();
    DataEngine* e = engine();
    e->InitTimer();
    Timer* timer6 = e->updatetimer(6);
    ASSERT_NE(timer6, nullptr);
    NetDataComm* comm = NetDataComm::Instance();
    comm->isbusy = true;

    struct Case {
        const char* name;
        int right;  // -1: no rights at all
        bool alertSwitch;
        bool bulletinDone;
        bool queued;
    };
    const Case cases[] = {
        {"no rights", -1, true, true, false},
        {"without right 11", 10, true, true, false},
        {"switch off", 11, false, true, false},
        {"announcements pending", 11, true, false, false},
        {"all set", 11, true, true, true},
    };
    for (const Case& c : cases) {
        e->attachRequestList.clear();
        e->userpower = c.right < 0 ? nullptr : rightsWith(c.right);
        e->isEntureAlert = c.alertSwitch;
        e->isBulletinAlert = c.bulletinDone;
        observers().fireUpdate(*timer6);
        observers().fireUpdate(*timer6);
        EXPECT_EQ(e->attachRequestList.count(2952), c.queued ? 1 : 0) << c.name;
    }
}

TEST_F(ProgressStagesTest, UsageReportSendsAndEmptiesTheUsageList)
{
    FakeClock clock;
    launch();
    DataEngine* e = engine();
    e->nTimeVal = 300;
    e->InitTimer();
    Timer* timer8 = e->updatetimer(8);
    ASSERT_NE(timer8, nullptr);
    e->addOperationItem(1001, 100, QStringLiteral("SH600000"));
    e->sendDataTotal = 1000;
    e->recvDataTotal = 24;
    clearQueue();
    observers().fireUpdate(*timer8);
    QList<int> subs;
    for (const QueuedPacket& p : queuedPackets()) {
        if (p.type == 3000)
            subs.append(p.subType());
    }
    EXPECT_EQ(subs, QList<int>{103});
    EXPECT_TRUE(e->accountCommList.isEmpty());
    EXPECT_EQ(e->sendDataTotal.load() + e->recvDataTotal.load(), 0u);

    // Another timer's tick is not a report.
    clearQueue();
    observers().fireUpdate(*e->updatetimer(1));
    EXPECT_TRUE(queuedTypes().isEmpty());
}

// The engine object itself: refresh timers, device identifier, dates and
// addresses, deferred requests and the usage log.

#include "market/engine/DataEngine.h"
#include "platform/Clock.h"
#include "platform/PlistStore.h"
#include "platform/Timer.h"
#include "util/Util.h"

#include "EngineTestSupport.h"

#include <gtest/gtest.h>

using qnvtest::EngineFixture;
using qnvtest::queuedTypes;

namespace {

// Adds a reader for the saved user settings to the shared engine fixture. The tests act on the
// engine directly and check its public fields, the recorded callbacks, the queued request types or
// the settings file.
class DataEngineCoreTest : public EngineFixture {
protected:
    QVariantMap userFile() const
    {
        // A failed read becomes an empty map, so a later key lookup gives a default value and the
        // test fails on its expectation.
        return PlistStore::readFile(Util::getFilePath(QStringLiteral("user.plist"))).value_or(QVariant()).toMap();
    }
};

} // namespace

TEST_F(DataEngineCoreTest, TimersTickAtTheirIntervalsOnceTheServerListIsInstalled)
{
    FakeClock clock;
    DataEngine* e = engine();
    NetDataComm::Instance()->bInitStatus = false;
    e->InitTimer();
    struct Case {
        int timer;
        double interval;
    } cases[] = {{1, 15.1}, {2, 5.2}, {3, 15.3}, {4, 15.4}, {5, 1801.5}, {6, 61.6}, {7, 15.7}, {9, 300.0}};
    for (const Case& c : cases) {
        ASSERT_NE(e->updatetimer(c.timer), nullptr) << c.timer;
        EXPECT_NEAR(e->updatetimer(c.timer)->timeInterval(), c.interval, 1e-4) << c.timer;
    }
    EXPECT_EQ(e->updatetimer(8), nullptr);  // nTimeVal 0: no usage-report timer

    // Over 16 s: timer 2 three times (5.2, 10.4, 15.6), timers 1, 3, 4 and 7 once.
    clock.advance(16.0);
    // 3 + 4 = 7 ticks. Timers 5, 6 and 9 have intervals of over a minute and are not due yet.
    EXPECT_EQ(recorder.countNamed(QStringLiteral("Update")), 7);
    ASSERT_NE(recorder.lastTimer, nullptr);
    EXPECT_EQ(e->timerIndex(*recorder.lastTimer), 7);  // at 15.7 s, after timer 2's third tick

    // Ticks during the management-server phase are dropped.
    recorder.clear();
    NetDataComm::Instance()->bInitStatus = true;
    // This spans 16 s to 36 s, in which timer 2 alone would be due at 20.8, 26.0 and 31.2 s. The
    // silence therefore comes from the flag and not from a lack of due timers.
    clock.advance(20.0);
    EXPECT_TRUE(recorder.calls.isEmpty());

    // Timer 8 follows the server-list interval, 0.81 s after it.
    e->nTimeVal = 300;
    // The interval must be set before this call: 300 + 0.81 gives the 300.81 s expected below.
    e->startUsageReportTimer();
    ASSERT_NE(e->updatetimer(8), nullptr);
    EXPECT_NEAR(e->updatetimer(8)->timeInterval(), 300.81, 1e-6);

    e->InvalidTimer();
    for (int n = 1; n <= 9; ++n)
        EXPECT_EQ(e->updatetimer(n), nullptr);
}

TEST_F(DataEngineCoreTest, ChangingARefreshIntervalRestartsItsTimerAndSavesIt)
{
    FakeClock clock;
    DataEngine* e = engine();
    e->InitTimer();
    e->t2 = 3.0f;
    e->changeTimertime(e->updatetimer(2), 3.0f);
    // The timer is looked up again by its number, because a restart may replace the object that
    // the earlier pointer named.
    ASSERT_NE(e->updatetimer(2), nullptr);
    // 3.0 is exact as a float, so no tolerance is needed here, unlike values such as 15.1.
    EXPECT_DOUBLE_EQ(e->updatetimer(2)->timeInterval(), 3.0);
    EXPECT_FLOAT_EQ(userFile().value(QStringLiteral("Timer2")).toFloat(), 3.0f);

    // Any other timer changes nothing.
    Timer* five = e->updatetimer(5);
    e->changeTimertime(five, 9.0f);
    // The same pointer and the old interval together show that the timer was neither replaced nor
    // retimed.
    EXPECT_EQ(e->updatetimer(5), five);
    EXPECT_NEAR(five->timeInterval(), 1801.5, 1e-4);
}

TEST_F(DataEngineCoreTest, DeviceIdentifierIsCreatedOnceWithTheBrokerCode)
{
    DataEngine* e = engine();
    // The getter does not create an identifier; it stays empty until setDeviceID() has run.
    EXPECT_TRUE(e->getCurrentDeviceID().isEmpty());
    const QString id = e->setDeviceID();
    EXPECT_EQ(id.size(), 19);
    EXPECT_TRUE(id.startsWith(QString::number(e->flag.toInt())));
    EXPECT_EQ(e->setDeviceID(), id);
    EXPECT_EQ(e->getCurrentDeviceID(), id);

    // A long saved identifier is cut to 19 characters by the getter only.
    QVariantMap user = userFile();
    // The entry is added to the map just read, so the other saved settings survive the rewrite.
    // The text has 25 characters, of which the getter drops the last six.
    user.insert(QStringLiteral("DeviceID"), QStringLiteral("1234567890123456789012345"));
    ASSERT_TRUE(PlistStore::writeFile(Util::getFilePath(QStringLiteral("user.plist")), user, true));
    EXPECT_EQ(e->getCurrentDeviceID(), QStringLiteral("1234567890123456789"));
    EXPECT_EQ(e->setDeviceID(), QStringLiteral("1234567890123456789012345"));

    const QString uuid = DataEngine::getUUIDString();
    EXPECT_EQ(uuid.size(), 12);
    EXPECT_FALSE(uuid.contains(u'-'));
}

TEST_F(DataEngineCoreTest, TimeKeyAndAddressHelpers)
{
    FakeClock clock(QDateTime(QDate(2014, 3, 2), QTime(9, 7, 0)));
    DataEngine* e = engine();
    e->nYear = 2014;
    e->nMonth = 3;
    e->nDay = 2;
    // Year, month, day and hour are joined without zero padding: 2014, 3, 2 and 9 give 2014329.
    EXPECT_EQ(e->getServerTimeMinuteModNVal(5), QStringLiteral("2014329") + QStringLiteral("5"));

    QString host, port;
    // The split is at the last colon, so a host may itself contain colons.
    DataEngine::readStringAddress(u"a:b:80", &host, &port);
    EXPECT_EQ(host, QStringLiteral("a:b"));
    EXPECT_EQ(port, QStringLiteral("80"));

    EXPECT_TRUE(e->checkUseKeytimeInURL(QString()));
    EXPECT_TRUE(e->checkUseKeytimeInURL(e->m_strMainPageURL));
    EXPECT_FALSE(e->checkUseKeytimeInURL(QStringLiteral("http://example.org/other.html")));
}

TEST_F(DataEngineCoreTest, DeferredTypesGoOutOnceWithTheNextGroup)
{
    DataEngine* e = engine();
    // Emptied so that queuedTypes() lists only what this test causes.
    NetDataComm::Instance()->requestQueue.clear();
    e->addRequestPackage(2207);
    e->addRequestPackage(2207);
    e->addRequestPackage(3001);  // no deferred request: dropped
    // A repeated type is stored once. A type without a deferred request is still accepted here and
    // falls away only when the list is sent.
    EXPECT_EQ(e->attachRequestList, (QList<int>{2207, 3001}));
    e->beginGroupPack();
    e->attachRequest();
    e->endGroupPack();
    EXPECT_TRUE(e->attachRequestList.isEmpty());
    EXPECT_EQ(queuedTypes(), QList<int>{2207});
}

TEST_F(DataEngineCoreTest, DeferredLoginWithoutASavedUserSendsEmptyTexts)
{
    DataEngine* e = engine();
    NetDataComm::Instance()->requestQueue.clear();
    e->nLoginStatus = 0;
    e->addRequestPackage(2936);
    // No group is opened here, yet the login is still queued. Sending it moves the login status
    // from 0 to 2.
    e->attachRequest();
    EXPECT_EQ(e->nLoginStatus, 2);
    EXPECT_EQ(queuedTypes(), QList<int>{2936});
}

TEST_F(DataEngineCoreTest, UsageLogKeepsOneItemPerFunction)
{
    DataEngine* e = engine();
    e->addOperationItem(1003, 93005, QStringLiteral("SH600000"));
    e->addOperationItem(1001, 93010, QString());
    e->addOperationItem(1003, 93020, QStringLiteral("SZ000001"));
    e->addOperationItem(1003, 93030, QStringLiteral("SH000001"));
    ASSERT_EQ(e->accountCommList.size(), 2);
    // The result is a position in the list, with -1 for a function that has no item. Zero
    // therefore means found.
    EXPECT_EQ(e->isExistFuncId(1003), 0);
    EXPECT_EQ(e->isExistFuncId(1099), -1);
    const subType103Item& item = e->accountCommList.first();
    // The three calls for 1003 share one item: the count adds up, while time and stock code are
    // overwritten by the latest call. The item also keeps its first place in the list.
    EXPECT_EQ(item.usetimes, 3);
    EXPECT_EQ(item.time, 93030);
    EXPECT_EQ(item.stkCode, QStringLiteral("SH000001"));
}

TEST_F(DataEngineCoreTest, RequestAgainResumesTheChainAtTheCurrentStage)
{
    engine();
    // The stage is set before the request, which must hand the same number back to the
    // application.
    app.progress = 6;
    NetDataComm::Instance()->initialRequest();
    EXPECT_EQ(app.initInfoAgainStages, QList<int>{6});
}

TEST_F(DataEngineCoreTest, TrafficCountersSplitByNetworkKind)
{
    DataEngine* e = engine();
    NetDataComm::Instance()->nNetWorkType = 1;
    // InitTimer() follows each change of network kind, and this order is kept for both halves of
    // the test. Kind 1 counts as wifi and kind 0 as not wifi.
    e->InitTimer();
    e->appendSendData(100);
    e->appendRecvData(50);
    NetDataComm::Instance()->nNetWorkType = 0;
    e->InitTimer();
    e->appendSendData(7);
    // The total spans both kinds, 100 + 7, so the second InitTimer() call does not reset the
    // counters.
    EXPECT_EQ(e->sendDataTotal.load(), 107u);
    EXPECT_EQ(e->recvDataTotal.load(), 50u);
    EXPECT_EQ(e->wifi_sendDataTotal.load(), 100u);
    EXPECT_EQ(e->notwifi_sendDataTotal.load(), 7u);
    EXPECT_EQ(e->wifi_recvDataTotal.load(), 50u);
}

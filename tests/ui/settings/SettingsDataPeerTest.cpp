// The settings that move data, against the loopback market peer: the
// self-selected list by user name (2912) with every result, the time-out
// prompt on a fake clock and late answers; data clearing per row with the
// process end replaced; the refresh rates and their timers; the server
// site's file and flag and the next start that honours them.

#include "SettingsTestSupport.h"

#include "market/engine/DataEngine.h"
#include "platform/Clock.h"
#include "platform/PlistStore.h"
#include "platform/ui/Label.h"
#include "trade/core/PROTECTOR.h"
#include "trade/core/TradeDataEngine.h"
#include "trade/core/TradeSavedFiles.h"
#include "trade/core/WTAccountManager.h"
#include "ui/settings/RefreshRateSettings.h"
#include "ui/settings/SelectHost.h"
#include "util/Util.h"

#include <QtTest/QTest>

using namespace settingstest;

namespace {

// Drives the settings screens by tapping rows and pressing buttons, then compares what the user
// sees with the engine's state, the requests the peer counted and the files, defaults and secrets
// left behind. The helpers here log in by writing engine fields, open the self-selected list
// settings and turn one 2912 operation into its final alert text. The data clearing tests extend
// this fixture with a full set of saved data, so that each cleared or kept item can be observed.
// Several tests stand in for a new program start by resetting the singletons and asking for their
// instances again, so the order of resets and checks matters.
class SettingsDataPeerTest : public SettingsTest {
protected:
    // Sends nothing: it just fills in the credentials that the screens look for. A wrong password
    // therefore shows up when the peer answers a 2912 request, not here.
    void logInLocally(const QString& password = accounttest::kPassword)
    {
        engine()->reg_username = accounttest::kUser.toUtf8();
        engine()->reg_userpws = password.toUtf8();
    }
    // The self-selected list settings (list 102) over a new menu.
    UITableViewBaseController* openSelfSelSettings(SystemSettingsController*& menu)
    {
        // The menu goes back to the caller through the reference, also when it is null. Callers
        // assert the returned list first, which covers the menu as well.
        menu = openMenu();
        if (!menu)
            return nullptr;
        menu->loadSelfSelStock();
        uitest::drain();
        return topList();
    }
    QString alertAfter2912(const std::function<void()>& act, int answers)
    {
        // Taken before the action, because the peer's count runs on through the test: with 3
        // packets seen and 2 expected, the wait is for 5.
        const int before = packetsSeen(2912);
        act();
        // The packets come first, then the alert. The progress prompt is an alert too and begins
        // with "正在", so it has to be skipped or it would be taken for the result.
        if (!waitForPackets(2912, before + answers) || !waitFor([] { return lastAlert() != nullptr
                                                                     && !lastAlert()->message().startsWith(QStringLiteral("正在")); }))
            return QStringLiteral("<none>");
        return lastAlert()->message();
    }
};

TEST_F(SettingsDataPeerTest, SelfSelectedListOperationsReportEachResult)
{
    // The upload needs a stock that can be recognised when the list comes back; the last check of
    // the test looks for this one.
    engine()->selfselstocklist = {QStringLiteral("SZ399001")};
    SystemSettingsController* menu = nullptr;
    UITableViewBaseController* list = openSelfSelSettings(menu);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->itemCount(), 3);
    shot(QStringLiteral("settings-selfsel-list"));

    // Not logged in: the login prompt, nothing sent.
    tapRow(list->uitable(), 1);
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("登录用户才可使用该功能, 请登录")});
    closeAlerts();
    EXPECT_EQ(packetsSeen(2912), 0);

    // The order matters: the upload in the first case gives the download in the second something
    // to fetch. Row 0 synchronises, which takes a download and then an upload, hence two packets.
    // The last two cases are refused for a wrong password and an unknown user, and must show the
    // server's reason.
    const struct {
        int row;
        QString user;
        QString password;
        int requests;  // 2912 packets the operation sends
        QString message;
    } cases[] = {
        {1, accounttest::kUser, accounttest::kPassword, 1, QStringLiteral("自选股已成功上传至服务器！")},
        {2, accounttest::kUser, accounttest::kPassword, 1, QStringLiteral("自选股已成功下载至本地！")},
        {0, accounttest::kUser, accounttest::kPassword, 2, QStringLiteral("自选股已成功同步至服务器！")},
        {1, accounttest::kUser, QStringLiteral("wrong"), 1, QStringLiteral("自选股上传至服务器失败! \n错误信息:密码错误")},
        {2, QStringLiteral("nobody"), QStringLiteral("x"), 1, QStringLiteral("自选股下载至本地失败! \n错误信息:不存在该用户")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        engine()->reg_username = c.user.toUtf8();
        engine()->reg_userpws = c.password.toUtf8();
        EXPECT_EQ(alertAfter2912([&] { tapRow(list->uitable(), c.row); }, c.requests), c.message);
        // By the time the result is on screen the operation must be over, so that the next case
        // starts from an idle menu.
        EXPECT_EQ(menu->syncType(), SystemSettingsController::kSyncNone);
        closeAlerts();
    }
    // What went up came down again.
    EXPECT_TRUE(engine()->selfselstocklist.contains(QStringLiteral("SZ399001")));
}

TEST_F(SettingsDataPeerTest, SilentServerTimesOutAndLateAnswersAreIgnoredButMergesStillRun)
{
    // Without credentials the tap would bring the login prompt and no request would go out.
    logInLocally();
    SystemSettingsController* menu = nullptr;
    UITableViewBaseController* list = openSelfSelSettings(menu);
    ASSERT_TRUE(list);
    // A null answer keeps the peer silent on 2912 while it still records the request, so
    // packetsSeen() can tell that the upload went out.
    ASSERT_TRUE(setPeer({{QStringLiteral("answers"), QJsonObject{{QStringLiteral("2912"), QJsonValue()}}}}));
    FakeClock clock;
    // Fake time moves only as far as the request takes to go out.
    double elapsed = 0;
    // Polls for the packet total and moves the fake clock 0.05 s per pass, so that delayed sending
    // can run. The time used is kept in "elapsed", which the time-out arithmetic below depends on.
    const auto advanceUntil = [&](int packets) {
        return waitFor([&] {
            if (packetsSeen(2912) >= packets)
                return true;
            // After about one fake second the clock stands still and the polling goes on in real
            // time. A slow machine thus cannot use up the operation's time-out while the packet is
            // on its way.
            if (elapsed < 1.0) {
                clock.advance(0.05);
                elapsed += 0.05;
            }
            return false;
        });
    };
    tapRow(list->uitable(), 1);
    ASSERT_TRUE(advanceUntil(1));
    ASSERT_TRUE(menu->alertSync() && menu->alertSync()->isAlertVisible());
    EXPECT_EQ(menu->alertSync()->message(), QStringLiteral("正在处理,请稍后..."));
    EXPECT_EQ(menu->syncType(), SystemSettingsController::kSyncUpload);
    shot(QStringLiteral("settings-sync-waiting"));
    // Takes off the time already spent, to stop 0.1 s before the time-out. With 0.2 s elapsed it
    // advances by the time-out less 0.3 s; the next step of 0.2 s then ends 0.1 s past it.
    clock.advance(SystemSettingsController::kSyncTimeoutSeconds - elapsed - 0.1);
    EXPECT_EQ(menu->alertSync()->message(), QStringLiteral("正在处理,请稍后..."));
    clock.advance(0.2);
    EXPECT_EQ(menu->alertSync()->message(), QStringLiteral("操作已超时,请检查网络状态"));
    // The time-out text is itself temporary: the prompt closes without a tap and the menu goes
    // idle, which is the state the late answers below must meet.
    clock.advance(SystemSettingsController::kSyncCloseSeconds);
    uitest::drain();
    EXPECT_FALSE(menu->alertSync() && menu->alertSync()->isAlertVisible());
    EXPECT_EQ(menu->syncType(), SystemSettingsController::kSyncNone);

    // Late answers: an upload's brings no alert; the download half of a
    // synchronisation still merges and uploads.
    engine()->selStk_Result = 0;
    // The peer stays silent, so late answers are simulated by calling the handler directly: 1 is
    // the upload's answer, 2 the download's.
    menu->responseNameSelfSel(1);
    uitest::drain();
    EXPECT_TRUE(alertMessages().isEmpty());
    // The two lists differ, so a merge can be told from a replacement: both codes must be in the
    // list afterwards.
    engine()->selfselstocklist = {QStringLiteral("SZ399001")};
    engine()->selfselstocklisttmp = {QStringLiteral("SH600000")};
    menu->responseNameSelfSel(2);
    // Gives advanceUntil() its full second of fake time again. The total to reach is 2: the upload
    // that timed out and the one that follows the merge.
    elapsed = 0;
    ASSERT_TRUE(advanceUntil(2));
    EXPECT_EQ(lastRequest(2912).value(QStringLiteral("operation")).toInt(), 1);
    EXPECT_TRUE(engine()->selfselstocklist.contains(QStringLiteral("SH600000")));
    EXPECT_TRUE(engine()->selfselstocklist.contains(QStringLiteral("SZ399001")));
    EXPECT_TRUE(alertMessages().isEmpty());
}

// ----- data clearing

class DataClearingTest : public SettingsDataPeerTest {
protected:
    static inline const QString kMobileUser = QStringLiteral("13800000000");
    static inline const QString kBroker = QStringLiteral("测试证券");

    // Saves something for every kind of data the clearing rows deal with. One test also calls it
    // again by hand between its cases, so it must work after a TearDown().
    void SetUp() override
    {
        SettingsDataPeerTest::SetUp();
        // Saved data of both sides.
        engine()->selfselstocklist = {QStringLiteral("SH600000")};
        engine()->historystocklist = {QStringLiteral("SZ000001")};
        engine()->saveSelfSelStockData();
        engine()->savHistoryData();
        // The name set here is also the one under which the market password is stored below.
        logInLocally();
        engine()->vaild_userid = 10086;
        engine()->storeMarketPassword(accounttest::kUser, accounttest::kPassword);
        TradeDataEngine* trade = TradeDataEngine::Instance();
        MobileAccountList user;
        user.mobile = kMobileUser;
        user.password = QStringLiteral("123456");
        user.qsname = kBroker;
        trade->MobileAccountArray = {user};
        trade->entrustName = kBroker;
        // Must follow the account and broker assignments, since it saves what they hold; the
        // mobile user's password ends up in the secret store under broker and mobile number.
        trade->savedFiles().save();
        WTAccount account;
        account.setAccountID(QStringLiteral("10001000"));
        ASSERT_TRUE(WTAccountManager::addNewAccount(account));
        // Differs from the default of 10, so that a return to the default can be seen.
        PROTECTOR::setMinutes("30");
        UserDefaults::standardUserDefaults().setObject(QStringLiteral("x"), QStringLiteral("QnvCurrentTrader"));
        // The secrets arrive with a delay: one market password and one mobile user password. A
        // test that cleared earlier could miss an entry still to be written.
        ASSERT_TRUE(waitFor([this] { return secrets->entries.size() == 2; }));
    }

    // Gives null if the menu does not open or another kind of screen is on top, so callers can
    // assert on the list alone.
    SimpleListTableViewC* openClearing(SystemSettingsController*& menu)
    {
        menu = openMenu();
        if (!menu)
            return nullptr;
        tapRow(menu->menuTable(), 1);
        return dynamic_cast<SimpleListTableViewC*>(topList());
    }
    // Looks for the entry by its name and does not compare the password. The key is built from the
    // same broker and mobile number that SetUp() saved.
    bool hasTradeSecret() const
    {
        return secrets->entries.contains(SecretStore::MemoryBackend::entryName(
            TradeSavedFiles::kTradeSecretService, TradeSavedFiles::mobileAccountSecretKey(kBroker, kMobileUser)));
    }
    bool hasMarketSecret() const
    {
        return secrets->entries.contains(SecretStore::MemoryBackend::entryName(
            DataEngine::kMarketSecretService, DataEngine::marketPasswordKey(accounttest::kUser)));
    }
};

TEST_F(DataClearingTest, EscapeAndCancelClearNothing)
{
    SystemSettingsController* menu = nullptr;
    SimpleListTableViewC* list = openClearing(menu);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->itemCount(), 3);
    shot(QStringLiteral("settings-clearing-list"));
    // Rows 0 and 1 are refused with Escape, row 2 with the "取消" button, so both ways out are
    // covered.
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        tapRow(list->uitable(), row);
        AlertView* confirm = menu->alertClearData();
        ASSERT_TRUE(confirm && confirm->isAlertVisible());
        EXPECT_EQ(confirm->buttonTitleAtIndex(0), QStringLiteral("确定"));
        EXPECT_EQ(confirm->buttonTitleAtIndex(1), QStringLiteral("取消"));
        if (row == 0)
            shot(QStringLiteral("settings-clearing-confirm"));
        // Escape answers "取消" although "确定" stands in the cancel place.
        if (row == 2)
            press(confirm, 1);
        else
            QTest::keyClick(Screen::main().hostWidget(), Qt::Key_Escape);
        uitest::drain();
        EXPECT_FALSE(confirm && confirm->isAlertVisible());
        // A refused confirmation must not leave a row marked as done in the list's state.
        EXPECT_TRUE(list->stateDictionary().values().indexOf(true) < 0);
    }
    EXPECT_EQ(engine()->selfselstocklist.size(), 1);
    EXPECT_EQ(engine()->historystocklist.size(), 1);
    EXPECT_EQ(TradeDataEngine::Instance()->MobileAccountArray.size(), 1);
    EXPECT_TRUE(hasTradeSecret());
    EXPECT_TRUE(exits.isEmpty());
}

TEST_F(DataClearingTest, EachRowClearsWhatItSaysAndTheNextStartFindsTheDefaults)
{
    // Row 0 covers the lists, row 1 the trading data, row 2 both and the market user. Each flag is
    // checked in both directions, so a row that clears too much fails as well as one that clears
    // too little.
    const struct {
        int row;
        bool lists;    // self-selected and recent lists emptied
        bool trading;  // trading data gone and the process ended
        bool user;     // market user forgotten
    } cases[] = {{0, true, false, false}, {1, false, true, false}, {2, true, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        // The test framework runs SetUp() once per test, while each case needs the full saved data
        // again. The first case uses the framework's own SetUp().
        if (c.row > 0) {
            TearDown();
            SetUp();
        }
        exits.clear();
        SystemSettingsController* menu = nullptr;
        SimpleListTableViewC* list = openClearing(menu);
        ASSERT_TRUE(list);
        tapRow(list->uitable(), c.row);
        press(menu->alertClearData(), 0);
        // Clearing trading data ends with the replaced process exit, which can be waited for. The
        // lists-only row has no such event, so the event loop is simply drained.
        if (c.trading)
            ASSERT_TRUE(waitFor([this] { return !exits.isEmpty(); }));
        else
            uitest::drain(10);
        // Exactly one exit with code 0, or none at all.
        EXPECT_EQ(exits, c.trading ? QList<int>{0} : QList<int>{});
        EXPECT_EQ(engine()->selfselstocklist.isEmpty(), c.lists);
        EXPECT_EQ(engine()->historystocklist.isEmpty(), c.lists);
        // On disk while the application runs on: a crash brings no list back.
        if (c.lists) {
            // A missing or unreadable file gives an invalid QVariant, which differs from an empty
            // list. The check therefore passes only once both files have been written with empty
            // lists.
            EXPECT_TRUE(waitFor([] {
                const auto saved = [](const char* file) {
                    return PlistStore::readFile(Util::getFilePath(QString::fromLatin1(file))).value_or(QVariant());
                };
                return saved("selfselfile.stk") == QVariant(QVariantList())
                    && saved("Histroyfile.stk") == QVariant(QVariantList());
            })) << "the emptied lists were not written";
        }
        EXPECT_EQ(hasTradeSecret(), !c.trading);
        EXPECT_EQ(hasMarketSecret(), !c.user);
        EXPECT_EQ(WTAccountManager::getAccountList().isEmpty(), c.trading);
        EXPECT_EQ(UserDefaults::standardUserDefaults().objectForKey(QStringLiteral("QnvCurrentTrader")).isValid(),
                  !c.trading);
        if (c.user) {
            EXPECT_TRUE(engine()->reg_username.isEmpty());
            EXPECT_EQ(userFile().value(QStringLiteral("Name")).toString(), QString());
            EXPECT_EQ(userFile().value(QStringLiteral("userid")).toInt(), 0);
        }
        // Only the rows that end the process go on to the simulated next start.
        if (!c.trading)
            continue;
        // The next start: no saved mobile user, the idle time-out at 10.
        DataEngine::resetInstance();
        TradeDataEngine::resetInstance();
        // Set to 30 again after the resets, so that the 10 found below must come from the new
        // start and not from the clearing before it.
        PROTECTOR::setMinutes("30");
        DataEngine::Instance();
        uitest::drain();
        EXPECT_TRUE(TradeDataEngine::Instance()->MobileAccountArray.isEmpty());
        EXPECT_EQ(PROTECTOR::minutes(), QByteArray("10"));
        // Row 1 must find its saved stock again after the restart, row 2 an empty list.
        EXPECT_EQ(c.lists, engine()->selfselstocklist.isEmpty());
    }
}

// ----- refresh rates

TEST_F(SettingsDataPeerTest, RefreshRatesRestartOnlyTheChangedTimers)
{
    // The timers must exist before their intervals are read for the later comparison.
    engine()->InitTimer();
    const double before[] = {engine()->updatetimer(1)->timeInterval(), engine()->updatetimer(2)->timeInterval(),
                             engine()->updatetimer(3)->timeInterval()};
    SystemSettingsController* menu = openMenu();
    ASSERT_TRUE(menu);
    menu->runRow(SystemSettingsController::Row::RefreshRate);
    uitest::drain();
    auto* rates = topAs<RefreshRateSettings>();
    ASSERT_TRUE(rates);
    EXPECT_EQ(rates->curSettings1()->text(), QStringLiteral("15秒\n15秒"));
    EXPECT_EQ(rates->curSettings2()->text(), QStringLiteral("5秒\n15秒"));
    EXPECT_EQ(rates->picker()->selectedRowInComponent(1), 2);
    shot(QStringLiteral("settings-refresh-rates"));

    // "首页刷新率", "60秒", 保存.
    rates->picker()->selectRow(3, 0, false);
    rates->didSelectRow(*rates->picker(), 3, 0);
    rates->picker()->selectRow(4, 1, false);
    rates->didSelectRow(*rates->picker(), 4, 1);
    EXPECT_EQ(rates->curSettings2()->text(), QStringLiteral("5秒\n60秒"));
    ASSERT_TRUE(reachableBarButton(QStringLiteral("保存")));
    tap(reachableBarButton(QStringLiteral("保存")));
    EXPECT_FLOAT_EQ(engine()->t4, 60.4f);
    // The period is held as a float, so the interval is off from 60.4 by about 0.0000015 and needs
    // a tolerance. The untouched timers below are compared exactly.
    EXPECT_NEAR(engine()->updatetimer(4)->timeInterval(), 60.4, 1e-4);
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(engine()->updatetimer(k)->timeInterval(), before[k - 1]) << k;
    // The period chosen, not the float's nearest double (60.400001525878906).
    EXPECT_EQ(userFile().value(QStringLiteral("Timer4")).toDouble(), 60.4);
    shot(QStringLiteral("settings-refresh-rates-saved"));

    // A second save changes nothing; a period outside the rates leaves
    // the rate wheel where it was.
    const Timer* timer4 = engine()->updatetimer(4);
    // The same Timer object must still be there: saving an unchanged period must not replace the
    // running timer.
    tap(reachableBarButton(QStringLiteral("保存")));
    EXPECT_EQ(engine()->updatetimer(4), timer4);
    // 20.2 matches no row of the rate wheel. viewWillAppear() makes the screen take up the new
    // value; choosing that period, row 1, must then leave the rate index at 4.
    engine()->t2 = 20.2f;
    rates->viewWillAppear(false);
    rates->picker()->selectRow(4, 1, false);
    rates->didSelectRow(*rates->picker(), 4, 1);  // the list rate: 60
    rates->didSelectRow(*rates->picker(), 1, 0);
    EXPECT_EQ(rates->mRateRowIndex(), 4);
}

// ----- server site

TEST_F(SettingsDataPeerTest, SiteChoiceIsWrittenAndHonouredOnceAtTheNextStart)
{
    EXPECT_EQ(SelectHost::siteNamesForBroker(QStringLiteral("8866")),
              (QStringList{QStringLiteral("主站1"), QStringLiteral("主站2")}));
    // Set before the screen opens, because the site names depend on the broker code in this flag.
    engine()->flag = QStringLiteral("8866");
    SystemSettingsController* menu = openMenu();
    ASSERT_TRUE(menu);
    tapRow(menu->menuTable(), 5);
    auto* site = topAs<SelectHost>();
    ASSERT_TRUE(site);
    EXPECT_EQ(site->nameArray(), (QStringList{QStringLiteral("主站1"), QStringLiteral("主站2")}));
    EXPECT_EQ(site->picker()->selectedRowInComponent(0), 0);
    // The choice is stored as soon as the selection is reported, with no save button: the file
    // holds the row as text, "1", and the defaults flag becomes 2.
    site->picker()->selectRow(1, 0, false);
    site->didSelectRow(*site->picker(), 1, 0);
    shot(QStringLiteral("settings-server-site"));
    EXPECT_EQ(readWithPlistlib(QStringLiteral("selecthost.qnv")).toArray(), (QJsonArray{QStringLiteral("1")}));
    EXPECT_EQ(UserDefaults::standardUserDefaults().integerForKey(QStringLiteral("SelectHostFlag")), 2);

    // A build without an entry numbers the management servers.
    NetDataComm* comm = NetDataComm::Instance();
    // Empty entries are enough, since the names come from the positions: three servers give 0 to
    // 2. The selected row 1 comes from the choice stored above.
    comm->mangeServerArray = {ServerInfo(), ServerInfo(), ServerInfo()};
    engine()->flag = QStringLiteral("1234");
    SelectHost numbered;
    EXPECT_EQ(numbered.nameArray(),
              (QStringList{QStringLiteral("站点0"), QStringLiteral("站点1"), QStringLiteral("站点2")}));
    EXPECT_EQ(numbered.mNameRowIndex(), 1);

    // The next start of the connection takes the index and skips the saved
    // market servers once; the start after it uses them again.
    qputenv("QNV_MANAGE_SERVERS", "127.0.0.1:1,127.0.0.1:2");
    // The variable must be set before the reset, so that the new instance starts with two servers
    // and the stored index 1 is within the list.
    NetDataComm::resetInstance();
    EXPECT_EQ(NetDataComm::Instance()->mangeServerIndex, 1);
    EXPECT_TRUE(NetDataComm::Instance()->bInitStatus);
    // The flag is used up by the first start, from 2 to 0, which is why the second start below no
    // longer has bInitStatus set.
    EXPECT_EQ(UserDefaults::standardUserDefaults().integerForKey(QStringLiteral("SelectHostFlag")), 0);
    NetDataComm::resetInstance();
    EXPECT_FALSE(NetDataComm::Instance()->bInitStatus);
    // Removes the server override and builds a fresh instance, so that later tests in the same
    // process do not inherit these servers.
    qunsetenv("QNV_MANAGE_SERVERS");
    NetDataComm::resetInstance();
    NetDataComm::Instance()->bInitStatus = false;
}

} // namespace

// The trading login road against the loopback trading peer: from the
// market side's entry through the mobile verification (automatic, or on
// the verification screens) and the account login form to the menu of each
// account kind, its refusals, the branch pickers, the remembered accounts,
// the account switch, the switch of trading systems and the idle time-out.
// Every password typed or saved must stay out of the logs, the documents
// folder and the user defaults.

#include "market/net/NetDataComm.h"
#include "ui/trade-login/QSLISTController.h"

#include "TradeLoginTestSupport.h"

#include "DesktopSecretService.h"
#include "MemoryScan.h"
#include "ScramblingStore.h"
#include "platform/SecretStore.h"
#include "trade/core/TradeSavedFiles.h"
#include "trade/core/TradeSessionBuffers.h"

#include "platform/ui/KeyNavigation.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Responder.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenChange.h"

#include <QtCore/QRandomGenerator>
#include <QtCore/QScopeGuard>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>


namespace {

using namespace tradelogintest;

// Every log line of the process while a test runs.
QMutex g_logMutex;
QStringList g_log;
QtMessageHandler g_previousHandler = nullptr;

void captureLog(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    {
        QMutexLocker lock(&g_logMutex);
        g_log.append(message);
    }
    Q_UNUSED(type);
    Q_UNUSED(context);
}

TEST_F(TradeLoginPeerTest, SavedMobileUserLogsInToEachAccountKindAndReachesItsMenu)
{
    struct Case {
        const char* name;
        void (WTTradingEntry::*entryPoint)(ViewBaseController&);
        int kind;            // the form's switch as the entry leaves it
        const char* account;
        int menuSlot;
        const char* marginFlag;  // 1552 of the login
        const char* optionFlag;  // 2315 of the login
        WTAccountManager::List remembered;
        int moneyCenter;  // the wealth centre the home entry opens
    } cases[] = {
        {"ordinary", &WTTradingEntry::doChangeBussinessView, 0, "10001000", 0, "", "", WTAccountManager::List::Ordinary,
         1},
        {"margin", &WTTradingEntry::jumpToMargin, 1, "20001000", 28, "1", "", WTAccountManager::List::Margin, 2},
        {"options", &WTTradingEntry::jumpToStockOptions, 2, "30001000", 124, "", "1",
         WTAccountManager::List::StockOption, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        trade->logout();
        trade->runheartflag = false;
        navigation->setViewControllers({root}, false);
        EXPECT_EQ(trade->MoneyCenterType, 0);  // logout forgets the last kind
        (entry.*c.entryPoint)(*market);
        // The automatic mobile login: waiting alert, key exchange, 13008,
        // then the login form with the opening heartbeat.
        EXPECT_NE(alertWith(WTMobileVerifier::kWaitingText), nullptr);
        NewTradeLogin* form = loginForm();
        ASSERT_NE(form, nullptr);
        ASSERT_TRUE(waitForTop(form));
        EXPECT_EQ(alertWith(WTMobileVerifier::kWaitingText), nullptr);
        EXPECT_EQ(fieldOf(lastRequest(13008), "2002"), kMobile);
        EXPECT_TRUE(trade->runheartflag);
        // Only the account types the firm offers this user (12010): the
        // peer's accounts are all fund accounts.
        EXPECT_FALSE(lastRequest(12010).isEmpty());
        EXPECT_EQ(form->typeCodes(), QStringList{QStringLiteral("0")});
        EXPECT_EQ(form->kindControl()->selectedSegmentIndex(), c.kind);
        // 32003=1: the fixed branch with the assigned id.
        EXPECT_EQ(form->branchButton()->title(), NewTradeLogin::kFixedBranchName);
        EXPECT_EQ(form->departmentCode(), QStringLiteral("8001"));
        if (c.kind == 0) {
            // The account reads as the password under it: placeholder and text from the left.
            EXPECT_EQ(form->accountList()->textField()->textAlignment(), TextAlignment::Left);
            EXPECT_EQ(form->passwordField()->textAlignment(), TextAlignment::Left);
            saveScreenshot(navigation->view(), QStringLiteral("trade_login_form"));
        }

        submit(form, c.kind, QString::fromLatin1(c.account), kTradePassword);
        EXPECT_TRUE(form->passwordField()->text().isEmpty());  // cleared once used
        ASSERT_TRUE(waitForTop(mgr()->screenAt(c.menuSlot)));
        EXPECT_TRUE(hasTradeSession());
        EXPECT_EQ(trade->MoneyCenterType, c.moneyCenter);
        const QJsonObject login = lastRequest(11100);
        EXPECT_EQ(fieldOf(login, "1016"), QString::fromLatin1(c.account));
        EXPECT_EQ(fieldOf(login, "1005"), QStringLiteral("8001"));
        EXPECT_EQ(fieldOf(login, "1552"), QString::fromLatin1(c.marginFlag));
        EXPECT_EQ(fieldOf(login, "2315"), QString::fromLatin1(c.optionFlag));
        EXPECT_EQ(login.value(QStringLiteral("answer")).toString(), QStringLiteral("reply"));
        EXPECT_EQ(DataEngine::Instance()->currentTransactionType, c.kind);
        EXPECT_EQ(TRADE_ACCOUNT.text(10, 70), QByteArray(c.account));
        EXPECT_EQ(TRADE_ACCOUNT.text(0, 10), QByteArray("0"));
        // Remembered for its kind only, without any password.
        EXPECT_EQ(WTAccountManager::accountIDs(c.remembered), QStringList{QString::fromLatin1(c.account)});
        const QVariantMap saved = WTAccountManager::accountAt(c.remembered, 0)->encodeWithCoder();
        for (const QVariant& value : saved)
            EXPECT_NE(value.toString(), kTradePassword);
    }
}

// A step of the mobile verification whose answer the link lost (the
// account list, the account types): its waiting alert closes after the time-out,
// not before, with the notice; a late answer is not taken, and the next
// entry verifies again and reaches the login form.
TEST_F(TradeLoginPeerTest, ALostVerificationAnswerEndsItsWaitAndTheNextEntryVerifiesAgain)
{
    constexpr int kAccountList = 13008;
    constexpr int kAccountTypes = 12010;
    trade->IS_ASTOCK = true;
    for (const int function : {kAccountList, kAccountTypes}) {
        SCOPED_TRACE(function);
        navigation->setViewControllers({root}, false);
        FakeClock clock;
        set(QStringLiteral("answers"), QJsonObject{{QString::number(function), QJsonValue()}});
        const int asked = requestCount(function);
        enterTrading();
        ASSERT_TRUE(peerRead(function, asked + 1));
        expectAlertGoesAtTimeOut(clock, WTMobileVerifier::kWaitingText, WTMobileVerifier::kTimeoutSeconds);
        EXPECT_EQ(HasMobileLogin::Instance()->pendingType(), 0);
        EXPECT_EQ(tradeui::timeoutNoticesOver(navigation->view()), 1);
        EXPECT_EQ(top(), root);

        set(QStringLiteral("answers"), QJsonObject{{QString::number(function), QStringLiteral("default")}});
        clock.advance(ViewControllerHUD::kTimeoutNoticeSeconds + 1);
        fakeClock = &clock;
        enterTrading();
        const bool reached = waitForTop(loginForm());
        fakeClock = nullptr;
        ASSERT_TRUE(reached);
        EXPECT_EQ(requestCount(function), asked + 2);
    }
}

TEST_F(TradeLoginPeerTest, RefusalsOnTheRoadShowTheirTextAndLeaveNoSession)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
        QString alertText;
        int screenAfter;  // -1: the root stays on top
        bool loginForm;   // the refusal comes on the account login
        QString password;
    } cases[] = {
        {"refused key exchange",
         [&] {
             set(QStringLiteral("key_exchange"), QJsonObject{{QStringLiteral("mode"), QStringLiteral("refuse")}});
         },
         QStringLiteral("手机号码验证失败，请重新验证"), -1, false, kTradePassword},
        {"wrong communication password", [&] { saveUser(kMobile, QStringLiteral("000000")); },
         WTMobileVerifier::kWrongPassword, 4, false, kTradePassword},
        {"wrong trading password", [] {}, QStringLiteral("交易密码错误"), NewTradeLogin::kSlot, true,
         QStringLiteral("999999")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set(QStringLiteral("key_exchange"), QStringLiteral("accept"));
        saveUser(kMobile, kCommPassword);
        navigation->setViewControllers({root}, false);
        c.arrange();
        trade->IS_ASTOCK = true;
        enterTrading();
        if (c.loginForm) {
            ASSERT_TRUE(waitForTop(loginForm()));
            submit(loginForm(), 0, QStringLiteral("10001000"), c.password);
        }
        ASSERT_TRUE(waitForAlert(c.alertText));
        EXPECT_TRUE(waitForTop(c.screenAfter < 0 ? root : mgr()->screenAt(c.screenAfter)));
        EXPECT_FALSE(hasTradeSession());
        EXPECT_TRUE(TRADEPASS.isEmpty());
        if (c.screenAfter == 4) {
            // The registration note the screen asks for when it appears.
            auto* registration = dynamic_cast<MobileFormScreen*>(mgr()->screenAt(4));
            ASSERT_NE(registration, nullptr);
            ASSERT_TRUE(settle([&] { return registration->infoLabel()->text().contains(QStringLiteral("10658000")); }));
            saveScreenshot(navigation->view(), QStringLiteral("trade_login_wrong_comm_password"));
        }
        alertWith(c.alertText)->dismissWithClickedButtonIndex(0, false);
        drain();
    }
}

TEST_F(TradeLoginPeerTest, FirstTimeVerificationByEachRouteLeadsToTheLoginForm)
{
    // A machine without a secret service, whatever this one has: the
    // password then stays with the saved user for the next automatic login.
    auto store = std::make_shared<SecretStore::MemoryBackend>();
    store->available = false;
    SecretStore::setBackendForTesting(store);
    const auto restoreStore = qScopeGuard([] { SecretStore::setBackendForTesting(nullptr); });
    // The market engine sends 1904 to the market peer.
    PeerProcess marketPeer;
    useMarketPeer(marketPeer);
    if (HasFatalFailure())
        return;

    struct Case {
        const char* name;
        int slot;
        const char16_t* secondText;  // what the user types after the SMS
        QString infoText;
    } cases[] = {
        {"mobile registration (4)", 4, u"123456", QStringLiteral("通讯密码已发送至手机13800000000，请注意查收。")},
        {"initial verification (7)", 7, u"123456", QStringLiteral("通讯密码已发送至手机13800000000，请注意查收。")},
        {"the build's mobile login (100)", 100, u"123456",
         QStringLiteral("通讯密码已发送至手机13800000000，请注意查收。")},
        {"SMS code (9)", 9, u"8888", QStringLiteral("验证码已发送，请注意查收。")},
        {"market SMS (3, 1904)", 3, u"123456", QStringLiteral("通讯密码已发送至手机13800000000，请注意查收。")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        trade->logout();
        saveUser(QString(), QString());
        navigation->setViewControllers({root}, false);
        mgr()->switchCurView(c.slot);
        auto* screen = dynamic_cast<MobileFormScreen*>(mgr()->screenAt(c.slot));
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(waitForTop(screen));
        screen->mobileField()->setText(kMobile);
        screen->getButton()->sendActionsForControlEvents(Control::TouchUpInside);
        ASSERT_TRUE(settle([&] { return screen->infoLabel()->text() == c.infoText; }))
            << screen->infoLabel()->text().toStdString();
        screen->secondField()->setText(QString::fromUtf16(c.secondText));
        saveScreenshot(navigation->view(), QStringLiteral("trade_verify_%1").arg(c.slot));
        screen->confirmButton()->sendActionsForControlEvents(Control::TouchUpInside);
        EXPECT_TRUE(screen->secondField()->text().isEmpty());
        // Confirmed again while that waits: nothing (no second check, no
        // complaint about the emptied field).
        EXPECT_TRUE(screen->isVerifying());
        screen->confirmButton()->sendActionsForControlEvents(Control::TouchUpInside);
        EXPECT_EQ(AlertView::visibleAlerts().size(), c.slot == 9 ? 0 : 1) << "only the waiting alert";
        ASSERT_TRUE(waitForTop(loginForm()));
        // Stored with the chosen broker, for the next automatic login.
        EXPECT_EQ(trade->MobileAccountArray.value(0).mobile, kMobile);
        EXPECT_EQ(trade->MobileAccountArray.value(0).password, kCommPassword);
    }
    // The registration result (10): the server names the registered mobile
    // number and its password, which are verified at once.
    trade->logout();
    saveUser(QString(), QString());
    navigation->setViewControllers({root}, false);
    mgr()->switchCurView(10);
    auto* result = dynamic_cast<CCVerifed*>(mgr()->screenAt(10));
    ASSERT_TRUE(waitForTop(result));
    result->getButton()->sendActionsForControlEvents(Control::TouchUpInside);
    ASSERT_TRUE(waitForTop(loginForm()));
    EXPECT_EQ(trade->MobileAccountArray.value(0).mobile, kMobile);
    EXPECT_TRUE(trade->STR13065.isEmpty());  // taken over, not kept
    dropMarketPeer(marketPeer);
}

TEST_F(TradeLoginPeerTest, SmsActivationAsksTheBrokersVerificationServerFirst)
{
    // The broker's verification server (AddType "2") is the market peer:
    // it is asked for the market servers (1000) before the 1904.
    PeerProcess marketPeer;
    useMarketPeer(marketPeer);
    if (HasFatalFailure())
        return;
    saveUser(QString(), QString());
    auto serverListAsked = [&] {
        const QJsonObject stats = marketPeer.stats();
        return stats.value(QStringLiteral("server_list_request")).isObject();
    };
    ASSERT_FALSE(serverListAsked());
    QSList broker;
    broker.Name = kBroker;
    broker.Letter = QStringLiteral("S");
    broker.Address = {
        QSAddressLIST{QStringLiteral("127.0.0.1"), QString::number(peer.port(QStringLiteral("trade"))), QString(),
                      QStringLiteral("1")},
        QSAddressLIST{QStringLiteral("127.0.0.1"), QString::number(marketPeer.port(QStringLiteral("market"))),
                      QString(), QStringLiteral("2")},
    };
    trade->QSInformation = {broker};

    mgr()->switchCurView(3);
    auto* screen = dynamic_cast<MobileVerifed*>(mgr()->screenAt(3));
    ASSERT_TRUE(waitForTop(screen));
    screen->mobileField()->setText(kMobile);
    screen->getButton()->sendActionsForControlEvents(Control::TouchUpInside);
    ASSERT_TRUE(settle([&] {
        return screen->infoLabel()->text() == QStringLiteral("通讯密码已发送至手机13800000000，请注意查收。");
    })) << screen->infoLabel()->text().toStdString();
    EXPECT_TRUE(serverListAsked());
    EXPECT_EQ(NetDataComm::Instance()->iptype, 0);
    dropMarketPeer(marketPeer);
}

TEST_F(TradeLoginPeerTest, BranchPickersWriteTheChosenBranchIntoTheForm)
{
    set(QStringLiteral("assign_branch"), false);
    trade->IS_ASTOCK = true;
    enterTrading();
    NewTradeLogin* form = loginForm();
    ASSERT_TRUE(waitForTop(form));
    EXPECT_TRUE(form->branchButton()->isEnabled());

    form->branchButton()->sendActionsForControlEvents(Control::TouchUpInside);
    auto* regions = dynamic_cast<RegionTable*>(mgr()->screenAt(90));
    ASSERT_TRUE(waitForTop(regions));
    ASSERT_TRUE(settle([&] { return !regions->array().isEmpty(); }));
    EXPECT_EQ(regions->array().size(), trade->Array1296.size());
    EXPECT_TRUE(regions->array().first().startsWith(QStringLiteral("1.")));
    saveScreenshot(navigation->view(), QStringLiteral("trade_login_regions"));

    regions->didSelectRow(*regions->otherview(), IndexPath{0, 0});
    auto* branches = dynamic_cast<DepartTable*>(mgr()->screenAt(91));
    ASSERT_TRUE(waitForTop(branches));
    EXPECT_EQ(branches->region(), trade->Array1295.first());
    ASSERT_TRUE(settle([&] { return !branches->array().isEmpty(); }));
    EXPECT_EQ(fieldOf(lastRequest(12056), "1295"), trade->Array1295.first());
    saveScreenshot(navigation->view(), QStringLiteral("trade_login_branches"));
    const QString code = trade->DepartArray1005.first();
    const QString name = trade->Array1006.first();

    branches->didSelectRow(*branches->otherview(), IndexPath{0, 0});
    ASSERT_TRUE(waitForTop(form));
    EXPECT_EQ(form->departmentCode(), code);
    EXPECT_EQ(form->branchButton()->title(), name);

    // Command 19 lists the branches of every region.
    mgr()->switchCurView(19);
    auto* every = dynamic_cast<DepartTable*>(mgr()->screenAt(19));
    ASSERT_NE(every, branches);
    ASSERT_TRUE(waitForTop(every));
    ASSERT_TRUE(settle([&] { return !every->array().isEmpty(); }));
    EXPECT_TRUE(fieldOf(lastRequest(12056), "1295").isEmpty());
    ASSERT_EQ(every->array().size(), 4);
    EXPECT_EQ(every->array().last(), QStringLiteral("4.北京金融街营业部"));
    saveScreenshot(navigation->view(), QStringLiteral("trade_login_departments"));
    every->didSelectRow(*every->otherview(), IndexPath{0, 3});
    ASSERT_TRUE(waitForTop(form));
    EXPECT_EQ(form->departmentCode(), QStringLiteral("8201"));
}

TEST_F(TradeLoginPeerTest, BrokerListRoutesTheChosenBroker)
{
    const QString port = QString::number(peer.port(QStringLiteral("trade")));
    auto broker = [&](const char16_t* name, const char* letter, const char* route) {
        QSList entry;
        entry.Name = QString::fromUtf16(name);
        entry.Letter = QString::fromLatin1(letter);
        entry.Property = {QSPropertyLIST{QStringLiteral("4"), QString::fromLatin1(route)}};
        entry.Address = {QSAddressLIST{QStringLiteral("127.0.0.1"), port, QString(), QString()}};
        return entry;
    };
    trade->QSInformation = {broker(u"瑞和证券", "R", "3"), broker(u"朔衡证券", "S", "1"),
                            broker(u"安达证券", "A", "9")};
    trade->entrustName = kBroker;
    trade->entrustIndex = 0;

    mgr()->switchCurView(8, 1);
    auto* list = dynamic_cast<QSLISTController*>(mgr()->screenAt(8));
    ASSERT_TRUE(waitForTop(list));
    EXPECT_EQ(list->array(), (QStringList{QStringLiteral("1.A 安达证券"), QStringLiteral("2.R 瑞和证券"),
                                          QStringLiteral("3.S 朔衡证券")}));
    // The saved users line up with the brokers; the one in use is found again.
    ASSERT_EQ(trade->MobileAccountArray.size(), 3);
    EXPECT_EQ(trade->MobileAccountArray.at(0).qsname, QStringLiteral("瑞和证券"));
    EXPECT_EQ(trade->MobileAccountArray.at(1).mobile, kMobile);
    EXPECT_EQ(trade->entrustIndex, 1);
    saveScreenshot(navigation->view(), QStringLiteral("trade_broker_list"));

    // The search keeps the brokers whose letter or name holds the text.
    const struct {
        const char16_t* text;
        QStringList rows;
    } searches[] = {{u"r", {QStringLiteral("1.R 瑞和证券")}},
                    {u"安达", {QStringLiteral("1.A 安达证券")}},
                    {u"证券", list->array()},
                    {u"国泰", {}}};
    for (const auto& search : searches) {
        list->searchField()->setText(QString::fromUtf16(search.text));
        list->searchField()->sendActionsForControlEvents(Control::EditingChanged);
        EXPECT_EQ(list->array(), search.rows) << QString::fromUtf16(search.text).toStdString();
    }
    list->searchField()->setText(QStringLiteral("S"));
    list->searchField()->sendActionsForControlEvents(Control::EditingChanged);
    saveScreenshot(navigation->view(), QStringLiteral("trade_broker_search"));
    list->searchField()->setText(QString());
    list->searchField()->sendActionsForControlEvents(Control::EditingChanged);

    // A broker whose route names no screen stays on the list; route 3 opens
    // the SMS-code verification; a saved user logs in.
    list->didSelectRow(*list->otherview(), IndexPath{0, 0});
    drain();
    EXPECT_EQ(trade->entrustName, QStringLiteral("安达证券"));
    EXPECT_EQ(top(), list);
    list->didSelectRow(*list->otherview(), IndexPath{0, 1});
    ASSERT_TRUE(waitForTop(mgr()->screenAt(9)));
    EXPECT_EQ(trade->entrustIndex, 0);
    mgr()->switchCurView(8, 1);
    ASSERT_TRUE(waitForTop(list));
    list->didSelectRow(*list->otherview(), IndexPath{0, 2});
    ASSERT_TRUE(waitForTop(loginForm()));
    EXPECT_EQ(trade->entrustName, kBroker);
}

TEST_F(TradeLoginPeerTest, RememberedAccountsFillTheFormAndCanBeDeleted)
{
    for (const char* id : {"10001000", "40001000"}) {
        WTAccount account;
        account.setAccountID(QString::fromLatin1(id));
        account.setAccountTypeCode(QStringLiteral("0"));
        account.setDepartmentCode(QStringLiteral("8001"));
        account.setDepartmentName(QStringLiteral("第一营业部"));
        WTAccountManager::addNewAccount(account);
    }
    WTAccount margin;
    margin.setAccountID(QStringLiteral("20001000"));
    WTAccountManager::addNewMarginAccount(margin);
    set(QStringLiteral("assign_branch"), false);
    trade->IS_ASTOCK = true;
    enterTrading();
    NewTradeLogin* form = loginForm();
    ASSERT_TRUE(waitForTop(form));
    // The last remembered account of the kind, shown masked, with its branch.
    EXPECT_EQ(form->accountText(), QStringLiteral("40001000"));
    EXPECT_EQ(form->accountList()->textField()->text(), QStringLiteral("40****00"));
    EXPECT_EQ(form->accountList()->list(), (QStringList{QStringLiteral("10****00"), QStringLiteral("40****00")}));
    EXPECT_EQ(form->departmentCode(), QStringLiteral("8001"));
    form->accountList()->dropdown();
    drain();
    saveScreenshot(navigation->view(), QStringLiteral("trade_login_saved_accounts"));
    form->accountList()->dropdown();

    form->dropdownListDidSelectRowAtIndexPath(*form->accountList(), IndexPath{0, 0});
    EXPECT_EQ(form->accountText(), QStringLiteral("10001000"));
    // Another kind shows its own list.
    form->kindControl()->setSelectedSegmentIndex(1);
    form->kindControl()->sendActionsForControlEvents(Control::ValueChanged);
    EXPECT_EQ(form->accountText(), QStringLiteral("20001000"));
    form->kindControl()->setSelectedSegmentIndex(0);
    form->kindControl()->sendActionsForControlEvents(Control::ValueChanged);

    form->dropdownListDidDeleteRowAtIndex(*form->accountList(), 1);
    EXPECT_EQ(WTAccountManager::getAccountList(), QStringList{QStringLiteral("10001000")});
    EXPECT_EQ(form->accountText(), QStringLiteral("10001000"));

    // The remove-account screen lists every kind; a row deletes its account.
    mgr()->switchCurView(5);
    auto* remove = dynamic_cast<RemoveAccount*>(mgr()->screenAt(5));
    ASSERT_TRUE(waitForTop(remove));
    EXPECT_EQ(remove->array(), (QStringList{QStringLiteral("1.普通 10****00"), QStringLiteral("2.信用 20****00")}));
    saveScreenshot(navigation->view(), QStringLiteral("trade_remove_account"));
    remove->didSelectRow(*remove->otherview(), IndexPath{0, 1});
    EXPECT_TRUE(WTAccountManager::getMarginAccountList().isEmpty());
    EXPECT_EQ(remove->array(), QStringList{QStringLiteral("1.普通 10****00")});
}

TEST_F(TradeLoginPeerTest, TypedAccountReplacesTheRememberedOneAndReturnLogsIn)
{
    NewTradeLogin* form = openWithRememberedAccount();
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->accountText(), QStringLiteral("40001000"));

    // A click in the account field starts editing and the remembered
    // account gives way to the one typed.
    TextField* account = form->accountList()->textField();
    QTest::mouseClick(account->lineEdit(), Qt::LeftButton);
    ASSERT_TRUE(account->isFirstResponder());
    EXPECT_TRUE(account->text().isEmpty());
    QTest::keyClicks(account->lineEdit(), QStringLiteral("10001000"));
    QTest::mouseClick(form->passwordField()->lineEdit(), Qt::LeftButton);
    ASSERT_TRUE(form->passwordField()->isFirstResponder());
    EXPECT_EQ(form->accountText(), QStringLiteral("10001000"));
    QTest::keyClicks(form->passwordField()->lineEdit(), kTradePassword);
    // Return in the password logs in, as the button does (up, the keyboard
    // would cover the button); a click on the button while that login
    // waits does nothing.
    QTest::keyClick(form->passwordField()->lineEdit(), Qt::Key_Return);
    EXPECT_TRUE(form->isLoggingIn());
    QTest::mouseClick(form->loginButton(), Qt::LeftButton);
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
    ASSERT_TRUE(waitForTop(mgr()->screenAt(0)));
    EXPECT_FALSE(Keyboard::isVisible());
    EXPECT_EQ(fieldOf(lastRequest(11100), "1016"), QStringLiteral("10001000"));
    EXPECT_EQ(requestCount(11100), 1);
}

// A key of the desktop keyboard: to the field being edited, else the window.
void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    auto* field = dynamic_cast<TextField*>(Responder::firstResponder());
    QTest::keyClick(field ? static_cast<QWidget*>(field->lineEdit()) : Screen::main().hostWidget(), key, modifiers);
    drain();
}

TEST_F(TradeLoginPeerTest, TabPassesTheRememberedAccountAndEnterChecksTheForm)
{
    NewTradeLogin* form = openWithRememberedAccount();
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(Responder::firstResponder(), nullptr);
    // Enter with no field edited checks the form as 登录 does.
    const int sent = requestCount(11100);
    pressKey(Qt::Key_Enter);
    ASSERT_TRUE(waitForAlert(QStringLiteral("请输入交易密码")));
    alertWith(QStringLiteral("请输入交易密码"))->dismissWithClickedButtonIndex(0, false);
    drain();
    // The first Tab passes the remembered account (which editing would
    // clear) to the password still to type.
    pressKey(Qt::Key_Tab);
    ASSERT_EQ(Responder::firstResponder(), form->passwordField());
    EXPECT_EQ(form->accountText(), QStringLiteral("40001000"));
    // Return in the empty password: the same check; nothing is sent.
    pressKey(Qt::Key_Return);
    EXPECT_TRUE(waitForAlert(QStringLiteral("请输入交易密码")));
    // The whole screen: the alert is a window of its own over the form.
    QDir().mkpath(QStringLiteral(QNV_SCREENSHOT_DIR));
    Screen::main().hostWidget()->grab().save(QStringLiteral(QNV_SCREENSHOT_DIR "/trade_login_enter_without_password.png"));
    EXPECT_EQ(requestCount(11100), sent);
}

// The SMS code form by the keys alone, in the order it stands on screen:
// the mobile number (11 digits at most), 获取验证码, the code, 确定, and
// round to the number.
TEST_F(TradeLoginPeerTest, TheSmsCodeFormIsWalkedInItsScreenOrder)
{
    saveUser(QString(), QString());
    mgr()->switchCurView(9);
    auto* screen = dynamic_cast<DHVerifed*>(mgr()->screenAt(9));
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(waitForTop(screen));
    ASSERT_TRUE(screen->mobileField()->text().isEmpty());
    const auto ringed = [] { return keynav::hasSelection() ? keynav::selectedView() : nullptr; };

    pressKey(Qt::Key_Tab);
    ASSERT_EQ(Responder::firstResponder(), screen->mobileField());
    QTest::keyClicks(screen->mobileField()->lineEdit(), kMobile + QStringLiteral("9"));
    EXPECT_EQ(screen->mobileField()->text(), kMobile) << "a twelfth digit is refused";
    pressKey(Qt::Key_Tab);
    EXPECT_EQ(ringed(), screen->getButton());
    EXPECT_EQ(Responder::firstResponder(), nullptr);
    pressKey(Qt::Key_Return);
    ASSERT_TRUE(settle([&] { return screen->infoLabel()->text() == QStringLiteral("验证码已发送，请注意查收。"); }));
    pressKey(Qt::Key_Tab);
    ASSERT_EQ(Responder::firstResponder(), screen->secondField());
    QTest::keyClicks(screen->secondField()->lineEdit(), QStringLiteral("8888"));
    pressKey(Qt::Key_Tab);
    EXPECT_EQ(ringed(), screen->confirmButton());
    pressKey(Qt::Key_Tab);
    EXPECT_EQ(Responder::firstResponder(), screen->mobileField()) << "round to the first";
    pressKey(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(ringed(), screen->confirmButton()) << "Shift+Tab goes back";
    pressKey(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(Responder::firstResponder(), screen->secondField());
    pressKey(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(ringed(), screen->getButton());
}

// Two Returns on 手机注册, in 通讯密码 or on 确定: the number is verified
// once and the screen goes on to 交易登录, with nothing asked over it. The
// second comes at once, while the waiting alert has yet to show (it
// presses nothing: its 返回 would give the verification up), or once the
// answer came and the form waits to give way to 交易登录 (it does nothing:
// the form, still on top with its fields sent and wiped, would check
// itself again).
TEST_F(TradeLoginPeerTest, ASecondReturnOnTheRegistrationLosesNothing)
{
    auto store = std::make_shared<SecretStore::MemoryBackend>();
    store->available = false;
    SecretStore::setBackendForTesting(store);
    const auto restoreStore = qScopeGuard([] { SecretStore::setBackendForTesting(nullptr); });
    // 交易登录 comes when the test moves the clock on.
    FakeClock clock;
    fakeClock = &clock;
    const auto dropClock = qScopeGuard([&] { fakeClock = nullptr; });
    const auto ringed = [] { return keynav::hasSelection() ? keynav::selectedView() : nullptr; };
    for (const bool onButton : {false, true}) {
        for (const bool afterAnswer : {false, true}) {
            SCOPED_TRACE(std::string(onButton ? "on 确定" : "in 通讯密码") + (afterAnswer ? ", after the answer" : ", at once"));
            MobileLogin* registration = openRegistration();
            ASSERT_NE(registration, nullptr);
            registration->mobileField()->setText(QString());
            ASSERT_TRUE(registration->mobileField()->becomeFirstResponder());
            QTest::keyClicks(registration->mobileField()->lineEdit(), kMobile);
            pressKey(Qt::Key_Tab);
            pressKey(Qt::Key_Tab);
            ASSERT_EQ(Responder::firstResponder(), registration->secondField());
            QTest::keyClicks(registration->secondField()->lineEdit(), kCommPassword);
            if (onButton) {
                pressKey(Qt::Key_Tab);
                ASSERT_EQ(ringed(), registration->confirmButton());
            }
            const int verified = requestCount(13008);
            if (afterAnswer) {
                keysAtOnce({Qt::Key_Return});
                ASSERT_TRUE(waitUntil([&] {
                    drain();
                    return !verificationAwaitsPeer() && ScreenChange::isUnderWay();
                }, kWaitMs));
                ASSERT_EQ(top(), registration);
                keysAtOnce({Qt::Key_Return});
            } else {
                keysAtOnce({Qt::Key_Return, Qt::Key_Return});
            }
            ASSERT_TRUE(waitForTop(loginForm()));
            EXPECT_EQ(requestCount(13008), verified + 1);
            EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
            EXPECT_EQ(trade->MobileAccountArray.value(0).mobile, kMobile);
        }
    }
}

// A double click on 获取通讯密码 asks for the communication password once.
TEST_F(TradeLoginPeerTest, ADoubleClickOnGetCommunicationPasswordAsksOnce)
{
    MobileLogin* registration = openRegistration();
    ASSERT_NE(registration, nullptr);
    registration->mobileField()->setText(kMobile);
    const int asked = requestCount(13028);
    const QPointF at = uitest::screenPoint(registration->getButton(),
                                           rectCenter(registration->getButton()->bounds()));
    uitest::windowClick(at, 1000000);
    uitest::windowClick(at, 1000120);
    drain();
    // The first may wait for the link's key exchange (the screen's own
    // 13056 goes before it): once it is read, a request sent now is read
    // after any second one.
    ASSERT_TRUE(peerRead(13028, asked + 1));
    const int listed = requestCount(13056);
    trade->request13056();
    ASSERT_TRUE(peerRead(13056, listed + 1));
    EXPECT_EQ(requestCount(13028), asked + 1);
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
}

// Two Returns on 交易登录 log in once and go on to the trading menu: the
// second, at once or once the answer came and the form waits to give way
// to the menu, does nothing (it found the password sent and gone, and
// asked for it over the menu).
TEST_F(TradeLoginPeerTest, ASecondReturnOnTheLoginLogsInOnceAndAsksNothing)
{
    // The menu comes when the test moves the clock on.
    FakeClock clock;
    fakeClock = &clock;
    const auto dropClock = qScopeGuard([&] { fakeClock = nullptr; });
    WTAccount remembered;
    remembered.setAccountID(QStringLiteral("10001000"));
    remembered.setAccountTypeCode(QStringLiteral("0"));
    WTAccountManager::addNewAccount(remembered);
    for (const bool afterAnswer : {false, true}) {
        SCOPED_TRACE(afterAnswer ? "after the answer" : "at once");
        trade->logout();
        navigation->setViewControllers({root}, false);
        trade->IS_ASTOCK = true;
        enterTrading();
        NewTradeLogin* form = loginForm();
        ASSERT_TRUE(waitForTop(form));
        ASSERT_EQ(form->accountText(), QStringLiteral("10001000"));
        ASSERT_TRUE(form->passwordField()->becomeFirstResponder());
        QTest::keyClicks(form->passwordField()->lineEdit(), kTradePassword);
        const int logins = requestCount(11100);
        if (afterAnswer) {
            keysAtOnce({Qt::Key_Return});
            ASSERT_TRUE(waitUntil([&] {
                drain();
                return !form->isLoggingIn() && ScreenChange::isUnderWay();
            }, kWaitMs));
            keysAtOnce({Qt::Key_Return});
        } else {
            keysAtOnce({Qt::Key_Return, Qt::Key_Return});
        }
        ASSERT_TRUE(waitForTop(mgr()->screenAt(0)));
        EXPECT_EQ(alertWith(QStringLiteral("请输入交易密码")), nullptr);
        EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
        EXPECT_EQ(requestCount(11100), logins + 1);
    }
}

TEST_F(TradeLoginPeerTest, TabBeginsAtAnAccountStillToType)
{
    trade->IS_ASTOCK = true;
    enterTrading();
    NewTradeLogin* form = loginForm();
    ASSERT_TRUE(waitForTop(form));
    // (The verified user's only account may fill the field.)
    const bool filled = !form->accountText().isEmpty();
    pressKey(Qt::Key_Tab);
    EXPECT_EQ(Responder::firstResponder(),
              filled ? form->passwordField() : form->accountList()->textField());
}

// The kind of account is a Tab stop above the fields: Shift+Tab from the
// first field rings the open kind, Left and Right switch it (the form
// takes that kind's remembered account), Tab goes on down the form.
TEST_F(TradeLoginPeerTest, TabReachesTheAccountKindAndTheArrowsSwitchIt)
{
    WTAccount margin;
    margin.setAccountID(QStringLiteral("20001000"));
    margin.setAccountTypeCode(QStringLiteral("0"));
    WTAccountManager::addNew(WTAccountManager::List::Margin, margin);
    trade->IS_ASTOCK = true;
    enterTrading();
    NewTradeLogin* form = loginForm();
    ASSERT_TRUE(waitForTop(form));
    SegmentedControl* kind = form->kindControl();
    ASSERT_EQ(kind->selectedSegmentIndex(), 0);
    // The segment the ring shows on, -1 while the strip is not ringed.
    const auto ringedKind = [&] {
        View* ring = keynav::ring();
        if (!keynav::hasSelection() || keynav::selectedView() != kind || !ring || ring->isHidden())
            return -1;
        const PointF middle = ring->convertPointToView(rectCenter(ring->bounds()), kind);
        const int segment = int(middle.x() / (kind->bounds().width() / kind->numberOfSegments()));
        return segment == keynav::selectedItem() ? segment : -2;
    };

    pressKey(Qt::Key_Tab);
    ASSERT_NE(Responder::firstResponder(), nullptr);
    for (int i = 0; i < 3 && ringedKind() < 0; ++i)
        pressKey(Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(ringedKind(), 0) << "Shift+Tab never reached the account kind";
    EXPECT_EQ(Responder::firstResponder(), nullptr);
    QDir().mkpath(QStringLiteral(QNV_SCREENSHOT_DIR));
    Screen::main().hostWidget()->grab().save(QStringLiteral(QNV_SCREENSHOT_DIR "/trade_login_kind_ringed.png"));

    struct Step {
        int key;
        int kind;
    };
    for (const Step step : {Step{Qt::Key_Right, 1}, Step{Qt::Key_Right, 2}, Step{Qt::Key_Right, 2},
                            Step{Qt::Key_Left, 1}}) {
        pressKey(Qt::Key(step.key));
        EXPECT_EQ(kind->selectedSegmentIndex(), step.kind);
        EXPECT_EQ(ringedKind(), step.kind);
    }
    EXPECT_EQ(form->accountText(), QStringLiteral("20001000")) << "the margin account remembered";

    // Tab goes on down the form (the account type's drop-down under the
    // kind, then the fields), and round to the kind again.
    pressKey(Qt::Key_Tab);
    EXPECT_EQ(ringedKind(), -1);
    for (int i = 0; i < 2 && !Responder::firstResponder(); ++i)
        pressKey(Qt::Key_Tab);
    EXPECT_NE(Responder::firstResponder(), nullptr);
    for (int i = 0; i < 12 && ringedKind() < 0; ++i)
        pressKey(Qt::Key_Tab);
    EXPECT_EQ(ringedKind(), 1) << "Tab never came round to the account kind";
}

TEST_F(TradeLoginPeerTest, AccountSwitchAndSystemSwitchLogInAgain)
{
    trade->IS_ASTOCK = true;
    enterTrading();
    ASSERT_TRUE(waitForTop(loginForm()));
    submit(loginForm(), 0, QStringLiteral("10001000"), kTradePassword);
    auto* menu = dynamic_cast<TradeMenu*>(mgr()->screenAt(0));
    ASSERT_TRUE(waitForTop(menu));

    // 切换账号: the session ends, the mobile user is verified again (type 1)
    // and the form comes back.
    menu->switchAccount();
    EXPECT_FALSE(hasTradeSession());
    EXPECT_EQ(HasMobileLogin::Instance()->pendingType(), HasMobileLogin::kChangeType);
    ASSERT_TRUE(waitForTop(loginForm()));
    submit(loginForm(), 0, QStringLiteral("10001000"), kTradePassword);
    ASSERT_TRUE(waitForTop(menu));

    // The option entry inside the stock session: its own switch alert;
    // confirming it logs in again for options (not margin).
    navigation->setViewControllers({root}, false);
    entry.jumpToStockOptions(*market);
    drain();
    EXPECT_EQ(market->msgMARGIN(), nullptr);
    AlertView* prompt = entry.msgSTOCKOPTION();
    ASSERT_NE(prompt, nullptr);
    EXPECT_FALSE(entry.switchSystemConfirmed(*market, *prompt, 0));
    EXPECT_TRUE(hasTradeSession());
    EXPECT_TRUE(entry.switchSystemConfirmed(*market, *prompt, 1));
    prompt->dismissWithClickedButtonIndex(1, false);
    EXPECT_FALSE(hasTradeSession());
    EXPECT_TRUE(trade->IS_STOCKOPTION);
    EXPECT_FALSE(trade->IS_MARGIN);
    ASSERT_TRUE(waitForTop(loginForm()));
    EXPECT_EQ(loginForm()->kindControl()->selectedSegmentIndex(), 2);
}

TEST_F(TradeLoginPeerTest, IdleTimeOutEndsTheSessionAndReturnsToTheRoot)
{
    FakeClock clock(QDateTime(QDate(2015, 3, 9), QTime(10, 0)));
    fakeClock = &clock;
    // The time-out screen writes both texts of the setting.
    mgr()->switchCurView(17);
    auto* protector = dynamic_cast<ProtectorController*>(mgr()->screenAt(17));
    ASSERT_TRUE(waitForTop(protector));
    EXPECT_EQ(protector->array().size(), ProtectorController::kMinutes.size());
    protector->didSelectRow(*protector->otherview(), IndexPath{0, 1});
    EXPECT_EQ(PROTECTOR::row(), QByteArray("1"));
    EXPECT_EQ(PROTECTOR::minutes(), QByteArray("1"));
    EXPECT_TRUE(protector->array().at(1).endsWith(QStringLiteral("√")));
    saveScreenshot(navigation->view(), QStringLiteral("trade_protector"));
    // The second entry is the same list.
    mgr()->switchCurView(18);
    auto* second = dynamic_cast<ProtectorController*>(mgr()->screenAt(18));
    ASSERT_TRUE(waitForTop(second));
    EXPECT_EQ(second->objectName(), QStringLiteral("EntrustTradeController"));
    EXPECT_EQ(second->array(), protector->array());

    navigation->setViewControllers({root}, false);
    trade->IS_ASTOCK = true;
    enterTrading();
    ASSERT_TRUE(waitForTop(loginForm()));
    submit(loginForm(), 0, QStringLiteral("10001000"), kTradePassword);
    ASSERT_TRUE(waitForTop(mgr()->screenAt(0)));
    // The idle check runs from the login; a request starts its count again.
    ASSERT_TRUE(trade->isIdleCheckRunning());
    TradeCatalogue::Instance()->request11146("", "", "0", "14", 7);
    ASSERT_TRUE(settle([&] { return !lastRequest(11146).isEmpty(); }));

    // A minute without a request: logout, and the application hands the
    // time-out command to the manager: the notice, the root 2 s later.
    fakeClock = nullptr;
    app.switches.clear();
    clock.advance(61);
    ASSERT_EQ(app.switches, QList<int>{WTViewControllerMgr::kIdleTimeoutCommand});
    EXPECT_FALSE(hasTradeSession());
    mgr()->switchCurView(WTViewControllerMgr::kIdleTimeoutCommand, app.lastUserInfo);
    drain();
    const QString notice = QStringLiteral("  超时保护，已自动退出委托。");
    ASSERT_NE(alertWith(notice), nullptr);
    EXPECT_NE(top(), root);
    clock.advance(2.1);
    drain();
    EXPECT_EQ(top(), root);
    EXPECT_EQ(alertWith(notice), nullptr);
}

// Without the margin screens registered, a margin login ends on the margin
// menu's stand-in, where nothing sends a request. The session still heartbeats from its
// login on and ends at its time-out, and the silence of its link, before
// and after that, shows no network alert.
TEST_F(TradeLoginPeerTest, SessionOnAStandInHeartbeatsFromTheLoginAndEndsAtItsTimeOut)
{
    constexpr int kMarginMenuSlot = 28;
    FakeClock clock(QDateTime(QDate(2015, 3, 9), QTime(10, 0)));
    fakeClock = &clock;
    PROTECTOR::setMinutes("1");
    const auto heartbeats = [&] {
        return peer.stats().value(QStringLiteral("heartbeats")).toInt();
    };
    entry.jumpToMargin(*market);
    ASSERT_TRUE(waitForTop(loginForm()));
    submit(loginForm(), 1, QStringLiteral("20001000"), kTradePassword);
    WTNotAvailableController* marginMenu = standIn(kMarginMenuSlot);
    ASSERT_NE(marginMenu, nullptr);
    ASSERT_TRUE(waitForTop(marginMenu));
    ASSERT_TRUE(hasTradeSession());
    EXPECT_TRUE(trade->isHeartbeatRunning());
    EXPECT_TRUE(trade->isIdleCheckRunning());
    fakeClock = nullptr;
    const int atLogin = heartbeats();
    // From here the link is closed after 0.3 s without a byte: a quiet link
    // comes to an end several times below.
    trade->aysncSock->m_nNetAliveTimeout = 3;
    trade->aysncSock->EndInstance();
    ASSERT_TRUE(waitUntil([&] { return !trade->aysncSock->getThreadStatus(); }, kWaitMs));
    app.alerts.clear();
    app.switches.clear();
    const auto linkEnded = [&] {
        return waitUntil(
            [&] {
                drain();
                return !trade->aysncSock->getThreadStatus();
            },
            kWaitMs);
    };

    // Half a minute: a heartbeat, on a new connection that then ends for
    // its silence.
    clock.advance(30);
    ASSERT_TRUE(waitUntil(
        [&] {
            drain();
            return heartbeats() == atLogin + 1;
        },
        kWaitMs));
    ASSERT_TRUE(linkEnded());
    EXPECT_TRUE(hasTradeSession());

    // Still inside the minute, then past it: logged out, and the time-out
    // command goes to the manager.
    clock.advance(28);
    EXPECT_TRUE(hasTradeSession());
    EXPECT_TRUE(app.switches.isEmpty());
    clock.advance(3);
    EXPECT_FALSE(hasTradeSession());
    EXPECT_FALSE(trade->isHeartbeatRunning());
    EXPECT_FALSE(trade->isIdleCheckRunning());
    EXPECT_EQ(app.switches, QList<int>{WTViewControllerMgr::kIdleTimeoutCommand});
    // Whatever link is left ends in silence, and says nothing.
    ASSERT_TRUE(linkEnded());
    clock.advance(60);
    drain();
    EXPECT_TRUE(app.alerts.isEmpty()) << app.alerts.join(u'\n').toStdString();
}

// The stand-in offers the menus' exit while a session exists: the same
// confirmation, then the one logout and back to the root.
TEST_F(TradeLoginPeerTest, StandInExitEndsTheSession)
{
    constexpr int kMarginMenuSlot = 28;
    entry.jumpToMargin(*market);
    ASSERT_TRUE(waitForTop(loginForm()));
    submit(loginForm(), 1, QStringLiteral("20001000"), kTradePassword);
    WTNotAvailableController* marginMenu = standIn(kMarginMenuSlot);
    ASSERT_NE(marginMenu, nullptr);
    ASSERT_TRUE(waitForTop(marginMenu));
    ASSERT_NE(marginMenu->exitButton(), nullptr);
    EXPECT_FALSE(marginMenu->exitButton()->isHidden());
    EXPECT_GE(stack().size(), 2) << "the navigation bar's way back";
    saveScreenshot(navigation->view(), QStringLiteral("trade_stand_in_in_session"));

    marginMenu->exitButton()->sendActionsForControlEvents(Control::TouchUpInside);
    AlertView* confirm = marginMenu->exitAlert();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->title(), QStringLiteral("退出委托"));
    drain();
    // "取消" keeps the session.
    confirm->buttonAtIndex(0)->sendActionsForControlEvents(Control::TouchUpInside);
    drain();
    EXPECT_TRUE(hasTradeSession());
    marginMenu->exitButton()->sendActionsForControlEvents(Control::TouchUpInside);
    confirm = marginMenu->exitAlert();
    ASSERT_NE(confirm, nullptr);
    drain();
    confirm->buttonAtIndex(1)->sendActionsForControlEvents(Control::TouchUpInside);
    EXPECT_FALSE(hasTradeSession());
    EXPECT_FALSE(trade->isHeartbeatRunning());
    EXPECT_FALSE(trade->runheartflag);
    EXPECT_TRUE(TRADEPASS.isEmpty());
    ASSERT_TRUE(waitForTop(root));

    // Without a session there is nothing to leave.
    int sessionFree = -1;
    for (int slot = 1; slot < WTScreenTable::kSlotCount && sessionFree < 0; ++slot) {
        if (standIn(slot) && !WTScreenTable::needsSession(slot))
            sessionFree = slot;
    }
    ASSERT_GT(sessionFree, 0);
    mgr()->switchCurView(sessionFree);
    ASSERT_TRUE(waitForTop(standIn(sessionFree)));
    EXPECT_TRUE(standIn(sessionFree)->exitButton()->isHidden());
}

TEST_F(TradeLoginPeerTest, PasswordsAppearInNoLogLineFileOrUserDefault)
{
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true\n*.info=true\n*.warning=true"));
    {
        QMutexLocker lock(&g_logMutex);
        g_log.clear();
    }
    g_previousHandler = qInstallMessageHandler(captureLog);
    // First-time verification typed on screen 4, then login, a query and the exit.
    saveUser(QString(), QString());
    trade->IS_ASTOCK = true;
    enterTrading();
    auto* registration = dynamic_cast<MobileFormScreen*>(mgr()->screenAt(4));
    ASSERT_TRUE(waitForTop(registration));
    registration->mobileField()->setText(kMobile);
    registration->secondField()->setText(kCommPassword);
    // Return in the password confirms, as the button does.
    QTest::keyClick(registration->secondField()->lineEdit(), Qt::Key_Return);
    ASSERT_TRUE(waitForTop(loginForm()));
    submit(loginForm(), 0, QStringLiteral("10001000"), kTradePassword);
    auto* menu = dynamic_cast<TradeMenu*>(mgr()->screenAt(0));
    ASSERT_TRUE(waitForTop(menu));
    TradeCatalogue::Instance()->request11146("", "", "0", "14", 7);
    ASSERT_TRUE(settle([&] { return !lastRequest(11146).isEmpty(); }));
    menu->jumpHomePage();
    drain();
    EXPECT_FALSE(hasTradeSession());
    EXPECT_FALSE(trade->runheartflag);
    DataEngine::Instance()->saveUserData();
    UserDefaults::standardUserDefaults().synchronize();
    drain();
    qInstallMessageHandler(g_previousHandler);

    const QList<QByteArray> secrets = {kCommPassword.toLatin1(), kTradePassword.toLatin1()};
    {
        QMutexLocker lock(&g_logMutex);
        EXPECT_FALSE(g_log.isEmpty());
        for (const QString& line : std::as_const(g_log)) {
            for (const QByteArray& secret : secrets)
                EXPECT_FALSE(line.contains(QString::fromLatin1(secret))) << line.toStdString();
        }
    }
    int files = 0;
    QDirIterator it(Documents::root(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        ++files;
        for (const QByteArray& secret : secrets) {
            EXPECT_FALSE(bytes.contains(secret)) << file.fileName().toStdString();
            EXPECT_FALSE(bytes.contains(QByteArray(reinterpret_cast<const char*>(QString::fromLatin1(secret).utf16()),
                                                   secret.size() * 2)))
                << file.fileName().toStdString();
        }
    }
    EXPECT_GT(files, 0);
    EXPECT_TRUE(QFile::exists(Documents::filePath(QStringLiteral("UserDefaults.plist"))));
}

// The communication password of a first registration on 手机注册, made for
// this run and handed to the peer as JSON escapes; the server names it in
// its 13029 too, so the screen shows it, the customer asks twice and
// mistypes once. The store takes the password only after the verification
// has ended, as a desktop keyring may. Once the customer is registered,
// logged in and out, no copy stands in this process, live or freed, as
// UTF-16 or as its bytes: the secret store alone keeps it, and the next
// entry logs in with it.
TEST_F(TradeLoginPeerTest, RegistrationLeavesNoCommunicationPasswordInMemory)
{
    auto store = std::make_shared<qnvtest::ScramblingStore>();
    store->holdWrites = true;
    SecretStore::setBackendForTesting(store);
    const auto restoreStore = qScopeGuard([] { SecretStore::setBackendForTesting(nullptr); });
    QByteArray password = "Cp" + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
    const QByteArray escaped = qnvtest::jsonEscaped(QLatin1StringView(password));
    const QByteArray command = "{\"cmd\":\"set\",\"mobiles\":{\"" + kMobile.toLatin1() + "\":\"" + escaped
        + "\"},\"answers\":{\"13028\":\"8=QNV1.0\\u000121004=13029\\u00011208="
        + qnvtest::jsonEscaped(QStringLiteral("您的通讯密码：")) + escaped + "\\u0001\"}}";
    ASSERT_TRUE(peer.control(command).value(QStringLiteral("ok")).toBool());
    const auto copies = [&] {
        return qnvtest::occurrencesInMemory(password) + qnvtest::utf16OccurrencesInMemory(QLatin1StringView(password));
    };

    saveUser(QString(), QString());
    trade->IS_ASTOCK = true;
    enterTrading();
    auto* registration = dynamic_cast<MobileLogin*>(mgr()->screenAt(4));
    ASSERT_TRUE(waitForTop(registration));
    registration->mobileField()->setText(kMobile);
    // (The peer's record would bring its answer, password and all, into
    // this process: the test does not read it.)
    struct Answers : WTDataEngineOberverInterface {
        int count = 0;
        void response13029(int, const QVariant&) override { ++count; }
    } answers;
    trade->observer.attachObserver(&answers);
    const auto detach = qScopeGuard([&] { trade->observer.deatchObserver(&answers); });
    for (int asked = 1; asked <= 2; ++asked) {
        registration->getButton()->sendActionsForControlEvents(Control::TouchUpInside);
        ASSERT_TRUE(settle([&] { return answers.count == asked; }));
        EXPECT_TRUE(registration->infoLabel()->text().startsWith(QStringLiteral("您的通讯密码："))) << asked;
    }
    saveScreenshot(navigation->view(), QStringLiteral("trade_registration_password_named"));
    // The scan finds a copy that is there.
    EXPECT_GT(copies(), 0);
    // Typed key by key with a slip put right; Return confirms.
    QLineEdit* field = registration->secondField()->lineEdit();
    ASSERT_TRUE(registration->secondField()->becomeFirstResponder());
    for (const char c : std::as_const(password))
        QTest::keyClick(field, c);
    QTest::keyClick(field, 'x');
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_TRUE(waitForTop(loginForm()));
    ASSERT_GT(store->heldWrites(), 0);
    store->answerWrites();
    submit(loginForm(), 0, QStringLiteral("10001000"), kTradePassword);
    auto* menu = dynamic_cast<TradeMenu*>(mgr()->screenAt(0));
    ASSERT_TRUE(waitForTop(menu));
    menu->jumpHomePage();
    drain();
    ASSERT_FALSE(hasTradeSession());
    EXPECT_EQ(copies(), 0);
    EXPECT_TRUE(store->holds(QLatin1StringView(password)));

    // The next entry reads it from the store, verifies and lets go of it.
    navigation->setViewControllers({root}, false);
    enterTrading();
    ASSERT_TRUE(waitForTop(loginForm()));
    trade->logout();
    EXPECT_EQ(copies(), 0);
    trade::secureWipe(password);
}

// 手机注册 with the desktop's own secret service (tests/scripts/
// with-secret-service.sh starts one; elsewhere the test is skipped): the
// communication password the server names is typed key by key and saved.
// Once the store has it, no copy stands in this process, live or freed, as
// UTF-8 or UTF-16: not at the login form, and not after the next entry
// read it back from the store to verify.
TEST_F(TradeLoginPeerTest, RegistrationWithTheDesktopStoreLeavesNoCommunicationPasswordInMemory)
{
    if (!qnvtest::underSecretService())
        GTEST_SKIP() << "runs under tests/scripts/with-secret-service.sh";
    ASSERT_TRUE(qnvtest::useDesktopSecretService()) << "the Secret Service does not answer";
    // Six digits made for this run, handed to the peer as JSON escapes.
    QByteArray password(6, Qt::Uninitialized);
    for (char& c : password)
        c = char('0' + QRandomGenerator::global()->bounded(10));
    const QByteArray escaped = qnvtest::jsonEscaped(QLatin1StringView(password));
    ASSERT_TRUE(peer.control("{\"cmd\":\"set\",\"mobiles\":{\"" + kMobile.toLatin1() + "\":\"" + escaped
                             + "\"},\"answers\":{\"13028\":\"8=QNV1.0\\u000121004=13029\\u00011208=" + escaped
                             + "\\u0001\"}}")
                    .value(QStringLiteral("ok"))
                    .toBool());
    const auto copies = [&] {
        return qnvtest::occurrencesInMemory(password) + qnvtest::utf16OccurrencesInMemory(QLatin1StringView(password));
    };
    // The store has taken it, and the registration let go of it.
    const auto kept = [&] {
        const MobileAccountList& user = trade->MobileAccountArray.value(0);
        return user.mobile == kMobile && user.password.isEmpty() && trade->savedFiles().hasCommPassword(user);
    };

    MobileLogin* registration = openRegistration();
    ASSERT_NE(registration, nullptr);
    registration->mobileField()->setText(kMobile);
    registration->getButton()->sendActionsForControlEvents(Control::TouchUpInside);
    ASSERT_TRUE(settle([&] { return registration->infoLabel()->text() == QLatin1StringView(password); }));
    EXPECT_GT(copies(), 0) << "the scan finds a copy that is there";
    QLineEdit* field = registration->secondField()->lineEdit();
    ASSERT_TRUE(registration->secondField()->becomeFirstResponder());
    for (const char c : std::as_const(password))
        QTest::keyClick(field, c);
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_TRUE(waitForTop(loginForm()));
    ASSERT_TRUE(settle(kept)) << "the store did not take the password";
    drain();
    EXPECT_EQ(copies(), 0) << "registered, at the login form";

    // The next entry reads it from the store, verifies and lets go of it.
    // (The peer's record would bring its answer, password and all, into
    // this process: the test does not read it.)
    navigation->setViewControllers({root}, false);
    enterTrading();
    ASSERT_TRUE(waitForTop(loginForm()));
    ASSERT_TRUE(settle(kept));
    drain();
    EXPECT_EQ(copies(), 0) << "verified again from the store";
    trade::secureWipe(password);
}

} // namespace

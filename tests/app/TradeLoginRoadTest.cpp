// The trading login road in the assembled application: the account login
// form walked with Tab keeps the account the customer typed, and a
// remembered (masked) account comes back when its field is left untyped;
// over the trading menu, every entry of the window's context menu opens a
// screen whose back button names the screen it goes back to; the password
// typed stays across the region and branch lists, by the mouse and by the
// keys, and goes when the customer leaves the login. On an X display, a
// registration on 手机注册 by the customer's own clicks and keys leaves no
// copy of its communication password in memory.

#include "TradeRoadSupport.h"
#include "XInput.h"

#include "MemoryScan.h"
#include "ScramblingStore.h"
#include "trade/core/TradeSessionBuffers.h"

#include "ui/trade-framework/MenuRows.h"
#include "ui/trade-framework/WTTableViewBaseController.h"

#include <QtCore/QRandomGenerator>
#include <QtGui/QAction>

using namespace roadtest;

namespace {

const QString kAccount = QStringLiteral("10001000");

class TradeLoginRoadTest : public TradeRoadFixture {
protected:
    void SetUp() override
    {
        road = QStringLiteral("app_trade_login_road");
        TradeRoadFixture::SetUp();
    }

    // A key where the desktop delivers it: the field being edited, else
    // the window.
    static void press(int key)
    {
        QWidget* field = editedField();
        QTest::keyClick(field ? field : Screen::main().hostWidget(), Qt::Key(key));
        uitest::drain();
    }
    // Tab until the field is edited again (it comes round).
    static bool tabTo(TextField* field)
    {
        for (int i = 0; i < 12; ++i) {
            press(Qt::Key_Tab);
            if (Responder::firstResponder() == field)
                return true;
        }
        return false;
    }
    // 交易 on the home screen, then the mobile verification up to the
    // account login form.
    NewTradeLogin* reachLoginForm()
    {
        clickTradeItem();
        verifyMobile();
        return HasFatalFailure() ? nullptr : dynamic_cast<NewTradeLogin*>(slot(NewTradeLogin::kSlot));
    }
    // The back button's text without its arrow.
    QString backTitle()
    {
        Button* button = delegate->NavController->navigationBar()->backButton();
        return button ? button->title().remove(QStringLiteral("\u2039 ")) : QString();
    }
};

TEST_F(TradeLoginRoadTest, TheTypedAccountOutlivesATabRoundAndARememberedOneComesBackUntyped)
{
    ASSERT_NO_FATAL_FAILURE(reachHome());
    NewTradeLogin* login = reachLoginForm();
    ASSERT_NE(login, nullptr);
    TextField* account = login->accountList()->textField();

    // Typed, then round the form's stops with Tab: still there, whole
    // while edited.
    type(account, kAccount);
    ASSERT_TRUE(tabTo(account)) << "Tab never came back to the account";
    EXPECT_EQ(account->text(), kAccount);
    EXPECT_EQ(login->accountText(), kAccount);
    shot("account_after_tab_round");
    // On to the password and in: the account typed is the one logged in.
    ASSERT_TRUE(tabTo(login->passwordField()));
    QTest::keyClicks(editedField(), QStringLiteral("111111"));
    pressEnter();
    ASSERT_TRUE(waitForTop(slot(0))) << topName();

    // Back to the form by 切换账号: the account is remembered and masked.
    ASSERT_NO_FATAL_FAILURE(openRow(slot(0), QStringLiteral("设置"), QStringLiteral("切换账号")));
    ASSERT_TRUE(waitForTop(login)) << topName();
    const QString masked = account->text();
    EXPECT_NE(masked, kAccount);
    EXPECT_EQ(login->accountText(), kAccount);
    // Entered, it starts empty; left untyped, the remembered one is back.
    ASSERT_TRUE(tabTo(account));
    EXPECT_TRUE(account->text().isEmpty());
    ASSERT_TRUE(tabTo(login->passwordField()));
    EXPECT_EQ(account->text(), masked);
    EXPECT_EQ(login->accountText(), kAccount);
    // Typed over, the typed number is the account, and stays round a Tab.
    ASSERT_TRUE(tabTo(account));
    QTest::keyClicks(editedField(), QStringLiteral("123"));
    ASSERT_TRUE(tabTo(account));
    EXPECT_EQ(account->text(), QStringLiteral("123"));
    EXPECT_EQ(login->accountText(), QStringLiteral("123"));
}

TEST_F(TradeLoginRoadTest, EveryWindowMenuEntryOverTheTradingMenuNamesTheScreenItsBackLeadsTo)
{
    ASSERT_NO_FATAL_FAILURE(reachHome());
    ASSERT_NO_FATAL_FAILURE(logInFromHome(0, kAccount, slot(0)));
    ViewController* menu = slot(0);
    QStringList opened;
    for (QAction* entry : Screen::main().hostWidget()->actions()) {
        // The window's own entries, which turn and close it, open no screen.
        if (entry->text() == QStringLiteral("横屏/竖屏") || entry->text() == QStringLiteral("退出"))
            continue;
        SCOPED_TRACE(entry->text().toStdString());
        ASSERT_TRUE(waitForTop(menu)) << topName();
        entry->trigger();
        if (!settle([&] { return top() != menu; }))
            continue;  // nothing pushed (an alert instead)
        opened << entry->text();
        // Back from each screen in turn down to the menu: each back button
        // reads the title of the screen it leads to (a market screen's is
        // "返回" once built), never another screen's.
        for (int step = 0; step < 4 && top() != menu; ++step) {
            for (AlertView* alert : AlertView::visibleAlerts())
                alert->dismissWithClickedButtonIndex(0, false);
            uitest::drain();
            ViewController* from = top();
            const QString named = backTitle();
            back();
            ASSERT_TRUE(settle([&] { return top() != from; })) << "back did not leave " << typeid(*from).name();
            EXPECT_EQ(named, top()->title()) << "back from " << typeid(*from).name();
        }
    }
    EXPECT_TRUE(opened.contains(QStringLiteral("账号管理"))) << qPrintable(opened.join(u' '));
}

TEST_F(TradeLoginRoadTest, ThePasswordStaysAcrossTheBranchListsAndGoesWhenTheLoginIsLeft)
{
    setPeer("assign_branch", false);
    ASSERT_NO_FATAL_FAILURE(reachHome());
    NewTradeLogin* login = reachLoginForm();
    ASSERT_NE(login, nullptr);
    TextField* password = login->passwordField();
    ViewController* regions = slot(tradeslot::kRegionList);
    ViewController* branches = slot(tradeslot::kDepartList);
    ASSERT_NE(regions, nullptr);
    ASSERT_NE(branches, nullptr);
    const auto rowsIn = [&](ViewController* list) {
        auto* menu = dynamic_cast<MenuTableController*>(list);
        return waitForTop(list) && settle([&] { return !menu->array().isEmpty(); });
    };
    const auto firstRow = [&](ViewController* list) {
        return dynamic_cast<MenuTableController*>(list)->array().first();
    };
    // The form again from the market side: the saved mobile user logs in
    // by itself.
    const auto reenter = [&] {
        ASSERT_TRUE(settle([&] { return top() == manager()->homeScreen(); })) << topName();
        // Back from the background the market link's notice may be up.
        for (AlertView* alert : AlertView::visibleAlerts())
            clickAlert(alert, 0);
        ASSERT_NO_FATAL_FAILURE(clickTradeItem());
        ASSERT_TRUE(waitForTop(login)) << topName();
    };
    const auto typePassword = [&](const QString& text) {
        type(password, text);
        ASSERT_EQ(password->text(), text);
    };

    // By the mouse: the region, then the branch.
    type(login->accountList()->textField(), kAccount);
    typePassword(QStringLiteral("111111"));
    click(login->branchButton());
    ASSERT_TRUE(rowsIn(regions)) << topName();
    ASSERT_NO_FATAL_FAILURE(clickMenuRow(regions, firstRow(regions)));
    ASSERT_TRUE(rowsIn(branches)) << topName();
    ASSERT_NO_FATAL_FAILURE(clickMenuRow(branches, firstRow(branches)));
    ASSERT_TRUE(waitForTop(login)) << topName();
    EXPECT_FALSE(login->departmentCode().isEmpty());
    EXPECT_EQ(password->text(), QStringLiteral("111111")) << "by the mouse";

    // Back: gone.
    back();
    ASSERT_TRUE(settle([&] { return top() != login; }));
    EXPECT_TRUE(password->text().isEmpty()) << "back";

    // By the keys: Tab to the password, on to 营业部, Return; in each list
    // Down and Return.
    ASSERT_NO_FATAL_FAILURE(reenter());
    ASSERT_TRUE(tabTo(password));
    QTest::keyClicks(editedField(), QStringLiteral("222222"));
    press(Qt::Key_Tab);
    press(Qt::Key_Return);
    ASSERT_TRUE(rowsIn(regions)) << topName();
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    ASSERT_TRUE(rowsIn(branches)) << topName();
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    ASSERT_TRUE(waitForTop(login)) << topName();
    EXPECT_EQ(password->text(), QStringLiteral("222222")) << "by the keys";

    // Another screen over the form, and over one of its lists.
    ASSERT_NO_FATAL_FAILURE(windowEntry(QStringLiteral("服务中心")));
    ASSERT_TRUE(settle([&] { return top() != login; }));
    EXPECT_TRUE(password->text().isEmpty()) << "another screen over the form";
    back();
    ASSERT_TRUE(waitForTop(login)) << topName();
    typePassword(QStringLiteral("333333"));
    click(login->branchButton());
    ASSERT_TRUE(waitForTop(regions)) << topName();
    EXPECT_EQ(password->text(), QStringLiteral("333333"));
    ASSERT_NO_FATAL_FAILURE(windowEntry(QStringLiteral("服务中心")));
    ASSERT_TRUE(settle([&] { return top() != regions; }));
    EXPECT_TRUE(password->text().isEmpty()) << "another screen over a branch list";

    // The application going to the background, from the form and from a
    // list over it.
    for (const bool overList : {false, true}) {
        SCOPED_TRACE(overList ? "over a branch list" : "over the form");
        manager()->popToRootView(false);
        ASSERT_NO_FATAL_FAILURE(reenter());
        typePassword(QStringLiteral("444444"));
        if (overList) {
            click(login->branchButton());
            ASSERT_TRUE(waitForTop(regions)) << topName();
        }
        Application::shared().enterBackground();
        EXPECT_TRUE(password->text().isEmpty()) << "the background";
        Application::shared().becomeActive();
        uitest::drain();
    }
}

// 手机注册 as a customer makes it on an X display, clicks and keys coming
// through the X server: the mobile number typed, 获取通讯密码 (the server's
// answer is the password itself, and the screen shows it), the password
// typed and Return. The secret store answers the save after the
// verification has ended, as a desktop keyring answers later than a
// verification over a fast link. Once the store holds it, no copy stands
// in this process, live or freed, as UTF-16 or as its bytes: not at the
// login form, not after a login and an exit, and not after the next entry
// read it back from the store to verify.
TEST_F(TradeLoginRoadTest, ARegistrationOnTheDisplayLeavesNoCommunicationPasswordInMemory)
{
    if (!qEnvironmentVariableIsSet("QNV_TEST_X_SERVER"))
        GTEST_SKIP() << "runs under tests/scripts/with-x-server.sh";
    auto store = std::make_shared<qnvtest::ScramblingStore>();
    store->holdWrites = true;
    SecretStore::setBackendForTesting(store);
    // Six letters and digits made for this run, handed to the peer as JSON
    // escapes only.
    const char kKeys[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    QByteArray password(6, Qt::Uninitialized);
    for (char& c : password)
        c = kKeys[QRandomGenerator::global()->bounded(36)];
    const QByteArray escaped = qnvtest::jsonEscaped(QLatin1StringView(password));
    ASSERT_TRUE(tradePeer
                    .control("{\"cmd\":\"set\",\"mobiles\":{\"13800000000\":\"" + escaped
                             + "\"},\"answers\":{\"13028\":\"8=QNV1.0\\u000121004=13029\\u00011208=" + escaped
                             + "\\u0001\"}}")
                    .value(QStringLiteral("ok"))
                    .toBool());
    const auto copies = [&] {
        uitest::drain();
        return qnvtest::occurrencesInMemory(password) + qnvtest::utf16OccurrencesInMemory(QLatin1StringView(password));
    };
    const auto typedIn = [&](TextField* field, QByteArrayView text) {
        return xinput::click(field) && settle([&] { return Responder::firstResponder() == field; })
            && xinput::typeKeys(text) && settle([&] { return field->text() == QLatin1StringView(text); });
    };

    ASSERT_NO_FATAL_FAILURE(reachHome());
    Toolbar* bar = manager()->homeScreen()->toolbar2();
    ASSERT_NE(bar, nullptr);
    View* tradeItem = nullptr;
    for (BarButtonItem* item : bar->items()) {
        if (item->title() == QStringLiteral("交易"))
            tradeItem = bar->viewForItem(item);
    }
    ASSERT_NE(tradeItem, nullptr);
    ASSERT_TRUE(xinput::click(tradeItem));
    auto* registration = dynamic_cast<MobileLogin*>(slot(tradeslot::kMobileLogin));
    ASSERT_TRUE(waitForTop(registration)) << topName();
    ASSERT_TRUE(typedIn(registration->mobileField(), "13800000000"));
    ASSERT_TRUE(xinput::click(registration->getButton()));
    ASSERT_TRUE(settle([&] { return registration->infoLabel()->text() == QLatin1StringView(password); }))
        << "the password was not shown";
    shot("registration_password_shown");
    EXPECT_GT(copies(), 0) << "the scan finds a copy that is there";
    ASSERT_TRUE(typedIn(registration->secondField(), password));
    ASSERT_TRUE(xinput::keys({QStringLiteral("Return")}));
    auto* login = dynamic_cast<NewTradeLogin*>(slot(NewTradeLogin::kSlot));
    ASSERT_TRUE(waitForTop(login)) << topName();
    ASSERT_GT(store->heldWrites(), 0) << "the password was not saved";
    store->answerWrites();
    EXPECT_TRUE(store->holds(QLatin1StringView(password)));
    EXPECT_EQ(copies(), 0) << "registered, at the login form";

    // A login and the exit from the trading menu.
    type(login->accountList()->textField(), kAccount);
    type(login->passwordField(), QStringLiteral("111111"));
    pressEnter();
    ASSERT_TRUE(waitForTop(slot(0))) << topName();
    ASSERT_NO_FATAL_FAILURE(openRow(slot(0), QStringLiteral("设置"), QStringLiteral("退出")));
    ASSERT_NO_FATAL_FAILURE(clickAlert(waitForAlert(QStringLiteral("退出委托")), 1));
    ASSERT_TRUE(settle([&] { return top() == manager()->homeScreen(); })) << topName();
    ASSERT_FALSE(TradeDataEngine::Instance()->LoginOK);
    EXPECT_EQ(copies(), 0) << "after a login and the exit";

    // The next entry reads it from the store, verifies and lets go of it.
    ASSERT_TRUE(xinput::click(tradeItem));
    ASSERT_TRUE(waitForTop(login)) << topName();
    EXPECT_EQ(copies(), 0) << "verified again from the store";
    trade::secureWipe(password);
}

} // namespace

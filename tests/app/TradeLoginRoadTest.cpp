// The trading login road in the assembled application: the account login
// form walked with Tab keeps the account the customer typed, and a
// remembered (masked) account comes back when its field is left untyped;
// over the trading menu, every entry of the window's context menu opens a
// screen whose back button names the screen it goes back to.

#include "TradeRoadSupport.h"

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

} // namespace

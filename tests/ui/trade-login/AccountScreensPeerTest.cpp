// The account, settings and suitability screens inside a session, against
// the loopback trading peer: the password changes, the trading settings
// menu, the permission list and the risk menus.

#include "platform/ui/TextField.h"
#include "ui/trade-login/AccountManager.h"
#include "ui/trade-login/PasswordScreens.h"
#include "ui/trade-login/RiskScreens.h"

#include "TradeLoginTestSupport.h"

namespace {

using namespace tradelogintest;

class AccountScreensPeerTest : public TradeLoginPeerTest {
protected:
    // A tap on an alert's button, as the user makes it.
    static void tap(AlertView* alert, int index)
    {
        ASSERT_NE(alert->buttonAtIndex(index), nullptr);
        alert->buttonAtIndex(index)->sendActionsForControlEvents(Control::TouchUpInside);
        drain();
    }
    void confirm(PasswordFormScreen* screen)
    {
        screen->confirmButton()->sendActionsForControlEvents(Control::TouchUpInside);
        ASSERT_NE(screen->confirmAlert(), nullptr);
        tap(screen->confirmAlert(), 1);
    }
};

TEST_F(AccountScreensPeerTest, TradingPasswordChangeEndsTheSession)
{
    logIn();
    mgr()->switchCurView(74);
    auto* screen = dynamic_cast<AccountPass*>(mgr()->screenAt(74));
    ASSERT_TRUE(waitForTop(screen));
    EXPECT_EQ(screen->oldField(), nullptr);  // the session head carries the current one

    // Two different entries: nothing is sent, the repeat is cleared.
    screen->newField()->setText(QStringLiteral("222333"));
    screen->repeatField()->setText(QStringLiteral("222334"));
    screen->confirmButton()->sendActionsForControlEvents(Control::TouchUpInside);
    EXPECT_NE(alertWith(QStringLiteral("两次输入的新密码不一致")), nullptr);
    EXPECT_EQ(screen->confirmAlert(), nullptr);
    EXPECT_TRUE(screen->repeatField()->text().isEmpty());
    alertWith(QStringLiteral("两次输入的新密码不一致"))->dismissWithClickedButtonIndex(0, false);

    screen->repeatField()->setText(QStringLiteral("222333"));
    saveScreenshot(navigation->view(), QStringLiteral("trade_account_pass"));
    confirm(screen);
    EXPECT_TRUE(screen->newField()->text().isEmpty());
    ASSERT_TRUE(settle([&] { return screen->resultAlert() != nullptr; }));
    EXPECT_EQ(screen->resultAlert()->message(), QStringLiteral("交易密码修改成功"));
    EXPECT_EQ(fieldOf(lastRequest(11106), "1021"), QString());
    tap(screen->resultAlert(), 0);
    drain();
    EXPECT_FALSE(hasTradeSession());
    EXPECT_EQ(top(), root);
}

TEST_F(AccountScreensPeerTest, FundsAndCommunicationPasswordChanges)
{
    logIn();
    struct Case {
        int listType;
        const char16_t* title;
    } cases[] = {{0, u"修改资金密码"}, {1, u"修改通讯密码"}};
    for (const Case& c : cases) {
        navigation->setViewControllers({root, mgr()->screenAt(0)}, false);
        mgr()->switchCurView(88, c.listType);
        auto* screen = dynamic_cast<FundsPass*>(mgr()->screenAt(88));
        ASSERT_TRUE(waitForTop(screen));
        EXPECT_EQ(screen->title(), QString::fromUtf16(c.title));
        screen->oldField()->setText(QStringLiteral("111111"));
        screen->newField()->setText(QStringLiteral("333444"));
        screen->repeatField()->setText(QStringLiteral("333444"));
        if (c.listType == 0)
            saveScreenshot(navigation->view(), QStringLiteral("trade_funds_pass"));
        confirm(screen);
        ASSERT_TRUE(waitForAlert(QStringLiteral("资金密码修改成功")));
        // The kind goes as 1349 (the peer masks its value with the passwords).
        EXPECT_EQ(fieldOf(lastRequest(11108), "1349"), QStringLiteral("*"));
        EXPECT_EQ(lastRequest(11108).value(QStringLiteral("answer")).toString(), QStringLiteral("reply"));
        alertWith(QStringLiteral("资金密码修改成功"))->dismissWithClickedButtonIndex(0, false);
        EXPECT_TRUE(hasTradeSession());
    }
}

TEST_F(AccountScreensPeerTest, SettingsPermissionsAndRiskMenus)
{
    logIn();
    // The settings menu leads to its three screens.
    mgr()->switchCurView(14);
    auto* settings = dynamic_cast<OtherController*>(mgr()->screenAt(14));
    ASSERT_TRUE(waitForTop(settings));
    EXPECT_EQ(settings->array(),
              (QStringList{QStringLiteral("1.超时保护"), QStringLiteral("2.修改交易密码"), QStringLiteral("3.修改资金密码")}));
    saveScreenshot(navigation->view(), QStringLiteral("trade_settings_menu"));
    settings->didSelectRow(*settings->otherview(), IndexPath{0, 2});
    ASSERT_TRUE(waitForTop(mgr()->screenAt(88)));

    // The permissions, asked on each appearance, one row per record.
    mgr()->switchCurView(107);
    auto* permissions = dynamic_cast<TradePermissionSet*>(mgr()->screenAt(107));
    ASSERT_TRUE(waitForTop(permissions));
    ASSERT_TRUE(settle([&] { return !permissions->array().isEmpty(); }));
    EXPECT_EQ(permissions->array().size(), TradeCatalogue::Instance()->ARRAY12474.size());
    EXPECT_FALSE(permissions->array().first().endsWith(QStringLiteral("--")));
    saveScreenshot(navigation->view(), QStringLiteral("trade_permissions"));

    // The account manager of the first shareholder account.
    EXPECT_EQ(AccountManager::groupedTelephone(QStringLiteral("13912345678")), QStringLiteral("139-123-45678"));
    mgr()->switchCurView(89);
    auto* manager = dynamic_cast<AccountManager*>(mgr()->screenAt(89));
    ASSERT_TRUE(waitForTop(manager));
    ASSERT_TRUE(settle([&] { return !manager->telephone().isEmpty(); }));
    EXPECT_EQ(fieldOf(lastRequest(13058), "1019"), trade->GDYD1019.value(0));
    EXPECT_TRUE(manager->cardLabel()->text().contains(AccountManager::groupedTelephone(manager->telephone())));
    saveScreenshot(navigation->view(), QStringLiteral("trade_account_manager"));

    // The risk menus: the level in an alert, the questionnaire screen.
    for (int slot : {79, 116}) {
        SCOPED_TRACE(slot);
        mgr()->switchCurView(slot);
        auto* menu = dynamic_cast<RiskMenu*>(mgr()->screenAt(slot));
        ASSERT_TRUE(waitForTop(menu));
        saveScreenshot(navigation->view(), QStringLiteral("trade_risk_menu_%1").arg(slot));
        menu->didSelectRow(*menu->otherview(), IndexPath{0, 1});
        ASSERT_TRUE(settle([&] {
            for (AlertView* alert : AlertView::visibleAlerts()) {
                if (alert->message().startsWith(QStringLiteral("当前用户风险等级")))
                    return true;
            }
            return false;
        }));
        for (AlertView* alert : AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndex(0, false);
        EXPECT_EQ(fieldOf(lastRequest(12282), "1671"), QStringLiteral("1"));
        menu->didSelectRow(*menu->otherview(), IndexPath{0, 0});
        ASSERT_TRUE(waitForTop(mgr()->screenAt(80)));
    }
}

} // namespace

// The customer-service menu: its rows, the chat start logged out (the
// trading login first) and logged in (authentication and chat login
// against the chat peer), the margin-mode alert and its wipe, the refusals,
// the heartbeat that stops after the chat ends, the risk notice and the
// hotline page.

#include "ServiceTestSupport.h"

#include "platform/Timer.h"
#include "platform/ui/Application.h"
#include "trade/core/TradeSessionBuffers.h"
#include "ui/trade-framework/WTLoginRoute.h"
#include "ui/trade-login/NewTradeLogin.h"

using namespace servicetest;

namespace {

// The tests drive the customer-service menu by row index through CallCenterMenuEnter and then
// check four things: the shared trade flags, the view stack, the visible alerts and the packets
// the chat peer received. The fixture adds nothing of its own, so session, peer and navigation
// come from ServiceTest. Flags, peer answers and clocks have to be set before a row is chosen,
// because the choice acts on them. Effects that arrive through the event loop are awaited with
// waitForTop, waitForAlert or settle, while the rest must hold as soon as the call returns.
class CallCentersMenuTest : public ServiceTest {};

} // namespace

TEST_F(CallCentersMenuTest, ListsItsEightRows)
{
    CallCentersMenu* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), QStringLiteral("客服中心"));
    EXPECT_EQ(menu->array(),
              (QStringList{QStringLiteral("互动交流"), QStringLiteral("服务热线"), QStringLiteral("公司业务"),
                           QStringLiteral("使用说明"), QStringLiteral("关于"), QStringLiteral("风险提示"),
                           QStringLiteral("营业部信息"), QStringLiteral("快捷键说明")}));
    drain();
    TableViewCell* cell = menu->tableView()->cellForRowAtIndexPath(IndexPath{0, 2});
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->frame().height(), 41);
    saveScreenshot(navigation->view(), QStringLiteral("service_60_menu"));

    // The fixed pages are on the information site.
    qputenv("QNV_NEWS_SITE", "http://127.0.0.1:1");
    EXPECT_EQ(CallCentersMenu::pageUrl(QStringLiteral("关于")).toString(),
              QStringLiteral("http://127.0.0.1:1/wap/service/about.html"));
    // The variable belongs to the whole process and would still apply to tests run after this one.
    qunsetenv("QNV_NEWS_SITE");
    // The chat row opens a native screen, so it has no page address.
    EXPECT_FALSE(CallCentersMenu::pageUrl(QStringLiteral("互动交流")).isValid());
    // Rows count from zero: index 4 is the fifth title, 关于, whose address was checked above.
    menu->CallCenterMenuEnter(IndexPath{0, 4});
    EXPECT_TRUE(manager.calls.contains(QStringLiteral("switchCurView 8"))) << manager.calls.join(u',').toStdString();
}

TEST_F(CallCentersMenuTest, LoggedOutTheChatStartsTheTradingLoginFirst)
{
    int autoLogins = 0;
    WTLoginRoute::setSendD([&] { ++autoLogins; });
    // Emptying the session header is what makes this run logged out, so it must happen before the
    // row is chosen.
    g_head.wipe();
    CallCentersMenu* menu = openMenu();
    menu->CallCenterMenuEnter(IndexPath{0, 0});
    EXPECT_TRUE(trade->isEnterIm);
    EXPECT_EQ(trade->TYPE_Login_90, 1);
    EXPECT_TRUE(trade->IS_ASTOCK);
    EXPECT_EQ(autoLogins, 1);
    // The login sender is only a counter here, so no answer arrives and the chat flag must stay
    // down.
    EXPECT_FALSE(trade->LoginOK);

    // A saved user without a communication password: the verification.
    trade->MobileAccountArray[0].password.clear();
    menu->CallCenterMenuEnter(IndexPath{0, 0});
    EXPECT_TRUE(waitForTop(slot(tradeslot::kMobileVerification))) << topName().toStdString();
    // Still 1 from the first choice: the missing password leads to the verification screen instead
    // of another automatic login.
    EXPECT_EQ(autoLogins, 1);
}

TEST_F(CallCentersMenuTest, LoggedInTheChatAuthenticatesLogsInAndHandsOverToTheSeatList)
{
    // With 1 the menu itself runs the chat login and owns the heartbeat timer; the type-zero test
    // below finds the timer on the login form.
    trade->TYPE_Login_90 = 1;
    IMComunicationList* list = enterChat();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(trade->LoginOK);
    EXPECT_EQ(chat->uin, chattest::kUin);
    auto* menu = screen<CallCentersMenu>(tradeslot::kCallCenter);
    ASSERT_NE(menu->WT_Timer(), nullptr);
    EXPECT_TRUE(menu->WT_Timer()->isValid());
    // The stack keeps the root under the list.
    EXPECT_EQ(stack().size(), 2);

    // Chosen again while the chat is open: the list at once, over the menu.
    mgr()->popView(false);
    ASSERT_TRUE(waitForTop(root));
    mgr()->switchCurView(tradeslot::kCallCenter);
    ASSERT_TRUE(waitForTop(menu));
    // Counted before the second choice, so the comparison below shows that reopening sends no
    // further login packet.
    const int logins = int(peerPackets(chat::kCmdLogin).size());
    menu->CallCenterMenuEnter(IndexPath{0, 0});
    ASSERT_TRUE(waitForTop(list));
    // The pop left the root alone (1), the menu was put over it (2) and the list over that (3).
    EXPECT_EQ(stack().size(), 3);
    EXPECT_EQ(peerPackets(chat::kCmdLogin).size(), logins);
}

TEST_F(CallCentersMenuTest, WithTypeZeroTheLoginFormAnswersTheChatLogin)
{
    trade->TYPE_Login_90 = 0;
    IMComunicationList* list = enterChat();
    ASSERT_NE(list, nullptr);
    auto* form = screen<NewTradeLogin>(NewTradeLogin::kSlot);
    ASSERT_NE(form, nullptr);
    ASSERT_NE(form->chatHeartTimer(), nullptr);
    // The heartbeat has one owner: when the form holds the timer, the menu must have none.
    EXPECT_EQ(screen<CallCentersMenu>(tradeslot::kCallCenter)->WT_Timer(), nullptr);
}

TEST_F(CallCentersMenuTest, RefusedAuthenticationOrLoginIsTold)
{
    trade->TYPE_Login_90 = 1;
    setPeer(QJsonObject{{QStringLiteral("auth"), QStringLiteral("refused")}});
    CallCentersMenu* menu = openMenu();
    menu->CallCenterMenuEnter(IndexPath{0, 0});
    ASSERT_TRUE(waitForAlert(QStringLiteral("认证未能通过，请检查账号是否存在。。。")));
    EXPECT_FALSE(trade->LoginOK);
    dismissAlerts();

    // Authentication now passes, so the failure can only come from the chat login, which has its
    // own message.
    setPeer(QJsonObject{{QStringLiteral("auth"), QStringLiteral("ok")}, {QStringLiteral("login"), QStringLiteral("refuse")}});
    menu->CallCenterMenuEnter(IndexPath{0, 0});
    ASSERT_TRUE(waitForAlert(QStringLiteral("互动交流登陆失败，请重试")));
    EXPECT_EQ(top(), menu);
    EXPECT_FALSE(trade->LoginOK);
}

TEST_F(CallCentersMenuTest, MarginModeAsksToSwitchAndConfirmingWipesTheSession)
{
    int autoLogins = 0;
    WTLoginRoute::setSendD([&] { ++autoLogins; });
    trade->IS_MARGIN = true;
    trade->IS_ASTOCK = false;
    CallCentersMenu* menu = openMenu();
    menu->CallCenterMenuEnter(IndexPath{0, 0});
    ASSERT_NE(menu->msgASTOCK(), nullptr);
    EXPECT_EQ(menu->msgASTOCK()->message(), QStringLiteral("请您切换委托系统"));
    // The question comes before any traffic: no login request may have reached the peer yet.
    EXPECT_TRUE(peerRequests(QStringLiteral("/login.do")) == 0);
    // 取消: nothing.
    menu->clickedButtonAtIndex(*menu->msgASTOCK(), 0);
    EXPECT_TRUE(hasTradeSession());
    // Button 1 confirms. The session buffers are wiped, the mode flags swap and the trading login
    // starts; the final count of 1 also shows that neither the alert nor the cancel started one.
    menu->clickedButtonAtIndex(*menu->msgASTOCK(), 1);
    EXPECT_FALSE(hasTradeSession());
    EXPECT_TRUE(TRADE_ACCOUNT.isAllZero());
    EXPECT_TRUE(trade->IS_ASTOCK);
    EXPECT_FALSE(trade->IS_MARGIN);
    EXPECT_FALSE(trade->LoginOK);
    EXPECT_EQ(autoLogins, 1);
}

TEST_F(CallCentersMenuTest, TheHeartbeatBeatsEveryThirtySecondsUntilTheChatEnds)
{
    // The clock has to be in place before the chat is entered, since the heartbeat timer is
    // started on the way in.
    fakeClock = new FakeClock();
    trade->TYPE_Login_90 = 1;
    IMComunicationList* list = enterChat();
    ASSERT_NE(list, nullptr);
    auto* menu = screen<CallCentersMenu>(tradeslot::kCallCenter);
    // Two full periods give exactly two heartbeat packets.
    fakeClock->advance(CallCentersMenu::kHeartbeatSeconds * 2);
    ASSERT_TRUE(settle([&] { return peerPackets(chat::kCmdHeart).size() == 2; }));

    // 退出, 确定: logout, flags cleared, back; the next tick stops the timer.
    WTTradeState::instance().isIMMessageAlive = true;
    list->LogoutIMView();
    ASSERT_NE(list->baseAlert(), nullptr);
    list->clickedButtonAtIndex(*list->baseAlert(), 1);
    EXPECT_FALSE(trade->LoginOK);
    EXPECT_FALSE(trade->isEnterIm);
    EXPECT_FALSE(WTTradeState::instance().isIMMessageAlive);
    ASSERT_TRUE(settle([&] { return peerPackets(chat::kCmdLogout).size() == 1; }));
    fakeClock->advance(CallCentersMenu::kHeartbeatSeconds);
    EXPECT_FALSE(menu->WT_Timer()->isValid());
    // A running timer would add three packets here; the count must stay at the two sent before
    // logout.
    fakeClock->advance(CallCentersMenu::kHeartbeatSeconds * 3);
    drain();
    EXPECT_EQ(peerPackets(chat::kCmdHeart).size(), 2);
    // The chat's trading session stays: this login was not made for the chat.
    EXPECT_TRUE(hasTradeSession());
}

TEST_F(CallCentersMenuTest, TheRiskNoticeShowsWhenItsTextArrives)
{
    CallCentersMenu* menu = openMenu();
    DataEngine* market = DataEngine::Instance();
    // With no text held, the choice has to wait for the market instead of showing an alert at
    // once.
    market->uiTextString.clear();
    market->isRisktipBegin = true;
    menu->CallCenterMenuEnter(IndexPath{0, 5});
    EXPECT_FALSE(market->isRisktipBegin);
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
    market->uiTextString = QStringLiteral("<wml><card title=\"风险提示\"><p>\n股市有风险，投资需谨慎。\n</p></card></wml>");
    // The text is stored before the observer fires, because the event itself does not carry it.
    market->observer->fireUITextInfo(0);
    ASSERT_TRUE(waitForAlert(QStringLiteral("股市有风险，投资需谨慎。")));
    EXPECT_EQ(alertWith(QStringLiteral("股市有风险，投资需谨慎。"))->title(), QStringLiteral("风险提示"));
    dismissAlerts();
    // The text held: shown at once.
    menu->CallCenterMenuEnter(IndexPath{0, 5});
    ASSERT_TRUE(waitForAlert(QStringLiteral("股市有风险，投资需谨慎。")));
    dismissAlerts();
    // Off screen the menu does not hear the market.
    mgr()->switchCurView(tradeslot::kHelpLine);
    ASSERT_TRUE(waitForTop(slot(tradeslot::kHelpLine)));
    // The text is still held and the event is the same as before, so the silence comes from the
    // menu being off screen.
    market->observer->fireUITextInfo(0);
    drain();
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
}

TEST_F(CallCentersMenuTest, TheHotlinePageDialsTheConfiguredNumber)
{
    CallCentersMenu* menu = openMenu();
    menu->CallCenterMenuEnter(IndexPath{0, 1});
    auto* page = screen<HelpLine>(tradeslot::kHelpLine);
    ASSERT_TRUE(waitForTop(page));
    EXPECT_EQ(page->title(), QStringLiteral("服务热线"));
    EXPECT_TRUE(HelpLine::helpText().startsWith(HelpLine::hotline()));
    // Every string starts with an empty one, so the check above would prove nothing if the number
    // were empty.
    EXPECT_FALSE(HelpLine::hotline().isEmpty());
    // The whole text fits above the button.
    EXPECT_LE(page->text()->getRect(HelpLine::helpText()).bottom(), page->item0()->frame().top());
    saveScreenshot(navigation->view(), QStringLiteral("service_61_hotline"));
    page->item0()->sendActionsForControlEvents(Control::TouchUpInside);
    // The call opener asks before it records the call.
    ASSERT_EQ(AlertView::visibleAlerts().size(), 1);
    AlertView* confirm = AlertView::visibleAlerts().first();
    EXPECT_EQ(confirm->title(), HelpLine::hotline());
    confirm->buttonAtIndex(1)->sendActionsForControlEvents(Control::TouchUpInside);
    drain();
    // An assertion that stops the test, because last() must not be called on an empty list.
    ASSERT_FALSE(Application::shared().confirmedCalls().isEmpty());
    EXPECT_EQ(Application::shared().confirmedCalls().last(), HelpLine::hotline());
}

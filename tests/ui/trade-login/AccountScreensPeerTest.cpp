// The account, settings and suitability screens inside a session, against
// the loopback trading peer: the password changes, the trading settings
// menu, the permission list, the risk menus and questionnaire, the board
// permissions and the self-selected list synchronisation (through the
// trading server and through the market server's CRM service, and its
// time-out when the service never answers).

#include "platform/Clock.h"
#include "platform/ui/TextField.h"
#include "market/engine/DataEngine.h"
#include "ui/trade-login/AccountManager.h"
#include "ui/trade-login/BoardScreens.h"
#include "ui/trade-login/PasswordScreens.h"
#include "ui/trade-login/QuestionnaireScreen.h"
#include "ui/trade-login/RiskScreens.h"
#include "ui/trade-login/SynchScreens.h"

#include "TradeLoginTestSupport.h"

namespace {

using namespace tradelogintest;

// Self-selected codes written "SH600000 SZ000001".
QStringList codes(const char* text)
{
    // Empty parts are skipped, so an empty text gives an empty list and a doubled space never
    // makes an empty code.
    return QString::fromLatin1(text).split(u' ', Qt::SkipEmptyParts);
}

// The tests share the session, the screen manager and the navigation stack of their base fixture;
// added here are only the two presses they repeat. Screens are fetched by slot number and cast to
// their class, and waitForTop() then holds that the switch really brought them up.
class AccountScreensPeerTest : public TradeLoginPeerTest {
protected:
    // A tap on an alert's button, as the user makes it.
    static void tap(AlertView* alert, int index)
    {
        // A fatal assertion in a helper leaves only the helper: the calling test goes on, and its
        // own next check has to stop it.
        ASSERT_NE(alert->buttonAtIndex(index), nullptr);
        alert->buttonAtIndex(index)->sendActionsForControlEvents(Control::TouchUpInside);
        drain();
    }
    // Changing a password takes two presses: the screen's button has to put up the question first,
    // and button 1 of that question goes on with the change. Button 0 is the one the tests use to
    // close a result.
    void confirm(PasswordFormScreen* screen)
    {
        screen->confirmButton()->sendActionsForControlEvents(Control::TouchUpInside);
        ASSERT_NE(screen->confirmAlert(), nullptr);
        tap(screen->confirmAlert(), 1);
    }
};

// Walks one screen through a rejected entry and then an accepted one without reopening it, so it
// also holds what the screen keeps and what it clears between the two attempts.
TEST_F(AccountScreensPeerTest, TradingPasswordChangeEndsTheSession)
{
    logIn();
    mgr()->switchCurView(74);
    auto* screen = dynamic_cast<AccountPass*>(mgr()->screenAt(74));
    ASSERT_TRUE(waitForTop(screen));
    EXPECT_EQ(screen->oldField(), nullptr);  // the session head carries the current one

    // Two different entries: nothing is sent, the repeat is cleared.
    screen->newField()->setText(QStringLiteral("222333"));
    // The entries differ in the last digit alone, so a comparison of length or of the first digits
    // would not pass.
    screen->repeatField()->setText(QStringLiteral("222334"));
    screen->confirmButton()->sendActionsForControlEvents(Control::TouchUpInside);
    EXPECT_NE(alertWith(QStringLiteral("两次输入的新密码不一致")), nullptr);
    // The confirmation must not have been created at all: the entries are compared before the
    // customer is asked, not after.
    EXPECT_EQ(screen->confirmAlert(), nullptr);
    EXPECT_TRUE(screen->repeatField()->text().isEmpty());
    alertWith(QStringLiteral("两次输入的新密码不一致"))->dismissWithClickedButtonIndex(0, false);

    // Only the repeat is typed again. The new password, 222333, has to have stayed in its field,
    // or this second attempt would be refused like the first.
    screen->repeatField()->setText(QStringLiteral("222333"));
    saveScreenshot(navigation->view(), QStringLiteral("trade_account_pass"));
    confirm(screen);
    // Looked at before the test waits for the result: the field is emptied by the confirmation
    // itself and does not depend on a successful reply.
    EXPECT_TRUE(screen->newField()->text().isEmpty());
    ASSERT_TRUE(settle([&] { return screen->resultAlert() != nullptr; }));
    EXPECT_EQ(screen->resultAlert()->message(), QStringLiteral("交易密码修改成功"));
    EXPECT_EQ(fieldOf(lastRequest(11106), "1021"), QString());
    // The result is closed with its button, as the customer does, and only then are the end of the
    // session and the return to the root screen checked.
    tap(screen->resultAlert(), 0);
    drain();
    EXPECT_FALSE(hasTradeSession());
    EXPECT_EQ(top(), root);
}

// Both changes use the same screen, slot 88, and the same request, 11108. The second argument of
// switchCurView() picks the kind: 0 gives the funds title, 1 the communication title.
TEST_F(AccountScreensPeerTest, FundsAndCommunicationPasswordChanges)
{
    logIn();
    struct Case {
        int listType;
        const char16_t* title;
    } cases[] = {{0, u"修改资金密码"}, {1, u"修改通讯密码"}};
    for (const Case& c : cases) {
        // The stack is set back before each kind, so the second pass enters slot 88 anew instead
        // of finding it still on top from the first.
        navigation->setViewControllers({root, mgr()->screenAt(0)}, false);
        mgr()->switchCurView(88, c.listType);
        auto* screen = dynamic_cast<FundsPass*>(mgr()->screenAt(88));
        ASSERT_TRUE(waitForTop(screen));
        EXPECT_EQ(screen->title(), QString::fromUtf16(c.title));
        // Unlike the trading password's form, this one has a field for the current password, and
        // it must be filled too.
        screen->oldField()->setText(QStringLiteral("111111"));
        screen->newField()->setText(QStringLiteral("333444"));
        screen->repeatField()->setText(QStringLiteral("333444"));
        if (c.listType == 0)
            saveScreenshot(navigation->view(), QStringLiteral("trade_funds_pass"));
        confirm(screen);
        // The success text is the same for both kinds, so it can't tell them apart; the title
        // checked above does.
        ASSERT_TRUE(waitForAlert(QStringLiteral("资金密码修改成功")));
        // The kind goes as 1349 (the peer masks its value with the passwords).
        EXPECT_EQ(fieldOf(lastRequest(11108), "1349"), QStringLiteral("*"));
        EXPECT_EQ(lastRequest(11108).value(QStringLiteral("answer")).toString(), QStringLiteral("reply"));
        // Closed before the next pass, which waits for the very same text and would otherwise be
        // satisfied by this old alert.
        alertWith(QStringLiteral("资金密码修改成功"))->dismissWithClickedButtonIndex(0, false);
        // Here the customer stays logged in, in contrast to the change of the trading password.
        EXPECT_TRUE(hasTradeSession());
    }
}

// One login serves all the sections. Each starts with its own switchCurView() and closes the
// alerts it raised, so that a later wait can't match an earlier section's alert.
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
    // Rows count from 0, so row 2 is the entry "3.修改资金密码", which leads to slot 88.
    settings->didSelectRow(*settings->otherview(), IndexPath{0, 2});
    ASSERT_TRUE(waitForTop(mgr()->screenAt(88)));

    // The communication-password wizard: change it, or register again.
    mgr()->switchCurView(106);
    auto* wizard = dynamic_cast<XMChangeController*>(mgr()->screenAt(106));
    ASSERT_TRUE(waitForTop(wizard));
    saveScreenshot(navigation->view(), QStringLiteral("trade_comm_password_wizard"));
    wizard->didSelectRow(*wizard->otherview(), IndexPath{0, 0});
    ASSERT_TRUE(waitForTop(mgr()->screenAt(88)));
    // The settings menu reaches slot 88 as well, for the funds password; the title shows that the
    // wizard opened it for the other kind.
    EXPECT_EQ(mgr()->screenAt(88)->title(), QStringLiteral("修改通讯密码"));
    mgr()->switchCurView(106);
    ASSERT_TRUE(waitForTop(wizard));
    wizard->didSelectRow(*wizard->otherview(), IndexPath{0, 1});
    ASSERT_TRUE(waitForTop(mgr()->screenAt(4)));

    // The permissions, asked on each appearance, one row per record.
    mgr()->switchCurView(107);
    auto* permissions = dynamic_cast<TradePermissionSet*>(mgr()->screenAt(107));
    ASSERT_TRUE(waitForTop(permissions));
    // The screen is on top before its records have come, so the rows are waited for before they
    // are counted against the catalogue.
    ASSERT_TRUE(settle([&] { return !permissions->array().isEmpty(); }));
    EXPECT_EQ(permissions->array().size(), TradeCatalogue::Instance()->ARRAY12474.size());
    EXPECT_FALSE(permissions->array().first().endsWith(QStringLiteral("--")));
    saveScreenshot(navigation->view(), QStringLiteral("trade_permissions"));
    // A refused list says why.
    set(QStringLiteral("fail"), QJsonObject{{QStringLiteral("12474"),
                                            QJsonObject{{QStringLiteral("text"), QStringLiteral("权限查询暂停")},
                                                        {QStringLiteral("count"), 1}}}});
    // The screen has to leave the top and come back: the list is asked when it appears, and
    // switching to a screen already on top would give it no new appearance.
    navigation->popViewController(false);
    ASSERT_TRUE(settle([&] { return top() != permissions; }));
    mgr()->switchCurView(107);
    ASSERT_TRUE(waitForTop(permissions));
    ASSERT_TRUE(waitForAlert(QStringLiteral("权限查询暂停")));
    EXPECT_EQ(alertWith(QStringLiteral("权限查询暂停"))->title(), QStringLiteral("提示信息"));
    alertWith(QStringLiteral("权限查询暂停"))->dismissWithClickedButtonIndex(0, false);

    // The account manager of the first shareholder account.
    EXPECT_EQ(AccountManager::groupedTelephone(QStringLiteral("13912345678")), QStringLiteral("139-123-45678"));
    mgr()->switchCurView(89);
    auto* manager = dynamic_cast<AccountManager*>(mgr()->screenAt(89));
    ASSERT_TRUE(waitForTop(manager));
    ASSERT_TRUE(settle([&] { return !manager->telephone().isEmpty(); }));
    // value(0) yields an empty string when there is no shareholder account, where an index would
    // run past the end of the list.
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
        // Row 1 asks for the level and stays on the menu, row 0 leaves it for the questionnaire,
        // so the level comes first.
        menu->didSelectRow(*menu->otherview(), IndexPath{0, 1});
        ASSERT_TRUE(settle([&] {
            for (AlertView* alert : AlertView::visibleAlerts()) {
                if (alert->message().startsWith(QStringLiteral("当前用户风险等级")))
                    return true;
            }
            return false;
        }));
        // All alerts are closed, or the second slot's wait would find the first slot's level and
        // pass without an answer of its own.
        for (AlertView* alert : AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndex(0, false);
        EXPECT_EQ(fieldOf(lastRequest(12282), "1671"), QStringLiteral("1"));
        menu->didSelectRow(*menu->otherview(), IndexPath{0, 0});
        ASSERT_TRUE(waitForTop(mgr()->screenAt(80)));
    }
}

// Questions are numbered from 0 and options from 1 in optionButton(), while the customer's texts
// count questions from 1. The loops and checks below depend on that difference.
TEST_F(AccountScreensPeerTest, QuestionnaireSendsTheChosenOptionsAndShowsTheLevel)
{
    logIn();
    mgr()->switchCurView(79);
    auto* menu = dynamic_cast<RiskMenu*>(mgr()->screenAt(79));
    ASSERT_TRUE(waitForTop(menu));
    menu->didSelectRow(*menu->otherview(), IndexPath{0, 0});
    auto* screen = dynamic_cast<drawtextViewController*>(mgr()->screenAt(80));
    ASSERT_TRUE(waitForTop(screen));
    // The choices are empty until the questions have arrived, and no option button can be pressed
    // before that.
    ASSERT_TRUE(settle([&] { return !screen->choices().isEmpty(); }));
    const QList<JJTestList>& questions = TradeCatalogue::Instance()->JJTEST12076;
    ASSERT_EQ(screen->choices().size(), questions.size());
    ASSERT_NE(screen->optionButton(0, 1), nullptr);
    EXPECT_TRUE(screen->optionButton(0, 1)->title().endsWith(questions.first().getTitle().first()));
    // One past the last option gives no button: with four options, option 5 is null.
    EXPECT_EQ(screen->optionButton(0, questions.first().getTitle().size() + 1), nullptr);

    // An unanswered question stops the submit.
    for (int q = 1; q < questions.size(); ++q)
        screen->optionButton(q, 2)->sendActionsForControlEvents(Control::TouchUpInside);
    screen->submitButton()->sendActionsForControlEvents(Control::TouchUpInside);
    ASSERT_NE(alertWith(QStringLiteral("请回答第1题")), nullptr);
    alertWith(QStringLiteral("请回答第1题"))->dismissWithClickedButtonIndex(0, false);
    // An empty record means that no submission has reached the peer so far in this test.
    EXPECT_TRUE(lastRequest(12186).isEmpty());

    // A later tap replaces the choice of its question.
    for (int q = 0; q < questions.size(); ++q)
        screen->optionButton(q, 3)->sendActionsForControlEvents(Control::TouchUpInside);
    // Question index 1 is looked at because it held option 2 from the first loop; index 0 had no
    // earlier choice to replace.
    EXPECT_TRUE(screen->optionButton(1, 3)->title().startsWith(QStringLiteral("●")));
    EXPECT_TRUE(screen->optionButton(1, 2)->title().startsWith(QStringLiteral("○")));
    saveScreenshot(navigation->view(), QStringLiteral("trade_questionnaire"));
    screen->submitButton()->sendActionsForControlEvents(Control::TouchUpInside);
    // Six answers of option 3 score 75: the peer's "积极型".
    ASSERT_TRUE(waitForAlert(QStringLiteral("    答题成功！ 您当前的风险等级为：积极型")));
    const QJsonObject sent = lastRequest(12186);
    // Each question adds its option, a comma and a semicolon: six answers of option 3 go as
    // "3,;3,;3,;3,;3,;3,;".
    EXPECT_EQ(fieldOf(sent, "1333"), QStringLiteral("3,;").repeated(int(questions.size())));
    EXPECT_EQ(fieldOf(sent, "1671"), QStringLiteral("1"));
}

// Tapping the same row twice takes two roads, because the peer's status changes in between: the
// first tap offers the opening, the second, with the board open, leads to the account choice. The
// order of the steps can't be changed.
TEST_F(AccountScreensPeerTest, BoardPermissionOpensDirectlyOrThroughTheAccountChoice)
{
    logIn();
    mgr()->switchCurView(86, 0);
    auto* board = dynamic_cast<OpenDelistingViewControllrt*>(mgr()->screenAt(86));
    ASSERT_TRUE(waitForTop(board));
    EXPECT_EQ(board->title(), QStringLiteral("退市整理板开通"));
    EXPECT_EQ(board->array(), (QStringList{QStringLiteral("1.上海证券交易所"), QStringLiteral("2.深圳证券交易所")}));
    saveScreenshot(navigation->view(), QStringLiteral("trade_delisting_board"));

    // Not open yet: the status text with "开通", which opens it for the
    // exchange's shareholder account.
    board->didSelectRow(*board->otherview(), IndexPath{0, 0});
    ASSERT_TRUE(settle([&] { return board->statusAlert() != nullptr; }));
    EXPECT_EQ(board->statusAlert()->message(), QStringLiteral("您尚未开通退市整理板权限"));
    // The row decides the exchange sent as 1021: "3" for the Shanghai row here, "2" for the
    // Shenzhen row at the end of the test.
    EXPECT_EQ(fieldOf(lastRequest(12332), "1021"), QStringLiteral("3"));
    tap(board->statusAlert(), 1);
    ASSERT_TRUE(waitForAlert(QStringLiteral("退市整理板权限开通成功")));
    // The road through the account choice ends in the same text, so this alert must be gone before
    // that wait begins.
    alertWith(QStringLiteral("退市整理板权限开通成功"))->dismissWithClickedButtonIndex(0, false);
    QJsonObject open = lastRequest(12334);
    EXPECT_EQ(fieldOf(open, "1019"), QStringLiteral("A123456789"));
    // 1820 carries the board: "0" for the delisting board, "1" for the risk-warning board, the
    // same numbers that were given to switchCurView().
    EXPECT_EQ(fieldOf(open, "1820"), QStringLiteral("0"));

    // Status "1": the shareholder accounts of that exchange to choose from.
    board->didSelectRow(*board->otherview(), IndexPath{0, 0});
    auto* chooser = dynamic_cast<WTAccountChooseViewController*>(mgr()->screenAt(87));
    ASSERT_TRUE(waitForTop(chooser));
    EXPECT_EQ(chooser->accounts(), QStringList{QStringLiteral("A123456789")});
    saveScreenshot(navigation->view(), QStringLiteral("trade_board_accounts"));
    chooser->didSelectRow(*chooser->otherview(), IndexPath{0, 0});
    ASSERT_TRUE(waitForAlert(QStringLiteral("退市整理板权限开通成功")));
    alertWith(QStringLiteral("退市整理板权限开通成功"))->dismissWithClickedButtonIndex(0, false);
    EXPECT_EQ(TradeCatalogue::Instance()->type12334, 2);

    // The risk-warning board asks with its own selector.
    mgr()->switchCurView(86, 1);
    // Slot 86 shows the same screen object again; only its title and the selector it sends change
    // with the board.
    ASSERT_TRUE(waitForTop(board));
    EXPECT_EQ(board->title(), QStringLiteral("风险警示板开通"));
    board->didSelectRow(*board->otherview(), IndexPath{0, 1});
    ASSERT_TRUE(waitForAlert(QStringLiteral("您尚未开通风险警示板权限")));
    EXPECT_EQ(fieldOf(lastRequest(12332), "1820"), QStringLiteral("1"));
    EXPECT_EQ(fieldOf(lastRequest(12332), "1021"), QStringLiteral("2"));
}

// Needs no peer and no login: the merge is a plain function of the two lists and the replace flag.
TEST(TradeLoginSelfCodes, MergeHeldToTheListSize)
{
    QStringList many;
    for (int i = 0; i < 120; ++i)
        many.append(QStringLiteral("SH6%1").arg(i, 5, 10, QLatin1Char('0')));
    const struct {
        const char* name;
        QStringList incoming, held;
        bool replace;
        QStringList expected;
    } cases[] = {
        {"merge puts the download first, without repeats", codes("SH600000 SZ000001"), codes("SZ000001 SH601988"),
         false, codes("SH600000 SZ000001 SH601988")},
        {"replace drops the codes held", codes("SH600000"), codes("SH601988"), true, codes("SH600000")},
        {"empty codes are left out", QStringList{QString(), QStringLiteral("SZ000001")}, {}, false,
         codes("SZ000001")},
        {"at most the list's size", many, codes("SZ000001"), false, many.mid(0, DataEngine::kMaxSelfSelStocks)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tradelogin::mergedSelfCodes(c.incoming, c.held, c.replace), c.expected) << c.name;
}

// Uploads first and downloads afterwards, so the second half relies on the list the first half
// left on the server.
TEST_F(AccountScreensPeerTest, SelfCodesThroughTheTradingServer)
{
    logIn();
    DataEngine* market = DataEngine::Instance();
    // Three codes are held and two are counted as sent: the Hong Kong one stays behind.
    market->selfselstocklist = {QStringLiteral("SH600000"), QStringLiteral("SZ000001"), QStringLiteral("HK00700")};
    mgr()->switchCurView(81);
    auto* screen = dynamic_cast<WTSynchCodes*>(mgr()->screenAt(81));
    ASSERT_TRUE(waitForTop(screen));
    saveScreenshot(navigation->view(), QStringLiteral("trade_synch_codes"));
    // Only the two exchanges the server knows go up.
    screen->uploadButton()->sendActionsForControlEvents(Control::TouchUpInside);
    ASSERT_TRUE(settle([&] { return screen->statusLabel()->text().contains(QStringLiteral("上传成功")); }));
    EXPECT_EQ(screen->statusLabel()->text(), QStringLiteral("  自选股上传成功，共2只"));

    // The held list is changed between the two, so that the merge shows: the server's two codes
    // come first, SZ000001 is not repeated, and SH601988, held only here, follows.
    market->selfselstocklist = {QStringLiteral("SH601988"), QStringLiteral("SZ000001")};
    screen->downloadButton()->sendActionsForControlEvents(Control::TouchUpInside);
    ASSERT_TRUE(settle([&] { return screen->statusLabel()->text().contains(QStringLiteral("下载成功")); }));
    EXPECT_EQ(market->selfselstocklist,
              (QStringList{QStringLiteral("SH600000"), QStringLiteral("SZ000001"), QStringLiteral("SH601988")}));
}

// Here the list goes through a second peer, started for this test and dropped at its end. The row
// given to switchCurView() picks the action: 0 merges, 1 uploads, 2 replaces.
TEST_F(AccountScreensPeerTest, SelfCodesThroughTheMarketServer)
{
    PeerProcess marketPeer;
    useMarketPeer(marketPeer);
    if (HasFatalFailure())
        return;
    const QStringList peerList = codes("SH600000 SZ000001 SH603085");
    // The order of the cases counts. The first reads the list the peer starts with, the upload
    // replaces it with SH601988 and SZ000002, and the merge expects those two ahead of the held
    // SZ300001. The last case, refused, must leave the held list as it was.
    const struct {
        const char* name;
        int row;
        const char* password;
        QStringList held;
        QStringList expected;  // the list afterwards
        const char16_t* status;
    } cases[] = {
        {"download and replace", 2, "123456", codes("SZ300001"), peerList, u"  自选股下载成功，共3只"},
        {"upload", 1, "123456", codes("SH601988 SZ000002"), codes("SH601988 SZ000002"), u"  自选股上传成功，共2只"},
        {"download and merge", 0, "123456", codes("SZ300001"), codes("SH601988 SZ000002 SZ300001"),
         u"  自选股下载成功，共3只"},
        {"wrong password", 2, "000000", codes("SZ300001"), codes("SZ300001"), u"  通讯密码错误，同步失败"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        saveUser(kMobile, QString::fromLatin1(c.password));
        // No button is pressed on this screen: the synchronisation starts as it opens, so the
        // password and the held list have to be in place before the switch.
        DataEngine::Instance()->selfselstocklist = c.held;
        navigation->setViewControllers({root}, false);
        mgr()->switchCurView(6, c.row);
        auto* screen = dynamic_cast<SynchCodes*>(mgr()->screenAt(6));
        ASSERT_TRUE(waitForTop(screen));
        ASSERT_TRUE(settle([&] { return screen->statusLabel()->text() == QString::fromUtf16(c.status); }))
            << screen->statusLabel()->text().toStdString();
        EXPECT_EQ(DataEngine::Instance()->selfselstocklist, c.expected);
        // True for the first case alone: the wrong password uses row 2 as well but expects another
        // list.
        if (c.row == 2 && c.expected == peerList)
            saveScreenshot(navigation->view(), QStringLiteral("trade_synch_crm"));
    }
    dropMarketPeer(marketPeer);
}

// Uses the merge, row 0, against a peer told not to answer 1902, and holds that the wait ends by
// itself with the held list unchanged.
TEST_F(AccountScreensPeerTest, ASynchronisationWithoutAnAnswerTimesOut)
{
    PeerProcess marketPeer;
    useMarketPeer(marketPeer);
    if (HasFatalFailure())
        return;
    marketPeer.set({{QStringLiteral("answers"), QJsonObject{{QStringLiteral("1902"), QJsonValue()}}}});
    saveUser(kMobile, QStringLiteral("123456"));
    DataEngine::Instance()->selfselstocklist = codes("SZ300001");
    FakeClock clock;
    // Put in before the screen opens, so that the screen's wait and the start time taken here are
    // measured on one clock.
    fakeClock = &clock;
    const double start = clock.now();
    mgr()->switchCurView(6, 0);
    auto* screen = dynamic_cast<SynchCodes*>(mgr()->screenAt(6));
    ASSERT_TRUE(waitForTop(screen));
    EXPECT_EQ(screen->statusLabel()->text(), QStringLiteral("  正在同步自选股，请稍后..."));
    ASSERT_TRUE(settle([&] { return screen->statusLabel()->text() == QStringLiteral("  操作已超时,请检查网络状态"); }))
        << screen->statusLabel()->text().toStdString();
    // Only a lower bound: the clock may have run past the limit by the time the status is seen,
    // but giving up early would be wrong.
    EXPECT_GE(clock.now() - start, SynchScreen::kAnswerSeconds);
    EXPECT_EQ(DataEngine::Instance()->selfselstocklist, codes("SZ300001"));
    saveScreenshot(navigation->view(), QStringLiteral("trade_synch_timed_out"));
    fakeClock = nullptr;
    dropMarketPeer(marketPeer);
}

} // namespace

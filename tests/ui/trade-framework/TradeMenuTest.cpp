// The main trading menu: its seven sections, the open state across visits,
// the header taps and the scroll to a section opened low on the screen
// (and a row clicked through the window while that scroll runs),
// the dispatch of every row by its text, the exit and the account switch,
// and the two dialogues with the trading engine (risk information 12282,
// risk-test consent 12184) against the engine's queue.

#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Screen.h"
#include "trade/catalogue/TradeCatalogue.h"
#include "ui/trade-framework/SectionHeaderView.h"
#include "ui/trade-framework/TradeMenu.h"

#include "MenuClickSupport.h"
#include "TradeUiTestSupport.h"

#include <gtest/gtest.h>

namespace {

using tradeui::TradeUiTest;
using uitest::drain;

// Every test drives the menu that sits in slot 0 of the screen manager. The helpers show it, tap
// its headers and pick up its alerts, and the results are read back from lists(), the table's
// geometry, the navigation stack and the fields sent to the engine.
class TradeMenuTest : public TradeUiTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first because mgr() is used right below.
        TradeUiTest::SetUp();
        g_head.setText("S1");
        // The cast gives null if slot 0 holds another class. A fatal failure in SetUp keeps the
        // test body from running, so the tests may use menu without checking it.
        menu = dynamic_cast<TradeMenu*>(mgr()->screenAt(0));
        ASSERT_NE(menu, nullptr);
    }
    // Brings the menu to the top of the stack and lays out its table, so that row counts and
    // rectangles can be read at once. The ASSERT returns from this helper only; a test that calls
    // it carries on after a failure.
    void showMenu()
    {
        mgr()->switchCurView(0);
        drain();
        ASSERT_EQ(top(), menu);
        table()->layoutIfNeeded();
    }
    TableView* table() { return menu->tableView(); }
    // Collects the indices in ascending order, whatever the order of the taps: closing 1 and
    // opening 4 after {0, 1} gives {0, 4}.
    QList<int> openSections() const
    {
        QList<int> open;
        for (int i = 0; i < menu->lists().size(); ++i) {
            if (menu->lists().at(i).opened)
                open.append(i);
        }
        return open;
    }
    // A tap on the header of a section, built as the table builds it.
    void tapHeader(int section, qreal windowY)
    {
        // The header is made anew for every tap and freed on return, so its own toggle state
        // always starts afresh. Whether the tap opens or closes the section is therefore decided
        // by the menu's own opened flag.
        std::unique_ptr<View> header(menu->viewForHeader(*table(), section));
        auto* built = dynamic_cast<SectionHeaderView*>(header.get());
        ASSERT_NE(built, nullptr);
        // windowY is the height of the tap in the window. The scroll test passes a value near the
        // bottom edge; the other tests use 100, which leaves room below.
        built->toggleAction(PointF(100, windowY));
        drain();
    }
    // Gives the last of the visible alerts, or null if none is up. Tests that show several alerts
    // dismiss each one first, so that an old alert isn't taken for the new one.
    AlertView* shownAlert() const
    {
        const QList<AlertView*> alerts = AlertView::visibleAlerts();
        return alerts.isEmpty() ? nullptr : alerts.last();
    }

    // Taken from slot 0 by SetUp; the fixture doesn't delete it.
    TradeMenu* menu = nullptr;
};

// loginEnter is not set here, so this visit opens nothing.
TEST_F(TradeMenuTest, EightSectionsAllClosedAtFirst)
{
    showMenu();
    EXPECT_EQ(menu->title(), QStringLiteral("委托交易"));
    const QList<TradeMenuCell>& lists = menu->lists();
    // Fatal, because the loop below indexes all eight entries.
    ASSERT_EQ(lists.size(), 8);
    const QStringList names{QStringLiteral("委托下单"), QStringLiteral("委托查询"), QStringLiteral("银证转账"),
                            QStringLiteral("其他业务"), QStringLiteral("港股通"), QStringLiteral("澜金理财"),
                            QStringLiteral("适当性管理"), QStringLiteral("设置")};
    // Rows held by each section, in section order. These are the stored rows, not the shown ones:
    // section 4 holds 14 even while it is closed.
    const int rowCounts[] = {3, 9, 9, 9, 14, 8, 2, 4};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(lists.at(i).m_nID, i);
        EXPECT_EQ(lists.at(i).m_strName, names.at(i));
        EXPECT_EQ(lists.at(i).m_arraySubItems.size(), rowCounts[i]) << i;
        EXPECT_EQ(lists.at(i).imgName, QStringLiteral("left.png"));
        EXPECT_TRUE(lists.at(i).showSub);
        EXPECT_FALSE(lists.at(i).opened);
        // A closed section reports no rows to the table although its m_arraySubItems is filled.
        // Opening it makes them count, as the next test sees with the 9 rows of section 1.
        EXPECT_EQ(table()->numberOfRowsInSection(i), 0);
    }
    EXPECT_EQ(lists.at(3).m_arraySubItems.last().m_strTitle, QStringLiteral("报价回购"));
    EXPECT_EQ(lists.at(7).m_arraySubItems.at(2).m_strTitle, QStringLiteral("切换账号"));
    // With no row open, the section is as high as its header alone.
    EXPECT_EQ(table()->rectForSection(0).height(), 30);
}

TEST_F(TradeMenuTest, FirstVisitAfterALoginOpensTheFirstTwoSectionsAndLaterVisitsKeepTheState)
{
    // The flag works once: the next appearance of the menu opens sections 0 and 1 and sets it back
    // to 0, so later visits leave the customer's choice alone.
    WTTradeState::instance().loginEnter = 1;
    showMenu();
    EXPECT_EQ(openSections(), (QList<int>{0, 1}));
    EXPECT_EQ(WTTradeState::instance().loginEnter, 0);
    EXPECT_EQ(table()->numberOfRowsInSection(1), 9);
    EXPECT_EQ(table()->rectForRowAtIndexPath(IndexPath{0, 0}).height(), 41);

    // The two taps turn {0, 1} into {0, 4}. That differs both from all closed and from the state
    // after a login, so a menu that rebuilt its sections on return would be noticed.
    tapHeader(1, 100);  // closes
    tapHeader(4, 100);  // opens
    EXPECT_EQ(openSections(), (QList<int>{0, 4}));
    // Slot 12 covers the menu and the pop uncovers it, which gives the menu a second appearance
    // with loginEnter at 0.
    mgr()->switchCurView(12);
    drain();
    navigation->popViewController(false);
    drain();
    EXPECT_EQ(openSections(), (QList<int>{0, 4}));
}

TEST_F(TradeMenuTest, AHeaderReportsOpenedThenClosedAndAFreshOneAlwaysOpened)
{
    // Writes the callbacks down in the order they come. It is declared before the header that
    // points to it, and so outlives it.
    struct Recorder : SectionHeaderViewDelegate {
        void sectionOpened(SectionHeaderView&, int section) override { calls << QStringLiteral("open %1").arg(section); }
        void sectionClosed(SectionHeaderView&, int section) override { calls << QStringLiteral("close %1").arg(section); }
        QStringList calls;
    } recorder;
    SectionHeaderView header(RectF(0, 0, 320, 30), QStringLiteral("港股通"), 4, QStringLiteral("left.png"), false,
                             &recorder);
    EXPECT_TRUE(header.disclosureButton()->isHidden());  // no rows: no arrow, taps still count
    header.toggleAction(PointF(10, 200));
    // One and the same header alternates: its first toggle reports open, its second close.
    header.toggleAction(PointF(10, 250));
    EXPECT_EQ(recorder.calls, (QStringList{QStringLiteral("open 4"), QStringLiteral("close 4")}));
    // tradelocation keeps only the latest tap, so 250 has replaced 200.
    EXPECT_EQ(tradelocation, PointF(10, 250));
    // The title leaves 25 points free on either side of the 320: 25 + 270 + 25.
    EXPECT_EQ(header.titleLabel()->frame(), RectF(25, 0, 270, 30));

    showMenu();
    tapHeader(2, 100);
    EXPECT_TRUE(menu->lists().at(2).opened);
    tapHeader(2, 100);  // a header of the new reload: again "opened", which closes
    EXPECT_FALSE(menu->lists().at(2).opened);
    EXPECT_EQ(table()->numberOfRowsInSection(2), 0);
}

// The header leads its rows to the top and stays in view: the section the
// rows belong to shows, and the keyboard's ring on the header it opened.
TEST_F(TradeMenuTest, ASectionOpenedLowOnTheScreenScrollsItsHeaderAndFirstRowToTheTop)
{
    showMenu();
    // Three rows of 41 points need 123 points below a tap at height 100, so the list has no reason
    // to move.
    tapHeader(0, 100);  // 3 rows, plenty of room below
    table()->layoutIfNeeded();
    EXPECT_EQ(table()->contentOffset().y(), 0);
    // Fourteen rows of 41 points need 574, far more than the 200 left below the tap, so the list
    // has to scroll.
    tapHeader(4, Screen::main().height() - 200);  // 14 rows in 200 points
    table()->layoutIfNeeded();
    drain();
    // The rectangle is in content coordinates: when the offset equals its top, the header stands
    // at the upper edge of the table. The first row follows 30 points lower, right under the
    // header.
    const RectF header = table()->rectForSection(4);
    EXPECT_NEAR(table()->contentOffset().y(), header.top(), 1);
    EXPECT_NEAR(table()->rectForRowAtIndexPath(IndexPath{4, 0}).top(), header.top() + 30, 1);
    // Opening a section and scrolling to it must not select a row.
    EXPECT_EQ(menu->nSelected(), -1);
}

// The customer turned the list with the wheel and opened 港股通 low on the
// screen; the list scrolls it up, and a row clicked meanwhile is the row
// the pointer was on: the press holds the list still under it.
TEST_F(TradeMenuTest, AClickWhileTheListScrollsOpensTheRowUnderThePointer)
{
    // The steps are in a template shared between menus, which takes the menu's class. 港股通 is
    // section 4 of this menu.
    tradeui::expectTheRowUnderThePointerOpens<TradeMenu>(*navigation, {1, 2}, 3, 4);
}

// The text alone doesn't settle the target: 委托买入 leads to slot 20 from 委托下单 but to slot 139 from
// 港股通. Rows listed with the section "any", which is no section of the menu, are found by their
// text alone.
TEST_F(TradeMenuTest, RowsOpenTheirFunctionByTextAndSection)
{
    struct Case {
        const char16_t* row;
        const char16_t* section;
        int slot;             // -1: a screen made for the visit
        const char* pushed;   // its class
        // A QVariant and not an int, so that a list type never set can be told from list type 0,
        // which several rows do set.
        QVariant listType;    // the screen's list type (null: none set)
        // True for the buy and sell rows, which must open with an empty code instead of the one
        // left from an earlier visit.
        bool clearsCode;
    };
    // An invalid QVariant is what the lookup of a key that was never set gives back.
    const QVariant none;
    const Case cases[] = {
        {u"委托买入", u"委托下单", 20, nullptr, 0, true},
        {u"委托卖出", u"委托下单", 20, nullptr, 1, true},
        {u"委托买入", u"港股通", 139, nullptr, 0, true},
        {u"委托卖出", u"港股通", 139, nullptr, 1, true},
        {u"委托撤单", u"委托下单", 13, nullptr, 3, false},
        {u"委托撤单", u"港股通", -1, "WTHKStocksListController", 0, false},
        {u"资金股份", u"委托查询", 12, nullptr, none, false},
        {u"资金股份", u"港股通", -1, "HKAssetQueryController", none, false},
        {u"当日委托", u"委托查询", 13, nullptr, 1, false},
        {u"当日委托", u"港股通", -1, "WTHKStocksListController", 3, false},
        {u"当日委托", u"澜金理财", -1, "WTMultiFinancialListController", 2, false},
        {u"当日成交", u"委托查询", 13, nullptr, 2, false},
        {u"历史成交", u"委托查询", 16, nullptr, 1, false},
        {u"历史委托", u"港股通", -1, "WTHKStocksDateController", 4, false},
        {u"资金流水", u"委托查询", 16, nullptr, 5, false},
        {u"新股配号", u"委托查询", 44, nullptr, 10, false},
        {u"新股中签", u"委托查询", 44, nullptr, 11, false},
        {u"市值配售查询", u"委托查询", 44, nullptr, 18, false},
        {u"交割单", u"港股通", -1, "WTHKStocksDateController", 6, false},
        {u"交割单", u"委托查询", 44, nullptr, 12, false},
        {u"银行转证券", u"银证转账", 11, nullptr, 0, false},
        {u"证券转银行", u"银证转账", 11, nullptr, 1, false},
        {u"转账查询", u"银证转账", 11, nullptr, 3, false},
        {u"银行余额", u"银证转账", 11, nullptr, 2, false},
        {u"资金账号明细", u"银证转账", 13, nullptr, 4, false},
        {u"资金归集", u"银证转账", 22, nullptr, none, false},
        {u"资金调拨", u"银证转账", 23, nullptr, none, false},
        {u"当日调拨流水", u"银证转账", 13, nullptr, 5, false},
        {u"历史调拨流水", u"银证转账", 16, nullptr, 4, false},
        {u"开放式基金", u"其他业务", 84, nullptr, none, false},
        {u"场内基金", u"其他业务", 75, nullptr, none, false},
        {u"汀兰盈", u"其他业务", 94, nullptr, none, false},
        {u"实时申赎货币基金", u"其他业务", 71, nullptr, none, false},
        {u"适当性管理", u"其他业务", 116, nullptr, none, false},
        {u"权证行权", u"其他业务", 24, nullptr, none, false},
        {u"股转系统", u"其他业务", 118, nullptr, none, false},
        {u"投票申报", u"港股通", -1, "HKVoteDeclarationViewController", none, false},
        {u"港股通标的", u"港股通", -1, "WTHKUnderlyStockController", 13, false},
        {u"公司行为申报结果", u"港股通", -1, "WTHKStocksListController", 8, false},
        {u"超时保护", u"设置", 17, nullptr, none, false},
        {u"修改交易密码", u"设置", 74, nullptr, none, false},
        {u"修改通讯密码", u"设置", 88, nullptr, 1, false},
        {u"风险警示板开通", u"any", 86, nullptr, none, false},  // viewtype, not list type
        {u"电子合同签署", u"any", 49, nullptr, 17, false},
        {u"份额查询", u"any", -1, "WTMultiFinancialListController", 1, false},
    };
    showMenu();
    for (const Case& c : cases) {
        // Each case starts again from the root and the menu, so the screen on top afterwards can
        // only come from this case.
        navigation->setViewControllers({root, menu}, false);
        const QString row = QString::fromUtf16(c.row);
        const QString section = QString::fromUtf16(c.section);
        if (c.slot >= 0) {
            standIn(c.slot)->clearPresets();
            standIn(c.slot)->setCodeString1036(QStringLiteral("old"));
        }
        menu->TradeMenuEnter(row, section);
        drain();
        const std::string label = (row + u'/' + section).toStdString();
        if (c.slot >= 0) {
            // Fatal, since the presets of a slot say nothing if another screen is on top.
            ASSERT_EQ(top(), mgr()->screenAt(c.slot)) << label;
            EXPECT_EQ(standIn(c.slot)->presets().value(QStringLiteral("listType")), c.listType) << label;
            EXPECT_EQ(standIn(c.slot)->presets().value(QStringLiteral("codeString1036")),
                      c.clearsCode ? QStringLiteral("") : QStringLiteral("old"))
                << label;
        } else {
            // Screens made for the visit arrive as a WTNotAvailableController that carries the
            // wanted class in its object name; the check is on that name, not on the C++ type.
            auto* pushed = dynamic_cast<WTNotAvailableController*>(top());
            ASSERT_NE(pushed, nullptr) << label;
            EXPECT_EQ(pushed->objectName(), QString::fromLatin1(c.pushed)) << label;
            EXPECT_EQ(pushed->presets().value(QStringLiteral("listType")), c.listType) << label;
            // Slot 0 belongs to the menu, and a pushed screen must not be reported as sitting
            // there.
            EXPECT_NE(mgr()->slotOf(pushed), 0) << label;
        }
    }
    // 86 hands its number to the view type; the bank-wealth subscription gets view type 2.
    EXPECT_EQ(standIn(86)->presets().value(QStringLiteral("viewtype")), 1);
    navigation->setViewControllers({root, menu}, false);
    menu->TradeMenuEnter(QStringLiteral("银行理财认购"), QStringLiteral("any"));
    // The key here is viewType with a capital T, while slot 86 uses viewtype. The lookup is
    // case-sensitive, so the two must not be merged.
    EXPECT_EQ(dynamic_cast<WTNotAvailableController*>(top())->presets().value(QStringLiteral("viewType")), 2);
    // A text of no row does nothing.
    navigation->setViewControllers({root, menu}, false);
    // The section exists and only the row text is unknown, so it is the text that finds no match.
    menu->TradeMenuEnter(QStringLiteral("不存在"), QStringLiteral("设置"));
    EXPECT_EQ(top(), menu);
}

TEST_F(TradeMenuTest, ExitAsksFirstThenEndsTheSessionAndReturnsToTheRoot)
{
    showMenu();
    menu->TradeMenuEnter(QStringLiteral("退出"), QStringLiteral("设置"));
    drain();
    AlertView* alert = shownAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), QStringLiteral("退出委托"));
    // The comparison is exact: two full-width spaces lead the message and a line break ends it.
    EXPECT_EQ(alert->message(), QStringLiteral("\u3000\u3000确定退出委托？\n"));
    EXPECT_EQ(alert->buttonTitleAtIndex(0), QStringLiteral("取消"));
    EXPECT_EQ(alert->buttonTitleAtIndex(1), QStringLiteral("确定"));
    // The test plays the alert's part and reports the button itself. Index 0 cancels, so both the
    // session and the stack must come through unchanged.
    menu->clickedButtonAtIndex(*alert, 0);
    alert->dismissWithClickedButtonIndex(0, false);
    drain();
    EXPECT_TRUE(hasTradeSession());
    EXPECT_EQ(top(), menu);

    // The same question again, this time without going through the row. The first alert has been
    // dismissed, so shownAlert() finds this one.
    menu->startAlert();
    drain();
    alert = shownAlert();
    // Index 1 confirms: the session ends and the menu itself leaves the stack, which holds nothing
    // but the root.
    menu->clickedButtonAtIndex(*alert, 1);
    drain();
    EXPECT_FALSE(hasTradeSession());
    EXPECT_EQ(stack(), QList<ViewController*>{root});
}

TEST_F(TradeMenuTest, LeavingTheForegroundClosesTheExitConfirmation)
{
    showMenu();
    menu->startAlert();
    drain();
    ASSERT_NE(menu->baseAlert(), nullptr);
    // The application is made active first, so that resigning is a real change from active to
    // inactive.
    Application::shared().becomeActive();
    Application::shared().resignActive();
    drain();
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
    EXPECT_TRUE(hasTradeSession());  // closed as "取消"
}

TEST_F(TradeMenuTest, AccountSwitchEndsTheWholeSessionAndStartsTheVerification)
{
    int verifications = 0;
    // The route captures a local counter by reference, so it has to be dropped before the test
    // returns; the reset further down does that.
    WTLoginRoute::setSendChangeD([&] { ++verifications; });
    // The fields are filled first, so that the isAllZero checks can tell a wiped field from one
    // that never held anything.
    DANBAOPIN_ACCOUNT.setText("200010");
    DANBAOPIN_PASS.setText("222222");
    TRADEPASS.setText("111111");
    trade->LoginOK = true;
    showMenu();
    // Covers the menu with another screen, so the switch has to take down more than the menu to
    // leave the root alone.
    mgr()->switchCurView(12);
    drain();
    menu->TradeMenuEnter(QStringLiteral("切换账号"), QStringLiteral("设置"));
    drain();
    EXPECT_FALSE(hasTradeSession());
    EXPECT_TRUE(DANBAOPIN_ACCOUNT.isAllZero());
    EXPECT_TRUE(DANBAOPIN_PASS.isAllZero());
    EXPECT_TRUE(TRADEPASS.isAllZero());
    EXPECT_FALSE(trade->LoginOK);
    EXPECT_EQ(stack(), QList<ViewController*>{root});
    // Exactly one: a second call would start the verification twice.
    EXPECT_EQ(verifications, 1);

    // Without a login route registered, the manager's login screen opens.
    WTLoginRoute::reset();
    // The fake clock has to be in place before switchAccount(), so that moving it half a second
    // runs whatever the switch has put on a timer, without a real wait.
    FakeClock clock;
    // The first switch ended the session, so the menu needs a new session text before it is shown
    // again.
    g_head.setText("S2");
    showMenu();
    menu->switchAccount();
    clock.advance(0.5);
    drain();
    // The login screen lies directly on the root, with the menu gone from between them.
    EXPECT_EQ(stack(), (QList<ViewController*>{root, mgr()->screenAt(21)}));
}

TEST_F(TradeMenuTest, RiskInformationIsAskedWithTheMenusTypeAndShownOnlyForIt)
{
    openSession();
    showMenu();
    // The day that expiry dates are measured against: 20150401 is still to come and asks for a new
    // test before then, while 20150301 has passed and is reported as expired.
    trade->str1215 = QStringLiteral("20150310");
    menu->TradeMenuEnter(QStringLiteral("风险信息查询"), QStringLiteral("适当性管理"));
    const QList<QList<QByteArray>> sent = takeSentFields();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first().value(1), QByteArrayLiteral("21004=12282"));
    EXPECT_EQ(sent.first().value(2), QByteArray());  // the function field ends with its separator
    EXPECT_TRUE(sent.first().contains(QByteArrayLiteral("1671=1")));
    // The type notes which menu asked. A reply is shown only while it holds this menu's number, 4.
    EXPECT_EQ(TradeCatalogue::Instance()->TYPE12282, 4);

    // Each missing field takes its part of the message with it: without 1336 there is no name
    // after the level, without 1337 no second line, and without 1322 the whole text becomes "not
    // found".
    struct Case {
        QList<QByteArray> record;
        QString message;
    } cases[] = {
        {{"1322=3", "1336=稳健型", "1337=20150401"},
         QStringLiteral("当前用户风险等级：3级,稳健型\n风险评测到期日为20150401,请于此日期前再次参加评测。")},
        {{"1322=3", "1337=20150301"},
         QStringLiteral("当前用户风险等级：3级\n风险评测到期日为20150301,您的风险评测已过期，请再次参加评测。")},
        {{"1322=2", "1336=保守型"}, QStringLiteral("当前用户风险等级：2级,保守型")},
        {{"1018=张三"}, QStringLiteral("未查询到您的风险等级。")},
    };
    for (const Case& c : cases) {
        // The record's fields go between 21002=0 and 21003=0. The single request above serves all
        // four replies, so a reply doesn't use up the type.
        QList<QByteArray> fields{"21000=1", "21002=0"};
        fields += c.record;
        fields += {"21003=0", "21001=1"};
        reply(12283, fields);
        drain();
        AlertView* alert = shownAlert();
        ASSERT_NE(alert, nullptr) << c.message.toStdString();
        EXPECT_EQ(alert->title(), QStringLiteral("风险信息查询"));
        EXPECT_EQ(alert->message(), c.message);
        EXPECT_EQ(alert->buttonTitleAtIndex(0), QStringLiteral("确定"));
        // The alert has to go before the next round, or shownAlert() could return it again; the
        // last check of the test also counts on none being left.
        alert->dismissWithClickedButtonIndex(0, false);
        drain();
    }
    // Another menu's request (another type) keeps this menu quiet.
    TradeCatalogue::Instance()->request12282("1", "2");
    // The record has a risk level and would be shown if the type were still 4, so the silence
    // comes from the other request's type.
    reply(12283, {"21000=1", "21002=0", "1322=3", "21003=0", "21001=1"});
    drain();
    EXPECT_EQ(shownAlert(), nullptr);
}

TEST_F(TradeMenuTest, RiskTestConsentSendsTheQuestionnaireRequestAndItsReplyOpensTheQuestionnaire)
{
    openSession();
    // Comes back in the request below as 1350=1.
    trade->Fun11101No1350 = QStringLiteral("1");
    showMenu();
    menu->TradeMenuEnter(QStringLiteral("风险承受能力测评"), QStringLiteral("适当性管理"));
    drain();
    AlertView* consent = menu->jjcpalert();
    ASSERT_NE(consent, nullptr);
    EXPECT_EQ(consent->message(),
              QStringLiteral("    尊敬的客户: 依据中国证监会《证券投资基金销售适用性指导意见》等法规的规定，中国朔衡证券"
                             "提示您务必接受基金投资风险承受能力测评，以便履行基金销售适用性的义务。"));
    EXPECT_EQ(consent->buttonTitleAtIndex(1), QStringLiteral("同意"));
    // The callback serves the exit question as well and tells the two apart by the alert it is
    // given. Refusing sends nothing, and the same alert object can then be answered again with
    // consent.
    menu->clickedButtonAtIndex(*consent, 0);
    EXPECT_TRUE(takeSentFields().isEmpty());
    menu->clickedButtonAtIndex(*consent, 1);
    const QList<QList<QByteArray>> sent = takeSentFields();
    ASSERT_EQ(sent.size(), 1);
    const QList<QByteArray>& fields = sent.first();
    EXPECT_EQ(fields.value(1), QByteArrayLiteral("21004=12184"));
    // Unlike 12282, where an empty field follows the function number, the head goes straight on
    // here.
    EXPECT_TRUE(fields.value(2).startsWith("21010="));  // no separator after the function number
    // 1750=2 closes the head. After it come one empty field and then the body: with the head
    // ending at index 9, the empty field is 10 and the body 11 to 14.
    const qsizetype last = fields.indexOf(QByteArrayLiteral("1750=2"));
    // Also catches the -1 that indexOf gives for a missing field, which would make the offsets
    // below point at the wrong places.
    ASSERT_GT(last, 0);
    EXPECT_EQ(fields.value(last + 1), QByteArray());  // an empty field after the head
    EXPECT_EQ(fields.mid(last + 2, 4), (QList<QByteArray>{"1352=0", "1353=50", "1350=1", "1671=1"}));
    // The same menu number as for the risk information, but kept in a variable of its own.
    EXPECT_EQ(TradeCatalogue::Instance()->TYPE12184, 4);
    EXPECT_EQ(TradeCatalogue::Instance()->TestType, 1);

    reply(12185, {"21000=1", "21002=0", "1360=问题", "21003=0", "21001=1"});
    drain();
    EXPECT_EQ(top(), mgr()->screenAt(80));
}

// A row's dividing line runs the whole width of the row, under the
// disclosure arrow too, as the section headers above and below do.
TEST_F(TradeMenuTest, RowSeparatorRunsUnderTheDisclosureArrow)
{
    // Opens section 0 on this visit; a closed section has no row to draw.
    WTTradeState::instance().loginEnter = 1;
    showMenu();
    TableViewCell* cell = table()->cellForRowAtIndexPath(IndexPath{0, 0});
    ASSERT_NE(cell, nullptr);
    // At scale 1 a point is a pixel, so the row height can be used as a pixel position.
    const QImage image = cell->renderToImage(1.0);
    // The lowest pixel line of the row: y = 40 for a row of 41.
    const int lineY = int(AccordionMenu::kRowHeight) - 1;
    const int right = image.width() - 3;
    const QRgb line = image.pixel(100, lineY);
    // Compares the line with the row's background half-way up, y = 20 in the same column. Without
    // this, a row with no line at all would pass the next check, as both pixels would be plain
    // background.
    EXPECT_NE(line, image.pixel(100, lineY / 2)) << "no line under the row's text";
    EXPECT_EQ(image.pixel(right, lineY), line) << "the line stops before the arrow's column";
}

TEST_F(TradeMenuTest, Screenshots)
{
    showMenu();
    saveScreenshot(navigation->view(), QStringLiteral("trade_menu_collapsed"));
    // The flag is read when the menu appears, so the menu, already on screen, is covered and
    // uncovered to make it open its first sections.
    WTTradeState::instance().loginEnter = 1;
    mgr()->switchCurView(12);
    drain();
    navigation->popViewController(false);
    drain();
    table()->layoutIfNeeded();
    // The open rows lie under the section headers, in black on white.
    TableViewCell* cell = table()->cellForRowAtIndexPath(IndexPath{0, 0});
    // Fatal because the cell is used right away; null here means that section 0 did not open.
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->frame().height(), 41);
    saveScreenshot(navigation->view(), QStringLiteral("trade_menu_open"));
}

} // namespace

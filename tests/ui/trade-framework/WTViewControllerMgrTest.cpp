// The trading screen manager: its 140-slot table and registration point,
// the command interpreter (slot rules, delayed commands, the idle time-out,
// the root), the preset variants, and the guards kept on top of the
// commands (session, a screen already on the stack, short stacks, the list
// view of slot 122).

#include "market/engine/DataEngine.h"
#include "platform/ui/Label.h"
#include "ui/trade-framework/TradeMenu.h"
#include "ui/trade-framework/WTScreenPresets.h"

#include "TradeUiTestSupport.h"

#include <gtest/gtest.h>

#include <QtCore/QVariantMap>

namespace {

using tradeui::TradeUiTest;
using uitest::drain;

class WTViewControllerMgrTest : public TradeUiTest {
protected:
    void SetUp() override
    {
        TradeUiTest::SetUp();
        clock = std::make_unique<FakeClock>(QDateTime(QDate(2015, 3, 9), QTime(10, 0)));
        g_head.setText("S1");  // a session: trading screens may show
    }
    void TearDown() override
    {
        // The base class is torn down while the fake clock still stands, the reverse of the order
        // in SetUp.
        TradeUiTest::TearDown();
        clock.reset();
    }
    // Runs a delayed command to its end.
    void runDelayed(int command, const QVariant& arg = QVariant())
    {
        mgr()->switchCurView(command, arg);
        // Half a second is past the 0.3 s and 0.4 s delays measured below, but short of the 2 s of
        // the idle time-out.
        clock->advance(0.5);
        drain();
    }
    // The root and slot screens up to a stack of `depth` screens.
    void makeStack(int depth)
    {
        navigation->setViewControllers({root}, false);
        // Slots are taken from 100 upwards: a depth of 4 gives the root, 100, 101 and 102, and a
        // depth of 1 the root alone. A command under test should not lead to one of these slots,
        // or its screen would already be on the stack and be popped back to instead of pushed.
        for (int slot = 100; int(stack().size()) < depth; ++slot)
            navigation->pushViewController(mgr()->screenAt(slot), false);
        // The pushes made here must not count as showings of the command under test.
        recorder.shown.clear();
    }
    // A name that was not preset reads back as a null variant. Where null is itself the expected
    // value, the caller has to ask contains() as well.
    QVariant preset(int slot, const char* name) { return standIn(slot)->presets().value(QString::fromLatin1(name)); }

    std::unique_ptr<FakeClock> clock;
};

TEST_F(WTViewControllerMgrTest, TableHoldsEverySlotOnceWithRegisteredScreensAndStandIns)
{
    int registered = 0;
    // Registered before the manager is first asked for, so the factory is in place when slot 20 is
    // filled. The count is checked before any screenAt() call, which shows that the screen is made
    // with the manager and not on request.
    WTScreenTable::registerScreen(20, [&] {
        ++registered;
        auto* screen = new WTNotAvailableController(20);
        screen->setObjectName(QStringLiteral("registered EntrustBuy"));
        return screen;
    });
    WTViewControllerMgr* manager = mgr();
    EXPECT_EQ(manager, WTViewControllerMgr::Instance());
    EXPECT_EQ(registered, 1);  // made once, kept
    EXPECT_NE(dynamic_cast<TradeMenu*>(manager->screenAt(0)), nullptr);
    EXPECT_EQ(manager->screenAt(20)->objectName(), QStringLiteral("registered EntrustBuy"));
    struct Case {
        int slot;
        const char* name;
    } cases[] = {{1, "TransferMenuController"}, {13, "CollectionQueriesController"}, {89, "AccountManager"},
                 {139, "HKEntrustBuyAndSell"}};
    for (const Case& c : cases)
        EXPECT_EQ(manager->screenAt(c.slot)->objectName(), QString::fromLatin1(c.name)) << c.slot;
    // The set drops duplicates, so its size reaches kSlotCount only if no two slots share a
    // screen.
    QSet<ViewController*> distinct;
    for (int slot = 0; slot < WTScreenTable::kSlotCount; ++slot) {
        ASSERT_NE(manager->screenAt(slot), nullptr) << slot;
        distinct.insert(manager->screenAt(slot));
    }
    EXPECT_EQ(distinct.size(), WTScreenTable::kSlotCount);
    EXPECT_EQ(manager->screenAt(122)->objectName(), QStringLiteral("ElectronicContractsFlowController"));
    // The two nearest numbers outside the table, one past the last slot and one before the first,
    // give null and not a neighbouring screen.
    EXPECT_EQ(manager->screenAt(140), nullptr);
    EXPECT_EQ(manager->screenAt(-1), nullptr);

    // A slot of a screen not built here shows the stand-in's notice.
    manager->switchCurView(12);
    drain();
    ASSERT_EQ(top(), manager->screenAt(12));
    const QList<View*> shown = top()->view()->subviews();
    const auto notice = std::find_if(shown.cbegin(), shown.cend(), [](View* view) {
        auto* label = dynamic_cast<Label*>(view);
        return label && label->text() == WTNotAvailableController::kNotAvailableText;
    });
    // An assertion that ends the case, because the next line dereferences the iterator.
    ASSERT_NE(notice, shown.cend());
    EXPECT_EQ((*notice)->frame(), RectF(10, 100, 300, 40));
    saveScreenshot(navigation->view(), QStringLiteral("trade_not_available"));
}

TEST_F(WTViewControllerMgrTest, SlotCommandsPresetTheirScreenAndPush)
{
    struct Case {
        int command;
        QVariant arg;
        // False where the stack must stay at the root alone; `animated` is not looked at in such a
        // row.
        bool pushed;
        bool animated;
        // With nullptr the row demands that the command left no preset at all, not merely that
        // none is named.
        const char* preset;  // name of the preset expected, or nullptr
        QVariant value;
    };
    // A null variant stands for a command without an argument, which is not the same as 0: command
    // 8 presets nothing for the former and listType 0 for the latter.
    const QVariant none;
    const Case cases[] = {
        {8, none, true, false, nullptr, {}},                 // broker list without animation
        {8, 0, true, false, "listType", 0},
        {8, 1, true, true, "listType", 1},
        {8, 2, false, false, "listType", 2},                 // preset, not shown
        {29, none, false, false, nullptr, {}},                // nothing without an argument
        {29, 0, true, true, "listType", 0},
        {44, 18, true, true, "listType", 18},
        {13, 3, true, true, "listType", 3},
        {16, none, true, true, nullptr, {}},
        {50, 2, true, true, "indexSelectedRow", 2},
        {52, 1, true, true, "selectRow", 1},
        {6, QStringLiteral("3"), true, true, "selectRow", 3},  // the argument's integer value
        {72, 1, true, true, "viewtype", 1},
        {86, 0, true, true, "viewtype", 0},
        {92, 1, true, true, "viewType", 1},
        {128, 2, true, true, "viewType", 2},
        {111, none, true, true, "listType", none},            // nil included
        {83, QStringLiteral("600000"), true, true, "code", QStringLiteral("600000")},
        {139, none, true, true, "codeString1036", QStringLiteral("")},
        {139, 1, true, true, "listType", 1},
        {17, none, true, true, nullptr, {}},                  // the default rule
    };
    for (const Case& c : cases) {
        // Back to the root for each row, since a screen still on the stack from the row before
        // would be popped back to and not pushed.
        navigation->setViewControllers({root}, false);
        recorder.shown.clear();
        // The manager keeps its screens, so the presets of an earlier row would still be there.
        // Command 8 comes four times, and a listType left over could pass for one just set.
        standIn(c.command)->clearPresets();
        mgr()->switchCurView(c.command, c.arg);
        drain();
        const QString label = QStringLiteral("command %1 with %2").arg(c.command).arg(c.arg.toString());
        if (c.pushed) {
            ASSERT_EQ(top(), mgr()->screenAt(c.command)) << label.toStdString();
            ASSERT_EQ(recorder.shown.size(), 1) << label.toStdString();
            EXPECT_EQ(recorder.shown.first().animated, c.animated) << label.toStdString();
        } else {
            EXPECT_EQ(stack(), QList<ViewController*>{root}) << label.toStdString();
        }
        if (c.preset) {
            // Presence is checked apart from the value: command 111 without an argument must store
            // a null listType, and a missing entry would compare equal to it.
            ASSERT_TRUE(standIn(c.command)->presets().contains(QString::fromLatin1(c.preset))) << label.toStdString();
            EXPECT_EQ(preset(c.command, c.preset), c.value) << label.toStdString();
        } else {
            EXPECT_TRUE(standIn(c.command)->presets().isEmpty()) << label.toStdString();
        }
    }
}

TEST_F(WTViewControllerMgrTest, CommandsOutsideTheTableDoNothing)
{
    for (int command : {-1, 140, 299, 2500, 2600, 9999, 10001}) {
        mgr()->switchCurView(command);
        // Three seconds outlast the longest delay tested in this file, the 2 s of the idle
        // time-out, so a screen pushed late would be seen too.
        clock->advance(3);
        drain();
        EXPECT_EQ(stack(), QList<ViewController*>{root}) << command;
    }
}

TEST_F(WTViewControllerMgrTest, RepaymentAndChatSeatCommandsTrimTheStack)
{
    // 31 with a dictionary: its strings, then the two top screens go.
    makeStack(4);
    // Taken before the command, which trims the stack. Of root, 100, 101 and 102 the first two
    // stay, and 31 goes on top of them.
    const QList<ViewController*> before = stack();
    mgr()->switchCurView(31, QVariantMap{{QStringLiteral("1041"), QStringLiteral("10.5")},
                                         {QStringLiteral("1990"), QStringLiteral("K1")}});
    EXPECT_EQ(stack(), (QList<ViewController*>{before[0], before[1], mgr()->screenAt(31)}));
    EXPECT_EQ(preset(31, "str1041"), QStringLiteral("10.5"));
    EXPECT_EQ(preset(31, "str1990"), QStringLiteral("K1"));
    // An empty dictionary sets nothing but still trims; nil trims nothing.
    standIn(31)->clearPresets();
    makeStack(4);
    mgr()->switchCurView(31, QVariantMap());
    EXPECT_EQ(stack().size(), 3);
    EXPECT_TRUE(standIn(31)->presets().isEmpty());
    // A stack of two makes a wrong trim visible: slot 100 would be missing under 31.
    navigation->setViewControllers({root, mgr()->screenAt(100)}, false);
    mgr()->switchCurView(31);
    EXPECT_EQ(stack(), (QList<ViewController*>{root, mgr()->screenAt(100), mgr()->screenAt(31)}));

    // 62: a one-screen stack is not trimmed; a deeper one keeps its root,
    // and its second screen when there is an argument.
    navigation->setViewControllers({root}, false);
    mgr()->switchCurView(62);
    EXPECT_EQ(stack(), (QList<ViewController*>{root, mgr()->screenAt(62)}));
    makeStack(4);
    const QList<ViewController*> deep = stack();
    // The argument only has to be present to keep the second screen: the same stack of four ends
    // as three screens here and as two without it.
    mgr()->switchCurView(62, 1);
    EXPECT_EQ(stack(), (QList<ViewController*>{deep[0], deep[1], mgr()->screenAt(62)}));
    makeStack(4);
    mgr()->switchCurView(62);
    EXPECT_EQ(stack(), (QList<ViewController*>{root, mgr()->screenAt(62)}));

    // 21: back to the root, then the login.
    makeStack(3);
    mgr()->switchCurView(21);
    EXPECT_EQ(stack(), (QList<ViewController*>{root, mgr()->screenAt(21)}));
}

TEST_F(WTViewControllerMgrTest, DelayedCommandsRunAfterTheirDelay)
{
    TradeDataEngine* engine = trade;
    struct Case {
        const char* flag;
        int menu;  // -1: only the root stays
    } modes[] = {{"IS_ASTOCK", 0}, {"IS_MARGIN", 28}, {"IS_MONEY", 43}, {"IS_STOCKOPTION", 124}, {nullptr, -1}};
    for (const Case& mode : modes) {
        // The engine outlives the round, so all four flags are written each time and the mode
        // before is switched off. The row with a null flag turns them all off.
        engine->IS_ASTOCK = mode.flag && QByteArray(mode.flag) == "IS_ASTOCK";
        engine->IS_MARGIN = mode.flag && QByteArray(mode.flag) == "IS_MARGIN";
        engine->IS_MONEY = mode.flag && QByteArray(mode.flag) == "IS_MONEY";
        engine->IS_STOCKOPTION = mode.flag && QByteArray(mode.flag) == "IS_STOCKOPTION";
        makeStack(3);
        mgr()->switchCurView(300);
        // 0.39 s and then 0.41 s in total, just short of the 0.4 s delay and just past it.
        clock->advance(0.39);
        EXPECT_EQ(stack().size(), 3) << "300 waits 0.4 s";
        clock->advance(0.02);
        drain();
        const QList<ViewController*> expected = mode.menu < 0
            ? QList<ViewController*>{root}
            : QList<ViewController*>{root, mgr()->screenAt(mode.menu)};
        EXPECT_EQ(stack(), expected) << (mode.flag ? mode.flag : "no mode");
    }

    struct Delayed {
        int command;
        int depthBefore;
        int keptBelow;  // screens of the old stack kept under the pushed one
        int pushed;
    } delayed[] = {{500, 3, 1, 21}, {700, 3, 0, 3}, {900, 4, 2, 1}, {1100, 4, 2, 84}, {1400, 3, 1, 4},
                   {1500, 3, 1, 3},  {1700, 3, 1, 9}, {1800, 3, 1, 10}, {2300, 3, 1, 84}, {19, 4, 2, 19},
                   {900, 1, 1, 1}};  // keeping two of a one-screen stack keeps it
    for (const Delayed& d : delayed) {
        makeStack(d.depthBefore);
        const QList<ViewController*> before = stack();
        mgr()->switchCurView(d.command);
        // The delay of these commands is 0.3 s, bracketed by 0.29 s and 0.31 s in total.
        clock->advance(0.29);
        EXPECT_EQ(stack(), before) << d.command;
        clock->advance(0.02);
        drain();
        // The lowest keptBelow screens of the old stack, then the new one. For 500 with root, 100
        // and 101 that is the root and 21; for 700 nothing is kept, and even the root makes way
        // for screen 3.
        QList<ViewController*> expected = before.mid(0, d.keptBelow);
        expected.append(mgr()->screenAt(d.pushed));
        EXPECT_EQ(stack(), expected) << d.command;
    }

    // 2400 in stock mode: the order form gets the market's security and opens as buy.
    engine->IS_ASTOCK = true;
    engine->IS_MARGIN = false;
    DataEngine::Instance()->stockName = QStringLiteral("600000");
    // The last row above left the root with screen 1 on it, so the result also shows that 2400
    // drops what lies over the root.
    runDelayed(2400);
    EXPECT_EQ(stack(), (QList<ViewController*>{root, mgr()->screenAt(20)}));
    EXPECT_EQ(preset(20, "codeString1036"), QStringLiteral("600000"));
    EXPECT_EQ(preset(20, "listType"), 0);
}

TEST_F(WTViewControllerMgrTest, IdleTimeoutTellsTheUserAndReturnsToTheRootTwoSecondsLater)
{
    for (bool enteredChat : {false, true}) {
        makeStack(3);
        // Chooses which of the two texts the notice shows. The time-out must clear it as well,
        // along with the two message flags set next.
        trade->isEnterIm = enteredChat;
        WTTradeState::instance().isIMMessageAlive = true;
        WTTradeState::instance().isTouZiGuWenMessageAlive = true;
        // An alert left open on purpose: the time-out has to close it, so that its own notice is
        // the only one visible.
        auto* earlier = new AlertView(QStringLiteral("x"), QStringLiteral("y"), nullptr, QStringLiteral("ok"));
        earlier->show();
        drain();

        mgr()->switchCurView(2000);
        drain();
        AlertView* notice = mgr()->message();
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->title(), QStringLiteral("提示信息"));
        EXPECT_EQ(notice->message(), enteredChat ? QStringLiteral("  超时保护，已自动退出互动交流。")
                                                 : QStringLiteral("  超时保护，已自动退出委托。"));
        EXPECT_EQ(notice->buttonTitleAtIndex(0), QStringLiteral("返回"));
        EXPECT_FALSE(trade->isEnterIm);
        EXPECT_FALSE(WTTradeState::instance().isIMMessageAlive);
        EXPECT_FALSE(WTTradeState::instance().isTouZiGuWenMessageAlive);
        EXPECT_EQ(AlertView::visibleAlerts(), QList<AlertView*>{notice});  // the earlier alert was closed

        // The notice stays up and the stack untouched at 1.9 s; at 2.1 s both are gone, with no
        // button pressed.
        clock->advance(1.9);
        drain();
        EXPECT_TRUE(notice->isAlertVisible());
        EXPECT_EQ(stack().size(), 3);
        clock->advance(0.2);
        drain();
        EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
        EXPECT_EQ(stack(), QList<ViewController*>{root});
    }
}

TEST_F(WTViewControllerMgrTest, TradingScreensWithoutASessionLeadToTheLogin)
{
    // Undoes the session that SetUp supplied.
    g_head.wipe();
    mgr()->switchCurView(20, 0);
    // Long enough for a login that is reached through a delayed command.
    clock->advance(0.5);
    drain();
    EXPECT_EQ(stack(), (QList<ViewController*>{root, mgr()->screenAt(21)}));
    // Screens that work without a session still show.
    navigation->setViewControllers({root}, false);
    mgr()->switchCurView(8);
    EXPECT_EQ(top(), mgr()->screenAt(8));
}

TEST_F(WTViewControllerMgrTest, PushingAScreenAlreadyOnTheStackPopsBackToIt)
{
    mgr()->switchCurView(12);
    mgr()->switchCurView(13, 1);
    mgr()->switchCurView(16);
    // The stack is root, 12, 13 and 16 at this point. Screen 13 is found in it, so 16 is dropped
    // and nothing is pushed, yet the new argument still replaces listType 1 with 2.
    mgr()->switchCurView(13, 2);
    EXPECT_EQ(stack(), (QList<ViewController*>{root, mgr()->screenAt(12), mgr()->screenAt(13)}));
    EXPECT_EQ(preset(13, "listType"), 2);
    mgr()->switchCurView(10000);
    EXPECT_EQ(stack(), QList<ViewController*>{root});
}

// The refusals come first, while there is no shareholder account; the account set after them holds
// for the rest of the case.
TEST_F(WTViewControllerMgrTest, PresetVariants)
{
    // 1 and 5 refuse without a shareholder account, leaving the stack.
    makeStack(4);
    const QList<ViewController*> before = stack();
    mgr()->switchCurViewTypeStr1036Str1463Str1221(30, 2, QStringLiteral("600000"), QStringLiteral("a"),
                                                  QStringLiteral("b"));
    drain();
    ASSERT_EQ(AlertView::visibleAlerts().size(), 1);
    EXPECT_EQ(AlertView::visibleAlerts().first()->message(), QStringLiteral("您没有股东账号，无法进入该页面！"));
    // Closed at once, without animation, so that the count of one after the next refusal means a
    // new alert and not this one.
    AlertView::visibleAlerts().first()->dismissWithClickedButtonIndex(0, false);
    mgr()->switchCurViewTypeSecuritiesSeatPromise(0, 1, QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"));
    drain();
    EXPECT_EQ(AlertView::visibleAlerts().size(), 1);
    AlertView::visibleAlerts().first()->dismissWithClickedButtonIndex(0, false);
    EXPECT_EQ(stack(), before);

    trade->GDYD1021 = {QStringLiteral("3")};
    // Variant 1: an unknown view leaves the stack as it was.
    mgr()->switchCurViewTypeStr1036Str1463Str1221(33, 2, QString(), QString(), QString());
    // Checked against the same four screens as the refusals: the trim must not happen before the
    // view is known to exist.
    EXPECT_EQ(stack(), before);
    mgr()->switchCurViewTypeStr1036Str1463Str1221(30, 2, QStringLiteral("600000"), QStringLiteral("a"),
                                                  QStringLiteral("b"));
    EXPECT_EQ(stack(), (QList<ViewController*>{before[0], before[1], mgr()->screenAt(30)}));
    EXPECT_EQ(preset(30, "listType"), 2);
    EXPECT_EQ(preset(30, "codeString1036"), QStringLiteral("600000"));
    EXPECT_EQ(preset(30, "str1463"), QStringLiteral("a"));
    EXPECT_EQ(preset(30, "str1221"), QStringLiteral("b"));

    // Variant 3: three screens dropped, so a stack of three keeps only the host.
    makeStack(3);
    mgr()->switchCurViewCodeCodetype(5, QStringLiteral("600000"), QStringLiteral("1"));
    // Three screens less three leaves nothing, not even the root, before the host is pushed. The
    // type becomes the host's listType, while the code and its type go to the shared trade state.
    EXPECT_EQ(stack(), QList<ViewController*>{mgr()->screenAt(13)});
    EXPECT_EQ(preset(13, "listType"), 5);
    EXPECT_EQ(WTTradeState::instance().code, QStringLiteral("600000"));
    EXPECT_EQ(WTTradeState::instance().codeType, QStringLiteral("1"));

    // Variant 5: an empty seat code keeps the stack.
    navigation->setViewControllers({root}, false);
    makeStack(3);
    mgr()->switchCurViewTypeSecuritiesSeatPromise(0, QVariant(), QStringLiteral("430001"), QStringLiteral(""),
                                                  QStringLiteral("P1"));
    // Three screens and the new one, so nothing was trimmed. The null type is left out of the
    // presets and does not stop the push.
    EXPECT_EQ(stack().size(), 4);
    EXPECT_EQ(top(), mgr()->screenAt(27));
    EXPECT_FALSE(standIn(27)->presets().contains(QStringLiteral("listType")));
    EXPECT_EQ(preset(27, "gpcode"), QStringLiteral("430001"));

    // Variant 4: nothing without a type; variant 2 never trims.
    navigation->setViewControllers({root}, false);
    mgr()->switchCurViewTypeCode(0, QVariant(), QStringLiteral("600000"));
    EXPECT_EQ(stack(), QList<ViewController*>{root});
    mgr()->switchCurViewTypeCode(0, 1, QStringLiteral("600000"));
    EXPECT_EQ(top(), mgr()->screenAt(29));
    EXPECT_EQ(preset(29, "codeString1036"), QStringLiteral("600000"));
    mgr()->switchCurViewSecuritiesCodeSeatCodePromiseCodeTypeType2(0, QStringLiteral("s"), QStringLiteral("seat"),
                                                                   QStringLiteral("p"), 1, 2);
    // The root, 29 from the command before, and 82: a trim would have taken 29 away.
    EXPECT_EQ(stack().size(), 3);
    EXPECT_EQ(preset(82, "seatCode"), QStringLiteral("seat"));
    EXPECT_EQ(preset(82, "type2"), 2);
}

} // namespace

// The detail screen's quick-trade menu against a recording trading entry:
// the 交易 item by session, mode and kind of security; every menu entry's
// trading screen, code and set-up number; the menu's shown and resting
// places and what puts it back; renders of the one- and two-row menus.

#include "DetailTestSupport.h"

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "ui/shell/CustomMenuView.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QRectF>
#include <QtGui/QKeyEvent>

#include <algorithm>
#include <functional>

using namespace detailtest;

namespace {

using QtModes = ITradingEntry::TradeModes;

// Records the menu's calls; answers with the modes the test sets.
class QtRecordingEntry : public hometest::FakeTradingEntry {
public:
    // Answers with the present value, so a test can change modes between two presses and the next
    // press meets the new mode.
    QtModes tradeModes() const override { return modes; }
    void startOrdinaryLogin() override { calls << QStringLiteral("ordinaryLogin"); }
    void switchTradeView(const TradeView& target) override
    {
        // The call is kept as text, so a test compares plain strings. An optional field adds its
        // part when it is set, which keeps number 0 apart from no number: "view 33 number 0"
        // against "view 28".
        QString call = QStringLiteral("view %1").arg(target.view);
        if (target.code)
            call += QStringLiteral(" code ") + *target.code;
        if (target.clearCreditTexts)
            call += QStringLiteral(" credit");
        if (target.number)
            call += QStringLiteral(" number %1").arg(*target.number);
        calls << call;
    }
    void pushHKConnectList(ViewBaseController&, int listType) override
    {
        calls << QStringLiteral("hkList %1").arg(listType);
    }
    QtModes modes;
};

// The first flag is the session, the next three are ordinary, margin and wealth mode, and the last
// is stock options. A mode can be set without a session, as one row of the trade item's table
// does.
const QtModes kQtOut{};
const QtModes kQtOrdinary{true, true, false, false, false, false};
const QtModes kQtMargin{true, false, true, false, false, false};
const QtModes kQtWealth{true, false, false, true, false, false};
const QtModes kQtOption{true, false, false, false, false, true};

// This and the next security share the digits 00700, so the prefix tells them apart: HH is the
// HK-connect one, HK the plain Hong Kong one.
const Security kQtHKConnect{QStringLiteral("HH00700"), QStringLiteral("腾讯控股"), 1, 4};
const Security kQtHK{QStringLiteral("HK00700"), QStringLiteral("腾讯控股"), 1, 4};
const Security kQtIndex{QStringLiteral("SH000001"), QStringLiteral("上证指数"), 0, 0};

// Puts the recording entry in place after the base set-up, then opens the detail screen on a
// chosen security and mode and presses the bottom bar's item or a menu entry. What the menu asks
// of trading lands as text in entry.calls, and where the menu stands is read from the top of its
// frame. The entry is a member, so it is still there while the base's TearDown runs.
class QuickTradeMenuTest : public DetailTest {
protected:
    void SetUp() override
    {
        DetailTest::SetUp();
        ITradingEntry::setInstance(&entry);
    }
    // The screen on a security with its static record.
    StkDetailInfoViewController* openOn(const Security& s, const QtModes& modes)
    {
        entry.modes = modes;
        StkDetailInfoViewController* d = open(s);
        // hold() copies the current security from the engine, so it has to follow open(). It gives
        // market 1 to each security here, so the Hong Kong cases differ from the stock by code and
        // not by the record's market. The log is cleared last, leaving just the calls of the
        // test's own presses.
        hold(1000, 1010);
        entry.calls.clear();
        return d;
    }
    static void pressTrade(StkDetailInfoViewController* d, int tag = 3)
    {
        // Tag 3 is the trade item and 4 the function menu's; toolbarAction() gets an item made for
        // the call in place of the bar's own.
        BarButtonItem item(QStringLiteral("交易"), BarButtonItem::Style::Plain);
        item.setTag(tag);
        d->toolbarAction(item);
    }
    static void clickEntry(StkDetailInfoViewController* d, int tag)
    {
        Button button;
        button.setTag(tag);
        d->WTmenuItemClick(&button);
    }
    static qreal menuTop(StkDetailInfoViewController* d) { return d->wtcustommenu()->frame().y(); }

    QtRecordingEntry entry;
};

TEST_F(QuickTradeMenuTest, RestsBehindTheBottomBarAndSlidesUpByItsHeight)
{
    StkDetailInfoViewController* d = openOn(kStock, kQtOrdinary);
    WTCustomMenuView* menu = d->wtcustommenu();
    ASSERT_NE(menu, nullptr);
    const qreal H = Screen::main().bounds().height();
    EXPECT_EQ(menu->frame(), RectF(0, H - 100, Screen::main().bounds().width(), 60));
    EXPECT_EQ(menu->menuItemsArray(),
              (QStringList{QStringLiteral("买入"), QStringLiteral("卖出"), QStringLiteral("撤单"), QStringLiteral("更多")}));
    // Under the bottom bar, which covers it where they meet.
    const QList<View*> siblings = d->view()->subviews();
    // A later subview is drawn over an earlier one, so the menu's lower index keeps it under the
    // bar.
    EXPECT_LT(siblings.indexOf(menu), siblings.indexOf(d->toolbar2()));
    EXPECT_FALSE(d->isWTMenuShown());

    // The threshold lies between the resting place and the shown place of
    // both the one-row and the two-row menu.
    const qreal threshold = Screen::main().applicationFrame().height() - 20 - 120 + 5;
    EXPECT_EQ(StkDetailInfoViewController::wtMenuShownThreshold(), threshold);
    pressTrade(d);
    EXPECT_EQ(menuTop(d), H - 160);
    // y grows downwards, so a shown menu has a smaller y than the threshold.
    EXPECT_LT(menuTop(d), threshold);
    EXPECT_TRUE(d->isWTMenuShown());
    EXPECT_TRUE(entry.calls.isEmpty()) << entry.calls.join(QLatin1Char(',')).toStdString();
    // The usage record of the item, with the static record's code.
    const auto& usage = engine()->accountCommList;
    ASSERT_TRUE(std::any_of(usage.begin(), usage.end(), [](const auto& item) {
        return item.funcId == 1027 && item.stkCode == QStringLiteral("SH600000");
    }));

    // A second press slides it back down.
    pressTrade(d);
    EXPECT_EQ(menuTop(d), H - 100);
    EXPECT_GT(menuTop(d), threshold);

    // The mode changes while the menu is down; the next press lays the entries out anew as it
    // raises them.
    entry.modes = kQtMargin;
    pressTrade(d);
    EXPECT_EQ(menu->rowNum(), 2);
    EXPECT_EQ(menu->colNum(), 4);
    EXPECT_EQ(menu->frame().height(), 120);
    // The rise equals the menu's height: 120 up from H - 100 gives H - 220, against 60 and H - 160
    // for one row.
    EXPECT_EQ(menuTop(d), H - 220);
    EXPECT_TRUE(d->isWTMenuShown());
    pressTrade(d);
    EXPECT_EQ(menuTop(d), H - 100);
}

TEST_F(QuickTradeMenuTest, TradeItemBySessionModeAndSecurity)
{
    struct Case {
        const char* what;
        QtModes modes;
        Security security;
        QStringList calls;
        bool shown;
    };
    const QStringList ordinaryLogin{QStringLiteral("ordinaryLogin")};
    // Without a session the press leads to the ordinary login, whatever the mode or security in
    // these rows. With one, the kind of security decides between the menu and a trading screen in
    // ordinary and margin mode, and margin mode sends HK-connect to the ordinary login.
    const Case cases[] = {
        {"no session, margin mode: ordinary login", QtModes{false, false, true, false, false, false}, kStock,
         ordinaryLogin, false},
        {"no session, an index", kQtOut, kQtIndex, ordinaryLogin, false},
        {"no session, an HK security", kQtOut, kQtHK, ordinaryLogin, false},
        {"ordinary: the menu", kQtOrdinary, kStock, {}, true},
        {"ordinary, HK-connect: the menu", kQtOrdinary, kQtHKConnect, {}, true},
        {"margin: the menu", kQtMargin, kStock, {}, true},
        {"margin, HK-connect: ordinary login", kQtMargin, kQtHKConnect, ordinaryLogin, false},
        {"ordinary, an index: trading menu", kQtOrdinary, kQtIndex, {QStringLiteral("view 0")}, false},
        {"margin, an index: margin menu", kQtMargin, kQtIndex, {QStringLiteral("view 28")}, false},
        {"ordinary, HK security: trading menu", kQtOrdinary, kQtHK, {QStringLiteral("view 0")}, false},
        {"margin, HK security: margin menu", kQtMargin, kQtHK, {QStringLiteral("view 28")}, false},
        {"stock options: their entry", kQtOption, kStock, {QStringLiteral("options")}, false},
        {"wealth centre: nothing", kQtWealth, kStock, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StkDetailInfoViewController* d = openOn(c.security, c.modes);
        // The item toggles, so the menu is put to rest first; a menu left up would be lowered by
        // the press.
        d->WTremoveMenuView();
        pressTrade(d);
        EXPECT_EQ(entry.calls, c.calls);
        EXPECT_EQ(d->isWTMenuShown(), c.shown);
        if (c.shown) {
            const int entries = c.modes.margin ? 8 : 4;
            EXPECT_EQ(d->wtcustommenu()->menuItemsArray().size(), entries);
        }
        d->WTremoveMenuView();
        navigation()->popToRootViewController(false);
        uitest::drain();
    }

    // A menu view set hidden is left alone.
    StkDetailInfoViewController* d = openOn(kStock, kQtOrdinary);
    // Hidden is a different state from resting: a resting menu would be raised by this press.
    d->wtcustommenu()->setHidden(true);
    pressTrade(d);
    EXPECT_FALSE(d->isWTMenuShown());
    EXPECT_TRUE(entry.calls.isEmpty());
}

TEST_F(QuickTradeMenuTest, EntriesOpenTheirTradingScreensWithTheCode)
{
    struct Case {
        QtModes modes;
        Security security;
        int tag;
        QString call;  // empty: nothing
    };
    // The codes lose their market prefix on the way: SH600000 is passed as 600000, HH00700 as
    // 00700. In margin mode the number is not simply the tag less 2: tags 2, 3, 4 and 5 give 0, 1,
    // 3 and 2. Tag 4 in ordinary mode, past the four entries, gives no call.
    const Case cases[] = {
        {kQtOrdinary, kStock, 0, QStringLiteral("view 20 code 600000 number 0")},
        {kQtOrdinary, kStock, 1, QStringLiteral("view 20 code 600000 number 1")},
        {kQtOrdinary, kStock, 2, QStringLiteral("view 13 number 3")},
        {kQtOrdinary, kStock, 3, QStringLiteral("view 0")},
        {kQtOrdinary, kStock, 4, QString()},
        {kQtWealth, kStock, 0, QStringLiteral("view 20 code 600000 number 0")},
        {kQtWealth, kStock, 2, QStringLiteral("view 13 number 3")},
        {kQtMargin, kStock, 0, QStringLiteral("view 29 code 600000 number 0")},
        {kQtMargin, kStock, 1, QStringLiteral("view 29 code 600000 number 1")},
        {kQtMargin, kStock, 2, QStringLiteral("view 30 code 600000 credit number 0")},
        {kQtMargin, kStock, 3, QStringLiteral("view 30 code 600000 credit number 1")},
        {kQtMargin, kStock, 4, QStringLiteral("view 30 code 600000 credit number 3")},
        {kQtMargin, kStock, 5, QStringLiteral("view 30 code 600000 credit number 2")},
        {kQtMargin, kStock, 6, QStringLiteral("view 33 number 0")},
        {kQtMargin, kStock, 7, QStringLiteral("view 28")},
        {kQtOrdinary, kQtHKConnect, 0, QStringLiteral("view 139 code 00700 number 0")},
        {kQtOrdinary, kQtHKConnect, 1, QStringLiteral("view 139 code 00700 number 1")},
        {kQtOrdinary, kQtHKConnect, 3, QStringLiteral("view 0")},
        // HK-connect comes first in any mode.
        {kQtMargin, kQtHKConnect, 1, QStringLiteral("view 139 code 00700 number 1")},
        {kQtOption, kStock, 0, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 tag %2 margin %3").arg(c.security.code).arg(c.tag).arg(c.modes.margin).toStdString());
        StkDetailInfoViewController* d = openOn(c.security, c.modes);
        // Raised directly and not by the trade item, which in wealth and option mode opens no
        // menu; the entries are tried in those modes all the same.
        d->WTshowMenuView();
        ASSERT_TRUE(d->isWTMenuShown());
        clickEntry(d, c.tag);
        EXPECT_EQ(entry.calls, c.call.isEmpty() ? QStringList() : QStringList{c.call});
        // Back behind the bar at once.
        EXPECT_EQ(menuTop(d), StkDetailInfoViewController::wtMenuRestingY());
    }

    // The HK-connect cancel entry pushes a list each time and leaves the menu up.
    StkDetailInfoViewController* d = openOn(kQtHKConnect, kQtMargin);
    d->WTshowMenuView();
    // Two clicks in a row give two log lines, so a list already pushed does not hold back the
    // next.
    clickEntry(d, 2);
    clickEntry(d, 2);
    EXPECT_EQ(entry.calls, (QStringList{QStringLiteral("hkList 0"), QStringLiteral("hkList 0")}));
    EXPECT_TRUE(d->isWTMenuShown());
}

TEST_F(QuickTradeMenuTest, PageTabKeyRotationAndOtherButtonsPutTheMenuBack)
{
    StkDetailInfoViewController* d = openOn(kStock, kQtOrdinary);
    const qreal resting = StkDetailInfoViewController::wtMenuRestingY();
    const std::function<void()> putBacks[] = {
        [d] { d->switchPage(1, false); },
        [d] { d->tabPageAction(*d->mingBtn()); },
        [d] { pressTrade(d, 4); },  // the function menu's button
        [d] {
            // Sent straight to the screen's view, so the key arrives whatever has the focus.
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(d->view(), &escape);
        },
        [d] { d->willRotateToInterfaceOrientation(OrientationPortrait, 0); },
        [d] { d->removeSelfView(); },
    };
    int n = 0;
    for (const auto& putBack : putBacks) {
        SCOPED_TRACE(n++);
        // The press toggles, so it raises the menu only if the action before it put the menu back;
        // a failed put-back also trips the ASSERT of the next turn.
        pressTrade(d);
        ASSERT_TRUE(d->isWTMenuShown());
        putBack();
        EXPECT_EQ(menuTop(d), resting);
    }
}

TEST_F(QuickTradeMenuTest, RendersTheOrdinaryAndTheMarginMenu)
{
    StkDetailInfoViewController* d = openOn(kStock, kQtOrdinary);
    const qreal W = Screen::main().bounds().width();
    // The strip above the bottom bar where the shown menu appears, in window
    // coordinates: it changes when the menu comes up.
    const RectF bar = d->toolbar2()->convertRectToView(d->toolbar2()->bounds(), nullptr);
    // 56 is what the bar leaves in view of a 60-high menu: its lower 4 lie under the bar, as
    // checked below. toAlignedRect() rounds outwards to whole pixels.
    const QRect strip = QRectF(0, bar.y() - 56, W, 56).toAlignedRect();
    // Taken with the menu at rest, for two comparisons: the strip must change when the menu rises
    // and return pixel for pixel when it goes.
    const QImage before = grabScreen().copy(strip);

    pressTrade(d);
    QImage shot = grabScreen();
    hometest::saveScreenshot(shot, QStringLiteral("detail_quicktrade_ordinary"));
    EXPECT_NE(shot.copy(strip), before);
    QList<Button*> buttons = d->wtcustommenu()->btnItemArray();
    ASSERT_EQ(buttons.size(), 4);
    EXPECT_EQ(buttons.at(2)->title(), QStringLiteral("撤单"));
    // Four columns of a quarter of the width, rounded down: at a width of 320 a button is 80 wide
    // and the third starts at 160.
    EXPECT_EQ(buttons.at(2)->frame(), RectF(2 * qFloor(W / 4), 0, qFloor(W / 4), 60));
    const RectF menuOnScreen = d->wtcustommenu()->convertRectToView(d->wtcustommenu()->bounds(), nullptr);
    EXPECT_EQ(menuOnScreen.bottom(), bar.y() + 4);

    pressTrade(d);
    EXPECT_EQ(grabScreen().copy(strip), before);
    entry.modes = kQtMargin;
    pressTrade(d);
    shot = grabScreen();
    hometest::saveScreenshot(shot, QStringLiteral("detail_quicktrade_margin"));
    buttons = d->wtcustommenu()->btnItemArray();
    ASSERT_EQ(buttons.size(), 8);
    EXPECT_EQ(buttons.at(5)->title(), QStringLiteral("卖券还款"));
    // Entry 5 in rows of four is row 1, column 1, both counted from 0: x is one button width and y
    // one row of 60.
    EXPECT_EQ(buttons.at(5)->frame(), RectF(qFloor(W / 4), 60, qFloor(W / 4), 60));
}

} // namespace

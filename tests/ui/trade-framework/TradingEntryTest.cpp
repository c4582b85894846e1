// The market side's way into trading: by the mode flags, inside a session of
// the same system its menu, inside another system the switch prompt,
// without a session the mode and the login route.

#include "ui/shell/ViewBaseController.h"
#include "ui/trade-framework/WTTradingEntry.h"

#include "TradeUiTestSupport.h"

#include <gtest/gtest.h>

namespace {

using tradeui::TradeUiTest;
using uitest::drain;

class TradingEntryTest : public TradeUiTest {
protected:
    void SetUp() override
    {
        TradeUiTest::SetUp();
        clock = std::make_unique<FakeClock>(QDateTime(QDate(2015, 3, 9), QTime(10, 0)));
        from = new ViewBaseController();
        from->setParent(keeper);
        WTLoginRoute::setSendD([this] { ++autoLogins; });
    }
    void TearDown() override
    {
        TradeUiTest::TearDown();
        clock.reset();
    }
    void setFlags(bool stock, bool margin, bool money, bool option)
    {
        trade->IS_ASTOCK = stock;
        trade->IS_MARGIN = margin;
        trade->IS_MONEY = money;
        trade->IS_STOCKOPTION = option;
    }
    std::unique_ptr<FakeClock> clock;
    ViewBaseController* from = nullptr;
    WTTradingEntry entry;
    int autoLogins = 0;
};

TEST_F(TradingEntryTest, InsideASessionTheSystemsMenuOrTheSwitchPrompt)
{
    g_head.setText("S1");
    struct Case {
        bool stock, margin, money, option;
        int menu;        // -1: the switch prompt
        bool marginAlert;
    } cases[] = {
        {true, false, false, false, 0, false},
        {true, true, false, false, 0, false},   // both flags: the stock entry, and stock is not alone
        {false, true, false, false, 28, false},
        {false, false, false, true, 124, false},
        {false, false, true, false, 0, false},  // wealth centre: the stock menu, mode becomes stock
        {false, false, false, false, 0, false},
    };
    for (const Case& c : cases) {
        navigation->setViewControllers({root}, false);
        setFlags(c.stock, c.margin, c.money, c.option);
        entry.enterTradeByCurrentMode(*from);
        drain();
        if (c.stock && c.margin) {
            EXPECT_EQ(stack(), QList<ViewController*>{root});
            ASSERT_NE(from->msgASTOCK(), nullptr);
            EXPECT_EQ(from->msgASTOCK()->message(), QStringLiteral("请您切换委托系统"));
            from->msgASTOCK()->dismissWithClickedButtonIndex(0, false);
            drain();
            continue;
        }
        EXPECT_EQ(top(), mgr()->screenAt(c.menu)) << c.stock << c.margin << c.money << c.option;
    }
    // Entering stock trading from the wealth centre switches the mode.
    setFlags(false, false, true, false);
    entry.doChangeBussinessView(*from);
    EXPECT_TRUE(trade->IS_ASTOCK);
    EXPECT_FALSE(trade->IS_MONEY);

    // The margin entry inside a stock session: the prompt, kept in msgMARGIN.
    setFlags(true, false, false, false);
    entry.jumpToMargin(*from);
    drain();
    ASSERT_NE(from->msgMARGIN(), nullptr);
    EXPECT_EQ(from->msgMARGIN()->title(), QStringLiteral("提示"));
}

TEST_F(TradingEntryTest, WithoutASessionTheModeIsSetAndTheLoginStarts)
{
    setFlags(true, false, false, false);
    entry.jumpToMargin(*from);
    EXPECT_FALSE(trade->IS_ASTOCK);
    EXPECT_TRUE(trade->IS_MARGIN);
    // No saved mobile user with a password: the mobile registration.
    EXPECT_EQ(top(), mgr()->screenAt(4));
    EXPECT_EQ(autoLogins, 0);

    trade->MobileAccountArray = {MobileAccountList{QStringLiteral("13800000000"), QStringLiteral("123456"),
                                                   QStringLiteral("朔衡证券"), QString()}};
    trade->entrustIndex = 0;
    entry.jumpToStockOptions(*from);
    EXPECT_TRUE(trade->IS_STOCKOPTION);
    EXPECT_EQ(autoLogins, 1);

    // The wealth centre chooses the broker last used and logs in too.
    trade->entrustName = QStringLiteral("朔衡证券");
    entry.jumpToMoney(*from);
    EXPECT_TRUE(trade->IS_MONEY);
    EXPECT_EQ(trade->entrustIndex, 0);
    EXPECT_EQ(autoLogins, 2);
}

TEST_F(TradingEntryTest, QuickTradeReadsTheSessionPresetsTheScreenAndPushesTheHKConnectList)
{
    setFlags(false, true, false, false);
    EXPECT_FALSE(entry.tradeModes().loggedIn);
    entry.startOrdinaryLogin();
    EXPECT_TRUE(trade->IS_ASTOCK);
    EXPECT_FALSE(trade->IS_MARGIN);
    EXPECT_EQ(top(), mgr()->screenAt(4));

    g_head.setText("S1");
    setFlags(false, true, false, false);
    const ITradingEntry::TradeModes modes = entry.tradeModes();
    EXPECT_TRUE(modes.loggedIn);
    EXPECT_TRUE(modes.margin);
    EXPECT_FALSE(modes.astock);

    // The credit form: the code, empty repayment texts and the list type.
    navigation->setViewControllers({root}, false);
    entry.switchTradeView({30, QStringLiteral("600000"), true, 3});
    drain();
    ASSERT_EQ(top(), mgr()->screenAt(30));
    const QVariantMap presets = standIn(30)->presets();
    EXPECT_EQ(presets.value(QStringLiteral("codeString1036")), QStringLiteral("600000"));
    EXPECT_EQ(presets.value(QStringLiteral("str1221")), QStringLiteral(""));
    EXPECT_EQ(presets.value(QStringLiteral("str1463")), QStringLiteral(""));
    EXPECT_EQ(presets.value(QStringLiteral("listType")), 3);
    // No code and no number: nothing is preset.
    ASSERT_NE(standIn(28), nullptr);
    standIn(28)->clearPresets();
    entry.switchTradeView({28, std::nullopt, false, std::nullopt});
    drain();
    EXPECT_EQ(top(), mgr()->screenAt(28));
    EXPECT_TRUE(standIn(28)->presets().isEmpty());

    // A new HK-connect list each time, on the caller's stack.
    navigation->pushViewController(from, false);
    drain();
    entry.pushHKConnectList(*from, 0);
    drain();
    auto* first = dynamic_cast<WTNotAvailableController*>(top());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->objectName(), QStringLiteral("WTHKStocksListController"));
    EXPECT_EQ(first->presets().value(QStringLiteral("listType")), 0);
    first->setObjectName(QStringLiteral("seen"));
    navigation->popToViewController(from, false);
    drain();
    entry.pushHKConnectList(*from, 0);
    drain();
    EXPECT_EQ(top()->objectName(), QStringLiteral("WTHKStocksListController"));
}

} // namespace

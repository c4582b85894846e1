// The margin menu's sections opened and closed by their headers, a row
// clicked through the window while the menu scrolls to one, and the
// two small menus: the contract menu (37) routing to the open and settled
// contract lists, the collateral-transfer menu (41) to the transfer form;
// screenshots of each with the peer's data.

#include "MarginTestSupport.h"

#include "../trade-framework/MenuClickSupport.h"

namespace {

using namespace margintest;

class MarginMenusTest : public MarginPeerTest {
protected:
    void toggle(int section) { tapSectionHeader(menu()->tableView(), section); }
};

TEST_F(MarginMenusTest, HeadersOpenAndCloseTheirSections)
{
    logInMargin();
    MarginMenu* margin = menu();
    const QList<bool> afterLogin{true, true, false, true, false, false, false, false};
    for (int i = 0; i < afterLogin.size(); ++i)
        EXPECT_EQ(margin->lists().at(i).opened, afterLogin.at(i)) << i;
    saveScreenshot(navigation->view(), QStringLiteral("trade_margin_menu_open"));

    // Closing the three open sections shows every header.
    for (const int section : {3, 1, 0})
        toggle(section);
    for (const TradeMenuCell& section : margin->lists())
        EXPECT_FALSE(section.opened) << section.m_strName.toStdString();
    EXPECT_EQ(margin->tableView()->numberOfRowsInSection(1), 0);
    saveScreenshot(navigation->view(), QStringLiteral("trade_margin_menu_closed"));
    // The system settings open with their five rows.
    toggle(7);
    EXPECT_TRUE(margin->lists().at(7).opened);
    EXPECT_EQ(margin->tableView()->numberOfRowsInSection(7), 5);

    // The sections keep their state over a visit to another screen.
    openFromMenu(QStringLiteral("现金还款"), cash());
    backToMenu();
    EXPECT_FALSE(margin->lists().at(0).opened);
    EXPECT_TRUE(margin->lists().at(7).opened);
}

// 银证转账 opened low on the turned list scrolls up; a row clicked
// meanwhile is the row the pointer was on.
TEST_F(MarginMenusTest, AClickWhileTheListScrollsOpensTheRowUnderThePointer)
{
    tradeui::expectTheRowUnderThePointerOpens<MarginMenu>(*navigation, {1, 3}, 3, 5);
}

TEST_F(MarginMenusTest, TheSmallMenusRouteToTheirLists)
{
    logInMargin();
    auto* contracts = screen<ContractQueriesMenu>(tradeslot::kContractMenu);
    openFromMenu(QStringLiteral("合约查询"), contracts);
    EXPECT_EQ(contracts->title(), QStringLiteral("合约查询"));
    EXPECT_EQ(contracts->array().size(), 6);
    saveScreenshot(navigation->view(), QStringLiteral("trade_margin_contract_menu"));
    struct Route {
        int row;
        int listType;
    } routes[] = {{0, 6}, {1, 7}, {2, 15}, {3, 16}};
    for (const Route& r : routes) {
        SCOPED_TRACE(r.row);
        contracts->didSelectRow(*contracts->tableView(), IndexPath{0, r.row});
        ASSERT_TRUE(waitForTop(queries()));
        EXPECT_EQ(queries()->listType(), r.listType);
        ASSERT_TRUE(waitForList(queries()->listView()));
        if (r.listType == 7)
            saveScreenshot(navigation->view(), QStringLiteral("trade_margin_open_short_contracts"));
        navigation->popViewController(false);
        drain();
        ASSERT_EQ(top(), contracts);
    }

    // The collateral-transfer menu: its two rows open the transfer form.
    mgr()->switchCurView(tradeslot::kCollateralTransferMenu);
    auto* transfers = screen<CollateralTransferMenu>(tradeslot::kCollateralTransferMenu);
    ASSERT_TRUE(waitForTop(transfers));
    EXPECT_EQ(transfers->title(), QStringLiteral("担保品划转"));
    EXPECT_EQ(transfers->array(), (QStringList{QStringLiteral("担保品转入"), QStringLiteral("担保品转出")}));
    saveScreenshot(navigation->view(), QStringLiteral("trade_margin_collateral_transfer_menu"));
    transfers->didSelectRow(*transfers->tableView(), IndexPath{0, 1});
    ASSERT_TRUE(settle([&] { return top() != transfers; }));
    EXPECT_EQ(top(), mgr()->screenAt(tradeslot::kCollateralEntrust));

    // The short contracts' picker of the securities repayment.
    mgr()->switchCurView(tradeslot::kDebtContracts, 5);
    ASSERT_TRUE(waitForTop(picker()));
    ASSERT_TRUE(waitForList(picker()->listView()));
    EXPECT_EQ(picker()->listView()->showType(), 24);
    EXPECT_EQ(picker()->title(), QStringLiteral("负债合约查询 1 / 1"));
    saveScreenshot(navigation->view(), QStringLiteral("trade_margin_debt_contracts_short"));
    // Opened again without a list type, it lists the financing debts.
    navigation->popViewController(false);
    drain();
    mgr()->switchCurView(tradeslot::kDebtContracts);
    ASSERT_TRUE(waitForTop(picker()));
    ASSERT_TRUE(waitForList(picker()->listView()));
    EXPECT_EQ(picker()->listView()->showType(), 17);
    EXPECT_EQ(picker()->listView()->Ytype(), 0);
}

} // namespace

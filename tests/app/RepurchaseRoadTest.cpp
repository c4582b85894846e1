// Quote repurchase in the assembled application, by clicks and keys only:
// from the home screen's wealth-centre icon a user logs in to the ordinary
// account and lands on 理财中心, opens 澄益盈 → 回购申报, touches a product
// row, takes 新开回购, types an amount, confirms, reads the contract number
// and goes back to the centre; 未到期合约查询 lists the contract, 提前终止
// ends it and 未到期合约查询 no longer lists it.

#include "WealthCentreRoad.h"

#include "ui/trade-repurchase/RepurchaseOrderScreens.h"

using namespace roadtest;

namespace {

class RepurchaseRoadTest : public WealthCentreRoadFixture {
protected:
    void SetUp() override
    {
        road = QStringLiteral("app_repurchase_road");
        WealthCentreRoadFixture::SetUp();
    }
};

TEST_F(RepurchaseRoadTest, BuysAndEndsAContractFromTheWealthCentre)
{
    ASSERT_NO_FATAL_FAILURE(reachCentre());

    ASSERT_NO_FATAL_FAILURE(openRow(centre(), QStringLiteral("澄益盈"), QStringLiteral("回购申报")));
    WTPRCollectionTableView* products = waitForRepoList(0);
    ASSERT_NE(products, nullptr) << topName();
    ASSERT_FALSE(products->rows().isEmpty());
    shot("products");
    clickRow(products, 0);
    ASSERT_NE(products->detailAlert(), nullptr);
    EXPECT_EQ(products->detailAlert()->title(), QStringLiteral("新开回购信息查询"));
    clickAlert(products->detailAlert(), 1);

    auto* form = dynamic_cast<PriceRepurchase*>(slot(PriceRepurchase::kSlot));
    ASSERT_TRUE(waitForTop(form)) << topName();
    ASSERT_TRUE(settle([&] { return !form->fundsField()->text().isEmpty(); }));
    type(form->amountField()->textField(), QStringLiteral("20000"));
    shot("order_form");
    click(form->confirmButton());
    ASSERT_NE(form->confirmAlert(), nullptr);
    clickAlert(form->confirmAlert(), 1);
    const QString contract = takeContract("contract");
    ASSERT_FALSE(contract.isEmpty());
    ASSERT_TRUE(waitForTop(host())) << topName();
    back();

    ASSERT_TRUE(waitForTop(centre())) << topName();

    // 未到期合约查询 lists the new contract.
    ASSERT_NO_FATAL_FAILURE(openRow(centre(), QStringLiteral("澄益盈"), QStringLiteral("未到期合约查询")));
    WTPRCollectionTableView* unexpired = waitForRepoList(9);
    ASSERT_NE(unexpired, nullptr) << topName();
    EXPECT_GE(rowWith(unexpired, "1221", contract), 0);
    shot("unexpired");
    back();

    // 提前终止 ends it early.
    ASSERT_NO_FATAL_FAILURE(openRow(centre(), QStringLiteral("澄益盈"), QStringLiteral("提前终止")));
    WTPRCollectionTableView* early = waitForRepoList(1);
    ASSERT_NE(early, nullptr) << topName();
    ASSERT_NO_FATAL_FAILURE(clickRow(early, rowWith(early, "1221", contract)));
    ASSERT_NE(early->detailAlert(), nullptr);
    shot("early_confirmation");
    clickAlert(early->detailAlert(), 0);
    // The result names the ended contract.
    AlertView* ended = waitForAlert(contract);
    ASSERT_NE(ended, nullptr);
    // The list asked again under the result: the contract gone from it.
    ASSERT_TRUE(settle([&] { return !early->isAwaitingReply() && rowWith(early, "1221", contract) < 0; }));
    shot("ended");
    clickAlert(ended, 0);
    ASSERT_TRUE(settle([&] { return !early->isAwaitingReply() && rowWith(early, "1221", contract) < 0; }));
    back();

    // 未到期合约查询 no longer lists it.
    ASSERT_NO_FATAL_FAILURE(openRow(centre(), QStringLiteral("澄益盈"), QStringLiteral("未到期合约查询")));
    unexpired = waitForRepoList(9);
    ASSERT_NE(unexpired, nullptr) << topName();
    EXPECT_LT(rowWith(unexpired, "1221", contract), 0);
    shot("unexpired_after");
}

} // namespace

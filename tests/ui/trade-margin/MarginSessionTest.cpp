// What the margin screens keep of a session goes with it: the contracts
// picked for the repayments and the credit order, the preset codes and
// the last NEEQ quote query are forgotten at logout.

#include "MarginTestSupport.h"

namespace {

using namespace margintest;

class MarginSessionTest : public MarginPeerTest {
protected:
    // Picks the first contract of the picker's list type; the form it
    // goes to is then on top.
    void pickContract(int pickerList, ViewController* form)
    {
        mgr()->switchCurView(tradeslot::kDebtContracts, pickerList);
        ASSERT_TRUE(waitForTop(picker()));
        ASSERT_TRUE(waitForList(picker()->listView()));
        ASSERT_FALSE(picker()->listView()->rows().isEmpty());
        tapRow(picker()->listView(), 0);
        tap(picker()->listView()->contractAlert(), 1);
        ASSERT_TRUE(waitForTop(form));
    }
};

TEST_F(MarginSessionTest, LogoutForgetsPickedContractsPresetCodesAndTheLastQuery)
{
    logInMargin();
    pickContract(4, cash());
    EXPECT_TRUE(cash()->isContractEntry());
    EXPECT_FALSE(cash()->str1221().isEmpty());
    pickContract(5, coupons());
    EXPECT_TRUE(coupons()->isContractEntry());
    pickContract(3, credit());
    EXPECT_TRUE(credit()->isContractEntry());
    EXPECT_FALSE(credit()->str1221().isEmpty());
    // A position row presets the collateral form's code.
    mgr()->switchCurViewTypeCode(0, 1, QStringLiteral("600000"));
    ASSERT_TRUE(waitForTop(collateral()));
    EXPECT_EQ(collateral()->codeString1036(), QStringLiteral("600000"));
    WTMarginCollectionView quotes(RectF(0, 0, 320, 400), queries(), 26);
    quotes.setSearchCode(QStringLiteral("600000"));
    EXPECT_EQ(WTMarginCollectionView::lastNeeqCode(), QStringLiteral("600000"));

    // "退出", "确定".
    navigation->popToViewController(menu(), false);
    drain();
    menu()->marginMenuEnter(QStringLiteral("退出"));
    ASSERT_NE(menu()->baseAlert(), nullptr);
    tap(menu()->baseAlert(), 1);
    ASSERT_TRUE(settle([&] { return !trade->LoginOK && top() == root; }));

    EXPECT_FALSE(cash()->isContractEntry());
    EXPECT_TRUE(cash()->str1221().isEmpty());
    EXPECT_FALSE(coupons()->isContractEntry());
    EXPECT_TRUE(coupons()->str1221().isEmpty());
    EXPECT_FALSE(credit()->isContractEntry());
    EXPECT_TRUE(credit()->str1221().isEmpty());
    EXPECT_TRUE(credit()->str1463().isEmpty());
    EXPECT_TRUE(credit()->codeString1036().isEmpty());
    EXPECT_TRUE(collateral()->codeString1036().isEmpty());
    EXPECT_TRUE(WTMarginCollectionView::lastNeeqCode().isEmpty());

    // The next session's repayment form opens plain.
    logInMargin();
    mgr()->switchCurView(tradeslot::kCashRepay);
    ASSERT_TRUE(waitForTop(cash()));
    EXPECT_FALSE(cash()->isContractEntry());
    EXPECT_EQ(cash()->contractButton()->title(), QStringLiteral("请选择合约编号"));
}

} // namespace

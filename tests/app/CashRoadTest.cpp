// The cash-product road in the assembled application: from the home
// screen's 交易 item a user, only by clicks and keys, logs in to the
// ordinary account, opens 其他业务 → 汀兰盈, opens the product in 开通汀兰盈
// through the confirmation, finds the contract in 查询汀兰盈, suspends it in
// 修改汀兰盈 (the list shows the status) and cancels it in 取消汀兰盈 (gone
// from the list). From the wealth centre, 澄益汇预约取款 → 新增预约取款
// reserves a withdrawal, the list shows it, and 修改金额 changes its amount.

#include "WealthCentreRoad.h"

#include "ui/shell/TradeSlots.h"
#include "ui/trade-wealth/CashInvestmentMenu.h"
#include "ui/trade-wealth/CashProductScreens.h"
#include "ui/trade-wealth/CashWithdrawalForms.h"

using namespace roadtest;

namespace {

const QString kCashRoadOpened = QStringLiteral("  澈泉通开通请求提交成功。合同号为：");

class CashRoadTest : public WealthCentreRoadFixture {
protected:
    void SetUp() override
    {
        road = QStringLiteral("app_cash_road");
        WealthCentreRoadFixture::SetUp();
    }
    ViewController* cashMenu() { return slot(CashInvestmentMenu::kSlot); }
    template <class Screen>
    Screen* cashScreen(int number)
    {
        return dynamic_cast<Screen*>(slot(number));
    }
    // 其他业务 opened (when closed), then its 汀兰盈 row.
    void openCashMenu()
    {
        ASSERT_NO_FATAL_FAILURE(openRow(slot(0), QStringLiteral("其他业务"), QStringLiteral("汀兰盈")));
        ASSERT_TRUE(waitForTop(cashMenu())) << topName();
        shot("cash_menu");
    }
    // A drop-down's row by a click on its arrow and then on the row.
    void choose(DropDownListBase* list, int row)
    {
        ASSERT_NE(list, nullptr);
        click(list->dropDownBtn());
        ASSERT_TRUE(settle([&] { return list->showList() && list->listView(); }));
        uitest::drain();
        click(list->listView()->cellForRowAtIndexPath(IndexPath{0, row}));
    }
    void backToCashMenu()
    {
        back();
        ASSERT_TRUE(waitForTop(cashMenu())) << topName();
    }
};

TEST_F(CashRoadTest, UserOpensSuspendsAndCancelsTheMonthlyProduct)
{
    ASSERT_NO_FATAL_FAILURE(reachHome());
    ASSERT_NO_FATAL_FAILURE(logInFromHome(0, QStringLiteral("10001000"), slot(0)));
    ASSERT_NO_FATAL_FAILURE(openCashMenu());

    // 开通汀兰盈: the first product, through the confirmation.
    clickMenuRow(cashMenu(), QStringLiteral("开通汀兰盈"));
    auto* opening = cashScreen<CqtKaiTong>(CqtKaiTong::kSlot);
    ASSERT_TRUE(waitForTop(opening)) << topName();
    ASSERT_TRUE(settle([&] { return opening->productList()->list().size() == 3; }));
    ASSERT_NO_FATAL_FAILURE(choose(opening->productList(), 0));
    EXPECT_EQ(opening->nameField()->text(), QStringLiteral("汀兰盈1号"));
    click(opening->openButton());
    ASSERT_NE(opening->confirmation(), nullptr);
    shot("opening_confirmation");
    clickAlert(opening->confirmation(), 1);
    const QString contract = takeContract("opened", kCashRoadOpened);
    ASSERT_FALSE(contract.isEmpty());
    ASSERT_NO_FATAL_FAILURE(backToCashMenu());

    // 查询汀兰盈 lists it.
    clickMenuRow(cashMenu(), QStringLiteral("查询汀兰盈"));
    auto* info = cashScreen<CashInfomationTable>(CashInfomationTable::kSlot);
    WTStockListView* contracts = waitForList(info, [&] { return info->listRowView(); });
    ASSERT_NE(contracts, nullptr);
    EXPECT_GE(rowWith(contracts, "1042", contract), 0);
    shot("contracts");
    ASSERT_NO_FATAL_FAILURE(backToCashMenu());

    // 修改汀兰盈 suspends it; the list shows the status.
    clickMenuRow(cashMenu(), QStringLiteral("修改汀兰盈"));
    auto* status = cashScreen<CqtStatusMainten>(CqtStatusMainten::kSlot);
    WTStockListView* statusList = waitForList(status, [&] { return status->listView(); });
    ASSERT_NE(statusList, nullptr);
    ASSERT_NO_FATAL_FAILURE(clickListRow(statusList, "1042", contract));
    EXPECT_EQ(status->codeList()->textField()->text(), QStringLiteral("880001"));
    ASSERT_NO_FATAL_FAILURE(choose(status->statusList(), 1));
    EXPECT_EQ(status->statusList()->textField()->text(), QStringLiteral("暂停"));
    click(status->submitButton());
    ASSERT_NE(status->confirmation(), nullptr);
    clickAlert(status->confirmation(), 1);
    AlertView* changed = waitForAlert(QStringLiteral("合约状态已修改为暂停"));
    ASSERT_NE(changed, nullptr);
    clickAlert(changed, 0);
    ASSERT_TRUE(settle([&] {
        const int row = rowWith(statusList, "1042", contract);
        return !statusList->isAwaitingReply() && row >= 0 &&
               stocktest::listCell(statusList, row, "1043") == QStringLiteral("暂停");
    }));
    shot("suspended");
    ASSERT_NO_FATAL_FAILURE(backToCashMenu());

    // 取消汀兰盈 cancels it; the list no longer shows it.
    clickMenuRow(cashMenu(), QStringLiteral("取消汀兰盈"));
    auto* cancel = cashScreen<CashCancelMonthContract>(CashCancelMonthContract::kSlot);
    WTStockListView* cancelList = waitForList(cancel, [&] { return cancel->listView(); });
    ASSERT_NE(cancelList, nullptr);
    ASSERT_NO_FATAL_FAILURE(clickListRow(cancelList, "1042", contract));
    click(cancel->submitButton());
    ASSERT_NE(cancel->confirmation(), nullptr);
    shot("cancel_confirmation");
    clickAlert(cancel->confirmation(), 1);
    ASSERT_TRUE(settle([&] { return cancel->sendmsg() != nullptr; }));
    clickAlert(cancel->sendmsg(), 0);
    ASSERT_TRUE(settle([&] { return !cancelList->isAwaitingReply() && rowWith(cancelList, "1042", contract) < 0; }));
    shot("cancelled");
}

TEST_F(CashRoadTest, UserReservesAWithdrawalAndChangesItsAmountFromTheWealthCentre)
{
    road = QStringLiteral("app_cash_withdrawal_road");
    ASSERT_NO_FATAL_FAILURE(reachCentre());
    ASSERT_NO_FATAL_FAILURE(openRow(centre(), QStringLiteral("澄益汇"), QStringLiteral("澄益汇预约取款")));
    WTPRCollectionTableView* reservations = waitForRepoList(14);
    ASSERT_NE(reservations, nullptr) << topName();
    EXPECT_TRUE(reservations->rows().isEmpty());
    shot("reservations_empty");

    // 新增预约取款: the product's second date and an amount, confirmed.
    click(host()->withdrawalButton());
    auto* reserve = cashScreen<WTAddNewOrderMoney>(WTAddNewOrderMoney::kSlot);
    ASSERT_TRUE(waitForTop(reserve)) << topName();
    ASSERT_TRUE(settle([&] {
        return reserve->productList()->list() == QStringList{QStringLiteral("880002")} &&
               !reserve->fundsField()->text().isEmpty();
    }));
    ASSERT_NO_FATAL_FAILURE(choose(reserve->dateList(), 1));
    EXPECT_EQ(reserve->dateList()->textField()->text(), QStringLiteral("20240326"));
    type(reserve->amountField(), QStringLiteral("3000"));
    shot("reservation_form");
    click(reserve->submitButton());
    ASSERT_NE(reserve->alertMsg(), nullptr);
    clickAlert(reserve->alertMsg(), 1);
    AlertView* reserved = waitForAlert(QStringLiteral("预约取款成功"));
    ASSERT_NE(reserved, nullptr);
    shot("reserved");
    clickAlert(reserved, 0);

    // The list shows it.
    reservations = waitForRepoList(14);
    ASSERT_NE(reservations, nullptr) << topName();
    ASSERT_EQ(reservations->rows().size(), 1);
    EXPECT_EQ(stocktest::listCell(reservations, 0, "1287"), QStringLiteral("20240326"));
    EXPECT_EQ(stocktest::listCell(reservations, 0, "1192"), QStringLiteral("3000.00"));
    shot("reservations");

    // 修改金额 changes its amount; the list shows the new one.
    ASSERT_NO_FATAL_FAILURE(clickRow(reservations, 0));
    ASSERT_NE(reservations->detailAlert(), nullptr);
    clickAlert(reservations->detailAlert(), 2);
    auto* change = cashScreen<WTModifyMoneyAmount>(WTModifyMoneyAmount::kSlot);
    ASSERT_TRUE(waitForTop(change)) << topName();
    ASSERT_TRUE(settle([&] { return !change->fundsField()->text().isEmpty(); }));
    EXPECT_EQ(change->dateField()->text(), QStringLiteral("20240326"));
    type(change->amountField(), QStringLiteral("4500"));
    shot("change_form");
    click(change->submitButton());
    ASSERT_NE(change->alertMsg(), nullptr);
    clickAlert(change->alertMsg(), 1);
    AlertView* changed = waitForAlert(QStringLiteral("预约金额已修改为4500.00元"));
    ASSERT_NE(changed, nullptr);
    clickAlert(changed, 0);
    reservations = waitForRepoList(14);
    ASSERT_NE(reservations, nullptr) << topName();
    ASSERT_EQ(reservations->rows().size(), 1);
    EXPECT_EQ(stocktest::listCell(reservations, 0, "1192"), QStringLiteral("4500.00"));
    shot("changed");
}

} // namespace

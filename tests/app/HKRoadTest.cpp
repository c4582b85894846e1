// The HK-connect road in the assembled application: from the home screen's
// 交易 item a user, only by clicks and keys, logs in to the ordinary account
// (which has an HK-connect shareholder account), opens the 港股通 section,
// buys through the HK order form (code, price, quantity, the confirmation,
// the peer's risk warning confirmed), gets the contract number, finds the
// order in the HK cancel list and cancels it.

#include "TradeRoadSupport.h"

#include "ui/shell/TradeSlots.h"
#include "ui/trade-framework/PriceTextField.h"
#include "ui/trade-wealth/HKEntrustBuyAndSell.h"
#include "ui/trade-wealth/HKStockLists.h"

using namespace roadtest;

namespace {

const QString kHKRoadRisk = QStringLiteral("港股通交易存在汇率风险，是否继续委托？");

class HKRoadTest : public TradeRoadFixture {
protected:
    void SetUp() override
    {
        road = QStringLiteral("app_hk_road");
        TradeRoadFixture::SetUp();
    }
    ViewController* menu() { return slot(0); }
};

TEST_F(HKRoadTest, UserBuysPastTheRiskWarningAndCancelsFromTheHKList)
{
    tradePeer.control(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("hk")},
                                  {QStringLiteral("account"), QStringLiteral("10001000")},
                                  {QStringLiteral("shareholders"),
                                   QJsonArray{QJsonArray{QStringLiteral("17"), QStringLiteral("H10001000")}}},
                                  {QStringLiteral("risk"), kHKRoadRisk}});
    ASSERT_NO_FATAL_FAILURE(reachHome());
    ASSERT_NO_FATAL_FAILURE(logInFromHome(0, QStringLiteral("10001000"), menu()));
    setPeer("fill_rule", QStringLiteral("none"));

    // The stock orders' section closed, the HK one opened.
    ASSERT_NO_FATAL_FAILURE(clickSection(menu(), QStringLiteral("委托下单")));
    ASSERT_NO_FATAL_FAILURE(clickSection(menu(), QStringLiteral("港股通")));
    shot("hk_section");
    clickMenuRow(menu(), QStringLiteral("委托买入"));
    auto* form = dynamic_cast<HKEntrustBuyAndSell*>(slot(tradeslot::kHKConnectOrder));
    ASSERT_TRUE(waitForTop(form)) << topName();
    EXPECT_EQ(form->title(), QStringLiteral("委托买入"));
    type(form->tfStockCode(), QStringLiteral("00700"));
    ASSERT_TRUE(settle([&] { return form->lbStockName()->text() == QStringLiteral("腾讯控股"); }));
    ASSERT_TRUE(settle([&] { return !form->infoView()->minPriceChangeLab()->text().isEmpty(); }));
    ASSERT_NO_FATAL_FAILURE(awaitNewMaximum(form->tfAvailbaleAmount(), [&] {
        form->tfPrice()->textField()->setText(QString());
        type(form->tfPrice()->textField(), QStringLiteral("368.000"));
        type(form->tfNumber()->textField(), QStringLiteral("100"));
    }));
    shot("hk_form");
    click(form->entrustBtn());
    AlertView* confirm = form->alertMsg();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->title(), QStringLiteral("委托确认"));
    EXPECT_TRUE(confirm->message().startsWith(
        QStringLiteral("证券代码：00700\n证券名称：腾讯控股\n委托价格：368.000\n买入数量：100\n")));
    shot("hk_confirmation");
    clickAlert(confirm, 1);

    AlertView* risk = waitForAlert(kHKRoadRisk);
    ASSERT_NE(risk, nullptr);
    shot("hk_risk_warning");
    clickAlert(risk, 1);
    const QString contract = takeContract("hk_contract");
    ASSERT_FALSE(contract.isEmpty());
    ASSERT_TRUE(waitForTop(menu())) << topName();

    clickMenuRow(menu(), QStringLiteral("委托撤单"));
    WTHKStocksListController* cancels = nullptr;
    ASSERT_TRUE(settle([&] { return (cancels = dynamic_cast<WTHKStocksListController*>(top())); })) << topName();
    WTStockListView* list = waitForList(cancels, [&] { return cancels->listView(); });
    ASSERT_NE(list, nullptr);
    const int row = rowWith(list, "1042", contract);
    ASSERT_GE(row, 0);
    shot("hk_cancel_list");
    clickRow(list, row);
    ASSERT_NE(list->canclemsg(), nullptr);
    clickAlert(list->canclemsg(), 1);
    ASSERT_TRUE(settle([&] { return list->cdMsg() != nullptr; }));
    shot("hk_cancelled");
    clickAlert(list->cdMsg(), 0);
    ASSERT_TRUE(settle([&] { return !list->isAwaitingReply() && rowWith(list, "1042", contract) < 0; }));
}

} // namespace

// The stock-option road in the assembled application: from the home
// screen's 交易 item a user, only by clicks and keys, logs in to the option
// account, buys to open a contract priced from the five-level panel, finds
// its contract number among today's option orders and cancels it from the
// option menu's 撤单.

#include "TradeRoadSupport.h"

#include "ui/trade-stock/StockQueryHosts.h"
#include "ui/trade-wealth/StockOptionMenu.h"
#include "ui/trade-wealth/StockOptionOrderForm.h"

using namespace roadtest;

namespace {

const QString kOptionRoadAccount = QStringLiteral("30001000");
const QString kOptionRoadContract = QStringLiteral("10004003");

class OptionRoadTest : public TradeRoadFixture {
protected:
    void SetUp() override
    {
        road = QStringLiteral("app_option_road");
        TradeRoadFixture::SetUp();
    }
    ViewController* menu() { return slot(StockOptionMenu::kSlot); }
    QJsonObject orderNamed(const QString& contract)
    {
        const QJsonArray orders = tradePeer
                                      .control(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("book")},
                                                           {QStringLiteral("account"), kOptionRoadAccount}})
                                      .value(QStringLiteral("book"))
                                      .toObject()
                                      .value(QStringLiteral("orders"))
                                      .toArray();
        for (const QJsonValue& o : orders) {
            if (o.toObject().value(QStringLiteral("contract")).toString() == contract)
                return o.toObject();
        }
        return {};
    }
};

TEST_F(OptionRoadTest, UserBuysToOpenFindsTheOrderAndCancelsIt)
{
    ASSERT_NO_FATAL_FAILURE(reachHome());
    ASSERT_NO_FATAL_FAILURE(logInFromHome(2, kOptionRoadAccount, menu()));
    setPeer("fill_rule", QStringLiteral("none"));

    // 买入开仓: the contract typed, the price from the panel, the quantity.
    clickMenuRow(menu(), QStringLiteral("买入开仓"));
    auto* form = dynamic_cast<StockOptionPositionViewController*>(slot(StockOptionPositionViewController::kSlot));
    ASSERT_TRUE(waitForTop(form)) << topName();
    EXPECT_EQ(form->title(), QStringLiteral("买入开仓"));
    type(form->tfContractCode(), kOptionRoadContract);
    ASSERT_TRUE(settle([&] { return form->lbContractName()->text() == QStringLiteral("50ETF购3月2600"); }));
    QString panelPrice;
    ASSERT_NO_FATAL_FAILURE(awaitNewMaximum(form->lbAvailPositionNumber(), [&] {
        panelPrice = takePanelPrice(form->fiveBuySell(), form->tfPrice());
    }));
    type(form->tfNumber()->textField(), QStringLiteral("3"));
    shot("order_form");
    click(form->confirmBtn());
    AlertView* confirm = form->alertMsg();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->title(), QStringLiteral("交易确认"));
    EXPECT_TRUE(confirm->message().startsWith(QStringLiteral("合约编码：10004003\n合约名称：50ETF购3月2600\n委托价格：") +
                                              panelPrice + QStringLiteral("\n委托数量：3\n")))
        << qPrintable(confirm->message());
    shot("order_confirm");
    clickAlert(confirm, 1);
    const QString contract = takeContract("order_contract");
    ASSERT_FALSE(contract.isEmpty());
    EXPECT_EQ(orderNamed(contract).value(QStringLiteral("price")).toString(), panelPrice);
    ASSERT_TRUE(waitForTop(menu())) << topName();

    // Today's option orders list it.
    clickMenuRow(menu(), QStringLiteral("当日委托查询"));
    auto* host = dynamic_cast<CollectionQueriesController*>(slot(CollectionQueriesController::kSlot));
    WTStockListView* today = waitForList(host, [host] { return host ? host->listView() : nullptr; });
    ASSERT_NE(today, nullptr) << topName();
    EXPECT_EQ(today->showType(), 17);
    EXPECT_GE(rowWith(today, "1042", contract), 0) << "the order is not among today's orders";
    shot("today_orders");
    back();
    ASSERT_TRUE(waitForTop(menu())) << topName();

    // 撤单: the cancellable option orders; a click on the row cancels it.
    ASSERT_NO_FATAL_FAILURE(clickSection(menu(), QStringLiteral("撤单")));
    WTStockListView* cancels = waitForList(host, [host] { return host ? host->listView() : nullptr; });
    ASSERT_NE(cancels, nullptr) << topName();
    EXPECT_EQ(cancels->showType(), 20);
    const int row = rowWith(cancels, "1042", contract);
    ASSERT_GE(row, 0) << "the order is not cancellable";
    shot("cancel_list");
    clickRow(cancels, row);
    ASSERT_NE(cancels->canclemsg(), nullptr);
    shot("cancel_confirm");
    clickAlert(cancels->canclemsg(), 1);
    ASSERT_TRUE(settle([&] { return cancels->cdMsg() != nullptr; }));
    shot("cancelled");
    EXPECT_EQ(orderNamed(contract).value(QStringLiteral("cancelled")).toInt(), 3);
    clickAlert(cancels->cdMsg(), 0);
}

} // namespace

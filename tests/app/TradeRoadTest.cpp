// The trading road in the assembled application: the delegate launches
// against the market, trading and web peers as scripts/run.sh starts them,
// and a user, only by clicks and keys, goes from the home screen's 交易 item
// through the mobile verification and the account login to the stock
// menu, places a buy priced from the five-level panel, finds it in the
// cancellable list and cancels it, then buys again with the peer filling
// the order and sees the holding grow on the funds-and-shares screen.

#include "TradeRoadSupport.h"

#include "ui/trade-framework/TradeMenu.h"
#include "ui/trade-stock/EntrustBuy.h"
#include "ui/trade-stock/StockListViews.h"
#include "ui/trade-stock/StockQueryHosts.h"

using namespace roadtest;

namespace {

const QString kRoadCode = QStringLiteral("600000");
const QString kRoadAccount = QStringLiteral("10001000");

class TradeRoadTest : public TradeRoadFixture {
protected:
    // A row of the stock menu.
    void clickMenuRow(const QString& text) { TradeRoadFixture::clickMenuRow(slot(0), text); }

    QJsonObject book()
    {
        return tradePeer
            .control(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("book")}, {QStringLiteral("account"), kRoadAccount}})
            .value(QStringLiteral("book"))
            .toObject();
    }
    int heldQuantity(const QString& code)
    {
        for (const QJsonValue& position : book().value(QStringLiteral("positions")).toArray()) {
            if (position.toObject().value(QStringLiteral("code")).toString() == code)
                return position.toObject().value(QStringLiteral("quantity")).toInt();
        }
        return 0;
    }
    // The order form from the menu: code typed, price from the panel
    // (bid or ask 1), quantity typed, the order button, "确定"; the
    // contract number of the reply, whose alert leads back to the menu.
    QString placeBuy(bool atAsk, const char* stepPrefix)
    {
        clickMenuRow(QStringLiteral("委托买入"));
        auto* form = dynamic_cast<EntrustBuy*>(slot(EntrustBuy::kSlot));
        if (!form || !waitForTop(form)) {
            ADD_FAILURE() << "no order form; on top: " << topName();
            return QString();
        }
        EXPECT_EQ(form->title(), QStringLiteral("委托买入"));
        type(form->tfStockCode(), kRoadCode);
        if (!settle([&] { return form->lbStockName()->text() == QStringLiteral("浦发银行"); })) {
            ADD_FAILURE() << "no quote for the code: " << qPrintable(form->lbStockName()->text());
            return QString();
        }
        QString panelPrice;
        awaitNewMaximum(form->tfAvailbaleAmount(),
                        [&] { panelPrice = takePanelPrice(form->fiveBuySell(), form->tfPrice(), atAsk); });
        type(form->tfNumber()->textField(), QStringLiteral("100"));
        shot((std::string(stepPrefix) + "_form").c_str());

        click(form->entrustBtn());
        AlertView* confirm = form->alertMsg();
        if (!confirm) {
            ADD_FAILURE() << "no confirmation";
            return QString();
        }
        EXPECT_EQ(confirm->title(), QStringLiteral("买入确认信息"));
        EXPECT_TRUE(confirm->message().contains(QStringLiteral("股票代码：600000\n委托数量：100\n委托价格：") + panelPrice))
            << qPrintable(confirm->message());
        shot((std::string(stepPrefix) + "_confirm").c_str());
        clickAlert(confirm, 1);
        const QString contract = takeContract((std::string(stepPrefix) + "_contract").c_str());
        EXPECT_TRUE(waitForTop(slot(0))) << topName();
        return contract;
    }

    // The holdings on the funds-and-shares screen: 股份余额 of the code.
    QString shownHolding(const char* step)
    {
        clickMenuRow(QStringLiteral("资金股份"));
        auto* host = dynamic_cast<AssetQueryController*>(slot(AssetQueryController::kSlot));
        WTStockListView* list = waitForList(host, [host] { return host ? host->listView() : nullptr; });
        if (!list) {
            ADD_FAILURE() << "no holdings list; on top: " << topName();
            return QString();
        }
        shot(step);
        const int row = rowWith(list, "1036", kRoadCode);
        const QString quantity = row < 0 ? QString() : stocktest::listCell(list, row, "1060");
        back();
        EXPECT_TRUE(waitForTop(slot(0))) << topName();
        return quantity;
    }
};

TEST_F(TradeRoadTest, UserLogsInPlacesAndCancelsAnOrderAndSeesTheHoldingAfterADeal)
{
    ASSERT_NO_FATAL_FAILURE(reachHome());
    ASSERT_NO_FATAL_FAILURE(logInFromHome(0, kRoadAccount, slot(0)));

    // The holding before any deal.
    EXPECT_EQ(shownHolding("holdings_before"), QStringLiteral("2000"));

    // A buy at bid 1 rests (the peer fills nothing): its contract number,
    // then the cancellable list, the cancel, and it is gone.
    setPeer("fill_rule", QStringLiteral("none"));
    const QString contract = placeBuy(false, "buy");
    ASSERT_FALSE(contract.isEmpty());
    bool resting = false;
    for (const QJsonValue& order : book().value(QStringLiteral("orders")).toArray()) {
        if (order.toObject().value(QStringLiteral("contract")).toString() == contract)
            resting = order.toObject().value(QStringLiteral("cancellable")).toBool();
    }
    EXPECT_TRUE(resting) << "contract " << qPrintable(contract);

    clickMenuRow(QStringLiteral("委托撤单"));
    auto* queries = dynamic_cast<CollectionQueriesController*>(slot(CollectionQueriesController::kSlot));
    WTStockListView* list = waitForList(queries, [queries] { return queries ? queries->listView() : nullptr; });
    ASSERT_NE(list, nullptr) << topName();
    const int row = rowWith(list, "1042", contract);
    ASSERT_GE(row, 0) << "the new order is not in the cancellable list";
    shot("cancel_list");
    clickRow(list, row);
    auto* cancelList = dynamic_cast<WTTableView11132*>(list);
    ASSERT_NE(cancelList, nullptr);
    ASSERT_NE(cancelList->canclemsg(), nullptr) << "no cancel question after the row click";
    EXPECT_TRUE(cancelList->canclemsg()->message().contains(contract));
    shot("cancel_question");
    clickAlert(cancelList->canclemsg(), 1);
    ASSERT_TRUE(settle([&] { return cancelList->cdMsg() != nullptr; }));
    shot("cancel_answer");
    clickAlert(cancelList->cdMsg(), 0);
    ASSERT_TRUE(settle([&] { return !list->isAwaitingReply(); }));
    EXPECT_LT(rowWith(list, "1042", contract), 0) << "the cancelled order is still listed";
    shot("cancel_list_after");
    back();
    ASSERT_TRUE(waitForTop(slot(0))) << topName();

    // A buy at ask 1, which the peer fills at once.
    setPeer("fill_rule", QStringLiteral("marketable"));
    ASSERT_EQ(heldQuantity(kRoadCode), 2000);
    const QString filled = placeBuy(true, "deal");
    ASSERT_FALSE(filled.isEmpty());
    EXPECT_NE(filled, contract);
    EXPECT_TRUE(settle([&] { return heldQuantity(kRoadCode) == 2100; }));
    EXPECT_EQ(shownHolding("holdings_after"), QStringLiteral("2100"));

    // The traffic statistics took every byte of the road: what the market
    // peer and the trading peer each say they received and sent.
    const auto wire = [](PeerProcess& peer, const QString& port, const char* key) {
        const QJsonObject ports = peer.stats()
                                      .value(QStringLiteral("ports")).toObject();
        return quint64(ports.value(port).toObject().value(QLatin1String(key)).toDouble());
    };
    DataEngine* engine = DataEngine::Instance();
    quint64 peersIn = 0;
    quint64 peersOut = 0;
    const bool counted = settle([&] {
        peersIn = wire(marketPeer, QStringLiteral("manage"), "wire_in") + wire(marketPeer, QStringLiteral("market"), "wire_in")
            + wire(tradePeer, QStringLiteral("trade"), "wire_in");
        peersOut = wire(marketPeer, QStringLiteral("manage"), "wire_out")
            + wire(marketPeer, QStringLiteral("market"), "wire_out") + wire(tradePeer, QStringLiteral("trade"), "wire_out");
        return engine->sendDataTotal == peersIn && engine->recvDataTotal == peersOut;
    });
    EXPECT_TRUE(counted) << "sent " << engine->sendDataTotal << " counted, the peers read " << peersIn << "; received "
                         << engine->recvDataTotal << " counted, the peers wrote " << peersOut << " (trading "
                         << wire(tradePeer, QStringLiteral("trade"), "wire_in") << " / "
                         << wire(tradePeer, QStringLiteral("trade"), "wire_out") << ")";
    EXPECT_GT(wire(tradePeer, QStringLiteral("trade"), "wire_out"), 0u);
}

} // namespace

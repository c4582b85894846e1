// The trading road in the assembled application: the delegate launches
// against the market, trading and web peers as scripts/run.sh starts them,
// and a user, only by clicks and keys, goes from the home screen's 交易 item
// through the mobile verification and the account login to the stock
// menu, places a buy priced from the five-level panel, finds it in the
// cancellable list and cancels it, then buys again with the peer filling
// the order and sees the holding grow on the funds-and-shares screen.

#include "RoadTestSupport.h"

#include "app/MarketScreens.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/Responder.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toolbar.h"
#include "ui/trade-framework/FiveBuySell.h"
#include "ui/trade-framework/PriceTextField.h"
#include "ui/trade-framework/TradeMenu.h"
#include "ui/trade-framework/WTLoginRoute.h"
#include "ui/trade-framework/WTMYUITableView.h"
#include "ui/trade-framework/WTNavigation.h"
#include "ui/trade-framework/WTScreenTable.h"
#include "ui/trade-framework/WTTradeState.h"
#include "ui/trade-framework/WTViewControllerMgr.h"
#include "ui/trade-login/NewTradeLogin.h"
#include "ui/trade-login/VerificationScreens.h"
#include "ui/trade-stock/EntrustBuy.h"
#include "ui/trade-stock/StockListViews.h"
#include "ui/trade-stock/StockQueryHosts.h"
#include "ui/trade-stock/StockListCell.h"

#include <QtCore/QDir>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>

#include <typeinfo>

using namespace apptest;

namespace {

const QString kRoadCode = QStringLiteral("600000");
const QString kRoadAccount = QStringLiteral("10001000");

class TradeRoadTest : public RoadTest {
protected:
    void SetUp() override
    {
        shotPrefix = "app_trade_road";
        RoadTest::SetUp();
    }

    // A row of the trading menu by its text (the first open section that
    // has it), scrolled into view with the wheel when below the fold.
    void clickMenuRow(const QString& text)
    {
        auto* menu = dynamic_cast<TradeMenu*>(slot(0));
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(waitForTop(menu)) << topName();
        View* row = findText(menu->view(), text);
        for (int turn = 0; turn < 20 && row && !visibleOnScreen(row); ++turn) {
            wheel(menu->view(), -120);
            row = findText(menu->view(), text);
        }
        ASSERT_NE(row, nullptr) << "no row " << qPrintable(text);
        while (row && !dynamic_cast<TableViewCell*>(row))
            row = row->superview();
        click(row);
    }
    // The list of a query host once its page is in.
    WTStockListView* waitForList(ViewController* host, std::function<WTStockListView*()> list)
    {
        if (!waitForTop(host))
            return nullptr;
        if (!settle([&] { return list() && !list()->isAwaitingReply() && !list()->rows().isEmpty(); }))
            return nullptr;
        return list();
    }
    static int rowWith(WTStockListView* list, const char* tag, const QString& value)
    {
        for (int i = 0; i < list->rows().size(); ++i) {
            if (stocktest::listCell(list, i, tag) == value)
                return i;
        }
        return -1;
    }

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
    void setPeer(const char* key, const QJsonValue& value)
    {
        tradePeer.control(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("set")}, {QLatin1String(key), value}});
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
        EXPECT_TRUE(settle([&] { return !form->tfAvailbaleAmount()->text().isEmpty(); }));
        Button* level = atAsk ? form->fiveBuySell()->btnSellPrice(1) : form->fiveBuySell()->btnBuyPrice(1);
        const QString panelPrice =
            (atAsk ? form->fiveBuySell()->lbSellPrice(1) : form->fiveBuySell()->lbBuyPrice(1))->text();
        click(level);
        EXPECT_EQ(form->tfPrice()->textField()->text(), panelPrice);
        type(form->tfNumber()->textField(), QStringLiteral("100"));
        pressEnter();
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
        AlertView* done = waitForAlert(QStringLiteral("  委托请求提交成功。合同号为："));
        if (!done) {
            ADD_FAILURE() << "no contract number";
            return QString();
        }
        const QString contract = done->message().mid(QStringLiteral("  委托请求提交成功。合同号为：").size());
        shot((std::string(stepPrefix) + "_contract").c_str());
        clickAlert(done, 0);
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
    Qnv_IphoneAppDelegate* d = start();
    ASSERT_TRUE(waitUntil([&] { return !d->bInit(); }, 20000)) << "stage " << d->progFlag();
    // A first run: the risk announcement over the launch screen.
    ASSERT_TRUE(settle([&] { return d->bulletinAlert() != nullptr; }));
    clickAlert(d->bulletinAlert(), 0);
    // Only once: the stock pool screen, built with the others at the
    // launch, leaves the first run's announcement to the launch.
    ASSERT_EQ(alertStarting(QStringLiteral("风险提示")), nullptr);
    ASSERT_TRUE(settle([&] { return d->welcomeV == nullptr; }));
    QnvMainScreenController* home = QnvViewControllerMgr::Instance()->homeScreen();
    ASSERT_TRUE(waitForTop(home)) << topName();
    shot("home");

    // 交易 on the home screen's bottom bar: no mobile user yet, so the
    // mobile verification.
    Toolbar* bar = home->toolbar2();
    ASSERT_NE(bar, nullptr);
    BarButtonItem* tradeItem = nullptr;
    for (BarButtonItem* item : bar->items()) {
        if (item->title() == QStringLiteral("交易"))
            tradeItem = item;
    }
    ASSERT_NE(tradeItem, nullptr);
    click(bar->viewForItem(tradeItem));
    auto* verify = dynamic_cast<MobileFormScreen*>(slot(4));
    ASSERT_TRUE(waitForTop(verify)) << topName();
    type(verify->mobileField(), QStringLiteral("13800000000"));
    type(verify->secondField(), QStringLiteral("123456"));
    pressEnter();
    shot("mobile_verification");
    click(verify->confirmButton());

    // The account login form.
    auto* login = dynamic_cast<NewTradeLogin*>(slot(NewTradeLogin::kSlot));
    ASSERT_TRUE(waitForTop(login)) << topName();
    EXPECT_EQ(login->kindControl()->selectedSegmentIndex(), 0);
    type(login->accountList()->textField(), kRoadAccount);
    type(login->passwordField(), QStringLiteral("111111"));
    pressEnter();
    shot("login_form");
    click(login->loginButton());
    ASSERT_TRUE(waitForTop(slot(0))) << topName();
    EXPECT_TRUE(login->passwordField()->text().isEmpty());
    shot("menu");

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
    TableViewCell* rowCell = list->lTableV()->cellForRowAtIndexPath(IndexPath{0, row});
    click(rowCell);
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
}

} // namespace

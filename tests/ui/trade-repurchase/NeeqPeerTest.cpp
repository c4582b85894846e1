// NEEQ share-transfer trading against the loopback trading peer: the menu,
// a limit order that the order list shows and the cancel list cancels, a
// deal confirmation against a fixed-price declaration, a mutual report
// checked against its counterparty, and the checks that send nothing.

#include "ui/trade-repurchase/NSBBarginTransactionViewController.h"
#include "ui/trade-repurchase/NSBHBBarginTransactionViewController.h"
#include "ui/trade-repurchase/NSBPriceTransactionViewController.h"
#include "ui/trade-repurchase/NewSanBanMenuViewController.h"
#include "ui/trade-repurchase/WTNewSanBanListController.h"
#include "ui/trade-repurchase/WTNewSanBanListView.h"

#include "RepurchaseTestSupport.h"

namespace {

using namespace repurchasetest;

class NeeqPeerTest : public RepurchasePeerTest {
protected:
    NewSanBanMenuViewController* openMenu()
    {
        mgr()->switchCurView(tradeslot::kNeeqMenu);
        auto* menu = screen<NewSanBanMenuViewController>(tradeslot::kNeeqMenu);
        return waitForTop(menu) ? menu : nullptr;
    }
    // A menu row, then the screen it opens on top.
    template <class Form>
    Form* enter(NewSanBanMenuViewController* menu, const QString& label, int slot)
    {
        menu->menuEnter(label);
        auto* form = dynamic_cast<Form*>(mgr()->screenAt(slot));
        return waitForTop(form) ? form : nullptr;
    }
    // Types the code and waits for its quote and maximum.
    bool quoteOf(NeeqOrderForm* form, const QString& code)
    {
        form->tfStockCode()->becomeFirstResponder();
        form->tfStockCode()->insertText(code);
        return settle([&] { return !form->lbStockName()->text().isEmpty(); });
    }
    static void fill(NeeqOrderForm* form, const QString& price, const QString& quantity)
    {
        form->tfPrice()->textField()->setText(price);
        form->tfNumber()->textField()->setText(quantity);
    }
    // The order button and "确定" of the confirmation.
    static void order(NeeqOrderForm* form)
    {
        form->entrustBtn()->sendActionsForControlEvents(Control::TouchUpInside);
        drain();
        if (form->alertMsg())
            tap(form->alertMsg(), 1);
    }
    WTNewSanBanListController* openList(NewSanBanMenuViewController* menu, const QString& label)
    {
        menu->menuEnter(label);
        WTNewSanBanListController* list = nullptr;
        if (!settle([&] {
                list = dynamic_cast<WTNewSanBanListController*>(top());
                return list && list->listView() && !list->listView()->isAwaitingReply();
            }))
            return nullptr;
        drain();
        return list;
    }
    static int rowOfContract(WTStockListView* list, const QString& contract)
    {
        for (int row = 0; row < list->rows().size(); ++row) {
            if (cell(list, row, "1042") == contract)
                return row;
        }
        return -1;
    }
};

TEST_F(NeeqPeerTest, ALimitOrderIsListedAndCancelled)
{
    logInAs(0);
    NewSanBanMenuViewController* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), QStringLiteral("股转系统"));
    ASSERT_EQ(menu->labels().size(), 11);
    EXPECT_EQ(menu->labels().first(), QStringLiteral("限价买入"));
    EXPECT_EQ(menu->labels().last(), QStringLiteral("委托查询"));
    shoot(QStringLiteral("trade_repurchase_neeq_menu"));

    auto* form = enter<NSBPriceTransactionViewController>(menu, QStringLiteral("限价买入"), tradeslot::kNeeqOrder);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->title(), QStringLiteral("限价买入"));
    ASSERT_TRUE(quoteOf(form, QStringLiteral("430017")));
    EXPECT_EQ(form->lbStockName()->text(), QStringLiteral("朔衡股份"));
    EXPECT_FALSE(form->tfPrice()->textField()->text().isEmpty());
    fill(form, QStringLiteral("4.90"), QStringLiteral("100"));
    order(form);
    const QString contract = waitForContract();
    ASSERT_FALSE(contract.isEmpty());
    const QJsonObject request = lastRequest(12526);
    EXPECT_EQ(fieldOf(request, "1026"), QStringLiteral("81"));
    EXPECT_EQ(fieldOf(request, "1036"), QStringLiteral("430017"));
    EXPECT_EQ(fieldOf(request, "1041"), QStringLiteral("4.90"));
    EXPECT_FALSE(neeqOrder(contract).isEmpty());
    // The success alert's button goes back to the menu.
    tap(alertStarting(QStringLiteral("  委托请求提交成功。")), 0);
    ASSERT_TRUE(waitForTop(menu));

    WTNewSanBanListController* orders = openList(menu, QStringLiteral("委托查询"));
    ASSERT_NE(orders, nullptr);
    const int listed = rowOfContract(orders->listView(), contract);
    ASSERT_GE(listed, 0);
    EXPECT_EQ(cell(orders->listView(), listed, "1036"), QStringLiteral("430017"));
    shoot(QStringLiteral("trade_repurchase_neeq_orders"));
    {
        ScrollView* columns = orders->listView()->rScrollV();
        columns->setContentOffset(PointF(columns->contentSize().width() - columns->bounds().width(), 0));
        drain();
        shoot(QStringLiteral("trade_repurchase_neeq_orders_last_columns"));
        // The last column's long serial, shrunk to its column, keeps clear
        // of the screen's edge.
        const QString serial = neeqOrder(contract).value(QStringLiteral("serial")).toString();
        ASSERT_FALSE(serial.isEmpty());
        Label* shown = nullptr;
        // Label has no meta-object of its own: findChildren<Label*> would
        // take every view.
        for (View* view : orders->listView()->rTableV()->findChildren<View*>()) {
            auto* label = dynamic_cast<Label*>(view);
            if (label && label->text() == serial && !label->isHidden())
                shown = label;
        }
        ASSERT_NE(shown, nullptr) << qPrintable(serial);
        const RectF onScreen = shown->convertRectToView(shown->bounds(), nullptr);
        EXPECT_LE(onScreen.right(), Screen::main().bounds().width() - 4);
        // Scrolled to the end, the columns rest on a column's edge beside
        // the frozen one: no cell shows only its tail there.
        const qreal left = columns->convertRectToView(columns->bounds(), nullptr).left();
        for (View* view : orders->listView()->rTableV()->findChildren<View*>()) {
            auto* label = dynamic_cast<Label*>(view);
            if (!label || label->isHidden() || label->text().isEmpty())
                continue;
            const RectF cellText = label->convertRectToView(label->bounds(), nullptr);
            EXPECT_TRUE(cellText.right() <= left || cellText.left() >= left)
                << qPrintable(label->text()) << " " << cellText.left() << ".." << cellText.right() << " / " << left;
        }
    }
    navigation->popViewController(false);
    ASSERT_TRUE(waitForTop(menu));

    WTNewSanBanListController* cancels = openList(menu, QStringLiteral("撤单"));
    ASSERT_NE(cancels, nullptr);
    EXPECT_NE(cancels, orders);
    WTStockListView* list = cancels->listView();
    const int row = rowOfContract(list, contract);
    ASSERT_GE(row, 0);
    shoot(QStringLiteral("trade_repurchase_neeq_cancellable"));
    tapRow(list, row);
    ASSERT_NE(list->canclemsg(), nullptr);
    EXPECT_EQ(list->canclemsg()->title(), QStringLiteral("详细信息"));
    tap(list->canclemsg(), 1);
    // The answer's alert: the peer has logged the request by then.
    ASSERT_TRUE(settle([&] { return alertTitled(QStringLiteral("提示信息")) != nullptr; }));
    EXPECT_EQ(fieldOf(lastRequest(12602), "1800"), neeqOrder(contract).value(QStringLiteral("serial")).toString());
    AlertView* done = alertTitled(QStringLiteral("提示信息"));
    EXPECT_FALSE(done->message().isEmpty());
    // Closing it reloads the list, without the order.
    tap(done, 0);
    ASSERT_TRUE(settle([&] { return !list->isAwaitingReply() && rowOfContract(list, contract) < 0; }));
    EXPECT_EQ(neeqOrder(contract).value(QStringLiteral("cancelled")).toInt(), 100);
}

TEST_F(NeeqPeerTest, EveryLimitAndFixedPriceVariantShowsItsTexts)
{
    logInAs(0);
    NewSanBanMenuViewController* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    struct Variant {
        const char* label;
        const char* quantityCaption;
        const char* shot;
    };
    const Variant variants[] = {
        {"限价买入", "买入数量", "limit_buy"},
        {"限价卖出", "卖出数量", "limit_sell"},
        {"定价买入", "买入数量", "fixed_buy"},
        {"定价卖出", "卖出数量", "fixed_sell"},
    };
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.label);
        auto* form = enter<NSBPriceTransactionViewController>(menu, QString::fromUtf8(v.label), tradeslot::kNeeqOrder);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->title(), QString::fromUtf8(v.label));
        EXPECT_EQ(form->lbNumber()->text(), QString::fromUtf8(v.quantityCaption));
        ASSERT_TRUE(quoteOf(form, QStringLiteral("830799")));
        ASSERT_TRUE(settle([&] { return !form->tfAvailbaleAmount()->text().isEmpty(); }));
        shootTyping(form, QStringLiteral("trade_repurchase_neeq_%1").arg(QLatin1String(v.shot)));
        navigation->popViewController(false);
        ASSERT_TRUE(waitForTop(menu));
    }

    // Maximums asked at two prices one after the other: the field ends with
    // the one at the price it holds, whichever answer comes first.
    {
        auto* form = enter<NSBPriceTransactionViewController>(menu, QStringLiteral("限价买入"), tradeslot::kNeeqOrder);
        ASSERT_NE(form, nullptr);
        ASSERT_TRUE(quoteOf(form, QStringLiteral("430017")));
        ASSERT_TRUE(settle([&] { return !form->tfAvailbaleAmount()->text().isEmpty(); }));
        Label* maximum = form->tfAvailbaleAmount();
        const auto ask = [&](const char* price) {
            form->tfPrice()->textField()->setText(QString::fromLatin1(price));
            form->requestAvailaleAmount();
        };
        const auto maximumAt = [&](const char* price) {
            maximum->setText(QString());
            ask(price);
            return settle([&] { return !maximum->text().isEmpty(); }) ? maximum->text() : QString();
        };
        const QString low = maximumAt("8.00");
        const QString high = maximumAt("4.00");
        ASSERT_FALSE(low.isEmpty());
        ASSERT_NE(low, high);
        maximum->setText(QString());
        ask("8.00");
        ask("4.00");
        EXPECT_TRUE(settle([&] { return maximum->text() == high; })) << maximum->text().toStdString();
        navigation->popViewController(false);
        ASSERT_TRUE(waitForTop(menu));
    }

    // Bad input sends nothing.
    auto* form = enter<NSBPriceTransactionViewController>(menu, QStringLiteral("限价买入"), tradeslot::kNeeqOrder);
    ASSERT_NE(form, nullptr);
    const int sent = requestCount(12526);
    form->entrustBtn()->sendActionsForControlEvents(Control::TouchUpInside);
    EXPECT_NE(alertWith(QStringLiteral("  股票代码必须填写。")), nullptr);
    dismissAll();
    ASSERT_TRUE(quoteOf(form, QStringLiteral("430017")));
    fill(form, QString(), QStringLiteral("100"));
    form->entrustBtn()->sendActionsForControlEvents(Control::TouchUpInside);
    EXPECT_NE(alertWith(QStringLiteral("  买入价格必须填写。")), nullptr);
    dismissAll();
    fill(form, QStringLiteral("5.00"), QString());
    form->entrustBtn()->sendActionsForControlEvents(Control::TouchUpInside);
    EXPECT_NE(alertWith(QStringLiteral("  买入数量必须填写。")), nullptr);
    dismissAll();
    EXPECT_EQ(requestCount(12526), sent);

    // Off the lot: the peer's text.
    fill(form, QStringLiteral("5.00"), QStringLiteral("150"));
    order(form);
    ASSERT_TRUE(waitForAlert(QStringLiteral("委托数量须为100的整数倍")));
    dismissAll();

    // A login without shareholder accounts has nothing to order with.
    ASSERT_TRUE(quoteOf(form, QStringLiteral("430017")));
    const QStringList accounts = trade->GDYD1019;
    trade->GDYD1019.clear();
    fill(form, QStringLiteral("5.00"), QStringLiteral("100"));
    form->entrustBtn()->sendActionsForControlEvents(Control::TouchUpInside);
    EXPECT_NE(alertWith(QStringLiteral("  没有股东账号不能交易。")), nullptr);
    EXPECT_EQ(alertTitled(QStringLiteral("买入确认信息")), nullptr);
    trade->GDYD1019 = accounts;
}

TEST_F(NeeqPeerTest, ADealConfirmationTakesFromTheDeclaration)
{
    logInAs(0);
    NewSanBanMenuViewController* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    auto* form =
        enter<NSBBarginTransactionViewController>(menu, QStringLiteral("成交确认买入"), tradeslot::kNeeqDealConfirm);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->title(), QStringLiteral("成交确认买入"));
    EXPECT_TRUE(form->tfStockCode()->text().isEmpty());
    EXPECT_TRUE(form->appointNumberTextField()->text().isEmpty());
    ASSERT_TRUE(quoteOf(form, QStringLiteral("430017")));

    // An agreement number nobody declared: the peer's text. The maximum at
    // a new price is still out when the order goes (its answer comes with
    // the order's): the form was cleared by then, and stays empty.
    ASSERT_TRUE(settle([&] { return !form->tfAvailbaleAmount()->text().isEmpty(); }));
    fill(form, QStringLiteral("5.08"), QStringLiteral("1000"));
    type(form->appointNumberTextField(), QStringLiteral("399999"));
    holdNextReply();
    const int maximums = requestCount(12124);
    form->tfPrice()->upButton()->sendActionsForControlEvents(Control::TouchUpInside);
    ASSERT_TRUE(peerRead(12124, maximums + 1));
    order(form);
    ASSERT_TRUE(waitForAlert(QStringLiteral("成交约定号不存在")));
    EXPECT_TRUE(form->tfStockCode()->text().isEmpty());
    EXPECT_TRUE(form->tfAvailbaleAmount()->text().isEmpty());
    dismissAll();
    stopHolding();

    ASSERT_TRUE(quoteOf(form, QStringLiteral("430017")));
    // The maximum at the price the quote proposed, then the declarations
    // of the code it asks for (asked once the maximum is in: until then no
    // answer is awaited either); then the customer's own price.
    ASSERT_TRUE(settle([&] {
        return !form->tfAvailbaleAmount()->text().isEmpty() && !form->listRowView()->isAwaitingReply()
            && !form->listRowView()->rows().isEmpty();
    }));
    fill(form, QStringLiteral("5.08"), QStringLiteral("1000"));
    type(form->appointNumberTextField(), QStringLiteral("300001"));
    shoot(QStringLiteral("trade_repurchase_neeq_deal_confirm"));
    order(form);
    const QString contract = waitForContract();
    ASSERT_FALSE(contract.isEmpty());
    const QJsonObject request = lastRequest(12526);
    EXPECT_EQ(fieldOf(request, "1026"), QStringLiteral("85"));
    EXPECT_EQ(fieldOf(request, "1347"), QStringLiteral("300001"));
    // Filled at once from the declaration.
    EXPECT_EQ(neeqOrder(contract).value(QStringLiteral("filled")).toInt(), 1000);
}

TEST_F(NeeqPeerTest, AMutualReportNamesItsCounterparty)
{
    logInAs(0);
    NewSanBanMenuViewController* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    auto* form = enter<NSBHBBarginTransactionViewController>(menu, QStringLiteral("互报成交确认买入"),
                                                             tradeslot::kNeeqMutualReport);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->title(), QStringLiteral("互报成交确认买入"));
    const auto fillReport = [&](const QString& seat) {
        ASSERT_TRUE(quoteOf(form, QStringLiteral("430017")));
        fill(form, QStringLiteral("5.10"), QStringLiteral("200"));
        type(form->seatField(), seat);
        type(form->holderField(), QStringLiteral("0899001234"));
        type(form->agreementField(), QStringLiteral("880001"));
    };

    // The agreement number is checked before anything is sent.
    ASSERT_TRUE(quoteOf(form, QStringLiteral("430017")));
    fill(form, QStringLiteral("5.10"), QStringLiteral("200"));
    type(form->seatField(), QStringLiteral("002188"));
    type(form->holderField(), QStringLiteral("0899001234"));
    const int sent = requestCount(12526);
    form->entrustBtn()->sendActionsForControlEvents(Control::TouchUpInside);
    EXPECT_NE(alertWith(QStringLiteral("  成交约定号必须填写。")), nullptr);
    dismissAll();
    EXPECT_EQ(requestCount(12526), sent);

    // Another seat than the one agreed: the peer's text.
    fillReport(QStringLiteral("002199"));
    order(form);
    ASSERT_TRUE(waitForAlert(QStringLiteral("对方席位或对方股东号不符")));
    dismissAll();

    fillReport(QStringLiteral("002188"));
    shoot(QStringLiteral("trade_repurchase_neeq_mutual_report"));
    order(form);
    const QString contract = waitForContract();
    ASSERT_FALSE(contract.isEmpty());
    const QJsonObject request = lastRequest(12526);
    EXPECT_EQ(fieldOf(request, "1026"), QStringLiteral("87"));
    EXPECT_EQ(fieldOf(request, "1059"), QStringLiteral("002188"));
    EXPECT_EQ(fieldOf(request, "2324"), QStringLiteral("0899001234"));
    EXPECT_EQ(fieldOf(request, "1347"), QStringLiteral("880001"));
    EXPECT_FALSE(neeqOrder(contract).isEmpty());
    // Its button leads to the trading menu.
    tap(alertStarting(QStringLiteral("  委托请求提交成功。")), 0);
    ASSERT_TRUE(settle([&] { return top() != form && top() != menu; }));
}

} // namespace

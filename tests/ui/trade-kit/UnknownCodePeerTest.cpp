// Every order form against the loopback trading peer with a code the
// server does not know: typed alone, or pasted over a code whose look-up
// found it while the new code's look-up is still out (and once its late
// refusal came). The order button
// then shows the form's refusal ("证券代码尚无行情" on the security forms,
// "未查询到该基金" on the fund forms), no confirmation, and nothing goes to
// the peer; the known code itself reaches the confirmation.

#include "platform/ui/Button.h"
#include "ui/trade-fund/ExchangeFundForms.h"
#include "ui/trade-fund/OpenEndFundForms.h"
#include "ui/trade-fund/TradeFundScreens.h"
#include "ui/trade-stock/EntrustBuy.h"
#include "ui/trade-stock/NewShareScreens.h"
#include "ui/trade-stock/Warrant.h"
#include "ui/trade-wealth/HKEntrustBuyAndSell.h"

#include "../trade-wealth/OptionTestSupport.h"

#include <QtWidgets/QLineEdit>

#include <functional>
#include <typeinfo>

namespace {

using namespace optiontest;

// One order form: how to open it, its code field, a code the peer knows and
// one it does not, the rest of an order, and the peer's functions of the
// code's look-up and of the order.
struct OrderRoad {
    const char* name;
    std::function<ViewController*()> open;
    std::function<TextField*(ViewController*)> code;
    QString known;
    QString unknown;
    std::function<void(ViewController*)> fill;
    int lookUp;
    QList<int> orders;
    QString refusal;
};

class UnknownCodeTest : public OptionPeerTest {
protected:
    void SetUp() override
    {
        OptionPeerTest::SetUp();
        registerTradeFundScreens();
        trade->observer.attachObserver(&m_answers);
    }

    // A form over the trading menu.
    ViewController* openSlot(int slot, const QVariant& type = QVariant())
    {
        navigation->popToViewController(mgr()->screenAt(0), false);
        drain();
        mgr()->switchCurView(slot, type);
        ViewController* form = mgr()->screenAt(slot);
        return waitForTop(form) ? form : nullptr;
    }
    int ordersOf(const OrderRoad& road)
    {
        int sent = 0;
        for (const int function : road.orders)
            sent += requestCount(function);
        return sent;
    }
    int answersTo(int lookUp) { return m_answers.count.value(lookUp) + m_answers.count.value(lookUp + 1); }
    // A code pasted over the field's whole text, as the customer does it.
    static void paste(TextField* field, const QString& code)
    {
        field->becomeFirstResponder();
        field->lineEdit()->selectAll();
        field->insertText(code);
        drain();
    }
    // Pastes a code and waits for its look-up's answer.
    void pasteAnswered(const OrderRoad& road, ViewController* form, const QString& code)
    {
        const int answered = answersTo(road.lookUp);
        paste(road.code(form), code);
        ASSERT_TRUE(settle([&] { return answersTo(road.lookUp) > answered; }));
        drain();
    }
    static void press(ViewController* form)
    {
        if (auto* plain = dynamic_cast<tradekit::TradeForm*>(form))
            plain->iconAction();
        else if (auto* table = dynamic_cast<tradekit::TradeTableForm*>(form))
            table->iconAction();
        else
            ADD_FAILURE() << "not an order form";
        drain();
    }
    // The order button shows the refusal alone: no confirmation, and no
    // order reaches the peer.
    void expectRefused(const OrderRoad& road, ViewController* form, int ordersBefore, const QString& shot = QString())
    {
        press(form);
        const QList<AlertView*> shown = AlertView::visibleAlerts();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown.first()->message(), road.refusal);
        if (!shot.isEmpty()) {
            drain(5);
            saveScreenshotWithAlert(navigation->view(), shown.first(), shot);
        }
        dismissAll();
        EXPECT_EQ(ordersOf(road), ordersBefore);
    }

    void walk(const QList<OrderRoad>& roads)
    {
        for (const OrderRoad& road : roads) {
            SCOPED_TRACE(road.name);
            ViewController* form = road.open();
            ASSERT_NE(form, nullptr) << "on top: " << typeid(*top()).name();
            dismissAll();
            const int orders = ordersOf(road);

            // A code the server does not know: its look-up answered.
            pasteAnswered(road, form, road.unknown);
            dismissAll();
            road.fill(form);
            expectRefused(road, form, orders, QStringLiteral("trade_unknown_code_") + QLatin1String(road.name));

            // The known code reaches the confirmation (not sent here).
            pasteAnswered(road, form, road.known);
            dismissAll();
            road.fill(form);
            press(form);
            const QList<AlertView*> confirmation = AlertView::visibleAlerts();
            ASSERT_EQ(confirmation.size(), 1);
            EXPECT_TRUE(confirmation.first()->message().contains(road.known))
                << confirmation.first()->message().toStdString();
            tap(confirmation.first(), 0);
            drain();
            dismissAll();

            // The unknown code pasted over it, its look-up's answer held
            // back; then let go (another request takes it along).
            holdNextReply();
            const int asked = requestCount(road.lookUp);
            const int answered = answersTo(road.lookUp);
            paste(road.code(form), road.unknown);
            ASSERT_TRUE(settle([&] { return requestCount(road.lookUp) > asked; }));
            dismissAll();
            road.fill(form);
            expectRefused(road, form, orders);
            stopHolding();
            TradeCatalogue::Instance()->request12132("0", "1");
            ASSERT_TRUE(settle([&] { return answersTo(road.lookUp) > answered; }));
            dismissAll();
            expectRefused(road, form, orders);
            if (HasFatalFailure())
                return;
        }
    }
};

void setText(TextField* field, const QString& text)
{
    field->setText(text);
}

template <class Form>
Form* as(ViewController* form)
{
    return dynamic_cast<Form*>(form);
}

TEST_F(UnknownCodeTest, TheOrdinaryAccountsFormsRefuseACodeTheServerDoesNotKnow)
{
    // An HK-connect shareholder account for the HK form.
    QJsonArray shareholders;
    shareholders.append(QJsonArray{QStringLiteral("17"), QStringLiteral("H10001000")});
    control(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("hk")},
                        {QStringLiteral("account"), QStringLiteral("10001000")},
                        {QStringLiteral("shareholders"), shareholders}});
    logIn();
    const QString quote = QStringLiteral("  证券代码尚无行情，请稍后再试。");
    const QString fund = QStringLiteral("  未查询到该基金，请检查基金代码。");
    const auto codeValue = [](ViewController* f) { return as<CodeValueFundForm>(f)->codeField(); };
    const auto amount = [](ViewController* f) { setText(as<CodeValueFundForm>(f)->amountField(), QStringLiteral("1000")); };
    const auto hkFill = [](ViewController* f) {
        auto* form = as<HKEntrustBuyAndSell>(f);
        form->tfPrice()->textField()->setText(QStringLiteral("1.000"));
        form->tfNumber()->textField()->setText(QStringLiteral("500"));
    };
    const auto hkCode = [](ViewController* f) { return as<HKEntrustBuyAndSell>(f)->tfStockCode(); };
    const QList<OrderRoad> roads = {
        {"stock_buy", [&] { return openSlot(EntrustBuy::kSlot, 0); },
         [](ViewController* f) { return as<EntrustBuy>(f)->tfStockCode(); }, QStringLiteral("600000"),
         QStringLiteral("999999"),
         [](ViewController* f) {
             as<EntrustBuy>(f)->tfPrice()->textField()->setText(QStringLiteral("10.00"));
             as<EntrustBuy>(f)->tfNumber()->textField()->setText(QStringLiteral("100"));
         },
         11102, {11116}, quote},
        {"warrant", [&] { return openSlot(Warrant::kSlot, 0); }, [](ViewController* f) { return as<Warrant>(f)->tx1(); },
         QStringLiteral("580990"), QStringLiteral("999999"),
         [](ViewController* f) {
             setText(as<Warrant>(f)->tx2(), QStringLiteral("1.00"));
             setText(as<Warrant>(f)->tx3(), QStringLiteral("100"));
         },
         11102, {12020}, quote},
        {"new_share", [&] { return openSlot(PurchaseNewStock::kSlot, 102); },
         [](ViewController* f) { return as<PurchaseNewStock>(f)->tx1(); }, QStringLiteral("732118"),
         QStringLiteral("732999"),
         [](ViewController* f) {
             setText(as<PurchaseNewStock>(f)->tx2()->textField(), QStringLiteral("10.00"));
             setText(as<PurchaseNewStock>(f)->tx3()->textField(), QStringLiteral("1000"));
         },
         11102, {12508, 12512}, quote},
        {"listed_subscription", [&] { return openSlot(IFundEntrustRG::kSlot); }, codeValue, QStringLiteral("501001"),
         QStringLiteral("999999"), amount, 11102, {12018}, fund},
        {"listed_purchase", [&] { return openSlot(IFundEntrustSG::kSlot); }, codeValue, QStringLiteral("510050"),
         QStringLiteral("999999"), amount, 11102, {12018}, fund},
        {"listed_redemption", [&] { return openSlot(IFundAtone::kSlot); }, codeValue, QStringLiteral("161725"),
         QStringLiteral("999999"), amount, 11102, {12018}, fund},
        {"money_purchase", [&] { return openSlot(IHBFundEntrustRG::kSlot, 0); }, codeValue,
         QStringLiteral("511990"), QStringLiteral("511999"), amount, 11102, {12342}, fund},
        {"money_redemption", [&] { return openSlot(IHBFundEntrustSH::kSlot); }, codeValue, QStringLiteral("511990"),
         QStringLiteral("511999"), amount, 11102, {12342}, fund},
        {"etf_redemption", [&] { return openSlot(EtfFundAtone::kSlot, 2); },
         [](ViewController* f) { return as<EtfFundAtone>(f)->codeField(); }, QStringLiteral("510050"),
         QStringLiteral("999999"),
         [](ViewController* f) { setText(as<EtfFundAtone>(f)->unitsField(), QStringLiteral("10000")); }, 11102,
         {12424}, fund},
        {"fund_split", [&] { return openSlot(FundMergedSplits::kSlot, 70); },
         [](ViewController* f) { return as<FundMergedSplits>(f)->codeField(); }, QStringLiteral("502048"),
         QStringLiteral("999999"),
         [](ViewController* f) { setText(as<FundMergedSplits>(f)->unitsField(), QStringLiteral("4000")); }, 11102,
         {11116}, fund},
        {"fund_purchase", [&] { return openSlot(FundEntrustSG::kSlot); },
         [](ViewController* f) { return as<FundEntrustSG>(f)->codeField(); }, QStringLiteral("110001"),
         QStringLiteral("999999"),
         [](ViewController* f) { setText(as<FundEntrustSG>(f)->amountField(), QStringLiteral("1000")); }, 11916,
         {11900}, fund},
        {"fund_redemption", [&] { return openSlot(FundAtone::kSlot); },
         [](ViewController* f) { return as<FundAtone>(f)->codeField(); }, QStringLiteral("110001"),
         QStringLiteral("999999"),
         [](ViewController* f) { setText(as<FundAtone>(f)->sharesField(), QStringLiteral("100")); }, 11916, {11900},
         fund},
        {"fund_conversion",
         [&]() -> ViewController* {
             auto* form = as<FundTransfer>(openSlot(FundTransfer::kSlot));
             if (!form)
                 return nullptr;
             // The out code, found: the in code is the one tried.
             const int answered = answersTo(11916);
             paste(form->outCodeField(), QStringLiteral("110001"));
             return settle([&] { return answersTo(11916) > answered && !form->outNameField()->text().isEmpty(); })
                        ? form
                        : nullptr;
         },
         [](ViewController* f) { return as<FundTransfer>(f)->inCodeField(); }, QStringLiteral("110050"),
         QStringLiteral("999999"),
         [](ViewController* f) { setText(as<FundTransfer>(f)->sharesField(), QStringLiteral("100")); }, 11916,
         {11904}, fund},
        {"hk_buy", [&] { return openSlot(tradeslot::kHKConnectOrder, 0); }, hkCode, QStringLiteral("00700"),
         QStringLiteral("99999"), hkFill, 12670, {12650}, quote},
        {"hk_sell", [&] { return openSlot(tradeslot::kHKConnectOrder, 1); }, hkCode, QStringLiteral("00941"),
         QStringLiteral("99999"), hkFill, 12670, {12650}, quote},
    };
    walk(roads);
}

TEST_F(UnknownCodeTest, TheOptionAccountsFormsRefuseACodeTheServerDoesNotKnow)
{
    logInOptions();
    const QString quote = QStringLiteral("  证券代码尚无行情，请稍后再试。");
    const auto orderRoad = [&](const char* name, const char16_t* row, const char* known) {
        return OrderRoad{name,
                         [this, row]() -> ViewController* {
                             return enter(QString::fromUtf16(row)) == orderForm() ? orderForm() : nullptr;
                         },
                         [](ViewController* f) { return as<StockOptionPositionViewController>(f)->tfContractCode(); },
                         QString::fromLatin1(known), QStringLiteral("99999999"),
                         [](ViewController* f) {
                             auto* form = as<StockOptionPositionViewController>(f);
                             form->tfPrice()->textField()->setText(QStringLiteral("0.1000"));
                             form->tfNumber()->textField()->setText(QStringLiteral("1"));
                         },
                         12566, {12560, 12584}, quote};
    };
    const QList<OrderRoad> roads = {
        orderRoad("option_buy_open", u"买入开仓", "10004003"),
        orderRoad("option_sell_close", u"卖出平仓", "10004001"),
        {"option_exercise", [this] { return enter(QStringLiteral("行权")); },
         [](ViewController* f) { return as<StockOptionExerciseController>(f)->codeField(); },
         QStringLiteral("10004001"), QStringLiteral("99999999"),
         [](ViewController* f) {
             auto* form = as<StockOptionExerciseController>(f);
             form->priceField()->setText(QStringLiteral("2.600"));
             form->tfNumber()->textField()->setText(QStringLiteral("1"));
         },
         12566, {12562}, quote},
        {"option_lock",
         [this]() -> ViewController* {
             if (enter(QStringLiteral("证券锁定")) != secondLogin())
                 return nullptr;
             logInOrdinary();
             return lockForm();
         },
         [](ViewController* f) { return as<StockOptionLockDetailController>(f)->tfStockCode(); },
         QStringLiteral("510050"), QStringLiteral("999999"),
         [](ViewController* f) {
             as<StockOptionLockDetailController>(f)->tfNumber()->textField()->setText(QStringLiteral("100"));
         },
         11102, {12582}, quote},
    };
    walk(roads);
}

} // namespace

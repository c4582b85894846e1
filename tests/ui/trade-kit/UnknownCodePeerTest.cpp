// Every order form against the loopback trading peer with a code the
// server does not know: typed alone, or pasted over a code whose look-up
// found it while the new code's look-up is still out (and once its late
// refusal came). The order button then shows the form's refusal
// ("证券代码尚无行情" on the security forms, "未查询到该基金" on the fund
// forms, the missing fund name on the dividend and plan forms), no
// confirmation, and nothing goes to the peer; the known code itself
// reaches the confirmation. While the unknown code's look-up is out, every
// form waits for it ("正在查询") rather than call it unknown or ask for
// what its answer fills (the price of the forms with a quote).

#include "OrderRoads.h"

#include <typeinfo>

namespace {

using namespace orderroads;

class UnknownCodeTest : public OrderRoadTest {
protected:
    // The order button shows the refusal alone: no confirmation, and no
    // order reaches the peer.
    void expectRefused(const OrderRoad& road, ViewController* form, int ordersBefore, const QString& shot = QString(),
                       const QString& text = QString())
    {
        press(form);
        const QList<AlertView*> shown = AlertView::visibleAlerts();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown.first()->message(), text.isEmpty() ? road.refusal : text);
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
            expectConfirmation(road, form);

            // The unknown code pasted over it, its look-up's answer held
            // back (the answers of the known code's other requests still
            // come); then let go.
            holdAnswer(road.lookUp, true);
            const int asked = requestCount(road.lookUp);
            const int answered = answersTo(road.lookUp);
            paste(road.code(form), road.unknown);
            ASSERT_TRUE(peerRead(road.lookUp, asked + 1));
            dismissAll();
            road.fill(form);
            if (road.price) {
                // The price the look-up proposes is not asked for.
                road.price(form)->textField()->setText(QString());
                expectRefused(road, form, orders, QString(), kLookUpOut);
                road.fill(form);
            }
            expectRefused(road, form, orders, QString(), kLookUpOut);
            holdAnswer(road.lookUp, false);
            ASSERT_TRUE(settle([&] { return answersTo(road.lookUp) > answered; }));
            dismissAll();
            expectRefused(road, form, orders);
            if (HasFatalFailure())
                return;
        }
    }
};

TEST_F(UnknownCodeTest, TheOrdinaryAccountsFormsRefuseACodeTheServerDoesNotKnow)
{
    logInWithHK();
    walk(ordinaryRoads());
}

TEST_F(UnknownCodeTest, TheCreditAccountsFormsRefuseACodeTheServerDoesNotKnow)
{
    logInMargin();
    walk(creditRoads());
}

TEST_F(UnknownCodeTest, TheOptionAccountsFormsRefuseACodeTheServerDoesNotKnow)
{
    logInOptions();
    walk(optionRoads());
}

} // namespace

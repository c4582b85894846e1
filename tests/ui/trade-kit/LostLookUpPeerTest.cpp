// Every order form against the loopback trading peer with the look-up of a
// known code out when its link ends (the client ends it with the answer
// kept back, as when it replaces a link gone quiet): the form hears at once
// that the answer can no longer come, and asks again by itself (the forms
// that retry or refresh their quote) or shows the time-out notice; then its
// order button looks the code up again and says it is asking ("正在查询").
// Once the answer is in, the order reaches its confirmation; none is sent.

#include "OrderRoads.h"

#include <string_view>
#include <typeinfo>

namespace {

using namespace orderroads;

class LostLookUpTest : public OrderRoadTest {
protected:
    void walk(const QList<OrderRoad>& roads)
    {
        // The answers lost with their links, which never come.
        int lost = 0;
        for (const OrderRoad& road : roads) {
            SCOPED_TRACE(road.name);
            ViewController* form = road.open();
            ASSERT_NE(form, nullptr) << "on top: " << typeid(*top()).name();
            dismissAll();
            ASSERT_TRUE(allAnswered(lost));
            const int orders = ordersOf(road);

            holdAnswer(road.lookUp, true);
            const int asked = requestCount(road.lookUp);
            const quint64 before = trade->lastQueuedSerial();
            paste(road.code(form), road.known);
            ASSERT_TRUE(peerRead(road.lookUp, asked + 1));
            const quint64 sent = trade->lastQueuedSerial();
            const int closed = control(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("counts")}})
                                   .value(QStringLiteral("closed"))
                                   .toInt();
            trade->aysncSock->EndInstance();
            ++lost;
            ASSERT_FALSE(awaitCounts(QJsonObject{{QStringLiteral("closed"), closed + 1}}).isEmpty());
            ASSERT_TRUE(settle([&] { return !awaitsAnyOf(before, sent); }));
            drain();
            holdAnswer(road.lookUp, false);

            if (tradeui::timeoutNoticesOver(form->view()) == 0) {
                EXPECT_TRUE(peerRead(road.lookUp, asked + 2)) << "neither the notice nor a new look-up";
            } else {
                dismissAll();
                road.fill(form);
                press(form);
                const QList<AlertView*> shown = AlertView::visibleAlerts();
                ASSERT_EQ(shown.size(), 1);
                EXPECT_EQ(shown.first()->message(), kLookUpOut);
                dismissAll();
                EXPECT_TRUE(peerRead(road.lookUp, asked + 2)) << "the order button did not ask again";
            }
            ASSERT_TRUE(allAnswered(lost));
            expectConfirmation(road, form);
            EXPECT_EQ(ordersOf(road), orders);
            if (HasFatalFailure())
                return;
        }
    }
};

TEST_F(LostLookUpTest, TheOrdinaryAccountsFormsHearALookUpLostWithItsLink)
{
    logInWithHK();
    walk(ordinaryRoads());
}

// The bank-wealth subscription asks the funds for the product once the
// product is found: that second look-up lost with its link is heard too.
TEST_F(LostLookUpTest, TheBankWealthSubscriptionHearsItsFundsLostWithTheirLink)
{
    logInWithHK();
    QList<OrderRoad> roads = ordinaryRoads();
    roads.removeIf([](const OrderRoad& road) { return road.name != std::string_view("bank_wealth_subscription"); });
    ASSERT_EQ(roads.size(), 1);
    roads.first().lookUp = 12612;
    walk(roads);
}

TEST_F(LostLookUpTest, TheCreditAccountsFormsHearALookUpLostWithItsLink)
{
    logInMargin();
    walk(creditRoads());
}

TEST_F(LostLookUpTest, TheOptionAccountsFormsHearALookUpLostWithItsLink)
{
    logInOptions();
    walk(optionRoads());
}

} // namespace

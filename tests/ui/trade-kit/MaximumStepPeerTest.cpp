// The order forms whose maximum depends on the price, their price stepped
// up again and again while the loopback trading peer keeps the maximum's
// answers back (a slow server): the form has one maximum request out at a
// time, asks for the newest price once its answer is in, and what it shows
// in the end is the peer's answer for the price shown.

#include "OrderRoads.h"

#include <typeinfo>

namespace {

using namespace orderroads;

class MaximumStepTest : public OrderRoadTest {
protected:
    // More steps than a form ever had answers for at once.
    static constexpr int kSteps = 20;

    static const OrderRoad* roadNamed(const QList<OrderRoad>& roads, std::string_view name)
    {
        for (const OrderRoad& road : roads) {
            if (name == road.name)
                return &road;
        }
        return nullptr;
    }
    // Whether the reply text carries the value in one of its fields.
    static bool carries(const QString& reply, const QString& value)
    {
        for (const QString& field : reply.split(QChar(0x01), Qt::SkipEmptyParts)) {
            if (field.sliced(field.indexOf(u'=') + 1) == value)
                return true;
        }
        return false;
    }

    void stepWhileSlow(const QList<OrderRoad>& roads, std::string_view name, int function)
    {
        SCOPED_TRACE(std::string(name));
        const OrderRoad* road = roadNamed(roads, name);
        ASSERT_NE(road, nullptr);
        const auto shown = std::find_if(road->shown.begin(), road->shown.end(),
                                        [function](const Shown& s) { return s.function == function; });
        ASSERT_NE(shown, road->shown.end());
        ViewController* form = road->open();
        ASSERT_NE(form, nullptr) << "on top: " << typeid(*top()).name();
        dismissAll();
        paste(road->code(form), road->known);
        ASSERT_TRUE(settle([&] { return allAnswered() && !shown->text(form).isEmpty(); }));
        PriceTextField* price = road->price(form);

        holdAnswer(function, true);
        const int asked = requestCount(function);
        for (int i = 0; i < kSteps; ++i) {
            price->clickUP();
            drain();
        }
        ASSERT_TRUE(settle([&] { return requestCount(function) > asked; }));
        EXPECT_TRUE(allAnswered(1)) << requestCount(function) - asked << " maximum requests out at once";

        holdAnswer(function, false);
        ASSERT_TRUE(settle([&] { return allAnswered(); }));
        // The one kept back, then the newest price.
        EXPECT_EQ(requestCount(function), asked + 2);
        const QJsonObject last = lastRequest(function);
        EXPECT_EQ(fieldOf(last, "1041"), price->textField()->text());
        const QString reply = last.value(QStringLiteral("reply")).toString();
        EXPECT_TRUE(carries(reply, shown->text(form)))
            << "shows " << shown->text(form).toStdString() << " beside " << price->textField()->text().toStdString()
            << "; the peer answered " << QString(reply).replace(QChar(0x01), u' ').toStdString();
        dismissAll();
    }
};

TEST_F(MaximumStepTest, TheOrdinaryAccountsFormsShowTheMaximumOfThePriceShown)
{
    logInWithHK();
    const QList<OrderRoad> roads = ordinaryRoads();
    stepWhileSlow(roads, "stock_buy", 11110);
    stepWhileSlow(roads, "hk_buy", 12124);
}

TEST_F(MaximumStepTest, TheCreditAccountsFormsShowTheMaximumOfThePriceShown)
{
    logInMargin();
    const QList<OrderRoad> roads = creditRoads();
    stepWhileSlow(roads, "collateral_buy", 11110);
    stepWhileSlow(roads, "financing_buy", 12124);
}

TEST_F(MaximumStepTest, TheOptionAccountsFormsShowTheMaximumOfThePriceShown)
{
    logInOptions();
    stepWhileSlow(optionRoads(), "option_buy_open", 12570);
}

} // namespace

// The order forms whose maximum depends on the price, their price stepped
// up again and again while the loopback trading peer keeps the maximum's
// answers back (a slow server): the form has one maximum request out at a
// time, asks for the newest price once its answer is in, and what it shows
// in the end is the peer's answer for the price shown. Meanwhile the
// maximum of the old price no longer stands beside the new one, nor does
// an answer at a price typed over since (the order's check reads the
// empty field as an unknown maximum).

#include "OrderRoads.h"

#include <optional>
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

    // The road's form with the known code's maximum shown; null on a failure.
    ViewController* openWithMaximum(const OrderRoad& road, const Shown& shown)
    {
        ViewController* form = road.open();
        if (!form) {
            ADD_FAILURE() << "on top: " << typeid(*top()).name();
            return nullptr;
        }
        dismissAll();
        paste(road.code(form), road.known);
        if (!allAnsweredShowing([&] { return !shown.text(form).isEmpty(); })) {
            ADD_FAILURE() << "no maximum shown";
            return nullptr;
        }
        return form;
    }
    // The maximum shown is the peer's answer to the last request, which
    // asked for the price shown.
    void expectNewestShown(const OrderRoad& road, ViewController* form, const Shown& shown)
    {
        const QString price = road.price(form)->textField()->text();
        const QJsonObject last = lastRequest(shown.function);
        EXPECT_EQ(fieldOf(last, "1041"), price);
        const QString reply = last.value(QStringLiteral("reply")).toString();
        EXPECT_TRUE(carries(reply, shown.text(form)))
            << "shows " << shown.text(form).toStdString() << " beside " << price.toStdString()
            << "; the peer answered " << QString(reply).replace(QChar(0x01), u' ').toStdString();
    }
    static const Shown* shownOf(const OrderRoad& road, int function)
    {
        for (const Shown& shown : road.shown) {
            if (shown.function == function)
                return &shown;
        }
        return nullptr;
    }

    void stepWhileSlow(const QList<OrderRoad>& roads, std::string_view name, int function)
    {
        SCOPED_TRACE(std::string(name));
        const OrderRoad* road = roadNamed(roads, name);
        ASSERT_NE(road, nullptr);
        const Shown* shown = shownOf(*road, function);
        ASSERT_NE(shown, nullptr);
        ViewController* form = openWithMaximum(*road, *shown);
        ASSERT_NE(form, nullptr);

        holdAnswer(function, true);
        const int asked = requestCount(function);
        for (int i = 0; i < kSteps; ++i) {
            road->price(form)->clickUP();
            drain();
            EXPECT_EQ(shown->text(form), QString()) << "a maximum beside " << road->price(form)->textField()->text().toStdString();
        }
        ASSERT_TRUE(peerRead(function, asked + 1));
        EXPECT_TRUE(allAnswered(1)) << requestCount(function) - asked << " maximum requests out at once";

        holdAnswer(function, false);
        ASSERT_TRUE(allAnswered());
        // The one kept back, then the newest price.
        EXPECT_EQ(requestCount(function), asked + 2);
        expectNewestShown(*road, form, *shown);
        dismissAll();

        // A price typed while the answer at the last one is kept back:
        // that answer does not show beside it, whether the form asks as
        // the price is typed or once its typing ends.
        holdAnswer(function, true);
        const int held = requestCount(function);
        road->price(form)->clickUP();
        drain();
        ASSERT_TRUE(peerRead(function, held + 1));
        TextField* price = road->price(form)->textField();
        const QString typed = QString::number(price->text().toDouble() * 2, 'f', price->text().section(u'.', 1).size());
        price->becomeFirstResponder();
        price->lineEdit()->selectAll();
        price->insertText(typed);
        drain();
        EXPECT_EQ(shown->text(form), QString());
        holdAnswer(function, false);
        ASSERT_TRUE(allAnswered());
        if (fieldOf(lastRequest(function), "1041") == typed)
            expectNewestShown(*road, form, *shown);
        else
            EXPECT_EQ(shown->text(form), QString()) << "the maximum at the stepped price beside " << typed.toStdString();
        price->resignFirstResponder();
        ASSERT_TRUE(allAnsweredShowing([&] { return !shown->text(form).isEmpty(); }));
        expectNewestShown(*road, form, *shown);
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
    stepWhileSlow(roads, "short_sell", 12124);
}

TEST_F(MaximumStepTest, TheOptionAccountsFormsShowTheMaximumOfThePriceShown)
{
    logInOptions();
    stepWhileSlow(optionRoads(), "option_buy_open", 12570);
}

} // namespace

// The answer out does not come in time: its link ends, and the newest
// price goes at once; or the server keeps it past the wait, and the form
// shows "-", asks for the newest price then, and drops the late answer.
TEST_F(MaximumStepTest, ALostMaximumLetsTheNewestPriceGo)
{
    logInWithHK();
    const QList<OrderRoad> roads = ordinaryRoads();
    const OrderRoad* road = roadNamed(roads, "stock_buy");
    ASSERT_NE(road, nullptr);
    const Shown* shown = shownOf(*road, 11110);
    ASSERT_NE(shown, nullptr);
    ViewController* form = openWithMaximum(*road, *shown);
    ASSERT_NE(form, nullptr);

    // The wait's time-out first: its late answer still comes, while the
    // answer of a link that ended stays missing from the peer's count.
    for (const bool linkEnds : {false, true}) {
        SCOPED_TRACE(linkEnds ? "its link ends" : "its wait times out");
        // Only the wait runs on it: the link's own timers keep real time.
        std::optional<FakeClock> clock;
        if (!linkEnds)
            clock.emplace();
        holdAnswer(11110, true);
        const int asked = requestCount(11110);
        for (int i = 0; i < 3; ++i) {
            road->price(form)->clickUP();
            drain();
        }
        ASSERT_TRUE(peerRead(11110, asked + 1) && allAnswered(1));
        EXPECT_EQ(requestCount(11110), asked + 1);
        if (linkEnds) {
            // The server closes the link: the answer kept back has none to
            // go over.
            ASSERT_GT(control(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("drop")},
                                          {QStringLiteral("port"), QStringLiteral("trade")}})
                          .value(QStringLiteral("connections")).toInt(), 0);
        } else {
            clock->advance(tradekit::MaximumWait::kSeconds);
            drain();
            EXPECT_EQ(shown->text(form), tradekit::MaximumWait::kNoMaximum);
        }
        ASSERT_TRUE(peerRead(11110, asked + 2));
        holdAnswer(11110, false);
        ASSERT_TRUE(allAnsweredShowing([&] { return shown->text(form) != tradekit::MaximumWait::kNoMaximum; },
                                       linkEnds ? 1 : 0));
        expectNewestShown(*road, form, *shown);
        dismissAll();
    }
}

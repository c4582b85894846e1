// Every order form against the loopback trading peer: what a form shows
// beside a code (a name, a maximum, a value) comes from an answer to that
// code's own request. The answers of one code are kept back while another
// is typed, after the first one's wait timed out or before it did, then let
// go (a slow server): the form never shows the first code's answer beside
// the second, and shows the second's. A refusal ends its wait at once: no
// time-out notice and no "-" 20 s on, and the next code's answer shows. A
// price the customer typed while the look-up was out stays when it comes.

#include "OrderRoads.h"

#include <typeinfo>

namespace {

using namespace orderroads;

// What a form shows, read after each answer of a function reached it.
class ShownAfterAnswers : public WTDataEngineOberverInterface {
public:
    ShownAfterAnswers(int function, std::function<QString()> read) : m_function(function), m_read(std::move(read)) {}
    void responseC(int number, const QVariant&) override
    {
        if (number == m_function || number == m_function + 1)
            seen.append(m_read());
    }
    QStringList seen;

private:
    int m_function;
    std::function<QString()> m_read;
};

class AnswerOwnerTest : public OrderRoadTest {
protected:
    // What the form shows once the answers of the code pasted came.
    QString shownFor(const OrderRoad& road, ViewController* form, const QString& code, const Shown& shown)
    {
        const int answered = answersTo(shown.function);
        paste(road.code(form), code);
        if (!allAnsweredShowing([&] { return answersTo(shown.function) > answered && !shown.text(form).isEmpty(); }))
            ADD_FAILURE() << "no answer of " << shown.function << " for " << code.toStdString();
        dismissAll();
        return shown.text(form);
    }
    // The answers of the function are kept back while the first code is
    // typed, and (when it times out first) its wait ends; then the other
    // code is typed and they are let go, in order. Nothing shown after an
    // answer is the first code's; in the end the other code's shows.
    void expectOwnAnswersShown(const OrderRoad& road, ViewController* form, const Shown& shown,
                               const QString& first, const QString& second, bool timeOutFirst)
    {
        SCOPED_TRACE(timeOutFirst ? "typed after the time-out" : "typed over");
        holdAnswer(shown.function, true);
        int asked = requestCount(shown.function);
        const int answered = answersTo(shown.function);
        retype(road.code(form), road.known);
        ASSERT_TRUE(peerRead(shown.function, asked + 1) && allAnswered(1));
        if (timeOutFirst) {
            m_clock->advance(tradekit::MaximumWait::kSeconds);
            drain();
            m_clock->advance(ViewControllerHUD::kTimeoutNoticeSeconds + 1);
            drain();
            dismissAll();
        }
        ShownAfterAnswers after(shown.function, [&] { return shown.text(form); });
        trade->observer.attachObserver(&after);
        asked = requestCount(shown.function);
        retype(road.code(form), road.other);
        ASSERT_TRUE(peerRead(shown.function, asked + 1));
        holdAnswer(shown.function, false);
        ASSERT_TRUE(settle([&] { return answersTo(shown.function) >= answered + 2; }));
        EXPECT_TRUE(settle([&] { return shown.text(form) == second; }))
            << "shows " << shown.text(form).toStdString() << ", not " << second.toStdString();
        EXPECT_FALSE(after.seen.contains(first)) << after.seen.join(u" | ").toStdString();
        trade->observer.deatchObserver(&after);
        dismissAll();
        if (shown.function == road.lookUp)
            expectConfirmationOf(road, form, road.other, first);
    }
    // The order's confirmation names the code shown, and nothing the
    // answers of another code showed.
    void expectConfirmationOf(const OrderRoad& road, ViewController* form, const QString& code,
                              const QString& notShown)
    {
        if (road.ready) {
            ASSERT_TRUE(settle([&] { return road.ready(form); }));
        }
        road.fill(form);
        press(form);
        const QList<AlertView*> confirmation = AlertView::visibleAlerts();
        ASSERT_EQ(confirmation.size(), 1);
        const QString text = confirmation.first()->message();
        EXPECT_TRUE(text.contains(code)) << text.toStdString();
        EXPECT_FALSE(text.contains(notShown)) << text.toStdString();
        tap(confirmation.first(), 0);
        drain();
        dismissAll();
    }
    // The request refused: no time-out notice when its wait would have
    // timed out, nor a "-" the refusal did not show, and the next code's
    // answer shows.
    void expectRefusalEndsTheWait(const OrderRoad& road, ViewController* form, const Shown& shown,
                                  const QString& second)
    {
        SCOPED_TRACE("refused");
        set(QStringLiteral("fail"), QJsonObject{{QString::number(shown.function),
                                                 QJsonObject{{QStringLiteral("code"), -7},
                                                             {QStringLiteral("text"), QStringLiteral("系统繁忙")},
                                                             {QStringLiteral("count"), 1}}}});
        const int refused = m_answers.count.value(shown.function);
        retype(road.code(form), road.known);
        ASSERT_TRUE(settle([&] { return m_answers.count.value(shown.function) > refused; }) && allAnswered());
        dismissAll();
        const bool lost = shown.text(form) == tradekit::MaximumWait::kNoMaximum;
        m_clock->advance(tradekit::MaximumWait::kSeconds + 1);
        drain();
        EXPECT_EQ(tradeui::timeoutNoticesOver(form->view()), 0);
        if (!lost) {
            EXPECT_NE(shown.text(form), tradekit::MaximumWait::kNoMaximum);
        }
        dismissAll();
        retype(road.code(form), road.other);
        EXPECT_TRUE(settle([&] { return shown.text(form) == second; }))
            << "shows " << shown.text(form).toStdString() << ", not " << second.toStdString();
        dismissAll();
    }
    // A price typed while the look-up is out stays when its answer comes.
    void expectTypedPriceStays(const OrderRoad& road, ViewController* form)
    {
        SCOPED_TRACE("price typed");
        holdAnswer(road.lookUp, true);
        const int asked = requestCount(road.lookUp);
        const int answered = answersTo(road.lookUp);
        retype(road.code(form), road.known);
        ASSERT_TRUE(peerRead(road.lookUp, asked + 1));
        TextField* price = road.price(form)->textField();
        price->becomeFirstResponder();
        price->lineEdit()->selectAll();
        price->insertText(QStringLiteral("1.23"));
        price->resignFirstResponder();
        drain();
        holdAnswer(road.lookUp, false);
        ASSERT_TRUE(settle([&] { return answersTo(road.lookUp) > answered; }));
        drain();
        EXPECT_EQ(price->text(), QStringLiteral("1.23"));
        dismissAll();
    }

    void walk(const QList<OrderRoad>& roads)
    {
        FakeClock clock;
        m_clock = &clock;
        for (const OrderRoad& road : roads) {
            if (road.shown.isEmpty())
                continue;
            SCOPED_TRACE(road.name);
            ViewController* form = road.open();
            ASSERT_NE(form, nullptr) << "on top: " << typeid(*top()).name();
            dismissAll();
            for (const Shown& shown : road.shown) {
                SCOPED_TRACE(shown.function);
                const QString first = shownFor(road, form, road.known, shown);
                const QString second = shownFor(road, form, road.other, shown);
                ASSERT_NE(first, second) << "the two codes show the same";
                expectOwnAnswersShown(road, form, shown, first, second, true);
                expectOwnAnswersShown(road, form, shown, first, second, false);
                expectRefusalEndsTheWait(road, form, shown, second);
                if (HasFatalFailure())
                    return;
            }
            if (road.price)
                expectTypedPriceStays(road, form);
            if (HasFatalFailure())
                return;
        }
        m_clock = nullptr;
    }

    FakeClock* m_clock = nullptr;
};

TEST_F(AnswerOwnerTest, TheOrdinaryAccountsFormsShowOnlyTheAnswersOfTheCodeShown)
{
    logInWithHK();
    walk(ordinaryRoads());
}

TEST_F(AnswerOwnerTest, TheCreditAccountsFormsShowOnlyTheAnswersOfTheCodeShown)
{
    logInMargin();
    walk(creditRoads());
}

TEST_F(AnswerOwnerTest, TheOptionAccountsFormsShowOnlyTheAnswersOfTheCodeShown)
{
    logInOptions();
    walk(optionRoads());
}

} // namespace

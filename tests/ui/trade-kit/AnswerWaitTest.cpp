// The kit's waits for the answers of a form's requests (MaximumWait and
// LookUpWait), with the requests sent by the catalogue in a session and
// their answers through the engine's dispatcher: an answer is taken only
// for the request it answers, a late one never for a later request, a
// refusal ends the wait at once, and a look-up finds only its own code.

#include "platform/Clock.h"
#include "trade/catalogue/TradeCatalogue.h"
#include "ui/trade-kit/LookUpWait.h"
#include "ui/trade-kit/MaximumWait.h"

#include "../trade-framework/TradeUiTestSupport.h"

#include <functional>

namespace {

// Calls back for every answer, while it is being handled.
class OnAnswer : public WTDataEngineOberverInterface {
public:
    explicit OnAnswer(std::function<void(int)> call) : m_call(std::move(call)) {}
    void responseC(int number, const QVariant&) override { m_call(number); }

private:
    std::function<void(int)> m_call;
};

class AnswerWaitTest : public tradeui::TradeUiTest {
protected:
    void SetUp() override
    {
        TradeUiTest::SetUp();
        openSession();
        trade->observer.attachObserver(&m_taker);
    }
    // A quote request of the code went out (it leaves the queue, where a
    // newer one of the same kind would take its place).
    void send(const QString& code)
    {
        ASSERT_TRUE(TradeCatalogue::Instance()->request11102("0", code.toLatin1(), 3));
        trade->requestQueue.clear();
    }
    // The answer of the oldest quote request out: a record naming the code,
    // or (empty code) a refusal. Whether the wait took it.
    bool answer(const QString& code)
    {
        m_taken = false;
        if (code.isEmpty())
            reply(11102, {"21008=-51", "21009=证券代码不存在"});
        else
            reply(11103, {"21000=1", "21002=0", "1036=" + code.toLatin1(), "1037=名称", "21003=0", "21001=1"});
        return m_taken;
    }

    // What the form does with an answer: take it, and find its code.
    std::function<void(int)> m_onAnswer;
    bool m_taken = false;
    OnAnswer m_taker{[this](int number) {
        if (m_onAnswer)
            m_onAnswer(number);
    }};
};

TEST_F(AnswerWaitTest, ALookUpTakesOnlyTheAnswersOfTheCodeItLooksUp)
{
    FakeClock clock;
    const QObject guard;
    int notices = 0;
    tradekit::LookUpWait wait(&guard, [&]() -> View* {
        ++notices;
        return nullptr;
    });
    m_onAnswer = [&](int number) {
        m_taken = wait.take();
        if (m_taken && number == 11103)
            wait.found();
    };
    const QString a = QStringLiteral("510050"), b = QStringLiteral("161725");

    // b typed over a before a's answer came: a's answer finds nothing.
    send(a);
    wait.asked(a);
    send(b);
    wait.asked(b);
    EXPECT_FALSE(answer(a));
    EXPECT_FALSE(wait.hasFound(b));
    EXPECT_TRUE(answer(b));
    EXPECT_TRUE(wait.hasFound(b));

    // a's answer late: after the time-out, a later look-up of the same
    // code waits for its own answer, not the late one's.
    send(a);
    wait.asked(a);
    clock.advance(tradekit::MaximumWait::kSeconds);
    EXPECT_EQ(notices, 1);
    EXPECT_FALSE(wait.isAwaiting());
    send(a);
    wait.asked(a);
    EXPECT_FALSE(answer(a));
    EXPECT_TRUE(wait.isAwaiting());
    EXPECT_TRUE(answer(a));
    EXPECT_TRUE(wait.hasFound(a));

    // A refusal is an answer: nothing found, nothing awaited.
    send(b);
    wait.asked(b);
    EXPECT_TRUE(answer(QString()));
    EXPECT_FALSE(wait.hasFound(b));
    EXPECT_FALSE(wait.isAwaiting());

    // Cleared: the answers out are not taken.
    send(a);
    wait.asked(a);
    wait.forget();
    EXPECT_FALSE(answer(a));
    EXPECT_FALSE(wait.hasFound(a));
    clock.advance(tradekit::MaximumWait::kSeconds);
    EXPECT_EQ(notices, 1);
}

TEST_F(AnswerWaitTest, AMaximumsRefusalEndsItsWaitWithoutATimeOut)
{
    FakeClock clock;
    const QObject guard;
    int timedOut = 0;
    tradekit::MaximumWait wait(&guard, [&] { ++timedOut; });
    // The form does not look at refusals: the wait takes them itself.
    m_onAnswer = [&](int number) { m_taken = number == 11103 && wait.take(); };

    send(QStringLiteral("999999"));
    wait.await();
    send(QStringLiteral("600000"));
    wait.await();
    EXPECT_FALSE(answer(QString()));
    EXPECT_TRUE(wait.isAwaiting());  // the newer request is still out
    EXPECT_TRUE(answer(QStringLiteral("600000")));
    EXPECT_FALSE(wait.isAwaiting());
    clock.advance(tradekit::MaximumWait::kSeconds);
    EXPECT_EQ(timedOut, 0);

    // Refused alone: the wait ends at once, and no time-out follows.
    send(QStringLiteral("999999"));
    wait.await();
    EXPECT_FALSE(answer(QString()));
    EXPECT_FALSE(wait.isAwaiting());
    clock.advance(tradekit::MaximumWait::kSeconds);
    EXPECT_EQ(timedOut, 0);

    // An answer after the time-out belongs to its own request: the next
    // request's wait does not take it.
    send(QStringLiteral("600000"));
    wait.await();
    clock.advance(tradekit::MaximumWait::kSeconds);
    EXPECT_EQ(timedOut, 1);
    send(QStringLiteral("600036"));
    wait.await();
    EXPECT_FALSE(answer(QStringLiteral("600000")));
    EXPECT_TRUE(answer(QStringLiteral("600036")));
    EXPECT_FALSE(wait.isAwaiting());
}

} // namespace

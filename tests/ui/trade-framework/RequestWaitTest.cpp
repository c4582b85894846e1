// The requests a figure of waiting stands for, with the catalogue's
// requests and answers in a session: the owner hears, on a later pass of
// the event loop, once none of them can be answered any more (here a new
// key exchange leaves every request sealed with the old key without its
// answer); a request whose answer came is done with, never lost, and one
// forgotten tells nothing.

#include "trade/catalogue/TradeCatalogue.h"
#include "ui/trade-framework/RequestWait.h"

#include "TradeUiTestSupport.h"

namespace {

class RequestWaitTest : public tradeui::TradeUiTest {
protected:
    void SetUp() override
    {
        TradeUiTest::SetUp();
        openSession();
    }
    // A quote request went out.
    static void send() { ASSERT_TRUE(TradeCatalogue::Instance()->request11102("0", "600000", 3)); }
    // The answer of the oldest quote request out.
    void answer() { reply(11103, {"21000=1", "21002=0", "1036=600000", "1037=名称", "21003=0", "21001=1"}); }
    // A new session key: no request sent before it gets its answer.
    void newKey()
    {
        trade->requestD("broker", 0, "13800000000", 1);
        trade->requestQueue.clear();
        ASSERT_EQ(trade->procResponse(tradetest::kKeyFrame), trade::FrameOutcome::Handled);
    }
};

TEST_F(RequestWaitTest, OnlyRequestsThatCanNoLongerBeAnsweredEndTheWait)
{
    int lost = 0;
    RequestWait wait([&] { ++lost; });

    // Answered, then another request's answer goes with the key: nothing
    // the wait kept was lost.
    send();
    wait.keepSent();
    answer();
    send();
    newKey();
    uitest::drain();
    EXPECT_EQ(lost, 0);
    EXPECT_FALSE(wait.isKeeping());

    // One answered, the other's answer gone with the key: lost once, told
    // after the engine's work.
    send();
    wait.keepSent();
    send();
    wait.keepSent();
    answer();
    newKey();
    EXPECT_EQ(lost, 0);
    uitest::drain();
    EXPECT_EQ(lost, 1);
    EXPECT_FALSE(wait.isKeeping());

    // Forgotten (the wait ended otherwise): nothing.
    send();
    wait.keepSent();
    wait.forget();
    newKey();
    uitest::drain();
    EXPECT_EQ(lost, 1);
}

} // namespace

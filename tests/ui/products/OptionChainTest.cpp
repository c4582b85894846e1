// The option chain screen: its first requests, the call/put switch that
// starts the chain again, answers kept as the screen's position, and taps.

#include "market/engine/DataEngine.h"
#include "platform/Clock.h"
#include "platform/ui/NavigationController.h"
#include "ui/lists/OptionListView.h"
#include "ui/products/OptionListViewController.h"
#include "ui/widgets/CMButtonItemsView.h"

#include "ProductsTestSupport.h"

namespace {

using namespace productstest;

class OptionChainTest : public ProductsTest {};

TEST_F(OptionChainTest, FirstRequestsSideSwitchAndTaps)
{
    show();
    auto* screen = new OptionListViewController();
    screen->setStockCode(QStringLiteral("SH510050"));
    screen->setHeadValue(QStringLiteral("SH510050"), QStringLiteral("50ETF"));
    clearQueue();
    navigation()->pushViewController(screen, false);
    uitest::drain();
    EXPECT_EQ(queuedBodies(2939).size(), 1);
    EXPECT_EQ(queuedBodies(2940).size(), 1);
    QList<OptionRequest> requests = optionRequests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.first().kind, 1);
    EXPECT_EQ(requests.first().field, OptionListViewController::kNoField);
    EXPECT_EQ(requests.first().code, QStringLiteral("SH510050"));
    EXPECT_EQ(requests.first().side, 2);
    EXPECT_EQ(requests.first().pos, 0);
    EXPECT_EQ(requests.first().num, 10);
    saveScreenshot(shot(), QStringLiteral("products_option_chain"));

    // "认沽": the kept list dropped, puts from position 0.
    engine()->responseOptionList = QList<OptionList>(3);
    screen->listRowView()->setPos(20);
    clearQueue();
    Button put;
    put.setTag(CMButtonItemsViewWithTwoItem::kSecondTabTag);
    screen->buttonItemsClick(&put);
    EXPECT_FALSE(engine()->responseOptionList.has_value());
    requests = optionRequests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.first().side, 1);
    EXPECT_EQ(requests.first().pos, 0);

    // A group row opens the sector list; an option the detail screen.
    auto group = std::make_shared<ITEM_ROW>(2);
    group->code = QStringLiteral("BK0001");
    group->pid = 3;
    screen->onClicked(screen->listRowView(), QVariant::fromValue(group));
    EXPECT_EQ(engine()->stk_curType, 11);
    auto option = std::make_shared<ITEM_ROW>(2);
    option->code = QStringLiteral("SH10000001");
    option->name = QStringLiteral("50ETF购3月");
    option->stk_type = 5;
    option->rowId = 4;
    screen->onClicked(screen->listRowView(), QVariant::fromValue(option));
    EXPECT_EQ(engine()->stk_code, QStringLiteral("SH10000001"));
    EXPECT_EQ(engine()->stk_curIndex, 4);
}

// The chain asks again once timer 7's interval has passed since its last
// answer, on the monotonic clock: the wall clock's day-of-month seconds
// fall back at the end of a month.
TEST_F(OptionChainTest, RefreshGoesOnAcrossTheEndOfAMonth)
{
    FakeClock clock(QDateTime(QDate(2024, 3, 31), QTime(23, 59, 50)));
    show();
    auto* screen = new OptionListViewController();
    screen->setStockCode(QStringLiteral("SH510050"));
    screen->setHeadValue(QStringLiteral("SH510050"), QStringLiteral("50ETF"));
    navigation()->pushViewController(screen, false);
    uitest::drain();
    engine()->InitTimer();
    screen->responseOptionList(0);  // the answer
    clearQueue();
    NetDataComm::Instance()->isbusy = false;
    clock.advance(2 * engine()->t7 + 1);  // into April
    EXPECT_FALSE(optionRequests().isEmpty()) << "the chain stopped asking";
    engine()->InvalidTimer();
}

} // namespace

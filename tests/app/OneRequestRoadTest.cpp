// One action, one request, in the assembled application against the peers:
// each road into 我的自选 by clicks (the bottom bar's 自选 on the home
// screen and on a detail screen opened from the list, back from 编辑自选)
// asks for the self-selected list (2955, list 107) once, and the detail
// left for 自选 asks for its order book (2204) once. The requests are
// counted as the engine hands them to the market connection, before the
// connection queues or drops any, so a duplicate counts whatever the link
// was doing.

#include "AppTestSupport.h"

#include "market/engine/RequestProbe.h"
#include "platform/RunLoop.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Toolbar.h"
#include "ui/detail/StkDetailInfoViewController.h"
#include "ui/lists/StockListView.h"
#include "ui/quote/StkAddBatController.h"
#include "ui/quote/StockListViewController.h"
#include "util/WireCodec.h"

using namespace apptest;

namespace {

constexpr int kStockList = 2955;
constexpr int kOrderBook = 2204;
constexpr int kSelfSelected = 107;

class OneRequestRoadTest : public RoadFixture {
protected:
    struct Sent {
        quint16 type;
        QByteArray body;
    };

    void SetUp() override
    {
        road = QStringLiteral("app_one_request_road");
        RoadFixture::SetUp();
        market::setRequestProbe([this](quint16 type, QByteArrayView body) { sent.append({type, body.toByteArray()}); });
    }
    void TearDown() override
    {
        market::setRequestProbe({});
        RoadFixture::TearDown();
    }

    // The self-selected list requests handed over since the last act().
    int selfSelectedAsked() const
    {
        int n = 0;
        for (const Sent& s : sent) {
            if (s.type == kStockList && s.body.size() >= 2
                && wire::u16At(reinterpret_cast<const uchar*>(s.body.constData())) == kSelfSelected)
                ++n;
        }
        return n;
    }
    // The order-book requests for a code handed over since the last act().
    int booksAsked(const QString& code) const
    {
        int n = 0;
        for (const Sent& s : sent) {
            if (s.type == kOrderBook && s.body.contains(code.toLatin1()))
                ++n;
        }
        return n;
    }

    // Runs a step, then waits until every call it put off for a moment
    // has run (a call put off 0.6 s after the step's own comes after
    // them: delayed calls run in the order they are due) and the market
    // link has its answers.
    void act(const std::function<void()>& step)
    {
        sent.clear();
        step();
        bool past = false;
        runAfterDelay(0.6, [&past] { past = true; });
        ASSERT_TRUE(settle([&] {
            return past && qnvtest::marketIdle() && !delegate->NavController->isTransitioning();
        }));
    }

    StockListViewController* selfSelectedList()
    {
        auto* list = dynamic_cast<StockListViewController*>(top());
        return list && list->menuTypeValue() == 1025 ? list : nullptr;
    }
    // 我的自选 with its rows, by the home screen's bar.
    void openSelfSelected()
    {
        ASSERT_TRUE(settle([&] { return top() == manager()->homeScreen(); }));
        act([&] { click(barItem(QStringLiteral("自选"))); });
        StockListViewController* list = selfSelectedList();
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(settle([&] { return !list->listRowView()->lTableV()->visibleCells().isEmpty(); }));
    }

    QList<Sent> sent;
};

TEST_F(OneRequestRoadTest, EachRoadInto_MyList_AsksForItOnceAndTheDetailLeftAsksForItsBookOnce)
{
    ASSERT_NO_FATAL_FAILURE(startToHome());
    ASSERT_TRUE(settle(qnvtest::marketIdle));

    // The home screen's bar.
    ASSERT_NO_FATAL_FAILURE(openSelfSelected());
    EXPECT_EQ(selfSelectedAsked(), 1) << "from the home screen's bar";

    // A row's detail, then the detail's bar.
    StockListViewController* list = selfSelectedList();
    ASSERT_NE(list, nullptr);
    auto* detail = dynamic_cast<StkDetailInfoViewController*>(manager()->screenAt(QnvViewControllerMgr::kDetailScreen));
    ASSERT_NE(detail, nullptr);
    act([&] { click(list->listRowView()->lTableV()->visibleCells().first()); });
    ASSERT_EQ(top(), detail);
    const QString code = DataEngine::Instance()->stk_code;
    ASSERT_FALSE(code.isEmpty());
    ASSERT_TRUE(settle([&] { return DataEngine::Instance()->securityminvallist != nullptr; }));
    act([&] { click(barItem(QStringLiteral("自选"))); });
    ASSERT_EQ(selfSelectedList(), list);
    EXPECT_EQ(selfSelectedAsked(), 1) << "from the bar of a detail over the list";
    EXPECT_EQ(booksAsked(code), 1) << "the detail left for 自选";

    // 编辑自选 from the more-menu, and back.
    ASSERT_TRUE(settle([&] { return !list->listRowView()->lTableV()->visibleCells().isEmpty(); }));
    click(barItem(QStringLiteral("更多")));
    act([&] { click(menuEntry(QStringLiteral("编辑自选"))); });
    ASSERT_NE(dynamic_cast<StkAddBatController*>(top()), nullptr);
    act([&] { back(); });
    ASSERT_EQ(selfSelectedList(), list);
    EXPECT_EQ(selfSelectedAsked(), 1) << "back from the editor";
}

} // namespace

// The stock-pool panel and member list paging through the loopback market
// peer's pools, as their screen drives them.

#include "market/engine/DataEngine.h"
#include "peers/MarketServerFile.h"
#include "peers/PeerProcess.h"
#include "ui/features/StockPoolConfig.h"
#include "ui/features/StockPoolListView.h"
#include "ui/features/StockPoolPanelView.h"

#include "FeaturesTestSupport.h"
#include "TestSupport.h"

#include <QtCore/QFile>

namespace {

using namespace featurestest;

// Runs the pool panel and the member list against a market server peer started as a separate
// process, so requests and answers cross a real connection. The observer counts the engine's
// answers by kind, and the fixture starts the peer, saves its address and attaches that observer.
// A test notes a counter, sends a request and waits for the counter to pass the noted value. It
// then copies the engine's paging fields into the view before the rows are built, because the next
// page turn starts from them.
class PoolAnswers : public DataEngineOberverInterface {
public:
    void responseSPoolConfig() override { ++config; }
    void responseSPoolStockList() override { ++list; }
    // The names are easily swapped: this answer belongs to the panel, while
    // responseSPoolStockList() belongs to the member list.
    void responseSPoolList() override { ++panel; }
    int config = 0, list = 0, panel = 0;
};

class PoolPeerTest : public FeaturesTest {
protected:
    void SetUp() override
    {
        FeaturesTest::SetUp();
        ASSERT_TRUE(peer.start(QStringLiteral("market_peer.py"))) << qPrintable(peer.errorString());
        // The address must be saved before the first request. A failed ASSERT in SetUp skips the
        // test body, but googletest still runs TearDown.
        ASSERT_TRUE(qnvtest::saveMarketServer(peer));
        engine()->observer->attachObserver(&answers, false);
    }
    void TearDown() override
    {
        // Detached first, while the base fixture has not yet torn down what engine() returns.
        engine()->observer->deatchObserver(&answers);
        FeaturesTest::TearDown();
        qnvtest::forgetMarketServer();
        peer.stop();
    }
    static bool waitFor(const int& counter, int seen)
    {
        // The counter comes in by reference so that the lambda sees it grow; a copy would stay at
        // its old value.
        const bool ok = qnvtest::waitUntil([&] { return counter > seen; });
        uitest::drain();
        return ok;
    }
    // The panel as its screen drives it: the answer's paging state, rows.
    void takePanel(StockPoolPanelView* panel)
    {
        const DataEngine* e = engine();
        // The position must be copied back after every answer, since pageDown() and pageUp()
        // reckon from it.
        panel->m_poolId = e->splp_wId;
        panel->m_pos = e->splp_wPos;
        panel->m_num = e->splp_wNum;
        panel->m_minOrKline = e->splp_minOrKline;
        panel->m_totalnum = e->splp_wTotalnum;
        panel->bNoData = false;
        panel->FillRows();
    }

    PeerProcess peer;
    PoolAnswers answers;
};

TEST_F(PoolPeerTest, PanelAndMemberListPageThroughThePeer)
{
    // The configuration comes first, because the titles take the pool names from it.
    engine()->requestSPoolConfig();
    ASSERT_TRUE(waitFor(answers.config, 0));
    ASSERT_FALSE(engine()->dicStockPoolList.isEmpty());
    auto* panel = new StockPoolPanelView(RectF(0, 0, 320, 390), nullptr);
    window->addSubview(panel);
    // Sub-pool 201 holds seven members: pages 0, 3, 6 and back to 0.
    engine()->subStockPoolIndex = 2;
    panel->requestListData(201, 0, 3, 1, 8);
    ASSERT_TRUE(waitFor(answers.panel, 0));
    takePanel(panel);
    EXPECT_EQ(panel->m_totalnum, 7);
    ASSERT_EQ(panel->rows().size(), 3);
    EXPECT_FALSE(panel->rows().first()->name.isEmpty());
    EXPECT_FALSE(panel->rows().first()->data.isEmpty());
    EXPECT_TRUE(panel->getTitle().endsWith(QStringLiteral(" 1 / 3"))) << qPrintable(panel->getTitle());
    saveScreenshot(paint(*panel), QStringLiteral("features_pool_panel_peer"));
    QList<int> starts;
    for (int k = 0; k < 3; ++k) {
        // Noted before the page turn, so an answer to an earlier request cannot satisfy the wait.
        const int seen = answers.panel;
        panel->pageDown();
        ASSERT_TRUE(waitFor(answers.panel, seen));
        takePanel(panel);
        starts.append(panel->m_pos);
    }
    EXPECT_EQ(starts, (QList<int>{3, 6, 0}));
    int seen = answers.panel;
    // Up from 0 wraps to 6, where the seventh member stands alone.
    panel->pageUp();
    ASSERT_TRUE(waitFor(answers.panel, seen));
    takePanel(panel);
    EXPECT_EQ(panel->m_pos, 6);
    EXPECT_EQ(panel->rows().size(), 1);
    EXPECT_TRUE(panel->getTitle().endsWith(QStringLiteral(" 3 / 3")));

    // The member list of sub-pool 101 (six members, one page).
    auto* list = make<StockPoolListView>(RectF(0, 0, 320, 440));
    engine()->subStockPoolIndex = 0;
    list->requestListData(101, 0, 0, 0, 10);
    ASSERT_TRUE(waitFor(answers.list, 0));
    // The paging state goes in before the rows and the title are built from it.
    list->setListKind(engine()->spl_wId);
    list->setPos(engine()->spl_wPos);
    list->setNum(engine()->spl_wNum);
    list->buildListHeader();
    list->setListHeaderState(-1, -1);
    list->FillRows();
    list->reloadTitle();
    list->reloadContents();
    EXPECT_EQ(list->getTableRowCount(), 6);
    EXPECT_EQ(list->stockCount(), 6);
    // Six members fit on one page, so the name carries no page numbers.
    EXPECT_EQ(list->getTitle(), StockPoolConfig::poolName(0));
    uitest::drain();
    saveScreenshot(list->renderToImage(), QStringLiteral("features_pool_list_peer"));
}

} // namespace

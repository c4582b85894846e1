// The stock query hosts against the loopback trading peer: every list type
// of the query host and of the date-range host shows the server's columns
// and one page; paging wraps at both ends; the dates go into the history
// requests; an empty list shows its tip and a failure its text; the
// assets screen shows the RMB record and the holdings, which change after
// a deal.

#include "StockTestSupport.h"

#include "ui/trade-framework/WTDateBaseController.h"

namespace {

using namespace stocktest;

class StockQueryTest : public StockPeerTest {
protected:
    WTStockListView* openDateList(int listType)
    {
        mgr()->switchCurView(HistoricalCommissionController::kSlot, listType);
        auto* host = screen<HistoricalCommissionController>(HistoricalCommissionController::kSlot);
        if (!waitForTop(host))
            return nullptr;
        if (!settle([&] { return host->listView() && !host->listView()->isAwaitingReply(); }))
            return nullptr;
        return host->listView();
    }
    bool waitForPage(WTStockListView* list) { return settle([&] { return !list->isAwaitingReply(); }); }
};

TEST_F(StockQueryTest, EveryQueryListShowsItsConfiguredColumnsAndAPage)
{
    logIn();
    for (int type : {0, 1, 2, 3, 4, 5, 6, 8, 11, 12}) {
        SCOPED_TRACE(type);
        WTStockListView* list = openQueryList(type);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->showType(), type);
        const StockListSpec* spec = stockListSpec(type);
        ASSERT_NE(spec, nullptr);
        EXPECT_FALSE(list->columnTitles().isEmpty());
        ASSERT_EQ(list->fields().size(), list->columnTitles().size());
        EXPECT_EQ(list->fields().first()->m_title, list->columnTitles().first());
        ASSERT_FALSE(list->rows().isEmpty());
        EXPECT_LE(list->rows().size(), WTListView::kPageRows);
        EXPECT_EQ(list->rows().first()->m_items.size(), list->fields().size());
        EXPECT_TRUE(list->tips()->isHidden());
        EXPECT_TRUE(top()->title().startsWith(spec->title)) << top()->title().toStdString();
        if (type == 1)
            saveScreenshot(navigation->view(), QStringLiteral("trade_stock_today_orders"));
        if (type == 2)
            saveScreenshot(navigation->view(), QStringLiteral("trade_stock_today_deals"));
        mgr()->switchCurView(WTViewControllerMgr::kRootCommand);
        ASSERT_TRUE(waitForTop(root));
    }
}

TEST_F(StockQueryTest, HistoryListsSendTheDatesAndPageWithWrapAround)
{
    logIn();
    WTStockListView* list = openDateList(0);
    ASSERT_NE(list, nullptr);
    auto* host = screen<HistoricalCommissionController>(HistoricalCommissionController::kSlot);
    const QJsonObject first = lastRequest(11136);
    EXPECT_EQ(fieldOf(first, "1022"), host->getStart());
    EXPECT_EQ(fieldOf(first, "1023"), host->getEnd());
    EXPECT_EQ(host->getStart().size(), 8);
    // 23 rows: two pages of 14.
    EXPECT_EQ(list->stockCount(), 23);
    EXPECT_EQ(list->rows().size(), 14);
    EXPECT_EQ(host->title(), QStringLiteral("历史委托 1 / 2"));
    saveScreenshot(navigation->view(), QStringLiteral("trade_stock_history_orders"));

    struct Step {
        void (WTListView::*page)();
        int start;
        int rows;
        const char16_t* title;
    } steps[] = {
        {&WTListView::pageDown, 14, 9, u"历史委托 2 / 2"},
        {&WTListView::pageDown, 0, 14, u"历史委托 1 / 2"},
        {&WTListView::pageUp, 14, 9, u"历史委托 2 / 2"},
        {&WTListView::pageUp, 0, 14, u"历史委托 1 / 2"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.start);
        (list->*step.page)();
        ASSERT_TRUE(waitForPage(list));
        EXPECT_EQ(fieldOf(lastRequest(11136), "1206"), QString::number(step.start));
        EXPECT_EQ(list->pos(), step.start);
        EXPECT_EQ(list->rows().size(), step.rows);
        EXPECT_EQ(host->title(), QString::fromUtf16(step.title));
    }

    // Other dates: the confirm button asks again from the first page.
    host->beginDate()->setText(QStringLiteral("2026-01-05"));
    host->endDate()->setText(QStringLiteral("2026-01-09"));
    host->doQuery();
    ASSERT_TRUE(waitForPage(list));
    EXPECT_EQ(fieldOf(lastRequest(11136), "1022"), QStringLiteral("20260105"));
    EXPECT_EQ(fieldOf(lastRequest(11136), "1023"), QStringLiteral("20260109"));
    EXPECT_EQ(fieldOf(lastRequest(11136), "1206"), QStringLiteral("0"));
}

TEST_F(StockQueryTest, EveryDateListAsksBetweenTheDates)
{
    logIn();
    const struct {
        int type;
        int function;
    } cases[] = {{0, 11136}, {1, 11142}, {4, 12096}, {5, 11150}, {8, 12438}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        WTStockListView* list = openDateList(c.type);
        ASSERT_NE(list, nullptr);
        EXPECT_FALSE(list->rows().isEmpty());
        auto* host = screen<HistoricalCommissionController>(HistoricalCommissionController::kSlot);
        EXPECT_EQ(fieldOf(lastRequest(c.function), "1022"), host->getStart());
        EXPECT_EQ(fieldOf(lastRequest(c.function), "1023"), host->getEnd());
        if (c.type == 5)
            saveScreenshot(navigation->view(), QStringLiteral("trade_stock_funds_flow"));
        mgr()->switchCurView(WTViewControllerMgr::kRootCommand);
        ASSERT_TRUE(waitForTop(root));
    }
}

TEST_F(StockQueryTest, EmptyListShowsItsTipAndAFailureItsText)
{
    logIn();
    set(QStringLiteral("rows"), QJsonObject{{QStringLiteral("12074"), 0}});
    WTStockListView* list = openQueryList(6);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->rows().isEmpty());
    EXPECT_FALSE(list->tips()->isHidden());
    EXPECT_EQ(list->tips()->text(), QStringLiteral("--无数据记录--"));
    mgr()->switchCurView(WTViewControllerMgr::kRootCommand);
    ASSERT_TRUE(waitForTop(root));

    set(QStringLiteral("fail"),
        QJsonObject{{QStringLiteral("11140"), QJsonObject{{QStringLiteral("code"), -7}, {QStringLiteral("text"), QStringLiteral("系统繁忙")}}}});
    mgr()->switchCurView(CollectionQueriesController::kSlot, 2);
    ASSERT_TRUE(waitForAlert(QStringLiteral("系统繁忙")));
}

TEST_F(StockQueryTest, AssetsShowTheRmbRecordAndHoldingsChangeAfterADeal)
{
    logIn();
    mgr()->switchCurView(AssetQueryController::kSlot);
    auto* assets = screen<AssetQueryController>(AssetQueryController::kSlot);
    ASSERT_TRUE(waitForTop(assets));
    ASSERT_TRUE(settle([&] { return assets->listView() && !assets->listView()->rows().isEmpty(); }));
    // The RMB record (1415=1), not the dollar one that comes first.
    const QString available = book().value(QStringLiteral("funds")).toObject().value(QStringLiteral("available")).toString();
    bool shown = false;
    for (const auto& item : assets->assetsTable()->items())
        shown = shown || assets->assetsTableValueOfIdentifier(*assets->assetsTable(), item->identifier()) == available;
    EXPECT_TRUE(shown) << available.toStdString();
    saveScreenshot(navigation->view(), QStringLiteral("trade_stock_assets"));
    const auto quantityOf = [&](const QString& code) {
        WTStockListView* list = assets->listView();
        for (int i = 0; i < list->rows().size(); ++i) {
            if (cell(list, i, "1036") == code)
                return cell(list, i, "1060").toInt();
        }
        return 0;
    };
    const int before = quantityOf(QStringLiteral("600000"));
    EXPECT_GT(before, 0);

    // A marketable buy fills at once.
    openForm(0);
    typeCode(QStringLiteral("600000"));
    tap(confirmOrder(QStringLiteral("300")), 1);
    ASSERT_TRUE(waitForAlertStarting(QStringLiteral("  委托请求提交成功。合同号为：")));
    dismissAll();

    mgr()->switchCurView(AssetQueryController::kSlot);
    ASSERT_TRUE(waitForTop(assets));
    ASSERT_TRUE(settle([&] { return quantityOf(QStringLiteral("600000")) == before + 300; }));
}

} // namespace

// The home page's quote list: its compact cells per kind, the hidden header,
// the pull strips that show only for more than a page, the history pages
// redrawn from the kept answer, and changeStock.

#include "market/engine/DataEngine.h"
#include "platform/Clock.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Toolbar.h"
#include "ui/lists/MainPageSelfSelListViewEX.h"
#include "ui/lists/StockListView.h"
#include "ui/shell/ListViewAnimation.h"

#include "ListsTestSupport.h"

namespace {

using namespace liststest;

// The fixture puts a list in a shown screen and feeds it by hand. A test writes an answer into the
// engine's fields, calls reloadTableViewData, and then reads the rows, cells and strips; no server
// takes part. The fake clock has to be advanced before a page turn's delayed redraw is seen.
class HomeQuoteListTest : public ListsTest {
protected:
    void SetUp() override
    {
        ListsTest::SetUp();
        clock = std::make_unique<FakeClock>();
        screen = new ViewBaseController();
        showStack(screen);
        // The 200 point width matters: the column widths expected in the first test are worked out
        // from it.
        list = new MainPageSelfSelListViewEX(RectF(0, 0, 200, 410), screen);
        list->setIsShowSelfSelList(true);
        list->setBackgroundColor(clearColor());
        screen->view()->addSubview(list);
    }
    void TearDown() override
    {
        clock.reset();
        ListsTest::TearDown();
    }
    // The label of a right-hand cell's column (tag 1000 + 2c, +1 the second line).
    Label* rightLabel(int row, int c, bool second)
    {
        // Gives null when the table has no cell for the row, when no direct subview has the tag,
        // or when the tagged view is not a Label, so callers assert before reading. Column 2,
        // second line, is tag 1000 + 4 + 1 = 1005.
        TableViewCell* cell = list->rTableV()->cellForRowAtIndexPath(IndexPath{0, row});
        if (!cell)
            return nullptr;
        for (View* view : cell->contentView()->subviews()) {
            if (view->tag() == 1000 + 2 * c + (second ? 1 : 0))
                return dynamic_cast<Label*>(view);
        }
        return nullptr;
    }
    // Writes an answer's state into the engine without drawing: count is the number of rows in
    // this answer, total the size of the whole list. The list picks both up at the next
    // reloadTableViewData.
    void answerList(int kind, int count, int total)
    {
        DataEngine* e = engine();
        e->stocklistlist = stocks(count);
        e->stocklistcount = total;
        e->list_wRow = kind;
    }

    std::unique_ptr<FakeClock> clock;
    ViewBaseController* screen = nullptr;
    MainPageSelfSelListViewEX* list = nullptr;
};

TEST_F(HomeQuoteListTest, ThreeCompactColumnsWithoutAHeader)
{
    // Ten rows out of 57, so the list is longer than a page and the strips have a reason to show.
    answerList(0, 10, 57);
    list->setViewType(0);
    list->reloadTableViewData();
    uitest::drain();

    EXPECT_EQ(list->fields().size(), 3);
    EXPECT_EQ(list->getTitleRowHeight(), 0);
    EXPECT_TRUE(list->titleToolBar()->isHidden());
    EXPECT_EQ(list->lTableV()->frame().y(), 0);
    EXPECT_EQ(list->getonecolWidth(true), 60);
    // Whole-number division: 139 / 2 gives 69, one point being left out before the rest is halved.
    EXPECT_EQ(list->getcolWidth(-1), (200 - 60 - 1) / 2);
    ASSERT_EQ(list->getTableRowCount(), 10);

    // The price over the change rate, the change amount on the second line
    // of the third column; the price label runs over two columns.
    Label* price = rightLabel(0, 1, false);
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->text(), QStringLiteral("10.00"));
    EXPECT_EQ(price->frame().width(), 2 * list->getcolWidth(-1));
    // The first line of column 2 must be empty, because the price label of column 1 is drawn
    // across it.
    for (const auto& [c, second, text] : {std::tuple{1, true, QStringLiteral("0.10%")},
                                          std::tuple{2, true, QStringLiteral("0.01")},
                                          std::tuple{2, false, QString()}}) {
        Label* label = rightLabel(1, c, second);
        ASSERT_NE(label, nullptr) << c << second;
        EXPECT_EQ(label->text(), text);
    }

    // More than a page: both strips show.
    EXPECT_FALSE(list->topLVA()->isHidden());
    EXPECT_FALSE(list->bottomLVA()->isHidden());
}

TEST_F(HomeQuoteListTest, CellsOfTheKinds)
{
    StockList s = stock(QStringLiteral("SH600000"), QStringLiteral("浦发银行"), 1000, 1005);
    s.speedUp = 250;
    s.ddx = 123;
    s.ddy = 456;
    s.ddz = -789;
    s.zf30day = 990;
    s.zf7day = -250;
    s.hs7day = 1234;
    // Expected texts come from StockList's own getters, so the table checks which text lands in
    // which cell, not how a number is formatted.
    StockList g = s;  // the getters' texts
    struct Case {
        int viewType;
        QString cell1;
        QString cell1Second;
        QString cell2;
        QString cell2Second;
        // Expected itemAlign of column 1; the DDE kind is the one case here with 1.
        int align;
    } cases[] = {
        {StockListView::kViewZF5Min, g.getNewPriceString(), g.getSpeedUpString(), QString(), g.getZFStringWithUnit(), 0},
        {StockListView::kViewDDE, QString(), g.getDDXString(), g.getDDYString(), g.getDDZString(), 1},
        {StockListView::kViewPeriodStats, g.getZF30DayString(), g.getZF7DayString(), QString(), g.getHS7DayString(), 0},
        {0, g.getNewPriceString(), g.getZFStringWithUnit(), QString(), g.getZDString(), 0},
    };
    DataEngine* e = engine();
    // One list object goes through the kinds in turn, so a kind must also replace the cells the
    // previous one left.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.viewType);
        e->stocklistlist = {s};
        e->stocklistcount = 1;
        e->list_wRow = 0;
        list->setViewType(c.viewType);
        list->reloadTableViewData();
        ASSERT_EQ(list->getTableRowCount(), 1);
        const ItemRowPtr row = list->rows().first();
        EXPECT_EQ(row->item(1)->m_title, c.cell1);
        EXPECT_EQ(row->item(1)->m_subTitle, c.cell1Second);
        EXPECT_EQ(row->item(2)->m_title, c.cell2);
        EXPECT_EQ(row->item(2)->m_subTitle, c.cell2Second);
        EXPECT_EQ(row->item(1)->itemAlign, c.align);
        // The name cell's second line is the code without its market letters: SH600000 becomes
        // 600000.
        EXPECT_EQ(row->item(0)->m_subTitle, QStringLiteral("600000"));
    }

    // Capital flow counts 10, so its strips never show.
    answerList(0, 8, 400);
    list->setViewType(StockListView::kViewCapitalFlow);
    list->reloadTableViewData();
    EXPECT_EQ(list->stockCount(), 10);
    EXPECT_TRUE(list->topLVA()->isHidden());
    // isNull is stricter than isEmpty: the second line must be a null string, not just one without
    // characters.
    EXPECT_TRUE(list->rows().first()->item(1)->m_subTitle.isNull());
}

TEST_F(HomeQuoteListTest, StripsHideForAPageOrLessAndTheSelfSelectedListShowsEveryRow)
{
    DataEngine* e = engine();
    // stocklistcount is not set in this test, so the count of 7 has to come from the self-selected
    // data.
    e->selfselstocklist = codesOf(7);
    e->mainpageselfselstocklist = stocks(7);
    e->list_wRow = 107;
    list->setViewType(StockListView::kViewSelfSel);
    list->reloadTableViewData();
    EXPECT_EQ(list->getTableRowCount(), 7);
    EXPECT_EQ(list->stockCount(), 7);
    EXPECT_TRUE(list->topLVA()->isHidden());
    EXPECT_TRUE(list->bottomLVA()->isHidden());

    // A screen that is not updating is left alone, unless it forces one update.
    e->mainpageselfselstocklist = stocks(3);
    screen->viewWillDisappear(false);
    ASSERT_FALSE(screen->isviewupdate());
    list->reloadTableViewData();
    EXPECT_EQ(list->getTableRowCount(), 7);
    // The force flag works once: the reload that uses it also clears it, although the screen is
    // still not updating.
    screen->setIsForceViewUpdate(true);
    list->reloadTableViewData();
    EXPECT_EQ(list->getTableRowCount(), 3);
    EXPECT_FALSE(screen->isForceViewUpdate());
    list->reloadTableViewData();
    EXPECT_EQ(list->getTableRowCount(), 3);
}

TEST_F(HomeQuoteListTest, HistoryPagesRedrawFromTheKeptAnswerWithoutARequest)
{
    DataEngine* e = engine();
    // 35 rows make pages at 0, 10, 20 and 30, the last with 5 rows.
    e->historystocklist = codesOf(35);
    e->responsehistorylist = stocks(35);
    e->stocklistcount = 35;
    e->list_wRow = 106;
    list->setViewType(StockListView::kViewHistory);
    list->setListKind(106);
    list->reloadTableViewData();
    EXPECT_EQ(list->rows().first()->rowId, 0);
    // Whatever the setup queued is dropped, so that the check below sees just the page turn's
    // requests.
    clearQueue();

    list->pageDown();
    EXPECT_TRUE(listRequests().isEmpty());
    // The offset moves at once, while the rows wait for the clock; a caller reading rows straight
    // after a turn still gets the old page.
    EXPECT_EQ(list->offsetpos(), 10);
    EXPECT_EQ(list->rows().first()->rowId, 0);  // not yet
    clock->advance(0.05);
    ASSERT_FALSE(list->rows().isEmpty());
    EXPECT_EQ(list->rows().first()->rowId, 10);
    // Two turns before the clock runs: 10 goes to 0, then wraps to 30, since 35 - 35 % 10 = 30.
    // The redraw shows the place both turns led to.
    list->pageUp();
    list->pageUp();
    clock->advance(0.05);
    EXPECT_EQ(list->offsetpos(), 30);
    EXPECT_EQ(list->getTableRowCount(), 5);
    // From 100 on the kept answer is shown from its start.
    list->setOffsetpos(100);
    list->reloadTableViewData();
    EXPECT_EQ(list->rows().first()->rowId, 0);
}

TEST_F(HomeQuoteListTest, ChangeStockMakesARowTheCurrentSecurity)
{
    answerList(0, 5, 5);
    list->setViewType(0);
    list->reloadTableViewData();
    DataEngine* e = engine();
    e->stk_code = QStringLiteral("SZ000001");
    // Five rows have the indexes 0 to 4, so 5 and -1 lie just outside and must leave the current
    // security as it was.
    list->changeStock(5);
    list->changeStock(-1);
    EXPECT_EQ(e->stk_code, QStringLiteral("SZ000001"));

    list->changeStock(3);
    EXPECT_EQ(e->stk_code, QStringLiteral("SH600003"));
    EXPECT_EQ(e->stk_name, QStringLiteral("股票3"));
    // The chosen row is recorded in the engine; the list's own rowIdx stays at 0.
    EXPECT_EQ(e->stk_homePageSelfSelIndex, 3);
    EXPECT_EQ(e->stk_type, 1);
    EXPECT_EQ(e->stk_curType, 1);
    EXPECT_EQ(list->rowIdx(), 0);
}

} // namespace

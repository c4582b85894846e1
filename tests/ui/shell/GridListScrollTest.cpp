// The grid list's two tables and two scrollers moving in step, and the
// touch path: highlight in both tables, selection on the next pass, none
// after a scroll.

#include "platform/ui/ScrollView.h"
#include "platform/ui/UiColor.h"

#include "GridListTestSupport.h"

#include <gtest/gtest.h>

namespace {

using gridtest::GridListTest;
using gridtest::TestGridList;
using uitest::drain;

class GridListScrollTest : public GridListTest {
protected:
    static QList<QColor> backgrounds(TableView* table)
    {
        QList<QColor> colors;
        for (TableViewCell* cell : table->visibleCells())
            colors.append(cell->backgroundColor());
        return colors;
    }
    static int highlighted(TableView* table)
    {
        const QList<QColor> colors = backgrounds(table);
        return int(colors.indexOf(ScrollTableListViewBase::highlightColor()));
    }
};

TEST_F(GridListScrollTest, FrozenColumnAndBodyScrollTogether)
{
    TestGridList* list = makeList(15, false);
    MYUITableView* left = list->lTableV();
    MYUITableView* right = list->rTableV();

    // Up on the right-hand columns: the names follow.
    drag(at(list, 200, 300), at(list, 200, 200));
    EXPECT_EQ(right->contentOffset(), PointF(0, 100));
    EXPECT_EQ(left->contentOffset(), PointF(0, 100));
    // Down on the names: the columns follow.
    drag(at(list, 40, 200), at(list, 40, 240));
    EXPECT_EQ(left->contentOffset(), PointF(0, 60));
    EXPECT_EQ(right->contentOffset(), PointF(0, 60));
    // Both show the same rows.
    EXPECT_EQ(left->indexPathsForVisibleRows(), right->indexPathsForVisibleRows());

    // Sideways on the body: the header titles follow, the names stay.
    drag(at(list, 250, 200), at(list, 150, 200));
    EXPECT_EQ(list->rScrollV()->contentOffset(), PointF(100, 0));
    EXPECT_EQ(list->titleViewR()->contentOffset(), PointF(100, 0));
    EXPECT_EQ(left->contentOffset(), PointF(0, 60));
    EXPECT_FALSE(list->leftTip()->isHidden());
    EXPECT_FALSE(list->rightTip()->isHidden());
    // And sideways on the header: the body follows.
    drag(at(list, 150, 17), at(list, 190, 17));
    EXPECT_EQ(list->titleViewR()->contentOffset(), PointF(60, 0));
    EXPECT_EQ(list->rScrollV()->contentOffset(), PointF(60, 0));
    // To the far right: no more "»".
    const qreal end = list->rScrollV()->contentSize().width() - list->rScrollV()->frame().width();
    list->setScrollTableListContentsOffset(PointF(end, 0));
    EXPECT_EQ(list->titleViewR()->contentOffset(), PointF(end, 0));
    EXPECT_TRUE(list->rightTip()->isHidden());
    EXPECT_FALSE(list->leftTip()->isHidden());
    list->setScrollTableListContentsOffset(PointF(0, 0));
    EXPECT_TRUE(list->leftTip()->isHidden());

    // Without the marks enabled neither shows.
    list->setShowScrollTip(false);
    list->setScrollTableListContentsOffset(PointF(30, 0));
    EXPECT_TRUE(list->leftTip()->isHidden());
    EXPECT_TRUE(list->rightTip()->isHidden());
}

TEST_F(GridListScrollTest, TapHighlightsTheRowInBothTablesAndReportsItOnTheNextPass)
{
    TestGridList* list = makeList(6);
    MYUITableView* left = list->lTableV();
    MYUITableView* right = list->rTableV();
    left->setContentOffset(PointF(0, 45));  // rows 1.. in view
    ASSERT_EQ(right->contentOffset(), PointF(0, 45));

    // Row 3 (content y 120-160) is the third row in view.
    finger.press(at(right, 100, 135), finger.time() + 1000);
    EXPECT_EQ(list->curIndexPath(), (IndexPath{0, 3}));
    EXPECT_EQ(list->oldIndexPath(), (IndexPath{0, 2}));
    EXPECT_EQ(highlighted(left), 2);
    EXPECT_EQ(highlighted(right), 2);
    EXPECT_EQ(left->visibleCells().at(2), left->cellForRowAtIndexPath({0, 3}));
    EXPECT_EQ(backgrounds(left).count(clearColor()), left->visibleCells().size() - 1);

    finger.release(at(right, 100, 135), finger.time() + 80);
    EXPECT_TRUE(clicks.rows.isEmpty());  // the table finishes its touch first
    drain();
    ASSERT_EQ(clicks.rows.size(), 1);
    EXPECT_EQ(clicks.views.front(), list);
    ASSERT_TRUE(clicks.rows.front());
    EXPECT_EQ(clicks.rows.front()->code, QStringLiteral("SH600003"));
    EXPECT_EQ(clicks.rows.front(), list->getCurSelRow(3));
    EXPECT_EQ(list->rowIdx(), 3);
    EXPECT_EQ(highlighted(left), -1);
    EXPECT_EQ(highlighted(right), -1);
    EXPECT_FALSE(list->curIndexPath().isValid());

    // A plate row names the engine's current plate after its first cell.
    list->plateRows = true;
    list->answerFirstPage();
    drain();
    finger.tap(at(left, 40, 10));
    drain();
    ASSERT_EQ(clicks.rows.size(), 2);
    EXPECT_EQ(clicks.rows.back()->pid, 300);
    EXPECT_EQ(engine()->planename, QStringLiteral("行0"));

    // A new request forgets the selected row.
    list->requestListData(0, 1, 0, 10, 10);
    EXPECT_EQ(list->rowIdx(), -1);
}

TEST_F(GridListScrollTest, ScrollingRemovesTheHighlightAndSelectsNothing)
{
    TestGridList* list = makeList(6, false);
    const QPointF start = at(list->rTableV(), 100, 100);
    finger.press(start, finger.time() + 1000);
    EXPECT_EQ(highlighted(list->rTableV()), 2);
    for (int i = 1; i <= 30; ++i)
        finger.move(start + QPointF(0, -2 * i), finger.time() + 100);
    EXPECT_EQ(list->lTableV()->contentOffset(), PointF(0, 60));
    EXPECT_EQ(highlighted(list->lTableV()), -1);
    EXPECT_EQ(highlighted(list->rTableV()), -1);
    finger.release(start + QPointF(0, -60), finger.time() + 100);
    drain();
    EXPECT_TRUE(clicks.rows.isEmpty());
    EXPECT_EQ(list->rowIdx(), -1);
}

// A drag is no tap, whichever way it goes and whether or not it moves
// anything: once the pointer is past the tap slop no row shows pressed, and
// the release opens none.
TEST_F(GridListScrollTest, ADragPastTheSlopLeavesNoRowPressedOrOpened)
{
    const struct {
        const char* name;
        bool names;  // on the frozen names column, else on the body
        QPointF step;
        PointF bodyOffset;  // where the body's scroller ends
        PointF rowsOffset;  // where the rows end
    } cases[] = {
        {"body sideways", false, {-3, 0}, {60, 0}, {0, 0}},
        {"body up", false, {0, -3}, {0, 0}, {0, 60}},
        {"names sideways", true, {3, 0}, {0, 0}, {0, 0}},
        {"names up", true, {0, -3}, {0, 0}, {0, 60}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestGridList* list = makeList(6, false);
        MYUITableView* table = c.names ? list->lTableV() : list->rTableV();
        const QPointF start = at(table, c.names ? 40 : 100, 100);
        finger.press(start, finger.time() + 1000);
        EXPECT_EQ(highlighted(list->lTableV()), 2);  // pressed until it moves
        for (int i = 1; i <= 20; ++i) {
            finger.move(start + c.step * i, finger.time() + 100);
            if (i * 3 > 10) {
                ASSERT_EQ(highlighted(list->lTableV()), -1) << "step " << i;
                ASSERT_EQ(highlighted(list->rTableV()), -1) << "step " << i;
            }
        }
        finger.release(start + c.step * 20, finger.time() + 100);
        drain();
        EXPECT_TRUE(clicks.rows.isEmpty());
        EXPECT_EQ(list->rowIdx(), -1);
        EXPECT_EQ(highlighted(list->lTableV()), -1);
        EXPECT_EQ(list->rScrollV()->contentOffset(), c.bodyOffset);
        EXPECT_EQ(list->lTableV()->contentOffset(), c.rowsOffset);

        // A tap afterwards still presses and opens its row.
        finger.tap(at(table, c.names ? 40 : 100, table->contentOffset().y() + 10));
        drain();
        EXPECT_EQ(clicks.rows.size(), 1);
        clicks.rows.clear();
        delete list;
    }
}

TEST_F(GridListScrollTest, SelectionIgnoresStaleRowsAndPagesBeingLoaded)
{
    TestGridList* list = makeList(6);
    ASSERT_EQ(list->getTableRowCount(), 10);
    // Past the rows (a stale touch after a reload): nothing.
    list->didSelectRow({0, 10});
    list->didSelectRow({0, -1});
    list->didSelectRow(IndexPath());
    EXPECT_TRUE(clicks.rows.isEmpty());
    EXPECT_EQ(list->getCurSelRow(10), nullptr);
    EXPECT_EQ(list->getCurSelRow(-1), nullptr);
    EXPECT_EQ(list->getCurSelRow(-7), nullptr);
    EXPECT_NE(list->getCurSelRow(9), nullptr);

    // While a page turn loads, taps select nothing.
    for (int state : {1, 2}) {
        list->setFlipPageType(state);
        list->didSelectRow({0, 1});
        EXPECT_TRUE(clicks.rows.isEmpty()) << state;
    }
    list->setFlipPageType(4);
    list->didSelectRow({0, 1});
    EXPECT_EQ(clicks.rows.size(), 1);

    // No operation: the row is still remembered.
    list->attachOperation(nullptr);
    list->didSelectRow({0, 4});
    EXPECT_EQ(list->rowIdx(), 4);
    EXPECT_EQ(clicks.rows.size(), 1);

    // reset: back to the first page of the default order, at the top.
    list->lTableV()->setContentOffset(PointF(0, 100));
    list->setScrollTableListContentsOffset(PointF(40, 0));
    list->reset();
    EXPECT_EQ(list->rowIdx(), -1);
    EXPECT_EQ(list->stockCount(), 0);
    EXPECT_EQ(list->flipPageType(), 0);
    EXPECT_EQ(list->pos(), 0);
    EXPECT_TRUE(list->isRecalContentSize());
    EXPECT_EQ(list->lTableV()->contentOffset(), PointF(0, 0));
    EXPECT_EQ(list->rTableV()->contentOffset(), PointF(0, 0));
    EXPECT_EQ(list->rScrollV()->contentOffset(), PointF(0, 0));

    // clearViewData: no rows left in either table.
    list->clearViewData();
    drain();
    EXPECT_EQ(list->lTableV()->numberOfRowsInSection(0), 0);
    EXPECT_TRUE(list->rTableV()->visibleCells().isEmpty());
}

} // namespace

// The grid list's paging: page positions with wrap-around, the strips that
// name the neighbouring pages, and the page-turn state machine driven by
// pulls beyond the rows' top and end.

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "ui/shell/ListViewAnimation.h"

#include "GridListTestSupport.h"

#include <gtest/gtest.h>

#include <QtGui/QWheelEvent>
#include <QtWidgets/QApplication>

namespace {

using gridtest::GridListTest;
using gridtest::Request;
using gridtest::TestGridList;
using uitest::drain;

class GridListPagingTest : public GridListTest {
protected:
    // A slow pull on the names: positive dy pulls the rows down.
    void pull(TestGridList* list, qreal dy)
    {
        const qreal y = dy > 0 ? 100 : 350;
        drag(at(list, 40, y), at(list, 40, y + dy));
    }
    // Presses on the names and moves by dy without letting go.
    void pullAndHold(TestGridList* list, qreal dy)
    {
        const QPointF start = at(list, 40, dy > 0 ? 100 : 350);
        finger.press(start, finger.time() + 1000);
        for (int i = 1; i <= 20; ++i)
            finger.move(start + QPointF(0, dy * i / 20), finger.time() + 100);
        m_held = start + QPointF(0, dy);
    }
    void letGo()
    {
        finger.release(m_held, finger.time() + 100);
        drain();
    }
    static bool arrowTurned(ListViewAnimation* strip)
    {
        return strip->arrowImag()->transform().m11() < 0;
    }
    static qreal offsetOf(TableView* table) { return table->contentOffset().y(); }
    // One notch of the wheel over the list (120: towards the top), going up
    // the widgets as the desktop's own event does until one takes it.
    static void wheel(TestGridList* list, qreal x, qreal y, int angle)
    {
        QWidget* host = Screen::main().hostWidget();
        const QPointF point = at(list, x, y);
        for (QWidget* target = host->childAt(point.toPoint()); target; target = target->parentWidget()) {
            QWheelEvent event(target->mapFrom(host, point), host->mapToGlobal(point), QPoint(), QPoint(0, angle),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(target, &event);
            if (event.isAccepted())
                break;
        }
        drain();
    }

private:
    QPointF m_held;
};

TEST_F(GridListPagingTest, PageUpAndDownWrapAroundAndNeverGoNegative)
{
    TestGridList* list = makeList(6, false);  // 30 rows a page
    struct Case {
        int total;
        int pos;
        int up;
        int down;
    } cases[] = {
        {95, 0, 90, 30},  // up from the first page: the last page
        {95, 90, 60, 0},  // down from the last page: the first page
        {95, 30, 0, 60},
        {90, 0, 60, 30},  // a last page that is full
        {90, 60, 30, 0},
        {30, 0, 0, 0},
        {5, 0, 0, 0},
        {0, 0, 0, 0},     // empty list: position 0, never -30
    };
    for (const Case& c : cases) {
        list->requests.clear();
        list->setPage(c.pos, c.total);
        list->pageUp();
        list->pageDown();
        ASSERT_EQ(list->requests.size(), 2);
        EXPECT_EQ(list->requests[0], (Request{0, 1, 0, c.up, 30})) << c.total << " from " << c.pos;
        EXPECT_EQ(list->requests[1], (Request{0, 1, 0, c.down, 30})) << c.total << " from " << c.pos;
        EXPECT_EQ(list->calcStartPos(true), c.up);
        EXPECT_EQ(list->calcStartPos(false), c.down);
        EXPECT_EQ(list->calcEndPos(true), qMin(c.up + 30, c.total));
    }

    // Two-line lists do not wrap: the strips at the ends show the page itself.
    list->setIsTitleTwoline(true);
    list->setPage(0, 95);
    EXPECT_EQ(list->calcStartPos(true), 0);
    EXPECT_EQ(list->calcStartPos(false), 30);
    list->setPage(90, 95);
    EXPECT_EQ(list->calcStartPos(false), 90);
    EXPECT_EQ(list->calcEndPos(false), 95);
    list->setPage(0, 0);
    EXPECT_EQ(list->calcStartPos(true), 0);
}

TEST_F(GridListPagingTest, StripsNameTheRowsOfTheNeighbouringPages)
{
    TestGridList* list = makeList(6, false);
    ListViewAnimation* top = list->topLVA();
    ListViewAnimation* bottom = list->bottomLVA();
    ASSERT_FALSE(top->isHidden());
    ASSERT_FALSE(bottom->isHidden());
    EXPECT_EQ(top->topLabTxt()->text(), QStringLiteral("下拉可翻到上一页..."));
    EXPECT_EQ(top->bottomLabTxt()->text(), QStringLiteral("查看 91~95条(共 95条)"));
    EXPECT_EQ(bottom->topLabTxt()->text(), QStringLiteral("上拉可翻到下一页..."));
    EXPECT_EQ(bottom->bottomLabTxt()->text(), QStringLiteral("查看 31~60条(共 95条)"));
    EXPECT_FALSE(top->arrowImag()->isHidden());
    EXPECT_FALSE(top->activityV()->isAnimating());
    // Laid out from the strip's width: lines at 0.3 of it, the arrow left of them.
    EXPECT_EQ(top->topLabTxt()->frame(), RectF(96, 0, 320, 49 * 0.6));
    EXPECT_EQ(top->arrowImag()->frame(), RectF(71, 0, 25, 40));

    // Exactly one page: no strips.
    list->total = 30;
    list->answerFirstPage();
    EXPECT_TRUE(top->isHidden());
    EXPECT_TRUE(bottom->isHidden());

    // Two-line mode on the first page: the top strip shows this page.
    list->total = 95;
    list->setIsTitleTwoline(true);
    list->answerFirstPage();
    EXPECT_EQ(top->bottomLabTxt()->text(), QStringLiteral("查看 1~30条(共 95条)"));

    // Resized strips lay their contents out at 0.32 of the new width.
    list->reCalcAnimationPos(RectF(0, 0, 480, 44));
    EXPECT_EQ(top->topLabTxt()->frame(), RectF(153, 0, 480, 49 * 0.6));
    EXPECT_EQ(top->arrowImag()->frame(), RectF(128, 0, 25, 40));
}

TEST_F(GridListPagingTest, PullingBeyondTheTopTurnsToThePreviousPage)
{
    TestGridList* list = makeList(6, false);
    MYUITableView* left = list->lTableV();
    MYUITableView* right = list->rTableV();
    ListViewAnimation* top = list->topLVA();
    list->requests.clear();

    // 44 points exactly: nothing; the rows spring back.
    pull(list, 88);
    EXPECT_TRUE(list->requests.isEmpty());
    EXPECT_EQ(list->flipPageType(), 0);
    EXPECT_EQ(offsetOf(left), 0);

    // Beyond 44: the arrow turns while pulling.
    pullAndHold(list, 90);
    EXPECT_EQ(offsetOf(left), -45);
    EXPECT_EQ(offsetOf(right), -45);
    EXPECT_TRUE(arrowTurned(top));
    EXPECT_EQ(top->topLabTxt()->text(), QStringLiteral("松开立即刷新数据..."));
    EXPECT_EQ(top->frame(), RectF(0, 35 - 44 + 45, 320, 44));  // follows the rows
    letGo();
    // Released: the previous page (the last one) is asked for and the rows
    // are held 44 points down under a loading strip.
    EXPECT_EQ(list->requests, (QList<Request>{{0, 1, 0, 90, 30}}));
    EXPECT_EQ(list->flipPageType(), 1);
    EXPECT_EQ(offsetOf(left), -44);
    EXPECT_EQ(offsetOf(right), -44);
    EXPECT_EQ(top->topLabTxt()->text(), QStringLiteral("正在下载数据..."));
    EXPECT_EQ(top->bottomLabTxt()->text(), QStringLiteral("查看 91~95条(共 95条)"));
    EXPECT_TRUE(top->activityV()->isAnimating());
    EXPECT_TRUE(top->arrowImag()->isHidden());
    EXPECT_EQ(top->frame(), RectF(0, 35, 320, 44));

    // A tap while the page loads selects nothing.
    finger.tap(at(list, 40, 100));
    drain();
    EXPECT_TRUE(clicks.rows.isEmpty());

    // The page arrives: the rows go to the top and the strips show the new
    // neighbours.
    list->answer(list->requests.last());
    drain();
    EXPECT_EQ(list->flipPageType(), 4);
    EXPECT_EQ(offsetOf(left), 0);
    EXPECT_EQ(offsetOf(right), 0);
    EXPECT_EQ(list->getTableRowCount(), 5);
    EXPECT_FALSE(top->activityV()->isAnimating());
    EXPECT_EQ(top->topLabTxt()->text(), QStringLiteral("下拉可翻到上一页..."));
    EXPECT_EQ(top->bottomLabTxt()->text(), QStringLiteral("查看 61~90条(共 95条)"));
    EXPECT_EQ(list->bottomLVA()->bottomLabTxt()->text(), QStringLiteral("查看 1~30条(共 95条)"));

    // A release that turns no page ends the page turn.
    pull(list, 30);
    EXPECT_EQ(list->flipPageType(), 0);

    // Pulling further while a page loads turns the arrow but keeps the
    // loading text; letting go there gives up the turn (the answer may
    // never come), the spinner turns on.
    pull(list, 100);
    ASSERT_EQ(list->flipPageType(), 1);
    EXPECT_EQ(list->requests.last(), (Request{0, 1, 0, 60, 30}));
    pullAndHold(list, 60);
    EXPECT_EQ(offsetOf(left), -44);  // held
    EXPECT_TRUE(arrowTurned(top));
    EXPECT_EQ(top->topLabTxt()->text(), QStringLiteral("正在下载数据..."));
    letGo();
    EXPECT_EQ(list->flipPageType(), 0);
    EXPECT_TRUE(top->activityV()->isAnimating());
}

TEST_F(GridListPagingTest, PullingBeyondTheEndTurnsToTheNextPage)
{
    TestGridList* list = makeList(6, false);  // 30 rows of 34 in a body of 381
    MYUITableView* left = list->lTableV();
    MYUITableView* right = list->rTableV();
    ListViewAnimation* bottom = list->bottomLVA();
    const qreal end = 30 * 34 - 381;
    left->setContentOffset(PointF(0, end));
    ASSERT_EQ(offsetOf(right), end);
    EXPECT_EQ(bottom->frame(), RectF(0, 416, 320, 44));  // still below the list
    list->requests.clear();

    pullAndHold(list, -92);
    EXPECT_EQ(offsetOf(left), end + 46);
    EXPECT_TRUE(arrowTurned(bottom));
    EXPECT_EQ(bottom->topLabTxt()->text(), QStringLiteral("松开立即刷新数据..."));
    EXPECT_EQ(bottom->frame(), RectF(0, 1020 - (end + 46) + 35, 320, 44));
    letGo();
    EXPECT_EQ(list->requests, (QList<Request>{{0, 1, 0, 30, 30}}));
    EXPECT_EQ(list->flipPageType(), 2);
    EXPECT_EQ(offsetOf(left), end + 44);
    EXPECT_EQ(offsetOf(right), end + 44);
    EXPECT_EQ(bottom->topLabTxt()->text(), QStringLiteral("正在下载数据..."));
    EXPECT_EQ(bottom->bottomLabTxt()->text(), QStringLiteral("查看 31~60条(共 95条)"));

    list->answer(list->requests.last());
    drain();
    EXPECT_EQ(list->flipPageType(), 4);
    EXPECT_EQ(offsetOf(left), 0);
    EXPECT_EQ(list->rows().first()->code, QStringLiteral("SH600030"));

    // A refresh of the same page while the state is 4 goes to the top again;
    // the end of a glide ends the state.
    left->setContentOffset(PointF(0, 50));
    list->answer(list->requests.last());
    EXPECT_EQ(offsetOf(left), 0);
    left->setContentOffset(PointF(0, 50));
    list->scrollViewDidEndDecelerating(*left);
    EXPECT_EQ(list->flipPageType(), 0);
    EXPECT_EQ(offsetOf(left), 0);
    EXPECT_EQ(offsetOf(right), 0);
}

TEST_F(GridListPagingTest, TheWheelPastTheEndOrTheTopTurnsThePageOncePerLoad)
{
    TestGridList* list = makeList(6, false);  // 30 rows of 34 in a body of 381
    MYUITableView* left = list->lTableV();
    MYUITableView* right = list->rTableV();
    const qreal end = 30 * 34 - 381;
    list->requests.clear();
    // Within the rows the wheel only scrolls them.
    wheel(list, 200, 200, -120);
    EXPECT_GT(offsetOf(right), 0);
    EXPECT_EQ(offsetOf(left), offsetOf(right));
    EXPECT_TRUE(list->requests.isEmpty());

    // At their end, over either table: the next page, held under the strip.
    left->setContentOffset(PointF(0, end));
    wheel(list, 40, 200, -120);
    EXPECT_EQ(list->requests, (QList<Request>{{0, 1, 0, 30, 30}}));
    EXPECT_EQ(list->flipPageType(), 2);
    EXPECT_EQ(offsetOf(left), end + 44);
    EXPECT_EQ(offsetOf(right), end + 44);
    EXPECT_EQ(list->bottomLVA()->topLabTxt()->text(), QStringLiteral("正在下载数据..."));
    // More turns while it loads ask for nothing more.
    wheel(list, 200, 200, -120);
    wheel(list, 40, 200, -120);
    EXPECT_EQ(list->requests.size(), 1);

    list->answer(list->requests.last());
    drain();
    ASSERT_EQ(offsetOf(left), 0);
    // At the top, towards it: the previous page.
    wheel(list, 200, 200, 120);
    EXPECT_EQ(list->requests.last(), (Request{0, 1, 0, 0, 30}));
    EXPECT_EQ(list->flipPageType(), 1);
    EXPECT_EQ(offsetOf(left), -44);
}

TEST_F(GridListPagingTest, ShortPagesTurnByAPullUpFromRest)
{
    // Ten rows of 40 do not fill a body of 445.
    TestGridList* list = makeList(6, true, 95, RectF(0, 0, 320, 480));
    list->requests.clear();
    pull(list, -92);
    EXPECT_EQ(list->requests, (QList<Request>{{0, 1, 0, 10, 10}}));
    EXPECT_EQ(list->flipPageType(), 2);
    EXPECT_EQ(offsetOf(list->lTableV()), 44);
    EXPECT_EQ(offsetOf(list->rTableV()), 44);
}

TEST_F(GridListPagingTest, ASinglePageHasNoStripsAndNoPageTurn)
{
    TestGridList* list = makeList(6, false, 30);
    EXPECT_TRUE(list->topLVA()->isHidden());
    EXPECT_TRUE(list->bottomLVA()->isHidden());
    list->requests.clear();
    pull(list, 120);
    const qreal end = 30 * 34 - 381;
    list->lTableV()->setContentOffset(PointF(0, end));
    pull(list, -120);
    EXPECT_TRUE(list->requests.isEmpty());
    EXPECT_EQ(list->flipPageType(), 0);
}

} // namespace

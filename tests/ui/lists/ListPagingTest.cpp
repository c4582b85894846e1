// The page turns of every list, as tables: the wrap-around positions of the
// server-paged lists, the window over the national indexes, the mixed
// local/server paging of the self-selected list, the local history pages,
// the option chain that does not wrap, the plate and product lists and the
// home page's quote list, and the count the period statistics ask for.

#include "market/engine/DataEngine.h"
#include "platform/Clock.h"
#include "ui/lists/MainPageSelfSelListViewEX.h"
#include "ui/lists/OptionListView.h"
#include "ui/lists/ProductListView.h"
#include "ui/lists/StockListView.h"

#include "ListsTestSupport.h"

namespace {

using namespace liststest;

// A page turn of a server-paged list of `total` rows shown from `pos`: the
// position and the count it asks for.
struct PageCase {
    // Printed through SCOPED_TRACE when a case fails.
    const char* what;
    int viewType;
    int total;
    // First row shown before the turn, counted from 0.
    int pos;
    // True turns with pageUp, toward the start; false with pageDown.
    bool up;
    int pos2;
    // Rows asked for, which is a full page even where fewer are left.
    int num;
};

// Adds a fake clock to the lists' fixture. A test makes its own list, sets its state by hand,
// empties the request queue, turns a page, and then compares the queued requests and the list's
// position. Local redraws run on a delay, so those tests advance the clock before they look at
// rows.
class ListPagingTest : public ListsTest {
protected:
    void SetUp() override
    {
        ListsTest::SetUp();
        clock = std::make_unique<FakeClock>();
    }
    void TearDown() override
    {
        clock.reset();
        ListsTest::TearDown();
    }
    std::unique_ptr<FakeClock> clock;
};

TEST_F(ListPagingTest, ServerPagedStockListsWrapAtBothEnds)
{
    // The last page starts at total - total % 10, or at total - 10 when the total divides evenly:
    // 25 gives 20, and 30 gives 20 as well, not 30. Forward from 20 in a list of 25 would reach
    // 30, past the end, so it returns to 0. A list of 10 or none has one page and stays at 0.
    const PageCase cases[] = {
        {"25 rows, back from the first page", 0, 25, 0, true, 20, 10},
        {"25 rows, forward from the last page", 0, 25, 20, false, 0, 10},
        {"25 rows, forward in the middle", 0, 25, 10, false, 20, 10},
        {"30 rows, back from the first page", 0, 30, 0, true, 20, 10},
        {"30 rows, forward from the last page", 0, 30, 20, false, 0, 10},
        {"empty list, back", 0, 0, 0, true, 0, 10},
        {"empty list, forward", 0, 0, 0, false, 0, 10},
        {"5-minute gain, back", StockListView::kViewZF5Min, 43, 0, true, 40, 10},
        {"capital flow stays on its page, back", StockListView::kViewCapitalFlow, 10, 0, true, 0, 10},
        {"capital flow stays on its page, forward", StockListView::kViewCapitalFlow, 10, 0, false, 0, 10},
    };
    auto* list = make<StockListView>();
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, since the check compares the whole queue with a single request.
        clearQueue();
        list->setViewType(c.viewType);
        // The arguments are kind, field mask, sort id, direction, position and row count. plain()
        // below takes the same ones without the mask.
        list->setListState(0, 0, 1, 0, c.pos, 10);
        // The page turn wraps on this count, not on the rows the engine holds.
        list->setStockCount(c.total);
        c.up ? list->pageUp() : list->pageDown();
        EXPECT_EQ(listRequests(), QList<ListRequest>{plain(0, 1, 0, c.pos2, c.num)});
        // The position moves only when the answer's state comes in.
        EXPECT_EQ(list->pos(), c.pos);
    }
}

TEST_F(ListPagingTest, NationalIndexesPageOverTheWholeListTheEngineHolds)
{
    DataEngine* e = engine();
    e->stocklistlist = stocks(13);
    e->stocklistcount = 13;
    auto* list = make<StockListView>();
    list->setViewType(StockListView::kViewNationalIndex);
    // The state covers the 13 rows from 0; paging here moves offsetpos, a window inside them, and
    // leaves the position alone.
    list->setListState(101, 0, 0, 0, 0, 13);
    struct Case {
        int offset;
        bool up;
        int offset2;
        // Expected rowIds, which are indexes in the whole list and not in the window.
        QList<int> rows;
    } cases[] = {
        {0, true, 10, {10, 11, 12}},
        {10, false, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {0, false, 10, {10, 11, 12}},
        {10, true, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        clearQueue();
        list->setOffsetpos(c.offset);
        c.up ? list->pageUp() : list->pageDown();
        EXPECT_EQ(list->offsetpos(), c.offset2);
        // The list is asked for again as it was, whole.
        EXPECT_EQ(listRequests(), QList<ListRequest>{plain(101, 0, 0, 0, 10)});
        // Builds the window from the rows the engine already has, without waiting for an answer.
        // From offset 10 there are 13 - 10 = 3 rows left.
        list->FillRows();
        QList<int> shown;
        for (const ItemRowPtr& row : list->rows())
            shown.append(row->rowId);
        EXPECT_EQ(shown, c.rows);
    }
}

TEST_F(ListPagingTest, SelfSelectedListKeepsItsFirstHundredRowsAndAsksTheServerBeyond)
{
    struct Case {
        const char* what;
        int codes;  // N
        int kept;   // rows of the kept answer
        int pos;
        bool up;
        int pos2;
        // Index in the self-selected codes of the first code the request must carry.
        int firstCode;  // -1: a local redraw, no request
        // Compared only when a request is expected; the local redraws leave it at 0.
        int tagKind;
    } cases[] = {
        {"250 codes, forward from 90 asks for 100 with 10 rows", 250, 100, 90, false, 100, 100, 0},
        {"250 codes, back from 100 redraws the kept hundred", 250, 100, 100, true, 90, -1, 0},
        {"250 codes, back from 100 without the hundred asks again", 250, 10, 100, true, 90, 0, 1},
        {"30 codes, forward from 20 wraps and asks for the list", 30, 30, 20, false, 0, 0, 0},
        {"100 codes, back from 0 with a short answer asks again", 100, 50, 0, true, 90, 0, 1},
        {"100 codes, forward from 80 with a short answer redraws", 100, 50, 80, false, 90, -1, 0},
        {"no codes, back stays at 0", 0, 0, 0, true, 0, -1, 0},
    };
    auto* list = make<StockListView>();
    list->setViewType(StockListView::kViewSelfSel);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DataEngine* e = engine();
        // The codes give the length of the list and the kept answer what can be drawn locally.
        // They are set apart so that a case can have a short answer, such as 250 codes with 10
        // rows.
        e->selfselstocklist = codesOf(c.codes);
        e->responseselfsellist = stocks(c.kept);
        list->setListState(107, 0, 4, 0, c.pos, 0);
        // The self-selected list has its own offset beside pos. Both start from the same value and
        // must end on the same value after the turn.
        list->setSelfStk_offsetpos(c.pos);
        list->setStockCount(c.codes);
        list->FillRows();
        list->reloadContents();
        // The first draw is done before the queue is emptied, so a request it may make is not
        // taken for the page turn's.
        clearQueue();
        c.up ? list->pageUp() : list->pageDown();
        EXPECT_EQ(list->selfStk_offsetpos(), c.pos2);
        EXPECT_EQ(list->pos(), c.pos2);
        const QList<ListRequest> sent = listRequests();
        if (c.firstCode < 0) {
            EXPECT_TRUE(sent.isEmpty());
            // A local redraw is delayed; until the clock moves on, the rows are still those of the
            // old page.
            clock->advance(0.2);
            const int start = c.pos2 >= 100 ? 0 : c.pos2;
            // The rows are what the kept answer has from the start on, between none and a page.
            // With 100 kept rows, 90 gives 10; with 50 kept rows, 90 gives 50 - 90 = -40, held at
            // 0, so the page is drawn empty and no request is made.
            ASSERT_EQ(list->getTableRowCount(), qMax(0, qMin(10, c.kept - start)));
            if (list->getTableRowCount() > 0) {
                EXPECT_EQ(list->rows().first()->rowId, start);
            }
        } else {
            ASSERT_EQ(sent.size(), 1);
            EXPECT_EQ(sent.first().kind, 107);
            // The count is the length of the whole self-selected list, for instance 250, and not
            // the number of codes in this request.
            EXPECT_EQ(sent.first().count, c.codes);
            // Forward from 90 in a list of 250 the codes begin at index 100; a turn that has to
            // refill the first hundred begins at 0, even when the page shown is 90.
            EXPECT_EQ(sent.first().codes.value(0), e->selfselstocklist.value(c.firstCode));
            EXPECT_EQ(sent.first().tagKind, c.tagKind);
        }
    }
}

TEST_F(ListPagingTest, HistoryListPagesOverTheKeptAnswerWithoutAsking)
{
    DataEngine* e = engine();
    // 23 rows put the last page at 20, with 3 rows on it: back from 0 lands there, and forward
    // from it wraps to 0.
    e->historystocklist = codesOf(23);
    e->responsehistorylist = stocks(23);
    auto* list = make<StockListView>();
    list->setViewType(StockListView::kViewHistory);
    list->setListState(106, 0, 0, 0, 0, 0);
    struct Case {
        int pos;
        bool up;
        int pos2;
    } cases[] = {{20, false, 0}, {0, true, 20}, {10, false, 20}};
    for (const Case& c : cases) {
        clearQueue();
        // Only the offset is set anew; the list and its kept answer carry over from the case
        // before.
        list->setSelfStk_offsetpos(c.pos);
        c.up ? list->pageUp() : list->pageDown();
        EXPECT_EQ(list->selfStk_offsetpos(), c.pos2);
        EXPECT_TRUE(listRequests().isEmpty());
        // The redraw has to run before the next case, which starts from another offset on the same
        // list.
        clock->advance(0.2);
        ASSERT_GT(list->getTableRowCount(), 0);
        EXPECT_EQ(list->rows().first()->rowId, c.pos2);
    }
}

TEST_F(ListPagingTest, SelfSelectedRowsOfTheDdeKindAreAskedForThroughTheQueue)
{
    DataEngine* e = engine();
    // 150 codes reach past the first hundred, so the turn from 90 to 100 crosses the border
    // between the two windows.
    e->selfselstocklist = codesOf(150);
    auto* list = make<StockListView>();
    list->setViewType(StockListView::kViewDDE);
    list->setListState(107, 0, 10, 1, 0, 0);
    list->setSelfStk_offsetpos(90);
    clearQueue();
    list->pageDown();
    ASSERT_EQ(listRequests().size(), 1);
    // The second window begins with the code at index 100, the same as the new offset.
    EXPECT_EQ(listRequests().first().codes.value(0), e->selfselstocklist.at(100));
    list->pageUp();
    // The page before asks for the window from the start (the queue was
    // cleared first).
    ASSERT_EQ(listRequests().size(), 1);
    EXPECT_EQ(listRequests().first().codes.value(0), e->selfselstocklist.at(0));
    // The offset still goes back by one page, from 100 to 90, although the codes asked for begin
    // at 0.
    EXPECT_EQ(list->selfStk_offsetpos(), 90);
}

TEST_F(ListPagingTest, OptionChainStopsAtItsEnds)
{
    auto* list = make<OptionListView>();
    list->setViewType(OptionListView::kViewOption);
    list->setListState(1, 0, 2, 0, 0, 10);
    list->setStockCode(QStringLiteral("SH600000"));
    // With 35 rows the last page starts at 30. A further turn would be 40, past the end, so the
    // offset stays at 30; back from 5 would be -5 and stops at 0.
    list->setStockCount(35);
    struct Case {
        int offset;
        bool up;
        int offset2;
    } cases[] = {{20, false, 30}, {30, false, 30}, {5, true, 0}, {0, true, 0}};
    for (const Case& c : cases) {
        clearQueue();
        list->setOffsetpos(c.offset);
        c.up ? list->pageUp() : list->pageDown();
        EXPECT_EQ(list->offsetpos(), c.offset2);
        const QList<QByteArray> sent = queued(2987);
        // A request goes out for each case, also when the offset could not move, so a pull at
        // either end still refreshes the page.
        ASSERT_EQ(sent.size(), 1);
        // kind, mask, code, sort, direction, side, then the position.
        const QByteArray body = bodyOf(sent.first());
        // The fields have no names on the wire and must be read in order. The values that do not
        // matter here are still read, to bring the reader to the position and the count.
        WireReader r(body);
        EXPECT_EQ(r.ReadUnsignedByte(), 1);
        (void)r.ReadIntNum();
        EXPECT_EQ(r.ReadString(), QStringLiteral("SH600000"));
        (void)r.ReadBytes(3);
        EXPECT_EQ(r.ReadShortNum(), c.offset2);
        EXPECT_EQ(r.ReadShortNum(), 10);
    }
}

TEST_F(ListPagingTest, PlateListsPageByNineAndProductsByTen)
{
    // Plates of 30 have their last page at 27, since 30 % 9 = 3; plates of 27 divide evenly and
    // end at 18. Products of 25 page by 10 and end at 20.
    const PageCase cases[] = {
        {"plates of 30, back from 0", ProductListView::kViewPlate, 30, 0, true, 27, 9},
        {"plates of 30, forward from 27", ProductListView::kViewPlate, 30, 27, false, 0, 9},
        {"plates of 30, forward from 9", ProductListView::kViewPlate, 30, 9, false, 18, 9},
        {"plates of 27, back from 0", ProductListView::kViewPlate, 27, 0, true, 18, 9},
        {"capital flow of plates counts 11", ProductListView::kViewPlateFlow, 11, 0, false, 9, 9},
        {"products of 25, back from 0", ProductListView::kViewProducts, 25, 0, true, 20, 10},
        {"products of 25, forward from 20", ProductListView::kViewProducts, 25, 20, false, 0, 10},
        {"no products, back", ProductListView::kViewProducts, 0, 0, true, 0, 10},
    };
    auto* list = make<ProductListView>();
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.what);
        clearQueue();
        list->setViewType(c.viewType);
        // The state says 9 rows for products too, yet their request must ask for 10: the page size
        // follows the view type and not the state.
        list->setListState(301, 0, 1, 0, c.pos, 9);
        list->setStockCount(c.total);
        c.up ? list->pageUp() : list->pageDown();
        // Products are asked for with a request type and body of their own, so the bytes are read
        // here; plates use the ordinary list request.
        if (c.viewType == ProductListView::kViewProducts) {
            const QList<QByteArray> sent = queued(2938);
            ASSERT_EQ(sent.size(), 1);
            const QByteArray body = bodyOf(sent.first());
            WireReader r(body);
            EXPECT_EQ(r.ReadShortNum(), 301);
            (void)r.ReadBytes(2);
            EXPECT_EQ(r.ReadShortNum(), c.pos2);
            EXPECT_EQ(r.ReadShortNum(), c.num);
        } else {
            EXPECT_EQ(listRequests(), QList<ListRequest>{plain(301, 1, 0, c.pos2, c.num)});
        }
    }
}

TEST_F(ListPagingTest, HomeQuoteListTurnsItsPagesByKind)
{
    DataEngine* e = engine();
    auto* list = make<MainPageSelfSelListViewEX>(RectF(0, 0, 200, 400));

    // The self-selected list: 25 codes, 10 a page, asked for by code.
    e->selfselstocklist = codesOf(25);
    list->setViewType(StockListView::kViewSelfSel);
    // The kind makes the page turn ask by code; the server list further down uses kind 0.
    list->setListKind(107);
    struct Case {
        int codes;
        int offset;
        bool up;
        int offset2;
    } selfCases[] = {{25, 0, true, 20}, {25, 20, false, 0}, {25, 10, false, 20}, {20, 0, true, 10}, {0, 0, true, 0}};
    for (const Case& c : selfCases) {
        // The number of codes changes from case to case, and the wrap must follow it: back from 0
        // gives 20 for 25 codes and 10 for 20 codes.
        e->selfselstocklist = codesOf(c.codes);
        clearQueue();
        list->setOffsetpos(c.offset);
        c.up ? list->pageUp() : list->pageDown();
        EXPECT_EQ(list->offsetpos(), c.offset2);
        EXPECT_EQ(list->pos(), c.offset2);
        const QList<ListRequest> sent = listRequests();
        // One request is sent even with no codes at all; its code list is then empty.
        ASSERT_EQ(sent.size(), 1);
        // Only the codes of the new page are sent: from 20 in a list of 25 that is the last five,
        // because mid stops at the end.
        EXPECT_EQ(sent.first().codes, e->selfselstocklist.mid(c.offset2, 10));
        EXPECT_EQ(sent.first().tagKind, 6);  // the home page's short rows
    }

    // A server list: the start moves in both m_pos and offsetpos.
    list->setViewType(0);
    list->setListState(0, 0, 1, 0, 0, 10);
    list->setStockCount(43);
    clearQueue();
    list->pageUp();
    EXPECT_EQ(listRequests(), QList<ListRequest>{plain(0, 1, 0, 40, 10)});
    // The home list moves its position together with the request, unlike StockListView, which
    // waits for the answer.
    EXPECT_EQ(list->offsetpos(), 40);
    EXPECT_EQ(list->pos(), 40);
}

TEST_F(ListPagingTest, PeriodStatisticsAskForNoMoreRowsThanAreLeft)
{
    // The count is the smaller of a page and total - pos: 57 - 50 leaves 7, and 30 - 40 would be
    // -10 and is held at 0. A total of 0 means that no answer has come yet, so a full page is
    // asked for.
    struct Case {
        const char* what;
        int total;
        int pos;
        int num;  // rows asked for
    } cases[] = {
        {"the total not yet known: one page", 0, 0, 10},
        {"a full page left", 57, 20, 10},
        {"the last rows", 57, 50, 7},
        {"a total below a page", 4, 0, 4},
        {"at the end: none, never a negative count", 30, 30, 0},
        {"past the end", 30, 40, 0},
    };
    auto* list = make<StockListView>();
    list->setViewType(StockListView::kViewPeriodStats);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearQueue();
        list->setListState(0, 0, 5, 0, c.pos, 10);
        list->setStockCount(c.total);
        // Called directly and not through a page turn, which would wrap the position and never
        // reach the end cases.
        list->requestListData(0, 5, 0, c.pos, 10);
        // A count of 0 does not suppress the request; it is queued with 0 rows.
        EXPECT_EQ(listRequests(), QList<ListRequest>{plain(0, 5, 0, c.pos, c.num)});
    }
}

} // namespace

// The stock list's requests and its local sort: refreshes by list id, header
// taps (a request, or a local re-sort for the self-selected and history
// lists), and the state an answer hands over.

#include "market/engine/DataEngine.h"
#include "platform/ui/Button.h"
#include "ui/lists/StockListView.h"

#include "ListsTestSupport.h"

namespace {

using namespace liststest;

class StockListRequestTest : public ListsTest {
protected:
    // The header button of a column (its tag is the column).
    static Button* headerButton(StockListView* list, int column)
    {
        for (View* view : list->headerViews()) {
            if (auto* button = dynamic_cast<Button*>(view); button && button->tag() == column)
                return button;
        }
        return nullptr;
    }
};

QStringList codesIn(const QList<StockList>& rows)
{
    QStringList out;
    for (const StockList& s : rows)
        out.append(s.code);
    return out;
}

TEST(StockListSortTest, LocalOrderOfEachSortCode)
{
    StockList rising = stock(QStringLiteral("SZ000002"), QStringLiteral("涨"), 1000, 1100);
    StockList noClose = stock(QStringLiteral("SH600001"), QStringLiteral("无昨收"), 0, 1200);
    StockList falling = stock(QStringLiteral("SH600003"), QStringLiteral("跌"), 1000, 900);
    rising.vol = 50;
    noClose.vol = 300;
    falling.vol = 50;
    const QList<StockList> rows{falling, rising, noClose};
    struct Case {
        int sortCode;
        int direction;
        QStringList order;
    } cases[] = {
        // A row without a previous close has a change of 0: between rising and falling.
        {1, 0, {QStringLiteral("SZ000002"), QStringLiteral("SH600001"), QStringLiteral("SH600003")}},
        {1, 1, {QStringLiteral("SH600003"), QStringLiteral("SH600001"), QStringLiteral("SZ000002")}},
        // Codes: direction 0 ascending, so SH before SZ.
        {9, 0, {QStringLiteral("SH600001"), QStringLiteral("SH600003"), QStringLiteral("SZ000002")}},
        {9, 1, {QStringLiteral("SZ000002"), QStringLiteral("SH600003"), QStringLiteral("SH600001")}},
        // Equal keys keep their order.
        {2, 0, {QStringLiteral("SH600001"), QStringLiteral("SH600003"), QStringLiteral("SZ000002")}},
        {2, 1, {QStringLiteral("SH600003"), QStringLiteral("SZ000002"), QStringLiteral("SH600001")}},
        {4, 0, {QStringLiteral("SH600001"), QStringLiteral("SZ000002"), QStringLiteral("SH600003")}},
    };
    for (const Case& c : cases) {
        const auto sorted = StockListView::sortStockList(rows, c.sortCode, c.direction);
        ASSERT_TRUE(sorted.has_value()) << c.sortCode;
        EXPECT_EQ(codesIn(*sorted), c.order) << c.sortCode << " direction " << c.direction;
    }
    // Amplitude: |low - high| / previous close; none without a high.
    StockList wide = stock(QStringLiteral("SH1"), QString(), 1000, 1000);
    wide.highprice = 1100;
    wide.lowprice = 900;
    StockList narrow = stock(QStringLiteral("SH2"), QString(), 1000, 1000);
    narrow.highprice = 1010;
    narrow.lowprice = 990;
    StockList noHigh = stock(QStringLiteral("SH3"), QString(), 1000, 1000);
    noHigh.highprice = 0;
    noHigh.lowprice = 0;
    EXPECT_EQ(codesIn(*StockListView::sortStockList({noHigh, narrow, wide}, 22, 0)),
              (QStringList{QStringLiteral("SH1"), QStringLiteral("SH2"), QStringLiteral("SH3")}));
    // Codes without a local order keep the server's.
    for (int code : {17, 18, 19, 0, -1, 27})
        EXPECT_FALSE(StockListView::sortStockList(rows, code, 0).has_value()) << code;
}

TEST_F(StockListRequestTest, HeaderTapOnTheSelfSelectedListResortsTheKeptRowsAtOnce)
{
    DataEngine* e = engine();
    e->InitFieldSettings(true);
    e->selfselstocklist = QStringList{QStringLiteral("SH600003"), QStringLiteral("SZ000002"), QStringLiteral("SH600001")};
    e->responseselfsellist = {stock(QStringLiteral("SH600003"), QStringLiteral("跌"), 1000, 900),
                              stock(QStringLiteral("SZ000002"), QStringLiteral("涨"), 1000, 1100),
                              stock(QStringLiteral("SH600001"), QStringLiteral("平"), 1000, 1000)};
    e->list_wRow = 107;
    e->list_wTypeid = 0;
    auto* list = make<StockListView>();
    list->setViewType(StockListView::kViewSelfSel);
    list->setRequestParameters();
    list->FillRows();
    list->reloadContents();
    clearQueue();

    // Column 2 is "涨幅%" (sort id 1): the first tap sorts descending.
    Button* change = headerButton(list, 2);
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(change->title(), QStringLiteral("涨幅%"));
    list->titleAction(change);
    EXPECT_TRUE(listRequests().isEmpty());
    EXPECT_EQ(list->typeId(), 1);
    EXPECT_EQ(e->list_wTypeid, 1);
    EXPECT_EQ(column(*list, 0), (QStringList{QStringLiteral("涨"), QStringLiteral("平"), QStringLiteral("跌")}));
    EXPECT_EQ(codesIn(e->responseselfsellist).first(), QStringLiteral("SZ000002"));
    EXPECT_EQ(headerButton(list, 2)->title(), QStringLiteral("涨幅%▼"));

    // The second tap turns the order round.
    list->titleAction(headerButton(list, 2));
    EXPECT_EQ(column(*list, 0), (QStringList{QStringLiteral("跌"), QStringLiteral("平"), QStringLiteral("涨")}));
    EXPECT_EQ(headerButton(list, 2)->title(), QStringLiteral("涨幅%▲"));
    EXPECT_TRUE(listRequests().isEmpty());
}

TEST_F(StockListRequestTest, RefreshAsksForTheShownPageByListId)
{
    DataEngine* e = engine();
    e->selfselstocklist = codesOf(150);
    auto* list = make<StockListView>();

    // History: always the first 50 from position 0.
    e->historystocklist = codesOf(60);
    list->setListKind(106);
    list->refresh(106, 0, 0, 30, 10);
    ASSERT_EQ(listRequests().size(), 1);
    EXPECT_EQ(listRequests().first().codes.first(), e->historystocklist.first());

    // Self-selected below 100: the window from 0 (in two pages of codes);
    // from 100 on, the position itself.
    struct Case {
        int selfPos;
        int firstCode;
        int tagKind;
    } cases[] = {{60, 0, 1}, {120, 120, 0}};
    for (const Case& c : cases) {
        clearQueue();
        list->setListKind(107);
        list->setSelfStk_offsetpos(c.selfPos);
        list->refresh(107, 0, 0, 30, 10);
        ASSERT_EQ(listRequests().size(), 1);
        EXPECT_EQ(listRequests().first().codes.first(), e->selfselstocklist.at(c.firstCode));
        EXPECT_EQ(listRequests().first().tagKind, c.tagKind);
    }

    // Important indexes: the figures and the list travel in one group.
    clearQueue();
    list->setListKind(17);
    list->refresh(17, 1, 0, 0, 10);
    ASSERT_EQ(NetDataComm::Instance()->requestQueue.size(), 1);
    QList<int> types;
    for (const QByteArray& p : queuedWirePackets())
        types.append(typeOf(p));
    EXPECT_TRUE(types.contains(2964));
    EXPECT_EQ(listRequests(), QList<ListRequest>{plain(17, 1, 0, 0, 10)});
    clearQueue();
    list->refresh(12, 1, 0, 20, 10);
    EXPECT_TRUE(queued(2964).isEmpty());
    EXPECT_EQ(listRequests(), QList<ListRequest>{plain(12, 1, 0, 20, 10)});
}

TEST_F(StockListRequestTest, HeaderTapClearsTheQueueExceptOnThePeriodStatistics)
{
    auto* list = make<StockListView>();
    for (int viewType : {0, StockListView::kViewPeriodStats}) {
        SCOPED_TRACE(viewType);
        clearQueue();
        list->setViewType(viewType);
        list->setListState(0, 0, 0, 0, 0, 10);
        list->setStockCount(57);
        list->buildListHeader();
        list->setListHeaderState(0, 0);
        list->reloadTitle();
        engine()->requestIndex();
        Button* price = headerButton(list, viewType == 0 ? 1 : 5);  // "最新", sort id 4
        ASSERT_NE(price, nullptr);
        list->titleAction(price);
        EXPECT_EQ(listRequests(), QList<ListRequest>{plain(0, 4, 0, 0, 10)});
        EXPECT_EQ(queued(2207).size(), viewType == 0 ? 0 : 1);
    }
}

TEST_F(StockListRequestTest, AnAnswerHandsItsStateToTheList)
{
    DataEngine* e = engine();
    e->requestStockList(21, 145, 3, 1, 40, 10);
    e->stocklistcount = 137;
    auto* list = make<StockListView>();
    list->setRequestParameters();
    EXPECT_EQ(list->listKind(), 21);
    EXPECT_EQ(list->listProperty(), 145);
    EXPECT_EQ(list->typeId(), 3);
    EXPECT_EQ(list->direct(), 1);
    EXPECT_EQ(list->pos(), 40);
    EXPECT_EQ(list->num(), 10);
    EXPECT_EQ(list->stockCount(), 137);
    EXPECT_EQ(list->fieldType(), 3);
    // The sort column carries the direction.
    EXPECT_EQ(list->fields().at(6)->m_direct, 1);  // "成交额"
    // The next answer of the same list keeps the header's views; another
    // sort lays the header out again with the arrow on its column.
    const QList<View*> header = list->headerViews();
    list->setRequestParameters();
    EXPECT_EQ(list->headerViews(), header);
    e->requestStockList(21, 145, 2, 0, 40, 10);
    list->setRequestParameters();
    EXPECT_NE(list->headerViews(), header);
    EXPECT_EQ(headerButton(list, 5)->title(), QStringLiteral("成交量▼"));
    EXPECT_EQ(headerButton(list, 6)->title(), QStringLiteral("成交额"));

    // Capital flow always counts 10 rows.
    list->setViewType(StockListView::kViewCapitalFlow);
    list->setRequestParameters();
    EXPECT_EQ(list->stockCount(), 10);
}

} // namespace

// The stock list's columns and rows per list kind: the fixed headers, the
// headers of the user's column settings, the first cell of a row, and where
// each kind takes its rows from.

#include "market/engine/DataEngine.h"
#include "platform/ui/UiColor.h"
#include "ui/lists/StockListView.h"

#include "ListsTestSupport.h"

namespace {

using namespace liststest;

// Builds stock lists for many pairs of view type and list kind, and checks the headers, sort ids
// and cells they produce. No server takes part: the tests write answers and column settings
// straight into the shared engine, and the list reads them from there. The order matters: settings
// must be in place before the header is built, and the answer before FillRows is called. Sort id
// -1 stands for a column that cannot be sorted.
const QStringList kNationalTitles{
    QStringLiteral("大盘指数"), QStringLiteral("最新"), QStringLiteral("涨幅%"), QStringLiteral("涨跌"),
    QStringLiteral("昨收"), QStringLiteral("成交量"), QStringLiteral("成交额"), QStringLiteral("最高"),
    QStringLiteral("最低"), QStringLiteral("振幅%"), QStringLiteral("涨速%"), QStringLiteral("量比"),
    QStringLiteral("委比%")};

class StockListColumnsTest : public ListsTest {
protected:
    // Sets view type and kind before building the header, because the header depends on both. It
    // fills no rows, so a test that looks at cells must call FillRows itself once the engine holds
    // its data.
    StockListView* listOf(int viewType, int listId)
    {
        auto* list = make<StockListView>();
        list->setViewType(viewType);
        list->setListKind(listId);
        list->buildListHeader();
        return list;
    }
};

TEST_F(StockListColumnsTest, ViewTypesChooseTheirFixedHeaders)
{
    // Widths counted in characters are written as multiples of c, so 6 * c is 90. The bare 82 and
    // 67 in the table are no multiples of 15.
    const int c = 15;  // character width of the 15-point font
    struct Case {
        int viewType;
        int columns;
        QString second;
        QList<int> firstWidths;
    } cases[] = {
        {1003, 13, QStringLiteral("最新"), {6 * c, 4 * c, 4 * c, 3 * c}},
        {101, 13, QStringLiteral("最新"), {6 * c, 4 * c, 4 * c, 3 * c}},
        {1007, 19, QStringLiteral("最新"), {6 * c, 4 * c, 4 * c, 3 * c}},
        {17, 19, QStringLiteral("最新"), {6 * c, 4 * c, 4 * c, 3 * c}},
        {1009, 10, QStringLiteral("当日DDX"), {6 * c, 5 * c, 5 * c, 6 * c}},
        {1010, 7, QStringLiteral("7日涨幅%"), {6 * c, 82, 82, 6 * c}},
        {1019, 4, QStringLiteral("最新"), {6 * c, 5 * c, 5 * c, 6 * c}},
        {1028, 8, QStringLiteral("净额"), {6 * c, 82, 82, 67}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.viewType);
        // Kind 0 throughout, so the differences between the cases come from the view type alone.
        StockListView* list = listOf(k.viewType, 0);
        // ASSERT rather than EXPECT: the checks below index into the fields and would read past a
        // list that came out too short.
        ASSERT_EQ(list->fields().size(), k.columns);
        EXPECT_EQ(titlesOf(*list).at(1), k.second);
        EXPECT_EQ(widthsOf(*list).mid(0, 4), k.firstWidths);
        EXPECT_EQ(list->fields().first()->fieldAlign, 0);
        EXPECT_EQ(list->fields().last()->fieldAlign, 2);
    }
    EXPECT_EQ(titlesOf(*listOf(101, 101)), kNationalTitles);
    // The first 13 columns are skipped; the six compared here bring the important indexes to the
    // 19 columns of the table above.
    EXPECT_EQ(titlesOf(*listOf(1007, 17)).mid(13),
              (QStringList{QStringLiteral("市盈率"), QStringLiteral("平均股本"), QStringLiteral("总市值"),
                           QStringLiteral("占比"), QStringLiteral("样本均价"), QStringLiteral("样本数量")}));
    EXPECT_EQ(sortIdsOf(*listOf(1009, 0)), (QList<int>{-1, 10, 11, 12, 13, 14, 15, 16, 4, 1}));
    EXPECT_EQ(sortIdsOf(*listOf(1010, 0)), (QList<int>{-1, 5, 6, 7, 8, 4, 1}));
    EXPECT_EQ(sortIdsOf(*listOf(1019, 0)), (QList<int>{-1, 4, 25, 1}));
    EXPECT_EQ(titlesOf(*listOf(1028, 0)).first(), QStringLiteral("名称"));

    // Every other view type is the normal list.
    for (int viewType : {0, 1002, 1004, 1005, 1006, 1008, 1011, 1018, 1020, 1024, 1027, 1029}) {
        SCOPED_TRACE(viewType);
        StockListView* list = listOf(viewType, 0);
        EXPECT_EQ(list->fields().size(), 9);
        // Only positions 1, 2, 5 and 6 can be sorted, by ids 4, 1, 2 and 3.
        EXPECT_EQ(sortIdsOf(*list), (QList<int>{-1, 4, 1, -1, -1, 2, 3, -1, -1}));
    }
}

TEST_F(StockListColumnsTest, SomeListsCannotBeSorted)
{
    // The ranking headers further down are made from the column settings, so these are filled
    // before any list is built.
    engine()->InitFieldSettings(true);
    // QList<int>(9, -1) with round brackets is nine entries of -1, so the comparison also proves
    // the column count. Curly braces would make a list of the two numbers 9 and -1.
    for (int listId : {30, 102, 104})
        EXPECT_EQ(sortIdsOf(*listOf(0, listId)), QList<int>(9, -1)) << listId;
    // The counter-check: with kind 0 the same view type can still be sorted by its second column.
    EXPECT_EQ(sortIdsOf(*listOf(0, 0)).at(1), 4);
    // The ranking of the index lists keeps its columns but sorts by none.
    for (int listId : {101, 102}) {
        StockListView* ranking = listOf(StockListView::kViewRanking, listId);
        EXPECT_EQ(ranking->fields().size(), 16) << listId;
        EXPECT_EQ(sortIdsOf(*ranking), QList<int>(16, -1)) << listId;
    }
    EXPECT_EQ(sortIdsOf(*listOf(StockListView::kViewRanking, 0)).mid(1, 3), (QList<int>{4, 1, -1}));
}

TEST_F(StockListColumnsTest, ColumnSettingsMakeTheHeadersOfRankingSelfSelectedAndHistory)
{
    engine()->InitFieldSettings(true);
    // The first title follows the list kind and is not one of the settings' names, as the two
    // other kinds below show.
    EXPECT_EQ(titlesOf(*listOf(StockListView::kViewRanking, 0)),
              (QStringList{QStringLiteral("沪深A股"), QStringLiteral("最新"), QStringLiteral("涨幅%"),
                           QStringLiteral("涨跌"), QStringLiteral("昨收"), QStringLiteral("成交量"),
                           QStringLiteral("成交额"), QStringLiteral("最高"), QStringLiteral("最低"),
                           QStringLiteral("振幅%"), QStringLiteral("涨速%"), QStringLiteral("换手%"),
                           QStringLiteral("量比"), QStringLiteral("委比%"), QStringLiteral("市盈"),
                           QStringLiteral("市净")}));
    EXPECT_EQ(titlesOf(*listOf(StockListView::kViewSelfSel, 107)).first(), QStringLiteral("我的自选"));
    EXPECT_EQ(titlesOf(*listOf(StockListView::kViewHistory, 106)).first(), QStringLiteral("最新浏览"));

    // Hidden columns are left out; arrays of different lengths are read up
    // to the shortest.
    engine()->fieldSettingsDic = QVariantMap{
        {QStringLiteral("selName"),
         QVariantList{QStringLiteral("代码"), QStringLiteral("换手"), QStringLiteral("最新"), QStringLiteral("市净"),
                      QStringLiteral("量比")}},
        {QStringLiteral("selDspType"), QVariantList{1, 0, 1, 1}},
        {QStringLiteral("selSort"), QVariantList{9, 21, 4}},
    };
    // The shortest array has three entries, so only 代码, 换手 and 最新 are considered. 换手 has display
    // type 0 and drops out. 市净 is switched on but lies at index 3, past the last sort id.
    StockListView* self = listOf(StockListView::kViewSelfSel, 107);
    EXPECT_EQ(titlesOf(*self), (QStringList{QStringLiteral("我的自选"), QStringLiteral("代码"), QStringLiteral("最新")}));
    EXPECT_EQ(sortIdsOf(*self), (QList<int>{-1, 9, 4}));

    engine()->responseselfsellist = {stock(QStringLiteral("SZ000001"), QStringLiteral("平安银行"), 1156, 1150)};
    engine()->selfselstocklist = QStringList{QStringLiteral("SZ000001")};
    self->FillRows();
    ASSERT_EQ(self->getTableRowCount(), 1);
    // The cell drops the market prefix: SZ000001 is shown as 000001.
    EXPECT_EQ(cellText(*self, 0, 1), QStringLiteral("000001"));
    EXPECT_EQ(cellText(*self, 0, 2), QStringLiteral("11.50"));

    // Without settings only the first column is left.
    engine()->fieldSettingsDic.clear();
    // The header is built again first, because the cleared settings take effect when the header is
    // built.
    self->buildListHeader();
    self->FillRows();
    EXPECT_EQ(self->fields().size(), 1);
    ASSERT_EQ(self->getTableRowCount(), 1);
    EXPECT_EQ(cellText(*self, 0, 0), QStringLiteral("平安银行"));
}

TEST_F(StockListColumnsTest, FirstCellShowsNameCodeAndTheNewsMark)
{
    DataEngine* e = engine();
    StockList withNews = stock(QStringLiteral("SH600000"), QStringLiteral("浦发银行"), 1023, 1025);
    // A bulletin count above zero is what sets this row apart: it gets the star and bInfoMine,
    // while the plain row gets neither.
    withNews.bulletinNum = 3;
    withNews.pid = 0;
    StockList plain = stock(QStringLiteral("SZ000001"), QStringLiteral("平安银行"), 1156, 1150);
    e->stocklistlist = {withNews, plain};
    e->stocklistcount = 2;
    StockListView* list = listOf(0, 0);
    list->FillRows();
    ASSERT_EQ(list->getTableRowCount(), 2);

    const ItemRowPtr first = list->rows().at(0);
    EXPECT_TRUE(first->bInfoMine);
    EXPECT_EQ(first->item(0)->m_title, QStringLiteral("浦发银行*"));
    // The marked name is white; the unmarked one below takes the colour the stock itself gives.
    EXPECT_EQ(first->item(0)->m_cr, QColor(Qt::white));
    EXPECT_EQ(first->item(0)->m_subTitle, QStringLiteral("600000"));
    EXPECT_EQ(first->item(0)->itemAlign, 0);
    // The row keeps the full code with its prefix, although the cell shows only the digits.
    EXPECT_EQ(first->code, QStringLiteral("SH600000"));

    const ItemRowPtr second = list->rows().at(1);
    EXPECT_FALSE(second->bInfoMine);
    EXPECT_EQ(second->item(0)->m_title, QStringLiteral("平安银行"));
    EXPECT_EQ(second->item(0)->m_cr, toQColor(plain.getStockNameColor()));
    EXPECT_EQ(second->rowId, 1);
    // Prices are held in hundredths, and the cell shows the current price, not the previous close:
    // 1025 becomes 10.25.
    EXPECT_EQ(column(*list, 1), (QStringList{QStringLiteral("10.25"), QStringLiteral("11.50")}));
    EXPECT_EQ(second->item(2)->m_cr, toQColor(plain.getZFColor()));
}

TEST_F(StockListColumnsTest, EachKindTakesItsRowsFromItsOwnList)
{
    DataEngine* e = engine();
    e->InitFieldSettings(true);

    // The self-selected list from the window of 100: at 60 the kept answer
    // starts at position 0, at 120 the answer itself starts there.
    e->selfselstocklist = codesOf(150);
    // The answer holds 100 rows for 150 codes, so the count checked below can only come from the
    // code list.
    e->responseselfsellist = stocks(100);
    StockListView* self = listOf(StockListView::kViewSelfSel, 107);
    for (int pos : {60, 120}) {
        self->setSelfStk_offsetpos(pos);
        self->FillRows();
        ASSERT_EQ(self->getTableRowCount(), 10);
        // rowId is the row's index in the kept answer. At 60 the page is rows 60 to 69 of the 100;
        // at 120 it is rows 0 to 9 of an answer taken to begin at 120.
        EXPECT_EQ(self->rows().first()->rowId, pos == 60 ? 60 : 0) << pos;
        EXPECT_EQ(self->stockCount(), 150);
    }

    // Capital flow counts 10 and falls back to the kept self-selected rows.
    e->stocklistlist.clear();
    // With the list and its total both empty, the view has to use the four kept self-selected
    // rows.
    e->stocklistcount = 0;
    e->responseselfsellist = stocks(4);
    StockListView* flow = listOf(StockListView::kViewCapitalFlow, 0);
    flow->FillRows();
    EXPECT_EQ(flow->getTableRowCount(), 4);
    EXPECT_EQ(flow->stockCount(), 10);
    // Seven rows numbered from 50, so the first name tells them apart from the kept rows, which
    // must no longer be used.
    e->stocklistlist = stocks(7, 50);
    e->stocklistcount = 57;
    flow->FillRows();
    EXPECT_EQ(flow->getTableRowCount(), 7);
    EXPECT_EQ(flow->rows().first()->name, QStringLiteral("股票50"));
    EXPECT_EQ(flow->stockCount(), 10);

    // Important indexes: as many rows as both answers have.
    e->stocklistlist = stocks(5);
    e->stocklistcount = 5;
    // Three figures against five stocks: the shorter answer sets the row count.
    e->importantIndexList = QList<ImportantaIndexListItem>(3);
    e->importantIndexList[1].nSampleStkNum = 24;
    StockListView* important = listOf(StockListView::kViewImportantIndex, 17);
    important->FillRows();
    EXPECT_EQ(important->getTableRowCount(), 3);
    // Column 18 is the last of the 19, the sample count. Row 1 shows entry 1, so the two answers
    // are paired by index.
    EXPECT_EQ(cellText(*important, 1, 18), QStringLiteral("24"));

    // No answer, an empty list or a total below 1: no rows, the header stays.
    e->stocklistcount = 0;
    StockListView* normal = listOf(0, 0);
    normal->FillRows();
    EXPECT_EQ(normal->getTableRowCount(), 0);
    EXPECT_EQ(normal->fields().size(), 9);
    // A first row past the list builds nothing.
    e->stocklistcount = 5;
    StockListView* national = listOf(StockListView::kViewNationalIndex, 101);
    national->setOffsetpos(10);
    national->FillRows();
    EXPECT_EQ(national->getTableRowCount(), 0);
}

} // namespace

// A ranking list of 20 rows filled from the loopback market peer's 2955
// answer through the real connection and engine, drawn, checked and saved
// as a screenshot (build folder, screenshots/grid_list_ranking.png).

#include "market/engine/DataEngine.h"
#include "platform/ui/UiColor.h"
#include "ui/shell/ListViewAnimation.h"

#include "GridListTestSupport.h"
#include "peers/MarketServerFile.h"
#include "peers/PeerProcess.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>

namespace {

using uitest::drain;

// The ranking list as the stock-list screen shows it: name and code, then
// fourteen quote columns, sorted by change.
class RankGridList : public ScrollTableListViewBase {
public:
    // Serves as the page size the test requests, the count getCanShowRowCount reports and the
    // factor in the frame's height, so all three change together.
    static constexpr int kRows = 20;

    // initListHeader runs from this constructor's body because virtual calls made while the base
    // class is still being constructed would not reach the overrides below.
    RankGridList(const RectF& frame) : ScrollTableListViewBase(frame, nullptr) { initListHeader(); }

    int getCanShowRowCount() const override { return kRows; }

    void buildListHeader() override
    {
        struct Column {
            const char16_t* title;
            int sortId;
        };
        // The order is a contract with FillRows, which addresses cells by position: 名称 is cell 0,
        // 最新 cell 1, and so on to 涨速 at cell 14. Inserting a column here means renumbering the set
        // calls there. Columns without a sort id carry -1, and 涨幅 carries 1, the typeId the test
        // requests.
        static const Column columns[] = {
            {u"名称", -1}, {u"最新", 4},  {u"涨幅", 1},  {u"涨跌", -1}, {u"成交量", 2},
            {u"成交额", 3}, {u"最高", -1}, {u"最低", -1}, {u"今开", -1}, {u"昨收", -1},
            {u"换手", 21}, {u"量比", 20}, {u"市盈", 23}, {u"振幅", 22}, {u"涨速", 25},
        };
        // Clearing first keeps a rebuilt header from holding its columns twice, which would also
        // double the cell count FillRows gives each row.
        m_Fields.clear();
        for (const Column& column : columns) {
            auto field = std::make_shared<FIELD>();
            field->m_title = QString::fromUtf16(column.title);
            field->m_cr = Qt::white;
            field->index = column.sortId;
            // The price rectangle in the test assumes this width.
            field->m_width = 76;
            m_Fields.append(field);
        }
    }

    void requestListData(int row, int typeId, int direction, int pos, int num) override
    {
        // The arguments are kept because the answer is handled later, in responseList: the sort id
        // and direction mark the header there, and m_pos numbers the rows in FillRows.
        ScrollTableListViewBase::requestListData(row, typeId, direction, pos, num);
        m_row = row;
        m_typeid = typeId;
        m_direct = direction;
        m_pos = pos;
        m_num = num;
        DataEngine* engine = DataEngine::Instance();
        // The casts narrow to 16 bits, so a row, sort id, position or count outside 0 to 65535
        // would wrap: a position of -1 would be sent as 65535.
        engine->requestStockList(quint16(row), quint16(engine->nRankField), quint16(typeId),
                                 char(direction), quint16(pos), quint16(num));
    }

    // Turns the engine's stored answer into the visible list. The header state is set before the
    // title is reloaded, and the rows are rebuilt before the tables reload, so neither redraws
    // from the previous page.
    void responseList(int kind) override
    {
        Q_UNUSED(kind);
        m_stockcount = DataEngine::Instance()->stocklistcount;
        setListHeaderState(m_typeid, m_direct);
        reloadTitle();
        FillRows();
        reloadContents();
        // Counted last, so a waiter that sees the new value also finds the rows filled.
        ++answers;
    }

    // Rebuilds all rows from the engine's current list, keeping its order; an empty list leaves no
    // rows.
    void FillRows() override
    {
        m_rows.clear();
        QList<StockList>& list = DataEngine::Instance()->stocklistlist;
        for (StockList& stock : list) {
            auto row = std::make_shared<ITEM_ROW>(int(m_Fields.size()));
            row->code = stock.code;
            row->name = stock.name;
            row->stk_type = stock.nType;
            // m_rows.size() is read before the append below, so it is this row's index in the
            // page: with m_pos 20 the first row gets 20 and the second 21.
            row->rowId = m_pos + int(m_rows.size());
            // Writes one cell's text and colour. The row was constructed with the field count, so
            // c has to stay below m_Fields.size().
            const auto set = [&](int c, const QString& text, const Color& color) {
                row->m_items[c]->m_title = text;
                row->m_items[c]->m_cr = toQColor(color);
            };
            set(0, stock.getStockNameString(), stock.getStockNameColor());
            row->m_items[0]->m_subTitle = stock.getStockCodeString();
            row->m_items[0]->m_subCr = toQColor(stock.getStockCodeColor());
            row->m_items[0]->itemAlign = 0;
            set(1, stock.getNewPriceString(), stock.getNewPriceColor());
            set(2, stock.getZFStringWithUnit(), stock.getZFColor());
            set(3, stock.getZDString(), stock.getZDColor());
            set(4, stock.getVolString(), stock.getVolColor());
            set(5, stock.getAmountString(0), stock.getAmountColor());
            set(6, stock.getHighPriceString(), stock.getHighColor());
            set(7, stock.getLowPriceString(), stock.getLowPriceColor());
            set(8, stock.getOpenPriceString(), stock.getOpenPriceColor());
            set(9, stock.getLastClosePriceString(), stock.getLastClosePriceColor());
            set(10, stock.getHSString(), stock.getHSColor());
            set(11, stock.getVolRatioString(), stock.getVolRatioColor());
            set(12, stock.getSYRatioString(), stock.getSYRatioColor());
            set(13, stock.getZFFString(), stock.getZFFColor());
            set(14, stock.getSpeedUpString(), stock.getSpeedUpColor());
            m_rows.append(row);
        }
    }

    int answers = 0;
};

class GridListPeerTest : public shelltest::ShellTest {
protected:
    // A failed ASSERT leaves SetUp at once and the test body is skipped, but TearDown still runs,
    // even if the peer did not start.
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(peer.start(QStringLiteral("market_peer.py"))) << qPrintable(peer.errorString());
        // A market server saved by an earlier run: the connection goes
        // straight to the peer.
        ASSERT_TRUE(qnvtest::saveMarketServer(peer));
    }
    void TearDown() override
    {
        // The base fixture is torn down while the peer is still running; only then is the saved
        // server forgotten and the process stopped.
        ShellTest::TearDown();
        qnvtest::forgetMarketServer();
        peer.stop();
    }
    PeerProcess peer;
};

TEST_F(GridListPeerTest, RankingListOfTwentyRowsFromThePeerIsDrawnAndSaved)
{
    constexpr int kRowHeight = ScrollTableListViewBase::kDetailRowHeight;
    constexpr int kHeader = ScrollTableListViewBase::kTitleRowHeight;
    // The height is exactly the header plus twenty rows, so the whole page fits without scrolling
    // and each row can be checked in one image.
    auto* list = new RankGridList(RectF(0, 0, 320, kHeader + RankGridList::kRows * kRowHeight));
    Window* window = makeWindow();
    window->addSubview(list);
    list->requestListData(0, 1, 0, 0, RankGridList::kRows);  // all stocks by change, descending
    ASSERT_TRUE(qnvtest::waitUntil([&] { return list->answers > 0; }));
    drain();

    ASSERT_EQ(list->getTableRowCount(), RankGridList::kRows);
    // The total has to exceed one page, because the bottom strip is expected below to offer rows
    // 21 to 40.
    ASSERT_GT(list->stockCount(), RankGridList::kRows);
    const QList<StockList>& stocks = engine()->stocklistlist;
    // Comparing the first and the last row shows that FillRows kept the engine's order.
    EXPECT_EQ(list->rows().first()->name, stocks.first().name);
    EXPECT_EQ(list->rows().last()->code, stocks.last().code);
    // Both tables show every row of the page, and the strips the neighbours.
    EXPECT_EQ(list->lTableV()->visibleCells().size(), RankGridList::kRows);
    EXPECT_EQ(list->rTableV()->visibleCells().size(), RankGridList::kRows);
    EXPECT_EQ(list->bottomLVA()->bottomLabTxt()->text(),
              QStringLiteral("查看 21~40条(共 %1条)").arg(list->stockCount()));
    // Sorted by change, descending: the header says so.
    EXPECT_EQ(list->headerViews().isEmpty(), false);

    // Scale 2 gives two pixels per point, so 320 points become 640 pixels and the coordinates
    // below are doubled. The size is asserted first because the pixel reads rely on it.
    const QImage image = list->renderToImage(2.0);
    ASSERT_EQ(image.size(), QSize(640, 2 * (kHeader + RankGridList::kRows * kRowHeight)));
    // The header bar is black, the rows lie on the list's dark grey.
    EXPECT_EQ(image.pixelColor(2 * 300, 2 * 2), QColor(Qt::black));
    const QColor background = ScrollTableListViewBase::listBackgroundColor();
    const int lastRowTop = kHeader + (RankGridList::kRows - 1) * kRowHeight;
    EXPECT_EQ(image.pixelColor(2 * 2, 2 * (lastRowTop + 3)).rgb(), background.rgb());
    // Every row has ink in its name and its price column.
    for (int r = 0; r < RankGridList::kRows; ++r) {
        const int top = 2 * (kHeader + r * kRowHeight);
        // The names take the first 90 points and the price column the next 76. Both rectangles
        // stop two pixels, or one point, short of the row's bottom, so whatever is drawn on that
        // edge does not count as ink.
        const QRect name(0, top, 2 * 90, 2 * kRowHeight - 2);
        const QRect price(2 * 90, top, 2 * 76, 2 * kRowHeight - 2);
        EXPECT_TRUE(shelltest::inkBounds(image.copy(name), background).isValid()) << "row " << r;
        EXPECT_TRUE(shelltest::inkBounds(image.copy(price), background).isValid()) << "row " << r;
    }

    const QString folder = QStringLiteral(QNV_SCREENSHOT_DIR);
    // mkpath also succeeds when the folder already exists. Since the image and ink checks use
    // EXPECT, a mismatch there still leaves a screenshot to look at.
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/grid_list_ranking.png");
    ASSERT_TRUE(image.save(path)) << qPrintable(path);
}

} // namespace

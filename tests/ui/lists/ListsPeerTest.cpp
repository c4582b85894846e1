// Every quote list filled from the loopback market peer's answers through
// the real connection and engine, driven as its owning screen drives it,
// drawn offscreen and saved under build/release/screenshots/; and header
// taps and page pulls that send the lists' requests to the peer.

#include "market/engine/DataEngine.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiColor.h"
#include "ui/lists/IndexBigView.h"
#include "ui/lists/IndexGXListView.h"
#include "ui/lists/MainPageSelfSelListViewEX.h"
#include "ui/lists/OptionListView.h"
#include "ui/lists/PriceVolumeListView.h"
#include "ui/lists/ProductListView.h"
#include "ui/lists/StockListView.h"
#include "ui/shell/ListViewAnimation.h"

#include "ListsTestSupport.h"
#include "peers/MarketServerFile.h"
#include "peers/PeerProcess.h"

#include <QtCore/QJsonArray>

namespace {

using namespace liststest;
using uitest::drain;

// Counts the answers the lists wait for.
class Answers : public DataEngineOberverInterface {
public:
    // The argument is not used: a test cares that an answer came, and reads what it brought from
    // the engine.
    void responseList(int) override { ++list; }
    // Plates are asked for with requestStockList like other lists, but their answers arrive here,
    // so a plate test waits on this counter.
    void responsePlaneList() override { ++plate; }
    // Answers to requestSelfStockList, as the home list uses it; a StockListView of kind 107 asks
    // through requestStockList and is counted in list.
    void responseSelfStock(int) override { ++selfStock; }
    void responseOptionList(int) override { ++option; }
    void responseProductList() override { ++product; }
    void responseSecurityMin() override { ++ticks; }
    void responseIndexGX() override { ++contribution; }
    void responseImportantIndex() override { ++important; }
    // The counters are never reset. A test notes the value before it causes a request and waits
    // until the counter has passed it.
    int list = 0, plate = 0, selfStock = 0, option = 0, product = 0, ticks = 0, contribution = 0, important = 0;
};

// Runs the lists against a peer process. SetUp starts the peer, stores it as the market server,
// and attaches the answer counter to the engine. A test then sends a request, waits for its
// counter, and fills and draws the list itself; the peer's record of the last request shows what
// went over the wire. Answers have to be awaited before engine data is read, since they come
// through a real connection.
class ListsPeerTest : public shelltest::ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // A fatal failure in SetUp skips the test's body, but TearDown still runs.
        ASSERT_TRUE(peer.start(QStringLiteral("market_peer.py"))) << qPrintable(peer.errorString());
        ASSERT_TRUE(qnvtest::saveMarketServer(peer));
        // The engine's observer is given the address of a member of this fixture, so it has to be
        // detached in TearDown before the fixture is gone.
        engine()->observer->attachObserver(&answers, false);
        window = makeWindow();
    }
    void TearDown() override
    {
        engine()->observer->deatchObserver(&answers);
        ShellTest::TearDown();
        qnvtest::forgetMarketServer();
        // Stopped last, so the peer is there until the shell has been torn down.
        peer.stop();
    }
    // Waits until the counter is above seen, the value noted before the request. Taking it by
    // reference lets the condition see it change. With seen read after the request, an answer
    // already counted would be missed and the wait would fail.
    static bool waitFor(const int& counter, int seen)
    {
        const bool ok = qnvtest::waitUntil([&] { return counter > seen; });
        // Lets UI work raised by the answer finish before the test goes on.
        drain();
        return ok;
    }
    // The fields of the last request of a type the peer decoded.
    QJsonObject lastRequest(int type)
    {
        // The statistics are nested: requests, then the type number as text, then fields. A type
        // that was not sent gives an empty object, whose fields read as 0 or as empty text.
        const QJsonObject stats = peer.stats();
        return stats.value(QStringLiteral("requests")).toObject().value(QString::number(type)).toObject().value(
            QStringLiteral("fields")).toObject();
    }
    static Button* headerButton(ScrollTableListViewBase* list, int column)
    {
        // A header button's tag is its column number. Gives null when the column has no button,
        // and the callers use the result without a check, so the header must be built first.
        for (View* view : list->headerViews()) {
            if (auto* button = dynamic_cast<Button*>(view); button && button->tag() == column)
                return button;
        }
        return nullptr;
    }
    // The whole list drawn at double density; saved, then checked for ink in
    // the first rows' name and second columns.
    QImage shoot(ScrollTableListViewBase* list, const QString& name, int rowsWithInk)
    {
        drain();
        // Drawn at two pixels to a point, which is why the coordinates below are doubled.
        const QImage image = list->renderToImage(2.0);
        saveScreenshot(image, name);
        const QColor background = ScrollTableListViewBase::listBackgroundColor();
        const int top = list->getTitleRowHeight();
        const int rowHeight = list->getRowHeight();
        // The first column's width depends on whether the list has dynamic columns; the second
        // column's area starts where it ends.
        const int w0 = list->getonecolWidth(list->dynamicColoum());
        for (int r = 0; r < rowsWithInk; ++r) {
            // Top of row r in pixels: with a 35 point header and 34 point rows, row 1 starts at 2
            // * (35 + 34) = 138.
            const int y = 2 * (top + r * rowHeight);
            // The last two pixels, one point, are left out, so that something drawn along the
            // row's bottom edge does not pass for text.
            EXPECT_TRUE(shelltest::inkBounds(image.copy(QRect(0, y, 2 * w0, 2 * rowHeight - 2)), background).isValid())
                << qPrintable(name) << " row " << r;
            // The next 100 points after the name column, where a value should be drawn.
            EXPECT_TRUE(shelltest::inkBounds(image.copy(QRect(2 * w0, y, 2 * 100, 2 * rowHeight - 2)), background)
                            .isValid())
                << qPrintable(name) << " row " << r;
        }
        return image;
    }
    // A slow pull on the names by dy points (positive: down, at the top).
    void pull(ScrollTableListViewBase* list, qreal dy)
    {
        // The drag starts 60 points inside the edge it moves away from, which leaves room for the
        // distance: at the top for a pull down, at the bottom for a pull up.
        const qreal y = dy > 0 ? 60 : list->bounds().height() - 60;
        finger.drag(uitest::screenPoint(list, PointF(30, y)), uitest::screenPoint(list, PointF(30, y + dy)), 40, 4000);
        drain();
    }

    PeerProcess peer;
    Answers answers;
    Window* window = nullptr;
    uitest::Finger finger;
};

// ----- the stock list -------------------------------------------------------------------------

// The owning screen's steps for a server list: kind, header, request.
void showList(StockListView* list, int viewType, int listId, int sortId, int field)
{
    // The kind of list is set first, then old offsets are cleared and the new state and header are
    // put in place, all before the request. A list used again would otherwise keep the page of its
    // former kind.
    list->setViewType(viewType);
    list->setTitleNameStr(QString());
    list->clearOffset();
    list->reset();
    list->setListKind(listId);
    list->setListProperty(field);
    list->buildListHeader();
    list->setListHeaderState(sortId, 0);
    list->reloadTitle();
    // The request goes to the engine directly and not through the list: direction 0, from position
    // 0, ten rows, matching the header state above. Callers note the answer counter before they
    // call this.
    DataEngine::Instance()->requestStockList(quint16(listId), quint16(field), quint16(sortId), 0, 0, 10);
}

void answerReached(StockListView* list)
{
    // The answer's state is taken over first, which is when the list's position moves; then the
    // rows are built from the engine's data, and last they are drawn. Before this runs, the list
    // still shows the old page although the engine has the new one.
    list->setRequestParameters();
    list->FillRows();
    list->reloadContents();
}

TEST_F(ListsPeerTest, RankingIsSortedByHeaderTapsAndPagedByPulls)
{
    DataEngine* e = engine();
    auto* list = new StockListView(RectF(0, 0, 320, 440), nullptr);
    window->addSubview(list);
    showList(list, StockListView::kViewRanking, 0, 1, e->nRankField);
    // No list answer was awaited before in this test, so any count above 0 is the one for the
    // request just sent.
    ASSERT_TRUE(waitFor(answers.list, 0));
    answerReached(list);
    ASSERT_EQ(list->getTableRowCount(), 10);
    // More than two pages, so the next page and the last page are different places.
    ASSERT_GT(list->stockCount(), 20);
    EXPECT_EQ(titlesOf(*list).first(), QStringLiteral("沪深A股"));
    // Sort id 1 is marked on column 2, and the arrow points down for direction 0.
    EXPECT_EQ(headerButton(list, 2)->title(), QStringLiteral("涨幅%▼"));
    shoot(list, QStringLiteral("stock_list_ranking"), 10);

    // A tap on "最新" (sort id 4) asks the peer for the list by latest price.
    const int seen = answers.list;
    finger.tap(uitest::screenPoint(headerButton(list, 1), PointF(10, 10)));
    drain();
    ASSERT_TRUE(waitFor(answers.list, seen));
    QJsonObject sent = lastRequest(2955);
    EXPECT_EQ(sent.value(QStringLiteral("sort")).toInt(), 4);
    EXPECT_EQ(sent.value(QStringLiteral("direction")).toInt(), 0);
    EXPECT_EQ(sent.value(QStringLiteral("pos")).toInt(), 0);
    EXPECT_EQ(sent.value(QStringLiteral("num")).toInt(), 10);
    answerReached(list);
    EXPECT_EQ(headerButton(list, 1)->title(), QStringLiteral("最新▼"));
    const QList<StockList>& rows = e->stocklistlist;
    ASSERT_GE(rows.size(), 2);
    // Direction 0 means largest first, so no row may be above a dearer one; equal prices are
    // allowed.
    EXPECT_GE(rows.at(0).newprice, rows.at(1).newprice);

    // Pulled up past the end: the next page; past the top from the first
    // page: the last page.
    const int total = list->stockCount();
    int before = answers.list;
    pull(list, -150);
    ASSERT_TRUE(waitFor(answers.list, before));
    sent = lastRequest(2955);
    EXPECT_EQ(sent.value(QStringLiteral("pos")).toInt(), 10);
    // The sort chosen by the tap has to survive the page turn.
    EXPECT_EQ(sent.value(QStringLiteral("sort")).toInt(), 4);
    answerReached(list);
    EXPECT_EQ(list->pos(), 10);
    // The list is at 10 after the pull, so it is put back on the first page by hand to try the
    // wrap.
    list->setListState(0, e->nRankField, 4, 0, 0, 10);
    before = answers.list;
    list->pageUp();
    ASSERT_TRUE(waitFor(answers.list, before));
    // The expected last page: a total of 57 gives 50, and a total of 60 gives 50 too, since 60
    // would be past the last row.
    EXPECT_EQ(lastRequest(2955).value(QStringLiteral("pos")).toInt(),
              total % 10 ? total - total % 10 : total - 10);
}

TEST_F(ListsPeerTest, IndexAndSelfSelectedKindsFromThePeer)
{
    DataEngine* e = engine();
    auto* national = new StockListView(RectF(0, 0, 320, 300), nullptr);
    window->addSubview(national);
    showList(national, StockListView::kViewNationalIndex, 101, 0, 145);
    ASSERT_TRUE(waitFor(answers.list, 0));
    answerReached(national);
    ASSERT_GE(national->getTableRowCount(), 4);
    EXPECT_EQ(titlesOf(*national).first(), QStringLiteral("大盘指数"));
    EXPECT_EQ(national->fields().size(), 13);
    shoot(national, QStringLiteral("stock_list_national_index"), 4);
    // Taken out of the window so that the next list stands there alone.
    national->removeFromSuperview();

    // The important indexes: figures and list in one refresh group.
    auto* important = new StockListView(RectF(0, 0, 320, 300), nullptr);
    window->addSubview(important);
    important->setViewType(StockListView::kViewImportantIndex);
    important->setListState(17, 145, 0, 0, 0, 10);
    important->buildListHeader();
    important->reloadTitle();
    // Both counters are noted before refresh, since it leads to two answers and they may come in
    // either order.
    const int seenImportant = answers.important;
    const int seenList = answers.list;
    // The arguments are kind, sort id, direction, position and count; the field mask is the one
    // given to setListState.
    important->refresh(17, 0, 0, 0, 10);
    ASSERT_TRUE(waitFor(answers.important, seenImportant));
    ASSERT_TRUE(waitFor(answers.list, seenList));
    EXPECT_EQ(lastRequest(2964).value(QStringLiteral("num")).toInt(), 10);
    EXPECT_FALSE(e->importantIndexList.isEmpty());
    important->removeFromSuperview();

    // The self-selected list: the codes the phone holds, sorted on the phone.
    e->InitFieldSettings(true);
    e->selfselstocklist = QStringList{QStringLiteral("SH600000"), QStringLiteral("SZ000001"), QStringLiteral("SH000001"),
                                      QStringLiteral("SZ399001"), QStringLiteral("SZ399006")};
    auto* self = new StockListView(RectF(0, 0, 320, 300), nullptr);
    window->addSubview(self);
    // Counts from here, because the two lists above have already raised the counter.
    const int seenLists = answers.list;
    showList(self, StockListView::kViewSelfSel, 107, 1, e->nSelfSelField);
    // Although the codes are the phone's own, the figures come from the peer, so there is an
    // answer to wait for.
    ASSERT_TRUE(waitFor(answers.list, seenLists));
    answerReached(self);
    // The request names the five codes; it does not ask for a range of rows.
    EXPECT_EQ(lastRequest(2955).value(QStringLiteral("codes")).toArray().size(), 5);
    ASSERT_EQ(self->getTableRowCount(), 5);
    EXPECT_EQ(titlesOf(*self).first(), QStringLiteral("我的自选"));
    QList<StockList> kept = e->responseselfsellist;
    for (int i = 1; i < kept.size(); ++i) {
        // The change rate that sort id 1 orders by: 1010 against a last close of 1000 is 0.01. A
        // security without a last close counts as 0, which also avoids a division by zero.
        const auto change = [](const StockList& s) {
            return s.lastcloseprice > 0 ? float(s.newprice - s.lastcloseprice) / float(s.lastcloseprice) : 0.0f;
        };
        // Each neighbouring pair is compared, so the whole answer must run from the highest rate
        // down, with ties allowed.
        EXPECT_GE(change(kept.at(i - 1)), change(kept.at(i)));
    }
    shoot(self, QStringLiteral("stock_list_self_selected"), 5);
}

// The lists of the other markets, each opened as its menu opens it and
// sorted by code: rows come, and the first row's latest price has its
// market's decimals (bonds, funds and Hong Kong securities 3, exchange
// rates 4, foreign futures 2). A star marks a name with bulletins.
TEST_F(ListsPeerTest, OtherMarketsListsFromThePeer)
{
    struct Case {
        int viewType;
        int listId;
        const char* title;
        // The texts are UTF-8 bytes, hence fromUtf8 below; the screenshot names are plain ASCII.
        const char* firstName;
        const char* firstPrice;
        const char* shot;
    };
    const QList<Case> cases = {
        {1004, 13, "上证国债", "23国债14", "100.161", "stock_list_bonds_shanghai"},
        {1004, 23, "深证国债", "国债1905", "100.602", "stock_list_bonds_shenzhen"},
        {1005, 102, "全球指数", "道琼斯", "38895.21", "stock_list_global_index"},
        {1011, 104, "全球外汇", "澳元美元", "0.6561", "stock_list_forex"},
        {1011, 109, "人民币外汇", "欧元人民币", "7.7405", "stock_list_forex_renminbi"},
        {1008, 30, "香港指数", "汇通控股", "62.900", "stock_list_hong_kong"},
        {1008, 34, "AH股", "中化石化*", "4.180", "stock_list_hong_kong_ah"},
        {1008, 36, "香港权证", "腾越购A", "0.248", "stock_list_hong_kong_warrants"},
        {1008, 37, "香港债券", "华财债26", "100.180", "stock_list_hong_kong_bonds"},
        {1008, 38, "香港信托", "越海信托*", "2.790", "stock_list_hong_kong_trusts"},
        {1019, 14, "上证基金", "朔衡原油", "1.251", "stock_list_funds_shanghai"},
        {1019, 24, "深证基金", "创业ETF", "1.871", "stock_list_funds_shenzhen"},
        {1030, 15, "ETF基金", "50ETF", "2.471", "stock_list_funds_etf"},
        {1012, 103, "股指/期货", "纽约原油", "79.12", "stock_list_futures_foreign"},
    };
    for (const Case& c : cases) {
        // Traced by list id, as several cases share a view type.
        SCOPED_TRACE(c.listId);
        auto* list = new StockListView(RectF(0, 0, 320, 440), nullptr);
        window->addSubview(list);
        // Read inside the loop, because the answers of the cases before have raised the counter.
        const int seen = answers.list;
        // Sort id 0 is the sorting by code, which keeps the expected first row independent of
        // prices.
        showList(list, c.viewType, c.listId, 0, 145);
        ASSERT_TRUE(waitFor(answers.list, seen));
        answerReached(list);
        ASSERT_GE(list->getTableRowCount(), 4);
        EXPECT_EQ(titlesOf(*list).first(), QString::fromUtf8(c.title));
        EXPECT_EQ(cellText(*list, 0, 0), QString::fromUtf8(c.firstName));
        EXPECT_EQ(cellText(*list, 0, 1), QString::fromUtf8(c.firstPrice));
        shoot(list, QString::fromLatin1(c.shot), 4);
        // Removed from the window before it is deleted, so the window holds no view that is gone,
        // and the next case starts with an empty place.
        list->removeFromSuperview();
        delete list;
    }
}

// ----- the option chain --------------------------------------------------------------------------

TEST_F(ListsPeerTest, OptionChainFromThePeerPagesWithoutWrapping)
{
    DataEngine* e = engine();
    auto* list = new OptionListView(RectF(0, 0, 320, 440), nullptr);
    window->addSubview(list);
    list->setTitleNameStr(QStringLiteral("浦发银行"));
    // The refresh below passes only kind, sort, direction, position and count; the security and
    // the side have to be on the list beforehand.
    list->setStockCode(QStringLiteral("SH600000"));
    list->setOptionBuyType(2);  // both sides, as the screens start
    list->setViewType(OptionListView::kViewOption);
    list->setListState(1, DataEngineOption::kOptionFullMask, 0, 0, 0, 10);
    list->buildListHeader();
    list->setListHeaderState(0, 0);
    list->reloadTitle();
    e->beginGroupPack();
    list->refresh(1, 0, 0, 0, 10);
    e->endGroupPack();
    ASSERT_TRUE(waitFor(answers.option, 0));
    // The same three steps as answerReached, which accepts only a StockListView.
    list->setRequestParameters();
    list->FillRows();
    list->reloadContents();
    ASSERT_EQ(list->getTableRowCount(), 10);
    const int total = list->stockCount();
    // A second page must exist for the page down below.
    ASSERT_GT(total, 10);
    EXPECT_EQ(lastRequest(2987).value(QStringLiteral("side")).toInt(), 2);
    shoot(list, QStringLiteral("option_chain"), 10);

    // "涨跌幅" (sort id 3), then a page down asks from 10 with that sort.
    int before = answers.option;
    finger.tap(uitest::screenPoint(headerButton(list, 2), PointF(10, 10)));
    ASSERT_TRUE(waitFor(answers.option, before));
    EXPECT_EQ(lastRequest(2987).value(QStringLiteral("sort")).toInt(), 3);
    EXPECT_EQ(headerButton(list, 2)->title(), QStringLiteral("涨跌幅▼"));
    before = answers.option;
    list->pageDown();
    ASSERT_TRUE(waitFor(answers.option, before));
    QJsonObject sent = lastRequest(2987);
    EXPECT_EQ(sent.value(QStringLiteral("pos")).toInt(), 10);
    EXPECT_EQ(sent.value(QStringLiteral("sort")).toInt(), 3);
    // Puts the list on its last page: 35 rows give 30, and 40 rows, where 40 - 0 equals the total,
    // give 40 - 10 = 30.
    list->setOffsetpos(total - total % 10 == total ? total - 10 : total - total % 10);
    before = answers.option;
    list->pageDown();
    ASSERT_TRUE(waitFor(answers.option, before));
    // A page down at the end asks again for the page it is on, and the offset must stay below the
    // total, not go back to 0.
    EXPECT_EQ(lastRequest(2987).value(QStringLiteral("pos")).toInt(), list->offsetpos());
    EXPECT_LT(list->offsetpos(), total);
}

// ----- the home page's list ------------------------------------------------------------------------

TEST_F(ListsPeerTest, HomeQuoteListShowsTheSelfSelectedListAndPagesIt)
{
    DataEngine* e = engine();
    e->selfselstocklist.clear();
    for (const char* code : {"SH600000", "SZ000001", "SH000001", "SZ399001", "SZ399006", "SH000300"})
        e->selfselstocklist.append(QLatin1String(code));
    auto* screen = new ViewBaseController();
    showStack(screen);
    auto* list = new MainPageSelfSelListViewEX(RectF(0, 0, 190, 410), screen);
    list->setIsShowSelfSelList(true);
    list->setBackgroundColor(Qt::black);
    screen->view()->addSubview(list);
    list->setViewType(StockListView::kViewSelfSel);
    list->setListState(107, 0, 0, 0, 0, 10);
    // The home list's own request: kind 107, ten rows from 0, with 6 marking the home page's short
    // rows.
    e->requestSelfStockList(107, 0, 0, 10, 6);
    ASSERT_TRUE(waitFor(answers.selfStock, 0));
    // The rows have to be there before changeStock, which picks one of them by index and ignores
    // an index without a row.
    list->reloadTableViewData();
    list->setListKind(107);
    list->changeStock(e->stk_homePageSelfSelIndex);
    ASSERT_EQ(list->getTableRowCount(), 6);
    // The first code of the list became the current security, so the index kept in the engine was
    // 0.
    EXPECT_EQ(e->stk_code, QStringLiteral("SH600000"));
    EXPECT_EQ(list->rows().first()->item(0)->m_title, QStringLiteral("浦发银行"));
    // Six rows fit on one page, so there is nothing to pull to.
    EXPECT_TRUE(list->topLVA()->isHidden());
    shoot(list, QStringLiteral("home_quote_list"), 6);

    // A ranking kind with more than a page pulls to its next page.
    list->setViewType(StockListView::kViewRanking);
    list->setListState(0, e->nRankField, 1, 0, 0, 10);
    list->setOffsetpos(0);
    const int seenLists = answers.list;
    e->requestStockList(0, quint16(e->nRankField), 1, 0, 0, 10);
    ASSERT_TRUE(waitFor(answers.list, seenLists));
    list->reloadTableViewData();
    ASSERT_EQ(list->getTableRowCount(), 10);
    // Asserted before the pull, because the strip stands for the next page the pull is meant to
    // reach.
    ASSERT_FALSE(list->bottomLVA()->isHidden());
    const int before = answers.list;
    pull(list, -150);
    ASSERT_TRUE(waitFor(answers.list, before));
    EXPECT_EQ(lastRequest(2955).value(QStringLiteral("pos")).toInt(), 10);
    // The offset has moved though no reload followed the answer: the home list sets it with the
    // page turn.
    EXPECT_EQ(list->offsetpos(), 10);
}

// ----- products, plates, ticks, contribution and big orders ----------------------------------------

TEST_F(ListsPeerTest, ProductAndPlateListsFromThePeer)
{
    DataEngine* e = engine();
    auto* products = new ProductListView(RectF(0, 0, 320, 440), nullptr);
    window->addSubview(products);
    e->prodcutListTile = QStringLiteral("郑州商品");
    products->setFirstColTitleStr(QString());
    e->requestProductList(50, 0, 0, 0, 10);
    ASSERT_TRUE(waitFor(answers.product, 0));
    products->setRequestParameters(ProductListView::kViewProducts);
    products->FillRows();
    products->reloadContents();
    ASSERT_EQ(products->getTableRowCount(), 10);
    // 25 products put the last page at 20, the position the page up below must ask for.
    EXPECT_EQ(products->stockCount(), 25);
    EXPECT_EQ(titlesOf(*products).first(), QStringLiteral("郑州商品"));
    shoot(products, QStringLiteral("product_list"), 10);
    // Back from the first page: the last one, 10 rows.
    int before = answers.product;
    products->pageUp();
    ASSERT_TRUE(waitFor(answers.product, before));
    EXPECT_EQ(lastRequest(2938).value(QStringLiteral("pos")).toInt(), 20);
    EXPECT_EQ(lastRequest(2938).value(QStringLiteral("num")).toInt(), 10);
    products->removeFromSuperview();

    // The members of the bank plate, 9 a page.
    auto* plate = new ProductListView(RectF(0, 0, 320, 440), nullptr);
    window->addSubview(plate);
    // The engine's plate name is what the first header column shows as the title.
    e->planename = QStringLiteral("银行");
    plate->setViewType(ProductListView::kViewPlate);
    // Nine rows, the page size of the plate lists, against ten for the products above.
    e->requestStockList(301, 145, 1, 0, 0, 9);
    ASSERT_TRUE(waitFor(answers.plate, 0));
    plate->setRequestParameters(ProductListView::kViewPlate);
    plate->FillRows();
    plate->reloadContents();
    ASSERT_GE(plate->getTableRowCount(), 5);
    EXPECT_EQ(titlesOf(*plate).first(), QStringLiteral("银行"));
    shoot(plate, QStringLiteral("plate_list"), 5);
    before = answers.plate;
    // The header's action is called directly with the button of column 1, without a touch; the
    // sort id sent is 4.
    plate->titleAction(headerButton(plate, 1));  // "最新"
    ASSERT_TRUE(waitFor(answers.plate, before));
    EXPECT_EQ(lastRequest(2955).value(QStringLiteral("sort")).toInt(), 4);
    EXPECT_EQ(lastRequest(2955).value(QStringLiteral("kind")).toInt(), 301);
}

TEST_F(ListsPeerTest, TickContributionAndBigOrderListsFromThePeer)
{
    DataEngine* e = engine();
    // The tick list takes its title from the engine's current security, so the name is set here as
    // well as the code.
    e->stk_code = QStringLiteral("SH600000");
    e->stk_name = QStringLiteral("浦发银行");
    // Tall enough for the 20 ticks.
    auto* ticks = new PriceVolumeListView(RectF(0, 0, 320, 35 + 20 * 34), nullptr);
    window->addSubview(ticks);
    // The count is negative, and it goes to the peer as -20, sign included, as the check below
    // shows; the answer still holds 20 rows.
    e->requestSecurityMinTrade(e->stk_code, -1, -20);
    ASSERT_TRUE(waitFor(answers.ticks, 0));
    // The kind, position and count come from the engine's tick fields, so this has to wait for the
    // answer. The total is set separately on the next line.
    ticks->setListState(e->pvl_wRow, 0, 0, 0, e->pvl_wPos, e->pvl_wNum);
    ticks->setStockCount(e->pricevolumelistcount);
    ticks->buildListHeader();
    ticks->setListHeaderState(0, 0);
    ticks->reloadTitle();
    ticks->FillRows();
    ticks->reloadContents();
    ASSERT_EQ(ticks->getTableRowCount(), 20);
    EXPECT_EQ(ticks->getTitle(), QStringLiteral("浦发银行"));
    EXPECT_EQ(lastRequest(2941).value(QStringLiteral("num")).toInt(), -20);
    shoot(ticks, QStringLiteral("tick_list"), 20);
    ticks->removeFromSuperview();

    // The contribution of the Shanghai index's members, largest first.
    auto* contribution = new IndexGXListView(RectF(0, 0, 320, 440), nullptr);
    window->addSubview(contribution);
    e->requestIndexGX(QStringLiteral("SH000001"), 1, 0, 30);
    ASSERT_TRUE(waitFor(answers.contribution, 0));
    contribution->setListState(0, 0, 0, e->list_bDirect, e->list_wPos, e->list_wNum);
    contribution->buildListHeader();
    // The header state is the reverse of the list's direction: 0 is shown as 1, and anything else
    // as 0.
    contribution->setListHeaderState(0, e->list_bDirect == 0 ? 1 : 0);
    contribution->reloadTitle();
    contribution->FillRows();
    contribution->reloadContents();
    ASSERT_GE(contribution->getTableRowCount(), 10);
    // The index code is split for the request: SH000001 sends SH as its market.
    EXPECT_EQ(lastRequest(2929).value(QStringLiteral("market")).toString(), QStringLiteral("SH"));
    EXPECT_EQ(cellText(*contribution, 0, 3).size(), 6);
    shoot(contribution, QStringLiteral("index_contribution"), 10);
    contribution->removeFromSuperview();

    // The big orders: the screen starts the window, the view fills itself.
    auto* big = new IndexBigView(RectF(0, 0, 320, 440), nullptr);
    window->addSubview(big);
    e->stk_code = QStringLiteral("SH000001");
    e->requestIndexBigInfo(e->stk_code, DataEngineLevel2::kBigListFirstPage, 30);
    // None of the counters covers big orders, so the wait is for the rows themselves.
    ASSERT_TRUE(qnvtest::waitUntil([&] { return big->getTableRowCount() > 0; }));
    drain();
    EXPECT_FALSE(big->topLVA()->isHidden());
    EXPECT_FALSE(big->bottomLVA()->isHidden());
    shoot(big, QStringLiteral("index_big_orders"), 5);
    // Earlier orders exist only when the window does not start at 0; otherwise there is no page to
    // turn back to.
    if (e->indexBigListPos > 0) {
        // Copied before the turn, since the position in the engine may change once the answer is
        // in.
        const int pos = e->indexBigListPos;
        big->pageUp();
        // The request is awaited in the peer's record. From a window at 40 it carries position 70
        // and length -30, the negative sign turning the direction.
        ASSERT_TRUE(qnvtest::waitUntil(
            [&] { return lastRequest(2932).value(QStringLiteral("pos")).toInt() == pos + 30; }));
        EXPECT_EQ(lastRequest(2932).value(QStringLiteral("len")).toInt(), -30);
    }
}

} // namespace

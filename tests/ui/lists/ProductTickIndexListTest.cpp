// The product and plate list, the tick list with its trade natures, and the
// index contribution and big-order lists.

#include "market/engine/DataEngine.h"
#include "platform/ui/Label.h"
#include "ui/lists/IndexBigView.h"
#include "ui/lists/IndexGXListView.h"
#include "ui/lists/PriceVolumeListView.h"
#include "ui/lists/ProductListView.h"
#include "ui/shell/ListViewAnimation.h"

#include "ListsTestSupport.h"

namespace {

using namespace liststest;

// Fills the engine's answer fields by hand, lets four lists turn them into rows, and compares
// cells, row data and queued requests. The engine holds the shared state: the lists take their
// records from it, and clearing the tick or big-order view empties those records there too. For
// product and plate lists the order matters: the request is made first, setRequestParameters then
// picks up its kind and position, and FillRows builds the rows. Page pulls are checked the other
// way round, by the packets they leave in the queue.
class ProductTickIndexListTest : public ListsTest {};

// ----- products and plates ------------------------------------------------------------------

TEST_F(ProductTickIndexListTest, ProductListHeaderRowsAndAnswerState)
{
    DataEngine* e = engine();
    auto* list = make<ProductListView>();
    list->setFirstColTitleStr(QString());
    EXPECT_EQ(list->firstColTitle(), QStringLiteral("名称"));  // no product-list title yet
    list->buildListHeader();
    EXPECT_EQ(titlesOf(*list),
              (QStringList{QStringLiteral("名称"), QStringLiteral("最新"), QStringLiteral("涨幅%"),
                           QStringLiteral("涨跌"), QStringLiteral("日增"), QStringLiteral("总手"),
                           QStringLiteral("持仓"), QStringLiteral("结算"), QStringLiteral("今开"),
                           QStringLiteral("最高"), QStringLiteral("最低"), QStringLiteral("昨结算")}));
    EXPECT_EQ(widthsOf(*list).first(), 6 * 15 + 5);
    // The ids don't follow the column order: column 4 has sort id 5, while columns 5 and 6 have 3
    // and 4.
    EXPECT_EQ(sortIdsOf(*list), (QList<int>{-1, 2, 1, -1, 5, 3, 4, -1, -1, -1, -1, -1}));

    // An answer sorted by the day's open-interest change, ascending.
    ProductListItem p;
    p.code = QStringLiteral("ZCSR2405");
    p.name = QStringLiteral("白糖2405");
    p.newprice = 6510;
    p.ysettlement = 6500;
    e->productlist = {p, p};
    // The total is kept apart from the records, so stockCount gives 25 while the table has two
    // rows.
    e->productlistcount = 25;
    // Kind 50, sort id 5, direction 1, position 10. Id 5 belongs to column 4, so that column gets
    // direction 1 below and column 1 stays at -1.
    e->requestProductList(50, 5, 1, 10, 10);
    list->setRequestParameters(ProductListView::kViewProducts);
    list->FillRows();
    EXPECT_EQ(list->listKind(), 50);
    EXPECT_EQ(list->pos(), 10);
    EXPECT_EQ(list->stockCount(), 25);
    EXPECT_EQ(list->fields().at(4)->m_direct, 1);  // "日增"
    EXPECT_EQ(list->fields().at(1)->m_direct, -1);
    ASSERT_EQ(list->getTableRowCount(), 2);
    const ItemRowPtr row = list->rows().first();
    EXPECT_EQ(row->stk_type, 7);
    EXPECT_EQ(row->item(0)->m_title, QStringLiteral("白糖2405"));
    // The code line leaves out the first two letters of ZCSR2405.
    EXPECT_EQ(row->item(0)->m_subTitle, QStringLiteral("SR2405"));
    // Row ids count from 0 within the loaded rows, although this page starts at position 10.
    EXPECT_EQ(row->rowId, 0);
    EXPECT_EQ(list->rows().last()->rowId, 1);
}

TEST_F(ProductTickIndexListTest, PlateListsTakeTheirStateFromThePlateRequest)
{
    DataEngine* e = engine();
    e->planename = QStringLiteral("银行");
    e->planklist = stocks(9);
    // This bulletin puts the star after the name of row 2 below.
    e->planklist[2].bulletinNum = 1;
    e->stocklistcountpk = 30;
    // Differs from the plate count on purpose: a plate list that read the product count would
    // report 99 instead of 30.
    e->productlistcount = 99;
    e->requestStockList(301, 145, 1, 0, 9, 9);
    auto* list = make<ProductListView>();
    list->setViewType(ProductListView::kViewPlate);
    list->setRequestParameters(ProductListView::kViewPlate);
    list->FillRows();
    EXPECT_EQ(titlesOf(*list).first(), QStringLiteral("银行"));
    EXPECT_EQ(list->getTitle(), QStringLiteral("银行"));
    EXPECT_EQ(list->listKind(), 301);
    EXPECT_EQ(list->listProperty(), 145);
    EXPECT_EQ(list->pos(), 9);
    EXPECT_EQ(list->stockCount(), 30);
    ASSERT_EQ(list->getTableRowCount(), 9);
    EXPECT_EQ(cellText(*list, 2, 0), QStringLiteral("股票2*"));
    EXPECT_EQ(list->rows().at(2)->pid, 0);

    // The plates' capital flow: 11 rows, its "净额" sorted by the sort id
    // the last answer carried.
    list->setViewType(ProductListView::kViewPlateFlow);
    list->setRequestParameters(ProductListView::kViewPlateFlow);
    list->FillRows();
    // The 11 comes neither from the nine records nor from the count of 30 in the engine.
    EXPECT_EQ(list->stockCount(), 11);
    EXPECT_EQ(titlesOf(*list).first(), QStringLiteral("名称"));
    EXPECT_EQ(list->fields().at(1)->index, 1);
    clearQueue();
    list->requestListData(301, list->fields().at(1)->index, 0, 0, 9);
    // The 145 isn't an argument of requestListData. It is the property taken from the plate
    // request, and it goes out as the mask.
    EXPECT_EQ(listRequests(), QList<ListRequest>{plain(301, 1, 0, 0, 9, 145)});
}

// ----- ticks -------------------------------------------------------------------------------

TEST_F(ProductTickIndexListTest, TradeNatureFromVolumeAndOpenInterest)
{
    auto* list = make<PriceVolumeListView>();
    const qint32 up = 1025;                   // a price word with the top bit clear
    // The sign bit is set on an unsigned value and then cast, which makes the word negative while
    // its low bits still hold 1025.
    const qint32 down = qint32(0x80000000u | 1025u);
    // The nature depends on how the change compares with the volume. With volume 10, a change of
    // 10 or -10 means both sides opened or closed, 0 means turnover, and a change between them,
    // such as 4, lets the sign of the price word pick the side. Volume 0 with change 0 counts as
    // turnover although the two are equal, and a zero word goes with the negative ones.
    struct Case {
        const char* what;
        qint32 price;
        qint32 volume;
        qint32 change;  // position - previous position
        const char16_t* nature;
    } cases[] = {
        {"all opened", up, 10, 10, u"双开仓"},
        {"all closed", up, 10, -10, u"双平仓"},
        {"unchanged, positive word", up, 10, 0, u"空换手"},
        {"unchanged, negative word", down, 10, 0, u"多换手"},
        {"up 4, positive word", up, 10, 4, u"空开仓"},
        {"up 4, negative word", down, 10, 4, u"多开仓"},
        {"down 4, positive word", up, 10, -4, u"多平仓"},
        {"down 4, negative word", down, 10, -4, u"空平仓"},
        {"more change than volume", up, 3, 5, u"多开仓"},
        {"volume 0, unchanged, positive", up, 0, 0, u"空换手"},
        {"volume 0, unchanged, negative", down, 0, 0, u"多换手"},
        {"volume 0, zero word", 0, 0, 0, u"多换手"},
        {"extreme positions do not overflow", up, 10, 0, u"空换手"},
    };
    for (const Case& c : cases) {
        // The "extreme" row replaces the table's change and nature. INT_MAX - INT_MIN is
        // 4294967295, which doesn't fit 32 bits; wrapped it would be -1 and look like a decrease.
        // The expected nature is that of the row with more change than volume.
        const qint32 previous = QByteArray(c.what).startsWith("extreme") ? INT_MIN : 5000;
        const qint32 position = previous == INT_MIN ? INT_MAX : previous + c.change;
        const QString expected = previous == INT_MIN ? QStringLiteral("多开仓") : QString::fromUtf16(c.nature);
        EXPECT_EQ(list->getStockType(c.price, c.volume, position, previous), expected) << c.what;
    }
    // The previous position comes first here, 4996 - 5000 = -4, the reverse of getStockType's
    // order.
    EXPECT_EQ(PriceVolumeListView::getIncStock(5000, 4996), QStringLiteral("-4"));
}

TEST_F(ProductTickIndexListTest, TickWindowTimesAndOpenInterestChanges)
{
    DataEngine* e = engine();
    auto* list = make<PriceVolumeListView>();
    // The position grows by 10 a tick, equal to the volume, so a change measured between
    // neighbours means both sides opened.
    const auto ticks = [](int n) {
        QList<SecurityMinDataItem> out;
        for (int i = 0; i < n; ++i) {
            SecurityMinDataItem t;
            t.dtime = 93000 + i * 5;
            t.price = 1000 + i;
            t.volume = 10;
            t.position = 2000 + 10 * i;
            out.append(t);
        }
        return out;
    };

    // 21 ticks: rows show ticks 1-20, the first measured from tick 0.
    e->pricevolumeList = ticks(21);
    e->pricevolumelistcount = 21;
    list->FillRows();
    ASSERT_EQ(list->getTableRowCount(), 20);
    EXPECT_EQ(cellText(*list, 0, 3), QStringLiteral("10"));
    EXPECT_EQ(cellText(*list, 0, 4), QStringLiteral("双开仓"));
    EXPECT_EQ(cellText(*list, 0, 0), QStringLiteral("9:30"));
    EXPECT_EQ(cellText(*list, 1, 0), QStringLiteral(":10"));
    EXPECT_EQ(list->rows().at(19)->rowId, 19);

    // 15 ticks: rows show ticks 0-14, the first measured from the previous
    // open interest (0 without a current security).
    e->pricevolumeList = ticks(15);
    e->pricevolumelistcount = 15;
    list->FillRows();
    ASSERT_EQ(list->getTableRowCount(), 15);
    // Tick 0 has no tick before it, so its change is 2000 - 0.
    EXPECT_EQ(cellText(*list, 0, 3), QStringLiteral("2000"));

    // A new minute shows its hour and minute again; short times stay as they are.
    QList<SecurityMinDataItem> three = ticks(3);
    three[0].dtime = 93015;
    three[1].dtime = 93020;
    three[2].dtime = 93105;
    e->pricevolumeList = three;
    e->pricevolumelistcount = 3;
    list->FillRows();
    EXPECT_EQ(column(*list, 0), (QStringList{QStringLiteral("9:30"), QStringLiteral(":20"), QStringLiteral("9:31")}));
    e->pricevolumeList[1].dtime = 931;
    list->FillRows();
    EXPECT_EQ(cellText(*list, 1, 0), QStringLiteral("931"));

    // The volume's colour is the trade's side.
    e->pricevolumeList[0].price = qint32(0x80000000u | 1000u);
    list->FillRows();
    EXPECT_EQ(list->rows().at(0)->item(2)->m_cr, QColor(Qt::red));
    EXPECT_EQ(list->rows().at(1)->item(2)->m_cr, QColor(Qt::green));

    // Clearing the view clears the engine's ticks for every reader.
    list->clearViewData();
    EXPECT_TRUE(e->pricevolumeList.isEmpty());
    EXPECT_EQ(e->pricevolumelistcount, 0);
    EXPECT_EQ(list->getTableRowCount(), 0);
}

// ----- index contribution and big orders ------------------------------------------------------

TEST_F(ProductTickIndexListTest, ContributionRowsShowTheCodeWithoutItsMarket)
{
    DataEngine* e = engine();
    auto* list = make<IndexGXListView>();
    EXPECT_EQ(titlesOf(*list), (QStringList{QStringLiteral("指数贡献"), QStringLiteral("涨幅%"),
                                            QStringLiteral("贡献点数"), QStringLiteral("股票代码")}));
    EXPECT_EQ(list->getCanShowRowCount(), 30);
    IndexGXItem a;
    a.code = QStringLiteral("SH600000");
    a.name = QStringLiteral("浦发银行");
    a.bit = 123;
    IndexGXItem b;
    // Nothing follows the market letters here, so the cell shows the code whole rather than empty.
    b.code = QStringLiteral("SH");
    e->indexgxlist = {a, b};
    list->FillRows();
    EXPECT_EQ(column(*list, 3), (QStringList{QStringLiteral("600000"), QStringLiteral("SH")}));
    EXPECT_EQ(list->rows().first()->stk_type, 1);
    EXPECT_EQ(list->rows().last()->rowId, 1);

    // An empty answer: no rows, and a pull turns no page.
    e->indexgxlist.clear();
    list->FillRows();
    list->reloadContents();
    EXPECT_EQ(list->getTableRowCount(), 0);
    EXPECT_TRUE(list->topLVA()->isHidden());
}

TEST_F(ProductTickIndexListTest, BigOrderPullsMoveTheWindowByThirty)
{
    DataEngine* e = engine();
    auto* list = make<IndexBigView>();
    EXPECT_FALSE(list->isSelEnable());
    EXPECT_EQ(widthsOf(*list), (QList<int>{90, 90, 84, 52}));
    IndexBigItem trade;
    trade.name = QStringLiteral("浦发银行");
    trade.type = 2;
    trade.time = 935;
    trade.vol = 12345;
    e->indexbiglist = {trade, trade, trade};
    e->stk_code = QStringLiteral("SH000001");

    // Both strips show even with three rows.
    list->responseIndexBigInfo();
    EXPECT_EQ(list->getTableRowCount(), 3);
    EXPECT_FALSE(list->topLVA()->isHidden());
    EXPECT_FALSE(list->bottomLVA()->isHidden());
    EXPECT_EQ(column(*list, 1), QStringList(3, QStringLiteral("机构吃货")));
    EXPECT_EQ(cellText(*list, 0, 3), QStringLiteral("09:35"));

    // A pull up from 120 asks for 120 + 30 = 150 with length -30, a pull down for 120 - 30 = 90
    // with length 30. At position 0 neither direction sends a request.
    struct Case {
        int windowPos;
        bool up;
        int pos;  // -1: nothing sent
        int len;
    } cases[] = {{120, true, 150, -30}, {120, false, 90, 30}, {0, true, -1, 0}, {0, false, -1, 0}};
    for (const Case& c : cases) {
        clearQueue();
        // Set again on each pass, so a case doesn't start from wherever the pull before it left
        // the window.
        e->indexBigListPos = c.windowPos;
        c.up ? list->pageUp() : list->pageDown();
        const QList<QByteArray> sent = queued(2932);
        if (c.pos < 0) {
            EXPECT_TRUE(sent.isEmpty());
            EXPECT_EQ(list->flipPageType(), 4);  // the pull ends without waiting
            continue;
        }
        ASSERT_EQ(sent.size(), 1);
        const QByteArray body = bodyOf(sent.first());
        WireReader r(body);
        // Of the code SH000001 the request carries the market letters alone.
        EXPECT_EQ(r.ReadString(), QStringLiteral("SH"));
        EXPECT_EQ(r.ReadShortNum(), qint16(c.pos));
        // The length must be read as signed: an unsigned read would turn -30 into 65506.
        EXPECT_EQ(r.ReadShortNum(), qint16(c.len));
    }

    // No code: nothing sent either.
    clearQueue();
    // Position 120 did send a request in the table above, so it is the cleared code that stops
    // this pull.
    e->indexBigListPos = 120;
    e->stk_code.clear();
    list->pageUp();
    EXPECT_TRUE(queued(2932).isEmpty());

    list->clearViewData();
    EXPECT_TRUE(e->indexbiglist.isEmpty());
    EXPECT_EQ(list->getTableRowCount(), 0);
}

} // namespace

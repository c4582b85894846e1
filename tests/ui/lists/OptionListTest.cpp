// The option chain: its thirty columns, the sort arrows of a header tap and
// the request it sends, the code line of the first cell, and the stock list
// kinds it shows for other view types.

#include "market/engine/DataEngine.h"
#include "platform/ui/Button.h"
#include "ui/lists/OptionListView.h"

#include "ListsTestSupport.h"

namespace {

using namespace liststest;

// Drives an option list by hand and checks it from two sides: the header and cells it shows, and
// the 2987 requests it leaves in the connection's queue. With no server to answer, a test plays
// the answer itself by writing option records and their count into the engine and calling
// FillRows. Requests are read back by unpacking the newest packet into this struct. Packets pile
// up within a test, so clearQueue has to run before the step whose packets are counted.
struct OptionRequest {
    int kind = -1;
    int mask = 0;
    QString code;
    int sort = 0;
    int direction = 0;
    int side = 0;
    int pos = 0;
    int num = 0;
};

// Reads the fields in the order and width they have on the wire, so a changed read call shifts the
// fields after it. With nothing queued the result keeps kind -1, which fails a comparison instead
// of calling last() on an empty list.
OptionRequest lastOptionRequest()
{
    const QList<QByteArray> sent = queued(2987);
    if (sent.isEmpty())
        return {};
    const QByteArray body = bodyOf(sent.last());
    WireReader r(body);
    OptionRequest out;
    out.kind = r.ReadUnsignedByte();
    out.mask = r.ReadIntNum();
    out.code = r.ReadString();
    out.sort = r.ReadBtye();
    out.direction = r.ReadBtye();
    out.side = r.ReadBtye();
    out.pos = r.ReadShortNum();
    out.num = r.ReadShortNum();
    return out;
}

OptionList option(const QString& code, const QString& name)
{
    OptionList o;
    o.code = code;
    o.name = name;
    o.bit = 3;
    o.lastcloseprice = 500;
    o.newprice = 520;
    o.executeDay = 27;
    return o;
}

class OptionListTest : public ListsTest {
protected:
    // Title, view type, code and side are set before buildListHeader, so the header is built for
    // the option columns. A second call adds another list to the same window, reading the same
    // engine.
    OptionListView* chain(const QString& title = QStringLiteral("浦发银行"))
    {
        auto* list = make<OptionListView>();
        list->setTitleNameStr(title);
        list->setViewType(OptionListView::kViewOption);
        list->setStockCode(QStringLiteral("SH600000"));
        list->setOptionBuyType(2);
        list->setListState(1, 0x7FFFFFFF, 0, 0, 0, 10);
        list->buildListHeader();
        list->setListHeaderState(-1, -1);
        list->reloadTitle();
        return list;
    }
    // Finds the button by its tag, which holds the column number. The result is null when no
    // button has that tag, so pass a column that has one.
    static Button* headerButton(OptionListView* list, int column)
    {
        for (View* view : list->headerViews()) {
            if (auto* button = dynamic_cast<Button*>(view); button && button->tag() == column)
                return button;
        }
        return nullptr;
    }
};

TEST_F(OptionListTest, ThirtyColumnsOfTheirOwnWidths)
{
    OptionListView* list = chain();
    ASSERT_EQ(list->fields().size(), 30);
    EXPECT_TRUE(list->dynamicColoum());
    const QStringList titles = titlesOf(*list);
    EXPECT_EQ(titles.first(), QStringLiteral("浦发银行"));
    EXPECT_EQ(titles.mid(1, 3), (QStringList{QStringLiteral("最新"), QStringLiteral("涨跌幅"), QStringLiteral("权类型")}));
    EXPECT_EQ(titles.mid(23, 7), (QStringList{QStringLiteral("Delta"), QStringLiteral("Gamma"), QStringLiteral("Vega"),
                                              QStringLiteral("Theta"), QStringLiteral("Rho"), QStringLiteral("行权价"),
                                              QStringLiteral("行权日")}));
    // A sort id of -1 marks a column without sorting. The other ids need not equal the column
    // number: column 1 has id 2.
    QList<int> sortable;
    for (int c = 0; c < 30; ++c) {
        if (list->fields().at(c)->index != -1)
            sortable.append(c);
    }
    EXPECT_EQ(sortable, (QList<int>{1, 2, 10, 12}));
    EXPECT_EQ(sortIdsOf(*list).mid(1, 2), (QList<int>{2, 3}));
    EXPECT_EQ(widthsOf(*list).mid(0, 2), (QList<int>{150, 60}));
    EXPECT_EQ(widthsOf(*list).at(13), 120);

    // Another view type: the stock list's kind, while the requests stay the
    // option list's.
    list->setViewType(1003);
    list->buildListHeader();
    EXPECT_FALSE(list->dynamicColoum());
    EXPECT_EQ(list->fields().size(), 13);
    clearQueue();
    list->pageDown();
    EXPECT_TRUE(listRequests().isEmpty());
    EXPECT_EQ(queued(2987).size(), 1);
}

TEST_F(OptionListTest, HeaderTapsSortByLatestPriceDownThenUp)
{
    OptionListView* list = chain();
    clearQueue();
    list->titleAction(headerButton(list, 1));
    OptionRequest sent = lastOptionRequest();
    EXPECT_EQ(sent.kind, 1);
    EXPECT_EQ(sent.code, QStringLiteral("SH600000"));
    EXPECT_EQ(sent.sort, 2);
    EXPECT_EQ(sent.direction, 0);
    EXPECT_EQ(sent.side, 2);  // sent as the screen set it
    EXPECT_EQ(headerButton(list, 1)->title(), QStringLiteral("最新▼"));
    // The option list leaves the queue alone.
    EXPECT_EQ(queued(2987).size(), 1);

    // A second tap on the sorted column flips direction 0 to 1 and turns the arrow, while the sort
    // id stays 2.
    list->titleAction(headerButton(list, 1));
    sent = lastOptionRequest();
    EXPECT_EQ(sent.sort, 2);
    EXPECT_EQ(sent.direction, 1);
    EXPECT_EQ(headerButton(list, 1)->title(), QStringLiteral("最新▲"));
    EXPECT_EQ(queued(2987).size(), 2);
    // A column without a sort id does nothing.
    list->titleAction(headerButton(list, 3));
    EXPECT_EQ(queued(2987).size(), 2);
}

TEST_F(OptionListTest, CodeLineUnderTheNameUnlessItRepeatsItOrTheListIsIndexOptions)
{
    DataEngine* e = engine();
    // The code line drops the market letters: SH10004567 gives 10004567, which differs from the
    // name and is shown, while SH10004568 gives 10004568, equal to the name, so the subtitle stays
    // null.
    e->responseOptionList = QList<OptionList>{option(QStringLiteral("SH10004567"), QStringLiteral("浦发购3月1000")),
                                              option(QStringLiteral("SH10004568"), QStringLiteral("10004568"))};
    e->stocklistcount = 2;
    OptionListView* list = chain();
    list->FillRows();
    ASSERT_EQ(list->getTableRowCount(), 2);
    EXPECT_EQ(list->rows().at(0)->item(0)->m_subTitle, QStringLiteral("10004567"));
    EXPECT_TRUE(list->rows().at(1)->item(0)->m_subTitle.isNull());
    EXPECT_EQ(list->stockCount(), 2);
    EXPECT_EQ(cellText(*list, 0, 29), QStringLiteral("27"));

    OptionListView* index = chain(OptionListView::kIndexOptionTitle);
    index->FillRows();
    ASSERT_EQ(index->getTableRowCount(), 2);
    EXPECT_TRUE(index->rows().at(0)->item(0)->m_subTitle.isNull());

    // No answer kept: no rows, the header stays.
    e->responseOptionList.reset();
    list->FillRows();
    EXPECT_EQ(list->getTableRowCount(), 0);
    EXPECT_EQ(list->fields().size(), 30);
}

TEST_F(OptionListTest, RefreshSendsTheViewsOwnState)
{
    OptionListView* list = chain();
    clearQueue();
    list->setListState(2, 0x7FFFFFFF, 7, 1, 0, 10);
    list->setStockCode(QStringLiteral("20296"));
    list->setOptionBuyType(1);
    // The 999 is dropped in favour of the kind 2 set above, but position 20 comes from this call,
    // since the state holds 0.
    list->refresh(999, 7, 1, 20, 10);
    const QList<QByteArray> sent = queued(2987);
    ASSERT_EQ(sent.size(), 1);
    const QByteArray body = bodyOf(sent.first());
    WireReader r(body);
    EXPECT_EQ(r.ReadUnsignedByte(), 2);         // the request kind, not the list id given
    EXPECT_EQ(r.ReadIntNum(), 0x7FFFFFFF);      // the field mask
    // For kind 2 the code travels as a 16-bit number, not a string, so lastOptionRequest would
    // misread this packet.
    EXPECT_EQ(r.ReadShortNum(), 20296);         // the list number
    EXPECT_EQ(r.ReadBtye(), 7);
    EXPECT_EQ(r.ReadBtye(), 1);
    EXPECT_EQ(r.ReadBtye(), 1);                 // puts
    EXPECT_EQ(r.ReadShortNum(), 20);
    EXPECT_EQ(r.ReadShortNum(), 10);
}

} // namespace

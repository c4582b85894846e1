// The drawn grid list: sizes from the drawing, the header's sort marks and
// column-scroll triangles, sideways swipes, vertical swipes that page with
// wrap-around, taps that select and report a row, header taps that sort,
// and the guards for a list not yet drawn.

#include "platform/ui/GraphicsContext.h"
#include "ui/trade-framework/WTListViewBase.h"

#include "TradeUiTestSupport.h"

#include <gtest/gtest.h>

#include <QtGui/QPainter>

namespace {

using tradeui::TradeUiTest;

struct Request {
    int row, typeId, direction, pos, num;
    friend bool operator==(const Request&, const Request&) = default;
};

class TestDrawnList : public WTListViewBase, public WTViewOperation {
public:
    TestDrawnList(int columns, int rows) : WTListViewBase(RectF(0, 0, 320, 330), nullptr)
    {
        for (int c = 0; c < columns; ++c) {
            auto field = std::make_shared<WT_FIELD>();
            field->m_title = c == 0 ? QStringLiteral("名称") : QStringLiteral("列%1").arg(c);
            field->m_cr = Qt::white;
            field->index = c == 0 || c == 3 ? -1 : 10 + c;
            m_Fields.append(field);
        }
        for (int r = 0; r < rows; ++r) {
            auto row = std::make_shared<WT_ITEM_ROW>(columns);
            for (int c = 0; c < columns; ++c) {
                row->item(c)->m_title = QStringLiteral("%1.%2").arg(r).arg(c);
                row->item(c)->m_cr = Qt::yellow;
            }
            row->pid = r == 1 ? 7 : 0;
            m_rows.append(row);
        }
        attachOperation(this);
    }
    void requestListData(int row, int typeId, int direction, int pos, int num) override
    {
        requests.append({row, typeId, direction, pos, num});
    }
    void onClicked(View*, const QVariant& userdata) override { clicked.append(userdata.value<WTListRowPtr>()); }
    void onDoubleClicked(View*, const QVariant&) override {}
    // Draws once, as the screen would.
    QImage draw()
    {
        QImage image(320, 330, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        QPainter painter(&image);
        GraphicsContext context(painter);
        drawRect(context, RectF(0, 0, 320, 330));
        return image;
    }
    void swipe(const PointF& from, const PointF& to)
    {
        touchBeganAt(from);
        touchMovedAt(to);
        touchEndedAt(to);
    }
    QList<Request> requests;
    QList<WTListRowPtr> clicked;
};

class WTListViewBaseTest : public TradeUiTest {};

TEST_F(WTListViewBaseTest, SizesComeFromTheLastDrawing)
{
    TestDrawnList list(5, 12);
    EXPECT_EQ(list.calcCurSel(PointF(10, 60)), -1);  // not drawn yet: no row height
    list.draw();
    EXPECT_EQ(list.getRowHeight(), 30);
    EXPECT_EQ(list.getCanShowRowCount(), 10);
    EXPECT_EQ(list.getonecolWidth(), 75);
    EXPECT_EQ(list.getcolWidth(), 76);
    EXPECT_EQ(list.rtHeader, RectF(0, 0, 320, 30));
    EXPECT_EQ(list.rtList, RectF(0, 30, 320, 300));
    list.m_row = 102;
    list.draw();
    EXPECT_EQ(list.LISTVIEW_COLCOUNT, 2);
    EXPECT_EQ(list.getonecolWidth(), 108);

    TestDrawnList none(0, 0);
    none.draw();
    EXPECT_EQ(none.ptInHeader(PointF(200, 10)), -1);
    EXPECT_EQ(none.judgeTouchMoveLeftRightOperation(), WTListViewBase::kNoSwipe);
    none.LISTVIEW_ROWCOUNT = 0;
    none.draw();
    EXPECT_EQ(none.getRowHeight(), 0);
    EXPECT_EQ(none.getCanShowRowCount(), 0);
}

TEST_F(WTListViewBaseTest, SidewaysSwipesMoveTheColumnsWithinBounds)
{
    TestDrawnList list(5, 3);
    list.draw();
    QList<int> seen;
    for (int i = 0; i < 4; ++i) {
        list.swipe(PointF(300, 100), PointF(200, 100));
        seen.append(list.m_colindex);
    }
    EXPECT_EQ(seen, (QList<int>{1, 2, 3, 3}));
    for (int i = 0; i < 4; ++i)
        list.swipe(PointF(100, 100), PointF(200, 100));
    EXPECT_EQ(list.m_colindex, 0);
    EXPECT_TRUE(list.requests.isEmpty());
    EXPECT_TRUE(list.clicked.isEmpty());

    // The right-hand triangle shows while columns lie beyond the right edge.
    auto triangleShown = [&](TestDrawnList& l) {
        const QImage image = l.draw();
        return image.pixelColor(314, 15) != QColor(Qt::black);
    };
    EXPECT_TRUE(triangleShown(list));
    list.m_colindex = 1;
    EXPECT_FALSE(triangleShown(list));
    TestDrawnList three(4, 3);
    EXPECT_FALSE(triangleShown(three));
}

TEST_F(WTListViewBaseTest, VerticalSwipesPageWithWrapAround)
{
    struct Case {
        int total, pos;
        bool down;  // finger moves down: previous page
        int start;
    } cases[] = {{25, 0, true, 20}, {30, 0, true, 20}, {30, 20, false, 0}, {30, 10, false, 20}, {30, 10, true, 0}};
    for (const Case& c : cases) {
        TestDrawnList list(4, 10);
        list.draw();
        list.m_stockcount = c.total;
        list.m_pos = c.pos;
        list.swipe(PointF(150, c.down ? 60 : 300), PointF(150, c.down ? 300 : 60));
        ASSERT_EQ(list.requests.size(), 1) << c.total << "/" << c.pos;
        EXPECT_EQ(list.requests.first(), (Request{0, 1, 0, c.start, 10})) << c.total << "/" << c.pos;
    }
    // A vertical drift of 20 points is still a tap on the row it began in.
    TestDrawnList list(4, 10);
    list.draw();
    list.swipe(PointF(150, 75), PointF(152, 95));
    EXPECT_TRUE(list.requests.isEmpty());
    EXPECT_EQ(list.m_rowidx, 1);
    ASSERT_EQ(list.clicked.size(), 1);
    // The row reported is the one under the end point.
    EXPECT_EQ(list.clicked.first()->item(0)->m_title, QStringLiteral("2.0"));
}

TEST_F(WTListViewBaseTest, TapsSelectRowsAndHeaderTapsSort)
{
    TestDrawnList list(5, 3);
    list.setListHeaderState(12, 0);
    const QImage drawn = list.draw();
    Q_UNUSED(drawn);
    EXPECT_EQ(list.headerTitleOf(2), QStringLiteral("↓列2"));
    EXPECT_EQ(list.headerTitleOf(1), QStringLiteral("列1"));
    list.setListHeaderState(12, 1);
    EXPECT_EQ(list.headerTitleOf(2), QStringLiteral("↑列2"));
    list.setListHeaderState(12, 0);

    // A tap on row 1 (pid 7) names the plate to the market engine and reports the row.
    list.swipe(PointF(40, 75), PointF(40, 75));
    EXPECT_EQ(list.m_rowidx, 1);
    ASSERT_EQ(list.clicked.size(), 1);
    EXPECT_EQ(DataEngine::Instance()->planename, QStringLiteral("1.0"));
    // Below the rows: nothing.
    list.swipe(PointF(40, 200), PointF(40, 200));
    EXPECT_EQ(list.m_rowidx, -1);
    EXPECT_EQ(list.clicked.size(), 1);

    // Header: the sort column toggles its direction, another sortable one
    // starts descending, an unsortable one asks nothing.
    list.m_typeid = 12;
    const qreal y = 10;
    const qreal x1 = 75 + 76 * 0 + 30;  // column 1
    const qreal x2 = 75 + 76 * 1 + 30;  // column 2 (the sort column)
    const qreal x3 = 75 + 76 * 2 + 30;  // column 3 (not sortable)
    list.swipe(PointF(x2, y), PointF(x2, y));
    list.swipe(PointF(x1, y), PointF(x1, y));
    list.swipe(PointF(x3, y), PointF(x3, y));
    EXPECT_EQ(list.requests, (QList<Request>{{0, 12, 1, 0, 0}, {0, 11, 0, 0, 0}}));
    list.m_Fields.at(2)->m_direct = 1;
    list.swipe(PointF(x2, y), PointF(x2, y));
    EXPECT_EQ(list.requests.last(), (Request{0, 12, 0, 0, 0}));
}

TEST_F(WTListViewBaseTest, PageTitleCountsPages)
{
    TestDrawnList list(3, 0);
    list.draw();
    list.m_pos = 10;
    EXPECT_EQ(list.getTitle(25, QStringLiteral("合约")), QStringLiteral("合约 2 / 3"));
    EXPECT_EQ(list.m_stockcount, 25);
    // An empty list has no pages: every list titles it alike, "1 / 0", and
    // a page asked beyond the count still reads as the first.
    list.m_pos = 0;
    EXPECT_EQ(list.getTitle(0, QStringLiteral("合约")), QStringLiteral("合约 1 / 0"));
    EXPECT_EQ(listPageTitle(QStringLiteral("委托查询"), 1, 0), QStringLiteral("委托查询 1 / 0"));
    EXPECT_EQ(listPageTitle(QStringLiteral("委托查询"), 3, 0), QStringLiteral("委托查询 1 / 0"));
    EXPECT_EQ(listPageTitle(QStringLiteral("委托查询"), 4, 2), QStringLiteral("委托查询 2 / 2"));
    // A list never drawn has no rows a page, hence no pages either.
    TestDrawnList undrawn(3, 0);
    EXPECT_EQ(undrawn.getTitle(25, QStringLiteral("合约")), QStringLiteral("合约 1 / 0"));
}

} // namespace

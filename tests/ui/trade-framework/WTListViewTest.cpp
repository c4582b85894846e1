// The paged grid list: page positions with wrap-around and the strips that
// name them, the body's height, the pull that pages (and the loading state
// in which taps select nothing), the header's rebuild, the column labels
// made per cell request, the row touch's drift rule, the sideways sync of
// header and columns, the titles clear of the column-scroll markers, and
// the trading-hours test.

#include "platform/ui/Fonts.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/KeyNavigation.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "ui/trade-framework/WTListView.h"
#include "ui/trade-framework/WTListViewAnimation.h"
#include "ui/trade-framework/leftLabelCell.h"

#include "TradeUiTestSupport.h"

#include <gtest/gtest.h>

#include <QtTest/QTest>

namespace {

using tradeui::TradeUiTest;
using uitest::drain;

// Columns "名称", "列1" ...; `total` generated records served a page at a
// time when answer() is called; every request recorded.
class TestList : public WTListView {
public:
    TestList(const RectF& frame, ViewController* owner, int columns) : WTListView(frame, owner), m_columns(columns)
    {
        initListHeader();
    }
    void buildListHeader() override
    {
        m_Fields.clear();
        for (int c = 0; c < m_columns; ++c) {
            auto field = std::make_shared<WTFIELD>();
            field->m_title = c < titles.size() ? titles.at(c)
                             : c == 0          ? QStringLiteral("名称")
                                               : QStringLiteral("列%1").arg(c);
            field->m_width = getcolWidth();
            m_Fields.append(field);
        }
        addHeaderColItemInfo();
    }
    void requestListData(int start, int num) override
    {
        WTListView::requestListData(start, num);
        requests.append({start, num});
    }
    void answer(int start)
    {
        m_rows.clear();
        for (int r = start; r < std::min(start + getCanShowRowCount(), total); ++r) {
            auto row = std::make_shared<WTITEM_ROW>(m_columns);
            for (int c = 0; c < m_columns; ++c) {
                row->item(c)->m_title = QStringLiteral("r%1c%2").arg(r).arg(c);
                row->item(c)->m_cr = Qt::white;
            }
            m_rows.append(row);
        }
        m_pos = start;
        m_stockcount = total;
        reloadTitle();
        reloadContents();
    }
    // The text of a shown row's column.
    void retitle(int row, int column, const QString& text)
    {
        m_rows[row]->item(column)->m_title = text;
        reloadContents();
    }
    void setColumns(int columns)
    {
        m_columns = columns;
        buildListHeader();
        reloadTitle();
    }
    int total = 0;
    QList<QPair<int, int>> requests;
    QStringList titles;  // the columns' titles; "名称", "列1" ... past them

private:
    int m_columns;
};

class WTListViewTest : public TradeUiTest {
protected:
    TestList* makeList(int total, qreal height = 416, qreal width = 320)
    {
        auto* screen = new WTViewBaseController();
        screen->setParent(keeper);
        navigation->pushViewController(screen, false);
        drain();
        auto* list = new TestList(RectF(0, 0, width, height), screen, 5);
        screen->view()->addSubview(list);
        list->total = total;
        list->answer(0);
        drain();
        return list;
    }
    // A pull of the body by dy (positive: down, towards the previous page).
    void pull(TestList* list, qreal dy)
    {
        const PointF start = dy > 0 ? PointF(40, 60) : PointF(40, 350);
        const QPointF from = uitest::screenPoint(list, start);
        finger.drag(from, from + QPointF(0, dy), 30, 1500);
        drain();
    }
    uitest::Finger finger;
};

TEST_F(WTListViewTest, PagesWrapAroundAndTheStripsNameThem)
{
    TestList* list = makeList(30);
    struct Case {
        int total, pos, up, down;
    } cases[] = {{30, 0, 28, 14}, {30, 28, 14, 0}, {28, 0, 14, 14}, {28, 14, 0, 0}, {30, 14, 0, 28},
                 {14, 0, 0, 0},  {0, 0, 0, 0}};
    for (const Case& c : cases) {
        list->total = c.total;
        list->answer(c.pos);
        list->requests.clear();
        list->pageUp();
        list->pageDown();
        EXPECT_EQ(list->requests, (QList<QPair<int, int>>{{c.up, 14}, {c.down, 14}})) << c.total << " from " << c.pos;
        EXPECT_EQ(list->pos(), c.pos);  // the base does not move the position
    }

    list->total = 30;
    list->answer(0);
    ASSERT_FALSE(list->topLVA()->isHidden());
    EXPECT_EQ(list->topLVA()->bottomLabTxt()->text(), QStringLiteral("查看 29~30条(共 30条)"));
    EXPECT_EQ(list->bottomLVA()->bottomLabTxt()->text(), QStringLiteral("查看 15~28条(共 30条)"));
    EXPECT_EQ(list->topLVA()->topLabTxt()->text(), QStringLiteral("下拉可翻到上一页..."));
    EXPECT_EQ(list->bottomLVA()->topLabTxt()->text(), QStringLiteral("上拉可翻到下一页..."));
    list->total = 28;
    list->answer(0);
    EXPECT_EQ(list->topLVA()->bottomLabTxt()->text(), QStringLiteral("查看 15~28条(共 28条)"));
    EXPECT_EQ(list->bottomLVA()->bottomLabTxt()->text(), QStringLiteral("查看 15~28条(共 28条)"));
    list->total = 14;
    list->answer(0);
    EXPECT_TRUE(list->topLVA()->isHidden());
    EXPECT_TRUE(list->bottomLVA()->isHidden());
}

TEST_F(WTListViewTest, TheBodyIsAtLeastOneRowTallerThanTheVisibleArea)
{
    TestList* list = makeList(0);
    EXPECT_EQ(list->lScrollV()->contentSize().height(), 422);
    EXPECT_EQ(list->lScrollV()->frame(), RectF(0, 34, 320, 381));
    list->total = 14;
    list->answer(0);
    EXPECT_EQ(list->lScrollV()->contentSize().height(), 490);
    EXPECT_EQ(list->lTableV()->frame(), RectF(0, 0, 100, 490));
    EXPECT_EQ(list->rScrollV()->frame(), RectF(100, 0, 220, 490));
    // Three scrolled columns of 100 in 220 points: scrolled to the end they
    // rest on the edge of the third column (offset 200) rather than 81
    // points into the second, so the content reaches 420, not 401.
    EXPECT_EQ(list->rScrollV()->contentSize(), SizeF(420, 490));
    EXPECT_EQ(list->titleViewR()->contentSize().width(), 420);
    EXPECT_EQ(list->rTableV()->frame().width(), 420);
    EXPECT_EQ(list->bottomLVA()->frame(), RectF(0, 490, 320, 44));
    EXPECT_EQ(list->lastRowSepView()->frame(), RectF(0, 490, 320, 1));
    EXPECT_EQ(list->titleViewR()->frame(), RectF(100, 0, 220, 35));
}

TEST_F(WTListViewTest, PullingPastTheTopAsksForThePreviousPageAndHoldsTheBody)
{
    TestList* list = makeList(30);
    list->requests.clear();
    pull(list, 40);  // the body follows at half the distance: not far enough
    EXPECT_TRUE(list->requests.isEmpty());
    EXPECT_EQ(list->flipPageType(), 0);

    pull(list, 160);
    ASSERT_EQ(list->requests, (QList<QPair<int, int>>{{28, 14}}));
    EXPECT_EQ(list->flipPageType(), 1);
    EXPECT_EQ(list->lScrollV()->contentOffset().y(), -44);
    EXPECT_EQ(list->topLVA()->topLabTxt()->text(), QStringLiteral("正在下载数据..."));
    EXPECT_TRUE(list->topLVA()->arrowImag()->isHidden());

    // While it loads, a tap highlights but selects nothing.
    list->lTableV()->rowTouchBegan(PointF(10, 50));
    list->lTableV()->rowTouchEnded(PointF(10, 50));
    EXPECT_EQ(list->rowIdx(), -1);

    list->answer(28);
    EXPECT_EQ(list->flipPageType(), 4);
    EXPECT_EQ(list->lScrollV()->contentOffset().y(), 0);
    EXPECT_EQ(list->topLVA()->topLabTxt()->text(), QStringLiteral("下拉可翻到上一页..."));
    list->lTableV()->rowTouchBegan(PointF(10, 50));
    list->lTableV()->rowTouchEnded(PointF(10, 50));
    EXPECT_EQ(list->rowIdx(), 1);

    // The body stays at the top while the page settles: the next drag pages
    // nothing and ends that state. From the last page, pulling up then asks
    // for the first.
    list->requests.clear();
    pull(list, -100);
    EXPECT_EQ(list->flipPageType(), 0);
    EXPECT_TRUE(list->requests.isEmpty());
    list->requests.clear();
    pull(list, -200);
    EXPECT_EQ(list->requests, (QList<QPair<int, int>>{{0, 14}}));
    EXPECT_EQ(list->flipPageType(), 2);
}

TEST_F(WTListViewTest, NoPullPagesAListOfOnePage)
{
    TestList* list = makeList(14);
    list->requests.clear();
    pull(list, 200);
    pull(list, -200);
    EXPECT_TRUE(list->requests.isEmpty());
    EXPECT_EQ(list->flipPageType(), 0);
}

TEST_F(WTListViewTest, ARowTouchThatDriftsAFifthOfTheRowIsCancelled)
{
    TestList* list = makeList(30);
    struct Case {
        qreal dx, dy;
        int selected;
    } cases[] = {{0, 6.9, 1}, {6.9, 0, 1}, {0, 7, -1}, {7, 0, -1}, {-7, 0, -1}};
    for (const Case& c : cases) {
        list->reset();
        list->answer(0);
        WTMYUITableView* table = list->rTableV();
        table->rowTouchBegan(PointF(20, 40));
        ASSERT_EQ(table->cellForRowAtIndexPath(IndexPath{0, 1})->backgroundColor(), WTListView::highlightColor());
        table->rowTouchMoved(PointF(20 + c.dx, 40 + c.dy));
        table->rowTouchEnded(PointF(20 + c.dx, 40 + c.dy));
        EXPECT_EQ(list->rowIdx(), c.selected) << c.dx << "," << c.dy;
        EXPECT_EQ(list->lTableV()->cellForRowAtIndexPath(IndexPath{0, 1})->backgroundColor(), QColor(0, 0, 0, 0));
    }
}

// A drag by the pointer that starts on a row and ends elsewhere (down the
// rows, sideways past the columns, out under the list) highlights the row
// only while it stays put: at its end no row is highlighted, none chosen.
TEST_F(WTListViewTest, ADragAcrossTheRowsLeavesNoRowHighlighted)
{
    TestList* list = makeList(30, 300);
    const auto highlighted = [list] {
        QList<int> rows;
        for (WTMYUITableView* table : {list->lTableV(), list->rTableV()}) {
            for (int row = 0; row < 14; ++row) {
                const TableViewCell* cell = table->cellForRowAtIndexPath(IndexPath{0, row});
                if (cell && cell->backgroundColor() == WTListView::highlightColor() && !rows.contains(row))
                    rows.append(row);
            }
        }
        return rows;
    };
    struct Case {
        const char* name;
        PointF from, to;
    } cases[] = {
        {"down the rows", PointF(150, 95), PointF(150, 200)},
        {"sideways past the columns", PointF(150, 95), PointF(330, 95)},
        {"out under the list", PointF(40, 95), PointF(40, 420)},
    };
    for (const Case& c : cases) {
        list->reset();
        list->answer(0);
        drain();
        const QPointF from = uitest::screenPoint(list, c.from);
        finger.press(from, finger.time() + 1000);
        drain();
        ASSERT_EQ(highlighted(), QList<int>{1}) << c.name << ": the row under the pointer";
        const QPointF to = uitest::screenPoint(list, c.to);
        for (int i = 1; i <= 10; ++i)
            finger.move(from + (to - from) * (i / 10.0), finger.time() + 20);
        finger.release(to, finger.time() + 20);
        drain();
        EXPECT_EQ(highlighted(), QList<int>{}) << c.name;
        EXPECT_EQ(list->rowIdx(), -1) << c.name;
    }
}

TEST_F(WTListViewTest, HeaderRebuildsAndReusedCellsLeaveNothingBehind)
{
    TestList* list = makeList(30);
    list->rTableV()->layoutIfNeeded();
    EXPECT_EQ(list->nameLabel()->text(), QStringLiteral("名称"));
    ASSERT_EQ(list->fieldsLabel().size(), 4);
    EXPECT_EQ(list->fieldsLabel().at(2)->frame(), RectF(210, 0, 80, 35));
    EXPECT_EQ(list->fieldsLabel().at(2)->text(), QStringLiteral("列3"));
    EXPECT_EQ(list->shownColumnLabels(0), 4);

    // A shorter header leaves none of the earlier labels in the strip, and
    // the reused cells none of the earlier columns.
    list->setColumns(3);
    list->answer(0);
    list->rTableV()->layoutIfNeeded();
    drain();
    int headerLabels = 0;
    for (View* view : list->titleViewR()->subviews())
        headerLabels += dynamic_cast<Label*>(view) ? 1 : 0;
    EXPECT_EQ(headerLabels, 2);
    for (int row = 0; row < 14; ++row)
        EXPECT_EQ(list->shownColumnLabels(row), 2) << row;

    // The next page's rows show their own texts in the reused cells.
    list->answer(14);
    list->rTableV()->layoutIfNeeded();
    TableViewCell* cell = list->rTableV()->cellForRowAtIndexPath(IndexPath{0, 0});
    ASSERT_NE(cell, nullptr);
    QStringList texts;
    for (View* view : cell->contentView()->subviews()) {
        if (auto* label = dynamic_cast<Label*>(view); label && !label->isHidden())
            texts.append(label->text());
    }
    EXPECT_EQ(texts, (QStringList{QStringLiteral("r14c1"), QStringLiteral("r14c2")}));

    // Both columns keep their cells from page to page, the frozen one too.
    const auto cellsOf = [](WTMYUITableView* table) {
        int cells = 0;
        for (View* view : table->subviews())
            cells += dynamic_cast<TableViewCell*>(view) ? 1 : 0;
        return cells;
    };
    const int frozen = cellsOf(list->lTableV());
    const int scrolled = cellsOf(list->rTableV());
    for (int start : {0, 14, 0, 14}) {
        list->answer(start);
        list->lTableV()->layoutIfNeeded();
        list->rTableV()->layoutIfNeeded();
    }
    EXPECT_EQ(cellsOf(list->lTableV()), frozen);
    EXPECT_EQ(cellsOf(list->rTableV()), scrolled);
    const auto* first = dynamic_cast<leftLabelCell*>(list->lTableV()->cellForRowAtIndexPath(IndexPath{0, 0}));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->mLabelText()->text(), QStringLiteral("r14c0"));
}

TEST_F(WTListViewTest, LongNamesThatShareABeginningStayApart)
{
    // A product series: the same long beginning, told apart by the end. In
    // either column each shows what tells it apart, not the same "…".
    TestList* list = makeList(2);
    const QStringList names{QStringLiteral("示范报价回购品种七天期"), QStringLiteral("示范报价回购品种十四天期")};
    for (int r = 0; r < 2; ++r) {
        list->retitle(r, 0, names[r]);
        list->retitle(r, 1, names[r]);
    }
    list->lTableV()->layoutIfNeeded();
    list->rTableV()->layoutIfNeeded();
    const auto shown = [](const Label* label) {
        const auto lines = TextDrawing::layout(label->text(), label->effectiveFont(), label->frame().width(),
                                               label->lineBreakMode(), 1, true);
        return lines.isEmpty() ? QString() : lines.first().text;
    };
    QStringList frozen;
    QStringList scrolled;
    for (int r = 0; r < 2; ++r) {
        const auto* left = dynamic_cast<leftLabelCell*>(list->lTableV()->cellForRowAtIndexPath(IndexPath{0, r}));
        ASSERT_NE(left, nullptr);
        frozen << shown(left->mLabelText());
        TableViewCell* right = list->rTableV()->cellForRowAtIndexPath(IndexPath{0, r});
        ASSERT_NE(right, nullptr);
        for (View* view : right->contentView()->subviews()) {
            if (auto* label = dynamic_cast<Label*>(view); label && label->text() == names[r])
                scrolled << shown(label);
        }
    }
    ASSERT_EQ(scrolled.size(), 2);
    EXPECT_NE(frozen[0], frozen[1]) << qPrintable(frozen.join(u' '));
    EXPECT_NE(scrolled[0], scrolled[1]) << qPrintable(scrolled.join(u' '));
}

TEST_F(WTListViewTest, ColumnTitlesStayClearOfTheScrollMarkersAndWhole)
{
    // The credit-limit changes' titles, and the option holdings' with their
    // long first title, in a portrait and a landscape width.
    const QList<QStringList> titleSets = {
        {QStringLiteral("申请日期"), QStringLiteral("申请融资额度"), QStringLiteral("申请融券额度"),
         QStringLiteral("审批状态"), QStringLiteral("申请授信额度")},
        {QStringLiteral("合约名称编码"), QStringLiteral("股份余额"), QStringLiteral("可卖数量"),
         QStringLiteral("持仓类别"), QStringLiteral("成本价")}};
    for (const auto& [titles, width] : {std::pair{titleSets[0], 320.0}, std::pair{titleSets[0], 568.0},
                                         std::pair{titleSets[1], 320.0}, std::pair{titleSets[1], 568.0}}) {
        SCOPED_TRACE(width);
        SCOPED_TRACE(qPrintable(titles.first()));
        TestList* list = makeList(3, 300, width);
        list->titles = titles;
        list->setColumns(5);
        list->answer(0);
        drain();
        const RectF header = list->titleViewR()->frame();
        const RectF left = list->leftArrow()->frame();
        const RectF right = list->rightArrow()->frame();
        // The frozen column's title, as drawn: whole, and with room before
        // the marker at its column's edge.
        const Label* name = list->nameLabel();
        const qreal nameWidth = TextDrawing::sizeOfLine(name->text(), name->effectiveFont()).width();
        EXPECT_LE(nameWidth, name->frame().width() + 0.5) << "the first title is cut";
        const qreal nameEnd = name->convertRectToView(name->bounds(), list).center().x() + nameWidth / 2;
        EXPECT_GE(left.left() - nameEnd, left.width() - 0.5) << "the first title runs into the left marker";
        ASSERT_EQ(list->fieldsLabel().size(), 4);
        for (const QPointer<Label>& label : list->fieldsLabel()) {
            SCOPED_TRACE(qPrintable(label->text()));
            // The text as drawn, centred in the label, in the list's points.
            const qreal textWidth = TextDrawing::sizeOfLine(label->text(), label->effectiveFont()).width();
            EXPECT_LE(textWidth, label->frame().width() + 0.5) << "the title is cut";
            const RectF frame = label->frame().translated(header.x() - list->titleViewR()->contentOffset().x(), 0);
            const RectF text(frame.x() + (frame.width() - textWidth) / 2, frame.y(), textWidth, frame.height());
            EXPECT_FALSE(text.intersects(left)) << "under the left marker";
            // A title the header shows whole is clear of the right marker
            // too (one cut by the list's edge goes on under it).
            if (frame.x() >= header.x() && frame.right() <= header.right()) {
                EXPECT_FALSE(text.intersects(right)) << "under the right marker";
            }
        }
        saveScreenshot(list, QStringLiteral("trade_framework_list_titles_%1%2")
                                       .arg(titles == titleSets[0] ? QString() : QStringLiteral("option_"))
                                       .arg(int(width)));
    }
}

TEST_F(WTListViewTest, HeaderAndColumnsScrollSidewaysTogether)
{
    TestList* list = makeList(30);
    list->titleViewR()->setContentOffset(PointF(60, 0));
    EXPECT_EQ(list->rScrollV()->contentOffset().x(), 60);
    list->rScrollV()->setContentOffset(PointF(20, 0));
    EXPECT_EQ(list->titleViewR()->contentOffset().x(), 20);
}

// The arrows walk whole rows: the ring frames the chosen row across the
// frozen and the scrolled columns, within the list, however far the
// columns are scrolled sideways.
TEST_F(WTListViewTest, TheRingFramesTheWholeVisibleRow)
{
    TestList* list = makeList(30);
    ASSERT_GT(list->rScrollV()->contentSize().width(), list->rScrollV()->bounds().width()) << "the columns scroll";
    list->rScrollV()->setContentOffset(PointF(60, 0));
    QTest::keyClick(::Screen::main().hostWidget(), Qt::Key_Down);
    QTest::keyClick(::Screen::main().hostWidget(), Qt::Key_Down);
    drain();
    ASSERT_EQ(keynav::selectedView(), list);
    EXPECT_EQ(keynav::selectedItem(), 1);
    View* ring = keynav::ring();
    ASSERT_NE(ring, nullptr);
    ASSERT_FALSE(ring->isHidden());
    const RectF framed = ring->convertRectToView(ring->bounds(), list);
    EXPECT_LE(framed.left(), 2);
    EXPECT_GE(framed.right(), list->bounds().width() - 2);
    EXPECT_LE(framed.right(), list->bounds().width());
    EXPECT_LE(framed.height(), list->getRowHeight());
    EXPECT_GT(framed.top(), list->titleViewR()->frame().bottom() - 2) << "under the header";
    saveScreenshot(list, QStringLiteral("trade_framework_list_row_ring"));
}

// Home and End: the first and the last page at once (no row chosen
// first), held over the strip of that end as a pull's page is; neither
// asks again for the page shown, nor while a page loads.
TEST_F(WTListViewTest, HomeAndEndTurnToTheFirstAndTheLastPage)
{
    TestList* list = makeList(40);  // pages from 0, 14 and 28
    const auto press = [](int key) {
        QTest::keyClick(::Screen::main().hostWidget(), Qt::Key(key));
        drain();
    };
    list->requests.clear();
    press(Qt::Key_Home);
    EXPECT_TRUE(list->requests.isEmpty()) << "the first page is shown";
    press(Qt::Key_End);
    EXPECT_EQ(list->requests, (QList<QPair<int, int>>{{28, 14}}));
    EXPECT_EQ(list->flipPageType(), 2) << "held over the bottom strip";
    press(Qt::Key_Home);
    EXPECT_EQ(list->requests.size(), 1) << "asked while the last page loads";
    list->endPageWait();
    list->answer(28);
    drain();
    press(Qt::Key_End);
    EXPECT_EQ(list->requests.size(), 1) << "the last page is shown";
    press(Qt::Key_Home);
    EXPECT_EQ(list->requests.last(), (QPair<int, int>{0, 14}));
    EXPECT_EQ(list->flipPageType(), 1) << "held over the top strip";
}

// A list that reloads with fewer rows (a cancelled order gone from the
// cancellable orders) takes the ring away from a row it no longer has,
// and keeps it on a row it still has.
TEST_F(WTListViewTest, TheRingLeavesARowTheReloadTookAway)
{
    TestList* list = makeList(3);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(::Screen::main().hostWidget(), Qt::Key_Down);
    drain();
    ASSERT_EQ(keynav::selectedView(), list);
    ASSERT_EQ(keynav::selectedItem(), 2);

    list->total = 2;
    list->answer(0);
    drain();
    EXPECT_EQ(keynav::selectedView(), nullptr);
    EXPECT_TRUE(!keynav::ring() || keynav::ring()->isHidden()) << "a ring on a row that is gone";

    QTest::keyClick(::Screen::main().hostWidget(), Qt::Key_Down);
    drain();
    ASSERT_EQ(keynav::selectedItem(), 0);
    list->answer(0);
    drain();
    EXPECT_EQ(keynav::selectedView(), list);
    EXPECT_EQ(keynav::selectedItem(), 0);
    ASSERT_NE(keynav::ring(), nullptr);
    EXPECT_FALSE(keynav::ring()->isHidden());

    list->total = 0;
    list->answer(0);
    drain();
    EXPECT_EQ(keynav::selectedView(), nullptr) << "a ring on the empty list's placeholder";
}

// Left and Right move the scrolled columns a column at a time, the header
// with them, up to either end: the keyboard's way to the columns off
// screen, before a row is chosen and after.
TEST_F(WTListViewTest, LeftAndRightMoveTheColumnsByOneWithinBounds)
{
    TestList* list = makeList(30);
    ScrollView* columns = list->rScrollV();
    const qreal end = columns->contentSize().width() - columns->bounds().width();
    ASSERT_GT(end, WTListView::kColWidth) << "the columns scroll by more than one";
    const auto press = [](int key) {
        QTest::keyClick(::Screen::main().hostWidget(), Qt::Key(key));
        drain();
    };
    press(Qt::Key_Right);
    EXPECT_EQ(columns->contentOffset().x(), WTListView::kColWidth);
    EXPECT_EQ(list->titleViewR()->contentOffset().x(), WTListView::kColWidth);
    press(Qt::Key_Down);
    ASSERT_EQ(keynav::selectedView(), list);
    for (int i = 0; i < 8; ++i)
        press(Qt::Key_Right);
    EXPECT_EQ(columns->contentOffset().x(), end);
    EXPECT_EQ(keynav::selectedItem(), 0) << "the row stays chosen";
    for (int i = 0; i < 8; ++i)
        press(Qt::Key_Left);
    EXPECT_EQ(columns->contentOffset().x(), 0);
    EXPECT_EQ(list->titleViewR()->contentOffset().x(), 0);
}

TEST_F(WTListViewTest, FirstColumnWidthAndTradingHours)
{
    TestList* list = makeList(0);
    EXPECT_EQ(list->getonecolWidth(QString()), 100);
    EXPECT_EQ(list->getonecolWidth(QStringLiteral("AB")), 100);
    const QString longName = QStringLiteral("上海浦东发展银行股份有限公司");
    const qreal width = TextDrawing::sizeOfLine(longName, Fonts::systemFont(15)).width();
    ASSERT_GT(width, 80);
    EXPECT_EQ(list->getonecolWidth(longName), int(width + 20));

    struct Case {
        int h, m;
        bool open;
    } cases[] = {{8, 49, false}, {8, 50, true}, {12, 0, true}, {15, 20, true}, {15, 21, false}, {0, 0, false}};
    // Beijing times, whatever the desktop's zone.
    for (const char* tz : qnvtest::kDesktopZones) {
        qnvtest::ScopedTimeZone zone(tz);
        for (const Case& c : cases) {
            FakeClock clock(qnvtest::beijingTime(QDate(2015, 3, 9), QTime(c.h, c.m)));
            EXPECT_EQ(list->checkIsUpdateStatus(), c.open) << c.h << ":" << c.m << " in " << tz;
        }
    }
}

} // namespace

// The self-drawn row list base and the size-following scroll view: the grid
// and cursor by pixels, the drawing order and the no-data cases, the row a
// finger's tap selects, and a growing list whose scroll view follows it.

#include "ui/widgets/ScrollListView.h"
#include "ui/widgets/ScrollView.h"

#include "market/engine/DataEngine.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/UiColor.h"
#include "trade/core/TradeDataEngine.h"
#include "ui/shell/Gdip.h"

#include "WidgetTestSupport.h"

#include <QtCore/QDir>

#include <cmath>
#include <optional>

using namespace uitest;

namespace {

// A list of `rows` rows of text that grows with its rows, as the panels
// built on the base do: it needs the header plus its rows, full width, and
// tells its size listener whenever that changes.
class TextRowList : public ScrollListView {
public:
    TextRowList(const RectF& frame, int rows) : ScrollListView(frame, nullptr), rows(rows) {}

    RectF getRealRect() override
    {
        if (!fixedRect.isEmpty())
            return fixedRect;
        const RectF real(0, 0, frame().width(), (rows + 1) * getRowHeight() + 2);
        if (real != rtreal() && onviewsize()) {
            setFrame(RectF(frame().topLeft(), real.size()));
            onviewsize()->onReSize(real);
        }
        return real;
    }
    QVariant getData() const override { return hasData ? QVariant(rows) : QVariant(); }
    int getDataCount() const override { return rows; }
    int getRowHeight() const override { return rowHeight.value_or(ScrollListView::getRowHeight()); }
    void drawHeadr(GraphicsContext* context, const RectF& rt) override
    {
        calls << QStringLiteral("header");
        rects << rt;
        if (drawTexts)
            Gdip::drawStringInRect2(context, true, 14, true, QStringLiteral("代码"), RectF(rt.x() + 4, rt.y(), 80, getRowHeight()),
                                    TextAlignment::Left, Qt::white);
    }
    void drawData(GraphicsContext* context, const RectF& rt) override
    {
        calls << QStringLiteral("data");
        rects << rt;
        const int rh = getRowHeight();
        for (int k = 0; k < rows; ++k) {
            const RectF cell(rt.x() + 4, rt.y() + (k + 1) * rh, 80, rh);
            if (drawTexts)
                Gdip::drawStringInRect2(context, false, 14, true, QStringLiteral("6000%1").arg(k, 2, 10, QLatin1Char('0')),
                                        cell, TextAlignment::Left, Qt::white);
            else if (markData)
                Gdip::fillRect(context, RectF(cell.x(), cell.y() + 4, 6, 6), Qt::white);
        }
    }

    int rows;
    std::optional<int> rowHeight;  // the base's when unset
    bool hasData = true;
    bool drawTexts = false;
    bool markData = false;
    RectF fixedRect;
    QStringList calls;
    QList<RectF> rects;
};

class TapRecorder : public ViewOperation {
public:
    void onClicked(View* view, const QVariant& userdata) override
    {
        views << view;
        userdatas << userdata;
    }
    QList<View*> views;
    QList<QVariant> userdatas;
};

class ScrollListViewTest : public widgettest::WidgetTest {
protected:
    void TearDown() override
    {
        delete scroll.data();
        delete list.data();
        WidgetTest::TearDown();
    }
    // The sample table: 3 data rows of 20 points in (0, 0, 242, 200).
    TextRowList* makeSampleList()
    {
        list = new TextRowList(RectF(0, 60, 242, 200), 3);
        list->rowHeight = 20;
        list->fixedRect = RectF(0, 0, 242, 200);
        window->addSubview(list);
        drain();
        return list.data();
    }
    void tapList(qreal y) { finger.tap(screenPoint(list, PointF(100, y))); }

    QPointer<TextRowList> list;
    QPointer<widgets::ScrollView> scroll;
};

// Pixels of an image rendered at scale 2, addressed in points.
class Pixels {
public:
    explicit Pixels(const QImage& image) : m_image(image) {}
    [[nodiscard]] QColor at(qreal x, qreal y) const { return m_image.pixelColor(int(x * 2), int(y * 2)); }
    // The 1-point line through y covers device rows 2y - 1 and 2y.
    [[nodiscard]] QColor onHorizontalLine(qreal x, qreal y) const { return m_image.pixelColor(int(x * 2), int(y * 2 - 1)); }
    [[nodiscard]] QColor onVerticalLine(qreal x, qreal y) const { return m_image.pixelColor(int(x * 2), int(y * 2)); }

private:
    QImage m_image;
};

bool near(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) <= 1 && std::abs(a.green() - b.green()) <= 1 && std::abs(a.blue() - b.blue()) <= 1;
}

const QColor kBlack(Qt::black);

} // namespace

TEST_F(ScrollListViewTest, GridHasALineUnderEveryRowAndEqualColumns)
{
    TextRowList* l = makeSampleList();
    const Pixels px(l->renderToImage(2));
    const QColor grid = ScrollListView::gridColor();
    EXPECT_TRUE(near(grid, QColor(50, 50, 50)));
    EXPECT_EQ(l->rtreal(), RectF(0, 0, 242, 200));

    // Horizontal lines at 1, 21, 41, 61 and, pulled back into the last row, 80.
    for (qreal y : {1, 21, 41, 61, 80}) {
        for (qreal x : {20, 130, 235})
            EXPECT_TRUE(near(px.onHorizontalLine(x, y), grid)) << "line y " << y << " at x " << x;
    }
    for (qreal y : {11, 31, 51, 71})
        EXPECT_EQ(px.at(20, y), kBlack) << "inside row at y " << y;
    EXPECT_EQ(px.at(20, 82), kBlack) << "nothing below the last line";

    // 6 columns of (242 - 2) / 6 = 40: x = 0, 40, ..., 200, and the right
    // edge at 241, each from the top to the bottom line.
    for (qreal x : {0, 40, 80, 120, 160, 200, 241}) {
        for (qreal y : {5, 50, 79})
            EXPECT_TRUE(near(px.onVerticalLine(x, y), grid)) << "column x " << x << " at y " << y;
        EXPECT_EQ(px.onVerticalLine(x, 90), kBlack) << "column x " << x << " stops at the table's bottom";
    }
    EXPECT_EQ(px.at(220, 50), kBlack) << "the last column is wider; no line at 240";
    EXPECT_EQ(px.at(100, 150), kBlack);
}

TEST_F(ScrollListViewTest, CursorFillsTheSelectedRowBetweenItsLines)
{
    TextRowList* l = makeSampleList();
    EXPECT_EQ(l->selindex(), -1);
    EXPECT_EQ(Pixels(l->renderToImage(2)).at(20, 50), kBlack) << "no cursor at first";

    const QColor cursor = ScrollListView::cursorColor();
    l->setSelindex(1);  // rows 41 .. 59
    l->setNeedsDisplay();
    const Pixels px(l->renderToImage(2));
    for (qreal y : {42.0, 50.0, 58.5}) {
        EXPECT_TRUE(near(px.at(20, y), cursor)) << y;
        EXPECT_TRUE(near(px.at(230, y), cursor)) << y;
    }
    EXPECT_EQ(px.at(20, 31), kBlack) << "row 0 stays clear";
    EXPECT_EQ(px.at(20, 71), kBlack) << "row 2 stays clear";
    EXPECT_TRUE(near(px.onHorizontalLine(20, 61), ScrollListView::gridColor())) << "the line under it stays";
}

TEST_F(ScrollListViewTest, DrawsHeaderThenCursorThenDataInTheRealRect)
{
    TextRowList* l = makeSampleList();
    l->markData = true;
    l->setSelindex(0);
    l->calls.clear();
    l->rects.clear();
    l->setNeedsDisplay();
    const Pixels px(l->renderToImage(2));
    EXPECT_EQ(l->calls, (QStringList{QStringLiteral("header"), QStringLiteral("data")}));
    EXPECT_EQ(l->rects, (QList<RectF>{RectF(0, 0, 242, 200), RectF(0, 0, 242, 200)}));
    // The data mark of row 0 (4..10, 24..30) lies on top of the cursor.
    EXPECT_EQ(px.at(7, 27), QColor(Qt::white));
    EXPECT_TRUE(near(px.at(20, 27), ScrollListView::cursorColor()));
}

TEST_F(ScrollListViewTest, WithoutDataNothingIsDrawnUnlessTheNoDataFlagIsSet)
{
    struct Case {
        const char* name;
        bool hasData;
        int rows;
    };
    for (const Case& c : {Case{"no data object", false, 3}, Case{"no rows", true, 0}, Case{"negative count", true, -2}}) {
        SCOPED_TRACE(c.name);
        delete list.data();
        TextRowList* l = makeSampleList();
        l->hasData = c.hasData;
        l->rows = c.rows;
        l->calls.clear();
        l->setNeedsDisplay();
        const QImage image = l->renderToImage(2);
        int drawn = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                drawn += image.pixelColor(x, y) != kBlack;
        EXPECT_EQ(drawn, 0) << "not even the grid";
        EXPECT_TRUE(l->calls.isEmpty());
    }

    // The no-data flag: the base's text in the first row of the real rect.
    TextRowList* l = list.data();
    l->setIsnodata(true);
    l->setNeedsDisplay();
    const QImage image = l->renderToImage(2);
    int textPixels = 0;
    int below = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y).lightness() > 128)
                (y < 2 * 30 ? textPixels : below) += 1;
        }
    }
    EXPECT_GT(textPixels, 50) << "暂无数据! in white";
    EXPECT_EQ(below, 0);
    EXPECT_TRUE(l->calls.isEmpty()) << "no header or data with the no-data flag";
}

TEST_F(ScrollListViewTest, TapSelectsTheRowUnderTheFinger)
{
    TextRowList* l = makeSampleList();
    TapRecorder taps;
    l->ViewBase::attachOperation(&taps);
    const QList<std::pair<qreal, int>> cases = {
        {21, 0},   // just below the header
        {20, -1},  // the header's last point clears the cursor
        {45, 1},  {10, -1}, {79, 2},
        {125, 5},  // below the data: the empty row position
    };
    for (const auto& [y, expected] : cases) {
        tapList(y);
        drain();
        EXPECT_EQ(l->selindex(), expected) << "tap at y " << y;
    }
    // The redraw after a tap shows the cursor there.
    tapList(45);
    drain();
    EXPECT_TRUE(near(Pixels(l->renderToImage(2)).at(20, 50), ScrollListView::cursorColor()));
    // Each touch reached the market view's tap operation too (on touch down).
    EXPECT_EQ(taps.views.size(), cases.size() + 1);

    // onclicked reports the view with no user data.
    taps.views.clear();
    l->onclicked();
    ASSERT_EQ(taps.views.size(), 1);
    EXPECT_EQ(taps.views[0], l);
    EXPECT_FALSE(taps.userdatas[0].isValid());
}

TEST_F(ScrollListViewTest, DegenerateRowHeightAndColumnCountAreSafe)
{
    TextRowList* l = makeSampleList();
    l->rowHeight = 0;
    EXPECT_EQ(l->caclCurSel(PointF(10, 50)), -1);
    tapList(50);
    drain();
    EXPECT_EQ(l->selindex(), -1);

    l->rowHeight = 20;
    for (int columns : {0, -3}) {
        l->setColcount(columns);
        l->setNeedsDisplay();
        const Pixels px(l->renderToImage(2));
        EXPECT_TRUE(near(px.onVerticalLine(0, 50), ScrollListView::gridColor())) << columns;
        EXPECT_TRUE(near(px.onVerticalLine(241, 50), ScrollListView::gridColor())) << columns;
        EXPECT_EQ(px.at(120, 50), kBlack) << columns;
    }
    // The base's own row height is the system font's line box.
    EXPECT_GT(ScrollListView(RectF(0, 0, 10, 10), nullptr).getRowHeight(), 0);
}

TEST_F(ScrollListViewTest, ScrollViewContentFollowsTheGrowingList)
{
    scroll = new widgets::ScrollView(RectF(0, 40, 320, 300));
    window->addSubview(scroll);
    list = new TextRowList(RectF(0, 0, 320, 100), 3);
    list->rowHeight = 20;
    scroll->addView(list);
    EXPECT_EQ(list->superview(), scroll.data());
    EXPECT_EQ(list->onviewsize(), static_cast<ScrollViewSizeInterface*>(scroll.data()));
    EXPECT_EQ(list->operation(), nullptr) << "a row list takes the scroll view as its size listener only";
    EXPECT_EQ(scroll->contentSize(), SizeF(320, 100)) << "first the child's frame";

    drain();  // the first drawing sizes the table: header + 3 rows + 2
    EXPECT_EQ(list->frame().size(), SizeF(320, 82));
    EXPECT_EQ(scroll->contentSize(), SizeF(320, 82));

    list->rows = 30;
    list->setNeedsDisplay();
    drain();
    EXPECT_EQ(list->frame().size(), SizeF(320, 622));
    EXPECT_EQ(scroll->contentSize(), SizeF(320, 622));

    // Now the content scrolls under a finger, and the drag selects nothing.
    const QPointF from = screenPoint(scroll, PointF(160, 250));
    finger.drag(from, from - QPointF(0, 200), 10, 10000);  // too slow to glide
    drain();
    const qreal offset = scroll->contentOffset().y();
    EXPECT_NEAR(offset, 200, 1);
    EXPECT_EQ(list->selindex(), -1);

    // A tap on the scrolled list picks the row under the finger: row 9 lies
    // at 200 .. 220 of the list.
    finger.tap(screenPoint(list, PointF(100, 210)));
    drain();
    EXPECT_EQ(list->selindex(), 9);
    const Pixels px(scroll->renderToImage(2));
    EXPECT_TRUE(near(px.at(20, 210 - offset), ScrollListView::cursorColor()));

    // Shrinking follows as well.
    list->rows = 2;
    list->setSelindex(-1);
    list->setNeedsDisplay();
    drain();
    EXPECT_EQ(scroll->contentSize(), SizeF(320, 62));
}

TEST_F(ScrollListViewTest, ScrollViewTakesSizesAndTapsOfOtherChildren)
{
    scroll = new widgets::ScrollView(RectF(0, 40, 320, 300));
    window->addSubview(scroll);
    // Only the size counts, whatever the origin says.
    scroll->onReSize(RectF(0, 0, 320, 900));
    EXPECT_EQ(scroll->contentSize(), SizeF(320, 900));
    scroll->onReSize(RectF(15, -40, 300, 700));
    EXPECT_EQ(scroll->contentSize(), SizeF(300, 700));

    // Any other market view gets the scroll view as its tap operation, whose
    // callbacks do nothing; a plain view is just added.
    auto* panel = new ViewBase(RectF(0, 0, 320, 500), nullptr);
    scroll->addView(panel);
    EXPECT_EQ(panel->operation(), static_cast<ViewOperation*>(scroll.data()));
    EXPECT_EQ(scroll->contentSize(), SizeF(320, 500));
    finger.tap(screenPoint(panel, PointF(50, 50)));
    drain();
    auto* plain = new View(RectF(0, 500, 320, 40));
    scroll->addView(plain);
    EXPECT_EQ(plain->superview(), scroll.data());
    EXPECT_EQ(scroll->contentSize(), SizeF(320, 40));
    scroll->addView(nullptr);
    EXPECT_EQ(scroll->contentSize(), SizeF(320, 40));
}

TEST_F(ScrollListViewTest, Screenshot)
{
    scroll = new widgets::ScrollView(RectF(0, 40, 320, 200));
    window->addSubview(scroll);
    list = new TextRowList(RectF(0, 0, 320, 100), 12);
    list->drawTexts = true;
    list->setSelindex(2);
    scroll->addView(list);
    drain();
    const QImage image = scroll->renderToImage(2);
    ASSERT_FALSE(image.isNull());
    QDir().mkpath(QStringLiteral(QNV_SCREENSHOT_DIR));
    const QString path = QStringLiteral(QNV_SCREENSHOT_DIR "/scroll_row_list.png");
    ASSERT_TRUE(image.save(path));
    std::printf("screenshot: %s\n", qPrintable(path));
}

// The chart cursor: the bar it fills without sections, its sections, and
// its moves.

#include "ui/widgets/cursorView.h"

#include "platform/ui/Button.h"

#include "WidgetTestSupport.h"

using namespace widgettest;

namespace {

const QColor kCursor(255, 255, 255);

bool inked(const QColor& c)
{
    return c.alpha() > 200;
}

class cursorViewTest : public WidgetTest {};

} // namespace

TEST_F(cursorViewTest, BarWithoutSectionsStartsHalfAPointInAndStopsOnePointShort)
{
    auto* cursor = show(new cursorView(RectF(50, 10, 3, 100), kCursor));
    EXPECT_EQ(cursor->cursorWidth(), 2);
    EXPECT_FALSE(cursor->dataArray().has_value());
    // At two pixels a point: the bar covers x 0.5 .. 3.0 and y 0 .. 99.
    const QImage image = cursor->renderToImage(2);
    ASSERT_EQ(image.size(), QSize(6, 200));
    EXPECT_EQ(boxOf(image, inked), QRect(1, 0, 5, 198));
    EXPECT_EQ(image.pixelColor(3, 100), kCursor);
}

TEST_F(cursorViewTest, SectionsAreFilledAndAnEmptyListDrawsNothing)
{
    auto* cursor = show(new cursorView(RectF(0, 0, 3, 100), kCursor));
    // The minute chart's two sections: price area 60 high, volume area 37.
    cursor->setDataArray(QList<cursorSection>{cursorSection(RectF(0, 2, 2, 57)), cursorSection(RectF(0, 62, 2, 34))});
    cursor->setNeedsDisplay();
    QImage image = cursor->renderToImage();
    EXPECT_EQ(boxOf(image, inked), QRect(0, 2, 2, 94));
    EXPECT_EQ(countOf(image, inked, QRect(0, 59, 3, 3)), 0) << "the gap between the areas";
    EXPECT_EQ(countOf(image, inked), 2 * 57 + 2 * 34);

    cursor->setDataArray(QList<cursorSection>{});
    cursor->setNeedsDisplay();
    image = cursor->renderToImage();
    EXPECT_EQ(countOf(image, inked), 0);

    cursor->setDataArray(std::nullopt);
    cursor->setNeedsDisplay();
    EXPECT_GT(countOf(cursor->renderToImage(), inked), 0) << "back to one bar";
}

TEST_F(cursorViewTest, MovesChangeOneCoordinate)
{
    auto* cursor = show(new cursorView(RectF(50, 10, 3, 100), kCursor));
    cursor->setcursorViewMove(PointF(120, 77), true, false);
    EXPECT_EQ(cursor->frame(), RectF(120, 10, 3, 100));
    cursor->setcursorViewMove(PointF(5, 40), false, false);
    EXPECT_EQ(cursor->frame(), RectF(120, 40, 3, 100));
    // Animated, the model frame is the new one at once.
    cursor->setcursorViewMove(PointF(60, 0), true, true);
    EXPECT_EQ(cursor->frame(), RectF(60, 40, 3, 100));

    // The tip button is only kept.
    Button tip;
    cursor->setTipView(&tip);
    EXPECT_EQ(cursor->tipView(), &tip);
    EXPECT_EQ(tip.superview(), nullptr);
}

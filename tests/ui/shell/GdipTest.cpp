// The drawing toolbox: dashes, smoothed lines, the pending rounded-rectangle
// path, gradients, state restoring, image flipping, and fitting text into
// rectangles, checked on rendered pixels.

#include "platform/Bundle.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Image.h"
#include "ui/shell/Gdip.h"
#include "ui/shell/UtilView.h"

#include "ShellTestSupport.h"

#include <gtest/gtest.h>

#include <QtCore/QTemporaryDir>

namespace {

using shelltest::inkBounds;
using shelltest::isInk;
using shelltest::render;

// Runs of ink along one pixel row: (start, length).
QList<QPair<int, int>> inkRuns(const QImage& image, int y)
{
    QList<QPair<int, int>> runs;
    // A negative start means that no run is open.
    int start = -1;
    // Goes one column past the image so that a run touching the right edge is closed too. In a
    // 30-pixel row with ink at 28 and 29, x = 30 counts as empty and appends (28, 2).
    for (int x = 0; x <= image.width(); ++x) {
        // The width test must come first: it keeps the extra column from reading a pixel outside
        // the image.
        const bool ink = x < image.width() && isInk(image, x, y);
        if (ink && start < 0)
            start = x;
        if (!ink && start >= 0) {
            runs.append({start, x - start});
            start = -1;
        }
    }
    return runs;
}

TEST(GdipTest, DashLineDrawsTwoOnThreeOffFromPhaseZero)
{
    // At y = 5.5 a line of width 1 covers exactly pixel row 5, from 5.0 to 6.0, so the runs can be
    // read from that one row.
    const PointF pts[2] = {PointF(0, 5.5), PointF(20, 5.5)};
    const QImage image = render(QSize(30, 12), [&](GraphicsContext& c) {
        Gdip::drawDashLine(&c, pts, 2, Qt::black, 1);
    });
    // Two on and three off repeat every 5 pixels, so the dashes start at 0, 5, 10 and 15. The next
    // would start at 20, where the line ends.
    const QList<QPair<int, int>> expected = {{0, 2}, {5, 2}, {10, 2}, {15, 2}};
    EXPECT_EQ(inkRuns(image, 5), expected);
    EXPECT_FALSE(inkBounds(image).intersects(QRect(0, 0, 30, 5)));
    EXPECT_FALSE(inkBounds(image).intersects(QRect(0, 7, 30, 5)));
}

TEST(GdipTest, SolidLineAndRectangleLeaveTheContextStateAsTheyFoundIt)
{
    // The returned image is not needed, as the checks run inside the callback while the context is
    // alive. The state is set to values that differ from the arguments of the calls below, so a
    // setting that leaks out of a call shows up.
    render(QSize(20, 20), [](GraphicsContext& c) {
        c.setStrokeColor(Qt::green);
        c.setFillColor(Qt::blue);
        c.setLineWidth(3);
        c.setShouldAntialias(false);
        const PointF pts[2] = {PointF(0, 0), PointF(10, 10)};
        Gdip::drawLine(&c, pts, 2, Qt::red, 1);
        Gdip::drawDashLine(&c, pts, 2, Qt::red, 1);
        Gdip::fillRect(&c, RectF(0, 0, 5, 5), Qt::red);
        // Width 2 here, and in the curve below, differs from the 3 set above, so a width that was
        // not restored would be noticed.
        Gdip::drawRect(&c, RectF(0, 0, 5, 5), Qt::red, 2, true);
        Gdip::drawCurveLine(&c, pts, 2, Qt::red, 2, true);
        EXPECT_EQ(c.strokeColor(), QColor(Qt::green));
        EXPECT_EQ(c.fillColor(), QColor(Qt::blue));
        EXPECT_EQ(c.lineWidth(), 3);
        EXPECT_FALSE(c.shouldAntialias());
    });
    // A null context is not an error.
    Gdip::fillRect(nullptr, RectF(0, 0, 5, 5), Qt::red);
    Gdip::drawRoundRect(nullptr, RectF(0, 0, 5, 5), 2, 2, Qt::red);
}

TEST(GdipTest, CurveThroughTwoPointsIsTheStraightLineAndOnePointDrawsNothing)
{
    // The half in y puts the line on pixel row 10 alone. From x = 2 to 28 it covers 26 columns,
    // with no caps added at the ends.
    const PointF two[2] = {PointF(2, 10.5), PointF(28, 10.5)};
    const QImage curve = render(QSize(30, 20), [&](GraphicsContext& c) {
        Gdip::drawCurveLine(&c, two, 2, Qt::black, 1, true);
    });
    const QImage line = render(QSize(30, 20), [&](GraphicsContext& c) {
        Gdip::drawLine(&c, two, 2, Qt::black, 1);
    });
    // Compares whole images, so smoothing must not change even the edge pixels when there is no
    // inner point to round.
    EXPECT_EQ(curve, line);
    EXPECT_EQ(inkBounds(curve), QRect(2, 10, 26, 1));

    const PointF one[1] = {PointF(10, 10)};
    const QImage nothing = render(QSize(30, 20), [&](GraphicsContext& c) {
        Gdip::drawCurveLine(&c, one, 1, Qt::black, 3, true);
    });
    // Bounds without ink are an invalid rectangle. The width of 3 would make even a dot from a
    // lone point easy to see.
    EXPECT_FALSE(inkBounds(nothing).isValid());
}

TEST(GdipTest, SmoothedLinePassesTheMidpointsNotTheInnerPoints)
{
    // A peak at (20, 2): the curve turns at the midpoints (10, 21) and
    // (30, 21) and stays well below the peak itself.
    const PointF pts[3] = {PointF(0, 40), PointF(20, 2), PointF(40, 40)};
    const QImage image = render(QSize(41, 42), [&](GraphicsContext& c) {
        Gdip::drawCurveLine(&c, pts, 3, Qt::black, 1, true);
    });
    // The line is steep at the midpoints, so a neighbouring row is accepted as well.
    EXPECT_TRUE(isInk(image, 10, 21) || isInk(image, 10, 20) || isInk(image, 10, 22));
    EXPECT_TRUE(isInk(image, 30, 21) || isInk(image, 30, 20) || isInk(image, 30, 22));
    EXPECT_FALSE(isInk(image, 20, 2));
    // A quadratic curve between the two midpoints with the peak as control point reaches y = (21 +
    // 2 * 2 + 21) / 4 = 11.5 at its highest, which leaves the rows down to 10 empty.
    EXPECT_GT(inkBounds(image).top(), 10);
}

TEST(GdipTest, RoundRectIsOnlyAPathUntilTheNextStroke)
{
    const QImage alone = render(QSize(40, 30), [](GraphicsContext& c) {
        Gdip::drawRoundRect(&c, RectF(5, 5, 30, 20), 4, 4, Qt::red);
    });
    EXPECT_FALSE(inkBounds(alone).isValid());

    const QImage stroked = render(QSize(40, 30), [](GraphicsContext& c) {
        // The half-point inset centres the outline on pixels: x runs from 5.5 to 34.5, and half
        // the stroke width on each side makes it 5 to 35, which is 30 columns. The height gives 20
        // rows, from 5 to 25, in the same way.
        Gdip::drawRoundRect(&c, RectF(5.5, 5.5, 29, 19), 4, 4, Qt::red);
        // A stroke of a lone point: only the pending outline shows, in this
        // stroke's colour.
        const PointF pt[1] = {PointF(20, 15)};
        Gdip::drawLine(&c, pt, 1, Qt::blue, 1);
    });
    EXPECT_EQ(inkBounds(stroked), QRect(5, 5, 30, 20));
    // Column 20 is the middle of the top edge, away from the curved corners. Blue here shows that
    // the colour passed to drawRoundRect() does not decide the outline; the later stroke does.
    const QColor edge = stroked.pixelColor(20, 5);
    EXPECT_GT(edge.blue(), 200);
    EXPECT_LT(edge.red(), 100);
    // The corners are curved: the very corner pixel stays empty.
    EXPECT_FALSE(isInk(stroked, 5, 5));
}

TEST(GdipTest, GradientRectRunsTopToBottomInsideTheRectangle)
{
    const QColor colors[2] = {Qt::red, Qt::blue};
    const QImage image = render(QSize(20, 60), [&](GraphicsContext& c) {
        Gdip::fillGradientRect(&c, RectF(5, 10, 10, 40), colors, 2);
    });
    EXPECT_GT(image.pixelColor(10, 10).red(), 240);
    // Row 49 is the last one inside the rectangle, as 10 + 40 = 50 is already outside.
    EXPECT_GT(image.pixelColor(10, 49).blue(), 240);
    // The centre of row 30 lies at (30.5 - 10) / 40 = 0.51 of the way down, which gives about 124
    // red and 131 blue. The tolerance of 12 covers that and rounding.
    const QColor middle = image.pixelColor(10, 30);
    EXPECT_NEAR(middle.red(), 128, 12);
    EXPECT_NEAR(middle.blue(), 128, 12);
    EXPECT_EQ(inkBounds(image), QRect(5, 10, 10, 40));

    // Each colour takes four floats, so the caller must provide room for 4 * count values, here 8.
    float components[8] = {};
    Gdip::buildCGGradientColors(colors, 2, components);
    // Red, green, blue and alpha in turn, scaled to the range 0 to 1.
    const float expected[8] = {1, 0, 0, 1, 0, 0, 1, 1};
    for (int i = 0; i < 8; ++i)
        EXPECT_FLOAT_EQ(components[i], expected[i]) << i;
}

TEST(GdipTest, GradientPolygonFillsOnlyUnderTheCurve)
{
    // A single colour gives an even fill, so every filled pixel counts as ink and the bounds show
    // the exact area.
    const QColor colors[1] = {Qt::black};
    const PointF pts[2] = {PointF(0, 20), PointF(40, 20)};
    const QImage image = render(QSize(40, 40), [&](GraphicsContext& c) {
        Gdip::fillGradientPolygon(&c, RectF(0, 0, 40, 40), pts, 2, colors, 1);
    });
    // The points form a flat line at y = 20 and the shape closes along the bottom of the
    // rectangle, so rows 20 to 39 are filled and nothing above.
    EXPECT_EQ(inkBounds(image), QRect(0, 20, 40, 20));
}

TEST(GdipTest, ImageDrawnAtTheTopShowsUpright)
{
    // The upper half is red and the lower half blue, so a picture drawn upside down would swap the
    // two colours checked below.
    QImage bitmap(4, 4, QImage::Format_ARGB32);
    bitmap.fill(Qt::blue);
    for (int x = 0; x < 4; ++x) {
        bitmap.setPixelColor(x, 0, Qt::red);
        bitmap.setPixelColor(x, 1, Qt::red);
    }
    const QImage image = render(QSize(8, 8), [&](GraphicsContext& c) {
        Gdip::drawImage(&c, RectF(0, 0, 8, 8), bitmap, 0.2f);
    });
    // Drawn at twice its size, the bitmap has its colour border at row 4. Rows 1 and 6 are far
    // enough from it to be free of blending.
    EXPECT_EQ(image.pixelColor(4, 1), QColor(Qt::red));  // alpha not applied
    EXPECT_EQ(image.pixelColor(4, 6), QColor(Qt::blue));
}

TEST(GdipTest, RetinaImageIsHalfItsPixelSize)
{
    QTemporaryDir resources;
    ASSERT_TRUE(resources.isValid());
    QImage bitmap(60, 40, QImage::Format_ARGB32);
    bitmap.fill(Qt::red);
    ASSERT_TRUE(bitmap.save(resources.filePath(QStringLiteral("tile.png"))));
    // The resource path belongs to the shared main bundle. It is set only after the ASSERTs, which
    // could return early, and put back before the checks, so it cannot stay behind for other
    // tests.
    Bundle::mainBundle().setResourcePath(resources.path());
    const Image image = Gdip::getRetinaImage(QStringLiteral("tile.png"));
    Bundle::mainBundle().setResourcePath(QString());
    // Otherwise a later test could be given tile.png from the cache although its folder is gone.
    Image::clearCache();
    EXPECT_EQ(image.size(), SizeF(30, 20));
    EXPECT_TRUE(Gdip::getRetinaImage(QStringLiteral("missing.png")).isNull());
}

TEST(GdipTest, ShorteningCutsAsciiToTheWidthAndLeavesChineseAlone)
{
    const QFont font = UtilView::GetSysFont();
    const QString text = QStringLiteral("600000 PUFA BANK");
    // Nothing is appended to mark the cut: the result is a plain beginning of the text.
    const QString cut = Gdip::getDspString(text, font, RectF(0, 0, 60, 20));
    EXPECT_TRUE(text.startsWith(cut));
    EXPECT_LT(cut.size(), text.size());
    EXPECT_LE(Gdip::getDspStringSize(cut, font).width(), 60);
    // One character more would not fit.
    EXPECT_GT(Gdip::getDspStringSize(text.left(cut.size() + 1), font).width(), 60);

    const QString chinese = QStringLiteral("浦发银行股份有限公司");
    // Ten Chinese characters cannot fit into 20 points, yet they come back whole. Callers must not
    // rely on the result fitting the rectangle for such text.
    EXPECT_EQ(Gdip::getDspString(chinese, font, RectF(0, 0, 20, 20)), chinese);
    // At least one character is kept even when the rectangle is too narrow for it.
    EXPECT_EQ(Gdip::getDspString(QStringLiteral("WWW"), font, RectF(0, 0, 1, 20)),
              QStringLiteral("W"));
    EXPECT_EQ(Gdip::getDspString(text, font, RectF(0, 0, 500, 20)), text);
    EXPECT_EQ(Gdip::getDspStringSize(QString(), font), SizeF(0, 0));
}

// Draws with the current context, as a view's drawRect() does.
class TextView_ : public View {
public:
    // The callback often captures locals by reference, so these must outlive the view. The white
    // background gives the ink checks an empty ground to compare with.
    explicit TextView_(std::function<void()> draw) : View(RectF(0, 0, 200, 60)), m_draw(std::move(draw))
    {
        setBackgroundColor(Qt::white);
    }
    // The context argument goes unused because the text drawers take none; they find it through
    // GraphicsContext::current(), which is set while the view is drawing.
    void drawRect(GraphicsContext&, const RectF&) override { m_draw(); }

private:
    std::function<void()> m_draw;
};

TEST(GdipTest, TextDrawersUseTheCurrentContextAndFitTheirRectangles)
{
    // Size 0 with the bold flag is the 16-point bold face.
    TextView_ viaToolbox([] {
        Gdip::drawStringInRect2(true, 0, false, QStringLiteral("Hb"), RectF(10, 10, 100, 30),
                                TextAlignment::Left, Qt::black);
    });
    // The reference picture, drawn with the font spelled out and without the toolbox. Both views
    // must match pixel for pixel.
    TextView_ direct([] {
        GraphicsContext::current()->setFillColor(Qt::black);
        GraphicsContext::current()->drawText(QStringLiteral("Hb"), RectF(10, 10, 100, 30),
                                             Fonts::fontWithName(QStringLiteral("Helvetica-Bold"), 16));
    });
    const QImage a = viaToolbox.renderToImage();
    EXPECT_TRUE(inkBounds(a).isValid());
    EXPECT_EQ(a, direct.renderToImage());

    // Vertically centred: the capitals' ink sits on the rectangle's middle.
    const RectF box(0, 0, 200, 60);
    TextView_ centred([&] {
        Gdip::drawStringInRect2(false, 20, true, QStringLiteral("HHH"), box, TextAlignment::Left,
                                Qt::black);
    });
    const QRect ink = inkBounds(centred.renderToImage());
    ASSERT_TRUE(ink.isValid());
    // QRect's bottom() is the last row inside, so 1 is added to get the lower edge: ink in rows 23
    // to 36 gives (23 + 36 + 1) / 2 = 30. The tolerance leaves room for capitals having no part
    // below the baseline, which puts their ink off the line's own middle.
    EXPECT_NEAR((ink.top() + ink.bottom() + 1) / 2.0, 30, 4.5);

    // Shrinking: a long text drawn with shrink 1 stays inside the width;
    // without shrinking its first line runs to the edge.
    const QString longText = QStringLiteral("SH600000SZ000001");
    TextView_ shrunk([&] {
        Gdip::drawStringInRect(1, longText, RectF(0, 0, 90, 60), TextAlignment::Left, Qt::black);
    });
    const QRect shrunkInk = inkBounds(shrunk.renderToImage());
    ASSERT_TRUE(shrunkInk.isValid());
    EXPECT_LE(shrunkInk.right(), 90);
    EXPECT_LT(shrunkInk.height(), 16);  // one line, smaller than 16 points

    // Right alignment ends at the rectangle's right edge.
    TextView_ right([] {
        Gdip::drawStringInRect2(false, 14, false, QStringLiteral("1"), RectF(0, 0, 150, 30),
                                TextAlignment::Right, Qt::black);
    });
    const QRect rightInk = inkBounds(right.renderToImage());
    // Column 149 is the last one in a rectangle 150 wide. The digit has some blank space at its
    // side, so its ink may end a little earlier.
    EXPECT_NEAR(rightInk.right(), 149, 3);

    // No text, or no context: nothing.
    Gdip::drawStringInRect2(false, 0, false, QStringLiteral("x"), box, TextAlignment::Left, Qt::black);
    // Here a context exists but the text is null. The call just above is the opposite case, with
    // text but no view drawing, and only has to return.
    TextView_ empty([&] {
        Gdip::drawStringInRectEx(false, 0, false, QString(), box, TextAlignment::Left,
                                 LineBreakMode::WordWrap, Qt::black);
    });
    EXPECT_FALSE(inkBounds(empty.renderToImage()).isValid());
}

} // namespace

// The two-sided pie chart: sector angles and rim bands of the two series,
// empty and half-empty data, the drawn disc and legend, and a screenshot;
// the shape view's trapezoid.

#include "ui/widgets/PieChart.h"
#include "ui/widgets/PolygonView.h"

#include "platform/ui/UiColor.h"
#include "ui/shell/UtilView.h"

#include "WidgetTestSupport.h"

#include <cmath>

using namespace widgettest;

namespace {

constexpr double kPi = PieChart::kPi;
const QList<QColor> kColors = {QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255), QColor(255, 255, 0)};

class PieChartTest : public WidgetTest {
protected:
    PieChart* makePie(const QList<double>& data, const QStringList& legend = {}, const QString& title = QString(),
                      const RectF& frame = RectF(0, 0, 200, 120))
    {
        auto* pie = new PieChart(frame, title, data, kColors, legend);
        return show(pie);
    }
};

// A point of the disc at `angle` and `fraction` of the radius, on screen
// (the drawing is squashed to 0.9 of its height).
QPoint onDisc(const PieChart* pie, double angle, double fraction, double radius)
{
    const PointF c = pie->centerPos();
    return QPoint(qRound(c.x() + fraction * radius * std::cos(angle)),
                  qRound(0.9 * (c.y() + fraction * radius * std::sin(angle))));
}

} // namespace

TEST_F(PieChartTest, SectorsAndRimBandsOfTheTwoSeries)
{
    struct Band {
        bool has;
        double start;
        double end;
    };
    struct Case {
        const char* name;
        QList<double> data;
        QList<std::pair<double, double>> sectors;  // in units of pi
        QList<Band> bands;                          // in units of pi
    };
    const QList<Case> cases = {
        // Right half split at its middle; the left gives 3/4 to its first
        // entry, starting at the bottom.
        {"[1,1] [3,1]", {1, 1, 3, 1},
         {{-0.5, 0}, {0, 0.5}, {0.5, 1.25}, {1.25, 1.5}},
         {{false, 0, 0}, {true, 0, 0.5}, {true, 0.5, 1}, {false, 0, 0}}},
        // A first-series sector crossing angle 0 gets a band from 0.
        {"[1,3] [1,1]", {1, 3, 1, 1},
         {{-0.5, -0.25}, {-0.25, 0.5}, {0.5, 1}, {1, 1.5}},
         {{false, 0, 0}, {true, 0, 0.5}, {true, 0.5, 1}, {false, 0, 0}}},
        // An empty first series: only the second, still from the bottom.
        {"[0,0] [1,1]", {0, 0, 1, 1}, {{0.5, 1}, {1, 1.5}}, {{true, 0.5, 1}, {false, 0, 0}}},
        {"[0,0] [0,0]", {0, 0, 0, 0}, {}, {}},
        {"no data", {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<PieChart::Slice> slices = PieChart::slices(c.data);
        ASSERT_EQ(slices.size(), c.sectors.size());
        for (int i = 0; i < slices.size(); ++i) {
            EXPECT_NEAR(slices[i].start, c.sectors[i].first * kPi, 1e-9) << i;
            EXPECT_NEAR(slices[i].end, c.sectors[i].second * kPi, 1e-9) << i;
            EXPECT_EQ(slices[i].hasBand, c.bands[i].has) << i;
            if (c.bands[i].has) {
                EXPECT_NEAR(slices[i].bandStart, c.bands[i].start * kPi, 1e-9) << i;
                EXPECT_NEAR(slices[i].bandEnd, c.bands[i].end * kPi, 1e-9) << i;
            }
        }
    }
}

TEST_F(PieChartTest, DrawnDiscAndNearRim)
{
    PieChart* pie = makePie({1, 1, 3, 1});
    const QImage image = pie->renderToImage();
    EXPECT_EQ(pie->centerPos(), PointF(100, 66));
    const double r = 60;
    struct Probe {
        double angle;
        QColor color;
    };
    for (const Probe& p : {Probe{-kPi / 4, kColors[0]}, Probe{kPi / 4, kColors[1]}, Probe{3 * kPi / 4, kColors[2]},
                           Probe{kPi, kColors[2]}, Probe{1.4 * kPi, kColors[3]}}) {
        const QPoint at = onDisc(pie, p.angle, 0.6, r);
        EXPECT_TRUE(near(p.color)(image.pixelColor(at))) << p.angle << " at " << at.x() << "," << at.y();
    }
    // The band under the lower right rim: the green sector's colour,
    // darkened; none above the disc.
    const QColor band = image.pixelColor(110, 115);
    EXPECT_GT(band.green(), 120);
    EXPECT_LT(band.green(), 200);
    EXPECT_LT(band.red(), 60);
    const QColor above = image.pixelColor(110, 3);
    EXPECT_EQ(above, QColor(Qt::black)) << "the view's own background";

    // No data: one dark grey disc with its band.
    PieChart* empty = makePie({});
    const QImage blank = empty->renderToImage();
    const QColor grey = colorWithWhite(1.0 / 3.0);
    for (double angle : {0.0, kPi / 2, kPi, -kPi / 2})
        EXPECT_TRUE(near(grey)(blank.pixelColor(onDisc(empty, angle, 0.5, r)))) << angle;
    EXPECT_LT(blank.pixelColor(100, 116).lightness(), grey.lightness()) << "the darker band";

    // One series empty: that half dark grey, the other in colour.
    PieChart* half = makePie({0, 0, 1, 1});
    const QImage halfImage = half->renderToImage();
    EXPECT_TRUE(near(grey)(halfImage.pixelColor(onDisc(half, 0, 0.5, r))));
    EXPECT_TRUE(near(kColors[2])(halfImage.pixelColor(onDisc(half, 0.75 * kPi, 0.5, r))));
}

TEST_F(PieChartTest, LegendColumnsAndRows)
{
    const QStringList captions = {QStringLiteral("特"), QStringLiteral("大"), QStringLiteral("大"),
                                  QStringLiteral("特")};
    PieChart* pie = makePie({1, 1, 1, 1}, captions, QString(), RectF(0, 0, 320, 120));
    // Four captions in 120 points: rows 2 * 120 / 4 + 1 = 61 apart.
    EXPECT_EQ(pie->legendRowHeight(RectF(0, 0, 320, 120)), 61);
    EXPECT_EQ(pie->legendTop(), 0);
    const QImage image = pie->renderToImage();
    const int fh = UtilView::GetSysFontHeight2(13);
    // Squares: the right column (x = 60 + 120 + 55) lists entries 0 and 1
    // from the top, the left (x = 15) entries 3 and 2.
    auto square = [&](qreal x, int row) {
        return image.pixelColor(QPoint(qRound(x + fh / 2.0), qRound(0.9 * (row * 61 + 30.5 + fh / 2.0))));
    };
    EXPECT_TRUE(near(kColors[0])(square(235, 0)));
    EXPECT_TRUE(near(kColors[1])(square(235, 1)));
    EXPECT_TRUE(near(kColors[3])(square(15, 0)));
    EXPECT_TRUE(near(kColors[2])(square(15, 1)));

    // Percentage texts replace the "--".
    PieChart* texts = makePie({1, 1, 1, 1}, captions, QString(), RectF(0, 0, 320, 120));
    texts->setPercentDataArray({QStringLiteral("10%"), QStringLiteral("40%"), QStringLiteral("30%"),
                                QStringLiteral("20%")});
    texts->setNeedsDisplay();
    EXPECT_NE(texts->renderToImage(), image);

    // A title is never drawn but moves the legend down 1.5 font heights.
    PieChart* titled = makePie({1, 1, 1, 1}, captions, QStringLiteral("委托"), RectF(0, 0, 320, 120));
    const int top = int(1.5 * UtilView::GetSysFontHeight2(15));
    EXPECT_EQ(titled->legendTop(), top);
    EXPECT_EQ(titled->legendRowHeight(RectF(0, 0, 320, 120)), int(2.0 * (120 - top) / 4 + 1));
}

TEST_F(PieChartTest, Screenshot)
{
    const QList<QColor> colors = {QColor(255, 60, 60),  QColor(230, 120, 40), QColor(200, 180, 40),
                                  QColor(150, 200, 60), QColor(60, 200, 120), QColor(40, 170, 200),
                                  QColor(60, 110, 230), QColor(140, 80, 220)};
    const QStringList captions = {QStringLiteral("特"), QStringLiteral("大"), QStringLiteral("中"),
                                  QStringLiteral("小"), QStringLiteral("小"), QStringLiteral("中"),
                                  QStringLiteral("大"), QStringLiteral("特")};
    auto* pie = show(new PieChart(RectF(0, 0, 320, 150), QString(), {}, colors, captions));
    pie->setDataArray({12, 30, 25, 33, 20, 20, 35, 25});
    pie->setPercentDataArray({QStringLiteral("12%"), QStringLiteral("30%"), QStringLiteral("25%"),
                              QStringLiteral("33%"), QStringLiteral("20%"), QStringLiteral("20%"),
                              QStringLiteral("35%"), QStringLiteral("25%")});
    pie->setNeedsDisplay();
    const QImage image = pie->renderToImage(2);
    EXPECT_EQ(pie->centerPos(), PointF(160, 82.5)) << "the legend columns frame the disc";
    pie->setShowLegend(true);
    pie->setNeedsDisplay();
    (void)pie->renderToImage();
    EXPECT_EQ(pie->centerPos(), PointF(96, 82.5)) << "0.3 of the width, the height kept";
    EXPECT_TRUE(saveScreenshot(image, QStringLiteral("pie_chart")));
}

TEST_F(PieChartTest, ShapeViewDrawsOnlyTheTrapezoid)
{
    auto make = [this](int type) {
        auto* shape = show(new PolygonView(RectF(0, 0, 90, 40), nullptr));
        shape->setBackgroundColor(Qt::white);
        shape->setPolygonType(type);
        shape->setFillColor(QColor(255, 0, 0), QColor(0, 0, 255));
        shape->setBorderColor(QColor(0, 200, 0), QColor(255, 200, 0), QColor(0, 255, 255), QColor(255, 0, 255));
        shape->setNeedsDisplay();
        return shape;
    };
    for (int type : {0, 1, 3, 4, 5, 9}) {
        const QImage image = make(type)->renderToImage();
        EXPECT_EQ(countOf(image, [](const QColor& c) { return c != QColor(Qt::white); }), 0) << "type " << type;
    }

    PolygonView* trapezoid = make(PolygonView::Trapezoid);
    const QImage image = trapezoid->renderToImage(2);
    auto at = [&](qreal x, qreal y) { return image.pixelColor(int(x * 2), int(y * 2)); };
    auto isFill = [](const QColor& c) { return c.green() < 60 && (c.red() > 100 || c.blue() > 100); };
    // k = 20: the fill's top edge runs from 21 to 69 at y 2, its bottom
    // edge from 1 to 89 at y 37.
    EXPECT_TRUE(isFill(at(25, 3)));
    EXPECT_TRUE(isFill(at(65, 3)));
    EXPECT_EQ(at(17, 3), QColor(Qt::white)) << "outside the slanted left side";
    EXPECT_EQ(at(73, 3), QColor(Qt::white));
    EXPECT_TRUE(isFill(at(4, 33)));
    EXPECT_TRUE(isFill(at(86, 33)));
    // Red at the top, blue at the bottom.
    EXPECT_GT(at(45, 4).red(), at(45, 33).red());
    EXPECT_GT(at(45, 33).blue(), at(45, 4).blue());
    // Top border from 20 to 70 at y 1 (2 wide), bottom border at y 37 (3 wide).
    EXPECT_TRUE(near(QColor(0, 200, 0))(at(21, 0.5)));
    EXPECT_TRUE(near(QColor(0, 200, 0))(at(69, 0.5)));
    EXPECT_EQ(at(19, 0.5), QColor(Qt::white));
    EXPECT_TRUE(near(QColor(255, 200, 0))(at(45, 37)));
    EXPECT_TRUE(near(QColor(255, 200, 0))(at(1, 37)));

    // The highlight: a red outline along the bottom at y 39.
    trapezoid->setHighlightBorder(true);
    trapezoid->setNeedsDisplay();
    const QImage lit = trapezoid->renderToImage(2);
    EXPECT_GT(lit.pixelColor(90, 78).red(), 200);
    EXPECT_LT(lit.pixelColor(90, 78).green(), 80);
    EXPECT_TRUE(saveScreenshot(lit, QStringLiteral("shape_trapezoid")));
}

// The graphics context over QPainter: state stack, the path kept in device
// space, dashes, gradients, flipped bitmap drawing and text, checked on the
// pixels of an image.

#include "platform/Bundle.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageBundle.h"

#include "UiTestSupport.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <cmath>

namespace {

struct Canvas {
    explicit Canvas(int w = 100, int h = 100) : image(w, h, QImage::Format_ARGB32_Premultiplied)
    {
        image.fill(Qt::white);
    }
    QImage image;
    [[nodiscard]] QColor at(int x, int y) const { return image.pixelColor(x, y); }
};

bool isColor(const QColor& c, const QColor& expected, int tolerance = 8)
{
    return std::abs(c.red() - expected.red()) <= tolerance && std::abs(c.green() - expected.green()) <= tolerance
        && std::abs(c.blue() - expected.blue()) <= tolerance;
}

TEST(GraphicsContext, FillsWithTheFillColourAndRestoresTheState)
{
    Canvas canvas;
    QPainter painter(&canvas.image);
    {
        GraphicsContext context(painter);
        context.setFillColor(1, 0, 0, 1);
        context.saveGState();
        context.setFillColor(0, 0, 1, 1);
        context.translateCTM(50, 0);
        context.fillRect(RectF(0, 0, 10, 10));  // blue at 50..60
        context.restoreGState();
        context.fillRect(RectF(0, 0, 10, 10));  // red at 0..10, CTM restored
        context.restoreGState();                // unmatched: ignored
        context.fillRect(RectF(20, 0, 10, 10));
    }
    painter.end();
    EXPECT_TRUE(isColor(canvas.at(55, 5), Qt::blue));
    EXPECT_TRUE(isColor(canvas.at(5, 5), Qt::red));
    EXPECT_TRUE(isColor(canvas.at(25, 5), Qt::red));
    EXPECT_TRUE(isColor(canvas.at(40, 5), Qt::white));
}

TEST(GraphicsContext, APathOutlivesTheStateItWasBuiltInAndTheNextStrokeDrawsIt)
{
    // The drawing toolbox's rounded rectangle adds a path under a scaled
    // CTM, restores the state, and leaves the path for the next stroke.
    Canvas canvas;
    QPainter painter(&canvas.image);
    {
        GraphicsContext context(painter);
        context.setShouldAntialias(false);
        context.saveGState();
        context.translateCTM(10, 10);
        context.scaleCTM(2, 2);
        context.addRect(RectF(0, 0, 20, 20));  // device rectangle 10..50
        context.restoreGState();
        EXPECT_FALSE(context.isPathEmpty());
        EXPECT_EQ(context.devicePath().boundingRect(), QRectF(10, 10, 40, 40));
        context.setStrokeColor(Qt::black);
        context.setLineWidth(2);
        context.strokePath();
        EXPECT_TRUE(context.isPathEmpty());  // consumed
    }
    painter.end();
    EXPECT_TRUE(isColor(canvas.at(10, 30), Qt::black));
    EXPECT_TRUE(isColor(canvas.at(49, 30), Qt::black));
    EXPECT_TRUE(isColor(canvas.at(30, 30), Qt::white));
    EXPECT_TRUE(isColor(canvas.at(4, 30), Qt::white));  // line width 2, not scaled
}

TEST(GraphicsContext, DashesAreCountedInPoints)
{
    // Two on, three off over 20 points: four dashes.
    Canvas canvas(40, 10);
    QPainter painter(&canvas.image);
    {
        GraphicsContext context(painter);
        context.setShouldAntialias(false);
        context.setStrokeColor(Qt::black);
        context.setLineWidth(2);
        context.setLineDash(0, {2, 3});
        context.moveToPoint(0, 5);
        context.addLineToPoint(20, 5);
        context.strokePath();
    }
    painter.end();
    QString pattern;
    for (int x = 0; x < 20; ++x)
        pattern += isColor(canvas.at(x, 5), Qt::black, 60) ? u'#' : u'.';
    EXPECT_EQ(pattern, QStringLiteral("##...##...##...##..."));
}

TEST(GraphicsContext, ArcToPointRoundsACornerTangentToBothLines)
{
    Canvas canvas;
    QPainter painter(&canvas.image);
    GraphicsContext context(painter);
    context.moveToPoint(0, 50);
    context.addArcToPoint(50, 50, 50, 100, 10);  // corner at (50, 50), turning down
    const PointF end = context.currentPoint();
    EXPECT_NEAR(end.x(), 50, 1e-6);
    EXPECT_NEAR(end.y(), 60, 1e-6);
    const QRectF box = context.devicePath().boundingRect();
    EXPECT_NEAR(box.right(), 50, 1e-6);
    EXPECT_NEAR(box.top(), 50, 1e-6);
    // Collinear points give a straight line to the corner.
    context.beginPath();
    context.moveToPoint(0, 0);
    context.addArcToPoint(10, 0, 20, 0, 5);
    EXPECT_NEAR(context.currentPoint().x(), 10, 1e-6);
}

TEST(GraphicsContext, ArcDirectionFollowsThePlatformsClockwiseFlag)
{
    // Clockwise from 0 to pi/2 in the platform's y-up sense runs through the
    // top of the circle here (negative y).
    Canvas canvas;
    QPainter painter(&canvas.image);
    GraphicsContext context(painter);
    context.addArc(50, 50, 20, 0, M_PI / 2, true);
    EXPECT_NEAR(context.devicePath().boundingRect().top(), 30, 0.5);
    context.beginPath();
    context.addArc(50, 50, 20, 0, M_PI / 2, false);
    EXPECT_NEAR(context.devicePath().boundingRect().top(), 50, 0.5);
    EXPECT_NEAR(context.devicePath().boundingRect().bottom(), 70, 0.5);
}

TEST(GraphicsContext, GradientRunsFromStartToEndAndExtendsOnlyWhenAsked)
{
    Canvas canvas(10, 100);
    QPainter painter(&canvas.image);
    {
        GraphicsContext context(painter);
        context.drawLinearGradient(GraphicsContext::evenStops({Qt::red, Qt::blue}), PointF(0, 40), PointF(0, 60), 0);
    }
    painter.end();
    EXPECT_TRUE(isColor(canvas.at(5, 10), Qt::white));
    EXPECT_TRUE(isColor(canvas.at(5, 41), Qt::red, 30));
    EXPECT_TRUE(isColor(canvas.at(5, 59), Qt::blue, 30));
    EXPECT_TRUE(isColor(canvas.at(5, 90), Qt::white));

    Canvas extended(10, 100);
    QPainter p2(&extended.image);
    {
        GraphicsContext context(p2);
        context.drawLinearGradient(GraphicsContext::evenStops({Qt::red, Qt::blue}), PointF(0, 40), PointF(0, 60),
                                   GraphicsContext::DrawsBeforeStartLocation | GraphicsContext::DrawsAfterEndLocation);
    }
    p2.end();
    EXPECT_TRUE(isColor(extended.at(5, 10), Qt::red));
    EXPECT_TRUE(isColor(extended.at(5, 90), Qt::blue));
}

TEST(GraphicsContext, BitmapsLandUpsideDownAsOnThePlatformUnlessFlipped)
{
    QImage bitmap(4, 4, QImage::Format_ARGB32_Premultiplied);
    bitmap.fill(Qt::blue);
    for (int x = 0; x < 4; ++x)
        bitmap.setPixelColor(x, 0, Qt::red);  // red top row

    Canvas plain(20, 20);
    QPainter painter(&plain.image);
    {
        GraphicsContext context(painter);
        context.setShouldAntialias(false);
        context.drawImage(RectF(0, 0, 20, 20), bitmap);
    }
    painter.end();
    EXPECT_TRUE(isColor(plain.at(10, 18), Qt::red));
    EXPECT_TRUE(isColor(plain.at(10, 2), Qt::blue));

    // The toolbox's trick: move down by the height, mirror, draw at y 0.
    Canvas flipped(20, 20);
    QPainter p2(&flipped.image);
    {
        GraphicsContext context(p2);
        context.translateCTM(0, 20);
        context.scaleCTM(1, -1);
        context.drawImage(RectF(0, 0, 20, 20), bitmap);
    }
    p2.end();
    EXPECT_TRUE(isColor(flipped.at(10, 2), Qt::red));

    // Images drawn the upright way need no trick.
    Canvas upright(20, 20);
    QPainter p3(&upright.image);
    {
        GraphicsContext context(p3);
        context.drawImage(RectF(0, 0, 20, 20), Image(bitmap, 2.0));
    }
    p3.end();
    EXPECT_TRUE(isColor(upright.at(10, 2), Qt::red));
}

TEST(GraphicsContext, TextIsDrawnInTheFillColourWithinTheRectangle)
{
    Canvas canvas(200, 40);
    QPainter painter(&canvas.image);
    SizeF drawn;
    {
        GraphicsContext context(painter);
        context.setFillColor(Qt::red);
        drawn = context.drawText(QStringLiteral("HHHH"), RectF(100, 0, 100, 40), Fonts::boldSystemFont(20),
                                 LineBreakMode::WordWrap, TextAlignment::Right);
    }
    painter.end();
    EXPECT_GT(drawn.width(), 20);
    int redLeft = 1000;
    int redRight = -1;
    for (int x = 0; x < 200; ++x) {
        for (int y = 0; y < 40; ++y) {
            if (isColor(canvas.at(x, y), Qt::red, 40)) {
                redLeft = std::min(redLeft, x);
                redRight = std::max(redRight, x);
            }
        }
    }
    EXPECT_GE(redLeft, 100);  // right-aligned inside its rectangle
    EXPECT_GE(redRight, 190);
    EXPECT_NEAR(redRight - redLeft + 1, drawn.width(), 4);
}

TEST(Image, ScaleTurnsPixelsIntoPoints)
{
    QImage bitmap(60, 40, QImage::Format_ARGB32);
    bitmap.fill(Qt::green);
    EXPECT_EQ(Image(bitmap, 2.0).size(), SizeF(30, 20));
    EXPECT_EQ(Image(bitmap).size(), SizeF(60, 40));
    EXPECT_TRUE(Image::named(QStringLiteral("no-such-image.png")).isNull());
}

TEST(Image, PreloadedImagesAreTheNamedOnes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto write = [&](const QString& file, const QColor& colour, int size) {
        QImage bitmap(size, size, QImage::Format_ARGB32);
        bitmap.fill(colour);
        ASSERT_TRUE(bitmap.save(dir.filePath(file)));
    };
    // Enough images that named() meets them decoded, in hand and still queued.
    QStringList names;
    for (int i = 0; i < 12; ++i) {
        const QString name = QStringLiteral("p%1.png").arg(i);
        write(name, QColor(i * 20, 255 - i * 20, 100), 200 + i);
        names << name;
    }
    write(QStringLiteral("p0@2x.png"), Qt::black, 64);  // preferred, at scale 2
    names << QStringLiteral("missing.png");

    const QString previous = Bundle::mainBundle().resourcePath();
    Bundle::mainBundle().setResourcePath(dir.path());
    Image::clearCache();
    Image::preload(names);
    // The last ones first, so that some are still queued or being decoded.
    for (qsizetype i = names.size() - 1; i >= 0; --i) {
        SCOPED_TRACE(qPrintable(names[i]));
        const Image image = Image::named(names[i]);
        if (names[i] == u"missing.png") {
            EXPECT_TRUE(image.isNull());
        } else if (i == 0) {
            EXPECT_EQ(image.scale(), 2.0);
            EXPECT_EQ(image.bitmap().pixelColor(1, 1), QColor(Qt::black));
        } else {
            EXPECT_EQ(image.scale(), 1.0);
            EXPECT_EQ(image.bitmap().width(), 200 + i);
            EXPECT_EQ(image.bitmap().pixelColor(1, 1), QColor(int(i) * 20, 255 - int(i) * 20, 100));
        }
        EXPECT_EQ(Image::named(names[i]), image);  // decoded once, then cached
    }
    // Dropped while a preload is under way, the images come from the files.
    Image::clearCache();
    Image::preload(names);
    Image::clearCache();
    EXPECT_EQ(Image::named(names[5]).bitmap().width(), 205);
    Bundle::mainBundle().setResourcePath(previous);
    Image::clearCache();
}

TEST(Image, TheCopyForTheDevicePixelRatioComesFirst)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Square: the copies of one picture are the same size in points.
    const auto write = [&](const QString& file, int width) {
        QImage bitmap(width, width, QImage::Format_RGB32);
        bitmap.fill(Qt::gray);
        ASSERT_TRUE(bitmap.save(dir.filePath(file)));
    };
    write(QStringLiteral("splash@2x.png"), 64);
    write(QStringLiteral("splash@1.5x.png"), 48);
    write(QStringLiteral("icon@2x.png"), 20);
    write(QStringLiteral("icon@1.5x.png"), 1);
    QFile(dir.filePath(QStringLiteral("icon@1.5x.png"))).resize(0);  // does not decode
    write(QStringLiteral("plain.png"), 7);

    const QString previous = Bundle::mainBundle().resourcePath();
    Bundle::mainBundle().setResourcePath(dir.path());
    struct Case {
        const char* name;
        qreal deviceScale;
        int width;
        qreal scale;
    } const cases[] = {
        {"splash.png", 1.5, 48, 1.5},  // drawn for this screen: 32 points wide
        {"splash.png", 2.0, 64, 2.0},
        {"splash.png", 1.0, 64, 2.0},  // no copy for 1: the double-density one
        {"splash.png", 3.0, 64, 2.0},
        {"icon.png", 1.5, 20, 2.0},    // a copy that does not decode is passed over
        {"plain.png", 1.5, 7, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.deviceScale));
        const Image image = imagebundle::load(QString::fromLatin1(c.name), c.deviceScale);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.bitmap().width(), c.width);
        EXPECT_EQ(image.scale(), c.scale);
    }
    EXPECT_EQ(imagebundle::load(QStringLiteral("splash.png"), 1.5).size(),
              imagebundle::load(QStringLiteral("splash.png"), 2.0).size());
    Bundle::mainBundle().setResourcePath(previous);
}

} // namespace

TEST(Image, AStretchedImageHasNoSeamsBetweenItsPieces)
{
    // A plain red bubble with caps, stretched at the desktop's 1.5 device
    // pixels per point to a place that falls between pixels (a chat bubble):
    // where two pieces meet, no pixel may show the white under it.
    QImage bitmap(42, 30, QImage::Format_ARGB32_Premultiplied);
    bitmap.fill(Qt::red);
    const Image bubble = Image(bitmap, 2.0).stretchable(10, 7);
    for (const RectF& place : {RectF(3.3, 9.2, 97.1, 41.7), RectF(0.5, 0.5, 60.25, 30.75), RectF(1, 2, 80, 40)}) {
        QImage device(200, 120, QImage::Format_ARGB32_Premultiplied);
        device.fill(Qt::white);
        QPainter painter(&device);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.scale(1.5, 1.5);
        bubble.drawInRect(painter, place);
        painter.end();
        // Every device pixel wholly inside the place.
        const QRect inside(int(std::ceil(place.left() * 1.5)), int(std::ceil(place.top() * 1.5)),
                           int(std::floor(place.right() * 1.5)) - int(std::ceil(place.left() * 1.5)),
                           int(std::floor(place.bottom() * 1.5)) - int(std::ceil(place.top() * 1.5)));
        int seams = 0;
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            for (int x = inside.left(); x <= inside.right(); ++x) {
                if (!isColor(device.pixelColor(x, y), Qt::red, 2))
                    ++seams;
            }
        }
        EXPECT_EQ(seams, 0) << place.x() << "," << place.y() << " " << place.width() << "x" << place.height();
    }
}

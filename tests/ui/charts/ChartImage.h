#pragma once
// Offscreen images of the charts: painting a view into an image of fixed
// size, saving screenshots and reading pixels. No gtest printers here, so
// the peer tests (which bring the engine tests' printers) can use it too.

#include "platform/ui/GraphicsContext.h"
#include "platform/ui/View.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtGui/QImage>
#include <QtGui/QPainter>

namespace charttest {

// The image shown over an opaque background.
inline QImage overBlack(const QImage& image, const QColor& background = Qt::black)
{
    QImage shown(image.size(), QImage::Format_ARGB32_Premultiplied);
    shown.fill(background);
    QPainter painter(&shown);
    painter.drawImage(0, 0, image);
    painter.end();
    return shown;
}

// Paints the view's drawing (no subviews) as its display pass does, into a
// transparent image of its size, and shows that over the background.
inline QImage paint(View& view, const QColor& background = Qt::black)
{
    QImage image(view.frame().size().toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    {
        GraphicsContext context(painter);
        view.drawRect(context, view.bounds());
    }
    painter.end();
    return overBlack(image, background);
}
// Saves the image as <name>.png in the build's screenshot folder.
inline void saveScreenshot(const QImage& image, const QString& name)
{
    const QString folder = QStringLiteral(QNV_SCREENSHOT_DIR);
    QDir().mkpath(folder);
    EXPECT_TRUE(image.save(folder + u'/' + name + QStringLiteral(".png")));
}

// A pixel is lit (brighter than the black background by some margin).
inline bool lit(const QImage& image, int x, int y, int threshold = 60)
{
    const QColor c = image.pixelColor(x, y);
    return c.red() + c.green() + c.blue() > threshold;
}

// A pixel's colour is mostly this hue: the named channels high, the others low.
inline bool looksLike(const QColor& c, bool red, bool green, bool blue)
{
    const auto high = [](int v) { return v > 120; };
    const auto low = [](int v) { return v < 90; };
    return (red ? high(c.red()) : low(c.red())) && (green ? high(c.green()) : low(c.green()))
        && (blue ? high(c.blue()) : low(c.blue()));
}

} // namespace charttest

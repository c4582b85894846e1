#pragma once
// ChartRaster: antialiased drawing of the minute chart's dense shapes (the
// day's price and average lines, a bar per minute) straight into the pixels
// of an image, when the context paints into one.
//
// Why: the general rasterizer strokes a 1.2-point line of a few hundred
// short pieces by building and filling its outline, and fills a thin bar
// row by row; a day of them took most of a chart's paint. Here a line is
// drawn as the union of its pieces (each pixel takes the coverage of the
// nearest piece, so joins show no seams) with a coverage that falls off
// linearly over one pixel from the line's edge, and a bar's columns are
// covered by the exact share of each pixel they span. Colours are blended
// source-over in premultiplied ARGB, as the painter blends them.
//
// A raster serves a context that paints into a 32-bit premultiplied image
// through a scale-and-translate transform and at most a rectangular clip;
// for any other context forContext() answers none and callers draw with
// the painter. Main thread only.

#include "platform/ui/Geometry.h"

#include <QtCore/QRect>
#include <QtGui/QColor>
#include <QtGui/QTransform>

#include <optional>
#include <vector>

class GraphicsContext;
class QImage;

class ChartRaster {
public:
    [[nodiscard]] static std::optional<ChartRaster> forContext(GraphicsContext& context);

    // The polyline through the points, `width` points wide, flat ends.
    void strokePolyline(const PointF* points, int count, const QColor& color, qreal width);
    // Vertical bars `width` points wide centred on each pair's x, from the
    // first y of the pair to the second (a flat-ended stroke of that width);
    // each bar is blended on its own.
    void fillBars(const PointF* pairs, int count, const QColor& color, qreal width);

private:
    ChartRaster(QImage& image, const QTransform& device, const QRect& clip)
        : m_image(&image), m_device(device), m_clip(clip)
    {
    }
    QImage* m_image;
    QTransform m_device;  // user space to device pixels
    QRect m_clip;         // device pixels that may change
    std::vector<quint8> m_coverage;
    std::vector<int> m_touched;  // cells of m_coverage set, in the order first set
};

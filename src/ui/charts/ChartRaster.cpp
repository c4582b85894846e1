/*
 * Blends polylines and bars straight into a 32-bit image, working out by arithmetic how much of
 * each pixel a shape covers. forContext() takes the transform and clip in force when it is called,
 * so later changes to the painter's do not reach the raster, and the image must outlive it.
 * strokePolyline() first gathers the coverage of its pieces in m_coverage and then blends each
 * touched pixel once, while fillBars() blends bar by bar. Both finish in Source, which scales the
 * premultiplied colour by a coverage of 0 to 255.
 */
#include "ui/charts/ChartRaster.h"

#include "platform/ui/GraphicsContext.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QRegion>

#include <algorithm>
#include <cmath>

namespace {

// x * a / 255 for the four 8-bit channels of a packed pixel at once.
inline quint32 byteMul(quint32 x, quint32 a)
{
    // Two channels go through per pass, each in a 16-bit lane. Adding the product's own high byte
    // and 0x80 before the shift divides by 255 with rounding: 200 * 128 = 25600, plus 100 plus 128
    // is 25828, giving 100. Even 255 * 255 stays below 65536, so no lane carries into the next.
    quint32 t = (x & 0xff00ff) * a;
    t = (t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8;
    t &= 0xff00ff;
    x = ((x >> 8) & 0xff00ff) * a;
    // These two channels already belong in the high byte of their lanes, so the final shift is
    // left out.
    x = x + ((x >> 8) & 0xff00ff) + 0x800080;
    x &= 0xff00ff00;
    return x | t;
}

// A premultiplied colour scaled by a coverage, ready to blend source-over.
struct Source {
    quint32 pixel;
    // Must stay declared after pixel: members are initialised in declaration order and this one
    // reads pixel's alpha.
    quint32 keep;  // 255 - its alpha
    Source(QRgb premultiplied, quint32 coverage)
        : pixel(byteMul(premultiplied, coverage)), keep(255 - qAlpha(pixel))
    {
    }
    // The packed addition cannot carry between channels: a premultiplied channel is at most its
    // alpha, and the scaled destination at most 255 minus that alpha.
    inline void over(quint32& dst) const { dst = keep == 0 ? pixel : pixel + byteMul(dst, keep); }
};

inline int toCoverage(qreal share)
{
    // Rounds to nearest: a half gives 128, and shares under 1/510 give 0.
    return int(share * 255 + 0.5);
}

// Share of [lo, hi) inside the pixel [p, p + 1).
inline qreal overlap(qreal lo, qreal hi, int p)
{
    // For [2.25, 3.5), pixel 2 gets 0.75, pixel 3 gets 0.5, and pixels outside get a negative
    // difference that is raised to 0.
    return std::max<qreal>(0, std::min<qreal>(hi, p + 1) - std::max<qreal>(lo, p));
}

} // namespace

std::optional<ChartRaster> ChartRaster::forContext(GraphicsContext& context)
{
    QPainter& painter = context.painter();
    if (!painter.isActive() || !painter.device() || painter.device()->devType() != QInternal::Image)
        return std::nullopt;
    // The cast relies on the devType() check above.
    auto* image = static_cast<QImage*>(painter.device());
    if (image->format() != QImage::Format_ARGB32_Premultiplied)
        return std::nullopt;
    // Source::over() does plain source-over and knows nothing of the painter's opacity.
    if (painter.compositionMode() != QPainter::CompositionMode_SourceOver || painter.opacity() != 1.0)
        return std::nullopt;
    const QTransform device = painter.deviceTransform();
    // A single positive scale is needed because line and bar widths are converted with m11 alone.
    if (device.type() > QTransform::TxScale || device.m11() <= 0 || device.m11() != device.m22())
        return std::nullopt;
    QRect clip = image->rect();
    if (painter.hasClipping()) {
        const QRegion region = painter.clipRegion();
        if (region.rectCount() > 1)
            return std::nullopt;
        // The clip region is in user space, so it is mapped to device pixels and rounded outwards
        // to whole ones.
        clip &= device.mapRect(QRectF(region.boundingRect())).toAlignedRect();
    }
    return ChartRaster(*image, device, clip);
}

void ChartRaster::strokePolyline(const PointF* points, int count, const QColor& color, qreal width)
{
    if (!points || count < 2)
        return;
    const float scale = float(m_device.m11());
    // Half the width in pixels plus half a pixel of falloff. Width 1.2 at scale 2 gives 1.7:
    // coverage is full up to 0.7 from the centre line, 0.7 at distance 1, and none from 1.7.
    const float reach = float(width) * scale / 2 + 0.5f;
    std::vector<PointF> dev(static_cast<size_t>(count));
    qreal minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    for (int i = 0; i < count; ++i) {
        dev[size_t(i)] = m_device.map(points[i]);
        minX = std::min(minX, dev[size_t(i)].x());
        maxX = std::max(maxX, dev[size_t(i)].x());
        minY = std::min(minY, dev[size_t(i)].y());
        maxY = std::max(maxY, dev[size_t(i)].y());
    }
    const QRect box = QRect(QPoint(int(std::floor(minX - reach)), int(std::floor(minY - reach))),
                            QPoint(int(std::ceil(maxX + reach)), int(std::ceil(maxY + reach))))
                          .intersected(m_clip);
    if (box.isEmpty())
        return;
    const int w = box.width();
    m_coverage.assign(size_t(w) * size_t(box.height()), 0);
    m_touched.clear();

    for (int i = 0; i + 1 < count; ++i) {
        const float ax = float(dev[size_t(i)].x());
        const float ay = float(dev[size_t(i)].y());
        const float dx = float(dev[size_t(i) + 1].x()) - ax;
        const float dy = float(dev[size_t(i) + 1].y()) - ay;
        const float length2 = dx * dx + dy * dy;
        // Repeated points leave no direction, and dividing by their length would fail.
        if (length2 < 1e-12f)
            continue;
        const float length = std::sqrt(length2);
        const float ux = dx / length;
        const float uy = dy / length;
        const bool firstPiece = i == 0;
        const bool lastPiece = i + 2 == count;
        const QRect piece = QRect(QPoint(int(std::floor(std::min(ax, ax + dx) - reach)),
                                         int(std::floor(std::min(ay, ay + dy) - reach))),
                                  QPoint(int(std::ceil(std::max(ax, ax + dx) + reach)),
                                         int(std::ceil(std::max(ay, ay + dy) + reach))))
                                .intersected(box);
        for (int y = piece.top(); y <= piece.bottom(); ++y) {
            const float cy = float(y) + 0.5f - ay;
            quint8* row = m_coverage.data() + size_t(y - box.top()) * size_t(w);
            for (int x = piece.left(); x <= piece.right(); ++x) {
                const float cx = float(x) + 0.5f - ax;
                const float along = cx * ux + cy * uy;  // from the piece's start towards its end
                // The cross product with the unit direction is the distance from the infinite line
                // through the piece.
                const float across = std::abs(cx * uy - cy * ux);
                float distance = across;
                float cap = 1;
                if (along < 0) {
                    // The line starts flat at its first point; elsewhere the
                    // pieces meet round.
                    if (firstPiece)
                        cap = std::clamp(0.5f + along, 0.0f, 1.0f);
                    else
                        distance = std::sqrt(cx * cx + cy * cy);
                } else if (along > length) {
                    if (lastPiece)
                        cap = std::clamp(0.5f - (along - length), 0.0f, 1.0f);
                    else
                        distance = std::sqrt((cx - dx) * (cx - dx) + (cy - dy) * (cy - dy));
                }
                const float c = std::clamp(reach - distance, 0.0f, 1.0f) * cap;
                if (c <= 0)
                    continue;
                const quint8 value = quint8(c * 255 + 0.5f);
                quint8& cell = row[x - box.left()];
                // Keeping the largest value instead of adding stops a translucent line from
                // darkening where pieces overlap. A cell is listed only on leaving 0, so it is
                // blended once.
                if (value > cell) {
                    if (cell == 0)
                        m_touched.push_back(int(size_t(y - box.top()) * size_t(w)) + (x - box.left()));
                    cell = value;
                }
            }
        }
    }
    const QRgb premultiplied = qPremultiply(color.rgba());
    const qsizetype stride = m_image->bytesPerLine() / 4;
    // Points at the box's corner, since the indices count cells within the box: with w = 10, index
    // 23 is row 2, column 3.
    auto* origin = reinterpret_cast<quint32*>(m_image->bits()) + qsizetype(box.top()) * stride + box.left();
    for (const int index : m_touched) {
        const int y = index / w;
        const int x = index % w;
        Source(premultiplied, m_coverage[size_t(index)]).over(origin[qsizetype(y) * stride + x]);
    }
}

void ChartRaster::fillBars(const PointF* pairs, int count, const QColor& color, qreal width)
{
    if (!pairs)
        return;
    const qreal scale = m_device.m11();
    const QRgb premultiplied = qPremultiply(color.rgba());
    // An odd last point is ignored.
    for (int i = 0; i + 1 < count; i += 2) {
        const PointF a = m_device.map(pairs[i]);
        const PointF b = m_device.map(pairs[i + 1]);
        // Only the first point's x places the bar; the second supplies just its y.
        const qreal left = a.x() - width / 2 * scale;
        const qreal right = a.x() + width / 2 * scale;
        const qreal top = std::min(a.y(), b.y());
        const qreal bottom = std::max(a.y(), b.y());
        const int x0 = std::max(m_clip.left(), int(std::floor(left)));
        // Last column, inclusive: a right edge at 3.5 or at 4.0 both give 3.
        const int x1 = std::min(m_clip.right(), int(std::ceil(right)) - 1);
        const int y0 = std::max(m_clip.top(), int(std::floor(top)));
        const int y1 = std::min(m_clip.bottom(), int(std::ceil(bottom)) - 1);
        if (x0 > x1 || y0 > y1)
            continue;
        const qsizetype stride = m_image->bytesPerLine() / 4;
        auto* base = reinterpret_cast<quint32*>(m_image->bits());
        for (int x = x0; x <= x1; ++x) {
            const qreal across = overlap(left, right, x);
            if (across <= 0)
                continue;
            const Source inner(premultiplied, quint32(toCoverage(across)));
            const auto edge = [&](int y) {
                if (const int coverage = toCoverage(across * overlap(top, bottom, y)); coverage > 0)
                    Source(premultiplied, quint32(coverage)).over(base[qsizetype(y) * stride + x]);
            };
            // Rows the bar covers whole, and the partial rows at its ends.
            const int fullFrom = std::max(y0, int(std::ceil(top)));
            // A bar from 5.5 to 8.25 has rows 6 and 7 whole, row 5 at a half and row 8 at a
            // quarter.
            const int fullTo = std::min(y1, int(std::floor(bottom)) - 1);
            for (int y = y0; y < std::min(fullFrom, y1 + 1); ++y)
                edge(y);
            quint32* pixel = base + qsizetype(fullFrom) * stride + x;
            for (int y = fullFrom; y <= fullTo; ++y, pixel += stride)
                inner.over(*pixel);
            // Starting no earlier than fullFrom keeps a bar inside one row, such as 5.2 to 5.8,
            // from blending that row twice.
            for (int y = std::max(fullTo + 1, fullFrom); y <= y1; ++y)
                edge(y);
        }
    }
}

#include "ui/charts/ChartLayer.h"

#include "platform/ui/GraphicsContext.h"

#include <QtCore/QtMath>
#include <QtGui/QPaintDevice>

#include <algorithm>
#include <cstring>

namespace {

bool isWhole(qreal v)
{
    return qAbs(v - qRound(v)) < 1e-6;
}

qreal deviceScale(QPainter& painter)
{
    return painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
}

// Raster operations on more than about a hundred rows at once are split
// over the GUI thread pool; for images of a chart's size the hand-offs cost
// far more than they save, so layers are cleared and blitted in bands.
constexpr int kBandRows = 64;

} // namespace

bool ChartLayer::usable(GraphicsContext& context)
{
    QPainter& painter = context.painter();
    if (!painter.isActive())
        return false;
    const QTransform t = painter.deviceTransform();
    if (t.type() > QTransform::TxScale)
        return false;
    const qreal scale = deviceScale(painter);
    return qFuzzyCompare(t.m11(), scale) && qFuzzyCompare(t.m22(), scale) && isWhole(t.dx())
        && isWhole(t.dy());
}

bool ChartLayer::prepare(GraphicsContext& context, const RectF& area)
{
    const qreal scale = deviceScale(context.painter());
    // The area's corner must land on a whole device pixel too.
    if (m_valid && area == m_area && scale == m_scale)
        return true;
    m_area = area;
    m_scale = scale;
    const QSize pixels(qMax(1, qCeil(area.width() * scale - 1e-6)),
                       qMax(1, qCeil(area.height() * scale - 1e-6)));
    if (m_image.size() != pixels) {
        m_image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    }
    m_image.setDevicePixelRatio(scale);
    m_valid = false;
    return false;
}

void ChartLayer::redraw(const std::function<void(GraphicsContext&)>& draw)
{
    // Transparent is all bits zero in this format.
    std::memset(m_image.bits(), 0, size_t(m_image.sizeInBytes()));
    m_texts.clear();
    ChartText::Capture capture(&m_texts);
    QPainter painter(&m_image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(-m_area.topLeft());
    {
        GraphicsContext context(painter);
        draw(context);
    }
    painter.end();
    m_valid = true;
}

void ChartLayer::redrawStrip(const RectF& strip, const std::function<void(GraphicsContext&)>& draw)
{
    ChartText::Capture capture(&m_texts);
    // Whole device pixels of the strip, cleared row by row.
    const QRect pixels = QRectF((strip.x() - m_area.x()) * m_scale, (strip.y() - m_area.y()) * m_scale,
                                strip.width() * m_scale, strip.height() * m_scale)
                             .toAlignedRect()
                             .intersected(m_image.rect());
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        auto* row = reinterpret_cast<quint32*>(m_image.scanLine(y));
        std::fill(row + pixels.left(), row + pixels.left() + pixels.width(), 0u);
    }
    QPainter painter(&m_image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(-m_area.topLeft());
    {
        GraphicsContext context(painter);
        context.clipToRect(strip);
        draw(context);
    }
    painter.end();
    m_valid = true;
}

void ChartLayer::drawInto(GraphicsContext& context) const
{
    if (m_image.isNull())
        return;
    QPainter& painter = context.painter();
    const uchar* bits = m_image.constBits();
    for (int y = 0; y < m_image.height(); y += kBandRows) {
        const int rows = std::min(kBandRows, m_image.height() - y);
        QImage band(bits + qsizetype(y) * m_image.bytesPerLine(), m_image.width(), rows, m_image.bytesPerLine(),
                    m_image.format());
        band.setDevicePixelRatio(m_scale);
        painter.drawImage(PointF(m_area.x(), m_area.y() + y / m_scale), band);
    }
    ChartText::replay(m_texts);
}

/*
 * Shows one of two images, placed within the view's bounds by the content mode. shown() picks the
 * image, and measuring, placement and drawing all go through it, so a highlight can change size
 * and position as well as the picture. The setters only store their value and request a redraw;
 * drawRect() then works out the rectangle afresh.
 */
#include "platform/ui/ImageView.h"

#include "platform/ui/GraphicsContext.h"

ImageView::ImageView(const RectF& frame) : View(frame)
{
    setUserInteractionEnabled(false);
}

ImageView::ImageView(const Image& image) : ImageView(RectF(PointF(0, 0), image.size()))
{
    m_image = image;
}

void ImageView::setImage(const Image& image)
{
    // Equality compares the bitmap's cache key, scale and caps, not pixels: the same file decoded
    // twice counts as a new image.
    if (image == m_image)
        return;
    m_image = image;
    setNeedsDisplay();
}

void ImageView::setHighlightedImage(const Image& image)
{
    m_highlightedImage = image;
    setNeedsDisplay();
}

void ImageView::setHighlighted(bool highlighted)
{
    if (highlighted == m_highlighted)
        return;
    m_highlighted = highlighted;
    setNeedsDisplay();
}

void ImageView::setContentMode(ContentMode mode)
{
    m_mode = mode;
    setNeedsDisplay();
}

const Image& ImageView::shown() const
{
    // Without a highlighted image, a highlighted view keeps showing the normal one.
    return m_highlighted && !m_highlightedImage.isNull() ? m_highlightedImage : m_image;
}

RectF ImageView::imageRect(const RectF& bounds) const
{
    const SizeF size = shown().size();
    // A null image has size 0 x 0; leaving here keeps the divisions below from dividing by zero.
    if (size.isEmpty())
        return RectF();
    switch (m_mode) {
    case ContentMode::ScaleToFill:
        return bounds;
    case ContentMode::ScaleAspectFit:
    case ContentMode::ScaleAspectFill: {
        const qreal sx = bounds.width() / size.width();
        const qreal sy = bounds.height() / size.height();
        // A 60 x 40 image in 120 x 120 bounds has ratios 2 and 3: fit gives 120 x 80 with y offset
        // 20, fill 180 x 120 with x offset -30, past both edges.
        const qreal s = m_mode == ContentMode::ScaleAspectFit ? qMin(sx, sy) : qMax(sx, sy);
        const SizeF scaled = size * s;
        return RectF(bounds.x() + (bounds.width() - scaled.width()) / 2,
                     bounds.y() + (bounds.height() - scaled.height()) / 2, scaled.width(), scaled.height());
    }
    case ContentMode::Top:
        return RectF(bounds.x() + (bounds.width() - size.width()) / 2, bounds.y(), size.width(), size.height());
    case ContentMode::Bottom:
        return RectF(bounds.x() + (bounds.width() - size.width()) / 2, bounds.bottom() - size.height(),
                     size.width(), size.height());
    case ContentMode::Left:
        return RectF(bounds.x(), bounds.y() + (bounds.height() - size.height()) / 2, size.width(), size.height());
    case ContentMode::Right:
        return RectF(bounds.right() - size.width(), bounds.y() + (bounds.height() - size.height()) / 2,
                     size.width(), size.height());
    case ContentMode::Center:
    default:
        return RectF(bounds.x() + (bounds.width() - size.width()) / 2,
                     bounds.y() + (bounds.height() - size.height()) / 2, size.width(), size.height());
    }
}

SizeF ImageView::sizeThatFits(const SizeF& size) const
{
    Q_UNUSED(size);
    return shown().size();
}

void ImageView::drawRect(GraphicsContext& context, const RectF& rect)
{
    if (shown().isNull())
        return;
    context.drawImage(imageRect(rect), shown());
}

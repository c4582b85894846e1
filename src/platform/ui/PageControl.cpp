/*
 * Keeps a page count and a current page, draws them as a centred row of dots and turns taps into
 * page changes. Both setters clamp the current page to 0..pages-1, or to 0 without pages, and the
 * tap code leans on that clamp at the ends. ValueChanged is sent here for a tap only, not when
 * code sets the page.
 */
#include "platform/ui/PageControl.h"

#include "platform/ui/GraphicsContext.h"

namespace {

constexpr qreal kDot = 7;
constexpr qreal kSpacing = 9;

} // namespace

PageControl::PageControl(const RectF& frame) : Control(frame)
{
}

void PageControl::setNumberOfPages(int pages)
{
    // Going from 5 pages on page 4 to 3 pages moves the current page to 2.
    m_pages = qMax(0, pages);
    m_current = qBound(0, m_current, qMax(0, m_pages - 1));
    setNeedsDisplay();
}

// Set the number of pages first: while it is 0, whatever page is asked for becomes 0.
void PageControl::setCurrentPage(int page)
{
    m_current = qBound(0, page, qMax(0, m_pages - 1));
    setNeedsDisplay();
}

void PageControl::setHidesForSinglePage(bool hides)
{
    m_hidesForSingle = hides;
    setNeedsDisplay();
}

void PageControl::setPageIndicatorTintColor(const QColor& color)
{
    m_dot = color;
    setNeedsDisplay();
}

void PageControl::setCurrentPageIndicatorTintColor(const QColor& color)
{
    m_currentDot = color;
    setNeedsDisplay();
}

SizeF PageControl::sizeForNumberOfPages(int pages)
{
    // Three pages take 3 * 7 + 2 * 9 = 39, as no gap follows the last dot.
    return SizeF(pages > 0 ? pages * kDot + (pages - 1) * kSpacing : 0, 36);
}

void PageControl::drawRect(GraphicsContext& context, const RectF& rect)
{
    if (m_pages == 0 || (m_pages == 1 && m_hidesForSingle))
        return;
    const qreal width = sizeForNumberOfPages(m_pages).width();
    qreal x = rect.x() + (rect.width() - width) / 2;
    const qreal y = rect.y() + (rect.height() - kDot) / 2;
    for (int i = 0; i < m_pages; ++i) {
        context.setFillColor(i == m_current ? m_currentDot : m_dot);
        context.fillEllipseInRect(RectF(x, y, kDot, kDot));
        x += kDot + kSpacing;
    }
}

void PageControl::endTracking(const Touch& touch)
{
    if (!bounds().contains(touch.locationInView(this)) || m_pages == 0 || isRepeatedTap(touch))
        return;
    // On the first or last page the clamp may leave the page as it was; comparing with the old one
    // then keeps ValueChanged from being sent.
    const int before = m_current;
    if (touch.locationInView(this).x() < bounds().center().x())
        setCurrentPage(m_current - 1);
    else
        setCurrentPage(m_current + 1);
    if (m_current != before)
        sendActionsForControlEvents(ValueChanged);
}

/*
 * Draws a short text inside a view's bounds. The setters store a property and ask for a redraw;
 * nothing about the layout is cached, so the font and lines are worked out anew on each draw or
 * query. That path runs from effectiveFont, which may shrink the font, through lines, which picks
 * a line-break mode and a line limit, to drawRect, displayedText and textRectForBounds. Sharing
 * these two steps keeps what is reported in line with what is drawn. sizeThatFits goes its own
 * way, since it measures the text before any shrinking or truncation.
 */
#include "platform/ui/Label.h"

#include "platform/ui/Fonts.h"
#include "platform/ui/GraphicsContext.h"

#include <QtCore/QStringList>
#include <QtCore/QtMath>

Label::Label(const RectF& frame) : View(frame), m_font(Fonts::systemFont(17))
{
    // Interaction is turned off at construction, so a label that should react to touches has to
    // have it turned on again.
    setUserInteractionEnabled(false);
}

void Label::setText(const QString& text)
{
    // A null and an empty QString compare equal, so nullness is compared as well. Without it,
    // setting an empty text over a null one would be dropped and text() would still return the
    // null one.
    if (text == m_text && text.isNull() == m_text.isNull())
        return;
    m_text = text;
    setNeedsDisplay();
}

void Label::setFont(const QFont& font)
{
    if (font == m_font)
        return;
    m_font = font;
    setNeedsDisplay();
}

void Label::setTextColor(const QColor& color)
{
    if (color == m_textColor)
        return;
    m_textColor = color;
    setNeedsDisplay();
}

void Label::setHighlightedTextColor(const QColor& color)
{
    if (color == m_highlightedColor)
        return;
    m_highlightedColor = color;
    setNeedsDisplay();
}

void Label::setHighlighted(bool highlighted)
{
    if (m_highlighted == highlighted)
        return;
    m_highlighted = highlighted;
    setNeedsDisplay();
}

void Label::setTextAlignment(TextAlignment alignment)
{
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    setNeedsDisplay();
}

void Label::setLineBreakMode(LineBreakMode mode)
{
    if (mode == m_lineBreak)
        return;
    m_lineBreak = mode;
    setNeedsDisplay();
}

void Label::setNumberOfLines(int lines)
{
    // A negative count becomes 0, which means as many lines as fit.
    m_lines = qMax(0, lines);
    setNeedsDisplay();
}

void Label::setAdjustsFontSizeToFitWidth(bool adjusts)
{
    if (adjusts == m_adjusts)
        return;
    m_adjusts = adjusts;
    setNeedsDisplay();
}

void Label::setMinimumFontSize(qreal size)
{
    m_minimumFontSize = size;
    setNeedsDisplay();
}

void Label::setShadowColor(const QColor& color)
{
    if (color == m_shadowColor)
        return;
    m_shadowColor = color;
    setNeedsDisplay();
}

void Label::setShadowOffset(const SizeF& offset)
{
    m_shadowOffset = offset;
    setNeedsDisplay();
}

void Label::setLabelEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    setNeedsDisplay();
}

QFont Label::effectiveFont() const
{
    // Shrinking applies to one-line labels only; otherwise the font is returned as set.
    if (!m_adjusts || m_lines != 1 || m_text.isEmpty())
        return m_font;
    // Without a minimum of its own, the label shrinks to 8 points at most, or not at all if its
    // font is already smaller: 17 gives a minimum of 8, while 6 gives 6.
    const qreal minimum = m_minimumFontSize > 0 ? m_minimumFontSize : qMin<qreal>(Fonts::pointSize(m_font), 8);
    const qreal size = TextDrawing::fittingFontSize(m_text, m_font, minimum, frame().width());
    return Fonts::withSize(m_font, size);
}

QString Label::displayedText() const
{
    QStringList shown;
    for (const TextDrawing::Line& line : lines(bounds(), effectiveFont()))
        shown.append(line.text);
    return shown.join(u'\n');
}

QList<TextDrawing::Line> Label::lines(const RectF& bounds, const QFont& font) const
{
    const qreal lineHeight = Fonts::lineHeight(font);
    // The small addend keeps a height of exactly n lines from losing one to rounding: 59.9999999
    // over a line height of 20 still gives 3. A height of 50 gives 2, and a height of 10 still
    // gives 1.
    int maxLines = m_lines;
    // Never more lines than the height holds (at least one).
    const int fit = qMax(1, int(qFloor(bounds.height() / lineHeight + 1e-6)));
    if (maxLines == 0 || maxLines > fit)
        maxLines = fit;
    // A one-line label uses its mode as it is. With several lines, a mode that doesn't wrap is
    // replaced by word wrap, and the truncation it asked for is passed on separately in the flag
    // below.
    const LineBreakMode mode = m_lines == 1 ? m_lineBreak
        : (isWrapping(m_lineBreak) ? m_lineBreak : LineBreakMode::WordWrap);
    const bool truncate = m_lineBreak == LineBreakMode::TailTruncation
        || m_lineBreak == LineBreakMode::MiddleTruncation || m_lineBreak == LineBreakMode::HeadTruncation;
    QList<TextDrawing::Line> laid = TextDrawing::layout(m_text, font, bounds.width(), mode, maxLines, truncate);
    // Callers multiply the number of lines by the line height, so the limit is enforced here
    // whatever the layout returns.
    if (laid.size() > maxLines)
        laid.resize(maxLines);
    return laid;
}

RectF Label::textRectForBounds(const RectF& bounds) const
{
    const QFont font = effectiveFont();
    const auto laid = lines(bounds, font);
    const qreal height = laid.size() * Fonts::lineHeight(font);
    qreal width = 0;
    for (const auto& line : laid)
        width = qMax(width, line.width);
    // The block is centred vertically, but x is the left edge of the bounds whatever the
    // alignment. The width is that of the widest line, capped at the bounds.
    return RectF(bounds.x(), bounds.y() + (bounds.height() - height) / 2, qMin(width, bounds.width()), height);
}

SizeF Label::sizeThatFits(const SizeF& size) const
{
    if (m_text.isEmpty())
        return SizeF(0, 0);
    // One-line labels ignore the offered width and pass 0 on, as do labels offered no width.
    const qreal width = size.width() > 0 && m_lines != 1 ? size.width() : 0;
    const LineBreakMode mode = m_lines == 1 ? LineBreakMode::Clip : LineBreakMode::WordWrap;
    const auto laid = TextDrawing::layout(m_text, m_font, width, mode, m_lines, false);
    qreal w = 0;
    for (const auto& line : laid)
        w = qMax(w, line.width);
    // Rounded up so that a frame of this size is not a fraction too small: a widest line of 50.2
    // gives 51.
    return SizeF(qCeil(w), qCeil(laid.size() * Fonts::lineHeight(m_font)));
}

void Label::drawRect(GraphicsContext& context, const RectF& rect)
{
    if (m_text.isEmpty())
        return;
    const QFont font = effectiveFont();
    const auto laid = lines(rect, font);
    const qreal lineHeight = Fonts::lineHeight(font);
    const qreal ascent = Fonts::ascender(font);
    QColor color = m_textColor;
    // An unset highlight colour is invalid, and the label then keeps its normal colour while
    // highlighted.
    if (m_highlighted && m_highlightedColor.isValid())
        color = m_highlightedColor;
    // Checked last, so grey wins over the highlight. The alpha of the colour it replaces is kept.
    if (!m_enabled)
        color = QColor(128, 128, 128, color.alpha());
    QPainter& painter = context.painter();
    painter.setFont(font);
    // Two lines of 20 in a height of 60 start 10 below the top. The offset is negative when one
    // line is taller than the rectangle, so the text then sticks out equally above and below.
    qreal y = rect.y() + (rect.height() - laid.size() * lineHeight) / 2;
    for (const auto& line : laid) {
        qreal x = rect.x();
        if (m_alignment == TextAlignment::Center)
            x += (rect.width() - line.width) / 2;
        else if (m_alignment == TextAlignment::Right)
            x += rect.width() - line.width;
        // The shadow goes first so that the text is painted over it. Both calls add the ascent
        // because drawText takes the baseline, not the top of the line.
        if (m_shadowColor.isValid() && m_shadowColor.alpha() > 0) {
            painter.setPen(m_shadowColor);
            painter.drawText(PointF(x + m_shadowOffset.width(), y + ascent + m_shadowOffset.height()), line.text);
        }
        painter.setPen(color);
        painter.drawText(PointF(x, y + ascent), line.text);
        y += lineHeight;
    }
}

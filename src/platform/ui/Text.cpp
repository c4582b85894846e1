/*
 * Breaks text into lines, measures them and paints them with a QPainter. The layout step splits at
 * hard breaks first and then wraps or shortens each paragraph. Measuring and drawing in a
 * rectangle both turn the available height into a line limit and run that same step, so they agree
 * on the breaks. Widths come from QFontMetricsF, line heights and ascenders from Fonts, and
 * nothing is kept between calls.
 */
#include "platform/ui/Text.h"

#include "platform/ui/Fonts.h"

#include <QtCore/QtMath>
#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>
#include <QtGui/QTextLayout>

namespace {

// Stands in for a width of 0 or less, since a QTextLine needs a finite width to fill; hard breaks
// still divide the text.
constexpr qreal kUnlimited = 1e7;

struct WrappedLine {
    TextDrawing::Line line;
    qsizetype start = 0;  // offset of the line in its paragraph
};

// Breaks one paragraph (no hard breaks inside) into lines of at most width.
QList<WrappedLine> wrapParagraph(const QString& paragraph, const QFont& font, qreal width,
                                 LineBreakMode mode)
{
    QList<WrappedLine> lines;
    // A blank paragraph still takes up a line, so "a\n\nb" gives three lines and the gap keeps its
    // height.
    if (paragraph.isEmpty()) {
        lines.append({{QString(), 0}, 0});
        return lines;
    }
    const QFontMetricsF metrics(font);
    QTextLayout layout(paragraph, font);
    QTextOption option;
    option.setWrapMode(mode == LineBreakMode::CharacterWrap ? QTextOption::WrapAnywhere
                                                            : QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setUseDesignMetrics(true);
    layout.setTextOption(option);
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // The width decides how many characters the line takes, so it must be set before the start
        // and length are read and before the next line is created.
        line.setLineWidth(width);
        QString text = paragraph.mid(line.textStart(), line.textLength());
        // Trailing spaces hang past the edge and do not count.
        while (text.endsWith(u' '))
            text.chop(1);
        // The width is measured again without the trailing spaces, so they do not shift centred or
        // right-aligned text. The start stays an offset into the untrimmed paragraph.
        lines.append({{text, metrics.horizontalAdvance(text)}, line.textStart()});
    }
    layout.endLayout();
    return lines;
}

} // namespace

Qt::TextElideMode TextDrawing::elideMode(LineBreakMode mode)
{
    switch (mode) {
    case LineBreakMode::HeadTruncation:
        return Qt::ElideLeft;
    case LineBreakMode::MiddleTruncation:
        return Qt::ElideMiddle;
    case LineBreakMode::TailTruncation:
        return Qt::ElideRight;
    default:
        return Qt::ElideNone;
    }
}

QList<TextDrawing::Line> TextDrawing::layout(const QString& text, const QFont& font, qreal width,
                                             LineBreakMode mode, int maxLines, bool truncateLast)
{
    QList<Line> lines;
    if (text.isEmpty())
        return lines;
    const QFontMetricsF metrics(font);
    const qreal limit = width > 0 ? width : kUnlimited;
    const QStringList paragraphs = text.split(u'\n');

    if (!isWrapping(mode)) {
        // One line per paragraph would be the platform's label behaviour with
        // more lines allowed; drawing in a rectangle keeps only the first.
        for (const QString& paragraph : paragraphs) {
            QString shown = paragraph;
            qreal advance = metrics.horizontalAdvance(shown);
            if (mode != LineBreakMode::Clip && width > 0 && advance > width) {
                shown = metrics.elidedText(shown, TextDrawing::elideMode(mode), width);
                advance = metrics.horizontalAdvance(shown);
            }
            // Clip keeps the whole string and only caps the reported width: a text 120 wide in a
            // width of 100 comes back uncut with width 100, and drawInRect cuts it with a clip.
            lines.append({shown, qMin(advance, limit)});
            if (maxLines > 0 && lines.size() >= maxLines)
                break;
        }
        return lines;
    }

    bool cut = false;
    qsizetype lastStart = 0;  // offset in `text` of the last kept line
    qsizetype paragraphStart = 0;
    for (qsizetype p = 0; p < paragraphs.size() && !cut; ++p) {
        const QList<WrappedLine> wrapped = wrapParagraph(paragraphs[p], font, limit, mode);
        for (const WrappedLine& w : wrapped) {
            // Another line is waiting although the limit is reached, so text is being left out.
            if (maxLines > 0 && lines.size() >= maxLines) {
                cut = true;
                break;
            }
            lines.append(w.line);
            lastStart = paragraphStart + w.start;
        }
        // The 1 counts the newline that split() removed: in "ab\ncd" the second paragraph starts
        // at 3.
        paragraphStart += paragraphs[p].size() + 1;
        // Spares wrapping the next paragraph, whose first line would find the limit reached
        // anyway.
        if (maxLines > 0 && lines.size() >= maxLines && p + 1 < paragraphs.size())
            cut = true;
    }
    if (cut && truncateLast && !lines.isEmpty() && width > 0) {
        // The last kept line takes the rest of the text and is shortened
        // with an ellipsis at its end.
        QString rest = text.mid(lastStart);
        // Later paragraphs run on in the same line: with maxLines 1, "ab\ncd" becomes "ab cd"
        // before it is measured against the width.
        rest.replace(u'\n', u' ');
        Line& last = lines.last();
        last.text = metrics.elidedText(rest, Qt::ElideRight, width);
        last.width = metrics.horizontalAdvance(last.text);
    }
    return lines;
}

SizeF TextDrawing::sizeOfLine(const QString& text, const QFont& font)
{
    if (text.isEmpty())
        return SizeF(0, 0);
    const QFontMetricsF metrics(font);
    return SizeF(metrics.horizontalAdvance(text), Fonts::lineHeight(font));
}

SizeF TextDrawing::sizeOfText(const QString& text, const QFont& font, const SizeF& constraint,
                              LineBreakMode mode)
{
    if (text.isEmpty())
        return SizeF(0, 0);
    const qreal lineHeight = Fonts::lineHeight(font);
    int maxLines = 0;
    // With a line height of 20, a height of 50 allows 2 lines and a height of 10 is raised to 1.
    // The small addend keeps an exact multiple from losing a line to rounding in the division. A
    // height of 0 or less leaves maxLines at 0, no limit.
    if (constraint.height() > 0 && isWrapping(mode))
        maxLines = qMax(1, int(qFloor(constraint.height() / lineHeight + 1e-6)));
    QList<Line> lines = layout(text, font, constraint.width(), mode, maxLines, false);
    // One-line modes give a line for each paragraph here, as no limit was passed; only the first
    // counts, matching what drawInRect paints.
    if (!isWrapping(mode) && lines.size() > 1)
        lines.resize(1);
    qreal width = 0;
    for (const Line& line : lines)
        width = qMax(width, line.width);
    return SizeF(width, lines.size() * lineHeight);
}

SizeF TextDrawing::drawInRect(QPainter& painter, const QString& text, const RectF& rect,
                              const QFont& font, LineBreakMode mode, TextAlignment alignment)
{
    if (text.isEmpty())
        return SizeF(0, 0);
    const qreal lineHeight = Fonts::lineHeight(font);
    int maxLines = 1;
    if (isWrapping(mode))
        maxLines = qMax(1, int(qFloor(rect.height() / lineHeight + 1e-6)));
    const QList<Line> lines = layout(text, font, rect.width(), mode, maxLines, false);
    // drawText() takes the baseline rather than the top, so each line is painted one ascent below
    // its y.
    const qreal ascent = Fonts::ascender(font);
    painter.save();
    painter.setFont(font);
    qreal widest = 0;
    qreal y = rect.y();
    for (const Line& line : lines) {
        qreal x = rect.x();
        if (alignment == TextAlignment::Center)
            x += (rect.width() - line.width) / 2;
        else if (alignment == TextAlignment::Right)
            x += rect.width() - line.width;
        if (mode == LineBreakMode::Clip && rect.width() > 0) {
            painter.save();
            // Intersecting keeps a narrower clip set by the caller in force, and the inner save
            // and restore confine this one to its line.
            painter.setClipRect(RectF(rect.x(), y, rect.width(), lineHeight), Qt::IntersectClip);
            painter.drawText(PointF(x, y + ascent), line.text);
            painter.restore();
        } else {
            painter.drawText(PointF(x, y + ascent), line.text);
        }
        widest = qMax(widest, qMin(line.width, rect.width() > 0 ? rect.width() : line.width));
        y += lineHeight;
    }
    painter.restore();
    return SizeF(widest, lines.size() * lineHeight);
}

SizeF TextDrawing::drawAtPoint(QPainter& painter, const QString& text, const PointF& point,
                               const QFont& font)
{
    if (text.isEmpty())
        return SizeF(0, 0);
    painter.save();
    painter.setFont(font);
    painter.drawText(PointF(point.x(), point.y() + Fonts::ascender(font)), text);
    painter.restore();
    return sizeOfLine(text, font);
}

qreal TextDrawing::fittingFontSize(const QString& text, const QFont& font, qreal minSize, qreal width)
{
    const int from = qRound(Fonts::pointSize(font));
    // Sizes are tried in whole points, never below 1.
    const int to = qMax(1, qRound(minSize));
    for (int size = from; size >= to; --size) {
        if (QFontMetricsF(Fonts::withSize(font, size)).horizontalAdvance(text) <= width)
            return size;
    }
    // When minSize lies above the font's own size the loop does not run and the font's rounded
    // size is returned: 10 with a minimum of 12 gives 10.
    return qMin(from, to);
}

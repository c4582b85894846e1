#pragma once
// Measuring and drawing text in rectangles, with the platform's line-break
// modes and alignments. Labels, buttons and the graphics context all go
// through here, so a text measures the same as it draws.
//
// Lines are laid out from the top of the rectangle; the first baseline lies
// one ascender below it and every further line one line height lower.
// Drawing uses the painter's current pen colour.

#include "platform/ui/Geometry.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtGui/QFont>

class QPainter;

// Numbered as the platform numbered them.
enum class TextAlignment { Left = 0, Center = 1, Right = 2 };

enum class LineBreakMode {
    WordWrap = 0,       // wrap at word boundaries (a word longer than a line breaks anywhere)
    CharacterWrap = 1,  // wrap at any character
    Clip = 2,           // one line, cut at the edge
    HeadTruncation = 3, // one line, "…" at the start
    TailTruncation = 4, // one line, "…" at the end
    MiddleTruncation = 5,
};

[[nodiscard]] inline bool isWrapping(LineBreakMode mode)
{
    return mode == LineBreakMode::WordWrap || mode == LineBreakMode::CharacterWrap;
}

class TextDrawing {
public:
    TextDrawing() = delete;

    struct Line {
        QString text;
        qreal width = 0;
    };

    // Lays the text out in lines of at most `width` points (a width of 0 or
    // less means unlimited). Wrapping modes break lines; the other modes keep
    // one line, shortened by their rule. maxLines > 0 limits the line count;
    // with `truncateLast` the last kept line of a longer text ends in "…"
    // (labels), otherwise the text is cut after it. Hard line breaks ("\n")
    // always start a new line.
    [[nodiscard]] static QList<Line> layout(const QString& text, const QFont& font, qreal width,
                                            LineBreakMode mode, int maxLines = 0,
                                            bool truncateLast = false);

    // The size of the text on one line, without wrapping.
    [[nodiscard]] static SizeF sizeOfLine(const QString& text, const QFont& font);
    // The size the text needs when laid out within `constraint` (width 0:
    // unlimited; lines beyond the constraint's height are not counted, but
    // at least one line is). A null or empty text measures as zero.
    [[nodiscard]] static SizeF sizeOfText(const QString& text, const QFont& font,
                                          const SizeF& constraint, LineBreakMode mode);

    // Draws the text into the rectangle: the first line always, every
    // further line only when it fits the rectangle's height in full.
    // Returns the size of what was drawn.
    static SizeF drawInRect(QPainter& painter, const QString& text, const RectF& rect,
                            const QFont& font, LineBreakMode mode, TextAlignment alignment);
    // One line with its top left corner at the point.
    static SizeF drawAtPoint(QPainter& painter, const QString& text, const PointF& point,
                             const QFont& font);

    // How a one-line mode shortens a text too long for its width (none for
    // the wrapping modes and Clip).
    [[nodiscard]] static Qt::TextElideMode elideMode(LineBreakMode mode);

    // The largest whole point size, from the font's size down to minSize,
    // at which the text fits `width` on one line; minSize when none does.
    [[nodiscard]] static qreal fittingFontSize(const QString& text, const QFont& font,
                                               qreal minSize, qreal width);
};

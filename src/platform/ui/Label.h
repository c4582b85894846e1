#pragma once
// Label: a view that shows a text. The text is laid out in the bounds'
// width, limited to numberOfLines (0: as many as fit) and centred
// vertically; a longer text is shortened by the line-break mode (the last
// line of several ends in "…" for the truncating modes).
//
// Defaults: system font 17, black text, clear background, left-aligned, one
// line, tail truncation.

#include "platform/ui/Text.h"
#include "platform/ui/View.h"

#include <QtGui/QFont>

class Label : public View {
public:
    explicit Label(const RectF& frame = RectF());

    [[nodiscard]] QString text() const { return m_text; }
    void setText(const QString& text);
    [[nodiscard]] QFont font() const { return m_font; }
    void setFont(const QFont& font);
    [[nodiscard]] QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor& color);
    [[nodiscard]] QColor highlightedTextColor() const { return m_highlightedColor; }
    void setHighlightedTextColor(const QColor& color);
    [[nodiscard]] bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted);
    [[nodiscard]] TextAlignment textAlignment() const { return m_alignment; }
    void setTextAlignment(TextAlignment alignment);
    [[nodiscard]] LineBreakMode lineBreakMode() const { return m_lineBreak; }
    void setLineBreakMode(LineBreakMode mode);
    [[nodiscard]] int numberOfLines() const { return m_lines; }
    void setNumberOfLines(int lines);
    // One-line labels: shrink the font, down to minimumFontSize, until the
    // text fits the width.
    [[nodiscard]] bool adjustsFontSizeToFitWidth() const { return m_adjusts; }
    void setAdjustsFontSizeToFitWidth(bool adjusts);
    [[nodiscard]] qreal minimumFontSize() const { return m_minimumFontSize; }
    void setMinimumFontSize(qreal size);
    // Invalid: no shadow.
    void setShadowColor(const QColor& color);
    void setShadowOffset(const SizeF& offset);
    // Disabled labels draw their text grey.
    [[nodiscard]] bool isLabelEnabled() const { return m_enabled; }
    void setLabelEnabled(bool enabled);

    // The font the text is drawn in (after shrinking to fit).
    [[nodiscard]] QFont effectiveFont() const;
    // The text as it is drawn in the bounds: its lines, shortened as the
    // line-break mode says, joined by "\n".
    [[nodiscard]] QString displayedText() const;
    // Where the text goes within the bounds.
    [[nodiscard]] RectF textRectForBounds(const RectF& bounds) const;
    [[nodiscard]] SizeF sizeThatFits(const SizeF& size) const override;
    void drawRect(GraphicsContext& context, const RectF& rect) override;

private:
    [[nodiscard]] QList<TextDrawing::Line> lines(const RectF& bounds, const QFont& font) const;

    QString m_text;
    QFont m_font;
    QColor m_textColor = Qt::black;
    QColor m_highlightedColor;
    QColor m_shadowColor;
    SizeF m_shadowOffset{0, -1};
    TextAlignment m_alignment = TextAlignment::Left;
    LineBreakMode m_lineBreak = LineBreakMode::TailTruncation;
    int m_lines = 1;
    qreal m_minimumFontSize = 0;
    bool m_adjusts = false;
    bool m_highlighted = false;
    bool m_enabled = true;
};

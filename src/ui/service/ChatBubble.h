#pragma once
// The speech bubble of a chat message: the text cut into plain pieces and
// emoticon tokens ("[/name]"), laid out one grapheme cluster (or emoticon)
// at a time in lines of about 150 points, on the stretchable bubble image
// "me" (the customer's own message, right-aligned in a 320-point row) or
// "other" (the partner's, left-aligned).
//
// Layout, in the size-13 system font: a pen at (0, 0); before an item, a
// pen at x >= 150 starts a new line 18 points lower (the width W becomes
// 150); an emoticon takes 18 x 18, a grapheme cluster its own measured
// width; while W < 150 it follows the pen. A line breaks where Unicode's
// line-breaking rules allow: between any two Chinese characters, never
// inside a number ("10.5", "600000") or a Latin word. A number or word the
// line's end would cut starts the next line whole when it fits a line (a
// longer one breaks where the line ends), and the spaces after it stay on
// its line, out of sight. The content measures W x Hc, Hc
// being the offset of the last line (0 for one line). The holding view is
// W + 74 wide and Hc + 36 high, the bubble image (W + 24) x (Hc + 30) at
// y 9; the content sits at (13, 15) in an own bubble, (13, 14) in the
// partner's.
//
// Only names of the emoticon table show as images; any other token shows
// its text. A message is laid out once, when it is added to a page, into a
// holding view the page keeps; the content is one view that draws its
// items, not one view per character.
//
// Main thread only.

#include "platform/ui/Image.h"
#include "platform/ui/View.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace chatbubble {

inline constexpr qreal kLineWidth = 150;     // a pen past this starts a new line
inline constexpr qreal kLineHeight = 18;     // points between lines
inline constexpr qreal kEmoticonSize = 18;   // an emoticon's square
inline constexpr qreal kFontSize = 13;

// One emoticon of the fixed table: its token name and its image.
struct Emoticon {
    const char* name;   // the text between "[/" and "]"
    const char* image;  // the bundle image
};
[[nodiscard]] const QList<Emoticon>& emoticons();
// The image of a token name; empty for a name outside the table.
[[nodiscard]] QString emoticonImage(const QString& name);

// Cuts the text into pieces, in order: plain text and "[/...]" tokens. A
// "]" before the first "[/" is plain text; a "[/" without a "]" after it
// starts plain text to the end.
void getImageRange(const QString& message, QStringList& array);

// One laid-out item of the content.
struct BubbleItem {
    RectF frame;
    QString text;  // a grapheme cluster; empty for an emoticon
    Image image;   // the emoticon
};

// The content of a bubble: draws its items (which may stand outside its
// measured size; its frame is large enough to hold them all).
class BubbleContentView : public View {
public:
    BubbleContentView(QList<BubbleItem> items, const SizeF& measured);
    // W x Hc as the layout measured it.
    [[nodiscard]] SizeF measuredSize() const { return m_measured; }
    [[nodiscard]] const QList<BubbleItem>& items() const { return m_items; }
    void drawRect(GraphicsContext& context, const RectF& rect) override;

private:
    QList<BubbleItem> m_items;
    SizeF m_measured;
};

// The holding view: the bubble image, and the content above it. Its layout
// height (Hc + 36) sets the row; its frame is 3 points taller, so that the
// bubble image (from y 9, Hc + 30 high) is not cut off at the bottom.
class BubbleHolderView : public View {
public:
    BubbleHolderView(const RectF& frame, qreal layoutHeight);
    [[nodiscard]] qreal layoutHeight() const { return m_layoutHeight; }

private:
    qreal m_layoutHeight;
};

// The content of a message (own is not used by the layout).
[[nodiscard]] BubbleContentView* assembleMessageAtIndex(const QString& message, bool own);
// The holding view: bubble image and content, sized and placed as above.
[[nodiscard]] BubbleHolderView* bubbleView(const QString& text, bool own);

} // namespace chatbubble

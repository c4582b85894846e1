#include "ui/service/ChatBubble.h"

#include "platform/ui/Fonts.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Text.h"
#include "ui/shell/Palette.h"

#include <QtCore/QTextBoundaryFinder>

namespace chatbubble {

namespace {

constexpr qreal kBubbleLeftCap = 20;
constexpr qreal kBubbleTopCap = 14;
constexpr qreal kOwnRightEdge = 315;  // an own bubble ends 5 points from the row's right edge
// A label's size is measured within this box.
const SizeF kCharacterBox(150, 40);

// The stretches of a text between its boundaries of a kind.
QStringList splitAt(QTextBoundaryFinder::BoundaryType type, const QString& text)
{
    QStringList out;
    QTextBoundaryFinder finder(type, text);
    qsizetype start = 0;
    while (finder.toNextBoundary() >= 0) {
        const qsizetype end = finder.position();
        if (end > start)
            out.append(text.mid(start, end - start));
        start = end;
    }
    return out;
}

// The grapheme clusters of a text: a letter with its combining marks, an
// emoji of several code points and a surrogate pair each stay whole.
QStringList graphemes(const QString& text)
{
    return splitAt(QTextBoundaryFinder::Grapheme, text);
}

// The stretches of a text between two places a line may break (Unicode's
// line-breaking rules): Chinese breaks between any two characters, while a
// number ("10.5", "1,000") or a Latin word is one stretch, with the spaces
// after it.
QStringList lineSegments(const QString& text)
{
    return splitAt(QTextBoundaryFinder::Line, text);
}

QString tokenName(const QString& piece)
{
    if (piece.size() >= 3 && piece.startsWith(u"[/") && piece.endsWith(u']'))
        return piece.mid(2, piece.size() - 3);
    return QString();
}

} // namespace

const QList<Emoticon>& emoticons()
{
    static const QList<Emoticon> table{
        {"smile", "im_smile.png"},   {"laugh", "im_laugh.png"}, {"wink", "im_wink.png"},
        {"sad", "im_sad.png"},       {"cry", "im_cry.png"},     {"angry", "im_angry.png"},
        {"surprise", "im_surprise.png"}, {"cool", "im_cool.png"}, {"thumb", "im_thumb.png"},
        {"ok", "im_ok.png"},         {"rose", "im_rose.png"},   {"heart", "im_heart.png"},
    };
    return table;
}

QString emoticonImage(const QString& name)
{
    for (const Emoticon& e : emoticons()) {
        if (name == QLatin1String(e.name))
            return QString::fromLatin1(e.image);
    }
    return QString();
}

void getImageRange(const QString& message, QStringList& array)
{
    QString rest = message;
    for (;;) {
        const qsizetype open = rest.indexOf(u"[/");
        const qsizetype close = open >= 0 ? rest.indexOf(u']', open) : -1;
        if (open < 0 || close < 0) {
            array.append(rest);
            return;
        }
        if (open > 0)
            array.append(rest.left(open));
        array.append(rest.mid(open, close - open + 1));
        rest = rest.mid(close + 1);
    }
}

BubbleContentView::BubbleContentView(QList<BubbleItem> items, const SizeF& measured)
    : m_items(std::move(items)), m_measured(measured)
{
    setBackgroundColor(Qt::transparent);
    setUserInteractionEnabled(false);
}

void BubbleContentView::drawRect(GraphicsContext& context, const RectF& rect)
{
    Q_UNUSED(rect);
    const QFont font = Fonts::systemFont(kFontSize);
    context.setFillColor(palette::kChatText);
    for (const BubbleItem& item : m_items) {
        if (item.text.isEmpty())
            context.drawImage(item.frame, item.image);
        else
            context.drawText(item.text, item.frame, font, LineBreakMode::Clip);
    }
}

BubbleContentView* assembleMessageAtIndex(const QString& message, bool own)
{
    Q_UNUSED(own);
    QStringList pieces;
    getImageRange(message, pieces);
    const QFont font = Fonts::systemFont(kFontSize);
    QList<BubbleItem> items;
    qreal x = 0;
    qreal y = 0;
    qreal width = 0;   // W
    qreal height = 0;  // Hc
    qreal right = 0;   // the farthest item edge
    qreal bottom = 0;
    const auto newLine = [&] {
        y += kLineHeight;
        x = 0;
        width = kLineWidth;
        height = y;
    };
    // An item starts a new line when the pen has reached the line's end;
    // a space that ends a stretch stays on its line, out of sight.
    const auto place = [&](BubbleItem item, qreal advance, bool hangs = false) {
        if (x >= kLineWidth && !hangs)
            newLine();
        item.frame = RectF(x, y, advance, item.frame.height());
        right = qMax(right, x + advance);
        bottom = qMax(bottom, y + item.frame.height());
        items.append(std::move(item));
        x += advance;
        if (width < kLineWidth)
            width = x;
    };
    for (const QString& piece : pieces) {
        const QString image = emoticonImage(tokenName(piece));
        if (!image.isEmpty()) {
            BubbleItem item;
            item.image = Image::named(image);
            item.frame = RectF(0, 0, kEmoticonSize, kEmoticonSize);
            place(std::move(item), kEmoticonSize);
            continue;
        }
        for (const QString& segment : lineSegments(piece)) {
            QList<BubbleItem> stretch;
            for (const QString& cluster : graphemes(segment)) {
                // Measured as one line: wrapped, a lone space would hang past
                // the line's end and measure nothing.
                const SizeF size = TextDrawing::sizeOfText(cluster, font, kCharacterBox, LineBreakMode::Clip);
                BubbleItem item;
                item.text = cluster;
                item.frame = RectF(0, 0, size.width(), size.height());
                stretch.append(std::move(item));
            }
            qsizetype visible = stretch.size();
            while (visible > 0 && stretch.at(visible - 1).text.trimmed().isEmpty())
                --visible;
            // A number or a word that the line's end would cut, and that
            // fits a line of its own, starts the next line whole: a price
            // split over two lines reads as two numbers.
            qreal lead = 0;  // the pen's way to the stretch's last character
            for (qsizetype i = 0; i + 1 < visible; ++i)
                lead += stretch.at(i).frame.width();
            if (visible > 1 && x > 0 && x < kLineWidth && x + lead >= kLineWidth && lead < kLineWidth)
                newLine();
            for (qsizetype i = 0; i < stretch.size(); ++i) {
                const qreal advance = stretch.at(i).frame.width();
                place(std::move(stretch[i]), advance, i >= visible && i > 0);
            }
        }
    }
    auto* content = new BubbleContentView(std::move(items), SizeF(width, height));
    content->setFrame(RectF(0, 0, qMax(width, right), qMax(height, bottom)));
    return content;
}

BubbleHolderView::BubbleHolderView(const RectF& frame, qreal layoutHeight) : View(frame), m_layoutHeight(layoutHeight)
{
    setBackgroundColor(Qt::transparent);
}

BubbleHolderView* bubbleView(const QString& text, bool own)
{
    BubbleContentView* content = assembleMessageAtIndex(text, own);
    const SizeF measured = content->measuredSize();
    const qreal bubbleWidth = measured.width() + 24;
    const qreal bubbleHeight = measured.height() + 30;
    const qreal layoutHeight = measured.height() + 36;
    auto* holder = new BubbleHolderView(RectF(own ? kOwnRightEdge - bubbleWidth : 0, 0, measured.width() + 74,
                                              9 + bubbleHeight),
                                        layoutHeight);
    const Image bubble = Image::named(own ? QStringLiteral("me.png") : QStringLiteral("other.png"))
                             .stretchable(kBubbleLeftCap, kBubbleTopCap);
    auto* bubbleImage = new ImageView(RectF(own ? 0 : 5, 9, bubbleWidth, bubbleHeight));
    bubbleImage->setImage(bubble);
    holder->addSubview(bubbleImage);
    const RectF frame = content->frame();
    content->setFrame(RectF(13, own ? 15 : 14, frame.width(), frame.height()));
    holder->addSubview(content);
    return holder;
}

} // namespace chatbubble

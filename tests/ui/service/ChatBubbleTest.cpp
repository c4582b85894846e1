// The bubble layout: pieces and tokens, line breaks at 150 points that
// keep numbers and words whole, the emoticon table, grapheme clusters, the
// width of spaces, and where the bubble and its content stand in a row.

#include "ui/service/ChatBubble.h"

#include "platform/ui/Fonts.h"
#include "platform/ui/ImageView.h"

#include "../../platform/ui/UiTestSupport.h"

#include <gtest/gtest.h>

#include <QtGui/QFontMetricsF>

#include <memory>

using namespace chatbubble;

namespace {

class ChatBubbleTest : public uitest::ScreenTest {};

QStringList pieces(const QString& text)
{
    QStringList out;
    getImageRange(text, out);
    return out;
}

} // namespace

TEST_F(ChatBubbleTest, TextsAreCutIntoPlainPiecesAndTokens)
{
    const struct {
        const char16_t* text;
        QStringList pieces;
    } cases[] = {
        {u"[/abc]", {QStringLiteral("[/abc]"), QString()}},
        {u"x[/", {QStringLiteral("x[/")}},
        {u"a]b[/c]", {QStringLiteral("a]b"), QStringLiteral("[/c]"), QString()}},
        {u"你好[/smile]再见", {QStringLiteral("你好"), QStringLiteral("[/smile]"), QStringLiteral("再见")}},
        {u"", {QString()}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pieces(QString::fromUtf16(c.text)), c.pieces) << QString::fromUtf16(c.text).toStdString();
}

TEST_F(ChatBubbleTest, LinesBreakAtOneHundredFiftyPoints)
{
    // One emoticon: 18 x 0, a bubble 36 high.
    std::unique_ptr<BubbleContentView> one(assembleMessageAtIndex(QStringLiteral("[/smile]"), true));
    EXPECT_EQ(one->measuredSize(), SizeF(18, 0));
    ASSERT_EQ(one->items().size(), 1);
    EXPECT_FALSE(one->items().first().image.isNull());
    EXPECT_EQ(one->items().first().frame, RectF(0, 0, 18, 18));

    // A name outside the table shows its text, one item per character.
    std::unique_ptr<BubbleContentView> unknown(assembleMessageAtIndex(QStringLiteral("[/abc]"), true));
    ASSERT_EQ(unknown->items().size(), 6);
    EXPECT_EQ(unknown->items().first().text, QStringLiteral("["));

    // Nine emoticons reach 162 points: the tenth starts a second line.
    std::unique_ptr<BubbleContentView> two(assembleMessageAtIndex(QStringLiteral("[/ok]").repeated(10), true));
    EXPECT_EQ(two->measuredSize(), SizeF(150, 18));
    EXPECT_EQ(two->items().at(9).frame.topLeft(), PointF(0, 18));
    std::unique_ptr<BubbleContentView> three(assembleMessageAtIndex(QStringLiteral("[/ok]").repeated(20), true));
    EXPECT_EQ(three->measuredSize(), SizeF(150, 36));
    // Every item lies inside the view that draws it.
    for (const BubbleItem& item : three->items())
        EXPECT_TRUE(three->bounds().contains(item.frame));

    std::unique_ptr<BubbleContentView> empty(assembleMessageAtIndex(QString(), false));
    EXPECT_EQ(empty->measuredSize(), SizeF(0, 0));
}

TEST_F(ChatBubbleTest, GraphemeClustersStayWhole)
{
    // A surrogate pair, a letter with a combining accent, a flag of two
    // regional indicators: three items, none split.
    const QString text = QStringLiteral("😀") + QStringLiteral("e\u0301") + QStringLiteral("🇨🇳");
    std::unique_ptr<BubbleContentView> content(assembleMessageAtIndex(text, true));
    ASSERT_EQ(content->items().size(), 3);
    EXPECT_EQ(content->items().at(0).text, QStringLiteral("😀"));
    EXPECT_EQ(content->items().at(1).text, QStringLiteral("e\u0301"));
    EXPECT_EQ(content->items().at(2).text, QStringLiteral("🇨🇳"));
}

// A space is as wide as the font makes it: the words of a message stand
// apart when drawn, on a line of its own or after an emoticon or a Chinese
// character, as the same message without its spaces shows.
TEST_F(ChatBubbleTest, SpacesKeepTheirWidth)
{
    const qreal space = QFontMetricsF(Fonts::systemFont(kFontSize)).horizontalAdvance(u' ');
    ASSERT_GT(space, 2);
    // One line each: the ink of the others moves right by their spaces.
    for (const QString& text : {QStringLiteral("price 10 5"), QStringLiteral("目标价 10 5"),
                                QStringLiteral("[/smile] ok 买入[/thumb] 100 股")}) {
        SCOPED_TRACE(text.toStdString());
        std::unique_ptr<BubbleContentView> spaced(assembleMessageAtIndex(text, true));
        std::unique_ptr<BubbleContentView> packed(assembleMessageAtIndex(QString(text).remove(u' '), true));
        ASSERT_EQ(spaced->measuredSize().height(), 0);
        const qsizetype spaces = text.count(u' ');
        EXPECT_NEAR(spaced->measuredSize().width() - packed->measuredSize().width(), spaces * space, 0.01);
        EXPECT_NEAR(uitest::drawnWidth(*spaced) - uitest::drawnWidth(*packed), spaces * space, 1);
    }
    // Over two lines: every space is an item as wide as a space, and the
    // item after it starts that far on (or on the next line).
    std::unique_ptr<BubbleContentView> order(assembleMessageAtIndex(QStringLiteral("buy 600000 x 100 shares at 10.5"), true));
    const QList<BubbleItem>& items = order->items();
    ASSERT_EQ(items.size(), 31);
    EXPECT_EQ(order->measuredSize(), SizeF(kLineWidth, kLineHeight));
    for (qsizetype i = 0; i + 1 < items.size(); ++i) {
        if (items.at(i).text != u" ")
            continue;
        EXPECT_NEAR(items.at(i).frame.width(), space, 0.01) << i;
        if (items.at(i + 1).frame.y() == items.at(i).frame.y()) {
            EXPECT_NEAR(items.at(i + 1).frame.x(), items.at(i).frame.right(), 0.01) << i;
        }
    }
}

// Wherever the line's end falls, a number or a Latin word stays on one
// line ("目标价 1" over "05 元" reads as two numbers), while Chinese fills
// every line to its end.
TEST_F(ChatBubbleTest, NumbersAndWordsStayWholeWhereTheyFitALine)
{
    const QString filler = QStringLiteral("请问目标价是多少我想买入这只股票");
    for (const char16_t* run : {u"105", u"10.5", u"600000", u"shares", u"buy600000"}) {
        const QString word = QString::fromUtf16(run);
        for (const QString& gap : {QString(), QStringLiteral(" ")}) {
            for (qsizetype n = 0; n <= filler.size(); ++n) {
                const QString text = filler.left(n) + gap + word + gap + QStringLiteral("元");
                SCOPED_TRACE(text.toStdString());
                std::unique_ptr<BubbleContentView> content(assembleMessageAtIndex(text, false));
                const QList<BubbleItem>& items = content->items();
                ASSERT_EQ(items.size(), text.size());
                const qsizetype first = n + gap.size();
                for (qsizetype i = first + 1; i < first + word.size(); ++i)
                    EXPECT_EQ(items.at(i).frame.y(), items.at(first).frame.y()) << "item " << i;
                // A line ends early only before the word.
                for (qsizetype i = 1; i < items.size(); ++i) {
                    if (items.at(i).frame.y() > items.at(i - 1).frame.y() && i != first) {
                        EXPECT_GE(items.at(i - 1).frame.right(), kLineWidth) << "item " << i;
                    }
                }
            }
        }
    }
    // Longer than a line, a number breaks where the line ends.
    std::unique_ptr<BubbleContentView> longer(assembleMessageAtIndex(QStringLiteral("目标价") + QString(40, u'8'), true));
    const QList<BubbleItem>& items = longer->items();
    EXPECT_EQ(items.at(3).frame.topLeft(), PointF(items.at(2).frame.right(), 0));
    EXPECT_GT(longer->measuredSize().height(), 0);
    for (qsizetype i = 1; i < items.size(); ++i) {
        if (items.at(i).frame.y() > items.at(i - 1).frame.y()) {
            EXPECT_GE(items.at(i - 1).frame.right(), kLineWidth) << i;
        }
    }
}

TEST_F(ChatBubbleTest, OwnBubblesStandRightAndPartnersLeft)
{
    std::unique_ptr<BubbleHolderView> own(bubbleView(QStringLiteral("[/smile][/smile]"), true));
    // W = 36: the bubble image 60 wide, its right edge 5 points from 320;
    // laid out 36 high, with room for the whole bubble image.
    EXPECT_EQ(own->layoutHeight(), 36);
    EXPECT_EQ(own->frame(), RectF(315 - 60, 0, 36 + 74, 39));
    ASSERT_EQ(own->subviews().size(), 2);
    EXPECT_EQ(own->subviews().at(0)->frame(), RectF(0, 9, 60, 30));
    EXPECT_EQ(own->subviews().at(1)->frame().topLeft(), PointF(13, 15));
    EXPECT_FALSE(static_cast<ImageView*>(own->subviews().at(0))->image().isNull());

    std::unique_ptr<BubbleHolderView> other(bubbleView(QString(), false));
    EXPECT_EQ(other->layoutHeight(), 36);
    EXPECT_EQ(other->frame(), RectF(0, 0, 74, 39));
    EXPECT_EQ(other->subviews().at(0)->frame(), RectF(5, 9, 24, 30));
    EXPECT_EQ(other->subviews().at(1)->frame().topLeft(), PointF(13, 14));
}

TEST_F(ChatBubbleTest, OnlyTheTableNamesImages)
{
    EXPECT_EQ(emoticonImage(QStringLiteral("smile")), QStringLiteral("im_smile.png"));
    EXPECT_TRUE(emoticonImage(QStringLiteral("abc")).isEmpty());
    EXPECT_TRUE(emoticonImage(QStringLiteral("../smile")).isEmpty());
    for (const Emoticon& e : emoticons())
        EXPECT_FALSE(Image::named(QString::fromLatin1(e.image)).isNull()) << e.image;
}

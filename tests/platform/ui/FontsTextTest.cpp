// Fonts resolve to the bundled families; text lays out, truncates and
// measures by the platform's rules; colours convert.

#include "platform/ui/Fonts.h"
#include "platform/ui/Label.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiColor.h"

#include "UiTestSupport.h"

#include <gtest/gtest.h>

#include <QtGui/QFontInfo>
#include <QtGui/QGlyphRun>
#include <QtGui/QRawFont>
#include <QtGui/QTextLayout>

namespace {

// Checks fonts, text layout, labels and colour conversion by their results, with no window
// involved. Font tests look at the face a request really ends up with, not at the name asked for:
// this helper lays the text out as one line and collects the family of each glyph run, so fallback
// for single characters becomes visible. Layout tests take their widths from measured text instead
// of fixed numbers, so they do not hang on exact glyph widths. Label tests then check that the
// same measuring carries through to a label's text rectangle and its effective font.
QStringList familiesUsedFor(const QString& text, const QFont& font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList families;
    for (const QGlyphRun& run : layout.glyphRuns())
        families.append(run.rawFont().familyName());
    return families;
}

TEST(Fonts, HelveticaAndTheSystemFontResolveToNimbusSans)
{
    // Without the bundled fonts the checks below would only show what the machine happens to have
    // installed, so the test stops here.
    ASSERT_TRUE(Fonts::areApplicationFontsRegistered());
    const QFont faces[] = {Fonts::fontWithName(QStringLiteral("Helvetica"), 16),
                           Fonts::fontWithName(QStringLiteral("Helvetica-Bold"), 16),
                           Fonts::systemFont(14), Fonts::boldSystemFont(19)};
    for (const QFont& font : faces)
        EXPECT_EQ(uitest::familyOf(font), Fonts::kLatinFamily) << font.toString().toStdString();
    // QFontInfo describes the face that was matched, while QFont would only repeat the request; a
    // missing bold face would show here.
    EXPECT_TRUE(QFontInfo(Fonts::fontWithName(QStringLiteral("Helvetica-Bold"), 16)).bold());
    EXPECT_FALSE(QFontInfo(Fonts::fontWithName(QStringLiteral("Helvetica"), 16)).bold());
    // A plain QFont asking for "Helvetica" lands on the same face.
    EXPECT_EQ(uitest::familyOf(QFont(QStringLiteral("Helvetica"))), Fonts::kLatinFamily);
}

TEST(Fonts, ChineseFallsBackToWenQuanYiAndLatinStaysNimbus)
{
    // One string with both scripts has to be split into runs of different families. Only
    // membership is checked, since a family may occur in several runs.
    const QStringList families = familiesUsedFor(QStringLiteral("上证A股"), Fonts::systemFont(16));
    EXPECT_TRUE(families.contains(Fonts::kCjkFamily)) << families.join(u',').toStdString();
    EXPECT_TRUE(families.contains(Fonts::kLatinFamily)) << families.join(u',').toStdString();
}

TEST(Fonts, SizesArePointsIndependentOfTheScreen)
{
    const QFont font = Fonts::systemFont(16);
    EXPECT_EQ(Fonts::pointSize(font), 16);
    // Sizes come out as whole points: 13.4 gives 13, and 0 is raised to 1.
    EXPECT_EQ(Fonts::pointSize(Fonts::systemFont(13.4)), 13);
    EXPECT_EQ(Fonts::pointSize(Fonts::systemFont(0)), 1);
    // Nimbus Sans has Helvetica's proportions: cap height ~0.72 em, x-height ~0.52 em.
    EXPECT_NEAR(Fonts::capHeight(font), 16 * 0.72, 0.6);
    EXPECT_NEAR(Fonts::xHeight(font), 16 * 0.52, 0.6);
    // The descender is negative, so subtracting it from the ascender adds the two parts up to the
    // full height that a line must at least cover.
    EXPECT_LT(Fonts::descender(font), 0);
    EXPECT_GT(Fonts::lineHeight(font), Fonts::ascender(font) - Fonts::descender(font) - 0.01);
}

TEST(TextDrawing, WordWrapBreaksAtSpacesAndHardBreaks)
{
    const QFont font = Fonts::systemFont(16);
    // The line is as wide as the wider of the two words plus a little, so either fits alone. The
    // assertion below confirms that "alpha beta" does not, or nothing would have to wrap.
    const qreal wordWidth = qMax(TextDrawing::sizeOfLine(QStringLiteral("alpha"), font).width(),
                                 TextDrawing::sizeOfLine(QStringLiteral("gamma"), font).width());
    ASSERT_GT(TextDrawing::sizeOfLine(QStringLiteral("alpha beta"), font).width(), wordWidth + 4);
    const auto lines = TextDrawing::layout(QStringLiteral("alpha beta\ngamma"), font, wordWidth + 4,
                                           LineBreakMode::WordWrap);
    // One break comes from wrapping and one from the newline. The space at the wrapped break
    // belongs to neither line, so the texts compare without it.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].text, QStringLiteral("alpha"));
    EXPECT_EQ(lines[1].text, QStringLiteral("beta"));
    EXPECT_EQ(lines[2].text, QStringLiteral("gamma"));
}

TEST(TextDrawing, TruncatingModesKeepOneLineWithAnEllipsisWhereTheModeSays)
{
    const QFont font = Fonts::systemFont(16);
    const QString text = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
    // Half of the full width, so every mode has to deal with text that does not fit.
    const qreal width = TextDrawing::sizeOfLine(text, font).width() / 2;
    struct Case {
        LineBreakMode mode;
        bool startsWithEllipsis;
        bool endsWithEllipsis;
    } cases[] = {{LineBreakMode::TailTruncation, false, true},
                 {LineBreakMode::HeadTruncation, true, false},
                 {LineBreakMode::MiddleTruncation, false, false}};
    for (const Case& c : cases) {
        const auto lines = TextDrawing::layout(text, font, width, c.mode);
        ASSERT_EQ(lines.size(), 1) << int(c.mode);
        EXPECT_TRUE(lines[0].text.contains(QChar(0x2026))) << int(c.mode);
        EXPECT_EQ(lines[0].text.startsWith(QChar(0x2026)), c.startsWithEllipsis) << int(c.mode);
        EXPECT_EQ(lines[0].text.endsWith(QChar(0x2026)), c.endsWithEllipsis) << int(c.mode);
        // The ellipsis counts towards the width; the 0.01 only allows for rounding.
        EXPECT_LE(lines[0].width, width + 0.01) << int(c.mode);
    }
    // Clipping keeps the whole string on its one line although that is wider than the limit.
    const auto clipped = TextDrawing::layout(text, font, width, LineBreakMode::Clip);
    ASSERT_EQ(clipped.size(), 1);
    EXPECT_EQ(clipped[0].text, text);
}

TEST(TextDrawing, MeasuresConstrainedTextByWholeLines)
{
    const QFont font = Fonts::systemFont(14);
    const qreal line = Fonts::lineHeight(font);
    const QString text = QStringLiteral("one two three four five six seven eight nine ten");
    // A height of 0 means no limit: the text takes at least three lines.
    const SizeF all = TextDrawing::sizeOfText(text, font, SizeF(60, 0), LineBreakMode::WordWrap);
    EXPECT_GT(all.height(), 3 * line - 0.01);
    EXPECT_LE(all.width(), 60);
    // Room for two and a half lines counts as two, because a line that fits only in part is left
    // out.
    const SizeF two = TextDrawing::sizeOfText(text, font, SizeF(60, 2.5 * line), LineBreakMode::WordWrap);
    EXPECT_DOUBLE_EQ(two.height(), 2 * line);
    // Empty text measures nothing at all, not the height of one empty line.
    EXPECT_EQ(TextDrawing::sizeOfText(QString(), font, SizeF(60, 0), LineBreakMode::WordWrap), SizeF(0, 0));
    // Non-wrapping modes measure one line.
    EXPECT_DOUBLE_EQ(TextDrawing::sizeOfText(text, font, SizeF(60, 0), LineBreakMode::TailTruncation).height(), line);
}

TEST(TextDrawing, FittingFontSizeShrinksInWholePointsDownToTheMinimum)
{
    const QFont font = Fonts::fontWithName(QStringLiteral("Helvetica"), 16);
    const QString text = QStringLiteral("600000 浦发银行");
    const qreal full = TextDrawing::sizeOfLine(text, font).width();
    // With room to spare the size stays at 16; text is not enlarged to fill the width.
    EXPECT_EQ(TextDrawing::fittingFontSize(text, font, 9, full + 1), 16);
    // Seven tenths of the width needs a size of roughly 11 (16 times 0.7 is 11.2), which lies
    // between the minimum and the original, so the result comes from the search and not from a
    // limit.
    const qreal size = TextDrawing::fittingFontSize(text, font, 9, full * 0.7);
    EXPECT_LT(size, 16);
    EXPECT_GE(size, 9);
    EXPECT_EQ(size, std::floor(size));
    EXPECT_LE(TextDrawing::sizeOfLine(text, Fonts::withSize(font, size)).width(), full * 0.7);
    // Nothing fits in 5 points, so the minimum of 9 comes back and the text is still too wide.
    // Callers cannot take the result as proof of a fit.
    EXPECT_EQ(TextDrawing::fittingFontSize(text, font, 9, 5), 9);
}

TEST(Label, ManyLinesEndInAnEllipsisAndOneLineLabelsShrinkWhenAsked)
{
    Label label(RectF(0, 0, 80, 200));
    label.setFont(Fonts::systemFont(14));
    label.setText(QStringLiteral("one two three four five six seven eight nine ten eleven twelve"));
    // The text needs more than two lines at this width; the limit caps the measured rectangle at
    // two line heights, and the rest of the 200 points is shared equally above and below.
    label.setNumberOfLines(2);
    const RectF text = label.textRectForBounds(label.bounds());
    EXPECT_DOUBLE_EQ(text.height(), 2 * Fonts::lineHeight(label.font()));
    EXPECT_NEAR(text.center().y(), 100, 0.01);  // centred vertically

    Label shrink(RectF(0, 0, 60, 30));
    shrink.setFont(Fonts::systemFont(20));
    shrink.setText(QStringLiteral("Shrink me please"));
    // Too wide for 60 points at size 20, yet the font is left alone until shrinking is switched
    // on.
    EXPECT_EQ(Fonts::pointSize(shrink.effectiveFont()), 20);
    shrink.setAdjustsFontSizeToFitWidth(true);
    // A low minimum leaves enough room to shrink, so the text can be expected to fit in the end.
    shrink.setMinimumFontSize(6);
    EXPECT_LT(Fonts::pointSize(shrink.effectiveFont()), 20);
    EXPECT_LE(TextDrawing::sizeOfLine(shrink.text(), shrink.effectiveFont()).width(), 60);
}

TEST(UiColor, ConvertsUtilColoursAndClampsComponents)
{
    // Components are rounded to the nearest of 255 steps: 0.5 gives 127.5 and so 128, 0.25 gives
    // 63.75 and so 64.
    const QColor c = toQColor(Color{1.0f, 0.5f, 0.0f, 0.25f});
    EXPECT_EQ(c.red(), 255);
    EXPECT_EQ(c.green(), 128);
    EXPECT_EQ(c.blue(), 0);
    EXPECT_EQ(c.alpha(), 64);
    const QColor clamped = toQColor(Color{2.0f, -1.0f, 0.5f, 7.0f});
    // Compared as packed 8-bit values, because QColor's own comparison looks at its finer 16-bit
    // components, which may differ for the same visible colour.
    EXPECT_EQ(clamped.rgba(), QColor(255, 0, 128, 255).rgba());
    // The way back divides by 255: 51, 102 and 204 give 0.2, 0.4 and 0.8.
    const Color back = fromQColor(QColor(51, 102, 204, 255));
    EXPECT_NEAR(back.red, 0.2f, 1e-6);
    EXPECT_NEAR(back.green, 0.4f, 1e-6);
    EXPECT_NEAR(back.blue, 0.8f, 1e-6);
    EXPECT_FLOAT_EQ(back.alpha, 1.0f);
}

} // namespace

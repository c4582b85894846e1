// The charts' text call: the same pixels as the drawing toolbox's text
// routine for every kind of text a chart writes, the probe's report, and
// the texts of a layer reported again each time the layer is blitted.

#include "ui/charts/ChartLayer.h"
#include "ui/charts/ChartText.h"

#include "platform/ui/GraphicsContext.h"
#include "ui/shell/Gdip.h"

#include "ChartTestSupport.h"

using namespace charttest;

namespace {

// Each test renders through drawn(), which hands a callback a fresh context and returns a
// flattened image, so two ways of drawing the same text can be compared pixel by pixel. The
// inherited probe adds each reported ChartText call to texts, and the tests check that record next
// to the pixels. The first test sets ChartText against Gdip, the second a cached layer against a
// direct draw. Nothing here clears texts, so the checks look at the last entry or at a running
// count.
class ChartTextTest : public ChartTest {};

// Drawn as a view's display pass draws: into a transparent image, shown
// over the black background.
QImage drawn(const std::function<void(GraphicsContext&)>& draw)
{
    QImage image(160, 40, QImage::Format_ARGB32_Premultiplied);
    // A QImage built from a size starts with undefined pixels, so without this fill two identical
    // drawings could compare unequal.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    {
        // The inner scope destroys the context before painter.end(), while the painter it was
        // built on is still active.
        GraphicsContext context(painter);
        draw(context);
    }
    painter.end();
    return overBlack(image);
}

TEST_F(ChartTextTest, DrawsWhatTheToolboxDraws)
{
    const struct {
        const char* name;
        QString text;
        RectF rect;
        int size;
        bool bold;
        bool vcenter;
        TextAlignment alignment;
    } cases[] = {
        {"price right-aligned", QStringLiteral("10.25"), RectF(10.8, 3.4, 68, 27.6), 14, false, true, TextAlignment::Right},
        {"label left", QStringLiteral("3060"), RectF(1, 0, 96, 19), 15, false, true, TextAlignment::Left},
        {"bold centred", QStringLiteral("+0.51%"), RectF(20, 5, 90, 16), 13, true, true, TextAlignment::Center},
        {"default size, top", QStringLiteral("15:00"), RectF(0, 2, 150, 20), 0, false, false, TextAlignment::Right},
        {"shortened to fit", QStringLiteral("123456789"), RectF(30, 8, 24, 20), 14, false, true, TextAlignment::Right},
        {"one character too wide", QStringLiteral("W"), RectF(30, 8, 4, 20), 16, false, true, TextAlignment::Left},
        {"Chinese", QStringLiteral("浦发银行"), RectF(5, 5, 80, 20), 12, false, true, TextAlignment::Left},
        {"Chinese too wide", QStringLiteral("卖出特大单"), RectF(5, 5, 40, 19), 16, false, true, TextAlignment::Center},
        {"with spaces", QStringLiteral("+0.5% +15.56"), RectF(5, 5, 150, 19), 12, false, true, TextAlignment::Center},
        {"mixed", QStringLiteral("12.5万"), RectF(5, 5, 60, 19), 14, false, true, TextAlignment::Right},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The alpha of 0.85 makes blending part of the comparison: full red or green ends near 217
        // over black, not at 255.
        const QColor color = QColor::fromRgbF(1, 1, 0, 0.85f);
        const QImage ours = drawn([&](GraphicsContext& context) {
            ChartText::draw(&context, c.bold, c.size, c.vcenter, c.text, c.rect, c.alignment, color);
        });
        const QImage toolbox = drawn([&](GraphicsContext& context) {
            Gdip::drawStringInRect2(&context, c.bold, c.size, c.vcenter, c.text, c.rect, c.alignment, color);
        });
        EXPECT_TRUE(ours == toolbox);
        // An assertion rather than an expectation, because back() on an empty vector is undefined.
        // The report must carry the arguments as passed: the whole "123456789" even though its
        // rectangle is only 24 wide, and size 0 for the default.
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts.back().text, c.text);
        EXPECT_EQ(texts.back().rect, c.rect);
        EXPECT_EQ(texts.back().fontsize, c.size);
    }
}

TEST_F(ChartTextTest, LayerTextsAreReportedAtEveryBlit)
{
    ChartLayer layer;
    const auto paintLayer = [&](bool redraw) {
        return drawn([&](GraphicsContext& context) {
            // prepare() stands left of the ||, so it runs on both passes. When it returns false
            // the layer is redrawn even if the caller did not ask for it.
            if (!layer.prepare(context, RectF(0, 0, 160, 40)) || redraw)
                layer.redraw([](GraphicsContext& inner) {
                    ChartText::draw(&inner, false, 15, true, QStringLiteral("10.23"), RectF(0, 0, 96, 19),
                                    TextAlignment::Left, Qt::white);
                });
            layer.drawInto(context);
        });
    };
    const QImage first = paintLayer(true);
    // The first pass both redraws the layer and blits it, yet the text may be reported only once;
    // the second pass brings the total to two.
    ASSERT_EQ(texts.size(), 1u);
    const QImage second = paintLayer(false);
    EXPECT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts.back().text, QStringLiteral("10.23"));
    EXPECT_TRUE(first == second);
    // The layer holds the same pixels as a direct draw.
    const QImage direct = drawn([](GraphicsContext& context) {
        ChartText::draw(&context, false, 15, true, QStringLiteral("10.23"), RectF(0, 0, 96, 19), TextAlignment::Left,
                        Qt::white);
    });
    int differing = 0;
    int most = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 160; ++x) {
            // Grey levels may differ by one, as 200 against 201, without counting; a difference of
            // two counts as a mismatch. The largest difference is kept for the failure message.
            const int d = qAbs(qGray(first.pixel(x, y)) - qGray(direct.pixel(x, y)));
            differing += d > 1;
            most = std::max(most, d);
        }
    }
    EXPECT_EQ(differing, 0) << most;
}

} // namespace

// The floating value panels: row heights and row placement of each variant,
// the horizontal line of columns, row edits, the empty panel, and a
// screenshot of the four variants.

#include "ui/widgets/FloatPanel.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/UiColor.h"

#include "WidgetTestSupport.h"

using namespace widgettest;

namespace {

const QColor kUp(255, 0, 0);
const QColor kDown(0, 200, 0);

bool isCaptionYellow(const QColor& c)
{
    return c.red() > 200 && c.green() > 200 && c.blue() < 150;
}

bool isWhiteText(const QColor& c)
{
    return c.red() > 200 && c.green() > 200 && c.blue() > 200;
}

// Vertical centres of the bands of matching pixels, top to bottom; gaps of
// up to three rows (inside a glyph) do not split a band.
QList<qreal> bandCentres(const QImage& image, const std::function<bool(const QColor&)>& match)
{
    QList<std::pair<int, int>> bands;
    for (int y = 0; y < image.height(); ++y) {
        if (countOf(image, match, QRect(0, y, image.width(), 1)) == 0)
            continue;
        if (!bands.isEmpty() && y - bands.last().second <= 4)
            bands.last().second = y;
        else
            bands.append({y, y});
    }
    QList<qreal> centres;
    for (const auto& [top, bottom] : bands)
        centres.append((top + bottom + 1) / 2.0);
    return centres;
}

template <typename Panel>
Panel* panelWithRows(const RectF& frame, const QStringList& titles)
{
    auto* panel = new Panel(frame);
    for (int i = 0; i < titles.size(); ++i)
        panel->addFLoatItem({titles[i], QStringLiteral("%1.00").arg(10 + i), i % 2 ? kDown : kUp});
    return panel;
}

class FloatPanelTest : public WidgetTest {};

} // namespace

TEST_F(FloatPanelTest, EmptyPanelDrawsOnlyItsBackground)
{
    auto* panel = show(new FloatPanel(RectF(10, 10, 80, 100)));
    const QImage image = panel->renderToImage();
    EXPECT_EQ(panel->rtclient(), RectF(0, 0, 80, 100));
    EXPECT_EQ(panel->getRowHeight(), 0);
    // Inside the rim everything is the translucent black of the panel.
    const QColor inside = image.pixelColor(40, 50);
    EXPECT_EQ(countOf(image, [&](const QColor& c) { return c != inside; }, QRect(4, 4, 72, 92)), 0);
    EXPECT_NEAR(inside.alphaF(), 0.8, 0.01);
    EXPECT_EQ(panel->layer().cornerRadius(), 5);
    EXPECT_EQ(panel->layer().borderWidth(), 1);
}

TEST_F(FloatPanelTest, ModifyItemChangesOnlyExistingRows)
{
    FloatPanel panel(RectF(0, 0, 80, 60));
    panel.addFLoatItem({QStringLiteral("现"), QStringLiteral("1.00"), kUp});
    panel.addFLoatItem({QStringLiteral("均"), QStringLiteral("2.00"), kUp});
    panel.modifyitem(1, QStringLiteral("2.50"), kDown);
    panel.modifyitem(2, QStringLiteral("9.99"), kDown);   // the row count: ignored
    panel.modifyitem(-1, QStringLiteral("9.99"), kDown);
    ASSERT_EQ(panel.items().size(), 2);
    EXPECT_EQ(panel.items()[0].value, QStringLiteral("1.00"));
    EXPECT_EQ(panel.items()[0].clr, kUp);
    EXPECT_EQ(panel.items()[1].value, QStringLiteral("2.50"));
    EXPECT_EQ(panel.items()[1].clr, kDown);
    EXPECT_EQ(panel.items()[1].title, QStringLiteral("均"));
    panel.removeAllItems();
    EXPECT_TRUE(panel.items().isEmpty());
}

TEST_F(FloatPanelTest, RowsOfEachVariant)
{
    struct Case {
        const char* name;
        FloatPanel* panel;
        int rowHeight;
        // Expected vertical centres of the caption rows and of the value rows.
        QList<qreal> captions;
        QList<qreal> values;
    };
    const QStringList three = {QStringLiteral("开"), QStringLiteral("高"), QStringLiteral("低")};
    const QList<Case> cases = {
        // 61 / 3 = 20 high rows, 20 apart; caption and value share a line.
        {"FloatPanel", panelWithRows<FloatPanel>(RectF(0, 0, 100, 61), three), 20, {10, 30, 50}, {10, 30, 50}},
        // 20-high rows starting (61 - 1) / 3 = 20 apart.
        {"FloatPanelEx", panelWithRows<FloatPanelEx>(RectF(0, 0, 100, 61), three), 20, {10, 30, 50}, {10, 30, 50}},
        // Two rows in 81: 20-high rectangles, value 20 below its caption,
        // the next caption 40 below.
        {"FloatPanelFund", panelWithRows<FloatPanelFund>(RectF(0, 0, 100, 81), three.mid(0, 2)), 20, {10, 50},
         {30, 70}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        show(c.panel);
        const QImage image = c.panel->renderToImage();
        EXPECT_EQ(c.panel->getRowHeight(), c.rowHeight);
        const bool fund = dynamic_cast<FloatPanelFund*>(c.panel) != nullptr;
        const QList<qreal> captions = bandCentres(image, fund ? isWhiteText : isCaptionYellow);
        const QList<qreal> values = bandCentres(image, [](const QColor& c) {
            return near(kUp)(c) || near(kDown)(c);
        });
        ASSERT_EQ(captions.size(), c.captions.size());
        ASSERT_EQ(values.size(), c.values.size());
        // Text is centred on its row by its line box, so the ink lies within
        // a point or two of the row's middle; rows keep their exact spacing.
        for (int i = 0; i < captions.size(); ++i) {
            EXPECT_NEAR(captions[i], c.captions[i], 3) << "caption " << i;
            EXPECT_NEAR(values[i], c.values[i], 3) << "value " << i;
            EXPECT_NEAR(captions[i] - captions[0], c.captions[i] - c.captions[0], 1) << "caption " << i;
            EXPECT_NEAR(values[i] - values[0], c.values[i] - c.values[0], 1) << "value " << i;
        }
        // Captions at the left; values right-aligned, except in the fund panel.
        const QRect captionBox = boxOf(image, fund ? isWhiteText : isCaptionYellow);
        const QRect valueBox = boxOf(image, [](const QColor& c) { return near(kUp)(c) || near(kDown)(c); });
        EXPECT_LE(captionBox.left(), 2);
        if (fund) {
            EXPECT_LE(valueBox.left(), 2);
        } else {
            EXPECT_GE(valueBox.right(), 96);
        }
    }
}

TEST_F(FloatPanelTest, DefaultFontSizeIsTheSystemFont)
{
    auto make = [this](int size) {
        auto* panel = show(panelWithRows<FloatPanel>(RectF(0, 0, 100, 40), {QStringLiteral("Vol")}));
        panel->setFontsize(size);
        panel->setNeedsDisplay();
        return panel->renderToImage();
    };
    const QImage zero = make(0);
    EXPECT_EQ(zero, make(16));
    EXPECT_NE(zero, make(11));
}

TEST_F(FloatPanelTest, HorizontalPanelDrawsColumnsThroughItsDataView)
{
    auto* panel = show(panelWithRows<FloatPanelH>(RectF(0, 0, 320, 25),
                                                  {QStringLiteral("MA5"), QStringLiteral("MA10")}));
    const QImage image = panel->renderToImage();
    DataInfoView* data = panel->mDataView();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->frame(), RectF(0, 0, 320, 25));
    EXPECT_EQ(data->dataItems().size(), 2);
    EXPECT_EQ(data->fontsize(), 14);
    // The background picture lies under the data view.
    ASSERT_EQ(panel->subviews().size(), 2);
    EXPECT_NE(dynamic_cast<ImageView*>(panel->subviews()[0]), nullptr);
    EXPECT_EQ(panel->subviews()[1], data);

    // Columns of 14 x 5.8 = 81.2 points; captions end, and values begin, at
    // 24.36 points into their column.
    const QRect caption1 = boxOf(image, isWhiteText, QRect(0, 0, 40, 25));
    const QRect value1 = boxOf(image, near(kUp), QRect(0, 0, 81, 25));
    const QRect caption2 = boxOf(image, isWhiteText, QRect(60, 0, 47, 25));
    const QRect value2 = boxOf(image, near(kDown), QRect(81, 0, 100, 25));
    ASSERT_TRUE(caption1.isValid() && value1.isValid() && caption2.isValid() && value2.isValid());
    EXPECT_NEAR(caption1.right(), 24, 2);
    EXPECT_NEAR(value1.left(), 25, 2);
    EXPECT_NEAR(caption2.right(), 81.2 + 24, 2);
    EXPECT_NEAR(value2.left(), 81.2 + 25, 2);

    // Rows removed: the data view draws none.
    panel->removeAllItems();
    panel->setNeedsDisplay();
    (void)panel->renderToImage();
    EXPECT_TRUE(data->dataItems().isEmpty());
}

TEST_F(FloatPanelTest, Screenshot)
{
    window->setBackgroundColor(colorWithWhite(0.3));
    const QStringList minute = {QStringLiteral("时"), QStringLiteral("现"), QStringLiteral("幅"),
                                QStringLiteral("均"), QStringLiteral("量")};
    auto* plain = panelWithRows<FloatPanel>(RectF(5, 5, 80, 96), minute);
    plain->setFontsize(14);
    show(plain);
    show(panelWithRows<FloatPanelEx>(RectF(95, 5, 100, 121),
                                     {QStringLiteral("时"), QStringLiteral("开"), QStringLiteral("高"),
                                      QStringLiteral("低"), QStringLiteral("收"), QStringLiteral("量")}));
    show(panelWithRows<FloatPanelFund>(RectF(205, 5, 100, 121),
                                       {QStringLiteral("日期"), QStringLiteral("净值"), QStringLiteral("累计")}));
    show(panelWithRows<FloatPanelH>(RectF(0, 140, 320, 25),
                                    {QStringLiteral("MA5"), QStringLiteral("MA10"), QStringLiteral("MA20")}));
    const QImage image = window->renderToImage().copy(0, 0, 320, 170);
    EXPECT_TRUE(saveScreenshot(image, QStringLiteral("float_panels")));
}

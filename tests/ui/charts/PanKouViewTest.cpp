// The handicap grid and the tick table header: the grid's metrics, its
// labels-only first draw after creation and reset, the market values, the
// index's breadth row and the limits, and the header's three titles.

#include "ui/charts/PanKouDetailTitleView.h"
#include "ui/charts/PanKouView.h"

#include "ui/shell/UtilView.h"
#include "util/Util.h"

#include "ChartTestSupport.h"

using namespace charttest;

namespace {

// Paints a 320 by 200 grid and compares the recorded text calls with the places that the grid's
// own metrics() gives. The quote records go into the engine through setStatic and setDynamic, and
// the grid takes them from there when it paints. texts is cleared before a repaint, so that the
// checks see one painting only. A new or reset grid leaves its values out for one painting, so
// tests that are only about values set isClearData to false first.
class PanKouViewTest : public ChartTest {
protected:
    void SetUp() override
    {
        ChartTest::SetUp();
        grid.reset(new PanKouView(RectF(0, 0, 320, 200), nullptr));
    }
    // Prices are whole hundredths here: 1025 is drawn as 10.25, and the limits 1125 and 921 as
    // 11.25 and 9.21. The market value test works from yposition.
    void stock()
    {
        SecurityStatic& s = setStatic(QStringLiteral("SH600000"), QStringLiteral("浦发银行"), 1, 1, 2, 1023);
        s.stopprice = 1125;
        s.stopfall = 921;
        s.yposition = 29352180;
        SecurityDynamic& d = setDynamic(1025, 1031, 1018, 312450);
        d.openprice = 1020;
        d.avgprice = 1024;
    }
    // The value texts (left-aligned at a value column) in drawing order.
    QStringList values(const PanKouView::Metrics& m) const
    {
        QStringList out;
        // The match is on the exact x, so m must come from the bounds the grid was painted with.
        for (const ChartText::Call& call : texts) {
            if (call.rect.x() == m.valueX[0] || call.rect.x() == m.valueX[1])
                out << call.text;
        }
        return out;
    }
    std::unique_ptr<PanKouView> grid;
};

TEST_F(PanKouViewTest, MetricsFollowTheFontSize)
{
    const PanKouView::Metrics m = grid->metrics(RectF(0, 0, 320, 200));
    EXPECT_EQ(grid->fontsize(), 14);
    EXPECT_EQ(m.rowHeight, UtilView::GetSysFontHeight2(14));
    // Three font sizes come off the width before it is halved: (320 - 42) * 0.5 = 139. The second
    // column repeats the first one's offsets 139 further right.
    EXPECT_EQ(m.columnWidth, (320 - 3 * 14) * 0.5);
    EXPECT_EQ(m.labelX[0], 21);
    EXPECT_EQ(m.labelX[1], 139 + 21);
    EXPECT_EQ(m.valueX[0], 70);
    EXPECT_EQ(m.valueX[1], 139 + 70);
    EXPECT_EQ(m.valueWidth, 139 - 70);
}

TEST_F(PanKouViewTest, FirstDrawAfterCreationAndResetShowsLabelsOnly)
{
    stock();
    const PanKouView::Metrics m = grid->metrics(grid->bounds());
    paint(*grid);
    // Two labels in each of ten rows.
    EXPECT_EQ(texts.size(), 20u);
    EXPECT_TRUE(values(m).isEmpty());
    const ChartText::Call* low = textCall(QStringLiteral("最低:"));
    ASSERT_TRUE(low);
    EXPECT_EQ(low->rect, RectF(m.labelX[1], 8 * m.rowHeight, m.columnWidth, m.rowHeight));

    engine()->observer->fireSecurityDynamic();
    EXPECT_TRUE(grid->needsDisplay());
    texts.clear();
    const QImage image = paint(*grid);
    saveScreenshot(image, QStringLiteral("handicap_grid"));
    const QStringList v = values(m);
    // Values come row by row, left cell before right, so index 18 is the left cell of row 9 and
    // index 19 the right one.
    ASSERT_EQ(v.size(), 20) << drawnTexts().join(u' ').toStdString();
    EXPECT_EQ(v[0], QStringLiteral("10.25"));
    EXPECT_EQ(v[18], QStringLiteral("11.25"));  // limits in row 9
    EXPECT_EQ(v[19], QStringLiteral("9.21"));
    // The dashed lines under rows 3, 6 and 8.
    for (const int rows : {3, 6, 8})
        EXPECT_TRUE(lit(image, 41, int(1 + rows * m.rowHeight), 20)) << rows;

    grid->reset();
    texts.clear();
    paint(*grid);
    EXPECT_TRUE(values(m).isEmpty());
    // The painting just before used up the labels-only state. The engine still holds its records,
    // so the values return without a new answer.
    texts.clear();
    paint(*grid);
    EXPECT_EQ(values(m).size(), 20);

    // An answer that comes after a reset, before the grid is painted, shows.
    grid->reset();
    engine()->observer->fireSecurityDynamic();
    texts.clear();
    paint(*grid);
    EXPECT_EQ(values(m).size(), 20);
}

TEST_F(PanKouViewTest, MarketValuesComeFromTheSharesAndTheLastPrice)
{
    stock();
    const PanKouView::Metrics m = grid->metrics(grid->bounds());
    grid->isClearData = false;
    paint(*grid);
    const qint64 circulating = Util::convertVal(29352180);
    // The price 1025 is in hundredths, hence the division by 100. The product is cut to a whole
    // number, not rounded.
    const int expected = int(1025.0 * (double(circulating) / 10000) / 100);
    QStringList row7;
    for (const ChartText::Call& call : texts) {
        if (call.rect.y() == 7 * m.rowHeight && (call.rect.x() == m.valueX[0] || call.rect.x() == m.valueX[1]))
            row7 << call.text;
    }
    // With the record from stock() the left cell has only dashes; the right one is the price times
    // the converted yposition.
    EXPECT_EQ(row7, (QStringList{QStringLiteral("--"), QString::number(expected)}));

    // An index shows the breadth record's amounts there instead.
    SecurityStatic& s = setStatic(QStringLiteral("SH000001"), QStringLiteral("上证指数"), 0, 1, 2, 303456);
    Q_UNUSED(s);
    texts.clear();
    // An index without a breadth record leaves both cells blank, without even the dashes a stock
    // shows.
    paint(*grid);
    for (const ChartText::Call& call : texts)
        EXPECT_FALSE(call.rect.y() == 7 * m.rowHeight && (call.rect.x() == m.valueX[0] || call.rect.x() == m.valueX[1])) << call.text.toStdString();
    engine()->updowninfo = std::make_unique<UpDownInfo>();
    engine()->updowninfo->marketamount = 2345;
    engine()->updowninfo->qmarketamount = 3456;
    texts.clear();
    paint(*grid);
    row7.clear();
    for (const ChartText::Call& call : texts) {
        if (call.rect.y() == 7 * m.rowHeight && (call.rect.x() == m.valueX[0] || call.rect.x() == m.valueX[1]))
            row7 << call.text;
    }
    // The left cell takes qmarketamount and the right one marketamount, the reverse of the order
    // they are set in above.
    EXPECT_EQ(row7, (QStringList{engine()->updowninfo->getQMarketAmountString(),
                                 engine()->updowninfo->getMarketAmountString()}));
}

TEST_F(PanKouViewTest, WithoutTheDynamicQuoteOnlyTheLimitsShow)
{
    stock();
    // The limits come from the static record, so they outlast the loss of the dynamic one.
    engine()->securitydynamiclist.reset();
    grid->isClearData = false;
    paint(*grid);
    EXPECT_EQ(values(grid->metrics(grid->bounds())), (QStringList{QStringLiteral("11.25"), QStringLiteral("9.21")}));
}

TEST_F(PanKouViewTest, TickHeaderPlacesItsThreeTitles)
{
    PanKouDetailTitleView header(RectF(0, 0, 320, 24), nullptr);
    const QImage image = paint(header);
    saveScreenshot(image, QStringLiteral("tick_table_header"));
    const qreal F = 16;
    const qreal H2 = UtilView::GetSysFontHeight2(14);
    // A margin of 16 on both sides leaves 288, so each column is 96 wide and the titles start at
    // 16, 112 and 208.
    const qreal c = (320 - 2 * F) / 3;
    // The titles are centred in the height less 2, which keeps them clear of the bottom line.
    const qreal t = ((24 - 2) - H2) * 0.5;
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].text, QStringLiteral("时间"));
    EXPECT_EQ(texts[0].rect, RectF(F, t, c, H2));
    EXPECT_EQ(texts[1].rect, RectF(F + c, t, c, H2));
    EXPECT_EQ(texts[2].text, QStringLiteral("成交量"));
    EXPECT_EQ(texts[2].rect, RectF(F + 2 * c, t, c, H2));
    EXPECT_EQ(texts[2].alignment, TextAlignment::Right);
    EXPECT_TRUE(texts[0].bold);
    EXPECT_EQ(texts[0].color.rgba(), QColor::fromRgbF(0.75f, 0.75f, 0.75f).rgba());
    EXPECT_TRUE(lit(image, 100, 23, 20));  // the line along the bottom
}

} // namespace

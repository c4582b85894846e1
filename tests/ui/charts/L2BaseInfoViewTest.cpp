// The Level-2 summary strip: fourteen rows of which six hold the capital
// figures, the dashed separators, the DDX colours and clearing.

#include "ui/charts/L2BaseInfoView.h"

#include "market/model/CapitalInfoItem.h"

#include "ChartTestSupport.h"

using namespace charttest;

namespace {

// Each test puts a record into the engine, paints the strip and then reads back the recorded texts
// or the image's pixels. At 140 high, fourteen rows come out at 10 each, so row n starts at y = 10
// * n.
class L2BaseInfoViewTest : public ChartTest {
protected:
    void SetUp() override
    {
        ChartTest::SetUp();
        strip.reset(new L2BaseInfoView(RectF(0, 0, 120, 140), nullptr));
        setStatic(QStringLiteral("SH600000"), QStringLiteral("浦发银行"), 1, 1, 2, 1023);
    }
    CapitalInfoItem& capital(int ddx)
    {
        auto item = std::make_unique<CapitalInfoItem>();
        item->sellcount = 12345;
        item->sellave = 1021;
        item->buycount = 980;
        item->buyave = 1026;
        item->ddx = ddx;
        item->dc = -135;
        // The engine owns the record, and a second call destroys the first one, so an earlier
        // returned reference must not be used after it.
        engine()->capitalinfoitem = std::move(item);
        return *engine()->capitalinfoitem;
    }
    std::unique_ptr<L2BaseInfoView> strip;
};

TEST_F(L2BaseInfoViewTest, SixRowsOfFourteen)
{
    capital(-1234);
    const QImage image = paint(*strip);
    saveScreenshot(image, QStringLiteral("level2_summary_strip"));
    EXPECT_EQ(strip->rtclient(), RectF(0, 0, 120, 140));
    EXPECT_EQ(strip->getRowHeight(), 10);
    EXPECT_EQ(textsAligned(TextAlignment::Left),
              (QStringList{QStringLiteral("总卖"), QStringLiteral("均价"), QStringLiteral("总买"),
                           QStringLiteral("均价"), QStringLiteral("DDX"), QStringLiteral("单数差")}));
    const QStringList values = textsAligned(TextAlignment::Right);
    ASSERT_EQ(values.size(), 6);
    EXPECT_EQ(values[1], QStringLiteral("10.21"));
    EXPECT_EQ(values[3], QStringLiteral("10.26"));
    EXPECT_EQ(values[4], QStringLiteral("-1.234"));
    EXPECT_EQ(values[5], QStringLiteral("-135"));
    const ChartText::Call* ddx = callAligned(QStringLiteral("-1.234"), TextAlignment::Right);
    // DDX is the fifth row, hence y = 4 * 10. Its text comes from -1234 shown in thousandths.
    EXPECT_EQ(ddx->rect, RectF(0, 40, 119, 10));
    EXPECT_EQ(ddx->color, QColor(Qt::green));
    EXPECT_TRUE(textCall(QStringLiteral("DDX"))->bold);
    // The dashed separators at 20, 40 and 60; nothing below row 6.
    for (const int y : {20, 40, 60}) {
        int ink = 0;
        for (int x = 2; x < 118; ++x)
            ink += lit(image, x, y, 30);
        // The scan covers 116 columns; dashes leave gaps, so only a good share of them has to be
        // lit.
        EXPECT_GT(ink, 30) << y;
    }
    int below = 0;
    // Starting at 64 keeps the last separator, at 60, out of the count.
    for (int y = 64; y < 138; ++y)
        for (int x = 2; x < 118; ++x)
            below += lit(image, x, y, 30);
    EXPECT_EQ(below, 0);

    capital(0);
    texts.clear();
    paint(*strip);
    EXPECT_EQ(callAligned(QStringLiteral("0.000"), TextAlignment::Right)->color, QColor(Qt::white));
}

TEST_F(L2BaseInfoViewTest, ClearingLeavesTheLabels)
{
    capital(10);
    strip->clearViewData();
    EXPECT_FALSE(engine()->capitalinfoitem);
    paint(*strip);
    EXPECT_EQ(texts.size(), 6u);
    EXPECT_TRUE(textsAligned(TextAlignment::Right).isEmpty());
    // Settles the pending redraw, so that a flag set afterwards can only come from the callbacks
    // fired below.
    strip->displayIfNeeded();
    engine()->observer->fireCapitalInfo();
    EXPECT_FALSE(strip->needsDisplay());  // no record yet
    capital(10);
    engine()->observer->fireCapitalInfo();
    EXPECT_TRUE(strip->needsDisplay());
}

} // namespace

// The Level-2 views filled from the loopback market peer through the real
// connection and engine: the order book page's one request group (book,
// ten levels, order queue) and the minute chart with its DDX pane and the
// capital strip beside it.

#include "ui/charts/L2BaseInfoView.h"
#include "ui/charts/L2BuySellInfoViewT.h"
#include "ui/charts/Level2MinView.h"

#include "ChartsPeerFixture.h"
#include "ChartImage.h"

#include "market/model/CapitalInfoItem.h"
#include "market/model/L2EXbuySellInfo.h"
#include "ui/charts/L2TechView.h"
#include "util/Util.h"
#include "ui/charts/ChartText.h"

namespace {

// Both tests load the quotes first, send a second group of Level-2 requests, wait for the answers
// and then compare what the views draw with what the engine holds. Expected texts are built from
// the engine's own fields, so they follow whatever the peer sends.
class L2BuySellInfoViewTPeerTest : public charttest::ChartsPeerFixture {
protected:
    L2BuySellInfoViewTPeerTest() : ChartsPeerFixture(QStringLiteral("level2")) {}
    void loadQuotes(DataEngine* e, const QString& code, bool minutes)
    {
        e->beginGroupPack();
        e->requestSecuritySData(code);
        e->requestSecurityDData(code);
        if (minutes)
            e->requestSecurityMinValue(code, 0);
        e->endGroupPack();
        // Waits for the answer to the last request of the group: the minute values if they were
        // asked for, otherwise the dynamic quote.
        ASSERT_TRUE(waitForAny(minutes ? QStringLiteral("SecurityMinVal") : QStringLiteral("SecurityDynamic")))
            << qPrintable(recorder.calls.join(u' '));
    }
};

TEST_F(L2BuySellInfoViewTPeerTest, OrderBookGroupFillsTheView)
{
    DataEngine* e = start();
    const QString code = QStringLiteral("SH600000");
    loadQuotes(e, code, false);
    L2BuySellInfoViewT book(RectF(0, 0, 320, 400), nullptr);
    // Clears the redraw flag before the requests go out, so the needsDisplay check below shows
    // that an answer set it again.
    book.displayIfNeeded();

    // The page's refresh: one group of 2204, 2915 and 2917.
    e->beginGroupPack();
    e->requestBuySell(code);
    e->requestLevel2BuySellInfo(code);
    e->requestDelegateQueue(code, e->wtqueryid);
    e->endGroupPack();
    ASSERT_TRUE(waitForAny(QStringLiteral("DelegateQueue"))) << qPrintable(recorder.calls.join(u' '));
    ASSERT_TRUE(waitForAny(QStringLiteral("Level2BuySellInfo"))) << qPrintable(recorder.calls.join(u' '));
    EXPECT_TRUE(book.needsDisplay());
    ASSERT_TRUE(e->l2exbuysellinfo);
    // Ten levels on each side make 20 entries.
    ASSERT_EQ(e->l2exbuysellinfo->L2Exbuyselllist.size(), 20);
    // Clearing the order book view resets this field to 0, so a nonzero value shows that a queue
    // block has arrived.
    ASSERT_NE(e->wttype1_sell, 0);

    texts.clear();
    const QImage image = charttest::paint(book);
    charttest::saveScreenshot(image, QStringLiteral("level2_order_book_peer"));
    // Every level's price is drawn, and the queues' order counts.
    for (L2ExBuySellItem& item : e->l2exbuysellinfo->L2Exbuyselllist)
        EXPECT_TRUE(texts.contains(item.getPriceString(e->securitystaticlist.get()))) << item.price;
    EXPECT_TRUE(texts.contains(Util::FromInteger(e->wtbuysells_sell) + QStringLiteral("笔")))
        << qPrintable(texts.join(u' '));
    // One footer for each queue, at the top and the bottom of the queue area.
    EXPECT_EQ(texts.filter(QStringLiteral("手/笔")).size(), 2);
    // Queue cells in both colours in the queue area.
    int red = 0;
    int green = 0;
    for (int y = 0; y < 400; ++y) {
        // The queue area is 0.62 * 320 = 198.4 wide; stopping at 190 keeps the coloured prices to
        // its right out of the counts.
        for (int x = 0; x < 190; ++x) {
            const QColor c = image.pixelColor(x, y);
            red += charttest::looksLike(c, true, false, false);
            green += charttest::looksLike(c, false, true, false);
        }
    }
    // Bid orders are drawn in red and ask orders in green, so both counts are needed to show that
    // both queues were painted.
    EXPECT_GT(red, 20);
    EXPECT_GT(green, 20);
}

TEST_F(L2BuySellInfoViewTPeerTest, MinuteChartWithDDXAndCapitalStrip)
{
    DataEngine* e = start();
    const QString code = QStringLiteral("SH600000");
    // The chart is created busy, and before the DDX request, so that the answer's callback reaches
    // it and ends that state.
    Level2MinView chart(RectF(0, 0, 201, 300), nullptr);
    L2BaseInfoView strip(RectF(200, 0, 120, 300), nullptr);
    loadQuotes(e, code, true);
    e->beginGroupPack();
    e->requestCapitalInfo(code);
    e->requestLevel2MinDDX(code, 0);
    e->endGroupPack();
    ASSERT_TRUE(waitForAny(QStringLiteral("Level2MinDDX"))) << qPrintable(recorder.calls.join(u' '));
    ASSERT_TRUE(waitForAny(QStringLiteral("CapitalInfo")));
    ASSERT_TRUE(e->l2MinDDXList);
    EXPECT_FALSE(chart.isbusy);

    QImage both(320, 300, QImage::Format_ARGB32_Premultiplied);
    {
        // The inner scope ends the painter before the image is saved. The strip goes on second and
        // covers the chart's last column, x = 200, which the two frames share.
        QPainter painter(&both);
        painter.drawImage(0, 0, charttest::paint(chart));
        painter.drawImage(200, 0, charttest::paint(strip));
    }
    charttest::saveScreenshot(both, QStringLiteral("level2_minute_page_peer"));
    EXPECT_TRUE(chart.l2TechView()->strVal1.startsWith(QStringLiteral("DDX:")));
    // Both paints add to the same text list, so the strip's texts are looked up among the chart's.
    EXPECT_TRUE(texts.contains(e->capitalinfoitem->getDDXString())) << qPrintable(texts.join(u' '));
    EXPECT_TRUE(texts.contains(QStringLiteral("单数差")));
}

} // namespace

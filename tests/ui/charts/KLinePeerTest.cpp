// The K-line chart filled from the loopback market peer through the real
// connection and engine: a stock's newest 150 day bars, and scrolling back
// past them, which asks the peer for the next older page, merges it in
// front and leaves the cursor on the bar it was on.

#include "ui/charts/KLineView.h"
#include "ui/widgets/FloatPanel.h"

#include "../../market/engine/MarketPeerFixture.h"
#include "ChartImage.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>

namespace {

class KLinePeerTest : public qnvtest::MarketPeerFixture {
protected:
    KLinePeerTest() : MarketPeerFixture(QStringLiteral("kline")) {}

    QJsonObject lastRequest(int type)
    {
        const QJsonObject stats = peer.stats();
        return stats.value(QStringLiteral("requests")).toObject().value(QString::number(type)).toObject()
            .value(QStringLiteral("fields")).toObject();
    }
};

TEST_F(KLinePeerTest, ScrollingBackLoadsTheNextOlderPage)
{
    DataEngine* e = start();
    const QString code = QStringLiteral("SH600000");
    e->requestSecuritySData(code);
    ASSERT_TRUE(waitForNext(QStringLiteral("SecurityStatic")));
    e->stk_code = code;
    e->stk_type = e->securitystaticlist->type;
    KLineView chart(RectF(0, 0, 320, 320), nullptr);
    e->requestKline(code, 7, 0, KLineView::kHistoryPage);
    ASSERT_TRUE(waitForNext(QStringLiteral("Kline")));
    ASSERT_TRUE(e->stk_kline);
    ASSERT_EQ(e->stk_kline->size(), 150);
    e->_calcKTech(7);
    charttest::paint(chart);
    const int oldest = e->stk_kline->constFirst().date;
    ASSERT_TRUE(qnvtest::waitUntil([] { return !NetDataComm::Instance()->isbusy; }));

    // One step back: the window's oldest bar moves past the newest 150 and
    // the cursor stands on it.
    chart.drawPrevKline();
    ASSERT_EQ(chart.m_selpos, 0);
    const int selected = chart.firstVisibleIndex();
    const int selectedDate = e->stk_kline->at(selected).date;
    ASSERT_TRUE(chart.floatPanel());
    const QString shownDate = chart.floatPanel()->items().first().value;

    ASSERT_TRUE(waitForNext(QStringLiteral("Kline"))) << qPrintable(recorder.calls.join(u' '));
    const QJsonObject request = lastRequest(2944);
    EXPECT_EQ(request.value(QStringLiteral("end_date")).toInt(), oldest);
    EXPECT_EQ(request.value(QStringLiteral("num")).toInt(), 150);
    EXPECT_EQ(request.value(QStringLiteral("period")).toInt(), 7);

    // Merged in front, without a gap or a repeat.
    ASSERT_EQ(e->stk_kline->size(), 300);
    EXPECT_EQ(e->stk_kline->at(150).date, oldest);
    EXPECT_LT(e->stk_kline->at(149).date, oldest);
    EXPECT_EQ(e->stk_kline->at(151).preKItem, &e->stk_kline->at(150));

    // The cursor's bar is the same bar, and its panel says so.
    e->_calcKTech(7);
    EXPECT_EQ(chart.m_selpos, 0);
    EXPECT_EQ(e->stk_kline->at(chart.firstVisibleIndex() + chart.m_selpos).date, selectedDate);
    EXPECT_EQ(chart.floatPanel()->items().first().value, shownDate);
    chart.setNeedsDisplay();
    const QImage image = chart.renderToImage(1.0);
    charttest::saveScreenshot(charttest::overBlack(image), QStringLiteral("kline_peer_older_page"));
    EXPECT_NE(chart.maxpricevalue, chart.minpricevalue);
}

} // namespace

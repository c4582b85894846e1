// The minute charts and the index bar filled from the loopback market peer
// through the real connection and engine: a stock's whole day, a partial
// day, an index with its rise/fall bars, the home page's mini chart and the
// ticker. Each is rendered to a screenshot and probed.

#include "ui/charts/IndexBarView.h"
#include "ui/charts/MainPageMinuteView.h"
#include "ui/charts/MinuteView.h"
#include "ui/charts/RightMinInfoView.h"

#include "ChartsPeerFixture.h"
#include "ChartImage.h"

#include "ui/charts/ChartText.h"

#include <QtCore/QJsonObject>

namespace {

class ChartsPeerTest : public charttest::ChartsPeerFixture {
protected:
    ChartsPeerTest() : ChartsPeerFixture(QStringLiteral("charts")) {}
    // Asks for a security's quotes and minutes in one group and waits for
    // the minutes.
    void load(DataEngine* e, const QString& code, bool withRiseFall = false)
    {
        e->beginGroupPack();
        e->requestSecuritySData(code);
        e->requestSecurityDData(code);
        e->requestSecurityMinValue(code, 0);
        if (withRiseFall)
            e->requestZDJSData(code, 0);
        e->endGroupPack();
        ASSERT_TRUE(waitForNext(QStringLiteral("SecurityMinVal"))) << qPrintable(recorder.calls.join(u' '));
        if (withRiseFall) {
            ASSERT_TRUE(waitForAny(QStringLiteral("ZDJS")));
        }
    }
};

TEST_F(ChartsPeerTest, StockDayFromThePeer)
{
    DataEngine* e = start();
    MinuteView chart(RectF(0, 0, 220, 300), nullptr);
    load(e, QStringLiteral("SH600000"));
    EXPECT_EQ(chart.pointsPerDay(), 241);
    ASSERT_EQ(e->securityminvallist->minvallist.size(), 241);
    // Symmetric about the previous close of 10.23.
    EXPECT_EQ(chart.prciemaxvalue + chart.priceminvalue, 2 * 1023);
    EXPECT_GT(chart.volmaxvalue, 1);
    texts.clear();
    const QImage image = charttest::paint(chart);
    EXPECT_TRUE(texts.contains(QStringLiteral("10.23"))) << qPrintable(texts.join(u' '));
    EXPECT_TRUE(texts.contains(QString::number(chart.volmaxvalue)));

    // With its quote panel beside it, as the detail page shows them.
    RightMinInfoView panel(RectF(0, 0, 100, 300), nullptr);
    panel.setStaticData(e->securitystaticlist.get());
    panel.setDynamicData(e->securitydynamiclist.get());
    e->requestBuySell(QStringLiteral("SH600000"));
    ASSERT_TRUE(waitForAny(QStringLiteral("BuySell")));
    panel.setBuySellData(e->buyselldata.get());
    QImage both(320, 300, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&both);
        painter.drawImage(0, 0, image);
        painter.drawImage(220, 0, charttest::paint(panel));
    }
    charttest::saveScreenshot(both, QStringLiteral("minute_chart_stock"));
    EXPECT_TRUE(texts.contains(QStringLiteral("10.25")));  // the best bid
}

TEST_F(ChartsPeerTest, PartialDayKeepsTheWholeDaysScale)
{
    peer.set(QJsonObject{{QStringLiteral("day_points"), 61}});
    DataEngine* e = start();
    MinuteView chart(RectF(0, 0, 320, 300), nullptr);
    load(e, QStringLiteral("SZ000001"));
    ASSERT_EQ(e->securityminvallist->minvallist.size(), 61);
    EXPECT_EQ(chart.pointsPerDay(), 241);
    const QImage image = charttest::paint(chart);
    charttest::saveScreenshot(image, QStringLiteral("minute_chart_partial_day"));
    // 10:30: the line ends a quarter of the way across; the labels stand at
    // the right.
    const qreal lastX = 1 + 60 * (320 - 2) / 241.0;
    bool inkRightOfLine = false;
    for (int y = 3; y < 200; ++y)
        inkRightOfLine = inkRightOfLine || charttest::looksLike(image.pixelColor(int(lastX) + 6, y), true, true, true);
    EXPECT_FALSE(inkRightOfLine);
}

// A Hong Kong share's longer day (09:30-12:00 and 13:30-16:00) and the
// futures contracts' days with their open interest (the financial futures
// on the share day, Shanghai futures on 271 points, a foreign contract on
// 202), each with its day bars.
TEST_F(ChartsPeerTest, HongKongAndFuturesDaysFromThePeer)
{
    struct Case {
        const char* code;
        int points;
        const char* lastClose;      // the scale's middle label
        int openInterest;           // of the last minute; 0: none carried
        const char* shot;
    };
    const QList<Case> cases = {
        {"HK00700", 301, "298.600", 0, "minute_chart_hong_kong"},
        {"CKIF2403", 241, "3570.9", 90000, "minute_chart_futures"},
        {"SFCU2404", 271, "69974", 150000, "minute_chart_futures_shanghai"},
        {"IXCL", 202, "78.45", 1523400, "minute_chart_futures_foreign"},
    };
    DataEngine* e = start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const QString code = QString::fromLatin1(c.code);
        MinuteView chart(RectF(0, 0, 320, 300), nullptr);
        load(e, code);
        EXPECT_EQ(chart.pointsPerDay(), c.points);
        ASSERT_EQ(e->securityminvallist->minvallist.size(), c.points);
        EXPECT_EQ(e->securityminvallist->minvallist.last().position, c.openInterest);
        EXPECT_EQ(e->securityminvallist->minvallist.last().newprice, e->securitydynamiclist->newprice);
        texts.clear();
        charttest::saveScreenshot(charttest::paint(chart), QString::fromLatin1(c.shot));
        EXPECT_TRUE(texts.contains(QString::fromLatin1(c.lastClose))) << qPrintable(texts.join(u' '));

        e->requestKline(code, 7, 0, 150);
        ASSERT_TRUE(waitForNext(QStringLiteral("Kline")));
        ASSERT_TRUE(e->stk_kline);
        EXPECT_EQ(e->stk_kline->size(), 150);
        EXPECT_EQ(e->stk_kline->constLast().close, e->securitydynamiclist->newprice);
    }
}

TEST_F(ChartsPeerTest, IndexWithItsRiseFallBars)
{
    DataEngine* e = start();
    MinuteView chart(RectF(0, 0, 320, 300), nullptr);
    load(e, QStringLiteral("SH000001"), true);
    ASSERT_TRUE(e->adjsItemList);
    chart.reCalcData();
    // Whole percents of the previous close 3034.56.
    const int q = chart.prciemaxvalue - 303456;
    const int percent = qRound(q * 100.0 / 303456);
    EXPECT_GE(percent, 1);
    EXPECT_EQ(q, percent * 303456 / 100);
    EXPECT_EQ(chart.priceminvalue, 303456 - q);
    texts.clear();
    const QImage image = charttest::paint(chart);
    charttest::saveScreenshot(image, QStringLiteral("minute_chart_index"));
    EXPECT_TRUE(texts.contains(QStringLiteral("3035"))) << qPrintable(texts.join(u' '));
    // Some rise or fall bar in the middle half of the price area.
    int coloured = 0;
    for (int x = 2; x < 318; ++x) {
        for (int y = 55; y < 155; ++y) {
            const QColor c = image.pixelColor(x, y);
            coloured += charttest::looksLike(c, true, false, false) || charttest::looksLike(c, false, true, true);
        }
    }
    EXPECT_GT(coloured, 50);
}

TEST_F(ChartsPeerTest, HomeMiniChartAndIndexBar)
{
    DataEngine* e = start();
    MainPageMinuteView mini(RectF(0, 0, 320, 150), nullptr);
    mini.bUpdate = true;
    IndexBarView bar(RectF(0, 0, 320, 27), nullptr);
    e->requestIndex();
    ASSERT_TRUE(waitForAny(QStringLiteral("Index")));
    ASSERT_FALSE(e->indexlist.isEmpty());
    load(e, QStringLiteral("SH000001"));
    EXPECT_EQ(e->beginTradeTime, 930);
    texts.clear();
    const QImage miniImage = charttest::paint(mini);
    charttest::saveScreenshot(miniImage, QStringLiteral("home_mini_minute_chart_peer"));
    EXPECT_TRUE(texts.contains(QStringLiteral("上证指数"))) << qPrintable(texts.join(u' '));
    EXPECT_TRUE(texts.contains(QStringLiteral("9:30")));
    EXPECT_TRUE(texts.contains(QStringLiteral("15:00")));
    EXPECT_TRUE(texts.contains(QStringLiteral("000001")));
    texts.clear();
    const QImage barImage = charttest::paint(bar);
    charttest::saveScreenshot(barImage, QStringLiteral("index_bar_peer"));
    ASSERT_EQ(texts.size(), 3);
    EXPECT_EQ(texts.first(), e->indexlist.first().indexname);
}

} // namespace

// A security's quote, ticks, minutes (compressed) and 150 day bars loaded
// from the loopback market peer through the real connection and engine.

#include "MarketPeerFixture.h"

#include <gtest/gtest.h>

#include <QtCore/QJsonArray>

namespace {

class QuotesPeerTest : public qnvtest::MarketPeerFixture {
protected:
    QuotesPeerTest() : MarketPeerFixture(QStringLiteral("quotes")) {}
    bool waitFor(const QString& callback) const { return waitForAny(callback); }
};

} // namespace

TEST_F(QuotesPeerTest, DetailScreenGroupLoadsQuoteTicksMinutesAndDayBars)
{
    DataEngine* e = start();
    const QString code = QStringLiteral("SH600000");
    e->beginGroupPack();
    e->requestSecuritySData(code);
    e->requestSecurityDData(code);
    e->requestSecurityMinTrade(code, 0, 20);
    e->requestSecurityMinValue(code, 0);
    e->requestKline(code, 7, 0, 150);
    e->endGroupPack();

    ASSERT_TRUE(waitFor(QStringLiteral("SecurityStatic")));
    ASSERT_TRUE(waitFor(QStringLiteral("SecurityDynamic")));
    ASSERT_TRUE(waitFor(QStringLiteral("SecurityMin")));
    ASSERT_TRUE(waitFor(QStringLiteral("SecurityMinVal")));
    ASSERT_TRUE(waitFor(QStringLiteral("Kline"))) << qPrintable(recorder.calls.join(u' '));

    // Static data of the security shown, and the toolbox reads it.
    ASSERT_TRUE(e->securitystaticlist);
    EXPECT_EQ(e->securitystaticlist->code, code);
    EXPECT_EQ(e->securitystaticlist->name, QStringLiteral("浦发银行"));
    EXPECT_EQ(e->securitystaticlist->lastclose, 1023);
    EXPECT_EQ(Util::getSecurityBit(), e->securitystaticlist->median);
    EXPECT_EQ(e->historystocklist.first(), code);
    ASSERT_TRUE(e->securitydynamiclist);

    EXPECT_FALSE(e->pricevolumeList.isEmpty());

    // The minute series came compressed: a whole trading day of 241 points,
    // 09:30 to 15:00.
    ASSERT_TRUE(e->securityminvallist);
    EXPECT_EQ(e->securityminvallist->minvallist.size(), 241);
    EXPECT_EQ(e->futureMinLineDspNum, 241);
    EXPECT_EQ(e->beginTradeTime, 930);
    EXPECT_EQ(e->endTradeTime, 1500);
    EXPECT_EQ(e->securityminvallist->minvallist.first().dtime, 930);
    EXPECT_EQ(e->securityminvallist->minvallist.last().dtime, 1500);

    // 150 day bars, oldest first, dates rising; then the ten indicators.
    ASSERT_TRUE(e->stk_kline);
    ASSERT_EQ(e->stk_kline->size(), 150);
    for (qsizetype i = 1; i < e->stk_kline->size(); ++i)
        ASSERT_LT(e->stk_kline->at(i - 1).date, e->stk_kline->at(i).date) << i;
    e->_calcKTech(7);
    ASSERT_TRUE(e->m_ma);
    ASSERT_TRUE(e->m_macd);

    // The minute and K-line requests offered to take compressed answers.
    const QJsonObject stats = peer.stats();
    const QJsonObject requests = stats.value(QStringLiteral("requests")).toObject();
    EXPECT_EQ(requests.value(QStringLiteral("2942")).toObject().value(QStringLiteral("attributes")).toInt(), 2);
    EXPECT_EQ(requests.value(QStringLiteral("2944")).toObject().value(QStringLiteral("attributes")).toInt(), 2);
}

TEST_F(QuotesPeerTest, RankingListPagesComeFromThePeer)
{
    DataEngine* e = start();
    e->requestStockList(0, e->nRankField, 1, 0, 0, 20);  // all stocks by change
    ASSERT_TRUE(waitFor(QStringLiteral("List")) || waitFor(QStringLiteral("NoData")))
        << qPrintable(recorder.calls.join(u' '));
    EXPECT_EQ(e->stocklistlist.size(), 20);
    EXPECT_GT(e->stocklistcount, 20);
}

// The forecast detail as the Level-2 page drives it, against the
// information web peer's chart and table documents: the two requests, the
// filled rating, chart and table, answers for a code no longer shown, and
// documents of other shapes.

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "ui/features/ExpectedChartView.h"
#include "ui/features/ExpectedDetailList.h"
#include "ui/features/ExpectedLevelView.h"
#include "ui/forecast/ExpectedDetailViewController.h"

#include "ForecastTestSupport.h"

namespace {

using namespace forecasttest;

// Gives the bare path without scheme, host or port, because pending() cuts each recorded request
// down to QUrl::path() before the tests compare it.
QString stockPath(const QString& tail)
{
    return QStringLiteral("/wap/data/ipad/stock/") + tail;
}

QStringList captions(const ExpectedDetailList& list)
{
    QStringList out;
    for (const ItemRowPtr& row : list.rows())
        out.append(row->item(0)->m_title);
    return out;
}

class ExpectedDetailScreenTest : public ForecastTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first: it starts the peer and publishes its address in
        // QNV_NEWS_SITE, so the address is in place before the screen is built.
        ForecastTest::SetUp();
        screen = new ExpectedDetailViewController();
        screen->view();
    }
    void TearDown() override
    {
        // The fixture owns the screen through a raw pointer, since no navigation stack holds it
        // here. It is deleted while the peer and the environment variable still exist.
        delete screen;
        ForecastTest::TearDown();
    }
    // The page's switch to a security.
    void showStock(const QString& code)
    {
        // The code is set before RefreshData so that both requests are built for the new security.
        // clearViewsData in between empties the previous security's rows, so a test can look at a
        // blank table until the new answers arrive.
        screen->setCode(code);
        screen->clearViewsData();
        screen->RefreshData();
    }
    QString tips() const { return screen->levelView()->tipsLabel()->text(); }

    ExpectedDetailViewController* screen = nullptr;
};

TEST_F(ExpectedDetailScreenTest, FillsFromThePeerAndDropsLateAnswers)
{
    // The chart starts at 82 and is 150 high, so the list begins right below it at 82 + 150 = 232.
    EXPECT_EQ(screen->view()->frame().height(), 412);
    EXPECT_EQ(screen->expectedChart()->frame(), RectF(0, 82, screen->view()->frame().width(), 150));
    EXPECT_EQ(screen->expectedList()->frame().y(), 232);

    showStock(QStringLiteral("SZ000001"));
    // The path is derived from the code: SZ000001 gives the market "SZ", then the last two digits
    // "01", then the six digits "000001". The chart is asked for first with number 10000, the
    // table second with 10001; the comparison checks this order too.
    EXPECT_EQ(pending(screen), (QList<SentRequest>{{10000, stockPath(QStringLiteral("SZ/01/000001/mgsy.json"))},
                                                   {10001, stockPath(QStringLiteral("SZ/01/000001/detail.json"))}}));
    ASSERT_TRUE(settle(screen));
    ExpectedDetailList* table = screen->expectedList();
    EXPECT_EQ(captions(*table), (QStringList{QStringLiteral("每股收益(元)"), QStringLiteral("净利润(亿)"),
                                             QStringLiteral("营业收入(亿)"), QStringLiteral("市值变化率")}));
    EXPECT_EQ(table->ycyear(), QStringLiteral("2024E"));
    // Grade 2 is shown as "中性". The label is searched for the word, not compared as a whole.
    EXPECT_EQ(screen->bqGrade(), 2);
    EXPECT_TRUE(tips().contains(QStringLiteral("中性"))) << qPrintable(tips());
    ExpectedChartView* chart = screen->expectedChart();
    EXPECT_TRUE(chart->isNeedUpate());
    EXPECT_EQ(chart->stockpriceAry()->size(), 6);
    EXPECT_EQ(chart->mgsy2013Str(), QStringLiteral("2025预测"));
    saveScreenshot(screen->view()->renderToImage(), QStringLiteral("forecast_expected_detail"));

    // The page moves on; the first stock's table comes late.
    const QString oldTable = screen->getListReqURL().toString(QUrl::FullyEncoded);
    const QVariant oldDoc = QVariantList{QVariantMap{{QStringLiteral("bqGrade"), 4},
                                                     {QStringLiteral("mgsyMap"), QVariantMap{}}}};
    showStock(QStringLiteral("SH600000"));
    // The requester and the number 10001 are also right for the new stock, so the URL is the only
    // thing that marks this answer as old. Had it been taken, the rating would be 4 at once; the
    // tip "无" shows that it was not.
    screen->responseHttpData(screen, oldDoc, 10001, 1, oldTable);
    EXPECT_TRUE(table->rows().isEmpty());
    EXPECT_TRUE(tips().contains(QStringLiteral("无")));
    // The late answer must not use up the new stock's own requests: they are still pending and
    // fill the table now.
    ASSERT_TRUE(settle(screen));
    EXPECT_EQ(screen->bqGrade(), 4);
    EXPECT_EQ(table->rows().size(), 4);

    // Documents of the wrong types leave the table, the rating and the
    // series that are not arrays as they were.
    showStock(QStringLiteral("SH600004"));
    ASSERT_TRUE(settle(screen));
    // The rows are empty because showStock cleared them and the table document added none. The
    // price series did come as an array, of one entry, so it is taken, while mgsy2012Ary stays
    // unset.
    EXPECT_TRUE(table->rows().isEmpty());
    EXPECT_FALSE(chart->mgsy2012Ary().has_value());
    EXPECT_EQ(chart->stockpriceAry()->size(), 1);
    EXPECT_FALSE(chart->isNeedUpate());

    // A code too short for the paths asks for nothing.
    showStock(QStringLiteral("SH600"));
    // No wait is needed before this check, because RefreshData puts its requests on record before
    // it returns, as the first check of pending() in this test relies on.
    EXPECT_TRUE(pending(screen).isEmpty());
}

TEST_F(ExpectedDetailScreenTest, TableDocumentsAndRatings)
{
    // Only the code is set and RefreshData is not called, so no peer answer can mix with the
    // documents handed over by hand below. The URL for this code is what gets them accepted.
    screen->setCode(QStringLiteral("SH600000"));
    const QString url = screen->getListReqURL().toString(QUrl::FullyEncoded);
    // A value's key is the map's prefix plus the year's number, so "yysr3" lands in item 3 of its
    // row, after the caption in item 0.
    const QVariantMap mgsy{{QStringLiteral("anames"), QStringLiteral("每股收益")}, {QStringLiteral("mgsy1"), QStringLiteral("0.5")}};
    const QVariantMap yysr{{QStringLiteral("anames"), QStringLiteral("营业收入")}, {QStringLiteral("yysr3"), QStringLiteral("-1")}};
    struct Case {
        const char* what;
        QVariant doc;
        QStringList rows;
        int grade;
        QString tip;
        bool arrow;
    };
    // The cases share one screen and build on each other, so their order matters. "No rating"
    // turns the 7 left before it into -1, and the last two cases expect exactly the row and the -1
    // it leaves. The grade 0 in "an object" would show up if that document were taken. In the
    // first case jlrMap is a string and gives no row.
    const Case cases[] = {
        {"two maps, in order", QVariantList{QVariantMap{{QStringLiteral("yysrMap"), yysr}, {QStringLiteral("mgsyMap"), mgsy},
                                                        {QStringLiteral("jlrMap"), QStringLiteral("x")},
                                                        {QStringLiteral("bqGrade"), 3}}},
         {QStringLiteral("每股收益"), QStringLiteral("营业收入")}, 3, QStringLiteral("增持"), true},
        {"a rating off the scale", QVariantList{QVariantMap{{QStringLiteral("bqGrade"), 7}}}, {}, 7,
         QStringLiteral("无"), false},
        {"no rating", QVariantList{QVariantMap{{QStringLiteral("mgsyMap"), mgsy}}}, {QStringLiteral("每股收益")}, -1,
         QStringLiteral("无"), false},
        // Not an array of a dictionary: everything stays.
        {"an object", QVariantMap{{QStringLiteral("bqGrade"), 0}}, {QStringLiteral("每股收益")}, -1,
         QStringLiteral("无"), false},
        {"an empty array", QVariantList{}, {QStringLiteral("每股收益")}, -1, QStringLiteral("无"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        screen->responseHttpData(screen, c.doc, 10001, 1, url);
        EXPECT_EQ(captions(*screen->expectedList()), c.rows);
        EXPECT_EQ(screen->bqGrade(), c.grade);
        EXPECT_TRUE(tips().contains(c.tip)) << qPrintable(tips());
        EXPECT_EQ(!screen->levelView()->arrowImgView()->isHidden(), c.arrow);
    }
    // The row's values keep their sign colours; the third year is right-aligned.
    screen->responseHttpData(screen, cases[0].doc, 10001, 1, url);
    const ItemRowPtr row = screen->expectedList()->rows().at(1);
    EXPECT_EQ(row->item(3)->m_cr, QColor::fromRgbF(0, 1, 0, 1));
    EXPECT_EQ(row->item(3)->itemAlign, 2);
    // Another requester's answer, or another request number, is not taken.
    QObject other;
    // Each of the two calls has one wrong argument, first the requester, then the number. Taking
    // either would change the rating from 3 to 7.
    screen->responseHttpData(&other, cases[1].doc, 10001, 1, url);
    screen->responseHttpData(screen, cases[1].doc, 10005, 1, url);
    EXPECT_EQ(screen->bqGrade(), 3);
}

} // namespace

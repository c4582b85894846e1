// The detail screens' fixed tables: periods, function menu, captions,
// addresses, marker placement and the wrap-around of paging.

#include "ui/detail/DetailTables.h"

#include "../../platform/ui/UiTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Checks functions that turn a security, a list position or a point into titles, addresses and
// frames; they are called directly, so no screen or fixture is needed. Period items 0 to 7 map to
// cycles with 6 left out (item 4 is 5, item 5 is 7), and an item outside the list falls back to 7,
// the day line. The way back is tried for 0 to 7 alone, because 99 gives 7 and 7 gives item 5.
TEST(DetailTablesTest, PeriodItemsMapToCycles)
{
    const QList<std::pair<int, int>> cases{{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 7},
                                           {6, 8}, {7, 9}, {8, 7}, {-1, 7}, {99, 7}};
    for (const auto& [item, cycle] : cases)
        EXPECT_EQ(DetailTables::periodCycle(item), cycle) << "item " << item;
    for (int item = 0; item < 8; ++item)
        EXPECT_EQ(DetailTables::periodItem(DetailTables::periodCycle(item)), item);
    EXPECT_EQ(DetailTables::periodTitles().at(5), QStringLiteral("日K线"));
    EXPECT_EQ(DetailTables::indicatorTitles().size(), 9);
}

TEST(DetailTablesTest, FunctionMenuFollowsTheKindOfSecurity)
{
    struct Case {
        int type;
        int market;
        int entries;
        int rows;
        qreal height;
        QString third;
    };
    const QList<Case> cases{
        {1, 1, 7, 2, 120, QStringLiteral("盘口信息")},  // SH stock
        {1, 2, 7, 2, 120, QStringLiteral("盘口信息")},  // SZ stock
        {1, 3, 4, 1, 60, QStringLiteral("盘口信息")},   // HK stock
        {2, 1, 3, 1, 60, QStringLiteral("盘口信息")},   // another SH type
        {1, 15, 3, 1, 60, QStringLiteral("盘口信息")},  // HK connect
        {0, 1, 4, 1, 60, QStringLiteral("指数贡献")},   // SH index
        {0, 2, 4, 1, 60, QStringLiteral("指数贡献")},
        {0, 3, 2, 1, 60, QString()},                    // HK index
        {7, 0, 5, 1, 60, QStringLiteral("价量")},       // futures kinds
        {8, 0, 5, 1, 60, QStringLiteral("价量")},
        {17, 0, 5, 1, 60, QStringLiteral("价量")},
    };
    for (const Case& c : cases) {
        const DetailFunctionMenu m = DetailTables::functionMenu(c.type, c.market);
        EXPECT_EQ(m.titles.size(), c.entries) << "type " << c.type << " market " << c.market;
        EXPECT_EQ(m.icons.size(), m.titles.size());
        EXPECT_EQ(m.rows, c.rows);
        // The grid must have a cell for each title: seven entries in two rows need at least four
        // columns.
        EXPECT_EQ(m.rows * m.columns >= m.titles.size(), true);
        EXPECT_EQ(m.height, c.height);
        // value(2) copes with the Hong Kong index, which has two entries: out of range it gives an
        // empty string, which equals the table's QString().
        EXPECT_EQ(m.titles.value(2), c.third);
        EXPECT_EQ(m.titles.first(), QStringLiteral("分时"));
    }
    EXPECT_EQ(DetailTables::functionMenu(1, 1).titles.last(), QStringLiteral("实时解盘"));
}

TEST(DetailTablesTest, CaptionsAndExRightsTexts)
{
    EXPECT_EQ(DetailTables::captions(1).label2, QStringLiteral("换手:"));
    for (int futures : {7, 8, 17})
        EXPECT_EQ(DetailTables::captions(futures).label2, QStringLiteral("持仓:"));
    for (int other : {0, 2, 5})
        EXPECT_EQ(DetailTables::captions(other).label2, QStringLiteral("昨收:"));
    EXPECT_EQ(DetailTables::captions(0).label1, QStringLiteral("今开:"));
    EXPECT_EQ(DetailTables::exRightsCaption(0), QStringLiteral("前复权"));
    EXPECT_EQ(DetailTables::exRightsCaption(1), QStringLiteral("后复权"));
    EXPECT_EQ(DetailTables::exRightsCaption(2), QStringLiteral("除权"));
    // An unlisted kind such as 9 reads as 2 does.
    EXPECT_EQ(DetailTables::exRightsCaption(9), QStringLiteral("除权"));
}

TEST(DetailTablesTest, SteppingWrapsAndStopsOnBadRows)
{
    struct Case {
        int n, count, direction, expected;
    };
    const QList<Case> cases{
        {4, 5, 1, 0}, {0, 5, 0, 4}, {2, 5, 1, 3}, {2, 5, 0, 1},  // wrap both ends
        {0, 1, 1, -1}, {0, 1, 0, -1},                            // one row: nothing
        {5, 5, 1, -1}, {-1, 5, 1, -1}, {0, 0, 1, -1},            // list shorter than the index
        {1, 5, 2, -1},                                           // unknown direction
    };
    // Direction 1 steps forward and 0 back, so row 4 of 5 goes to 0 and row 0 to 4. -1 means there
    // is no row to go to: with a single row the wrap would land on the row already shown.
    for (const Case& c : cases)
        EXPECT_EQ(DetailTables::steppedRow(c.n, c.count, c.direction), c.expected)
            << c.n << "/" << c.count << " dir " << c.direction;
}

TEST(DetailTablesTest, MarkerStaysInsideTheMinuteArea)
{
    // The area spans x 10 to 210. The three numbers passed with it are the inset from its sides
    // and the distances from the point to the frame's left and top: x 209 is held at 210 - 8 =
    // 202, so the frame starts at 202 - 16 = 186, with its top at 50 - 17 = 33.
    const RectF area(10, 20, 200, 100);
    // Near the right edge: the centre moves 8 inside it.
    EXPECT_EQ(DetailTables::markerFrame(PointF(209, 50), area, 8, 16, 17), RectF(210 - 8 - 16, 33, 32, 32));
    EXPECT_EQ(DetailTables::markerFrame(PointF(11, 50), area, 8, 16, 17), RectF(18 - 16, 33, 32, 32));
    // Well inside the area the inset plays no part: the left is 100 - 12 = 88 and the top 50 - 16
    // = 34, while the size stays 32 by 32.
    EXPECT_EQ(DetailTables::markerFrame(PointF(100, 50), area, 4, 12, 16), RectF(88, 34, 32, 32));
    EXPECT_TRUE(DetailTables::markerFrame(PointF(100, 0), area, 8, 16, 17).isNull()) << "y 0: no marker";
    // A marker over the middle price label stands just above it; one beside
    // the label stays on the line.
    const RectF label(11, 62, 40, 12);
    // Without the label the frame would start at (2, 53) and cut across the label's y 62 to 74, so
    // it is lifted until its bottom is 1 above the label, which puts its top at 29.
    EXPECT_EQ(DetailTables::markerFrame(PointF(11, 70), area, 8, 16, 17, label), RectF(2, 62 - 1 - 32, 32, 32));
    EXPECT_EQ(DetailTables::markerFrame(PointF(150, 70), area, 8, 16, 17, label), RectF(134, 53, 32, 32));
}

TEST(DetailTablesTest, InformationAddressesOnTheConfiguredSite)
{
    // The site comes from the environment, which the whole process shares, so it is unset at the
    // end; the checks between are EXPECTs, which do not leave the test early.
    qputenv("QNV_NEWS_SITE", "http://info.example:8080");
    EXPECT_EQ(DetailTables::infoPageUrl(1, QStringLiteral("sh600000")).toString(),
              QStringLiteral("http://info.example:8080/wap/news/stock/SH/600000/index_gaoduan_qs.html"));
    EXPECT_EQ(DetailTables::infoPageUrl(7, QStringLiteral("IF1406")).toString(),
              QStringLiteral("http://info.example:8080/wap/html/1/market/indexqhtouch.html"))
        << "one fixed page for every futures contract";
    EXPECT_EQ(DetailTables::newsPageUrl(1, QStringLiteral("SZ000001")),
              DetailTables::infoPageUrl(1, QStringLiteral("SZ000001")));
    EXPECT_EQ(DetailTables::newsPageUrl(0, QStringLiteral("SZ000001")).toString(),
              QStringLiteral("http://info.example:8080/wap/html/1/stock/SZ/000001/news/tide.html"));
    EXPECT_EQ(DetailTables::f10CompanyUrl(QStringLiteral("SH600000")).path(),
              QStringLiteral("/wap/html/1/stock/SH/600000/index.html"));
    EXPECT_EQ(DetailTables::f10TraderUrl(QStringLiteral("SH600000")).path(),
              QStringLiteral("/wap/news/stock/SH/600000/trader-index.html"));
    // A code from the server that is not a code never reaches a path.
    EXPECT_FALSE(DetailTables::infoPageUrl(1, QStringLiteral("SH/../../x")).isValid());
    EXPECT_FALSE(DetailTables::newsPageUrl(0, QString()).isValid());
    qunsetenv("QNV_NEWS_SITE");
}

} // namespace

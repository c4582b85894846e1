// The consensus-forecast views: the chart's scales, labels, dates and
// legend, the rating bar, and the forecast list and detail table built from
// the web documents, with the list's paging rules.

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "ui/features/ExpectedChartView.h"
#include "ui/features/ExpectedDetailList.h"
#include "ui/features/ExpectedLevelView.h"
#include "ui/features/ExpectedListView.h"
#include "ui/shell/UtilView.h"

#include "FeaturesTestSupport.h"

#include <QtCore/QJsonDocument>

namespace {

using namespace featurestest;

// Builds one chart series in the shape the web document has: a list of maps, each with "income"
// and "date". A point beyond the end of dates gets a made-up date, so points({1, 2}) yields "d0"
// and "d1".
QVariantList points(const QList<double>& values, const QStringList& dates = {})
{
    QVariantList out;
    for (qsizetype i = 0; i < values.size(); ++i)
        out.append(QVariantMap{{QStringLiteral("income"), values.at(i)},
                               {QStringLiteral("date"), i < dates.size() ? dates.at(i) : QStringLiteral("d%1").arg(i)}});
    return out;
}

// Turns JSON text into the variant a reply handler receives: a map for an object, a list for an
// array. Text that does not parse gives an empty variant instead of a failure, so a typo in a
// literal looks like a reply without data.
QVariant json(const char* text)
{
    return QJsonDocument::fromJson(QByteArray(text)).toVariant();
}

class ExpectedViewsTest : public FeaturesTest {};

TEST_F(ExpectedViewsTest, ChartScalesLabelsDatesAndLegend)
{
    auto* chart = new ExpectedChartView(RectF(0, 0, 320, 200), nullptr);
    window->addSubview(chart);
    // The keys mgsy2012 and mgsy2013 are fixed names for the two forecast lines. The years the
    // user sees come from the "description" entry, which is a list holding one map.
    chart->setChartDocument(QVariantMap{
        {QStringLiteral("mgsy2012"), points({0.52, 0.60, 0.71})},
        {QStringLiteral("mgsy2013"), points({0.66, 0.80, 0.75})},
        {QStringLiteral("stockprice"), points({9.10, 10.0, 12.40, 11.0, 9.5},
                                             {QStringLiteral("03/01"), QStringLiteral("03/08"), QStringLiteral("03/15"),
                                              QStringLiteral("03/22"), QStringLiteral("03/29")})},
        {QStringLiteral("description"),
         QVariantList{QVariantMap{{QStringLiteral("mgsy2012"), QStringLiteral("2024预测")},
                                  {QStringLiteral("mgsy2013"), QStringLiteral("2025预测")},
                                  {QStringLiteral("stockprice"), QStringLiteral("股价")}}}},
    });
    EXPECT_TRUE(chart->isNeedUpate());
    const QImage image = paint(*chart);
    saveScreenshot(image, QStringLiteral("features_expected_chart"));
    // The maximum spans both lines: 0.71 in the first, 0.80 in the second. The minimum is 0
    // although the smallest value is 0.52.
    EXPECT_FLOAT_EQ(chart->maxMgsy(), 0.80f);
    EXPECT_FLOAT_EQ(chart->minMgsy(), 0.0f);
    EXPECT_FLOAT_EQ(chart->maxPrice(), 12.40f);
    // Both scales run from 0; the bottom label shows it.
    EXPECT_EQ(textsAtX(chart->rtLeftText().x()),
              strs({"0.80", "0.60", "0.40", "0.20", "0.00"}));
    EXPECT_EQ(textsAtX(chart->rtRightText().x()),
              strs({"12.40", "9.30", "6.20", "3.10", "0.00"}));
    // Dates of the first, middle and last price points.
    EXPECT_EQ(textsIn(chart->rtBottomText()), strs({"03/01", "03/15", "03/29"}));
    for (const char* legend : {"2024预测", "2025预测", "股价"})
        EXPECT_NE(find(QString::fromUtf8(legend)), nullptr) << legend;
    EXPECT_EQ(find(QStringLiteral("2025预测"))->color, ExpectedChartView::bclr);
    EXPECT_NE(find(QStringLiteral("收益(元)")), nullptr);
    // No two texts share pixels, and the axis titles stay off the plot.
    std::vector<std::pair<QString, RectF>> inks;
    // Compares the area each text's glyphs cover, not the rectangle it was laid out in, since
    // layout rectangles may overlap without the texts touching.
    for (const ChartText::Call& c : texts)
        inks.emplace_back(c.text, ChartText::inkRect(c.bold, c.fontsize, c.vcenter, c.text, c.rect, c.alignment));
    for (size_t i = 0; i < inks.size(); ++i) {
        // Starting at i + 1 visits each pair once and never compares a text with itself.
        for (size_t j = i + 1; j < inks.size(); ++j)
            EXPECT_FALSE(inks[i].second.intersects(inks[j].second))
                << inks[i].first.toStdString() << " / " << inks[j].first.toStdString();
    }
    for (const char* title : {"收益(元)", "股价(元)"}) {
        const ChartText::Call* c = find(QString::fromUtf8(title));
        // Stops the test before the pointer is used if the title was not drawn.
        ASSERT_NE(c, nullptr);
        EXPECT_FALSE(ChartText::inkRect(c->bold, c->fontsize, c->vcenter, c->text, c->rect, c->alignment)
                         .intersects(chart->rtRExpected()))
            << title;
    }
    // The current-year line is drawn in yellow inside the plot; the last
    // point stops one step short of the right edge.
    EXPECT_DOUBLE_EQ(ExpectedChartView::pointX(chart->rtRExpected(), 2, 3),
                     chart->rtRExpected().x() + 2 + 2 * (chart->rtRExpected().width() - 2) / 3);
    bool yellow = false;
    // The plot is shrunk by 3 on each side so that pixels of its border cannot count as the line.
    const QRect plot = chart->rtRExpected().toRect().adjusted(3, 3, -3, -3);
    for (int y = plot.top(); y < plot.bottom() && !yellow; ++y)
        for (int x = plot.left(); x < plot.right() && !yellow; ++x) {
            const QColor c = image.pixelColor(x, y);
            // Limits per channel, not one exact colour, so that blended pixels at the line's edge
            // can still match.
            yellow = c.red() > 200 && c.green() > 160 && c.blue() < 60;
        }
    EXPECT_TRUE(yellow);
}

TEST_F(ExpectedViewsTest, ChartWithoutDataShowsDashesAndNoDates)
{
    auto* chart = new ExpectedChartView(RectF(0, 0, 320, 200), nullptr);
    window->addSubview(chart);
    // Data is set first so that the checks below show what clearVewData removes, not just how a
    // new chart looks.
    chart->setChartDocument(QVariantMap{{QStringLiteral("stockprice"), points({1, 2})}});
    chart->clearViewData();
    EXPECT_FALSE(chart->stockpriceAry().has_value());
    paint(*chart);
    EXPECT_EQ(textsAtX(chart->rtLeftText().x()), QStringList(5, QStringLiteral("--")));
    EXPECT_EQ(textsAtX(chart->rtRightText().x()), QStringList(5, QStringLiteral("--")));
    EXPECT_TRUE(textsIn(chart->rtBottomText()).isEmpty());
    EXPECT_EQ(allTexts().size(), 12);  // the ten labels and the two captions
}

TEST_F(ExpectedViewsTest, ChartDocumentOfWrongTypesSetsNothing)
{
    auto* chart = new ExpectedChartView(RectF(0, 0, 320, 200), nullptr);
    window->addSubview(chart);
    // None of the forecast entries is a list, so they stay unset. The empty "stockprice" has the
    // right type and counts as set, but with no points in it there is still nothing to update.
    chart->setChartDocument(json(R"({"mgsy2012": "0.5", "mgsy2013": {"income": 1}, "stockprice": [],
                                     "description": "x"})"));
    EXPECT_FALSE(chart->mgsy2012Ary().has_value());
    EXPECT_FALSE(chart->mgsy2013Ary().has_value());
    EXPECT_TRUE(chart->stockpriceAry().has_value());
    EXPECT_FALSE(chart->isNeedUpate());
    EXPECT_FALSE(chart->mgsy2012Str().has_value());
    // Points whose income is not a number count as 0; texts of numbers are read.
    chart->setChartDocument(json(R"({"mgsy2012": [{"income": "abc"}, {"income": "1.5"}],
                                     "description": [{"mgsy2012": 7}]})"));
    // Nothing is painted in this test, so the ranges are computed by a direct call. "abc" counts
    // as 0 and "1.5" is read as a number, which makes the maximum 1.5.
    chart->getMgsyPriceMaxMin();
    EXPECT_FLOAT_EQ(chart->maxMgsy(), 1.5f);
    // The description gives the number 7 where a text is expected, so the line gets no legend
    // name.
    EXPECT_FALSE(chart->mgsy2012Str().has_value());
    chart->setChartDocument(json("[1, 2]"));
    // The line was set by the document before. A document that is a list, not a map, removes it
    // instead of leaving old data in place.
    EXPECT_FALSE(chart->mgsy2012Ary().has_value());
}

TEST_F(ExpectedViewsTest, RatingBarPlacesTheArrow)
{
    ExpectedLevelView bar(RectF(0, 0, 320, 81));
    // The arrow moves by a fifth of the bar's 320 width per level: x = 20 + 64 * level, so level 3
    // gives 212. Levels outside 0 to 4 hide the arrow and read "无".
    const struct {
        int level;
        const char* word;
        int arrowX;  // -1: hidden
    } cases[] = {{0, "卖出", 20}, {1, "减持", 84}, {2, "中性", 148}, {3, "增持", 212},
                 {4, "买入", 276}, {-1, "无", -1}, {5, "无", -1}};
    for (const auto& c : cases) {
        // One bar goes through all the cases, so hiding the arrow at -1 is checked right after
        // level 4 has shown it.
        bar.setLevel(c.level);
        EXPECT_EQ(bar.tipsLabel()->text(), QStringLiteral("当前机构评级为") + QString::fromUtf8(c.word)) << c.level;
        EXPECT_EQ(bar.arrowImgView()->isHidden(), c.arrowX < 0) << c.level;
        if (c.arrowX >= 0) {
            EXPECT_EQ(bar.arrowImgView()->frame(), RectF(c.arrowX, 0, 23, 20)) << c.level;
        }
    }
    EXPECT_EQ(bar.levelBarImgView()->frame(), RectF(0, 12, 320, 44));
}

// ----- the forecast list ------------------------------------------------------------------------

const char* const kListPage = R"({
  "forecastYear": "2024", "forecastNextYear": "2025", "stockbd": "市盈率",
  "nextPage": "/wap/data/ipad/stock/list/1/1.json", "upPage": "",
  "docmap": {"pagesize": "20", "allcount": 45},
  "stockList": [
    {"stockcode": "SH600000", "stockname": "浦发银行", "mgsyprice": "1.20", "stockbd": "-0.15",
     "mgsypricenext": 0, "stocknextbd": "abc", "forecastcount": 12},
    "not a row",
    {"stockcode": "SZ000001", "stockname": "平安银行", "mgsyprice": 2.5}
  ]})";

// Records the direction of each page request and never answers, so a test can check the list's
// position and requests without a page arriving. True means the next page, false the previous one.
class Pager : public ExpectedListOperation {
public:
    void reqExpectedData(bool next) override { asked.append(next); }
    QList<bool> asked;
};

TEST_F(ExpectedViewsTest, ListRowsAndHeaderFromAPage)
{
    auto* list = make<ExpectedListView>();
    // The reply comes before buildListHeader because the header takes its years from it.
    ASSERT_TRUE(list->takeListReply(json(kListPage)));
    list->buildListHeader();
    EXPECT_EQ(liststest::titlesOf(*list),
              strs({"沪深A股", "每股收益(EPS)", "市盈率↓", "每股收益(EPS)", "市盈率", "一月预测次数"}));
    // The column widths are multiples of the character width at the list's own font size, so the
    // expected numbers are computed and not written out.
    const int fw = UtilView::GetSysFontWidth(list->fontsize());
    EXPECT_EQ(liststest::widthsOf(*list), (QList<int>{6 * fw + 5, 8 * fw, 7 * fw, 8 * fw, 7 * fw, 8 * fw}));
    // The two forecast years use the same column titles, so the category is what tells them apart.
    EXPECT_EQ(list->fields().at(2)->m_category, QStringLiteral("2024"));
    EXPECT_EQ(list->fields().at(3)->m_category, QStringLiteral("2025"));
    // The page gives "allcount" as a number and "pagesize" as a text; both forms are read.
    EXPECT_EQ(list->stockCount(), 45);
    EXPECT_EQ(list->getCanShowRowCount(), 20);
    ASSERT_EQ(list->getTableRowCount(), 2);  // the entry that is not an object is skipped
    const ItemRowPtr row = list->rows().first();
    EXPECT_EQ(row->code, QStringLiteral("SH600000"));
    // The subtitle drops the market prefix, while the row's code keeps it: SH600000 is shown as
    // 600000.
    EXPECT_EQ(row->item(0)->m_subTitle, QStringLiteral("600000"));
    EXPECT_EQ(row->item(0)->itemAlign, 0);
    // A value that is not a number is still shown as it came; only its colour falls back to white.
    EXPECT_EQ(liststest::cellText(*list, 0, 4), QStringLiteral("abc"));
    EXPECT_EQ(liststest::cellText(*list, 1, 1), QStringLiteral("2.5"));
    EXPECT_EQ(list->rows().at(1)->rowId, 2);
    const QString red = QStringLiteral("255,0,0"), green = QStringLiteral("0,255,0"),
                  white = QStringLiteral("255,255,255");
    const QStringList colours{rgb(row->item(1)->m_cr), rgb(row->item(2)->m_cr), rgb(row->item(3)->m_cr),
                              rgb(row->item(4)->m_cr), rgb(row->item(5)->m_cr)};
    // Red is above zero, green below, white for zero or no number: 1.20, -0.15, 0, "abc" and 12 in
    // this order.
    EXPECT_EQ(colours, (QStringList{red, green, white, white, red}));
    // A reply that is not an object is refused, and the rows from the last good page stay.
    EXPECT_FALSE(list->takeListReply(json("[1]")));
    EXPECT_EQ(list->getTableRowCount(), 2);
}

TEST_F(ExpectedViewsTest, ListPagesOnlyWithinTheTotalAndToUsableAddresses)
{
    auto* list = make<ExpectedListView>();
    Pager pager;
    list->setDelegate(&pager);
    list->setInfoSite(QUrl(QStringLiteral("http://127.0.0.1:8080")));
    ASSERT_TRUE(list->takeListReply(json(kListPage)));
    // The page's own "upPage" is empty, which would stop the pulls back further down.
    list->setUpPage(QStringLiteral("/wap/data/ipad/stock/list/1/0.json"));
    // 45 rows by 20: 0 -> 20 -> 40, then no page past the end.
    list->pageDown();
    list->pageDown();
    list->pageDown();
    EXPECT_EQ(list->pos(), 40);
    EXPECT_EQ(pager.asked, (QList<bool>{true, true}));
    // A total of exactly 60: from 40 a page starting at 60 holds nothing.
    list->setStockCount(60);
    list->pageDown();
    EXPECT_EQ(list->pos(), 40);
    // Three pulls from 40 go to 20, then to 0, and the third has nowhere to go, so only two
    // requests are added.
    list->pageUp();
    list->pageUp();
    list->pageUp();
    EXPECT_EQ(list->pos(), 0);
    EXPECT_EQ(pager.asked, (QList<bool>{true, true, false, false}));
    // A next page on another host is not followed.
    list->setNextPage(QStringLiteral("http://elsewhere.example.com/wap/data/ipad/stock/list/1/1.json"));
    // At position 0 of 60 there are rows left to page to, so it is the address alone that stops
    // this pull.
    list->pageDown();
    EXPECT_EQ(list->pos(), 0);
    // Without "pagesize" nothing moves.
    list->setNextPage(QStringLiteral("/next.json"));
    // The address now lies on the site, which leaves the absent page size as the only reason for
    // not moving.
    list->setListInfoDic(QVariantMap{{QStringLiteral("allcount"), 45}});
    list->pageDown();
    EXPECT_EQ(list->pos(), 0);
    EXPECT_EQ(pager.asked.size(), 4);
}

TEST_F(ExpectedViewsTest, PageAddressesThatMayBeFollowed)
{
    // The site has both a port and a path, so the cases can tell apart an address that starts at
    // the root, which loses /base/, from a relative one, which keeps it.
    const QUrl site(QStringLiteral("http://info.example.com:8080/base/"));
    // An address is followed only if scheme, host and port match the site's after resolving. The
    // case of the host does not matter, since QUrl lowers it. An address with a user name and
    // password is refused even on the right host.
    const struct {
        const char* address;
        const char* expected;  // "" : refused
    } cases[] = {
        {"/wap/data/ipad/stock/list/1/1.json", "http://info.example.com:8080/wap/data/ipad/stock/list/1/1.json"},
        {"list/2.json", "http://info.example.com:8080/base/list/2.json"},
        {"http://INFO.example.com:8080/x.json", "http://info.example.com:8080/x.json"},
        {"http://info.example.com/x.json", ""},          // another port
        {"http://other.example.com:8080/x.json", ""},     // another host
        {"//other.example.com:8080/x.json", ""},          // scheme-relative to another host
        {"ftp://info.example.com:8080/x.json", ""},
        {"javascript:alert(1)", ""},
        {"http://user:pw@info.example.com:8080/x.json", ""},
        {"", ""},
        {"   ", ""},
    };
    for (const auto& c : cases) {
        const QUrl url = ExpectedListView::pageURL(QString::fromUtf8(c.address), site);
        // An invalid URL is turned into an empty text, so refused addresses compare equal to the
        // "" in the table.
        EXPECT_EQ(url.isValid() ? url.toString() : QString(), QString::fromUtf8(c.expected)) << c.address;
    }
    // Without a site there is nothing to resolve against or compare with, so even a plain path is
    // refused.
    EXPECT_FALSE(ExpectedListView::pageURL(QStringLiteral("/x.json"), QUrl()).isValid());
}

TEST_F(ExpectedViewsTest, ListScreenshot)
{
    auto* list = make<ExpectedListView>(RectF(0, 0, 320, 400));
    // The order matters: the rows and years come from the reply, the header is built from them,
    // and only then are title and contents reloaded and pending events run before the image is
    // taken.
    list->takeListReply(json(kListPage));
    list->buildListHeader();
    list->setListHeaderState(-1, -1);
    list->reloadTitle();
    list->reloadContents();
    uitest::drain();
    saveScreenshot(list->renderToImage(), QStringLiteral("features_expected_list"));
}

// ----- the detail table -------------------------------------------------------------------------

const char* const kDetail = R"([{
  "ycyear": "2024E", "ycnextyear1": "2025E", "ycnextyear2": "2026E", "bqGrade": "3",
  "mgsyMap": {"anames": "每股收益", "mgsy1": "-0.15", "mgsy2": "0.00", "mgsy3": "1.20"},
  "jlrMap": "missing",
  "yysrMap": {"anames": "营业收入", "yysr1": "abc", "yysr2": 12, "yysr3": -3},
  "szbhlMap": {"anames": "市值比", "szbhl1": "1"}
}])";

TEST_F(ExpectedViewsTest, DetailTableRowsColoursAndRating)
{
    auto* table = make<ExpectedDetailList>(RectF(0, 0, 320, 180));
    // The return value is the rating, given in the document as the text "3", and not the number of
    // rows, which happens to be 3 as well.
    EXPECT_EQ(table->takeDetailReply(json(kDetail)), 3);
    table->buildListHeader();
    EXPECT_EQ(liststest::titlesOf(*table), strs({"一致性预期", "2024E", "2025E", "2026E"}));
    EXPECT_EQ(liststest::widthsOf(*table), (QList<int>{9 * 14, 7 * 14, 7 * 14, 7 * 14}));
    // "jlrMap" holds a text where a map is expected, so its row is left out and the other three
    // close up.
    EXPECT_EQ(liststest::column(*table, 0), strs({"每股收益", "营业收入", "市值比"}));
    const ItemRowPtr eps = table->rows().first();
    // The sign sets the colour here too, read from texts: "-0.15" is green, "0.00" white and
    // "1.20" red.
    EXPECT_EQ((QStringList{rgb(eps->item(1)->m_cr), rgb(eps->item(2)->m_cr), rgb(eps->item(3)->m_cr)}),
              strs({"0,255,0", "255,255,255", "255,0,0"}));
    EXPECT_EQ(rgb(table->rows().at(1)->item(1)->m_cr), QStringLiteral("255,255,255"));  // not a number
    // The last year's column has an alignment of its own, 2 instead of 1.
    EXPECT_EQ((QList<int>{eps->item(1)->itemAlign, eps->item(2)->itemAlign, eps->item(3)->itemAlign}),
              (QList<int>{1, 1, 2}));
    EXPECT_EQ(liststest::cellText(*table, 2, 2), QString());  // a missing value stays empty

    table->setListHeaderState(-1, -1);
    table->reloadTitle();
    table->reloadContents();
    uitest::drain();
    // Every scrolling cell holds one label per year column, tagged 1002..1006.
    TableViewCell* cell = table->cellForRow(*table->rTableV(), IndexPath{0, 0});
    ASSERT_NE(cell, nullptr);
    // The tags go up by two per column: 1002, 1004 and 1006 for the three years.
    for (int tag : {1002, 1004, 1006})
        EXPECT_NE(cell->contentView()->viewWithTag(tag), nullptr) << tag;
    delete cell;
    saveScreenshot(table->renderToImage(), QStringLiteral("features_expected_detail"));

    // The document must be a list; a bare object gives -1. Unlike the forecast list, which keeps
    // its rows on a bad reply, this table drops them.
    EXPECT_EQ(table->takeDetailReply(json(R"({"bqGrade": 1})")), -1);
    EXPECT_EQ(table->getTableRowCount(), 0);
}

} // namespace

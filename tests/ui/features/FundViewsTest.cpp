// The fund views: the net-value chart's scale, labels, cursor and its
// one-point and no-value trends; the fund list in its two kinds; the detail
// tables paging on the phone; the overview's height in whole lines.

#include "market/engine/DataEngine.h"
#include "ui/features/OpenFundMinuteView.h"
#include "ui/features/OpenFundViews.h"
#include "ui/shell/UtilView.h"
#include "ui/widgets/FloatPanel.h"

#include "FeaturesTestSupport.h"

namespace {

using namespace featurestest;

// Checks the fund views by planting data in the engine, calling a view's response method by hand,
// and then reading the view's getters, the recorded texts or the pixels of an offscreen render.
// The engine is the shared state: a list put there is picked up by the response call that follows
// it, so the data has to be in place first. The chart tests get their data and view from the two
// fixture helpers, while the table and overview tests fill the engine themselves. Touches go
// through the shown window, with a fake clock standing in for the waiting time.
class FundViewsTest : public FeaturesTest {
protected:
    // A fund with 4 decimals and a trend of (unit, cumulative) values.
    void setTrend(const QList<std::pair<int, int>>& values)
    {
        auto fund = std::make_unique<OpenFundStatic>();
        fund->code = QStringLiteral("OF000001");
        fund->name = QStringLiteral("华夏成长");
        fund->type = 2;
        // Values are integers with four implied decimals, so 10500 reads as 1.0500 in the chart's
        // texts.
        fund->bit = 4;
        engine()->openfund_static = std::move(fund);
        QList<OpenFundTrendItem> trend;
        for (qsizetype i = 0; i < values.size(); ++i) {
            OpenFundTrendItem p;
            // A plain counter, not a calendar: the 40th point gets 20240140. The chart prints the
            // number as it is, and the label test relies on that.
            p.date = 20240101 + int(i);
            p.value = values.at(i).first;
            p.lastvalue = values.at(i).second;
            trend.append(p);
        }
        // Replaces the whole trend. A chart that already exists takes it up at its next
        // responseOpenFundTrend(), which is why the tests repeat that call after planting a second
        // trend.
        engine()->openfundtrendlist = trend;
    }
    OpenFundMinuteView* chart()
    {
        auto* view = new OpenFundMinuteView(RectF(0, 0, 320, 240), nullptr);
        window->addSubview(view);
        return view;
    }
};

TEST_F(FundViewsTest, ChartScaleLabelsAndDates)
{
    // Unit values run from 10000 to 11443 and cumulative values from 15000 to 16599, so the
    // scale's top comes from the second line and its bottom from the first.
    QList<std::pair<int, int>> values;
    for (int i = 0; i < 40; ++i)
        values.append({10000 + 37 * i, 15000 + 41 * i});
    // Counting this day would pull the minimum down to 0. Point 0 still holds the unit value
    // 10000, so the expected minimum does not depend on point 5.
    values[5] = {0, 0};  // no value: left out of the scale
    setTrend(values);
    OpenFundMinuteView* view = chart();
    view->responseOpenFundTrend();
    EXPECT_EQ(view->prciemaxvalue(), 15000 + 41 * 39);
    EXPECT_EQ(view->priceminvalue(), 10000);
    EXPECT_EQ(view->getTitle(), QStringLiteral("华夏成长"));
    const QImage image = paint(*view);
    saveScreenshot(image, QStringLiteral("features_fund_chart"));
    // Integer division: (16599 - 10000) / 4 = 1649. The labels are then 16599, 14950, 13301, 11652
    // and 10000.
    const int step = (view->prciemaxvalue() - view->priceminvalue()) / 4;
    QStringList labels;
    // The lowest label is the minimum itself. Taking the step off four times would give 10003,
    // because the division drops a remainder of 3.
    for (int v : {view->prciemaxvalue(), view->prciemaxvalue() - step, view->prciemaxvalue() - 2 * step,
                  view->prciemaxvalue() - 3 * step, view->priceminvalue()})
        labels.append(Util::FormatPrice(v, 7, 4));
    // The price labels are found by the left edge of their boxes. Taking the first five keeps a
    // later text that shares this edge out of the comparison.
    EXPECT_EQ(textsAtX(view->rtLeftText().x()).mid(0, 5), labels);
    // After the five prices come exactly two dates, those of the first and last points, so the
    // drawing order of prices before dates is part of what is checked.
    EXPECT_EQ(allTexts().mid(5), strs({"20240101", "20240140"}));
    // The last point stops one step short of the right edge.
    EXPECT_DOUBLE_EQ(view->pointX(39, 40), view->rtMin().x() + 39 * view->rtMin().width() / 40);
}

TEST_F(FundViewsTest, CursorFollowsTheFingerAndHidesThreeSecondsAfter)
{
    // Time moves by advance(), so the three-second limit can be approached from both sides without
    // real waiting.
    FakeClock clock;
    QList<std::pair<int, int>> values;
    // Eleven points, with unit values 10000 to 11000 in steps of 100, make the selected index
    // readable from the value shown in the panel.
    for (int i = 0; i < 11; ++i)
        values.append({10000 + 100 * i, 12000 + 100 * i});
    setTrend(values);
    OpenFundMinuteView* view = chart();
    view->responseOpenFundTrend();
    // The finger works in screen coordinates, so the window is shown and pending events are
    // handled before any touch is sent.
    window->show();
    uitest::drain();
    const RectF m = view->rtMin();
    // The extra pixel keeps the touch off the exact three-tenths mark, where rounding could decide
    // between two neighbours.
    EXPECT_EQ(view->caclCurSel(PointF(m.x() + m.width() / 10 * 3 + 1, m.y() + 10)), 3);
    // The far right edge still gives the last index, 10, and not one past the end; a touch left of
    // the plot gives -1.
    EXPECT_EQ(view->caclCurSel(PointF(m.x() + m.width(), m.y() + 10)), 10);
    EXPECT_EQ(view->caclCurSel(PointF(m.x() - 5, m.y() + 10)), -1);
    uitest::Finger finger;
    finger.press(uitest::screenPoint(view, PointF(m.x() + m.width() / 2 + 1, m.y() + 20)), 10);
    uitest::drain();
    EXPECT_EQ(view->selindex(), 5);
    ASSERT_NE(view->floatPanel(), nullptr);
    EXPECT_FALSE(view->floatPanel()->isHidden());
    // Index 5 has the unit value 10000 + 5 * 100 = 10500, shown with the fund's four decimals.
    EXPECT_EQ(view->floatPanel()->items().at(1).value, QStringLiteral("1.0500"));
    finger.release(uitest::screenPoint(view, PointF(m.x() + m.width() / 2 + 1, m.y() + 20)), 40);
    uitest::drain();
    // Two seconds after the release the panel is still due to be visible, which leaves one second
    // of the countdown for the next touch to cancel.
    clock.advance(2.0);
    uitest::drain();
    // A new touch before the 3 s keeps the cursor.
    finger.press(uitest::screenPoint(view, PointF(m.x() + 2, m.y() + 20)), 100);
    uitest::drain();
    // This makes 3.5 s since the first release. Had the second touch not cancelled the first
    // countdown, the panel would be hidden by now.
    clock.advance(1.5);
    uitest::drain();
    EXPECT_FALSE(view->floatPanel()->isHidden());
    finger.release(uitest::screenPoint(view, PointF(m.x() + 2, m.y() + 20)), 130);
    uitest::drain();
    // The countdown starts afresh from the second release, so just over three seconds are needed
    // again.
    clock.advance(3.1);
    uitest::drain();
    EXPECT_TRUE(view->floatPanel()->isHidden());
}

TEST_F(FundViewsTest, AValuelessDayBreaksBothLinesInsteadOfDroppingToTheFloor)
{
    // Unit values near the floor, cumulative values near the top: a line
    // drawn down to a missing day would cross the empty band between them.
    QList<std::pair<int, int>> values;
    // The scale spans 10000 to 20190. Each line varies by 190, under 2 % of that, so one hugs the
    // floor, the other the top, and the middle stays empty.
    for (int i = 0; i < 20; ++i)
        values.append({10000 + 10 * i, 20000 + 10 * i});
    // The missing day lies well inside the trend, so both lines have points on either side to be
    // joined wrongly.
    values[7] = {0, 0};
    setTrend(values);
    OpenFundMinuteView* view = chart();
    view->responseOpenFundTrend();
    const QImage image = paint(*view);
    saveScreenshot(image, QStringLiteral("features_fund_chart_gap"));
    const RectF m = view->rtMin();
    // Both red and green must exceed 100, so the black ground and pure red, green or blue strokes
    // do not count as a line.
    const auto bright = [&](int x, int y) {
        const QColor c = image.pixelColor(x, y);
        return c.red() > 100 && c.green() > 100;
    };
    // The lines themselves are drawn either side of the gap ...
    const int before = int(view->pointX(3, 20));
    bool unitLine = false;
    bool cumulativeLine = false;
    // Scans one pixel column at point 3, away from the gap: the bottom fifth must hold the unit
    // line and the top fifth the cumulative one. Without this, a chart that draws nothing would
    // pass the gap check.
    for (int y = int(m.y()); y < int(m.y() + m.height()); ++y) {
        unitLine = unitLine || (y > m.y() + m.height() * 0.8 && bright(before, y));
        cumulativeLine = cumulativeLine || (y < m.y() + m.height() * 0.2 && bright(before, y));
    }
    EXPECT_TRUE(unitLine);
    EXPECT_TRUE(cumulativeLine);
    // ... and nothing crosses the band between them around the missing day.
    for (int x = int(view->pointX(6, 20)); x <= int(view->pointX(8, 20)); ++x) {
        // Looks at the middle half of the height, clear of both lines, between the neighbours of
        // missing day 7. The ASSERT stops at the first bright pixel instead of reporting hundreds.
        for (int y = int(m.y() + m.height() * 0.25); y < int(m.y() + m.height() * 0.75); ++y)
            ASSERT_FALSE(bright(x, y)) << x << "," << y;
    }
}

TEST_F(FundViewsTest, OnePointAndValuelessTrends)
{
    setTrend({{10234, 15000}});
    OpenFundMinuteView* view = chart();
    view->responseOpenFundTrend();
    // With a single point, a touch near the right edge must still give index 0.
    EXPECT_EQ(view->caclCurSel(PointF(view->rtMin().x() + view->rtMin().width() - 1, 30)), 0);
    EXPECT_DOUBLE_EQ(view->pointX(0, 1), view->rtMin().x());
    saveScreenshot(paint(*view), QStringLiteral("features_fund_chart_one_point"));
    // The scale runs between the point's own two values, 10234 and 15000, so the five price labels
    // remain although no line can be drawn.
    EXPECT_EQ(textsAtX(view->rtLeftText().x()).size(), 5);
    EXPECT_TRUE(allTexts().filter(QStringLiteral("2024")).isEmpty());  // one date: none drawn

    // Every value 0: drawn as no data, no sentinel labels.
    setTrend({{0, 0}, {0, 0}, {0, 0}});
    // The same view had a valid scale a moment ago, so this also proves that a new answer without
    // values discards the old one.
    view->responseOpenFundTrend();
    EXPECT_FALSE(view->hasScale());
    saveScreenshot(paint(*view), QStringLiteral("features_fund_chart_zero"));
    EXPECT_TRUE(texts.empty());

    // Clearing the view also drops the trend and the fund record in the engine, so other code
    // reading them afterwards finds nothing.
    view->clearViewData();
    EXPECT_FALSE(engine()->openfundtrendlist.has_value());
    EXPECT_FALSE(engine()->openfund_static);
}

TEST_F(FundViewsTest, FundListKindsAndAnswers)
{
    auto* list = make<OpenFundStockView>();
    QList<OpenFundList_Memory> money(3);
    for (int i = 0; i < 3; ++i) {
        money[i].code = QStringLiteral("OF00010%1").arg(i);
        money[i].name = QStringLiteral("货币%1").arg(i);
        money[i].bit = 4;
        money[i].value = 12345;
        money[i].date = 20240308;
    }
    engine()->openfundmoneylist = money;
    // The totals, 23 and 40, differ from the rows planted, 3 and 2, so a stockCount() taken from
    // the row count would be noticed.
    engine()->moneyfundlistcount = 23;
    engine()->openfundstocklist = QList<OpenFundList_Stock>(2);
    engine()->stockfundlistcount = 40;
    // Asks for position 10, so that the pos() check below can be told from a default of 0.
    engine()->requestOpenFundMoneyList(2, 0, 10, 10);
    // The open-end list ignores the money-market answer.
    list->responseOpenFundMemList();
    EXPECT_EQ(list->getTableRowCount(), 0);
    list->setViewType(OpenFundStockView::kMoneyFunds);
    // The same call that was ignored before now fills the rows; the list's kind alone makes the
    // difference.
    list->responseOpenFundMemList();
    EXPECT_EQ(liststest::titlesOf(*list), strs({"货币基金", "万份收益", "7日年化收益率", "上期万份收益",
                                                "上期年化收益率", "截止日期"}));
    EXPECT_EQ(liststest::widthsOf(*list), (QList<int>{75, 60, 60, 60, 60, 75}));
    EXPECT_EQ(list->stockCount(), 23);
    EXPECT_EQ(list->pos(), 10);
    ASSERT_EQ(list->getTableRowCount(), 3);
    // The date 20240308 loses its century in the cell, and the code below loses its two-letter
    // prefix.
    EXPECT_EQ(liststest::cellText(*list, 0, 5), QStringLiteral("240308"));
    EXPECT_EQ(list->rows().first()->item(0)->m_subTitle, QStringLiteral("000100"));
    list->setcolcount();
    EXPECT_EQ(list->listViewColCount(), 2);

    list->setViewType(OpenFundStockView::kOpenFunds);
    // The money-market request above would otherwise still sit in the queue; emptying it leaves
    // what requestFirstPage() sends.
    liststest::ListsTest::clearQueue();
    list->requestFirstPage();
    ASSERT_EQ(liststest::queued(2300).size(), 1);
    EXPECT_EQ(engine()->stockfund_wTypeid, 9);
    list->responseOpenFundStockList();
    EXPECT_EQ(liststest::sortIdsOf(*list), (QList<int>{-1, 2, -1, -1, -1, -1}));
    EXPECT_EQ(list->stockCount(), 40);
}

TEST_F(FundViewsTest, DetailTablesPageOnThePhone)
{
    QList<OpenFundHoldItem> holdings(25);
    for (int i = 0; i < 25; ++i) {
        // The index is padded to two digits, so row 20 is SH600020, the code checked after paging
        // up.
        holdings[i].code = QStringLiteral("SH6000%1").arg(i, 2, 10, QLatin1Char('0'));
        holdings[i].name = QStringLiteral("持股%1").arg(i);
        holdings[i].nowStock = 100 * (i + 1);
    }
    engine()->openfundholdlist = holdings;
    auto* table = make<OpenFundHolderStockView>();
    // Starts from an empty queue, so that the check after the paging can show that turning pages
    // sent no request.
    liststest::ListsTest::clearQueue();
    table->responseOpenFundHolderStock();
    EXPECT_EQ(table->stockCount(), 25);
    EXPECT_EQ(liststest::titlesOf(*table), strs({"名称", "本期持股", "占基金", "占流通", "上期持股", "增减幅度"}));
    EXPECT_EQ(liststest::widthsOf(*table), (QList<int>{90, 60, 52, 52, 60, 60}));
    QList<int> starts;
    QList<int> rows;
    // State is read before each pageDown(), so the third turn goes unrecorded here and is checked
    // after the loop as the wrap to 0.
    for (int k = 0; k < 3; ++k) {
        starts.append(table->offsetpos());
        rows.append(table->getTableRowCount());
        table->pageDown();
    }
    EXPECT_EQ(starts, (QList<int>{0, 10, 20}));
    EXPECT_EQ(rows, (QList<int>{10, 10, 5}));
    EXPECT_EQ(table->offsetpos(), 0);  // down from 20 wraps
    // Up from the first page goes to the start of the last page, 20, and not to 15, the last full
    // ten rows.
    table->pageUp();
    EXPECT_EQ(table->offsetpos(), 20);
    // rowId counts through the whole list of holdings, not within the page shown.
    EXPECT_EQ(table->rows().first()->rowId, 20);
    EXPECT_EQ(table->rows().first()->code, QStringLiteral("SH600020"));
    EXPECT_TRUE(liststest::queuedWirePackets().isEmpty());
    saveScreenshot(table->renderToImage(), QStringLiteral("features_fund_holdings"));

    engine()->openfundshareslist = QList<OpenFundSharesItem>(30);
    auto* shares = make<OpenFundSharesView>();
    shares->responseOpenFundShares();
    // The share table shows its 30 rows at once, so paging leaves the offset at 0.
    shares->pageUp();
    EXPECT_EQ(shares->offsetpos(), 0);
    EXPECT_EQ(shares->getTableRowCount(), 30);
    EXPECT_EQ(liststest::widthsOf(*shares).first(), int(4.25 * UtilView::GetSysFontHeight2(15)));

    // The no-data report clears the total, not the rows.
    shares->responseNoData();
    EXPECT_EQ(shares->stockCount(), 0);
    EXPECT_EQ(shares->getTableRowCount(), 30);
    auto* structure = make<OpenFundStructView>();
    // Without data in the engine the answer gives no rows, yet the seven column titles are set up.
    structure->responseOpenFundStruct();  // no list yet
    EXPECT_EQ(structure->getTableRowCount(), 0);
    EXPECT_EQ(liststest::titlesOf(*structure).size(), 7);
}

TEST_F(FundViewsTest, OverviewHeightCountsWholeLines)
{
    auto* view = new OpenFundDetailView(RectF(0, 0, 320, 200), nullptr);
    window->addSubview(view);
    // At 15 a character, 21 fit into the width of 320.
    EXPECT_EQ(view->getWordWidth(), 15);
    const int rh = view->getRowHeight();
    const struct {
        int length;
        // Lengths 21, 84, 90 and 400 make 1, 4, 5 and 20 lines. The expected heights match 1.6 row
        // heights a line, rounded down: 1, 6, 8 and 32.
        int rows;  // height in row heights
    } cases[] = {{0, 0}, {10, 1}, {21, 1}, {84, 6}, {90, 8}, {400, 32}};
    for (const auto& c : cases) {
        engine()->openfunddetail = QString(c.length, u'基');
        EXPECT_EQ(view->getRealRect(), RectF(0, 0, 320, c.rows * rh)) << c.length;
    }
    engine()->openfunddetail = QStringLiteral("本基金为混合型基金。");
    view->responseOpenFundDetail();
    EXPECT_EQ(view->rtreal().height(), rh);
    QImage shortText = view->renderToImage();
    saveScreenshot(shortText, QStringLiteral("features_fund_overview_short"));
    engine()->openfunddetail = QString(QStringLiteral("本基金主要投资于具有良好成长性的上市公司股票，")).repeated(8);
    view->responseOpenFundDetail();
    saveScreenshot(view->renderToImage(), QStringLiteral("features_fund_overview_long"));
    // The flag overrides the text, which is still in the engine: the height becomes a fixed 320,
    // more than the view's own 200.
    view->setIsnodata(true);
    EXPECT_EQ(view->getRealRect(), RectF(0, 0, 320, 320));
}

} // namespace

// The stock-pool panel and member list: paging and titles from the pool
// configuration, rows built from the engine's answers (the pool-105 rules,
// members without a membership), the mini charts' scales and entry marks,
// taps, the no-data text, and renders.

#include "market/engine/DataEngine.h"
#include "platform/ui/Label.h"
#include "ui/features/StockPoolConfig.h"
#include "ui/features/StockPoolListView.h"
#include "ui/features/StockPoolPanelView.h"
#include "ui/shell/UtilView.h"
#include "ui/shell/ViewBaseController.h"
#include "util/WireCodec.h"

#include "FeaturesTestSupport.h"

namespace {

using namespace featurestest;

// Tests the pool panel and member list without a server: the pool configuration and the answers
// are written straight into the engine, and FillRows() turns them into rows. Page turns are
// checked by decoding the requests left in the engine's queue, and drawing by the recorded texts.
// The helpers ahead of the fixture build packed entry times, trading minutes and configuration
// arrays, and read queued packets back. Most expectations rest on prices kept as integers in
// hundredths and on a subStockPoolIndex that selects the pool whose name is shown.
int packTime(int year, int month, int day, int hour, int minute)
{
    // Minute takes bits 0-5, hour 6-10, day 11-15, month 16-19 and the year the rest, so later
    // times compare greater. Years up to 2047 fit a signed int.
    return (year << 20) | (month << 16) | (day << 11) | (hour << 6) | minute;
}

// HHMM of minute i of a trading day (09:30-11:30, 13:00-15:00).
int dayTime(int i)
{
    // Minute 120 is 11:30 and minute 121 is 13:01, so 13:00 itself does not occur; minute 240 is
    // 15:00, which makes 241 points a day.
    const int minutes = i <= 120 ? 9 * 60 + 30 + i : 13 * 60 + (i - 120);
    // Turns minutes since midnight into HHMM: 571 gives 9 * 100 + 31 = 931.
    return (minutes / 60) * 100 + minutes % 60;
}

struct PoolRequest {
    int id, pos, num, chart, bars;
    // Lets whole lists of requests be compared in one expectation.
    friend bool operator==(const PoolRequest&, const PoolRequest&) = default;
};

// googletest uses this to print the requests when a comparison fails.
std::ostream& operator<<(std::ostream& os, const PoolRequest& r)
{
    return os << '{' << r.id << ' ' << r.pos << ' ' << r.num << ' ' << r.chart << ' ' << r.bars << '}';
}

QList<PoolRequest> panelRequests()
{
    QList<PoolRequest> out;
    for (const QByteArray& p : liststest::queued(2951)) {
        const QByteArray body = liststest::bodyOf(p);
        WireReader r(body);
        PoolRequest q{};
        // Three unsigned shorts and then two bytes. The reads must keep this order, since each one
        // moves the reader on.
        q.id = r.ReadUnsignedShortNum();
        q.pos = r.ReadUnsignedShortNum();
        q.num = r.ReadUnsignedShortNum();
        q.chart = r.ReadUnsignedByte();
        q.bars = r.ReadUnsignedByte();
        out.append(q);
    }
    return out;
}

QList<int> listRequestStarts()
{
    QList<int> out;
    for (const QByteArray& p : liststest::queued(2950)) {
        const QByteArray body = liststest::bodyOf(p);
        WireReader r(body);
        // Read just to step over the pool id; the start position follows it.
        const int id = r.ReadUnsignedShortNum();
        Q_UNUSED(id);
        out.append(r.ReadUnsignedShortNum());
    }
    return out;
}

QVariantList textList(std::initializer_list<const char*> items)
{
    QVariantList out;
    for (const QString& item : strs(items))
        out.append(item);
    return out;
}

class PoolViewsTest : public FeaturesTest {
protected:
    void SetUp() override
    {
        FeaturesTest::SetUp();
        // Set after the base SetUp, which provides the fresh engine. The id 105 is given as a
        // string among numbers, so the reading has to accept both forms.
        engine()->dicStockPoolList = {
            {DataEngine::kSpoolName, textList({"强势股", "价值股", "短线池"})},
            {DataEngine::kSpoolId, QVariantList{104, QStringLiteral("105"), 201}},
            {DataEngine::kSpoolDesc, textList({"强势", "价值"})},  // shorter: pool 201 has none
            {DataEngine::kDspType, QVariantList{0, 0, 1}},
        };
    }
    // A member with a minute chart (9:30.., prices around 10.00) in `pool`.
    static SPoolPoolInfoItem member(const QString& code, int attachType, QList<std::pair<int, int>> pools)
    {
        SPoolPoolInfoItem m;
        m.code = code;
        m.name = QStringLiteral("名") + code.right(2);
        m.nType = 1;
        // Two decimals: the close is 10.00, the latest price 10.50 (up 5 %), the high 11.00 and
        // the entry price 9.80.
        m.median = 2;
        m.lastclose = 1000;
        m.newprice = 1050;
        m.highprice = 1100;
        m.attachType = attachType;
        // Memberships keep the order given, so a test can reach one by its index. The chart points
        // stay empty unless a test appends them.
        for (const auto& [pool, time] : pools) {
            SPoolPoolInfoSubItem sub;
            sub.poolId = short(pool);
            sub.in_time = time;
            sub.in_price = 980;
            m.subItems.append(sub);
        }
        return m;
    }
};

TEST_F(PoolViewsTest, ConfigurationIsReadUpToTheShortestArray)
{
    EXPECT_EQ(StockPoolConfig::poolCount(), 2);
    EXPECT_EQ(StockPoolConfig::poolId(1), 105);
    // The id array does hold a third entry, 201, but the description array ends after two, so
    // index 2 counts as outside.
    EXPECT_EQ(StockPoolConfig::poolId(2), 0);
    EXPECT_EQ(StockPoolConfig::getDescByPoolId(105), QStringLiteral("价值"));
    EXPECT_EQ(StockPoolConfig::getDescByPoolId(201), QString());
    EXPECT_EQ(StockPoolConfig::poolName(-1), QString());
    // With three rows a page, position 6 of 7 is page 6 / 3 + 1 = 3 of 3. Totals that fit on one
    // page, including 0, show the bare name.
    const struct {
        int index, pos, total;
        const char* title;
    } cases[] = {
        {0, 0, 7, "强势股 1 / 3"}, {0, 6, 7, "强势股 3 / 3"}, {0, 3, 6, "强势股 2 / 2"},
        {0, 0, 3, "强势股"},       {1, 0, 0, "价值股"},       {2, 0, 7, ""},  // beyond the shortest array
        {-1, 0, 7, ""},
    };
    for (const auto& c : cases) {
        // title() takes the pool from this engine field; its arguments carry the paging alone.
        engine()->subStockPoolIndex = c.index;
        EXPECT_EQ(StockPoolConfig::title(c.pos, 3, c.total), QString::fromUtf8(c.title)) << c.index << ' ' << c.pos;
    }
}

TEST_F(PoolViewsTest, PanelPagesByThreeAndWraps)
{
    auto* panel = new StockPoolPanelView(RectF(0, 0, 320, 390), nullptr);
    window->addSubview(panel);
    panel->m_poolId = 104;
    panel->m_minOrKline = 1;
    // Up from 0 goes to the start of the last page that has members: 6 for a total of 7, but 3 for
    // a total of 6, since a page at 6 would be empty. Down from 6 of 7 passes the end and returns
    // to 0.
    const struct {
        int total, pos;
        bool down;
        int expected;
    } cases[] = {{7, 0, false, 6}, {7, 0, true, 3}, {7, 6, true, 0}, {7, 3, false, 0},
                 {6, 0, false, 3}, {3, 0, false, 0}, {0, 0, false, 0}};
    QList<PoolRequest> expected;
    for (const auto& c : cases) {
        panel->m_totalnum = c.total;
        panel->m_pos = c.pos;
        // Set to a real row first, so that the reset to -1 by the page turn can be seen.
        panel->m_rowidx = 1;
        c.down ? panel->pageDown() : panel->pageUp();
        EXPECT_EQ(panel->m_rowidx, -1);
        expected.append(PoolRequest{104, c.expected, 3, 1, 8});
    }
    // Seven turns leave seven requests in the queue, in order. A turn sends one even when the
    // position stays at 0.
    EXPECT_EQ(panelRequests(), expected);
}

TEST_F(PoolViewsTest, PanelRowsFollowTheMembershipsOfEachMember)
{
    auto info = std::make_unique<SPoolPoolInfo>();
    // The total comes with the answer and differs from the three members delivered.
    info->totalNum = 7;
    // A 105 member also in 104: entry from the 104 membership, as a day,
    // return measured with the high, white name.
    SPoolPoolInfoItem m105 = member(QStringLiteral("SH600001"), 1,
                                    {{105, packTime(2024, 3, 1, 9, 35)}, {104, packTime(2024, 2, 27, 10, 5)}});
    // Makes the figures tell which prices were used: 1100 against 1000 is 10.00 %, while the 105
    // entry at 980 would give 12.24 % and the latest price 5.00 %.
    m105.subItems[1].in_price = 1000;
    info->listItems.append(m105);
    info->listItems.append(member(QStringLiteral("SZ000002"), 1, {{104, packTime(2024, 3, 8, 13, 5)}}));
    info->listItems.append(member(QStringLiteral("SH600003"), 1, {}));
    engine()->spPoolList = std::move(info);
    // FillRows() needs the engine alone, so this panel is not placed in a window.
    StockPoolPanelView panel(RectF(0, 0, 320, 390), nullptr);
    panel.FillRows();
    EXPECT_EQ(panel.m_totalnum, 7);
    ASSERT_EQ(panel.rows().size(), 3);
    const VITEM_ROW& a = *panel.rows().at(0);
    EXPECT_TRUE(a.pool105);
    EXPECT_EQ(a.strInTime, QStringLiteral("02/27"));
    EXPECT_EQ(a.strInPrice.trimmed(), QStringLiteral("10.00"));
    EXPECT_EQ(a.strSY, QStringLiteral("10.00%"));  // high 11.00 against 10.00
    EXPECT_EQ(rgb(a.crname), QStringLiteral("255,255,255"));
    const VITEM_ROW& b = *panel.rows().at(1);
    EXPECT_FALSE(b.pool105);
    // The 104 member shows the clock time of its entry, where the 105 row above shows the day.
    EXPECT_EQ(b.strInTime, QStringLiteral("13:05"));
    EXPECT_EQ(rgb(b.crname), QStringLiteral("255,255,82"));
    EXPECT_EQ(b.strZF, QStringLiteral("5.00%"));
    EXPECT_EQ(rgb(b.crsy), QStringLiteral("255,0,0"));
    // No membership: blank entry texts, the return against the previous close.
    const VITEM_ROW& c = *panel.rows().at(2);
    EXPECT_TRUE(c.strInTime.isEmpty());
    EXPECT_TRUE(c.strInPrice.isEmpty());
    // The latest price 1050 against the previous close 1000; there is no entry price to measure
    // from.
    EXPECT_EQ(c.strSY, QStringLiteral("5.00%"));
    RectF cell(0, 0, 128, 130);
    // No membership means no entry to mark.
    EXPECT_TRUE(panel.minuteMarks(c, cell).isEmpty());
}

TEST_F(PoolViewsTest, ScalesAndEntryMarksOfTheMiniCharts)
{
    StockPoolPanelView panel(RectF(0, 0, 320, 390), nullptr);
    // Minute points that never leave the close: the scale collapses.
    QList<SPoolPoolKlineInfo> flat(5, SPoolPoolKlineInfo{930, 1000, 0, 0, 0});
    // The last argument selects the reading of the data: 1 for minute points, 2 for K-line bars.
    // The result is left in the panel's two price fields.
    panel.getMaxMinPriceValue(flat, 1000, 1);
    EXPECT_EQ(std::pair(panel.pricemaxvalue, panel.priceminvalue), std::pair(1000, 1000));
    // Minute points from 9.90 to 10.30: symmetric about the close.
    QList<SPoolPoolKlineInfo> minute;
    // The high is 30 above the close and the low 10 below. The larger distance is applied on both
    // sides, giving 1030 and 970.
    for (int i = 0; i < 241; ++i)
        minute.append(SPoolPoolKlineInfo{dayTime(i), i == 10 ? 1030 : (i == 20 ? 990 : 1000), 0, 0, 0});
    panel.getMaxMinPriceValue(minute, 1000, 1);
    EXPECT_EQ(std::pair(panel.pricemaxvalue, panel.priceminvalue), std::pair(1030, 970));
    // K-line bars with one high and low: +-1 %.
    QList<SPoolPoolKlineInfo> bars(8, SPoolPoolKlineInfo{20240301, 1000, 1000, 1000, 1000});
    // The widening is 1 % of the bars' own price: 1000 gives 1010 and 990. The close of 900 passed
    // in does not move the range.
    panel.getMaxMinPriceValue(bars, 900, 2);
    EXPECT_EQ(std::pair(panel.pricemaxvalue, panel.priceminvalue), std::pair(1010, 990));

    // Marks: an entry at 13:05 lies in the second half of the day.
    VITEM_ROW row;
    row.attachType = 1;
    row.data = minute;
    SPoolPoolInfoSubItem sub;
    sub.poolId = 104;
    sub.in_time = packTime(2024, 3, 8, 13, 5);
    row.poolInfo = {sub};
    // The panel keeps a single scale, last set for the bars above, so it is set again for the
    // minute data before marks are asked for.
    panel.getMaxMinPriceValue(minute, 1000, 1);
    const RectF cell(0, 0, 128, 130);
    QList<markTag> marks = panel.minuteMarks(row, cell);
    ASSERT_EQ(marks.size(), 1);
    // In the second half of the day the text stands before the star, and in the first half after
    // it. The text is the pool's description, not its name.
    EXPECT_EQ(marks.first().strText, QStringLiteral("强势-★"));
    EXPECT_EQ(marks.first().alignment, 2);
    row.poolInfo[0].in_time = packTime(2024, 3, 8, 9, 35);
    marks = panel.minuteMarks(row, cell);
    ASSERT_EQ(marks.size(), 1);
    EXPECT_EQ(marks.first().strText, QStringLiteral("★-强势"));
    EXPECT_EQ(marks.first().alignment, 0);
    // 09:35 is minute 5, so the mark starts at 3 + 5 * 121 / 241 - 4, about 1.51.
    EXPECT_DOUBLE_EQ(marks.first().rt.x(), 3 + 5 * (128 - 7) / 241.0 - 4);

    // K-line marks: both memberships, on bar 1 and bar 6.
    VITEM_ROW kline;
    kline.attachType = 2;
    // Bars are dated 1 to 8 March, so an entry on day n belongs to bar n - 1.
    for (int d = 0; d < 8; ++d)
        kline.data.append(SPoolPoolKlineInfo{20240301 + d, 1000, 1010 + d, 990, 1005});
    SPoolPoolInfoSubItem first = sub, second = sub;
    first.in_time = packTime(2024, 3, 7, 10, 0);   // bar 6
    second.poolId = 105;
    second.in_time = packTime(2024, 3, 2, 10, 0);  // bar 1
    // Given with bar 6 first, yet the marks come back with bar 1 first: callers cannot count on
    // the order of the memberships.
    kline.poolInfo = {first, second};
    panel.getMaxMinPriceValue(kline.data, 1000, 2);
    marks = panel.klineMarks(kline, cell);
    ASSERT_EQ(marks.size(), 2);
    EXPECT_EQ(marks.at(0).strText, QStringLiteral("─价值"));
    EXPECT_EQ(marks.at(1).strText, QStringLiteral("强势─"));
    EXPECT_EQ(marks.at(1).alignment, 2);
    // An unknown pool's mark carries the dash alone.
    kline.poolInfo = {second};
    // Changes the copy in the row. Pool 777 is not in the configuration, so there is no
    // description to print.
    kline.poolInfo[0].poolId = 777;
    marks = panel.klineMarks(kline, cell);
    ASSERT_EQ(marks.size(), 1);
    EXPECT_EQ(marks.first().strText, QStringLiteral("─"));
}

class TapCatcher : public ViewOperation {
public:
    // The base reports every touch without a row; the panel adds the row.
    void onClicked(View*, const QVariant& userdata) override
    {
        // A touch reported without a row converts to a null pointer and is skipped, so the list
        // counts real row taps.
        if (VItemRowPtr row = userdata.value<VItemRowPtr>())
            tapped.append(row);
    }
    QList<VItemRowPtr> tapped;
};

TEST_F(PoolViewsTest, PanelRenderTapAndNoData)
{
    auto info = std::make_unique<SPoolPoolInfo>();
    info->totalNum = 7;
    SPoolPoolInfoItem a = member(QStringLiteral("SH600001"), 1, {{104, packTime(2024, 3, 8, 13, 5)}});
    // 200 points end at 14:19, a day still in progress, and include 13:05, the entry to be marked.
    for (int i = 0; i < 200; ++i)
        a.klineOrmin.append(SPoolPoolKlineInfo{dayTime(i), 1000 + (i % 40) - (i / 10), 0, 0, 0});
    SPoolPoolInfoItem b = member(QStringLiteral("SZ000002"), 2,
                                 {{104, packTime(2024, 3, 7, 10, 0)}, {105, packTime(2024, 3, 2, 10, 0)}});
    // The last price lies below the first for d = 0, 3 and 6 and above it otherwise, so bars of
    // both directions are drawn.
    for (int d = 0; d < 8; ++d)
        b.klineOrmin.append(SPoolPoolKlineInfo{20240301 + d, 1000 + 7 * d, 1030 + 7 * d, 985 + 5 * d,
                                               d % 3 ? 1012 + 7 * d : 990 + 7 * d});
    // This member has no chart points, so the render also covers a row with an empty chart.
    SPoolPoolInfoItem c = member(QStringLiteral("SH600003"), 1, {{105, packTime(2024, 3, 1, 9, 31)}});
    info->listItems = {a, b, c};
    engine()->spPoolList = std::move(info);
    engine()->subStockPoolIndex = 0;
    auto* panel = new StockPoolPanelView(RectF(0, 0, 320, 390), nullptr);
    window->addSubview(panel);
    TapCatcher catcher;
    panel->attachOperation(&catcher);
    panel->FillRows();
    EXPECT_EQ(panel->getTitle(), QStringLiteral("强势股 1 / 3"));
    QImage image = paint(*panel);
    saveScreenshot(image, QStringLiteral("features_pool_panel"));
    EXPECT_NE(find(QStringLiteral("强势-★")), nullptr);
    EXPECT_EQ(find(QStringLiteral("进入价"))->fontsize, 14);
    const int rh = panel->getRowHeight();
    // (390 - 2) / 3 is 129.33, cut to 129.
    EXPECT_EQ(rh, int((390 - 2) / 3));
    EXPECT_EQ(find(QStringLiteral("600001"))->rect.y(),
              1 + UtilView::GetSysFontHeight2(8) + UtilView::GetSysFontHeight2(18));

    // A touch that starts on row 2 and ends on row 1.
    window->show();
    uitest::drain();
    uitest::Finger finger;
    // With rows 129 high, the press at 322.5 falls in row 2 and the release at 193.5 in row 1.
    finger.press(uitest::screenPoint(panel, PointF(200, 2.5 * rh)), 10);
    finger.release(uitest::screenPoint(panel, PointF(200, 1.5 * rh)), 60);
    uitest::drain();
    // The press sets m_rowidx and the release does not change it, while the row handed to the
    // operation is the one under the release.
    EXPECT_EQ(panel->m_rowidx, 2);
    ASSERT_EQ(catcher.tapped.size(), 1);
    EXPECT_EQ(catcher.tapped.first()->code, QStringLiteral("SZ000002"));

    // An empty pool: nothing, and "-无记录-" once the engine reports no data.
    panel->clearViewData();
    // paint() clears the recorded texts first, so what is checked belongs to this drawing and not
    // to the earlier one.
    paint(*panel);
    EXPECT_TRUE(texts.empty());
    panel->bNoData = true;
    image = paint(*panel);
    ASSERT_EQ(allTexts(), strs({"-无记录-"}));
    saveScreenshot(image, QStringLiteral("features_pool_panel_empty"));
}

TEST_F(PoolViewsTest, MemberListRowsTitleAndPaging)
{
    auto list = std::make_unique<SPoolStockList>();
    // The total exceeds the ten members in this answer, which gives three pages of ten.
    list->stockNum = 25;
    list->date = 20240308;
    for (int i = 0; i < 10; ++i) {
        SPoolStockListItem item;
        item.code = QStringLiteral("SH6000%1").arg(i, 2, 10, QLatin1Char('0'));
        item.name = QStringLiteral("股票%1").arg(i);
        item.median = 2;
        item.nType = 1;
        item.lastclose = 1000;
        item.newprice = 1000 + 10 * i;
        item.in_price = 990;
        // Member 0 entered on the list's own date and shows a clock time; the others entered a
        // week earlier and show the day.
        item.in_time = i == 0 ? packTime(2024, 3, 8, 10, 5) : packTime(2024, 3, 1, 14, 0);
        list->listItems.append(item);
    }
    engine()->spStockList = std::move(list);
    engine()->subStockPoolIndex = 2;  // beyond the shortest array: no title
    auto* view = make<StockPoolListView>(RectF(0, 0, 320, 440));
    view->setListKind(201);
    view->FillRows();
    view->reloadTitle();
    view->reloadContents();
    EXPECT_EQ(view->getTitle(), QString());
    engine()->subStockPoolIndex = 0;
    EXPECT_EQ(liststest::titlesOf(*view), strs({"名称", "时间", "进入价", "最新", "收益%", "涨幅%"}));
    EXPECT_EQ(view->stockCount(), 25);
    // Follows the changed index without another reloadTitle(): the title is worked out when asked
    // for.
    EXPECT_EQ(view->getTitle(), QStringLiteral("强势股 1 / 3"));
    EXPECT_EQ(liststest::cellText(*view, 0, 1), QStringLiteral(" 10:05"));  // entered today
    EXPECT_EQ(liststest::cellText(*view, 1, 1), QStringLiteral("03/01"));
    saveScreenshot(view->renderToImage(), QStringLiteral("features_pool_list"));
    // Each page request drops the one still queued.
    view->pageUp();
    EXPECT_EQ(listRequestStarts(), (QList<int>{20}));
    // No answer arrives here to move the list, so the position is set by hand; down from 20 would
    // reach 30 and wraps to 0.
    view->setPos(20);
    view->pageDown();
    EXPECT_EQ(listRequestStarts(), (QList<int>{0}));

    // No members: the label over the rows.
    auto* owner = new ViewBaseController();
    owner->setParent(keeper);
    auto* empty = make<StockPoolListView>(RectF(0, 0, 320, 440), owner);
    // While the owner is not updating, the report leaves the label hidden. The same call after
    // viewDidAppear() shows it, so a report that comes too early has no visible effect.
    empty->responseNoData();
    EXPECT_TRUE(empty->labelNoData()->isHidden());  // the owner is not updating
    ASSERT_NE(owner->view(), nullptr);
    owner->viewDidAppear(false);
    empty->responseNoData();
    EXPECT_FALSE(empty->labelNoData()->isHidden());
    EXPECT_EQ(empty->labelNoData()->text(), QStringLiteral("-无记录-"));
    // The label goes away again through reset() and a reload, so it cannot linger over a list that
    // is filled later.
    empty->reset();
    empty->reloadContents();
    EXPECT_TRUE(empty->labelNoData()->isHidden());
}

} // namespace

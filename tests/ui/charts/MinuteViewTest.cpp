// The portrait minute chart: its layout, the scales it derives from the
// engine's records (and the filled minute items it writes back), the labels'
// texts and places, the lines and bars by pixels, the layered repaint that
// must give the same pixels as a paint from scratch, and clearing the
// engine's per-security state.

#include "ui/charts/MinuteView.h"

#include "market/model/ZDJSItem.h"
#include "ui/shell/UtilView.h"

#include "ChartTestSupport.h"

#include <QtCore/QDir>

using namespace charttest;

namespace {

class MinuteViewTest : public ChartTest {
protected:
    MinuteView* makeChart(const RectF& frame = RectF(0, 0, 220, 300))
    {
        chart.reset(new MinuteView(frame, nullptr));
        return chart.get();
    }
    // A stock at 10.00 that moved between 9.80 and 10.20.
    void stockDay(int points)
    {
        setStatic(QStringLiteral("SH600000"), QStringLiteral("浦发银行"), 1, 1, 2, 1000);
        setDynamic(1010, 1020, 980, 31245);
        setMinutes(wave(points, 1000, 19));
    }
    // The view's repaint after a change gives the pixels of a chart that
    // paints from scratch.
    void expectSameAsFresh(MinuteView& view)
    {
        view.reCalcData();
        const QImage incremental = paint(view);
        MinuteView fresh(view.frame(), nullptr);
        fresh.reCalcData();
        const QImage full = paint(fresh);
        ASSERT_EQ(incremental.size(), full.size());
        int differing = 0;
        for (int y = 0; y < full.height(); ++y) {
            for (int x = 0; x < full.width(); ++x)
                differing += incremental.pixel(x, y) != full.pixel(x, y);
        }
        EXPECT_EQ(differing, 0);
    }
    std::unique_ptr<MinuteView> chart;
};

TEST_F(MinuteViewTest, LayoutSplitsSeventyThirtyWithALabelColumnOfSixCharacters)
{
    MinuteView* view = makeChart(RectF(0, 0, 220, 300));
    const int fH = UtilView::GetSysFontHeight();
    EXPECT_EQ(view->rtTopText(), RectF(0, 0, 220, fH));
    EXPECT_EQ(view->rtBottomText(), RectF(0, 300 - fH, 219, 0));
    EXPECT_EQ(view->rtLeftText(), RectF(0, 0, 6 * 16, 300 - fH));
    EXPECT_EQ(view->rtMin(), RectF(0, 0, 220, 210));
    EXPECT_EQ(view->rtVol(), RectF(0, 210, 220, 90));
    EXPECT_EQ(view->fontsize(), 15);
}

struct ScaleCase {
    const char* name;
    int type;
    int lastclose;
    int high, low;             // of the dynamic quote
    std::vector<int> prices;   // minute prices (averages follow them)
    int max, min;
};

TEST_F(MinuteViewTest, ScalesAreSymmetricAboutThePreviousClose)
{
    const ScaleCase cases[] = {
        {"stock from the day's high and low", 1, 1000, 1030, 980, {1000, 1010}, 1030, 970},
        {"stock before the open (high and low 0)", 1, 1000, 0, 0, {1000}, 2000, 0},
        {"index within 1.3 % widens to 2 %", 0, 300000, 0, 0, {303900, 296500, 301000}, 306000, 294000},
        {"index at exactly 1 % stays at 1 %", 0, 300000, 0, 0, {303000, 300000}, 303000, 297000},
        {"flat index becomes a 10 % band", 0, 300000, 0, 0, {300000, 300000}, 330000, 270000},
        {"index without a previous close", 0, 0, 0, 0, {3000, 3100}, 0, 0},
        {"index with a negative previous close", 0, -5, 0, 0, {3000}, 0, 0},
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.name);
        setStatic(QStringLiteral("SH000001"), QStringLiteral("上证指数"), c.type, 1, 2, c.lastclose);
        setDynamic(c.prices.back(), c.high, c.low);
        SecurityMinVal& minutes = setMinutes(c.prices);
        for (SecurityMinValItem& item : minutes.minvallist)
            item.avgprice = item.newprice;
        MinuteView* view = makeChart();
        view->reCalcData();
        EXPECT_EQ(view->prciemaxvalue, c.max);
        EXPECT_EQ(view->priceminvalue, c.min);
    }
}

TEST_F(MinuteViewTest, ScalesWaitForAllThreeRecordsAndKeepIndexBoundsWithoutMinutes)
{
    MinuteView* view = makeChart();
    setStatic(QStringLiteral("SH000001"), QStringLiteral("上证指数"), 0, 1, 2, 300000);
    setMinutes({303000});
    view->reCalcData();  // no dynamic quote yet
    EXPECT_EQ(view->prciemaxvalue, 0);
    setDynamic(303000, 303000, 300000);
    view->reCalcData();
    EXPECT_EQ(view->prciemaxvalue, 303000);
    setMinutes({});
    view->reCalcData();
    EXPECT_EQ(view->prciemaxvalue, 303000);
    EXPECT_EQ(view->priceminvalue, 297000);
}

TEST_F(MinuteViewTest, MissingPricesAndVolumesAreFilledIntoTheEnginesItems)
{
    struct Item {
        int price, average, volume;
    };
    const auto load = [&](const std::vector<Item>& items) {
        auto minval = std::make_unique<SecurityMinVal>();
        for (const Item& i : items) {
            SecurityMinValItem item;
            item.newprice = i.price;
            item.avgprice = i.average;
            item.volume = i.volume;
            minval->minvallist.append(item);
        }
        engine()->securityminvallist = std::move(minval);
    };
    SecurityStatic& stat = setStatic(QStringLiteral("SH600000"), QStringLiteral("浦发银行"), 1, 1, 2, 1000);
    setDynamic(1020, 1020, 1000);
    load({{0, 0, 0}, {1010, 1005, 300}, {0, -1, 0}, {1020, 0, 800}});
    MinuteView* view = makeChart();
    view->reCalcData();
    const QList<SecurityMinValItem>& items = engine()->securityminvallist->minvallist;
    const int expected[4][4] = {// price, average, volume, xs
                                {1000, 1000, 0, 0},
                                {1010, 1005, 300, 300},
                                {1010, 1005, 300, 0},
                                {1020, 1005, 800, 500}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(items[i].newprice, expected[i][0]);
        EXPECT_EQ(items[i].avgprice, expected[i][1]);
        EXPECT_EQ(items[i].volume, expected[i][2]);
        EXPECT_EQ(items[i].xs, expected[i][3]);
    }
    EXPECT_EQ(view->volmaxvalue, 500);

    // A contract with a settlement price fills from the settlement, while
    // its scale stays centred on the previous close.
    stat.type = 8;
    stat.totalequity = 990;
    engine()->stk_type = 8;
    load({{0, 0, 0}, {1005, 1001, 10}});
    view->reCalcData();
    EXPECT_EQ(engine()->securityminvallist->minvallist[0].newprice, 990);
    EXPECT_EQ(engine()->securityminvallist->minvallist[0].avgprice, 990);
    EXPECT_EQ(view->prciemaxvalue, 1020);
    EXPECT_EQ(view->priceminvalue, 980);
}

TEST_F(MinuteViewTest, ADayWithoutVolumeHasScaleOneLabelsOneAndZeroAndNoBars)
{
    stockDay(100);
    for (SecurityMinValItem& item : engine()->securityminvallist->minvallist)
        item.volume = 0;
    MinuteView* view = makeChart();
    view->reCalcData();
    EXPECT_EQ(view->volmaxvalue, 1);
    EXPECT_EQ(view->volminvalue, 1);
    const QImage image = paint(*view);
    EXPECT_TRUE(textCall(QStringLiteral("1")));
    EXPECT_TRUE(textCall(QStringLiteral("0")));
    // No bar above the volume area's bottom line in the part of the day
    // drawn (the labels stand at the right while the day is young).
    const RectF vol = view->rtVol();
    for (int x = 2; x < 80; ++x)
        EXPECT_FALSE(lit(image, x, int(vol.y() + vol.height()) - 4)) << x;
}

TEST_F(MinuteViewTest, LabelsStandRightWhileTheLineFillsTheLeftHalf)
{
    // N = 241: half is 120.
    const struct {
        int items;
        bool right;
    } cases[] = {{119, true}, {120, false}, {1, true}, {241, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.items);
        stockDay(c.items);
        MinuteView* view = makeChart();
        view->reCalcData();
        texts.clear();
        paint(*view);
        ASSERT_EQ(texts.size(), 7u) << drawnTexts().join(u' ').toStdString();
        const RectF min = view->rtMin();
        const qreal x = c.right ? min.x() + min.width() - 6 * 16 - 2 : min.x() + 1;
        for (const ChartText::Call& call : texts) {
            EXPECT_EQ(call.rect.x(), x) << call.text.toStdString();
            EXPECT_EQ(call.rect.width(), 96);
            EXPECT_EQ(call.alignment, c.right ? TextAlignment::Right : TextAlignment::Left);
            EXPECT_EQ(call.fontsize, 15);
            EXPECT_TRUE(call.vcenter);
        }
        // The middle label's glyphs, which the information marker keeps
        // clear of, where they are drawn on either side.
        const ChartText::Call& middle = texts[2];
        EXPECT_EQ(view->middleLabelInk(), ChartText::inkRect(false, middle.fontsize, middle.vcenter, middle.text,
                                                             middle.rect, middle.alignment));
    }
}

TEST_F(MinuteViewTest, LabelsShowTheScaleTheCloseAndTheVolumes)
{
    stockDay(241);
    MinuteView* view = makeChart();
    view->reCalcData();
    ASSERT_EQ(view->prciemaxvalue, 1020);
    ASSERT_EQ(view->priceminvalue, 980);
    paint(*view);
    const int fH = UtilView::GetSysFontHeight();
    const RectF min = view->rtMin();
    const RectF vol = view->rtVol();
    const QString volMax = QString::number(view->volmaxvalue);
    const QString volHalf = QString::number(view->volmaxvalue / 2);
    const struct {
        QString text;
        qreal top;
        QColor color;
    } expected[] = {
        {QStringLiteral("10.20"), 0, Qt::red},
        {QStringLiteral("10.10"), min.height() / 4 - fH / 2, Qt::red},
        {QStringLiteral("10.00"), min.height() / 2 - fH / 2, Qt::white},
        {QStringLiteral("9.90"), 3 * min.height() / 4 - fH / 2, Qt::green},
        {QStringLiteral("9.80"), min.height() - fH, Qt::green},
        {volMax, vol.y(), QColor::fromRgbF(1, 1, 0, 0.85f)},
        {volHalf, vol.y() + vol.height() / 2 - fH / 2.0, QColor::fromRgbF(1, 1, 0, 0.85f)},
    };
    ASSERT_EQ(texts.size(), 7u) << drawnTexts().join(u' ').toStdString();
    for (size_t i = 0; i < 7; ++i) {
        SCOPED_TRACE(expected[i].text.toStdString());
        EXPECT_EQ(texts[i].text, expected[i].text);
        EXPECT_DOUBLE_EQ(texts[i].rect.y(), expected[i].top);
        EXPECT_EQ(texts[i].rect.height(), fH);
        EXPECT_EQ(texts[i].color.rgba(), expected[i].color.rgba());
    }
}

TEST_F(MinuteViewTest, LinesPassingALabelLeaveItsTextClear)
{
    // The whole day at the previous close: both lines run through the
    // close's label at the left; then the day at 10.15, clear of it.
    setStatic(QStringLiteral("SH600000"), QStringLiteral("浦发银行"), 1, 1, 2, 1000);
    setDynamic(1010, 1020, 980);
    QImage images[2];
    RectF ink;
    const int prices[2] = {1000, 1015};
    for (int i = 0; i < 2; ++i) {
        setMinutes(std::vector<int>(241, prices[i]));
        MinuteView* view = makeChart();
        view->reCalcData();
        texts.clear();
        images[i] = paint(*view);
        const ChartText::Call* close = textCall(QStringLiteral("10.00"));
        ASSERT_NE(close, nullptr);
        ink = ChartText::inkRect(false, close->fontsize, close->vcenter, close->text, close->rect, close->alignment);
    }
    if (QDir().mkpath(QStringLiteral(QNV_SCREENSHOT_DIR)))
        images[0].save(QStringLiteral(QNV_SCREENSHOT_DIR "/minute_chart_line_on_close_label.png"));
    const QRect area = ink.toAlignedRect();
    int differing = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            differing += images[0].pixel(x, y) != images[1].pixel(x, y);
    }
    EXPECT_EQ(differing, 0) << "the lines show through the close's label";
}

TEST_F(MinuteViewTest, IndexLabelsHaveNoDecimals)
{
    setStatic(QStringLiteral("SH000001"), QStringLiteral("上证指数"), 0, 1, 2, 300000);
    setDynamic(303000, 303000, 298000);
    setMinutes(wave(241, 300000, 3500));
    MinuteView* view = makeChart();
    view->reCalcData();
    ASSERT_EQ(view->prciemaxvalue, 306000);
    paint(*view);
    EXPECT_TRUE(textCall(QStringLiteral("3060"))) << drawnTexts().join(u' ').toStdString();
    EXPECT_TRUE(textCall(QStringLiteral("3000")));
    EXPECT_TRUE(textCall(QStringLiteral("2940")));
}

TEST_F(MinuteViewTest, WithoutDataOnlyTheGridIsDrawn)
{
    MinuteView* view = makeChart();
    const QImage empty = paint(*view);
    EXPECT_TRUE(texts.empty());
    const RectF min = view->rtMin();
    // The previous-close line, the mid-day divider, the volume area's top.
    EXPECT_TRUE(lit(empty, 30, int(min.height() / 2), 20));
    EXPECT_TRUE(lit(empty, int(min.width() / 2), 30, 20));
    EXPECT_TRUE(lit(empty, 30, int(view->rtVol().y()), 20));
    EXPECT_FALSE(lit(empty, 30, 20, 20));

    // A static quote without minutes still draws nothing more.
    stockDay(0);
    view->reCalcData();
    EXPECT_EQ(paint(*view), empty);
    EXPECT_TRUE(texts.empty());
}

TEST_F(MinuteViewTest, PartialDayFillsOnlyTheLeftPartOfTheChart)
{
    // A price holding at the top of the scale and its average under it.
    setStatic(QStringLiteral("SH600000"), QStringLiteral("浦发银行"), 1, 1, 2, 1000);
    setDynamic(1020, 1020, 1000);
    setMinutes(std::vector<int>(61, 1020));
    MinuteView* view = makeChart();
    view->reCalcData();
    const QImage image = paint(*view);
    saveScreenshot(image, QStringLiteral("minute_chart_partial_day_flat"));
    // Minute 60 lies at 1 + 60 * 218 / 241 = 55.3.
    const int priceRow = 2;  // the top of the scale: rtMin.y + 2
    EXPECT_TRUE(looksLike(image.pixelColor(30, priceRow), true, true, true));
    EXPECT_TRUE(looksLike(image.pixelColor(54, priceRow), true, true, true));
    EXPECT_FALSE(lit(image, 60, priceRow));
    EXPECT_FALSE(lit(image, 100, priceRow));
    // The average (10.18) at 2 + 208 * (1 - 38 / 40) = 12.4.
    EXPECT_TRUE(looksLike(image.pixelColor(30, 12), true, true, false));
    EXPECT_FALSE(lit(image, 80, 12));
    // Volume bars under the drawn minutes only.
    const int barRow = int(view->rtVol().y() + view->rtVol().height()) - 4;
    EXPECT_TRUE(looksLike(image.pixelColor(20, barRow), true, true, false));
    EXPECT_FALSE(lit(image, 80, barRow));
}

TEST_F(MinuteViewTest, RiseFallBarsOnlyForTheTwoMainIndexes)
{
    for (const QString& code : {QStringLiteral("SH000001"), QStringLiteral("SZ399001"), QStringLiteral("SH000300")}) {
        SCOPED_TRACE(code.toStdString());
        setStatic(code, QStringLiteral("指数"), 0, 1, 2, 300000);
        setDynamic(300000, 300000, 300000);
        setMinutes(std::vector<int>(241, 300000));
        auto zdjs = std::make_unique<ZDJSItem>();
        for (int i = 0; i < 241; ++i)
            zdjs->zdjsData.append(i < 60 ? 120 : i < 120 ? 0 : -120);
        zdjs->curPos = 241;
        engine()->adjsItemList = std::move(zdjs);
        MinuteView* view = makeChart();
        view->reCalcData();
        const QImage image = paint(*view);
        // The middle half of the price area: 52.5 to 157.5, its middle 105.
        const bool shown = code != QLatin1String("SH000300");
        EXPECT_EQ(looksLike(image.pixelColor(30, 70), true, false, false), shown);   // rising
        EXPECT_EQ(looksLike(image.pixelColor(150, 140), false, true, true), shown);  // falling
        EXPECT_FALSE(lit(image, 80, 70));  // a value of 0 draws nothing
        if (code == QLatin1String("SH000001"))
            saveScreenshot(image, QStringLiteral("minute_chart_rise_fall"));
    }
}

TEST_F(MinuteViewTest, HongKongDayHasThreeHundredAndOnePoints)
{
    setStatic(QStringLiteral("HK00700"), QStringLiteral("腾讯控股"), 3, 3, 3, 301400);
    setDynamic(305600, 306000, 298000, 123456);
    setMinutes(wave(301, 301400, 4200), 2000);
    MinuteView* view = makeChart();
    EXPECT_EQ(view->pointsPerDay(), 301);
    view->reCalcData();
    const QImage image = paint(*view);
    saveScreenshot(image, QStringLiteral("minute_chart_hk"));
    // 301 points fill the width: the last lies at 1 + 300 * 218 / 301 = 218.3.
    const RectF vol = view->rtVol();
    bool barAtRight = false;
    for (int x = 210; x < 219; ++x)
        barAtRight = barAtRight || lit(image, x, int(vol.y() + vol.height()) - 4);
    EXPECT_TRUE(barAtRight);
    EXPECT_TRUE(textCall(QStringLiteral("306.000"))) << drawnTexts().join(u' ').toStdString();

    // A compressed answer's own point count wins over the market's.
    engine()->futureMinLineDspNum = 271;
    EXPECT_EQ(view->pointsPerDay(), 271);
}

TEST_F(MinuteViewTest, PointCountsOfTheCompressedAnswerBoundWhatIsDrawn)
{
    // A compressed answer may announce up to 65,535 points of a day: the
    // minutes then crowd the left edge; announcing fewer than the items
    // held draws only that many.
    stockDay(3000);
    engine()->futureMinLineDspNum = 65535;
    MinuteView* view = makeChart();
    view->reCalcData();
    const QImage crowded = paint(*view);
    const int barRow = int(view->rtVol().y() + view->rtVol().height()) - 4;
    EXPECT_TRUE(lit(crowded, 2, barRow) || lit(crowded, 3, barRow));
    EXPECT_FALSE(lit(crowded, 40, barRow));

    // Ten points a day: minute 9 at 1 + 9 * 21.8; minute 10 would stand at
    // the right edge, 219.
    engine()->futureMinLineDspNum = 10;
    view->reCalcData();
    const QImage ten = paint(*view);
    EXPECT_TRUE(lit(ten, int(1 + 9 * 21.8), barRow));
    EXPECT_FALSE(lit(ten, 219, barRow));
}

// The chart keeps its drawing in layers and redraws only a strip after a
// new point; the result must be the paint of a chart that draws from
// scratch.
TEST_F(MinuteViewTest, RepaintAfterNewPointsMatchesAFreshPaint)
{
    stockDay(150);
    MinuteView* view = makeChart();
    view->reCalcData();
    paint(*view);

    const auto checkAgainstFresh = [&](const char* step) {
        SCOPED_TRACE(step);
        expectSameAsFresh(*view);
    };
    QList<SecurityMinValItem>& items = engine()->securityminvallist->minvallist;
    // The minute being formed changes, then a new one starts.
    items.last().newprice += 7;
    items.last().volume += 500;
    checkAgainstFresh("last point changed");
    SecurityMinValItem next = items.last();
    next.dtime = dayTime(150);
    next.newprice -= 12;
    next.volume += 900;
    items.append(next);
    checkAgainstFresh("point appended");
    for (int k = 0; k < 5; ++k) {
        SecurityMinValItem more = items.last();
        more.newprice += (k % 2 ? 9 : -6);
        more.volume += 300;
        items.append(more);
    }
    checkAgainstFresh("several points appended");
    items[40].newprice = 1015;  // an old point corrected
    checkAgainstFresh("old point changed");
    // Past the middle of the day the labels change sides.
    while (items.size() < 125) {
        SecurityMinValItem more = items.last();
        more.volume += 100;
        items.append(more);
    }
    checkAgainstFresh("labels moved left");
    // A new high rescales everything.
    engine()->securitydynamiclist->highprice = 1040;
    checkAgainstFresh("new scale");
}

TEST_F(MinuteViewTest, RepaintAfterNewRiseFallValuesMatchesAFreshPaint)
{
    setStatic(QStringLiteral("SZ399001"), QStringLiteral("深证成指"), 0, 2, 2, 1010000);
    setDynamic(1002345, 1012000, 1001000);
    setMinutes(wave(90, 1010000, 9000));
    auto zdjs = std::make_unique<ZDJSItem>();
    for (int i = 0; i < 90; ++i)
        zdjs->zdjsData.append(int(100 * std::sin(i / 11.0)));
    engine()->adjsItemList = std::move(zdjs);
    MinuteView* view = makeChart();
    view->reCalcData();
    paint(*view);
    QList<int>& values = engine()->adjsItemList->zdjsData;
    values[85] = -100;
    {
        SCOPED_TRACE("a value changed");
        expectSameAsFresh(*view);
    }
    values.append(77);
    {
        SCOPED_TRACE("a value ahead of the minutes");
        expectSameAsFresh(*view);
    }
    values.resize(40);
    {
        SCOPED_TRACE("series cut short");
        expectSameAsFresh(*view);
    }
}

TEST_F(MinuteViewTest, MinuteAnswerRecomputesTheScalesAndEnablesTouches)
{
    stockDay(30);
    MinuteView* view = makeChart();
    view->setUserInteractionEnabled(false);
    engine()->observer->fireSecurityMinVal();
    EXPECT_EQ(view->prciemaxvalue, 1020);
    EXPECT_TRUE(view->isUserInteractionEnabled());
    EXPECT_TRUE(view->needsDisplay());
    EXPECT_EQ(view->getTitle(), QStringLiteral("浦发银行"));
}

TEST_F(MinuteViewTest, ClearViewDataEmptiesTheEnginesPerSecurityState)
{
    stockDay(30);
    engine()->buyselldata = std::make_unique<BuySellData>();
    engine()->updowninfo = std::make_unique<UpDownInfo>();
    engine()->adjsItemList = std::make_unique<ZDJSItem>();
    engine()->pricevolumeList.append(SecurityMinDataItem());
    engine()->l2MinDDXList = QList<float>{1.5f};
    engine()->l2MinDifferList = QList<int>{3};
    engine()->level2minbuysellvollist = QList<Level2MinBuySellVolItem>{Level2MinBuySellVolItem()};
    MinuteView* view = makeChart();
    view->setUserInteractionEnabled(false);
    view->clearViewData();
    EXPECT_FALSE(engine()->securitystaticlist);
    EXPECT_FALSE(engine()->securitydynamiclist);
    EXPECT_FALSE(engine()->securityminvallist);
    EXPECT_FALSE(engine()->buyselldata);
    EXPECT_FALSE(engine()->updowninfo);
    EXPECT_FALSE(engine()->adjsItemList);
    EXPECT_TRUE(engine()->pricevolumeList.isEmpty());
    EXPECT_FALSE(engine()->l2MinDDXList);
    EXPECT_FALSE(engine()->l2MinDifferList);
    EXPECT_FALSE(engine()->level2minbuysellvollist);
    EXPECT_TRUE(view->isUserInteractionEnabled());
    EXPECT_TRUE(view->getTitle().isNull());
}

} // namespace

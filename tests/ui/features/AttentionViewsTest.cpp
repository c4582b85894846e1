// The attention screen's views: the histogram's ranges, reference series,
// bar slots, date labels and scale labels; the gain comparison's points;
// the header strip; and their renders.

#include "market/engine/DataEngine.h"
#include "platform/ui/Label.h"
#include "ui/features/AttentionViews.h"

#include "FeaturesTestSupport.h"

namespace {

using namespace featurestest;

// n daily points from 2024-03-01 (day d = date 20240300 + d + 1), the
// attention and price of point i given by the functions.
QList<AttentionTrendListItem> trend(int n, const std::function<int(int)>& attention,
                                    const std::function<int(int)>& price, int firstDay = 1)
{
    QList<AttentionTrendListItem> out;
    for (int i = 0; i < n; ++i) {
        AttentionTrendListItem p;
        // Plain addition on the yyyymmdd number, so firstDay + i must stay within 1 to 31. With
        // firstDay 1, i = 25 gives 20240326.
        p.date = 20240300 + firstDay + i;
        p.attention = attention(i);
        p.price = price(i);
        out.append(p);
    }
    return out;
}

class AttentionViewsTest : public FeaturesTest {
protected:
    StockAttentionHistogramView* histogram()
    {
        auto* view = new StockAttentionHistogramView(RectF(0, 0, 320, 230), nullptr);
        window->addSubview(view);
        return view;
    }
    QStringList dateLabels(const StockAttentionHistogramView& view) const
    {
        QStringList out;
        for (const ChartText::Call& call : texts) {
            // Reads the draw calls recorded by the last paint, so the view must be painted first.
            // A text counts as a date label when its rectangle starts at or below the top of the
            // bottom area; the result keeps the drawing order.
            if (call.rect.y() >= view.rtBottomText().y())
                out.append(call.text);
        }
        return out;
    }
};

TEST_F(AttentionViewsTest, ScaleLabels)
{
    StockAttentionHistogramView* view = histogram();
    // As created: every label reads "--".
    paint(*view);
    EXPECT_EQ(textsAtX(view->rtLeftText().x()), QStringList(5, QStringLiteral("--")));
    EXPECT_EQ(textsAtX(view->rtRightText().x() - 2), QStringList(5, QStringLiteral("--")));
    EXPECT_NE(find(QStringLiteral("股价(元)")), nullptr);
    EXPECT_NE(find(QStringLiteral("板块")), nullptr);

    // Prices are whole numbers with two decimals implied, so 1250 stands for 12.50. The top label
    // adds a tenth, 1375, and the step is cut to a whole number: 1375 / 4 = 343, which gives 3.43,
    // 6.86 and 10.29 rather than 10.31.
    engine()->attenBitStock = 2;
    view->pricemaxvalue = 1250;
    view->priceminvalue = 0;
    view->attentionmaxval = 3;
    paint(*view);
    QStringList right = textsAtX(view->rtRightText().x() - 2);
    for (QString& label : right)
        label = label.trimmed();
    EXPECT_EQ(right, strs({"13.75", "10.29", "6.86", "3.43", "0.00"}));
    // A tenth above 3 is still 3 in whole numbers, too little for four whole steps, so the labels
    // between the ends stay dashes. With 400 the top is 440 and the step 110.
    EXPECT_EQ(textsAtX(view->rtLeftText().x()), strs({"3", "--", "--", "--", "0"}));
    view->attentionmaxval = 400;
    paint(*view);
    EXPECT_EQ(textsAtX(view->rtLeftText().x()), strs({"440", "330", "220", "110", "0"}));
}

TEST_F(AttentionViewsTest, FiveDaysAndTheWholePeriod)
{
    engine()->attenBitStock = 2;
    // Attention runs from 100 to 350 and price from 1000 to 1125 over 03/01 to 03/26, so each
    // expected extreme can be traced back to a single day.
    engine()->stockAttentionTrendList = trend(26, [](int i) { return 100 + 10 * i; },
                                              [](int i) { return 1000 + 5 * i; });
    engine()->plantAttentionTrendList = trend(26, [](int i) { return 300 - 5 * i; }, [](int) { return 2000; });
    StockAttentionHistogramView* view = histogram();
    view->setDspType(6);
    // The six-point window: the sixth-from-last point only enters the ranges.
    EXPECT_EQ(view->attentionmaxval, 100 + 250);
    // Point 20 has attention 300, the lowest of the stock's last six. The sector's values in that
    // window, 200 down to 175, do not pull the minimum down.
    EXPECT_EQ(view->attentionminval, 100 + 200);
    EXPECT_EQ(view->pricemaxvalue, 1125);
    EXPECT_TRUE(view->stockIsReference());
    saveScreenshot(paint(*view), QStringLiteral("features_attention_histogram"));
    EXPECT_EQ(dateLabels(*view), strs({"03/22", "03/23", "03/24", "03/25", "03/26"}));

    // The window now takes in all 26 points. The first, 03/01 with attention 100, sets the minimum
    // but gets no bar, so slot 0 is 03/02 and slot 3 is 03/05.
    view->setDspType(26);
    EXPECT_EQ(view->attentionminval, 100);
    saveScreenshot(paint(*view), QStringLiteral("features_attention_histogram_26"));
    // 25 slots: days at slots 3, 6 .. 21, then the first bar's date and the last.
    EXPECT_EQ(dateLabels(*view), strs({"05", "08", "11", "14", "17", "20", "23", "03/02", "03/26"}));
}

TEST_F(AttentionViewsTest, LongerSectorSetsTheAxis)
{
    // The stock covers 03/02 to 03/06 and the sector 03/01 to 03/06. With six points against five
    // the sector leads, and its first day only enters the ranges, which leaves five dates.
    engine()->stockAttentionTrendList = trend(5, [](int) { return 50; }, [](int) { return 900; }, 2);
    engine()->plantAttentionTrendList = trend(6, [](int) { return 80; }, [](int) { return 2000; });
    StockAttentionHistogramView* view = histogram();
    view->setDspType(6);
    EXPECT_FALSE(view->stockIsReference());
    paint(*view);
    EXPECT_EQ(dateLabels(*view), strs({"03/02", "03/03", "03/04", "03/05", "03/06"}));
    // Equal counts: the later last date leads.
    engine()->plantAttentionTrendList = trend(5, [](int) { return 80; }, [](int) { return 2000; }, 1);
    // The stock ends on 03/06 and the sector on 03/05. Nothing is called on the view after the
    // list is replaced, so the answer must come from the engine's current lists.
    EXPECT_TRUE(view->stockIsReference());
    // One point: one bar and its date.
    engine()->stockAttentionTrendList = trend(1, [](int) { return 50; }, [](int) { return 900; });
    engine()->plantAttentionTrendList.clear();
    // The type is set again after the lists change so that the view works from the new data.
    // Unlike in the longer series, the first point does get a bar here, since it is the only one.
    view->setDspType(6);
    paint(*view);
    EXPECT_EQ(dateLabels(*view), strs({"03/01"}));
    view->clearViewData();
    paint(*view);
    EXPECT_TRUE(dateLabels(*view).isEmpty());
}

TEST_F(AttentionViewsTest, GainComparisonPoints)
{
    auto* view = new AttenPlateMinView(RectF(0, 0, 320, 160), nullptr);
    window->addSubview(view);
    // The prices move by a fixed 10 per day in opposite directions, so each day's gain is 10 over
    // the previous day's price, positive for the stock and negative for the sector.
    QList<AttentionTrendListItem> stock = trend(26, [](int) { return 1; }, [](int i) { return 1000 + 10 * i; });
    QList<AttentionTrendListItem> plate = trend(26, [](int) { return 1; }, [](int i) { return 2000 - 10 * i; });
    stock[23].price = 0;  // its gain and the next one's are 0
    view->setZFValue(stock, plate);
    ASSERT_EQ(view->zfArray().size(), 5);
    // Only the last five days are kept, so entry 0 is point 21: the stock goes from 1200 to 1210
    // and the sector from 1800 to 1790.
    EXPECT_EQ(view->zfArray().first().date, stock.at(21).date);
    for (const AttenZFItem& item : view->zfArray())
        EXPECT_TRUE(item.isNOZF);
    EXPECT_FLOAT_EQ(view->zfArray().at(0).stockZF, 10.0f / 1200);
    EXPECT_FLOAT_EQ(view->zfArray().at(0).plateZF, -10.0f / 1800);
    EXPECT_FLOAT_EQ(view->zfArray().at(2).stockZF, 0);
    // Entry 3 is point 24, whose previous price is the 0 at point 23. The gain is set to 0 where
    // it would otherwise divide by zero.
    EXPECT_FLOAT_EQ(view->zfArray().at(3).stockZF, 0);

    // A suspended day: the sector sets the axis; the stock has no point there.
    QList<AttentionTrendListItem> gap = stock.mid(0, 24);
    // The first 24 points end on 03/24, and removing index 22 takes out 03/23. Index 22 is then
    // 03/24, whose zero price is replaced by 1230.
    gap.removeAt(22);
    gap[22].price = 1230;
    view->setZFValue(gap, plate);
    EXPECT_FALSE(view->stockIsReference(gap, plate));
    QList<bool> has;
    for (const AttenZFItem& item : view->zfArray())
        has.append(item.isNOZF);
    // The axis holds the sector's 03/22 to 03/26. The stock has 03/22 and 03/24 only: 03/23 was
    // removed, and its series stops before the last two days.
    EXPECT_EQ(has, (QList<bool>{true, false, true, false, false}));

    // The whole period, and a gain of +12 % drawn one point above the top.
    engine()->attentionPlantName = QStringLiteral("银行板块");
    // The price stays at 1000 until the last point's 1120, a gain of 0.12, which lies outside the
    // scale of -10 % to +10 %. Eight points give seven gains, because the first has no day before
    // it.
    stock = trend(8, [](int) { return 1; }, [](int i) { return i == 7 ? 1120 : 1000; });
    plate = trend(8, [](int) { return 1; }, [](int i) { return 2000 + 3 * i; });
    engine()->stockAttentionTrendList = stock;
    engine()->plantAttentionTrendList = plate;
    view->setDspType(26);
    ASSERT_EQ(view->zfArray().size(), 7);
    EXPECT_NEAR(view->zfArray().last().stockZF, 0.12, 1e-6);
    const RectF m = view->rtMin();
    // The value is held at one unit above the band. Drawn to scale, 0.12 would lie a tenth of the
    // band's height above the top: 0.02 over a span of 0.2.
    EXPECT_EQ(int(Util::mappingAsixYValue(0.1f, -0.1f, 0.12f, float(m.y() + 2), float(m.y() + m.height() - 3))),
              int(m.y() + 1));
    const QImage image = paint(*view);
    saveScreenshot(image, QStringLiteral("features_attention_gain"));
    EXPECT_EQ(view->leftLabel()->text(), QStringLiteral("银行板块"));
    // The axis names the first and last gain, so it starts at 03/02; 03/01 serves only as the base
    // for the first gain.
    EXPECT_EQ(textsIn(view->rtBottomInfo()), strs({"03/02", "03/08"}));
    EXPECT_NE(find(QStringLiteral("涨幅对比")), nullptr);
    EXPECT_NE(find(QStringLiteral("-10%")), nullptr);
}

TEST_F(AttentionViewsTest, HeaderStripBeforeAndAfterAnAnswer)
{
    auto* view = new AttentionStockInfoView(RectF(0, 0, 320, 110), nullptr);
    window->addSubview(view);
    paint(*view);
    // Only the three captions are drawn before an answer. The name and code are separate labels
    // and are checked through their own text.
    EXPECT_EQ(allTexts(), strs({"排名", "关注度", "价格(元)"}));
    EXPECT_TRUE(view->labelName()->text().isEmpty());
    engine()->stk_code = QStringLiteral("SH600000");
    engine()->stk_name = QStringLiteral("浦发银行");
    engine()->attenSortId = 17;
    engine()->attenBitStock = 2;
    engine()->stockAttentionTrendList = trend(3, [](int i) { return 500 + i; }, [](int) { return 1023; });
    // The view takes the rank, name, code and trend from the engine, so all of these must be set
    // before this call.
    view->responseAttentionTrendStock();
    QImage image = view->renderToImage();
    paint(*view);
    EXPECT_EQ(view->labelName()->text(), QStringLiteral("浦发银行"));
    EXPECT_EQ(view->labelCode()->text(), QStringLiteral("SH600000"));
    EXPECT_EQ(textsIn(view->rtDetailDynamic()).first(), QStringLiteral("17"));
    EXPECT_EQ(textsIn(view->rtDetailDynamic()).size(), 3);
    saveScreenshot(image, QStringLiteral("features_attention_header"));
    view->clearViewData();
    paint(*view);
    // Clearing brings back the state before the answer: the captions remain and the values are
    // gone.
    EXPECT_EQ(allTexts().size(), 3);
    EXPECT_TRUE(view->labelCode()->text().isEmpty());
}

} // namespace

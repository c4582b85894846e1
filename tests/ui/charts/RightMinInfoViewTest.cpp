// The right-hand quote panel: the title band and geometry, the order-book
// displays (bid/ask levels, ticks, Hong Kong), the field displays (handicap,
// index, futures, option) by the texts drawn and their places, the records
// that promise more levels than they hold, and the tap report.

#include "ui/charts/RightMinInfoView.h"

#include "platform/ui/Fonts.h"
#include "platform/ui/Text.h"
#include "ui/shell/UtilView.h"
#include "util/Util.h"

#include "ChartTestSupport.h"

#include <QtCore/QMap>

using namespace charttest;

namespace {

// Drives a quote panel with hand-made records and checks the text calls and pixels each display
// produces. A test passes its records to the panel's setters, paints through draw(), which selects
// the display and starts a fresh list of texts, and then sorts the texts by alignment or
// rectangle. Geometry is read after a painting, because the client rectangle depends on the
// display. Taps need a real window and a delegate: this recorder keeps one entry per report in
// three parallel lists, so equal indexes belong to the same tap.
class InfoTapRecorder : public RightMinInfoViewDelegate {
public:
    void RightMinvInfoViewClick(RightMinInfoView* view, int dspType, const PointF& location) override
    {
        views << view;
        types << dspType;
        points << location;
    }
    QList<RightMinInfoView*> views;
    QList<int> types;
    QList<PointF> points;
};

// Holds a panel 100 wide and 300 high with a static and a dynamic record ready to use. SetUp fills
// the records but does not give them to the panel, so each test decides which ones are present. A
// test may change stat or dyn first, and passes the record to its setter again after a later
// change.
class RightMinInfoViewTest : public ChartTest {
protected:
    void SetUp() override
    {
        ChartTest::SetUp();
        panel.reset(new RightMinInfoView(RectF(0, 0, 100, 300), nullptr));
        stat.code = QStringLiteral("SH600000");
        stat.name = QStringLiteral("浦发银行");
        stat.type = 1;
        stat.median = 2;
        stat.lastclose = 1023;
        stat.stopprice = 1125;
        stat.stopfall = 921;
        dyn.newprice = 1025;
        dyn.openprice = 1020;
        dyn.highprice = 1031;
        dyn.lowprice = 1018;
        dyn.volume = 312450;
        dyn.avgprice = 1024;
        dyn.ratio = 123;
    }
    // A book of ten levels 1030 ... 1021 (asks farthest first, then bids).
    static BuySellData tenLevels()
    {
        // The middle pair is what the tests lean on: item 4 is the best ask, 1026 with volume 500,
        // and item 5 the best bid, 1025 with volume 600. With the close at 1023 the book has
        // prices on both sides of it, so both colours occur.
        BuySellData book;
        book.lastclose = 1023;
        book.count = 10;
        for (int i = 0; i < 10; ++i) {
            BuySellItem item;
            item.price = 1030 - i;
            item.vol = 100 * (i + 1);
            // The close is set on each item as well as on the book.
            item.setBookLastclose(1023);
            book.buysellitem.append(item);
        }
        return book;
    }
    // Draws the panel in a display and returns the texts drawn.
    QImage draw(int type)
    {
        // The display has to be chosen before painting, since it decides the client rectangle and
        // which rows are drawn. Clearing texts here lets a test call draw() repeatedly without
        // mixing the results.
        panel->dspType = type;
        texts.clear();
        return paint(*panel);
    }
    // Alignment is what tells a value from its label. In the bid/ask display only the volumes are
    // right-aligned, so the prices there have to be looked up by their text.
    QStringList values() const { return textsAligned(TextAlignment::Right); }
    QStringList labels() const { return textsAligned(TextAlignment::Left); }
    std::unique_ptr<RightMinInfoView> panel;
    SecurityStatic stat;
    SecurityDynamic dyn;
};

TEST_F(RightMinInfoViewTest, StartsInDisplayZeroWithTheTitleBandAndTenRows)
{
    const int titleHeight = int(UtilView::GetSysFontHeight() * 1.3);
    EXPECT_EQ(panel->titleHeight, titleHeight);
    EXPECT_EQ(panel->dspType, 0);
    EXPECT_EQ(panel->fontsize(), 15);
    draw(0);
    EXPECT_EQ(panel->rtclient(), RectF(0, titleHeight, 100, 300 - titleHeight));
    const float h = 300 - titleHeight;
    // Every row height divides the same client height: 10 rows for the book, 13 for the handicap
    // fields, and 12 for the ticks once their header line is taken off.
    EXPECT_FLOAT_EQ(panel->getBSVRowHeight(), h / 10);
    EXPECT_FLOAT_EQ(panel->getBSDetailHeadHeight(), UtilView::GetSysFontHeight() + 2);
    EXPECT_FLOAT_EQ(panel->getBSdetailVRowHeight(), (h - panel->getBSDetailHeadHeight()) / 12);
    EXPECT_FLOAT_EQ(panel->getBSVOneColWidth(), 14);
    EXPECT_FLOAT_EQ(panel->getRowHeight(1), h / 13);
    EXPECT_EQ(panel->calcBSDetailVCanDrawCount(panel->rtclient()), 12);

    // Displays 3, 4 and 5 have no band.
    draw(3);
    EXPECT_EQ(panel->rtclient(), RectF(0, 0, 100, 300));
}

TEST_F(RightMinInfoViewTest, NewPanelShowsTenLevelLabelsAroundTheMiddleLine)
{
    // No record has been set, so these labels do not depend on data. They are drawn in pairs from
    // the middle outwards, which is why asks and bids alternate in the list.
    const QImage image = draw(0);
    EXPECT_EQ(labels(), (QStringList{QStringLiteral("卖一"), QStringLiteral("买一"), QStringLiteral("卖二"),
                                     QStringLiteral("买二"), QStringLiteral("卖三"), QStringLiteral("买三"),
                                     QStringLiteral("卖四"), QStringLiteral("买四"), QStringLiteral("卖五"),
                                     QStringLiteral("买五")}));
    const RectF client = panel->rtclient();
    const qreal m = client.y() + client.height() / 2;
    const qreal row = panel->getBSVRowHeight();
    EXPECT_EQ(textCall(QStringLiteral("卖一"))->rect, RectF(0, m - row, 30, row));
    EXPECT_EQ(textCall(QStringLiteral("买一"))->rect, RectF(0, m, 30, row));
    // Ask n starts n rows above the middle and bid n starts n - 1 rows below it, so the fifth ask
    // fills the top row of the client area.
    EXPECT_EQ(textCall(QStringLiteral("卖五"))->rect.y(), m - 5 * row);
    EXPECT_EQ(textCall(QStringLiteral("卖一"))->color.rgba(), QColor::fromRgbF(0.75f, 0.75f, 0.75f).rgba());
    EXPECT_EQ(textCall(QStringLiteral("卖一"))->fontsize, 14);
    EXPECT_TRUE(lit(image, 50, int(m), 20));  // the middle line
}

TEST_F(RightMinInfoViewTest, BidAskValuesPutTheBestAskAboveAndTheBestBidBelowTheMiddle)
{
    const BuySellData book = tenLevels();
    panel->setBuySellData(&book);
    panel->setStaticData(&stat);
    draw(0);
    const RectF client = panel->rtclient();
    const qreal m = client.y() + client.height() / 2;
    const qreal row = panel->getBSVRowHeight();
    const ChartText::Call* bestAsk = textCall(QStringLiteral("10.26"));
    const ChartText::Call* bestBid = textCall(QStringLiteral("10.25"));
    ASSERT_TRUE(bestAsk && bestBid) << drawnTexts().join(u' ').toStdString();
    // The price column starts at 14 * 2.2 = 30.8, just past the 30 wide label, and is 100 - 28 - 4
    // = 68 wide.
    EXPECT_EQ(bestAsk->rect, RectF(14 * 2.2, m - row, 100 - 2 * 14 - 4, row));
    EXPECT_EQ(bestBid->rect.y(), m);
    // The asks are stored farthest first, so item 0 at 10.30 lands in the top row and item 9 at
    // 10.21 in the bottom one.
    EXPECT_EQ(textCall(QStringLiteral("10.30"))->rect.y(), m - 5 * row);
    EXPECT_EQ(textCall(QStringLiteral("10.21"))->rect.y(), m + 4 * row);
    // Prices against the book's close, volumes right-aligned in dim yellow.
    EXPECT_EQ(bestAsk->color.rgba(), QColor(Qt::red).rgba());
    EXPECT_EQ(textCall(QStringLiteral("10.21"))->color.rgba(), QColor(Qt::green).rgba());
    // 500 is the volume of item 4, so it must share the row of the best ask.
    const ChartText::Call* volume = textCall(QStringLiteral("500"));
    ASSERT_TRUE(volume);
    EXPECT_EQ(volume->alignment, TextAlignment::Right);
    EXPECT_EQ(volume->rect.y(), m - row);
    saveScreenshot(paint(*panel), QStringLiteral("quote_panel_0_bid_ask"));
}

TEST_F(RightMinInfoViewTest, BookValuesNeedTwoLevelsAndStayWithinTheItemsHeld)
{
    BuySellData book = tenLevels();
    // All ten items are still held; the count alone is too small to give one level on each side,
    // and that keeps the values away.
    book.count = 1;
    panel->setBuySellData(&book);
    draw(0);
    EXPECT_TRUE(values().isEmpty());

    // A record that counts ten levels but holds four: the rows whose items
    // are there, nothing else.
    book = tenLevels();
    book.buysellitem.resize(4);
    panel->setBuySellData(&book);
    panel->setStaticData(&stat);
    draw(0);
    // The split between asks and bids follows the count of ten, not the four items held. Items 0
    // to 3 are therefore asks five to two, drawn from the middle outwards, and the best ask and
    // all bids stay empty.
    EXPECT_EQ(values(), (QStringList{QStringLiteral("400"), QStringLiteral("300"), QStringLiteral("200"),
                                     QStringLiteral("100")}));

    // More levels than label rows are not drawn below the panel.
    book = tenLevels();
    // Four more items make the book hold all 14 levels it counts, so it is the number of rows that
    // must stop the drawing. Seven levels a side would need two rows more than the five below the
    // middle.
    for (int i = 0; i < 4; ++i)
        book.buysellitem.append(book.buysellitem.first());
    book.count = 14;
    panel->setBuySellData(&book);
    draw(0);
    // The small excess over 300 allows for rounding in the sum of y and height.
    for (const ChartText::Call& call : texts)
        EXPECT_LE(call.rect.y() + call.rect.height(), 300.01) << call.text.toStdString();
}

TEST_F(RightMinInfoViewTest, TickDisplayShowsTheLastTicksThatFit)
{
    QList<SecurityMinDataItem> ticks;
    for (int i = 0; i < 30; ++i) {
        SecurityMinDataItem tick;
        // The time is hour and minute in one number, so 1000 + i is drawn as 10:00 up to 10:29.
        tick.dtime = 1000 + i;
        tick.price = 1020 + i % 5;
        tick.volume = 10 + i;
        ticks.append(tick);
    }
    panel->setPriceVolData(&ticks);
    panel->setStaticData(&stat);
    draw(2);
    const RectF client = panel->rtclient();
    const qreal head = panel->getBSDetailHeadHeight();
    const qreal row = panel->getBSdetailVRowHeight();
    QStringList times;
    for (const ChartText::Call& call : texts) {
        // The time column is picked out by its width of 40.
        if (call.rect.width() == 40)
            times << call.text;
    }
    QStringList expected;
    // Twelve rows fit, so of 30 ticks the last twelve, 18 to 29, are shown, oldest at the top.
    for (int i = 18; i < 30; ++i)
        expected << QStringLiteral("10:%1").arg(i, 2, 10, QLatin1Char('0'));
    EXPECT_EQ(times, expected);
    EXPECT_DOUBLE_EQ(textCall(QStringLiteral("10:18"))->rect.y(), client.y() + head);
    EXPECT_DOUBLE_EQ(textCall(QStringLiteral("10:29"))->rect.y(), client.y() + head + 11 * row);
    // What the 40 wide time column leaves is halved and cut: (100 - 40 - 1) * 0.5 = 29.5 gives 29.
    // The volume cell is then 24 wide and starts at 38 + 29 + 7 = 74.
    const int hw = int((100 - 40 - 1) * 0.5);
    // The last tick has volume 10 + 29 = 39 and stands in the twelfth row.
    const ChartText::Call* volume = textCall(QStringLiteral("39"));
    ASSERT_TRUE(volume);
    EXPECT_EQ(volume->rect, RectF(38 + hw + 7, client.y() + head + 11 * row, hw - 5, row));
    // The header.
    EXPECT_TRUE(textCall(QStringLiteral("时")) && textCall(QStringLiteral("时"))->bold);
    EXPECT_EQ(textCall(QStringLiteral("价"))->rect.x(), head * 0.5 + 100.0 / 3);
    saveScreenshot(paint(*panel), QStringLiteral("quote_panel_2_ticks"));

    // With fewer ticks than rows the list starts at the top under the header and leaves the rows
    // below empty, rather than lining up with the bottom.
    ticks.resize(5);
    panel->setPriceVolData(&ticks);
    draw(2);
    EXPECT_DOUBLE_EQ(textCall(QStringLiteral("10:00"))->rect.y(), client.y() + head);
    EXPECT_DOUBLE_EQ(textCall(QStringLiteral("10:04"))->rect.y(), client.y() + head + 4 * row);
}

TEST_F(RightMinInfoViewTest, HongKongDisplayShrinksLongVolumesToAFloor)
{
    stat.type = 3;
    // Three decimals turn the same book prices into other texts: 1026 is now 1.026 instead of
    // 10.26.
    stat.median = 3;
    BuySellData book = tenLevels();
    panel->setBuySellData(&book);
    panel->setStaticData(&stat);
    QList<SecurityMinDataItem> ticks;
    // A short, a long and a very long volume, so that the fitting is tried with and without the
    // need to shrink.
    for (const int volume : {12, 123456, 999999999}) {
        SecurityMinDataItem tick;
        tick.dtime = 1501;
        tick.price = 301400;
        tick.volume = volume;
        ticks.append(tick);
    }
    panel->setPriceVolData(&ticks);
    draw(7);
    // The best ask and bid in the first two rows.
    const qreal r = int(panel->getBSVRowHeight());
    const RectF client = panel->rtclient();
    EXPECT_EQ(textCall(QStringLiteral("1.026"))->rect.y(), client.y());
    EXPECT_EQ(textCall(QStringLiteral("1.025"))->rect.y(), client.y() + r);
    const int hw = int((100 - 40 - 1) * 0.5);
    // Volumes are recognised by their cell width of 24. The map is keyed by text, so the three
    // volumes must give three different texts for the count below to hold.
    QMap<QString, int> sizes;
    for (const ChartText::Call& call : texts) {
        if (call.rect.width() == hw - 5)
            sizes[call.text] = call.fontsize;
    }
    ASSERT_EQ(sizes.size(), 3) << drawnTexts().join(u' ').toStdString();
    const auto width = [](const QString& text, int size) {
        return TextDrawing::sizeOfLine(text, Fonts::fontWithName(QStringLiteral("Arial"), size)).width();
    };
    for (auto it = sizes.cbegin(); it != sizes.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        const int size = it.value();
        EXPECT_LE(size, 14);
        EXPECT_GE(size, RightMinInfoView::kMinVolumeFontSize);
        // Shrinking must stop at the largest size that fits: if a text is smaller than 14, one
        // size more would have been too wide.
        if (size < 14) {
            EXPECT_GT(width(it.key(), size + 1), hw - 5);
        }
        // Above the floor the text has to fit its cell. At the floor it may still be too wide, so
        // nothing is asked of it there.
        if (size > RightMinInfoView::kMinVolumeFontSize) {
            EXPECT_LE(width(it.key(), size), hw - 5);
        }
    }
    EXPECT_EQ(sizes.value(QStringLiteral("12")), 14);
    EXPECT_LT(sizes.value(Util::FormatVolumeNoUnit(123456)), 14);
    saveScreenshot(paint(*panel), QStringLiteral("quote_panel_7_hong_kong"));
}

TEST_F(RightMinInfoViewTest, HandicapDisplayNeedsBothQuotesForItsValues)
{
    // The dynamic record alone already holds most of the figures, yet no value may appear until
    // the static record is there too.
    panel->setDynamicData(&dyn);
    const QImage labelsOnly = draw(1);
    EXPECT_EQ(labels().size(), 13);
    EXPECT_TRUE(values().isEmpty());
    EXPECT_EQ(labels().first(), QStringLiteral("最新:"));
    EXPECT_EQ(labels().last(), QStringLiteral("昨收:"));
    const RectF client = panel->rtclient();
    const qreal rh = panel->getPanRowHeight();
    EXPECT_TRUE(lit(labelsOnly, 60, int(client.y() + 6 * rh), 20));   // dashed lines
    EXPECT_TRUE(lit(labelsOnly, 60, int(client.y() + 10 * rh), 20));

    panel->setStaticData(&stat);
    draw(1);
    const QStringList v = values();
    ASSERT_EQ(v.size(), 13);
    EXPECT_EQ(v[0], QStringLiteral("10.25"));
    // Indexes follow the rows from the top: row 10 is the day's high of 1031.
    EXPECT_EQ(v[10], QStringLiteral("10.31"));
    EXPECT_EQ(v[12], QStringLiteral("10.23"));  // the static record's close
    const ChartText::Call* last = textCall(QStringLiteral("10.25"));
    EXPECT_EQ(last->rect.y(), client.y());
    // The values end 2 short of the panel's right edge.
    EXPECT_EQ(last->rect.right(), 100 - 2);
    // Red because 10.25 is above the close of 10.23.
    EXPECT_EQ(last->color.rgba(), QColor(Qt::red).rgba());
    saveScreenshot(paint(*panel), QStringLiteral("quote_panel_1_handicap"));
}

TEST_F(RightMinInfoViewTest, IndexDisplayShowsBreadthRowsOnlyWithTheBreadthRecord)
{
    stat.type = 0;
    stat.code = QStringLiteral("SH000001");
    stat.lastclose = 303456;
    dyn.newprice = 305012;
    dyn.highprice = 305800;
    dyn.lowprice = 302100;
    panel->setStaticData(&stat);
    panel->setDynamicData(&dyn);
    draw(3);
    // Without the breadth record its rows lose their labels as well as their values, unlike the
    // handicap display, which keeps all its labels.
    EXPECT_EQ(labels().size(), 6);
    EXPECT_EQ(values().size(), 6);

    UpDownInfo breadth;
    breadth.uprise = 812;
    breadth.pin = 96;
    breadth.downfall = 402;
    breadth.ave = 1234;
    breadth.qave = 1456;
    breadth.marketamount = 2345;
    breadth.qmarketamount = 3456;
    panel->setUpDownInfoData(&breadth);
    // The breadth record adds seven rows. The counts of rising, unchanged and falling issues are
    // the last three, at indexes 10 to 12.
    const QImage image = draw(3);
    EXPECT_EQ(labels().size(), 13);
    ASSERT_EQ(values().size(), 13);
    EXPECT_EQ(values()[10], breadth.getUpRiseString());
    EXPECT_EQ(values()[12], breadth.getDownFallString());
    const qreal rh = panel->getPanRowHeight();
    const ChartText::Call* downLabel = textCall(QStringLiteral("下跌:"));
    ASSERT_TRUE(downLabel);
    // Row 12 is measured from 0, not from the title height, because this display has no band.
    EXPECT_EQ(downLabel->rect, RectF(0, 12 * rh, 99, rh));
    saveScreenshot(image, QStringLiteral("quote_panel_3_index"));
}

TEST_F(RightMinInfoViewTest, FuturesDisplaysTakeTheMiddleLevelsAndSwitchOnlyTheLowerRows)
{
    stat.type = 8;
    stat.code = QStringLiteral("SF IF2403");
    // For futures the settlement price travels in totalequity, and zero means there is none.
    stat.totalequity = 0;
    // The count places the best ask at num / 2 - 1 = 4 and the best bid at num / 2 = 5. Item 4
    // gets volume 0 to show that an empty level prints dashes while its price stays.
    dyn.num = 10;
    for (int i = 0; i < 10; ++i)
        dyn.buysellitems.append(SecurityDynamicItem{1030 - i, i == 4 ? 0 : 10 * (i + 1)});
    panel->setStaticData(&stat);
    panel->setDynamicData(&dyn);
    draw(4);
    const QStringList four = values();
    // Six values belong to the upper rows, which displays 4 and 5 share, and nine to the rows that
    // differ.
    ASSERT_EQ(four.size(), 6 + 9);
    EXPECT_EQ(four[0], Util::FormatPrice(1026, Util::GetLenCount(8), 2));  // item 4: the best ask
    EXPECT_EQ(four[1], QStringLiteral("--"));                              // its volume 0
    EXPECT_EQ(four[2], Util::FormatPrice(1025, Util::GetLenCount(8), 2));  // item 5: the best bid
    EXPECT_EQ(four[3], QStringLiteral("60"));
    // Without a settlement price the levels colour against the close.
    EXPECT_EQ(texts[0].text, QStringLiteral("卖出"));
    const qreal rh = panel->getFuturesRowHeight();
    ASSERT_TRUE(callAligned(four[0], TextAlignment::Right));
    // The ask of 1026 is above the close of 1023, hence red; the same price turns green further
    // down, once it is measured against 1028.
    EXPECT_EQ(callAligned(four[0], TextAlignment::Right)->color.rgba(), QColor(Qt::red).rgba());
    EXPECT_TRUE(labels().contains(QStringLiteral("前结")));
    // Kept now because the next draw() clears the recorded texts.
    const QStringList fourLabels = labels();
    saveScreenshot(paint(*panel), QStringLiteral("quote_panel_4_futures"));

    draw(5);
    const QStringList five = values();
    ASSERT_EQ(five.size(), 15);
    // The first six values and first four labels must not change with the display; only what
    // follows them may.
    EXPECT_EQ(five.mid(0, 6), four.mid(0, 6));
    EXPECT_NE(five.mid(6), four.mid(6));
    EXPECT_EQ(labels().mid(0, 4), fourLabels.mid(0, 4));
    EXPECT_TRUE(labels().contains(QStringLiteral("跌停")));
    EXPECT_FALSE(labels().contains(QStringLiteral("前结")));
    const ChartText::Call* limitDown = textCall(QStringLiteral("跌停"));
    EXPECT_DOUBLE_EQ(limitDown->rect.y(), 14 * rh);
    saveScreenshot(paint(*panel), QStringLiteral("quote_panel_5_futures"));

    // With a settlement price of 10.28 the same ask is below it.
    stat.totalequity = 1028;
    panel->setStaticData(&stat);
    draw(4);
    ASSERT_TRUE(callAligned(four[0], TextAlignment::Right));
    EXPECT_EQ(callAligned(four[0], TextAlignment::Right)->color.rgba(), QColor(Qt::green).rgba());
}

TEST_F(RightMinInfoViewTest, FuturesLevelsOutsideTheItemsHeldShowZeros)
{
    stat.type = 8;
    panel->setStaticData(&stat);
    // Three ways for the middle pair to be out of reach: a count of ten with three items, so that
    // 4 and 5 are not there; a negative count; and a single level, which makes no pair.
    const struct {
        int num;
        int items;
    } cases[] = {{10, 3}, {-4, 10}, {1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.num);
        // A fresh copy for each case, so that the items of one case do not pile up in the next.
        SecurityDynamic d = dyn;
        d.num = c.num;
        for (int i = 0; i < c.items; ++i)
            d.buysellitems.append(SecurityDynamicItem{1030 - i, 10});
        panel->setDynamicData(&d);
        draw(4);
        const QStringList v = values();
        ASSERT_GE(v.size(), 4);
        // A missing level shows a formatted zero as its price and dashes as its volume, and the
        // rows themselves stay.
        EXPECT_EQ(v[0], Util::FormatPrice(0, Util::GetLenCount(8), 2));
        EXPECT_EQ(v[1], QStringLiteral("--"));
        EXPECT_EQ(v[3], QStringLiteral("--"));
    }
}

TEST_F(RightMinInfoViewTest, OptionDisplayShowsTheIntrinsicValueInItsRow)
{
    OptionList option;
    // The time value and the intrinsic value differ on purpose, so that showing one in the other's
    // row is noticed.
    option.timeValue = 1234;
    option.timeValueBit = 4;
    option.internalValue = 987;
    option.internalValueBit = 4;
    option.priceSensitivity = 5123;
    option.priceSensitivityBit = 4;
    option.executeDay = 12;
    panel->setOptionData(&option);
    const QImage labelsAndOption = draw(6);
    EXPECT_EQ(labels().size(), 13);
    EXPECT_EQ(labels()[11], QStringLiteral("内在价值"));
    const QStringList v = values();
    ASSERT_EQ(v.size(), 5);  // only the option's own rows without quotes
    // Without quotes the values are fewer than the labels, so index 3 here is not row 3: the
    // intrinsic value belongs to the label at index 11, and its y is checked against that row.
    EXPECT_EQ(v[3], option.getInternalValueString());
    EXPECT_NE(v[3], option.getTimeValueString());
    const qreal rh = panel->getOptionRowHeight();
    const RectF client = panel->rtclient();
    ASSERT_TRUE(callAligned(v[3], TextAlignment::Right));
    EXPECT_EQ(callAligned(v[3], TextAlignment::Right)->rect.y(), client.y() + 11 * rh);
    EXPECT_EQ(callAligned(v[3], TextAlignment::Right)->rect.right(), 100);
    panel->setStaticData(&stat);
    panel->setDynamicData(&dyn);
    draw(6);
    // With both quotes present all 13 rows have a value.
    EXPECT_EQ(values().size(), 13);
    saveScreenshot(paint(*panel), QStringLiteral("quote_panel_6_option"));
}

TEST_F(RightMinInfoViewTest, LongValuesNeverRunIntoTheirLabels)
{
    // The widest values each field display shows, in a panel as narrow as
    // the detail screen's.
    stat.type = 1;
    stat.lastclose = 999999;
    stat.stopprice = 999999;
    stat.stopfall = 888888;
    dyn.newprice = 999999;
    dyn.avgprice = 999999;
    dyn.highprice = 999999;
    dyn.lowprice = 888888;
    dyn.volume = 987654321;
    dyn.curvol = 98765432;
    dyn.total = 987654321;
    UpDownInfo breadth;
    breadth.uprise = 1888;
    breadth.pin = 1888;
    breadth.downfall = 1888;
    breadth.ave = 999999;
    breadth.qave = 999999;
    breadth.marketamount = 99999999;
    breadth.qmarketamount = 99999999;
    OptionList option;
    option.internalValue = 991234;
    option.internalValueBit = 4;
    option.timeValue = 991234;
    option.timeValueBit = 4;
    option.priceSensitivity = 995123;
    option.priceSensitivityBit = 4;
    option.premiumRate = 99999;
    option.premiumRateBit = 2;
    option.impliedVolatility = 99999;
    option.impliedVolatilityBit = 2;
    option.executeDay = 365;
    panel->setStaticData(&stat);
    panel->setDynamicData(&dyn);
    panel->setUpDownInfoData(&breadth);
    panel->setOptionData(&option);
    for (const int type : {1, 3, 4, 5, 6}) {
        SCOPED_TRACE(type);
        draw(type);
        // Counts the label and value pairs compared, so that a display which drew nothing, or put
        // its labels on other heights, cannot pass unnoticed.
        int pairs = 0;
        for (const ChartText::Call& v : texts) {
            if (v.alignment != TextAlignment::Right)
                continue;
            SCOPED_TRACE(v.text.toStdString());
            // Whole at the size it is drawn in.
            EXPECT_LE(ChartText::width(v.bold, v.fontsize, v.text), v.rect.width());
            EXPECT_GE(v.fontsize, RightMinInfoView::kMinVolumeFontSize);
            // The extent of the text itself is compared, because a label's rectangle can span
            // nearly the whole row and would overlap the value's even when the words stand well
            // apart.
            const RectF valueInk = ChartText::inkRect(v.bold, v.fontsize, v.vcenter, v.text, v.rect, v.alignment);
            for (const ChartText::Call& l : texts) {
                // A label belongs to a value when both rectangles have exactly the same y.
                if (l.alignment != TextAlignment::Left || l.rect.y() != v.rect.y())
                    continue;
                ++pairs;
                const qreal labelEnd = l.rect.x() + ChartText::width(l.bold, l.fontsize, l.text);
                EXPECT_LT(labelEnd, valueInk.x()) << l.text.toStdString();
            }
        }
        EXPECT_GE(pairs, 6);
    }
    draw(6);
    saveScreenshot(paint(*panel), QStringLiteral("quote_panel_6_option_long"));
    draw(3);
    saveScreenshot(paint(*panel), QStringLiteral("quote_panel_3_index_long"));
}

TEST_F(RightMinInfoViewTest, ClearViewDataLeavesLabelsOnlyAndResetReturnsToTheBidAskDisplay)
{
    const BuySellData book = tenLevels();
    panel->setBuySellData(&book);
    panel->setStaticData(&stat);
    panel->setDynamicData(&dyn);
    // Clearing drops the records but is not expected to touch the display; returning to display 0
    // is checked separately through reset().
    panel->clearViewData();
    EXPECT_FALSE(panel->buySellData());
    EXPECT_FALSE(panel->staticData());
    draw(1);
    EXPECT_TRUE(values().isEmpty());

    panel->dspType = 3;
    panel->reset();
    EXPECT_EQ(panel->dspType, 0);
    // The band shows in the client rectangle after a painting in the new display.
    paint(*panel);
    EXPECT_EQ(panel->rtclient().y(), panel->titleHeight);
}

TEST_F(RightMinInfoViewTest, TapBelowTheTitleBandIsReportedWithTheDisplay)
{
    Window* window = makeWindow();
    // Placed 40 down in the window, so that a location given in window coordinates would differ
    // from one in the panel's own.
    auto* shown = new RightMinInfoView(RectF(0, 40, 100, 300), nullptr);
    window->addSubview(shown);
    InfoTapRecorder recorder;
    shown->setDelegate(&recorder);
    shown->dspType = 2;
    // Lets pending work finish before the first tap is sent.
    uitest::drain();
    uitest::Finger finger;
    finger.tap(uitest::screenPoint(shown, PointF(50, 10)));  // in the band
    EXPECT_TRUE(recorder.types.isEmpty());
    finger.tap(uitest::screenPoint(shown, PointF(50, 120)));
    ASSERT_EQ(recorder.types.size(), 1);
    EXPECT_EQ(recorder.types.first(), 2);
    EXPECT_EQ(recorder.views.first(), shown);
    // The location comes back in the panel's coordinates: 120 as tapped, not 160 with the panel's
    // offset added. The half unit allows for rounding on the way through the screen.
    EXPECT_NEAR(recorder.points.first().x(), 50, 0.5);
    EXPECT_NEAR(recorder.points.first().y(), 120, 0.5);
    // With no delegate the panel must accept the same tap and report nothing, so the recorder
    // stays at one entry.
    shown->setDelegate(nullptr);
    finger.tap(uitest::screenPoint(shown, PointF(50, 120)));
    EXPECT_EQ(recorder.types.size(), 1);
}

} // namespace

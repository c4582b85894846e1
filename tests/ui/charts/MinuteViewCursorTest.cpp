// The minute chart's touch cursor: the minute under a point, the bars and
// the value panel a finger brings up (the panel on the far side, its rows
// by security type), the auto-hide after the last lift, the keys, and the
// information-mine marker's place.

#include "ui/charts/MinuteView.h"

#include "platform/Clock.h"
#include "platform/Timer.h"
#include "platform/ui/UiColor.h"
#include "ui/shell/UtilView.h"
#include "ui/widgets/FloatPanel.h"
#include "ui/widgets/cursorView.h"

#include "ChartTestSupport.h"

#include <QtTest/QTest>

using namespace charttest;

namespace {

// Sends touches and keys to a portrait minute chart in a window and checks the selected minute,
// the two cursor bars and the value panel. A press or move turns the point into a minute index,
// which places the bars and fills the panel; lifting the finger arms a timer that hides them all.
// The fake clock drives that timer, so tests step over its three seconds with advance().
// stockDay() must come before any touch that is to select a minute, since without a static quote
// no point maps to one.
class MinuteViewCursorTest : public ChartTest {
protected:
    void SetUp() override
    {
        ChartTest::SetUp();
        clock = std::make_unique<FakeClock>();
        window = makeWindow();
        chart = new MinuteView(RectF(0, 0, 220, 300), nullptr);
        window->addSubview(chart);
        uitest::drain();
    }
    void TearDown() override
    {
        clock.reset();
        ChartTest::TearDown();
    }
    void stockDay(int points, int type = 1)
    {
        setStatic(QStringLiteral("SH600000"), QStringLiteral("浦发银行"), type, 1, 2, 1000);
        setDynamic(1010, 1020, 980, 31245);
        setMinutes(wave(points, 1000, 19));
        chart->reCalcData();
    }
    // The middle of minute i along the x axis (N = 241, width 220).
    static qreal minuteX(int i) { return 1 + (i + 0.5) * 220.0 / 241; }
    // Each event gets a later timestamp than the one before. This counter is separate from the
    // fake clock: sending events does not bring the auto-hide any closer.
    void press(qreal x, qreal y = 100) { finger.press(uitest::screenPoint(chart, PointF(x, y)), now += 10); }
    void move(qreal x, qreal y = 100) { finger.move(uitest::screenPoint(chart, PointF(x, y)), now += 10); }
    void release(qreal x, qreal y = 100) { finger.release(uitest::screenPoint(chart, PointF(x, y)), now += 10); }
    void tap(qreal x)
    {
        press(x);
        release(x);
    }
    // Gives each row as title=value in display order, and an empty list if there is no panel yet.
    QStringList panelRows() const
    {
        QStringList rows;
        if (FloatPanel* panel = chart->floatPanel()) {
            for (const FloatItem& item : panel->items())
                rows << item.title + u'=' + item.value;
        }
        return rows;
    }
    // True needs the panel and both bars visible together; false says only that at least one of
    // them is hidden or was not created.
    bool cursorShown() const
    {
        return chart->floatPanel() && !chart->floatPanel()->isHidden() && !chart->vertCursorV()->isHidden()
            && !chart->horzCursorV()->isHidden();
    }

    std::unique_ptr<FakeClock> clock;
    Window* window = nullptr;
    MinuteView* chart = nullptr;
    uitest::Finger finger;
    quint64 now = 500000;
};

TEST_F(MinuteViewCursorTest, MinuteUnderAPoint)
{
    EXPECT_EQ(chart->caclCurSel(PointF(50, 50)), -1);  // no static quote yet
    stockDay(100);
    // With 100 minutes the valid indexes are 0 to 99. A point further right but still inside the
    // area gives 100, one past the end, while a point outside gives -1; code that uses the result
    // as an index must rule out both.
    const struct {
        qreal x, y;
        int index;
    } cases[] = {
        {minuteX(0), 10, 0},
        {minuteX(57), 250, 57},       // in the volume area
        {minuteX(99), 10, 99},
        {minuteX(150), 10, 100},      // right of the last minute: the count
        {0.5, 10, -1},                // left of the area
        {222.5, 10, -1},              // right of it (the area is a point wider)
        {minuteX(10), 300.5, -1},     // below it
    };
    for (const auto& c : cases)
        EXPECT_EQ(chart->caclCurSel(PointF(c.x, c.y)), c.index) << c.x << "," << c.y;
}

TEST_F(MinuteViewCursorTest, TouchShowsBarsAndPanelOnTheFarSide)
{
    stockDay(241);
    EXPECT_TRUE(chart->vertCursorV()->isHidden());
    const int fW = UtilView::GetSysFontWidth();
    const int fH = UtilView::GetSysFontHeight();
    const RectF min = chart->rtMin();

    press(minuteX(119));
    ASSERT_EQ(chart->selindex, 119);
    EXPECT_TRUE(cursorShown());
    EXPECT_TRUE(chart->getFloatPannelStatus());
    // Five rows plus one row height of extra room, 5 points from the right edge because minute 119
    // lies in the left half.
    EXPECT_EQ(chart->floatPanel()->frame(), RectF(min.width() - 5 - 5 * fW, 5, 5 * fW, 6 * fH));
    // Minutes are spread over 218 points starting at 1: minute 119 falls at 108.64, and half a
    // point is taken off to centre the bar, which is one point wide.
    EXPECT_DOUBLE_EQ(chart->vertCursorV()->frame().x(), 1 + 218.0 * 119 / 241 - 0.5);
    EXPECT_EQ(chart->vertCursorV()->frame().height(), min.height() + chart->rtVol().height());
    ASSERT_TRUE(chart->vertCursorV()->dataArray());
    EXPECT_EQ(chart->vertCursorV()->dataArray()->size(), 2);
    // The second segment covers the volume area: with a price area 210 high it runs from 212 to
    // 299.
    EXPECT_EQ(chart->vertCursorV()->dataArray()->at(1).rt(),
              RectF(0, min.height() + 2, 1, chart->rtVol().height() - 3));
    SecurityMinValItem& item = engine()->securityminvallist->minvallist[119];
    // The scale from 9.80 to 10.20 is mapped onto y = 210 up to 2, so a price of 10.00 would put
    // the bar at 106.
    const float y = Util::mappingAsixYValue(1020, 980, float(item.newprice), 2, 210);
    EXPECT_FLOAT_EQ(float(chart->horzCursorV()->frame().y()), y);
    EXPECT_EQ(panelRows(), (QStringList{QStringLiteral("时=") + item.getTimeString(),
                                        QStringLiteral("现=") + item.getNewPriceString(),
                                        QStringLiteral("幅=") + item.getZFStkString(),
                                        QStringLiteral("均=") + item.getAvgPriceString(),
                                        QStringLiteral("量=") + item.getXSString()}));
    EXPECT_EQ(chart->floatPanel()->items()[1].clr, toQColor(item.getNewPriceStkColor()));
    const QImage shown = window->renderToImage();
    saveScreenshot(shown.copy(0, 0, 220, 300), QStringLiteral("minute_chart_cursor"));

    // Sliding past the middle moves the panel to the left edge.
    move(minuteX(120));
    EXPECT_EQ(chart->selindex, 120);
    EXPECT_EQ(chart->floatPanel()->frame().x(), min.x() + 5);
    release(minuteX(120));
    // Lifting the finger does not hide anything by itself; that is left to the timer.
    EXPECT_TRUE(cursorShown());
}

TEST_F(MinuteViewCursorTest, NothingRightOfTheLastMinuteOfAPartialDay)
{
    stockDay(61);
    press(minuteX(100));
    // The index equals the count, so there is no minute to show: selindex is set, yet the bars and
    // the panel stay hidden.
    EXPECT_EQ(chart->selindex, 61);
    EXPECT_FALSE(chart->getFloatPannelStatus());
    EXPECT_TRUE(chart->vertCursorV()->isHidden());
    EXPECT_FALSE(chart->floatPanel() && !chart->floatPanel()->isHidden());
    release(minuteX(100));

    press(minuteX(30));
    EXPECT_TRUE(cursorShown());
    move(minuteX(90));  // off the day's end: everything hides
    EXPECT_FALSE(cursorShown());
    EXPECT_FALSE(chart->getFloatPannelStatus());
    release(minuteX(90));
}

TEST_F(MinuteViewCursorTest, CursorHidesThreeSecondsAfterTheLastLift)
{
    stockDay(241);
    tap(minuteX(40));
    EXPECT_TRUE(cursorShown());
    clock->advance(2);
    tap(minuteX(60));  // within the 3 s: the first lift's timer does nothing
    // Now 3.5 s after the first lift but only 1.5 s after the second. A first timer still in force
    // would have hidden the cursor.
    clock->advance(1.5);
    EXPECT_TRUE(cursorShown());
    EXPECT_EQ(chart->selindex, 60);
    // 3.1 s after the second lift, just past its limit.
    clock->advance(1.6);
    EXPECT_FALSE(cursorShown());
    EXPECT_EQ(chart->selindex, -1);
    EXPECT_FALSE(chart->getFloatPannelStatus());

    // A finger held down disarms the pending hide.
    tap(minuteX(70));
    clock->advance(1);
    press(minuteX(80));
    // Longer than the three seconds, so the timer of the earlier tap would have fired had the
    // press not cancelled it.
    clock->advance(5);
    EXPECT_TRUE(cursorShown());
    release(minuteX(80));
    clock->advance(3.1);
    EXPECT_FALSE(cursorShown());

    // The screens' hide without a timer acts only before any was armed.
    tap(minuteX(90));
    chart->hideCursor(nullptr);
    EXPECT_TRUE(cursorShown());
}

TEST_F(MinuteViewCursorTest, TwoFingersLeaveTheSelection)
{
    stockDay(241);
    tap(minuteX(40));
    // The touches go straight to the handlers, because the finger helper moves a single point.
    TouchSet two{Touch(), Touch()};
    chart->touchesBegan(two, TouchEvent{two, 0});
    chart->touchesMoved(two, TouchEvent{two, 0});
    EXPECT_EQ(chart->selindex, 40);
    EXPECT_TRUE(cursorShown());
}

TEST_F(MinuteViewCursorTest, PanelRowsFollowTheSecurityType)
{
    const struct {
        int type;
        int rows;
    } cases[] = {{5, 6}, {6, 5}, {0, 5}, {8, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        chart->clearViewData();  // empties the panel, rebuilt with the type's rows
        // Has to follow clearViewData(), which also empties the engine's quote and minutes.
        stockDay(241, c.type);
        tap(minuteX(10));
        ASSERT_TRUE(chart->floatPanel());
        EXPECT_EQ(chart->floatPanel()->items().size(), c.rows);
        EXPECT_EQ(chart->floatPanel()->frame().height(), (c.rows + 1) * UtilView::GetSysFontHeight());
        if (c.rows == 6) {
            EXPECT_EQ(chart->floatPanel()->items().last().title, QStringLiteral("持"));
        }
    }
}

TEST_F(MinuteViewCursorTest, ArrowKeysMoveTheSelectionAndEscapeHidesIt)
{
    stockDay(100);
    chart->setFocus();
    QTest::keyClick(chart, Qt::Key_Left);
    EXPECT_EQ(chart->selindex, 99);  // from the latest minute
    EXPECT_TRUE(cursorShown());
    QTest::keyClick(chart, Qt::Key_Left);
    EXPECT_EQ(chart->selindex, 98);
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(chart, Qt::Key_Right);
    // From 98 the first step right reaches 99, the last of 100 minutes, and the other four stay
    // there without wrapping.
    EXPECT_EQ(chart->selindex, 99);
    QTest::keyClick(chart, Qt::Key_Escape);
    EXPECT_FALSE(cursorShown());
    EXPECT_EQ(chart->selindex, -1);
}

TEST_F(MinuteViewCursorTest, InformationMarkerSitsOnTheEarlierPoint)
{
    stockDay(100);
    const RectF min = chart->rtMin();
    // The marker's scale uses the full width of 220 and starts at 0, unlike the cursor bar with
    // its 218 points starting at 1. For minute 99 that gives 90.4 here against 90.6 for the bar,
    // so the two formulas are not interchangeable.
    const float step = float(min.width()) / 241;
    const QList<SecurityMinValItem>& items = engine()->securityminvallist->minvallist;
    const struct {
        int time;
        float x;
    } cases[] = {
        {items[2].dtime, step * 1},          // the third minute: the second's x
        {1300 + 59, step * 99},              // after every minute: the last
        {items[0].dtime, 0},
        {1, 0},                              // before the first
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        engine()->infoMineTime = c.time;
        const PointF p = chart->reCalcInfoMineBtnPos(min);
        EXPECT_FLOAT_EQ(float(p.x()), c.x);
        EXPECT_EQ(p.y(), min.y() + min.height() / 2 + 2);
    }
    // A time of 0 means there is no marker, and the position is then the null point.
    engine()->infoMineTime = 0;
    EXPECT_EQ(chart->reCalcInfoMineBtnPos(min), PointF());
}

TEST_F(MinuteViewCursorTest, ClearViewDataAndResetHideTheSelection)
{
    stockDay(241);
    tap(minuteX(40));
    chart->reset();
    EXPECT_EQ(chart->selindex, -1);
    EXPECT_TRUE(chart->floatPanel()->isHidden());
    // reset() has hidden the panel, so a new tap brings the cursor back before clearViewData() is
    // tried. That call must also empty the panel's rows, not just hide it.
    tap(minuteX(40));
    chart->clearViewData();
    EXPECT_FALSE(cursorShown());
    EXPECT_TRUE(chart->floatPanel()->items().isEmpty());
}

} // namespace

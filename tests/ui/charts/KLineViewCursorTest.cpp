// The K-line chart's cursor, auto-hide, pinch and wheel zoom, scroll steps
// with their history and series requests, the mouse and keys, clearing
// and reset.

#include "platform/Clock.h"
#include "platform/Timer.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiColor.h"
#include "ui/shell/UtilView.h"
#include "ui/widgets/FloatPanel.h"
#include "ui/widgets/cursorView.h"

#include "KLineTestSupport.h"

#include <QtGui/QPointingDevice>
#include <QtGui/QWheelEvent>
#include <QtTest/QTest>

using namespace charttest;
using namespace klinetest;

namespace {

class RecordingScreen : public KlineViewOperation {
public:
    void hideKlineViewCursor(bool hide) override { calls.append(hide); }
    QList<bool> calls;
};

class KLineViewCursorTest : public KLineTest {
protected:
    void SetUp() override
    {
        KLineTest::SetUp();
        clock = std::make_unique<FakeClock>();
        window = makeWindow();
        // A price area 300 points wide: 100 slots at zoom 1.
        chart = new KLineView(RectF(0, 0, 300 + UtilView::GetSysFontWidth() * 4.6, 300), nullptr);
        chart->attach(&screen);
        window->addSubview(chart);
        uitest::drain();
        setIdle();
    }
    void TearDown() override
    {
        s_nextTestTime = now + 10000;
        clock.reset();
        KLineTest::TearDown();
    }
    QPointF at(qreal x, qreal y = 100) const { return uitest::screenPoint(chart, PointF(x, y)); }
    void press(qreal x, qreal y = 100) { finger.press(at(x, y), now += 10); }
    void release(qreal x, qreal y = 100) { finger.release(at(x, y), now += 10); }
    bool cursorShown() const
    {
        return chart->floatPanel() && !chart->floatPanel()->isHidden() && !chart->vertCursorV()->isHidden()
            && !chart->horzCursorV()->isHidden();
    }
    QStringList panelTitles() const
    {
        QStringList out;
        for (const FloatItem& item : chart->floatPanel()->items())
            out << item.title;
        return out;
    }
    // Older-bar requests queued so far.
    QList<KLineRequest> olderRequests() const
    {
        QList<KLineRequest> out;
        for (const QByteArray& body : queuedBodies(2944))
            out << klineRequest(body);
        return out;
    }
    void wheel(int angle, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QPointF local(150, 100);
        QWheelEvent event(local, chart->mapToGlobal(local), QPoint(), QPoint(0, angle), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(chart, &event);
    }

    std::unique_ptr<FakeClock> clock;
    Window* window = nullptr;
    KLineView* chart = nullptr;
    RecordingScreen screen;
    uitest::Finger finger;
    // Event times go on from the previous test's: the application keeps the
    // last press across tests, and a press timed just after it is taken for
    // the second click of a double click.
    static inline quint64 s_nextTestTime = 500000;
    quint64 now = s_nextTestTime;
};

TEST_F(KLineViewCursorTest, BarUnderAPoint)
{
    const RectF price = chart->rtKLine();
    EXPECT_EQ(chart->caclCurSel(PointF(price.x() + 10, price.y() + 5)), -1);  // no bars
    setBars(120);
    chart->m_offset = 30;  // 90 bars at the right of 100 slots
    const struct {
        qreal x, y;
        int pos;
    } cases[] = {
        {price.x() + 3 * 5 + 1, price.y() + 5, -1},          // an empty slot
        {price.x() + 3 * 10 + 1, price.y() + 5, 0},          // the oldest bar
        {price.x() + 3 * 99 + 2, price.y() + price.height() + 10, 89},  // in the pane
        {price.x() - 1, price.y() + 5, -1},                  // the scale column
        {price.x() + 30, price.y() - 1, -1},                 // the top strip
        {price.x() + 30, chart->rtTech().y() + chart->rtTech().height(), -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(chart->caclCurSel(PointF(c.x, c.y)), c.pos) << c.x << "," << c.y;
}

TEST_F(KLineViewCursorTest, TouchShowsLinesAndPanelByType)
{
    setBars(120);
    const int k = 37;
    press(chart->barCenter(k));
    ASSERT_EQ(chart->m_selpos, k);
    EXPECT_TRUE(cursorShown());
    EXPECT_TRUE(chart->getFloatPannelStatus());
    EXPECT_EQ(screen.calls, QList<bool>{true});
    EXPECT_EQ(chart->floatPanel()->frame(), chart->rtfloatpanel());
    EXPECT_EQ(panelTitles().join(QString()), QStringLiteral("时开高低收量额幅换"));
    const int index = 120 - 100 + k;
    EXPECT_EQ(chart->floatPanel()->items()[4].value, bar(index).getCloseString());
    const float y = Util::mappingAsixYValue(float(chart->maxpricevalue), float(chart->minpricevalue),
                                            float(bar(index).close), float(chart->rtKLine().y()),
                                            float(chart->rtKLine().y() + chart->rtKLine().height()));
    EXPECT_EQ(chart->horzCursorV()->frame().y(), std::trunc(y));
    release(chart->barCenter(k));

    // Off the bars: hidden, and the screen hears so.
    press(chart->rtKLine().x() - 5);
    EXPECT_EQ(chart->m_selpos, -1);
    EXPECT_FALSE(cursorShown());
    EXPECT_EQ(screen.calls.last(), false);
    release(chart->rtKLine().x() - 5);

    // Futures: open interest and its change; rebuilt after a clear.
    chart->clearViewData();
    setStatic(QStringLiteral("SF000001"), QStringLiteral("期货"), 5, 9, 2, 1000);
    setBars(120);
    press(chart->barCenter(3));
    EXPECT_EQ(panelTitles().join(QString()), QStringLiteral("时开高低收量持增"));
    EXPECT_EQ(chart->floatPanel()->items()[6].value, bar(23).getSecurityPositionString());
}

// The panel's change and price colours take the previous bar's close as
// their reference (its adjusted close when the chart shows adjusted
// prices); only the oldest bar measures against its own open. The
// indicators hold a copy of the bars, as after every K-line answer, so a
// bar written for the panel comes from a detached list.
TEST_F(KLineViewCursorTest, PanelMeasuresAgainstThePreviousClose)
{
    setBars({{1000, 1010, 990, 1010, 10},
             {1020, 1030, 1005, 1005, 10},
             {1000, 1005, 995, 1005, 10},
             {1010, 1050, 1008, 1040, 10},
             {1030, 1035, 1020, 1030, 10}});
    // Halves the prices of the two bars before it (forward adjustment).
    engine()->stockERList = {{dayDate(2), 5000, 0}};
    const QColor R = toQColor(colors::kRed);
    const QColor G = toQColor(colors::kGreen);
    const QColor W = toQColor(colors::kWhite);
    const struct {
        int index;
        QString change;
        QColor open, high, low, close;
    } plain[] = {
        {4, QStringLiteral("-0.96%"), G, G, G, G},  // the newest bar
        {3, QStringLiteral("3.48%"), R, R, R, R},
        {2, QStringLiteral("0.00%"), G, W, G, W},   // an unchanged close
        {1, QStringLiteral("-0.50%"), R, R, G, G},
        {0, QStringLiteral("1.00%"), R, R, R, R},   // the oldest: its own open
    }, adjusted[] = {
        {4, QStringLiteral("-0.96%"), G, G, G, G},
        {3, QStringLiteral("3.48%"), R, R, R, R},
        {2, QStringLiteral("100.20%"), R, R, R, R},  // after the halved 5.02
        {1, QStringLiteral("-0.59%"), R, R, G, G},   // 5.02 after 5.05
        {0, QStringLiteral("1.00%"), R, R, R, R},
    };
    for (const bool er : {false, true}) {
        engine()->stockERType = er ? kERForward : kERNone;
        chart->m_selpos = -1;
        paint(*chart);  // the chart adjusts the bars it shows
        for (const auto& c : er ? adjusted : plain) {
            engine()->_calcKTech(7);
            QTest::keyClick(chart, Qt::Key_Left);  // from nothing: the newest bar
            const QList<FloatItem> rows = chart->floatPanel()->items();
            ASSERT_EQ(rows[0].value, QString::number(dayDate(c.index)).mid(2));
            const std::string where = "bar " + std::to_string(c.index) + (er ? " adjusted" : "");
            EXPECT_EQ(rows[7].value, c.change) << where;
            EXPECT_EQ(rows[1].clr.name(), c.open.name()) << where;
            EXPECT_EQ(rows[2].clr.name(), c.high.name()) << where;
            EXPECT_EQ(rows[3].clr.name(), c.low.name()) << where;
            EXPECT_EQ(rows[4].clr.name(), c.close.name()) << where;
        }
        // The adjusted rows show adjusted prices, the plain rows raw ones.
        EXPECT_EQ(chart->floatPanel()->items()[4].value, er ? QStringLiteral("5.05") : QStringLiteral("10.10"));
    }
}

TEST_F(KLineViewCursorTest, HidesThreeSecondsAfterTheLiftUnlessTouchedAgain)
{
    setBars(120);
    press(chart->barCenter(10));
    release(chart->barCenter(10));
    clock->advance(2);
    press(chart->barCenter(12));  // touched again before the hide
    clock->advance(2);
    EXPECT_TRUE(cursorShown());
    release(chart->barCenter(12));
    clock->advance(2.9);
    EXPECT_TRUE(cursorShown());
    clock->advance(0.2);
    EXPECT_FALSE(cursorShown());
    EXPECT_EQ(chart->m_selpos, -1);
    EXPECT_EQ(screen.calls.last(), false);
}

TEST_F(KLineViewCursorTest, PinchOfFifteenPointsZoomsOneLevel)
{
    setBars(120);
    QPointingDevice* device = QTest::createTouchDevice();
    QWidget* host = Screen::main().hostWidget();
    const QPoint a = at(120, 120).toPoint();
    const QPoint b = at(200, 120).toPoint();
    QTest::touchEvent(host, device).press(0, a, host).press(1, b, host);
    QTest::touchEvent(host, device).move(0, a, host).move(1, b + QPoint(14, 0), host);
    uitest::drain();
    EXPECT_EQ(chart->m_ksize, 1);
    QTest::touchEvent(host, device).move(0, a, host).move(1, b + QPoint(15, 0), host);
    uitest::drain();
    EXPECT_EQ(chart->m_ksize, 3);
    // Fingers closing zoom out again.
    QTest::touchEvent(host, device).move(0, a, host).move(1, b - QPoint(1, 0), host);
    uitest::drain();
    EXPECT_EQ(chart->m_ksize, 1);
    QTest::touchEvent(host, device).release(0, a, host).release(1, b - QPoint(1, 0), host);
    uitest::drain();
    EXPECT_FALSE(cursorShown());
}

TEST_F(KLineViewCursorTest, ScrollingBackAsksForOlderBars)
{
    setBars(120);
    const int oldest = bar(0).date;
    chart->drawPrevKline();
    EXPECT_EQ(chart->m_offset, 1);
    EXPECT_EQ(chart->m_selpos, 0);  // the cursor on the oldest visible bar
    EXPECT_TRUE(cursorShown());
    // 120 < 2 x 100: min(2 x 100, 150) older bars.
    QList<KLineRequest> sent = olderRequests();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].date, oldest);
    EXPECT_EQ(sent[0].count, 150);
    EXPECT_EQ(sent[0].period, 7);

    // The same page is not asked again while it is pending.
    setIdle();
    chart->drawPrevKline();
    EXPECT_EQ(olderRequests().size(), 1);

    // A step of 30 stops with a full page.
    chart->m_offset = 0;
    chart->setAccelerationNum(30.7f);
    chart->drawPrevKline();
    EXPECT_EQ(chart->m_offset, 20);

    // A busy network asks for nothing; the view still moves.
    NetDataComm::Instance()->requestObserver.clear();
    NetDataComm::Instance()->isbusy = true;
    chart->m_offset = 0;
    chart->setAccelerationNum(1);
    chart->drawPrevKline();
    EXPECT_EQ(chart->m_offset, 1);
    EXPECT_EQ(olderRequests().size(), 1);

    // Forward stops at offset 0, the cursor on the newest visible bar.
    chart->setAccelerationNum(8);
    chart->drawNextKLine();
    EXPECT_EQ(chart->m_offset, 0);
    EXPECT_EQ(chart->m_selpos, 99);
}

TEST_F(KLineViewCursorTest, ForwardScrollAsksForDDXOnlyPastItsEnd)
{
    setBars(300);
    chart->switchKtech(10);
    chart->m_offset = 120;
    chart->setAccelerationNum(3);
    // The look-ahead bar: 50 right of the newest visible one.
    engine()->ddxEndDate = bar(300 - 1 - 117 + 50).date;
    chart->drawNextKLine();
    EXPECT_EQ(chart->m_offset, 117);
    EXPECT_TRUE(queuedBodies(2918).isEmpty());
    engine()->ddxEndDate = bar(200).date;
    chart->drawNextKLine();
    const QList<QByteArray> sent = queuedBodies(2918);
    ASSERT_EQ(sent.size(), 1);
    const auto [date, len] = seriesRequest(sent.first());
    EXPECT_EQ(date, bar(300 - 1 - 114 + 50).date);
    EXPECT_EQ(len, 3 + 50);
}

TEST_F(KLineViewCursorTest, ZoomingOutAsksForTheBarsItShows)
{
    setBars(110);
    chart->zoomInKLine();  // 60 slots
    press(chart->barCenter(5));
    release(chart->barCenter(5));
    chart->zoomOutKLine();  // 100 slots, 150 wanted
    EXPECT_FALSE(cursorShown());
    EXPECT_EQ(chart->m_selpos, -1);
    const QList<KLineRequest> sent = olderRequests();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].count, 40);
    // Nothing below zoom 1.
    chart->zoomOutKLine();
    EXPECT_EQ(chart->m_ksize, 1);
    EXPECT_EQ(olderRequests().size(), 1);
}

TEST_F(KLineViewCursorTest, WheelZoomsOneLevelPerNotch)
{
    setBars(120);
    wheel(120);
    EXPECT_EQ(chart->m_ksize, 3);
    wheel(120, Qt::ControlModifier);
    EXPECT_EQ(chart->m_ksize, 5);
    wheel(60);  // half a notch: nothing yet
    EXPECT_EQ(chart->m_ksize, 5);
    wheel(60);
    EXPECT_EQ(chart->m_ksize, 7);
    wheel(-240);
    EXPECT_EQ(chart->m_ksize, 3);
}

TEST_F(KLineViewCursorTest, MouseDragScrollsKeysMoveAndEscapeHides)
{
    setBars(300);
    // Dragging to the right by 30 points brings 10 older bars in.
    const qreal x = chart->rtKLine().x() + 150;
    press(x);
    EXPECT_TRUE(cursorShown());
    finger.move(at(x + 2), now += 10);  // within the slop
    EXPECT_EQ(chart->m_offset, 0);
    finger.move(at(x + 30), now += 10);
    EXPECT_EQ(chart->m_offset, 10);
    finger.move(at(x + 15), now += 10);
    EXPECT_EQ(chart->m_offset, 5);
    release(x + 15);

    chart->m_offset = 0;
    QTest::keyClick(chart, Qt::Key_Escape);
    EXPECT_FALSE(cursorShown());
    QTest::keyClick(chart, Qt::Key_Left);  // from nothing: the newest bar
    EXPECT_EQ(chart->m_selpos, 99);
    EXPECT_TRUE(cursorShown());
    QTest::keyClick(chart, Qt::Key_Left);
    EXPECT_EQ(chart->m_selpos, 98);
    QTest::keyClick(chart, Qt::Key_Right);
    QTest::keyClick(chart, Qt::Key_Right);  // at the newest bar, offset 0: stays
    EXPECT_EQ(chart->m_selpos, 99);
    EXPECT_EQ(chart->m_offset, 0);
    chart->m_offset = 5;
    QTest::keyClick(chart, Qt::Key_Right);  // past the right edge: scrolls
    EXPECT_EQ(chart->m_offset, 4);
    QTest::keyClick(chart, Qt::Key_Escape);
    EXPECT_FALSE(cursorShown());
    EXPECT_EQ(chart->m_selpos, -1);
}

TEST_F(KLineViewCursorTest, ClearAndReset)
{
    setBars(120);
    chart->switchKtech(3);
    chart->switchCycle(8);
    chart->zoomInKLine();
    press(chart->barCenter(5));
    release(chart->barCenter(5));
    chart->clearViewData();
    EXPECT_FALSE(engine()->stk_kline);
    EXPECT_FALSE(cursorShown());
    EXPECT_TRUE(chart->floatPanel()->items().isEmpty());
    chart->reset(false);
    EXPECT_EQ(chart->m_ksize, 1);
    EXPECT_EQ(chart->m_kItemWidth, 3);
    EXPECT_EQ(chart->m_seltech, 3);
    chart->reset(true);
    EXPECT_EQ(chart->m_seltech, 1);
    EXPECT_EQ(chart->m_selcycle, 7);
    EXPECT_FALSE(chart->lBSText()->isHidden());
    // The panel is built again at the next touch.
    setBars(120);
    press(chart->barCenter(5));
    EXPECT_EQ(chart->floatPanel()->items().size(), 9);
}

} // namespace

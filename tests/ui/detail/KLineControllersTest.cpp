// The detail screen's two K-line controllers: held-down scrolling, the
// ex-rights drop-down and the shapes of their refreshes.

#include "DetailTestSupport.h"

#include "market/model/KLineItem.h"
#include "platform/Clock.h"
#include "platform/Timer.h"
#include "ui/charts/KLineView.h"
#include "ui/detail/KLineControllers.h"

using namespace detailtest;
using hometest::clearQueue;
using hometest::queuedTypes;

namespace {

// Drives the two controllers as locals of a test, which calls view() to load them and then their
// timer, menu and refresh methods by hand. State passes through the engine, which holds the
// current security, its bars and the ex-rights kind, so SetUp sets the security before a
// controller exists. Requests are judged by the types of the queued packets, in order.
class KLineControllersTest : public DetailTest {
protected:
    void SetUp() override
    {
        DetailTest::SetUp();
        engine()->stk_code = QStringLiteral("SH600000");
        engine()->stk_name = QStringLiteral("浦发银行");
        engine()->stk_type = 1;
    }
    void holdBars(int n)
    {
        // The bars are blank: the refresh test needs them to be held, not their prices or the
        // links between them.
        QList<KLineItem> bars;
        for (int i = 0; i < n; ++i)
            bars.append(KLineItem());
        engine()->stk_kline = bars;
    }
};

TEST_F(KLineControllersTest, HeldDownScrollingGrowsTheStepUpToEightBars)
{
    KlineInScrollViewController page;
    page.view();
    KLineView* chart = page.klineView();
    ASSERT_NE(chart, nullptr);
    Button back;
    back.setTag(0);
    page.klineMove(back);
    EXPECT_EQ(page.dspKlineType(), 1);
    EXPECT_FLOAT_EQ(chart->AccelerationNum(), 1.1f) << "the press steps once at once";
    // The step reaches 2 bars on the tenth tick and 8 on the 71st.
    int ticks = 0;
    // The press leaves 1.1 and a tick adds 0.1, so nine ticks reach 2.0. The margin of 1e-4
    // absorbs float rounding: a sum a hair under 2 would otherwise cost a tenth tick.
    while (chart->AccelerationNum() < 2.0f - 1e-4f) {
        page.onTimer();
        ++ticks;
    }
    EXPECT_EQ(ticks, 9) << "the press and nine ticks: the tenth step is the first of 2 bars";
    // From 2.0, a hundred ticks of 0.1 would come to 12, so ending at 8 shows the cap.
    for (int i = 0; i < 100; ++i)
        page.onTimer();
    EXPECT_FLOAT_EQ(chart->AccelerationNum(), 8.0f);
    page.klinePage();
    EXPECT_EQ(page.dspKlineType(), 0);
    EXPECT_FLOAT_EQ(chart->AccelerationNum(), 1.0f);
    // klinePage() has put dspKlineType back to 0, so this tick finds no direction to move in.
    page.onTimer();
    EXPECT_FLOAT_EQ(chart->AccelerationNum(), 1.0f) << "a tick without a press moves nothing";
}

// A double click on a scroll button moves as one press does, and the
// chart stops once the second click is lifted.
TEST_F(KLineControllersTest, ADoubleClickOnAScrollButtonStopsWhenLifted)
{
    KlineInScrollViewController page;
    Window* window = makeWindow();
    window->addSubview(page.view());
    Button* back = nullptr;
    for (View* child : page.view()->subviews()) {
        auto* button = dynamic_cast<Button*>(child);
        // Tag 0 alone could fit another button, so the match also asks for a handler of cancelled
        // touches.
        if (button && button->tag() == 0 && button->hasTargetsFor(Control::TouchCancel))
            back = button;
    }
    ASSERT_NE(back, nullptr);
    uitest::drain();
    const QPointF at = uitest::screenPoint(back, rectCenter(back->bounds()));
    uitest::windowClick(at, 9000000);
    EXPECT_EQ(page.dspKlineType(), 0);
    // The same point, 120 later on the event clock, makes this the second click of a double click;
    // its release must end the scroll as the first one did.
    uitest::windowClick(at, 9000120);
    EXPECT_EQ(page.dspKlineType(), 0) << "the held scroll goes on";
}

TEST_F(KLineControllersTest, ExRightsMenuAndButton)
{
    KLineHorizontalViewControlller landscape;
    landscape.view();
    clearQueue();
    landscape.menuItemClick(landscape.exRightMenuV(), 1);
    EXPECT_EQ(queuedTypes(), QList<int>{2958});
    EXPECT_EQ(landscape.btnER()->title(), QStringLiteral("后复权"));
    // Set by hand, so that the next pick starts from a kind other than the one it chooses and the
    // 2 found afterwards is the menu's doing.
    engine()->stockERType = 1;
    clearQueue();
    landscape.menuItemClick(landscape.exRightMenuV(), 2);
    EXPECT_TRUE(queuedTypes().isEmpty()) << "不复权 redraws from the kept bars";
    EXPECT_EQ(engine()->stockERType, 2);
    EXPECT_EQ(landscape.btnER()->title(), QStringLiteral("除权"));

    // Which securities show the button: the page accepts options (market 14).
    KlineInScrollViewController page;
    page.view();
    struct Case {
        QString code;
        int type;
        bool landscapeShows;
        bool pageShows;
    };
    // The two screens disagree on the option alone: OP10000001 shows the button on the page and
    // not in landscape.
    const QList<Case> cases{{QStringLiteral("SH600000"), 1, true, true},
                            {QStringLiteral("HK00700"), 1, false, false},
                            {QStringLiteral("SH000001"), 0, false, false},
                            {QStringLiteral("OP10000001"), 5, false, true}};
    for (const Case& c : cases) {
        engine()->stk_code = c.code;
        engine()->stk_type = c.type;
        landscape.checkERRighStatus();
        page.checkERRighStatus();
        EXPECT_EQ(!landscape.btnER()->isHidden(), c.landscapeShows) << qPrintable(c.code);
        EXPECT_EQ(!page.btnER()->isHidden(), c.pageShows) << qPrintable(c.code);
    }
    // The page's drop-down toggles between its two places.
    page.btnERAction();
    EXPECT_EQ(page.exRightMenuV()->frame().y(), KlineInScrollViewController::menuShownY());
    page.btnERAction();
    EXPECT_EQ(page.exRightMenuV()->frame().y(), KlineInScrollViewController::menuAwayY());
}

TEST_F(KLineControllersTest, RefreshShapes)
{
    FakeClock clock;
    KLineHorizontalViewControlller landscape;
    KlineInScrollViewController page;
    landscape.view();
    page.view();
    struct Case {
        const char* what;
        ViewBaseController* c;
        bool force;
        int bars;
        int hour;
        QList<int> packets;
    };
    // The bars field says what is held: above 0 both quotes and that many bars, 0 nothing, -1 the
    // quotes without bars. Hour 10 falls in the trading session and 16 after its close.
    const QList<Case> cases{
        {"landscape, no bars: 150 bars", &landscape, false, 0, 10, {2939, 2940, 2944}},
        {"landscape, bars held: merge", &landscape, false, 20, 10, {2940, 2944}},
        {"landscape, forced: 150 bars", &landscape, true, 20, 16, {2939, 2940, 2944}},
        {"page, bars held, after hours: nothing", &page, false, 20, 16, {}},
        {"page, bars held, open: merge", &page, false, 20, 10, {2940, 2944}},
        {"page, forced with bars: both quotes and a merge", &page, true, 20, 16, {2939, 2940, 2944}},
        {"page, nothing held: both quotes and 150 bars", &page, false, 0, 16, {2939, 2940, 2944}},
        {"page, quotes held, no bars: 150 bars only", &page, false, -1, 16, {2944}},
    };
    for (const Case& c : cases) {
        clock.setCurrentDateTime(qnvtest::beijingTime(QDate(2014, 3, 3), QTime(c.hour, 0)));
        // Merging needs the static record; "nothing held" holds nothing.
        if (c.bars > 0 || c.bars < 0)
            hold(1023, 1025);
        else {
            // The rows share one engine, so records held by an earlier row are dropped here;
            // otherwise the row with nothing held would find the quotes of the one before it.
            engine()->securitystaticlist.reset();
            engine()->securitydynamiclist.reset();
        }
        if (c.bars > 0)
            holdBars(c.bars);
        else
            engine()->stk_kline.reset();
        clearQueue();
        if (c.c == &page)
            page.processRefresh(c.force);
        else
            landscape.processRefresh(c.force);
        EXPECT_EQ(queuedTypes(), c.packets) << c.what;
    }
}

} // namespace

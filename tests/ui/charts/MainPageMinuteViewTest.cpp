// The home page's mini minute chart: its layout, the update switch, the
// heading, labels and time labels it draws over its own grid, and the tap
// that goes to its operation.

#include "ui/charts/MainPageMinuteView.h"

#include "ui/shell/UtilView.h"

#include "ChartTestSupport.h"

using namespace charttest;

namespace {

// Drives the home page's mini chart through engine records and checks its rectangles, the recorded
// text calls, single pixels and the operation a tap triggers. stockDay() fills the engine; the
// chart takes the data up through reCalcData(), called directly or reached by a minute answer
// while bUpdate is set. Painting then records the texts in a fixed order, and the tests address
// them by index. The recorder here keeps the views passed to onClicked(), so a test can count the
// calls.
class TapRecorder : public ViewOperation {
public:
    void onClicked(View* view, const QVariant& userdata) override
    {
        views << view;
        Q_UNUSED(userdata);
    }
    QList<View*> views;
};

class MainPageMinuteViewTest : public ChartTest {
protected:
    void SetUp() override
    {
        ChartTest::SetUp();
        mini.reset(new MainPageMinuteView(RectF(0, 0, 300, 150), nullptr));
    }
    // The previous close is 10.23, and the high of 10.40 lies further from it (17) than the low of
    // 10.10 (13). The scale is symmetric, so it runs from 10.06 to 10.40.
    void stockDay(int points, const QString& code = QStringLiteral("SH600000"))
    {
        setStatic(code, QStringLiteral("浦发银行"), 1, 1, 2, 1023);
        setDynamic(1025, 1040, 1010, 312450);
        setMinutes(wave(points, 1023, 16));
        engine()->beginTradeTime = 930;
        engine()->endTradeTime = 1500;
    }
    std::unique_ptr<MainPageMinuteView> mini;
};

TEST_F(MainPageMinuteViewTest, LayoutPutsTheLabelColumnLeftOfThePriceArea)
{
    const int fH = UtilView::GetSysFontHeight();
    EXPECT_EQ(mini->fontsize(), 12);
    EXPECT_EQ(mini->rtTopText(), RectF(5, 0, 290, 2.5 * fH));
    EXPECT_EQ(mini->rtBottomText(), RectF(5, 150 - fH, 290, fH));
    EXPECT_EQ(mini->rtLeftText(), RectF(5, 2.5 * fH, 36, 150 - fH - 2.5 * fH));
    // The price area starts one point right of the label column (5 + 36 + 1) and ends at 42 + 254
    // = 296, inside the frame of 300.
    EXPECT_EQ(mini->rtMin(), RectF(42, 2.5 * fH, 300 - 36 - 10, 150 - fH - 2.5 * fH));
    // No volume pane here: the rectangle has a position but no size.
    EXPECT_EQ(mini->rtVol(), RectF(42, 150 - fH, 0, 0));
    EXPECT_FALSE(mini->bUpdate);
}

TEST_F(MainPageMinuteViewTest, MinuteAnswersCountOnlyWhileUpdating)
{
    stockDay(120);
    engine()->observer->fireSecurityMinVal();
    // With bUpdate off, an answer must leave both the scale and the engine's minute items
    // untouched.
    EXPECT_EQ(mini->prciemaxvalue, 0);
    EXPECT_EQ(engine()->securityminvallist->minvallist[5].xs, 0);  // not even filled in
    mini->bUpdate = true;
    engine()->observer->fireSecurityMinVal();
    EXPECT_EQ(mini->prciemaxvalue, 1023 + 17);
    EXPECT_TRUE(mini->needsDisplay());
}

TEST_F(MainPageMinuteViewTest, DrawsHeadingLabelsAndTradingTimesOnceDataIsThere)
{
    paint(*mini);
    EXPECT_TRUE(texts.empty());

    stockDay(150);
    mini->bUpdate = true;
    mini->reCalcData();
    texts.clear();
    const QImage image = paint(*mini);
    saveScreenshot(image, QStringLiteral("home_mini_minute_chart"));
    const int fh2 = UtilView::GetSysFontHeight2(12);
    const RectF min = mini->rtMin();
    const RectF top = mini->rtTopText();
    const qreal half = int(top.height() / 2);
    // The heading has three columns: (290 - 3) / 3 is cut to 95. The change text spans the last
    // two, from 7 + 95 = 102 to 292.
    const qreal w3 = int((top.width() - 3) / 3);
    QStringList drawn = drawnTexts();
    SecurityDynamic& d = *engine()->securitydynamiclist;
    // The order matters as well as the content, because the index checks below rely on it: 0 to 2
    // are labels, 3 and 4 times, 5 to 9 the heading.
    const QStringList expected{
        QStringLiteral("10.40"), QStringLiteral("10.23"), QStringLiteral("10.06"),  // labels
        QStringLiteral("9:30"), QStringLiteral("15:00"),                            // times
        QStringLiteral("浦发银行"), QStringLiteral("10.25"), Util::FormatVolume(312450),
        QStringLiteral("600000"), QStringLiteral("%1 %2").arg(d.getZFStkStringEx(), d.getZDStkStringEx()),
    };
    EXPECT_EQ(drawn, expected);
    // The top label is raised by a quarter of its height, the middle one is centred on the
    // previous close and the bottom one ends at the area's lower edge.
    EXPECT_EQ(texts[0].rect, RectF(5, min.y() - fh2 / 4.0, 36, fh2));
    EXPECT_FALSE(texts[0].vcenter);
    EXPECT_EQ(texts[1].rect.y(), min.y() + min.height() / 2 - fh2 / 2);
    EXPECT_TRUE(texts[1].vcenter);
    EXPECT_EQ(texts[2].rect.y(), min.y() + min.height() - fh2);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(texts[i].alignment, TextAlignment::Right);
    EXPECT_EQ(texts[3].rect, RectF(min.x(), mini->rtBottomText().y(), min.width(), mini->rtBottomText().height()));
    EXPECT_EQ(texts[3].fontsize, 9);
    EXPECT_EQ(texts[5].rect, RectF(7, half - fh2, w3, fh2));
    EXPECT_EQ(texts[8].rect, RectF(7, half, w3, fh2));
    EXPECT_EQ(texts[9].rect, RectF(7 + w3, half, 2 * w3, fh2));
    // The grid: no right edge, a vertical dashed quarter line.
    bool dash = false;
    // Five rows are tried because a single one could fall into a gap of the dashed line.
    for (int y = int(min.y()) + 5; y < int(min.y()) + 10; ++y)
        dash = dash || lit(image, int(min.x() + min.width() / 4), y, 20);
    EXPECT_TRUE(dash);
    EXPECT_FALSE(lit(image, int(min.x() + min.width()) + 1, int(min.y() + 10), 20));

    // A code of two characters is shown as it is.
    stockDay(150, QStringLiteral("AB"));
    mini->reCalcData();
    texts.clear();
    paint(*mini);
    EXPECT_TRUE(textCall(QStringLiteral("AB")));
}

TEST_F(MainPageMinuteViewTest, TapGoesToTheOperationAndTouchesShowNoCursor)
{
    stockDay(150);
    mini->bUpdate = true;
    mini->reCalcData();
    Window* window = makeWindow();
    auto* shown = new MainPageMinuteView(RectF(0, 60, 300, 150), nullptr);
    window->addSubview(shown);
    uitest::drain();
    uitest::Finger finger;
    // This tap comes before attachOperation(), so it must not be among the calls counted below.
    finger.tap(uitest::screenPoint(shown, PointF(150, 80)));  // nobody attached: nothing
    TapRecorder taps;
    shown->attachOperation(&taps);
    // Even a slide across the chart counts as one click. It selects no minute, takes no focus and
    // brings up no subview.
    finger.drag(uitest::screenPoint(shown, PointF(60, 80)), uitest::screenPoint(shown, PointF(200, 80)), 5, 200);
    ASSERT_EQ(taps.views.size(), 1);
    EXPECT_EQ(taps.views.first(), shown);
    EXPECT_EQ(shown->selindex, -1);
    EXPECT_FALSE(shown->hasFocus());
    for (View* sub : shown->subviews())
        EXPECT_TRUE(sub->isHidden());
}

} // namespace

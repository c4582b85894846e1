// The tab strips: the two-item strip of the option list screen (layout,
// selection rules, taps, re-layout) and the other variants' markers and
// colours, with screenshots of each.

#include "ui/widgets/CMButtonItemsView.h"

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/UiColor.h"

#include "WidgetTestSupport.h"

using namespace widgettest;

namespace {

// Drives the tab strips by layout calls, selection by index, taps and direct btnAction calls, then
// checks which title is gold, where the marker sits and what the delegate heard. A strip keeps two
// numbers, currentIndex and selectedSegmentIndex, and the two-item tests walk through calls after
// which they differ. The steps inside a test depend on their order, because a call starts from the
// colours and indexes the one before it left. Simulated taps are followed by uitest::drain, so
// pending events are handled before the strip is read.
const QColor kGold(192, 116, 2);
const QColor kWhite(Qt::white);

// Keeps the tags in the order of the reports. Strips that share one host add to the same list, so
// a test can check the whole sequence at its end.
class RecordingHost : public ButtonItemsOperation {
public:
    void buttonItemsClick(Button* button) override { tags << button->tag(); }
    QList<int> tags;
};

// The colours come in tab order, so one list comparison checks both the gold tab and that the
// others lost their gold.
QList<QColor> titleColors(const CMButtonItemsView* strip)
{
    QList<QColor> colors;
    for (const Button* tab : strip->btnsArray())
        colors << tab->currentTitleColor();
    return colors;
}

class CMButtonItemsViewTest : public WidgetTest {
protected:
    // The option list screen's strip: 28 points high under the title.
    CMButtonItemsViewWithTwoItem* makeTwoItem(ButtonItemsOperation* delegate)
    {
        // The 200-point width is deliberately not the screen's 320, otherwise the layout test
        // could not tell which of the two the tabs follow.
        auto* strip = new CMButtonItemsViewWithTwoItem(RectF(0, 100, 200, 28), nullptr);
        strip->initButtoms(QStringLiteral("认购"), QStringLiteral("认沽"));
        strip->setDelegate(delegate);
        return show(strip);
    }
    RecordingHost host;
};

} // namespace

TEST_F(CMButtonItemsViewTest, TwoItemLayoutFollowsTheScreenWidth)
{
    CMButtonItemsViewWithTwoItem* strip = makeTwoItem(&host);
    // The strip is 200 x 28, but everything follows the 320-point screen.
    View* background = strip->viewWithTag(CMButtonItemsViewWithTwoItem::kBackgroundTag);
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->frame(), RectF(0, 0, 320, 35));
    ASSERT_EQ(strip->btnsArray().size(), 2);
    EXPECT_EQ(strip->btnsArray()[0]->frame(), RectF(0, 0, 160, 35));
    EXPECT_EQ(strip->btnsArray()[1]->frame(), RectF(160, 0, 160, 35));
    EXPECT_EQ(strip->btnsArray()[0]->tag(), 11);
    EXPECT_EQ(strip->btnsArray()[1]->tag(), 12);
    EXPECT_EQ(strip->btnsArray()[0]->currentTitle(), QStringLiteral("认购"));
    EXPECT_EQ(titleColors(strip), (QList<QColor>{kGold, kWhite}));
    // The 10-point marker is centred under its tab, 160 / 2 - 5 = 75, and touches the bottom of
    // the strip, 28 + 7 = 35.
    EXPECT_EQ(strip->imgbgView()->frame(), RectF(75, 28, 10, 7));
    EXPECT_TRUE(strip->imgbgView()->isHidden());
    EXPECT_EQ(strip->imgbgView()->tag(), 13);
    EXPECT_EQ(background->viewWithTag(14)->frame(), RectF(160, 8, 2, 14));
    EXPECT_EQ(background->viewWithTag(15)->frame(), RectF(0, 34, 320, 1));

    // Here the width that is passed in counts, while the 28-point height does not: the background
    // stays 35 high. Half of 480 puts the second tab at 240, and the marker goes to 240 / 2 - 5 =
    // 115.
    strip->resetButtonsFrame(RectF(0, 0, 480, 28));
    EXPECT_EQ(background->frame(), RectF(0, 0, 480, 35));
    EXPECT_EQ(strip->btnsArray()[1]->frame(), RectF(240, 0, 240, 35));
    EXPECT_EQ(strip->imgbgView()->frame(), RectF(115, 28, 10, 7));
    EXPECT_EQ(background->viewWithTag(14)->frame(), RectF(240, 8, 2, 14));
    EXPECT_EQ(background->viewWithTag(15)->frame(), RectF(0, 34, 480, 1));
    EXPECT_EQ(titleColors(strip), (QList<QColor>{kGold, kWhite})) << "colours stay";
}

TEST_F(CMButtonItemsViewTest, TwoItemSelectionRules)
{
    CMButtonItemsViewWithTwoItem* strip = makeTwoItem(&host);
    // Passing -1 takes the gold away but leaves both indexes at 0. The next call with 0 therefore
    // finds no change, and the first tab does not turn gold again.
    strip->setSelectedSegmentIndex(-1);
    EXPECT_EQ(titleColors(strip), (QList<QColor>{kWhite, kWhite}));
    EXPECT_EQ(strip->currentIndex(), 0);
    EXPECT_EQ(strip->selectedSegmentIndex(), 0);
    strip->setSelectedSegmentIndex(0);
    EXPECT_EQ(titleColors(strip), (QList<QColor>{kWhite, kWhite})) << "0 is the current index: nothing";
    strip->setSelectedSegmentIndex(1);
    EXPECT_EQ(titleColors(strip), (QList<QColor>{kWhite, kGold}));
    EXPECT_EQ(strip->selectedSegmentIndex(), 1);
    EXPECT_EQ(strip->currentIndex(), 1);
    // The marker follows the selection although it is hidden: 160 + 80 - 5 = 235.
    EXPECT_EQ(strip->imgbgView()->frame(), RectF(235, 28, 10, 7));
    EXPECT_TRUE(strip->imgbgView()->isHidden());
    // With two tabs the valid indexes end at 1, so 2 leaves the selection and the colours as they
    // were.
    strip->setSelectedSegmentIndex(2);
    EXPECT_EQ(strip->selectedSegmentIndex(), 1);
    EXPECT_EQ(titleColors(strip), (QList<QColor>{kWhite, kGold}));

    // There is no tab 2; this call only has to return without harm, and the next one shows that a
    // valid index still works.
    strip->setTitle(QStringLiteral("x"), 2);
    strip->setTitle(QStringLiteral("沽"), 1);
    EXPECT_EQ(strip->btnsArray()[1]->currentTitle(), QStringLiteral("沽"));
}

TEST_F(CMButtonItemsViewTest, TwoItemTaps)
{
    CMButtonItemsViewWithTwoItem* strip = makeTwoItem(&host);
    // Tab 12 starts at 160; the strip's own frame ends at 200.
    tapAt(strip, PointF(180, 14));
    uitest::drain();
    EXPECT_EQ(host.tags, QList<int>{12});
    // After a tap currentIndex holds the tab's tag, 12, and not its position, 1. That is why index
    // 0 is a change further down, where it was none in the selection test.
    EXPECT_EQ(strip->currentIndex(), 12);
    EXPECT_EQ(strip->selectedSegmentIndex(), 0) << "a tap leaves the segment index";
    EXPECT_EQ(titleColors(strip), (QList<QColor>{kWhite, kGold}));
    strip->setSelectedSegmentIndex(0);
    EXPECT_EQ(titleColors(strip), (QList<QColor>{kGold, kWhite})) << "0 differs from 12";

    // Without a delegate the tap still recolours the tabs, but currentIndex keeps its 0.
    CMButtonItemsViewWithTwoItem* alone = makeTwoItem(nullptr);
    tapAt(alone, PointF(180, 14));
    uitest::drain();
    EXPECT_EQ(titleColors(alone), (QList<QColor>{kWhite, kGold}));
    EXPECT_EQ(alone->currentIndex(), 0);
}

TEST_F(CMButtonItemsViewTest, OtherVariants)
{
    // The base strip: three tabs, marker under tab 0, moving with taps.
    auto* base = show(new CMButtonItemsView(RectF(0, 0, 320, 35), nullptr));
    base->setDelegate(&host);
    ASSERT_EQ(base->btnsArray().size(), 3);
    EXPECT_FALSE(base->imgbgView()->isHidden());
    // A tab is 320 / 3 wide, so the marker starts at about 53.33 - 5 = 48.33. Thirds are not exact
    // in floating point, hence the tolerance.
    EXPECT_NEAR(base->imgbgView()->frame().x(), 320.0 / 6 - 5, 1e-9);
    // Calling btnAction directly skips the event queue, so no drain is needed before the checks.
    base->btnAction(*base->btnsArray()[2]);
    EXPECT_NEAR(base->imgbgView()->frame().x(), 2 * 320.0 / 3 + 320.0 / 6 - 5, 1e-9);
    EXPECT_EQ(titleColors(base), (QList<QColor>{kWhite, kWhite, kGold}));
    EXPECT_EQ(base->currentIndex(), 2);

    // Ex: the third tab neither moves the marker nor recolours.
    auto* ex = show(new CMButtonItemsViewEx(RectF(0, 40, 320, 35), nullptr));
    ex->setDelegate(&host);
    EXPECT_EQ(ex->btnsArray()[2]->currentTitle(), QStringLiteral("我要提问"));
    ex->btnAction(*ex->btnsArray()[1]);
    const RectF marker = ex->imgbgView()->frame();
    ex->btnAction(*ex->btnsArray()[2]);
    EXPECT_EQ(ex->imgbgView()->frame(), marker);
    EXPECT_EQ(titleColors(ex), (QList<QColor>{kWhite, kGold, kWhite}));
    // The index does take the third tab, even though the marker and the gold stay with tab 1.
    EXPECT_EQ(ex->currentIndex(), 2);

    // Three given titles; selection by index moves and recolours.
    auto* three = show(new CMButtonItemsViewWithThreeItem(RectF(0, 80, 320, 35), nullptr));
    three->initButtoms(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"));
    three->setSelectedSegmentIndex(1);
    EXPECT_EQ(titleColors(three), (QList<QColor>{kWhite, kGold, kWhite}));
    EXPECT_EQ(three->selectedSegmentIndex(), 1);
    // The last valid index is 2; 3 is ignored and the selection stays on 1.
    three->setSelectedSegmentIndex(3);
    EXPECT_EQ(three->selectedSegmentIndex(), 1);

    // Four: picture tabs 2 and 3 inside their quarters; two colour groups.
    auto* four = show(new CMButtonItemsViewWithFourItem(RectF(0, 120, 320, 35), nullptr));
    four->setDelegate(&host);
    // The quarters are 80 points wide, so tab 2 owns 160 to 240. Its 70-point picture starts 6.5
    // points in, and (35 - 30) / 2 = 2.5 centres it vertically.
    EXPECT_EQ(four->btnsArray()[2]->frame(), RectF(166.5, 2.5, 70, 30));
    EXPECT_EQ(four->btnsArray()[3]->frame(), RectF(246.5, 2.5, 70, 30));
    const QColor grey(164, 164, 164);
    const QColor light(255, 241, 158);
    EXPECT_EQ(titleColors(four), (QList<QColor>{kGold, grey, light, light}));
    four->btnAction(*four->btnsArray()[1]);
    // The second quarter has its centre at 120, which gives 115 for the marker; eighths of 320 are
    // exact, so plain equality is enough.
    EXPECT_EQ(four->imgbgView()->frame().x(), 3 * 320.0 / 8 - 5);
    EXPECT_EQ(titleColors(four), (QList<QColor>{grey, kGold, light, light}));
    four->btnAction(*four->btnsArray()[3]);
    EXPECT_EQ(four->imgbgView()->frame().x(), 3 * 320.0 / 8 - 5) << "picture tabs leave the marker";
    // Selecting a picture tab by index turns it gold and greys both text tabs, yet the marker
    // still stays under tab 1.
    four->setSelectedSegmentIndex(3);
    EXPECT_EQ(titleColors(four), (QList<QColor>{grey, grey, light, kGold}));
    EXPECT_EQ(four->imgbgView()->frame().x(), 3 * 320.0 / 8 - 5);
    // In order: 2 from the base strip, 1 and 2 from Ex, 1 and 3 from the four-item strip. The
    // index selection on that last strip added nothing, so only btnAction reports.
    EXPECT_EQ(host.tags, (QList<int>{2, 1, 2, 1, 3}));

    // The flat two-item strip.
    auto* flat = show(new CMButtonItemsViewWithTwoItemIOS7(RectF(0, 160, 320, 35), nullptr));
    flat->initButtoms(QStringLiteral("认购"), QStringLiteral("认沽"));
    EXPECT_EQ(flat->backgroundView()->backgroundColor(), QColor(237, 237, 237));
    EXPECT_EQ(titleColors(flat), (QList<QColor>{QColor(28, 120, 207), QColor(74, 74, 74)}));
    // The second tab carries tag 1 here, where the other two-item strip uses 12.
    EXPECT_EQ(flat->btnsArray()[1]->tag(), 1);
    View* separator = flat->backgroundView()->viewWithTag(14);
    ASSERT_NE(separator, nullptr);
    // This separator is centred in the height, (35 - 14) / 2 = 10.5, instead of starting at 8.
    EXPECT_EQ(separator->frame(), RectF(160, 10.5, 2, 14));
    EXPECT_EQ(separator->backgroundColor(), QColor(184, 184, 184));
    flat->btnAction(*flat->btnsArray()[1]);
    EXPECT_EQ(titleColors(flat), (QList<QColor>{QColor(74, 74, 74), QColor(28, 120, 207)}));
    EXPECT_TRUE(flat->imgbgView()->isHidden());
}

TEST_F(CMButtonItemsViewTest, Screenshots)
{
    // A dark backdrop keeps the white titles readable in the picture.
    window->setBackgroundColor(colorWithWhite(0.2));
    auto* two = show(new CMButtonItemsViewWithTwoItem(RectF(0, 0, 320, 35), nullptr));
    two->initButtoms(QStringLiteral("认购"), QStringLiteral("认沽"));
    show(new CMButtonItemsView(RectF(0, 40, 320, 35), nullptr));
    show(new CMButtonItemsViewEx(RectF(0, 80, 320, 35), nullptr));
    auto* three = show(new CMButtonItemsViewWithThreeItem(RectF(0, 120, 320, 35), nullptr));
    three->initButtoms(QStringLiteral("涨幅"), QStringLiteral("跌幅"), QStringLiteral("振幅"));
    three->setSelectedSegmentIndex(2);
    show(new CMButtonItemsViewWithFourItem(RectF(0, 160, 320, 35), nullptr));
    auto* flat = show(new CMButtonItemsViewWithTwoItemIOS7(RectF(0, 200, 320, 35), nullptr));
    flat->initButtoms(QStringLiteral("认购"), QStringLiteral("认沽"));
    uitest::drain();
    // The window is rendered at two pixels a point, so 640 x 480 pixels cover 320 x 240 points;
    // the last strip ends at 235.
    const QImage image = window->renderToImage(2).copy(0, 0, 640, 2 * 240);
    EXPECT_TRUE(saveScreenshot(image, QStringLiteral("tab_strips")));
}

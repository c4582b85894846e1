// The title view's two lines and layouts, and the segment row: equal
// segments, pressed colour, taps, and the height that follows rotation.

#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"
#include "ui/shell/SegmentButton.h"
#include "ui/shell/TitleView.h"

#include "ShellTestSupport.h"

#include <gtest/gtest.h>

namespace {

using uitest::drain;
using uitest::Finger;
using uitest::screenPoint;

// Built on the plain screen fixture, since the title and the segment row are tested without the
// market engine or the doubles.
class TitleSegmentTest : public uitest::ScreenTest {};

TEST_F(TitleSegmentTest, NameEqualToTheBareCodeHidesTheCodeLine)
{
    TitleView title(RectF(0, 0, 200, 44));
    // The name is compared with the code minus its two-letter prefix: SH000001 becomes 000001,
    // which equals the name, so the second line would only repeat it.
    title.setTitleText(QStringLiteral("000001"), QStringLiteral("SH000001"));
    EXPECT_EQ(title.titleS()->text(), QStringLiteral("000001"));
    EXPECT_EQ(title.titleD()->text(), QString());
    EXPECT_EQ(title.codeStr(), QStringLiteral("SH000001"));  // kept
    // The view was made 200 wide, yet the line spans 320: setting the text lays the title out
    // again. The blank code line is emptied, not hidden.
    EXPECT_EQ(title.titleS()->frame(), RectF(0, 0, 320, 30));
    EXPECT_FALSE(title.titleD()->isHidden());

    title.setTitleText(QStringLiteral("上证指数"), QStringLiteral("SH000001"));
    EXPECT_EQ(title.titleS()->text(), QStringLiteral("上证指数"));
    EXPECT_EQ(title.titleD()->text(), QStringLiteral("SH000001"));
    EXPECT_EQ(title.frame(), RectF(0, 0, 320, 44));
    // The code line starts at 23, inside the 30 points of the name line, and ends at 43 of the 44
    // available.
    EXPECT_EQ(title.titleD()->frame(), RectF(0, 23, 320, 20));

    // A missing code leaves the code line's text but hides it.
    title.setTitleText(QStringLiteral("自选股"), QString());
    EXPECT_EQ(title.titleD()->text(), QStringLiteral("SH000001"));
    EXPECT_TRUE(title.titleD()->isHidden());
    // With the code line hidden, the name takes the full height of 44 instead of 30.
    EXPECT_EQ(title.titleS()->frame(), RectF(0, 0, 320, 44));

    // The property setters alone change nothing shown.
    title.setTitleStr(QStringLiteral("x"));
    EXPECT_EQ(title.titleS()->text(), QStringLiteral("自选股"));

    // A code shorter than 3 characters is compared whole.
    title.setTitleText(QStringLiteral("AB"), QStringLiteral("AB"));
    // Stripping two characters here would leave nothing to compare; taken whole, AB equals AB and
    // the code line is blanked.
    EXPECT_EQ(title.titleD()->text(), QString());
}

TEST_F(TitleSegmentTest, LandscapeTitleIsThirtyTwoHighAcrossTheLongSide)
{
    TitleView title;
    // Turned before the text is set, because setTitleText is what lays the title out for the
    // current orientation.
    Application::shared().setStatusBarOrientation(OrientationLandscapeLeft);
    title.setTitleText(QStringLiteral("浦发银行"), QStringLiteral("SH600000"));
    // The screen's height serves as the width, since the long side runs across in landscape.
    EXPECT_EQ(title.frame(), RectF(0, 0, Screen::main().height(), 32));
    EXPECT_EQ(title.titleS()->frame().height(), 32);
    EXPECT_EQ(Fonts::pointSize(title.titleS()->font()), 19);
}

// Puts a row of two text segments into a window and collects the tag of each one tapped.
class SegmentTest : public uitest::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        window = makeWindow();
        row = new SegmentButton(RectF(100, 100, 84, 32));
        row->setSegmentWithTitles({QStringLiteral("刷新"), QStringLiteral("查询")}, Qt::darkGray,
                                  Qt::gray, Fonts::systemFont(14), Qt::white,
                                  [this](Button& sender) { tapped.append(sender.tag()); });
        window->addSubview(row);
        drain();
    }
    Window* window = nullptr;
    SegmentButton* row = nullptr;
    QList<int> tapped;
};

TEST_F(SegmentTest, TwoTitlesMakeTwoEqualSegmentsTaggedByPosition)
{
    const QList<Button*> buttons = row->buttons();
    // An assertion that stops the test, as the lines below index into the list.
    ASSERT_EQ(buttons.size(), 2);
    // The row is 84 wide, so each of the two segments gets 42.
    EXPECT_EQ(buttons[0]->frame(), RectF(0, 0, 42, 32));
    EXPECT_EQ(buttons[1]->frame(), RectF(42, 0, 42, 32));
    EXPECT_EQ(buttons[1]->tag(), 1);
    EXPECT_EQ(buttons[0]->currentTitle(), QStringLiteral("刷新"));
    EXPECT_EQ(row->highLightClr(), QColor(Qt::darkGray));
    EXPECT_EQ(row->layer().cornerRadius(), 5);  // after the portrait layout

    row->setBtnTitleByTag(QStringLiteral("停止"), 0);
    // The pointers were fetched before the change, so this also shows that the title is altered in
    // place and the buttons are not rebuilt.
    EXPECT_EQ(buttons[0]->currentTitle(), QStringLiteral("停止"));
    EXPECT_EQ(buttons[1]->currentTitle(), QStringLiteral("查询"));
}

TEST_F(SegmentTest, TapRunsTheActionAndPressPaintsTheHighlight)
{
    // Set after the buttons exist, so the new colour has to reach segments that were already
    // built.
    row->setHighLightClr(Qt::red);
    Button* second = row->buttons().at(1);
    Finger finger;
    finger.press(screenPoint(second, PointF(20, 16)), 1000);
    EXPECT_EQ(second->backgroundColor(), QColor(Qt::red));
    finger.release(screenPoint(second, PointF(20, 16)), 1100);
    EXPECT_EQ(tapped, QList<int>{1});
    // After release the background is fully transparent again.
    EXPECT_EQ(second->backgroundColor().alpha(), 0);
}

TEST_F(SegmentTest, DraggingOutClearsTheHighlightAndSendsNoAction)
{
    row->setHighLightClr(Qt::red);
    Button* first = row->buttons().at(0);
    Finger finger;
    finger.press(screenPoint(first, PointF(20, 16)), 1000);
    EXPECT_EQ(first->backgroundColor(), QColor(Qt::red));
    // A y of 200 is far below the 32-point segment, so the finger has left it. The highlight must
    // go at this move, before the finger is lifted.
    finger.move(screenPoint(first, PointF(20, 200)), 1100);
    EXPECT_EQ(first->backgroundColor().alpha(), 0);
    finger.release(screenPoint(first, PointF(20, 200)), 1200);
    EXPECT_TRUE(tapped.isEmpty());
}

TEST_F(SegmentTest, RotationChangesTheRowHeight)
{
    Application::shared().setStatusBarOrientation(OrientationLandscapeRight);
    row->layoutIfNeeded();
    // Landscape changes the height from 32 to 26 and the corner radius from 5 to 4; the width
    // stays 84.
    EXPECT_EQ(row->bounds().size(), SizeF(84, 26));
    EXPECT_EQ(row->buttons().at(0)->frame(), RectF(0, 0, 42, 26));
    EXPECT_EQ(row->layer().cornerRadius(), 4);

    // Set while still in landscape; it takes effect once the row is laid out in portrait, where 40
    // replaces 32 and the centre moves to 20.
    row->setVertViewHeight(40);
    Application::shared().setStatusBarOrientation(OrientationPortrait);
    row->layoutIfNeeded();
    EXPECT_EQ(row->bounds().size(), SizeF(84, 40));
    EXPECT_EQ(row->buttons().at(1)->center().y(), 20);
}

TEST_F(SegmentTest, ImageSegmentsTakeTheBackgroundColour)
{
    auto* images = new SegmentButton(RectF(0, 0, 90, 30));
    QImage bitmap(10, 10, QImage::Format_ARGB32);
    bitmap.fill(Qt::green);
    // Three images share 90 points, 30 each, so the last starts at 60. The empty action is enough
    // because nothing is tapped here.
    images->setSegmentWithImages({Image(bitmap), Image(bitmap), Image(bitmap)}, Qt::blue, Qt::gray, {});
    window->addSubview(images);
    ASSERT_EQ(images->buttons().size(), 3);
    EXPECT_EQ(images->buttons().at(2)->frame(), RectF(60, 0, 30, 30));
    EXPECT_EQ(images->buttons().at(2)->backgroundColor(), QColor(Qt::blue));
    EXPECT_EQ(images->layer().cornerRadius(), 5);
    EXPECT_EQ(images->layer().borderWidth(), 1);
}

} // namespace

// Scroll views: dragging the content, paging, bouncing back, the delegate's
// calls, the wheel, and drags that start on a button.

#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"

#include "UiTestSupport.h"

#include <gtest/gtest.h>

namespace {

using uitest::drain;
using uitest::Finger;
using uitest::screenPoint;
using qnvtest::waitUntil;

// Keeps the delegate's calls as strings in the order they came, so that a test can compare a whole
// sequence at once. Scroll calls are only counted, since their number depends on how many moves a
// drag is made of. The "+" after didEndDragging records that the view announced a deceleration to
// follow.
class Listener : public ScrollViewDelegate {
public:
    QStringList calls;
    int scrolls = 0;
    void scrollViewDidScroll(ScrollView&) override { ++scrolls; }
    void scrollViewWillBeginDragging(ScrollView&) override { calls.append(QStringLiteral("willBeginDragging")); }
    void scrollViewDidEndDragging(ScrollView&, bool decelerate) override
    {
        calls.append(decelerate ? QStringLiteral("didEndDragging+") : QStringLiteral("didEndDragging"));
    }
    void scrollViewWillBeginDecelerating(ScrollView&) override { calls.append(QStringLiteral("willBeginDecelerating")); }
    void scrollViewDidEndDecelerating(ScrollView&) override { calls.append(QStringLiteral("didEndDecelerating")); }
    void scrollViewDidEndScrollingAnimation(ScrollView&) override { calls.append(QStringLiteral("didEndScrollingAnimation")); }
};

class ScrollViewTest : public uitest::ScreenTest {
protected:
    // The base set-up has to run before a window is made. The content is as high as the view, so
    // there is no vertical way to go, and the largest sideways offset is 960 - 320 = 640.
    void SetUp() override
    {
        ScreenTest::SetUp();
        window = makeWindow();
        scroll = new ScrollView(RectF(0, 100, 320, 200));
        scroll->setContentSize(SizeF(960, 200));  // three pages side by side
        scroll->setPagingEnabled(true);
        scroll->setDelegate(&listener);
        window->addSubview(scroll);
        drain();
    }
    // A point of the scroll view's frame (not of its content) on the screen.
    QPointF at(qreal x, qreal y) const { return screenPoint(scroll, scroll->contentOffset() + PointF(x, y)); }

    Window* window = nullptr;
    ScrollView* scroll = nullptr;
    Listener listener;
};

TEST_F(ScrollViewTest, ASlowDragPastHalfAPageSettlesOnTheNextPage)
{
    Finger finger;
    // The drag covers 200 / 320 = 0.625 of a page, so the nearest page is the second one.
    finger.drag(at(300, 100), at(100, 100), 20, 2000);  // 200 points in 2 s: no flick
    // Read straight after the release, with no waiting for frames; the tests that need a running
    // animation switch animations on themselves.
    EXPECT_EQ(scroll->contentOffset(), PointF(320, 0));
    EXPECT_EQ(listener.calls, (QStringList{QStringLiteral("willBeginDragging"), QStringLiteral("didEndDragging+"),
                                           QStringLiteral("willBeginDecelerating"), QStringLiteral("didEndDecelerating")}));
    // Only a lower bound, so the test does not depend on how many scroll calls the settling adds
    // to those of the drag.
    EXPECT_GT(listener.scrolls, 10);
}

TEST_F(ScrollViewTest, ASlowShortDragSettlesBackAndAQuickFlickTurnsThePage)
{
    Finger finger;
    // 80 / 320 is a quarter of a page, and at 40 points per second the speed does not count: the
    // view returns to page 0.
    finger.drag(at(200, 100), at(120, 100), 10, 2000);
    EXPECT_EQ(scroll->contentOffset(), PointF(0, 0));
    // By distance alone, 60 / 320 = 0.19 of a page would settle back; it is the speed that turns
    // the page.
    finger.drag(at(200, 100), at(140, 100), 4, 60);  // 1000 points per second
    EXPECT_EQ(scroll->contentOffset(), PointF(320, 0));
    // The finger takes the offset from 320 down to 260, still nearest to the second page, so here
    // too the speed decides.
    finger.drag(at(100, 100), at(160, 100), 4, 60);  // back the other way
    EXPECT_EQ(scroll->contentOffset(), PointF(0, 0));
}

TEST_F(ScrollViewTest, PagesStopAtTheEdgesAndTheContentBouncesBack)
{
    Finger finger;
    finger.press(at(100, 100), 1000);
    finger.move(at(160, 100), 1500);
    EXPECT_EQ(scroll->contentOffset(), PointF(-30, 0));  // half the finger's way past the edge
    // The finger rests at the same point for 1.5 s before it lifts, so the release carries no
    // speed and only the return to the edge is left to see.
    finger.release(at(160, 100), 3000);
    EXPECT_EQ(scroll->contentOffset(), PointF(0, 0));
    // From offset 0 there are just two pages to turn, to 320 and to 640, so four flicks also push
    // against the end.
    for (int i = 0; i < 4; ++i)
        finger.drag(at(300, 100), at(100, 100), 4, 60);
    EXPECT_EQ(scroll->contentOffset(), PointF(640, 0));  // the last page
}

TEST_F(ScrollViewTest, DragsAcrossTheAxisItCannotScrollAreNotTaken)
{
    Finger finger;
    // The content is no higher than the view, so a vertical drag has nothing to move. The empty
    // call list shows that the drag was not even begun.
    finger.drag(at(100, 50), at(100, 150), 5, 500);
    EXPECT_EQ(scroll->contentOffset(), PointF(0, 0));
    EXPECT_TRUE(listener.calls.isEmpty());
}

TEST_F(ScrollViewTest, ADragThatBeginsOnAButtonCancelsTheButtonsTouch)
{
    // The button covers x 50 to 150 and y 50 to 100 of the content. With the offset at 0, the
    // press at (100, 75) lands on it.
    auto* button = new Button(Button::Type::Custom, RectF(50, 50, 100, 50));
    scroll->addSubview(button);
    drain();
    QStringList events;
    button->addTarget(Control::TouchDown, [&](Control&) { events.append(QStringLiteral("down")); });
    button->addTarget(Control::TouchCancel, [&](Control&) { events.append(QStringLiteral("cancel")); });
    button->addTarget(Control::TouchUpInside, [&](Control&) { events.append(QStringLiteral("upInside")); });
    Finger finger;
    // 80 points in 800 ms is a slow quarter page, so the view settles back at offset 0 and the
    // button lies under the same point again for the second drag.
    finger.drag(at(100, 75), at(20, 75), 8, 800);
    // The cancel takes the place of the touch up: once the scroll view has the touch, the button
    // must not fire.
    EXPECT_EQ(events, (QStringList{QStringLiteral("down"), QStringLiteral("cancel")}));
    EXPECT_TRUE(listener.calls.contains(QStringLiteral("willBeginDragging")));

    // Unless the scroll view may not take touches from its content.
    listener.calls.clear();
    events.clear();
    scroll->setCanCancelContentTouches(false);
    // This drag ends at x 80, still inside the button, so the touch the button keeps ends as
    // upInside.
    finger.drag(at(100, 75), at(80, 75), 8, 800);
    EXPECT_EQ(events, (QStringList{QStringLiteral("down"), QStringLiteral("upInside")}));
    EXPECT_TRUE(listener.calls.isEmpty());
}

TEST_F(ScrollViewTest, SubviewsMoveWithTheOffset)
{
    auto* marker = new View(RectF(400, 10, 20, 20));
    scroll->addSubview(marker);
    scroll->setContentOffset(PointF(320, 0));
    // The content is shifted left by 320, so x is 400 - 320 = 80; y is the view's own 100 plus the
    // marker's 10.
    EXPECT_EQ(marker->convertPointToView(PointF(0, 0), nullptr), PointF(80, 110));
    EXPECT_EQ(scroll->hitTest(PointF(405, 15)), marker);  // bounds coordinates are content coordinates
}

TEST_F(ScrollViewTest, AnimatedOffsetEndsWithTheScrollingAnimationCall)
{
    // Without this the offset would not travel over time, and the check for the old offset just
    // after the call would have nothing to show.
    View::setAnimationsEnabled(true);
    scroll->setContentOffset(PointF(320, 0), true);
    // The animated call returns before the content has moved; the offset follows with later
    // frames.
    EXPECT_EQ(scroll->contentOffset(), PointF(0, 0));
    // Runs the wait until the end call arrives. The offset may be compared with its target only
    // after that.
    ASSERT_TRUE(waitUntil([&] { return listener.calls.contains(QStringLiteral("didEndScrollingAnimation")); }));
    EXPECT_EQ(scroll->contentOffset(), PointF(320, 0));
}

// A press on moving content holds it where it is, so that a click acts on
// what lies under the pointer; a paging view still settles on its page.
TEST_F(ScrollViewTest, APressHoldsMovingContentStillUnlessItPages)
{
    uitest::AnimationClock clock;
    uitest::AnimationTimerHeld held;
    View::setAnimationsEnabled(true);
    // Moves the clock on by one frame and then lets events run, n times, so that how far the
    // content has got at the press follows from the frame count and not from the speed of the
    // machine.
    const auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            clock.step(uitest::AnimationClock::kFrameMs);
            drain(1);
        }
    };
    // One way of setting content in motion, with the single delegate call that is expected once
    // the finger has pressed and lifted.
    struct Case {
        const char* name;
        bool paging;
        bool glide;  // a flick, else an animated offset
        const char* end;
    };
    const Case cases[] = {
        {"animated offset", false, false, "didEndScrollingAnimation"},
        {"glide", false, true, "didEndDecelerating"},
        {"paging", true, false, "didEndScrollingAnimation"},
    };
    Finger finger;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scroll->setPagingEnabled(c.paging);
        // Each case starts from page 0, since the one before it leaves the content where it was
        // held.
        scroll->setContentOffset(PointF(0, 0));
        if (c.glide)
            finger.drag(at(300, 100), at(200, 100), 4, 60);
        else
            scroll->setContentOffset(PointF(320, 0), true);
        // Cleared after the motion has started, so that the calls of the flick itself do not count
        // and only the end of the motion is compared.
        listener.calls.clear();
        frames(3);
        const PointF pressedAt = scroll->contentOffset();
        // The press must fall in mid-motion. The flick alone drags 100 points, so an offset above
        // 100 shows that the content glides on; 640 is the end of the content. The animated offset
        // has to be strictly between 0 and 320.
        ASSERT_GT(pressedAt.x(), c.glide ? 100 : 0);
        ASSERT_LT(pressedAt.x(), c.glide ? 640 : 320);
        finger.press(at(100, 100), finger.time() + 1000);
        // Long enough for content that was not held to move on from pressedAt, which the
        // comparison below would show.
        frames(60);
        finger.release(at(100, 100), finger.time() + 1000);
        // Frames after the release let the paging view reach its page, and would show any motion
        // that the release started again.
        frames(60);
        EXPECT_EQ(scroll->contentOffset(), c.paging ? PointF(320, 0) : pressedAt);
        // Exactly one call: the motion is reported as ended once, and a press that does not move
        // begins no drag.
        EXPECT_EQ(listener.calls, QStringList{QString::fromLatin1(c.end)});
    }
}

TEST_F(ScrollViewTest, TheWheelScrollsWithinTheContent)
{
    scroll->setPagingEnabled(false);
    // Now the content moves only vertically, by at most 1000 - 200 = 800 points.
    scroll->setContentSize(SizeF(320, 1000));
    QWidget* host = Screen::main().hostWidget();
    const QPointF point = at(100, 100);
    // The event is sent directly to a widget, so the test has to find the one under the point and
    // give the position in that widget's own coordinates.
    QWidget* target = host->childAt(point.toPoint());
    ASSERT_NE(target, nullptr);
    // An angle delta of -360 is three wheel notches of 120, and each moves the content 40 points:
    // 3 * 40 = 120.
    QWheelEvent down(target->mapFrom(host, point), host->mapToGlobal(point), QPoint(), QPoint(0, -360),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &down);
    EXPECT_EQ(scroll->contentOffset(), PointF(0, 120));
    // 100 notches would be 4000 points, far more than the 680 still left.
    QWheelEvent far(target->mapFrom(host, point), host->mapToGlobal(point), QPoint(), QPoint(0, -12000),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &far);
    EXPECT_EQ(scroll->contentOffset(), PointF(0, 800));  // no further than the end
}

TEST_F(ScrollViewTest, TheVerticalWheelTurnsSidewaysOnlyOnALoneSidewaysScroller)
{
    // Alone, a scroller that moves only sideways takes the vertical wheel
    // sideways (a strip of tabs).
    scroll->setPagingEnabled(false);
    // One notch of 120 gives 40 points, here along x because the content has no vertical way to
    // go.
    uitest::wheelAt(at(100, 100), QPoint(0, -120));
    EXPECT_EQ(scroll->contentOffset(), PointF(40, 0));

    // The scrolled columns of a list (a sideways scroller inside the rows'
    // scroller, and one around a table of rows): the vertical wheel moves
    // the rows, and past their end the columns stay where they are.
    for (const bool rowsOutside : {true, false}) {
        // Placed below the fixture's scroll view, which ends at y 300, so the wheel point used
        // here cannot hit that one.
        auto* rows = new ScrollView(RectF(0, 320, 320, 100));
        auto* columns = new ScrollView(rowsOutside ? RectF(0, 0, 320, 300) : RectF(0, 0, 320, 100));
        columns->setContentSize(SizeF(960, rowsOutside ? 300 : 100));
        if (rowsOutside) {
            rows->setContentSize(SizeF(320, 300));
            rows->addSubview(columns);
            window->addSubview(rows);
        } else {
            // In this arrangement the rows lie inside the columns: they take the full content
            // width of 960 and start at the columns' origin, while the columns take the place in
            // the window.
            rows->setFrame(RectF(0, 0, 960, 100));
            rows->setContentSize(SizeF(960, 300));
            columns->addSubview(rows);
            columns->setFrame(RectF(0, 320, 320, 100));
            window->addSubview(columns);
        }
        drain();
        // Lies inside the inner scroller in both arrangements, as the outer one covers y 320 to
        // 420 of the window.
        const QPointF point = screenPoint(window, PointF(100, 360));
        uitest::wheelAt(point, QPoint(0, -360));
        EXPECT_EQ(rows->contentOffset(), PointF(0, 120)) << rowsOutside;
        // Ten notches are 400 points, but the rows have only 300 - 100 = 200 to go, so they stop
        // at the end. The next single notch then finds them there and must not be passed on to the
        // columns.
        uitest::wheelAt(point, QPoint(0, -1200));
        uitest::wheelAt(point, QPoint(0, -120));
        EXPECT_EQ(rows->contentOffset(), PointF(0, 200)) << rowsOutside;
        EXPECT_EQ(columns->contentOffset(), PointF(0, 0)) << rowsOutside;
        // Removes the outer scroller of this round, so that the next pair stands alone at the same
        // place.
        delete (rowsOutside ? rows : columns);
    }
}

} // namespace

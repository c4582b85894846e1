// Views: geometry, hierarchy, the display pass, rendering and animations.

#include "platform/ui/GraphicsContext.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include "UiTestSupport.h"

#include <gtest/gtest.h>

#include <QtCore/QPointer>

namespace {

using uitest::drain;
using qnvtest::waitUntil;

// Counts its drawings and layouts; may build subviews while drawing.
class ProbeView : public View {
public:
    using View::View;
    int draws = 0;
    int layouts = 0;
    RectF lastRect;
    bool buildButtonsWhenDrawn = false;
    QColor fill = Qt::transparent;

    // Runs once per display pass, so the tests read the change in the counter as the number of
    // passes that reached this view. Subviews made here are added while the pass is still under
    // way, which is the situation one of the tests is about.
    void drawRect(GraphicsContext& context, const RectF& rect) override
    {
        ++draws;
        lastRect = rect;
        if (fill.alpha() > 0) {
            context.setFillColor(fill);
            // The square keeps this size whatever the bounds are, so a test can sample one pixel
            // inside it and another beside it.
            context.fillRect(RectF(0, 0, 10, 10));
        }
        if (buildButtonsWhenDrawn) {
            // Clearing first makes a second drawing replace the buttons instead of adding three
            // more, so the count stays at 3 however often the view is drawn.
            removeAllSubviews();
            for (int i = 0; i < 3; ++i) {
                auto* child = new View(RectF(i * 10, 0, 10, 10));
                child->setTag(100 + i);
                addSubview(child);
            }
        }
    }
    void layoutSubviews() override { ++layouts; }
};

// The fixture switches animations off before each test, so a test about animation has to switch
// them on itself.
class ViewTest : public uitest::ScreenTest {};

TEST_F(ViewTest, FrameBoundsAndCenterStayConsistent)
{
    View view(RectF(10, 20, 100, 50));
    EXPECT_EQ(view.bounds(), RectF(0, 0, 100, 50));
    // The centre is the origin plus half the size: 10 + 100 / 2 = 60 and 20 + 50 / 2 = 45. Moving
    // it to (100, 100) below gives the origin (100 - 50, 100 - 25), and shrinking the bounds to 40
    // x 40 gives (100 - 20, 100 - 20).
    EXPECT_EQ(view.center(), PointF(60, 45));
    view.setCenter(PointF(100, 100));
    EXPECT_EQ(view.frame(), RectF(50, 75, 100, 50));
    view.setBounds(RectF(0, 0, 40, 40));  // keeps the centre
    EXPECT_EQ(view.frame(), RectF(80, 80, 40, 40));
    // Fractional frames keep their floats; the widget covers them.
    view.setFrame(RectF(7.33, 0.5, 129, 50));
    EXPECT_DOUBLE_EQ(view.frame().x(), 7.33);
    // The widget has whole coordinates, so its edges round outwards: 7.33 to 136.33 becomes 7 to
    // 137 (130 wide), and 0.5 to 50.5 becomes 0 to 51.
    EXPECT_EQ(view.geometry(), QRect(7, 0, 130, 51));
}

TEST_F(ViewTest, AutoresizingSharesTheChangeAmongFlexibleParts)
{
    // The parent grows by 100 across and 50 down, and the flexible parts split that in proportion
    // to their old sizes. With width (80) and right margin (10) flexible, the width gets 100 * 80
    // / 90 = 88.9 and ends near 169. With top margin (10) and height (30) flexible, they get 12.5
    // and 37.5, giving 22.5 and 67.5. The tolerance of 0.6 below absorbs the rounded 169.
    struct Case {
        int mask;
        RectF expected;  // child (10, 10, 80, 30) in a 100 x 50 parent grown to 200 x 100
    } cases[] = {
        {View::AutoresizingNone, RectF(10, 10, 80, 30)},
        {View::FlexibleWidth, RectF(10, 10, 180, 30)},
        {View::FlexibleLeftMargin, RectF(110, 10, 80, 30)},
        {View::FlexibleLeftMargin | View::FlexibleRightMargin, RectF(60, 10, 80, 30)},
        {View::FlexibleWidth | View::FlexibleRightMargin, RectF(10, 10, 169, 30)},
        {View::FlexibleHeight | View::FlexibleTopMargin, RectF(10, 22.5, 80, 67.5)},
    };
    for (const Case& c : cases) {
        View parent(RectF(0, 0, 100, 50));
        auto* child = new View(RectF(10, 10, 80, 30));
        child->setAutoresizingMask(c.mask);
        parent.addSubview(child);
        parent.setFrame(RectF(0, 0, 200, 100));
        EXPECT_NEAR(child->frame().x(), c.expected.x(), 0.6) << c.mask;
        EXPECT_NEAR(child->frame().y(), c.expected.y(), 0.6) << c.mask;
        EXPECT_NEAR(child->frame().width(), c.expected.width(), 0.6) << c.mask;
        EXPECT_NEAR(child->frame().height(), c.expected.height(), 0.6) << c.mask;
    }
}

TEST_F(ViewTest, SubviewsKeepTheirOrderAndFindByTag)
{
    View root(RectF(0, 0, 100, 100));
    auto* a = new View();
    auto* b = new View();
    auto* c = new View();
    a->setTag(1);
    b->setTag(2);
    c->setTag(3);
    root.addSubview(a);
    root.addSubview(b);
    // The list runs from back to front, so index 0 puts the view behind its siblings.
    root.insertSubview(c, 0);
    EXPECT_EQ(root.subviews(), (QList<View*>{c, a, b}));
    root.bringSubviewToFront(c);
    EXPECT_EQ(root.subviews(), (QList<View*>{a, b, c}));
    // The view is already a subview here, so this call and the next one move it within the list
    // and must not list it twice.
    root.insertSubviewBelow(b, a);
    EXPECT_EQ(root.subviews(), (QList<View*>{b, a, c}));
    root.insertSubviewAbove(b, a);
    EXPECT_EQ(root.subviews(), (QList<View*>{a, b, c}));
    auto* deep = new View();
    deep->setTag(42);
    b->addSubview(deep);
    // The tagged view is a child of b, not of the root, so the search has to go down through the
    // levels.
    EXPECT_EQ(root.viewWithTag(42), deep);
    EXPECT_EQ(root.viewWithTag(7), nullptr);
    EXPECT_TRUE(deep->isDescendantOfView(&root));

    // Removed views are the caller's again and still work.
    b->removeFromSuperview();
    EXPECT_EQ(root.subviews(), (QList<View*>{a, c}));
    EXPECT_EQ(b->superview(), nullptr);
    EXPECT_FALSE(b->isVisible());  // never a desktop window of its own
    root.addSubview(b);
    // A view taken out and put back brings its own subtree along unchanged.
    EXPECT_EQ(b->subviews(), (QList<View*>{deep}));
}

TEST_F(ViewTest, DiscardDeletesOnALaterPassAndIsSafeFromOwnHandlers)
{
    View root;
    QPointer<View> child = new View();
    root.addSubview(child);
    child->discard();
    EXPECT_TRUE(root.subviews().isEmpty());
    // The view leaves its parent at once but must outlive the call, since a handler of that same
    // view may be what called it. The QPointer turns null only on real deletion, which the posted
    // DeferredDelete event brings about.
    ASSERT_FALSE(child.isNull());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(child.isNull());
}

TEST_F(ViewTest, ConvertsPointsAcrossTheTreeAndScrolledBounds)
{
    Window* window = makeWindow();
    auto* outer = new View(RectF(10, 20, 200, 200));
    auto* inner = new View(RectF(5, 5, 50, 50));
    window->addSubview(outer);
    outer->addSubview(inner);
    // A null view stands for the window. The point climbs one origin at a time: (1, 1) + (5, 5) is
    // (6, 6) in outer, and adding (10, 20) gives (16, 26) in the window.
    EXPECT_EQ(inner->convertPointToView(PointF(1, 1), nullptr), PointF(16, 26));
    EXPECT_EQ(inner->convertPointToView(PointF(1, 1), outer), PointF(6, 6));
    EXPECT_EQ(outer->convertPointFromView(PointF(1, 1), inner), PointF(6, 6));
    EXPECT_EQ(inner->convertRectFromView(RectF(16, 26, 4, 4), nullptr), RectF(1, 1, 4, 4));
}

TEST_F(ViewTest, HitTestSkipsHiddenTransparentAndUntouchableViews)
{
    View root(RectF(0, 0, 100, 100));
    auto* bottom = new View(RectF(0, 0, 100, 100));
    auto* top = new View(RectF(0, 0, 50, 50));
    root.addSubview(bottom);
    root.addSubview(top);
    EXPECT_EQ(root.hitTest(PointF(10, 10)), top);
    EXPECT_EQ(root.hitTest(PointF(60, 60)), bottom);
    EXPECT_EQ(root.hitTest(PointF(100, 100)), nullptr);  // the far edges are outside
    top->setHidden(true);
    EXPECT_EQ(root.hitTest(PointF(10, 10)), bottom);
    // Each obstacle is undone before the next is set, so a miss on the top view has just one
    // possible cause.
    top->setHidden(false);
    top->setAlpha(0.005);
    EXPECT_EQ(root.hitTest(PointF(10, 10)), bottom);
    top->setAlpha(1);
    top->setUserInteractionEnabled(false);
    EXPECT_EQ(root.hitTest(PointF(10, 10)), bottom);
}

TEST_F(ViewTest, DisplaysOncePerPassAndOnlyWhenShown)
{
    Window* window = makeWindow();
    auto* probe = new ProbeView(RectF(0, 0, 50, 40));
    drain();
    EXPECT_EQ(probe->draws, 0);  // not in a window yet
    window->addSubview(probe);
    drain();
    EXPECT_EQ(probe->draws, 1);
    EXPECT_EQ(probe->lastRect, RectF(0, 0, 50, 40));
    probe->setNeedsDisplay();
    probe->setNeedsDisplay();
    probe->setNeedsDisplay();
    EXPECT_EQ(probe->draws, 1);  // never inside the call
    drain();
    EXPECT_EQ(probe->draws, 2);
    probe->setHidden(true);
    // A request made while hidden draws nothing, yet showing the view again costs a single
    // drawing, not one for the request and another for the showing.
    probe->setNeedsDisplay();
    drain();
    EXPECT_EQ(probe->draws, 2);
    probe->setHidden(false);
    drain();
    EXPECT_EQ(probe->draws, 3);
    // A new size redraws and lays out.
    const int layouts = probe->layouts;
    probe->setFrame(RectF(0, 0, 60, 40));
    drain();
    EXPECT_EQ(probe->draws, 4);
    // Compared with the count taken just before the resize, because the earlier passes may have
    // laid the view out as well.
    EXPECT_EQ(probe->layouts, layouts + 1);
}

// A screen covered or taken off the stack keeps no images: its views give
// their drawings back and are drawn again, before the window paints them,
// when they are shown.
TEST_F(ViewTest, AViewTakenOffScreenGivesItsDrawingBackAndIsDrawnWhenShownAgain)
{
    Window* window = makeWindow();
    auto* screen = new View(RectF(0, 0, 50, 40));
    auto* probe = new ProbeView(RectF(0, 0, 50, 40));
    probe->fill = Qt::red;
    screen->addSubview(probe);
    window->addSubview(screen);
    drain();
    ASSERT_EQ(probe->draws, 1);
    EXPECT_TRUE(probe->hasDrawing());

    // Only the parent is removed, so the probe has to give its drawing back as a descendant,
    // without being touched itself.
    screen->removeFromSuperview();
    EXPECT_FALSE(probe->hasDrawing());
    EXPECT_FALSE(screen->hasDrawing());
    drain();
    EXPECT_EQ(probe->draws, 1) << "not drawn off screen";

    window->addSubview(screen);
    drain();
    EXPECT_EQ(probe->draws, 2);
    EXPECT_TRUE(probe->hasDrawing());
    EXPECT_EQ(window->grab().toImage().pixelColor(5, 5), QColor(Qt::red));
}

TEST_F(ViewTest, DrawingMayRebuildSubviews)
{
    Window* window = makeWindow();
    auto* bar = new ProbeView(RectF(0, 0, 30, 10));
    bar->buildButtonsWhenDrawn = true;
    window->addSubview(bar);
    drain();
    ASSERT_EQ(bar->subviews().size(), 3);
    // A QPointer is needed because the next drawing replaces this button, and a plain pointer
    // would be left dangling.
    QPointer<View> firstButton = bar->viewWithTag(100);
    bar->setNeedsDisplay();
    drain();
    // Sent by hand so that the check for the old button does not depend on the event loop getting
    // round to deferred deletions.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(bar->subviews().size(), 3);
    EXPECT_TRUE(firstButton.isNull());
    EXPECT_NE(bar->viewWithTag(100), nullptr);
}

TEST_F(ViewTest, RendersBackgroundDrawingSubviewsAndCurvedCorners)
{
    ProbeView root(RectF(0, 0, 40, 40));
    root.setBackgroundColor(Qt::blue);
    root.fill = Qt::red;  // red square at 0..10
    auto* child = new View(RectF(20, 20, 10, 10));
    child->setBackgroundColor(Qt::green);
    root.addSubview(child);
    auto* hidden = new View(RectF(30, 0, 10, 10));
    hidden->setBackgroundColor(Qt::black);
    hidden->setHidden(true);
    root.addSubview(hidden);

    // At scale 2 each pixel position is twice the point: (10, 10) samples point (5, 5) in the red
    // square, (70, 10) samples (35, 5) where the hidden view lies, and (50, 50) samples (25, 25)
    // in the green child.
    QImage image = root.renderToImage(2.0);
    ASSERT_EQ(image.size(), QSize(80, 80));
    EXPECT_EQ(image.pixelColor(10, 10), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(50, 10), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(70, 10), QColor(Qt::blue));  // hidden subview absent
    EXPECT_EQ(image.pixelColor(50, 50), QColor(Qt::green));

    View rounded(RectF(0, 0, 40, 40));
    rounded.setBackgroundColor(Qt::blue);
    rounded.layer().setCornerRadius(10);
    image = rounded.renderToImage(1.0);
    // The corner pixel's middle is about 13.4 from the arc's centre at (10, 10), beyond the radius
    // of 10, so nothing may be painted there.
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(image.pixelColor(20, 20), QColor(Qt::blue));
}

TEST_F(ViewTest, ModelValuesChangeAtOnceAndTheScreenFollowsOverTheDuration)
{
    View::setAnimationsEnabled(true);
    Window* window = makeWindow();
    auto* view = new View(RectF(0, 0, 20, 20));
    window->addSubview(view);
    // Two flags are kept because a false `finished` alone could not tell an animation cut short
    // from a handler that has not run.
    bool finished = false;
    bool completed = false;
    View::animate(0.2, [&] {
        view->setFrame(RectF(100, 0, 20, 20));
        view->setAlpha(0.5);
    }, [&](bool f) {
        completed = true;
        finished = f;
    });
    EXPECT_EQ(view->frame(), RectF(100, 0, 20, 20));
    EXPECT_DOUBLE_EQ(view->alpha(), 0.5);
    EXPECT_EQ(view->presentationFrame(), RectF(0, 0, 20, 20));
    EXPECT_TRUE(view->isAnimating());
    // The handler writes to locals of this test, so the test has to wait for it before returning
    // as well as before reading them.
    ASSERT_TRUE(waitUntil([&] { return completed; }));
    EXPECT_TRUE(finished);
    EXPECT_EQ(view->presentationFrame(), RectF(100, 0, 20, 20));
    EXPECT_EQ(view->geometry().x(), 100);
    EXPECT_DOUBLE_EQ(view->presentationAlpha(), 0.5);
    EXPECT_FALSE(view->isAnimating());
}

TEST_F(ViewTest, AChangeOutsideTheBlockCutsTheAnimationShortAndSaysSo)
{
    View::setAnimationsEnabled(true);
    Window* window = makeWindow();
    auto* view = new View(RectF(0, 0, 20, 20));
    window->addSubview(view);
    bool completed = false;
    // Starts as true, so the false expected at the end can only have come from the handler.
    bool finished = true;
    View::animate(0.3, [&] { view->setFrame(RectF(0, 100, 20, 20)); }, [&](bool f) {
        completed = true;
        finished = f;
    });
    view->setFrame(RectF(50, 50, 20, 20));
    EXPECT_EQ(view->presentationFrame(), RectF(50, 50, 20, 20));
    ASSERT_TRUE(waitUntil([&] { return completed; }));
    EXPECT_FALSE(finished);
    EXPECT_EQ(view->presentationFrame(), RectF(50, 50, 20, 20));
}

TEST_F(ViewTest, WithAnimationsOffChangesApplyAtOnceAndCompletionFollows)
{
    View view(RectF(0, 0, 20, 20));
    bool completed = false;
    // Storing the handler's argument checks two things at once: the flag turns true only if the
    // handler ran and was told that the change finished.
    View::animate(0.3, [&] { view.setFrame(RectF(0, 100, 20, 20)); }, [&](bool f) { completed = f; });
    EXPECT_EQ(view.presentationFrame(), RectF(0, 100, 20, 20));
    // Even with nothing to animate, the handler waits for a turn of the event loop, so code after
    // the call runs before it.
    EXPECT_FALSE(completed);
    drain();
    EXPECT_TRUE(completed);
}

TEST(ImageView, ContentModesPlaceTheImage)
{
    QImage bitmap(40, 20, QImage::Format_ARGB32);
    bitmap.fill(Qt::red);
    ImageView view(RectF(0, 0, 100, 100));
    view.setImage(Image(bitmap, 2.0));  // 20 x 10 points
    struct Case {
        ImageView::ContentMode mode;
        RectF expected;
    } cases[] = {
        {ImageView::ContentMode::ScaleToFill, RectF(0, 0, 100, 100)},
        {ImageView::ContentMode::ScaleAspectFit, RectF(0, 25, 100, 50)},
        {ImageView::ContentMode::ScaleAspectFill, RectF(-50, 0, 200, 100)},
        {ImageView::ContentMode::Center, RectF(40, 45, 20, 10)},
        {ImageView::ContentMode::Bottom, RectF(40, 90, 20, 10)},
    };
    // The image is 20 x 10 points in a 100 x 100 view. Fit takes the smaller ratio, 5, giving 100
    // x 50 with 25 left above and below. Fill takes the larger, 10, giving 200 x 100 with 50 cut
    // off at each side. Center and Bottom keep the size: (100 - 20) / 2 = 40 across, then 45 or 90
    // down.
    for (const Case& c : cases) {
        view.setContentMode(c.mode);
        EXPECT_EQ(view.imageRect(view.bounds()), c.expected) << int(c.mode);
    }
    // The fitting size is the image's own in points, not its 40 x 20 pixels, and neither the empty
    // size offered nor the mode left by the loop changes it.
    EXPECT_EQ(view.sizeThatFits(SizeF()), SizeF(20, 10));
}

} // namespace

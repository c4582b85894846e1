// Touches from synthesized mouse and touch-screen events, the responder
// chain, and controls turning touches into events.

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include "UiTestSupport.h"

#include <gtest/gtest.h>

#include <QtCore/QPointer>
#include <QtGui/QPointingDevice>
#include <QtTest/QTest>

namespace {

using uitest::drain;
using uitest::Finger;
using uitest::screenPoint;

// Records the touches that reach it, whichever view under it they began in. The four overrides all
// go through record(), which adds one entry to log and one to touches, so an index means the same
// touch in both lists. A test reads the phase and place from log, and asks the kept Touch for its
// view, earlier location or tap count.
class TouchRecorder : public View {
public:
    using View::View;
    QStringList log;
    QList<Touch> touches;

    void touchesBegan(const TouchSet& set, const TouchEvent&) override { record(u"began", set); }
    void touchesMoved(const TouchSet& set, const TouchEvent&) override { record(u"moved", set); }
    void touchesEnded(const TouchSet& set, const TouchEvent&) override { record(u"ended", set); }
    void touchesCancelled(const TouchSet& set, const TouchEvent&) override { record(u"cancelled", set); }

private:
    // Takes the first touch of the set only, so a second finger in the same set leaves no entry.
    // The location is asked for in this view's coordinates, so the log reads the same whether the
    // touch began here or in a subview.
    void record(QStringView what, const TouchSet& set)
    {
        const Touch& t = set.first();
        const PointF p = t.locationInView(this);
        // arg() prints a whole floating-point number without decimals, so the point (15, 15) gives
        // "15,15".
        log.append(QStringLiteral("%1 %2,%3").arg(what).arg(p.x()).arg(p.y()));
        touches.append(t);
    }
};

// A plain view inside a recording one. The child starts at (10, 10) in the parent and the parent
// at (20, 40) in the window, so the child's point (5, 5) is (15, 15) to the parent and (35, 55) to
// the window.
class TouchTest : public uitest::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        window = makeWindow();
        parent = new TouchRecorder(RectF(20, 40, 200, 200));
        child = new View(RectF(10, 10, 50, 50));
        window->addSubview(parent);
        parent->addSubview(child);
        drain();
    }
    Window* window = nullptr;
    TouchRecorder* parent = nullptr;
    View* child = nullptr;
};

TEST_F(TouchTest, ATouchInAPlainSubviewReachesTheViewThatHandlesIt)
{
    Finger finger;
    finger.press(screenPoint(child, {5, 5}), 1000);
    finger.move(screenPoint(child, {25, 5}), 1010);
    finger.release(screenPoint(child, {25, 5}), 1020);
    EXPECT_EQ(parent->log, (QStringList{QStringLiteral("began 15,15"), QStringLiteral("moved 35,15"),
                                        QStringLiteral("ended 35,15")}));
    ASSERT_EQ(parent->touches.size(), 3);
    // The touch keeps the child as its view although the parent's handlers received it.
    EXPECT_EQ(parent->touches[0].view(), child);  // where it began
    EXPECT_EQ(parent->touches[1].previousLocationInView(parent), PointF(15, 15));
    // The move went to (25, 5) in the child: 20 + 10 + 25 = 55 across and 40 + 10 + 5 = 55 down.
    EXPECT_EQ(parent->touches[1].locationInView(nullptr), PointF(55, 55));  // window coordinates
    EXPECT_EQ(parent->touches[2].phase(), TouchPhase::Ended);
}

TEST_F(TouchTest, AnUntouchableSubviewLetsTheTouchThrough)
{
    child->setUserInteractionEnabled(false);
    Finger finger;
    finger.tap(screenPoint(child, {5, 5}));
    // A tap is a press and a release, hence two entries. With the child out of the hit test the
    // parent is itself the view touched, not just the handler the touch climbs to.
    ASSERT_EQ(parent->touches.size(), 2);
    EXPECT_EQ(parent->touches[0].view(), parent);
}

TEST_F(TouchTest, HidingTheViewMidTouchCancelsIt)
{
    auto* recorder = new TouchRecorder(RectF(100, 100, 50, 50));
    parent->addSubview(recorder);
    drain();
    Finger finger;
    finger.press(screenPoint(recorder, {10, 10}), 1000);
    // Hidden with the finger still down. The view must hear of the end of its touch exactly once,
    // as a cancel; the move and release that follow add nothing, which is why the log stops at two
    // entries.
    recorder->setHidden(true);
    finger.move(screenPoint(recorder, {20, 10}), 1010);
    finger.release(screenPoint(recorder, {20, 10}), 1020);
    ASSERT_EQ(recorder->log.size(), 2);
    EXPECT_TRUE(recorder->log[0].startsWith(u"began"));
    EXPECT_TRUE(recorder->log[1].startsWith(u"cancelled"));
}

TEST_F(TouchTest, QuickTapsOnOneSpotCountUp)
{
    Finger finger;
    const QPointF at = screenPoint(child, {5, 5});
    finger.press(at, 1000);
    finger.release(at, 1050);
    finger.press(at, 1200);
    finger.release(at, 1250);
    finger.press(at, 5000);  // long after: a new first tap
    finger.release(at, 5050);
    // Each tap leaves a began and an ended entry, so the three presses are at 0, 2 and 4. The
    // second press comes 150 ms after the first release and counts up; the third comes 3750 ms
    // after the second release and starts again at 1.
    ASSERT_EQ(parent->touches.size(), 6);
    EXPECT_EQ(parent->touches[0].tapCount(), 1);
    EXPECT_EQ(parent->touches[2].tapCount(), 2);
    EXPECT_EQ(parent->touches[4].tapCount(), 1);
}

TEST_F(TouchTest, TouchScreenPointsBecomeTouchesToo)
{
    QPointingDevice* device = QTest::createTouchDevice();
    QWidget* host = Screen::main().hostWidget();
    const QPoint start = screenPoint(child, {5, 5}).toPoint();
    // Each statement builds a temporary sequence that sends its event when it is destroyed, so
    // press, move and release arrive as three separate events. The shared id 0 makes them one
    // finger.
    QTest::touchEvent(host, device).press(0, start, host);
    QTest::touchEvent(host, device).move(0, start + QPoint(10, 0), host);
    QTest::touchEvent(host, device).release(0, start + QPoint(10, 0), host);
    drain();
    ASSERT_EQ(parent->log.size(), 3) << parent->log.join(u'|').toStdString();
    EXPECT_EQ(parent->log[0], QStringLiteral("began 15,15"));
    EXPECT_EQ(parent->log[2], QStringLiteral("ended 25,15"));
}

// A button whose actions write down what was sent. events and highlightedDuring grow together, so
// the same index gives an event and whether the button was highlighted while that action ran.
class ButtonTest : public uitest::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        window = makeWindow();
        button = new Button(Button::Type::Custom, RectF(100, 100, 60, 30));
        window->addSubview(button);
        // The first element is spelled out as a pair so that the list has a type; the bare braces
        // after it are converted to that type.
        for (auto [event, name] : {std::pair{Control::TouchDown, "down"}, {Control::TouchUpInside, "upInside"},
                                   {Control::TouchUpOutside, "upOutside"}, {Control::TouchDragExit, "exit"},
                                   {Control::TouchDragEnter, "enter"}, {Control::TouchCancel, "cancel"}}) {
            const QString label = QString::fromLatin1(name);
            // The label is captured by value because the action outlives the loop round that made
            // it.
            button->addTarget(event, [this, label](Control& sender) {
                events.append(label);
                highlightedDuring.append(static_cast<Button&>(sender).isHighlighted());
            });
        }
        drain();
    }
    Window* window = nullptr;
    Button* button = nullptr;
    QStringList events;
    QList<bool> highlightedDuring;
};

TEST_F(ButtonTest, ATapSendsDownThenUpInside)
{
    Finger finger;
    finger.tap(screenPoint(button, {30, 15}));
    EXPECT_EQ(events, (QStringList{QStringLiteral("down"), QStringLiteral("upInside")}));
    // The highlight is already on when the down action runs and already off when the up action
    // runs.
    EXPECT_EQ(highlightedDuring, (QList<bool>{true, false}));
}

TEST_F(ButtonTest, DraggingBeyondTheSlackExitsAndLiftingThereIsUpOutside)
{
    Finger finger;
    finger.press(screenPoint(button, {30, 15}), 1000);
    finger.move(screenPoint(button, {30 + 60 + 50, 15}), 1010);  // 50 past the edge: still inside
    finger.move(screenPoint(button, {30 + 60 + 80, 15}), 1020);  // 80 past: outside
    finger.release(screenPoint(button, {30 + 60 + 80, 15}), 1030);
    // The first move sends nothing, the second sends the exit. The button goes on following the
    // finger outside itself, so the release still reaches it, as an up outside.
    EXPECT_EQ(events, (QStringList{QStringLiteral("down"), QStringLiteral("exit"), QStringLiteral("upOutside")}));
    EXPECT_FALSE(button->isHighlighted());
}

TEST_F(ButtonTest, AnActionMayDeleteItsButton)
{
    QPointer<Button> doomed = button;
    int later = 0;
    // Drops the fixture's recording actions, so the deleting one runs first and the counting one
    // would be next.
    button->removeAllTargets();
    button->addTarget(Control::TouchUpInside, [](Control& sender) { delete &sender; });
    button->addTarget(Control::TouchUpInside, [&](Control&) { ++later; });
    Finger finger;
    finger.tap(screenPoint(button, {30, 15}));
    // The fixture's button pointer now dangles; only the QPointer, which Qt clears on deletion,
    // can be asked.
    EXPECT_TRUE(doomed.isNull());
    EXPECT_EQ(later, 0);  // the remaining actions are skipped
}

// A double click through the window does what one click does: on a button
// whose tap brings another up in its place (a confirmation over a form's
// submit) the second click taps nothing the first brought up, and on a
// button that stays (a query's 确定) it taps nothing again. Only a stepper
// (a price's arrows, a keypad's keys) takes it as a step of its own.
TEST_F(ButtonTest, TheSecondClickOfADoubleClickTapsNothingTheFirstBroughtUp)
{
    // Covers the button completely: it spans 90 to 170 by 90 to 140, the button 100 to 160 by 100
    // to 130. A click at the button's middle, (130, 115) in the window, would therefore fall on
    // this one once it is shown.
    auto* over = new Button(Button::Type::Custom, RectF(90, 90, 80, 50));
    over->setHidden(true);
    window->addSubview(over);
    int overTaps = 0;
    over->addTarget(Control::TouchUpInside, [&overTaps](Control&) { ++overTaps; });
    struct Case {
        const char* what;
        bool bringsUp;
        bool steps;
        int buttonTaps;
    };
    // Event times far from every other test's: the application keeps the
    // last press for the next double click.
    int ms = 7000000;
    for (const Case c : {Case{"a button that brings another up", true, false, 1},
                         Case{"a button that stays", false, false, 1}, Case{"a stepper", false, true, 2}}) {
        SCOPED_TRACE(c.what);
        events.clear();
        overTaps = 0;
        // The first case leaves the cover showing, and it would take the clicks meant for the
        // button in the next.
        over->setHidden(true);
        button->setStepsOnRepeatedTaps(c.steps);
        button->removeAllTargets();
        button->addTarget(Control::TouchUpInside, [&, c](Control&) {
            events.append(QStringLiteral("upInside"));
            if (c.bringsUp)
                over->setHidden(false);
        });
        const QPointF at = screenPoint(button, {30, 15});
        // The clicks of a pair are 120 ms apart, here 7010000 and 7010120, and each case starts 10
        // seconds after the one before, so no click pairs up with an earlier case's.
        uitest::windowClick(at, ms += 10000);
        uitest::windowClick(at, ms + 120);
        drain();
        EXPECT_EQ(events.count(QStringLiteral("upInside")), c.buttonTaps);
        EXPECT_EQ(overTaps, 0);
    }
}

// What a press begins its release ends, also on the second click of a
// double click: a button that acts as it is pressed (a held scroll begun
// on TouchDown, ended on the release or a cancel) acts once and is ended
// twice; a stepper acts on both.
TEST_F(ButtonTest, ADoubleClickEndsWhatEachPressBegan)
{
    int ms = 7500000;
    for (const bool steps : {false, true}) {
        SCOPED_TRACE(steps ? "a stepper" : "a button");
        int began = 0;
        int ended = 0;
        button->removeAllTargets();
        button->setStepsOnRepeatedTaps(steps);
        button->addTarget(Control::TouchDown, [&](Control&) { ++began; });
        // One action for all three ways a press can end, so the count does not depend on which of
        // them is sent.
        button->addTarget(Control::TouchUpInside | Control::TouchUpOutside | Control::TouchCancel,
                          [&](Control&) { ++ended; });
        const QPointF at = screenPoint(button, {30, 15});
        uitest::windowClick(at, ms += 10000);
        uitest::windowClick(at, ms + 120);
        drain();
        EXPECT_EQ(began, steps ? 2 : 1);
        // On the plain button the second press sends no down, yet its release is still reported.
        // It cannot be an up inside, since the test above allows only one of those for a double
        // click.
        EXPECT_EQ(ended, 2);
        EXPECT_FALSE(button->isHighlighted());
    }
}

TEST_F(ButtonTest, StatesWithoutTheirOwnValuesShowTheNormalOne)
{
    button->setTitle(QStringLiteral("买入"));
    button->setTitleColor(Qt::white);
    button->setTitleColor(Qt::gray, Button::Highlighted);
    EXPECT_EQ(button->currentTitle(), QStringLiteral("买入"));
    button->setHighlighted(true);
    EXPECT_EQ(button->currentTitle(), QStringLiteral("买入"));
    // The highlighted state has a colour of its own but no title, so each value falls back to the
    // normal one separately.
    EXPECT_EQ(button->titleLabel()->textColor(), QColor(Qt::gray));
    button->setHighlighted(false);
    button->setSelected(true);
    // Selected has no colour set, so the normal white shows, not the highlighted gray.
    EXPECT_EQ(button->titleLabel()->textColor(), QColor(Qt::white));
    button->setTitle(QStringLiteral("卖出"), Button::Selected);
    EXPECT_EQ(button->titleLabel()->text(), QStringLiteral("卖出"));
    button->setEnabled(false);
    // The button is still selected here; disabled takes precedence in the state reported.
    EXPECT_EQ(button->currentState(), Button::Disabled);
}

TEST_F(ButtonTest, TheFrameHookStylesEveryButtonAfterItsFrameChanges)
{
    // The hook is shared by all buttons, so it has to look at the type itself to leave the custom
    // one alone.
    Button::setFrameHook([](Button& b) {
        if (b.buttonType() == Button::Type::RoundedRect) {
            b.setBackgroundColor(Qt::white);
            b.layer().setCornerRadius(6);
        }
    });
    Button rounded(Button::Type::RoundedRect);
    rounded.setFrame(RectF(0, 0, 80, 30));
    Button custom(Button::Type::Custom);
    custom.setFrame(RectF(0, 0, 80, 30));
    // Cleared before the checks, so that it does not style the buttons of later tests. What it
    // already set on the two buttons stays.
    Button::setFrameHook({});
    EXPECT_EQ(rounded.layer().cornerRadius(), 6);
    EXPECT_EQ(rounded.backgroundColor(), QColor(Qt::white));
    EXPECT_EQ(custom.layer().cornerRadius(), 0);
}

} // namespace

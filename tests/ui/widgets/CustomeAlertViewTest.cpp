// The alert window: its button row, the tags it reports, showing and
// dismissing, the panel's frame rules, the keyboard lift, its keys (the
// shared navigation's top scope, nothing under it typed into), its turn
// under another alert, and a screenshot.

#include "ui/widgets/CustomeAlertView.h"

#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/KeyNavigation.h"
#include "platform/ui/Label.h"
#include "platform/ui/Responder.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TextField.h"
#include "platform/ui/UiColor.h"

#include "WidgetTestSupport.h"

#include <QtGui/QInputMethodEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>

#include <cmath>

using namespace uitest;
using namespace widgettest;

namespace {

// Stands in for an application delegate and records what the alert reports: how often it was shown
// and which button index came with each press. The two optional hooks let a single test add
// behaviour, such as filling the panel or deleting the alert, without another delegate class.
class RecordingAlertDelegate : public CustomeAlertViewDelegate {
public:
    void CustomeAlertViewOnshow(CustomeAlertView& alert) override
    {
        ++shows;
        if (onShow)
            onShow(alert);
    }
    void CustomeAlertViewDismiss(CustomeAlertView& alert, int index) override
    {
        // The index is stored before the hook runs because the hook may delete the alert. Nothing
        // after the hook touches the alert, so the recorded value outlives it.
        indexes.append(index);
        if (onDismiss)
            onDismiss(alert, index);
    }
    int shows = 0;
    QList<int> indexes;
    std::function<void(CustomeAlertView&)> onShow;
    std::function<void(CustomeAlertView&, int)> onDismiss;
};

class CustomeAlertViewTest : public ScreenTest {
protected:
    void TearDown() override
    {
        // The alert goes before the base class takes the screen down and while the delegate member
        // it points to still exists. A test that already deleted its alert leaves the QPointer
        // null, and deleting null does nothing.
        delete alert.data();
        ScreenTest::TearDown();
    }
    // Taps the middle of the view, converted from the view's own bounds to screen coordinates, so
    // the press takes the same route as a real finger instead of calling the handler.
    void tap(View* view) { finger.tap(screenPoint(view, rectCenter(view->bounds()))); }

    QPointer<CustomeAlertView> alert;
    RecordingAlertDelegate delegate;
    Finger finger;
};

// The separators between the buttons (1 point wide).
QList<View*> separators(const CustomeAlertView& alert)
{
    QList<View*> list;
    for (View* view : alert.btnVew->subviews()) {
        // Width alone tells a separator from the row's top line, which is 280 wide and 1 high. The
        // cast keeps out any button, whatever its width.
        if (!dynamic_cast<Button*>(view) && view->frame().width() == 1)
            list.append(view);
    }
    return list;
}

} // namespace

// Checks the row's arithmetic: the width the buttons leave free of the 280 points is split evenly
// between the gaps, including the two outer ones.
TEST_F(CustomeAlertViewTest, ButtonsShareTheGapsAndCarryTagsFromOne)
{
    struct Case {
        QList<qreal> widths;
        QList<qreal> xs;           // expected button x
        QList<qreal> separatorXs;  // expected separator x
    };
    // Two buttons of 129 leave 280 - 258 = 22 for three gaps, so x is 22/3 and then 129 + 2 *
    // 22/3. Three of 90 leave 10 for four gaps of 2.5. A separator sits 5 points past the right
    // edge of the button before it, whatever the gap: 2.5 + 90 + 5 = 97.5. One button of 280
    // leaves no gap and has no separator.
    const QList<Case> cases = {
        {{129, 129}, {22.0 / 3, 129 + 2 * 22.0 / 3}, {22.0 / 3 + 129 + 5}},
        {{90, 90, 90}, {2.5, 95, 187.5}, {97.5, 190}},
        {{280}, {0}, {}},
    };
    for (const Case& c : cases) {
        QStringList titles;
        for (int i = 0; i < c.widths.size(); ++i)
            titles << QStringLiteral("B%1").arg(i + 1);
        // A local pointer serves here because each case builds its own alert and deletes it at the
        // end of the loop body; the fixture's member would hold only the last one.
        auto* a = new CustomeAlertView(titles, c.widths);
        ASSERT_EQ(a->myView->frame(), RectF(20, 120, 280, 200));
        ASSERT_NE(a->btnVew, nullptr);
        // The row starts 51 points above the panel's bottom edge, 200 - 51 = 149, and is 50 high,
        // which leaves one point of panel below it.
        EXPECT_EQ(a->btnVew->frame(), RectF(0, 149, 280, 50)) << c.widths.size() << " buttons";
        for (int i = 0; i < c.widths.size(); ++i) {
            Button* b = a->buttonWithTag(i + 1);
            ASSERT_NE(b, nullptr) << "tag " << i + 1;
            EXPECT_NEAR(b->frame().x(), c.xs[i], 1e-9) << c.widths.size() << " buttons, button " << i;
            EXPECT_EQ(b->frame().width(), c.widths[i]);
            EXPECT_EQ(b->frame().height(), 50);
            EXPECT_EQ(b->currentTitle(), titles[i]);
        }
        // One past the last tag must find nothing, which shows that the tags run from 1 to the
        // number of buttons without a stray extra.
        EXPECT_EQ(a->buttonWithTag(int(c.widths.size()) + 1), nullptr);
        QList<qreal> xs;
        for (View* s : separators(*a)) {
            EXPECT_EQ(s->frame().height(), 50);
            xs.append(s->frame().x());
        }
        // The sizes must match before the loop below, which indexes both lists by the same
        // counter.
        ASSERT_EQ(xs.size(), c.separatorXs.size());
        for (int i = 0; i < xs.size(); ++i)
            EXPECT_NEAR(xs[i], c.separatorXs[i], 1e-9);
        int topLines = 0;
        // The comparison yields 0 or 1, so the sum counts the subviews that are exactly the
        // full-width line along the top of the row.
        for (View* v : a->btnVew->subviews())
            topLines += v->frame() == RectF(0, 0, 280, 1);
        EXPECT_EQ(topLines, 1);
        delete a;
    }
}

// Two titles with one width build no button row at all, so btnVew stays null and code that reaches
// into it has to check first. The window itself still shows and dismisses.
TEST_F(CustomeAlertViewTest, MismatchedTitlesAndWidthsGiveNoButtons)
{
    alert = new CustomeAlertView({QStringLiteral("确定"), QStringLiteral("取消")}, {100});
    EXPECT_EQ(alert->btnVew, nullptr);
    EXPECT_EQ(alert->buttonWithTag(1), nullptr);
    alert->delegate = &delegate;
    alert->show();
    EXPECT_FALSE(alert->isHidden());
    alert->dismissWithIndex(0);
    EXPECT_TRUE(alert->isHidden());
    EXPECT_TRUE(delegate.indexes.isEmpty());
}

// Follows a press from finger to delegate twice on the same alert: the tag arrives as the index,
// cancelBtnIndex keeps it, the window hides and the key status returns to the window below. The
// second round proves that a dismissed alert can be used again.
TEST_F(CustomeAlertViewTest, PressingAButtonReportsItsTagAndHides)
{
    Window* under = makeWindow();
    alert = new CustomeAlertView({QStringLiteral("现在升级"), QStringLiteral("下次再说"), QStringLiteral("不再提示")},
                                 {90, 90, 90});
    EXPECT_TRUE(alert->isHidden());
    EXPECT_TRUE(under->isKeyWindow()) << "a hidden alert leaves the key alone";
    EXPECT_EQ(alert->windowLevel(), Window::kLevelAlert);
    alert->delegate = &delegate;
    alert->show();
    drain();
    EXPECT_FALSE(alert->isHidden());
    EXPECT_TRUE(alert->isKeyWindow());
    EXPECT_EQ(delegate.shows, 1);

    tap(alert->buttonWithTag(2));
    drain();
    EXPECT_EQ(delegate.indexes, QList<int>{2});
    EXPECT_EQ(alert->cancelBtnIndex, 2);
    EXPECT_TRUE(alert->isHidden());
    EXPECT_TRUE(under->isKeyWindow());

    // Shown again, the third button.
    alert->show();
    drain();
    tap(alert->buttonWithTag(3));
    drain();
    // The delegate's list is never cleared, so the second press adds to the first: 2, then 3.
    EXPECT_EQ(delegate.indexes, (QList<int>{2, 3}));
    EXPECT_EQ(alert->cancelBtnIndex, 3);
    EXPECT_EQ(delegate.shows, 2);
}

// Shown, the alert is the shared key navigation's top scope: the one ring
// leaves the screen under it for the panel's controls, in reading order (a
// text field begins editing and keeps its own keys), Space turns a switch,
// Escape closes as the close button does, telling the delegate nothing,
// and the ring goes with it.
TEST_F(CustomeAlertViewTest, TheKeysWalkThePanelWithTheOneRing)
{
    Window* under = makeWindow();
    auto* below = new Button(Button::Type::Custom, RectF(20, 20, 80, 40));
    under->addSubview(below);
    // The ring is placed on the lower screen first, so that its later appearance on the alert
    // shows a move and not a first selection.
    keynav::select(below, 0);
    ASSERT_EQ(keynav::selectedView(), below);

    alert = new CustomeAlertView({QStringLiteral("确定"), QStringLiteral("取消")}, {100, 100});
    alert->delegate = &delegate;
    auto* field = new TextField(RectF(10, 10, 150, 30));
    auto* toggle = new Switch(RectF(200, 10, Switch::kWidth, Switch::kHeight));
    alert->myView->addSubview(field);
    alert->myView->addSubview(toggle);
    alert->show();
    drain();
    // Up by itself, it takes no key that acts in its first half second.
    ASSERT_TRUE(uitest::waitForKeysToAct());
    // Keys go to the screen's host widget, as they do when no text field has the focus. While the
    // field is being edited the test sends them to its line edit instead.
    const auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(Screen::main().hostWidget(), key, modifiers);
        drain();
    };

    press(Qt::Key_Tab);
    EXPECT_EQ(Responder::firstResponder(), field) << "the field first, being edited";
    QTest::keyClicks(field->lineEdit(), QStringLiteral("ab"));
    // After typing "ab" the caret stands at 2, so one Left puts it at 1. Had the navigation taken
    // the arrow, the caret would still be at 2 and the selection would have moved.
    QTest::keyClick(field->lineEdit(), Qt::Key_Left);
    drain();
    EXPECT_EQ(field->lineEdit()->cursorPosition(), 1) << "the field keeps its arrows";
    EXPECT_EQ(field->text(), QStringLiteral("ab"));
    QTest::keyClick(field->lineEdit(), Qt::Key_Tab);
    drain();
    // Leaving the field by Tab also ends its editing; otherwise the Space pressed below could be
    // typed as text instead of turning the switch.
    EXPECT_EQ(Responder::firstResponder(), nullptr);
    ASSERT_EQ(keynav::selectedView(), toggle);
    View* ring = keynav::ring();
    ASSERT_TRUE(ring && !ring->isHidden());
    EXPECT_EQ(ring->window(), alert.data()) << "one ring, on the alert";
    EXPECT_EQ(alert->chosenStop(), toggle);
    press(Qt::Key_Space);
    EXPECT_TRUE(toggle->isOn());
    // The arrows step through the same reading order as Tab here: Right goes from the switch at
    // the end of its row to the first button below, and Down goes from that button to its
    // neighbour on the same row.
    press(Qt::Key_Right);
    EXPECT_EQ(keynav::selectedView(), alert->buttonWithTag(1));
    press(Qt::Key_Down);
    EXPECT_EQ(keynav::selectedView(), alert->buttonWithTag(2));
    press(Qt::Key_Tab);
    EXPECT_EQ(Responder::firstResponder(), field) << "round to the first";
    press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(keynav::selectedView(), alert->buttonWithTag(2));

    press(Qt::Key_Escape);
    EXPECT_TRUE(alert->isHidden());
    // Button tags start at 1, so 0 can't be mistaken for a press of one of the buttons.
    EXPECT_EQ(alert->cancelBtnIndex, 0);
    EXPECT_TRUE(delegate.indexes.isEmpty());
    EXPECT_EQ(keynav::selectedView(), nullptr);
    EXPECT_TRUE(under->isKeyWindow());
    // Hidden, the alert takes no keys: Tab walks the screen under it.
    press(Qt::Key_Tab);
    EXPECT_EQ(keynav::selectedView(), below);
}

// Over a form whose field is being edited: the field keeps the desktop's
// focus, yet what is typed goes to the alert, not into the field. An
// alert shown over it (a fault) takes its place: it waits, hidden, the
// screen dimmed once, and comes back with the keys and its first button
// ringed once that alert is answered; then the field takes the typing
// again.
TEST_F(CustomeAlertViewTest, AnAlertOverItTakesItsPlaceAndTheKeysComeBackInTurn)
{
    Window* form = makeWindow();
    auto* field = new TextField(RectF(20, 80, 200, 30));
    form->addSubview(field);
    // The field must really be editing before the alert appears, since the test is about keys that
    // the desktop still delivers to it.
    ASSERT_TRUE(field->becomeFirstResponder());
    QTest::keyClicks(field->lineEdit(), QStringLiteral("100"));

    alert = new CustomeAlertView({QStringLiteral("确定"), QStringLiteral("取消")}, {100, 100});
    alert->delegate = &delegate;
    alert->show();
    drain();
    // Where the desktop delivers the keys: to the field with the focus.
    const auto type = [&](Qt::Key key) {
        QTest::keyClick(field->lineEdit(), key);
        drain();
    };
    // If the keys leaked through, 6, 0 and Backspace would turn "100" into "1006". Tab is sent
    // last because it has a visible effect on the alert, where it moves the choice to the second
    // button.
    for (Qt::Key key : {Qt::Key_6, Qt::Key_0, Qt::Key_Backspace, Qt::Key_Tab})
        type(key);
    // Text composed by an input method arrives as its own event type and not as key presses, so
    // blocking the keys alone would not keep it out of the field.
    QInputMethodEvent composed;
    composed.setCommitString(QStringLiteral("六"));
    QApplication::sendEvent(field->lineEdit(), &composed);
    EXPECT_EQ(field->text(), QStringLiteral("100")) << "typed under the alert";
    EXPECT_EQ(alert->chosenStop(), alert->buttonWithTag(2)) << "Tab walked the alert's buttons";

    // A QPointer lets the later check hold whether answering the fault only hides it or also
    // destroys it.
    QPointer<AlertView> fault = new AlertView(QStringLiteral("提示"), QStringLiteral("连接错误"), nullptr,
                                              QStringLiteral("关闭"));
    fault->show();
    drain();
    EXPECT_TRUE(alert->isHidden()) << "waits for its turn";
    // isShowing and isHidden answer different questions: an alert waiting behind another is hidden
    // as a window, yet still counts as showing.
    EXPECT_TRUE(alert->isShowing());
    EXPECT_FALSE(fault->window()->isHidden());
    // A repeated show must neither bring the waiting alert forward over the fault nor call the
    // delegate a second time.
    alert->show();
    EXPECT_EQ(delegate.shows, 1) << "shown again while it waits";
    EXPECT_TRUE(alert->isHidden());
    // The fault has just come up, and a key that acts is ignored during its first half second, so
    // Return would be lost without this wait.
    ASSERT_TRUE(uitest::waitForKeysToAct());
    type(Qt::Key_Return);
    EXPECT_FALSE(fault && fault->isAlertVisible());
    ASSERT_FALSE(alert->isHidden()) << "its turn again";
    EXPECT_TRUE(alert->isKeyWindow());
    EXPECT_EQ(alert->chosenStop(), alert->buttonWithTag(1)) << "ringed again, as it first showed";
    ASSERT_TRUE(alert->ring() && !alert->ring()->isHidden());
    // No wait precedes this Return, so the test also expects the alert to accept it at once after
    // coming back.
    type(Qt::Key_Return);
    EXPECT_EQ(delegate.indexes, QList<int>{1});
    EXPECT_TRUE(alert->isHidden());
    EXPECT_TRUE(form->isKeyWindow());

    type(Qt::Key_0);
    EXPECT_EQ(field->text(), QStringLiteral("1000")) << "the field takes the keys again";
}

TEST_F(CustomeAlertViewTest, ShowOnAVisibleAlertDoesNothing)
{
    alert = new CustomeAlertView({QStringLiteral("确定")}, {120});
    alert->delegate = &delegate;
    alert->show();
    alert->show();
    EXPECT_EQ(delegate.shows, 1);
}

// dismissWithIndex is the program's way to close the alert: it stores the index and hides the
// window, while the delegate hears only about button presses. The index is kept as given, even 5
// on an alert with one button.
TEST_F(CustomeAlertViewTest, DismissWithIndexHidesWithoutTellingTheDelegateAndMayRepeat)
{
    alert = new CustomeAlertView({QStringLiteral("确定")}, {120});
    alert->delegate = &delegate;
    alert->show();
    alert->dismissWithIndex(0);
    alert->dismissWithIndex(5);  // a second dismissal only hides a hidden window
    EXPECT_TRUE(alert->isHidden());
    EXPECT_EQ(alert->cancelBtnIndex, 5);
    EXPECT_TRUE(delegate.indexes.isEmpty());
    // Dismissing hides the alert but does not destroy it; ownership stays with whoever created it,
    // which is why it can be shown again below.
    ASSERT_FALSE(alert.isNull());
    alert->show();
    EXPECT_EQ(delegate.shows, 2);
}

TEST_F(CustomeAlertViewTest, DelegateMayDeleteTheAlertFromItsCallback)
{
    alert = new CustomeAlertView({QStringLiteral("确定")}, {120});
    alert->delegate = &delegate;
    // The alert is destroyed while its own button press is still being handled, so the press code
    // must not use the alert or its members once the delegate returns.
    delegate.onDismiss = [](CustomeAlertView& a, int) { delete &a; };
    alert->show();
    drain();
    tap(alert->buttonWithTag(1));
    drain();
    EXPECT_TRUE(alert.isNull());
    EXPECT_EQ(delegate.indexes, QList<int>{1});
}

TEST_F(CustomeAlertViewTest, ResetFrameHoldsTheHeightAndCentresThePanel)
{
    alert = new CustomeAlertView({QStringLiteral("确定")}, {120});
    const struct {
        qreal asked;
        // The height is held between 200 and 300: 120 becomes 200, 250 stays, 400 becomes 300.
        qreal height;
    } cases[] = {{120, 200}, {250, 250}, {400, 300}};
    for (const auto& c : cases) {
        alert->resetFrame(RectF(20, 120, 280, c.asked));
        const RectF panel = alert->myView->frame();
        EXPECT_EQ(panel.height(), c.height) << "asked " << c.asked;
        EXPECT_EQ(panel.width(), 280);
        // The centre stays at 568 / 2 - 20 = 264 whatever y was asked for. With a height of 250
        // the panel's top is therefore 264 - 125 = 139 and not 120.
        EXPECT_EQ(rectCenter(panel), PointF(160, 568.0 / 2 - 20));
        EXPECT_EQ(alert->btnVew->frame(), RectF(0, c.height - 51, 280, 50));
    }
}

TEST_F(CustomeAlertViewTest, PanelRisesForTheKeyboardOnlyWhileShown)
{
    for (const qreal height : {480.0, 568.0}) {
        // Each height starts from a fresh screen, because the alert takes its geometry from the
        // screen it is built on.
        Screen::main().resetForTesting();
        ASSERT_TRUE(Screen::main().setHeight(height));
        Screen::main().show();
        // The phone's keyboard height: the stand-in panel takes room.
        Keyboard::setSystemKeyboardHeight(Keyboard::kDefaultHeight);
        auto* a = new CustomeAlertView({QStringLiteral("确定")}, {120});
        const PointF hiddenCentre = a->myView->center();
        // Only the address matters: it identifies who asked for the keyboard, so that hide refers
        // to the same request as show.
        static int owner;
        Keyboard::show(&owner, nullptr, KeyboardType::Default);
        drain();
        EXPECT_EQ(a->myView->center(), hiddenCentre) << "hidden: nothing moves";
        Keyboard::hide(&owner);
        drain();

        a->show();
        drain();
        Keyboard::show(&owner, nullptr, KeyboardType::Default);
        drain();
        // At 480 the panel rests at 220 and rises 60 points to 160; at 568 it rests at 264 and
        // needs only 20, to 244.
        const qreal lifted = height <= 480 ? 160 : 244;
        EXPECT_EQ(a->myView->center(), PointF(160, lifted)) << "screen " << height;
        Keyboard::hide(&owner);
        drain();
        EXPECT_EQ(a->myView->center(), PointF(160, height / 2 - 20));
        a->dismissWithIndex(0);
        delete a;
        // The keyboard state is shared by the whole process, so it is reset before the next height
        // and for the tests that follow.
        Keyboard::resetForTesting();
    }
}

TEST_F(CustomeAlertViewTest, ScreenshotOfTheAlertWindow)
{
    Window* under = makeWindow();
    under->setBackgroundColor(Qt::white);
    auto* heading = new Label(RectF(0, 200, 320, 40));
    heading->setText(QStringLiteral("行情"));
    heading->setTextAlignment(TextAlignment::Center);
    under->addSubview(heading);

    alert = new CustomeAlertView({QStringLiteral("现在升级"), QStringLiteral("下次再说"), QStringLiteral("不再提示")},
                                 {90, 90, 90});
    alert->delegate = &delegate;
    // The hook must be set before show, since that is when the delegate is called and the panel
    // gets its labels.
    delegate.onShow = [](CustomeAlertView& a) {
        auto* title = new Label(RectF(0, 10, a.myView->frame().width(), 30));
        title->setFont(Fonts::systemFont(18));
        title->setTextAlignment(TextAlignment::Center);
        title->setText(QStringLiteral("系统升级提示"));
        a.myView->addSubview(title);
        auto* body = new Label(RectF(10, 50, a.myView->frame().width() - 20, 60));
        body->setFont(Fonts::systemFont(13));
        body->setNumberOfLines(0);
        body->setText(QStringLiteral("发现新版本，是否现在升级？"));
        a.myView->addSubview(body);
    };
    alert->show();
    drain(20);

    const QImage shot = Screen::main().hostWidget()->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    // The dimmed white backdrop, the grey panel and the blue button titles.
    const QColor backdrop = shot.pixelColor(5, 100);
    EXPECT_LT(backdrop.red(), 160);
    EXPECT_GT(backdrop.red(), 100);
    const QColor panel = shot.pixelColor(30, 250);
    EXPECT_EQ(panel, QColor(237, 237, 237));

    ASSERT_TRUE(saveScreenshot(shot, QStringLiteral("custome_alert_view.png")));
}

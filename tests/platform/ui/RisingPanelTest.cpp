// Panels rising from the bottom (a keypad in the keyboard area, an action
// sheet, a picker inside the screen) move the form so that the field they
// serve and its submit button stay above them, and put it back exactly.

#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Responder.h"
#include "platform/ui/RisingPanel.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include "UiTestSupport.h"

#include <gtest/gtest.h>

namespace {

using uitest::drain;
using uitest::screenPoint;

// Checks that a form makes room for a panel rising from the bottom and returns to its exact place
// afterwards. A small form holds two text fields that share one keypad and a button marked as the
// submit button, at heights the test chooses. The tests raise a panel by tapping a field, by
// opening a sheet or by calling RisingPanel directly. They record rectangles before the panel
// comes, look for overlap while it is up, and compare with the recorded ones once it has gone.
constexpr qreal kKeypadHeight = 216;

// The fields and the button are null until loadView has run; the fixture's show() has the window
// on screen before it returns the form. The keypad exists from construction, since loadView hands
// it to both fields.
class Form : public ViewController {
public:
    Form(qreal fieldY, qreal submitY) : m_fieldY(fieldY), m_submitY(submitY) {}
    void loadView() override
    {
        auto* root = new View(RectF(0, 0, 320, 568));
        field = new TextField(RectF(20, m_fieldY, 200, 30));
        field->setInputView(keypad);
        root->addSubview(field);
        // Sits 40 above the main field, so fieldY has to be at least 40 for it to start inside the
        // screen: 420 puts it at 380 to 410.
        other = new TextField(RectF(20, m_fieldY - 40, 200, 30));
        other->setInputView(keypad);
        root->addSubview(other);
        submit = new Button(Button::Type::Custom, RectF(100, m_submitY, 120, 40));
        submit->setTitle(QStringLiteral("确定"));
        RisingPanel::markSubmit(submit);
        root->addSubview(submit);
        setView(root);
    }
    View* keypad = new View(RectF(0, 0, 320, kKeypadHeight));
    TextField* field = nullptr;
    TextField* other = nullptr;
    Button* submit = nullptr;

private:
    qreal m_fieldY;
    qreal m_submitY;
};

// Gives the rectangle in window coordinates, so a shift shows up whether the view itself or one of
// its parents was moved.
RectF inWindow(const View* view)
{
    return view->convertRectToView(view->bounds(), nullptr);
}

class RisingPanelTest : public uitest::ScreenTest {
protected:
    void TearDown() override
    {
        delete window;
        ScreenTest::TearDown();
    }
    // Overwrites the window pointer, so a test that shows several forms deletes the window and
    // nulls it between them; the null also keeps TearDown from deleting it twice.
    Form* show(qreal fieldY, qreal submitY)
    {
        auto* form = new Form(fieldY, submitY);
        window = new Window();
        window->setRootViewController(form);
        window->makeKeyAndVisible();
        drain();
        return form;
    }
    void tap(View* view)
    {
        // The point is worked out at the moment of the tap, so a button that has risen is hit
        // where it now is.
        finger.tap(screenPoint(view, rectCenter(view->bounds())));
        drain();
    }
    Window* window = nullptr;
    uitest::Finger finger;
};

TEST_F(RisingPanelTest, TheKeypadMovesTheFormClearAndBackExactly)
{
    struct Case {
        const char* what;
        qreal fieldY, submitY;
        bool moves;
        bool submitClear;
    };
    // The keypad's top is at 568 - 216 = 352. In the first case the button ends at 190 and nothing
    // is covered. In the second it ends at 510, so the form must rise by at least 158. In the
    // third the button ends at 560 and would need 208, but the field starts at 70 and would leave
    // the top of the screen; the field wins.
    const Case cases[] = {
        {"a short form stays", 100, 150, false, true},
        {"a field and button under the keypad rise above it", 400, 470, true, true},
        {"a form too tall for both keeps the field shown", 70, 520, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Form* form = show(c.fieldY, c.submitY);
        const RectF field = inWindow(form->field);
        const RectF submit = inWindow(form->submit);
        int taps = 0;
        form->submit->addTarget(Control::TouchUpInside, [&](Control&) { ++taps; });

        tap(form->field);
        ASSERT_TRUE(form->field->isFirstResponder());
        ASSERT_EQ(Keyboard::currentInputView(), form->keypad);
        const RectF keypad = Keyboard::frame();
        EXPECT_EQ(keypad.top(), Screen::main().height() - kKeypadHeight);
        EXPECT_EQ(inWindow(form->field) != field, c.moves);
        EXPECT_FALSE(inWindow(form->field).intersects(keypad));
        EXPECT_GE(inWindow(form->field).top(), 0);
        EXPECT_EQ(!inWindow(form->submit).intersects(keypad), c.submitClear);
        if (c.submitClear) {
            tap(form->submit);
            EXPECT_EQ(taps, 1) << "the click did not reach the button";
        }

        form->field->resignFirstResponder();
        // The keyboard may take a while to go, so the resting places are compared only after it
        // reports itself hidden.
        ASSERT_TRUE(qnvtest::waitUntil([] { return !Keyboard::isVisible(); }));
        EXPECT_EQ(inWindow(form->field), field);
        EXPECT_EQ(inWindow(form->submit), submit);
        delete window;
        window = nullptr;
    }
}

TEST_F(RisingPanelTest, MovingToAnotherFieldKeepsThatOneClear)
{
    Form* form = show(420, 480);
    // Taken before the first tap, as the form has already moved by the time this field gets the
    // focus.
    const RectF other = inWindow(form->other);
    tap(form->field);
    ASSERT_TRUE(form->field->isFirstResponder());
    // The other field lies higher: with the keypad still up, the form moves
    // for the new field and the button (no less than they need).
    ASSERT_TRUE(form->other->becomeFirstResponder());
    drain();
    ASSERT_TRUE(Keyboard::isVisible());
    EXPECT_FALSE(inWindow(form->other).intersects(Keyboard::frame()));
    EXPECT_FALSE(inWindow(form->submit).intersects(Keyboard::frame()));
    form->other->resignFirstResponder();
    ASSERT_TRUE(qnvtest::waitUntil([] { return !Keyboard::isVisible(); }));
    // After two moves in a row the form still returns to where it was before the first one, not to
    // a place in between.
    EXPECT_EQ(inWindow(form->other), other);
}

TEST_F(RisingPanelTest, ASheetKeepsTheFieldItFillsInSight)
{
    // The sheets of both kinds: the pop-up one and the presented screen.
    struct Case {
        const char* what;
        std::function<View*(Form*)> show;  // the sheet's panel
        std::function<void()> dismiss;
    };
    // Both lambdas of a case capture these by reference, so dismiss acts on the sheet that show
    // has just made.
    QPointer<ActionSheet> sheet;
    QPointer<AlertController> presented;
    const Case cases[] = {
        {"an action sheet",
         [&](Form* form) -> View* {
             // The line breaks only make the sheet tall enough to matter: the field spans 400 to
             // 430, and a panel over 200 high at the bottom edge starts above 368 and would cover
             // it.
             sheet = new ActionSheet(QString(12, u'\n'), nullptr, QStringLiteral("取消"), QString(),
                                     {QStringLiteral("确定")});
             sheet->setFilledView(form->field);
             sheet->showInView(form->view());
             return sheet;
         },
         [&] { sheet->dismissWithClickedButtonIndex(sheet->cancelButtonIndex(), false); }},
        {"a presented sheet",
         [&](Form* form) -> View* {
             presented = new AlertController(QString(), QString(11, u'\n'), AlertController::Style::ActionSheet);
             presented->addAction(QStringLiteral("确定"), AlertController::ActionStyle::Default);
             presented->setFilledView(form->field);
             form->presentViewController(presented, false);
             return presented->panel();
         },
         [&] { presented->triggerAction(0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Form* form = show(400, 470);
        const RectF field = inWindow(form->field);
        View* panel = c.show(form);
        drain();
        ASSERT_NE(panel, nullptr);
        const RectF up = inWindow(panel);
        ASSERT_GT(up.height(), 200);
        EXPECT_FALSE(inWindow(form->field).intersects(up));
        c.dismiss();
        drain();
        EXPECT_EQ(inWindow(form->field), field);
        delete window;
        window = nullptr;
    }
}

TEST_F(RisingPanelTest, APanelInsideTheScreenMovesItsSiblingsOnly)
{
    Form* form = show(300, 350);
    View* root = form->view();
    // Resting below the shown area, as the date pickers do until shown.
    auto* resting = new View(RectF(0, 568, 320, 280));
    root->addSubview(resting);
    auto* panel = new View(RectF(0, 568 - 280, 320, 280));
    root->addSubview(panel);
    const RectF field = form->field->frame();
    // The panel's top is at 288. The field ends at 330 and needs 42, the button ends at 390 and
    // needs 102. Only the field is passed in, yet the button is expected clear as well; loadView
    // marked it as the submit button.
    RisingPanel::rise(panel, inWindow(panel), {form->field}, panel);
    EXPECT_EQ(panel->frame(), RectF(0, 288, 320, 280));
    EXPECT_EQ(resting->frame().top(), 568);
    EXPECT_FALSE(inWindow(form->field).intersects(inWindow(panel)));
    EXPECT_FALSE(inWindow(form->submit).intersects(inWindow(panel)));
    EXPECT_GT(RisingPanel::shiftOf(panel), 0);

    // A view laid out anew meanwhile (as on turning) keeps its new place;
    // the others go back.
    form->other->setFrame(RectF(0, 10, 100, 30));
    // Falling must not simply undo the shift on every sibling: the other field was given a new
    // frame while the panel was up and has to keep it.
    RisingPanel::fall(panel);
    EXPECT_EQ(form->field->frame(), field);
    EXPECT_EQ(form->other->frame(), RectF(0, 10, 100, 30));
    EXPECT_EQ(RisingPanel::shiftOf(panel), 0);
}

} // namespace

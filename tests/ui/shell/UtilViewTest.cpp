// The view half of the utility toolbox: fonts and their measures, label
// helpers, vertical padding, keyboard frames and orientation rotations;
// where the forms' keyboard close button goes.

#include "platform/ui/Application.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "ui/shell/KeyboardCloseButton.h"
#include "ui/shell/UtilView.h"

#include "ShellTestSupport.h"

#include <gtest/gtest.h>

#include <QtCore/QtMath>

#include <functional>

namespace {

class UtilViewTest : public uitest::ScreenTest {};

TEST_F(UtilViewTest, SystemFontsAreHelveticaFacesWithTheirMeasures)
{
    const QFont regular = UtilView::GetSysFont();
    const QFont bold = UtilView::GetBoldSysFont2(12);
    // Without a size argument the font is 16 points, which the width checks further down rely on.
    EXPECT_EQ(Fonts::pointSize(regular), 16);
    EXPECT_FALSE(regular.bold());
    EXPECT_TRUE(bold.bold());
    EXPECT_EQ(Fonts::pointSize(bold), 12);
    EXPECT_EQ(uitest::familyOf(regular), Fonts::kLatinFamily);

    // This height is x-height plus cap height with the fraction cut off, not the line height: 8.4
    // + 11.5 would give 19.
    EXPECT_EQ(UtilView::GetSysFontHeight(), int(Fonts::xHeight(regular) + Fonts::capHeight(regular)));
    const QFont system20 = Fonts::systemFont(20);
    EXPECT_EQ(UtilView::GetSysFontHeight2(20), int(Fonts::xHeight(system20) + Fonts::capHeight(system20)));
    EXPECT_GT(UtilView::GetSysFontHeight2(20), UtilView::GetSysFontHeight2(14));
    EXPECT_EQ(UtilView::GetSysFontWidth(), 16);
    EXPECT_EQ(UtilView::GetSysFontWidth(13), 13);
    // Four full-width characters at the default 16 points make 4 * 16 = 64.
    EXPECT_EQ(UtilView::GetNSStringWidth(QStringLiteral("浦发银行")), 64);
}

TEST_F(UtilViewTest, TextSizeWrapsAtTheFramesWidth)
{
    const QFont font = UtilView::GetSysFont2(14);
    const QString text = QStringLiteral("one two three four five six seven");
    // Only the frame's width limits the text. At 1000 it fits on one line; at 60 it wraps, and the
    // height of 10 does not cut it off.
    const SizeF wide = UtilView::getDspStringSize(text, font, RectF(0, 0, 1000, 10));
    const SizeF narrow = UtilView::getDspStringSize(text, font, RectF(0, 0, 60, 10));
    EXPECT_EQ(wide.height(), Fonts::lineHeight(font));
    EXPECT_LE(narrow.width(), 60);
    EXPECT_GT(narrow.height(), 2 * Fonts::lineHeight(font));  // unlimited height
    // Empty text measures zero in both directions, not one line high.
    EXPECT_EQ(UtilView::getDspStringSize(QString(), font, RectF(0, 0, 60, 10)), SizeF(0, 0));
}

TEST_F(UtilViewTest, VerticalAlignmentPadsAOneLineTextInAFourLineLabel)
{
    // One line in a label of four: type 0 pads after the text, 1 on both sides, 2 before it, and 3
    // stands for a value that pads nothing.
    struct Case {
        int alignType;
        QString expected;
    } cases[] = {
        {0, QStringLiteral("ab\n\n")},
        {1, QStringLiteral("\n\nab\n\n")},
        {2, QStringLiteral("\n\nab")},
        {3, QStringLiteral("ab")},
    };
    for (const Case& c : cases) {
        // A new label for each case, because the call rewrites the text and the size; the height
        // of 20 given here becomes 80.
        Label label(RectF(10, 10, 100, 20));
        label.setNumberOfLines(4);
        label.setLineBreakMode(LineBreakMode::WordWrap);
        label.setText(QStringLiteral("ab"));
        UtilView::setVerticalAlignment(&label, c.alignType, 14, SizeF(100, 80));
        EXPECT_EQ(label.text(), c.expected) << c.alignType;
        EXPECT_EQ(label.bounds(), RectF(0, 0, 100, 80));
    }
    Label empty;
    empty.setNumberOfLines(4);
    UtilView::setVerticalAlignment(&empty, 0, 14, SizeF(100, 80));
    // There is no line to measure, so the text must stay empty instead of turning into bare line
    // breaks.
    EXPECT_EQ(empty.text(), QString());
}

TEST_F(UtilViewTest, LabelHelpersAndSmallUtilities)
{
    // The helper returns a label that has no parent yet, so the test owns it and has to delete it.
    std::unique_ptr<Label> label(
        UtilView::UILabelWithText(13, TextAlignment::Right, RectF(1, 2, 30, 40)));
    EXPECT_EQ(label->frame(), RectF(1, 2, 30, 40));
    EXPECT_EQ(label->textAlignment(), TextAlignment::Right);
    EXPECT_EQ(Fonts::pointSize(label->font()), 13);
    EXPECT_EQ(label->backgroundColor().alpha(), 0);
    // The second argument picks the overload: a colour here instead of an alignment, which then
    // stays Left.
    std::unique_ptr<Label> red(UtilView::UILabelWithText(12, QColor(Qt::red), RectF()));
    EXPECT_EQ(red->textColor(), QColor(Qt::red));
    EXPECT_EQ(red->textAlignment(), TextAlignment::Left);

    const RectF begin(0, 480, 320, 216);
    // The two frames differ in y, 480 against 264, so the result shows which key is read: the
    // begin frame.
    EXPECT_EQ(UtilView::getKeyboardRect({{Keyboard::kFrameBeginKey, begin},
                                         {Keyboard::kFrameEndKey, RectF(0, 264, 320, 216)}}),
              begin);
    EXPECT_EQ(UtilView::getKeyboardRect({}), RectF());

    View view;
    // Starts out scaled, to show that the call resets the view's own transform as well as
    // returning the rotation.
    view.setTransform(QTransform::fromScale(2, 2));
    const QTransform left = UtilView::transformForOrientation(&view, 3);
    EXPECT_TRUE(view.transform().isIdentity());
    // Orientation 3 takes (1, 0) to (0, 1), 4 takes it to (0, -1), 2 to (-1, 0), and 1 leaves it.
    // The small tolerance covers rounding in the rotation.
    EXPECT_NEAR(left.map(QPointF(1, 0)).y(), 1, 1e-9);  // a quarter turn
    EXPECT_NEAR(UtilView::transformForOrientation(&view, 4).map(QPointF(1, 0)).y(), -1, 1e-9);
    EXPECT_NEAR(UtilView::transformForOrientation(&view, 2).map(QPointF(1, 0)).x(), -1, 1e-9);
    EXPECT_TRUE(UtilView::transformForOrientation(&view, 1).isIdentity());

    // The limits themselves are valid: 90 for the first value and 180 either way for the second.
    // Anything beyond them is rejected.
    EXPECT_TRUE(UtilView::isValidLatitude(90, -180));
    EXPECT_FALSE(UtilView::isValidLatitude(90.01, 0));
    EXPECT_FALSE(UtilView::isValidLatitude(0, 180.5));

    EXPECT_EQ(UtilView::getStatusBarFrame(), RectF(0, 0, 320, 20));
    Application::shared().setStatusBarHidden(true);
    EXPECT_TRUE(UtilView::getStatusBarFrame().isEmpty());
}

TEST_F(UtilViewTest, KeyboardCloseButtonTakesTheNearestFreeSpotAboveTheKeyboard)
{
    const qreal h = Screen::main().bounds().height();
    const QVariantMap keyboard{{Keyboard::kFrameBeginKey, RectF(0, h, 320, 216)},
                               {Keyboard::kFrameEndKey, RectF(0, h - 216, 320, 216)}};
    // In the form's coordinates. On a screen 568 high the keyboard starts at 352 and y is 256, or
    // 320 on the screen; a button 30 high then ends at 350, two points above the keyboard.
    const qreal y = h - 216 - 20 - 44 - 32;  // just above the keyboard, below the bars
    auto label = [](const RectF& frame, const QString& text) {
        auto* view = new Label(frame);
        view->setText(text);
        return view;
    };
    struct Case {
        const char* what;
        // A function and not a view, so each case builds its content only when its turn comes and
        // hands it to its own form.
        std::function<View*()> content;  // in a 320 x 504 form
        qreal expectedY;
    } cases[] = {
        {"nothing there", [] { return new View(RectF(0, 0, 320, 20)); }, y},
        {"text beside the spot", [&] { return label(RectF(40, y, 60, 30), QStringLiteral("买一")); }, y},
        {"an empty label", [&] { return label(RectF(5, y - 6, 40, 32), QString()); }, y},
        {"text under it", [&] { return label(RectF(5, y - 6, 40, 32), QStringLiteral("买一")); }, y - 36},
        {"text deep in a panel",
         [&] {
             // The panel covers the spot but takes no room itself; the text inside it does. The
             // label lands at y - 6, so the button goes to y - 36 and its lower edge just meets
             // the label's top.
             auto* panel = new View(RectF(5, y - 6, 310, 160));
             panel->addSubview(label(RectF(5, 0, 40, 32), QStringLiteral("买一")));
             return panel;
         },
         y - 36},
        {"a hidden label",
         [&] {
             // Same frame and text as the case that moves the button, so being hidden is the one
             // difference, and the button stays at y.
             Label* hidden = label(RectF(5, y - 6, 40, 32), QStringLiteral("买一"));
             hidden->setHidden(true);
             return hidden;
         },
         y},
        {"a control from the top down", [&] { return new Button(Button::Type::Custom, RectF(0, 0, 320, y + 2)); },
         y},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Begins 64 down, below the 20-point status bar and the 44-point navigation bar that y
        // subtracts.
        View form(RectF(0, 64, 320, 504));
        form.addSubview(new View(form.bounds()));  // a background takes no room
        form.addSubview(c.content());
        Button* close = keyboardclose::make(&form, 25);
        keyboardclose::place(close, keyboard);
        EXPECT_FALSE(close->isHidden());
        // The button spans 4 to 34 across, so text starting at x = 40 is beside it and does no
        // harm. In the last case the control reaches from 0 to y + 2, which leaves no free spot
        // higher up, and the button keeps its place at y.
        EXPECT_EQ(close->frame(), RectF(4, c.expectedY, 30, 30));
    }
}

} // namespace

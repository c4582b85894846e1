// The view half of the utility toolbox: fonts and their measures, label
// helpers, vertical padding, keyboard frames and orientation rotations.

#include "platform/ui/Application.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "ui/shell/UtilView.h"

#include "ShellTestSupport.h"

#include <gtest/gtest.h>

#include <QtCore/QtMath>

namespace {

class UtilViewTest : public uitest::ScreenTest {};

TEST_F(UtilViewTest, SystemFontsAreHelveticaFacesWithTheirMeasures)
{
    const QFont regular = UtilView::GetSysFont();
    const QFont bold = UtilView::GetBoldSysFont2(12);
    EXPECT_EQ(Fonts::pointSize(regular), 16);
    EXPECT_FALSE(regular.bold());
    EXPECT_TRUE(bold.bold());
    EXPECT_EQ(Fonts::pointSize(bold), 12);
    EXPECT_EQ(uitest::familyOf(regular), Fonts::kLatinFamily);

    EXPECT_EQ(UtilView::GetSysFontHeight(), int(Fonts::xHeight(regular) + Fonts::capHeight(regular)));
    const QFont system20 = Fonts::systemFont(20);
    EXPECT_EQ(UtilView::GetSysFontHeight2(20), int(Fonts::xHeight(system20) + Fonts::capHeight(system20)));
    EXPECT_GT(UtilView::GetSysFontHeight2(20), UtilView::GetSysFontHeight2(14));
    EXPECT_EQ(UtilView::GetSysFontWidth(), 16);
    EXPECT_EQ(UtilView::GetSysFontWidth(13), 13);
    EXPECT_EQ(UtilView::GetNSStringWidth(QStringLiteral("浦发银行")), 64);
}

TEST_F(UtilViewTest, TextSizeWrapsAtTheFramesWidth)
{
    const QFont font = UtilView::GetSysFont2(14);
    const QString text = QStringLiteral("one two three four five six seven");
    const SizeF wide = UtilView::getDspStringSize(text, font, RectF(0, 0, 1000, 10));
    const SizeF narrow = UtilView::getDspStringSize(text, font, RectF(0, 0, 60, 10));
    EXPECT_EQ(wide.height(), Fonts::lineHeight(font));
    EXPECT_LE(narrow.width(), 60);
    EXPECT_GT(narrow.height(), 2 * Fonts::lineHeight(font));  // unlimited height
    EXPECT_EQ(UtilView::getDspStringSize(QString(), font, RectF(0, 0, 60, 10)), SizeF(0, 0));
}

TEST_F(UtilViewTest, VerticalAlignmentPadsAOneLineTextInAFourLineLabel)
{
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
    EXPECT_EQ(empty.text(), QString());
}

TEST_F(UtilViewTest, LabelHelpersAndSmallUtilities)
{
    std::unique_ptr<Label> label(
        UtilView::UILabelWithText(13, TextAlignment::Right, RectF(1, 2, 30, 40)));
    EXPECT_EQ(label->frame(), RectF(1, 2, 30, 40));
    EXPECT_EQ(label->textAlignment(), TextAlignment::Right);
    EXPECT_EQ(Fonts::pointSize(label->font()), 13);
    EXPECT_EQ(label->backgroundColor().alpha(), 0);
    std::unique_ptr<Label> red(UtilView::UILabelWithText(12, QColor(Qt::red), RectF()));
    EXPECT_EQ(red->textColor(), QColor(Qt::red));
    EXPECT_EQ(red->textAlignment(), TextAlignment::Left);

    const RectF begin(0, 480, 320, 216);
    EXPECT_EQ(UtilView::getKeyboardRect({{Keyboard::kFrameBeginKey, begin},
                                         {Keyboard::kFrameEndKey, RectF(0, 264, 320, 216)}}),
              begin);
    EXPECT_EQ(UtilView::getKeyboardRect({}), RectF());

    View view;
    view.setTransform(QTransform::fromScale(2, 2));
    const QTransform left = UtilView::transformForOrientation(&view, 3);
    EXPECT_TRUE(view.transform().isIdentity());
    EXPECT_NEAR(left.map(QPointF(1, 0)).y(), 1, 1e-9);  // a quarter turn
    EXPECT_NEAR(UtilView::transformForOrientation(&view, 4).map(QPointF(1, 0)).y(), -1, 1e-9);
    EXPECT_NEAR(UtilView::transformForOrientation(&view, 2).map(QPointF(1, 0)).x(), -1, 1e-9);
    EXPECT_TRUE(UtilView::transformForOrientation(&view, 1).isIdentity());

    EXPECT_TRUE(UtilView::isValidLatitude(90, -180));
    EXPECT_FALSE(UtilView::isValidLatitude(90.01, 0));
    EXPECT_FALSE(UtilView::isValidLatitude(0, 180.5));

    EXPECT_EQ(UtilView::getStatusBarFrame(), RectF(0, 0, 320, 20));
    Application::shared().setStatusBarHidden(true);
    EXPECT_TRUE(UtilView::getStatusBarFrame().isEmpty());
}

} // namespace

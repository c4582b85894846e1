// The slide-up more-menu and the quick-trade grid: cells, icons and
// buttons built at each drawing, deferred taps, sliding, border colour.

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/UiColor.h"
#include "platform/ui/Window.h"
#include "ui/shell/CustomMenuView.h"

#include "ShellTestSupport.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtGui/QKeyEvent>

namespace {

using uitest::drain;
using uitest::Finger;
using uitest::screenPoint;

// Implements both callback interfaces, so one recorder can be attached to either kind of menu. The
// lists only grow, so a test sees how many calls came as well as their values.
class MenuRecorder : public CustomMenuOperation, public WTCustomMenuOperation {
public:
    void menuItemClick(CustomMenuView* menu, int index) override
    {
        menus.append(menu);
        indexes.append(index);
    }
    // Keeps the tag and not the pointer, since a redraw replaces the buttons while the number
    // stays comparable.
    void WTmenuItemClick(Button* button) override { buttons.append(button->tag()); }
    QList<CustomMenuView*> menus;
    QList<int> indexes;
    QList<int> buttons;
};

// Looks at direct subviews only and keeps their order, so the index in the result is the item
// number as long as the menu adds its buttons in item order. The cast gives null for other kinds
// of view, which are skipped.
QList<Button*> buttonsOf(View* view)
{
    QList<Button*> list;
    for (View* subview : view->subviews()) {
        if (auto* button = dynamic_cast<Button*>(subview))
            list.append(button);
    }
    return list;
}

QList<ImageView*> iconsOf(View* view)
{
    QList<ImageView*> list;
    for (View* subview : view->subviews()) {
        if (auto* icon = dynamic_cast<ImageView*>(subview))
            list.append(icon);
    }
    return list;
}

class CustomMenuTest : public shelltest::ShellTest {
protected:
    // The grid size, titles, icons and operation are all set before the menu joins the window, so
    // the first drawing, run by drain(), already builds the complete grid the tests look at.
    void SetUp() override
    {
        ShellTest::SetUp();
        window = makeWindow();
        menu = new CustomMenuView(RectF(0, 300, 320, 120), nullptr);
        menu->setRowNum(2);
        menu->setColNum(4);
        QStringList titles, icons;
        for (int i = 0; i < 8; ++i) {
            titles << QStringLiteral("项目%1").arg(i);
            icons << QStringLiteral("menu_%1.png").arg(i);
        }
        menu->setMenuItemsArray(titles);
        menu->setMenuItemsIcnArray(icons);
        menu->attach(&recorder);
        window->addSubview(menu);
        drain();
    }
    Window* window = nullptr;
    CustomMenuView* menu = nullptr;
    MenuRecorder recorder;
};

TEST_F(CustomMenuTest, TwoByFourGridPlacesIconsAndButtonsInCells)
{
    const QList<Button*> buttons = buttonsOf(menu);
    const QList<ImageView*> icons = iconsOf(menu);
    ASSERT_EQ(buttons.size(), 8);
    ASSERT_EQ(icons.size(), 8);
    // Cells of 79 x 59; 70 x 55 icons inset by 4 and 2; buttons 57 high.
    EXPECT_EQ(icons[0]->frame(), RectF(4, 2, 70, 55));
    EXPECT_EQ(buttons[0]->frame(), RectF(0, 0, 79, 57));
    // Item 5: row 1, column 1.
    EXPECT_EQ(icons[5]->frame(), RectF(83, 61, 70, 55));
    // With four columns, 5 / 4 = 1 and 5 % 4 = 1, so the cell starts at (79, 59). Adding the icon
    // inset of 4 and 2 gives the (83, 61) above.
    EXPECT_EQ(buttons[5]->frame(), RectF(79, 59, 79, 57));
    EXPECT_EQ(buttons[5]->tag(), 5);
    EXPECT_EQ(buttons[5]->currentTitle(), QStringLiteral("项目5"));
    // Each icon lies under its button.
    EXPECT_LT(menu->subviews().indexOf(icons[5]), menu->subviews().indexOf(buttons[5]));

    // A redraw rebuilds them instead of adding more.
    menu->setMenuItemsIcnArray({});
    // The views are replaced during the next pass, so the lists taken above are stale after
    // drain() and the buttons and icons must be fetched again.
    menu->setNeedsDisplay();
    drain();
    EXPECT_EQ(buttonsOf(menu).size(), 8);
    EXPECT_TRUE(iconsOf(menu).isEmpty());
    // Without icons a button takes the whole cell height of 59 instead of 57.
    EXPECT_EQ(buttonsOf(menu)[5]->frame(), RectF(79, 59, 79, 59));

    // The panel: curved, clipped, the fill colour on the layer.
    EXPECT_EQ(menu->layer().cornerRadius(), 10);
    EXPECT_EQ(menu->layer().borderWidth(), 2.5);
    EXPECT_EQ(menu->backgroundColor(), menu->fillColor());
    EXPECT_EQ(menu->layer().borderColor(), colorWithWhite(0.5));
}

TEST_F(CustomMenuTest, TapReachesTheOperationOnTheNextPass)
{
    Button* fifth = buttonsOf(menu).at(5);
    Finger finger;
    finger.press(screenPoint(fifth, PointF(30, 30)), 1000);
    finger.release(screenPoint(fifth, PointF(30, 30)), 1100);
    EXPECT_TRUE(recorder.indexes.isEmpty());  // not yet: the highlight shows first
    drain();
    // The operation is called from the pass that drain() runs, so the index appears only now and
    // exactly once.
    EXPECT_EQ(recorder.indexes, QList<int>{5});
    EXPECT_EQ(recorder.menus, QList<CustomMenuView*>{menu});

    // Without an operation the tap is dropped.
    menu->attach(nullptr);
    finger.tap(screenPoint(fifth, PointF(30, 30)));
    drain();
    // Still the single index from the first tap.
    EXPECT_EQ(recorder.indexes.size(), 1);
}

TEST_F(CustomMenuTest, SlidingMovesOnlyTheTop)
{
    menu->setMenuShowPos(PointF(0, 200));
    menu->setMenuHiddenPos(PointF(0, 533));
    menu->showMenuView(false);
    EXPECT_EQ(menu->frame(), RectF(0, 200, 320, 120));
    // The switch is static and so shared with other tests; it is turned off again at the end. The
    // checks in between are EXPECTs, which do not return early and skip that reset.
    View::setAnimationsEnabled(true);
    menu->removeMenuView(true);
    EXPECT_EQ(menu->frame(), RectF(0, 533, 320, 120));  // the model moves at once
    // The presentation frame follows the running animation, so it equals the model frame only
    // after the slide has ended.
    qnvtest::waitUntil([&] { return !menu->isAnimating(); });
    EXPECT_EQ(menu->presentationFrame(), RectF(0, 533, 320, 120));
    View::setAnimationsEnabled(false);
}

TEST_F(CustomMenuTest, EscapeSlidesAShownMenuAway)
{
    menu->setMenuShowPos(PointF(0, 200));
    menu->setMenuHiddenPos(PointF(0, 533));
    // sendEvent() delivers the key before it returns, so no drain() is needed before checking the
    // frame.
    const auto escape = [] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(Screen::main().hostWidget(), &press);
    };
    menu->showMenuView(false);
    escape();
    EXPECT_EQ(menu->frame(), RectF(0, 533, 320, 120));
    // Once away, the menu no longer listens: Escape belongs to others.
    menu->setFrame(RectF(0, 200, 320, 120));
    // The frame was put back by hand, without showMenuView(). A menu still listening would jump to
    // y = 533 here.
    escape();
    EXPECT_EQ(menu->frame(), RectF(0, 200, 320, 120));
}

TEST_F(CustomMenuTest, BorderShownBeforeTheFirstDrawingKeepsItsColour)
{
    auto* bordered = new CustomMenuView(RectF(0, 0, 320, 120), nullptr);
    // Called before the first drawing: the border stays black, while the fixture's menu, drawn
    // without this call, gets the grey of 0.5.
    bordered->setHiddenBoder(true);
    window->addSubview(bordered);
    drain();
    EXPECT_EQ(bordered->layer().borderColor(), QColor(Qt::black));
    EXPECT_EQ(bordered->fontsize(), 15);
    EXPECT_TRUE(buttonsOf(bordered).isEmpty());  // no titles: panel and grid only

    // save() does not create directories, so the folder has to exist first. The picture shows the
    // fixture's menu, not the bordered one, and no check depends on it.
    QDir(QStringLiteral(QNV_SCREENSHOT_DIR)).mkpath(QStringLiteral("."));
    menu->renderToImage().save(QStringLiteral(QNV_SCREENSHOT_DIR "/custom_menu.png"));
}

TEST_F(CustomMenuTest, QuickTradeGridReportsTheTappedButtonAtOnce)
{
    auto* grid = new WTCustomMenuView(RectF(0, 0, 300, 80), nullptr);
    grid->setRowNum(2);
    grid->setColNum(3);
    grid->setMenuItemsArray({QStringLiteral("买入"), QStringLiteral("卖出"), QStringLiteral("撤单"),
                             QStringLiteral("持仓"), QStringLiteral("查询")});
    grid->attach(&recorder);
    window->addSubview(grid);
    drain();
    ASSERT_EQ(grid->btnItemArray().size(), 5);
    // Cells here are the plain quotients, 300 / 3 = 100 by 80 / 2 = 40, without the one-point gap
    // of the other menu. Item 4 is in row 1, column 1.
    EXPECT_EQ(grid->btnItemArray().at(4)->frame(), RectF(100, 40, 100, 40));

    grid->setNeedsDisplay();
    drain();
    EXPECT_EQ(buttonsOf(grid).size(), 5);  // the old ones went

    Finger finger;
    // The button is looked up anew because the redraw above replaced the earlier ones.
    finger.press(screenPoint(grid->btnItemArray().at(3), PointF(10, 10)), 1000);
    finger.release(screenPoint(grid->btnItemArray().at(3), PointF(10, 10)), 1100);
    // No drain() comes before this check: unlike the slide-up menu, the grid reports during the
    // release itself.
    EXPECT_EQ(recorder.buttons, QList<int>{3});
}

} // namespace

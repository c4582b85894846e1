// Landscape: the desktop window's shape turns the interface when the screen
// on top lets it, with the rotation calls; a portrait-only screen is shown
// letterboxed and still takes touches.

#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PopupWindow.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include "UiTestSupport.h"

#include <gtest/gtest.h>

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QResizeEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>

namespace {

using uitest::drain;

class Turning : public ViewController {
public:
    explicit Turning(int mask) : m_mask(mask) {}
    int supportedInterfaceOrientations() const override { return m_mask; }
    bool shouldAutorotate() const override { return m_mask != OrientationMaskPortrait; }
    void willRotateToInterfaceOrientation(int o, double) override
    {
        calls << QStringLiteral("will %1 %2").arg(o).arg(view()->window()->frame().width());
    }
    void willAnimateRotationToInterfaceOrientation(int o, double) override
    {
        calls << QStringLiteral("animate %1 %2").arg(o).arg(view()->window()->frame().width());
    }
    void didRotateFromInterfaceOrientation(int from) override { calls << QStringLiteral("did %1").arg(from); }
    QStringList calls;

private:
    int m_mask;
};

class OrientationTest : public uitest::ScreenTest {
protected:
    void TearDown() override
    {
        delete window;
        ScreenTest::TearDown();
    }
    NavigationController* showStack(ViewController* root)
    {
        auto* navigation = new NavigationController(root);
        window = new Window();
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        drain();
        return navigation;
    }
    Window* window = nullptr;
};

TEST_F(OrientationTest, LandscapeScreenTurnsWithTheWindow)
{
    auto* chart = new Turning(OrientationMaskAllButUpsideDown);
    showStack(chart);
    Screen& screen = Screen::main();
    screen.toggleOrientation();
    drain();
    EXPECT_TRUE(screen.isLandscapeWindow());
    EXPECT_EQ(screen.hostWidget()->size(), QSize(568, 320));
    EXPECT_EQ(Application::shared().statusBarOrientation(), OrientationLandscapeRight);
    EXPECT_EQ(screen.interfaceBounds(), RectF(0, 0, 568, 320));
    EXPECT_EQ(screen.bounds(), RectF(0, 0, 320, 568)) << "the phone's bounds stay portrait";
    EXPECT_EQ(window->frame(), RectF(0, 0, 568, 320));
    EXPECT_EQ(chart->view()->frame().width(), 568);
    EXPECT_FALSE(screen.isLetterboxed());
    // The screen hears of the turn once the window has its new size.
    EXPECT_EQ(chart->calls, (QStringList{QStringLiteral("will 3 568"), QStringLiteral("animate 3 568"),
                                         QStringLiteral("did 1")}));

    chart->calls.clear();
    screen.toggleOrientation();
    drain();
    EXPECT_EQ(screen.hostWidget()->size(), QSize(320, 568));
    EXPECT_EQ(window->frame(), RectF(0, 0, 320, 568));
    EXPECT_EQ(chart->calls, (QStringList{QStringLiteral("will 1 320"), QStringLiteral("animate 1 320"),
                                         QStringLiteral("did 3")}));
}

// A screen that lays itself out when it hears of the turn reads the new
// interface bounds and status bar, and what it placed stays where it put it,
// even a bar that follows its parent's width.
class SelfLayingOut : public Turning {
public:
    SelfLayingOut() : Turning(OrientationMaskAllButUpsideDown) {}
    void loadView() override
    {
        ViewController::loadView();
        bar = new View(RectF(0, 0, 320, 40));
        bar->setAutoresizingMask(View::FlexibleWidth | View::FlexibleTopMargin);
        view()->addSubview(bar);
    }
    void willRotateToInterfaceOrientation(int o, double d) override
    {
        Turning::willRotateToInterfaceOrientation(o, d);
        const RectF b = Screen::main().interfaceBounds();
        seen << b;
        bar->setFrame(RectF(0, view()->bounds().height() - 40, b.width(), 40));
    }
    View* bar = nullptr;
    QList<RectF> seen;
};

TEST_F(OrientationTest, ScreenLayoutMadeOnTheTurnIsTheLastWord)
{
    auto* screen = new SelfLayingOut();
    NavigationController* navigation = showStack(screen);
    const RectF portraitBar = RectF(0, screen->view()->bounds().height() - 40, 320, 40);
    screen->bar->setFrame(portraitBar);
    Screen::main().setLandscapeWindow(true);
    drain();
    EXPECT_EQ(screen->seen.value(0), RectF(0, 0, 568, 320));
    EXPECT_EQ(screen->view()->frame(), navigation->contentFrame());
    EXPECT_EQ(screen->bar->frame(), RectF(0, screen->view()->bounds().height() - 40, 568, 40));
    Screen::main().setLandscapeWindow(false);
    drain();
    EXPECT_EQ(screen->seen.value(1), RectF(0, 0, 320, 568));
    EXPECT_EQ(screen->bar->frame(), portraitBar);
}

TEST_F(OrientationTest, PortraitScreenIsLetterboxedAndStillTakesTouches)
{
    auto* home = new Turning(OrientationMaskPortrait);
    showStack(home);
    int taps = 0;
    auto* button = new Button(Button::Type::Custom, RectF(100, 400, 120, 60));
    button->setBackgroundColor(Qt::red);
    button->addTarget(Control::TouchUpInside, [&taps](Control&) { ++taps; });
    home->view()->addSubview(button);
    drain();

    Screen& screen = Screen::main();
    screen.setLandscapeWindow(true);
    drain();
    EXPECT_TRUE(screen.isLetterboxed());
    EXPECT_TRUE(home->calls.isEmpty()) << "no rotation for a portrait screen";
    EXPECT_EQ(Application::shared().statusBarOrientation(), OrientationPortrait);
    EXPECT_EQ(window->frame(), RectF(0, 0, 320, 568));

    // The portrait picture: scaled by 320 / 568, centred in the wide window.
    const QImage shot = screen.hostWidget()->grab().toImage();
    const qreal s = 320.0 / 568;
    const qreal left = (568 - 320 * s) / 2;
    const qreal dpr = shot.devicePixelRatio();
    const PointF inWindow = button->convertPointToView(rectCenter(button->bounds()), nullptr);
    const QPointF buttonCentre(left + inWindow.x() * s, inWindow.y() * s);
    EXPECT_EQ(shot.pixelColor((buttonCentre * dpr).toPoint()), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(QPoint(int(5 * dpr), int(5 * dpr))), QColor(Qt::black)) << "black beside it";

    // A click on the scaled button reaches it.
    QTest::mouseClick(screen.hostWidget()->childAt(buttonCentre.toPoint()), Qt::LeftButton, {},
                      screen.hostWidget()->childAt(buttonCentre.toPoint())->mapFrom(screen.hostWidget(),
                                                                                    buttonCentre.toPoint()));
    drain();
    EXPECT_EQ(taps, 1);
}

TEST_F(OrientationTest, ALetterboxedPopUpDimsTheScreenUnderIt)
{
    auto* home = new Turning(OrientationMaskPortrait);
    showStack(home);
    home->view()->setBackgroundColor(Qt::red);
    Screen& screen = Screen::main();
    screen.setLandscapeWindow(true);
    drain();
    ASSERT_TRUE(screen.isLetterboxed());

    // A pop-up over it (an alert's window) dims the screen by 40 %, and the
    // screen still shows through.
    auto* popup = new PopupWindow(0.4);
    popup->open();
    drain();
    const QImage shot = screen.hostWidget()->grab().toImage();
    const qreal dpr = shot.devicePixelRatio();
    const QColor middle = shot.pixelColor(QPointF(568 / 2.0 * dpr, 300 * dpr).toPoint());
    EXPECT_NEAR(middle.red(), 153, 2) << qPrintable(middle.name());
    EXPECT_EQ(middle.green(), 0);
    EXPECT_EQ(middle.blue(), 0);
    popup->close();
    drain();
}

TEST_F(OrientationTest, TheWheelScrollsALetterboxedScreenOverAViewThatTakesNoWheel)
{
    auto* home = new Turning(OrientationMaskPortrait);
    showStack(home);
    auto* scroll = new ScrollView(RectF(0, 100, 320, 300));
    scroll->setContentSize(SizeF(320, 1000));
    // A row inside the scroller, which itself takes no wheel.
    auto* row = new View(RectF(0, 0, 320, 100));
    scroll->addSubview(row);
    home->view()->addSubview(scroll);
    Screen& screen = Screen::main();
    screen.setLandscapeWindow(true);
    drain();
    ASSERT_TRUE(screen.isLetterboxed());

    // The desktop's wheel over the row's scaled place: up the widgets from
    // the one under the pointer until one takes it, as Qt's own delivery.
    const qreal s = 320.0 / 568;
    const PointF inWindow = row->convertPointToView(rectCenter(row->bounds()), nullptr);
    uitest::wheelAt(QPointF((568 - 320 * s) / 2 + inWindow.x() * s, inWindow.y() * s), QPoint(0, -120));
    EXPECT_EQ(scroll->contentOffset(), PointF(0, 40));
}

TEST_F(OrientationTest, PushingALandscapeScreenTurnsAndPoppingItTurnsBack)
{
    auto* home = new Turning(OrientationMaskPortrait);
    NavigationController* navigation = showStack(home);
    Screen& screen = Screen::main();
    screen.setLandscapeWindow(true);
    auto* chart = new Turning(OrientationMaskAllButUpsideDown);
    navigation->pushViewController(chart, false);
    drain();
    EXPECT_FALSE(screen.isLetterboxed());
    EXPECT_EQ(Application::shared().statusBarOrientation(), OrientationLandscapeRight);
    EXPECT_EQ(chart->calls.value(0), QStringLiteral("will 3 568"));
    navigation->popViewController(false);
    drain();
    EXPECT_TRUE(screen.isLetterboxed());
    EXPECT_EQ(Application::shared().statusBarOrientation(), OrientationPortrait);
    EXPECT_EQ(window->frame(), RectF(0, 0, 320, 568));
}

TEST_F(OrientationTest, ControlLTurnsTheWindow)
{
    showStack(new Turning(OrientationMaskPortrait));
    QTest::keyClick(Screen::main().hostWidget(), Qt::Key_L, Qt::ControlModifier);
    drain();
    EXPECT_TRUE(Screen::main().isLandscapeWindow());
    EXPECT_GT(Screen::main().hostWidget()->width(), Screen::main().hostWidget()->height());
}

// The window's menu from the keyboard: Shift+F10 opens it, the turn first
// and then the application's entries.
TEST_F(OrientationTest, ShiftF10OpensTheWindowsMenu)
{
    showStack(new Turning(OrientationMaskPortrait));
    bool chosen = false;
    Screen::main().addWindowAction(QStringLiteral("服务中心"), [&chosen] { chosen = true; });
    const QStringList entries = uitest::popupMenuEntries(
        [] { QTest::keyClick(Screen::main().hostWidget(), Qt::Key_F10, Qt::ShiftModifier); },
        QStringLiteral("服务中心"));
    drain();
    EXPECT_EQ(entries, (QStringList{QStringLiteral("横屏/竖屏"), QStringLiteral("服务中心"), QStringLiteral("退出")}));
    EXPECT_TRUE(chosen);
    EXPECT_FALSE(Screen::main().isLandscapeWindow());
}

// The window's menu keeps the keys while it is up: Ctrl+L pressed in it
// turns nothing under it, and the menu stays. A turn that still comes (the
// window resized from outside) shuts the menu first, which was placed for
// the other shape.
TEST_F(OrientationTest, TheWindowsMenuKeepsControlLAndShutsBeforeATurn)
{
    showStack(new Turning(OrientationMaskAllButUpsideDown));
    Screen& screen = Screen::main();
    QWidget* host = screen.hostWidget();
    bool opened = false;
    bool turnedUnderMenu = true;
    bool keptOpen = false;
    bool shutByTurn = false;
    // Runs in the menu's own loop, which starts once the menu shows.
    QTimer::singleShot(0, [&] {
        const QPointer<QMenu> menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        opened = true;
        QTest::keyClick(menu, Qt::Key_L, Qt::ControlModifier);
        drain();
        turnedUnderMenu = screen.isLandscapeWindow();
        keptOpen = menu && menu->isVisible() && QApplication::activePopupWidget() == menu;
        // As the display server resizes the window, past its fixed size.
        QResizeEvent wider(QSize(600, 300), host->size());
        QCoreApplication::sendEvent(host, &wider);
        drain();
        shutByTurn = screen.isLandscapeWindow() && (!menu || !menu->isVisible()) && !QApplication::activePopupWidget();
        if (menu && menu->isVisible())
            menu->close();
    });
    QTest::keyClick(host, Qt::Key_F10, Qt::ShiftModifier);
    drain();
    ASSERT_TRUE(opened) << "no window menu";
    EXPECT_FALSE(turnedUnderMenu);
    EXPECT_TRUE(keptOpen);
    EXPECT_TRUE(shutByTurn);
    // Shut, the menu leaves the window's chords to it again.
    QTest::keyClick(host, Qt::Key_L, Qt::ControlModifier);
    drain();
    EXPECT_FALSE(screen.isLandscapeWindow());
}

TEST_F(OrientationTest, TheWindowResizedFromOutsideTurnsWithItsShape)
{
    auto* chart = new Turning(OrientationMaskAllButUpsideDown);
    showStack(chart);
    Screen& screen = Screen::main();
    QWidget* host = screen.hostWidget();
    // As the display server resizes the window, past its fixed size.
    const auto resizeTo = [host](const QSize& size) {
        QResizeEvent event(size, host->size());
        QCoreApplication::sendEvent(host, &event);
        drain();
    };
    resizeTo(QSize(600, 300));
    EXPECT_TRUE(screen.isLandscapeWindow());
    EXPECT_EQ(host->size(), QSize(568, 320));
    EXPECT_EQ(Application::shared().statusBarOrientation(), OrientationLandscapeRight);
    EXPECT_EQ(window->frame(), RectF(0, 0, 568, 320));
    resizeTo(QSize(568, 320));  // its own size again: stays
    EXPECT_TRUE(screen.isLandscapeWindow());
    resizeTo(QSize(320, 600));
    EXPECT_FALSE(screen.isLandscapeWindow());
    EXPECT_EQ(host->size(), QSize(320, 568));
    EXPECT_EQ(window->frame(), RectF(0, 0, 320, 568));
}

} // namespace

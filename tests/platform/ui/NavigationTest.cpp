// Screens and the navigation stack: appearance calls, the delegate's order,
// the bar, ownership of pushed screens, modal presentation.

#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include "UiTestSupport.h"

#include <gtest/gtest.h>

#include <QtCore/QPointer>

namespace {

using uitest::drain;
using uitest::Finger;
using uitest::screenPoint;
using qnvtest::waitUntil;

// Screens and a delegate each write a line per call into one shared log, and the tests compare
// that log, together with frames, stack contents and object lifetimes, with what the navigation
// controller should have done. The pointer here leads to the running fixture's list from SetUp to
// TearDown, so a screen needs no reference to its test. A test usually shows the stack in a window
// first, then pushes, pops, presents or taps, and checks the outcome. Where a slide is animated,
// the final state is checked only once the transition has ended.
QStringList* g_log = nullptr;

void note(const QString& line)
{
    // The fixture's members are destroyed after TearDown has nulled the pointer, so a call
    // arriving that late is dropped instead of being written to a list that may already be gone.
    if (g_log)
        g_log->append(line);
}

class Screen_ : public ViewController {
public:
    // The name serves both as the title and as the prefix of the log lines. A later setTitle
    // changes the title only: the screen's own lines keep the old name, while the delegate's lines
    // follow the new title.
    explicit Screen_(QString name) : m_name(std::move(name)) { setTitle(m_name); }
    void viewDidLoad() override { note(m_name + QStringLiteral(" load")); }
    void viewWillAppear(bool) override { note(m_name + QStringLiteral(" willAppear")); }
    void viewDidAppear(bool) override { note(m_name + QStringLiteral(" didAppear")); }
    void viewWillDisappear(bool) override { note(m_name + QStringLiteral(" willDisappear")); }
    void viewDidDisappear(bool) override
    {
        // A popped screen is already off the stack here.
        const bool onStack = navigationController() && navigationController()->viewControllers().contains(this);
        // The suffix tells a popped screen from a covered one: pushing over home logs a plain
        // "home didDisappear", because home is still in the stack, while popping detail logs
        // "detail didDisappear (off stack)".
        note(m_name + QStringLiteral(" didDisappear") + (onStack ? QString() : QStringLiteral(" (off stack)")));
    }

private:
    QString m_name;
};

class Recorder : public NavigationControllerDelegate {
public:
    void willShowViewController(NavigationController&, ViewController& c, bool) override
    {
        // Uses the title, which equals the screen's log name until a test calls setTitle.
        note(QStringLiteral("delegate willShow ") + c.title());
    }
    void didShowViewController(NavigationController&, ViewController& c, bool) override
    {
        note(QStringLiteral("delegate didShow ") + c.title());
    }
};

class NavigationTest : public uitest::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // Connected before any screen exists, so that the first "load" line is caught too.
        g_log = &log;
        window = makeWindow();
        home = new Screen_(QStringLiteral("home"));
        home->setParent(&keeper);  // kept for the whole run, as the screen manager does
        navigation = new NavigationController(home);
        // The controller is a child of keeper like home, so both outlive the test body and go when
        // keeper is destroyed.
        navigation->setParent(&keeper);
        navigation->setDelegate(&recorder);
    }
    void TearDown() override
    {
        g_log = nullptr;
        ScreenTest::TearDown();
    }
    // Puts the stack on screen and drops the lines this causes, so the log starts with the test's
    // own first action.
    void showStack()
    {
        window->setRootViewController(navigation);
        log.clear();
    }
    // Declared first, so destroyed last: the screens and the controller it deletes outlive the
    // log, which is why TearDown must have cleared g_log by then.
    QObject keeper;
    QStringList log;
    Recorder recorder;
    Window* window = nullptr;
    Screen_* home = nullptr;
    NavigationController* navigation = nullptr;
};

TEST_F(NavigationTest, ShowingTheStackAppearsItsTopAndTellsTheDelegate)
{
    window->setRootViewController(navigation);
    // No events are processed between the call and this check, so all five lines have to come from
    // inside setRootViewController. The delegate hears of each step after the screen does.
    EXPECT_EQ(log, (QStringList{QStringLiteral("home load"), QStringLiteral("home willAppear"),
                                QStringLiteral("delegate willShow home"), QStringLiteral("home didAppear"),
                                QStringLiteral("delegate didShow home")}));
    // The screen sits under the status bar and the navigation bar.
    EXPECT_EQ(home->view()->frame(), RectF(0, 64, 320, Screen::main().height() - 64));
    // The status bar takes y 0 to 20 and this bar 20 to 64, which gives the screen its top at 64
    // and its height less 64.
    EXPECT_EQ(navigation->navigationBar()->frame(), RectF(0, 20, 320, 44));
}

TEST_F(NavigationTest, AHiddenWindowShowsItsRootOnlyWhenMadeVisible)
{
    auto* later = new Window();
    later->setRootViewController(navigation);
    // A hidden window loads the root's view and attaches it, but makes no appearance call yet.
    EXPECT_EQ(log, (QStringList{QStringLiteral("home load")}));
    EXPECT_EQ(navigation->view()->superview(), later);
    later->makeKeyAndVisible();
    EXPECT_TRUE(log.contains(QStringLiteral("delegate didShow home")));
    EXPECT_EQ(Window::keyWindow(), later);
    log.clear();
    later->setHidden(true);
    // The stack itself has not changed, so the delegate must stay silent; comparing the whole list
    // would reveal an extra line from it.
    EXPECT_EQ(log, (QStringList{QStringLiteral("home willDisappear"), QStringLiteral("home didDisappear")}));
}

TEST_F(NavigationTest, PushAndPopCallInTheDocumentedOrder)
{
    showStack();
    auto* detail = new Screen_(QStringLiteral("detail"));
    navigation->pushViewController(detail, false);
    // The incoming view loads first, then the leaving screen goes before the arriving one in both
    // the "will" and the "did" pair, each pair closed by the delegate.
    EXPECT_EQ(log, (QStringList{QStringLiteral("detail load"), QStringLiteral("home willDisappear"),
                                QStringLiteral("detail willAppear"), QStringLiteral("delegate willShow detail"),
                                QStringLiteral("home didDisappear"), QStringLiteral("detail didAppear"),
                                QStringLiteral("delegate didShow detail")}));
    EXPECT_EQ(navigation->topViewController(), detail);
    EXPECT_EQ(detail->navigationController(), navigation);
    log.clear();
    EXPECT_EQ(navigation->popViewController(false), detail);
    EXPECT_EQ(log, (QStringList{QStringLiteral("detail willDisappear"), QStringLiteral("home willAppear"),
                                QStringLiteral("delegate willShow home"),
                                QStringLiteral("detail didDisappear (off stack)"), QStringLiteral("home didAppear"),
                                QStringLiteral("delegate didShow home")}));
    // Only home is left after the first pop, so the second returns null and leaves the stack
    // alone.
    EXPECT_EQ(navigation->popViewController(false), nullptr);  // never pops the root
}

TEST_F(NavigationTest, AnimatedPushSlidesAndFinishesTheCallsAfterwards)
{
    View::setAnimationsEnabled(true);
    showStack();
    auto* detail = new Screen_(QStringLiteral("detail"));
    navigation->pushViewController(detail, true);
    EXPECT_TRUE(navigation->isTransitioning());
    EXPECT_TRUE(log.contains(QStringLiteral("delegate willShow detail")));
    // In mid-slide the "will" calls have been made and the "did" calls are held back until the
    // slide ends.
    EXPECT_FALSE(log.contains(QStringLiteral("delegate didShow detail")));
    ASSERT_TRUE(waitUntil([&] { return log.contains(QStringLiteral("delegate didShow detail")); }));
    EXPECT_EQ(detail->view()->frame().x(), 0);
    // A covered screen stays in the stack, but its view is taken out of the view tree once the
    // slide is over.
    EXPECT_EQ(home->view()->superview(), nullptr);
    // A push during a slide ends that slide first.
    log.clear();
    auto* third = new Screen_(QStringLiteral("third"));
    navigation->pushViewController(third, true);
    navigation->popViewController(true);
    // Checked without waiting: the animated pop has to finish the running push, including its last
    // delegate call, before it starts its own slide.
    EXPECT_TRUE(log.contains(QStringLiteral("delegate didShow third")));
    ASSERT_TRUE(waitUntil([&] { return !navigation->isTransitioning(); }));
    EXPECT_EQ(navigation->topViewController(), detail);
}

TEST_F(NavigationTest, PopToRootGivesThePoppedScreensAndDeletesThoseItOwned)
{
    showStack();
    QPointer<Screen_> a = new Screen_(QStringLiteral("a"));
    QPointer<Screen_> kept = new Screen_(QStringLiteral("kept"));
    // A parent set before the push keeps ownership outside the stack. The screens a and c have
    // none, so the stack owns them and deletes them once popped.
    kept->setParent(&keeper);
    QPointer<Screen_> c = new Screen_(QStringLiteral("c"));
    navigation->pushViewController(a, false);
    navigation->pushViewController(kept, false);
    navigation->pushViewController(c, false);
    log.clear();
    const QList<ViewController*> popped = navigation->popToRootViewController(false);
    // The popped screens come in stack order, lowest first. This has to be read before the
    // deferred deletes run, while a and c still exist.
    EXPECT_EQ(popped, (QList<ViewController*>{a.data(), kept.data(), c.data()}));
    // Only the top and the root see appearance calls.
    EXPECT_EQ(log, (QStringList{QStringLiteral("c willDisappear"), QStringLiteral("home willAppear"),
                                QStringLiteral("delegate willShow home"), QStringLiteral("c didDisappear (off stack)"),
                                QStringLiteral("home didAppear"), QStringLiteral("delegate didShow home")}));
    // Popped screens are deleted through deferred events, so that the caller can still use the
    // returned pointers. Sending those events here makes the deletes happen at once, and the
    // QPointers show the result.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(a.isNull());
    EXPECT_TRUE(c.isNull());
    ASSERT_FALSE(kept.isNull());
    // A kept screen can go on the stack again.
    navigation->pushViewController(kept, false);
    EXPECT_EQ(navigation->topViewController(), kept.data());
}

TEST_F(NavigationTest, OffScreenTheStackChangesWithoutCalls)
{
    auto* detail = new Screen_(QStringLiteral("detail"));
    navigation->pushViewController(detail, false);
    // Not even "detail load" is logged: off screen, a push changes the list of screens and leaves
    // the view unloaded.
    EXPECT_TRUE(log.isEmpty());
    window->setRootViewController(navigation);
    EXPECT_TRUE(log.contains(QStringLiteral("detail willAppear")));
    EXPECT_FALSE(log.contains(QStringLiteral("home willAppear")));
}

TEST_F(NavigationTest, TheBarShowsTitlesItemsAndABackButtonThatPops)
{
    showStack();
    // The root has no screen beneath it to go back to.
    EXPECT_EQ(navigation->navigationBar()->backButton(), nullptr);
    auto* detail = new Screen_(QStringLiteral("detail"));
    int refreshes = 0;
    detail->navigationItem()->setRightBarButtonItem(
        new BarButtonItem(QStringLiteral("刷新"), BarButtonItem::Style::Plain, [&](BarButtonItem&) { ++refreshes; }));
    // The back button takes its text from the screen beneath, so home's title is what must show
    // once detail is on top.
    home->setTitle(QStringLiteral("返回"));
    navigation->pushViewController(detail, false);
    drain();
    NavigationBar* bar = navigation->navigationBar();
    ASSERT_NE(bar->backButton(), nullptr);
    // Only the end is compared, since the button puts a mark in front of the title.
    EXPECT_TRUE(bar->backButton()->currentTitle().endsWith(QStringLiteral("返回")));
    EXPECT_EQ(bar->titleLabel()->text(), QStringLiteral("detail"));

    Finger finger;
    View* refresh = bar->viewForItem(detail->navigationItem()->rightBarButtonItem());
    ASSERT_NE(refresh, nullptr);
    // The tap goes in as a point on the screen, so it also proves that the item's view is placed
    // where a finger can reach it.
    finger.tap(screenPoint(refresh, rectCenter(refresh->bounds())));
    EXPECT_EQ(refreshes, 1);

    // A title too wide for the middle of the bar beside a long back button
    // takes the room between the items instead of being cut.
    home->setTitle(QStringLiteral("股份报价转让"));
    detail->setTitle(QStringLiteral("股份报价转让意向行情查询 1 / 2"));
    navigation->pushViewController(new Screen_(QStringLiteral("other")), false);
    navigation->popViewController(false);
    drain();
    Label* title = bar->titleLabel();
    // The free room runs from the right edge of the back button to the left edge of the refresh
    // item.
    const qreal between = refresh->frame().left() - bar->backButton()->frame().right();
    // Guards the checks below: if the title fitted into the gap, they would not show that it takes
    // up the room.
    ASSERT_LT(between, title->sizeThatFits(SizeF(320, 44)).width());
    // Allows less than 20 points of slack in all: with a gap of 150, the title must be wider than
    // 130.
    EXPECT_GT(title->frame().width(), between - 20);
    EXPECT_GE(title->frame().left(), bar->backButton()->frame().right());
    EXPECT_LE(title->frame().right(), refresh->frame().left());

    // A title view replaces the title, fitted between the items.
    auto* titleView = new View(RectF(0, 0, 320, 44));
    detail->navigationItem()->setTitleView(titleView);
    EXPECT_EQ(titleView->superview(), bar);
    EXPECT_LE(titleView->frame().right(), refresh->frame().left());

    finger.tap(screenPoint(bar->backButton(), rectCenter(bar->backButton()->bounds())));
    EXPECT_EQ(navigation->topViewController(), home);
}

TEST_F(NavigationTest, ALongTitleShortensTheBackButtonToReturn)
{
    showStack();
    home->setTitle(QStringLiteral("合约查询"));
    auto* list = new Screen_(QStringLiteral("当日委托查询"));
    navigation->pushViewController(list, false);
    drain();
    NavigationBar* bar = navigation->navigationBar();
    ASSERT_NE(bar->backButton(), nullptr);
    // A title that fits leaves the previous screen's title on the button.
    EXPECT_TRUE(bar->backButton()->currentTitle().endsWith(QStringLiteral("合约查询")));
    list->setTitle(QStringLiteral("未了结融资负债订单 1 / 12"));
    drain();
    ASSERT_NE(bar->backButton(), nullptr);
    // The previous title gives way to the short text, so the long title gets more room while the
    // mark stays in front.
    EXPECT_EQ(bar->backButton()->currentTitle(), QStringLiteral("\u2039 返回"));
    EXPECT_LE(bar->backButton()->frame().right(), bar->titleLabel()->frame().left());

    // A back title wider than the button may grow reads "返回" rather than
    // being cut, beside a title view too; a landscape bar has the room to
    // show it whole, and turning back gives the portrait layout again.
    list->setTitle(QStringLiteral("澄益汇预约取款"));
    auto* form = new Screen_(QStringLiteral("新增预约取款"));
    form->navigationItem()->setTitleView(new View(RectF(0, 0, 120, 30)));
    navigation->pushViewController(form, false);
    drain();
    Button* back = bar->backButton();
    ASSERT_NE(back, nullptr);
    // True when the button's natural width fits its frame, meaning that the text is shown uncut.
    const auto whole = [&] { return back->sizeThatFits(SizeF()).width() <= back->frame().width(); };
    EXPECT_EQ(back->currentTitle(), QStringLiteral("\u2039 返回"));
    EXPECT_TRUE(whole());
    // The portrait frames are kept so that the layout after turning back can be compared exactly
    // with the one before.
    const RectF portraitBar = bar->frame();
    const RectF portraitBack = back->frame();
    const RectF portraitTitle = form->navigationItem()->titleView()->frame();
    bar->setFrame(RectF(0, portraitBar.y(), 568, NavigationBar::kLandscapeHeight));
    // Runs the layout at once, so the new text and frames can be read without going through the
    // event loop.
    bar->layoutIfNeeded();
    EXPECT_EQ(back->currentTitle(), QStringLiteral("\u2039 澄益汇预约取款"));
    EXPECT_TRUE(whole());
    EXPECT_LE(back->frame().right(), form->navigationItem()->titleView()->frame().left());
    bar->setFrame(portraitBar);
    bar->layoutIfNeeded();
    EXPECT_EQ(back->currentTitle(), QStringLiteral("\u2039 返回"));
    EXPECT_EQ(back->frame(), portraitBack);
    EXPECT_EQ(form->navigationItem()->titleView()->frame(), portraitTitle);
}

TEST_F(NavigationTest, HiddenBarGivesTheScreenItsRoom)
{
    showStack();
    navigation->setNavigationBarHidden(true);
    // With the bar's 44 points given back, only the status bar's 20 remain above the screen.
    EXPECT_EQ(home->view()->frame(), RectF(0, 20, 320, Screen::main().height() - 20));
    Application::shared().setStatusBarHidden(true);
    // Without the status bar as well, nothing is taken off the top: the content starts at 0 and
    // has the full height.
    EXPECT_EQ(navigation->contentFrame(), RectF(0, 0, 320, Screen::main().height()));
}

TEST_F(NavigationTest, TheTopScreenDecidesTheOrientations)
{
    class Landscape : public Screen_ {
    public:
        Landscape() : Screen_(QStringLiteral("chart")) {}
        int supportedInterfaceOrientations() const override { return OrientationMaskLandscape; }
    };
    EXPECT_EQ(navigation->supportedInterfaceOrientations(), OrientationMaskPortrait);
    // The controller is never put in a window here, so its answer must come from the stack and not
    // from what is displayed.
    navigation->pushViewController(new Landscape(), false);
    EXPECT_EQ(navigation->supportedInterfaceOrientations(), OrientationMaskLandscape);
}

TEST_F(NavigationTest, PresentingCoversTheWindowAndDismissingGivesItBack)
{
    showStack();
    QPointer<Screen_> modal = new Screen_(QStringLiteral("modal"));
    bool presented = false;
    home->presentViewController(modal, false, [&] { presented = true; });
    // Without animation the completion runs before presentViewController returns, so nothing has
    // to be waited for.
    EXPECT_TRUE(presented);
    EXPECT_EQ(modal->view()->frame(), window->bounds());
    // The modal view hangs directly in the window, not in the controller's view, and so covers the
    // navigation bar too.
    EXPECT_EQ(modal->view()->superview(), window);
    EXPECT_EQ(home->presentedViewController(), modal.data());
    // The presentation was started by home, yet the controller reports the modal as the visible
    // screen.
    EXPECT_EQ(navigation->visibleViewController(), modal.data());
    EXPECT_TRUE(log.contains(QStringLiteral("modal didAppear")));
    EXPECT_TRUE(log.contains(QStringLiteral("home didDisappear")));
    log.clear();
    modal->dismissViewController(false);
    EXPECT_EQ(home->presentedViewController(), nullptr);
    EXPECT_TRUE(log.contains(QStringLiteral("home didAppear")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The modal was given no parent, so dismissing it also disposes of it, again by a deferred
    // delete.
    EXPECT_TRUE(modal.isNull());
}

// A button in the middle of a screen that counts its clicks.
Button* addCounter(ViewController* screen, int* clicks)
{
    auto* button = new Button(Button::Type::Custom, RectF(60, 100, 200, 60));
    // Holds a bare pointer to the caller's counter, which must therefore outlive every click on
    // the button.
    button->addTarget(Control::TouchUpInside, [clicks](Control&) { ++*clicks; });
    // Asking for the view loads it if needed, so a counter can be added before the screen is
    // pushed or presented.
    screen->view()->addSubview(button);
    return button;
}

QPointF middleOf(const View* view)
{
    // Converts through the view's current position, so call it when the screen is in place and not
    // while it slides.
    return screenPoint(view, rectCenter(view->bounds()));
}

TEST_F(NavigationTest, AClickBelongsToTheScreenItWasPressedOnAndGoesNowhereWhileScreensChange)
{
    View::setAnimationsEnabled(true);
    uitest::AnimationClock clock;
    showStack();
    int onHome = 0;
    int onDetail = 0;
    int onModal = 0;
    // Home and detail get the same button frame and the same content frame, so this one point hits
    // the button of whichever is in place. The button's centre is at y 130 in the screen, 194 with
    // the 64 points above it.
    const QPointF homeButton = middleOf(addCounter(home, &onHome));
    auto* detail = new Screen_(QStringLiteral("detail"));
    addCounter(detail, &onDetail);
    // Steps the animation clock until the controller reports that the transition is over.
    const auto settled = [&] { return clock.stepUntil([&] { return !navigation->isTransitioning(); }); };
    // Event time, which only moves forward: the first click is at 11000, the next at 12000, and
    // the press and release below are at 13000 and 13050.
    int ms = 10000;

    // While the screens slide, a click lands on neither.
    navigation->pushViewController(detail, true);
    ASSERT_TRUE(navigation->isTransitioning());
    uitest::windowClick(homeButton, ms += 1000);
    ASSERT_TRUE(settled());
    // Checked after the slide has ended, so a click held back and delivered late would be counted
    // as well.
    EXPECT_EQ(onHome, 0);
    EXPECT_EQ(onDetail, 0);
    // The screen in place takes clicks again.
    uitest::windowClick(homeButton, ms += 1000);
    EXPECT_EQ(onDetail, 1);

    // Pressed on a screen that another replaces: the click ends with it.
    uitest::windowMouse(QEvent::MouseButtonPress, homeButton, ms += 1000);
    navigation->popViewController(true);
    uitest::windowMouse(QEvent::MouseButtonRelease, homeButton, ms += 50);
    ASSERT_TRUE(settled());
    // Still the 1 from the earlier click: the release came after the pop began, so it completes
    // nothing on detail, nor on home, which now lies under the same point.
    EXPECT_EQ(onDetail, 1);
    EXPECT_EQ(onHome, 0);
    uitest::windowClick(homeButton, ms += 1000);
    EXPECT_EQ(onHome, 1);

    // A screen presented rising over the stack, and going: the same.
    auto* modal = new Screen_(QStringLiteral("modal"));
    Button* modalCounter = addCounter(modal, &onModal);
    bool risen = false;
    home->presentViewController(modal, true, [&] { risen = true; });
    uitest::windowClick(homeButton, ms += 1000);
    ASSERT_TRUE(clock.stepUntil([&] { return risen; }));
    EXPECT_EQ(onHome, 1);
    // Taken only after the modal has risen. Its view starts at the top of the window instead of at
    // 64, so its button is centred at y 130 and the point used for home would miss it.
    const QPointF modalButton = middleOf(modalCounter);
    uitest::windowClick(modalButton, ms += 1000);
    EXPECT_EQ(onModal, 1);
    bool gone = false;
    modal->dismissViewController(true, [&] { gone = true; });
    // Sent while the modal is on its way out; neither the modal's counter nor home's may move from
    // 1.
    uitest::windowClick(modalButton, ms += 1000);
    ASSERT_TRUE(clock.stepUntil([&] { return gone; }));
    EXPECT_EQ(onModal, 1);
    EXPECT_EQ(onHome, 1);
}

} // namespace

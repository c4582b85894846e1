/*
 * Keeps a stack of screens under one shared bar and moves between them. Push, pop and set first
 * edit m_stack, then hand the old and new top screens to transition(), which refreshes the bar,
 * places the views and starts the appearance calls. The second half of a change is stored in
 * m_finishTransition and runs at once, when the slide ends, or early when another stack change
 * begins. While the controller itself is not appearing, a change only swaps views, and
 * viewWillAppear() and viewDidAppear() tell the top screen later. Rotation questions and events go
 * to the top screen.
 */
#include "platform/ui/NavigationController.h"

#include "platform/ui/Application.h"
#include "platform/ui/KeyNavigation.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenChange.h"
#include "platform/ui/View.h"

namespace {

constexpr double kPushSlideSeconds = 0.3;

} // namespace

// The root goes straight onto the stack without a transition, since no view exists yet; loadView()
// places its view later.
NavigationController::NavigationController(ViewController* root)
{
    if (root) {
        take(root);
        m_stack.append(root);
    }
}

NavigationController::~NavigationController()
{
    // Drops a pending second half without running it, so no screen or delegate is called back
    // while the stack is being torn down.
    m_finishTransition = nullptr;
}

void NavigationController::loadView()
{
    auto* container = new View(Screen::main().bounds());
    container->setBackgroundColor(Qt::black);
    // This frame is provisional: layoutContent() moves the bar below the status bar and picks its
    // height for the screen's shape.
    m_bar = new NavigationBar(RectF(0, 0, Screen::kWidth, NavigationBar::kHeight));
    m_bar->setBackAction([this] { popViewController(true); });
    container->addSubview(m_bar);
    // The container must be set before layoutContent(), which does nothing while no view is
    // loaded.
    setView(container);
    updateBar();
    if (ViewController* top = topViewController()) {
        container->insertSubviewBelow(top->view(), m_bar);
        layoutContent();
    }
}

NavigationBar* NavigationController::navigationBar()
{
    // Asking for the view makes loadView() run if it has not yet, and that is what creates m_bar.
    view();
    return m_bar;
}

// The area left for a screen below the status bar and, unless hidden, the bar. With a 20 point
// status bar, a 320 x 480 view gives 20 + 44 = 64, so the frame is (0, 64, 320, 416); a 480 x 320
// view uses the 32 point bar and gives (0, 52, 480, 268).
RectF NavigationController::contentFrame()
{
    const RectF b = view()->bounds();
    qreal top = Application::shared().statusBarFrame().height();
    if (!m_barHidden)
        top += NavigationBar::heightFor(b.size());
    return RectF(0, top, b.width(), qMax<qreal>(0, b.height() - top));
}

void NavigationController::layoutContent()
{
    if (!isViewLoaded())
        return;
    const qreal status = Application::shared().statusBarFrame().height();
    const RectF b = view()->bounds();
    m_bar->setFrame(RectF(0, status, b.width(), NavigationBar::heightFor(b.size())));
    m_bar->setHidden(m_barHidden);
    if (ViewController* top = topViewController()) {
        // A top screen whose view is not loaded, or sits elsewhere, is left alone: laying out must
        // not force its view to load.
        if (top->isViewLoaded() && top->view()->superview() == view())
            top->view()->setFrame(contentFrame());
    }
}

void NavigationController::setNavigationBarHidden(bool hidden, bool animated)
{
    Q_UNUSED(animated);
    if (hidden == m_barHidden)
        return;
    // The flag is kept even before the view is loaded; layoutContent() then returns early and a
    // later layout applies it.
    m_barHidden = hidden;
    layoutContent();
}

// The live controllers, bottom first. Entries that have become null are skipped, so positions in
// this list can differ from those in m_stack.
QList<ViewController*> NavigationController::viewControllers() const
{
    QList<ViewController*> list;
    for (const auto& c : m_stack) {
        if (c)
            list.append(c.data());
    }
    return list;
}

ViewController* NavigationController::topViewController() const
{
    for (auto it = m_stack.crbegin(); it != m_stack.crend(); ++it) {
        if (*it)
            return it->data();
    }
    return nullptr;
}

// Looks one level up only: a screen presented by the presented screen is not followed.
ViewController* NavigationController::visibleViewController() const
{
    ViewController* top = topViewController();
    if (top && top->presentedViewController())
        return top->presentedViewController();
    return top;
}

// Makes the controller a child and points its parent link here; letGo() undoes both.
void NavigationController::take(ViewController* controller)
{
    adoptChild(controller);
    controller->m_parent = this;
}

void NavigationController::letGo(const QList<ViewController*>& controllers)
{
    for (ViewController* c : controllers) {
        // Appearance and delegate callbacks run before this in a transition and may have pushed a
        // popped controller again; one that is back on the stack must keep its parent and view.
        if (!c || m_stack.contains(c))
            continue;
        // The parent link is cleared only if it still points here, so a link set by another
        // container survives.
        if (c->m_parent == this)
            c->m_parent = nullptr;
        keynav::forgetScreen(c);
        if (c->isViewLoaded() && c->view()->superview() == view())
            c->view()->removeFromSuperview();
        releaseChild(c);
    }
}

// Gives the bar the items of the top two screens: for A, B, C it shows C with B behind the back
// button, and for A alone there is no back item. Before loadView() there is no bar, and loadView()
// calls this itself.
void NavigationController::updateBar()
{
    if (!m_bar)
        return;
    const QList<ViewController*> list = viewControllers();
    NavigationItem* top = list.isEmpty() ? nullptr : list.last()->navigationItem();
    NavigationItem* back = list.size() > 1 ? list[list.size() - 2]->navigationItem() : nullptr;
    m_bar->showItems(top, back);
}

// Puts a screen on top. Null, or a controller already on the stack, is ignored.
void NavigationController::pushViewController(ViewController* controller, bool animated)
{
    if (!controller || viewControllers().contains(controller))
        return;
    // Finishing the earlier change runs callbacks that may alter the stack, so the screen to leave
    // is read only afterwards.
    finishPendingTransition();
    ViewController* from = topViewController();
    take(controller);
    m_stack.append(controller);
    transition(from, controller, animated, Direction::Forward, {});
}

// Removes the top screen and returns it, or returns nullptr when one screen or none is left, so
// the root stays. Without a slide, letGo() has already run on the result by the time this returns.
ViewController* NavigationController::popViewController(bool animated)
{
    finishPendingTransition();
    const QList<ViewController*> list = viewControllers();
    if (list.size() <= 1)
        return nullptr;
    ViewController* from = list.last();
    // Must come before the transition, whose target is whatever topViewController() now finds:
    // with A, B it leaves B and goes to A.
    m_stack.removeAll(from);
    transition(from, topViewController(), animated, Direction::Backward, {from});
    return from;
}

QList<ViewController*> NavigationController::popToRootViewController(bool animated)
{
    const QList<ViewController*> list = viewControllers();
    if (list.isEmpty())
        return {};
    return popToViewController(list.first(), animated);
}

// Pops all screens above the given one and returns them, lowest first. From A, B, C, D to B, the
// index is 1, C and D are popped and the slide runs from D to B; C gets no appearance calls, as it
// was not showing. A controller that is missing or already on top changes nothing.
QList<ViewController*> NavigationController::popToViewController(ViewController* controller, bool animated)
{
    finishPendingTransition();
    const QList<ViewController*> list = viewControllers();
    const qsizetype at = list.indexOf(controller);
    if (at < 0 || at == list.size() - 1)
        return {};
    const QList<ViewController*> popped = list.mid(at + 1);
    ViewController* from = list.last();
    m_stack.clear();
    for (qsizetype i = 0; i <= at; ++i)
        m_stack.append(list[i]);
    transition(from, controller, animated, Direction::Backward, popped);
    return popped;
}

// Replaces the whole stack. Nulls are skipped, and a controller listed twice keeps its first
// place.
void NavigationController::setViewControllers(const QList<ViewController*>& controllers, bool animated)
{
    finishPendingTransition();
    const QList<ViewController*> old = viewControllers();
    ViewController* from = old.isEmpty() ? nullptr : old.last();
    m_stack.clear();
    for (ViewController* c : controllers) {
        if (!c || viewControllers().contains(c))
            continue;
        take(c);
        m_stack.append(c);
    }
    ViewController* to = topViewController();
    QList<ViewController*> removed;
    for (ViewController* c : old) {
        if (!viewControllers().contains(c))
            removed.append(c);
    }
    // A new top that was already on the stack counts as going back. From A, B, C to A slides
    // backward; from A, B to A, C slides forward and lets B go.
    const Direction direction = old.contains(to) ? Direction::Backward : Direction::Forward;
    // The visible screen stays, so no appearance calls are due, but the back button may change
    // because the screens below did.
    if (from == to) {
        updateBar();
        letGo(removed);
        return;
    }
    transition(from, to, animated, direction, removed);
}

// Moves the display from one top screen to the other. The stack must already hold its new order,
// since the bar is filled from it; `removed` lists the screens to let go once the change is done.
void NavigationController::transition(ViewController* from, ViewController* to, bool animated,
                                      Direction direction, const QList<ViewController*>& removed)
{
    updateBar();
    if (!isViewLoaded() || !isAppearing()) {
        // Off screen: only the views change places.
        if (isViewLoaded()) {
            if (from && from->isViewLoaded() && from->view()->superview() == view())
                from->view()->removeFromSuperview();
            if (to) {
                view()->insertSubviewBelow(to->view(), m_bar);
                layoutContent();
            }
        }
        letGo(removed);
        return;
    }
    // A click belongs to the screen it was pressed on: the touches on the
    // stack end here, and none begins until the new screen is in place.
    const std::shared_ptr<ScreenChange> change = ScreenChange::begin(view());
    const RectF content = contentFrame();
    View* toView = to ? to->view() : nullptr;
    View* fromView = from && from->isViewLoaded() ? from->view() : nullptr;
    const qreal width = content.width();
    // A slide needs two views to move; a first screen or an emptied stack changes at once.
    const bool slide = animated && View::areAnimationsEnabled() && toView && fromView;
    if (toView) {
        // On a 320 wide view a pushed screen starts at 320, just off the right edge, while a
        // screen being returned to starts at -96 and travels a shorter way.
        const qreal startX = !slide ? 0 : (direction == Direction::Forward ? width : -width * 0.3);
        toView->setFrame(content.translated(startX, 0));
        // Going back, the returning view lies under the leaving one, which uncovers it as it
        // slides off. Otherwise the new view goes directly under the bar, covering the old one.
        if (direction == Direction::Backward && fromView && fromView->superview() == view())
            view()->insertSubviewBelow(toView, fromView);
        else
            view()->insertSubviewBelow(toView, m_bar);
    }
    if (from)
        from->beginAppearanceTransition(false, animated);
    if (to)
        to->beginAppearanceTransition(true, animated);
    if (m_delegate && to)
        m_delegate->willShowViewController(*this, *to, animated);

    // Callbacks or other code may destroy any of these before the slide ends, so the second half
    // holds guarded pointers and checks each.
    const QPointer<ViewController> fromGuard = from;
    const QPointer<ViewController> toGuard = to;
    const QPointer<NavigationController> self = this;
    m_finishTransition = [self, fromGuard, toGuard, animated, removed, change] {
        change->end();
        if (!self)
            return;
        // Cleared before any callback runs: a callback that pushes or pops calls
        // finishPendingTransition(), which would otherwise run this same half again.
        self->m_finishTransition = nullptr;
        if (fromGuard && fromGuard != toGuard && fromGuard->isViewLoaded()
            && fromGuard->view()->superview() == self->view())
            fromGuard->view()->removeFromSuperview();
        // The frame as the bar stands now: the new screen may have shown or
        // hidden it as it appeared (the landscape chart hides it, the code
        // search pushed over it shows it again).
        if (toGuard && toGuard->isViewLoaded())
            toGuard->view()->setFrame(self->contentFrame());
        if (fromGuard)
            fromGuard->endAppearanceTransition();
        if (toGuard)
            toGuard->endAppearanceTransition();
        if (self->m_delegate && toGuard)
            self->m_delegate->didShowViewController(*self, *toGuard, animated);
        // Released only after the end calls, so a popped screen still has its parent while it is
        // told that it has disappeared.
        self->letGo(removed);
        keynav::topScreenChanged(self->view()->window());
        // The new top screen may turn the interface, or need it upright.
        if (Screen::main().isLandscapeWindow() || Screen::main().isInterfaceLandscape())
            Screen::main().attemptRotationToDeviceOrientation();
    };
    if (!slide) {
        // Run from a copy, because the function clears m_finishTransition as it runs and would
        // otherwise destroy itself and its captures midway.
        const auto finish = m_finishTransition;
        finish();
        return;
    }
    // The mirror of the start positions: at width 320 the old screen ends at -96 on a push and at
    // 320 on a pop.
    const qreal fromEndX = direction == Direction::Forward ? -width * 0.3 : width;
    View::animate(
        kPushSlideSeconds,
        [&] {
            toView->setFrame(content);
            fromView->setFrame(content.translated(fromEndX, 0));
        },
        [self](bool) {
            if (self && self->m_finishTransition) {
                const auto finish = self->m_finishTransition;
                finish();
            }
        },
        AnimationCurve::EaseInOut);
}

// Completes a slide still under way, end calls included, so that the next change starts from a
// settled stack with one screen in place.
void NavigationController::finishPendingTransition()
{
    if (m_finishTransition) {
        const auto finish = m_finishTransition;
        finish();
    }
}

// Passes the stack's own appearance on to the top screen, which got no calls for changes made off
// screen.
void NavigationController::viewWillAppear(bool animated)
{
    layoutContent();
    ViewController* top = topViewController();
    if (!top)
        return;
    if (top->view()->superview() != view())
        view()->insertSubviewBelow(top->view(), m_bar);
    // The first layout skipped a view that was not yet in the container; now that it is, it gets
    // its frame before the screen hears that it will appear.
    layoutContent();
    top->beginAppearanceTransition(true, animated);
    if (m_delegate)
        m_delegate->willShowViewController(*this, *top, animated);
}

void NavigationController::viewDidAppear(bool animated)
{
    ViewController* top = topViewController();
    if (!top)
        return;
    top->endAppearanceTransition();
    if (m_delegate)
        m_delegate->didShowViewController(*this, *top, animated);
}

void NavigationController::viewWillDisappear(bool animated)
{
    // A running slide has begun appearance calls without ending them; they are ended here before
    // the top screen is told to disappear.
    finishPendingTransition();
    if (ViewController* top = topViewController())
        top->beginAppearanceTransition(false, animated);
}

void NavigationController::viewDidDisappear(bool animated)
{
    Q_UNUSED(animated);
    if (ViewController* top = topViewController())
        top->endAppearanceTransition();
}

// The top screen decides which orientations are allowed; an empty stack falls back to the base
// class.
int NavigationController::supportedInterfaceOrientations() const
{
    const ViewController* top = topViewController();
    return top ? top->supportedInterfaceOrientations() : ViewController::supportedInterfaceOrientations();
}

// An empty stack does not rotate by itself.
bool NavigationController::shouldAutorotate() const
{
    const ViewController* top = topViewController();
    return top ? top->shouldAutorotate() : false;
}

bool NavigationController::shouldAutorotateToInterfaceOrientation(int orientation) const
{
    const ViewController* top = topViewController();
    return top ? top->shouldAutorotateToInterfaceOrientation(orientation)
               : ViewController::shouldAutorotateToInterfaceOrientation(orientation);
}

void NavigationController::willRotateToInterfaceOrientation(int orientation, double duration)
{
    // The window has its new size: the bar and the screen take theirs
    // before the screen lays itself out.
    layoutContent();
    if (ViewController* top = topViewController())
        top->willRotateToInterfaceOrientation(orientation, duration);
}

void NavigationController::willAnimateRotationToInterfaceOrientation(int orientation, double duration)
{
    layoutContent();
    if (ViewController* top = topViewController())
        top->willAnimateRotationToInterfaceOrientation(orientation, duration);
}

void NavigationController::didRotateFromInterfaceOrientation(int fromOrientation)
{
    if (ViewController* top = topViewController())
        top->didRotateFromInterfaceOrientation(fromOrientation);
}

int NavigationController::preferredInterfaceOrientationForPresentation() const
{
    const ViewController* top = topViewController();
    return top ? top->preferredInterfaceOrientationForPresentation() : OrientationPortrait;
}

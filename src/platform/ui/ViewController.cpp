/*
 * Loads a screen's view on first request, tracks whether the screen is appearing or disappearing,
 * and slides one screen over another. Presenting and dismissing begin an appearance transition on
 * both controllers, move the view, and end both transitions in a finish closure. That closure may
 * run long after the call, so it holds guarded pointers. A presented controller without a parent
 * is adopted by its presenter and released after dismissal.
 */
#include "platform/ui/ViewController.h"

#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenChange.h"
#include "platform/ui/UiLog.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

ViewController::ViewController() = default;

ViewController::~ViewController()
{
    // QObject deletes its children after this body, so a presented child is still alive here and
    // must lose its pointer to the dying presenter.
    if (m_presented && m_presented->parent() == this)
        m_presented->m_presenting = nullptr;
    if (m_view) {
        m_view->m_controller = nullptr;
        delete m_view.data();
    }
    delete m_navigationItem;
}

View* ViewController::view()
{
    // m_loading keeps a view() call made inside loadView() from loading again; it gets whatever is
    // set so far. viewDidLoad() runs with m_view in place, so it may call view() freely.
    if (!m_view && !m_loading) {
        m_loading = true;
        loadView();
        if (!m_view)
            setView(new View(Screen::main().applicationFrame()));
        m_loading = false;
        viewDidLoad();
    }
    return m_view.data();
}

void ViewController::loadView()
{
    setView(new View(Screen::main().applicationFrame()));
}

void ViewController::setView(View* view)
{
    if (m_view == view)
        return;
    if (m_view) {
        m_view->m_controller = nullptr;
        m_view->discard();
    }
    m_view = view;
    if (view)
        view->m_controller = this;
}

// A replaced view is deleted late, when m_view may already name its successor; the comparison
// keeps that one.
void ViewController::viewDestroyed(View* view)
{
    if (m_view == view)
        m_view = nullptr;
}

QString ViewController::title() const
{
    return m_title;
}

void ViewController::setTitle(const QString& title)
{
    m_title = title;
    navigationItem()->setTitle(title);
}

NavigationItem* ViewController::navigationItem()
{
    if (!m_navigationItem)
        m_navigationItem = new NavigationItem(m_title);
    return m_navigationItem;
}

NavigationController* ViewController::navigationController() const
{
    for (ViewController* c = m_parent.data(); c; c = c->m_parent.data()) {
        if (auto* navigation = dynamic_cast<NavigationController*>(c))
            return navigation;
    }
    return nullptr;
}

// Reads m_view rather than view(), so walking the responder chain never loads a screen.
Responder* ViewController::nextResponder() const
{
    return m_view ? m_view->superview() : nullptr;
}

// Repeating a direction sends no second callback. Reversing midway is allowed: Appearing goes
// straight to Disappearing, and the next endAppearanceTransition() sends viewDidDisappear()
// without a viewDidAppear() before it.
void ViewController::beginAppearanceTransition(bool appearing, bool animated)
{
    m_transitionAnimated = animated;
    if (appearing) {
        if (m_appearance == Appearance::Appearing || m_appearance == Appearance::Appeared)
            return;
        m_appearance = Appearance::Appearing;
        view();
        viewWillAppear(animated);
    } else {
        if (m_appearance == Appearance::Disappearing || m_appearance == Appearance::Disappeared)
            return;
        m_appearance = Appearance::Disappearing;
        viewWillDisappear(animated);
    }
}

void ViewController::endAppearanceTransition()
{
    if (m_appearance == Appearance::Appearing) {
        m_appearance = Appearance::Appeared;
        viewDidAppear(m_transitionAnimated);
    } else if (m_appearance == Appearance::Disappearing) {
        m_appearance = Appearance::Disappeared;
        viewDidDisappear(m_transitionAnimated);
    }
}

void ViewController::adoptChild(ViewController* child)
{
    if (child && !child->parent())
        child->setParent(this);
}

// Deletion waits for the event loop, so a controller can be released from inside its own handlers.
// One with another parent is left alone.
void ViewController::releaseChild(ViewController* child)
{
    if (child && child->parent() == this) {
        child->setParent(nullptr);
        child->deleteLater();
    }
}

void ViewController::presentViewController(ViewController* controller, bool animated,
                                           std::function<void()> completion)
{
    if (!controller || controller == this || m_presented)
        return;
    Window* window = view()->window();
    if (!window)
        window = Window::keyWindow();
    if (!window) {
        qCWarning(lcUi) << "cannot present a screen: no window";
        return;
    }
    adoptChild(controller);
    m_presented = controller;
    controller->m_presenting = this;
    View* shown = controller->view();
    const RectF bounds = window->bounds();
    // The starting place is set outside the animation block: in a window 480 points high the view
    // starts at y = 480 and slides up to the bounds.
    shown->setFrame(RectF(0, animated ? bounds.height() : 0, bounds.width(), bounds.height()));
    window->addSubview(shown);
    controller->beginAppearanceTransition(true, animated);
    beginAppearanceTransition(false, animated);
    const std::shared_ptr<ScreenChange> change = ScreenChange::begin(window);
    const QPointer<ViewController> self = this;
    const QPointer<ViewController> presented = controller;
    auto finish = [self, presented, completion, change](bool) {
        change->end();
        if (presented)
            presented->endAppearanceTransition();
        if (self) {
            self->endAppearanceTransition();
            // The presenter's view stays in the window under the
            // presented one, as the platform keeps it.
        }
        if (completion)
            completion();
    };
    // Without animation, finish and the completion run before this method returns; otherwise they
    // come from the event loop.
    if (animated)
        View::animate(0.3, [&] { shown->setFrame(bounds); }, finish, AnimationCurve::EaseOut);
    else {
        shown->setFrame(bounds);
        finish(true);
    }
}

void ViewController::dismissViewController(bool animated, std::function<void()> completion)
{
    // A presented screen may dismiss itself: the call is passed to its presenter. With neither
    // link set, the completion is not called.
    if (!m_presented) {
        if (m_presenting)
            m_presenting->dismissViewController(animated, std::move(completion));
        return;
    }
    const QPointer<ViewController> presented = m_presented;
    // The links are cut before the callbacks, so a new screen can be presented while this one
    // slides away.
    m_presented = nullptr;
    presented->m_presenting = nullptr;
    View* shown = presented->view();
    const std::shared_ptr<ScreenChange> change =
        ScreenChange::begin(shown ? shown->window() : nullptr);
    presented->beginAppearanceTransition(false, animated);
    beginAppearanceTransition(true, animated);
    const QPointer<ViewController> self = this;
    auto finish = [self, presented, completion, change](bool) {
        change->end();
        if (presented) {
            // The view leaves the window before viewDidDisappear(), and still belongs to its
            // controller, whose destructor deletes it.
            if (View* v = presented->m_view.data())
                v->removeFromSuperview();
            presented->endAppearanceTransition();
        }
        if (self) {
            self->endAppearanceTransition();
            if (presented)
                self->releaseChild(presented.data());
        }
        if (completion)
            completion();
    };
    if (animated && shown) {
        const RectF f = shown->frame();
        View::animate(0.3, [&] { shown->setFrame(f.translated(0, f.height())); }, finish, AnimationCurve::EaseIn);
    } else {
        finish(true);
    }
}

int ViewController::interfaceOrientation() const
{
    return Application::shared().statusBarOrientation();
}

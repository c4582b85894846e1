#pragma once
// NavigationController: the stack of screens with a navigation bar on top.
// The top screen's view fills the area under the status bar and the bar.
//
// Order of the calls when the stack shows another screen (push, pop, pop to
// root, a new stack) while the navigation controller is on screen:
//   leaving screen viewWillDisappear, coming screen viewWillAppear,
//   delegate willShowViewController, (the slide when animated),
//   leaving screen viewDidDisappear, coming screen viewDidAppear,
//   delegate didShowViewController.
// When the navigation controller itself appears, its top screen gets the
// appearance calls and the delegate hears will/did show for it. Off screen
// the stack only changes.
//
// The stack changes at once: a popped screen is off the stack when its
// viewDidDisappear runs. A new push or pop while a slide runs first ends
// that slide. Ownership of screens: see ViewController.

#include "platform/ui/ViewController.h"

#include <QtCore/QList>
#include <QtCore/QPointer>

#include <functional>

class NavigationBar;
class NavigationController;

class NavigationControllerDelegate {
public:
    virtual ~NavigationControllerDelegate() = default;
    virtual void willShowViewController(NavigationController& navigation, ViewController& controller,
                                        bool animated)
    {
        Q_UNUSED(navigation);
        Q_UNUSED(controller);
        Q_UNUSED(animated);
    }
    virtual void didShowViewController(NavigationController& navigation, ViewController& controller,
                                       bool animated)
    {
        Q_UNUSED(navigation);
        Q_UNUSED(controller);
        Q_UNUSED(animated);
    }
};

class NavigationController : public ViewController {
public:
    explicit NavigationController(ViewController* root = nullptr);
    ~NavigationController() override;

    void pushViewController(ViewController* controller, bool animated);
    // The popped screen (deleted later when the stack owned it); nullptr
    // at the root.
    ViewController* popViewController(bool animated);
    // The screens popped, bottom to top.
    QList<ViewController*> popToRootViewController(bool animated);
    QList<ViewController*> popToViewController(ViewController* controller, bool animated);
    void setViewControllers(const QList<ViewController*>& controllers, bool animated);

    [[nodiscard]] QList<ViewController*> viewControllers() const;
    [[nodiscard]] ViewController* topViewController() const;
    // The top screen, or what it presents.
    [[nodiscard]] ViewController* visibleViewController() const;

    [[nodiscard]] NavigationControllerDelegate* delegate() const { return m_delegate; }
    void setDelegate(NavigationControllerDelegate* delegate) { m_delegate = delegate; }

    NavigationBar* navigationBar();
    [[nodiscard]] bool isNavigationBarHidden() const { return m_barHidden; }
    void setNavigationBarHidden(bool hidden, bool animated = false);
    // Where the top screen's view goes, in this controller's view.
    [[nodiscard]] RectF contentFrame();
    // Whether a slide is running.
    [[nodiscard]] bool isTransitioning() const { return bool(m_finishTransition); }

    // The top screen decides.
    [[nodiscard]] int supportedInterfaceOrientations() const override;
    [[nodiscard]] bool shouldAutorotate() const override;
    [[nodiscard]] int preferredInterfaceOrientationForPresentation() const override;
    [[nodiscard]] bool shouldAutorotateToInterfaceOrientation(int orientation) const override;
    // Told on to the top screen.
    void willRotateToInterfaceOrientation(int orientation, double duration) override;
    void willAnimateRotationToInterfaceOrientation(int orientation, double duration) override;
    void didRotateFromInterfaceOrientation(int fromOrientation) override;

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    enum class Direction { Forward, Backward, None };
    void transition(ViewController* from, ViewController* to, bool animated, Direction direction,
                    const QList<ViewController*>& removed);
    void finishPendingTransition();
    void updateBar();
    void layoutContent();
    void take(ViewController* controller);
    void letGo(const QList<ViewController*>& controllers);

    QList<QPointer<ViewController>> m_stack;
    NavigationControllerDelegate* m_delegate = nullptr;
    NavigationBar* m_bar = nullptr;
    bool m_barHidden = false;
    std::function<void()> m_finishTransition;
};

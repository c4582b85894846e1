#pragma once
// ViewController: one screen. It owns its root view, made on first use by
// loadView(), and is told when that view is about to appear, has appeared,
// is about to disappear and has disappeared (navigation pushes and pops,
// modal presentation, a window's root changing).
//
// Ownership: a controller owns its view and its navigation item. A
// navigation stack or a presenter adopts a controller without a QObject
// parent while it holds it and deletes it (on a later pass of the event
// loop) once it has let it go; give a controller a parent to keep it.
//
// Main thread only.

#include "platform/ui/Responder.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>

#include <functional>

class NavigationController;
class NavigationItem;
class View;

// Interface orientations, numbered as the platform numbered them, and masks
// of them (1 << orientation).
enum InterfaceOrientation {
    OrientationPortrait = 1,
    OrientationPortraitUpsideDown = 2,
    OrientationLandscapeRight = 3,
    OrientationLandscapeLeft = 4,
};
enum InterfaceOrientationMask {
    OrientationMaskPortrait = 1 << OrientationPortrait,
    OrientationMaskPortraitUpsideDown = 1 << OrientationPortraitUpsideDown,
    OrientationMaskLandscapeRight = 1 << OrientationLandscapeRight,
    OrientationMaskLandscapeLeft = 1 << OrientationLandscapeLeft,
    OrientationMaskLandscape = OrientationMaskLandscapeLeft | OrientationMaskLandscapeRight,
    OrientationMaskAllButUpsideDown = OrientationMaskPortrait | OrientationMaskLandscape,
    OrientationMaskAll = OrientationMaskAllButUpsideDown | OrientationMaskPortraitUpsideDown,
};

class ViewController : public QObject, public Responder {
public:
    ViewController();
    ~ViewController() override;

    // Loads the view when needed (loadView, then viewDidLoad).
    View* view();
    [[nodiscard]] bool isViewLoaded() const { return !m_view.isNull(); }
    // Takes the view; the old one is deleted.
    void setView(View* view);

    [[nodiscard]] QString title() const;
    // Also the navigation item's title.
    void setTitle(const QString& title);
    [[nodiscard]] NavigationItem* navigationItem();

    // The navigation stack this controller is on, or nullptr.
    [[nodiscard]] NavigationController* navigationController() const;
    [[nodiscard]] ViewController* parentViewController() const { return m_parent.data(); }

    // Shows the controller's view over the whole window of this one's view
    // (sliding up when animated). One presentation at a time per presenter.
    void presentViewController(ViewController* controller, bool animated,
                               std::function<void()> completion = {});
    // Dismisses what this controller presents, or this controller when it
    // is the one presented.
    void dismissViewController(bool animated, std::function<void()> completion = {});
    [[nodiscard]] ViewController* presentedViewController() const { return m_presented.data(); }
    [[nodiscard]] ViewController* presentingViewController() const { return m_presenting.data(); }

    // Whether the view is on screen (between viewWillAppear and
    // viewWillDisappear).
    [[nodiscard]] bool isAppearing() const
    {
        return m_appearance == Appearance::Appearing || m_appearance == Appearance::Appeared;
    }

    // Orientations the screen supports (masks); see Screen for how the
    // interface turns.
    [[nodiscard]] virtual int supportedInterfaceOrientations() const { return OrientationMaskPortrait; }
    [[nodiscard]] virtual bool shouldAutorotate() const { return false; }
    [[nodiscard]] virtual int preferredInterfaceOrientationForPresentation() const { return OrientationPortrait; }
    // Whether the screen turns to the orientation; by default when it is
    // among the supported ones.
    [[nodiscard]] virtual bool shouldAutorotateToInterfaceOrientation(int orientation) const
    {
        return orientation >= OrientationPortrait && orientation <= OrientationLandscapeLeft
            && (supportedInterfaceOrientations() & (1 << orientation)) != 0;
    }
    // The rotation of the interface (Screen), told to the screen on top
    // once the status bar has the new orientation and the windows their
    // new size.
    virtual void willRotateToInterfaceOrientation(int orientation, double duration)
    {
        Q_UNUSED(orientation);
        Q_UNUSED(duration);
    }
    virtual void willAnimateRotationToInterfaceOrientation(int orientation, double duration)
    {
        Q_UNUSED(orientation);
        Q_UNUSED(duration);
    }
    virtual void didRotateFromInterfaceOrientation(int fromOrientation) { Q_UNUSED(fromOrientation); }
    // The interface orientation (the status bar's).
    [[nodiscard]] int interfaceOrientation() const;

    [[nodiscard]] Responder* nextResponder() const override;

    // Appearance calls, for containers that show and hide child controllers.
    // Repeated calls in the same direction do nothing.
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();

    // Builds the view; the default is a plain view of the screen's
    // application frame.
    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool animated) { Q_UNUSED(animated); }
    virtual void viewDidAppear(bool animated) { Q_UNUSED(animated); }
    virtual void viewWillDisappear(bool animated) { Q_UNUSED(animated); }
    virtual void viewDidDisappear(bool animated) { Q_UNUSED(animated); }
    // The application may call this under memory pressure.
    virtual void didReceiveMemoryWarning() {}

private:
    friend class View;
    friend class NavigationController;
    enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };

    void viewDestroyed(View* view);
    void adoptChild(ViewController* child);
    void releaseChild(ViewController* child);

    QPointer<View> m_view;
    NavigationItem* m_navigationItem = nullptr;
    QString m_title;
    QPointer<ViewController> m_parent;
    QPointer<ViewController> m_presented;
    QPointer<ViewController> m_presenting;
    Appearance m_appearance = Appearance::Disappeared;
    bool m_transitionAnimated = false;
    bool m_loading = false;
};

/*
 * Keeps windows stacked under the main screen's host widget and ties each one's visibility to a
 * root controller. Creation, a level change and becoming key all end in a restack there, with
 * order numbers drawn from one growing counter. When the window is shown or hidden, or its root is
 * swapped while it is shown, the controllers concerned get paired begin and end appearance calls.
 * The root's view is kept at the window's bounds.
 */
#include "platform/ui/Window.h"

#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"

namespace {

quint64 s_order = 0;

} // namespace

Window::Window(const RectF& frame) : View(frame)
{
    m_hidden = true;
    m_order = ++s_order;
    attachTo(Screen::main().hostWidget());
    Screen::main().restack();
}

Window::Window() : Window(Screen::main().bounds())
{
}

Window::~Window()
{
    if (s_key == this)
        s_key = nullptr;
    // Detached first, because Qt deletes child widgets with their parent and this view belongs to
    // its controller.
    if (m_root && m_root->isViewLoaded() && m_root->view()->superview() == this)
        m_root->view()->removeFromSuperview();
}

ViewController* Window::rootViewController() const
{
    return m_root.data();
}

void Window::setWindowLevel(qreal level)
{
    m_level = level;
    Screen::main().restack();
}

QList<Window*> Window::windows()
{
    QList<Window*> list;
    for (QObject* child : Screen::main().hostWidget()->children()) {
        if (auto* window = dynamic_cast<Window*>(child))
            list.append(window);
    }
    return list;
}

void Window::makeKeyWindow()
{
    s_key = this;
    m_order = ++s_order;
    Screen::main().restack();
}

void Window::makeKeyAndVisible()
{
    makeKeyWindow();
    setHidden(false);
}

void Window::setVisible(bool visible)
{
    // Read before the base call changes it, so a repeated show or hide sends no appearance calls.
    const bool wasShown = !isHidden();
    View::setVisible(visible);
    if (!m_root || visible == wasShown)
        return;
    // Showing or hiding the window shows or hides its root screen.
    m_root->beginAppearanceTransition(visible, false);
    m_root->endAppearanceTransition();
}

void Window::setRootViewController(ViewController* controller)
{
    if (m_root == controller)
        return;
    const bool shown = !isHidden();
    ViewController* old = m_root.data();
    if (old) {
        // The old screen leaves completely, its view removed between the two calls, before the new
        // one is placed. A hidden window swaps silently; setVisible() tells the new root later.
        if (shown)
            old->beginAppearanceTransition(false, false);
        if (old->isViewLoaded() && old->view()->superview() == this)
            old->view()->removeFromSuperview();
        if (shown)
            old->endAppearanceTransition();
    }
    m_root = controller;
    if (!controller)
        return;
    placeRootView();
    if (shown) {
        controller->beginAppearanceTransition(true, false);
        controller->endAppearanceTransition();
    }
}

void Window::placeRootView()
{
    View* root = m_root->view();
    root->setFrame(bounds());
    addSubview(root);
}

void Window::frameDidChange(const RectF& oldFrame)
{
    View::frameDidChange(oldFrame);
    // A root view that now sits under another superview is left alone.
    if (m_root && m_root->isViewLoaded() && m_root->view()->superview() == this)
        m_root->view()->setFrame(bounds());
}

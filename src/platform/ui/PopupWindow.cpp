#include "platform/ui/PopupWindow.h"

#include "platform/ui/Screen.h"

namespace {

QList<QPointer<PopupWindow>>& openList()
{
    static QList<QPointer<PopupWindow>> list;
    return list;
}

} // namespace

PopupWindow::PopupWindow(qreal dimAlpha) : Window(Screen::main().bounds())
{
    setWindowLevel(kLevelAlert);
    setBackgroundColor(QColor(0, 0, 0, int(qBound<qreal>(0, dimAlpha, 1) * 255)));
}

PopupWindow::~PopupWindow()
{
    // Pop-ups still inside go first, while this window is whole: they may
    // call close() on their way out.
    m_destroying = true;
    openList().removeAll(this);
    for (View* view : subviews())
        delete view;
}

void PopupWindow::open()
{
    m_previousKey = Window::keyWindow();
    openList().append(this);
    makeKeyAndVisible();
}

void PopupWindow::close()
{
    if (m_destroying)
        return;
    m_destroying = true;
    openList().removeAll(this);
    openList().removeAll(nullptr);
    setHidden(true);
    if (isKeyWindow()) {
        Window* next = m_previousKey.data();
        if (!next) {
            // Another pop-up still open, else any visible window.
            for (const auto& popup : openList()) {
                if (popup)
                    next = popup.data();
            }
        }
        if (next)
            next->makeKeyWindow();
    }
    deleteLater();
}

void PopupWindow::touchesEnded(const TouchSet& touches, const TouchEvent& event)
{
    Q_UNUSED(event);
    if (touches.isEmpty() || !onBackgroundTap)
        return;
    if (hitTest(touches.first().locationInView(this)) == this)
        onBackgroundTap();
}

QList<PopupWindow*> PopupWindow::openPopups()
{
    QList<PopupWindow*> list;
    for (const auto& popup : openList()) {
        if (popup)
            list.append(popup.data());
    }
    return list;
}

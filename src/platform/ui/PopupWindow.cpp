#include "platform/ui/PopupWindow.h"

#include "platform/ui/KeyNavigation.h"
#include "platform/ui/Screen.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>

#include <memory>

namespace {

QList<QPointer<PopupWindow>>& openList()
{
    static QList<QPointer<PopupWindow>> list;
    return list;
}

// Installed on the application while pop-ups are open: Escape, Return
// and Enter go to the newest pop-up that takes keys.
class PopupKeys : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Escape && key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        // A button the arrow keys chose takes Enter itself.
        if (key != Qt::Key_Escape && keynav::hasSelection())
            return false;
        const QList<QPointer<PopupWindow>> open = openList();
        for (auto it = open.crbegin(); it != open.crend(); ++it) {
            if (*it && (*it)->onKey)
                return (*it)->onKey(key);
        }
        return false;
    }
};

std::unique_ptr<PopupKeys>& popupKeys()
{
    static std::unique_ptr<PopupKeys> keys;
    return keys;
}

void watchPopupKeys()
{
    openList().removeAll(nullptr);
    std::unique_ptr<PopupKeys>& keys = popupKeys();
    if (!openList().isEmpty() && !keys && QCoreApplication::instance()) {
        keys = std::make_unique<PopupKeys>();
        QCoreApplication::instance()->installEventFilter(keys.get());
    } else if (openList().isEmpty() && keys) {
        // Destroying the filter takes it off the application.
        keys.reset();
    }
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
    watchPopupKeys();
    for (View* view : subviews())
        delete view;
}

void PopupWindow::open()
{
    m_previousKey = Window::keyWindow();
    openList().append(this);
    watchPopupKeys();
    makeKeyAndVisible();
}

void PopupWindow::close()
{
    if (m_destroying)
        return;
    m_destroying = true;
    openList().removeAll(this);
    watchPopupKeys();
    setHidden(true);
    if (isKeyWindow()) {
        // The window that was key before, unless it went meanwhile (a pop-up
        // closed under this one); then the newest pop-up still open, else
        // the topmost screen window, so that the keys never go nowhere.
        Window* next = m_previousKey.data();
        if (next && next->isHidden())
            next = nullptr;
        if (!next) {
            for (const auto& popup : openList()) {
                if (popup && !popup->isHidden())
                    next = popup.data();
            }
        }
        if (!next) {
            for (Window* window : Window::windows()) {
                if (window != this && !window->isHidden() && window->windowLevel() < Window::kLevelKeyboard)
                    next = window;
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

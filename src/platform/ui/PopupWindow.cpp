#include "platform/ui/PopupWindow.h"

#include "platform/ui/Screen.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>

namespace {

QList<QPointer<PopupWindow>>& openList()
{
    static QList<QPointer<PopupWindow>> list;
    return list;
}

// Hands Escape, Return and Enter to the newest open pop-up, before the
// widget with the focus sees them. Installed while a pop-up is open.
class PopupKeys : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Escape && key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        for (qsizetype i = openList().size() - 1; i >= 0; --i) {
            PopupWindow* popup = openList().at(i).data();
            if (popup && !popup->isHidden())
                return popup->onKey && popup->onKey(key);
        }
        return false;
    }
};

void watchKeys(bool watch)
{
    static PopupKeys* keys = nullptr;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    if (watch && !keys) {
        keys = new PopupKeys;
        app->installEventFilter(keys);
    } else if (!watch && keys) {
        app->removeEventFilter(keys);
        delete keys;
        keys = nullptr;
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
    openList().removeAll(nullptr);
    watchKeys(!openList().isEmpty());
    for (View* view : subviews())
        delete view;
}

void PopupWindow::open()
{
    m_previousKey = Window::keyWindow();
    openList().append(this);
    watchKeys(true);
    makeKeyAndVisible();
}

void PopupWindow::close()
{
    if (m_destroying)
        return;
    m_destroying = true;
    openList().removeAll(this);
    openList().removeAll(nullptr);
    watchKeys(!openList().isEmpty());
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

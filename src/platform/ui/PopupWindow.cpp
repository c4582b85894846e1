#include "platform/ui/PopupWindow.h"

#include "platform/ui/AppEventWatch.h"
#include "platform/ui/KeyNavigation.h"
#include "platform/ui/Overlays.h"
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
// and Enter go to the pop-up shown (not one waiting its turn under it,
// nor while the desktop's menu is open over the window: the menu has them).
class PopupKeys : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || overlays::menuOpen())
            return QObject::eventFilter(watched, event);
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Escape && key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        // A button the arrow keys chose takes Enter itself.
        if (key != Qt::Key_Escape && keynav::hasSelection())
            return false;
        auto* shown = dynamic_cast<PopupWindow*>(overlays::shown());
        return shown && shown->onKey && shown->onKey(key);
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
        appevents::putInFront(keys.get());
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
    overlays::close(this);
    for (View* view : subviews())
        delete view;
}

void PopupWindow::open()
{
    openList().append(this);
    watchPopupKeys();
    const QPointer<PopupWindow> self = this;
    overlays::open(
        this,
        [self] {
            if (self && self->onShownAgain)
                self->onShownAgain();
        },
        kind);
}

void PopupWindow::close()
{
    if (m_destroying)
        return;
    m_destroying = true;
    openList().removeAll(this);
    watchPopupKeys();
    setHidden(true);
    overlays::close(this);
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

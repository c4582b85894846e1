#include "platform/ui/Screen.h"

#include "platform/Bundle.h"
#include "platform/ui/AppEventWatch.h"
#include "platform/ui/Application.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/KeyNavigation.h"
#include "platform/ui/Overlays.h"
#include "platform/ui/ScreenChange.h"
#include "platform/ui/UiLog.h"
#include "platform/ui/Window.h"

#include "platform/ui/ViewController.h"

#include <QtCore/QDateTime>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QCloseEvent>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QCursor>
#include <QtGui/QKeyEvent>
#include <QtGui/QKeySequence>
#include <QtGui/QPainter>
#include <QtGui/QResizeEvent>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <cmath>

namespace {

// The status bar: time in the middle, the network activity spinner at the
// left while it is on. It takes no touches.
class StatusBarWindow : public Window {
public:
    StatusBarWindow() : Window(RectF(0, 0, Screen::kWidth, Application::kStatusBarHeight))
    {
        setWindowLevel(kLevelStatusBar);
        setUserInteractionEnabled(false);
        m_clock.setInterval(1000);
        QObject::connect(&m_clock, &QTimer::timeout, [this] {
            const QString now = QTime::currentTime().toString(QStringLiteral("HH:mm"));
            if (now != m_shownTime || Application::shared().isNetworkActivityIndicatorVisible())
                setNeedsDisplay();
        });
        m_clock.start();
        m_spin.setInterval(100);
        QObject::connect(&m_spin, &QTimer::timeout, [this] {
            m_step = (m_step + 1) % 12;
            setNeedsDisplay();
        });
    }

    void refresh()
    {
        const Application& app = Application::shared();
        setHidden(app.isStatusBarHidden());
        if (app.isNetworkActivityIndicatorVisible())
            m_spin.start();
        else
            m_spin.stop();
        setNeedsDisplay();
    }

    void drawRect(GraphicsContext& context, const RectF& rect) override
    {
        const Application& app = Application::shared();
        const bool dark = app.statusBarStyle() != StatusBarStyle::Default;
        context.setFillColor(dark ? QColor(Qt::black) : QColor(247, 247, 247));
        context.fillRect(rect);
        const QColor ink = dark ? QColor(Qt::white) : QColor(Qt::black);
        context.setFillColor(ink);
        m_shownTime = QTime::currentTime().toString(QStringLiteral("HH:mm"));
        context.drawText(m_shownTime, RectF(0, 3, rect.width(), 14), Fonts::boldSystemFont(12),
                         LineBreakMode::Clip, TextAlignment::Center);
        // Battery outline at the right.
        context.setStrokeColor(ink);
        context.strokeRect(RectF(rect.width() - 30, 6, 22, 9));
        context.fillRect(RectF(rect.width() - 28, 8, 18, 5));
        context.fillRect(RectF(rect.width() - 8, 8.5, 2, 4));
        if (app.isNetworkActivityIndicatorVisible()) {
            QPainter& p = context.painter();
            const PointF c(14, 10);
            for (int i = 0; i < 12; ++i) {
                const qreal angle = (i * 30.0) * M_PI / 180.0;
                QColor spoke = ink;
                spoke.setAlphaF(0.25 + 0.75 * (((i - m_step + 12) % 12) / 11.0));
                QPen pen(spoke);
                pen.setWidthF(1.5);
                pen.setCapStyle(Qt::RoundCap);
                p.setPen(pen);
                p.drawLine(PointF(c.x() + 3 * std::cos(angle), c.y() + 3 * std::sin(angle)),
                           PointF(c.x() + 6 * std::cos(angle), c.y() + 6 * std::sin(angle)));
            }
        }
    }

private:
    QTimer m_clock;
    QTimer m_spin;
    QString m_shownTime;
    int m_step = 0;
};

// The portrait interface inside a landscape window: the windows keep their
// portrait frames under this overlay, which shows them scaled down and
// centred and hands mouse input back to them at the unscaled point.
class Letterbox : public QWidget {
public:
    explicit Letterbox(QWidget* host) : QWidget(host)
    {
        setMouseTracking(false);
        m_refresh.setInterval(33);
        QObject::connect(&m_refresh, &QTimer::timeout, this, [this] { update(); });
        hide();
    }

    void setActive(bool active)
    {
        if (active) {
            setGeometry(parentWidget()->rect());
            show();
            raise();
            m_refresh.start();
        } else {
            hide();
            m_refresh.stop();
            m_target = nullptr;
        }
    }

    // The scale and the left edge of the portrait picture.
    [[nodiscard]] qreal factor() const { return height() / Screen::main().bounds().height(); }
    [[nodiscard]] qreal left() const { return (width() - Screen::kWidth * factor()) / 2; }
    [[nodiscard]] QPointF toPortrait(const QPointF& p) const { return (p - QPointF(left(), 0)) / factor(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::black);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        const qreal s = factor();
        const QRectF target(left(), 0, Screen::kWidth * s, height());
        // Each window draws at device resolution, then is scaled into place.
        const qreal dpr = devicePixelRatioF();
        QImage frame(QSize(qCeil(Screen::kWidth * dpr), qCeil(Screen::main().bounds().height() * dpr)),
                     QImage::Format_ARGB32_Premultiplied);
        frame.setDevicePixelRatio(dpr);
        frame.fill(Qt::black);
        {
            // Each window draws its own background over those under it. Qt's
            // window background (DrawWindowBackground) would be copied in
            // opaque, and a pop-up's dimmed window would then black out the
            // screen under it instead of dimming it.
            QPainter inner(&frame);
            for (Window* window : Window::windows()) {
                if (window->isHidden())
                    continue;
                window->render(&inner, window->geometry().topLeft(), QRegion(), QWidget::DrawChildren);
            }
        }
        painter.drawImage(target, frame);
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        const QPointF p = toPortrait(event->position());
        m_target = widgetAt(p);
        forward(event, p);
    }
    void mouseMoveEvent(QMouseEvent* event) override { forward(event, toPortrait(event->position())); }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        forward(event, toPortrait(event->position()));
        m_target = nullptr;
    }
    // Qt hands a wheel event it sends (not the system) to its receiver
    // alone; the desktop's wheel goes up the widgets from the one under the
    // pointer until one takes it (a label in a row leaves it to the list
    // around it), and so does the wheel handed on here.
    void wheelEvent(QWheelEvent* event) override
    {
        const QPointF p = toPortrait(event->position());
        for (QWidget* target = widgetAt(p); target && target != parentWidget(); target = target->parentWidget()) {
            QWheelEvent mapped(target->mapFrom(parentWidget(), p), event->globalPosition(), event->pixelDelta(),
                               event->angleDelta(), event->buttons(), event->modifiers(), event->phase(),
                               event->inverted());
            mapped.ignore();
            QCoreApplication::sendEvent(target, &mapped);
            if (mapped.isAccepted()) {
                event->accept();
                return;
            }
        }
        event->ignore();
    }

private:
    // The deepest widget of the top visible window under a portrait point.
    QWidget* widgetAt(const QPointF& p) const
    {
        QList<Window*> windows = Window::windows();
        for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
            Window* window = *it;
            if (window->isHidden() || !window->isUserInteractionEnabled() || !window->geometry().contains(p.toPoint()))
                continue;
            QWidget* child = window->childAt(window->mapFrom(parentWidget(), p.toPoint()));
            return child ? child : window;
        }
        return nullptr;
    }
    void forward(QMouseEvent* event, const QPointF& p)
    {
        if (!m_target)
            return;
        const QPointF local = m_target->mapFrom(parentWidget(), p);
        QMouseEvent mapped(event->type(), local, m_target->mapToGlobal(local), event->button(), event->buttons(),
                           event->modifiers());
        mapped.setTimestamp(event->timestamp());
        QCoreApplication::sendEvent(m_target, &mapped);
    }

    QTimer m_refresh;
    QPointer<QWidget> m_target;
};

// The window's own chords as keys: the desktop delivers a chord as a key
// press to the widget with the focus when no shortcut took it, that is when
// no window of the application is active (a web page's engine takes the
// activation as its page loads) or the widget claimed the chord for itself
// (a web page with the focus). The chord acts all the same. Shift+F10 opens
// the window's menu, as the menu key does (a keyboard without that key has
// no other way to it).
class ChordKeys : public QObject {
public:
    explicit ChordKeys(QWidget* host) : QObject(host), m_host(host) { appevents::putInFront(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A pop-up up (the window's menu) keeps the keys: Qt still hands an
        // application-wide chord to the window's entry under it, which would
        // turn the window with the menu left hanging over it.
        if (event->type() == QEvent::Shortcut && overlays::menuOpen()) {
            if (auto* action = qobject_cast<QAction*>(watched); action && m_host->actions().contains(action))
                return true;
        }
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || widget->window() != m_host)
            return QObject::eventFilter(watched, event);
        if (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier) {
            if (!ScreenChange::isRepeat(*key))
                openMenu();
            return true;
        }
        if (!(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            return QObject::eventFilter(watched, event);
        const QKeySequence pressed(key->keyCombination());
        for (QAction* action : m_host->actions()) {
            if (action->isEnabled() && action->shortcuts().contains(pressed)) {
                if (!ScreenChange::isRepeat(*key))
                    action->trigger();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // At the pointer when it is over the window, else in the window's middle.
    void openMenu()
    {
        const QPoint pointer = m_host->mapFromGlobal(QCursor::pos());
        const QPoint at = m_host->rect().contains(pointer) ? pointer : m_host->rect().center();
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, m_host->mapToGlobal(at));
        QCoreApplication::sendEvent(m_host, &menu);
    }

    QWidget* m_host;
};

class ScreenHost : public QWidget {
public:
    ScreenHost()
    {
        setAttribute(Qt::WA_DeleteOnClose, false);
        QPalette black = palette();
        black.setColor(QPalette::Window, Qt::black);
        setPalette(black);
        setAutoFillBackground(true);
        letterbox = new Letterbox(this);
        auto* turn = new QAction(QStringLiteral("横屏/竖屏"), this);
        turn->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
        turn->setShortcutContext(Qt::ApplicationShortcut);
        QObject::connect(turn, &QAction::triggered, this, [] { Screen::main().toggleOrientation(); });
        addAction(turn);
        // Closes the window, as the desktop's close button does: the
        // application saves and ends.
        auto* quit = new QAction(QStringLiteral("退出"), this);
        quit->setObjectName(QStringLiteral("quit"));
        quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
        quit->setShortcutContext(Qt::ApplicationShortcut);
        QObject::connect(quit, &QAction::triggered, this, [this] { close(); });
        addAction(quit);
        new ChordKeys(this);
        setContextMenuPolicy(Qt::ActionsContextMenu);
    }

    Letterbox* letterbox = nullptr;

    // The application's entries open screens: while an alert (or a sheet)
    // is up they would open under it, behind the customer's back, so the
    // menu shows them greyed until it goes. Turning the window and 退出
    // act on the window, over any alert.
    static constexpr const char* kOpensScreen = "qnvOpensScreen";

    void updateTitle()
    {
        QString title = Bundle::mainBundle().infoString(QStringLiteral("CFBundleDisplayName"));
        if (title.isEmpty())
            title = QStringLiteral("QNV");
        const int badge = Application::shared().applicationIconBadgeNumber();
        if (badge > 0)
            title += QStringLiteral(" (%1)").arg(badge);
        setWindowTitle(title);
    }

    StatusBarWindow* statusBar = nullptr;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::ContextMenu) {
            const bool alertUp = overlays::shown() != nullptr;
            for (QAction* action : actions()) {
                if (action->property(kOpensScreen).toBool())
                    action->setEnabled(!alertUp);
            }
        }
        return QWidget::event(event);
    }

    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        if (letterbox && letterbox->isVisible())
            letterbox->setGeometry(rect());
        // The window made wider than tall from outside (a window manager
        // without size hints, a tool) turns the screen as Ctrl+L does,
        // and made taller than wide turns it back; the turn gives the
        // window its exact size again.
        const QSize size = event->size();
        if (size.width() != size.height())
            Screen::main().setLandscapeWindow(size.width() > size.height());
    }

    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::WindowStateChange) {
            const auto* change = static_cast<QWindowStateChangeEvent*>(event);
            const bool wasMinimized = change->oldState() & Qt::WindowMinimized;
            const bool minimized = windowState() & Qt::WindowMinimized;
            if (minimized && !wasMinimized)
                Application::shared().enterBackground();
            else if (!minimized && wasMinimized)
                Application::shared().becomeActive();
        }
        QWidget::changeEvent(event);
    }

    void closeEvent(QCloseEvent* event) override
    {
        // The application ends with its window, whatever other top-level
        // window (an alert's, a floating quote's) is still up.
        Application::shared().quit();
        event->accept();
    }
};

ScreenHost* hostOf(QWidget* widget)
{
    return static_cast<ScreenHost*>(widget);
}

} // namespace

Screen::Screen()
{
    const QString fromEnv = qEnvironmentVariable("QNV_SCREEN_HEIGHT");
    if (!fromEnv.isEmpty() && !setHeight(fromEnv.toDouble()))
        m_height = 568;
}

Screen& Screen::main()
{
    static Screen screen;
    return screen;
}

void Screen::applyScaleSetting()
{
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
        return;
    QByteArray scale = qgetenv("QNV_SCALE");
    bool ok = false;
    const double value = scale.toDouble(&ok);
    if (!ok || value < 0.5 || value > 4)
        scale = QByteArrayLiteral("1.5");
    qputenv("QT_SCALE_FACTOR", scale);
}

RectF Screen::applicationFrame() const
{
    const RectF status = Application::shared().statusBarFrame();
    return RectF(0, status.height(), kWidth, m_height - status.height());
}

bool Screen::setHeight(qreal height)
{
    if (height != 480 && height != 568) {
        qCWarning(lcUi) << "screen height must be 480 or 568; keeping" << m_height;
        return false;
    }
    m_height = height;
    if (m_host) {
        applyHostSize();
        for (Window* window : Window::windows()) {
            if (window != hostOf(m_host)->statusBar && window->frame().size() != interfaceBounds().size()
                && window->frame().width() == interfaceBounds().width())
                window->setFrame(RectF(window->frame().topLeft(), interfaceBounds().size()));
        }
    }
    return true;
}

RectF Screen::interfaceBounds() const
{
    return isInterfaceLandscape() ? RectF(0, 0, m_height, kWidth) : bounds();
}

bool Screen::isInterfaceLandscape() const
{
    const int o = Application::shared().statusBarOrientation();
    return o == OrientationLandscapeLeft || o == OrientationLandscapeRight;
}

bool Screen::isLetterboxed() const
{
    return m_landscapeWindow && !isInterfaceLandscape();
}

void Screen::applyHostSize()
{
    if (!m_host)
        return;
    if (m_landscapeWindow)
        m_host->setFixedSize(int(m_height), int(kWidth));
    else
        m_host->setFixedSize(int(kWidth), int(m_height));
}

void Screen::setLandscapeWindow(bool landscape)
{
    if (landscape == m_landscapeWindow)
        return;
    // What is open was placed for the other shape: the window's menu (a
    // turn from outside reaches here while it is up) shuts as the drop-downs do.
    for (QWidget* popup = QApplication::activePopupWidget(); popup;) {
        popup->close();
        QWidget* next = QApplication::activePopupWidget();
        popup = next != popup ? next : nullptr;
    }
    keynav::closeDropDowns();
    m_landscapeWindow = landscape;
    applyHostSize();
    attemptRotationToDeviceOrientation();
}

void Screen::toggleOrientation()
{
    setLandscapeWindow(!m_landscapeWindow);
}

void Screen::resizeWindows(const RectF& from, const RectF& to)
{
    for (Window* window : Window::windows()) {
        if (m_host && window == hostOf(m_host)->statusBar) {
            window->setFrame(RectF(0, 0, to.width(), Application::kStatusBarHeight));
        } else if (window->frame().size() == from.size()) {
            window->setFrame(RectF(window->frame().topLeft(), to.size()));
        }
    }
}

void Screen::attemptRotationToDeviceOrientation()
{
    // The screen that decides: the root of the top window at normal level.
    ViewController* top = nullptr;
    for (Window* window : Window::windows()) {
        if (window->windowLevel() == Window::kLevelNormal && !window->isHidden() && window->rootViewController())
            top = window->rootViewController();
    }
    int wanted = OrientationPortrait;
    if (m_landscapeWindow && top && top->shouldAutorotate()) {
        if (top->shouldAutorotateToInterfaceOrientation(OrientationLandscapeRight))
            wanted = OrientationLandscapeRight;
        else if (top->shouldAutorotateToInterfaceOrientation(OrientationLandscapeLeft))
            wanted = OrientationLandscapeLeft;
    }
    Application& app = Application::shared();
    const int current = app.statusBarOrientation();
    const bool landscapeNow = current == OrientationLandscapeLeft || current == OrientationLandscapeRight;
    const bool landscapeWanted = wanted != OrientationPortrait;
    if (landscapeNow != landscapeWanted) {
        // The interface takes its new orientation and size before the screen
        // hears of the turn: the layout the screen makes for the new
        // orientation is then the last word, and no later resize of its
        // container stretches or shifts what it placed.
        const RectF from = interfaceBounds();
        keynav::interfaceTurning(landscapeWanted);
        app.setStatusBarOrientation(wanted);
        resizeWindows(from, interfaceBounds());
        if (top) {
            top->willRotateToInterfaceOrientation(wanted, kRotationDuration);
            top->willAnimateRotationToInterfaceOrientation(wanted, kRotationDuration);
            top->didRotateFromInterfaceOrientation(current);
        }
        keynav::interfaceTurned(landscapeWanted);
    }
    if (m_host)
        hostOf(m_host)->letterbox->setActive(isLetterboxed());
    restack();
}

qreal Screen::scale()
{
    return hostWidget()->devicePixelRatioF();
}

QWidget* Screen::hostWidget()
{
    if (!m_host) {
        auto* host = new ScreenHost();
        m_host = host;
        applyHostSize();
        host->updateTitle();
        host->statusBar = new StatusBarWindow();
        host->statusBar->refresh();
        for (const auto& [title, action] : m_windowActions)
            installWindowAction(title, action);
        keynav::install(host);
        ScreenChange::watchKeys();
    }
    return m_host.data();
}

void Screen::addWindowAction(const QString& title, std::function<void()> action)
{
    m_windowActions.append({title, action});
    if (m_host)
        installWindowAction(title, action);
}

void Screen::installWindowAction(const QString& title, const std::function<void()>& action)
{
    auto* entry = new QAction(title, m_host.data());
    entry->setProperty(ScreenHost::kOpensScreen, true);
    // An alert that came up while the menu was open holds the entry too.
    QObject::connect(entry, &QAction::triggered, entry, [action] {
        if (!overlays::shown())
            action();
    });
    // Before 退出, which stays the menu's last entry.
    m_host->insertAction(m_host->findChild<QAction*>(QStringLiteral("quit"), Qt::FindDirectChildrenOnly), entry);
}

void Screen::show()
{
    auto* host = hostOf(hostWidget());
    host->updateTitle();
    host->statusBar->refresh();
    restack();
    host->show();
    host->raise();
    host->activateWindow();
}

void Screen::restack()
{
    if (!m_host)
        return;
    QList<Window*> windows = Window::windows();
    std::stable_sort(windows.begin(), windows.end(), [](const Window* a, const Window* b) {
        if (a->windowLevel() != b->windowLevel())
            return a->windowLevel() < b->windowLevel();
        return a->m_order < b->m_order;
    });
    for (Window* window : windows)
        window->raise();
    // The letterbox shows the windows; it stays above them.
    if (Letterbox* box = hostOf(m_host)->letterbox; box && box->isVisible())
        box->raise();
}

void Screen::updateStatusBar()
{
    if (!m_host)
        return;
    auto* host = hostOf(m_host);
    host->updateTitle();
    if (host->statusBar)
        host->statusBar->refresh();
}

void Screen::resetForTesting()
{
    delete m_host.data();
    m_host = nullptr;
    m_windowActions.clear();
    m_height = 568;
    m_landscapeWindow = false;
}

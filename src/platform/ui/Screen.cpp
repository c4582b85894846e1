#include "platform/ui/Screen.h"

#include "platform/Bundle.h"
#include "platform/ui/Application.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/UiLog.h"
#include "platform/ui/Window.h"

#include <QtCore/QDateTime>
#include <QtCore/QTimer>
#include <QtGui/QCloseEvent>
#include <QtGui/QPainter>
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

class ScreenHost : public QWidget {
public:
    ScreenHost()
    {
        setAttribute(Qt::WA_DeleteOnClose, false);
        QPalette black = palette();
        black.setColor(QPalette::Window, Qt::black);
        setPalette(black);
        setAutoFillBackground(true);
    }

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
        Application::shared().terminate();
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
        m_host->setFixedSize(int(kWidth), int(m_height));
        for (Window* window : Window::windows()) {
            if (window != hostOf(m_host)->statusBar && window->frame().size() != bounds().size()
                && window->frame().width() == kWidth)
                window->setFrame(RectF(window->frame().topLeft(), bounds().size()));
        }
    }
    return true;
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
        host->setFixedSize(int(kWidth), int(m_height));
        host->updateTitle();
        host->statusBar = new StatusBarWindow();
        host->statusBar->refresh();
    }
    return m_host.data();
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
    m_height = 568;
}

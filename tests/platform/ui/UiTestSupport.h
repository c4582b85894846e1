#pragma once
// Helpers of the widget tests: a fixture that gives every test a fresh
// screen, and a finger that presses, drags and lifts over the screen with
// chosen timestamps (mouse events sent to the widget under the point, which
// keeps them until the finger lifts, as the window system's grab would).

#include "platform/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <QtGui/QFontInfo>

#include <ostream>

namespace uitest {

// The family a font resolves to, without the foundry that the font
// database adds when the same family is both installed and registered.
inline QString familyOf(const QFont& font)
{
    QString family = QFontInfo(font).family();
    const qsizetype bracket = family.indexOf(QStringLiteral(" ["));
    if (bracket > 0)
        family.truncate(bracket);
    return family;
}

inline void drain(int passes = 5)
{
    for (int i = 0; i < passes; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        View::setAnimationsEnabled(false);
        Application::shared().resetForTesting();
        NotificationCenter::defaultCenter().resetForTesting();
        Screen::main().show();
        drain();
    }
    void TearDown() override
    {
        Keyboard::resetForTesting();
        Screen::main().resetForTesting();
        Application::shared().resetForTesting();
        NotificationCenter::defaultCenter().resetForTesting();
        View::setAnimationsEnabled(false);
        drain();
    }
    // A shown window filling the screen.
    Window* makeWindow()
    {
        auto* window = new Window();
        window->makeKeyAndVisible();
        return window;
    }
};

// Where a point of a view lies on the screen's desktop window.
inline QPointF screenPoint(const View* view, const PointF& point)
{
    const Window* window = view->window();
    const PointF inWindow = view->convertPointToView(point, nullptr);
    return window ? inWindow + window->frame().topLeft() : inWindow;
}

class Finger {
public:
    Finger() : m_host(Screen::main().hostWidget()) {}

    void press(const QPointF& at, quint64 ms)
    {
        m_time = ms;
        QWidget* target = m_host->childAt(at.toPoint());
        m_target = target ? target : m_host;
        send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    }
    void move(const QPointF& at, quint64 ms)
    {
        m_time = ms;
        send(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
    }
    void release(const QPointF& at, quint64 ms)
    {
        m_time = ms;
        send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
        m_target = nullptr;
    }
    // Press, `steps` moves spread over `ms`, release.
    void drag(const QPointF& from, const QPointF& to, int steps, quint64 ms)
    {
        const quint64 start = m_time + 1000;
        press(from, start);
        for (int i = 1; i <= steps; ++i)
            move(from + (to - from) * (qreal(i) / steps), start + ms * i / steps);
        release(to, start + ms);
    }
    void tap(const QPointF& at)
    {
        const quint64 start = m_time + 1000;
        press(at, start);
        release(at, start + 50);
    }
    [[nodiscard]] quint64 time() const { return m_time; }

private:
    void send(QEvent::Type type, const QPointF& at, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        if (!m_target)
            return;
        const QPointF local = m_target->mapFrom(m_host, at);
        const QPointF global = m_host->mapToGlobal(at);
        QMouseEvent event(type, local, global, button, buttons, Qt::NoModifier);
        event.setTimestamp(m_time);
        QApplication::sendEvent(m_target, &event);
    }

    QWidget* m_host;
    QPointer<QWidget> m_target;
    quint64 m_time = 100000;
};

} // namespace uitest

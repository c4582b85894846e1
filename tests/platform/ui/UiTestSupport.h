#pragma once
// Helpers of the widget tests: a fixture that gives every test a fresh
// screen, and a finger that presses, drags and lifts over the screen with
// chosen timestamps (mouse events sent to the widget under the point, which
// keeps them until the finger lifts, as the window system's grab would).

#include "platform/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenChange.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QtCore/QAbstractAnimation>
#include <QtCore/QCoreApplication>
#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtCore/QVariantAnimation>
#include <QtGui/QMouseEvent>
#include <QtGui/QWheelEvent>
#include <QtTest/QTest>
#include <QtTest/qtestspontaneevent.h>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QWidget>

#include <QtGui/QFontInfo>
#include <QtGui/QImage>

#include <algorithm>
#include <functional>
#include <ostream>
#include <typeinfo>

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

// Waits until the keys that act reach the screens and pop-ups again: an
// alert that came up by itself (as one a test puts up stands for: an
// answer, a notice) takes none in its first half second, and a rise or a
// key's turn holds them too. On the real clock; under a fake clock, move
// it on instead.
inline bool waitForKeysToAct()
{
    return qnvtest::waitUntil([] { return !ScreenChange::holdsKeys(); });
}

inline void drain(int passes = 5)
{
    for (int i = 0; i < passes; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// How the toolkit reads the desktop's repeats of a key held down: flagged
// as repeats, or, when the release and the press of a repeat reached it
// apart, as a plain release and press at one time.
enum class Repeats { Flagged, Unflagged };

// A key event as the desktop gives it, at a time of its own (milliseconds).
inline void sendKey(QWidget* target, bool press, Qt::Key key, bool repeat, quint64 time)
{
    const char ascii = QTest::keyToAscii(key);
    const QString text = ascii ? QString(QLatin1Char(ascii)) : QString();
    QKeyEvent event(press ? QEvent::KeyPress : QEvent::KeyRelease, key, Qt::NoModifier, text, repeat);
    event.setTimestamp(time);
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::instance()->notify(target, &event);
}

// A key held down, as the desktop's own repeat gives it: its press, then
// `repeats` times a release and a press at one time (flagged as repeats or
// not), each on a turn of the event loop of its own, then its release.
// Before each repeat `between` runs (what comes while the key is held: an
// answer); each event goes to `target()` at that moment (the widget with
// the focus, else the window).
inline void holdKey(Qt::Key key, int repeats, const std::function<QWidget*()>& target,
                    const std::function<void(int)>& between = {}, Repeats flags = Repeats::Flagged)
{
    // Desktop times go on from one held key to the next.
    static quint64 time = 1000;
    const bool flagged = flags == Repeats::Flagged;
    sendKey(target(), true, key, false, time += 40);
    drain();
    for (int i = 0; i < repeats; ++i) {
        if (between)
            between(i);
        time += 40;
        sendKey(target(), false, key, flagged, time);
        sendKey(target(), true, key, flagged, time);
        drain();
    }
    sendKey(target(), false, key, false, time += 40);
    drain();
}

// The entries of the pop-up menu that `open` opens (at once or later):
// the menu may run its own loop, so it is read from there, the entry
// `choose` triggered when given, and closed. Separators are left out;
// empty when no menu opened.
inline QStringList popupMenuEntries(const std::function<void()>& open, const QString& choose = QString())
{
    QStringList entries;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction* action : menu->actions()) {
            if (action->isSeparator())
                continue;
            entries << action->text();
            if (action->text() == choose)
                action->trigger();
        }
        menu->close();
    });
    answer.start(5);
    open();
    qnvtest::waitUntil([&] { return !entries.isEmpty(); });
    return entries;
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

// A wheel notch at a point of the screen's desktop window, delivered as the
// window system's wheel is: to the widget under the point, then to its
// parents while none takes it (an event sent by hand would reach the first
// widget only).
inline void wheelAt(const QPointF& at, const QPoint& angle, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* host = Screen::main().hostWidget();
    for (QWidget* w = host->childAt(at.toPoint()); w; w = w == host ? nullptr : w->parentWidget()) {
        QWheelEvent wheel(w->mapFrom(host, at), host->mapToGlobal(at), QPoint(), angle, Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        wheel.ignore();
        QApplication::sendEvent(w, &wheel);
        if (wheel.isAccepted())
            break;
    }
    drain();
}

// Every view of a tree with its frame and hidden flag, to compare a layout
// before and after a change. Views are matched by identity; a view made
// again in the meantime is matched by its place under its nearest ancestor
// that lived through the change (class and index among the siblings of its
// class at each step). Table cells are matched by place alone (their order
// by position), since a table hands its cells out again in any order.
// Views that show in neither tree (hidden, or inside a hidden view) are not
// compared.
struct FrameTree {
    struct Node {
        QPointer<View> view;
        QList<QPointer<View>> ancestors;  // parent first
        QStringList steps;                // root first, one per level
        RectF frame;
        bool hidden = false;
        bool shown = false;  // neither it nor any ancestor in the tree hidden
        // A table cell, or inside one: matched under its table, which is
        // ancestors[stable] (-1: not in a cell).
        int stable = -1;
        [[nodiscard]] QString path() const { return steps.join(QLatin1Char('/')); }
    };
    QList<Node> nodes;

    static FrameTree of(View* root)
    {
        FrameTree tree;
        tree.add(root, {}, {QStringLiteral("root")}, true);
        return tree;
    }
    // One line per view whose frame or hidden flag changed, per view that
    // went, and per view made since that shows.
    [[nodiscard]] QStringList differences(const FrameTree& after) const
    {
        const auto describe = [](const Node& n) {
            return QStringLiteral("(%1, %2, %3 x %4)%5")
                .arg(n.frame.x()).arg(n.frame.y()).arg(n.frame.width()).arg(n.frame.height())
                .arg(n.hidden ? QStringLiteral(" hidden") : QString());
        };
        // After's views by identity, and by (ancestor, steps below it).
        QHash<const View*, const Node*> byView;
        QHash<QPair<const View*, QString>, const Node*> byPlace;
        for (const Node& n : after.nodes) {
            byView.insert(n.view.data(), &n);
            for (int k = 0; k < n.ancestors.size(); ++k)
                byPlace.insert({n.ancestors[k].data(), n.steps.mid(n.steps.size() - 1 - k).join(QLatin1Char('/'))}, &n);
        }
        QSet<const Node*> matched;
        QStringList lines;
        for (const Node& before : nodes) {
            const Node* now = before.view && before.stable < 0 ? byView.value(before.view.data()) : nullptr;
            for (int k = qMax(0, before.stable); k < before.ancestors.size() && !now; ++k) {
                if (before.ancestors[k])
                    now = byPlace.value(
                        {before.ancestors[k].data(), before.steps.mid(before.steps.size() - 1 - k).join(QLatin1Char('/'))});
            }
            if (!now) {
                if (before.shown)
                    lines << before.path() + QStringLiteral(": gone");
                continue;
            }
            matched.insert(now);
            if ((before.shown || now->shown) && (now->frame != before.frame || now->hidden != before.hidden))
                lines << before.path() + QStringLiteral(": ") + describe(before) + QStringLiteral(" -> ") + describe(*now);
        }
        for (const Node& n : after.nodes) {
            if (!matched.contains(&n) && n.shown)
                lines << n.path() + QStringLiteral(": new ") + describe(n);
        }
        return lines;
    }

private:
    void add(View* view, QList<QPointer<View>> ancestors, const QStringList& steps, bool shown, int stable = -1)
    {
        shown = shown && !view->isHidden();
        nodes.append(Node{view, ancestors, steps, view->frame(), view->isHidden(), shown, stable});
        ancestors.prepend(view);
        QList<View*> children = view->subviews();
        if (dynamic_cast<TableView*>(view)) {
            // Shown cells by position; cells put aside (hidden) after them.
            std::stable_sort(children.begin(), children.end(), [](const View* a, const View* b) {
                if (a->isHidden() != b->isHidden())
                    return b->isHidden();
                return a->frame().y() < b->frame().y();
            });
        }
        QHash<QString, int> seen;
        for (View* child : children) {
            const QString kind = QString::fromLatin1(typeid(*child).name());
            const int index = seen[kind]++;
            const int childStable = stable >= 0 ? stable + 1 : (dynamic_cast<TableViewCell*>(child) ? 0 : -1);
            add(child, ancestors, steps + QStringList{QStringLiteral("%1#%2").arg(kind).arg(index)}, shown,
                childStable);
        }
    }
};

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
        // A press may take its widget off the window (a button acting on
        // touch-down that opens another screen): the rest goes nowhere.
        if (!m_target || (m_target != m_host && !m_host->isAncestorOf(m_target)))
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

// The views' animations (the navigation stack's slides among them) on a
// clock of the test's: while one lives, an animation moves only when the
// test moves the clock, whatever the wall clock does.
class AnimationClock : public QAnimationDriver {
public:
    AnimationClock() { install(); }
    ~AnimationClock() override { uninstall(); }
    AnimationClock(const AnimationClock&) = delete;
    AnimationClock& operator=(const AnimationClock&) = delete;

    // Moves the clock on by ms and the animations with it.
    void step(qint64 ms)
    {
        m_elapsed += ms;
        advanceAnimation();
    }
    // Steps of a frame until the condition holds (false after `ms` of the
    // clock's time).
    bool stepUntil(const std::function<bool()>& done, qint64 ms = 5000)
    {
        for (qint64 moved = 0; !done(); moved += kFrameMs) {
            if (moved >= ms)
                return false;
            step(kFrameMs);
            drain(1);
        }
        return true;
    }
    [[nodiscard]] qint64 elapsed() const override { return m_elapsed; }

    static constexpr qint64 kFrameMs = 16;

private:
    qint64 m_elapsed = 0;
};

// Keeps the animation timer running while it lives, for a test that steps
// into the middle of an animation: the first step of a timer started again
// after the clock ran on took a new animation to its end at once.
class AnimationTimerHeld {
public:
    AnimationTimerHeld()
    {
        m_held.setStartValue(0.0);
        m_held.setEndValue(1.0);
        m_held.setDuration(1000000);
        m_held.start();
    }

private:
    QVariantAnimation m_held;
};

// A press or release of the left button as the window system gives it:
// through the desktop window, to the widget under the pointer (which keeps
// the rest of the click), at `ms` in the events' own time.
inline void windowMouse(QEvent::Type type, const QPointF& at, int ms)
{
    QWindow* window = Screen::main().hostWidget()->windowHandle();
    // QTest stamps the event with its last time plus the delay given.
    QTest::lastMouseTimestamp = ms - 1;
    if (type == QEvent::MouseButtonPress)
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, at.toPoint(), 1);
    else
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at.toPoint(), 1);
}

// A click through the window: pressed at `ms`, released 50 ms later.
inline void windowClick(const QPointF& at, int ms)
{
    windowMouse(QEvent::MouseButtonPress, at, ms);
    windowMouse(QEvent::MouseButtonRelease, at, ms + 50);
}

// Keys typed one after the other with no pass of the event loop between
// them, as a quick typist's are, each sent where `target` says the desktop
// delivers it at that moment (null: the screen's window): a character
// types itself, '<' is BackSpace and '{' the Left arrow.
inline void typeKeys(const char* keys, const std::function<QWidget*()>& target)
{
    for (const char* c = keys; *c; ++c) {
        QWidget* to = target();
        if (!to)
            to = Screen::main().hostWidget();
        if (*c == '<' || *c == '{')
            QTest::keyClick(to, *c == '<' ? Qt::Key_Backspace : Qt::Key_Left);
        else
            QTest::keyClick(to, *c);
    }
}

// The bounding box of the pixels that match (an invalid rect when none do),
// within `area` (the whole image when invalid).
inline QRect boxOf(const QImage& image, const std::function<bool(const QColor&)>& match,
                   QRect area = QRect())
{
    if (!area.isValid())
        area = image.rect();
    area &= image.rect();
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (match(image.pixelColor(x, y)))
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// How wide what the view draws is, in points: from its first column with a
// pixel of some opacity to its last (0 when it draws nothing). For views
// that draw on a clear background, such as text.
inline qreal drawnWidth(View& view)
{
    constexpr qreal kScale = 2;
    const QRect box = boxOf(view.renderToImage(kScale), [](const QColor& c) { return c.alpha() > 96; });
    return box.isValid() ? box.width() / kScale : 0;
}

} // namespace uitest

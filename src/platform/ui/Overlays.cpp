#include "platform/ui/Overlays.h"

#include "platform/Clock.h"
#include "platform/ui/ScreenChange.h"
#include "platform/ui/Window.h"

#include <QtCore/QPointer>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <optional>

namespace overlays {

namespace {

// How long a window that came up by itself takes no key that acts, in
// seconds of Clock::now().
constexpr double kUnreadSeconds = 0.5;

struct Entry {
    QPointer<Window> window;
    std::function<void()> shownAgain;
    Kind kind = Kind::Modal;
    // When it last came up by itself (Clock::now()); unset when the
    // customer's key or click brought it.
    std::optional<double> cameUp;
};

// When a window coming up now came by itself.
std::optional<double> cameUpNow()
{
    if (ScreenChange::inputThisTurn())
        return std::nullopt;
    return Clock::now();
}

struct Stack {
    QList<Entry> entries;  // oldest first
    // The window that was key when the first of them came up.
    QPointer<Window> base;
};

Stack& stack()
{
    static Stack s;
    return s;
}

void prune()
{
    stack().entries.removeIf([](const Entry& e) { return !e.window; });
}

qsizetype indexOf(const Window* window)
{
    const QList<Entry>& entries = stack().entries;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (entries.at(i).window == window)
            return i;
    }
    return -1;
}

// The screens' window, `leaving` aside.
Window* screensWindowBut(const Window* leaving)
{
    Window* next = stack().base.data();
    if (next && (next == leaving || next->isHidden()))
        next = nullptr;
    if (!next) {
        for (Window* window : Window::windows()) {
            if (window != leaving && !window->isHidden() && window->windowLevel() < Window::kLevelKeyboard)
                next = window;
        }
    }
    return next;
}

// The keys go back to the screens.
void keyBackToScreens(Window* leaving)
{
    if (Window* next = screensWindowBut(leaving))
        next->makeKeyWindow();
}

} // namespace

Window* screensWindow()
{
    return screensWindowBut(nullptr);
}

void open(Window* window, std::function<void()> shownAgain, Kind kind)
{
    if (!window)
        return;
    Stack& s = stack();
    prune();
    s.entries.removeIf([window](const Entry& e) { return e.window == window; });
    if (s.entries.isEmpty()) {
        s.base = Window::keyWindow() != window ? Window::keyWindow() : nullptr;
    } else {
        // Waits for its turn, out of sight: one dimming at a time.
        s.entries.last().window->setHidden(true);
    }
    s.entries.append({window, std::move(shownAgain), kind, cameUpNow()});
    window->makeKeyAndVisible();
    // The keys typed ahead of it, behind the one that brought it, are not
    // for it.
    ScreenChange::holdKeysTypedAhead();
}

void close(Window* window)
{
    Stack& s = stack();
    const qsizetype at = indexOf(window);
    if (!window || at < 0)
        return;
    const bool wasShown = at == s.entries.size() - 1;
    s.entries.removeAt(at);
    prune();
    if (!wasShown)
        return;
    if (s.entries.isEmpty()) {
        if (window->isKeyWindow())
            keyBackToScreens(window);
        s.base = nullptr;
        return;
    }
    s.entries.last().cameUp = cameUpNow();
    const Entry next = s.entries.last();
    next.window->setHidden(false);
    next.window->makeKeyWindow();
    ScreenChange::holdKeysTypedAhead();
    if (next.shownAgain)
        next.shownAgain();
}

bool isOpen(const Window* window)
{
    return window && indexOf(window) >= 0;
}

Window* shown()
{
    prune();
    return stack().entries.isEmpty() ? nullptr : stack().entries.last().window.data();
}

QList<Window*> windows()
{
    prune();
    QList<Window*> list;
    for (const Entry& e : stack().entries)
        list.append(e.window.data());
    return list;
}

bool unread()
{
    prune();
    const QList<Entry>& entries = stack().entries;
    if (entries.isEmpty() || !entries.last().cameUp)
        return false;
    // A clock put back (a test's fake clock gone) ends it too.
    const double shownFor = Clock::now() - *entries.last().cameUp;
    return shownFor >= 0 && shownFor < kUnreadSeconds;
}

bool menuOpen()
{
    return QApplication::activePopupWidget() != nullptr;
}

bool up()
{
    return shown() || menuOpen();
}

bool onlyNoticesUp()
{
    prune();
    const QList<Entry>& entries = stack().entries;
    if (entries.isEmpty() || menuOpen())
        return false;
    return std::all_of(entries.cbegin(), entries.cend(), [](const Entry& e) { return e.kind == Kind::Notice; });
}

bool covers(const QObject* receiver)
{
    const Window* top = shown();
    if (!top)
        return false;
    for (auto* widget = qobject_cast<const QWidget*>(receiver); widget; widget = widget->parentWidget()) {
        if (const auto* window = dynamic_cast<const Window*>(widget))
            return window != top;
    }
    return false;
}

} // namespace overlays

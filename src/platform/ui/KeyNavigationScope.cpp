// keynav: a window of the application's own above the screens (an alert
// that is not a pop-up), the top scope of the keys while it is shown.

#include "platform/ui/KeyNavigationInternals.h"

#include "platform/ui/Overlays.h"
#include "platform/ui/Responder.h"
#include "platform/ui/Switch.h"

#include <QtGui/QKeyEvent>

#include <algorithm>

namespace keynav {

namespace {

// The scope's controls, in reading order: those of its own views shown and
// taking touches (a control's parts are its own).
QList<View*> scopeStops(Window* window)
{
    QList<View*> stops;
    std::function<void(View*)> walk = [&](View* view) {
        for (View* sub : view->subviews()) {
            if (sub->isHidden() || sub->alpha() <= 0 || !sub->isUserInteractionEnabled()
                || sub == navigationState().ring)
                continue;
            if (auto* control = dynamic_cast<Control*>(sub)) {
                if (control->isEnabled())
                    stops.append(control);
                continue;
            }
            walk(sub);
        }
    };
    walk(window);
    std::stable_sort(stops.begin(), stops.end(), byPlace(1));
    return stops;
}

// Whether a text input of the scope's window is being edited: it keeps
// its own keys but Tab and Escape.
bool editingIn(const Window* window)
{
    auto* input = dynamic_cast<View*>(Responder::firstResponder());
    return input && isTextInput(input) && input->window() == window;
}

bool scopeKey(Window* window, const Scope& scope, const QKeyEvent* key)
{
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    const bool plain = mods == Qt::NoModifier;
    const QList<View*> stops = scopeStops(window);
    const auto step = [&](bool forward) {
        // On from the ringed control or the input being edited.
        View* from = navigationState().view.data();
        if (auto* input = dynamic_cast<View*>(Responder::firstResponder()); editingIn(window) && input)
            from = input;
        if (!stops.isEmpty())
            tabFromStop(stops, stops.contains(from) ? from : nullptr, forward);
    };
    switch (key->key()) {
    case Qt::Key_Escape:
        if (plain && scope.close)
            scope.close();
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        step(key->key() == Qt::Key_Tab && !(mods & Qt::ShiftModifier));
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (editingIn(window))
            return false;
        if (plain)
            step(key->key() == Qt::Key_Right || key->key() == Qt::Key_Down);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: {
        if (editingIn(window) || !plain)
            return false;
        auto* chosen = dynamic_cast<Control*>(navigationState().view.data());
        if (!chosen || !stops.contains(chosen)) {
            if (key->key() != Qt::Key_Space && scope.first) {
                if (View* first = scope.first())
                    choose(first, 0);
            }
            return true;
        }
        if (auto* toggle = dynamic_cast<Switch*>(chosen)) {
            toggle->setOn(!toggle->isOn(), true);
            toggle->sendActionsForControlEvents(Control::ValueChanged);
        } else {
            chosen->sendActionsForControlEvents(Control::TouchUpInside);
        }
        return true;
    }
    default:
        return false;
    }
}

// On the application while a scope is open, installed after every other
// filter (so it runs before them): the keys go to the scope on top before
// anything under it takes them.
class ScopeKeys : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || overlays::menuOpen())
            return QObject::eventFilter(watched, event);
        const auto* top = activeScope();
        if (!top)
            return false;
        // The scope may close, and leave, from inside.
        const QPointer<Window> window = top->first;
        const Scope scope = top->second;
        return scopeKey(window, scope, static_cast<QKeyEvent*>(event));
    }
};

} // namespace

// The scope that takes the keys now: the newest whose window is shown and
// key (an alert popped up over it has them).
const QPair<QPointer<Window>, Scope>* activeScope()
{
    const State& s = navigationState();
    for (auto it = s.scopes.crbegin(); it != s.scopes.crend(); ++it) {
        if (it->first && !it->first->isHidden() && it->first->isKeyWindow())
            return &*it;
    }
    return nullptr;
}

void openScope(Window* window, Scope scope)
{
    if (!window)
        return;
    State& s = navigationState();
    s.scopes.removeIf([window](const auto& open) { return !open.first || open.first == window; });
    s.scopes.append({window, std::move(scope)});
    // What Enter presses, ringed from the start.
    if (const auto& first = s.scopes.last().second.first; first && first())
        ringDefault(window, first(), 0);
    putFirst<ScopeKeys>(s.scopeKeys);
}

void closeScope(Window* window)
{
    State& s = navigationState();
    if (View* chosen = s.view.data(); chosen && window && chosen->window() == window)
        clearSelection();
    s.scopes.removeIf([window](const auto& open) { return !open.first || open.first == window; });
    if (s.scopes.isEmpty())
        takeOff(s.scopeKeys);
}

} // namespace keynav

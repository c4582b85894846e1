// keynav: a drop-down list or menu open over a screen, which keeps every
// key while it is shown, and the later clicks of a double click that
// opened or closed one.

#include "platform/ui/KeyNavigationInternals.h"

#include "platform/ui/Overlays.h"
#include "platform/ui/Responder.h"
#include "platform/ui/TextField.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QAction>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QStyleHints>
#include <QtWidgets/QWidget>

#include <algorithm>

namespace keynav {

Press Press::of(const QMouseEvent& event)
{
    return {event.timestamp(), event.globalPosition()};
}

bool Press::follows(const QMouseEvent& event) const
{
    const QStyleHints* hints = QGuiApplication::styleHints();
    const int distance = hints->mouseDoubleClickDistance();
    const QPointF moved = event.globalPosition() - at;
    return event.timestamp() > time && event.timestamp() - time < ulong(hints->mouseDoubleClickInterval())
        && std::abs(moved.x()) <= distance && std::abs(moved.y()) <= distance;
}

// Such a filter off the application now, deleted later: a key may close
// what it serves (a button pressed, Escape) from inside it.
void takeOff(std::unique_ptr<QObject>& filter)
{
    if (!filter)
        return;
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(filter.get());
    filter.release()->deleteLater();
}

namespace {

// The desktop window's own commands, which an open drop-down leaves to it:
// its menu (the menu key, Shift+F10) and its entries' chords (Ctrl+L).
bool windowCommand(const QKeyEvent* key)
{
    if (key->key() == Qt::Key_Menu || (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier))
        return true;
    const QWidget* host = navigationState().host.data();
    if (!host)
        return false;
    const QKeySequence pressed(key->keyCombination());
    const QList<QAction*> actions = host->actions();
    return std::any_of(actions.begin(), actions.end(), [&](const QAction* action) {
        return action->isEnabled() && action->shortcuts().contains(pressed);
    });
}

// The drop-down that takes the keys now: the newest whose list shows on the
// screen on top of the window that takes them (not under an alert, nor on
// a screen another covers).
const DropDown* openDropDown()
{
    State& s = navigationState();
    s.dropDowns.removeIf([](const DropDown& open) { return !open.list; });
    Window* window = keyScreenWindow();
    if (!window || !allowed() || overlays::up() || activeScope())
        return nullptr;
    for (auto it = s.dropDowns.crbegin(); it != s.dropDowns.crend(); ++it) {
        if (it->list->window() == window && isShown(it->list) && !inCoveredScreen(it->list))
            return &*it;
    }
    return nullptr;
}

// Tab in an open drop-down of `count` items: the next (previous) item,
// round, from the one chosen, or the first (last) when none is.
void selectRound(View* view, int count, bool forward)
{
    if (!view || count <= 0)
        return;
    const int at = selectedView() == view ? selectedItem() : -1;
    choose(view, at < 0 ? (forward ? 0 : count - 1) : (at + (forward ? 1 : count - 1)) % count);
}

bool dropDownKey(const DropDown& open, const QKeyEvent* key)
{
    if (windowCommand(key))
        return false;
    View* list = open.list.data();
    const int count = ItemsOf(list).count();
    const int at = selectedView() == list ? selectedItem() : -1;
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    const bool plain = mods == Qt::NoModifier;
    switch (key->key()) {
    case Qt::Key_Escape:
        if (plain && open.close)
            open.close();
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (plain && count > 0)
            choose(list, std::clamp(at < 0 ? 0 : at + (key->key() == Qt::Key_Up ? -1 : 1), 0, count - 1));
        break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        if (!(mods & ~Qt::ShiftModifier))
            selectRound(list, count, key->key() == Qt::Key_Tab && !(mods & Qt::ShiftModifier));
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (plain && at >= 0 && at < count) {
            if (open.pick)
                open.pick(at);
            else
                activateChoice();
        }
        break;
    default:
        break;
    }
    return true;
}

// On the application while a drop-down is open, installed again as each
// opens (so it runs before the filters installed earlier: the screen's own
// keys, the page keys of a detail, the typing that opens the code search):
// the keys, and text an input method composes, are the drop-down's.
class DropDownKeys : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::InputMethod)
            return QObject::eventFilter(watched, event);
        const DropDown* top = openDropDown();
        if (!top)
            return QObject::eventFilter(watched, event);
        if (event->type() == QEvent::InputMethod)
            return true;
        // The drop-down may close, and leave, from inside.
        const DropDown open = *top;
        return dropDownKey(open, static_cast<QKeyEvent*>(event));
    }
};

// On the application, put first when a drop-down comes or goes on a click
// (the first of a double or triple click, may be): what lies under the
// pointer is not what the first click pressed on (the list over the opener,
// the field the list covered), so the later clicks of that gesture go
// nowhere: their presses, double click, moves and releases reach no widget
// (no focus, no tap, no text selected, the opener not tapped shut). A
// press belongs to the gesture as the window system counts one: the left
// button again, within the double-click interval and distance of the
// gesture's previous press. Qt flags only every second press as a double
// click, so the third of a triple click is told by the same measure. The
// first press that is not the gesture's takes the filter off and goes on.
class SecondClick : public QObject {
public:
    SecondClick() : m_last(navigationState().press) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const auto* press = static_cast<QMouseEvent*>(event);
            if (press->button() == Qt::LeftButton && m_last.follows(*press)) {
                m_last = Press::of(*press);
                m_eating = true;
                return true;
            }
            takeOff(navigationState().secondClick);
            break;
        }
        case QEvent::MouseButtonDblClick:
            if (m_eating)
                return true;
            break;
        case QEvent::MouseMove:
            if (m_eating)
                return true;
            break;
        case QEvent::MouseButtonRelease:
            if (m_eating) {
                m_eating = static_cast<QMouseEvent*>(event)->buttons() != Qt::NoButton;
                return true;
            }
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // The gesture's latest press.
    Press m_last;
    bool m_eating = false;
};

// A drop-down came or went: on a click, the later clicks of that gesture
// go nowhere.
void laterClicksGoNowhere()
{
    State& s = navigationState();
    if (s.clicked)
        putFirst<SecondClick>(s.secondClick);
}

} // namespace

// A left press on a widget outside the open drop-down (its area and its
// opener): the drop-down shuts, as Escape shuts it.
void shutByPressOutside(QObject* watched)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    const DropDown* top = widget ? openDropDown() : nullptr;
    if (!top)
        return;
    const auto holds = [widget](const View* view) { return view && (view == widget || view->isAncestorOf(widget)); };
    if (holds(top->area) || holds(top->opener) || holds(top->list))
        return;
    // The close may take the drop-down, and this entry, away.
    const std::function<void()> close = top->close;
    if (close)
        close();
}

void droppedDown(View* list, int current, View* opener, std::function<void()> close, std::function<void(int)> pick,
                 View* area)
{
    if (!list)
        return;
    State& s = navigationState();
    s.dropDowns.removeIf([list](const DropDown& open) { return !open.list || open.list == list; });
    s.dropDowns.append({list, opener, area ? area : list, std::move(close), std::move(pick)});
    choose(list, current);
    // One ring: the list's. The field still edited under it (the list
    // opened on a click) shows it again when the list goes.
    if (auto* field = dynamic_cast<TextField*>(Responder::firstResponder());
        field && field->window() == list->window() && isShown(field)) {
        field->setKeysElsewhere(true);
        s.fieldUnder = field;
    }
    putFirst<DropDownKeys>(s.dropDownKeys);
    laterClicksGoNowhere();
}

void dropDownGone(View* list)
{
    State& s = navigationState();
    QPointer<View> opener;
    bool open = false;
    for (const DropDown& shown : std::as_const(s.dropDowns)) {
        if (shown.list && shown.list == list) {
            opener = shown.opener;
            open = true;
        }
    }
    s.dropDowns.removeIf([list](const DropDown& shown) { return !shown.list || shown.list == list; });
    if (open)
        laterClicksGoNowhere();
    if (s.dropDowns.isEmpty()) {
        takeOff(s.dropDownKeys);
        if (TextField* field = s.fieldUnder.data())
            field->setKeysElsewhere(false);
        s.fieldUnder = nullptr;
    }
    if (!list || s.view != list)
        return;
    clearSelection();
    // A field still being edited (the list opened on a click, which leaves
    // the field edited, as a click on any button does) keeps the keys: a
    // ring on the arrow beside its edit frame would claim them too.
    if (auto* input = dynamic_cast<View*>(Responder::firstResponder());
        input && isTextInput(input) && input->window() == list->window() && isShown(input))
        return;
    const auto* control = dynamic_cast<const Control*>(opener.data());
    if (opener && isShown(opener) && (!control || control->isEnabled()))
        choose(opener, 0);
}

void closeDropDowns()
{
    // A close may open or close others: each runs from a copy.
    const QList<DropDown> open = navigationState().dropDowns;
    for (auto it = open.crbegin(); it != open.crend(); ++it) {
        if (it->list && it->close)
            it->close();
    }
}

} // namespace keynav

// keynav: the keys on the screen on top (the arrows, Tab, Enter, Space,
// the page keys, Escape's back, typing into a field), and the router on the
// application that hands them, and the clicks, to the handler.

#include "platform/ui/KeyNavigationInternals.h"

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Overlays.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/PopupWindow.h"
#include "platform/ui/Responder.h"
#include "platform/ui/ScreenChange.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextInputChain.h"
#include "platform/ui/TextView.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QTextEdit>

#include <algorithm>

namespace keynav {

namespace {

// The date picker Tab chose, while it shows: it takes the arrows.
DatePicker* chosenDatePicker(Window* window)
{
    auto* date = dynamic_cast<DatePicker*>(navigationState().view.data());
    return date && inScreen(date, window) ? date : nullptr;
}

View* tabStrip(Window* window, const Parts& parts)
{
    State& s = navigationState();
    if (inScreen(s.view, window) && roleOf(s.view) == Role::Tabs)
        return s.view;
    return largest(window, parts,
                   [](View* view) { return roleOf(view) == Role::Tabs && ItemsOf(view).count() >= 2; });
}

// The columns of a list that scroll sideways, moved by one (by the plain
// arrows unless they are left to the screen's tabs).
bool stepSideways(View* view, int step, bool shifted = false)
{
    const Marked marked = navigationState().marked.value(view);
    return marked.items && marked.items->sideways && (shifted || !marked.items->sidewaysByShift)
        && marked.items->sideways(step);
}

// The hook of a list shown a page at a time: its page turn or its ends.
using PageHook = std::function<bool(int)> Items::*;

bool hasPageHook(const View* view, PageHook hook)
{
    const Marked marked = navigationState().marked.value(view);
    return marked.items && marked.items.get()->*hook;
}

// The list whose pages PageUp, PageDown, Home and End turn: the chosen one
// when it is paged, else the largest paged list on screen (the screen's
// main list, chosen or not: a ring on its bar or a button does not stop
// the keys from paging it).
View* pagedView(Window* window, const Parts& parts, PageHook hook)
{
    const State& s = navigationState();
    if (inScreen(s.view, window) && hasPageHook(s.view, hook))
        return s.view;
    return largest(window, parts, [hook](View* view) { return hasPageHook(view, hook); });
}

bool turnPage(View* view, int step, PageHook hook)
{
    const Marked marked = navigationState().marked.value(view);
    return marked.items && marked.items.get()->*hook && (marked.items.get()->*hook)(step);
}

// The item of a grid next to `from` in a direction: the nearest whose
// rectangle overlaps it across the direction, else none.
int gridNeighbour(int count, const std::function<RectF(int)>& rect, int from, int dx, int dy)
{
    const RectF here = rect(from);
    const PointF c = rectCenter(here);
    int best = -1;
    qreal bestScore = 0;
    for (int i = 0; i < count; ++i) {
        if (i == from)
            continue;
        const RectF r = rect(i);
        const PointF m = rectCenter(r);
        const qreal along = dx != 0 ? (m.x() - c.x()) * dx : (m.y() - c.y()) * dy;
        if (along <= 1)
            continue;
        const bool overlaps = dx != 0 ? (r.top() < here.bottom() && r.bottom() > here.top())
                                      : (r.left() < here.right() && r.right() > here.left());
        const qreal across = dx != 0 ? std::abs(m.y() - c.y()) : std::abs(m.x() - c.x());
        // Items in the same row (column) first, the nearest of them.
        const qreal score = along + across * (overlaps ? 0.1 : 4) + (overlaps ? 0 : 10000);
        if (best < 0 || score < bestScore) {
            best = i;
            bestScore = score;
        }
    }
    return best;
}

bool stepGrid(View* view, int dx, int dy)
{
    const ItemsOf items(view);
    if (items.count() <= 0)
        return false;
    State& s = navigationState();
    int next = items.firstVisible();
    if (s.view == view && s.item >= 0 && s.item < items.count()) {
        next = gridNeighbour(items.count(), [&items](int i) { return items.rect(i); }, s.item, dx, dy);
        if (next < 0)
            return true;  // the edge: nothing further that way
    }
    items.reveal(next);
    choose(view, next);
    return true;
}

// Up and Down from a form's own control or row the ring is on: the nearest
// of them above or below, as on a grid (not a field, which Tab begins).
bool stepFormStops(Window* window, const Parts& parts, View* from, int dy)
{
    QList<View*> stops;
    for (View* stop : parts.buttons) {
        if (inScreen(stop, window))
            stops.append(stop);
    }
    const qsizetype at = stops.indexOf(from);
    if (at < 0)
        return false;
    const auto place = [&stops](int i) {
        const View* stop = stops.at(i);
        return stop->convertRectToView(stop->bounds(), nullptr);
    };
    const int next = gridNeighbour(int(stops.size()), place, int(at), 0, dy);
    if (next >= 0) {
        ItemsOf(stops.at(next)).reveal(0);
        choose(stops.at(next), 0);
    }
    return true;
}

// Whether a view stands in a bar (the navigation bar, a tool bar).
bool inBar(const View* view)
{
    for (const View* up = view->superview(); up; up = up->superview()) {
        if (isBar(up))
            return true;
    }
    return false;
}

bool stepTabs(View* strip, int step)
{
    const ItemsOf items(strip);
    const int n = items.count();
    if (n < 2)
        return false;
    const int current = items.current();
    const int next = current < 0 ? (step > 0 ? 0 : n - 1) : current + step;
    if (next < 0 || next >= n)
        return true;
    items.reveal(next);
    const QPointer<View> guard = strip;
    items.activate(next);
    if (guard && navigationState().view == strip)
        choose(strip, next);
    return true;
}

// The Qt editor of a text input, which takes its keys.
QWidget* editorOf(View* input)
{
    if (auto* field = dynamic_cast<TextField*>(input))
        return field->lineEdit();
    if (auto* textView = dynamic_cast<TextView*>(input))
        return textView->textEdit();
    return nullptr;
}

// The input a key goes into while nothing is edited begins editing, as a
// click on it does: the keys after it go on into it, and the ring is off
// (not off a notice over it: its button still takes Return).
bool beginKeyedEditing(View* input)
{
    if (!input->isFirstResponder() && !input->becomeFirstResponder())
        return false;
    rememberInput(input);
    if (!overlays::onlyNoticesUp())
        clearSelection();
    return true;
}

// Runs edit on the input as the text field or text view it is.
template <class Edit>
void editText(View* input, Edit edit)
{
    if (auto* field = dynamic_cast<TextField*>(input))
        edit(*field);
    else if (auto* textView = dynamic_cast<TextView*>(input))
        edit(*textView);
}

// The input of a screen's parts that a character typed goes into, opening
// nothing: the one being edited, else the one ringed, the field to fill of
// the form the keys opened (still sliding in), or the only one; null when
// there is none.
View* inputTypedInto(const Parts& parts)
{
    if (auto* input = dynamic_cast<View*>(Responder::firstResponder());
        input && isTextInput(input) && parts.inputs.contains(input))
        return input;
    const State& s = navigationState();
    if (View* ringed = s.view.data(); ringed && isTextInput(ringed) && parts.inputs.contains(ringed))
        return ringed;
    if (View* toFill = s.toFill.data(); toFill && parts.inputs.contains(toFill))
        return toFill;
    return parts.inputs.size() == 1 ? parts.inputs.first() : nullptr;
}

// A character typed, or a paste, while no input has the desktop's focus:
// into the input being edited, else into the window's only input, which
// begins editing (a paste is the input's own, from the clipboard). A pop-up
// (an alert up over the screen) keeps the keys: nothing opens under it to
// take them (`underNotices`: the window is the screens' under notices).
bool typeIntoInput(Window* window, const QKeyEvent* key, bool underNotices = false)
{
    static bool handingOn = false;
    const QString text = key->text();
    const bool paste = key->matches(QKeySequence::Paste);
    const bool command = key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier);
    if (handingOn || (!paste && (command || text.isEmpty() || !text.at(0).isPrint())))
        return false;
    const Parts parts = partsOf(window);
    const bool popup = underNotices || dynamic_cast<PopupWindow*>(window) != nullptr;
    View* input = inputTypedInto(parts);
    if (!input) {
        if (!parts.inputs.isEmpty() || popup || paste || !navigationState().typingTarget
            || !navigationState().typingTarget())
            return false;
        // The screen it opened may still be sliding in: the choice on the
        // one it covers is kept for its return now, before the typing takes
        // it away.
        keepCoveredChoice();
        const Parts opened = partsOf(keyScreenWindow());
        if (opened.inputs.size() != 1)
            return false;
        input = opened.inputs.first();
    }
    if (!beginKeyedEditing(input))
        return false;
    if (paste) {
        if (QWidget* editor = editorOf(input)) {
            QKeyEvent again(key->type(), key->key(), key->modifiers(), text, key->isAutoRepeat(), key->count());
            handingOn = true;
            QCoreApplication::sendEvent(editor, &again);
            handingOn = false;
        }
        return true;
    }
    editText(input, [&text](auto& edited) { edited.insertText(text); });
    return true;
}

// A character (a Space too) typed while only notices are up and no input
// is edited, as after a message sent from the chat page put the keyboard
// away: into the screen's input under them that it would go into without
// them, which begins editing, since the customer typed it for the screen
// before seeing the notice. Return, Enter, Escape, Tab and the arrows stay
// the notice's.
bool typeUnderNotices(const QKeyEvent* key)
{
    if (!overlays::onlyNoticesUp())
        return false;
    Window* screens = overlays::screensWindow();
    return screens && typeIntoInput(screens, key, true);
}

// A BackSpace while no input is edited: the input ringed (a code field
// that ended its own editing once complete keeps the ring) is edited again
// from its end, as a character typed into it would be.
bool deleteInRingedInput(Window* window)
{
    View* ringed = navigationState().view.data();
    if (!ringed || !isTextInput(ringed) || !partsOf(window).inputs.contains(ringed))
        return false;
    if (!beginKeyedEditing(ringed))
        return false;
    editText(ringed, [](auto& edited) { edited.deleteBackward(); });
    return true;
}

// A choice whose view has left the screen on top (a screen pushed or
// presented over it, hidden, gone) is forgotten before a key acts: the key
// then finds the top screen's own views.
void dropChoiceOffScreen(Window* window)
{
    State& s = navigationState();
    if ((s.view || s.item >= 0) && !inScreen(s.view, window) && topScreen(window) == s.screen)
        clearSelection();
    // Another screen over the field's (not a pop-up over it, whose keys
    // leave the form as it was).
    if (s.lastInput && topScreen(s.lastInput->window()) != s.inputScreen)
        s.lastInput = nullptr;
    followTopScreen(window);
}

// The keys that walk a screen's stops and lists.
bool walks(int key)
{
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return true;
    default:
        return false;
    }
}

bool handleKey(const QKeyEvent* key)
{
    if (!allowed())
        return false;
    Window* window = keyScreenWindow();
    if (!window)
        return false;
    dropChoiceOffScreen(window);
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    const bool plain = mods == Qt::NoModifier;
    // A form's field to fill, ringed as the keys opened it, is where typing
    // goes, not a stop: the keys that walk go on as from nothing chosen
    // (Tab begins editing it, the first to fill).
    if (State& s = navigationState(); s.view && s.view == s.toFill && walks(key->key()))
        clearSelection();
    switch (key->key()) {
    case Qt::Key_Escape:
        return plain && goBack();
    case Qt::Key_Up:
    case Qt::Key_Down: {
        if (!plain)
            return false;
        backToRow();
        if (DatePicker* date = chosenDatePicker(window))
            return date->takeArrow(key->key());
        const Parts parts = partsOf(window);
        View* view = walkedView(window, parts);
        const int step = key->key() == Qt::Key_Up ? -1 : 1;
        // A button Tab reaches among the fields from a bar (the code
        // search's voice button, beside its field in the navigation bar)
        // has no stop of the form under it: the arrows go into the
        // screen's list.
        if (view && navigationState().amongInputs.contains(view) && inBar(view))
            view = largestList(window, parts);
        if (!view)
            return false;
        if (!parts.inputs.isEmpty() && parts.buttons.contains(view))
            return stepFormStops(window, parts, view, step);
        return roleOf(view) == Role::Grid ? stepGrid(view, 0, step) : stepList(view, step);
    }
    case Qt::Key_Left:
    case Qt::Key_Right: {
        if (mods == Qt::ShiftModifier) {
            // The chosen list's columns, else those of the largest list
            // whose columns scroll (a button or strip may be chosen).
            backToRow();
            State& s = navigationState();
            const int step = key->key() == Qt::Key_Left ? -1 : 1;
            if (inScreen(s.view, window) && stepSideways(s.view, step, true))
                return true;
            View* view = largest(window, partsOf(window), [](View* v) {
                const Marked marked = navigationState().marked.value(v);
                return marked.items && marked.items->sideways;
            });
            return view && view != s.view && stepSideways(view, step, true);
        }
        if (!plain)
            return false;
        if (DatePicker* date = chosenDatePicker(window))
            return date->takeArrow(key->key());
        const int step = key->key() == Qt::Key_Left ? -1 : 1;
        backToRow();
        const Parts parts = partsOf(window);
        State& s = navigationState();
        // A bar or grid chosen (Tab rings the navigation bar's back button):
        // its buttons, before a shown picker's columns, so that a button
        // beside the back button (a screen's 保存) is reached.
        if (inScreen(s.view, window) && roleOf(s.view) == Role::Grid)
            return stepGrid(s.view, step, 0);
        // A shown picker of several columns: the next or previous column.
        if (View* view = walkedView(window, parts)) {
            if (PickerView* picker = ItemsOf(view).picker(); picker && picker->numberOfComponents() > 1) {
                s.pickerComponent = std::clamp(pickerComponent(picker) + step, 0, picker->numberOfComponents() - 1);
                choose(view, -1);
                return true;
            }
        }
        // The chosen list's columns before the screen's tabs.
        if (inScreen(s.view, window) && stepSideways(s.view, step))
            return true;
        if (View* strip = tabStrip(window, parts))
            return stepTabs(strip, step);
        if (View* view = walkedView(window, parts); view && roleOf(view) == Role::Grid)
            return stepGrid(view, step, 0);
        if (View* view = walkedView(window, parts))
            return stepSideways(view, step);
        return false;
    }
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End: {
        if (!plain)
            return false;
        backToRow();
        const bool ends = key->key() == Qt::Key_Home || key->key() == Qt::Key_End;
        const int step = key->key() == Qt::Key_PageUp || key->key() == Qt::Key_Home ? -1 : 1;
        const Parts parts = partsOf(window);
        const PageHook hook = ends ? &Items::ends : &Items::page;
        if (View* view = pagedView(window, parts, hook)) {
            // Waited for before the turn: a page the list has at hand comes
            // in during it.
            State& s = navigationState();
            if (ends || (s.view == view && s.item >= 0)) {
                s.endsWaiting = view;
                s.endsStep = step;
                s.endsRow = ends ? -1 : s.item;
            }
            if (turnPage(view, step, hook))
                return true;
            s.endsWaiting = nullptr;
        }
        if (!ends)
            return false;
        // A shown picker's rows; else the list the page keys turn (on its
        // first or last page already), else the list chosen, else the
        // screen's main list (not a bar or a button Tab chose, whose items
        // are no ends of a list).
        View* view = walkedView(window, parts);
        if (!view || !ItemsOf(view).picker()) {
            if (View* paged = pagedView(window, parts, &Items::page))
                view = paged;
            else if (view && (isBar(view) || roleOf(view) == Role::None))
                view = largestList(window, parts);
        }
        return view && stepList(view, step, true);
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return plain && hasSelection() && activateChoice();
    case Qt::Key_Space:
        if (typeUnderNotices(key))
            return true;
        if (plain && hasSelection())
            return activateChoice();
        // A Space the page chosen gave back unused (a stop that is no link
        // on a page with nothing to scroll) is the page's still: no typing.
        if (View* chosen = navigationState().view.data();
            plain && chosen && navigationState().takers.contains(chosen) && inScreen(chosen, window))
            return true;
        return typeIntoInput(window, key);
    case Qt::Key_Backspace:
        // In the input being edited on the window that takes the keys, not
        // in one under the alert shown over it.
        if (auto* field = dynamic_cast<TextField*>(Responder::firstResponder()); field && field->window() == window)
            return field->deleteBackward() || true;
        if (auto* text = dynamic_cast<TextView*>(Responder::firstResponder()); text && text->window() == window)
            return text->deleteBackward() || true;
        return deleteInRingedInput(window);
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        const bool forward = key->key() == Qt::Key_Tab && !(mods & Qt::ShiftModifier);
        if (tabWithinRow(forward))
            return true;
        const Parts parts = partsOf(window);
        const QList<View*> stops = tabStops(parts, window);
        // On from the button (or the strip among the fields) chosen by Tab.
        if (View* chosen = navigationState().view.data();
            chosen && (parts.buttons.contains(chosen) || stops.contains(chosen))) {
            if (const auto keep = navigationState().givenBack.value(chosen); keep && keep(forward))
                return true;
            return tabFromStop(stops, chosen, forward);
        }
        if (!parts.inputs.isEmpty()) {
            clearSelection();
            // On from the input edited last (a code field that ended its own
            // editing once complete), else from the first or last.
            View* last = navigationState().lastInput.data();
            if (last && parts.inputs.contains(last))
                return tabFromStop(stops, last, forward);
            const bool focused = TextInputChain::focusFirst(window, forward);
            if (auto* input = dynamic_cast<View*>(Responder::firstResponder()); focused && input)
                rememberInput(input);
            return focused;
        }
        return tabFromStop(stops, navigationState().view.data(), forward);
    }
    default:
        return typeUnderNotices(key) || typeIntoInput(window, key);
    }
}

// Whether a key, or an input method's text (`key` null), sent to `watched`
// goes on into the text being edited under notices only (a lost link told
// while the customer types): what edits the text does, since the customer
// typed it before seeing the notice; the keys that act on the notice or
// walk its buttons do not.
bool typedUnderNotices(QObject* watched, const QKeyEvent* key)
{
    if (!overlays::onlyNoticesUp())
        return false;
    auto* input = dynamic_cast<View*>(Responder::firstResponder());
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!input || !isTextInput(input) || !widget || !(widget == input || input->isAncestorOf(widget)))
        return false;
    if (!key)
        return true;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Up:
    case Qt::Key_Down:
        return false;
    default:
        return true;
    }
}

} // namespace

bool allowed()
{
    const State& s = navigationState();
    return !s.allowed || s.allowed();
}

// The largest view on screen of those a rule takes.
View* largest(Window* window, const Parts& parts, const std::function<bool(View*)>& takes)
{
    View* best = nullptr;
    qreal bestArea = 0;
    for (View* view : parts.walkable) {
        if (!takes(view) || !inScreen(view, window))
            continue;
        const qreal a = area(visibleRect(view));
        if (a > bestArea) {
            best = view;
            bestArea = a;
        }
    }
    return best;
}

// The largest list or grid on screen that has items (not a strip or bar).
View* largestList(Window* window, const Parts& parts)
{
    return largest(window, parts, [](View* view) {
        return roleOf(view) != Role::Tabs && !isBar(view) && ItemsOf(view).count() > 0;
    });
}

// The list or grid the vertical arrows walk: a shown picker, else the
// chosen one while it is on screen, else the largest list on screen.
View* walkedView(Window* window, const Parts& parts)
{
    State& s = navigationState();
    for (View* view : parts.walkable) {
        if (ItemsOf(view).picker() && inScreen(view, window))
            return view;
    }
    if (inScreen(s.view, window) && roleOf(s.view) != Role::Tabs)
        return s.view;
    return largestList(window, parts);
}

// A step along a list (Up -1, Down +1), or to its end that way (Home,
// End: its first or last item; a picker's first or last row, turned to).
bool stepList(View* view, int step, bool toEnd)
{
    const ItemsOf items(view);
    const int n = items.count();
    if (n <= 0)
        return false;
    if (PickerView* picker = items.picker()) {
        const int component = pickerComponent(picker);
        const int rows = picker->numberOfRowsInComponent(component);
        if (rows <= 0)
            return true;
        const int row = toEnd ? (step < 0 ? 0 : rows - 1)
                              : std::clamp(picker->selectedRowInComponent(component) + step, 0, rows - 1);
        if (QListWidget* list = picker->listForComponent(component); list && row != list->currentRow())
            list->setCurrentRow(row);  // tells the picker's delegate
        choose(view, -1);
        return true;
    }
    State& s = navigationState();
    int next = s.view == view && s.item >= 0 && s.item < n ? s.item + step : items.firstVisible();
    if (toEnd)
        next = step < 0 ? 0 : n - 1;
    next = std::clamp(next, 0, n - 1);
    items.reveal(next);
    choose(view, next);
    return true;
}

// The first or last row of the page Home or End turned `list` to, once
// it has rows shown; false before.
bool ringWaitedEnd(View* list)
{
    State& s = navigationState();
    const ItemsOf items(list);
    if (list != s.endsWaiting || items.count() <= 0 || !allowed() || !inScreen(list, list->window()))
        return false;
    if (s.endsRow < 0)
        return stepList(list, s.endsStep, true);
    const int row = std::min(s.endsRow, items.count() - 1);
    items.reveal(row);
    choose(list, row);
    return true;
}

bool activateChoice()
{
    State& s = navigationState();
    View* view = s.view.data();
    if (!view || s.item < 0)
        return false;
    const ItemsOf items(view);
    if (s.item >= items.count())
        return false;
    // A field ringed where its editing ended: edited again.
    if (isTextInput(view)) {
        clearSelection();
        if (view->becomeFirstResponder())
            rememberInput(view);
        return true;
    }
    const QPointer<ViewController> before = s.screen;
    // The list may leave the window as the screen it opens covers its own.
    const QPointer<Window> window = view->window();
    items.activate(s.item);
    // A tap that opened another screen leaves no ring behind (on a view the
    // screens share, the navigation bar's button that opened it, it would
    // show over the new screen); the screen it came from keeps its choice.
    // A choice the tap made elsewhere stays (a pop-up's button that closed
    // it gave the screen under it its choice back). A form it opened has
    // its first field to fill ringed, to take what is typed next.
    if (!window || topScreen(window) == before)
        return true;
    if (s.view == view) {
        keepCoveredChoice();
        clearSelection();
    }
    if (!s.view)
        ringFieldToFill(window);
    return true;
}

// Tab's stops, in their order on the screen, top to bottom and left to
// right in a row. On a form (a screen with inputs): its inputs, its own
// buttons, switches and date pickers, what stands among its fields (a tab
// strip, a list) and the buttons of the navigation bar's title view (a
// drop-down above the first field comes before it, the submit button
// under the last field after it; a field and the button beside it, of
// other heights, by their middles). On a screen without inputs: its lists,
// grids and strips that hold an item to ring (not a bar without buttons),
// the views that take the keyboard themselves and its own buttons, each
// where it begins.
QList<View*> tabStops(const Parts& parts, Window* window)
{
    QList<View*> stops;
    if (parts.inputs.isEmpty()) {
        for (View* view : parts.walkable) {
            if (ItemsOf(view).count() > 0)
                stops.append(view);
        }
        // A page in its place among them (between the bars above and below
        // it), and so are the buttons (a date form's over its list).
        stops.append(parts.takers);
        for (View* button : parts.buttons) {
            if (inScreen(button, window))
                stops.append(button);
        }
        std::stable_sort(stops.begin(), stops.end(), byBeginning());
        return stops;
    }
    stops = parts.inputs;
    for (View* button : parts.buttons + parts.titleButtons) {
        if (inScreenPastKeyboard(button, window))
            stops.append(button);
    }
    for (View* view : parts.walkable) {
        if (navigationState().amongInputs.contains(view) && inScreen(view, window) && ItemsOf(view).count() > 0)
            stops.append(view);
    }
    std::stable_sort(stops.begin(), stops.end(), byPlace(2, true));
    // A panel beside the fields (an order form's book) after them all.
    const QSet<const View*>& after = navigationState().afterForm;
    if (!after.isEmpty()) {
        std::stable_partition(stops.begin(), stops.end(), [&after](const View* stop) {
            for (const View* up = stop; up; up = up->superview()) {
                if (after.contains(up))
                    return false;
            }
            return true;
        });
    }
    return stops;
}

// Tab from a stop (an input being edited, a chosen button or list) to the
// next one that takes it: an input begins editing, a button or list is
// chosen, the ring on it. False when no other stop took it.
bool tabFromStop(const QList<View*>& stops, View* from, bool forward)
{
    const qsizetype n = stops.size();
    const qsizetype at = stops.indexOf(from);
    for (qsizetype step = 1; step <= n; ++step) {
        const qsizetype i = at < 0 ? (forward ? step - 1 : n - step) : (at + (forward ? step : n - step)) % n;
        View* next = stops.at(i);
        if (isTextInput(next)) {
            clearSelection();
            if (!next->becomeFirstResponder())
                continue;
            rememberInput(next);
            return true;
        }
        if (auto* input = dynamic_cast<View*>(Responder::firstResponder()); input && isTextInput(input))
            input->resignFirstResponder();
        // A view that takes the keyboard itself: chosen without an item (no
        // ring of ours: it shows its own), so that Tab goes on from it once
        // it hands the keys back; passed by while it cannot take them.
        if (const auto take = navigationState().takers.value(next)) {
            if (!inScreen(next, next->window()))
                continue;
            choose(next, -1);
            if (take(forward))
                return true;
            clearSelection();
            continue;
        }
        const ItemsOf items(next);
        // Come round to the grid it left (an alert's buttons, the only stop):
        // Tab goes on to the grid's next button, as a dialog's buttons do.
        if (next == from && roleOf(next) == Role::Grid && items.count() > 1 && navigationState().item >= 0) {
            const int count = items.count();
            const int item = int((navigationState().item + (forward ? 1 : count - 1)) % count);
            choose(next, item);
            items.reveal(item);
            return true;
        }
        // A list or strip chosen by Tab rings its current item (a strip's
        // open tab), else the first one on screen.
        const int current = items.current();
        choose(next, current >= 0 ? current : items.firstVisible());
        if (navigationState().item >= 0)
            items.reveal(navigationState().item);
        return true;
    }
    return false;
}

// On the application, installed before every other filter (so it runs
// after them): the keys that reached the desktop window untaken; Enter
// while the arrows chose an item (before the field being edited takes it);
// a click, which takes the ring away.
class Router : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const State& s = navigationState();
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress)
            navigationState().clicked = event->type() == QEvent::MouseButtonPress
                && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        if (navigationState().clicked && event->type() == QEvent::MouseButtonPress)
            navigationState().press = Press::of(*static_cast<QMouseEvent*>(event));
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::TouchBegin:
            // The second press of a double click does no more than the
            // first click did: the ring stays where that click left it (on
            // the 确定 of the confirmation it brought up).
            if (event->type() == QEvent::MouseButtonPress
                && static_cast<QMouseEvent*>(event)->flags().testFlag(Qt::MouseEventCreatedDoubleClick))
                break;
            // Only a press that taps: a right click opens the window's menu
            // and a click in that menu is the menu's; the ring stays where
            // it was (an alert's button keeps it) for when the menu goes.
            if (overlays::menuOpen() || qobject_cast<QMenu*>(watched)
                || (event->type() == QEvent::MouseButtonPress
                    && static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton))
                break;
            navigationState().endsWaiting = nullptr;
            if (s.ring && !s.ring->isHidden())
                clearSelection();
            forgetKeptChoiceOfTop();
            // A click outside an open drop-down shuts it, as on a desktop,
            // and goes on to what it fell on.
            if (event->type() == QEvent::MouseButtonPress)
                shutByPressOutside(watched);
            // Tab after a click starts afresh: from the input it edits (the
            // next key records it) or from the first.
            navigationState().lastInput = nullptr;
            break;
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            navigationState().endsWaiting = nullptr;
            // The field edited before an alert came up keeps the desktop's
            // focus under it: its keys go to the window, where what is up
            // takes them, as if nothing under it had the focus.
            if (overlays::covers(watched) && !typedUnderNotices(watched, key)) {
                if (QWidget* host = s.host.data()) {
                    const std::unique_ptr<QEvent> toWindow(key->clone());
                    QCoreApplication::sendEvent(host, toWindow.get());
                }
                return true;
            }
            if (auto* input = dynamic_cast<View*>(Responder::firstResponder()); input && isTextInput(input))
                rememberInput(input);
            if (watched == s.host.data())
                return handleKey(key) || QObject::eventFilter(watched, event);
            auto* widget = qobject_cast<QWidget*>(watched);
            const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
            if (enter && widget && s.host && widget->window() == s.host.data() && !ScreenChange::isRepeat(*key)
                && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && hasSelection() && allowed())
                return activateChoice();
            break;
        }
        case QEvent::InputMethod:
            // Text composed by an input method types nothing under an alert.
            if (overlays::covers(watched) && !typedUnderNotices(watched, nullptr))
                return true;
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }
};

bool typingGoesUnderNotices()
{
    if (!allowed() || !overlays::onlyNoticesUp())
        return false;
    Window* screens = overlays::screensWindow();
    return screens && inputTypedInto(partsOf(screens)) != nullptr;
}

bool tabFromTaker(View* view, bool forward)
{
    Window* window = view ? view->window() : nullptr;
    if (!window || !allowed() || !navigationState().takers.contains(view))
        return false;
    const Parts parts = partsOf(window);
    const QList<View*> stops = tabStops(parts, window);
    if (!stops.contains(view))
        return false;
    return tabFromStop(stops, view, forward);
}

bool goBack()
{
    Window* window = keyScreenWindow();
    if (!window)
        return false;
    Button* back = nullptr;
    std::function<void(View*)> find = [&](View* view) {
        if (back || !TextInputChain::showsAndTakesTouches(view))
            return;
        if (auto* bar = dynamic_cast<NavigationBar*>(view)) {
            Button* button = bar->backButton();
            if (!button) {
                NavigationItem* top = bar->topItem();
                BarButtonItem* left = top ? top->leftBarButtonItem() : nullptr;
                if (left && left->goesBack())
                    button = dynamic_cast<Button*>(bar->viewForItem(left));
            }
            if (button && isShown(button) && button->isEnabled()) {
                back = button;
                return;
            }
        }
        if (auto* button = dynamic_cast<Button*>(view)) {
            const QString title = button->currentTitle().trimmed();
            if (button->isEnabled() && (title == QStringLiteral("返回") || title == QStringLiteral("\u2039 返回")))
                back = button;
            return;
        }
        for (View* child : view->subviews())
            find(child);
    };
    find(window);
    if (!back)
        return false;
    clearSelection();
    back->sendActionsForControlEvents(Control::TouchUpInside);
    // The screen shown again has the ring where it was (once it is in
    // place: a sliding screen gets it with the next key).
    takeUpKeptChoice(keyScreenWindow());
    return true;
}

void install(QWidget* host)
{
    State& s = navigationState();
    if (!host || s.host == host)
        return;
    if (!s.router) {
        s.router = new Router();
        appevents::putInFront(s.router);
    }
    s.host = host;
}

void setEnabledCheck(std::function<bool()> check)
{
    navigationState().allowed = std::move(check);
}

void setTypingTarget(std::function<bool()> open)
{
    navigationState().typingTarget = std::move(open);
}

bool tabFromInput(View* input, bool forward)
{
    Window* window = input ? input->window() : nullptr;
    if (!window || !allowed())
        return TextInputChain::focusNext(input, forward);
    const Parts parts = partsOf(window);
    const QList<View*> stops = tabStops(parts, window);
    if (stops.size() == parts.inputs.size() || !parts.inputs.contains(input))
        return TextInputChain::focusNext(input, forward);
    return tabFromStop(stops, input, forward);
}

bool isLastInput(View* input)
{
    Window* window = input ? input->window() : nullptr;
    if (!window)
        return false;
    const Parts parts = partsOf(window);
    return !parts.inputs.isEmpty() && parts.inputs.last() == input;
}

} // namespace keynav

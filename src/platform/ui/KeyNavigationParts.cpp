// keynav: the parts of the screen on top that the keys walk: its lists,
// grids and strips, its fields, a form's own buttons, switches and date
// pickers, in their order on the screen.

#include "platform/ui/KeyNavigationInternals.h"

#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextInputChain.h"

#include <algorithm>

namespace keynav {

namespace {

void collectParts(View* view, Parts& parts, bool looseButtons);

// The controls a form lays on a table's own view beside its rows (a date
// form's picker and its "查看" button): the form's, not the list's items.
// Rows, section headers and the table's header and footer are the list's.
void collectFormControls(TableView* table, Parts& parts, bool looseButtons)
{
    for (View* child : table->subviews()) {
        if (!formStop(child))
            continue;
        if (child == table->tableHeaderView() || child == table->tableFooterView())
            continue;
        bool header = false;
        for (int s = 0; s < table->numberOfSections() && !header; ++s)
            header = table->headerViewForSection(s) == child;
        if (!header)
            collectParts(child, parts, looseButtons);
    }
}

// The text inputs a form lays in a table's rows (a settings form of
// fields): Tab stops and typing targets like any other field. The buttons
// and switches in those rows go to `controls`.
void collectRowInputs(View* view, Parts& parts, QList<View*>& controls)
{
    for (View* child : view->subviews()) {
        if (!TextInputChain::showsAndTakesTouches(child))
            continue;
        if (isTextInput(child)) {
            if (!visibleRect(child).isEmpty())
                parts.inputs.append(child);
            continue;
        }
        if (Control* control = formStop(child)) {
            if (control->isEnabled() && !visibleRect(control).isEmpty())
                controls.append(control);
            continue;
        }
        collectRowInputs(child, parts, controls);
    }
}

// A section header that is a tab strip (the segments over a search's
// lists) is the screen's strip, which Left and Right switch, not an item
// of the list. It comes before the list: the first header stands where
// the list begins, and reading order alone would not tell them apart.
void collectHeaderStrips(TableView* table, Parts& parts)
{
    qsizetype at = parts.walkable.indexOf(table);
    if (at < 0)
        at = parts.walkable.size();
    for (int s = 0; s < table->numberOfSections(); ++s) {
        View* header = table->headerViewForSection(s);
        if (header && roleOf(header) == Role::Tabs && TextInputChain::showsAndTakesTouches(header)
            && !visibleRect(header).isEmpty())
            parts.walkable.insert(at++, header);
    }
}

// A table whose rows hold fields is a form laid out as rows (a login of a
// name and a password, its switches and its 登录 below them): the buttons
// and switches of its rows are the form's, Tab stops after the fields. A
// list without fields keeps its rows' controls as the rows' own (Enter on
// a ringed row flips its switch).
void collectRowForm(TableView* table, Parts& parts, bool looseButtons)
{
    QList<View*> controls;
    const qsizetype before = parts.inputs.size();
    collectRowInputs(table, parts, controls);
    if (!looseButtons || parts.inputs.size() == before)
        return;
    for (View* control : controls) {
        for (View* up = control->superview(); up && up != table; up = up->superview()) {
            if (dynamic_cast<TableViewCell*>(up)) {
                parts.buttons.append(control);
                break;
            }
        }
    }
    // A row of its own that leads on (a login's 注册 below its buttons),
    // holding no control: a stop too, which Enter taps.
    for (TableViewCell* cell : table->visibleCells()) {
        if (cell->accessoryType() != TableViewCell::AccessoryType::DisclosureIndicator
            || !TextInputChain::showsAndTakesTouches(cell) || visibleRect(cell).isEmpty())
            continue;
        Parts own;
        QList<View*> ownControls;
        collectRowInputs(cell, own, ownControls);
        if (own.inputs.isEmpty() && ownControls.isEmpty())
            parts.buttons.append(cell);
    }
}

void collectParts(View* view, Parts& parts, bool looseButtons)
{
    if (!TextInputChain::showsAndTakesTouches(view) || view == navigationState().ring)
        return;
    if (const ViewController* screen = view->viewController(); screen && coveredScreen(screen))
        return;
    if (isTextInput(view)) {
        parts.inputs.append(view);
        return;
    }
    // Its own views (a page's failure notice and its button) count besides.
    if (navigationState().takers.contains(view) && !visibleRect(view).isEmpty())
        parts.takers.append(view);
    const bool marked = navigationState().marked.contains(view);
    if (Control* control = formStop(view); control && !marked) {
        // One standing among the fields counts also from a bar (the voice
        // button beside a search field in the navigation bar).
        const bool among = navigationState().amongInputs.contains(view);
        if ((looseButtons || among) && control->isEnabled() && !visibleRect(control).isEmpty())
            parts.buttons.append(control);
        return;
    }
    if (roleOf(view) != Role::None && !visibleRect(view).isEmpty())
        parts.walkable.append(view);
    // A table's rows and a control's parts are its items; a view marked by
    // hand may hold further lists (a tab strip's buttons among the pages), a
    // bar a text input (the search field in the navigation bar). Buttons
    // inside any of these are their items, not Tab stops of their own; nor
    // are those of a view marked as walked by nothing (a keypad that stands
    // in for the desktop's keyboard).
    if (auto* bar = dynamic_cast<NavigationBar*>(view); bar && looseButtons && bar->topItem()) {
        if (View* title = bar->topItem()->titleView()) {
            Parts inTitle;
            collectParts(title, inTitle, true);
            parts.titleButtons.append(inTitle.buttons);
        }
    }
    if (builtInRole(view) != Role::None && !isBar(view) && !marked) {
        if (auto* table = dynamic_cast<TableView*>(view)) {
            collectFormControls(table, parts, looseButtons);
            collectRowForm(table, parts, looseButtons);
            collectHeaderStrips(table, parts);
        }
        return;
    }
    const bool loose = looseButtons && !marked && builtInRole(view) == Role::None;
    for (View* child : view->subviews())
        collectParts(child, parts, loose);
}

} // namespace

Parts partsOf(Window* window)
{
    Parts parts;
    if (!window)
        return parts;
    collectParts(window, parts, true);
    std::stable_sort(parts.walkable.begin(), parts.walkable.end(), byPlace(0));
    // The inputs as the Tab chain orders them (not as the screen made them).
    std::stable_sort(parts.inputs.begin(), parts.inputs.end(), byPlace(0));
    std::stable_sort(parts.buttons.begin(), parts.buttons.end(), byPlace(1));
    return parts;
}

// On screen and not under something else (a panel over a list): a click
// in the middle of what shows of it would reach it.
bool inScreen(const View* view, Window* window)
{
    if (!view || !window || view->window() != window || !isShown(view) || inCoveredScreen(view))
        return false;
    const RectF shown = visibleRect(view);
    if (shown.isEmpty())
        return false;
    const View* hit = window->hitTest(rectCenter(shown));
    return hit && (hit == view || hit->isDescendantOfView(view));
}

// On screen but for the keyboard area over it (the application's keypad, or
// the stand-in for the desktop's keyboard): leaving the field edited puts
// it away, so a form's button under it is reached by Tab all the same.
bool inScreenPastKeyboard(const View* view, Window* window)
{
    if (inScreen(view, window))
        return true;
    if (!Keyboard::isVisible() || !view || view->window() != window || !isShown(view) || inCoveredScreen(view))
        return false;
    const RectF shown = visibleRect(view);
    return !shown.isEmpty()
        && Keyboard::frame().contains(rectCenter(shown) + window->frame().topLeft());
}

// The column of a picker the vertical arrows turn: the first, until Left
// or Right chose another of this picker.
int pickerComponent(PickerView* picker)
{
    State& s = navigationState();
    if (s.picker != picker) {
        s.picker = picker;
        s.pickerComponent = 0;
    }
    s.pickerComponent = std::clamp(s.pickerComponent, 0, qMax(0, picker->numberOfComponents() - 1));
    return s.pickerComponent;
}

} // namespace keynav

// keynav: the buttons of a list's own row (a branch's call button): Tab
// goes into them from the ringed row, the arrows go on from the row, and
// the ring follows the row's cell made anew for the other shape.

#include "platform/ui/KeyNavigationInternals.h"

#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"

namespace keynav {

namespace {

// The buttons a row of a list holds of its own (a branch's call button), in
// reading order: those of a table's cells, or of a list that describes its
// rows, whose middle lies in the row.
QList<Button*> rowButtons(View* list, int item)
{
    const Marked marked = navigationState().marked.value(list);
    const bool rows = marked.items ? marked.role == Role::List
                                   : marked.role == Role::None && dynamic_cast<TableView*>(list);
    if (!rows || item < 0)
        return {};
    const RectF row = ItemsOf(list).rect(item);
    QList<Button*> buttons = buttonsOf(list);
    buttons.removeIf([&](const Button* b) {
        return !row.contains(rectCenter(b->convertRectToView(b->bounds(), list))) || visibleRect(b).isEmpty();
    });
    return buttons;
}

void chooseRowButton(View* list, int item, Button* button)
{
    choose(button, 0);
    navigationState().rowList = list;
    navigationState().rowItem = item;
    navigationState().rowButton = int(rowButtons(list, item).indexOf(button));
}

// A row's button chosen whose row has a cell made anew (its list laid out
// for the other shape): the ring goes to the button in the same place of
// the row's new cell, or to the row where that has none.
void followRowButton()
{
    State& s = navigationState();
    View* list = s.rowList.data();
    if (!list || s.rowButton < 0)
        return;
    const int item = s.rowItem;
    const QList<Button*> buttons = rowButtons(list, item);
    if (buttons.contains(s.view.data()))
        return;
    if (s.rowButton < buttons.size())
        chooseRowButton(list, item, buttons.at(s.rowButton));
    else
        choose(list, item);
}

} // namespace

// After a turn of the interface: the choice that still shows is brought
// into sight in the new layout (a row the shorter list would leave under
// the keypad below it) and ringed again (a row's button on its row's cell
// made anew for the new shape).
void keepChoiceInSight()
{
    State& s = navigationState();
    if (View* list = s.rowList.data(); list && isShown(list)) {
        const ItemsOf items(list);
        if (s.rowItem >= items.count())
            return;
        items.reveal(s.rowItem);
        followRowButton();
        placeRing();
        return;
    }
    View* view = s.view.data();
    if (!view || s.item < 0 || !isShown(view))
        return;
    const ItemsOf items(view);
    if (s.item >= items.count())
        return;
    items.reveal(s.item);
    placeRing();
}

// Tab from a ringed row into its own buttons, and on through them; past the
// last, Tab goes on as from the row (false), Shift+Tab from the first
// rings the row again.
bool tabWithinRow(bool forward)
{
    State& s = navigationState();
    if (View* list = s.rowList.data(); list && s.view) {
        const int item = s.rowItem;
        const QList<Button*> buttons = rowButtons(list, item);
        const qsizetype next = buttons.indexOf(s.view.data()) + (forward ? 1 : -1);
        if (next >= 0 && next < buttons.size()) {
            chooseRowButton(list, item, buttons.at(next));
            return true;
        }
        choose(list, item);
        return !forward;
    }
    if (!forward || !s.view || s.item < 0)
        return false;
    const QList<Button*> buttons = rowButtons(s.view, s.item);
    if (buttons.isEmpty())
        return false;
    chooseRowButton(s.view, s.item, buttons.first());
    return true;
}

// The arrows on a row's button walk the list from its row.
void backToRow()
{
    State& s = navigationState();
    if (View* list = s.rowList.data(); list && s.view != list)
        choose(list, s.rowItem);
}

} // namespace keynav

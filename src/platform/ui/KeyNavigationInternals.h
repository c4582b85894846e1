#pragma once
// Machinery behind keynav (KeyNavigation.h), shared by its implementation
// files only: the one handler's state, what the arrows see of a view, the
// screen's parts, the choice and its ring, and the steps the keys take.
// Each file holds one concern:
//
//   KeyNavigation.cpp           the state, what the views are, their marks
//   KeyNavigationParts.cpp      the screen's parts: lists, fields, a form's stops
//   KeyNavigationRing.cpp       the choice, its ring, the choice kept for a screen
//   KeyNavigationKeys.cpp       the keys on a screen, typing, the router
//   KeyNavigationRowButtons.cpp the buttons of a list's row
//   KeyNavigationScope.cpp      a window above the screens
//   KeyNavigationDropDown.cpp   a drop-down list or menu open over a screen
//
// Main thread only.

#include "platform/ui/AppEventWatch.h"
#include "platform/ui/Control.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/KeyNavigation.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QPointer>
#include <QtCore/QSet>

#include <cmath>
#include <functional>
#include <memory>

class Button;
class PickerView;
class QKeyEvent;
class QMouseEvent;
class ScrollView;
class Switch;
class SegmentedControl;
class TabBar;
class TableView;
class TextField;

namespace keynav {

struct Marked {
    Role role = Role::None;
    std::shared_ptr<Items> items;  // null: the view's buttons
};

// A choice kept for a screen that another covers (pushed or presented
// over it, often by that very choice: a menu row that opens a screen), to
// be taken up again when the screen is back on top.
struct Kept {
    QPointer<ViewController> screen;
    QPointer<View> view;
    int item = -1;
    // A row's own button chosen: the list and row it stands in, and which
    // of the row's buttons it is.
    QPointer<View> rowList;
    int rowItem = -1;
    int rowButton = -1;
};

struct DropDown {
    QPointer<View> list;
    QPointer<View> opener;
    // What a click keeps it open in (the list and what holds it with its
    // opener); a left click anywhere else shuts it.
    QPointer<View> area;
    std::function<void()> close;
    std::function<void(int)> pick;
};

// A left press, as the window system stamped it.
struct Press {
    ulong time = 0;
    QPointF at;

    static Press of(const QMouseEvent& event);
    // `event` is a later press of the same double or triple click: within
    // the double-click interval and distance of this one.
    [[nodiscard]] bool follows(const QMouseEvent& event) const;
};

class Router;

struct State {
    QHash<const View*, Marked> marked;
    QSet<const View*> amongInputs;  // buttons Tab reaches between the fields
    QSet<const View*> afterForm;  // panels whose buttons Tab reaches after a form's
    // Views that take the keyboard themselves once Tab reaches them (a web
    // page): what gives them the keyboard.
    QHash<const View*, std::function<bool(bool)>> takers;
    // What such a view does with a Tab its widgets gave back unused.
    QHash<const View*, std::function<bool(bool)>> givenBack;
    // What gives such a view the keys again, where they were, once its
    // screen is back on top.
    QHash<const View*, std::function<bool()>> takeBack;
    QPointer<View> view;  // the view the arrows walk
    int item = -1;
    // The screen on top when the choice was made: a view the screens share
    // (the navigation bar) keeps no choice into the screen pushed after.
    QPointer<ViewController> screen;
    QPointer<View> ring;
    QList<Kept> kept;
    QPointer<View> lastInput;  // the text input edited last
    // The first field to fill of a form the keys opened (a menu row's
    // Enter), ringed once the form stands, until it is edited: typing goes
    // into it, and the keys that walk go on as from nothing chosen.
    QPointer<View> toFill;
    QPointer<ViewController> inputScreen;  // the screen on top when it was edited
    // The list row whose own button Tab chose (a branch's call button):
    // the arrows go on from the row.
    QPointer<View> rowList;
    int rowItem = -1;
    // Which of the row's buttons it is: the row's cell made anew (a list
    // laid out for the other shape) has the ring on its button in that place.
    int rowButton = -1;
    // The column of a picker that Up and Down turn (Left and Right choose it).
    QPointer<View> picker;
    int pickerComponent = 0;
    // The list Home (-1) or End (+1) turned to its first or last page: its
    // rows come later, from the server; the ring goes to the first or last
    // of them as they come, until the next key or click. PageUp or PageDown
    // turned it from a ringed row instead: the ring goes to the row in the
    // same place on the new page (endsRow), or its last.
    QPointer<View> endsWaiting;
    int endsStep = 0;
    int endsRow = -1;
    QPointer<QWidget> host;
    std::function<bool()> allowed;
    std::function<bool()> typingTarget;
    Router* router = nullptr;
    // The windows above the screens that took the keys, oldest first.
    QList<QPair<QPointer<Window>, Scope>> scopes;
    std::unique_ptr<QObject> scopeKeys;
    // The drop-down lists and menus open, oldest first.
    QList<DropDown> dropDowns;
    std::unique_ptr<QObject> dropDownKeys;
    // The field being edited under them, which shows no ring nor caret
    // while they have the keys.
    QPointer<TextField> fieldUnder;
    // The last input was a click (a left press), not a key.
    bool clicked = false;
    // That press, where and when the window system made it.
    Press press;
    // Keeps the later clicks of a double or triple click from what a
    // drop-down's coming or going put under the pointer.
    std::unique_ptr<QObject> secondClick;
    // The choice made in portrait while the interface is in landscape,
    // where its view may be hidden: turned back, the ring is on it again.
    Kept portrait;
    // Where the scroll views around that choice stood in portrait: turned
    // back with the same choice, the lists the turn scrolled to keep it in
    // sight are where they were.
    QList<QPair<QPointer<ScrollView>, PointF>> portraitOffsets;
    // Views that hold the same buttons in the two layouts of a screen.
    QList<QPair<QPointer<View>, QPointer<View>>> counterparts;
    // What stands for a view in the other layout (setStandIn).
    QHash<const View*, std::function<View*()>> standIns;
};

State& navigationState();

// ----- what the views are (KeyNavigation.cpp)

bool coveredScreen(const ViewController* screen);
bool coveredOnItsStack(const ViewController* screen);
ViewController* topScreen(const Window* window);
void rememberInput(View* input);
bool inCoveredScreen(const View* view);
bool isShown(const View* view);
bool isTextInput(View* view);
bool isBar(const View* view);
Role builtInRole(const View* view);
Window* keyScreenWindow();
RectF visibleRect(const View* view);
qreal area(const RectF& r);
QList<Button*> buttonsOf(View* container);
void revealRect(View* view, const RectF& rect);
Control* formStop(View* view);

// A table's items: the section headers that take taps (an accordion
// menu's, which open and close their sections; not the plain titles, nor a
// header that is a tab strip of its own), then each section's rows, in
// order.
struct TableItem {
    int section;
    int row;  // -1: the section's header
};

// What the arrows see of a view: its items, uniformly.
class ItemsOf {
public:
    explicit ItemsOf(View* view);

    [[nodiscard]] PickerView* picker() const { return m_explicit ? nullptr : m_picker; }

    // The item a button of the view is (a grid of buttons, or a control
    // that is its own one item); -1 for none.
    [[nodiscard]] int indexOf(const View* button) const;
    [[nodiscard]] int count() const;
    [[nodiscard]] RectF rect(int i) const;
    [[nodiscard]] int current() const;
    void reveal(int i) const;
    // The first item whose middle is on screen.
    [[nodiscard]] int firstVisible() const;
    void activate(int i) const;

private:
    // The one shown and enabled switch of a table row's cell, if it has
    // exactly one and no other control.
    [[nodiscard]] Switch* rowSwitch(int i) const;

    View* m_view;
    std::shared_ptr<Items> m_items;
    QList<Button*> m_buttons;
    TableView* m_table = nullptr;
    QList<TableItem> m_tableItems;
    SegmentedControl* m_segments = nullptr;
    TabBar* m_tabBar = nullptr;
    PickerView* m_picker = nullptr;
    bool m_explicit = false;
    bool m_single = false;
};

// ----- the screen's parts (KeyNavigationParts.cpp)

struct Parts {
    QList<View*> walkable;  // lists, grids and tab strips, in reading order
    QList<View*> inputs;
    // The buttons of the screen's own that no list, grid, strip or bar holds
    // (a form's buttons and date pickers), in reading order: Tab stops after
    // the inputs.
    QList<View*> buttons;
    // The buttons of the navigation bar's title view (a drop-down standing
    // for the title): on a screen with inputs the bar is never Tab's, so
    // these follow the form's buttons.
    QList<View*> titleButtons;
    // The views that take the keyboard themselves (setKeyboardTaker).
    QList<View*> takers;
};

Parts partsOf(Window* window);

// In reading order: top to bottom, then left to right; buttons in a row
// may stand a pixel or so apart in height. By their tops, or by their
// middles (`middles`: a field and the button beside it, of other heights,
// stand in one row).
inline auto byPlace(qreal rowSlack, bool middles = false)
{
    return [rowSlack, middles](const View* a, const View* b) {
        const auto at = [middles](const View* view) {
            return view->convertPointToView(middles ? rectCenter(view->bounds()) : PointF(0, 0), nullptr);
        };
        const PointF pa = at(a);
        const PointF pb = at(b);
        return std::abs(pa.y() - pb.y()) > rowSlack ? pa.y() < pb.y() : pa.x() < pb.x();
    };
}

// The order of the stops on a screen without fields: each where it
// begins, a list or a bar at its top, but a button at the height of its
// middle, so that the buttons of one row (a chart's bar: its group button,
// its page arrows and its periods, each of another height) go left to
// right.
inline auto byBeginning()
{
    return [](const View* a, const View* b) {
        const auto at = [](const View* view) {
            const RectF bounds = view->bounds();
            const qreal y = dynamic_cast<const Control*>(view) ? bounds.height() / 2 : 0;
            return view->convertPointToView(PointF(0, y), nullptr);
        };
        const PointF pa = at(a);
        const PointF pb = at(b);
        return std::abs(pa.y() - pb.y()) > 1 ? pa.y() < pb.y() : pa.x() < pb.x();
    };
}

bool inScreen(const View* view, Window* window);
bool inScreenPastKeyboard(const View* view, Window* window);
int pickerComponent(PickerView* picker);

// ----- the choice and its ring (KeyNavigationRing.cpp)

void placeRing();
void choose(View* view, int item);
void keepCoveredChoice(bool covered = false);
void ringDefault(View* over, View* view, int item);
void chooseKept(const Kept& k, const ItemsOf& items);
void takeUpKeptChoice(Window* window);
void forgetKeptChoiceOfTop();
View* counterpartShown(View* chosen);
void ringEndedInput(View* input, Window* window);
void ringFieldToFill(Window* window);
void followTopScreen(Window* window);

// ----- the keys (KeyNavigationKeys.cpp)

bool allowed();
View* largest(Window* window, const Parts& parts, const std::function<bool(View*)>& takes);
View* largestList(Window* window, const Parts& parts);
View* walkedView(Window* window, const Parts& parts);
bool stepList(View* view, int step, bool toEnd = false);
bool ringWaitedEnd(View* list);
bool activateChoice();
QList<View*> tabStops(const Parts& parts, Window* window);
bool tabFromStop(const QList<View*>& stops, View* from, bool forward);

// ----- the buttons of a list's row (KeyNavigationRowButtons.cpp)

void keepChoiceInSight();
bool tabWithinRow(bool forward);
void backToRow();

// ----- a window above the screens (KeyNavigationScope.cpp)

const QPair<QPointer<Window>, Scope>* activeScope();

// ----- a drop-down list or menu open over a screen (KeyNavigationDropDown.cpp)

void shutByPressOutside(QObject* watched);

// A filter of keynav's on the application, made if need be and installed
// (again), so that it runs before every filter installed until now.
template <class Filter>
void putFirst(std::unique_ptr<QObject>& filter)
{
    if (!filter)
        filter = std::make_unique<Filter>();
    appevents::putInFront(filter.get());
}

// Such a filter off the application now, deleted later: a key may close
// what it serves (a button pressed, Escape) from inside it.
void takeOff(std::unique_ptr<QObject>& filter);

} // namespace keynav

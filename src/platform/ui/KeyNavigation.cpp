#include "platform/ui/KeyNavigation.h"

#include "platform/ui/AppEventWatch.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/FocusRing.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Overlays.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/PopupWindow.h"
#include "platform/ui/Responder.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextInputChain.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/ViewInternals.h"
#include "platform/ui/Window.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtGui/QAction>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QStyleHints>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QTextEdit>

#include <algorithm>
#include <cmath>
#include <memory>

namespace keynav {

namespace {

constexpr QColor kRingColor = focusring::kColor;
constexpr qreal kRingWidth = focusring::kWidth;

struct Marked {
    Role role = Role::None;
    std::shared_ptr<Items> items;  // null: the view's buttons
};

class Router;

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

    static Press of(const QMouseEvent& event) { return {event.timestamp(), event.globalPosition()}; }
    // `event` is a later press of the same double or triple click: within
    // the double-click interval and distance of this one.
    [[nodiscard]] bool follows(const QMouseEvent& event) const
    {
        const QStyleHints* hints = QGuiApplication::styleHints();
        const int distance = hints->mouseDoubleClickDistance();
        const QPointF moved = event.globalPosition() - at;
        return event.timestamp() > time && event.timestamp() - time < ulong(hints->mouseDoubleClickInterval())
            && std::abs(moved.x()) <= distance && std::abs(moved.y()) <= distance;
    }
};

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
};

State& navigationState()
{
    static State s;
    return s;
}

// ----- what the views are

// Whether a view belongs to a screen that another covers or is replacing:
// one that presents another over it, or one of a navigation stack that is
// not its top (a screen pushed over it, or popped and still sliding out).
// Such a screen takes no keys even where its views still show or a click
// would still reach them.
bool coveredScreen(const ViewController* screen)
{
    if (screen->presentedViewController())
        return true;
    const auto* stack = dynamic_cast<const NavigationController*>(screen->parentViewController());
    return stack && stack->topViewController() != screen;
}

// Whether a screen is still on its stack under another (or presents one):
// not one popped and still sliding out.
bool coveredOnItsStack(const ViewController* screen)
{
    if (screen->presentedViewController())
        return true;
    const auto* stack = dynamic_cast<const NavigationController*>(screen->parentViewController());
    return stack && stack->topViewController() != screen
        && stack->viewControllers().contains(const_cast<ViewController*>(screen));
}

// The screen a window shows on top: the presented one, or the top of a
// navigation stack, followed down from the window's root.
ViewController* topScreen(const Window* window)
{
    ViewController* screen = window ? window->rootViewController() : nullptr;
    while (screen) {
        if (ViewController* presented = screen->presentedViewController()) {
            screen = presented;
            continue;
        }
        auto* stack = dynamic_cast<NavigationController*>(screen);
        if (!stack || !stack->topViewController() || stack->topViewController() == screen)
            break;
        screen = stack->topViewController();
    }
    return screen;
}

// Tab goes on from the input edited last while the screen it was edited on
// stays on top; the screens the application keeps and shows again start
// from their first input on their next visit.
void rememberInput(View* input)
{
    navigationState().lastInput = input;
    navigationState().inputScreen = input ? topScreen(input->window()) : nullptr;
}

bool inCoveredScreen(const View* view)
{
    for (const View* v = view; v; v = v->superview()) {
        if (const ViewController* screen = v->viewController(); screen && coveredScreen(screen))
            return true;
    }
    return false;
}

bool isShown(const View* view)
{
    return view && TextInputChain::isShownAndTouchable(view) && view->window() && !view->window()->isHidden();
}

bool isTextInput(View* view)
{
    return TextInputChain::takesText(view);
}

// The navigation bar and the tool bars: rows of buttons that Tab reaches
// (the arrows walk them once chosen), never the screen's list by default.
bool isBar(const View* view)
{
    return dynamic_cast<const NavigationBar*>(view) || dynamic_cast<const Toolbar*>(view);
}

Role builtInRole(const View* view)
{
    if (dynamic_cast<const TableView*>(view) || dynamic_cast<const PickerView*>(view))
        return Role::List;
    if (dynamic_cast<const SegmentedControl*>(view) || dynamic_cast<const TabBar*>(view))
        return Role::Tabs;
    if (isBar(view))
        return Role::Grid;
    return Role::None;
}

// The window that takes the keys: the newest pop-up's (an alert, an action
// sheet: the arrows walk its buttons), else the key window.
Window* keyScreenWindow()
{
    const QList<PopupWindow*> popups = PopupWindow::openPopups();
    if (!popups.isEmpty())
        return popups.last()->isHidden() ? nullptr : popups.last();
    Window* window = Window::keyWindow();
    if (!window || window->isHidden() || window->windowLevel() >= Window::kLevelAlert)
        return nullptr;
    return window;
}

// The rectangle of a view on screen, in window coordinates, cut by its
// superviews.
RectF visibleRect(const View* view)
{
    RectF rect = view->convertRectToView(view->bounds(), nullptr);
    for (const View* up = view->superview(); up; up = up->superview())
        rect = rect.intersected(up->convertRectToView(up->bounds(), nullptr));
    return rect;
}

qreal area(const RectF& r)
{
    return r.isEmpty() ? 0 : r.width() * r.height();
}

// The shown, enabled buttons under a view, in reading order.
QList<Button*> buttonsOf(View* container)
{
    QList<Button*> buttons;
    std::function<void(View*)> walk = [&](View* view) {
        for (View* child : view->subviews()) {
            if (!TextInputChain::showsAndTakesTouches(child) || child == navigationState().ring)
                continue;
            if (auto* button = dynamic_cast<Button*>(child); button && button->isEnabled()) {
                buttons.append(button);
                continue;
            }
            walk(child);
        }
    };
    walk(container);
    auto origin = [container](const View* v) { return v->convertPointToView(PointF(0, 0), container); };
    std::stable_sort(buttons.begin(), buttons.end(), [&](const View* a, const View* b) {
        const PointF pa = origin(a);
        const PointF pb = origin(b);
        return std::abs(pa.y() - pb.y()) > 1 ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    return buttons;
}

const QString kTitleHeaderName = QStringLiteral("qnv-title-header");

// A table's items: the section headers that take taps (an accordion
// menu's, which open and close their sections; not the plain titles, nor a
// header that is a tab strip of its own), then each section's rows, in
// order.
struct TableItem {
    int section;
    int row;  // -1: the section's header
};

QList<TableItem> tableItems(const TableView* table)
{
    QList<TableItem> items;
    for (int s = 0; s < table->numberOfSections(); ++s) {
        const View* header = table->headerViewForSection(s);
        if (header && !header->isHidden() && header->isUserInteractionEnabled()
            && header->objectName() != kTitleHeaderName && header->frame().height() > 0
            && roleOf(header) != Role::Tabs)
            items.append({s, -1});
        for (int r = 0; r < table->numberOfRowsInSection(s); ++r)
            items.append({s, r});
    }
    return items;
}

RectF tableItemRect(const TableView* table, const TableItem& item)
{
    if (item.row >= 0)
        return table->rectForRowAtIndexPath(IndexPath{item.section, item.row});
    const View* header = table->headerViewForSection(item.section);
    return header ? header->frame() : RectF();
}

// Brings a rectangle of a view into the scroll views around it.
void revealRect(View* view, const RectF& rect)
{
    for (View* up = view->superview(); up; up = up->superview()) {
        auto* scroll = dynamic_cast<ScrollView*>(up);
        if (!scroll)
            continue;
        const RectF inScroll = view->convertRectToView(rect, scroll);
        const RectF shown = scroll->bounds();
        if (shown.contains(inScroll))
            continue;
        if (scroll->isPagingEnabled() && shown.width() > 0) {
            // Whole pages: the page that holds the item's middle.
            const qreal page = std::floor(rectCenter(inScroll).x() / shown.width());
            scroll->setContentOffset(PointF(page * shown.width(), scroll->contentOffset().y()), false);
        } else {
            scroll->scrollRectToVisible(inScroll, false);
        }
    }
}

// A form's own control that Tab stops at, as one item: a button, a date
// picker (chosen, it takes the arrows itself) or a switch (Enter or Space
// toggles it, as a tap does).
Control* formStop(View* view)
{
    if (dynamic_cast<Button*>(view) || dynamic_cast<DatePicker*>(view) || dynamic_cast<Switch*>(view))
        return dynamic_cast<Control*>(view);
    return nullptr;
}

// What the arrows see of a view: its items, uniformly.
class ItemsOf {
public:
    explicit ItemsOf(View* view) : m_view(view)
    {
        const Marked marked = navigationState().marked.value(view);
        m_explicit = marked.role != Role::None;
        m_items = marked.items;
        if (!m_items && (m_explicit || isBar(view)))
            m_buttons = buttonsOf(view);
        m_explicit = m_explicit || isBar(view);
        m_table = dynamic_cast<TableView*>(view);
        if (m_table && !m_explicit)
            m_tableItems = tableItems(m_table);
        m_segments = dynamic_cast<SegmentedControl*>(view);
        m_tabBar = dynamic_cast<TabBar*>(view);
        m_picker = dynamic_cast<PickerView*>(view);
        // A form's control chosen by Tab (a button, a date picker, a switch,
        // an alert's control), a form's row that leads on, or a field whose
        // editing ended while the keys were in it: itself the one item.
        m_single = !m_explicit && !m_table && !m_segments && !m_tabBar && !m_picker
            && (dynamic_cast<Control*>(view) != nullptr || dynamic_cast<TableViewCell*>(view) != nullptr
                || isTextInput(view));
    }

    [[nodiscard]] PickerView* picker() const { return m_explicit ? nullptr : m_picker; }

    // The item a button of the view is (a grid of buttons, or a control
    // that is its own one item); -1 for none.
    [[nodiscard]] int indexOf(const View* button) const
    {
        if (m_single)
            return button == m_view ? 0 : -1;
        return m_items ? -1 : int(m_buttons.indexOf(button));
    }

    [[nodiscard]] int count() const
    {
        if (m_items)
            return m_items->count ? m_items->count() : 0;
        if (m_explicit)
            return int(m_buttons.size());
        if (m_table)
            return int(m_tableItems.size());
        if (m_segments)
            return m_segments->numberOfSegments();
        if (m_tabBar)
            return int(m_tabBar->items().size());
        if (m_picker)
            return m_picker->numberOfRowsInComponent(0);
        return m_single ? 1 : 0;
    }

    [[nodiscard]] RectF rect(int i) const
    {
        if (m_items)
            return m_items->rect ? m_items->rect(i) : RectF();
        if (m_explicit) {
            const Button* b = m_buttons.value(i);
            return b ? b->convertRectToView(b->bounds(), m_view) : RectF();
        }
        if (m_table)
            return i >= 0 && i < m_tableItems.size() ? tableItemRect(m_table, m_tableItems.at(i)) : RectF();
        if (m_segments) {
            const qreal w = m_segments->bounds().width() / qMax(1, m_segments->numberOfSegments());
            return RectF(w * i, 0, w, m_segments->bounds().height());
        }
        if (m_tabBar) {
            const Button* b = m_tabBar->buttonForItem(m_tabBar->items().value(i));
            return b ? b->convertRectToView(b->bounds(), m_view) : RectF();
        }
        return m_single && i == 0 ? m_view->bounds() : RectF();
    }

    [[nodiscard]] int current() const
    {
        if (m_items)
            return m_items->current ? m_items->current() : -1;
        if (m_explicit) {
            for (int i = 0; i < m_buttons.size(); ++i) {
                if (m_buttons.at(i)->isSelected())
                    return i;
            }
            return -1;
        }
        if (m_segments)
            return m_segments->selectedSegmentIndex();
        if (m_tabBar)
            return int(m_tabBar->items().indexOf(m_tabBar->selectedItem()));
        if (m_picker)
            return m_picker->selectedRowInComponent(0);
        return -1;
    }

    void reveal(int i) const
    {
        if (m_items && m_items->reveal) {
            m_items->reveal(i);
            return;
        }
        if (m_table && !m_explicit) {
            const RectF r = rect(i);
            if (!r.isEmpty())
                m_table->scrollRectToVisible(r, false);
            revealRect(m_view, m_view->bounds());
            return;
        }
        const RectF r = rect(i);
        if (!r.isEmpty())
            revealRect(m_view, r);
    }

    // The first item whose middle is on screen.
    [[nodiscard]] int firstVisible() const
    {
        const RectF shown = visibleRect(m_view);
        const int n = count();
        for (int i = 0; i < n; ++i) {
            const PointF middle = m_view->convertPointToView(rectCenter(rect(i)), nullptr);
            if (shown.contains(middle))
                return i;
        }
        return n > 0 ? 0 : -1;
    }

    void activate(int i) const
    {
        if (i < 0 || i >= count())
            return;
        reveal(i);
        if (m_items && m_items->activate) {
            m_items->activate(i);
            return;
        }
        // A row whose only control is a switch (a column shown or not):
        // the switch, which a tap at the row's middle would miss.
        if (Switch* toggle = rowSwitch(i)) {
            TouchTracker::tap(toggle, rectCenter(toggle->bounds()));
            return;
        }
        // The middle of the item's shown part: a row of a grid wider than
        // its window has its middle beyond the edge, where no tap lands.
        const RectF item = rect(i);
        const RectF shown = m_view->convertRectToView(item, nullptr).intersected(visibleRect(m_view));
        TouchTracker::tap(m_view, shown.isEmpty() ? rectCenter(item)
                                                  : m_view->convertPointFromView(rectCenter(shown), nullptr));
    }

private:
    // The one shown and enabled switch of a table row's cell, if it has
    // exactly one and no other control.
    [[nodiscard]] Switch* rowSwitch(int i) const
    {
        if (!m_table || m_explicit || i < 0 || i >= m_tableItems.size() || m_tableItems.at(i).row < 0)
            return nullptr;
        const TableItem& item = m_tableItems.at(i);
        TableViewCell* cell = m_table->cellForRowAtIndexPath(IndexPath{item.section, item.row});
        if (!cell)
            return nullptr;
        QList<Control*> controls;
        QList<View*> pending{cell};
        while (!pending.isEmpty()) {
            View* view = pending.takeLast();
            if (auto* control = dynamic_cast<Control*>(view); control && view != cell) {
                if (!view->isHidden() && control->isEnabled())
                    controls.append(control);
                continue;
            }
            pending.append(view->subviews());
        }
        return controls.size() == 1 ? dynamic_cast<Switch*>(controls.first()) : nullptr;
    }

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

// ----- the screen's parts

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

// In reading order: top to bottom, then left to right; buttons in a row
// may stand a pixel or so apart in height. By their tops, or by their
// middles (`middles`: a field and the button beside it, of other heights,
// stand in one row).
auto byPlace(qreal rowSlack, bool middles = false)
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
auto byBeginning()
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

// ----- the ring

class Ring : public View {
public:
    Ring()
    {
        setBackgroundColor(Qt::transparent);
        setUserInteractionEnabled(false);
        layer().setBorderWidth(kRingWidth);
        layer().setBorderColor(kRingColor);
        layer().setCornerRadius(3);
    }
};

// The ring around a rectangle of a view, in front of the view's other subviews.
void showRing(View* host, const RectF& rect)
{
    State& s = navigationState();
    if (!s.ring)
        s.ring = new Ring();
    if (s.ring->superview() != host) {
        s.ring->removeFromSuperview();
        host->addSubview(s.ring);
    }
    s.ring->setFrame(rect.adjusted(1, 1, -1, -1));
    s.ring->setHidden(false);
    host->bringSubviewToFront(s.ring);
}

void placeRing()
{
    State& s = navigationState();
    View* view = s.view.data();
    // A picker of several columns: the ring marks the column the arrows turn.
    if (auto* picker = dynamic_cast<PickerView*>(view); picker && ItemsOf(view).picker()
        && picker->numberOfComponents() > 1) {
        if (QListWidget* list = picker->listForComponent(pickerComponent(picker))) {
            const QPoint at = list->mapTo(picker, QPoint(0, 0));
            showRing(view, RectF(at.x(), at.y(), list->width(), list->height()));
            return;
        }
    }
    if (!view || s.item < 0) {
        if (s.ring)
            s.ring->setHidden(true);
        return;
    }
    const ItemsOf items(view);
    if (s.item >= items.count() || items.picker()) {
        if (s.ring)
            s.ring->setHidden(true);
        return;
    }
    // An item a later sibling of its view covers (the tabs standing over
    // the strip that walks them) gets the ring in front of that sibling.
    View* host = view;
    RectF item = items.rect(s.item);
    if (View* up = view->superview()) {
        // Only what shows of the item within its view counts: ringed over
        // a later sibling, a row scrolled in part out of its list would
        // have its ring run on over what lies beyond the list (the keypad
        // under it). In its own view the ring is cut where the row is, and
        // moves with it as the list scrolls.
        const RectF inUp = view->convertRectToView(item.intersected(view->bounds()), up);
        const QList<View*> siblings = up->subviews();
        for (qsizetype i = siblings.indexOf(view) + 1; i < siblings.size(); ++i) {
            const View* over = siblings.at(i);
            if (over != s.ring && !over->isHidden() && over->alpha() >= 0.01 && over->frame().intersects(inUp)) {
                host = up;
                item = inUp;
                break;
            }
        }
        // A segment's ring goes round it, outside the control: within it,
        // over the chosen segment's tint, it hardly showed. Only as far as
        // the view holding it has room.
        if (dynamic_cast<SegmentedControl*>(view)) {
            if (host == view) {
                host = up;
                item = inUp;
            }
            const qreal out = kRingWidth + 1;
            item = item.adjusted(-out, -out, out, out).intersected(up->bounds());
        }
    }
    showRing(host, item);
}

void choose(View* view, int item)
{
    State& s = navigationState();
    s.view = view;
    s.item = item;
    s.rowList = nullptr;
    s.rowItem = -1;
    s.rowButton = -1;
    s.screen = view ? topScreen(view->window()) : nullptr;
    placeRing();
}

// A pop-up (an alert, a sheet) shows over the window of the view.
bool underPopup(const View* view)
{
    const QList<PopupWindow*> popups = PopupWindow::openPopups();
    return !popups.isEmpty() && view->window() != popups.last();
}

// The choice of a screen that another or a pop-up now covers is kept for
// its return; not one on the navigation bar, which the screens share. A
// view that took the keyboard itself is chosen without an item.
void keepCoveredChoice(bool covered = false)
{
    State& s = navigationState();
    ViewController* screen = s.screen.data();
    covered = covered || (screen && (coveredOnItsStack(screen) || underPopup(s.view)));
    if (!s.view || (s.item < 0 && !s.takers.contains(s.view)) || !screen || isBar(s.view) || !covered)
        return;
    s.kept.removeIf([screen](const Kept& k) { return k.screen == screen; });
    s.kept.append({screen, s.view, s.item, s.rowList, s.rowItem, s.rowButton});
}

// The item Enter presses in a pop-up or a window above the screens (in
// `over`), ringed as it shows: the choice on the screen under it is kept
// for its return. Not where a field is shown: it keeps Enter, and Tab
// begins there.
void ringDefault(View* over, View* view, int item)
{
    if (!over || !view || item < 0)
        return;
    QList<View*> pending{over};
    while (!pending.isEmpty()) {
        View* each = pending.takeLast();
        if (isTextInput(each) && !each->isHidden())
            return;
        pending.append(each->subviews());
    }
    keepCoveredChoice(true);
    choose(view, item);
}

// A kept choice taken up again: its item brought into view and ringed.
void chooseKept(const Kept& k, const ItemsOf& items)
{
    if (k.item >= 0)
        items.reveal(k.item);
    choose(k.view, k.item);
    State& s = navigationState();
    s.rowList = k.rowList;
    s.rowItem = k.rowList ? k.rowItem : -1;
    s.rowButton = k.rowList ? k.rowButton : -1;
}

// Back on a screen whose choice was kept (nothing chosen since): the ring
// is on the item chosen before, and the arrows go on from it.
void takeUpKeptChoice(Window* window)
{
    State& s = navigationState();
    s.kept.removeIf([](const Kept& k) { return !k.screen || !k.view; });
    if (s.view || !window)
        return;
    ViewController* top = topScreen(window);
    for (qsizetype i = 0; i < s.kept.size(); ++i) {
        const Kept k = s.kept.at(i);
        if (k.screen != top || !inScreen(k.view, window))
            continue;
        // A view that takes the keyboard itself has it again where it was
        // (a page, on the link it had ringed), or nothing is chosen.
        if (s.takers.contains(k.view)) {
            s.kept.removeAt(i);
            choose(k.view, -1);
            const auto takeBack = s.takeBack.value(k.view);
            if (!takeBack || !takeBack())
                clearSelection();
            return;
        }
        // A list whose rows are still to come (asked again as its screen
        // came back) keeps the choice for them.
        const ItemsOf items(k.view);
        if (items.count() == 0)
            return;
        s.kept.removeAt(i);
        if (k.item < items.count())
            chooseKept(k, items);
        return;
    }
}

// A click on a screen makes it start afresh: it forgets the choice kept
// for its return.
void forgetKeptChoiceOfTop()
{
    State& s = navigationState();
    if (ViewController* top = topScreen(Window::keyWindow()))
        s.kept.removeIf([top](const Kept& k) { return k.screen == top; });
}

// The button that stands for a chosen one the turn of the interface hid:
// the one of its tag and title, on screen, under the counterpart of a view
// that holds it (the same period in the other layout's bar).
View* counterpartShown(View* chosen)
{
    const auto* button = dynamic_cast<const Button*>(chosen);
    if (!button)
        return nullptr;
    for (const auto& [one, other] : std::as_const(navigationState().counterparts)) {
        View* to = nullptr;
        if (one && other && button->isDescendantOfView(one))
            to = other;
        else if (one && other && button->isDescendantOfView(other))
            to = one;
        if (!to)
            continue;
        for (Button* each : buttonsOf(to)) {
            if (each->tag() == button->tag() && each->currentTitle() == button->currentTitle()
                && inScreen(each, each->window()))
                return each;
        }
    }
    return nullptr;
}

// ----- the keys

// The date picker Tab chose, while it shows: it takes the arrows.
DatePicker* chosenDatePicker(Window* window)
{
    auto* date = dynamic_cast<DatePicker*>(navigationState().view.data());
    return date && inScreen(date, window) ? date : nullptr;
}

bool allowed()
{
    const State& s = navigationState();
    return !s.allowed || s.allowed();
}

// A field the keys were in, no longer edited, ringed as a stop: Tab goes on
// from it, typing goes into it, Space (and Enter, where no form takes it)
// edits it again. Not while another input is edited, nor once its screen
// is covered.
void ringEndedInput(View* input, Window* window)
{
    State& s = navigationState();
    auto* edited = dynamic_cast<View*>(Responder::firstResponder());
    if (!input || !allowed() || input->isFirstResponder() || (edited && isTextInput(edited))
        || !inScreen(input, window) || topScreen(window) != s.inputScreen)
        return;
    choose(input, 0);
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

// A step along a list (Up -1, Down +1), or to its end that way (Home,
// End: its first or last item; a picker's first or last row, turned to).
bool stepList(View* view, int step, bool toEnd = false)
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
    items.activate(s.item);
    // A tap that opened another screen leaves no ring behind (on a view the
    // screens share, the navigation bar's button that opened it, it would
    // show over the new screen); the screen it came from keeps its choice.
    // A choice the tap made elsewhere stays (a pop-up's button that closed
    // it gave the screen under it its choice back).
    if (s.view == view && topScreen(view->window()) != before) {
        keepCoveredChoice();
        clearSelection();
    }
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

// ----- the buttons of a list's row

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
// click on it does: the keys after it go on into it, and the ring is off.
bool beginKeyedEditing(View* input)
{
    if (!input->isFirstResponder() && !input->becomeFirstResponder())
        return false;
    rememberInput(input);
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

// A character typed, or a paste, while no input has the desktop's focus:
// into the input being edited, else into the window's only input, which
// begins editing (a paste is the input's own, from the clipboard). A pop-up
// (an alert up over the screen) keeps the keys: nothing opens under it to
// take them.
bool typeIntoInput(Window* window, const QKeyEvent* key)
{
    static bool handingOn = false;
    const QString text = key->text();
    const bool paste = key->matches(QKeySequence::Paste);
    const bool command = key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier);
    if (handingOn || (!paste && (command || text.isEmpty() || !text.at(0).isPrint())))
        return false;
    const Parts parts = partsOf(window);
    const bool popup = dynamic_cast<PopupWindow*>(window) != nullptr;
    auto* input = dynamic_cast<View*>(Responder::firstResponder());
    if (!input || !isTextInput(input) || !parts.inputs.contains(input)) {
        View* ringed = navigationState().view.data();
        if (ringed && isTextInput(ringed) && parts.inputs.contains(ringed)) {
            input = ringed;
        } else if (parts.inputs.isEmpty() && !popup && !paste && navigationState().typingTarget
            && navigationState().typingTarget()) {
            // The screen it opened may still be sliding in: the choice on
            // the one it covers is kept for its return now, before the
            // typing takes it away.
            keepCoveredChoice();
            const Parts opened = partsOf(keyScreenWindow());
            if (opened.inputs.size() != 1)
                return false;
            input = opened.inputs.first();
        } else if (parts.inputs.size() == 1) {
            input = parts.inputs.first();
        } else {
            return false;
        }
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

// A choice made on a screen that is no longer on top is kept for its
// return; a screen back on top takes up the choice kept for it.
void followTopScreen(Window* window)
{
    State& s = navigationState();
    if ((s.view || s.item >= 0) && topScreen(window) != s.screen) {
        keepCoveredChoice();
        clearSelection();
    }
    takeUpKeptChoice(window);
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
        if (!view)
            return false;
        const int step = key->key() == Qt::Key_Up ? -1 : 1;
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
        return typeIntoInput(window, key);
    }
}

// ----- a window above the screens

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

// ----- a drop-down list or menu open over a screen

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
void takeOff(std::unique_ptr<QObject>& filter)
{
    if (!filter)
        return;
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(filter.get());
    filter.release()->deleteLater();
}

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
            if (enter && widget && s.host && widget->window() == s.host.data() && !key->isAutoRepeat()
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

} // namespace

void setRole(View* view, Role role)
{
    setItems(view, role, Items{});
}

void setItems(View* view, Role role, Items items)
{
    if (!view)
        return;
    State& s = navigationState();
    const bool known = s.marked.contains(view);
    Marked marked;
    marked.role = role;
    if (items.count && items.rect)
        marked.items = std::make_shared<Items>(std::move(items));
    s.marked.insert(view, marked);
    if (!known)
        QObject::connect(view, &QObject::destroyed, [view] { navigationState().marked.remove(view); });
}

void setTabStop(View* button, bool stop)
{
    if (!button)
        return;
    // A view marked as walked by nothing holds no Tab stop.
    if (!stop)
        setRole(button, Role::None);
    else if (roleOf(button) == Role::None)
        navigationState().marked.remove(button);
    if (!stop && navigationState().view == button)
        clearSelection();
}

void setKeyboardTaker(View* view, std::function<bool(bool forward)> take, std::function<bool(bool forward)> givenBack,
                      std::function<bool()> takeBack)
{
    if (!view)
        return;
    State& s = navigationState();
    const bool known = s.takers.contains(view);
    s.takers.insert(view, std::move(take));
    if (givenBack)
        s.givenBack.insert(view, std::move(givenBack));
    else
        s.givenBack.remove(view);
    if (takeBack)
        s.takeBack.insert(view, std::move(takeBack));
    else
        s.takeBack.remove(view);
    if (!known) {
        QObject::connect(view, &QObject::destroyed, [view] {
            navigationState().takers.remove(view);
            navigationState().givenBack.remove(view);
            navigationState().takeBack.remove(view);
        });
    }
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

void setAmongInputs(View* view)
{
    if (!view || navigationState().amongInputs.contains(view))
        return;
    navigationState().amongInputs.insert(view);
    QObject::connect(view, &QObject::destroyed, [view] { navigationState().amongInputs.remove(view); });
}

void setAfterForm(View* panel)
{
    if (!panel || navigationState().afterForm.contains(panel))
        return;
    navigationState().afterForm.insert(panel);
    QObject::connect(panel, &QObject::destroyed, [panel] { navigationState().afterForm.remove(panel); });
}

Role roleOf(const View* view)
{
    if (!view)
        return Role::None;
    const State& s = navigationState();
    const auto it = s.marked.constFind(view);
    if (it != s.marked.constEnd())
        return it->role;
    return builtInRole(view);
}

void select(View* view, int item)
{
    choose(view, item);
}

void select(View* view, const View* button)
{
    const int item = view ? ItemsOf(view).indexOf(button) : -1;
    if (item >= 0)
        choose(view, item);
}

void markDefault(View* view, View* button)
{
    if (view && button)
        ringDefault(view, view, ItemsOf(view).indexOf(button));
}

void overlayGone(View* overlay)
{
    State& s = navigationState();
    if (s.view && overlay && (s.view == overlay || s.view->isDescendantOfView(overlay)))
        clearSelection();
    Window* window = keyScreenWindow();
    topScreenChanged(window);
    // Answered by a key with nothing chosen under it (Return confirmed the
    // form from its last field, whose editing ended): the ring goes back
    // to that field, so the keys go on where they were.
    if (!s.view && !s.clicked && window && PopupWindow::openPopups().isEmpty())
        ringEndedInput(s.lastInput, window);
}

bool hasSelection()
{
    const State& s = navigationState();
    View* view = s.view.data();
    // Keys refused (a launch screen on top): what is ringed takes no Enter
    // from here, the pop-up over it takes its own.
    if (!view || s.item < 0 || !allowed() || !inScreen(view, keyScreenWindow()))
        return false;
    return s.item < ItemsOf(view).count();
}

View* selectedView()
{
    return navigationState().view.data();
}

int selectedItem()
{
    return navigationState().view ? navigationState().item : -1;
}

void clearSelection()
{
    State& s = navigationState();
    s.view = nullptr;
    s.item = -1;
    s.rowList = nullptr;
    s.rowItem = -1;
    s.rowButton = -1;
    if (s.ring)
        s.ring->setHidden(true);
}

void itemsChanged(View* view)
{
    State& s = navigationState();
    if (s.endsWaiting && view && (view == s.endsWaiting || view->isDescendantOfView(s.endsWaiting))
        && ringWaitedEnd(s.endsWaiting))
        return;
    // The rows a kept choice waited for (a list built again as its screen
    // came back, or a table that put a header built again in place): the
    // ring goes on its item, unless a pop-up still has the keys (the next
    // key after it takes the choice up).
    if (!s.view && view && allowed() && PopupWindow::openPopups().isEmpty()) {
        const bool waited = std::any_of(s.kept.cbegin(), s.kept.cend(), [view](const Kept& k) {
            return k.view
                && (k.view == view || view->isDescendantOfView(k.view) || k.view->isDescendantOfView(view));
        });
        if (waited)
            takeUpKeptChoice(view->window());
        return;
    }
    // A table reloaded inside the chosen view (the two tables of a list
    // that walks whole rows) changed that view's items.
    if (!view || !s.view || s.item < 0 || (s.view != view && !view->isDescendantOfView(s.view)))
        return;
    view = s.view;
    if (s.item >= ItemsOf(view).count())
        clearSelection();
    else
        placeRing();
}

void handOver(View* from, View* to)
{
    State& s = navigationState();
    if (!from || !to || from == to)
        return;
    // The choice on the old view, its screen on top, waits for the new
    // one's items as a kept choice does.
    if (s.view == from && s.item >= 0 && s.screen) {
        s.kept.removeIf([&s](const Kept& k) { return k.screen == s.screen; });
        s.kept.append({s.screen, to, s.item, {}, -1, -1});
        clearSelection();
    }
    for (Kept& k : s.kept) {
        if (k.view == from)
            k.view = to;
    }
}

void inputEnded(View* input)
{
    State& s = navigationState();
    if (!input || s.clicked || !isTextInput(input))
        return;
    rememberInput(input);
    ringEndedInput(input, input->window());
}

void forgetScreen(const ViewController* screen)
{
    navigationState().kept.removeIf([screen](const Kept& k) { return k.screen == screen; });
}

void topScreenChanged(Window* window)
{
    const State& s = navigationState();
    // While a pop-up is up (the alert whose answer took the screen away,
    // still going) the keys are its own: the next key after it takes the
    // choice up, as before.
    if (!window || !allowed() || !PopupWindow::openPopups().isEmpty()
        || (s.view && s.view->window() && s.view->window() != window))
        return;
    followTopScreen(window);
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

void interfaceTurning(bool toLandscape)
{
    State& s = navigationState();
    if (!toLandscape)
        return;
    s.portrait = {s.screen, s.view, s.item, s.rowList, s.rowItem, s.rowButton};
    s.portraitOffsets.clear();
    for (View* up = s.rowList ? s.rowList.data() : s.view.data(); up; up = up->superview()) {
        if (auto* scroll = dynamic_cast<ScrollView*>(up))
            s.portraitOffsets.append({scroll, scroll->contentOffset()});
    }
}

void interfaceTurned(bool landscape)
{
    State& s = navigationState();
    if (landscape) {
        keepChoiceInSight();
        return;
    }
    const Kept k = std::exchange(s.portrait, Kept{});
    const auto offsets = std::exchange(s.portraitOffsets, {});
    // Turned back with the choice it had: the lists stand where they stood,
    // which showed it.
    const bool unmoved = k.rowList ? s.rowList == k.rowList && s.rowItem == k.rowItem
                                   : s.view && s.view == k.view && s.item == k.item;
    if (unmoved) {
        for (const auto& [scroll, offset] : offsets) {
            if (scroll)
                scroll->setContentOffset(offset, false);
        }
    }
    keepChoiceInSight();
    // A choice made in landscape that still shows stays; one the turn hid
    // goes to what stands for it in portrait.
    if (s.view && inScreen(s.view, s.view->window()))
        return;
    // The field being edited wears the ring: Tab or a click in landscape
    // took the keys there, and a ring taken up besides would be a second.
    if (auto* input = dynamic_cast<View*>(Responder::firstResponder()); input && isTextInput(input) && isShown(input))
        return;
    if (View* standIn = counterpartShown(s.view)) {
        choose(standIn, 0);
        return;
    }
    // The choice from before the turn, where it still shows: not a button
    // that what was done in landscape scrolled out of its strip; a list's
    // item is brought into view, as back on a screen.
    if (!k.view || !inScreen(k.view, k.view->window()) || k.screen != topScreen(k.view->window()))
        return;
    const ItemsOf items(k.view);
    if (k.item < items.count())
        chooseKept(k, items);
}

void setCounterparts(View* one, View* other)
{
    State& s = navigationState();
    s.counterparts.removeIf([](const auto& pair) { return !pair.first || !pair.second; });
    if (one && other)
        s.counterparts.append(qMakePair(QPointer<View>(one), QPointer<View>(other)));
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

View* ring()
{
    return navigationState().ring.data();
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

// keynav: the one handler's state, what the views on screen are to the
// keys, and the marks the screens put on their views.

#include "platform/ui/KeyNavigationInternals.h"

#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/PopupWindow.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextInputChain.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/ViewInternals.h"

#include <algorithm>

namespace keynav {

State& navigationState()
{
    static State s;
    return s;
}

namespace {

const QString kTitleHeaderName = QStringLiteral("qnv-title-header");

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

} // namespace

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
    State& s = navigationState();
    s.lastInput = input;
    s.inputScreen = input ? topScreen(input->window()) : nullptr;
    // Being edited, it wears the edit frame: no ring waits for it.
    if (input && input == s.toFill)
        s.toFill = nullptr;
    s.kept.removeIf([input](const Kept& k) { return input && k.view == input; });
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

ItemsOf::ItemsOf(View* view) : m_view(view)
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

int ItemsOf::indexOf(const View* button) const
{
    if (m_single)
        return button == m_view ? 0 : -1;
    return m_items ? -1 : int(m_buttons.indexOf(button));
}

int ItemsOf::count() const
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

RectF ItemsOf::rect(int i) const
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

int ItemsOf::current() const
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

void ItemsOf::reveal(int i) const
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

int ItemsOf::firstVisible() const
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

void ItemsOf::activate(int i) const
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

Switch* ItemsOf::rowSwitch(int i) const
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

} // namespace keynav

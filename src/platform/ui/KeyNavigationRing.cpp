// keynav: the choice the keys made and the ring that marks it, the choice a
// screen keeps while another covers it, and the choice across a turn of the
// interface.

#include "platform/ui/KeyNavigationInternals.h"

#include "platform/ui/Button.h"
#include "platform/ui/FocusRing.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/PopupWindow.h"
#include "platform/ui/Responder.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TextInputChain.h"

#include <QtWidgets/QListWidget>

#include <algorithm>

namespace keynav {

namespace {

constexpr QColor kRingColor = focusring::kColor;
constexpr qreal kRingWidth = focusring::kWidth;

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

// A field is being edited, and shows.
bool editedAndShown()
{
    auto* input = dynamic_cast<View*>(Responder::firstResponder());
    return input && isTextInput(input) && isShown(input);
}

// A pop-up (an alert, a sheet) shows over the window of the view.
bool underPopup(const View* view)
{
    const QList<PopupWindow*> popups = PopupWindow::openPopups();
    return !popups.isEmpty() && view->window() != popups.last();
}

} // namespace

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
    if (view != s.toFill)
        s.toFill = nullptr;
    s.view = view;
    s.item = item;
    s.rowList = nullptr;
    s.rowItem = -1;
    s.rowButton = -1;
    s.screen = view ? topScreen(view->window()) : nullptr;
    placeRing();
}

// The choice of a screen that another or a pop-up now covers is kept for
// its return; not one on the navigation bar, which the screens share. A
// view that took the keyboard itself is chosen without an item.
void keepCoveredChoice(bool covered)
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
    // A field the screen began editing as it came back (the search's code
    // field, its keypad up) wears the one ring: the choice kept gives way.
    if (auto* edited = dynamic_cast<View*>(Responder::firstResponder());
        edited && isTextInput(edited) && inScreen(edited, window)) {
        s.kept.removeIf([top](const Kept& k) { return k.screen == top; });
        return;
    }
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
    if (const auto standIn = navigationState().standIns.value(chosen)) {
        View* shown = standIn();
        return shown && inScreen(shown, shown->window()) ? shown : nullptr;
    }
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

// A form the keys opened (Enter on a menu row) rings its first field to
// fill, as the one typing goes into, once it stands in place (it may still
// be sliding in: the ring waits for it as a choice kept for the screen).
// Not when the screen began editing a field itself.
void ringFieldToFill(Window* window)
{
    State& s = navigationState();
    ViewController* top = topScreen(window);
    if (!top || !top->isViewLoaded())
        return;
    if (auto* edited = dynamic_cast<View*>(Responder::firstResponder()); edited && isTextInput(edited))
        return;
    View* field = TextInputChain::firstToFill(top->view());
    if (!field)
        return;
    s.kept.removeIf([top](const Kept& k) { return k.screen == top; });
    s.kept.append({top, field, 0, {}, -1, -1});
    s.toFill = field;
    // Tab begins at it, not after a field edited on an earlier visit.
    s.lastInput = nullptr;
    takeUpKeptChoice(window);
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
    s.toFill = nullptr;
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
        // A choice the turn hid (the page's bar under the landscape chart)
        // goes to what stands for it; turned back, the one from before
        // the turn is ringed again.
        if (s.view && !inScreen(s.view, s.view->window()) && !editedAndShown()) {
            if (View* standIn = counterpartShown(s.view))
                choose(standIn, 0);
        }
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
    if (editedAndShown())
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

void setStandIn(View* view, std::function<View*()> standIn)
{
    State& s = navigationState();
    if (!view)
        return;
    if (!s.standIns.contains(view))
        QObject::connect(view, &QObject::destroyed, [view] { navigationState().standIns.remove(view); });
    s.standIns.insert(view, std::move(standIn));
}

void setCounterparts(View* one, View* other)
{
    State& s = navigationState();
    s.counterparts.removeIf([](const auto& pair) { return !pair.first || !pair.second; });
    if (one && other)
        s.counterparts.append(qMakePair(QPointer<View>(one), QPointer<View>(other)));
}

View* ring()
{
    return navigationState().ring.data();
}

} // namespace keynav

#pragma once
// The desktop keyboard on every screen: one handler on the screen's desktop
// window takes the keys that nothing else took (a pop-up, an open list, the
// keypad, the text being edited and the forms' Enter come first) and gives
// them the meaning a desktop user expects:
//
// - Escape goes back: it taps the navigation bar's back button, or a shown
//   "返回" button (a screen with a back button of its own).
// - Up and Down walk the items of the screen's list (a table's rows, a
//   self-drawn list's rows), all four arrows walk a grid (the home screen's
//   icons); Left and Right switch the tabs of a tab strip (the next or
//   previous tab is tapped). A picker that opens makes its own list the
//   one the arrows walk while it is shown; a drop-down or menu takes every
//   key while it is shown (droppedDown). On a form, from
//   its button, switch or row the ring is on, Up and Down go to the nearest
//   one above or below.
// - Enter and Space tap the item the arrows chose, as a click on it would.
//   Enter does so even while a field is being edited, once the arrows have
//   chosen an item (a search result under the search field).
// - Tab and Shift+Tab begin editing the window's first or last text input
//   still empty (the first to fill), else its first or last; then they go
//   through the inputs and the screen's own buttons, switches and date
//   pickers (a form's, also those it lays on a table's own view beside the
//   rows, and those in the rows of a table whose rows hold fields, with
//   such a table's rows that lead on (a disclosure mark) and hold no
//   control; not those of a list, grid, strip, bar or keypad) in their
//   order on the screen, top to bottom and left to right, the ring on the
//   one chosen, and round; one under the keyboard area counts (leaving the
//   field puts the keypad away). On a screen without inputs they move the arrows to the
//   next list, grid or tab strip that holds an item to ring (a bar
//   without buttons is passed by) or button, in their order on the
//   screen. A date picker chosen takes the arrows: Left and Right choose
//   the part, Up and Down turn it. From a ringed row of a list Tab goes
//   into the row's own buttons first (a branch's call button), Shift+Tab
//   back to the row, and the arrows go on from the row.
// - Shift+Left and Shift+Right move the columns of the screen's list that
//   scroll sideways (as a drag on them does), whatever plain Left and
//   Right do there.
// - PageUp and PageDown turn the pages of the chosen list, else of the
//   largest list on screen that is shown a page at a time, with no Tab
//   into it first; Home and End go to its first or last page and ring
//   its first or last item once that page is in (at once on a list that
//   is not paged, or on that page already): the same list the page keys
//   turn, wherever the ring is.
// - Typing a character (or pasting) while nothing is edited goes to the
//   screen's only text input (the code search field); on a screen without
//   inputs the application may open a screen that takes it
//   (setTypingTarget: the market screens open the code search). Not while
//   a pop-up is up: the alert keeps the keys (Enter and Escape act on it)
//   and nothing opens under it. A key sent to a widget under what is up
//   (the field edited before the alert came keeps the desktop's focus)
//   goes to the window instead: nothing under it takes it (Overlays.h);
//   but under notices only, the text being edited keeps what edits it
//   (all but Return, Enter, Escape, Tab, Up and Down), and with nothing
//   edited a character (a Space too) goes into the input it would go
//   into without them, which begins editing; nothing opens for it.
//
// The chosen item is marked by a ring around it; a click (not the second
// press of a double click, which does no more than its first, nor a right
// click, which opens the window's menu, nor one in that menu), typing or a
// new screen takes the ring away (also from a view the screens share, such
// as the navigation bar, once another screen is on top). A screen covered by
// another keeps its choice: back on top, the ring is where it was (a click
// on the screen makes it start afresh). Views are told apart by
// their role: tables are lists, segmented controls and tab bars are tab
// strips, a picker walks its rows; a view marks itself (setRole) when its
// buttons are a grid or a tab strip, or describes its items (setItems) when
// it draws them itself.
//
// Main thread only.

#include "platform/ui/Geometry.h"

#include <functional>

class QWidget;
class View;
class ViewController;
class Window;

namespace keynav {

enum class Role {
    None,  // not walked by the arrows (a table inside a list that has items of its own)
    List,  // Up/Down walk the items
    Grid,  // the four arrows walk the items by their places
    Tabs,  // Left/Right tap the next or previous tab
};

// The items of a view that draws them itself. Only count and rect are
// needed: an item is tapped in the middle of its rectangle unless
// `activate` does something else, and scrolled to with `reveal`.
struct Items {
    std::function<int()> count;
    std::function<RectF(int)> rect;       // in the view's own coordinates
    std::function<int()> current;         // the tab shown; -1 none
    std::function<void(int)> reveal;      // brings the item into view
    std::function<void(int)> activate;    // instead of a tap
    // Left (-1) and Right (+1) on a list whose columns scroll sideways:
    // the columns move by one; true when the list took the key. Shift+Left
    // and Shift+Right move them too, on a list chosen or not.
    std::function<bool(int)> sideways;
    // The plain arrows are the screen's tabs' (a quote list under its
    // categories): only Shift+Left and Shift+Right move the columns.
    bool sidewaysByShift = false;
    // PageUp (-1) and PageDown (+1) on a list shown a page at a time: the
    // previous or next page; true when the list took the key.
    std::function<bool(int)> page;
    // Home (-1) and End (+1) on such a list: its first or last page; true
    // when the list took the key, false when that page is shown already. A
    // list without it, or on that page, has Home and End ring its first or
    // last item.
    std::function<bool(int)> ends;
};

// The items are the view's buttons on screen, in reading order.
void setRole(View* view, Role role);
void setItems(View* view, Role role, Items items);
[[nodiscard]] Role roleOf(const View* view);
// Whether a form's button is a Tab stop now (it is unless told otherwise):
// a button with nothing to give for the moment (a price cell left empty)
// is passed by, though a click still reaches it.
void setTabStop(View* button, bool stop);
// A view that takes the desktop keyboard itself (a web page: Tab walks its
// links, the arrows scroll it, Enter follows the link it marks with its own
// ring): on a screen without inputs it is a Tab stop in its place among the
// lists and bars. Tab reaching it calls `take` (forward: from its first
// stop, else from its last), which answers false while the view cannot take
// the keys (it is passed by then). Escape stays the window's. A Tab that
// reaches the window while the view is chosen (one its own widgets gave
// back unused) goes first to `givenBack`, which answers true when the view
// kept it; a plain Space given back so is the view's still, never typing.
// Its screen covered (a screen opened over it, a pop-up) while it is chosen,
// it stays chosen for its return: back on top, `takeBack` gives it the keys
// again where they were (its own ring where it was), and answers false
// when it cannot take them (nothing is chosen then).
void setKeyboardTaker(View* view, std::function<bool(bool forward)> take,
                      std::function<bool(bool forward)> givenBack = {}, std::function<bool()> takeBack = {});
// Tab (or Shift+Tab) leaving such a view past its last (or first) stop: the
// screen's next stop after it; false when nothing took it.
bool tabFromTaker(View* view, bool forward);
// A form's button that stands among its fields (the one that sends the
// code to the mobile number above, for the field below; also one in a bar,
// the voice button beside a search field), or a tab strip that does (the
// kind of account above a login's fields), or a list, grid or bar (the
// results under a search field): Tab reaches it in its place between the
// fields, not after the last one (a strip, list or bar it passes by
// otherwise), the ring on its open tab or first item shown; Left and Right
// then switch a strip's tabs, the arrows walk a list.
void setAmongInputs(View* view);

// A panel beside a form's fields whose buttons are no stops between them
// (the five-level book beside an order form's fields): Tab reaches its
// buttons after the form's own fields and buttons, in reading order.
void setAfterForm(View* panel);

// Makes an item of a view the arrows' choice, marked by the ring (-1: the
// view takes the arrows, no item chosen yet). An open drop-down or menu
// calls this with its list.
void select(View* view, int item);
// A drop-down list or menu shown over a screen (a form's list of accounts,
// the K-line bar's 周期▲ menu, a title's list of pages), opened by the
// button `opener`: from now until dropDownGone, however it was opened, its
// keys come before any other taker's (the newest drop-down open has them).
// Its items are `list`'s (its rows or buttons): `current` is ringed from
// the start, Up and Down walk from the one ringed, Tab and Shift+Tab too,
// round; Return, Enter or Space chooses the one ringed (`pick`, else a tap
// on it); Escape calls `close`. No other key reaches what lies under it,
// the desktop window's own commands aside (its menu, its entries' chords:
// Ctrl+L). An alert or the window's menu over it keeps its own keys.
// Opened or gone on a click, the later clicks of that double or triple
// click go nowhere: they land on what the first put under the pointer (the
// list over its opener, the field the list covered), and a double click
// does what one click does.
// A left click outside `area` (the list when none is given) and the opener
// shuts it as Escape does, as on a desktop, and goes on to what it fell
// on. A field still being edited under it (the list opened on a click)
// shows neither its ring nor its caret while the list has the keys.
void droppedDown(View* list, int current, View* opener, std::function<void()> close,
                 std::function<void(int)> pick = {}, View* area = nullptr);
// The drop-down went (closed, or chosen from): gone with the ring still in
// it (a choice by the keys, Escape), it gives the ring back to its opener
// while that shows and is enabled, so Tab goes on from there as if the
// drop-down had stayed shut; a click has taken the ring away already. A
// field still being edited on its window (the list opened on a click)
// keeps the keys instead, with no ring.
void dropDownGone(View* list);
// The window turned: every drop-down open closes as Escape closes it (its
// `close`), newest first, the ring back on its opener; laid out for the
// other shape, it would hang away from what opened it.
void closeDropDowns();
// The interface turns to landscape or back. Turned back, a choice the
// portrait layout hides goes to the button that stands for it there
// (setCounterparts); else, where nothing shown is chosen and no field is
// being edited, the ring is again on what was chosen before the turn to
// landscape, where that still shows (not scrolled out of sight). After
// either turn the chosen item is scrolled into sight in the new layout (a
// row's own button ringed on the row's new cell); turned straight back,
// the lists around it stand where they stood.
void interfaceTurning(bool toLandscape);
void interfaceTurned(bool landscape);
// Two views that hold the same buttons in a screen's portrait and
// landscape layouts (the K-line page's period bar and the landscape
// chart's): a button chosen under one that a turn hid hands the ring to
// the button of its tag and title under the other.
void setCounterparts(View* one, View* other);
// What stands for `view` in the other layout, where it has no button of
// its tag and title (the page's 周期▲ switch: the landscape bar's button
// of the group it shows); asked as a turn ends that hid it.
void setStandIn(View* view, std::function<View*()> standIn);
// Makes one of a view's buttons the choice (a bar's button).
void select(View* view, const View* button);
// A pop-up shows with the button Enter presses (an alert's default
// button): the ring marks it from the start, and the arrows and Tab go on
// from it. Not in a pop-up that shows a text field. The choice on the
// screen under it is kept for when it goes (overlayGone).
void markDefault(View* view, View* button);
// A pop-up, or a window above the screens, went: a choice in it goes, and
// the screen on top has the choice it kept back.
void overlayGone(View* overlay);
// Whether the arrows chose an item that is on screen (Enter then taps it);
// never while the keys are refused (setEnabledCheck).
[[nodiscard]] bool hasSelection();
// The chosen view and item (tests and the ring).
[[nodiscard]] View* selectedView();
[[nodiscard]] int selectedItem();
void clearSelection();
// A view's items changed (a list reloaded): the ring follows its item, or
// goes when the item is gone.
void itemsChanged(View* view);

// Escape's back: taps the back button shown, if any; true when it did.
// The screen shown again has the ring on the item the arrows chose there
// before another screen covered it (the menu row that opened it).
bool goBack();
// A view built again in place of another (a list a screen makes afresh each
// time it shows, its rows asked for again): the choice made or kept on the
// old one goes to the new one, and the ring comes back on its item once the
// new one has its items.
void handOver(View* from, View* to);
// A text input being edited by the keys ended its editing by itself (a code
// field whose code is whole asks for the quote and puts the keyboard
// away): the ring stays on it, drawn round it, as a stop Tab goes on from;
// typing goes into it, Enter or Space edit it again (a form's own Enter,
// which submits it from outside its fields, comes first). Nothing after a
// click. The same field gets the ring back when a pop-up shown over it
// goes by a key with nothing chosen under it (a confirmation that Return
// in the field brought up, shut by Escape).
void inputEnded(View* input);
// A screen left its stack: a visit after this starts afresh.
void forgetScreen(const ViewController* screen);
// A stack's screen on top changed (a push or a pop came to its end): a
// choice on the screen covered is kept for its return, and a screen shown
// again, whatever took the other away (a form that leaves once its order
// is in, a click on the back button), has its ring back at once.
void topScreenChanged(Window* window);

// A window of the application's own above the screens (an alert that is
// not a pop-up) is the top scope while it is shown and key, before every
// other taker of keys: Tab, Shift+Tab and the arrows walk its controls in
// reading order, round from the last to the first, with the ring (a text
// field in it begins editing, and keeps its own arrows and Enter); Enter
// or Space presses the ringed control (Space turns a switch). `first` is
// ringed as the scope opens (unless the window shows a text field), so
// that one Enter presses it; Enter with none ringed rings it. Escape calls
// `close`. The window opens the scope when it shows and closes it when it
// hides (then overlayGone).
struct Scope {
    std::function<void()> close;
    std::function<View*()> first;
};
void openScope(Window* window, Scope scope);
void closeScope(Window* window);

// Puts the handler on the screen's desktop window (Screen does so when it
// makes the window). `allowed`, when set, may refuse the keys while the
// application is not ready for them (a launch screen on top).
void install(QWidget* host);
void setEnabledCheck(std::function<bool()> allowed);
// Called for a character typed on a screen without text inputs; true when
// it opened a screen whose only input then takes the character.
void setTypingTarget(std::function<bool()> open);

// The view that draws the ring (tests).
[[nodiscard]] View* ring();

// Tab (or Shift+Tab) in an input being edited: the next input, or the
// screen's next button after the last input; false when nothing took it.
bool tabFromInput(View* input, bool forward);
// Whether an input is the last of its screen's fields that Tab walks (Enter
// there confirms a form, as its submit button would).
[[nodiscard]] bool isLastInput(View* input);
// Whether a character typed now goes into an input under notices: only
// notices are up, and the screens' window under them has one it would go
// into (a Space typed there is text, not a press of the notice's button).
[[nodiscard]] bool typingGoesUnderNotices();

} // namespace keynav

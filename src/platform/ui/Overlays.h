#pragma once
// What stands over the screens: the alerts and action sheets (each in a
// pop-up window) and the application's own alerts, each a window at alert
// level that dims the screen and keeps every key and click while it is up.
//
// One is shown at a time, the newest. A window opened while another is up
// shows in its place, and the other waits, hidden (the screen is dimmed
// once), for its turn: when the one shown goes, the newest of those
// waiting shows again and takes the keys, with the button Return presses
// ringed again (its `shownAgain`). An owner may close its window shown or
// waiting, as it does when the state its alert told is over.
//
// A window that comes up (new, or again) by the work of a key takes no key
// that acts sent behind that one in the same turn of the event loop: it
// was pressed before the window was ever drawn
// (ScreenChange::holdKeysTypedAhead); its rise, where it has one, holds
// them longer. One that comes up by itself (not by the customer's key or
// click: a result, a refusal, a query's answer, a notice), new or again,
// takes no key that acts in its first half second on the application's
// clock (`unread`): a key the customer pressed on with, meant for what was
// there before, would answer it unseen.
//
// While a window is up, or a menu of the desktop is open over the window
// (the window's own menu, a calendar's pop-up), no key reaches what lies
// under it: whatever takes keys for a screen, a form, a list or a keypad
// asks `up()` first, whatever takes them for an alert asks `menuOpen()`,
// and a key sent to a widget under the window shown (the field edited
// before the alert came keeps the desktop's focus) goes to the desktop
// window instead (`covers`, keynav).
//
// A notice (an alert of a state the customer did not ask about, as a lost
// link) comes up at any moment, mid-word: while every window up is a
// notice, the text being edited under them keeps taking what is typed,
// and with none edited what is typed goes to the screens' window under
// them (keynav decides which keys: not those that act or walk the notice).
//
// Main thread only.

#include <QtCore/QList>

#include <functional>

class QObject;
class Window;

namespace overlays {

enum class Kind {
    Modal,   // keeps every key while it is up
    Notice,  // leaves what is typed to the text being edited under it
};

// `window` comes up over everything: it is shown and made key; the one
// shown until now waits.
void open(Window* window, std::function<void()> shownAgain = {}, Kind kind = Kind::Modal);
// `window` goes, shown or waiting (its owner hides it). When it was the one
// shown, the newest one waiting shows again; when none waits, the window
// that was key before the first came up takes the keys back.
void close(Window* window);
[[nodiscard]] bool isOpen(const Window* window);
// The window shown; nullptr when none is up.
[[nodiscard]] Window* shown();
// The windows up, oldest first: the one shown is the last.
[[nodiscard]] QList<Window*> windows();

// Whether the window shown came up by itself less than half a second ago:
// it takes no key that acts yet (ScreenChange holds them).
[[nodiscard]] bool unread();
// Whether a menu of the desktop is open over the window: it has the keys.
[[nodiscard]] bool menuOpen();
// Whether anything is up: a window, or a menu of the desktop.
[[nodiscard]] bool up();
// Whether windows are up and every one is a notice (no menu of the
// desktop open over them).
[[nodiscard]] bool onlyNoticesUp();
// The screens' window under what is up, which takes the keys back once
// it all goes: the one that had them before the first came up, unless it
// went meanwhile, else the topmost screen window shown; nullptr when none.
[[nodiscard]] Window* screensWindow();
// Whether a key sent to `receiver` would reach a widget that lies under
// the window shown (in a screen's window, the keyboard area, a window
// waiting its turn).
[[nodiscard]] bool covers(const QObject* receiver);

} // namespace overlays

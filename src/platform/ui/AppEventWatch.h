#pragma once
// Puts an event filter in front of every event of the application while a
// view or form wants keys wherever the focus is (a menu that closes on
// Escape, a form that confirms on Enter), and takes it away again.
//
// The filter installed last hears an event first. One filter stays in front
// of all the others, however late they come: the hold on the keys that act
// while a screen changes (ScreenChange), so that a key pressed before the
// new screen or alert showed reaches nothing, not even the alert's own
// keys. Every filter on the application is installed through here.
//
// Main thread only.

class QObject;

namespace appevents {

// Installs `filter` on the application (on) or removes it (off); `watching`
// remembers which, so a repeated call does nothing. Without an application
// object nothing happens and `watching` stays as it was.
void watch(QObject* filter, bool& watching, bool on);
// Installs `filter` (again) so that it hears the events before every filter
// installed until now, save the one held first.
void putInFront(QObject* filter);
// `filter` hears every event of the application first, from now on: it is
// installed again behind every putInFront.
void holdFirst(QObject* filter);

} // namespace appevents

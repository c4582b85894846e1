#pragma once
// Puts an event filter in front of every event of the application while a
// view or form wants keys wherever the focus is (a menu that closes on
// Escape, a form that confirms on Enter), and takes it away again.
//
// Main thread only.

class QObject;

namespace appevents {

// Installs `filter` on the application (on) or removes it (off); `watching`
// remembers which, so a repeated call does nothing. Without an application
// object nothing happens and `watching` stays as it was.
void watch(QObject* filter, bool& watching, bool on);

} // namespace appevents

#pragma once
// IdleTimer: the platform's automatic screen lock. Disabling it keeps the
// screen awake while the application runs; on the desktop that is an
// inhibition of the screen saver over the freedesktop D-Bus interface
// (org.freedesktop.ScreenSaver), asked for where a session bus answers.
// Without one the switch is only kept.
//
// Main thread only.

class IdleTimer {
public:
    // Whether the automatic lock is disabled (false at start).
    [[nodiscard]] static bool isDisabled();
    // Disabling takes an inhibition cookie; enabling gives it back.
    static void setDisabled(bool disabled);
    // Whether a screen-saver inhibition is held now.
    [[nodiscard]] static bool isInhibiting();
};

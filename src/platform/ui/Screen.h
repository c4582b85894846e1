#pragma once
// The phone's screen on the desktop: one desktop window, 320 points wide and
// 480 or 568 points tall, inside which every Window of the application is
// shown (ordered by window level) under and over a drawn status bar.
//
// Scaling: one point is one Qt device-independent pixel; the desktop scale
// comes from Qt's high-DPI scaling. applyScaleSetting(), called before the
// QApplication is created, turns the setting QNV_SCALE (default 1.5) into
// QT_SCALE_FACTOR unless that is already set, so every view, font and image
// of the screen scales together.
//
// Height: QNV_SCREEN_HEIGHT ("480" or "568", default 568), or setHeight()
// before the first window is built.
//
// Orientation follows the desktop window: wider than tall is landscape.
// Ctrl+L and the entry of the window's context menu (a right click, the
// menu key or Shift+F10) turn it
// (toggleOrientation). The application may add entries of its own to that
// menu (addWindowAction). The interface then turns with it when the screen on
// top (the root view controller of the top normal-level window, a
// navigation stack asking its top screen) autorotates and supports that
// orientation: the status bar takes the orientation, the windows take the
// landscape size (H x 320), and then the screen hears
// willRotateToInterfaceOrientation, willAnimateRotation... and
// didRotateFromInterfaceOrientation. So a screen that lays itself out when
// it hears of the turn sees the new interface bounds, and nothing resizes
// its views after it placed them. A
// screen that supports only portrait keeps its portrait layout, shown
// scaled down and centred in the landscape window (letterboxed; touches are
// mapped back). The check runs again whenever a navigation stack shows
// another screen. bounds() and applicationFrame() stay portrait, as the
// phone's did; interfaceBounds() follows the interface.
//
// Main thread only.

#include "platform/ui/Geometry.h"

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QString>

#include <functional>
#include <utility>

class QWidget;
class View;

class Screen {
public:
    static constexpr qreal kWidth = 320;

    static Screen& main();
    // Before the QApplication exists.
    static void applyScaleSetting();

    [[nodiscard]] RectF bounds() const { return RectF(0, 0, kWidth, m_height); }
    // The bounds of the interface in its orientation: (0, 0, H, 320) in
    // landscape.
    [[nodiscard]] RectF interfaceBounds() const;
    [[nodiscard]] bool isInterfaceLandscape() const;

    // ----- orientation
    // The desktop window is wider than tall.
    [[nodiscard]] bool isLandscapeWindow() const { return m_landscapeWindow; }
    // Gives the desktop window the landscape (or portrait) shape, then turns
    // the interface where the top screen lets it.
    void setLandscapeWindow(bool landscape);
    void toggleOrientation();
    // Turns the interface to the window's orientation, or back to portrait
    // when the top screen does not support that one.
    void attemptRotationToDeviceOrientation();
    // The interface is portrait inside a landscape window.
    [[nodiscard]] bool isLetterboxed() const;
    static constexpr double kRotationDuration = 0.3;
    // The bounds without the status bar when it is shown.
    [[nodiscard]] RectF applicationFrame() const;
    [[nodiscard]] qreal height() const { return m_height; }
    // 480 or 568; anything else is refused with a warning.
    bool setHeight(qreal height);
    // Device pixels per point of the desktop window.
    [[nodiscard]] qreal scale();

    // The desktop window that shows the screen; made on first use.
    [[nodiscard]] QWidget* hostWidget();
    void show();
    // Puts the windows in the order of their levels (later among equals:
    // the one made key or shown last on top).
    void restack();

    // Redraws the status bar and the window title after the application's
    // status bar or badge changed.
    void updateStatusBar();

    // An entry of the desktop window's context menu, after the built-in
    // ones; kept for desktop windows made later too. It opens a screen, so
    // it is greyed, and does nothing, while an alert or sheet is up
    // (overlays): the screen would open under it.
    void addWindowAction(const QString& title, std::function<void()> action);

    // Drops the desktop window and every window in it, and the added menu
    // entries (tests).
    void resetForTesting();

private:
    Screen();
    void applyHostSize();
    void resizeWindows(const RectF& from, const RectF& to);

    void installWindowAction(const QString& title, const std::function<void()>& action);

    QPointer<QWidget> m_host;
    QList<std::pair<QString, std::function<void()>>> m_windowActions;
    qreal m_height = 568;
    bool m_landscapeWindow = false;
};

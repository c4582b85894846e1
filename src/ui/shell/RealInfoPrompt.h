#pragma once
// RealInfoPrompt: the real-time commentary prompt that the chart views
// (GraphicViewBase) and the grid list (ScrollTableListViewBase) carry.
//
// On the engine's sixth refresh timer, while the launch announcements are
// over (isBulletinAlert), commentary is enabled and the view's screen is on
// screen, the view asks for the market's latest commentary item. Each new
// item is shown once, in an alert whose "更多" (index 0, also Enter) opens
// the commentary list screen and whose "关闭" (also Escape) closes it; the
// first view on the observer list to hear of
// the item takes it. Each view keeps its alert in a QPointer and calls these
// from its observer and alert callbacks.
//
// Main thread only.

#include <QtCore/QPointer>
#include <QtCore/QString>

class AlertView;
class AlertViewDelegate;
class Timer;
class ViewBase;

class RealInfoPrompt {
public:
    RealInfoPrompt() = delete;

    // The timer tick: asks for the latest item ("SH000001"), or defers the
    // request (2600) while the connection is busy. Warns when no
    // related-information engine is installed.
    static void poll(const ViewBase& view, Timer& timer);

    // An item arrived: when it is newer than the last one shown, closes the
    // view's alert and, unless the item is empty, shows a new one in it
    // with `delegate`.
    static void showNewItem(const ViewBase& view, AlertViewDelegate* delegate, QPointer<AlertView>& alert);

    // A button of `clicked`, which counts only when it is the view's alert
    // `shown`. "更多" goes back to the commentary list screen when it is on
    // the navigation stack (its list is there); otherwise it opens the
    // screen, empties a list kept from another day or from the other side of
    // market hours, and asks for the items missing from it.
    static void buttonClicked(const QPointer<AlertView>& shown, AlertView& clicked, int index);

    // Closes the alert (as "关闭", when shown) without calling its delegate
    // back, and forgets it.
    static void close(QPointer<AlertView>& alert);
};

#pragma once
// Navigation helpers that both screen bases (ViewBaseController for the
// market screens, UITableViewBaseController for the table screens) offer.
// Main thread only.

#include "platform/ui/Geometry.h"

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QStringList>

#include <functional>

class BarButtonItem;
class Button;
class ViewController;

// The titles side by side in one SegmentButton of itemSize per title (dark,
// white 14-point text), wrapped in a new bar item that owns it; `action`
// hears the tapped segment. nullptr when itemTagArray is empty; the tags
// are not applied otherwise.
[[nodiscard]] BarButtonItem* makeSegmentNavBarItem(const QStringList& titles, const QList<int>& itemTagArray,
                                                   const SizeF& itemSize, std::function<void(Button&)> action);

// A bar item of one titled button that runs the screen's `action` while the
// screen exists (45 x 32 points unless told).
template <class Screen>
[[nodiscard]] BarButtonItem* makeScreenNavBarItem(Screen* screen, const QString& title, void (Screen::*action)(),
                                                  const SizeF& itemSize = SizeF(45, 32))
{
    QPointer<Screen> self(screen);
    return makeSegmentNavBarItem({title}, {0}, itemSize, [self, action](Button&) {
        if (self)
            (self.data()->*action)();
    });
}

// Pushes the stock search keypad (the screen manager's keypad 0) onto the
// screen's navigation stack, animated; nothing without a screen manager or
// a stack.
void pushStockSearch(ViewController& screen);

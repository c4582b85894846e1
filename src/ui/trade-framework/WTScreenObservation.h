#pragma once
// The application notifications both trading screen bases observe, for a
// screen (the owner; its observers go with removeObservers(owner)):
// keyboard did show and will hide, became active, and, only while the
// screen is on screen, will resign active.
//
// Main thread only.

#include <QtCore/QVariantMap>

#include <functional>

struct WTScreenHooks {
    std::function<void(const QVariantMap&)> showCloseKeyBoard;
    std::function<void(const QVariantMap&)> hideCloseKeyBoard;
    std::function<void()> didBecomeActive;
};

void observeScreenNotifications(const void* owner, const WTScreenHooks& hooks);
// Drops the resignation observer of `token` and, when `observe`, adds a new
// one; returns its token (0 when none).
[[nodiscard]] quint64 observeResignation(const void* owner, quint64 token, bool observe,
                                         const std::function<void()>& handler);

class ViewController;

// Titles the back button of the screen pushed over `screen` with the
// screen's name: its title without the page count a list puts after it
// ("新开回购", not "新开回购 1 / 1"), "返回" when the title is nothing else.
void titleBackButton(ViewController& screen);

#pragma once
// The application notifications both trading screen bases observe, for a
// screen (the owner; its observers go with removeObservers(owner)):
// keyboard did show and will hide, became active, and, only while the
// screen is on screen, will resign active.
//
// Main thread only.

#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <functional>

struct WTScreenHooks {
    std::function<void(const QVariantMap&)> showCloseKeyBoard;
    std::function<void(const QVariantMap&)> hideCloseKeyBoard;
    std::function<void()> didBecomeActive;
};

void observeScreenNotifications(const void* owner, const WTScreenHooks& hooks);

// The hooks of a trading screen base: its own (virtual) handlers of the
// same names.
template <class Screen>
[[nodiscard]] WTScreenHooks screenHooks(Screen* screen)
{
    return {[screen](const QVariantMap& info) { screen->showCloseKeyBoard(info); },
            [screen](const QVariantMap& info) { screen->hideCloseKeyBoard(info); },
            [screen] { screen->didBecomeActive(); }};
}
// Drops the resignation observer of `token` and, when `observe`, adds a new
// one; returns its token (0 when none).
[[nodiscard]] quint64 observeResignation(const void* owner, quint64 token, bool observe,
                                         const std::function<void()>& handler);

class ViewController;

// A screen's title as its list shows it, "<name> <page> / <pages>"
// (listPageTitle), with the list's name kept beside it: the back button of
// the screen pushed over names the list, not its page.
class ListScreenTitle {
public:
    // Keeps the name and gives the title to show.
    QString compose(const QString& name, int page, int pages);
    // The screen's name: the list's while `title` is the one compose() gave,
    // else `title` whole.
    [[nodiscard]] QString nameOf(const QString& title) const;

private:
    QString m_name;
    QString m_title;
};

// Titles the back button of the screen pushed over `screen` with the
// screen's name ("新开回购", not "新开回购 1 / 1"; `title` names it): "返回"
// when the title is nothing but a page count.
void titleBackButton(ViewController& screen, const ListScreenTitle& title);

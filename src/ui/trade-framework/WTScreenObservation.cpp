/*
 * Ties a screen's handlers to application notifications and works out the text of its back button.
 * The general observers are added once per call, while the resignation observer is swapped by
 * token as the screen comes and goes.
 */
#include "ui/trade-framework/WTScreenObservation.h"

#include "platform/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ViewController.h"
#include "ui/trade-framework/WTListViewBase.h"

void observeScreenNotifications(const void* owner, const WTScreenHooks& hooks)
{
    NotificationCenter& center = NotificationCenter::defaultCenter();
    // Each observer captures its own copy of a hook, so the hooks struct may be a temporary.
    center.addObserver(
        Keyboard::kDidShowNotification, [show = hooks.showCloseKeyBoard](const Notification& n) { show(n.userInfo); },
        owner);
    center.addObserver(
        Keyboard::kWillHideNotification, [hide = hooks.hideCloseKeyBoard](const Notification& n) { hide(n.userInfo); },
        owner);
    center.addObserver(
        Application::kDidBecomeActiveNotification, [active = hooks.didBecomeActive](const Notification&) { active(); },
        owner);
}

quint64 observeResignation(const void* owner, quint64 token, bool observe, const std::function<void()>& handler)
{
    NotificationCenter& center = NotificationCenter::defaultCenter();
    // Removing first means that repeated calls with the returned token leave one observer, not
    // two.
    if (token)
        center.removeObserver(token);
    if (!observe)
        return 0;
    return center.addObserver(
        Application::kWillResignActiveNotification, [handler](const Notification&) { handler(); }, owner);
}

QString ListScreenTitle::compose(const QString& name, int page, int pages)
{
    m_name = name;
    m_title = listPageTitle(name, page, pages);
    return m_title;
}

QString ListScreenTitle::nameOf(const QString& title) const
{
    // A title set after compose() no longer matches m_title and is returned as it is.
    return title == m_title ? m_name : title;
}

void titleBackButton(ViewController& screen, const ListScreenTitle& title)
{
    const QString name = title.nameOf(screen.title());
    // A blank name under a non-empty title gives the fixed text; with an empty title the name
    // passes unchanged.
    screen.navigationItem()->setBackBarButtonItem(new BarButtonItem(
        name.trimmed().isEmpty() && !screen.title().isEmpty() ? QStringLiteral("返回") : name,
        BarButtonItem::Style::Plain));
}

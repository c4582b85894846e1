/*
 * Picks the navigation stack for the trading screens, preferring the one handed over to the market
 * manager's. Returning to the root goes the other way round and asks the market manager first.
 */
#include "ui/trade-framework/WTNavigation.h"

#include "platform/ui/NavigationController.h"
#include "ui/shell/IMarketScreenManager.h"

#include <QtCore/QPointer>

namespace {

QPointer<NavigationController>& installed()
{
    // QPointer turns null when the controller is destroyed, so lookups then fall back to the
    // market manager instead of using a dangling pointer.
    static QPointer<NavigationController> navigation;
    return navigation;
}

} // namespace

NavigationController* WTNavigation::navigationController()
{
    if (installed())
        return installed().data();
    if (IMarketScreenManager* market = IMarketScreenManager::instance())
        return market->navigationController();
    return nullptr;
}

void WTNavigation::setNavigationController(NavigationController* navigation)
{
    installed() = navigation;
}

void WTNavigation::popMarketToRoot(bool animated)
{
    if (IMarketScreenManager* market = IMarketScreenManager::instance()) {
        market->popToRootView(animated);
        return;
    }
    if (NavigationController* navigation = navigationController())
        navigation->popToRootViewController(animated);
}

/*
 * Maps two screen keys to factories that make a new controller on each call; the home panel's
 * factory ignores the QVariant it receives.
 */
#include "ui/browser/BrowserScreens.h"

#include "ui/browser/BroPageController.h"
#include "ui/home/QnvViewControllerMgr.h"
#include "ui/home/ScreenRegistry.h"

void registerBrowserScreens()
{
    ScreenRegistry::registerTableScreen(QnvViewControllerMgr::kBrowserScreen,
                                        [] { return new BroPageController(); });
    ScreenRegistry::registerScreen<BroPageHomeController>(
        ScreenClass::BroPageHomeController, [](const QVariant&) { return new BroPageHomeController(); });
}

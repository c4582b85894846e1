#include "ui/home/HomeScreens.h"

#include "ui/home/DecisionMakingTVController.h"
#include "ui/home/QnvMainScreenController.h"
#include "ui/home/QnvViewControllerMgr.h"
#include "ui/home/ScreenRegistry.h"

void registerHomeScreens()
{
    ScreenRegistry::registerTableScreen(QnvViewControllerMgr::kHomeScreen,
                                        [] { return new QnvMainScreenController(); });
    ScreenRegistry::registerScreen<DecisionMakingTVController>(
        ScreenClass::DecisionMakingTVController, [](const QVariant& viewType) {
            auto* menu = new DecisionMakingTVController();
            menu->setViewType(viewType);
            return menu;
        });
}

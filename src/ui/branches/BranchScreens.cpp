#include "ui/branches/BranchScreens.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "ui/branches/MapViewController.h"
#include "ui/branches/SearchDepartmentByCityController.h"
#include "ui/branches/SearchDepartmentNearby.h"
#include "ui/branches/ServiceCenterViewController.h"
#include "ui/home/FunctionRouter.h"
#include "ui/home/QnvViewControllerMgr.h"
#include "ui/home/ScreenRegistry.h"

namespace {

ViewBaseController* topMarketScreen()
{
    QnvViewControllerMgr* manager = QnvViewControllerMgr::existingInstance();
    NavigationController* navigation = manager ? manager->navigationController() : nullptr;
    return navigation ? dynamic_cast<ViewBaseController*>(navigation->topViewController()) : nullptr;
}

} // namespace

void registerBranchScreens()
{
    ScreenRegistry::registerTableScreen(QnvViewControllerMgr::kDepartmentNearbyScreen,
                                        [] { return new SearchDepartmentNearby(); });
    ScreenRegistry::registerTableScreen(QnvViewControllerMgr::kDepartmentByCityScreen,
                                        [] { return new SearchDepartmentByCityController(); });
    ScreenRegistry::registerTableScreen(QnvViewControllerMgr::kMapScreen, [] { return new MapViewController(); });
    ScreenRegistry::registerScreen<ServiceCenterViewController>(
        ScreenClass::ServiceCenterViewController, [](const QVariant&) { return new ServiceCenterViewController(); });
    ScreenRegistry::registerScreen<AppointOpenAccountListController>(
        ScreenClass::AppointOpenAccountListController,
        [](const QVariant& type) { return new AppointOpenAccountListController(type.toInt()); });
    Screen::main().addWindowAction(QStringLiteral("服务中心"), [] { openServiceCenterFromWindowMenu(); });
    Screen::main().addWindowAction(QStringLiteral("营业部查询"), [] { openSalesDepartmentsFromWindowMenu(); });
}

void openServiceCenterFromWindowMenu()
{
    if (ViewBaseController* top = topMarketScreen(); top && !dynamic_cast<ServiceCenterViewController*>(top))
        FunctionRouter::Instance().jumpToServiceCenter(*top);
}

void openSalesDepartmentsFromWindowMenu()
{
    ViewBaseController* top = topMarketScreen();
    if (!top)
        return;
    auto* menu = dynamic_cast<AppointOpenAccountListController*>(top);
    if (menu && menu->viewType() != 0)
        return;
    FunctionRouter::Instance().jumpToSalesDepartmentsQuery(*top);
}

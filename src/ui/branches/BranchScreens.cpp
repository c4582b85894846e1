/*
 * Tells the screen registry how to make each branch screen and adds two entries to the window
 * menu. A click looks for a market screen to start from with openerScreen and hands it to
 * FunctionRouter, which does the jump. The stack is read anew at each click and nothing is kept in
 * between. Without a manager, a navigation controller or a screen on top, the entries do nothing.
 */
#include "ui/branches/BranchScreens.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "ui/branches/MapViewController.h"
#include "ui/branches/SearchDepartmentByCityController.h"
#include "ui/branches/SearchDepartmentNearby.h"
#include "ui/branches/ServiceCenterViewController.h"
#include "ui/home/FunctionRouter.h"
#include "ui/home/QnvMainScreenController.h"
#include "ui/home/QnvViewControllerMgr.h"
#include "ui/home/ScreenRegistry.h"

namespace {

ViewController* topScreen()
{
    QnvViewControllerMgr* manager = QnvViewControllerMgr::existingInstance();
    NavigationController* navigation = manager ? manager->navigationController() : nullptr;
    return navigation ? navigation->topViewController() : nullptr;
}

// The market screen the openers work from: the one on top, or, under a
// trading screen or another page of the stack, the home screen at its root
// (the openers look through the whole stack either way).
ViewBaseController* openerScreen()
{
    // The cast gives null both for a top screen of another kind and for no top screen at all, so
    // both cases go on to the fallback.
    if (auto* screen = dynamic_cast<ViewBaseController*>(topScreen()))
        return screen;
    QnvViewControllerMgr* manager = QnvViewControllerMgr::existingInstance();
    // The top is tested again because an empty stack must not yield the home screen.
    return manager && topScreen() ? manager->homeScreen() : nullptr;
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
    // The variant carries the number the list is made with; toInt gives 0 for one that is empty or
    // does not convert.
    ScreenRegistry::registerScreen<AppointOpenAccountListController>(
        ScreenClass::AppointOpenAccountListController,
        [](const QVariant& type) { return new AppointOpenAccountListController(type.toInt()); });
    Screen::main().addWindowAction(QStringLiteral("服务中心"), [] { openServiceCenterFromWindowMenu(); });
    Screen::main().addWindowAction(QStringLiteral("营业部查询"), [] { openSalesDepartmentsFromWindowMenu(); });
}

void openServiceCenterFromWindowMenu()
{
    // The second test looks at the real top, not at `from`, which may be the home screen below it.
    // With the service centre already on top, another click asks for no jump.
    if (ViewBaseController* from = openerScreen(); from && !dynamic_cast<ServiceCenterViewController*>(topScreen()))
        FunctionRouter::Instance().jumpToServiceCenter(*from);
}

void openSalesDepartmentsFromWindowMenu()
{
    ViewBaseController* from = openerScreen();
    if (!from)
        return;
    // A list with a view type other than 0 on top ends the call; a list of type 0, or any other
    // top screen, goes on to the router.
    auto* menu = dynamic_cast<AppointOpenAccountListController*>(topScreen());
    if (menu && menu->viewType() != 0)
        return;
    FunctionRouter::Instance().jumpToSalesDepartmentsQuery(*from);
}

/*
 * Connects the settings screens to the places that open them. registerSettingsScreens hands
 * factories to the screen registry and two callbacks to the window menu, and makes no screen
 * itself. The two window-menu functions work through a screen manager that already exists; without
 * one they do nothing, so a menu click cannot create the manager.
 */
#include "ui/settings/SettingsScreens.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "ui/home/QnvViewControllerMgr.h"
#include "ui/home/ScreenRegistry.h"
#include "ui/settings/FieldsSettingController.h"
#include "ui/settings/MultipleListTableViewC.h"
#include "ui/settings/NetDataCountController.h"
#include "ui/settings/SystemSettingsController.h"

void registerSettingsScreens()
{
    ScreenRegistry::registerTableScreen(QnvViewControllerMgr::kMultipleListScreen,
                                        [] { return new MultipleListTableViewC(QStringLiteral("设置")); });
    ScreenRegistry::registerTableScreen(QnvViewControllerMgr::kNetDataCountScreen,
                                        [] { return new NetDataCountController(); });
    ScreenRegistry::registerScreen<SystemSettingsController>(
        ScreenClass::SystemSettingsController, [](const QVariant&) { return new SystemSettingsController(); });
    ScreenRegistry::registerScreen<SystemSetTableViewC>(
        ScreenClass::SystemSetTableViewC, [](const QVariant&) { return new SystemSetTableViewC(QStringLiteral("设置")); });
    // The caller's argument picks the setting type; a QVariant that cannot be converted gives 0
    // through toInt.
    ScreenRegistry::registerScreen<FieldsSettingController>(
        ScreenClass::FieldsSettingController,
        [](const QVariant& settingType) { return new FieldsSettingController(settingType.toInt()); });
    Screen::main().addWindowAction(QStringLiteral("流量统计"), [] { openNetDataCountFromWindowMenu(); });
    Screen::main().addWindowAction(QStringLiteral("账号管理"), [] { openAccountManagementFromWindowMenu(); });
}

void openNetDataCountFromWindowMenu()
{
    if (QnvViewControllerMgr* manager = QnvViewControllerMgr::existingInstance())
        manager->switchCurView(QnvViewControllerMgr::kNetDataCountScreen, QVariant());
}

void openAccountManagementFromWindowMenu()
{
    QnvViewControllerMgr* manager = QnvViewControllerMgr::existingInstance();
    NavigationController* navigation = manager ? manager->navigationController() : nullptr;
    // One test covers both a missing manager and a manager without a navigation controller.
    if (!navigation)
        return;
    // The list's owner is a settings menu: the list goes over a new one, so
    // that back leads to the menu.
    auto* menu = new SystemSettingsController();
    // The push has to come first: loadAccountManagement asks the menu for its navigation
    // controller and opens nothing without one.
    navigation->pushViewController(menu, false);
    menu->loadAccountManagement();
}

#pragma once
// Registers the branch-service screens: the table entries 15 (nearby
// branches), 16 (branches by city) and 17 (the map and locator), the
// service centre and the branch menu for the openers, and the window
// menu's entries "服务中心" and "营业部查询" (beside 横屏/竖屏).

void registerBranchScreens();
// The window menu's entries: the openers, from the screen on top.
void openServiceCenterFromWindowMenu();
void openSalesDepartmentsFromWindowMenu();

#pragma once
// Registers the settings screens with the screen registry: the settings
// menu and its sub-lists, the multi-select list (table entry 9), the
// traffic statistics (table entry 14) and the list-column editor the quote
// lists open; and adds "流量统计" and "账号管理" to the desktop window's
// menu. Call before the screen manager is made.

void registerSettingsScreens();

// The window menu's entries: the traffic statistics, and the account
// management list over a new settings menu.
void openNetDataCountFromWindowMenu();
void openAccountManagementFromWindowMenu();

#pragma once
// Registers the browser screen (table entry 8) and the home screen's news
// panel with the screen registry. Call before the screen manager is made.

void registerBrowserScreens();

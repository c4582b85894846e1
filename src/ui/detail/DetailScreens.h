#pragma once
// Registers the security detail screens with the screen registry: the
// detail screen (table entry 2), the real-time commentary list (entry 3),
// and the order book, index analysis and attention screens made per
// opening; installs the web information page. Call before the screen
// manager is first made.

void registerDetailScreens();

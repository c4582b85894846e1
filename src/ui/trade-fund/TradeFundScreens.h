#pragma once
// Hands the fund screens to the trading screen manager's table. Call once
// at launch, before the manager is first used (tests call it after
// resetting the registrations).

void registerTradeFundScreens();

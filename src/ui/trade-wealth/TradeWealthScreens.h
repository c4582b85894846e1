#pragma once
// Hands the screens of the wealth-product, stock-option and HK-connect area
// to the trading screen manager's table. Call once at launch, before the
// manager is first used (tests call it after resetting the registrations).

void registerTradeWealthScreens();

#pragma once
// Hands the margin trading screens to the trading screen manager's table.
// Call once at launch, before the manager is first used (tests call it
// after resetting the registrations).

void registerTradeMarginScreens();
// The partner wealth menu, entry 13 of the market side's table; call with
// the other market screens' registrations.
void registerMarginMarketScreens();

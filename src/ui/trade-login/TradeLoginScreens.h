#pragma once
// Hands the login side's screens to the trading screen manager's table and
// the automatic logins to WTLoginRoute. Call once at launch, before the
// manager is first used (tests call it after resetting the registrations).

void registerTradeLoginScreens();

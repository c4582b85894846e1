#pragma once
// Hands the e-contract and trading customer-service screens to the trading
// screen manager's table (slots 52, 54, 55, 70, 108, 109, 110, 115, 122 and
// 123). Call once at launch, before the manager is first used (tests call
// it after resetting the registrations).

void registerServiceContractScreens();

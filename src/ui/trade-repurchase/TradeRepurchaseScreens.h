#pragma once
// Hands the screens of the repurchase, NEEQ and transfer area to the
// trading screen manager's table: the bank-transfer menu and forms, fund
// pooling and allocation, the NEEQ menu, forms and order lists. Call once
// at launch, before the manager is first used (tests call it after
// resetting the registrations).

void registerTradeRepurchaseScreens();

#pragma once
// Hands the cash-management and bank-wealth product screens to the trading
// screen manager: the product menu (94), the product forms (95, 133 to 136),
// the reserved withdrawals (53, 56), and the bank-wealth lists and
// subscription the menus make for each visit.

void registerCashWealthScreens();

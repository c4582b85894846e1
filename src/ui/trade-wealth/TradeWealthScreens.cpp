#include "ui/trade-wealth/TradeWealthScreens.h"

#include "ui/trade-wealth/CashWealthScreens.h"

void registerTradeWealthScreens()
{
    registerCashWealthScreens();
}

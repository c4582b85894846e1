#include "ui/trade-wealth/TradeWealthScreens.h"

void registerTradeWealthScreens()
{
}

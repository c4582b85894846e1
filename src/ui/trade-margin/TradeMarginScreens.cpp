#include "ui/trade-margin/TradeMarginScreens.h"

#include "ui/trade-framework/WTScreenTable.h"

namespace {

template <class Screen>
void marginScreen(int slot)
{
    WTScreenTable::registerScreen(slot, [] { return new Screen(); });
}

} // namespace

void registerTradeMarginScreens()
{
}

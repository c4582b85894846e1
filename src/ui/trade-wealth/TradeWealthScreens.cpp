#include "ui/trade-wealth/TradeWealthScreens.h"

#include "ui/shell/TradeSlots.h"
#include "ui/trade-framework/WTScreenTable.h"
#include "ui/trade-wealth/HKAssetQueryController.h"
#include "ui/trade-wealth/HKDeclarations.h"
#include "ui/trade-wealth/HKEntrustBuyAndSell.h"
#include "ui/trade-wealth/HKStockLists.h"

namespace {

template <class Screen>
void hkPushedScreen()
{
    WTScreenTable::registerPushedScreen(Screen::kClassName, [] { return new Screen(); });
}

// HK connect: the order form, and the screens the trading menu makes per visit.
void registerHKConnectScreens()
{
    WTScreenTable::registerScreen(tradeslot::kHKConnectOrder, [] { return new HKEntrustBuyAndSell(); });
    hkPushedScreen<HKAssetQueryController>();
    hkPushedScreen<WTHKStocksListController>();
    hkPushedScreen<WTHKStocksDateController>();
    hkPushedScreen<WTHKUnderlyStockController>();
    hkPushedScreen<HKCompanyDeclarationViewController>();
    hkPushedScreen<HKVoteDeclarationViewController>();
}

} // namespace

void registerTradeWealthScreens()
{
    registerHKConnectScreens();
}

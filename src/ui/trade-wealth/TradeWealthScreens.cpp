/*
 * Fills the screen table with factories for the stock-option and HK-connect screens. Nothing is
 * constructed here: each entry is a lambda that makes a new screen when the table calls it.
 * Screens are entered either under a slot number or, for pushed ones, under their class name.
 */
#include "ui/trade-wealth/TradeWealthScreens.h"

#include "ui/shell/TradeSlots.h"
#include "ui/trade-framework/WTScreenTable.h"
#include "ui/trade-wealth/HKAssetQueryController.h"
#include "ui/trade-wealth/HKDeclarations.h"
#include "ui/trade-wealth/HKEntrustBuyAndSell.h"
#include "ui/trade-wealth/HKStockLists.h"
#include "ui/trade-wealth/StockOptionForms.h"
#include "ui/trade-wealth/StockOptionMenu.h"
#include "ui/trade-wealth/StockOptionOrderForm.h"
#include "ui/trade-wealth/StockOptionQueries.h"

namespace {

// Screen must offer kClassName and a constructor without arguments. The name is the key, so two
// pushed screens must not share one.
template <class Screen>
void hkPushedScreen()
{
    WTScreenTable::registerPushedScreen(Screen::kClassName, [] { return new Screen(); });
}

// HK connect: the order form, and the screens the trading menu makes per visit.
void registerHKConnectScreens()
{
    // The order form goes in by slot, unlike the pushed screens after it.
    WTScreenTable::registerScreen(tradeslot::kHKConnectOrder, [] { return new HKEntrustBuyAndSell(); });
    hkPushedScreen<HKAssetQueryController>();
    hkPushedScreen<WTHKStocksListController>();
    hkPushedScreen<WTHKStocksDateController>();
    hkPushedScreen<WTHKUnderlyStockController>();
    hkPushedScreen<HKCompanyDeclarationViewController>();
    hkPushedScreen<HKVoteDeclarationViewController>();
}

} // namespace

// The option screens bring their own kSlot, so a changed slot number is picked up here without an
// edit.
void registerTradeWealthScreens()
{
    // Stock options.
    WTScreenTable::registerScreen(StockOptionMenu::kSlot, [] { return new StockOptionMenu(); });
    WTScreenTable::registerScreen(StockOptionPositionViewController::kSlot,
                                  [] { return new StockOptionPositionViewController(); });
    WTScreenTable::registerScreen(StockOptionAssetQueryController::kSlot,
                                  [] { return new StockOptionAssetQueryController(); });
    WTScreenTable::registerScreen(StockOptionExerciseController::kSlot,
                                  [] { return new StockOptionExerciseController(); });
    WTScreenTable::registerScreen(StockOptionLockDetailController::kSlot,
                                  [] { return new StockOptionLockDetailController(); });
    // The option order form opens this search by its slot, and the chosen contract goes back to
    // slot 125.
    WTScreenTable::registerScreen(StockOptionFindController::kSlot, [] { return new StockOptionFindController(); });
    registerHKConnectScreens();
}

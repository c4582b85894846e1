#include "ui/trade-wealth/TradeWealthScreens.h"

#include "ui/trade-framework/WTScreenTable.h"
#include "ui/trade-wealth/StockOptionForms.h"
#include "ui/trade-wealth/StockOptionMenu.h"
#include "ui/trade-wealth/StockOptionOrderForm.h"
#include "ui/trade-wealth/StockOptionQueries.h"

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
    WTScreenTable::registerScreen(StockOptionFindController::kSlot, [] { return new StockOptionFindController(); });
}

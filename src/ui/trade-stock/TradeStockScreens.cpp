/*
 * Registers the stock screens with the screen table in a single call, passing the classes as
 * template arguments, so their headers must be included here. A class that serves several menu
 * entries is listed once: IntentionEntrustBuy covers list types 1 to 4, which arrive with the
 * switch to its slot.
 */
#include "ui/trade-stock/TradeStockScreens.h"

#include "ui/trade-framework/WTScreenTable.h"
#include "ui/trade-stock/ConfirmEntrustController.h"
#include "ui/trade-stock/DeliveryForm.h"
#include "ui/trade-stock/EntrustBuy.h"
#include "ui/trade-stock/MarketInquiryMenu.h"
#include "ui/trade-stock/NewShareScreens.h"
#include "ui/trade-stock/StockQueryHosts.h"
#include "ui/trade-stock/Warrant.h"
#include "ui/trade-stock/IntentionEntrustBuy.h"
#include "ui/trade-stock/NewShareBatchViewController.h"
#include "ui/trade-stock/StockMenus.h"
#include "ui/trade-stock/TransferInquiry.h"

void registerTradeStockScreens()
{
    WTScreenTable::registerScreens<AssetQueryController, CollectionQueriesController, HistoryQueryMenuController,
                                   HistoricalCommissionController, Warrant, EntrustBuy, ConfirmEntrustController,
                                   MarketInquiryMenu, DeliveryForm, PurchaseNewStock, NewStockMenu,
                                   IntentionEntrustBuy, NewShareBatchViewController, StockTransfer,
                                   TransferInquiry>();
}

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

namespace {

template <class Screen>
void stockScreen(int slot)
{
    WTScreenTable::registerScreen(slot, [] { return new Screen(); });
}

} // namespace

void registerTradeStockScreens()
{
    stockScreen<AssetQueryController>(AssetQueryController::kSlot);
    stockScreen<CollectionQueriesController>(CollectionQueriesController::kSlot);
    stockScreen<HistoryQueryMenuController>(HistoryQueryMenuController::kSlot);
    stockScreen<HistoricalCommissionController>(HistoricalCommissionController::kSlot);
    stockScreen<Warrant>(Warrant::kSlot);
    stockScreen<EntrustBuy>(EntrustBuy::kSlot);
    stockScreen<ConfirmEntrustController>(ConfirmEntrustController::kSlot);
    stockScreen<MarketInquiryMenu>(MarketInquiryMenu::kSlot);
    stockScreen<DeliveryForm>(DeliveryForm::kSlot);
    stockScreen<PurchaseNewStock>(PurchaseNewStock::kSlot);
    stockScreen<NewStockMenu>(NewStockMenu::kSlot);
    stockScreen<IntentionEntrustBuy>(IntentionEntrustBuy::kSlot);
    stockScreen<NewShareBatchViewController>(NewShareBatchViewController::kSlot);
    stockScreen<StockTransfer>(StockTransfer::kSlot);
    stockScreen<TransferInquiry>(TransferInquiry::kSlot);
}

#include "ui/trade-repurchase/TradeRepurchaseScreens.h"

#include "ui/shell/TradeSlots.h"
#include "ui/trade-framework/WTScreenTable.h"
#include "ui/trade-repurchase/BankTransferController.h"
#include "ui/trade-repurchase/FundAccountForm.h"
#include "ui/trade-repurchase/MarginBankTransferController.h"
#include "ui/trade-repurchase/MoneyCenterScreens.h"
#include "ui/trade-repurchase/NSBBarginTransactionViewController.h"
#include "ui/trade-repurchase/NSBHBBarginTransactionViewController.h"
#include "ui/trade-repurchase/NSBPriceTransactionViewController.h"
#include "ui/trade-repurchase/NewSanBanMenuViewController.h"
#include "ui/trade-repurchase/RepurchaseOrderScreens.h"
#include "ui/trade-repurchase/TransferMenuController.h"
#include "ui/trade-repurchase/WTNewSanBanListController.h"
#include "ui/trade-repurchase/WTPriceRepurchaseController.h"

namespace {

template <class Screen>
void repurchaseScreen(int slot)
{
    WTScreenTable::registerScreen(slot, [] { return new Screen(); });
}

} // namespace

void registerTradeRepurchaseScreens()
{
    using namespace tradeslot;
    repurchaseScreen<TransferMenuController>(kTransferMenu);
    repurchaseScreen<BankTransferController>(kBankTransfer);
    repurchaseScreen<MarginBankTransferController>(kMarginBankTransfer);
    repurchaseScreen<FundsCollecting>(kFundsCollecting);
    repurchaseScreen<FundsFlitting>(kFundsFlitting);
    repurchaseScreen<NewSanBanMenuViewController>(kNeeqMenu);
    repurchaseScreen<NSBPriceTransactionViewController>(kNeeqOrder);
    repurchaseScreen<NSBBarginTransactionViewController>(kNeeqDealConfirm);
    repurchaseScreen<NSBHBBarginTransactionViewController>(kNeeqMutualReport);
    repurchaseScreen<WTPriceRepurchaseController>(kPriceRepurchaseList);
    repurchaseScreen<PriceRepurchase>(PriceRepurchase::kSlot);
    repurchaseScreen<RepurchaseMenu>(RepurchaseMenu::kSlot);
    repurchaseScreen<MoneyCenterMenu>(MoneyCenterMenu::kSlot);
    repurchaseScreen<WTBackPurchaseController>(WTBackPurchaseController::kSlot);
    WTScreenTable::registerPushedScreen(WTNewSanBanListController::kClassName,
                                        [] { return new WTNewSanBanListController(); });
}

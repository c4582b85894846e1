/*
 * Ties the trading slots of this area to the screen classes shown there. Three forms are used: an
 * explicit slot, a class that carries its own slot, and a class name for a screen made anew for
 * each visit. The menus reach their screens through the same slots and class name, so a change on
 * one side must be made on the other.
 */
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

void registerTradeRepurchaseScreens()
{
    using namespace tradeslot;
    WTScreenTable::registerScreenOf<TransferMenuController>(kTransferMenu);
    WTScreenTable::registerScreenOf<BankTransferController>(kBankTransfer);
    WTScreenTable::registerScreenOf<MarginBankTransferController>(kMarginBankTransfer);
    WTScreenTable::registerScreenOf<FundsCollecting>(kFundsCollecting);
    WTScreenTable::registerScreenOf<FundsFlitting>(kFundsFlitting);
    WTScreenTable::registerScreenOf<NewSanBanMenuViewController>(kNeeqMenu);
    WTScreenTable::registerScreenOf<NSBPriceTransactionViewController>(kNeeqOrder);
    WTScreenTable::registerScreenOf<NSBBarginTransactionViewController>(kNeeqDealConfirm);
    WTScreenTable::registerScreenOf<NSBHBBarginTransactionViewController>(kNeeqMutualReport);
    // RepurchaseMenu sends each title it knows to this one slot and tells them apart by list type.
    WTScreenTable::registerScreenOf<WTPriceRepurchaseController>(kPriceRepurchaseList);
    // No slot is passed here: PriceRepurchase and RepurchaseMenu carry theirs as kSlot.
    WTScreenTable::registerScreens<PriceRepurchase, RepurchaseMenu, MoneyCenterMenu, WTBackPurchaseController>();
    // The NEEQ menu asks for this screen by the same kClassName. The factory makes a new object on
    // each call, and the menu owns it until it is pushed.
    WTScreenTable::registerPushedScreen(WTNewSanBanListController::kClassName,
                                        [] { return new WTNewSanBanListController(); });
}

/*
 * Fills the trading screen manager's table by tying margin screen classes to slot constants, and
 * adds two things that belong to no slot: a logout hook and a window menu action. Screens are then
 * reached by slot number, as the menu action here does with kCreditLimits, so the slot and the
 * class behind it must stay matched. The market side keeps its own table and therefore has its own
 * entry function.
 */
#include "ui/trade-margin/TradeMarginScreens.h"

#include "platform/ui/Screen.h"
#include "ui/shell/TradeSlots.h"
#include "ui/trade-framework/WTScreenTable.h"
#include "ui/trade-framework/WTViewControllerMgr.h"
#include "ui/trade-kit/TradeKitSupport.h"
#include "ui/trade-margin/CollateralTransferForms.h"
#include "ui/trade-margin/CreditScreens.h"
#include "ui/trade-margin/MarginAssetQueryController.h"
#include "ui/trade-margin/MarginHistoryQueryController.h"
#include "ui/trade-margin/MarginMenu.h"
#include "ui/trade-margin/MarginMoneyCenter.h"
#include "ui/trade-margin/MarginOrderForms.h"
#include "ui/trade-margin/MarginQueryHosts.h"
#include "ui/trade-margin/PartnerWealthMenu.h"
#include "ui/trade-margin/MarginSourceScreens.h"
#include "ui/trade-margin/MarginRepayForms.h"

void registerTradeMarginScreens()
{
    using namespace tradeslot;
    WTScreenTable::registerScreenOf<MarginMenu>(kMarginMenu);
    WTScreenTable::registerScreenOf<MarginGeneralTrading>(kCollateralOrder);
    // The slots kCreditOrder, kCashRepay and kSecuritiesRepay are also targets of
    // WTMarginCollectionView::handOverContract, which passes them a code, an owed value and a
    // contract. A class put in one of these slots has to take those values.
    WTScreenTable::registerScreenOf<MarginTransaction>(kCreditOrder);
    WTScreenTable::registerScreenOf<CashRepayments>(kCashRepay);
    WTScreenTable::registerScreenOf<Coupons>(kSecuritiesRepay);
    WTScreenTable::registerScreenOf<MarginQueriesController>(kMarginQueries);
    WTScreenTable::registerScreenOf<MarginAssetQueryController>(kMarginAssets);
    WTScreenTable::registerScreenOf<MarginHistoryQueryController>(kMarginHistory);
    WTScreenTable::registerScreenOf<ContractQueriesMenu>(kContractMenu);
    WTScreenTable::registerScreenOf<CollateralTransferMenu>(kCollateralTransferMenu);
    WTScreenTable::registerScreenOf<DutyMoneyTable>(kDebtContracts);
    WTScreenTable::registerScreenOf<CollateralTransferLogin>(kCollateralLogin);
    WTScreenTable::registerScreenOf<NewCollateralTransfer>(kCollateralTransfer);
    WTScreenTable::registerScreenOf<CollateralEntrustController>(kCollateralEntrust);
    WTScreenTable::registerScreenOf<CollateralTransferHistoryController>(kCollateralHistory);
    WTScreenTable::registerScreenOf<MarginLiabilityCollection>(kLiabilitySummary);
    WTScreenTable::registerScreenOf<MarginCreditDebtTableController>(kCreditDebt);
    WTScreenTable::registerScreenOf<CreditchangesController>(kCreditChange);
    WTScreenTable::registerScreenOf<CreditchangesTableController>(kCreditChangeList);
    WTScreenTable::registerScreenOf<CreditchangesForm>(kCreditChangeForm);
    WTScreenTable::registerScreenOf<MarginCreditLimitQueryVerticalViewController>(kCreditLimits);
    WTScreenTable::registerScreenOf<MarginBalanceTable>(kMarginBalance);
    // One slot serves several searches: the screen shows nothing until it has a list type, so
    // whoever opens it must pass one along.
    WTScreenTable::registerScreenOf<MarginSourceQueryTable>(kMarginSources);
    WTScreenTable::registerScreenOf<UnderlyingSecuritiesMenu>(kUnderlyingMenu);
    WTScreenTable::registerScreenOf<MarginMoneyCenterMenu>(kMarginMoneyCenterMenu);
    WTScreenTable::registerScreenOf<MarginMoneyCenterController>(kMarginMoneyCenter);
    // The last NEEQ query is a static shared by the list views and outlives any screen. Without
    // this hook a later login in the same run would start from the code of the previous one.
    tradekit::clearAtLogout(nullptr, [] { WTMarginCollectionView::forgetNeeqQuery(); });
    // No menu row leads to the credit limits: the window's context menu
    // opens them (without a trading session the manager asks for the
    // login first).
    Screen::main().addWindowAction(QStringLiteral("资产上限查询"),
                                   [] { WTViewControllerMgr::Instance()->switchCurView(kCreditLimits); });
}

void registerMarginMarketScreens()
{
    // Goes to ScreenRegistry, not to WTScreenTable, so it does not depend on the registrations
    // above.
    registerPartnerWealthScreen();
}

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

namespace {

template <class Screen>
void marginScreen(int slot)
{
    WTScreenTable::registerScreen(slot, [] { return new Screen(); });
}

} // namespace

void registerTradeMarginScreens()
{
    using namespace tradeslot;
    marginScreen<MarginMenu>(kMarginMenu);
    marginScreen<MarginGeneralTrading>(kCollateralOrder);
    marginScreen<MarginTransaction>(kCreditOrder);
    marginScreen<CashRepayments>(kCashRepay);
    marginScreen<Coupons>(kSecuritiesRepay);
    marginScreen<MarginQueriesController>(kMarginQueries);
    marginScreen<MarginAssetQueryController>(kMarginAssets);
    marginScreen<MarginHistoryQueryController>(kMarginHistory);
    marginScreen<ContractQueriesMenu>(kContractMenu);
    marginScreen<CollateralTransferMenu>(kCollateralTransferMenu);
    marginScreen<DutyMoneyTable>(kDebtContracts);
    marginScreen<CollateralTransferLogin>(kCollateralLogin);
    marginScreen<NewCollateralTransfer>(kCollateralTransfer);
    marginScreen<CollateralEntrustController>(kCollateralEntrust);
    marginScreen<CollateralTransferHistoryController>(kCollateralHistory);
    marginScreen<MarginLiabilityCollection>(kLiabilitySummary);
    marginScreen<MarginCreditDebtTableController>(kCreditDebt);
    marginScreen<CreditchangesController>(kCreditChange);
    marginScreen<CreditchangesTableController>(kCreditChangeList);
    marginScreen<CreditchangesForm>(kCreditChangeForm);
    marginScreen<MarginCreditLimitQueryVerticalViewController>(kCreditLimits);
    marginScreen<MarginBalanceTable>(kMarginBalance);
    marginScreen<MarginSourceQueryTable>(kMarginSources);
    marginScreen<UnderlyingSecuritiesMenu>(kUnderlyingMenu);
    marginScreen<MarginMoneyCenterMenu>(kMarginMoneyCenterMenu);
    marginScreen<MarginMoneyCenterController>(kMarginMoneyCenter);
    tradekit::clearAtLogout(nullptr, [] { WTMarginCollectionView::forgetNeeqQuery(); });
    // No menu row leads to the credit limits: the window's context menu
    // opens them (without a trading session the manager asks for the
    // login first).
    Screen::main().addWindowAction(QStringLiteral("资产上限查询"),
                                   [] { WTViewControllerMgr::Instance()->switchCurView(kCreditLimits); });
}

void registerMarginMarketScreens()
{
    registerPartnerWealthScreen();
}

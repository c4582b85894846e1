#include "ui/trade-fund/TradeFundScreens.h"

#include "ui/shell/TradeSlots.h"
#include "ui/trade-framework/WTScreenTable.h"
#include "ui/trade-fund/AIPOpen.h"
#include "ui/trade-fund/ExchangeFundForms.h"
#include "ui/trade-fund/FundAccountScreens.h"
#include "ui/trade-fund/FundMenus.h"
#include "ui/trade-fund/FundQueries.h"
#include "ui/trade-fund/OpenEndFundForms.h"

namespace {

template <class Screen>
void fundScreen(int slot)
{
    WTScreenTable::registerScreen(slot, [] { return new Screen(); });
}

} // namespace

void registerTradeFundScreens()
{
    fundScreen<FundQueriesCOntroller>(FundQueriesCOntroller::kSlot);
    fundScreen<FundEntrustRG>(FundEntrustRG::kSlot);
    fundScreen<FundEntrustSG>(FundEntrustSG::kSlot);
    fundScreen<FundAtone>(FundAtone::kSlot);
    fundScreen<FundDividend>(FundDividend::kSlot);
    fundScreen<FundTransfer>(FundTransfer::kSlot);
    fundScreen<FundCompanyTable>(FundCompanyTable::kSlot);
    fundScreen<FundOpenForm>(FundOpenForm::kSlot);
    fundScreen<IHBFundEntrustRG>(IHBFundEntrustRG::kSlot);
    fundScreen<IHBFundEntrustSH>(IHBFundEntrustSH::kSlot);
    fundScreen<IFundEntrustRG>(IFundEntrustRG::kSlot);
    fundScreen<IFundEntrustSG>(IFundEntrustSG::kSlot);
    fundScreen<IFundAtone>(IFundAtone::kSlot);
    fundScreen<FundMergedSplits>(FundMergedSplits::kSlot);
    fundScreen<AIPOpen>(AIPOpen::kSlot);
    fundScreen<EtfFundAtone>(EtfFundAtone::kSlot);
    fundScreen<HBFundMenu>(HBFundMenu::kSlot);
    fundScreen<IFundMenu>(IFundMenu::kSlot);
    fundScreen<FundMenu>(FundMenu::kSlot);
    fundScreen<AIPMenu>(AIPMenu::kSlot);
    fundScreen<ETFMenu>(ETFMenu::kSlot);
}

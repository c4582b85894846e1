/*
 * Names the fund query, order, dividend, transfer and menu screens as template arguments of one
 * WTScreenTable::registerScreens call.
 */
#include "ui/trade-fund/TradeFundScreens.h"

#include "ui/shell/TradeSlots.h"
#include "ui/trade-framework/WTScreenTable.h"
#include "ui/trade-fund/AIPOpen.h"
#include "ui/trade-fund/ExchangeFundForms.h"
#include "ui/trade-fund/FundAccountScreens.h"
#include "ui/trade-fund/FundMenus.h"
#include "ui/trade-fund/FundQueries.h"
#include "ui/trade-fund/OpenEndFundForms.h"

void registerTradeFundScreens()
{
    // The set of screens is fixed at compile time: adding one takes its type in this list and its
    // header included above.
    WTScreenTable::registerScreens<FundQueriesCOntroller, FundEntrustRG, FundEntrustSG, FundAtone, FundDividend,
                                   FundTransfer, FundCompanyTable, FundOpenForm, IHBFundEntrustRG, IHBFundEntrustSH,
                                   IFundEntrustRG, IFundEntrustSG, IFundAtone, FundMergedSplits, AIPOpen,
                                   EtfFundAtone, HBFundMenu, IFundMenu, FundMenu, AIPMenu, ETFMenu>();
}

/*
 * Registers the screens in two ways: the first group by type, the other three as a class name
 * paired with a factory that makes a new controller at each call.
 */
#include "ui/trade-wealth/CashWealthScreens.h"

#include "ui/trade-framework/WTScreenTable.h"
#include "ui/trade-wealth/BankWealthLists.h"
#include "ui/trade-wealth/BankWealthSubscribe.h"
#include "ui/trade-wealth/CashInvestmentMenu.h"
#include "ui/trade-wealth/CashProductScreens.h"
#include "ui/trade-wealth/CashWithdrawalForms.h"

void registerCashWealthScreens()
{
    WTScreenTable::registerScreens<CashInvestmentMenu, CashRegister, CqtKaiTong, CqtStatusMainten, CashInfomationTable,
                                   CashCancelMonthContract, WTAddNewOrderMoney, WTModifyMoneyAmount>();
    // The factory keeps no pointer to the controller it makes, so its caller has to take the
    // object over.
    WTScreenTable::registerPushedScreen(WTMultiFinancialListController::kClassName,
                                        [] { return new WTMultiFinancialListController(); });
    WTScreenTable::registerPushedScreen(WTMultiFinanceDateController::kClassName,
                                        [] { return new WTMultiFinanceDateController(); });
    WTScreenTable::registerPushedScreen(DJRProductSubscribeViewController::kClassName,
                                        [] { return new DJRProductSubscribeViewController(); });
}

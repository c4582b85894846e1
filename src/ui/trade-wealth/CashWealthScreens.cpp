#include "ui/trade-wealth/CashWealthScreens.h"

#include "ui/trade-framework/WTScreenTable.h"
#include "ui/trade-wealth/BankWealthLists.h"
#include "ui/trade-wealth/BankWealthSubscribe.h"
#include "ui/trade-wealth/CashInvestmentMenu.h"
#include "ui/trade-wealth/CashProductScreens.h"
#include "ui/trade-wealth/CashWithdrawalForms.h"

namespace {

template <class Screen>
void cashWealthScreen(int slot)
{
    WTScreenTable::registerScreen(slot, [] { return new Screen(); });
}

} // namespace

void registerCashWealthScreens()
{
    cashWealthScreen<CashInvestmentMenu>(CashInvestmentMenu::kSlot);
    cashWealthScreen<CashRegister>(CashRegister::kSlot);
    cashWealthScreen<CqtKaiTong>(CqtKaiTong::kSlot);
    cashWealthScreen<CqtStatusMainten>(CqtStatusMainten::kSlot);
    cashWealthScreen<CashInfomationTable>(CashInfomationTable::kSlot);
    cashWealthScreen<CashCancelMonthContract>(CashCancelMonthContract::kSlot);
    cashWealthScreen<WTAddNewOrderMoney>(WTAddNewOrderMoney::kSlot);
    cashWealthScreen<WTModifyMoneyAmount>(WTModifyMoneyAmount::kSlot);
    WTScreenTable::registerPushedScreen(WTMultiFinancialListController::kClassName,
                                        [] { return new WTMultiFinancialListController(); });
    WTScreenTable::registerPushedScreen(WTMultiFinanceDateController::kClassName,
                                        [] { return new WTMultiFinanceDateController(); });
    WTScreenTable::registerPushedScreen(DJRProductSubscribeViewController::kClassName,
                                        [] { return new DJRProductSubscribeViewController(); });
}

#include "ui/trade-framework/WTScreenTable.h"

#include "platform/ui/NavigationController.h"
#include "ui/trade-framework/TradeMenu.h"
#include "ui/trade-framework/TradeUiLog.h"
#include "ui/trade-framework/WTNotAvailableController.h"
#include "ui/trade-framework/WTScreenPresets.h"

#include <QtCore/QHash>

namespace {

using Base = WTScreenTable::Base;
// One-letter names keep the rows of the table below narrow; they fill SlotInfo::needsSession.
constexpr bool S = true;   // works inside a session only
constexpr bool F = false;  // works without one

// The position of a row is its slot number; the number at its end is only a comment. A row put in
// or taken out in the middle shifts every later slot, so callers that use fixed numbers would get
// another screen. The array size is fixed by kSlotCount: one row too many doesn't compile, but one
// too few does, leaving a last entry with a null class name, Base::ViewBase and no session need.
// The flag is set row by row: slot 11 needs a session, slot 10 does not.
constexpr WTScreenTable::SlotInfo kSlots[WTScreenTable::kSlotCount] = {
    {"TradeMenu", Base::TableViewBase, S},                                  // 0
    {"TransferMenuController", Base::MenuTable, S},                         // 1
    {"TradeLogin", Base::TableViewBase, F},                                 // 2
    {"MobileVerifed", Base::ViewBase, F},                                   // 3
    {"MobileLogin", Base::TableViewBase, F},                                // 4
    {"RemoveAccount", Base::MenuTable, F},                                  // 5
    {"SynchCodes", Base::PlainScreen, F},                                   // 6
    {"InitVerifed", Base::TableViewBase, F},                                // 7
    {"QSLISTController", Base::PlainScreen, F},                             // 8
    {"DHVerifed", Base::TableViewBase, F},                                  // 9
    {"CCVerifed", Base::TableViewBase, F},                                  // 10
    {"BankTransferController", Base::TableViewBase, S},                     // 11
    {"AssetQueryController", Base::ViewBase, S},                            // 12
    {"CollectionQueriesController", Base::ViewBase, S},                     // 13
    {"OtherController", Base::MenuTable, F},                                // 14
    {"HistoryQueryMenuController", Base::MenuTable, S},                     // 15
    {"HistoricalCommissionController", Base::TableViewBase, S},             // 16
    {"ProtectorController", Base::TableViewBase, F},                        // 17
    {"EntrustTradeController", Base::TableViewBase, F},                     // 18
    {"DepartmentsController", Base::TableViewBase, F},                      // 19
    {"EntrustBuy", Base::TableViewBase, S},                                 // 20
    {"NewTradeLogin", Base::ViewBase, F},                                   // 21
    {"FundsCollecting", Base::TableViewBase, S},                            // 22
    {"FundsFlitting", Base::TableViewBase, S},                              // 23
    {"Warrant", Base::TableViewBase, S},                                    // 24
    {"StockTransfer", Base::TableViewBase, S},                              // 25
    {"IntentionEntrustBuy", Base::TableViewBase, S},                        // 26
    {"ConfirmEntrustController", Base::TableViewBase, S},                   // 27
    {"MarginMenu", Base::TableViewBase, S},                                 // 28
    {"MarginGeneralTrading", Base::ViewBase, S},                            // 29
    {"MarginTransaction", Base::ViewBase, S},                               // 30
    {"CashRepayments", Base::ViewBase, S},                                  // 31
    {"Coupons", Base::ViewBase, S},                                         // 32
    {"MarginQueriesController", Base::ViewBase, S},                         // 33
    {"MarginAssetQueryController", Base::ViewBase, S},                      // 34
    {"MarginHistoryQueryController", Base::TableViewBase, S},               // 35
    {"MarginBalanceTable", Base::ViewBase, S},                              // 36
    {"ContractQueriesMenu", Base::TableViewBase, S},                        // 37
    {"MarginSourceQueryTable", Base::ViewBase, S},                          // 38
    {"UnderlyingSecuritiesMenu", Base::TableViewBase, S},                   // 39
    {"MarginBankTransferController", Base::TableViewBase, S},               // 40
    {"CollateralTransferMenu", Base::TableViewBase, S},                     // 41
    {"CollateralEntrustController", Base::ViewBase, S},                     // 42
    {"MoneyCenterMenu", Base::TableViewBase, S},                            // 43
    {"FundQueriesCOntroller", Base::ViewBase, S},                           // 44
    {"FundEntrustRG", Base::TableViewBase, S},                              // 45
    {"FundEntrustSG", Base::ViewBase, S},                                   // 46
    {"FundAtone", Base::ViewBase, S},                                       // 47
    {"FundDividend", Base::TableViewBase, S},                               // 48
    {"WTPriceRepurchaseController", Base::ViewBase, S},                     // 49
    {"PriceRepurchase", Base::ViewBase, S},                                 // 50
    {"WTBackPurchaseController", Base::ViewBase, S},                        // 51
    {"WTEContactSignView", Base::TableViewBase, S},                         // 52
    {"WTAddNewOrderMoney", Base::TableViewBase, S},                         // 53
    {"EContactSignView", Base::TableViewBase, S},                           // 54
    {"AgreemengSignController", Base::TableViewBase, S},                    // 55
    {"WTModifyMoneyAmount", Base::TableViewBase, S},                        // 56
    {"FundTransfer", Base::ViewBase, S},                                    // 57
    {"FundCompanyTable", Base::TableViewBase, S},                           // 58
    {"FundOpenForm", Base::ViewBase, S},                                    // 59
    {"CallCentersMenu", Base::TableViewBase, F},                            // 60
    {"HelpLine", Base::TableScreen, F},                                     // 61
    {"IMComunicationList", Base::TableViewBase, F},                         // 62
    {"YingyebuTalkItem", Base::ViewBase, F},                                // 63
    {"ZongbuTalkItem", Base::ViewBase, F},                                  // 64
    {"ZongbuZhuanJiaTalkItem", Base::ViewBase, F},                          // 65
    {"CustomManger", Base::ViewBase, F},                                    // 66
    {"HistoryTalkItem", Base::ViewBase, F},                                 // 67
    {"TouZiGuWenItem", Base::ViewBase, F},                                  // 68
    {"SystemMSGView", Base::PlainScreen, F},                                // 69
    {"TradeEContactMenu", Base::TableViewBase, S},                          // 70
    {"HBFundMenu", Base::TableViewBase, S},                                 // 71
    {"IHBFundEntrustRG", Base::ViewBase, S},                                // 72
    {"IHBFundEntrustSH", Base::ViewBase, S},                                // 73
    {"AccountPass", Base::ViewBase, S},                                     // 74
    {"IFundMenu", Base::TableViewBase, S},                                  // 75
    {"IFundEntrustRG", Base::ViewBase, S},                                  // 76
    {"IFundEntrustSG", Base::ViewBase, S},                                  // 77
    {"IFundAtone", Base::ViewBase, S},                                      // 78
    {"AccountFengXianMenu", Base::TableViewBase, S},                        // 79
    {"drawtextViewController", Base::PlainScreen, S},                       // 80
    {"WTSynchCodes", Base::ViewBase, F},                                    // 81
    {"MarketInquiryMenu", Base::TableViewBase, S},                          // 82
    {"TransferInquiry", Base::TableViewBase, S},                            // 83
    {"FundMenu", Base::TableViewBase, S},                                   // 84
    {"RepurchaseMenu", Base::TableViewBase, S},                             // 85
    {"OpenDelistingViewControllrt", Base::TableViewBase, S},                // 86
    {"WTAccountChooseViewController", Base::ViewBase, S},                   // 87
    {"FundsPass", Base::TableViewBase, S},                                  // 88
    {"AccountManager", Base::MarketScreen, F},                              // 89
    {"RegionTable", Base::TableViewBase, F},                                // 90
    {"DepartTable", Base::TableViewBase, F},                                // 91
    {"CollateralTransferLogin", Base::TableViewBase, S},                    // 92
    {"NewCollateralTransfer", Base::ViewBase, S},                           // 93
    {"CashInvestmentMenu", Base::TableViewBase, S},                         // 94
    {"CashRegister", Base::TableViewBase, S},                               // 95
    {"DutyMoneyTable", Base::ViewBase, S},                                  // 96
    {"CollateralTransferHistoryController", Base::TableViewBase, S},        // 97
    {"MarginLiabilityCollection", Base::ViewBase, S},                       // 98
    {"DeliveryForm", Base::TableViewBase, S},                               // 99
    {"KvxMobileLogin", Base::TableViewBase, F},                             // 100
    {"FundMergedSplits", Base::TableViewBase, S},                           // 101
    {"AIPMenu", Base::TableViewBase, S},                                    // 102
    {"ETFMenu", Base::TableViewBase, S},                                    // 103
    {"AIPOpen", Base::TableViewBase, S},                                    // 104
    {"EtfFundAtone", Base::ViewBase, S},                                    // 105
    {"XMChangeController", Base::TableViewBase, F},                         // 106
    {"TradePermissionSet", Base::TableViewBase, S},                         // 107
    {"SignStatusQuery", Base::TableViewBase, S},                            // 108
    {"CustomerVote", Base::ViewBase, S},                                    // 109
    {"CustomerIF", Base::ViewBase, S},                                      // 110
    {"PurchaseNewStock", Base::TableViewBase, S},                           // 111
    {"MarginMoneyCenterMenu", Base::TableViewBase, S},                      // 112
    {"MarginMoneyCenterController", Base::ViewBase, S},                     // 113
    {"NewStockMenu", Base::TableViewBase, S},                               // 114
    {"EContractMenuController", Base::TableViewBase, S},                    // 115
    {"AppropriateManagementMenuController", Base::TableViewBase, S},        // 116
    {"MarginCreditLimitQueryVerticalViewController", Base::ViewBase, S},    // 117
    {"NewSanBanMenuViewController", Base::TableViewBase, S},                // 118
    {"NSBPriceTransactionViewController", Base::TableViewBase, S},          // 119
    {"NSBBarginTransactionViewController", Base::TableViewBase, S},         // 120
    {"NSBHBBarginTransactionViewController", Base::TableViewBase, S},       // 121
    {"ElectronicContractsFlowController", Base::ViewBase, S},               // 122
    {"ElectronicContractsFlowForm", Base::TableViewBase, S},                // 123
    {"StockOptionMenu", Base::TableViewBase, S},                            // 124
    {"StockOptionPositionViewController", Base::TableViewBase, S},          // 125
    {"StockOptionAssetQueryController", Base::ViewBase, S},                 // 126
    {"StockOptionExerciseController", Base::TableViewBase, S},              // 127
    {"StockOptionLockDetailController", Base::TableViewBase, S},            // 128
    {"StockOptionFindController", Base::TableViewBase, S},                  // 129
    {"CreditchangesController", Base::ViewBase, S},                         // 130
    {"CreditchangesTableController", Base::ViewBase, S},                    // 131
    {"CreditchangesForm", Base::TableViewBase, S},                          // 132
    {"CqtKaiTong", Base::ViewBase, S},                                      // 133
    {"CqtStatusMainten", Base::ViewBase, S},                                // 134
    {"CashInfomationTable", Base::ViewBase, S},                             // 135
    {"CashCancelMonthContract", Base::ViewBase, S},                         // 136
    {"MarginCreditDebtTableController", Base::ViewBase, S},                 // 137
    {"NewShareBatchViewController", Base::ViewBase, S},                     // 138
    {"HKEntrustBuyAndSell", Base::TableViewBase, S},                        // 139
};

// Factories only, no screens: whoever calls a factory gets the screen it makes. A slot number and
// a class name are separate keys, so registering a pushed screen as "TradeMenu" leaves the factory
// of slot 0 as it was.
struct Registrations {
    QHash<int, WTScreenTable::ScreenFactory> screens;
    QHash<QString, WTScreenTable::ScreenFactory> pushed;
};

// Takes the registrations as an argument instead of calling registrations(), because it also runs
// while that function's static is still being initialised, and entering the same initialisation
// again is undefined behaviour. A screen the framework supplies itself belongs here, so that it is
// present both at first use and after a reset.
void registerOwnScreens(Registrations& r)
{
    r.screens.insert(0, [] { return new TradeMenu(); });
}

// Built on the first call rather than at program start, so code that registers from another file's
// static initialiser still finds the maps ready. The initialiser runs once, and inserts the
// framework's own screens before any caller sees the result; a later registerScreen(0, ...)
// therefore replaces TradeMenu and isn't overwritten by it.
Registrations& registrations()
{
    static Registrations r = [] {
        Registrations own;
        registerOwnScreens(own);
        return own;
    }();
    return r;
}

} // namespace

// Returns a valid reference for any number by falling back to slot 0, so a caller can't tell a bad
// slot from the main menu by the result. For 140, info() gives the "TradeMenu" entry with
// needsSession true, whereas needsSession(140) is false and className(140) is empty. Check
// isSlot() first where the difference matters.
const WTScreenTable::SlotInfo& WTScreenTable::info(int slot)
{
    return kSlots[isSlot(slot) ? slot : 0];
}

QString WTScreenTable::className(int slot)
{
    return isSlot(slot) ? QString::fromLatin1(kSlots[slot].className) : QString();
}

// The range check comes first, so that the table isn't read outside its bounds. A false answer
// means either that the slot works without a session or that there is no such slot.
bool WTScreenTable::needsSession(int slot)
{
    return isSlot(slot) && kSlots[slot].needsSession;
}

void WTScreenTable::registerScreen(int slot, ScreenFactory factory)
{
    // A bad number is logged and the factory dropped; the registrations stay as they were and the
    // caller gets no error back. Without this check the entry would sit in the map under a number
    // that has no row in the table.
    if (!isSlot(slot)) {
        qCWarning(lcTradeUi) << "no screen slot" << slot;
        return;
    }
    // Inserting under an existing key replaces the value, so the last registration for a slot
    // wins.
    registrations().screens.insert(slot, std::move(factory));
}

// Returns a copy of the factory, so a later registration doesn't change what the caller holds. For
// an unregistered slot or a number outside the table, value() gives an empty function and adds
// nothing to the map. Test the result before calling it, as calling an empty std::function throws.
WTScreenTable::ScreenFactory WTScreenTable::screenFactory(int slot)
{
    return registrations().screens.value(slot);
}

// The class name isn't compared with the table, so any string is taken as a key. It must match the
// string given to makePushedScreen exactly, case included.
void WTScreenTable::registerPushedScreen(const QString& className, ScreenFactory factory)
{
    registrations().pushed.insert(className, std::move(factory));
}

ViewController* WTScreenTable::makePushedScreen(const QString& className)
{
    // The factory is copied out of the map before it runs, so it stays valid even if making the
    // screen changes the registrations.
    const ScreenFactory make = registrations().pushed.value(className);
    if (ViewController* screen = make ? make() : nullptr)
        return screen;
    auto* standIn = new WTNotAvailableController(-1);
    standIn->setObjectName(className);
    return standIn;
}

void WTScreenTable::pushScreen(NavigationController* navigation, const QString& className,
                              const std::function<void(WTScreenPresets&)>& preset)
{
    ViewController* screen = makePushedScreen(className);
    // The cast finds the preset interface on the actual object; a plain view controller without it
    // gives null and is pushed with no presets. The presets are set before the push, so they are
    // in place when the navigation receives the screen. The preset function must not be empty,
    // since it is called unchecked.
    if (auto* presets = dynamic_cast<WTScreenPresets*>(screen))
        preset(*presets);
    // With no navigation to hand the screen to, it is deleted here, or it would leak. The preset
    // has already run by then, so it must not keep a reference to the screen.
    if (navigation)
        navigation->pushViewController(screen, true);
    else
        delete screen;
}

// Assigning a fresh object empties both maps, and the framework's screens must then be added again
// by hand, because the static initialiser in registrations() doesn't run a second time. Screens
// already made by the old factories are left alone.
void WTScreenTable::resetRegistrations()
{
    Registrations& r = registrations();
    r = Registrations();
    registerOwnScreens(r);
}

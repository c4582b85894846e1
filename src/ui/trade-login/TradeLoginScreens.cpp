/*
 * Ties the slot numbers of the login side to their screen types in WTScreenTable and gives
 * WTLoginRoute two functions to call for the automatic logins. Other screens then reach these by
 * slot number alone, as the risk menus do through switchCurView, so a slot left out here has no
 * entry from this function. A type may serve several slots.
 */
#include "ui/trade-login/TradeLoginScreens.h"

#include "ui/shell/TradeSlots.h"
#include "ui/trade-framework/WTLoginRoute.h"
#include "ui/trade-framework/WTScreenTable.h"
#include "ui/trade-login/AccountManager.h"
#include "ui/trade-login/BoardScreens.h"
#include "ui/trade-login/HasMobileLogin.h"
#include "ui/trade-login/LoginMenus.h"
#include "ui/trade-login/NewTradeLogin.h"
#include "ui/trade-login/PasswordScreens.h"
#include "ui/trade-login/QSLISTController.h"
#include "ui/trade-login/QuestionnaireScreen.h"
#include "ui/trade-login/RiskScreens.h"
#include "ui/trade-login/SynchScreens.h"
#include "ui/trade-login/VerificationScreens.h"

void registerTradeLoginScreens()
{
    WTScreenTable::registerScreenOf<MobileVerifed>(tradeslot::kMobileVerifed);
    WTScreenTable::registerScreenOf<MobileLogin>(tradeslot::kMobileLogin);
    WTScreenTable::registerScreenOf<RemoveAccount>(tradeslot::kRemoveAccount);
    // A screen's own kSlot and the tradeslot constants are one numbering: SynchCodes::kSlot is
    // tradeslot::kSynchCodes.
    WTScreenTable::registerScreenOf<SynchCodes>(SynchCodes::kSlot);
    WTScreenTable::registerScreenOf<InitVerifed>(tradeslot::kInitVerifed);
    WTScreenTable::registerScreenOf<QSLISTController>(tradeslot::kBrokerList);
    WTScreenTable::registerScreenOf<DHVerifed>(tradeslot::kMobileVerification);
    WTScreenTable::registerScreenOf<CCVerifed>(tradeslot::kCCVerifed);
    WTScreenTable::registerScreenOf<OtherController>(tradeslot::kOtherMenu);
    WTScreenTable::registerScreenOf<ProtectorController>(tradeslot::kProtector);
    // ProtectorController serves a second slot, and the extra name given here sets this
    // registration apart from the one above.
    WTScreenTable::registerScreenOf<ProtectorController>(tradeslot::kEntrustProtector,
                                                         QStringLiteral("EntrustTradeController"));
    // DepartTable is also registered under kDepartList further down, there without a name of its
    // own.
    WTScreenTable::registerScreenOf<DepartTable>(tradeslot::kDepartments, QStringLiteral("DepartmentsController"));
    WTScreenTable::registerScreenOf<NewTradeLogin>(NewTradeLogin::kSlot);
    WTScreenTable::registerScreenOf<AccountPass>(tradeslot::kAccountPass);
    WTScreenTable::registerScreenOf<AccountFengXianMenu>(tradeslot::kRiskMenu);
    WTScreenTable::registerScreenOf<FundsPass>(tradeslot::kFundsPass);
    // RiskMenu switches to this slot when its questionnaire reply arrives, so the two must keep
    // using the same constant.
    WTScreenTable::registerScreenOf<drawtextViewController>(drawtextViewController::kSlot);
    WTScreenTable::registerScreenOf<OpenDelistingViewControllrt>(OpenDelistingViewControllrt::kSlot);
    WTScreenTable::registerScreenOf<WTAccountChooseViewController>(WTAccountChooseViewController::kSlot);
    WTScreenTable::registerScreenOf<WTSynchCodes>(WTSynchCodes::kSlot);
    WTScreenTable::registerScreenOf<AccountManager>(tradeslot::kAccountManager);
    WTScreenTable::registerScreenOf<RegionTable>(tradeslot::kRegionList);
    WTScreenTable::registerScreenOf<DepartTable>(tradeslot::kDepartList);
    WTScreenTable::registerScreenOf<KvxMobileLogin>(tradeslot::kKvxMobileLogin);
    WTScreenTable::registerScreenOf<XMChangeController>(XMChangeController::kSlot);
    WTScreenTable::registerScreenOf<TradePermissionSet>(tradeslot::kPermissionSet);
    WTScreenTable::registerScreenOf<AppropriateManagementMenuController>(tradeslot::kSuitabilityMenu);
    // The lambdas fetch HasMobileLogin::Instance() when they are called, not while the table is
    // being filled.
    WTLoginRoute::setSendD([] { HasMobileLogin::Instance()->SendD(); });
    WTLoginRoute::setSendChangeD([] { HasMobileLogin::Instance()->SendChangeD(); });
}

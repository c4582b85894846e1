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

namespace {

template <class Screen, class... Args>
void screen(int slot, Args... args)
{
    WTScreenTable::registerScreen(slot, [=] { return new Screen(args...); });
}

} // namespace

void registerTradeLoginScreens()
{
    screen<MobileVerifed>(tradeslot::kMobileVerifed);
    screen<MobileLogin>(tradeslot::kMobileLogin);
    screen<RemoveAccount>(tradeslot::kRemoveAccount);
    screen<SynchCodes>(SynchCodes::kSlot);
    screen<InitVerifed>(tradeslot::kInitVerifed);
    screen<QSLISTController>(tradeslot::kBrokerList);
    screen<DHVerifed>(tradeslot::kMobileVerification);
    screen<CCVerifed>(tradeslot::kCCVerifed);
    screen<OtherController>(tradeslot::kOtherMenu);
    screen<ProtectorController>(tradeslot::kProtector);
    screen<ProtectorController>(tradeslot::kEntrustProtector, QStringLiteral("EntrustTradeController"));
    screen<DepartTable>(tradeslot::kDepartments, QStringLiteral("DepartmentsController"));
    screen<NewTradeLogin>(NewTradeLogin::kSlot);
    screen<AccountPass>(tradeslot::kAccountPass);
    screen<AccountFengXianMenu>(tradeslot::kRiskMenu);
    screen<FundsPass>(tradeslot::kFundsPass);
    screen<drawtextViewController>(drawtextViewController::kSlot);
    screen<OpenDelistingViewControllrt>(OpenDelistingViewControllrt::kSlot);
    screen<WTAccountChooseViewController>(WTAccountChooseViewController::kSlot);
    screen<WTSynchCodes>(WTSynchCodes::kSlot);
    screen<AccountManager>(tradeslot::kAccountManager);
    screen<RegionTable>(tradeslot::kRegionList);
    screen<DepartTable>(tradeslot::kDepartList);
    screen<KvxMobileLogin>(tradeslot::kKvxMobileLogin);
    screen<XMChangeController>(XMChangeController::kSlot);
    screen<TradePermissionSet>(tradeslot::kPermissionSet);
    screen<AppropriateManagementMenuController>(tradeslot::kSuitabilityMenu);
    WTLoginRoute::setSendD([] { HasMobileLogin::Instance()->SendD(); });
    WTLoginRoute::setSendChangeD([] { HasMobileLogin::Instance()->SendChangeD(); });
}

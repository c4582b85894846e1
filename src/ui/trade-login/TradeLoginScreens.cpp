#include "ui/trade-login/TradeLoginScreens.h"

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
    screen<MobileVerifed>(3);
    screen<MobileLogin>(4);
    screen<RemoveAccount>(5);
    screen<SynchCodes>(SynchCodes::kSlot);
    screen<InitVerifed>(7);
    screen<QSLISTController>(8);
    screen<DHVerifed>(9);
    screen<CCVerifed>(10);
    screen<OtherController>(14);
    screen<ProtectorController>(17);
    screen<ProtectorController>(18, QStringLiteral("EntrustTradeController"));
    screen<DepartTable>(19, QStringLiteral("DepartmentsController"));
    screen<NewTradeLogin>(NewTradeLogin::kSlot);
    screen<AccountPass>(74);
    screen<AccountFengXianMenu>(79);
    screen<FundsPass>(88);
    screen<drawtextViewController>(drawtextViewController::kSlot);
    screen<OpenDelistingViewControllrt>(OpenDelistingViewControllrt::kSlot);
    screen<WTAccountChooseViewController>(WTAccountChooseViewController::kSlot);
    screen<WTSynchCodes>(WTSynchCodes::kSlot);
    screen<AccountManager>(89);
    screen<RegionTable>(90);
    screen<DepartTable>(91);
    screen<KvxMobileLogin>(100);
    screen<XMChangeController>(XMChangeController::kSlot);
    screen<TradePermissionSet>(107);
    screen<AppropriateManagementMenuController>(116);
    WTLoginRoute::setSendD([] { HasMobileLogin::Instance()->SendD(); });
    WTLoginRoute::setSendChangeD([] { HasMobileLogin::Instance()->SendChangeD(); });
}

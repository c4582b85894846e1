#include "ui/trade-fund/FundForm.h"

#include "platform/ui/NavigationController.h"
#include "ui/shell/TradeSlots.h"
#include "ui/trade-framework/WTNavigation.h"
#include "ui/trade-framework/WTViewControllerMgr.h"
#include "trade/catalogue/TradeCatalogue.h"
#include "ui/trade-fund/FundFormKit.h"
#include "ui/trade-kit/TradeKitSupport.h"

FundForm::FundForm(const QString& name, const QString& title)
    : tradekit::TradeForm(name, title, fundform::kResultSeconds, fundform::orderTexts())
{
}

void FundForm::showFundMenu()
{
    if (!isOnTop())
        return;
    WTViewControllerMgr* mgr = WTViewControllerMgr::Instance();
    // The command keeps the first two screens and pushes the menu afresh.
    // When the menu already lies just under the form at that place, going
    // back gives the same stack and the menu keeps the row that opened the
    // form (with its ring, for the keyboard).
    const NavigationController* navigation = WTNavigation::navigationController();
    const QList<ViewController*> stack = navigation ? navigation->viewControllers() : QList<ViewController*>();
    if (stack.size() == 4 && stack.at(2) == mgr->screenAt(tradeslot::kFundMenu)) {
        popIfOnTop();
        return;
    }
    mgr->switchCurView(WTViewControllerMgr::kFundMenuCommand);
}

// ----- the code's look-up

void FundForm::askFundInfo(tradekit::LookUpWait& wait, const QString& code, int infoType)
{
    if (TradeCatalogue::Instance()->request11916(fundform::argument(code), "0", "1", infoType))
        wait.asked(code);
}

void FundForm::askFundInfoAgainIfLost(tradekit::LookUpWait& wait, const QString& code, int infoType)
{
    if (wait.wasLost(code))
        askFundInfo(wait, code, infoType);
}

bool FundForm::takeFundInfo(tradekit::LookUpWait& wait, int infoType)
{
    return TradeCatalogue::Instance()->SFundCodeType == infoType && wait.take();
}

std::optional<fundform::FundInfo> FundForm::takenFundInfo(tradekit::LookUpWait& wait)
{
    std::optional<fundform::FundInfo> info = fundform::fundInfo();
    if (info && !info->name.isEmpty())
        wait.found();
    return info;
}

bool FundForm::checkFundFound(const tradekit::LookUpWait& wait, const QString& code)
{
    return tradekit::passChecks({wait.foundCheck(code, tradekit::checktext::unknownFund())});
}


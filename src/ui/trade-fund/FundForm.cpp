#include "ui/trade-fund/FundForm.h"

#include "platform/ui/NavigationController.h"
#include "ui/shell/TradeSlots.h"
#include "ui/trade-framework/WTNavigation.h"
#include "ui/trade-framework/WTViewControllerMgr.h"
#include "ui/trade-fund/FundFormKit.h"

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

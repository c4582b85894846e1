#include "ui/trade-fund/FundForm.h"

#include "ui/trade-framework/WTViewControllerMgr.h"
#include "ui/trade-fund/FundFormKit.h"

FundForm::FundForm(const QString& name, const QString& title)
    : tradekit::TradeForm(name, title, fundform::kResultSeconds, fundform::orderTexts())
{
}

void FundForm::showFundMenu()
{
    if (isOnTop())
        WTViewControllerMgr::Instance()->switchCurView(WTViewControllerMgr::kFundMenuCommand);
}

/*
 * Asking and leaving are separate steps: confirmExit returns as soon as the alert is shown, and
 * the session goes on until the delegate calls leaveTrading.
 */
#include "ui/trade-framework/WTSessionExit.h"

#include "platform/ui/AlertView.h"
#include "trade/core/TradeDataEngine.h"
#include "ui/trade-framework/WTViewControllerMgr.h"

namespace wtexit {

AlertView* confirmExit(AlertViewDelegate* delegate)
{
    auto* alert = new AlertView(QStringLiteral("退出委托"), QStringLiteral("\u3000\u3000确定退出委托？\n"), delegate,
                                QStringLiteral("取消"), {QStringLiteral("确定")});
    alert->show();
    return alert;
}

void leaveTrading()
{
    // Logout comes first, so the switch to the root follows the end of the session.
    TradeDataEngine* engine = TradeDataEngine::Instance();
    engine->logout();
    engine->runheartflag = false;
    WTViewControllerMgr::Instance()->switchCurView(WTViewControllerMgr::kRootCommand);
}

} // namespace wtexit

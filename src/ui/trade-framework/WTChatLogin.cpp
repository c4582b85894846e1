#include "ui/trade-framework/WTChatLogin.h"

#include "chat/ChatEngine.h"
#include "platform/Timer.h"
#include "platform/ui/AlertView.h"
#include "trade/core/TradeDataEngine.h"
#include "ui/shell/TradeSlots.h"
#include "ui/trade-framework/WTViewControllerMgr.h"

namespace wtchat {

bool chatHeartbeatTick()
{
    if (!TradeDataEngine::Instance()->LoginOK)
        return false;
    ChatEngine::Instance()->requestIMHeart();
    return true;
}

void startChatHeartbeat(double heartbeatSeconds, std::unique_ptr<Timer>& heart)
{
    heart = Timer::scheduled(heartbeatSeconds, true, [](Timer& timer) {
        if (!chatHeartbeatTick())
            timer.invalidate();
    });
}

void answerChatLogin(const QVariant& event, int typeLogin90, double heartbeatSeconds, std::unique_ptr<Timer>& heart)
{
    const TradeDataEngine* trade = TradeDataEngine::Instance();
    if (trade->TYPE_Login_90 != typeLogin90)
        return;
    const int cmd = event.toMap().value(QStringLiteral("cmd")).toInt();
    if (cmd == ChatEngine::kEventLoginRefused && trade->isEnterIm && !trade->LoginOK) {
        auto* alert = new AlertView(QStringLiteral("提示信息"), QStringLiteral("互动交流登陆失败，请重试"), nullptr,
                                    QStringLiteral("确定"));
        alert->show();
    } else if (cmd == ChatEngine::kEventLoginAccepted && trade->isEnterIm) {
        startChatHeartbeat(heartbeatSeconds, heart);
        WTViewControllerMgr::Instance()->switchCurView(tradeslot::kChatSeatList);
    }
}

} // namespace wtchat

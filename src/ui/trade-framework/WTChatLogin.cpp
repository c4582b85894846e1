/*
 * Turns chat events into notices, the heartbeat timer and the switch to the seat list. Both event
 * handlers read the number under "cmd" in the event's map, and an event without one reads as 0.
 * The registered entry and the shown alert are function statics shared by the callers, while the
 * heartbeat timer belongs to whoever passes in `heart`.
 */
#include "ui/trade-framework/WTChatLogin.h"

#include "chat/ChatEngine.h"
#include "platform/Timer.h"
#include "platform/ui/AlertView.h"
#include "trade/core/TradeDataEngine.h"
#include "ui/shell/TradeSlots.h"
#include "ui/trade-framework/WTViewControllerMgr.h"

#include <QtCore/QPointer>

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
    // Assigning destroys the timer held before, so a restart never leaves two beating for one
    // holder.
    heart = Timer::scheduled(heartbeatSeconds, true, [](Timer& timer) {
        if (!chatHeartbeatTick())
            timer.invalidate();
    });
}

namespace {

std::function<bool()>& chatEntry()
{
    static std::function<bool()> entry;
    return entry;
}

} // namespace

void setChatEntry(std::function<bool()> entry)
{
    chatEntry() = std::move(entry);
}

bool continueChatEntry()
{
    const std::function<bool()>& entry = chatEntry();
    // False means either that no entry is registered or that the entry itself answered false.
    return entry && entry();
}

void showChatNotice(const QString& title, const QString& message)
{
    // A QPointer goes null when the alert is destroyed, so an alert already gone is not dismissed
    // again.
    static QPointer<AlertView> shown;
    if (shown)
        shown->dismissWithClickedButtonIndex(0, false);
    shown = new AlertView(title, message, nullptr, QStringLiteral("确定"));
    shown->setNotice(true);
    shown->show();
}

void noticeChatLink(const QVariant& event)
{
    const int cmd = event.toMap().value(QStringLiteral("cmd")).toInt();
    const TradeDataEngine* trade = TradeDataEngine::Instance();
    QString text;
    if (cmd == ChatEngine::kEventLinkLost)
        text = QStringLiteral("与客服的连接已中断，正在重新连接…");
    else if (cmd == ChatEngine::kEventLinkBack)
        text = QStringLiteral("与客服的连接已恢复。");
    else
        return;  // a refusal while entering has its own notice; one while logged in changes nothing
    if (!trade->isEnterIm)
        return;
    showChatNotice(QStringLiteral("提示信息"), text);
}

void answerChatLogin(const QVariant& event, int typeLogin90, double heartbeatSeconds, std::unique_ptr<Timer>& heart)
{
    const TradeDataEngine* trade = TradeDataEngine::Instance();
    if (trade->TYPE_Login_90 != typeLogin90)
        return;
    const int cmd = event.toMap().value(QStringLiteral("cmd")).toInt();
    // A refusal while LoginOK is set falls through both branches and shows nothing.
    if (cmd == ChatEngine::kEventLoginRefused && trade->isEnterIm && !trade->LoginOK) {
        showChatNotice(QStringLiteral("提示信息"), QStringLiteral("互动交流登陆失败，请重试"));
    } else if (cmd == ChatEngine::kEventLoginAccepted && trade->isEnterIm) {
        startChatHeartbeat(heartbeatSeconds, heart);
        WTViewControllerMgr::Instance()->switchCurView(tradeslot::kChatSeatList);
    }
}

} // namespace wtchat

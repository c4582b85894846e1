#pragma once
// The answer to the chat login of the customer-service menu, which two
// screens share: the menu itself acts while the chat was entered logged out
// of trading (TYPE_Login_90 1), the trading login form while it was entered
// inside a session (TYPE_Login_90 0). Each calls answerChatLogin() from its
// responseIM with its own TYPE_Login_90 value and heartbeat interval.
//
//   90 (accepted), while the chat entry is in progress: the chat heartbeat
//      starts (every `heartbeatSeconds` while LoginOK is set; the first tick
//      after it is cleared stops the timer) and the seat list (62) opens;
//   100 (refused), while the entry is in progress and the chat is not
//      logged in: "互动交流登陆失败，请重试".
//
// A trading login started by the chat entry goes on into the chat:
// continueChatEntry() runs the entry the customer-service menu registered
// (setChatEntry), which shows the menu and starts the chat as choosing
// 互动交流 again would; false when none is registered.
//
// noticeChatLink() tells the customer in the chat (isEnterIm) that the
// chat's link was lost ("与客服的连接已中断，正在重新连接…") and that the
// chat is back ("与客服的连接已恢复。"). The customer-service menu calls it
// for every chat event; a refusal while the chat stays logged in (it is
// tried again) changes nothing.
//
// The chat's state is told in one alert at a time (showChatNotice): the
// notices above, the refused entry and a message that could not be sent
// again; a newer one closes the older, so no stale state stays under it.
// The alert is a notice: the customer typing a message as the link drops
// goes on typing into it.
//
// Main thread only.

#include <QtCore/QString>
#include <QtCore/QVariant>

#include <functional>
#include <memory>

class Timer;

namespace wtchat {

void answerChatLogin(const QVariant& event, int typeLogin90, double heartbeatSeconds, std::unique_ptr<Timer>& heart);
// Starts (or restarts) the chat heartbeat in `heart`.
void startChatHeartbeat(double heartbeatSeconds, std::unique_ptr<Timer>& heart);
// One heartbeat tick: the heartbeat while the chat is logged in; otherwise
// the timer stops. True while it beats.
bool chatHeartbeatTick();
// The notice of a lost or restored chat link, for a chat event.
void noticeChatLink(const QVariant& event);
// Shows the chat's state in its one alert, closing the one shown before.
void showChatNotice(const QString& title, const QString& message);
void setChatEntry(std::function<bool()> entry);
bool continueChatEntry();

} // namespace wtchat

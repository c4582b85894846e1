/*
 * Each constructor fills the Partner aggregate that IMTalkItem works from, in field order. The
 * state address and the conversation flag are pointers to members: they name a field and hold none
 * of its value.
 */
#include "ui/service/IMTalkItems.h"

YingyebuTalkItem::YingyebuTalkItem()
    : IMTalkItem({QStringLiteral("营业部坐席"), QStringLiteral("1002"), &TradeDataEngine::YYBOnLineUrl,
                  QStringLiteral("营业部坐席当前不在线！"), &WTTradeState::isYYBMessageAlive})
{
}

ZongbuTalkItem::ZongbuTalkItem()
    : IMTalkItem({QStringLiteral("总部坐席"), QStringLiteral("1000"), &TradeDataEngine::ZBOnLineUrl,
                  QStringLiteral("总部坐席当前不在线！"), &WTTradeState::isIMMessageAlive})
{
}

ZongbuZhuanJiaTalkItem::ZongbuZhuanJiaTalkItem()
    : IMTalkItem({QStringLiteral("总部专家"), QStringLiteral("1001"), &TradeDataEngine::ZBZJOnLineUrl,
                  QStringLiteral("总部专家当前不在线！"), &WTTradeState::isZBZXMessageAlive})
{
}

// The empty seat number and null address make this an adviser page, found by its title.
CustomManger::CustomManger()
    : IMTalkItem({QStringLiteral("客户经理"), QString(), nullptr, QString(), &WTTradeState::isCustomMessageAlive})
{
}

TouZiGuWenItem::TouZiGuWenItem()
    : IMTalkItem({QStringLiteral("投资顾问"), QString(), nullptr, QString(), &WTTradeState::isTouZiGuWenMessageAlive})
{
}

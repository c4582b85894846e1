/*
 * Builds the one shared state on first use and lowers its chat flags without touching the rest.
 */
#include "ui/trade-framework/WTTradeState.h"

WTTradeState& WTTradeState::instance()
{
    static WTTradeState state;
    return state;
}

void WTTradeState::clearConversations()
{
    isIMMessageAlive = false;
    isYYBMessageAlive = false;
    isZBZXMessageAlive = false;
    isCustomMessageAlive = false;
    isTouZiGuWenMessageAlive = false;
}

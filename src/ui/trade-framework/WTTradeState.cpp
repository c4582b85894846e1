#include "ui/trade-framework/WTTradeState.h"

WTTradeState& WTTradeState::instance()
{
    static WTTradeState state;
    return state;
}

#pragma once
// WTTradeState: the session flags of the trading screens that the trading
// engine does not keep itself.
//
//   loginEnter      1 right after a successful login (the login screens
//                   set it); the trading menu opens its first two
//                   sections once and sets it back to 0
//   is...Alive      the chat pages' liveness flags; the idle time-out
//                   clears them
//   code, codeType  a security code and its type handed to a query host
//
// One process-wide instance; reset() clears it (tests, and a new login).
// Main thread only.

#include <QtCore/QString>

class WTTradeState {
public:
    [[nodiscard]] static WTTradeState& instance();
    void reset() { *this = WTTradeState(); }
    // The chat stay is over: every chat page starts empty on its next visit.
    void clearConversations();

    int loginEnter = 0;
    bool isIMMessageAlive = false;
    bool isYYBMessageAlive = false;
    bool isZBZXMessageAlive = false;
    bool isCustomMessageAlive = false;
    bool isTouZiGuWenMessageAlive = false;
    QString code;
    QString codeType;
};

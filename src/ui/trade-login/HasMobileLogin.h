#pragma once
// HasMobileLogin and KvxHasMobileLogin: the automatic logins of a saved
// mobile user, as the market side, the trading menus and the chat start
// them. Each verifies the saved user of the chosen broker (WTMobileVerifier)
// and continues with the account login form.
//
//   HasMobileLogin::SendD        key-exchange type 2
//   HasMobileLogin::SendChangeD  the account switch, type 1
//   KvxHasMobileLogin::SendD     the build's own mobile login, type 6
//
// registerTradeLoginScreens() hands SendD and SendChangeD to WTLoginRoute.
// Main thread only.

#include "ui/trade-login/WTMobileVerifier.h"

class HasMobileLogin : public WTMobileVerifier {
public:
    static constexpr int kSendDType = 2;
    static constexpr int kChangeType = 1;

    static HasMobileLogin* Instance();
    void SendD();
    void SendChangeD();
};

class KvxHasMobileLogin : public WTMobileVerifier {
public:
    static constexpr int kSendDType = 6;

    static KvxHasMobileLogin* Instance();
    void SendD();
};

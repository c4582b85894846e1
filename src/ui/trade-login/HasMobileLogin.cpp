/*
 * Starts the saved user's verification with a fixed type number, from two separate instances
 * created on first use and kept until exit.
 */
#include "ui/trade-login/HasMobileLogin.h"

HasMobileLogin* HasMobileLogin::Instance()
{
    static HasMobileLogin instance;
    return &instance;
}

void HasMobileLogin::SendD()
{
    verify(kSendDType);
}

void HasMobileLogin::SendChangeD()
{
    verify(kChangeType);
}

KvxHasMobileLogin* KvxHasMobileLogin::Instance()
{
    static KvxHasMobileLogin instance;
    return &instance;
}

void KvxHasMobileLogin::SendD()
{
    verify(kSendDType);
}

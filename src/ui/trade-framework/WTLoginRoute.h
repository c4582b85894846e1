#pragma once
// WTLoginRoute: how the trading side starts a login, as the login screens
// define it. The login screens register their steps here; until they do,
// each step shows the trading login screen of the manager's table (command
// 500).
//
//   sendChangeD  the account switch: verifies the current broker's saved
//                mobile number again and leads into a new login
//   sendD        the automatic mobile login of a saved mobile user
//
// Main thread only.

#include <functional>

class WTLoginRoute {
public:
    static void setSendChangeD(std::function<void()> step);
    static void sendChangeD();
    static void setSendD(std::function<void()> step);
    static void sendD();
    // Tests: back to the manager's login screen.
    static void reset();
};

#pragma once
// Where the trading screens are shown: the application's one navigation
// stack (the application delegate's NavController), whose root is the
// market home screen.
//
// The application hands its stack over once it exists; tests hand their
// own. Until then the market screen manager's stack is used when one is
// installed (IMarketScreenManager), else there is none and the trading
// screens are not shown.
//
// Main thread only. The stack is not owned.

class NavigationController;

class WTNavigation {
public:
    [[nodiscard]] static NavigationController* navigationController();
    static void setNavigationController(NavigationController* navigation);

    // Back to the market home screen: the market screen manager's
    // popToRootView (its screens above the root are told they leave), or a
    // plain pop to the root when none is installed.
    static void popMarketToRoot(bool animated);
};

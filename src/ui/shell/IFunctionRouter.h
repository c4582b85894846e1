#pragma once
// The function-id router and screen openers that the market screen base
// offers its screens (switchView, the jumps of the more-menu and of the
// bottom bar). The router (FunctionRouter in src/ui/home, which holds every
// opener) implements this and installs itself with setInstance(); the
// screen base forwards its switchView, jumpTo... and doChange...
// operations to it, with the screen that asks. Without a router the jumps
// only log.
//
// Main thread only; the installer keeps ownership.

#include "ui/shell/InstalledService.h"

class View;
class ViewBaseController;

class IFunctionRouter : public InstalledService<IFunctionRouter> {
public:
    virtual ~IFunctionRouter() = default;

    // Opens the feature of the function id in the sender's tag.
    virtual void switchView(ViewBaseController& from, View& sender) = 0;
    // Bottom bar.
    virtual void doChangeHomePage(ViewBaseController& from) = 0;
    virtual void doChangeRankView(ViewBaseController& from) = 0;
    virtual void doChangeSelfSelView(ViewBaseController& from) = 0;
    // More-menu.
    virtual void jumpToHistory(ViewBaseController& from) = 0;
    virtual void jumpToBKJC(ViewBaseController& from) = 0;
    virtual void jumpToZDF5Min(ViewBaseController& from, int type) = 0;
    virtual void jumpToFutures(ViewBaseController& from) = 0;
    virtual void jumpToOpenFund(ViewBaseController& from) = 0;
    virtual void jumpToForeignCharge(ViewBaseController& from) = 0;
    virtual void jumpToHKStock(ViewBaseController& from) = 0;
    virtual void jumpToBounds(ViewBaseController& from) = 0;
};

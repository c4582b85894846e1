#pragma once
// IQuickTrade: the detail screen's quick-trade hand-over. The 交易 item of
// the detail screen's bottom bar calls openQuickTrade() with the current
// security; the stock order side implements it and installs itself with
// setInstance(). Without one the item opens the trading entry by mode.
//
// Main thread only; the installer keeps ownership.

#include <QtCore/QString>

class ViewBaseController;

class IQuickTrade {
public:
    virtual ~IQuickTrade() = default;

    [[nodiscard]] static IQuickTrade* instance();
    static void setInstance(IQuickTrade* handler);

    // code "SH600000", name, security type (DataEngine stk_type).
    virtual void openQuickTrade(ViewBaseController& from, const QString& code, const QString& name, int stkType) = 0;
};

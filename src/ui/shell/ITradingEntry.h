#pragma once
// The market side's way into trading: the bottom bar's 交易 item enters
// trading in the current trading mode (stock, margin, option ...), which
// shows that system's menu when logged in, asks to switch systems when
// logged in to another one, or starts the login. The trading entry
// implements this and installs itself with setInstance().
//
// Main thread only; the installer keeps ownership.

class ViewBaseController;

class ITradingEntry {
public:
    virtual ~ITradingEntry() = default;

    [[nodiscard]] static ITradingEntry* instance();
    static void setInstance(ITradingEntry* entry);

    virtual void enterTradeByCurrentMode(ViewBaseController& from) = 0;
};

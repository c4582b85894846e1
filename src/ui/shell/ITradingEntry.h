#pragma once
// The market side's way into trading: the bottom bar's 交易 item enters
// trading in the current trading mode (stock, margin, option ...), which
// shows that system's menu when logged in, asks to switch systems when
// logged in to another one, or starts the login. The trading entry
// implements this and installs itself with setInstance().
//
// Main thread only; the installer keeps ownership.

class AlertView;
class ViewBaseController;

class ITradingEntry {
public:
    virtual ~ITradingEntry() = default;

    [[nodiscard]] static ITradingEntry* instance();
    static void setInstance(ITradingEntry* entry);

    virtual void enterTradeByCurrentMode(ViewBaseController& from) = 0;
    // A screen that answers the entries' "请您切换委托系统" alerts hands each
    // click here: on "确定" (index 1) of an entry's alert the entry switches
    // to that alert's system, ends the session and logs in again. False for
    // an alert that is not an entry's, or the other button.
    virtual bool switchSystemConfirmed(ViewBaseController& from, AlertView& alert, int index)
    {
        (void)from;
        (void)alert;
        (void)index;
        return false;
    }
};

#pragma once
// The market side's way into trading: the bottom bar's 交易 item enters
// trading in the current trading mode (stock, margin, option ...), which
// shows that system's menu when logged in, asks to switch systems when
// logged in to another one, or starts the login. The trading entry
// implements this and installs itself with setInstance().
//
// Main thread only; the installer keeps ownership.

#include <QtCore/QString>
#include <QtCore/QtGlobal>

class AlertView;
class ViewBaseController;

class ITradingEntry {
public:
    virtual ~ITradingEntry() = default;

    [[nodiscard]] static ITradingEntry* instance();
    static void setInstance(ITradingEntry* entry);

    virtual void enterTradeByCurrentMode(ViewBaseController& from) = 0;
    // The entries of each trading system and the service hotline, reached
    // through the function-id router. Nothing by default.
    virtual void doChangeBussinessView(ViewBaseController& from) { Q_UNUSED(from); }
    virtual void jumpToMargin(ViewBaseController& from) { Q_UNUSED(from); }
    virtual void jumpToStockOptions(ViewBaseController& from) { Q_UNUSED(from); }
    virtual void jumpToMoney(ViewBaseController& from) { Q_UNUSED(from); }
    virtual void jumpToCallCenter(ViewBaseController& from) { Q_UNUSED(from); }
    // Starts the trading side's mobile verification again (after the
    // customer confirmed a switch of trading system).
    virtual void sendMobileAutoLogin(ViewBaseController& from) { Q_UNUSED(from); }
    // The security detail screen's quick order: the order form of the
    // current trading mode with the code (without its market prefix)
    // filled in, direction 0 buy or 1 sell; the login first when no
    // session exists. Nothing by default.
    virtual void openQuickTrade(const QString& code, int direction)
    {
        Q_UNUSED(code);
        Q_UNUSED(direction);
    }
    // A screen that answers the entries' "请您切换委托系统" alerts hands each
    // click here: on "确定" (index 1) of an entry's alert the entry switches
    // to that alert's system, ends the session and logs in again. False for
    // an alert that is not an entry's, or the other button.
    virtual bool switchSystemConfirmed(ViewBaseController& from, AlertView& alert, int index)
    {
        Q_UNUSED(from);
        Q_UNUSED(alert);
        Q_UNUSED(index);
        return false;
    }
};

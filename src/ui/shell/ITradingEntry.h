#pragma once
// The market side's way into trading: the bottom bar's 交易 item enters
// trading in the current trading mode (stock, margin, option ...), which
// shows that system's menu when logged in, asks to switch systems when
// logged in to another one, or starts the login. The trading entry
// implements this and installs itself with setInstance().
//
// Main thread only; the installer keeps ownership.

#include "ui/shell/InstalledService.h"

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include <optional>

class AlertView;
class ViewBaseController;

class ITradingEntry : public InstalledService<ITradingEntry> {
public:
    virtual ~ITradingEntry() = default;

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
    // The trading session and the mode flags, by which a market screen's
    // own trading menu chooses its entries.
    struct TradeModes {
        bool loggedIn = false;
        bool astock = false;
        bool margin = false;
        bool money = false;
        bool optional = false;
        bool stockOption = false;
    };
    [[nodiscard]] virtual TradeModes tradeModes() const { return {}; }
    // Ordinary (stock) mode alone, then the trading login, whatever mode
    // or session there was. Nothing by default.
    virtual void startOrdinaryLogin() {}
    // A trading screen by its index in the trading screen manager's table.
    // Before the switch an order form gets the code (without its market
    // prefix) and a credit form empty 1221 and 1463 texts; `number` is the
    // screen's set-up argument.
    struct TradeView {
        int view = 0;
        std::optional<QString> code;
        bool clearCreditTexts = false;
        std::optional<int> number;
    };
    virtual void switchTradeView(const TradeView& target) { Q_UNUSED(target); }
    // A new HK-connect order list of that list type (0 the cancellable
    // orders) pushed on the screen's navigation controller.
    virtual void pushHKConnectList(ViewBaseController& from, int listType)
    {
        Q_UNUSED(from);
        Q_UNUSED(listType);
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

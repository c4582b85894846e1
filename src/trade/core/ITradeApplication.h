#pragma once
// What the trading engine needs of the application shell. The shell
// implements it and registers it with setTradeApplication(); tests use
// doubles. Every call is made on the main thread.

#include <QtCore/QString>
#include <QtCore/QVariant>

class ITradeApplication {
public:
    virtual ~ITradeApplication() = default;

    // The trading connection's network tip (title, message, one button
    // "关闭"). Shown again with a new text while it is up.
    virtual void showTradeNetworkAlert(const QString& title, const QString& message) = 0;
    // Closes it when shown (a good reply came in).
    virtual void dismissTradeNetworkAlert() = 0;
    // WTViewControllerMgr::switchCurView: the idle time-out passes 2000 and
    // no user info (back to the trading login, with the time-out message).
    virtual void switchCurView(int index, const QVariant& userInfo) = 0;
    // The market engine's traffic counters (bytes): what the trading
    // connection sends and receives, over its socket and over HTTP.
    virtual void appendSendData(quint32 bytes) { Q_UNUSED(bytes); }
    virtual void appendRecvData(quint32 bytes) { Q_UNUSED(bytes); }
};

// The application registered by the shell (nullptr when none).
ITradeApplication* tradeApplication();
void setTradeApplication(ITradeApplication* app);

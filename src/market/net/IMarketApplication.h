#pragma once
// What the market connection and engine need of the application shell. The
// shell implements it; tests use doubles. Every call is made on the main
// thread unless its comment says otherwise.

#include <QtCore/QString>

class IMarketApplication {
public:
    virtual ~IMarketApplication() = default;

    // Start-up phase: the launch progress is below its end.
    virtual bool bInit() const = 0;
    // Launch progress stage, 0 to 10.
    virtual int progFlag() const = 0;
    virtual void setProgFlag(int stage) = 0;
    // YES makes the shell show its welcome announcement.
    virtual void setBAnnouncement(bool show) = 0;
    // The welcome announcement is still to be shown.
    virtual bool announcementPending() const { return false; }
    // Dismisses the management-server picker when shown. May be called from
    // the network thread; the shell moves it to the main thread.
    virtual void removeManageServerList() = 0;
    // Resumes the start-up request chain from the given progress stage.
    virtual void requestInitInfoAgain(int stage) = 0;
    // Shows the launch news, or marks the bulletin as seen.
    virtual void showNewsInfo() = 0;

    // The connection's network alert (title, message, one close button).
    // When the user closes it the shell calls NetDataComm::alertViewClickedButtonAtIndex.
    virtual void showNetworkAlert(const QString& title, const QString& message) = 0;
    virtual void dismissNetworkAlert() = 0;
    // The status bar's network activity indicator.
    virtual void setNetworkActivityIndicatorVisible(bool visible) = 0;

    // The result of a stock-pool text-message subscription: an alert with
    // the title, the message (may hold a line break) and one button "确定".
    // Shells without the stock-pool feature may leave it empty.
    virtual void showStockPoolAlert(const QString& title, const QString& message)
    {
        Q_UNUSED(title);
        Q_UNUSED(message);
    }
};

// The application registered by the shell (nullptr in tests that set none).
IMarketApplication* marketApplication();
void setMarketApplication(IMarketApplication* app);

#pragma once
// What the screen manager, the function-id router and the application
// delegate hand to screens they do not know by class (the screens of later
// libraries register themselves, see ScreenRegistry):
//
// - MarketScreenSetup: the set-up values a kept screen is re-shown with
//   (list type, menu type, the flag that rebuilds its variant, pool type,
//   view type). Every value arrives as the number object the sender had; a
//   screen takes the ones it uses and ignores the rest.
// - BrowserScreen: the embedded browser (table entry 8, and the home
//   screen's embedded news page) as the router and the delegate drive it.
// - PriceAlertCenterScreen: the price-alert and message centre.
//
// Main thread only.

#include "platform/ui/Geometry.h"

#include <QtCore/QString>
#include <QtCore/QUrl>
#include <QtCore/QVariant>

class MarketScreenSetup {
public:
    virtual ~MarketScreenSetup() = default;
    virtual void setListType(const QVariant& type) { Q_UNUSED(type); }
    virtual void setMenuType(const QVariant& type) { Q_UNUSED(type); }
    virtual void setResetStatusType(const QVariant& type) { Q_UNUSED(type); }
    virtual void setPoolType(const QVariant& type) { Q_UNUSED(type); }
    virtual void setViewType(const QVariant& type) { Q_UNUSED(type); }
};

class View;

// The size callback of an embedded browser page: the page reports the
// height of its content.
class BroPageViewResize {
public:
    virtual ~BroPageViewResize() = default;
    virtual void resizeWebViewSize(View* view, const SizeF& size) = 0;
};

// A screen that sends the first page of the ranking or self-selected list
// itself after the bottom bar switched to it (true: sent).
class OwnListRequests {
public:
    virtual ~OwnListRequests() = default;
    virtual bool requestRankViewData() { return false; }
    virtual bool requestSelfSelViewData() { return false; }
};

class BrowserScreen {
public:
    virtual ~BrowserScreen() = default;
    // Where an embedded page reports its content size (not owned).
    virtual void setSizeDelegate(BroPageViewResize* delegate) { Q_UNUSED(delegate); }
    // Loads the page (a 60 s time-out).
    virtual void loadUrl(const QUrl& url) = 0;
    // Loads the page of the "my information" feature as it stands.
    virtual void loadWDZXUrl(const QUrl& url) = 0;
    // Shows an HTML text; relative links resolve against the bundle file
    // fileName.type.
    virtual void loadHtml(const QString& html, const QString& fileName, const QString& type) = 0;
    // The title view's two lines.
    virtual void setTitleText(const QString& title, const QString& code) = 0;
    // The signed user query of the community pages ("u=...&m=...&p=...").
    [[nodiscard]] virtual QString convertGuessURL() const = 0;
};

class PriceAlertCenterScreen {
public:
    virtual ~PriceAlertCenterScreen() = default;
    // Shows page `dspType` (0 current alerts, 1 alert history, 2 public
    // messages).
    virtual void setDspType(int dspType) = 0;
    // Asks the server for the current alert list.
    virtual void RequestCurrentAlertList() = 0;
};


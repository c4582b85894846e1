#pragma once
// What the market view and screen bases need of the market screen manager
// (QnvViewControllerMgr in src/ui/home: the singleton that owns the market
// screens and moves between them on the application's navigation stack),
// and the screens they push new. The bases lie below the manager, so they
// reach it through this interface.
//
// The screen manager installs itself with setInstance() when it is created;
// until one is installed, the bases skip what needs it (a tap still reaches
// the view's owner, the menu still slides). Tests install a double. Main
// thread only; the installer keeps ownership.

#include "ui/shell/InstalledService.h"

#include <QtCore/QString>
#include <QtCore/QUrl>
#include <QtCore/QVariant>

class NavigationController;
class ViewController;

class IMarketScreenManager : public InstalledService<IMarketScreenManager> {
public:
    virtual ~IMarketScreenManager() = default;

    // The application's navigation stack, or nullptr before it exists.
    [[nodiscard]] virtual NavigationController* navigationController() const = 0;
    // Depth of the navigation stack and the screen at a depth (nullptr
    // outside it).
    [[nodiscard]] virtual int getControllerCount() const = 0;
    [[nodiscard]] virtual ViewController* getUIControllerByIndex(int index) const = 0;

    // Removes the market screens above the root and pops to it.
    virtual void popToRootView(bool animated) = 0;
    // Pops back to the screen of the table index and answers true when it
    // is on the stack; false and nothing otherwise.
    virtual bool popViewEx(bool animated, int index) = 0;
    virtual void popView(bool animated) = 0;
    // A menu type (1001 ...) of the stock list or a table index, pushed
    // with animation unless that screen is already on the stack. Doubles
    // that do not tell the two forms apart get the twin, animated.
    virtual void switchCurView(int type, const QVariant& userInfo) { switchCurView(type, userInfo, true); }
    // The twin used right after popToRootView(): menu types and the
    // set-up screens are pushed with `animated` without looking at the
    // stack.
    virtual void switchCurView(int type, const QVariant& userInfo, bool animated) = 0;
    virtual void setAutoSwitchType(int type) = 0;

    // The embedded browser screen (table entry 8), which the caller has
    // brought on top: loads the page and puts the title and code in its
    // title view. Implementations load only what the build's host
    // allow-list accepts (http or https on an allowed host). Default:
    // nothing (no browser screen).
    virtual void loadBrowserPage(const QUrl& url, const QString& title, const QString& code)
    {
        Q_UNUSED(url);
        Q_UNUSED(title);
        Q_UNUSED(code);
    }

    // New screens the bases push (the caller pushes and the stack owns
    // them): the code search with its view type, the market account page.
    [[nodiscard]] virtual ViewController* newKeypadController(int viewType) = 0;
    [[nodiscard]] virtual ViewController* newAccountInfoController() = 0;
};

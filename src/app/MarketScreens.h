#pragma once
// The application's market screens.
//
// registerMarketScreens() is the one place where the screens of every
// market library join the screen registry (ScreenRegistry, src/ui/home)
// before the screen manager builds its table, and where the function-id
// router is installed for the screen bases. A library that brings screens
// offers a register...() function of its own and gets one line here.
//
// The rest are what the application delegate asks of the market screens
// beyond the screen manager's switching: the home screen's refresh and
// message badge, the embedded browser, the price-alert and message centre
// and the attention screen. Each does nothing (or shows the "not available"
// alert) while that screen is not in the build.
//
// Main thread only.

#include <QtCore/QString>
#include <QtCore/QUrl>

class ViewController;

void registerMarketScreens();
// Before the QApplication exists: what the embedded browser's web engine
// needs set first.
void prepareMarketScreens();

namespace MarketScreens {

[[nodiscard]] bool isHomeScreen(const ViewController* controller);
// The home screen's refreshData and setMsgAlertBtnNumber.
void refreshHomeData();
void setMsgAlertBtnNumber(const QString& text);

// The browser screen (table entry 8), already on top: loads the page (when
// the build's allow-list accepts it) and puts the title and code in its
// title view.
void loadBrowserPage(const QUrl& url, const QString& title, const QString& code);

// The price-alert and message centre.
[[nodiscard]] bool isAlertCenterOnStack();
// Pops back to the lowest centre on the stack (animated), showing page dspType.
void popToAlertCenter(int dspType);
// Pushes a new centre showing page dspType (animated).
void pushNewAlertCenter(int dspType);

// Pushes a new attention screen (animated).
void pushAttentionScreen();

} // namespace MarketScreens

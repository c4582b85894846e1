#pragma once
// WTTradingEntry: the market side's way into trading (the bottom bar's
// 交易 item and the entries of the market screens). By the trading
// engine's mode flags it takes the stock, margin or stock-option entry:
// inside a session of that mode it opens the mode's menu (trading screens
// 0, 28, 124); inside a session of another mode it asks the user to switch
// systems ("请您切换委托系统", kept in the screen's msgASTOCK or msgMARGIN);
// without a session it sets the mode and starts the trading login.
//
// The login starts with the saved mobile user of the chosen broker: with a
// mobile number and password the login screens' automatic mobile login
// (WTLoginRoute::sendD), otherwise the mobile registration (screen 4).
//
// Installed as the shell's ITradingEntry by the application. Main thread
// only.

#include "platform/ui/AlertView.h"
#include "ui/shell/ITradingEntry.h"
#include "ui/shell/TradeSlots.h"

#include <QtCore/QPointer>

class TradeDataEngine;
class ViewBaseController;

class WTTradingEntry : public ITradingEntry {
public:
    // Trading screens of the entries.
    static constexpr int kStockMenu = 0;
    static constexpr int kMobileRegistration = 4;
    static constexpr int kMobileVerification = 9;
    static constexpr int kMoneyCenterMenu = 43;
    static constexpr int kMarginMoneyCenterMenu = 112;
    static constexpr int kMarginMenu = 28;
    static constexpr int kCallCenter = 60;
    static constexpr int kStockOptionMenu = 124;
    static constexpr int kQuickOrderForm = tradeslot::kStockOrder;
    static constexpr int kQuickCollateralForm = tradeslot::kCollateralOrder;

    void enterTradeByCurrentMode(ViewBaseController& from) override;
    // msgASTOCK: stock trading; msgMARGIN: margin; the option entry's own
    // alert (msgSTOCKOPTION): stock options. The session buffers are wiped
    // and the mobile auto-login starts again.
    bool switchSystemConfirmed(ViewBaseController& from, AlertView& alert, int index) override;
    // The stock-option entry's switch alert while it is up (kept apart from
    // msgMARGIN so that confirming it chooses options, not margin).
    [[nodiscard]] AlertView* msgSTOCKOPTION() const { return m_msgSTOCKOPTION.data(); }

    void doChangeBussinessView(ViewBaseController& from);
    void jumpToMargin(ViewBaseController& from);
    void jumpToStockOptions(ViewBaseController& from);
    // The wealth centre of the account kind (MoneyCenterType 1 ordinary,
    // 2 credit); without a session, its login.
    void jumpToMoney(ViewBaseController& from);
    void jumpToCallCenter(ViewBaseController& from);
    // The chosen broker's saved user has a mobile number and a password.
    [[nodiscard]] static bool hasSavedMobileUser(const TradeDataEngine& engine);
    // The automatic mobile login of the chosen broker's saved user.
    void sendMobileAutoLogin(ViewBaseController& from);
    // Starts the trading login for the current mode.
    void dotradelogin();
    // The detail screen's quick order: in ordinary or wealth mode the order
    // form (screen 20), in margin mode the collateral form (29), each with
    // the code and the direction; without a session, ordinary mode and the
    // login.
    void openQuickTrade(const QString& code, int direction) override;
    // The detail screen's quick-trade menu: the session (a non-empty g_head)
    // and the engine's mode flags; ordinary mode and the login; a table
    // screen with its presets; the HK-connect order list (a stand-in while
    // its screen is not registered).
    [[nodiscard]] TradeModes tradeModes() const override;
    void startOrdinaryLogin() override;
    void switchTradeView(const TradeView& target) override;
    void pushHKConnectList(ViewBaseController& from, int listType) override;

private:
    // The margin and stock-option entries: the menu inside a session of that
    // system, the switch alert inside another, else the mode and the login.
    void enterSystem(ViewBaseController& from, bool stock, bool margin, bool option, int menu);

    QPointer<AlertView> m_msgSTOCKOPTION;
};

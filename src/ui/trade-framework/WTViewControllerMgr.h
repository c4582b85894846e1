#pragma once
// WTViewControllerMgr: the one navigation manager of the trading side.
//
// It owns one kept instance of every trading screen (the 140 slots of
// WTScreenTable, made when the manager is first used and kept for the life
// of the process) and shows them on the application's navigation stack
// (WTNavigation). Whoever wants a trading screen sends switchCurView() an
// integer command and an optional argument:
//
//   0..139   a screen slot: the manager presets the screen with the
//            argument where the slot has a rule, trims the stack where the
//            rule says so, and pushes it (animated unless stated)
//   300      the main menu of the current trading mode (after 0.4 s)
//   500      the trading login (after 0.3 s)
//   2000     the idle time-out: tells the user, back to the root 2 s later
//   10000    back to the root screen
//   400..2400 (hundreds) the further delayed commands of the table
//
// Anything else is ignored. Delayed commands run once, from the main run
// loop, and cannot be cancelled.
//
// Safety rules kept on top of the commands:
// - a screen that works only inside a trading session (WTScreenTable) is
//   not shown while no session exists; the login command (500) runs
//   instead, so no request goes out with an empty session head;
// - pushing a screen that is already on the stack pops back to it;
// - keeping the first two screens of a shorter stack keeps what there is.
//
// Main thread only. The screens are children of the manager.

#include "platform/ui/ViewController.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QVariant>

class AlertView;
class NavigationController;
class WTScreenPresets;

class WTViewControllerMgr : public QObject {
public:
    // Command codes.
    static constexpr int kModeMenuCommand = 300;
    static constexpr int kLoginCommand = 500;
    static constexpr int kMarketHomeCommand = 800;
    static constexpr int kTransferMenuCommand = 900;
    static constexpr int kFundMenuCommand = 1100;
    static constexpr int kMobileVerifyCommand = 1500;
    static constexpr int kMobileRegistrationCommand = 1600;
    static constexpr int kDHVerifyCommand = 1700;
    static constexpr int kCCVerifyCommand = 1800;
    static constexpr int kIdleTimeoutCommand = 2000;
    static constexpr int kRootCommand = 10000;
    // Delays (s).
    static constexpr double kCommandDelay = 0.3;
    static constexpr double kModeMenuDelay = 0.4;
    static constexpr double kIdleNoticeSeconds = 2.0;

    // The manager, made (with its 140 screens) on the first call.
    static WTViewControllerMgr* Instance();
    // The manager when it exists, without making it.
    static WTViewControllerMgr* existingInstance();
    // Tests: destroys the manager and its screens.
    static void resetInstance();

    ~WTViewControllerMgr() override;

    // The command interpreter.
    void switchCurView(int command, const QVariant& userInfo = QVariant());

    // Preset variants, each for one screen family (the selectors' keywords
    // joined, since their argument lists convert into each other).
    // switchCurView:type:str1036:str1463:str1221: the repayment and credit
    // forms (views 30, 31, 32).
    void switchCurViewTypeStr1036Str1463Str1221(int view, int type, const QString& str1036,
                                                const QString& str1463, const QString& str1221);
    // switchCurView:securitiesCode:seatCode:promiseCode:type:type2: the
    // intention-quote query menu (slot 82); the int is not used.
    void switchCurViewSecuritiesCodeSeatCodePromiseCodeTypeType2(int unused, const QVariant& securitiesCode,
                                                                 const QVariant& seatCode,
                                                                 const QVariant& promiseCode, const QVariant& type,
                                                                 const QVariant& type2);
    // switchCurView:code:codetype: the query host (slot 13) with a list
    // type, a code and a code type.
    void switchCurViewCodeCodetype(int listType, const QString& code, const QString& codetype);
    // switchCurView:type:code: the collateral order form (slot 29); nothing
    // for a null type.
    void switchCurViewTypeCode(int unused, const QVariant& type, const QString& code);
    // switchCurView:type:securities:seat:promise: the share-transfer
    // confirmation (slot 27).
    void switchCurViewTypeSecuritiesSeatPromise(int unused, const QVariant& type, const QString& securities,
                                                const QString& seat, const QString& promise);

    void popView(bool animated);
    // Without animation.
    void popToRootView();

    // The screen table: the screen of a slot (nullptr for numbers outside
    // the table) and a slot's presets (nullptr when its screen has none).
    [[nodiscard]] ViewController* screenAt(int slot) const;
    [[nodiscard]] WTScreenPresets* presetsAt(int slot) const;
    [[nodiscard]] int slotOf(const ViewController* screen) const;

    // The idle time-out notice while it is up.
    [[nodiscard]] AlertView* message() const;

    [[nodiscard]] int supportedInterfaceOrientations() const { return OrientationMaskPortrait; }
    [[nodiscard]] bool shouldAutorotate() const { return false; }

    // Delayed-command handlers (run when their delay has passed).
    void performDismiss();
    void performHoldTable() {}
    void performAccountList();
    void performBargainTableH() {}
    void performPassword();
    void performMainmenu();
    void performTransfermenu();
    void performAccountmenu() {}
    void performFundmenu();
    void performMobilelogin() {}
    void performIFundMenu() {}
    void performAllInitverifed();
    void performAllMobileverifed();
    void performAllMobilelogin();
    void performAllDHverifed();
    void performAllCCverifed();
    void performTransferBank() {}
    void performLogin();
    void performFund();
    void performKvxXGSG();
    void performDepartments();
    void performProtector();

private:
    WTViewControllerMgr();
    void buildTable();

    // Delayed commands; false when the command has none.
    bool scheduleDelayed(int command);
    void idleTimeout();
    // Slot commands with a rule of their own; false when the slot has none.
    bool runSlotRule(int command, const QVariant& arg);
    // Variants 1 and 5: false (and the alert) without a shareholder account.
    bool checkShareholderAccounts();

    // Stack operations on the application's navigation stack.
    void push(int slot, bool animated = true);
    void keepRoot();
    void keepTwo();
    void clearStack();
    void dropTop(int count);
    void setStack(const QList<ViewController*>& screens);

    QList<QPointer<ViewController>> m_screens;
    QPointer<AlertView> m_message;
};

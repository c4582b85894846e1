#pragma once
// WTScreenTable: the 140 slots of the trading screen manager's table, what
// each holds, and the one registration point through which each business
// area hands in its screen.
//
// A slot's screen is made by its registered factory when the manager is
// first used (WTViewControllerMgr::Instance()), once for the life of the
// process. A slot without a factory gets a plain stand-in screen that says
// the function is not available (WTNotAvailableController); the issue that
// builds the slot's screen registers it here, before the manager is first
// used. Slot 0 (the main trading menu) is registered by this framework.
//
// Each slot also says whether its screen works only inside a trading
// session: the manager shows the trading login instead of such a screen
// while no session exists (the login, verification, broker, branch,
// settings and customer-service screens do without one).
//
// Main thread only; register before the manager exists.

#include <QtCore/QString>

#include <functional>

class NavigationController;
class ViewController;
class WTScreenPresets;

class WTScreenTable {
public:
    static constexpr int kSlotCount = 140;

    // The base a slot's screen derives from.
    enum class Base {
        ViewBase,             // WTViewBaseController
        TableViewBase,        // WTTableViewBaseController
        MenuTable,            // MenuTableController
        PlainScreen,          // a plain view controller
        TableScreen,          // a plain table view controller
        MarketScreen,         // the market screen base
    };

    struct SlotInfo {
        const char* className;
        Base base;
        bool needsSession;
    };

    using ScreenFactory = std::function<ViewController*()>;

    [[nodiscard]] static bool isSlot(int slot) { return slot >= 0 && slot < kSlotCount; }
    // The slot's entry; slot 0's for a number outside the table.
    [[nodiscard]] static const SlotInfo& info(int slot);
    [[nodiscard]] static QString className(int slot);
    [[nodiscard]] static bool needsSession(int slot);

    // Hands in the screen of a slot (replacing an earlier registration).
    static void registerScreen(int slot, ScreenFactory factory);
    // The same for a screen of class Screen made with these arguments.
    template <class Screen, class... Args>
    static void registerScreenOf(int slot, Args... args)
    {
        registerScreen(slot, [=] { return new Screen(args...); });
    }
    // Hands in each class at its own slot (Screen::kSlot).
    template <class... Screens>
    static void registerScreens()
    {
        (registerScreenOf<Screens>(Screens::kSlot), ...);
    }
    // The registered factory, or an empty one.
    [[nodiscard]] static ScreenFactory screenFactory(int slot);
    // The screens the trading menus make afresh for each visit (the
    // HK-connect and bank-wealth lists ...), by class name. Without a
    // registration the stand-in is made, named after the class.
    static void registerPushedScreen(const QString& className, ScreenFactory factory);
    [[nodiscard]] static ViewController* makePushedScreen(const QString& className);
    // Makes that screen, lets preset set it up when it takes presets, and
    // pushes it onto the navigation (without one it goes again).
    static void pushScreen(NavigationController* navigation, const QString& className,
                           const std::function<void(WTScreenPresets&)>& preset);

    // Tests: back to the framework's own registrations.
    static void resetRegistrations();
};

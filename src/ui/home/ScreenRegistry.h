#pragma once
// ScreenRegistry: where the market screens of every library make themselves
// known to the screen manager and the function-id router, which lie below
// them. It is the one registration point of the market side:
//
// - Table screens (QnvViewControllerMgr's entries 0..17): a factory per
//   index. The manager calls each factory once, when it is created, so
//   register before the first QnvViewControllerMgr::Instance() (the
//   application does it in registerMarketScreens(), src/app). An index
//   without a factory stays empty: switching to it shows the plain "not
//   available" alert (showNotAvailable) instead of a screen.
// - Screens made new for each opening (the code search, the option list of
//   menu type 10018, the price-alert centre, ...): a factory taking one
//   argument and a test "is this screen one of yours" (the router looks for
//   some of them on the navigation stack). An opener whose class is not
//   registered shows the "not available" alert.
//
// Registering again replaces the earlier entry. Main thread only.

#include <QtCore/QVariant>

#include <functional>

class ViewController;

// The classes made new per opening; the comment names the factory's
// argument (none: an invalid QVariant).
enum class ScreenClass {
    KeypadController,                  // code search; view type (int, 0 plain search)
    AccountInfoController,             // market account page
    StockOptionListViewController,     // exchange option list (menu type 10018)
    DecisionMakingTVController,        // decision / global-market menu; view type 1023 or 1024
    StkPriceAlertViewController,       // price-alert and message centre; display type (int)
    stkPriceAlertSettingController,    // price-alert editor; {"code", "name"} of the security (map)
    StockAttentionViewController,      // attention screen
    PanKouViewController,              // order book and ticks
    IndexAnalysisViewController,       // index analysis; the index code (text)
    SystemSettingsController,          // settings
    SystemSetTableViewC,               // a settings sub-list (looked for on the stack only)
    RegistController,                  // mobile-number binding
    VerifyCodeController,              // verification code
    ServiceCenterViewController,       // service centre
    AppointOpenAccountListController,  // branch list; view type (int)
    RecommandController,               // recommend a friend
    RecommondBySMSController,          // recommend a friend by a text message
    StkAddBatController,               // self-selected list editor (looked for on the stack only)
    BroPageHomeController,             // the home panel's embedded news page (a BrowserScreen)
    FieldsSettingController,           // list-column editor; the column set (int: 0 ranking, 1 self-selected, 2 recent)
};

class ScreenRegistry {
public:
    using TableFactory = std::function<ViewController*()>;
    using Factory = std::function<ViewController*(const QVariant& argument)>;
    using Predicate = std::function<bool(const ViewController*)>;

    static constexpr int kTableSize = 18;

    // ----- the screen manager's table
    static void registerTableScreen(int index, TableFactory factory);
    // Empty when nothing is registered at the index (or it is outside 0..17).
    [[nodiscard]] static TableFactory tableFactory(int index);

    // ----- screens made per opening
    static void registerScreen(ScreenClass kind, Factory factory, Predicate isA);
    // The usual form: T's factory, and "is a T" by dynamic_cast.
    template <typename T>
    static void registerScreen(ScreenClass kind, std::function<T*(const QVariant&)> make)
    {
        registerScreen(
            kind, [make = std::move(make)](const QVariant& argument) -> ViewController* { return make(argument); },
            [](const ViewController* screen) { return dynamic_cast<const T*>(screen) != nullptr; });
    }
    [[nodiscard]] static bool isRegistered(ScreenClass kind);
    // A new screen of the class, or nullptr when none is registered.
    [[nodiscard]] static ViewController* create(ScreenClass kind, const QVariant& argument = QVariant());
    // Whether `screen` is of the class (false when none is registered).
    [[nodiscard]] static bool isA(ScreenClass kind, const ViewController* screen);

    // Forgets every entry (tests).
    static void resetForTesting();
};

// The plain alert of a feature whose screen is not in this build yet.
// `what` goes to the log only.
void showNotAvailable(const QString& what);

// Pushes a new list-column editor of the column set over `from` (the
// "not available" alert when none is registered).
void pushColumnEditor(ViewController& from, int settingType);

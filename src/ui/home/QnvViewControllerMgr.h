#pragma once
// QnvViewControllerMgr: the market side's screen manager. It owns the
// eighteen pre-built market screens (the table view_array, indexes 0..17)
// and moves between them on the application's one navigation stack, whose
// root is entry 0, the home screen. Every market screen, view, the router
// and the application delegate open a market screen by asking it for an
// index or for a menu type of the quote list screen (entry 1).
//
// The table is filled once, at creation (the first Instance()), from the
// factories registered in ScreenRegistry, in the order 0..8, 11..17 (9 and
// 10, the settings lists, before them); an index without a factory stays
// empty and switching to it shows the "not available" alert. Nothing in the
// table is ever removed or replaced: a screen keeps its state and is
// re-shown with new set-up values (MarketScreenSetup). Creation raises the
// launch progress to stage 2.
//
// The navigation stack belongs to the application delegate, which hands it
// over with setNavigationController() once built; every operation reads it
// anew and does nothing while there is none.
//
// autoSwitchType: the hand-over flag between the screens that look a
// security up (search, push message, price-alert row: they set 1 before
// asking for its static data) and the home screen, whose static-data
// handler opens the detail screen and lowers it; every market screen
// lowers it when shown.
//
// Main thread only. The manager and its screens live until
// resetInstance() (tests) or the end of the process.

#include "ui/shell/IMarketScreenManager.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>

class NavigationController;
class QnvMainScreenController;
class SimpleListTableViewC;
class BrowserScreen;
class View;
class ViewController;

class QnvViewControllerMgr : public QObject, public IMarketScreenManager {
public:
    // Table indexes.
    static constexpr int kHomeScreen = 0;
    static constexpr int kStockListScreen = 1;
    static constexpr int kDetailScreen = 2;
    static constexpr int kRealInfoScreen = 3;
    static constexpr int kSubscriberLoginScreen = 4;
    static constexpr int kProductMarketScreen = 5;
    static constexpr int kProductListScreen = 6;
    static constexpr int kStockPoolScreen = 7;
    static constexpr int kBrowserScreen = 8;
    static constexpr int kMultipleListScreen = 9;
    static constexpr int kSimpleListScreen = 10;
    static constexpr int kOpenFundScreen = 11;
    static constexpr int kExpectedScreen = 12;
    static constexpr int kKvxFinancingScreen = 13;
    static constexpr int kNetDataCountScreen = 14;
    static constexpr int kDepartmentNearbyScreen = 15;
    static constexpr int kDepartmentByCityScreen = 16;
    static constexpr int kMapScreen = 17;
    static constexpr int kScreenCount = 18;
    // The menu type of the exchange option list, made new for each opening.
    static constexpr int kOptionListMenuType = 10018;
    // Menu types of the quote list screen that other screens open.
    static constexpr int kSectorMonitorMenuType = 1002;
    static constexpr int kUnderlyingMenuType = 1006;
    static constexpr int kRecentListMenuType = 1026;
    // Launch progress stage reported once the table is built.
    static constexpr int kScreensBuiltStage = 2;

    static QnvViewControllerMgr* Instance();
    // nullptr before the first Instance() and after resetInstance().
    static QnvViewControllerMgr* existingInstance();
    // Tests: deletes the manager and its screens.
    static void resetInstance();

    ~QnvViewControllerMgr() override;

    // ----- the table
    // The screens by index; an entry is null where nothing was registered.
    [[nodiscard]] QList<ViewController*> view_array() const;
    [[nodiscard]] ViewController* screenAt(int index) const;
    [[nodiscard]] QnvMainScreenController* homeScreen() const;
    [[nodiscard]] SimpleListTableViewC* simpleListSettings() const;
    [[nodiscard]] ViewController* multipleListSettings() const;
    // Entry 8 as the browser it is (nullptr when it is not there).
    [[nodiscard]] BrowserScreen* browserScreen() const;
    // Whether menu type t is one the quote list screen (1) shows.
    [[nodiscard]] static bool isStockListMenuType(int t);

    // ----- hand-over flag
    [[nodiscard]] int autoSwitchType() const { return m_autoSwitchType; }
    void setAutoSwitchType(int type) override { m_autoSwitchType = type; }

    // ----- the navigation stack
    void setNavigationController(NavigationController* navigation);
    [[nodiscard]] NavigationController* navigationController() const override;
    [[nodiscard]] bool isExistView(int index) const;
    [[nodiscard]] ViewController* getUIControllerByIndex(int index) const override;
    [[nodiscard]] int getControllerCount() const override;

    // ----- switching and pops
    void switchCurView(int type, const QVariant& userInfo) override;
    void switchCurView(int type, const QVariant& userInfo, bool animated) override;
    void popView(bool animated) override;
    bool popViewEx(bool animated, int index) override;
    void popToRootView(bool animated) override;
    // A security opened from the home screen or the search: the stack goes
    // back to the home screen, the recently viewed list (titled "最新浏览",
    // which names the back button of what covers it) goes on without
    // animation, and the detail over it.
    void openDetailOverRecentList();
    // A 0.6 s transition of `view` (kind 3: the curl of the detail panel).
    void switchViewAnimation(View* view, int kind);

    // The browser (entry 8), already on top, loads the page when the build's
    // host allow-list accepts it, and shows the title and code.
    void loadBrowserPage(const QUrl& url, const QString& title, const QString& code) override;

    // ----- screens the bases push new
    ViewController* newKeypadController(int viewType) override;
    ViewController* newAccountInfoController() override;

private:
    QnvViewControllerMgr();
    void buildTable();
    // The set-up of indexes 6, 7, 9, 10 and 11; false for any other index.
    bool applyIndexSetup(int index, ViewController* screen, const QVariant& userInfo);
    // Screen 1's set-up for a menu type; nullptr (after the alert) when it
    // is not there.
    ViewController* setUpStockList(int type, const QVariant& userInfo);
    // The screen at an index; nullptr (after the alert) when it is not there.
    [[nodiscard]] ViewController* screenOrAlert(int index) const;
    [[nodiscard]] bool isOnStack(const ViewController* screen) const;
    void push(ViewController* screen, bool animated);

    QList<QPointer<ViewController>> m_table;
    QPointer<NavigationController> m_navigation;
    int m_autoSwitchType = 0;
};

#pragma once
// ViewBaseController: the base of every market screen. It gives each screen
// the same skeleton:
// - the market observer list from construction to destruction (after the
//   views), with the interface's empty answers;
// - overridable hooks called at fixed points of the screen's life
//   (loadSelfView, showSelfView, removeSelfView, ...);
// - the refresh bookkeeping: isviewupdate while on screen, savDistance (the
//   monotonic time of the last refresh, Clock::now(); 0 while unset),
//   isNeedRequest after the screen was covered, and the timer rule
//   (shouldRefreshOnTimer);
// - the title view, ready-made right-hand bar buttons, the five-item bottom
//   bar (首页 排行 自选 交易 更多) and the slide-up more-menu;
// - shared services: the code search, a text message to one recipient, the
//   detail pages' data requests, the one-time market login prompt, the
//   unbinding of the mobile number.
//
// What lies beyond the shell goes through installed interfaces: the screen
// manager (IMarketScreenManager), the function-id router (IFunctionRouter:
// the jumpTo... and doChange... operations), the trading entry
// (ITradingEntry) and the engine's related-information family
// (IRealInfoEngine).
//
// Screens are created once and kept for the run by the screen manager (give
// them a QObject parent), and re-shown many times. Main thread only.

#include "market/engine/DataEngineObserver.h"
#include "platform/NotificationCenter.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/MessageComposeViewController.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/ViewController.h"
#include "ui/shell/CustomMenuView.h"
#include "ui/shell/HViewNavToolBarOperation.h"
#include "ui/shell/TitleView.h"
#include "ui/shell/ViewBase.h"

#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtCore/QVariantMap>

#include <functional>

class BarButtonItem;
class Button;
class NavigationController;
class ScrollTableListViewBase;
class Timer;

class ViewBaseController : public ViewController,
                           public DataEngineOberverInterface,
                           public ViewOperation,
                           public CustomMenuOperation,
                           public HViewNavToolBarOperation,
                           public MessageComposeDelegate,
                           public AlertViewDelegate {
public:
    // Tag of the pop-up list that subclasses show over the screen.
    static constexpr int kPopupListTag = 899;

    ViewBaseController();
    ~ViewBaseController() override;

    // ----- fields
    [[nodiscard]] ViewBase* bView() const { return m_bView.data(); }
    void setBView(ViewBase* view) { m_bView = view; }
    [[nodiscard]] ViewBase* getView() const { return bView(); }
    [[nodiscard]] TabBar* mToolbar() const { return m_mToolbar.data(); }
    void setMToolbar(TabBar* toolbar) { m_mToolbar = toolbar; }
    [[nodiscard]] Toolbar* toolbar2() const { return m_toolbar2.data(); }
    [[nodiscard]] TitleView* titleV() const { return m_titleV.data(); }
    [[nodiscard]] CustomMenuView* customMenuV() const { return m_customMenuV.data(); }
    // true while the screen is on screen.
    // A view taken down with its window (the application ending) is off
    // screen too, though nothing said it disappeared.
    [[nodiscard]] bool isviewupdate() const { return m_isviewupdate && isViewLoaded(); }
    [[nodiscard]] bool isForceViewUpdate() const { return m_isForceViewUpdate; }
    void setIsForceViewUpdate(bool force) { m_isForceViewUpdate = force; }
    [[nodiscard]] double savDistance() const { return m_savDistance; }
    void setSavDistance(double value) { m_savDistance = value; }
    [[nodiscard]] bool isNeedRequest() const { return m_isNeedRequest; }
    void setIsNeedRequest(bool need) { m_isNeedRequest = need; }
    [[nodiscard]] AlertView* msgMARGIN() const { return m_msgMARGIN.data(); }
    void setMsgMARGIN(AlertView* alert) { m_msgMARGIN = alert; }
    [[nodiscard]] AlertView* msgASTOCK() const { return m_msgASTOCK.data(); }
    void setMsgASTOCK(AlertView* alert) { m_msgASTOCK = alert; }
    [[nodiscard]] AlertView* msgMONEY() const { return m_msgMONEY.data(); }
    void setMsgMONEY(AlertView* alert) { m_msgMONEY = alert; }

    // ----- the refresh rule. Every screen answers responseUpdate() itself;
    // these are the common conditions.
    // Seconds since savDistance, on the monotonic clock (the wall clock's
    // month-day seconds would stop the refresh at a month's end).
    [[nodiscard]] double elapsedSinceRefresh() const;
    // The engine's timers 1-4: more than their interval (t1-t4) has passed;
    // timers 5-7: more than 0.95 of it; other timers never.
    [[nodiscard]] bool isRefreshIntervalPassed(const Timer& timer) const;
    // On screen, the market connection not busy, and the interval passed.
    [[nodiscard]] bool shouldRefreshOnTimer(const Timer& timer) const;
    void saveCurDistance();

    // ----- hooks (empty unless noted)
    virtual void clearbtn(View* sender);  // deselects mToolbar's item
    virtual void loadSelfView() {}
    virtual void showSelfView() {}
    virtual void removeSelfView() {}
    virtual void releaseResourceWhenRemoveView() {}
    virtual void releaseResourceWhenDidUnload() {}
    void viewDidUnload() { releaseResourceWhenDidUnload(); }
    virtual void loadToolbar() {}
    virtual void addToolbarItems() {}
    // The screen manager calls this before it shows a kept screen again.
    virtual void clearViewsData() {}
    [[nodiscard]] virtual bool isViewShow(View* view) const
    {
        Q_UNUSED(view);
        return false;
    }
    [[nodiscard]] virtual QList<View*> getShowViews() const { return {}; }
    // Keyboard did show / will hide (the notification's user info).
    virtual void showCloseKeyBoard(const QVariantMap& userInfo) { Q_UNUSED(userInfo); }
    virtual void hideCloseKeyBoard(const QVariantMap& userInfo) { Q_UNUSED(userInfo); }
    virtual void didBecomeActive() {}
    virtual void willResignActive();   // saveCurDistance
    virtual void didEnterBackground(); // frees resources when off the stack
    virtual void saveAction(View* sender) { Q_UNUSED(sender); }
    virtual void refreshData() {}

    // ----- framework
    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void didReceiveMemoryWarning() override;
    [[nodiscard]] int supportedInterfaceOrientations() const override;
    [[nodiscard]] bool shouldAutorotate() const override { return false; }

    // ----- navigation
    [[nodiscard]] static bool _isfindVBCinNav(NavigationController* navigation,
                                              ViewController* vbc);
    // Index of the first screen on this screen's stack that `isOfClass`
    // accepts, after popping back to it (animated); -1 when none.
    int findIndexVCInNav(const std::function<bool(ViewController*)>& isOfClass);
    template <typename T>
    int findIndexVCInNav()
    {
        return findIndexVCInNav([](ViewController* c) { return dynamic_cast<T*>(c) != nullptr; });
    }
    // Pushes a new code search (view type 0).
    virtual void findStock();
    // Pushes the market account page.
    virtual void userInfoAction();
    // Pops `screen` off its stack without animation.
    void popUpView(ViewController* screen);
    // Removes the tag-899 pop-up list when it is in a view hierarchy.
    void removeConstomTableView();
    // A touch on the popover touch view (view:touchesBegan:withEvent:).
    void popoverTouchesBegan(View* view);

    // ----- navigation bar
    // Titles with tags 0, 1, ... in a SegmentButton of itemSize per title,
    // wrapped in a bar item; nullptr when tags are empty.
    [[nodiscard]] BarButtonItem* loadNavBarItem(const QStringList& titles,
                                                const QList<int>& itemTagArray,
                                                const SizeF& rtItemSize,
                                                std::function<void(Button&)> action);
    void showNavRightQueryBtn();     // 查询 -> findStock
    void showNavRightBtn();          // 刷新, 查询 -> rightBtnAction
    void showNavRightRefreshBtn();   // 刷新
    void showNavRightSaveBtn();      // 保存
    void showNavRightCompleteBtn();  // 完成
    // Tag 0: removes the pop-up list and refreshData(); tags 1, 2: findStock().
    virtual void rightBtnAction(View* sender);
    // A 32 x 32 logo of the broker ("logo<flag>.png") at the left of the bar.
    void showLeftNavCustomView(bool show);

    // Gives the root view frame's size, from the origin, on the background
    // colour; answers the root view.
    View* coverRoot(const RectF& frame, const QColor& background);
    // The screen's title: the navigation item's (the next screen's back
    // button shows it) and the title view's text.
    void showTitle(const QString& title);

    // ----- bottom bar and more-menu
    // Heights of the bars around a market screen, in points: the
    // navigation bar (lower in landscape), the bottom tool bar and the
    // index strip above it.
    static constexpr qreal kNavBarHeight = 44;
    static constexpr qreal kLandscapeNavBarHeight = 32;
    static constexpr qreal kToolbarHeight = 40;
    static constexpr qreal kStripHeight = 27;
    static const QStringList& toolbarTitles();  // 首页 排行 自选 交易 更多
    void loadToolbar2();
    // Places the bottom tool bar on root at y, as wide as width (nothing
    // without one); the screen then fills it (loadToolbar2 or its own
    // titles).
    void placeToolbar2(View* root, qreal y, qreal width);
    // The bottom bar at y on root, as wide as width, with the five items
    // (loadToolbar2), and unless withMenu is false the market more-menu
    // that 更多 slides up (loadMenuItem).
    void loadBottomBar(View* root, qreal y, qreal width, bool withMenu = true);
    // The bottom bar with these titles (tags 0, 1, ...), each a sixth of the
    // screen wide, calling toolbarAction.
    void loadToolbarItems(const QStringList& titles);
    virtual void toolbarAction(BarButtonItem& item);
    void showMenuView();
    void removeMenuViewAnimate();
    void removeMenuView();
    // Turns a screen whose grid list follows the orientation: the
    // navigation bar is drawn again, the grid measures its content again,
    // layout places the screen's views, and the grid loads its titles and
    // rows again.
    void turnGridList(int orientation, ScrollTableListViewBase* grid, const std::function<void()>& layout);
    void doPopMenuMore();
    void loadMenuItem();
    // A more-menu of rows x columns items, `height` high, resting just
    // below the screen and shown above the bottom bar and index strip.
    void loadMenuItems(int rows, int columns, qreal height, const QStringList& items, const QStringList& icons);
    void menuItemClick(CustomMenuView* menu, int index) override;

    // ----- openers (forwarded to the installed IFunctionRouter / ITradingEntry)
    // The function-id router: opens the feature of the sender's tag.
    virtual void switchView(View* sender);
    virtual void doChangeHomePage();
    virtual void doChangeRankView();
    virtual void doChangeSelfSelView();
    virtual void enterTradeByCurrentMode();
    virtual void jumpToHistory();
    virtual void jumpToBKJC();
    virtual void jumpToZDF5Min(int type);
    virtual void jumpToFutures();
    virtual void jumpToOpenFund();
    virtual void jumpToForeignCharge();
    virtual void jumpToHKStock();
    virtual void jumpToBounds();

    // ----- text message
    bool sendSMS(const QString& recipient, const QString& content);
    void didFinishWithResult(MessageComposeViewController& controller,
                             MessageComposeResult result) override;

    // ----- detail pages
    // Page 0 minute, 1 K-line, 2 Level-2, 3 F10, 4 information; drops the
    // requests not yet sent first, records the use, saves the refresh time.
    void refreshDataByChangePage(int page, const QString& code, int stkType);
    void requestMinViewData(const QString& code, int stkType);
    // "code" (text) and "type" (number).
    void requestMinuteData(const QVariantMap& info);
    void requestKlineViewData(const QString& code);
    virtual void requestL2ViewData(const QString& code) { Q_UNUSED(code); }
    virtual void requestF10ViewData(const QString& code) { Q_UNUSED(code); }
    virtual void requestInfoViewData(const QString& code) { Q_UNUSED(code); }

    // ----- market account
    void showLoginFirstEntryMinView();
    void clearBindPhoneNumber();
    // Centres and sizes every label in the tree and gives it the font.
    static void changeUISegmentFont(View* view, const QFont& font, const QColor& color);

    // ----- the views' taps close the menu
    void onClicked(View* view, const QVariant& userdata) override;
    void onDoubleClicked(View* view, const QVariant& userdata) override;

    // Trading observer answers the screens ignore.
    virtual void responseKeyUnion(const QVariant& data) { Q_UNUSED(data); }
    virtual void responseBulletin(const QVariant& data) { Q_UNUSED(data); }
    virtual void response13009(int result, const QVariant& userobj)
    {
        Q_UNUSED(result);
        Q_UNUSED(userobj);
    }
    virtual void response12011(int result, const QVariant& userobj)
    {
        Q_UNUSED(result);
        Q_UNUSED(userobj);
    }

protected:
    int m_orientation = 0;  // kept by subclasses that lay out for landscape
    // One right-hand bar button of the title, calling rightBtnAction.
    void showSingleRightButton(const QString& title);

private:
    void setRightItem(BarButtonItem* item);
    [[nodiscard]] static qreal screenHeight();
    [[nodiscard]] static qreal screenWidth();
    void requestMinuteGroup(const QString& code, int stkType, bool infoMineForMainIndex);

    QPointer<ViewBase> m_bView;
    QPointer<TabBar> m_mToolbar;
    QPointer<Toolbar> m_toolbar2;
    QPointer<TitleView> m_titleV;
    QPointer<CustomMenuView> m_customMenuV;
    QPointer<AlertView> m_msgMARGIN;
    QPointer<AlertView> m_msgASTOCK;
    QPointer<AlertView> m_msgMONEY;
    double m_savDistance = 0;
    bool m_shownOnce = false;
    bool m_isviewupdate = false;
    bool m_isForceViewUpdate = false;
    bool m_isNeedRequest = false;
};

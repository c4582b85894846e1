#pragma once
// StockListViewController: the quote list screen, table entry 1 of the
// market screen manager. One kept instance shows every sorted quote list,
// chosen by two numbers the manager (or the screen itself) sets before it is
// shown:
//
// - the menu type (1001 and above): title, category bar and more-menu,
//   the initial sort column and what a row tap opens;
// - the list type: the list id of the sorted-list request (107 the
//   self-selected list, 106 the history list, 105 sector boards, ...).
//
// setResetStatusType(1) makes the next appearance rebuild the variant; the
// screen's own category bar, more-menu and bottom-bar buttons switch
// variants in place through switchToViewData(). The grid (StockListView)
// draws, sorts local lists and pages; this screen decides what is asked
// for and when, reacts to the engine's answers and refresh ticks, and opens
// the detail screen or a sector's members when a row is tapped.
//
// The self-selected variant (1025) also synchronises the list with the
// market server under the market registration (2912: upload, download,
// merge) and opens the list editor; the history variant (1026) clears the
// history.
//
// Main thread only.

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "ui/charts/IndexBarView.h"
#include "ui/lists/StockListView.h"
#include "ui/widgets/ScrollViewToolBar.h"
#include "ui/home/MarketScreenSetup.h"
#include "ui/home/StockListConfigLookup.h"
#include "ui/shell/ITEM_ROW.h"
#include "ui/shell/ProcessingPrompt.h"
#include "ui/shell/ViewBaseController.h"
#include "ui/widgets/ScrollViewToolBarOperation.h"

#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <functional>
#include <memory>

class Timer;

class StockListViewController : public ViewBaseController,
                                public MarketScreenSetup,
                                public ScrollViewToolBarOperation {
public:
    // The category bar under the grid and the strip's buttons, in points.
    static constexpr qreal kCategoryBarHeight = 31;
    static constexpr qreal kStripButtonWidth = 73;
    static constexpr qreal kIndexBarX = 77;
    // Tags of the strip buttons.
    static constexpr int kEditBtnTag = 1;
    static constexpr int kAboutBtnTag = 13;
    // Synchronisation in progress.
    static constexpr int kSyncNone = -1;
    static constexpr int kSyncUpload = 1;
    static constexpr int kSyncDownload = 2;
    static constexpr int kSyncMerge = 3;
    static constexpr double kSyncTimeoutSeconds = 20.0;
    static constexpr double kSyncCloseSeconds = 2.0;
    // Tags of this screen's alerts.
    static constexpr int kMobileLoginAlertTag = 1;
    static constexpr int kSyncResultAlertTag = 2;

    StockListViewController();
    ~StockListViewController() override;

    // ----- set-up (MarketScreenSetup)
    void setListType(const QVariant& type) override { m_listType = type; }
    void setMenuType(const QVariant& type) override { m_menuType = type; }
    void setResetStatusType(const QVariant& type) override { m_resetStatusType = type; }
    [[nodiscard]] QVariant listType() const { return m_listType; }
    [[nodiscard]] QVariant menuType() const { return m_menuType; }
    [[nodiscard]] QVariant resetStatusType() const { return m_resetStatusType; }
    [[nodiscard]] int menuTypeValue() const { return m_menuType.toInt(); }
    [[nodiscard]] int listTypeValue() const { return m_listType.toInt(); }
    void setStockListConfigDic(const QVariantMap& config) { m_config.stockListConfigDic = config; }
    [[nodiscard]] const QVariantMap& stockListConfigDic() const { return m_config.stockListConfigDic; }

    // The grid's first shown row of the self-selected list; -1 without a grid.
    [[nodiscard]] int getSelfSelListOffset() const;
    void setSelfSelListOffset(int offset);
    // The self-selected offset moved back into the engine's list when the
    // list has become shorter than it (ten rows back, at least 0); -1
    // without a grid.
    int keepSelfSelOffsetInList();
    // Set by the search screen after it added a code while this screen lies
    // under it: the next set-up of menu type 1025 asks for the list again.
    [[nodiscard]] bool isRequestData() const { return m_isRequestData; }
    void setIsRequestData(bool request) { m_isRequestData = request; }

    // ----- views
    [[nodiscard]] StockListView* listRowView() const { return m_listRowView.data(); }
    [[nodiscard]] ScrollViewToolBar* scrolltoolbar() const { return m_scrolltoolbar.data(); }
    [[nodiscard]] View* IndexView() const { return m_indexView.data(); }
    [[nodiscard]] IndexBarView* indexbar() const { return m_indexbar.data(); }
    [[nodiscard]] Button* editBtn() const { return m_editBtn.data(); }
    [[nodiscard]] Button* aboutBtn() const { return m_aboutBtn.data(); }
    [[nodiscard]] const QStringList& toolBarArray() const { return m_toolBarArray; }
    [[nodiscard]] int mCurSelBarIndex() const { return m_curSelBarIndex; }

    // ----- the variant
    // Sets the variant up in place; the caller then asks for its list (the
    // set-up asks for none).
    void switchToViewData(int menuType, int listType);
    // Builds the variant (menu, bar, header) when a rebuild is due; the
    // self-selected list the search added to and the history list ask for
    // their rows here unless switchToViewData() runs it.
    void loadMenuItem(int menuType, int listType);
    void processRefresh();
    // For a screen above this one that goes back to it having changed what
    // the list shows (the column editor): asks for the list now, and the
    // screen, shown again, takes this for the request it sends as it
    // shows, instead of asking a second time.
    void requestListBeforeShowingAgain(int row, int field, int typeId, int direction, int pos, int num);
    void refreshData() override;
    // The title of a menu type (and list id for the plain variants).
    [[nodiscard]] static QString titleOfMenuType(int menuType, int listType);
    // The grid's sort column after a rebuild of the menu type.
    [[nodiscard]] static int sortColumnOfMenuType(int menuType);
    // Whether the category bar shows for the menu type.
    [[nodiscard]] static bool hasCategoryBar(int menuType);

    // ----- framework hooks
    void loadSelfView() override;
    void viewWillAppear(bool animated) override;
    void showSelfView() override;
    void removeSelfView() override;
    void releaseResourceWhenDidUnload() override;
    void didBecomeActive() override;
    [[nodiscard]] bool shouldAutorotate() const override { return true; }
    [[nodiscard]] int supportedInterfaceOrientations() const override;
    [[nodiscard]] bool shouldAutorotateToInterfaceOrientation(int orientation) const override
    {
        Q_UNUSED(orientation);
        return true;
    }
    void willRotateToInterfaceOrientation(int orientation, double duration) override;
    void didRotateFromInterfaceOrientation(int fromOrientation) override;
    void resizeViews(int orientation);
    void recalcListViewSize(int orientation);

    // ----- market answers
    void responseList(int kind) override;
    void responseUpdate(Timer& timer) override;
    void responseNameSelfSel(int kind) override;

    // ----- a tapped row (the grid's ViewOperation)
    void onClicked(View* view, const QVariant& userdata) override;
    void doRequestData(const ItemRowPtr& row);

    // ----- category bar, more-menus, strip and bottom bar
    void loadNormalMenuItem();
    void loadSelfSelMenuItems();
    void loadHistoryMenuItems();
    void loadZDPHMenu(int listType);
    void loadSCZSMenu(int listType);
    void loadZQMenu(int listType);
    void loadQQZSMenu(int listType);
    void loadHKMenu(int listType);
    void loadDDEMenu(int listType);
    void loadJDTJMenu(int listType);
    void loadWHSCMenu(int listType);
    void loadZDF5MinMenu(int listType);
    void loadZJLXMenu(int listType);
    void loadBKJCMenu(int listType);
    void loadSelfSelMenu(int listType);
    void loadHistoryMenu(int listType);
    void setIndexBarBtnDispaly(int tag);
    void setScrollBarOffset();
    void scrollToolBarItemClick(Button* item, int barType) override;
    void menuItemClick(CustomMenuView* menu, int index) override;
    void processNormalMenu(int index);
    void processSelfListMenu(int index);
    void processHistoryListMenu(int index);
    void btnAction(int tag);
    void doChangeRankView() override;
    void doChangeSelfSelView() override;
    enum class InstalledMenu { Normal, SelfSel, History };
    [[nodiscard]] InstalledMenu installedMenu() const { return m_installedMenu; }
    // The 5-minute tab's list id; -1 past the table.
    [[nodiscard]] static int zf5MinListType(int index);
    [[nodiscard]] static const QStringList& zf5MinTitles();

    // ----- self-selected synchronisation and alerts
    [[nodiscard]] int syncType() const { return m_syncType; }
    [[nodiscard]] AlertView* alertSync() const { return m_syncPrompt.alert(); }
    void setAlertSyncSelf(const QString& title, const QString& message);
    void alertSyncTimeOut(Timer& timer);
    void alertSyncClose();
    // The message of a finished synchronisation; empty for none.
    [[nodiscard]] static QString syncResultMessage(int syncType, int result);
    void willPresentAlertView(AlertView& alert) override;
    void clickedButtonAtIndex(AlertView& alert, int index) override;

    // Opens the trading side's self-selected synchronisation screen (slot 6
    // of the trading screen manager) with the hand-over number: the
    // application installs it; a screen may override it (tests).
    [[nodiscard]] static std::function<void(int handOver)>& tradeSynchronisationOpener();
    std::function<void(int handOver)> openTradeSynchronisation;
    // Opens the list-column editor with the setting type (replaced by tests;
    // unset: not available in this build).
    std::function<void(int settingType)> openFieldsSetting;

private:
    void requestListOf(int row, int field, int typeId, int direction, int pos, int num);
    void applyVariantHeader(int sortColumn);
    void runVariantItem(int menuType, int listType, const QString& title, int sortColumn, int field,
                        int typeId);
    void processCommonMenuItem(const QString& title);
    void loadConfiguredBar(const QString& listName, int stripTag, int listType);
    void loadFixedBar(const QStringList& titles, int highlighted);
    void installMoreMenu(int rows, qreal height, const QStringList& items, const QStringList& icons);
    void startSelfSync(int index);
    void reloadSelfSelAfterSync();
    [[nodiscard]] qreal gridHeight(bool withCategoryBar) const;
    [[nodiscard]] bool isLandscape() const;

    QVariant m_listType;
    QVariant m_menuType;
    QVariant m_resetStatusType = QVariant(0);
    StockListConfigLookup m_config;
    QPointer<View> m_container;
    QPointer<View> m_indexView;
    QPointer<IndexBarView> m_indexbar;
    QPointer<ScrollViewToolBar> m_scrolltoolbar;
    QPointer<StockListView> m_listRowView;
    QPointer<Button> m_editBtn;
    QPointer<Button> m_aboutBtn;
    QStringList m_toolBarArray;
    ProcessingPrompt m_syncPrompt;
    InstalledMenu m_installedMenu = InstalledMenu::Normal;
    int m_syncType = kSyncNone;
    int m_curSelBarIndex = 0;
    bool m_bReload = false;
    bool m_isRequestData = false;
    // The list was asked for since the screen began to appear: the
    // appearance's deferred refresh is not sent on top of it.
    bool m_askedOnAppear = false;
    // Asked for by the screen going back to this one: the coming appearance
    // starts as one that has asked.
    bool m_askedBeforeShowing = false;
    // Set while switchToViewData() sets a variant up: its caller asks for
    // the list right after, so the set-up asks for nothing itself.
    bool m_callerAsks = false;
};

// Registers the quote list screen (table entry 1), the search screen and the
// self-selected editor with the screen registry.
void registerQuoteScreens();

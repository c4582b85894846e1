#pragma once
// StockPoolViewController: the stock pools of the market server (table entry
// 7). Main pools are the tabs "锐拓1", "锐拓2", "能量池"; the sub-pools of
// the chosen main pool sit in a scrolling bar; the chosen sub-pool shows as
// a member list (display type 1) or as a panel of three members paged by
// pulling beyond its ends. Pool news offers a jump to its pool.
//
// Every index into the pool configuration is bounded: a configuration with
// fewer pools clamps the chosen pools, and news for a pool the configuration
// does not list is ignored. Main thread only.
#include "platform/ui/AlertView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TabBar.h"
#include "ui/home/MarketScreenSetup.h"
#include "ui/shell/ViewBaseController.h"
#include "ui/widgets/ScrollViewToolBarOperation.h"

#include <QtCore/QPointer>

class ListViewAnimation;
class ScrollViewToolBar;
class StockPoolListView;
class StockPoolPanelView;

class StockPoolViewController : public ViewBaseController,
                                public MarketScreenSetup,
                                public ScrollViewToolBarOperation,
                                public ScrollViewDelegate,
                                public TabBarDelegate {
public:
    StockPoolViewController();

    void setPoolType(const QVariant& type) override { m_poolType = type.toInt(); }
    [[nodiscard]] int poolType() const { return m_poolType; }

    void loadSelfView() override;
    void viewWillAppear(bool animated) override;
    void configExtBar();
    void setScrollBarOffset();
    void refreshData() override;
    void didBecomeActive() override;
    void removeSelfView() override;
    void didSelectItem(TabBar& bar, TabBarItem& item) override;
    void scrollToolBarItemClick(Button* item, int barType) override;
    void onClicked(View* view, const QVariant& userdata) override;
    [[nodiscard]] bool isViewShow(View* view) const override;
    void entryStockPool(int poolId);

    void responseSPoolStockList() override;
    void responseSPoolList() override;
    void responseSPoolNewer() override;
    void responseUITextInfo(int kind) override;
    void responseUpdate(Timer& timer) override;
    void clickedButtonAtIndex(AlertView& alert, int index) override;

    void scrollViewDidScroll(ScrollView& view) override;
    void scrollViewDidEndDragging(ScrollView& view, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(ScrollView& view) override;

    // Flat index of main pool m's first sub-pool: the sum of the first m
    // entries of "poolNum" (0 for m <= 0).
    [[nodiscard]] static int getFirstChildPoolIndex(int mainPool);
    [[nodiscard]] static int getSPoolIndexByPoolId(int poolId);
    [[nodiscard]] static int getPoolIndexByPoolId(int flatIndex);
    // The ranges of the panel's pull indicators (top: the previous page).
    [[nodiscard]] int calcStartPos(bool top) const;
    [[nodiscard]] int calcEndPos(bool top) const;

    [[nodiscard]] StockPoolListView* listView() const { return m_listView; }
    [[nodiscard]] StockPoolPanelView* panelView() const { return m_panelView; }
    [[nodiscard]] ScrollView* scrollview() const { return m_scrollview; }
    [[nodiscard]] ScrollViewToolBar* stockPoolBar() const { return m_stockPoolBar; }
    [[nodiscard]] ListViewAnimation* topLVA() const { return m_topLVA; }
    [[nodiscard]] ListViewAnimation* bottomLVA() const { return m_bottomLVA; }
    [[nodiscard]] AlertView* alertTip2() const { return m_alertTip2.data(); }
    [[nodiscard]] int flipPageType() const { return m_FlipPageType; }
    [[nodiscard]] int spoolIdx() const { return m_spoolIdx; }
    [[nodiscard]] int btnCount() const { return m_btnCount; }
    [[nodiscard]] int curSelBarIndex() const { return m_mCurSelBarIndex; }

private:
    [[nodiscard]] static bool hasConfig();
    [[nodiscard]] static int subPoolCount();
    void showDisplay(int type);
    void requestFirstPage(int poolId, int type);
    void requestShownPage();
    void clearDisplays();
    [[nodiscard]] qreal bottomThreshold() const;
    void clampIndexes();

    StockPoolListView* m_listView = nullptr;
    StockPoolPanelView* m_panelView = nullptr;
    ScrollView* m_scrollview = nullptr;
    ScrollViewToolBar* m_stockPoolBar = nullptr;
    ListViewAnimation* m_topLVA = nullptr;
    ListViewAnimation* m_bottomLVA = nullptr;
    QList<TabBarItem*> m_tabs;
    QPointer<AlertView> m_alertTip2;
    QStringList m_alertTipInfo;
    int m_poolType = 0;
    int m_FlipPageType = 0;
    int m_spoolIdx = 0;
    int m_btnCount = 0;
    int m_alertspoolId = 0;
    int m_mCurSelBarIndex = 0;
    bool m_listShown = false;
    bool m_panelShown = false;
};

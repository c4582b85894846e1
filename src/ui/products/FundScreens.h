#pragma once
// The fund screens:
// - OpenFundStockViewController ("基金", table entry 11): the grid of
//   open-end (menu type 1021) or money-market (1022) funds with a two-item
//   kind bar; a tapped fund opens its detail container or overview.
// - OpenFundMinuteViewController: one open-end fund in five swiped pages,
//   "走势", "概况", "持股", "份额", "结构", each page's data asked for the
//   first time the page is reached; the info bar's arrows step to the
//   previous or next fund of the list page.
// - OpenFundDetailViewController ("基金概述"): a money-market fund's
//   overview text.
// Main thread only.
#include "platform/ui/ScrollView.h"
#include "platform/ui/TabBar.h"
#include "ui/home/MarketScreenSetup.h"
#include "ui/shell/ViewBaseController.h"
#include "ui/widgets/MinuteInfoBarEx.h"
#include "ui/widgets/ScrollViewToolBarOperation.h"

class FundMinuteInfoBarEx;
class OpenFundDetailView;
class OpenFundHolderStockView;
class OpenFundMinuteView;
class OpenFundSharesView;
class OpenFundStockView;
class OpenFundStructView;
class OpenFundTableView;
class PageControl;
class ScrollViewToolBar;

class OpenFundStockViewController : public ViewBaseController,
                                    public MarketScreenSetup,
                                    public ScrollViewToolBarOperation {
public:
    OpenFundStockViewController();

    void setMenuType(const QVariant& type) override { m_menuType = type.toInt(); }
    void setResetStatusType(const QVariant& type) override { m_resetStatusType = type.toInt(); }
    [[nodiscard]] int menuType() const { return m_menuType; }
    [[nodiscard]] int resetStatusType() const { return m_resetStatusType; }

    void loadSelfView() override;
    void viewWillAppear(bool animated) override;
    void loadViewData(int kind);
    void processRefresh(bool force);
    void refreshData() override { processRefresh(true); }
    void onClicked(View* view, const QVariant& userdata) override;
    void menuItemClick(CustomMenuView* menu, int index) override;
    void removeSelfView() override;
    void scrollToolBarItemClick(Button* item, int barType) override;

    [[nodiscard]] OpenFundStockView* listRowView() const { return m_listRowView; }
    [[nodiscard]] ScrollViewToolBar* scrolltoolbar() const { return m_scrolltoolbar; }

private:
    OpenFundStockView* m_listRowView = nullptr;
    ScrollViewToolBar* m_scrolltoolbar = nullptr;
    int m_menuType = 1021;
    int m_resetStatusType = 0;
};

// The host of one detail table (its only content); never pushed.
class OpenFundTableHostController : public ViewBaseController {
public:
    enum Kind { HolderStock, Shares, Struct };
    explicit OpenFundTableHostController(Kind kind);
    [[nodiscard]] OpenFundTableView* table() const { return m_table; }

private:
    OpenFundTableView* m_table;
};

class OpenFundMinuteViewController : public ViewBaseController, public InfoBarExOperation, public ScrollViewDelegate,
                                     public TabBarDelegate {
public:
    static constexpr int kPages = 5;

    OpenFundMinuteViewController();
    ~OpenFundMinuteViewController() override;

    void loadSelfView() override;
    void viewWillAppear(bool animated) override;
    void showSelfView() override;
    void processRefresh(bool force);
    void refreshData() override { processRefresh(true); }
    void didBecomeActive() override;
    void didSelectItem(TabBar& bar, TabBarItem& item) override;
    void scrollViewDidEndDecelerating(ScrollView& view) override;
    void menuItemClick(CustomMenuView* menu, int index) override;
    void InfoBarBtnClick(Button* button) override;
    void responseOpenFundTrend() override;
    void responseOpenFundDetail() override;
    void responseNoData() override;
    void removeSelfView() override;

    [[nodiscard]] int curPage() const { return m_curPage; }
    [[nodiscard]] int curBtnTag() const { return m_curBtnTag; }
    [[nodiscard]] ScrollView* mScrollView() const { return m_mScrollView; }
    [[nodiscard]] OpenFundMinuteView* minuteView() const { return m_minuteView; }
    [[nodiscard]] FundMinuteInfoBarEx* minInfoBar() const { return m_minInfoBar; }
    [[nodiscard]] OpenFundDetailView* detailview() const { return m_detailview; }
    [[nodiscard]] ScrollView* detailScrollView() const { return m_detailScrollView; }
    [[nodiscard]] OpenFundTableView* table(int page) const;
    [[nodiscard]] PageControl* pageControl() const { return m_pageControl; }

private:
    void showPage(int page, bool animated);
    void selectTab(int page);
    void sizeOverview();
    // Empties the overview and the three tables and drops their engine data.
    void dropTablePages();

    ScrollView* m_mScrollView = nullptr;
    OpenFundMinuteView* m_minuteView = nullptr;
    FundMinuteInfoBarEx* m_minInfoBar = nullptr;
    ScrollView* m_detailScrollView = nullptr;
    OpenFundDetailView* m_detailview = nullptr;
    OpenFundTableHostController* m_hosts[3] = {nullptr, nullptr, nullptr};
    PageControl* m_pageControl = nullptr;
    QList<TabBarItem*> m_tabs;
    int m_curPage = 0;
    int m_curBtnTag = 1;
};

class OpenFundDetailViewController : public ViewBaseController {
public:
    OpenFundDetailViewController();
    void loadSelfView() override;
    void showSelfView() override;
    void responseOpenFundDetail() override;
    void removeSelfView() override;
    [[nodiscard]] OpenFundDetailView* detailview() const { return m_detailview; }
    [[nodiscard]] ScrollView* scrollview() const { return m_scrollview; }

private:
    ScrollView* m_scrollview = nullptr;
    OpenFundDetailView* m_detailview = nullptr;
};

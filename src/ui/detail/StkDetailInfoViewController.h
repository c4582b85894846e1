#pragma once
// StkDetailInfoViewController: the security detail screen, entry 2 of the
// market screen manager's table, kept for the run and re-shown for every
// security. It always shows the engine's current security (stk_code,
// stk_name, stk_type).
//
// Portrait, top to bottom: the value bar; a paged area with the minute page
// (minute chart and the quote panel with its 盘/详/明 tabs), the K-line page
// (KlineInScrollViewController with its tool bar) and the information page
// (an index has the first two only); the page dots; the index strip; the
// bottom bar. A window wider than tall on the minute or K-line page shows
// the landscape container instead: the landscape minute chart and the
// landscape K-line chart side by side under the landscape top bar, slid by
// half its width to swap them.
//
// The screen keeps no market data: its pages request in groups on the
// engine's timers (processRefresh and the controllers' own), page through
// the list the security came from (stk_curType) and hand the first requests
// of a new security to the next pass of the run loop.
//
// On the desktop the pages also turn with a sideways drag, PageUp and
// PageDown (or Ctrl+Left and Ctrl+Right) and Shift with the wheel
// (DetailPagesView); the wheel alone zooms the K-line chart. The Level-2 page
// controller follows the security and is shown on page 3, which only the
// function menu reaches.
//
// The bottom bar's 交易 item slides up the quick-trade menu (wtcustommenu)
// over the bar: the order, cancel and menu entries of the current trading
// mode, each opening its trading screen with the security's code; without a
// trading session it starts the login instead.
//
// Files: StkDetailInfoViewController.cpp (layout, pages, tabs, lifecycle),
// StkDetailRefresh.cpp (requests, timers, answers), StkDetailMenus.cpp
// (tool bars, function menu, price header, pages on the web),
// StkDetailPaging.cpp (paging between securities, landscape),
// StkDetailQuickTrade.cpp (the quick-trade menu).
//
// Main thread only.

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PageControl.h"
#include "ui/charts/IndexBarView.h"
#include "ui/charts/MinuteView.h"
#include "ui/widgets/HorizontalViewNavToolBar.h"
#include "market/model/OptionList.h"
#include "ui/charts/RightMinInfoView.h"
#include "ui/detail/DetailPagesView.h"
#include "ui/detail/SelfSelButtons.h"
#include "ui/home/MarketScreenSetup.h"
#include "ui/products/OptionListPagingTarget.h"
#include "ui/shell/GraphicViewBase.h"
#include "ui/shell/ViewBaseController.h"
#include "ui/widgets/CustomToolBar.h"
#include "ui/widgets/MinuteInfoBarEx.h"

#include "platform/ui/ScrollView.h"

#include <QtCore/QPointer>
#include <QtCore/QVariantMap>

#include <memory>

class DetailInfoPage;
class F10SettingsAlertTipView;
class F10SettingsAlertTipViewNew;
class KLineHorizontalViewControlller;
class KlineInScrollViewController;
class Level2MinViewController;
class MinuteHorizontalViewController;
class Timer;
struct DetailFunctionMenu;

class StkDetailInfoViewController : public ViewBaseController,
                                    public MarketScreenSetup,
                                    public InfoBarExOperation,
                                    public CustomToolBarOperation,
                                    public ScrollViewDelegate,
                                    public KlineViewOperation,
                                    public RightMinInfoViewDelegate,
                                    public WTCustomMenuOperation,
                                    public OptionListPagingTarget {
public:
    static constexpr int kPanelWidth = 128;
    static constexpr int kAddSelTag = SelfSelButtons::kAddTag;
    static constexpr int kDelSelTag = SelfSelButtons::kDelTag;
    static constexpr int kPeriodBeginTag = 0;
    static constexpr int kIndicatorBeginTag = 50;

    StkDetailInfoViewController();
    ~StkDetailInfoViewController() override;

    // ----- parts (null before the view is loaded)
    [[nodiscard]] MinuteView* minuteView() const { return m_minuteView.data(); }
    [[nodiscard]] ScrollView* mScrollView() const { return m_mScrollView.data(); }
    [[nodiscard]] PageControl* pageControl() const { return m_pageControl.data(); }
    [[nodiscard]] CustomToolBar* customtoolbarH() const { return m_customtoolbarH.data(); }
    [[nodiscard]] CustomToolBar* customtoolbarV() const { return m_customtoolbarV.data(); }
    [[nodiscard]] CustomMenuView* toolbarMenu() const { return m_toolbarMenu.data(); }
    [[nodiscard]] WTCustomMenuView* wtcustommenu() const { return m_wtcustommenu.data(); }
    [[nodiscard]] RightMinInfoView* rightInfoView() const { return m_rightInfoView.data(); }
    [[nodiscard]] View* IndexView() const { return m_IndexView.data(); }
    [[nodiscard]] IndexBarView* indexbar() const { return m_indexbar.data(); }
    [[nodiscard]] MinuteInfoBarEx* minInfoBarEx() const { return m_minInfoBarEx.data(); }
    [[nodiscard]] int curPage() const { return m_curPage; }
    [[nodiscard]] View* mHView() const { return m_mHView.data(); }
    [[nodiscard]] KlineInScrollViewController* klineVC() const { return m_klineVC.get(); }
    [[nodiscard]] Level2MinViewController* level2C() const { return m_level2C.get(); }
    [[nodiscard]] DetailInfoPage* infoPageView() const { return m_infoPageView.get(); }
    [[nodiscard]] MinuteHorizontalViewController* minViewCH() const { return m_minViewCH.get(); }
    [[nodiscard]] KLineHorizontalViewControlller* klineVCH() const { return m_klineVCH.get(); }
    [[nodiscard]] HorizontalViewNavToolBar* navbar() const { return m_navbar.data(); }
    [[nodiscard]] Button* mingBtn() const { return m_mingBtn.data(); }
    [[nodiscard]] Button* xiangBtn() const { return m_xiangBtn.data(); }
    [[nodiscard]] Button* panBtn() const { return m_panBtn.data(); }
    [[nodiscard]] Button* infoMineBtn() const { return m_infoMineBtn.data(); }
    [[nodiscard]] Button* addSelBtn() const { return m_selfSel.addBtn(); }
    [[nodiscard]] Button* delSelBtn() const { return m_selfSel.delBtn(); }
    [[nodiscard]] ImageView* tagImageView() const { return m_tagImageView.data(); }
    [[nodiscard]] const QList<OptionList>& curOptionStockList() const { return m_curOptionStockList; }
    // The option rows paged through for source 11 (the option list screens).
    void setCurOptionStockList(const QList<OptionList>& rows) override { m_curOptionStockList = rows; }
    // The scroll area's page width and height.
    [[nodiscard]] qreal pageWidth() const;
    [[nodiscard]] qreal scrollHeight() const;
    // The landscape container is shown (a landscape layout).
    [[nodiscard]] bool isLandscapeShown() const;
    // The landscape container shows its K-line half.
    [[nodiscard]] bool isKLineHalfShown() const;

    // ----- framework hooks
    void loadSelfView() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void showSelfView() override;
    void removeSelfView() override;
    void onClicked(View* view, const QVariant& userdata) override;
    void toolbarAction(BarButtonItem& item) override;

    // ----- pages and panel
    void loadScrollViewWithPage();
    void switchPage(int page, bool animate);
    // The desktop's page turn (keys, Shift with the wheel): one page on,
    // as a swipe; nothing in landscape.
    void pageBy(int step);
    void scrollViewDidEndDecelerating(ScrollView& view) override;
    void refreshPageCtrlNum();
    void tabPageAction(Button& button);
    void changeTabPageView(int tab, bool animate);
    void adjustRightTabPage(int layout);
    void refreshRightInfoView();
    void switchInfoView(bool animated);
    void refresh3rdView(int stkType);
    [[nodiscard]] static int getMarketTypeByCode(const QString& code);
    void RightMinvInfoViewClick(RightMinInfoView* view, int dspType, const PointF& location) override;
    void refreshSelfSelButtons();
    void btnAction(Button& button);
    void showTagImageView(int page);
    void removeTagImageView(Timer* timer);

    // ----- requests and refresh
    void processRefresh(bool force);
    void refreshDynamic(bool withStatic);
    void responseUpdate(Timer& timer) override;
    void refreshData() override;
    void clearViewsData() override;
    void requestL2ViewData(const QString& code) override;
    void requestInfoViewData(const QString& code) override;
    void didBecomeActive() override;
    void willResignActive() override;
    void responseSecurityDynamic() override;
    void responseBuySell() override;
    void responseUpDown() override;
    void responseSecurityMin() override;
    void responseSecurityMinVal() override;
    void responseKline() override;
    void responseStockEXRight() override;
    void responseOptionList(int kind) override;
    void responseSelfSelOperation(int result) override;

    // ----- tool bars and function menu
    void buildToolBarContents();
    void refreshScrollToolBar();
    void refreshToolBarMenu();
    void groupBtnClick(CustomToolBar* toolBar, Button* sender) override;
    void customToolBarItemClick(CustomToolBar* toolBar, Button* sender, int beginTag) override;
    void showToolBarMenu(bool animated);
    void removeToolBarMenu(bool animated);
    void hideKlineViewCursor(bool hide) override;
    void menuItemClick(CustomMenuView* menu, int index) override;
    void refreshMenuItemsData();
    void stockMenuItemClick(int index);
    void indexMenuItemClick(int index);
    void futuresMenuItemClick(int index);
    // The entry of the function menu of a kind of security (0 stock,
    // 1 index, 2 futures).
    void runMenuEntry(int kind, int index);
    void showF10();

    // ----- quick-trade menu
    void WTmenuButtonClick(BarButtonItem* sender);
    void WTmenuItemClick(Button* button) override;
    // Up or down by the menu's height (0.6 s, ease-in); back to its resting
    // place behind the bottom bar at once.
    void WTshowMenuView();
    void WTremoveMenuViewAnimate();
    void WTremoveMenuView();
    // Slides the menu away when it is up.
    void hideBuySellView();
    // The menu's top is above the shown threshold.
    [[nodiscard]] bool isWTMenuShown() const;
    // Its resting top, and the threshold above which it counts as shown.
    [[nodiscard]] static qreal wtMenuRestingY();
    [[nodiscard]] static qreal wtMenuShownThreshold();

    // ----- price header and information pages
    void setPriceInfo();
    void setShowMinInfoBarExNames(int stkType);
    void loadInfoPage(int stkType);
    void reCalcMineBtnPos();
    void showInfoMineView();

    // ----- paging between securities
    void InfoBarBtnClick(Button* button) override;
    void HViewNavToolBarPageAction(View* sender) override;
    void changePage(int direction, int reqType);
    void getCurrentChangePageData(const QVariantMap& data);

    // ----- landscape
    [[nodiscard]] bool shouldAutorotate() const override;
    [[nodiscard]] int supportedInterfaceOrientations() const override;
    void willRotateToInterfaceOrientation(int orientation, double duration) override;
    void resizeViews(int orientation);
    void showMinHView(bool animated);
    void showKLineHView(bool animated);
    void changeHorzNavDspTitle(int page);
    void HViewNavToolBarSwitchAction(View* sender) override;
    void HVIewNavToolBarSearchAction(View* sender) override;

protected:
    // Escape puts the quick-trade menu back while it is up.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ensureInfoPage();
    void loadWTMenu();
    // Moves a menu's top to `top`, over `seconds` (0: at once).
    static void moveMenuTop(View* menu, qreal top, double seconds, AnimationCurve curve);
    // The K-line page chart's legend strip, which the portrait tool bar covers.
    void showPageLegend(bool show);
    void watchEscape(bool on);
    // The page keys' filter, installed while the screen is shown.
    void watchPageKeys(bool on);
    // The K-line chart shown (the portrait page's, or in landscape the
    // K-line half's) takes the keyboard (its cursor keys); on another page
    // the chart gives it back, so that the arrows reach the quote panel's
    // tabs.
    void focusShownChart();
    void placeLandscapeContainer(qreal x, bool animated);
    void showPage(int page);
    void recordUsage(short code) const;
    [[nodiscard]] bool marketOpen() const;
    [[nodiscard]] int panelTab() const;
    void selectTabButton(Button* selected);
    void layoutPortrait();
    void layoutLandscape();

    QPointer<MinuteView> m_minuteView;
    QPointer<DetailPagesView> m_mScrollView;
    std::unique_ptr<DetailPageKeys> m_pageKeys;
    QPointer<PageControl> m_pageControl;
    QPointer<CustomToolBar> m_customtoolbarH;
    QPointer<CustomToolBar> m_customtoolbarV;
    QPointer<CustomMenuView> m_toolbarMenu;
    QPointer<WTCustomMenuView> m_wtcustommenu;
    bool m_watchingEscape = false;
    QPointer<RightMinInfoView> m_rightInfoView;
    std::unique_ptr<F10SettingsAlertTipView> m_alertF10Tip;
    std::unique_ptr<F10SettingsAlertTipViewNew> m_alertF10TipNew;
    QPointer<View> m_IndexView;
    QPointer<IndexBarView> m_indexbar;
    QPointer<MinuteInfoBarEx> m_minInfoBarEx;
    int m_curPage = 0;
    int m_curBtnTag = 1;
    QPointer<ImageView> m_tagImageView;
    std::unique_ptr<Timer> m_removeTagTimer;
    QPointer<View> m_mHView;
    std::unique_ptr<KlineInScrollViewController> m_klineVC;
    std::unique_ptr<Level2MinViewController> m_level2C;
    std::unique_ptr<DetailInfoPage> m_infoPageView;
    std::unique_ptr<MinuteHorizontalViewController> m_minViewCH;
    std::unique_ptr<KLineHorizontalViewControlller> m_klineVCH;
    QPointer<HorizontalViewNavToolBar> m_navbar;
    QPointer<Button> m_mingBtn;
    QPointer<Button> m_xiangBtn;
    QPointer<Button> m_panBtn;
    QPointer<Button> m_infoMineBtn;
    SelfSelButtons m_selfSel;
    QList<OptionList> m_curOptionStockList;
    bool m_pagesPlaced = false;
    // Set while the screen tidies up after it has left the stack, or is
    // reset for a new security: the panel goes back to its first tab
    // without asking for data (no screen would show it, or the opener of
    // the new security asks for it).
    bool m_quiet = false;
};

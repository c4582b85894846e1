// StkDetailInfoViewController: layout, pages, the quote panel's tabs, the
// self-selected buttons, the hint picture and the lifecycle.

#include "ui/detail/StkDetailInfoViewController.h"

#include "market/engine/DataEngine.h"
#include "market/model/SecurityStatic.h"
#include "platform/RunLoop.h"
#include "platform/Timer.h"
#include "platform/ui/AppEventWatch.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Label.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/KeyNavigation.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/Window.h"
#include "ui/charts/IndexBarView.h"
#include "ui/charts/KLineView.h"
#include "ui/charts/MinuteView.h"
#include "ui/detail/DetailBrowser.h"
#include "ui/detail/DetailTables.h"
#include "ui/detail/KLineControllers.h"
#include "ui/detail/Level2MinViewController.h"
#include "ui/detail/MinuteHorizontalViewController.h"
#include "ui/home/QnvViewControllerMgr.h"
#include "ui/home/ScreenStrips.h"
#include "ui/shell/Gdip.h"
#include "ui/shell/IMarketScreenManager.h"
#include "ui/shell/Palette.h"
#include "ui/shell/TitleView.h"
#include "ui/shell/UtilView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Switch.h"
#include "ui/widgets/F10SettingsAlertTipView.h"
#include "ui/widgets/HorizontalViewNavToolBar.h"
#include "util/Util.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QScopedValueRollback>

namespace {

constexpr qreal kSdValueBarHeight = 45;
constexpr qreal kSdDotsHeight = 7;
constexpr double kSdHintSeconds = 2.7;

// bounds() is taken as the upright screen: the landscape views are laid out with sdLong as their
// width and sdShort as their height.
qreal sdShort()
{
    return Screen::main().bounds().width();
}

qreal sdLong()
{
    return Screen::main().bounds().height();
}

qreal sdStatusBar()
{
    return TitleView::statusBarThickness();
}

} // namespace

// The four page controllers are made at once and live as long as this one, but their views are
// first asked for in loadScrollViewWithPage. The information page is left out here; ensureInfoPage
// makes it on demand.
StkDetailInfoViewController::StkDetailInfoViewController()
    : m_klineVC(std::make_unique<KlineInScrollViewController>()),
      m_level2C(std::make_unique<Level2MinViewController>()),
      m_minViewCH(std::make_unique<MinuteHorizontalViewController>()),
      m_klineVCH(std::make_unique<KLineHorizontalViewControlller>())
{
    setTitle(QStringLiteral("分时"));
}

StkDetailInfoViewController::~StkDetailInfoViewController()
{
    // The delayed page loading queued by loadSelfView is keyed to this object, so it is dropped
    // before anything is taken apart.
    cancelDelayedCalls(this);
    // The page controllers' views sit in our view tree: take them out before
    // their controllers go.
    for (ViewController* c : std::initializer_list<ViewController*>{m_klineVC.get(), m_level2C.get(),
                                                                     m_minViewCH.get(), m_klineVCH.get()}) {
        // isViewLoaded is asked first because view() on a controller never shown would load its
        // view only to take it out.
        if (c && c->isViewLoaded())
            c->view()->removeFromSuperview();
    }
    if (m_infoPageView && m_infoPageView->pageView())
        m_infoPageView->pageView()->removeFromSuperview();
}

qreal StkDetailInfoViewController::pageWidth() const
{
    // Before loadSelfView has made the paged area, the screen width stands in for the page width.
    return m_mScrollView ? m_mScrollView->frame().width() : sdShort();
}

qreal StkDetailInfoViewController::scrollHeight() const
{
    // What the fixed rows leave for the pages: the status bar, 44 above the root view, 40 for the
    // bottom bar, then the value bar, index strip and dots. With a screen 800 high, a status bar
    // of 20 and a strip of 28, that is 800 - 20 - 44 - 40 - 45 - 28 - 7 = 616. A change to one of
    // these rows in loadSelfView must be made here too.
    return sdLong() - sdStatusBar() - 44 - 40 - kSdValueBarHeight - kStripHeight - kSdDotsHeight;
}

bool StkDetailInfoViewController::isLandscapeShown() const
{
    return m_mHView && !m_mHView->isHidden();
}

bool StkDetailInfoViewController::isKLineHalfShown() const
{
    // The container holds the minute chart in its left half and the K-line chart in its right, so
    // a negative x means it has been slid to the K-line half.
    return m_mHView && m_mHView->frame().x() < 0;
}

int StkDetailInfoViewController::getMarketTypeByCode(const QString& code)
{
    return DetailTables::marketOf(code);
}

void StkDetailInfoViewController::recordUsage(short code) const
{
    // A code of 0 is how the page methods say there is nothing to log, for example when a scroll
    // ends on the page it started from.
    DataEngine* engine = DataEngine::Instance();
    if (code > 0 && !engine->stk_code.isEmpty())
        engine->addOperationItem(code, Util::getCurTimeVal(), engine->stk_code);
}

// ----- building -------------------------------------------------------------------------

void StkDetailInfoViewController::loadSelfView()
{
    const qreal W = sdShort();
    const qreal L = sdLong();
    const qreal b = sdStatusBar();
    const qreal H = L;
    const qreal scrollH = scrollHeight();
    const int fontH = UtilView::GetSysFontHeight();
    View* root = view();
    root->setFrame(RectF(0, 0, W, H - b - 44));
    root->setBackgroundColor(palette::kScreenBackground);

    auto* scroll = new DetailPagesView(RectF(0, kSdValueBarHeight, W, scrollH));
    scroll->setBackgroundColor(Qt::transparent);
    scroll->setScrollEnabled(true);
    scroll->setPagingEnabled(true);
    scroll->setBounces(false);
    scroll->setShowsHorizontalScrollIndicator(false);
    scroll->setShowsVerticalScrollIndicator(false);
    scroll->setCanCancelContentTouches(false);
    scroll->setDirectionalLockEnabled(true);
    scroll->setScrollsToTop(false);
    scroll->setDelegate(this);
    // Room for three pages to begin with; refreshPageCtrlNum sets the width again for the security
    // shown.
    scroll->setContentSize(SizeF(3 * W, scrollH));
    m_mScrollView = scroll;
    root->addSubview(scroll);

    auto* minute = new MinuteView(RectF(0, 0, W - 127, scrollH), this);
    minute->attachOperation(this);
    m_minuteView = minute;
    scroll->addSubview(minute);

    auto* bar = new MinuteInfoBarEx(RectF(0, 0, W, kSdValueBarHeight), this);
    bar->attach(this);
    m_minInfoBarEx = bar;
    root->addSubview(bar);

    auto* panel = new RightMinInfoView(RectF(W - kPanelWidth, 0, kPanelWidth, scrollH), this);
    panel->setDelegate(this);
    m_rightInfoView = panel;
    scroll->addSubview(panel);

    const QStringList tabTitles{QStringLiteral("盘"), QStringLiteral("详"), QStringLiteral("明")};
    const qreal tabX[3] = {2, 40, 75};
    QPointer<Button>* tabs[3] = {&m_panBtn, &m_xiangBtn, &m_mingBtn};
    // The loop index becomes the button's tag, and tabPageAction uses the tag as the panel's
    // dspType, so the order of these arrays must match views 0, 1 and 2.
    for (int tag = 0; tag < 3; ++tag) {
        auto* tab = new Button(Button::Type::Custom,
                               RectF(W - kPanelWidth + tabX[tag], 1, 40, int(1.3 * fontH) - 1));
        tab->setTag(tag);
        tab->setTitle(tabTitles.at(tag));
        tab->setTitleColor(palette::kToolbarText);
        tab->titleLabel()->setFont(Fonts::systemFont(14));
        tab->addTarget(Control::TouchUpInside, [this](Control& sender) { tabPageAction(static_cast<Button&>(sender)); });
        *tabs[tag] = tab;
        scroll->addSubview(tab);
    }
    // The background picture is also the record of which tab is chosen: selectTabButton moves it,
    // and the key navigation below finds the current tab by looking for it.
    m_panBtn->setBackgroundImage(Image::named(QStringLiteral("BG_Sel_H27.png")));
    // Left and Right switch the tabs while the page that holds them shows;
    // the chosen tab has the selection background. The quote panel under
    // them is the strip (not the paged area, whose pages' own buttons, the
    // K-line page's period bar, 除权 and ‹ ›, are Tab stops); the tabs are
    // its items, not Tab stops of their own.
    const auto shownTabs = [this, scroll] {
        // Leaves out the tabs hidden for this kind of security as well as those scrolled out of
        // sight. The indexes given to keynav count only what is left: with the first tab hidden,
        // index 0 is the second tab.
        QList<Button*> list;
        for (Button* tab : {m_panBtn.data(), m_xiangBtn.data(), m_mingBtn.data()}) {
            if (tab && !tab->isHidden() && scroll->bounds().contains(tab->frame()))
                list.append(tab);
        }
        return list;
    };
    keynav::Items tabItems;
    tabItems.count = [shownTabs] { return int(shownTabs().size()); };
    tabItems.rect = [shownTabs, panel](int i) {
        const Button* tab = shownTabs().value(i);
        // value(i) gives null for an index past the end, which can happen if a tab was hidden
        // after the count was taken; the rectangle is then empty.
        return tab ? tab->convertRectToView(tab->bounds(), panel) : RectF();
    };
    tabItems.current = [shownTabs] {
        const QList<Button*> list = shownTabs();
        for (int i = 0; i < list.size(); ++i) {
            if (!list.at(i)->backgroundImage().isNull())
                return i;
        }
        // No shown tab has the selection background, or no tab is shown at all.
        return -1;
    };
    keynav::setItems(panel, keynav::Role::Tabs, std::move(tabItems));
    for (Button* tab : {m_panBtn.data(), m_xiangBtn.data(), m_mingBtn.data()})
        keynav::setRole(tab, keynav::Role::None);

    auto* dots = new PageControl(RectF(0, H - b - 44 - 40 - kStripHeight - kSdDotsHeight, W, kSdDotsHeight));
    dots->setBackgroundColor(Qt::transparent);
    dots->setNumberOfPages(3);
    dots->setCurrentPage(0);
    // A click beside the current dot turns the page as a swipe does (the
    // dots follow once the page has settled).
    dots->addTarget(Control::ValueChanged, [this](Control& control) {
        auto& pageDots = static_cast<PageControl&>(control);
        const int to = pageDots.currentPage();
        const int from = m_mScrollView ? curPage() : to;
        // The control has already moved to the new dot, so it is put back until the page really
        // turns; pageBy does nothing in landscape, and the dot would then be wrong. From page 0
        // with the second dot asked for, to is 1, from is 0 and the step is 1.
        pageDots.setCurrentPage(from);
        pageBy(to - from);
    });
    m_pageControl = dots;
    root->addSubview(dots);

    auto* marker = new Button(Button::Type::Custom, RectF(0, 0, 32, 32));
    marker->setTag(15);
    marker->setTitle(QStringLiteral("⋇"));
    marker->setTitleColor(palette::kMarkerText);
    marker->titleLabel()->setFont(Fonts::boldSystemFont(18));
    marker->setHidden(true);
    marker->addTarget(Control::TouchUpInside, [this](Control&) { showInfoMineView(); });
    m_infoMineBtn = marker;
    scroll->addSubview(marker);

    // K-line tool bars and their menu.
    const qreal barH = 1.42 * fontH;
    // The frames of both bars are provisional. loadScrollViewWithPage moves this one to the K-line
    // page and the landscape one to the K-line half of the container.
    m_customtoolbarV = new CustomToolBarPopMenu(RectF(0, scrollH - barH, W, barH));
    m_customtoolbarV->attach(this);
    m_customtoolbarH = new CustomToolBar(RectF(0, W - 75, L, 35));
    m_customtoolbarH->attach(this);
    // A period or indicator chosen on the landscape chart's bar stays
    // ringed on the page's bar after the turn back.
    keynav::setCounterparts(m_customtoolbarV, m_customtoolbarH);
    // The page's 周期▲ (or 指标▲) switch is, on the landscape chart's bar,
    // the button of the group it shows.
    if (auto* pop = dynamic_cast<CustomToolBarPopMenu*>(m_customtoolbarV.data())) {
        QPointer<CustomToolBar> landscapeBar = m_customtoolbarH;
        keynav::setStandIn(pop->switchBtn(), [landscapeBar]() -> View* {
            if (!landscapeBar)
                return nullptr;
            // Its buttons are made as it is drawn: drawn now, before one is ringed.
            landscapeBar->displayIfNeeded();
            return landscapeBar->currentGroupButton();
        });
    }
    m_toolbarMenu = new CustomMenuView(RectF(0, 0, 80, 105), this);
    m_toolbarMenu->attach(this);
    m_alertF10Tip = std::make_unique<F10SettingsAlertTipView>();
    m_alertF10TipNew = std::make_unique<F10SettingsAlertTipViewNew>();

    setTitle(QStringLiteral("分时"));

    // The index strip.
    View* strip = ScreenStrips::addPlainStrip(root, H - b - 44 - 40 - kStripHeight, W);
    m_selfSel.build(*strip, kStripHeight, [this](Button& sender) { btnAction(sender); });
    m_IndexView = strip;
    // Starts at 77, which clears the 73-wide add and remove buttons that share the strip.
    m_indexbar = new IndexBarView(RectF(77, H - b - 44 - 40 - kStripHeight, W - 77, kStripHeight), this);
    root->addSubview(m_indexbar);

    auto* hint = new ImageView(Image::named(QStringLiteral("VtoHViewImage.png")));
    hint->setFrame(RectF(0, 0, 120, 85));
    hint->setHidden(true);
    // The picture lies over a chart, so it must not take the touches meant for the chart.
    hint->setUserInteractionEnabled(false);
    m_tagImageView = hint;
    scroll->addSubview(hint);

    // The landscape container and its top bar.
    auto* container = new View(RectF(0, 40, 2 * L, W - 40));
    container->setBackgroundColor(palette::kScreenBackground);
    container->setHidden(true);
    m_mHView = container;
    root->addSubview(container);
    auto* navbar = new HorizontalViewNavToolBar(RectF(0, 0, L, 40), this);
    navbar->attach(this);
    navbar->setSwitchBtnTitle(QStringLiteral("K线"));
    navbar->setHidden(true);
    m_navbar = navbar;
    root->addSubview(navbar);

    loadBottomBar(root, H - b - 44 - 40, W, false);
    // Both the back button's handler and the delayed call below can run when the controller is
    // gone, so they hold a guarded pointer and test it.
    QPointer<StkDetailInfoViewController> self(this);
    navigationItem()->setLeftBarButtonItem(
        new BarButtonItem(QStringLiteral("返回"), BarButtonItem::Style::Plain, [self](BarButtonItem&) {
            if (self)
                QnvViewControllerMgr::Instance()->popView(true);
        }));
    // The function menu rests under the bottom bar.
    if (CustomMenuView* menu = customMenuV()) {
        const qreal y = H - 40 + 5;
        menu->setFrame(RectF(0, y, W, 60));
        // insertSubviewBelow needs the toolbar to be a child of the same root, hence the test of
        // its superview; without such a toolbar the menu simply goes on top.
        if (toolbar2() && toolbar2()->superview() == root)
            root->insertSubviewBelow(menu, toolbar2());
        else
            root->addSubview(menu);
        menu->setMenuHiddenPos(PointF(0, y));
        menu->attach(this);
    }
    loadWTMenu();
    // The K-line and information pages follow on a later pass.
    runAfterDelay(0, [self] {
        if (self)
            self->loadScrollViewWithPage();
    }, this);
}

void StkDetailInfoViewController::loadScrollViewWithPage()
{
    // Reached from the delayed call in loadSelfView and from viewWillAppear, whichever comes
    // first; the flag makes the later call do nothing. The flag is set only once the paged area
    // exists, so a call that came too early does not use up the one chance.
    if (m_pagesPlaced || !m_mScrollView)
        return;
    m_pagesPlaced = true;
    const qreal w = pageWidth();
    const qreal scrollH = scrollHeight();
    View* kline = m_klineVC->view();
    // Only the place and width are imposed; the K-line view keeps the height its own controller
    // gave it.
    kline->setFrame(RectF(w, 0, w, kline->frame().height()));
    m_mScrollView->addSubview(kline);
    if (KLineView* chart = m_klineVC->klineView())
        chart->attach(this);
    // Page 3, which only the function menu reaches, shows the Level-2 page.
    View* level2 = m_level2C->view();
    level2->setFrame(RectF(3 * w, 0, w, scrollH));
    m_mScrollView->addSubview(level2);

    // Half the container is one landscape screen: with L = 800 it is 1600 wide and the K-line
    // chart starts at x = 800.
    const qreal half = m_mHView ? m_mHView->frame().width() / 2 : sdLong();
    if (m_mHView) {
        View* minute = m_minViewCH->view();
        minute->setFrame(RectF(0, 0, minute->frame().width(), m_mHView->frame().height()));
        m_mHView->addSubview(minute);
        View* klineH = m_klineVCH->view();
        klineH->setFrame(RectF(half, 0, klineH->frame().width(), m_mHView->frame().height()));
        m_mHView->addSubview(klineH);
        if (KLineView* chart = m_klineVCH->klineView())
            chart->attach(this);
    }
    if (m_customtoolbarV) {
        const RectF f = m_customtoolbarV->frame();
        m_customtoolbarV->setFrame(RectF(w, f.y(), w, f.height()));
        m_customtoolbarV->setScrollItemCountInPage(3);
        m_customtoolbarV->setScrollItemWidth(67);
        m_customtoolbarV->setNoneScrollItemWidth(65);
        m_customtoolbarV->setFlipPageBtnWidth(30);
    }
    if (m_toolbarMenu) {
        m_toolbarMenu->setFrame(RectF(w + 1, scrollH, 80, 105));
        m_toolbarMenu->setHiddenBoder(true);
        m_toolbarMenu->setFillColor(palette::kPopupMenuFill);
    }
    buildToolBarContents();
    // The bar lies along the bottom 35 of the container, under the K-line half only, so it slides
    // in and out with that chart.
    if (m_customtoolbarH && m_mHView)
        m_customtoolbarH->setFrame(RectF(half, m_mHView->frame().height() - 35, sdLong(), 35));
    if (m_klineVC)
        m_klineVC->checkERRighStatus();
}

void StkDetailInfoViewController::ensureInfoPage()
{
    // Made when first shown: a web page costs a web engine.
    if (m_infoPageView || !m_mScrollView)
        return;
    // If no page could be made the pointer stays empty, and the next call tries again.
    m_infoPageView = DetailBrowser::makeInfoPage();
    if (!m_infoPageView || !m_infoPageView->pageView())
        return;
    const qreal w = pageWidth();
    m_infoPageView->setCurFrame(RectF(2 * w, 0, w, scrollHeight()));
    m_mScrollView->addSubview(m_infoPageView->pageView());
}

// ----- lifecycle ---------------------------------------------------------------------------

void StkDetailInfoViewController::viewWillAppear(bool animated)
{
    ViewBaseController::viewWillAppear(animated);
    // The delayed call may not have run yet, and the resizing and page switch below work on the
    // placed pages.
    loadScrollViewWithPage();
    DataEngine* engine = DataEngine::Instance();
    m_orientation = Application::shared().statusBarOrientation();
    resizeViews(m_orientation);
    if (!engine->stk_code.isEmpty() && !engine->stk_name.isEmpty()) {
        titleV()->setTitleText(engine->stk_name, engine->stk_code);
        if (m_navbar)
            m_navbar->setNavTitle(engine->stk_name, engine->stk_code);
    }
    refreshRightInfoView();
    refresh3rdView(engine->stk_type);
    // The order matters from here: refreshPageCtrlNum sets how many pages this security has before
    // switchPage scrolls to one. The page number comes from the engine, so a return from a screen
    // pushed on top finds the page that was left; removeSelfView sets it back to 0.
    refreshScrollToolBar();
    refreshPageCtrlNum();
    switchPage(engine->nMinViewPageNumber, false);
    if (m_pageControl)
        m_pageControl->setCurrentPage(engine->nMinViewPageNumber);
    setShowMinInfoBarExNames(engine->stk_type);
    showNavRightBtn();
    watchPageKeys(true);
}

// Puts the page key filter on the application while the screen shows and takes it off as it
// disappears. The filter object is made on the first call and then reused, so only its
// installation changes.
void StkDetailInfoViewController::watchPageKeys(bool on)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    if (!m_pageKeys) {
        QPointer<StkDetailInfoViewController> self(this);
        // The first function decides whether a key counts: only while this screen is updating, in
        // portrait, and in the key window. The second turns the page. Both test the guarded
        // pointer, since the filter calls them from application events.
        m_pageKeys = std::make_unique<DetailPageKeys>(
            [self] {
                Window* window = self && self->isViewLoaded() ? self->view()->window() : nullptr;
                return self && self->isviewupdate() && !self->isLandscapeShown() && window && window->isKeyWindow();
            },
            [self](int step) {
                if (self)
                    self->pageBy(step);
            });
    }
    if (on)
        appevents::putInFront(m_pageKeys.get());
    else
        app->removeEventFilter(m_pageKeys.get());
}

void StkDetailInfoViewController::pageBy(int step)
{
    // Only starts the scroll. m_curPage and the engine's page number are left to
    // scrollViewDidEndDecelerating. In landscape the paged area is covered, so a step is ignored.
    if (m_mScrollView && !isLandscapeShown())
        m_mScrollView->stepPage(step);
}

void StkDetailInfoViewController::showSelfView()
{
    m_orientation = Application::shared().statusBarOrientation();
    refreshSelfSelButtons();
    // Either landscape direction hides the navigation bar and the status bar together; portrait
    // brings both back.
    const bool landscape = m_orientation == OrientationLandscapeRight || m_orientation == OrientationLandscapeLeft;
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(landscape);
    Application::shared().setStatusBarHidden(landscape);
    refreshToolBarMenu();
    refreshMenuItemsData();
    // Depends on m_curPage, which switchPage has set in viewWillAppear.
    showTagImageView(m_curPage);
    showLoginFirstEntryMinView();
    focusShownChart();
}

void StkDetailInfoViewController::viewWillDisappear(bool animated)
{
    ViewBaseController::viewWillDisappear(animated);
    watchPageKeys(false);
    // Back on the first tab for the next showing; an index's or a futures
    // contract's panel has no tabs. Turning the panel asks for the book it
    // lacks (or, while the market is open, a fresh one): once, not again
    // as a tap on the tab would.
    if (m_panBtn && !m_panBtn->isHidden() && m_rightInfoView) {
        hideBuySellView();
        // dspType must be set by hand: changeTabPageView writes it only for views 6 and 7, and for
        // tab 0 it would leave the old view in the panel.
        m_rightInfoView->dspType = 0;
        changeTabPageView(0, true);
    }
}

void StkDetailInfoViewController::removeSelfView()
{
    // viewWillDisappear asked for the first tab's data already; the answers
    // to further requests would reach a screen that is gone (and the
    // manager's pop to the root runs this twice).
    m_quiet = true;
    switchInfoView(false);
    clearViewsData();
    m_quiet = false;
    // The offset, m_curPage and the engine's page number go back to the first page together. If
    // m_curPage kept an old value, the next scroll end would compare against the wrong page and
    // skip or repeat a load.
    if (m_mScrollView)
        m_mScrollView->setContentOffset(PointF(0, 0), false);
    m_curPage = 0;
    m_curBtnTag = 1;
    DataEngine* engine = DataEngine::Instance();
    engine->nMinViewPageNumber = 0;
    engine->isGetTitleFromStaicData = false;
    showMinHView(false);
    removeToolBarMenu(false);
    WTremoveMenuView();
    m_level2C->setShowSegmentCtrlByIndex(0);
    m_level2C->showViewByIndex(0);
}

void StkDetailInfoViewController::onClicked(View* view, const QVariant& userdata)
{
    Q_UNUSED(view);
    Q_UNUSED(userdata);
    // Closes the open menus of both charts, whichever is shown, so callers need not know the
    // orientation.
    removeMenuView();
    removeToolBarMenu(true);
    m_klineVC->removeEXRightMenu();
    m_klineVCH->removeEXRightMenu();
}

void StkDetailInfoViewController::toolbarAction(BarButtonItem& item)
{
    // Tag 3 is the item that works the function menu, so it returns before WTremoveMenuView; the
    // other items put the menu away first and are then handled by the base class.
    if (item.tag() == 3) {
        WTmenuButtonClick(&item);
        return;
    }
    WTremoveMenuView();
    ViewBaseController::toolbarAction(item);
}

// ----- pages ------------------------------------------------------------------------------------

void StkDetailInfoViewController::switchPage(int page, bool animate)
{
    // Set before the scroll starts: when an animated turn ends, scrollViewDidEndDecelerating finds
    // its page equal to m_curPage and neither loads nor logs it again. Page 3 matches no branch
    // below, so its usage stays 0 and is not recorded; with pages 400 wide it scrolls to 1200,
    // where loadScrollViewWithPage put the Level-2 view.
    m_curPage = page;
    short usage = 0;
    if (page == 2) {
        loadInfoPage(DataEngine::Instance()->stk_type);
        usage = 1070;
    } else if (page == 1) {
        showKLineHView(false);
        usage = 1053;
    } else if (page == 0) {
        showMinHView(false);
        usage = 1052;
    }
    refreshMenuItemsData();
    hideBuySellView();
    if (m_mScrollView)
        m_mScrollView->setContentOffset(PointF(page * pageWidth(), 0), animate);
    recordUsage(usage);
    focusShownChart();
}

void StkDetailInfoViewController::focusShownChart()
{
    // The K-line chart shown, the portrait page's or the landscape half's,
    // takes the arrows; the other one gives them back.
    KLineView* portrait = m_klineVC ? m_klineVC->klineView() : nullptr;
    KLineView* landscape = m_klineVCH ? m_klineVCH->klineView() : nullptr;
    // Null on pages other than 1, in which case whichever chart holds the focus gives it up in the
    // loop.
    KLineView* shown = m_curPage != 1 ? nullptr : isLandscapeShown() ? landscape : portrait;
    for (KLineView* chart : {portrait, landscape}) {
        if (!chart)
            continue;
        // The window's focus, whether or not the window is active now.
        const bool held = chart->QWidget::window()->focusWidget() == chart;
        if (chart == shown && !held)
            chart->setFocus(Qt::OtherFocusReason);
        else if (chart != shown && held)
            chart->clearFocus();
    }
}

void StkDetailInfoViewController::scrollViewDidEndDecelerating(ScrollView& view)
{
    if (&view != m_mScrollView.data())
        return;
    DataEngine* engine = DataEngine::Instance();
    // A settled page lies on a multiple of the page width: at a width of 400, an offset of 800
    // gives page 2.
    const int c = int(std::floor(view.contentOffset().x() / pageWidth()));
    short usage = 0;
    // m_curPage still holds the page that was left, so each case loads its page only on a real
    // change. It must not be updated before the switch, or no page would be refreshed.
    switch (c) {
    case 0:
        if (m_curPage != 0) {
            engine->nMinViewPageNumber = 0;
            processRefresh(false);
            // The timer refreshes the page a period after this, not at its
            // next tick.
            saveCurDistance();
            showTagImageView(0);
            usage = 1052;
        }
        break;
    case 1:
        if (m_curPage != 1) {
            engine->nMinViewPageNumber = 1;
            m_klineVC->processRefresh(false);
            showTagImageView(1);
            usage = 1053;
        }
        break;
    case 2:
        if (m_curPage != 2)
            loadInfoPage(engine->stk_type);
        break;
    default:
        // Page 3 has no dot of its own, and switchPage has already made it the current page.
        return;
    }
    // Only now does the new page become the current one; the calls after this block, such as
    // focusShownChart, rely on it.
    if (c != m_curPage) {
        hideBuySellView();
        m_curPage = c;
        if (m_pageControl)
            m_pageControl->setCurrentPage(c);
        engine->nMinViewPageNumber = c;
    }
    recordUsage(usage);
    refreshMenuItemsData();
    removeToolBarMenu(false);
    focusShownChart();
}

void StkDetailInfoViewController::refreshPageCtrlNum()
{
    // An stk_type of 0 has no third page. At a page width of 400 the content is then 800 wide
    // instead of 1200, so a swipe cannot reach the information page.
    const int pages = DataEngine::Instance()->stk_type == 0 ? 2 : 3;
    if (m_pageControl)
        m_pageControl->setNumberOfPages(pages);
    if (m_mScrollView)
        m_mScrollView->setContentSize(SizeF(pages * pageWidth(), m_mScrollView->frame().height()));
}

// ----- quote panel ---------------------------------------------------------------------------

bool StkDetailInfoViewController::marketOpen() const
{
    // Counts as open while there is no minute chart, which errs towards asking for data. Callers
    // use the answer to decide whether data the panel already holds should be requested again.
    if (!m_minuteView)
        return true;
    const SecurityStatic* st = DataEngine::Instance()->securitystaticlist.get();
    return ViewBase::checkUpdateStatus(st ? st->market : 0);
}

int StkDetailInfoViewController::panelTab() const
{
    // -1 stands for no panel, as 0 is a real tab.
    return m_rightInfoView ? m_rightInfoView->dspType : -1;
}

void StkDetailInfoViewController::selectTabButton(Button* selected)
{
    for (Button* tab : {m_panBtn.data(), m_xiangBtn.data(), m_mingBtn.data()}) {
        // An empty Image takes the background off, which the key navigation reads as not chosen.
        if (tab)
            tab->setBackgroundImage(tab == selected ? Image::named(QStringLiteral("BG_Sel_H27.png")) : Image());
    }
}

void StkDetailInfoViewController::tabPageAction(Button& button)
{
    if (!m_rightInfoView)
        return;
    const int tag = button.tag();
    hideBuySellView();
    // The tag is 0, 1 or 2, or 7 once adjustRightTabPage has given the first tab its layout 4 tag.
    // It is stored first because changeTabPageView does not store the plain tabs itself.
    m_rightInfoView->dspType = tag;
    changeTabPageView(tag, true);
    DataEngine* engine = DataEngine::Instance();
    const QString code = engine->stk_code;
    if (!code.isEmpty()) {
        const bool open = marketOpen();
        if (tag == 0 && (!m_rightInfoView->buySellData() || open)) {
            engine->requestBuySell(code);
        } else if (tag == 2 && (!m_rightInfoView->priceVolData() || open)) {
            engine->requestSecurityMinTrade(code, -1, -14);
        } else if (tag == 1 && engine->stk_type == 5
                   && (!m_rightInfoView->optionData() || !m_rightInfoView->dynamicData() || open)) {
            // For stk_type 5 changeTabPageView turns tab 1 into view 6 but sends no request for
            // it, so the request is made here.
            m_rightInfoView->dspType = 6;
            engine->requestSecurityDData(code);
        }
    }
}

// Marks the tab button that belongs to a view, asks for the view's data unless m_quiet is set, and
// redraws the panel. Besides 0 to 2 it takes 6, the second tab's view for stk_type 5, and 7, the
// first tab's view for market 15. Other values, such as the 3, 4 and 5 of panels without tabs,
// return before any redraw, so their callers must redraw themselves.
void StkDetailInfoViewController::changeTabPageView(int tab, bool animate)
{
    RightMinInfoView* panel = m_rightInfoView.data();
    if (!panel)
        return;
    DataEngine* engine = DataEngine::Instance();
    const QString code = engine->stk_code;
    const bool open = marketOpen();
    const bool ask = !m_quiet;
    // Asks when the panel has no such data yet, or again while the market is open because what it
    // holds may have aged. With the market closed, data in hand is kept and nothing is sent.
    auto requestBuySell = [&] {
        if (ask && !code.isEmpty() && (!panel->buySellData() || open))
            engine->requestBuySell(code);
    };
    auto requestTicks = [&] {
        if (ask && !code.isEmpty() && (!panel->priceVolData() || open))
            engine->requestSecurityMinTrade(code, -1, -14);
    };
    auto detailTab = [&] {
        selectTabButton(m_xiangBtn);
        if (engine->stk_type == 5 && !code.isEmpty()) {
            // Sends nothing: callers that want the data for view 6 ask for it themselves or pass 6
            // as the tab.
            panel->dspType = 6;
        } else if (ask && !code.isEmpty() && (!panel->dynamicData() || open)) {
            engine->requestSecurityDData(code);
        }
    };
    switch (tab) {
    case 0:
        selectTabButton(m_panBtn);
        requestBuySell();
        break;
    case 1:
        detailTab();
        break;
    case 2:
        selectTabButton(m_mingBtn);
        requestTicks();
        break;
    case 6:
        // If this fails, the tab behaves as tab 1. For another type with the market closed, that
        // means a request only when the panel has no dynamic data; with an empty code only the
        // button is marked.
        if ((engine->stk_type == 5 || open) && !code.isEmpty()) {
            selectTabButton(m_xiangBtn);
            panel->dspType = 6;
            if (ask) {
                engine->requestSecurityDData(code);
                engine->requestOptionList(0, {code}, QString(), 2147483647, 0, 0, 0, 1, 2, 1);
            }
        } else {
            detailTab();
        }
        break;
    case 7:
        selectTabButton(m_panBtn);
        panel->dspType = 7;
        // View 7 needs both kinds of data, the book and the trades, and each is tested on its own,
        // so one may be asked for without the other.
        requestBuySell();
        requestTicks();
        break;
    default:
        return;
    }
    if (animate)
        QnvViewControllerMgr::Instance()->switchViewAnimation(panel, 3);
    panel->invalidateLayers();
    panel->setNeedsDisplay();
}

// Arranges the tab buttons at the top right. A negative layout restores the three-tab arrangement,
// including the titles and the first tag; layouts 1 to 4 each hide one tab and leave the others'
// visibility alone. Within this method only the negative layout undoes the titles and the tag 7 of
// layout 4.
void StkDetailInfoViewController::adjustRightTabPage(int layout)
{
    const qreal x0 = sdShort() - kPanelWidth;
    const qreal h = int(1.3 * UtilView::GetSysFontHeight());
    auto place = [h](Button* b, qreal x, qreal w) {
        if (b)
            b->setFrame(RectF(x, 1, w, h - 1));
    };
    auto hide = [](Button* b, bool hidden) {
        if (b)
            b->setHidden(hidden);
    };
    if (layout < 0) {
        place(m_panBtn, x0 + 2, 40);
        place(m_xiangBtn, x0 + 40, 40);
        place(m_mingBtn, x0 + 75, 40);
        if (m_panBtn) {
            m_panBtn->setTitle(QStringLiteral("盘"));
            m_panBtn->setTag(0);
        }
        if (m_xiangBtn)
            m_xiangBtn->setTitle(QStringLiteral("详"));
        hide(m_panBtn, false);
        hide(m_xiangBtn, false);
        hide(m_mingBtn, false);
        return;
    }
    switch (layout) {
    case 1:
        // The first tab is about to be hidden, so the panel leaves its view first. The second tab
        // then moves into the free place at x0 + 2.
        if (m_rightInfoView)
            m_rightInfoView->dspType = 1;
        changeTabPageView(1, false);
        place(m_xiangBtn, x0 + 2, 40);
        place(m_mingBtn, x0 + 75, 40);
        hide(m_panBtn, true);
        break;
    case 2:
        place(m_panBtn, x0 + 2, 40);
        place(m_mingBtn, x0 + 75, 40);
        hide(m_xiangBtn, true);
        break;
    case 3:
        place(m_panBtn, x0 + 2, 40);
        place(m_xiangBtn, x0 + 75, 40);
        hide(m_mingBtn, true);
        break;
    case 4:
        // Two tabs of 60 replace three of 40: the first runs from x0 + 2 to x0 + 62, where the
        // second begins.
        place(m_panBtn, x0 + 2, 60);
        place(m_xiangBtn, x0 + 62, 60);
        if (m_panBtn) {
            m_panBtn->setTitle(QStringLiteral("盘口"));
            // From now on a tap on the first tab opens view 7 instead of view 0.
            m_panBtn->setTag(7);
        }
        if (m_xiangBtn)
            m_xiangBtn->setTitle(QStringLiteral("详细"));
        hide(m_mingBtn, true);
        break;
    default:
        break;
    }
}

void StkDetailInfoViewController::refreshRightInfoView()
{
    RightMinInfoView* panel = m_rightInfoView.data();
    if (!panel)
        return;
    // All tabs start hidden, and only the last branch below shows them again; the futures and
    // index panels go without.
    for (Button* tab : {m_panBtn.data(), m_xiangBtn.data(), m_mingBtn.data()}) {
        if (tab)
            tab->setHidden(true);
    }
    // The tabs are set for the security shown: whoever shows it asks for its
    // data in one group, the tab's own request would go beside it.
    const QScopedValueRollback quiet(m_quiet, true);
    const DataEngine* engine = DataEngine::Instance();
    const int market = getMarketTypeByCode(engine->stk_code);
    // Only a first choice: the branches below still overrule it, turning 7 into 4 for a futures
    // kind and into 3 for stk_type 0.
    if (market == 15)
        panel->dspType = 7;
    const int type = engine->stk_type;
    if (DetailTables::isFuturesKind(type)) {
        // Either futures view is kept, so the one chosen by a click on the panel survives a
        // refresh.
        if (panel->dspType != 4 && panel->dspType != 5)
            panel->dspType = 4;
    } else if (type == 0) {
        panel->dspType = 3;
    } else {
        for (Button* tab : {m_panBtn.data(), m_xiangBtn.data(), m_mingBtn.data()}) {
            if (tab)
                tab->setHidden(false);
        }
        // A tab of another kind (an index's, a futures view) would draw the
        // wrong panel for this security: back to the first tab.
        const bool keptTab = panel->dspType == 0 || panel->dspType == 1 || panel->dspType == 2
                             || (market == 15 && panel->dspType == 7);
        // View 6 is not among the kept ones either, so a panel showing it also starts again at the
        // first tab.
        if (!keptTab) {
            panel->dspType = 0;
            changeTabPageView(0, false);
        }
        // Market 3 does without the first tab, so view 0 gives way to view 1 (6 for stk_type 5). A
        // 3 left behind by an index becomes 0 in the block above and is moved on here, which is
        // why this test comes second.
        if (market == 3 && panel->dspType == 0) {
            changeTabPageView(1, false);
            adjustRightTabPage(1);
        } else if (market == 15 && panel->dspType == 7) {
            changeTabPageView(7, false);
            adjustRightTabPage(4);
        }
    }
    panel->invalidateLayers();
    panel->setNeedsDisplay();
}

void StkDetailInfoViewController::RightMinvInfoViewClick(RightMinInfoView* view, int dspType, const PointF& location)
{
    Q_UNUSED(location);
    if (!view || view != m_rightInfoView.data())
        return;
    const DataEngine* engine = DataEngine::Instance();
    const int type = engine->stk_type;
    const int market = getMarketTypeByCode(engine->stk_code);
    if (DetailTables::isFuturesKind(type)) {
        if (dspType == 4 || dspType == 5) {
            // A click swaps the two futures views. The redraw is done here because
            // changeTabPageView returns early for 4 and 5.
            view->dspType = dspType == 4 ? 5 : 4;
            view->invalidateLayers();
            view->setNeedsDisplay();
        }
        return;
    }
    if (type == 0)
        return;
    // Works out the next view in the cycle. For stk_type 5 it runs 0, 6, 2 and back to 0, since (2
    // + 1) % 3 = 0. Market 15 alternates between 7 and 1. Otherwise it runs 0, 1, 2, 0, except
    // that market 3 skips 0 and so goes 1, 2, 1.
    int next = 0;
    if (type == 5) {
        next = dspType == 0 ? 6 : dspType == 6 ? 2 : (dspType + 1) % 3;
    } else if (market == 15 && (dspType == 7 || dspType == 1)) {
        next = dspType == 7 ? 1 : 7;
    } else {
        next = (dspType + 1) % 3;
        if (next == 0 && market == 3)
            next = 1;
    }
    view->dspType = next;
    // dspType must already hold the new view, as switchInfoView reads it from the panel to move
    // the tab mark, ask for data and redraw.
    switchInfoView(true);
}

void StkDetailInfoViewController::switchInfoView(bool animated)
{
    if (!m_rightInfoView || DataEngine::Instance()->stk_code.isEmpty())
        return;
    changeTabPageView(m_rightInfoView->dspType, animated);
}

// Fits the Level-2 page to the kind of security: 4 for futures, 5 for stk_type 0, and 0, 2 or 3
// for the rest. A view that already fits is left alone, so a choice of 2 or 3 survives a change to
// a similar security; coming from 4 or 5 the page starts at 0.
void StkDetailInfoViewController::refresh3rdView(int stkType)
{
    Level2MinViewController* page = m_level2C.get();
    int type = 0;
    if (DetailTables::isFuturesKind(stkType)) {
        if (page->dspType() == 4)
            return;
        type = 4;
    } else if (stkType == 0) {
        if (page->dspType() == 5)
            return;
        type = 5;
    } else {
        const int d = page->dspType();
        if (d == 0 || d == 2 || d == 3)
            return;
        type = 0;
    }
    page->setDspType(type);
    page->showViewByIndex(type);
}

// ----- self-selected buttons and hint -----------------------------------------------------------------

void StkDetailInfoViewController::refreshSelfSelButtons()
{
    m_selfSel.refresh();
}

void StkDetailInfoViewController::btnAction(Button& button)
{
    m_selfSel.act(button);
}

void StkDetailInfoViewController::responseSelfSelOperation(int result)
{
    // An answer that arrives while the screen is not updating is dropped; showSelfView reads the
    // list afresh, so the buttons are right at the next showing.
    if (isviewupdate())
        m_selfSel.response(result);
}

void StkDetailInfoViewController::showTagImageView(int page)
{
    DataEngine* engine = DataEngine::Instance();
    // Leaves before the flags are touched, so a hint that could not be shown in landscape is still
    // due in portrait.
    if (!m_tagImageView || !m_mScrollView || isLandscapeShown())
        return;
    // The flag is cleared as the hint is used, so later visits to the page do not show it again
    // unless the flag is set anew. There are hints for pages 0 and 1 only.
    if (page == 0 && engine->isMinShowTag)
        engine->isMinShowTag = false;
    else if (page == 1 && engine->isKlineShowTag)
        engine->isKlineShowTag = false;
    else
        return;
    // Centres the picture on the chart, not the page: on page 0 the quote panel takes the right
    // part. On page 1 with a width of 400, x is 400 + (400 - 120) / 2 = 540.
    const qreal chartWidth = page == 0 ? sdShort() - kPanelWidth : pageWidth();
    m_tagImageView->setFrame(RectF(page * pageWidth() + (chartWidth - 120) / 2, (scrollHeight() - 85) / 2, 120, 85));
    m_mScrollView->bringSubviewToFront(m_tagImageView);
    m_tagImageView->setHidden(false);
    // Storing the new timer replaces the one of an earlier hint. removeTagImageView acts only for
    // the timer stored here, so an older one cannot hide a newer hint too soon.
    m_removeTagTimer = Timer::scheduled(kSdHintSeconds, false, [this](Timer& timer) { removeTagImageView(&timer); });
}

void StkDetailInfoViewController::removeTagImageView(Timer* timer)
{
    if (timer != m_removeTagTimer.get() || !m_tagImageView)
        return;
    m_tagImageView->setHidden(true);
}

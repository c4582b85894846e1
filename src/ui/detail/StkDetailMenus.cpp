// StkDetailInfoViewController: the K-line tool bars and their menu, the
// function menu, the price header and the pages on the web.

#include "ui/detail/StkDetailInfoViewController.h"
#include "ui/shell/Palette.h"

#include "market/engine/DataEngine.h"
#include "market/model/SecurityDynamic.h"
#include "market/model/SecurityStatic.h"
#include "market/net/NetDataComm.h"
#include "platform/DeviceInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiColor.h"
#include "ui/charts/KLineTechTextView.h"
#include "ui/charts/KLineView.h"
#include "ui/charts/MinuteView.h"
#include "ui/detail/DetailBrowser.h"
#include "ui/detail/DetailTables.h"
#include "ui/detail/KLineControllers.h"
#include "ui/detail/Level2MinViewController.h"
#include "ui/home/FunctionRouter.h"
#include "ui/shell/SubviewSlot.h"
#include "ui/shell/TitleView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Switch.h"
#include "ui/widgets/F10SettingsAlertTipView.h"
#include "ui/widgets/HorizontalViewNavToolBar.h"
#include "util/Util.h"

#include <array>
#include <optional>

// ----- K-line tool bars ---------------------------------------------------------------------

void StkDetailInfoViewController::buildToolBarContents()
{
    // Group 0 of the bar. The item tags start at kPeriodBeginTag (0), so an item's tag less the
    // begin tag is its index in periodTitles(), which customToolBarItemClick relies on. The
    // selected index 5 only marks a button: no chart's cycle is switched here.
    const QVariantMap periods{
        {CustomToolBar::kItemBeginTag, kPeriodBeginTag},
        {CustomToolBar::kBtnBeginTag, 10},
        {CustomToolBar::kBtnTitle, QStringLiteral("周期")},
        {CustomToolBar::kScrollItems, DetailTables::periodTitles()},
        {CustomToolBar::kSelIndex, 5},
    };
    // Group 1, with item tags from kIndicatorBeginTag (50) on: the fourth indicator has tag 53.
    // The begin tag that comes back with a click tells the two groups apart.
    const QVariantMap indicators{
        {CustomToolBar::kItemBeginTag, kIndicatorBeginTag},
        {CustomToolBar::kBtnBeginTag, 50},
        {CustomToolBar::kBtnTitle, QStringLiteral("指标")},
        {CustomToolBar::kScrollItems, DetailTables::indicatorTitles()},
        {CustomToolBar::kSelIndex, 0},
    };
    // Both bars get the same groups in the same order, so that a choice made on one can be
    // mirrored on the other by group and item number alone.
    for (CustomToolBar* bar : {m_customtoolbarV.data(), m_customtoolbarH.data()}) {
        if (!bar)
            continue;
        // The old contents go first and the bar leaves its parent, so that a repeated call
        // replaces the groups instead of adding to them.
        bar->clearData();
        bar->clearViews();
        bar->removeFromSuperview();
        bar->addDicObject(periods, 0);
        bar->addDicObject(indicators, 1);
        bar->addBeginTagObjectsFromArray({kPeriodBeginTag, kIndicatorBeginTag});
        bar->setNeedsDisplay();
    }
    if (m_customtoolbarV && m_mScrollView) {
        m_customtoolbarV->setHiddenBackgroundImg(true);
        m_mScrollView->addSubview(m_customtoolbarV);
        // The menu goes beneath the bar, so that it slides out from behind it instead of over its
        // buttons. The bar must already be a subview of the paged area for this.
        if (m_toolbarMenu)
            m_mScrollView->insertSubviewBelow(m_toolbarMenu, m_customtoolbarV);
        showPageLegend(m_customtoolbarV->isHidden());
    }
    if (m_customtoolbarH && m_mHView)
        m_mHView->addSubview(m_customtoolbarH);
}

void StkDetailInfoViewController::refreshScrollToolBar()
{
    for (CustomToolBar* bar : {m_customtoolbarV.data(), m_customtoolbarH.data()}) {
        if (bar) {
            bar->setDspTotal(2);
            bar->setNeedsDisplay();
        }
    }
}

void StkDetailInfoViewController::refreshToolBarMenu()
{
    if (!m_toolbarMenu)
        return;
    // The left edge lies one point inside the second page, the K-line page. The top is exactly the
    // scroll area's height, just below what can be seen: this is the hidden position that
    // groupBtnClick tests for and removeToolBarMenu returns to. The two rows share the height of
    // 70.
    m_toolbarMenu->setFrame(RectF(pageWidth() + 1, scrollHeight(), 80, 70));
    m_toolbarMenu->setRowNum(2);
    m_toolbarMenu->setColNum(1);
    // The order of the rows is the order of the bar's groups, because menuItemClick passes the
    // row's index on as the group index.
    m_toolbarMenu->setMenuItemsArray({QStringLiteral("周期"), QStringLiteral("指标")});
    m_toolbarMenu->setHiddenBoder(true);
    m_toolbarMenu->setFillColor(palette::kPopupMenuFill);
    m_toolbarMenu->setNeedsDisplay();
}

void StkDetailInfoViewController::groupBtnClick(CustomToolBar* toolBar, Button* sender)
{
    Q_UNUSED(sender);
    // Only the portrait bar drives this menu; a group button of the landscape bar is ignored.
    if (!toolBar || toolBar != m_customtoolbarV.data() || !m_toolbarMenu)
        return;
    // No flag records whether the menu is up: its top edge is the state. At or below the scroll
    // area's height it is hidden, above that it is shown.
    if (m_toolbarMenu->frame().y() >= scrollHeight())
        showToolBarMenu(true);
    else
        removeToolBarMenu(true);
}

// Only the top edge changes, x and size stay. A null menu is accepted, so callers need no test of
// their own.
void StkDetailInfoViewController::moveMenuTop(View* menu, qreal top, double seconds, AnimationCurve curve)
{
    if (!menu)
        return;
    RectF frame = menu->frame();
    frame.moveTop(top);
    slideView(menu, frame, seconds, curve);
}

void StkDetailInfoViewController::showToolBarMenu(bool animated)
{
    if (!m_toolbarMenu)
        return;
    const qreal barH = m_customtoolbarV ? m_customtoolbarV->frame().height() : 0;
    // The menu comes to rest with its lower edge on the bar's upper edge. With a scroll height of
    // 400, the menu 70 high and a bar of 30, its top goes to 300 and it ends at 370, where the bar
    // begins.
    moveMenuTop(m_toolbarMenu, scrollHeight() - m_toolbarMenu->frame().height() - barH, animated ? 0.2 : 0,
                AnimationCurve::EaseInOut);
    // The cast gives null when the bar is missing or is not of the pop-menu kind; the menu then
    // gets no button and group 0. The callback lets the menu close itself through the same path as
    // a second press of the group button.
    auto* pop = dynamic_cast<CustomToolBarPopMenu*>(m_customtoolbarV.data());
    m_toolbarMenu->droppedDown(pop ? pop->switchBtn() : nullptr, pop ? pop->curGroupBtnIndex() : 0,
                               [this] { removeToolBarMenu(true); });
}

void StkDetailInfoViewController::removeToolBarMenu(bool animated)
{
    moveMenuTop(m_toolbarMenu, scrollHeight(), animated ? 0.2 : 0, AnimationCurve::EaseInOut);
    if (m_toolbarMenu)
        m_toolbarMenu->droppedDownGone();
}

// The bar and the legend strip swap places: hiding one shows the other. The menu rests on the bar,
// so it goes at once, without a slide, whichever way the bar changes.
void StkDetailInfoViewController::hideKlineViewCursor(bool hide)
{
    if (m_customtoolbarV)
        m_customtoolbarV->setHiddenToolBar(hide);
    showPageLegend(hide);
    removeToolBarMenu(false);
}

void StkDetailInfoViewController::showPageLegend(bool show)
{
    // The portrait tool bar lies over the K-line page's legend strip and
    // lets a little of what is beneath show through: the legend (with the
    // cursor's values) shows only while the bar steps aside for the cursor.
    KLineView* chart = m_klineVC ? m_klineVC->klineView() : nullptr;
    if (chart && chart->klineBottomTxtV())
        chart->klineBottomTxtV()->setHidden(!show);
}

// Applies a choice made on either tool bar to both K-line charts and both bars, so that portrait
// and landscape agree after a turn. A begin tag of -1 or a missing sender does nothing.
void StkDetailInfoViewController::customToolBarItemClick(CustomToolBar* toolBar, Button* sender, int beginTag)
{
    if (!sender || beginTag == -1)
        return;
    DataEngine* engine = DataEngine::Instance();
    const QString code = engine->stk_code;
    // Turns the tag into the item's index within its group: tag 53 with begin tag 50 gives 3,
    // which selects button 3 and switches the charts to indicator 4.
    const int i = sender->tag() - beginTag;
    KLineView* page = m_klineVC->klineView();
    KLineView* landscape = m_klineVCH->klineView();
    // The chart that belongs to the bar clicked; any bar other than the landscape one counts as
    // the portrait page's.
    KLineView* own = toolBar == m_customtoolbarH.data() ? landscape : page;
    const QList<KLineView*> charts{page, landscape};
    QList<CustomToolBar*> bars{m_customtoolbarV.data(), m_customtoolbarH.data()};
    if (beginTag == kPeriodBeginTag) {
        // Without a security there is nothing to reset or request, but the bars below still take
        // the new selection.
        if (!code.isEmpty()) {
            for (KLineView* chart : charts) {
                if (chart)
                    chart->reset(false);
            }
            const int cycle = DetailTables::periodCycle(i);
            // Decided only on entering cycle 7 from another cycle, and before switchCycle runs, so
            // that m_selcycle is compared as it stood before the click. An m_seltech of 12 sets
            // the flag and one of 5 clears it; choosing 7 again leaves it as it was.
            if (own && cycle == 7 && own->m_selcycle != 7)
                own->isReqDecIndex = own->m_seltech >= 10 && own->m_seltech <= 14;
            for (KLineView* chart : charts) {
                if (chart)
                    chart->switchCycle(cycle);
            }
            // Comes before the new group is opened, so that it cannot touch the requests made
            // below.
            NetDataComm::Instance()->clearRequestObserver(-1);
            // The requests travel as one group, so every path from here must reach endGroupPack.
            // The static data is asked for only while the engine holds none; the quote and the
            // K-line data are asked for each time.
            engine->beginGroupPack();
            if (!engine->securitystaticlist)
                engine->requestSecuritySData(code);
            engine->requestSecurityDData(code);
            engine->requestKline(code, cycle, 0, 150);
            engine->endGroupPack();
            if (own == page)
                m_klineVCH->RefreshKLineView();
            else if (m_customtoolbarV)
                m_customtoolbarV->setSelBtnStatus(1, 0);
            recordUsage(1060);
        }
        for (CustomToolBar* bar : bars) {
            if (bar) {
                bar->setSelBtnStatus(0, i);
                bar->setToolBarOffsetBtnIdx(0, i);
            }
        }
    } else if (beginTag == kIndicatorBeginTag) {
        // Indicator numbers start at 1 and button indexes at 0: button 0 gives switchKtech(1),
        // button 8 gives switchKtech(9). An index of 9 or more changes nothing and is not
        // recorded. Unlike a new period, a new indicator sends no request from here.
        if (i < 9) {
            for (KLineView* chart : charts) {
                if (chart)
                    chart->switchKtech(i + 1);
            }
            for (CustomToolBar* bar : bars) {
                if (bar) {
                    bar->setSelBtnStatus(1, i);
                    bar->setToolBarOffsetBtnIdx(1, i);
                    bar->setSelBtnStatus(2, -1);
                    bar->setToolBarOffsetBtnIdx(2, 0);
                }
            }
            recordUsage(1061);
        }
    }
}

// ----- function menu -------------------------------------------------------------------------

void StkDetailInfoViewController::menuItemClick(CustomMenuView* menu, int index)
{
    // Two menus report through this one callback and are told apart by identity. The tool bar's
    // menu is handled here, a menu that is not this screen's function menu goes to the base class,
    // and what remains is dispatched by the kind of security.
    if (menu && menu == m_toolbarMenu.data()) {
        if (index == 0 || index == 1) {
            if (auto* pop = dynamic_cast<CustomToolBarPopMenu*>(m_customtoolbarV.data())) {
                // The row's index doubles as the group's number: row 0 opens the periods, row 1
                // the indicators.
                pop->setGroupBtnIndex(index);
                pop->expandToolBar(index, true);
            }
            recordUsage(index == 0 ? 1060 : 1061);
        }
        removeToolBarMenu(false);
        return;
    }
    if (!menu || menu != customMenuV()) {
        ViewBaseController::menuItemClick(menu, index);
        return;
    }
    const int type = DataEngine::Instance()->stk_type;
    // The futures test comes first and type 0 (an index) second; every other type gets the stock
    // menu. The choice must match the table that refreshMenuItemsData loaded for the same type, or
    // an entry would run another menu's action.
    if (DetailTables::isFuturesKind(type))
        futuresMenuItemClick(index);
    else if (type == 0)
        indexMenuItemClick(index);
    else
        stockMenuItemClick(index);
    removeMenuView();
}

void StkDetailInfoViewController::refreshMenuItemsData()
{
    CustomMenuView* menu = customMenuV();
    if (!menu)
        return;
    const DataEngine* engine = DataEngine::Instance();
    const DetailFunctionMenu table =
        DetailTables::functionMenu(engine->stk_type, DetailTables::marketOf(engine->stk_code));
    const RectF f = menu->frame();
    // Read before the new positions are set below: setMenuShowPos and setFrame would otherwise
    // change what is being compared.
    const bool shown = f.y() < menu->menuHiddenPos().y();
    menu->setRowNum(table.rows);
    menu->setColNum(table.columns);
    menu->setMenuItemsArray(table.titles);
    menu->setMenuItemsIcnArray(table.icons);
    const qreal H = Screen::main().bounds().height();
    // The lower edge stays put and the top follows the table's height. With a screen of 640, a
    // status bar of 20 and a table of 140 the top is 364 and the menu ends at 504; a table of 70
    // starts at 434 and also ends at 504.
    const qreal shownY = H - TitleView::statusBarThickness() - 44 - 40 - 27 - table.height - 5;
    menu->setMenuShowPos(PointF(0, shownY));
    // An open menu moves to the top for its new height; a hidden one keeps its y, so that
    // refreshing the entries does not make it appear.
    menu->setFrame(RectF(f.x(), shown ? shownY : f.y(), f.width(), table.height));
    menu->setNeedsDisplay();
}

void StkDetailInfoViewController::showPage(int page)
{
    DataEngine* engine = DataEngine::Instance();
    switchPage(page, true);
    // The page number is kept by the engine, by m_curPage and by the page dots; all of them are
    // set here so that they agree.
    engine->nMinViewPageNumber = page;
    m_curPage = page;
    if (m_pageControl)
        m_pageControl->setCurrentPage(page);
    // Only the minute and K-line pages are refreshed here; the caller has to ask for the data of a
    // further page, as the Level2Page entry does.
    if (page == 0) {
        processRefresh(false);
        showTagImageView(0);
    } else if (page == 1) {
        m_klineVC->processRefresh(false);
        showTagImageView(1);
    }
}

namespace {

// What a function-menu entry does, by the entry's index for each kind of
// security.
enum class SdMenuAct { Page, Level2Page, PanKou, F10, Attention, RealInfo, IndexAnalysis, FuturesNews };

// An entry's position is its index in the menu, so the order must follow the titles of
// DetailTables::functionMenu. For Page and Level2Page the position is also the page number handed
// to showPage: the stock table's Level2Page stands at 3 and opens page 3, so moving it would open
// another page.
constexpr std::array kSdStockMenu{SdMenuAct::Page, SdMenuAct::Page,      SdMenuAct::PanKou,  SdMenuAct::Level2Page,
                                  SdMenuAct::F10,  SdMenuAct::Attention, SdMenuAct::RealInfo};
constexpr std::array kSdIndexMenu{SdMenuAct::Page, SdMenuAct::Page, SdMenuAct::IndexAnalysis, SdMenuAct::PanKou};
constexpr std::array kSdFuturesMenu{SdMenuAct::Page, SdMenuAct::Page, SdMenuAct::Level2Page, SdMenuAct::Level2Page,
                                    SdMenuAct::FuturesNews};

// The bound is the length of the table passed in: index 4 is F10 in the stock table but gives no
// action in the index table, which has four entries.
template <std::size_t N>
std::optional<SdMenuAct> sdMenuAct(const std::array<SdMenuAct, N>& table, int index)
{
    if (index < 0 || index >= int(N))
        return std::nullopt;
    return table[std::size_t(index)];
}

} // namespace

void StkDetailInfoViewController::stockMenuItemClick(int index)
{
    runMenuEntry(0, index);
}

void StkDetailInfoViewController::indexMenuItemClick(int index)
{
    runMenuEntry(1, index);
}

void StkDetailInfoViewController::futuresMenuItemClick(int index)
{
    runMenuEntry(2, index);
}

void StkDetailInfoViewController::runMenuEntry(int kind, int index)
{
    // Any kind other than 0 and 1 uses the futures table.
    const std::optional<SdMenuAct> act = kind == 0 ? sdMenuAct(kSdStockMenu, index)
                                         : kind == 1 ? sdMenuAct(kSdIndexMenu, index)
                                                     : sdMenuAct(kSdFuturesMenu, index);
    if (!act)
        return;
    const QString code = DataEngine::Instance()->stk_code;
    FunctionRouter& router = FunctionRouter::Instance();
    switch (*act) {
    case SdMenuAct::Page:
        showPage(index);
        break;
    case SdMenuAct::Level2Page:
        showPage(index);
        // showPage's own refresh covers pages 0 and 1 only, so the Level-2 controller is asked
        // here, after the page has been switched.
        m_level2C->processRefresh(false);
        // The timer refreshes the page a period after this, not at its
        // next tick.
        saveCurDistance();
        break;
    case SdMenuAct::PanKou:
        if (!code.isEmpty())
            router.jumpToPanKou(*this, code);
        break;
    case SdMenuAct::F10:
        showF10();
        break;
    case SdMenuAct::Attention:
        if (!code.isEmpty())
            router.jumpToStockAttention(*this, code);
        break;
    case SdMenuAct::RealInfo:
        // Opens with a fixed code, whatever security is shown, so it needs no test for an empty
        // one.
        router.jumpToStockRealInfo(*this, QStringLiteral("SH000001"));
        break;
    case SdMenuAct::IndexAnalysis:
        if (!code.isEmpty())
            router.jumpToIndexAnalysis(*this, code);
        break;
    case SdMenuAct::FuturesNews:
        router.jumpToBrowser(*this, 6, code);
        break;
    }
}

void StkDetailInfoViewController::showF10()
{
    DataEngine* engine = DataEngine::Instance();
    const QString code = engine->stk_code;
    // While the engine's flag is set the user gets a tip offering two addresses; otherwise the
    // browser screen opens directly, and then only with a security.
    if (engine->isShowF10Alert) {
        // The two tips are unrelated pointer types to the conditional operator, so both are cast
        // to their common base. Which one is used depends on the platform version.
        F10SettingsAlertTipBase* tip = DeviceInfo::platformVersion() < 7
                                           ? static_cast<F10SettingsAlertTipBase*>(m_alertF10Tip.get())
                                           : static_cast<F10SettingsAlertTipBase*>(m_alertF10TipNew.get());
        if (tip) {
            tip->setUrl1(DetailTables::f10CompanyUrl(code).toString());
            tip->setUrl2(DetailTables::f10TraderUrl(code).toString());
            tip->showAlertTip();
        }
    } else if (!code.isEmpty()) {
        FunctionRouter::Instance().jumpToBrowser(*this, 4, code.toUpper());
    }
    // Recorded on every call, even when neither the tip nor the browser was opened.
    recordUsage(1070);
}

// ----- price header --------------------------------------------------------------------------

void StkDetailInfoViewController::setPriceInfo()
{
    DataEngine* engine = DataEngine::Instance();
    SecurityStatic* st = engine->securitystaticlist.get();
    SecurityDynamic* dy = engine->securitydynamiclist.get();
    // Both the static and the dynamic record are needed, as prices are judged against a reference
    // from before the session. Until both are there, the header keeps what it shows.
    if (!st || !dy || !m_navbar || !m_minInfoBarEx)
        return;
    const int t = engine->stk_type;
    // Chooses between two families of getters throughout: the plain ones for futures, the Stk ones
    // for everything else. Text and colour of a value must come from the same family.
    const bool F = DetailTables::isFuturesKind(t);
    const QColor priceColor = toQColor(F ? dy->getNewPriceColorEx() : dy->getNewStkPriceColorEx());
    const QColor zdColor = toQColor(F ? dy->getZDColor() : dy->getZDStkColor());
    const QColor zfColor = toQColor(F ? dy->getZFColor() : dy->getZFStkColor());
    m_navbar->setPriceString(dy->getNewPriceStringEx(), priceColor);
    m_navbar->setZDFString(F ? dy->getZDString() : dy->getZDStkString(), zdColor);
    m_navbar->setZFString(F ? dy->getZFString() : dy->getZFStkString(), zfColor);

    MinuteInfoBarEx* bar = m_minInfoBarEx.data();
    bar->setPriceVal(dy->getNewPriceString(true, nullptr));
    bar->setZDFVal(QStringLiteral("%1 %2").arg(F ? dy->getZDStringEx() : dy->getZDStkStringEx(),
                                                F ? dy->getZFStringEx() : dy->getZFStkStringEx()));
    // The reference decides the direction: Util::getSecurityYSettlement() for futures, lastclose
    // for the rest. Against a reference of 1000, a newprice of 1010 gives the up image and arrow
    // 1, 990 the down image and arrow 2, and 1000 no arrow. A newprice of 0 also counts as
    // unchanged, since it would otherwise show as a fall.
    const int reference = F ? Util::getSecurityYSettlement() : st->lastclose;
    const int n = dy->newprice;
    if (n != 0 && n > reference) {
        bar->setPriceBGImage(Image::named(QStringLiteral("BG_UP_H45.png")));
        bar->showPriceArrow(1);
    } else if (n != 0 && n < reference) {
        bar->setPriceBGImage(Image::named(QStringLiteral("BG_DOWN_H45.png")));
        bar->showPriceArrow(2);
    } else {
        bar->setPriceBGImage(Image::named(QStringLiteral("BG_Equal_H45.png")));
        bar->showPriceArrow(0);
    }

    // The values must fit the captions, which setShowMinInfoBarExNames sets separately from the
    // same type. The second label varies most: last close for an index, the position for futures,
    // getHSString() for type 1 and last close again for the other types.
    if (t == 0) {
        bar->setLabel1ValText(dy->getOpenPriceString(false, nullptr));
        bar->setLabel2ValText(st->getLastCloseStringEx());
        bar->setLabel3ValText(dy->getHighPriceString(false, nullptr));
        bar->setLabel4ValText(dy->getLowPriceString(false, nullptr));
        bar->setLabel1ValTextColor(toQColor(dy->getOpenStkPriceColor()));
        bar->setLabel2ValTextColor(toQColor(st->getLastCloseColor()));
    } else {
        bar->setLabel1ValText(dy->getOpenPriceString(true, nullptr));
        bar->setLabel3ValText(dy->getHighPriceString(true, nullptr));
        bar->setLabel4ValText(dy->getLowPriceString(true, nullptr));
        if (F) {
            bar->setLabel2ValText(dy->getPositionString());
            bar->setLabel2ValTextColor(toQColor(dy->getPositionColor()));
        } else if (t == 1) {
            bar->setLabel2ValText(dy->getHSString());
            bar->setLabel2ValTextColor(toQColor(dy->getHSColor()));
        } else {
            bar->setLabel2ValText(st->getLastCloseString());
            bar->setLabel2ValTextColor(toQColor(st->getLastCloseColor()));
        }
        bar->setLabel1ValTextColor(toQColor(F ? dy->getOpenPriceColor() : dy->getOpenStkPriceColor()));
    }
    // These two colours depend only on the futures test, so they are set once for both branches
    // above.
    bar->setLabel3ValTextColor(toQColor(F ? dy->getHighPriceColor() : dy->getHighStkPriceColor()));
    bar->setLabel4ValTextColor(toQColor(F ? dy->getLowPriceColor() : dy->getLowStkPriceColor()));
}

// Sets the captions only; the values beside them come from setPriceInfo, so a change of security
// type needs both calls.
void StkDetailInfoViewController::setShowMinInfoBarExNames(int stkType)
{
    if (!m_minInfoBarEx)
        return;
    const DetailCaptions c = DetailTables::captions(stkType);
    m_minInfoBarEx->setLabel1NameText(c.label1);
    m_minInfoBarEx->setLabel2NameText(c.label2);
    m_minInfoBarEx->setLabel3NameText(c.label3);
    m_minInfoBarEx->setLabel4NameText(c.label4);
}

void StkDetailInfoViewController::loadInfoPage(int stkType)
{
    // Must come before the load, which needs the page object; if there is still none, nothing is
    // loaded.
    ensureInfoPage();
    if (m_infoPageView)
        m_infoPageView->loadUrl(DetailTables::infoPageUrl(stkType, DataEngine::Instance()->stk_code));
}

void StkDetailInfoViewController::reCalcMineBtnPos()
{
    if (!isviewupdate() || !m_minuteView || !m_infoMineBtn)
        return;
    // The marker's place is worked out from the minute chart, with the chart's top left corner as
    // offset, so this has to run again whenever the chart moves or its contents change.
    DetailTables::placeMarker(*m_infoMineBtn, *m_minuteView, m_minuteView->frame().topLeft(), 8, 16, 17);
}

void StkDetailInfoViewController::showInfoMineView()
{
    const DataEngine* engine = DataEngine::Instance();
    // The address depends on the engine's nF10InfoIndex as well as on the code, so both must be
    // current before this is called.
    DetailBrowser::openInBrowserScreen(DetailTables::newsPageUrl(engine->nF10InfoIndex, engine->stk_code),
                                       engine->stk_name, engine->stk_code);
}

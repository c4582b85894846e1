/*
 * Runs a paged product grid whose state lives partly here and partly in the shared DataEngine. The
 * opener sets the menu type and the reset flag; while that flag is 1, viewWillAppear rebuilds the
 * tabs and resets the list. Requests go out through processRefresh, refreshData or a tapped tab,
 * and the answers land in responseProductList or responsePlaneList, which fill the rows. Type 200
 * works on the engine's product fields, 201 and 203 on its plate fields, so requests and answers
 * branch on the type. A tapped row is written into the engine before another screen is switched
 * to.
 */
#include "ui/products/ProductListViewController.h"

#include "ui/home/ScreenStrips.h"
#include "ui/shell/Palette.h"

#include "market/engine/DataEngine.h"
#include "market/net/NetDataComm.h"
#include "platform/RunLoop.h"
#include "platform/Timer.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Toolbar.h"
#include "ui/home/QnvViewControllerMgr.h"
#include "ui/lists/ProductListView.h"
#include "ui/shell/IMarketScreenManager.h"
#include "ui/shell/TitleView.h"
#include "ui/widgets/ScrollViewToolBar.h"

namespace {

constexpr qreal kProductTabBar = 31;
constexpr int kProductUnderlyingTag = 7;
constexpr qreal kProductTickerX = 77;

} // namespace

ProductListViewController::ProductListViewController() = default;

// Builds a first portrait arrangement with room kept for the tab bar; resizeViews, called from
// viewWillAppear, then sets the final frames. The strip has to exist before the underlying button,
// which is its subview.
void ProductListViewController::loadSelfView()
{
    const RectF frame = Screen::main().applicationFrame();
    const qreal w = frame.width(), h = frame.height();
    View* root = coverRoot(frame, palette::kScreenBackground);
    const qreal listHeight = h - kNavBarHeight - kToolbarHeight - kStripHeight - kProductTabBar;
    m_listRowView = new ProductListView(RectF(0, 0, w, listHeight), this);
    m_listRowView->attachOperation(this);
    m_listRowView->setFirstColTitleStr(QString());
    root->addSubview(m_listRowView);
    setBView(m_listRowView);
    m_scrolltoolbar = ScrollViewToolBar::addListBar(root, RectF(0, listHeight, w, kProductTabBar), this, this);
    m_scrolltoolbar->setHidden(true);
    loadBottomBar(root, h - kNavBarHeight - kToolbarHeight, w);
    ImageView* strip = ScreenStrips::addIndexStrip(root, this, h - kNavBarHeight - kToolbarHeight - kStripHeight, w,
                                                   kProductTickerX);
    m_indexView = strip;
    m_underlyBtn = new Button(Button::Type::Custom);
    m_underlyBtn->setFrame(RectF(0, 0, 73, 27));
    m_underlyBtn->setImage(Image::named(QStringLiteral("UnderlyingStock_H20.png")));
    m_underlyBtn->setTag(kProductUnderlyingTag);
    m_underlyBtn->setHidden(true);
    // The cast gives null for a sender that is not a Button, and btnAction returns on null.
    m_underlyBtn->addTarget(Control::TouchUpInside, [this](Control& sender) {
        btnAction(dynamic_cast<Button*>(&sender));
    });
    strip->addSubview(m_underlyBtn);
}

// A single category leaves nothing to choose, so tabs take at least two. Type 203 is tested apart
// because its three period titles go straight to the bar and are not stored in
// m_menuCategoryArray.
bool ProductListViewController::tabsShown() const
{
    return m_menuCategoryArray.size() > 1 || m_menuType == 203;
}

void ProductListViewController::resizeViews(int orientation)
{
    if (!m_listRowView)
        return;
    m_listRowView->setViewType(m_menuType);
    // Done only while a reset is due, so a rotation keeps the tabs and the one the user picked. It
    // has to come before tabsShown, which counts these names, and viewWillAppear must not clear
    // the flag until this has run.
    if (m_resetStatusType == 1) {
        m_menuCategoryArray.clear();
        m_classIDArray.clear();
        const DataEngine* e = DataEngine::Instance();
        if (m_menuType == 200 && !e->dicThirdCategory.isEmpty()) {
            for (const QVariant& name : e->dicThirdCategory.value(QStringLiteral("C3Name")).toList())
                m_menuCategoryArray.append(name.toString());
            for (const QVariant& id : e->dicThirdCategory.value(QStringLiteral("C3Classid")).toList())
                m_classIDArray.append(id.toInt());
            // Used when the current category is not among the names: the parent's class and index
            // -1, which loadScrollToolBar takes as no tab to highlight. The size check below
            // covers an id list shorter than the name list.
            m_curClassID = e->parentClassId;
            m_curClassIndex = -1;
            const int i = int(m_menuCategoryArray.indexOf(e->curCategoryName));
            if (i >= 0 && i < m_classIDArray.size()) {
                m_curClassID = m_classIDArray.at(i);
                m_curClassIndex = i;
            }
        }
    }
    const ScreenStrips::Sides sides = ScreenStrips::sides();
    const bool landscape = ScreenStrips::isLandscape(orientation);
    const bool tabs = tabsShown();
    const qreal tabBar = tabs ? kProductTabBar : 0;
    m_listRowView->setIsHorz(landscape);
    m_scrolltoolbar->fitTabsToOrientation(landscape);
    const qreal stripY = sides.longSide - sides.statusBar - kNavBarHeight - kToolbarHeight - kStripHeight;
    // The list and the tab bar fill what lies above the strip, or in
    // landscape the whole height under the navigation bar.
    const qreal bottom = landscape ? sides.shortSide - sides.statusBar - kLandscapeNavBarHeight : stripY;
    // With tabs the list ends where the bar begins; without them it takes the bar's height too.
    // For a bottom of 400 the bar is placed at 369 either way, and the list is 369 or 400 high.
    const RectF list(0, 0, landscape ? sides.longSide : sides.shortSide, bottom - tabBar);
    const qreal barY = bottom - kProductTabBar;
    ScreenStrips::layoutStrips(this, m_indexView, landscape, stripY, sides.shortSide, kProductTickerX);
    m_listRowView->setFrame(list);
    m_listRowView->reCalcAnimationPos(list);
    m_listRowView->setRtList(list);
    m_scrolltoolbar->setFrame(RectF(0, barY, list.width(), kProductTabBar));
    m_scrolltoolbar->setHidden(!tabs);
    m_scrolltoolbar->setNeedsDisplay();
    // The tabs are laid out when the bar is drawn; draw it now, so that the
    // page of the current tab is worked out on the new row.
    m_scrolltoolbar->displayIfNeeded();
}

void ProductListViewController::viewWillAppear(bool animated)
{
    ViewBaseController::viewWillAppear(animated);
    if (!m_listRowView)
        return;
    const int orientation = Application::shared().statusBarOrientation();
    // Compared before m_orientation is overwritten: the device may have been turned while another
    // screen was on top, and then a list that needs no reset still has to be reloaded.
    m_bReload = orientation != m_orientation;
    m_orientation = orientation;
    resizeViews(orientation);
    const DataEngine* e = DataEngine::Instance();
    showTitle(isPlate() ? e->planename : e->prodcutListTile);
    // A reset starts the list with type id 1 and direction 0, and the header gets the same pair so
    // that both agree. Once the flag is cleared, the next appearance keeps the list as it was
    // left.
    if (m_resetStatusType == 1) {
        if (m_menuType == 203)
            loadScrollToolBar({QStringLiteral("最近1天"), QStringLiteral("最近1周"), QStringLiteral("最近1月")});
        else if (m_menuType == 200)
            loadScrollToolBar(m_menuCategoryArray);
        m_listRowView->clearAndReset();
        // The reset lays the list out vertically; a list opened in landscape
        // stays horizontal.
        m_listRowView->setIsHorz(ScreenStrips::isLandscape(m_orientation));
        m_listRowView->setTypeId(1);
        m_listRowView->setDirect(0);
        m_resetStatusType = 0;
        m_listRowView->buildListHeader();
        m_listRowView->setListHeaderState(1, 0);
        m_listRowView->reloadTitle();
    } else if (m_bReload) {
        m_listRowView->reloadTitle();
        m_listRowView->reloadContents();
    }
    showNavRightBtn();
}

// Lays out from the orientation passed in, since the turn has not happened yet. The content size
// is marked for recalculation before the reloads.
void ProductListViewController::willRotateToInterfaceOrientation(int orientation, double duration)
{
    Q_UNUSED(duration);
    m_bReload = orientation != m_orientation;
    m_orientation = orientation;
    resizeViews(orientation);
    if (m_listRowView) {
        m_listRowView->setIsRecalContentSize(true);
        m_listRowView->reloadTitle();
        m_listRowView->reloadContents();
    }
}

void ProductListViewController::didRotateFromInterfaceOrientation(int fromOrientation)
{
    Q_UNUSED(fromOrientation);
    removeMenuView();
}

// The request flag is cleared even when processRefresh drops this unforced call; the engine's
// timer then brings the next try.
void ProductListViewController::showSelfView()
{
    if (isNeedRequest() && m_listRowView)
        processRefresh(false);
    setIsNeedRequest(false);
}

// For type 200, names must be m_menuCategoryArray or a list of the same order and length, because
// m_curClassIndex, worked out in resizeViews, is used to index it.
void ProductListViewController::loadScrollToolBar(const QStringList& names)
{
    const DataEngine* e = DataEngine::Instance();
    if (m_menuType == 200) {
        if (e->nKindid == 127) {
            m_underlyBtn->setHidden(false);
            m_listRowView->setFirstColTitleStr(e->prodcutListTile);
        } else {
            m_underlyBtn->setHidden(true);
            if (names.size() > 1) {
                m_scrolltoolbar->setScrollBarItems(names);
                m_scrolltoolbar->setScrollBarFrame();
                m_scrolltoolbar->setHidden(false);
                if (m_curClassIndex != -1) {
                    const int barWidth = int(m_scrolltoolbar->getScrollBarFrame().width());
                    // Whole tabs per page. The inner bound prevents a division by zero, the outer
                    // one a page of no tabs when a tab is wider than the bar. With a bar of 320
                    // and tabs of 64 a page holds 5, so index 7 is on page 1 and the offset is
                    // 320.
                    const int perPage = std::max(1, barWidth / std::max(1, m_scrolltoolbar->getItemWidthInBar()));
                    m_scrolltoolbar->setScrollBarContentsOffset(PointF((m_curClassIndex / perPage) * barWidth, 0),
                                                                false);
                    m_scrolltoolbar->setHighlightSelectedItem(m_curClassIndex);
                    m_listRowView->setFirstColTitleStr(names.at(m_curClassIndex));
                }
            } else {
                m_scrolltoolbar->setHidden(true);
                m_listRowView->setFirstColTitleStr(e->prodcutListTile);
            }
        }
    } else {
        m_underlyBtn->setHidden(true);
        if (m_menuType == 203) {
            m_scrolltoolbar->setScrollBarItems(names);
            m_scrolltoolbar->setScrollBarFrame();
            m_scrolltoolbar->setHidden(false);
            // Reverses the mapping in scrollToolBarItemClick: stored value 2 is tab 1, 3 is tab 2,
            // anything else tab 0.
            m_scrolltoolbar->setHighlightSelectedItem(e->pklist_dspType == 2 ? 1 : (e->pklist_dspType == 3 ? 2 : 0));
        }
    }
    m_listRowView->reloadTitle();
}

// Turns the button's tag into a tab index. For type 200 the tab stands for another product class,
// for type 203 for another type id of the same request.
void ProductListViewController::scrollToolBarItemClick(Button* item, int barType)
{
    Q_UNUSED(barType);
    if (!item || !m_listRowView)
        return;
    const int i = item->tag() - m_scrolltoolbar->scrollBarBtnTag();
    DataEngine* e = DataEngine::Instance();
    if (m_menuType == 200) {
        if (i < 0 || i >= m_classIDArray.size() || i >= m_menuCategoryArray.size())
            return;
        m_curClassID = m_classIDArray.at(i);
        e->requestProductList(unsigned(m_curClassID), 0, 0, 0, 10);
        e->curCategoryName = m_menuCategoryArray.at(i);
        m_curClassIndex = i;
        m_scrolltoolbar->setHighlightSelectedItem(i);
        m_listRowView->setFirstColTitleStr(m_menuCategoryArray.at(i));
        m_listRowView->buildListHeader();
        m_listRowView->setListHeaderState(m_listRowView->typeId(), m_listRowView->direct());
        // The former category's rows go at once; the new ones come with responseProductList.
        m_listRowView->clearViewData();
    } else if (m_menuType == 203) {
        int typeId = 17;
        // Tabs 0, 1 and 2 store 1, 2 and 3 and request type id 17, 18 and 19. An index outside
        // that range leaves the stored value alone and requests 17.
        if (i >= 0 && i <= 2) {
            e->pklist_dspType = i + 1;
            typeId = 17 + i;
        }
        m_scrolltoolbar->setHighlightSelectedItem(i);
        e->pk_wTypeid = typeId;
        m_listRowView->refresh(e->pk_wRow, e->pk_wTypeid, e->pk_bDirect, e->pk_wPos, 10);
    }
    removeMenuView();
}

// Asks again from the position kept in the engine. An unforced call is dropped while the view is
// not updating, the connection is busy or no more than t1 has passed since the last refresh; force
// skips these tests, but not the one for a missing list.
void ProductListViewController::processRefresh(bool force)
{
    if (!m_listRowView)
        return;
    DataEngine* e = DataEngine::Instance();
    if (!force && (!isviewupdate() || NetDataComm::Instance()->isbusy
                   || elapsedSinceRefresh() <= e->t1))
        return;
    if (isPlate())
        m_listRowView->refresh(e->pk_wRow, e->pk_wTypeid, e->pk_bDirect, e->pk_wPos,
                               m_menuType == 203 ? 10 : m_listRowView->getCanShowRowCount() - 1);
    else
        m_listRowView->refresh(e->pdt_wRow, e->pdt_wTypeid, e->pdt_bDirect, e->pdt_wPos,
                               m_listRowView->getCanShowRowCount());
}

// With rows in the engine the current position is asked for again, without them the first page.
// For type 200 the repeat takes kind, sort and position from the list, not from the engine's pdt
// fields as processRefresh does.
void ProductListViewController::refreshData()
{
    DataEngine* e = DataEngine::Instance();
    if (m_listRowView && isPlate()) {
        if (!e->planklist.isEmpty())
            processRefresh(true);
        else
            m_listRowView->refresh(e->pk_wRow, 1, 0, 0, 9);
    } else if (m_listRowView) {
        if (!e->productlist.isEmpty())
            e->requestProductList(unsigned(m_listRowView->listKind()), quint16(m_listRowView->typeId()),
                                  char(m_listRowView->direct()), short(m_listRowView->pos()), 10);
        else
            e->requestProductList(unsigned(m_curClassID), 1, 0, 0, 10);
    }
    saveCurDistance();
}

// Refreshes at once, past the tests in processRefresh. A screen that is not updating but still in
// the table as entry 6 is refreshed too.
void ProductListViewController::didBecomeActive()
{
    QnvViewControllerMgr* manager = QnvViewControllerMgr::Instance();
    if (!m_listRowView || (!isviewupdate() && !(manager && manager->isExistView(6))))
        return;
    setIsForceViewUpdate(true);
    saveCurDistance();
    processRefresh(true);
}

// Only timer 1 repeats the list request, while every timer is passed on to the list.
void ProductListViewController::responseUpdate(Timer& timer)
{
    if (!m_listRowView)
        return;
    if (&timer == DataEngine::Instance()->updatetimer(1))
        processRefresh(false);
    m_listRowView->refreshStockRelInfo(timer);
}

// Plate types get their rows through responsePlaneList, so an answer that arrives after the type
// has changed is ignored here.
void ProductListViewController::responseProductList()
{
    if (m_menuType != 200 || !m_listRowView)
        return;
    m_listRowView->setRequestParameters(m_menuType);
    m_listRowView->FillRows();
    m_listRowView->reloadContents();
}

void ProductListViewController::responsePlaneList()
{
    if (!isPlate() || !m_listRowView)
        return;
    m_listRowView->setRequestParameters(m_menuType);
    m_listRowView->FillRows();
    m_listRowView->reloadContents();
}

// The detail screen is handed an empty argument, so the engine's fields must hold the tapped row
// before the switch. A variant that holds no row gives null and ends the call, as does a row
// without a code.
void ProductListViewController::onClicked(View* view, const QVariant& userdata)
{
    Q_UNUSED(view);
    removeMenuView();
    const ItemRowPtr row = userdata.value<ItemRowPtr>();
    if (!row || row->code.isEmpty())
        return;
    DataEngine* e = DataEngine::Instance();
    e->stk_code = row->code;
    e->stk_name = row->name;
    e->stk_type = row->stk_type;
    if (isPlate()) {
        e->stk_curType = 2;
        e->stk_curIndex = row->rowId;
    } else {
        e->curIndex = row->rowId;
        e->stk_curType = 8;
    }
    if (IMarketScreenManager* manager = IMarketScreenManager::instance())
        manager->switchCurView(QnvViewControllerMgr::kDetailScreen, QVariant());
    const QVariantMap info{{QStringLiteral("code"), row->code}, {QStringLiteral("type"), row->stk_type}};
    // Sent from a later turn of the run loop, after the switch. The screen may be gone by then,
    // hence the QPointer test; info is captured by value and outlives this call.
    QPointer<ProductListViewController> self(this);
    runAfterDelay(0, [self, info] {
        if (self)
            self->requestMinuteData(info);
    });
}

// Hands the selected product to the engine as the current stock; without a selection (-1) row 0 is
// used.
void ProductListViewController::btnAction(Button* button)
{
    if (!button || button->tag() != kProductUnderlyingTag || !m_listRowView)
        return;
    const ItemRowPtr row = m_listRowView->getCurSelRow(m_listRowView->rowIdx() == -1 ? 0 : m_listRowView->rowIdx());
    if (!row)
        return;
    DataEngine* e = DataEngine::Instance();
    e->stk_name = row->name;
    e->stk_code = row->code;
    e->stk_type = row->stk_type;
    IMarketScreenManager* manager = IMarketScreenManager::instance();
    QnvViewControllerMgr* table = QnvViewControllerMgr::Instance();
    // When entry 1 is already in the table, the screens are popped back to it and nothing is
    // requested. Otherwise the screen is opened with 26 and its first ten rows are asked for.
    if (table && table->isExistView(1)) {
        if (manager)
            manager->popViewEx(true, 1);
        return;
    }
    if (manager)
        manager->switchCurView(QnvViewControllerMgr::kUnderlyingMenuType, QVariant(26));
    e->requestStockList(26, quint16(e->nRankField), 1, 0, 0, 10);
}

// Empties the engine's two lists along with the view, so that the next refreshData finds no rows
// and starts from the first page.
void ProductListViewController::removeSelfView()
{
    removeMenuView();
    showTitle(QString());
    if (m_scrolltoolbar)
        m_scrolltoolbar->setHidden(true);
    if (m_listRowView) {
        m_listRowView->reset();
        m_listRowView->clearViewData();
    }
    DataEngine* e = DataEngine::Instance();
    e->productlist.clear();
    e->planklist.clear();
}

ImageView* ProductListViewController::indexView() const
{
    return m_indexView.data();
}

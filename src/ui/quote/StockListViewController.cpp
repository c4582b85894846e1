// StockListViewController: creation, the views and their layout, the
// variant rebuild, refreshes, answers and row taps.

#include "ui/quote/StockListViewController.h"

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
#include "ui/charts/IndexBarView.h"
#include "ui/home/QnvViewControllerMgr.h"
#include "ui/home/ScreenStrips.h"
#include "ui/lists/StockListView.h"
#include "ui/shell/ITEM_ROW.h"
#include "ui/shell/Palette.h"
#include "ui/widgets/ScrollViewToolBar.h"

#include <QtCore/QScopedValueRollback>

#include <algorithm>
#include <utility>

namespace {

// Menu type of capital flow, whose refreshes ask for 10 rows.
constexpr int kCapitalFlowMenu = 1028;
// Sort fields of the sector-member requests.
constexpr int kCapitalFlowField = 5265;
constexpr int kSectorMemberField = 129;

// Both landscape values count; anything else, upside-down portrait included, is treated as
// portrait.
bool slvcIsLandscapeOrientation(int orientation)
{
    return orientation == OrientationLandscapeRight || orientation == OrientationLandscapeLeft;
}

} // namespace

StockListViewController::StockListViewController()
{
    m_syncType = kSyncNone;
    m_isRequestData = false;
    // Holds just until loadMenuItem puts the title of the chosen menu in its place.
    setTitle(QStringLiteral("最新浏览"));
    openTradeSynchronisation = nullptr;
}

StockListViewController::~StockListViewController() = default;

// ----- set-up values ---------------------------------------------------------------------

int StockListViewController::getSelfSelListOffset() const
{
    // -1 means there is no grid yet, or none any more; keepSelfSelOffsetInList leaves that value
    // alone.
    return m_listRowView ? m_listRowView->selfStk_offsetpos() : -1;
}

void StockListViewController::setSelfSelListOffset(int offset)
{
    if (m_listRowView)
        m_listRowView->setSelfStk_offsetpos(offset);
}

// Pulls the kept position back when the self-selected list has become shorter than it. An offset
// of 50 with 45 codes left becomes 40; an offset of 4 with an empty list becomes 0, as max() stops
// it going negative. The grid is written to only when the value changes, and -1 is returned as it
// is.
int StockListViewController::keepSelfSelOffsetInList()
{
    int offset = getSelfSelListOffset();
    if (offset != -1 && offset >= DataEngine::Instance()->selfselstocklist.size()) {
        offset = std::max(offset - 10, 0);
        setSelfSelListOffset(offset);
    }
    return offset;
}

// The list type matters only for a menu type without a case of its own: 15 and 16 then give the
// two fund titles, and any other value gives the general one.
QString StockListViewController::titleOfMenuType(int menuType, int listType)
{
    switch (menuType) {
    case 1001: return QStringLiteral("涨跌排行");
    case 1002: return QStringLiteral("板块监测");
    case 1003: return QStringLiteral("大盘指数");
    case 1004: return QStringLiteral("债券");
    case 1005: return QStringLiteral("全球指数");
    case 1006: return QStringLiteral("标的股");
    case 1007: return QStringLiteral("上证重指");
    case 1008: return QStringLiteral("港股行情");
    case 1009: return QStringLiteral("DDE决策");
    case 1010: return QStringLiteral("阶段统计");
    case 1011: return QStringLiteral("外汇市场");
    case 1019: return QStringLiteral("5分钟涨幅");
    case 1025: return QStringLiteral("我的自选");
    case 1026: return QStringLiteral("最新浏览");
    case kCapitalFlowMenu: return QStringLiteral("QL资金流");
    default:
        if (listType == 15)
            return QStringLiteral("ETF基金");
        if (listType == 16)
            return QStringLiteral("LOF基金");
        return QStringLiteral("列表");
    }
}

// The result becomes the grid's sort column when loadMenuItem does a full reset. Menu types not
// listed start with column 0.
int StockListViewController::sortColumnOfMenuType(int menuType)
{
    switch (menuType) {
    case 1001:
    case 1002:
    case 1004:
    case 1006:
        return 1;
    case 1009:
        return 10;
    case 1010:
        return 5;
    case 1019:
        return 25;
    default:
        return 0;
    }
}

// One answer serves two uses that must agree: recalcListViewSize shortens the grid by the bar's
// height and shows or hides the bar from the same result. A menu type added here also skips the
// information button branch in loadMenuItem.
bool StockListViewController::hasCategoryBar(int menuType)
{
    switch (menuType) {
    case 1001: case 1003: case 1004: case 1005: case 1007: case 1008: case 1009: case 1010: case 1011:
    case 1019: case kCapitalFlowMenu:
        return true;
    default:
        return false;
    }
}

// ----- the views -----------------------------------------------------------------------

bool StockListViewController::isLandscape() const
{
    return slvcIsLandscapeOrientation(m_orientation);
}

// The orientation comes from m_orientation, not from the device, so that member must be up to date
// before this is called. In portrait the navigation bar, toolbar and strip are taken off the
// application frame; in landscape the toolbar and strip are hidden, so only the navigation bar and
// status bar count.
qreal StockListViewController::gridHeight(bool withCategoryBar) const
{
    const RectF app = Screen::main().applicationFrame();
    if (isLandscape()) {
        // The short side less the status bar, which stays in landscape.
        const qreal shortSide = Screen::main().bounds().width() - Application::shared().statusBarFrame().height();
        return shortSide - kLandscapeNavBarHeight - (withCategoryBar ? kCategoryBarHeight : 0);
    }
    return app.height() - kNavBarHeight - kToolbarHeight - kStripHeight
           - (withCategoryBar ? kCategoryBarHeight : 0);
}

// Builds the grid at its full height with the category bar hidden, because no menu is chosen yet.
// The sizes that fit a menu come later, when loadMenuItem calls recalcListViewSize.
void StockListViewController::loadSelfView()
{
    DataEngine* engine = DataEngine::Instance();
    engine->list_dspType = 0;
    m_curSelBarIndex = 0;
    m_config.stockListConfigDic = engine->getStockListConfigFromFile();
    // Must come before the grid is made: gridHeight below reads this member through isLandscape.
    m_orientation = Application::shared().statusBarOrientation();

    const RectF app = Screen::main().applicationFrame();
    const qreal w = app.width();
    View* root = coverRoot(app, palette::kScreenBackground);
    m_container = root;

    auto* grid = new StockListView(RectF(0, 0, w, gridHeight(false)), this);
    grid->attachOperation(this);
    root->addSubview(grid);
    m_listRowView = grid;
    setBView(grid);

    m_scrolltoolbar = ScrollViewToolBar::addListBar(root, RectF(0, 0, w, kCategoryBarHeight), this, this);
    m_scrolltoolbar->setHidden(true);
    m_toolBarArray.clear();

    loadBottomBar(root, app.height() - kNavBarHeight - kToolbarHeight, w, false);

    // The strip: the column-editor and information buttons and the index bar.
    ImageView* strip = ScreenStrips::addStrip(root, app.height() - kNavBarHeight - kToolbarHeight - kStripHeight, w);
    m_indexView = strip;

    // The button handlers below hold this guarded pointer instead of a bare this, so a tap
    // delivered after the screen is gone does nothing.
    QPointer<StockListViewController> self(this);
    // Captures by reference, which is fine only because it is called inside this method; the
    // handler it installs takes its own copies of the pointer and the tag.
    const auto stripButton = [&](int tag, const QString& image) {
        auto* button = new Button(Button::Type::Custom, RectF(0, 0, kStripButtonWidth, kStripHeight));
        button->setImage(Image::named(image));
        button->setTag(tag);
        button->addTarget(Control::TouchUpInside, [self, tag](Control&) {
            if (self)
                self->btnAction(tag);
        });
        strip->addSubview(button);
        return button;
    };
    m_editBtn = stripButton(kEditBtnTag, QStringLiteral("Edit_H20.png"));
    m_aboutBtn = stripButton(kAboutBtnTag, QStringLiteral("qnvInfo_H20.png"));
    // Both buttons have the same frame, so only one of them should be seen at a time. The column
    // editor is the one shown first.
    m_aboutBtn->setHidden(true);
    m_aboutBtn->setAlpha(0);

    auto* indexBar = new IndexBarView(RectF(kIndexBarX, 0, w - kIndexBarX, kStripHeight), this);
    strip->addSubview(indexBar);
    m_indexbar = indexBar;
}

int StockListViewController::supportedInterfaceOrientations() const
{
    return OrientationMaskPortrait | OrientationMaskPortraitUpsideDown | OrientationMaskLandscape;
}

// Records the orientation and arranges everything around the grid, but does not size the grid
// itself. Call recalcListViewSize after it, never before, since that method works from the
// orientation stored here.
void StockListViewController::resizeViews(int orientation)
{
    if (!isViewLoaded())
        return;
    m_orientation = orientation;
    const bool landscape = slvcIsLandscapeOrientation(orientation);
    // Read before setIsHorz below changes it; the last step compares it with the new orientation.
    const bool wasHorz = m_listRowView && m_listRowView->isHorz();
    const RectF app = Screen::main().applicationFrame();
    const qreal w = landscape ? Screen::main().interfaceBounds().width() : app.width();
    if (m_scrolltoolbar)
        m_scrolltoolbar->fitTabsToOrientation(landscape);
    if (m_listRowView)
        m_listRowView->setIsHorz(landscape);
    if (m_indexView)
        m_indexView->setHidden(landscape);
    if (Toolbar* toolbar = toolbar2())
        toolbar->setHidden(landscape);
    // The toolbar and strip are hidden in landscape, so they need new frames only on the way back
    // to portrait.
    if (!landscape) {
        const qreal h = app.height();
        if (Toolbar* toolbar = toolbar2())
            toolbar->setFrame(RectF(0, h - kNavBarHeight - kToolbarHeight, w, kToolbarHeight));
        if (m_indexView)
            m_indexView->setFrame(RectF(0, h - kNavBarHeight - kToolbarHeight - kStripHeight, w, kStripHeight));
        if (m_indexbar)
            m_indexbar->setFrame(RectF(kIndexBarX, 0, w - kIndexBarX, kStripHeight));
    }
    // The content size is worked out again only if the grid really turned; going from one
    // landscape side to the other leaves the columns as they are.
    if (m_listRowView && wasHorz != landscape)
        m_listRowView->setIsRecalContentSize(true);
}

// The argument is ignored: width and height both follow m_orientation, so a caller has to store
// the new orientation first, as resizeViews and viewWillAppear do.
void StockListViewController::recalcListViewSize(int orientation)
{
    Q_UNUSED(orientation);
    if (!m_listRowView)
        return;
    const bool bar = hasCategoryBar(menuTypeValue());
    const qreal w = isLandscape() ? Screen::main().interfaceBounds().width()
                                  : Screen::main().applicationFrame().width();
    const RectF rect(0, 0, w, gridHeight(bar));
    m_listRowView->setFrame(rect);
    m_listRowView->setRtList(rect);
    if (m_listRowView->isEmptyNoticeShown())
        m_listRowView->showEmptyNotice(true);  // across the new width
    if (m_scrolltoolbar) {
        m_scrolltoolbar->setHidden(!bar);
        // Sits directly under the grid, in the space gridHeight left free for it. For a menu
        // without the bar the frame is set all the same, but the bar is hidden.
        m_scrolltoolbar->setFrame(RectF(0, rect.height(), w, kCategoryBarHeight));
        m_scrolltoolbar->setNeedsDisplay();
    }
}

// ----- appearing ---------------------------------------------------------------------------

void StockListViewController::viewWillAppear(bool animated)
{
    ViewBaseController::viewWillAppear(animated);
    // A request sent ahead by requestListBeforeShowingAgain counts for this one appearance. The
    // exchange clears the flag, so the next appearance asks for itself again, and it also wipes
    // whatever m_askedOnAppear held from the time before.
    m_askedOnAppear = std::exchange(m_askedBeforeShowing, false);
    const int orientation = Application::shared().statusBarOrientation();
    // Compared before the member is overwritten on the next line, otherwise a turn made while the
    // screen was covered would go unnoticed.
    m_bReload = m_orientation != orientation;
    m_orientation = orientation;

    // A negative value means no list type is configured for this menu, and the current one stays.
    const int configured = m_config.getDefaultListTypeFromStockListConfig(m_menuType);
    if (configured >= 0)
        m_listType = QVariant(configured);

    // At most one of these branches runs. A pending reset comes first, as loadMenuItem lays out
    // and rebuilds everything anyway; then a changed orientation, which only lays out again; then
    // the self-selected list, whose codes may have changed while another screen was on top.
    if (m_resetStatusType.toInt() == 1) {
        resizeViews(orientation);
        if (m_listRowView)
            m_listRowView->setViewType(menuTypeValue());
        loadMenuItem(menuTypeValue(), listTypeValue());
    } else if (m_bReload) {
        resizeViews(orientation);
        recalcListViewSize(orientation);
        if (m_listRowView) {
            m_listRowView->reloadTitle();
            m_listRowView->reloadContents();
        }
    } else if (menuTypeValue() == 1025) {
        if (!DataEngine::Instance()->selfselstocklist.isEmpty()) {
            if (!m_askedOnAppear)
                processRefresh();
        } else if (m_listRowView) {
            // With no codes left there is nothing to ask for and so no answer that would replace
            // the old rows; they are emptied here instead.
            m_listRowView->setStockCount(0);
            m_listRowView->clearViewData();
            m_listRowView->reloadContents();
        }
    }
    showNavRightBtn();
}

// Does two kinds of work. With m_resetStatusType at 1 it loads the menu's own set-up, drops the
// rows and puts sorting and header back to the start; otherwise it only renews the title, layout,
// list kind and dynamic columns. Without a grid it returns at once, leaving a pending reset in
// place for a later call.
void StockListViewController::loadMenuItem(int menuType, int listType)
{
    // Kept in a local because several later steps depend on it, while the member goes back to 0
    // near the end.
    const int reset = m_resetStatusType.toInt();
    StockListView* grid = m_listRowView.data();
    if (!grid)
        return;
    grid->setDynamicColoum(false);
    grid->showEmptyNotice(false);
    const bool landscape = isLandscape();
    if (m_scrolltoolbar)
        m_scrolltoolbar->fitTabsToOrientation(landscape);
    if (reset == 1) {
        switch (menuType) {
        case 1001: loadZDPHMenu(listType); break;
        case 1003:
        case 1007: loadSCZSMenu(listType); break;
        case 1004: loadZQMenu(listType); break;
        case 1005: loadQQZSMenu(listType); break;
        case 1008: loadHKMenu(listType); break;
        case 1009: loadDDEMenu(listType); break;
        case 1010: loadJDTJMenu(listType); break;
        case 1011: loadWHSCMenu(listType); break;
        case 1019: loadZDF5MinMenu(listType); break;
        case kCapitalFlowMenu: loadZJLXMenu(listType); break;
        case 1002:
        case 1006: loadBKJCMenu(listType); break;
        case 1025: loadSelfSelMenu(listType); break;
        case 1026: loadHistoryMenu(listType); break;
        default: loadBKJCMenu(listType); break;
        }
    }
    // Switched off for every menu at the top, so these two must turn it on again at each load.
    if (menuType == 1010 || menuType == kCapitalFlowMenu)
        grid->setDynamicColoum(true);

    DataEngine* engine = DataEngine::Instance();
    if (menuType == 1025) {
        if (m_isRequestData) {
            // The flag is good for one load. It is cleared even when m_callerAsks holds the
            // request back, because the caller then sends its own.
            m_isRequestData = false;
            if (!m_callerAsks)
                requestListOf(StockListView::kListSelfSel, engine->nSelfSelField, 0, 0, 0, 100);
        }
    } else if (menuType == 1026) {
        // processRefresh takes the list, sort column, direction and position from these engine
        // fields, so they must be filled in before it is called below.
        engine->list_wRow = StockListView::kListHistory;
        engine->list_wField = engine->nHistoryField;
        // The grid still holds the columns of the list it showed before;
        // the request below goes with the recently viewed list's own.
        grid->setListProperty(engine->nHistoryField);
        engine->list_wTypeid = grid->typeId();
        engine->list_bDirect = grid->direct();
        if (reset == 1) {
            engine->list_wPos = 0;
            engine->list_wNum = 50;
            if (!m_callerAsks)
                processRefresh();
        }
        // Lets showSelfView ask for the list if nothing has yet. When processRefresh already ran
        // above, m_askedOnAppear is set and no second request goes out.
        setIsNeedRequest(true);
    } else if (!hasCategoryBar(menuType)) {
        if (reset == 1)
            setIndexBarBtnDispaly(kAboutBtnTag);
    }

    recalcListViewSize(m_orientation);
    const QString title = titleOfMenuType(menuType, listType);
    grid->setTitleNameStr(title);
    setTitle(title);
    grid->setListKind(listType);

    if (reset == 1) {
        const QString shown = grid->getTitle();
        if (!shown.isEmpty())
            titleV()->setTitleText(shown, QString());
        setTitle(title);
        grid->clearViewData();
        grid->clearOffset();
        grid->reset();
        // The reset takes the grid back to portrait columns; it stays in the
        // screen's orientation.
        grid->setIsHorz(isLandscape());
        // Follows reset(), and comes before the header is built and marked, so the header shows
        // the menu's own starting column. Menu 1009, for example, starts at column 10 with
        // direction 0.
        grid->setTypeId(sortColumnOfMenuType(menuType));
        grid->setDirect(0);
        // Marks the reset as done. Left at 1, the next appearance would load the menu again and
        // lose the sorting and position chosen by the user.
        m_resetStatusType = QVariant(0);
        grid->buildListHeader();
        grid->setListHeaderState(grid->typeId(), grid->direct());
        grid->reloadTitle();
    }
}

// Changes the list under a caller that sends the request itself. The old rows go at once, so they
// are not seen under the new title while the answer is awaited.
void StockListViewController::switchToViewData(int menuType, int listType)
{
    m_menuType = QVariant(menuType);
    m_listType = QVariant(listType);
    DataEngine::Instance()->stocklistcount = 0;
    if (m_listRowView) {
        m_listRowView->reset();
        m_listRowView->setIsHorz(isLandscape());
        m_listRowView->clearViewData();
        m_listRowView->setViewType(menuType);
    }
    {
        // Keeps loadMenuItem from sending a request beside the caller's. The block ends right
        // after the call, and the flag then returns to its former value even if loadMenuItem left
        // early.
        const QScopedValueRollback<bool> callerAsks(m_callerAsks, true);
        loadMenuItem(menuType, listType);
    }
    // loadMenuItem may have reset the grid, so view type and list kind are set once more from the
    // arguments.
    if (m_listRowView) {
        m_listRowView->setViewType(menuType);
        m_listRowView->setListKind(listType);
    }
}

// ----- requests and refreshes ---------------------------------------------------------------

void StockListViewController::requestListOf(int row, int field, int typeId, int direction, int pos, int num)
{
    // Tells showSelfView that this appearance already has its request. The casts below keep only
    // 16 bits: a position of 70000 would go out as 4464, so values must stay within 0 to 65535.
    m_askedOnAppear = true;
    DataEngine::Instance()->requestStockList(quint16(row), quint16(field), quint16(typeId), char(direction),
                                             quint16(pos), quint16(num));
}

void StockListViewController::requestListBeforeShowingAgain(int row, int field, int typeId, int direction, int pos,
                                                            int num)
{
    // requestListOf sets m_askedOnAppear, but viewWillAppear overwrites that flag. The second flag
    // set below carries the fact over to the coming appearance.
    requestListOf(row, field, typeId, direction, pos, num);
    m_askedBeforeShowing = true;
}

// Repeats the last list request recorded in the engine's list_w fields when the engine holds rows,
// and otherwise starts from the top. The appearance counts as asked even without a grid.
void StockListViewController::processRefresh()
{
    StockListView* grid = m_listRowView.data();
    m_askedOnAppear = true;
    if (!grid)
        return;
    const DataEngine* engine = DataEngine::Instance();
    if (!engine->stocklistlist.isEmpty()) {
        const int rows = menuTypeValue() == kCapitalFlowMenu ? 10 : grid->getCanShowRowCount();
        grid->refresh(engine->list_wRow, engine->list_wTypeid, engine->list_bDirect, engine->list_wPos, rows);
    } else {
        // No rows are held, so the recorded list and position are not used: the current list type
        // is asked for from position 0, 10 rows.
        grid->refresh(listTypeValue(), engine->list_wTypeid, qint8(engine->list_bDirect), 0, 10);
    }
}

void StockListViewController::refreshData()
{
    processRefresh();
    saveCurDistance();
}

void StockListViewController::responseUpdate(Timer& timer)
{
    StockListView* grid = m_listRowView.data();
    if (!grid)
        return;
    DataEngine* engine = DataEngine::Instance();
    if (engine->timerIndex(timer) == 1) {
        // A grid that is not ready for an update is left alone, unless there are no rows yet; then
        // the request goes ahead. Returning here also skips refreshStockRelInfo for this tick.
        if (!grid->checkIsUpdateStatus() && !engine->stocklistlist.isEmpty())
            return;
        if (shouldRefreshOnTimer(timer)) {
            const int rows = menuTypeValue() == kCapitalFlowMenu ? 10 : grid->getCanShowRowCount();
            grid->refresh(engine->list_wRow, engine->list_wTypeid, engine->list_bDirect, engine->list_wPos, rows);
        }
    }
    grid->refreshStockRelInfo(timer);
}

// Takes an answer only while the screen is being updated or one forced update is pending. Kind 6
// is dropped before the pending flag is cleared, so it does not use up the forced update.
void StockListViewController::responseList(int kind)
{
    if (!isviewupdate() && !isForceViewUpdate())
        return;
    StockListView* grid = m_listRowView.data();
    if (!grid || kind == 6)
        return;
    setIsForceViewUpdate(false);
    grid->setRequestParameters();
    grid->FillRows();
    // The kept lists (self-selected, history) have their own empty look.
    const int listId = grid->listKind();
    grid->showEmptyNotice(grid->getTableRowCount() == 0 && listId != StockListView::kListSelfSel &&
                          listId != StockListView::kListHistory);
    switch (grid->listKind()) {
    case StockListView::kListNationalIndex:
        grid->setSelfStk_offsetpos(0);
        break;
    case StockListView::kListHistory:
    case StockListView::kListSelfSel:
        grid->setOffsetpos(0);
        break;
    default:
        grid->clearOffset();
        break;
    }
    grid->reloadContents();
}

void StockListViewController::didBecomeActive()
{
    // Covered by another screen, the list asks for nothing: its request
    // would take the engine's last list, the one the screen on top shows,
    // and the answer would replace that screen's rows. Shown again, the
    // list asks anew.
    if (!isviewupdate())
        return;
    // Lets responseList accept the answer to the request below even if isviewupdate() has turned
    // false by the time it arrives.
    setIsForceViewUpdate(true);
    saveCurDistance();
    processRefresh();
}

void StockListViewController::showSelfView()
{
    // m_askedOnAppear is tested now, but whether the screen is still on top is tested when the
    // delayed call runs, since that can change in between.
    if (isNeedRequest() && m_listRowView && !m_askedOnAppear) {
        QPointer<StockListViewController> self(this);
        // A screen opened over this one in the meantime shows the engine's
        // list, which our answer would replace. Shown again, we ask anew.
        runAfterDelay(0, [self] {
            if (self && self->isviewupdate())
                self->processRefresh();
        }, this);
    }
    // Cleared whether or not a request was sent, so one mark leads to one request at most.
    setIsNeedRequest(false);
}

// Empties the engine's lists as well as the grid. A later processRefresh therefore finds no rows
// and asks from position 0 instead of repeating the old position.
void StockListViewController::removeSelfView()
{
    DataEngine* engine = DataEngine::Instance();
    engine->list_dspType = 0;
    m_curSelBarIndex = 0;
    setScrollBarOffset();
    removeMenuView();
    if (m_listRowView) {
        m_listRowView->clearOffset();
        m_listRowView->reset();
        m_listRowView->clearViewData();
    }
    engine->stocklistlist.clear();
    engine->importantIndexList.clear();
    engine->responseselfsellist.clear();
    engine->responsehistorylist.clear();
}

void StockListViewController::releaseResourceWhenDidUnload()
{
    // The views stay (this screen is kept for the run and its view is not
    // built again); only the rows go.
    if (m_listRowView) {
        // Unlike removeSelfView, the engine's lists and the sorting stay, so processRefresh can
        // still repeat the last request.
        m_listRowView->clearOffset();
        m_listRowView->clearViewData();
    }
}

// ----- rotation -------------------------------------------------------------------------

void StockListViewController::willRotateToInterfaceOrientation(int orientation, double duration)
{
    Q_UNUSED(duration);
    turnGridList(orientation, m_listRowView, [this, orientation] {
        // This order matters: resizeViews stores the orientation from which recalcListViewSize
        // takes its sizes.
        resizeViews(orientation);
        recalcListViewSize(orientation);
    });
}

void StockListViewController::didRotateFromInterfaceOrientation(int fromOrientation)
{
    Q_UNUSED(fromOrientation);
    removeMenuView();
}

// ----- a tapped row ------------------------------------------------------------------------

void StockListViewController::onClicked(View* view, const QVariant& userdata)
{
    // The base class sees every tap; what follows is only for a tap that comes from the grid and
    // carries a row.
    ViewBaseController::onClicked(view, userdata);
    const ItemRowPtr row = userdata.value<ItemRowPtr>();
    if (!row || !m_listRowView || view != m_listRowView.data())
        return;
    DataEngine* engine = DataEngine::Instance();
    engine->clearKlineData();
    // The tapped position goes into one of two engine fields, and stk_curType tells which: 4 and 5
    // go with stk_selfSelIndex, 0 with stk_curIndex.
    const int menu = menuTypeValue();
    if (menu == 1025) {
        engine->stk_curType = 4;
        engine->stk_selfSelIndex = row->rowId;
    } else if (menu == 1026) {
        engine->stk_curType = 5;
        engine->stk_selfSelIndex = row->rowId;
    } else {
        engine->stk_curType = 0;
        engine->stk_curIndex = row->rowId;
    }
    QnvViewControllerMgr* manager = QnvViewControllerMgr::Instance();
    // A pid below 1 marks a single security, opened on the detail screen. A pid of 1 or more is a
    // group whose members are listed on the product list screen.
    if (row->pid < 1) {
        engine->stk_code = row->code;
        engine->stk_name = row->name;
        engine->stk_type = row->stk_type;
        manager->switchCurView(QnvViewControllerMgr::kDetailScreen, QVariant());
    } else {
        engine->parentPlantItemIndex = m_listRowView->rowIdx();
        // Emptied before the screen opens, so the members of the group opened earlier are not left
        // in it.
        engine->planklist.clear();
        engine->pklist_dspType = engine->list_dspType;
        manager->switchCurView(QnvViewControllerMgr::kProductListScreen,
                               QVariant(menu == kCapitalFlowMenu ? 203 : 201));
    }
    QPointer<StockListViewController> self(this);
    // The request waits until the event loop runs again, after the screen switch above. The lambda
    // keeps its own copy of the row pointer, as the grid may have dropped its rows by then.
    runAfterDelay(0, [self, row] {
        if (self)
            self->doRequestData(row);
    }, this);
}

// Second half of a tap: minute data for a single security, or the first members of a group. A
// security without a code asks for nothing.
void StockListViewController::doRequestData(const ItemRowPtr& row)
{
    if (!row)
        return;
    if (row->pid <= 0) {
        if (row->code.isEmpty())
            return;
        const QVariantMap info{{QStringLiteral("code"), row->code}, {QStringLiteral("type"), row->stk_type}};
        QPointer<StockListViewController> self(this);
        runAfterDelay(0, [self, info] {
            if (self)
                self->requestMinuteData(info);
        }, this);
        return;
    }
    DataEngine* engine = DataEngine::Instance();
    if (m_listRowView)
        engine->parentPlantItemIndex = m_listRowView->rowIdx();
    engine->planklist.clear();
    // Must come before requestListOf; cleared afterwards, the queue could lose the new request
    // too.
    NetDataComm::Instance()->clearRequestQueue(true);
    const bool flow = menuTypeValue() == kCapitalFlowMenu;
    const int typeId = flow && m_listRowView ? m_listRowView->fieldType() : 1;
    // The group's pid takes the place of the list number. For pid 12 the capital flow menu asks
    // for list 12 with field 5265, the grid's own field type and 10 rows; any other menu asks with
    // field 129, type 1 and 9 rows.
    requestListOf(row->pid, flow ? kCapitalFlowField : kSectorMemberField, typeId, 0, 0, flow ? 10 : 9);
}

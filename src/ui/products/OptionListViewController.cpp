/*
 * Shows the options of one security as a price strip, a sortable list and a two-button bar for 认购
 * and 认沽, and opens the row or strip the user taps. Requests leave through processRefresh, and the
 * answers come back as response callbacks that read their data from the shared DataEngine rather
 * than from arguments. The list view works out sort and position, and the controller keeps a copy
 * that applyKeptState can push into it. Layout depends on orientation and is redone on each
 * appearance and rotation, with resizeViews run before recalcListViewSize.
 */
#include "ui/products/OptionListViewController.h"

#include "market/engine/DataEngine.h"
#include "market/model/INFO_ITEM_ROW.h"
#include "market/net/NetDataComm.h"
#include "platform/RunLoop.h"
#include "platform/Timer.h"
#include "platform/ui/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Toolbar.h"
#include "ui/home/QnvViewControllerMgr.h"
#include "ui/home/ScreenStrips.h"
#include "ui/lists/OptionListView.h"
#include "ui/products/OptionListPagingTarget.h"
#include "ui/shell/IMarketScreenManager.h"
#include "ui/shell/Palette.h"
#include "ui/shell/TitleView.h"
#include "util/JSONFormatFunc.h"

OptionListViewController::OptionListViewController()
{
    setTitle(QStringLiteral("上证期权"));
}

// Fills only what the strip shows. Requests go out under m_stockCode, which this does not touch,
// so the two codes have to be kept in step by the caller.
void OptionListViewController::setHeadValue(const QString& code, const QString& name)
{
    m_stockList.code = code;
    m_stockList.name = name;
}

// The reverse of the copy made at the end of responseOptionList: here the controller's values
// overwrite the list's. m_listRowView must already exist, as there is no null check.
void OptionListViewController::applyKeptState()
{
    m_listRowView->setListProperty(m_fieldType);
    m_listRowView->setTypeId(m_sortType);
    m_listRowView->setListKind(1);
    m_listRowView->setPos(m_recordPos);
    m_listRowView->setDirect(m_dircetType);
}

void OptionListViewController::loadSelfView()
{
    const RectF frame = Screen::main().applicationFrame();
    const qreal w = frame.width(), h = frame.height();
    View* root = coverRoot(frame, palette::kScreenBackground);
    m_stockViewMini = new CMNewsShowViewMini(RectF(0, 0, w, 50), this, Image::named(QStringLiteral("priceInfoBG.png")));
    m_stockViewMini->setDelegate(this);
    root->addSubview(m_stockViewMini);
    // The list gets what is left after 44, 50 for the strip and 35 at the bottom: a frame 548 high
    // gives 548 - 129 = 419. This size is provisional, since recalcListViewSize sets it again when
    // the screen appears.
    m_listRowView = new OptionListView(RectF(0, 50, w, h - 44 - 50 - 35), this);
    m_listRowView->attachOperation(this);
    m_listRowView->setStockCode(m_stockCode);
    m_listRowView->setOptionBuyType(2);
    m_listRowView->setTitleNameStr(QStringLiteral("名称"));
    m_listRowView->setViewType(OptionListView::kViewOption);
    applyKeptState();
    root->addSubview(m_listRowView);
    setBView(m_listRowView);
    const RectF list = m_listRowView->frame();
    m_segCtrl = new CMButtonItemsViewWithTwoItem(RectF(0, list.y() + list.height(), w + 6, 28), this);
    m_segCtrl->initButtoms(QStringLiteral("认购"), QStringLiteral("认沽"));
    m_segCtrl->setDelegate(this);
    // No button starts selected, matching the buy type 2 set above; a tap on a tab changes that to
    // 0 or 1.
    m_segCtrl->setSelectedSegmentIndex(-1);
    root->addSubview(m_segCtrl);
    if (titleV())
        titleV()->setTitleText(title(), QString());
    showStrip();
}

void OptionListViewController::showStrip()
{
    if (!m_stockViewMini)
        return;
    INFO_ITEM_ROW row;
    row.setStocklistData(m_stockList);
    m_stockViewMini->setDataItem(row);
    m_stockViewMini->setNeedsDisplay();
}

void OptionListViewController::viewWillAppear(bool animated)
{
    ViewBaseController::viewWillAppear(animated);
    // The request goes out before layout, so the rows reloaded below are those the list already
    // holds; new ones arrive later through responseOptionList.
    processRefresh();
    m_orientation = Application::shared().statusBarOrientation();
    resizeViews(m_orientation);
    recalcListViewSize(m_orientation);
    if (m_listRowView) {
        m_listRowView->reloadTitle();
        m_listRowView->reloadContents();
    }
}

void OptionListViewController::willRotateToInterfaceOrientation(int orientation, double duration)
{
    Q_UNUSED(duration);
    turnGridList(orientation, m_listRowView, [this, orientation] {
        resizeViews(orientation);
        recalcListViewSize(orientation);
    });
}

void OptionListViewController::didRotateFromInterfaceOrientation(int fromOrientation)
{
    Q_UNUSED(fromOrientation);
    removeMenuView();
}

void OptionListViewController::resizeViews(int orientation)
{
    if (!m_listRowView)
        return;
    view()->setTransform(QTransform());
    const bool landscape = ScreenStrips::isLandscape(orientation);
    // Read before setIsHorz overwrites it, otherwise the comparison at the end would never see a
    // change and the content size would not be recalculated after a turn.
    const bool wasHorz = m_listRowView->isHorz();
    m_listRowView->setIsHorz(landscape);
    if (m_stockViewMini) {
        m_stockViewMini->setHidden(landscape);
        if (!landscape)
            m_stockViewMini->setNeedsDisplay();
    }
    if (Toolbar* bar = toolbar2())
        bar->setHidden(landscape);
    if (wasHorz != landscape)
        m_listRowView->setIsRecalContentSize(true);
}

// Works from the long and short sides instead of the current width and height, so the result
// depends only on the orientation passed in. With sides 568 and 320, portrait gives a list from y
// 50 with height 568 - 149 = 419 and the bar at 469; landscape gives height 320 - 87 = 233 from y
// 0, because the strip is hidden there.
void OptionListViewController::recalcListViewSize(int orientation)
{
    if (!m_listRowView)
        return;
    const ScreenStrips::Sides s = ScreenStrips::sides();
    const RectF list = ScreenStrips::isLandscape(orientation)
                           ? RectF(0, 0, s.longSide, int(s.shortSide - 44 - 35 - 8))
                           : RectF(0, 50, s.shortSide, int(s.longSide - 44 - 50 - 35 - 20));
    m_listRowView->setFrame(list);
    m_listRowView->setRtList(list);
    if (m_segCtrl) {
        const RectF bar(0, list.y() + list.height(), list.width() + 6, 28);
        m_segCtrl->setFrame(bar);
        m_segCtrl->resetButtonsFrame(bar);
    }
}

void OptionListViewController::processRefresh()
{
    if (!m_listRowView)
        return;
    DataEngine* e = DataEngine::Instance();
    // The two quote requests and the list request are sent inside one group, so any new request
    // belongs between beginGroupPack and endGroupPack.
    e->beginGroupPack();
    e->requestSecuritySData(m_stockCode, 1);
    e->requestSecurityDData(m_stockCode, 1);
    // The scroll position is reused only while the engine still holds rows. With the list absent
    // or empty, the request starts again from 0.
    const bool kept = e->responseOptionList && !e->responseOptionList->isEmpty();
    m_listRowView->refresh(m_listRowView->listKind(), m_listRowView->typeId(), m_listRowView->direct(),
                           kept ? m_listRowView->pos() : 0, 10);
    e->endGroupPack();
}

void OptionListViewController::buttonItemsClick(Button* button)
{
    // Dropping the rows first makes processRefresh ask from position 0, whichever button was
    // tapped.
    DataEngine::Instance()->responseOptionList.reset();
    if (button && m_listRowView) {
        const int tag = button->tag();
        if (tag == CMButtonItemsViewWithTwoItem::kFirstTabTag || tag == CMButtonItemsViewWithTwoItem::kSecondTabTag) {
            // Sort and position belong to the side being left, so they are cleared before the new
            // side is requested. The first tab selects buy type 0, the second 1.
            m_fieldType = kNoField;
            m_sortType = 0;
            m_dircetType = 0;
            m_recordPos = 0;
            m_listRowView->setOptionBuyType(tag == CMButtonItemsViewWithTwoItem::kFirstTabTag ? 0 : 1);
            applyKeptState();
        }
    }
    processRefresh();
}

void OptionListViewController::responseOptionList(int kind)
{
    if (!isviewupdate() || kind != 0 || !m_listRowView)
        return;
    // The scroll distance is saved before FillRows replaces the rows it was measured on. The
    // list's sort, position and direction are then copied back, so the kept state follows what was
    // actually loaded.
    saveCurDistance();
    m_listRowView->setRequestParameters();
    m_listRowView->FillRows();
    m_sortType = m_listRowView->typeId();
    m_recordPos = m_listRowView->pos();
    m_dircetType = m_listRowView->direct();
    m_listRowView->reloadContents();
}

// Updates the strip's data without redrawing it; the new name and previous close appear the next
// time showStrip runs, normally with the dynamic quote.
void OptionListViewController::responseSecurityStatic()
{
    const DataEngine* e = DataEngine::Instance();
    if (!isviewupdate() || !e->securitystaticlist)
        return;
    m_stockList.code = e->securitystaticlist->code;
    m_stockList.name = e->securitystaticlist->name;
    m_stockList.lastcloseprice = e->securitystaticlist->lastclose;
    m_stockList.bit = e->securitystaticlist->median;
}

void OptionListViewController::responseSecurityDynamic()
{
    if (!isviewupdate())
        return;
    // The block may run after the screen is gone or the engine's record has been reset, so both
    // are checked again inside it.
    QPointer<OptionListViewController> self(this);
    runOnMain([self] {
        const DataEngine* e = DataEngine::Instance();
        if (!self || !e->securitydynamiclist)
            return;
        self->m_stockList.newprice = e->securitydynamiclist->newprice;
        self->showStrip();
    });
}

void OptionListViewController::responseUpdate(Timer& timer)
{
    DataEngine* e = DataEngine::Instance();
    if (!isviewupdate() || &timer != e->updatetimer(7) || NetDataComm::Instance()->isbusy)
        return;
    // Skips a tick that follows too soon after another refresh. With t7 at 10, a tick 9.6 after
    // the last refresh passes and one 4 after it does not; the 5 percent margin lets a slightly
    // early tick through.
    if (elapsedSinceRefresh() > 0.95 * e->t7)
        processRefresh();
}

void OptionListViewController::onClicked(View* view, const QVariant& userdata)
{
    Q_UNUSED(view);
    const ItemRowPtr row = userdata.value<ItemRowPtr>();
    if (!row)
        return;
    openOptionRow(*this, row, m_listRowView ? m_listRowView->rowIdx() : 0);
}

// Uses no member of this controller, only the screen passed in, so another option screen can call
// it. The row must not be null. A pid below 1 marks an option, which opens in the detail screen;
// otherwise the row leads to the product list. The engine's shared fields are set before
// switchCurView so that the opened screen finds them.
void OptionListViewController::openOptionRow(ViewBaseController& screen, const ItemRowPtr& row, int rowIdx)
{
    DataEngine* e = DataEngine::Instance();
    e->clearKlineData();
    e->stk_curType = 11;
    e->stk_curIndex = row->rowId;
    IMarketScreenManager* manager = IMarketScreenManager::instance();
    if (row->pid < 1) {
        e->stk_code = row->code;
        e->stk_name = row->name;
        e->stk_type = row->stk_type;
        // The detail screen's paging then walks the option list from this row.
        QnvViewControllerMgr* screens = QnvViewControllerMgr::existingInstance();
        // If the detail screen does not exist or does not implement the interface, the cast gives
        // null and the handover is skipped. With no option rows kept, it receives an empty list.
        if (auto* detail = dynamic_cast<OptionListPagingTarget*>(
                screens ? screens->screenAt(QnvViewControllerMgr::kDetailScreen) : nullptr))
            detail->setCurOptionStockList(e->responseOptionList.value_or(QList<OptionList>()));
        if (manager)
            manager->switchCurView(QnvViewControllerMgr::kDetailScreen, QVariant());
    } else {
        e->parentPlantItemIndex = rowIdx;
        e->planklist.clear();
        e->pklist_dspType = e->list_dspType;
        if (manager)
            manager->switchCurView(QnvViewControllerMgr::kProductListScreen, QVariant(201));
    }
    if (row->code.isEmpty())
        return;
    const QVariantMap info{{QStringLiteral("code"), row->code}, {QStringLiteral("type"), row->stk_type}};
    QPointer<ViewBaseController> self(&screen);
    // Deferred until the screen switch has returned; the guarded pointer covers the case where the
    // calling screen is destroyed by then.
    runAfterDelay(0, [self, info] {
        if (self)
            self->requestMinuteData(info);
    });
}

// Opens the security in the strip rather than an option, so no option list is handed to the detail
// screen here.
void OptionListViewController::InfoCellClick(const QVariantMap& info)
{
    DataEngine* e = DataEngine::Instance();
    e->stk_code = JSONFormatFunc::strValueForKey(QStringLiteral("code"), info);
    e->stk_name = JSONFormatFunc::strValueForKey(QStringLiteral("name"), info);
    e->stk_type = JSONFormatFunc::numberValueForKey(QStringLiteral("stockType"), info).toInt();
    e->stk_curType = 11;
    e->curIndex = 0;
    if (IMarketScreenManager* manager = IMarketScreenManager::instance())
        manager->switchCurView(QnvViewControllerMgr::kDetailScreen, QVariant());
    const QVariantMap request{{QStringLiteral("code"), info.value(QStringLiteral("code"))},
                              {QStringLiteral("type"), info.value(QStringLiteral("stockType"))}};
    QPointer<OptionListViewController> self(this);
    runAfterDelay(0, [self, request] {
        if (self)
            self->requestMinuteData(request);
    });
}

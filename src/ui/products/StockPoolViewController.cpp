/*
 * Presents stock pools arranged in two levels, main pools as tabs and their sub-pools in a bar,
 * with the chosen sub-pool drawn either as a list or as a paged panel. The choice lives in
 * DataEngine as stockPoolIndex and subStockPoolIndex, the second being a flat index that runs
 * across the main pools. A tab, a bar button or an accepted news alert changes the choice,
 * switches the display and requests a first page; the answer comes later to responseSPoolStockList
 * or responseSPoolList. loadSelfView must run first, as it creates the views. Pulling the panel
 * past an end turns a page, tracked in m_FlipPageType.
 */
#include "ui/products/StockPoolViewController.h"

#include "ui/home/ScreenStrips.h"
#include "ui/shell/Palette.h"

#include "market/engine/DataEngine.h"
#include "market/net/IMarketApplication.h"
#include "market/net/NetDataComm.h"
#include "platform/RunLoop.h"
#include "platform/Timer.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Toolbar.h"
#include "ui/features/StockPoolConfig.h"
#include "ui/features/StockPoolListView.h"
#include "ui/features/StockPoolPanelView.h"
#include "ui/home/QnvViewControllerMgr.h"
#include "ui/shell/IMarketScreenManager.h"
#include "ui/shell/ListViewAnimation.h"
#include "ui/shell/TitleView.h"
#include "ui/shell/UtilView.h"
#include "ui/widgets/ScrollViewToolBar.h"

#include <algorithm>

namespace {

// Added to a flat sub-pool index to form a bar button's tag, so flat pool 5 carries tag 25.
// configExtBar adds it and scrollToolBarItemClick subtracts it, so both have to use the same base.
constexpr int kPoolBarTagBase = 20;
constexpr int kPoolStockPoolScreen = 7;
const QString kPoolDefaultTitle = QStringLiteral("锐拓股池");

QVariantList poolArray(const QString& key)
{
    // A missing key yields an invalid QVariant, which is not a list, so callers get an empty list
    // and can loop over it without testing for the key.
    const QVariant value = DataEngine::Instance()->dicStockPoolList.value(key);
    return value.typeId() == QMetaType::QVariantList ? value.toList() : QVariantList();
}

QString poolText(const QString& key, int index)
{
    const QVariantList list = poolArray(key);
    // An index outside the list gives a null string, which the title code sees as empty and
    // replaces with the default title.
    return index >= 0 && index < list.size() ? list.at(index).toString() : QString();
}

ListViewAnimation* poolIndicator(const RectF& frame, const QString& image, int fontSize)
{
    auto* strip = new ListViewAnimation(frame);
    strip->setArrowImage(Image::named(image));
    strip->setTopLabelTextColor(palette::kStripText);
    strip->setBottomLabelTextColor(palette::kStripText);
    strip->setTopLabelTextFont(UtilView::GetBoldSysFont2(fontSize - 1));
    strip->setBottomLabelTextFont(UtilView::GetBoldSysFont2(fontSize));
    // Hidden until responseSPoolList finds more members than fit on one panel page.
    strip->setHidden(true);
    return strip;
}

} // namespace

StockPoolViewController::StockPoolViewController()
{
    auto* tabs = new TabBar(RectF(0, 0, Screen::main().applicationFrame().width(), 44));
    tabs->setDelegate(this);
    setMToolbar(tabs);
}

bool StockPoolViewController::hasConfig()
{
    return !DataEngine::Instance()->dicStockPoolList.isEmpty();
}

int StockPoolViewController::subPoolCount()
{
    return StockPoolConfig::poolCount();
}

int StockPoolViewController::getFirstChildPoolIndex(int mainPool)
{
    const QVariantList counts = poolArray(DataEngine::kPoolNum);
    int sum = 0;
    // With counts 3, 2 and 4, main pool 2 starts at 3 + 2 = 5. A main pool past the end of the
    // list gets the sum of all counts, which didSelectItem recognises as a tab without a pool.
    for (int m = 0; m < mainPool && m < counts.size(); ++m)
        sum += counts.at(m).toInt();
    return sum;
}

int StockPoolViewController::getSPoolIndexByPoolId(int poolId)
{
    return StockPoolConfig::indexOfPoolId(poolId);
}

int StockPoolViewController::getPoolIndexByPoolId(int flatIndex)
{
    // The argument is a flat index, not a pool id. The first main pool whose running total exceeds
    // it is the owner: with counts 3, 2 and 4, flat index 4 fails against 3, passes against 5 and
    // gives main pool 1. A main pool with no sub-pools leaves the total unchanged and is passed
    // over. Negative indexes and those past the last pool give -1.
    const QVariantList counts = poolArray(DataEngine::kPoolNum);
    int sum = 0;
    for (int m = 0; m < counts.size(); ++m) {
        sum += counts.at(m).toInt();
        if (flatIndex < sum)
            return flatIndex < 0 ? -1 : m;
    }
    return -1;
}

void StockPoolViewController::clampIndexes()
{
    DataEngine* e = DataEngine::Instance();
    const int mains = int(poolArray(DataEngine::kPoolNum).size());
    // The lower limit of 1 lets index 0 stand even when there are no main pools.
    if (e->stockPoolIndex < 0 || e->stockPoolIndex >= std::max(1, mains))
        e->stockPoolIndex = 0;
    const int pools = subPoolCount();
    // The flat index is tested against the whole configuration, not against the chosen main pool.
    // With no pools the test always fails and the result is 0; the inner std::max keeps the upper
    // bound from becoming -1, since std::clamp is undefined when its bounds are reversed.
    if (e->subStockPoolIndex < 0 || e->subStockPoolIndex >= pools)
        e->subStockPoolIndex = std::clamp(getFirstChildPoolIndex(e->stockPoolIndex), 0, std::max(0, pools - 1));
}

void StockPoolViewController::loadSelfView()
{
    const RectF frame = Screen::main().applicationFrame();
    const qreal W = frame.width(), H = frame.height();
    View* root = coverRoot(frame, palette::kScreenBackground);
    m_FlipPageType = 0;
    m_mCurSelBarIndex = 0;
    // Both flags start false to match the views, which are created hidden; showDisplay later turns
    // exactly one of them on.
    m_listShown = m_panelShown = false;
    // 186 is the 44 of the tabs above plus the 31, 27, 40 and 44 taken off for the pool bar below.
    // The displays therefore end at 44 + (H - 186) = H - 142, which is where the pool bar begins.
    // Change one of these heights and this sum has to follow.
    const qreal contentHeight = H - 186;
    m_scrollview = new ScrollView(RectF(0, 44, W, contentHeight));
    m_scrollview->setDelegate(this);
    m_scrollview->setHidden(true);
    m_panelView = new StockPoolPanelView(RectF(0, 0, W, contentHeight), this);
    m_panelView->attachOperation(this);
    m_panelView->setHidden(true);
    m_scrollview->addSubview(m_panelView);
    // The content is one point taller than its frame; bottomThreshold includes that point in its
    // result.
    m_scrollview->setContentSize(SizeF(W, contentHeight + 1));
    // The strips lie just outside the panel, one ending at 0 and the other starting at
    // contentHeight, so they come into sight when the content is pulled beyond an end.
    m_topLVA = poolIndicator(RectF(0, -44, W, 44), QStringLiteral("downArrow.png"), m_panelView->fontsize());
    m_bottomLVA = poolIndicator(RectF(0, contentHeight, W, 44), QStringLiteral("upArrow.png"), m_panelView->fontsize());
    m_scrollview->addSubview(m_topLVA);
    m_scrollview->addSubview(m_bottomLVA);
    root->addSubview(m_scrollview);
    setBView(m_panelView);
    m_listView = new StockPoolListView(RectF(0, 44, W, contentHeight), this);
    m_listView->attachOperation(this);
    m_listView->setHidden(true);
    root->addSubview(m_listView);
    m_stockPoolBar = ScrollViewToolBar::addListBar(root, RectF(0, H - 44 - 40 - 27 - 31, W, 31), this, this);
    m_stockPoolBar->setItemWidth(65);
    ScreenStrips::addIndexStrip(root, this, H - 44 - 40 - 27, W, 30);
    loadBottomBar(root, H - 44 - 40, W);
    showNavRightBtn();
    if (TabBar* tabs = mToolbar()) {
        static const char16_t* const kTabs[] = {u"锐拓1", u"锐拓2", u"能量池"};
        // Tags are the main pool index plus 1; didSelectItem subtracts the 1 again.
        for (int i = 0; i < 3; ++i)
            m_tabs.append(new TabBarItem(QString::fromUtf16(kTabs[i]), Image(), i + 1));
        tabs->setItems(m_tabs);
        tabs->setSelectedItem(m_tabs.first());
        root->addSubview(tabs);
    }
    configExtBar();
}

void StockPoolViewController::configExtBar()
{
    if (!m_stockPoolBar)
        return;
    DataEngine* e = DataEngine::Instance();
    if (!hasConfig()) {
        showTitle(kPoolDefaultTitle);
        return;
    }
    // The indexes are bounded before they are used for lookups. m_mCurSelBarIndex is not derived
    // here, so a caller that moves to another pool sets it first: setScrollBarOffset reads it
    // further down.
    clampIndexes();
    const int m = e->stockPoolIndex;
    m_spoolIdx = getFirstChildPoolIndex(m);
    const QVariantList counts = poolArray(DataEngine::kPoolNum);
    m_btnCount = m < counts.size() ? counts.at(m).toInt() : 0;
    // The count comes from the pool-number list and the limit from StockPoolConfig, and the two
    // may disagree. With a first index of 5, a count of 4 and 7 pools in total, just 2 buttons
    // remain, which keeps the poolId lookups below in range.
    m_btnCount = std::clamp(m_btnCount, 0, std::max(0, subPoolCount() - m_spoolIdx));
    QStringList items;
    for (int i = 0; i < m_btnCount; ++i)
        items.append(StockPoolConfig::getDescByPoolId(StockPoolConfig::poolId(m_spoolIdx + i)));
    m_stockPoolBar->setScrollBarItems(items);
    m_stockPoolBar->setBarButtonTagBeginPos(m_spoolIdx + kPoolBarTagBase);
    m_stockPoolBar->setScrollBarFrame();
    setScrollBarOffset();
    m_stockPoolBar->setNeedsDisplay();
    const int f = e->subStockPoolIndex;
    const QString name = StockPoolConfig::poolName(f);
    const QString desc = poolText(DataEngine::kSpoolDesc, f);
    if (titleV())
        titleV()->setTitleText(name.isEmpty() ? kPoolDefaultTitle : name, QString());
    setTitle(desc.isEmpty() ? kPoolDefaultTitle : desc);
}

void StockPoolViewController::setScrollBarOffset()
{
    if (!m_stockPoolBar)
        return;
    // Integer division finds the group of four that holds the selected button: buttons 0 to 3 give
    // offset 0, and button 5 gives 5 / 4 = 1, one bar width to the right.
    m_stockPoolBar->setScrollBarContentsOffset(
        PointF((m_mCurSelBarIndex / 4) * m_stockPoolBar->getScrollBarFrame().width(), 0), false);
    m_stockPoolBar->setHighlightSelectedItem(m_mCurSelBarIndex);
}

void StockPoolViewController::viewWillAppear(bool animated)
{
    ViewBaseController::viewWillAppear(animated);
    DataEngine* e = DataEngine::Instance();
    if (!m_panelView)
        return;
    clampIndexes();
    if (TabBar* tabs = mToolbar(); tabs && e->stockPoolIndex >= 0 && e->stockPoolIndex < m_tabs.size())
        tabs->setSelectedItem(m_tabs.at(e->stockPoolIndex));
    if (hasConfig()) {
        const QString name = StockPoolConfig::poolName(e->subStockPoolIndex);
        const QString desc = poolText(DataEngine::kSpoolDesc, e->subStockPoolIndex);
        if (titleV())
            titleV()->setTitleText(name.isEmpty() ? kPoolDefaultTitle : name, QString());
        setTitle(desc.isEmpty() ? kPoolDefaultTitle : desc);
    }
    // Must precede requestShownPage, which picks its request by the flags set here. m_poolType may
    // have come from setPoolType before the screen appeared.
    showDisplay(m_poolType);
    if (isNeedRequest()) {
        // Requests still waiting are dropped so that the shown page goes out ahead of them. The
        // flag is cleared afterwards, so a later appearance does not ask again unless it has been
        // set once more.
        NetDataComm::Instance()->clearRequestQueue(true);
        requestShownPage();
        if (m_panelShown)
            saveCurDistance();
        setIsNeedRequest(false);
    }
}

void StockPoolViewController::showDisplay(int type)
{
    // Type 1 is the list and any other value means the panel. The flags are set even while there
    // are no views yet, since isViewShow and the request code go by them.
    m_listShown = type == 1;
    m_panelShown = !m_listShown;
    if (!m_panelView)
        return;
    m_panelView->setHidden(m_listShown);
    // The scroll view is hidden along with the panel inside it, as it covers the same area as the
    // list.
    m_scrollview->setHidden(m_listShown);
    m_listView->setHidden(!m_listShown);
}

bool StockPoolViewController::isViewShow(View* view) const
{
    if (view && view == m_panelView)
        return m_panelShown;
    if (view && view == m_listView)
        return m_listShown;
    return false;
}

void StockPoolViewController::requestFirstPage(int poolId, int type)
{
    DataEngine* e = DataEngine::Instance();
    // The list asks for ten members from position 0 and the panel for three. The 1 sits where
    // requestShownPage passes splp_minOrKline, so a newly chosen pool does not inherit the
    // previous value.
    if (type == 1)
        e->requestSPoolStockList(short(poolId), 0, 10);
    else
        e->requestSPoolList(short(poolId), 0, 3, 1, 8);
}

void StockPoolViewController::requestShownPage()
{
    DataEngine* e = DataEngine::Instance();
    // Asks again for the page at the engine's current pool and position, so a periodic refresh
    // leaves the user on the same page. Before showDisplay has run neither flag is set and nothing
    // is sent.
    if (m_listShown && m_listView)
        e->requestSPoolStockList(short(e->spl_wId), short(e->spl_wPos), short(m_listView->getCanShowRowCount()));
    else if (m_panelShown && m_panelView)
        e->requestSPoolList(short(e->splp_wId), short(e->splp_wPos), short(m_panelView->getCanShowRowCount()),
                            e->splp_minOrKline, 8);
}

void StockPoolViewController::clearDisplays()
{
    // One test covers both views, because loadSelfView creates them together. Both are emptied,
    // not just the visible one, so that switching the display cannot bring back members of an
    // earlier pool.
    if (!m_panelView)
        return;
    m_panelView->bNoData = false;
    m_listView->bNoData = false;
    m_panelView->reset();
    m_panelView->clearViewData();
    m_listView->reset();
    m_listView->clearViewData();
}

void StockPoolViewController::didSelectItem(TabBar& bar, TabBarItem& item)
{
    Q_UNUSED(bar);
    const int tag = item.tag();
    if (!hasConfig() || tag < 1 || tag > 3)
        return;
    const int m = tag - 1;
    const int first = getFirstChildPoolIndex(m);
    if (first >= subPoolCount())
        return;  // the configuration has no such main pool
    clearDisplays();
    DataEngine* e = DataEngine::Instance();
    // Both indexes and the bar position are stored before configExtBar, which builds the buttons,
    // the highlight and the titles from them.
    e->stockPoolIndex = m;
    m_spoolIdx = first;
    e->subStockPoolIndex = first;
    m_mCurSelBarIndex = 0;
    configExtBar();
    m_poolType = StockPoolConfig::dspType(first);
    showDisplay(m_poolType);
    requestFirstPage(StockPoolConfig::poolId(first), m_poolType);
}

void StockPoolViewController::scrollToolBarItemClick(Button* item, int barType)
{
    Q_UNUSED(barType);
    if (!item)
        return;
    const int f = item->tag() - kPoolBarTagBase;
    if (hasConfig() && f >= 0 && f < subPoolCount()) {
        DataEngine* e = DataEngine::Instance();
        e->subStockPoolIndex = f;
        m_poolType = StockPoolConfig::dspType(f);
        clearDisplays();
        showDisplay(m_poolType);
        requestFirstPage(StockPoolConfig::poolId(f), m_poolType);
        if (titleV())
            titleV()->setTitleText(StockPoolConfig::poolName(f), QString());
        setTitle(poolText(DataEngine::kSpoolDesc, f));
    }
    // Position within the visible bar: tag 26 with a first flat index of 5 gives 26 - 5 - 20 = 1.
    m_mCurSelBarIndex = item->tag() - m_spoolIdx - kPoolBarTagBase;
    if (m_stockPoolBar)
        m_stockPoolBar->setHighlightSelectedItem(m_mCurSelBarIndex);
}

void StockPoolViewController::refreshData()
{
    clampIndexes();
    const int f = DataEngine::Instance()->subStockPoolIndex;
    // The type is read again from the configuration and the request starts at position 0, unlike
    // requestShownPage, which keeps the current position.
    m_poolType = StockPoolConfig::dspType(f);
    showDisplay(m_poolType);
    requestFirstPage(StockPoolConfig::poolId(f), m_poolType);
    saveCurDistance();
}

void StockPoolViewController::didBecomeActive()
{
    QnvViewControllerMgr* manager = QnvViewControllerMgr::Instance();
    if (!isviewupdate() && !(manager && manager->isExistView(kPoolStockPoolScreen)))
        return;
    saveCurDistance();
    requestShownPage();
}

void StockPoolViewController::onClicked(View* view, const QVariant& userdata)
{
    Q_UNUSED(view);
    removeMenuView();
    QString code;
    QString name;
    int type = -1;
    int rowId = 0;
    int curType = 0;
    // Panel and list rows are different types with the same field names, so one generic lambda
    // reads both. Its second argument ends up in stk_curType: 7 for the panel, 6 for the list. A
    // null row, as from user data of another type, ends the click.
    const auto take = [&](const auto& row, int kind) {
        if (!row)
            return false;
        code = row->code;
        name = row->name;
        type = row->stk_type;
        rowId = row->rowId;
        curType = kind;
        return true;
    };
    if (m_panelShown && !take(userdata.value<VItemRowPtr>(), 7))
        return;
    if (m_listShown && !take(userdata.value<ItemRowPtr>(), 6))
        return;
    if (code.isEmpty() || name.isEmpty())
        return;
    DataEngine* e = DataEngine::Instance();
    // The choice is in the engine before the screen switch below, so it is in place by the time
    // the detail screen is opened. With type -1 the choice is still stored but no screen opens.
    e->stk_indexStockPool = rowId;
    e->stk_curType = curType;
    e->stk_code = code;
    e->stk_name = name;
    e->stk_type = type;
    if (type == -1)
        return;
    if (IMarketScreenManager* manager = IMarketScreenManager::instance())
        manager->switchCurView(QnvViewControllerMgr::kDetailScreen, QVariant());
    const QVariantMap info{{QStringLiteral("code"), code}, {QStringLiteral("type"), type}};
    // The request runs on a later turn of the run loop, when this controller may already be gone;
    // the QPointer is then null. The code and type travel by value in the map.
    QPointer<StockPoolViewController> self(this);
    runAfterDelay(0, [self, info] {
        if (self)
            self->requestMinuteData(info);
    });
}

void StockPoolViewController::responseSPoolStockList()
{
    if (!m_listView)
        return;
    const DataEngine* e = DataEngine::Instance();
    // The reply's pool, position and counts go into the view before its header, title, rows and
    // contents are rebuilt.
    m_listView->setListKind(e->spl_wId);
    m_listView->setPos(e->spl_wPos);
    m_listView->setNum(e->spl_wNum);
    m_listView->setStockCount(e->spl_wTotalnum);
    m_listView->bNoData = false;
    m_listView->buildListHeader();
    m_listView->setListHeaderState(-1, -1);
    m_listView->reloadTitle();
    m_listView->FillRows();
    m_listView->reloadContents();
}

int StockPoolViewController::calcStartPos(bool top) const
{
    if (!m_panelView)
        return 0;
    const int p = m_panelView->m_pos, n = m_panelView->getCanShowRowCount(), T = m_panelView->m_totalnum;
    if (top) {
        const int start = p - n;
        // Going back from the first page wraps to the last. With 8 members and 3 per page,
        // position 0 gives -3, so the start is 8 - 2 = 6; with 9 members there is no remainder and
        // the start is 9 - 3 = 6. std::max covers totals smaller than a page.
        return start >= 0 ? start : std::max(0, T % n ? T - T % n : T - n);
    }
    // Going forward from the last page wraps to the first: with 8 members and 3 per page, position
    // 3 leads to 6, and 6 leads to 0 because 9 is not below 8.
    return p + n >= T ? 0 : p + n;
}

int StockPoolViewController::calcEndPos(bool top) const
{
    if (!m_panelView)
        return 0;
    // The last page may be short: a start of 6 with 3 per page and 8 members ends at 8, not 9.
    return std::min(calcStartPos(top) + m_panelView->getCanShowRowCount(), m_panelView->m_totalnum);
}

void StockPoolViewController::responseSPoolList()
{
    if (!m_panelView)
        return;
    const DataEngine* e = DataEngine::Instance();
    m_panelView->m_poolId = e->splp_wId;
    m_panelView->m_pos = e->splp_wPos;
    m_panelView->m_num = e->splp_wNum;
    m_panelView->m_minOrKline = e->splp_minOrKline;
    m_panelView->m_totalnum = e->splp_wTotalnum;
    m_panelView->bNoData = false;
    const bool paged = m_panelView->m_totalnum > m_panelView->getCanShowRowCount();
    for (ListViewAnimation* strip : {m_topLVA, m_bottomLVA}) {
        strip->setHidden(!paged);
        if (!paged)
            continue;
        const bool top = strip == m_topLVA;
        // calcStartPos and calcEndPos read the position and total from the panel, so the reply
        // must already have been copied into it above.
        strip->setStartPos(calcStartPos(top));
        strip->setEndPos(calcEndPos(top));
        strip->setTotalCount(m_panelView->m_totalnum);
        strip->endRefreshAction(top);
    }
    if (m_FlipPageType != 0) {
        // The awaited page has arrived. State 4 makes the scroll callbacks hold the offset at 0
        // until the movement ends. It is set before the offset, because in state 1 or 2
        // scrollViewDidScroll would pull the content back to the strip.
        m_FlipPageType = 4;
        m_scrollview->setContentOffset(PointF(0, 0), false);
    }
    m_panelView->FillRows();
    m_panelView->setNeedsDisplay();
}

qreal StockPoolViewController::bottomThreshold() const
{
    // The content is 1 point taller than the frame, so with the sizes from loadSelfView this is 1
    // + 44 = 45, an offset at which the whole bottom strip is in view.
    return int(m_scrollview->contentSize().height() + 44 - m_scrollview->frame().height());
}

void StockPoolViewController::scrollViewDidScroll(ScrollView& view)
{
    if (&view != m_scrollview)
        return;
    const qreal y = view.contentOffset().y();
    const qreal B = bottomThreshold();
    // Beyond the limit the strip shows its refresh action if a page turn is under way, otherwise
    // just the turned arrow that tells the user to let go. The top strip below mirrors this with
    // state 1.
    if (y > B)
        m_FlipPageType == 2 ? m_bottomLVA->startRefreshAction() : m_bottomLVA->changArrowAnimate(0, true);
    else if (m_FlipPageType != 2)
        m_bottomLVA->resetArrowAnimate(false, true);
    if (y < -44)
        m_FlipPageType == 1 ? m_topLVA->startRefreshAction() : m_topLVA->changArrowAnimate(0, true);
    else if (m_FlipPageType != 1)
        m_topLVA->resetArrowAnimate(true, true);
    // While a page is awaited, states 1 and 2 pin the content so that the strip stays in sight;
    // state 4 pins it at the top of the new page.
    if (m_FlipPageType == 1)
        view.setContentOffset(PointF(0, -44), false);
    else if (m_FlipPageType == 2)
        view.setContentOffset(PointF(0, B), false);
    else if (m_FlipPageType == 4)
        view.setContentOffset(PointF(0, 0), false);
}

void StockPoolViewController::scrollViewDidEndDragging(ScrollView& view, bool willDecelerate)
{
    Q_UNUSED(willDecelerate);
    if (&view != m_scrollview)
        return;
    const qreal y = view.contentOffset().y();
    const qreal B = bottomThreshold();
    // Both strips are hidden when everything fits on one page, so a pull then falls through to the
    // last branch and the state returns to 0.
    const bool shown = !m_bottomLVA->isHidden() && !m_topLVA->isHidden();
    if (y > B && shown) {
        view.setContentOffset(PointF(0, B), false);
        m_bottomLVA->startRefreshAction();
        // Set before pageDown, so that the answer finds a nonzero state and moves it on to 4.
        // State 1 plays the same part for pageUp.
        m_FlipPageType = 2;
        m_panelView->pageDown();
    } else if (y < -44 && shown) {
        view.setContentOffset(PointF(0, -44), false);
        m_topLVA->startRefreshAction();
        m_FlipPageType = 1;
        m_panelView->pageUp();
    } else {
        m_FlipPageType = 0;
    }
}

void StockPoolViewController::scrollViewDidEndDecelerating(ScrollView& view)
{
    if (&view != m_scrollview)
        return;
    // States 1 and 2 outlast the movement, because the answer is still awaited; state 4 is the one
    // that goes back to rest here.
    if (m_FlipPageType == 1) {
        view.setContentOffset(PointF(0, -44), false);
    } else if (m_FlipPageType == 2) {
        view.setContentOffset(PointF(0, bottomThreshold()), false);
    } else if (m_FlipPageType == 4) {
        view.setContentOffset(PointF(0, 0), false);
        m_FlipPageType = 0;
    }
}

void StockPoolViewController::responseUpdate(Timer& timer)
{
    DataEngine* e = DataEngine::Instance();
    // Ticks from other timers are ignored, and so are those that come while the connection is busy
    // or this screen is not the one being updated.
    if (&timer != e->updatetimer(1) || !isviewupdate() || NetDataComm::Instance()->isbusy)
        return;
    if (elapsedSinceRefresh() <= e->t1)
        return;
    NetDataComm::Instance()->clearRequestQueue(true);
    requestShownPage();
}

void StockPoolViewController::responseSPoolNewer()
{
    DataEngine* e = DataEngine::Instance();
    if (!e->spNewerInfo)
        return;
    // Newer news replaces the open alert. Index 1 is its "关闭" button, which clickedButtonAtIndex
    // ignores, so the replaced alert causes no jump.
    if (m_alertTip2)
        m_alertTip2->dismissWithClickedButtonIndex(1, false);
    // News of a pool the configuration does not list cannot be entered.
    if (getSPoolIndexByPoolId(e->spNewerInfo->poolId) < 0)
        return;
    m_alertspoolId = e->spNewerInfo->poolId;
    auto* alert = new AlertView(QStringLiteral("系统提示"), e->spNewerInfo->prompt, this, QStringLiteral("进入"),
                                {QStringLiteral("关闭")});
    // "进入" stands in the cancel place: Escape answers "关闭".
    alert->setCancelRoleIndex(1);
    alert->setTag(0);
    m_alertTip2 = alert;
    alert->show();
}

void StockPoolViewController::responseUITextInfo(int kind)
{
    DataEngine* e = DataEngine::Instance();
    if (e->uiTextString.isEmpty())
        return;
    // The launch shows the first run's announcement itself.
    if (const IMarketApplication* app = marketApplication(); app && app->announcementPending())
        return;
    m_alertTipInfo = DataEngine::parseWMLData(e->uiTextString);
    // The first entry is the title and the second the message; with fewer than two there is
    // nothing to show.
    if (m_alertTipInfo.size() < 2)
        return;
    const QString title = kind != 0 ? QStringLiteral("风险提示") : m_alertTipInfo.at(0);
    const QString message = m_alertTipInfo.at(1);
    if (kind != 0)
        e->alertTipContents = message;
    if (title.isEmpty() || message.isEmpty())
        return;
    auto* alert = new AlertView(title, message, this, QStringLiteral("确定"));
    alert->setTag(1);
    alert->show();
    // Stays false until the user presses "确定", which sets it to true in clickedButtonAtIndex.
    e->isEntureAlert = false;
}

void StockPoolViewController::clickedButtonAtIndex(AlertView& alert, int index)
{
    if (alert.tag() == 1) {
        if (index == 0)
            DataEngine::Instance()->isEntureAlert = true;
        return;
    }
    // Comparing with m_alertTip2 rejects an answer from an alert that a newer one has replaced;
    // index 0 is "进入".
    if (&alert != m_alertTip2.data() || index != 0)
        return;
    // The pool is looked up afresh, since the configuration may have changed while the alert was
    // open. An unknown id gives a negative index, which getPoolIndexByPoolId passes on as -1.
    const int f = getSPoolIndexByPoolId(m_alertspoolId);
    const int m = getPoolIndexByPoolId(f);
    if (f < 0 || m < 0)
        return;
    DataEngine* e = DataEngine::Instance();
    e->subStockPoolIndex = f;
    e->stockPoolIndex = m;
    if (TabBar* tabs = mToolbar(); tabs && m < m_tabs.size())
        tabs->setSelectedItem(m_tabs.at(m));
    m_spoolIdx = getFirstChildPoolIndex(m);
    m_poolType = StockPoolConfig::dspType(f);
    m_mCurSelBarIndex = f - m_spoolIdx;
    configExtBar();
    // Copied because further news may overwrite m_alertspoolId before the deferred call runs.
    const int poolId = m_alertspoolId;
    QPointer<StockPoolViewController> self(this);
    runAfterDelay(0, [self, poolId] {
        if (self)
            self->entryStockPool(poolId);
    });
}

void StockPoolViewController::entryStockPool(int poolId)
{
    IMarketScreenManager* manager = IMarketScreenManager::instance();
    QnvViewControllerMgr* table = QnvViewControllerMgr::Instance();
    // If the pool screen is already open, the stack is popped back to it and the previous pool's
    // contents are cleared; otherwise a new one is opened from the root and given the display
    // type.
    if (table && table->isExistView(kPoolStockPoolScreen)) {
        if (manager)
            manager->popViewEx(true, kPoolStockPoolScreen);
        clearDisplays();
    } else if (manager) {
        manager->popToRootView(false);
        manager->switchCurView(kPoolStockPoolScreen, QVariant(m_poolType));
    }
    showDisplay(m_poolType);
    requestFirstPage(poolId, m_poolType);
}

void StockPoolViewController::removeSelfView()
{
    DataEngine* e = DataEngine::Instance();
    // The index and the bar position are reset before the two calls below, which read them to
    // rebuild the bar.
    e->stockPoolIndex = 0;
    m_mCurSelBarIndex = 0;
    setScrollBarOffset();
    configExtBar();
    removeMenuView();
    if (m_topLVA) {
        m_topLVA->setHidden(true);
        m_bottomLVA->setHidden(true);
    }
    clearDisplays();
    // The engine's pool data is released last, after the displays have been emptied.
    e->spStockList.reset();
    e->spPoolList.reset();
}

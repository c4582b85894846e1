// StockListViewController: the category bar, the more-menus, the strip
// buttons and the bottom bar's ranking and self-selected buttons.

#include "ui/quote/StockListViewController.h"

#include "market/engine/DataEngine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Toolbar.h"
#include "ui/home/FunctionRouter.h"
#include "ui/home/QnvViewControllerMgr.h"
#include "ui/home/ScreenRegistry.h"
#include "ui/lists/StockListView.h"
#include "ui/shell/TitleView.h"
#include "ui/widgets/ScrollViewToolBar.h"

namespace {

// Switches the quote list between variants from taps on the category bar, the more-menu and the
// bottom bar. A load…Menu method installs the variant's more-menu and sets its bar; most do so
// through loadConfiguredBar() or loadFixedBar(). Tap handlers turn a position into a list id or
// title, set the grid's sort column and direction, rebuild its header and send a list request
// through requestListOf(). m_installedMenu records which more-menu a tap belongs to, and
// m_curSelBarIndex holds the highlighted tab. The grid's sort state has to be set before its
// header is rebuilt, because the header state is read back from the grid.
constexpr qreal kSlvmTwoRowMenuHeight = 120;
constexpr qreal kSlvmThreeRowMenuHeight = 180;
// Four columns must match the row counts and heights: 8 items fill 2 rows at 120 points and 12
// items fill 3 rows at 180, so a row is 60 points in both.
constexpr int kSlvmMenuColumns = 4;
constexpr int kSlvmFieldChange = 145;
constexpr int kSlvmFieldIndex = 233;

// The normal more-menu's items and icons.
const QStringList& slvmNormalItems()
{
    // These titles are also the keys processCommonMenuItem() compares with, so changing a text
    // here without changing it there leaves that item doing nothing.
    static const QStringList items = {
        QStringLiteral("最新浏览"), QStringLiteral("板块监测"), QStringLiteral("5分钟涨幅"),
        QStringLiteral("股指/期货"), QStringLiteral("基金"), QStringLiteral("外汇市场"),
        QStringLiteral("港股行情"), QStringLiteral("债券")};
    return items;
}

const QStringList& slvmNormalIcons()
{
    // Paired with slvmNormalItems() by position; an item added, removed or moved there needs the
    // same change here.
    static const QStringList icons = {
        QStringLiteral("menu_history.png"), QStringLiteral("menu_bkjc.png"), QStringLiteral("menu_zdf5min.png"),
        QStringLiteral("menu_futures.png"), QStringLiteral("menu_found.png"),
        QStringLiteral("menu_foreignCharge.png"), QStringLiteral("menu_hkstock.png"),
        QStringLiteral("menu_bound.png")};
    return icons;
}

// The global-index tabs' highlighted tab by list id; -1 for another list.
int slvmGlobalIndexTab(int listType)
{
    // The -1 makes loadFixedBar() keep the tab highlighted before instead of jumping to the first
    // one.
    switch (listType) {
    case 101: return 0;
    case 17: return 1;
    case 102: return 2;
    default: return -1;
    }
}

struct SlvmFiveMinuteTab {
    const char16_t* title;
    int listType;
};

// A row's position is the tab index, and both the titles and the list ids are read from here, so
// the two cannot drift apart. Tab 3, for example, asks for list 12.
constexpr SlvmFiveMinuteTab kSlvmFiveMinuteTabs[] = {
    {u"沪深A股", 0}, {u"上证Ａ股", 11}, {u"深证Ａ股", 21}, {u"上证Ｂ股", 12},
    {u"深证Ｂ股", 22}, {u"上证基金", 14}, {u"深证基金", 24}, {u"中小板块", 1},
    {u"创业板", 25}, {u"沪深300", 26}, {u"上证国债", 13}, {u"深证国债", 23},
};

} // namespace

// ----- fixed tables ------------------------------------------------------------------------

int StockListViewController::zf5MinListType(int index)
{
    // An index outside the table gives -1, which scrollToolBarItemClick() takes as "no list to ask
    // for". List id 0 is valid (the first tab), so 0 cannot serve as that mark.
    if (index < 0 || index >= int(std::size(kSlvmFiveMinuteTabs)))
        return -1;
    return kSlvmFiveMinuteTabs[index].listType;
}

const QStringList& StockListViewController::zf5MinTitles()
{
    // Built once on first use and then shared, so the returned reference stays valid for later
    // callers.
    static const QStringList titles = [] {
        QStringList t;
        for (const SlvmFiveMinuteTab& tab : kSlvmFiveMinuteTabs)
            t << QString::fromUtf16(tab.title);
        return t;
    }();
    return titles;
}

// ----- more-menus ---------------------------------------------------------------------------

void StockListViewController::installMoreMenu(int rows, qreal height, const QStringList& items,
                                              const QStringList& icons)
{
    // The callers record the menu kind in m_installedMenu before this check, so the kind is set
    // even when no view exists to carry the menu.
    if (!isViewLoaded())
        return;
    loadMenuItems(rows, kSlvmMenuColumns, height, items, icons);
}

void StockListViewController::loadNormalMenuItem()
{
    m_installedMenu = InstalledMenu::Normal;
    installMoreMenu(2, kSlvmTwoRowMenuHeight, slvmNormalItems(), slvmNormalIcons());
}

void StockListViewController::loadSelfSelMenuItems()
{
    // The four self-selected items come first, which moves the normal items up by four: position 4
    // is normal item 0 and position 11 is normal item 7. Items and icons must be extended in the
    // same order.
    QStringList items = {QStringLiteral("上传自选"), QStringLiteral("下载自选"), QStringLiteral("同步自选"),
                         QStringLiteral("编辑自选")};
    QStringList icons = {QStringLiteral("menu_UploadSelfSel.png"), QStringLiteral("menu_DownLoadSelfSel.png"),
                         QStringLiteral("menu_SynthizeSelfSel.png"), QStringLiteral("menu_EditSelfSel.png")};
    items << slvmNormalItems();
    icons << slvmNormalIcons();
    m_installedMenu = InstalledMenu::SelfSel;
    installMoreMenu(3, kSlvmThreeRowMenuHeight, items, icons);
    // This variant shows the edit button on the strip and has no category bar.
    setIndexBarBtnDispaly(kEditBtnTag);
    if (m_scrolltoolbar)
        m_scrolltoolbar->setHidden(true);
}

void StockListViewController::loadHistoryMenuItems()
{
    QStringList items = {QStringLiteral("清空记录")};
    QStringList icons = {QStringLiteral("menu_ClearData.png")};
    // Drops "最新浏览", which would lead to the list already shown, and puts the clear item in its
    // place. The other seven keep positions 1 to 7, and the total stays at 8 for the two-row menu.
    items << slvmNormalItems().mid(1);
    icons << slvmNormalIcons().mid(1);
    m_installedMenu = InstalledMenu::History;
    installMoreMenu(2, kSlvmTwoRowMenuHeight, items, icons);
    setIndexBarBtnDispaly(kEditBtnTag);
    if (m_scrolltoolbar)
        m_scrolltoolbar->setHidden(true);
}

// ----- set-ups ---------------------------------------------------------------------------------

void StockListViewController::loadConfiguredBar(const QString& listName, int stripTag, int listType)
{
    // Every configured bar goes with the normal more-menu, so this also replaces a self-selected
    // or history menu left by the variant before.
    loadNormalMenuItem();
    setIndexBarBtnDispaly(stripTag);
    m_toolBarArray = m_config.loadToolBarArray(listName);
    if (m_scrolltoolbar) {
        m_scrolltoolbar->setScrollBarItems(m_toolBarArray);
        m_scrolltoolbar->setHidden(false);
        m_scrolltoolbar->setNeedsDisplay();
    }
    // The tab is found from the list id under the same list name that supplied the titles. It must
    // be known before setScrollBarOffset(), which computes the page and the highlight from it.
    m_curSelBarIndex = m_config.getIndexFromStockListConfig(listType, listName);
    setScrollBarOffset();
}

void StockListViewController::loadFixedBar(const QStringList& titles, int highlighted)
{
    loadNormalMenuItem();
    setIndexBarBtnDispaly(kAboutBtnTag);
    m_toolBarArray = titles;
    if (m_scrolltoolbar) {
        m_scrolltoolbar->setScrollBarItems(m_toolBarArray);
        m_scrolltoolbar->setHidden(false);
        m_scrolltoolbar->setNeedsDisplay();
    }
    // A negative index means the list id has no tab here; m_curSelBarIndex then keeps its earlier
    // value, and the bar is scrolled to that.
    if (highlighted >= 0)
        m_curSelBarIndex = highlighted;
    setScrollBarOffset();
}

void StockListViewController::loadZDPHMenu(int listType)
{
    // The ranking bar goes with the edit button; the other configured bars pass the about button's
    // tag.
    loadConfiguredBar(QStringLiteral("zdph"), kEditBtnTag, listType);
}

void StockListViewController::loadSCZSMenu(int listType)
{
    loadConfiguredBar(QStringLiteral("dpzs"), kAboutBtnTag, listType);
}

void StockListViewController::loadZQMenu(int listType)
{
    loadConfiguredBar(QStringLiteral("zq"), kAboutBtnTag, listType);
    // Only the two treasury bond lists (13 Shanghai, 23 Shenzhen) are set on the grid here; for
    // another bond list the grid keeps its kind.
    if ((listType == 23 || listType == 13) && m_listRowView)
        m_listRowView->setListKind(listType);
}

void StockListViewController::loadQQZSMenu(int listType)
{
    loadFixedBar({QStringLiteral("大盘指数"), QStringLiteral("上证重指"), QStringLiteral("全球指数")},
                 slvmGlobalIndexTab(listType));
}

void StockListViewController::loadHKMenu(int listType)
{
    loadConfiguredBar(QStringLiteral("gghq"), kAboutBtnTag, listType);
}

void StockListViewController::loadDDEMenu(int listType)
{
    loadConfiguredBar(QStringLiteral("ddejc"), kAboutBtnTag, listType);
}

void StockListViewController::loadJDTJMenu(int listType)
{
    loadConfiguredBar(QStringLiteral("jdtj"), kAboutBtnTag, listType);
}

void StockListViewController::loadWHSCMenu(int listType)
{
    loadConfiguredBar(QStringLiteral("whsc"), kAboutBtnTag, listType);
}

void StockListViewController::loadZDF5MinMenu(int listType)
{
    // Finds the tab by list id, the reverse of zf5MinListType(): list 25 gives tab 8. An unknown
    // id leaves -1, so the highlight stays where it was.
    int tab = -1;
    for (int i = 0; i < int(std::size(kSlvmFiveMinuteTabs)); ++i) {
        if (kSlvmFiveMinuteTabs[i].listType == listType) {
            tab = i;
            break;
        }
    }
    loadFixedBar(zf5MinTitles(), tab);
}

void StockListViewController::loadZJLXMenu(int listType)
{
    Q_UNUSED(listType);
    // The three periods share list id 105, so the list type cannot tell them apart. The tab comes
    // from the engine's display type instead: 2 gives tab 1, 3 gives tab 2, and other values give
    // tab 0.
    const int display = DataEngine::Instance()->list_dspType;
    loadFixedBar({QStringLiteral("最近1天"), QStringLiteral("最近1周"), QStringLiteral("最近1月")},
                 display == 2 ? 1 : display == 3 ? 2 : 0);
}

void StockListViewController::loadBKJCMenu(int listType)
{
    Q_UNUSED(listType);
    loadNormalMenuItem();
    if (m_scrolltoolbar)
        m_scrolltoolbar->setHidden(true);
}

void StockListViewController::loadSelfSelMenu(int listType)
{
    Q_UNUSED(listType);
    loadSelfSelMenuItems();
}

void StockListViewController::loadHistoryMenu(int listType)
{
    Q_UNUSED(listType);
    loadHistoryMenuItems();
}

void StockListViewController::setIndexBarBtnDispaly(int tag)
{
    // Both buttons are hidden first, so at most one shows afterwards; a tag that is neither of the
    // two leaves both hidden.
    if (m_editBtn)
        m_editBtn->setHidden(true);
    if (m_aboutBtn)
        m_aboutBtn->setHidden(true);
    if (tag == kAboutBtnTag && m_aboutBtn)
        m_aboutBtn->setHidden(false);
    else if (tag == kEditBtnTag && m_editBtn)
        m_editBtn->setHidden(false);
}

void StockListViewController::setScrollBarOffset()
{
    if (!m_scrolltoolbar)
        return;
    // Scrolls by whole pages of three tabs, using integer division. With a strip 219 points wide,
    // tab 7 is on page 7 / 3 = 2, so the offset is 438; tabs 0 to 2 give offset 0.
    const int stripWidth = int(m_scrolltoolbar->getScrollBarFrame().width());
    m_scrolltoolbar->setScrollBarContentsOffset(PointF(qreal(stripWidth * (m_curSelBarIndex / 3)), 0), false);
    m_scrolltoolbar->setHighlightSelectedItem(m_curSelBarIndex);
}

// ----- the category bar ----------------------------------------------------------------------

void StockListViewController::scrollToolBarItemClick(Button* item, int barType)
{
    Q_UNUSED(barType);
    if (!item || !m_listRowView)
        return;
    StockListView* grid = m_listRowView.data();
    DataEngine* engine = DataEngine::Instance();
    // Button tags start at the bar's base tag, so subtracting it gives the tab index. It is taken
    // before the switch below, since some cases rebuild the bar.
    const int index = item->tag() - (m_scrolltoolbar ? m_scrolltoolbar->scrollBarBtnTag() : 0);
    const int menu = menuTypeValue();
    int list = -1;
    int field = 0;
    const auto configured = [&](const char* name) {
        return m_config.getListTypeByIndexFromStockListConfig(index, QString::fromLatin1(name));
    };
    // Column and direction go to the grid first, because setListHeaderState() reads them back from
    // it.
    const auto resortHeader = [&](int sortColumn) {
        grid->setTypeId(sortColumn);
        grid->setDirect(0);
        grid->buildListHeader();
        grid->setListHeaderState(grid->typeId(), grid->direct());
        grid->reloadTitle();
    };
    bool handled = true;
    switch (menu) {
    case 1001:
        list = configured("zdph");
        field = engine->nRankField;
        break;
    case 1003:
    case 1005:
    case 1007:
        list = configured("dpzs");
        // Menu types 1003, 1005 and 1007 share the same tabs and differ only in the field asked
        // for: 233 for 1003, 145 for the others.
        field = menu == 1003 ? kSlvmFieldIndex : kSlvmFieldChange;
        if (list >= 0)
            resortHeader(0);
        break;
    case 1004:
        list = configured("zq");
        field = kSlvmFieldChange;
        if (list >= 0) {
            switchToViewData(1004, list);
            resortHeader(1);
        }
        break;
    case 1008:
        list = configured("gghq");
        field = kSlvmFieldChange;
        break;
    case 1009:
        list = configured("ddejc");
        field = 2177;
        break;
    case 1010:
        list = configured("jdtj");
        field = 1025;
        break;
    case 1011:
        list = configured("whsc");
        field = kSlvmFieldChange;
        break;
    case 1019:
        list = zf5MinListType(index);
        field = 160;
        break;
    case 1028: {
        // Stored before switchToViewData(), because loadZJLXMenu() works out its highlighted tab
        // from this value. Tab 1 stores 2, and loadZJLXMenu() turns 2 back into tab 1.
        if (index >= 0 && index <= 2)
            engine->list_dspType = index + 1;
        switchToViewData(1028, 105);
        // Each period has its own sort column: tab 0 sorts by 17, tab 1 by 18 and tab 2 by 19.
        const int sort = index == 1 ? 18 : index == 2 ? 19 : 17;
        resortHeader(sort);
        grid->setTypeId(sort);
        list = 105;
        field = 5265;
        break;
    }
    default:
        handled = false;
        break;
    }
    // With -1 the grid, the list type and the request are left alone; only the highlight at the
    // end follows the tap.
    if (handled && list != -1) {
        grid->setListKind(list);
        grid->buildListHeader();
        grid->setListHeaderState(grid->typeId(), grid->direct());
        // Rows of another tab must not stay under the new header, while tapping the current tab
        // again keeps them on screen until the answer comes. The comparison needs the old index,
        // so m_curSelBarIndex is updated only at the end.
        if (index != m_curSelBarIndex)
            grid->clearViewData();
        engine->stocklistcount = 0;
        // Kept as the screen's list type so that later code reading listTypeValue() sees the
        // tapped list, not the one the variant was opened with.
        m_listType = QVariant(list);
        const int sort = qint16(grid->typeId());
        const int direction = qint8(grid->direct());
        // These two lists are asked for in larger portions, 50 rows for the history and 100 for
        // the self-selected list, against 10 for the others.
        if (list == StockListView::kListHistory || list == StockListView::kListSelfSel) {
            requestListOf(list, field, sort, direction, 0, list == StockListView::kListHistory ? 50 : 100);
        } else if (list == StockListView::kListImportantIndex) {
            // The important-index request and the list request are sent as one group; each
            // beginGroupPack() needs its endGroupPack() after the last request.
            engine->beginGroupPack();
            engine->requestImportantIndex(0, 10);
            requestListOf(list, field, sort, direction, 0, 10);
            engine->endGroupPack();
        } else {
            requestListOf(list, field, sort, direction, 0, 10);
        }
    }
    m_curSelBarIndex = index;
    if (m_scrolltoolbar)
        m_scrolltoolbar->setHighlightSelectedItem(index);
}

// ----- more-menu items -------------------------------------------------------------------------

void StockListViewController::menuItemClick(CustomMenuView* menu, int index)
{
    // Reacts only to this screen's current more-menu; a null or other menu is ignored and nothing
    // is closed.
    if (!menu || menu != customMenuV())
        return;
    // By the menu on screen, not by the menu type: "清空记录" puts the
    // normal menu back while the variant stays the history list.
    switch (m_installedMenu) {
    case InstalledMenu::SelfSel:
        processSelfListMenu(index);
        break;
    case InstalledMenu::History:
        processHistoryListMenu(index);
        break;
    case InstalledMenu::Normal:
        processNormalMenu(index);
        break;
    }
    removeMenuViewAnimate();
}

void StockListViewController::processNormalMenu(int index)
{
    // value() gives an empty string for an index out of range, which matches no title, so such a
    // tap does nothing.
    processCommonMenuItem(slvmNormalItems().value(index));
}

void StockListViewController::runVariantItem(int menuType, int listType, const QString& title, int sortColumn,
                                             int field, int typeId)
{
    // The menu type and the rebuild mark are set before switchToViewData(), so the variant is due
    // for a rebuild when it runs.
    m_menuType = QVariant(menuType);
    m_resetStatusType = QVariant(1);
    saveCurDistance();
    switchToViewData(menuType, listType);
    titleV()->setTitleText(title, QString());
    if (m_listRowView) {
        // Set after the switch, so that the item's own column and descending-or-ascending flag are
        // what applyVariantHeader() reads from the grid.
        m_listRowView->setTypeId(sortColumn);
        m_listRowView->setDirect(0);
        applyVariantHeader(sortColumn);
    }
    // sortColumn marks the header while typeId goes into the request; they are separate because
    // they can differ, as for "港股行情" with 1 and 0. The list starts again at row 0.
    requestListOf(listType, field, typeId, 0, 0, 10);
}

void StockListViewController::applyVariantHeader(int sortColumn)
{
    Q_UNUSED(sortColumn);
    StockListView* grid = m_listRowView.data();
    if (!grid)
        return;
    // The header takes its sort mark from the grid, not from the parameter, so the caller must
    // have set the grid's column and direction already.
    grid->buildListHeader();
    grid->setListHeaderState(grid->typeId(), grid->direct());
    grid->reloadTitle();
}

void StockListViewController::processCommonMenuItem(const QString& title)
{
    QnvViewControllerMgr* manager = QnvViewControllerMgr::Instance();
    // Dispatches by title, not position, because the same item sits at different positions in the
    // menus: "板块监测" is 1 in the normal menu and 5 in the self-selected one.
    if (title == u"最新浏览") {
        runVariantItem(1026, StockListView::kListHistory, title, 0, DataEngine::Instance()->nHistoryField, 0);
    } else if (title == u"板块监测") {
        runVariantItem(1002, 105, title, 1, kSlvmFieldChange, 1);
    } else if (title == u"5分钟涨幅") {
        runVariantItem(1019, 0, title, 25, 160, 25);
    } else if (title == u"股指/期货") {
        // Futures and funds are not variants of this screen, so the manager first goes back to its
        // root view, without animation, and then jumps.
        manager->popToRootView(false);
        jumpToFutures();
    } else if (title == u"基金") {
        manager->popToRootView(false);
        jumpToOpenFund();
    } else if (title == u"外汇市场") {
        runVariantItem(1011, 109, title, 1, kSlvmFieldChange, 1);
    } else if (title == u"港股行情") {
        runVariantItem(1008, 30, title, 1, kSlvmFieldChange, 0);
    } else if (title == u"债券") {
        runVariantItem(1004, 13, title, 1, kSlvmFieldChange, 1);
    }
}

void StockListViewController::processHistoryListMenu(int index)
{
    // Every item of the history menu puts the normal menu back.
    loadNormalMenuItem();
    if (index == 0) {
        // The list is emptied before historyListChanged(), so whatever that call does works on the
        // empty list; the grid's rows are then cleared without a new request.
        DataEngine::Instance()->historystocklist.clear();
        DataEngine::Instance()->historyListChanged();
        if (m_listRowView)
            m_listRowView->clearViewData();
        return;
    }
    // Rebuilds the same order as loadHistoryMenuItems() so that the index still fits: index 1 is
    // "板块监测". The two must be changed together.
    QStringList items = {QStringLiteral("清空记录")};
    items << slvmNormalItems().mid(1);
    processCommonMenuItem(items.value(index));
}

// ----- strip and bottom bar ---------------------------------------------------------------------

void StockListViewController::btnAction(int tag)
{
    if (tag == kEditBtnTag) {
        const int menu = menuTypeValue();
        // The setting type picks whose columns are edited: 0 for the ranking, 1 for the
        // self-selected list and 2 for every other variant, the history included.
        const int settingType = menu == 1001 ? 0 : menu == 1025 ? 1 : 2;
        if (openFieldsSetting)
            openFieldsSetting(settingType);
        else
            pushColumnEditor(*this, settingType);
    } else if (tag == kAboutBtnTag) {
        FunctionRouter::Instance().jumpToBrowser(*this, 13);
    }
}

void StockListViewController::doChangeRankView()
{
    saveCurDistance();
    // Both numbers are compared, because a category tab can leave menu type 1001 on another list;
    // the button then returns to list 0. When the ranking is already at list 0, the grid's sort
    // state is left alone.
    if (!(menuTypeValue() == 1001 && listTypeValue() == 0)) {
        m_resetStatusType = QVariant(1);
        switchToViewData(1001, 0);
        if (m_listRowView) {
            m_listRowView->setTypeId(1);
            m_listRowView->setDirect(0);
            m_listRowView->reset();
            m_listRowView->buildListHeader();
            m_listRowView->setListHeaderState(1, 0);
        }
        showTitle(QStringLiteral("涨跌排行"));
        if (m_listRowView)
            m_listRowView->reloadTitle();
    }
    loadNormalMenuItem();
    // Sent whether or not the variant changed, so tapping the button again refreshes the first ten
    // rows, by column 1.
    requestListOf(0, DataEngine::Instance()->nRankField, 1, 0, 0, 10);
}

void StockListViewController::doChangeSelfSelView()
{
    saveCurDistance();
    // The menu type alone decides here; when 1025 is already set up, the tap only reinstalls the
    // menu and asks for the list again.
    if (menuTypeValue() != 1025) {
        m_resetStatusType = QVariant(1);
        switchToViewData(1025, StockListView::kListSelfSel);
        if (m_listRowView) {
            m_listRowView->setTypeId(0);
            m_listRowView->setDirect(0);
            m_listRowView->reset();
            m_listRowView->buildListHeader();
            m_listRowView->setListHeaderState(0, 0);
        }
        showTitle(QStringLiteral("我的自选"));
        if (m_listRowView)
            m_listRowView->reloadTitle();
    }
    // Also shows the edit button and hides the category bar, through loadSelfSelMenuItems().
    loadSelfSelMenu(listTypeValue());
    requestListOf(StockListView::kListSelfSel, DataEngine::Instance()->nSelfSelField, 0, 0, 0, 100);
}

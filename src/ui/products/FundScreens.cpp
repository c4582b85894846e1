/*
 * Builds the fund screens: a list that switches between open and money funds, a five-page screen
 * for one open fund, and a single overview page for a money fund. They share the fund code, name,
 * list index and kept answers in DataEngine. A tap in the list stores the open fund there before
 * pushing its screen, and the response methods later copy the answers into the views. The
 * five-page screen redraws from a kept answer when it has one and asks the server otherwise, so
 * kept answers have to be dropped when the fund changes or the screen is left.
 */
#include "ui/products/FundScreens.h"

#include "ui/home/ScreenStrips.h"
#include "ui/shell/Palette.h"

#include "market/engine/DataEngine.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/UiColor.h"
#include "ui/features/OpenFundMinuteView.h"
#include "ui/features/OpenFundViews.h"
#include "ui/shell/IMarketScreenManager.h"
#include "ui/shell/TitleView.h"
#include "ui/widgets/ScrollViewToolBar.h"

namespace {

constexpr qreal kFundKindBar = 31;

// The fund code as the requests take it: UTF-8 of at most 127 bytes.
QString fundRequestCode(const QString& code)
{
    // The limit counts bytes, not characters, so the cut can fall inside a character. Of 43
    // three-byte characters (129 bytes), 127 bytes hold 42 whole ones and one stray byte. Decoding
    // turns the stray byte into a replacement character, which is then removed, leaving 42.
    QByteArray bytes = code.toUtf8();
    if (bytes.size() > 127) {
        bytes.truncate(127);
        return QString::fromUtf8(bytes).remove(QChar::ReplacementCharacter);
    }
    return code;
}

// The overview keeps its origin and takes the size its text needs; so does
// its scroller's content.
void fitFundOverview(OpenFundDetailView* overview, ScrollView* scroller)
{
    if (!overview || !scroller)
        return;
    // Read once, so that the scroller's content and the overview's frame get the same size.
    const RectF need = overview->getRealRect();
    scroller->setContentSize(need.size());
    const RectF f = overview->frame();
    overview->setFrame(RectF(f.x(), f.y(), need.width(), need.height()));
}

void showFundTitle(ViewBaseController* screen)
{
    const DataEngine* e = DataEngine::Instance();
    // The title shows the code without its first two characters, while requests send them too. If
    // the code or name is empty, the title stays as it was.
    if (!e->openfund_code.isEmpty() && !e->openfund_name.isEmpty() && screen->titleV())
        screen->titleV()->setTitleText(e->openfund_name, e->openfund_code.mid(2));
}

} // namespace

// ===== the fund list =============================================================================

OpenFundStockViewController::OpenFundStockViewController() = default;

// Stacks the grid, kind bar, index strip and bottom bar from top to bottom.
void OpenFundStockViewController::loadSelfView()
{
    const RectF frame = Screen::main().applicationFrame();
    const qreal w = frame.width(), h = frame.height();
    View* root = coverRoot(frame, palette::kScreenBackground);
    // The grid takes the height the fixed bars leave. Grid, kind bar and strip together end at h -
    // kNavBarHeight - kToolbarHeight, where the bottom bar begins, so a new band has to be
    // subtracted here as well.
    const qreal gridHeight = h - kNavBarHeight - kFundKindBar - kToolbarHeight - kStripHeight;
    m_listRowView = new OpenFundStockView(RectF(0, 0, w, gridHeight), this);
    m_listRowView->attachOperation(this);
    root->addSubview(m_listRowView);
    setBView(m_listRowView);
    m_scrolltoolbar = ScrollViewToolBar::addListBar(root, RectF(0, gridHeight, w, kFundKindBar), this, this);
    // The order matters: position 0 is open funds and 1 is money funds, both in the highlight set
    // by loadViewData and in the tags read by scrollToolBarItemClick.
    m_scrolltoolbar->setScrollBarItems({QStringLiteral("开放基金"), QStringLiteral("货币基金")});
    ScreenStrips::addIndexStrip(root, this, gridHeight + kFundKindBar, w, 30);
    loadBottomBar(root, h - kNavBarHeight - kToolbarHeight, w);
    showTitle(QStringLiteral("基金"));
}

void OpenFundStockViewController::viewWillAppear(bool animated)
{
    ViewBaseController::viewWillAppear(animated);
    if (!m_listRowView)
        return;
    // Rebuilds the current kind. Unless a reset is pending, the sort field and direction chosen
    // before stay in force.
    loadViewData(m_menuType);
    showNavRightBtn();
}

// Sets the grid up for one kind and draws what is already held; it sends no request. Callers that
// need new rows follow it with processRefresh.
void OpenFundStockViewController::loadViewData(int kind)
{
    if (!m_listRowView)
        return;
    m_listRowView->setViewType(kind);
    // The starting sort field is 2 for money funds and 9 for open funds, the same values
    // processRefresh uses for a first request.
    int sortField = 2;
    if (kind == OpenFundStockView::kOpenFunds) {
        m_scrolltoolbar->setHighlightSelectedItem(0);
        sortField = 9;
    } else if (kind == OpenFundStockView::kMoneyFunds) {
        m_scrolltoolbar->setHighlightSelectedItem(1);
    }
    // A one-time flag set when the user switches kind. It is cleared here so that later calls,
    // such as a return to the screen, keep the user's sort.
    if (m_resetStatusType == 1) {
        m_listRowView->clearAndReset();
        m_listRowView->setTypeId(sortField);
        m_listRowView->setDirect(0);
        m_resetStatusType = 0;
    }
    m_listRowView->setcolcount();
    // Built before the sort state is set, so the state is applied to the new header and not to the
    // one it replaces.
    m_listRowView->buildListHeader();
    m_listRowView->setListHeaderState(m_listRowView->typeId(), m_listRowView->direct());
    m_listRowView->reloadTitle();
    m_listRowView->reloadContents();
    if (titleV())
        titleV()->setTitleText(m_listRowView->getTitle(), QString());
}

void OpenFundStockViewController::scrollToolBarItemClick(Button* item, int barType)
{
    Q_UNUSED(barType);
    if (!item)
        return;
    // The bar numbers its buttons from a base tag, so the difference is the button's position: 0
    // or 1. Other values are ignored.
    const int tag = item->tag() - m_scrolltoolbar->scrollBarBtnTag();
    if (tag != 0 && tag != 1)
        return;
    m_menuType = tag == 0 ? OpenFundStockView::kOpenFunds : OpenFundStockView::kMoneyFunds;
    // Has to be set before loadViewData, which acts on it. processRefresh comes last because it
    // reads the sort field, direction and position from the grid after the reset.
    m_resetStatusType = 1;
    loadViewData(m_menuType);
    processRefresh(false);
}

// Asks the server on each call, whether forced or not.
void OpenFundStockViewController::processRefresh(bool force)
{
    Q_UNUSED(force);
    DataEngine* e = DataEngine::Instance();
    OpenFundStockView* grid = m_listRowView;
    if (grid && m_menuType == OpenFundStockView::kOpenFunds) {
        // With a list already held, the request repeats the grid's own sort and position. Without
        // one it asks for the first 10 rows by field 9 in direction 0.
        if (e->openfundstocklist)
            e->requestOpenFundList(quint8(grid->typeId()), char(grid->direct()), quint16(grid->pos()),
                                   quint16(grid->num()));
        else
            e->requestOpenFundList(9, 0, 0, 10);
    } else if (grid && m_menuType == OpenFundStockView::kMoneyFunds) {
        // The same rule for money funds, with field 2 as the starting sort.
        if (e->openfundmoneylist)
            e->requestOpenFundMoneyList(quint8(grid->typeId()), char(grid->direct()), quint16(grid->pos()),
                                        quint16(grid->num()));
        else
            e->requestOpenFundMoneyList(2, 0, 0, 10);
    }
    saveCurDistance();
}

void OpenFundStockViewController::onClicked(View* view, const QVariant& userdata)
{
    Q_UNUSED(view);
    removeMenuView();
    // A QVariant holding some other type yields a null pointer, which the next test rejects.
    const ItemRowPtr row = userdata.value<ItemRowPtr>();
    if (!row || row->code.isEmpty())
        return;
    const QString code = fundRequestCode(row->code);
    DataEngine* e = DataEngine::Instance();
    NavigationController* navigation = navigationController();
    if (m_menuType == OpenFundStockView::kOpenFunds) {
        // This row id is later used as an index into openfundstocklist by InfoBarBtnClick and
        // responseOpenFundTrend. It and the code and name are stored before the push because the
        // new screen takes its title and requests from them.
        e->stockfunc_curIndex = row->rowId;
        e->openfund_code = row->code;
        e->openfund_name = row->name;
        if (navigation)
            navigation->pushViewController(new OpenFundMinuteViewController(), true);
        // The two requests for the chart page go out between the begin and end calls, so each
        // begin needs its end on the same path.
        e->beginGroupPack();
        e->requestOpenFundInfo(code);
        e->requestOpenFundTrend(code);
        e->endGroupPack();
    } else if (m_menuType == OpenFundStockView::kMoneyFunds) {
        if (navigation)
            navigation->pushViewController(new OpenFundDetailViewController(), true);
        // A money fund leaves openfund_code and the list index alone; its screen needs only the
        // answer to this one request.
        e->requestOpenFundDetail(code);
    }
}

void OpenFundStockViewController::menuItemClick(CustomMenuView* menu, int index)
{
    if (!menu || menu != customMenuV())
        return;
    // Refresh is handled here and does not reach the base class. Other entries are passed on, and
    // the menu is removed either way.
    if (index == 4) {
        processRefresh(true);
        removeMenuViewAnimate();
        return;
    }
    ViewBaseController::menuItemClick(menu, index);
    removeMenuViewAnimate();
}

void OpenFundStockViewController::removeSelfView()
{
    removeMenuView();
    if (m_listRowView) {
        m_listRowView->reset();
        m_listRowView->clearViewData();
    }
    // With the lists dropped, the next processRefresh falls back to the first-page request for
    // either kind.
    DataEngine* e = DataEngine::Instance();
    e->openfundstocklist.reset();
    e->openfundmoneylist.reset();
}

// ===== the detail container ======================================================================

OpenFundTableHostController::OpenFundTableHostController(Kind kind)
{
    // Wraps one table in a controller of its own, so that it can be placed as a page of the
    // five-page screen.
    const RectF frame = Screen::main().applicationFrame();
    // The subtracted parts are the bars, the 44 of the tab bar, the 7 of the page dots and 2 more,
    // so a table is 2 lower than the page area worked out in loadSelfView.
    const RectF rect(0, 0, frame.width(),
                     frame.height() - kNavBarHeight - 44 - kToolbarHeight - kStripHeight - 7 - 2);
    switch (kind) {
    case HolderStock:
        m_table = new OpenFundHolderStockView(rect, this);
        setTitle(QStringLiteral("持股信息"));
        break;
    case Shares:
        m_table = new OpenFundSharesView(rect, this);
        setTitle(QStringLiteral("份额变动"));
        break;
    // Covers Struct and any other value, so m_table is set on every path before it is used below.
    default:
        m_table = new OpenFundStructView(rect, this);
        setTitle(QStringLiteral("持股人结构"));
        break;
    }
    m_table->attachOperation(this);
    view()->setFrame(rect);
    view()->addSubview(m_table);
    setBView(m_table);
}

namespace {

// Ties together what the tab bar and the menu show for one page.
struct FundPage {
    const char16_t* caption;
    const char* tabImage;
    const char* menuIcon;
};

// The position is the page number used throughout: 0 is the chart, 1 the overview, and 2 to 4 the
// three tables. Reordering entries would also need changes in table(), processRefresh and the
// layout in loadSelfView.
const FundPage kFundPages[OpenFundMinuteViewController::kPages] = {
    {u"走势", "mline.png", "menu_JZZS.png"},   {u"概况", "Overview.png", "menu_JBGK.png"},
    {u"持股", "Hodings.png", "menu_CGLB.png"}, {u"份额", "Share.png", "menu_FEBD.png"},
    {u"结构", "Structure.png", "menu_CGRJG.png"},
};

} // namespace

OpenFundMinuteViewController::OpenFundMinuteViewController()
{
    // Made in the constructor without items; loadSelfView fills it and puts it on the screen.
    auto* tabs = new TabBar(RectF(0, 0, Screen::main().applicationFrame().width(), 44));
    tabs->setDelegate(this);
    setMToolbar(tabs);
}

OpenFundMinuteViewController::~OpenFundMinuteViewController()
{
    // The hosts come from plain new in loadSelfView and are deleted here. The loop variable is a
    // reference to the array slot, so the null is stored in m_hosts and table() returns null from
    // then on.
    for (OpenFundTableHostController*& host : m_hosts) {
        delete host;
        host = nullptr;
    }
}

OpenFundTableView* OpenFundMinuteViewController::table(int page) const
{
    // Pages 2 to 4 map to hosts 0 to 2. For the chart, the overview or a host not yet made the
    // result is null, so callers test it.
    return page >= 2 && page <= 4 && m_hosts[page - 2] ? m_hosts[page - 2]->table() : nullptr;
}

void OpenFundMinuteViewController::loadSelfView()
{
    const RectF frame = Screen::main().applicationFrame();
    const qreal w = frame.width(), h = frame.height();
    View* root = coverRoot(frame, palette::kScreenBackground);
    if (TabBar* tabs = mToolbar()) {
        // Tags run from 1 to kPages, one above the page number; didSelectItem takes the one off
        // again.
        for (int i = 0; i < kPages; ++i)
            m_tabs.append(new TabBarItem(QString::fromUtf16(kFundPages[i].caption),
                                         Image::named(QString::fromLatin1(kFundPages[i].tabImage)), i + 1));
        tabs->setItems(m_tabs);
        tabs->setSelectedItem(m_tabs.first());
        root->addSubview(tabs);
    }
    // What is left after the tabs above (44) and the page dots (7), strip and bars below. The same
    // numbers place the dots at 44 + areaHeight and the strip 7 further down.
    const qreal areaHeight = h - 44 - kNavBarHeight - kToolbarHeight - kStripHeight - 7;
    m_mScrollView = new ScrollView(RectF(0, 44, w, areaHeight));
    // One screen width per page: at a width of 320 the content is 1600 wide, and page n starts at
    // n * 320.
    m_mScrollView->setContentSize(SizeF(kPages * w, areaHeight));
    m_mScrollView->setPagingEnabled(true);
    m_mScrollView->setDelegate(this);
    root->addSubview(m_mScrollView);
    m_minInfoBar = new FundMinuteInfoBarEx(RectF(0, 0, w, 35), this);
    m_minInfoBar->attach(this);
    m_minInfoBar->setLabel1NameText(QStringLiteral("累计:"));
    m_minInfoBar->setLabel2NameText(QStringLiteral("涨幅:"));
    m_mScrollView->addSubview(m_minInfoBar);
    m_minuteView = new OpenFundMinuteView(RectF(0, 35, w, areaHeight - 35), this);
    m_mScrollView->addSubview(m_minuteView);
    setBView(m_minuteView);
    // Page 1 has a scroller of its own, since the overview text can be taller than the page;
    // sizeOverview sets its content size.
    m_detailScrollView = new ScrollView(RectF(w, 0, w, areaHeight));
    m_detailview = new OpenFundDetailView(RectF(0, 0, w, areaHeight), this);
    m_detailScrollView->addSubview(m_detailview);
    m_mScrollView->addSubview(m_detailScrollView);
    const OpenFundTableHostController::Kind kinds[] = {OpenFundTableHostController::HolderStock,
                                                       OpenFundTableHostController::Shares,
                                                       OpenFundTableHostController::Struct};
    for (int i = 0; i < 3; ++i) {
        m_hosts[i] = new OpenFundTableHostController(kinds[i]);
        View* page = m_hosts[i]->view();
        // The tables start at page 2, so host 0 goes to 2 * w. The height set by the host's
        // constructor is kept.
        page->setFrame(RectF((i + 2) * w, 0, w, page->frame().height()));
        m_mScrollView->addSubview(page);
    }
    m_pageControl = new PageControl(RectF(0, 44 + areaHeight, w, 7));
    m_pageControl->setNumberOfPages(kPages);
    m_pageControl->setCurrentPage(0);
    // The dots only display the current page; pages change through the tabs, the menu or a swipe.
    m_pageControl->setUserInteractionEnabled(false);
    root->addSubview(m_pageControl);
    ScreenStrips::addIndexStrip(root, this, 44 + areaHeight + 7, w, 30);
    loadBottomBar(root, h - kNavBarHeight - kToolbarHeight, w, false);
    setTitle(QStringLiteral("走势"));
    QStringList captions;
    QStringList icons;
    for (const FundPage& page : kFundPages) {
        captions.append(QString::fromUtf16(page.caption));
        icons.append(QString::fromLatin1(page.menuIcon));
    }
    loadMenuItems(1, kPages, 60, captions, icons);
}

void OpenFundMinuteViewController::viewWillAppear(bool animated)
{
    ViewBaseController::viewWillAppear(animated);
    showFundTitle(this);
    showNavRightBtn();
}

void OpenFundMinuteViewController::showSelfView()
{
    selectTab(m_curPage);
}

// Updates the marks alone. It neither scrolls nor requests, and m_curPage stays unchanged, so
// callers set the page themselves.
void OpenFundMinuteViewController::selectTab(int page)
{
    if (TabBar* tabs = mToolbar(); tabs && page >= 0 && page < m_tabs.size())
        tabs->setSelectedItem(m_tabs.at(page));
    if (m_pageControl)
        m_pageControl->setCurrentPage(page);
}

// Works on the current page only. Unless forced, an answer already held is redrawn and no request
// is sent, which makes moving between visited pages cheap.
void OpenFundMinuteViewController::processRefresh(bool force)
{
    DataEngine* e = DataEngine::Instance();
    if (e->openfund_code.isEmpty())
        return;
    const QString code = fundRequestCode(e->openfund_code);
    switch (m_curPage) {
    case 0:
        // The chart needs both answers; if either is missing, both are requested again.
        if (e->openfund_static && e->openfundtrendlist && !force) {
            if (m_minuteView)
                m_minuteView->setNeedsDisplay();
        } else {
            e->beginGroupPack();
            e->requestOpenFundInfo(code);
            e->requestOpenFundTrend(code);
            e->endGroupPack();
        }
        break;
    case 1:
        // Tests for a null string, not an empty one: an answer with no text still counts as held
        // and is not asked for again.
        if (!e->openfunddetail.isNull() && !force) {
            if (m_detailview)
                m_detailview->setNeedsDisplay();
        } else {
            e->requestOpenFundDetail(code);
        }
        break;
    case 2:
    case 3:
    case 4: {
        // Each table page has its own optional in the engine, and only a set one counts as held,
        // even if its list is empty.
        const bool present = m_curPage == 2 ? e->openfundholdlist.has_value()
                                            : (m_curPage == 3 ? e->openfundshareslist.has_value()
                                                              : e->openfundstructlist.has_value());
        if (present && !force) {
            if (OpenFundTableView* t = table(m_curPage))
                t->reloadContents();
        } else if (m_curPage == 2) {
            e->requestOpenFundHolderStock(code);
        } else if (m_curPage == 3) {
            e->requestOpenFundShares(code);
        } else {
            e->requestOpenFundStruct(code);
        }
        break;
    }
    default:
        break;
    }
}

void OpenFundMinuteViewController::didBecomeActive()
{
    // The kept answers may be out of date after a time in the background, hence the forced
    // request.
    if (isviewupdate())
        processRefresh(true);
}

void OpenFundMinuteViewController::showPage(int page, bool animated)
{
    // Page and tag change before the scroll starts. If scrollViewDidEndDecelerating then runs for
    // this scroll, it finds the page already current and does nothing more.
    m_curPage = page;
    m_curBtnTag = page + 1;
    if (m_mScrollView)
        m_mScrollView->setContentOffset(PointF(page * m_mScrollView->frame().width(), 0), animated);
}

void OpenFundMinuteViewController::didSelectItem(TabBar& bar, TabBarItem& item)
{
    Q_UNUSED(bar);
    const DataEngine* e = DataEngine::Instance();
    // Tabs do not respond until the fund's basic data has arrived with a code.
    if (!e->openfund_static || e->openfund_static->code.isEmpty())
        return;
    const int tag = item.tag();
    if (tag < 1 || tag > kPages)
        return;
    // Tapping the current tab does not scroll, but processRefresh below still runs for it.
    if (tag != m_curBtnTag)
        showPage(tag - 1, true);
    processRefresh(false);
    if (m_pageControl)
        m_pageControl->setCurrentPage(m_curPage);
}

void OpenFundMinuteViewController::scrollViewDidEndDecelerating(ScrollView& view)
{
    // The overview's own scroller must not count as a page change, and a zero width would break
    // the division below.
    if (&view != m_mScrollView || view.frame().width() <= 0)
        return;
    // The cast drops the fraction: at a width of 320, an offset of 640 is page 2 and 639 is still
    // page 1.
    const int page = int(view.contentOffset().x() / view.frame().width());
    if (page < 0 || page >= kPages || DataEngine::Instance()->openfund_code.isEmpty())
        return;
    if (page != m_curPage) {
        m_curBtnTag = page + 1;
        m_curPage = page;
        // A swipe has already moved the content, so only the marks need to follow; calling
        // showPage would scroll again.
        selectTab(page);
        processRefresh(false);
    }
}

void OpenFundMinuteViewController::menuItemClick(CustomMenuView* menu, int index)
{
    if (!menu || menu != customMenuV() || DataEngine::Instance()->openfund_code.isEmpty())
        return;
    // Entries outside the page range leave the page as it is, and the current one is refreshed.
    if (index >= 0 && index < kPages)
        showPage(index, true);
    processRefresh(false);
    selectTab(m_curPage);
    removeMenuViewAnimate();
}

void OpenFundMinuteViewController::InfoBarBtnClick(Button* button)
{
    DataEngine* e = DataEngine::Instance();
    if (!button || !e->openfundstocklist || e->openfundstocklist->isEmpty())
        return;
    QList<OpenFundList_Stock>& funds = *e->openfundstocklist;
    const int count = int(funds.size());
    // The stored index is checked against the list as it is now, which may be shorter than when
    // the row was tapped.
    const int c = e->stockfunc_curIndex;
    if (c < 0 || c >= count)
        return;
    // Steps through the list in a ring. With 3 funds, next from index 2 goes to 0 and previous
    // from 0 goes to 2. In a list of one fund the result equals c and nothing happens.
    int n = c;
    if (button->tag() == MinuteInfoBarEx::kPageDownTag)
        n = c + 1 >= count ? 0 : c + 1;
    else if (button->tag() == MinuteInfoBarEx::kPageUpTag)
        n = c == 0 ? count - 1 : c - 1;
    else
        return;
    if (n == c)
        return;
    // Index, code and name change together, before the title is redrawn and the requests go out,
    // because later refreshes and responseOpenFundTrend read them from the engine.
    e->stockfunc_curIndex = n;
    e->openfund_code = funds[n].getCodeString();
    e->openfund_name = funds[n].getNameString();
    showFundTitle(this);
    // The other pages belong to the fund left behind: drop them so that a
    // visit asks for the new fund's instead of showing the old figures.
    dropTablePages();
    if (m_minInfoBar)
        m_minInfoBar->clearViewData();
    if (m_minuteView)
        m_minuteView->clearAndReset();
    const QString code = fundRequestCode(funds[n].getCodeString());
    // Requested directly and not through processRefresh(false): dropTablePages leaves
    // openfund_static and openfundtrendlist in place, and the unforced path would take the former
    // fund's data as held.
    e->beginGroupPack();
    e->requestOpenFundInfo(code);
    e->requestOpenFundTrend(code);
    e->endGroupPack();
}

// The trend answer is only the trigger. The figures in the bar come from the fund's entry in the
// list, found by the stored index, so without the list the bar stays as it is.
void OpenFundMinuteViewController::responseOpenFundTrend()
{
    DataEngine* e = DataEngine::Instance();
    if (!m_minInfoBar || !e->openfundstocklist)
        return;
    const int c = e->stockfunc_curIndex;
    if (c < 0 || c >= e->openfundstocklist->size())
        return;
    OpenFundList_Stock& fund = (*e->openfundstocklist)[c];
    m_minInfoBar->setPriceBGImage(Image());
    m_minInfoBar->setPriceVal(fund.getValueString());
    m_minInfoBar->setLabel1ValText(fund.getlastValueString());
    m_minInfoBar->setLabel1ValTextColor(toQColor(fund.getlastValueColor()));
    m_minInfoBar->setLabel2ValText(fund.getZFString());
    m_minInfoBar->setLabel2ValTextColor(toQColor(fund.getZFColor()));
}

void OpenFundMinuteViewController::sizeOverview()
{
    fitFundOverview(m_detailview, m_detailScrollView);
}

void OpenFundMinuteViewController::responseOpenFundDetail()
{
    // Sized only while the screen is taking updates.
    if (isviewupdate())
        sizeOverview();
}

void OpenFundMinuteViewController::responseNoData()
{
    // Only the overview page shows a no-data state; on the other pages the message has no effect.
    if (isviewupdate() && m_curPage == 1 && m_detailview) {
        m_detailview->setIsnodata(true);
        m_detailview->setNeedsDisplay();
    }
}

void OpenFundMinuteViewController::removeSelfView()
{
    // Page, tag and scroll offset go back to the start together, so that the next showing begins
    // at the chart with all three in agreement.
    m_curPage = 0;
    m_curBtnTag = 1;
    if (m_mScrollView)
        m_mScrollView->setContentOffset(PointF(0, 0), false);
    if (m_minInfoBar)
        m_minInfoBar->clearViewData();
    if (m_minuteView) {
        m_minuteView->reset();
        m_minuteView->setNeedsDisplay();
    }
    dropTablePages();
    removeMenuView();
}

// Clears the overview and the three tables along with their kept answers. Both are needed: views
// alone would be refilled from the engine, and answers alone would leave old rows on display.
void OpenFundMinuteViewController::dropTablePages()
{
    for (int page = 2; page <= 4; ++page) {
        if (OpenFundTableView* t = table(page)) {
            t->reset();
            t->clearViewData();
        }
    }
    if (m_detailview)
        m_detailview->clearViewData();
    DataEngine* e = DataEngine::Instance();
    e->openfundholdlist.reset();
    e->openfundshareslist.reset();
    e->openfundstructlist.reset();
    // Has to be a null string, because processRefresh uses isNull() to decide whether the overview
    // must be requested.
    e->openfunddetail = QString();
}

// ===== the overview screen =======================================================================

OpenFundDetailViewController::OpenFundDetailViewController() = default;

void OpenFundDetailViewController::loadSelfView()
{
    View* root = view();
    const RectF frame = Screen::main().applicationFrame();
    root->setFrame(RectF(0, 0, frame.width(), frame.height() - kNavBarHeight));
    root->setBackgroundColor(palette::kScreenBackground);
    // Scroller and overview both start at the size of the screen. When the text arrives,
    // responseOpenFundDetail changes the overview and the scroll range to fit it.
    m_scrollview = new ScrollView(root->bounds());
    m_detailview = new OpenFundDetailView(root->bounds(), this);
    m_scrollview->addSubview(m_detailview);
    root->addSubview(m_scrollview);
    setBView(m_detailview);
    showTitle(QStringLiteral("基金概述"));
    showNavRightBtn();
}

void OpenFundDetailViewController::showSelfView()
{
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false);
}

void OpenFundDetailViewController::responseOpenFundDetail()
{
    // No check of the update state here, unlike the five-page screen; fitFundOverview itself
    // returns if a view is missing.
    fitFundOverview(m_detailview, m_scrollview);
}

void OpenFundDetailViewController::removeSelfView()
{
    if (m_detailview)
        m_detailview->clearViewData();
    // The overview text is shared with the five-page screen, which would otherwise treat this
    // fund's text as its own.
    DataEngine::Instance()->openfunddetail = QString();
}

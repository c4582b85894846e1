// StkDetailInfoViewController: paging between the securities of the list
// the security came from, and the landscape container.

#include "ui/detail/StkDetailInfoViewController.h"

#include "market/engine/DataEngine.h"
#include "market/model/IndexGXItem.h"
#include "market/model/ProductListItem.h"
#include "market/model/SPoolPoolInfo.h"
#include "market/model/SPoolStockList.h"
#include "market/model/StockList.h"
#include "platform/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Toolbar.h"
#include "ui/charts/IndexBarView.h"
#include "ui/detail/DetailTables.h"
#include "ui/detail/KLineControllers.h"
#include "ui/detail/Level2MinViewController.h"
#include "ui/detail/MinuteHorizontalViewController.h"
#include "ui/home/QnvViewControllerMgr.h"
#include "ui/home/ScreenStrips.h"
#include "ui/shell/SubviewSlot.h"
#include "ui/shell/TitleView.h"
#include "ui/widgets/HorizontalViewNavToolBar.h"

namespace {

// Common form for a row of any source list. The type goes on to the engine's stk_type and to the
// refresh calls; an empty code or name makes changePage stop before it touches the shown security.
struct PagingRow {
    QString code;
    QString name;
    int type = 0;
};

// The source list of stk_curType: its row count, the engine's row index
// field and the row reader; count -1 when the source has none.
struct PagingSource {
    int count = -1;
    // Points at the engine's own field, so writing through it moves the selection of the source
    // list itself.
    int* index = nullptr;
    std::function<PagingRow(int)> row;
};

// The row reader keeps a reference to the list and copies nothing, so a source must be used up
// before the engine's list can change. changePage builds one for each press and drops it on
// return.
template <typename List>
PagingSource pagingStockList(const List& list, int* index)
{
    return {int(list.size()), index, [&list](int i) {
                const auto& r = list.at(i);
                return PagingRow{r.getStockCodeString(), r.getStockNameString(), r.nType};
            }};
}

// The rows of a stock-pool answer (its stocks or its pools), read from the
// answer the engine holds when asked; none before the first answer.
template <typename Answer>
PagingSource pagingPoolAnswer(const std::unique_ptr<Answer>& answer, int* index)
{
    // The empty source has count -1, no index and an empty row function. Calling that function
    // would throw, so callers have to test the count first, as changePage does.
    if (!answer)
        return {};
    return {int(answer->listItems.size()), index, [&answer](int i) {
                const auto& r = answer->listItems.at(i);
                return PagingRow{r.getCodeString(), r.getNameString(), r.nType};
            }};
}

// Chooses list, index field and row reader together, because the index only means something for
// its own list. Some fields are shared: types 0, 2, 3, 10 and 11 all step stk_curIndex, and 4 and
// 5 both step stk_selfSelIndex.
PagingSource pagingSourceOf(DataEngine* e, const QList<OptionList>& options)
{
    switch (e->stk_curType) {
    case 0:
    case 3:
        return pagingStockList(e->stocklistlist, &e->stk_curIndex);
    case 1:
        return {int(e->indexgxlist.size()), &e->stk_indexGXIndex, [e](int i) {
                    const IndexGXItem& r = e->indexgxlist.at(i);
                    // The type is fixed at -1 here and not read from the item, so these rows never
                    // meet the type 0 rule in changePage.
                    return PagingRow{r.getCodeString(), r.getNameString(), -1};
                }};
    case 2:
        return pagingStockList(e->planklist, &e->stk_curIndex);
    case 4:
        return pagingStockList(e->responseselfsellist, &e->stk_selfSelIndex);
    case 5:
        return pagingStockList(e->responsehistorylist, &e->stk_selfSelIndex);
    case 6:
        return pagingPoolAnswer(e->spStockList, &e->stk_indexStockPool);
    case 7:
        return pagingPoolAnswer(e->spPoolList, &e->stk_indexStockPool);
    case 8:
        return {int(e->productlist.size()), &e->curIndex, [e](int i) {
                    const ProductListItem& r = e->productlist.at(i);
                    return PagingRow{r.getProductCodeString(), r.getProductNameString(), 7};
                }};
    case 9:
        return pagingStockList(e->mainpageselfselstocklist, &e->stk_homePageSelfSelIndex);
    case 10:
        return {int(e->expectedlist.size()), &e->stk_curIndex, [e](int i) {
                    // Rows are loose variant maps: a missing key reads as an empty string or as
                    // type 0, and an empty code or name is then caught in changePage.
                    const QVariantMap r = e->expectedlist.at(i).toMap();
                    return PagingRow{r.value(QStringLiteral("code")).toString(),
                                     r.value(QStringLiteral("name")).toString(),
                                     r.value(QStringLiteral("stk_type")).toInt()};
                }};
    case 11:
        // Refers to the controller's own list, passed in by changePage, where the other cases read
        // from the engine.
        return {int(options.size()), &e->stk_curIndex, [&options](int i) {
                    const OptionList& r = options.at(i);
                    return PagingRow{r.getStockCodeString(), r.getStockNameString(), 5};
                }};
    // An unknown list type gives the empty source, so paging does nothing.
    default:
        return {};
    }
}

// Keys of the map that changePage packs and getCurrentChangePageData unpacks; both ends must use
// the same ones.
const QString kPgTypeKey = QStringLiteral("stkTypeKey");
const QString kPgReqKey = QStringLiteral("reqTypeKey");
const QString kPgCodeKey = QStringLiteral("stkCodeKey");
const QString kPgNameKey = QStringLiteral("stkNameKey");

} // namespace

void StkDetailInfoViewController::InfoBarBtnClick(Button* button)
{
    // The two accepted tags double as the direction handed to changePage, so another tag must not
    // get through.
    if (!button || (button->tag() != 0 && button->tag() != 1))
        return;
    // Turns the shown page into the request kind: pages 0, 1 and 2 keep their number, page 3
    // becomes 4, and any other page falls back to 0.
    int kind = 0;
    if (m_curPage == 1)
        kind = 1;
    else if (m_curPage == 2)
        kind = 2;
    else if (m_curPage == 3)
        kind = 4;
    changePage(button->tag(), kind);
}

void StkDetailInfoViewController::HViewNavToolBarPageAction(View* sender)
{
    if (!sender)
        return;
    const int tag = sender->tag();
    if (tag != HorizontalViewNavToolBar::kLeftArrowTag && tag != HorizontalViewNavToolBar::kRightArrowTag)
        return;
    // Same direction values as the info bar buttons: right is 1, left is 0. In landscape the kind
    // depends on which half of the container is showing, not on m_curPage.
    changePage(tag == HorizontalViewNavToolBar::kRightArrowTag ? 1 : 0, isKLineHalfShown() ? 1 : 0);
}

// Works in two steps. The engine's selection and the page state change at once, then the titles,
// panels and data request follow in getCurrentChangePageData through a delayed call that carries
// the new security in a map.
void StkDetailInfoViewController::changePage(int direction, int reqType)
{
    DataEngine* engine = DataEngine::Instance();
    const PagingSource source = pagingSourceOf(engine, m_curOptionStockList);
    // Covers both an absent source (-1) and an empty list (0), so the index is not read and no row
    // is fetched without rows.
    if (source.count <= 0 || !source.index)
        return;
    // A negative result means there is no row to go to, and nothing has been changed by then.
    const int m = DetailTables::steppedRow(*source.index, source.count, direction);
    if (m < 0)
        return;
    engine->stockERType = 2;
    *source.index = m;
    const PagingRow row = source.row(m);
    // The index has already moved at this point, so the next press steps on from this row even
    // though its security is not shown.
    if (row.code.isEmpty() || row.name.isEmpty())
        return;
    // The row is a copy of the list's strings. The engine fields are set before the views below
    // are cleared and checked, so these already find the new security there.
    engine->stk_code = row.code;
    engine->stk_name = row.name;
    engine->stk_type = row.type;
    clearViewsData();
    int kind = reqType;
    // Type 0 is not shown on pages above 1. Coming from page 3 with kind 4, m_curPage, the
    // engine's page number and kind all become 1, so that the request fits the page the user lands
    // on.
    if (row.type == 0 && m_curPage > 1) {
        m_curPage = 1;
        engine->nMinViewPageNumber = 1;
        kind = 1;
    }
    m_minViewCH->checkDisplayL2Btn();
    m_klineVCH->checkERRighStatus();
    m_klineVC->checkERRighStatus();
    setShowMinInfoBarExNames(row.type);
    const QVariantMap data{{kPgTypeKey, row.type}, {kPgReqKey, kind}, {kPgCodeKey, row.code}, {kPgNameKey, row.name}};
    cancelDelayedCalls(this, QVariant(data));
    // The controller may be destroyed before the delayed call runs; the guarded pointer then reads
    // null and the call does nothing.
    QPointer<StkDetailInfoViewController> self(this);
    runAfterDelay(0, [self, data] {
        if (self)
            self->getCurrentChangePageData(data);
    }, this, QVariant(data));
}

// Takes the security from the map and not from the engine, so the titles and the request belong to
// the press that queued this call.
void StkDetailInfoViewController::getCurrentChangePageData(const QVariantMap& data)
{
    const QString code = data.value(kPgCodeKey).toString();
    const QString name = data.value(kPgNameKey).toString();
    if (code.isEmpty() || name.isEmpty())
        return;
    const int type = data.value(kPgTypeKey).toInt();
    titleV()->setTitleText(name, code);
    if (m_navbar)
        m_navbar->setNavTitle(name, code);
    refreshRightInfoView();
    refresh3rdView(type);
    refreshScrollToolBar();
    refreshPageCtrlNum();
    refreshToolBarMenu();
    refreshMenuItemsData();
    // Brings the scroll view to the second page, one page width in. This is needed when changePage
    // has just forced m_curPage down to 1, and it is not animated so that the old page does not
    // slide past.
    if (m_curPage == 1 && m_mScrollView)
        m_mScrollView->setContentOffset(PointF(pageWidth(), 0), false);
    refreshDataByChangePage(data.value(kPgReqKey).toInt(), code, type);
    saveCurDistance();
    // The page 2 content depends on the type. Type 0 does not get here through changePage, which
    // has moved it to page 1.
    if (m_curPage == 2)
        loadInfoPage(type);
    refreshSelfSelButtons();
}

// ----- landscape ----------------------------------------------------------------------------------

bool StkDetailInfoViewController::shouldAutorotate() const
{
    // Pages 0 and 1 are the two with a landscape counterpart, showMinHView and showKLineHView.
    return m_curPage == 0 || m_curPage == 1;
}

int StkDetailInfoViewController::supportedInterfaceOrientations() const
{
    // Derived from shouldAutorotate so that the two answers cannot disagree: the other pages are
    // held in portrait.
    return shouldAutorotate() ? 30 : OrientationMaskPortrait;
}

// Lays the views out for the new orientation first, then picks the chart. Going to landscape the
// engine's page number decides; coming back, the half that was showing decides and the page number
// is set from it.
void StkDetailInfoViewController::willRotateToInterfaceOrientation(int orientation, double duration)
{
    Q_UNUSED(duration);
    DataEngine* engine = DataEngine::Instance();
    Application::shared().setStatusBarOrientation(orientation);
    // Asked before the layouts and page switches below run, because the portrait branch needs to
    // know what landscape was showing.
    const bool wasKLine = isKLineHalfShown();
    WTremoveMenuView();
    m_orientation = orientation;
    resizeViews(orientation);
    if (orientation == OrientationLandscapeRight || orientation == OrientationLandscapeLeft) {
        // Placed without animation, as the container is just being revealed.
        if (engine->nMinViewPageNumber == 0) {
            showMinHView(false);
        } else if (engine->nMinViewPageNumber == 1) {
            showKLineHView(false);
            m_klineVCH->RefreshKLineView();
            m_klineVCH->refreshERBtnStatus(engine->stockERType);
        }
    } else if (orientation == OrientationPortrait || orientation == OrientationPortraitUpsideDown) {
        titleV()->resizeView();
        // The landscape switch button changes m_curPage but not the engine's page number, so the
        // two are brought together here. Example: enter with number 0, switch to the K-line half,
        // rotate back; wasKLine is true, the number becomes 1 and switchPage opens page 1.
        if (wasKLine) {
            engine->nMinViewPageNumber = 1;
            m_curPage = 1;
            m_klineVC->processRefresh(m_klineVCH->getCurSelType() != 7);
            m_klineVC->refreshERBtnStatus(engine->stockERType);
        } else {
            engine->nMinViewPageNumber = 0;
            m_curPage = 0;
            processRefresh(false);
        }
        switchPage(engine->nMinViewPageNumber, false);
        if (m_pageControl)
            m_pageControl->setCurrentPage(engine->nMinViewPageNumber);
    }
    removeToolBarMenu(false);
    removeMenuView();
}

void StkDetailInfoViewController::layoutLandscape()
{
    // Height and width trade places: bounds of 320 by 480 give a view 480 wide and 320 high. This
    // takes the screen bounds to be the portrait ones in either orientation.
    const qreal L = Screen::main().bounds().height();
    const qreal S = Screen::main().bounds().width();
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(true);
    Application::shared().setStatusBarHidden(true);
    view()->setFrame(RectF(0, 0, L, S));
    // Views of the portrait screen. layoutPortrait walks the same two lists with the flags
    // reversed, so a view added to one method must be added to the other or it stays hidden or
    // visible after a rotation.
    for (View* v : std::initializer_list<View*>{m_IndexView.data(), m_indexbar.data(), toolbar2(),
                                                m_customtoolbarV.data(), m_toolbarMenu.data(),
                                                m_mScrollView.data(), m_minInfoBarEx.data(), m_pageControl.data()}) {
        if (v)
            v->setHidden(true);
    }
    for (View* v : std::initializer_list<View*>{m_mHView.data(), m_navbar.data(), m_customtoolbarH.data()}) {
        if (v) {
            v->setHidden(false);
            view()->bringSubviewToFront(v == m_customtoolbarH.data() ? m_mHView.data() : v);
        }
    }
    changeHorzNavDspTitle(DataEngine::Instance()->nMinViewPageNumber);
    m_minViewCH->checkMinuteHViewStatus();
    m_klineVCH->checkERRighStatus();
}

void StkDetailInfoViewController::layoutPortrait()
{
    const qreal L = Screen::main().bounds().height();
    const qreal S = Screen::main().bounds().width();
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false);
    Application::shared().setStatusBarHidden(false);
    // The status bar comes back before its height is read: in landscape it
    // was hidden and measured 0.
    const qreal b = TitleView::statusBarThickness();
    // With a height of 480 and a status bar of 20 this gives 480 - 20 - 44 = 416, the same height
    // the strips below are placed in.
    view()->setFrame(RectF(0, 0, S, L - b - 44));
    ScreenStrips::placeDetailStrips(this, m_IndexView, m_indexbar, L - b - 44, S);
    for (View* v : std::initializer_list<View*>{m_IndexView.data(), m_indexbar.data(), toolbar2(),
                                                m_customtoolbarV.data(), m_toolbarMenu.data(),
                                                m_mScrollView.data(), m_minInfoBarEx.data(), m_pageControl.data()}) {
        if (v)
            v->setHidden(false);
    }
    for (View* v : std::initializer_list<View*>{m_mHView.data(), m_navbar.data(), m_customtoolbarH.data()}) {
        if (v)
            v->setHidden(true);
    }
    m_klineVC->checkERRighStatus();
}

void StkDetailInfoViewController::resizeViews(int orientation)
{
    // The transform is reset first so that the frames set by the layouts apply to an unrotated
    // view. An orientation outside the four leaves the layout as it was.
    view()->setTransform(QTransform());
    if (orientation == OrientationLandscapeRight || orientation == OrientationLandscapeLeft)
        layoutLandscape();
    else if (orientation == OrientationPortrait || orientation == OrientationPortraitUpsideDown)
        layoutPortrait();
}

// Slides the container sideways and keeps its size and top. At x = 0 its left half shows, at minus
// half its width the right half.
void StkDetailInfoViewController::placeLandscapeContainer(qreal x, bool animated)
{
    if (!m_mHView)
        return;
    RectF frame = m_mHView->frame();
    frame.moveLeft(x);
    slideView(m_mHView, frame, animated ? 0.2 : 0);
}

void StkDetailInfoViewController::showMinHView(bool animated)
{
    // The button names the chart a press would bring up, not the one on screen; showKLineHView and
    // changeHorzNavDspTitle follow the same rule.
    if (m_navbar)
        m_navbar->setSwitchBtnTitle(QStringLiteral("K线"));
    placeLandscapeContainer(0, animated);
    m_curPage = 0;
    focusShownChart();
}

void StkDetailInfoViewController::showKLineHView(bool animated)
{
    if (m_navbar)
        m_navbar->setSwitchBtnTitle(QStringLiteral("分时"));
    // The two charts lie side by side in one container, so a width of 960 moves it to -480.
    if (m_mHView)
        placeLandscapeContainer(-m_mHView->frame().width() / 2, animated);
    m_curPage = 1;
    focusShownChart();
}

void StkDetailInfoViewController::changeHorzNavDspTitle(int page)
{
    if (m_navbar)
        m_navbar->setSwitchBtnTitle(page != 0 ? QStringLiteral("分时") : QStringLiteral("K线"));
}

void StkDetailInfoViewController::HViewNavToolBarSwitchAction(View* sender)
{
    if (!sender)
        return;
    // Tag 0 leaves the screen and tag 1 toggles the chart; other tags are ignored.
    if (sender->tag() == 0) {
        QnvViewControllerMgr::Instance()->popView(true);
    } else if (sender->tag() == 1) {
        // The half is tested before anything moves. Each branch places its chart first and then
        // refreshes just that one.
        if (isKLineHalfShown()) {
            showMinHView(true);
            processRefresh(false);
        } else {
            showKLineHView(true);
            m_klineVC->processRefresh(false);
        }
    }
}

void StkDetailInfoViewController::HVIewNavToolBarSearchAction(View* sender)
{
    Q_UNUSED(sender);
    findStock();
}

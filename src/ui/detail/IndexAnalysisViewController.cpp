/*
 * Builds a two-page pager with dots, a strip and a bottom bar, and feeds its pages through
 * DataEngine. The page control holds the current page: a settled swipe writes it, and
 * processRefresh and onClicked read it to choose the request or to ignore a tap. responseIndexGX
 * copies the engine's list_ fields into the contribution list before it builds the rows. A tapped
 * row goes the other way, into the engine's shared stk_ fields, before the detail screen is shown.
 */
#include "ui/detail/IndexAnalysisViewController.h"

#include "market/engine/DataEngine.h"
#include "platform/RunLoop.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Toolbar.h"
#include "ui/charts/IndexBarView.h"
#include "ui/home/QnvViewControllerMgr.h"
#include "ui/home/ScreenStrips.h"
#include "ui/lists/IndexBigView.h"
#include "ui/lists/IndexGXListView.h"
#include "ui/shell/ITEM_ROW.h"
#include "ui/shell/Palette.h"
#include "ui/shell/TitleView.h"

IndexAnalysisViewController::IndexAnalysisViewController() = default;

// What is left for a page once the fixed bars are taken off. With an application frame 548 high,
// pages take 0 to 430, dots 430 to 437, the strip 437 to 464 and the bottom bar 464 to 504, where
// the root view ends. The same numbers recur in loadSelfView and must change together.
qreal IndexAnalysisViewController::pageHeight()
{
    return Screen::main().applicationFrame().height() - 44 - 40 - 27 - 7;
}

// Falls back to page 0 while there are no dots, before layout or after the views are gone.
int IndexAnalysisViewController::currentPage() const
{
    return m_pageControl ? m_pageControl->currentPage() : 0;
}

void IndexAnalysisViewController::loadSelfView()
{
    const RectF app = Screen::main().applicationFrame();
    const qreal W = app.width();
    const qreal H = app.height();
    const qreal P = pageHeight();
    View* root = view();
    root->setFrame(RectF(0, 0, W, H - 44));
    root->setBackgroundColor(palette::kScreenBackground);

    auto* pager = new ScrollView(RectF(0, 0, W, P));
    pager->setPagingEnabled(true);
    pager->setScrollEnabled(true);
    pager->setShowsHorizontalScrollIndicator(false);
    pager->setShowsVerticalScrollIndicator(false);
    pager->setContentSize(SizeF(2 * W, P));
    pager->setDirectionalLockEnabled(true);
    pager->setCanCancelContentTouches(false);
    pager->setDelegate(this);
    m_mScrollView = pager;
    root->addSubview(pager);

    // Each page's tag equals its position in the pager: x = 0 for page 0 and x = W for page 1,
    // filling the content width of 2 * W.
    auto* contributions = new IndexGXListView(RectF(0, 0, W, P), this);
    contributions->setTag(0);
    contributions->attachOperation(this);
    m_indexgxlistview = contributions;
    pager->addSubview(contributions);
    auto* bigOrders = new IndexBigView(RectF(W, 0, W, P), this);
    bigOrders->setTag(1);
    m_ddkzV = bigOrders;
    pager->addSubview(bigOrders);
    pager->flashScrollIndicators();

    auto* dots = new PageControl(RectF(0, P, W, 7));
    dots->setNumberOfPages(2);
    dots->setCurrentPage(0);
    // The dots take no touches, so they can't change page without the pager moving too.
    dots->setUserInteractionEnabled(false);
    dots->setBackgroundColor(Qt::transparent);
    m_pageControl = dots;
    root->addSubview(dots);

    loadBottomBar(root, H - 44 - 40, W);
    View* strip = ScreenStrips::addPlainStrip(root, H - 44 - 40 - 27, W);
    m_indexbar = new IndexBarView(RectF(30, 0, W - 40, 27), this);
    strip->addSubview(m_indexbar);

    setTitle(QStringLiteral("分析"));
    titleV()->setTitleText(QStringLiteral("指数贡献"), QString());
    showNavRightBtn();
}

void IndexAnalysisViewController::viewWillAppear(bool animated)
{
    ViewBaseController::viewWillAppear(animated);
    const DataEngine* engine = DataEngine::Instance();
    // Needs both name and code; otherwise the title set earlier stays.
    if (!engine->stk_code.isEmpty() && !engine->stk_name.isEmpty())
        titleV()->setTitleText(engine->stk_name, engine->stk_code);
}

void IndexAnalysisViewController::processRefresh(bool force)
{
    // Forced and unforced calls send the same request.
    Q_UNUSED(force);
    // The market is cut from the code's first two characters ("SH600000" gives "SH"), so without a
    // code there is nothing to ask for.
    if (m_stkCode.isEmpty())
        return;
    DataEngine* engine = DataEngine::Instance();
    const QString market = m_stkCode.left(2);
    switch (currentPage()) {
    case 0:
        engine->requestIndexGX(market, 1, 0, kRows);
        break;
    case 1:
        engine->requestIndexBigInfo(market, 65535, kRows);
        break;
    default:
        break;
    }
}

void IndexAnalysisViewController::didBecomeActive()
{
    if (isviewupdate())
        processRefresh(true);
}

void IndexAnalysisViewController::scrollViewDidEndDecelerating(ScrollView& view)
{
    // Another scroll view reporting here must not move the dots.
    if (&view != m_mScrollView.data())
        return;
    const qreal W = view.frame().width();
    // Rounds down to a whole page: with W = 320, offset 0 gives 0, 319 still gives 0 and 320 gives
    // 1. An offset outside the two pages is dropped below.
    const int page = int(std::floor((view.contentOffset().x() - W) / W)) + 1;
    if (page != 0 && page != 1)
        return;
    // The dots come first, because processRefresh picks its request from currentPage().
    if (m_pageControl)
        m_pageControl->setCurrentPage(page);
    processRefresh(false);
}

void IndexAnalysisViewController::onClicked(View* view, const QVariant& userdata)
{
    Q_UNUSED(view);
    removeMenuView();
    const ItemRowPtr row = userdata.value<ItemRowPtr>();
    if (!row || row->code.isEmpty() || currentPage() == 1)
        return;
    DataEngine* engine = DataEngine::Instance();
    // Written before the switch, since the detail screen's controllers take the current security
    // from the engine.
    engine->stk_curType = 1;
    engine->stk_indexGXIndex = row->rowId;
    engine->stk_code = row->code;
    engine->stk_name = row->name;
    engine->stk_type = row->stk_type;
    QnvViewControllerMgr* manager = QnvViewControllerMgr::Instance();
    manager->popToRootView(false);
    manager->switchCurView(QnvViewControllerMgr::kDetailScreen, QVariant());
    const QVariantMap info{{QStringLiteral("code"), row->code}, {QStringLiteral("type"), row->stk_type}};
    // The detail screen asks in our stead: we are off the stack by then.
    ViewBaseController* detail =
        dynamic_cast<ViewBaseController*>(manager->screenAt(QnvViewControllerMgr::kDetailScreen));
    // Guarded, and empty if the cast fails: the delayed call then does nothing. The lambda holds
    // copies and not this controller, which may be destroyed by the pop.
    QPointer<ViewBaseController> target(detail);
    runAfterDelay(0, [target, info] {
        if (target)
            target->requestMinuteData(info);
    });
}

void IndexAnalysisViewController::responseIndexGX()
{
    if (!isviewupdate() || !m_indexgxlistview)
        return;
    const DataEngine* engine = DataEngine::Instance();
    IndexGXListView* list = m_indexgxlistview.data();
    list->setTypeId(0);
    list->setDirect(engine->list_bDirect);
    list->setPos(engine->list_wPos);
    list->setNum(engine->list_wNum);
    list->buildListHeader();
    // Direction 0 becomes header state 1, any other direction state 0.
    list->setListHeaderState(0, engine->list_bDirect == 0 ? 1 : 0);
    list->reloadTitle();
    list->FillRows();
    list->reloadContents();
}

void IndexAnalysisViewController::removeSelfView()
{
    for (ViewBase* page : std::initializer_list<ViewBase*>{m_indexgxlistview.data(), m_ddkzV.data()}) {
        if (page)
            page->clearAndReset();
    }
    titleV()->setTitleText(QStringLiteral("指数贡献"), QString());
    if (m_mScrollView)
        m_mScrollView->setContentOffset(PointF(0, 0), false);
    // Reset together with the offset: currentPage() reads the dots, so a leftover 1 would request
    // the big orders while page 0 is showing.
    if (m_pageControl)
        m_pageControl->setCurrentPage(0);
    DataEngine* engine = DataEngine::Instance();
    engine->indexgxlist.clear();
    engine->indexbiglist.clear();
}

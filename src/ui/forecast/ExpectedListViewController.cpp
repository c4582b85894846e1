/*
 * Builds the forecast grid screen and runs its requests. A period tap or a page turn yields an
 * address; sendRequest records it in m_sentURL, and responseHttpData takes only an answer that
 * matches both that address and m_reqID. Accepted rows go into the grid and are copied to the
 * engine, while a tap on a row writes the chosen stock there before the screen changes. The grid's
 * periodType decides which period is requested; m_mCurSelBarIndex only drives the highlight and
 * scroll offset of the bar. A null m_listRowView means the views are not built or were released.
 */
#include "ui/forecast/ExpectedListViewController.h"

#include "market/engine/DataEngine.h"
#include "market/net/NetDataComm.h"
#include "platform/RunLoop.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Toolbar.h"
#include "ui/forecast/ForecastScreens.h"
#include "ui/home/QnvViewControllerMgr.h"
#include "ui/home/ScreenStrips.h"
#include "ui/home/UrlPolicy.h"
#include "ui/shell/IMarketScreenManager.h"
#include "ui/shell/Palette.h"
#include "ui/shell/TitleView.h"
#include "ui/widgets/ScrollViewToolBar.h"

namespace {

constexpr qreal kPeriodBar = 31;
constexpr int kExpectedListKind = 204;
constexpr double kMinuteRequestDelay = 0.01;

// The order matters: the position here is the period number, and getListReqURL puts that number
// plus one into the address.
const char* const kPeriodCaptions[ExpectedListViewController::kPeriodCount] = {"1日", "3日", "1周",
                                                                                "2周", "1月", "3月"};

} // namespace

ExpectedListViewController::ExpectedListViewController()
{
    setTitle(QStringLiteral("盈利预期"));
}

ExpectedListViewController::~ExpectedListViewController() = default;

void ExpectedListViewController::loadSelfView()
{
    DataEngine::Instance()->list_dspType = 0;
    m_mCurSelBarIndex = 0;
    const RectF frame = Screen::main().applicationFrame();
    const qreal w = frame.width(), h = frame.height();
    View* root = coverRoot(frame, palette::kScreenBackground);
    // Portrait sizes serve as a start; viewWillAppear corrects them through resizeViews.
    const qreal gridHeight = h - kNavBarHeight - kToolbarHeight - kPeriodBar - kStripHeight;
    m_listRowView = new ExpectedListView(RectF(0, 0, w, gridHeight), this);
    m_listRowView->attachOperation(this);
    m_listRowView->setDelegate(this);
    m_listRowView->setInfoSite(UrlPolicy::configuredSite(UrlPolicy::kInfoWebURLKey));
    root->addSubview(m_listRowView);
    setBView(m_listRowView);
    m_scrolltoolbar = ScrollViewToolBar::addListBar(root, RectF(0, gridHeight, w, kPeriodBar), this, this);
    m_scrolltoolbar->setPageBtnWidth(31);
    // Stays hidden until viewWillAppear has given it its captions.
    m_scrolltoolbar->setHidden(true);
    m_indexView = ScreenStrips::addIndexStrip(root, this, gridHeight + kPeriodBar, w, 30);
    loadBottomBar(root, h - kNavBarHeight - kToolbarHeight, w, false);
    // Comes last because the address depends on the grid's periodType and an answer is dropped
    // while the grid is null.
    loadJSon();
}

void ExpectedListViewController::viewWillAppear(bool animated)
{
    ViewBaseController::viewWillAppear(animated);
    if (!m_listRowView)
        return;
    const RectF frame = Screen::main().applicationFrame();
    resizeViews(frame.width() > frame.height());
    m_listRowView->setDynamicColoum(true);
    loadMenuItem();
    // The captions are added once per built view; releaseResourceWhenDidUnload empties the list so
    // that a newly built bar is filled again.
    if (m_toolBarArray.isEmpty()) {
        for (const char* caption : kPeriodCaptions)
            m_toolBarArray.append(QString::fromUtf8(caption));
        m_scrolltoolbar->setScrollBarItems(m_toolBarArray);
    }
    m_scrolltoolbar->setHidden(false);
    // The highlight follows the period the grid shows (its rows stay).
    m_mCurSelBarIndex = qMax(0, m_listRowView->periodType);
    setScrollBarOffset();
    m_listRowView->setListKind(kExpectedListKind);
    if (titleV())
        titleV()->setTitleText(m_listRowView->getTitle(), QString());
    showNavRightBtn();
    m_listRowView->reloadTitle();
    m_listRowView->reloadContents();
}

void ExpectedListViewController::resizeViews(bool landscape)
{
    if (!m_listRowView)
        return;
    const RectF frame = Screen::main().applicationFrame();
    const qreal w = frame.width(), h = frame.height();
    // Has to come before setIsHorz, which overwrites the old orientation: a recalculation of the
    // content size is asked for only on a real change, not at each appearance.
    if (m_listRowView->isHorz() != landscape)
        m_listRowView->setIsRecalContentSize(true);
    m_listRowView->setIsHorz(landscape);
    m_landscape = landscape;
    m_indexView->setHidden(landscape);
    if (Toolbar* bar = toolbar2())
        bar->setHidden(landscape);
    qreal gridHeight;
    if (landscape) {
        // The index strip and the bottom toolbar are hidden in landscape, so their heights go to
        // the grid.
        gridHeight = h - kLandscapeNavBarHeight - kPeriodBar;
        m_scrolltoolbar->setDspBtnNum(4);
        m_scrolltoolbar->setItemWidth(110);
    } else {
        gridHeight = h - kNavBarHeight - kToolbarHeight - kPeriodBar - kStripHeight;
        m_scrolltoolbar->setDspBtnNum(3);
        m_scrolltoolbar->setItemWidth(86);
    }
    const RectF grid(0, 0, w, gridHeight);
    m_listRowView->setFrame(grid);
    m_listRowView->reCalcAnimationPos(grid);
    m_scrolltoolbar->setFrame(RectF(0, gridHeight, w, kPeriodBar));
    m_scrolltoolbar->setScrollBarFrame();
    view()->setFrame(RectF(0, 0, w, h));
}

void ExpectedListViewController::releaseResourceWhenDidUnload()
{
    // The next showing builds the views anew, back on the first period. The
    // bottom bar belongs to the base and outlives the view.
    if (!isViewLoaded())
        return;
    if (Toolbar* bar = toolbar2())
        bar->removeFromSuperview();
    setBView(nullptr);
    setView(nullptr);
    // These pointers must not outlive the view tree. A null grid also makes responseHttpData
    // ignore an answer that arrives before the views are rebuilt.
    m_listRowView = nullptr;
    m_scrolltoolbar = nullptr;
    m_indexView = nullptr;
    m_toolBarArray.clear();
    m_mCurSelBarIndex = 0;
}

// Reads the item width and count that resizeViews sets, so it has to run after it. In portrait
// three buttons fill the strip: with items 86 wide the strip is 258, and period 4 gives 4 / 3 = 1,
// an offset of 258 that brings the second three into sight.
void ExpectedListViewController::setScrollBarOffset()
{
    const qreal strip = m_scrolltoolbar->getItemWidthInBar() * m_scrolltoolbar->dspBtnNum();
    m_scrolltoolbar->setScrollBarContentsOffset(PointF(strip * (m_mCurSelBarIndex / 3), 0), false);
    m_scrolltoolbar->setHighlightSelectedItem(m_mCurSelBarIndex);
}

int ExpectedListViewController::processScrollBar(int tag)
{
    return tag >= 0 && tag < kPeriodCount ? tag : -1;
}

// Besides building the address it stores the request number, so it must run before sendRequest for
// a new period. Period 2 gives m_reqID 10002 and the path wap/data/ipad/stock/list/3/0.json. An
// out-of-range period leaves m_reqID alone, and without a grid period 0 is used.
QUrl ExpectedListViewController::getListReqURL()
{
    const int period = m_listRowView ? m_listRowView->periodType : 0;
    if (period < 0 || period >= kPeriodCount)
        return QUrl();
    m_reqID = kFirstReqID + period;
    return UrlPolicy::appendPath(UrlPolicy::configuredSite(UrlPolicy::kInfoWebURLKey),
                                 {QStringLiteral("wap"), QStringLiteral("data"), QStringLiteral("ipad"),
                                  QStringLiteral("stock"), QStringLiteral("list"), QString::number(period + 1),
                                  QStringLiteral("0.json")});
}

void ExpectedListViewController::loadJSon()
{
    const QUrl url = getListReqURL();
    if (url.isValid())
        sendRequest(url);
}

void ExpectedListViewController::sendRequest(const QUrl& url)
{
    // Recorded before sending, since responseHttpData compares the answer with it; a request for
    // another address overwrites it and so retires the older one.
    m_sentURL = url.toString(QUrl::FullyEncoded);
    NetDataComm::Instance()->requestJSONData(this, m_reqID, m_sentURL, 1, 0);
}

// Page turns keep the m_reqID already set, so two pages of one period are told apart by address
// alone. With no valid neighbour nothing is sent and the grid is just reloaded after a short
// delay.
void ExpectedListViewController::reqExpectedData(bool next)
{
    if (!m_listRowView)
        return;
    // Only addresses on the information site are followed.
    const QUrl url = next ? m_listRowView->nextPageURL() : m_listRowView->upPageURL();
    if (url.isValid())
        sendRequest(url);
    else
        m_listRowView->reloadTableDataOnMainThreadAfterDelay(0.2);
}

void ExpectedListViewController::scrollToolBarItemClick(Button* item, int barType)
{
    Q_UNUSED(barType);
    if (!item || !m_listRowView)
        return;
    const int tag = item->tag() - m_scrolltoolbar->scrollBarBtnTag();
    const int period = processScrollBar(tag);
    // Stored even when it is -1: getListReqURL then gives an invalid address, so loadJSon sends
    // nothing until a valid period is picked.
    m_listRowView->periodType = period;
    if (period < 0)
        return;
    m_mCurSelBarIndex = period;
    m_scrolltoolbar->setHighlightSelectedItem(period);
    loadJSon();
}

void ExpectedListViewController::responseHttpData(const QObject* object, const QVariant& jsonData, int reqType,
                                                  int reqDataType, const QString& url)
{
    Q_UNUSED(reqDataType);
    // Each period has its own request number, so the answer of a period
    // left behind is still on its way when the next one is asked for.
    if (object != this || !m_listRowView || reqType != m_reqID || url != m_sentURL)
        return;
    // A refused reply leaves the engine's expectedlist as it was, while the grid is reloaded
    // either way. The copy keeps the order of the grid's rows.
    if (m_listRowView->takeListReply(jsonData)) {
        QVariantList rows;
        rows.reserve(m_listRowView->rows().size());
        for (const ItemRowPtr& row : m_listRowView->rows())
            rows.append(QVariant::fromValue(row));
        DataEngine::Instance()->expectedlist = rows;
    }
    reloadListTitle();
}

void ExpectedListViewController::reloadListTitle()
{
    reloadForecastGrid(m_listRowView);
}

void ExpectedListViewController::onClicked(View* view, const QVariant& userdata)
{
    Q_UNUSED(view);
    removeMenuView();
    // A variant holding an unrelated type yields a null pointer, so such a tap only closes the
    // menu.
    const ItemRowPtr row = userdata.value<ItemRowPtr>();
    if (!row)
        return;
    // The engine fields are filled before switchCurView, so the tapped stock is already in place
    // when the detail screen opens.
    DataEngine* e = DataEngine::Instance();
    e->stk_curType = 10;
    e->stk_code = row->code;
    e->stk_name = row->name;
    e->stk_type = row->stk_type;
    e->stk_curIndex = row->rowId;
    if (IMarketScreenManager* manager = IMarketScreenManager::instance())
        manager->switchCurView(QnvViewControllerMgr::kDetailScreen, QVariant());
    const QVariantMap info{{QStringLiteral("code"), row->code}, {QStringLiteral("type"), row->stk_type}};
    // The controller may be destroyed before the delay ends, hence the guarded pointer. The code
    // and type are captured by value, so the callback does not need the row.
    QPointer<ExpectedListViewController> self(this);
    runAfterDelay(kMinuteRequestDelay, [self, info] {
        if (self)
            self->requestMinuteData(info);
    }, this);
}

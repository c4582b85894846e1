// QnvMainScreenController: requests, refresh rules and answers.

#include "ui/home/QnvMainScreenController.h"

#include "market/engine/DataEngine.h"
#include "market/net/IMarketApplication.h"
#include "market/net/NetDataComm.h"
#include "market/net/qnvbitstream.h"
#include "platform/Bundle.h"
#include "platform/Clock.h"
#include "platform/RunLoop.h"
#include "platform/Timer.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Application.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "ui/home/FunctionRouter.h"
#include "ui/lists/MainPageSelfSelListViewEX.h"
#include "ui/home/HomeLog.h"
#include "ui/home/MainPageMinuteViewController.h"
#include "ui/home/QnvViewControllerMgr.h"
#include "ui/home/ScreenRegistry.h"
#include "ui/home/StockListConfigLookup.h"
#include "ui/home/UrlPolicy.h"
#include "util/Util.h"

#include <QtCore/QEvent>

namespace {

// One row of the list kinds: the list state stored before the request and
// the request itself. -1 in `pos` sends the list's offsetpos.
struct ListKind {
    // The tag of the button that opens the list, and the view type kept in it afterwards.
    // updateMainPageList takes the first row that matches, so no two rows may share a kind.
    int kind;
    int row, property, typeId, direct;
    bool clearCount;  // the engine's stocklistcount is set to 0 first
    // Sent in place of typeId, which is only stored in the list. The two are equal except for kind
    // 1011, where the list keeps 17 and the request carries 1.
    int requestTypeId;
    int pos;          // -1: the list's offsetpos
    int count;
};

// Rows with this mark go on from where the list is scrolled; rows with pos 0 ask from the top
// whatever the offset.
constexpr int kOffset = -1;

// Example: kind 1002 at offset 20 stores 105, 0, 1 and 0 in the list, sets the engine's count to 0
// and asks for 10 rows of list 105 from position 20. A kind neither listed here nor handled apart
// in updateMainPageList changes nothing and sends nothing.
const ListKind kListKinds[] = {
    {1001, 0, 0, 1, 0, true, 1, kOffset, 10},       {1002, 105, 0, 1, 0, true, 1, kOffset, 10},
    {1003, 101, 0, 0, 0, false, 0, kOffset, 10},    {1004, 13, 0, 1, 0, false, 1, 0, 10},
    {1005, 102, 0, 0, 0, false, 0, 0, 10},          {1008, 30, 0, 0, 0, false, 0, kOffset, 10},
    {1009, 0, 2177, 10, 0, true, 10, kOffset, 10},  {1019, 0, 2177, 10, 0, true, 10, kOffset, 10},
    {1010, 0, 1025, 5, 0, true, 5, kOffset, 10},    {1011, 104, 0, 17, 0, true, 1, 0, 10},
    {1026, 106, 0, 0, 0, false, 0, 0, 100},         {1028, 105, 5265, 17, 0, true, 17, 0, 10},
    {1030, 15, 0, 1, 0, false, 1, 0, 10},
};

// The self-selected kind and its own request.
constexpr int kSelfSelKind = 1025;
constexpr int kHistoryKind = 1026;
constexpr int kDecisionKind = 1023;
// Goes out with the self-selected request and is compared again in responseSelfStock, which drops
// answers of another kind.
constexpr int kSelfSelRequestType = 6;
// History list rows asked for after a looked-up security opens.
constexpr double kFirstRequestDelay = 0.1;
// The back-off of the market login retry: cap, seconds.
constexpr double kLoginRetryCap = 300;
// News pages of the tabs, on the information site.
const char* const kNewsPages[] = {
    "wap/news/news/gaoduan/syxw/xwtt.html", "wap/data/ipad/news/ssxw/ssxw.html",
    "wap/news/news/gaoduan/jryw/jryw.html", "wap/news/news/gaoduan/yjbg/yjbg.html",
    "wap/news/news/gaoduan/index60.html",
};

// tag indexes kNewsPages directly, so it must be 0 to 4; sendWebAction checks that before it
// calls.
QUrl newsPage(int tag)
{
    return UrlPolicy::appendPath(UrlPolicy::configuredSite(UrlPolicy::kInfoWebURLKey),
                                 QString::fromLatin1(kNewsPages[tag]).split(u'/'));
}

// These types keep stk_curType when only the title is updated, and get no extra quote requests
// after a hand-over.
bool isFuturesKind(int type)
{
    return type == 7 || type == 8 || type == 17;
}

} // namespace

// ----- list kinds --------------------------------------------------------------------------

void QnvMainScreenController::updateMainPageList(int kind)
{
    DataEngine* engine = DataEngine::Instance();
    MainPageSelfSelListViewEX* list = m_listRowView.data();
    // Tested before the list pointer, so this kind works even while there is no list view.
    if (kind == kDecisionKind) {
        FunctionRouter::Instance().jumpToDecisionSystem(*this);
        return;
    }
    if (!list)
        return;
    // Kept out of the table because it goes through requestSelfStockList and is answered by
    // responseSelfStock.
    if (kind == kSelfSelKind) {
        list->setListKind(107);
        list->setListProperty(0);
        list->setTypeId(1);
        list->setDirect(0);
        engine->requestSelfStockList(107, quint16(list->offsetpos()), 0, 10, kSelfSelRequestType);
        return;
    }
    for (const ListKind& row : kListKinds) {
        if (row.kind != kind)
            continue;
        list->setListKind(row.row);
        list->setListProperty(row.property);
        list->setTypeId(row.typeId);
        list->setDirect(row.direct);
        if (row.clearCount)
            engine->stocklistcount = 0;
        const int pos = row.pos == kOffset ? list->offsetpos() : row.pos;
        engine->requestStockList(quint16(row.row), quint16(row.property), quint16(row.requestTypeId), char(row.direct),
                                 quint16(pos), quint16(row.count));
        return;
    }
}

// Asks again for the kind now shown. Old rows stay visible until the answer comes, unless the
// engine holds none for the self-selected or history kind; then the view is cleared first.
void QnvMainScreenController::requestData()
{
    MainPageSelfSelListViewEX* list = m_listRowView.data();
    if (!list)
        return;
    const DataEngine* engine = DataEngine::Instance();
    if ((list->viewType() == kSelfSelKind && engine->selfselstocklist.isEmpty())
        || (list->viewType() == kHistoryKind && engine->historystocklist.isEmpty()))
        list->clearViewData();
    updateMainPageList(list->viewType());
}

// Without a list view the request starts at row 0. The result is true each time and says nothing
// about an answer.
bool QnvMainScreenController::requestRankViewData()
{
    DataEngine* engine = DataEngine::Instance();
    const int pos = m_listRowView ? m_listRowView->offsetpos() : 0;
    engine->requestStockList(0, quint16(engine->nRankField), 1, 0, quint16(pos), 10);
    return true;
}

// Only "code" is read; the "type" entry the callers add plays no part here. An empty code returns
// before the queue is cleared, so waiting requests are kept.
void QnvMainScreenController::requestMinuteData(const QVariantMap& info)
{
    const QString code = info.value(QStringLiteral("code")).toString();
    if (code.isEmpty())
        return;
    DataEngine* engine = DataEngine::Instance();
    NetDataComm::Instance()->clearRequestQueue(true);
    engine->beginGroupPack();
    engine->requestSecuritySData(code);
    engine->requestSecurityDData(code);
    engine->requestSecurityMinValue(code, 0);
    engine->endGroupPack();
}

// ----- panel controls ----------------------------------------------------------------------

void QnvMainScreenController::selectTopButton(Button* button)
{
    for (const QPointer<Button>& other : m_topBtnArray) {
        if (other)
            other->setSelected(other == button);
    }
}

// Switches the list to the kind in the button's tag. This only sends the list request; the first
// row is selected and its quote asked for in listAnswered, once the rows arrive.
void QnvMainScreenController::sendAction(Button* button)
{
    if (!button || !m_listRowView)
        return;
    NetDataComm::Instance()->clearRequestQueue(true);
    // Must come before updateMainPageList, which reads offsetpos for many kinds: with the old list
    // scrolled to 40, the new one would otherwise be asked for from row 40.
    m_listRowView->setPos(0);
    m_listRowView->setOffsetpos(0);
    DataEngine::Instance()->stk_homePageSelfSelIndex = 0;
    selectTopButton(button);
    // Tells listAnswered to move the selection to stk_homePageSelfSelIndex, just set to 0.
    m_needChangeStock = true;
    if (m_minuteViewController) {
        m_minuteViewController->clearMinuteViewsData(true);
        m_minuteViewController->setListViewTag(button->tag());
    }
    m_listRowView->clearViewData();
    m_listRowView->setViewType(button->tag());
    updateMainPageList(button->tag());
}

bool QnvMainScreenController::isNewsPageOnScreen() const
{
    // Shown, as are the views it is in, up to a shown window.
    return m_broController && m_broController->isViewLoaded() && m_broController->view()->isVisible();
}

// Loads at once if the news view is on screen, otherwise notes the address for eventFilter to load
// at the next show. One address is held, so of several calls made while hidden the last one
// counts.
void QnvMainScreenController::loadNewsPage(const QUrl& url)
{
    auto* page = dynamic_cast<BrowserScreen*>(m_broController.data());
    if (!page)
        return;
    if (!isNewsPageOnScreen()) {
        m_heldNewsPage = url;
        return;
    }
    const QUrl target = url;  // url may be the noted address itself
    m_heldNewsPage.reset();
    page->loadUrl(target);
}

bool QnvMainScreenController::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && m_heldNewsPage && m_broController && m_broController->isViewLoaded()
        && watched == m_broController->view()) {
        // Loaded on the next pass, once the show has gone through the views.
        runOnMain([this] {
            // Checked again because a load in the meantime may have dropped the note. If the view
            // is hidden again by now, loadNewsPage keeps the address for the next show.
            if (m_heldNewsPage)
                loadNewsPage(*m_heldNewsPage);
        }, this);
    }
    return ViewBaseController::eventFilter(watched, event);
}

// Loads the address kept in the engine, which sendWebAction replaces for tabs 0 to 3 only. After
// the page of tag 4, a refresh therefore goes back to the kept address.
void QnvMainScreenController::reloadNewsPage()
{
    loadNewsPage(QUrl(DataEngine::Instance()->m_strMainPageURL));
}

void QnvMainScreenController::sendWebAction(Button* button)
{
    // A null button gives -1 and so ends in the reload branch, as does a tag above 4.
    const int tag = button ? button->tag() : -1;
    if (tag >= 0 && tag <= 3) {
        for (const QPointer<Button>& tab : m_tabBarArray) {
            if (tab)
                tab->setSelected(tab == button);
        }
        const QUrl url = newsPage(tag);
        DataEngine::Instance()->m_strMainPageURL = url.toString();
        loadNewsPage(url);
    } else if (tag == 4) {
        loadNewsPage(newsPage(tag));
    } else {
        reloadNewsPage();
    }
}

void QnvMainScreenController::onClicked(View* view, const QVariant& userdata)
{
    Q_UNUSED(view);
    removeMenuView();
    const ItemRowPtr row = userdata.value<ItemRowPtr>();
    if (!row)
        return;
    DataEngine* engine = DataEngine::Instance();
    // Written before the code is checked, so a row without a code still becomes the current one;
    // it just gets no quote request.
    engine->stk_curType = row->stk_type;
    engine->stk_type = row->stk_type;
    engine->stk_homePageSelfSelIndex = row->rowId;
    engine->stk_code = row->code;
    engine->stk_name = row->name;
    if (row->code.isEmpty())
        return;
    if (m_listRowView)
        m_listRowView->changeStock(row->rowId);
    const bool cleared = m_minuteViewController && m_minuteViewController->clearMinuteViewsData(false);
    requestMinuteData({{QStringLiteral("code"), row->code}, {QStringLiteral("type"), row->stk_type}});
    if (cleared)
        startSpinner();
}

// Waits for the minute values requestMinuteData asked for. It ends when they arrive, but also on a
// list answer or on responseNoData.
void QnvMainScreenController::startSpinner()
{
    m_minuteWait.start(m_activityV, market::qnvbitstream::kTypeMinValue);
}

void QnvMainScreenController::stopSpinner()
{
    m_minuteWait.stop();
}

// ----- refresh -------------------------------------------------------------------------------

void QnvMainScreenController::showSelfView()
{
    DataEngine* engine = DataEngine::Instance();
    engine->selfSelPageType = 1;
    const IMarketApplication* app = marketApplication();
    const bool starting = app && app->bInit();
    // Asks when the last refresh is more than t1 ago, or sooner if the screen is flagged as
    // needing data, page 0 is current and the application is no longer starting.
    if (m_listRowView && m_listRowView->isShowSelfSelList()
        && (elapsedSinceRefresh() > engine->t1
            || (isNeedRequest() && engine->nMainScreenPageNumber == 0 && !starting))) {
        QPointer<QnvMainScreenController> self(this);
        // A screen opened over this one in the meantime shows the engine's
        // list, which our answer would replace. Shown again, we ask anew.
        runAfterDelay(kFirstRequestDelay, [self] {
            if (self && self->isviewupdate())
                self->requestData();
        }, this);
    }
    // Cleared even if nothing was asked for, so the flag does not outlast this showing.
    setIsNeedRequest(false);
}

// Timer slot 4 drives the list, 5 the news page and 7 the index. Slot 4 alone requires this screen
// to be shown, with page 0 current; the other two refresh without that.
void QnvMainScreenController::responseUpdate(Timer& timer)
{
    DataEngine* engine = DataEngine::Instance();
    const int index = engine->timerIndex(timer);
    if (index == 4 && m_listRowView && isviewupdate() && isRefreshIntervalPassed(timer)
        && m_listRowView->isShowSelfSelList() && engine->nMainScreenPageNumber == 0)
        requestData();
    if (index == 5 && isRefreshIntervalPassed(timer))
        reloadNewsPage();
    if (index == 7 && isRefreshIntervalPassed(timer))
        sendIndexRefresh();
}

bool QnvMainScreenController::isLoginRetryDue() const
{
    // The retry rides on timer ticks: a tick a little early still counts.
    constexpr double kSlack = 0.5;
    // A negative time means no attempt is on record, so a login is due at once. Example: an
    // attempt at 100 with a delay of 60 makes the next one due from 159.5 on.
    return m_lastLoginAttempt < 0 || Clock::now() - m_lastLoginAttempt + kSlack >= m_loginRetryDelay;
}

void QnvMainScreenController::sendIndexRefresh()
{
    DataEngine* engine = DataEngine::Instance();
    NetDataComm* comm = NetDataComm::Instance();
    const bool noSession = comm->cur_sessionid == 0;
    // A live session ends the back-off, so the next time the session is missing a login is tried
    // without delay.
    if (!noSession) {
        m_loginRetryDelay = 0;
        m_lastLoginAttempt = -1;
    }
    // While the server keeps refusing the login, retry on a doubling delay
    // (the timer's period first, at most five minutes) instead of every tick.
    const bool login = !engine->reg_username.isEmpty() && noSession && isLoginRetryDue();
    if (login) {
        // Example with t7 at 30: successive attempts set the delay to 30, 60, 120, 240 and then
        // 300 from there on. The cap applies to the doubled value, not to t7 itself.
        m_loginRetryDelay = m_loginRetryDelay <= 0 ? double(engine->t7) : qMin(kLoginRetryCap, 2 * m_loginRetryDelay);
        // Counted before the busy test, so a login that is only noted as a package moves the
        // back-off on too.
        m_lastLoginAttempt = Clock::now();
    }
    if (comm->isbusy) {
        engine->addRequestPackage(2207);
        if (login)
            engine->addRequestPackage(2936);
        return;
    }
    engine->beginGroupPack();
    engine->requestIndex();
    if (login) {
        engine->nLoginStatus = 2;
        // The kept name with its password, or neither: never the name alone.
        engine->requestKeptUserLogin(engine->vaild_userid, QString::fromUtf8(engine->reg_mobilephone));
    }
    engine->endGroupPack();
}

void QnvMainScreenController::didBecomeActive()
{
    DataEngine* engine = DataEngine::Instance();
    // Short absences are skipped: with t4 at 30, the index is asked for only when more than 120
    // have passed since the last refresh.
    if (elapsedSinceRefresh() > int(4 * engine->t4)) {
        const IMarketApplication* app = marketApplication();
        if (app && app->bInit())
            engine->addRequestPackage(2207);
        else
            engine->requestIndex();
    }
    saveCurDistance();
}

void QnvMainScreenController::willResignActive()
{
    showLeftNavCustomView(false);
    saveCurDistance();
}

void QnvMainScreenController::refreshData()
{
    reloadNewsPage();
    // Calls updateMainPageList directly, so the view is not cleared first as requestData may do.
    if (m_listRowView && m_listRowView->isShowSelfSelList())
        updateMainPageList(m_listRowView->viewType());
}

// ----- list answers ------------------------------------------------------------------------------

void QnvMainScreenController::listAnswered(qsizetype rows)
{
    // Common end of both list answers: log the first filled list, move the selection if a tab
    // change asked for it, then request the quote of the current security.
    DataEngine* engine = DataEngine::Instance();
    // The rows the engine holds, not the list's: the list redraws only
    // while the screen is shown, and the launch screen may still cover it.
    if (!m_listFilledLogged && rows > 0) {
        m_listFilledLogged = true;
        qCInfo(lcHome) << "home list data after" << Application::shared().msecsSinceLaunch() << "ms," << rows
                       << "rows";
    }
    // Covered by another screen, the home screen asks for nothing: its
    // minute request would clear the queue and start a new quote sequence
    // under the screen on top, whose quote then never comes. It asks again
    // when it is shown and its list answers.
    if (!isviewupdate())
        return;
    if (m_needChangeStock && m_listRowView) {
        m_listRowView->changeStock(engine->stk_homePageSelfSelIndex);
        // Stays set while no code is selected, so the next list answer tries again.
        m_needChangeStock = engine->stk_code.isEmpty();
    }
    if (engine->stk_code.isEmpty())
        return;
    const bool cleared = m_minuteViewController && m_minuteViewController->clearMinuteViewsData(false);
    requestMinuteData({{QStringLiteral("code"), engine->stk_code}, {QStringLiteral("type"), engine->stk_type}});
    if (cleared)
        startSpinner();
}

void QnvMainScreenController::responseSelfStock(int kind)
{
    // Comes before the kind check, so an answer that is otherwise ignored still ends the wait.
    stopSpinner();
    if (kind != kSelfSelRequestType)
        return;
    if (m_listRowView) {
        m_listRowView->reloadTableViewData();
        m_listRowView->setListKind(107);
    }
    listAnswered(DataEngine::Instance()->mainpageselfselstocklist.size());
}

void QnvMainScreenController::responseList(int kind)
{
    Q_UNUSED(kind);
    stopSpinner();
    // Only the redraw depends on the screen being shown; listAnswered runs either way and can log
    // the first fill.
    if (isviewupdate() && m_listRowView)
        m_listRowView->reloadTableViewData();
    listAnswered(DataEngine::Instance()->stocklistlist.size());
}

// While covered, the screen keeps its rows and minute views and only the spinner ends.
void QnvMainScreenController::responseNoData()
{
    stopSpinner();
    if (!isviewupdate())
        return;
    if (m_listRowView)
        m_listRowView->reset();
    if (m_minuteViewController)
        m_minuteViewController->clearMinuteViewsData(true);
}

void QnvMainScreenController::responseSecurityMinVal()
{
    stopSpinner();
}

// ----- the hand-over of looked-up securities ------------------------------------------------------

void QnvMainScreenController::responseSecurityStatic()
{
    // With autoSwitchType 0 the answer just updates the current security's title fields, if that
    // was asked for. Otherwise the security is handed over, either to the self-selected list or to
    // the detail screen along with its quote requests.
    DataEngine* engine = DataEngine::Instance();
    QnvViewControllerMgr* manager = QnvViewControllerMgr::Instance();
    const SecurityStatic* record = engine->securitystaticlist.get();
    const bool hasRecord = record && !record->code.isEmpty();
    if (manager->autoSwitchType() == 0) {
        if (engine->isGetTitleFromStaicData && hasRecord) {
            engine->stk_code = record->code;
            engine->stk_name = record->name;
            engine->stk_type = record->type;
            if (!isFuturesKind(record->type))
                engine->stk_curType = 0;
        }
        engine->isGetTitleFromStaicData = false;
        return;
    }
    if (hasRecord) {
        // Copies for the requests at the end, which run after screens have been popped or pushed;
        // record points into the engine's own data.
        const QString code = record->code;
        const int type = record->type;
        engine->stk_code = code;
        engine->stk_name = record->name;
        engine->stk_type = type;
        engine->stk_curType = 5;
        engine->stk_selfSelIndex = 0;
        const int depth = manager->getControllerCount();
        // The screen right under the top one: with three on the stack, position 1.
        ViewController* below = depth > 1 ? manager->getUIControllerByIndex(depth - 2) : nullptr;
        // If that screen is the StkAddBatController one, popping returns to it and the security is
        // added to the self-selected list; no detail opens and no quote is requested.
        const bool request = !(depth > 1 && ScreenRegistry::isA(ScreenClass::StkAddBatController, below));
        if (!request) {
            manager->popView(true);
            engine->addSelfSelStock(record->getCodeString());
        } else if (!engine->isGetTitleFromStaicData) {
            engine->nMinViewPageNumber = 0;
            // The list under the detail asks for the recently viewed
            // securities as it is shown: they are not asked a second time.
            manager->openDetailOverRecentList();
        } else if (manager->popViewEx(true, QnvViewControllerMgr::kDetailScreen)) {
            // popViewEx returned true, so the detail screen was already on the stack and is now on
            // top. It needs only the new title, while the last branch has to push it.
            if (auto* detail = dynamic_cast<ViewBaseController*>(manager->screenAt(QnvViewControllerMgr::kDetailScreen))) {
                detail->titleV()->setTitleText(engine->stk_name, engine->stk_code);
                detail->setTitle(engine->stk_name);
            }
        } else {
            manager->switchCurView(QnvViewControllerMgr::kDetailScreen, QVariant());
        }
        if (request) {
            engine->beginGroupPack();
            engine->requestSecuritySData(code);
            engine->requestSecurityDData(code);
            // Page 0 gets minute data and page 1 the K-line; on another page the group holds just
            // the two requests above.
            if (engine->nMinViewPageNumber == 0) {
                const int market = Util::converMarket(code.left(2));
                if (type == 0 && (market == 1 || market == 2)) {
                    engine->requestUpDown(code);
                    if (code == u"SH000001" || code == u"SZ399001")
                        engine->requestZDJSData(code, 0);
                } else if (type != 0 && !isFuturesKind(type)) {
                    // After the close no timer brings the mark: it comes
                    // with the first group, as on the lists' roads.
                    engine->requestInfoMinTime(code, engine->infoMineTime);
                    engine->requestBuySell(code);
                    engine->requestSecurityMinTrade(code, -1, -14);
                }
                engine->requestSecurityMinValue(code, 0);
            } else if (engine->nMinViewPageNumber == 1) {
                engine->requestKline(code, 7, 0, 150);
            }
            engine->endGroupPack();
        }
    }
    engine->stockERType = 2;
    // Reset even if no usable record came; otherwise the next static answer would be taken for a
    // hand-over too.
    manager->setAutoSwitchType(0);
    engine->isGetTitleFromStaicData = false;
}

// ----- other answers ------------------------------------------------------------------------------

void QnvMainScreenController::responseACCOUNTERR()
{
    const QString hotline = Bundle::mainBundle().infoString(QStringLiteral("QNVServiceHotline"));
    auto* alert = new AlertView(QStringLiteral("系统提示"),
                                QStringLiteral("很抱歉,该账号已从其他位置登录,如有疑问可拨打客服热线:%1").arg(hotline),
                                this, QStringLiteral("确定"));
    alert->setTag(kAccountErrorAlertTag);
    alert->show();
}

// Only two refusals reach the user: 2, the security is already in the list, and 3, the list is
// full. Other results end silently.
void QnvMainScreenController::responseSelfSelOperation(int result)
{
    QString message;
    if (result == 2)
        message = QStringLiteral("该自选股已经存在");
    else if (result == 3)
        message = QStringLiteral("自选股达到最大个数");
    else
        return;
    auto* alert = new AlertView(QStringLiteral("系统提示"), message, nullptr, QStringLiteral("确定"));
    alert->show();
}

void QnvMainScreenController::responseNewMobileLogin()
{
    const DataEngine* engine = DataEngine::Instance();
    showLeftNavCustomView(engine->isSuccessLogin && !engine->reg_username.isEmpty());
}

// ----- the stock-list configuration ----------------------------------------------------------------

void QnvMainScreenController::requestStockListConfig()
{
    const QUrl url = UrlPolicy::appendPath(UrlPolicy::configuredSite(UrlPolicy::kInfoWebURLKey),
                                           {QStringLiteral("wap"), QStringLiteral("data"), QStringLiteral("qs"),
                                            QStringLiteral("bk"), QStringLiteral("bkinfo2.json")});
    if (!url.isValid()) {
        qCWarning(lcHome) << "stock-list configuration: no information site configured";
        return;
    }
    // responseHttpData recognises the answer by this object and this request type.
    NetDataComm::Instance()->requestJSONData(this, kStockListConfigReqType, url.toString(), 1, 0);
}

void QnvMainScreenController::responseHttpData(const QObject* object, const QVariant& jsonData, int reqType,
                                               int reqDataType, const QString& url)
{
    Q_UNUSED(reqDataType);
    Q_UNUSED(url);
    if (object != this || reqType != kStockListConfigReqType)
        return;
    const QVariantList documents = jsonData.toList();
    // toList() also converts a string list, so the stored type is tested as well. After this line
    // a first document is known to exist.
    if (jsonData.metaType().id() != QMetaType::QVariantList || documents.isEmpty())
        return;
    // A document the lists could not use would replace a good one.
    if (!StockListConfigLookup::isUsableDocument(documents.first())) {
        qCWarning(lcHome) << "stock-list configuration: the document is not a usable configuration; kept the previous one";
        return;
    }
    DataEngine* engine = DataEngine::Instance();
    // Reached only by a document that passed the check, so the saved file is not overwritten by
    // one that failed.
    engine->parseStockListConfigJSonData(documents.first());
    engine->saveStockListConfigToFile();
}

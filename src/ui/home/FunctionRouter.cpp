// FunctionRouter: the router table and the list and screen openers.

#include "ui/home/FunctionRouter.h"

#include "market/engine/DataEngine.h"
#include "market/net/NetDataComm.h"
#include "platform/DeviceInfo.h"
#include "platform/RunLoop.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"
#include "trade/core/TradeDataEngine.h"
#include "ui/home/DecisionMakingTVController.h"
#include "ui/home/HomeLog.h"
#include "ui/widgets/CustomBadgeButton.h"
#include "ui/home/MarketScreenSetup.h"
#include "ui/home/QnvViewControllerMgr.h"
#include "ui/shell/ITradingEntry.h"
#include "ui/shell/ViewBaseController.h"
#include "util/Util.h"

#include <QtCore/QPointer>

#include <functional>

namespace {

using Opener = std::function<void(FunctionRouter&, ViewBaseController&, View&)>;

// One router entry. open receives the router, the screen the tap came from and the tapped view;
// only the entry for 1031 uses that view.
struct Route {
    int id;
    Opener open;
};

// The router's table: function id -> what it opens. Ids not listed go to
// the screen manager as they are.
const QList<Route>& routes()
{
    using R = FunctionRouter;
    using V = ViewBaseController;
    // Built once at the first call and then shared. Ids must be unique, as switchView stops at the
    // first match; two ids may share an opener, as 1017 and 1018 do for the settings.
    static const QList<Route> table = {
        {5, [](R& r, V& f, View&) { r.jumpToFutures(f); }},
        {1001, [](R& r, V& f, View&) { r.doChangeRankView(f); }},
        {1002, [](R& r, V& f, View&) { r.jumpToBKJC(f); }},
        {1003, [](R& r, V& f, View&) { r.jumpToDPIndex(f); }},
        {1004, [](R& r, V& f, View&) { r.jumpToBounds(f); }},
        {1005, [](R& r, V& f, View&) { r.jumpToGlobalIndex(f); }},
        {1008, [](R& r, V& f, View&) { r.jumpToHKStock(f); }},
        {1009, [](R& r, V& f, View&) { r.jumpToDDE(f); }},
        {1010, [](R& r, V& f, View&) { r.jumpToJDTJ(f); }},
        {1011, [](R& r, V& f, View&) { r.jumpToForeignCharge(f); }},
        {1015, [](R& r, V& f, View&) { r.jumpToBrowser(f, 0); }},
        {1016, [](R& r, V& f, View&) { r.jumpToBrowser(f, 1); }},
        {1017, [](R& r, V& f, View&) { r.jumpToSystemSettings(f); }},
        {1018, [](R& r, V& f, View&) { r.jumpToSystemSettings(f); }},
        {1019, [](R& r, V& f, View&) { r.jumpToZDF5Min(f, 0); }},
        {1023, [](R& r, V& f, View&) { r.jumpToDecisionSystem(f); }},
        {1024, [](R& r, V& f, View&) { r.jumpToGlobalMarket(f); }},
        {1025, [](R& r, V& f, View&) { r.doChangeSelfSelView(f); }},
        {1026, [](R& r, V& f, View&) { r.jumpToHistory(f); }},
        {1027, [](R& r, V& f, View&) { r.tradeEntryByMode(f); }},
        {1028, [](R& r, V& f, View&) { r.jumpToZJLX(f); }},
        {1030, [](R& r, V& f, View&) { r.jumpToKFJJFund(f); }},
        {1031,
         [](R& r, V& f, View& sender) {
             if (r.clearPushBadge)
                 r.clearPushBadge();
             // The tapped view need not be a badge button; for another kind the cast gives null
             // and just the alert screen opens.
             if (auto* badge = dynamic_cast<CustomBadgeButton*>(&sender))
                 badge->setBageValue(QString());
             r.jumpToStkAlertView(f);
         }},
        {1032, [](R& r, V& f, View&) { r.jumpToBrowser(f, 14); }},
        {1035, [](R& r, V& f, View&) { r.jumpToBrowser(f, 15); }},
        {1036, [](R& r, V& f, View&) { r.jumpToMoney(f); }},
        {1037, [](R& r, V& f, View&) { r.jumpToCallCenter(f); }},
        {1038, [](R& r, V& f, View&) { r.jumpToFirmInformation(f); }},
        {1039, [](R& r, V& f, View&) { r.jumpToMargin(f); }},
        {1040, [](R& r, V& f, View&) { r.jumpToBrowser(f, 16); }},
        {1041, [](R& r, V& f, View&) { r.jumpToBrowser(f, 17); }},
        {1042, [](R& r, V& f, View&) { r.jumpToBrowser(f, 18); }},
        {1043, [](R& r, V& f, View&) { r.jumpToBrowser(f, 19); }},
        {1097, [](R& r, V& f, View&) { r.jumpToWDInformation(f); }},
        {10016, [](R& r, V& f, View&) { r.jumpToPartnerPage(f, QStringLiteral("tyInformation"), QStringLiteral("汀屿资讯")); }},
        {10017, [](R& r, V& f, View&) { r.jumpToPartnerPage(f, QStringLiteral("tyService"), QStringLiteral("客户服务")); }},
        {10018, [](R& r, V& f, View&) { r.jumpToGGQQView(f); }},
    };
    return table;
}

// Usage numbers of the openers.
constexpr short kUsageList = 1003;
constexpr short kUsageMarket = 1066;
constexpr short kUsageZDF5Min = 1009;
constexpr short kUsageAttention = 1067;
constexpr short kUsageRealInfo = 1064;

// Sort fields of the list openers.
constexpr int kFieldChange = 145;
constexpr int kFieldIndex = 233;

// Points of the attention trends.
constexpr int kAttentionPoints = 26;
// Bytes of a code sent as text.
constexpr int kMaxCodeBytes = 128;

// Runs fn on the screen after the delay, unless the screen is gone.
void later(ViewBaseController& from, std::function<void(ViewBaseController&)> fn)
{
    // Held weakly, because the screen can be destroyed within the delay; a plain reference would
    // then dangle.
    QPointer<ViewBaseController> screen(&from);
    runAfterDelay(FunctionRouter::kRequestDelay, [screen, fn = std::move(fn)] {
        if (screen)
            fn(*screen);
    });
}

// Narrows the arguments to the engine's types, so list, field, type and count must lie in 0 to
// 65535 or they wrap silently. The largest literal passed by the openers is field 5265.
void requestList(int list, int field, int typeId, int direction, int count)
{
    DataEngine::Instance()->requestStockList(quint16(list), quint16(field), quint16(typeId), char(direction), 0,
                                             quint16(count));
}

// Gives the trading entry, or null after telling the user that the named feature is not available.
// Callers just skip on null and show no message of their own.
ITradingEntry* tradingEntry(const char* what)
{
    ITradingEntry* entry = ITradingEntry::instance();
    if (!entry)
        showNotAvailable(QString::fromLatin1(what));
    return entry;
}

} // namespace

FunctionRouter& FunctionRouter::Instance()
{
    // Made on first use and kept until the program ends, which lets delayed callbacks capture
    // this.
    static FunctionRouter router;
    return router;
}

// ----- helpers ---------------------------------------------------------------------

void FunctionRouter::switchTo(int type, const QVariant& userInfo)
{
    QnvViewControllerMgr::Instance()->switchCurView(type, userInfo);
}

void FunctionRouter::popToRoot()
{
    QnvViewControllerMgr::Instance()->popToRootView(false);
}

void FunctionRouter::usage(short id, const QString& code)
{
    DataEngine::Instance()->addOperationItem(id, Util::getCurTimeVal(), code);
}

// Uses listType twice, as the screen's argument and as the list requested; the direction is fixed
// at 0. For example, jumpToBounds passes 1004, 13, 145, 1 and 10: screen 1004 gets 13, and the
// engine is asked for list 13, field 145, type 1, count 10.
void FunctionRouter::openList(int menuType, int listType, int field, int typeId, int count)
{
    switchTo(menuType, QVariant(listType));
    requestList(listType, field, typeId, 0, count);
}

// openList from a fresh state: waiting requests are dropped and the shared list count is zeroed.
// The queue must be cleared before openList, or the request just made could be dropped too.
void FunctionRouter::openFreshList(int menuType, int listType, int field, int typeId)
{
    usage(kUsageList);
    NetDataComm::Instance()->clearRequestQueue(true);
    DataEngine::Instance()->stocklistcount = 0;
    openList(menuType, listType, field, typeId, 10);
}

// Creates a screen through the registry and pushes it. Returns null with a message when the
// registry gives no screen, and null silently when there is no navigation controller. Several
// callers use null to skip the data request that would follow.
ViewController* FunctionRouter::pushNew(ScreenClass kind, const QVariant& argument)
{
    NavigationController* navigation = QnvViewControllerMgr::Instance()->navigationController();
    ViewController* screen = ScreenRegistry::create(kind, argument);
    if (!screen) {
        showNotAvailable(QStringLiteral("screen %1").arg(int(kind)));
        return nullptr;
    }
    if (!navigation) {
        // The screen was not pushed, so this function still owns it and has to free it.
        delete screen;
        return nullptr;
    }
    navigation->pushViewController(screen, true);
    return screen;
}

void FunctionRouter::popToOrPush(ViewBaseController& from, ScreenClass kind, const QVariant& argument)
{
    // An index from 0 up counts as found, and then no second screen is pushed.
    if (from.findIndexVCInNav([kind](ViewController* screen) { return ScreenRegistry::isA(kind, screen); }) >= 0)
        return;
    pushNew(kind, argument);
}

// toPercentEncoding works on UTF-8 and yields plain ASCII, so the Latin-1 step loses nothing. The
// text "a b&c" becomes "a%20b%26c".
QString FunctionRouter::encodeToPercentEscapeString(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

// Accepts 3 to 10 characters: two ASCII letters, then ASCII letters or digits. "SH600000" passes;
// "600000" fails at its first character and "SH" on length. Plain ranges are used because a
// Unicode letter test would also let in non-Latin characters.
bool FunctionRouter::isSecurityCode(const QString& code)
{
    if (code.size() < 3 || code.size() > 10)
        return false;
    for (int i = 0; i < code.size(); ++i) {
        const char16_t c = code.at(i).unicode();
        const bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
        const bool digit = c >= u'0' && c <= u'9';
        if (i < 2 ? !letter : !(letter || digit))
            return false;
    }
    return true;
}

// ----- the router --------------------------------------------------------------------

void FunctionRouter::switchView(ViewBaseController& from, View& sender)
{
    // Clears waiting requests before the opener runs; done afterwards, it could drop the requests
    // the opener has just made.
    NetDataComm::Instance()->clearRequestQueue(true);
    const int id = sender.tag();
    for (const Route& route : routes()) {
        if (route.id == id) {
            route.open(*this, from, sender);
            return;
        }
    }
    switchTo(id);
}

// Returns false for a tag it does not handle, so the caller can tell that nothing was opened.
bool FunctionRouter::settingsBarAction(ViewBaseController& from, int tag)
{
    if (tag == 3)
        tradeEntryByMode(from);
    else if (tag == 4)
        jumpToSystemSettings(from);
    else
        return false;
    return true;
}

// Tests the flags in a fixed order, and the first one set wins: with both IS_ASTOCK and IS_MARGIN
// set, doChangeBussinessView runs. With no flag set, the last branch falls back to the same entry.
void FunctionRouter::tradeEntryByMode(ViewBaseController& from)
{
    const TradeDataEngine* trade = TradeDataEngine::Instance();
    if (trade->IS_ASTOCK)
        doChangeBussinessView(from);
    else if (trade->IS_MARGIN)
        jumpToMargin(from);
    else if (trade->IS_STOCKOPTION)
        jumpToStockOptions(from);
    else
        doChangeBussinessView(from);
}

// ----- list and screen openers --------------------------------------------------------

void FunctionRouter::doChangeHomePage(ViewBaseController& from)
{
    Q_UNUSED(from);
    DataEngine::Instance()->nMainScreenPageNumber = 0;
    QnvViewControllerMgr::Instance()->popToRootView(DeviceInfo::platformVersion() >= 5.0);
}

// Shows screen 1001 at once and asks for its data after a delay. The delayed step receives from,
// not the screen switched to. If from implements OwnListRequests and its requestRankViewData
// returns true, the general request for list 0 is skipped.
void FunctionRouter::doChangeRankView(ViewBaseController& from)
{
    usage(kUsageList);
    popToRoot();
    switchTo(1001, QVariant(0));
    DataEngine::Instance()->stocklistcount = 0;
    later(from, [](ViewBaseController& screen) {
        if (auto* own = dynamic_cast<OwnListRequests*>(&screen); own && own->requestRankViewData())
            return;
        // nRankField is read when the delay ends, so a sort field changed meanwhile is the one
        // used.
        requestList(0, DataEngine::Instance()->nRankField, 1, 0, 10);
    });
}

// Follows the pattern of doChangeRankView, with list 107 and count 100 instead of 10; here the
// shared list count is left as it is.
void FunctionRouter::doChangeSelfSelView(ViewBaseController& from)
{
    usage(kUsageList);
    popToRoot();
    switchTo(1025, QVariant(107));
    later(from, [](ViewBaseController& screen) {
        if (auto* own = dynamic_cast<OwnListRequests*>(&screen); own && own->requestSelfSelViewData())
            return;
        requestList(107, DataEngine::Instance()->nSelfSelField, 0, 0, 100);
    });
}

void FunctionRouter::jumpToGGQQView(ViewBaseController& from)
{
    Q_UNUSED(from);
    usage(kUsageList);
    popToRoot();
    switchTo(QnvViewControllerMgr::kOptionListMenuType, QVariant(DataEngine::kListOptionSH));
    DataEngine::Instance()->stocklistcount = 0;
}

// Shares list 105 with jumpToZJLX. The two differ in screen, sort field and type: 1002, 145 and 1
// here, 1028, 5265 and 17 there.
void FunctionRouter::jumpToBKJC(ViewBaseController& from)
{
    Q_UNUSED(from);
    openFreshList(1002, 105, kFieldChange, 1);
}

void FunctionRouter::jumpToDDE(ViewBaseController& from)
{
    Q_UNUSED(from);
    openFreshList(1009, 0, 2177, 10);
}

void FunctionRouter::jumpToJDTJ(ViewBaseController& from)
{
    Q_UNUSED(from);
    openFreshList(1010, 0, 1025, 5);
}

void FunctionRouter::jumpToZJLX(ViewBaseController& from)
{
    Q_UNUSED(from);
    openFreshList(1028, 105, 5265, 17);
}

void FunctionRouter::jumpToHistory(ViewBaseController& from)
{
    Q_UNUSED(from);
    NetDataComm::Instance()->clearRequestQueue(true);
    switchTo(1026, QVariant(106));
}

void FunctionRouter::jumpToDPIndex(ViewBaseController& from)
{
    Q_UNUSED(from);
    usage(kUsageList);
    openList(1003, 101, kFieldIndex, 0, 10);
}

// type is passed on as the list number, both to the screen and in the request; router entry 1019
// passes 0.
void FunctionRouter::jumpToZDF5Min(ViewBaseController& from, int type)
{
    Q_UNUSED(from);
    openList(1019, type, 160, 25, 10);
    usage(kUsageZDF5Min);
}

void FunctionRouter::jumpToGlobalIndex(ViewBaseController& from)
{
    Q_UNUSED(from);
    openList(1005, 102, kFieldChange, 0, 10);
    usage(kUsageMarket);
}

void FunctionRouter::jumpToOpenFund(ViewBaseController& from)
{
    Q_UNUSED(from);
    switchTo(QnvViewControllerMgr::kOpenFundScreen, QVariant(1021));
    DataEngine::Instance()->requestOpenFundList(9, 0, 0, 10);
    usage(kUsageMarket);
}

void FunctionRouter::jumpToForeignCharge(ViewBaseController& from)
{
    Q_UNUSED(from);
    openList(1011, 104, kFieldChange, 1, 10);
    usage(kUsageMarket);
}

void FunctionRouter::jumpToKFJJFund(ViewBaseController& from)
{
    Q_UNUSED(from);
    openList(1030, 15, kFieldChange, 1, 10);
}

void FunctionRouter::jumpToHKStock(ViewBaseController& from)
{
    Q_UNUSED(from);
    openList(1008, 30, kFieldChange, 0, 10);
    usage(kUsageMarket);
}

void FunctionRouter::jumpToForeignFutures(ViewBaseController& from)
{
    Q_UNUSED(from);
    switchTo(1012, QVariant(103));
    DataEngine::Instance()->stocklistcount = 0;
    requestList(103, 509, 1, 0, 10);
}

void FunctionRouter::jumpToFutures(ViewBaseController& from)
{
    Q_UNUSED(from);
    switchTo(QnvViewControllerMgr::kProductMarketScreen);
    DataEngine::Instance()->requestProductCategory();
}

void FunctionRouter::jumpToBounds(ViewBaseController& from)
{
    Q_UNUSED(from);
    openList(1004, 13, kFieldChange, 1, 10);
    usage(kUsageMarket);
}

void FunctionRouter::jumpToExpected(ViewBaseController& from)
{
    Q_UNUSED(from);
    switchTo(QnvViewControllerMgr::kExpectedScreen, QVariant(1034));
}

// Shows the same screen 1001 as doChangeRankView, but with the caller's list, type and direction,
// and requests at once rather than after a delay. The sort field still comes from the engine's
// nRankField.
void FunctionRouter::loadZDPH(ViewBaseController& from, int list, int typeId, int direction)
{
    Q_UNUSED(from);
    switchTo(1001, QVariant(list));
    requestList(list, DataEngine::Instance()->nRankField, typeId, direction, 10);
    usage(kUsageMarket);
}

void FunctionRouter::jumpToDecisionSystem(ViewBaseController& from)
{
    Q_UNUSED(from);
    // Pops to the root first, so repeated openings do not pile menus on the stack.
    if (NavigationController* navigation = QnvViewControllerMgr::Instance()->navigationController())
        navigation->popToRootViewController(false);
    pushNew(ScreenClass::DecisionMakingTVController, QVariant(DecisionMakingTVController::kDecisionSystem));
    // The menu decides on its stock-pool row from the engine's pool list when it loads; this asks
    // for the pool configuration on each opening, whether or not the push succeeded.
    DataEngine::Instance()->requestSPoolConfig();
}

void FunctionRouter::jumpToGlobalMarket(ViewBaseController& from)
{
    Q_UNUSED(from);
    if (NavigationController* navigation = QnvViewControllerMgr::Instance()->navigationController())
        navigation->popToRootViewController(false);
    pushNew(ScreenClass::DecisionMakingTVController, QVariant(DecisionMakingTVController::kGlobalMarket));
}

void FunctionRouter::jumpToSystemSettings(ViewBaseController& from)
{
    if (from.findIndexVCInNav(
            [](ViewController* screen) { return ScreenRegistry::isA(ScreenClass::SystemSetTableViewC, screen); })
        >= 0)
        return;
    pushNew(ScreenClass::SystemSettingsController);
}

void FunctionRouter::jumpToBindPhoneNo(ViewBaseController& from)
{
    popToOrPush(from, ScreenClass::RegistController);
}

void FunctionRouter::jumpToVerifyNo(ViewBaseController& from)
{
    popToOrPush(from, ScreenClass::VerifyCodeController);
}

void FunctionRouter::jumpToServiceCenter(ViewBaseController& from)
{
    popToOrPush(from, ScreenClass::ServiceCenterViewController);
}

void FunctionRouter::jumpToSalesDepartmentsQuery(ViewBaseController& from)
{
    if (from.findIndexVCInNav([](ViewController* screen) {
            return ScreenRegistry::isA(ScreenClass::ServiceCenterViewController, screen);
        })
        >= 0)
        return;
    pushNew(ScreenClass::AppointOpenAccountListController, QVariant(1));
}

void FunctionRouter::jumpToRecommand(ViewBaseController& from)
{
    Q_UNUSED(from);
    pushNew(ScreenClass::RecommandController);
    usage(kUsageMarket);
}

void FunctionRouter::jumpToStkAlertView(ViewBaseController& from)
{
    Q_UNUSED(from);
    ViewController* centre = pushNew(ScreenClass::StkPriceAlertViewController, QVariant(0));
    // pushNew may return null; the cast then gives null too, so one test covers a failed push and
    // a screen of another kind.
    if (auto* alerts = dynamic_cast<PriceAlertCenterScreen*>(centre))
        alerts->RequestCurrentAlertList();
}

void FunctionRouter::requestStockAttentionData(const QString& code)
{
    DataEngine* e = DataEngine::Instance();
    // The limit is in bytes, so the code is cut in its UTF-8 form. Codes that pass isSecurityCode
    // have at most 10 bytes and are not cut.
    const QString text = QString::fromUtf8(code.toUtf8().left(kMaxCodeBytes));
    // The two trend requests and the attach step go into one group pack, so they have to stay
    // between begin and end.
    e->beginGroupPack();
    e->requestAttentionTrendPlate(text, kAttentionPoints, false);
    e->requestAttentionTrendStock(text, kAttentionPoints, false);
    e->attachRequest();
    e->endGroupPack();
}

// Checks the code first, so a bad one is neither counted nor opens a screen. The data request
// waits for the delay and is not scheduled when the push fails.
void FunctionRouter::jumpToStockAttention(ViewBaseController& from, const QString& code)
{
    if (!isSecurityCode(code)) {
        qCWarning(lcHome) << "attention screen: not a security code";
        return;
    }
    usage(kUsageAttention, code);
    if (!pushNew(ScreenClass::StockAttentionViewController))
        return;
    // code is captured by value, since the caller's string may be gone when the delay ends.
    later(from, [this, code](ViewBaseController&) { requestStockAttentionData(code); });
}

void FunctionRouter::jumpToIndexAnalysis(ViewBaseController& from, const QString& code)
{
    Q_UNUSED(from);
    if (!isSecurityCode(code)) {
        qCWarning(lcHome) << "index analysis: not a security code";
        return;
    }
    if (!pushNew(ScreenClass::IndexAnalysisViewController, QVariant(code)))
        return;
    // This request takes just the two leading letters: "SH" for "SH000001".
    DataEngine::Instance()->requestIndexGX(code.left(2), 1, 0, 30);
}

void FunctionRouter::jumpToPanKou(ViewBaseController& from, const QString& code)
{
    if (!isSecurityCode(code)) {
        qCWarning(lcHome) << "order book: not a security code";
        return;
    }
    if (!pushNew(ScreenClass::PanKouViewController))
        return;
    later(from, [this, code](ViewBaseController&) { requestPanKouViewData(code); });
}

// Requests static and dynamic data only while the engine's lists for them are null, up-down data
// only for stk_type 0 on market 1 or 2, and trades for every non-empty code.
void FunctionRouter::requestPanKouViewData(const QString& code)
{
    if (code.isEmpty())
        return;
    DataEngine* e = DataEngine::Instance();
    const QString text = QString::fromUtf8(code.toUtf8().left(kMaxCodeBytes));
    const int market = Util::converMarket(text.left(2));
    const bool needStatic = !e->securitystaticlist;
    const bool needUpDown = e->stk_type == 0 && (market == 1 || market == 2);
    const bool needDynamic = !e->securitydynamiclist;
    // A pack is opened only if something joins the trade request. With both lists present and
    // stk_type 0, market 1 gives a pack of the up-down and trade requests, while market 3 sends
    // the trade request alone. Fixing the flag before the first request keeps begin and end
    // paired.
    const bool group = needStatic || needUpDown || needDynamic;
    if (group)
        e->beginGroupPack();
    if (needStatic)
        e->requestSecuritySData(text);
    if (needUpDown)
        e->requestUpDown(text);
    if (needDynamic)
        e->requestSecurityDData(text);
    e->requestIncrementalMinTrade(text, -1, -20);
    if (group)
        e->endGroupPack();
}

void FunctionRouter::jumpToStockRealInfo(ViewBaseController& from, const QString& code)
{
    Q_UNUSED(from);
    switchTo(QnvViewControllerMgr::kRealInfoScreen);
    DataEngine* e = DataEngine::Instance();
    auto* screen = dynamic_cast<ViewBaseController*>(
        QnvViewControllerMgr::Instance()->screenAt(QnvViewControllerMgr::kRealInfoScreen));
    // With no such screen, or no bView in it, the status counts as false.
    const bool status = screen && screen->bView() ? ViewBase::checkUpdateStatus(0) : false;
    // A new request needs a non-empty code, and then either a changed status or an empty list.
    if (!code.isEmpty() && (status != e->bCurRealInfoStatus || e->realInfoList.isEmpty())) {
        // List and position are reset before the request, so old entries do not mix with the
        // answer and the request starts at 0.
        e->realInfoList.clear();
        e->curRealInfoPos = 0;
        e->bCurRealInfoStatus = status;
        e->requestStockRelInfoList(code, 0, short(e->curRealInfoPos), 10);
    }
    usage(kUsageRealInfo, code);
}

// ----- trading entries -----------------------------------------------------------------

void FunctionRouter::doChangeBussinessView(ViewBaseController& from)
{
    // When tradingEntry gives null the user has already had the message, so this and the four
    // openers below just return.
    if (ITradingEntry* entry = tradingEntry("trading"))
        entry->doChangeBussinessView(from);
}

void FunctionRouter::jumpToMargin(ViewBaseController& from)
{
    if (ITradingEntry* entry = tradingEntry("margin trading"))
        entry->jumpToMargin(from);
}

// Reached from tradeEntryByMode when IS_STOCKOPTION is set and the two flags tested before it are
// not.
void FunctionRouter::jumpToStockOptions(ViewBaseController& from)
{
    if (ITradingEntry* entry = tradingEntry("stock options"))
        entry->jumpToStockOptions(from);
}

void FunctionRouter::jumpToMoney(ViewBaseController& from)
{
    if (ITradingEntry* entry = tradingEntry("wealth centre"))
        entry->jumpToMoney(from);
}

void FunctionRouter::jumpToCallCenter(ViewBaseController& from)
{
    if (ITradingEntry* entry = tradingEntry("call centre"))
        entry->jumpToCallCenter(from);
}

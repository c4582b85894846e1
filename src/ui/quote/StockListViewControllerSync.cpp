// StockListViewController: the self-selected more-menu's synchronisation
// with the market server (2912) and the editor item.

#include "ui/quote/StockListViewController.h"

#include "market/engine/DataEngine.h"
#include "platform/Timer.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/NavigationController.h"
#include "trade/core/TradeDataEngine.h"
#include "trade/core/TradeSavedFiles.h"
#include "trade/core/TradeSessionBuffers.h"
#include "ui/home/QnvViewControllerMgr.h"
#include "ui/home/ScreenRegistry.h"
#include "ui/lists/StockListView.h"
#include "ui/shell/ITradingEntry.h"

namespace {

DataEngine* slvsEngine()
{
    return DataEngine::Instance();
}

// Bytes of the mobile number and password as the trading side keeps them.
constexpr int kSlvsMobileBytes = 100;

// requestKind and handOver number the same three actions differently: an upload is 1 in both, but
// a download is 0 for the market server and 2 for the trading side. Neither value can stand in for
// the other.
struct SlvsSyncItem {
    int syncType;
    const char16_t* title;
    int requestKind;
    int handOver;
};

// The position in this table is the menu index that processSelfListMenu passes on, so the rows
// must keep the order of the menu.
constexpr SlvsSyncItem kSlvsSyncItems[] = {
    {StockListViewController::kSyncUpload, u"自选股上传", 1, 1},
    {StockListViewController::kSyncDownload, u"自选股下载", 0, 2},
    {StockListViewController::kSyncMerge, u"自选股同步", 2, 0},
};

} // namespace

// The function-local static is handed out by reference, so one assignment sets the opener for all
// controllers. Until then it is empty, and startSelfSync tests it before calling.
std::function<void(int)>& StockListViewController::tradeSynchronisationOpener()
{
    static std::function<void(int)> opener;
    return opener;
}

// Builds the text from the action's verb and place: kSyncUpload with result 0 gives
// "自选股已成功上传至服务器！". A result outside 0..3 gives an empty string, which responseNameSelfSel takes as
// "show no alert".
QString StockListViewController::syncResultMessage(int syncType, int result)
{
    QString verb;
    QString place;
    switch (syncType) {
    case kSyncUpload:
        verb = QStringLiteral("上传");
        place = QStringLiteral("服务器");
        break;
    case kSyncDownload:
        verb = QStringLiteral("下载");
        place = QStringLiteral("本地");
        break;
    case kSyncMerge:
        verb = QStringLiteral("同步");
        place = QStringLiteral("服务器");
        break;
    default:
        break;
    }
    switch (result) {
    case 0: return QStringLiteral("自选股已成功%1至%2！").arg(verb, place);
    case 1: return QStringLiteral("自选股%1至%2失败! \n错误信息:不存在该用户").arg(verb, place);
    case 2: return QStringLiteral("自选股%1至%2失败! \n错误信息:密码错误").arg(verb, place);
    case 3: return QStringLiteral("自选股%1至%2失败! \n错误信息:未知错误").arg(verb, place);
    default: return QString();
    }
}

// Indices 0..2 go straight into kSlvsSyncItems, 3 opens the editor, and higher ones are shifted
// down by four, so 5 becomes item 1 of the normal menu.
void StockListViewController::processSelfListMenu(int index)
{
    if (index >= 0 && index <= 2) {
        startSelfSync(index);
        return;
    }
    if (index == 3) {
        NavigationController* navigation = navigationController();
        ViewController* editor = ScreenRegistry::create(ScreenClass::StkAddBatController);
        // Either pointer may be null. An editor created without a navigation controller to take it
        // is deleted here; deleting a null editor does nothing.
        if (!editor || !navigation) {
            delete editor;
            showNotAvailable(QStringLiteral("self-selected editor"));
            return;
        }
        navigation->pushViewController(editor, true);
        DataEngine* engine = slvsEngine();
        engine->selfSelPageType = 0;
        engine->requestSelfStockList(StockListView::kListSelfSel, 0, 0, 50, 2);
        return;
    }
    // Items 4..11 are the normal menu's.
    processNormalMenu(index - 4);
}

// Chooses between two routes. With a registered market user name the request goes directly to the
// market server and m_syncType waits for the reply; otherwise the trading side takes over through
// an opener, and m_syncType and the prompt stay untouched. The index is not checked here, so it
// must be 0..2.
void StockListViewController::startSelfSync(int index)
{
    const SlvsSyncItem& item = kSlvsSyncItems[index];
    DataEngine* engine = slvsEngine();
    if (!engine->reg_username.isEmpty() && engine->reg_username.at(0) != '\0') {
        // Set before the request goes out, because responseNameSelfSel drops a finished reply
        // while the type is kSyncNone.
        m_syncType = item.syncType;
        setAlertSyncSelf(QString::fromUtf16(item.title), QStringLiteral("正在处理,请稍后..."));
        // The password lives in the engine (read from the secret store at
        // start); it goes into the request only and is never logged.
        engine->requestSelStockByUserName(item.requestKind, QString::fromUtf8(engine->reg_username),
                                          QString::fromUtf8(engine->reg_userpws));
        return;
    }
    // The controller's own opener wins over the shared one; with neither set, the user gets the
    // not-available notice. The reference to item stays valid because the table is static.
    const auto openTrading = [this, &item] {
        if (openTradeSynchronisation)
            openTradeSynchronisation(item.handOver);
        else if (tradeSynchronisationOpener())
            tradeSynchronisationOpener()(item.handOver);
        else
            showNotAvailable(QStringLiteral("trading self-selected synchronisation"));
    };
    if (hasTradeSession()) {
        openTrading();
        return;
    }
    TradeDataEngine* trade = TradeDataEngine::Instance();
    QString mobile;
    bool passwordSaved = false;
    // With entrustIndex outside the account list, mobile stays empty and the path ends at the
    // registration alert below.
    if (trade->entrustIndex >= 0 && trade->entrustIndex < trade->MobileAccountArray.size()) {
        const MobileAccountList& user = trade->MobileAccountArray.at(trade->entrustIndex);
        mobile = QString::fromUtf8(user.mobile.toUtf8().left(kSlvsMobileBytes));
        // Only whether a communication password is saved matters here.
        passwordSaved = (user.password.isEmpty() || user.password.at(0) != QChar(0))
            && trade->savedFiles().hasCommPassword(user);
    }
    // Set before openTrading runs, and also left at 2 when the registration alert is shown
    // instead.
    trade->TYPE_Login_90 = 2;
    if (!mobile.isEmpty() && passwordSaved) {
        openTrading();
        return;
    }
    auto* alert = new AlertView(QStringLiteral("提示"), QStringLiteral("您还没有完成手机注册, 请注册完成后再使用！"),
                                nullptr, QStringLiteral("确定"));
    alert->show();
}

// The callback puts m_syncType back to kSyncNone, after which a late reply produces no result
// alert.
void StockListViewController::setAlertSyncSelf(const QString& title, const QString& message)
{
    m_syncPrompt.open(title, message, this, {kSyncTimeoutSeconds, kSyncCloseSeconds},
                      [this] { m_syncType = kSyncNone; });
}

void StockListViewController::willPresentAlertView(AlertView& alert)
{
    m_syncPrompt.willPresent(alert);
}

void StockListViewController::alertSyncTimeOut(Timer& timer)
{
    m_syncPrompt.timedOut(timer);
}

// Ends the synchronisation by clearing the type as well as the prompt. Callers that still need the
// type must read it first.
void StockListViewController::alertSyncClose()
{
    m_syncType = kSyncNone;
    m_syncPrompt.close();
}

// Handles the server's replies. A merge takes two steps: kind 2 with result 0 starts syncSelfStock
// and returns with prompt and m_syncType still in place, so that a later reply can finish it.
// Other replies close the prompt and report the result.
void StockListViewController::responseNameSelfSel(int kind)
{
    if (!isviewupdate())
        return;
    DataEngine* engine = slvsEngine();
    if (kind == 2) {
        // The server's list for a merge: merged only when the server sent
        // it; a failure ends the synchronisation with its message.
        if (engine->selStk_Result == 0) {
            engine->syncSelfStock();
            return;
        }
    }
    if (m_syncType == kSyncNone)
        return;
    // The message has to be built before alertSyncClose, which resets m_syncType to kSyncNone and
    // would leave the verb and place empty.
    const QString message = syncResultMessage(m_syncType, engine->selStk_Result);
    alertSyncClose();
    // The home screen is marked for a new request whatever the result was. existingInstance() may
    // give null, and the cast gives null for a screen of another type.
    if (QnvViewControllerMgr* manager = QnvViewControllerMgr::existingInstance()) {
        if (auto* home = dynamic_cast<ViewBaseController*>(manager->screenAt(QnvViewControllerMgr::kHomeScreen)))
            home->setIsNeedRequest(true);
    }
    if (message.isEmpty())
        return;
    auto* alert = new AlertView(QStringLiteral("提示"), message, this, QStringLiteral("确定"));
    alert->setTag(kSyncResultAlertTag);
    alert->show();
}

// One delegate method serves several alerts, told apart by tag. Button 0 is the one acted on; the
// list is reloaded when the result alert is confirmed, not when the reply arrives.
void StockListViewController::clickedButtonAtIndex(AlertView& alert, int index)
{
    if (index != 0)
        return;
    if (alert.tag() == kMobileLoginAlertTag) {
        if (ITradingEntry* entry = ITradingEntry::instance())
            entry->sendMobileAutoLogin(*this);
    } else if (alert.tag() == kSyncResultAlertTag) {
        reloadSelfSelAfterSync();
    }
}

// Asks for the list again at the place the user was looking at. An offset of -1 means no request;
// one below kLocalWindow is replaced by 0, and a larger one is passed unchanged.
void StockListViewController::reloadSelfSelAfterSync()
{
    const int offset = keepSelfSelOffsetInList();
    if (offset == -1)
        return;
    const DataEngine* engine = slvsEngine();
    requestListOf(StockListView::kListSelfSel, engine->nSelfSelField, 0, 0,
                  offset < StockListView::kLocalWindow ? 0 : offset, 100);
}

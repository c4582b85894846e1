/*
 * Builds the customer-service menu from one fixed table and carries out whichever row is picked,
 * by tap or by accessory button. A row's index leads through CallCenterMenuEnter to the chat
 * start, another trading screen, a browser page or the risk notice. The chat start reads and
 * writes the mode flags shared on TradeDataEngine, then ends in a login, a question to the user,
 * the seat list or a request to the chat server. Answers come back later through the alert, chat
 * and interface-text callbacks, so state set before a request must still hold when its answer
 * arrives.
 */
#include "ui/service/CallCentersMenu.h"

#include "chat/ChatEngine.h"
#include "market/engine/DataEngine.h"
#include "platform/Bundle.h"
#include "platform/Timer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableSetup.h"
#include "platform/ui/TableViewCell.h"
#include "trade/core/TradeDataEngine.h"
#include "trade/core/TradeSavedFiles.h"
#include "trade/core/TradeSessionBuffers.h"
#include "ui/home/UrlPolicy.h"
#include "ui/shell/IMarketScreenManager.h"
#include "ui/shell/Palette.h"
#include "ui/shell/TradeSlots.h"
#include "ui/trade-framework/AccordionMenu.h"
#include "ui/trade-framework/WTChatLogin.h"
#include "ui/trade-framework/WTLoginRoute.h"
#include "ui/trade-framework/WTNavigation.h"
#include "ui/trade-framework/WTViewControllerMgr.h"

namespace {

const QString kRiskNotice = QStringLiteral("风险提示");
constexpr qreal kRowHeight = AccordionMenu::kRowHeight;
constexpr int kBrowserScreen = 8;  // the market side's embedded browser (table entry)

enum class CallAct {
    Chat,
    Hotline,
    Page,  // a fixed page: its key of QNVServicePages
    RiskNotice,
};

// page is set only on rows whose act is Page and stays null on the others, so act must be checked
// before page is read, as pageUrl does.
struct CallRow {
    const char16_t* title;
    CallAct act;
    const char* page = nullptr;
};

// The menu's rows, in display order.
const CallRow kRows[] = {
    {u"互动交流", CallAct::Chat},
    {u"服务热线", CallAct::Hotline},
    {u"公司业务", CallAct::Page, "business"},
    {u"使用说明", CallAct::Page, "guide"},
    {u"关于", CallAct::Page, "about"},
    {u"风险提示", CallAct::RiskNotice},
    {u"营业部信息", CallAct::Page, "branches"},
    {u"快捷键说明", CallAct::Page, "shortcuts"},
};

// A tag of 0 means none was asked for, and the view then keeps its own default.
void alert(const QString& title, const QString& message, AlertViewDelegate* delegate = nullptr, int tag = 0)
{
    auto* view = new AlertView(title, message, delegate, QStringLiteral("确定"));
    if (tag)
        view->setTag(tag);
    view->show();
}

} // namespace

CallCentersMenu::CallCentersMenu()
{
    setObjectName(QStringLiteral("CallCentersMenu"));
    // The entry captures no pointer to this menu but looks it up in its slot at each call, so it
    // stays usable after this instance is gone. An empty slot, or one holding another screen,
    // makes the cast null and the entry returns false without touching the navigation.
    setTitle(QStringLiteral("客服中心"));
    // A trading login made for the chat goes on into it from this menu.
    wtchat::setChatEntry([] {
        WTViewControllerMgr* manager = WTViewControllerMgr::Instance();
        auto* menu = dynamic_cast<CallCentersMenu*>(manager->screenAt(tradeslot::kCallCenter));
        if (!menu)
            return false;
        // The stack is unwound and this menu made current before the chat starts, because
        // startChat may itself switch to a further screen that has to end up in front.
        manager->popToRootView();
        manager->switchCurView(tradeslot::kCallCenter);
        menu->startChat();
        return true;
    });
}

CallCentersMenu::~CallCentersMenu()
{
    // The flag is still set only when the menu is destroyed while shown; otherwise
    // viewWillDisappear has already taken it off the observer list.
    if (m_hearsMarket)
        DataEngine::Instance()->observer->deatchObserver(this);
    // The question may still be open when the menu goes, and a tap on it must not reach a
    // destroyed delegate. The QPointer is null if the alert went first.
    if (m_msgASTOCK)
        m_msgASTOCK->setDelegate(nullptr);
}

// Maps a row title to its key and the key to a path in the bundle's QNVServicePages. For "使用说明"
// the key is "guide"; a path such as "/help//guide" would be appended as the two segments "help"
// and "guide", since empty parts are skipped. An unknown title, a row that is no page, or a
// missing path gives an invalid QUrl, which openPage takes as nothing to open.
QUrl CallCentersMenu::pageUrl(const QString& title)
{
    for (const CallRow& row : kRows) {
        if (row.act != CallAct::Page || title != QStringView(row.title))
            continue;
        const QString path = Bundle::mainBundle()
                                 .infoValue(QStringLiteral("QNVServicePages"))
                                 .toMap()
                                 .value(QString::fromLatin1(row.page))
                                 .toString();
        if (path.isEmpty())
            return QUrl();
        const QStringList segments = path.split(u'/', Qt::SkipEmptyParts);
        return UrlPolicy::appendPath(UrlPolicy::configuredSite(UrlPolicy::kInfoWebURLKey), segments);
    }
    return QUrl();
}

void CallCentersMenu::loadView()
{
    WTTableViewBaseController::loadView();
    tableView()->setRowHeight(kRowHeight);
    setTitle(QStringLiteral("客服中心"));
    // Cleared first so that a second load doesn't double the rows. The titles keep the order of
    // kRows, which lets a table row index both lists.
    m_array.clear();
    for (const CallRow& row : kRows)
        m_array.append(QString::fromUtf16(row.title));
}

void CallCentersMenu::viewWillAppear(bool animated)
{
    WTTableViewBaseController::viewWillAppear(animated);
    DataEngine::Instance()->observer->attachObserver(this);
    m_hearsMarket = true;
    TableView* table = tableView();
    table->setSeparatorColor(Qt::transparent);
    table->setBackgroundColor(palette::kMenuBackground);
    table->reloadData();
    table->setContentOffset(PointF(0, 0));
}

void CallCentersMenu::viewWillDisappear(bool animated)
{
    WTTableViewBaseController::viewWillDisappear(animated);
    DataEngine::Instance()->observer->deatchObserver(this);
    m_hearsMarket = false;
}

// ----- table

int CallCentersMenu::numberOfRows(TableView& table, int section)
{
    Q_UNUSED(table);
    Q_UNUSED(section);
    return int(m_array.size());
}

TableViewCell* CallCentersMenu::cellForRow(TableView& table, const IndexPath& indexPath)
{
    return AccordionMenu::labelCell(table, m_array.value(indexPath.row));
}

void CallCentersMenu::didSelectRow(TableView& table, const IndexPath& indexPath)
{
    table.deselectRow(indexPath, true);
    CallCenterMenuEnter(indexPath);
}

void CallCentersMenu::accessoryButtonTapped(TableView& table, const IndexPath& indexPath)
{
    Q_UNUSED(table);
    CallCenterMenuEnter(indexPath);
}

void CallCentersMenu::CallCenterMenuEnter(const IndexPath& indexPath)
{
    // Checked against m_array, which is empty until loadView has run; afterwards it is as long as
    // kRows, so the index below stays in range.
    if (indexPath.row < 0 || indexPath.row >= m_array.size())
        return;
    const CallRow& row = kRows[indexPath.row];
    switch (row.act) {
    case CallAct::Chat:
        startChat();
        break;
    case CallAct::Hotline:
        WTViewControllerMgr::Instance()->switchCurView(tradeslot::kHelpLine);
        break;
    case CallAct::Page:
        openPage(QString::fromUtf16(row.title));
        break;
    case CallAct::RiskNotice:
        riskNotice();
        break;
    }
}

void CallCentersMenu::openPage(const QString& title)
{
    const QUrl url = pageUrl(title);
    if (!url.isValid())
        return;
    IMarketScreenManager* market = IMarketScreenManager::instance();
    if (!market)
        return;
    // The browser screen is brought up first, then given the address to load.
    market->switchCurView(kBrowserScreen, QVariant());
    market->loadBrowserPage(url, title, QString());
}

// ----- the chat

void CallCentersMenu::startChat()
{
    TradeDataEngine* trade = TradeDataEngine::Instance();
    ChatEngine* chat = ChatEngine::Instance();
    trade->isEnterIm = true;
    const bool session = hasTradeSession();
    // Nothing is changed in the margin session yet: the start stops here, and clickedButtonAtIndex
    // goes on only if the user agrees.
    if (session && trade->IS_MARGIN) {
        m_msgASTOCK = new AlertView(QStringLiteral("提示"), QStringLiteral("请您切换委托系统"), this,
                                    QStringLiteral("取消"), {QStringLiteral("确定")});
        m_msgASTOCK->show();
        return;
    }
    if (!session) {
        trade->InitSockServerList(DataEngine::Instance()->wtserverAddrlist);
        trade->IS_ASTOCK = true;
        trade->IS_MONEY = false;
        trade->IS_MARGIN = false;
        // An index outside the saved list, say 2 with two users stored, leaves user null and leads
        // to the verification screen, like a user without number or password.
        const int index = trade->entrustIndex;
        // Only whether the saved user has a number and a communication
        // password matters here: the login reads them where they are kept.
        const MobileAccountList* user =
            index >= 0 && index < trade->MobileAccountArray.size() ? &trade->MobileAccountArray.at(index) : nullptr;
        trade->TYPE_Login_90 = 1;
        if (user && !user->mobile.isEmpty() && trade->savedFiles().hasCommPassword(*user)) {
            WTLoginRoute::sendD();
        } else if (NavigationController* navigation = WTNavigation::navigationController()) {
            if (ViewController* verification = WTViewControllerMgr::Instance()->screenAt(tradeslot::kMobileVerification))
                navigation->pushViewController(verification, true);
        }
        return;
    }
    if (trade->LoginOK) {
        WTViewControllerMgr::Instance()->switchCurView(tradeslot::kChatSeatList, QVariant(1));
        return;
    }
    const QString id = chat->loginuserid();
    if (id.isEmpty())
        return;
    // The answer can arrive after the menu has been destroyed, so the callback holds a guarded
    // pointer and drops out when it is null.
    QPointer<CallCentersMenu> self(this);
    chat->requestIMAuthentication(id, [self](bool accepted) {
        if (!self)
            return;
        if (!accepted) {
            alert(QStringLiteral("提示信息"), QStringLiteral("认证未能通过，请检查账号是否存在。。。"));
            return;
        }
        ChatEngine::Instance()->requestIMLogin();
    });
}

void CallCentersMenu::clickedButtonAtIndex(AlertView& alertView, int index)
{
    // The menu is also the delegate of risk notices, so the alert is told apart by identity. Index
    // 1 is "确定"; "取消" leaves the session as it was.
    if (&alertView != m_msgASTOCK.data() || index != 1)
        return;
    TradeDataEngine* trade = TradeDataEngine::Instance();
    trade->IS_ASTOCK = true;
    trade->IS_MARGIN = false;
    trade->IS_MONEY = false;
    trade->IS_OPTIONAL = false;
    trade->LoginOK = false;
    // logout wipes the session head and every session buffer (R11155,
    // R11103, PARAM11925, TRADE_ACCOUNT among them); the modes stay.
    trade->logout();
    trade->runheartflag = false;
    WTLoginRoute::sendD();
}

void CallCentersMenu::responseIM(const QVariant& userobj)
{
    wtchat::noticeChatLink(userobj);
    // The timer's owning pointer is handed over by reference, so the chat helper works on this
    // menu's own m_heartTimer.
    wtchat::answerChatLogin(userobj, 1, kHeartbeatSeconds, m_heartTimer);
}

void CallCentersMenu::TimeCounter()
{
    wtchat::startChatHeartbeat(kHeartbeatSeconds, m_heartTimer);
}

void CallCentersMenu::getResults()
{
    // A tick that reports false stops the timer but doesn't release it, so WT_Timer() still
    // returns the object.
    if (!wtchat::chatHeartbeatTick() && m_heartTimer)
        m_heartTimer->invalidate();
}

// ----- the risk notice

void CallCentersMenu::riskNotice()
{
    DataEngine* market = DataEngine::Instance();
    // Text already received is shown at once from its second piece. Otherwise it is requested, and
    // responseUITextInfo shows it on arrival; isRisktipBegin is cleared beforehand so that this
    // later alert gets no delegate.
    if (!market->uiTextString.isEmpty()) {
        const QStringList pieces = DataEngine::parseWMLData(market->uiTextString);
        alert(kRiskNotice, pieces.value(1), this);
        return;
    }
    market->isRisktipBegin = false;
    market->requestUITextInfo(0, 0, 0);
}

void CallCentersMenu::responseUITextInfo(int kind)
{
    DataEngine* market = DataEngine::Instance();
    if (market->uiTextString.isEmpty())
        return;
    const QStringList pieces = DataEngine::parseWMLData(market->uiTextString);
    QString title;
    const QString message = pieces.value(1);
    // A non-zero kind uses the fixed risk title and keeps the message in the engine; kind 0 takes
    // its title from the first piece.
    if (kind != 0) {
        market->alertTipContents = message;
        title = kRiskNotice;
    } else {
        title = pieces.value(0);
    }
    // value() yields an empty string for a missing piece, so a text of one piece has no message
    // and shows no alert.
    if (!title.isEmpty() && !message.isEmpty())
        alert(title, message, market->isRisktipBegin ? this : nullptr, kRiskNoticeTag);
}

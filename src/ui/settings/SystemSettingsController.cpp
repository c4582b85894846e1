/*
 * Runs the settings menu, its sub-lists and the choice lists it owns. A tap becomes a row id that
 * runRow dispatches, and sub-list taps come back through onClicked to the same function. For a
 * choice list, datainit copies the live engine settings into temporary ones, onClicked edits
 * those, and saveData makes them live and stores them in user.plist, or sends them to the server
 * for the SMS alerts. Alert buttons are handled in clickedButtonAtIndex. Clearing the trading data
 * ends the process once the secret removals have answered.
 */
#include "ui/settings/SystemSettingsController.h"

#include "market/engine/DataEngine.h"
#include "market/net/NetDataComm.h"
#include "platform/IdleTimer.h"
#include "platform/PlistStore.h"
#include "platform/SecretStore.h"
#include "platform/Timer.h"
#include "platform/UserDefaults.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableSetup.h"
#include "platform/ui/TableViewCell.h"
#include "trade/core/PROTECTOR.h"
#include "trade/core/TradeDataEngine.h"
#include "trade/core/TradeSavedFiles.h"
#include "trade/core/WTAccountManager.h"
#include "ui/account/AccountSupport.h"
#include "ui/home/FunctionRouter.h"
#include "ui/home/QnvViewControllerMgr.h"
#include "ui/home/ScreenRegistry.h"
#include "ui/home/UrlPolicy.h"
#include "ui/quote/StockListViewController.h"
#include "ui/settings/MultipleListTableViewC.h"
#include "ui/settings/RefreshRateSettings.h"
#include "ui/settings/SelectHost.h"
#include "ui/settings/SettingsLog.h"
#include "ui/shell/Palette.h"
#include "ui/shell/TradeSlots.h"
#include "ui/trade-framework/WTViewControllerMgr.h"
#include "util/Util.h"

#include <QtCore/QUrlQuery>

#include <algorithm>
#include <cstdlib>
#include <span>
#include <utility>

namespace {

constexpr qreal kSscRowHeight = 44;
constexpr qreal kSscSubRowHeight = 48;
// Bytes of the saved mobile user's number looked at.
constexpr int kSscMobileBytes = 100;

using Row = SystemSettingsController::Row;

// A row of the menu or of a sub-list: what a tap does (runRow), its text
// and, in a sub-list, the line under it.
struct SscRow {
    Row id;
    const char16_t* subject;
    // Stays null in the menu's rows; only pushSubList reads it, and that shows sub-list rows.
    const char16_t* detail = nullptr;
    bool opensList = false;  // the menu shows the disclosure arrow
};

// The constructor copies this order into m_rows beside the titles, so a row can be moved here
// without touching runRow. The %1 of the version row is filled in by the constructor.
constexpr SscRow kSscMenuRows[] = {
    {Row::FunctionSettings, u"功能设置", nullptr, true},
    {Row::DataClearing, u"数据清除", nullptr, true},
    {Row::SelfSelSettings, u"自选股设置", nullptr, true},
    {Row::Version, u"当前版本号:%1"},
    {Row::RiskNotice, u"风险提示"},
    {Row::ServerChoice, u"服务器选择"},
    {Row::ContactUs, u"联系我们"},
    {Row::Guide, u"操作指引"},
};

// pushSubList cuts the pool rows off the end, so the rows that stay keep their indexes and
// onClicked can still look a tap up in the full table. A row that does not depend on the pools
// therefore goes before them.
constexpr SscRow kSscFunctionRows[] = {
    {Row::RefreshRate, u"刷新频率", u"设置行情、K线等页面的数据刷新时间"},
    {Row::F10Info, u"F10信息设置", u"显示传统F10信息或图表F10信息"},
    {Row::RealInfo, u"实时解盘弹出设置", u"是否允许自动弹出"},
    {Row::AutoLock, u"自动锁屏设置", u"是否关闭自动锁屏"},
    {Row::PoolSms, u"锐拓短信预警设置", u"设置锐拓股票池短信预警接收"},
    {Row::PoolPopup, u"锐拓股池弹出设置", u"设置锐拓股票池弹出信息"},
};
// The last two rows exist only with a stock-pool list.
constexpr int kSscPoolRows = 2;

constexpr SscRow kSscSelfSelRows[] = {
    {Row::SyncMerge, u"自选股同步", u"将本地自选股票信息同步至服务器"},
    {Row::SyncUpload, u"自选股上传", u"将本地自选股票信息上传至服务器"},
    {Row::SyncDownload, u"自选股下载", u"将服务器自选股票信息下载至服务器"},
};

constexpr SscRow kSscAccountRows[] = {
    {Row::AccountInfo, u"账户信息", u"显示您的用户名、积分、绑定的手机号等信息"},
    {Row::Login, u"用户登录", u"可以更换账号进行登录"},
    {Row::Register, u"用户注册", u"注册新的ID"},
    {Row::ChangePassword, u"修改密码", u"更改您的密码"},
    {Row::Recharge, u"账户充值", u"为手机版本的收费功能充值"},
    {Row::BindPhone, u"绑定手机号", u"绑定手机号,方便找回密码与积累积分"},
    {Row::Broker, u"券商选择", u"进入券商委托列表选择所需券商"},
};

constexpr SscRow kSscRecommandRows[] = {
    {Row::Recommend, u"推荐好友", u"将朔衡软件推荐给你的好友"},
    {Row::Rate, u"我要评分", u"为朔衡软件评分"},
    {Row::Feedback, u"意见反馈", u"请将您的宝贵意见发送给我们"},
    {Row::Featured, u"精品推荐", u"精品应用推荐"},
};

// The rows of a sub-list kind (all of them: the function settings show
// fewer without stock pools).
std::span<const SscRow> sscSubListRows(int kind)
{
    // The empty default is also a test: onClicked takes an empty result to mean that the list is a
    // choice list and not a sub-list. A new sub-list kind needs a case here, or its taps do
    // nothing.
    switch (kind) {
    case SystemSettingsController::kFunctionSettings: return kSscFunctionRows;
    case SystemSettingsController::kSelfSelStockSettings: return kSscSelfSelRows;
    case SystemSettingsController::kAccountManagement: return kSscAccountRows;
    case SystemSettingsController::kRecommandSettings: return kSscRecommandRows;
    default: return {};
    }
}

// The text of a row.
QString sscRowTitle(Row id)
{
    // Searches the menu first and then the sub-lists, and returns the raw text, so the version row
    // would come back with its %1 still in place. An id found in no table gives an empty string.
    for (const std::span<const SscRow> rows :
         {std::span<const SscRow>(kSscMenuRows), std::span<const SscRow>(kSscFunctionRows),
          std::span<const SscRow>(kSscSelfSelRows), std::span<const SscRow>(kSscAccountRows),
          std::span<const SscRow>(kSscRecommandRows)}) {
        for (const SscRow& row : rows) {
            if (row.id == id)
                return QString::fromUtf16(row.subject);
        }
    }
    return QString();
}

// The choice lists' rows.
const QStringList& sscListRows(int viewType)
{
    // The position of a text is its meaning. For the home page and F10 lists the row number is the
    // stored value, for the SMS list it is a bit number, and for the pool list it selects one of
    // three engine fields. Reordering texts would change what already saved settings mean. The
    // multi-select marks are also keyed by these texts, so they must differ within a list.
    static const QStringList pools = {QStringLiteral("锐拓1号提示自动弹出"), QStringLiteral("锐拓2号提示自动弹出"),
                                      QStringLiteral("新股能量池提示自动弹出")};
    static const QStringList sms = {QStringLiteral("锐拓1号短信提示"), QStringLiteral("锐拓2号短信提示"),
                                    QStringLiteral("新股能量池短信提示")};
    static const QStringList home = {QStringLiteral("我的自选"), QStringLiteral("涨跌排行"), QStringLiteral("最新浏览"),
                                     QStringLiteral("大盘指数"), QStringLiteral("全球指数"), QStringLiteral("首页"),
                                     QStringLiteral("行情"), QStringLiteral("社区"), QStringLiteral("资讯")};
    static const QStringList f10 = {QStringLiteral("传统F10信息"), QStringLiteral("图表F10信息")};
    static const QStringList realInfo = {QStringLiteral("开启自动弹出"), QStringLiteral("关闭自动弹出")};
    static const QStringList lock = {QStringLiteral("开启自动锁屏"), QStringLiteral("关闭自动锁屏")};
    static const QStringList clearing = {QStringLiteral("清除自选列表、最新浏览"), QStringLiteral("清除委托交易账户信息"),
                                         QStringLiteral("全部清除")};
    static const QStringList none;
    switch (viewType) {
    case SystemSettingsController::kPoolPopup: return pools;
    case SystemSettingsController::kPoolSms: return sms;
    case SystemSettingsController::kHomePage: return home;
    case SystemSettingsController::kF10Info: return f10;
    case SystemSettingsController::kRealInfo: return realInfo;
    case SystemSettingsController::kAutoLock: return lock;
    case SystemSettingsController::kClearData: return clearing;
    default: return none;
    }
}

// The confirmation of each clearing row.
const QStringList& sscClearMessages()
{
    // Indexed by the row of the clearing list, which confirmClearing also puts into the alert's
    // tag for runClearing. The clearing texts in sscListRows, these messages and the cases of
    // runClearing have to keep the same order.
    static const QStringList messages = {
        QStringLiteral("该操作将清除 “ 自选列表 ”“ 最新浏览 ” ，是否清除？"),
        QStringLiteral("该操作将清除 “ 委托账户信息 ”“ 通讯密码 ” 以及其他与委托相关的个人信息。是否清除？"),
        QStringLiteral("该操作将清除 “ 自选列表 ”“ 最新浏览 ”“ 账户信息 ”“ 委托账户信息 ”“ 通讯密码 ” "
                       "以及其他与委托相关的个人信息。是否清除？"),
    };
    return messages;
}

// The user-defaults keys of the trading side's saved data.
const QStringList& sscTradeDefaultsKeys()
{
    static const QStringList keys = {QStringLiteral("qnvAccountGroups"), QStringLiteral("qnvLatestUsedAccount"),
                                     QStringLiteral("QnvWTDepartmentCode"), QStringLiteral("QnvTraderCRC"),
                                     QStringLiteral("QnvTraderList"), QStringLiteral("QnvCurrentTrader")};
    return keys;
}

// The engine's user fields count as empty when they have no bytes or start with a zero byte, so a
// field that was overwritten with zeros but kept its length reads as not set. The size is tested
// first because at(0) needs at least one byte.
bool sscHasText(const QByteArray& bytes)
{
    return !bytes.isEmpty() && bytes.at(0) != '\0';
}

// An address of the application's own pages: https, or http to this
// machine only (the loopback peers).
bool sscIsSafePage(const QUrl& url)
{
    if (!url.isValid())
        return false;
    // QUrl gives the scheme in lower case, so the plain comparison also accepts an address typed
    // as HTTPS.
    if (url.scheme() == QStringLiteral("https"))
        return true;
    // The host is compared whole, so a name that merely begins with localhost does not match. QUrl
    // returns an IPv6 host without its brackets, hence the bare ::1.
    const QString host = url.host();
    return url.scheme() == QStringLiteral("http")
        && (host == QStringLiteral("127.0.0.1") || host == QStringLiteral("localhost") || host == QStringLiteral("::1"));
}

// Sets ok to false when the file cannot be read or its root is not a dictionary, and then returns
// an empty map. Callers must test ok before writing the map back, because writing the empty one
// would drop every other entry of the file.
QVariantMap sscReadUserFile(bool* ok)
{
    const std::optional<QVariant> file = PlistStore::readFile(Util::getFilePath(QStringLiteral("user.plist")));
    *ok = file && file->typeId() == QMetaType::QVariantMap;
    return *ok ? file->toMap() : QVariantMap();
}

bool sscWriteUserFile(const QVariantMap& user)
{
    const bool written = PlistStore::writeFile(Util::getFilePath(QStringLiteral("user.plist")), user, true);
    if (!written)
        qCWarning(lcSettings) << "user.plist could not be written";
    return written;
}

} // namespace

// ----- SystemSetTableViewC

SystemSetTableViewC::SystemSetTableViewC(const QString& title) : UITableViewBaseController(title) {}

void SystemSetTableViewC::loadView()
{
    UITableViewBaseController::loadView();
    showRightBarButtonSearchItem();
}

// ----- SystemSettingsController

std::function<void(int)>& SystemSettingsController::processExit()
{
    // Returned by reference, so the function can be replaced by the caller. The default std::_Exit
    // runs no destructors and no atexit handlers, which is why finishTradeClearing writes out
    // pending data before calling it.
    static std::function<void(int)> exit = [](int code) { std::_Exit(code); };
    return exit;
}

SystemSettingsController::SystemSettingsController()
{
    // m_dataArray and m_rows grow together and must keep the same length and order: the table
    // shows the first by index, and selectMenuRow uses the same index to find the id in the
    // second.
    for (const SscRow& row : kSscMenuRows) {
        const QString title = QString::fromUtf16(row.subject);
        m_dataArray.append(row.id == Row::Version ? title.arg(DataEngine::Instance()->strCurVerNo) : title);
        m_rows.append(row.id);
    }
}

// Takes this menu out of the objects that may outlive it and would call back into it: the two
// shared lists, the synchronisation prompt and the clearing alert.
SystemSettingsController::~SystemSettingsController()
{
    // The shared lists must not call a menu that is gone.
    if (QnvViewControllerMgr* manager = QnvViewControllerMgr::existingInstance()) {
        // The multi-select and single-choice lists belong to the manager and serve whichever menu
        // attached last. Only a list whose operation() is still this menu is detached, so a newer
        // menu keeps its list.
        for (int index : {QnvViewControllerMgr::kMultipleListScreen, QnvViewControllerMgr::kSimpleListScreen}) {
            if (auto* list = dynamic_cast<UITableViewBaseController*>(manager->screenAt(index));
                list && list->operation() == this)
                list->attach(nullptr);
        }
    }
    if (AlertView* prompt = m_syncPrompt.alert())
        prompt->setDelegate(nullptr);
    if (m_alertClearData)
        m_alertClearData->setDelegate(nullptr);
}

void SystemSettingsController::loadSelfView()
{
    const RectF frame = Screen::main().applicationFrame();
    View* root = view();
    root->setBackgroundColor(palette::kPageBackground);
    // The table ends where the bottom bar begins, so both use the same 84. In a frame 480 high the
    // table takes 396 and the bar starts at y 396.
    m_table = makeTable(root, RectF(0, 0, frame.width(), frame.height() - 84), this,
                        {.style = TableView::Style::Grouped, .rowHeight = kSscRowHeight, .flushSeparators = true});
    showTitle(QStringLiteral("设置"));
    loadBottomBar(root, frame.height() - 84, frame.width());
    showNavRightQueryBtn();
}

// Reloads the rows each time the menu comes back into view. The table is tested because it does
// not exist until loadSelfView has run.
void SystemSettingsController::viewWillAppear(bool animated)
{
    ViewBaseController::viewWillAppear(animated);
    if (m_table)
        m_table->reloadData();
}

int SystemSettingsController::numberOfRows(TableView& table, int section)
{
    Q_UNUSED(table);
    Q_UNUSED(section);
    return int(m_dataArray.size());
}

TableViewCell* SystemSettingsController::cellForRow(TableView& table, const IndexPath& indexPath)
{
    TableViewCell* cell = reusableCell(table, QStringLiteral("Cell"));
    // value() returns an empty string for an index outside the array, where at() would not allow
    // one.
    cell->textLabel()->setText(m_dataArray.value(indexPath.row));
    const bool opensList = indexPath.row >= 0 && indexPath.row < m_rows.size()
        && std::ranges::any_of(kSscMenuRows, [&](const SscRow& row) {
               return row.id == m_rows.at(indexPath.row) && row.opensList;
           });
    // Both outcomes are set explicitly because cells are reused: a cell that showed an arrow for
    // one row would otherwise keep it for the next.
    cell->setAccessoryType(opensList ? TableViewCell::AccessoryType::DisclosureIndicator
                                     : TableViewCell::AccessoryType::None);
    return cell;
}

void SystemSettingsController::didSelectRow(TableView& table, const IndexPath& indexPath)
{
    // Running the row may replace the screen and destroy the table with it, so the table is
    // deselected only if the guarded pointer is still set.
    QPointer<TableView> guard(&table);
    selectMenuRow(indexPath.row);
    if (guard)
        guard->deselectRow(indexPath, true);
}

void SystemSettingsController::selectMenuRow(int row)
{
    if (row >= 0 && row < m_rows.size())
        runRow(m_rows.at(row));
}

// The single place that maps a row to its action, for the menu through selectMenuRow and for the
// sub-lists through onClicked. The switch has no default, so a compiler that warns about missing
// enum cases can point out a new row without an action.
void SystemSettingsController::runRow(Row id)
{
    switch (id) {
    case Row::FunctionSettings: loadFunctionSettings(); break;
    case Row::DataClearing: switchSimpleListSettings(kClearData); break;
    case Row::SelfSelSettings: openTradeSelfSync(); break;
    case Row::Version: break;
    case Row::RiskNotice: showRiskNotice(); break;
    case Row::ServerChoice:
        // The new screen is created only inside the test, so nothing is left without an owner when
        // there is no navigation controller.
        if (NavigationController* navigation = navigationController())
            navigation->pushViewController(new SelectHost(), true);
        break;
    case Row::ContactUs: FunctionRouter::Instance().jumpToBrowser(*this, 13); break;
    case Row::Guide: FunctionRouter::Instance().showClassicCaseView(*this, false, 0); break;
    case Row::RefreshRate:
        if (NavigationController* navigation = navigationController())
            navigation->pushViewController(new RefreshRateSettings(), true);
        break;
    case Row::F10Info: switchSimpleListSettings(kF10Info); break;
    case Row::RealInfo: switchSimpleListSettings(kRealInfo); break;
    case Row::AutoLock: switchSimpleListSettings(kAutoLock); break;
    case Row::PoolSms: switchMultipleListSettings(kPoolSms); break;
    case Row::PoolPopup: switchMultipleListSettings(kPoolPopup); break;
    // The three synchronisation rows share one function, which reads the direction from the id.
    case Row::SyncMerge:
    case Row::SyncUpload:
    case Row::SyncDownload: startSelfSync(id); break;
    case Row::AccountInfo:
    case Row::Login:
    case Row::Register:
    case Row::ChangePassword:
    case Row::Recharge:
    case Row::BindPhone:
    case Row::Broker: runAccountRow(id); break;
    case Row::Recommend: FunctionRouter::Instance().jumpToRecommand(*this); break;
    case Row::Rate: showNotAvailable(QStringLiteral("store review")); break;  // no application store on the desktop
    case Row::Feedback: FunctionRouter::Instance().jumpToBrowser(*this, 11); break;
    case Row::Featured: FunctionRouter::Instance().jumpToBrowser(*this, 12); break;
    }
}

// Opens the trading synchronisation only when the current mobile account has both a number and a
// saved communication password; in other cases it asks the user to finish the phone registration.
void SystemSettingsController::openTradeSelfSync()
{
    TradeDataEngine* trade = TradeDataEngine::Instance();
    QString mobile;
    bool passwordSaved = false;
    // The index is checked at both ends because it can fall outside the array, for example when
    // the array is empty. The number then stays empty and the registration hint appears.
    if (trade->entrustIndex >= 0 && trade->entrustIndex < trade->MobileAccountArray.size()) {
        const MobileAccountList& user = trade->MobileAccountArray.at(trade->entrustIndex);
        mobile = QString::fromUtf8(user.mobile.toUtf8().left(kSscMobileBytes));
        // Only whether a communication password is saved matters here.
        passwordSaved = trade->savedFiles().hasCommPassword(user);
    }
    if (!mobile.isEmpty() && passwordSaved) {
        // The opener is a replaceable function and may be unset; calling an empty std::function
        // would throw.
        if (StockListViewController::tradeSynchronisationOpener())
            StockListViewController::tradeSynchronisationOpener()(0);
        else
            showNotAvailable(QStringLiteral("trading self-selected synchronisation"));
        return;
    }
    account::showAlert(QStringLiteral("提示"), QStringLiteral("您还没有完成手机注册, 请注册完成后再使用！"),
                       QStringLiteral("确定"));
}

// ----- sub-lists

void SystemSettingsController::pushSubList(int kind, const QString& title)
{
    NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    const RectF frame = Screen::main().applicationFrame();
    auto* list = new SystemSetTableViewC(title);
    list->setTitle(title);
    list->setViewType(QVariant(kind));
    list->setUITableViewFrame(RectF(0, 0, frame.width(), frame.height() - 44));
    list->setUITableViewStyle(1);
    list->setSubjectTitleColor(palette::kSettingsSubjectText);
    list->setDetailTitleColor(palette::kSecondaryText);
    list->setSubjectTitleFont(Fonts::boldSystemFont(19));
    list->setDetailTitleFont(Fonts::boldSystemFont(13));
    list->setUITableRowHeight(int(kSscSubRowHeight));
    list->setDetailLabelInformation(true);
    list->setUITableCellAccessoryType(1);
    list->attach(this);
    std::span<const SscRow> rows = sscSubListRows(kind);
    // Without stock pools the function settings shrink from six rows to four. Only the view is
    // shortened, not the table, so onClicked also checks the list's own item count.
    if (kind == kFunctionSettings && DataEngine::Instance()->dicStockPoolList.isEmpty())
        rows = rows.first(rows.size() - kSscPoolRows);
    for (const SscRow& row : rows)
        list->addTableItem(QString::fromUtf16(row.subject), QString::fromUtf16(row.detail));
    list->flush();
    navigation->pushViewController(list, true);
}

void SystemSettingsController::loadFunctionSettings()
{
    pushSubList(kFunctionSettings, sscRowTitle(Row::FunctionSettings));
}

void SystemSettingsController::loadAccountManagement()
{
    pushSubList(kAccountManagement, QStringLiteral("账号管理"));
}

void SystemSettingsController::loadSelfSelStock()
{
    pushSubList(kSelfSelStockSettings, sscRowTitle(Row::SelfSelSettings));
}

void SystemSettingsController::loadRecommandSettings()
{
    pushSubList(kRecommandSettings, QStringLiteral("推荐反馈"));
}

// Logged in means here that a user name is present; the password and the session are not looked
// at.
bool SystemSettingsController::isLoggedIn()
{
    return sscHasText(DataEngine::Instance()->reg_username);
}

void SystemSettingsController::goToLogin()
{
    QnvViewControllerMgr* manager = QnvViewControllerMgr::existingInstance();
    if (!manager)
        return;
    // Tries to go back to a login screen that is already open, and switches to it only when
    // popViewEx reports false.
    if (!manager->popViewEx(true, QnvViewControllerMgr::kSubscriberLoginScreen))
        manager->switchCurView(QnvViewControllerMgr::kSubscriberLoginScreen, QVariant());
}

void SystemSettingsController::openBrowser(const QString& title, const QUrl& url)
{
    // Checked before any screen changes, so a refused or invalid address leaves the user where
    // they are, with a notice that carries the page's title.
    if (!sscIsSafePage(url)) {
        showNotAvailable(title);
        return;
    }
    QnvViewControllerMgr* manager = QnvViewControllerMgr::existingInstance();
    if (!manager)
        return;
    if (!manager->popViewEx(true, QnvViewControllerMgr::kBrowserScreen))
        manager->switchCurView(QnvViewControllerMgr::kBrowserScreen, QVariant());
    // The browser screen is brought up first and given its page afterwards, whichever of the two
    // ways it was reached.
    manager->loadBrowserPage(url, title, QString());
}

void SystemSettingsController::runAccountRow(Row id)
{
    DataEngine* engine = DataEngine::Instance();
    const QString title = sscRowTitle(id);
    if (id == Row::AccountInfo) {
        // The page is made before the navigation controller is looked up, so with no controller to
        // take it over it has to be deleted here.
        if (ViewController* page = ScreenRegistry::create(ScreenClass::AccountInfoController)) {
            if (NavigationController* navigation = navigationController())
                navigation->pushViewController(page, true);
            else
                delete page;
        } else {
            showNotAvailable(title);
        }
    } else if (id == Row::Login) {
        // A leftover password without a name also counts as saved data and asks first. Nothing is
        // cleared here; that happens in clickedButtonAtIndex when the user confirms.
        if (sscHasText(engine->reg_username) || sscHasText(engine->reg_userpws)) {
            auto* alert = new AlertView(QStringLiteral("提示"),
                                        QStringLiteral("亲爱的用户，已保存的账户信息将被清除，您确定要重新登录吗？"), this,
                                        QStringLiteral("取消"), {QStringLiteral("确定")});
            alert->setTag(kRelogTag);
            alert->show();
        } else {
            goToLogin();
        }
    } else if (id == Row::Register) {
        openBrowser(title, account::registrationPageUrl());
    } else if (id == Row::ChangePassword) {
        openBrowser(title,
                    UrlPolicy::appendPath(UrlPolicy::configuredSite(UrlPolicy::kCommunityWebURLKey),
                                          {QStringLiteral("market"), QStringLiteral("changepwd")}));
    } else if (id == Row::Recharge) {
        // The payment address needs the user name, so the login comes first. The return ends this
        // request: after logging in, the user has to tap the row again.
        if (!isLoggedIn()) {
            goToLogin();
            return;
        }
        // The name is percent-encoded before it goes into the query, so that its own separators
        // cannot split it. A name a&b is sent as a=a%26b and not as two items.
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("a"),
                           QString::fromLatin1(QUrl::toPercentEncoding(QString::fromUtf8(engine->reg_username))));
        openBrowser(QStringLiteral("充值"),
                    UrlPolicy::appendPath(UrlPolicy::configuredSite(UrlPolicy::kPaymentWebURLKey),
                                          {QStringLiteral("mpayx.jsp")}, query));
    } else if (id == Row::BindPhone) {
        // The order of the tests matters: first no login, then a number already bound, then a
        // number waiting to be verified, and last the plain binding page. Testing the waiting
        // number earlier would skip the question about replacing a bound one.
        if (!isLoggedIn()) {
            auto* alert = new AlertView(QStringLiteral("系统提示"), QStringLiteral("此功能需要用户登录才可使用"), this,
                                        QStringLiteral("确定"), {QStringLiteral("取消")});
            alert->setTag(kNeedLoginTag);
            alert->show();
        } else if (sscHasText(engine->reg_mobilephone)) {
            auto* alert = new AlertView(
                QStringLiteral("提示"),
                QStringLiteral("亲爱的用户，您已绑定手机号，如需重新绑定，请点击 “ 确定 ” 按钮。"), this,
                QStringLiteral("取消"), {QStringLiteral("确定")});
            alert->setTag(kRebindTag);
            alert->show();
        } else if (!engine->bindMobileNoTmp.isEmpty()) {
            FunctionRouter::Instance().jumpToVerifyNo(*this);
        } else {
            FunctionRouter::Instance().jumpToBindPhoneNo(*this);
        }
    } else if (id == Row::Broker) {
        WTViewControllerMgr::Instance()->switchCurView(tradeslot::kBrokerList, QVariant(1));
    }
}

// ----- the risk notice

void SystemSettingsController::showRiskNotice()
{
    DataEngine* engine = DataEngine::Instance();
    // Without the text this tap only requests it. The answer is stored by responseUITextInfo,
    // which opens no alert, so the notice appears on a later tap.
    if (engine->alertTipContents.isEmpty()) {
        engine->requestUITextInfo(0, 0, 1);
        return;
    }
    // Stays false while the notice is open; clickedButtonAtIndex sets it to true when a button of
    // the notice is pressed.
    engine->isEntureAlert = false;
    auto* alert = new AlertView(QStringLiteral("风险提示"), engine->alertTipContents, this, QStringLiteral("确定"));
    alert->setTag(kRiskTag);
    alert->show();
}

void SystemSettingsController::responseUITextInfo(int kind)
{
    DataEngine* engine = DataEngine::Instance();
    // Answers of kind 0 and empty texts leave the stored notice as it was.
    if (kind == 0 || engine->uiTextString.isEmpty())
        return;
    const QStringList parts = DataEngine::parseWMLData(engine->uiTextString);
    // The notice is the second part of the parsed text. With fewer than two parts, or an empty
    // second one, the old contents are kept, so a bad answer cannot blank the notice.
    if (parts.size() >= 2 && !parts.at(1).isEmpty())
        engine->alertTipContents = parts.at(1);
}

// ----- the self-selected list by user name

void SystemSettingsController::startSelfSync(Row id)
{
    DataEngine* engine = DataEngine::Instance();
    // The user name and password are sent with the request, so without a name the user is told to
    // log in first, and the alert's button leads there.
    if (!isLoggedIn()) {
        account::showAlert(QStringLiteral("提示"), QStringLiteral("登录用户才可使用该功能, 请登录"),
                           QStringLiteral("确定"), this, kLoginFirstTag);
        return;
    }
    // m_syncType remembers the operation for the result message, while requestType is the number
    // the server request takes: 2 to merge, 1 to upload, 0 to download. Any other row id would be
    // treated as a download.
    int requestType = 0;
    if (id == Row::SyncMerge) {
        m_syncType = kSyncMerge;
        requestType = 2;
    } else if (id == Row::SyncUpload) {
        m_syncType = kSyncUpload;
        requestType = 1;
    } else {
        m_syncType = kSyncDownload;
        requestType = 0;
    }
    setAlertSyncSelf(sscRowTitle(id), QStringLiteral("正在处理,请稍后..."));
    // The password goes into the request only; it is never logged.
    engine->requestSelStockByUserName(requestType, QString::fromUtf8(engine->reg_username),
                                      QString::fromUtf8(engine->reg_userpws));
}

void SystemSettingsController::setAlertSyncSelf(const QString& title, const QString& message)
{
    // The callback resets m_syncType. Once it has run, a late answer stops at the kSyncNone test
    // in responseNameSelfSel and shows no result.
    m_syncPrompt.open(title, message, this, {kSyncTimeoutSeconds, kSyncCloseSeconds},
                      [this] { m_syncType = kSyncNone; });
}

void SystemSettingsController::alertSyncTimeOut(Timer& timer)
{
    m_syncPrompt.timedOut(timer);
}

void SystemSettingsController::alertSyncClose()
{
    m_syncType = kSyncNone;
    m_syncPrompt.close();
}

void SystemSettingsController::responseNameSelfSel(int kind)
{
    NavigationController* navigation = navigationController();
    // An answer is handled only while this menu is still in the navigation stack; for a menu that
    // has been left it is dropped.
    if (!navigation || !_isfindVBCinNav(navigation, this))
        return;
    DataEngine* engine = DataEngine::Instance();
    // Kind 2 returns without closing the prompt or resetting m_syncType, because a merge takes two
    // answers. After row SyncMerge the first one starts syncSelfStock, and the next one passes the
    // test below with kSyncMerge still set and reports the result.
    if (kind == 2) {
        // The download half of a synchronisation: merge and upload; the
        // upload's answer completes the operation.
        engine->syncSelfStock();
        return;
    }
    if (m_syncType == kSyncNone)
        return;
    // The message must be built before alertSyncClose, which resets m_syncType to kSyncNone.
    const QString message = StockListViewController::syncResultMessage(m_syncType, engine->selStk_Result);
    alertSyncClose();
    if (QnvViewControllerMgr* manager = QnvViewControllerMgr::existingInstance()) {
        // Marks the home screen as needing new data after any completed synchronisation, whatever
        // its result was.
        if (auto* home = dynamic_cast<ViewBaseController*>(manager->screenAt(QnvViewControllerMgr::kHomeScreen)))
            home->setIsNeedRequest(true);
    }
    if (!message.isEmpty())
        account::showAlert(QStringLiteral("提示"), message, QStringLiteral("确定"));
}

void SystemSettingsController::willPresentAlertView(AlertView& alert)
{
    m_syncPrompt.willPresent(alert);
}

// ----- the lists' owner

void SystemSettingsController::switchMultipleListSettings(int viewType)
{
    QnvViewControllerMgr* manager = QnvViewControllerMgr::existingInstance();
    auto* list = manager ? dynamic_cast<MultipleListTableViewC*>(manager->multipleListSettings()) : nullptr;
    if (!list) {
        showNotAvailable(QStringLiteral("multi-select settings list"));
        return;
    }
    // The list is shared between menus and kinds, so it is attached to this menu and emptied
    // before it is filled; otherwise the rows of the previous kind would remain above the new
    // ones.
    list->attach(this);
    list->removeDictionaryData();
    // Both multi-select kinds have three rows, so all of them may be marked at once.
    list->setMaxCount(3);
    for (const QString& row : sscListRows(viewType))
        list->addTableItem(row, QString());
    manager->switchCurView(QnvViewControllerMgr::kMultipleListScreen, QVariant(viewType));
}

void SystemSettingsController::switchSimpleListSettings(int viewType)
{
    QnvViewControllerMgr* manager = QnvViewControllerMgr::existingInstance();
    SimpleListTableViewC* list = manager ? manager->simpleListSettings() : nullptr;
    if (!list) {
        showNotAvailable(QStringLiteral("single-choice settings list"));
        return;
    }
    // Reuses the manager's single-choice list in the same order as above: take it over, empty it,
    // fill it and only then show it.
    list->attach(this);
    list->removeDictionaryData();
    for (const QString& row : sscListRows(viewType))
        list->addTableItem(row, QString());
    manager->switchCurView(QnvViewControllerMgr::kSimpleListScreen, QVariant(viewType));
}

// Prepares a choice list for display by copying the live settings into the temporary ones and
// marking the rows to match. Since every opening copies again, edits that were not saved are
// forgotten the next time the list is opened.
void SystemSettingsController::datainit(UITableViewBaseController* controller)
{
    if (!controller)
        return;
    DataEngine* engine = DataEngine::Instance();
    const int type = controller->viewType().toInt();
    const QStringList& rows = sscListRows(type);
    if (type == kPoolPopup || type == kPoolSms) {
        auto* list = dynamic_cast<MultipleListTableViewC*>(controller);
        if (!list)
            return;
        QVariantMap marks;
        if (type == kPoolPopup) {
            engine->nTmpSuperSPool1 = engine->nSuperSPool1;
            engine->nTmpSuperSPool2 = engine->nSuperSPool2;
            engine->nTmpSuperSpoolNewer = engine->nSuperSPoolNewer;
            marks.insert(rows.at(0), engine->nTmpSuperSPool1);
            marks.insert(rows.at(1), engine->nTmpSuperSPool2);
            marks.insert(rows.at(2), engine->nTmpSuperSpoolNewer);
        } else {
            // Each row is one bit of the number, the first row being the lowest. A value of 5,
            // binary 101, marks rows 0 and 2 and leaves row 1 unmarked.
            engine->tmpMsg = engine->nMsgSuperSPool;
            for (int bit = 0; bit < 3; ++bit)
                marks.insert(rows.at(bit), (engine->tmpMsg >> bit) & 1);
        }
        list->setSelState(list, marks);
        return;
    }
    auto* simple = dynamic_cast<SimpleListTableViewC*>(controller);
    if (!simple)
        return;
    int ticked = -1;
    switch (type) {
    case kHomePage:
        engine->nTmpHomePageIndex = engine->nHomePageIndex;
        ticked = engine->nTmpHomePageIndex;
        break;
    case kF10Info:
        engine->nTmpF10InfoIndex = engine->nF10InfoIndex;
        ticked = engine->nTmpF10InfoIndex;
        break;
    case kRealInfo:
        engine->isTmpEnableRealInfo = engine->isEnableRealInfo;
        // The enabling text stands first in this list, so true ticks row 0 and false ticks row 1.
        ticked = engine->isTmpEnableRealInfo ? 0 : 1;
        break;
    case kAutoLock:
        engine->isTmpDisAutoLockScreen = engine->isDisAutoLockScreen;
        // The flag means that locking is disabled, and the disabling text stands second, so true
        // ticks row 1. This is the reverse of the setting above.
        ticked = engine->isTmpDisAutoLockScreen ? 1 : 0;
        break;
    // Clearing is an action and not a stored choice: the case returns before the shared end of the
    // function, so no row is ticked and no save button is shown.
    case kClearData:
        if (simple->title() != QStringLiteral("首页功能图标设置"))
            simple->showRightBarButtonSearchItem();
        return;
    default:
        return;
    }
    simple->selectTitle(simple->getitemTitle(ticked));
    simple->showRightBarButtonSaveItem();
}

void SystemSettingsController::onClicked(UITableViewBaseController* controller, const IndexPath& selidx)
{
    if (!controller)
        return;
    DataEngine* engine = DataEngine::Instance();
    const int type = controller->viewType().toInt();
    const int row = selidx.row;
    // Sub-lists are recognised first, by having a table of their own, so the view types of
    // sub-lists and choice lists must not share a number.
    if (const std::span<const SscRow> rows = sscSubListRows(type); !rows.empty()) {
        // The item count covers a shortened function list: with four rows shown, row 4 is refused
        // although the full table has six.
        if (row >= 0 && row < controller->itemCount() && row < int(rows.size()))
            runRow(rows[row].id);
        return;
    }
    if (type == kPoolPopup || type == kPoolSms) {
        auto* list = dynamic_cast<MultipleListTableViewC*>(controller);
        // The row is used below as an index into three pointers and as a shift count, so anything
        // outside 0 to 2 has to stop here.
        if (!list || row < 0 || row > 2)
            return;
        const int mark = list->getSelStateInfo().value(list->getitemTitle(row)).toInt();
        if (type == kPoolPopup) {
            int* targets[] = {&engine->nTmpSuperSPool1, &engine->nTmpSuperSPool2, &engine->nTmpSuperSpoolNewer};
            *targets[row] = mark;
        } else {
            // Clears the row's bit and puts the new mark in its place, leaving the others alone.
            // With tmpMsg at 5, marking row 1 gives (5 & ~2) | 2 = 7, and unmarking row 0 gives 4.
            engine->tmpMsg = (engine->tmpMsg & ~(1 << row)) | ((mark & 1) << row);
        }
        return;
    }
    switch (type) {
    case kHomePage: engine->nTmpHomePageIndex = row; break;
    case kF10Info: engine->nTmpF10InfoIndex = row; break;
    case kRealInfo:
        // Any other row leaves the temporary value unchanged instead of counting as off.
        if (row == 0 || row == 1)
            engine->isTmpEnableRealInfo = row == 0;
        break;
    case kAutoLock: engine->isTmpDisAutoLockScreen = row != 0; break;
    case kClearData:
        confirmClearing(row);
        if (auto* simple = dynamic_cast<SimpleListTableViewC*>(controller))
            simple->setSelpos(simple, nullptr);
        break;
    default: break;
    }
}

// Takes over the temporary values of one list. The whole user file is read, one setting's entries
// are replaced and the whole map is written back, so the entries of other settings survive.
void SystemSettingsController::saveData(UITableViewBaseController* controller)
{
    if (!controller)
        return;
    bool ok = false;
    QVariantMap user = sscReadUserFile(&ok);
    // Stops before any live value changes. Going on with the empty map would overwrite the file
    // with this one setting alone.
    if (!ok) {
        qCWarning(lcSettings) << "user.plist unreadable; the setting stays unsaved";
        return;
    }
    DataEngine* engine = DataEngine::Instance();
    switch (controller->viewType().toInt()) {
    case kPoolPopup:
        engine->nSuperSPool1 = engine->nTmpSuperSPool1;
        engine->nSuperSPool2 = engine->nTmpSuperSPool2;
        engine->nSuperSPoolNewer = engine->nTmpSuperSpoolNewer;
        user.insert(QStringLiteral("SuperSPool1"), engine->nSuperSPool1);
        user.insert(QStringLiteral("SuperSPool2"), engine->nSuperSPool2);
        user.insert(QStringLiteral("SuperSPoolNewer"), engine->nSuperSPoolNewer);
        break;
    case kPoolSms:
        // The subscription is the server's: its success answer makes the
        // edit live and stores it (the engine's 2953 answer).
        engine->requestSPoolMessageNote(engine->tmpMsg);
        // Returns without writing the file: the live value stays as it is until the server has
        // agreed.
        return;
    case kHomePage:
        engine->nHomePageIndex = engine->nTmpHomePageIndex;
        user.insert(QStringLiteral("HomePageID"), engine->nHomePageIndex);
        break;
    case kF10Info:
        engine->nF10InfoIndex = engine->nTmpF10InfoIndex;
        user.insert(QStringLiteral("F10Settings"), engine->nF10InfoIndex);
        break;
    case kRealInfo:
        engine->isEnableRealInfo = engine->isTmpEnableRealInfo;
        user.insert(QStringLiteral("EnableRealInfo"), engine->isEnableRealInfo);
        break;
    case kAutoLock:
        engine->isDisAutoLockScreen = engine->isTmpDisAutoLockScreen;
        user.insert(QStringLiteral("DisAutoLockScreen"), engine->isDisAutoLockScreen);
        // This setting also takes effect at once; the others here only change the engine's values
        // and the file.
        IdleTimer::setDisabled(engine->isDisAutoLockScreen);
        break;
    default:
        return;
    }
    // The live value has already changed at this point, so a failed write is only logged and the
    // new setting holds for the running program.
    sscWriteUserFile(user);
}

// ----- alerts

void SystemSettingsController::clickedButtonAtIndex(AlertView& alert, int index)
{
    // The clearing alert is recognised by the object and not by its tag, because its tag is a row
    // number from 0 to 2 and must not be compared with the tag constants below.
    if (&alert == m_alertClearData.data()) {
        if (index == 0)
            runClearing(alert.tag());
        return;
    }
    switch (alert.tag()) {
    case kRelogTag:
        // The button given in the cancel place has index 0 and the next one index 1. This alert
        // has 取消 first, so 1 means confirmed.
        if (index == 1) {
            forgetMarketUser();
            goToLogin();
        }
        break;
    case kRebindTag:
        if (index == 1) {
            clearBindPhoneNumber();
            FunctionRouter::Instance().jumpToBindPhoneNo(*this);
        }
        break;
    case kLoginFirstTag:
    case kNeedLoginTag:
        // These two alerts have 确定 in the cancel place, so here index 0 is the confirming answer.
        if (index == 0)
            goToLogin();
        break;
    case kRiskTag:
        DataEngine::Instance()->isEntureAlert = true;
        break;
    default:
        break;
    }
}

// ----- data clearing

void SystemSettingsController::confirmClearing(int row)
{
    if (row < 0 || row >= sscClearMessages().size())
        return;
    // Only one clearing alert may be open. The old one loses its delegate before it is dismissed,
    // so that closing it cannot reach clickedButtonAtIndex as an answer.
    if (m_alertClearData) {
        m_alertClearData->setDelegate(nullptr);
        m_alertClearData->dismissWithClickedButtonIndex(1, false);
    }
    auto* alert = new AlertView(QStringLiteral("提示"), sscClearMessages().at(row), this, QStringLiteral("确定"),
                                {QStringLiteral("取消")});
    // "确定" stands in the cancel place: Escape answers "取消".
    alert->setCancelRoleIndex(1);
    alert->setTag(row);
    m_alertClearData = alert;
    alert->show();
}

// The tag is the row that confirmClearing stored. Tags 1 and 2 end in clearSecurityTraderData,
// which finishes by ending the application.
void SystemSettingsController::runClearing(int tag)
{
    switch (tag) {
    case 0:
        clearSelfStockData();
        clearHistoryData();
        break;
    case 1:
        clearSecurityTraderData();
        break;
    case 2:
        clearSelfStockData();
        clearHistoryData();
        // Has to run before the trading data is cleared: it queues the market user's name, which
        // clearSecurityTraderData hands on for removal, and nothing may be left to do once the
        // process can end.
        clearUserData();
        clearSecurityTraderData();
        break;
    default:
        break;
    }
}

void SystemSettingsController::clearSelfStockData()
{
    // The list is emptied first and the change announced afterwards, so whoever reacts to it sees
    // the empty list.
    DataEngine::Instance()->selfselstocklist.clear();
    DataEngine::Instance()->selfSelListChanged();
}

void SystemSettingsController::clearHistoryData()
{
    DataEngine::Instance()->historystocklist.clear();
    DataEngine::Instance()->historyListChanged();
}

// Removes the market user from memory and from user.plist and then sends a login request without a
// name. Used when the user logs in again and as part of clearing everything; vaild_userid is kept
// here and is sent with that request.
void SystemSettingsController::forgetMarketUser()
{
    DataEngine* engine = DataEngine::Instance();
    // The saved password goes with the user.
    engine->forgetSavedMarketPassword();
    DataEngine::wipeBytes(engine->reg_username);
    DataEngine::wipeBytes(engine->reg_userpws);
    DataEngine::wipeBytes(engine->reg_mobilephone);
    engine->bindMobileNoTmp = QString();
    bool ok = false;
    QVariantMap user = sscReadUserFile(&ok);
    // An unreadable file is left alone; the user is still forgotten in memory and the login
    // request still goes out.
    if (ok) {
        user.insert(QStringLiteral("Name"), QString());
        user.insert(QStringLiteral("Pwd"), QString());
        user.insert(QStringLiteral("Phone"), QString());
        user.insert(QStringLiteral("ChargeTag"), false);
        sscWriteUserFile(user);
    }
    NetDataComm::Instance()->cur_sessionid = 0;
    engine->nLoginStatus = 2;
    engine->requestUserL2Login(engine->vaild_userid, QString(), QString(), QString());
}

// Goes further than forgetMarketUser by also resetting the user id. The name is queued first
// because forgetMarketUser wipes it, and the key of the saved password is built from it.
void SystemSettingsController::clearUserData()
{
    DataEngine* engine = DataEngine::Instance();
    // Its saved password is removed, and waited for, with the trading
    // secrets when everything is cleared.
    if (sscHasText(engine->reg_username))
        m_marketNamesToForget.append(QString::fromUtf8(engine->reg_username));
    // Reset before the call below, which sends this id in its login request.
    engine->vaild_userid = 0;
    forgetMarketUser();
    bool ok = false;
    // Read again because forgetMarketUser has just rewritten the file; a map read before that call
    // would bring the old name and phone back when it is written.
    QVariantMap user = sscReadUserFile(&ok);
    if (ok) {
        user.insert(QStringLiteral("userid"), 0);
        sscWriteUserFile(user);
    }
}

void SystemSettingsController::clearSecurityTraderData()
{
    // The flag is not reset here, because a started clearing ends with the process. A second call
    // during the wait would otherwise start the removals and the exit again.
    if (m_clearing)
        return;
    m_clearing = true;
    PROTECTOR::setDefaults();
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    for (const QString& key : sscTradeDefaultsKeys())
        defaults.removeObjectForKey(key);
    defaults.synchronize();

    TradeDataEngine* trade = TradeDataEngine::Instance();
    // The keys are built from each account's qsname and mobile, so they must be collected before
    // the array is cleared; afterwards the saved secrets could no longer be named.
    QStringList secretKeys;
    for (MobileAccountList& user : trade->MobileAccountArray) {
        secretKeys.append(TradeSavedFiles::mobileAccountSecretKey(user.qsname, user.mobile));
        user.password.fill(QChar(0));
    }
    trade->MobileAccountArray.clear();
    trade->MineQSArray = QVariantList();
    trade->entrustName = QString();
    DataEngine::Instance()->saveUserData();

    WTAccountManager::deleteAllAccount();
    WTAccountManager::deleteAllMarginAccount();
    WTAccountManager::deleteAllStockOptionAccount();

    // std::exchange passes the queued names on and leaves the member empty. The list holds a name
    // only when clearUserData ran first, so clearing just the trading data removes no market
    // password.
    finishTradeClearing(secretKeys, std::exchange(m_marketNamesToForget, {}));
}

// Removes all given secrets and ends the application after the last answer. The callbacks hold
// only the shared count and nothing of the menu, so they still work if the menu is destroyed while
// they wait.
void SystemSettingsController::finishTradeClearing(const QStringList& tradeSecretKeys,
                                                   const QStringList& marketNames)
{
    struct Pending {
        int left = 0;
    };
    auto pending = std::make_shared<Pending>();
    const auto finish = [] {
        // The last chance to write anything, as the default exit function does no cleanup of its
        // own.
        UserDefaults::standardUserDefaults().synchronize();
        PlistStore::retryPendingWrites();
        qCInfo(lcSettings) << "trading data cleared; the application ends";
        processExit()(0);
    };
    const auto done = [pending, finish](bool ok) {
        // A failed removal is logged but still counted; otherwise a single failure would keep the
        // application from ending.
        if (!ok)
            qCWarning(lcSettings) << "a secret could not be removed";
        if (--pending->left == 0)
            finish();
    };
    // The extra one stands for this function itself, so the count cannot reach zero while requests
    // are still being issued, even if a removal answers at once. Two trade keys and one name give
    // 4: three answers bring it to 1.
    pending->left = int(tradeSecretKeys.size() + marketNames.size()) + 1;
    for (const QString& key : tradeSecretKeys)
        SecretStore::removeSecret(TradeSavedFiles::kTradeSecretService, key, nullptr, done);
    for (const QString& name : marketNames)
        SecretStore::removeSecret(DataEngine::kMarketSecretService, DataEngine::marketPasswordKey(name), nullptr, done);
    // Gives back the extra count. With no secrets at all the count starts at 1, and this call ends
    // the application directly.
    done(true);
}

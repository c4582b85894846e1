/*
 * Turns a tapped row into a trading function by looking up its text and section title in one
 * static table. loadListData supplies the texts, menuEnter finds the first fitting table row and
 * carries out its act: switch to a kept screen, push a new one, or start a dialogue. The two
 * engine dialogues run in steps: a request goes out with the menu's type, the reply comes back
 * through responseC, and the type kept in the shared catalogue decides whether this menu reacts.
 * The risk test has one more step in front, the consent alert, whose button arrives in
 * clickedButtonAtIndex.
 */
#include "ui/trade-framework/TradeMenu.h"

#include "platform/ui/NavigationController.h"
#include "trade/catalogue/TradeCatalogue.h"
#include "trade/core/TradeSessionBuffers.h"
#include "ui/shell/TradeSlots.h"
#include "ui/trade-framework/WTScreenPresets.h"
#include "ui/trade-framework/WTScreenTable.h"
#include "ui/trade-framework/WTViewControllerMgr.h"

namespace {

// Both titles are compared with the section title that menuEnter receives, so they must stay equal
// to the titles in loadListData. If one differs, the rows of that section fall through to their
// In::Any entries and open the ordinary stock screens.
const QString kHKSection = QStringLiteral("港股通");
const QString kWealthSection = QStringLiteral("澜金理财");

// Which section a row of the dispatch table applies to.
enum class In { Any, HK, Wealth };

enum class Act {
    Switch,          // switch to slot, with arg unless arg < 0
    ClearAndSwitch,  // clear the slot's preset security code first
    Push,            // a screen made for the visit, with listType unless arg < 0
    PushViewType,    // the same, with viewType
    RiskTest,
    RiskInfo,
    AccountSwitch,
    Exit,
};

struct Row {
    const char16_t* label;
    In in;
    Act act;
    // ClearAndSwitch reads it too; the rows of the other acts carry 0 here, which is not used.
    int slot;  // the manager slot of Switch
    int arg;   // userInfo or list type; -1: none
    const char* screen = nullptr;  // the class of Push
};

constexpr int kNone = -1;

// The first fitting row wins, so the HK and Wealth rows of a label must stand before its Any row,
// which would otherwise hide them. For example, 当日委托 pushes WTMultiFinancialListController with
// list type 2 in 澜金理财, pushes WTHKStocksListController with list type 3 in 港股通, and switches to
// kQueryHost with 1 in other sections. Several labels may lead to the same target, and a label may
// stand here without being in the menu, as 新三板 does.
const Row kDispatch[] = {
    {u"委托买入", In::HK, Act::ClearAndSwitch, tradeslot::kHKConnectOrder, 0},
    {u"委托买入", In::Any, Act::ClearAndSwitch, tradeslot::kStockOrder, 0},
    {u"委托卖出", In::HK, Act::ClearAndSwitch, tradeslot::kHKConnectOrder, 1},
    {u"委托卖出", In::Any, Act::ClearAndSwitch, tradeslot::kStockOrder, 1},
    {u"委托撤单", In::HK, Act::Push, 0, 0, "WTHKStocksListController"},
    {u"委托撤单", In::Any, Act::Switch, tradeslot::kQueryHost, 3},
    {u"资金股份", In::HK, Act::Push, 0, kNone, "HKAssetQueryController"},
    {u"资金股份", In::Any, Act::Switch, tradeslot::kAssetQuery, kNone},
    {u"资金查询", In::Any, Act::Switch, tradeslot::kQueryHost, 12},
    {u"持股明细", In::Any, Act::Switch, tradeslot::kQueryHost, 0},
    {u"当日委托", In::Wealth, Act::Push, 0, 2, "WTMultiFinancialListController"},
    {u"当日委托", In::HK, Act::Push, 0, 3, "WTHKStocksListController"},
    {u"当日委托", In::Any, Act::Switch, tradeslot::kQueryHost, 1},
    {u"当日成交", In::Wealth, Act::Push, 0, 3, "WTMultiFinancialListController"},
    {u"当日成交", In::HK, Act::Push, 0, 2, "WTHKStocksListController"},
    {u"当日成交", In::Any, Act::Switch, tradeslot::kQueryHost, 2},
    {u"历史查询", In::Any, Act::Switch, tradeslot::kHistoryMenu, kNone},
    {u"历史委托", In::Wealth, Act::Push, 0, 4, "WTMultiFinanceDateController"},
    {u"历史委托", In::HK, Act::Push, 0, 4, "WTHKStocksDateController"},
    {u"历史委托", In::Any, Act::Switch, tradeslot::kHistoryHost, 0},
    {u"历史成交", In::Wealth, Act::Push, 0, 5, "WTMultiFinanceDateController"},
    {u"历史成交", In::HK, Act::Push, 0, 5, "WTHKStocksDateController"},
    {u"历史成交", In::Any, Act::Switch, tradeslot::kHistoryHost, 1},
    {u"资金流水", In::Any, Act::Switch, tradeslot::kHistoryHost, 5},
    {u"新股申购", In::Any, Act::Switch, tradeslot::kNewShareMenu, kNone},
    {u"新股组合申购", In::Any, Act::Switch, tradeslot::kNewShareBatch, kNone},
    {u"新股申购额度查询", In::Any, Act::Switch, tradeslot::kFundQueries, 18},
    {u"申购额度查询", In::Any, Act::Switch, tradeslot::kFundQueries, 18},
    {u"新股配售权益查询", In::Any, Act::Switch, tradeslot::kFundQueries, 18},
    {u"市值配售查询", In::Any, Act::Switch, tradeslot::kFundQueries, 18},
    {u"新股申购权益查询", In::Any, Act::Switch, tradeslot::kFundQueries, 18},
    {u"新股配售额度", In::Any, Act::Switch, tradeslot::kFundQueries, 18},
    {u"额度查询", In::Any, Act::Switch, tradeslot::kFundQueries, 18},
    {u"配售权益查询", In::Any, Act::Switch, tradeslot::kFundQueries, 18},
    {u"新股配号", In::Any, Act::Switch, tradeslot::kFundQueries, 10},
    {u"配号查询", In::Any, Act::Switch, tradeslot::kFundQueries, 10},
    {u"新股中签", In::Any, Act::Switch, tradeslot::kFundQueries, 11},
    {u"中签查询", In::Any, Act::Switch, tradeslot::kFundQueries, 11},
    {u"交割单", In::Wealth, Act::Push, 0, 6, "WTMultiFinanceDateController"},
    {u"交割单", In::HK, Act::Push, 0, 6, "WTHKStocksDateController"},
    {u"交割单", In::Any, Act::Switch, tradeslot::kFundQueries, 12},
    {u"投票申报", In::Any, Act::Push, 0, kNone, "HKVoteDeclarationViewController"},
    {u"公司行为申报", In::Any, Act::Push, 0, kNone, "HKCompanyDeclarationViewController"},
    {u"港股通标的", In::Any, Act::Push, 0, 13, "WTHKUnderlyStockController"},
    {u"投票申报结果", In::Any, Act::Push, 0, 7, "WTHKStocksListController"},
    {u"公司行为申报结果", In::Any, Act::Push, 0, 8, "WTHKStocksListController"},
    {u"股东资料", In::Any, Act::Switch, tradeslot::kCustomerInfo, kNone},
    {u"银行转证券", In::Any, Act::Switch, tradeslot::kBankTransfer, 0},
    {u"证券转银行", In::Any, Act::Switch, tradeslot::kBankTransfer, 1},
    {u"转账查询", In::Any, Act::Switch, tradeslot::kBankTransfer, 3},
    {u"银行余额", In::Any, Act::Switch, tradeslot::kBankTransfer, 2},
    {u"资金账号明细", In::Any, Act::Switch, tradeslot::kQueryHost, 4},
    {u"资金归集", In::Any, Act::Switch, tradeslot::kFundsCollecting, kNone},
    {u"资金内转", In::Any, Act::Switch, tradeslot::kFundsFlitting, kNone},
    {u"资金调拨", In::Any, Act::Switch, tradeslot::kFundsFlitting, kNone},
    {u"当日内转流水", In::Any, Act::Switch, tradeslot::kQueryHost, 5},
    {u"当日调拨流水", In::Any, Act::Switch, tradeslot::kQueryHost, 5},
    {u"历史内转流水", In::Any, Act::Switch, tradeslot::kHistoryHost, 4},
    {u"历史调拨流水", In::Any, Act::Switch, tradeslot::kHistoryHost, 4},
    {u"股份报价转让", In::Any, Act::Switch, tradeslot::kStockTransfer, kNone},
    {u"开放式基金", In::Any, Act::Switch, tradeslot::kFundMenu, kNone},
    {u"开放基金", In::Any, Act::Switch, tradeslot::kFundMenu, kNone},
    {u"场内基金", In::Any, Act::Switch, tradeslot::kListedFundMenu, kNone},
    {u"交易所货币基金", In::Any, Act::Switch, tradeslot::kMoneyFundMenu, kNone},
    {u"货币基金", In::Any, Act::Switch, tradeslot::kMoneyFundMenu, kNone},
    {u"货币基金申赎", In::Any, Act::Switch, tradeslot::kMoneyFundMenu, kNone},
    {u"实时申赎货币基金", In::Any, Act::Switch, tradeslot::kMoneyFundMenu, kNone},
    {u"权证行权", In::Any, Act::Switch, tradeslot::kWarrant, kNone},
    {u"新三板", In::Any, Act::Switch, tradeslot::kNeeqMenu, kNone},
    {u"股转系统", In::Any, Act::Switch, tradeslot::kNeeqMenu, kNone},
    {u"电子签约", In::Any, Act::Switch, tradeslot::kESignMenu, kNone},
    {u"证券账户风险测评", In::Any, Act::Switch, tradeslot::kRiskMenu, kNone},
    {u"报价回购", In::Any, Act::Switch, tradeslot::kRepurchaseMenu, kNone},
    {u"退市整理板开通", In::Any, Act::Switch, tradeslot::kBoardOpening, 0},
    {u"风险警示板开通", In::Any, Act::Switch, tradeslot::kBoardOpening, 1},
    {u"电子合同", In::Any, Act::Switch, tradeslot::kEContractMenu, kNone},
    {u"澈泉通", In::Any, Act::Switch, tradeslot::kCashProductMenu, kNone},
    {u"蔚禾通", In::Any, Act::Switch, tradeslot::kCashProductMenu, kNone},
    {u"现金理财", In::Any, Act::Switch, tradeslot::kCashProductMenu, kNone},
    {u"汀兰盈", In::Any, Act::Switch, tradeslot::kCashProductMenu, kNone},
    {u"超时保护", In::Any, Act::Switch, tradeslot::kProtector, kNone},
    {u"修改交易密码", In::Any, Act::Switch, tradeslot::kAccountPass, kNone},
    {u"修改资金密码", In::Any, Act::Switch, tradeslot::kFundsPass, 0},
    {u"修改通讯密码", In::Any, Act::Switch, tradeslot::kFundsPass, 1},
    {u"重置通讯密码", In::Any, Act::Switch, tradeslot::kFundsPass, 1},
    {u"电子合同签署", In::Any, Act::Switch, tradeslot::kPriceRepurchaseList, 17},
    {u"电子合同状态查询", In::Any, Act::Switch, tradeslot::kQueryHost, 11},
    {u"查询电子合同签署", In::Any, Act::Switch, tradeslot::kQueryHost, 11},
    {u"查询电子合同流水", In::Any, Act::Switch, tradeslot::kHistoryHost, 8},
    {u"交易权限设置", In::Any, Act::Switch, tradeslot::kPermissionSet, kNone},
    {u"ETF申赎", In::Any, Act::Switch, tradeslot::kETFMenu, kNone},
    {u"适当性管理", In::Any, Act::Switch, tradeslot::kSuitabilityMenu, kNone},
    {u"风险承受能力测评", In::Any, Act::RiskTest, 0, kNone},
    {u"风险信息查询", In::Any, Act::RiskInfo, 0, kNone},
    {u"风险级别查询", In::Any, Act::RiskInfo, 0, kNone},
    {u"切换账号", In::Any, Act::AccountSwitch, 0, kNone},
    {u"退出", In::Any, Act::Exit, 0, kNone},
    {u"银行理财认购", In::Any, Act::PushViewType, 0, 2, "DJRProductSubscribeViewController"},
    {u"银行理财撤单", In::Any, Act::Push, 0, 0, "WTMultiFinancialListController"},
    {u"份额查询", In::Any, Act::Push, 0, 1, "WTMultiFinancialListController"},
};

// Compares the whole section title, not a position, so sections can be reordered without touching
// the dispatch table.
bool applies(In in, const QString& section)
{
    switch (in) {
    case In::HK:
        return section == kHKSection;
    case In::Wealth:
        return section == kWealthSection;
    case In::Any:
        return true;
    }
    // Reached only with a value outside the enum; such a row then applies nowhere.
    return false;
}

WTViewControllerMgr* manager()
{
    return WTViewControllerMgr::Instance();
}

// The menu's own requests go out only with a session head; a session that
// ended under the menu (the idle time-out) leads to the login instead.
bool inSession()
{
    if (hasTradeSession())
        return true;
    // The caller gets false and drops its request. Nothing here repeats it after the login, so the
    // user has to choose the row again.
    manager()->switchCurView(WTViewControllerMgr::kLoginCommand);
    return false;
}

// Turns -1 into an invalid QVariant, which keeps 0 free as a real argument: 委托买入 passes 0 and 委托卖出
// passes 1 to the same slot, while 历史查询 passes no value.
QVariant userInfo(int arg)
{
    return arg == kNone ? QVariant() : QVariant(arg);
}

} // namespace

TradeMenu::TradeMenu()
{
    setObjectName(QStringLiteral("TradeMenu"));
}

TradeMenu::~TradeMenu() = default;

void TradeMenu::loadView()
{
    TradeDataEngine::Instance()->observer.attachObserver(this);
    WTTableViewBaseController::loadView();
    setTitle(QStringLiteral("委托交易"));
    loadListData();
}

// Row texts and section titles are dispatch keys as well as display text: a changed row text needs
// the same change in kDispatch, or menuEnter finds no entry and the tap does nothing. A text may
// occur in two sections, such as 委托买入 in 委托下单 and 港股通, because the title tells them apart. The
// order counts too: opensAfterLogin goes by position, so 委托下单 and 委托查询 open after a login because
// they come first.
void TradeMenu::loadListData()
{
    setSections({
        {u"委托下单", {u"委托买入", u"委托卖出", u"委托撤单"}},
        {u"委托查询",
         {u"资金股份", u"当日成交", u"当日委托", u"历史成交", u"历史委托", u"资金流水", u"新股配号", u"新股中签",
          u"市值配售查询"}},
        {u"银证转账",
         {u"银行转证券", u"证券转银行", u"转账查询", u"银行余额", u"资金账号明细", u"资金归集", u"资金调拨",
          u"当日调拨流水", u"历史调拨流水"}},
        {u"其他业务",
         {u"开放式基金", u"场内基金", u"汀兰盈", u"实时申赎货币基金", u"适当性管理", u"权证行权", u"股转系统",
          u"股份报价转让", u"报价回购"}},
        {u"港股通",
         {u"委托买入", u"委托卖出", u"委托撤单", u"资金股份", u"当日成交", u"当日委托", u"历史成交", u"历史委托",
          u"交割单", u"投票申报", u"公司行为申报", u"港股通标的", u"投票申报结果", u"公司行为申报结果"}},
        {u"澜金理财",
         {u"银行理财认购", u"银行理财撤单", u"份额查询", u"当日委托", u"当日成交", u"历史委托", u"历史成交",
          u"交割单"}},
        {u"适当性管理", {u"风险承受能力测评", u"风险信息查询"}},
        {u"设置", {u"超时保护", u"修改交易密码", u"切换账号", u"退出"}},
    });
}

// ----- dispatch

void TradeMenu::menuEnter(const QString& rowText, const QString& sectionName)
{
    // Walks the table from the top and returns after the first entry that fits both text and
    // section. A text without an entry ends the loop with no action and no message.
    for (const Row& row : kDispatch) {
        if (rowText != QStringView(row.label) || !applies(row.in, sectionName))
            continue;
        switch (row.act) {
        case Act::ClearAndSwitch:
            // Buying and selling share one slot, so the code is emptied before the switch;
            // otherwise the order screen could open with the security preset by an earlier visit.
            // Without presets for the slot there is nothing to clear, and the switch still takes
            // place.
            if (WTScreenPresets* presets = manager()->presetsAt(row.slot))
                presets->setCodeString1036(QStringLiteral(""));
            manager()->switchCurView(row.slot, userInfo(row.arg));
            break;
        case Act::Switch:
            manager()->switchCurView(row.slot, userInfo(row.arg));
            break;
        case Act::Push:
        case Act::PushViewType:
            // Each Push and PushViewType entry must name a class, since the screen is made from
            // that name. The lambda may refer to the row because kDispatch lives as long as the
            // program.
            WTScreenTable::pushScreen(navigationController(), QString::fromLatin1(row.screen),
                                      [&row](WTScreenPresets& presets) {
                                          // Without a number the new screen keeps its own starting
                                          // type, as for 投票申报.
                                          if (row.arg == kNone)
                                              return;
                                          // The same column fills one of two presets: 港股通标的 sets
                                          // list type 13, while 银行理财认购, the one PushViewType row,
                                          // sets view type 2.
                                          if (row.act == Act::Push)
                                              presets.setListType(row.arg);
                                          else
                                              presets.setViewType(row.arg);
                                      });
            break;
        case Act::RiskTest:
            // Only asks for the consent; the request itself goes out from clickedButtonAtIndex
            // once the user agrees.
            fxcpAlert();
            break;
        case Act::RiskInfo:
            // Shows nothing yet. The alert appears when responseC gets 12283, and kMenuType goes
            // along so that the reply can be recognised as the menu's own.
            if (inSession())
                TradeCatalogue::Instance()->request12282("1", QByteArray::number(kMenuType));
            break;
        case Act::AccountSwitch:
            switchAccount();
            break;
        case Act::Exit:
            startAlert();
            break;
        }
        return;
    }
}

void TradeMenu::fxcpAlert()
{
    const TradeDataEngine* engine = TradeDataEngine::Instance();
    QString broker;
    // The index is checked at both ends because it may point to no account: with 2 accounts, 0 and
    // 1 are read, while -1 and 2 leave the name empty and the text goes on without it.
    if (engine->entrustIndex >= 0 && engine->entrustIndex < engine->MobileAccountArray.size())
        broker = engine->MobileAccountArray.at(engine->entrustIndex).qsname;
    const QString text = QStringLiteral("    尊敬的客户: 依据中国证监会《证券投资基金销售适用性指导意见》等法规的规定，中国") + broker
        + QStringLiteral("提示您务必接受基金投资风险承受能力测评，以便履行基金销售适用性的义务。");
    // The menu passes itself as the receiver of the button press and keeps the alert, so that
    // clickedButtonAtIndex can tell it from the other alerts of the menu. The QPointer turns null
    // by itself when the alert is deleted.
    m_jjcpalert = new AlertView(QStringLiteral("提示信息"), text, this, QStringLiteral("取消"), {QStringLiteral("同意")});
    m_jjcpalert->show();
}

// Builds the text from the catalogue's records at the time of the call. It holds no state of its
// own, so a later reply changes what the next call gives.
QString TradeMenu::riskInfoMessage()
{
    const QList<SDXInfoList>& records = TradeCatalogue::Instance()->SDXInfo12282;
    // No record at all gives a null string, unlike a record with empty fields, which gives the
    // not-found sentence below.
    if (records.isEmpty())
        return QString();
    // Further records are ignored. The pointer refers into the catalogue's list, so it must not be
    // kept beyond this call.
    const SDXInfoList* info = &records.first();
    if (info->str1336.isEmpty() && info->str1322.isEmpty())
        return QStringLiteral("未查询到您的风险等级。");
    // With str1322 "3" and str1336 "稳健型" this gives 当前用户风险等级：3级,稳健型; with str1336 empty it ends
    // after 3级. The two-argument form of arg fills both places in one pass, so a percent sign in
    // the first value is not taken for a placeholder.
    QString text = info->str1336.isEmpty() ? QStringLiteral("当前用户风险等级：%1级").arg(info->str1322)
                                           : QStringLiteral("当前用户风险等级：%1级,%2").arg(info->str1322, info->str1336);
    if (!info->str1337.isEmpty()) {
        text += u'\n';
        text += QStringLiteral("风险评测到期日为%1,").arg(info->str1337);
        // Both values are compared as whole numbers, and only a greater one counts as expired:
        // 20300102 against 20300101 is expired, while two equal values still ask for a new test
        // before the date. Text that is not a whole number counts as 0.
        const bool expired = TradeDataEngine::Instance()->str1215.toLongLong() > info->str1337.toLongLong();
        text += expired ? QStringLiteral("您的风险评测已过期，请再次参加评测。") : QStringLiteral("请于此日期前再次参加评测。");
    }
    return text;
}

// The alert has no receiver, so its one button only closes it and never reaches
// clickedButtonAtIndex.
void TradeMenu::showRiskInfoMsg_Tovik()
{
    auto* alert = new AlertView(QStringLiteral("风险信息查询"), riskInfoMessage(), nullptr, QStringLiteral("确定"));
    alert->show();
}

void TradeMenu::clickedButtonAtIndex(AlertView& alert, int index)
{
    // Compared by address, since the menu receives the buttons of several alerts. The consent
    // alert ends here for either button, so its index is never read as an answer to one of the
    // base class's alerts.
    if (&alert == m_jjcpalert.data()) {
        // Index 1 is 同意. The session is tested now and not when the alert opens, because it can
        // end while the alert is waiting.
        if (index == 1 && inSession())
            TradeCatalogue::Instance()->request12184("0", "50", "0", "1", QByteArray::number(kMenuType));
        return;
    }
    AccordionMenu::clickedButtonAtIndex(alert, index);
}

// A reply carries the number of its request plus one: 12282 is answered as 12283 and 12184 as
// 12185. The catalogue is one shared object, so the number alone does not show who asked; without
// the type test the menu, even when covered, would also act on answers requested with another
// type.
void TradeMenu::responseC(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    if (number == 12283 && TradeCatalogue::Instance()->TYPE12282 == kMenuType)
        showRiskInfoMsg_Tovik();
    else if (number == 12185 && TradeCatalogue::Instance()->TYPE12184 == kMenuType)
        manager()->switchCurView(tradeslot::kQuestionnaire);
}

// Takes the call and does nothing with it, and does not hand it on to the base class.
void TradeMenu::responseD(int number, const QVariant& userobj)
{
    Q_UNUSED(number);
    Q_UNUSED(userobj);
}

/*
 * Turns a tapped label into a margin screen. loadListData supplies the visible labels and
 * menuEnter looks the tapped one up in kMarginRows, whose row gives the action, the trading slot
 * and the list type. Most rows just switch the slot; some clear the target form's presets first,
 * and a few choose their target from flags of the login reply. The two tables are joined by the
 * label text alone, so a label changed in one must be changed in the other.
 */
#include "ui/trade-margin/MarginMenu.h"

#include "platform/ui/NavigationController.h"
#include "trade/catalogue/TradeCatalogue.h"
#include "trade/core/TradeDataEngine.h"
#include "ui/shell/TradeSlots.h"
#include "ui/trade-framework/WTScreenPresets.h"
#include "ui/trade-framework/WTScreenTable.h"
#include "ui/trade-framework/WTViewControllerMgr.h"

namespace {

using namespace tradeslot;

enum class MarginAct {
    Switch,            // the slot, with the list type unless none
    ClearCode,         // the collateral form: its preset code cleared first
    ClearCredit,       // the credit and repayment forms: code and contract cleared first
    CollateralTransfer,
    ClosedFinancing,
    ClosedShort,
    FrozenFunds,
    AccountSwitch,
    Exit,
};

// Cannot be 0, since 0 is a real list type, as in the buy order and the cancel list.
constexpr int kMarginNone = -1;
// The frozen-funds detail of the wealth area's date-range list.
constexpr int kFrozenFundsList = 8;

// The labels member does not own its strings. It refers to arrays that live as long as the static
// table, so a row should not be built from a temporary list and kept.
struct MarginRow {
    std::initializer_list<const char16_t*> labels;
    MarginAct act;
    int slot = 0;
    int arg = kMarginNone;
};

// Rows are tried from the top and a label must match in full, so "融资买入" does not reach the row
// "融资买入标的券". Labels in one row are synonyms with the same target. Rows without a slot have an
// action that picks its target itself. A label should stand in one row only, because the first
// match ends the search.
const MarginRow kMarginRows[] = {
    {{u"担保品划转", u"担保物划转", u"担保品证券划转"}, MarginAct::CollateralTransfer},
    {{u"担保品转入"}, MarginAct::Switch, kCollateralEntrust, 0},
    {{u"担保品转出"}, MarginAct::Switch, kCollateralEntrust, 1},
    {{u"担保品划转撤单", u"担保品证券划转撤单"}, MarginAct::Switch, kMarginQueries, 13},
    {{u"划转流水查询"}, MarginAct::Switch, kCollateralHistory},
    {{u"普通买入", u"担保品买入", u"担保证券买入"}, MarginAct::ClearCode, kCollateralOrder, 0},
    {{u"普通卖出", u"担保品卖出", u"担保证券卖出"}, MarginAct::ClearCode, kCollateralOrder, 1},
    {{u"融资买入"}, MarginAct::ClearCredit, kCreditOrder, 0},
    {{u"卖券还款"}, MarginAct::ClearCredit, kCreditOrder, 2},
    {{u"现金还款", u"直接还款"}, MarginAct::ClearCredit, kCashRepay},
    {{u"融券卖出"}, MarginAct::ClearCredit, kCreditOrder, 1},
    {{u"买券还券"}, MarginAct::ClearCredit, kCreditOrder, 3},
    {{u"现券还券", u"直接还券"}, MarginAct::ClearCredit, kSecuritiesRepay},
    {{u"行权", u"权证行权"}, MarginAct::Switch, kWarrant},
    {{u"委托撤单", u"撤单"}, MarginAct::Switch, kMarginQueries, 0},
    {{u"资金股份", u"资产查询"}, MarginAct::Switch, kMarginAssets},
    {{u"当日委托查询", u"当日委托"}, MarginAct::Switch, kMarginQueries, 3},
    {{u"历史委托查询", u"历史委托"}, MarginAct::Switch, kMarginHistory, 4},
    {{u"当日成交查询", u"当日成交"}, MarginAct::Switch, kMarginQueries, 2},
    {{u"历史成交查询", u"历史成交"}, MarginAct::Switch, kMarginHistory, 5},
    {{u"资产负债查询", u"信用综合查询", u"信用资产查询"}, MarginAct::Switch, kMarginBalance},
    {{u"信用负债查询"}, MarginAct::Switch, kCreditDebt},
    {{u"合约查询", u"负债查询"}, MarginAct::Switch, kContractMenu},
    {{u"信用上限查询"}, MarginAct::Switch, kMarginQueries, 23},
    {{u"新股申购"}, MarginAct::Switch, kNewShare, 101},
    {{u"新股组合申购"}, MarginAct::Switch, kNewShareBatch},
    {{u"新股申购额度查询", u"申购额度查询", u"新股配售权益", u"新股申购权益查询", u"额度查询", u"配售权益查询"},
     MarginAct::Switch, kMarginMoneyCenter, 2},
    {{u"新股配号", u"配号", u"配号查询"}, MarginAct::Switch, kMarginMoneyCenter, 3},
    {{u"新股中签", u"中签查询"}, MarginAct::Switch, kMarginMoneyCenter, 4},
    {{u"资金冻结明细"}, MarginAct::FrozenFunds},
    {{u"交割单查询", u"交割单"}, MarginAct::Switch, kFundQueries, 12},
    {{u"融券券源查询"}, MarginAct::Switch, kMarginSources, 0},
    {{u"标的证券查询"}, MarginAct::Switch, kUnderlyingMenu},
    {{u"担保品证券查询", u"担保证券"}, MarginAct::Switch, kMarginSources, 3},
    {{u"资金流水"}, MarginAct::Switch, kMarginHistory, 12},
    {{u"查询合同"}, MarginAct::Switch, kMarginQueries, 21},
    {{u"负债变动流水"}, MarginAct::Switch, kMarginHistory, 14},
    {{u"授信变更"}, MarginAct::Switch, kCreditChange},
    {{u"授信变更查询"}, MarginAct::Switch, kCreditChangeForm},
    {{u"银行转证券"}, MarginAct::Switch, kMarginBankTransfer, 0},
    {{u"证券转银行"}, MarginAct::Switch, kMarginBankTransfer, 1},
    {{u"转账查询"}, MarginAct::Switch, kMarginBankTransfer, 3},
    {{u"银行余额"}, MarginAct::Switch, kMarginBankTransfer, 2},
    {{u"资金账号明细"}, MarginAct::Switch, kQueryHost, 4},
    {{u"资金归集"}, MarginAct::Switch, kFundsCollecting},
    {{u"资金内转", u"资金调拨"}, MarginAct::Switch, kFundsFlitting},
    {{u"当日内转流水查询", u"当日调拨流水"}, MarginAct::Switch, kQueryHost, 5},
    {{u"历史内转流水查询", u"历史调拨流水"}, MarginAct::Switch, kHistoryHost, 4},
    {{u"超时保护"}, MarginAct::Switch, kProtector},
    {{u"切换账号"}, MarginAct::AccountSwitch},
    {{u"修改交易密码"}, MarginAct::Switch, kAccountPass},
    {{u"修改资金密码"}, MarginAct::Switch, kFundsPass, 0},
    {{u"退出"}, MarginAct::Exit},
    {{u"网上投票", u"投票"}, MarginAct::Switch, kCustomerVote},
    {{u"投票查询"}, MarginAct::Switch, kMarginQueries, 25},
    {{u"融资买入标的券"}, MarginAct::Switch, kMarginSources, 1},
    {{u"融券卖出标的券"}, MarginAct::Switch, kMarginSources, 2},
    {{u"未平仓融资查询"}, MarginAct::Switch, kMarginQueries, 6},
    {{u"未平仓融券查询"}, MarginAct::Switch, kMarginQueries, 7},
    {{u"已平仓融资查询"}, MarginAct::ClosedFinancing},
    {{u"已平仓融券查询"}, MarginAct::ClosedShort},
};

WTViewControllerMgr* marginManager()
{
    return WTViewControllerMgr::Instance();
}

void marginSwitch(int slot, int arg)
{
    // No list type goes out as an invalid QVariant, which the receiver can tell from a QVariant
    // holding 0.
    marginManager()->switchCurView(slot, arg == kMarginNone ? QVariant() : QVariant(arg));
}

// A login reply's flag tag: present and of integer value other than `value`.
bool marginFlagIsNot(const QString& text, int value)
{
    // An absent flag is false whatever the value. Against 1, "0" and "2" give true and "1" gives
    // false. Text that is not a number reads as 0, so it is true against 1 but false against 0.
    return !text.isEmpty() && text.toInt() != value;
}

} // namespace

bool marginClosedContractsByDate()
{
    // Tag 1832 of the login: a non-zero value lists closed contracts by date.
    return marginFlagIsNot(TradeDataEngine::Instance()->str1832, 0);
}

MarginMenu::MarginMenu()
{
    setObjectName(QStringLiteral("MarginMenu"));
}

MarginMenu::~MarginMenu() = default;

void MarginMenu::loadView()
{
    TradeDataEngine::Instance()->observer.attachObserver(this);
    setTitle(QStringLiteral("融资融券"));
    AccordionMenu::loadView();
    loadListData();
}

void MarginMenu::loadListData()
{
    // The order of the sections matters: opensAfterLogin picks sections 0, 1 and 3 by index, so a
    // section inserted or moved here needs a change there too. Each label also needs a row in
    // kMarginRows, or tapping it does nothing.
    setSections({
        {u"担保品交易", {u"普通买入", u"普通卖出"}},
        {u"信用交易", {u"融资买入", u"卖券还款", u"现金还款", u"融券卖出", u"买券还券", u"现券还券"}},
        {u"委托撤单", {u"委托撤单"}},
        {u"综合查询",
         {u"资金股份", u"当日成交", u"当日委托", u"历史成交", u"历史委托", u"资产负债查询", u"信用负债查询",
          u"合约查询", u"融券券源查询", u"标的证券查询", u"担保品证券查询", u"资金流水"}},
        {u"担保品划转", {u"担保品划转", u"担保品转入", u"担保品转出", u"担保品划转撤单", u"划转流水查询"}},
        {u"银证转账",
         {u"银行转证券", u"证券转银行", u"转账查询", u"银行余额", u"资金账号明细", u"资金归集", u"资金调拨",
          u"当日调拨流水", u"历史调拨流水"}},
        {u"其他业务", {u"授信变更", u"授信变更查询", u"网上投票"}},
        {u"系统设置", {u"超时保护", u"修改交易密码", u"修改资金密码", u"切换账号", u"退出"}},
    });
}

void MarginMenu::menuEnter(const QString& rowText, const QString& sectionName)
{
    // The label alone decides, which is why marginMenuEnter can pass an empty section.
    Q_UNUSED(sectionName);
    for (const MarginRow& row : kMarginRows) {
        bool match = false;
        for (const char16_t* label : row.labels)
            match = match || rowText == QStringView(label);
        if (!match)
            continue;
        // Looked up for every matched row but used just by the clearing actions, which skip the
        // clearing when the slot has no presets.
        WTScreenPresets* presets = marginManager()->presetsAt(row.slot);
        switch (row.act) {
        // The three cases run into each other on purpose, from the most clearing to none. "融资买入"
        // enters here, clears the contract strings and the code, then switches; "普通买入" enters at
        // ClearCode and leaves the contract strings alone; "行权" only switches. The clearing has to
        // come before the switch, so that the form does not open with the values of an earlier
        // visit.
        case MarginAct::ClearCredit:
            if (presets) {
                presets->setStr1221(QStringLiteral(""));
                presets->setStr1463(QStringLiteral(""));
            }
            [[fallthrough]];
        case MarginAct::ClearCode:
            if (presets)
                presets->setCodeString1036(QStringLiteral(""));
            [[fallthrough]];
        case MarginAct::Switch:
            marginSwitch(row.slot, row.arg);
            break;
        case MarginAct::CollateralTransfer: {
            // Tag 1831 of the login other than 1: no second login needed.
            const TradeDataEngine* engine = TradeDataEngine::Instance();
            // A flag of "0" or "2" opens the transfer at once. With "1" or no flag it opens only
            // if LIST12234 has entries; otherwise the collateral login comes first.
            if (marginFlagIsNot(engine->str1831, 1) || !TradeCatalogue::Instance()->LIST12234.isEmpty())
                marginSwitch(kCollateralTransfer, 0);
            else
                marginSwitch(kCollateralLogin, kMarginNone);
            break;
        }
        case MarginAct::ClosedFinancing:
            // By date the list is type 14 of kFundQueries, otherwise type 15 of kMarginQueries.
            // The short contracts below use 15 and 16, so the number 15 means a different list in
            // each slot.
            marginClosedContractsByDate() ? marginSwitch(kFundQueries, 14) : marginSwitch(kMarginQueries, 15);
            break;
        case MarginAct::ClosedShort:
            marginClosedContractsByDate() ? marginSwitch(kFundQueries, 15) : marginSwitch(kMarginQueries, 16);
            break;
        case MarginAct::FrozenFunds:
            // This screen is pushed by its class name onto the navigation stack instead of being
            // switched to by slot, so its list type is handed over in the callback.
            WTScreenTable::pushScreen(navigationController(), QStringLiteral("WTMultiFinanceDateController"),
                                      [](WTScreenPresets& presets) { presets.setListType(kFrozenFundsList); });
            break;
        case MarginAct::AccountSwitch:
            switchAccount();
            break;
        case MarginAct::Exit:
            startAlert();
            break;
        }
        // The first match ends the search; a label that matches no row falls out of the loop
        // without effect.
        return;
    }
}

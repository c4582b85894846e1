/*
 * One table drives the whole option menu: it supplies the sections shown and decides what a touch
 * does. A touched row is found by its label and switches to a screen, picks the way to the lock
 * form or changes the account. A section without rows acts as soon as it opens. Screens are
 * reached through the shared controller manager, with an optional argument choosing their mode.
 */
#include "ui/trade-wealth/StockOptionMenu.h"

#include "trade/catalogue/TradeCatalogue.h"
#include "trade/core/TradeDataEngine.h"
#include "ui/shell/TradeSlots.h"
#include "ui/trade-framework/WTViewControllerMgr.h"
#include "ui/trade-wealth/StockOptionOrderForm.h"

namespace {

// Stands for no argument. It cannot be 0, which is a real argument, as for the first order type.
constexpr int kOptionMenuNone = -1;

enum class OptionMenuAct {
    Switch,
    Lock,
    AccountSwitch,
    CancelList,  // a section without rows: its opening shows the cancellable orders
    Exit,        // the same: the exit confirmation
};

struct OptionMenuAction {
    OptionMenuAct act = OptionMenuAct::Switch;
    int slot = 0;
    int arg = kOptionMenuNone;
};

// Rows are looked up by label alone and the first match wins, so labels must stay unique across
// sections. A null label marks a section without rows. Lock entries leave the slot at 0 because it
// is chosen when the row is touched.
const AccordionMenu::SectionRow<OptionMenuAction> kOptionMenuRows[] = {
    {u"期权交易", u"买入开仓", {OptionMenuAct::Switch, StockOptionPositionViewController::kSlot, 0}},
    {u"期权交易", u"卖出开仓", {OptionMenuAct::Switch, StockOptionPositionViewController::kSlot, 1}},
    {u"期权交易", u"卖出平仓", {OptionMenuAct::Switch, StockOptionPositionViewController::kSlot, 2}},
    {u"期权交易", u"买入平仓", {OptionMenuAct::Switch, StockOptionPositionViewController::kSlot, 3}},
    {u"期权交易", u"备兑开仓", {OptionMenuAct::Switch, StockOptionPositionViewController::kSlot, 4}},
    {u"期权交易", u"备兑平仓", {OptionMenuAct::Switch, StockOptionPositionViewController::kSlot, 5}},
    {u"期权交易", u"证券锁定", {OptionMenuAct::Lock, 0, 0}},
    {u"期权交易", u"证券解锁", {OptionMenuAct::Lock, 0, 1}},
    {u"期权交易", u"行权", {OptionMenuAct::Switch, tradeslot::kOptionExercise}},
    {u"撤单", nullptr, {OptionMenuAct::CancelList}},
    {u"综合查询", u"期权资产持仓", {OptionMenuAct::Switch, tradeslot::kOptionAssets}},
    {u"综合查询", u"当日委托查询", {OptionMenuAct::Switch, tradeslot::kQueryHost, 17}},
    {u"综合查询", u"当日成交查询", {OptionMenuAct::Switch, tradeslot::kQueryHost, 18}},
    {u"综合查询", u"历史委托查询", {OptionMenuAct::Switch, tradeslot::kHistoryHost, 9}},
    {u"综合查询", u"历史成交查询", {OptionMenuAct::Switch, tradeslot::kHistoryHost, 10}},
    {u"银证转账", u"银行转证券", {OptionMenuAct::Switch, tradeslot::kBankTransfer, 0}},
    {u"银证转账", u"证券转银行", {OptionMenuAct::Switch, tradeslot::kBankTransfer, 1}},
    {u"银证转账", u"转账查询", {OptionMenuAct::Switch, tradeslot::kBankTransfer, 3}},
    {u"银证转账", u"银行余额", {OptionMenuAct::Switch, tradeslot::kBankTransfer, 2}},
    {u"设置", u"超时保护", {OptionMenuAct::Switch, tradeslot::kProtector}},
    {u"设置", u"修改交易密码", {OptionMenuAct::Switch, tradeslot::kAccountPass}},
    {u"设置", u"切换账号", {OptionMenuAct::AccountSwitch}},
    {u"退出", nullptr, {OptionMenuAct::Exit}},
};

// The cancellable option orders of the query host.
constexpr int kOptionCancelList = 20;

// Without an argument the screen gets an invalid QVariant, not -1, so it can tell that no mode was
// given.
void optionMenuSwitch(int slot, int arg)
{
    WTViewControllerMgr::Instance()->switchCurView(slot, arg == kOptionMenuNone ? QVariant() : QVariant(arg));
}

// Whether locking goes straight to its form: the login's tag 1831 other
// than 1, or a second login of this trading login.
bool optionMenuHasOrdinaryAccount()
{
    const QString& flag = TradeDataEngine::Instance()->str1831;
    // An empty flag or "1" leaves the decision to the login list. "0" answers true, and so does a
    // text that is no number, since toInt gives 0 for it.
    if (!flag.isEmpty() && flag.toInt() != 1)
        return true;
    return !TradeCatalogue::Instance()->LIST12234.isEmpty();
}

} // namespace

StockOptionMenu::StockOptionMenu()
{
    setObjectName(QStringLiteral("StockOptionMenu"));
}

StockOptionMenu::~StockOptionMenu() = default;

void StockOptionMenu::loadView()
{
    setTitle(QStringLiteral("个股期权"));
    AccordionMenu::loadView();
    loadListData();
}

void StockOptionMenu::loadListData()
{
    setSections(kOptionMenuRows);
}

void StockOptionMenu::sectionOpened(SectionHeaderView& header, int section)
{
    AccordionMenu::sectionOpened(header, section);
    // The base has already handled the opening. A section with rows needs nothing more, and the
    // range test guards the access to the list.
    if (section < 0 || section >= lists().size() || !lists().at(section).m_arraySubItems.isEmpty())
        return;
    // A section without rows acts when it opens.
    const QString& title = lists().at(section).m_strName;
    for (const SectionRow<OptionMenuAction>& row : kOptionMenuRows) {
        // Only entries without a label can match here, so a section with rows never triggers an
        // action by its title.
        if (row.label || title != QStringView(row.section))
            continue;
        if (row.action.act == OptionMenuAct::CancelList)
            optionMenuSwitch(tradeslot::kQueryHost, kOptionCancelList);
        else if (row.action.act == OptionMenuAct::Exit)
            startAlert();
        return;
    }
}

void StockOptionMenu::menuEnter(const QString& rowText, const QString& sectionName)
{
    Q_UNUSED(sectionName);
    stockOptionMenuEnter(rowText);
}

void StockOptionMenu::stockOptionMenuEnter(const QString& title)
{
    // A contract picked in the search belongs to the visit that picked it.
    if (auto* form = dynamic_cast<StockOptionPositionViewController*>(
            WTViewControllerMgr::Instance()->screenAt(StockOptionPositionViewController::kSlot)))
        form->setCodeString2285(QString());
    for (const SectionRow<OptionMenuAction>& row : kOptionMenuRows) {
        if (!row.label || title != QStringView(row.label))
            continue;
        switch (row.action.act) {
        case OptionMenuAct::Switch:
            optionMenuSwitch(row.action.slot, row.action.arg);
            break;
        case OptionMenuAct::Lock:
            // Without an ordinary account the login screen comes first. It receives the same
            // argument, 0 for lock or 1 for unlock, so the choice is passed on.
            optionMenuSwitch(optionMenuHasOrdinaryAccount() ? tradeslot::kSecuritiesLock : tradeslot::kCollateralLogin,
                             row.action.arg);
            break;
        case OptionMenuAct::AccountSwitch:
            switchAccount();
            break;
        // Not reached from a row, since these entries have no label and are skipped above;
        // sectionOpened handles them.
        case OptionMenuAct::CancelList:
        case OptionMenuAct::Exit:
            break;
        }
        return;
    }
}

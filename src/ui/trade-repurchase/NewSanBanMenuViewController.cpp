/*
 * One table drives the whole NEEQ menu: the constructor hands its labels to the base menu, and
 * menuEnter finds the tapped label in the same table and acts on that row. A row either switches
 * the manager to a kept screen, with or without emptying its presets first, or pushes a list made
 * for the visit. A new row therefore brings both its label and its action.
 */
#include "ui/trade-repurchase/NewSanBanMenuViewController.h"

#include "platform/ui/NavigationController.h"
#include "ui/shell/TradeSlots.h"
#include "ui/trade-framework/WTScreenPresets.h"
#include "ui/trade-framework/WTScreenTable.h"
#include "ui/trade-framework/WTViewControllerMgr.h"
#include "ui/trade-repurchase/WTNewSanBanListController.h"

namespace {

enum class NeeqAct {
    Switch,       // the kept screen with the list type
    EmptySwitch,  // the same, after emptying the deal confirmation's preset
    PushList,     // an order list made for the visit
};

struct NeeqMenuRow {
    const char16_t* label;
    NeeqAct act;
    int slot;
    int listType;
};

// The labels are listed in this order, and menuEnter takes the first equal one, so they must stay
// distinct. A list type has meaning only together with its slot: 4 serves both the deal
// confirmation and the quote list. PushList rows leave the slot at 0, which is not read.
constexpr NeeqMenuRow kNeeqMenuRows[] = {
    {u"限价买入", NeeqAct::Switch, tradeslot::kNeeqOrder, 0},
    {u"限价卖出", NeeqAct::Switch, tradeslot::kNeeqOrder, 1},
    {u"定价买入", NeeqAct::Switch, tradeslot::kNeeqOrder, 2},
    {u"定价卖出", NeeqAct::Switch, tradeslot::kNeeqOrder, 3},
    {u"成交确认买入", NeeqAct::EmptySwitch, tradeslot::kNeeqDealConfirm, 4},
    {u"成交确认卖出", NeeqAct::EmptySwitch, tradeslot::kNeeqDealConfirm, 5},
    {u"互报成交确认买入", NeeqAct::Switch, tradeslot::kNeeqMutualReport, 6},
    {u"互报成交确认卖出", NeeqAct::Switch, tradeslot::kNeeqMutualReport, 7},
    {u"定价申报行情", NeeqAct::Switch, tradeslot::kMarginSources, 4},
    {u"撤单", NeeqAct::PushList, 0, WTNewSanBanListController::kCancellable},
    {u"委托查询", NeeqAct::PushList, 0, WTNewSanBanListController::kOrders},
};

QStringList neeqMenuLabels()
{
    QStringList labels;
    for (const NeeqMenuRow& row : kNeeqMenuRows)
        labels.append(QString::fromUtf16(row.label));
    return labels;
}

} // namespace

NewSanBanMenuViewController::NewSanBanMenuViewController()
    : LabelMenuController(QStringLiteral("股转系统"), neeqMenuLabels())
{
    setObjectName(QStringLiteral("NewSanBanMenuViewController"));
}

void NewSanBanMenuViewController::menuEnter(const QString& label)
{
    WTViewControllerMgr* manager = WTViewControllerMgr::Instance();
    for (const NeeqMenuRow& row : kNeeqMenuRows) {
        if (label != QStringView(row.label))
            continue;
        switch (row.act) {
        case NeeqAct::EmptySwitch:
            // A kept screen may still hold the values of an earlier declaration, so the four
            // presets are emptied before the switch. With no presets at the slot the switch still
            // happens.
            if (WTScreenPresets* presets = manager->presetsAt(row.slot)) {
                presets->setCodeFromPreviousView(QStringLiteral(""));
                presets->setPrice1041String(QStringLiteral(""));
                presets->setNumber1040String(QStringLiteral(""));
                presets->setAppointNumber1347String(QStringLiteral(""));
            }
            manager->switchCurView(row.slot, row.listType);
            return;
        case NeeqAct::Switch:
            manager->switchCurView(row.slot, row.listType);
            return;
        case NeeqAct::PushList: {
            // The new screen belongs to this method until it is pushed. Its list type is set
            // before that; without a navigation controller it is deleted, since nothing else holds
            // it.
            ViewController* screen = WTScreenTable::makePushedScreen(WTNewSanBanListController::kClassName);
            if (auto* presets = dynamic_cast<WTScreenPresets*>(screen))
                presets->setListType(row.listType);
            if (NavigationController* navigation = navigationController())
                navigation->pushViewController(screen, true);
            else
                delete screen;
            return;
        }
        }
    }
}

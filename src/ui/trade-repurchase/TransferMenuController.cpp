/*
 * Fills a table with one row per transfer kind and turns a tapped row back into its kind, which
 * goes to the bank-transfer slot as the list type. The row's text is the link between the two
 * steps: loadView writes it into the array and didSelectRow reads it back.
 */
#include "ui/trade-repurchase/TransferMenuController.h"

#include "platform/ui/TableView.h"
#include "ui/shell/TradeSlots.h"
#include "ui/trade-framework/WTViewControllerMgr.h"
#include "ui/trade-repurchase/BankTransferRules.h"

namespace {

using namespace banktransfer;

// The kinds in the menu's order; a title is matched by containment, so the
// number in front of it does not matter.
constexpr int kTransferMenuKinds[] = {kBankToSecurities, kSecuritiesToBank, kRecords, kBalance};

} // namespace

TransferMenuController::TransferMenuController()
{
    setObjectName(QStringLiteral("TransferMenuController"));
}

int TransferMenuController::listTypeOfTitle(const QString& title)
{
    for (const int kind : kTransferMenuKinds) {
        if (title.contains(kindTitle(kind)))
            return kind;
    }
    return -1;
}

void TransferMenuController::loadView()
{
    MenuTableController::loadView();
    setTitle(QStringLiteral("银证转账"));
    QStringList titles;
    for (const int kind : kTransferMenuKinds)
        titles.append(kindTitle(kind));
    setArray(titles);
    setTableArray();
}

void TransferMenuController::didSelectRow(TableView& table, const IndexPath& indexPath)
{
    table.deselectRow(indexPath, true);
    // value() gives an empty string for a row outside the array, which contains no kind's title,
    // so the result is -1 and nothing opens.
    const int listType = listTypeOfTitle(m_array.value(indexPath.row));
    if (listType >= 0)
        WTViewControllerMgr::Instance()->switchCurView(tradeslot::kBankTransfer, listType);
}

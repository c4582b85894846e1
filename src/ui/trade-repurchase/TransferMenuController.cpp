#include "ui/trade-repurchase/TransferMenuController.h"

#include "platform/ui/TableView.h"
#include "ui/shell/TradeSlots.h"
#include "ui/trade-framework/WTViewControllerMgr.h"

namespace {

struct TransferMenuRow {
    const char16_t* title;
    int listType;
};

// In the menu's order; a title is matched by containment, so the number
// in front of it does not matter.
constexpr TransferMenuRow kTransferMenuRows[] = {
    {u"银行转证券", 0}, {u"证券转银行", 1}, {u"转账查询", 3}, {u"银行余额", 2}};

} // namespace

TransferMenuController::TransferMenuController()
{
    setObjectName(QStringLiteral("TransferMenuController"));
}

int TransferMenuController::listTypeOfTitle(const QString& title)
{
    for (const TransferMenuRow& row : kTransferMenuRows) {
        if (title.contains(QStringView(row.title)))
            return row.listType;
    }
    return -1;
}

void TransferMenuController::loadView()
{
    MenuTableController::loadView();
    setTitle(QStringLiteral("银证转账"));
    QStringList titles;
    for (const TransferMenuRow& row : kTransferMenuRows)
        titles.append(QString::fromUtf16(row.title));
    setArray(titles);
    setTableArray();
}

void TransferMenuController::didSelectRow(TableView& table, const IndexPath& indexPath)
{
    table.deselectRow(indexPath, true);
    const int listType = listTypeOfTitle(m_array.value(indexPath.row));
    if (listType >= 0)
        WTViewControllerMgr::Instance()->switchCurView(tradeslot::kBankTransfer, listType);
}

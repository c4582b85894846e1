#include "ui/trade-stock/StockMenus.h"

#include "platform/ui/TableView.h"
#include "ui/trade-framework/WTViewControllerMgr.h"
#include "ui/trade-stock/ConfirmEntrustController.h"
#include "ui/trade-stock/IntentionEntrustBuy.h"
#include "ui/trade-stock/StockQueryHosts.h"

namespace {

constexpr StockMenuRow kStockTransferRows[] = {
    {u"意向买入", IntentionEntrustBuy::kSlot, 1},        {u"意向卖出", IntentionEntrustBuy::kSlot, 2},
    {u"定价买入", IntentionEntrustBuy::kSlot, 3},        {u"定价卖出", IntentionEntrustBuy::kSlot, 4},
    {u"成交确认买入", ConfirmEntrustController::kSlot, 5}, {u"成交确认卖出", ConfirmEntrustController::kSlot, 6},
    {u"意向行情查询", CollectionQueriesController::kSlot, CollectionQueriesController::kIntentionQuotes},
};

} // namespace

StockSlotMenu::StockSlotMenu(const QString& title, std::span<const StockMenuRow> rows)
    : m_menuTitle(title), m_rows(rows)
{
}

void StockSlotMenu::loadView()
{
    MenuTableController::loadView();
    setTitle(m_menuTitle);
    QStringList titles;
    for (const StockMenuRow& row : m_rows)
        titles.append(QString::fromUtf16(row.title));
    setArray(titles);
}

void StockSlotMenu::didSelectRow(TableView& table, const IndexPath& indexPath)
{
    table.deselectRow(indexPath, true);
    if (indexPath.row < 0 || indexPath.row >= int(m_rows.size()))
        return;
    const StockMenuRow& row = m_rows[size_t(indexPath.row)];
    WTViewControllerMgr::Instance()->switchCurView(row.slot, row.listType);
}

StockTransfer::StockTransfer() : StockSlotMenu(QStringLiteral("股份报价转让"), kStockTransferRows)
{
    setObjectName(QStringLiteral("StockTransfer"));
}

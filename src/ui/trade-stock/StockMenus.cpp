/*
 * Turns fixed tables of title, slot and list type into menus whose entries open a screen through
 * the trading screen manager. StockSlotMenu finds the tapped entry by its row index, StockTransfer
 * by the label's text, and both hand the entry's slot and list type to switchCurView.
 * StockSlotMenu holds a span rather than a copy, so the table it is given must outlive the menu.
 */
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

// Keeps the table's order, so a menu row's index is also its index in the table; didSelectRow
// relies on that.
QStringList stockMenuTitles(std::span<const StockMenuRow> rows)
{
    QStringList titles;
    for (const StockMenuRow& row : rows)
        titles.append(QString::fromUtf16(row.title));
    return titles;
}

} // namespace

StockSlotMenu::StockSlotMenu(const QString& title, std::span<const StockMenuRow> rows, bool numbered)
    : m_menuTitle(title), m_rows(rows), m_numbered(numbered)
{
}

void StockSlotMenu::loadView()
{
    MenuTableController::loadView();
    setTitle(m_menuTitle);
    setArray(stockMenuTitles(m_rows));
    if (m_numbered)
        setTableArray();
}

void StockSlotMenu::didSelectRow(TableView& table, const IndexPath& indexPath)
{
    table.deselectRow(indexPath, true);
    // The span's subscript does not check its range, so both ends are tested here.
    if (indexPath.row < 0 || indexPath.row >= int(m_rows.size()))
        return;
    const StockMenuRow& row = m_rows[size_t(indexPath.row)];
    WTViewControllerMgr::Instance()->switchCurView(row.slot, row.listType);
}

StockTransfer::StockTransfer() : LabelMenuController(QStringLiteral("股份报价转让"), stockMenuTitles(kStockTransferRows))
{
    setObjectName(QStringLiteral("StockTransfer"));
}

void StockTransfer::menuEnter(const QString& label)
{
    // Titles must stay distinct, as the first match wins; "定价卖出" opens the intention screen with
    // list type 4, and an unknown label does nothing.
    for (const StockMenuRow& row : kStockTransferRows) {
        if (label == QStringView(row.title)) {
            WTViewControllerMgr::Instance()->switchCurView(row.slot, row.listType);
            return;
        }
    }
}

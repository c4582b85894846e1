/*
 * Gives the shared list screen its NEEQ parts: kCancellable for the base constructor, and a
 * listKind that looks types up in the NEEQ table.
 */
#include "ui/trade-repurchase/WTNewSanBanListController.h"

#include "ui/trade-repurchase/WTNewSanBanListView.h"

const QString WTNewSanBanListController::kClassName = QStringLiteral("WTNewSanBanListController");

WTNewSanBanListController::WTNewSanBanListController()
    : TypedStockListScreen(kCancellable)
{
    setObjectName(kClassName);
}

const StockListKind* WTNewSanBanListController::listKind(int listType) const
{
    return neeqListKind(listType);
}

#pragma once
// The text a stock list shows in a row, in the column of a tag (empty when
// the list has no such column or row).

#include "ui/trade-framework/WTListViewModel.h"
#include "ui/trade-stock/StockListViews.h"

#include <QtCore/QString>

namespace stocktest {

inline QString listCell(WTStockListView* list, int row, const char* tag)
{
    const int column = int(list->columnTags().indexOf(QLatin1String(tag)));
    if (column < 0 || row >= list->rows().size())
        return QString();
    WTITEM* item = list->rows().at(row)->item(column);
    return item ? item->m_title : QString();
}

} // namespace stocktest

#pragma once
// WTNewSanBanListView: the grid of the NEEQ order lists, by view type:
//
//   0 "委托撤单"  the cancellable orders (12600 / 12601); a row's detail
//                 offers "撤单", which cancels the order by its serial
//                 (12602, 1800) and, once the answer is closed, asks for
//                 the first page again
//   1 "委托查询"  the orders (12598 with 1214 "0" / 12599); a row's detail
//
// Columns from the login's configuration of the reply, pages of 14 with
// wrap-around (the kit's configured-column list).
//
// Main thread only.

#include "ui/trade-kit/WTStockListView.h"

// The list of a view type; nullptr for another.
[[nodiscard]] const StockListKind* neeqListKind(int viewType);

class WTNewSanBanListView : public WTStockListView {
public:
    WTNewSanBanListView(const RectF& frame, ViewController* controller, int viewType);
};

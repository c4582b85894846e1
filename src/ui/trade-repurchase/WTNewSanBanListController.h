#pragma once
// WTNewSanBanListController: the screen of one NEEQ order list, made by the
// NEEQ menu for each visit and pushed (registered as a pushed screen under
// kClassName): list type 0 the cancellable orders, 1 the orders
// (WTNewSanBanListView). Every appearance shows the loading overlay and
// asks for the first page; any reply while the screen shows hides the
// overlay. The title is the list's name with the page and the page count.
//
// Main thread only.

#include "ui/trade-framework/WTViewBaseController.h"
#include "ui/trade-kit/StockListScreen.h"
#include "ui/trade-repurchase/WTNewSanBanListView.h"

class WTNewSanBanListController : public TypedStockListScreen<WTViewBaseController, WTNewSanBanListView> {
public:
    static constexpr int kCancellable = 0;
    static constexpr int kOrders = 1;
    static const QString kClassName;

    WTNewSanBanListController();

protected:
    [[nodiscard]] const StockListKind* listKind(int listType) const override;
};

#pragma once
// The bank-wealth product lists, by list type:
//
//   0 "银行理财撤单"  the cancellable orders (12616); a row's detail offers
//                     "撤单", which cancels the order by its serial (12602,
//                     1800) and, once the answer is closed, asks for the
//                     first page again; an answer without text says the
//                     cancel was sent
//   1 "份额查询"      the shares (12610, without a product)
//   2 "当日委托"      today's orders (12614)
//   3 "当日成交"      today's deals (12624)
//   4 "历史委托"      past orders (12618)        } between the two dates of
//   5 "历史成交"      past deals (12626)         } the date header
//   6 "交割单"        the delivery statement (12620)
//   7                 the subscribable products (12604 of the list type 2),
//                     a row tap handed to the list's operation (the
//                     subscription screen)
//   8 "资金冻结明细"  the frozen funds (12726, 2315 "0"), from the margin menu
//
// WTMultiFinancialListView is the kit's configured-column list over one row
// of the table per type. WTMultiFinancialListController hosts the types 0
// to 3, WTMultiFinanceDateController the dated types 4 to 6 and 8; the
// trading and margin menus make one for each visit (registered as pushed
// screens) and hand it the list type. Every appearance shows the loading
// overlay and asks for the first page; any reply while the screen shows
// hides the overlay. A date query with an empty date sends nothing.
//
// Main thread only.

#include "ui/trade-kit/StockListScreen.h"
#include "ui/trade-kit/WTDateBaseController.h"
#include "ui/trade-kit/WTStockListView.h"

#include <QtCore/QPointer>

// A list of the wealth screens: a Detail row's record shows under
// "详细信息" with "确定"; a Cancel row cancels its order by the serial.
[[nodiscard]] StockListKind wealthListKind(int showType, int reply, const char16_t* title, StockRowAction action,
                                           decltype(StockListKind::rows) rows,
                                           decltype(StockListKind::total) total,
                                           decltype(StockListKind::request) request);

// The list of a type; nullptr for another.
[[nodiscard]] const StockListKind* bankWealthListKind(int listType);

class WTMultiFinancialListView : public WTStockListView {
public:
    WTMultiFinancialListView(const RectF& frame, ViewController* controller, int listType);
};

class WTMultiFinancialListController
    : public TypedStockListScreen<WTViewBaseController, WTMultiFinancialListView> {
public:
    static const QString kClassName;

    WTMultiFinancialListController();

protected:
    // The types 0 to 3.
    [[nodiscard]] const StockListKind* listKind(int listType) const override;
};

class WTMultiFinanceDateController : public StockListScreen<WTDateBaseController, WTMultiFinancialListView>,
                                     public StockListHost {
public:
    static const QString kClassName;

    WTMultiFinanceDateController();

    void fillRequest(StockListRequest& request) const override;
    void loadSelfView() override;
    void showSelfView() override;
    void queryData() override;
};

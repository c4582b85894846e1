/*
 * Describes the two NEEQ order lists as data: each table entry holds the request to send, the
 * reply number to wait for and the readers that take rows and total from the catalogue. The view
 * adds no behaviour of its own. Its constructor looks up the entry for the view type and hands it
 * to WTStockListView, which works from it.
 */
#include "ui/trade-repurchase/WTNewSanBanListView.h"

#include "trade/catalogue/TradeCatalogue.h"
#include "trade/core/TradeRows.h"

namespace {

using NCat = TradeCatalogue;
using NReq = StockListRequest;

const QList<StockListKind>& neeqListTable()
{
    // Static, because neeqListKind hands out pointers to entries that must outlive the call.
    static const QList<StockListKind> table = {
        {
            .showType = 0,
            .reply = 12601,
            .title = QStringLiteral("委托撤单"),
            .action = StockRowAction::Cancel,
            .detailTitle = QString(),
            .request = [](NCat& c, const NReq& r) {
                // The reply is numbered one above its request: 12600 goes out here and 12601
                // stands in .reply.
                return c.request12600(QByteArray::number(r.start), QByteArray::number(r.num), "", "", "");
            },
            .rows = [](const NCat& c) { return stockListRows(c.NSMU12600); },
            .total = [](const NCat& c) { return c.COUNT12600; },
            .cancel = &serialOrderCancel(),
            .entrustNames = WTRow::EntrustNames::Neeq,
        },
        {
            .showType = 1,
            .reply = 12599,
            .title = QStringLiteral("委托查询"),
            .action = StockRowAction::Detail,
            .detailTitle = QStringLiteral("详细信息"),
            .request = [](NCat& c, const NReq& r) {
                return c.request12598({.start = QByteArray::number(r.start), .count = QByteArray::number(r.num),
                    .cancellableOnly = "0", .code = "", .business = "", .contract = ""});
            },
            .rows = [](const NCat& c) { return stockListRows(c.NSMU12598); },
            .total = [](const NCat& c) { return c.COUNT12598; },
            .detailButton = QStringLiteral("确定"),
            .entrustNames = WTRow::EntrustNames::Neeq,
        },
    };
    return table;
}

} // namespace

const StockListKind* neeqListKind(int viewType)
{
    return findStockListKind(neeqListTable(), viewType);
}

WTNewSanBanListView::WTNewSanBanListView(const RectF& frame, ViewController* controller, int viewType)
    : WTStockListView(frame, controller, neeqListKind(viewType))
{
}

#include "ui/trade-repurchase/WTNewSanBanListView.h"

#include "trade/catalogue/TradeCatalogue.h"
#include "trade/core/TradeRows.h"
#include "ui/trade-kit/TradeKitSupport.h"

namespace {

using NCat = TradeCatalogue;
using NReq = StockListRequest;

QList<const ListNormal*> neeqRowsOf(const QList<ListNormal>& rows)
{
    QList<const ListNormal*> out;
    out.reserve(rows.size());
    for (const ListNormal& row : rows)
        out.append(&row);
    return out;
}

const StockRowCancel kNeeqCancel = {
    .title = QStringLiteral("详细信息"),
    .reply = 12603,
    .send = [](NCat& c, const ListNormal& row) {
        return c.request12602(tradekit::fitUtf8Bytes(WTRow::valueOfTag(row, u"1800"), 99));
    },
    .message = [](const NCat& c) { return c.Fun12602No1208; },
    .resultTitle = QStringLiteral("提示信息"),
    .refreshAtOnce = false,
    .keepButton = QStringLiteral("取消"),
    .cancelButton = QStringLiteral("撤单"),
    .resultButton = QStringLiteral("确定"),
    .plainSuccess = QStringLiteral("撤单请求已提交"),
};

const QList<StockListKind>& neeqListTable()
{
    static const QList<StockListKind> table = {
        {
            .showType = 0,
            .reply = 12601,
            .title = QStringLiteral("委托撤单"),
            .action = StockRowAction::Cancel,
            .detailTitle = QString(),
            .request = [](NCat& c, const NReq& r) {
                return c.request12600(QByteArray::number(r.start), QByteArray::number(r.num), "", "", "");
            },
            .rows = [](const NCat& c) { return neeqRowsOf(c.NSMU12600); },
            .total = [](const NCat& c) { return c.COUNT12600; },
            .cancel = &kNeeqCancel,
        },
        {
            .showType = 1,
            .reply = 12599,
            .title = QStringLiteral("委托查询"),
            .action = StockRowAction::Detail,
            .detailTitle = QStringLiteral("详细信息"),
            .request = [](NCat& c, const NReq& r) {
                return c.request12598(QByteArray::number(r.start), QByteArray::number(r.num), "0", "", "", "");
            },
            .rows = [](const NCat& c) { return neeqRowsOf(c.NSMU12598); },
            .total = [](const NCat& c) { return c.COUNT12598; },
            .detailButton = QStringLiteral("确定"),
        },
    };
    return table;
}

} // namespace

const StockListKind* neeqListKind(int viewType)
{
    for (const StockListKind& kind : neeqListTable()) {
        if (kind.showType == viewType)
            return &kind;
    }
    return nullptr;
}

WTNewSanBanListView::WTNewSanBanListView(const RectF& frame, ViewController* controller, int viewType)
    : WTStockListView(frame, controller, neeqListKind(viewType))
{
}

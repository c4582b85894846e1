#include "ui/trade-wealth/BankWealthLists.h"

#include "platform/ui/Screen.h"
#include "platform/ui/UiColor.h"
#include "trade/catalogue/TradeCatalogue.h"
#include "trade/core/TradeRows.h"
#include "ui/trade-framework/ViewControllerHUD.h"
#include "ui/trade-kit/TradeKitSupport.h"
#include "ui/trade-stock/StockQueryHosts.h"

namespace {

using BwCat = TradeCatalogue;
using BwReq = StockListRequest;

using tradekit::numberArg;

QByteArray bwDate(const QString& date)
{
    return date.toLatin1();
}

const QList<StockListKind>& bankWealthListTable()
{
    static const QList<StockListKind> table = {
        {
            .showType = 0,
            .reply = 12617,
            .title = QStringLiteral("银行理财撤单"),
            .action = StockRowAction::Cancel,
            .detailTitle = {},
            .request = [](BwCat& c, const BwReq& r) {
                return c.request12616(numberArg(r.start), numberArg(r.num), "", "2");
            },
            .rows = listRows(&BwCat::JYCD12616),
            .total = [](const BwCat& c) { return c.JYCDCOUNT; },
            .cancel = &serialOrderCancel(),
        },
        {
            .showType = 1,
            .reply = 12611,
            .title = QStringLiteral("份额查询"),
            .action = StockRowAction::Detail,
            .detailTitle = QStringLiteral("详细信息"),
            .request = [](BwCat& c, const BwReq& r) {
                return c.request12610("-1", numberArg(r.start), numberArg(r.num), 0);
            },
            .rows = listRows(&BwCat::FECX12610),
            .total = [](const BwCat& c) { return c.COUNT12610; },
            .detailButton = QStringLiteral("确定"),
        },
        {
            .showType = 2,
            .reply = 12615,
            .title = QStringLiteral("当日委托"),
            .action = StockRowAction::Detail,
            .detailTitle = QStringLiteral("详细信息"),
            .request = [](BwCat& c, const BwReq& r) {
                return c.request12614(numberArg(r.start), numberArg(r.num), "", "2");
            },
            .rows = listRows(&BwCat::DRWT12614),
            .total = [](const BwCat& c) { return c.COUNT12614; },
            .detailButton = QStringLiteral("确定"),
        },
        {
            .showType = 3,
            .reply = 12625,
            .title = QStringLiteral("当日成交"),
            .action = StockRowAction::Detail,
            .detailTitle = QStringLiteral("详细信息"),
            .request = [](BwCat& c, const BwReq& r) {
                return c.request12624(numberArg(r.start), numberArg(r.num), "1", "", "2");
            },
            .rows = listRows(&BwCat::DRCJ12624),
            .total = [](const BwCat& c) { return c.COUNT12624; },
            .detailButton = QStringLiteral("确定"),
        },
        {
            .showType = 4,
            .reply = 12619,
            .title = QStringLiteral("历史委托"),
            .action = StockRowAction::Detail,
            .detailTitle = QStringLiteral("详细信息"),
            .request = [](BwCat& c, const BwReq& r) {
                return c.request12618(bwDate(r.begin), bwDate(r.end), numberArg(r.start), numberArg(r.num));
            },
            .rows = listRows(&BwCat::LSWT12618),
            .total = [](const BwCat& c) { return c.LSWTCOUNT; },
            .detailButton = QStringLiteral("确定"),
        },
        {
            .showType = 5,
            .reply = 12627,
            .title = QStringLiteral("历史成交"),
            .action = StockRowAction::Detail,
            .detailTitle = QStringLiteral("详细信息"),
            .request = [](BwCat& c, const BwReq& r) {
                return c.request12626({.startDate = bwDate(r.begin), .endDate = bwDate(r.end),
                    .start = numberArg(r.start), .count = numberArg(r.num), .tag1217 = "1", .code = "",
                    .business = ""});
            },
            .rows = listRows(&BwCat::LSCJ12626),
            .total = [](const BwCat& c) { return c.COUNT12626; },
            .detailButton = QStringLiteral("确定"),
        },
        {
            .showType = 6,
            .reply = 12621,
            .title = QStringLiteral("交割单"),
            .action = StockRowAction::Detail,
            .detailTitle = QStringLiteral("详细信息"),
            .request = [](BwCat& c, const BwReq& r) {
                return c.request12620(numberArg(r.start), numberArg(r.num), bwDate(r.begin), bwDate(r.end), "0");
            },
            .rows = listRows(&BwCat::JGD12620),
            .total = [](const BwCat& c) { return c.COUNT12620; },
            .detailButton = QStringLiteral("确定"),
        },
        {
            .showType = 7,
            .reply = 12605,
            .title = QStringLiteral("银行理财认购"),
            .action = StockRowAction::Operation,
            .detailTitle = {},
            .request = [](BwCat& c, const BwReq& r) {
                return c.request12604({.productCode = "", .start = numberArg(r.start), .count = numberArg(r.num),
                    .tag1217 = "1", .code = "", .business = "2"}, 2);
            },
            .rows = listRows(&BwCat::DRC12604),
            .total = [](const BwCat& c) { return c.COUNT12604; },
        },
        {
            .showType = 8,
            .reply = 12727,
            .title = QStringLiteral("资金冻结明细"),
            .action = StockRowAction::Detail,
            .detailTitle = QStringLiteral("详细信息"),
            .request = [](BwCat& c, const BwReq& r) {
                return c.request12726(bwDate(r.begin), bwDate(r.end), numberArg(r.start), numberArg(r.num), "0");
            },
            .rows = listRows(&BwCat::NSMU12726),
            .total = [](const BwCat& c) { return c.COUNT12726; },
            .detailButton = QStringLiteral("确定"),
        },
    };
    return table;
}

} // namespace

const StockListKind* bankWealthListKind(int listType)
{
    return findStockListKind(bankWealthListTable(), listType);
}

WTMultiFinancialListView::WTMultiFinancialListView(const RectF& frame, ViewController* controller, int listType)
    : WTStockListView(frame, controller, bankWealthListKind(listType))
{
}

// ----- WTMultiFinancialListController

const QString WTMultiFinancialListController::kClassName = QStringLiteral("WTMultiFinancialListController");

WTMultiFinancialListController::WTMultiFinancialListController()
{
    setObjectName(kClassName);
}

void WTMultiFinancialListController::setListType(const QVariant& type)
{
    if (type.isValid() && !type.isNull())
        m_listType = type.toInt();
}

void WTMultiFinancialListController::loadSelfView()
{
    auto* container = tradekit::makeScreenView(clearColor());
    setView(container);
    if (const StockListKind* kind = bankWealthListKind(m_listType); kind && m_listType <= 3) {
        m_list = new WTMultiFinancialListView(container->bounds(), this, m_listType);
        container->addSubview(m_list);
        setTitle(kind->title);
    }
    ViewControllerHUD::initHUD(*this);
}

// ----- WTMultiFinanceDateController

const QString WTMultiFinanceDateController::kClassName = QStringLiteral("WTMultiFinanceDateController");

WTMultiFinanceDateController::WTMultiFinanceDateController()
{
    setObjectName(kClassName);
    setListType(4);
}

void WTMultiFinanceDateController::fillRequest(StockListRequest& request) const
{
    request.begin = getBeginDate();
    request.end = getEndDate();
}

void WTMultiFinanceDateController::loadSelfView()
{
    WTDateBaseController::loadSelfView();
    const StockListKind* kind = bankWealthListKind(listType());
    if (kind && listType() >= 4 && listType() != 7) {
        const RectF frame = Screen::main().applicationFrame();
        m_list = new WTMultiFinancialListView(RectF(0, 90, frame.width(), frame.height() - 44 - 90), this,
                                              listType());
        view()->insertSubview(m_list, 0);
        setTitle(kind->title);
    }
    ViewControllerHUD::initHUD(*this);
}

void WTMultiFinanceDateController::showSelfView()
{
    queryData();
}

void WTMultiFinanceDateController::queryData()
{
    if (!m_list)
        return;
    m_list->clearViewData();
    // Without both dates nothing is asked.
    if (getBeginDate().isEmpty() || getEndDate().isEmpty())
        return;
    askFirstPage();
}


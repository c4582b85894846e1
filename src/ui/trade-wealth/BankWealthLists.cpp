/*
 * Describes the bank wealth lists as a table and shows them through two controllers. An entry
 * joins a request, the reply number that answers it, the catalogue members holding the rows and
 * their total, and what a tap on a row does. bankWealthListKind() finds the entry for a list type,
 * and the list view is built on it. The first controller offers types 0 to 3, which need no dates;
 * the second offers 4, 5, 6 and 8, and its fillRequest() supplies the dates that their requests
 * send.
 */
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
    // Meant for dates of plain digits and separators; characters outside Latin-1 would not survive
    // the conversion.
    return date.toLatin1();
}

const QList<StockListKind>& bankWealthListTable()
{
    using Act = StockRowAction;
    // Built at the first call and kept until the program ends, so pointers to its entries stay
    // valid in the views. In each entry the reply number is the request number plus one, as with
    // 12616 and 12617; a new entry has to name the pair together.
    static const QList<StockListKind> table = {
        wealthListKind(0, 12617, u"银行理财撤单", Act::Cancel, listRows(&BwCat::JYCD12616),
            listTotal(&BwCat::JYCDCOUNT), [](BwCat& c, const BwReq& r) {
                return c.request12616(numberArg(r.start), numberArg(r.num), "", "2");
            }),
        wealthListKind(1, 12611, u"份额查询", Act::Detail, listRows(&BwCat::FECX12610),
            listTotal(&BwCat::COUNT12610), [](BwCat& c, const BwReq& r) {
                return c.request12610("-1", numberArg(r.start), numberArg(r.num), 0);
            }),
        wealthListKind(2, 12615, u"当日委托", Act::Detail, listRows(&BwCat::DRWT12614),
            listTotal(&BwCat::COUNT12614), [](BwCat& c, const BwReq& r) {
                return c.request12614(numberArg(r.start), numberArg(r.num), "", "2");
            }),
        wealthListKind(3, 12625, u"当日成交", Act::Detail, listRows(&BwCat::DRCJ12624),
            listTotal(&BwCat::COUNT12624), [](BwCat& c, const BwReq& r) {
                return c.request12624(numberArg(r.start), numberArg(r.num), "1", "", "2");
            }),
        wealthListKind(4, 12619, u"历史委托", Act::Detail, listRows(&BwCat::LSWT12618),
            listTotal(&BwCat::LSWTCOUNT), [](BwCat& c, const BwReq& r) {
                // The dates come from fillRequest() of the date controller; the types without
                // dates leave begin and end unused.
                return c.request12618(bwDate(r.begin), bwDate(r.end), numberArg(r.start), numberArg(r.num));
            }),
        wealthListKind(5, 12627, u"历史成交", Act::Detail, listRows(&BwCat::LSCJ12626),
            listTotal(&BwCat::COUNT12626), [](BwCat& c, const BwReq& r) {
                return c.request12626({.startDate = bwDate(r.begin), .endDate = bwDate(r.end),
                    .start = numberArg(r.start), .count = numberArg(r.num), .tag1217 = "1", .code = "",
                    .business = ""});
            }),
        wealthListKind(6, 12621, u"交割单", Act::Detail, listRows(&BwCat::JGD12620),
            listTotal(&BwCat::COUNT12620), [](BwCat& c, const BwReq& r) {
                // The page comes before the dates here, the reverse of 12618 and 12726.
                return c.request12620(numberArg(r.start), numberArg(r.num), bwDate(r.begin), bwDate(r.end), "0");
            }),
        wealthListKind(7, 12605, u"银行理财认购", Act::Operation, listRows(&BwCat::DRC12604),
            listTotal(&BwCat::COUNT12604), [](BwCat& c, const BwReq& r) {
                // This entry sends no dates, which is why the date controller leaves type 7 out
                // although it lies above 4.
                return c.request12604({.productCode = "", .start = numberArg(r.start), .count = numberArg(r.num),
                    .tag1217 = "1", .code = "", .business = "2"}, 2);
            }),
        wealthListKind(8, 12727, u"资金冻结明细", Act::Detail, listRows(&BwCat::NSMU12726),
            listTotal(&BwCat::COUNT12726), [](BwCat& c, const BwReq& r) {
                return c.request12726(bwDate(r.begin), bwDate(r.end), numberArg(r.start), numberArg(r.num), "0");
            }),
    };
    return table;
}

} // namespace

// Fills in what follows from the action, so that the table states only what differs. The title
// must end in a null character, because its length is not passed.
StockListKind wealthListKind(int showType, int reply, const char16_t* title, StockRowAction action,
                             decltype(StockListKind::rows) rows, decltype(StockListKind::total) total,
                             decltype(StockListKind::request) request)
{
    StockListKind kind{.showType = showType,
                       .reply = reply,
                       .title = QString::fromUtf16(title),
                       .action = action,
                       .detailTitle = QString(),
                       .request = std::move(request),
                       .rows = std::move(rows),
                       .total = std::move(total)};
    // Only detail lists get the title and button text of a detail view; cancel and operation lists
    // keep the empty title.
    if (action == StockRowAction::Detail) {
        kind.detailTitle = QStringLiteral("详细信息");
        kind.detailButton = QStringLiteral("确定");
    }
    // Points to a shared cancel description that the entry does not own.
    if (action == StockRowAction::Cancel)
        kind.cancel = &serialOrderCancel();
    return kind;
}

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

const StockListKind* WTMultiFinancialListController::listKind(int listType) const
{
    // Types above 3 give null here: 4, 5, 6 and 8 need a date range, and 7 is shown by neither
    // controller in this file.
    return listType <= 3 ? bankWealthListKind(listType) : nullptr;
}

// ----- WTMultiFinanceDateController

const QString WTMultiFinanceDateController::kClassName = QStringLiteral("WTMultiFinanceDateController");

WTMultiFinanceDateController::WTMultiFinanceDateController()
{
    setObjectName(kClassName);
    // Starts on the history of orders, so a controller whose type nobody sets still has a list
    // with dates.
    setListType(4);
}

void WTMultiFinanceDateController::fillRequest(StockListRequest& request) const
{
    // Read from the date controls whenever a request is filled, so a request follows the dates
    // shown at that moment.
    request.begin = getBeginDate();
    request.end = getEndDate();
}

void WTMultiFinanceDateController::loadSelfView()
{
    // Comes first because the list is inserted into the view that the base sets up.
    WTDateBaseController::loadSelfView();
    const StockListKind* kind = bankWealthListKind(listType());
    // For an unknown type, or one without dates, no list is made and the title stays unset;
    // queryData() then does nothing.
    if (kind && listType() >= 4 && listType() != 7) {
        // The list starts at 90, leaving that strip to the date controls, and gives up another 44
        // of height: a frame 460 high leaves 326.
        const RectF frame = Screen::main().applicationFrame();
        m_list = new WTMultiFinancialListView(RectF(0, 90, frame.width(), frame.height() - 44 - 90), this,
                                              listType());
        // Index 0 puts the list beneath the controls already in the view, so it cannot cover them.
        view()->insertSubview(m_list, 0);
        setTitle(kind->title);
    }
    ViewControllerHUD::initHUD(*this);
}

void WTMultiFinanceDateController::showSelfView()
{
    // Each showing starts again from the first page.
    queryData();
}

void WTMultiFinanceDateController::queryData()
{
    if (!m_list)
        return;
    // Cleared before the dates are checked, so rows of an earlier range do not remain when a date
    // is missing.
    m_list->clearViewData();
    // Without both dates nothing is asked.
    if (getBeginDate().isEmpty() || getEndDate().isEmpty())
        return;
    askFirstPage();
}


/*
 * Runs one of several history lists under a date panel. showSelfView copies the list type into
 * m_type, resets the dates and asks for the first page through queryData; the list calls back into
 * fillRequest for the dates and into setViewTitleV for the title. A type without a name in the
 * table counts as having no list, and nothing is requested for it.
 */
#include "ui/trade-margin/MarginHistoryQueryController.h"

#include "platform/ui/TextField.h"
#include "trade/core/TradeDataEngine.h"
#include "trade/core/TradeHelper.h"
#include "ui/shell/Palette.h"
#include "ui/trade-framework/CustomDatePicker.h"
#include "ui/trade-framework/GradientView.h"
#include "ui/trade-framework/WTListViewBase.h"
#include "ui/trade-margin/MarginQueryHosts.h"

namespace {

struct MarginHistoryRow {
    int listType;
    const char16_t* name;
};

// A list type must have a row here to be queried at all: listName returns an empty name for
// others, and both showSelfView and queryData stop on that.
constexpr MarginHistoryRow kMarginHistoryRows[] = {
    {4, u"历史委托查询"},
    {5, u"历史成交查询"},
    {12, u"资金流水查询"},
    {14, u"负债变动流水"},
    {CollateralTransferHistoryController::kTransferHistory, u"担保品划转流水查询"},
};

} // namespace

MarginHistoryQueryController::MarginHistoryQueryController()
    : WTDateBaseController(QStringLiteral("起始日期"), QStringLiteral("结束日期"))
{
    setObjectName(QStringLiteral("MarginHistoryQueryController"));
}

QString MarginHistoryQueryController::listName(int listType)
{
    for (const MarginHistoryRow& row : kMarginHistoryRows) {
        if (row.listType == listType)
            return QString::fromUtf16(row.name);
    }
    return QString();
}

void MarginHistoryQueryController::loadSelfView()
{
    WTDateBaseController::loadSelfView();
    View* root = view();
    root->setBackgroundColor(palette::kQueryBackground);
    // The list starts where the date panel ends, or at 90 without a panel. With a root 600 high
    // and a top of 90 it is 510 high.
    const qreal top = panel() ? panel()->frame().bottom() : 90;
    m_list = new WTMarginCollectionView(RectF(0, top, root->bounds().width(), root->bounds().height() - top), this,
                                        4);
    m_list->attachOperation(this);
    setBView(m_list);
    root->addSubview(m_list);
    // The picker slides up over the list.
    root->bringSubviewToFront(datePicker());
}

void MarginHistoryQueryController::fillRequest(StockListRequest& request) const
{
    request.begin = getStart();
    request.end = getEnd();
}

void MarginHistoryQueryController::showSelfView()
{
    m_pagecount = 0;
    TradeHelper* helper = TradeHelper::Instance();
    beginDate()->setText(helper->getIntervalDate(-30));
    endDate()->setText(helper->getIntervalDate(0));
    // The type is fixed for the whole visit. The title and later queries use m_type, so a list
    // type set meanwhile takes effect at the next appearance.
    m_type = listType();
    // The list left the observers when the screen was last left.
    TradeDataEngine::Instance()->observer.attachObserver(m_list);
    m_list->setShowType(m_type);
    m_list->startOver();
    m_list->setListHeaderState(0, 0);
    const QString name = listName(m_type);
    setTitle(name);
    if (!name.isEmpty())
        queryData();
}

void MarginHistoryQueryController::queryData()
{
    // m_type starts at 0, which has no name, so a call before the first appearance sends nothing.
    if (!m_list || listName(m_type).isEmpty())
        return;
    // New dates make a new result, so paging goes back to the first page.
    m_list->setCurrentPage(1);
    m_list->requestListData(0, m_list->getCanShowRowCount());
}

void MarginHistoryQueryController::setViewTitleV(int total, int page)
{
    const QString name = listName(m_type);
    m_pagecount = listPageCount(total, WTListView::kPageRows);
    setNamedListTitle(name, page, m_pagecount);
}

void MarginHistoryQueryController::viewWillDisappear(bool animated)
{
    WTDateBaseController::viewWillDisappear(animated);
    if (m_list)
        m_list->viewWillDisappear();
}

// ----- CollateralTransferHistoryController

CollateralTransferHistoryController::CollateralTransferHistoryController()
{
    setObjectName(QStringLiteral("CollateralTransferHistoryController"));
    // The base version must be named here. This class's own setListType is empty, so an
    // unqualified call would leave the list type unset.
    MarginHistoryQueryController::setListType(kTransferHistory);
}

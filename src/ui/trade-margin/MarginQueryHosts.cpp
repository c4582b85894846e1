/*
 * Shows the credit account's query lists and the label menus that lead to them. A screen looks up
 * its list type in a constant table, builds a fresh list view through makeList, and asks the first
 * page; setViewTitleV then puts the page numbers into the title. makeList has to come before
 * askFirstPage, which does nothing without a list. The menus turn a touched label into a slot and
 * a list type.
 */
#include "ui/trade-margin/MarginQueryHosts.h"

#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "trade/catalogue/TradeCatalogue.h"
#include "trade/core/TradeDataEngine.h"
#include "ui/shell/Palette.h"
#include "ui/shell/TradeSlots.h"
#include "ui/trade-framework/WTListViewBase.h"
#include "ui/trade-framework/MenuRows.h"
#include "ui/trade-framework/WTViewControllerMgr.h"

namespace {

// Taken off the screen height to size the list: a screen 568 high leaves 506.
constexpr qreal kMarginHostNavigation = 62;

struct MarginHostRow {
    int listType;
    const char16_t* title;  // on appearance
    const char16_t* name;   // in the page title
};

// The list type doubles as the show type handed to the list view. Only type 22 uses a shorter name
// in the page title.
constexpr MarginHostRow kMarginHostRows[] = {
    {0, u"撤单查询", u"撤单查询"},
    {1, u"持仓查询", u"持仓查询"},
    {2, u"当日成交查询", u"当日成交查询"},
    {3, u"当日委托查询", u"当日委托查询"},
    {6, u"未了结融资负债订单", u"未了结融资负债订单"},
    {7, u"未了结融券负债订单", u"未了结融券负债订单"},
    {8, u"融券券源查询", u"融券券源查询"},
    {13, u"担保品划转撤单", u"担保品划转撤单"},
    {15, u"已了结融资负债订单", u"已了结融资负债订单"},
    {16, u"已了结融券负债订单", u"已了结融券负债订单"},
    {19, u"融资负债汇总", u"融资负债汇总"},
    {20, u"融券负债汇总", u"融券负债汇总"},
    {21, u"合同查询", u"合同查询"},
    {22, u"交割单查询", u"交割单"},
    {23, u"信用上限查询", u"信用上限查询"},
    {25, u"投票查询", u"投票查询"},
    {28, u"信用负债查询", u"信用负债查询"},
};

const MarginHostRow* marginHostRow(int listType)
{
    for (const MarginHostRow& row : kMarginHostRows) {
        if (row.listType == listType)
            return &row;
    }
    // Null for a type outside the table; both callers test for it.
    return nullptr;
}

// The picker's list types: the show type and where a confirmed row goes.
struct DutyRow {
    int listType;
    int showType;
    // Handed to the list through setYtype.
    int ytype;
};

constexpr DutyRow kDutyRows[] = {{2, 17, 2}, {3, 24, 3}, {4, 17, 0}, {5, 24, 5}};

DutyRow dutyRow(int listType)
{
    for (const DutyRow& row : kDutyRows) {
        if (row.listType == listType)
            return row;
    }
    // An unknown type, such as the -1 left after the screen closes, lists like type 4: show type
    // 17 and ytype 0.
    return {listType, 17, 0};
}

} // namespace

// ----- MarginListHost

WTMarginCollectionView* MarginListHost::makeList(int showType, qreal height)
{
    // The previous list goes first, so that a second showing does not stack two lists in the view.
    dropStockList(m_list);
    auto* list = new WTMarginCollectionView(RectF(0, 0, Screen::main().bounds().width(), height), this, showType);
    m_list = list;
    list->attachOperation(this);
    view()->setBackgroundColor(palette::kQueryBackground);
    view()->addSubview(list);
    return list;
}

void MarginListHost::askFirstPage()
{
    if (m_list)
        m_list->requestListData(0, m_list->getCanShowRowCount());
}

void MarginListHost::viewWillDisappear(bool animated)
{
    WTViewBaseController::viewWillDisappear(animated);
    // Null as long as no list has been made, for instance after a list type outside the table.
    if (m_list)
        m_list->viewWillDisappear();
}

// ----- MarginQueriesController

MarginQueriesController::MarginQueriesController()
{
    setObjectName(QStringLiteral("MarginQueriesController"));
}

void MarginQueriesController::setListType(const QVariant& type)
{
    // A missing type falls back to 0, the cancel list, and does not keep the previous one as
    // DutyMoneyTable does.
    m_listType = type.isValid() && !type.isNull() ? type.toInt() : 0;
}

// ----- MarginLiabilityCollection

MarginLiabilityCollection::MarginLiabilityCollection()
{
    setObjectName(QStringLiteral("MarginLiabilityCollection"));
    // Gives the screen a valid summary even when it opens before a type is set.
    MarginQueriesController::setListType(kShortSummary);
}

void MarginLiabilityCollection::setListType(const QVariant& type)
{
    // 19 the financing summary; any other value the short one.
    const bool financing = type.isValid() && !type.isNull() && type.toInt() == kFinancingSummary;
    // Only the two summaries can be stored: 19 stays 19, while 6 or a null type becomes the short
    // summary.
    MarginQueriesController::setListType(financing ? kFinancingSummary : kShortSummary);
}

// ----- MarginCreditDebtTableController

MarginCreditDebtTableController::MarginCreditDebtTableController()
{
    setObjectName(QStringLiteral("MarginCreditDebtTableController"));
    MarginQueriesController::setListType(kCreditDebt);
}

void MarginQueriesController::showSelfView()
{
    m_pagecount = 0;
    const MarginHostRow* row = marginHostRow(m_listType);
    // A list type outside the table leaves the screen as it was.
    if (!row)
        return;
    // Kept apart from m_listType so that setViewTitleV names the list on screen, even if a new
    // type was set since.
    m_shownType = m_listType;
    setTitle(QString::fromUtf16(row->title));
    makeList(m_listType, std::floor(Screen::main().bounds().height() - kMarginHostNavigation));
    askFirstPage();
}

void MarginQueriesController::setViewTitleV(int total, int page)
{
    const MarginHostRow* row = marginHostRow(m_shownType);
    m_pagecount = listPageCount(total, WTListView::kPageRows);
    // Before the first known list is shown no row is found, and the name is left empty.
    setNamedListTitle(row ? QString::fromUtf16(row->name) : QString(), page, m_pagecount);
}

// ----- DutyMoneyTable

DutyMoneyTable::DutyMoneyTable()
{
    setObjectName(QStringLiteral("DutyMoneyTable"));
}

void DutyMoneyTable::setListType(const QVariant& type)
{
    if (type.isValid() && !type.isNull())
        m_listType = type.toInt();
}

void DutyMoneyTable::showSelfView()
{
    setTitle(QStringLiteral("负债合约查询"));
    const DutyRow row = dutyRow(m_listType);
    // The ytype is set before the first page is asked, so it is in place when rows arrive. List
    // type 3 gives show type 24 and ytype 3.
    makeList(row.showType, Screen::main().bounds().height() - 64)->setYtype(row.ytype);
    askFirstPage();
}

void DutyMoneyTable::setViewTitleV(int total, int page)
{
    setListRowsTitle(QStringLiteral("负债合约查询"), total, page, WTListView::kPageRows);
}

void DutyMoneyTable::viewDidDisappear(bool animated)
{
    WTViewBaseController::viewDidDisappear(animated);
    // Opened without a list type next time, it lists financing debts.
    m_listType = -1;
    // The count sits in the shared catalogue and would otherwise outlive this screen.
    TradeCatalogue::Instance()->COUNT12368 = 0;
}

// ----- the label menus

bool marginClosedContractsByDate();

// These titles must match labels tested in contractMenuEnter, or a touch on the row does nothing.
ContractQueriesMenu::ContractQueriesMenu()
    : MarginLabelMenu(QStringLiteral("合约查询"), {QStringLiteral("未了结融资负债订单"), QStringLiteral("未了结融券负债订单"),
                                               QStringLiteral("已了结融资负债订单"), QStringLiteral("已了结融券负债订单"),
                                               QStringLiteral("融资负债汇总"), QStringLiteral("融券负债汇总")})
{
    setObjectName(QStringLiteral("ContractQueriesMenu"));
}

void ContractQueriesMenu::contractMenuEnter(const QString& label)
{
    using namespace tradeslot;
    WTViewControllerMgr* manager = WTViewControllerMgr::Instance();
    const auto is = [&](std::initializer_list<const char16_t*> labels) {
        for (const char16_t* l : labels) {
            if (label == QStringView(l))
                return true;
        }
        return false;
    };
    // Several labels lead to one list, and an unknown label opens nothing. Closed contracts go to
    // kFundQueries when marginClosedContractsByDate holds; list type 15 means closed short debts
    // there, but closed financing debts under kMarginQueries.
    if (is({u"融资情况查询", u"未了结融资负债订单", u"未平仓融资查询", u"未平仓融资负债"}))
        manager->switchCurView(kMarginQueries, 6);
    else if (is({u"融券情况查询", u"未了结融券负债订单", u"未平仓融券查询", u"未平仓融券负债"}))
        manager->switchCurView(kMarginQueries, 7);
    else if (is({u"已了结融资负债订单", u"已平仓融资查询", u"已平仓融资负债"}))
        marginClosedContractsByDate() ? manager->switchCurView(kFundQueries, 14)
                                      : manager->switchCurView(kMarginQueries, 15);
    else if (is({u"已了结融券负债订单", u"已平仓融券查询", u"已平仓融券负债"}))
        marginClosedContractsByDate() ? manager->switchCurView(kFundQueries, 15)
                                      : manager->switchCurView(kMarginQueries, 16);
    else if (is({u"融资负债汇总"}))
        manager->switchCurView(kLiabilitySummary, 19);
    else if (is({u"融券负债汇总"}))
        manager->switchCurView(kLiabilitySummary, 20);
}

namespace {

// Feeds both the menu's titles and its dispatch, so a row added here is shown and opens without
// further changes.
const MenuRow<MenuSlot> kCollateralTransferRows[] = {
    {u"担保品转入", {tradeslot::kCollateralEntrust, 0}},
    {u"担保品转出", {tradeslot::kCollateralEntrust, 1}},
};

} // namespace

CollateralTransferMenu::CollateralTransferMenu()
    : MarginLabelMenu(QStringLiteral("担保品划转"), menuTitles(kCollateralTransferRows))
{
    setObjectName(QStringLiteral("CollateralTransferMenu"));
}

void CollateralTransferMenu::contractMenuEnter(const QString& label)
{
    // The lookup gives null for a label outside the table, and then nothing opens.
    if (const MenuSlot* target = menuActionOf(kCollateralTransferRows, label))
        openMenuSlot(*target);
}

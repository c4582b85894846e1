/*
 * Hosts the stock query lists: on appearing, a host replaces its old list with a new one, asks for
 * the first page and supplies its share of the request in fillRequest. The query host takes code
 * and code type from the shared trade state, the history host takes its dates from the panel. The
 * funds screen works in two steps: it asks for the capital records first and starts its holdings
 * list when the first of them arrive. Refresh ticks go straight through to the current list.
 */
#include "ui/trade-stock/StockQueryHosts.h"

#include "platform/ui/Screen.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TableView.h"
#include "trade/catalogue/TradeCatalogue.h"
#include "trade/core/TradeDataEngine.h"
#include "trade/core/TradeRows.h"
#include "ui/shell/Palette.h"
#include "ui/shell/TradeSlots.h"
#include "ui/trade-framework/GradientView.h"
#include "ui/trade-framework/WTListViewBase.h"
#include "ui/trade-framework/WTTradeState.h"
#include "ui/trade-framework/WTViewControllerMgr.h"

namespace {

constexpr qreal kHostNavigationHeight = 62;

// Writes both flags on each call, so raising one lowers the other: type 5 with on set gives
// IsView12098 true and IsView11132 false. With on false both end up false, whatever the type.
void hostSetViewFlags(int listType, bool on)
{
    WTTableView11132::IsView11132 = on && listType == 3;
    WTTableView12098::IsView12098 = on && listType == 5;
}

} // namespace

// ----- CollectionQueriesController

CollectionQueriesController::CollectionQueriesController()
{
    setObjectName(QStringLiteral("CollectionQueriesController"));
}

void CollectionQueriesController::setListType(const QVariant& type)
{
    // A missing or null argument keeps the last type, so the screen can be reopened on the same
    // list; before any type is set it is 0.
    if (type.isValid() && !type.isNull())
        m_listType = type.toInt();
}

void CollectionQueriesController::fillRequest(StockListRequest& request) const
{
    const WTTradeState& state = WTTradeState::instance();
    request.code = state.code;
    request.codeType = state.codeType;
}

void CollectionQueriesController::setViewTitleV(int total, int page)
{
    titleStockList(*this, m_list, total, page);
}

void CollectionQueriesController::showSelfView()
{
    const RectF bounds = Screen::main().bounds();
    WTStockListView* list =
        makeStockListView(RectF(0, 0, bounds.width(), bounds.height() - kHostNavigationHeight), this, m_listType);
    // An unknown type leaves the former list, the flags and the title as they were, because the
    // old list is dropped only after this test.
    if (!list)
        return;
    dropStockList(m_list);
    m_list = list;
    list->attachOperation(this);
    view()->addSubview(list);
    // Raised before the page is asked for, so that the flag already stands when the reply comes.
    hostSetViewFlags(m_listType, true);
    setTitle(list->kind() ? list->kind()->title : QString());
    list->requestListData(0, list->getCanShowRowCount());
}

void CollectionQueriesController::responseUpdate(Timer& timer)
{
    if (m_list)
        m_list->responseUpdate(timer);
}

void CollectionQueriesController::viewWillDisappear(bool animated)
{
    WTViewBaseController::viewWillDisappear(animated);
    hostSetViewFlags(m_listType, false);
}

// ----- HistoricalCommissionController

HistoricalCommissionController::HistoricalCommissionController()
{
    setObjectName(QStringLiteral("HistoricalCommissionController"));
}

void HistoricalCommissionController::fillRequest(StockListRequest& request) const
{
    // Read anew for each request, so a page asked for later uses the dates the panel holds at that
    // moment.
    request.begin = getBeginDate();
    request.end = getEndDate();
    request.bankid = m_bankid;
    request.moneyid = m_moneyid;
}

void HistoricalCommissionController::setViewTitleV(int total, int page)
{
    titleStockList(*this, m_list, total, page);
}

void HistoricalCommissionController::showSelfView()
{
    const RectF bounds = view()->bounds();
    // Without a date panel the list starts at a fixed 90 from the top.
    const qreal top = panel() ? panel()->frame().bottom() : 90;
    const StockListKind* kind = stockDateListKind(listType());
    if (!kind)
        return;
    dropStockList(m_list);
    m_list = new WTDateCollectionTableView(RectF(0, top, bounds.width(), bounds.height() - top), this, listType());
    view()->addSubview(m_list);
    // The list was added after the panel and would otherwise cover the date picker.
    if (panel())
        view()->bringSubviewToFront(datePicker());
    setTitle(kind->title);
    queryData();
}

// Starts over at the first page: the old rows are cleared first, so they do not stand under new
// dates while the reply is awaited. Does nothing until showSelfView has made a list.
void HistoricalCommissionController::queryData()
{
    if (!m_list)
        return;
    m_list->clearViewData();
    m_list->requestListData(0, m_list->getCanShowRowCount());
}

void HistoricalCommissionController::responseUpdate(Timer& timer)
{
    if (m_list)
        m_list->responseUpdate(timer);
}

void HistoricalCommissionController::viewWillDisappear(bool animated)
{
    WTDateBaseController::viewWillDisappear(animated);
}

// ----- AssetQueryController

AssetQueryController::AssetQueryController()
{
    setObjectName(QStringLiteral("AssetQueryController"));
    setTitle(QStringLiteral("资金股份"));
}

void AssetQueryController::loadSelfView()
{
    const RectF app = Screen::main().applicationFrame();
    auto* container = new View(RectF(0, 0, app.width(), app.height() - 44));
    container->setBackgroundColor(palette::kScreenBackground);
    setView(container);
}

// The panel asks here by tag, and m_values holds just the shown currency's record; changing
// currency therefore means swapping m_values and reloading.
QString AssetQueryController::assetsTableValueOfIdentifier(WTAssetsTable& table, const QString& identifier)
{
    Q_UNUSED(table);
    const auto found = m_values.constFind(identifier);
    return found == m_values.constEnd() ? QStringLiteral("--") : found.value();
}

// Builds the panel's items from the columns configured for 11105, with the tag as identifier,
// which is the key assetsTableValueOfIdentifier looks up. Without a configuration the panel stays
// empty.
void AssetQueryController::fillAssets()
{
    const TradeDataEngine* engine = TradeDataEngine::Instance();
    const TradeColumnConfig::ConstColumnPair pair = engine->columnPair(11105);
    m_assets->removeAllAssetsItems();
    if (!pair)
        return;
    for (int i = 0; i < pair.fields->size(); ++i) {
        // The currency is chosen with the switch, so it gets no item of its own.
        if (pair.fields->at(i) == QLatin1String("1028"))
            continue;
        auto* item = new WTAssetsItem();
        item->setIdentifier(pair.fields->at(i));
        item->setTitle(pair.headers->value(i));
        m_assets->addItem(item);
    }
}

void AssetQueryController::showSelfView()
{
    const RectF bounds = view()->bounds();
    // The panel is made once and kept across appearances, so its switch gets one handler; the list
    // below is made anew each time.
    if (!m_assets) {
        m_assets = new WTAssetsTable(RectF(0, 0, bounds.width(), 150));
        m_assets->setDataSource(this);
        m_assets->currencySegmentCtrl()->addTarget(Control::ValueChanged, [this](Control& control) {
            currencySelecterAction(static_cast<SegmentedControl&>(control));
        });
        view()->addSubview(m_assets);
    }
    m_values.clear();
    m_capital.clear();
    m_assets->currencySegmentCtrl()->setSelectedSegmentIndex(0);
    fillAssets();
    m_assets->reloadData();
    dropStockList(m_list);
    const qreal top = m_assets->frame().bottom();
    m_list = new WTCollectionTableView(RectF(0, top, bounds.width(), bounds.height() - top), this, 0);
    view()->addSubview(m_list);
    // The list exists but has asked for nothing yet: responseC sends its first request once funds
    // have arrived, and m_listAsked keeps later funds replies from sending it again.
    m_fundsAwaited = 0;
    m_listAsked = false;
    requestFunds(0);
}

void AssetQueryController::requestFunds(int currency)
{
    // A request that was not sent must not be counted or waited for, since no reply would take it
    // off again.
    if (!TradeCatalogue::Instance()->request11104(QByteArray::number(currency), "1", "", kFundsType))
        return;
    ++m_fundsAwaited;
    if (m_list)
        m_list->waitWithHost();
}

void AssetQueryController::responseUpdate(Timer& timer)
{
    if (m_list)
        m_list->responseUpdate(timer);
}

void AssetQueryController::viewWillDisappear(bool animated)
{
    WTViewBaseController::viewWillDisappear(animated);
    m_values.clear();
    if (m_assets)
        m_assets->reloadData();
}

void AssetQueryController::responseC(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    // Takes a reply only while one is awaited and the screen is up to date for it; 11105 brings
    // records, 11104 merely ends the wait.
    if ((number != 11105 && number != 11104) || m_fundsAwaited < 1 || !isviewupdate())
        return;
    // Tested before the count is lowered, so an answer to another request type does not use up
    // this screen's wait.
    if (TradeCatalogue::Instance()->TYPE11104 != kFundsType)
        return;
    --m_fundsAwaited;
    if (m_list)
        m_list->hostAnswered();
    if (number == 11104)
        return;
    // One record per currency (1028) of the reply: the first of each,
    // unless a later one of the same currency is flagged 1415=1.
    QHash<QString, QHash<QString, QString>> answered;
    for (const CapitalTableList& record : TradeCatalogue::Instance()->ZCCX11104) {
        const QString currency = WTRow::valueOfTag(record, u"1028");
        // Each flagged record replaces the entry, so of several flagged ones for a currency the
        // last stays.
        if (answered.contains(currency) && WTRow::valueOfTag(record, u"1415") != QLatin1String("1"))
            continue;
        QHash<QString, QString> values;
        // Stops at the shorter of tags and values; a tag that occurs twice keeps its first value.
        for (qsizetype i = 0; i < record.WTHead.size() && i < record.WTField.size(); ++i) {
            if (!values.contains(record.WTHead.at(i)))
                values.insert(record.WTHead.at(i), record.WTField.at(i));
        }
        answered.insert(currency, values);
    }
    // Merges instead of replacing: after replies for 0 and then 1, both records are held, and a
    // currency answered again gets its newer record.
    m_capital.insert(answered);
    // Shows the currency selected now, which may differ from the one answered: if the user went
    // from 1 to 2 meanwhile, record 1 is stored and 2 stays on show.
    showCurrency(m_assets->currencySegmentCtrl()->selectedSegmentIndex());
    if (m_list && !m_listAsked) {
        m_listAsked = true;
        m_list->requestListData(0, m_list->getCanShowRowCount());
    }
}

void AssetQueryController::currencySelecterAction(SegmentedControl& control)
{
    if (!m_assets || &control != m_assets->currencySegmentCtrl())
        return;
    const int index = control.selectedSegmentIndex();
    // The stored record appears at once, then a fresh one is asked for and replaces it when it
    // comes.
    showCurrency(index);
    if (index >= 0 && index <= 2)
        requestFunds(index);
}

void AssetQueryController::showCurrency(int index)
{
    // The switch's "¥", "$" and "HKD" are the currency codes 0, 1 and 2.
    if (index < 0 || index > 2)
        return;
    // A currency without a record shows "--" in every item.
    m_values = m_capital.value(QString::number(index));
    m_assets->reloadData();
}

// The list's total and page are ignored, so the title set in the constructor stays.
void AssetQueryController::setViewTitleV(int total, int page)
{
    Q_UNUSED(total);
    Q_UNUSED(page);
}

// ----- HistoryQueryMenuController

namespace {

// Needs static storage, as the base menu keeps a span of it. The first three rows share one host
// and differ by list type; the last goes to another slot.
constexpr StockMenuRow kHistoryMenuRows[] = {
    {u"历史委托", tradeslot::kHistoryHost, 0},
    {u"历史成交", tradeslot::kHistoryHost, 1},
    {u"资金流水", tradeslot::kHistoryHost, 5},
    {u"交割单", tradeslot::kFundQueries, 12},
};

} // namespace

HistoryQueryMenuController::HistoryQueryMenuController()
    : StockSlotMenu(QStringLiteral("历史查询"), kHistoryMenuRows, true)
{
    setObjectName(QStringLiteral("HistoryQueryMenuController"));
}

/*
 * Builds the option list's header and cells from one column table, so both keep the same order.
 * refresh(), header taps and page turns all send through sendOptionRequest(), which adds the code,
 * field mask and side held in the view. The answer lies in the engine's responseOptionList, whose
 * visible window fillOptionList() turns into rows. View types other than kViewOption get header
 * and rows from StockListView.
 */
#include "ui/lists/OptionListView.h"

#include "ui/lists/ListCells.h"

#include "market/engine/DataEngine.h"
#include "ui/shell/Palette.h"

using listcells::charWidth;
using listcells::makeField;
using listcells::setCell;

const QString OptionListView::kIndexOptionTitle = QStringLiteral("股指期权");

namespace {

// loadOptionListHeader() reads title, width and sortId, and fillOptionList() calls the two
// getters, so an entry added here appears in header and rows at the same place.
struct OptionColumn {
    const char16_t* title;
    int width;  // in characters
    int sortId;
    // Null where the getter needs an argument and does not fit this signature; fillOptionList()
    // then calls amountOfDay().
    QString (OptionList::*text)();
    Color (OptionList::*color)() const;
};

QString amountOfDay(OptionList& o)
{
    return o.getAmountString(0);
}

// Columns 1-29; column 0 is the list title with the name and code.
const OptionColumn kColumns[] = {
    {u"最新", 4, 2, &OptionList::getNewPriceString, &OptionList::getNewPriceColor},
    {u"涨跌幅", 4, 3, &OptionList::getZFString, &OptionList::getZFColor},
    {u"权类型", 4, -1, &OptionList::getOptionTypeString, &OptionList::getOptionTypeColor},
    {u"买一价", 4, -1, &OptionList::getBuyOneString, &OptionList::getBuyOneColor},
    {u"卖一价", 4, -1, &OptionList::getSellOneString, &OptionList::getSellOneColor},
    {u"昨收", 4, -1, &OptionList::getLastClosePriceString, &OptionList::getLastClosePriceColor},
    {u"今开", 4, -1, &OptionList::getOpenPriceString, &OptionList::getOpenPriceColor},
    {u"最低", 4, -1, &OptionList::getLowPriceString, &OptionList::getLowPriceColor},
    {u"最高", 4, -1, &OptionList::getHighPriceString, &OptionList::getHighColor},
    {u"持仓", 4, 7, &OptionList::getHoldVolString, &OptionList::getHoldVolColor},
    {u"成交额", 4, -1, nullptr, &OptionList::getAmountColor},
    {u"成交量", 4, 8, &OptionList::getVolString, &OptionList::getVolColor},
    {u"实值/虚值", 8, -1, &OptionList::getOptionValueString, &OptionList::getOptionValueColor},
    {u"内在价值", 8, -1, &OptionList::getInternalValueString, &OptionList::getInternalValueColor},
    {u"时间价值", 8, -1, &OptionList::getTimeValueString, &OptionList::getTimeValueColor},
    {u"时间值耗损", 8, -1, &OptionList::getTimeValueCostString, &OptionList::getTimeValueCostColor},
    {u"溢价率", 8, -1, &OptionList::getPreminumRateString, &OptionList::getPreminumRateColor},
    {u"风险收益率", 8, -1, &OptionList::getRiskInterestString, &OptionList::getRiskInterestColor},
    {u"杠杆率", 8, -1, &OptionList::getLeverageString, &OptionList::getLeverageColor},
    {u"实际杠杆率", 8, -1, &OptionList::getValidLeverageString, &OptionList::getValidLeverageColor},
    {u"历史波动率", 8, -1, &OptionList::getHistoryVolatilityString, &OptionList::getHistoryVolatilityColor},
    {u"隐含波动率", 8, -1, &OptionList::getImpliedVolatilivityString, &OptionList::getImpliedVolatilivityColor},
    {u"Delta", 8, -1, &OptionList::getPriceSensitivityString, &OptionList::getPriceSensitivityColor},
    {u"Gamma", 8, -1, &OptionList::getPriceTwSensitivityString, &OptionList::getPriceTwSensitivityColor},
    {u"Vega", 8, -1, &OptionList::getVolatilitySensitivityString, &OptionList::getVolatilitySensitivityColor},
    {u"Theta", 8, -1, &OptionList::getTimeSensitivityString, &OptionList::getTimeSensitivityColor},
    {u"Rho", 8, -1, &OptionList::getRiskFreeInterestRateString, &OptionList::getRiskFreeInterestRateColor},
    {u"行权价", 8, -1, &OptionList::getExecuteValueString, &OptionList::getExecuteValueColor},
    {u"行权日", 8, -1, &OptionList::getLeftExecuteDayString, &OptionList::getLeftExecuteDayColor},
};

} // namespace

OptionListView::OptionListView(const RectF& frame, ViewBaseController* controller)
    : StockListView(frame, controller)
{
}

void OptionListView::buildListHeader()
{
    setDynamicColoum(false);
    if (m_viewType == kViewOption)
        loadOptionListHeader();
    else
        StockListView::buildListHeader();
}

void OptionListView::loadOptionListHeader()
{
    setDynamicColoum(true);
    // The header can be built more than once; without clearing, a second pass would leave 60
    // fields rather than 1 + 29 = 30.
    m_Fields.clear();
    m_Fields.append(makeField(m_titleName, charWidth(10, fontsize()), -1, 0));
    for (const OptionColumn& c : kColumns)
        m_Fields.append(makeField(QString::fromUtf16(c.title), charWidth(c.width, fontsize()), c.sortId));
}

void OptionListView::FillRows()
{
    if (m_viewType == kViewOption) {
        // fillOptionList() only appends and may return before adding anything, so the old rows go
        // first; a null or empty answer then leaves no rows.
        m_rows.clear();
        fillOptionList();
    } else {
        StockListView::FillRows();
    }
}

void OptionListView::fillOptionList()
{
    DataEngine* engine = DataEngine::Instance();
    if (!engine->responseOptionList || engine->responseOptionList->isEmpty())
        return;
    QList<OptionList>& options = *engine->responseOptionList;
    m_stockcount = engine->stocklistcount;
    const int columns = int(m_Fields.size());
    const int first = selfWindowStart();
    // The window is cut at the list's end: with 45 options, start 40 and 20 rows, end is 45 and
    // five rows result. A start past the end yields none.
    const qsizetype end = qMin(options.size(), qsizetype(first) + getCanShowRowCount());
    for (qsizetype i = first; i < end; ++i) {
        OptionList& option = options[i];
        auto row = std::make_shared<ITEM_ROW>(columns);
        row->code = option.code;
        row->name = option.name;
        row->pid = option.pid;
        row->stk_type = option.nType;
        // Index in the engine's list rather than on the page: the first row of a window starting
        // at 40 gets 40.
        row->rowId = int(i);
        row->isDetailInfo = false;
        if (ITEM* name = row->item(0)) {
            name->itemAlign = 0;
            setCell(name, option.name, option.getStockNameColor());
            const QString code = listcells::codeWithoutMarket(option.code);
            if (code != option.name && m_titleName != kIndexOptionTitle)
                listcells::setSubCell(name, code, palette::kCellText);
        }
        // Cell 0 holds the name, so kColumns[0] goes to cell 1 and the last entry to cell 29; this
        // relies on m_Fields having been built by loadOptionListHeader().
        int c = 1;
        for (const OptionColumn& column : kColumns) {
            const QString text = column.text ? (option.*column.text)() : amountOfDay(option);
            setCell(row->item(c++), text, (option.*column.color)());
        }
        m_rows.append(row);
    }
}

void OptionListView::sendOptionRequest(int kind, int typeId, int direction, int pos, int num)
{
    DataEngine::Instance()->requestOptionList(quint16(kind), {}, m_stockCode, m_property, char(typeId),
                                              char(direction), pos, num, m_optionBuyType, 0);
}

void OptionListView::refresh(int row, int typeId, int direction, int pos, int num)
{
    Q_UNUSED(row);
    // Nothing is stored here: a later page turn uses m_typeid and m_direct, not the sort passed to
    // this call.
    sendOptionRequest(m_row, typeId, direction, pos, num);
}

void OptionListView::requestListData(int row, int typeId, int direction, int pos, int num)
{
    m_row = row;
    m_typeid = typeId;
    m_direct = direction;
    // The page turns move m_offsetpos before calling, so there it equals pos; the pos argument
    // itself goes only into the request.
    m_pos = m_offsetpos;
    m_num = 0;
    setListHeaderState(m_typeid, m_direct);
    reloadTitle();
    sendOptionRequest(row, typeId, direction, pos, num);
}

void OptionListView::setRequestParameters()
{
    rebuildHeader(m_typeid, m_direct);
    m_stockcount = m_viewType == kViewCapitalFlow ? 10 : DataEngine::Instance()->stocklistcount;
    m_num = 10;
}

void OptionListView::optionListPageUp()
{
    const int rows = getCanShowRowCount();
    // A partial step ends at the first page: offset 15 with 20 rows gives -5, raised to 0. At 0
    // the same page is requested again.
    m_offsetpos = qMax(0, m_offsetpos - rows);
    requestListData(m_row, m_typeid, m_direct, m_offsetpos, rows);
}

void OptionListView::optionListPageDown()
{
    const int rows = getCanShowRowCount();
    m_offsetpos += rows;
    // With 45 options and 20 rows the offsets run 0, 20, 40; the next step gives 60, which is
    // taken back to 40, and that page is requested again.
    if (m_offsetpos >= m_stockcount)
        m_offsetpos = qMax(0, m_offsetpos - rows);
    requestListData(m_row, m_typeid, m_direct, m_offsetpos, rows);
}

/*
 * Turns the engine's quote answers into rows of three cells: name over code, latest price, and
 * change in percent. reloadTableViewData() rebuilds the rows from the list that belongs to the
 * current view type and then redraws. changeStock() works on the rows built that way, so it can
 * select only what the last fill put there.
 */
#include "ui/home/HomeGridList.h"

#include "market/engine/DataEngine.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/UiColor.h"

namespace {

// The list's font size; a column is this many characters of it wide.
constexpr int kFontSize = 12;

// Returns a reference to the engine's own list, not a copy. Kinds 1025 and 1026 have lists of
// their own; any other kind reads the general one.
const QList<StockList>& sourceRows(int kind)
{
    const DataEngine* engine = DataEngine::Instance();
    if (kind == 1025)
        return engine->mainpageselfselstocklist;
    if (kind == 1026)
        return engine->responsehistorylist;
    return engine->stocklistlist;
}

} // namespace

HomeGridList::HomeGridList(const RectF& frame, ViewBaseController* controller)
    : ScrollTableListViewBase(frame, controller)
{
    setFontsize(kFontSize);
    m_LISTVIEW_COLCOUNT = 2;
    m_dynamicColoum = false;
    initListHeader();
    setHiddenTitle(true);
}

void HomeGridList::setRequestState(int row, int property, int typeId, int direct)
{
    m_row = row;
    m_property = property;
    m_typeid = typeId;
    m_direct = direct;
}

int HomeGridList::getonecolWidth(bool dynamic) const
{
    Q_UNUSED(dynamic);
    return 5 * kFontSize;
}

void HomeGridList::buildListHeader()
{
    m_Fields.clear();
    for (const QString& title : {QString(), QStringLiteral("最新"), QStringLiteral("涨幅%")}) {
        auto field = std::make_shared<FIELD>();
        field->m_title = title;
        field->m_cr = Qt::white;
        field->index = -1;
        field->m_width = 4 * kFontSize;
        m_Fields.append(field);
    }
}

void HomeGridList::FillRows()
{
    m_rows.clear();
    const QList<StockList>& source = sourceRows(m_viewType);
    // Stops at ten rows, while m_stockcount below takes the full length: 25 securities give 10
    // rows and a count of 25.
    for (int i = 0; i < source.size() && m_rows.size() < kRowsPerPage; ++i) {
        StockList stock = source.at(i);
        auto row = std::make_shared<ITEM_ROW>(3);
        row->code = stock.code;
        row->name = stock.name;
        row->stk_type = stock.nType;
        row->rowId = i;
        ITEM* name = row->item(0);
        name->m_title = stock.getStockNameString();
        name->m_cr = toQColor(stock.getStockNameColor());
        name->m_subTitle = stock.getStockCodeString();
        name->m_subCr = toQColor(stock.getStockCodeColor());
        name->itemAlign = 0;
        ITEM* price = row->item(1);
        price->m_title = stock.getNewPriceString();
        price->m_cr = toQColor(stock.getNewPriceColor());
        price->itemAlign = 1;
        ITEM* change = row->item(2);
        change->m_title = stock.getZFStringWithUnit();
        change->m_cr = toQColor(stock.getZFColor());
        change->itemAlign = 1;
        m_rows.append(row);
    }
    m_stockcount = int(source.size());
}

void HomeGridList::reloadTableViewData()
{
    FillRows();
    reloadContents();
}

void HomeGridList::changeStock(int row)
{
    // A row that does not exist changes nothing. Otherwise code, name and type are set together,
    // so the engine never holds a mix of two securities from here.
    const ItemRowPtr selected = getCurSelRow(row);
    if (!selected)
        return;
    m_rowidx = row;
    DataEngine* engine = DataEngine::Instance();
    engine->stk_code = selected->code;
    engine->stk_name = selected->name;
    engine->stk_type = selected->stk_type;
    reloadContents();
}

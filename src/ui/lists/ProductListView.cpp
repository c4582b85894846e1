/*
 * Builds the header, rows and requests of one of three grids, picked by m_viewType. The header
 * step turns column specs into m_Fields, and the fill step sizes each row from m_Fields and writes
 * cells by column number, so the header must be built for the current type before the rows. On an
 * answer, setRequestParameters copies the engine's request state into the view and rebuilds the
 * header, then FillRows reads the engine's product or plate list. Header taps and page turns leave
 * through requestListData, timed refreshes through refresh, and both reach the engine in
 * sendRequest.
 */
#include "ui/lists/ProductListView.h"

#include "ui/lists/ListCells.h"

#include "market/engine/DataEngine.h"
#include "ui/shell/Palette.h"

using listcells::charWidth;
using listcells::makeField;
using listcells::setCell;

namespace {

using Column = listcells::ColumnSpec;
using listcells::addColumns;

QString orName(const QString& text)
{
    return text.isEmpty() ? QStringLiteral("名称") : text;
}

} // namespace

ProductListView::ProductListView(const RectF& frame, ViewBaseController* controller)
    : QuoteGridList(frame, controller)
{
    m_viewType = kViewProducts;
    initListHeader();
}

void ProductListView::setFirstColTitleStr(const QString& title)
{
    // Only a null text takes the fallback; an empty one that is not null is kept and gives a blank
    // heading. The fallback is copied now, so a later change of the engine's title does not reach
    // it.
    m_firstColTitle = title.isNull() ? getTitleNameStr() : title;
}

QString ProductListView::getTitleNameStr() const
{
    const DataEngine* engine = DataEngine::Instance();
    return orName(isPlateList() ? engine->planename : engine->prodcutListTile);
}

QString ProductListView::getTitle() const
{
    const DataEngine* engine = DataEngine::Instance();
    return m_viewType == kViewPlate ? engine->planename : engine->prodcutListTile;
}

int ProductListView::pageRows() const
{
    return isPlateList() ? getCanShowRowCount() - 1 : getCanShowRowCount();
}

// ----- header and rows ----------------------------------------------------------------------------

void ProductListView::buildListHeader()
{
    const int fs = fontsize();
    switch (m_viewType) {
    case kViewProducts: {
        static const Column columns[] = {
            {u"最新", 4, 2}, {u"涨幅%", 4, 1}, {u"涨跌", 3, -1}, {u"日增", 4, 5},   {u"总手", 4, 3},   {u"持仓", 4, 4},
            {u"结算", 4, -1}, {u"今开", 4, -1}, {u"最高", 4, -1}, {u"最低", 4, -1}, {u"昨结算", 4, -1},
        };
        m_Fields.clear();
        // This heading comes from the stored title, so the owner must set it before the header is
        // built; the plate header asks getTitleNameStr afresh on each build.
        m_Fields.append(makeField(m_firstColTitle, charWidth(6, fs) + 5, -1, 0));
        addColumns(m_Fields, columns, fs);
        break;
    }
    case kViewPlate: {
        static const Column columns[] = {
            {u"最新", 4, 4},   {u"涨幅%", 4, 1},  {u"涨跌", 4, -1}, {u"昨收", 4, -1},
            {u"成交量", 4, 2}, {u"成交额", 4, 3}, {u"最高", 4, -1}, {u"最低", 4, -1},
        };
        m_Fields.clear();
        m_Fields.append(makeField(getTitleNameStr(), charWidth(5, fs), -1, 0));
        addColumns(m_Fields, columns, fs);
        break;
    }
    case kViewPlateFlow: {
        // Not static like the other two tables: the 净额 column takes m_fieldType on each build, and
        // a static table would keep the value of the first build for good.
        const Column columns[] = {
            {u"净额", 5, m_fieldType}, {u"占成交额", 5, -1}, {u"流入", 4.5, -1}, {u"流出", 4.5, -1},
            {u"成交额", 5.5, -1},     {u"涨幅%", 5, -1},    {u"换手%", 5, -1},
        };
        m_Fields.clear();
        m_Fields.append(makeField(QStringLiteral("名称"), charWidth(6, fs), -1, 0));
        addColumns(m_Fields, columns, fs);
        break;
    }
    default:
        break;
    }
}

void ProductListView::FillRows()
{
    switch (m_viewType) {
    case kViewProducts:
        fillProducts();
        break;
    case kViewPlate:
        fillPlates(false);
        break;
    case kViewPlateFlow:
        fillPlates(true);
        break;
    default:
        break;
    }
}

void ProductListView::fillProducts()
{
    // Cleared before the empty check, so an empty answer leaves no old rows; m_stockcount then
    // keeps its earlier value.
    m_rows.clear();
    DataEngine* engine = DataEngine::Instance();
    if (engine->productlist.isEmpty())
        return;
    m_stockcount = engine->productlistcount;
    const int columns = int(m_Fields.size());
    for (qsizetype i = 0; i < engine->productlist.size(); ++i) {
        ProductListItem& p = engine->productlist[i];
        auto row = std::make_shared<ITEM_ROW>(columns);
        row->code = p.code;
        row->name = p.name;
        row->rowId = int(i);
        row->pid = 0;
        row->stk_type = 7;
        row->bInfoMine = false;
        ITEM* name = row->item(0);
        setCell(name, p.getProductNameString(), p.getProductNameColor());
        listcells::setSubCell(name, listcells::codeWithoutMarket(p.code), palette::kCellText);
        if (name)
            name->itemAlign = 0;
        // Cell numbers follow the column order of the product header: cell 0 is the name and cells
        // 1 to 11 its eleven columns, so 日增 is cell 4. A column moved there must move here too.
        setCell(row->item(1), p.getNewPriceString(), p.getNewPriceColor());
        setCell(row->item(2), p.getZFString(), p.getZFColor());
        setCell(row->item(3), p.getZDString(), p.getZDColor());
        setCell(row->item(4), p.getDayDiffString(), p.getDayDiffColor());
        setCell(row->item(5), p.getVolumeString(), p.getVolumeColor());
        setCell(row->item(6), p.getPositionString(), p.getPositionColor());
        setCell(row->item(7), p.getSettlementString(), p.getSettlementColor());
        setCell(row->item(8), p.getOpenPriceString(), p.getOpenPriceColor());
        setCell(row->item(9), p.getHighPriceString(), p.getHighPriceColor());
        setCell(row->item(10), p.getLowPriceString(), p.getLowPriceColor());
        setCell(row->item(11), p.getYSettlementString(), p.getYSettlementColor());
        m_rows.append(row);
    }
}

void ProductListView::fillPlates(bool capitalFlow)
{
    m_rows.clear();
    DataEngine* engine = DataEngine::Instance();
    // Quote rows need the nine fields of the plate header, a name and eight columns. While the
    // header still has the flow list's eight fields, the rows stay empty rather than being filled
    // against the wrong columns.
    if (engine->planklist.isEmpty() || (!capitalFlow && m_Fields.size() <= 8))
        return;
    m_stockcount = capitalFlow ? 11 : engine->stocklistcountpk;
    const int columns = int(m_Fields.size());
    const int kind = engine->pklist_dspType;
    for (qsizetype i = 0; i < engine->planklist.size(); ++i) {
        StockList& s = engine->planklist[i];
        ItemRowPtr row = listcells::stockRow(s, columns, int(i));
        row->pid = 0;
        if (capitalFlow)
            listcells::capitalFlowCells(s, *row, kind);
        else
            listcells::quoteCells(s, *row);
        m_rows.append(row);
    }
}

// ----- requests --------------------------------------------------------------------------------

void ProductListView::setRequestParameters(int menuType)
{
    DataEngine* engine = DataEngine::Instance();
    m_stockcount = engine->productlistcount;
    if (menuType == kViewPlate || m_viewType == kViewPlateFlow) {
        setListState(engine->pk_wRow, engine->pk_wField, engine->pk_wTypeid, engine->pk_bDirect, engine->pk_wPos,
                     engine->pk_wNum);
        m_stockcount = m_viewType == kViewPlateFlow ? 11 : engine->stocklistcountpk;
    } else {
        setListState(engine->pdt_wRow, 0, engine->pdt_wTypeid, engine->pdt_bDirect, engine->pdt_wPos,
                     engine->pdt_wNum);
    }
    // Set before the header is rebuilt, because the flow header gives this value to its 净额 column.
    m_fieldType = m_typeid;
    rebuildHeader(m_typeid, m_direct);
}

void ProductListView::sendRequest(int row, int typeId, int direction, int pos, int num)
{
    DataEngine* engine = DataEngine::Instance();
    if (isPlateList()) {
        engine->requestStockList(quint16(row), quint16(m_property), quint16(typeId), char(direction),
                                 quint16(pos), quint16(num));
    } else {
        // The casts narrow differently: product positions must stay within 32767 and plate
        // positions within 65535, and a position of -1 would go out for a plate as 65535.
        engine->requestProductList(quint16(row), quint16(typeId), char(direction), qint16(pos), qint16(num));
    }
}

void ProductListView::requestListData(int row, int typeId, int direction, int pos, int num)
{
    // The base clears the request queue, so it runs first; afterwards it could drop the request
    // just made.
    ScrollTableListViewBase::requestListData(row, typeId, direction, pos, num);
    sendRequest(row, typeId, direction, pos, num);
    restartOwnerRefreshInterval();
}

void ProductListView::refresh(int row, int typeId, int direction, int pos, int num)
{
    DataEngine* engine = DataEngine::Instance();
    // The list request and the attached ones must be made between begin and end to share one
    // group. Unlike requestListData, this neither calls the base nor restarts the owner's
    // interval.
    engine->beginGroupPack();
    sendRequest(row, typeId, direction, pos, num);
    engine->attachRequest();
    engine->endGroupPack();
}

void ProductListView::pageUp()
{
    requestPage(true, pageRows());
}

void ProductListView::pageDown()
{
    requestPage(false, pageRows());
}

QString ProductListView::getPageTitle() const
{
    const int rows = m_viewType == kViewPlate ? getCanShowRowCount() - 1 : getCanShowRowCount();
    return listcells::pageTitle(m_pos, rows, m_stockcount);
}

/*
 * Fills, draws and pages the home page's quote list, whose rows have a name column and two value
 * columns of up to two lines. reloadTableViewData takes the list id from the engine, then rebuilds
 * header, rows and layout; FillRows picks the engine list, the range and the cell function for the
 * kind and hands them to appendRows. pageUp and pageDown choose a pager by m_row. The pagers set
 * m_offsetpos and m_pos to the same start, then request data or, for the history list, just
 * redraw.
 */
#include "ui/lists/MainPageSelfSelListViewEX.h"

#include "platform/ui/TableSetup.h"
#include "ui/lists/ListCells.h"
#include "ui/lists/StockListView.h"

#include "market/engine/DataEngine.h"
#include "market/net/NetDataComm.h"
#include "platform/RunLoop.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/UiColor.h"
#include "ui/shell/ListViewAnimation.h"
#include "ui/shell/MYUITableView.h"
#include "ui/shell/UtilView.h"
#include "ui/shell/ViewBaseController.h"

using listcells::charWidth;
using listcells::makeField;
using listcells::pageTurn;
using listcells::setCell;
using listcells::setSubCell;
using Kind = StockListView::Kind;

namespace {

// Delay of the history list's local redraw after a page turn (seconds).
constexpr double kHistoryRedrawDelay = 0.05;
// Labels of the right-hand cells carry tags from here: 1000 + 2i the first
// line of column i, 1001 + 2i its second line.
constexpr int kCellTagBase = 1000;
const QString kRightCellId = QStringLiteral("Cell2");

using RowCell = MYUITableViewCell<TableViewCell>;

// A cell with an empty first line in the clear colour.
void setEmptyTitle(ITEM* item)
{
    if (!item)
        return;
    // The text is empty but not null, and the clear colour hides it, so the first line of the
    // column before it can run across this space.
    item->m_title = QStringLiteral("");
    item->m_cr = clearColor();
}

void setAlign(ITEM_ROW& row, int align)
{
    // Cell 0 is left out because stockRow has already aligned it.
    for (int c = 1; c <= 2; ++c) {
        if (ITEM* item = row.item(c))
            item->itemAlign = align;
    }
}

// ----- cells 1 and 2 per kind ---------------------------------------------------------------------

void twoColumnQuoteCells(StockList& s, ITEM_ROW& row, int)
{
    setCell(row.item(1), s.getNewPriceString(), s.getNewPriceColor());
    setSubCell(row.item(1), s.getZFStringWithUnit(), s.getZFColor());
    // The first line stays empty to make room for the price, whose label in cellForRow is two
    // columns wide.
    setEmptyTitle(row.item(2));
    setSubCell(row.item(2), s.getZDString(), s.getZDColor());
    setAlign(row, 0);
}

// The unnamed last parameter keeps the signature that appendRows calls through its function
// pointer; only the capital-flow cells read it.
void twoColumnZf5MinCells(StockList& s, ITEM_ROW& row, int)
{
    setCell(row.item(1), s.getNewPriceString(), s.getNewPriceColor());
    setSubCell(row.item(1), s.getSpeedUpString(), s.getSpeedUpColor());
    setEmptyTitle(row.item(2));
    setSubCell(row.item(2), s.getZFStringWithUnit(), s.getZFColor());
    setAlign(row, 0);
}

void twoColumnDdeCells(StockList& s, ITEM_ROW& row, int)
{
    // Here the gap is in column 1 and column 2 has both lines, the reverse of the quote cells.
    setEmptyTitle(row.item(1));
    setSubCell(row.item(1), s.getDDXString(), s.getDDXColor());
    setCell(row.item(2), s.getDDYString(), s.getDDYColor());
    setSubCell(row.item(2), s.getDDZString(), s.getDDZColor());
    setAlign(row, 1);
}

void twoColumnPeriodCells(StockList& s, ITEM_ROW& row, int)
{
    // The 30-day change stands above the 7-day change, and the 7-day turnover goes under the empty
    // line of column 2.
    setCell(row.item(1), s.getZF30DayString(), s.getZF30DayColor());
    setSubCell(row.item(1), s.getZF7DayString(), s.getZF7DayColor());
    setEmptyTitle(row.item(2));
    setSubCell(row.item(2), s.getHS7DayString(), s.getHS7DayColor());
    setAlign(row, 0);
}

void twoColumnCapitalFlowCells(StockList& s, ITEM_ROW& row, int dspType)
{
    // Neither column is given a second line. As long as m_subTitle is null, cellForRow draws one
    // line over the full row height.
    setCell(row.item(1), s.getJEString(dspType), s.getJEColor(dspType));
    setEmptyTitle(row.item(2));
    setAlign(row, 1);
}

} // namespace

MainPageSelfSelListViewEX::MainPageSelfSelListViewEX(const RectF& frame, ViewBaseController* controller)
    : MainPageSelfSelListView(frame, controller)
{
    setDynamicColoum(false);
    // The font size must be set before initListHeader, because the column widths are computed from
    // it.
    setFontsize(kFontSize);
    setShowScrollTip(false);
    setListViewColCount(2);

    const qreal width = frame.width();
    // The strip texts start a fifth of the way in, at 64 for a width of 320, and the arrow's right
    // edge touches that point.
    const int x0 = int(width * 0.2);
    for (ListViewAnimation* strip : {topLVA(), bottomLVA()}) {
        const qreal h = strip->animationHeight();
        const qreal aw = strip->arrowWidth();
        const qreal ah = strip->arrowHeight();
        strip->setTopLabelTextFont(UtilView::GetBoldSysFont2(kFontSize - 3));
        // The upper label covers 0 to 0.6 of the strip's height and the lower one 0.4 to 0.8, so
        // their frames overlap by a fifth.
        strip->topLabTxt()->setFrame(RectF(x0, 0, width, h * 0.6));
        strip->setBottomLabelTextFont(UtilView::GetBoldSysFont2(kFontSize - 4));
        strip->bottomLabTxt()->setFrame(RectF(x0, h * 0.4, width, h * 0.4));
        strip->arrowImag()->setFrame(RectF(x0 - aw, 0, aw, ah));
        // A 20 by 20 frame centred on the strip's half height; the offsets of 10 are half its
        // size.
        strip->activityV()->setFrame(RectF(x0 - aw * 0.7 - 10, h * 0.5 - 10, 20, 20));
    }
    // Called in this constructor because virtual calls made while a base is being constructed do
    // not reach this class's overrides.
    initListHeader();
}

int MainPageSelfSelListViewEX::getonecolWidth(bool dynamic) const
{
    // The width is five characters whichever way the caller asks.
    Q_UNUSED(dynamic);
    return charWidth(5, fontsize());
}

int MainPageSelfSelListViewEX::rightColumnWidth() const
{
    // The title's content size and the cells both use this width; they would drift apart if either
    // computed its own.
    return getcolWidth(-1);
}

void MainPageSelfSelListViewEX::buildListHeader()
{
    m_Fields.clear();
    // reloadTitle hides the titles, yet the fields still matter: their number sets how many cells
    // a row gets and how many columns cellForRow draws.
    const int width = charWidth(4, fontsize());
    m_Fields.append(makeField(QStringLiteral(""), width, -1, 0));
    m_Fields.append(makeField(QStringLiteral("最新"), width, -1, 1));
    m_Fields.append(makeField(QStringLiteral("涨幅%"), width, -1, 1));
}

void MainPageSelfSelListViewEX::reloadTitle()
{
    QuoteGridList::reloadTitle();
    // Only the columns right of the name count: three fields give twice the column width. The
    // lower bound avoids a negative width when there are no fields.
    titleViewR()->setContentSize(SizeF(rightColumnWidth() * qMax(0, int(m_Fields.size()) - 1), 0));
    // Hidden after the base's reload, so that nothing it does to the title views can leave them
    // showing.
    titleToolBar()->setHidden(true);
    titleViewL()->setHidden(true);
    titleViewR()->setHidden(true);
}

// ----- cells -------------------------------------------------------------------------------------

TableViewCell* MainPageSelfSelListViewEX::cellForRow(TableView& table, const IndexPath& indexPath)
{
    if (&table == lTableV())
        return ScrollTableListViewBase::cellForRow(table, indexPath);
    const ItemRowPtr row = getCurSelRow(indexPath.row);
    // The table may ask for an index that has no row behind it; it still has to get a cell.
    if (!row)
        return emptyCell();
    auto* cell = reusableCell(table, kRightCellId,
                              [&] { return new RowCell(TableViewCell::Style::Default, kRightCellId); });
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    cell->setBackgroundColor(clearColor());

    const int columns = int(m_Fields.size());
    View* content = cell->contentView();
    // A reused cell still holds the labels of its former row, which would show through the new
    // ones. With three columns the tags 1002 to 1005 are removed, and other subviews stay.
    for (View* view : content->subviews()) {
        const int tag = view->tag();
        if (tag >= kCellTagBase + 2 && tag <= kCellTagBase + 1 + 2 * (columns - 1))
            view->discard();
    }

    const qreal rh = getRowHeight();
    const int w = rightColumnWidth();
    const int fs = fontsize();
    for (int i = 1; i < columns && i < row->m_items.size(); ++i) {
        const ITEM& item = *row->m_items.at(i);
        const qreal x = w * (i - 1);
        // Null and empty differ here: an empty but non-null second line still gives the two-line
        // layout.
        const bool twoLines = !item.m_subTitle.isNull();
        const TextAlignment alignment = alignmentOf(item.itemAlign);
        if (twoLines) {
            // In a row 40 high the second line covers 20 to 36 and the first 0 to 24. The first is
            // added later and so lies on top where they overlap.
            auto* second = new Label(RectF(x, rh * 0.5, w, rh * 0.4));
            second->setBackgroundColor(clearColor());
            second->setTextAlignment(alignment);
            second->setFont(UtilView::GetBoldSysFont2(fs - 1));
            second->setText(item.m_subTitle);
            // Column 1 gets tag 1003 here and 1002 for its first line. A label tagged outside the
            // range cleared above would pile up in reused cells.
            second->setTag(kCellTagBase + 1 + 2 * i);
            // An invalid colour means none was given, so the label keeps its own.
            if (item.m_subCr.isValid())
                second->setTextColor(item.m_subCr);
            content->addSubview(second);
        }
        // The first line may run into the next column, whose own first
        // line is empty in most kinds.
        auto* first = new Label(RectF(x, 0, 2 * w, twoLines ? rh * 0.6 : rh));
        first->setBackgroundColor(clearColor());
        first->setTextAlignment(alignment);
        first->setFont(UtilView::GetBoldSysFont2(twoLines ? fs + 1 : fs));
        first->setText(item.m_title);
        first->setTag(kCellTagBase + 2 * i);
        if (item.m_cr.isValid())
            first->setTextColor(item.m_cr);
        content->addSubview(first);
    }
    return cell;
}

// ----- rows --------------------------------------------------------------------------------------

void MainPageSelfSelListViewEX::appendRows(QList<StockList>& source, int first, qsizetype end,
                                           void (*cells)(StockList&, ITEM_ROW&, int))
{
    const int columns = int(m_Fields.size());
    const int dspType = DataEngine::Instance()->list_dspType;
    // Both ends are brought into the list, so callers may pass a full page without checking. With
    // 23 records and a window from 20 to 30, rows 20, 21 and 22 are added.
    end = qMin(end, source.size());
    for (qsizetype i = qMax(0, first); i < end; ++i) {
        // The row id is the index in source, which changeStock later hands to the engine.
        ItemRowPtr row = listcells::stockRow(source[i], columns, int(i));
        cells(source[i], *row, dspType);
        m_rows.append(row);
    }
}

void MainPageSelfSelListViewEX::FillRows()
{
    // Cleared before the early returns below, so a kind without data shows an empty list and not
    // the rows of the kind before it.
    m_rows.clear();
    DataEngine* engine = DataEngine::Instance();
    const Kind kind = StockListView::kindOf(m_viewType);
    // For the kept lists an offset at or past kLocalWindow starts again at row 0. The server lists
    // further down use m_offsetpos itself.
    const int window = m_offsetpos >= StockListView::kLocalWindow ? 0 : m_offsetpos;
    const bool plain = !engine->stocklistlist.isEmpty() && engine->stocklistcount >= 1;
    QList<StockList>& list = engine->stocklistlist;

    switch (kind) {
    case Kind::SelfSel:
        if (engine->mainpageselfselstocklist.isEmpty())
            return;
        // The total comes from the full self-selected list, while the rows come from the home
        // page's own list, which is drawn whole from index 0 whatever the offset.
        m_stockcount = int(engine->selfselstocklist.size());
        appendRows(engine->mainpageselfselstocklist, 0, engine->mainpageselfselstocklist.size(), twoColumnQuoteCells);
        return;
    case Kind::History:
        if (engine->responsehistorylist.isEmpty())
            return;
        m_stockcount = engine->stocklistcount;
        // Turning a page moves this window over the list the engine already holds.
        appendRows(engine->responsehistorylist, window, window + kPageRows, twoColumnQuoteCells);
        return;
    default:
        break;
    }

    // The DDE and period kinds of the self-selected and history lists show
    // one page of the kept answer from the window's start.
    if ((kind == Kind::DDE || kind == Kind::PeriodStats)
        && (m_row == StockListView::kListSelfSel || m_row == StockListView::kListHistory)) {
        const bool self = m_row == StockListView::kListSelfSel;
        QList<StockList>& kept = self ? engine->responseselfsellist : engine->responsehistorylist;
        if (kept.isEmpty())
            return;
        // The total counts the securities in the self-selected or history list, not the records of
        // the kept answer.
        m_stockcount = int(self ? engine->selfselstocklist.size() : engine->historystocklist.size());
        appendRows(kept, window, window + kPageRows, kind == Kind::DDE ? twoColumnDdeCells : twoColumnPeriodCells);
        return;
    }

    // Tested only now because the kinds above draw from other lists and must show even when
    // stocklistlist is empty.
    if (!plain)
        return;
    // Capital flow counts as exactly ten rows, one page, whatever count the engine holds.
    m_stockcount = kind == Kind::CapitalFlow ? 10 : engine->stocklistcount;
    // The server kinds below start at row 0 because the answer begins with the page asked for;
    // appendRows cuts the end to what arrived. At offset 20 with ten rows received, the range 0 to
    // 30 becomes 0 to 10.
    const qsizetype serverPageEnd = qsizetype(m_offsetpos) + kPageRows;
    switch (kind) {
    case Kind::NationalIndex:
        // The engine holds this list beyond one page, so the offset is an index into it and the
        // rows start there.
        appendRows(list, m_offsetpos, serverPageEnd, twoColumnQuoteCells);
        break;
    case Kind::ImportantIndex:
        // The rows are also limited to the number of entries in importantIndexList, even if the
        // answer holds more.
        appendRows(list, 0, qMin(serverPageEnd, engine->importantIndexList.size()), twoColumnQuoteCells);
        break;
    case Kind::ZF5Min:
        appendRows(list, 0, serverPageEnd, twoColumnZf5MinCells);
        break;
    case Kind::CapitalFlow:
        appendRows(list, 0, serverPageEnd, twoColumnCapitalFlowCells);
        break;
    case Kind::DDE:
        appendRows(list, 0, kPageRows, twoColumnDdeCells);
        break;
    case Kind::PeriodStats:
        appendRows(list, 0, serverPageEnd, twoColumnPeriodCells);
        break;
    default:
        appendRows(list, 0, serverPageEnd, twoColumnQuoteCells);
        break;
    }
}

// ----- reload ------------------------------------------------------------------------------------

void MainPageSelfSelListViewEX::reloadTableViewData()
{
    ViewBaseController* owner = ownerController();
    if (!owner)
        return;
    // An owner that is not updating blocks the redraw unless it has forced one. The force flag is
    // cleared on use, so it lets a single reload through.
    if (!owner->isviewupdate()) {
        if (!owner->isForceViewUpdate())
            return;
        owner->setIsForceViewUpdate(false);
    }
    // m_row must be current before FillRows, which uses it to choose between the kept lists; the
    // pagers branch on it as well.
    m_row = DataEngine::Instance()->list_wRow;
    // The header is rebuilt first because appendRows takes the number of cells from m_Fields.
    rebuildHeader(-1, -1);
    FillRows();
    reloadContents();
}

// ----- requests ----------------------------------------------------------------------------------

void MainPageSelfSelListViewEX::requestListData(int row, int typeId, int direction, int pos, int num)
{
    // The period statistics have a request of their own; the other views share the normal one.
    if (m_viewType == StockListView::kViewPeriodStats)
        requestJDTJList(row, typeId, direction, pos, num);
    else
        requestNormalList(row, typeId, direction, pos, num);
}

void MainPageSelfSelListViewEX::requestNormalList(int row, int typeId, int direction, int pos, int num)
{
    // The base's bookkeeping runs before the send, so that anything it resets or clears cannot
    // touch the new request.
    ScrollTableListViewBase::requestListData(row, typeId, direction, pos, num);
    sendStockListRequest(row, typeId, direction, pos, num);
}

void MainPageSelfSelListViewEX::requestJDTJList(int row, int typeId, int direction, int pos, int num)
{
    m_rowidx = -1;
    // The queue is cleared before the send; the other way round, the new request could be thrown
    // away with the old ones.
    NetDataComm::Instance()->clearRequestQueue(true);
    sendPeriodStatsRequest(row, typeId, direction, pos, num, m_offsetpos);
}

// ----- page turns --------------------------------------------------------------------------------

void MainPageSelfSelListViewEX::pageUp()
{
    // The list id decides first, because it tells where the rows are held and which total the
    // pager has to wrap around. Lists without a pager of their own turn by serverPage.
    switch (m_row) {
    case StockListView::kListSelfSel:
        selfSelPageUp();
        break;
    case StockListView::kListNationalIndex:
        grailIndexPageUp();
        break;
    case StockListView::kListHistory:
        if (m_viewType == StockListView::kViewHistory)
            historyPageUp();
        else
            endPageTurnWithoutRequest();
        break;
    default:
        m_viewType == StockListView::kViewZF5Min ? ZF5MinPageUp() : normalListPageUp();
        break;
    }
}

void MainPageSelfSelListViewEX::pageDown()
{
    switch (m_row) {
    case StockListView::kListSelfSel:
        selfSelPageDown();
        break;
    case StockListView::kListHistory:
        historyPageDown();
        break;
    case StockListView::kListNationalIndex:
        grailIndexPageDown();
        break;
    default:
        m_viewType == StockListView::kViewZF5Min ? ZF5MinPageDown() : normalListPageDown();
        break;
    }
}

void MainPageSelfSelListViewEX::selfSelPage(bool up)
{
    DataEngine* engine = DataEngine::Instance();
    const int total = int(engine->selfselstocklist.size());
    // The selection belonged to a row of the page being left.
    m_rowidx = -1;
    // The turn wraps around the full self-selected list, not around the page now shown.
    m_offsetpos = pageTurn(up, m_offsetpos, kPageRows, total);
    m_pos = m_offsetpos;
    // The position is passed as 16 bits, so it must stay below 65536.
    engine->requestSelfStockList(StockListView::kListSelfSel, quint16(m_offsetpos), 0, kPageRows, 6);
}

void MainPageSelfSelListViewEX::historyPage(bool up)
{
    const int total = int(DataEngine::Instance()->historystocklist.size());
    m_rowidx = -1;
    // The new offset has to be set before the redraw, since FillRows takes its window from it.
    m_offsetpos = pageTurn(up, m_offsetpos, kPageRows, total);
    m_pos = m_offsetpos;
    // No request goes out: the rows come from the history answer the engine already holds. The
    // redraw still passes the owner's update test in reloadTableViewData.
    runAfterDelay(kHistoryRedrawDelay, [this] { reloadTableViewData(); }, this);
}

void MainPageSelfSelListViewEX::grailIndexPage(bool up)
{
    // The total is the size of the held list, because the offset is an index into it and not a
    // server position.
    const int total = int(DataEngine::Instance()->stocklistlist.size());
    m_offsetpos = pageTurn(up, m_offsetpos, kPageRows, total);
    m_pos = m_offsetpos;
    requestListData(m_row, m_typeid, m_direct, m_offsetpos, kPageRows);
}

void MainPageSelfSelListViewEX::serverPage(bool up)
{
    // m_stockcount is the total the last FillRows stored, so the wrap-around follows the list
    // shown at present.
    const int start = pageTurn(up, m_pos, kPageRows, m_stockcount);
    m_pos = start;
    // Both positions are set before the request, because the period statistics request sends
    // m_offsetpos along with the start.
    m_offsetpos = start;
    requestListData(m_row, m_typeid, m_direct, start, kPageRows);
}

void MainPageSelfSelListViewEX::selfSelPageUp()
{
    selfSelPage(true);
}

void MainPageSelfSelListViewEX::selfSelPageDown()
{
    selfSelPage(false);
}

void MainPageSelfSelListViewEX::historyPageUp()
{
    historyPage(true);
}

void MainPageSelfSelListViewEX::historyPageDown()
{
    historyPage(false);
}

void MainPageSelfSelListViewEX::grailIndexPageUp()
{
    grailIndexPage(true);
}

void MainPageSelfSelListViewEX::grailIndexPageDown()
{
    grailIndexPage(false);
}

void MainPageSelfSelListViewEX::normalListPageUp()
{
    serverPage(true);
}

void MainPageSelfSelListViewEX::normalListPageDown()
{
    serverPage(false);
}

void MainPageSelfSelListViewEX::ZF5MinPageUp()
{
    // The five-minute list turns exactly like the normal server list, so a change to serverPage
    // affects both.
    serverPage(true);
}

void MainPageSelfSelListViewEX::ZF5MinPageDown()
{
    serverPage(false);
}

// ----- the current security ------------------------------------------------------------------------

void MainPageSelfSelListViewEX::changeStock(int n)
{
    // An index outside the shown rows leaves the engine's current security as it is.
    if (n < 0 || n >= m_rows.size())
        return;
    // This copy shares ownership of the row and keeps it alive even if m_rows is filled again
    // meanwhile.
    const ItemRowPtr row = m_rows.at(n);
    m_rowidx = 0;
    DataEngine* engine = DataEngine::Instance();
    engine->stk_curType = row->stk_type;
    // The index in the source list, not n: with a history window starting at 20, the row at n = 3
    // gives 23. For lists drawn from index 0 the two are equal.
    engine->stk_homePageSelfSelIndex = row->rowId;
    engine->stk_code = row->code;
    engine->stk_name = row->name;
    engine->stk_type = row->stk_type;
}

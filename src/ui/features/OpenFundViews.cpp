/*
 * Shows open-end fund data held by the shared DataEngine: a fund list paged by request, three
 * tables paged locally and a page of text. The fund list asks the engine for a page, and the
 * matching response method takes over the paging state, rebuilds the header and fills the rows.
 * The tables share a base that pages through a list already loaded, while each subclass supplies
 * the length, the header and the row for an index. Header fields and row cells are paired by
 * position, so a column changed in one must be changed in the other.
 */
#include "ui/features/OpenFundViews.h"

#include "market/engine/DataEngine.h"
#include "platform/ui/GraphicsContext.h"
#include "ui/lists/ListCells.h"
#include "ui/shell/Gdip.h"
#include "ui/shell/Palette.h"
#include "ui/shell/UtilView.h"

#include <algorithm>

using listcells::setCell;

namespace {

FieldPtr fundField(const char16_t* title, int width, int sortId, bool first)
{
    return listcells::makeField(QString::fromUtf16(title), width, sortId, first ? 0 : 2);
}

// A fund-list row: the name over the code without its market letters.
template <typename Fund>
ItemRowPtr fundListRow(Fund& fund, int rowId)
{
    // Serves both fund list types, since they offer the same getters used here. It fills cell 0 of
    // the six; the callers fill cells 1 to 5 in header order.
    auto row = std::make_shared<ITEM_ROW>(6);
    row->code = fund.getCodeString();
    row->name = fund.getNameString();
    row->pid = 0;
    row->rowId = rowId;
    row->bInfoMine = false;
    setCell(row->item(0), fund.getNameString(), fund.getNameColor());
    listcells::setSubCell(row->item(0), listcells::codeWithoutMarket(fund.getCodeString()), palette::kCellText);
    row->item(0)->itemAlign = 0;
    return row;
}

// A detail-table row whose first cell is left-aligned.
ItemRowPtr fundTableRow(int columns, int rowId)
{
    auto row = std::make_shared<ITEM_ROW>(columns);
    row->pid = 0;
    row->rowId = rowId;
    row->item(0)->itemAlign = 0;
    return row;
}

} // namespace

// ----- the fund list -------------------------------------------------------------------------

OpenFundStockView::OpenFundStockView(const RectF& frame, ViewBaseController* controller)
    : QuoteGridList(frame, controller)
{
    // The kind of fund is set before the header is set up, because the columns differ between the
    // two kinds.
    setViewType(kOpenFunds);
    initListHeader();
}

void OpenFundStockView::setcolcount()
{
    setListViewColCount(isMoneyFunds() ? 2 : 3);
}

// Both kinds have six columns, but the date is the last one for money funds and the fifth for the
// others; FillRows places its cells to match.
void OpenFundStockView::buildListHeader()
{
    const int Wf = UtilView::GetSysFontWidth(fontsize());
    m_Fields.clear();
    if (isMoneyFunds()) {
        m_Fields = {fundField(u"货币基金", 5 * Wf, -1, true), fundField(u"万份收益", 4 * Wf, -1, false),
                    fundField(u"7日年化收益率", 4 * Wf, -1, false), fundField(u"上期万份收益", 4 * Wf, -1, false),
                    fundField(u"上期年化收益率", 4 * Wf, -1, false), fundField(u"截止日期", 5 * Wf, -1, false)};
    } else {
        m_Fields = {fundField(u"开放基金", 5 * Wf, -1, true), fundField(u"净值", 4 * Wf, 2, false),
                    fundField(u"涨幅%", 4 * Wf, -1, false), fundField(u"累净值", 4 * Wf, -1, false),
                    fundField(u"截止日期", 6 * Wf, -1, false), fundField(u"上期净值", 4 * Wf, -1, false)};
    }
}

// Rows are emptied first, so a list that is not loaded leaves no rows, while m_stockcount keeps
// its value.
void OpenFundStockView::FillRows()
{
    m_rows.clear();
    DataEngine* engine = DataEngine::Instance();
    if (isMoneyFunds()) {
        if (!engine->openfundmoneylist)
            return;
        QList<OpenFundList_Memory>& funds = *engine->openfundmoneylist;
        for (qsizetype i = 0; i < funds.size(); ++i) {
            OpenFundList_Memory& fund = funds[i];
            ItemRowPtr row = fundListRow(fund, int(i));
            // The getter names do not follow the captions: getLastValueString fills 7日年化收益率 and
            // getNumValueString fills 上期万份收益. Go by the cell number when changing a column.
            setCell(row->item(1), fund.getValueString(), fund.getValueColor());
            setCell(row->item(2), fund.getLastValueString(), fund.getLastValueColor());
            setCell(row->item(3), fund.getNumValueString(), fund.getNumValueColor());
            setCell(row->item(4), fund.getVValueString(), fund.getVValueColor());
            const QString date = fund.getDateString();
            // Drops the first two characters, so a date such as 20240105 shows as 240105; this
            // column is 5 characters wide against 6 in the other fund list.
            setCell(row->item(5), date.size() > 2 ? date.mid(2) : date, fund.getDateColor());
            m_rows.append(row);
        }
        // The total comes from the engine, not from the number of rows built here, which may be
        // one page of a longer list.
        m_stockcount = engine->moneyfundlistcount;
        return;
    }
    if (!engine->openfundstocklist)
        return;
    QList<OpenFundList_Stock>& funds = *engine->openfundstocklist;
    for (qsizetype i = 0; i < funds.size(); ++i) {
        OpenFundList_Stock& fund = funds[i];
        ItemRowPtr row = fundListRow(fund, int(i));
        setCell(row->item(1), fund.getValueString(), fund.getValueColor());
        setCell(row->item(2), fund.getZFString(), fund.getZFColor());
        setCell(row->item(3), fund.getNumValueString(), fund.getNumValueColor());
        setCell(row->item(4), fund.getDateString(), fund.getDateColor());
        setCell(row->item(5), fund.getlastValueString(), fund.getlastValueColor());
        m_rows.append(row);
    }
    m_stockcount = engine->stockfundlistcount;
}

QString OpenFundStockView::getTitle() const
{
    return QStringLiteral("基金");
}

void OpenFundStockView::requestListData(int row, int typeId, int direction, int pos, int num)
{
    QuoteGridList::requestListData(row, typeId, direction, pos, num);
    DataEngine* engine = DataEngine::Instance();
    // The engine takes narrower types, so typeId has to fit in 8 bits and pos and num in 16; a
    // position of 65536 would wrap to 0.
    if (isMoneyFunds())
        engine->requestOpenFundMoneyList(quint8(typeId), char(direction), quint16(pos), quint16(num));
    else
        engine->requestOpenFundList(quint8(typeId), char(direction), quint16(pos), quint16(num));
    restartOwnerRefreshInterval();
}

void OpenFundStockView::requestFirstPage()
{
    // Asks for ten rows from position 0; the type id differs between the two kinds of list.
    requestListData(0, isMoneyFunds() ? 2 : 9, 0, 0, 10);
}

// The common end of both list responses. buildListHeader replaces the field objects, so
// setListHeaderState has to run after it or its effect on the fields would be lost.
void OpenFundStockView::takeAnswer(int row, int typeId, int direct, int pos, int num, int total)
{
    setListState(row, m_property, typeId, direct, pos, num);
    m_stockcount = total;
    buildListHeader();
    setListHeaderState(typeId, direct);
    reloadTitle();
    FillRows();
    reloadContents();
}

void OpenFundStockView::responseOpenFundStockList()
{
    // The view shows one kind at a time; without this test an answer for the other kind would
    // overwrite its position and total.
    if (viewType() != kOpenFunds)
        return;
    const DataEngine* e = DataEngine::Instance();
    takeAnswer(e->stockfund_wRow, e->stockfund_wTypeid, e->stockfund_bDirect, e->stockfund_wPos, e->stockfund_wNum,
               e->stockfundlistcount);
}

void OpenFundStockView::responseOpenFundMemList()
{
    if (viewType() != kMoneyFunds)
        return;
    const DataEngine* e = DataEngine::Instance();
    takeAnswer(e->moneyfund_wRow, e->moneyfund_wTypeid, e->moneyfund_bDirect, e->moneyfund_wPos, e->moneyfund_wNum,
               e->moneyfundlistcount);
}

// ----- the detail tables ---------------------------------------------------------------------

OpenFundTableView::OpenFundTableView(const RectF& frame, ViewBaseController* controller, int pageRows,
                                     bool detailRows)
    : QuoteGridList(frame, controller)
    , m_pageRows(pageRows)
{
    // The subclasses set up the header in their own constructors, because a virtual call made here
    // would not reach their buildListHeader.
    m_typeid = 0;
    setEnableDetailInfo(detailRows);
    setSelEnable(false);
    setListViewRowCount(pageRows + 1);
    setFontsize(15);
    setRScrollVProperty();
}

// Builds the window of rows that starts at m_offsetpos: with 10 rows a page, 23 items and offset
// 20 it makes rows 20 to 22. makeRow thus gets indices inside the list, which the subclasses rely
// on when they index it unchecked. An empty or unloaded list gives no rows and leaves m_stockcount
// alone.
void OpenFundTableView::FillRows()
{
    m_rows.clear();
    const int count = listLength();
    if (count <= 0 || m_offsetpos >= count)
        return;
    for (int i = m_offsetpos; i < std::min(m_offsetpos + m_pageRows, count); ++i)
        m_rows.append(makeRow(i));
    m_stockcount = count;
}

void OpenFundTableView::showPage()
{
    // The grid's own position has to follow the offset before the title and contents are reloaded.
    m_pos = m_offsetpos;
    FillRows();
    reloadTitle();
    reloadContents();
}

// Wraps round to the first page: with 23 items and 10 a page the offsets run 0, 10, 20 and then 0
// again. No request is made, since paging works on the list the engine already holds.
void OpenFundTableView::pageDown()
{
    m_rowidx = -1;
    m_offsetpos += m_pageRows;
    // listLength() is -1 while there is no list; raised to 0, it sends the offset back to 0.
    if (m_offsetpos >= std::max(0, listLength()))
        m_offsetpos = 0;
    showPage();
}

void OpenFundTableView::pageUp()
{
    m_rowidx = -1;
    const int count = std::max(0, listLength());
    m_offsetpos -= m_pageRows;
    // Going back from the first page wraps to the last: 23 items at 10 a page give 23 - 3 = 20,
    // and exactly 20 items give 20 - 10 = 10 rather than an empty page at 20. With no items the
    // result of -10 is raised to 0.
    if (m_offsetpos < 0)
        m_offsetpos = std::max(0, count % m_pageRows ? count - count % m_pageRows : count - m_pageRows);
    showPage();
}

void OpenFundTableView::reset()
{
    QuoteGridList::reset();
    m_offsetpos = 0;
}

void OpenFundTableView::takeAnswer()
{
    const int count = listLength();
    // A length of -1 means the engine holds no list, and the table stays as it is; an empty list
    // has length 0 and goes on to clear the rows.
    if (count < 0)
        return;
    m_stockcount = count;
    buildListHeader();
    setListHeaderState(m_typeid, m_direct);
    reloadTitle();
    FillRows();
    reloadContents();
}

void OpenFundTableView::responseNoData()
{
    m_stockcount = 0;
    buildListHeader();
    setListHeaderState(m_typeid, m_direct);
    reloadTitle();
    reloadContents();
}

// Ten rows a page with detail information on; the other two tables use 30 rows and have it off.
OpenFundHolderStockView::OpenFundHolderStockView(const RectF& frame, ViewBaseController* controller)
    : OpenFundTableView(frame, controller, 10, true)
{
    initListHeader();
}

void OpenFundHolderStockView::buildListHeader()
{
    const double Wf = UtilView::GetSysFontWidth(15);
    // The widths are multiples of the text width at size 15, cut to whole numbers: at a text width
    // of 9 the factor 3.5 gives 31.5, which becomes 31.
    m_Fields = {fundField(u"名称", int(6 * Wf), -1, true), fundField(u"本期持股", int(4 * Wf), -1, false),
                fundField(u"占基金", int(3.5 * Wf), -1, false), fundField(u"占流通", int(3.5 * Wf), -1, false),
                fundField(u"上期持股", int(4 * Wf), -1, false), fundField(u"增减幅度", int(4 * Wf), -1, false)};
}

int OpenFundHolderStockView::listLength() const
{
    const auto& list = DataEngine::Instance()->openfundholdlist;
    // A missing list is reported as -1 to keep it apart from an empty one, which takeAnswer
    // handles differently.
    return list ? int(list->size()) : -1;
}

ItemRowPtr OpenFundHolderStockView::makeRow(int index)
{
    OpenFundHoldItem& item = (*DataEngine::Instance()->openfundholdlist)[index];
    ItemRowPtr row = fundTableRow(6, index);
    // Of the three tables, this is the only one that gives its rows a code.
    row->code = item.getCodeString();
    setCell(row->item(0), item.getNameString(), item.getNameColor());
    setCell(row->item(1), item.getNowStockString(), item.getNowStockColor());
    setCell(row->item(2), item.getFundPerString(), item.getFundPerColor());
    setCell(row->item(3), item.getFundStockString(), item.getFundStockColor());
    setCell(row->item(4), item.getPreStockString(), item.getPreStockColor());
    setCell(row->item(5), item.getFundDiffPerString(), item.getFundDiffPerColor());
    return row;
}

OpenFundSharesView::OpenFundSharesView(const RectF& frame, ViewBaseController* controller)
    : OpenFundTableView(frame, controller, 30, false)
{
    initListHeader();
}

void OpenFundSharesView::buildListHeader()
{
    // Based on the font height: at 18 the product 76.5 is cut to 76, so the four columns together
    // take 304.
    const int w = int(4.25 * UtilView::GetSysFontHeight2(15));
    m_Fields = {fundField(u"截止日期", w, -1, true), fundField(u"期初份额", w, -1, false),
                fundField(u"本期申购", w, -1, false), fundField(u"本期赎回", w, -1, false)};
}

int OpenFundSharesView::listLength() const
{
    const auto& list = DataEngine::Instance()->openfundshareslist;
    return list ? int(list->size()) : -1;
}

ItemRowPtr OpenFundSharesView::makeRow(int index)
{
    OpenFundSharesItem& item = (*DataEngine::Instance()->openfundshareslist)[index];
    ItemRowPtr row = fundTableRow(4, index);
    setCell(row->item(0), item.getDateString(), item.getDateColor());
    setCell(row->item(1), item.getNumStockString(), item.getNumStockColor());
    // Cells follow the captions by position, not by getter name: getFundPerString fills 本期申购 and
    // getFundStockString fills 本期赎回.
    setCell(row->item(2), item.getFundPerString(), item.getFundPerColor());
    setCell(row->item(3), item.getFundStockString(), item.getFundStockColor());
    return row;
}

OpenFundStructView::OpenFundStructView(const RectF& frame, ViewBaseController* controller)
    : OpenFundTableView(frame, controller, 30, false)
{
    initListHeader();
}

void OpenFundStructView::buildListHeader()
{
    // Seven equal columns of four font heights each; at a height of 18 that is 72 a column and 504
    // in all.
    const int w = 4 * UtilView::GetSysFontHeight2(15);
    m_Fields = {fundField(u"截止日期", w, -1, true), fundField(u"持有户数", w, -1, false),
                fundField(u"户均份额", w, -1, false), fundField(u"机构份额", w, -1, false),
                fundField(u"机构比例", w, -1, false), fundField(u"个人份额", w, -1, false),
                fundField(u"个人比例", w, -1, false)};
}

int OpenFundStructView::listLength() const
{
    const auto& list = DataEngine::Instance()->openfundstructlist;
    return list ? int(list->size()) : -1;
}

ItemRowPtr OpenFundStructView::makeRow(int index)
{
    OpenFundStructItem& item = (*DataEngine::Instance()->openfundstructlist)[index];
    ItemRowPtr row = fundTableRow(7, index);
    setCell(row->item(0), item.getDateString(), item.getDateColor());
    setCell(row->item(1), item.getNumStockString(), item.getNumStockColor());
    // The getter names shared with the shares table stand for other columns here: getFundPerString
    // fills 户均份额 and getFundStockString fills 机构份额.
    setCell(row->item(2), item.getFundPerString(), item.getFundPerColor());
    setCell(row->item(3), item.getFundStockString(), item.getFundStockColor());
    setCell(row->item(4), item.getStockPerString(), item.getStockPerColor());
    setCell(row->item(5), item.getPrviteStockString(), item.getPrviteSTockColor());
    setCell(row->item(6), item.getPrivatePerString(), item.getPrivatePerColor());
    return row;
}

// ----- the overview ----------------------------------------------------------------------------

OpenFundDetailView::OpenFundDetailView(const RectF& frame, ViewBaseController* controller)
    : ViewBase(frame, controller)
    , m_rtreal(0, 0, frame.width(), frame.height())
{
    // The same 15 is used by getRowHeight, getWordWidth and the drawing call; they have to change
    // together, or the estimated height no longer suits the drawn text.
    setFontsize(15);
}

int OpenFundDetailView::getRowHeight() const
{
    return UtilView::GetSysFontHeight2(15);
}

int OpenFundDetailView::getWordWidth() const
{
    return UtilView::GetSysFontWidth(15);
}

// Estimates the text's area from its length instead of measuring it. With a character width of 8 a
// line holds 40 characters, so 100 characters take 3 lines; 60 per cent more makes 4.8, cut to 4
// rows, and a row height of 18 gives 72. A line break in the text counts as one more character,
// not as a new line.
RectF OpenFundDetailView::getRealRect()
{
    if (isnodata())
        return RectF(0, 0, 320, 320);
    // At least 1, because perLine is the divisor below.
    const int perLine = std::max(1, 320 / getWordWidth());
    const int length = int(DataEngine::Instance()->openfunddetail.size());
    // The last partial line counts: a short text still gets its line.
    const int lines = (length + perLine - 1) / perLine;
    const int height = int(lines + 0.6 * lines) * getRowHeight();
    // m_rtreal keeps its origin and changes only in size, while the returned rectangle starts at
    // 0, 0.
    if (m_rtreal.width() != 320 || m_rtreal.height() != height)
        m_rtreal = RectF(m_rtreal.x(), m_rtreal.y(), 320, height);
    return RectF(0, 0, 320, height);
}

void OpenFundDetailView::responseOpenFundDetail()
{
    // An empty text leaves the no-data flag and the stored area as they were.
    if (DataEngine::Instance()->openfunddetail.isEmpty())
        return;
    // The flag has to be cleared first: while it is set, getRealRect returns a fixed 320 by 320
    // and does not update m_rtreal, which is what the call is made for.
    setIsnodata(false);
    getRealRect();
    setNeedsDisplay();
}

void OpenFundDetailView::drawRect(GraphicsContext& context, const RectF& rect)
{
    Q_UNUSED(rect);
    if (isnodata()) {
        drawnoDatatext(&context, RectF(0, 0, 320, getRowHeight()));
        return;
    }
    const QString& text = DataEngine::Instance()->openfunddetail;
    if (text.isEmpty())
        return;
    // Computed again for each draw, so the text wraps at 320 from the origin whatever frame the
    // constructor stored.
    m_rtreal = getRealRect();
    Gdip::drawStringInRectEx(&context, false, 15, false, text, m_rtreal, TextAlignment::Left, LineBreakMode::WordWrap,
                             palette::kCaptionText);
}

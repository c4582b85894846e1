// The stock list: kinds, titles, requests, refresh and the answer's state.
// Columns and rows are in StockListViewColumns.cpp, the local sort and the
// paging in StockListViewPaging.cpp.

#include "ui/lists/StockListView.h"

#include "ui/lists/ListCells.h"

#include "market/engine/DataEngine.h"
#include "platform/RunLoop.h"
#include "platform/ui/Fonts.h"
#include "ui/shell/Palette.h"

// List ids 101 and 17 are accepted beside the view types 1003 and 1007. A view type with no case
// here counts as Normal.
StockListView::Kind StockListView::kindOf(int viewType)
{
    switch (viewType) {
    case kViewRanking:
        return Kind::Ranking;
    case kListNationalIndex:
    case kViewNationalIndex:
        return Kind::NationalIndex;
    case kListImportantIndex:
    case kViewImportantIndex:
        return Kind::ImportantIndex;
    case kViewDDE:
        return Kind::DDE;
    case kViewPeriodStats:
        return Kind::PeriodStats;
    case kViewZF5Min:
        return Kind::ZF5Min;
    case kViewSelfSel:
        return Kind::SelfSel;
    case kViewHistory:
        return Kind::History;
    case kViewCapitalFlow:
        return Kind::CapitalFlow;
    default:
        return Kind::Normal;
    }
}

StockListView::StockListView(const RectF& frame, ViewBaseController* controller)
    : QuoteGridList(frame, controller)
{
    initListHeader();
}

void StockListView::setTitleNameStr(const QString& title)
{
    m_titleName = title.isNull() ? QStringLiteral("") : title;
}

QString StockListView::getTitle() const
{
    return m_titleName.isEmpty() ? getTitleNameStr() : m_titleName;
}

void StockListView::showEmptyNotice(bool shown)
{
    if (!shown) {
        if (m_emptyNotice)
            m_emptyNotice->setHidden(true);
        return;
    }
    if (!m_emptyNotice) {
        auto* notice = new Label();
        notice->setBackgroundColor(Qt::transparent);
        notice->setTextColor(palette::kDetailText);
        notice->setFont(Fonts::boldSystemFont(16));
        notice->setTextAlignment(TextAlignment::Center);
        notice->setText(QStringLiteral("--暂无数据--"));
        m_emptyNotice = notice;
        addSubview(notice);
    }
    const qreal rowHeight = getRowHeight();
    // Placed anew on each showing, as the width or row height may have changed: with 34-point rows
    // it spans 34 to 102.
    m_emptyNotice->setFrame(RectF(0, rowHeight, frame().width(), 2 * rowHeight));
    m_emptyNotice->setHidden(false);
    bringSubviewToFront(m_emptyNotice);
}

bool StockListView::isEmptyNoticeShown() const
{
    return m_emptyNotice && !m_emptyNotice->isHidden();
}

void StockListView::clearOffset()
{
    m_offsetpos = 0;
    m_selfStk_offsetpos = 0;
}

void StockListView::setcolcount()
{
    switch (m_viewType) {
    case kViewDDE:
    case kViewPeriodStats:
    case 102:
        m_LISTVIEW_COLCOUNT = 2;
        break;
    case 202:
        m_LISTVIEW_COLCOUNT = 4;
        break;
    default:
        m_LISTVIEW_COLCOUNT = 3;
        break;
    }
}

QString StockListView::getPageTitle() const
{
    // Each paging style moves its own position, and the title must read the one in use: the window
    // over the national-index list, the local position of the self-selected and history lists,
    // else the server position.
    int pos = m_pos;
    if (m_row == kListNationalIndex)
        pos = m_offsetpos;
    else if (m_row == kListSelfSel || m_row == kListHistory)
        pos = m_selfStk_offsetpos;
    return listcells::pageTitle(pos, getCanShowRowCount(), m_stockcount);
}

// ----- requests ---------------------------------------------------------------------

void StockListView::requestListData(int row, int typeId, int direction, int pos, int num)
{
    // Goes by view type, while refresh and setRequestParameters test the list id in m_row, so the
    // owner has to keep the two in step.
    switch (m_viewType) {
    case kViewHistory:
        requestHistoryList(row, typeId, direction, pos, num);
        break;
    case kViewSelfSel:
        requestSelfSelList(row, typeId, direction, pos, num);
        break;
    case kViewPeriodStats:
        requestJDTJList(row, typeId, direction, pos, num);
        break;
    default:
        requestNormalList(row, typeId, direction, pos, num);
        break;
    }
    restartOwnerRefreshInterval();
}

void StockListView::requestNormalList(int row, int typeId, int direction, int pos, int num)
{
    ScrollTableListViewBase::requestListData(row, typeId, direction, pos, num);
    sendStockListRequest(row, typeId, direction, pos, num);
}

void StockListView::requestJDTJList(int row, int typeId, int direction, int pos, int num)
{
    // This path skips the base's requestListData, unlike the other three.
    m_rowidx = -1;
    sendPeriodStatsRequest(row, typeId, direction, pos, num, m_selfStk_offsetpos);
}

void StockListView::requestSelfSelList(int row, int typeId, int direction, int pos, int num)
{
    ScrollTableListViewBase::requestListData(row, typeId, direction, pos, num);
    // The position and count go no further than the base: this view sends no list request here, it
    // only sorts the kept rows.
    localListRequest(kListSelfSel, row, typeId, direction);
}

void StockListView::requestHistoryList(int row, int typeId, int direction, int pos, int num)
{
    ScrollTableListViewBase::requestListData(row, typeId, direction, pos, num);
    localListRequest(kListHistory, row, typeId, direction);
}

// The self-selected and history lists sort the rows the engine holds: the
// new sort state goes into the view and back into the engine (as if it had
// been asked for), and the rows are redrawn at once.
void StockListView::localListRequest(int listId, int row, int typeId, int direction)
{
    DataEngine* engine = DataEngine::Instance();
    m_row = row;
    m_typeid = typeId;
    m_direct = direction;
    m_property = engine->list_wField;
    m_pos = m_offsetpos;
    m_num = 0;
    m_fieldType = engine->list_wTypeid;
    // setRequestParameters copies these back on the next answer, so without this write that answer
    // would bring the old sort back.
    engine->list_wRow = row;
    engine->list_wTypeid = typeId;
    engine->list_bDirect = direction;
    rebuildHeader(m_typeid, m_direct);
    if (m_row == listId)
        sortKeptList(listId);
    reloadTableData();
}

void StockListView::sortKeptList(int listId)
{
    DataEngine* engine = DataEngine::Instance();
    const bool self = listId == kListSelfSel;
    // The total comes from the engine's whole list, not from the kept answer, which may be only a
    // window: with 130 entries and 100 kept rows the count is 130.
    m_stockcount = int(self ? engine->selfselstocklist.size() : engine->historystocklist.size());
    QList<StockList>& kept = self ? engine->responseselfsellist : engine->responsehistorylist;
    // A sort code without a local order gives nothing, and the rows stay in the order they had.
    // Otherwise the sorted list replaces the engine's own, so later readers get it too.
    if (std::optional<QList<StockList>> sorted = sortArrayInLocal(kept))
        kept = std::move(*sorted);
}

void StockListView::refresh(int row, int typeId, int direction, int pos, int num)
{
    DataEngine* engine = DataEngine::Instance();
    // Captures by reference, so send() uses pos and num as changed further down; a copy would send
    // the caller's values.
    const auto send = [&] { sendStockListRequest(row, typeId, direction, pos, num); };
    if (m_row == kListSelfSel) {
        // At position 30 the request takes 100 rows from 0; at 120 it starts at 120 with the
        // caller's count. This list goes out alone, outside the group used below.
        if (m_selfStk_offsetpos < kLocalWindow) {
            pos = 0;
            num = kLocalWindow;
        } else {
            pos = m_selfStk_offsetpos;
        }
        send();
        return;
    }
    engine->beginGroupPack();
    // The extra figures are asked for only when the list shown and the list requested are both 17,
    // and inside the open group so that they travel with the list.
    if (m_row == kListImportantIndex && row == kListImportantIndex)
        engine->requestImportantIndex(qint16(pos), quint16(num));
    if (m_row == kListHistory) {
        pos = 0;
        num = 50;
    }
    send();
    engine->attachRequest();
    engine->endGroupPack();
}

// ----- answers ---------------------------------------------------------------------

void StockListView::setRequestParameters()
{
    DataEngine* engine = DataEngine::Instance();
    m_row = engine->list_wRow;
    m_property = engine->list_wField;
    m_typeid = engine->list_wTypeid;
    m_direct = engine->list_bDirect;
    m_fieldType = engine->list_wTypeid;
    // The sort id and direction must be in place by now: the header marks them, and the sort below
    // orders the rows by them.
    rebuildHeader(m_typeid, m_direct);
    if (m_row == kListHistory || m_row == kListSelfSel) {
        sortKeptList(m_row);
        // m_pos and m_num stay untouched for these lists, which page by m_selfStk_offsetpos; their
        // count was set by the sort.
        return;
    }
    m_stockcount = m_viewType == kViewCapitalFlow ? 10 : engine->stocklistcount;
    m_pos = engine->list_wPos;
    m_num = engine->list_wNum;
}

void StockListView::reloadTableData()
{
    // Rows come first, since reloadContents shows what FillRows left.
    FillRows();
    reloadContents();
    setViewTitle(getTitle());
}

void StockListView::reloadTableDataOnMainThreadAfterDelay(double seconds)
{
    runAfterDelay(seconds, [this] { reloadTableData(); }, this);
}

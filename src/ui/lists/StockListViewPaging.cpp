// The stock list's local sort of the self-selected and history rows, and the
// paging rule of each list kind.

#include "ui/lists/ListCells.h"
#include "ui/lists/StockListView.h"

#include "market/engine/DataEngine.h"
#include "market/net/NetDataComm.h"

#include <algorithm>

using listcells::pageBack;
using listcells::pageForward;
using listcells::pageTurn;

namespace {

// Delay of the local redraw after a page turn over kept rows (seconds).
constexpr double kLocalRedrawDelay = 0.2;

// Sort codes with a local order: 1-16 and 20-26 (9, the code, is a text key).
bool hasLocalOrder(int sortCode)
{
    // Codes 17 to 19 and those outside both ranges have no local order. Code 9 passes this test,
    // but sortStockList has dealt with it before asking.
    return (sortCode >= 1 && sortCode <= 16) || (sortCode >= 20 && sortCode <= 26);
}

// The two computed keys, change (1) and amplitude (22), in single precision;
// 0 without a usable previous close (or, for the amplitude, high).
bool isRatioKey(int sortCode)
{
    return sortCode == 1 || sortCode == 22;
}

// The results are fractions, not per cent. With a previous close of 1000, a latest price of 1100
// gives 0.1 for code 1, and a high of 1100 with a low of 950 gives 0.15 for code 22.
float ratioKey(const StockList& s, int sortCode)
{
    if (sortCode == 1) {
        // Guards the division; such a record sorts as unchanged, between gains and losses.
        if (s.lastcloseprice <= 0)
            return 0.0f;
        return float(s.newprice - s.lastcloseprice) / float(s.lastcloseprice);
    }
    if (s.highprice <= 0 || s.lastcloseprice == 0)
        return 0.0f;
    // Widened to 64 bits before the subtraction, so the difference is not worked out in a narrower
    // type.
    return float(qAbs(qint64(s.lowprice) - s.highprice)) / float(s.lastcloseprice);
}

// Every other key is an integer field, compared exactly.
qint64 integerKey(const StockList& s, int sortCode)
{
    // Each code that passes hasLocalOrder has a case here, apart from 1, 9 and 22, which are
    // handled elsewhere. A code added there without a case would give every record the key 0, and
    // the stable sort would leave the rows as they were.
    switch (sortCode) {
    case 2: return s.vol;
    case 3: return s.amount;
    case 4: return s.newprice;
    case 5: return s.zf7day;
    case 6: return s.hs7day;
    case 7: return s.zf30day;
    case 8: return s.hs30day;
    case 10: return s.ddx;
    case 11: return s.ddy;
    case 12: return s.ddz;
    case 13: return s.ddx60;
    case 14: return s.ddy60;
    case 15: return s.ddxRedDayNum;
    case 16: return s.ddxRedNum;
    case 20: return s.ratio;
    case 21: return s.hs;
    case 23: return s.syRatio;
    case 24: return s.sjRatio;
    case 25: return s.speedUp;
    case 26: return s.wb;
    default: return 0;
    }
}

} // namespace

// ----- local sort ---------------------------------------------------------------------------

std::optional<QList<StockList>> StockListView::sortArrayInLocal(const QList<StockList>& rows) const
{
    // Applies the view's current sort code and direction to any rows given, and leaves the view's
    // own rows alone.
    return sortStockList(rows, m_typeid, m_direct);
}

// Returns a sorted copy. An empty optional means the code has no local order, which callers must
// tell apart from an empty list. Rows with equal keys keep their incoming order, because the sorts
// are stable.
std::optional<QList<StockList>> StockListView::sortStockList(const QList<StockList>& rows, int sortCode,
                                                             int direction)
{
    // Direction 0 puts the largest first for numbers; any other value puts the smallest first.
    const bool largerFirst = direction == 0;
    QList<StockList> sorted = rows;
    if (sortCode == 9) {
        // Codes run the other way: direction 0 in ascending text order.
        std::stable_sort(sorted.begin(), sorted.end(), [largerFirst](const StockList& a, const StockList& b) {
            // With direction 0, 000001 comes before 600000. A different direction reverses that.
            const int order = QString::compare(a.code, b.code);
            return largerFirst ? order < 0 : order > 0;
        });
        return sorted;
    }
    if (!hasLocalOrder(sortCode))
        return std::nullopt;
    // Strict comparisons in both directions: std::stable_sort requires that two equal keys are not
    // ordered before each other. The auto parameters let it serve float and 64-bit keys alike.
    const auto order = [largerFirst](auto ka, auto kb) { return largerFirst ? ka > kb : ka < kb; };
    if (isRatioKey(sortCode)) {
        std::stable_sort(sorted.begin(), sorted.end(), [&](const StockList& a, const StockList& b) {
            return order(ratioKey(a, sortCode), ratioKey(b, sortCode));
        });
    } else {
        std::stable_sort(sorted.begin(), sorted.end(), [&](const StockList& a, const StockList& b) {
            return order(integerKey(a, sortCode), integerKey(b, sortCode));
        });
    }
    return sorted;
}

// ----- the choice of rule ----------------------------------------------------------------------

void StockListView::pageUp()
{
    // The list number decides first and the view kind second. Self-selected or history rows seen
    // through another kind, such as DDE, take the l2 variant, which asks the server on every turn.
    switch (m_row) {
    case kListSelfSel:
        m_viewType == kViewSelfSel ? selfSelPageUp() : l2SelfSelPageUp();
        break;
    case kListNationalIndex:
        grailIndexPageUp();
        break;
    case kListHistory:
        m_viewType == kViewHistory ? historyPageUp() : l2HistoryPageUp();
        break;
    default:
        m_viewType == kViewZF5Min ? ZF5MinPageUp() : normalListPageUp();
        break;
    }
}

void StockListView::pageDown()
{
    // The same choices as pageUp; a list kind added to one needs its branch in the other.
    switch (m_row) {
    case kListSelfSel:
        m_viewType == kViewSelfSel ? selfSelPageDown() : l2SelfSelPageDown();
        break;
    case kListNationalIndex:
        grailIndexPageDown();
        break;
    case kListHistory:
        m_viewType == kViewHistory ? historyPageDown() : l2HistoryPageDown();
        break;
    default:
        m_viewType == kViewZF5Min ? ZF5MinPageDown() : normalListPageDown();
        break;
    }
}

// ----- server paging -----------------------------------------------------------------------------

// The 5-minute gain list pages like the normal one; the capital-flow list
// (which counts 10 rows) asks for 10.
void StockListView::serverPage(bool up)
{
    const int rows = getCanShowRowCount();
    // The new position only travels with the request; m_pos is not written here. The capital-flow
    // list still turns by the visible row count, though it asks for 10 rows.
    const int pos = pageTurn(up, m_pos, rows, m_stockcount);
    requestListData(m_row, m_typeid, m_direct, pos, m_viewType == kViewCapitalFlow ? 10 : rows);
}

void StockListView::normalListPageUp()
{
    serverPage(true);
}

void StockListView::normalListPageDown()
{
    serverPage(false);
}

void StockListView::ZF5MinPageUp()
{
    serverPage(true);
}

void StockListView::ZF5MinPageDown()
{
    serverPage(false);
}

// ----- the national indexes, held whole ---------------------------------------------------------------

void StockListView::grailIndexPage(bool up)
{
    const int rows = getCanShowRowCount();
    // Moves the window within the kept list, whose size is the total. The request that follows
    // repeats m_pos unchanged, so it asks for the same stretch of the list again.
    m_offsetpos = pageTurn(up, m_offsetpos, rows, int(DataEngine::Instance()->stocklistlist.size()));
    requestListData(m_row, m_typeid, m_direct, m_pos, rows);
}

void StockListView::grailIndexPageUp()
{
    grailIndexPage(true);
}

void StockListView::grailIndexPageDown()
{
    grailIndexPage(false);
}

// ----- the history list, paged over the kept answer ----------------------------------------------

void StockListView::historyPage(bool up)
{
    // The index belonged to the page being left, so it does not carry over to the new one.
    m_rowidx = -1;
    m_selfStk_offsetpos = pageTurn(up, m_selfStk_offsetpos, getCanShowRowCount(),
                                   int(DataEngine::Instance()->historystocklist.size()));
    // m_pos follows the offset, so both name the first row of the page.
    m_pos = m_selfStk_offsetpos;
    // No request is sent on this path; the rows come from the answer already held.
    reloadTableDataOnMainThreadAfterDelay(kLocalRedrawDelay);
}

void StockListView::historyPageUp()
{
    historyPage(true);
}

void StockListView::historyPageDown()
{
    historyPage(false);
}

// ----- the self-selected list: kept rows below 100, the server from 100 on ------------------------

void StockListView::selfSelRequest(int pos, int num)
{
    // Position and count are narrowed to 16 bits, so both have to lie between 0 and 65535.
    DataEngine* engine = DataEngine::Instance();
    engine->requestStockList(kListSelfSel, quint16(engine->nSelfSelField), quint16(m_typeid), char(m_direct),
                             quint16(pos), quint16(num));
}

// After the turn there are three ways on. From kLocalWindow up, 10 rows are asked for at the new
// position. Below it the kept rows are redrawn if they cover the window. If not, the whole window
// is fetched from 0.
void StockListView::selfSelPageUp()
{
    DataEngine* engine = DataEngine::Instance();
    const int total = int(engine->selfselstocklist.size());
    m_rowidx = -1;
    m_selfStk_offsetpos = pageBack(m_selfStk_offsetpos, getCanShowRowCount(), total);
    m_pos = m_selfStk_offsetpos;
    if (m_pos >= kLocalWindow) {
        // Matches selfWindowStart, which draws an answer fetched at this range from its index 0.
        selfSelRequest(m_pos, 10);
    } else if (total < kLocalWindow || engine->responseselfsellist.size() >= kLocalWindow) {
        reloadTableDataOnMainThreadAfterDelay(kLocalRedrawDelay);
    } else {
        // Reached when coming back from the server range: with a window of 100 and 150 codes, a
        // turn to 90 finds only a short answer kept, so the first 100 rows are fetched again.
        selfSelRequest(0, kLocalWindow);
    }
}

void StockListView::selfSelPageDown()
{
    DataEngine* engine = DataEngine::Instance();
    const int total = int(engine->selfselstocklist.size());
    m_rowidx = -1;
    m_selfStk_offsetpos = pageForward(m_selfStk_offsetpos, getCanShowRowCount(), total);
    m_pos = m_selfStk_offsetpos;
    if (m_pos >= kLocalWindow) {
        // The answer replaces window rows with a short page, which is why selfSelPageUp checks the
        // size of the kept answer.
        selfSelRequest(m_pos, 10);
    } else if (m_pos != 0 && (total <= kLocalWindow || engine->responseselfsellist.size() >= kLocalWindow)) {
        // A turn that ends at 0 does not redraw locally but falls through to the request, so
        // arriving at the top brings fresh rows.
        reloadTableDataOnMainThreadAfterDelay(kLocalRedrawDelay);
    } else {
        selfSelRequest(0, kLocalWindow);
    }
}

// ----- self-selected or history rows shown by the DDE and period kinds ------------------------------

void StockListView::l2Page(bool up)
{
    // Serves both the self-selected and the history list; m_row picks the total. Each turn sends a
    // request, with no redraw from kept rows.
    DataEngine* engine = DataEngine::Instance();
    const int total = int(m_row == kListSelfSel ? engine->selfselstocklist.size() : engine->historystocklist.size());
    const int rows = getCanShowRowCount();
    m_selfStk_offsetpos = pageTurn(up, m_selfStk_offsetpos, rows, total);
    // Cleared ahead of the new request; in the other order the new request could be dropped with
    // the old ones.
    NetDataComm::Instance()->clearRequestQueue(true);
    m_rowidx = -1;
    m_pos = m_selfStk_offsetpos;
    const bool window = m_pos < kLocalWindow;
    // Inside the window the request covers all of it from 0, and selfWindowStart finds the page by
    // its offset. Past it, just 10 rows are requested at the page's own position.
    engine->requestStockList(quint16(m_row), quint16(m_property), quint16(m_typeid), char(m_direct & 0xFF),
                             quint16(window ? 0 : m_pos), quint16(window ? kLocalWindow : 10));
}

void StockListView::l2HistoryPageUp()
{
    l2Page(true);
}

void StockListView::l2HistoryPageDown()
{
    l2Page(false);
}

void StockListView::l2SelfSelPageUp()
{
    l2Page(true);
}

void StockListView::l2SelfSelPageDown()
{
    l2Page(false);
}
